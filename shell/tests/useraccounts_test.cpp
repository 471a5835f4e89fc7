// The user accounts page driven through its controls over a project's users.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "dialogdrive.h"
#include "qxfw/qxproject.h"
#include "rtl/classes.h"
#include "shell/prjoptionsform.h"
#include "shell/useraccounts.h"
#include "shell/userdialogs.h"
#include "shell/usermanager.h"
#include "shelltest.h"

QWidget* WidgetOf(TWinControl* Control); // the window system's widget of a control

namespace {

using qxshell::TQXUserManager;
using qxshell::TUserAccountPage;

// ROOT
//  +- SAL "sales" (group): ANN level 3, BOB level 5
//  +- ACC "accounts" (group): BOB level 2, SUB "subacc" (group) level 1
// BOB has one access entry (so not full rights); ANN has none.
struct Fixture : ::testing::Test {
  qx::test::ScratchDir Scratch{"qxaccounts"};
  std::string Project;
  TQXUserManager* M = nullptr;
  qxshell::TPrjOptionsFrm* Form = nullptr;
  TUserAccountPage* Page = nullptr;

  static TMemoryStream& Record() {
    static TMemoryStream R;
    return R;
  }
  static void SetUpTestSuite() {
    TQXUserManager B;
    auto group = [&](const char* Code, const char* Account) {
      auto item = std::make_unique<qxshell::TQXUserItem>();
      item->Code = Code;
      item->Account = Account;
      qxshell::TQXUserItem* raw = item.get();
      B.AppendItem(std::move(item));
      B.LinkChild(&B.Root(), raw, '0');
    };
    group("SAL", "sales");
    group("ACC", "accounts");
    ASSERT_TRUE(B.AddUserAllInfo("SAL", "ANN", "ann", "pw-ANN", "Ann A", '3', false, false));
    ASSERT_TRUE(B.AddUserAllInfo("SAL", "BOB", "bob", "pw-BOB", "Bob B", '5', false, false));
    ASSERT_TRUE(B.AddChildByCode("ACC", "BOB", '2', false));
    ASSERT_TRUE(B.AddUserAllInfo("ACC", "SUB", "subacc", "", "", '1', true, false));
    B.FindCode("BOB")->DataBaseAccess.push_back({"SHOP", "ORDERS", '1', "OWNER", "DATE"});
    Record().SetSize(0);
    B.WriteTo(&Record());
  }
  void SetUp() override {
    shelltest::Prepare(Scratch);
    shelltest::Dialogs().Texts.clear();
    shelltest::Dialogs().Answer = 6;
    qxfw::ResetProjectState();
    Project = Scratch / "USERS.QXS";
    ASSERT_TRUE(qxfw::OpenOrCreateProjectFile(Project));
    M = TQXUserManager::Instance();
    Record().SetPosition(0);
    M->ReadFrom(&Record());
    ASSERT_TRUE(M->LoginCheck("ann", "pw-ANN"));
  }
  void Open() {
    InitApplication();
    Form = new qxshell::TPrjOptionsFrm(Application, false); // the user information window
    Page = Form->UserAccounts;
    Form->Show();
  }
  void TearDown() override {
    if (Form) Form->Free();
    TQXUserManager::FreeInstance();
    qxfw::ResetProjectState();
  }
  std::vector<std::string> NodeTexts() const {
    std::vector<std::string> out;
    for (int i = 0; i < Page->tvUserAccount->Items()->Count(); ++i)
      out.push_back(Page->tvUserAccount->Items()->Item(i)->Text());
    return out;
  }
  // The Nth node (0 first) showing Text, selected as a click would.
  bool Select(const std::string& Text, int Nth = 0) {
    for (int i = 0; i < Page->tvUserAccount->Items()->Count(); ++i) {
      TTreeNode* n = Page->tvUserAccount->Items()->Item(i);
      if (n->Text() == Text && Nth-- == 0) {
        Page->tvUserAccount->SetSelected(n);
        return Page->tvUserAccount->Selected() == n;
      }
    }
    return false;
  }
  // Replaces the edit's text as typing would (a read-only edit refuses).
  static void Type(TEdit* E, const std::string& Text) {
    E->SelectAll();
    E->Perform(WM_CHAR, VK_BACK, 0);
    for (char Ch : Text) E->Perform(WM_CHAR, WPARAM(uint8_t(Ch)), 0);
  }
  std::string Selected() const {
    TTreeNode* n = Page->tvUserAccount->Selected();
    return n ? n->Text() : "<none>";
  }
  // The tree as nested texts: "Root(a(b c) d)".
  std::string Outline() const {
    std::function<std::string(TTreeNode*)> one = [&](TTreeNode* N) {
      std::string Out = N->Text();
      if (N->Count() == 0) return Out;
      Out += "(";
      for (int i = 0; i < N->Count(); ++i) Out += (i ? " " : "") + one(N->Item(i));
      return Out + ")";
    };
    TTreeNode* First = Page->tvUserAccount->Items()->GetFirstNode();
    return First ? one(First) : "";
  }
  TTreeNode* Node(const std::string& Text, int Nth = 0) const {
    for (int i = 0; i < Page->tvUserAccount->Items()->Count(); ++i) {
      TTreeNode* n = Page->tvUserAccount->Items()->Item(i);
      if (n->Text() == Text && Nth-- == 0) return n;
    }
    return nullptr;
  }
  // The middle of the row that shows N (scanning the tree's rows).
  TPoint RowPoint(TTreeNode* N) const {
    TTreeView* Tv = Page->tvUserAccount;
    const int X = 4 + N->Level() * 16 + 20;
    int First = -1, Last = -1;
    for (int Y = 0; Y < Tv->ClientHeight(); ++Y)
      if (Tv->GetNodeAt(X, Y) == N) {
        if (First < 0) First = Y;
        Last = Y;
      }
    return First < 0 ? TPoint{-1, -1} : TPoint{X, (First + Last) / 2};
  }
  // Drags with the mouse, through the drag manager, from the Nth node
  // showing From to the Mth showing To ("" for the empty space below the
  // rows); every group open, as a user would have them.
  void DragNode(const std::string& From, int Nth, const std::string& To, int Mth) {
    TTreeView* Tv = Page->tvUserAccount;
    Tv->FullExpand();
    TTreeNode* Source = Node(From, Nth);
    ASSERT_NE(Source, nullptr) << From;
    const TPoint S = RowPoint(Source);
    ASSERT_GE(S.Y, 0) << From;
    TPoint T{S.X + 30, S.Y};
    if (To.empty()) {
      T.Y = RowPoint(Tv->Items()->Item(Tv->Items()->Count() - 1)).Y + 20;
      ASSERT_LT(T.Y, Tv->ClientHeight());
      ASSERT_EQ(Tv->GetNodeAt(T.X, T.Y), nullptr);
    } else if (TTreeNode* Target = Node(To, Mth); Target != Source) {
      ASSERT_NE(Target, nullptr) << To;
      T = RowPoint(Target);
    }
    Tv->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(S.X, S.Y));
    ASSERT_EQ(Tv->Dragging(), Source->Parent() != nullptr) << "only linked nodes are picked up";
    Tv->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM((S.X + T.X) / 2, (S.Y + T.Y) / 2 + 6));
    Tv->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(T.X, T.Y));
    Tv->Perform(WM_LBUTTONUP, 0, MAKELPARAM(T.X, T.Y));
    ASSERT_FALSE(Tv->Dragging());
  }
  std::vector<std::string> Row(int R) const {
    std::vector<std::string> out;
    for (int c = 0; c < 5; ++c) out.push_back(Page->grdAccess->Cells(c, R));
    return out;
  }
};

using AccountsPage = Fixture;

TEST_F(AccountsPage, ShowsEveryLinkAsANodeAndTheSelectedItemByItsKind) {
  Open();
  const std::string Root = M->Root().Account;
  EXPECT_EQ(NodeTexts(), (std::vector<std::string>{Root, "sales", "ann", "bob", "accounts", "bob", "subacc"}));
  EXPECT_EQ(Form->Caption(), "User Info...");

  // The root: no attributes, no grid, no depart.
  EXPECT_FALSE(Page->edtCode->Enabled());
  EXPECT_FALSE(Page->edtPassword->Enabled());
  EXPECT_TRUE(Page->btnAddUser->Enabled());
  EXPECT_TRUE(Page->btnDeleteUser->Enabled());
  EXPECT_FALSE(Page->btnApartUser->Enabled());
  EXPECT_FALSE(Page->btnProperties->Enabled());
  EXPECT_FALSE(Page->edtCurLevel->Enabled());
  EXPECT_EQ(Page->grdAccess->RowCount(), 2);
  EXPECT_EQ(Row(1), std::vector<std::string>(5, ""));
  EXPECT_FALSE(Page->btnSave->Enabled());
  EXPECT_FALSE(Page->btnAbort->Enabled());

  // A user under its second group: that link's level and parent, its entries,
  // and never its stored password.
  ASSERT_TRUE(Select("bob", 1));
  EXPECT_EQ(Page->edtCode->Text(), "BOB");
  EXPECT_EQ(Page->edtDescription->Text(), "Bob B");
  EXPECT_EQ(Page->edtPassword->Text(), "");
  EXPECT_EQ(Page->edtPassword->PasswordChar(), '*');
  EXPECT_EQ(Page->edtCurParent->Text(), "accounts");
  EXPECT_EQ(Page->edtCurLevel->Text(), "2");
  EXPECT_EQ(Row(1), (std::vector<std::string>{"SHOP", "ORDERS", "1", "OWNER", "DATE"}));
  EXPECT_TRUE(Page->RowFilled(1));
  EXPECT_TRUE(Page->btnApartUser->Enabled());
  EXPECT_FALSE(Page->btnAddUser->Enabled());
  EXPECT_TRUE(Page->btnProperties->Enabled());
  ASSERT_TRUE(Select("bob", 0));
  EXPECT_EQ(Page->edtCurParent->Text(), "sales");
  EXPECT_EQ(Page->edtCurLevel->Text(), "5");

  // A group: no password, may take users.
  ASSERT_TRUE(Select("subacc"));
  EXPECT_TRUE(Page->edtCode->Enabled());
  EXPECT_FALSE(Page->edtPassword->Enabled());
  EXPECT_TRUE(Page->btnAddUser->Enabled());
  EXPECT_FALSE(Page->btnApartUser->Enabled());
  EXPECT_FALSE(Page->RowFilled(1));
  EXPECT_FALSE(M->Modified()); // looking changes nothing

  QApplication::processEvents();
  QWidget* W = WidgetOf(Form);
  ASSERT_NE(W, nullptr);
  EXPECT_TRUE(W->grab().toImage().save(QString::fromStdString(qx::test::PicturePath("qx20_user_accounts.png"))));
}

TEST_F(AccountsPage, EditsRenameAGroupEverywhereAndSaveKeepsLinksLevelsAndTheNewPasswordHash) {
  Open();
  ASSERT_TRUE(Select("sales"));
  Type(Page->edtCode, "sls");
  EXPECT_TRUE(Page->btnSave->Enabled());
  EXPECT_TRUE(Page->btnAbort->Enabled());
  ASSERT_TRUE(Select("ann")); // the move applies the edits
  EXPECT_EQ(M->FindCode("SAL"), nullptr);
  ASSERT_NE(M->FindCode("SLS"), nullptr);
  EXPECT_GE(M->FindCode("ANN")->IndexOfParent("SLS"), 0);
  EXPECT_GE(M->FindCode("BOB")->IndexOfParent("SLS"), 0);
  EXPECT_GE(M->Root().IndexOfChild("SLS"), 0);

  Type(Page->edtPassword, "fresh pw");
  Type(Page->edtCurLevel, "4");
  Page->udErrTimes->SetPosition(-1);
  Page->chkQuitOnError->SetChecked(false);
  Page->btnSave->Click();
  EXPECT_FALSE(M->Modified());
  EXPECT_FALSE(Page->btnSave->Enabled());
  EXPECT_TRUE(shelltest::Dialogs().Texts.empty());

  TQXUserManager Loaded;
  ASSERT_TRUE(Loaded.LoadFromProject(Project));
  qxshell::TQXUserItem* Ann = Loaded.FindCode("ANN");
  ASSERT_NE(Ann, nullptr);
  EXPECT_TRUE(Ann->CheckPassword("fresh pw"));
  EXPECT_EQ(Ann->StoredPassword().find("fresh"), std::string::npos);
  EXPECT_EQ(
      Loaded.FindCode("SLS")->Children[static_cast<size_t>(Loaded.FindCode("SLS")->IndexOfChild("ANN"))].second.Level,
      '4');
  qxshell::TQXUserItem* Bob = Loaded.FindCode("BOB");
  EXPECT_GE(Bob->IndexOfParent("SLS"), 0);
  EXPECT_GE(Bob->IndexOfParent("ACC"), 0);
  EXPECT_TRUE(Bob->CheckPassword("pw-BOB")); // an untouched password stays
  EXPECT_EQ(Loaded.ErrTimes, -1);
  EXPECT_FALSE(Loaded.QuitOnError);
}

TEST_F(AccountsPage, AnInvalidCodeKeepsTheSelectionAndAbortDropsEveryChange) {
  Open();
  ASSERT_TRUE(Select("ann"));
  Type(Page->edtCode, "AN");
  Select("sales");
  EXPECT_EQ(Selected(), "ann");
  EXPECT_EQ(shelltest::Dialogs().Texts, std::vector<std::string>{"CODE should be three chars."});
  EXPECT_EQ(M->FindCode("ANN")->Code, "ANN");

  Type(Page->edtCode, "ANN");
  Type(Page->edtDescription, "changed");
  ASSERT_TRUE(Select("sales"));
  EXPECT_EQ(M->FindCode("ANN")->Description, "changed");
  shelltest::Dialogs().Texts.clear();
  shelltest::Dialogs().Answer = 7; // No: nothing happens
  Page->btnAbort->Click();
  EXPECT_EQ(M->FindCode("ANN")->Description, "changed");
  shelltest::Dialogs().Answer = 6;
  Page->btnAbort->Click();
  EXPECT_EQ(shelltest::Dialogs().Texts, std::vector<std::string>(2, "Are you sure to abandon the change to USER?"));
  // Nothing was saved: the project holds no users, and the login stays.
  EXPECT_EQ(M->Count(), 0);
  EXPECT_FALSE(Page->btnSave->Enabled());
  EXPECT_EQ(M->LoggedInCode(), "ANN");
}

TEST_F(AccountsPage, DepartAndDeleteAskFirstAndRebuildTheTree) {
  Open();
  const std::string Root = M->Root().Account;
  ASSERT_TRUE(Select("bob", 1));
  shelltest::Dialogs().Answer = 7;
  Page->btnApartUser->Click();
  EXPECT_GE(M->FindCode("BOB")->IndexOfParent("ACC"), 0);
  shelltest::Dialogs().Answer = 6;
  Page->btnApartUser->Click();
  EXPECT_LT(M->FindCode("BOB")->IndexOfParent("ACC"), 0);
  EXPECT_GE(M->FindCode("BOB")->IndexOfParent("SAL"), 0);
  EXPECT_EQ(NodeTexts(), (std::vector<std::string>{Root, "sales", "ann", "bob", "accounts", "subacc"}));
  EXPECT_EQ(Selected(), "accounts");
  EXPECT_TRUE(M->Modified());

  ASSERT_TRUE(Select("sales"));
  Page->btnDeleteUser->Click();
  EXPECT_EQ(M->FindCode("SAL"), nullptr);
  EXPECT_EQ(M->FindCode("ANN"), nullptr); // left without parent
  EXPECT_EQ(Selected(), Root);

  ASSERT_TRUE(Select(Root));
  Page->btnDeleteUser->Click();
  EXPECT_EQ(M->Count(), 0);
  EXPECT_EQ(NodeTexts(), std::vector<std::string>{Root});
  EXPECT_EQ(shelltest::Dialogs().Texts,
            (std::vector<std::string>{"Are you sure to apart the user from it's current parent?",
                                      "Are you sure to apart the user from it's current parent?",
                                      "Are you sure to Delete the User? This Action will lead to Data Loss.",
                                      "Are you sure to Delete the User? This Action will lead to Data Loss."}));
}

TEST_F(AccountsPage, WithoutFullRightsThePageOnlyShows) {
  M->Logout();
  ASSERT_TRUE(M->LoginCheck("bob", "pw-BOB"));
  Open();
  ASSERT_TRUE(Select("ann"));
  EXPECT_FALSE(Page->btnAddUser->Enabled() || Page->btnDeleteUser->Enabled() || Page->btnApartUser->Enabled() ||
               Page->btnAddItem->Enabled());
  EXPECT_TRUE(Page->edtCode->ReadOnly());
  // Actions reached some other way change nothing either.
  Page->DeleteUserClick(nullptr);
  Page->ApartUserClick(nullptr);
  Type(Page->edtDescription, "by bob");
  Page->SaveClick(nullptr);
  ASSERT_TRUE(Select("sales"));
  EXPECT_EQ(M->FindCode("ANN")->Description, "Ann A");
  EXPECT_NE(M->FindCode("ANN"), nullptr);
  EXPECT_TRUE(shelltest::Dialogs().Texts.empty());
  TQXUserManager Loaded;
  EXPECT_FALSE(Loaded.LoadFromProject(Project)); // nothing was saved
}

// Drops in the tree: the target must be the root or a group that is not the
// dragged item, not its parent already, and not below it; a user joins the
// target and stays where it was, a group moves.
TEST_F(AccountsPage, DroppingANodeLinksItUnderAnAcceptingTarget) {
  const std::string Start = "RootItem(sales(ann bob) accounts(bob subacc))";
  struct Case {
    const char* Dragged;
    int Nth;
    const char* Target;
    int Mth;
    const char* After; // "" when refused
  };
  const Case Cases[] = {
      {"ann", 0, "accounts", 0, "RootItem(sales(ann bob) accounts(bob subacc ann))"},
      {"ann", 0, "subacc", 0, "RootItem(sales(ann bob) accounts(bob subacc(ann)))"},
      {"subacc", 0, "sales", 0, "RootItem(sales(ann bob subacc) accounts(bob))"},
      {"subacc", 0, "RootItem", 0, "RootItem(sales(ann bob) accounts(bob) subacc)"},
      {"accounts", 0, "sales", 0, "RootItem(sales(ann bob accounts(bob subacc)))"},
      {"bob", 0, "accounts", 0, ""},    // already in that group
      {"bob", 1, "sales", 0, ""},       // the same from its other node
      {"ann", 0, "sales", 0, ""},       // its own parent
      {"ann", 0, "bob", 0, ""},         // a user takes no members
      {"sales", 0, "sales", 0, ""},     // itself
      {"accounts", 0, "subacc", 0, ""}, // below itself
      {"sales", 0, "RootItem", 0, ""},  // already at the top
      {"RootItem", 0, "sales", 0, ""},  // the root stays where it is
      {"ann", 0, "", 0, ""},            // no node under the mouse
  };
  Open();
  for (const Case& C : Cases) {
    SCOPED_TRACE(std::string(C.Dragged) + " onto " + (*C.Target ? C.Target : "nothing"));
    M->SetModified(false);
    Page->BuildTree();
    ASSERT_EQ(Outline(), Start);
    DragNode(C.Dragged, C.Nth, C.Target, C.Mth);
    if (!*C.After) {
      EXPECT_EQ(Outline(), Start);
      EXPECT_FALSE(M->Modified());
    } else {
      EXPECT_EQ(Outline(), C.After);
      EXPECT_TRUE(M->Modified());
      EXPECT_EQ(Selected(), C.Target);
      EXPECT_TRUE(Page->tvUserAccount->Selected()->Expanded());
    }
    // Back to the fixture's tree for the next case.
    M->Clear();
    Record().SetPosition(0);
    M->ReadFrom(&Record());
  }
  EXPECT_TRUE(shelltest::Dialogs().Texts.empty());
}

TEST_F(AccountsPage, ADroppedUserGetsLevelZeroAndTheMovesAreSaved) {
  Open();
  DragNode("ann", 0, "accounts", 0);
  DragNode("subacc", 0, "sales", 0);
  ASSERT_EQ(Outline(), "RootItem(sales(ann bob subacc) accounts(bob ann))");
  // The new link shows its level; the old one keeps its own.
  ASSERT_TRUE(Select("ann", 1));
  EXPECT_EQ(Page->edtCurParent->Text(), "accounts");
  EXPECT_EQ(Page->edtCurLevel->Text(), "0");
  Page->btnSave->Click();
  TQXUserManager Loaded;
  ASSERT_TRUE(Loaded.LoadFromProject(Project));
  qxshell::TQXUserItem* Acc = Loaded.FindCode("ACC");
  ASSERT_GE(Acc->IndexOfChild("ANN"), 0);
  EXPECT_EQ(Acc->Children[static_cast<size_t>(Acc->IndexOfChild("ANN"))].second.Level, '0');
  qxshell::TQXUserItem* Sal = Loaded.FindCode("SAL");
  EXPECT_EQ(Sal->Children[static_cast<size_t>(Sal->IndexOfChild("ANN"))].second.Level, '3');
  EXPECT_GE(Sal->IndexOfChild("SUB"), 0);
  EXPECT_LT(Acc->IndexOfChild("SUB"), 0);
  EXPECT_EQ(Loaded.FindCode("SUB")->Parents.size(), 1u);
}

TEST_F(AccountsPage, TypedEditsAreKeptWhenANodeIsDroppedAndAUserWithoutFullRightsCannotDrop) {
  Open();
  ASSERT_TRUE(Select("ann"));
  Type(Page->edtDescription, "moved ann");
  DragNode("ann", 0, "subacc", 0);
  EXPECT_EQ(M->FindCode("ANN")->Description, "moved ann");
  EXPECT_GE(M->FindCode("ANN")->IndexOfParent("SUB"), 0);

  Form->Free();
  Form = nullptr;
  M->Logout();
  ASSERT_TRUE(M->LoginCheck("bob", "pw-BOB"));
  Open();
  const std::string Before = Outline();
  DragNode("subacc", 0, "sales", 0);
  EXPECT_EQ(Outline(), Before);
  EXPECT_LT(M->FindCode("SUB")->IndexOfParent("SAL"), 0);
}

// The access entries of an item as the project's saved record holds them.
std::vector<qxshell::TDataBaseItem> SavedEntries(const std::string& Project, const char* Code) {
  TQXUserManager Loaded;
  if (!Loaded.LoadFromProject(Project) || !Loaded.FindCode(Code)) return {{"<no record>", "", 0, "", ""}};
  return Loaded.FindCode(Code)->DataBaseAccess;
}

// Fills the access dialog and presses OK (or Cancel when Table is "<cancel>"),
// noting the five values it showed first.
std::function<void(qxshell::TDataAccess*)> Answer(std::vector<std::vector<std::string>>& Shown, const char* Database,
                                                  const char* Table, const char* Level) {
  return [&Shown, Database, Table, Level](qxshell::TDataAccess* f) {
    Shown.push_back(
        {f->cbDataBase->Text(), f->cbTable->Text(), f->edtLevel->Text(), f->edtOwner->Text(), f->edtDate->Text()});
    if (std::string(Table) == "<cancel>") {
      fwtest::ClickAt(f->btnCancel);
      return;
    }
    f->cbDataBase->SetText(Database);
    f->cbTable->SetText(Table);
    f->edtLevel->SetText(Level);
    fwtest::ClickAt(f->btnOK);
  };
}

TEST_F(AccountsPage, AccessRowsAddedThroughTheDialogReachTheManagerAndTheSavedRecord) {
  Open();
  // A group apart from the logged-in user's own (whose entries would take
  // away the rights that editing needs).
  ASSERT_TRUE(Select("subacc"));
  std::vector<std::vector<std::string>> Shown;
  {
    shelltest::StepDriver<qxshell::TDataAccess> D(
        {Answer(Shown, "SHOP", "ORDERS", "2"), Answer(Shown, "SHOP", "ITEMS", "9")});
    Page->btnAddItem->Click();
    Page->btnAddItem->Click();
    ASSERT_EQ(D.Used(), 2u);
  }
  // Each new row opened the dialog on itself, with its defaults.
  EXPECT_EQ(Shown, (std::vector<std::vector<std::string>>(2, {"", "", "0", "Owner", "Date"})));
  EXPECT_EQ(Page->grdAccess->RowCount(), 3);
  EXPECT_EQ(Row(1), (std::vector<std::string>{"SHOP", "ORDERS", "2", "Owner", "Date"}));
  EXPECT_EQ(Row(2), (std::vector<std::string>{"SHOP", "ITEMS", "0", "Owner", "Date"})); // 9 is no level
  const std::vector<qxshell::TDataBaseItem> Both{{"SHOP", "ORDERS", '2', "Owner", "Date"},
                                                 {"SHOP", "ITEMS", '0', "Owner", "Date"}};
  EXPECT_EQ(M->FindCode("SUB")->DataBaseAccess, Both);
  EXPECT_TRUE(Page->btnSave->Enabled());
  Page->btnSave->Click();
  EXPECT_EQ(SavedEntries(Project, "SUB"), Both);

  // Properties on the first row (a double click on the grid does the same);
  // Cancel changes nothing, OK rewrites the row.
  Page->grdAccess->SetRow(1);
  {
    shelltest::StepDriver<qxshell::TDataAccess> D(
        {Answer(Shown, "", "<cancel>", ""), Answer(Shown, "STOCK", "ITEMS", "4")});
    Page->btnProperties->Click();
    Page->grdAccess->DblClick();
    ASSERT_EQ(D.Used(), 2u);
  }
  EXPECT_EQ(Shown[2], (std::vector<std::string>{"SHOP", "ORDERS", "2", "Owner", "Date"}));
  EXPECT_EQ(M->FindCode("SUB")->DataBaseAccess.front(),
            (qxshell::TDataBaseItem{"STOCK", "ITEMS", '4', "Owner", "Date"}));

  // Del Item: the last row goes, and the rest reaches the record on Save.
  Page->btnDelItem->Click();
  EXPECT_EQ(Page->grdAccess->RowCount(), 2);
  Page->btnSave->Click();
  EXPECT_EQ(SavedEntries(Project, "SUB"),
            (std::vector<qxshell::TDataBaseItem>{{"STOCK", "ITEMS", '4', "Owner", "Date"}}));
  // The only row is emptied and unmarked; a second press has nothing to take.
  Page->btnDelItem->Click();
  EXPECT_FALSE(Page->RowFilled(1));
  EXPECT_EQ(Row(1), std::vector<std::string>(5, ""));
  Page->btnDelItem->Click();
  EXPECT_EQ(Page->grdAccess->RowCount(), 2);
  Page->btnSave->Click();
  EXPECT_TRUE(M->FindCode("SUB")->DataBaseAccess.empty());
  EXPECT_TRUE(SavedEntries(Project, "SUB").empty());
  EXPECT_TRUE(shelltest::Dialogs().Texts.empty());
}

TEST_F(AccountsPage, ARowWithoutDatabaseAndTableEndsTheAccessList) {
  Open();
  ASSERT_TRUE(Select("subacc"));
  std::vector<std::vector<std::string>> Shown;
  {
    // The second row's dialog is cancelled: the row keeps its defaults only.
    shelltest::StepDriver<qxshell::TDataAccess> D({Answer(Shown, "SHOP", "ORDERS", "2"),
                                                   Answer(Shown, "", "<cancel>", ""),
                                                   Answer(Shown, "STOCK", "ITEMS", "3")});
    for (int i = 0; i < 3; ++i) Page->btnAddItem->Click();
    ASSERT_EQ(D.Used(), 3u);
  }
  EXPECT_EQ(Page->grdAccess->RowCount(), 4);
  EXPECT_EQ(Row(2), (std::vector<std::string>{"", "", "0", "Owner", "Date"}));
  EXPECT_EQ(M->FindCode("SUB")->DataBaseAccess,
            (std::vector<qxshell::TDataBaseItem>{{"SHOP", "ORDERS", '2', "Owner", "Date"}}));

  // An emptied first row ends the list before anything else.
  Page->grdAccess->SetCells(0, 1, "");
  Page->grdAccess->SetCells(1, 1, "");
  Type(Page->edtDescription, "Sub group");
  ASSERT_TRUE(Page->ApplyEdits());
  EXPECT_TRUE(M->FindCode("SUB")->DataBaseAccess.empty());
}

TEST_F(AccountsPage, TheUserInfoWindowIsMadeOnceAndShownWithoutBlocking) {
  qxshell::ShowUserInfo();
  qxshell::TPrjOptionsFrm* First = qxshell::UserInfoWindow();
  ASSERT_NE(First, nullptr);
  EXPECT_TRUE(First->Visible());
  EXPECT_FALSE(First->FormState().Contains(fsModal));
  First->Hide();
  qxshell::ShowUserInfo();
  EXPECT_EQ(qxshell::UserInfoWindow(), First);
  EXPECT_TRUE(First->Visible());
  qxshell::FreeUserManager(); // closing the project takes the window with it
  EXPECT_EQ(qxshell::UserInfoWindow(), nullptr);
}

} // namespace
