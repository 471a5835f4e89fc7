#include "qxfw/cinis.h"
#include "qxfw/qxerror.h"
#include "rtl/classes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "fwtest.h"

using namespace qxfw;
using fwtest::ReadFile;
using fwtest::WriteFile;

TEST(IniFile, ReadsSectionsKeysAndTheRulesOfTheFormat) {
  fwtest::TempDir dir;
  std::string f = dir / "a.ini";
  WriteFile(f,
            "lost=before any section\r\n"
            "[Main]\r\n"
            "Name=Alpha=Beta\r\n"
            "\x1a\r\n"
            "\r\n"
            "Hex=0x1F\r\n"
            "Dollar=$10\r\n"
            "Bad=12a\r\n"
            "just a line\r\n"
            "[ Spaced ]\n"
            "k=v\n"
            "[main]\n"
            "Name=dropped\n");
  TNewIniFile ini(f);
  EXPECT_EQ(ini.ReadString("MAIN", "name", "?"), "Alpha=Beta");
  EXPECT_EQ(ini.ReadString("Main", "missing", "dflt"), "dflt");
  EXPECT_EQ(ini.ReadString("Nowhere", "Name", "dflt"), "dflt");
  EXPECT_EQ(ini.ReadInteger("Main", "Hex", 0), 31);
  EXPECT_EQ(ini.ReadInteger("Main", "Dollar", 0), 16);
  EXPECT_EQ(ini.ReadInteger("Main", "Bad", -7), -7);
  EXPECT_TRUE(ini.ReadBool("Main", "Hex", false));
  EXPECT_TRUE(ini.ReadBool("Main", "missing", true));
  // Section names are not trimmed.
  EXPECT_EQ(ini.ReadString(" Spaced ", "k", ""), "v");
  EXPECT_EQ(ini.ReadString("Spaced", "k", "none"), "none");

  std::vector<std::string> names;
  ini.ReadSection("main", names);
  EXPECT_EQ(names, (std::vector<std::string>{"Name", "Hex", "Dollar", "Bad", ""}));
  std::vector<std::string> sections{"old"};
  ini.ReadSections(sections);
  EXPECT_EQ(sections, (std::vector<std::string>{"Main", " Spaced "}));

  // The duplicate section made the file modified: it is written without it,
  // and without the line before the first section.
  EXPECT_TRUE(ini.Modified());
  ini.UpdateFile();
  EXPECT_EQ(ReadFile(f),
            "[Main]\nName=Alpha=Beta\nHex=0x1F\nDollar=$10\nBad=12a\njust a line\n\n"
            "[ Spaced ]\nk=v\n\n");
}

TEST(IniFile, IntegerTexts) {
  struct Case {
    const char* text;
    int32_t want;
  } cases[] = {{"42", 42},
               {" 42", 42},
               {"42 ", -1},
               {"-17", -17},
               {"+5", 5},
               {"0x10", 16},
               {"0XfF", 255},
               {"$FFFFFFFF", -1},
               {"2147483647", 2147483647},
               {"2147483648", -1},
               {"-2147483648", INT32_MIN},
               {"", -1},
               {"x", -1},
               {"0x", -1},
               {"1.5", -1}};
  fwtest::TempDir dir;
  TNewIniFile ini("");
  for (const auto& c : cases) {
    ini.WriteString("S", "k", c.text);
    EXPECT_EQ(ini.ReadInteger("S", "k", -1), c.want) << c.text;
  }
}

TEST(IniFile, ChangesAndWhenTheFileIsWritten) {
  fwtest::TempDir dir;
  std::string f = dir / "b.ini";
  {
    TNewIniFile ini(f);
    ini.WriteString("One", "a", "1");
    ini.WriteInteger("One", "n", -5);
    ini.WriteBool("Two", "flag", true);
    EXPECT_FALSE(fwtest::ReadFile(f).size()); // nothing on disk before UpdateFile
  }                                           // destruction writes
  EXPECT_EQ(ReadFile(f), "[One]\na=1\nn=-5\n\n[Two]\nflag=1\n\n");

  TNewIniFile ini(f);
  EXPECT_FALSE(ini.Modified());
  ini.WriteString("one", "A", "1"); // same line after a case-insensitive lookup?
  EXPECT_TRUE(ini.Modified()) << "the line text differs (A=1 vs a=1)";
  ini.UpdateFile();
  ini.WriteString("One", "A", "1");
  EXPECT_FALSE(ini.Modified()) << "an unchanged value leaves the file alone";

  // Deleting every key of a section drops it from the written file.
  ini.DeleteKey("Two", "flag");
  EXPECT_TRUE(ini.Modified());
  ini.UpdateFile();
  EXPECT_EQ(ReadFile(f), "[One]\nA=1\nn=-5\n\n");

  // DeleteKey of a missing section adds it empty without a change.
  ini.DeleteKey("Ghost", "x");
  EXPECT_FALSE(ini.Modified());

  ini.EraseSection("ONE");
  EXPECT_TRUE(ini.Modified());
  ini.UpdateFile();
  EXPECT_EQ(ReadFile(f), "");
}

TEST(IniFile, EmptyNameErasesOrWrites) {
  fwtest::TempDir dir;
  std::string f = dir / "c.ini";
  TNewIniFile ini(f);
  ini.WriteString("S", "k", "v");
  ini.WriteString("T", "k", "v");
  ini.WriteString("S", "", ""); // erases section S
  EXPECT_EQ(ini.ReadString("S", "k", "gone"), "gone");
  EXPECT_FALSE(fwtest::ReadFile(f).size());
  ini.WriteString("", "", ""); // writes the file at once
  EXPECT_FALSE(ini.Modified());
  EXPECT_EQ(ReadFile(f), "[T]\nk=v\n\n");
}

TEST(IniFile, WriteSectionAndValues) {
  TNewIniFile ini("");
  ini.WriteSection("L", {"x=1", "free text"});
  std::vector<std::string> v;
  ini.ReadSectionValues("l", v);
  EXPECT_EQ(v, (std::vector<std::string>{"x=1", "free text"}));
  ini.WriteSection("L", {"x=2", "free text"});
  EXPECT_EQ(ini.ReadString("L", "x", ""), "2");
  ini.WriteSection("L", {"only"});
  v.clear();
  ini.ReadSectionValues("L", v);
  EXPECT_EQ(v, (std::vector<std::string>{"only"}));
  std::vector<std::string> all{"kept"};
  ini.GetStrings(all);
  EXPECT_EQ(all, (std::vector<std::string>{"kept", "[L]", "only", ""}));
}

TEST(IniFile, LookupsAcrossManySectionsAndLargeFiles) {
  fwtest::TempDir dir;
  std::string f = dir / "big.ini";
  std::string text;
  for (int s = 0; s < 300; ++s) {
    text += "[Sec" + std::to_string(s) + "]\n";
    for (int k = 0; k < 300; ++k) text += "K" + std::to_string(k) + "=" + std::to_string(s * k) + "\n";
  }
  WriteFile(f, text); // about 2.5 MB: no size limit
  TNewIniFile ini(f);
  for (int s = 299; s >= 0; s -= 37) EXPECT_EQ(ini.ReadInteger("sec" + std::to_string(s), "k299", -1), s * 299);
  ini.WriteString("Sec5", "K1", "changed");
  ini.UpdateFile();
  TNewIniFile again(f);
  EXPECT_EQ(again.ReadString("Sec5", "K1", ""), "changed");
  EXPECT_EQ(again.ReadInteger("Sec299", "K299", 0), 299 * 299);
}

TEST(IniFile, FailedWriteRaisesAndKeepsTheOldFile) {
  fwtest::TempDir dir;
  std::string sub = dir / "ro";
  mkdir(sub.c_str(), 0755);
  std::string f = sub + "/k.ini";
  WriteFile(f, "[A]\nx=1\n");
  TNewIniFile ini(f);
  ini.WriteString("A", "x", "2");
  // A folder that is replaced by a file makes the temporary file impossible.
  std::string moved = dir / "moved";
  rename(sub.c_str(), moved.c_str());
  EXPECT_THROW(ini.UpdateFile(), ::EInOutError);
  EXPECT_EQ(ReadFile(moved + "/k.ini"), "[A]\nx=1\n");
}

// The file holds the old text or the new, whatever file operation of the update fails.
TEST(IniFile, UpdateSurvivesAFaultAtEveryFileOperation) {
  fwtest::TempDir dir;
  std::string f = dir / "c.ini";
  WriteFile(f, "[A]\nx=1\n");
  TNewIniFile ini(f);
  qx::test::ExpectSaveIsCrashSafe(f, "[A]\nx=1\n", [&] {
    ini.WriteString("A", "x", "1"); // a change each time, so that every update writes
    ini.WriteString("A", "x", "2");
    ini.UpdateFile();
    return true;
  });
}

// Files we write are read by crudini, and files crudini writes are read by us.
TEST(IniFile, InteroperatesWithCrudini) {
  fwtest::TempDir dir;
  std::string f = dir / "ours.ini";
  {
    TNewIniFile ini(f);
    ini.WriteString("Messages", "msgHello", "Hello, %s!");
    ini.WriteInteger("Numbers", "Count", 1234);
    ini.WriteString("Messages", "capOk", "&Ok");
  }
  int rc = -1;
  EXPECT_EQ(fwtest::Run("crudini --get " + fwtest::Quote(f) + " Messages msgHello", &rc), "Hello, %s!\n");
  ASSERT_EQ(rc, 0) << "crudini missing?";
  EXPECT_EQ(fwtest::Run("crudini --get " + fwtest::Quote(f) + " Numbers Count"), "1234\n");
  EXPECT_EQ(fwtest::Run("crudini --get " + fwtest::Quote(f) + " Messages"), "msgHello\ncapOk\n");

  std::string g = dir / "theirs.ini";
  fwtest::Run("crudini --ini-options=nospace --set " + fwtest::Quote(g) + " Alpha key1 'one two'");
  fwtest::Run("crudini --ini-options=nospace --set " + fwtest::Quote(g) + " Alpha key2 0x20");
  fwtest::Run("crudini --ini-options=nospace --set " + fwtest::Quote(g) + " Beta flag 1");
  TNewIniFile ini(g);
  EXPECT_EQ(ini.ReadString("Alpha", "key1", ""), "one two");
  EXPECT_EQ(ini.ReadInteger("alpha", "KEY2", 0), 32);
  EXPECT_TRUE(ini.ReadBool("Beta", "flag", false));
}

TEST(IniFile, StringListForms) {
  TNewIniFile ini("");
  TStringList lines;
  lines.Add("a=1");
  lines.Add("b=2");
  ini.WriteSection("One", &lines);
  ini.WriteString("Two", "c", "3");
  TStringList names;
  names.Add("kept");
  ini.ReadSection("one", &names);
  EXPECT_EQ(names.Text(), "kept\r\na\r\nb\r\n");
  TStringList sections;
  sections.Add("replaced");
  ini.ReadSections(&sections);
  EXPECT_EQ(sections.CommaText(), "One,Two");
  TStringList all;
  ini.GetStrings(&all);
  EXPECT_EQ(all.Count(), 7);
}
