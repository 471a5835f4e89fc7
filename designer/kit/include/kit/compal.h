// The component palette of the system window (unit CompPal): one tab per
// palette page, a pointer button, two scroll buttons and a row of class
// buttons. The designer asks it for the class to place (GetSelectedClass),
// which puts the pointer down again.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/pagecontrol.h" // platform/ui
#include "kit/rtctrls.h"

namespace qxkit {

QX_EVENT(TChangeTabEvent, void(TObject* Sender, int OldTab, int NewTab, bool& CanChange));
QX_EVENT(TClickBtnEvent, void(TObject* Sender, const std::string& ButtonName));

class TRTComponentPalette;

// A palette button: class buttons 0 .. MaxBtnNum - 1, the pointer MaxBtnNum,
// the scroll buttons MaxBtnNum + 1 (left) and + 2 (right).
class TCompPalBtn : public TRTSpeedButton {
  QX_CLASS(TCompPalBtn, TRTSpeedButton)
  explicit TCompPalBtn(TComponent* AOwner);
  int Index = 0;
};

class TRTComponentPalette : public TCustomTabControl {
  QX_CLASS(TRTComponentPalette, TCustomTabControl)
  explicit TRTComponentPalette(TComponent* AOwner);
  ~TRTComponentPalette() override;

  int BtnsTop() const { return FBtnsTop; }
  void SetBtnsTop(int V);
  int BtnsSize() const { return FBtnsSize; }
  void SetBtnsSize(int V);
  int ScrollBtnWidth() const { return FScrollBtnWidth; }
  void SetScrollBtnWidth(int V);
  int SideWidth() const { return FSideWidth; }
  void SetSideWidth(int V);
  int MaxBtnNum() const { return int(FClassButtons.size()); }
  void SetMaxBtnNum(int V);
  bool BtnShowHint() const { return FBtnShowHint; }
  void SetBtnShowHint(bool V);
  int16_t TabsHeight() const { return TabHeight(); }
  void SetTabsHeight(int16_t V);
  TChangeTabEvent OnChangeTab;
  TClickBtnEvent OnClickBtn;

  // Adds a class to a page (made when missing); a class lives on the page it
  // was added to last. Classes of the kit's design classes never show.
  void AddClass(const std::string& PageName, TClass ComponentClass, const std::string& GlyphName);
  // The chosen class, nil when the pointer is down; always puts the pointer down.
  TClass GetSelectedClass();
  void ResetSelection();
  // Fills the class buttons with the current page's classes First .. Last.
  void ShowButtons(int First, int Last);

  // What the page holds: its class names in order, and whether its glyphs were loaded.
  std::vector<std::string> PageClassNames(int Page) const;
  bool PageGlyphsLoaded(int Page) const;
  TCompPalBtn* ClassButton(int I) const { return FClassButtons[size_t(I)]; }
  TCompPalBtn* PointerButton() const { return FPointer; }
  TCompPalBtn* LeftButton() const { return FLeft; }
  TCompPalBtn* RightButton() const { return FRight; }
  int Selection() const { return FSelection; }
  int ScrollOffset() const { return FScrollOffset; }
  int LastPage() const { return FLastPage; }
  // The hint of a class button for a class name: "TQXEdit" shows "Edit".
  static std::string ClassHint(const std::string& ClassName);
  // Whole-palette repaints so far (one per page change).
  int RepaintCount() const { return FRepaints; }

  void PointerClick(TObject* Sender);
  void ScrollLeftClick(TObject* Sender);
  void ScrollRightClick(TObject* Sender);
  void ClassButtonClick(TObject* Sender);

 protected:
  void Change() override;
  void Paint() override;
  void WndProc(TMessage& Message) override;

 private:
  struct TPage {
    std::vector<std::string> Classes;
    std::vector<std::string> GlyphNames;
    std::vector<std::unique_ptr<TBitmap>> Glyphs;
    bool Loaded = false;
  };
  TCompPalBtn* MakeButton(int Index);
  void ArrangePalette();
  void ShowPageFromStart();
  int CurrentPage() const { return TabIndex(); }
  int FBtnsTop = 0, FBtnsSize = 25, FScrollBtnWidth = 14, FSideWidth = 10;
  bool FBtnShowHint = true;
  std::vector<TPage> FPages;
  std::vector<TCompPalBtn*> FClassButtons;
  std::vector<TClass> FClasses;
  int FLastPage = 0, FSelection = -1, FScrollOffset = 0;
  bool FUpdatingButtons = false;
  TCompPalBtn *FPointer = nullptr, *FLeft = nullptr, *FRight = nullptr;
  int FRepaints = 0;
};

} // namespace qxkit
