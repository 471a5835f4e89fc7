// The data grid under the product designer: selecting a grid makes it the grid a new
// column component joins, selecting anything else forgets it, and a column made through
// the designer joins the selected grid.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <memory>

#include "data/qxbde.h"
#include "data/qxtable.h"
#include "db/dbtables.h"
#include "db/engineconfig.h"
#include "db/session.h"
#include "grids/qxdbgrid.h"
#include "grids/qxlookuplist.h"
#include "qx/testsupport.h"
#include "qxfw/qxlistbox.h"
#include "rtl/contnrs.h"
#include "kit/rtdesign.h"
#include "productform.h"

namespace {

class GridHooks : public producttest::ProductForm {
 protected:
  // The ITEMS table (CODE, NAME and the given more fields) made in the scratch folder with
  // Rows records, and the form's data set open on it.
  TQXTable* ItemsTable(std::initializer_list<std::pair<const char*, TFieldType>> More, int Rows) {
    FreeDatabaseManagers();
    RegisterBDEServer();
    TEngineConfig::SetConfigFile(scratch.Path() + "/engine.cfg");
    ::Session()->Config().Load();
    {
      std::unique_ptr<TTable> t(new TTable(nullptr));
      t->SetDatabaseName(scratch.Path());
      t->SetTableName("ITEMS");
      t->FieldDefs()->Add("CODE", ftString, 6);
      t->FieldDefs()->Add("NAME", ftString, 12);
      for (const auto& [name, type] : More) t->FieldDefs()->Add(name, type);
      t->CreateTable();
      if (Rows > 0) {
        t->Open();
        for (int n = 1; n <= Rows; ++n) {
          t->Append();
          t->FieldByName("CODE")->SetAsString("C" + std::to_string(1000 + n));
          t->FieldByName("NAME")->SetAsString("name " + std::to_string(n));
          t->Post();
        }
        t->Close();
      }
    }
    auto* table = new TQXTable(form);
    table->SetName("ITEMS");
    table->SetDatabaseName(scratch.Path());
    table->SetTableName("ITEMS");
    table->Open();
    return table;
  }

  qx::test::ScratchDir scratch{"gridhooks"};
};

TEST_F(GridHooks, SelectingAGridLetsANewColumnJoinIt) {
  auto* grid = Make<qxgrids::TQXGrid>("Grid1", form, 8, 140, 300, 120);
  Design();
  d->SelectComponent(grid);
  EXPECT_EQ(qxgrids::CurrentDesignGrid(), grid);
  auto* made =
      dynamic_cast<qxgrids::TQXField*>(d->CreateComponent(qxgrids::TQXField::StaticClass(), grid, 10, 10, 11, 11));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Grid(), grid);
  EXPECT_EQ(made->Owner(), form); // a column belongs to the form, not to its grid
  ASSERT_EQ(grid->Columns()->Count(), 1);
  EXPECT_EQ(grid->Columns()->Items(0)->Component(), made);
  // Any other selection clears the design grid: a column made then joins nothing.
  d->SelectComponent(button);
  EXPECT_EQ(qxgrids::CurrentDesignGrid(), nullptr);
  // The copy hooks hand the grid's columns along with the grid and with a panel that holds a grid.
  std::vector<TComponent*> list;
  for (auto hook : qxkit::DesignerCopyHooks()) {
    hook(grid, list);
    if (!list.empty()) break;
  }
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0], made);
}

TEST_F(GridHooks, DroppedFieldsBecomeColumnsAndADeletedColumnSelectsTheNext) {
  auto* table = ItemsTable({{"QTY", ftFloat}}, 0);
  auto* grid = Make<qxgrids::TQXGrid>("Grid1", form, 8, 140, 300, 120);
  auto* box = Make<qxfw::TQXListBox>("Fields1", form, 320, 140, 60, 80);
  box->SetMultiSelect(true);
  for (const char* name : {"CODE", "NAME", "QTY"}) box->Items()->Add(name);
  box->SetDataSet(table);
  box->SetSelected(0, true);
  box->SetSelected(2, true);
  Design();
  // Only a field list box is a drop the grid takes; the drop makes a column per selected field, in order.
  bool accept = false;
  grid->DragOver(box, 5, 5, dsDragMove, accept);
  EXPECT_TRUE(accept);
  grid->DragOver(button, 5, 5, dsDragMove, accept);
  EXPECT_FALSE(accept);
  grid->DragDrop(box, 5, 5);
  ASSERT_EQ(grid->Columns()->Count(), 2);
  EXPECT_EQ(grid->Columns()->Items(0)->FieldName(), "CODE");
  EXPECT_EQ(grid->Columns()->Items(1)->FieldName(), "QTY");
  EXPECT_EQ(grid->DataSet(), table);
  EXPECT_FALSE(qxgrids::FieldsDropping());
  EXPECT_FALSE(grid->PaintSuppressed());
  // Deleting the last column selects the one before it; deleting the only one selects the grid.
  qxgrids::TQXField* last = grid->Columns()->Items(1)->Component();
  qxgrids::TQXField* first = grid->Columns()->Items(0)->Component();
  last->Free();
  Application->ProcessMessages();
  TComponentList selection;
  d->GetSelections(&selection);
  ASSERT_EQ(selection.Count(), 1);
  EXPECT_EQ(selection.Items(0), first);
  first->Free();
  Application->ProcessMessages();
  d->GetSelections(&selection);
  ASSERT_EQ(selection.Count(), 1);
  EXPECT_EQ(selection.Items(0), grid);
  EXPECT_EQ(grid->DataSet(), nullptr);
  table->Close();
  FreeDatabaseManagers();
}

// A hidden lookup list that serves a grid column as its pop-up editor is shown while the form
// is designed; back at run its window is hidden again, and the grid keeps its scroll bar.
TEST_F(GridHooks, AHiddenLookupListStaysHiddenAfterARoundThroughDesign) {
  auto* table = ItemsTable({}, 30);
  auto* grid = Make<qxgrids::TQXGrid>("Grid1", form, 8, 140, 300, 120);
  std::vector<qxgrids::TQXField*> columns;
  for (const char* name : {"CODE", "NAME"}) {
    qxgrids::SetCurrentDesignGrid(grid);
    auto* f = new qxgrids::TQXField(form);
    f->SetName(std::string("G") + name);
    f->SetDataset(table);
    f->SetDataField(name);
    columns.push_back(f);
  }
  // The list's window is found by its size, which nothing else on the form has.
  auto* list = Make<qxgrids::TQXLookupList>("List1", form, 200, 150, 177, 93);
  list->SetDataset(table);
  list->SetLookupField("CODE");
  list->SetVisible(false);
  columns[0]->SetEditor(list);
  auto ListWindowShown = [] {
    for (QWidget* w : QApplication::allWidgets())
      if (w->isVisible() && w->width() == 177 && w->height() == 93) return true;
    return false;
  };
  form->Show();
  Application->ProcessMessages();
  ASSERT_FALSE(ListWindowShown());
  ASSERT_TRUE(grid->VertBarShown());

  SystemDesign();
  Application->ProcessMessages();
  EXPECT_TRUE(ListWindowShown()) << "a hidden control shows while designing";
  SystemRun();
  Application->ProcessMessages();
  EXPECT_FALSE(list->Visible());
  EXPECT_FALSE(ListWindowShown());
  EXPECT_TRUE(grid->Showing());
  EXPECT_TRUE(grid->VertBarShown());
  table->Close();
  FreeDatabaseManagers();
}

} // namespace
