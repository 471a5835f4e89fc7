// The system API object's members as the host serves them, checked against
// the system objects' name table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/qxmethods.h"
#include "host/qxsysapi.h"

using namespace qxhost;

namespace {

// A string parameter crosses as either string code.
std::string Kinds(const std::vector<int32_t>& Codes) {
  std::string out;
  for (int32_t c : Codes) out += c == 8 || c == 256 ? 'C' : c == 11 ? 'L' : c == 3 ? 'I' : c == 0 ? '-' : '?';
  return out;
}

TEST(SystemObjects, TheApiObjectServesItsNameTable) {
  struct TRow {
    const char* Name;
    int32_t Id;
    const char* Params;
    int32_t Result; // -1: the host answers the opened form as an object
  } const table[] = {
      {"NewSpecialForm", 0, "CCC", -1},       {"SetDictTableCaption", 1, "CCCL", 0},
      {"SetDictFieldCaption", 2, "CCCCL", 0}, {"SetDictIndexCaption", 3, "CCCCL", 0},
      {"SaveDataDictToFile", 4, "-", 0},      {"IsFaxModem", 5, "-", 3},
  };
  const TQXMethodObj* m = FindMethodObjClass(TQX20Api::StaticClass());
  ASSERT_NE(m, nullptr);
  std::vector<TQXMemberEntry> served;
  m->EnumMethods([&](const TQXMemberEntry& e) { served.push_back(e); });
  ASSERT_EQ(served.size(), std::size(table));
  for (size_t i = 0; i < served.size(); ++i) {
    SCOPED_TRACE(table[i].Name);
    EXPECT_EQ(served[i].Kind, mkMethod);
    EXPECT_EQ(served[i].Name, table[i].Name);
    EXPECT_EQ(served[i].Id, table[i].Id);
    EXPECT_EQ(Kinds(served[i].ParamTypes), table[i].Params);
    EXPECT_EQ(served[i].ResultType, table[i].Result < 0 ? ptObject : table[i].Result);
    EXPECT_EQ(served[i].Access, 1);
    EXPECT_EQ(served[i].ExtraArgs, 0);
  }
}

} // namespace
