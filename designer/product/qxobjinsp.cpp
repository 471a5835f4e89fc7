#include "product/qxobjinsp.h"

#include "rtl/sysutils.h"
#include "ui/clipbrd.h" // platform/ui
#include "objinsp/npropinf.h"
#include "product/builder.h"
#include "qxfw/qxenvset.h"
#include "qxfw/qxhelp.h"
#include "qxfw/qxlayout.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxprjoptions.h"
#include "qxfw/qxproputils.h"
#include "qxfw/qxsystem.h"

namespace qxproduct {

QX_IMPLEMENT_CLASS(TQXObjInspector, "QXObjIsp")

using qxinsp::PItemRec;
using qxinsp::TPropList;

namespace {

TQXObjInspector* gCurrent = nullptr;

constexpr unsigned kPositionFlags = 15; // left, top, width and height

const qxfw::TMessageRow kInspectorRows[] = {
    {0, "Caption", "Object Inspector"},
    {1, "Usually", "Usually"},
    {2, "Unusually", "Unusually"},
    {3, "All", "All"},
    {4, "Event", "Event"},
    {5, "MenuCopy", "copy"},
};

std::vector<TComponent*> SelectionVector(TComponentList* List) {
  std::vector<TComponent*> v;
  if (List)
    for (int i = 0; i < List->Count(); ++i) v.push_back(static_cast<TComponent*>(List->Items(i)));
  return v;
}

// The line's name in a reference: the property its editor edits.
std::string LineName(PItemRec Row) {
  if (!Row || !Row->Editor) return "";
  std::string name = Row->Editor->GetName();
  return name.empty() ? qxfw::GetEditorPropName(Row->Editor) : name;
}

PItemRec CurrentLine(qxinsp::TRTObjInspector* Inspector) {
  if (!Inspector || !Inspector->GetInspectorForm()) return nullptr;
  qxinsp::TPropListBox* list = Inspector->GetInspectorForm()->PropList();
  return list->Row(list->ItemIndex());
}

} // namespace

TQXObjInspector* CurrentQXObjInspector() { return gCurrent; }

// F1 in design state opens the help topic of the current line's outermost property.
class TQXObjInspector::TWindowHook : public TControlHook {
 public:
  explicit TWindowHook(TQXObjInspector* Owner) : Owner(Owner) {}
  void HookMessage(TControl*, TMessage& Message, const std::function<void(TMessage&)>& Next) override {
    if (Message.Msg == WM_HELP && qxfw::GetSystemState() == qxfw::ssDesign) {
      PItemRec row = CurrentLine(Owner->Inspector());
      while (row && row->Parent) row = row->Parent;
      qxfw::ShowHelpKeyword(LineName(row));
      return;
    }
    Next(Message);
  }
  TQXObjInspector* Owner;
};

TQXObjInspector::TQXObjInspector(TComponent* AOwner)
    : TComponent(AOwner), FTabs(new TStringList), FFilter(new TStringList) {
  if (gCurrent) throw Exception("Only one TQXObjInspector object can be created!");
  gCurrent = this;
}

TQXObjInspector::~TQXObjInspector() {
  Detach();
  if (gCurrent == this) gCurrent = nullptr;
}

void TQXObjInspector::Detach() {
  if (FWindow) {
    qxfw::CloseWindowPosition(kInspectorPositionId, FWindow);
    if (FHook) FWindow->RemoveHook(FHook.get());
    FWindow->RemoveFreeNotification(this);
  }
  FHook.reset();
  if (FInspector) FInspector->RemoveFreeNotification(this);
  FWindow = nullptr;
  FInspector = nullptr;
}

void TQXObjInspector::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FWindow || AComponent == FInspector) {
    FHook.reset();
    FWindow = nullptr;
    FInspector = nullptr;
  }
}

void TQXObjInspector::Attach(qxinsp::TRTObjInspector* Inspector) {
  if (!Inspector) return;
  Detach();
  FInspector = Inspector;
  FWindow = Inspector->GetInspectorForm();
  FInspector->FreeNotification(this);
  FWindow->FreeNotification(this);
  FHook = std::make_unique<TWindowHook>(this);
  FWindow->AddHook(FHook.get());
  qxfw::RestoreWindowPosition(kInspectorPositionId, FWindow, false, kPositionFlags);

  FInspector->SetStyle(qxinsp::isCustom);
  const int tabIndex = FTabIndex;
  SetTabCaptions();
  if (FTabs->Count() > 0) {
    FInspector->SetTabs(FTabs.get());
    RebuildTabLists();
  }
  FInspector->SetTabIndex(tabIndex);
  SetVisible(FVisible);
  if (FFilter->Count() > 0) FInspector->SetNameList(FFilter.get());

  FInspector->OnGetPropertyList = [this](TComponentList* C, TPropList& L) { BuildTabLists(C, L); };
  FInspector->OnShowPropertyList = [this](TComponentList* C, TPropList& L) { ShowTabList(C, L); };
  FInspector->OnSetComponents = [this](TComponentList* C, bool& Accept) { SelectionQuery(C, Accept); };
  FInspector->OnGetValue = [this](PItemRec Item, std::string& Value) {
    Value = qxinsp::GetValueAlias(Item, Value);
    if (OnGetValue) OnGetValue(Item, Value);
  };
  FInspector->OnSetValue = [this](PItemRec Item, std::string& Value) {
    Value = qxinsp::GetValueFromAlias(Item, Value);
    if (OnSetValue) OnSetValue(Item, Value);
  };
  FInspector->OnGetValues = [this](PItemRec Item, std::vector<std::string>& Values) {
    qxinsp::AliasValueList(Item, Values, nullptr);
    if (OnGetValues) OnGetValues(Item, Values);
  };
  FInspector->OnGetSubPropNames = [this](PItemRec Item, std::vector<std::string>& Names) {
    // The sub-properties the setting information shows, in its order.
    if (Item && Item->SubEditors) {
      TPropList list;
      for (const std::string& n : Names)
        for (auto& sub : *Item->SubEditors)
          if (sub.second && sub.second->GetName() == n) list.emplace_back(n, sub.second.get());
      qxinsp::FilterPropertyList(SelectionVector(GetSelection()), Item, list, nullptr);
      Names.clear();
      for (auto& entry : list)
        if (entry.second) Names.push_back(entry.second->GetName());
    }
    if (OnGetSubPropNames) OnGetSubPropNames(Item, Names);
  };
  FInspector->OnPropertyValueChanged = OnPropertyValueChanged;
  FInspector->OnShowComponentList = OnShowComponentList;
  FInspector->OnObjInspectorTabChange = OnObjInspectorTabChange;
  if (OnCreate) OnCreate(this);
}

TComponentList* TQXObjInspector::GetSelection() const { return FInspector ? FInspector->GetSelection() : nullptr; }

void TQXObjInspector::SetSelection(TComponentList* List) {
  if (FInspector) FInspector->SetSelection(List);
}

void TQXObjInspector::Refresh() {
  if (FInspector) FInspector->Refresh();
}

void TQXObjInspector::UpdateValues() {
  if (FInspector) FInspector->UpdateValues();
}

int TQXObjInspector::TabIndex() const { return FInspector ? FInspector->GetTabIndex() : FTabIndex; }

void TQXObjInspector::SetTabIndex(int Value) {
  FTabIndex = Value;
  if (FInspector) FInspector->SetTabIndex(Value);
}

TStrings* TQXObjInspector::Tabs() const { return FInspector ? FInspector->GetTabs() : FTabs.get(); }

void TQXObjInspector::SetTabs(TStrings* Value) {
  FTabs->Assign(Value);
  if (FInspector) {
    FInspector->SetTabs(Value);
    RebuildTabLists();
  }
}

bool TQXObjInspector::Visible() const { return FInspector ? FInspector->GetVisible() : FVisible; }

void TQXObjInspector::SetVisible(bool Value) {
  FVisible = Value;
  if (auto* builder = CurrentQXBuilder()) builder->SetShowObjInspector(Value);
}

TStrings* TQXObjInspector::Filter() const { return FInspector ? FInspector->GetNameList() : FFilter.get(); }

void TQXObjInspector::SetFilter(TStrings* Value) {
  FFilter->Assign(Value);
  if (FInspector) FInspector->SetNameList(Value);
}

void TQXObjInspector::RebuildTabLists() { FTabLists.assign(size_t(FInspector->GetTabs()->Count()), TPropList()); }

void TQXObjInspector::SetTabCaptions() {
  FTabs->Clear();
  if (!FInspector) return;
  FWindow->SetCaption(qxfw::MsgText(kInspectorSection, 0));
  FWindow->CopyItem()->SetCaption(qxfw::MsgText(kInspectorSection, 5));
  FWindow->CopyItem()->OnClick = TNotifyEvent::Bind<&TQXObjInspector::CopyPropertyReference>(this);
  switch (qxfw::GetSystemState()) {
    case qxfw::ssDesign:
      for (int id = 1; id <= 4; ++id) FTabs->Add(qxfw::MsgText(kInspectorSection, id));
      break;
    case qxfw::ssMove: FTabs->Add(qxfw::MsgText(kInspectorSection, 3)); break;
    default: break;
  }
}

void TQXObjInspector::RefreshTabs(bool RefreshList) {
  if (!FInspector) return;
  SetTabCaptions();
  if (FTabs->Count() > 0) {
    FInspector->SetTabs(FTabs.get());
    RebuildTabLists();
  }
  if (RefreshList) FInspector->Refresh();
}

void TQXObjInspector::BuildTabLists(TComponentList* Objects, TPropList& List) {
  TPropList named = List;
  for (auto& entry : named) entry.first = qxfw::GetEditorPropName(entry.second);
  for (TPropList& tab : FTabLists) tab.clear();
  const uint8_t state = qxfw::GetSystemState();
  qxinsp::ListInspectorProperties(
      SelectionVector(Objects), nullptr, named,
      [&](const std::string& Alias, TPropertyEditor* Editor, uint32_t Flags, bool, qxinsp::TPropSettingInfo*) {
        const PPropInfo info = Editor ? Editor->GetPropInfo() : nullptr;
        const bool isEvent = info && info->Kind() == tkMethod;
        auto put = [&](size_t tab) {
          if (tab < FTabLists.size()) FTabLists[tab].emplace_back(Alias, Editor);
        };
        if (state == qxfw::ssDesign) {
          if (isEvent) {
            put(tabEvent);
          } else {
            put(Flags & 0xFFFF);
            put(tabAll);
          }
        } else if (state == qxfw::ssMove) {
          if (!isEvent && Flags > 0xFFFF) put(0);
        }
      });
  if (OnGetPropertyList) OnGetPropertyList(Objects, List);
}

void TQXObjInspector::ShowTabList(TComponentList* Components, TPropList& List) {
  const int tab = FInspector ? FInspector->GetTabIndex() : -1;
  if (tab >= 0 && size_t(tab) < FTabLists.size())
    List = FTabLists[size_t(tab)];
  else
    List.clear();
  if (OnShowPropertyList) OnShowPropertyList(Components, List);
}

void TQXObjInspector::SelectionQuery(TComponentList* List, bool& Accept) {
  Accept = true;
  TCustomForm* previous = FCurrentForm;
  if (List && List->Count() > 0)
    if (TCustomForm* form = qxfw::GetOwningForm(static_cast<TComponent*>(List->Items(0)))) FCurrentForm = form;
  if (OnSetComponents) OnSetComponents(List, Accept);
  if (!Accept) FCurrentForm = previous;
}

std::string TQXObjInspector::GetPropertyReference() const {
  PItemRec row = CurrentLine(FInspector);
  qxfw::TQXEnvironment* env = qxfw::GetEnvironment();
  if (env && !env->CompleteProp) return LineName(row);
  if (!row) return "";
  std::string reference = "." + LineName(row);
  for (PItemRec p = row->Parent; p; p = p->Parent) reference = "." + LineName(p) + reference;
  TComponentList* selection = GetSelection();
  std::string component =
      selection && selection->Count() > 0 ? static_cast<TComponent*>(selection->Items(0))->Name() : std::string();
  return component + reference;
}

void TQXObjInspector::CopyPropertyReference(TObject*) { Clipboard()->SetAsText(GetPropertyReference()); }

namespace {

void ViewObjectInspector(TObject*) {
  if (gCurrent) gCurrent->SetVisible(true);
}

struct InspectorInit {
  InspectorInit() {
    qxfw::SystemHooks().InspectorVisible = [](bool On) {
      if (gCurrent) gCurrent->SetVisible(On);
    };
    qxfw::SystemHooks().InspectorRefresh = [](bool Refresh) {
      if (gCurrent) gCurrent->RefreshTabs(Refresh);
    };
    qxfw::SystemHooks().InspectorPropertyReference = [](std::string& Reference) {
      if (!gCurrent || !gCurrent->Visible()) return false;
      Reference = gCurrent->GetPropertyReference();
      return true;
    };
    qxfw::RegisterMenuCommand("menuViewObjectInspector", "", ViewObjectInspector);
    qxfw::RegisterMessageSection("QXObjectInspector", kInspectorSection, [](const qxfw::TAddMessageRow& add) {
      for (const qxfw::TMessageRow& r : kInspectorRows) add(r.id, r.tag, r.text);
    });
  }
} inspectorInit;

} // namespace

// The hub's inspector entries other units call.
void InspectObject(TComponent* Object) {
  if (!gCurrent || !Object) return;
  TComponentList list(false);
  list.Add(Object);
  gCurrent->SetSelection(&list);
}

void UpdateInspectorValues() {
  if (gCurrent) gCurrent->UpdateValues();
}

} // namespace qxproduct
