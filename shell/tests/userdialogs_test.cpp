#include <gtest/gtest.h>

#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>

#include "data/qxbde.h"
#include "data/qxdbcom.h"
#include "data/qxdbdefs.h"
#include "db/dbtables.h"
#include "db/engineconfig.h"
#include "db/session.h"
#include "dialogdrive.h"
#include "qxfw/qxproject.h"
#include "shell/userdialogs.h"
#include "shelltest.h"

namespace {

using qxshell::TChangePasswordFrm;
using qxshell::TDataAccess;

// Types the three entries and presses OK.
std::function<void(TChangePasswordFrm*)> Enter(const std::string& Old, const std::string& New,
                                               const std::string& Again) {
  return [=](TChangePasswordFrm* f) {
    f->edtOld->SetText(Old);
    f->edtNew->SetText(New);
    f->edtNew2->SetText(Again);
    fwtest::ClickAt(f->btnOK);
  };
}

struct ChangePassword : ::testing::Test {
  qx::test::ScratchDir Scratch{"qxpassword"};
  const std::string Title = "Project options";
  const std::string Changed = "Congratulations! Password is Changed.";
  void SetUp() override {
    shelltest::Prepare(Scratch);
    shelltest::Dialogs().Texts.clear();
    qxshell::ChangePasswordWrongCount() = 0;
    qxfw::ResetProjectState();
    ASSERT_TRUE(qxfw::OpenOrCreateProjectFile(Scratch / "PASS.QXS"));
  }
  void TearDown() override { qxfw::ResetProjectState(); }
  std::string StoredHash() {
    std::string h;
    qxfw::ReadDesignPassword("", h);
    return h;
  }
};

TEST_F(ChangePassword, WithoutAPasswordTheOldEntryIsEmptyAndTheNewOneIsStoredAsAHash) {
  bool FieldsEmpty = false, Masked = false;
  {
    shelltest::StepDriver<TChangePasswordFrm> D({[&](TChangePasswordFrm* f) {
                                                   FieldsEmpty = f->edtOld->Text().empty() && f->edtNew->Text().empty();
                                                   Masked = f->edtOld->PasswordChar() == '*' &&
                                                            f->edtNew->PasswordChar() == '*' &&
                                                            f->edtNew2->PasswordChar() == '*';
                                                   EXPECT_EQ(f->Caption(), "Change Password...");
                                                 },
                                                 Enter("", "s3cret", "s3cret")});
    EXPECT_TRUE(qxshell::ChangeDesignPassword(Title));
  }
  EXPECT_TRUE(FieldsEmpty);
  EXPECT_TRUE(Masked);
  const std::string Hash = StoredHash();
  EXPECT_EQ(Hash.find("s3cret"), std::string::npos);
  EXPECT_TRUE(qxfw::VerifyPasswordHash(Hash, "s3cret"));
  EXPECT_EQ(shelltest::Dialogs().Texts, std::vector<std::string>{Changed});
}

TEST_F(ChangePassword, TheOldPasswordIsCheckedAgainstTheHashAndTheThirdFailureCancels) {
  ASSERT_TRUE(qxfw::WriteDesignPassword("", "old-pw"));
  const std::string Before = StoredHash();
  std::string OldFieldOnShow = "?";
  {
    shelltest::StepDriver<TChangePasswordFrm> D({[&](TChangePasswordFrm* f) { OldFieldOnShow = f->edtOld->Text(); },
                                                 Enter("Old-pw", "new", "new"), Enter("old-pw", "new", "New"),
                                                 Enter(Before, "new", "new"), Enter("old-pw", "new", "new")});
    EXPECT_FALSE(qxshell::ChangeDesignPassword(Title));
    EXPECT_EQ(D.Used(), 4u); // closed after the third wrong press
  }
  EXPECT_EQ(OldFieldOnShow, ""); // neither the password nor its hash is shown
  EXPECT_EQ(StoredHash(), Before);
  EXPECT_EQ(shelltest::Dialogs().Texts,
            (std::vector<std::string>{"Old Password is uncorrect!", "Two New Passwords is different.",
                                      "Old Password is uncorrect!"}));
  EXPECT_EQ(qxshell::ChangePasswordWrongCount(), 0);

  // The count restarted: one wrong press, then the right one.
  shelltest::Dialogs().Texts.clear();
  {
    shelltest::StepDriver<TChangePasswordFrm> D({Enter("wrong", "new", "new"), Enter("old-pw", "new pw", "new pw")});
    EXPECT_TRUE(qxshell::ChangeDesignPassword(Title));
  }
  EXPECT_TRUE(qxfw::VerifyPasswordHash(StoredHash(), "new pw"));
  EXPECT_EQ(shelltest::Dialogs().Texts, (std::vector<std::string>{"Old Password is uncorrect!", Changed}));
}

TEST_F(ChangePassword, CancelAndTheSamePasswordChangeNothing) {
  ASSERT_TRUE(qxfw::WriteDesignPassword("", "same"));
  const std::string Before = StoredHash();
  {
    shelltest::StepDriver<TChangePasswordFrm> D({[](TChangePasswordFrm* f) {
      f->edtOld->SetText("same");
      f->edtNew->SetText("other");
      f->edtNew2->SetText("other");
      fwtest::ClickAt(f->btnCancel);
    }});
    EXPECT_FALSE(qxshell::ChangeDesignPassword(Title));
  }
  {
    shelltest::StepDriver<TChangePasswordFrm> D({Enter("same", "same", "same")});
    EXPECT_FALSE(qxshell::ChangeDesignPassword(Title));
  }
  EXPECT_EQ(StoredHash(), Before); // not even hashed again
  EXPECT_TRUE(shelltest::Dialogs().Texts.empty());
}

struct DataAccess : ::testing::Test {
  qx::test::ScratchDir Scratch{"qxaccess"};
  std::string Shop, Stock;
  void SetUp() override {
    shelltest::Prepare(Scratch);
    InitApplication();
    auto* Server = shelltest::StartBDEServer(Scratch / "engine.cfg");
    Shop = Scratch / "shop";
    Stock = Scratch / "stock";
    for (const std::string& Dir : {Shop, Stock}) std::filesystem::create_directories(Dir);
    MakeTable(Shop, "orders");
    MakeTable(Shop, "CUSTOMERS");
    MakeTable(Stock, "ITEMS");
    std::ofstream(Shop + "/notes.txt");
    QXCheck(Server->AddStandardAlias("STOCK", Stock));
    QXCheck(Server->AddStandardAlias("SHOP", Shop));
    QXCheck(Server->AddStandardAlias("GONE", Scratch / "missing"));
  }
  void TearDown() override { shelltest::StopBDEServer(); }
  // A DBF table of one text field.
  static void MakeTable(const std::string& Database, const std::string& Table) {
    TQXDataSetDefs D;
    auto Def = std::make_unique<TQXFieldDef>();
    Def->Name = "A";
    Def->Type = ftString;
    Def->Width = Def->Size = 4;
    D.Add(std::move(Def));
    TIndexDefs I(nullptr);
    Variant FV, IV;
    D.SaveToVariant(FV);
    IndexDefsToVariant(&I, IV);
    std::shared_ptr<IQXDBTable> Made;
    QXCheck(GetDefaultDatabaseManager()->GetServer("")->CreateTable(Database, Table, FV, IV, 4, "", Made));
  }
  // Types Text into an emptied combo box as the user would.
  static void Type(TComboBox* C, const std::string& Text) {
    C->SetText("");
    for (char Ch : Text) C->Perform(WM_CHAR, WPARAM(uint8_t(Ch)), 0);
  }
  static std::vector<std::string> Listed(TComboBox* C) {
    std::vector<std::string> Out;
    for (int I = 0; I < C->Items()->Count(); ++I) Out.push_back(C->Items()->Strings(I));
    return Out;
  }
};

TEST_F(DataAccess, ListsDatabasesAndTableBaseNamesAndFollowsTheDatabase) {
  auto* F = new TDataAccess(Application, "SHOP", "orders", "", "Owner", "Date");
  EXPECT_EQ(F->Caption(), "DataBase Access");
  const auto Databases = Listed(F->cbDataBase);
  EXPECT_TRUE(std::is_sorted(Databases.begin(), Databases.end()));
  for (const char* Name : {"GONE", "SHOP", "STOCK"})
    EXPECT_NE(std::find(Databases.begin(), Databases.end(), Name), Databases.end()) << Name;
  EXPECT_EQ(Listed(F->cbTable), (std::vector<std::string>{"CUSTOMERS", "orders"}));
  EXPECT_EQ(F->cbTable->Text(), "orders");
  EXPECT_EQ(F->edtLevel->Text(), "0"); // no level given

  Type(F->cbDataBase, "STOCK");
  EXPECT_EQ(F->cbDataBase->Text(), "STOCK");
  EXPECT_EQ(Listed(F->cbTable), (std::vector<std::string>{"ITEMS"}));
  // A database whose tables cannot be listed keeps the list; a table can be typed.
  Type(F->cbDataBase, "GONE");
  EXPECT_EQ(Listed(F->cbTable), (std::vector<std::string>{"ITEMS"}));
  F->Free();
}

TEST_F(DataAccess, TheLevelReadBackIsZeroUnlessItIsZeroToFive) {
  const std::pair<const char*, const char*> Cases[] = {{"3", "3"}, {"5", "5"}, {"0", "0"}, {"7", "0"},
                                                       {"a", "0"}, {"", "0"},  {" ", "0"}};
  auto* F = new TDataAccess(Application, "", "", "1", "", "");
  for (const auto& [Typed, Read] : Cases) {
    F->edtLevel->SetText(Typed);
    EXPECT_EQ(F->Level(), Read) << "'" << Typed << "'";
  }
  F->Free();
}

TEST_F(DataAccess, OKWritesTheTrimmedEntryBackAndCancelLeavesIt) {
  qxshell::TDataAccessEntry Entry{"SHOP", "orders", "2", "Owner", "Date"};
  {
    shelltest::StepDriver<TDataAccess> D({[](TDataAccess* f) {
      EXPECT_EQ(f->cbDataBase->Text(), "SHOP");
      EXPECT_EQ(f->edtLevel->Text(), "2");
      f->cbDataBase->SetText(" STOCK ");
      f->cbTable->SetText(" ITEMS ");
      f->edtLevel->SetText("9");
      f->edtOwner->SetText(" CLERK ");
      f->edtDate->SetText("SOLD ");
      fwtest::ClickAt(f->btnCancel);
    }});
    EXPECT_FALSE(qxshell::RunDataAccessDialog(Entry));
  }
  EXPECT_EQ(Entry.DataBase, "SHOP");
  EXPECT_EQ(Entry.Level, "2");
  {
    shelltest::StepDriver<TDataAccess> D({[](TDataAccess* f) {
      f->cbDataBase->SetText(" STOCK ");
      f->cbTable->SetText(" ITEMS ");
      f->edtLevel->SetText("4");
      f->edtOwner->SetText(" CLERK ");
      f->edtDate->SetText("SOLD ");
      fwtest::ClickAt(f->btnOK);
    }});
    EXPECT_TRUE(qxshell::RunDataAccessDialog(Entry));
  }
  EXPECT_EQ(Entry.DataBase, "STOCK");
  EXPECT_EQ(Entry.Table, "ITEMS");
  EXPECT_EQ(Entry.Level, "4");
  EXPECT_EQ(Entry.Owner, "CLERK");
  EXPECT_EQ(Entry.Date, "SOLD");
}

} // namespace

// The input box answers the trimmed text on OK and nothing when cancelled,
// whatever was typed; its buttons share one size and spread over the width.
TEST(InputBox, OkAnswersTheTrimmedTextAndCancelAnswersNothing) {
  struct Case {
    const char* Typed;
    bool Ok;
    const char* Answer;
  } const Cases[] = {{"  FrmOrdersCpy ", true, "FrmOrdersCpy"}, {"FrmOrdersCpy", false, ""}, {"   ", true, ""}};
  for (const Case& C : Cases) {
    fwtest::WhenShown<qxshell::TinputBoxFrm>([&](qxshell::TinputBoxFrm* F) {
      EXPECT_EQ(F->Caption(), "Projects Copy Manager");
      EXPECT_EQ(F->lblMessage->Caption(), "Please input a new form name.");
      EXPECT_EQ(F->edtStr->Text(), "Orders");
      EXPECT_EQ(F->btnOK->Caption(), "&Ok");
      EXPECT_EQ(F->btnCancel->Caption(), "Cancel");
      EXPECT_EQ(F->btnOK->Width(), F->btnCancel->Width());
      EXPECT_NEAR(F->btnOK->Left(), F->ClientWidth() - F->btnCancel->Left() - F->btnCancel->Width(), 2);
      F->edtStr->SetText(C.Typed);
      (C.Ok ? F->btnOK : F->btnCancel)->Click();
    });
    EXPECT_EQ(qxshell::InputString("Projects Copy Manager", "Please input a new form name.", "Orders"), C.Answer)
        << C.Typed;
  }
}
