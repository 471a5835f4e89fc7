// The kit's central component (unit RTMain): TFramix makes the run/design
// controller, hands its design defaults to every designer the controller
// attaches, keeps its own windows out of design and freezes every other form
// that is not designed while design is on.
#pragma once

#include <vector>

#include "ui/controls.h" // platform/ui
#include "qxfw/rtcontroller.h"
#include "qxfw/rtintf.h"

namespace qxinsp {
class TRTObjInspector;
}

namespace qxkit {

class TLevelForm;
class TRTSystem;

// A hook on one window of a frozen form: keys and mouse buttons are swallowed.
class THookProc : public TControlHook {
 public:
  explicit THookProc(TWinControl* Window) : Window(Window) {}
  void HookMessage(TControl* Control, TMessage& Message, const std::function<void(TMessage&)>& Next) override;
  TWinControl* Window;
};

// One saved event binding of a frozen form.
struct TSaveprop {
  TComponent* Instance;
  PPropInfo Prop;
  TMethod Method;
};

// A form frozen while design is on. It hears of windows and components freed
// meanwhile, so that unfreezing skips them.
class TFrozenForm : public TComponent {
  QX_CLASS(TFrozenForm, TComponent)
  explicit TFrozenForm(TCustomForm* Form);
  ~TFrozenForm() override;
  TCustomForm* Form() const { return FForm; }
  // Puts back every hook's window procedure and every event of a live instance.
  void Unfreeze();
  int HookCount() const { return int(FHooks.size()); }
  int SavedEventCount() const { return int(FEvents.size()); }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void FreezeWindowTree(TWinControl* Window);
  void SaveEvents(TComponent* Instance);
  TCustomForm* FForm;
  std::vector<THookProc*> FHooks;
  std::vector<TSaveprop> FEvents;
  bool FUnfrozen = false;
};

class TFramix : public qxfw::TRTIBuilder {
  QX_CLASS(TFramix, qxfw::TRTIBuilder)
  explicit TFramix(TComponent* AOwner);
  ~TFramix() override;
  void BeforeDestruction() override;
  void Loaded() override;

  qxfw::TRTIController* GetController() override { return FController; }
  qxfw::TRTISystem* GetSystem() override;
  void SaveForm(TCustomForm* Form) override;
  qxfw::TStateChangeType GetState() override;
  void SetState(qxfw::TStateChangeType State) override;
  qxfw::TRTIObjInspector* GetObjInspector() override;
  // The object inspector: made on the first entry into design, owned.
  qxinsp::TRTObjInspector* ObjInspector() const { return FInspector; }
  void EnsureInspector();
  // Stored; while design is on and the system window exists, the inspector
  // is shown or hidden at once.
  void SetShowObjInspector(bool Value);
  // Sender is the new inspector.
  TNotifyEvent OnObjInspectorCreate;
  void AddRootComponent(TComponent* Component);
  bool IsRootComponent(TComponent* Component) const;
  void SetKitActive(bool On);
  bool KitActive() const { return FKitActive; }
  void FreezeForm(TCustomForm* Form);
  void UnfreezeForm(TCustomForm* Form);
  TFrozenForm* FrozenRecord(TCustomForm* Form) const;
  int FrozenCount() const { return int(FFrozen.size()); }
  TNotifyEvent OnDefShowPopupMenu;
  // The level bar exists (and shows) while the kit is on and this is set.
  bool ShowLevelForm() const { return FShowLevelForm; }
  void SetShowLevelForm(bool Value);
  TLevelForm* LevelBar() const { return FLevelBar; }

  // The controller's notifications: a designer attached, whether a form is
  // designed (else frozen), the state switch (phase before and after).
  void AssignDesigner(TCustomForm* Form);
  void QueryDesigner(TComponent* Root, bool& Accept);
  void BuilderStateNotify(qxfw::TStateChangeType OldState, qxfw::TStateChangeType NewState, bool After);

  // The system window: made on the first entry into design with the pending
  // palette registrations; shown while design lasts when ShowSystemForm is set.
  bool ShowSystemForm() const { return FShowSystemForm; }
  void SetShowSystemForm(bool Value);
  TRTSystem* SystemComponent() const { return FSystem; }
  void EnsureSystem();
  // The system component's OnActivate: every kit designer shows in the inspector.
  void ShareInspector(TObject* Sender);
  // The application window's key messages while design lasts: a short cut of the
  // system window's menu runs its item.
  bool AppWndProc(TMessage& Message);
  virtual bool CanHandleSystemShortCut(TMessage& Message) { return true; }
  bool AppHooked() const { return FAppHooked; }
  bool FirstDesign() const { return FFirstDesign; }
  TNotifyEvent OnRTSystemCreate;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void FormCloseQuery(TCustomForm* Form, bool& CanClose);
  void InspectActiveDesigner();
  void MakeLevelBar();
  qxfw::TRTController* FController = nullptr;
  void HookApplication();
  void UnhookApplication();
  TLevelForm* FLevelBar = nullptr;
  TRTSystem* FSystem = nullptr;
  qxinsp::TRTObjInspector* FInspector = nullptr;
  bool FShowSystemForm = true, FFirstDesign = true, FAppHooked = false;
  bool FShowLevelForm = true;
  bool FKitActive = false;
  std::vector<TComponent*> FRootComponents;
  std::vector<TFrozenForm*> FFrozen;
};

} // namespace qxkit
