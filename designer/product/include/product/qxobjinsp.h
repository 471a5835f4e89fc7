// The product's side of the kit's object inspector (unit QXObjIsp): the tabs
// "Usually", "Unusually", "All" and "Event" ("All" alone in move state), the
// properties sorted into them by the property setting information, values
// shown through their aliases, the property reference copied as text and F1
// help on the current property.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "objinsp/objinsp.h"
#include "ui/forms.h" // platform/ui

namespace qxproduct {

// Message section 102.
constexpr int kInspectorSection = 102;
// The window-position id of the inspector window.
constexpr int kInspectorPositionId = 2;
// The tabs of design state, by number.
enum : int { tabUsually = 0, tabUnusually = 1, tabAll = 2, tabEvent = 3 };

class TQXObjInspector : public TComponent {
  QX_CLASS(TQXObjInspector, TComponent)
  // Raises "Only one TQXObjInspector object can be created!" for a second one.
  explicit TQXObjInspector(TComponent* AOwner);
  ~TQXObjInspector() override;

  // Called by the builder when the kit makes its inspector.
  void Attach(qxinsp::TRTObjInspector* Inspector);
  qxinsp::TRTObjInspector* Inspector() const { return FInspector; }

  TComponentList* GetSelection() const;
  void SetSelection(TComponentList* List);
  void Refresh();
  void UpdateValues();

  int TabIndex() const;
  void SetTabIndex(int Value);
  TStrings* Tabs() const;
  void SetTabs(TStrings* Value);
  bool Visible() const;
  void SetVisible(bool Value);
  TStrings* Filter() const;
  void SetFilter(TStrings* Value);
  // The tab lists: (property name or alias, editor) per tab.
  const std::vector<qxinsp::TPropList>& TabLists() const { return FTabLists; }
  TCustomForm* CurrentForm() const { return FCurrentForm; }

  // Tabs and captions for the current system state.
  void SetTabCaptions();
  // After a state switch: the tabs again, and the list rebuilt when asked.
  void RefreshTabs(bool RefreshList);
  // The current line as "component.property.sub" (or the property alone when
  // the environment does not qualify references); empty without a line.
  std::string GetPropertyReference() const;
  void CopyPropertyReference(TObject* Sender);

  // The kit inspector's events, as this wrapper handles them.
  void BuildTabLists(TComponentList* Objects, qxinsp::TPropList& List);
  void ShowTabList(TComponentList* Components, qxinsp::TPropList& List);
  void SelectionQuery(TComponentList* List, bool& Accept);

  TNotifyEvent OnCreate;
  qxinsp::TSetComponentsEvent OnSetComponents;
  qxinsp::TGetPropertyEvent OnGetPropertyList, OnShowPropertyList;
  qxinsp::TGetValueEvent OnGetValue, OnSetValue;
  qxinsp::TGetValuesEvent OnGetValues, OnGetSubPropNames;
  // Handed to the kit inspector when it is attached (kept while detached).
  qxinsp::TPropValueChangeEvent OnPropertyValueChanged;
  qxinsp::TGetObjListEvent OnShowComponentList;
  qxinsp::TObjInspectorTabChangeEvent OnObjInspectorTabChange;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  class TWindowHook;
  void RebuildTabLists();
  void Detach();
  qxinsp::TRTObjInspector* FInspector = nullptr;
  qxinsp::TObjInspFrm* FWindow = nullptr;
  std::unique_ptr<TWindowHook> FHook;
  int FTabIndex = 0;
  bool FVisible = true;
  std::unique_ptr<TStringList> FTabs, FFilter;
  std::vector<qxinsp::TPropList> FTabLists;
  TCustomForm* FCurrentForm = nullptr;
};

// The one TQXObjInspector; nil when none exists.
TQXObjInspector* CurrentQXObjInspector();
// The inspector shows that one object (nothing without an inspector).
void InspectObject(TComponent* Object);
void UpdateInspectorValues();

} // namespace qxproduct
