// The data grid over a dBASE table, offscreen: rows as the link's buffered records,
// the display cache, pictures, Painting and totals, moving by records and columns,
// appending and cancelling, typing into cells, the multi-record selection and
// deleting, calculated columns and the entry rules of the column components.
#include "grids/qxdbgrid.h"

#include <gtest/gtest.h>

#include "gridstest.h"
#include "grids/qxlookup.h"
#include "grids/qxtrigger.h"
#include "host/qxmacobj.h"
#include "host/qxmethods.h"
#include "forms/qxhtkey.h"
#include "forms/qxmemo.h"
#include "itemstable.h"
#include "ui/timer.h"
#include "qxfw/qxlistbox.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxprjoptions.h"
#include "rtl/filer.h"
#include "rtl/formtext.h"
#include "ui/messages.h"

using namespace qxgrids;
using gridstest::ItemCode;
using gridstest::TItemsGrid;

namespace {

// The records the grid shows, as the codes of its cache rows.
std::vector<std::string> ShownCodes(TItemsGrid& T) {
  std::vector<std::string> codes;
  for (int r = 1; r < T.Grid->RowCount(); ++r) codes.push_back(T.Cell(1, r));
  return codes;
}

} // namespace

TEST(DataGrid, RowsAreTheLinksBufferedRecords) {
  TItemsGrid t(50);
  TQXGrid* g = t.Grid;
  const int visible = g->VisibleRowCount();
  ASSERT_GT(visible, 3);
  EXPECT_EQ(g->RowCount(), visible + 1);
  EXPECT_EQ(g->DataLink()->BufferCount(), visible);
  EXPECT_EQ(g->ColCount(), 5);
  EXPECT_EQ(t.Cell(1, 1), "C0001");
  EXPECT_EQ(t.Cell(2, 2), "name 2");
  EXPECT_EQ(ShownCodes(t).back(), ItemCode(visible));

  struct Case {
    const char* what;
    uint16_t key;
    TShiftState shift;
    std::string current, first;
  } cases[] = {
      {"page down", VK_NEXT, {}, ItemCode(1 + visible), ItemCode(2 + 0)},
      {"ctrl+end", VK_END, TShiftState{ssCtrl}, ItemCode(50), ItemCode(51 - visible)},
      {"ctrl+home", VK_HOME, TShiftState{ssCtrl}, ItemCode(1), ItemCode(1)},
      {"down", VK_DOWN, {}, ItemCode(2), ItemCode(1)},
      {"ctrl+down: the last visible", VK_DOWN, TShiftState{ssCtrl}, ItemCode(visible), ItemCode(1)},
      {"ctrl+up: the first visible", VK_UP, TShiftState{ssCtrl}, ItemCode(1), ItemCode(1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    t.Key(c.key, c.shift);
    t.Paint();
    EXPECT_EQ(t.Code(), c.current);
    EXPECT_EQ(g->Row(), g->DataLink()->ActiveRecord() + 1);
    if (std::string(c.what) != "page down") EXPECT_EQ(ShownCodes(t).front(), c.first);
    // The current row's cache shows the current record.
    EXPECT_EQ(t.Cell(1, g->Row()), c.current);
  }
}

TEST(DataGrid, EmptyTableShowsOneEmptyRow) {
  TItemsGrid t(0);
  EXPECT_EQ(t.Grid->RowCount(), 2);
  EXPECT_EQ(t.Cell(1, 1), "");
  // Down on an empty editable table appends; Up cancels the untouched record.
  t.Key(VK_DOWN);
  EXPECT_EQ(t.Table->State(), dsInsert);
  t.Key(VK_UP);
  EXPECT_EQ(t.Table->State(), dsBrowse);
  EXPECT_EQ(t.Table->RecordCount(), 0);
}

TEST(DataGrid, DownAppendsAtTheEndAndAnUntouchedInsertIsCancelled) {
  TItemsGrid t(3);
  TQXGrid* g = t.Grid;
  t.Key(VK_END, TShiftState{ssCtrl});
  EXPECT_EQ(t.Code(), ItemCode(3));
  EXPECT_TRUE(g->NextRow(false));
  EXPECT_EQ(t.Table->State(), dsInsert);
  // Down again on the untouched insert at the end: nothing.
  EXPECT_TRUE(g->NextRow(false));
  EXPECT_EQ(t.Table->State(), dsInsert);
  // Up on it cancels it.
  g->PriorRow(false);
  EXPECT_EQ(t.Table->State(), dsBrowse);
  EXPECT_EQ(t.Table->RecordCount(), 3);
  // Up on the first record does nothing, not even a commit.
  t.Key(VK_HOME, TShiftState{ssCtrl});
  g->PriorRow(false);
  EXPECT_EQ(t.Code(), ItemCode(1));
  // A grid that may not insert stays on the last record.
  g->SetCanInsert(false);
  t.Key(VK_END, TShiftState{ssCtrl});
  g->NextRow(false);
  EXPECT_EQ(t.Table->State(), dsBrowse);
  EXPECT_EQ(t.Code(), ItemCode(3));
}

TEST(DataGrid, TabWalksTabStopsAndMovesRecordsAtTheEnds) {
  TItemsGrid t(5);
  TQXGrid* g = t.Grid;
  EXPECT_EQ(g->Col(), 1);
  g->Tab(true);
  EXPECT_EQ(g->Col(), 2);
  t.Fields[2]->SetTabStop(false);
  g->Tab(true);
  EXPECT_EQ(g->Col(), 4);
  g->Tab(true);
  EXPECT_EQ(g->Col(), 1);
  EXPECT_EQ(t.Code(), ItemCode(2));
  g->Tab(false);
  EXPECT_EQ(g->Col(), 4);
  EXPECT_EQ(t.Code(), ItemCode(1));
  // No tab stop at all: one record on, the column kept; Shift+Tab one back.
  for (TQXField* f : t.Fields) f->SetTabStop(false);
  g->Tab(true);
  EXPECT_EQ(g->Col(), 4);
  EXPECT_EQ(t.Code(), ItemCode(2));
  g->Tab(false);
  EXPECT_EQ(t.Code(), ItemCode(1));
  // Right and Left skip what is no tab stop; Ctrl+Left is the first column, Ctrl+Right the last.
  t.Fields[1]->SetTabStop(true);
  t.Fields[3]->SetTabStop(true);
  g->MoveToColumn(1);
  t.Key(VK_RIGHT);
  EXPECT_EQ(g->Col(), 2);
  t.Key(VK_RIGHT);
  EXPECT_EQ(g->Col(), 4);
  t.Key(VK_LEFT);
  EXPECT_EQ(g->Col(), 2);
  t.Key(VK_LEFT, TShiftState{ssCtrl});
  EXPECT_EQ(g->Col(), 1);
  t.Key(VK_RIGHT, TShiftState{ssCtrl});
  EXPECT_EQ(g->Col(), 4);
}

TEST(DataGrid, TabOnAGridWithoutColumnsDoesNothing) {
  TItemsGrid t(5);
  for (TQXField* f : t.Fields) f->Free();
  t.Fields.clear();
  EXPECT_EQ(t.Grid->Columns()->Count(), 0);
  t.Grid->Tab(true);
  EXPECT_EQ(t.Code(), ItemCode(1));
}

TEST(DataGrid, MultiSelectionAndDeleting) {
  TItemsGrid t(8);
  TQXGrid* g = t.Grid;
  g->SetMultiSelect(true);
  // Shift+Down twice from record 2: records 2, 3 and 4; Shift+Up back deselects 4.
  t.Key(VK_DOWN);
  t.Key(VK_DOWN, TShiftState{ssShift});
  t.Key(VK_DOWN, TShiftState{ssShift});
  EXPECT_EQ(g->SelectCount(), 3);
  t.Key(VK_UP, TShiftState{ssShift});
  EXPECT_EQ(g->SelectCount(), 2);
  EXPECT_TRUE(g->IsSelected());
  // A plain move clears the selection.
  t.Key(VK_DOWN);
  EXPECT_EQ(g->SelectCount(), 0);
  g->SelectAll();
  EXPECT_EQ(g->SelectCount(), 8);
  EXPECT_EQ(t.Code(), ItemCode(4));
  g->ClearSelect();
  // Three selected records: asked once, all three gone.
  const std::string from = t.Table->GetBookmark();
  t.Table->MoveBy(2);
  g->SelectRange(t.Table->GetBookmark(), from);
  EXPECT_EQ(t.Code(), ItemCode(4));
  EXPECT_EQ(g->SelectCount(), 3);
  t.Key(VK_DELETE, TShiftState{ssCtrl});
  EXPECT_EQ(t.Shown.size(), 1u);
  EXPECT_EQ(t.Shown[0], qxfw::MsgText(kGridSection, kMsgSureToDelRecord));
  EXPECT_EQ(t.Table->RecordCount(), 5);
  EXPECT_EQ(g->SelectCount(), 0);
  // None selected: the current record after asking; No keeps it.
  t.Answer = false;
  t.Key(VK_DELETE);
  EXPECT_EQ(t.Table->RecordCount(), 5);
  t.Answer = true;
  t.Key(VK_DELETE);
  EXPECT_EQ(t.Table->RecordCount(), 4);
  // Without confirm-delete nothing is asked.
  TDBGridOptions o = g->DbOptions();
  o.Exclude(dgConfirmDelete);
  g->SetDbOptions(o);
  const size_t asked = t.Shown.size();
  t.Key(VK_DELETE);
  EXPECT_EQ(t.Shown.size(), asked);
  EXPECT_EQ(t.Table->RecordCount(), 3);
}

TEST(DataGrid, SelectsGivesTheSelectExpValues) {
  gridstest::RequireEngine();
  TItemsGrid t(6);
  TQXGrid* g = t.Grid;
  g->SetMultiSelect(true);
  qxhost::TQXMacroObject exp(nullptr);
  exp.SetSource("TRIM(ITEMS->CODE)");
  g->SetSelectExp(&exp);
  // Nothing selected: the current record's value.
  ASSERT_EQ(g->Selects()->Count(), 1);
  EXPECT_EQ(g->Selects()->Strings(0), ItemCode(1));
  t.Key(VK_DOWN, TShiftState{ssShift});
  t.Key(VK_DOWN, TShiftState{ssShift});
  TStringList* s = g->Selects();
  ASSERT_EQ(s->Count(), 3);
  EXPECT_EQ(s->Strings(2), ItemCode(3));
  // An undefined result gives an empty list.
  g->ClearSelect();
  exp.SetSource("NOSUCHVARIABLE_X");
  g->SetSelectExp(&exp);
  EXPECT_EQ(g->Selects()->Count(), 0);
}

namespace {

// The grid focused on its form, as a person's click leaves it.
void FocusGrid(TItemsGrid& T) {
  T.Grid->SetFocus();
  Application->ProcessMessages();
}

} // namespace

TEST(DataGridEditing, TypedTextReachesTheFieldOnTabAndDownPostsIt) {
  TItemsGrid t(3);
  TQXGrid* g = t.Grid;
  FocusGrid(t);
  g->MoveToColumn(2);
  t.Key(VK_F2);
  ASSERT_TRUE(g->EditorMode());
  TInplaceEdit* e = g->InplaceEditor();
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->Visible());
  EXPECT_EQ(e->GetText(), "name 1");
  gridstest::Keys(e, "{End}{BS}{BS}{BS}{BS}{BS}{BS}typed");
  EXPECT_EQ(e->GetText(), "typed");
  // Tab: the text goes into the field and the next column is current.
  gridstest::Keys(e, "{Tab}");
  EXPECT_EQ(g->Col(), 3);
  EXPECT_EQ(t.Table->FieldByName("NAME")->AsString(), "typed");
  EXPECT_EQ(t.Table->State(), dsEdit);
  // Down posts and moves on; the file holds it.
  t.Key(VK_DOWN);
  EXPECT_EQ(t.Table->State(), dsBrowse);
  EXPECT_EQ(t.Code(), ItemCode(2));
  EXPECT_EQ(gridstest::ReadWithDbfread(t.Dbf(), "NAME"), "'typed'");
  EXPECT_EQ(t.Cell(2, 1), "typed");
}

// A column whose component has CE on takes the input method the manager chooses (here the
// project's default among the installed ones) while it is current; any other column, a column
// A round through design and back leaves the grid's own editor serving the grid again: the
// text typed into a cell after the switch back reaches the field.
TEST(DataGridEditing, TypingReachesTheFieldAfterARoundThroughDesign) {
  {
    TItemsGrid t(3);
    TQXGrid* g = t.Grid;
    FocusGrid(t);
    g->MoveToColumn(2);
    t.Key(VK_F2);
    TInplaceEdit* e = g->InplaceEditor();
    ASSERT_NE(e, nullptr);
    t.Key(VK_ESCAPE);
    // Each switch tells the editor and the grid that the state changes, then that it changed.
    auto Switch = [&](int Old, int New) {
      for (WPARAM Phase : {WPARAM(0), WPARAM(1)}) {
        e->Perform(QXM_STATECHANGE, Phase, MAKELPARAM(Old, New));
        g->Perform(QXM_STATECHANGE, Phase, MAKELPARAM(Old, New));
      }
    };
    Switch(0, 1);
    Switch(1, 0);
    FocusGrid(t);
    g->MoveToColumn(2);
    t.Key(VK_F2);
    ASSERT_TRUE(g->EditorMode());
    ASSERT_EQ(g->InplaceEditor(), e);
    EXPECT_EQ(e->Host(), g);
    EXPECT_EQ(e->Parent(), g);
    gridstest::Keys(e, "{End}{BS}{BS}{BS}{BS}{BS}{BS}again");
    gridstest::Keys(e, "{Tab}");
    EXPECT_EQ(t.Table->FieldByName("NAME")->AsString(), "again");
  }
}

// over a read-only field and a grid without the focus take none.
TEST(DataGridEditing, ColumnsWithCETakeTheInputMethod) {
  TItemsGrid t(3);
  TQXGrid* g = t.Grid;
  t.Fields[1]->SetCE(true); // NAME
  t.Fields[2]->SetCE(true); // QTY, read-only below
  t.Table->FieldByName("QTY")->SetReadOnly(true);
  Screen->Imes()->Clear();
  Screen->Imes()->Add("ibus");
  Screen->Imes()->Add("fcitx");
  qxfw::TPrjOptionsMan* options = qxfw::GetProjectOptions();
  const std::string savedDefault = options->DefaultIme;
  options->DefaultIme = "fcitx";
  FocusGrid(t);
  struct Step {
    int col;
    const char* ime;
  } steps[] = {{2, "fcitx"}, {1, ""}, {2, "fcitx"}, {3, ""}, {4, ""}, {2, "fcitx"}};
  for (const Step& s : steps) {
    g->MoveToColumn(s.col);
    EXPECT_EQ(g->ImeName(), s.ime) << "column " << s.col;
  }
  auto* other = new TEdit(t.Form);
  other->SetParent(t.Form);
  other->SetFocus();
  Application->ProcessMessages();
  EXPECT_EQ(g->ImeName(), "");
  FocusGrid(t);
  EXPECT_EQ(g->ImeName(), "fcitx"); // the current column entered again
  options->DefaultIme = "ibus-missing";
  g->MoveToColumn(1);
  g->MoveToColumn(2);
  EXPECT_EQ(g->ImeName(), "ibus"); // a default not installed: the first installed one
  options->DefaultIme = savedDefault;
  Screen->Imes()->Clear();
}

TEST(DataGridEditing, EscapeCancelsTheEdit) {
  TItemsGrid t(3);
  TQXGrid* g = t.Grid;
  FocusGrid(t);
  g->MoveToColumn(2);
  t.Key(VK_F2);
  TInplaceEdit* e = g->InplaceEditor();
  ASSERT_NE(e, nullptr);
  gridstest::Keys(e, "{End}xyz{Tab}");
  EXPECT_EQ(t.Table->State(), dsEdit);
  t.Key(VK_ESCAPE);
  EXPECT_EQ(t.Table->State(), dsBrowse);
  EXPECT_EQ(t.Table->FieldByName("NAME")->AsString(), "name 1");
  EXPECT_EQ(gridstest::ReadWithDbfread(t.Dbf(), "NAME"), "'name 1'");
}

TEST(DataGridEditing, EntryRulesOfTheColumn) {
  gridstest::RequireEngine();
  TItemsGrid t(3);
  TQXGrid* g = t.Grid;
  TQXField* name = t.Fields[1];
  FocusGrid(t);
  struct Case {
    const char* what;
    const char* valid;
    bool force;
    bool datasetValid;
    bool stays;
  } cases[] = {
      {"valid passes", ".T.", false, false, false},
      {"failed valid only warns", ".F.", false, false, false},
      {"failed valid with Forcevalidate keeps the cell", ".F.", true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    t.Shown.clear();
    qxhost::TQXMacroObject valid(nullptr);
    valid.SetSource(c.valid);
    name->SetValid(&valid);
    name->SetWarning("Bad name");
    name->SetForcevalidate(c.force);
    g->MoveToColumn(1);
    g->MoveToColumn(2);
    t.Key(VK_F2);
    gridstest::Keys(g->InplaceEditor(), "{End}q");
    gridstest::Keys(g->InplaceEditor(), "{Tab}");
    EXPECT_EQ(g->Col(), c.stays ? 2 : 3);
    EXPECT_EQ(t.Shown.size(), std::string(c.valid) == ".F." ? 1u : 0u);
    if (!t.Shown.empty()) EXPECT_EQ(t.Shown[0], "Bad name");
    t.Key(VK_ESCAPE);
  }
  // When refuses the cell: no editor; Exp makes a calculated column without an editor.
  qxhost::TQXMacroObject when(nullptr);
  when.SetSource(".F.");
  name->SetWhen(&when);
  g->MoveToColumn(2);
  t.Key(VK_F2);
  EXPECT_FALSE(g->InplaceEditor() && g->InplaceEditor()->Visible());
}

TEST(DataGridEditing, DefaultFillsAnEmptyCellAndInitRuns) {
  gridstest::RequireEngine();
  TItemsGrid t(5);
  TQXGrid* g = t.Grid;
  TQXField* day = t.Fields[3];
  qxhost::TQXMacroObject def(nullptr);
  def.SetSource("\"20260315\"");
  day->SetDefault(&def);
  day->SetPict("@D");
  FocusGrid(t);
  // Record 5 has no day: the default fills the editor and the cell counts as changed.
  t.Key(VK_END, TShiftState{ssCtrl});
  g->MoveToColumn(4);
  t.Key(VK_F2);
  ASSERT_TRUE(g->InplaceEditor() && g->InplaceEditor()->Visible());
  EXPECT_EQ(g->EditText(), "20260315");
  EXPECT_TRUE(g->DataLink()->IsModified());
  t.Key(VK_UP);
  EXPECT_EQ(t.Table->State(), dsBrowse);
  EXPECT_EQ(gridstest::ReadWithDbfread(t.Dbf(), "CODE"), "'C0001'");
  t.Key(VK_END, TShiftState{ssCtrl});
  EXPECT_EQ(t.Table->FieldByName("DAY")->AsDateTime(), EncodeDate(2026, 3, 15));
  // A record with a day keeps it.
  t.Key(VK_HOME, TShiftState{ssCtrl});
  g->MoveToColumn(4);
  t.Key(VK_F2);
  EXPECT_EQ(g->EditText(), "20260102");
  EXPECT_FALSE(g->DataLink()->IsModified());
}

TEST(DataGridCells, PicturesPaintingTotalsAndCalculatedColumns) {
  gridstest::RequireEngine();
  TItemsGrid t(5);
  TQXGrid* g = t.Grid;
  TQXField* qty = t.Fields[2];
  TQXField* day = t.Fields[3];
  day->SetPict("@D");
  qty->SetPict("999.99");
  g->RefreshCells();
  // A date column with a picture keeps the stamp; an empty date is an empty cell.
  EXPECT_EQ(t.Cell(4, 1), "20260102");
  EXPECT_EQ(t.Cell(4, 5), "");
  EXPECT_EQ(g->CellDisplayText(4, 5), "");
  EXPECT_EQ(g->CellDisplayText(3, 2), "  3.00");
  // Painting other than logical T: the background only.
  qxhost::TQXMacroObject painting(nullptr);
  painting.SetSource("ITEMS->QTY > 4");
  qty->SetPainting(&painting);
  g->RefreshCells();
  EXPECT_EQ(g->CacheEntry(3, 2)->Show, 0);
  EXPECT_EQ(g->CacheEntry(3, 3)->Show, 1);
  // Totals: the row shows as soon as one column asks; DoTotal off counts 0.
  EXPECT_FALSE(g->FooterShown());
  qty->SetShowTotal(true);
  EXPECT_TRUE(g->FooterShown());
  EXPECT_EQ(g->TotalText(2), "  0.00");
  qty->SetDoTotal(true);
  EXPECT_DOUBLE_EQ(qty->TotalVal(), 1.5 * 15);
  EXPECT_EQ(g->TotalText(2), " 22.50");
  // Exp turns the column into a calculated one; clearing it gives the field back.
  qxhost::TQXMacroObject exp(nullptr);
  exp.SetSource("ITEMS->QTY * 2");
  t.Fields[1]->SetExp(&exp);
  ASSERT_NE(t.Fields[1]->GetField(), nullptr);
  EXPECT_TRUE(t.Fields[1]->GetField()->Calculated());
  g->RefreshCells();
  EXPECT_EQ(StrToFloat(t.Cell(2, 2)), 6.0);
  exp.SetSource("");
  t.Fields[1]->SetExp(&exp);
  ASSERT_NE(t.Fields[1]->GetField(), nullptr);
  EXPECT_EQ(t.Fields[1]->GetField()->FieldName(), "NAME");
  g->RefreshCells();
  EXPECT_EQ(t.Cell(2, 2), "name 2");
}

namespace {

// A stored form with a grid over ITEMS: its columns stored in the order NAME, CODE, QTY
// while their stored indexes say CODE, NAME, QTY; CODE locked, NAME edited through a list.
std::string ItemsFormText(const std::string& Folder) {
  return R"(object ItemsForm: TForm
  Left = 0
  Top = 0
  Width = 460
  Height = 260
  Caption = 'Items'
  object ITEMS: TQXTable
    DatabaseName = ')" +
         Folder + R"('
    TableName = 'ITEMS'
    Active = True
  end
  object Grid1: TQXGrid
    Left = 8
    Top = 8
    Width = 430
    Height = 200
    DataSet = ITEMS
    TotalCap = 'Total'
    FieldCount = 3
  end
  object List1: TQXList
    Left = 8
    Top = 212
    Width = 100
    Height = 20
    Visible = False
    Items.Strings = (
      'alpha'
      'beta')
  end
  object FNAME: TQXField
    DataField = 'NAME'
    Caption = 'Name'
    Dataset = ITEMS
    Editor = List1
    Width = 120
    ParentName = 'Grid1'
    StoredIndex = 1
  end
  object FCODE: TQXField
    DataField = 'CODE'
    Caption = 'Code'
    Locked = True
    Dataset = ITEMS
    ParentName = 'Grid1'
    StoredIndex = 0
  end
  object FQTY: TQXField
    Alignment = taRightJustify
    DataField = 'QTY'
    Caption = 'Qty'
    Pict = '999.99'
    Dataset = ITEMS
    ShowTotal = True
    DoTotal = True
    ParentName = 'Grid1'
    StoredIndex = 2
  end
end
)";
}

} // namespace

TEST(DataGridForm, StoredOrderLockAndEditorComeBackFromTheForm) {
  gridstest::RequireEngine();
  TItemsGrid t(4);
  t.Table->Close();
  TForm* form = new TForm(Application, 0);
  TStringStream image(qx::rtl::ObjectTextToBinary(ItemsFormText(t.Scratch.Path())));
  ReadComponentRes(&image, form);
  auto* g = dynamic_cast<TQXGrid*>(form->FindComponent("Grid1"));
  ASSERT_NE(g, nullptr);
  form->Show();
  Application->ProcessMessages();
  g->Repaint();
  Application->ProcessMessages();
  ASSERT_EQ(g->Columns()->Count(), 3);
  EXPECT_EQ(g->Columns()->Items(0)->FieldName(), "CODE");
  EXPECT_EQ(g->Columns()->Items(1)->FieldName(), "NAME");
  EXPECT_EQ(g->Columns()->Items(2)->FieldName(), "QTY");
  EXPECT_EQ(g->Columns()->Items(3), nullptr);
  EXPECT_EQ(g->FixedCols(), 2);
  EXPECT_EQ(g->CellDisplayText(1, 2), "C0002");
  EXPECT_EQ(g->TotalText(2), " 15.00");
  EXPECT_EQ(g->ColWidths(2), 120);
  // The NAME column edits through a trigger around the list.
  auto* name = dynamic_cast<TQXField*>(form->FindComponent("FNAME"));
  ASSERT_NE(name, nullptr);
  auto* trigger = dynamic_cast<Ttrigger*>(name->InGridEditor());
  ASSERT_NE(trigger, nullptr);
  EXPECT_EQ(trigger->Editor(), form->FindComponent("List1"));
  g->SetFocus();
  g->MoveToColumn(2);
  g->SetEditorMode(true);
  EXPECT_EQ(g->InplaceEditor(), trigger);
  EXPECT_TRUE(trigger->Visible());
  EXPECT_EQ(trigger->ConnectField(), name);
  EXPECT_EQ(trigger->GetText(), "name 1");
  // The switch to run state takes a trigger of a grid of several columns off the grid; before a
  // switch to design state the editor closes.
  g->Perform(QXM_STATECHANGE, 1, MAKELPARAM(1, 0));
  EXPECT_EQ(trigger->Parent(), nullptr);
  g->Perform(QXM_STATECHANGE, 0, MAKELPARAM(0, 1));
  EXPECT_FALSE(g->EditorMode());
  EXPECT_EQ(g->InplaceEditor(), g->DefaultEditor());
  // Written back, the stored indexes follow the columns.
  TMemoryStream out;
  WriteComponentToStream(&out, form);
  out.SetPosition(0);
  TStringStream text("");
  ObjectBinaryToText(&out, &text);
  const std::string written = text.DataString();
  EXPECT_NE(written.find("FieldCount = 3"), std::string::npos) << written;
  const size_t fname = written.find("object FNAME");
  ASSERT_NE(fname, std::string::npos);
  EXPECT_NE(written.find("StoredIndex = 1", fname), std::string::npos);
  EXPECT_NE(written.find("ParentName = 'Grid1'", fname), std::string::npos);
  form->Free();
}

TEST(DataGridForm, FormviewDrawsTheGridAndPrintsItsCells) {
  TItemsGrid t(4);
  t.Table->Close();
  const std::string form = t.Scratch / "items.dfm";
  qx::test::WriteBytes(form, ItemsFormText(t.Scratch.Path()));
  const std::string png = std::string(QX_TEST_PICTURE_DIR) + "/grids_datagrid.png";
  std::string out;
  const std::string cmd = "QT_QPA_PLATFORM=offscreen '" + std::string(QX_BIN_DIR) + "/formview' '" + form +
                          "' --png '" + png + "' --texts 2>&1";
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    EXPECT_EQ(pclose(p), 0) << out;
  }
  for (const char* line : {"Grid1 RecNo=1 Col=NAME", "Grid1[1] |C0001 |name 1 |  1.50",
                           "Grid1[4] |C0004 |name 4 |  6.00", "Grid1 Totals=[Total] | | | 15.00"})
    EXPECT_NE(out.find(line), std::string::npos) << line << " in\n" << out;
}

// A fill runs its Painting expressions with the grid's table current (made so once for the
// whole fill): a field named without its alias is the grid's, row by row, even while another
// table of the form is current; that table is current again afterwards.
TEST(DataGridCells, PaintingRunsWithTheGridsTableCurrent) {
  gridstest::RequireEngine();
  TItemsGrid t(5);
  auto* other = new TQXTable(t.Form);
  other->SetName("OTHER");
  other->SetDatabaseName(t.Scratch.Path());
  other->SetTableName("ITEMS");
  other->Open();
  other->Last(); // QTY 7.5: every row would pass if this table answered
  other->MakeCurrent();
  ASSERT_EQ(t.Form->GetCurrentDataset(), other);
  qxhost::TQXMacroObject painting(nullptr);
  painting.SetSource("QTY > 4");
  for (int c : {1, 2}) t.Fields[size_t(c)]->SetPainting(&painting);
  t.Grid->RefreshCells();
  for (int r = 1; r <= 5; ++r) {
    const int shown = 1.5 * r > 4 ? 1 : 0; // QTY is 1.5 times the record number
    EXPECT_EQ(t.Grid->CacheEntry(2, r)->Show, shown) << r;
    EXPECT_EQ(t.Grid->CacheEntry(3, r)->Show, shown) << r;
  }
  EXPECT_EQ(t.Form->GetCurrentDataset(), other);
}

TEST(GridColumns, DefaultsAssignedValuesAndTheFieldsTheyFollow) {
  TItemsGrid t(3);
  TQXGrid* g = t.Grid;
  TDbGridColumns* cols = g->Columns();
  // A column without field or component: the grid's default width, the grid's colour,
  // its field name as caption; a colour set and restored.
  TQxColumn* bare = cols->Add();
  EXPECT_EQ(bare->Width(), g->DefaultColWidth());
  EXPECT_EQ(bare->Color(), g->Color());
  bare->SetColor(clRed);
  EXPECT_EQ(bare->Color(), clRed);
  EXPECT_TRUE(bare->IsAssigned(cvColor));
  bare->RestoreDefaults();
  EXPECT_EQ(bare->Color(), g->Color());
  EXPECT_EQ(bare->AssignedValues(), 0);
  bare->SetColumnDataSet(t.Table);
  bare->SetFieldName("NOSUCH");
  EXPECT_EQ(bare->StoredField(), nullptr);
  EXPECT_EQ(bare->Title()->Caption(), "NOSUCH");
  bare->SetFieldName("NAME");
  ASSERT_NE(bare->StoredField(), nullptr);
  EXPECT_EQ(bare->Title()->Caption(), "NAME");
  EXPECT_EQ(bare->Alignment(), bare->StoredField()->Alignment());
  EXPECT_EQ(cols->Items(-1), nullptr);
  EXPECT_EQ(cols->Items(cols->Count()), nullptr);
  // A hidden component: no width at run time, its width kept for design time and for showing again.
  TQXField* name = t.Fields[1];
  name->SetWidth(90);
  name->SetVisible(false);
  EXPECT_EQ(name->Column()->Width(), 0);
  EXPECT_FALSE(name->TabStop());
  name->SetVisible(true);
  EXPECT_EQ(name->Column()->Width(), 90);
  // A closed and reopened table gives the column its new field object.
  TField* before = name->GetField();
  t.Table->Close();
  t.Table->Open();
  TField* after = name->GetField();
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after, t.Table->FieldByName("NAME"));
  (void)before;
  // Locking moves the column to the left and fixes it; unlocking frees it again.
  TQXField* qty = t.Fields[2];
  qty->SetLocked(true);
  EXPECT_EQ(qty->Column()->Index(), 0);
  EXPECT_EQ(g->LockedCount(), 1);
  EXPECT_EQ(g->FixedCols(), 2);
  qty->SetLocked(false);
  EXPECT_EQ(g->LockedCount(), 0);
  EXPECT_EQ(g->FixedCols(), 1);
}

TEST(GridDesign, HooksAndDrops) {
  TItemsGrid t(3);
  TQXGrid* g = t.Grid;
  // Copying a grid, or a panel holding grids, takes their column components along.
  std::vector<TComponent*> list{t.Table};
  ColumnCopyHook(g, list);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0], t.Fields[0]);
  ColumnCopyHook(t.Form, list);
  EXPECT_EQ(list.size(), 4u);
  ColumnCopyHook(t.Table, list);
  EXPECT_TRUE(list.empty());
  // The select hook: a data grid becomes the grid new columns join, anything else clears it.
  DesignerSelectGridHook(g);
  EXPECT_EQ(CurrentDesignGrid(), g);
  DesignerSelectGridHook(t.Table);
  EXPECT_EQ(CurrentDesignGrid(), nullptr);
  // Only a field list box with an owner is a drop the grid accepts.
  qxfw::TQXListBox box(t.Form);
  EXPECT_TRUE(g->AcceptsFieldDrop(&box));
  EXPECT_FALSE(g->AcceptsFieldDrop(t.Table));
}

TEST(DataGridMouse, ClicksSelectRecordsAndTheThumbMovesByRecordNumber) {
  TItemsGrid t(50);
  TQXGrid* g = t.Grid;
  g->SetMultiSelect(true);
  FocusGrid(t);
  auto click = [&](int Row, TShiftState Shift) {
    const TRect r = g->CellBounds(2, Row);
    const int x = r.Left + 5, y = r.Top + 5;
    WPARAM keys = MK_LBUTTON;
    if (Shift.Contains(ssShift)) keys |= MK_SHIFT;
    if (Shift.Contains(ssCtrl)) keys |= MK_CONTROL;
    SetCurrentKeyboardState(Shift);
    g->Perform(WM_LBUTTONDOWN, keys, MAKELPARAM(x, y));
    g->Perform(WM_LBUTTONUP, keys & ~WPARAM(MK_LBUTTON), MAKELPARAM(x, y));
    SetCurrentKeyboardState({});
  };
  // Ctrl+click toggles single records (the current one taken along first); a plain click clears.
  click(3, TShiftState{ssCtrl});
  EXPECT_EQ(t.Code(), ItemCode(3));
  EXPECT_EQ(g->SelectCount(), 2);
  click(5, TShiftState{ssCtrl});
  EXPECT_EQ(g->SelectCount(), 3);
  click(5, TShiftState{ssCtrl});
  EXPECT_EQ(g->SelectCount(), 2);
  click(2, {});
  EXPECT_EQ(g->SelectCount(), 0);
  // Shift+click: the range from the anchor to the clicked record.
  click(5, TShiftState{ssShift});
  EXPECT_EQ(g->SelectCount(), 4);
  EXPECT_EQ(t.Code(), ItemCode(5));
  // The vertical bar runs over record numbers: the thumb dragged to the bar's middle lands
  // on the record in the middle, and the bar's position follows the record.
  const TQxCustomGrid::TScrollBarInfo bar = g->VertScrollInfo();
  EXPECT_EQ(bar.Min, 1);
  EXPECT_EQ(bar.Pos, 5);
  const int length = g->GetClientRect().Height() - 2 * TQxCustomGrid::ScrollBarSize;
  int size = 0, thumbTop = 0;
  {
    const int span = bar.Max - bar.Min;
    size = std::max(8, length / 8);
    thumbTop = TQxCustomGrid::ScrollBarSize + (bar.Pos - bar.Min) * (length - size) / span;
  }
  const int x = g->ClientWidth() + TQxCustomGrid::ScrollBarSize / 2;
  g->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, thumbTop + 2));
  g->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, thumbTop + 2 + (length - size) / 2));
  g->Perform(WM_LBUTTONUP, 0, MAKELPARAM(x, thumbTop + 2 + (length - size) / 2));
  const int middle = t.Table->RecNo();
  EXPECT_GT(middle, 20);
  EXPECT_LT(middle, 40);
  EXPECT_EQ(g->VertScrollInfo().Pos, middle);
  EXPECT_EQ(t.Cell(1, g->Row()), t.Code());
}

TEST(GridDesign, AColumnIsMadeOnlyOnAGrid) {
  TItemsGrid t(2);
  // Made by a program on the grid: it joins the grid as a new column.
  TComponent* made = qxforms::CreateFormComponent(t.Form, "TQXField", "FEXTRA", "Grid1", true, 0, 0);
  auto* f = dynamic_cast<TQXField*>(made);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Grid(), t.Grid);
  EXPECT_EQ(t.Grid->Columns()->Count(), 5);
  EXPECT_EQ(CurrentDesignGrid(), nullptr);
  // Off a grid it is not made, and nothing is said.
  EXPECT_EQ(qxforms::CreateFormComponent(t.Form, "TQXField", "FOFF", "", true, 300, 300), nullptr);
  EXPECT_EQ(t.Form->FindComponent("FOFF"), nullptr);
  EXPECT_TRUE(t.Shown.empty());
}

TEST(DataGridEditing, AMemoColumnEditsItsWholeFieldInThePopup) {
  TItemsGrid t(1);
  {
    std::unique_ptr<TTable> n(new TTable(nullptr));
    n->SetDatabaseName(t.Scratch.Path());
    n->SetTableName("NOTES");
    n->FieldDefs()->Add("CODE", ftString, 4);
    n->FieldDefs()->Add("NOTE", ftMemo);
    n->CreateTable();
    n->Open();
    n->Append();
    n->FieldByName("CODE")->SetAsString("A");
    n->FieldByName("NOTE")->SetAsString("first line\r\nsecond line");
    n->Post();
    n->Close();
  }
  auto* notes = new TQXTable(t.Form);
  notes->SetName("NOTES");
  notes->SetDatabaseName(t.Scratch.Path());
  notes->SetTableName("NOTES");
  notes->Open();
  auto* memo = new qxforms::TQXMemo(t.Form);
  memo->SetParent(t.Form);
  memo->SetBounds(0, 300, 200, 80);
  memo->SetVisible(false);
  auto* g = new TQXGrid(t.Form);
  g->SetParent(t.Form);
  g->SetBounds(0, 200, 400, 100);
  for (const char* name : {"CODE", "NOTE"}) {
    SetCurrentDesignGrid(g);
    auto* f = new TQXField(t.Form);
    f->SetDataset(notes);
    f->SetDataField(name);
    if (std::string(name) == "NOTE") f->SetEditor(memo);
  }
  Application->ProcessMessages();
  g->SetFocus();
  g->MoveToColumn(2);
  g->SetEditorMode(true);
  auto* trigger = dynamic_cast<Ttrigger*>(g->InplaceEditor());
  ASSERT_NE(trigger, nullptr);
  auto* timer = new TTimer(t.Form);
  timer->SetInterval(10);
  std::string shown;
  std::function<void()> step = [&] {
    TinplaceFrmDlg* popup = trigger->Popup();
    if (!popup || !popup->Visible()) return;
    shown = memo->Lines()->Text();
    memo->Lines()->SetText("changed\r\nnotes");
    popup->SetModalResult(mrOk);
  };
  struct Tick : TObject {
    std::function<void()>* f;
    void Fire(TObject*) { (*f)(); }
  } tick;
  tick.f = &step;
  timer->SetOnTimer(TNotifyEvent::Bind<&Tick::Fire>(&tick));
  timer->SetEnabled(true);
  trigger->OpenPopup();
  timer->SetEnabled(false);
  // The whole memo went into the pop-up, and the edited text into the field.
  EXPECT_NE(shown.find("second line"), std::string::npos) << shown;
  notes->Post();
  EXPECT_EQ(gridstest::ReadWithDbfread(t.Scratch.Path() + "/NOTES.DBF", "NOTE"), "'changed\\r\\nnotes'");
}
