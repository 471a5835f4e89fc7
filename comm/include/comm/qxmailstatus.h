// The mail status window: which message, how many, the subject, the progress
// and the status text of a running mail operation, and a button that stops it.
#pragma once
#include "ui/buttons.h"
#include "ui/forms.h"
#include "ui/panel.h"

class TQXMail;

class TMessageForm : public TForm {
  QX_CLASS(TMessageForm, TForm)
  explicit TMessageForm(TComponent* AOwner);
  TPanel *Panel1, *Panel2, *Panel3, *Panel4, *Panel5, *Panel6, *Panel7, *P1, *P2, *P3, *P4, *P5;
  TBitBtn* BitBtn1;
  TQXMail* Mail = nullptr;
  void BitBtn1Click(TObject* Sender);
  // Only the status line and the button (GetMailCount).
  void CompactLayout();
};

// The one status window shown now, or nil.
extern TMessageForm* MessageForm;
