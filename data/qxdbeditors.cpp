// The default-value window and the stored-procedure parameter editor, with the
// property editors that open them.
#include "data/qxdbeditors.h"

#include <cstdint>

#include "data/qxbde.h"
#include "data/qxdb.h"
#include "data/qxdbintf.h"
#include "data/qxdbmsg.h"
#include "data/qxdisplayfields.h"
#include "data/qxsql.h"
#include "qxfw/qxdialogs.h"
#include "ui/panel.h"
#include "ui/stdctrls.h"

// Builds two modal windows over string grids and the property editors that open them.
// TSDPropertyEditor copies a dataset's three parallel lists into TSysDefWnd's grid and writes them
// back only after mrOk, whereas TParamsEditor changes the query's own parameters as the user goes,
// so it has nothing to cancel. Each window lays one combo box over the current cell, which must be
// moved or hidden when cells, widths or rows change. In TSysDefWnd its text reaches the grid only
// through TakeComboText, before FEditCol and FEditRow move on.
QX_BEGIN_CLASS(TSysDefWnd, "QXDBEdit")
QX_END_CLASS(TSysDefWnd)
QX_BEGIN_CLASS(TParamsEditor, "QXDBEdit")
QX_END_CLASS(TParamsEditor)

// The parameter grid tells its editor when a column width changes, so the value column keeps
// the rest of the width.
class TParamsGrid : public TStringGrid {
  QX_CLASS(TParamsGrid, TStringGrid)
  using TStringGrid::TStringGrid;
  TNotifyEvent OnColWidthsChanged;

 protected:
  void ColWidthsChanged() override {
    TStringGrid::ColWidthsChanged();
    if (OnColWidthsChanged) OnColWidthsChanged(this);
  }
};
QX_BEGIN_CLASS(TParamsGrid, "QXDBEdit")
QX_END_CLASS(TParamsGrid)

namespace {

// A grid cell keeps a small number as its object, the way the windows always kept the mode.
TObject* NumberObject(int N) { return reinterpret_cast<TObject*>(static_cast<intptr_t>(N + 1)); }
// The stored value is the number plus one, so mode 0 is held as 1 and differs from a null object,
// which reads back as -1. The pointer is only a number and must not be dereferenced or freed.
int ObjectNumber(TObject* O) { return O ? static_cast<int>(reinterpret_cast<intptr_t>(O)) - 1 : -1; }

TButton* NewButton(TWinControl* Parent, TComponent* Owner, const char* Name, const std::string& Caption) {
  auto* B = new TButton(Owner);
  B->SetName(Name);
  B->SetParent(Parent);
  B->SetCaption(Caption);
  return B;
}

// The combo box lies over a cell of Grid, on the grid's parent.
void PlaceOver(TCustomGrid* Grid, TComboBox* Combo, int ACol, int ARow) {
  // CellRect counts from the grid's own corner, so the grid's Left and Top are added to get a
  // position on the shared parent: a cell 20 down in a grid that starts at 36 puts the combo box
  // at 56.
  TRect R = Grid->CellRect(ACol, ARow);
  Combo->SetBounds(Grid->Left() + R.Left, Grid->Top() + R.Top, R.Width(), Combo->Height());
}

void SelectText(TComboBox* Combo, const std::string& Text) {
  // A text that is not in the list gives index -1; setting the text afterwards still shows it, so
  // a field name the dataset does not list stays visible.
  Combo->SetItemIndex(Combo->Items()->IndexOf(Text));
  Combo->SetComboText(Text);
}

} // namespace

// ---- TSysDefWnd -------------------------------------------------------------------

TSysDefWnd::TSysDefWnd(TComponent* AOwner, TQXDataset* DataSet) : TForm(AOwner, 0), FDataSet(DataSet) {
  SetName("SysDefWnd");
  SetPosition(poScreenCenter);
  SetCaption(DBMsg(38));
  SetClientWidth(460);
  SetClientHeight(260);
  Panel1 = new TPanel(this);
  Panel1->SetName("Panel1");
  Panel1->SetParent(this);
  Panel1->SetCaption("");
  Panel1->SetAlign(alTop);
  Panel1->SetHeight(36);
  Button1 = NewButton(Panel1, this, "Button1", DBMsg(39));
  Button1->OnClick = TNotifyEvent::Bind<&TSysDefWnd::Button1Click>(this);
  Button3 = NewButton(Panel1, this, "Button3", DBMsg(40));
  Button3->OnClick = TNotifyEvent::Bind<&TSysDefWnd::Button3Click>(this);
  Button2 = NewButton(Panel1, this, "Button2", DBMsg(41));
  Button2->OnClick = TNotifyEvent::Bind<&TSysDefWnd::Button2Click>(this);
  int X = 8;
  for (TButton* B : {Button1, Button3, Button2}) {
    B->SetBounds(X, 6, 75, 24);
    X += 83;
  }
  StringGrid1 = new TStringGrid(this);
  StringGrid1->SetName("StringGrid1");
  StringGrid1->SetParent(this);
  StringGrid1->SetAlign(alClient);
  StringGrid1->SetColCount(3);
  StringGrid1->SetRowCount(2);
  StringGrid1->SetFixedCols(0);
  StringGrid1->SetFixedRows(1);
  StringGrid1->SetOptions(DefaultGridOptions() + TGridOptions{goEditing, goColSizing});
  StringGrid1->SetCells(0, 0, DBMsg(42));
  StringGrid1->SetCells(1, 0, DBMsg(43));
  StringGrid1->SetCells(2, 0, DBMsg(44));
  StringGrid1->OnClick = TNotifyEvent::Bind<&TSysDefWnd::StringGrid1Click>(this);
  ComboBox1 = new TComboBox(this);
  ComboBox1->SetName("ComboBox1");
  ComboBox1->SetParent(this);
  ComboBox1->SetVisible(false);
  // Bound only now because FormResize uses both the grid and the combo box; the direct call then
  // sets the first column widths.
  OnResize = TNotifyEvent::Bind<&TSysDefWnd::FormResize>(this);
  FormResize(this);
}

// Modes 0, 1 and 2 map to messages 45, 46 and 47 (Append, Update, Both). Other numbers fall back
// to 2, so 7 reads Both.
std::string TSysDefWnd::ModeText(int Mode) { return DBMsg(45 + (Mode >= 0 && Mode <= 2 ? Mode : 2)); }

int TSysDefWnd::ModeOf(int ARow) const { return ObjectNumber(StringGrid1->Objects(2, ARow)); }

// Text and object of a mode cell must change together: Edit tests the text for emptiness, while
// ModeOf reads the object.
void TSysDefWnd::SetMode(int ARow, int Mode) {
  StringGrid1->SetCells(2, ARow, ModeText(Mode));
  StringGrid1->SetObjects(2, ARow, NumberObject(Mode));
}

void TSysDefWnd::FormResize(TObject*) {
  const int W = StringGrid1->ClientWidth();
  StringGrid1->SetColWidths(0, W * 3 / 10);
  StringGrid1->SetColWidths(2, W * 2 / 10);
  // The middle column takes the rest, less 4: a client width of 460 gives 138, 226 and 92.
  StringGrid1->SetColWidths(1, W - StringGrid1->ColWidths(0) - StringGrid1->ColWidths(2) - 4);
  if (ComboBox1->Visible() && FEditCol >= 0) PlaceCombo();
}

void TSysDefWnd::PlaceCombo() { PlaceOver(StringGrid1, ComboBox1, FEditCol, FEditRow); }

// The cell edited through the combo box takes its text; a mode cell also its
// choice, no choice meaning Both.
void TSysDefWnd::TakeComboText() {
  // Column 1 is typed straight into the grid, so the combo box holds nothing for it. A column of
  // -1 means that no cell is being edited.
  if (FEditCol < 0 || FEditCol == 1 || FEditRow >= StringGrid1->RowCount()) return;
  if (FEditCol == 2) {
    const int Mode = ComboBox1->ItemIndex();
    SetMode(FEditRow, Mode < 0 ? 2 : Mode);
  } else {
    StringGrid1->SetCells(FEditCol, FEditRow, ComboBox1->GetText());
  }
}

void TSysDefWnd::StringGrid1Click(TObject*) {
  TStringGrid* G = StringGrid1;
  const int ACol = G->Col(), ARow = G->Row();
  // Once the last row holds a field or an expression, a click on it adds an empty row below for
  // the next entry.
  if (ARow == G->RowCount() - 1 && (!G->Cells(0, ARow).empty() || !G->Cells(1, ARow).empty())) {
    G->SetRowCount(G->RowCount() + 1);
    const int New = G->RowCount() - 1;
    G->SetCells(0, New, "");
    G->SetCells(1, New, "");
    SetMode(New, 2);
  }
  // The text has to be taken while FEditCol and FEditRow still name the old cell and before the
  // items are cleared below; later the choice would be lost or land in the newly clicked cell.
  TakeComboText();
  FEditCol = ACol;
  FEditRow = ARow;
  // A row emptied by Button3Click has no mode. It gets Both here, since Edit drops rows whose mode
  // cell is empty.
  if (ACol != 2 && G->Cells(2, ARow).empty()) SetMode(ARow, 2);
  if (ACol == 1) {
    ComboBox1->SetVisible(false);
    return;
  }
  ComboBox1->Items()->Clear();
  if (ACol == 0) {
    if (FDataSet) FDataSet->GetFieldNames(ComboBox1->Items());
  } else {
    for (int Mode = 0; Mode <= 2; ++Mode) ComboBox1->Items()->Add(ModeText(Mode));
  }
  PlaceCombo();
  ComboBox1->SetVisible(true);
  ComboBox1->BringToFront();
  SelectText(ComboBox1, G->Cells(ACol, ARow));
}

void TSysDefWnd::Button1Click(TObject*) {
  // Text still in the combo box would otherwise be missing from the grid that Edit reads.
  TakeComboText();
  SetModalResult(mrOk);
}

void TSysDefWnd::Button2Click(TObject*) { SetModalResult(mrCancel); }

void TSysDefWnd::Button3Click(TObject*) {
  ComboBox1->SetVisible(false);
  // The rows move, so the combo box no longer belongs to any cell.
  FEditCol = FEditRow = -1;
  TStringGrid* G = StringGrid1;
  // The only data row is emptied rather than removed, mode object included, so the grid keeps its
  // heading and one row.
  if (G->RowCount() <= 2) {
    for (int C = 0; C < 3; ++C) G->SetCells(C, 1, "");
    G->SetObjects(2, 1, nullptr);
    return;
  }
  // The rows below move up by one, text and mode object alike, and the duplicate at the end is cut
  // off. With 5 rows and row 2 selected, rows 3 and 4 land in 2 and 3 and the count becomes 4.
  for (int R = G->Row(); R < G->RowCount() - 1; ++R) {
    for (int C = 0; C < 3; ++C) G->SetCells(C, R, G->Cells(C, R + 1));
    G->SetObjects(2, R, G->Objects(2, R + 1));
  }
  G->SetRowCount(G->RowCount() - 1);
}

// ---- TSDPropertyEditor ------------------------------------------------------------

TPropertyAttributes TSDPropertyEditor::GetAttributes() const { return {paDialog, paReadOnly}; }

std::string TSDPropertyEditor::GetValue() const { return "(Default)"; }

void TSDPropertyEditor::Edit() {
  auto* DataSet = dynamic_cast<TQXDataset*>(GetComponent(0));
  if (!DataSet) return;
  TStringList *Fields = DataSet->SDFields(), *Exps = DataSet->SDExps(), *Modes = DataSet->SDModes();
  InitApplication();
  auto* Wnd = new TSysDefWnd(Application, DataSet);
  try {
    TStringGrid* G = Wnd->StringGrid1;
    const int N = Fields->Count();
    // Heading, one row per field and an empty row for a new entry: 3 fields give 5 rows, with data
    // in rows 1 to 3.
    G->SetRowCount(2 + N);
    for (int I = 0; I < N; ++I) {
      G->SetCells(0, I + 1, Fields->Get(I));
      G->SetCells(1, I + 1, I < Exps->Count() ? Exps->Get(I) : "");
      // The expression and mode lists may be shorter than the field list. A missing, unreadable or
      // out-of-range mode becomes 2, so both "5" and "x" show as Both.
      int Mode = I < Modes->Count() ? StrToIntDef(Trim(Modes->Get(I)), 2) : 2;
      if (Mode < 0 || Mode > 2) Mode = 2;
      Wnd->SetMode(I + 1, Mode);
    }
    if (Wnd->ShowModal() == mrOk) {
      // Cleared only after mrOk, so cancelling leaves the dataset as it was. Rebuilding the lists
      // together keeps one index for the same entry in all three.
      Fields->Clear();
      Exps->Clear();
      Modes->Clear();
      for (int R = 1; R < G->RowCount(); ++R) {
        // Drops the empty entry row and rows without a field name; an empty expression is kept, so
        // the lists stay equally long.
        if (G->Cells(0, R).empty() || G->Cells(2, R).empty()) continue;
        Fields->Add(G->Cells(0, R));
        Exps->Add(G->Cells(1, R));
        const int Mode = Wnd->ModeOf(R);
        Modes->Add(std::to_string(Mode < 0 ? 2 : Mode));
      }
      NotifyFormDesigner(DataSet);
    }
  } catch (...) {
    Wnd->Free();
    throw;
  }
  Wnd->Free();
}

// ---- TParamsEditor ----------------------------------------------------------------

TParamsEditor::TParamsEditor(TComponent* AOwner) : TForm(AOwner, 0) {
  SetName("ParamsEditor");
  SetPosition(poScreenCenter);
  SetCaption(DBMsg(56));
  SetClientWidth(420);
  SetClientHeight(220);
  Panel1 = new TPanel(this);
  Panel1->SetName("Panel1");
  Panel1->SetParent(this);
  Panel1->SetCaption("");
  Panel1->SetAlign(alBottom);
  Panel1->SetHeight(36);
  Panel1->OnResize = TNotifyEvent::Bind<&TParamsEditor::Panel1Resize>(this);
  btnClose = NewButton(Panel1, this, "btnClose", DBMsg(57));
  btnClose->SetModalResult(mrOk);
  btnClose->SetCancel(true);
  Panel2 = new TPanel(this);
  Panel2->SetName("Panel2");
  Panel2->SetParent(this);
  Panel2->SetCaption("");
  Panel2->SetAlign(alClient);
  lstPM = new TListBox(this);
  lstPM->SetName("lstPM");
  lstPM->SetParent(Panel2);
  lstPM->SetAlign(alLeft);
  lstPM->SetWidth(120);
  lstPM->OnClick = TNotifyEvent::Bind<&TParamsEditor::lstPMClick>(this);
  auto* Grid = new TParamsGrid(this);
  Grid->OnColWidthsChanged = TNotifyEvent::Bind<&TParamsEditor::DataGridResize>(this);
  DataGrid = Grid;
  DataGrid->SetName("DataGrid");
  DataGrid->SetParent(Panel2);
  DataGrid->SetAlign(alClient);
  DataGrid->SetColCount(2);
  DataGrid->SetRowCount(5);
  DataGrid->SetFixedCols(0);
  DataGrid->SetFixedRows(1);
  DataGrid->SetColWidths(0, 80);
  DataGrid->SetOptions(DefaultGridOptions() + TGridOptions{goColSizing});
  DataGrid->OnDrawCell = TDrawCellEvent::Bind<&TParamsEditor::DataGridDrawCell>(this);
  DataGrid->OnSelectCell = TSelectCellEvent::Bind<&TParamsEditor::DataGridSelectCell>(this);
  DataGrid->OnClick = TNotifyEvent::Bind<&TParamsEditor::DataGridClick>(this);
  DataGrid->OnExit = TNotifyEvent::Bind<&TParamsEditor::DataGridExit>(this);
  DataGrid->OnResize = TNotifyEvent::Bind<&TParamsEditor::DataGridResize>(this);
  cmbVal = new TComboBox(this);
  cmbVal->SetName("cmbVal");
  cmbVal->SetParent(Panel2);
  cmbVal->SetStyle(csDropDownList);
  cmbVal->SetVisible(false);
  cmbVal->OnChange = TNotifyEvent::Bind<&TParamsEditor::cmbValClick>(this);
  OnShow = TNotifyEvent::Bind<&TParamsEditor::FormShow>(this);
  for (int T = 0; T < 5; ++T) FTypeNames[T] = DBMsg(81 + T);
  Panel1Resize(Panel1);
  DataGridResize(DataGrid);
}

// Keeps the pointer without copying the parameters, so they must outlive the window.
void TParamsEditor::Init(TQXParams* Params) {
  FParams = Params;
  lstPM->Items()->Clear();
  for (int I = 0; I < Params->GetCount(); ++I) lstPM->Items()->Add(Params->GetItem(static_cast<uint16_t>(I))->Name);
}

void TParamsEditor::FormShow(TObject*) {
  if (lstPM->Items()->Count() == 0) return;
  lstPM->SetItemIndex(0);
  lstPMClick(lstPM);
}

void TParamsEditor::FillGrid() {
  // Rows 1 to 4 take messages 52 to 55: Name, ParamType, DataType, Value. With no parameter
  // selected only these captions are written.
  for (int R = 1; R <= 4; ++R) DataGrid->SetCells(0, R, DBMsg(51 + R));
  if (!FParam) return;
  DataGrid->SetCells(1, 1, FParam->Name);
  DataGrid->SetCells(1, 2, FTypeNames[FParam->ParamType <= 4 ? FParam->ParamType : 0]);
  DataGrid->SetCells(1, 3, FieldTypeCaption(static_cast<int>(FParam->DataType)));
  DataGrid->SetCells(1, 4, TQXParams::GetValueText(*FParam));
}

void TParamsEditor::lstPMClick(TObject*) {
  const int I = lstPM->ItemIndex();
  // Looked up by name, not by list position. With nothing selected FParam becomes null, which the
  // other handlers test for.
  FParam = FParams && I >= 0 ? FParams->FindParam(lstPM->Items()->Get(I)) : nullptr;
  cmbVal->SetVisible(false);
  FillGrid();
}

void TParamsEditor::DataGridDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState) {
  if (ARow == 0) return;
  TCanvas* C = DataGrid->Canvas();
  C->Brush().SetColor(ACol == 0 ? clAqua : clWhite);
  C->Font().SetColor(clBlack);
  C->FillRect(Rect);
  C->TextRect(Rect, Rect.Left + 2, Rect.Top + 2, DataGrid->Cells(ACol, ARow));
}

void TParamsEditor::StoreValueText() {
  if (FParam) TQXParams::SetValueText(*FParam, DataGrid->Cells(1, 4));
}

void TParamsEditor::DataGridSelectCell(TObject*, int ACol, int, bool& CanSelect) {
  // The caption column cannot be entered. During this event Col and Row still name the cell being
  // left, which the test below relies on.
  CanSelect = ACol != 0;
  // Moving off the value of an input parameter keeps what was typed there.
  if (CanSelect && DataGrid->Col() == 1 && DataGrid->Row() == 4 && FParam && FParam->ParamType == 1) StoreValueText();
}

void TParamsEditor::DataGridClick(TObject*) {
  const int ACol = DataGrid->Col(), ARow = DataGrid->Row();
  const bool Result = FParam && FParam->ParamType == 4;
  // Only the type (row 2) and the value (row 4) in column 1 can be edited, and the type of a
  // Result parameter is fixed.
  const bool ReadOnly = ACol != 1 || ARow == 0 || ARow == 1 || ARow == 3 || (ARow == 2 && Result);
  TGridOptions O = DataGrid->Options();
  DataGrid->SetOptions(ReadOnly ? O - TGridOptions{goEditing} : O + TGridOptions{goEditing});
  cmbVal->SetVisible(false);
  if (!FParam || ACol != 1) return;
  cmbVal->Items()->Clear();
  if (ARow == 2 && !Result) {
    // Result is not offered; the items stand for types 1 to 3 in order, as cmbValClick expects.
    for (int T = 1; T <= 3; ++T) cmbVal->Items()->Add(DBMsg(81 + T));
  } else if (ARow == 4 && FParam->DataType == ftBoolean) {
    cmbVal->Items()->Add("True");
    cmbVal->Items()->Add("False");
  } else {
    return;
  }
  PlaceOver(DataGrid, cmbVal, ACol, ARow);
  cmbVal->SetVisible(true);
  cmbVal->BringToFront();
  cmbVal->SetItemIndex(cmbVal->Items()->IndexOf(DataGrid->Cells(ACol, ARow)));
}

void TParamsEditor::cmbValClick(TObject*) {
  const int I = cmbVal->ItemIndex();
  if (!FParam || I < 0) return;
  if (DataGrid->Row() == 2) {
    // Item 0 is Input, type 1, so the type is the index plus one: InputOutput at index 2 gives 3.
    FParam->ParamType = static_cast<uint8_t>(I + 1);
  } else if (DataGrid->Row() == 4) {
    FParam->Value = Variant(cmbVal->Items()->Get(I) == "True");
  }
  // Reads the parameter back into the grid, so a later StoreValueText writes the new choice and
  // not the old cell text.
  FillGrid();
}

void TParamsEditor::DataGridExit(TObject*) {
  if (DataGrid->Col() == 1 && DataGrid->Row() == 4) StoreValueText();
}

void TParamsEditor::DataGridResize(TObject*) {
  if (!cmbVal) return; // a width set while the window is being made
  // Column 1 takes what column 0 leaves, less 1. A call that comes back through OnColWidthsChanged
  // works out the same width again.
  DataGrid->SetColWidths(1, DataGrid->ClientWidth() - DataGrid->ColWidths(0) - 1);
  if (cmbVal->Visible()) PlaceOver(DataGrid, cmbVal, DataGrid->Col(), DataGrid->Row());
}

void TParamsEditor::Panel1Resize(TObject*) { btnClose->SetBounds(Panel1->ClientWidth() - 20 - 75, 6, 75, 24); }

// ---- TQXParamsProperty ------------------------------------------------------------

TPropertyAttributes TQXParamsProperty::GetAttributes() const { return {paDialog}; }

std::string TQXParamsProperty::GetValue() const { return "(TParams)"; }

void TQXParamsProperty::Edit() {
  auto* Query = dynamic_cast<TQXSQL*>(GetComponent(0));
  if (!Query) return;
  if (Trim(Query->StoredProcName()).empty()) {
    qxfw::ShowWarning(DBMsg(86));
    return;
  }
  // One parameter or none opens no window and shows no message.
  if (Query->Params().GetCount() <= 1) return;
  InitApplication();
  auto* Editor = new TParamsEditor(Application);
  try {
    Editor->Init(&Query->Params());
    Editor->ShowModal();
  } catch (...) {
    Editor->Free();
    throw;
  }
  Editor->Free();
  // The modal result is not tested, because the editor has already written its changes; the
  // designer is told even if nothing was altered.
  NotifyFormDesigner(Query);
}

namespace {

struct TEditorRegistrar {
  TEditorRegistrar() {
    // Naming the class and the property limits this editor to SystemDefault, although its type is
    // an ordinary string.
    RegisterPropertyEditor(
        TypeInfo<std::string>(), "TQXDataset", "SystemDefault",
        [](int Count, const TPropertyEditor* Parent) { return std::make_unique<TSDPropertyEditor>(Count, Parent); });
    RegisterPropertyEditor(
        &TQXParams::StaticClass()->TypeInfo, "TQXSQL", "Params",
        [](int Count, const TPropertyEditor* Parent) { return std::make_unique<TQXParamsProperty>(Count, Parent); });
  }
} const editorRegistrar;

} // namespace
