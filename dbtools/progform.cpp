/*
 * Builds a small window with a line of text above a progress bar; it never moves the bar itself,
 * so callers set the maximum and position of ProgressBar1 directly.
 */
#include "dbtools/progform.h"

#include "qxfw/qxmsgman.h"
#include "ui/comctrls.h"
#include "ui/stdctrls.h"

QX_BEGIN_CLASS(TProgressForm, "ProgForm")
QX_END_CLASS(TProgressForm)

namespace {

void ListRows(const qxfw::TAddMessageRow& add) {
  add(0, "capProgressForm", "Operating...");
  add(1, "lblWait_a_moument", "Please wait for a moument...");
}

const qxfw::TMessageSectionRegistrar registrar("ProgressForm", kProgressFormSection, ListRows);

} // namespace

TProgressForm::TProgressForm(TComponent* AOwner) : TForm(AOwner, 0) {
  SetName("ProgressForm");
  SetPosition(poScreenCenter);
  SetClientWidth(296);
  SetClientHeight(61);
  Label1 = new TLabel(this);
  Label1->SetName("Label1");
  Label1->SetBounds(16, 8, 264, 13);
  Label1->SetParent(this);
  ProgressBar1 = new TProgressBar(this);
  ProgressBar1->SetName("ProgressBar1");
  ProgressBar1->SetBounds(16, 30, 264, 16);
  ProgressBar1->SetMin(0);
  // Only a starting value; PackTables replaces it with its number of tables.
  ProgressBar1->SetMax(100);
  ProgressBar1->SetParent(this);
  // Runs last because it writes to Label1, which must exist by then.
  FormCreate(this);
}

void TProgressForm::FormCreate(TObject*) {
  SetCaption(qxfw::MsgText(kProgressFormSection, 0));
  Label1->SetCaption(qxfw::MsgText(kProgressFormSection, 1));
}
