// The progress window "Operating..." of the workshop's listings and the pack tool.
#pragma once

#include "ui/forms.h"

class TLabel;
class TProgressBar;

constexpr int kProgressFormSection = 195;

class TProgressForm : public TForm {
  QX_CLASS(TProgressForm, TForm)
  explicit TProgressForm(TComponent* AOwner);
  TLabel* Label1;
  TProgressBar* ProgressBar1;
  void FormCreate(TObject* Sender);
};
