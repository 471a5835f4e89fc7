#include "qxfw/qxmsgman.h"

#include <gtest/gtest.h>

#include <map>

#include "qxfw/cinis.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxerror.h"
#include "qxfw/qxstoretexts.h"
#include "qxfw/qxstreams.h"

#include "fwtest.h"

using namespace qxfw;

namespace {

std::string ErrorText(const std::function<void()>& f) {
  try {
    f();
  } catch (const EQXError& e) { return e.what(); }
  return "(no EQXError)";
}

void SomeRows(const TAddMessageRow& add) { add(1, "msgOne", "one"); }

// A store file kept in memory, keyed by (file, name + kind).
struct FakeStore {
  std::map<std::string, std::map<std::string, std::string>> files;
  TMessageStoreOps Ops() {
    TMessageStoreOps ops;
    ops.read = [this](const std::string& f, const std::string& n, char k, std::string& d) {
      auto it = files[f].find(n + k);
      if (it == files[f].end()) return false;
      d = it->second;
      return true;
    };
    ops.write = [this](const std::string& f, const std::string& n, char k, const std::string& d) {
      files[f][n + k] = d;
      return true;
    };
    ops.remove = [this](const std::string& f, const std::string& n, char k) { return files[f].erase(n + k) > 0; };
    ops.removeMatching = [this](const std::string& f, const std::string& pattern, char k) {
      std::string prefix = pattern.substr(0, pattern.find('*'));
      auto& m = files[f];
      for (auto it = m.begin(); it != m.end();)
        it = (it->first.rfind(prefix, 0) == 0 && it->first.back() == k) ? m.erase(it) : std::next(it);
    };
    return ops;
  }
};

class MessageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FreeMessageManager();
    SetSystemStoreFile(dir / "SYSTEM.QXS");
    fwtest::WriteFile(dir / "SYSTEM.QXS", ""); // exists; the fake holds the records
    saved = GetMessageStoreOps();
    SetMessageStoreOps(store.Ops());
    ResetMessageIniPath();
  }
  void TearDown() override {
    FreeMessageManager();
    SetMessageStoreOps(saved);
    SetSystemStoreFile("");
    SetDialogTestHook(nullptr);
  }
  fwtest::TempDir dir;
  FakeStore store;
  TMessageStoreOps saved;
};

} // namespace

TEST_F(MessageTest, LookupAndItsErrors) {
  EXPECT_EQ(MsgText(101, 73), "RBD tag too long: ");
  EXPECT_EQ(MsgText(101, 156), "This Form Name already use by other form or component.");
  EXPECT_EQ(MsgText(110, 14), "The message data of language %s already in system data file, Overwrite it?");
  EXPECT_EQ(GetMessageManager().SourceKind, 0);
  EXPECT_EQ(ErrorText([] { MsgText(101, 12); }), "No such a message index: 12");
  EXPECT_EQ(ErrorText([] { MsgText(249, 1); }), "No such a section index: 249");
  TQXMsgStrings rows(250, "TestRows");
  rows.AddRow(1, "msgOne", "one");
  EXPECT_EQ(ErrorText([&] { rows.AddRow(2, "MSGONE", "again"); }), "Duplicate Message Tag in Section TestRows: MSGONE");
  EXPECT_EQ(ErrorText([&] { rows.AddRow(1, "msgTwo", "two"); }), "Duplicate Message ID in Section TestRows: 1");
  rows.AddRow(-1, "msgThree", "without id");
  EXPECT_EQ(rows.Count(), 2);
  // The section last used comes first in the manager's list.
  MsgText(110, 1);
  MsgText(101, 0);
  EXPECT_EQ(GetMessageManager().SectionNames().front(), "QXSystem");
}

TEST_F(MessageTest, RegistrationErrors) {
  EXPECT_EQ(ErrorText([] { RegisterMessageSection("Another", 101, SomeRows); }), "Register Section Index Duplicate!");
  EXPECT_EQ(ErrorText([] { RegisterMessageSection(" qxsystem ", 252, SomeRows); }), "Register Section Duplicate!");
  EXPECT_EQ(ErrorText([] { RegisterMessageSection("  ", 252, SomeRows); }), "Register Section String Can't be Empty!");
  EXPECT_EQ(ErrorText([] { RegisterMessageSection("NoProc", 252, nullptr); }), "Register Section Proc Can't be Nil!");
}

TEST(MessageFormat, FormatsWithTheClassLibraryRules) {
  struct Case {
    const char* pattern;
    std::vector<TFormatArg> args;
    const char* want;
  } cases[] = {
      {"Load %s Failed!", {std::string("TALVEX32")}, "Load TALVEX32 Failed!"},
      {"%d|%5d|%-5d|%.3d", {int64_t(7), int64_t(-42), int64_t(3), int64_t(5)}, "7|  -42|3    |005"},
      {"%.8x", {int64_t(0xBEEF)}, "0000BEEF"},
      {"%x", {int64_t(-1)}, "FFFFFFFF"},
      {"%1:s %0:s %s", {std::string("a"), std::string("b")}, "b a b"},
      {"%.2f %n %.2e %.1e", {1.005, 1234567.5, 12345.0, 0.5}, "1.00 1,234,567.50 1.2E+004 5E-001"},
      {"100%% %.2s", {std::string("abc")}, "100% ab"},
      {"%*d", {int64_t(4), int64_t(9)}, "   9"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatText(c.pattern, c.args), c.want) << c.pattern;
  EXPECT_THROW(FormatText("%d", {std::string("x")}), EQXError);
  EXPECT_THROW(FormatText("%s %s", {std::string("x")}), EQXError);
  EXPECT_THROW(FormatText("%q", {}), EQXError);

  EXPECT_TRUE(SamePlaceholders("Path not Exist: %s", "Pfad %s fehlt"));
  EXPECT_TRUE(SamePlaceholders("%s.%s", "%-10s und %.3s"));
  EXPECT_FALSE(SamePlaceholders("Path not Exist: %s", "Path %d"));
  EXPECT_FALSE(SamePlaceholders("Path not Exist: %s", "Path %s %s"));
  EXPECT_FALSE(SamePlaceholders("Path not Exist: %s", "Path"));
  EXPECT_FALSE(SamePlaceholders("Path not Exist: %s", "Path %s %"));
}

TEST_F(MessageTest, IniFileRoundTripAndMalformedPatterns) {
  std::string ini = dir / "QX20Msg.ini";
  TQXMessageManager& m = GetMessageManager();
  m.LoadAll();
  m.SaveToIniFile(ini);
  {
    TNewIniFile f(ini);
    EXPECT_EQ(f.ReadString("QXSystem", "errRBDTagTooLong", "?"), "RBD tag too long: ");
    EXPECT_EQ(f.ReadString("QXMsgManage", "msgNoSuchMsgIndex", "?"), "No such a message index: ");
    // Edited texts: a fitting translation, a broken pattern, a removed key.
    f.WriteString("QXSystem", "errPathNotExist", "Pfad %s fehlt");
    f.WriteString("QXSystem", "errFileNotExist", "File %d %s");
    f.WriteString("QXSystem", "msgQueryCreateNewProject", "oops %");
    f.DeleteKey("QXSystem", "capOkBtn");
    f.WriteString("QXSystem", "capYesBtn", "&Ja");
  }
  m.LoadFromIniFile(ini);
  EXPECT_EQ(m.SourceKind, 1);
  EXPECT_EQ(MsgText(101, 87), "&Ja");
  EXPECT_EQ(MsgText(101, 86), "&Ok") << "a missing key keeps its default";
  EXPECT_EQ(FormatMessage(101, 127, {std::string("/x")}), "Pfad /x fehlt");
  EXPECT_EQ(FormatMessage(101, 128, {std::string("/x")}), "File not Exist: /x");
  EXPECT_EQ(FormatMessage(101, 129, {std::string("/p")}), "Project file /p not exist, create one?");

  // Saved again and reloaded, every text reads back unchanged.
  std::vector<std::string> before;
  for (const auto& name : m.SectionNames()) before.push_back(name);
  std::string again = dir / "again.ini";
  m.SaveToIniFile(again);
  TQXMessageManager other;
  other.LoadFromIniFile(again);
  for (int index : {101, 110}) {
    TQXMsgStrings& a = m.GetSection(index);
    TQXMsgStrings& b = other.GetSection(index);
    ASSERT_EQ(a.Count(), b.Count());
    for (int i = 0; i < a.Count(); ++i) EXPECT_EQ(a.Text(i), b.Text(i)) << a.Tag(i);
  }
  EXPECT_EQ(ErrorText([&] { m.LoadFromIniFile(dir / "missing.ini"); }), "File not found: " + (dir / "missing.ini"));
}

TEST_F(MessageTest, LanguagesInTheSystemStore) {
  // Store into an empty system store: "Chinese BIG5" with number 2.
  TQXMessageManager& m = GetMessageManager();
  m.GetSection(101).Text(m.GetSection(101).IndexOfId(86)) = "&Good";
  m.SaveToStoreFile("");
  auto list = ReadLanguageList("");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].name, "Chinese BIG5");
  EXPECT_EQ(list[0].number, 2);
  EXPECT_TRUE(store.files[dir / "SYSTEM.QXS"].count("0000000200000065N"));
  EXPECT_EQ(GetLanguageNumber("", "chinese big5"), 2);
  EXPECT_EQ(GetLanguageNumber("", "... Use Ini File ..."), 1);
  EXPECT_EQ(GetLanguageNumber("", "Klingon"), -1);

  // A new manager starts on that language.
  FreeMessageManager();
  EXPECT_EQ(MsgText(101, 86), "&Good");
  EXPECT_EQ(GetMessageManager().SourceKind, 2);
  EXPECT_EQ(GetMessageManager().LanguageNumber, 2);

  // A record holding only some tags (and an unknown one) changes only those rows.
  std::string rec;
  auto put32 = [&](int32_t v) { rec.append(reinterpret_cast<const char*>(&v), 4); };
  auto text = [&](const std::string& s) {
    put32(int32_t(s.size()));
    rec += s;
  };
  put32(2);
  text("capNoBtn");
  text("&Nein");
  text("noSuchTag");
  text("x");
  store.files[dir / "SYSTEM.QXS"]["0000000200000065N"] = rec;
  FreeMessageManager();
  EXPECT_EQ(MsgText(101, 88), "&Nein");
  EXPECT_EQ(MsgText(101, 86), "&Ok");

  // Storing again asks first; No keeps the stored texts.
  int asked = 0;
  SetDialogTestHook([&](const TDialogRequest& r) {
    ++asked;
    EXPECT_EQ(r.text, "The message data of language Chinese Big5 already in system data file, Overwrite it?");
    return TDialogAnswer{mrNo, false, ""};
  });
  GetMessageManager().SaveToStoreFile("");
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(store.files[dir / "SYSTEM.QXS"]["0000000200000065N"], rec);

  // A damaged record raises the typed stream error.
  store.files[dir / "SYSTEM.QXS"]["0000000200000065N"] = std::string("\x05\x00\x00\x00\x03\x00", 6);
  FreeMessageManager();
  try {
    MsgText(101, 88);
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) { EXPECT_STREQ(e.what(), "TStream Read Integer Error !"); }

  DeleteLanguage("", "Chinese BIG5");
  EXPECT_TRUE(ReadLanguageList("").empty());
  EXPECT_FALSE(store.files[dir / "SYSTEM.QXS"].count("0000000200000065N"));
  EXPECT_EQ(ErrorText([] { CheckLanguageName("  "); }), "'  ' is not a valid language name!");
}

// The start-up procedures copy the texts in the chosen language into the
// variables that the stream functions and the manager raise.
TEST_F(MessageTest, StartUpCopiesTextsInTheChosenLanguage) {
  std::string ini = dir / "lang.ini";
  fwtest::WriteFile(ini,
                    "[QXSystem]\nerrTStreamReadIntegerError=Ganzzahl nicht lesbar\n"
                    "[QXMsgManage]\nmsgNoSuchMsgIndex=Keine Meldung: \n");
  GetMessageManager().LoadFromIniFile(ini);
  LoadStorageMessageTexts();
  LoadMessageManagerTexts();
  TMemoryStream empty;
  try {
    StreamReadInteger(&empty);
    ADD_FAILURE();
  } catch (const Exception& e) { EXPECT_EQ(e.Message, "Ganzzahl nicht lesbar"); }
  EXPECT_EQ(ErrorText([] { MsgText(101, 12); }), "Keine Meldung: 12");
  // Back to the built-in texts for the other tests.
  FreeMessageManager();
  LoadStorageMessageTexts();
  LoadMessageManagerTexts();
  EXPECT_EQ(StorageMessageText(75), "TStream Read Integer Error !");
}
