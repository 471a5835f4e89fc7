// Completion in the SQL editor: paths split and resolved through open designed
// forms, member lists, the word before the caret, and the list opened by the
// timer after a typed dot, chosen from with keys.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/qxsql.h"
#include "editor/prgedt.h"
#include "forms/qxforms.h"
#include "sqlwindow/sqlcompletion.h"
#include "sqlwindow/sqlwnd.h"
#include "ui/stdctrls.h"

using namespace qxsdw;

namespace {

TEST(Completion, SplitComponentPathKeepsEmptyPartsAndAFinalDot) {
  const std::pair<const char*, std::vector<std::string>> Cases[] = {
      {"Form1.Query1", {"Form1", "Query1"}},
      {"Form1->Query1", {"Form1", "Query1"}},
      {"Form1..Query1", {"Form1", "", "Query1"}},
      {"Form1.", {"Form1."}},
      {"a", {"a"}},
      {"", {}},
  };
  for (const auto& [Path, Parts] : Cases) EXPECT_EQ(SplitComponentPath(Path), Parts) << Path;
}

TEST(Completion, WordBeforeCaretLeavesOutTheDotAndTheMacroBracket) {
  const std::tuple<const char*, int, const char*> Cases[] = {
      {"select &(Form1.Query1.", 22, "Form1.Query1"},
      {"select (Form1.", 14, "Form1"},
      {"Form1.", 6, "Form1"},
      {"a b.", 4, "b"},
  };
  for (const auto& [Text, Index, Word] : Cases) EXPECT_EQ(WordBeforeCaret(Text, Index), Word) << Text;
}

struct TFormFixture {
  qxforms::TQXForm* Form;
  TQXSQL* Query;
  TFormFixture() {
    InitApplication();
    Form = NewObject<qxforms::TQXForm>(Application);
    Form->SetStoreName("Form1");
    Query = new TQXSQL(Form);
    Query->SetName("Query1");
  }
  ~TFormFixture() { Form->Free(); }
};

TEST(Completion, NamesOfAnOpenFormsQueryAreListedAndNothingElseResolves) {
  TFormFixture F;
  EXPECT_EQ(ResolveComponentPath("form1.query1"), F.Query); // case does not matter
  EXPECT_EQ(ResolveComponentPath("Form2.Query1"), nullptr);
  EXPECT_EQ(ResolveComponentPath("Form1.Caption"), nullptr); // not an object
  EXPECT_EQ(ResolveComponentPath("Form1.Nothing"), nullptr);
  const std::vector<std::string> Names = ListMemberNames(F.Query, kCompletionKinds);
  EXPECT_NE(std::find(Names.begin(), Names.end(), "DatabaseName"), Names.end());
  EXPECT_NE(std::find(Names.begin(), Names.end(), "Name"), Names.end());
  for (const std::string& N : Names) EXPECT_NE(N.rfind("On", 0), 0u) << N; // no events
  // A form lists its components after its properties.
  const std::vector<std::string> FormNames = ListMemberNames(F.Form, kCompletionKinds);
  ASSERT_FALSE(FormNames.empty());
  EXPECT_EQ(FormNames.back(), "Query1");
}

TEST(Completion, ADotOpensTheSortedListAndEnterInsertsTheChoice) {
  TFormFixture F;
  auto* Wnd = new TSQLWND(Application);
  Wnd->Show();
  qxeditor::TSQLEdt* E = Wnd->Editor();
  E->SetText("select &(Form1.Query1.");
  E->SetSelStart(static_cast<int>(E->Text().size()));
  char Dot = '.';
  E->OnKeyPress(E, Dot);
  Wnd->CompletionTimer(nullptr);
  ASSERT_TRUE(Wnd->KeyList()->Visible());
  std::vector<std::string> Shown;
  for (int I = 0; I < Wnd->KeyList()->Items()->Count(); ++I) Shown.push_back(Wnd->KeyList()->Items()->Strings(I));
  EXPECT_TRUE(std::is_sorted(Shown.begin(), Shown.end(),
                             [](const std::string& A, const std::string& B) { return AnsiCompareText(A, B) < 0; }));
  EXPECT_EQ(Wnd->KeyList()->ItemIndex(), -1);
  // d, a: the first entry beginning with them, case ignored; Backspace takes one back.
  for (uint16_t K : {uint16_t('D'), uint16_t('A')}) E->OnKeyDown(E, K, {});
  ASSERT_GE(Wnd->KeyList()->ItemIndex(), 0);
  EXPECT_EQ(UpperCase(Wnd->KeyList()->Items()->Strings(Wnd->KeyList()->ItemIndex()).substr(0, 2)), "DA");
  uint16_t Enter = VK_RETURN;
  E->OnKeyDown(E, Enter, {});
  EXPECT_FALSE(Wnd->KeyList()->Visible());
  EXPECT_NE(E->Text().find("Form1.Query1.Da"), std::string::npos) << E->Text();
  char Return = '\r';
  E->OnKeyPress(E, Return);
  EXPECT_EQ(Return, 0); // the Enter that chose does not reach the editor
  // A dot after a property that is no object opens nothing.
  E->SetText("select &(Form1.Caption.");
  E->SetSelStart(static_cast<int>(E->Text().size()));
  E->OnKeyPress(E, Dot);
  Wnd->CompletionTimer(nullptr);
  EXPECT_FALSE(Wnd->KeyList()->Visible());
  Wnd->Free();
}

} // namespace
