// The seek form: index seeks with keys padded to their fields' widths, the index list, and
// locate searches on a table without an index and on an SQLite query.
#include "grids/seekform.h"

#include <gtest/gtest.h>

#include "data/qxsql.h"
#include "grids/qxnavig.h"
#include "navtables.h"
#include "dialogdrive.h"
#include "sqltestutil.h"

namespace {

using namespace qxgrids;
using gridstest::TNavItems;

struct TSeek {
  std::unique_ptr<TSeekBuilder, void (*)(TSeekBuilder*)> Form;
  explicit TSeek(TQXDataset* DataSet, TStrings* Locate = nullptr)
      : Form(new TSeekBuilder(DataSet, Locate, nullptr), [](TSeekBuilder* F) { F->Free(); }) {}
  TSeekBuilder* operator->() const { return Form.get(); }
  void Type(const std::vector<std::string>& Texts) {
    for (size_t i = 0; i < Texts.size(); ++i) Form->Edits().at(i)->SetText(Texts[i]);
  }
  TModalResult Ok() {
    Form->SetModalResult(mrNone);
    Form->OkBtnClick(Form->OkBtn);
    return Form->ModalResult();
  }
};

} // namespace

TEST(SeekForm, IndexSeekPadsEveryKeyPartButTheLast) {
  TNavItems t;
  t.Table->SetIndexName("CODENAME");
  t.Table->Last();
  TSeek s(t.Table);
  EXPECT_FALSE(s->QueryMode());
  EXPECT_EQ(s->Caption(), "SeekBuiler");
  EXPECT_EQ(s->indexbox->Items()->CommaText(), ",CODENAME,NAME");
  EXPECT_EQ(s->indexbox->ItemIndex(), 1);
  ASSERT_EQ(s->SeekFields(), (std::vector<std::string>{"CODE", "NAME"}));
  EXPECT_EQ(s->Labels().at(1)->Caption(), "NAME");

  // All edits empty: closes with OK, the record stays.
  EXPECT_EQ(s.Ok(), mrOk);
  EXPECT_EQ(t.Code(), "GH");

  s.Type({"AB", "XYZ"});
  EXPECT_EQ(s->BuildKey(), "AB   XYZ");
  EXPECT_EQ(s.Ok(), mrOk);
  EXPECT_EQ(t.Code() + "/" + t.Name(), "AB/XYZ");

  // Not found: the message, and the form stays open.
  s.Type({"ZZ", "Q"});
  EXPECT_EQ(s.Ok(), mrNone);
  EXPECT_EQ(t.Shown, std::vector<std::string>{"Record Not Found!"});

  // Another index: its key fields get the edits.
  s->indexbox->SetItemIndex(2);
  s->indexboxClick(s->indexbox);
  EXPECT_EQ(t.Table->IndexName(), "NAME");
  EXPECT_EQ(s->SeekFields(), std::vector<std::string>{"NAME"});
  s.Type({"PE"});
  EXPECT_EQ(s.Ok(), mrOk);
  EXPECT_EQ(t.Code(), "CD");

  // The empty item: natural order, closed with OK.
  s->indexbox->SetItemIndex(0);
  EXPECT_EQ(s.Ok(), mrOk);
  EXPECT_EQ(t.Table->IndexName(), "");
}

TEST(SeekForm, LocateSearchWithoutAnIndexTakesTheEnteredValues) {
  TNavItems t;
  t.Table->Last();
  {
    TSeek all(t.Table);
    EXPECT_EQ(all->SeekFields(), (std::vector<std::string>{"CODE", "NAME", "PRICE", "PAID", "DUE"}));
    EXPECT_EQ(all.Ok(), mrOk); // nothing entered: nothing located
    EXPECT_EQ(t.Code(), "GH");
  }

  TStringList locate;
  locate.SetText("NAME\nNOSUCH\nCODE");
  TSeek s(t.Table, &locate);
  ASSERT_EQ(s->SeekFields(), (std::vector<std::string>{"NAME", "CODE"}));
  s.Type({"", "C"}); // one value alone: CODE starting with C
  EXPECT_EQ(s.Ok(), mrOk);
  EXPECT_EQ(t.Name(), "PEAR");
  s.Type({"O'", "GH"});
  EXPECT_EQ(s.Ok(), mrOk);
  EXPECT_EQ(t.Name(), "O'Brien");
  s.Type({"x\")", "AB"});
  EXPECT_EQ(s.Ok(), mrNone);
  EXPECT_EQ(t.Shown, std::vector<std::string>{"Record Not Found!"});
}

class SeekFormQuery : public ::testing::TestWithParam<const char*> {};

TEST_P(SeekFormQuery, OffersItsLocateFieldsWithoutCalculatedOnes) {
  TNavItems t;
  TComponent owner(nullptr);
  dbtest::MakeSqlDatabase(&owner, GetParam(), "QXSEEKDB", t.Scratch.Path());
  dbtest::Exec(&owner, "QXSEEKDB", "CREATE TABLE items (code VARCHAR(5), name VARCHAR(10))");
  dbtest::Exec(&owner, "QXSEEKDB", "INSERT INTO items VALUES ('AB', 'one'), ('CD', 'two'), ('EF', 'three')");
  auto* q = new TQXSQL(t.Form);
  q->SetDataSetType(QXBDEServerName);
  q->SetDatabaseName("QXSEEKDB");
  q->SetSQLExpression("select code, name from items");
  q->AddCalcField("1+1");
  q->Open();
  TSeek s(q);
  EXPECT_TRUE(s->QueryMode());
  EXPECT_FALSE(s->Panel1->Visible());
  EXPECT_EQ(s->SeekFields(), (std::vector<std::string>{"code", "name"}));
  s.Type({"", "tw"});
  EXPECT_EQ(s.Ok(), mrOk);
  EXPECT_EQ(TrimRight(q->FieldByName("code")->AsString()), "CD");
  q->Close();
}

INSTANTIATE_TEST_SUITE_P(Databases, SeekFormQuery, ::testing::Values("SQLite", "PostgreSQL"));

TEST(SeekForm, TheNavigatorsSeekShowsItModally) {
  TNavItems t;
  auto* n = new TQXNavigator(t.Form);
  n->SetParent(t.Form);
  n->SetDataSet(t.Table);
  auto* e = new TEdit(t.Form);
  e->SetParent(t.Form);
  t.Form->Show();
  fwtest::WhenShown<TSeekBuilder>([](TSeekBuilder* f) {
    f->Edits().at(0)->SetText("GH");
    f->OkBtn->Click();
  });
  n->BtnClick(nbSeek);
  EXPECT_EQ(t.Code(), "GH");
}

// While the form shows, the table's linked controls rest; however it closes (a record found,
// Cancel, the window closed) they are enabled again and told the position it left.
TEST(SeekForm, LinkedControlsRestWhileItShowsAndFollowHoweverItCloses) {
  TNavItems t;
  struct TLink : TDataLink {
    int Changes = 0;
    void DataSetChanged() override { ++Changes; }
    void DataSetScrolled(int) override { ++Changes; }
  } link;
  auto* source = new TDataSource(t.Form);
  source->SetDataSet(t.Table);
  link.SetDataSource(source);
  enum TWay { wFound, wCancel, wClosed };
  for (TWay way : {wFound, wCancel, wClosed}) {
    SCOPED_TRACE(int(way));
    t.Table->First();
    auto* f = new TSeekBuilder(t.Table, nullptr, nullptr);
    bool restedWhileShown = false;
    int changesWhileShown = -1;
    fwtest::WhenShown<TSeekBuilder>([&](TSeekBuilder* s) {
      restedWhileShown = t.Table->ControlsDisabled();
      s->Edits().at(0)->SetText("GH");
      const int before = link.Changes;
      if (way == wFound) s->OkBtn->Click();
      if (way == wCancel) s->cancelBtn->Click();
      if (way == wClosed) s->Close();
      changesWhileShown = link.Changes - before;
    });
    const int before = link.Changes;
    f->ShowModal();
    EXPECT_TRUE(restedWhileShown);
    EXPECT_EQ(changesWhileShown, 0) << "the locate reached the controls while the form showed";
    EXPECT_FALSE(t.Table->ControlsDisabled());
    EXPECT_GT(link.Changes, before) << "the controls were not told on closing";
    EXPECT_EQ(t.Code(), way == wFound ? "GH" : "AB");
    f->Free();
    EXPECT_FALSE(t.Table->ControlsDisabled());
  }
  link.SetDataSource(nullptr);
}
