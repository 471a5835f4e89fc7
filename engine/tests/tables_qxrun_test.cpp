// Work-area and table commands end to end: programs run by qxrun inside the
// program's host over real DBF files in a scratch folder; tables the engine
// wrote are read back with dbfread.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "qx/testsupport.h"

namespace {

std::string Qxrun() { return std::string(QX_BIN_DIR) + "/qxrun"; }

std::string Capture(const std::string& cmd) {
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return "<popen failed>";
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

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

class TableCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    if (access(Qxrun().c_str(), X_OK) != 0) GTEST_SKIP() << "qxrun not built";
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
  // Reads a table back with dbfread: one line per record, fields joined by '|',
  // deleted records marked with '*'.
  std::string Read(const std::string& table) {
    std::string script =
        "import dbfread,sys\n"
        "t=dbfread.DBF(sys.argv[1],load=True,ignore_missing_memofile=True,include_deleted=True,"
        "char_decode_errors='replace')\n"
        "dele=set(id(r) for r in t.deleted)\n"
        "for r in t.records: print('|'.join(str(v).strip() if isinstance(v,str) else str(v) for v in r.values()))\n"
        "for r in t.deleted: print('*'+'|'.join(str(v).strip() if isinstance(v,str) else str(v) for v in "
        "r.values()))\n";
    std::string py = Scratch.Path() + "/read.py";
    std::ofstream(py) << script;
    return Capture("python3 '" + py + "' '" + Scratch.Path() + "/" + table + "'");
  }

  qx::test::ScratchDir Scratch{"tablecmds"};
};

TEST_F(TableCommands, DISABLED_Smoke) { EXPECT_EQ(Run("USE CUST\n? RECNO(), NAME, LASTREC()\nSKIP\n? NAME\n"), ""); }

} // namespace
