// The designer window over an SQLite database: loading a query, drops building
// the statement, the result grid (macros bound, never spliced), the page
// changes, OK writing the text and the window records, and a form holding the
// designed query saved and read back.
#include <QApplication>

#include "data/qxdblang.h"
#include "data/qxsql.h"
#include "editor/prgedt.h"
#include "rtl/filer.h"
#include "sqldesign/sqleditors.h"
#include "sqlwindow/sqllistwnd.h"
#include "sqlwindow/sqlwnd.h"
#include "ui/dialogs.h"
#include "ui/pagecontrol.h"
#include "ui/scrollbox.h"
#include "ui/stdctrls.h"
#include "ui/treeview.h"
#include "dialogdrive.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxprjoptions.h"
#include "qxfw/qxstore.h"
#include "sqlwindow/joineditor.h"
#include "windowtest.h"

using namespace qxsdw;
using namespace sqlwindowtest;

namespace {

// Evaluates the macro expressions the tests use.
struct TMacroLanguage : IQXLanguage {
  std::map<std::string, TQXLangResult> Values;
  IQXLanguage* Previous;
  TMacroLanguage() { Previous = SetDataLanguage(this); }
  ~TMacroLanguage() override { SetDataLanguage(Previous); }
  TQXLangResult Run(const std::string& Source, TQXRunMode, TQXDataset*) override {
    auto It = Values.find(Source);
    return It == Values.end() ? TQXLangResult{'U', ""} : It->second;
  }
};

// The window with the join editor answered the way its dialog would: the join
// on the given fields, through the model's join editor.
class TTestWindow : public TSQLWND {
 public:
  using TSQLWND::TSQLWND;
  std::string JoinLeft, JoinRight;
  int JoinStyle = 0;
  int JoinsAsked = 0;
  bool AddJoin(const std::string& TableText, qxsd::TSQLJoinedList* Joins, qxsd::TSQLTableList* FromList) override {
    ++JoinsAsked;
    qxsd::TSQLJoinEdit E;
    E.SetupNew(this, TableText, Joins, FromList);
    return E.Accept(JoinLeft, "=", JoinRight, JoinStyle) == 0;
  }
};

struct TWindowFixture : TSqlDatabaseFixture {
  TComponent* Designed;
  TQXSQL* Query;
  TTestWindow* Wnd = nullptr;
  std::vector<std::string> Dialogs;
  TDialogHook SavedHook;
  TWindowFixture() {
    Designed = new TComponent(nullptr);
    Query = new TQXSQL(Designed);
    Query->SetName("Query1");
    Query->SetDataSetType(QXBDEServerName);
    Query->SetDatabaseName("QXWNDDB");
    SavedHook = DialogHook;
    DialogHook = [this](TDialogRequest& R) {
      Dialogs.push_back(R.Text);
      return R.DefaultResult;
    };
  }
  ~TWindowFixture() {
    if (Wnd) Wnd->Free();
    Settle();
    DialogHook = SavedHook;
    Designed->Free();
  }
  TTestWindow* Open() {
    Wnd = new TTestWindow(Application);
    Wnd->LoadQuery(Query);
    Wnd->Show();
    return Wnd;
  }
  TSqlListWnd* WindowOn(const std::string& Table) {
    for (int I = 0; I < Wnd->DrawScreen()->ControlCount(); ++I)
      if (auto* W = dynamic_cast<TSqlListWnd*>(Wnd->DrawScreen()->Controls(I)); W && W->TableName() == Table) return W;
    return nullptr;
  }
  std::vector<std::string> ResultRows() {
    std::vector<std::string> Out;
    TQXSQL* R = Wnd->ResultQuery();
    if (!R->Active()) return Out;
    for (R->First(); !R->Eof(); R->Next()) {
      std::string Row;
      for (int I = 0; I < R->Fields()->Count(); ++I) Row += (I ? "|" : "") + R->Fields()->Fields(I)->AsString();
      Out.push_back(Row);
    }
    return Out;
  }
};

// The user's click on a page's tab.
void ChooseTab(TPageControl* PC, TTabSheet* Page) {
  const TRect R = PC->TabRect(Page->TabIndex());
  const LPARAM P = MAKELPARAM((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
  PC->Perform(WM_LBUTTONDOWN, MK_LBUTTON, P);
  PC->Perform(WM_LBUTTONUP, 0, P);
}

std::string Trimmed(const std::string& S) {
  const size_t B = S.find_first_not_of(" \r\n");
  return B == std::string::npos ? "" : S.substr(B, S.find_last_not_of(" \r\n") - B + 1);
}

TEST(DesignerWindow, LoadQueryPlacesAWindowPerTableAndRecord) {
  {
    TWindowFixture F;
    F.Open();
    EXPECT_EQ(F.Wnd->DrawScreen()->ControlCount(), 0); // an empty From list and no records
    EXPECT_EQ(F.Wnd->DatabaseName(), "QXWNDDB");
    EXPECT_TRUE(F.Wnd->SQLBased());
  }
  TWindowFixture F;
  TStringList From;
  From.Add("orders");
  F.Query->SetClause(1, &From);
  F.Query->WizardList().push_back({"QXWNDDB", "customers", -5, 30, 200, 200, false});
  F.Query->WizardList().push_back({"QXWNDDB", "orders", 250, 10, 110, 130, false});
  F.Open();
  ASSERT_EQ(F.Wnd->DrawScreen()->ControlCount(), 3);
  auto* First = dynamic_cast<TSqlListWnd*>(F.Wnd->DrawScreen()->Controls(0));
  auto* Negative = F.WindowOn("customers");
  ASSERT_TRUE(First && Negative);
  EXPECT_EQ(First->BoundsRect(), Bounds(0, 0, 72, 140));    // a From line: the default bounds
  EXPECT_EQ(Negative->BoundsRect(), Bounds(0, 0, 72, 140)); // a negative Left: the default bounds
  EXPECT_EQ(F.Wnd->GetTableNames(), (std::vector<std::string>{"orders", "customers", "orders"}));
  EXPECT_EQ(F.Wnd->GetFieldNames("customers"), (std::vector<std::string>{"customers.id", "customers.cname"}));
  EXPECT_EQ(F.Wnd->CurrentListWindow(), F.Wnd->DrawScreen()->Controls(2)); // the last one added
  EXPECT_TRUE(F.Wnd->CurrentListWindow()->Highlighted());
  EXPECT_FALSE(First->Highlighted());
}

TEST(DesignerWindow, AreasStandWhereTheUserExpectsThem) {
  TWindowFixture F;
  F.Open();
  const TRect Draw = F.Wnd->DrawScreen()->BoundsRect(), Pages = F.Wnd->PageControl()->BoundsRect();
  EXPECT_EQ(Draw.Top, 0);
  EXPECT_EQ(Draw.Height(), 165);
  EXPECT_GE(Pages.Top, Draw.Bottom);
  EXPECT_GE(Pages.Height(), 200) << Pages.Top << " " << Pages.Bottom;
  EXPECT_LE(Pages.Right, F.Wnd->OKButton()->Parent()->Left());
  EXPECT_GT(F.Wnd->OKButton()->Parent()->Width(), 0);
}

TEST(DesignerWindow, DroppingATitlePanelOnAnEmptyStatementSelectsItsFields) {
  TWindowFixture F;
  F.Open();
  TSqlListWnd* W = F.Wnd->AddListWindow("QXWNDDB", "orders", 10, 10, 100, 120, false);
  ASSERT_TRUE(F.Wnd->AcceptsDrop(W->TablePanel()));
  F.Wnd->DropFields(W->TablePanel());
  EXPECT_EQ(F.Wnd->Editor()->Text(), "Select orders.id , orders.customer , orders.amount  From orders orders");
  EXPECT_EQ(F.ResultRows(), (std::vector<std::string>{"1|1|10", "2|1|20", "3|2|5", "4|3|7", "5|3|1"}));
  EXPECT_EQ(W->ListBox()->SelCount(), 0);
  // A second table's fields: the join editor is asked, the join written, the fields added.
  TSqlListWnd* C = F.Wnd->AddListWindow("QXWNDDB", "customers", 150, 10, 100, 120, false);
  F.Wnd->JoinLeft = "orders.customer";
  F.Wnd->JoinRight = "customers.id";
  C->ListBox()->SetSelected(1, true);
  F.Wnd->DropFields(C->ListBox());
  EXPECT_EQ(F.Wnd->JoinsAsked, 1);
  EXPECT_EQ(F.ResultRows(),
            (std::vector<std::string>{"1|1|10|Ames", "2|1|20|Ames", "3|2|5|Brook", "4|3|7|Cole", "5|3|1|Cole"}));
  EXPECT_EQ(
      F.Rows(F.Wnd->Editor()->Text()),
      F.Rows("SELECT o.id, o.customer, o.amount, c.cname FROM orders o INNER JOIN customers c ON o.customer = c.id"));
  EXPECT_GT(F.Wnd->TreeView()->Items()->Count(), 0); // the statement shows in the tree
}

void Choose(TComboBox* Box, const std::string& Entry) {
  const int I = Box->Items()->IndexOf(Entry);
  ASSERT_GE(I, 0) << Entry;
  Box->SetItemIndex(I);
  if (Box->OnChange) Box->OnChange(Box);
}

TEST(DesignerWindow, ASecondTablesDropOpensTheJoinEditor) {
  TWindowFixture F;
  auto* Wnd = new TSQLWND(Application); // the window's own dialogs
  Wnd->LoadQuery(F.Query);
  Wnd->Show();
  TSqlListWnd* O = Wnd->AddListWindow("QXWNDDB", "orders", 10, 10, 100, 120, false);
  TSqlListWnd* C = Wnd->AddListWindow("QXWNDDB", "customers", 150, 10, 100, 120, false);
  Wnd->DropFields(O->TablePanel());
  int Shown = 0;
  fwtest::WhenShown<TJoinEditor>([&](TJoinEditor* E) {
    ++Shown;
    Choose(E->ComboBox1, "orders.customer");
    Choose(E->cmbJoinCondiction, "=");
    Choose(E->ComboBox2, "customers.id");
    E->rbLeft->Click();
    E->BitBtn1->Click();
  });
  C->ListBox()->SetSelected(1, true);
  Wnd->DropFields(C->ListBox());
  EXPECT_EQ(Shown, 1);
  std::vector<std::string> Mine = F.Rows(Wnd->Editor()->Text()),
                           Hand = F.Rows(
                               "SELECT o.id, o.customer, o.amount, c.cname FROM orders o LEFT JOIN customers c "
                               "ON o.customer = c.id");
  EXPECT_EQ(Mine, Hand) << Wnd->Editor()->Text();
  Wnd->Free();
}

TEST(DesignerWindow, DropsAreRefusedOverTwoUnionBlocksAndFromOtherControls) {
  TWindowFixture F;
  F.Open();
  TSqlListWnd* W = F.Wnd->AddListWindow("QXWNDDB", "orders", 10, 10, 100, 120, false);
  EXPECT_FALSE(F.Wnd->AcceptsDrop(F.Wnd->AddButton()));
  EXPECT_FALSE(F.Wnd->AcceptsDrop(nullptr));
  ASSERT_GE(F.Wnd->Statement()->Parse("SELECT id FROM orders UNION SELECT id FROM customers"), 0);
  EXPECT_FALSE(F.Wnd->AcceptsDrop(W->ListBox()));
  EXPECT_FALSE(F.Wnd->AcceptsDrop(W->TablePanel()));
}

TEST(DesignerWindow, WithoutShowResultTheGridStaysClosed) {
  TWindowFixture F;
  F.Open();
  TSqlListWnd* W = F.Wnd->AddListWindow("QXWNDDB", "customers", 10, 10, 100, 120, false);
  F.Wnd->ShowResultBox()->SetChecked(false);
  F.Wnd->DropFields(W->TablePanel());
  EXPECT_FALSE(F.Wnd->ResultQuery()->Active());
  EXPECT_FALSE(F.Wnd->Editor()->Text().empty());
}

TEST(DesignerWindow, ResultMacrosAreBoundNotSpliced) {
  TWindowFixture F;
  TMacroLanguage Lang;
  Lang.Values["evil"] = {'C', "x' OR '1'='1"};
  Lang.Values["who"] = {'C', "Brook"};
  F.Open();
  F.Wnd->ShowResult("SELECT id FROM customers WHERE cname = &(who)");
  EXPECT_EQ(F.ResultRows(), std::vector<std::string>{"2"});
  F.Wnd->ShowResult("SELECT id FROM customers WHERE cname = &(evil)");
  EXPECT_TRUE(F.ResultRows().empty()); // the value is compared, not read as SQL
  EXPECT_TRUE(F.Errors.Messages.empty());
  F.Wnd->ShowResult("SELECT nothing FROM nowhere");
  EXPECT_EQ(F.Errors.Messages.size(), 1u); // the error goes to the handler; the window stays
  F.Wnd->ShowResult("   ");
  EXPECT_FALSE(F.Wnd->ResultQuery()->Active());
}

TEST(DesignerWindow, PagesParseTheEditorAndRefuseWhatTheModelCannotHold) {
  TWindowFixture F;
  F.Query->SetSQLExpression("SELECT id, cname FROM customers WHERE id > 1");
  F.Open();
  EXPECT_EQ(F.Wnd->PageControl()->ActivePage(), F.Wnd->EditorPage());
  EXPECT_EQ(F.Wnd->Editor()->Text(), F.Query->SQLExpression()->Text());
  ChooseTab(F.Wnd->PageControl(), F.Wnd->ViewerPage());
  EXPECT_GT(F.Wnd->TreeView()->Items()->Count(), 0);
  EXPECT_TRUE(F.Dialogs.empty());
  ChooseTab(F.Wnd->PageControl(), F.Wnd->ResultPage());
  EXPECT_EQ(F.ResultRows(), (std::vector<std::string>{"2|Brook", "3|Cole"}));
  ChooseTab(F.Wnd->PageControl(), F.Wnd->EditorPage());
  F.Wnd->Editor()->SetText("SELECT (id FROM customers");
  ChooseTab(F.Wnd->PageControl(), F.Wnd->ViewerPage());
  EXPECT_EQ(F.Dialogs, std::vector<std::string>{"Sorry,Not Supported Now!"});
  EXPECT_EQ(F.Wnd->Editor()->Text(), "SELECT (id FROM customers"); // the text stays
}

TEST(DesignerWindow, OKWritesTheTextAndTheWindowRecordsCancelNothing) {
  TWindowFixture F;
  F.Query->SetSQLExpression("SELECT id FROM orders");
  F.Open();
  F.Wnd->AddListWindow("QXWNDDB", "orders", 12, 14, 100, 120, false);
  F.Wnd->CancelClick(nullptr);
  EXPECT_EQ(F.Wnd->ModalResult(), mrCancel);
  EXPECT_TRUE(F.Query->WizardList().empty());
  EXPECT_EQ(F.Wnd->SQLText()->Count(), 0);
  F.Wnd->Editor()->SetText("SELECT id, amount\r\nFROM orders");
  F.Wnd->OKClick(nullptr);
  EXPECT_EQ(F.Wnd->ModalResult(), mrOk);
  EXPECT_EQ(F.Wnd->SQLText()->Count(), 2); // the editor text unchanged, a line an item
  EXPECT_EQ(F.Wnd->SQLText()->Strings(0), "SELECT id, amount");
  EXPECT_EQ(F.Wnd->SQLText()->Strings(1), "FROM orders");
  ASSERT_EQ(F.Query->WizardList().size(), 1u);
  EXPECT_EQ(F.Query->WizardList()[0], (TQXSQLWizardListFormData{"QXWNDDB", "orders", 12, 14, 100, 120, false}));
}

TEST(DesignerWindow, OKFromTheViewerWritesTheRenderedStatementAfterAnEdit) {
  TWindowFixture F;
  F.Query->SetSQLExpression("select id from orders");
  F.Open();
  ChooseTab(F.Wnd->PageControl(), F.Wnd->ViewerPage());
  ASSERT_GE(F.Wnd->Statement()->AddField("orders.amount"), 0); // an edit through the model
  F.Wnd->OKClick(nullptr);
  EXPECT_EQ(Trimmed(F.Wnd->SQLText()->Text()), Trimmed(F.Wnd->Statement()->GetSQLText()));
  EXPECT_NE(F.Wnd->SQLText()->Text().find("amount"), std::string::npos);
}

// A root that streams the components it owns, as a designed form does.
class TDesignedRoot : public TComponent {
  QX_CLASS(TDesignedRoot, TComponent)
  explicit TDesignedRoot(TComponent* AOwner) : TComponent(AOwner) {}
  void GetChildren(const TGetChildProc& Proc, TComponent*) override {
    for (int I = 0; I < ComponentCount(); ++I) Proc(Components(I));
  }
};

TEST(DesignerWindow, AFormHoldingTheDesignedQueryKeepsItsSQLAndRecords) {
  TWindowFixture F;
  auto* Root = new TDesignedRoot(nullptr);
  Root->SetName("Form1");
  auto* Q = new TQXSQL(Root);
  Q->SetName("Query1");
  Q->SetDataSetType(QXBDEServerName);
  Q->SetDatabaseName("QXWNDDB");
  F.Wnd = new TTestWindow(Application);
  F.Wnd->LoadQuery(Q);
  F.Wnd->Show();
  F.Wnd->AddListWindow("QXWNDDB", "customers", 20, 30, 110, 140, false);
  F.Wnd->Editor()->SetText("SELECT customers.cname FROM customers customers");
  F.Wnd->OKClick(nullptr);
  Q->SetSQLExpressionLines(F.Wnd->SQLText());
  TMemoryStream S;
  WriteComponentToStream(&S, Root);
  Root->Free();
  RegisterClasses({TQXSQL::StaticClass()});
  S.SetPosition(0);
  auto* Back = new TDesignedRoot(nullptr);
  ReadComponentFromStream(&S, Back);
  auto* BQ = dynamic_cast<TQXSQL*>(Back->FindComponent("Query1"));
  ASSERT_NE(BQ, nullptr);
  EXPECT_EQ(Trimmed(BQ->SQLExpression()->Text()), "SELECT customers.cname FROM customers customers");
  ASSERT_EQ(BQ->WizardList().size(), 1u);
  EXPECT_EQ(BQ->WizardList()[0], (TQXSQLWizardListFormData{"QXWNDDB", "customers", 20, 30, 110, 140, false}));
  Back->Free();
}

} // namespace

QX_IMPLEMENT_CLASS(TDesignedRoot, "SQLWindowTest")

TEST(DesignerWindow, ReopensWhereItWasClosedWhileWindowPositionsAreKept) {
  qx::test::ScratchDir Dir("sqlwndpos");
  qxfw::SetSupportLibraryPath(HOLMIRD_SO);
  qxfw::SetSystemStoreFile(Dir / "SYSTEM.QXS");
  qxfw::FinishWindowPositions(false);
  qxfw::SetWindowPositionsEnabled(true);
  TWindowFixture F;
  auto* First = new TSQLWND(Application);
  First->LoadQuery(F.Query);
  First->Show();
  First->SetBounds(30, 40, 700, 560);
  First->Free();
  auto* Second = new TSQLWND(Application);
  EXPECT_EQ(Second->BoundsRect(), Bounds(30, 40, 700, 560));
  Second->Free();
  qxfw::SetWindowPositionsEnabled(false);
  qxfw::FinishWindowPositions(false);
  qxfw::SetSystemStoreFile("");
}
