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
