#include "qxfw/qxstore.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "qxfw/qxdialogs.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxstreams.h"

#include "fwtest.h"

using namespace qxfw;

namespace {

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetSupportLibraryPath(HOLMIRD_SO);
    ResetSupportLibraryReport();
    file = dir / "PROJECT.QXS";
  }
  void TearDown() override { SetDialogTestHook(nullptr); }
  bool WriteText(const std::string& name, char kind, const std::string& text) {
    return WriteStoreString(file, name, kind, text);
  }
  std::vector<std::string> List(const std::string& pattern) {
    TStringList l;
    l.Add("stale");
    int n = ListStoreNames(file, pattern, &l);
    EXPECT_EQ(n, l.Count());
    std::vector<std::string> r;
    for (int i = 0; i < l.Count(); ++i) r.push_back(l.Get(i));
    return r;
  }
  fwtest::TempDir dir;
  std::string file;
};

} // namespace

TEST_F(StoreTest, RecordsListingAndDeletion) {
  EXPECT_TRUE(WriteText("ORDERS", 'V', "o"));
  EXPECT_TRUE(WriteText("CUSTOMER", 'V', "c"));
  EXPECT_TRUE(WriteText("MAIN", 'V', "m"));
  EXPECT_TRUE(WriteText("SALES", 'R', "r"));
  EXPECT_TRUE(WriteText("EnvironmentSettingInfo", 'S', "env"));
  // A store record of the store itself is never listed.
  {
    TSysIO io(file);
    TBasicFormNode node;
    node.Name = "@STORE";
    node.Kind = 'S';
    StreamWriteInteger(node.Stream, 1);
    EXPECT_TRUE(io.Write(&node));
  }
  EXPECT_EQ(List("*V"), (std::vector<std::string>{"CUSTOMERV", "MAINV", "ORDERSV"}));
  EXPECT_EQ(List("*"),
            (std::vector<std::string>{"CUSTOMERV", "EnvironmentSettingInfoS", "MAINV", "ORDERSV", "SALESR"}));
  EXPECT_EQ(List("MAINV"), (std::vector<std::string>{"MAINV"}));
  TStringList all;
  TSysIO(file).ListKeys(&all, "*", "");
  EXPECT_EQ(all.Count(), 6) << "ListKeys without an excluded character lists the @ record";

  std::string text;
  EXPECT_TRUE(ReadStoreString(file, "EnvironmentSettingInfo", 'S', text));
  EXPECT_EQ(text, "env");
  EXPECT_FALSE(ReadStoreString(file, "environmentsettinginfo", 'S', text)) << "settings names keep their case";
  EXPECT_TRUE(StoreNameExists(file, "MAIN", 'V'));
  EXPECT_FALSE(StoreNameExists(file, "MAI", 'V'));
  EXPECT_FALSE(StoreNameExists(file, "MAIN", 'R'));

  DeleteStoreNames(file, "*", 'V');
  EXPECT_EQ(List("*"), (std::vector<std::string>{"EnvironmentSettingInfoS", "SALESR"}));
  EXPECT_TRUE(DeleteStoreName(file, "SALES", 'R'));
  EXPECT_TRUE(DeleteStoreName(file, "SALES", 'R')) << "true whenever the file opens";
  EXPECT_FALSE(DeleteStoreName(dir / "none.qxs", "SALES", 'R'));

  // The current store file is only borrowed for the call.
  SetCurrentStoreFile("/somewhere/OTHER.QXS");
  WriteText("X", 'S', "x");
  EXPECT_EQ(GetCurrentStoreFile(), "/somewhere/OTHER.QXS");
}

TEST_F(StoreTest, NamesOfTwentyThreeCharactersAndTheLimit) {
  std::string n23(23, 'N'), n24(24, 'N');
  TMemoryStream body;
  StreamWriteString(&body, "payload");
  EXPECT_TRUE(WriteStoreStream(file, n23, 'V', &body));
  TMemoryStream back;
  EXPECT_TRUE(ReadStoreStream(file, n23, 'V', &back));
  EXPECT_EQ(StreamReadString(&back), "payload");
  EXPECT_EQ(List("*V"), (std::vector<std::string>{n23 + "V"}));

  std::string missing = dir / "NEW.QXS";
  try {
    WriteStoreStream(missing, n24, 'V', &body);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) { EXPECT_EQ(e.Message, "RBD tag too long: " + n24); }
  EXPECT_FALSE(std::filesystem::exists(missing)) << "refused before any file access";
}

TEST_F(StoreTest, ReadingMissingFilesAndEmptyRecords) {
  std::string missing = dir / "MISSING.QXS";
  TMemoryStream s;
  EXPECT_FALSE(ReadStoreStream(missing, "A", 'S', &s));
  EXPECT_FALSE(std::filesystem::exists(missing));
  TStringList none;
  EXPECT_EQ(ListStoreNames(missing, "*", &none), 0);
  TBasicFormNode node;
  node.Name = "A";
  node.Kind = 'S';
  EXPECT_FALSE(TSysIO(missing).Read(&node));
  EXPECT_TRUE(std::filesystem::exists(missing)) << "TSysIO.Read creates an empty store";

  TMemoryStream empty;
  EXPECT_TRUE(WriteStoreStream(file, "EMPTY", 'S', &empty));
  TMemoryStream got;
  got.Write("xy", 2);
  got.SetPosition(2);
  EXPECT_TRUE(ReadStoreStream(file, "EMPTY", 'S', &got));
  EXPECT_EQ(got.Size(), 2) << "nothing written for an empty record";
  EXPECT_FALSE(ReadStoreStream(file, "NOPE", 'S', &got));
  std::string text = "x";
  EXPECT_FALSE(ReadStoreString(file, "NOPE", 'S', text));
  EXPECT_EQ(text, "");
}

// A write that the library refuses (its key table is full) is a failure.
TEST_F(StoreTest, AFullKeyTableRefusesTheWrite) {
  // Filled in one session of the library itself.
  ASSERT_EQ(LibInitialCIO(file.c_str()), 1);
  ASSERT_EQ(LibOpenCIO(file.c_str()), 1);
  for (int i = 0; i < 1024; ++i) {
    std::string key = "K" + std::to_string(i) + "S";
    ASSERT_EQ(LibUpdateRecordByKey(key.c_str(), "1234", 4), 1) << i;
  }
  ASSERT_EQ(LibCloseCIO(), 1);

  TMemoryStream body;
  StreamWriteInteger(&body, 7);
  TSysIO io(file);
  TBasicFormNode node;
  node.Kind = 'S';
  StreamWriteInteger(node.Stream, 7);
  node.Name = "ONEMORE";
  EXPECT_FALSE(io.Write(&node));
  EXPECT_FALSE(WriteStoreStream(file, "ONEMORE", 'S', &body));
  node.Name = "K5";
  EXPECT_TRUE(io.Write(&node)) << "an existing key can still be rewritten";
  EXPECT_FALSE(io.Exists("ONEMORE", 'S'));
  TMemoryStream back;
  EXPECT_TRUE(ReadStoreStream(file, "K5", 'S', &back));
  EXPECT_EQ(StreamReadInteger(&back), 7);
}

TEST_F(StoreTest, MissingOrWrongLibraryIsReportedOnce) {
  std::vector<std::string> shown;
  SetDialogTestHook([&](const TDialogRequest& r) {
    shown.push_back(r.text);
    return TDialogAnswer{mrOk, false, ""};
  });
  SetSupportLibraryPath(dir / "libholmird.so");
  ResetSupportLibraryReport();
  TMemoryStream body;
  EXPECT_FALSE(WriteStoreStream(file, "A", 'S', &body));
  EXPECT_FALSE(LoadSupportLibrary());
  EXPECT_EQ(LibOpenCIO(file.c_str()), 0);
  int len = 5;
  EXPECT_EQ(LibReadRecordByKey("AS", nullptr, &len), 0);
  EXPECT_EQ(len, 0);
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(shown, (std::vector<std::string>{"Cannot find Kestrin.Dll required by Framix!"}));

  // A library without the right exports counts as missing.
  shown.clear();
  ResetSupportLibraryReport();
  std::string path;
  for (const char* p :
       {"/lib/x86_64-linux-gnu/libz.so.1", "/usr/lib/x86_64-linux-gnu/libz.so.1", "/lib/aarch64-linux-gnu/libz.so.1"})
    if (std::filesystem::exists(p)) path = p;
  ASSERT_FALSE(path.empty());
  SetSupportLibraryPath(path);
  EXPECT_FALSE(LoadSupportLibrary());
  EXPECT_FALSE(LoadSupportLibrary());
  EXPECT_EQ(shown, (std::vector<std::string>{"Kestrin.dll is not correct version!"}));
}

TEST_F(StoreTest, LanguagesKeptInARealSystemStore) {
  std::string sys = dir / "SYSTEM.QXS";
  SetSystemStoreFile(sys);
  FreeMessageManager();
  WriteStoreString(sys, "QXStartUpIniSetting", 'M', ""); // makes the store
  GetMessageManager().GetSection(101);
  GetMessageManager().SaveToStoreFile("");
  TStringList keys;
  ListStoreNames(sys, "*N", &keys);
  EXPECT_EQ(keys.Count(), 1);
  EXPECT_EQ(keys.Get(0), "0000000200000065N");
  EXPECT_EQ(GetLanguageNumber("", "Chinese BIG5"), 2);
  FreeMessageManager();
  EXPECT_EQ(GetMessageManager().SourceKind, 2);
  EXPECT_EQ(MsgText(101, 73), "RBD tag too long: ");
  DeleteLanguage("", "Chinese BIG5");
  ListStoreNames(sys, "*N", &keys);
  EXPECT_EQ(keys.Count(), 0);
  FreeMessageManager();
  SetSystemStoreFile("");
}

TEST_F(StoreTest, ModuleHelpersThroughTheForwarders) {
  uintptr_t self = GetAllocationBase(reinterpret_cast<const void*>(&GetAllocationBase));
  EXPECT_NE(self, 0u);
  EXPECT_EQ(GetAllocationBase(nullptr), 0u);
  intptr_t pair[2] = {0, 0};
  EXPECT_EQ(LibGetCodeSectionSize(reinterpret_cast<void*>(self), pair), 1);
  EXPECT_GT(pair[1], 0);
}

TEST_F(StoreTest, PackKeepsTheRecords) {
  for (int i = 0; i < 20; ++i)
    ASSERT_TRUE(WriteText("R" + std::to_string(i), 'S', std::string(3000, char('a' + i % 26))));
  for (int i = 0; i < 20; i += 2) ASSERT_TRUE(DeleteStoreName(file, "R" + std::to_string(i), 'S'));
  auto before = std::filesystem::file_size(file);
  EXPECT_TRUE(TSysIO(file).Pack());
  EXPECT_LT(std::filesystem::file_size(file), before);
  std::string text;
  EXPECT_TRUE(ReadStoreString(file, "R7", 'S', text));
  EXPECT_EQ(text, std::string(3000, 'h'));
  EXPECT_EQ(List("*S").size(), 10u);
  EXPECT_FALSE(TSysIO(dir / "none.qxs").Pack());
}
