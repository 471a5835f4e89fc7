// The kit's system window (unit RTSystem): a wide, low window at the top of
// the screen with the kit's menu, the tool bar, a splitter and the component
// palette. TRTSystem owns the window and is the kit's system-window component.
#pragma once

#include <string>

#include "ui/bevel.h" // platform/ui
#include "ui/menus.h" // platform/ui
#include "ui/panel.h" // platform/ui
#include "ui/timer.h" // platform/ui
#include "qxfw/rtintf.h"
#include "kit/compal.h"
#include "kit/rtctrls.h"
#include "kit/rttoolbar.h"

namespace qxkit {

class TFrmRTSystem : public TRTForm {
  QX_CLASS(TFrmRTSystem, TRTForm)
  explicit TFrmRTSystem(TComponent* AOwner);
  virtual int ContentHeight();
  void ArrangeBars();
  void PlaceSplitter();
  void WndProc(TMessage& Message) override;

  TBevel* Bevel1 = nullptr;
  TPanel* PanelBar = nullptr;
  TTimer* Timer1 = nullptr;
  TMainMenu* RTMenu = nullptr;
  TRTToolBar* SysToolBar = nullptr;
  TRTComponentPalette* SysPalette = nullptr;
  bool Dragging = false;
  bool AutoHide = false;

  // The splitter: pressed, moved (X limited to 1 .. palette end less four buttons), released.
  void PanelBarMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  // The right end of the splitter's range, in window client coordinates.
  int SplitterLimit() const;
  // The window manager's window menu takes no entries of a program: while the menu bar
  // is hidden, the window's pop-up menu carries the entry that brings it back.
  void SetMenuRestoreEntry(bool On);
  TPopupMenu* SysPopup = nullptr;
  void RollUp();
  void Unroll();
  void Timer1Timer(TObject* Sender);
  // OnClose: the layout is saved; with another main form the user is asked
  // whether to end the program, and the window stays.
  void FormClose(TObject* Sender, TCloseAction& Action);

 protected:
  void Resize() override;

 private:
  void BuildMenu();
  void CreateToolBar();
  void CreatePalette();
  void InitWindow();
  bool FAppMinimized = false;
};

class TRTSystem : public qxfw::TRTISystem {
  QX_CLASS(TRTSystem, qxfw::TRTISystem)
  explicit TRTSystem(TComponent* AOwner);
  ~TRTSystem() override;

  TMainMenu* GetMenu() override;
  void SetActive(bool Value) override;
  void SetMenu(TMainMenu* Menu) override;
  int32_t GetStyle() const { return FStyle; }
  void SetStyle(int32_t Value) { FStyle = Value; }
  void SetShowForm(bool Value) override;
  void SetAutoScrHide(bool Value) override;
  void AddToPalette(const std::string& PageName, TClass ComponentClass, const std::string& GlyphName) override;
  void SetInspector(TComponent* Component);
  TComponent* Inspector() const { return FInspector; }
  TRTToolBar* GetToolBar() const;
  TRTComponentPalette* GetPalette() const;
  TFrmRTSystem* Window() const { return FWindow; }
  void ShowToolBar(bool Visible);
  void SetUpToolBar();
  void AddDefaultButtons();
  void AddMenuButton(TMenuItem* Item, const std::string& GroupCaption);
  TNotifyEvent OnActivate;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TFrmRTSystem* FWindow = nullptr;
  TComponent* FInspector = nullptr;
  int32_t FStyle = 0;
  bool FLayoutReported = false;
};

// The system component's caption: "Framix - " and the program's file name.
std::string SystemCaption();

} // namespace qxkit
