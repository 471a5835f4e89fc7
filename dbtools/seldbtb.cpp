/*
 * Shows a modal dialog for picking a database, or a database and one of its tables, from the
 * default server. The two functions at the end create the form, run Setup to fill it before
 * ShowModal, read the combos while the form still exists, and free it through a local guard. A
 * change of database refills the table list through the combo's handler, which Setup also calls
 * directly for the first fill. Captions come from a message section registered during static
 * initialisation.
 */
#include "dbtools/seldbtb.h"

#include "data/qxdbcom.h"
#include "data/qxdbdefs.h"
#include "qxfw/qxlayout.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxstrlist.h"
#include "rtl/sysutils.h"
#include "ui/buttons.h"
#include "ui/panel.h"
#include "ui/stdctrls.h"

QX_BEGIN_CLASS(TSelDBTBForm, "SelDBTB")
QX_END_CLASS(TSelDBTBForm)

namespace {

constexpr int kDictionaryManagerSection = 157;

// The rows of section 157 "DictionaryManager": the dictionary manager's and the chooser's.
void ListRows(const qxfw::TAddMessageRow& add) {
  add(0, "Caption", "Data Dictionary Manager");
  add(1, "menuFiles", "&Files");
  add(2, "menuSave", "&Save");
  add(3, "menuClose", "&Close");
  add(4, "menuEdit", "&Edit");
  add(5, "menuAddDataBase", "Add &DataBase");
  add(6, "menuAddTable", "&Add Table");
  add(7, "menuRefreshTable", "Refresh &Table");
  add(8, "menuDeleteDataBase", "Delete DataBase");
  add(9, "menuDeleteTable", "Delete Table");
  add(10, "capTableAlias", "Table Alias:");
  add(11, "capFields", "Fields");
  add(12, "capIndexTag", "Index");
  add(13, "capAlias", "Alias");
  add(14, "capPicture", "Picture");
  add(15, "capDefault", "Default");
  add(16, "capValid", "Valid");
  add(17, "capWarning", "Warning");
  add(18, "capHine", "Hint");
  add(19, "capChnOrEng", "C/E");
  add(20, "capTrue", "True");
  add(21, "capFalse", "False");
  add(22, "capSave", "Save");
  add(23, "capCancel", "Cancel");
  add(24, "capSort", "Sort by Name");
  add(25, "msgDeleteFieldData", "Delete Field Data: %s ?");
  add(26, "msgDeleteNodeName", "Delete the %s Node's Data: %s ?");
  add(27, "msgAddNodeName", "Add a %s Data?");
  add(28, "msgAddFieldData", "Add a Field Data?");
  add(29, "msgDeleteIndexData", "Delete Index Data: %s ?");
  add(30, "msgAddIndexData", "Add a Index Data?");
  add(31, "msgTableFormatError", "Table Format Error: %s : %s");
  // Setup looks up rows 32 to 35 by number, so these indices must stay in step with its MsgText
  // calls.
  add(32, "capSelectDB", "Select a Database...");
  add(33, "capSelectTable", "Select a Table...");
  add(34, "capSelectOK", "OK");
  add(35, "capSelectCancel", "Cancel");
}

const qxfw::TMessageSectionRegistrar registrar("DictionaryManager", kDictionaryManagerSection, ListRows);

TComboBox* MakeCombo(TPanel* Panel, const char* Name) {
  auto* C = new TComboBox(Panel);
  C->SetName(Name);
  C->SetStyle(csDropDownList);
  // With a left edge of 20 and a width of 232 the combo ends at 252, which leaves an equal margin
  // of 20 in the form's client width of 272.
  C->SetBounds(20, 10, 232, C->Height());
  C->SetParent(Panel);
  return C;
}

TPanel* MakePanel(TForm* Form, const char* Name, TAlign Align, int Height) {
  auto* P = new TPanel(Form);
  P->SetName(Name);
  P->SetAlign(Align);
  P->SetHeight(Height);
  P->SetCaption("");
  P->SetParent(Form);
  return P;
}

} // namespace

TSelDBTBForm::TSelDBTBForm(TComponent* AOwner) : TForm(AOwner, 0) {
  SetName("SelDBTBForm");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(272);
  DatabasePanel = MakePanel(this, "DatabasePanel", alTop, 44);
  DatabaseCombo = MakeCombo(DatabasePanel, "DatabaseCombo");
  DatabaseCombo->OnChange = TNotifyEvent::Bind<&TSelDBTBForm::DatabaseComboClick>(this);
  TablePanel = MakePanel(this, "TablePanel", alTop, 44);
  TablePanel->SetTop(DatabasePanel->Height());
  TableCombo = MakeCombo(TablePanel, "TableCombo");
  ButtonPanel = MakePanel(this, "ButtonPanel", alTop, 45);
  // Placed at 44 + 44 = 88, below both other panels, so the top-aligned panels stack in reading
  // order.
  ButtonPanel->SetTop(TablePanel->Top() + TablePanel->Height());
  OKBtn = new TBitBtn(ButtonPanel);
  OKBtn->SetName("OKBtn");
  OKBtn->SetKind(bkOK);
  OKBtn->SetParent(ButtonPanel);
  CancelBtn = new TBitBtn(ButtonPanel);
  CancelBtn->SetName("CancelBtn");
  CancelBtn->SetKind(bkCancel);
  CancelBtn->SetParent(ButtonPanel);
  // Bound last because the handler uses both buttons, which must exist by then.
  ButtonPanel->OnResize = TNotifyEvent::Bind<&TSelDBTBForm::ButtonPanelResize>(this);
}

void TSelDBTBForm::Setup(const std::string& Database, bool ADatabaseOnly) {
  // Stored first, since DatabaseComboClick reads it further down.
  DatabaseOnly = ADatabaseOnly;
  if (DatabaseOnly) TablePanel->SetVisible(false);
  TQXDBDatabaseServer* Server = GetDefaultDatabaseManager()->GetDefaultServer();
  DatabaseCombo->Items()->Clear();
  Variant V;
  QXCheck(Server->GetDatabaseNames(V));
  VarArrayToStrings(V, DatabaseCombo->Items());
  qxfw::SortStrings(DatabaseCombo->Items());
  int I = Database.empty() ? -1 : DatabaseCombo->Items()->IndexOf(Database);
  // An empty or unlisted name falls back to the server's current database. If that is not listed
  // either, the index stays -1 and nothing is selected.
  if (I < 0) {
    std::string Current;
    QXCheck(Server->GetCurrentDatabase(Current));
    I = DatabaseCombo->Items()->IndexOf(Current);
  }
  DatabaseCombo->SetItemIndex(I);
  if (!DatabaseOnly) DatabaseComboClick(DatabaseCombo);
  SetCaption(qxfw::MsgText(kDictionaryManagerSection, DatabaseOnly ? 32 : 33));
  OKBtn->SetCaption(qxfw::MsgText(kDictionaryManagerSection, 34));
  CancelBtn->SetCaption(qxfw::MsgText(kDictionaryManagerSection, 35));
  TControl* Buttons[] = {OKBtn, CancelBtn};
  // Comes after the captions and before the layout, because ButtonPanelResize computes positions
  // from the final button sizes.
  qxfw::SameSizeButtons(Buttons);
  ButtonPanelResize(ButtonPanel);
  SetClientHeight(ButtonPanel->Top() + ButtonPanel->Height());
}

void TSelDBTBForm::DatabaseComboClick(TObject*) {
  if (DatabaseOnly || DatabaseCombo->ItemIndex() < 0) return;
  TableCombo->Items()->Clear();
  Variant V;
  QXCheck(GetDefaultDatabaseManager()->GetDefaultServer()->GetTableNames(DatabaseCombo->Text(), V));
  VarArrayToStrings(V, TableCombo->Items());
  qxfw::SortStrings(TableCombo->Items());
  // Runs backwards so a deletion does not shift rows still to be checked. Upper-casing makes the
  // prefix test ignore case: "temp1" and "TEMPORARY" go, "ATEMP" stays.
  for (int I = TableCombo->Items()->Count() - 1; I >= 0; --I)
    if (UpperCase(TableCombo->Items()->Strings(I)).rfind("TEMP", 0) == 0) TableCombo->Items()->Delete(I);
  TableCombo->SetItemIndex(TableCombo->Items()->Count() > 0 ? 0 : -1);
}

void TSelDBTBForm::ButtonPanelResize(TObject*) {
  ButtonPanel->SetClientHeight(OKBtn->Height() + 20);
  // Three equal gaps: with a client width of 272 and buttons 75 wide, (272 - 150) / 3 gives 40, so
  // the buttons start at 40 and 155.
  int Gap = (ClientWidth() - OKBtn->Width() - CancelBtn->Width()) / 3;
  OKBtn->SetBounds(Gap, 10, OKBtn->Width(), OKBtn->Height());
  CancelBtn->SetBounds(OKBtn->Left() + OKBtn->Width() + Gap, 10, CancelBtn->Width(), CancelBtn->Height());
}

// Anything but OK overwrites Name with an empty string, unlike SelectDatabaseAndTable, which
// leaves its arguments alone.
void SelectDatabase(std::string& Name) {
  auto* F = new TSelDBTBForm(Application);
  struct TFree {
    TForm* F;
    ~TFree() { F->Free(); }
  } Free{F};
  F->Setup("", true);
  Name = F->ShowModal() == mrOk ? F->DatabaseCombo->Text() : std::string();
}

bool SelectDatabaseAndTable(std::string& Database, std::string& Table) {
  auto* F = new TSelDBTBForm(Application);
  // The destructor frees the form on each way out, early returns and exceptions from Setup
  // included.
  struct TFree {
    TForm* F;
    ~TFree() { F->Free(); }
  } Free{F};
  F->Setup(Database, false);
  if (F->ShowModal() != mrOk) return false;
  std::string D = F->DatabaseCombo->Text(), T = F->TableCombo->Text();
  // OK with no table selected counts as no choice. Both outputs are assigned only after this
  // check, so a caller never gets half a result.
  if (D.empty() || T.empty()) return false;
  Database = D;
  Table = T;
  return true;
}
