// The data grid over an in-memory data set: columns per field, rows following the data
// set, keys and clicks moving it, cell editing through the fields and the descendants' hooks.
#include <gtest/gtest.h>

#include "dbctrls/dbgrids.h"
#include "db/memds.h"
#include "rtl/filer.h"
#include "rtl/formtext.h"
#include "ui/dialogs.h"
#include "ui/forms.h"

namespace {
LPARAM Pt(int x, int y) { return LPARAM((y << 16) | (x & 0xFFFF)); }
void Key(TWinControl* c, uint16_t key, TShiftState shift = {}) {
  SetCurrentKeyboardState(shift);
  c->Perform(WM_KEYDOWN, key, 0);
  SetCurrentKeyboardState({});
}

struct Fixture {
  TForm* form = new TForm(nullptr);
  TMemDataSet* table = new TMemDataSet(form);
  TDataSource* source = new TDataSource(form);
  explicit Fixture(int rows) {
    form->SetBounds(0, 0, 400, 300);
    form->Show();
    table->FieldDefs()->Add("ID", ftInteger);
    table->FieldDefs()->Add("NAME", ftString, 10);
    table->FieldDefs()->Add("CITY", ftString, 12);
    table->CreateDataSet();
    for (int i = 1; i <= rows; ++i)
      table->AppendRecord({i, "name" + std::to_string(i), i % 2 ? std::string("Rome") : std::string("Oslo")});
    table->First();
    source->SetDataSet(table);
  }
  ~Fixture() { form->Free(); }
  template <class G>
  G* Grid() {
    auto* g = new G(form);
    g->SetParent(form);
    g->SetBounds(0, 0, 300, 200);
    g->SetDataSource(source);
    return g;
  }
};

// Maps only NAME and remembers which cells asked for their highlight and every scroll.
class TNameGrid : public TCustomDBGrid {
  QX_CLASS(TNameGrid, TCustomDBGrid)
  using TCustomDBGrid::TCustomDBGrid;
  std::vector<int> Scrolls;
  std::vector<bool> Activations;
  int Highlights = 0;

 protected:
  void DefineFieldMap() override { DataLink()->AddMapping("NAME"); }
  bool HighlightCell(int, int, const std::string& Value, TGridDrawState) override {
    ++Highlights;
    return Value == "name2";
  }
  void Scroll(int Distance) override {
    Scrolls.push_back(Distance);
    TCustomDBGrid::Scroll(Distance);
  }
  void LinkActive(bool Value) override { Activations.push_back(Value); }
};
QX_IMPLEMENT_CLASS(TNameGrid, "DBGridTest")
} // namespace

TEST(DBGrid, ColumnPerFieldAndRowsFollowTheDataSet) {
  Fixture f(30);
  auto* g = f.Grid<TDBGrid>();
  ASSERT_EQ(g->FieldCount(), 3);
  EXPECT_EQ(g->ColCount(), 4); // the indicator and three fields
  EXPECT_EQ(g->FixedCols(), 1);
  EXPECT_EQ(g->FixedRows(), 1);
  EXPECT_EQ(g->Fields(1)->FieldName(), "NAME");
  // The link shows as many records as fit; the grid's rows are those records.
  EXPECT_EQ(g->DataLink()->BufferCount(), g->VisibleDataRows());
  EXPECT_EQ(g->RowCount(), 1 + g->DataLink()->RecordCount());
  EXPECT_EQ(g->Row(), 1);
  f.table->MoveBy(3);
  EXPECT_EQ(g->Row(), 1 + g->DataLink()->ActiveRecord());
  EXPECT_EQ(g->GetEditText(2, g->Row()), "name4");
  // Past the window the data set scrolls and the current row stays on the active record.
  f.table->MoveBy(20);
  EXPECT_EQ(f.table->FieldByName("ID")->AsInteger(), 24);
  EXPECT_EQ(g->GetEditText(1, g->Row()), "24");
  // Without titles and indicator the offsets vanish.
  TDBGridOptions o = g->Options();
  o.Exclude(dgTitles);
  o.Exclude(dgIndicator);
  g->SetOptions(o);
  EXPECT_EQ(g->ColCount(), 3);
  EXPECT_EQ(g->FixedCols(), 0);
  EXPECT_EQ(g->FixedRows(), 0);
  EXPECT_EQ(g->GetEditText(0, g->Row()), "24");
  // A closed data set leaves one empty row and no field.
  f.table->Close();
  EXPECT_EQ(g->FieldCount(), 0);
  EXPECT_EQ(g->GetEditText(0, 0), "");
}

TEST(DBGrid, KeysAndClicksMoveTheDataSet) {
  Fixture f(50);
  auto* g = f.Grid<TDBGrid>();
  auto id = [&] { return f.table->FieldByName("ID")->AsInteger(); };
  const struct {
    uint16_t key;
    bool ctrl;
    int expect;
  } cases[] = {{VK_DOWN, false, 2},  {VK_DOWN, false, 3}, {VK_UP, false, 2}, {VK_NEXT, false, 2 + g->VisibleDataRows()},
               {VK_PRIOR, false, 2}, {VK_END, true, 50},  {VK_HOME, true, 1}};
  for (const auto& c : cases) {
    Key(g, c.key, c.ctrl ? TShiftState{ssCtrl} : TShiftState{});
    EXPECT_EQ(id(), c.expect) << "key " << c.key;
    EXPECT_EQ(g->Row(), 1 + g->DataLink()->ActiveRecord());
  }
  // A click on the fourth data row makes its record current.
  TRect r = g->CellRect(2, 4);
  g->Perform(WM_LBUTTONDOWN, MK_LBUTTON, Pt(r.Left + 3, r.Top + 3));
  g->Perform(WM_LBUTTONUP, 0, Pt(r.Left + 3, r.Top + 3));
  EXPECT_EQ(id(), 4);
  EXPECT_EQ(g->Row(), 4);
  EXPECT_EQ(g->Col(), 2);
  EXPECT_EQ(g->SelectedField()->FieldName(), "NAME");
}

TEST(DBGrid, CellEditingGoesThroughTheField) {
  Fixture f(5);
  auto* g = f.Grid<TDBGrid>();
  f.table->MoveBy(1);
  g->SetSelectedIndex(1);
  g->SetEditText(g->Col(), g->Row(), "changed");
  EXPECT_EQ(f.table->State(), dsEdit);
  // Not in the field yet: the cell keeps the typed text until it is left or the record posted.
  EXPECT_EQ(f.table->FieldByName("NAME")->AsString(), "name2");
  EXPECT_EQ(g->GetEditText(g->Col(), g->Row()), "changed");
  f.table->Post();
  EXPECT_EQ(f.table->FieldByName("NAME")->AsString(), "changed");
  // A typed number that the field refuses raises and keeps the record in edit.
  g->SetSelectedIndex(0);
  g->SetEditText(g->Col(), g->Row(), "x1");
  EXPECT_ANY_THROW(f.table->Post());
  EXPECT_EQ(f.table->State(), dsEdit);
  f.table->Cancel();
  EXPECT_EQ(f.table->FieldByName("ID")->AsInteger(), 2);
  // Moving to another row writes the edit and the data set posts it.
  g->SetSelectedIndex(2);
  g->SetEditText(g->Col(), g->Row(), "Paris");
  Key(g, VK_DOWN);
  EXPECT_EQ(f.table->State(), dsBrowse);
  f.table->Prior();
  EXPECT_EQ(f.table->FieldByName("CITY")->AsString(), "Paris");
  // A read-only grid offers no editing.
  g->SetReadOnly(true);
  EXPECT_FALSE(g->EditorMode() && g->InplaceEditor() && g->InplaceEditor()->Visible());
}

// Down in the open cell editor posts the typed text and the editor moves to the next record
// showing its value, leaving that record unedited: both where the current row moves and where
// the rows scroll under it at the grid's foot.
TEST(DBGrid, DownInTheOpenEditorPostsAndLeavesTheNextRecordUnedited) {
  for (const int From : {1, 0}) {
    Fixture f(40);
    auto* g = f.Grid<TDBGrid>();
    const int Start = From ? From : g->VisibleDataRows(); // the first record or the last shown
    f.table->MoveBy(Start - 1);
    g->SetSelectedIndex(2);
    g->SetFocus();
    g->SetEditorMode(true);
    TInplaceGridEdit* e = g->InplaceEditor();
    ASSERT_TRUE(e && e->Visible());
    for (char C : std::string("Paris")) e->Perform(WM_CHAR, WPARAM(C), 0);
    EXPECT_EQ(f.table->State(), dsEdit);
    EXPECT_EQ(e->Text(), "Paris");
    const int Row = g->Row();
    Key(e, VK_DOWN);
    EXPECT_EQ(f.table->State(), dsBrowse) << "from record " << Start;
    EXPECT_EQ(f.table->FieldByName("ID")->AsInteger(), Start + 1);
    const std::string Next = (Start + 1) % 2 ? "Rome" : "Oslo";
    EXPECT_EQ(f.table->FieldByName("CITY")->AsString(), Next);
    EXPECT_EQ(g->Row(), From ? Row + 1 : Row);
    EXPECT_EQ(e->Text(), Next);
    f.table->Prior();
    EXPECT_EQ(f.table->FieldByName("CITY")->AsString(), "Paris");
  }
}

TEST(DBGrid, DescendantHooks) {
  Fixture f(40);
  auto* g = f.Grid<TNameGrid>();
  ASSERT_EQ(g->FieldCount(), 1);
  EXPECT_EQ(g->Fields(0)->FieldName(), "NAME");
  ASSERT_FALSE(g->Activations.empty());
  EXPECT_TRUE(g->Activations.back());
  // Drawing asks the highlight of each data cell with that row's record active.
  g->Paint();
  EXPECT_GE(g->Highlights, 1);
  // Scrolling the data set's window reports the distance.
  f.table->MoveBy(g->VisibleDataRows() + 2);
  ASSERT_FALSE(g->Scrolls.empty());
  EXPECT_NE(g->Scrolls.back(), 0);
  f.source->SetDataSet(nullptr);
  EXPECT_FALSE(g->Activations.back());
  EXPECT_EQ(g->FieldCount(), 0);
}

TEST(DBGrid, StreamsItsDataSourceAndOptions) {
  Fixture f(3);
  f.form->SetName("Form1");
  f.source->SetName("Source1");
  auto* g = f.Grid<TDBGrid>();
  g->SetName("Grid1");
  TDBGridOptions o = g->Options();
  o.Include(dgRowSelect);
  g->SetOptions(o);
  TMemoryStream ms;
  WriteComponentToStream(&ms, f.form);
  const std::string text =
      qx::rtl::ObjectBinaryToText(std::string(static_cast<const char*>(ms.Memory()), size_t(ms.Size())));
  EXPECT_NE(text.find("DataSource = Source1"), std::string::npos) << text;
  EXPECT_NE(text.find("dgRowSelect"), std::string::npos) << text;
  EXPECT_NE(FindClass("TDBGrid"), nullptr);
}

TEST(DBGrid, ColumnsChooseTitleWidthAndOrder) {
  Fixture f(3);
  auto* g = f.Grid<TDBGrid>();
  ASSERT_EQ(g->FieldCount(), 3);
  TColumn* city = g->Columns()->Add();
  city->SetFieldName("CITY");
  city->Title()->SetCaption("Town");
  city->SetWidth(90);
  TColumn* name = g->Columns()->Add();
  name->SetFieldName("NAME");
  name->SetReadOnly(true);
  TColumn* missing = g->Columns()->Add();
  missing->SetFieldName("NOSUCH");
  // Only the columns, in their order; one naming no field shows nothing.
  ASSERT_EQ(g->FieldCount(), 2);
  EXPECT_EQ(g->Fields(0)->FieldName(), "CITY");
  EXPECT_EQ(g->Fields(1)->FieldName(), "NAME");
  EXPECT_EQ(g->TitleText(0), "Town");
  EXPECT_EQ(g->TitleText(1), "NAME");
  EXPECT_EQ(g->ColWidths(1), 90);
  // A read-only column is not edited.
  g->SetSelectedIndex(1);
  g->SetEditorMode(true);
  EXPECT_FALSE(g->InplaceEditor() && g->InplaceEditor()->Visible());
  // A hidden column leaves; the columns go with the form.
  name->SetVisible(false);
  EXPECT_EQ(g->FieldCount(), 1);
  f.form->SetName("Form1");
  f.source->SetName("Source1");
  g->SetName("Grid1");
  TMemoryStream ms;
  WriteComponentToStream(&ms, f.form);
  const std::string text =
      qx::rtl::ObjectBinaryToText(std::string(static_cast<const char*>(ms.Memory()), size_t(ms.Size())));
  EXPECT_NE(text.find("FieldName = 'CITY'"), std::string::npos) << text;
  EXPECT_NE(text.find("Title.Caption = 'Town'"), std::string::npos) << text;
  TForm* again = new TForm(nullptr);
  TStringStream image(qx::rtl::ObjectTextToBinary(text));
  ReadComponentRes(&image, again);
  auto* g2 = dynamic_cast<TDBGrid*>(again->FindComponent("Grid1"));
  ASSERT_NE(g2, nullptr);
  ASSERT_EQ(g2->Columns()->Count(), 3);
  EXPECT_EQ(g2->Columns()->Items(0)->Title()->Caption(), "Town");
  EXPECT_EQ(g2->Columns()->Items(0)->Width(), 90);
  EXPECT_FALSE(g2->Columns()->Items(1)->Visible());
  again->Free();
  // Without columns, a column per field again.
  g->Columns()->Clear();
  EXPECT_EQ(g->FieldCount(), 3);
}

TEST(DBGrid, TitleWidthsFollowFontsAndTexts) {
  Fixture f(3);
  f.table->FieldByName("NAME")->SetDisplayLabel("A rather long title for the name");
  auto* g = f.Grid<TDBGrid>();
  TDBGridOptions options = g->Options();
  options.Exclude(dgIndicator);
  g->SetOptions(options);
  auto relayout = [&] {
    g->SetDataSource(nullptr);
    g->SetDataSource(f.source);
  };
  const int small = g->ColWidths(1);
  ASSERT_GT(small, 0);
  // The title font changed in place (no setter) and the grid laid out again: measured anew.
  const int size = g->TitleFont()->GetSize();
  g->TitleFont()->SetSize(size * 3);
  relayout();
  const int large = g->ColWidths(1);
  EXPECT_GT(large, small);
  g->TitleFont()->SetSize(size);
  relayout();
  EXPECT_EQ(g->ColWidths(1), small);
  // Another text in the same font, then the first again.
  f.table->FieldByName("NAME")->SetDisplayLabel("N");
  relayout();
  EXPECT_LT(g->ColWidths(1), small);
  f.table->FieldByName("NAME")->SetDisplayLabel("A rather long title for the name");
  relayout();
  EXPECT_EQ(g->ColWidths(1), small);
  // A column's caption replaces the field's title.
  TColumn* name = g->Columns()->Add();
  name->SetFieldName("NAME");
  name->Title()->SetCaption("A still much longer caption written over the name column");
  EXPECT_GT(g->ColWidths(0), small);
  // The grid's own font widens columns sized by their display width (ID's title is short).
  g->Columns()->Clear();
  const int id = g->ColWidths(0);
  g->Font()->SetSize(g->Font()->GetSize() * 3);
  relayout();
  EXPECT_GT(g->ColWidths(0), id);
}

TEST(DBGrid, InsertCtrlDeleteAndEscape) {
  Fixture f(4);
  auto* g = f.Grid<TDBGrid>();
  std::vector<std::string> asked;
  int answer = mrOk;
  DialogHook = [&](TDialogRequest& r) {
    asked.push_back(r.Text);
    return answer;
  };
  f.table->MoveBy(1);
  // Insert: a new record before the current one.
  Key(g, VK_INSERT);
  EXPECT_EQ(f.table->State(), dsInsert);
  // Escape gives up the new record.
  Key(g, VK_ESCAPE);
  EXPECT_EQ(f.table->State(), dsBrowse);
  EXPECT_EQ(f.table->RecordCount(), 4);
  // A typed cell is dropped by Escape, the field keeps its value.
  g->SetSelectedIndex(1);
  g->SetEditText(g->Col(), g->Row(), "typed");
  EXPECT_EQ(f.table->State(), dsEdit);
  Key(g, VK_ESCAPE);
  EXPECT_EQ(f.table->State(), dsBrowse);
  EXPECT_EQ(g->GetEditText(g->Col(), g->Row()), "name2");
  EXPECT_EQ(f.table->FieldByName("NAME")->AsString(), "name2");
  // Ctrl+Delete asks; Cancel keeps the record, OK deletes it.
  answer = mrCancel;
  Key(g, VK_DELETE, TShiftState{ssCtrl});
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "Delete record?");
  EXPECT_EQ(f.table->RecordCount(), 4);
  answer = mrOk;
  Key(g, VK_DELETE, TShiftState{ssCtrl});
  EXPECT_EQ(f.table->RecordCount(), 3);
  EXPECT_EQ(f.table->FieldByName("NAME")->AsString(), "name3");
  // Without the confirmation nothing is asked; a read-only grid neither inserts nor deletes.
  TDBGridOptions o = g->Options();
  o.Exclude(dgConfirmDelete);
  g->SetOptions(o);
  Key(g, VK_DELETE, TShiftState{ssCtrl});
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(f.table->RecordCount(), 2);
  g->SetReadOnly(true);
  Key(g, VK_DELETE, TShiftState{ssCtrl});
  Key(g, VK_INSERT);
  EXPECT_EQ(f.table->RecordCount(), 2);
  EXPECT_EQ(f.table->State(), dsBrowse);
  DialogHook = nullptr;
}
