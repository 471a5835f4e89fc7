// The object inspector window and the inspector component.
#include "objinsp/objinsp.h"

#include <algorithm>

#include "qxfw/qxdialogs.h"
#include "qxfw/qxmsgman.h"
#include "rtl/sysutils.h"
#include "ui/messages.h"

namespace qxinsp {

namespace {
constexpr const char* kUnnamedDeleted = "_QX_Delete_Component__QX_20_";

TComponent* FirstComponent(TComponentList* L) { return L && L->Count() ? L->Items(0) : nullptr; }

bool SameList(TComponentList* A, TComponentList* B) {
  if (!A || !B || A->Count() != B->Count()) return false;
  for (int i = 0; i < A->Count(); ++i)
    if (A->Items(i) != B->Items(i)) return false;
  return true;
}

// The form (or data module surface) whose components the box lists.
TCustomForm* FindRootForm(TComponent* C) {
  if (auto* f = dynamic_cast<TCustomForm*>(C)) return f;
  if (auto* f = dynamic_cast<TCustomForm*>(C->Owner())) return f;
  for (int i = 0; i < Screen->FormCount(); ++i) {
    auto* dm = dynamic_cast<qxfw::TRTIDataModuleForm*>(Screen->Forms(i));
    if (dm && (dm->DesignedRoot() == C || dm->DesignedRoot() == C->Owner())) return dm;
  }
  return nullptr;
}
} // namespace

// ---- TObjComboBox ----

void TObjComboBox::KeyDown(uint16_t& Key, TShiftState Shift) {
  // Only the drop-down list chooses; typed keys do nothing.
  if (Key != VK_DOWN || !Shift.Contains(ssAlt)) Key = 0;
  TCustomComboBox::KeyDown(Key, Shift);
}

void TObjComboBox::KeyPress(char& Key) { Key = 0; }

// ---- TObjInspFrm ----

TObjInspFrm::TObjInspFrm(TComponent* AOwner) : TForm(AOwner, 0) {
  SetBounds(3, 130, 200, 315);
  SetBorderStyle(bsSizeToolWin);
  SetCaption("Object Inspector");
  FTopPanel = new TPanel(this);
  FTopPanel->SetParent(this);
  FTopPanel->SetAlign(alTop);
  FTopPanel->SetBevelInner(bvLowered);
  FTopPanel->SetBevelOuter(bvRaised);
  FDelete = new TSpeedButton(this);
  FDelete->SetParent(FTopPanel);
  FDelete->SetFlat(true);
  FDelete->OnClick = TNotifyEvent::Bind<&TObjInspFrm::DeleteClicked>(this);
  FBox = new TObjComboBox(this);
  FBox->SetParent(FTopPanel);
  FBox->SetStyle(csDropDown);
  FBox->OnChange = TNotifyEvent::Bind<&TObjInspFrm::BoxChanged>(this);
  FTabs = new TTabControl(this);
  FTabs->SetParent(this);
  FTabs->SetAlign(alClient);
  FTabs->OnChanging = TTabChangingEvent::Bind<&TObjInspFrm::TabChanging>(this);
  FTabs->OnChange = TNotifyEvent::Bind<&TObjInspFrm::TabsChanged>(this);
  FPropList = new TPropListBox(this);
  FPropList->SetParent(FTabs);
  FPropList->SetAlign(alClient);
  FPopup = new TPopupMenu(this);
  FCopyItem = new TMenuItem(this);
  FCopyItem->SetCaption("Copy");
  FPopup->Items()->Add(FCopyItem);
  FPropList->EditorPanel()->SetPopupMenu(FPopup);
  Resize();
}

TObjInspFrm::~TObjInspFrm() { WatchDesigner(nullptr); }

// The root form's designer tells when it goes; then nothing is inspected.
void TObjInspFrm::WatchDesigner(qxfw::TRTIDesigner* Designer) {
  if (Designer == FWatched) return;
  const auto handler = qxfw::TDesignerDestroyEvent::Bind<&TObjInspFrm::DesignerGone>(this);
  if (FWatched) FWatched->RemoveDestroyNotify(handler);
  FWatched = Designer;
  if (FWatched) FWatched->AddDestroyNotify(handler);
}

void TObjInspFrm::DesignerGone(qxfw::TRTIDesigner* Designer) {
  if (Designer != FWatched) return;
  FWatched = nullptr;
  ForgetRoot();
}

void TObjInspFrm::ForgetRoot() {
  FRootForm = nullptr;
  WatchDesigner(nullptr);
  if (FPropList) {
    FPropList->SetComponents(nullptr);
    FPropList->SetDesigner(nullptr);
  }
  if (FBox) FBox->Items()->Clear();
}

void TObjInspFrm::Resize() {
  TForm::Resize();
  if (!FPropList) return;
  FPropList->LayoutEditor();
  FTopPanel->SetClientHeight(FBox->Height());
  int h = FTopPanel->ClientHeight() - 6;
  FDelete->SetBounds(5, 3, h + 3, h);
  int left = FDelete->Left() + FDelete->Width() + 3;
  FBox->SetBounds(left, 0, FTopPanel->ClientWidth() - left - 3, FTopPanel->ClientHeight());
}

void TObjInspFrm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // The height holds a whole number of rows.
  if (FPropList && FTabs && FBox && ComponentState().Contains(csLoading) == false) {
    TRect display = FTabs->ClientRect();
    FTabs->AdjustClientRect(display);
    int tabFrame = FTabs->Height() - display.Height();
    int item = FPropList->ItemHeight();
    int fixed = FBox->Height() + tabFrame;
    int n = item > 0 ? (AHeight - fixed) / item : 0;
    if (n > 0) AHeight = n * item + fixed + 2;
  }
  TForm::SetBounds(ALeft, ATop, AWidth, AHeight);
}

bool TObjInspFrm::IsHidden(TComponent* C) const {
  return std::any_of(FHidden.begin(), FHidden.end(), [&](TClass h) { return C->InheritsFrom(h); });
}

void TObjInspFrm::FillComponentList() {
  FBox->Items()->Clear();
  if (!FRootForm) return;
  TStringList sorted;
  sorted.SetSorted(true);
  sorted.Duplicates = dupIgnore;
  auto add = [&](TComponent* C) {
    if (!C || IsHidden(C)) return;
    sorted.AddObject(C->Name() + ": " + C->ClassName(), C);
  };
  auto* dm = dynamic_cast<qxfw::TRTIDataModuleForm*>(FRootForm);
  TComponent* root = dm ? dm->DesignedRoot() : FRootForm;
  add(root);
  for (int i = 0; root && i < root->ComponentCount(); ++i) add(root->Components(i));
  if (ComponentListHook) ComponentListHook(FBox, &sorted);
  for (int i = 0; i < sorted.Count(); ++i) {
    FBox->Items()->AddObject(sorted.Strings(i), sorted.Objects(i));
    if (auto* c = dynamic_cast<TComponent*>(sorted.Objects(i))) c->FreeNotification(this);
  }
}

void TObjInspFrm::SetSelection(TComponentList* List) {
  if (FBusy) return;
  if (FPropList->EditorPanel()->ValueBox()->FocusLock() < 0) return;
  FBusy = true;
  struct TReset {
    bool& F;
    ~TReset() { F = false; }
  } reset{FBusy};
  TComponent* first = FirstComponent(List);
  if (first) {
    FRootForm = FindRootForm(first);
    if (FRootForm) {
      IDesignerHook* d = FRootForm->Designer();
      if (!d) throw Exception(FRootForm->Name() + ".Designer = nil");
      FPropList->SetDesigner(d);
      WatchDesigner(dynamic_cast<qxfw::TRTIDesigner*>(d));
      // A form may go while its designer stays (a data module's surface).
      FRootForm->FreeNotification(this);
    }
  }
  if (!List || List->Count() == 0) {
    FBox->Items()->Clear();
    FBox->SetComboText("");
    FPropList->SetComponents(nullptr);
    return;
  }
  FillComponentList();
  int entry = FBox->Items()->IndexOfObject(first);
  if (!first || entry >= 0) FPropList->SetComponents(List);
  TComponentList* current = FPropList->Components();
  TComponent* shown = FirstComponent(current);
  if (!shown) return;
  bool one = true;
  for (int i = 1; i < current->Count(); ++i) one = one && current->Items(i) == shown;
  FBox->SetItemIndex(one ? FBox->Items()->IndexOfObject(shown) : -1);
  if (!one) FBox->SetComboText("");
}

void TObjInspFrm::ComponentChosen(int Index) {
  auto* c =
      Index >= 0 && Index < FBox->Items()->Count() ? dynamic_cast<TComponent*>(FBox->Items()->Objects(Index)) : nullptr;
  if (!c) return;
  TComponentList one(false);
  one.Add(c);
  SetSelection(&one);
  if (auto* d = FRootForm ? dynamic_cast<qxfw::TRTIDesigner*>(FRootForm->Designer()) : nullptr) d->SetSelection(&one);
}

void TObjInspFrm::BoxChanged(TObject*) { ComponentChosen(FBox->ItemIndex()); }

void TObjInspFrm::DeleteSelected() {
  auto* designer = FRootForm ? dynamic_cast<qxfw::TRTIDesigner*>(FRootForm->Designer()) : nullptr;
  TComponentList* sel = FPropList->Components();
  if (!designer || !sel) return;
  std::vector<TComponent*> targets;
  for (int i = 0; i < sel->Count(); ++i) targets.push_back(sel->Items(i));
  for (TComponent* c : targets) {
    bool allowed = true;
    if (designer->OnCanDelete) designer->OnCanDelete(c, allowed);
    if (!allowed) continue;
    if (c->Name().empty()) c->SetName(kUnnamedDeleted);
    c->Free();
    designer->Modified();
  }
}

void TObjInspFrm::DeleteClicked(TObject*) { DeleteSelected(); }

void TObjInspFrm::Notification(TComponent* AComponent, TOperation Operation) {
  TForm::Notification(AComponent, Operation);
  if (Operation != opRemove || AComponent->Owner() == this || !FBox || !FPropList) return;
  if (AComponent == FRootForm) {
    ForgetRoot();
    return;
  }
  int i = FBox->Items()->IndexOfObject(AComponent);
  if (i >= 0) FBox->Items()->Delete(i);
  TComponentList* sel = FPropList->Components();
  if (sel && sel->IndexOf(AComponent) >= 0) FPropList->SetComponents(nullptr);
}

void TObjInspFrm::TabChanging(TObject*, bool&) {
  FLeavingTab = FTabs->TabIndex();
  if (FLeavingTab < 0) return;
  if (int(FTabRows.size()) <= FLeavingTab) FTabRows.resize(size_t(FLeavingTab + 1), -2);
  FTabRows[size_t(FLeavingTab)] = FPropList->ItemIndex();
}

void TObjInspFrm::TabsChanged(TObject*) {
  if (TabChanged) TabChanged();
  FPropList->EditorPanel()->ValueBox()->RaiseFocusLock();
  if (!FPropList->Visible()) return;
  FPropList->ShowPropertyList();
  int t = FTabs->TabIndex();
  int row = t >= 0 && t < int(FTabRows.size()) && FTabRows[size_t(t)] != -2 ? FTabRows[size_t(t)] : 0;
  if (row < 0) {
    FPropList->SetItemIndex(-1);
    FPropList->HideEditor();
  } else {
    FPropList->SelectRow(row);
  }
}

void TObjInspFrm::DoShow() {
  TForm::DoShow();
  if (FPropList->RowCount() == 0) {
    FPropList->Splitter()->SetBounds(FPropList->SplitterLeft(), 0, 2, 0);
    FPropList->HideEditor();
  }
  if (!FPropList->Components()) FBox->SetComboText("");
}

void TObjInspFrm::Activate() {
  TForm::Activate();
  TEditComboBox* box = FPropList->EditorPanel()->ValueBox();
  if (FPropList->EditorPanel()->Visible() && box->CanFocus()) box->SetFocus();
  FPropList->EditorPanel()->WindowActive = true;
}

void TObjInspFrm::Deactivate() {
  TForm::Deactivate();
  FPropList->EditorPanel()->WindowActive = false;
}

// ---- TRTObjInspector ----

namespace {
TRTObjInspector* gUpdateHookOwner = nullptr; // the inspector the update hook reaches
} // namespace

TRTObjInspector::TRTObjInspector(TComponent* AOwner)
    : qxfw::TRTIObjInspector(AOwner),
      FTabs(std::make_unique<TStringList>()),
      FNameList(std::make_unique<TStringList>()) {
  FTabs->Add("Properties");
  FTabs->Add("Events");
  FNameList->SetSorted(true);
  FNameList->Duplicates = dupIgnore;
  FForm = new TObjInspFrm(nullptr);
  TPropListBox* list = FForm->PropList();
  list->SetValueChangedHandler([this](TComponentList* C, const std::string& Name, const std::string& Value) {
    if (OnPropertyValueChanged) OnPropertyValueChanged(C, Name, Value);
  });
  list->OnSetComponents = [this](TComponentList* C, bool& CanSet) {
    if (OnSetComponents) OnSetComponents(C, CanSet);
  };
  FForm->ComponentListHook = [this](TObject* Sender, TStrings* L) {
    if (OnShowComponentList) OnShowComponentList(Sender, L);
  };
  FForm->TabChanged = [this] { DoTabChange(); };
  SetStyle(isStandard);
  // Components that change their own properties ask the newest inspector to show them again.
  gUpdateHookOwner = this;
  qxfw::SetInspectorUpdateHook([] {
    if (gUpdateHookOwner) gUpdateHookOwner->UpdateValues();
  });
}

TRTObjInspector::~TRTObjInspector() {
  if (gUpdateHookOwner == this) {
    gUpdateHookOwner = nullptr;
    qxfw::SetInspectorUpdateHook(nullptr);
  }
  FForm->Free();
}

void TRTObjInspector::DoTabChange() {
  if (OnObjInspectorTabChange) OnObjInspectorTabChange(FForm->TabControl(), FForm->PropList());
}

void TRTObjInspector::ApplyTabs() {
  TTabControl* tabs = FForm->TabControl();
  tabs->Tabs()->Clear();
  if (FStyle == isCustom) {
    for (int i = 0; i < FTabs->Count(); ++i) tabs->Tabs()->Add(FTabs->Strings(i));
  } else {
    tabs->Tabs()->Add("Properties");
    tabs->Tabs()->Add("Events");
  }
  if (tabs->Tabs()->Count() > 0 && tabs->TabIndex() < 0) tabs->SetTabIndex(0);
}

void TRTObjInspector::StandardSplit(TPropList& List) {
  FProps.clear();
  FEvents.clear();
  for (auto& entry : List) {
    PPropInfo p = entry.second ? entry.second->GetPropInfo() : nullptr;
    if (!p) continue;
    TTypeKind k = p->Kind();
    if (k == tkMethod)
      FEvents.push_back(entry);
    else if (k != tkUnknown)
      FProps.push_back(entry);
  }
}

void TRTObjInspector::StandardShow(TPropList& List) {
  int t = FForm->TabControl()->TabIndex();
  std::string caption =
      t >= 0 && t < FForm->TabControl()->Tabs()->Count() ? FForm->TabControl()->Tabs()->Strings(t) : std::string();
  if (SameText(caption, "Properties"))
    List = FProps;
  else if (SameText(caption, "Events"))
    List = FEvents;
}

void TRTObjInspector::RemoveHiddenNames(TPropList& List) {
  for (int i = int(List.size()) - 1; i >= 0; --i)
    if (FNameList->IndexOf(List[size_t(i)].first) >= 0) List.erase(List.begin() + i);
}

void TRTObjInspector::SetStyle(TInspStyle Value) {
  FStyle = Value;
  TPropListBox* list = FForm->PropList();
  if (Value == isCustom) {
    list->OnGetPropertyList = [this](TComponentList* C, TPropList& L) {
      RemoveHiddenNames(L);
      if (OnGetPropertyList)
        OnGetPropertyList(C, L);
      else
        StandardSplit(L);
    };
    list->OnShowPropertyList = [this](TComponentList* C, TPropList& L) {
      RemoveHiddenNames(L);
      if (OnShowPropertyList)
        OnShowPropertyList(C, L);
      else
        StandardShow(L);
    };
    list->OnGetValue = [this](PItemRec I, std::string& V) {
      if (OnGetValue) OnGetValue(I, V);
    };
    list->OnGetValues = [this](PItemRec I, std::vector<std::string>& V) {
      if (OnGetValues) OnGetValues(I, V);
    };
    list->OnSetValue = [this](PItemRec I, std::string& V) {
      if (OnSetValue) OnSetValue(I, V);
    };
    list->OnGetSubPropNames = [this](PItemRec I, std::vector<std::string>& V) {
      if (OnGetSubPropNames) OnGetSubPropNames(I, V);
    };
  } else {
    list->OnGetPropertyList = [this](TComponentList*, TPropList& L) { StandardSplit(L); };
    list->OnShowPropertyList = [this](TComponentList*, TPropList& L) { StandardShow(L); };
    list->OnGetValue = nullptr;
    list->OnGetValues = nullptr;
    list->OnSetValue = nullptr;
    list->OnGetSubPropNames = nullptr;
  }
  ApplyTabs();
}

void TRTObjInspector::SetTabs(TStrings* Value) {
  FTabs->Assign(Value);
  if (FStyle == isCustom) ApplyTabs();
}

void TRTObjInspector::SetTabIndex(int Index) {
  TTabControl* tabs = FForm->TabControl();
  if (Index == tabs->TabIndex() || Index < -1 || Index >= tabs->Tabs()->Count()) return;
  bool allow = true;
  FForm->TabChanging(tabs, allow);
  tabs->SetTabIndex(Index);
  FForm->TabsChanged(tabs);
}

int TRTObjInspector::GetTabIndex() const { return FForm->TabControl()->TabIndex(); }

TComponentList* TRTObjInspector::GetSelection() { return FForm ? FForm->PropList()->Components() : nullptr; }

void TRTObjInspector::SetSelection(TComponentList* List) {
  TEditComboBox* box = FForm->PropList()->EditorPanel()->ValueBox();
  // While the value box writes a value, only the same selection passes.
  if (box->Focused() && box->ErrorPending() && !SameList(List, GetSelection())) return;
  FForm->SetSelection(List);
}

void TRTObjInspector::SetVisible(bool Value) {
  FVisible = Value;
  if (ComponentState().Contains(csDesigning)) return;
  if (Value) {
    FForm->Show();
    FForm->BringToFront();
  } else {
    FForm->Hide();
  }
}

bool TRTObjInspector::GetVisible() {
  if (ComponentState().Contains(csDesigning)) return FVisible;
  return FForm->Visible();
}

void TRTObjInspector::SetNameList(TStrings* Value) { FNameList->Assign(Value); }

void TRTObjInspector::SelectLine(int Row) {
  TPropListBox* list = FForm->PropList();
  if (Row < 0) {
    list->SetItemIndex(-1);
    list->HideEditor();
  } else if (Row < list->RowCount()) {
    list->SelectRow(Row);
  }
}

void TRTObjInspector::ExpandLine(int Row, bool Expand) {
  TPropListBox* list = FForm->PropList();
  if (Row < 0 || Row >= list->RowCount()) return;
  SelectLine(Row);
  list->SetRowExpanded(Row, Expand);
}

void TRTObjInspector::Refresh() {
  TComponentList copy(false);
  if (TComponentList* sel = GetSelection())
    for (int i = 0; i < sel->Count(); ++i) copy.Add(sel->Items(i));
  SetSelection(nullptr);
  SetSelection(&copy);
}

void TRTObjInspector::UpdateValues() { FForm->PropList()->UpdateValues(); }

void TRTObjInspector::FilterByTypeKinds(TPropList& List, TTypeKinds Kinds) {
  for (int i = int(List.size()) - 1; i >= 0; --i) {
    TPropertyEditor* e = List[size_t(i)].second;
    if (!e) {
      qxfw::ShowError(qxfw::FormatText("Invalidate Property Editor for property %s", {List[size_t(i)].first}));
      continue;
    }
    PPropInfo p = e->GetPropInfo();
    if (!p || !Kinds.Contains(p->Kind())) List.erase(List.begin() + i);
  }
}

void TRTObjInspector::AddToObjectList(const std::vector<TClass>& Classes) {
  auto& hidden = FForm->HiddenClasses();
  for (TClass c : Classes)
    if (std::find(hidden.begin(), hidden.end(), c) == hidden.end()) hidden.push_back(c);
}

QX_IMPLEMENT_CLASS(TObjComboBox, "ObjInsp")
QX_IMPLEMENT_CLASS(TObjInspFrm, "ObjInsp")
QX_BEGIN_CLASS(TRTObjInspector, "ObjInsp")
QX_END_CLASS(TRTObjInspector)

} // namespace qxinsp
