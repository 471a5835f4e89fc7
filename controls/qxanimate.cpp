// The family's animation control: the state switches, what the language
// reaches of it, the FileName editor, and what it publishes.
#include "controls/qxanimate.h"

#include "controls/qxtoolwin.h"
#include "host/qxmethods.h"
#include "qxfw/qxsystem.h"
#include "ui/dialogs.h"

namespace qxcontrols {

struct TAnimateStateMessage {
  static void Ensure() {
    static const bool done = (Register(), true);
    (void)done;
  }
  static void Register() {
    TControl::RegisterMessageHandler(TQXAnimate::StaticClass(), qxfw::QXM_STATECHANGE, [](TControl* c, TMessage& m) {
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
  ++FStateRecreations;
  if (HandleAllocated()) RecreateWnd();
}

void TFileNameProperty::Edit() {
  TOpenDialog dialog(nullptr);
  dialog.FileName = GetValue();
  dialog.Filter = "Video for Windows (*.AVI)|*.AVI|All files (*.*)|*.*|";
  dialog.Options = TOpenOptions{ofHideReadOnly, ofPathMustExist, ofFileMustExist};
  if (dialog.Execute()) SetValue(dialog.FileName);
}

namespace {

// What the command language calls and reads of an animation.
class TQXAnimateMethodObj : public qxhost::TQXMethodObj {
 public:
  void EnumMethods(const qxhost::TQXMemberEntryProc& Entry) const override {
    using qxhost::mkMethod;
    using qxhost::mkProperty;
    Entry({mkMethod, "Play", 0, {3, 3, 3}, 0, 1, 0});
    Entry({mkMethod, "Reset", 1, {0}, 0, 1, 0});
    Entry({mkMethod, "Seek", 2, {3}, 0, 1, 0});
    Entry({mkMethod, "Stop", 3, {0}, 0, 1, 0});
    Entry({mkProperty, "FrameCount", 100, {0}, 3, 1, 0});
    Entry({mkProperty, "FrameHeight", 101, {0}, 3, 1, 0});
    Entry({mkProperty, "FrameWidth", 102, {0}, 3, 1, 0});
    Entry({mkProperty, "Open", 103, {0}, 11, 3, 0});
    Entry({mkProperty, "ResHandle", 104, {0}, 3, 3, 0});
    Entry({mkProperty, "ResId", 105, {0}, 3, 3, 0});
    Entry({mkProperty, "ResName", 106, {0}, 8, 3, 0});
  }
  bool CallMethod(TObject* Object, int32_t Id, qxhost::TQXParamList& L, bool Setting) const override {
    auto* a = static_cast<TQXAnimate*>(Object);
    auto arg = [&](int i) { return L.GetValue(i).AsInteger(); };
    auto result = [&](const Variant& V) { L.SetValue(qxhost::kResultIndex, V); };
    const Variant assigned = Setting ? L.GetValue(qxhost::kAssignIndex) : Variant();
    switch (Id) {
      case 0: a->Play(arg(0), arg(1), arg(2)); return true;
      case 1: a->Reset(); return true;
      case 2: a->Seek(arg(0)); return true;
      case 3: a->Stop(); return true;
      case 100: result(Variant(a->FrameCount())); return true;
      case 101: result(Variant(a->FrameHeight())); return true;
      case 102: result(Variant(a->FrameWidth())); return true;
      case 103:
        if (Setting)
          a->SetOpen(assigned.AsBoolean());
        else
          result(Variant(a->Open()));
        return true;
      case 104:
        if (Setting)
          a->SetResHandle(intptr_t(assigned.AsInteger()));
        else
          result(Variant(int(a->ResHandle())));
        return true;
      case 105:
        if (Setting)
          a->SetResId(assigned.AsInteger());
        else
          result(Variant(a->ResId()));
        return true;
      case 106:
        if (Setting)
          a->SetResName(assigned.AsString());
        else
          result(Variant(a->ResName()));
        return true;
      default: return false;
    }
  }
};
const TQXAnimateMethodObj gAnimateMethods;

struct TAnimateUnitInit {
  TAnimateUnitInit() {
    qxhost::RegisterMethodObjClass(TQXAnimate::StaticClass(), &gAnimateMethods);
    RegisterPropertyEditor(
        TypeInfo<std::string>(), "TQXAnimate", "FileName",
        [](int Count, const TPropertyEditor* Parent) { return std::make_unique<TFileNameProperty>(Count, Parent); });
  }
} animateUnitInit;

} // namespace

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
