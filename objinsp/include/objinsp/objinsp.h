// The object inspector: the window (component box with a delete button, tabs
// and the property list) and the non-visual inspector the designers talk to
// through the kit's inspector interface.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "objinsp/proplbox.h"
#include "qxfw/rtintf.h" // framework
#include "ui/forms.h"
#include "ui/pagecontrol.h"

namespace qxinsp {

QX_ENUM(TInspStyle, isStandard, isCustom);

using TGetObjListEvent = std::function<void(TObject* Sender, TStrings* ComponentList)>;
using TObjInspectorTabChangeEvent = std::function<void(TTabControl* TabControl, TCustomListBox* PropListBox)>;

// The component box: usable only through its drop-down list.
class TObjComboBox : public TCustomComboBox {
  QX_CLASS(TObjComboBox, TCustomComboBox)
  using TCustomComboBox::TCustomComboBox;

 protected:
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
};

class TObjInspFrm : public TForm {
  QX_CLASS(TObjInspFrm, TForm)
  explicit TObjInspFrm(TComponent* AOwner);
  ~TObjInspFrm() override;

  virtual void FillComponentList();
  virtual void DeleteSelected();
  // The window's selection entry (see the inspector's SetSelection).
  void SetSelection(TComponentList* List);
  void ComponentChosen(int Index);

  TPropListBox* PropList() const { return FPropList; }
  TObjComboBox* ComponentBox() const { return FBox; }
  TTabControl* TabControl() const { return FTabs; }
  TSpeedButton* DeleteButton() const { return FDelete; }
  // The copy item of the value box's pop-up menu (the product gives it its action).
  TMenuItem* CopyItem() const { return FCopyItem; }
  TCustomForm* RootForm() const { return FRootForm; }
  std::vector<TClass>& HiddenClasses() { return FHidden; }
  bool Busy() const { return FBusy; }
  // Fires the inspector's component-list event.
  TGetObjListEvent ComponentListHook;
  std::function<void()> TabChanged;

 protected:
  void Resize() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Activate() override;
  void Deactivate() override;
  void DoShow() override;

 public:
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

 private:
  void DeleteClicked(TObject* Sender);
  void BoxChanged(TObject* Sender);
  void TabChanging(TObject* Sender, bool& Allow);
  void TabsChanged(TObject* Sender);
  bool IsHidden(TComponent* C) const;
  void WatchDesigner(qxfw::TRTIDesigner* Designer);
  void DesignerGone(qxfw::TRTIDesigner* Designer);
  void ForgetRoot();
  qxfw::TRTIDesigner* FWatched = nullptr;
  TPopupMenu* FPopup = nullptr;
  TMenuItem* FCopyItem = nullptr;
  TCustomForm* FRootForm = nullptr;
  bool FBusy = false;
  TObjComboBox* FBox = nullptr;
  TTabControl* FTabs = nullptr;
  TPropListBox* FPropList = nullptr;
  std::vector<TClass> FHidden;
  TPanel* FTopPanel = nullptr;
  TSpeedButton* FDelete = nullptr;
  std::vector<int> FTabRows; // the row selected on each tab when it was left
  int FLeavingTab = -1;
  friend class TRTObjInspector;
};

class TRTObjInspector : public qxfw::TRTIObjInspector {
  QX_CLASS(TRTObjInspector, qxfw::TRTIObjInspector)
  explicit TRTObjInspector(TComponent* AOwner);
  ~TRTObjInspector() override;

  void SetStyle(TInspStyle Value);
  TInspStyle GetStyle() const { return FStyle; }
  void SetTabs(TStrings* Value);
  TStrings* GetTabs() const { return FTabs.get(); }
  void SetTabIndex(int Index);
  int GetTabIndex() const;
  TComponentList* GetSelection() override;
  void SetSelection(TComponentList* List) override;
  void SetVisible(bool Value) override;
  bool GetVisible() override;
  void SetNameList(TStrings* Value);
  TStrings* GetNameList() const { return FNameList.get(); }
  void SelectLine(int Row);
  void ExpandLine(int Row, bool Expand);
  void Refresh() override;
  TObjInspFrm* GetInspectorForm() const { return FForm; }
  void UpdateValues() override;
  // Removes, from the last entry to the first, entries whose property kind is not in Kinds.
  void FilterByTypeKinds(TPropList& List, TTypeKinds Kinds);
  void AddToObjectList(const std::vector<TClass>& Classes) override;

  TSetComponentsEvent OnSetComponents;
  TGetPropertyEvent OnGetPropertyList, OnShowPropertyList;
  TPropValueChangeEvent OnPropertyValueChanged;
  TGetObjListEvent OnShowComponentList;
  TObjInspectorTabChangeEvent OnObjInspectorTabChange;
  TGetValuesEvent OnGetSubPropNames, OnGetValues;
  TGetValueEvent OnGetValue, OnSetValue;

 private:
  void StandardSplit(TPropList& List);
  void StandardShow(TPropList& List);
  void RemoveHiddenNames(TPropList& List);
  void ApplyTabs();
  void DoTabChange();
  TObjInspFrm* FForm = nullptr;
  TPropList FProps, FEvents;
  std::unique_ptr<TStringList> FTabs, FNameList;
  bool FVisible = false;
  TInspStyle FStyle = isStandard;
};

} // namespace qxinsp
