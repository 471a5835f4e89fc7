// The form description and save-time registries: their records, the rules of
// their operations, and the cells QX20 fills with them (a form's save, a
// deleted form, the store's record list, a project change).
#include "shell/formdescmanager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "forms/qxforms.h"
#include "qxfw/qxnewform.h"
#include "qxfw/qxproject.h"
#include "qxfw/qxstore.h"
#include "qxfw/qxstreams.h"
#include "qxfw/qxsystem.h"
#include "rtl/classes.h"
#include "rtl/sysutils.h"
#include "shell/projectcmds.h"
#include "shell/startup.h"
#include "shelltest.h"

namespace {

using namespace qxshell;

std::string RecordBytes(const std::string& File, const char* Name) {
  TMemoryStream m;
  if (!qxfw::ReadStoreStream(File, Name, 'S', &m)) return "";
  return std::string(static_cast<const char*>(m.Memory()), static_cast<size_t>(m.Size()));
}

TEST(FormRegistries, EntriesAreKeptPerNameAndKindAndBlanksRemoveThem) {
  qx::test::ScratchDir Scratch{"qxformdesc"};
  shelltest::Prepare(Scratch);
  const std::string File = Scratch / "DESC.QXS";
  ASSERT_TRUE(qxfw::CreateProjectFile(File));
  EXPECT_EQ(GetFormDescriptionInFile(File, "Orders", 'V'), "");

  struct Step {
    const char* Name;
    char Kind;
    const char* Text;
  } const Steps[] = {
      {"Orders", 'V', "  The order entry  "},
      {"ORDERS", 'T', "Template of it"},
      {"orders", 'V', "Order entry"},
      {"Stock", 'R', "Stock list"},
      {"Stock", 'R', " \t "},
  };
  for (const Step& s : Steps) ASSERT_TRUE(SetFormDescriptionInFile(File, s.Name, s.Kind, s.Text)) << s.Name;
  // One name of any case holds one text per kind; the last untrimmed text stays.
  EXPECT_EQ(GetFormDescriptionInFile(File, "Orders", 'V'), "Order entry");
  EXPECT_EQ(GetFormDescriptionInFile(File, "orders", 'T'), "Template of it");
  EXPECT_EQ(GetFormDescriptionInFile(File, "Stock", 'R'), "") << "a text of blanks removes the entry";

  // The record as stored: version, count, then name, kind as int32, text, in
  // the order the entries were added.
  TMemoryStream Want;
  qxfw::StreamWriteInteger(&Want, 0x10000);
  qxfw::StreamWriteInteger(&Want, 2);
  qxfw::StreamWriteString(&Want, "Orders");
  qxfw::StreamWriteInteger(&Want, 'V');
  qxfw::StreamWriteString(&Want, "Order entry");
  qxfw::StreamWriteString(&Want, "ORDERS");
  qxfw::StreamWriteInteger(&Want, 'T');
  qxfw::StreamWriteString(&Want, "Template of it");
  EXPECT_EQ(RecordBytes(File, "FormDescSetting"),
            std::string(static_cast<const char*>(Want.Memory()), static_cast<size_t>(Want.Size())));
}

TEST(FormRegistries, TimesMoveOnlyBeyondTheSlackAndDefaultToNovember1999) {
  qx::test::ScratchDir Scratch{"qxformtime"};
  shelltest::Prepare(Scratch);
  const std::string File = Scratch / "TIMES.QXS";
  ASSERT_TRUE(qxfw::CreateProjectFile(File));
  EXPECT_EQ(GetFormDateTimeInFile(File, "Main", 'V'), kNoFormDateTime);
  EXPECT_DOUBLE_EQ(kNoFormDateTime, EncodeDate(1999, 11, 22));
  EXPECT_EQ(GetFormDateTimeInFile(Scratch / "missing.qxs", "Main", 'V'), kNoFormDateTime);

  const double T0 = 46000.5;
  struct Case {
    double When, Stored;
    bool Written;
  } const Cases[] = {
      {T0, T0, true},                   // a new entry
      {T0 + 30.0 / 86400, T0, false},   // saved again within a minute
      {T0 - 80.0 / 86400, T0, false},   // backwards within the slack
      {T0 + 0.0011, T0 + 0.0011, true}, // beyond 86.4 seconds
  };
  for (const Case& c : Cases) {
    const std::string Before = RecordBytes(File, "FormDateTimeSetting");
    ASSERT_TRUE(SetFormDateTimeInFile(File, "Main", 'V', c.When));
    EXPECT_DOUBLE_EQ(GetFormDateTimeInFile(File, "MAIN", 'V'), c.Stored);
    EXPECT_EQ(RecordBytes(File, "FormDateTimeSetting") != Before, c.Written) << c.When;
  }
  EXPECT_EQ(GetFormDateTimeInFile(File, "Main", 'T'), kNoFormDateTime) << "another kind, another entry";
}

TEST(FormRegistries, ARecordOfAnotherVersionIsReadAllTheSame) {
  qx::test::ScratchDir Scratch{"qxformver"};
  shelltest::Prepare(Scratch);
  const std::string File = Scratch / "OLD.QXS";
  ASSERT_TRUE(qxfw::CreateProjectFile(File));
  TMemoryStream Old;
  qxfw::StreamWriteInteger(&Old, 3);
  qxfw::StreamWriteInteger(&Old, 1);
  qxfw::StreamWriteString(&Old, "Invoice");
  qxfw::StreamWriteInteger(&Old, 'R');
  qxfw::StreamWriteDouble(&Old, 45000.25);
  Old.SetPosition(0);
  ASSERT_TRUE(qxfw::WriteStoreStream(File, "FormDateTimeSetting", 'S', &Old));

  TFormDateTimeManager M;
  ASSERT_TRUE(M.LoadFromFile(File));
  EXPECT_EQ(M.Version, 3);
  ASSERT_EQ(M.Items.size(), 1u);
  EXPECT_DOUBLE_EQ(GetFormDateTimeInFile(File, "invoice", 'R'), 45000.25);
  // Written back, the record carries the current version.
  ASSERT_TRUE(SetFormDateTimeInFile(File, "Invoice", 'R', 45001.0));
  ASSERT_TRUE(M.LoadFromFile(File));
  EXPECT_EQ(M.Version, 0x10000);
  // A record cut short keeps the entries read before the cut.
  TMemoryStream Cut;
  qxfw::StreamWriteInteger(&Cut, 0x10000);
  qxfw::StreamWriteInteger(&Cut, 50);
  qxfw::StreamWriteString(&Cut, "Main");
  qxfw::StreamWriteInteger(&Cut, 'V');
  qxfw::StreamWriteString(&Cut, "Kept");
  Cut.SetPosition(0);
  ASSERT_TRUE(qxfw::WriteStoreStream(File, "FormDescSetting", 'S', &Cut));
  TFormDescriptionManager D;
  ASSERT_TRUE(D.LoadFromFile(File));
  ASSERT_EQ(D.Items.size(), 1u);
  EXPECT_EQ(D.Items[0].Value, "Kept");
}

// QX20 with a project open: saving a form records its time, the record list
// shows it, deleting the form forgets it, and another project never shows the
// first one's entries.
TEST(FormRegistries, QX20RecordsSaveTimesAndDropsThemWithTheProject) {
  qx::test::ScratchDir Scratch{"qxformcells"};
  shelltest::Prepare(Scratch);
  const std::string First = Scratch / "FIRST.QXS";
  const std::string Second = Scratch / "SECOND.QXS";
  shelltest::WriteProjectWithButton(First, "");
  shelltest::WriteProjectWithButton(Second, "");

  ASSERT_TRUE(RunStartUp({First}));
  auto* Main = dynamic_cast<qxforms::TQXCustomForm*>(Application->MainForm());
  ASSERT_NE(Main, nullptr);
  EXPECT_EQ(GetFormDateTime("Main", 'V'), kNoFormDateTime);
  const double Before = Now();
  Main->SaveToStore();
  const double Saved = GetFormDateTimeInFile(First, "Main", 'V');
  EXPECT_GE(Saved, Before);
  EXPECT_LE(Saved - Before, 1.0 / 1440) << "within a minute of the clock";
  EXPECT_DOUBLE_EQ(GetFormDateTime("main", 'V'), Saved);
  const std::string List = qxfw::GetStoreRecordList(First, 'V');
  EXPECT_NE(List.find("MAIN," + DateTimeToStr(Saved)), std::string::npos) << List;

  ASSERT_TRUE(SetFormDescription("Main", 'V', "Entry screen"));
  ASSERT_TRUE(SetFormDescription("Gone", 'V', "Soon deleted"));
  ASSERT_TRUE(SetFormDateTime("Gone", 'V', 46100.0));
  EXPECT_EQ(GetFormDescriptionInFile(First, "Main", 'V'), "Entry screen");
  // Another program reads both records through the store library by their layout.
  const std::string Check = std::string("python3 ") + QX_TEST_SOURCE_DIR + "/tests/data/formrecords_check.py " +
                            QX_BIN_DIR + "/libholmird.so " + First + " Main 'Entry screen'";
  EXPECT_EQ(std::system(Check.c_str()), 0) << Check;
  qxfw::DeleteDesignedForm("Gone", 'V', false);
  EXPECT_EQ(GetFormDescriptionInFile(First, "Gone", 'V'), "");
  EXPECT_EQ(GetFormDateTimeInFile(First, "Gone", 'V'), kNoFormDateTime);
  EXPECT_EQ(GetFormDescription("Main", 'V'), "Entry screen");

  CloseProject(true);
  ASSERT_TRUE(OpenProject(Second, false));
  EXPECT_EQ(GetFormDescription("Main", 'V'), "") << "the first project's text";
  EXPECT_EQ(GetFormDateTime("Main", 'V'), kNoFormDateTime) << "the first project's time";
  CloseProject(true);
  ASSERT_TRUE(OpenProject(First, false));
  EXPECT_EQ(GetFormDescription("Main", 'V'), "Entry screen");
  CloseProject(true);
  RunShutDown();
  // Once the program ends, the operations answer their defaults.
  EXPECT_EQ(GetFormDescription("Main", 'V'), "");
  EXPECT_EQ(GetFormDateTime("Main", 'V'), kNoFormDateTime);
  EXPECT_FALSE(SetFormDescription("Main", 'V', "late"));
  EXPECT_EQ(GetFormDescriptionInFile(First, "Main", 'V'), "Entry screen");
}

} // namespace
