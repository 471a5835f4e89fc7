// TQXScreenPanel: a panel that lays out the controls placed on it in columns
// (argVertical, wrapping a column at the bottom margin) or in rows
// (argHorizontal), sorted by position with a tolerance, and can renumber
// their tab order in layout order.
#pragma once

#include <vector>

#include "forms/qxpanel.h"

QX_ENUM(TQXArrangeStyle, argVertical, argHorizontal);
QX_ENUM(TRichAlignment, raNone, raLeft, raRight, raCenter);
QX_ENUM(TArrangeOption, aoSetEditCapFont, aoSetEditCapWidth, aoSetEditCapHeight, aoSetEditCapColor,
        aoSetEditCapAlignment, aoSetEditCapGap, aoSetEditEditHeight);
QX_SET(TArrangeOptions, TArrangeOption);

namespace qxforms {

// Message section 119 "QXScreen".
constexpr int kScreenSection = 119;
// Posted to itself: register a control that was inserted (wParam the control).
constexpr UINT QXM_REGISTERCONTROL = WM_USER + 208;
// A control was added (lParam 1) or removed (lParam 0); wParam the control.
constexpr UINT QXM_CONTROLADDED = 10053;

class TQXScreenPanel;
// The caption settings of a panel for one arranged control; the captioned edit's
// unit installs it (the edit lives in a folder above this one).
using TCaptionSettingsHook = void (*)(TQXScreenPanel* Panel, TControl* Control);
void SetCaptionSettingsHook(TCaptionSettingsHook Hook);

class TQXScreenPanel : public TQXPanel {
  QX_CLASS(TQXScreenPanel, TQXPanel)
  explicit TQXScreenPanel(TComponent* AOwner);
  ~TQXScreenPanel() override;

  // The sort tolerances shared by every screen panel (rows 20, columns 100 at start).
  static int SharedRowTolerance();
  static int SharedColumnTolerance();

  bool ShowDanger() const { return FShowDanger; }
  void SetShowDanger(bool V) { FShowDanger = V; }
  bool AutoTabOrder() const { return FAutoTabOrder; }
  void SetAutoTabOrder(bool V);
  int VUserLazy() const { return FVUserLazy; }
  void SetVUserLazy(int V);
  int HUserLazy() const { return FHUserLazy; }
  void SetHUserLazy(int V);
  bool AutoArrange() const { return FAutoArrange; }
  void SetAutoArrange(bool V);
  int Cols() const { return FCols; }
  void SetCols(int V) { SetPositive(FCols, V); }
  TQXArrangeStyle Style() const { return FStyle; }
  void SetStyle(TQXArrangeStyle V);
  int HorizonGap() const { return FHorizonGap; }
  void SetHorizonGap(int V) { SetPositive(FHorizonGap, V); }
  int VerticalGap() const { return FVerticalGap; }
  void SetVerticalGap(int V) { SetPositive(FVerticalGap, V); }
  int LeftMargine() const { return FLeftMargine; }
  void SetLeftMargine(int V) { SetPositive(FLeftMargine, V); }
  int RightMargine() const { return FRightMargine; }
  void SetRightMargine(int V) { SetPositive(FRightMargine, V); }
  int TopMargine() const { return FTopMargine; }
  void SetTopMargine(int V) { SetPositive(FTopMargine, V); }
  int BottomMargine() const { return FBottomMargine; }
  void SetBottomMargine(int V) { SetPositive(FBottomMargine, V); }
  int CaptionWidth() const { return FCaptionWidth; }
  void SetCaptionWidth(int V) { SetCaptionValue(FCaptionWidth, V); }
  int CaptionHeight() const { return FCaptionHeight; }
  void SetCaptionHeight(int V) { SetCaptionValue(FCaptionHeight, V); }
  TFont* CaptionFont() const { return FCaptionFont.get(); }
  void SetCaptionFont(TFont* V);
  TColor CaptionColor() const { return FCaptionColor; }
  void SetCaptionColor(TColor V);
  int CaptionGap() const { return FCaptionGap; }
  void SetCaptionGap(int V) { SetCaptionValue(FCaptionGap, V); }
  TRichAlignment CaptionAlignment() const { return FCaptionAlignment; }
  void SetCaptionAlignment(TRichAlignment V);
  int EditHeight() const { return FEditHeight; }
  void SetEditHeight(int V) { SetCaptionValue(FEditHeight, V); }
  TArrangeOptions ArrangeOption() const { return FArrangeOption; }
  void SetArrangeOption(TArrangeOptions V) { FArrangeOption = V; }

  // The command language's "ReArrange": a full arrangement.
  void ReArrange() { Arrange(); }
  // Controls taking part in the layout, in layout order.
  const std::vector<TControl*>& SortedControls() const { return FSorted; }
  // Per column the controls placed in it, and its width.
  const std::vector<std::vector<TControl*>>& Columns() const { return FColumns; }
  const std::vector<int>& ColumnWidths() const { return FWidths; }
  // While set (the form designer's tab-order editing), nothing is arranged.
  static bool TabOrderEditing;

  void Loaded() override;
  void WndProc(TMessage& Message) override;

 protected:
  void DefaultHandler(TMessage& Message) override;

 private:
  void SetPositive(int& Field, int V);
  void SetCaptionValue(int& Field, int V);
  void CaptionFontChanged(TObject* Sender);
  bool IsLoading() const;
  void Register(TControl* C);
  void SortControls();
  void PrepareColumns();
  void Arrange();
  void ArrangeAdded(TControl* Added);
  void RebuildColumns();
  void Place(TControl* X, bool Move);
  void RenumberTabOrder();
  void ControlAddedOrRemoved(TControl* C, bool Added);
  void DesignDoubleClick();

  TArrangeOptions FArrangeOption;
  TRichAlignment FCaptionAlignment = raNone;
  bool FShowDanger = true;
  bool FAutoTabOrder = false;
  bool FDesignDblClick = false;
  int FVUserLazy = 20, FHUserLazy = 100;
  bool FAutoArrange = true;
  TQXArrangeStyle FStyle = argVertical;
  int FCols = 1;
  int FHorizonGap = 10, FVerticalGap = 5;
  int FLeftMargine = 5, FRightMargine = 5, FTopMargine = 5, FBottomMargine = 5;
  int FCaptionWidth = -1, FCaptionHeight = -1;
  std::unique_ptr<TFont> FCaptionFont;
  TColor FCaptionColor = clNone;
  int FCaptionGap = -1, FEditHeight = -1;
  std::vector<TControl*> FRegistered;
  std::vector<TControl*> FSorted;
  std::vector<std::vector<TControl*>> FColumns;
  std::vector<int> FWidths;
};

} // namespace qxforms
