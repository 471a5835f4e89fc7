// The general expression editor and the CASE editor over the model's
// TSQLExpressionEdit and TSQLCaseEdit.
#include "sqlwindow/expreditors.h"

#include <utility>

#include "dialogkit.h"
#include "grids/qxnavig.h"
#include "sqldesign/sqlmsg.h"

namespace qxsdw {

// Two dialogs that turn typed and picked text into an SQL expression, or into a CASE expression
// built from rows. In both, Setup lets the model object FEdit load first, then copies its tables,
// texts and flags into the controls; the flags decide which controls show. Field names come from
// the shared table picker by dragging, and in the general editor by double click too. OK passes
// the control texts to FEdit.Accept, and a negative result keeps the dialog open with a message.
// Until then edits stay in the controls, so Cancel has nothing to undo.
QX_IMPLEMENT_CLASS(TSExpEditor, "SQLSExpEditor")
QX_IMPLEMENT_CLASS(TCExpEditor, "SQLCExpEditor")

using qxsd::SQLMsg;

namespace {

// The field a drag from the picker's list carries: its selected row.
std::string DraggedField(TObject* source, TListBox* fields) {
  // An empty result means there is no field to drop: the drag began in another control or no row
  // is selected. Both DropField methods then leave their target as it is.
  if (source != fields || fields->ItemIndex() < 0) return {};
  return fields->Items()->Get(fields->ItemIndex());
}

// The whole text is set again, so the addition lands at the end wherever the caret stands.
void AppendText(TControl* edit, const std::string& text) { edit->SetText(edit->Text() + text); }

} // namespace

// ---- table picker ----

void TTablePicker::Build(TForm* form, int top, int height) {
  // The name is provisional. TSExpEditor renames the label Label1, but TCExpEditor needs Label2
  // because its ELSE label is already Label1.
  Label = Place<TLabel>(form, "Label_Tables", 8, top, 90, 16);
  Label->SetCaption(SQLMsg(106));
  Tables = Place<TComboBox>(form, "ComboBox1", 8, top + 18, 180, 21);
  Tables->SetStyle(csDropDownList);
  // The list gives up the 44 pixels it starts below top, so the picker ends at top + height. In
  // the general editor that is 6 + 270 = 276, level with the bottom of SQLEdt1 at 50 + 226.
  Fields = Place<TListBox>(form, "ListBox1", 8, top + 44, 180, height - 44);
  Fields->SetDragMode(dmAutomatic);
}

// FPicks runs parallel to the combo box entries, and ShowFields uses the item index on both.
// Sorting the combo box would show the fields of the wrong table.
void TTablePicker::Fill(const std::vector<qxsd::TSQLTablePick>& tables) {
  FPicks = tables;
  std::vector<std::string> entries;
  for (const auto& p : tables) entries.push_back(p.Entry);
  FillStrings(Tables->Items(), entries);
  Tables->SetItemIndex(entries.empty() ? -1 : 0);
  ShowFields();
}

void TTablePicker::ShowFields() {
  // The index is -1 when there are no tables. The range check then yields an empty field list
  // instead of reading outside FPicks.
  int i = Tables->ItemIndex();
  FillStrings(Fields->Items(),
              i >= 0 && size_t(i) < FPicks.size() ? FPicks[size_t(i)].Fields : std::vector<std::string>());
}

// ---- general expression editor ----

TSExpEditor::TSExpEditor(TComponent* AOwner) : TForm(AOwner, 0) {
  SetName("SExpEditor");
  SetupToolDialog(this, SQLMsg(111), 520, 320);
  FPicker.Build(this, 6, 270);
  // These pointers refer to the picker's own controls, so the handlers bound to them below also
  // drive the picker.
  Label1 = FPicker.Label;
  Label1->SetName("Label1");
  ComboBox1 = FPicker.Tables;
  ListBox1 = FPicker.Fields;
  ComboBox1->OnChange = TNotifyEvent::Bind<&TSExpEditor::TablesChange>(this);
  ListBox1->OnDblClick = TNotifyEvent::Bind<&TSExpEditor::ListBox1DblClick>(this);
  Label2 = Place<TLabel>(this, "Label2", 200, 6, 120, 16);
  Label2->SetCaption(SQLMsg(107));
  RadioButton1 = Place<TRadioButton>(this, "RadioButton1", 200, 24, 60, 18);
  RadioButton1->SetCaption("And");
  RadioButton2 = Place<TRadioButton>(this, "RadioButton2", 270, 24, 60, 18);
  RadioButton2->SetCaption("Or");
  RadioButton1->OnClick = TNotifyEvent::Bind<&TSExpEditor::ConnectorClick>(this);
  RadioButton2->OnClick = RadioButton1->OnClick;
  SQLEdt1 = Place<qxeditor::TSQLEdt>(this, "SQLEdt1", 200, 50, 312, 226);
  SQLEdt1->OnDragOver = TDragOverEvent::Bind<&TSExpEditor::EditorDragOver>(this);
  SQLEdt1->OnDragDrop = TDragDropEvent::Bind<&TSExpEditor::EditorDragDrop>(this);
  PopupMenu1 = new TPopupMenu(this);
  PopupMenu1->SetName("PopupMenu1");
  // The caption is also the SQL text: OperatorClick appends whatever the clicked item shows, so a
  // decorated caption would end up in the expression.
  for (const char* op : {"=", ">", "<", ">=", "<=", "<>"}) {
    auto* item = new TMenuItem(this);
    item->SetCaption(op);
    item->OnClick = TNotifyEvent::Bind<&TSExpEditor::OperatorClick>(this);
    PopupMenu1->Items()->Add(item);
  }
  SQLEdt1->SetPopupMenu(PopupMenu1);
  PlaceOkCancel(this, BitBtn1, "BitBtn1", BitBtn2, "BitBtn2", 344, 286);
  // OK starts disabled. Setup enables it when there is no connector to choose; otherwise
  // ConnectorClick does.
  BitBtn1->SetEnabled(false);
  BitBtn1->OnClick = TNotifyEvent::Bind<&TSExpEditor::OkClick>(this);
}

// FEdit.Setup must run first, since the tables, text and ShowOperator are read from it. The layout
// change below is not reversed by another call, so Setup expects a newly made form.
void TSExpEditor::Setup(qxsd::TSQLDesigner* Window, qxsd::TSQLCompoundExp* Condition, qxsd::TSQLBaseExp* Operand) {
  FEdit.Setup(Window, Condition, Operand);
  FPicker.Fill(FEdit.Tables);
  SQLEdt1->HandleNeeded();
  SQLEdt1->SetText(FEdit.Text);
  if (!FEdit.ShowOperator) {
    // The first operand, or one being modified: no connector to choose.
    Label2->SetVisible(false);
    RadioButton1->SetVisible(false);
    RadioButton2->SetVisible(false);
    // The bottom edge stays while the top moves up to the combo box: 50 + 226 = 276, the new top
    // is 24 and the new height 252.
    int bottom = SQLEdt1->Top() + SQLEdt1->Height();
    SQLEdt1->SetBounds(SQLEdt1->Left(), ComboBox1->Top(), SQLEdt1->Width(), bottom - ComboBox1->Top());
    BitBtn1->SetEnabled(true);
  }
}

void TSExpEditor::TablesChange(TObject*) { FPicker.ShowFields(); }

void TSExpEditor::ListBox1DblClick(TObject*) {
  int i = ListBox1->ItemIndex();
  if (i >= 0) AppendText(SQLEdt1, ListBox1->Items()->Get(i) + " ");
}

void TSExpEditor::DropField(const std::string& Field) {
  if (!Field.empty()) AppendText(SQLEdt1, " " + Field);
}

void TSExpEditor::EditorDragOver(TObject*, TObject* Source, int, int, TDragState, bool& Accept) {
  Accept = Source == ListBox1;
}

void TSExpEditor::EditorDragDrop(TObject*, TObject* Source, int, int) { DropField(DraggedField(Source, ListBox1)); }

void TSExpEditor::OperatorClick(TObject* Sender) {
  AppendText(SQLEdt1, static_cast<TMenuItem*>(Sender)->Caption() + " ");
  // Replacing the text can leave the caret elsewhere. Equal start and end positions place it
  // without selecting anything, so typing continues after the operator.
  if (SQLEdt1->Focused()) { // the caret to the end
    int end = int(SQLEdt1->Text().size());
    SQLEdt1->Perform(EM_SETSEL, WPARAM(end), LPARAM(end));
  }
}

// With a connector to choose, OK waits for it and a text.
void TSExpEditor::ConnectorClick(TObject*) { BitBtn1->SetEnabled(!qxsd::TrimText(SQLEdt1->Text()).empty()); }

void TSExpEditor::OkClick(TObject*) {
  // The connector is read from the Or button alone: with neither button checked, as when both are
  // hidden, the argument is true, the same as for And.
  if (FEdit.Accept(SQLEdt1->Text(), !RadioButton2->Checked()) < 0) {
    // Clearing the modal result stops the click from closing the form, so the text can be
    // corrected.
    SetModalResult(mrNone);
    ReportParseError(FEdit.ErrorText);
  }
}

// ---- CASE editor ----

TCExpEditor::TCExpEditor(TComponent* AOwner) : TForm(AOwner, 0) {
  SetName("CExpEditor");
  SetupToolDialog(this, SQLMsg(104), 540, 360);
  // With key preview the form's KeyDown runs before the focused grid or cell editor handles Delete
  // and Enter.
  SetKeyPreview(true);
  Label3 = Place<TLabel>(this, "Label3", 200, 6, 120, 16);
  Label3->SetCaption(SQLMsg(107));
  RadioButton1 = Place<TRadioButton>(this, "RadioButton1", 200, 24, 60, 18);
  RadioButton1->SetCaption("And");
  RadioButton2 = Place<TRadioButton>(this, "RadioButton2", 270, 24, 60, 18);
  RadioButton2->SetCaption("Or");
  Label5 = Place<TLabel>(this, "Label5", 340, 6, 80, 16);
  Label5->SetCaption(SQLMsg(4));
  edtAlias = Place<TEdit>(this, "edtAlias", 340, 22, 190, 21);
  Label4 = Place<TLabel>(this, "Label4", 200, 50, 40, 16);
  Label4->SetCaption(SQLMsg(108));
  edtCase = Place<TEdit>(this, "edtCase", 244, 48, 286, 21);
  Grid1 = Place<TStringGrid>(this, "Grid1", 200, 76, 312, 200);
  Grid1->SetColCount(2);
  Grid1->SetFixedCols(0);
  // Row 0 holds the headings and data starts at row 1, so two rows mean one empty pair. DataRows
  // and all loops over the pairs rely on this offset.
  Grid1->SetRowCount(2);
  Grid1->SetFixedRows(1);
  Grid1->SetColWidths(0, 154);
  Grid1->SetColWidths(1, 152);
  TGridOptions options = Grid1->Options();
  options.Include(goEditing);
  Grid1->SetOptions(options);
  Grid1->SetCells(0, 0, SQLMsg(109));
  Grid1->SetCells(1, 0, SQLMsg(110));
  btnAdd = Place<TSpeedButton>(this, "btnAdd", 514, 76, 22, 22);
  btnDelete = Place<TSpeedButton>(this, "btnDelete", 514, 100, 22, 22);
  // The family's row pictures, as the navigator's Insert and Delete buttons show them.
  for (auto [button, picture] : {std::pair{btnAdd, "Qxbn_INSERT"}, std::pair{btnDelete, "Qxbn_DELETE"}}) {
    button->SetGlyph(qxgrids::NavigatorGlyph(picture));
    button->SetNumGlyphs(2);
  }
  btnAdd->SetHint(SQLMsg(75));
  btnAdd->SetEnabled(false);
  btnDelete->SetHint(SQLMsg(76));
  btnDelete->SetEnabled(false);
  Label1 = Place<TLabel>(this, "Label1", 200, 288, 40, 16);
  Label1->SetCaption(SQLMsg(105));
  edtElse = Place<TEdit>(this, "edtElse", 244, 286, 268, 21);
  FPicker.Build(this, 6, 300);
  Label2 = FPicker.Label;
  Label2->SetName("Label2");
  ComboBox1 = FPicker.Tables;
  ListBox1 = FPicker.Fields;
  PlaceOkCancel(this, btnOk, "btnOk", btnCancel, "btnCancel", 364, 326);
  btnOk->SetEnabled(false);

  ComboBox1->OnChange = TNotifyEvent::Bind<&TCExpEditor::TablesChange>(this);
  Grid1->OnSetEditText = TSetEditEvent::Bind<&TCExpEditor::CellEdited>(this);
  btnAdd->OnClick = TNotifyEvent::Bind<&TCExpEditor::btnAddClick>(this);
  btnDelete->OnClick = TNotifyEvent::Bind<&TCExpEditor::btnDeleteClick>(this);
  // The connector and the alias affect only OK, so they share StateChanged. Cell edits also affect
  // btnAdd and btnDelete and go through CellEdited.
  RadioButton1->OnClick = TNotifyEvent::Bind<&TCExpEditor::StateChanged>(this);
  RadioButton2->OnClick = RadioButton1->OnClick;
  edtAlias->OnChange = RadioButton1->OnClick;
  for (TControl* c : std::initializer_list<TControl*>{edtCase, edtElse, Grid1}) {
    c->OnDragOver = TDragOverEvent::Bind<&TCExpEditor::DragOverTarget>(this);
    c->OnDragDrop = TDragDropEvent::Bind<&TCExpEditor::DragDropTarget>(this);
  }
  btnOk->OnClick = TNotifyEvent::Bind<&TCExpEditor::OkClick>(this);
}

void TCExpEditor::Setup(qxsd::TSQLDesigner* Window, qxsd::TSQLObject* Parent, qxsd::TSQLCaseList* CaseNode) {
  FEdit.Setup(Window, Parent, CaseNode);
  FPicker.Fill(FEdit.Tables);
  if (!FEdit.ShowOperator) {
    for (TControl* c : std::initializer_list<TControl*>{Label3, RadioButton1, RadioButton2}) {
      c->SetVisible(false);
      c->SetEnabled(false);
    }
  }
  if (!FEdit.ShowAlias) {
    Label5->SetVisible(false);
    edtAlias->SetVisible(false);
  }
  if (!FEdit.ShowOperator && !FEdit.ShowAlias) {
    // The CASE row takes the operator row's place and the grid stretches up.
    Label4->SetTop(Label3->Top() + 2);
    edtCase->SetTop(Label3->Top());
    // Only the top edge of the grid moves. With the CASE edit now at 6, the grid starts at 34 and
    // its bottom stays at 76 + 200 = 276, which makes it 242 high.
    int bottom = Grid1->Top() + Grid1->Height();
    Grid1->SetBounds(Grid1->Left(), edtCase->Top() + 28, Grid1->Width(), bottom - edtCase->Top() - 28);
  }
  edtCase->SetText(FEdit.CaseText);
  edtElse->SetText(FEdit.ElseText);
  edtAlias->SetText(FEdit.AliasText);
  // Each pair in the last row, then a new empty row.
  for (const auto& [when, then] : FEdit.Pairs) {
    // The last row is the empty one. With two pairs the row count goes from 2 to 3 to 4: the pairs
    // fill rows 1 and 2, and row 3 is left for a new entry.
    int last = Grid1->RowCount() - 1;
    Grid1->SetCells(0, last, when);
    Grid1->SetCells(1, last, then);
    Grid1->SetRowCount(last + 2);
  }
  // UpdateButtons has to come before UpdateOk, which reads the state of btnDelete. Every handler
  // that changes cells keeps this order.
  UpdateButtons();
  UpdateOk();
}

void TCExpEditor::TablesChange(TObject*) { FPicker.ShowFields(); }

void TCExpEditor::CellEdited(TObject*, int, int, const std::string&) {
  UpdateButtons();
  UpdateOk();
}

void TCExpEditor::StateChanged(TObject*) { UpdateOk(); }

// btnAdd needs every row complete; btnDelete has nothing to do only on a single empty row.
void TCExpEditor::UpdateButtons() {
  bool complete = true;
  for (int r = 1; r < Grid1->RowCount(); ++r)
    complete = complete && !Grid1->Cells(0, r).empty() && !Grid1->Cells(1, r).empty();
  btnAdd->SetEnabled(complete);
  bool onlyEmpty = DataRows() == 1 && Grid1->Cells(0, 1).empty() && Grid1->Cells(1, 1).empty();
  btnDelete->SetEnabled(!onlyEmpty);
}

void TCExpEditor::UpdateOk() {
  // btnDelete doubles as the sign that the grid holds something: it is enabled when there are
  // several data rows or when the only one has text.
  bool ok = btnDelete->Enabled();
  if (FEdit.ShowAlias) ok = ok && !qxsd::TrimText(edtAlias->Text()).empty();
  if (FEdit.ShowOperator) ok = ok && (RadioButton1->Checked() || RadioButton2->Checked());
  btnOk->SetEnabled(ok);
}

void TCExpEditor::btnAddClick(TObject*) {
  // The added row is empty, so UpdateButtons disables btnAdd again until both of its cells are
  // filled.
  Grid1->SetRowCount(Grid1->RowCount() + 1);
  UpdateButtons();
  UpdateOk();
}

void TCExpEditor::btnDeleteClick(TObject*) {
  int row = Grid1->Row();
  // The only data row is blanked rather than removed, so the grid keeps its heading and one row to
  // type in.
  if (DataRows() <= 1) {
    Grid1->SetCells(0, 1, "");
    Grid1->SetCells(1, 1, "");
  } else if (row >= 1) {
    // Later rows move up by one. Deleting row 2 of data rows 1 to 4 copies 3 to 2 and 4 to 3, then
    // clears row 4 and drops it.
    for (int r = row; r < Grid1->RowCount() - 1; ++r) {
      Grid1->SetCells(0, r, Grid1->Cells(0, r + 1));
      Grid1->SetCells(1, r, Grid1->Cells(1, r + 1));
    }
    Grid1->SetCells(0, Grid1->RowCount() - 1, "");
    Grid1->SetCells(1, Grid1->RowCount() - 1, "");
    Grid1->SetRowCount(Grid1->RowCount() - 1);
  }
  UpdateButtons();
  UpdateOk();
}

// The form sees the grid's keys first: Delete outside a cell editor deletes the
// row; Enter in a cell editor moves from WHEN to THEN, and from THEN to the
// WHEN cell of the last row (a new one when the rows are complete).
void TCExpEditor::KeyDown(uint16_t& Key, TShiftState Shift) {
  // While a cell is being edited the active control is the grid's inplace editor, not the grid, so
  // both count.
  bool inGrid = ActiveControl() == Grid1 || (Grid1->InplaceEditor() && ActiveControl() == Grid1->InplaceEditor());
  if (inGrid && Key == VK_DELETE && !Grid1->EditorMode()) {
    // A zero key marks the keystroke as used, so the grid does not act on it as well.
    Key = 0;
    btnDeleteClick(this);
    return;
  }
  if (inGrid && Key == VK_RETURN && Grid1->EditorMode()) {
    Key = 0;
    if (Grid1->Col() == 0) {
      Grid1->SetCol(1);
    } else {
      // btnAdd is enabled only when all rows are complete. Otherwise no row is added and the
      // cursor goes to the existing last row.
      if (btnAdd->Enabled()) btnAddClick(this);
      Grid1->SetCol(0);
      Grid1->SetRow(Grid1->RowCount() - 1);
    }
    Grid1->SetEditorMode(true);
    return;
  }
  TForm::KeyDown(Key, Shift);
  if (inGrid && Key != VK_RETURN) UpdateOk();
}

// Col and Row matter only when the target is the grid; for the two edits DragDropTarget passes -1
// for both. The result tells whether the field was placed.
bool TCExpEditor::DropField(TControl* Target, int Col, int Row, const std::string& Field) {
  if (Field.empty()) return false;
  if (Target == edtCase || Target == edtElse) {
    AppendText(Target, " " + Field);
    return true;
  }
  if (Target == Grid1 && Row >= 1 && Col >= 0 && Col <= 1) {
    Grid1->SetCells(Col, Row, Grid1->Cells(Col, Row) + " " + Field);
    // The cell was set by code rather than typed, so the button states are refreshed here instead
    // of waiting for CellEdited.
    UpdateButtons();
    UpdateOk();
    return true;
  }
  return false;
}

void TCExpEditor::DragOverTarget(TObject* Sender, TObject* Source, int X, int Y, TDragState, bool& Accept) {
  Accept = Source == ListBox1;
  if (Accept && Sender == Grid1) {
    int col = -1, row = -1;
    Grid1->MouseToCell(X, Y, col, row);
    // Row 0 is the heading, and the starting value -1 stands for no cell, so the drop is refused
    // for both.
    Accept = row >= 1;
  }
}

void TCExpEditor::DragDropTarget(TObject* Sender, TObject* Source, int X, int Y) {
  int col = -1, row = -1;
  if (Sender == Grid1) Grid1->MouseToCell(X, Y, col, row);
  DropField(static_cast<TControl*>(Sender), col, row, DraggedField(Source, ListBox1));
}

void TCExpEditor::OkClick(TObject*) {
  std::vector<std::pair<std::string, std::string>> pairs;
  // Rows go over as they stand, blank ones included; the last row is often empty after Setup.
  for (int r = 1; r < Grid1->RowCount(); ++r) pairs.emplace_back(Grid1->Cells(0, r), Grid1->Cells(1, r));
  if (FEdit.Accept(edtCase->Text(), pairs, edtElse->Text(), edtAlias->Text(), !RadioButton2->Checked()) < 0) {
    SetModalResult(mrNone);
    ReportParseError(FEdit.ErrorText);
  }
}

} // namespace qxsdw
