// The general expression editor and the CASE editor inside their modal loops,
// opened from a condition's menu and a select list's CASE field: the table
// picker, the connector shown only when a new operand joins others, the grid
// rules and what OK writes.
#include <gtest/gtest.h>

#include <functional>

#include "designerdouble.h"
#include "dialogdrive.h"
#include "dialoginput.h"
#include "sqldesign/sqlmsg.h"
#include "sqlwindow/expreditors.h"
#include "ui/dialogs.h"

using namespace qxsd;
using namespace qxsdw;
using fwtest::WhenShown;
using sqltest::Designed;

namespace {

using Strings = std::vector<std::string>;

// A cell typed through the grid's own cell editor.
void TypeCell(TStringGrid* grid, int col, int row, const std::string& text) {
  grid->SetFocus();
  grid->SetCol(col);
  grid->SetRow(row);
  grid->SetEditorMode(true);
  ASSERT_NE(grid->InplaceEditor(), nullptr);
  Type(grid->InplaceEditor(), text);
}

template <class D>
bool RunModal(D* d, std::function<void(D*)> act) {
  WhenShown<D>(act);
  bool ok = d->ShowModal() == mrOk && d->Accepted();
  return ok;
}

TEST(ExpressionDialogs, GeneralEditorOffersTablesAndWritesOperands) {
  struct Case {
    const char* sql;
    bool connector; // shown
    const char* rendered;
  } cases[] = {
      {"select c.name from customers c, orders", false,
       "SELECT c.name FROM customers AS c ,orders WHERE c.id = orders.cid"},
      {"select c.name from customers c, orders where c.city = 'Oslo'", true,
       "SELECT c.name FROM customers AS c ,orders WHERE c.city = 'Oslo' OR c.id = orders.cid"},
  };
  for (const Case& c : cases) {
    Designed d(c.sql);
    d.window.tables["customers"] = {"id", "name", "city"};
    d.window.tables["orders"] = {"id", "cid"};
    d.window.expressionEditor = [&](TSQLCompoundExp* cond, TSQLBaseExp* op, int& index) {
      InitApplication();
      auto* e = NewObject<TSExpEditor>(Application);
      e->Setup(&d.window, cond, op);
      bool ok = RunModal<TSExpEditor>(e, [&](TSExpEditor* f) {
        EXPECT_EQ(f->Caption(), "General expression editor");
        // A table with an alias reads "alias ( table )" and its fields carry the alias.
        EXPECT_EQ(Items(f->ComboBox1->Items()), (Strings{"c ( customers )", "orders"}));
        EXPECT_EQ(Items(f->ListBox1->Items()), (Strings{"c.id", "c.name", "c.city"}));
        EXPECT_EQ(f->RadioButton1->Visible(), c.connector);
        EXPECT_EQ(f->BitBtn1->Enabled(), !c.connector);
        f->ListBox1->SetItemIndex(0);
        f->ListBox1->OnDblClick(f->ListBox1);      // "c.id "
        f->PopupMenu1->Items()->Items(0)->Click(); // "= "
        f->ComboBox1->SetItemIndex(1);
        f->ComboBox1->OnChange(f->ComboBox1);
        EXPECT_EQ(Items(f->ListBox1->Items()), (Strings{"orders.id", "orders.cid"}));
        f->ListBox1->SetItemIndex(1);
        f->DropField("orders.cid"); // " orders.cid"
        EXPECT_EQ(f->SQLEdt1->Text(), "c.id =  orders.cid");
        if (c.connector) {
          f->RadioButton2->Click();
          EXPECT_TRUE(f->BitBtn1->Enabled());
        }
        f->BitBtn1->Click();
      });
      index = e->OperandIndex();
      e->Free();
      return ok;
    };
    d.window.choices = {"Add general expression"};
    d.Block()->Where->ShowPopupMenu();
    EXPECT_EQ(d.st.GetSQLText(), c.rendered) << c.sql;
  }
}

// A text that does not parse keeps the dialog open with the error shown; Cancel then changes nothing.
TEST(ExpressionDialogs, GeneralEditorParseErrorKeepsTheDialog) {
  Designed d("select a from t where x = 1 and y = 2");
  std::vector<std::string> shown;
  DialogHook = [&](TDialogRequest& r) {
    shown.push_back(r.Text);
    return int(mrOk);
  };
  d.window.expressionEditor = [&](TSQLCompoundExp* cond, TSQLBaseExp* op, int&) {
    InitApplication();
    auto* e = NewObject<TSExpEditor>(Application);
    e->Setup(&d.window, cond, op);
    bool ok = RunModal<TSExpEditor>(e, [&](TSExpEditor* f) {
      EXPECT_EQ(f->SQLEdt1->Text(), "x = 1");
      EXPECT_FALSE(f->RadioButton1->Visible()); // modifying: no connector
      f->SQLEdt1->SetText("k in (select k from)");
      f->BitBtn1->Click();
      EXPECT_EQ(f->ModalResult(), mrNone);
      f->BitBtn2->Click();
    });
    e->Free();
    return ok;
  };
  d.window.choices = {"Modify expression"};
  d.Block()->Where->GetOperand(0)->ShowPopupMenu();
  DialogHook = nullptr;
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], SQLMsg(37));
  EXPECT_EQ(d.st.GetSQLText(), "SELECT a FROM t WHERE x = 1 AND y = 2");
}

TEST(ExpressionDialogs, CaseEditorGridRulesAndText) {
  Designed d("select a from t");
  d.window.tables["t"] = {"a", "k"};
  d.window.caseEditor = [&](TSQLObject* parent, TSQLCaseList* node, int& index) {
    InitApplication();
    auto* e = NewObject<TCExpEditor>(Application);
    e->Setup(&d.window, parent, node);
    bool ok = RunModal<TCExpEditor>(e, [&](TCExpEditor* f) {
      // The first operand of an empty WHERE: neither connector nor alias.
      EXPECT_FALSE(f->RadioButton1->Visible());
      EXPECT_FALSE(f->edtAlias->Visible());
      EXPECT_EQ(f->DataRows(), 1);
      EXPECT_FALSE(f->btnAdd->Enabled());
      EXPECT_FALSE(f->btnDelete->Enabled());
      EXPECT_FALSE(f->btnOk->Enabled());
      Type(f->edtCase, "k");
      TypeCell(f->Grid1, 0, 1, "1");
      EXPECT_FALSE(f->btnAdd->Enabled()); // THEN still empty
      EXPECT_TRUE(f->btnDelete->Enabled());
      EXPECT_TRUE(f->btnOk->Enabled());
      TypeCell(f->Grid1, 1, 1, "'a'");
      EXPECT_TRUE(f->btnAdd->Enabled());
      // Enter in the THEN cell goes on to a new row's WHEN cell.
      f->Grid1->InplaceEditor()->SetFocus();
      f->Grid1->InplaceEditor()->Perform(WM_KEYDOWN, VK_RETURN, 0);
      EXPECT_EQ(f->DataRows(), 2);
      EXPECT_EQ(f->Grid1->Row(), 2);
      EXPECT_EQ(f->Grid1->Col(), 0);
      Type(f->Grid1->InplaceEditor(), "2");
      f->Grid1->InplaceEditor()->Perform(WM_KEYDOWN, VK_RETURN, 0);
      EXPECT_EQ(f->Grid1->Col(), 1); // WHEN to THEN
      Type(f->Grid1->InplaceEditor(), "'b'");
      // A third row left without its THEN is not written and keeps btnAdd off.
      f->btnAdd->Click();
      TypeCell(f->Grid1, 0, 3, "3");
      EXPECT_FALSE(f->btnAdd->Enabled());
      f->DropField(f->edtElse, -1, -1, "0");
      EXPECT_EQ(f->edtElse->Text(), " 0");
      EXPECT_FALSE(f->DropField(f->Grid1, 0, 0, "k")); // not on the titles
      f->btnOk->Click();
    });
    index = e->NodeIndex();
    e->Free();
    return ok;
  };
  d.window.choices = {"Add 'CASE' expression"};
  d.Block()->Where->ShowPopupMenu();
  EXPECT_EQ(d.st.GetSQLText(), "SELECT a FROM t WHERE CASE k WHEN 1 THEN 'a' WHEN 2 THEN 'b' ELSE 0 END");
}

// A CASE field opens with its parts; deleting rows down to one empties it; Cancel keeps the field.
TEST(ExpressionDialogs, CaseEditorOnAFieldDeletesRowsAndCancels) {
  Designed d("select a, c = case when b = 1 then 'y' else 'n' end from t");
  auto* field = static_cast<TSQLCaseList*>(d.Block()->FieldList->Get(1));
  InitApplication();
  auto* e = NewObject<TCExpEditor>(Application);
  e->Setup(&d.window, d.Block()->FieldList.get(), field);
  bool ok = RunModal<TCExpEditor>(e, [&](TCExpEditor* f) {
    EXPECT_TRUE(f->edtAlias->Visible());
    EXPECT_FALSE(f->RadioButton1->Visible());
    EXPECT_EQ(f->edtAlias->Text(), "c");
    EXPECT_EQ(f->edtElse->Text(), "'n'");
    EXPECT_EQ(f->DataRows(), 2);
    EXPECT_EQ(f->Grid1->Cells(0, 1), "b = 1");
    EXPECT_EQ(f->Grid1->Cells(1, 1), "'y'");
    EXPECT_TRUE(f->btnOk->Enabled());
    Type(f->edtAlias, " ");
    EXPECT_FALSE(f->btnOk->Enabled()); // a field needs a name
    Type(f->edtAlias, "c");
    // The Delete key outside a cell editor deletes the current row.
    f->Grid1->SetRow(1);
    f->Grid1->SetEditorMode(false);
    f->Grid1->SetFocus();
    f->Grid1->Perform(WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(f->DataRows(), 1);
    EXPECT_EQ(f->Grid1->Cells(0, 1), "");
    EXPECT_FALSE(f->btnDelete->Enabled());
    EXPECT_FALSE(f->btnOk->Enabled());
    f->btnCancel->Click();
  });
  EXPECT_FALSE(ok);
  e->Free();
  EXPECT_EQ(d.st.GetSQLText(), "SELECT a ,c = CASE WHEN b = 1 THEN 'y' ELSE 'n' END FROM t");
}

} // namespace
