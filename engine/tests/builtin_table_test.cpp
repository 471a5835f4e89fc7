/*
 * Checks the built-in table from three sides: fixed positions with their names, argument counts
 * and result letters, lookup of full and shortened names, and registration of a handler by name.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "talvex/builtins.h"

using namespace talvex;

TEST(BuiltinTable, OrderAndShapeAreTheFileFormat) {
  struct Row {
    int index;
    const char* name;
    int args;
    char result;
  };
  const Row rows[] = {
      {0, "ERROR", 0, 'V'},    {3, "ASSIGN", 2, 'V'},   {5, "USERFUN", 32, 'X'},
      {18, "&   ", 2, 'V'},    {28, "AT  ", 3, 'N'},    {13, "USE ", 3, 'P'},
      {166, "SUBSTR", 3, 'C'}, {223, "INTTRY", 2, 'V'}, {267, "QXSLIST", 2, 'C'},
  };
  for (const Row& r : rows) {
    const TBuiltinEntry& e = Builtin(r.index);
    // Only the length of the expected name is compared, so the padding blanks in rows such as "AT
    // " count too.
    EXPECT_EQ(0, std::memcmp(e.name, r.name, std::strlen(r.name))) << r.index;
    EXPECT_EQ(r.args, e.argCount) << r.index;
    EXPECT_EQ(r.result, e.resultLetter) << r.index;
  }
  // The entry after the last built-in closes the table with a blank letter and an empty name.
  EXPECT_EQ(' ', BuiltinTable()[kBuiltinCount].resultLetter);
  EXPECT_EQ(0, BuiltinTable()[kBuiltinCount].name[0]);
}

TEST(BuiltinTable, LookupByPrefix) {
  struct Case {
    const char* name;
    const char* expect;
  };
  const Case cases[] = {
      {"ALLT", "ALLTRIM"}, {"DELE", "DELETED"}, {"AT", "AT"},     {"A", "ERROR"}, {"", "ERROR"}, {"SUBSTR", "SUBSTR"},
      {"STR", "STR"},      {"XYZZY", "ERROR"},  {"DTOC", "DTOC"}, {"USE", "USE"}, {"&", "&"},
  };
  // Names that are unknown, empty or too short, such as "A", fall back to ERROR, the entry at
  // index 0.
  for (const Case& c : cases) EXPECT_EQ(c.expect, BuiltinName(BuiltinLookup(c.name))) << c.name;
}

namespace {
void Dummy(TEngineContext*) {}
} // namespace

TEST(BuiltinTable, RegistrationByName) {
  EXPECT_TRUE(RegisterBuiltin("tone", Dummy));
  EXPECT_EQ(&Dummy, Builtin(BuiltinExactIndex("TONE")).handler);
  EXPECT_FALSE(RegisterBuiltin("NOSUCHNAME", Dummy));
}
