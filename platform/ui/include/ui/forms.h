// Forms, the application object, the screen and data modules.
#pragma once
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "ui/controls.h"

class TForm;
class TMainMenu;
class TCustomForm;
class TDataModule;
class TApplication;
class TScreen;

QX_ENUM(TFormBorderStyle, bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin);
QX_ENUM(TBorderIcon, biSystemMenu, biMinimize, biMaximize, biHelp);
QX_SET(TBorderIcons, TBorderIcon);
QX_ENUM(TFormStyle, fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop);
QX_ENUM(TPosition, poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter);
QX_ENUM(TWindowState, wsNormal, wsMinimized, wsMaximized);
QX_ENUM(TCloseAction, caNone, caHide, caFree, caMinimize);
QX_ENUM(TFormStateItem, fsCreating, fsVisible, fsShowing, fsModal, fsCreatedMDIChild, fsActivated);
QX_SET(TFormState, TFormStateItem);

using TModalResult = int;
enum : int {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrAbort = 3,
  mrRetry = 4,
  mrIgnore = 5,
  mrYes = 6,
  mrNo = 7,
  mrAll = 8
};

QX_EVENT(TCloseEvent, void(TObject* Sender, TCloseAction& Action));
QX_EVENT(TCloseQueryEvent, void(TObject* Sender, bool& CanClose));

// Help requests: handled = the answer; CallHelp false keeps the help file closed.
QX_EVENT(THelpEvent, bool(uint16_t Command, intptr_t Data, bool& CallHelp));

// Help commands (the Data of HELP_KEY, HELP_PARTIALKEY and HELP_COMMAND is a const char*).
enum : uint16_t {
  HELP_CONTEXT = 0x0001,
  HELP_QUIT = 0x0002,
  HELP_INDEX = 0x0003,
  HELP_CONTENTS = 0x0003,
  HELP_HELPONHELP = 0x0004,
  HELP_SETINDEX = 0x0005,
  HELP_SETCONTENTS = 0x0005,
  HELP_CONTEXTPOPUP = 0x0008,
  HELP_FORCEFILE = 0x0009,
  HELP_CONTEXTMENU = 0x000A,
  HELP_FINDER = 0x000B,
  HELP_WM_HELP = 0x000C,
  HELP_SETPOPUP_POS = 0x000D,
  HELP_KEY = 0x0101,
  HELP_COMMAND = 0x0102,
  HELP_PARTIALKEY = 0x0105,
  HELP_MULTIKEY = 0x0201,
  HELP_SETWINPOS = 0x0203,
};
// What WM_HELP carries (LParam points to it).
enum : int { HELPINFO_WINDOW = 1, HELPINFO_MENUITEM = 2 };
struct THelpInfo {
  UINT cbSize = sizeof(THelpInfo);
  int iContextType = HELPINFO_WINDOW;
  int iCtrlId = 0;
  HWND hItemHandle = 0;
  uintptr_t dwContextId = 0;
  TPoint MousePos;
};
// Opens a help address (a file URL); answers whether it could. Replaceable so that tests
// see the address; by default the desktop opens it.
using THelpOpener = std::function<bool(const std::string& Url)>;
extern THelpOpener HelpOpener;
// Opens an address (a web link) with the desktop, through HelpOpener when one is set.
bool OpenUrl(const std::string& Url);
// The address a help request on HelpFile comes to: empty when the file does not exist or the
// command opens nothing.
std::string HelpUrl(const std::string& HelpFile, uint16_t Command, intptr_t Data);

// Error texts of the form layer.
QX_EXCEPTION(EInvalidOperationUI, EInvalidOperation);

class TScrollingWinControl : public TWinControl {
  QX_CLASS(TScrollingWinControl, TWinControl)
  explicit TScrollingWinControl(TComponent* AOwner) : TWinControl(AOwner) {}
  bool AutoScroll() const { return FAutoScroll; }
  void SetAutoScroll(bool V) { FAutoScroll = V; }
  // Holds the ranges while children are placed: CalcAutoRange does nothing until as many
  // EnableAutoRange as DisableAutoRange have come, and the last one computes them.
  void DisableAutoRange() { ++FAutoRangeCount; }
  void EnableAutoRange();
  bool AutoRangeDisabled() const { return FAutoRangeCount > 0; }
  // With AutoScroll the ranges follow the children's extent (a container that scrolls).
  virtual void CalcAutoRange() {}
  // Scrolls so that a child lies wholly inside the client area (a container that scrolls).
  virtual void ScrollInView(TControl* AControl) {}

 protected:
  bool FAutoScroll = true;
  int FAutoRangeCount = 0;
};

class TCustomForm : public TScrollingWinControl {
  QX_CLASS(TCustomForm, TScrollingWinControl)
  explicit TCustomForm(TComponent* AOwner);
  // A form made without reading a form image (the class library's CreateNew).
  TCustomForm(TComponent* AOwner, int Dummy);
  ~TCustomForm() override;
  void BeforeDestruction() override;

  void Show();
  void Hide();
  virtual int ShowModal();
  void Close();
  virtual bool CloseQuery();
  void Release(); // frees the form once the messages queued before it are handled
  void SetFocus() override;
  bool SetFocusedControl(TWinControl* Control);
  void FocusControl(TWinControl* Control);
  void DefocusControl(TWinControl* Control, bool Removing);
  bool CanFocus() const override { return Visible() && Enabled(); }

  TWinControl* ActiveControl() const { return FActiveControl; }
  void SetActiveControl(TWinControl* Control);
  TWinControl* FocusedControl() const { return FFocusedControl; }
  bool Active() const { return FActive; }
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle V);
  TBorderIcons BorderIcons() const { return FBorderIcons; }
  void SetBorderIcons(TBorderIcons V);
  TFormStyle FormStyle() const { return FFormStyle; }
  virtual void SetFormStyle(TFormStyle V);
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition V);
  TWindowState WindowState() const { return FWindowState; }
  virtual void SetWindowState(TWindowState V);
  bool KeyPreview() const { return FKeyPreview; }
  void SetKeyPreview(bool V) { FKeyPreview = V; }
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult V);
  TFormState FormState() const { return FFormState; }
  TComponent* Menu() const { return FMenu; }
  void SetMenu(TComponent* V);
  TIcon* Icon() const { return FIcon.get(); }
  int PixelsPerInch() const { return ScreenPixelsPerInch; }
  void SetPixelsPerInch(int) {}
  int TextHeight() const { return FTextHeight; }
  void SetTextHeight(int V) { FTextHeight = V; }
  bool OldCreateOrder() const { return FOldCreateOrder; }
  void SetOldCreateOrder(bool V) { FOldCreateOrder = V; }
  bool Scaled() const { return FScaled; }
  void SetScaled(bool V) { FScaled = V; }
  TCanvas* Canvas() const { return FCanvas.get(); }
  // A new bitmap (the caller owns it) holding the client area as it is painted now,
  // the form's children included.
  TBitmap* GetFormImage();
  // Prints the form's image on one page of the current printer (Printer()), at its top left,
  // scaled from the screen's to the printer's resolution.
  void Print();
  // Whether the form's window accepts files dropped from the desktop (WM_DROPFILES, ui/dropfiles.h).
  bool DropTarget() const { return FDropTarget; }
  void SetDropTarget(bool V);
  // Tells the active control that a mode of Sender's is cancelled (CM_CANCELMODE):
  // a drop-down list closes, the mouse capture ends.
  void SendCancelMode(TControl* Sender);
  // The control that holds an in-place object; stored as it is, forgotten when it goes.
  TWinControl* ActiveOleControl() const { return FActiveOleControl; }
  void SetActiveOleControl(TWinControl* V) { FActiveOleControl = V; }
  IDesignerHook* Designer() const { return FDesigner; }
  // A designer that takes the form back gives it the active control it was read with.
  void SetDesigner(IDesignerHook* V);
  void CenterOnScreen();
  // Border and caption of the window frame that the form's Width and Height include; a shown
  // menu bar counts in the caption.
  void NonClientSize(int& Border, int& Caption) const;
  // The main menu shown as the window's menu bar: the form's Menu at run time, nil otherwise.
  TMainMenu* MenuBar() const;
  // A form placed in a parent control (other than an MDI child) is a child window inside that
  // control's client area, with a non-client frame of its own: a caption bar that moves it, a
  // sizing border, WM_NCHITTEST, WM_NCPAINT and the other non-client messages (ui/messages.h).
  bool IsChildWindow() const;
  // The caption bar of a child window, in window coordinates (empty without a caption).
  TRect ChildCaptionRect() const;
  void SetParent(TWinControl* AParent) override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

  // MDI
  HWND ClientHandle(); // the MDI client area of an fsMDIForm
  int MDIChildCount() const;
  TForm* MDIChildren(int I) const;
  TForm* ActiveMDIChild() const;
  void Cascade();
  void Tile();
  void ArrangeIcons();
  void Next();
  void Previous();

  const char* WidgetKind() const override { return "form"; }
  void SetVisible(bool V) override;
  TRect GetClientRect() const override;
  bool Showing() const override { return FVisible; }
  TPoint GetClientOrigin() const override;
  void WndProc(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;

  // Help of the form: a help file of its own (else the application's) and OnHelp.
  const std::string& HelpFile() const { return FHelpFile; }
  void SetHelpFile(const std::string& V) { FHelpFile = V; }
  THelpEvent OnHelp;

  TNotifyEvent OnActivate, OnCreate, OnDeactivate, OnDestroy, OnHide, OnPaint, OnShow;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;

 protected:
  virtual void DoCreate();
  virtual void DoDestroy();
  virtual void DoShow();
  virtual void DoHide();
  virtual void DoClose(TCloseAction& Action);
  virtual void Activate();
  virtual void Deactivate();
  virtual void Paint();
  void Loaded() override;
  // The form's controls, then (when the form is the root) the components it
  // owns that have no parent: menus, data sets, dialogs, timers.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void PaintWindow(void* DC) override;
  void CreateWindowHandle() override;
  void CloseModal();
  void SetActive(bool V);
  void AlignControlsHook(const TRect& Remaining) override;
  friend class TApplication;
  friend class TScreen;
  friend struct TControlMessages;
  friend struct TWidgetBridge;

  TWinControl* FActiveControl = nullptr;
  // The active control the form was read with or its designer's user set: the focus of
  // a running form moves FActiveControl, never this.
  TWinControl* FStoredActiveControl = nullptr;
  TWinControl* FFocusedControl = nullptr;
  TWinControl* FActiveOleControl = nullptr;
  bool FActive = false;
  TFormBorderStyle FBorderStyle = bsSizeable;
  TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
  TFormStyle FFormStyle = fsNormal;
  TPosition FPosition = poDesigned;
  TWindowState FWindowState = wsNormal;
  bool FKeyPreview = false;
  TModalResult FModalResult = mrNone;
  TFormState FFormState;
  TComponent* FMenu = nullptr;
  std::unique_ptr<TIcon> FIcon;
  std::unique_ptr<TControlCanvas> FCanvas;
  int FTextHeight = 13;
  bool FOldCreateOrder = false, FScaled = true;
  IDesignerHook* FDesigner = nullptr;
  bool FCreated = false;
  bool FDropTarget = false;
  std::string FHelpFile;

 private:
  // A caption drag or border drag of a child window: the part pressed, the screen point of the
  // press and the bounds then.
  struct TFrameTrack {
    UINT Hit = 0;
    TPoint Start;
    TRect Bounds;
  };
  TFrameTrack FTrack;
  void ChildFrameMessage(TMessage& Message);
  void TrackFrame(TPoint ScreenPoint);
  void PaintChildFrame(void* DC);
  TPoint WindowScreenOrigin() const;
};

class TForm : public TCustomForm {
  QX_CLASS(TForm, TCustomForm)
  explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
  TForm(TComponent* AOwner, int Dummy) : TCustomForm(AOwner, Dummy) {}
};

class TDataModule : public TComponent {
  QX_CLASS(TDataModule, TComponent)
  explicit TDataModule(TComponent* AOwner);
  TDataModule(TComponent* AOwner, int Dummy);
  ~TDataModule() override;
  void BeforeDestruction() override;
  void Loaded() override;
  // Its image holds the components it owns that have no parent.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  TNotifyEvent OnCreate, OnDestroy;
  TPoint DesignOffset, DesignSize;
  bool OldCreateOrder = false;

 private:
  void Init();
};

// A queued message as the loop sees it.
struct TMsg {
  HWND hwnd = 0;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  uint32_t time = 0;
  TPoint pt;
};
QX_EVENT(TMessageEvent, void(TMsg& Msg, bool& Handled));
QX_EVENT(TExceptionEvent, void(TObject* Sender, Exception* E));
QX_EVENT(TIdleEvent, void(TObject* Sender, bool& Done));

// A hook in front of every queued message of the application (posted messages
// and window-system input), like the control hooks.
class TApplicationHook {
 public:
  virtual ~TApplicationHook() = default;
  virtual void HookMessage(TMsg& Msg, bool& Handled, const std::function<void(TMsg&, bool&)>& Next) = 0;
};
// Hooks of the application's hidden window (HookMainWindow): true = handled.
using TWindowHook = std::function<bool(TMessage& Message)>;

class TApplication : public TComponent {
  QX_CLASS(TApplication, TComponent)
  explicit TApplication(TComponent* AOwner);
  ~TApplication() override;
  void BeforeDestruction() override;

  void Initialize() {}
  // Creates a form owned by the application; the first becomes the main form.
  template <class F>
  void CreateForm(F*& Reference) {
    Reference = nullptr;
    F* form = new F(this);
    Reference = form;
    if (!FMainForm) SetMainForm(form);
  }
  void Run();
  void ProcessMessages();
  void HandleMessage(); // waits for and handles one batch of messages, then idles
  void Terminate();
  bool Terminated() const { return FTerminated; }
  void HandleException(TObject* Sender);
  void ShowException(const std::exception& E);
  void Minimize();
  void Restore();
  void BringToFront();
  HWND Handle() const { return FHandle; }

  TForm* MainForm() const { return FMainForm; }
  void SetMainForm(TForm* F);
  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& V);
  TIcon* Icon() const { return FIcon.get(); }
  std::string ExeName() const;
  bool Active() const { return FActive; }

  // Hints
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& V);
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool V) { FShowHint = V; }
  int HintPause = 500, HintHidePause = 2500;
  TColor HintColor = clInfoBk;
  void ActivateHint(TPoint CursorPos);
  void HintMouseMessage(TControl* Control, TMessage& Message);
  void CancelHint();
  TControl* HintControl() const { return FHintControl; }

  void HookMainWindow(TWindowHook Hook, const void* Identity);
  void UnhookMainWindow(const void* Identity);
  void AddHook(TApplicationHook* Hook);
  void RemoveHook(TApplicationHook* Hook);
  // The queued-message path: hooks, OnMessage, then the target. True = handled.
  bool FilterMessage(TMsg& Msg);
  // Nested loops of modal forms, outermost first.
  int ModalLevel() const { return FModalLevel; }

  // Help: the active form's OnHelp, then the application's, may answer; otherwise the help
  // file (the active form's when it names one) is opened at the topic.
  const std::string& HelpFile() const { return FHelpFile; }
  void SetHelpFile(const std::string& V) { FHelpFile = V; }
  std::string CurrentHelpFile() const;
  bool HelpCommand(int Command, intptr_t Data);
  bool HelpContext(int Context);
  bool HelpJump(const std::string& JumpID);
  bool HelpKeyword(const std::string& Keyword);
  THelpEvent OnHelp;

  TNotifyEvent OnActivate, OnDeactivate, OnHint, OnMinimize, OnRestore, OnShowHint;
  TMessageEvent OnMessage;
  TExceptionEvent OnException;
  TIdleEvent OnIdle;

 private:
  void WndProc(TMessage& Message);
  void Idle();
  friend class TCustomForm;
  friend class TControl;
  bool DoOnHelp(int Command, intptr_t Data, bool& CallHelp);
  TForm* FMainForm = nullptr;
  std::string FTitle, FHint, FHelpFile;
  std::unique_ptr<TIcon> FIcon;
  bool FTerminated = false, FActive = true, FShowHint = true, FRunning = false;
  HWND FHandle = 0;
  std::vector<std::pair<const void*, TWindowHook>> FWindowHooks;
  std::vector<TApplicationHook*> FHooks;
  TControl* FHintControl = nullptr;
  int FModalLevel = 0;
};

QX_EVENT(TActiveChangeEvent, void(TObject* Sender));

class TScreen : public TComponent {
  QX_CLASS(TScreen, TComponent)
  explicit TScreen(TComponent* AOwner);
  ~TScreen() override;

  // Forms in z-order, the active one first.
  int FormCount() const;
  TForm* Forms(int I) const; // nil outside the list
  int CustomFormCount() const { return int(FCustomForms.size()); }
  TCustomForm* CustomForms(int I) const { return I >= 0 && I < CustomFormCount() ? FCustomForms[size_t(I)] : nullptr; }
  int DataModuleCount() const { return int(FDataModules.size()); }
  TDataModule* DataModules(int I) const { return I >= 0 && I < DataModuleCount() ? FDataModules[size_t(I)] : nullptr; }
  TForm* ActiveForm() const { return FActiveForm; }
  TCustomForm* ActiveCustomForm() const { return FActiveCustomForm; }
  TWinControl* ActiveControl() const { return FActiveControl; }

  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor V);
  // Cursor shapes by number: the stock ones (negative) and those added by programs.
  bool HasCursor(TCursor Index) const;
  void SetCursors(TCursor Index, const TBitmap& Shape, TPoint HotSpot);
  TStrings* Fonts();
  TStrings* Imes();
  int Width() const;
  int Height() const;
  int DesktopWidth() const { return Width(); }
  int DesktopHeight() const { return Height(); }
  int PixelsPerInch() const { return ScreenPixelsPerInch; }
  TFont* HintFont() const { return FHintFont.get(); }
  TFont* IconFont() const { return FIconFont.get(); }
  TFont* MenuFont() const { return FMenuFont.get(); }

  TNotifyEvent OnActiveControlChange, OnActiveFormChange;

 private:
  friend class TCustomForm;
  friend class TDataModule;
  friend class TApplication;
  void AddForm(TCustomForm* F);
  void RemoveForm(TCustomForm* F);
  void BringFormToFront(TCustomForm* F);
  void SetActiveForm(TCustomForm* F);
  void SetActiveControl(TWinControl* C);
  void AddDataModule(TDataModule* D);
  void RemoveDataModule(TDataModule* D);
  std::vector<TCustomForm*> FCustomForms;
  std::vector<TDataModule*> FDataModules;
  TForm* FActiveForm = nullptr;
  TCustomForm* FActiveCustomForm = nullptr;
  TWinControl* FActiveControl = nullptr;
  TCursor FCursor = crDefault;
  std::unique_ptr<TStringList> FFonts, FImes;
  std::unique_ptr<TFont> FHintFont, FIconFont, FMenuFont;
  std::vector<TCursor> FCustomCursors;
};

// The two singletons, made on first use (the program's first form needs them).
extern TApplication* Application;
extern TScreen* Screen;
void InitApplication(); // makes both when they do not exist
void DoneApplication(); // frees them (forms owned by the application go with it)
