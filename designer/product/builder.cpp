/*
 * Ties the designer kit to the product through one builder at a time, reached by the file-wide
 * gCurrent. The kit's events enter the builder, which first hooks up the matching wrapper where
 * there is one and then passes the event on to its own handlers; TQXDesignerLink fills those and
 * passes them on again to the main window. The free functions steer the current builder and do
 * nothing useful without one. A static object installs them as hooks at program start, long before
 * a builder exists, so they look gCurrent up at each call.
 */
#include "product/builder.h"

#include "rtl/sysutils.h"
#include "kit/rtsystem.h"
#include "objinsp/objinsp.h"
#include "product/qxobjinsp.h"
#include "product/qxdesigner.h"
#include "product/systembar.h"
#include "product/taborderhook.h"
#include "qxfw/qxnewform.h"
#include "qxfw/qxsystem.h"
#include "shell/startup.h"

namespace qxproduct {

QX_IMPLEMENT_CLASS(TQXBuilder, "VBuilder")

namespace {

// Set by the builder's constructor and cleared by its destructor; null means no builder is alive,
// and every user here tests for that.
TQXBuilder* gCurrent = nullptr;

} // namespace

TQXBuilder* CurrentQXBuilder() { return gCurrent; }

TQXBuilder::TQXBuilder(TComponent* AOwner) : TFramix(AOwner) {
  // Thrown before gCurrent is touched. The destructor does not run for an object whose constructor
  // threw, so the first builder stays the current one.
  if (gCurrent) throw EAbort("");
  gCurrent = this;
  // The base class's events are taken by this class's own handlers. The unqualified events of the
  // same names are the ones left for outside users, so dropping the qualifier here would make a
  // handler call itself.
  TFramix::OnObjInspectorCreate = TNotifyEvent::Bind<&TQXBuilder::InspectorMade>(this);
  OnRTSystemCreate = TNotifyEvent::Bind<&TQXBuilder::SystemMade>(this);
  TFramix::OnAssignQueryDesigner = qxfw::TAssignQueryDesignerProc::Bind<&TQXBuilder::QueryDesign>(this);
  TFramix::OnAssignDesigner = TNotifyEvent::Bind<&TQXBuilder::DesignerAssigned>(this);
  SystemShortCutsEnabled = true;
}

TQXBuilder::~TQXBuilder() {
  if (gCurrent == this) gCurrent = nullptr;
}

void TQXBuilder::InspectorMade(TObject* Sender) {
  // Attached before the event goes on, so an outside handler already finds the wrapper joined to
  // its inspector.
  if (TQXObjInspector* wrapper = CurrentQXObjInspector())
    wrapper->Attach(dynamic_cast<qxinsp::TRTObjInspector*>(Sender));
  if (OnObjInspectorCreate) OnObjInspectorCreate(Sender);
}

void TQXBuilder::SystemMade(TObject* Sender) {
  if (TQXSystem* wrapper = CurrentQXSystem()) wrapper->Attach(dynamic_cast<qxkit::TRTSystem*>(Sender));
  if (OnSystemCreate) OnSystemCreate(Sender);
}

void TQXBuilder::QueryDesign(TComponent* Component, bool& Accept) {
  if (OnAssignQueryDesigner) OnAssignQueryDesigner(Component, Accept);
}

void TQXBuilder::DesignerAssigned(TObject* Sender) {
  if (OnAssignDesigner) OnAssignDesigner(Sender);
}

// Packs a key message into one shortcut number: the key code in the low byte, the modifiers as
// separate bits above it, so the additions never carry into each other. Key 0x53 with Shift and
// Ctrl gives 0x53 + 0x2000 + 0x4000 = 0x6053.
uint16_t TQXBuilder::SystemShortCutValue(const TMessage& Message) {
  const TShiftState shift = KeyDataToShiftState(int32_t(Message.LParam));
  uint16_t value = uint16_t(Message.WParam & 0xFF);
  if (shift.Contains(ssShift)) value += 0x2000;
  if (shift.Contains(ssCtrl)) value += 0x4000;
  // Bit 29 of a Windows key message's LParam is set while Alt is held down.
  if (uint32_t(Message.LParam) & (1u << 29)) value += 0x8000;
  return value;
}

bool TQXBuilder::CanHandleSystemShortCut(TMessage& Message) {
  bool answer = SystemShortCutsEnabled;
  // The handler is asked only while the switch is on and starts from true, so it can refuse a
  // shortcut but cannot allow one that the switch has turned off.
  if (answer && OnSystemShortCut) OnSystemShortCut(this, TShortCut(SystemShortCutValue(Message)), answer);
  return answer;
}

// ---- The hub's entries ----

void DesignFormThroughBuilder(TComponent* Form) {
  qxfw::TRTIController* controller = gCurrent ? gCurrent->GetController() : nullptr;
  if (!controller || !Form || controller->State() != 1) return;
  // A form that already has a designer is left alone, so calling this twice for one form is
  // harmless. Components that are not forms have no such test and go straight on.
  if (auto* form = dynamic_cast<TCustomForm*>(Form); form && qxfw::DesignerOf(form)) return;
  qxfw::DesignForm(controller, Form);
}

bool SetBuilderState(uint8_t State) {
  if (!gCurrent || !gCurrent->GetController()) return false;
  gCurrent->GetController()->SetState(State);
  // Reads the state back instead of assuming it, so the answer is false when the controller did
  // not take the requested state.
  return gCurrent->GetState() == State;
}

void AddBuilderRoot(TComponent* Component) {
  if (gCurrent) gCurrent->AddRootComponent(Component);
}

void EnableSystemShortCuts(bool On) {
  // Nothing is remembered when there is no builder; one made later starts with the switch on.
  if (gCurrent) gCurrent->SystemShortCutsEnabled = On;
}

// ---- The main window's link ----

TQXDesignerLink::TQXDesignerLink() {
  // Made without an owner, like the two wrappers below, so this link's destructor has to free
  // them. The order matters: handlers are set and both wrappers exist before Loaded() runs at the
  // end, since InspectorMade and SystemMade can attach only a wrapper that is already there.
  QXBuilder1 = new TQXBuilder(nullptr);
  QXBuilder1->SetName("QXBuilder1");
  // The main window's settings of its builder.
  QXBuilder1->DefShowComponentCaption = false;
  QXBuilder1->DefDesignOperation =
      qxfw::TDesignOperation{qxfw::doAdd, qxfw::doDelete, qxfw::doPaste, qxfw::doPopUpMenu, qxfw::doGroup};
  QXBuilder1->SetShowLevelForm(false);
  QXBuilder1->SetShowSystemForm(false);
  QXBuilder1->ShowWaitDialog = false;
  QXBuilder1->ShowObjInspector = true;
  QXBuilder1->OnFormClose = TCloseQueryEvent::Bind<&TQXDesignerLink::FormClose>(this);
  QXBuilder1->OnFormSaveQuery = qxfw::TSaveQueryEvent::Bind<&TQXDesignerLink::FormSaveQuery>(this);
  QXBuilder1->OnAssignQueryDesigner = qxfw::TAssignQueryDesignerProc::Bind<&TQXDesignerLink::AssignQueryDesigner>(this);
  QXBuilder1->OnAssignDesigner = TNotifyEvent::Bind<&TQXDesignerLink::AssignDesigner>(this);
  QXBuilder1->OnSystemShortCut = qxshell::TSystemShortCutQuery::Bind<&TQXDesignerLink::SystemShortCut>(this);

  QXObjInspector1 = new TQXObjInspector(nullptr);
  QXObjInspector1->SetName("QXObjInspector1");
  QXObjInspector1->SetTabIndex(0);
  TStringList tabs;
  for (const char* t : {"Usually", "Unusually", "All", "Event"}) tabs.Add(t);
  QXObjInspector1->SetTabs(&tabs);
  // Looks up the link's handler at the time of the call, so it may be set or changed after
  // construction.
  QXObjInspector1->OnShowComponentList = [this](TObject* Sender, TStrings* List) {
    if (OnShowComponentList) OnShowComponentList(Sender, List);
  };

  QXSystem1 = new TQXSystem(nullptr);
  QXSystem1->SetName("QXSystem1");
  QXSystem1->SetVisible(false);
  QXSystem1->SetAutoScrHide(false);
  QXSystem1->SetStayOnTop(true);
  QXSystem1->SetButtonFlat(true);
  QXSystem1->SetToolBarVisible(true);
  // As when the builder is read with its window: the kit is switched on.
  QXBuilder1->Loaded();
}

TQXDesignerLink::~TQXDesignerLink() {
  // The wrappers let go of the kit's windows (recording their places) first.
  QXSystem1->Free();
  QXObjInspector1->Free();
  // This also clears gCurrent, without which the next link's builder would refuse to be made.
  QXBuilder1->Free();
}

void TQXDesignerLink::AddRootComponent(TComponent* Component) {
  QXBuilder1->AddRootComponent(Component);
  // The main window adds itself once its menu is made: that menu is the
  // system window's.
  if (auto* main = dynamic_cast<qxshell::TQX20SystemForm*>(Component); main && !QXSystem1->Menu())
    QXSystem1->SetMenu(main->QXMainMenu);
}

TCustomForm* TQXDesignerLink::GetSystemForm() { return QXSystem1->GetSystemForm(); }

void TQXDesignerLink::ApplyEnvironment(TCustomForm* Form) {
  if (TQXCustomDesigner* designer = ProductDesignerOf(Form)) designer->ApplyEnvironment(nullptr);
}

TWinControl* TQXDesignerLink::TabOrderControl() { return TabOrderEditContainer(); }

// False means that the form is null or has no designer, and List is then untouched; true says
// nothing about whether anything is selected.
bool TQXDesignerLink::GetSelection(TCustomForm* Form, TComponentList* List) {
  qxfw::TRTIDesigner* designer = Form ? qxfw::DesignerOf(Form) : nullptr;
  if (!designer) return false;
  designer->GetSelections(List);
  return true;
}

void TQXDesignerLink::RefreshInspector() { QXObjInspector1->Refresh(); }

void TQXDesignerLink::FormClose(TObject* Sender, bool& CanClose) {
  // Without a handler CanClose keeps the value the caller gave it; the other forwarders treat
  // their reference arguments the same way.
  if (OnFormClose) OnFormClose(Sender, CanClose);
}

void TQXDesignerLink::FormSaveQuery(TComponent* Component, qxfw::TSaveOption& Option) {
  if (OnFormSaveQuery) OnFormSaveQuery(Component, Option);
}

void TQXDesignerLink::AssignQueryDesigner(TComponent* Component, bool& CanAssign) {
  if (OnAssignQueryDesigner) OnAssignQueryDesigner(Component, CanAssign);
}

void TQXDesignerLink::AssignDesigner(TObject* Sender) {
  if (OnAssignDesigner) OnAssignDesigner(Sender);
}

void TQXDesignerLink::SystemShortCut(TObject* Sender, TShortCut ShortCut, bool& IsSystemShortCut) {
  if (OnSystemShortCut) OnSystemShortCut(Sender, ShortCut, IsSystemShortCut);
}

namespace {

struct BuilderInit {
  BuilderInit() {
    qxfw::TSystemHooks& hooks = qxfw::SystemHooks();
    // Without a builder (a program or test that makes none) the switch goes on
    // as it does without the product designer.
    hooks.ControllerState = [](uint8_t State) { return gCurrent ? SetBuilderState(State) : true; };
    hooks.FormEnteredDesign = [](TComponent* Form) { DesignFormThroughBuilder(Form); };
    qxfw::SetDesignProcs([](qxfw::TNewRootForm* Form) { DesignFormThroughBuilder(Form); },
                         [](qxfw::TNewRootForm* Form) {
                           qxfw::TRTIController* controller = gCurrent ? gCurrent->GetController() : nullptr;
                           // Only a form that really is being designed is ended, so the call does
                           // nothing for one that never got a designer.
                           if (controller && qxfw::DesignerOf(Form)) controller->EndFormDesign(Form);
                         });
    qxshell::DesignerKit().EnableSystemShortCuts = EnableSystemShortCuts;
    // Each call makes a new link with its own builder, so a second call while the first link lives
    // ends in the constructor's EAbort.
    qxshell::SetDesignerLinkMaker([] { return std::make_unique<TQXDesignerLink>(); });
  }
} builderInit;

} // namespace

} // namespace qxproduct
