// The commands of the system window's menu (unit SysMenus): one component in
// the process binds each menu item by name, hooks the main form while design
// lasts (its close goes through Exit) and installs the palette as the
// designer's class provider.
#pragma once

#include <cstdint>
#include <string>

#include "ui/forms.h" // platform/ui
#include "ui/menus.h" // platform/ui
#include "qxfw/rtintf.h"

namespace qxkit {

class TRTSystem;

class TPackMenuItems : public TComponent {
  QX_CLASS(TPackMenuItems, TComponent)
  explicit TPackMenuItems(TComponent* AOwner);
  ~TPackMenuItems() override;

  void RegisterStateNotify();
  bool BindCommands();
  bool BindCommand(const std::string& Name, TNotifyEvent Handler);
  qxfw::TRTIDesigner* ActiveDesigner();
  void HookMainForm();
  void UnhookMainForm();
  bool MainFormHooked() const { return FHookedForm != nullptr; }
  void StateNotify(qxfw::TStateChangeType OldState, qxfw::TStateChangeType NewState, bool After);
  // Closes the designed forms (the main form first); answers whether the exit went on.
  bool ExitBuilder();
  // Whether a close of the main form goes through ExitBuilder now.
  bool Intercepts() const;

  // The commands, each bound to the item of its name.
  void MSAVEClick(TObject* Sender);
  void MSAVEDFMClick(TObject* Sender);
  void MLOADDFMClick(TObject* Sender);
  void MCUTClick(TObject* Sender);
  void MCOPYClick(TObject* Sender);
  void MPASTEClick(TObject* Sender);
  void MDELETEClick(TObject* Sender);
  void MSELECTALLClick(TObject* Sender);
  void MALIGNGRIDClick(TObject* Sender);
  void MBRINGTOFRONTClick(TObject* Sender);
  void MSENDTOBACKClick(TObject* Sender);
  void MTOOLBARClick(TObject* Sender);
  void MOBJECTINSPECTORClick(TObject* Sender);
  void MMAINMENUClick(TObject* Sender);
  void MAUTOHIDEClick(TObject* Sender);
  void MRUNClick(TObject* Sender);
  void MEXITClick(TObject* Sender);
  void MFORMCLOSEClick(TObject* Sender);
  void MPASSWORDClick(TObject* Sender);
  // The commands that open the kit's dialogs.
  void MSYSTEMFILEClick(TObject* Sender);
  void MDELETEPROJECTClick(TObject* Sender);
  void MALIGNClick(TObject* Sender);
  void MTABORDERClick(TObject* Sender);
  void MFOLDERClick(TObject* Sender);
  void MLOCKClick(TObject* Sender);
  void MVIEWFORMClick(TObject* Sender);
  void MENVSYSTEMClick(TObject* Sender);
  void MUSEUNITClick(TObject* Sender);

  TRTSystem* System = nullptr;
  qxfw::TRTIController* Controller = nullptr;
  TMainMenu* SavedMenu = nullptr;
  uint8_t Running = 0;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  // Sends the message to the inspector's or the focused control; false when the designer is to act.
  bool RouteClipboard(UINT Msg);
  bool HookMainFormMessage(TMessage& Message);
  TForm* FHookedForm = nullptr;
  bool FClosingMain = false;
};

// The first form of the screen named Name (a data-module surface by its module's name),
// else the first data module so named; nil when none.
TComponent* FindFormOrModule(const std::string& Name);

// Guard bits of Running.
enum : uint8_t { rgSystemFile = 1, rgSaveDfm = 2, rgLoadDfm = 4, rgDeleteProject = 8, rgUseUnit = 16, rgExit = 32 };

// Sets a guard bit for the life of a command; a command already running does nothing.
class TGuard {
 public:
  TGuard(uint8_t& Bits, uint8_t Bit) : FBits(Bits), FBit(Bit), FEntered(!(Bits & Bit)) {
    if (FEntered) FBits |= FBit;
  }
  ~TGuard() {
    if (FEntered) FBits &= uint8_t(~FBit);
  }
  TGuard(const TGuard&) = delete;
  TGuard& operator=(const TGuard&) = delete;
  bool Entered() const { return FEntered; }

 private:
  uint8_t& FBits;
  uint8_t FBit;
  bool FEntered;
};

// The single command component (made on first use, owned by the application).
TPackMenuItems* PackMenuItems();
void CreatePackMenuItems();
bool BindSystemCommands();
// Makes the palette the designer's class provider when none is set.
void InstallClassProvider();
void FreeMainFormHook();
// Asks the system window's palette for the class to place (nil without one).
TClass SelectedClassProvider();

} // namespace qxkit
