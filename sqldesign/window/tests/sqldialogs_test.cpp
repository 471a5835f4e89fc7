// The SQL designer's dialogs driven inside their modal loops, opened from the
// statement's menus as the designer window opens them: what each lists, what
// OK writes into the statement, and Cancel changing nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <functional>

#include "designerdouble.h"
#include "dialogdrive.h"
#include "dialoginput.h"
#include "sqldesign/sqlmsg.h"
#include "grids/qxnavig.h"
#include "sqlwindow/clauseeditors.h"
#include "sqlwindow/expreditors.h"
#include "sqlwindow/fieldeditor.h"
#include "sqlwindow/joineditor.h"
#include "sqlwindow/sqlwizard.h"
#include "qx/testsupport.h"
#include "ui/dialogs.h"

using namespace qxsd;
using namespace qxsdw;
using fwtest::WhenShown;
using sqltest::Designed;
using sqltest::ShopTables;

namespace {

using Strings = std::vector<std::string>;

// Makes the dialog, sets it up, runs Act inside its modal loop and answers
// whether it closed with OK and was accepted.
template <class D>
bool RunDialog(std::function<void(D*)> setup, std::function<void(D*)> act) {
  // The application object must exist before the form, since Application becomes the form's owner.
  InitApplication();
  auto* d = NewObject<D>(Application);
  setup(d);
  // ShowModal returns only after the dialog has closed, so the act has to be registered ahead of
  // it. The act must itself end with a click that closes the dialog, or the modal loop goes on
  // waiting.
  WhenShown<D>(act);
  // Accepted is asked only after an mrOk, and before Free, because the form is gone afterwards. A
  // cancelled dialog therefore answers false without being asked.
  bool ok = d->ShowModal() == mrOk && d->Accepted();
  d->Free();
  return ok;
}

// Selects by text and does not call the list's OnClick. A test that relies on the click handler,
// for instance to enable an Add button, calls OnClick itself afterwards. A missing entry fails the
// test but returns from this helper only, so the caller still reaches its closing click.
void Choose(TListBox* list, const std::string& entry) {
  int i = list->Items()->IndexOf(entry);
  ASSERT_GE(i, 0) << entry;
  list->SetItemIndex(i);
}

// Unlike the list box form, this one also calls OnChange when a handler is set, so the dialog
// reacts to the choice as to a user's.
void Choose(TComboBox* box, const std::string& entry) {
  int i = box->Items()->IndexOf(entry);
  ASSERT_GE(i, 0) << entry;
  box->SetItemIndex(i);
  if (box->OnChange) box->OnChange(box);
}

// Messages shown while a dialog runs, answered with Yes / OK.
struct ShownMessages {
  Strings texts;
  ShownMessages() {
    // The hook is global and holds this object's address, so the object has to stay in place while
    // the hook is set. The text is recorded before the answer is chosen: Yes if the request offers
    // such a button, OK otherwise. No message waits for a person.
    DialogHook = [this](TDialogRequest& r) {
      texts.push_back(r.Text);
      for (const auto& [caption, result] : r.Buttons)
        if (result == mrYes) return int(mrYes);
      return int(mrOk);
    };
  }
  // Clearing the hook keeps later tests from calling into a destroyed object.
  ~ShownMessages() { DialogHook = nullptr; }
};

// Runs the same moves twice, closing once with OK and once with Cancel. Only the OK pass may show
// c.name in GROUP BY; the Cancel pass must leave the clause at c.city although the dialog's own
// lists had changed.
TEST(SqlDialogs, GroupEditorMovesFieldsAndCancelKeepsTheClause) {
  for (bool ok : {true, false}) {
    Designed d("select c.name, c.city, count(*) n from customers c group by c.city");
    ShopTables(d);
    d.window.groupEditor = [&](TSQLGroupList* list) {
      return RunDialog<TGrpEditor>(
          [&](TGrpEditor* e) { e->Setup(&d.window, list); },
          [&](TGrpEditor* e) {
            EXPECT_EQ(e->Caption(), "Group statement editor");
            EXPECT_EQ(Items(e->lstGroup->Items()), (Strings{"c.city"}));
            EXPECT_EQ(Items(e->lstSource->Items()), (Strings{"c.name", "n AS [Calculated field]"}));
            // Add stays disabled until a source row is clicked. Choose only sets the index, so the
            // OnClick call below is what brings the button to life.
            EXPECT_FALSE(e->btnAdd->Enabled());
            Choose(e->lstSource, "c.name");
            e->lstSource->OnClick(e->lstSource);
            EXPECT_TRUE(e->btnAdd->Enabled());
            e->btnAdd->Click();
            // A calculated entry moves unchanged.
            Choose(e->lstSource, "n AS [Calculated field]");
            // A double click moves the entry without the Add button. The calculated entry goes to
            // the group list here and returns through Remove below, so it ends where it began and
            // only c.name is added to the clause.
            e->lstSource->OnDblClick(e->lstSource);
            Choose(e->lstGroup, "n AS [Calculated field]");
            e->btnRemove->Click();
            EXPECT_EQ(Items(e->lstGroup->Items()), (Strings{"c.city", "c.name"}));
            EXPECT_EQ(Items(e->lstSource->Items()), (Strings{"n AS [Calculated field]"}));
            (ok ? e->btnOk : e->btnCancel)->Click();
          });
    };
    // The editor callback and the menu caption must both be set before ShowPopupMenu, because the
    // whole dialog runs inside that call. The statement can be compared as soon as it returns.
    d.window.choices = {"Add / Modify group expression"};
    d.Block()->GroupBy->ShowPopupMenu();
    EXPECT_EQ(d.st.GetSQLText(),
              ok ? "SELECT c.name ,c.city ,count( * ) AS n FROM customers AS c GROUP BY c.city,c.name"
                 : "SELECT c.name ,c.city ,count( * ) AS n FROM customers AS c GROUP BY c.city");
  }
}

// Follows ORDER BY by position through the editor. Position 2 of a.x, a.y, a.z is a.y, so the list
// opens with a.y descending. Adding x, which is position 1, and turning it to descending gives "2
// DESC , 1 DESC".
TEST(SqlDialogs, OrderEditorNumbersAndDirections) {
  Designed d("select a.x, a.y, a.z from t a order by 2 desc");
  d.window.tables["t"] = {"x", "y", "z"};
  d.window.orderEditor = [&](TSQLOrderBy* list) {
    return RunDialog<TOrdEditor>([&](TOrdEditor* e) { e->Setup(&d.window, list); },
                                 [&](TOrdEditor* e) {
                                   // The clause used a number, so the box starts checked, and the
                                   // new row is written as a number too.
                                   EXPECT_TRUE(e->chkUseNumber->Checked());
                                   EXPECT_EQ(Items(e->lstOrder->Items()), (Strings{"a.y"}));
                                   EXPECT_FALSE(e->Ascending(0));
                                   // The source list names fields by table (t.x), the order list
                                   // by alias (a.x). An entry changes its form as it is moved,
                                   // which is why the same field is looked for under two names.
                                   EXPECT_EQ(Items(e->lstSource->Items()), (Strings{"t.x", "t.z"}));
                                   Choose(e->lstSource, "t.x");
                                   e->btnAdd->Click();
                                   EXPECT_EQ(Items(e->lstOrder->Items()), (Strings{"a.y", "a.x"}));
                                   EXPECT_TRUE(e->Ascending(1));
                                   // A right click on the new row offers the menu with its direction checked.
                                   TRect r = e->lstOrder->ItemRect(1);
                                   // The point is taken from the row's own rectangle, 20 pixels in
                                   // and 2 down, so it hits row 1 whatever the row height is. The
                                   // press must both select the row and attach the menu, as the
                                   // next two checks show.
                                   e->lstOrder->Perform(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(r.Left + 20, r.Top + 2));
                                   EXPECT_EQ(e->lstOrder->PopupMenu(), e->PopupMenu1);
                                   EXPECT_EQ(e->lstOrder->ItemIndex(), 1);
                                   // The menu is never really opened here, so its popup handler is
                                   // called by hand. It sets the check marks from the direction of
                                   // the selected row.
                                   e->PopupMenu1Popup(e->PopupMenu1);
                                   EXPECT_TRUE(e->mnuAsc->Checked());
                                   EXPECT_FALSE(e->mnuDesc->Checked());
                                   e->mnuDesc->Click();
                                   EXPECT_FALSE(e->Ascending(1));
                                   EXPECT_FALSE(e->Ascending(0)); // the other row keeps its direction
                                   // Below the rows there is no menu.
                                   e->lstOrder->Perform(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 150));
                                   EXPECT_EQ(e->lstOrder->PopupMenu(), nullptr);
                                   e->btnOk->Click();
                                 });
  };
  d.window.choices = {"Add / Modify order expression"};
  d.Block()->OrderBy->ShowPopupMenu();
  EXPECT_EQ(d.st.GetSQLText(), "SELECT a.x ,a.y ,a.z FROM t AS a ORDER BY 2 DESC , 1 DESC");
}

// One long session in the field editor: add an available field, modify an expression, try a bad
// one, add a good one and remove a field. With OK all of it reaches the statement; with Cancel the
// three original fields remain. The message log is made anew in each pass, so one message is
// expected each time.
TEST(SqlDialogs, FieldEditorAddsWritesAndReportsErrors) {
  for (bool ok : {true, false}) {
    Designed d("select c.id, c.name, price * 2 as doubled from customers c");
    ShopTables(d);
    ShownMessages shown;
    d.window.fieldEditor = [&](TSQLFieldList* list, const Strings& available) {
      return RunDialog<TFieldEditor>(
          [&](TFieldEditor* e) { e->Setup(list, available); },
          [&](TFieldEditor* e) {
            EXPECT_EQ(Items(e->ListBox2->Items()), (Strings{"c.id", "c.name", "doubled AS [Calculated field]"}));
            EXPECT_EQ(e->ListBox2->ItemIndex(), 0);
            EXPECT_EQ(e->ListBox1->Items()->Count(), 6); // the window's names, not the list's aliases
            // A field without an alias leaves the alias box empty and shows its expression alone.
            // For "doubled" further down, alias and expression are split between the two boxes.
            EXPECT_EQ(e->Edit1->Text(), "");
            EXPECT_EQ(e->SQLEdt1->Text(), "c.id");
            EXPECT_EQ(e->Button1->Caption(), "Add");
            // An available field in the table's alias form.
            Choose(e->ListBox1, "customers.city");
            e->SpeedButton1->Click();
            // Three fields were listed, so the new one lands at index 3. It is rewritten from
            // customers.city to c.city, and it leaves the available list so that it can't be added
            // twice from there.
            EXPECT_EQ(e->ListBox2->Items()->Get(3), "c.city");
            EXPECT_EQ(e->ListBox1->Items()->IndexOf("customers.city"), -1);
            // The selected field on page 2, modified.
            e->ListBox2->SetItemIndex(2);
            e->ListBox2->OnClick(e->ListBox2);
            EXPECT_EQ(e->Edit1->Text(), "doubled");
            EXPECT_EQ(e->SQLEdt1->Text(), "price * 2");
            e->PageControl1->SetActivePage(e->TabSheet2);
            e->PageChange(e->PageControl1);
            // Both pages share one list box, which PageChange moves to the active page: Left is 9
            // on the second page and 249 on the first. The test calls the handler itself after
            // setting the page.
            EXPECT_EQ(e->ListBox2->Parent(), e->TabSheet2);
            EXPECT_EQ(e->ListBox2->Left(), 9);
            Type(e->SQLEdt1, "price * 3");
            // The one button takes its meaning from the editor's state: Add at rest, Modify once a
            // selected field's text has been edited, Save while a new expression is being entered.
            // Each caption is checked before the click that depends on it.
            EXPECT_EQ(e->Button1->Caption(), "Modify");
            e->Button1->Click();
            EXPECT_EQ(e->Button1->Caption(), "Add");
            // A new expression: Add empties the editor, Save appends.
            e->Button1->Click();
            EXPECT_EQ(e->Button1->Caption(), "Save");
            // With no row selected, the text typed next belongs to a new field and can't overwrite
            // the one edited before.
            EXPECT_EQ(e->ListBox2->ItemIndex(), -1);
            Type(e->SQLEdt1, "a b c");
            e->Button1->Click();
            // A rejected expression gives one message and leaves the editor in its Save state. The
            // corrected text below is therefore saved by the same button, without pressing Add
            // again.
            ASSERT_EQ(shown.texts.size(), 1u);
            EXPECT_EQ(shown.texts[0], "Invalid field expression \"a b c\"");
            EXPECT_EQ(e->ListBox2->Items()->Count(), 4); // nothing added
            Type(e->SQLEdt1, "c.id + 1");
            Type(e->Edit1, "next");
            e->Button1->Click();
            EXPECT_EQ(e->ListBox2->Items()->Get(4), "next AS [Calculated field]");
            // Removing c.name gives its text back to the available list.
            e->PageControl1->SetActivePage(e->TabSheet1);
            e->PageChange(e->PageControl1);
            EXPECT_EQ(e->ListBox2->Left(), 249);
            e->ListBox2->SetItemIndex(1);
            e->SpeedButton3->Click();
            // The field comes back as c.name, the text it had in the statement, not as
            // customers.name, and is put at the end of the list.
            EXPECT_EQ(e->ListBox1->Items()->Get(e->ListBox1->Items()->Count() - 1), "c.name");
            (ok ? e->BitBtn1 : e->BitBtn2)->Click();
          });
    };
    d.window.choices = {"Add / Modify field"};
    d.Block()->FieldList->ShowPopupMenu();
    // c.name is gone, so the modified expression moves up to second place, followed by the two
    // additions in the order they were made.
    EXPECT_EQ(d.st.GetSQLText(), ok ? "SELECT c.id ,price * 3 AS doubled ,c.city ,c.id + 1 AS next FROM customers AS c"
                                    : "SELECT c.id ,c.name ,price * 2 AS doubled FROM customers AS c");
  }
}

// OK is enabled only while the left list is empty, so a reordering can't lose a field. The right
// list goes b,c then b,c,a; taking c out leaves b,a and disables OK; putting c back at the end
// gives b,a,c.
TEST(SqlDialogs, FieldOrderNeedsEveryField) {
  Designed d("select a, b, c from t");
  d.window.reorder = [&](TSQLFieldList* list) {
    return RunDialog<TfrmReOrderField>([&](TfrmReOrderField* e) { e->Setup(list); },
                                       [&](TfrmReOrderField* e) {
                                         EXPECT_EQ(Items(e->ListBox1->Items()), (Strings{"a", "b", "c"}));
                                         EXPECT_FALSE(e->BitBtn1->Enabled());
                                         for (const char* f : {"b", "c"}) {
                                           Choose(e->ListBox1, f);
                                           e->SpeedButton1->Click();
                                         }
                                         EXPECT_FALSE(e->BitBtn1->Enabled());
                                         Choose(e->ListBox1, "a");
                                         // The last field is moved by a double click, so both ways
                                         // of moving an entry are covered.
                                         e->ListBox1->OnDblClick(e->ListBox1);
                                         EXPECT_TRUE(e->BitBtn1->Enabled());
                                         Choose(e->ListBox2, "c");
                                         e->SpeedButton2->Click();
                                         EXPECT_FALSE(e->BitBtn1->Enabled());
                                         Choose(e->ListBox1, "c");
                                         e->SpeedButton1->Click();
                                         EXPECT_EQ(Items(e->ListBox2->Items()), (Strings{"b", "a", "c"}));
                                         e->BitBtn1->Click();
                                       });
  };
  d.window.choices = {"Reorder field"};
  d.Block()->FieldList->ShowPopupMenu();
  EXPECT_EQ(d.st.GetSQLText(), "SELECT b ,a ,c FROM t");
}

// A table dropped on a block of one plain table opens the join editor.
TEST(SqlDialogs, JoinEditorOnADroppedTable) {
  // Each case makes the same choices and differs only in the join style. The empty style cancels
  // the editor, and the table then joins the FROM list after a comma instead of being dropped.
  struct Case {
    const char* style; // radio button; "" cancels
    const char* sql;
  } cases[] = {
      {"rbInner", "SELECT c.name FROM customers AS c INNER JOIN orders AS orders ON c.id = orders.cid"},
      {"rbLeft", "SELECT c.name FROM customers AS c LEFT JOIN orders AS orders ON c.id = orders.cid"},
      {"rbCross", "SELECT c.name FROM customers AS c CROSS JOIN orders AS orders"},
      {"", "SELECT c.name FROM customers AS c ,orders AS orders"},
  };
  for (const Case& c : cases) {
    Designed d("select c.name from customers c");
    ShopTables(d);
    d.window.addJoin = [&](const std::string& table, TSQLJoinedList* joins, TSQLTableList* from) {
      return RunDialog<TJoinEditor>(
          [&](TJoinEditor* e) { e->SetupNew(&d.window, table, joins, from); },
          [&](TJoinEditor* e) {
            EXPECT_EQ(e->Caption(), "Join editor");
            EXPECT_EQ(Items(e->ComboBox2->Items()), (Strings{"orders.id", "orders.cid", "orders.amount"}));
            EXPECT_EQ(e->ComboBox1->Items()->Count(), 6);
            EXPECT_FALSE(e->BitBtn1->Enabled());
            EXPECT_FALSE(e->Label5->Visible());
            Choose(e->ComboBox1, "customers.id");
            Choose(e->cmbJoinCondiction, "=");
            Choose(e->ComboBox2, "orders.cid");
            // The condition is complete at this point, yet OK stays disabled: a style is required
            // as well.
            EXPECT_FALSE(e->BitBtn1->Enabled()); // no style yet
            if (!*c.style) {
              e->BitBtn2->Click();
              return;
            }
            // The style is the name of the radio button component, so the strings in the case
            // table must match the names in the dialog exactly.
            auto* r = static_cast<TRadioButton*>(e->FindComponent(c.style));
            r->Click();
            EXPECT_EQ(e->Label4->Caption(), TSQLJoinEdit::HelpText(e->Style()));
            EXPECT_FALSE(e->Label4->Caption().empty());
            EXPECT_TRUE(e->Label5->Visible());
            // A cross join has no condition, so its boxes are disabled. The fields chosen above
            // are then left out of the SQL, and OK is enabled all the same.
            EXPECT_EQ(e->ComboBox1->Enabled(), std::string(c.style) != "rbCross");
            EXPECT_EQ(e->cmbJoinCondiction->Enabled(), std::string(c.style) != "rbCross");
            EXPECT_TRUE(e->BitBtn1->Enabled());
            e->BitBtn1->Click();
          });
    };
    // AddTable answers 0 in all four cases, the cancelled one included, so its result does not
    // tell whether a join was made. The second word of the argument is the alias, hence "orders AS
    // orders".
    ASSERT_EQ(d.st.AddTable("orders orders", &d.window), 0);
    EXPECT_EQ(d.st.GetSQLText(), c.sql) << c.style;
  }
}

// Opens the editor on existing joins, first on the second join, which is cancelled, then on the
// first, which is changed from = to >=. The final SQL must show the second join untouched.
TEST(SqlDialogs, JoinEditorModifiesAJoin) {
  Designed d(
      "select c.name from customers c left outer join orders o on c.id = o.cid inner join items i on o.id = i.oid");
  ShopTables(d);
  d.window.tables["items"] = {"oid", "part"};
  // Borrowed from the block, which keeps ownership, so it may be used only while the statement
  // still holds this block.
  TSQLJoinedList* joins = d.Block()->Joins.get();
  // The second join offers no right or cross join.
  d.window.modifyJoin = [&](TSQLJoinedTable* join) {
    return RunDialog<TJoinEditor>([&](TJoinEditor* e) { e->SetupModify(&d.window, join); },
                                  [&](TJoinEditor* e) {
                                    EXPECT_FALSE(e->rbRight->Enabled());
                                    EXPECT_FALSE(e->rbCross->Enabled());
                                    EXPECT_TRUE(e->rbInner->Checked());
                                    e->BitBtn2->Click();
                                  });
  };
  d.window.choices = {"Modify join condiction"};
  joins->Get(1)->ShowPopupMenu();
  // The first: a left outer join opens as "Left Join" and is written back as one.
  d.window.modifyJoin = [&](TSQLJoinedTable* join) {
    return RunDialog<TJoinEditor>([&](TJoinEditor* e) { e->SetupModify(&d.window, join); },
                                  [&](TJoinEditor* e) {
                                    EXPECT_TRUE(e->rbLeft->Checked());
                                    EXPECT_TRUE(e->rbRight->Enabled());
                                    // The boxes show table names although the statement says c.id
                                    // and o.cid. The aliases return when the join is written back,
                                    // as the expected SQL shows.
                                    EXPECT_EQ(e->ComboBox1->Text(), "customers.id");
                                    EXPECT_EQ(e->cmbJoinCondiction->Text(), "=");
                                    EXPECT_EQ(e->ComboBox2->Text(), "orders.cid");
                                    EXPECT_EQ(e->Label4->Caption(), TSQLJoinEdit::HelpText(1));
                                    EXPECT_TRUE(e->BitBtn1->Enabled());
                                    Choose(e->cmbJoinCondiction, ">=");
                                    e->BitBtn1->Click();
                                  });
  };
  // Set again for the second menu, together with a new modifyJoin callback, before ShowPopupMenu
  // is called.
  d.window.choices = {"Modify join condiction"};
  joins->Get(0)->ShowPopupMenu();
  EXPECT_EQ(d.st.GetSQLText(),
            "SELECT c.name FROM customers AS c LEFT JOIN orders AS o ON c.id >= o.cid INNER JOIN items AS i ON o.id = "
            "i.oid");
}

// Blanks alone don't count as a text: three spaces disable OK, while "  o  " enables it and comes
// back trimmed to "o". After Cancel the result is empty, not the "t" the dialog was opened with.
TEST(SqlDialogs, GeneralEditorNeedsAText) {
  struct Case {
    const char* typed;
    bool enabled;
    const char* result;
  } cases[] = {{"   ", false, ""}, {"  o  ", true, "o"}};
  for (const Case& c : cases) {
    std::string result;
    InitApplication();
    // Driven by hand instead of through RunDialog, which frees the form before its Result could be
    // read and reduces the modal result to a bool.
    auto* e = NewObject<TSQlGeneralEditor>(Application);
    e->Setup("Alias of", "table", "t", "Table alias");
    EXPECT_EQ(e->Caption(), "Table alias");
    // The dialog is laid out from the widths of its labels: the edit box starts 10 pixels after
    // the first label, and the margin right of the second label equals the one left of the first.
    EXPECT_EQ(e->Edit1->Left(), e->Label1->Left() + e->Label1->Width() + 10);
    EXPECT_EQ(e->ClientWidth(), e->Label2->Left() + e->Label2->Width() + e->Label1->Left());
    WhenShown<TSQlGeneralEditor>([&](TSQlGeneralEditor* f) {
      EXPECT_TRUE(f->btnOk->Enabled());
      Type(f->Edit1, c.typed);
      EXPECT_EQ(f->btnOk->Enabled(), c.enabled);
      (c.enabled ? f->btnOk : f->btnCancel)->Click();
    });
    int r = e->ShowModal();
    EXPECT_EQ(r, c.enabled ? mrOk : mrCancel);
    EXPECT_EQ(e->Result(), c.result);
    e->Free();
  }
}

// Step 1 chooses the table and alias, step 2 the fields; Back returns with the alias kept.
TEST(SqlDialogs, QueryWizardWritesASelectBlock) {
  // The same helper runs the wizard for different owners. The block's FROM list as owner allows
  // several fields; its field list allows one.
  Designed d("select name from t");
  d.window.tables["t"] = {"NAME", "CITY"};
  ShownMessages shown;
  std::string aliasAfterBack;
  // The helper captures this by reference, so assigning it later changes what the following runs
  // type.
  std::string alias = "A";
  auto run = [&](TSQLObject* owner, std::function<void(TfrmSQLWizard2*)> step2) {
    InitApplication();
    auto* w = NewObject<TfrmSQLWizard1>(Application);
    w->Setup(&d.window, owner);
    WhenShown<TfrmSQLWizard1>([&](TfrmSQLWizard1* f) {
      EXPECT_EQ(Items(f->lstTables->Items()), (Strings{"t"}));
      EXPECT_FALSE(f->btnNext->Enabled());
      Choose(f->lstTables, "t");
      f->lstTables->OnClick(f->lstTables);
      EXPECT_TRUE(f->btnNext->Enabled());
      EXPECT_EQ(f->edtAlias->Text(), "t");
      Type(f->edtAlias, alias);
      // Step 2 opens from within the Next click, so its act must be registered before that click.
      WhenShown<TfrmSQLWizard2>(step2);
      f->btnNext->Click();
    });
    // The text is read only after mrOk and before the form is freed. A cancelled run is reported
    // as a plain word, so that one string comparison covers both outcomes.
    int r = w->ShowModal();
    std::string text = r == mrOk ? w->SQLText() : std::string("cancelled");
    w->Free();
    return text;
  };
  // Several fields (the block's FROM list asks): checked rows, in list order.
  EXPECT_EQ(run(d.Block()->TableList.get(),
                [](TfrmSQLWizard2* s) {
                  EXPECT_EQ(Items(s->lstFields->Items()), (Strings{"A.NAME", "A.CITY"}));
                  EXPECT_FALSE(s->btnOk->Enabled());
                  // A click toggles a row. Row 1 is switched on, off and on again, and row 0 is
                  // switched on once, so both end up checked. NAME still comes first in the SQL
                  // although CITY was clicked first.
                  s->RowClick(1);
                  s->RowClick(0);
                  s->RowClick(1);
                  s->RowClick(1);
                  EXPECT_TRUE(s->RowChecked(0) && s->RowChecked(1));
                  s->btnOk->Click();
                }),
            "select A.NAME,A.CITY from t A");
  // Back keeps the alias; Cancel asks first.
  EXPECT_EQ(run(d.Block()->TableList.get(),
                [&](TfrmSQLWizard2* s) {
                  // Going back shows step 1 again, so a fresh act for it is registered before the
                  // Back click. The alias is copied to an outer variable because it is compared
                  // after the form has been freed.
                  WhenShown<TfrmSQLWizard1>([&](TfrmSQLWizard1* f) {
                    aliasAfterBack = f->edtAlias->Text();
                    f->BitBtn1->Click();
                  });
                  s->btnBack->Click();
                }),
            "cancelled");
  EXPECT_EQ(aliasAfterBack, "A");
  // The run before this one gave no message, so the single entry comes from the Cancel. The hook's
  // answer confirms the question and lets the wizard close.
  ASSERT_EQ(shown.texts.size(), 1u);
  EXPECT_EQ(shown.texts[0], SQLMsg(69));
  // One field for any other owner: a click chooses it.
  EXPECT_EQ(run(d.Block()->FieldList.get(),
                [](TfrmSQLWizard2* s) {
                  s->RowClick(1);
                  EXPECT_TRUE(s->btnOk->Enabled());
                  s->btnOk->Click();
                }),
            "select A.CITY from t A");
  // Without an alias the fields carry the table's name and the FROM part ends in a blank.
  alias = "";
  EXPECT_EQ(run(d.Block()->FieldList.get(),
                [](TfrmSQLWizard2* s) {
                  EXPECT_EQ(Items(s->lstFields->Items()), (Strings{"t.NAME", "t.CITY"}));
                  s->RowClick(0);
                  s->btnOk->Click();
                }),
            "select t.NAME from t ");
}

// The dialogs as a person sees them: build/test-pictures/sqldesign_*.png.
void Picture(TForm* form, const std::string& name) {
  // The window is found by its title, which must equal the form's caption. If no visible window
  // matches, the image stays null and the check below fails. That check leaves this function only,
  // so the caller can still close its dialog.
  QImage shot;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle() == QString::fromStdString(form->Caption())) shot = w->grab().toImage();
  ASSERT_FALSE(shot.isNull()) << name;
  EXPECT_TRUE(shot.save(QString::fromStdString(qx::test::PicturePath(name))));
}

// Opens the dialogs directly on parts of the statement, without menus, and cancels each one, so
// the results of RunDialog are of no interest here.
TEST(SqlDialogs, Pictures) {
  Designed d("select c.name, c.city from customers c left join orders o on c.id = o.cid order by 2 desc");
  ShopTables(d);
  RunDialog<TJoinEditor>([&](TJoinEditor* e) { e->SetupModify(&d.window, d.Block()->Joins->Get(0)); },
                         [&](TJoinEditor* e) {
                           Picture(e, "sqldesign_join_editor.png");
                           e->BitBtn2->Click();
                         });
  RunDialog<TFieldEditor>([&](TFieldEditor* e) { e->Setup(d.Block()->FieldList.get(), d.window.GetFieldNames("")); },
                          [&](TFieldEditor* e) {
                            Picture(e, "sqldesign_field_editor.png");
                            e->BitBtn2->Click();
                          });
  RunDialog<TOrdEditor>([&](TOrdEditor* e) { e->Setup(&d.window, d.Block()->OrderBy.get()); },
                        [&](TOrdEditor* e) {
                          Picture(e, "sqldesign_order_editor.png");
                          e->btnCancel->Click();
                        });
  Designed f("select a, c = case when b = 1 then 'y' when b = 2 then 'z' else 'n' end from t");
  f.window.tables["t"] = {"a", "b"};
  RunDialog<TCExpEditor>(
      [&](TCExpEditor* e) {
        // The cast is unchecked and relies on the CASE expression being the second field of the
        // statement, index 1. Reordering the fields in the SQL above would break it.
        e->Setup(&f.window, f.Block()->FieldList.get(), static_cast<TSQLCaseList*>(f.Block()->FieldList->Get(1)));
      },
      [&](TCExpEditor* e) {
        Picture(e, "sqldesign_case_editor.png");
        // The grid's buttons show the family's row pictures (no "+" or "-" caption), with their
        // disabled copies.
        const std::pair<TSpeedButton*, const char*> buttons[] = {{e->btnAdd, "Qxbn_INSERT"},
                                                                 {e->btnDelete, "Qxbn_DELETE"}};
        for (auto [b, name] : buttons) {
          SCOPED_TRACE(name);
          EXPECT_EQ(b->Caption(), "");
          // Two glyphs means that the normal and the disabled picture lie side by side in one
          // bitmap, so the comparison of the full width below covers both.
          EXPECT_EQ(b->NumGlyphs(), 2);
          TBitmap* want = qxgrids::NavigatorGlyph(name);
          ASSERT_NE(want, nullptr);
          TBitmap* g = b->Glyph();
          // Equal sizes are required first, so that the loops read only pixels that exist in both
          // bitmaps.
          ASSERT_EQ(g->GetWidth(), want->GetWidth());
          ASSERT_EQ(g->GetHeight(), want->GetHeight());
          // Counts the pixels that differ from the transparent colour. Two blank bitmaps would
          // pass the pixel by pixel comparison, so more than 10 drawn pixels are demanded as well.
          int drawn = 0;
          for (int y = 0; y < g->GetHeight(); ++y)
            for (int x = 0; x < g->GetWidth(); ++x) {
              EXPECT_EQ(g->Canvas()->GetPixel(x, y), want->Canvas()->GetPixel(x, y)) << x << "," << y;
              drawn += g->Canvas()->GetPixel(x, y) != g->GetTransparentColor();
            }
          EXPECT_GT(drawn, 10);
        }
        e->btnCancel->Click();
      });
}

} // namespace
