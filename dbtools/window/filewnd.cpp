/*
 * Runs a modal-style picker that turns a database, table, index and work-area choice into values
 * its caller can read. The constructor builds the controls, asks the default server for its
 * databases and then calls the same handler a user's change would, so each level refills the one
 * below it. Picking a table copies its name into the edit and lists its indexes. OK closes the
 * dialog only after the area number has been checked, and that number is then kept in FArea.
 */
#include "dbwindow/filewnd.h"

#include <algorithm>

#include "data/qxdbdefs.h"
#include "data/qxtable.h"
#include "dbwindow/linkdialogs.h"
#include "dialogkit.h"
#include "forms/qxforms.h"
#include "qxfw/qxstrlist.h"
#include "rtl/sysutils.h"
#include "ui/dialogs.h"

namespace qxdbw {

using qxsdw::Place;

TFileWnd::TFileWnd(TComponent* AOwner, qxforms::TQXCustomForm* Form) : TForm(AOwner, 0), FForm(Form) {
  SetName("FileWnd");
  SetPosition(poScreenCenter);
  SetClientWidth(300);
  SetClientHeight(330);
  SetCaption(DbMsg(50));
  TopPanel = Place<TPanel>(this, "TopPanel", 0, 0, 300, 330);
  TopPanel->SetAlign(alClient);
  TopPanel->SetCaption("");
  auto Label = [&](const char* Name, int Row, int Top) {
    auto* L = Place<TLabel>(TopPanel, Name, 8, Top, 80, 16);
    L->SetCaption(DbMsg(Row));
    return L;
  };
  AliasLabel = Label("AliasLabel", 51, 10);
  DataBaseBox = Place<TComboBox>(TopPanel, "DataBaseBox", 90, 8, 200, 21);
  DataBaseBox->SetStyle(csDropDownList);
  DataBaseBox->OnChange = TNotifyEvent::Bind<&TFileWnd::DataBaseBoxChange>(this);
  TableNameLabel = Label("TableNameLabel", 52, 38);
  TableEdit = Place<TEdit>(TopPanel, "TableEdit", 90, 36, 200, 21);
  TableList = Place<TListBox>(TopPanel, "TableList", 90, 62, 200, 140);
  TableList->SetSorted(true);
  TableList->OnClick = TNotifyEvent::Bind<&TFileWnd::TableListClick>(this);
  IndexLabel = Label("IndexLabel", 53, 212);
  TagBox = Place<TComboBox>(TopPanel, "TagBox", 90, 210, 200, 21);
  TagBox->SetStyle(csDropDownList);
  AreaLabel = Label("AreaLabel", 54, 240);
  AREAEDIT = Place<TEdit>(TopPanel, "AREAEDIT", 90, 238, 60, 21);
  OkButton = Place<TButton>(TopPanel, "OkButton", 0, 290, 75, 25);
  OkButton->SetCaption(DbMsg(8));
  OkButton->SetDefault(true);
  // No modal result is set on this button, so closing depends on AcceptOk; Cancel carries its own
  // result and skips the checks.
  OkButton->OnClick = TNotifyEvent::Bind<&TFileWnd::OkClick>(this);
  CancelButton = Place<TButton>(TopPanel, "CancelButton", 0, 290, 75, 25);
  CancelButton->SetCaption(DbMsg(55));
  CancelButton->SetCancel(true);
  CancelButton->SetModalResult(mrCancel);

  FManager = GetDefaultDatabaseManager();
  FManager->AddReference(this);
  TQXDBDatabaseServer* Server = FManager->GetDefaultServer();
  Variant Names;
  QXCheck(Server->GetDatabaseNames(Names));
  VarArrayToStrings(Names, DataBaseBox->Items());
  qxfw::SortStrings(DataBaseBox->Items());
  std::string Current;
  QXCheck(Server->GetCurrentDatabase(Current));
  // Looked up after the sort, since sorting moves the entries. A current database that is not
  // listed falls back to entry 0, and an empty list to -1.
  const int I = DataBaseBox->Items()->IndexOf(Current);
  DataBaseBox->SetItemIndex(I >= 0 ? I : (DataBaseBox->Items()->Count() > 0 ? 0 : -1));
  // Called directly so that the first table list does not depend on SetItemIndex raising OnChange.
  DataBaseBoxChange(this);
  Resize();
}

// The manager drops the dialog from its references by the dialog's free notification.
TFileWnd::~TFileWnd() = default;

void TFileWnd::DataBaseBoxChange(TObject*) {
  TableList->Items()->Clear();
  TableEdit->SetText("");
  TagBox->Items()->Clear();
  // The lists are already cleared here, so with no database selected they stay empty.
  if (!FManager || DataBaseBox->ItemIndex() < 0) return;
  Variant Names;
  QXCheck(FManager->GetDefaultServer()->GetTableNames(DataBaseBox->Text(), Names));
  VarArrayToStrings(Names, TableList->Items());
}

void TFileWnd::TableListClick(TObject*) {
  const int Row = TableList->ItemIndex();
  if (Row < 0) return;
  TableEdit->SetText(TableList->Items()->Strings(Row));
  TagBox->Items()->Clear();
  auto* Table = new TQXTable(FForm ? static_cast<TComponent*>(FForm) : this);
  try {
    Table->SetOpenMode(omManual);
    Table->SetDatabaseName(DataBaseBox->Text());
    Table->SetTableName(TableEdit->Text());
    GetTableIndexNames(Table, TagBox->Items());
  } catch (const Exception&) {
    // A table whose indexes cannot be read offers only the empty entry.
  }
  // Reached after a caught Exception too. The table may be owned by the designed form, so it must
  // be gone before AcceptOk walks that form's components.
  Table->Free();
  TagBox->Items()->Add("");
}

// Blank, non-numeric or zero areas and a blank table name are refused without a message; only a
// number already in use is reported.
bool TFileWnd::AcceptOk() {
  const std::string AreaText = Trim(AREAEDIT->Text());
  if (AreaText.empty() || Trim(TableEdit->Text()).empty()) return false;
  int Area = 0;
  if (!TryStrToInt(AreaText, Area) || Area == 0) return false;
  // FArea starts at 0 and zero was refused above, so the first attempt always scans when there is
  // a form. Once 3 is accepted, entering 3 again skips the scan.
  if (FForm && Area != FArea)
    for (int I = 0; I < FForm->ComponentCount(); ++I)
      if (auto* T = dynamic_cast<TQXTable*>(FForm->Components(I)); T && T->GetArea() == Area) {
        ShowMessage(DbMsg(56));
        return false;
      }
  FArea = Area;
  return true;
}

void TFileWnd::OkClick(TObject*) {
  if (AcceptOk()) SetModalResult(mrOk);
}

void TFileWnd::Resize() {
  TForm::Resize();
  // CancelButton is the last control the constructor places, so once it is set the others used
  // below exist too.
  if (!TopPanel || !CancelButton) return;
  const int W = TopPanel->Width();
  for (TControl* C : {static_cast<TControl*>(DataBaseBox), static_cast<TControl*>(TableEdit),
                      static_cast<TControl*>(TableList), static_cast<TControl*>(TagBox)})
    C->SetWidth(std::max(10, W - C->Left() - 8));
  // Centres each button in its half: at width 300 with 75-wide buttons, OK lands at 37 and Cancel
  // at 187.
  OkButton->SetLeft((W / 2 - OkButton->Width()) / 2);
  CancelButton->SetLeft(W / 2 + (W / 2 - CancelButton->Width()) / 2);
}

QX_BEGIN_CLASS(TFileWnd, "AddDB")
QX_END_CLASS(TFileWnd)

} // namespace qxdbw
