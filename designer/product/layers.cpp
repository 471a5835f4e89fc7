#include "product/layers.h"

#include <algorithm>
#include <map>

#include "rtl/contnrs.h"
#include "rtl/sysutils.h"
#include "forms/naddprop.h"
#include "forms/qxforms.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxnewform.h"
#include "qxfw/qxsystem.h"
#include "qxfw/rtcontainer.h"
#include "kit/rtdesign.h"
#include "product/layermanager.h"

namespace qxproduct {

using namespace qxforms;

QX_IMPLEMENT_CLASS(TQXLaySimpleForm, "Layers")

namespace {

constexpr const char* kLayerProp = "Layer";
constexpr const char* kLayerNameProp = "#LayerName";
constexpr const char* kLayerLockListProp = "#LayerLockList";
constexpr const char* kLayerLockAllProp = "#LayerLockAll";
constexpr int32_t kStringArray = varArray | varOleStr;
constexpr int32_t kBooleanArray = varArray | varBoolean;
constexpr int kListBorder = 4;

std::map<qxkit::TRTCustomDesigner*, TQXLayers*>& Registry() {
  static std::map<qxkit::TRTCustomDesigner*, TQXLayers*> map;
  return map;
}

qxfw::TNewRootForm* RootOf(TCustomForm* Form) { return dynamic_cast<qxfw::TNewRootForm*>(Form); }

// The component that counts for a control directly on the form.
TComponent* CountingComponent(TControl* Control) {
  if (auto* container = dynamic_cast<qxfw::TRTContainer*>(Control)) return container->Component();
  return Control;
}

Variant StringArray(const std::vector<std::string>& Items) {
  Variant v = VarArrayCreate(0, int(Items.size()) - 1, varOleStr);
  for (size_t i = 0; i < Items.size(); ++i) v.PutElement(int(i), Variant::FromOleStr(Items[i]));
  return v;
}

Variant BooleanArray(const std::vector<bool>& Items) {
  Variant v = VarArrayCreate(0, int(Items.size()) - 1, varBoolean);
  for (size_t i = 0; i < Items.size(); ++i) v.PutElement(int(i), Variant(bool(Items[i])));
  return v;
}

} // namespace

std::string NextLayerName(const std::vector<std::string>& Names) {
  for (int n = 1;; ++n) {
    std::string name = "Layer " + std::to_string(n);
    bool used = std::any_of(Names.begin(), Names.end(), [&](const std::string& s) { return SameText(s, name); });
    if (!used) return name;
  }
}

int32_t ReadComponentLayer(TCustomForm* Form, TComponent* Component) {
  qxfw::TNewRootForm* root = RootOf(Form);
  if (!root || !Component) return 0;
  Variant v;
  ReadAdditionalPropertyDef(root->StoreName(), root->Kind(), Component->Name(), kLayerProp, "", varInteger,
                            Variant(int32_t(0)), v);
  return v.IsEmpty() || v.IsNull() ? 0 : int32_t(v.AsInteger());
}

void WriteComponentLayer(TCustomForm* Form, TComponent* Component, int32_t Layer) {
  qxfw::TNewRootForm* root = RootOf(Form);
  if (!root || !Component) return;
  WriteAdditionalPropertyDef(root->StoreName(), root->Kind(), Component->Name(), kLayerProp, "", varInteger,
                             Variant(Layer), Variant(int32_t(0)));
}

// ---- TQXLayers ---------------------------------------------------------------------------

TQXLayers::TQXLayers(qxkit::TRTCustomDesigner* Designer) : TQXLayers(Designer, TQXLayerFields{}) {}

TQXLayers::TQXLayers(qxkit::TRTCustomDesigner* Designer, const TQXLayerFields& Fields)
    : CurrentLayer(Fields.CurrentLayer ? *Fields.CurrentLayer : FOwn.CurrentLayer),
      LayerNames(Fields.LayerNames ? *Fields.LayerNames : FOwn.LayerNames),
      LayerVisible(Fields.LayerVisible ? *Fields.LayerVisible : FOwn.LayerVisible),
      LayerLocked(Fields.LayerLocked ? *Fields.LayerLocked : FOwn.LayerLocked),
      LockAllLayers(Fields.LockAllLayers ? *Fields.LockAllLayers : FOwn.LockAllLayers),
      LayerUpdateCount(Fields.LayerUpdateCount ? *Fields.LayerUpdateCount : FOwn.LayerUpdateCount),
      BaseCaption(Fields.BaseCaption ? *Fields.BaseCaption : FOwn.BaseCaption),
      ContainerCaptions(Fields.ContainerCaptions ? *Fields.ContainerCaptions : FOwn.ContainerCaptions),
      FDesigner(Designer) {
  if (LayerNames.empty()) {
    LayerNames = {kMainLayerName};
    LayerVisible = {true};
    LayerLocked = {false};
  }
  if (FDesigner) Registry()[FDesigner] = this;
}

TQXLayers::~TQXLayers() {
  DetachLayerManager(this, false);
  if (LayerPickList) {
    LayerPickList->Designer = nullptr;
    LayerPickList->Free();
    LayerPickList = nullptr;
  }
  auto it = Registry().find(FDesigner);
  if (it != Registry().end() && it->second == this) Registry().erase(it);
}

TQXLayers* LayersOf(qxkit::TRTCustomDesigner* Designer) {
  auto it = Registry().find(Designer);
  return it == Registry().end() ? nullptr : it->second;
}

TCustomForm* TQXLayers::Form() const { return FDesigner ? FDesigner->Form() : nullptr; }

std::string TQXLayers::FormStoreName() const {
  TCustomForm* form = Form();
  if (qxfw::TNewRootForm* root = RootOf(form)) return root->StoreName();
  return form ? form->Name() : std::string();
}

void TQXLayers::WriteLayerNames() {
  if (qxfw::TNewRootForm* root = RootOf(Form()))
    WriteAdditionalProperty(root->StoreName(), root->Kind(), kLayerListComponent, kLayerNameProp, "", kStringArray,
                            StringArray(LayerNames));
}

void TQXLayers::WriteLayerLocks() {
  if (qxfw::TNewRootForm* root = RootOf(Form()))
    WriteAdditionalProperty(root->StoreName(), root->Kind(), kLayerListComponent, kLayerLockListProp, "", kBooleanArray,
                            BooleanArray(LayerLocked));
}

void TQXLayers::WriteLockAll() {
  if (qxfw::TNewRootForm* root = RootOf(Form()))
    WriteAdditionalProperty(root->StoreName(), root->Kind(), kLayerListComponent, kLayerLockAllProp, "", varBoolean,
                            Variant(LockAllLayers));
}

void TQXLayers::EnterDesign(bool FirstAttach) {
  TCustomForm* form = Form();
  if (!form) return;
  BaseCaption = form->Caption();
  qxfw::TNewRootForm* root = RootOf(form);
  LayerNames.clear();
  if (root && AdditionalPropertyExists(root->StoreName(), root->Kind(), kLayerListComponent, kLayerNameProp, "",
                                       kStringArray)) {
    Variant names;
    ReadAdditionalProperty(root->StoreName(), root->Kind(), kLayerListComponent, kLayerNameProp, "", kStringArray,
                           names);
    if (names.IsArray())
      for (int i = names.ArrayLowBound(); i <= names.ArrayHighBound(); ++i)
        LayerNames.push_back(names.GetElement(i).AsString());
  }
  if (LayerNames.empty()) LayerNames = {kMainLayerName};
  LayerVisible.assign(LayerNames.size(), false);
  LayerLocked.assign(LayerNames.size(), false);
  if (FirstAttach || !root) {
    LockAllLayers = false;
    WriteLayerLocks();
    WriteLockAll();
  } else {
    Variant locks, all;
    ReadAdditionalProperty(root->StoreName(), root->Kind(), kLayerListComponent, kLayerLockListProp, "", kBooleanArray,
                           locks);
    if (locks.IsArray())
      for (int i = locks.ArrayLowBound(); i <= locks.ArrayHighBound(); ++i)
        if (i >= 0 && i < LayerCount()) LayerLocked[size_t(i)] = locks.GetElement(i).AsBoolean();
    ReadAdditionalPropertyDef(root->StoreName(), root->Kind(), kLayerListComponent, kLayerLockAllProp, "", varBoolean,
                              Variant(false), all);
    LockAllLayers = !all.IsEmpty() && !all.IsNull() && all.AsBoolean();
  }
  Active = true;
  SetCurrentLayer(0);
  if (LockAllLayers) {
    SetLayerVisible(-1, true);
    for (int i = 0; i < LayerCount(); ++i) SetLayerVisible(i, true);
  } else
    ApplyVisibilityRule();
}

void TQXLayers::LeaveDesign() {
  Active = false;
  if (LayerPickList) LayerPickList->ReleasePickList();
  DetachLayerManager(this, true);
  TCustomForm* form = Form();
  if (form && !form->ComponentState().Contains(csDestroying)) form->SetCaption(BaseCaption);
}

void TQXLayers::ApplyVisibilityRule() {
  SetLayerVisible(-1, true);
  for (int i = 0; i < LayerCount(); ++i) SetLayerVisible(i, LayerLocked[size_t(i)] || i == CurrentLayer);
}

void TQXLayers::RenewCaption() {
  TCustomForm* form = Form();
  if (!form || !ValidLayer(CurrentLayer)) return;
  form->SetCaption(BaseCaption + " <" + LayerNames[size_t(CurrentLayer)] + ">");
}

void TQXLayers::SetCurrentLayer(int Index) {
  CurrentLayer = Index;
  RenewCaption();
  SelectLayer(this, Index);
}

int TQXLayers::LayerOfControl(TControl* Control) {
  TCustomForm* form = Form();
  if (!form || !Control) return 0;
  TControl* top = Control;
  while (top->Parent() && top->Parent() != form) top = top->Parent();
  return ReadComponentLayer(form, CountingComponent(top));
}

void TQXLayers::ShowInDesigner(TControl* Control, bool Show) {
  TComponent* counting = CountingComponent(Control);
  TControl* shown = Control;
  if (!counting) return;
  if (!dynamic_cast<TControl*>(counting) && !dynamic_cast<qxfw::TRTContainer*>(Control)) {
    shown = FDesigner ? FDesigner->FindContainer(counting) : nullptr;
    if (!shown) return;
  }
  bool visible = Show && !qxfw::FindDesignerHiddenClass(counting->ClassType());
  if (visible)
    shown->ControlStyle.Exclude(csNoDesignVisible);
  else
    shown->ControlStyle.Include(csNoDesignVisible);
  if (shown->Visible() != visible)
    shown->SetVisible(visible);
  else
    shown->Perform(CM_VISIBLECHANGED, visible, 0);
  shown->Invalidate();
}

void TQXLayers::ShowNested(TWinControl* Parent) {
  for (int i = 0; i < Parent->ControlCount(); ++i) {
    TControl* child = Parent->Controls(i);
    if (dynamic_cast<qxfw::TRTContainer*>(child)) continue;
    ShowInDesigner(child, true);
    if (auto* win = dynamic_cast<TWinControl*>(child)) ShowNested(win);
  }
}

void TQXLayers::ShowContainerCaptions() {
  TCustomForm* form = Form();
  for (int i = 0; i < form->ControlCount(); ++i)
    if (auto* container = dynamic_cast<qxfw::TRTContainer*>(form->Controls(i)))
      qxfw::SetContainerCaption(container, ContainerCaptions && container->Visible());
}

void TQXLayers::SetLayerVisible(int Index, bool Show) {
  TCustomForm* form = Form();
  if (!form || Index >= LayerCount() || Index < -1) return;
  if (Index >= 0) {
    if (LayerVisible[size_t(Index)] == Show) return;
    LayerVisible[size_t(Index)] = Show;
    if (Index == CurrentLayer) RenewCaption();
  }
  for (int i = form->ControlCount() - 1; i >= 0; --i) {
    if (i >= form->ControlCount()) continue;
    TControl* control = form->Controls(i);
    auto* container = dynamic_cast<qxfw::TRTContainer*>(control);
    if (container && !container->Component()) {
      container->Free();
      continue;
    }
    int layer = ReadComponentLayer(form, CountingComponent(control));
    bool show = Index == -1 ? LayerShown(layer) : Show;
    if (Index != -1 && layer != Index) continue;
    ShowInDesigner(control, show);
    if (show && !container)
      if (auto* win = dynamic_cast<TWinControl*>(control)) ShowNested(win);
  }
  ShowContainerCaptions();
  if (Index >= 0 && FDesigner) FDesigner->SelectComponent(form);
  form->Invalidate();
}

void TQXLayers::AddLayer(const std::string& Name) {
  LayerNames.push_back(Name);
  LayerVisible.push_back(true);
  LayerLocked.push_back(false);
  WriteLayerNames();
  WriteLayerLocks();
  if (FDesigner) FDesigner->Modified();
  SetCurrentLayer(LayerCount() - 1);
  AddLayerRow(this);
}

void TQXLayers::DeleteLayer(int Index) {
  if (Index <= 0 || Index >= LayerCount()) return;
  if (CurrentLayer >= Index && CurrentLayer > 0) SetCurrentLayer(CurrentLayer - 1);
  LayerNames.erase(LayerNames.begin() + Index);
  LayerVisible.erase(LayerVisible.begin() + Index);
  LayerLocked.erase(LayerLocked.begin() + Index);
  // The caption named the current layer before the names moved down.
  RenewCaption();
  WriteLayerNames();
  WriteLayerLocks();
  std::vector<TComponent*> doomed;
  if (TCustomForm* form = Form()) {
    for (int i = 0; i < form->ControlCount(); ++i) {
      TComponent* c = CountingComponent(form->Controls(i));
      if (!c) continue;
      int layer = ReadComponentLayer(form, c);
      if (layer == Index)
        doomed.push_back(c);
      else if (layer > Index)
        WriteComponentLayer(form, c, layer - 1);
    }
    if (FDesigner) FDesigner->Modified();
  }
  if (doomed.empty()) {
    RemoveLayerRow(this, Index);
    return;
  }
  bool shown = DetachLayerManager(this, false);
  TCustomForm* form = Form();
  for (TComponent* c : doomed) {
    if (FormSwitches().DesignerDelete)
      FormSwitches().DesignerDelete(form, c);
    else
      c->Free();
  }
  if (shown) AttachLayerManager(this, true);
}

void TQXLayers::RefreshSelection() {
  if (!FDesigner) return;
  TComponentList selection(false);
  FDesigner->GetSelections(&selection);
  TComponentList none(false);
  FDesigner->SetSelections(&none);
  FDesigner->SetSelections(&selection);
}

void TQXLayers::SetComponentLayer(TComponent* Component, int Index) {
  TCustomForm* form = Form();
  if (!form || !Component || !ValidLayer(Index)) return;
  int old = ReadComponentLayer(form, Component);
  if (old == Index) return;
  WriteComponentLayer(form, Component, Index);
  TControl* control = dynamic_cast<TControl*>(Component);
  if (!control && FDesigner) control = FDesigner->FindContainer(Component);
  if (control && control->Parent() == form) {
    RedrawLayerPicture(this, old);
    RedrawLayerPicture(this, Index);
  }
  if (LayerUpdateCount <= 0) {
    SetLayerVisible(-1, true);
    RefreshSelection();
  }
}

void TQXLayers::BeginLayerUpdate() {
  if (LayerUpdateCount <= 0)
    LayerUpdateCount = 1;
  else
    ++LayerUpdateCount;
}

void TQXLayers::EndLayerUpdate() {
  if (LayerUpdateCount <= 0) return;
  if (--LayerUpdateCount == 0) {
    SetLayerVisible(-1, true);
    RefreshSelection();
  }
}

void TQXLayers::PickListGone(TQXLaySimpleForm* PickList) {
  if (LayerPickList == PickList) LayerPickList = nullptr;
}

void TQXLayers::ShowLayerPickList(TControl* Button) {
  if ((ExtrasEnabled && !ExtrasEnabled()) || !Form()) return;
  if (LayerPickList) {
    LayerPickList->ReleasePickList();
    return;
  }
  LayerPickList = new TQXLaySimpleForm(Application);
  TPoint p = Button ? Button->ClientToScreen({0, Button->Height()}) : Form()->ClientToScreen({0, 0});
  LayerPickList->SetUp(this, p);
  LayerPickList->Show();
}

// ---- The virtual property "Layer" ----------------------------------------------------------

namespace {
TCustomForm* FormOf(TComponent* C) {
  while (C && !dynamic_cast<TCustomForm*>(C)) C = C->Owner();
  return static_cast<TCustomForm*>(C);
}
TQXLayers* LayersOfForm(TCustomForm* Form) {
  for (auto& entry : Registry())
    if (entry.second->Form() == Form) return entry.second;
  return nullptr;
}
} // namespace

void ReadLayerProperty(const std::vector<TComponent*>& Components, const std::string&, const std::string&,
                       Variant& Value) {
  Value = Variant(int32_t(0));
  for (size_t i = 0; i < Components.size(); ++i) {
    int32_t layer = ReadComponentLayer(FormOf(Components[i]), Components[i]);
    if (i == 0) Value = Variant(layer);
  }
}

void WriteLayerProperty(const std::vector<TComponent*>& Components, const std::string&, const std::string&,
                        const Variant& Value) {
  if (Components.empty()) return;
  TQXLayers* layers = LayersOfForm(FormOf(Components.front()));
  if (!layers) return;
  int index = int(Value.AsInteger());
  layers->BeginLayerUpdate();
  try {
    for (TComponent* c : Components) layers->SetComponentLayer(c, index);
  } catch (...) {
    layers->EndLayerUpdate();
    throw;
  }
  layers->EndLayerUpdate();
}

// ---- TQXLaySimpleForm -----------------------------------------------------------------------

TQXLaySimpleForm::TQXLaySimpleForm(TComponent* AOwner) : TForm(AOwner, 0) {
  SetBorderStyle(bsNone);
  SetBorderIcons({});
  SetFormStyle(fsStayOnTop);
  SetCaption(qxfw::MsgText(101, 121));
  Font()->SetName("Times New Roman");
  Font()->SetHeight(-12);
  ListBox1 = new TListBox(this);
  ListBox1->SetName("ListBox1");
  ListBox1->SetParent(this);
  ListBox1->SetItemHeight(15);
  ListBox1->OnClick = TNotifyEvent::Bind<&TQXLaySimpleForm::ListClick>(this);
  AddBtn = new TBitBtn(this);
  AddBtn->SetName("AddBtn");
  AddBtn->SetParent(this);
  AddBtn->SetBounds(0, 0, 41, 20);
  AddBtn->SetCaption(qxfw::MsgText(101, 123));
  AddBtn->OnClick = TNotifyEvent::Bind<&TQXLaySimpleForm::AddClick>(this);
  CancelBtn = new TBitBtn(this);
  CancelBtn->SetName("CancelBtn");
  CancelBtn->SetParent(this);
  CancelBtn->SetBounds(0, 0, 41, 20);
  CancelBtn->SetCaption(qxfw::MsgText(101, 122));
  CancelBtn->OnClick = TNotifyEvent::Bind<&TQXLaySimpleForm::CancelClick>(this);
  OnDeactivate = TNotifyEvent::Bind<&TQXLaySimpleForm::FormDeactivate>(this);
}

TQXLaySimpleForm::~TQXLaySimpleForm() {
  if (Designer) Designer->PickListGone(this);
}

void TQXLaySimpleForm::SetUp(TQXLayers* Layers, TPoint P) {
  Designer = Layers;
  SetLeft(P.X);
  SetTop(P.Y);
  ListBox1->Items()->Clear();
  int width = AddBtn->Width() + CancelBtn->Width() + 15;
  for (const std::string& name : Layers->LayerNames) {
    ListBox1->Items()->Add(name);
    width = std::max(width, Canvas()->TextWidth(name));
  }
  int rows = std::clamp(Layers->LayerCount(), 4, 8);
  // The list's items sit inside a 2-pixel border.
  ListBox1->SetBounds(0, 0, width + 5 + kListBorder, rows * ListBox1->ItemHeight() + kListBorder);
  SetClientWidth(ListBox1->Width());
  ListBox1->SetItemIndex(Layers->CurrentLayer);
  int gap = (ClientWidth() - AddBtn->Width() - CancelBtn->Width()) / 3;
  AddBtn->SetLeft(gap);
  CancelBtn->SetLeft(AddBtn->Width() + 2 * gap);
  AddBtn->SetTop(ListBox1->Height() + 5);
  CancelBtn->SetTop(ListBox1->Height() + 5);
  SetClientHeight(AddBtn->Top() + AddBtn->Height() + 5);
  if (Left() + Width() > Screen->Width()) SetLeft(Screen->Width() - Width());
  if (Top() + Height() > Screen->Height()) SetTop(Screen->Height() - Height());
}

void TQXLaySimpleForm::ReleasePickList() {
  if (FReleasing) return;
  FReleasing = true;
  if (Designer) Designer->PickListGone(this);
  Designer = nullptr;
  Hide();
  Release();
}

void TQXLaySimpleForm::WndProc(TMessage& Message) {
  if (Message.Msg == WM_CANCELMODE) ReleasePickList();
  TForm::WndProc(Message);
}

void TQXLaySimpleForm::ListClick(TObject*) {
  int row = ListBox1->ItemIndex();
  TQXLayers* layers = Designer;
  if (layers && layers->ValidLayer(row)) {
    int old = layers->CurrentLayer;
    layers->SetCurrentLayer(row);
    // The visibility rule with the new current layer (the old one hides unless locked).
    if (old != row && !layers->LockAllLayers) {
      if (layers->ValidLayer(old) && !layers->LayerLocked[size_t(old)]) layers->SetLayerVisible(old, false);
      layers->SetLayerVisible(row, true);
    }
  }
  ReleasePickList();
}

void TQXLaySimpleForm::AddClick(TObject*) {
  if (Designer) Designer->AddLayer(NextLayerName(Designer->LayerNames));
  ReleasePickList();
}

void TQXLaySimpleForm::CancelClick(TObject*) { ReleasePickList(); }

void TQXLaySimpleForm::FormDeactivate(TObject*) { ReleasePickList(); }

} // namespace qxproduct
