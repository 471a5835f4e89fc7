// qxsql: test harness of the SQL statement model. Reads one statement a line
// and prints it parsed and rendered again, or ERROR and the result code;
// with --blocks, the WHERE, FROM and ORDER BY blocks of each statement.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "sqldesign/sqlmodel.h"

namespace {

int Usage() {
  std::cerr << "usage: qxsql [--blocks] FILE\n";
  return 2;
}

} // namespace

int main(int argc, char** argv) {
  bool blocks = false;
  std::string file;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--blocks")
      blocks = true;
    else if (file.empty())
      file = a;
    else
      return Usage();
  }
  if (file.empty()) return Usage();
  std::ifstream in(file);
  if (!in) {
    std::cerr << "qxsql: cannot open " << file << "\n";
    return 1;
  }
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (qxsd::TrimText(line).empty()) continue;
    qxsd::TSQLStatement st;
    int r = st.Parse(line);
    if (r < 0) {
      std::printf("ERROR 0x%08X\n", unsigned(r));
      continue;
    }
    if (!blocks) {
      std::printf("%s\n", st.GetSQLText().c_str());
      continue;
    }
    std::printf("WHERE: %s\n", qxsd::TrimText(st.GetWhereList(0)).c_str());
    std::printf("FROM: %s\n", qxsd::TrimText(st.GetJoinList(0)).c_str());
    std::printf("ORDER BY: %s\n", qxsd::TrimText(st.GetOrderByList(0)).c_str());
  }
  return 0;
}
