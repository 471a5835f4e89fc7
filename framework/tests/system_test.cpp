/*
 * Drives the switch between run, design and move state, and the registries, menus, folder lookups
 * and store helpers around it. The fixture swaps the global hooks for ones that write to a shared
 * log, so a test makes a switch, takes the log and compares the order of questions, announcements
 * and window updates. Hooks, registries and the current state belong to the whole process: the
 * fixture saves the hooks first and brings the state back to run before restoring them. The last
 * two tests work without the fixture, on the registered hooks and the host's own address.
 */
#include "qxfw/qxsystem.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netdb.h>

#include "qxfw/qxutils.h"

#include "ui/forms.h"
#include "ui/menus.h"
#include "qxfw/qxfiles.h"
#include "qxfw/qxformkinds.h"
#include "qxfw/qxnewform.h"
#include "qxfw/qxproject.h"
#include "qxfw/qxstore.h"
#include "qxfw/qxstoretexts.h"

#include "fwtest.h"

using namespace qxfw;
using fwtest::ErrorOf;

namespace {

// One list takes the lines of hooks, watchers and procedures, so the order between different
// sources can be compared. It is static and shared by the tests, which is why SetUp clears it.
std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

// Unpacks the two states carried in one message parameter: the old one in the low 16 bits, the new
// one in the high 16. A switch from 1 to 2 arrives as 0x20001 and prints as "1>2".
std::string Lp(LPARAM l) { return std::to_string(l & 0xFFFF) + ">" + std::to_string((l >> 16) & 0xFFFF); }

// A control that notes the state-change messages it gets.
class TStateWatcher : public TControl {
 public:
  TStateWatcher(const char* tag) : TControl(nullptr), tag_(tag) {}
  void WndProc(TMessage& M) override {
    // WParam is the phase: 0 announces the change, 1 follows once it has been carried out.
    if (M.Msg == QXM_STATECHANGE) Log().push_back(tag_ + " msg" + std::to_string(M.WParam) + " " + Lp(M.LParam));
    TControl::WndProc(M);
  }
  std::string tag_;
};

// Another object that takes the message and frees a watcher on its turn.
class TStateListener : public TComponent, public IStateChangeListener {
 public:
  TStateListener() : TComponent(nullptr) {}
  void StateChangeMessage(TMessage& M) override {
    Log().push_back("listener msg" + std::to_string(M.WParam));
    // The listener is called again in phase 1, so the pointer is cleared after the first Free;
    // otherwise the second call would free a dead object.
    if (victim) {
      victim->Free();
      victim = nullptr;
    }
  }
  TControl* victim = nullptr;
};

// The same announcement in procedure form, with old state, new state and phase as separate
// arguments.
void StateProc(uint8_t o, uint8_t n, int phase) {
  Log().push_back("proc " + std::to_string(o) + ">" + std::to_string(n) + " " + std::to_string(phase));
}

class TSystemTestForm : public TNewRootForm {
  QX_CLASS(TSystemTestForm, TNewRootForm)
  using TNewRootForm::TNewRootForm;
};

} // namespace

QX_IMPLEMENT_CLASS(TSystemTestForm, "SystemTest")

class SystemHub : public ::testing::Test {
 protected:
  void SetUp() override {
    InitApplication();
    // The framework's own registrations live in these hooks. They are copied here and put back in
    // TearDown because SystemHubRegistrations, which runs without this fixture, expects to find
    // them.
    saved = SystemHooks();
    Log().clear();
    TSystemHooks& k = SystemHooks();
    k = TSystemHooks{};
    // The hooks capture this and read the answer members when they are called, so a test can
    // change an answer between two switches.
    k.ControllerState = [this](uint8_t s) {
      // The argument is 1 for design as well as move, and 0 for run. Logging the entering state
      // beside it tells the two apart: going to move gives "controller 1 entering 2".
      Log().push_back("controller " + std::to_string(s) + " entering " + std::to_string(GetEnteringState()));
      return controllerAnswer;
    };
    k.LevelWindowUpdate = [](uint8_t s) { Log().push_back("level update " + std::to_string(s)); };
    k.LevelWindowShow = [] { Log().push_back("level show"); };
    k.LevelWindowClose = [] { Log().push_back("level close"); };
    k.SystemWindowVisible = [](bool v) { Log().push_back(std::string("system bar ") + (v ? "on" : "off")); };
    k.InspectorVisible = [](bool v) { Log().push_back(std::string("inspector ") + (v ? "on" : "off")); };
    k.InspectorRefresh = [](bool) { Log().push_back("inspector refresh"); };
    k.MainFormState = [](int f) { Log().push_back("main form " + std::to_string(f)); };
    k.CompileAll = [this](int) {
      Log().push_back("compile all");
      return compileAnswer;
    };
    // Called twice on the way to run: first with ask set, to obtain the answer, and again after
    // the phase 0 announcements to act on it. The second call leaves the answer alone and logs
    // what it was handed.
    k.QueryDesignedForms = [this](int& answer, bool ask) {
      if (ask) answer = queryAnswer;
      Log().push_back(std::string(ask ? "ask forms " : "act forms ") + std::to_string(answer));
    };
    // Asked first when run changes to design outside a test run; false ends the switch before the
    // errors are cleared.
    k.CheckDesignRight = [this] {
      Log().push_back("design right");
      return rightAnswer;
    };
    k.EngineDebug = [](int on) { Log().push_back("debug " + std::to_string(on)); };
    k.EngineErrorClear = [] { Log().push_back("errors cleared"); };
    // A switch needs a designed main form, so one is in place before the test body starts.
    main = new TSystemTestForm(Application);
    static_cast<TNewRootForm*>(main)->SetStoreName("MainDesigned");
    Application->SetMainForm(main);
  }
  // Locals of the test body are already gone here, and some hooks hold references to them, such as
  // the menu or the temporary folder. The hooks are therefore emptied before any further switch,
  // which also removes answers that would refuse the way back to run.
  void TearDown() override {
    // Back to run without the hooks' say.
    SystemHooks() = TSystemHooks{};
    // A test may have taken the main form away, and without it the loop below could not switch.
    Application->SetMainForm(main);
    // A test run sits in run state too, so the state alone does not show that everything is back
    // to normal. In that case the first pass goes to design, which ends the test run, and then to
    // run. The limit of three passes keeps a refused switch from looping forever.
    for (int i = 0; i < 3 && (IsTestRun() || GetSystemState() != ssRun); ++i) {
      if (GetSystemState() == ssRun) SetSystemState(ssDesign);
      SetSystemState(ssRun);
    }
    // Application has to let go of the form before it is freed, or it would keep a pointer to a
    // dead main form.
    Application->SetMainForm(nullptr);
    main->Free();
    SystemHooks() = saved;
  }
  // Returns the lines logged since the last call and empties the log, so an expectation covers
  // just the steps in between.
  std::vector<std::string> Take() {
    auto r = Log();
    Log().clear();
    return r;
  }
  TSystemHooks saved;
  TForm* main = nullptr;
  bool controllerAnswer = true, compileAnswer = true, rightAnswer = true;
  // For the form query, 0 and 1 let the switch go on and 2 stops it.
  int queryAnswer = 0;
};

// Walks from run to design, to move and back to run. In the log 0 is run, 1 is design and 2 is
// move. The three switches share one frame: phase 0 to the controls in order of registration and
// then to the procedures, the controller, the window hooks, phase 1, and the level window last.
TEST_F(SystemHub, TheSwitchAnnouncesItselfInItsOrder) {
  TStateWatcher a("A");
  TStateListener l;
  RegisterStateChangeControl(&a);
  RegisterStateChangeControl(&l);
  RegisterStateChangeControl(&a); // once only
  RegisterStateChangeProc(&StateProc);

  SetSystemState(ssDesign);
  EXPECT_EQ(GetSystemState(), ssDesign);
  EXPECT_EQ(Take(), (std::vector<std::string>{"design right", "errors cleared", "A msg0 0>1", "listener msg0",
                                              "proc 0>1 0", "controller 1 entering 1", "system bar on", "level close",
                                              "inspector refresh", "inspector on", "A msg1 0>1", "listener msg1",
                                              "proc 0>1 1", "main form 1", "level update 1"}));

  SetSystemState(ssDesign);
  EXPECT_EQ(Take(), std::vector<std::string>{"level update 1"}) << "the current state only refreshes";

  // Leaving design asks for a compile, where entering it asked for the design right. The forms are
  // not queried, since that belongs to entering run.
  SetSystemState(ssMove);
  EXPECT_EQ(Take(), (std::vector<std::string>{"errors cleared", "compile all", "A msg0 1>2", "listener msg0",
                                              "proc 1>2 0", "controller 1 entering 2", "system bar off", "level show",
                                              "inspector refresh", "inspector off", "A msg1 1>2", "listener msg1",
                                              "proc 1>2 1", "main form 0", "level update 2"}));

  // No compile here, because the switch does not start from design.
  SetSystemState(ssRun);
  EXPECT_EQ(Take(), (std::vector<std::string>{"errors cleared", "ask forms 0", "A msg0 2>0", "listener msg0",
                                              "proc 2>0 0", "act forms 0", "controller 0 entering 0", "system bar off",
                                              "level show", "inspector refresh", "inspector off", "A msg1 2>0",
                                              "listener msg1", "proc 2>0 1", "level update 0"}));
  // Both objects live on the stack and TearDown may switch state after they are gone, so they
  // leave the registry while still alive.
  UnregisterStateChangeControl(&a);
  UnregisterStateChangeControl(&l);
}

// Tries the refusal points one after another: design right, controller, compile and form query.
// After a refusal the old state stands and the level window is still told about it, so its display
// can return to the state that really holds.
TEST_F(SystemHub, RefusalsLeaveTheStateAndRefreshTheWindow) {
  rightAnswer = false;
  SetSystemState(ssDesign);
  EXPECT_EQ(GetSystemState(), ssRun);
  EXPECT_EQ(Take(), (std::vector<std::string>{"design right", "level update 0"}));
  rightAnswer = true;

  controllerAnswer = false;
  SetSystemState(ssDesign);
  EXPECT_EQ(GetSystemState(), ssRun);
  // Only the last line is compared, because the controller is asked after phase 0 has gone out. A
  // listener must therefore not take phase 0 as proof that the switch will happen.
  EXPECT_EQ(Take().back(), "level update 0");
  controllerAnswer = true;

  SetSystemState(ssDesign);
  Take();
  compileAnswer = false;
  SetSystemState(ssRun);
  EXPECT_EQ(GetSystemState(), ssDesign);
  // The compile comes before the form query, so a failed compile means the forms are never asked.
  EXPECT_EQ(Take(), (std::vector<std::string>{"errors cleared", "compile all", "level update 1"}));
  compileAnswer = true;

  queryAnswer = 2;
  SetSystemState(ssRun);
  EXPECT_EQ(GetSystemState(), ssDesign);
  EXPECT_EQ(Take(), (std::vector<std::string>{"errors cleared", "compile all", "ask forms 2", "level update 1"}));
  queryAnswer = 1;
  SetSystemState(ssRun);
  EXPECT_EQ(GetSystemState(), ssRun);

  // A held lock stops every switch; unlocking at 0 stays at 0.
  LockStateChange();
  EXPECT_FALSE(StateChangeAllowed());
  Take();
  // A held lock differs from a refusal: the call returns without a single hook being called, not
  // even the level update.
  SetSystemState(ssDesign);
  EXPECT_EQ(GetSystemState(), ssRun);
  EXPECT_TRUE(Take().empty());
  UnlockStateChange();
  UnlockStateChange();
  EXPECT_TRUE(StateChangeAllowed());
  LockStateChange();
  UnlockStateChange();
  EXPECT_TRUE(StateChangeAllowed()) << "the counter did not go below 0";
  LockRefresh();
  EXPECT_FALSE(RefreshAllowed());
  UnlockRefresh();
  UnlockRefresh();
  EXPECT_TRUE(RefreshAllowed());

  // Without a designed main form nothing switches.
  Application->SetMainForm(nullptr);
  SetSystemState(ssDesign);
  EXPECT_EQ(GetSystemState(), ssRun);
}

// A test run is entered from design and left by going back to design; the calls below build on
// each other's state.
TEST_F(SystemHub, ATestRunGoesOnlyBetweenDesignAndRun) {
  StartTestRun();
  EXPECT_FALSE(IsTestRun()) << "only from design state";
  SetSystemState(ssDesign);
  Take();
  StartTestRun();
  EXPECT_TRUE(IsTestRun());
  EXPECT_EQ(GetSystemState(), ssRun);
  EXPECT_EQ(Take()[0], "debug 1") << "no design-right question inside a test run";
  // Move is refused during a test run, and as with other refusals only the level window hears of
  // it.
  SetSystemState(ssMove);
  EXPECT_EQ(GetSystemState(), ssRun);
  EXPECT_EQ(Take(), std::vector<std::string>{"level update 0"});
  SetSystemState(ssDesign);
  EXPECT_EQ(GetSystemState(), ssDesign);
  EXPECT_FALSE(IsTestRun());
  EXPECT_EQ(Take()[0], "debug 0");

  // A failed switch leaves no test run behind.
  controllerAnswer = false;
  // The state is design again, so the test run may start, but the controller refuses the switch.
  // The test-run mark must be dropped along with it.
  StartTestRun();
  EXPECT_FALSE(IsTestRun());
  EXPECT_EQ(GetSystemState(), ssDesign);
}

// The listener is registered ahead of its victim, so it frees the victim during phase 0 while the
// list of controls is still being walked. The walk has to notice this and pass over the dead
// entry.
TEST_F(SystemHub, AFreedControlIsSkippedAndMultiUserEndsEverySwitch) {
  // Allocated with new because the listener frees it; the test must not touch it after the switch.
  auto* victim = new TStateWatcher("V");
  TStateListener first;
  first.victim = victim;
  RegisterStateChangeControl(&first);
  RegisterStateChangeControl(victim);
  SystemHooks().MultiUserSwitch = [] { return true; };
  SystemHooks().ReloadMultiUser = [](bool) { Log().push_back("reload"); };
  SystemHooks().MarkFormsMultiUser = [](bool run) {
    Log().push_back(std::string("mark ") + (run ? "run" : "design"));
    return run;
  };
  SystemHooks().SaveMultiUser = [](bool v) { Log().push_back(std::string("save ") + (v ? "1" : "0")); };
  SetSystemState(ssDesign);
  auto log = Take();
  EXPECT_EQ(std::count(log.begin(), log.end(), "V msg0 0>1"), 0) << "freed by the listener before its turn";
  EXPECT_EQ(std::vector<std::string>(log.end() - 3, log.end()),
            (std::vector<std::string>{"reload", "mark design", "save 0"}));
  // Asking for the current state sends no announcements, yet the multi-user steps still run after
  // the level update.
  SetSystemState(ssDesign);
  EXPECT_EQ(Take(), (std::vector<std::string>{"level update 1", "reload", "mark design", "save 0"}));
  UnregisterStateChangeControl(&first);
}

// The form keeps its own state and the hub reaches it through messages only: one message asks for
// the state, the other announces a change in two phases.
TEST_F(SystemHub, DesignedFormsTakeTheirStateByMessage) {
  struct TStatefulForm : TSystemTestForm {
    using TSystemTestForm::TSystemTestForm;
    uint8_t state = ssRun;
    void WndProc(TMessage& M) override {
      if (M.Msg == QXM_GETFORMSTATE) {
        M.Result = state;
        return;
      }
      if (M.Msg == QXM_STATECHANGE) {
        Log().push_back("form msg" + std::to_string(M.WParam) + " " + Lp(M.LParam));
        // The new state is taken over in phase 1 only, so between the phases the form still
        // reports the old one. For 0 to 2 the parameter is 0x20000, and shifting it by 16 gives 2.
        if (M.WParam == 1) state = uint8_t(M.LParam >> 16);
      }
      TSystemTestForm::WndProc(M);
    }
  };
  auto* f = new TStatefulForm(Application);
  SystemHooks().FormEnteredDesign = [](TComponent*) { Log().push_back("entered design"); };
  SetFormState(f, ssMove);
  EXPECT_EQ(GetFormState(f), ssMove);
  // The form already reports this state, so the repeated call adds nothing to the log.
  SetFormState(f, ssMove);
  SetFormState(f, ssRun);
  EXPECT_EQ(Take(), (std::vector<std::string>{"form msg0 0>2", "entered design", "form msg1 0>2", "form msg0 2>0",
                                              "form msg1 2>0"}));
  // A plain form does not handle the question, and the state read from it is run.
  auto* plain = new TForm(nullptr, 0);
  EXPECT_EQ(GetFormState(plain), ssRun);
  plain->Free();
  f->Free();
}

TEST_F(SystemHub, RegistriesAndLookups) {
  struct TDerivedForm : TSystemTestForm {
    using TSystemTestForm::TSystemTestForm;
  };
  RegisterFormDesignerClass(TSystemTestForm::StaticClass(), TMainMenu::StaticClass());
  auto* f = new TDerivedForm(nullptr);
  EXPECT_EQ(FindDesignerClass(f), TMainMenu::StaticClass()) << "found through the form's class parents";
  auto* plain = new TForm(nullptr, 0);
  EXPECT_EQ(FindDesignerClass(plain), nullptr);
  f->Free();
  plain->Free();

  RegisterDesignerHiddenClass(TControl::StaticClass());
  // TForm descends from both registered classes. TControl was registered first and is the answer,
  // although TWinControl is the closer parent.
  RegisterDesignerHiddenClass(TWinControl::StaticClass());
  EXPECT_EQ(FindDesignerHiddenClass(TForm::StaticClass()), TControl::StaticClass()) << "first match in order";
  EXPECT_EQ(FindDesignerHiddenClass(TMenuItem::StaticClass()), nullptr);
  RegisterInspectorHiddenClass(TMainMenu::StaticClass());
  EXPECT_TRUE(IsInspectorHiddenClass(TMainMenu::StaticClass()));
  EXPECT_FALSE(IsInspectorHiddenClass(TMenuItem::StaticClass()));
  RegisterDesignerExcludedClass(TMenuItem::StaticClass());
  EXPECT_TRUE(IsDesignerExcludedClass(TMenuItem::StaticClass()));

  static int startUps = 0;
  // The counter is static so that the lambda needs no capture and converts to a plain function
  // pointer. It also stays valid if the start-up procedures are run again by a later test.
  static void (*const proc)() = [] { ++startUps; };
  RegisterStartUpProc(proc);
  RegisterStartUpProc(proc);
  // A null procedure is ignored and a repeated one is kept once, so the run below counts 1.
  RegisterStartUpProc(nullptr);
  RunStartUpProcs();
  EXPECT_EQ(startUps, 1);

  EXPECT_EQ(GetPopupControlClassNames(), "TQXLookupList\nTQXCheckBox\nTQXEditorPanel\nTQXFileSel");
  EXPECT_EQ(FindOpenFormByName("maindesigned"), main);
  main->Hide();
  EXPECT_EQ(FindVisibleDesignedForm(), nullptr);
  main->Show();
  EXPECT_EQ(FindVisibleDesignedForm(), main);
  main->Hide();
}

TEST_F(SystemHub, MenuCommandsAndTheWindowsMenu) {
  TMainMenu menu(nullptr);
  auto add = [&](const char* name) {
    auto* item = new TMenuItem(&menu);
    item->SetName(name);
    item->SetCaption(name);
    menu.Items()->Add(item);
    return item;
  };
  TMenuItem* run = add("menuRunRun");
  TMenuItem* windows = add("menuWindows");
  TMenuItem* own = add("menuOwn");
  // Commands are tied to menu items by name through this hook, so it and the items must exist
  // before BindMenuCommands is called.
  SystemHooks().FindMenuItem = [&](const std::string& n) -> TMenuItem* {
    for (int i = 0; i < menu.Items()->Count(); ++i)
      if (SameText(menu.Items()->Items(i)->Name(), n)) return menu.Items()->Items(i);
    return nullptr;
  };
  static TObject* clicked = nullptr;
  // The spaces around name and caption are trimmed; untrimmed, " menuOwn " would match no item.
  RegisterMenuCommand(" menuOwn ", " &Own command ", [](TObject* s) { clicked = s; });
  BindMenuCommands();
  EXPECT_EQ(own->Caption(), "&Own command");
  own->Click();
  EXPECT_EQ(clicked, own) << "the clicked item is the sender";

  SetSystemState(ssDesign);
  run->Click();
  EXPECT_EQ(GetSystemState(), ssRun) << "menuRunRun is registered by the hub";

  auto* designed = new TSystemTestForm(Application);
  designed->SetStoreName("Orders");
  AddFormToWindowMenu(designed);
  ASSERT_EQ(windows->Count(), 1);
  EXPECT_EQ(windows->Items(0)->Caption(), "Orders");
  designed->Free();
  EXPECT_EQ(windows->Count(), 0) << "the entry goes with its form";
  // Registered only after the positive case, because from here on forms of this class get no entry
  // in the window menu.
  RegisterWindowMenuExcludedClass(TSystemTestForm::StaticClass());
  auto* excluded = new TSystemTestForm(nullptr);
  AddFormToWindowMenu(excluded);
  EXPECT_EQ(windows->Count(), 0);
  excluded->Free();
}

TEST_F(SystemHub, FoldersLogFilesAndStoreLists) {
  fwtest::TempDir dir;
  // Both log names come from the project file: its base name plus "log" or "old", with the
  // extension in lower case.
  SystemHooks().ProjectFileName = [&] { return dir / "SHOP.QXS"; };
  EXPECT_EQ(GetFormLogFileName(true), dir / "SHOPlog.qxs");
  EXPECT_EQ(GetFormLogFileName(false), dir / "SHOPold.qxs");
  EXPECT_EQ(GetProjectFolder(), ProgramFolder()) << "without the project's switch";
  SystemHooks().ProjectFolderSwitch = [] { return true; };
  EXPECT_EQ(GetProjectFolder(), dir.Path() + "/");
  // With the switch on but no project name there is no folder to derive, so the program folder is
  // used.
  SystemHooks().ProjectFileName = [] { return std::string(); };
  EXPECT_EQ(GetProjectFolder(), ProgramFolder());

  SetSupportLibraryPath(HOLMIRD_SO);
  const std::string store = dir / "S.QXS";
  TMemoryStream m;
  m.Write("x", 1);
  for (auto [name, kind] : {std::pair{"ORDERS", 'V'}, std::pair{"SALES", 'V'}, std::pair{"MONTHLY", 'R'}}) {
    // Writing the byte left the position behind it, so the stream is rewound before each record is
    // stored.
    m.SetPosition(0);
    ASSERT_TRUE(WriteStoreStream(store, name, kind, &m));
  }
  // 45000.5 is noon of day 45000; the half day checks that the list shows the time as well as the
  // date.
  SystemHooks().RecordDate = [](const std::string&, const std::string& n, char, double& when) {
    when = n == "ORDERS" ? 45000.5 : 45001.0;
    return true;
  };
  // Asking for 'F' lists the records stored as 'V' and leaves out the 'R' record.
  std::string list = GetStoreRecordList(store, 'F');
  EXPECT_NE(list.find("ORDERS," + DateTimeToStr(45000.5)), std::string::npos) << list;
  EXPECT_NE(list.find("SALES,"), std::string::npos);
  EXPECT_EQ(list.find("MONTHLY"), std::string::npos);
  EXPECT_EQ(GetStoreRecordList(store, 'S'), "");
  EXPECT_EQ(GetStoreRecordList(dir / "none.QXS", 'V'), "");

  SystemHooks().ReadSystemVariable = [](const std::string& n, std::string& v) {
    v = n == "_User_code" ? "U7" : "";
    return true;
  };
  SystemHooks().UserGroups = [](const std::string& u, std::string& g) {
    g = u == "U7" ? "Sales,Admin" : "Guests";
    return true;
  };
  // A null pointer means the current user, read from the system variable as "U7". A pointer to a
  // blank name is a different case and gives no groups.
  EXPECT_EQ(GetUserGroups(nullptr), "Sales,Admin");
  std::string other = "U9", blank = "  ";
  EXPECT_EQ(GetUserGroups(&other), "Guests");
  EXPECT_EQ(GetUserGroups(&blank), "");
}

TEST_F(SystemHub, CopyFormFromStoreMakesASavedCopy) {
  fwtest::TempDir dir;
  SetSupportLibraryPath(HOLMIRD_SO);
  RegisterFormKind(TSystemTestForm::StaticClass(), 'V');
  SetCurrentStoreFile(dir / "P.QXS");
  TNewRootForm* f = OpenDesignedForm("Orders", 'V', false, "", false, false, -1024, -1024, false, "");
  // The odd width marks the form: it has to survive the save, the copy inside the store and the
  // reopening under the new name.
  f->SetWidth(321);
  ASSERT_TRUE(SaveDesignedForm(f));
  f->Free();
  const std::string store = dir / "P.QXS";
  EXPECT_TRUE(CopyFormFromStore(store, "Orders", "Orders2", 'V'));
  // Found in capitals although the copy was named "Orders2", so store names ignore case.
  EXPECT_TRUE(StoreNameExists(store, "ORDERS2", 'V'));
  EXPECT_EQ(Application->FindComponent("Orders2"), nullptr) << "the copy is closed again";
  EXPECT_FALSE(CopyFormFromStore(store, "Orders", "Orders2", 'V')) << "the name is taken";
  EXPECT_FALSE(CopyFormFromStore(store, "Missing", "Orders3", 'V'));
  TNewRootForm* copy = OpenDesignedForm("Orders2", 'V', false, "", false, false, -1024, -1024, false, "");
  EXPECT_EQ(copy->Width(), 321);
  copy->Free();
  // The form kind and the current store file are global settings, so both are undone for the tests
  // that follow.
  UnregisterFormKind(TSystemTestForm::StaticClass());
  SetCurrentStoreFile("");
}

TEST(SystemHubRegistrations, FrameworkRoutinesAreRegisteredAtStart) {
  // The project file answers the project questions.
  ASSERT_TRUE(SystemHooks().ProjectFileName);
  ResetProjectState();
  EXPECT_EQ(SystemHooks().ProjectFileName(), GetProjectFileName());
  EXPECT_TRUE(SystemHooks().CheckDesignRight);
  EXPECT_TRUE(SystemHooks().CopyFile);
  EXPECT_TRUE(SystemHooks().ReloadMultiUser && SystemHooks().SaveMultiUser);
  // The start-up procedures copy the storage texts in the chosen language.
  EXPECT_FALSE(StorageMessageText(73).empty());
  RunStartUpProcs();
  EXPECT_FALSE(StorageMessageText(73).empty());
}

TEST(SystemFacts, LocalIPAddressIsThisHostsFirstIPv4AddressOrEmpty) {
  std::string address = qxfw::GetLocalIPAddress();
  if (address.empty()) GTEST_SKIP() << "this computer's host name does not resolve to an IPv4 address";
  in_addr parsed{};
  // inet_pton returns 1 only for a well-formed dotted address, and its result is in network byte
  // order like the addresses compared below.
  ASSERT_EQ(inet_pton(AF_INET, address.c_str(), &parsed), 1) << address;
  // The answer is one of the addresses the host name resolves to.
  addrinfo hints{};
  // With IPv4 alone requested, every entry in the result can be read as a sockaddr_in.
  hints.ai_family = AF_INET;
  addrinfo* found = nullptr;
  ASSERT_EQ(getaddrinfo(qxfw::GetComputerName().c_str(), nullptr, &hints, &found), 0);
  bool listed = false;
  for (addrinfo* a = found; a; a = a->ai_next)
    listed |= reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr.s_addr == parsed.s_addr;
  freeaddrinfo(found);
  EXPECT_TRUE(listed) << address;
}
