// The product designer of QX20's designed forms.
#include "product/qxdesigner.h"

#include <algorithm>

#include "ui/forms.h" // platform/ui
#include "rtl/contnrs.h"
#include "rtl/sysutils.h"
#include "rtl/variants.h"
#include "forms/naddprop.h"
#include "forms/qxbutton.h"
#include "forms/nvirprop.h"
#include "forms/qxforms.h"
#include "kit/capboard.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxenvset.h"
#include "qxfw/qxhelp.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxprjoptions.h"
#include "qxfw/qxproject.h"
#include "qxfw/qxsystem.h"
#include "qxfw/rtcontainer.h"
#include "qxfw/rtcontroller.h"
#include "qxfw/qxlayout.h"
#include "product/copypaste.h"
#include "product/editcommands.h"
#include "product/locks.h"

namespace qxproduct {

using namespace qxforms;
using namespace qxfw;

QX_IMPLEMENT_CLASS(TQXCustomDesigner, "QXDesigner")
QX_IMPLEMENT_CLASS(TQXDesigner, "QXDesigner")

namespace {

// IsDesignMsg answers this message by selecting the designed form itself.
constexpr UINT kSelectFormMessage = 0x5A78;

// The list is a local static, built on first use, so a hook can be registered from a static
// initialiser in another unit whatever order those run in. The accessors below work the same way.
std::vector<TDesignerMessageHook>& MessageHooks() {
  static std::vector<TDesignerMessageHook> hooks;
  return hooks;
}
std::vector<TDesignerSelectHook>& SelectHooks() {
  static std::vector<TDesignerSelectHook> hooks;
  return hooks;
}
bool& ExtrasEnabled() {
  static bool enabled = true;
  return enabled;
}

bool IsContainer(const TObject* C) { return dynamic_cast<const TRTContainer*>(C) != nullptr; }

// A class counts as excluded when it or one of its ancestors is, so excluding a base class takes
// its descendants along.
bool ExcludedClass(TClass C) {
  for (; C; C = C->Parent)
    if (IsDesignerExcludedClass(C)) return true;
  return false;
}

// Without a form the state counts as ssRun, so callers need no null test of their own.
uint8_t StateOf(TCustomForm* Form) { return Form ? GetFormState(Form) : uint8_t(ssRun); }

// Every named control below Parent, through windowed controls that are not
// design containers.
void ForEachNamedControl(TWinControl* Parent, const std::function<void(TControl*)>& Proc) {
  for (int i = 0; i < Parent->ControlCount(); ++i) {
    TControl* c = Parent->Controls(i);
    // A container is skipped together with everything inside it.
    if (IsContainer(c)) continue;
    // Additional properties are filed under the component's name, so an unnamed control is not
    // reported. Its children still are, if they have names.
    if (!c->Name().empty()) Proc(c);
    if (auto* w = dynamic_cast<TWinControl*>(c)) ForEachNamedControl(w, Proc);
  }
}

// The class names come as one text, a name per line. For "TA\nTB" the loop reads "TA" up to
// position 2, goes on at 3, finds no further line end, reads "TB" and stops. A control matches
// through its own class or an ancestor, ignoring case, and blank lines are skipped.
bool IsPopupEditorClass(TControl* C) {
  const std::string names = GetPopupControlClassNames();
  size_t start = 0;
  while (start <= names.size()) {
    size_t end = names.find('\n', start);
    std::string n = Trim(names.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (!n.empty())
      for (TClass k = C->ClassType(); k; k = k->Parent)
        if (SameText(k->Name, n)) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

} // namespace

// The hooks may be unset, so each use in the designer tests the one it needs before calling it.
TLayerHooks& LayerHooks() {
  static TLayerHooks hooks;
  return hooks;
}

TFieldDropHook& FieldDropHook() {
  static TFieldDropHook hook;
  return hook;
}

TDatabaseModuleHook& DatabaseModuleHook() {
  static TDatabaseModuleHook hook;
  return hook;
}

// ---- Free routines ----

void RegisterDesignerMessageHook(TDesignerMessageHook Hook) {
  auto& h = MessageHooks();
  // Null and repeated registrations are ignored. A hook entered twice would be run twice for the
  // same message.
  if (Hook && std::find(h.begin(), h.end(), Hook) == h.end()) h.push_back(Hook);
}

void UnregisterDesignerMessageHook(TDesignerMessageHook Hook) {
  auto& h = MessageHooks();
  // Removing a hook that was not registered changes nothing.
  h.erase(std::remove(h.begin(), h.end(), Hook), h.end());
}

void RegisterDesignerSelectHook(TDesignerSelectHook Hook) {
  auto& h = SelectHooks();
  if (Hook && std::find(h.begin(), h.end(), Hook) == h.end()) h.push_back(Hook);
}

void UnregisterDesignerSelectHook(TDesignerSelectHook Hook) {
  auto& h = SelectHooks();
  h.erase(std::remove(h.begin(), h.end(), Hook), h.end());
}

void SetDesignerExtrasEnabled(bool Flag) { ExtrasEnabled() = Flag; }
bool DesignerExtrasEnabled() { return ExtrasEnabled(); }

// The first visible form that descends from the root form class decides the answer. The search
// stops there, even if the cast then gives null.
TQXCustomForm* GetActiveDesignedForm() {
  if (!Screen) return nullptr;
  for (int i = 0; i < Screen->CustomFormCount(); ++i) {
    TCustomForm* f = Screen->CustomForms(i);
    if (!f || !f->Visible() || !f->InheritsFrom(GetRootFormClass())) continue;
    return dynamic_cast<TQXCustomForm*>(f);
  }
  return nullptr;
}

// Null for no form, for a form without a designer and for a designer of another kind, so the
// result can be tested once.
TQXCustomDesigner* ProductDesignerOf(TCustomForm* Form) {
  return Form ? dynamic_cast<TQXCustomDesigner*>(Form->Designer()) : nullptr;
}

TQXCustomDesigner* GetActiveProductDesigner() { return ProductDesignerOf(GetActiveDesignedForm()); }

std::vector<TComponent*> SelectedComponents(qxkit::TRTCustomDesigner* Designer) {
  std::vector<TComponent*> result;
  if (!Designer) return result;
  // The list does not own its items, so the components outlive it.
  TComponentList list(false);
  Designer->GetSelections(&list);
  for (int i = 0; i < list.Count(); ++i)
    if (list.Items(i)) result.push_back(list.Items(i));
  return result;
}

// Design containers stand in for components without a window of their own and must not reach the
// handlers as components. The exception stops the operation that passed one in.
TComponent* CheckNotContainer(TComponent* Component) {
  if (IsContainer(Component)) throw Exception(MsgText(101, 124));
  return Component;
}

TControl* TopControlOf(TControl* Control) {
  if (!Control) return nullptr;
  TWinControl* top = GetTopParentBelowForm(Control);
  // A control with no parent below the form is its own outermost control.
  return top ? top : Control;
}

namespace {
// Kind 'G', in either case, can be written even with the multi-user mark; other kinds only without
// it. A marked 'g' gives true, a marked 'F' false.
bool FormWritable(TQXCustomForm* Form) { return toupper(Form->Kind()) == 'G' || !Form->MultiUserMark; }
} // namespace

void SetFormModified(const std::string& StoreName, char Kind) {
  TQXActiveFormList* list = ActiveFormList();
  TQXCustomForm* f = list ? list->FindForm(StoreName) : nullptr;
  // The name alone does not settle it: a form open under this name but of another kind is left
  // untouched.
  if (!f || toupper(f->Kind()) != toupper(Kind)) return;
  auto* d = dynamic_cast<TRTIDesigner*>(f->Designer());
  if (d && FormWritable(f)) d->Modified();
}

// False can mean that the form is not open, is of another kind or is not writable, or that
// replacing the section failed.
bool WriteFormSection(const std::string& StoreName, char Kind, const std::string& Tag, TStream* Stream) {
  TQXActiveFormList* list = ActiveFormList();
  TQXCustomForm* f = list ? list->FindForm(StoreName) : nullptr;
  if (!f || toupper(f->Kind()) != toupper(Kind) || !FormWritable(f)) return false;
  return ReplaceFormSection(f, Tag, Stream);
}

// Environment may be null; each designer then falls back to GetEnvironment.
void ApplyEnvironmentToDesigners(TQXEnvironment* Environment) {
  if (!Screen) return;
  for (int i = 0; i < Screen->CustomFormCount(); ++i)
    if (TQXCustomDesigner* d = ProductDesignerOf(Screen->CustomForms(i))) d->ApplyEnvironment(Environment);
}

TRTIDesigner* MakeProductDesigner(TCustomForm* Form) {
  TClass cls = FindDesignerClass(Form);
  // This test is what makes the static_cast below valid. A class from outside this family gives
  // null.
  if (!cls || !cls->InheritsFrom(TQXCustomDesigner::StaticClass())) return nullptr;
  auto* d = static_cast<TQXCustomDesigner*>(cls->Create(nullptr));
  // The form is attached after construction because SetForm hooks the form and may go straight
  // into EnterDesign.
  d->SetForm(Form);
  return d;
}

// ---- Construction ----

TQXCustomDesigner::TQXCustomDesigner() {
  FirstAttach = true;
  LayerUpdateCount = 0;
  // The designer takes these events itself and passes them on to its Outer handlers. Code that
  // wants to listen sets those; assigning OnCanSelect and its like from outside would cut off the
  // rules for layers, containers and states kept here.
  OnCanSelect = TDesignerQueryEvent::Bind<&TQXCustomDesigner::CanSelectComponent>(this);
  OnCanDelete = TDesignerQueryEvent::Bind<&TQXCustomDesigner::CanDeleteComponent>(this);
  OnComponentDeleted = TDesignerComponentEvent::Bind<&TQXCustomDesigner::ComponentDeleted>(this);
  OnInsertQuery = TInsertQueryEvent::Bind<&TQXCustomDesigner::CanInsertComponent>(this);
  OnComponentInserted = TDesignerComponentEvent::Bind<&TQXCustomDesigner::ComponentInserted>(this);
  OnBeginMove = TDesignPointEvent::Bind<&TQXCustomDesigner::BeginMoveComponent>(this);
  OnMoving = TDesignPointEvent::Bind<&TQXCustomDesigner::MoveComponent>(this);
  OnEndMove = TDesignComponentEvent::Bind<&TQXCustomDesigner::EndMoveComponent>(this);
  OnBeginSize = TDesignPointEvent::Bind<&TQXCustomDesigner::BeginSizeComponent>(this);
  OnSizing = TDesignPointEvent::Bind<&TQXCustomDesigner::SizeComponent>(this);
  OnEndSize = TDesignPointEvent::Bind<&TQXCustomDesigner::EndSizeComponent>(this);
  OnCanModify = TDesignerQueryEvent::Bind<&TQXCustomDesigner::CanModifyComponent>(this);
  OnDesignMouseDown = TDesignMouseDownEvent::Bind<&TQXCustomDesigner::DesignMouseDown>(this);
  OnDesignMouseMove = TDesignMouseMoveEvent::Bind<&TQXCustomDesigner::DesignMouseMove>(this);
  OnDesignMouseUp = TDesignMouseUpEvent::Bind<&TQXCustomDesigner::DesignMouseUp>(this);
  OnControlNotify = TDesignerComponentEvent::Bind<&TQXCustomDesigner::ControlNotifyRelay>(this);
}

TQXCustomDesigner::~TQXCustomDesigner() {
  if (LayerPickList) {
    TCustomForm* pick = LayerPickList;
    // The field is cleared before Free, so that whatever runs while the form goes, Notification
    // included, no longer sees it.
    LayerPickList = nullptr;
    pick->Free();
  }
  if (LayersActive && LayerHooks().ManagerRelease) LayerHooks().ManagerRelease(this);
  // Gone without the switch to run: the form's own handlers come back.
  if (DesignedForm && !DesignedForm->ComponentState().Contains(csDestroying) && DesignedForm->Designer() == this) {
    // The old handler goes back only if ours is still in place; a handler set later by someone
    // else stays.
    if (DesignedForm->OnStateChange == TQXStateChangeHook::Bind<&TQXCustomDesigner::FormStateChanged>(this))
      DesignedForm->OnStateChange = SavedOnStateChange;
    // OnResize and OnActivate are saved in EnterDesign, so the saved copies are good to put back
    // only while LayersActive is set.
    if (LayersActive) {
      DesignedForm->OnResize = SavedOnResize;
      DesignedForm->OnActivate = SavedOnActivate;
    }
  }
  if (CaptionBoard) {
    qxkit::TCaptionBoard* board = CaptionBoard;
    CaptionBoard = nullptr;
    board->Free();
  }
}

void TQXCustomDesigner::ControlNotifyRelay(TComponent* Control) {
  if (OuterControlNotify) OuterControlNotify(Control);
  if (!LayersActive) return;
  TLayerHooks& h = LayerHooks();
  // A manager already on view is not shown a second time. Without a ManagerShows hook, ManagerShow
  // is called on each notification.
  if (h.ManagerShows && h.ManagerShows(this)) return;
  if (h.ManagerShow) h.ManagerShow(this);
}

// ---- Attaching ----

void TQXCustomDesigner::SetForm(TCustomForm* Form) {
  TRTDesigner::SetForm(Form);
  // Null for a form of another family. Most methods test DesignedForm and then do nothing or leave
  // the work to the base class.
  DesignedForm = dynamic_cast<TQXCustomForm*>(Form);
  if (!DesignedForm) return;
  // The mark is read and cleared at once, so only the first designer a form gets starts with fresh
  // layer locks. EnterDesign acts on it.
  FirstAttach = DesignedForm->FirstAttach();
  DesignedForm->ClearFirstAttach();
  // EnterDesign returns at once while this is set, so it has to be off for a newly attached form.
  LayersActive = false;
  SavedOnStateChange = DesignedForm->OnStateChange;
  DesignedForm->OnStateChange = TQXStateChangeHook::Bind<&TQXCustomDesigner::FormStateChanged>(this);
  // The board is made once. The layer button must be added before the database button, since
  // PaintGlyph draws the frames for index 0 and the cylinder otherwise.
  if (!CaptionBoard) {
    CaptionBoard = new qxkit::TCaptionBoard(nullptr);
    CaptionBoard->SetGlyphPainter(qxkit::TCaptionGlyphPainter::Bind<&TQXCustomDesigner::PaintGlyph>(this));
    LayerButton = CaptionBoard->AddCaptionButton();
    LayerButton->OnClick = TNotifyEvent::Bind<&TQXCustomDesigner::LayerButtonClick>(this);
    DatabaseButton = CaptionBoard->AddCaptionButton();
    DatabaseButton->OnClick = TNotifyEvent::Bind<&TQXCustomDesigner::DatabaseButtonClick>(this);
    CaptionBoard->AttachToForm(Form);
    CaptionBoard->RefreshGlyphs();
  }
  // A designer attached while the form is designed already sets its layers up.
  const uint8_t state = StateOf(Form);
  if (state != ssRun) EnterDesign();
}

// The title-bar glyphs: three overlapping window frames; a cylinder. The
// corner's colour is the transparent one.
void TQXCustomDesigner::PaintGlyph(qxkit::TCaptionBoard*, int Index, qxkit::TCaptionButton* Button) {
  TBitmap* g = Button->Glyph();
  const int w = g->GetWidth(), h = g->GetHeight();
  // Below 6 pixels there is no room for the drawing, and the glyph stays as it is.
  if (w < 6 || h < 6) return;
  TCanvas* c = g->Canvas();
  c->Pen().SetColor(clBlack);
  if (Index == 0) {
    // For a 16 by 16 glyph s is 9 and step is 3, so the frames start at 1, 4 and 7 and the last
    // ends at 16. The loop counts down so that the frame at the top left is painted last and lies
    // in front.
    const int s = std::min(w, h) * 3 / 5, step = (std::min(w, h) - s) / 2;
    for (int i = 2; i >= 0; --i) {
      c->Brush().SetColor(clWhite);
      c->Rectangle(Rect(1 + i * step, 1 + i * step, 1 + i * step + s, 1 + i * step + s));
      c->Brush().SetColor(clNavy);
      c->FillRect(Rect(2 + i * step, 2 + i * step, i * step + s, 4 + i * step));
    }
  } else {
    // Bottom rim, body with its two sides, then the top face.
    const int e = std::max(4, h / 3), l = 2, r = w - 2;
    // For 16 by 16, e is 5: the lower ellipse spans 10 to 15, the body 3 to 13 and the top face 1
    // to 6. The top comes last because it must cover the upper edge of the body.
    c->Brush().SetColor(clSilver);
    c->Ellipse(l, h - 1 - e, r, h - 1);
    c->FillRect(Rect(l, 1 + e / 2, r, h - 1 - e / 2));
    c->MoveTo(l, 1 + e / 2);
    c->LineTo(l, h - 1 - e / 2);
    c->MoveTo(r - 1, 1 + e / 2);
    c->LineTo(r - 1, h - 1 - e / 2);
    c->Brush().SetColor(clWhite);
    c->Ellipse(l, 1, r, 1 + e);
  }
}

void TQXCustomDesigner::NotifyCreated() {
  TRTDesigner::NotifyCreated();
  // The kit's stored lock list is not the product's: locks come from
  // "QxLocked" in design and from "Moveable" in move.
  LockedControls.clear();
  ApplyLockState();
}

void TQXCustomDesigner::LayerButtonClick(TObject*) { ShowLayerPickList(); }
void TQXCustomDesigner::DatabaseButtonClick(TObject*) { ShowDatabaseModule(); }

void TQXCustomDesigner::ShowLayerPickList() {
  if (!DesignerExtrasEnabled() || !DesignedForm) return;
  if (LayerHooks().ShowPickList) LayerHooks().ShowPickList(this);
}

void TQXCustomDesigner::ShowDatabaseModule() {
  if (!DesignerExtrasEnabled() || !DesignedForm) return;
  if (DatabaseModuleHook()) DatabaseModuleHook()(DesignedForm);
}

// ---- The form's state ----

void TQXCustomDesigner::FormStateChanged(uint16_t Phase, uint8_t OldState, uint8_t NewState) {
  // The handler found on the form at SetForm runs first and sees every change, including those
  // ignored below.
  if (SavedOnStateChange) SavedOnStateChange(Phase, OldState, NewState);
  if (!DesignedForm) return;
  // Design is entered on phase 1 and left on phase 0. Calls for the other phase of the same switch
  // fall through without effect.
  if (Phase == 1 && OldState == ssRun && (NewState == ssDesign || NewState == ssMove)) {
    EnterDesign();
  } else if (Phase == 0 && NewState == ssRun && (OldState == ssDesign || OldState == ssMove)) {
    LeaveDesign();
  } else if (OldState != ssRun && NewState != ssRun && OldState != NewState) {
    // A switch between design and move keeps the layers set up. Visibility and locks are worked
    // out again because the two states take their locks from different properties, and the old
    // list must be emptied first.
    if (LayerHooks().ApplyVisibilityRule) LayerHooks().ApplyVisibilityRule(this);
    LockedControls.clear();
    ApplyLockState();
  }
}

void TQXCustomDesigner::EnterDesign() {
  // A second run would save our own FormResize and FormActivate as the form's handlers, and each
  // would then call itself without end.
  if (LayersActive || !DesignedForm) return;
  TQXCustomForm* f = DesignedForm;
  const std::string& store = f->StoreName();
  FormKind = f->Kind();
  // The caption must be taken before SetCurrentLayer adds the layer's name to it. LeaveDesign puts
  // this text back.
  BaseCaption = f->Caption();
  WriteAdditionalProperty(store, FormKind, kSelfComponent, "Caption", "", varString, Variant(BaseCaption));
  ForEachNamedControl(f, [&](TControl* c) {
    // Each control's visibility is stored before the layer rule further down can change it.
    // LeaveDesign reads it back with the same default, false.
    WriteAdditionalPropertyDef(store, FormKind, c->Name(), "Visible", "", varBoolean, Variant(c->Visible()),
                               Variant(false));
  });
  LayerNames.clear();
  if (AdditionalPropertyExists(store, FormKind, kLayerListComponent, "#LayerName", "", varArray | varOleStr)) {
    Variant names;
    ReadAdditionalProperty(store, FormKind, kLayerListComponent, "#LayerName", "", varArray | varOleStr, names);
    if (names.IsArray())
      for (int i = VarArrayLowBound(names); i <= VarArrayHighBound(names); ++i)
        LayerNames.push_back(names.GetElement(i).AsString());
  }
  // There is at least one layer from here on, so index 0 is valid for SetCurrentLayer below.
  if (LayerNames.empty()) LayerNames.push_back("Main Layer");
  // LayerVisible and LayerLocked run parallel to LayerNames: three names give three entries in
  // each.
  LayerVisible.assign(LayerNames.size(), false);
  LayerLocked.assign(LayerNames.size(), false);
  // On the first attach the locks start open and are written out at once, replacing what the store
  // held. Later attaches read the stored ones.
  if (FirstAttach) {
    LockAllLayers = false;
    WriteLayerLocks();
  } else {
    Variant locks, all;
    if (AdditionalPropertyExists(store, FormKind, kLayerListComponent, "#LayerLockList", "", varArray | varBoolean)) {
      ReadAdditionalProperty(store, FormKind, kLayerListComponent, "#LayerLockList", "", varArray | varBoolean, locks);
      // The stored list may differ in length from the names. With four stored locks and three
      // layers, index 3 is dropped; layers without a stored lock stay unlocked.
      if (locks.IsArray())
        for (int i = VarArrayLowBound(locks); i <= VarArrayHighBound(locks); ++i)
          if (i >= 0 && i < int(LayerLocked.size())) LayerLocked[size_t(i)] = locks.GetElement(i).AsBoolean();
    }
    ReadAdditionalPropertyDef(store, FormKind, kLayerListComponent, "#LayerLockAll", "", varBoolean, Variant(false),
                              all);
    LockAllLayers = all.AsBoolean();
  }
  // Should this designer enter design again, it reads the stored locks instead of resetting them.
  FirstAttach = false;
  // Needs LayerNames filled and BaseCaption set, as it also renews the form's caption.
  SetCurrentLayer(0);
  // With all layers locked, or with no rule hooked in, every layer shows. Otherwise the hook
  // decides what is visible.
  if (LockAllLayers || !LayerHooks().ApplyVisibilityRule)
    LayerVisible.assign(LayerNames.size(), true);
  else
    LayerHooks().ApplyVisibilityRule(this);
  // Both handlers are saved before ours replace them. FormResize and FormActivate call the saved
  // ones first.
  SavedOnResize = f->OnResize;
  SavedOnActivate = f->OnActivate;
  f->OnResize = TNotifyEvent::Bind<&TQXCustomDesigner::FormResize>(this);
  f->OnActivate = TNotifyEvent::Bind<&TQXCustomDesigner::FormActivate>(this);
  if (LayerHooks().ManagerShow) LayerHooks().ManagerShow(this);
  ApplyLockState();
  if (CaptionBoard) CaptionBoard->SetVisible(true);
  // Set last, so that ControlNotifyRelay and the layer tests in the queries stay out of the way
  // while the setup is still running.
  LayersActive = true;
}

void TQXCustomDesigner::LeaveDesign() {
  TQXCustomForm* f = DesignedForm;
  // Cleared first, so that a control notification during the steps below cannot bring the layer
  // manager back.
  LayersActive = false;
  f->OnResize = SavedOnResize;
  f->OnActivate = SavedOnActivate;
  // From here on the designer no longer hears of state changes on this form, until SetForm hooks
  // it again.
  f->OnStateChange = SavedOnStateChange;
  if (LayerHooks().ManagerRelease) LayerHooks().ManagerRelease(this);
  if (CaptionBoard) CaptionBoard->SetVisible(false);
  if (!f->ComponentState().Contains(csDestroying)) {
    // Takes the layer's name off the title again.
    f->SetCaption(BaseCaption);
    ForEachNamedControl(f, [&](TControl* c) {
      Variant v;
      ReadAdditionalPropertyDef(f->StoreName(), f->Kind(), c->Name(), "Visible", "", varBoolean, Variant(false), v);
      // The stored value counts, not the control's present state, which layers may have changed.
      // Popup editor controls end up hidden whatever was stored.
      bool visible = v.AsBoolean() && !IsPopupEditorClass(c);
      c->SetVisible(visible);
      // The mark keeps a control from being selected or modified in design, and has to go when
      // design ends.
      c->ControlStyle >> csNoDesignVisible;
      if (auto* w = dynamic_cast<TWinControl*>(c)) {
        if (visible)
          w->Show();
        else
          w->Hide();
      }
    });
  }
  // Stays last: neither this method nor FormStateChanged, which calls it, touches the object
  // afterwards.
  DesignEnded();
}

void TQXCustomDesigner::FormResize(TObject* Sender) {
  if (SavedOnResize) SavedOnResize(Sender);
  TLayerHooks& h = LayerHooks();
  // The manager is refilled only while it is on view.
  if (h.ManagerShows && h.ManagerShows(this) && h.ManagerRefill) h.ManagerRefill(this);
}

void TQXCustomDesigner::FormActivate(TObject* Sender) {
  if (SavedOnActivate) SavedOnActivate(Sender);
  if (LayerHooks().ManagerShow) LayerHooks().ManagerShow(this);
}

// ---- Layers: what the designer keeps ----

void TQXCustomDesigner::SetCurrentLayer(int Index) {
  // An index out of range is ignored and the current layer stays.
  if (Index < 0 || Index >= LayerCount()) return;
  CurrentLayer = Index;
  RenewCaption();
  if (LayerHooks().ManagerCurrentChanged) LayerHooks().ManagerCurrentChanged(this);
}

void TQXCustomDesigner::RenewCaption() {
  if (!DesignedForm || CurrentLayer < 0 || CurrentLayer >= LayerCount()) return;
  // Built from BaseCaption each time, so layer names do not pile up. "Orders" on the first default
  // layer reads "Orders <Main Layer>".
  DesignedForm->SetCaption(BaseCaption + " <" + LayerNames[size_t(CurrentLayer)] + ">");
}

// The layer is stored under the component's name. An unnamed component, like one with no entry,
// counts as being on layer 0.
int TQXCustomDesigner::ComponentLayer(TComponent* Component) {
  if (!DesignedForm || !Component || Component->Name().empty()) return 0;
  Variant v;
  ReadAdditionalPropertyDef(DesignedForm->StoreName(), DesignedForm->Kind(), Component->Name(), "Layer", "", varInteger,
                            Variant(0), v);
  return v.AsInteger();
}

void TQXCustomDesigner::WriteComponentLayer(TComponent* Component, int Layer) {
  if (!DesignedForm || !Component || Component->Name().empty()) return;
  WriteAdditionalProperty(DesignedForm->StoreName(), DesignedForm->Kind(), Component->Name(), "Layer", "", varInteger,
                          Variant(Layer));
}

void TQXCustomDesigner::WriteLayerNames() {
  if (!DesignedForm) return;
  // Both bounds are inclusive: three layers give an array from 0 to 2, and EnterDesign reads it
  // back from the low to the high bound.
  Variant names = VarArrayCreate(0, LayerCount() - 1, varOleStr);
  for (int i = 0; i < LayerCount(); ++i) names.PutElement(i, Variant(LayerNames[size_t(i)]));
  WriteAdditionalProperty(DesignedForm->StoreName(), DesignedForm->Kind(), kLayerListComponent, "#LayerName", "",
                          varArray | varOleStr, names);
}

// The lock per layer and the lock for all are written together, and EnterDesign reads both back.
void TQXCustomDesigner::WriteLayerLocks() {
  if (!DesignedForm) return;
  Variant locks = VarArrayCreate(0, int(LayerLocked.size()) - 1, varBoolean);
  for (size_t i = 0; i < LayerLocked.size(); ++i) locks.PutElement(int(i), Variant(bool(LayerLocked[i])));
  WriteAdditionalProperty(DesignedForm->StoreName(), DesignedForm->Kind(), kLayerListComponent, "#LayerLockList", "",
                          varArray | varBoolean, locks);
  WriteAdditionalProperty(DesignedForm->StoreName(), DesignedForm->Kind(), kLayerListComponent, "#LayerLockAll", "",
                          varBoolean, Variant(LockAllLayers));
}

void TQXCustomDesigner::RedrawLayerOf(TControl* Control) {
  TLayerHooks& h = LayerHooks();
  if (!Control || !h.ManagerRedraw || !h.ManagerShows || !h.ManagerShows(this)) return;
  TControl* top = TopControlOf(Control);
  TComponent* counted = top;
  // For a container the layer is filed under the name of the component it stands for, so that
  // component is looked up. For a button inside a panel, it is the panel's layer that is redrawn.
  if (auto* c = dynamic_cast<TRTContainer*>(top)) counted = c->Component();
  h.ManagerRedraw(this, ComponentLayer(counted));
}

// ---- Message filter ----

bool TQXCustomDesigner::IsDesignMsg(TControl* Sender, TMessage& Message) {
  // The loop runs over a copy, so a hook may register or remove hooks while it runs. The first one
  // to answer true takes the message.
  for (TDesignerMessageHook hook : std::vector<TDesignerMessageHook>(MessageHooks()))
    if (hook(FForm, Sender, Message)) return true;
  const UINT msg = Message.Msg;
  if (Sender && msg >= WM_MOUSEMOVE && msg <= WM_MOUSEWHEEL) {
    // A control that has captured the mouse, as during a drag of its own, gets the message
    // directly.
    if (Sender->MouseCapture()) return false;
    Message.Result = 0;
    // A result other than zero means that the control wants the mouse at this point even in
    // design, so false is returned and the message goes on to it.
    Message.Result = Sender->Perform(CM_DESIGNHITTEST, Message.WParam, Message.LParam);
    if (Message.Result != 0) {
      if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP) {
        // The base filter still sees the left button going down and up. It works on a copy so that
        // its changes do not reach the message the control gets, and its answer is dropped.
        TMessage copy = Message;
        TRTDesigner::IsDesignMsg(Sender, copy);
      }
      return false;
    }
  }
  switch (msg) {
    case WM_HELP:
      if (StateOf(FForm) != ssDesign) return false;
      // With nothing selected GetSelectedComponent gives the form, so help then opens for the
      // form's class.
      if (TComponent* c = GetSelectedComponent()) ShowHelpKeyword(c->ClassName());
      return true;
    case WM_RBUTTONUP: return true;
    case kSelectFormMessage: SelectComponent(FForm); return true;
    case CM_DRAG: return DropDataSetFields(Sender, Message);
    case WM_KEYDOWN:
      // The key press is taken here; help itself is shown on WM_HELP, which Windows sends for F1.
      if (Message.WParam == VK_F1) return true;
      break;
    default: break;
  }
  return TRTDesigner::IsDesignMsg(Sender, Message);
}

bool TQXCustomDesigner::DropDataSetFields(TControl* Target, TMessage& Message) {
  // False is also what IsDesignMsg then answers for CM_DRAG, so the base filter does not get to
  // see that message.
  if (!DesignerExtrasEnabled() || !FieldDropHook()) return false;
  return FieldDropHook()(this, Target, Message);
}

// ---- Queries and notifications ----

void TQXCustomDesigner::CanSelectComponent(TComponent* Component, bool& Allow) {
  // The outer handler speaks first. Once it refuses, none of the tests below can allow the
  // selection again.
  if (OuterSelectQuery) OuterSelectQuery(Component, Allow);
  if (!Allow || !Component) return;
  auto* control = dynamic_cast<TControl*>(Component);
  if (control && control->ControlStyle.Contains(csNoDesignVisible)) {
    Allow = false;
    return;
  }
  // Only windowed controls other than forms are tested against the layers, and the layer is that
  // of the outermost control below the form. A button on a panel can be selected when the panel's
  // layer shows.
  if (dynamic_cast<TWinControl*>(control) && !dynamic_cast<TCustomForm*>(control) && LayersActive) {
    TControl* top = TopControlOf(control);
    TComponent* counted = top;
    if (auto* c = dynamic_cast<TRTContainer*>(top)) counted = c->Component();
    if (!LayerShown(ComponentLayer(counted))) {
      Allow = false;
      return;
    }
  }
  if (ExcludedClass(Component->ClassType())) {
    Allow = false;
    return;
  }
  // The hooks hear only of components that passed all tests, and run over a copy of the list as
  // the message hooks do.
  for (TDesignerSelectHook hook : std::vector<TDesignerSelectHook>(SelectHooks())) hook(Component);
}

void TQXCustomDesigner::CanDeleteComponent(TComponent* Component, bool& Allow) {
  if (StateOf(FForm) == ssMove) {
    Allow = false;
    return;
  }
  CheckNotContainer(Component);
  if (OuterDeleteQuery) OuterDeleteQuery(Component, Allow);
  if (Allow) {
    // The outermost control is looked up now, while the component still has its parent;
    // ComponentDeleted needs it once the component has gone. A component without a window is found
    // through its container.
    DeletingComponent = Component;
    auto* control = dynamic_cast<TControl*>(Component);
    if (!control) control = FindContainer(Component);
    DeletingTopControl = TopControlOf(control);
  } else {
    // A refusal also drops what an earlier query left behind, so that the next deletion does not
    // use it.
    DeletingComponent = nullptr;
    DeletingTopControl = nullptr;
  }
}

void TQXCustomDesigner::ComponentDeleted(TComponent* Component) {
  if (OuterComponentRemoved) OuterComponentRemoved(Component);
  if (!DesignedForm || DesignedForm->ComponentState().Contains(csDestroying)) return;
  // The control whose layer counts: the outermost one of a remembered deletion.
  TControl* counted = DeletingComponent ? DeletingTopControl : dynamic_cast<TControl*>(Component);
  DeletingComponent = nullptr;
  DeletingTopControl = nullptr;
  // Must come before the stored properties are deleted: the layer is read from them, and a missing
  // entry would count as layer 0.
  RedrawLayerOf(counted);
  // Without this, a new component given the same name would take over the old one's stored
  // properties.
  if (!Component->Name().empty())
    DeleteAdditionalComponent(DesignedForm->StoreName(), DesignedForm->Kind(), Component->Name());
}

void TQXCustomDesigner::CanInsertComponent(TComponent* Parent, const std::string& ClassName, bool& Allow) {
  if (StateOf(FForm) == ssMove) {
    Allow = false;
    return;
  }
  // A component inserted on a hidden layer would not be seen, so the user gets a message instead
  // of a silent refusal.
  if (!LayerShown(CurrentLayer)) throw Exception(MsgText(101, 125));
  if (OuterInsertQuery) OuterInsertQuery(Parent, ClassName, Allow);
  if (!Allow || !DesignedForm) return;
  // The handlers get a copy, so ClickPoint keeps its value. A result of 1 refuses the designer's
  // own insertion.
  TPoint p = ClickPoint;
  if (RunComponentCreateHandlers(DesignedForm, ClassName, nullptr, p) == 1) Allow = false;
}

void TQXCustomDesigner::HideContainerOf(TComponent* Component) {
  if (!Component || dynamic_cast<TControl*>(Component) || !FindDesignerHiddenClass(Component->ClassType())) return;
  TRTContainer* c = FindContainer(Component);
  if (!c) return;
  c->SetVisible(false);
  SetContainerCaption(c, false);
  // Besides being hidden, the container gets the mark by which CanSelectComponent refuses it.
  c->ControlStyle << csNoDesignVisible;
  c->Hide();
}

void TQXCustomDesigner::ComponentInserted(TComponent* Component) {
  // Taken and cleared at once, so the mark left by ReadComponentExtra counts for one insertion
  // only, even if something below throws.
  TComponent* pasted = PastedComponent;
  PastedComponent = nullptr;
  if (!Component) return;
  CheckNotContainer(Component);
  auto* control = dynamic_cast<TControl*>(Component);
  // A pasted component is left out here, because ReadComponentExtra has already dealt with its
  // extras.
  if (DesignedForm && control && Component != pasted && !Component->Name().empty())
    WriteAdditionalPropertyDef(DesignedForm->StoreName(), DesignedForm->Kind(), Component->Name(), "Visible", "",
                               varBoolean, Variant(control->Visible()), Variant(false));
  // While the form is loading, defaults would overwrite the values being read.
  if (DesignedForm && !DesignedForm->ComponentState().Contains(csLoading)) ApplyObjectDefaults(Component);
  if (control) control->SetShowHint(true);
  if (OuterComponentInserted) OuterComponentInserted(Component);
  // The component goes to the current layer and starts unlocked. Both are written before the
  // redraw, which reads the layer back.
  WriteComponentLayer(Component, CurrentLayer);
  WriteComponentLock(this, Component, false);
  TLayerHooks& h = LayerHooks();
  if (h.ManagerRedraw && h.ManagerShows && h.ManagerShows(this)) {
    // A control dropped into a panel on layer 2 while layer 0 is current redraws layer 2, where it
    // appears. A component without a window redraws the current layer.
    TControl* top = control ? GetTopParentBelowForm(control) : nullptr;
    h.ManagerRedraw(this, top ? ComponentLayer(top) : CurrentLayer);
  }
  HideContainerOf(Component);
}

void TQXCustomDesigner::BeginMoveComponent(TComponent* Control, TPoint P) {
  if (OuterBeginMove) OuterBeginMove(Control, P);
}
void TQXCustomDesigner::MoveComponent(TComponent* Control, TPoint P) {
  if (OuterMoving) OuterMoving(Control, P);
}
void TQXCustomDesigner::EndMoveComponent(TComponent* Control) {
  if (OuterEndMove) OuterEndMove(Control);
  CheckNotContainer(Control);
  auto* c = dynamic_cast<TControl*>(Control);
  // A component that is no control is drawn through its container, so that one is passed on.
  // RedrawLayerOf does nothing when there is none.
  RedrawLayerOf(c ? c : FindContainer(Control));
}
void TQXCustomDesigner::BeginSizeComponent(TComponent* Control, TPoint P) {
  if (OuterBeginSize) OuterBeginSize(Control, P);
}
void TQXCustomDesigner::SizeComponent(TComponent* Control, TPoint P) {
  if (OuterSizing) OuterSizing(Control, P);
}
void TQXCustomDesigner::EndSizeComponent(TComponent* Control, TPoint P) {
  if (OuterEndSize) OuterEndSize(Control, P);
  CheckNotContainer(Control);
  auto* c = dynamic_cast<TControl*>(Control);
  RedrawLayerOf(c ? c : FindContainer(Control));
}

void TQXCustomDesigner::CanModifyComponent(TComponent* Component, bool& Allow) {
  if (OuterModifyQuery) OuterModifyQuery(Component, Allow);
  if (!Allow) return;
  if (!Component) {
    Allow = false;
    return;
  }
  // A form can be modified once the outer handler agrees; layers do not apply to it.
  if (dynamic_cast<TCustomForm*>(Component)) return;
  auto* control = dynamic_cast<TControl*>(Component);
  // Components without a window, given directly or by their container, are judged by hidden class
  // and layer. A plain control is judged only by its style mark at the end.
  if (!control || IsContainer(control)) {
    TComponent* c = control ? ComponentOf(control) : Component;
    if (!c || IsContainer(c)) {
      Allow = false;
      return;
    }
    Allow = !FindDesignerHiddenClass(c->ClassType()) && (!LayersActive || LayerShown(ComponentLayer(c)));
    return;
  }
  if (control->ControlStyle.Contains(csNoDesignVisible)) Allow = false;
}

void TQXCustomDesigner::DesignMouseDown(TComponent* Component, int Button, TShiftState Shift, int X, int Y,
                                        bool& Allow) {
  if (OuterDesignMouseDown) OuterDesignMouseDown(Component, Button, Shift, X, Y, Allow);
  if (!Allow) return;
  if (auto* c = dynamic_cast<TControl*>(Component); c && FForm) {
    TControl* shown = c;
    // A control without a parent is shown by its container, so the click is measured from there.
    if (!c->Parent() && !dynamic_cast<TCustomForm*>(c))
      if (TRTContainer* k = FindContainer(Component)) shown = k;
    // Kept in the form's client coordinates. CanInsertComponent hands this point to the create
    // handlers.
    ClickPoint = FForm->ScreenToClient(shown->ClientToScreen(TPoint{X, Y}));
  }
  if (Button == 1 && SystemHooks().InspectorVisible) SystemHooks().InspectorVisible(true);
}

void TQXCustomDesigner::DesignMouseMove(TComponent* Component, TShiftState Shift, int X, int Y) {
  if (OuterDesignMouseMove) OuterDesignMouseMove(Component, Shift, X, Y);
}

void TQXCustomDesigner::DesignMouseUp(TComponent* Component, int Button, TShiftState Shift, int X, int Y) {
  if (OuterDesignMouseUp) OuterDesignMouseUp(Component, Button, Shift, X, Y);
}

void TQXCustomDesigner::Notification(TComponent* AComponent, TOperation Operation) {
  TRTDesigner::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == LayerPickList) {
    LayerPickList = nullptr;
    return;
  }
  // These pointers are only borrowed, so each is dropped when its component goes;
  // ComponentInserted and ComponentDeleted would otherwise work with a dead one.
  if (AComponent == PastedComponent) PastedComponent = nullptr;
  if (AComponent == DeletingComponent) DeletingComponent = nullptr;
  if (AComponent == DeletingTopControl) DeletingTopControl = nullptr;
  if (!FForm || FForm->ComponentState().Contains(csDestroying)) return;
  // The container of a removed component has nothing left to show and goes with it. Controls and
  // the containers themselves have none.
  if (!IsContainer(AComponent) && !dynamic_cast<TControl*>(AComponent))
    if (TRTContainer* c = FindContainer(AComponent)) {
      // The link is cut first, so the container does not refer to the dying component while it is
      // being freed.
      c->SetComponent(nullptr);
      c->Free();
    }
}

// ---- Creation and deletion by call ----

TComponent* TQXCustomDesigner::CreateComponent(TClass Class, TComponent* Parent, int Left, int Top, int Width,
                                               int Height) {
  if (!FForm || !Class) return nullptr;
  SelectComponent(Parent ? Parent : FForm);
  State |= qxkit::dsInserting;
  TComponent* made = nullptr;
  // Run on success and on failure alike, so the inserting mark cannot stay behind. Layer, lock and
  // selection follow only if a component was made.
  auto finish = [&] {
    State &= uint8_t(~qxkit::dsInserting);
    if (!made) return;
    WriteComponentLayer(made, CurrentLayer);
    WriteComponentLock(this, made, false);
    SelectComponent(made);
  };
  try {
    // These classes are created directly, without the kit's insertion; position and size play no
    // part for them.
    if (FindRegisteredBaseClass(Class)) {
      TComponent* owner = Parent ? Parent : FForm;
      made = static_cast<TComponent*>(Class->Create(owner));
      std::string name;
      UniqueComponentName(owner->Owner() ? owner->Owner() : owner, Class->ClassName(), name);
      made->SetName(name);
    } else {
      auto* parent = dynamic_cast<TControl*>(Parent);
      // Left and Top count from the parent if it is a windowed control, otherwise from the form.
      TControl* origin = dynamic_cast<TWinControl*>(parent) ? parent : FForm;
      TPoint screen = origin->ClientToScreen(TPoint{Left, Top});
      ClickPoint = FForm->ScreenToClient(screen);
      // With the origin at 200, 300 on screen, a Left and Top of 10, 20 and a size of 100 by 30
      // give the points 210, 320 and 310, 350. A negative width or height leaves both points
      // equal, so no size is asked for.
      TPoint second = screen;
      if (Width >= 0 && Height >= 0) second = TPoint{screen.X + Width, screen.Y + Height};
      // The kit's insertion clears the inserting mark; it stays set for the call.
      TComponent* r = InsertComponent(Class, parent, screen, second);
      State |= qxkit::dsInserting;
      if (r) {
        // The kit may hand back a container; the caller gets the component in it.
        made = ComponentOf(r);
        if (IsContainer(r)) HideContainerOf(made);
      }
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
  return made;
}

void TQXCustomDesigner::DeleteComponent(TComponent* Component) {
  // Only components owned by the designed root itself are deleted; others are ignored.
  if (!Component || !FForm || Component->Owner() != DesignedRoot()) return;
  // Deletion goes by name, so a component without one is given a name for the purpose.
  if (Component->Name().empty()) Component->SetName(kDeleteName);
  if (!dynamic_cast<TControl*>(Component))
    if (TRTContainer* c = FindContainer(Component)) {
      // Cut before the deletion because Notification also frees the container it finds for a
      // removed component, and c is still needed for the Free below.
      c->SetComponent(nullptr);
      DeleteComponentByName(Component->Name());
      c->Free();
      Modified();
      return;
    }
  DeleteComponentByName(Component->Name());
  Modified();
}

// With several selected, the first counts. The form stands in for an empty selection, and a
// container is replaced by its component.
TComponent* TQXCustomDesigner::GetSelectedComponent() {
  std::vector<TComponent*> selected = SelectedComponents(this);
  return selected.empty() ? FForm : ComponentOf(selected.front());
}

void TQXCustomDesigner::SelectAllComponents() {
  SelectAll();
  if (FForm && FForm->CanFocus()) FForm->SetFocus();
}

// ---- Settings, changes, copies ----

void TQXCustomDesigner::SetShowComponentCaption(bool Value) {
  if (Value == ShowComponentCaption) return;
  TRTDesigner::SetShowComponentCaption(Value);
  ContainerCaptions = Value;
  if (!FForm || !FForm->ComponentState().Contains(csDesigning)) return;
  // Containers hidden by HideContainerOf stay without a caption even when captions are switched
  // on.
  for (int i = 0; i < FForm->ComponentCount(); ++i)
    if (auto* c = dynamic_cast<TRTContainer*>(FForm->Components(i))) SetContainerCaption(c, Value && c->Visible());
  FForm->Invalidate();
}

void TQXCustomDesigner::ApplyEnvironment(TQXEnvironment* Environment) {
  TQXEnvironment* e = Environment ? Environment : GetEnvironment();
  if (!e) return;
  SetGridX(e->GridSizeX);
  SetGridY(e->GridSizeY);
  SetShowGrid(e->DisplayGrid);
  SetSnapToGrid(e->SnapToGrid);
  SetShowComponentCaption(e->ShowComponentCaption);
}

void TQXCustomDesigner::SetModified(bool Value) {
  TPrjOptionsMan* options = GetProjectOptions();
  // Only setting the mark is refused. Clearing it passes, and HandleFormClose calls the base
  // setter directly, so it is not stopped here.
  if (Value && DesignedForm && options && options->EnableMultiUser && DesignedForm->MultiUserMark) {
    ShowError("You can't modified a Readonly Form; if just an exception, you should PACK the project.");
    return;
  }
  TRTDesigner::SetModified(Value);
}

void TQXCustomDesigner::CopySelection() {
  // Copying has no effect while the form is in the move state.
  if (StateOf(FForm) == ssMove) return;
  TRTDesigner::CopySelection();
}

TComponent* TQXCustomDesigner::PasteComponents() {
  bool& pasting = DesignerPasting();
  // The flag is shared, so its old value is put back on both ways out. A paste inside another
  // paste thus leaves the outer one's mark standing.
  const bool saved = pasting;
  pasting = true;
  try {
    TComponent* last = TRTDesigner::PasteComponents();
    pasting = saved;
    return last;
  } catch (...) {
    pasting = saved;
    throw;
  }
}

void TQXCustomDesigner::HandleFormClose(TMessage& Message, TCustomForm* Form) {
  // Other forms, and designed forms of another family, get the kit's handling alone.
  if (Form != FForm || !DesignedForm) {
    TRTDesigner::HandleFormClose(Message, Form);
    return;
  }
  TPrjOptionsMan* options = GetProjectOptions();
  const bool multiUser = options && options->EnableMultiUser;
  if (Application && Form == Application->MainForm()) {
    int answer = 1;
    // The hook is called twice: first with true, where an answer of 2 ends the close before the
    // base class hears of it, then with false to go on with the answer given.
    if (SystemHooks().QueryDesignedForms) {
      SystemHooks().QueryDesignedForms(answer, true);
      if (answer == 2) {
        Message.Result = 1;
        return;
      }
      SystemHooks().QueryDesignedForms(answer, false);
    }
    TRTDesigner::HandleFormClose(Message, Form);
    return;
  }
  if (GetModified()) {
    if (multiUser && DesignedForm->MultiUserMark) {
      // A marked form may not be saved in multi-user mode, so its changes are dropped without a
      // question.
      TRTDesigner::SetModified(false);
    } else {
      // While a form is being copied nobody is asked, and the preset yes saves it.
      int answer = qxfw::mrYes;
      if (!CopyingForm()) {
        bool again = false;
        answer = ShowConfirmCancel(Application ? Application->Title() : std::string(),
                                   Format(MsgText(101, 152), {DesignedForm->StoreName()}), 0, again, -1, -1);
      }
      if (answer == qxfw::mrCancel) {
        // Cancel returns here, so neither the multi-user mark nor the base class is reached and
        // the form stays open.
        Message.Result = 1;
        return;
      }
      if (answer == qxfw::mrNo)
        TRTDesigner::SetModified(false);
      else if (answer == qxfw::mrYes)
        DesignedForm->SaveToStore();
    }
  }
  if (multiUser && !DesignedForm->MultiUserMark && !GetFormMultiUser(DesignedForm->StoreName(), DesignedForm->Kind())) {
    // The settings are loaded again right before the entry is set and saved, so that the save does
    // not write back an older copy of the rest.
    ReloadFormMultiUserSettings();
    SetFormMultiUser(DesignedForm->StoreName(), DesignedForm->Kind(), true);
    SaveFormMultiUserSettings();
  }
  TRTDesigner::HandleFormClose(Message, Form);
}

void TQXCustomDesigner::WriteComponentExtra(TComponent* Component, TStream* Stream) {
  if (!DesignedForm || !Component || Component->Owner() != DesignedForm || Component->Name().empty()) return;
  // Emptied only once the component qualifies; on the early return above the stream stays as the
  // caller gave it.
  Stream->SetSize(0);
  TQXCopyPasteData data(Component);
  data.WriteTo(Stream);
}

void TQXCustomDesigner::ReadComponentExtra(TComponent* Component, TStream* Stream) {
  if (!Component) return;
  // Noted before the tests below, so that ComponentInserted recognises a pasted component even
  // when it brought no extras.
  PastedComponent = Component;
  if (!DesignedForm || Component->Owner() != DesignedForm || Component->Name().empty()) return;
  // Components copied by another designer (a form file) come without extras.
  if (!Stream || Stream->Size() == 0) return;
  Stream->SetPosition(0);
  TQXCopyPasteData data(Component);
  data.ReadFrom(Stream);
}

void TQXCustomDesigner::ApplyLockState() {
  if (!DesignedForm) return;
  // In the run state neither branch applies and the controls keep their locks as they are.
  const uint8_t state = StateOf(DesignedForm);
  if (state == ssMove)
    ApplyFormLocks(DesignedForm, TLockMode::Move);
  else if (state == ssDesign)
    ApplyFormLocks(DesignedForm, TLockMode::Design);
}

} // namespace qxproduct

// ---- Registrations at start ----

namespace qxproduct {

namespace {

void LayerGetter(const std::vector<TComponent*>& Components, const std::string&, const std::string&, Variant& Value) {
  int layer = 0;
  for (size_t i = 0; i < Components.size(); ++i) {
    auto* form = dynamic_cast<TQXCustomForm*>(Components[i]->Owner());
    if (!form || Components[i]->Name().empty()) continue;
    Variant v;
    ReadAdditionalPropertyDef(form->StoreName(), form->Kind(), Components[i]->Name(), "Layer", "", varInteger,
                              Variant(0), v);
    // For several components the first one's layer is shown; if it has no name or is not owned by
    // a product form, the value is 0.
    if (i == 0) layer = v.AsInteger();
  }
  Value = Variant(layer);
}

void LayerSetter(const std::vector<TComponent*>& Components, const std::string&, const std::string&,
                 const Variant& Value) {
  if (Components.empty()) return;
  // The designer is found through the first component's owner, so all components passed are taken
  // to be on the same form.
  auto* form = dynamic_cast<TQXCustomForm*>(Components.front()->Owner());
  TQXCustomDesigner* d = ProductDesignerOf(form);
  if (!d) return;
  // A hooked layer manager takes over completely, the check of the number included. Without one, a
  // number out of range is ignored.
  if (LayerHooks().SetComponentsLayer) {
    LayerHooks().SetComponentsLayer(d, Components, Value.AsInteger());
    return;
  }
  const int layer = Value.AsInteger();
  if (layer < 0 || layer >= d->LayerCount()) return;
  for (TComponent* c : Components) d->WriteComponentLayer(c, layer);
}

// The stored caption is read, not the form's title, because in design the title also carries the
// layer's name.
void CaptionGetter(const std::vector<TComponent*>& Components, const std::string&, const std::string&, Variant& Value) {
  auto* form = Components.empty() ? nullptr : dynamic_cast<TQXCustomForm*>(Components.front());
  Variant v = Variant(std::string());
  if (form)
    ReadAdditionalPropertyDef(form->StoreName(), form->Kind(), kSelfComponent, "Caption", "", varString,
                              Variant(std::string()), v);
  Value = Variant(v.AsString());
}

void CaptionSetter(const std::vector<TComponent*>& Components, const std::string&, const std::string&,
                   const Variant& Value) {
  for (TComponent* c : Components) {
    auto* form = dynamic_cast<TQXCustomForm*>(c);
    if (!form) continue;
    WriteAdditionalProperty(form->StoreName(), form->Kind(), kSelfComponent, "Caption", "", varString,
                            Variant(Value.AsString()));
    if (TQXCustomDesigner* d = ProductDesignerOf(form)) {
      // LeaveDesign puts BaseCaption back, so without this the old text would return when design
      // ends.
      d->BaseCaption = Value.AsString();
      d->RenewCaption();
    }
  }
}

TComponent* DesignerCreate(TCustomForm* Form, TClass ComponentClass, int Left, int Top) {
  TQXCustomDesigner* d = ProductDesignerOf(Form);
  // A size of -1 by -1 makes CreateComponent pass two equal points, leaving the size open.
  return d ? d->CreateComponent(ComponentClass, Form, Left, Top, -1, -1) : nullptr;
}

void DesignerDelete(TCustomForm* Form, TComponent* Component) {
  if (TQXCustomDesigner* d = ProductDesignerOf(Form)) d->DeleteComponent(Component);
}

// The one static object below runs these registrations before the program's main part starts.
struct TRegistrar {
  TRegistrar() {
    RegisterEditCommands();
    RegisterLockCommands();
    const TClass form = TQXCustomForm::StaticClass();
    RegisterVirtualProperty("Layer", vkInteger, TComponent::StaticClass(), nullptr, ".", true, LayerGetter,
                            LayerSetter);
    RegisterVirtualProperty("Visible", vkBoolean, TControl::StaticClass(), nullptr, ".", true, nullptr, nullptr);
    RegisterVirtualProperty("Caption", vkString, form, nullptr, ".", true, CaptionGetter, CaptionSetter);
    RegisterVirtualProperty("Movable", vkBoolean, TControl::StaticClass(), nullptr, ".", true, nullptr, nullptr);
    // A form is a TControl too, so it would get "Movable" from the line above if it were not taken
    // out.
    ExcludeVirtualProperty("Movable", vkBoolean, form, nullptr, ".");
    RegisterFormDesignerClass(TQXForm::StaticClass(), TQXDesigner::StaticClass());
    // Through this factory the controller gets its designers. MakeProductDesigner finds the class
    // registered just above, which has to descend from TQXCustomDesigner.
    ControllerHooks().DesignerFactory = MakeProductDesigner;
    RegisterEnvironmentChangeProc(&ApplyEnvironmentToDesigners);
    FormSwitches().DesignerCreate = DesignerCreate;
    FormSwitches().DesignerDelete = DesignerDelete;
  }
} registrar;

} // namespace

} // namespace qxproduct
