// The navigator: layout arithmetic, which buttons show and are enabled as a dBASE table and a
// query move, the buttons' actions with their confirmations, macros and short cuts, the link
// panel, the lists kept with the form and the language's faces.
#include "grids/qxnavig.h"

#include <gtest/gtest.h>

#include "data/qxsql.h"
#include "forms/qxhtkey.h"
#include "forms/qxpanel.h"
#include "host/qxmethods.h"
#include "navtables.h"
#include "rtl/filer.h"
#include "rtl/formtext.h"

namespace {

using namespace qxgrids;
using gridstest::TNavItems;

std::vector<int> Lefts(TQXNavigator* N) {
  std::vector<int> l;
  for (int i = 0; i < kNavButtonCount; ++i)
    if (N->VisibleButtons().Contains(TQXNavigateBtn(i))) l.push_back(N->Button(TQXNavigateBtn(i))->Left());
  return l;
}
std::vector<int> Widths(TQXNavigator* N) {
  std::vector<int> w;
  for (int i = 0; i < kNavButtonCount; ++i)
    if (N->VisibleButtons().Contains(TQXNavigateBtn(i))) w.push_back(N->Button(TQXNavigateBtn(i))->Width());
  return w;
}
std::string Enabled(TQXNavigator* N) {
  std::string s;
  for (int i = 0; i < kNavButtonCount; ++i) s += N->Button(TQXNavigateBtn(i))->Enabled() ? '1' : '0';
  return s;
}

struct TClickSink : TObject {
  std::vector<TQXNavigateBtn> Clicks;
  void Click(TObject*, TQXNavigateBtn B) { Clicks.push_back(B); }
};

} // namespace

TEST(Navigator, LayoutSpreadsSparePixelsAndOnlyRaisesTheSize) {
  auto* form = NewObject<qxforms::TQXForm>(nullptr);
  auto* n = new TQXNavigator(form);
  n->SetParent(form);
  EXPECT_EQ(n->VisibleButtons(), DefaultNavigatorButtons());
  EXPECT_EQ(n->ButtonEnabled(), "1111110110110");
  EXPECT_EQ(n->Width(), 271);
  EXPECT_EQ(Lefts(n), (std::vector<int>{0, 27, 54, 81, 108, 135, 162, 189, 216, 243}));
  EXPECT_EQ(Widths(n), std::vector<int>(10, 28));

  n->SetBounds(0, 0, 275, 25);
  EXPECT_EQ(Lefts(n), (std::vector<int>{0, 27, 55, 82, 110, 137, 164, 192, 219, 247}));
  EXPECT_EQ(Widths(n), (std::vector<int>{28, 29, 28, 29, 28, 28, 29, 28, 29, 28}));
  for (int i = 0; i < kNavButtonCount; ++i)
    if (!n->VisibleButtons().Contains(TQXNavigateBtn(i))) EXPECT_GT(n->Button(TQXNavigateBtn(i))->Left(), 275);

  n->SetBounds(0, 0, 100, 10);
  EXPECT_EQ(n->Width(), 191);
  EXPECT_EQ(n->Height(), 18);

  // The text of ButtonEnabled: two characters, then a 13th on a form and off one.
  n->SetButtonEnabled("11");
  EXPECT_EQ(n->ButtonEnabled(), "1100000000000");
  EXPECT_EQ(Lefts(n).size(), 2u);
  n->SetButtonEnabled("000000000000111");
  EXPECT_TRUE(n->VisibleButtons().Contains(nbFormClose));
  EXPECT_EQ(n->ButtonEnabled(), "0000000000001");
  auto* off = new TQXNavigator(n); // owned by the navigator, not a form
  off->SetButtonEnabled("0000000000001");
  EXPECT_FALSE(off->VisibleButtons().Contains(nbFormClose));
  EXPECT_EQ(off->ButtonEnabled(), "0000000000000");
  // No button: counted as one, every button outside the panel.
  for (int i = 0; i < kNavButtonCount; ++i) EXPECT_GE(off->Button(TQXNavigateBtn(i))->Left(), off->Width() + 1);

  n->SetButtonEnabled("1111");
  n->SetDirection(ndver);
  n->SetBounds(0, 0, 30, 100);
  std::vector<int> tops;
  for (int i = 0; i < 4; ++i) tops.push_back(n->Button(TQXNavigateBtn(i))->Top());
  EXPECT_EQ(tops, (std::vector<int>{0, 25, 49, 74}));
  EXPECT_EQ(n->Button(nbFirst)->Width(), 30);

  n->SetStyle(nsText);
  EXPECT_EQ(n->Button(nbNext)->Caption(), "Next");
  EXPECT_TRUE(n->Button(nbNext)->Glyph()->GetEmpty());
  n->SetStyle(nsgraphic);
  EXPECT_EQ(n->Button(nbNext)->Caption(), "");
  EXPECT_EQ(n->Button(nbNext)->Glyph()->GetWidth(), 20);
  EXPECT_EQ(n->Button(nbFirst)->Glyph()->GetWidth(), 28);
  ASSERT_NE(NavigatorGlyph("qxbn_formclose"), nullptr);
  EXPECT_EQ(NavigatorGlyph("QXBN_FORMCLOSE")->GetWidth(), 30);
  EXPECT_EQ(NavigatorGlyph("QXBN_FORMCLOSE")->GetHeight(), 14);
  form->Free();
}

TEST(Navigator, ButtonsFollowTheTableAndAQuery) {
  TNavItems t(false);
  auto* n = new TQXNavigator(t.Form);
  n->SetParent(t.Form);
  int changes = 0;
  struct Counter : TObject {
    int* N;
    void Changed(TObject*) { ++*N; }
  } counter;
  counter.N = &changes;
  n->OnBtnStateChanged = TNotifyEvent::Bind<&Counter::Changed>(&counter);
  n->SetDataSet(t.Table);
  t.Table->Close();
  // Closed: all off but FormClose, Refresh on a table.
  EXPECT_EQ(Enabled(n), "0000000001001");
  EXPECT_GT(changes, 0);
  t.Table->Open();
  t.Table->First();
  // At the first record: First and Prior off, Edit on, Post and Cancel off.
  EXPECT_EQ(Enabled(n), "0011111001111");
  t.Table->Last();
  EXPECT_EQ(Enabled(n), "1100111001111");
  t.Table->Edit();
  EXPECT_EQ(Enabled(n), "1100110111111");
  t.Table->Cancel();
  n->SetEnabled(false);
  EXPECT_EQ(Enabled(n).substr(0, 6), "000000");
  n->SetEnabled(true);
  t.Table->Close();
  n->AutoOpen = true;
  n->ActiveChanged();
  // AutoOpen: Insert, Seek and Query stay on while closed, and Insert opens the table.
  EXPECT_EQ(Enabled(n), "0000100001111");
  n->ConfirmAdd = false;
  n->BtnClick(nbInsert);
  EXPECT_TRUE(t.Table->Active());
  EXPECT_EQ(t.Table->State(), dsInsert);
  t.Table->Cancel();

  // A query's Refresh is off whatever its state.
  auto* q = new TQXSQL(t.Form);
  n->SetDataSet(q);
  EXPECT_FALSE(n->Button(nbRefresh)->Enabled());
}

TEST(Navigator, ButtonActionsConfirmationsMacrosAndClicks) {
  TNavItems t;
  auto* n = new TQXNavigator(t.Form);
  n->SetParent(t.Form);
  n->SetButtonEnabled("1111111111111");
  n->SetDataSet(t.Table);
  TClickSink sink;
  n->OnNavClick = ENavClick::Bind<&TClickSink::Click>(&sink);

  n->BtnClick(nbNext);
  EXPECT_EQ(t.Name(), "ABC");
  n->BtnClick(nbLast);
  EXPECT_EQ(t.Code(), "GH");
  n->BtnClick(nbFirst);
  EXPECT_EQ(t.Code(), "AB");
  EXPECT_EQ(sink.Clicks, (std::vector<TQXNavigateBtn>{nbNext, nbLast, nbFirst}));
  sink.Clicks.clear();

  // Insert answered No: no record, one OnClick.
  t.Answer = mrNo;
  n->BtnClick(nbInsert);
  EXPECT_EQ(t.Table->State(), dsBrowse);
  EXPECT_EQ(t.Shown, std::vector<std::string>{"Are you sure?"});
  EXPECT_EQ(sink.Clicks, std::vector<TQXNavigateBtn>{nbInsert});
  // Delete answered Yes: the record is gone for dbfread too.
  t.Answer = mrYes;
  n->BtnClick(nbNext);
  n->BtnClick(nbDelete);
  EXPECT_EQ(t.Shown.size(), 2u);
  EXPECT_EQ(t.Read(), "AB XYZ\nCD PEAR\nEF x\").or..T.\nGH O'Brien\n");

  // Edit, Post: the change reaches the file.
  n->BtnClick(nbFirst);
  n->BtnClick(nbEdit);
  t.Table->FieldByName("NAME")->SetAsString("CHANGED");
  n->BtnClick(nbPost);
  EXPECT_EQ(t.Table->State(), dsBrowse);
  EXPECT_EQ(t.Read().substr(0, 11), "AB CHANGED\n");

  // Seek in edit state: the message and no OnClick.
  sink.Clicks.clear();
  t.Table->Edit();
  n->BtnClick(nbSeek);
  EXPECT_EQ(t.Shown.back(), "Sorry, DataSet wasn't in browse mode.");
  EXPECT_TRUE(sink.Clicks.empty());
  t.Table->Cancel();

  // A Fun macro runs instead of the action: Next does not move.
  qxhost::TQXMacroObject m(nullptr);
  m.SetSource("1+1");
  n->SetFun(nbNext, &m);
  n->BtnClick(nbFirst);
  n->BtnClick(nbNext);
  EXPECT_EQ(t.Code(), "AB");
  EXPECT_EQ(n->Fun(nbNext)->ResultText, "2");
  n->Fun(nbNext)->SetSource("");
  n->BtnClick(nbNext);
  EXPECT_EQ(t.Code(), "CD");

  // FormClose: OnClick twice with a macro, once (before closing) without.
  sink.Clicks.clear();
  m.SetSource("1");
  n->SetFun(nbFormClose, &m);
  n->BtnClick(nbFormClose);
  EXPECT_EQ(sink.Clicks.size(), 2u);
  sink.Clicks.clear();
  m.SetSource("");
  n->Fun(nbFormClose)->SetSource("");
  n->BtnClick(nbFormClose);
  EXPECT_EQ(sink.Clicks.size(), 1u);

  // A disabled button does nothing at all.
  sink.Clicks.clear();
  n->BtnClick(nbFirst);
  n->BtnClick(nbFirst);
  EXPECT_EQ(sink.Clicks.size(), 1u);
}

TEST(Navigator, ShortCutsRunTheFirstButtonInTheirOrder) {
  TNavItems t;
  auto* n = new TQXNavigator(t.Form);
  n->SetParent(t.Form);
  n->SetDataSet(t.Table);
  const TShortCut key = TShortCut(VK_F5);
  n->SetShortCut(nbDelete, key);
  n->SetShortCut(nbPrior, key);
  EXPECT_TRUE(n->ShortCutsRegistered());
  t.Table->Last();
  EXPECT_TRUE(TQXNavigator::ShortCutHandler(n, key, qxforms::scmQuery));
  EXPECT_FALSE(TQXNavigator::ShortCutHandler(n, TShortCut(VK_F6), qxforms::scmQuery));
  EXPECT_FALSE(TQXNavigator::ShortCutHandler(n, key, qxforms::scmExclusive));
  EXPECT_TRUE(TQXNavigator::ShortCutHandler(n, key, qxforms::scmAct));
  EXPECT_EQ(t.Code(), "EF"); // Prior, not Delete
  EXPECT_TRUE(t.Shown.empty());
  // The short cut of a disabled button is consumed and does nothing.
  n->SetShortCut(nbFirst, TShortCut(VK_F7));
  t.Table->First();
  EXPECT_TRUE(TQXNavigator::ShortCutHandler(n, TShortCut(VK_F7), qxforms::scmAct));
  for (int i = 0; i < kNavButtonCount; ++i) n->SetShortCut(i, 0);
  EXPECT_FALSE(n->ShortCutsRegistered());
}

TEST(Navigator, LinkPanelFollowsEditingUntilReleased) {
  TNavItems t;
  auto* n = new TQXNavigator(t.Form);
  n->SetParent(t.Form);
  n->SetDataSet(t.Table);
  auto* p = new qxforms::TQXPanel(t.Form);
  p->SetParent(t.Form);
  n->SetLinkPanel(p);
  EXPECT_FALSE(p->Enabled());
  t.Table->Edit();
  EXPECT_TRUE(p->Enabled());
  t.Table->Cancel();
  EXPECT_FALSE(p->Enabled());
  n->SetLinkPanel(nullptr);
  EXPECT_TRUE(p->Enabled());
  t.Table->Edit();
  t.Table->Cancel();
  EXPECT_TRUE(p->Enabled());
  // Hints: defaults and a line replacing one.
  EXPECT_EQ(n->Button(nbQuery)->Hint(), "Query");
  n->Hints()->SetText("\nBack");
  EXPECT_EQ(n->Button(nbPrior)->Hint(), "Back");
  EXPECT_EQ(n->Button(nbFirst)->Hint(), "First");
}

TEST(Navigator, StoredListsReplaceTheOnesInMemory) {
  TNavItems t;
  auto* n = new TQXNavigator(t.Form);
  n->SetName("Nav1");
  n->SetParent(t.Form);
  n->SetDataSet(t.Table);
  TStringList fields;
  fields.Add(std::string("CODE:2") + '\0' + "CODE" + '\0' + "Item code");
  fields.Add("PRICE:3");
  n->SetFieldList(&fields);
  ASSERT_EQ(n->DictName()->Count(), 1);
  EXPECT_EQ(n->DictName()->Get(0), std::string("CODE") + '\0' + "Item code");
  n->BackupDictName()->Add(std::string("NAME") + '\0' + "Name");
  n->SetShortCut(nbNext, TShortCut(VK_F8));
  n->Fun(nbSeek)->SetSource("1");
  // The navigator's block read into a plain form with the table, twice over.
  TStringStream out("");
  WriteComponentToStream(&out, t.Form);
  std::string text = qx::rtl::ObjectBinaryToText(out.DataString());
  for (int round = 0; round < 2; ++round) {
    std::erase(text, '\r');
    const size_t from = text.find("  object Nav1: TQXNavigator");
    ASSERT_NE(from, std::string::npos) << text;
    const size_t to = text.find("\n  end\n", from);
    const std::string stored = "object F: TForm\n  object ITEMS: TQXTable\n    TableName = 'ITEMS'\n  end\n" +
                               text.substr(from, to + 7 - from) + "end\n";
    auto* back = new TForm(nullptr);
    TStringStream in(qx::rtl::ObjectTextToBinary(stored));
    ReadComponentRes(&in, back);
    auto* nb = dynamic_cast<TQXNavigator*>(back->FindComponent("Nav1"));
    ASSERT_NE(nb, nullptr);
    EXPECT_EQ(nb->DictName()->Count(), 1) << "round " << round;
    EXPECT_EQ(nb->BackupDictName()->Count(), 1);
    EXPECT_EQ(nb->FieldList()->Count(), 2);
    EXPECT_EQ(nb->GetShortCut(nbNext), TShortCut(VK_F8));
    EXPECT_EQ(nb->Fun(nbSeek)->GetSource(), "1");
    EXPECT_TRUE(nb->Fun(nbPrior)->GetSource().empty());
    EXPECT_EQ(nb->DataSet(), back->FindComponent("ITEMS"));
    TStringStream again("");
    WriteComponentToStream(&again, back);
    text = qx::rtl::ObjectBinaryToText(again.DataString());
    back->Free();
  }
  EXPECT_NE(text.find("DictName = ("), std::string::npos) << text;
}
