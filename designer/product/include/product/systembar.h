// The product's side of the designer kit's system window (unit QXSysBar): it
// gives the window the main menu, keeps it on top, rolls it up, remembers its
// position (window id 3), closes the main window on the first close request
// and replaces the kit's tool bar by the product's nine buttons bound to main
// menu items.
#pragma once

#include <memory>
#include <string>

#include "ui/forms.h" // platform/ui
#include "ui/menus.h" // platform/ui

namespace qxkit {
class TRTSystem;
class TFrmRTSystem;
class TRTToolBar;
class TToolBarBtn;
} // namespace qxkit

namespace qxfw {
class TQXEnvironment;
}

namespace qxproduct {

// The title the system window takes once the product's tool bar is built.
constexpr const char* kSystemBarCaption = "Quorvex Version 2.2";
// The window-position id of the system window.
constexpr int kSystemWindowPositionId = 3;

// One row of the product's tool buttons: hint (message 101/Hint), the main
// menu item the button runs, and the button's glyph name.
struct TProductButton {
  int Hint;
  const char* MenuItem;
  const char* Glyph;
};
extern const TProductButton kProductButtons[9];

class TQXSystem : public TComponent {
  QX_CLASS(TQXSystem, TComponent)
  // Raises "Only one TQXSystem object can be created!" for a second one.
  explicit TQXSystem(TComponent* AOwner);
  ~TQXSystem() override;

  // Called by the builder when the kit makes its system component.
  void Attach(qxkit::TRTSystem* System);
  qxkit::TRTSystem* System() const { return FSystem; }
  // The item of that name in the system window's menus; nil while detached.
  TMenuItem* FindMenuItem(const std::string& Name) const;
  qxkit::TFrmRTSystem* GetSystemForm() const { return FForm; }
  qxkit::TRTToolBar* GetToolBar() const;

  bool Visible() const;
  void SetVisible(bool Value);
  bool AutoScrHide() const;
  void SetAutoScrHide(bool Value);
  bool StayOnTop() const;
  void SetStayOnTop(bool Value);
  TMainMenu* Menu() const;
  void SetMenu(TMainMenu* Value);
  bool ButtonFlat() const { return FButtonFlat; }
  void SetButtonFlat(bool Value);
  bool ToolBarVisible() const { return FToolBarVisible; }
  void SetToolBarVisible(bool Value);
  bool Arranged() const { return FArranged; }
  bool ToolBarBuilt() const { return FToolBarBuilt; }
  qxkit::TToolBarBtn* AutoDropButton() const { return FAutoDropButton; }

  // Check marks of "menuEnvStayOnTop" and "menuEnvMenuAutoDrop" and the pin
  // button from the environment (nil: the current one).
  void SyncEnvironmentItems(qxfw::TQXEnvironment* Environment);
  // The nine buttons in two rows, the caption and a sizeable border.
  void BuildProductToolBar();
  // The system state switch (phase 1 after the designers changed).
  void StateChanged(uint8_t OldState, uint8_t NewState, int Phase);
  void EnvironmentChanged(qxfw::TQXEnvironment* Environment);

  TNotifyEvent OnCreate;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  class TFormHook;
  void Detach(bool Destroying);
  void ApplyButtonFlat();
  void PaletteChange(TObject* Sender);
  void SystemFormClose(TObject* Sender, TCloseAction& Action);
  qxkit::TRTSystem* FSystem = nullptr;
  qxkit::TFrmRTSystem* FForm = nullptr;
  std::unique_ptr<TFormHook> FHook;
  TCloseEvent FPreviousClose;
  TNotifyEvent FPreviousPageChange;
  bool FVisible = false, FAutoScrHide = false, FStayOnTop = true;
  bool FArranged = false, FButtonFlat = false, FToolBarVisible = false, FToolBarBuilt = false;
  TMainMenu* FMenu = nullptr;
  qxkit::TToolBarBtn* FAutoDropButton = nullptr;
};

// The one TQXSystem; nil when none exists.
TQXSystem* CurrentQXSystem();
// Lets a process close the main window through the system window again
// (tests: the first close of a process run closes the main window).
void ResetSystemFormClosed();

} // namespace qxproduct
