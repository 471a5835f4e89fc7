// The designer kit's run/design controller: which forms and data modules are
// designed, the backup and normal look of a form while it is designed, its
// designer (made by an installed factory), containers for its non-visual
// components, and the windows hidden across the switch.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "qxfw/rtintf.h"

namespace qxfw {

class TFormBackupData : public TObject {
  QX_CLASS(TFormBackupData, TObject)
  TFormBackupData() = default;
  ~TFormBackupData() override;
  TFormStyle FormStyle = fsNormal;
  TFormBorderStyle BorderStyle = bsSizeable;
  TBorderIcons BorderIcons;
  TWindowState WindowState = wsNormal;
  TWinControl* Parent = nullptr;
  bool Visible = false;
  bool Enabled = true;
  // Pairs of (control, its Enabled); made at each backup, freed at restore.
  TList* ControlStates = nullptr;
};

// Installed by the form designer before the first switch.
struct TControllerHooks {
  std::function<TRTIDesigner*(TCustomForm* Form)> DesignerFactory;
  std::function<bool(const std::string& Root, const std::string& Component, int16_t& X, int16_t& Y)> ContainerPosQuery;
  std::function<void(const std::string& Root, const std::string& Component, int16_t X, int16_t Y)> ContainerPosStore;
};
TControllerHooks& ControllerHooks();

class TRTController : public TRTIController {
  QX_CLASS(TRTController, TRTIController)
  explicit TRTController(TComponent* AOwner);
  ~TRTController() override;

  TRTIDesigner* CreateDesigner(TCustomForm* Form) override;
  void EnterRun() override;
  void EnterDesign() override;
  void EndFormDesign(TCustomForm* Form) override;
  void PrepareFormDesign(TCustomForm* Form) override;
  void StateChanging(TStateChangeType OldState, TStateChangeType NewState, bool& CanChange) override;
  void StateChanged(TStateChangeType OldState, TStateChangeType NewState) override;
  void BeginFormDesign(TCustomForm* Form) override;
  TRTIDataModuleForm* CreateDataModuleForm(TComponent* Component) override;
  bool AddStateChanging(TStateChangingProc Handler) override;
  bool RemoveStateChanging(TStateChangingProc Handler) override;

  TRTStringList* FormBackups() const { return FFormBackups; }
  TList* HiddenForms() const { return FHiddenForms; }
  TList* UndesignedForms() const { return FUndesignedForms; }

  TNotifyEvent OnAssignDesigner;
  TAssignQueryDesignerProc OnAssignQueryDesigner;
  TNotifyEvent OnEnteringDesign, OnEnterDesign, OnEnteringRun, OnEnterRun;
  TStateChangingProc OnStateChanging;
  TStateChangedEvent OnStateChanged;

 private:
  void FormDesignNotify(TCustomForm* Form);
  void DesignPermission(TComponent* Root, bool& CanDesign);
  void StateNotify(TStateChangeType OldState, TStateChangeType NewState, bool After);
  void OwnStateChanging(TStateChangeType OldState, TStateChangeType NewState, bool& CanChange);
  void HideNewWindows();
  TRTStringList* FFormBackups;
  TList* FHiddenForms;
  TList* FUndesignedForms;
  TList* FStateChangingHandlers = nullptr;
};

} // namespace qxfw
