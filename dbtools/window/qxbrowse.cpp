// The browse window over one data set, shared by the Database Container and BROWSE.
#include "dbwindow/qxbrowse.h"

#include "data/qxbrowse.h"
#include "data/qxtable.h"
#include "dbwindow/toolwindow.h"
#include "qxfw/qxsystem.h"

namespace qxdbw {

QX_IMPLEMENT_CLASS(TQXBrowseDataLink, "QXBrowse")
QX_IMPLEMENT_CLASS(TQXBrowseForm, "QXBrowse")

namespace {
TQXBrowseForm* Shared = nullptr;

struct TInstall {
  TInstall() {
    SetBrowseFormProc([](TQXDataset* DataSet) { ShowBrowseWindow(DataSet); });
  }
} install;
} // namespace

void TQXBrowseDataLink::ActiveChanged() { FForm->UpdateCaption(); }

TQXBrowseForm::TQXBrowseForm(TComponent* AOwner) : TForm(AOwner, 0), FLink(std::make_unique<TQXBrowseDataLink>(this)) {
  SetName("QXBrowseForm");
  SetPosition(poScreenCenter);
  SetBounds(Left(), Top(), 481, 375);
  AnnounceToolWindow(this);
  SetKeyPreview(true);
  qxfw::RegisterStateChangeControl(this);
  DBGrid = new TDBGrid(this);
  DBGrid->SetName("DBGrid");
  DBGrid->SetParent(this);
  DBGrid->SetAlign(alClient);
  UpdateCaption();
}

TQXBrowseForm::~TQXBrowseForm() {
  if (Shared == this) Shared = nullptr;
  FLink->SetDataSource(nullptr);
}

void TQXBrowseForm::SetDataSet(TQXDataset* Value) {
  if (FDataSet) FDataSet->RemoveFreeNotification(this);
  FDataSet = Value;
  TDataSource* Source = Value ? Value->RelDataSource() : nullptr;
  DBGrid->SetDataSource(Source);
  FLink->SetDataSource(Source);
  if (Value) Value->FreeNotification(this);
  UpdateCaption();
}

void TQXBrowseForm::UpdateCaption() {
  if (!FDataSet) {
    SetCaption("*****No Table*****");
    return;
  }
  std::string Text = FDataSet->Name();
  if (Text.empty())
    if (auto* Table = dynamic_cast<TQXTable*>(FDataSet)) Text = Table->GetTableName();
  if (Text.empty()) Text = FDataSet->ClassName();
  if (!FDataSet->Active()) Text += " <Non-Avtive>";
  SetCaption(Text);
}

void TQXBrowseForm::Notification(TComponent* AComponent, TOperation Operation) {
  TForm::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FDataSet && FDataSet) {
    FDataSet = nullptr;
    DBGrid->SetDataSource(nullptr);
    FLink->SetDataSource(nullptr);
    UpdateCaption();
    Close();
  }
}

// Escape closes only while no record is edited or inserted (the grid's Escape cancels those).
void TQXBrowseForm::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (Key == VK_ESCAPE && (!FDataSet || FDataSet->State() == dsBrowse || FDataSet->State() == dsInactive)) {
    Key = 0;
    Close();
    return;
  }
  TForm::KeyDown(Key, Shift);
}

void TQXBrowseForm::DoClose(TCloseAction& Action) {
  TForm::DoClose(Action);
  Action = caFree;
}

// Any switch of the system state ends the window once the message is handled.
void TQXBrowseForm::WndProc(TMessage& Message) {
  if (Message.Msg == qxfw::QXM_STATECHANGE) {
    if (Message.WParam != 0) {
      if (Shared == this) Shared = nullptr;
      Release();
    }
    return;
  }
  TForm::WndProc(Message);
}

void ShowBrowseWindow(TQXDataset* DataSet) {
  if (!Shared) {
    InitApplication();
    Shared = new TQXBrowseForm(Application);
  }
  Shared->SetDataSet(DataSet);
  Shared->Show();
  Shared->BringToFront();
}

TQXBrowseForm* BrowseWindow() { return Shared; }

} // namespace qxdbw
