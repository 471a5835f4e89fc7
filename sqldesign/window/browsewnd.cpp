// The browse window and the link-kind chooser of the Database Container.
#include "sqlwindow/browsewnd.h"

#include "dialogkit.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxsystem.h"

namespace qxsdw {

QX_IMPLEMENT_CLASS(TQXSQLBrowseWnd, "QXSQLBrowse")
QX_IMPLEMENT_CLASS(TRelORTraWnd, "RelORTra")

namespace {

// The one window that BrowseDataSet reuses, or null. Application owns the window, so this pointer
// must be cleared whenever the window goes away.
TQXSQLBrowseWnd* Shared = nullptr;
constexpr int kDbModuleSection = 104;

} // namespace

TQXSQLBrowseWnd::TQXSQLBrowseWnd(TComponent* AOwner) : TForm(AOwner, 0) {
  SetName("QXSQLBrowseWnd");
  SetCaption("QXSQLBrowseWnd");
  SetBounds(Left(), Top(), 544, 375);
  // The form sees keys before the focused grid does, which lets Escape close the window from
  // inside the grid.
  SetKeyPreview(true);
  DBGrid1 = Place<TDBGrid>(this, "DBGrid1", 0, 0, 100, 100);
  DBGrid1->SetAlign(alClient);
  // Registers for the QXM_STATECHANGE messages that WndProc handles.
  qxfw::RegisterStateChangeControl(this);
}

TQXSQLBrowseWnd::~TQXSQLBrowseWnd() {
  // The test matters: a window being released late may already have been replaced by a new shared
  // one, which must stay registered.
  if (Shared == this) Shared = nullptr;
}

TQXSQLBrowseWnd* SharedBrowseWindow() { return Shared; }

// Null is ignored, so the call cannot detach the current dataset. The notification is moved from
// the old dataset to the new one; Notification relies on it to learn that the dataset is being
// destroyed.
void TQXSQLBrowseWnd::SetDataSet(TQXDataset* DataSet) {
  if (!DataSet) return;
  if (FDataSet) FDataSet->RemoveFreeNotification(this);
  FDataSet = DataSet;
  FDataSet->FreeNotification(this);
  DBGrid1->SetDataSource(DataSet->RelDataSource());
}

void TQXSQLBrowseWnd::Notification(TComponent* AComponent, TOperation Operation) {
  TForm::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FDataSet) {
    // The dataset is going away, so both the pointer and the grid's source must be dropped before
    // either is used again.
    FDataSet = nullptr;
    DBGrid1->SetDataSource(nullptr);
  }
}

void TQXSQLBrowseWnd::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (Key == VK_ESCAPE) {
    // Zero marks the key as handled.
    Key = 0;
    Close();
    return;
  }
  TForm::KeyDown(Key, Shift);
}

void TQXSQLBrowseWnd::DoClose(TCloseAction& Action) {
  TForm::DoClose(Action);
  // Closing destroys the window instead of hiding it; the destructor then clears Shared, and the
  // next BrowseDataSet builds a new one.
  Action = caFree;
}

// Leaving the design state ends the window: it is released once the message is handled.
void TQXSQLBrowseWnd::WndProc(TMessage& Message) {
  if (Message.Msg == qxfw::QXM_STATECHANGE) {
    if (Message.WParam != 0 && (Message.LParam & 0xFFFF) == qxfw::ssDesign) {
      // Cleared at once, not just in the destructor, so that a BrowseDataSet call before the
      // release takes effect does not show a dying window.
      if (Shared == this) Shared = nullptr;
      Release();
    }
    return;
  }
  TForm::WndProc(Message);
}

// Does nothing for a null or closed dataset. A window that is already open is pointed at the new
// dataset rather than joined by a second one.
void BrowseDataSet(TQXDataset* DataSet) {
  if (!DataSet || !DataSet->Active()) return;
  if (!Shared) {
    // Must come first, as Application becomes the owner of the new window.
    InitApplication();
    Shared = new TQXSQLBrowseWnd(Application);
  }
  if (Shared->DataSet() != DataSet) Shared->SetDataSet(DataSet);
  Shared->Show();
  Shared->BringToFront();
}

// ---- link-kind chooser ----

TRelORTraWnd::TRelORTraWnd(TComponent* AOwner) : TForm(AOwner, 0) {
  SetName("RelORTraWnd");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(240);
  SetClientHeight(140);
  SetCaption(qxfw::MsgText(kDbModuleSection, 100));
  RadioGroup1 = Place<TRadioGroup>(this, "RadioGroup1", 0, 0, 240, 90);
  RadioGroup1->SetAlign(alTop);
  RadioGroup1->SetCaption(qxfw::MsgText(kDbModuleSection, 101));
  // The order of the two items is fixed: SetKind and OkClick take index 0 as 'R' and index 1 as
  // 'T'.
  RadioGroup1->Items()->Add(qxfw::MsgText(kDbModuleSection, 102));
  RadioGroup1->Items()->Add(qxfw::MsgText(kDbModuleSection, 103));
  RadioGroup1->SetItemIndex(0);
  Button1 = Place<TButton>(this, "Button1", 0, 0, 75, 25);
  Button1->SetCaption(qxfw::MsgText(kDbModuleSection, 8));
  Button1->SetDefault(true);
  Button1->OnClick = TNotifyEvent::Bind<&TRelORTraWnd::OkClick>(this);
  Button2 = Place<TButton>(this, "Button2", 0, 0, 75, 25);
  Button2->SetCaption(qxfw::MsgText(kDbModuleSection, 55));
  Button2->SetCancel(true);
  // Cancel ends the dialog without passing through OkClick, so FKind keeps its earlier value.
  Button2->SetModalResult(mrCancel);
  // The buttons were created at 0, 0; this call gives them their real places.
  Resize();
}

// A letter other than R, in either case, selects the second item.
void TRelORTraWnd::SetKind(char Letter) { RadioGroup1->SetItemIndex(Letter == 'R' || Letter == 'r' ? 0 : 1); }

void TRelORTraWnd::OkClick(TObject*) {
  FKind = RadioGroup1->ItemIndex() == 1 ? 'T' : 'R';
  SetModalResult(mrOk);
}

// The buttons a third of the spare width apart, 10 pixels above the bottom; the group ends 10 above them.
void TRelORTraWnd::Resize() {
  TForm::Resize();
  // The form can be resized before its controls exist, for instance while the constructor sets the
  // client size.
  if (!Button1 || !Button2 || !RadioGroup1) return;
  // With a client area of 240 by 140 and buttons of 75 by 25, the gap is (240 - 150) / 3 = 30 and
  // the top is 105. The buttons stand at 30 and 135, and a group starting at 0 becomes 95 high.
  int gap = (ClientWidth() - Button1->Width() - Button2->Width()) / 3;
  int top = ClientHeight() - 10 - Button1->Height();
  Button1->SetBounds(gap, top, Button1->Width(), Button1->Height());
  Button2->SetBounds(Button1->Left() + Button1->Width() + gap, top, Button2->Width(), Button2->Height());
  RadioGroup1->SetHeight(top - 10 - RadioGroup1->Top());
}

} // namespace qxsdw
