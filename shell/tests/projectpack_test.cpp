// Packing a project and copying records between projects: every live record
// kept byte for byte but the edit marks, a backup of the old file, the project
// whole whatever file operation fails, and the Project menu's Pack in QX20.
#include "shell/projectpack.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "qx/fileio.h"
#include "qxfw/qxproject.h"
#include "qxfw/qxstore.h"
#include "qxfw/qxsystem.h"
#include "rtl/classes.h"
#include "rtl/sysutils.h"
#include "shell/formdescmanager.h"
#include "shell/projectcmds.h"
#include "shell/startup.h"
#include "shelltest.h"
#include "ui/forms.h"
#include "ui/menus.h"

namespace {

using namespace qxshell;

std::map<std::string, std::string> Records(const std::string& File) {
  std::map<std::string, std::string> out;
  TStringList Keys;
  qxfw::ListStoreNames(File, "*", &Keys);
  for (int i = 0; i < Keys.Count(); ++i) {
    const std::string Key = Keys.Get(i);
    TMemoryStream m;
    EXPECT_TRUE(qxfw::ReadStoreStream(File, Key.substr(0, Key.size() - 1), Key.back(), &m)) << Key;
    out[Key] = std::string(static_cast<const char*>(m.Memory()), static_cast<size_t>(m.Size()));
  }
  return out;
}

void Put(const std::string& File, const std::string& Name, char Kind, const std::string& Bytes) {
  TMemoryStream m;
  m.WriteBuffer(Bytes.data(), static_cast<int32_t>(Bytes.size()));
  ASSERT_TRUE(qxfw::WriteStoreStream(File, Name, Kind, &m)) << Name;
}

// A project with forms, a report, settings and edit marks, whose records were
// rewritten so that the file holds free space.
void WriteUsedProject(const std::string& File) {
  ASSERT_TRUE(qxfw::CreateProjectFile(File));
  for (int round = 0; round < 4; ++round) {
    const std::string Fill(3000 + 500 * round, static_cast<char>('a' + round));
    Put(File, "MAIN", 'V', "form " + Fill);
    Put(File, "ORDERS", 'V', "orders " + Fill);
    Put(File, "STOCK", 'R', "report " + Fill);
  }
  Put(File, "Scratch", 'V', std::string(20000, 'x'));
  ASSERT_TRUE(qxfw::DeleteStoreName(File, "Scratch", 'V'));
  Put(File, "QXUserManagerSetting", 'S', std::string("\x01\x02\x00\x03", 4));
  Put(File, kMultiUserRecord, 'S', "MAIN V taken");
  ASSERT_TRUE(SetFormDescriptionInFile(File, "Main", 'V', "Entry"));
}

TEST(ProjectPack, PackKeepsEveryRecordButTheEditMarksAndKeepsTheOldFileAsBackup) {
  qx::test::ScratchDir Scratch{"qxpack"};
  shelltest::Prepare(Scratch);
  const std::string File = Scratch / "ORDERS.QXS";
  WriteUsedProject(File);
  auto Before = Records(File);
  const std::string OldBytes = qx::test::ReadBytes(File);
  ASSERT_EQ(Before.count(std::string(kMultiUserRecord) + "S"), 1u);

  shelltest::Dialogs().Texts.clear();
  ASSERT_TRUE(PackProject(File));
  auto After = Records(File);
  Before.erase(std::string(kMultiUserRecord) + "S");
  EXPECT_EQ(After, Before);
  EXPECT_EQ(qx::test::ReadBytes(ProjectBackupName(File)), OldBytes);
  EXPECT_EQ(ProjectBackupName(File), Scratch / "ORDERS.~QX");
  const int64_t NewSize = FileSizeOf(File);
  EXPECT_LT(NewSize, static_cast<int64_t>(OldBytes.size()));
  ASSERT_EQ(shelltest::Dialogs().Texts.size(), 1u);
  EXPECT_EQ(shelltest::Dialogs().Texts[0], "Congratulating! " + File + " Packed.\r\nSize From " +
                                               std::to_string(OldBytes.size()) + " to " + std::to_string(NewSize) +
                                               ".");
  EXPECT_EQ(qxfw::ReadProjectVersion(File), qxfw::ReadProjectVersion(ProjectBackupName(File)));
  // Another program reads both files through the store library: the same records, byte for byte.
  const std::string Check = std::string("/usr/bin/python3 ") + QX_TEST_SOURCE_DIR + "/tests/data/pack_check.py " +
                            QX_BIN_DIR + "/libholmird.so " + File + " " + ProjectBackupName(File);
  EXPECT_EQ(std::system(Check.c_str()), 0) << Check;
  // Nothing but the project and its backup stays in the folder.
  int Files = 0;
  for (const auto& e : std::filesystem::directory_iterator(Scratch.Path()))
    if (e.is_regular_file()) ++Files;
  EXPECT_EQ(Files, 2);

  // A packed file that is not smaller reports the same size before and after.
  shelltest::Dialogs().Texts.clear();
  ASSERT_TRUE(PackProject(File));
  ASSERT_EQ(shelltest::Dialogs().Texts.size(), 1u);
  const int64_t Again = FileSizeOf(File);
  EXPECT_NE(shelltest::Dialogs().Texts[0].find("Size From " + std::to_string(std::max(Again, NewSize)) + " to " +
                                               std::to_string(Again) + "."),
            std::string::npos)
      << shelltest::Dialogs().Texts[0];

  // A file that is not there fails and says so.
  shelltest::Dialogs().Texts.clear();
  EXPECT_FALSE(PackProject(Scratch / "NONE.QXS"));
  ASSERT_EQ(shelltest::Dialogs().Texts.size(), 1u);
  EXPECT_EQ(shelltest::Dialogs().Texts[0], "Sorry. Packing " + (Scratch / "NONE.QXS") + " Failed.");
}

TEST(ProjectPack, AFaultAtAnyFileOperationLeavesTheProjectWhole) {
  qx::test::ScratchDir Scratch{"qxpackfault"};
  shelltest::Prepare(Scratch);
  const std::string File = Scratch / "FAULT.QXS";
  WriteUsedProject(File);
  const std::string Before = qx::test::ReadBytes(File);
  // The backup of an earlier pack stands beside it already.
  qx::test::WriteBytes(ProjectBackupName(File), "an earlier backup");
  qx::test::ExpectSaveIsCrashSafe(File, Before, [&] { return PackProject(File); });
  // Whatever content the sweep left, the store reads it as a project.
  EXPECT_GT(qxfw::ReadProjectVersion(File), 0u);
}

TEST(ProjectPack, ARecordTravelsWithItsDescriptionAndTimeAndNoKeepsTheTarget) {
  qx::test::ScratchDir Scratch{"qxcopyrec"};
  shelltest::Prepare(Scratch);
  const std::string Source = Scratch / "SOURCE.QXS";
  const std::string Target = Scratch / "TARGET.QXS";
  WriteUsedProject(Source);
  ASSERT_TRUE(qxfw::CreateProjectFile(Target));
  ASSERT_TRUE(SetFormDateTimeInFile(Source, "Main", 'V', 46010.5));

  ASSERT_TRUE(CopyStoreRecord(" Main ", 'V', Source, true, Target));
  EXPECT_EQ(Records(Target)["MAINV"], Records(Source)["MAINV"]);
  EXPECT_EQ(GetFormDescriptionInFile(Target, "MAIN", 'V'), "Entry");
  EXPECT_DOUBLE_EQ(GetFormDateTimeInFile(Target, "MAIN", 'V'), 46010.5);

  // The target has it: No keeps the target's record and answers true.
  Put(Source, "MAIN", 'V', "changed");
  shelltest::Dialogs().Texts.clear();
  shelltest::Dialogs().Answer = 7; // mrNo
  EXPECT_TRUE(CopyStoreRecord("Main", 'V', Source, true, Target));
  shelltest::Dialogs().Answer = 6;
  ASSERT_EQ(shelltest::Dialogs().Texts.size(), 1u);
  EXPECT_EQ(shelltest::Dialogs().Texts[0], "Are you sure to replace the Main ?");
  EXPECT_NE(Records(Target)["MAINV"], "changed");
  // Without asking (the form change log) it is replaced.
  EXPECT_TRUE(CopyStoreRecord("Main", 'V', Source, false, Target));
  EXPECT_EQ(Records(Target)["MAINV"], "changed");

  shelltest::Dialogs().Texts.clear();
  EXPECT_FALSE(CopyStoreRecord("Main", 'V', Scratch / "GONE.QXS", true, Target));
  ASSERT_EQ(shelltest::Dialogs().Texts.size(), 1u);
  EXPECT_EQ(shelltest::Dialogs().Texts[0], "File " + (Scratch / "GONE.QXS") + " doesn't exist!");
}

// The Project menu's Pack in QX20: the project closes, is packed and opens
// again with its forms.
TEST(ProjectPack, PackFromTheProjectMenuReopensThePackedProject) {
  qx::test::ScratchDir Scratch{"qxpackmenu"};
  shelltest::Prepare(Scratch);
  const std::string File = Scratch / "MENU.QXS";
  shelltest::WriteProjectWithButton(File, "");
  Put(File, kMultiUserRecord, 'S', "MAIN V taken");
  Put(File, "Old", 'V', std::string(30000, 'o'));
  ASSERT_TRUE(qxfw::DeleteStoreName(File, "Old", 'V'));
  const int64_t Before = FileSizeOf(File);

  ASSERT_TRUE(RunStartUp({File}));
  ASSERT_TRUE(qxfw::SystemHooks().CopyStoreRecord) << "QX20 installs the record copy";
  TMenuItem* Item =
      qxfw::SystemHooks().FindMenuItem ? qxfw::SystemHooks().FindMenuItem("menuPackCurrentProject") : nullptr;
  ASSERT_NE(Item, nullptr);
  ASSERT_TRUE(Item->Enabled());
  shelltest::Dialogs().Texts.clear();
  Item->Click();
  ASSERT_GE(shelltest::Dialogs().Texts.size(), 2u);
  EXPECT_EQ(shelltest::Dialogs().Texts[0], "Are you sure to Pack this project: " + File + " ?");
  EXPECT_EQ(shelltest::Dialogs().Texts[1].rfind("Congratulating! " + File + " Packed.", 0), 0u)
      << shelltest::Dialogs().Texts[1];
  EXPECT_TRUE(IsProjectOpen());
  EXPECT_EQ(qxfw::GetProjectFileName(), File);
  ASSERT_NE(Application->MainForm(), nullptr);
  EXPECT_EQ(Application->MainForm()->Caption(), "Orders");
  EXPECT_LT(FileSizeOf(File), Before);
  EXPECT_FALSE(qxfw::StoreNameExists(File, kMultiUserRecord, 'S'));

  // No to the question packs nothing.
  const std::string Packed = qx::test::ReadBytes(File);
  shelltest::Dialogs().Texts.clear();
  shelltest::Dialogs().Answer = 7;
  Item->Click();
  shelltest::Dialogs().Answer = 6;
  EXPECT_EQ(shelltest::Dialogs().Texts.size(), 1u);
  EXPECT_EQ(qx::test::ReadBytes(File), Packed);
  EXPECT_TRUE(IsProjectOpen());
  CloseProject(true);
  RunShutDown();
}

} // namespace
