// The table structure viewer with the data dictionary's titles.
#include "dbwindow/struform.h"

#include "data/qxtableview.h"
#include "dbtools/datadict.h"
#include "dbwindow/dictman.h"
#include "dbwindow/toolwindow.h"
#include "qxfw/qxmsgman.h"
#include "rtl/sysutils.h"

namespace qxdbw {

// The form keeps the shown table in DataSet: FillStructure sets it, and LoadTitles, SQLBased and
// Button1Click read it later. Until then DataSet has to be null, because those three test it
// before use.
QX_IMPLEMENT_CLASS(TViewForm, "StruForm")

namespace {

// Message texts here come from this section by number; the comments write such a text as
// section/number, as in 104/158.
constexpr int kDbModuleSection = 104;
std::string Msg(int Id) { return qxfw::MsgText(kDbModuleSection, Id); }

// Widths sets both the number of columns and their starting widths, so its length must match the
// header cells the caller fills. The two rows are one fixed header and one body row, which is also
// the smallest size ResetRows leaves.
TStringGrid* MakeGrid(TForm* Owner, TWinControl* Parent, const char* Name, std::initializer_list<int> Widths) {
  auto* G = PlaceComponent<TStringGrid>(Owner, Parent, Name);
  G->SetAlign(alClient);
  G->SetColCount(static_cast<int>(Widths.size()));
  G->SetRowCount(2);
  G->SetFixedRows(1);
  G->SetFixedCols(0);
  G->SetDefaultColWidth(60);
  G->SetDefaultRowHeight(20);
  G->SetScrollBars(ssVertical);
  G->SetOptions(TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goColSizing});
  int I = 0;
  for (int W : Widths) G->SetColWidths(I++, W);
  return G;
}

// One grid row per item, at least one, below the header; earlier contents go.
void ResetRows(TStringGrid* G, int Count) {
  G->SetRowCount(std::max(Count, 1) + 1);
  for (int R = 1; R < G->RowCount(); ++R)
    for (int C = 0; C < G->ColCount(); ++C) G->SetCells(C, R, "");
}

// The constructor of the static object below installs the viewer as a callback when the program
// starts, so callers reach the form without naming its class. The temporary TFreeAtEnd lives until
// the end of the full expression, so the form is freed after ShowStructure's modal loop has
// returned.
struct TInstall {
  TInstall() {
    SetTableViewFormProc([](TQXTable* Table) { TFreeAtEnd<TViewForm>(new TViewForm(Table))->ShowStructure(Table); });
  }
} install;

} // namespace

TViewForm::TViewForm(TComponent* AOwner) : TForm(AOwner, 0) {
  SetName("ViewForm");
  SetPosition(poScreenCenter);
  SetClientWidth(520);
  SetClientHeight(420);
  AnnounceToolWindow(this);
  SetCaption(Msg(150));

  Panel3 = PlaceComponent<TPanel>(this, this, "Panel3");
  Panel3->SetAlign(alTop);
  Panel3->SetHeight(36);
  Panel3->SetCaption("");
  Label1 = PlaceComponent<TLabel>(this, Panel3, "Label1");
  Label1->SetBounds(8, 10, 60, 16);
  Label1->SetCaption(Msg(52));
  Edit1 = PlaceComponent<TEdit>(this, Panel3, "Edit1");
  Edit1->SetBounds(72, 6, 150, 22);
  Edit1->SetReadOnly(true);
  Label2 = PlaceComponent<TLabel>(this, Panel3, "Label2");
  Label2->SetBounds(236, 10, 40, 16);
  Label2->SetCaption(Msg(151));
  Edit2 = PlaceComponent<TEdit>(this, Panel3, "Edit2");
  Edit2->SetBounds(280, 6, 230, 22);
  Edit2->SetReadOnly(true);

  ButtonPanel = PlaceComponent<TPanel>(this, this, "ButtonPanel");
  ButtonPanel->SetAlign(alBottom);
  ButtonPanel->SetHeight(40);
  ButtonPanel->SetCaption("");
  BitBtn1 = PlaceComponent<TBitBtn>(this, ButtonPanel, "BitBtn1");
  BitBtn1->SetKind(bkOK);
  BitBtn1->SetCaption(Msg(8));
  BitBtn1->SetBounds(150, 8, 80, 25);
  BitBtn2 = PlaceComponent<TBitBtn>(this, ButtonPanel, "BitBtn2");
  BitBtn2->SetKind(bkCancel);
  BitBtn2->SetCaption(Msg(55));
  BitBtn2->SetBounds(240, 8, 80, 25);
  Button1 = PlaceComponent<TButton>(this, ButtonPanel, "Button1");
  Button1->SetCaption(Msg(160));
  Button1->SetBounds(330, 8, 120, 25);
  Button1->OnClick = TNotifyEvent::Bind<&TViewForm::Button1Click>(this);

  Panel2 = PlaceComponent<TPanel>(this, this, "Panel2");
  Panel2->SetAlign(alBottom);
  Panel2->SetHeight(140);
  Panel2->SetCaption("");
  Panel1 = PlaceComponent<TPanel>(this, this, "Panel1");
  Panel1->SetAlign(alClient);
  Panel1->SetCaption("");

  StringGrid1 = MakeGrid(this, Panel1, "StringGrid1", {119, 79, 67, 73, 159});
  // Columns 0 to 4 take messages 152 to 156; message 152 also heads the field column of the index
  // grid below.
  for (int C = 0; C < 5; ++C) StringGrid1->SetCells(C, 0, Msg(152 + C));
  StringGrid2 = MakeGrid(this, Panel2, "StringGrid2", {79, 75, 132, 188});
  // The direction column is headed "Sort" (104/158).
  StringGrid2->SetCells(0, 0, Msg(157));
  StringGrid2->SetCells(1, 0, Msg(158));
  StringGrid2->SetCells(2, 0, Msg(152));
  StringGrid2->SetCells(3, 0, Msg(159));
  // The resize handlers use the grids without a null test, so they are bound after both grids
  // exist.
  Panel1->OnResize = TNotifyEvent::Bind<&TViewForm::Panel1Resize>(this);
  Panel2->OnResize = TNotifyEvent::Bind<&TViewForm::Panel2Resize>(this);
}

// Without a table the answer is false, so it can be asked before FillStructure.
bool TViewForm::SQLBased() { return DataSet && DataSet->IsSQLBased(); }

// Fills both grids from the table and then adds the titles. LoadTitles must come last: it reads
// the field and index names back from column 0 and uses DataSet.
void TViewForm::FillStructure(TQXTable* Table) {
  DataSet = Table;
  Edit1->SetText(Table->GetTableName());
  TStringList Text;
  Text.SetText(GetStructureText(Table));
  std::vector<std::string> Lines;
  // Blank lines are dropped before the rows are counted, so the grid gets no empty rows between
  // fields.
  for (int I = 0; I < Text.Count(); ++I)
    if (!Trim(Text[I]).empty()) Lines.push_back(Text[I]);
  ResetRows(StringGrid1, static_cast<int>(Lines.size()));
  for (size_t R = 0; R < Lines.size(); ++R) {
    std::vector<std::string> Parts;
    // Splits at each comma and keeps empty parts: "A,,B" gives "A", "" and "B", so later values
    // stay in their own columns.
    for (size_t From = 0;;) {
      size_t Comma = Lines[R].find(',', From);
      Parts.push_back(Lines[R].substr(From, Comma == std::string::npos ? std::string::npos : Comma - From));
      if (Comma == std::string::npos) break;
      From = Comma + 1;
    }
    // At most four parts are shown, because column 4 belongs to the dictionary title.
    for (size_t C = 0; C < Parts.size() && C < 4; ++C) {
      std::string Text = Trim(Parts[C]);
      // A last part of "0" is shown as an empty cell. A line "X,Y,5,0" fills three cells and
      // leaves the fourth blank; a "0" earlier in the line stays.
      if (C == Parts.size() - 1 && C > 0 && Text == "0") Text.clear();
      StringGrid1->SetCells(static_cast<int>(C), static_cast<int>(R) + 1, Text);
    }
  }
  // The definitions are refreshed before they are counted, so the grid's rows match the table's
  // present indexes.
  Table->UpdateIndexDefs();
  TIndexDefs* Defs = Table->IndexDefs();
  ResetRows(StringGrid2, Defs->Count());
  for (int I = 0; I < Defs->Count(); ++I) {
    TIndexDef* D = Defs->Items(I);
    StringGrid2->SetCells(0, I + 1, D->Name());
    StringGrid2->SetCells(1, I + 1, D->Options().Contains(ixDescending) ? "D" : "A");
    // An expression index shows its expression in the field column; other indexes show their field
    // list.
    StringGrid2->SetCells(2, I + 1, D->Options().Contains(ixExpression) ? D->Expression() : D->Fields());
  }
  LoadTitles();
}

int TViewForm::ShowStructure(TQXTable* Table) {
  FillStructure(Table);
  return ShowModal();
}

// Can be run again at any time, since it replaces the title cells and leaves the structure cells
// alone. Rows without a name, such as the placeholder row of an empty grid, are skipped.
void TViewForm::LoadTitles() {
  if (!DataSet) return;
  const std::string Db = DataSet->DatabaseName(), Tb = DataSet->GetTableName();
  bool SQL = SQLBased();
  Edit2->SetText(GetDictTableAlias(Db, Tb, SQL));
  for (int R = 1; R < StringGrid1->RowCount(); ++R) {
    std::string Name = StringGrid1->Cells(0, R);
    if (!Name.empty()) StringGrid1->SetCells(4, R, GetDictFieldAliasOnly(Db, Tb, Name, SQL));
  }
  for (int R = 1; R < StringGrid2->RowCount(); ++R) {
    std::string Name = StringGrid2->Cells(0, R);
    if (!Name.empty()) StringGrid2->SetCells(3, R, GetDictIndexAliasOnly(Db, Tb, Name, SQL));
  }
}

void TViewForm::SaveTitles(TQXTable* Table) {
  const std::string Db = Table->DatabaseName(), Tb = Table->GetTableName();
  bool SQL = Table->IsSQLBased();
  if (!Edit2->Text().empty()) SetDictTableAlias(Db, Tb, Edit2->Text(), SQL);
  for (int R = 1; R < StringGrid1->RowCount(); ++R) {
    std::string Name = StringGrid1->Cells(0, R);
    if (!Name.empty()) SetDictFieldAlias(Db, Tb, Name, StringGrid1->Cells(4, R), SQL);
  }
  for (int R = 1; R < StringGrid2->RowCount(); ++R) {
    std::string Name = StringGrid2->Cells(0, R);
    if (!Name.empty()) SetDictIndexAlias(Db, Tb, Name, StringGrid2->Cells(3, R), SQL);
  }
  SaveDataDictionary();
}

void TViewForm::Button1Click(TObject*) {
  if (!DataSet) return;
  // The titles are read again only when the dictionary editor returns true; otherwise the grids
  // keep what they show.
  if (EditTableInDictionary(DataSet->DatabaseName(), DataSet->GetTableName())) LoadTitles();
}

// The title column takes the width the other four leave. With the starting widths (119 + 79 + 67 +
// 73 = 338) and a client width of 520 it gets 520 - 4 - 338 = 178. It never goes below 20, even
// when the other columns fill the grid.
void TViewForm::Panel1Resize(TObject*) {
  int W = StringGrid1->ClientWidth() - 4;
  for (int C = 0; C < 4; ++C) W -= StringGrid1->ColWidths(C);
  StringGrid1->SetColWidths(4, std::max(W, 20));
}

// The same for the index grid's title column: 520 - 3 - (79 + 75 + 132) = 231 at the starting
// widths.
void TViewForm::Panel2Resize(TObject*) {
  int W = StringGrid2->ClientWidth() - 3;
  for (int C = 0; C < 3; ++C) W -= StringGrid2->ColWidths(C);
  StringGrid2->SetColWidths(3, std::max(W, 20));
}

} // namespace qxdbw
