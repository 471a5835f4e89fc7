// The system's own dialog form: icon, message, error rows, details and a
// button row laid out at run time around the message, shown modally as the
// real presenter of the message dialogs; and the control sizing helpers it uses.
#pragma once

#include <functional>
#include <string>

#include "ui/forms.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxlayout.h"

class TLabel;
class TCustomLabel;
class TButton;
class TBitBtn;
class TMemo;
class TEdit;
class TCheckBox;
class TPanel;
class TGraphicControl;
class TWinControl;

namespace qxfw {

// Where message texts wrap: half the screen width (400 before a screen exists).
int DialogWrapWidth();

// The font of the message dialogs. The project options install a provider that
// gives their dialog font; without one (or after an empty provider is set) the
// dialogs take the font a new form has.
using TDialogFontProvider = std::function<void(TFont& Font)>;
// Answers the provider it replaces.
TDialogFontProvider SetDialogFontProvider(TDialogFontProvider Provider);
void GetDialogFont(TFont& Font);

class TQXDialogForm : public TForm {
  QX_CLASS(TQXDialogForm, TForm)
  explicit TQXDialogForm(TComponent* AOwner);
  ~TQXDialogForm() override;

  // Sets mode, icon, texts and buttons of the request and lays the form out.
  void Prepare(const TDialogRequest& Request);
  // Shows the form modally and answers the pressed button and the check box.
  TDialogAnswer Execute();

  TPanel *Panel1, *Panel2, *Panel3;
  TGraphicControl* Image;
  TLabel *MsgStr, *CodeStr, *ObjStr, *CodeTitle, *ObjTitle, *MsgTitle;
  TMemo* MsgMemo;
  TButton *OKBtn, *CancelBtn, *YesBtn, *NoBtn, *IgnoreBtn, *WatchBtn, *QuitBtn;
  TCheckBox* CheckBox1;

  int Mode = dmMessage, IconKind = ikNone, ButtonCount = 0, ButtonWidth = 0;
  bool ShowAgain = true;

  void WndProc(TMessage& Message) override;

 protected:
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void DoClose(TCloseAction& Action) override;

 public:
  TButton* ButtonOf(TDialogButton B) const;
  void WatchClick(TObject* Sender);
  void CheckClick(TObject* Sender);
  TForm* WatchWindow() const { return FWatch; }

 private:
  TForm* FWatch = nullptr;
};

// The design password prompt.
class TPasswordFrm : public TForm {
  QX_CLASS(TPasswordFrm, TForm)
  explicit TPasswordFrm(TComponent* AOwner);
  TLabel* lblPassword;
  TEdit* edtPassword;
  TButton *btnOK, *btnCancel;
  void Relayout();
  void WndProc(TMessage& Message) override;

 protected:
  // Esc cancels and Enter confirms, wherever the focus is.
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
};

// The form designer's system-window procedure: every dialog form is handed to
// it when made, so the designer kit records it as one of its root components.
using TDialogMadeProc = std::function<void(TComponent* Dialog)>;
void SetDialogMadeProc(TDialogMadeProc Proc);
// Hands a system window (a dialog form, a tool window) to that procedure; nothing
// while none is set.
void AnnounceSystemWindow(TComponent* Window);

// Installs the dialog form as the presenter of the message dialogs (the
// program calls it once at start-up). A test hook still takes precedence.
void InstallDialogForms();
// A modeless stay-on-top notice without buttons, one at a time: Show false
// frees it; shown again it is laid out anew (centred without a position).
void ShowFloatingMessage(bool Show, const std::string& Title, const std::string& Text, int Top, int Left);
TQXDialogForm* FloatingMessageForm();
// Shows one request in a dialog form (or the password form) and answers it.
TDialogAnswer PresentDialogForm(const TDialogRequest& Request);
// The watch window class Watch shows; none registered hides nothing but
// leaves Watch without effect.
using TWatchWindowFactory = TForm* (*)(TComponent* Owner);
void RegisterWatchWindow(TWatchWindowFactory Factory);

} // namespace qxfw
