// The tool bar of the system window (unit ToolBar): square speed buttons
// standing for menu commands, in named groups (one per top-level menu item),
// arranged in columns BtnLine rows high with a gap before each group. Its
// layout is kept in a file ("RTSData.Dat") as the bar's component image with
// the defined property "LayOut".
#pragma once

#include <string>
#include <vector>

#include "ui/buttons.h" // platform/ui
#include "ui/menus.h"   // platform/ui
#include "ui/panel.h"   // platform/ui
#include "rtl/filer.h"

namespace qxkit {

class TToolBarBtn : public TSpeedButton {
  QX_CLASS(TToolBarBtn, TSpeedButton)
  explicit TToolBarBtn(TComponent* AOwner) : TSpeedButton(AOwner) {}
  int16_t GroupNo = 0;
  int16_t ItemNo = 0;
  std::string GroupName;
  std::string GlyphName;
};

struct TToolGroups {
  std::string Name;
  std::vector<std::string> Items;
};

class TRTToolBar : public TCustomPanel {
  QX_CLASS(TRTToolBar, TCustomPanel)
  explicit TRTToolBar(TComponent* AOwner);
  ~TRTToolBar() override;

  int BtnsSize() const { return FBtnsSize; }
  void SetBtnsSize(int V);
  int BtnLine() const { return FBtnLine; }
  void SetBtnLine(int V);
  int SideSize() const { return FSideSize; }
  void SetSideSize(int V);
  bool BtnShowHint() const { return FBtnShowHint; }
  void SetBtnShowHint(bool V);
  bool AutoList() const { return FAutoList; }
  void SetAutoList(bool V) { FAutoList = V; }
  bool Moveabled() const { return FMoveabled; }
  void SetMoveabled(bool V) { FMoveabled = V; }
  TMenu* Menu() const { return FMenu; }
  void SetMenu(TMenu* V);
  const std::string& BarDataFileName() const { return FBarDataFileName; }
  void SetBarDataFileName(const std::string& V) { FBarDataFileName = V; }

  // Removes every "&" and upper-cases.
  static void NormalizeCaption(std::string& Text);
  void FindGroupItem(const std::string& Group, const std::string& Caption, int& ItemIndex, int& GroupIndex,
                     bool& ItemFound, bool& GroupFound) const;
  int FindButton(const std::string& Group, const std::string& Caption) const;
  TToolBarBtn* AddButton(const std::string& Group, const std::string& Caption, const std::string& GlyphName);
  void SetButtonGlyph(const std::string& GlyphName, TToolBarBtn* Button);
  void RemoveButton(std::string Group, std::string Caption);
  void RemoveGroup(std::string Group);
  std::string GetGroupName(int Index) const;
  int GroupCount() const { return int(FGroups.size()); }
  void PlaceButton(const std::string& Group, const std::string& Caption, bool Enabled, int Left, int Top);
  void BindMenu(TMenu* AMenu = nullptr);
  void UnbindMenu();
  void ArrangeButtons();
  std::string LayoutFileName();
  // Writes the layout file through a temporary file; answers whether it was written.
  bool SaveLayout();
  void SaveLayoutIfModified();
  // Reads the layout file when it exists; a file that cannot be read raises.
  void LoadLayout();
  int ButtonCount() const { return int(FButtons.size()); }
  TToolBarBtn* Button(int I) const { return FButtons[size_t(I)]; }
  const std::vector<TToolGroups>& Groups() const { return FGroups; }
  bool LayoutModified = false;

  void DefineProperties(TFiler* Filer) override;
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override {}
  void BeforeDestruction() override;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void ReadLayout(TReader* Reader);
  void WriteLayout(TWriter* Writer);
  void FreeButton(int Index);
  int FBtnsSize = 25, FBtnLine = 1, FSideSize = 5;
  bool FBtnShowHint = true, FAutoList = true, FMoveabled = false;
  TMenu* FMenu = nullptr;
  std::string FBarDataFileName;
  std::vector<TToolBarBtn*> FButtons;
  std::vector<TToolGroups> FGroups;
  bool FReadingLayout = false;
};

} // namespace qxkit
