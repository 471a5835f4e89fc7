// The project options dialog driven through its controls: Exit asks only
// after a change, Yes stores and applies, No reads the record again; every
// page's controls load from and write to the options record; the design
// password, the system object names, the database lists, the users page's
// leave step and the user-only mode.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <memory>

#include "data/qxbde.h"
#include "data/qxdbcom.h"
#include "dialogdrive.h"
#include "qxfw/qxprjoptions.h"
#include "qxfw/qxproject.h"
#include "qxfw/qxsystem.h"
#include "shell/prjoptionsform.h"
#include "shell/startup.h"
#include "shell/useraccounts.h"
#include "shell/userdialogs.h"
#include "shell/usermanager.h"
#include "shelltest.h"
#include "testdriver.h"
#include "ui/dialogs.h"
#include "ui/forms.h"
#include "ui/graphics.h"

QWidget* WidgetOf(TWinControl* Control); // the window system's widget of a control

namespace {

using qxshell::TPrjOptionsFrm;

class OptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shelltest::Prepare(Scratch);
    InitApplication();
    const std::string File = Scratch / "OPT.QXS";
    ASSERT_TRUE(qxfw::CreateProjectFile(File));
    ASSERT_TRUE(qxfw::OpenOrCreateProjectFile(File));
    qxfw::LoadProjectOptions(false);
    Form = new TPrjOptionsFrm(Application);
    shelltest::Dialogs().Texts.clear();
    shelltest::Dialogs().Answer = 6;
  }
  void TearDown() override {
    DialogHook = nullptr;
    if (Form) Form->Free();
    qxshell::TQXUserManager::FreeInstance();
    qxfw::ResetProjectOptions();
    qxfw::ResetProjectState();
  }
  // Replaces an edit's text as typing does.
  static void Type(TEdit* Edit, const std::string& Text) {
    Edit->SelectAll();
    Edit->SetSelText(Text);
  }
  // A click on the page's tab.
  void ClickTab(TTabSheet* Sheet) {
    const TRect R = Form->Pages->TabRect(Sheet->TabIndex());
    ASSERT_FALSE(IsRectEmpty(R));
    Form->Pages->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
    Form->Pages->Perform(WM_LBUTTONUP, 0, MAKELPARAM((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
  }
  static std::vector<std::string> Listed(TStrings* S) {
    std::vector<std::string> Out;
    for (int I = 0; I < S->Count(); ++I) Out.push_back(S->Strings(I));
    return Out;
  }
  static qxfw::TPrjOptionsMan* Options() { return qxfw::GetProjectOptions(); }
  // The record as a new load reads it.
  static std::unique_ptr<qxfw::TPrjOptionsMan> Stored() {
    auto O = std::make_unique<qxfw::TPrjOptionsMan>();
    O->Load();
    return O;
  }
  // Leaves the dialog with saving and opens it again on the stored record.
  void SaveAndReopen() {
    shelltest::Dialogs().Answer = 6;
    Form->ExitClick(Form->ExitBtn);
    ASSERT_EQ(Form->ModalResult(), mrOk);
    Form->Free();
    Form = nullptr;
    qxfw::ResetProjectOptions();
    qxfw::LoadProjectOptions(false);
    Form = new TPrjOptionsFrm(Application);
  }
  void SavePicture(TTabSheet* Page, const char* File) {
    Form->Pages->SetActivePage(Page);
    Form->Show();
    QApplication::processEvents();
    QWidget* W = WidgetOf(Form);
    ASSERT_NE(W, nullptr);
    EXPECT_TRUE(W->grab().toImage().save(QString::fromStdString(qx::test::PicturePath(File))));
    Form->Hide();
  }
  qx::test::ScratchDir Scratch{"qxshell"};
  TPrjOptionsFrm* Form = nullptr;
};

TEST_F(OptionsTest, ExitWithoutChangesAsksNothing) {
  EXPECT_FALSE(Options()->Modified) << "filling the controls is no change";
  EXPECT_EQ(Form->HintSecond->GetText(), "5");
  Form->ExitClick(Form->ExitBtn);
  EXPECT_TRUE(shelltest::Dialogs().Texts.empty()) << ::testing::PrintToString(shelltest::Dialogs().Texts);
  EXPECT_EQ(Form->ModalResult(), 1);
}

TEST_F(OptionsTest, TheMenuCommandShowsTheDialogModallyWithTheDesignerShortCutsOff) {
  Form->Free();
  Form = nullptr;
  std::vector<std::string> Log;
  qxshell::DesignerKit().EnableSystemShortCuts = [&](bool On) { Log.push_back(On ? "on" : "off"); };
  fwtest::WhenShown<TPrjOptionsFrm>([&](TPrjOptionsFrm* F) {
    Log.push_back("shown " + F->Caption());
    Type(F->AppTitle, "Shop");
    F->ExitBtn->Click();
  });
  qxshell::ShowProjectOptions(nullptr);
  qxshell::DesignerKit().EnableSystemShortCuts = nullptr;
  EXPECT_EQ(Log, (std::vector<std::string>{"off", "shown Project options Setting...", "on"}));
  EXPECT_EQ(Stored()->AppTitle, "Shop");
  EXPECT_EQ(shelltest::Dialogs().Texts, std::vector<std::string>{"The Project Options were modified. Save it?"});
}

TEST_F(OptionsTest, FullModeShowsTheFivePagesAndUserModeOnlyTheAccounts) {
  EXPECT_EQ(Form->Caption(), "Project options Setting...");
  EXPECT_EQ(Form->Pages->TabCaptions(),
            (std::vector<std::string>{"Application", "Security Manager", "User Account", "Misc", "DataBase"}));
  EXPECT_EQ(Form->Pages->ActivePage(), Form->ApplicationPage);
  EXPECT_EQ(Form->UserAccounts->Parent(), Form->UserAccountPage);

  auto* User = new TPrjOptionsFrm(Application, false);
  EXPECT_EQ(User->Caption(), "User Info...");
  EXPECT_EQ(User->Pages->TabCaptions(), std::vector<std::string>{"User Account"});
  EXPECT_EQ(User->Pages->ActivePage(), User->UserAccountPage);
  User->Show();
  EXPECT_FALSE(User->FormState().Contains(fsModal));
  User->ExitClick(User->ExitBtn);
  EXPECT_FALSE(User->Visible()) << "Exit hides the user window";
  EXPECT_EQ(User->ModalResult(), 0);
  User->Free();
}

TEST_F(OptionsTest, YesStoresTheHintInMillisecondsAndAppliesTheTitle) {
  Type(Form->HintSecond, "3");
  Type(Form->AppTitle, "Orders");
  EXPECT_TRUE(Options()->Modified);
  shelltest::Dialogs().Answer = 6; // Yes
  Form->ExitClick(Form->ExitBtn);
  EXPECT_EQ(shelltest::Dialogs().Texts, std::vector<std::string>{"The Project Options were modified. Save it?"});
  EXPECT_FALSE(Options()->Modified);
  EXPECT_EQ(Stored()->HintSecond, 3000);
  EXPECT_EQ(Stored()->AppTitle, "Orders");
  EXPECT_EQ(Application->Title(), "Orders");
}

TEST_F(OptionsTest, NoReadsTheRecordAgain) {
  Form->EnableLog->SetChecked(true);
  Type(Form->HintSecond, "11");    // out of range: the stored value stays
  shelltest::Dialogs().Answer = 7; // No
  Form->ExitClick(Form->ExitBtn);
  shelltest::Dialogs().Answer = 6;
  EXPECT_EQ(shelltest::Dialogs().Texts.size(), 1u);
  EXPECT_FALSE(Options()->EnableLog);
  EXPECT_FALSE(Stored()->EnableLog);
  EXPECT_EQ(Options()->HintSecond, 5000);
}

TEST_F(OptionsTest, UserDefineTakesTheTrayBoxesAndTheDatabaseBoxItsFiveControls) {
  EXPECT_FALSE(Form->TrayDefineText->Enabled());
  Form->TrayShowDefine->SetChecked(true);
  Form->TrayDefineClick(Form->TrayShowDefine);
  EXPECT_TRUE(Form->TrayDefineText->Enabled());
  EXPECT_FALSE(Form->TrayShowAppTitle->Enabled());
  EXPECT_FALSE(Form->TrayShowPrjName->Enabled());
  EXPECT_TRUE(Form->ComputerName->Enabled());
  Form->DataBaseSetting->SetChecked(false);
  Form->DataBaseSettingClick(Form->DataBaseSetting);
  for (TControl* C : std::initializer_list<TControl*>{Form->ComputerName, Form->ServerName, Form->DatabaseName,
                                                      Form->WhileChar, Form->WhileCharCS})
    EXPECT_FALSE(C->Enabled()) << C->Name();
  EXPECT_TRUE(Options()->Modified);
}

// Every page's controls, changed as a user changes them, reach the record and
// come back into a new dialog.
TEST_F(OptionsTest, EveryControlWritesItsOptionAndReadsItBack) {
  // An icon file to load, and the answers of the file and font dialogs.
  TBitmap Bmp;
  Bmp.SetSize(16, 16);
  Bmp.Canvas()->Brush().SetColor(clRed);
  Bmp.Canvas()->FillRect(Rect(0, 0, 16, 16));
  TIcon Made;
  Made.SetImage(Bmp);
  TBytes IcoBytes;
  Made.SaveToBytes(IcoBytes);
  const std::string Ico = Scratch / "tray.ico";
  std::ofstream(Ico, std::ios::binary).write(reinterpret_cast<const char*>(IcoBytes.data()), IcoBytes.size());
  std::vector<std::string> Asked;
  DialogHook = [&](TDialogRequest& R) {
    Asked.push_back(R.Kind);
    if (R.Kind == "open") R.Value = Ico;
    if (R.Kind == "font") {
      auto* D = static_cast<TFontDialog*>(R.Dialog);
      D->Font()->SetName("Liberation Serif");
      D->Font()->SetSize(14);
    }
    return int(mrOk);
  };

  EXPECT_EQ(Form->MsgFontLabel->Caption(), "MS Sans Serif 11 pt");
  EXPECT_EQ(Listed(Form->SysObjNames->Items()),
            (std::vector<std::string>{"_Sys_Env_Obj", "_Sys_Prj_Obj", "_Sys_User_Info", "_Sys_Qx20_Api"}));
  EXPECT_EQ(Form->DefaultShortCut->HotKey(), 113);

  // Application
  Type(Form->AppTitle, "Orders");
  Type(Form->AppHlpFile, "orders.hlp");
  Form->TrayShowDefine->SetChecked(true);
  Type(Form->TrayDefineText, "Order desk");
  Form->LoadTrayIcon->Click();
  EXPECT_EQ(Form->TrayIcon->Picture()->GetWidth(), 16);
  // Misc
  Form->ShowGoMove->SetChecked(true);
  Form->CanModifyPhrase->SetChecked(true);
  Form->ShowSwitchState->SetChecked(false);
  Form->ShowGoDesign->SetChecked(true);
  Form->EnableMultiUser->SetChecked(true);
  Form->EnableLog->SetChecked(true);
  Form->HintSecondSpin->SetPosition(3);
  Form->MsgFontBtn->Click();
  EXPECT_EQ(Form->MsgFontLabel->Caption(), "Liberation Serif 14 pt");
  Form->DefaultShortCut->Perform(WM_KEYDOWN, VK_F5, 0);
  Form->DefaultShortCut->Perform(CM_EXIT, 0, 0);
  Form->PrjPath->SetItemIndex(1);
  Form->PhraseSrc->SetItemIndex(1);
  Form->SysObjNames->SetItemIndex(2);
  fwtest::WhenShown<qxshell::TSysObjFrm>([](qxshell::TSysObjFrm* F) {
    EXPECT_EQ(F->edtOldName->Text(), "_Sys_User_Info");
    F->edtNewName->SetText("  _Users2 ");
    F->OKClick(F->btnOK);
  });
  Form->ChangeName->Click();
  // DataBase
  Form->DataBaseSetting->SetChecked(false);
  Form->WhileCharSpin->SetPosition(65);
  Type(Form->WhileCharCS, "66");
  EXPECT_EQ(Asked, (std::vector<std::string>{"open", "font"}));

  SaveAndReopen();
  const auto S = Stored();
  EXPECT_EQ(S->AppTitle, "Orders");
  EXPECT_EQ(S->AppHlpFile, "orders.hlp");
  EXPECT_TRUE(S->TrayShowDefine);
  EXPECT_EQ(S->TrayDefineText, "Order desk");
  EXPECT_EQ(S->TrayIcon().GetWidth(), 16);
  EXPECT_TRUE(S->ShowGoMove && S->CanModifyPhrase && !S->ShowSwitchState && S->ShowGoDesign && S->EnableMultiUser &&
              S->EnableLog);
  EXPECT_EQ(S->HintSecond, 3000);
  EXPECT_EQ(S->MsgFont().GetName(), "Liberation Serif");
  EXPECT_EQ(S->MsgFont().GetSize(), 14);
  EXPECT_EQ(S->DefaultShortCut, int(VK_F5) | int(scAlt)) << "a key alone takes Alt";
  EXPECT_TRUE(S->PrjPath);
  EXPECT_TRUE(S->PhraseSrc);
  EXPECT_EQ(S->SysUserInfo, "_Users2");
  EXPECT_EQ(S->SysEnvObjName, "_Sys_Env_Obj");
  EXPECT_FALSE(S->DataBaseSetting);
  EXPECT_EQ(S->WhileChar, 65);
  EXPECT_EQ(S->WhileCharCS, 66);

  // The new dialog shows what was stored.
  EXPECT_EQ(Form->AppTitle->GetText(), "Orders");
  EXPECT_TRUE(Form->TrayShowDefine->Checked());
  EXPECT_FALSE(Form->TrayShowAppTitle->Enabled());
  EXPECT_EQ(Form->TrayIcon->Picture()->GetWidth(), 16);
  EXPECT_FALSE(Form->ShowSwitchState->Checked());
  EXPECT_EQ(Form->HintSecond->GetText(), "3");
  EXPECT_EQ(Form->MsgFontLabel->Caption(), "Liberation Serif 14 pt");
  EXPECT_EQ(Form->DefaultShortCut->HotKey(), int(VK_F5) | int(scAlt));
  EXPECT_EQ(Form->PhraseSrc->ItemIndex(), 1);
  EXPECT_EQ(Form->SysObjNames->Items()->Strings(2), "_Users2");
  EXPECT_FALSE(Form->DataBaseSetting->Checked());
  EXPECT_FALSE(Form->ServerName->Enabled());
  EXPECT_EQ(Form->WhileCharCS->GetText(), "66");
  EXPECT_FALSE(Options()->Modified);

  // A double click on a picture puts the default icon back after asking.
  shelltest::Dialogs().Texts.clear();
  shelltest::Dialogs().Answer = 7;
  Form->IconDblClick(Form->TrayIcon);
  EXPECT_EQ(Options()->TrayIcon().GetWidth(), 16);
  shelltest::Dialogs().Answer = 6;
  Form->IconDblClick(Form->TrayIcon);
  EXPECT_EQ(Options()->TrayIcon().GetWidth(), Options()->DefaultIcon().GetWidth());
  EXPECT_EQ(shelltest::Dialogs().Texts,
            std::vector<std::string>(2, "Do you really want to reset to the QX Default Icon?"));
}

TEST_F(OptionsTest, AnEmptiedShortCutIsRefusedAndAKeyAloneTakesAlt) {
  THotKey* Key = Form->DefaultShortCut;
  Key->Perform(WM_KEYDOWN, VK_BACK, 0); // empties the box
  EXPECT_EQ(Key->HotKey() & 0xFF, 0);
  Key->Perform(CM_EXIT, 0, 0);
  EXPECT_EQ(Key->HotKey(), 113) << "leaving an empty box brings the stored key back";
  EXPECT_FALSE(Options()->Modified);
  Key->Perform(WM_KEYDOWN, 'K', 0);
  EXPECT_EQ(Key->HotKey(), scAlt | 'K');
  Key->Perform(CM_EXIT, 0, 0);
  EXPECT_TRUE(Options()->Modified);
}

TEST_F(OptionsTest, ChangeNameRefusesWhatIsNoIdentifier) {
  const struct {
    const char* Typed;
    bool Accepted;
    const char* Name;
  } Cases[] = {
      {"", false, ""},       {"   ", false, ""},         {"my obj", false, "my obj"}, {"1abc", false, "1abc"},
      {"a-b", false, "a-b"}, {" _Env2 ", true, "_Env2"}, {"Env_9", true, "Env_9"},
  };
  for (const auto& C : Cases) {
    shelltest::Dialogs().Texts.clear();
    auto* F = new qxshell::TSysObjFrm(Application, "_Sys_Env_Obj");
    EXPECT_EQ(F->Caption(), "New System Object Name:");
    EXPECT_TRUE(F->edtOldName->ReadOnly());
    EXPECT_FALSE(F->edtOldName->TabStop());
    F->edtNewName->SetText(C.Typed);
    F->OKClick(F->btnOK);
    if (C.Accepted) {
      EXPECT_EQ(F->ModalResult(), mrOk) << C.Typed;
      EXPECT_EQ(F->NewName, C.Name);
      EXPECT_TRUE(shelltest::Dialogs().Texts.empty());
    } else {
      EXPECT_EQ(F->ModalResult(), 0) << C.Typed;
      EXPECT_EQ(shelltest::Dialogs().Texts,
                std::vector<std::string>{std::string("Sorry, ") + C.Name + " not a valid name!"});
    }
    F->Free();
  }
  // Cancel leaves the list as it was; nothing is marked changed.
  fwtest::WhenShown<qxshell::TSysObjFrm>([](qxshell::TSysObjFrm* F) { F->SetModalResult(mrCancel); });
  Form->ChangeName->Click();
  EXPECT_EQ(Form->SysObjNames->Items()->Strings(0), "_Sys_Env_Obj");
  EXPECT_FALSE(Options()->Modified);
}

TEST_F(OptionsTest, TheInputMethodListHoldsTheScreensMethodsAndKeepsAStoredOne) {
  EXPECT_EQ(Listed(Form->DefaultIme->Items()), std::vector<std::string>{""}) << "no input methods: the empty default";
  struct ImesScope {
    ImesScope() {
      Screen->Imes()->Add("Pinyin");
      Screen->Imes()->Add("Anthy");
    }
    ~ImesScope() { Screen->Imes()->Clear(); }
  } Imes;
  Form->Free();
  qxfw::ResetProjectOptions();
  qxfw::LoadProjectOptions(false);
  Form = new TPrjOptionsFrm(Application);
  EXPECT_EQ(Listed(Form->DefaultIme->Items()), (std::vector<std::string>{"Pinyin", "Anthy"}));
  EXPECT_EQ(Form->DefaultIme->Text(), "Pinyin") << "the screen's first method is the default";
  Form->DefaultIme->Perform(WM_CHAR, 'A', 0);
  ASSERT_EQ(Form->DefaultIme->Text(), "Anthy");
  SaveAndReopen();
  EXPECT_EQ(Stored()->DefaultIme, "Anthy");
  EXPECT_EQ(Form->DefaultIme->Text(), "Anthy");

  // A screen without that method still lists the stored one, so that saving
  // other options does not lose it.
  Screen->Imes()->Delete(1);
  Form->Free();
  Form = new TPrjOptionsFrm(Application);
  EXPECT_EQ(Listed(Form->DefaultIme->Items()), (std::vector<std::string>{"Pinyin", "Anthy"}));
  EXPECT_EQ(Form->DefaultIme->Text(), "Anthy");
}

TEST_F(OptionsTest, ClearLogDeletesBothFormLogsWithoutAsking) {
  std::vector<std::string> Logs;
  for (bool Log : {true, false}) {
    Logs.push_back(qxfw::GetFormLogFileName(Log));
    ASSERT_FALSE(Logs.back().empty());
    std::ofstream(Logs.back()) << "logged";
  }
  ASSERT_NE(Logs[0], Logs[1]);
  Form->ClearLog->Click();
  for (const std::string& File : Logs) EXPECT_FALSE(std::filesystem::exists(File)) << File;
  EXPECT_TRUE(shelltest::Dialogs().Texts.empty());
  Form->ClearLog->Click(); // nothing left to delete: no error
  EXPECT_TRUE(shelltest::Dialogs().Texts.empty());
}

TEST_F(OptionsTest, TheSecurityPageChangesTheDesignPassword) {
  qxshell::ChangePasswordWrongCount() = 0;
  ASSERT_TRUE(qxfw::WriteDesignPassword("", "old-pw"));
  std::string OldShown = "?";
  fwtest::WhenShown<qxshell::TChangePasswordFrm>([&](qxshell::TChangePasswordFrm* F) {
    OldShown = F->edtOld->Text();
    F->edtOld->SetText("wrong");
    F->edtNew->SetText("new-pw");
    F->edtNew2->SetText("new-pw");
    F->OKClick(F->btnOK); // refused: the dialog stays
    F->edtOld->SetText("old-pw");
    F->OKClick(F->btnOK);
  });
  EXPECT_EQ(Form->ChangePassword->Caption(), "&Change...");
  EXPECT_EQ(Form->DesignPassword->Caption(), "Designer's Password");
  Form->ChangePassword->Click();
  EXPECT_EQ(OldShown, "");
  std::string Hash;
  ASSERT_TRUE(qxfw::ReadDesignPassword("", Hash));
  EXPECT_EQ(Hash.find("new-pw"), std::string::npos);
  EXPECT_TRUE(qxfw::VerifyPasswordHash(Hash, "new-pw"));
  EXPECT_FALSE(qxfw::VerifyPasswordHash(Hash, "old-pw"));
  EXPECT_EQ(shelltest::Dialogs().Texts,
            (std::vector<std::string>{"Old Password is uncorrect!", "Congratulations! Password is Changed."}));
  EXPECT_FALSE(Options()->Modified) << "the password is no option of the record";
}

TEST_F(OptionsTest, PicturesOfTheSecurityAndMiscPages) {
  SavePicture(Form->SecurityPage, "qx20_options_security.png");
  SavePicture(Form->MiscPage, "qx20_options_misc.png");
}

// Leaving the User Account page applies the shown item's edits (a refused
// code keeps the page) and asks to save changed users.
TEST_F(OptionsTest, LeavingTheUsersPageAppliesAndAsksToSave) {
  Form->Free();
  qxshell::TQXUserManager* M = qxshell::TQXUserManager::Instance();
  auto Group = std::make_unique<qxshell::TQXUserItem>();
  Group->Code = "SAL";
  Group->Account = "sales";
  qxshell::TQXUserItem* Raw = Group.get();
  M->AppendItem(std::move(Group));
  M->LinkChild(&M->Root(), Raw, '0');
  Form = new TPrjOptionsFrm(Application);
  qxshell::TUserAccountPage* Page = Form->UserAccounts;
  auto SelectSales = [&] {
    for (int I = 0; I < Page->tvUserAccount->Items()->Count(); ++I)
      if (Page->tvUserAccount->Items()->Item(I)->Text() == "sales")
        Page->tvUserAccount->SetSelected(Page->tvUserAccount->Items()->Item(I));
  };

  ClickTab(Form->UserAccountPage);
  ASSERT_EQ(Form->Pages->ActivePage(), Form->UserAccountPage);
  SelectSales();
  Type(Page->edtCode, "SA");
  ClickTab(Form->MiscPage);
  EXPECT_EQ(Form->Pages->ActivePage(), Form->UserAccountPage);
  EXPECT_EQ(shelltest::Dialogs().Texts, std::vector<std::string>{"CODE should be three chars."});

  // No drops the change: the project holds no users yet.
  shelltest::Dialogs().Texts.clear();
  Type(Page->edtCode, "SLS");
  shelltest::Dialogs().Answer = 7;
  ClickTab(Form->MiscPage);
  EXPECT_EQ(Form->Pages->ActivePage(), Form->MiscPage);
  EXPECT_EQ(shelltest::Dialogs().Texts, std::vector<std::string>{"The UserAccounts were modified. Save it?"});
  EXPECT_EQ(M->FindCode("SLS"), nullptr);
  EXPECT_FALSE(M->Modified());

  // Exit with changed users: Yes saves them and closes.
  M->AppendItem(std::make_unique<qxshell::TQXUserItem>());
  M->Items(0)->Code = "ACC";
  M->Items(0)->Account = "accounts";
  M->LinkChild(&M->Root(), M->Items(0), '0');
  Page->BuildTree();
  ClickTab(Form->UserAccountPage);
  for (int I = 0; I < Page->tvUserAccount->Items()->Count(); ++I)
    if (Page->tvUserAccount->Items()->Item(I)->Text() == "accounts")
      Page->tvUserAccount->SetSelected(Page->tvUserAccount->Items()->Item(I));
  Type(Page->edtDescription, "Accounting");
  shelltest::Dialogs().Texts.clear();
  shelltest::Dialogs().Answer = 6;
  Form->ExitClick(Form->ExitBtn);
  EXPECT_EQ(shelltest::Dialogs().Texts, std::vector<std::string>{"The UserAccounts were modified. Save it?"});
  EXPECT_EQ(Form->ModalResult(), mrOk);
  EXPECT_FALSE(M->Modified());
  qxshell::TQXUserManager Loaded;
  ASSERT_TRUE(Loaded.LoadFromProject(qxfw::GetProjectFileName()));
  ASSERT_NE(Loaded.FindCode("ACC"), nullptr);
  EXPECT_EQ(Loaded.FindCode("ACC")->Description, "Accounting");
}

// The DataBase page over the data layer's database manager.
class DatabaseListsTest : public OptionsTest {
 protected:
  void SetUp() override {
    shelltest::Prepare(Scratch);
    InitApplication();
    auto* Server = shelltest::StartBDEServer(Scratch / "engine.cfg");
    for (const char* Name : {"STOCK", "SHOP"}) {
      std::filesystem::create_directories(Scratch / Name);
      QXCheck(Server->AddStandardAlias(Name, Scratch / Name));
    }
    OptionsTest::SetUp();
  }
  void TearDown() override {
    OptionsTest::TearDown();
    shelltest::StopBDEServer();
    for (const char* Name : {qxdatatest::kTestServer, "Other Server"}) UnregisterDatabaseServerClass(Name);
  }
};

TEST_F(DatabaseListsTest, ListsComputerServerAndSortedDatabasesAndStoresTheChoice) {
  EXPECT_EQ(Listed(Form->ComputerName->Items()), std::vector<std::string>{"Local Machine"});
  EXPECT_EQ(Form->ComputerName->Text(), "Local Machine");
  EXPECT_EQ(Listed(Form->ServerName->Items()), std::vector<std::string>{QXBDEServerName});
  EXPECT_EQ(Form->ServerName->Text(), QXBDEServerName);
  ASSERT_NE(Form->AttachedServer(), nullptr);
  const auto Databases = Listed(Form->DatabaseName->Items());
  EXPECT_TRUE(std::is_sorted(Databases.begin(), Databases.end()));
  for (const char* Name : {"SHOP", "STOCK"})
    EXPECT_NE(std::find(Databases.begin(), Databases.end(), Name), Databases.end()) << Name;
  EXPECT_FALSE(Options()->Modified);

  // The user picks STOCK: a letter chooses the next item starting with it.
  Form->DatabaseName->SetItemIndex(Form->DatabaseName->Items()->IndexOf("SHOP"));
  Form->DatabaseName->Perform(WM_CHAR, 'S', 0);
  ASSERT_EQ(Form->DatabaseName->Text(), "STOCK");
  EXPECT_EQ(Options()->DatabaseName, "STOCK");
  EXPECT_TRUE(Options()->Modified);

  SaveAndReopen();
  EXPECT_EQ(Stored()->DatabaseName, "STOCK");
  EXPECT_EQ(Stored()->ServerName, QXBDEServerName);
  EXPECT_EQ(Stored()->ComputerName, "Local Machine");
  EXPECT_EQ(Form->DatabaseName->Text(), "STOCK") << "the stored database is selected again";
}

TEST_F(DatabaseListsTest, AnotherServerBringsItsDefaultDatabase) {
  Form->Free();
  Form = nullptr;
  // Two more servers, whose default database is empty; the engine's server
  // has STOCK for its default.
  qxdatatest::InstallTestServers();
  std::string Current;
  QXCheck(GetDefaultDatabaseManager()->GetServer(QXBDEServerName)->SetCurrentDatabase("STOCK", Current));
  Form = new TPrjOptionsFrm(Application);
  EXPECT_EQ(Listed(Form->ServerName->Items()),
            (std::vector<std::string>{QXBDEServerName, qxdatatest::kTestServer, "Other Server"}));

  Form->ServerName->Perform(WM_CHAR, 'O', 0); // the user picks "Other Server"
  ASSERT_EQ(Form->ServerName->Text(), "Other Server");
  EXPECT_EQ(Options()->DatabaseName, "");
  EXPECT_EQ(Form->DatabaseName->Items()->Count(), 0);
  Form->ServerName->Perform(WM_CHAR, 'B', 0);
  ASSERT_EQ(Form->ServerName->Text(), QXBDEServerName);
  EXPECT_EQ(Options()->DatabaseName, "STOCK");
  EXPECT_EQ(Form->DatabaseName->Text(), "STOCK");
  EXPECT_TRUE(Options()->Modified);
}

TEST_F(DatabaseListsTest, WithoutServersTheListsAreEmptyAndNothingIsAttached) {
  Form->Free();
  Form = nullptr;
  FreeDatabaseManagers();
  UnregisterDatabaseServerClass(QXBDEServerName);
  Form = new TPrjOptionsFrm(Application);
  EXPECT_EQ(Listed(Form->ComputerName->Items()), std::vector<std::string>{"Local Machine"});
  EXPECT_EQ(Form->ServerName->Items()->Count(), 0);
  EXPECT_EQ(Form->DatabaseName->Items()->Count(), 0);
  EXPECT_EQ(Form->AttachedServer(), nullptr);
  Form->ExitClick(Form->ExitBtn);
  EXPECT_TRUE(shelltest::Dialogs().Texts.empty());
}

} // namespace
