// The family's animation control: the state switches, what the language
// reaches of it, the FileName editor, and what it publishes.
#include "controls/qxanimate.h"

#include "controls/qxtoolwin.h"
#include "qxfw/qxsystem.h"
#include "ui/dialogs.h"

namespace qxcontrols {

// Ties the animation control to state switches, to the inspector and to form storage. A control's
// constructor hooks the state message for its class and registers the control. Each message that
// arrives then passes through the inherited handling and on to StateChange, which replaces an
// existing window once the switch is over. A unit-level object gives the inspector a file dialog
// for the FileName line while the program starts, and the class block at the end publishes the
// properties with their defaults.
struct TAnimateStateMessage {
  static void Ensure() {
    // The static local runs Register on the first call only; otherwise each new control would
    // register the same handler again.
    static const bool done = (Register(), true);
    (void)done;
  }
  static void Register() {
    TControl::RegisterMessageHandler(TQXAnimate::StaticClass(), qxfw::QXM_STATECHANGE, [](TControl* c, TMessage& m) {
      // Inherited handling goes first, so the window is replaced only after the ancestors have
      // dealt with the message.
      c->DispatchInherited(TQXAnimate::StaticClass(), m);
      static_cast<TQXAnimate*>(c)->StateChange(int(m.WParam));
    });
  }
};

TQXAnimate::TQXAnimate(TComponent* AOwner) : TCustomAnimate(AOwner) {
  EnsureCommonControlClass(128);
  TAnimateStateMessage::Ensure();
  qxfw::RegisterStateChangeControl(this);
}

void TQXAnimate::StateChange(int Phase) {
  // The frame and hit testing differ between design and run state: a new window after each switch.
  if (Phase != 1) return;
  // Counted even without a window: a control that has no handle yet gets its window later, in the
  // state then in force.
  ++FStateRecreations;
  if (HandleAllocated()) RecreateWnd();
}

void TFileNameProperty::Edit() {
  TOpenDialog dialog(nullptr);
  dialog.FileName = GetValue();
  dialog.Filter = "Video for Windows (*.AVI)|*.AVI|All files (*.*)|*.*|";
  dialog.Options = TOpenOptions{ofHideReadOnly, ofPathMustExist, ofFileMustExist};
  // A cancelled dialog leaves the property as it was.
  if (dialog.Execute()) SetValue(dialog.FileName);
}

namespace {

// The constructor of the static object below registers the editor before any form can be edited.
// It applies to a string property called FileName on the class named here.
struct TAnimateUnitInit {
  TAnimateUnitInit() {
    RegisterPropertyEditor(
        TypeInfo<std::string>(), "TQXAnimate", "FileName",
        [](int Count, const TPropertyEditor* Parent) { return std::make_unique<TFileNameProperty>(Count, Parent); });
  }
} animateUnitInit;

} // namespace

// A value equal to its Default is not stored with the form, so a default changed here must also be
// what a new control starts with.
QX_BEGIN_CLASS(TQXAnimate, "QXAnimate")
PublishInherited(b, "Active", &TCustomAnimate::Active, &TCustomAnimate::SetActive).NoDefault();
PublishInherited(b, "AutoSize", &TCustomAnimate::AutoSize, &TCustomAnimate::SetAutoSize).Default(true);
PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
PublishInherited(b, "Center", &TCustomAnimate::Center, &TCustomAnimate::SetCenter).Default(true);
PublishInherited(b, "Color", &TControl::Color, &TControl::SetColor).Stored(&TControl::IsColorStored);
PublishInherited(b, "CommonAVI", &TCustomAnimate::CommonAVI, &TCustomAnimate::SetCommonAVI).Default(aviNone);
PublishInherited(b, "FileName", &TCustomAnimate::FileName, &TCustomAnimate::SetFileName);
PublishInherited(b, "ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(true);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
PublishInherited(b, "Repetitions", &TCustomAnimate::Repetitions, &TCustomAnimate::SetRepetitions).Default(0);
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
PublishInherited(b, "StartFrame", &TCustomAnimate::StartFrame, &TCustomAnimate::SetStartFrame).Default(1);
PublishInherited(b, "StopFrame", &TCustomAnimate::StopFrame, &TCustomAnimate::SetStopFrame).Default(0);
PublishInherited(b, "Timers", &TCustomAnimate::Timers, &TCustomAnimate::SetTimers).Default(false);
PublishInherited(b, "Transparent", &TCustomAnimate::Transparent, &TCustomAnimate::SetTransparent).Default(true);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishEvent(b, "OnClose", &TCustomAnimate::OnClose);
PublishEvent(b, "OnOpen", &TCustomAnimate::OnOpen);
PublishEvent(b, "OnStart", &TCustomAnimate::OnStart);
PublishEvent(b, "OnStop", &TCustomAnimate::OnStop);
QX_END_CLASS(TQXAnimate)

} // namespace qxcontrols
