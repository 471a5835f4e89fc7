/*
 * Keeps the layer state of each product designer and turns it into shown or hidden controls on the
 * designed form. The designer reaches this code through hooks filled in at start-up; they look up
 * the designer's TQXLayers in a registry, which builds it on first need and drops it when the
 * designer is destroyed. TQXLayers changes the layer lists, writes them back through the designer
 * and tells the layer manager window. The pop-up list at the end picks or adds a layer and
 * unregisters itself from that state before it goes away.
 */
#include "product/layers.h"

#include <algorithm>
#include <map>
#include <memory>

#include "rtl/contnrs.h"
#include "rtl/sysutils.h"
#include "ui/bevel.h"
#include "forms/qxforms.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxsystem.h"
#include "qxfw/rtcontainer.h"
#include "kit/capboard.h"
#include "product/layermanager.h"
#include "product/qxdesigner.h"

namespace qxproduct {

using namespace qxforms;

QX_IMPLEMENT_CLASS(TQXLaySimpleForm, "Layers")

namespace {

// Two pixels on each side, so it is added once to the list's width and once to its height.
constexpr int kListBorder = 4;

// The layer states, one per product designer, dropped when the designer goes.
class TLayerRegistry : public TObject {
 public:
  // Never creates a state, so callers can ask without side effects.
  TQXLayers* Find(TQXCustomDesigner* D) {
    auto it = FMap.find(D);
    return it == FMap.end() ? nullptr : it->second.get();
  }
  // The destroy notification is added only when a state is built, which gives one subscription per
  // state. The registry keeps ownership; the pointer is good until DesignerGone runs.
  TQXLayers* Get(TQXCustomDesigner* D) {
    if (TQXLayers* l = Find(D)) return l;
    auto& slot = FMap[D];
    slot = std::make_unique<TQXLayers>(D);
    D->AddDestroyNotify(qxfw::TDesignerDestroyEvent::Bind<&TLayerRegistry::DesignerGone>(this));
    return slot.get();
  }
  void DesignerGone(qxfw::TRTIDesigner* D) {
    auto it = FMap.find(static_cast<TQXCustomDesigner*>(D));
    if (it == FMap.end()) return;
    // The state is taken out of the map before it is destroyed at the end of this method. Its
    // destructor detaches the layer manager, and a lookup made during that time must not find the
    // dying state.
    std::unique_ptr<TQXLayers> gone = std::move(it->second);
    FMap.erase(it);
  }

 private:
  std::map<TQXCustomDesigner*, std::unique_ptr<TQXLayers>> FMap;
};

// Built on first call, so it does not depend on the order in which static objects of different
// files are initialised.
TLayerRegistry& Registry() {
  static TLayerRegistry registry;
  return registry;
}

// The component that counts for a control directly on the form.
TComponent* CountingComponent(TControl* Control) {
  // A container stands in for the component it holds, so the component's layer and owner decide.
  // The result is null for a container that holds nothing.
  if (auto* container = dynamic_cast<qxfw::TRTContainer*>(Control)) return container->Component();
  return Control;
}

} // namespace

// Gives the lowest free number, ignoring case: with "Layer 1", "layer 2" and "Layer 4" the result
// is "Layer 3". The search ends because the list is finite.
std::string NextLayerName(const std::vector<std::string>& Names) {
  for (int n = 1;; ++n) {
    std::string name = "Layer " + std::to_string(n);
    bool used = std::any_of(Names.begin(), Names.end(), [&](const std::string& s) { return SameText(s, name); });
    if (!used) return name;
  }
}

// Creates the state when there is none, so only a null designer gives null.
TQXLayers* LayersOf(TQXCustomDesigner* Designer) { return Designer ? Registry().Get(Designer) : nullptr; }

namespace {
// The layer state of a designer when it has one already (the layer manager
// shows no other).
TQXLayers* ExistingLayers(TQXCustomDesigner* Designer) { return Registry().Find(Designer); }
} // namespace

// ---- TQXLayers ---------------------------------------------------------------------------

TQXLayers::TQXLayers(TQXCustomDesigner* Designer)
    : CurrentLayer(Designer->CurrentLayer),
      LayerNames(Designer->LayerNames),
      LayerVisible(Designer->LayerVisible),
      LayerLocked(Designer->LayerLocked),
      LockAllLayers(Designer->LockAllLayers),
      LayerUpdateCount(Designer->LayerUpdateCount),
      ContainerCaptions(Designer->ContainerCaptions),
      FDesigner(Designer) {}

// Dropped while the designer is destroyed (it has freed its pick list by then):
// the designer's fields are not touched.
TQXLayers::~TQXLayers() { DetachLayerManager(this, false); }

TCustomForm* TQXLayers::Form() const { return FDesigner->DesignedForm; }

std::string TQXLayers::FormStoreName() const {
  return FDesigner->DesignedForm ? FDesigner->DesignedForm->StoreName() : std::string();
}

int TQXLayers::ComponentLayer(TComponent* Component) { return FDesigner->ComponentLayer(Component); }

TQXLaySimpleForm* TQXLayers::PickList() const { return dynamic_cast<TQXLaySimpleForm*>(FDesigner->LayerPickList); }

void TQXLayers::WriteLayerLocks() { FDesigner->WriteLayerLocks(); }

// Shows a layer when it is current, locked, or when all layers are locked. With three layers,
// layer 2 current and layer 1 locked, layer 0 is hidden and the others are shown. The pass with -1
// comes first because the loop does nothing for layers whose flag already has the right value.
void TQXLayers::ApplyVisibilityRule() {
  SetLayerVisible(-1, true);
  for (int i = 0; i < LayerCount(); ++i)
    SetLayerVisible(i, LockAllLayers || LayerLocked[size_t(i)] || i == CurrentLayer);
}

void TQXLayers::SetCurrentLayer(int Index) { FDesigner->SetCurrentLayer(Index); }

void TQXLayers::ShowInDesigner(TControl* Control, bool Show) {
  TComponent* counting = CountingComponent(Control);
  TControl* shown = Control;
  if (!counting) return;
  if (!dynamic_cast<TControl*>(counting) && !dynamic_cast<qxfw::TRTContainer*>(Control)) {
    shown = FDesigner->FindContainer(counting);
    if (!shown) return;
  }
  // Show is only a request: a component of a class registered as hidden stays hidden on a visible
  // layer too.
  bool visible = Show && !qxfw::FindDesignerHiddenClass(counting->ClassType());
  // At design time a control is drawn even with Visible off unless this style is set, so the style
  // must change along with the property, and before it.
  if (visible)
    shown->ControlStyle.Exclude(csNoDesignVisible);
  else
    shown->ControlStyle.Include(csNoDesignVisible);
  // Setting Visible to the value it already has would do nothing, so the message is sent directly
  // to make the control act on the changed style.
  if (shown->Visible() != visible)
    shown->SetVisible(visible);
  else
    shown->Perform(CM_VISIBLECHANGED, visible, 0);
  shown->Invalidate();
}

// Walks down the whole tree of windowed children and only ever shows. Hiding needs no such walk,
// since children disappear with their parent.
void TQXLayers::ShowNested(TWinControl* Parent) {
  for (int i = 0; i < Parent->ControlCount(); ++i) {
    TControl* child = Parent->Controls(i);
    if (dynamic_cast<qxfw::TRTContainer*>(child)) continue;
    ShowInDesigner(child, true);
    if (auto* win = dynamic_cast<TWinControl*>(child)) ShowNested(win);
  }
}

// Needs a form; SetLayerVisible calls it after checking for one. It runs after the controls were
// switched, because the caption follows the container's new visibility.
void TQXLayers::ShowContainerCaptions() {
  TCustomForm* form = Form();
  for (int i = 0; i < form->ControlCount(); ++i)
    if (auto* container = dynamic_cast<qxfw::TRTContainer*>(form->Controls(i)))
      qxfw::SetContainerCaption(container, ContainerCaptions && container->Visible());
}

// Index -1 means all layers: Show is then ignored and LayerShown decides for each control. From 0
// up, one layer's flag is set and only its controls are touched. Other indexes do nothing.
void TQXLayers::SetLayerVisible(int Index, bool Show) {
  TCustomForm* form = Form();
  if (!form || Index >= LayerCount() || Index < -1) return;
  if (Index >= 0) {
    // An unchanged flag ends the call, so this path can't be used to refresh a layer; pass -1 for
    // that.
    if (LayerVisible[size_t(Index)] == Show) return;
    LayerVisible[size_t(Index)] = Show;
    if (Index == CurrentLayer) FDesigner->RenewCaption();
  }
  // Runs backwards because freeing an empty container shortens the list. The check inside skips an
  // index that is past the end when more than one control has gone.
  for (int i = form->ControlCount() - 1; i >= 0; --i) {
    if (i >= form->ControlCount()) continue;
    TControl* control = form->Controls(i);
    if (!control->Owner() || control->Owner() != FDesigner->DesignedRoot()) {
      // The kit's own handles and outlines have no owner; containers belong to the form.
      if (!dynamic_cast<qxfw::TRTContainer*>(control)) continue;
    }
    auto* container = dynamic_cast<qxfw::TRTContainer*>(control);
    // The container has outlived its component and has no layer to follow, so it is removed here.
    if (container && !container->Component()) {
      container->Free();
      continue;
    }
    int layer = ComponentLayer(CountingComponent(control));
    bool show = Index == -1 ? LayerShown(layer) : Show;
    if (Index != -1 && layer != Index) continue;
    ShowInDesigner(control, show);
    // The loop sees only direct children of the form, so deeper controls are shown from here.
    if (show && !container)
      if (auto* win = dynamic_cast<TWinControl*>(control)) ShowNested(win);
  }
  ShowContainerCaptions();
  // Switching a single layer moves the selection to the form. The -1 pass leaves the selection
  // alone, which RefreshSelection relies on when it runs afterwards.
  if (Index >= 0) FDesigner->SelectComponent(form);
  form->Invalidate();
}

// The three lists share the layer index and must grow together. The new layer goes last, so the
// numbers stored with existing components stay right; it starts shown and unlocked and becomes
// current.
void TQXLayers::AddLayer(const std::string& Name) {
  LayerNames.push_back(Name);
  LayerVisible.push_back(true);
  LayerLocked.push_back(false);
  FDesigner->WriteLayerNames();
  FDesigner->WriteLayerLocks();
  FDesigner->Modified();
  // The layer manager's row first, so that selecting it finds it.
  AddLayerRow(this);
  SetCurrentLayer(LayerCount() - 1);
}

// Removes a layer with its components and moves higher layers down by one. Layer 0 can't be
// deleted, and an index out of range is ignored.
void TQXLayers::DeleteLayer(int Index) {
  if (Index <= 0 || Index >= LayerCount()) return;
  // Done before the lists shrink, so the current index stays within them. Deleting layer 1 while
  // layer 2 is current gives 1, which after the erase is the same layer as before; deleting the
  // current layer selects the one below it.
  if (CurrentLayer >= Index && CurrentLayer > 0) SetCurrentLayer(CurrentLayer - 1);
  LayerNames.erase(LayerNames.begin() + Index);
  LayerVisible.erase(LayerVisible.begin() + Index);
  LayerLocked.erase(LayerLocked.begin() + Index);
  // The caption named the current layer before the names moved down.
  FDesigner->RenewCaption();
  FDesigner->WriteLayerNames();
  FDesigner->WriteLayerLocks();
  // Collected first and deleted later, since deleting inside the loop would change the control
  // list being walked.
  std::vector<TComponent*> doomed;
  if (TCustomForm* form = Form()) {
    for (int i = 0; i < form->ControlCount(); ++i) {
      TControl* control = form->Controls(i);
      TComponent* c = CountingComponent(control);
      // Skips empty containers and controls that don't belong to the designed root, such as the
      // designer's own handles.
      if (!c || c->Owner() != FDesigner->DesignedRoot()) continue;
      int layer = ComponentLayer(c);
      if (layer == Index)
        doomed.push_back(c);
      else if (layer > Index)
        FDesigner->WriteComponentLayer(c, layer - 1);
    }
    FDesigner->Modified();
  }
  if (doomed.empty()) {
    RemoveLayerRow(this, Index);
    return;
  }
  // The manager is detached while components are deleted and attached again only if it was showing
  // this state.
  bool shown = DetachLayerManager(this, false);
  for (TComponent* c : doomed) FDesigner->DeleteComponent(c);
  if (shown) AttachLayerManager(this, true);
}

// Clears the selection and sets it again so that the designer applies it afresh. The lists are
// created as non-owning, so the components survive when they go out of scope.
void TQXLayers::RefreshSelection() {
  TComponentList selection(false);
  FDesigner->GetSelections(&selection);
  TComponentList none(false);
  FDesigner->SetSelections(&none);
  FDesigner->SetSelections(&selection);
}

void TQXLayers::SetComponentLayer(TComponent* Component, int Index) {
  TCustomForm* form = Form();
  if (!form || !Component || !ValidLayer(Index)) return;
  // Read before the new layer is written, as both the old and the new layer's pictures need
  // redrawing.
  int old = ComponentLayer(Component);
  if (old == Index) return;
  FDesigner->WriteComponentLayer(Component, Index);
  TControl* control = dynamic_cast<TControl*>(Component);
  // A component that is no control is represented on the form by its container.
  if (!control) control = FDesigner->FindContainer(Component);
  if (control && control->Parent() == form) {
    RedrawLayerPicture(this, old);
    RedrawLayerPicture(this, Index);
  }
  // Inside an update block the costly refresh waits for EndLayerUpdate.
  if (LayerUpdateCount <= 0) {
    SetLayerVisible(-1, true);
    RefreshSelection();
  }
}

// Moves many components with one refresh at the end instead of one for each. On an exception the
// count is still lowered; otherwise later refreshes would stay held back.
void TQXLayers::SetComponentsLayer(const std::vector<TComponent*>& Components, int Index) {
  BeginLayerUpdate();
  try {
    for (TComponent* c : Components) SetComponentLayer(c, Index);
  } catch (...) {
    EndLayerUpdate();
    throw;
  }
  EndLayerUpdate();
}

void TQXLayers::BeginLayerUpdate() {
  if (LayerUpdateCount <= 0)
    LayerUpdateCount = 1;
  else
    ++LayerUpdateCount;
}

// Blocks may nest: after two Begin calls the first End lowers the count to 1 and only the second
// refreshes. An End without a Begin is ignored.
void TQXLayers::EndLayerUpdate() {
  if (LayerUpdateCount <= 0) return;
  if (--LayerUpdateCount == 0) {
    SetLayerVisible(-1, true);
    RefreshSelection();
  }
}

void TQXLayers::PickListGone(TQXLaySimpleForm* PickList) {
  // A released list is destroyed later, when a newer one may already be registered; the comparison
  // keeps that one in place.
  if (FDesigner->LayerPickList == PickList) FDesigner->LayerPickList = nullptr;
}

void TQXLayers::ShowLayerPickList() {
  if (!DesignerExtrasEnabled() || !Form()) return;
  // Works as a toggle: a call while the list is open closes it.
  if (TQXLaySimpleForm* open = PickList()) {
    open->ReleasePickList();
    return;
  }
  auto* pick = new TQXLaySimpleForm(Application);
  FDesigner->LayerPickList = pick;
  TPoint p = Form()->ClientToScreen({0, 0});
  if (TControl* button = FDesigner->LayerButton) {
    // The caption board is a window of its own, placed in screen coordinates.
    TControl* top = button;
    // Starts at the button's lower left corner and adds each parent's offset. A button 20 high at
    // (100, 2) in a board at (10, 5) gives (0, 20), then (100, 22), then (110, 27) on screen.
    p = {0, button->Height()};
    while (top->Parent()) {
      p = {p.X + top->Left(), p.Y + top->Top()};
      top = top->Parent();
    }
    p = dynamic_cast<TCustomForm*>(top) ? top->ClientToScreen(p) : TPoint{p.X + top->Left(), p.Y + top->Top()};
  }
  pick->SetUp(this, p);
  pick->Show();
}

// ---- The designer's layer hooks ----------------------------------------------------------------

namespace {
// Its static instance fills the hook table during program start-up. Hooks that act on layers use
// LayersOf and may create the state; those that merely update the manager use ExistingLayers and
// pass null on when there is none.
struct LayerHooksInit {
  LayerHooksInit() {
    TLayerHooks& h = LayerHooks();
    h.ApplyVisibilityRule = [](TQXCustomDesigner* d) { LayersOf(d)->ApplyVisibilityRule(); };
    h.ShowPickList = [](TQXCustomDesigner* d) { LayersOf(d)->ShowLayerPickList(); };
    h.ManagerShow = [](TQXCustomDesigner* d) { AttachLayerManager(LayersOf(d), d->LayersEnabled()); };
    h.ManagerRelease = [](TQXCustomDesigner* d) {
      TQXLayers* layers = ExistingLayers(d);
      if (!layers) return;
      if (TQXLaySimpleForm* pick = layers->PickList()) pick->ReleasePickList();
      DetachLayerManager(layers, true);
    };
    h.ManagerRefill = [](TQXCustomDesigner* d) { RefillLayerManager(ExistingLayers(d)); };
    h.ManagerCurrentChanged = [](TQXCustomDesigner* d) { SelectLayer(ExistingLayers(d), d->CurrentLayer); };
    h.ManagerRedraw = [](TQXCustomDesigner* d, int Layer) { RedrawLayerPicture(ExistingLayers(d), Layer); };
    h.SetComponentsLayer = [](TQXCustomDesigner* d, const std::vector<TComponent*>& Components, int Layer) {
      LayersOf(d)->SetComponentsLayer(Components, Layer);
    };
    h.ManagerShows = [](TQXCustomDesigner* d) { return ShowsDesigner(ExistingLayers(d)); };
  }
} layerHooksInit;
} // namespace

// ---- TQXLaySimpleForm -----------------------------------------------------------------------

TQXLaySimpleForm::TQXLaySimpleForm(TComponent* AOwner) : TForm(AOwner, 0) {
  // The child controls are owned by this form and freed with it. Their positions are provisional
  // until SetUp lays them out.
  SetBorderStyle(bsNone);
  SetBorderIcons({});
  SetFormStyle(fsStayOnTop);
  SetCaption(qxfw::MsgText(101, 121));
  Font()->SetName("Times New Roman");
  Font()->SetHeight(-12);
  auto* frame = new TBevel(this);
  frame->SetParent(this);
  frame->SetAlign(alClient);
  frame->SetShape(bsFrame);
  frame->SetStyle(bsRaised);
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
  // After ReleasePickList this pointer is already null, so it matters only when the form is
  // destroyed some other way.
  if (Designer) Designer->PickListGone(this);
}

// Fills and sizes the list, places the buttons below it and only then moves the form, because the
// screen check needs the final size.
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
  // Two layers still get 4 rows and twelve get 8, the rest being reached by scrolling. Six layers
  // at 15 pixels make a list 94 high.
  int rows = std::clamp(Layers->LayerCount(), 4, 8);
  // The list's items sit inside a 2-pixel border.
  ListBox1->SetBounds(0, 0, width + 5 + kListBorder, rows * ListBox1->ItemHeight() + kListBorder);
  SetClientWidth(ListBox1->Width());
  ListBox1->SetItemIndex(Layers->CurrentLayer);
  // Equal gaps left, between and right: a client width of 106 with two buttons of 41 gives 8, so
  // the buttons start at 8 and 57.
  int gap = (ClientWidth() - AddBtn->Width() - CancelBtn->Width()) / 3;
  AddBtn->SetLeft(gap);
  CancelBtn->SetLeft(AddBtn->Width() + 2 * gap);
  AddBtn->SetTop(ListBox1->Height() + 5);
  CancelBtn->SetTop(ListBox1->Height() + 5);
  SetClientHeight(AddBtn->Top() + AddBtn->Height() + 5);
  if (Left() + Width() > Screen->Width()) SetLeft(Screen->Width() - Width());
  if (Top() + Height() > Screen->Height()) SetTop(Screen->Height() - Height());
}

// Unregisters first, so that a new list can be opened at once. The flag stops re-entry, since Hide
// can deactivate the form and lead back here. Release puts off the destruction, which is needed
// because the form's own event handlers call this.
void TQXLaySimpleForm::ReleasePickList() {
  if (FReleasing) return;
  FReleasing = true;
  if (Designer) Designer->PickListGone(this);
  Designer = nullptr;
  Hide();
  Release();
}

void TQXLaySimpleForm::WndProc(TMessage& Message) {
  // Windows sends this when something else, such as a dialog, takes over. The form still exists
  // for the inherited call below, as its destruction is deferred.
  if (Message.Msg == WM_CANCELMODE) ReleasePickList();
  TForm::WndProc(Message);
}

void TQXLaySimpleForm::ListClick(TObject*) {
  int row = ListBox1->ItemIndex();
  // Kept in a local because the field becomes null if the list is released along the way.
  TQXLayers* layers = Designer;
  if (layers && layers->ValidLayer(row)) {
    int old = layers->CurrentLayer;
    layers->SetCurrentLayer(row);
    // The visibility rule with the new current layer (the old one hides unless locked).
    if (old != row && !layers->LockAllLayers) {
      // Going from unlocked layer 0 to layer 2 hides 0 and shows 2. With all layers locked nothing
      // is switched, as the rule shows them all.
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
