// The query's design-time editors as the inspector and the form designer reach
// them: the registered editors, the cached-update statements dialog run in its
// modal loop (what it shows, what OK writes, that Cancel and a failed
// generation change nothing, its layout) and the component editor opening the
// SQL designer window over an SQLite database.
#include <gtest/gtest.h>

#include "data/qxsql.h"
#include "design/compedit.h"
#include "design/propedit.h"
#include "dialogdrive.h"
#include "editor/prgedt.h"
#include "integration/sqltexteditors.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxprjoptions.h"
#include "qxfw/qxstore.h"
#include "qx/testsupport.h"
#include "sqlwindow/sqllistwnd.h"
#include "sqlwindow/sqlwnd.h"
#include "ui/dialogs.h"
#include "ui/panel.h"
#include "ui/radiogroup.h"
#include "ui/scrollbox.h"
#include "ui/stdctrls.h"
#include "windowtest.h"

using namespace qxintegration;

namespace {

// A designer that counts what it is told.
struct TCountingDesigner : IDesignerHook {
  int Modifications = 0;
  bool IsDesignMsg(TControl*, TMessage&) override { return false; }
  void Modified() override { ++Modifications; }
};

// A designed form holding a query over the tests' SQLite database; the dialogs
// of the system and of the class library answered and recorded.
struct TQueryOnAForm : sqlwindowtest::TSqlDatabaseFixture {
  // The form owns the query, so freeing the form in the destructor frees both, and Query is never
  // freed by itself.
  TForm* Form;
  TQXSQL* Query;
  TCountingDesigner Designer;
  // Texts from both dialog hooks, in the order they arrived. An empty list means that neither hook
  // was asked for a dialog.
  std::vector<std::string> Shown;
  TDialogHook SavedHook;
  TQueryOnAForm() {
    // The dialogs keep their window positions in a system store of this test's own.
    qxfw::SetSupportLibraryPath(HOLMIRD_SO);
    qxfw::SetSystemStoreFile(Scratch / "SYSTEM.QXS");
    qxfw::FinishWindowPositions(false);
    RegisterSQLTextEditors();
    InitApplication();
    Form = NewObject<TForm>(nullptr, 0);
    Form->SetDesigner(&Designer);
    Query = new TQXSQL(Form);
    Query->SetName("Query1");
    Query->SetDataSetType(QXBDEServerName);
    Query->SetDatabaseName("QXWNDDB");
    SavedHook = DialogHook;
    // Answers a system dialog at once with its default result, so no message box waits for a user
    // during a test. The lambda holds this, so it must not stay installed after the fixture is
    // gone; the destructor puts SavedHook back.
    DialogHook = [this](TDialogRequest& R) {
      Shown.push_back(R.Text);
      return R.DefaultResult;
    };
    qxfw::SetDialogTestHook([this](const qxfw::TDialogRequest& R) {
      Shown.push_back(R.text);
      qxfw::TDialogAnswer A;
      A.modalResult = mrOk;
      return A;
    });
  }
  // The order matters: both hooks point into this fixture and go first, then the form lets go of
  // Designer, which is a member here, and only then is the form freed together with the query.
  ~TQueryOnAForm() {
    sqlwindowtest::Settle();
    qxfw::SetDialogTestHook(nullptr);
    DialogHook = SavedHook;
    Form->SetDesigner(nullptr);
    Form->Free();
    qxfw::FinishWindowPositions(false);
    qxfw::SetSystemStoreFile("");
  }
  // The editor the inspector makes for a published property of the query.
  TPropertyEditorPtr PropertyEditor(const std::string& Name) {
    // The enumeration hands over one editor at a time and just the one with the wanted name is
    // moved out; the others end with their callback. The result is null when no property has that
    // name, so callers check it before use.
    TPropertyEditorPtr Found;
    GetComponentProperties({Query}, tkProperties, [&](TPropertyEditorPtr P) {
      if (P->GetName() == Name) Found = std::move(P);
    });
    return Found;
  }
  // Arguments come in the order modify, insert, delete, the same order in which Texts returns
  // them. The query keeps each statement as lines, so "update m" reads back as "update m\r\n".
  void SetTexts(const std::string& M, const std::string& I, const std::string& D) {
    Query->SetUpdateSQL(sqkModify, M);
    Query->SetUpdateSQL(sqkInsert, I);
    Query->SetUpdateSQL(sqkDelete, D);
  }
  std::vector<std::string> Texts() const {
    return {Query->GetUpdateSQLText(0), Query->GetUpdateSQLText(1), Query->GetUpdateSQLText(2)};
  }
};

// Kind serves as the button's index in the group and as the statement kind: sqkDelete clicks the
// third item. Going through the mouse messages runs the control's own click handling, which
// setting an index directly might bypass.
void Choose(TQXSQLTextEditForm* F, int Kind) {
  // A click on the radio item, as the mouse gives it.
  TRadioButton* B = F->SQLType()->Buttons(Kind);
  B->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
  B->Perform(WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
}

void Press(TButton* B) {
  B->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
  B->Perform(WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
}

} // namespace

TEST(SqlTextEditorRegistrations, TheStatementsGetTheDialogAndTheQueryTheDesignerWindow) {
  TQXSQL Query(nullptr);
  RegisterSQLTextEditors();
  RegisterSQLTextEditors(); // a second call adds nothing
  std::map<std::string, std::string> Chosen;
  // Chosen is filled by property name. A property that was not enumerated reads back as an empty
  // string from the map, which equals neither "sql" nor "other", so the checks below also catch a
  // missing property.
  GetComponentProperties({&Query}, tkProperties, [&](TPropertyEditorPtr P) {
    const bool Sql = dynamic_cast<TQXSQLTextProperty*>(P.get()) != nullptr;
    Chosen[P->GetName()] = Sql ? "sql" : "other";
    if (Sql) {
      EXPECT_EQ(P->GetAttributes(), (TPropertyAttributes{paDialog, paMultiSelect, paReadOnly})) << P->GetName();
      EXPECT_EQ(P->GetValue(), "(TStringList)");
    }
  });
  for (const char* Name : {"ModifySQL", "InsertSQL", "DeleteSQL"}) EXPECT_EQ(Chosen[Name], "sql") << Name;
  for (const char* Name : {"SQLExpression", "Params"}) EXPECT_EQ(Chosen[Name], "other") << Name;
  EXPECT_NE(dynamic_cast<TQXSQLComponentEditor*>(GetComponentEditor(&Query, nullptr).get()), nullptr);
}

TEST(SqlTextEditor, SwitchingKindsKeepsTheEditsAndOKWritesAllThreeTrimmed) {
  TQueryOnAForm F;
  F.SetTexts("update m", "insert i", "delete d");
  auto Editor = F.PropertyEditor("InsertSQL");
  ASSERT_NE(Editor, nullptr);
  std::vector<std::string> Seen;
  // The steps are handed over before Edit is called, because Edit runs the modal loop and returns
  // only after the dialog has closed. Seen collects what the dialog showed, to be compared once it
  // is gone.
  fwtest::WhenShown<TQXSQLTextEditForm>([&](TQXSQLTextEditForm* D) {
    Seen.push_back(D->Caption());
    Seen.push_back(std::to_string(D->SQLType()->ItemIndex()));
    Seen.push_back(D->SQLMemo()->Text());
    D->SQLMemo()->SetText("insert edited");
    Choose(D, sqkDelete);
    Seen.push_back(D->SQLMemo()->Text());
    D->SQLMemo()->SetText("\r\n\r\n  delete edited  \r\n\r\n");
    Choose(D, sqkInsert);
    Seen.push_back(D->SQLMemo()->Text());
    Press(D->OKBtn());
  });
  Editor->Edit();
  // Index 1 is the insert statement, matching the property being edited. Stored texts appear with
  // their line break, while "insert edited" comes back without one: it is the dialog's pending
  // text and has not been through the query yet.
  EXPECT_EQ(Seen, (std::vector<std::string>{"CacheUpdate SQL Statement Editor", "1", "insert i\r\n", "delete d\r\n",
                                            "insert edited"}));
  // OK writes the pending text of each kind, not just the visible one. The blank lines and spaces
  // around "delete edited" are trimmed, and the one line break at the end comes from storing it as
  // lines. Three statements still make a single Modified call.
  EXPECT_EQ(F.Texts(), (std::vector<std::string>{"update m\r\n", "insert edited\r\n", "delete edited\r\n"}));
  EXPECT_EQ(F.Designer.Modifications, 1);
}

TEST(SqlTextEditor, GenerateReplacesTheTypedTextAndCancelLeavesTheQuery) {
  TQueryOnAForm F;
  F.SetTexts("update m", "insert i", "delete d");
  F.Query->SetSQLExpression("SELECT id, customer, amount FROM orders");
  // Generation needs the column origins of an open query, so the query is opened before the dialog
  // is shown.
  F.Query->Open();
  std::string Generated;
  fwtest::WhenShown<TQXSQLTextEditForm>([&](TQXSQLTextEditForm* D) {
    D->SQLMemo()->SetText("typed");
    Press(D->GenerateBtn());
    Generated = D->SQLMemo()->Text();
    Press(D->CancelBtn());
  });
  EXPECT_FALSE(EditCachedUpdateSQL(F.Query, sqkModify));
  // Searching backwards from position 0 can match only at the start, so this is a prefix test; the
  // rest of the generated statement is left open.
  EXPECT_EQ(Generated.rfind("update orders\r\nset\r\n  id = &(Query1.\"id\")", 0), 0u) << Generated;
  EXPECT_EQ(F.Texts(), (std::vector<std::string>{"update m\r\n", "insert i\r\n", "delete d\r\n"}));
  EXPECT_TRUE(F.Shown.empty());

  // Generated and accepted, the statement reaches the query.
  fwtest::WhenShown<TQXSQLTextEditForm>([&](TQXSQLTextEditForm* D) {
    Press(D->GenerateBtn());
    Press(D->OKBtn());
  });
  // The return value tells OK (true) from Cancel (false, above). Only the kind that was generated
  // changes; the modify statement keeps its text.
  EXPECT_TRUE(EditCachedUpdateSQL(F.Query, sqkDelete));
  EXPECT_EQ(F.Query->GetUpdateSQLText(sqkDelete).rfind("delete from orders\r\nwhere", 0), 0u)
      << F.Query->GetUpdateSQLText(sqkDelete);
  EXPECT_EQ(F.Query->GetUpdateSQLText(sqkModify), "update m\r\n");
}

TEST(SqlTextEditor, AGenerationThatYieldsNothingSaysSoAndChangesNothing) {
  TQueryOnAForm F; // the query is closed: no column origins to generate from
  F.SetTexts("update m", "", "");
  std::string Memo;
  fwtest::WhenShown<TQXSQLTextEditForm>([&](TQXSQLTextEditForm* D) {
    D->SQLMemo()->SetText("typed");
    Press(D->GenerateBtn());
    Memo = D->SQLMemo()->Text();
    Press(D->OKBtn());
  });
  // A failed generation does not close or spoil the dialog: the message is shown, the typed text
  // stays in the memo, and OK afterwards still accepts it and returns true.
  EXPECT_TRUE(EditCachedUpdateSQL(F.Query, sqkModify));
  EXPECT_EQ(F.Shown, std::vector<std::string>{"Can not generate SQL statement now!"});
  EXPECT_EQ(Memo, "typed");
  EXPECT_EQ(F.Query->GetUpdateSQLText(sqkModify), "typed\r\n");
}

TEST(SqlTextEditor, TheButtonsStayEvenlySpacedAsTheDialogIsResized) {
  TQueryOnAForm F;
  // The dialog is created but not run modally, so its layout can be read right after each width
  // change. It is built on the query, so it is freed here, before the fixture frees the form and
  // the query with it.
  auto* D = NewObject<TQXSQLTextEditForm>(F.Query, sqkModify);
  for (int Width : {416, 300, 700}) {
    D->SetClientWidth(Width);
    TButton* B[3] = {D->GenerateBtn(), D->OKBtn(), D->CancelBtn()};
    // Three buttons leave four gaps, with the division rounding down. With a panel 400 wide and
    // buttons 80 wide, the gap is (400 - 240) / 4 = 40 and the left edges are 40, 160 and 280.
    const int Gap = (D->ButtonPanel()->ClientWidth() - 3 * B[1]->Width()) / 4;
    EXPECT_EQ(B[0]->Left(), Gap) << Width;
    EXPECT_EQ(B[1]->Left(), B[0]->Left() + B[0]->Width() + Gap) << Width;
    EXPECT_EQ(B[2]->Left(), B[1]->Left() + B[1]->Width() + Gap) << Width;
    for (TButton* Btn : B) EXPECT_EQ(Btn->Top(), 10);
    EXPECT_EQ(D->ButtonPanel()->ClientHeight(), B[1]->Height() + 20);
    // The memo fills the client panel below the radio group, 10 pixels in.
    EXPECT_EQ(D->SQLType()->Width(), D->ClientPanel()->ClientWidth() - 20);
    EXPECT_EQ(D->SQLMemo()->Top(), D->SQLType()->Top() + D->SQLType()->Height() + 10);
    EXPECT_EQ(D->SQLMemo()->Top() + D->SQLMemo()->Height(), D->ClientPanel()->ClientHeight() - 10);
  }
  EXPECT_EQ(D->GenerateBtn()->Caption(), "Auto Generate");
  EXPECT_EQ(D->CancelBtn()->Caption(), "Calcel");
  EXPECT_EQ(D->SQLType()->Buttons(1)->Caption(), "Insert");
  D->Free();
}

TEST(SqlComponentEditor, WithoutWizardNothingAndWithoutADatabaseAQuestionForOne) {
  TQueryOnAForm F;
  struct {
    bool Wizard;
    std::string Database;
    std::vector<std::string> Shown;
  } Cases[] = {{false, "QXWNDDB", {}}, {false, "", {}}, {true, "", {"You should choose a Dataset first!"}}};
  // With the wizard off nothing happens, whether or not a database is named. With it on and no
  // database, the message appears in place of the window.
  for (auto& C : Cases) {
    F.Shown.clear();
    F.Query->SetWizard(C.Wizard);
    F.Query->SetDatabaseName(C.Database);
    // Looked for once: a designer window that opened would be shown modally by now.
    bool Opened = false;
    QTimer::singleShot(0, [&] {
      if (auto* W = fwtest::ModalForm<qxsdw::TSQLWND>()) {
        Opened = true;
        W->CancelButton()->Click();
      }
    });
    GetComponentEditor(F.Query, &F.Designer)->Edit();
    // The timer's lambda refers to Opened, which lives for one pass of the loop, so pending events
    // are run here before the result is read and the pass ends.
    sqlwindowtest::Settle();
    EXPECT_FALSE(Opened);
    EXPECT_EQ(F.Shown, C.Shown);
  }
}

TEST(SqlComponentEditor, ADropAndOKPutTheStatementIntoTheQueryAndReopenIt) {
  TQueryOnAForm F;
  F.Query->SetWizard(true);
  // A table already in the wizard list makes the designer window open with a list window for it,
  // which the steps below need in order to drop its fields.
  F.Query->WizardList().push_back({"QXWNDDB", "customers", 10, 8, 150, 145, false});
  // Cancel first: nothing changes.
  fwtest::WhenShown<qxsdw::TSQLWND>([&](qxsdw::TSQLWND* W) { W->CancelButton()->Click(); });
  GetComponentEditor(F.Query, &F.Designer)->Edit();
  EXPECT_EQ(F.Query->SQLExpression()->Text(), "");
  EXPECT_FALSE(F.Query->Active());
  EXPECT_EQ(F.Designer.Modifications, 0);

  std::string Caption;
  fwtest::WhenShown<qxsdw::TSQLWND>([&](qxsdw::TSQLWND* W) {
    Caption = W->Caption();
    qxsdw::TSqlListWnd* List = W->CurrentListWindow();
    // Used only when no list window is current: the search stops at the first list window on the
    // draw screen.
    for (int I = 0; !List && I < W->DrawScreen()->ControlCount(); ++I)
      List = dynamic_cast<qxsdw::TSqlListWnd*>(W->DrawScreen()->Controls(I));
    ASSERT_NE(List, nullptr);
    W->DropFields(List->TablePanel());
    W->OKButton()->Click();
  });
  GetComponentEditor(F.Query, &F.Designer)->Edit();
  EXPECT_EQ(Caption, "SQL Builder");
  // Dropping the table panel takes in both columns of the table. OK stores the statement and also
  // opens the query, so the rows can be counted without calling Open here.
  EXPECT_EQ(F.Query->SQLExpression()->Text(), "Select customers.id , customers.cname  From customers customers\r\n");
  ASSERT_TRUE(F.Query->Active());
  int Rows = 0;
  for (; !F.Query->Eof(); F.Query->Next()) ++Rows;
  EXPECT_EQ(Rows, 3);
  EXPECT_EQ(F.Designer.Modifications, 1);
  ASSERT_EQ(F.Query->WizardList().size(), 1u);
  EXPECT_EQ(F.Query->WizardList()[0].TableName, "customers");
}

TEST(SqlTextEditor, ReopensWhereItWasLeftWhileWindowPositionsAreKept) {
  TQueryOnAForm F;
  qxfw::SetWindowPositionsEnabled(true);
  fwtest::WhenShown<TQXSQLTextEditForm>([&](TQXSQLTextEditForm* D) {
    // The bounds are set and the dialog is then cancelled, so the position must be kept on Cancel
    // too, not just on OK.
    D->SetBounds(40, 50, 500, 360);
    Press(D->CancelBtn());
  });
  EditCachedUpdateSQL(F.Query, sqkModify);
  TRect Reopened;
  fwtest::WhenShown<TQXSQLTextEditForm>([&](TQXSQLTextEditForm* D) {
    Reopened = D->BoundsRect();
    Press(D->CancelBtn());
  });
  EditCachedUpdateSQL(F.Query, sqkModify);
  // Bounds takes left, top, width and height, so the expected rectangle runs from (40, 50) to
  // (540, 410).
  EXPECT_EQ(Reopened, Bounds(40, 50, 500, 360));
}

TEST(SqlComponentEditor, AStatementTheDatabaseRefusesStaysInTheQueryAndTheErrorReachesTheCaller) {
  TQueryOnAForm F;
  F.Query->SetWizard(true);
  fwtest::WhenShown<qxsdw::TSQLWND>([&](qxsdw::TSQLWND* W) {
    W->Editor()->SetText("SELECT id FROM nosuchtable");
    W->OKButton()->Click();
  });
  // The statement is put into the query before the query is opened. When the open fails, the
  // exception leaves Edit, the new text remains for correction, and the query stays inactive.
  EXPECT_ANY_THROW(GetComponentEditor(F.Query, &F.Designer)->Edit());
  EXPECT_EQ(F.Query->SQLExpression()->Text(), "SELECT id FROM nosuchtable\r\n");
  EXPECT_FALSE(F.Query->Active());
}
