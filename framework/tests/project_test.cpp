/*
 * Tests opening, creating and upgrading project files, the design password and the multi-user
 * flags kept per form. Dialogs are answered by a Script object that takes over the dialog hook,
 * records each request and hands out prepared answers in order. Opening a project changes
 * process-wide state, including the current folder, so the fixture resets the project state around
 * each test and returns to the folder it started from.
 */
#include "qxfw/qxproject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "qxfw/qxdialogs.h"
#include "qxfw/qxfiles.h"
#include "qxfw/qxstore.h"
#include "qxfw/qxstreams.h"
#include "qxfw/qxsystem.h"

#include "fwtest.h"

using namespace qxfw;
namespace fs = std::filesystem;

namespace {

// Answers dialogs from a script and records them.
struct Script {
  std::vector<TDialogRequest> seen;
  std::vector<TDialogAnswer> answers;
  Script() {
    // The hook captures this, so the destructor has to remove it before the object goes away.
    SetDialogTestHook([this](const TDialogRequest& r) {
      seen.push_back(r);
      // With no answer left, a question gets No and any other dialog gets Ok, so an unexpected
      // question declines instead of creating or overwriting something.
      if (answers.empty()) return TDialogAnswer{r.mode == dmQuestion ? mrNo : mrOk, false, ""};
      TDialogAnswer a = answers.front();
      // Answers are used up from the front. A test can compare the number of requests with its
      // list to see whether the dialogs came as planned.
      answers.erase(answers.begin());
      return a;
    });
  }
  ~Script() { SetDialogTestHook(nullptr); }
  std::vector<std::string> Texts() const {
    std::vector<std::string> r;
    for (const auto& s : seen) r.push_back(s.text);
    return r;
  }
};

class ProjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetSupportLibraryPath(HOLMIRD_SO);
    ResetProjectState();
    cwd = fs::current_path();
  }
  void TearDown() override {
    // Leaves the temporary folder before it is removed, since the dir member is destroyed after
    // TearDown.
    fs::current_path(cwd);
    ResetProjectState();
  }
  fwtest::TempDir dir;
  fs::path cwd;
};

} // namespace

// Has static storage because the registered proc uses it and is not unregistered, so later tests
// that open a project may still reach it.
int gProjectChanges = 0;

TEST_F(ProjectTest, DefaultProjectBesideTheProgramIsCreatedSilently) {
  std::string def = ProgramFolder() + "DEFAULT.QXS";
  // Starts without the default file, so the open has to create it.
  fs::remove(def);
  Script script;
  RegisterProjectChangeProc([] { ++gProjectChanges; });
  gProjectChanges = 0;
  ASSERT_TRUE(OpenProjectFromCommandLine({}));
  EXPECT_EQ(gProjectChanges, 1) << "units hear that a project opened";
  EXPECT_TRUE(script.seen.empty());
  EXPECT_EQ(GetProjectFileName(), def);
  EXPECT_EQ(ReadProjectVersion(def), kProjectVersion);
  EXPECT_EQ(GetCurrentStoreFile(), def);
  fs::remove(def);
  // Switches alone name no file: the default is still made without a question.
  ASSERT_TRUE(OpenProjectFromCommandLine({"-PHello", "-e"}));
  EXPECT_TRUE(script.seen.empty());
  EXPECT_TRUE(fs::exists(def));
  // This file lies beside the program and not in the temporary folder, so the test must delete it
  // itself.
  fs::remove(def);
}

TEST_F(ProjectTest, NamedFilesTheirExtensionAndConfirmation) {
  Script script;
  std::string base = dir / "myproj";
  // A missing named file is created only after Yes.
  EXPECT_FALSE(OpenProjectFromCommandLine({"-G", base}));
  EXPECT_TRUE(StartInDesign());
  EXPECT_EQ(script.Texts(), (std::vector<std::string>{"Project file " + base + ".QXS not exist, create one?"}));
  EXPECT_EQ(script.seen[0].iconKind, ikQuestion);
  EXPECT_FALSE(fs::exists(base + ".QXS"));
  script.answers = {{mrYes, false, ""}};
  // The switch is recognised despite the blanks around it. The first argument that is no switch
  // names the project and the second name is ignored.
  ASSERT_TRUE(OpenProjectFromCommandLine({" -Psomething ", base, "ignored.qxs"}));
  EXPECT_EQ(GetProjectFileName(), base + ".QXS");
  EXPECT_EQ(fs::current_path(), fs::path(dir.Path())) << "the project's folder becomes the current folder";
  EXPECT_TRUE(IsProjectFile(base + ".QXS"));

  // Another spelling of the same name opens the same file; the path keeps its case.
  script.seen.clear();
  ASSERT_TRUE(OpenOrCreateProjectFile(dir / "MYPROJ"));
  EXPECT_EQ(GetProjectFileName(), base + ".QXS");
  EXPECT_TRUE(script.seen.empty());

  // Errors: a missing folder, a file that is no project, an existing new file.
  script.seen.clear();
  EXPECT_FALSE(OpenOrCreateProjectFile(dir / "nofolder/x.qxs"));
  // The version record exists but its text belongs to another kind of file, so the version reads
  // as 0 and the open is refused.
  WriteStoreString(dir / "SEVEN.QXS", "QX20DataFileVersion", 'S', "QX 2.0 User Data File::0010000");
  EXPECT_EQ(ReadProjectVersion(dir / "SEVEN.QXS"), 0u);
  EXPECT_FALSE(OpenOrCreateProjectFile(dir / "SEVEN.QXS"));
  // Refuses an existing file outright, whereas CreateProjectFile asks whether to overwrite it.
  EXPECT_FALSE(CreateNewProjectFile(base));
  EXPECT_EQ(script.Texts(), (std::vector<std::string>{"Path not Exist: " + (dir / "nofolder/"),
                                                      dir / "SEVEN.QXS is not a QX 2.0 Project File!",
                                                      "File " + base + ".QXS Already Exist!"}));
  EXPECT_EQ(GetProjectFileName(), base + ".QXS") << "a refused open keeps the project";

  // Creating over an existing file asks (warning icon); No keeps it.
  script.seen.clear();
  // A marker record: it has to be gone after Yes, which shows that the file is replaced and not
  // merely given a new version record.
  WriteStoreString(base + ".QXS", "Keep", 'S', "me");
  EXPECT_FALSE(CreateProjectFile(base + ".QXS"));
  EXPECT_EQ(script.seen.at(0).iconKind, ikWarning);
  script.answers = {{mrYes, false, ""}};
  EXPECT_TRUE(CreateProjectFile(base + ".QXS"));
  EXPECT_FALSE(StoreNameExists(base + ".QXS", "Keep", 'S'));
  // A name that brings its own extension keeps it; .QXS is not appended.
  EXPECT_TRUE(CreateNewProjectFile(dir / "fresh.prj"));
  EXPECT_TRUE(IsProjectFile(dir / "fresh.prj"));
}

TEST_F(ProjectTest, OldProjectsAreUpgradedToUpperCaseKeys) {
  std::string f = dir / "OLD.QXS";
  // With this version the file is not accepted as a project until UpgradeProjectFile has brought
  // it to the current one.
  WriteProjectVersion(f, 0xFFFF);
  WriteStoreString(f, "Orders", 'V', "form");
  WriteStoreString(f, "Sales", 'R', "report");
  WriteStoreString(f, "Env", 'S', "setting");
  EXPECT_FALSE(IsProjectFile(f));
  EXPECT_EQ(UpgradeProjectFile(f), kProjectVersion);
  TStringList keys;
  ListStoreNames(f, "*", &keys);
  std::vector<std::string> names;
  for (int i = 0; i < keys.Count(); ++i) names.push_back(keys.Get(i));
  // A key is the name followed by its kind letter. The adjacent literals join to "EnvS". Form and
  // report names become upper case, while names of kind 'S' keep their spelling.
  EXPECT_EQ(names, (std::vector<std::string>{"Env"
                                             "S",
                                             "ORDERSV", "QX20DataFileVersionS", "SALESR"}));
  std::string text;
  ReadStoreString(f, "ORDERS", 'V', text);
  EXPECT_EQ(text, "form");
}

TEST_F(ProjectTest, DesignPasswordIsHashedAndAskedThreeTimes) {
  Script script;
  ASSERT_TRUE(OpenOrCreateProjectFile(dir / "P.QXS"));
  EXPECT_TRUE(CheckCurrentDesignPassword()) << "no password, no question";
  EXPECT_TRUE(script.seen.empty());

  // An empty file name means the current project.
  ASSERT_TRUE(WriteDesignPassword("", "s3cret"));
  std::string stored;
  ASSERT_TRUE(ReadDesignPassword("", stored));
  // Searching backwards from position 0 can match at the start only, so this tests for the
  // argon2id prefix.
  EXPECT_EQ(stored.rfind("$argon2id$", 0), 0u);
  EXPECT_EQ(stored.find("s3cret"), std::string::npos);
  EXPECT_EQ(fwtest::ReadFile(dir / "P.QXS").find("s3cret"), std::string::npos);

  // Three wrong answers: two error messages, then false.
  script.answers = {
      {mrOk, false, "wrong"}, {mrOk, false, ""}, {mrOk, false, "S3CRET"}, {mrOk, false, ""}, {mrOk, false, "s3cret "}};
  // Five dialogs: password, message, password, message, password. The third failure ends the check
  // without a message. Upper case and a trailing blank both count as wrong.
  EXPECT_FALSE(CheckCurrentDesignPassword());
  std::vector<std::string> texts = script.Texts();
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_EQ(script.seen[0].mode, dmPassword);
  EXPECT_EQ(script.seen[0].title, "Check the Password");
  EXPECT_EQ(texts[1], "Your password is wrong! Please Input again.");
  EXPECT_EQ(texts[3], "Your password is wrong! Please Input again.");
  EXPECT_EQ(script.seen[4].mode, dmPassword);

  script.seen.clear();
  script.answers = {{mrOk, false, "nope"}, {mrOk, false, ""}, {mrOk, false, "s3cret"}};
  EXPECT_TRUE(CheckCurrentDesignPassword());
  EXPECT_EQ(script.seen.size(), 3u);

  // The password is right, but the dialog was cancelled, and that decides the result.
  script.answers = {{mrCancel, false, "s3cret"}};
  EXPECT_FALSE(CheckCurrentDesignPassword()) << "cancel";

  // A record that is no hash of ours never matches.
  WriteStoreString(GetProjectFileName(), "QXRBDFileDesignPassword", 'S', "plain");
  script.answers = {
      {mrOk, false, "plain"}, {mrOk, false, ""}, {mrOk, false, "plain"}, {mrOk, false, ""}, {mrOk, false, "plain"}};
  EXPECT_FALSE(CheckCurrentDesignPassword());

  EXPECT_TRUE(DeleteDesignPassword(""));
  EXPECT_FALSE(HasDesignPassword(""));
  // A file that does not exist fails the check, while an existing project without a password
  // passes.
  EXPECT_FALSE(CheckDesignPassword(dir / "MISSING.QXS"));
}

TEST_F(ProjectTest, MultiUserFlags) {
  ASSERT_TRUE(OpenOrCreateProjectFile(dir / "M.QXS"));
  // A form without an entry counts as multi-user.
  EXPECT_TRUE(GetFormMultiUser("Orders", 'V'));
  SetFormMultiUser("Orders", 'V', false);
  SetFormMultiUser("Orders", 'R', true);
  EXPECT_FALSE(GetFormMultiUser("ORDERS", 'V'));
  EXPECT_TRUE(GetFormMultiUser("Orders", 'R'));
  ReloadFormMultiUserSettings();
  // The flag survives a reload, so setting it had already written it to the project file. The name
  // is found in any letter case.
  EXPECT_FALSE(GetFormMultiUser("orders", 'V'));
  // The record: version, count, then name, kind code and flag per entry.
  TMemoryStream s;
  ASSERT_TRUE(ReadStoreStream(GetProjectFileName(), "FormMultiUsereSetting", 'S', &s));
  EXPECT_EQ(StreamReadInteger(&s), 0x10000);
  EXPECT_EQ(StreamReadInteger(&s), 1) << "an entry made with its default flag is not stored";
  EXPECT_EQ(StreamReadString(&s), "Orders");
  EXPECT_EQ(StreamReadInteger(&s), 'V');
  EXPECT_FALSE(StreamReadBoolean(&s));
  FinalizeFormMultiUser();
  // Once the settings are finalised, the false flag no longer answers and the default is back.
  EXPECT_TRUE(GetFormMultiUser("Orders", 'V'));
}

TEST_F(ProjectTest, ARelativeNameBecomesAnAbsoluteProject) {
  Script script;
  fs::create_directories(dir / "sub");
  fs::current_path(dir.Path());
  script.answers = {{mrYes, false, ""}};
  ASSERT_TRUE(OpenProjectFromCommandLine({"sub/rel"}));
  EXPECT_EQ(GetProjectFileName(), dir / "sub/rel.QXS");
  // Opening moves the current folder into sub. A name kept as "sub/rel" would from then on point
  // to sub/sub, so the project name has to be made absolute first.
  EXPECT_EQ(fs::current_path(), fs::path(dir / "sub"));
  EXPECT_TRUE(IsProjectFile(GetProjectFileName()));
}
