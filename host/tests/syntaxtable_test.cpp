// The command syntax table: defaults, the store record in both formats, the
// INI import, the definitions text, and what the real engine compiles with it.
#include "host/syntaxtable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "qx/testsupport.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxstore.h"
#include "qxfw/qxstreams.h"
#include "rtl/classes.h"
#include "rtl/sysutils.h"
#include "talvex/definitions.h"
#include "testengine.h"

using namespace qxhost;

namespace {

// Gives each test its own scratch directory and store file, so a record saved by one test is not
// seen by the next. The tests reach that file in two ways: by the explicit path from Store(), or
// as the system store, which LoadFromStore and SaveToStore use when no path is given.
class SyntaxTable : public ::testing::Test {
 protected:
  void SetUp() override {
    qxfw::SetSupportLibraryPath(HOLMIRD_SO);
    // Must come before the first GetCommandDataMan() of a test, because that call loads its rows
    // from the system store.
    qxfw::SetSystemStoreFile(dir / "SYSTEM.QXS");
    // A store file with one unrelated record, so that the file exists.
    ASSERT_TRUE(qxfw::WriteStoreString(Store(), "OTHER", 'S', "x"));
  }
  // The current instance outlives a test unless it is deleted here, and the next test would then
  // see its rows instead of loading from its own store. When a test has left no instance, the call
  // makes one just to delete it.
  void TearDown() override { delete GetCommandDataMan(); }
  std::string Store() const { return dir / "SYSTEM.QXS"; }
  // The stored record's bytes.
  std::string Record() {
    // A missing record and an empty one both come back as an empty string, which is how the tests
    // check that nothing is stored.
    TMemoryStream m;
    if (!qxfw::ReadStoreStream(Store(), TQXCommandDataMan::kRecordName, 'S', &m)) return {};
    // The size is passed explicitly because the record holds zero bytes, for example in its length
    // fields, and a plain C string would end at the first of them.
    return std::string(static_cast<const char*>(m.Memory()), size_t(m.Size()));
  }
  // Writes the record without going through TQXCommandDataMan, so a test can store older, cut off
  // or otherwise unusual layouts. The ASSERT only leaves this helper: the calling test runs on
  // after a failure.
  void WriteRecord(const std::function<void(TStream*)>& write) {
    TMemoryStream m;
    write(&m);
    ASSERT_TRUE(qxfw::WriteStoreStream(Store(), TQXCommandDataMan::kRecordName, 'S', &m));
  }
  std::string WriteIni(const std::string& text) {
    std::string path = dir / "commands.ini";
    // Each call overwrites the same commands.ini, so the path returned earlier then leads to the
    // new text. Binary mode keeps the line ends exactly as the test wrote them.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  qx::test::ScratchDir dir{"hostsyntax"};
};

using TRows = TQXCommandDataMan::TRows;
// Copies the table into name and value pairs, so that a single comparison covers row count, order
// and content.
TRows SyntaxRows(const TQXCommandDataMan& m) {
  TRows r;
  for (int i = 0; i < m.GetSyntaxCount(); ++i) r.emplace_back(m.GetSyntaxName(i), m.GetSyntaxValue(i));
  return r;
}
TRows DefineRows(const TQXCommandDataMan& m) {
  TRows r;
  for (int i = 0; i < m.GetDefineCount(); ++i) r.emplace_back(m.GetDefineName(i), m.GetDefineValue(i));
  return r;
}

TEST_F(SyntaxTable, FreshStoreGivesTheDefaultRows) {
  TQXCommandDataMan* man = GetCommandDataMan();
  ASSERT_NE(man, nullptr);
  EXPECT_EQ(man, GetCommandDataMan()) << "one current instance";
  ASSERT_EQ(man->GetSyntaxCount(), 206);
  EXPECT_EQ(man->GetDefineCount(), 0);
  EXPECT_EQ(man->GetVersion(), 0);
  EXPECT_EQ(man->GetSyntaxName(12), "CASE expl");
  EXPECT_EQ(man->GetSyntaxName(15), "CASE expl") << "duplicates are kept";
  EXPECT_EQ(man->GetSyntaxName(36), man->GetSyntaxName(37));
  EXPECT_EQ(man->GetSyntaxName(107), "OTHERWISE");
  EXPECT_EQ(man->GetSyntaxValue(107), "INTCASE(4,\"\",endc)");
  EXPECT_EQ(man->GetSyntaxName(145), "SET INDEX TO tag,..");
  EXPECT_EQ(man->GetSyntaxValue(205), "ZAP()");
  const std::string text = man->GetDefinitionText();
  // rfind with position 0 can match only at the very start, so this is a "begins with" check.
  EXPECT_EQ(text.rfind("[COMMAND SYNTAX]\r\n", 0), 0u) << "no [DEFINE] and no empty first line";
  EXPECT_EQ(text, talvex::DefaultDefinitionsText()) << "the engine's own default text";
  EXPECT_EQ(Record(), "") << "loading writes nothing";
  // A missing store file gives the defaults too.
  TQXCommandDataMan other;
  // The extra row shows that loading replaces the table: appending would give 207 rows, not 206.
  other.AddSyntax("X", "Y()");
  other.LoadFromStore(dir / "NONE.QXS");
  EXPECT_EQ(other.GetSyntaxCount(), 206);
}

TEST_F(SyntaxTable, RecordRoundTripsWithoutEmptyRows) {
  TQXCommandDataMan man;
  man.SetDefaults();
  man.SetSyntaxValue(9, "   ");       // BELL with its function form edited to blanks
  man.SetSyntaxName(10, "  BROWSE "); // kept trimmed
  man.AddSyntax("SHOUT exp", "INTSAY(0,1,0,exp)");
  man.AddDefine("ANSWER", "42");
  // A name of blanks counts as empty, so this pair is left out of the record and of its count.
  man.AddDefine(" ", "lost");
  man.AddDefine("GREETING", " 'hi' ");
  ASSERT_TRUE(man.SaveToStore());

  // The record: header, version, the counts of the pairs written.
  const std::string bytes = Record();
  // The reads below follow the order of the record: header, version, syntax count and pairs,
  // define count and pairs. Each read moves the stream on, so none can be left out or moved.
  TStringStream s(bytes);
  EXPECT_EQ(qxfw::StreamReadString(&s), std::string("\x01QX20CommandINIData\x02"));
  // The length stands in front of the text as four bytes, lowest first. The literal needs its
  // explicit size of 4, or it would stop after the first byte.
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x14\0\0\0", 4)) << "a 20-byte text";
  EXPECT_EQ(qxfw::StreamReadInteger(&s), 0x20000);
  // The 206 default rows plus SHOUT make 207, less the BELL row whose value is blank. The count
  // covers written rows only, and a reader depends on that to find the define table.
  ASSERT_EQ(qxfw::StreamReadInteger(&s), 206);
  for (int i = 0; i < 206; ++i) {
    EXPECT_FALSE(qxfw::StreamReadString(&s).empty());
    EXPECT_FALSE(qxfw::StreamReadString(&s).empty());
  }
  // Three defines were added, and the one with the blank name is not counted.
  ASSERT_EQ(qxfw::StreamReadInteger(&s), 2);
  EXPECT_EQ(qxfw::StreamReadString(&s), "ANSWER");
  EXPECT_EQ(qxfw::StreamReadString(&s), "42");
  EXPECT_EQ(qxfw::StreamReadString(&s), "GREETING");
  EXPECT_EQ(qxfw::StreamReadString(&s), "'hi'");
  EXPECT_EQ(s.Position(), s.Size()) << "nothing after the defines";

  TQXCommandDataMan back;
  // A path of blanks stands for the system store, the file SaveToStore() has just written.
  back.LoadFromStore(" ");
  EXPECT_EQ(back.GetVersion(), 0x20000);
  TRows expected = SyntaxRows(man);
  // Removing row 9 moves the BROWSE row from index 10 to 9, which is why the next line sets
  // expected[9].
  expected.erase(expected.begin() + 9);
  expected[9].first = "BROWSE";
  EXPECT_EQ(SyntaxRows(back), expected);
  EXPECT_EQ(DefineRows(back), (TRows{{"ANSWER", "42"}, {"GREETING", "'hi'"}}));

  // The definitions text of what was read: the defines first, padded apart.
  const std::string text = back.GetDefinitionText();
  // The longest name, GREETING, has 8 characters, so the colon follows 8 columns and one space.
  // ANSWER with its 6 characters gets three spaces.
  EXPECT_EQ(text.rfind("[DEFINE]\r\nANSWER   :42\r\nGREETING :'hi'\r\n\r\n[COMMAND SYNTAX]\r\n", 0), 0u) << text;
}

TEST_F(SyntaxTable, EmptySyntaxTableDeletesTheRecord) {
  TQXCommandDataMan man;
  man.AddSyntax("A", "B()");
  ASSERT_TRUE(man.SaveToStore());
  ASSERT_NE(Record(), "");
  TQXCommandDataMan empty;
  empty.AddDefine("KEPT", "NOT");
  // Saving an empty syntax table succeeds even though it removes the record. The define row alone
  // is not enough to keep one.
  EXPECT_TRUE(empty.SaveToStore());
  EXPECT_EQ(Record(), "") << "define rows are not kept either";
  TQXCommandDataMan back;
  back.LoadFromStore();
  // With the record gone the load falls back to the defaults, so an empty syntax table cannot be
  // stored as such.
  EXPECT_EQ(back.GetSyntaxCount(), 206);
  EXPECT_EQ(back.GetDefineCount(), 0);

  man.SaveToStore();
  man.DeleteFromStore();
  EXPECT_EQ(Record(), "");
}

TEST_F(SyntaxTable, OlderRecordsAreLinesOfCommandColonFunction) {
  // This layout is a plain string list without the header text. A line is split at its first colon
  // and both sides are trimmed; a line lacking the colon, the name or the value is dropped, so
  // five lines give two rows.
  WriteRecord([](TStream* s) {
    TStringList lines;
    lines.Add("SET ORDER TO   :  SETORDER(0)");
    lines.Add("NO COLON");
    lines.Add(":NONAME()");
    lines.Add("NOVALUE :  ");
    lines.Add("MSG a : INTSAY(0,1,0,a) : extra");
    qxfw::StreamWriteStrings(s, &lines);
  });
  TQXCommandDataMan man;
  man.LoadFromStore();
  EXPECT_EQ(man.GetVersion(), 0);
  EXPECT_EQ(SyntaxRows(man), (TRows{{"SET ORDER TO", "SETORDER(0)"}, {"MSG a", "INTSAY(0,1,0,a) : extra"}}));
  EXPECT_EQ(man.GetDefineCount(), 0);
}

TEST_F(SyntaxTable, RecordThatBreaksOffLeavesTheDefaults) {
  WriteRecord([](TStream* s) {
    qxfw::StreamWriteString(s, TQXCommandDataMan::Header());
    qxfw::StreamWriteInteger(s, 0x20000);
    // The count promises three pairs, but the data ends after the name of the second.
    qxfw::StreamWriteInteger(s, 3);
    qxfw::StreamWriteString(s, "ONE");
    qxfw::StreamWriteString(s, "ONE()");
    qxfw::StreamWriteString(s, "TWO");
  });
  TQXCommandDataMan man;
  EXPECT_THROW(man.LoadFromStore(), Exception);
  // The complete pair ONE is not kept either: a failed load leaves the full default table, not a
  // partial one.
  EXPECT_EQ(man.GetSyntaxCount(), 206);
  // The current instance keeps the defaults after the error.
  EXPECT_THROW(GetCommandDataMan(), Exception);
  // The broken record is still in the store, so this call succeeds only because the first one left
  // an instance behind and nothing is loaded again.
  ASSERT_NE(GetCommandDataMan(), nullptr);
  EXPECT_EQ(GetCommandDataMan()->GetSyntaxCount(), 206);

  // A version 0x10000 record has no define table.
  WriteRecord([](TStream* s) {
    qxfw::StreamWriteString(s, TQXCommandDataMan::Header());
    qxfw::StreamWriteInteger(s, 0x10000);
    qxfw::StreamWriteInteger(s, 1);
    qxfw::StreamWriteString(s, "ONE");
    qxfw::StreamWriteString(s, "ONE()");
    // A define table follows here on purpose, to show that this version's reader stops after the
    // syntax pairs.
    qxfw::StreamWriteInteger(s, 1);
    qxfw::StreamWriteString(s, "IGNORED");
    qxfw::StreamWriteString(s, "1");
  });
  man.LoadFromStore();
  EXPECT_EQ(SyntaxRows(man), (TRows{{"ONE", "ONE()"}}));
  EXPECT_EQ(man.GetDefineCount(), 0);
}

TEST_F(SyntaxTable, RowAccessOutOfRangeRaises) {
  TQXCommandDataMan man;
  man.AddSyntax("A", "B()");
  EXPECT_EQ(man.GetSyntaxName(0), "A");
  // Valid indexes run from 0 to count - 1, so with one row index 1 is already outside. The define
  // table is empty, so even index 0 raises there.
  EXPECT_THROW(man.GetSyntaxName(1), EListError);
  EXPECT_THROW(man.SetSyntaxValue(-1, "x"), EListError);
  EXPECT_THROW(man.GetDefineName(0), EListError);
  EXPECT_THROW(man.SetDefineValue(0, "x"), EListError);
}

TEST_F(SyntaxTable, ParseLines) {
  // The row already present is gone afterwards: ParseLines replaces the contents instead of adding
  // to them.
  TRows rows{{"old", "row"}};
  TQXCommandDataMan::ParseLines(
      rows, {"SET ORDER TO   :  SETORDER(0)", "NO COLON", "  : X()", "EMPTY :", "", "A:B:C", "\tTAB\t:\tT()\t"});
  EXPECT_EQ(rows, (TRows{{"SET ORDER TO", "SETORDER(0)"}, {"A", "B:C"}, {"TAB", "T()"}}));
}

TEST_F(SyntaxTable, DefinitionTextPadsEachSectionToItsLongestName) {
  TQXCommandDataMan man;
  // Each section is padded on its own. The longest syntax name has 21 characters, which puts that
  // colon after 22 columns, while the defines need only 9.
  man.AddSyntax("GO", "GOTO(1)");
  man.AddSyntax("A MUCH LONGER COMMAND", "X()");
  man.AddDefine("N", "1");
  man.AddDefine("LONGNAME", "2");
  const std::vector<std::string> expected = {"[DEFINE]",
                                             "N        :1",
                                             "LONGNAME :2",
                                             "",
                                             "[COMMAND SYNTAX]",
                                             "GO                    :GOTO(1)",
                                             "A MUCH LONGER COMMAND :X()"};
  EXPECT_EQ(man.GetDefinitionLines(), expected);
  TStringList list;
  // The list overload clears its target first, otherwise the count below would be 8.
  list.Add("stale");
  man.GetDefinitionLines(&list);
  ASSERT_EQ(list.Count(), 7);
  EXPECT_EQ(list.Get(6), expected[6]);
  std::string text;
  // The last line ends with a line break as well, in the text and in the saved file alike.
  for (const auto& l : expected) text += l + "\r\n";
  EXPECT_EQ(man.GetDefinitionText(), text);
  ASSERT_TRUE(man.SaveToTextFile(dir / "defs.txt"));
  EXPECT_EQ(qx::test::ReadBytes(dir / "defs.txt"), text);
}

TEST_F(SyntaxTable, EngineDefinitionTextFreesTheInstance) {
  // GetEngineDefinitionText() frees this instance, so the pointer must not be used after the next
  // line.
  TQXCommandDataMan* man = GetCommandDataMan();
  EXPECT_EQ(GetEngineDefinitionText(), talvex::DefaultDefinitionsText());
  // The store changes; the next instance reads it.
  TQXCommandDataMan saved;
  saved.AddSyntax("ONLY", "NONE()");
  ASSERT_TRUE(saved.SaveToStore());
  TQXCommandDataMan* next = GetCommandDataMan();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->GetSyntaxCount(), 1);
  (void)man;
  // Freeing the current instance also makes the next call load again.
  delete next;
  saved.DeleteFromStore();
  EXPECT_EQ(GetCommandDataMan()->GetSyntaxCount(), 206);
}

TEST_F(SyntaxTable, IniImportChangesWhatTheEngineCompiles) {
  const std::string source = "SHOUT ANSWER\nIF .T.\nSHOUT 'yes'\nENDIF";
  {
    hosttest::TTestEngine engine(GetCommandDataMan()->GetDefinitionText());
    engine.Compile(source);
    ASSERT_EQ(engine.compileErrors.size(), 2u);
    EXPECT_EQ(engine.compileErrors[0], "103@0 ");
    EXPECT_EQ(engine.compileErrors[1], "103@2 ");
  }
  TQXCommandDataMan* man = GetCommandDataMan();
  // Only the two known sections are read, so the SHOUT row under [OTHER] has no effect. Rows split
  // at the colon and not at the equals sign, which lets the assignment row keep its whole name.
  man->ImportIniFile(
      WriteIni("[OTHER]\nSHOUT x : NOTHIS()\n"
               "[COMMAND SYNTAX]\n"
               "; a remark line without colon\n"
               "memvar1 = memvar2 : ASSIGN(memvar1,memvar2)\n"
               "IF expl        : INTGOIF(expl,endif)\n"
               "ENDIF          : NONE()\n"
               "SHOUT exp      : INTSAY(0,1,0,exp)\n"
               "[DEFINE]\n"
               "ANSWER : 'forty-two'\n"));
  EXPECT_EQ(man->GetSyntaxCount(), 4);
  EXPECT_EQ(DefineRows(*man), (TRows{{"ANSWER", "'forty-two'"}}));
  // Needed for the later reload: GetEngineDefinitionText() frees the instance, and the imported
  // rows then survive only in the store.
  ASSERT_TRUE(man->SaveToStore());
  EXPECT_LT(man->GetDefinitionText().size(), 256u);
  // A text this short would be taken for a file name: it reaches the engine
  // padded after its last line.
  const std::string defs = GetEngineDefinitionText();
  EXPECT_EQ(defs.size(), 256u);
  {
    hosttest::TTestEngine engine(defs);
    // ANSWER is written without quotes in the source and the define turns it into the text
    // 'forty-two' before the SHOUT row applies.
    EXPECT_EQ(engine.Run(source), (std::vector<std::string>{"forty-two", "yes"}));
    // The streamed message is evaluated only when the check fails, so element 0 is not touched
    // while the list is empty.
    EXPECT_TRUE(engine.compileErrors.empty()) << engine.compileErrors[0];
    EXPECT_TRUE(engine.errors.empty()) << engine.errors[0];
  }
  // A missing section empties its table.
  TQXCommandDataMan* again = GetCommandDataMan();
  EXPECT_EQ(again->GetSyntaxCount(), 4) << "read back from the store";
  again->ImportIniFile(WriteIni("[DEFINE]\nA : 1\n"));
  EXPECT_EQ(again->GetSyntaxCount(), 0);
  EXPECT_EQ(again->GetDefineCount(), 1);
}

// Default rows whose function the engine does not have: the statement is
// refused when it is compiled, with the command's words in the message.
TEST_F(SyntaxTable, DefaultRowsCallingMissingFunctionsAreNamedAtCompileTime) {
  // A statement of one line and the single error expected for it: code, line counted from zero,
  // then the missing function and, where a table row supplied it, the command's words.
  struct Case {
    const char* statement;
    const char* error;
  };
  const Case cases[] = {
      {"CALL report WITH 1", "79@0 RUNPRG (command CALL)"},
      {"CLEAR", "79@0 CLEAR (command CLEAR)"},
      {"RESTORE STATUS FROM saved", "79@0 RESTENV (command RESTORE STATUS FROM)"},
      {"SAVE STATUS TO saved", "79@0 SAVEENV (command SAVE STATUS TO)"},
      {"SET DEBUG TO", "79@0 SETDEBUG (command SET DEBUG TO)"},
      {"SET DEBUG TO trace", "79@0 SETDEBUG (command SET DEBUG TO)"},
      {"SET DEFAULT TO data", "79@0 SETDFT (command SET DEFAULT TO)"},
      {"SET RELATION TO id INTO orders", "79@0 RELATION (command SET RELATION TO)"},
      {"SET RELATION TO", "79@0 RELATION (command SET RELATION TO)"},
      {"VAR a, b", "79@0 HTMLVAR (command VAR)"},
      // The row of LIST USER stands after LOAD, which ends the search for
      // rows beginning with LIST: the line is no statement.
      {"LIST USER", "103@0 "},
      // A function written by hand is named as before.
      {"NOSUCH(1)", "79@0 NOSUCH"},
  };
  hosttest::TTestEngine engine(talvex::DefaultDefinitionsText());
  for (const Case& c : cases) {
    engine.Compile(c.statement);
    // One engine serves all the cases, so a size of 1 also shows that each Compile starts with an
    // empty error list. The ASSERT guards the access to element 0.
    ASSERT_EQ(engine.compileErrors.size(), 1u) << c.statement;
    EXPECT_EQ(engine.compileErrors[0], c.error);
  }
  // A procedure of that name answers for the command.
  engine.Context()->QX_GetProgram = [](TEngineContext*, const char* form, const char* proc, int32_t) {
    return std::string(form) == "F" && std::string(proc) == "CLEAR" ? "2.NONE\n2.OBJ" : "";
  };
  // The same statement was refused in the loop above. The table is unchanged, so only the callback
  // makes the difference.
  engine.Compile("CLEAR");
  EXPECT_TRUE(engine.compileErrors.empty());
}

} // namespace
