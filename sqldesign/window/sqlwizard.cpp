// The query wizard, the one-line prompt, the query result window and the add-table dialog.
#include "sqlwindow/sqlwizard.h"

#include "data/qxdbcom.h"
#include "data/qxdbdefs.h"
#include <algorithm>

#include "dialogkit.h"
#include "rtl/sysutils.h"
#include "sqldesign/sqlmsg.h"
#include "ui/dialogs.h"

namespace qxsdw {

QX_IMPLEMENT_CLASS(TfrmSQLWizard1, "SQLWizard1")
QX_IMPLEMENT_CLASS(TfrmSQLWizard2, "SQLWizard2")
QX_IMPLEMENT_CLASS(TSQlGeneralEditor, "SQLGEditor")
QX_IMPLEMENT_CLASS(TfrmSQLResult, "SQLShowResult")
QX_IMPLEMENT_CLASS(TAddSQLWND, "AddSQLDB")

using qxsd::SQLMsg;

// ---- wizard, step 1 ----

TfrmSQLWizard1::TfrmSQLWizard1(TComponent* AOwner) : TForm(AOwner, 0) {
  SetName("frmSQLWizard1");
  SetupToolDialog(this, SQLMsg(88), 360, 280);
  SetBorderStyle(bsDialog);
  Label1 = Place<TLabel>(this, "Label1", 10, 10, 50, 16);
  Label1->SetAutoSize(true);
  Label1->SetCaption(SQLMsg(89));
  Label4 = Place<TLabel>(this, "Label4", 0, 10, 120, 16);
  Label4->SetAutoSize(true);
  Label4->SetCaption("table for query");
  lstTables = Place<TListBox>(this, "lstTables", 10, 30, 340, 170);
  Label2 = Place<TLabel>(this, "Label2", 10, 212, 50, 16);
  Label2->SetAutoSize(true);
  Label2->SetCaption(SQLMsg(90));
  edtAlias = Place<TEdit>(this, "edtAlias", 0, 208, 100, 21);
  btnNext = Place<TButton>(this, "btnNext", 182, 244, 80, 25);
  btnNext->SetCaption(SQLMsg(91));
  btnNext->SetDefault(true);
  // Stays disabled until a table is selected, because the next step needs a row.
  btnNext->SetEnabled(false);
  btnNext->SetModalResult(mrOk);
  BitBtn1 = Place<TBitBtn>(this, "BitBtn1", 270, 244, 80, 25);
  BitBtn1->SetKind(bkCancel);
  BitBtn1->SetCaption(SQLMsg(78));
  BitBtn1->SetModalResult(mrNone); // asks first
  // Label4 just right of Label1, the alias edit just right of its label up to the list's right edge.
  Label4->SetLeft(Label1->Left() + Label1->Width() + 1);
  edtAlias->SetLeft(Label2->Left() + Label2->Width() + 1);
  // Width counts from the left edge just set, so the order matters. With a label 60 wide the edit
  // starts at 71 and gets 350 - 71 = 279.
  edtAlias->SetWidth(lstTables->Left() + lstTables->Width() - edtAlias->Left());
  lstTables->OnClick = TNotifyEvent::Bind<&TfrmSQLWizard1::TablesClick>(this);
  edtAlias->OnEnter = TNotifyEvent::Bind<&TfrmSQLWizard1::AliasEnter>(this);
  edtAlias->OnExit = TNotifyEvent::Bind<&TfrmSQLWizard1::AliasExit>(this);
  btnNext->OnClick = TNotifyEvent::Bind<&TfrmSQLWizard1::btnNextClick>(this);
  BitBtn1->OnClick = TNotifyEvent::Bind<&TfrmSQLWizard1::BitBtn1Click>(this);
}

void TfrmSQLWizard1::Setup(qxsd::TSQLDesigner* Window, qxsd::TSQLObject* Owner) {
  FWindow = Window;
  // FAliases runs parallel to the rows of lstTables: each alias starts as the table's own name,
  // and the two must keep the same order and length.
  FAliases = Window ? Window->GetTableNames() : std::vector<std::string>();
  FillStrings(lstTables->Items(), FAliases);
  // Several fields may be picked only for a table list or a statement. A null Owner fails both
  // casts and so means a single field.
  FSingleField = !dynamic_cast<qxsd::TSQLTableList*>(Owner) && !dynamic_cast<qxsd::TSQLStatement*>(Owner);
}

void TfrmSQLWizard1::TablesClick(TObject*) {
  int row = lstTables->ItemIndex();
  btnNext->SetEnabled(row >= 0);
  // Shows the alias kept for this row, so an edited alias comes back when the table is selected
  // again.
  if (row >= 0) edtAlias->SetText(FAliases[size_t(row)]);
}

void TfrmSQLWizard1::AliasEnter(TObject*) { edtAlias->SelectAll(); }

void TfrmSQLWizard1::AliasExit(TObject*) {
  int row = lstTables->ItemIndex();
  // Stores the text under the row that is selected now, which relies on the edit losing the focus
  // before the selection moves.
  if (row >= 0) FAliases[size_t(row)] = edtAlias->Text();
}

void TfrmSQLWizard1::BitBtn1Click(TObject*) {
  // Only Yes closes the dialog; any other answer leaves the wizard as it was.
  if (MessageDlg(SQLMsg(69), mtWarning, TMsgDlgButtons{mbYes, mbNo}, 0) == mrYes) SetModalResult(mrCancel);
}

void TfrmSQLWizard1::btnNextClick(TObject*) {
  int row = lstTables->ItemIndex();
  // The button carries mrOk, which would close the dialog at once. It is taken back first, so the
  // early returns below leave the wizard open.
  SetModalResult(mrNone);
  if (row < 0) return;
  // Enter triggers the default button without taking the focus from the edit, so OnExit may not
  // have run. The alias is stored here by hand.
  AliasExit(nullptr);
  std::string table = lstTables->Items()->Get(row);
  std::string alias = FAliases[size_t(row)];
  // Step 1 is only hidden, not closed: its modal loop goes on, and Back can show it again with the
  // selection and the aliases kept.
  Hide();
  FStep2 = new TfrmSQLWizard2(this);
  FStep2->Setup(FWindow, qxsd::WizardFields(FWindow, table, alias), FSingleField);
  int result = FStep2->ShowModal();
  // Read before the dialog is freed, because the text is put together from its list and check
  // marks.
  std::string fields = FStep2->GetFieldText();
  FStep2->Free();
  FStep2 = nullptr;
  // mrRetry comes from the Back button of step 2. The modal result is still mrNone here, so step 1
  // carries on.
  if (result == mrRetry) {
    Show();
    return;
  }
  if (result == mrCancel) {
    SetModalResult(mrCancel);
    return;
  }
  // Reached for a result other than Retry or Cancel. FSQLText is set only here, so a cancelled
  // wizard doesn't change it.
  FSQLText = qxsd::WizardSQLText(table, alias, fields);
  SetModalResult(mrOk);
}

// ---- wizard, step 2 ----

TfrmSQLWizard2::TfrmSQLWizard2(TComponent* AOwner) : TForm(AOwner, 0) {
  SetName("frmSQLWizard2");
  SetupToolDialog(this, SQLMsg(92), 360, 280);
  SetBorderStyle(bsDialog);
  Label1 = Place<TLabel>(this, "Label1", 10, 10, 60, 16);
  Label1->SetCaption(SQLMsg(89));
  Label2 = Place<TLabel>(this, "Label2", 70, 10, 250, 16);
  Label2->SetCaption(SQLMsg(94));
  lstFields = Place<TListBox>(this, "lstFields", 10, 30, 340, 200);
  lstFields->SetItemHeight(12);
  btnBack = Place<TBitBtn>(this, "btnBack", 94, 244, 80, 25);
  // bkRetry gives the button the result mrRetry, by which step 1 knows Back from Cancel.
  btnBack->SetKind(bkRetry);
  btnBack->SetCaption(SQLMsg(93));
  PlaceOkCancel(this, btnOk, "btnOk", btnCancel, "btnCancel", 182, 244);
  btnOk->SetEnabled(false);
  lstFields->OnMouseDown = TMouseEvent::Bind<&TfrmSQLWizard2::FieldsMouseDown>(this);
  lstFields->OnDrawItem = TDrawItemEvent::Bind<&TfrmSQLWizard2::DrawField>(this);
}

void TfrmSQLWizard2::Setup(qxsd::TSQLDesigner*, const std::vector<std::string>& Fields, bool SingleField) {
  FSingleField = SingleField;
  FillStrings(lstFields->Items(), Fields);
  // One flag per row, in list order. RowClick and GetFieldText depend on the flags and the rows
  // having the same length.
  FChecked.assign(Fields.size(), false);
  // A single choice needs just the list's own selection; several choices need owner drawing for
  // the check marks.
  lstFields->SetStyle(SingleField ? lbStandard : lbOwnerDrawFixed);
  lstFields->SetItemHeight(12);
}

void TfrmSQLWizard2::RowClick(int Row) {
  // A click below the last row arrives as -1 and is ignored.
  if (Row < 0 || size_t(Row) >= FChecked.size()) return;
  lstFields->SetItemIndex(Row);
  // Here the selected row is the answer, so nothing is toggled and OK can be enabled at once.
  if (FSingleField) {
    btnOk->SetEnabled(true);
    return;
  }
  FChecked[size_t(Row)] = !FChecked[size_t(Row)];
  lstFields->Invalidate();
  // OK follows the marks both ways: a second click on the only checked row clears it and disables
  // OK again.
  btnOk->SetEnabled(std::find(FChecked.begin(), FChecked.end(), true) != FChecked.end());
}

void TfrmSQLWizard2::FieldsMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
  // The true argument makes ItemAtPos return -1 outside the rows, a value RowClick turns away.
  if (Button == mbLeft) RowClick(lstFields->ItemAtPos(TPoint{X, Y}, true));
}

// The check mark of a checked row, 11 by 11.
void TfrmSQLWizard2::DrawField(TObject*, int Index, TRect Rect, TOwnerDrawState State) {
  bool checked = RowChecked(Index);
  DrawMarkedRow(lstFields, Index, Rect, State, [checked](TCanvas* c, int x, int y) {
    if (!checked) return;
    c->MoveTo(x + 2, y + 5);
    c->LineTo(x + 4, y + 8);
    c->LineTo(x + 9, y + 2);
  });
}

// Checked fields are joined in list order, not in the order of the clicks: with id, name and city
// listed and the first and last checked, the text is "id,city". Without a choice it is empty.
std::string TfrmSQLWizard2::GetFieldText() const {
  if (FSingleField) {
    int row = lstFields->ItemIndex();
    return row >= 0 ? lstFields->Items()->Get(row) : std::string();
  }
  std::string text;
  for (size_t i = 0; i < FChecked.size(); ++i)
    if (FChecked[i]) text += (text.empty() ? "" : ",") + lstFields->Items()->Get(int(i));
  return text;
}

// ---- one-line prompt ----

TSQlGeneralEditor::TSQlGeneralEditor(TComponent* AOwner) : TForm(AOwner, 0) {
  SetName("SQlGeneralEditor");
  SetupToolDialog(this, "", 300, 80);
  Label1 = Place<TLabel>(this, "Label1", 10, 14, 10, 16);
  Label1->SetAutoSize(true);
  Edit1 = Place<TEdit>(this, "Edit1", 20, 10, 160, 21);
  Label2 = Place<TLabel>(this, "Label2", 190, 14, 10, 16);
  Label2->SetAutoSize(true);
  PlaceOkCancel(this, btnOk, "btnOk", btnCancel, "btnCancel", 0, 44);
  Edit1->OnChange = TNotifyEvent::Bind<&TSQlGeneralEditor::TextChange>(this);
  btnOk->OnClick = TNotifyEvent::Bind<&TSQlGeneralEditor::OkClick>(this);
}

// Lays out prefix, edit and suffix in a row and fits the form to them. The captions come first,
// because the autosized label widths are measured below.
void TSQlGeneralEditor::Setup(const std::string& Prefix, const std::string& Suffix, const std::string& Text,
                              const std::string& Caption) {
  Label1->SetCaption(Prefix);
  Label2->SetCaption(Suffix);
  Edit1->SetText(Text);
  SetCaption(Caption);
  Edit1->SetLeft(Label1->Left() + Label1->Width() + 10);
  Label2->SetLeft(Edit1->Left() + Edit1->Width() + 10);
  // Keeps the left margin on the right side too. With a prefix 30 wide and a suffix 20 wide the
  // edit starts at 50, the suffix at 220, and the client width is 220 + 20 + 10 = 250.
  SetClientWidth(Label2->Left() + Label2->Width() + Label1->Left());
  // Three equal gaps: before, between and after the buttons. With a width of 250 and buttons 80
  // wide the gap is 30, so OK starts at 30 and Cancel at 140.
  int gap = (ClientWidth() - btnOk->Width() - btnCancel->Width()) / 3;
  btnOk->SetLeft(gap);
  btnCancel->SetLeft(2 * gap + btnOk->Width());
  // Called by hand so that OK matches the starting text even if SetText raised no change event.
  TextChange(nullptr);
}

// Text made of blanks alone counts as empty and keeps OK disabled.
void TSQlGeneralEditor::TextChange(TObject*) { btnOk->SetEnabled(!qxsd::TrimText(Edit1->Text()).empty()); }

// The result is taken only on OK; after Cancel, FResult still has the value it had before.
void TSQlGeneralEditor::OkClick(TObject*) { FResult = qxsd::TrimText(Edit1->Text()); }

// ---- query result ----

TfrmSQLResult::TfrmSQLResult(TComponent* AOwner) : TForm(AOwner, 0) {
  SetName("frmSQLResult");
  SetupToolDialog(this, SQLMsg(95), 520, 360);
  DBGrid1 = Place<TDBGrid>(this, "DBGrid1", 4, 4, 512, 220);
  DBGrid1->SetReadOnly(true);
  SQLEdt1 = Place<qxeditor::TSQLEdt>(this, "SQLEdt1", 4, 228, 512, 90);
  SQLEdt1->SetReadOnly(true);
  BitBtn1 = Place<TBitBtn>(this, "BitBtn1", 436, 326, 80, 25);
  BitBtn1->SetCaption(SQLMsg(96));
  BitBtn1->SetDefault(true);
  // Default and Cancel on the same button let both Enter and Esc close the window.
  BitBtn1->SetCancel(true);
  BitBtn1->OnClick = TNotifyEvent::Bind<&TfrmSQLResult::CloseClick>(this);
}

// Runs the caller's query and shows it in the grid. Nothing is caught here, so an error from Open
// reaches the caller. It has to run before the form is shown, because DoShow takes its text from
// FSQL.
void TfrmSQLResult::Setup(TQXSQL* Query, const std::string& DatabaseName, const std::string& SQL) {
  FSQL = SQL;
  DBGrid1->SetDataSource(Query->RelDataSource());
  // The query may still be open from earlier use, so it is closed before its database and text are
  // changed.
  Query->Close();
  Query->SetDatabaseName(DatabaseName);
  // The query expands its &( ) values into bound parameters when it opens.
  Query->SetSQLExpression(SQL);
  Query->Open();
}

void TfrmSQLResult::DoShow() {
  SQLEdt1->Font()->SetColor(clBlack);
  SQLEdt1->Font()->SetStyle({});
  SQLEdt1->SetText(FSQL);
  TForm::DoShow();
}

void TfrmSQLResult::CloseClick(TObject*) { SetModalResult(mrOk); }

// ---- add table ----

TAddSQLWND::TAddSQLWND(TComponent* AOwner) : TForm(AOwner, 0) {
  SetName("AddSQLWND");
  SetupToolDialog(this, "AddSQLWND", 280, 320);
  SetBorderStyle(bsDialog);
  Label1 = Place<TLabel>(this, "Label1", 10, 12, 60, 16);
  Label1->SetCaption("DataBase:");
  DBEdit = Place<TEdit>(this, "DBEdit", 76, 8, 194, 21);
  DBEdit->SetReadOnly(true);
  Label2 = Place<TLabel>(this, "Label2", 10, 40, 60, 16);
  Label2->SetCaption("Table:");
  TableEdit = Place<TEdit>(this, "TableEdit", 76, 36, 194, 21);
  TableList = Place<TListBox>(this, "TableList", 10, 64, 260, 210);
  // The list orders the names itself, so a row number is valid only against its items, not against
  // the array from the server.
  TableList->SetSorted(true);
  BitBtn1 = Place<TBitBtn>(this, "BitBtn1", 102, 284, 80, 25);
  BitBtn1->SetKind(bkOK);
  CancelButton = Place<TBitBtn>(this, "CancelButton", 190, 284, 80, 25);
  CancelButton->SetKind(bkCancel);
  TableList->OnClick = TNotifyEvent::Bind<&TAddSQLWND::TableClick>(this);
}

// Fills the dialog for one database. The names come from the default server, and a failed call is
// handed to QXCheck before the variant is read.
void TAddSQLWND::Setup(const std::string& DatabaseName) {
  TQXDBDatabaseManager* manager = GetDefaultDatabaseManager();
  manager->AddReference(this);
  DBEdit->SetText(DatabaseName);
  Variant names;
  QXCheck(manager->GetDefaultServer()->GetTableNames(DatabaseName, names));
  VarArrayToStrings(names, TableList->Items());
  // Starts without a table, so a name from an earlier Setup doesn't linger.
  TableEdit->SetText("");
}

void TAddSQLWND::TableClick(TObject*) {
  int row = TableList->ItemIndex();
  // A click only copies the name. The edit stays writable, so a table that isn't listed can be
  // typed in.
  if (row >= 0) TableEdit->SetText(TableList->Items()->Get(row));
}

} // namespace qxsdw
