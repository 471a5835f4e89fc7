// Global forms: their class, kind G, their life rules and their links into
// the designers of the other designed forms.
#include "shell/globalform.h"

#include <algorithm>
#include <vector>

#include "qxfw/qxformkinds.h"
#include "qxfw/qxsystem.h"
#include "qxfw/rtintf.h"
#include "ui/forms.h"

namespace qxshell {

// Keeps global forms linked into the designers of the other designed forms and turns their closing
// into hiding. Links are made when a global form starts its design, when a message it posts to
// itself on an insertion arrives, and when the run state is left; the destructor and removal
// notifications take links back. Each pass walks the screen's forms afresh, so no list of forms is
// kept between calls. A close request hides the form and saves its changes until the application's
// main form has gone.
QX_BEGIN_CLASS(TQXGlobalForm, "QXGlobalForm")
b.Property("Fixed", &TQXGlobalForm::Fixed, &TQXGlobalForm::SetFixed).Default(false);
QX_END_CLASS(TQXGlobalForm)

namespace {

// The designed forms on the screen, in the screen's order.
std::vector<qxforms::TQXCustomForm*> DesignedForms() {
  // Comes back empty while there is no Screen, so callers can loop over the result without a check
  // of their own.
  std::vector<qxforms::TQXCustomForm*> Forms;
  if (!Screen) return Forms;
  for (int i = 0; i < Screen->CustomFormCount(); ++i)
    if (auto* F = dynamic_cast<qxforms::TQXCustomForm*>(Screen->CustomForms(i))) Forms.push_back(F);
  return Forms;
}

std::vector<TQXGlobalForm*> GlobalForms() {
  std::vector<TQXGlobalForm*> Forms;
  for (qxforms::TQXCustomForm* F : DesignedForms())
    if (auto* G = dynamic_cast<TQXGlobalForm*>(F)) Forms.push_back(G);
  return Forms;
}

bool IsGlobal(const TCustomForm* F) { return dynamic_cast<const TQXGlobalForm*>(F) != nullptr; }

// Links Global into the designer of every other designed form that has one.
void LinkIntoOtherDesigners(TQXGlobalForm* Global) {
  for (qxforms::TQXCustomForm* F : DesignedForms())
    if (F != Global)
      if (qxfw::TRTIDesigner* D = qxfw::DesignerOf(F)) qxfw::LinkDesignerForm(D, Global, true);
}

// Does nothing until the hook is filled; calling an empty std::function would throw.
void HideDesignWindows(TCustomForm* Form) {
  if (GlobalFormHooks().HideDesignWindows) GlobalFormHooks().HideDesignWindows(Form);
}

// The constructor of this static object does the registering during static initialisation, so no
// other code here has to call it.
struct TRegistrar {
  TRegistrar() {
    qxfw::RegisterFormKind(TQXGlobalForm::StaticClass(), 'G');
    qxfw::RegisterStateChangeProc(&GlobalFormsStateChange);
    qxfw::RegisterWindowMenuExcludedClass(TQXGlobalForm::StaticClass());
  }
} registrar;

} // namespace

TGlobalFormHooks& GlobalFormHooks() {
  // Being local to the function, the hooks are built on the first call, so code may fill them
  // whatever the order of static initialisation.
  static TGlobalFormHooks Hooks;
  return Hooks;
}

TQXGlobalForm::TQXGlobalForm(TComponent* AOwner) : qxforms::TQXCustomForm(AOwner) { SetColor(clWhite); }

TQXGlobalForm::~TQXGlobalForm() {
  for (qxforms::TQXCustomForm* F : DesignedForms())
    if (F != this && !IsGlobal(F))
      if (qxfw::TRTIDesigner* D = qxfw::DesignerOf(F)) qxfw::LinkDesignerForm(D, this, false);
  if (qxfw::TRTIDesigner* Own = qxfw::DesignerOf(this))
    for (TQXGlobalForm* G : GlobalForms()) qxfw::LinkDesignerForm(Own, G, false);
}

void TQXGlobalForm::StartDesign() {
  qxforms::TQXCustomForm::StartDesign();
  // Linked keeps a repeated start of design from making the links again; GlobalFormsStateChange
  // does not look at it.
  if (Linked) return;
  Linked = true;
  LinkIntoOtherDesigners(this);
  if (qxfw::TRTIDesigner* Own = qxfw::DesignerOf(this))
    for (TQXGlobalForm* G : GlobalForms()) qxfw::LinkDesignerForm(Own, G, true);
}

void TQXGlobalForm::PrepareContents(bool IsNew, bool ForDesign) {
  qxforms::TQXCustomForm::PrepareContents(IsNew, ForDesign);
  // A new form keeps its position and gets a size of 200 by 200; one that is not new keeps its
  // bounds.
  if (IsNew) SetBounds(Left(), Top(), 200, 200);
}

// A component is inserted into the application while its constructor runs,
// before it is a designed form: the check waits for the posted message.
void TQXGlobalForm::Notification(TComponent* AComponent, TOperation Operation) {
  qxforms::TQXCustomForm::Notification(AComponent, Operation);
  if (!AComponent || AComponent == this || !Application || AComponent->Owner() != Application) return;
  if (Operation == opInsert) {
    // The message carries the component's address only as a number: WndProc compares it with the
    // forms on the screen and never dereferences it.
    if (!ComponentState().Contains(csDestroying)) PostMessage(Handle(), WM_QXLINKGLOBALFORM, 0, LPARAM(AComponent));
    return;
  }
  auto* F = dynamic_cast<TCustomForm*>(AComponent);
  if (!F) return;
  // From here on WndProc passes WM_CLOSE to the base class instead of hiding the form.
  if (static_cast<TForm*>(F) == Application->MainForm()) ProjectClosing = true;
  if (!IsGlobal(F) && dynamic_cast<qxforms::TQXCustomForm*>(F))
    if (qxfw::TRTIDesigner* D = qxfw::DesignerOf(F)) qxfw::LinkDesignerForm(D, this, false);
}

void TQXGlobalForm::HideForDesign(bool SaveChanges) {
  SetVisible(false);
  qxfw::TRTIDesigner* D = qxfw::DesignerOf(this);
  if (SaveChanges && D && D->GetModified()) SaveToStore();
  HideDesignWindows(this);
}

void TQXGlobalForm::WndProc(TMessage& Message) {
  if (Message.Msg == WM_QXLINKGLOBALFORM) {
    // The form named by the message may be gone: only a form still on the
    // screen is linked.
    for (qxforms::TQXCustomForm* F : DesignedForms())
      if (LPARAM(F) == Message.LParam && F != this && !IsGlobal(F))
        if (qxfw::TRTIDesigner* D = qxfw::DesignerOf(F)) qxfw::LinkDesignerForm(D, this, true);
    return;
  }
  if (Message.Msg == WM_CLOSE && !ProjectClosing) {
    HideForDesign(true);
    return;
  }
  qxforms::TQXCustomForm::WndProc(Message);
}

void TQXGlobalForm::SetVisible(bool V) {
  // Only showing is refused without a designer; hiding always goes through.
  if (V && !qxfw::DesignerOf(this)) return;
  qxforms::TQXCustomForm::SetVisible(V);
}

void GlobalFormsStateChange(uint8_t OldState, uint8_t NewState, int Phase) {
  if (OldState == qxfw::ssRun) {
    const std::vector<TQXGlobalForm*> Globals = GlobalForms();
    if (NewState == qxfw::ssDesign || NewState == qxfw::ssMove)
      for (TQXGlobalForm* G : Globals) {
        G->SetVisible(false);
        // Goes through WndProc, which saves a modified form by HideForDesign unless ProjectClosing
        // is set.
        G->Perform(WM_CLOSE, 0, 0);
        HideDesignWindows(G);
      }
    for (TQXGlobalForm* G : Globals) LinkIntoOtherDesigners(G);
    return;
  }
  // Only phase 0 acts when design is left, so a modified form is saved once per switch, not again
  // in other phases.
  if (OldState == qxfw::ssDesign && Phase == 0)
    for (TQXGlobalForm* G : GlobalForms()) {
      G->SetVisible(false);
      qxfw::TRTIDesigner* D = qxfw::DesignerOf(G);
      if (D && D->GetModified()) G->SaveToStore();
      HideDesignWindows(G);
    }
}

} // namespace qxshell
