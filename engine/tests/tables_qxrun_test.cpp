// Work-area and table commands end to end: programs run by qxrun inside the
// program's host over real DBF files in a scratch folder; tables the engine
// wrote are read back with dbfread.
#include <gtest/gtest.h>

#include "commandoutput.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "qx/testsupport.h"

namespace {

std::string Qxrun() { return std::string(QX_BIN_DIR) + "/qxrun"; }

std::string Capture(const std::string& cmd) { return CommandOutput(cmd + " 2>&1"); }

struct TField {
  std::string name;
  char type;
  int width;
  int decimals;
};

// Writes a dBASE III table: rows hold the field texts as they are stored.
void WriteDbf(const std::string& path, const std::vector<TField>& fields,
              const std::vector<std::vector<std::string>>& rows) {
  int recordLength = 1;
  for (const auto& f : fields) recordLength += f.width;
  std::string h(32, '\0');
  h[0] = 0x03;
  h[1] = 126;
  h[2] = 12;
  h[3] = 17;
  uint32_t count = uint32_t(rows.size());
  for (int i = 0; i < 4; ++i) h[4 + i] = char((count >> (8 * i)) & 0xFF);
  uint16_t headerLength = uint16_t(32 + 32 * fields.size() + 1);
  h[8] = char(headerLength & 0xFF);
  h[9] = char(headerLength >> 8);
  h[10] = char(recordLength & 0xFF);
  h[11] = char(recordLength >> 8);
  for (const auto& f : fields) {
    std::string d(32, '\0');
    d.replace(0, f.name.size(), f.name);
    d[11] = f.type;
    d[16] = char(f.width);
    d[17] = char(f.decimals);
    h += d;
  }
  h += '\x0D';
  for (const auto& row : rows) {
    h += ' ';
    for (size_t i = 0; i < fields.size(); ++i) {
      std::string v = row[i];
      if (fields[i].type == 'N')
        v.insert(0, size_t(std::max(0, fields[i].width - int(v.size()))), ' ');
      else
        v.resize(size_t(fields[i].width), ' ');
      h += v.substr(0, size_t(fields[i].width));
    }
  }
  h += '\x1A';
  std::ofstream(path, std::ios::binary) << h;
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class TableCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    if (access(Qxrun().c_str(), X_OK) != 0) GTEST_SKIP() << "qxrun not built";
    Capture("rm -f '" + Scratch.Path() + "'/*");
    // CUST: ID N(4), NAME C(10), CITY C(8), AMOUNT N(8,2), PAID L, OWNER C(6).
    WriteDbf(Scratch.Path() + "/CUST.DBF",
             {{"ID", 'N', 4, 0},
              {"NAME", 'C', 10, 0},
              {"CITY", 'C', 8, 0},
              {"AMOUNT", 'N', 8, 2},
              {"PAID", 'L', 1, 0},
              {"OWNER", 'C', 6, 0}},
             {{"1", "Adams", "Bern", "10.50", "T", "ann"},
              {"2", "Brown", "Aarau", "20.00", "F", "bob"},
              {"3", "Clark", "Bern", "5.25", "T", ""},
              {"4", "Davis", "Chur", "100.00", "F", ""},
              {"5", "Evans", "Aarau", "1.00", "F", ""}});
  }
  // Runs a program in the scratch folder; answers its output and errors.
  std::string Run(const std::string& program) {
    std::string file = Scratch.Path() + "/prog.prg";
    std::ofstream(file, std::ios::binary) << program;
    return Capture("cd '" + Scratch.Path() + "' && '" + Qxrun() + "' prog.prg");
  }
  // Reads a table back with dbfread: one line per live record, the field
  // (or with "*" all fields joined by '|').
  std::string Read(const std::string& table, const std::string& field) {
    std::string script =
        "import dbfread,sys\n"
        "t=dbfread.DBF(sys.argv[1],load=True)\n"
        "f=sys.argv[2]\n"
        "for r in t.records:\n"
        "  v=[r[f]] if f!='*' else list(r.values())\n"
        "  print('|'.join(x.strip() if isinstance(x,str) else str(x) for x in v))\n";
    return Python(script, table, field);
  }
  // A field (the ID) of the deleted records, in file order.
  std::string Deleted(const std::string& table, const std::string& field = "ID") {
    std::string script =
        "import dbfread,sys\n"
        "t=dbfread.DBF(sys.argv[1],load=True)\n"
        "print(' '.join(str(r[sys.argv[2]]) for r in t.deleted),end='')\n";
    return Python(script, table, field);
  }
  std::string Python(const std::string& script, const std::string& table, const std::string& arg) {
    std::string py = Scratch.Path() + "/read.py";
    std::ofstream(py) << script;
    // The Debian package's interpreter, where python3-dbfread is installed.
    return Capture("/usr/bin/python3 '" + py + "' '" + Scratch.Path() + "/" + table + "' '" + arg + "'");
  }

  qx::test::ScratchDir Scratch{"tablecmds"};
};

// Each program starts on a fresh CUST; stdout is compared whole.
TEST_F(TableCommands, ProgramsOverOneTable) {
  struct Case {
    const char* name;
    const char* program;
    const char* output;
  } cases[] = {
      {"use and move", "USE CUST\n? ALIAS()\n? RECNO()\nSKIP\n? NAME\nGO 4\n? NAME\nSKIP -2\n? RECNO()\n? LASTREC()\n",
       "CUST\n1\nBrown     \nDavis     \n2\n5\n"},
      {"seek on an index",
       "USE CUST\nINDEX ON NAME TO BYNAME\n? INDEXKEY()\nSEEK \"Clark\"\n? FOUND()\n? RECNO()\n"
       "SEEK \"Zed\"\n? FOUND()\n? EOF()\n",
       "NAME\nT\n3\nF\nT\n"},
      {"no index", "USE CUST\n? INDEXKEY()\n? INDEXORD()\n", "\"\"\n0\n"},
      {"sum and count",
       "t = 0\nc = 0\nUSE CUST\nSUM AMOUNT TO t\n? t\nCOUNT TO c FOR CITY = \"Bern\"\n? c\n"
       "GO 2\nCOUNT NEXT 2 TO c\n? c\n? RECNO()\nSUM NEXT 0 AMOUNT TO t\n? t\n",
       "136.75\n2\n2\n2\n0\n"},
      {"sum while a key range",
       "t = 0\nUSE CUST\nINDEX ON CITY TO BYCITY\nSEEK \"Bern\"\nSUM AMOUNT TO t WHILE CITY = 'Bern'\n"
       "? t\n",
       "15.75\n"},
      {"replace forms", "USE CUST\nGO 2\nREPLACE AMOUNT WITH 7, CITY WITH UPPER(CITY)\n? AMOUNT\n? CITY\n",
       "7\nAARAU   \n"},
      {"replace pairs evaluate their expressions as written",
       "x = 42\nUSE CUST\nGO 2\nREPLACE ID WITH 9, NAME WITH STR(x, 10), CITY WITH 'Lugano', "
       "OWNER WITH \"!\" + UPPER(OWNER)\n? ID\n? NAME\n? CITY\n? OWNER\n"
       "REPLACE NAME WITH STR(x, 5), AMOUNT WITH x / 2 + 1\n? NAME\n? AMOUNT\n",
       "9\n        42\nLugano  \n!BOB  \n   42     \n22\n"},
      {"replace all keeps the position and order",
       "t = 0\nUSE CUST\nINDEX ON NAME TO BYNAME\nGO 3\nREPLACE ALL AMOUNT WITH AMOUNT * 2\n? RECNO()\n? INDEXORD()\n"
       "SUM AMOUNT TO t\n? t\n? RECNO()\n",
       "3\n1\n273.5\n3\n"},
      {"append blank writes the record before any replace",
       "USE CUST\nAPPEND BLANK\n? LASTREC(), RECNO()\nGO TOP\nAPPEND BLANK\nSKIP -1\n? LASTREC(), RECNO()\n"
       "GO BOTTOM\n? RECNO(), EMPTY(NAME)\n",
       "6 6\n7 6\n7 T\n"},
      {"replace for", "t = 0\nUSE CUST\nREPLACE AMOUNT WITH 0 FOR PAID\nSUM AMOUNT TO t\n? t\n", "121\n"},
      {"unique index keeps one record per key",
       "c = 0\nUSE CUST\nINDEX ON CITY TO BYCITY UNIQUE\nCOUNT TO c\n? c\nGO TOP\n? CITY\nSKIP\n? CITY\nSKIP\n? CITY\n"
       "INDEX ON CITY TO BYCITY2 DESCEND UNIQUE\nGO TOP\n? CITY\nCOUNT TO c\n? c\n",
       "3\nAarau   \nBern    \nChur    \nChur    \n3\n"},
      {"descending index", "USE CUST\nINDEX ON CITY TO BYCITY DESCEND\nGO TOP\n? CITY\nGO BOTTOM\n? CITY\n",
       "Chur    \nAarau   \n"},
      {"display", "USE CUST\nGO 4\nDISPLAY FIELD NAME, AMOUNT, PAID\n? RECNO()\nDISPLAY ALL FIELD ID, A->CITY\n",
       " Davis      100 F\n5\n 1 Bern    \n 2 Aarau   \n 3 Bern    \n 4 Chur    \n 5 Aarau   \n"},
      {"autono",
       "USE CUST\nINDEX ON NAME TO BYNAME\n? AUTONO(\"K\", 3)\n? AUTONO(\"K\", 3)\n? AUTONO(\"K\", 3, .F.)\n"
       "? LASTREC()\n? AUTONO(\"X\", 0, .F.)\n",
       "K001\nK002\nK003\n7\nX\n"},
      {"toseek",
       "USE CUST\nINDEX ON NAME TO BYNAME\nGO 5\n? TOSEEK(\"CUST\", \"Brown\", \"CITY\", \"F\", \"T\")\n? RECNO()\n"
       "? TOSEEK(\"CUST\", \"Nobody\")\n? TOSEEK(\"CUST\", \"Frank\", \"\", \"T\")\n? NAME\n? LASTREC()\n",
       "Aarau   \n5\nF\nT\nFrank     \n6\n"},
      {"softseek lands on the key, the next key or the end",
       "USE CUST\nINDEX ON NAME TO BYNAME\nSOFTSEEK \"Clark\"\n? RECNO(), EOF()\nSOFTSEEK \"Bz\"\n? RECNO(), NAME\n"
       "SOFTSEEK \"A\"\n? RECNO()\nSOFTSEEK \"Zed\"\n? EOF(), FOUND()\nSEEK \"Bz\"\n? FOUND()\n",
       "3 F\n3 Clark     \n1\nT F\nF\n"},
      {"toseek in edit state leaves the record where it is",
       "USE CUST\nINDEX ON NAME TO BYNAME\nGO 5\n? EDIT()\n? TOSEEK(\"CUST\", \"Brown\")\n? TOSEEK(\"CUST\", "
       "\"Nobody\")\n"
       "? TOSEEK(\"CUST\", \"Brown\", \"1+2\") + 1\n? TOSEEK(\"CUST\", \"Brown\", \"'abc'\")\n? RECNO(), STATE()\n",
       "T\nT\nF\n4\nabc\n5 2\n"},
      {"toseek in edit state reads the copy's fields, by name and by alias",
       "USE CUST\nINDEX ON NAME TO BYNAME\nGO 5\n? EDIT()\n? TOSEEK(\"CUST\", \"Clark\", \"CITY\")\n"
       "? TOSEEK(\"CUST\", \"Clark\", \"NAME\")\n? TOSEEK(\"CUST\", \"Davis\", \"CUST->CITY\")\n"
       "? TOSEEK(\"CUST\", \"Davis\", \"STR(A->ID, 2) + OWNER + CUST->NAME\")\n"
       "? TOSEEK(\"CUST\", \"Nobody\", \"EOF() .AND. EMPTY(CUST->NAME)\")\n? RECNO(), STATE(), NAME, CITY\n",
       "T\nBern    \nClark     \nChur    \n 4      Davis     \nT\n5 2 Evans      Aarau   \n"},
      {"toseek in edit state from another area reads the copy and that area's own table",
       "USE CUST\nINDEX ON NAME TO BYNAME\nGO 5\n? EDIT()\nSELECT 2\nUSE CUST\nGO 2\n"
       "? TOSEEK(\"MAIN.CUST\", \"Davis\", \"CITY + CUST1->CITY\")\n? SELECT(), RECNO()\nSELECT 1\n"
       "? RECNO(), STATE(), CITY\n",
       "T\nChur    Aarau   \n2 2\n5 2 Aarau   \n"},
      {"toseek of another form's alias keeps the current area",
       "USE CUST\nINDEX ON NAME TO BYNAME\nSELECT 2\n? TOSEEK(\"MAIN.CUST\", \"Clark\", \"CITY\")\n? SELECT()\nSELECT "
       "1\n"
       "? RECNO()\n",
       "Bern    \n2\n3\n"},
      {"areas",
       "USE CUST\nSELECT 2\n? SELECT()\nUSE CUST\n? ALIAS()\nSELECT A\n? SELECT()\n? USED(\"CUST\")\n"
       "? USED(\"NONE\")\n? FIELDLEN(\"NAME\")\n? FIELDTYPE(\"PAID\")\n? FIELDTYPE(\"NOPE\")\n",
       "2\nCUST1\n1\nT\nF\n10\nL\nU\n"},
      {"key range count",
       "c = 0\nUSE CUST\nINDEX ON CITY TO BYCITY\nGO 4\nc = GETRECN(\"Bern\")\n? c\n? RECNO()\n"
       "? GETRECN(\"Aarau\", \"Bern\")\n? RECNO()\n",
       "2\n4\n4\n4\n"},
      {"list memory", "x = \"abc\"\nLIST MEMORY\n",
       "Varable Name  Type  Content\n-------------------------------------\nX             C     abc\n"},
      {"list status", "USE CUST\nINDEX ON NAME TO BYNAME\nSEEK \"Brown\"\nLIST STATUS\n",
       "Area  Alias           Currenct   Records   Key Valid\n"
       "------------------------------------------------------------------------\n"
       " 1    CUST                  2          5   Brown     \n"},
  };
  for (const auto& c : cases) {
    SetUp();
    EXPECT_EQ(Run(c.program), c.output) << c.name;
  }
}

// "alias->field" as an assignment target and in REPLACE writes the named
// area's record and posts it there; the current area and its record stay.
TEST_F(TableCommands, AliasedFieldsAreWrittenInTheirArea) {
  EXPECT_EQ(Run("USE CUST\nSELECT 2\nUSE CUST\nGO 2\nCUST->CITY = \"Sion\"\n"
                "REPLACE A->ID WITH 7, NAME WITH \"Zed\"\nCUST1->AMOUNT = 3\n"
                "? CUST->CITY, A->ID\n? SELECT(), RECNO(), NAME, AMOUNT\nSELECT 1\n? RECNO(), CITY\n"),
            "Sion     7\n2 2 Zed        3\n1 Sion    \n");
  EXPECT_EQ(Read("CUST.DBF", "*"),
            "7|Adams|Sion|10.5|True|ann\n2|Zed|Aarau|3.0|False|bob\n"
            "3|Clark|Bern|5.25|True|\n4|Davis|Chur|100.0|False|\n5|Evans|Aarau|1.0|False|\n");
}

// APPEND FROM ... FOR reads the source table's fields in its condition.
TEST_F(TableCommands, AppendFromTakesTheRecordsItsConditionAccepts) {
  EXPECT_EQ(Run("USE CUST\nCOPY STRUCTURE TO TWIN\nUSE TWIN\nAPPEND FROM CUST FOR CITY = \"Bern\" .AND. AMOUNT > 6\n"
                "? LASTREC()\nGO TOP\n? NAME\n"),
            "1\nAdams     \n");
  EXPECT_EQ(Read("TWIN.DBF", "*"), "1|Adams|Bern|10.5|True|ann\n");
}

// REPLACE ALL over a larger table changes every record exactly once, in natural
// and in tag order; a REPLACE whose later pair is refused keeps the earlier ones.
TEST_F(TableCommands, ReplaceChangesEachRecordOnce) {
  const int n = 10000;
  std::vector<std::vector<std::string>> rows;
  std::string want;
  for (int i = 1; i <= n; ++i) {
    rows.push_back({std::to_string(i), std::to_string(i * 7919 % 1000003), std::to_string(i % 100)});
    want += std::to_string(i) + "|" + std::to_string(i % 100 + 1) + "\n";
  }
  const char* programs[] = {
      "USE BIG\nREPLACE ALL AMOUNT WITH AMOUNT + 1\n? LASTREC()\n",
      "USE BIG\nINDEX ON NAME TO BYNAME\nREPLACE ALL AMOUNT WITH AMOUNT + 1\n? LASTREC()\n",
  };
  for (const char* program : programs) {
    SCOPED_TRACE(program);
    WriteDbf(Scratch.Path() + "/BIG.DBF", {{"ID", 'N', 8, 0}, {"NAME", 'C', 10, 0}, {"AMOUNT", 'N', 10, 2}}, rows);
    Capture("rm -f '" + Scratch.Path() + "/BIG.MDX'");
    EXPECT_EQ(Run(program), std::to_string(n) + "\n");
    std::string got = Read("BIG.DBF", "*");
    std::string pairs;
    for (size_t at = 0; at < got.size();) {
      size_t end = got.find('\n', at);
      std::string line = got.substr(at, end - at);
      size_t bar = line.find('|'), last = line.rfind('|');
      pairs += line.substr(0, bar) + "|" + line.substr(last + 1, line.find('.', last) - last - 1) + "\n";
      at = end == std::string::npos ? got.size() : end + 1;
    }
    EXPECT_EQ(pairs, want);
  }
  SetUp();
  EXPECT_NE(Run("USE CUST\nGO 2\nREPLACE AMOUNT WITH 7, CITY WITH 3\n").find("Error 122"), std::string::npos);
  EXPECT_EQ(Read("CUST.DBF", "AMOUNT"), "10.5\n7.0\n5.25\n100.0\n1.0\n");
}

// In shared use every REPLACE is in the file when the next statement starts:
// another program reading the table sees each one at once, the blank record
// of APPEND BLANK too. The program marks each step (RUN touch) and waits for the
// reader's go-ahead, so each check sees exactly one more statement.
TEST_F(TableCommands, SharedUseShowsEachPostedStatementToOtherPrograms) {
  WriteDbf(Scratch.Path() + "/SHARED.DBF", {{"ID", 'N', 4, 0}, {"NAME", 'C', 10, 0}, {"AMOUNT", 'N', 8, 2}}, {});
  const char* statements[] = {"APPEND BLANK", "REPLACE ID WITH 7", "REPLACE NAME WITH 'Kim'",
                              "REPLACE AMOUNT WITH 12.5", "REPLACE ID WITH 8, AMOUNT WITH 1"};
  // The record as the file holds it after each statement (deletion flag included).
  const char* records[] = {"                       ", "    7                  ", "    7Kim               ",
                           "    7Kim          12.50", "    8Kim           1.00"};
  std::string program = "SET EXCLUSIVE OFF\nUSE SHARED\n";
  for (size_t i = 0; i < std::size(statements); ++i) {
    std::string n = std::to_string(i);
    program += std::string(statements[i]) + "\nRUN('touch posted" + n + "')\nDO WHILE !FILE('go" + n + "')\nENDDO\n";
  }
  program += "? RECNO()\n";
  std::ofstream(Scratch.Path() + "/prog.prg", std::ios::binary) << program;
  std::string command = "cd '" + Scratch.Path() + "' && timeout 60 '" + Qxrun() + "' prog.prg 2>&1";
  FILE* run = popen(command.c_str(), "r");
  ASSERT_NE(run, nullptr);
  const size_t headerLength = 32 + 32 * 3 + 1, recordLength = 23;
  for (size_t i = 0; i < std::size(statements); ++i) {
    SCOPED_TRACE(statements[i]);
    std::string n = std::to_string(i);
    bool posted = false;
    for (int wait = 0; wait < 2000 && !posted; ++wait) {
      posted = std::filesystem::exists(Scratch.Path() + "/posted" + n);
      if (!posted) usleep(5000);
    }
    ASSERT_TRUE(posted);
    std::ifstream in(Scratch.Path() + "/SHARED.DBF", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), headerLength + recordLength);
    EXPECT_EQ(uint8_t(bytes[4]), 1); // the header counts the appended record
    EXPECT_EQ(bytes.substr(headerLength, recordLength), records[i]);
    std::ofstream(Scratch.Path() + "/go" + n) << "";
  }
  std::string out;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, run)) out += buffer;
  EXPECT_EQ(pclose(run), 0);
  EXPECT_EQ(out, "1\n");
}

// Scope commands in shared use, two programs on one table: what REPLACE ALL of
// one posts, SUM and COUNT of the other see while the first still has the
// table open, and the first sees the second's REPLACE ALL when it sums again.
TEST_F(TableCommands, SharedScopeCommandsSeeTheOtherProgramsRecords) {
  std::vector<std::vector<std::string>> rows;
  for (int i = 1; i <= 50; ++i) rows.push_back({std::to_string(i), "n" + std::to_string(i), std::to_string(i)});
  WriteDbf(Scratch.Path() + "/SHARED.DBF", {{"ID", 'N', 4, 0}, {"NAME", 'C', 10, 0}, {"AMOUNT", 'N', 8, 2}}, rows);
  // 1 + ... + 50 = 1275; plus one each: 1325; then doubled: 2650.
  std::ofstream(Scratch.Path() + "/first.prg", std::ios::binary)
      << "SET EXCLUSIVE OFF\nt = 0\nc = 0\nUSE SHARED\nREPLACE ALL AMOUNT WITH AMOUNT + 1\nRUN('touch replaced')\n"
         "DO WHILE !FILE('doubled')\nENDDO\nSUM AMOUNT TO t\nCOUNT TO c FOR AMOUNT > 50\n? t, c\n";
  std::ofstream(Scratch.Path() + "/second.prg", std::ios::binary)
      << "SET EXCLUSIVE OFF\nt = 0\nc = 0\nUSE SHARED\nSUM AMOUNT TO t\nCOUNT TO c FOR AMOUNT > 50\n? t, c\n"
         "REPLACE ALL AMOUNT WITH AMOUNT * 2\n";
  std::string command = "cd '" + Scratch.Path() + "' && timeout 60 '" + Qxrun() + "' first.prg 2>&1";
  FILE* first = popen(command.c_str(), "r");
  ASSERT_NE(first, nullptr);
  bool replaced = false;
  for (int wait = 0; wait < 4000 && !replaced; ++wait) {
    replaced = std::filesystem::exists(Scratch.Path() + "/replaced");
    if (!replaced) usleep(5000);
  }
  EXPECT_TRUE(replaced);
  EXPECT_EQ(Capture("cd '" + Scratch.Path() + "' && timeout 60 '" + Qxrun() + "' second.prg"), "1325 1\n");
  std::ofstream(Scratch.Path() + "/doubled") << "";
  std::string out;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, first)) out += buffer;
  EXPECT_EQ(pclose(first), 0);
  EXPECT_EQ(out, "2650 26\n");
}

TEST_F(TableCommands, ErrorsNameWhatWentWrong) {
  struct Case {
    const char* program;
    const char* error;
  } cases[] = {
      {"? RECNO()\nSKIP\n", "Error 135"},
      {"USE CUST\nREPLACE AMOUNT WITH \"x\"\n", "Error 122: Type Mismatch At Replace. AMOUNT"},
      {"USE CUST\nREPLACE NOPE WITH 1\n", "Error 137"},
      {"USE CUST\nREPLACE ALL NOPE WITH 1\n", "Error 82: Variable Not Found: NOPE"},
      {"t = 0\nUSE CUST\nSUM AMOUNT TO t WHILE ID = 1\n", "Error 155"},
      {"SELECT 51\nUSE CUST\n", "Error 93"},
  };
  for (const auto& c : cases) {
    SetUp();
    EXPECT_NE(Run(c.program).find(c.error), std::string::npos) << c.program << Run(c.program);
  }
}

// An unknown name in an expression is reported once, by its name, whichever
// command evaluates it: commands that walk the table stop at the first record
// instead of reporting it again for every record and then naming fields of the
// table that they no longer read.
TEST_F(TableCommands, AnUnknownFieldIsReportedOnceByItsName) {
  const std::string once = "Error 82: Variable Not Found: NOPE\n";
  struct Case {
    const char* command;
    std::string output;
  } cases[] = {
      {"? NOPE", once},
      {"? UPPER(NAME) + NOPE", once},
      {"x = AMOUNT + NOPE", once},
      {"REPLACE AMOUNT WITH NOPE", once},
      {"REPLACE ALL AMOUNT WITH AMOUNT + NOPE", once},
      {"SUM AMOUNT + NOPE TO t", once},
      {"SUM AMOUNT TO t FOR NOPE > 1", once},
      {"COUNT TO t FOR NOPE > 1", once},
      {"DELETE FOR NOPE > 1", once},
      {"SET FILTER TO NOPE > 1\nGO TOP", once},
      {"SEEK NOPE", once},
      // The data layer walks these: the name is reported before the walk.
      {"COPY TO PART FOR NOPE > 1", once},
      {"COPY TO PART FIELD NAME, NOPE", once},
      {"COPY TO PART SDF FIELD NOPE", once},
      {"TOTAL ON NOPE TO TOT", once},
      {"TOTAL ON CITY TO TOT FIELD NOPE", once},
      {"TOTAL ON CITY TO TOT FOR NOPE", once},
      // The listing shows the record it stopped on with the fields it has.
      {"DISPLAY ALL FIELD ID, NOPE", once + " 1\n"},
  };
  for (const Case& c : cases) {
    SetUp();
    EXPECT_EQ(Run("t = 0\nUSE CUST\n" + std::string(c.command) + "\n? 'not reached'\n"), c.output) << c.command;
  }
}

// A condition that fails only on a later record (the array has two elements,
// the third record asks for a third) stops the command there and the program
// with it, reported once, whether the engine or the data layer walks the table:
// a copy holds no record from the failure on (it took the failure for a pass
// and went on before).
TEST_F(TableCommands, AConditionFailingOnALaterRecordStopsTheWalk) {
  struct Case {
    const char* command;
    const char* table; // what the command wrote
  } cases[] = {
      {"COPY TO PART FOR arr[RECNO()] = 1", "PART.DBF"},
      {"TOTAL ON ID TO TOT FOR arr[RECNO()] = 1", "TOT.DBF"},
      {"COUNT TO t FOR arr[RECNO()] = 1", nullptr},
      {"SUM AMOUNT TO t FOR arr[RECNO()] = 1", nullptr},
      {"SET FILTER TO arr[RECNO()] = 1\nGO TOP\nSKIP 3", nullptr},
  };
  for (const Case& c : cases) {
    SetUp();
    std::string out = Run("t = 0\nPUBLIC arr\nARRAY(\"arr\", 2)\narr[1] = 1\narr[2] = 1\nUSE CUST\n" +
                          std::string(c.command) + "\n? 'not reached'\n");
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << c.command << "\n" << out;
    EXPECT_EQ(out.rfind("Error ", 0), 0u) << c.command << "\n" << out;
    if (!c.table) continue;
    EXPECT_EQ(Python("import dbfread,sys\n"
                     "t=dbfread.DBF(sys.argv[1],load=True)\n"
                     "print([r['ID'] for r in t.records if r['ID'] >= 3],end='')\n",
                     c.table, ""),
              "[]")
        << c.command;
  }
}

// Every scope command puts back what its WHILE and FOR clauses and its field
// list set on the table, and the record it started on: a plain COUNT and COPY
// afterwards see the whole table, every field, from the same record.
TEST_F(TableCommands, ScopeCommandsLeaveTheTableAsTheyFoundIt) {
  struct Case {
    const char* command;
    const char* output; // RECNO() after it, then COUNT, FILTER() and RECNO() after the COPY
    const char* ids;    // what the COPY wrote: field count and the IDs
  } cases[] = {
      {"SUM AMOUNT TO t WHILE CITY = 'Bern'", "1\n5\n\n1\n", "6 [1, 2, 3, 4, 5]"},
      {"SUM AMOUNT TO t FOR PAID", "1\n5\n\n1\n", "6 [1, 2, 3, 4, 5]"},
      {"COUNT TO c WHILE CITY = 'Bern'", "1\n5\n\n1\n", "6 [1, 2, 3, 4, 5]"},
      {"COUNT TO c FOR PAID", "1\n5\n\n1\n", "6 [1, 2, 3, 4, 5]"},
      {"COPY TO PART WHILE CITY = 'Bern'", "1\n5\n\n1\n", "6 [1, 2, 3, 4, 5]"},
      {"COPY TO PART FOR PAID FIELD NAME, CITY", "1\n5\n\n1\n", "6 [1, 2, 3, 4, 5]"},
      {"COPY TO PART FOR PAID WHILE CITY = 'Bern' FIELD NAME", "1\n5\n\n1\n", "6 [1, 2, 3, 4, 5]"},
      {"COPY TO PART SDF FIELD NAME", "1\n5\n\n1\n", "6 [1, 2, 3, 4, 5]"},
      {"TOTAL ON CITY TO TOT WHILE CITY = 'Bern'", "1\n5\n\n1\n", "6 [1, 2, 3, 4, 5]"},
      {"TOTAL ON CITY TO TOT FOR PAID FIELD AMOUNT", "1\n5\n\n1\n", "6 [1, 2, 3, 4, 5]"},
      {"REPLACE OWNER WITH 'x' WHILE CITY = 'Bern'", "1\n5\n\n1\n", "6 [1, 2, 3, 4, 5]"},
      {"REPLACE OWNER WITH 'x' FOR PAID", "1\n5\n\n1\n", "6 [1, 2, 3, 4, 5]"},
      {"c = GETRECN('Bern')", "1\n5\n\n1\n", "6 [1, 2, 3, 4, 5]"},
      // Deleted records leave the view, the rest is the whole table; the record
      // the table stood on is gone, so it stays where the command left it.
      {"DELETE WHILE CITY = 'Bern'", "2\n3\n\n2\n", "6 [2, 4, 5]"},
      {"DELETE FOR PAID", "4\n3\n\n4\n", "6 [2, 4, 5]"},
      {"GO 2\nDELETE NEXT 2 FOR .NOT. PAID\nSEEK 'Bern'", "1\n3\n\n1\n", "6 [1, 3, 4]"},
  };
  for (const auto& c : cases) {
    SetUp();
    // BYCITY: Aarau 2, Aarau 5, Bern 1, Bern 3, Chur 4; the seek stands on record 1.
    std::string out = Run("t = 0\nc = 0\nUSE CUST\nINDEX ON CITY TO BYCITY\nSEEK 'Bern'\n" + std::string(c.command) +
                          "\n? RECNO()\nCOUNT TO c\n? c\n? FILTER()\nCOPY TO WHOLE\n? RECNO()\nCOPY TO WHOLE SDF\n");
    EXPECT_EQ(out, c.output) << c.command;
    // The copies: the records in view, every field.
    std::string ids = Python(
        "import dbfread,sys\n"
        "t=dbfread.DBF(sys.argv[1],load=True)\n"
        "print(len(t.field_names), sorted(r['ID'] for r in t.records),end='')\n",
        "WHOLE.DBF", "");
    EXPECT_EQ(ids, c.ids) << c.command;
    std::string text = FileText(Scratch.Path() + "/WHOLE.TXT");
    const size_t records = size_t(std::count(c.ids, c.ids + std::strlen(c.ids), ',') + 1);
    EXPECT_EQ(text.size(), records * (4 + 10 + 8 + 8 + 1 + 6 + 2)) << c.command << "\n" << text;
  }
}

// REPLACE ... WHILE after a SEEK changes the run of records of the key and
// nothing else, and leaves the table on the record it was sought on.
TEST_F(TableCommands, ReplaceWhileAfterSeekChangesTheRunOfTheKey) {
  EXPECT_EQ(Run("USE CUST\nINDEX ON CITY TO BYCITY\nSEEK 'Bern'\nREPLACE AMOUNT WITH AMOUNT + 100 WHILE CITY = 'Bern'\n"
                "? RECNO(), NAME\nSKIP\n? NAME\nSKIP\n? NAME\n"),
            "1 Adams     \nClark     \nDavis     \n");
  EXPECT_EQ(Read("CUST.DBF", "AMOUNT"), "110.5\n20.0\n105.25\n100.0\n1.0\n");
}

// Each failure with its code and text as the program sees it (the error line)
// and what it leaves: an action without a table does nothing, a query answers
// its default, a refused REPLACE or FILTER changes nothing.
TEST_F(TableCommands, ErrorsWithTheirCodesAndTexts) {
  struct Case {
    const char* setup;   // runs first
    const char* command; // fails
    const char* error;   // the line it prints when it is not caught
    const char* after;   // run after the caught failure; with its output
    const char* output;
  } cases[] = {
      {"", "SKIP", "Error 135: DBF Not Open.", "? RECNO(), EOF(), BOF(), LASTREC(), ALIAS()", "0 F F 0 \n"},
      // The order query's default has all 32 bits set; INDEXORD shows it unsigned.
      {"", "GO TOP", "Error 135: DBF Not Open.", "? INDEXORD(), FILTER()", "4294967295 \n"},
      // REPLACE asks the field's type first, which without a table is unknown.
      {"", "REPLACE NAME WITH 'x'", "Error 137: Field Not Found. NAME", "? FIELDTYPE('NAME')", "U\n"},
      {"USE CUST\nGO 2", "REPLACE NOPE WITH 1", "Error 137: Field Not Found. NOPE", "? RECNO(), NAME",
       "2 Brown     \n"},
      {"USE CUST\nGO 2", "REPLACE AMOUNT WITH 'x'", "Error 122: Type Mismatch At Replace. AMOUNT", "? AMOUNT", "20\n"},
      {"USE CUST\nGO 2", "REPLACE PAID WITH 3", "Error 122: Type Mismatch At Replace. PAID", "? PAID", "F\n"},
      {"USE CUST\nFILTER('PAID')", "FILTER('AMOUNT')", "Error 86: Mismatch:'L' Type Expected. AMOUNT",
       "c = 0\nCOUNT TO c\n? FILTER(), c", "PAID 2\n"},
      {"USE CUST\nGO 2\nc = 7", "COUNT TO c WHILE CITY = 'Bern'", "Error 155: Tag Not Open. CITY = 'Bern'", "? RECNO()",
       "2\n"},
      {"USE CUST\nGO 3", "REPLACE AMOUNT WITH 0 WHILE CITY = 'Bern'", "Error 155: Tag Not Open. CITY = 'Bern'",
       "t = 0\nSUM AMOUNT TO t\n? t, RECNO()", "136.75 3\n"},
      {"USE CUST", "WHILE('Bern')", "Error 155: Tag Not Open.", "? WHILE()", "\n"},
  };
  for (const auto& c : cases) {
    SetUp();
    std::string setup = std::string(c.setup) + "\n";
    std::string out = Run(setup + c.command + "\n? 'not reached'\n");
    EXPECT_EQ(out.substr(out.find("Error")), std::string(c.error) + "\n") << c.command << "\n" << out;
    SetUp();
    out = Run(setup + "TRY\n" + c.command + "\n? 'not reached'\nERROR\n? _ERR_CODE\nENDTRY\n" + c.after + "\n");
    std::string code = std::string(c.error).substr(6, std::string(c.error).find(':') - 6);
    EXPECT_EQ(out, code + "\n" + c.output) << c.command;
    EXPECT_EQ(Read("CUST.DBF", "*"),
              "1|Adams|Bern|10.5|True|ann\n2|Brown|Aarau|20.0|False|bob\n"
              "3|Clark|Bern|5.25|True|\n4|Davis|Chur|100.0|False|\n5|Evans|Aarau|1.0|False|\n")
        << c.command;
  }
}

// Deletions with every scope, read back from the file.
// After a REPLACE the record shows what the file holds, in exclusive and in
// shared use: values stored as written and values the field changes (rounded
// to its places, cut to its width) alike, also when REPLACE ALL walks on.
TEST_F(TableCommands, ARecordShowsWhatItsPostStored) {
  for (const char* use : {"ON", "OFF"}) {
    SCOPED_TRACE(use);
    SetUp();
    EXPECT_EQ(Run(std::string("SET EXCLUSIVE ") + use +
                  "\nUSE CUST\n"
                  "REPLACE AMOUNT WITH 2.5\n? AMOUNT\n"
                  "REPLACE AMOUNT WITH 1.234\n? AMOUNT\n"
                  "REPLACE AMOUNT WITH 1.235, NAME WITH 'abcdefghijklmnop'\n? AMOUNT, NAME\n"
                  "REPLACE NAME WITH 'x'\n? NAME + '|'\n"
                  "REPLACE ALL AMOUNT WITH AMOUNT / 3\nGO TOP\n? AMOUNT\nGO BOTTOM\n? AMOUNT\n"),
              "2.5\n1.23\n1.24 abcdefghij\nx         |\n0.41\n0.33\n");
    EXPECT_EQ(Read("CUST.DBF", "AMOUNT"), "0.41\n6.67\n1.75\n33.33\n0.33\n");
  }
}

TEST_F(TableCommands, DeleteScopesAsStored) {
  struct Case {
    const char* program;
    const char* deleted; // IDs of the deleted records
  } cases[] = {
      {"DELETE ALL", "1 2 3 4 5"},
      {"GO 2\nDELETE NEXT 2", "2 3"},
      {"GO 4\nDELETE NEXT 9", "4 5"},
      {"DELETE FOR CITY = 'Bern'", "1 3"},
      {"INDEX ON CITY TO BYCITY\nSEEK 'Bern'\nDELETE WHILE CITY = 'Bern'", "1 3"},
      {"GO 3\nDELETE", "3"},
  };
  for (const auto& c : cases) {
    SetUp();
    EXPECT_EQ(Run("USE CUST\n" + std::string(c.program) + "\n"), "") << c.program;
    EXPECT_EQ(Deleted("CUST.DBF"), c.deleted) << c.program;
  }
  // The owner of a deleted record keeps its value: this system has no owner text.
  SetUp();
  Run("USE CUST\nDELETE\n");
  EXPECT_EQ(Deleted("CUST.DBF", "OWNER"), "ann");
}

TEST_F(TableCommands, CopyAndTotalWriteTables) {
  EXPECT_EQ(Run("USE CUST\nGO 3\nCOPY TO PART FOR AMOUNT > 6\n? RECNO()\nCOPY TO NAMES FIELD NAME, AMOUNT\n"
                "COPY STRUCTURE TO EMPTY\nINDEX ON CITY TO BYCITY\nTOTAL ON CITY TO BYTOWN FIELD AMOUNT\n"),
            "3\n");
  EXPECT_EQ(Read("PART.DBF", "ID"), "1\n2\n4\n");
  EXPECT_EQ(Read("NAMES.DBF", "*"), "Adams|10.5\nBrown|20.0\nClark|5.25\nDavis|100.0\nEvans|1.0\n");
  EXPECT_EQ(Read("EMPTY.DBF", "*"), "");
  EXPECT_EQ(Read("BYTOWN.DBF", "CITY"), "Aarau\nBern\nChur\n");
}

// A numeric key goes to the host's numeric seek; QX20's host has none and says so once.
TEST_F(TableCommands, NumericSoftSeekReportsTheMissingSlotOnce) {
  std::string out = Run("USE CUST\nINDEX ON ID TO BYID\nSOFTSEEK 3\n");
  EXPECT_NE(out.find("ENG_dbseekn not implemented yet!"), std::string::npos) << out;
  EXPECT_EQ(out.find("Error 135"), std::string::npos) << out;
}

// SALES is cross-tabulated into STAT: a row per region, a FIELDnn column per month.
TEST_F(TableCommands, StatistCrossTabulatesIntoTheTarget) {
  struct Case {
    const char* call;
    const char* rows; // STAT as stored: REGION|FIELD01|FIELD02|FIELD12|AMOUNT
    const char* error;
  } cases[] = {
      {"STATIST(\"SALES\", \"STAT\", \"REGION\", \"MONTH\", \"QTY\")",
       "S|None|3.0|None|7.0\nN|4.5|None|4.0|8.5\nE|None|0.25|None|0.25\n", ""},
      {"STATIST(\"SALES\", \"STAT\", \"REGION\", \"MONTH\", \"QTY * 2\", \"F\")",
       "S|None|5.0|None|5.0\nN|9.0|None|8.0|None\nE|None|0.5|None|None\n", ""},
      // The second record's month has no column: the first record stays counted.
      {"STATIST(\"SALES\", \"STAT\", \"REGION\", \"MONTH + 1\", \"QTY\")", "S|None|1.0|None|5.0\nN|None|1.5|None|1.5\n",
       "Error 92: Mismatch:'N' Type Expected. FIELD03"},
      {"STATIST(\"SALES\", \"STAT\", \"REGION\", \"100\", \"QTY\")", "S|None|1.0|None|5.0\nN|None|None|None|None\n",
       "Error 92: Mismatch:'N' Type Expected. FIELDA0"},
      {"STATIST(\"SALES\", \"STAT\", \"REGION\", \"MONTH\")", "S|None|1.0|None|5.0\n",
       "Error 121: Invalid Argument. STATIST"},
      // A source that is not open is never replaced by the current table.
      {"STATIST(\"NOPE\", \"STAT\", \"REGION\", \"MONTH\", \"QTY\")", "S|None|1.0|None|5.0\n",
       "Error 135: DBF Not Open. NOPE"},
  };
  for (const auto& c : cases) {
    SetUp();
    WriteDbf(Scratch.Path() + "/SALES.DBF", {{"REGION", 'C', 4, 0}, {"MONTH", 'N', 3, 0}, {"QTY", 'N', 6, 2}},
             {{"N", "1", "1.50"},
              {"S", "2", "2.00"},
              {"N", "1", "3.00"},
              {"", "3", "9.00"},
              {"N", "12", "4.00"},
              {"E", "2", "0.25"}});
    WriteDbf(Scratch.Path() + "/STAT.DBF",
             {{"REGION", 'C', 4, 0},
              {"FIELD01", 'N', 8, 2},
              {"FIELD02", 'N', 8, 2},
              {"FIELD12", 'N', 8, 2},
              {"AMOUNT", 'N', 10, 2}},
             {{"S", "", "1.00", "", "5.00"}});
    std::string out = Run("SELECT 2\nUSE STAT\nINDEX ON REGION TO BYREG\nSELECT 1\nUSE SALES\n" + std::string(c.call) +
                          "\n? SELECT()\n");
    if (*c.error)
      EXPECT_NE(out.find(c.error), std::string::npos) << c.call << "\n" << out;
    else
      EXPECT_EQ(out, "1\n") << c.call;
    EXPECT_EQ(Read("STAT.DBF", "*"), c.rows) << c.call;
    EXPECT_EQ(Read("SALES.DBF", "REGION"), "N\nS\nN\n\nN\nE\n") << c.call;
  }
}

// ITEMS keyed on GRP+CODE: CHANGEKEY writes the new key over the key fields of
// every record whose key starts with the old prefix, slice by slice.
TEST_F(TableCommands, ChangeKeyRewritesARunOfKeys) {
  struct Case {
    const char* program;
    const char* keys; // GRP+CODE of each record in file order
  } cases[] = {
      {"INDEX ON GRP+CODE TO BYGC\nCHANGEKEY(\"AA\", \"CC\")", "CC0001 BB0002 CC0003 AB0004 CC0005"},
      // The last key of the index: the run ends at the end of the table.
      {"INDEX ON GRP+CODE TO BYGC\nCHANGEKEY(\"BB\", \"AC\")", "AA0001 AC0002 AA0003 AB0004 AA0005"},
      // A new key reaching into the second field: "AB" into GRP, "9" into CODE.
      {"INDEX ON GRP+CODE TO BYGC\nCHANGEKEY(\"AA000\", \"AB9\")", "AB9 BB0002 AB9 AB0004 AB9"},
      {"INDEX ON CODE TO BYC\nCHANGEKEY(\"000\", \"X\")", "AAX BBX AAX ABX AAX"},
      {"INDEX ON GRP+CODE TO BYGC\nCHANGEKEY(\"ZZ\", \"CC\")", "AA0001 BB0002 AA0003 AB0004 AA0005"},
      {"CHANGEKEY(\"AA\", \"CC\")", "AA0001 BB0002 AA0003 AB0004 AA0005"},
  };
  for (const auto& c : cases) {
    SetUp();
    WriteDbf(Scratch.Path() + "/ITEMS.DBF", {{"GRP", 'C', 2, 0}, {"CODE", 'C', 4, 0}, {"QTY", 'N', 4, 0}},
             {{"AA", "0001", "1"}, {"BB", "0002", "2"}, {"AA", "0003", "3"}, {"AB", "0004", "4"}, {"AA", "0005", "5"}});
    EXPECT_EQ(Run("USE ITEMS\n" + std::string(c.program) + "\n"), "") << c.program;
    std::string keys = Python(
        "import dbfread,sys\n"
        "print(' '.join(r['GRP']+r['CODE'].strip() for r in dbfread.DBF(sys.argv[1])),end='')\n",
        "ITEMS.DBF", "");
    EXPECT_EQ(keys, c.keys) << c.program;
    EXPECT_EQ(Read("ITEMS.DBF", "QTY"), "1\n2\n3\n4\n5\n") << c.program;
  }
}

TEST_F(TableCommands, CopyToSdfWritesFixedColumns) {
  std::filesystem::create_directory(Scratch.Path() + "/Sub");
  EXPECT_EQ(Run("USE CUST\nGO 3\nCOPY TO OUT SDF\n? RECNO()\nCOPY TO NAMES.DAT SDF FIELD NAME, AMOUNT\n"
                "COPY TO sub/part SDF FIELD ID\n"),
            "3\n");
  EXPECT_EQ(FileText(Scratch.Path() + "/OUT.TXT"),
            "   1Adams     Bern        10.5Tann   \r\n"
            "   2Brown     Aarau         20Fbob   \r\n"
            "   3Clark     Bern        5.25T      \r\n"
            "   4Davis     Chur         100F      \r\n"
            "   5Evans     Aarau          1F      \r\n");
  EXPECT_EQ(
      FileText(Scratch.Path() + "/NAMES.DAT"),
      "Adams         10.5\r\nBrown           20\r\nClark         5.25\r\nDavis          100\r\nEvans            1\r\n");
  // The folder is found without regard to case.
  EXPECT_EQ(FileText(Scratch.Path() + "/Sub/PART.TXT"), "   1\r\n   2\r\n   3\r\n   4\r\n   5\r\n");
}

TEST_F(TableCommands, AppendFromSdfReadsFixedColumns) {
  const std::string rows = "   6Frank     Zug         2.50T\r\n\r\n   7Gray      Sion     -1     Fzz\r\n";
  std::filesystem::create_directory(Scratch.Path() + "/sub");
  struct Case {
    const char* file; // written in the scratch folder
    const char* from; // as the program names it
    const char* error;
  } cases[] = {
      {"ROWS.TXT", "ROWS", ""},
      {"rows.dat", "Rows.Dat", ""},    // names match without regard to case
      {"ROWS.TXT", "sub/../ROWS", ""}, // a point of a folder part is no extension
      {"ROWS.TXT", "NOFILE", "Error 2046"},
  };
  for (const auto& c : cases) {
    SetUp();
    std::ofstream(Scratch.Path() + "/" + c.file, std::ios::binary) << rows;
    std::string out = Run("USE CUST\nAPPEND FROM " + std::string(c.from) + " SDF\n? LASTREC()\n");
    if (*c.error) {
      EXPECT_NE(out.find(c.error), std::string::npos) << c.from << "\n" << out;
      EXPECT_EQ(Read("CUST.DBF", "ID"), "1\n2\n3\n4\n5\n") << c.from;
      continue;
    }
    EXPECT_EQ(out, "7\n") << c.from;
    EXPECT_EQ(Read("CUST.DBF", "*"),
              "1|Adams|Bern|10.5|True|ann\n2|Brown|Aarau|20.0|False|bob\n3|Clark|Bern|5.25|True|\n"
              "4|Davis|Chur|100.0|False|\n5|Evans|Aarau|1.0|False|\n6|Frank|Zug|2.5|True|\n"
              "7|Gray|Sion|-1.0|False|zz\n")
        << c.from;
  }
}

// BROWSE in a host without the database tools' browse window: the program hears of it and stops.
TEST_F(TableCommands, BrowseWithoutABrowseWindowIsAnError) {
  const std::string Out = Run("USE CUST\n? \"before\"\nBROWSE\n? \"after\"\n");
  EXPECT_EQ(Out.find("before\n"), 0u) << Out;
  EXPECT_NE(Out.find("Error 2075: Table Browse Error!"), std::string::npos) << Out;
  EXPECT_EQ(Out.find("after"), std::string::npos) << Out;
}

// COPY TO ... SDF and APPEND FROM ... SDF carry a table's records over whole.
TEST_F(TableCommands, SdfRoundTrip) {
  EXPECT_EQ(Run("USE CUST\nCOPY TO ROWS SDF\nCOPY STRUCTURE TO TWIN\nUSE TWIN\nAPPEND FROM ROWS SDF\n? LASTREC()\n"),
            "5\n");
  EXPECT_EQ(Read("TWIN.DBF", "*"), Read("CUST.DBF", "*"));
}

} // namespace
