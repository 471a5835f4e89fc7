// The query condition editor's functions and dialog, and the filter builder: its two texts per
// type and mode, the filter it applies to a dBASE table, the WHERE condition with bound values it
// gives a query on SQLite and PostgreSQL, values that stay data, and the rows kept for next time.
#include "grids/qxnewquery.h"

#include <gtest/gtest.h>

#include "data/qxsql.h"
#include "grids/qxdbgrid.h"
#include "grids/qxnavig.h"
#include "grids/qxqueryedf.h"
#include "navtables.h"
#include "data/qxdisplayfields.h"
#include "design/propedit.h"
#include "dialogdrive.h"
#include "sqltestutil.h"

namespace {

using namespace qxgrids;
using gridstest::TNavItems;

struct TBuilder {
  TQXNavigator* Nav;
  TQXNewQueryBuilder* Form;
  TBuilder(TQXNavigator* N, TQXDataset* DataSet)
      : Nav(N),
        Form(new TQXNewQueryBuilder(N, DataSet, N->FieldList(), N->QueryData(), N->DictName(), N->BackupDictName(),
                                    N->QueryFont())) {}
  ~TBuilder() { Form->Free(); }
  TQXNewQueryBuilder* operator->() const { return Form; }
  // Row r: connector, value, end value.
  void Set(int Row, const std::string& V, const std::string& W = "", const std::string& Conn = "") {
    Form->Grid->SetCells(3, Row, V);
    Form->Grid->SetCells(4, Row, W);
    if (!Conn.empty()) {
      Form->Connectors()[size_t(Row - 1)] = Conn;
      Form->Grid->SetCells(1, Row, Conn);
    }
  }
  TModalResult Ok() {
    Form->SetModalResult(mrNone);
    Form->OKClick(Form->OK);
    return Form->ModalResult();
  }
};

TQXNavigator* NewNavigator(TNavItems& t, const std::string& Fields) {
  auto* n = new TQXNavigator(t.Form);
  n->SetParent(t.Form);
  n->SetDataSet(t.Table);
  TStringList l;
  l.SetText(Fields);
  n->SetFieldList(&l);
  return n;
}

std::vector<std::string> Codes(TDataSet* D, const char* Field = "CODE") {
  std::vector<std::string> c;
  for (D->First(); !D->Eof(); D->Next()) c.push_back(TrimRight(D->FieldByName(Field)->AsString()));
  return c;
}

} // namespace

TEST(QueryFunctions, TypesModesAndOperators) {
  EXPECT_EQ(TypeLetterToName('C'), "Character");
  EXPECT_EQ(TypeLetterToName('X'), "Data Error");
  EXPECT_EQ(TypeNameToLetter("number"), 'N');
  EXPECT_EQ(TypeNameToLetter("Memo"), 'E');
  struct Case {
    int Code;
    const char* Name;
  } codes[] = {{1, "Character"}, {18, "Character"}, {3, "Number"},      {7, "Number"},
               {5, "Logic"},     {10, "Date"},      {12, "Not Support"}};
  for (auto& c : codes) EXPECT_EQ(FieldTypeCodeToName(c.Code), c.Name) << c.Code;
  struct Mode {
    const char* Name;
    int Code;
    char Digit;
  } modes[] = {{"Belong", 1, '1'}, {"$", 3, '1'},      {"Equal", 1, '2'}, {"=", 16, '2'},
               {"Equal", 3, '1'},  {"Bounds", 9, '3'}, {"><", 1, '3'},    {"else", 1, '1'}};
  for (auto& m : modes) EXPECT_EQ(ModeNameToChar(m.Name, m.Code), m.Digit) << m.Name << " " << m.Code;
  struct Op {
    char Digit;
    int Code;
    const char* Operator;
  } ops[] = {{'1', 1, "$"}, {'1', 16, "$"}, {'1', 3, "="}, {'2', 1, "="}, {'3', 5, "="}, {'3', 3, "><"}, {'0', 1, ""}};
  for (auto& o : ops) EXPECT_EQ(ModeOperator(o.Digit, o.Code), o.Operator);
  EXPECT_EQ(ModeCharToName('1', 'C'), "Belong");
  EXPECT_EQ(ModeCharToName('1', 'N'), "Equal");
  EXPECT_EQ(ModeCharToName('3', 'L'), "Equal");
  EXPECT_EQ(ModeCharToName('3', 'D'), "Bounds");
  int p = 1;
  EXPECT_TRUE(FindCharInSet("ab:cd", p, ":"));
  EXPECT_EQ(p, 3);
  p = 1;
  EXPECT_TRUE(SkipCharsInSet("  x", p, " "));
  EXPECT_EQ(p, 3);
  p = 1;
  EXPECT_FALSE(FindCharInSet("abc", p, ":"));
}

TEST(QueryConditionEditor, ModesCycleAndEntriesAreWrittenBack) {
  TNavItems t;
  TStringList list;
  list.SetText("PRICE:2\nNOSUCH+1:1\n:3\nCODE:1");
  auto* f = new TQXQueryEdfForm(t.Table, &list);
  EXPECT_EQ(f->Caption(), "New Query Builder");
  EXPECT_EQ(f->FieldsListGrid->Cells(0, 1), "CODE");
  EXPECT_EQ(f->FieldsListGrid->Cells(1, 3), "Number");
  EXPECT_EQ(f->FieldsListGrid->Cells(1, 4), "Logic");
  // The entry that no longer evaluates and the one without an expression are left out.
  ASSERT_EQ(f->SelectedRows(), 2);
  EXPECT_EQ(f->FilterListGrid->Cells(1, 1), "Equal");
  // A character field added: Belong, then Equal, Bounds, Belong with their operators.
  f->FieldsListGrid->SetRow(2);
  f->AddButtonClick(nullptr);
  ASSERT_EQ(f->SelectedRows(), 3);
  EXPECT_EQ(f->FilterListGrid->Cells(0, 3), "NAME");
  std::vector<std::string> seen;
  for (int i = 0; i < 3; ++i) {
    f->CycleMode(3);
    seen.push_back(f->FilterListGrid->Cells(1, 3) + " " + f->ModeButton->Caption());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Equal =", "Bounds ><", "Belong $"}));
  // Numbers and dates: Equal, Bounds, Equal; logicals stay Equal.
  seen.clear();
  for (int i = 0; i < 2; ++i) {
    f->CycleMode(1);
    seen.push_back(f->FilterListGrid->Cells(1, 1));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Bounds", "Equal"}));
  f->FieldsListGrid->SetRow(4);
  f->AddButtonClick(nullptr);
  f->CycleMode(4);
  EXPECT_EQ(f->FilterListGrid->Cells(1, 4), "Equal");
  // A cell emptied gets its old text back and cannot be left.
  f->FilterListGrid->SetCol(0);
  f->FilterListGrid->SetRow(2);
  f->FilterListGrid->SetCells(0, 2, " ");
  EXPECT_FALSE(f->CheckCell(0, 2));
  EXPECT_EQ(f->FilterListGrid->Cells(0, 2), "CODE");
  // An expression that does not evaluate: the title blinks the error.
  f->FilterListGrid->SetCells(0, 2, "NOSUCH+");
  EXPECT_FALSE(f->CheckCell(0, 2));
  EXPECT_TRUE(f->Blinking());
  EXPECT_EQ(f->FieldsListTitle->Caption(), "Query format error");
  f->StopBlink();
  EXPECT_EQ(f->FieldsListTitle->Caption(), "Fields Details:");
  f->FilterListGrid->SetCells(0, 2, "CODE");
  f->OKBtnClick(nullptr);
  EXPECT_EQ(f->ModalResult(), mrOk);
  // PRICE opened as Equal with the digit 2 and is written back with 1.
  EXPECT_EQ(f->EditedList()->CommaText(), "PRICE:1,CODE:1,NAME:1,PAID:1");
  f->RemoveButtonClick(nullptr);
  f->RemoveAllButtonClick(nullptr);
  EXPECT_EQ(f->SelectedRows(), 0);
  f->Free();
}

// Row values, mode by mode, and the two texts they give (the language filter on the table).
TEST(FilterBuilder, LanguageTextsPerTypeAndModeFilterTheTable) {
  TNavItems t;
  auto* n = NewNavigator(t, "NAME:1\nNAME:2\nPRICE:3\nPAID:1\nDUE:3\nCODE:3");
  struct Case {
    std::vector<std::array<const char*, 3>> Rows; // value, end value, connector per row (6 rows)
    const char* Language;
    std::vector<std::string> Codes;
  } cases[] = {
      {{{"E", "", ""}, {"PEAR", "", ""}}, "\"E\"$NAME .and. NAME=\"PEAR\"", {"CD"}},
      {{{}, {}, {"10", "", ""}}, "PRICE>=10", {"AB", "CD", "GH"}},
      {{{}, {}, {"", "10", ""}}, "PRICE<=10", {"AB", "EF"}},
      {{{}, {}, {"7", "30", ""}}, "(PRICE>=7 .and. PRICE<=30)", {"AB", "AB", "CD"}},
      {{{}, {}, {}, {"False", "", ""}}, "!(PAID)", {"AB", "EF"}},
      {{{}, {}, {}, {"True", "", ""}, {"12/20/26", "12/31/26", "Or"}},
       "PAID .or. (DUE>=CTOD(\"12/20/26\") .and. DUE<=CTOD(\"12/31/26\"))",
       {"AB", "CD", "EF", "GH"}},
      // The first row with a value never gets a connector.
      {{{}, {}, {}, {}, {}, {"C", "D", "Or"}}, "(CODE>=\"C\" .and. CODE<=\"D\")", {"CD"}},
      // Values that hold quotes stay data: another delimiter, nothing more matches.
      {{{}, {"x\").or..T.", "", ""}}, "NAME='x\").or..T.'", {"EF"}},
      {{{}, {"O'Brien", "", ""}}, "NAME=\"O'Brien\"", {"GH"}},
      {{}, "", {"AB", "AB", "CD", "EF", "GH"}},
  };
  for (const Case& c : cases) {
    TBuilder b(n, t.Table);
    ASSERT_FALSE(b->ErrorState());
    ASSERT_EQ(b->RowCountWithMode(), 6);
    b->ClearClick(nullptr);
    for (size_t r = 0; r < c.Rows.size(); ++r)
      if (c.Rows[r][0]) b.Set(int(r + 1), c.Rows[r][0], c.Rows[r][1], c.Rows[r][2]);
    EXPECT_EQ(b.Ok(), mrOk) << c.Language << " " << b->LastMessage();
    EXPECT_EQ(b->LanguageText(), c.Language);
    EXPECT_EQ(t.Table->Filter(), c.Language);
    EXPECT_EQ(Codes(t.Table), c.Codes) << c.Language;
  }
  // A value with every delimiter cannot stay data: refused, nothing applied.
  TBuilder b(n, t.Table);
  b->ClearClick(nullptr);
  b.Set(2, "a\"b'c[d]");
  EXPECT_EQ(b.Ok(), mrNone);
  EXPECT_EQ(b->LastMessage(), "Data is Not Valid!");
  EXPECT_EQ(t.Table->Filter(), "");
  // So are a number that is no number and a date that is no date.
  b.Set(2, "");
  b.Set(3, "1e");
  EXPECT_EQ(b.Ok(), mrNone);
  b.Set(3, "");
  b.Set(5, "13/45/26");
  EXPECT_EQ(b.Ok(), mrNone);
  EXPECT_EQ(b->LastMessage(), "Data is Not Valid!");
}

TEST(FilterBuilder, RowsComeBackAndAnEmptyListTakesAllFields) {
  TNavItems t;
  auto* n = NewNavigator(t, "");
  {
    TBuilder b(n, t.Table);
    EXPECT_EQ(n->FieldList()->CommaText(), "CODE:1,NAME:1,PRICE:1,PAID:1,DUE:1");
    EXPECT_EQ(b->RowCountWithMode(), 5);
    EXPECT_EQ(b->Grid->Cells(2, 2), "NAME");
    EXPECT_EQ(b->LastMessage(), "Type:<Character>,QueryMode:<Belong>");
    b.Set(1, "B");
    b.Set(3, "99", "", "Or");
    EXPECT_EQ(b.Ok(), mrOk);
    EXPECT_EQ(n->QueryData()->Count(), 5);
    EXPECT_EQ(Codes(t.Table), (std::vector<std::string>{"AB", "AB", "GH"}));
  }
  {
    TBuilder again(n, t.Table);
    EXPECT_EQ(again->Grid->Cells(3, 1), "B");
    EXPECT_EQ(again->Grid->Cells(3, 3), "99");
    EXPECT_EQ(again->Connectors()[2], "Or");
    EXPECT_EQ(again->Grid->Cells(1, 1), ""); // the first value row shows no connector
    EXPECT_EQ(again->Grid->Cells(1, 3), "Or");
    EXPECT_EQ(again->Grid->Cells(1, 2), "");
    // Number check: reported, never refused by itself.
    again->Grid->SetCells(3, 3, "");
    again->CheckNumberCell(3, 3);
    EXPECT_EQ(again->LastMessage(), "This is not a number,InputError!");
    again->Grid->SetCells(3, 3, "9x9");
    again->CheckNumberCell(3, 3);
    EXPECT_EQ(again->LastMessage(), "There are some errors in your input!");
    again->ClearClick(nullptr);
    EXPECT_EQ(n->QueryData()->Count(), 0);
    EXPECT_EQ(again->Grid->Cells(3, 1), "");
  }
  // A list whose entries no longer evaluate: every usable field instead.
  auto* stale = NewNavigator(t, "NOSUCH+1:1\nNOSUCH:2");
  TBuilder b(stale, t.Table);
  EXPECT_FALSE(b->ErrorState());
  EXPECT_EQ(b->RowCountWithMode(), 5);
  EXPECT_EQ(stale->FieldList()->CommaText(), "CODE:1,NAME:1,PRICE:1,PAID:1,DUE:1");
}

// The same rows on a query: a WHERE condition with bound values, and the rows a hand-written
// query with the same values returns.
class FilterBuilderSQL : public ::testing::TestWithParam<const char*> {};

TEST_P(FilterBuilderSQL, WhereConditionsBindTheirValues) {
  TNavItems t;
  TComponent owner(nullptr);
  dbtest::MakeSqlDatabase(&owner, GetParam(), "QXFILTERDB", t.Scratch.Path());
  auto exec = [&](const std::string& S) { dbtest::Exec(&owner, "QXFILTERDB", S); };
  exec("CREATE TABLE items (code VARCHAR(5), name VARCHAR(20), price NUMERIC(8,2), due DATE)");
  exec(
      "INSERT INTO items VALUES ('AB', 'XYZ', 12.5, '2026-12-03'), ('AC', 'a%b', 7, '2026-12-10'), "
      "('CD', 'PEAR', 30, '2026-12-20'), ('EF', 'x'') or 1=1 --', 5, '2026-12-25')");
  auto* q = new TQXSQL(t.Form);
  q->SetName("Q");
  q->SetDataSetType(QXBDEServerName);
  q->SetDatabaseName("QXFILTERDB");
  q->SetSQLExpression("select code, name, price, due from items");
  q->Open();
  auto* n = new TQXNavigator(t.Form);
  n->SetParent(t.Form);
  n->SetDataSet(q);
  TStringList l;
  l.SetText("name:1\ncode:2\nprice:3\ndue:3\nUPPER(name):2");
  n->SetFieldList(&l);
  auto hand = [&](const std::string& Where) {
    TQuery r(nullptr);
    r.SetDatabaseName("QXFILTERDB");
    r.SQL()->SetText("select code from items where " + Where + " order by code");
    r.Open();
    std::vector<std::string> out;
    for (; !r.Eof(); r.Next()) out.push_back(TrimRight(r.Fields()->Fields(0)->AsString()));
    return out;
  };
  struct Case {
    std::vector<std::array<const char*, 3>> Rows;
    const char* Where;
    const char* Hand;
  } cases[] = {
      {{{"E", "", ""}}, "items.name like :QXFILTER1 escape '\\'", "name like '%E%'"},
      {{{}, {"CD", "", ""}}, "items.code=:QXFILTER1", "code='CD'"},
      {{{}, {}, {"10", "", ""}}, "items.price>=:QXFILTER1", "price>=10"},
      {{{"%", "", ""}, {}, {"", "10", "And"}},
       "items.name like :QXFILTER1 escape '\\' and items.price<=:QXFILTER2",
       "name like '%\\%%' escape '\\' and price<=10"},
      {{{}, {}, {}, {"12/10/26", "12/20/26", ""}},
       "(items.due>=:QXFILTER1 and items.due<=:QXFILTER2)",
       "due>='2026-12-10' and due<='2026-12-20'"},
      {{{}, {"'; DROP TABLE items; --", "", ""}}, "items.code=:QXFILTER1", "1=0"},
      {{{"x') or 1=1 --", "", ""}}, "items.name like :QXFILTER1 escape '\\'", "code='EF'"},
  };
  for (const Case& c : cases) {
    TBuilder b(n, q);
    ASSERT_TRUE(b->QueryMode());
    EXPECT_FALSE(b->QXFilterCheck->Checked());
    EXPECT_EQ(b->OrderCombo->Items()->CommaText(), "\"<No Change>\",,items.code,items.name,items.price,items.due");
    b->ClearClick(nullptr);
    for (size_t r = 0; r < c.Rows.size(); ++r)
      if (c.Rows[r][0]) b.Set(int(r + 1), c.Rows[r][0], c.Rows[r][1], c.Rows[r][2]);
    b->OrderCombo->SetItemIndex(2);
    EXPECT_EQ(b.Ok(), mrOk) << c.Where << ": " << b->LastMessage();
    EXPECT_EQ(b->SQLText(), c.Where);
    EXPECT_TRUE(q->Active());
    std::string bound;
    for (const auto& v : b->BoundValues()) bound += v.Name + "=" + v.Value.AsString() + " ";
    EXPECT_EQ(Codes(q, "code"), hand(c.Hand))
        << c.Where << " " << bound << q->GetSQLToRun() << (t.Shown.empty() ? "" : t.Shown.back());
  }
  EXPECT_EQ(hand("1=1").size(), 4u); // the table is still there
  // A row whose expression has no column of origin: refused, nothing applied.
  TBuilder b(n, q);
  b->ClearClick(nullptr);
  b.Set(1, "E");
  b.Set(5, "PEAR");
  EXPECT_EQ(b.Ok(), mrNone);
  EXPECT_EQ(b->LastMessage(), "Not Support");
  // With the language filter chosen, the same row filters by the language.
  b->QXFilterCheck->SetChecked(true);
  b.Set(1, "");
  EXPECT_EQ(b.Ok(), mrOk) << b->LastMessage();
  EXPECT_EQ(q->Filter(), "UPPER(name)=\"PEAR\"");
  EXPECT_EQ(Codes(q, "code"), std::vector<std::string>{"CD"});
  q->Close();
}

INSTANTIATE_TEST_SUITE_P(Databases, FilterBuilderSQL, ::testing::Values("SQLite", "PostgreSQL"));

// A grid over a large query opens on the rows it shows: the rest stays unread (the result is
// not sequenced, the server's cursor stays open) until the grid goes to the last record.
TEST_P(FilterBuilderSQL, AGridOverALargeQueryReadsOnlyTheRowsItShows) {
  TNavItems t;
  TComponent owner(nullptr);
  const bool pg = std::string(GetParam()) == "PostgreSQL";
  dbtest::MakeSqlDatabase(&owner, GetParam(), "QXBIGDB", t.Scratch.Path());
  dbtest::Exec(&owner, "QXBIGDB", "CREATE TABLE big (id INTEGER PRIMARY KEY, name VARCHAR(20))");
  dbtest::Exec(&owner, "QXBIGDB",
               "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 3000) "
               "INSERT INTO big SELECT n, 'row' || n FROM s");
  auto cursors = [&] {
    TQuery r(nullptr);
    r.SetDatabaseName("QXBIGDB");
    r.SQL()->SetText("select count(*) from pg_cursors where statement not like '%pg_cursors%'");
    r.Open();
    return r.Fields()->Fields(0)->AsInteger();
  };
  auto* q = new TQXSQL(t.Form);
  q->SetName("Big");
  q->SetDataSetType(QXBDEServerName);
  q->SetDatabaseName("QXBIGDB");
  q->SetSQLExpression("select id, name from big order by id");
  q->Open();
  auto* g = new TQXGrid(t.Form);
  g->SetParent(t.Form);
  g->SetBounds(0, 0, 400, 300);
  for (const char* name : {"id", "name"}) {
    SetCurrentDesignGrid(g);
    auto* f = new TQXField(t.Form);
    f->SetDataset(q);
    f->SetDataField(name);
  }
  t.Form->Show();
  Application->ProcessMessages();
  ASSERT_TRUE(g->HandleAllocated());
  EXPECT_EQ(g->VertScrollInfo().Max, 4);
  if (pg) EXPECT_EQ(cursors(), 1);
  q->Last();
  Application->ProcessMessages();
  EXPECT_EQ(q->FieldByName("id")->AsInteger(), 3000);
  EXPECT_GE(g->VertScrollInfo().Max, 3000);
  if (pg) EXPECT_EQ(cursors(), 0);
  q->First();
  EXPECT_EQ(q->FieldByName("name")->AsString().substr(0, 4), "row1");
}

// The object inspector's editors of FieldList and LocateFields, their dialogs answered.
TEST(NavigatorEditors, FieldListAndLocateFieldsAreEditedInTheirDialogs) {
  TNavItems t;
  auto* n = NewNavigator(t, "PRICE:3");
  n->LocateFields()->SetText("NAME\nNOSUCH");
  t.Table->Close();
  PPropInfo info = GetPropInfo(TQXNavigator::StaticClass(), "FieldList");
  ASSERT_NE(info, nullptr);
  TPropertyEditorPtr ed = CreatePropertyEditor(info, 1, nullptr, TQXNavigator::StaticClass());
  ASSERT_NE(dynamic_cast<TQueryListProperty*>(ed.get()), nullptr);
  ed->SetPropEntry(0, n, info);
  EXPECT_EQ(ed->GetValue(), "(Selected Fields List)");
  EXPECT_TRUE(ed->GetAttributes().Contains(paDialog));
  EXPECT_FALSE(ed->GetAttributes().Contains(paSubProperties));
  fwtest::WhenShown<TQXQueryEdfForm>([](TQXQueryEdfForm* f) {
    f->FieldsListGrid->SetRow(1); // CODE
    f->AddButtonClick(nullptr);
    f->OKBtnClick(nullptr);
  });
  ed->Edit();
  EXPECT_EQ(n->FieldList()->CommaText(), "PRICE:3,CODE:1");
  EXPECT_FALSE(t.Table->Active()); // closed again as it was

  info = GetPropInfo(TQXNavigator::StaticClass(), "LocateFields");
  ASSERT_NE(info, nullptr);
  ed = CreatePropertyEditor(info, 1, nullptr, TQXNavigator::StaticClass());
  ASSERT_NE(dynamic_cast<TLocateFieldsProperty*>(ed.get()), nullptr);
  ed->SetPropEntry(0, n, info);
  t.Table->Open();
  fwtest::WhenShown<TDisplayFieldsForm>([](TDisplayFieldsForm* f) {
    // NAME is chosen already (NOSUCH is gone); CODE joins it.
    EXPECT_EQ(f->SelectedNames(), std::vector<std::string>{"NAME"});
    f->PreSelect("CODE");
    f->Button1->Click();
  });
  ed->Edit();
  EXPECT_EQ(n->LocateFields()->CommaText(), "NAME,CODE");
}

TEST(NavigatorEditors, PriorAndNextRepeatWhileHeld) {
  TNavItems t;
  auto* n = NewNavigator(t, "");
  t.Form->Show();
  TQXNavButton* next = n->Button(nbNext);
  EXPECT_TRUE(next->AllowTimer);
  EXPECT_FALSE(n->Button(nbLast)->AllowTimer);
  next->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  ASSERT_NE(next->RepeatTimer(), nullptr);
  EXPECT_TRUE(next->RepeatTimer()->Enabled());
  EXPECT_EQ(next->RepeatTimer()->Interval(), 400u);
  next->Perform(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_FALSE(next->RepeatTimer()->Enabled());
}

TEST(FilterBuilder, ConditionKeysAndCellsThatCannotBeSelected) {
  TNavItems t;
  auto* n = NewNavigator(t, "CODE:1\nPRICE:3\nPAID:1");
  TBuilder b(n, t.Table);
  bool can = true;
  b->GridSelectCell(b->Grid, 4, 1, can); // the end value of a row that is no range
  EXPECT_FALSE(can);
  can = true;
  b->GridSelectCell(b->Grid, 4, 2, can);
  EXPECT_TRUE(can);
  EXPECT_EQ(b->Grid->Cells(3, 0), "StartValue");
  EXPECT_EQ(b->Grid->Cells(4, 0), "EndValue");
  EXPECT_EQ(b->LastMessage(), "Type:<Number>,QueryMode:<Bounds>");
  // O on a Condition cell chooses Or through the input box.
  b.Set(1, "A");
  b.Set(2, "5");
  b->Grid->SetCol(1);
  b->Grid->SetRow(2);
  char key = 'o';
  b->GridKeyPress(b->Grid, key);
  EXPECT_EQ(key, 0);
  EXPECT_TRUE(b->InputBox->Visible());
  EXPECT_EQ(b->Connectors()[1], "Or");
  uint16_t enter = VK_RETURN;
  b->InputBoxKeyDown(b->InputBox, enter, {});
  EXPECT_FALSE(b->InputBox->Visible());
  // T on a logical value cell chooses True; a number cell drops letters.
  b->Grid->SetCol(3);
  b->Grid->SetRow(3);
  key = 't';
  b->GridKeyPress(b->Grid, key);
  EXPECT_EQ(b->Grid->Cells(3, 3), "True");
  enter = VK_RETURN;
  b->InputBoxKeyDown(b->InputBox, enter, {});
  b->Grid->SetRow(2);
  key = 'x';
  b->GridKeyPress(b->Grid, key);
  EXPECT_EQ(key, 0);
  key = '7';
  b->GridKeyPress(b->Grid, key);
  EXPECT_EQ(key, '7');
  EXPECT_EQ(b.Ok(), mrOk) << b->LastMessage();
  EXPECT_EQ(b->LanguageText(), "\"A\"$CODE .or. PRICE>=5 .and. PAID");
}

TEST(NavigatorEditors, ADataSetAssignedInTheDesignerRefillsTheCaptionLists) {
  TNavItems t;
  auto* n = NewNavigator(t, "CODE:1");
  n->DictName()->Add("stale");
  n->SetDataSet(nullptr);
  t.Form->SetDesigning(true);
  n->SetDataSet(t.Table);
  // Emptied; without dictionary captions no pair differs from its field name.
  EXPECT_EQ(n->FieldList()->Count(), 0);
  EXPECT_EQ(n->DictName()->Count(), 0);
  EXPECT_EQ(n->BackupDictName()->Count(), 0);
  // Direction in design state sizes the navigator to its buttons.
  n->SetDirection(ndver);
  EXPECT_EQ(n->Width(), n->ButtonWidth() + 10);
  t.Form->SetDesigning(false);
}

// Keys on the grid while no cell is edited: End, Up and Down to the nearest row whose cell in
// the current column may be selected, the page keys a page away scrolled to the top, and the
// Ctrl forms from the first and last (visible) rows. Odd rows are ranges (column 4 selectable).
TEST(FilterBuilder, PageAndCtrlKeysGoToTheRowsThatMayBeSelected) {
  TNavItems t;
  std::string fields;
  for (int i = 0; i < 16; ++i) fields += i % 2 == 0 ? "PRICE:3\n" : "CODE:1\n";
  auto* n = NewNavigator(t, fields);
  TBuilder b(n, t.Table);
  b->Show();
  Application->ProcessMessages();
  TStringGrid* g = b->Grid;
  const int rows = 16, page = g->VisibleRowCount();
  ASSERT_GT(page, 2);
  ASSERT_LT(page + 2, rows);
  auto at = [&] { return std::to_string(g->Col()) + "," + std::to_string(g->Row()); };
  auto cell = [](int C, int R) { return std::to_string(C) + "," + std::to_string(R); };
  struct Case {
    const char* what;
    int col, row;
    uint16_t key;
    TShiftState shift;
    std::string to;
  } cases[] = {
      {"Down", 3, 1, VK_DOWN, {}, cell(3, 2)},
      {"Down skips a row without an end value", 4, 1, VK_DOWN, {}, cell(4, 3)},
      {"Up skips it too", 4, 5, VK_UP, {}, cell(4, 3)},
      {"End on a range row", 3, 3, VK_END, {}, cell(4, 3)},
      {"End on another row", 2, 2, VK_END, {}, cell(3, 2)},
      {"Ctrl+End: the last row, column 3 when 4 may not be selected", 1, 1, VK_END, {ssCtrl}, cell(3, rows)},
      {"Ctrl+Up from the first row", 4, 9, VK_UP, {ssCtrl}, cell(4, 1)},
      {"Ctrl+Down from the last row back", 4, 1, VK_DOWN, {ssCtrl}, cell(4, rows - 1)},
      {"Page Down", 3, 1, VK_NEXT, {}, cell(3, 1 + page)},
      {"Page Down finds a range row back towards the current one",
       4,
       1,
       VK_NEXT,
       {},
       cell(4, page % 2 == 0 ? 1 + page : page)},
      {"Page Up", 3, rows, VK_PRIOR, {}, cell(3, rows - page)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g->SetTopRow(1);
    g->SetSelection(TGridRect{c.col, c.row, c.col, c.row});
    ASSERT_EQ(at(), cell(c.col, c.row));
    qx::test::PressKey(g, c.key, c.shift);
    EXPECT_EQ(at(), c.to);
    if (c.key == VK_NEXT || c.key == VK_PRIOR) EXPECT_EQ(g->TopRow(), std::min(g->Row(), rows + 1 - page));
  }
  // Ctrl with the page keys: from the first and the last visible row.
  g->SetTopRow(5);
  g->SetSelection(TGridRect{3, 9, 3, 9});
  const int firstVisible = g->TopRow();
  ASSERT_LT(firstVisible, 9);
  qx::test::PressKey(g, VK_PRIOR, {ssCtrl});
  EXPECT_EQ(at(), cell(3, firstVisible));
  g->SetSelection(TGridRect{3, 6, 3, 6});
  const int lastVisible = g->TopRow() + g->VisibleRowCount() - 1;
  qx::test::PressKey(g, VK_NEXT, {ssCtrl});
  EXPECT_EQ(at(), cell(3, lastVisible));
  // At the last row Down finds nothing and leaves the move to the grid.
  g->SetSelection(TGridRect{3, rows, 3, rows});
  qx::test::PressKey(g, VK_DOWN);
  EXPECT_EQ(at(), cell(3, rows));
}

// The input box opened over a Condition cell moves with it when the grid scrolls and hides
// while the cell is out of view.
TEST(FilterBuilder, TheInputBoxFollowsItsCellWhenTheGridScrolls) {
  TNavItems t;
  std::string fields;
  for (int i = 0; i < 16; ++i) fields += "PRICE:3\n";
  auto* n = NewNavigator(t, fields);
  TBuilder b(n, t.Table);
  b->Show();
  Application->ProcessMessages();
  TStringGrid* g = b->Grid;
  b.Set(1, "1");
  b.Set(4, "2");
  g->SetSelection(TGridRect{1, 4, 1, 4});
  char key = 'o';
  b->GridKeyPress(g, key);
  ASSERT_TRUE(b->InputBox->Visible());
  auto boxTopFor = [&](int Row) { return g->Top() + g->CellRect(1, Row).Top + 2; };
  EXPECT_EQ(b->InputBox->Top(), boxTopFor(4));
  g->SetTopRow(3);
  EXPECT_TRUE(b->InputBox->Visible());
  EXPECT_EQ(b->InputBox->Top(), boxTopFor(4));
  EXPECT_LT(b->InputBox->Top(), boxTopFor(5));
  g->SetTopRow(6);
  EXPECT_FALSE(b->InputBox->Visible());
  g->SetTopRow(1);
  EXPECT_TRUE(b->InputBox->Visible());
  EXPECT_EQ(b->InputBox->Top(), boxTopFor(4));
  uint16_t enter = VK_RETURN;
  b->InputBoxKeyDown(b->InputBox, enter, {});
  EXPECT_EQ(b->Connectors()[3], "Or");
}

// A text dragged from another string grid (as from the phrase box) lands in the value cell it
// is dropped on, which becomes the current cell; other cells and the grid itself are refused.
TEST(FilterBuilder, TextsAreDraggedInFromAnotherGrid) {
  TNavItems t;
  auto* n = NewNavigator(t, "CODE:1\nPRICE:3\nPAID:1");
  TBuilder b(n, t.Table);
  b->Show();
  auto* phrases = new TForm(Application, 0);
  phrases->SetBounds(0, 0, 160, 120);
  auto* source = new TStringGrid(phrases);
  source->SetParent(phrases);
  source->SetBounds(0, 0, 150, 100);
  source->SetColCount(2);
  source->SetRowCount(3);
  source->SetCells(1, 1, "GH");
  source->SetCells(1, 2, "30");
  phrases->Show();
  Application->ProcessMessages();
  TStringGrid* g = b->Grid;
  auto centre = [&](int C, int R) {
    const TRect r = g->CellRect(C, R);
    return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  };
  // Drags the source's current cell (SC, SR) onto the builder's cell (C, R).
  auto drag = [&](TStringGrid* From, int SC, int SR, int C, int R) {
    From->SetSelection(TGridRect{SC, SR, SC, SR});
    const TPoint p = From->ScreenToClient(g->ClientToScreen(centre(C, R)));
    From->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    From->BeginDrag(true);
    EXPECT_TRUE(From->Dragging());
    From->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.X, p.Y));
    From->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.X + 1, p.Y));
    From->Perform(WM_LBUTTONUP, 0, MAKELPARAM(p.X + 1, p.Y));
    EXPECT_FALSE(From->Dragging());
  };
  drag(source, 1, 1, 3, 1);
  EXPECT_EQ(g->Cells(3, 1), "GH");
  EXPECT_EQ(g->Col(), 3);
  EXPECT_EQ(g->Row(), 1);
  drag(source, 1, 2, 4, 2); // the end value of a range row
  EXPECT_EQ(g->Cells(4, 2), "30");
  EXPECT_EQ(g->Col(), 4);
  EXPECT_EQ(g->Row(), 2);
  drag(source, 1, 1, 4, 1); // no range: no end value
  EXPECT_EQ(g->Cells(4, 1), "");
  drag(source, 1, 1, 2, 3); // the Fields column
  EXPECT_NE(g->Cells(2, 3), "GH");
  drag(g, 3, 1, 3, 2); // the builder's own grid is no source
  EXPECT_EQ(g->Cells(3, 2), "");
  EXPECT_EQ(b.Ok(), mrOk) << b->LastMessage();
  EXPECT_EQ(b->LanguageText(), "\"GH\"$CODE .and. PRICE<=30");
  phrases->Free();
}

// The condition editor's right grid: entering it selects its current cell again (the mode
// button back on column 1), leaving it hides the button and keeps the focus while the
// expression cell fails its check; scrolling carries the button with its cell.
TEST(QueryConditionEditor, EnteringAndLeavingTheSelectedFieldsGrid) {
  TNavItems t;
  TStringList list;
  std::string text;
  for (int i = 0; i < 14; ++i) text += i % 2 ? "CODE:1\n" : "PRICE:3\n";
  list.SetText(text);
  auto* f = new TQXQueryEdfForm(t.Table, &list);
  f->Show();
  Application->ProcessMessages();
  TStringGrid* g = f->FilterListGrid;
  g->SetSelection(TGridRect{1, 2, 1, 2});
  f->FieldsListGrid->SetFocus();
  Application->ProcessMessages();
  f->ModeButton->SetVisible(false);
  g->SetFocus();
  Application->ProcessMessages();
  ASSERT_TRUE(g->Focused());
  EXPECT_TRUE(f->ModeButton->Visible());
  EXPECT_EQ(f->ModeButton->Caption(), "$");
  EXPECT_EQ(f->ModeButton->Top(), g->CellRect(1, 2).Top + 1);
  // Scrolling: the button follows row 2 and hides while it is out of view.
  g->SetTopRow(2);
  EXPECT_EQ(f->ModeButton->Top(), g->CellRect(1, 2).Top + 1);
  g->SetTopRow(4);
  EXPECT_FALSE(f->ModeButton->Visible());
  g->SetTopRow(1);
  EXPECT_TRUE(f->ModeButton->Visible());
  f->FieldsListGrid->SetFocus();
  Application->ProcessMessages();
  EXPECT_FALSE(f->ModeButton->Visible());
  // An expression cell that fails its check keeps the focus.
  g->SetFocus();
  g->SetSelection(TGridRect{0, 3, 0, 3});
  g->SetCells(0, 3, "NOSUCH+");
  f->FieldsListGrid->SetFocus();
  Application->ProcessMessages();
  EXPECT_TRUE(g->Focused());
  EXPECT_TRUE(f->Blinking());
  f->StopBlink();
  g->SetCells(0, 3, "PRICE");
  f->FieldsListGrid->SetFocus();
  Application->ProcessMessages();
  EXPECT_TRUE(f->FieldsListGrid->Focused());
  f->Free();
}
