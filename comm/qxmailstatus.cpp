// TMessageForm: the mail status window.
#include "comm/qxmailstatus.h"

#include "comm/qxmail.h"
#include "comm/qxpopclient.h"
#include "comm/qxsmtp.h"

// Shows the progress of a mail call in one window that all mail components share through this
// pointer; null means that none is open. TQXMail creates the window, writes into P1 to P5 and
// frees it, while the button merely asks the component to stop.
TMessageForm* MessageForm = nullptr;

namespace {
TPanel* MakePanel(TWinControl* Parent, const char* Name, int Left, int Top, int Width, int Height) {
  auto* p = new TPanel(Parent->Owner() ? Parent->Owner() : Parent);
  p->SetName(Name);
  p->SetParent(Parent);
  p->SetBounds(Left, Top, Width, Height);
  p->SetCaption("");
  p->Font()->SetColor(clNavy);
  p->Font()->SetHeight(-16);
  return p;
}
} // namespace

TMessageForm::TMessageForm(TComponent* AOwner) : TForm(AOwner, 0) {
  SetName("MessageForm");
  SetBorderStyle(bsDialog);
  SetBorderIcons(TBorderIcons());
  SetPosition(poScreenCenter);
  SetClientWidth(348);
  SetClientHeight(179);
  Panel1 = MakePanel(this, "Panel1", 0, 0, 348, 140);
  Panel1->SetAlign(alTop);
  Panel2 = MakePanel(this, "Panel2", 0, 140, 348, 39);
  Panel2->SetAlign(alClient);
  TPanel** captions[] = {&Panel3, &Panel4, &Panel5, &Panel6, &Panel7};
  TPanel** values[] = {&P1, &P2, &P3, &P4, &P5};
  const char* cn[] = {"Panel3", "Panel4", "Panel5", "Panel6", "Panel7"};
  const char* vn[] = {"P1", "P2", "P3", "P4", "P5"};
  // Row i starts at 28 * i, so the five rows fill the 140 units of Panel1 exactly.
  for (int i = 0; i < 5; ++i) {
    *captions[i] = MakePanel(Panel1, cn[i], 0, 28 * i, 97, 28);
    *values[i] = MakePanel(Panel1, vn[i], 98, 28 * i, 250, 28);
    (*values[i])->SetColor(TColor(0x0080FFFF)); // light yellow
  }
  BitBtn1 = new TBitBtn(this);
  BitBtn1->SetName("BitBtn1");
  BitBtn1->SetParent(Panel2);
  BitBtn1->SetBounds(120, 8, 97, 25);
  BitBtn1->Font()->SetColor(clNavy);
  BitBtn1->OnClick = TNotifyEvent::Bind<&TMessageForm::BitBtn1Click>(this);
  SetCaption(TQXMail::Text(101));
  Panel3->SetCaption(TQXMail::Text(102));
  Panel4->SetCaption(TQXMail::Text(103));
  Panel5->SetCaption(TQXMail::Text(104));
  Panel6->SetCaption(TQXMail::Text(105));
  Panel7->SetCaption(TQXMail::Text(106));
  BitBtn1->SetCaption(TQXMail::Text(107));
}

// The window stays open here; it closes when the stopped call runs its cleanup. Mail may still be
// unset before OpenStatusWindow ties the form to a component.
void TMessageForm::BitBtn1Click(TObject*) {
  if (!Mail) return;
  Mail->RequestStop();
}

// Leaves only the message row, moved to the top, and the button: 28 + 39 gives the height of 67.
void TMessageForm::CompactLayout() {
  for (TPanel* p : {Panel3, Panel4, Panel5, Panel6, P1, P2, P3, P4}) p->SetVisible(false);
  Panel7->SetTop(0);
  P5->SetTop(0);
  Panel1->SetHeight(28);
  Panel2->SetTop(28);
  SetClientHeight(67);
}

QX_IMPLEMENT_CLASS(TMessageForm, "QXMail")
