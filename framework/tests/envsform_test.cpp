// The environment dialog driven from inside its modal loop: it shows the
// current settings, Cancel leaves them, OK takes them, saves the record once
// and notifies once; the menu command opens it.
#include "qxfw/qxenvsform.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include "ui/forms.h"
#include "ui/graphics.h"
#include "ui/menus.h"
#include "ui/pagecontrol.h"
#include "ui/stdctrls.h"
#include "qxfw/qxenvset.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxstore.h"
#include "qxfw/qxstreams.h"
#include "qxfw/qxsystem.h"

#include "dialogdrive.h"
#include "fwtest.h"

using namespace qxfw;
using fwtest::ClickAt;
using fwtest::WhenShown;

namespace {

std::string Record(const TQXEnvironment& e) {
  TMemoryStream m;
  e.SaveToStream(&m);
  return std::string(static_cast<const char*>(m.Memory()), size_t(m.Size()));
}

// Set to 0 at the end of SetUp, so that a test counts only its own notifications.
int notified = 0;

// GetEnvironment gives one object for the whole process. The fixture therefore keeps a copy of its
// settings and restores it after each test, and it points the system store at a file in a
// temporary directory so that saving touches nothing else.
struct EnvDialogFixture : ::testing::Test {
  fwtest::TempDir dir;
  TQXEnvironment saved;
  TQXEnvironment* env = nullptr;
  void SetUp() override {
    InitApplication();
    SetSupportLibraryPath(HOLMIRD_SO);
    SetSystemStoreFile(dir / "SYSTEM.QXS");
    RegisterEnvironmentChangeProc([](TQXEnvironment*) { ++notified; });
    env = GetEnvironment();
    ASSERT_NE(env, nullptr);
    saved.Assign(env);
    notified = 0;
  }
  void TearDown() override {
    env->Assign(&saved);
    SetSystemStoreFile("");
  }
  bool Stored() { return StoreNameExists(dir / "SYSTEM.QXS", kEnvironmentRecord, 'S'); }
};

} // namespace

TEST_F(EnvDialogFixture, ShowsTheSettingsAndCancelLeavesThem) {
  // The fields are set directly and not through the setters, which would save and notify at once.
  // The checks at the end, no notification and nothing stored, depend on this.
  env->GridSizeX = 16;
  env->DisplayGrid = false;
  env->StayOnTop = false;
  env->ComputerName = "Far Away"; // not offered: the local machine is chosen
  env->ServerName = "main";
  env->WhileChar = 200;
  env->SysFontCharset = 134;
  env->EditFont().SetName("Liberation Mono");
  env->EditFont().SetSize(12);
  const std::string before = Record(*env);

  bool shown = false;
  // Has to be set up before Execute, which doesn't return until the dialog is closed. The lambda
  // runs while the dialog is open and must end by clicking a button. `shown` proves that it ran,
  // since its checks would otherwise be passed over in silence.
  WhenShown<TQXEnvsForm>([&](TQXEnvsForm* f) {
    shown = true;
    EXPECT_EQ(f->Caption(), "QX 2.0 Environment Setting");
    EXPECT_EQ(f->Pages->TabCaptions(), (std::vector<std::string>{"Preferences", "Editor", "DataBase"}));
    EXPECT_EQ(f->cbDisplayGrid->Caption(), "Display &Grid");
    EXPECT_EQ(f->lblWhileCharCS->Caption(), "While Char(for C/S):");
    EXPECT_EQ(f->edGridSizeX->Text(), "16");
    EXPECT_EQ(f->edGridSizeY->Text(), "8");
    EXPECT_FALSE(f->cbDisplayGrid->Checked());
    EXPECT_TRUE(f->cbSnapToGrid->Checked());
    EXPECT_FALSE(f->cbStayOnTop->Checked());
    EXPECT_TRUE(f->cbSaveSystemForm->Checked());
    // The stored number 134 is shown by name.
    EXPECT_EQ(f->cbSysCharset->GetText(), "GB2312_CHARSET");
    EXPECT_EQ(f->cbSysCharset->Items()->Strings(0), "AUTO_DETECT");
    EXPECT_EQ(f->lblEditFont->Caption(), "Liberation Mono 12 pt");
    EXPECT_EQ(f->cbComputerName->GetText(), "Local Machine");
    EXPECT_EQ(f->cbServerName->GetText(), "main");
    EXPECT_EQ(f->edWhileChar->Text(), "200");
    EXPECT_EQ(f->edWhileCharCS->Text(), "122");
    // Changes made and then cancelled.
    f->cbDisplayGrid->SetChecked(true);
    f->edGridSizeX->SetText("40");
    f->cbStayOnTop->SetChecked(true);
    ClickAt(f->btnCancel);
  });
  auto* form = new TQXEnvsForm(nullptr, env);
  EXPECT_FALSE(form->Execute());
  form->Free();
  EXPECT_TRUE(shown);
  // Comparing the whole record finds any setting that slipped through, not just the three changed
  // above.
  EXPECT_EQ(Record(*env), before);
  EXPECT_EQ(notified, 0);
  EXPECT_FALSE(Stored()) << "nothing saved";
}

TEST_F(EnvDialogFixture, OkAppliesSavesOnceAndTheRecordRoundTrips) {
  env->SysFontCharset = 134;
  env->ServerName = "old";
  QImage shot;
  WhenShown<TQXEnvsForm>([&](TQXEnvsForm* f) {
    // The picture has to be taken while the window is visible; it is checked and saved after the
    // dialog has closed.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->windowTitle() == QString::fromStdString(f->Caption())) shot = w->grab().toImage();
    // A grid size out of range brings the last valid value back; a valid one stays.
    f->edGridSizeX->SetText("200");
    // Setting the text in code doesn't leave the field, so the exit handler is called by hand. The
    // value to fall back on moves with each valid entry: 200 gives 8, then 12 is accepted, and
    // after that "abc" gives 12 and no longer 8.
    f->edGridSizeX->OnExit(f->edGridSizeX);
    EXPECT_EQ(f->edGridSizeX->Text(), "8");
    f->edGridSizeX->SetText("12");
    f->edGridSizeX->OnExit(f->edGridSizeX);
    f->edGridSizeX->SetText("abc");
    f->edGridSizeX->OnExit(f->edGridSizeX);
    EXPECT_EQ(f->edGridSizeX->Text(), "12");
    f->edGridSizeY->SetText("24"); // not left: OK still takes it
    f->cbDisplayGrid->SetChecked(false);
    f->cbShowComponentCaption->SetChecked(true);
    f->cbSaveSystemForm->SetChecked(false);
    // Turned over from its present state, so that it is a real change whatever the environment
    // started with.
    f->cbStayOnTop->SetChecked(!f->cbStayOnTop->Checked());
    f->cbMenuAutoDrop->SetChecked(true);
    f->cbCompleteProp->SetChecked(false);
    f->cbSysCharset->SetItemIndex(0); // AUTO_DETECT
    f->cbServerName->SetComboText("main");
    f->cbDataBaseName->SetComboText("Shop");
    f->edWhileChar->SetText("90");
    f->edWhileCharCS->SetText("999"); // out of range: kept
    ClickAt(f->btnOK);
  });
  // Read before Execute, since the dialog changes the value in `env` itself.
  const bool stayOnTop = env->StayOnTop;
  auto* form = new TQXEnvsForm(nullptr, env);
  EXPECT_TRUE(form->Execute());
  form->Free();

  EXPECT_EQ(env->GridSizeX, 12);
  EXPECT_EQ(env->GridSizeY, 24);
  EXPECT_FALSE(env->DisplayGrid);
  EXPECT_TRUE(env->ShowComponentCaption);
  EXPECT_FALSE(env->SaveFormPos);
  EXPECT_EQ(env->StayOnTop, !stayOnTop);
  EXPECT_TRUE(env->MenuAutoDrop);
  EXPECT_FALSE(env->CompleteProp);
  EXPECT_EQ(env->SysFontCharset, kSystemDefaultCharset);
  EXPECT_EQ(env->SysFont().GetCharset(), DEFAULT_CHARSET);
  EXPECT_EQ(env->ComputerName, "Local Machine");
  EXPECT_EQ(env->ServerName, "main");
  EXPECT_EQ(env->DatabaseName, "Shop");
  EXPECT_EQ(env->WhileChar, 90);
  // The 999 was refused without holding up OK: the other settings were taken and this one kept its
  // 122.
  EXPECT_EQ(env->WhileCharCS, 122);
  // Must be on again after OK, or a later call of a setter would no longer save and notify by
  // itself.
  EXPECT_TRUE(env->SaveOnChange);
  EXPECT_EQ(notified, 1) << "the setters do not tell before OK is done";

  ASSERT_TRUE(Stored());
  // A fresh object read from the store must give the same record as the live one, which shows that
  // the save came after the last setting was applied.
  TQXEnvironment reread;
  ASSERT_TRUE(reread.Load());
  EXPECT_EQ(Record(reread), Record(*env));

  ASSERT_FALSE(shot.isNull());
  EXPECT_TRUE(shot.save(QString::fromStdString(qx::test::PicturePath("environment_dialog.png"))));
}

TEST_F(EnvDialogFixture, ServersAndDatabasesComeFromTheDataLayer) {
  // Static, so that the lister's lambdas can reach it without a capture; it is cleared in case the
  // test runs more than once in a process.
  static std::vector<std::string> asked;
  asked.clear();
  // The first function gives the servers of a computer, the second the databases of one server.
  // The list for Central is out of order on purpose, so that the sorting in the dialog can be
  // seen.
  SetEnvironmentDatabaseLister({[](const std::string& computer) {
                                  asked.push_back("servers of [" + computer + "]");
                                  return std::vector<std::string>{"Files", "Central"};
                                },
                                [](const std::string& computer, const std::string& server) {
                                  asked.push_back("databases of [" + computer + "] " + server);
                                  return server == "Central" ? std::vector<std::string>{"sales", "Archive", "hr"}
                                                             : std::vector<std::string>{"Local"};
                                }});
  env->ServerName = "Central";
  env->DatabaseName = "hr";
  WhenShown<TQXEnvsForm>([&](TQXEnvsForm* f) {
    // Central is the second server offered, so the dialog has found the environment's server in
    // the list.
    EXPECT_EQ(f->cbServerName->ItemIndex(), 1);
    ASSERT_EQ(f->cbDataBaseName->Items()->Count(), 3);
    EXPECT_EQ(f->cbDataBaseName->Items()->Strings(0), "Archive") << "sorted";
    EXPECT_EQ(f->cbDataBaseName->Items()->Strings(2), "sales");
    EXPECT_EQ(f->cbDataBaseName->GetText(), "hr");
    // Another server offers other databases; a name it lacks stays as typed.
    f->cbServerName->SetItemIndex(0);
    // Choosing an item in code is followed by a call of the change handler, which fetches the
    // databases of Files.
    f->cbServerName->OnChange(f->cbServerName);
    ASSERT_EQ(f->cbDataBaseName->Items()->Count(), 1);
    EXPECT_EQ(f->cbDataBaseName->GetText(), "hr");
    f->cbDataBaseName->SetItemIndex(0);
    ClickAt(f->btnOK);
  });
  auto* form = new TQXEnvsForm(nullptr, env);
  EXPECT_TRUE(form->Execute());
  form->Free();
  // Takes the test's functions out again, so that dialogs opened by later tests don't ask them.
  SetEnvironmentDatabaseLister({});
  EXPECT_EQ(env->ServerName, "Files");
  EXPECT_EQ(env->DatabaseName, "Local");
  // The exact list also shows what is not asked: the servers are fetched once, and the databases
  // once for each server chosen.
  EXPECT_EQ(asked, (std::vector<std::string>{"servers of []", "databases of [] Central", "databases of [] Files"}))
      << "the local machine is the empty computer name";
}

TEST_F(EnvDialogFixture, MenuCommandOpensTheDialogOnTheEnvironment) {
  EXPECT_EQ(MsgText(164, 25), "While Char(for C/S):");
  TMainMenu menu(nullptr);
  auto* item = new TMenuItem(&menu);
  item->SetName("menuEnvOptions");
  menu.Items()->Add(item);
  // The lookup is needed only while BindMenuCommands runs and refers to a local variable, so it is
  // removed straight afterwards. The command stays bound to the item, and the click below still
  // works.
  SystemHooks().FindMenuItem = [&](const std::string& n) -> TMenuItem* {
    return SameText(n, "menuEnvOptions") ? item : nullptr;
  };
  BindMenuCommands();
  SystemHooks().FindMenuItem = nullptr;
  // Set after the binding, so the 20 seen in the dialog shows that the settings are read when the
  // command runs and not when it is bound.
  env->GridSizeY = 20;
  std::string shownY;
  WhenShown<TQXEnvsForm>([&](TQXEnvsForm* f) {
    shownY = f->edGridSizeY->Text();
    f->edGridSizeY->SetText("30");
    ClickAt(f->btnOK);
  });
  item->Click();
  // Checked outside the lambda, so the test also fails if the dialog never opened.
  EXPECT_EQ(shownY, "20");
  EXPECT_EQ(env->GridSizeY, 30);
  EXPECT_TRUE(Stored());
}
