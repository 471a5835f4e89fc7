// The two programs run as processes on copies of the fixture folders.
#include "publib.h"
#include "testutil.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>

using namespace qx::labelprint;
using qxtest::CopyFixture;
using qxtest::ReadText;
using qxtest::RunProgram;
using qxtest::TScratch;
using qxtest::WriteText;
namespace fs = std::filesystem;

namespace {

// A final line end adds no empty entry, so back() is the last call in a journal.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// rfind with position 0 can match only at the start of the line; each match adds 1.
std::size_t CountPrefix(const std::vector<std::string>& lines, const std::string& prefix) {
  std::size_t n = 0;
  for (const auto& l : lines) n += l.rfind(prefix, 0) == 0;
  return n;
}

// A scratch copy of a program's batch fixture, run with a print journal.
class ProgramRun : public ::testing::Test {
 protected:
  // The names are kept as pointers, so callers pass string literals.
  ProgramRun(const char* program, const char* fixture, const char* layout)
      : program_(program), fixture_(fixture), layout_(layout) {}
  void SetUp() override { CopyFixture(fixture_, s_.Dir()); }
  std::string Layout() const { return s_ / layout_; }
  // A failing ASSERT leaves only this helper; the test that called it goes on.
  void Set(const char* section, const char* key, const char* value) {
    ASSERT_EQ(WriteIniValue(section, key, value, Layout()), "Ready");
  }
  qxtest::TRun Run(std::map<std::string, std::string> env = {}) {
    // emplace does not replace an existing entry, so a test can name its own journal by passing
    // the variable.
    env.emplace("QX_LABEL_JOURNAL", s_ / "journal.txt");
    return RunProgram(program_, s_.Dir(), env);
  }
  std::vector<std::string> Journal() const { return Lines(ReadText(s_ / "journal.txt")); }
  // Runs on a fresh copy of the fixture with one layout setting changed;
  // answers the run and its journal.
  std::pair<qxtest::TRun, std::vector<std::string>> RunFreshWith(const char* section, const char* key,
                                                                 const char* value) const {
    // A folder of its own keeps settings and journal lines of one case out of the next. The
    // journal is read before the folder is removed on return.
    TScratch fresh;
    CopyFixture(fixture_, fresh.Dir());
    EXPECT_EQ(WriteIniValue(section, key, value, fresh / layout_), "Ready") << key;
    auto r = RunProgram(program_, fresh.Dir(), {{"QX_LABEL_JOURNAL", fresh / "journal.txt"}});
    return {r, Lines(ReadText(fresh / "journal.txt"))};
  }
  const char* program_;
  const char* fixture_;
  const char* layout_;
  TScratch s_;
};

class Sorvane : public ProgramRun {
 protected:
  Sorvane() : ProgramRun("sorvane", "sorvane_batch", "TscFormat.ini") {}
};

// MType has to be exactly "T" once blanks are trimmed, so even "t" prints nothing. The absent
// output.ini shows that the program ended before loading the settings, yet with exit code 0.
TEST_F(Sorvane, NothingPrintedWithoutTypeT) {
  for (const char* mtype : {"0", "", "t", "X"}) {
    Set("Field", "MType", mtype);
    const auto r = Run();
    EXPECT_EQ(r.rc, 0) << mtype << r.err;
    EXPECT_FALSE(fs::exists(s_ / "journal.txt")) << mtype;
    EXPECT_FALSE(fs::exists(s_ / "output.ini")) << mtype;
  }
  fs::remove(Layout()); // no layout at all: every count 0, MType "0"
  EXPECT_EQ(Run().rc, 0);
  EXPECT_FALSE(fs::exists(s_ / "journal.txt"));
}

TEST_F(Sorvane, CopyOfTheSettingsInOutputIni) {
  // Keys of an earlier run stay; DATATYPE other than DATA empties the copy's
  // DATA while printing still reads the data file.
  WriteText(s_ / "output.ini", "[bar9]\nx=77\n");
  Set("System", "DATATYPE", "ODBC");
  ASSERT_EQ(Run().rc, 0);
  EXPECT_EQ(ReadIniValue("bar9", "x", "", s_ / "output.ini"), "77");
  EXPECT_EQ(ReadIniValue("System", "DATA", "?", s_ / "output.ini"), "");
  EXPECT_EQ(ReadIniValue("ttext3", "font", "", s_ / "output.ini"), "細明體"); // default carried
  EXPECT_EQ(ReadIniValue("Line1", "mode", "", s_ / "output.ini"), "o");
  EXPECT_EQ(ReadIniValue("APrompt1", "data", "", s_ / "output.ini"), "copied only");
  // The fixture has four data lines, as the test without a copy count shows. Only two are printed
  // because the copy count of the third ends the batch.
  EXPECT_EQ(CountPrefix(Journal(), "printlabel("), 2u);
}

TEST_F(Sorvane, ReadOnlyOutputIniDoesNotStopTheRun) {
  WriteText(s_ / "output.ini", "[System]\nDATA=old\n");
  ::chmod((s_ / "output.ini").c_str(), 0444);
  // The failed save is ignored, and printing uses the settings held in memory, so the run is not
  // affected.
  const auto r = Run();
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(ReadText(s_ / "output.ini"), "[System]\nDATA=old\n");
  EXPECT_EQ(CountPrefix(Journal(), "printlabel("), 2u);
}

TEST_F(Sorvane, EmptyCountKeys) {
  // BarNum present but empty: no bar fields; PrintNum present but empty: one copy count section.
  Set("Field", "BarNum", "");
  Set("Field", "PrintNum", "");
  ASSERT_EQ(Run().rc, 0);
  const auto j = Journal();
  EXPECT_EQ(CountPrefix(j, "barcode("), 0u);
  // The last entry is closeport(), so the one before it is the last label's printlabel. Its single
  // copy comes from the data line, which proves that the copy count section was still read;
  // without it the call would say "0".
  EXPECT_EQ(j[j.size() - 2], "printlabel(\"1\",\"1\")");
}

TEST_F(Sorvane, WithoutCopyCountEveryLineIsPrintedWithZeroCopies) {
  // With the copy count off, no line can end the batch, so all four are sent, each with the
  // initial 0 copies and its own opening and closing of the port.
  Set("PrintNum1", "enable", "0");
  ASSERT_EQ(Run().rc, 0);
  const auto j = Journal();
  EXPECT_EQ(CountPrefix(j, "printlabel(\"1\",\"0\")"), 4u);
  EXPECT_EQ(CountPrefix(j, "openport("), 4u);
  EXPECT_EQ(CountPrefix(j, "closeport("), 4u);
}

TEST_F(Sorvane, CopyCountThatIsNoPositiveNumberEndsTheBatch) {
  for (const char* count : {"", "x", "0", "-1", "1.5"}) {
    // Journals are appended to, so the previous pass has to be cleared before counting.
    fs::remove(s_ / "journal.txt");
    // The bad count stands in the second of three lines. The third is valid, so a total of one
    // label shows that the batch ended there rather than skipping a line.
    WriteText(s_ / "data/labels.txt", std::string("A1234567,590123412345,Red,2\nB7654321,400638133393,Blue,") + count +
                                          "\nC1111111,590123412345,Green,3\n");
    ASSERT_EQ(Run().rc, 0) << count;
    const auto j = Journal();
    EXPECT_EQ(CountPrefix(j, "printlabel("), 1u) << count;
    EXPECT_EQ(CountPrefix(j, "openport("), 1u) << count; // nothing at all is sent for the ended line
  }
}

TEST_F(Sorvane, EmptyValueStillSetsTheComposedText) {
  // Label 2 has nothing in the columns of ttext1: it prints nothing for it, and
  // the join sees the prefix alone, not label 1's value.
  WriteText(s_ / "data/labels.txt", "A1234567,590123412345,Red,2\n        ,400638133393,Blue,1\n");
  ASSERT_EQ(Run().rc, 0);
  const auto j = Journal();
  // One call for two labels: the second label's value is empty and its text is not sent.
  EXPECT_EQ(CountPrefix(j, "windowsfont(20,300,"), 1u);
  EXPECT_EQ(CountPrefix(j, "barcode(\"100\",\"50\","), 1u);
  EXPECT_EQ(CountPrefix(j, "windowsfont(300,100,20,0,400,0,\"Arial\",\"No.<400638133393>\")"), 1u);
  EXPECT_EQ(CountPrefix(j, "windowsfont(300,180,20,0,400,0,\"\",\" No.<400638133393>\")"), 1u);
}

// With no data lines the loop never opens the port, so there is no journal. output.ini still
// appears because the settings are copied before the data file is opened.
TEST_F(Sorvane, EmptyDataFilePrintsNothing) {
  WriteText(s_ / "data/labels.txt", "");
  EXPECT_EQ(Run().rc, 0);
  EXPECT_FALSE(fs::exists(s_ / "journal.txt"));
  EXPECT_TRUE(fs::exists(s_ / "output.ini"));
}

TEST_F(Sorvane, SecondCopyIsRefused) {
  const std::string lock = s_ / "Sorvane.lock";
  int fd = ::open(lock.c_str(), O_RDWR | O_CREAT, 0600);
  // The test takes the lock itself and so plays the part of a running first copy. The lock belongs
  // to the open descriptor, not to the file's existence, so closing the descriptor frees it
  // although the file remains.
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  auto r = Run();
  // Exit code 2 sets "already running" apart from 1, a failed batch.
  EXPECT_EQ(r.rc, 2);
  EXPECT_NE(r.err.find("本程式己經執過了,無法同時執行二次!!"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(s_ / "journal.txt"));
  ::close(fd); // the first copy ends: the next start prints
  r = Run();
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_TRUE(fs::exists(s_ / "journal.txt"));
}

TEST_F(Sorvane, LockFolderFallsBackToTmpPerUser) {
  // An empty XDG_RUNTIME_DIR counts as not set, and the lock then goes to a folder under /tmp
  // named after the user id.
  const auto r = Run({{"XDG_RUNTIME_DIR", ""}});
  EXPECT_EQ(r.rc, 0) << r.err;
  const std::string dir = "/tmp/" + std::to_string(::getuid());
  EXPECT_TRUE(fs::exists(dir + "/Sorvane.lock"));
  struct stat st {};
  ASSERT_EQ(::stat(dir.c_str(), &st), 0);
  // 022 covers the write bits of group and others; neither may be set on the folder.
  EXPECT_EQ(st.st_mode & 022, 0u);
  EXPECT_EQ(st.st_uid, ::getuid());
}

// Each failure stops the batch with a message; the label being built is not printed.
TEST_F(Sorvane, FailuresStopTheBatch) {
  // The cases fail at different depths. A BarNum of "3x" throws while the counts are read, before
  // the port is opened, whereas a bad x in ttext1 throws in the middle of a label. In both cases
  // the program must exit with 1, name the offending value and print no label.
  struct Case {
    const char *section, *key, *value, *message;
    std::size_t labels; // labels printed before the failure
  } cases[] = {
      {"System", "DATA", "missing.txt", "Cannot open file", 0},
      {"System", "DATA", "", "no file name", 0},
      {"ttext1", "x", "abc", "'abc' is not a valid integer value", 0},
      {"ttext1", "FWeight", "", "'' is not a valid integer value", 0},
      {"bar1", "length", "", "'' is not a valid integer value", 0},
      {"bar3", "start_pos", "@DX/", "'X' is not a valid integer value", 0},
      {"Label", "FieldCount", "four", "'four' is not a valid integer value", 0},
      {"Field", "BarNum", "3x", "'3x' is not a valid integer value", 0},
  };
  for (const Case& c : cases) {
    const auto [r, j] = RunFreshWith(c.section, c.key, c.value);
    EXPECT_EQ(r.rc, 1) << c.key;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.key << ": " << r.err;
    EXPECT_EQ(CountPrefix(j, "printlabel("), c.labels) << c.key;
    // The journal is empty when the failure came before the port was opened, and back() must not
    // be called on an empty vector.
    if (!j.empty()) {
      EXPECT_EQ(j.back(), "closeport()") << c.key; // the port is released
    }
  }
}

TEST_F(Sorvane, EanOfNonDigitsStopsTheBatchAfterEarlierLabels) {
  // The first line is complete and prints. The second reaches the check digit step with "XX" in
  // its number and throws, so exactly one printlabel is left in the journal.
  WriteText(s_ / "data/labels.txt", "A1234567,590123412345,Red,2\nB7654321,4006381333XX,Blue,1\n");
  const auto r = Run();
  EXPECT_EQ(r.rc, 1);
  EXPECT_NE(r.err.find("'X' is not a valid integer value"), std::string::npos) << r.err;
  EXPECT_EQ(CountPrefix(Journal(), "printlabel("), 1u);
}

TEST_F(Sorvane, OffscreenPlatformNeverWaits) {
  Set("System", "DATA", "missing.txt");
  // With QX_LABEL_NOGUI empty, the offscreen platform alone has to make the program count as not
  // interactive. Otherwise it would show its window and wait in the event loop, and this test
  // would not return.
  const auto r = Run({{"QX_LABEL_NOGUI", ""}, {"QT_QPA_PLATFORM", "offscreen"}});
  EXPECT_EQ(r.rc, 1);
  EXPECT_NE(r.err.find("Cannot open file"), std::string::npos) << r.err;
}

TEST_F(Sorvane, PrinterPortFailureIsReported) {
  // Calls RunProgram directly because Run would add a journal, which takes the place of the
  // printer port and would hide the failure.
  const auto r = RunProgram("sorvane", s_.Dir(), {{"QX_LABEL_DEVICE", s_ / "no/such/dir/printer"}});
  EXPECT_EQ(r.rc, 1);
  EXPECT_NE(r.err.find("Cannot open printer port"), std::string::npos) << r.err;
}

class Lablix : public ProgramRun {
 protected:
  Lablix() : ProgramRun("lablix", "lablix_batch", "Bar1.ini") {}
};

TEST_F(Lablix, FirstSecondAndLaterRuns) {
  // The third character carries the state: "XP0" is a first run, which only records itself by
  // changing the value to "XP1".
  Set("System", "Version", "XP0");
  fs::create_directories(s_.Dir() / "Brenk");
  const std::string installer = s_ / "Brenk/Port95nt.exe";
  WriteText(installer, "installer");

  auto r = Run(); // first run: bookkeeping only
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(ReadIniValue("System", "Version", "", Layout()), "XP1");
  EXPECT_FALSE(fs::exists(s_ / "journal.txt"));
  EXPECT_TRUE(fs::exists(installer));
  EXPECT_TRUE(fs::exists(s_ / "output.ini"));

  r = Run(); // second run: the installer goes, labels print
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_FALSE(fs::exists(installer));
  // Each label ends with the command "E", so counting it counts labels.
  EXPECT_EQ(CountPrefix(Journal(), "sendcommand(\"E\")"), 2u);

  // Clears the second run's calls; without this the count would include both runs.
  fs::remove(s_ / "journal.txt");
  r = Run(); // later runs print
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(CountPrefix(Journal(), "sendcommand(\"E\")"), 2u);
  EXPECT_EQ(ReadIniValue("System", "Version", "", Layout()), "XP1");
}

TEST_F(Lablix, OnlyTheThirdCharacterOfVersionCounts) {
  fs::create_directories(s_.Dir() / "setup");
  const std::string installer = s_ / "setup/driver.bin";
  // A version shorter than three characters, or with a third character other than 0 or 1, prints
  // and leaves the installer alone. Only "AB1" removes it, which also shows that the first two
  // characters do not matter.
  for (const char* version : {"", "X", "XP", "XP2", "AB1"}) {
    WriteText(installer, "x");
    fs::remove(s_ / "journal.txt");
    Set("System", "Version", version);
    // The setting uses a backslash and different letter case, yet it has to find setup/driver.bin.
    const auto r = Run({{"QX_LABLIX_INSTALLER", "SETUP\\Driver.bin"}});
    EXPECT_EQ(r.rc, 0) << version << r.err;
    EXPECT_EQ(CountPrefix(Journal(), "sendcommand(\"E\")"), 2u) << version;
    EXPECT_EQ(fs::exists(installer), std::string(version) != "AB1") << version;
  }
}

TEST_F(Lablix, EmptyDataNameUsesTheDataSetting) {
  Set("System", "DATA", "");
  fs::create_directories(s_.Dir() / "Brenk");
  WriteText(s_ / "Brenk/Barcode.txt", "55555 590123412345\n");
  ASSERT_EQ(Run().rc, 0);
  const auto j = Journal();
  // The first five characters of the data line end up in the barcode command, which reveals the
  // file that was read.
  EXPECT_EQ(CountPrefix(j, "sendcommand(\"BQ,10,10,2,5,50,0,1,55555\")"), 1u);
  fs::remove(s_ / "journal.txt");
  WriteText(s_ / "other.txt", "66666 590123412345\n");
  // The default data file is still there, so 66666 in the journal proves that the variable takes
  // precedence over it.
  ASSERT_EQ(Run({{"QX_LABLIX_DATA", "other.txt"}}).rc, 0);
  EXPECT_EQ(CountPrefix(Journal(), "sendcommand(\"BQ,10,10,2,5,50,0,1,66666\")"), 1u);
}

TEST_F(Lablix, FailuresStopTheBatchAndReleaseThePort) {
  // As with Sorvane, a failure may come before or after the port is opened. No "E" may appear in
  // the journal, so a label that was begun is not completed, and a port that was opened is closed
  // again.
  struct Case {
    const char *section, *key, *value, *message;
  } cases[] = {
      {"System", "DATA", "missing.txt", "Cannot open file"},
      {"Prompt1", "x", "", "'' is not a valid integer value"},
      {"Prompt2", "Rotation", "ninety", "'ninety' is not a valid integer value"},
      {"bar1", "start_pos", "one", "'one' is not a valid integer value"},
      {"Field", "PromptNum", "x", "'x' is not a valid integer value"},
  };
  for (const Case& c : cases) {
    const auto [r, j] = RunFreshWith(c.section, c.key, c.value);
    EXPECT_EQ(r.rc, 1) << c.key;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.key << ": " << r.err;
    EXPECT_EQ(CountPrefix(j, "sendcommand(\"E\")"), 0u) << c.key;
    if (!j.empty()) { EXPECT_EQ(j.back(), "closeport()") << c.key; }
  }
}

TEST_F(Lablix, OffscreenPlatformNeverWaits) {
  Set("System", "DATA", "missing.txt");
  // A window waiting for its buttons would block the run here, so a normal return with code 1 is
  // itself part of the check.
  const auto r = Run({{"QX_LABEL_NOGUI", ""}, {"QT_QPA_PLATFORM", "offscreen"}});
  EXPECT_EQ(r.rc, 1);
  EXPECT_NE(r.err.find("Cannot open file"), std::string::npos) << r.err;
}

} // namespace
