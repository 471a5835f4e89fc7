// Array built-ins on engine arrays held in variables, and on host string lists.
#include <map>

#include "strfuncs_harness.h"

using namespace fnlib_test;

namespace {

// Returns the array held by the variable itself, so a test can pass the pointer back to the
// built-ins and also check Count() directly. It gives nullptr for an unknown name and for a
// variable that holds anything but an array.
TTokenList* arrayOf(Harness& h, const char* name) {
  int32_t k = talvex::FindVariable(h.ctx(), name);
  if (k <= 0 || talvex::PlaceType(h.ctx(), k) != 'A') return nullptr;
  return static_cast<TTokenList*>(const_cast<void*>(talvex::PlaceValue(h.ctx(), k)));
}

} // namespace

TEST(ArrayFuncs, CreateReadWrite) {
  Harness h;
  talvex::AssignVariable(h.ctx(), "ITEMS", "old text", 'C');
  // The name is given in lower case but must reach the variable stored as ITEMS, so names match
  // without regard to case.
  h.run("ARRAY", {C("items"), N(3)});
  TTokenList* a = arrayOf(h, "ITEMS");
  ASSERT_NE(a, nullptr); // the old value is replaced
  EXPECT_EQ(h.run("LEN", {Ptr('A', a)}).text, "3");
  EXPECT_EQ(h.run("AREAD", {Ptr('A', a), N(5)}).type, 'U'); // outside: undefined, no error
  EXPECT_TRUE(h.errors.empty());
  // The three elements are set out of order and with three types, so each read below must give
  // back both its own value and its own type.
  h.run("ASET", {Ptr('A', a), N(2), C("two")});
  h.run("ASET", {Ptr('A', a), N(1), N(1.5)});
  h.run("ASET", {Ptr('A', a), N(3), D("20230501")});
  Result r = h.run("AREAD", {Ptr('A', a), N(2)});
  EXPECT_EQ(r.type, 'C');
  EXPECT_EQ(r.text, "two");
  EXPECT_EQ(h.run("AREAD", {Ptr('A', a), N(1)}).number, 1.5);
  EXPECT_EQ(h.run("AREAD", {Ptr('A', a), N(3)}).text, "20230501");
  EXPECT_EQ(h.run("AREAD", {Ptr('A', a), N(3)}).type, 'D');
  // Writing past the end grows the array with undefined elements.
  h.run("ASET", {Ptr('A', a), N(10), L(true)});
  // Writing element 10 of a 3-element array makes the count 10: elements 4 to 9 are undefined and
  // only the last holds a value.
  EXPECT_EQ(a->Count(), 10u);
  for (int i = 4; i <= 9; ++i) EXPECT_EQ(h.run("AREAD", {Ptr('A', a), N(i)}).type, 'U') << i;
  r = h.run("AREAD", {Ptr('A', a), N(10)});
  EXPECT_EQ(r.type, 'L');
  EXPECT_EQ(r.text, "T");
}

TEST(ArrayFuncs, TwoLevels) {
  Harness h;
  h.run("ARRAY", {C("GRID"), N(2), N(3)});
  TTokenList* g = arrayOf(h, "GRID");
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->Count(), 2u);
  // GetNested counts from 0 while the built-ins count from 1, so this is element 1 of GRID.
  EXPECT_EQ(g->GetNested(0)->Count(), 3u);
  h.run("ASET", {Ptr('A', g), N(2), N(3), C("x")});
  EXPECT_EQ(h.run("AREAD", {Ptr('A', g), N(2), N(3)}).text, "x");
  // An undefined outer element becomes an array when an inner one is set.
  h.run("ARRAY", {C("FLAT"), N(2)});
  TTokenList* f = arrayOf(h, "FLAT");
  h.run("ASET", {Ptr('A', f), N(1), N(2), N(7)});
  EXPECT_TRUE(h.errors.empty());
  EXPECT_EQ(h.run("AREAD", {Ptr('A', f), N(1), N(2)}).number, 7);
  // Setting [1,2] changed what element 1 holds, not how many elements the outer array has.
  EXPECT_EQ(h.run("LEN", {Ptr('A', f)}).text, "2");
  // Reading an inner element of something that is not an array.
  h.run("ASET", {Ptr('A', f), N(2), C("text")});
  h.run("AREAD", {Ptr('A', f), N(2), N(1)});
  ASSERT_EQ(h.errors.size(), 1u);
  EXPECT_EQ(h.errors[0], std::make_pair(75, std::string("NEST ARRAY READ")));
  h.run("ASET", {Ptr('A', f), N(2), N(1), N(1)});
  // Still one error, not two: the check relies on each run starting with an empty error list.
  ASSERT_EQ(h.errors.size(), 1u);
  EXPECT_EQ(h.errors[0], std::make_pair(75, std::string("NEST ARRAY SET")));
}

TEST(ArrayFuncs, InsertDeleteFill) {
  Harness h;
  h.run("ARRAY", {C("A"), N(5)});
  TTokenList* a = arrayOf(h, "A");
  // Element i holds the number i, so the values read later show how far elements have moved.
  for (int i = 1; i <= 5; ++i) h.run("ASET", {Ptr('A', a), N(i), N(i)});
  h.run("AINS", {Ptr('A', a), N(0)}); // appends
  EXPECT_EQ(a->Count(), 6u);
  EXPECT_EQ(h.run("AREAD", {Ptr('A', a), N(6)}).type, 'U');
  // The array becomes 1, U, 2, 3, 4, 5, U, so the old element 2 is now read at 3.
  h.run("AINS", {Ptr('A', a), N(2)});
  EXPECT_EQ(a->Count(), 7u);
  EXPECT_EQ(h.run("AREAD", {Ptr('A', a), N(3)}).number, 2);
  h.run("AINS", {Ptr('A', a), N(10)}); // count + 3: unchanged
  EXPECT_EQ(a->Count(), 7u);
  // Removes the undefined element inserted above, which brings the value 2 back to position 2.
  h.run("ADEL", {Ptr('A', a), N(2)});
  EXPECT_EQ(a->Count(), 6u);
  EXPECT_EQ(h.run("AREAD", {Ptr('A', a), N(2)}).number, 2);
  h.run("ADEL", {Ptr('A', a), N(20)}); // beyond the end: nothing
  EXPECT_EQ(a->Count(), 6u);
  // With six elements, deleting from 4 to the end removes 4, 5 and 6 and leaves three.
  h.run("ADEL", {Ptr('A', a), N(4), N(0)}); // count 0: to the end
  EXPECT_EQ(a->Count(), 3u);
  h.run("ARRAY", {C("B"), N(5)});
  TTokenList* b = arrayOf(h, "B");
  // The last argument is the final position, not a count: 2 and 3 fill elements 2 and 3, while a
  // count of 3 would also have filled element 4.
  h.run("AFILL", {Ptr('A', b), C("z"), N(2), N(3)});
  EXPECT_EQ(h.run("AREAD", {Ptr('A', b), N(1)}).type, 'U');
  EXPECT_EQ(h.run("AREAD", {Ptr('A', b), N(2)}).text, "z");
  EXPECT_EQ(h.run("AREAD", {Ptr('A', b), N(3)}).text, "z");
  EXPECT_EQ(h.run("AREAD", {Ptr('A', b), N(4)}).type, 'U');
  // Without a range the whole array is filled, including the elements that already hold "z".
  h.run("AFILL", {Ptr('A', b), N(0)});
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(h.run("AREAD", {Ptr('A', b), N(i)}).text, "0");
  EXPECT_TRUE(h.errors.empty());
}

TEST(ArrayFuncs, ErrorsAndLimits) {
  Harness h;
  struct Case {
    const char* name;
    std::vector<Arg> args;
    // Text reported along with code 75. It is not simply the built-in's name: AREAD reports "ARRAY
    // READ" and AFILL reports "AFILL()".
    const char* detail;
  } cases[] = {
      {"AREAD", {N(1), N(1)}, "ARRAY READ"}, {"ASET", {C("x"), N(1), N(1)}, "ARRAY SET"}, {"AINS", {N(1)}, "AINS"},
      {"ADEL", {N(1), N(1)}, "ADEL"},        {"AFILL", {N(1), N(1)}, "AFILL()"},
  };
  for (auto& c : cases) {
    h.run(c.name, c.args);
    ASSERT_EQ(h.errors.size(), 1u) << c.name;
    EXPECT_EQ(h.errors[0], std::make_pair(75, std::string(c.detail)));
  }
  h.ctx()->ReportErrors = 0; // silent otherwise
  h.run("AREAD", {N(1), N(1)});
  EXPECT_TRUE(h.errors.empty());
  // Reporting must be on again here, or the limit checks below would see no errors.
  h.ctx()->ReportErrors = 1;
  // A size over the limit is reported but not refused: the array is still created, cut to 16384
  // elements.
  h.run("ARRAY", {C("BIG"), N(20000)});
  ASSERT_EQ(h.errors.size(), 1u);
  EXPECT_EQ(h.errors[0], std::make_pair(106, std::string("ARRAY")));
  EXPECT_EQ(arrayOf(h, "BIG")->Count(), 16384u);
  // A number where the variable's name belongs is an argument error, 91, not the array error 75.
  h.run("ARRAY", {N(1)});
  ASSERT_EQ(h.errors.size(), 1u);
  EXPECT_EQ(h.errors[0], std::make_pair(91, std::string("ARRAY")));
}

namespace {
// What the host callbacks were told to write, keyed by line index as decimal text. It lives
// outside the test because the callbacks are lambdas without captures and can't reach the test's
// locals.
std::map<std::string, std::string> g_lines;
// The property name is '[' followed by the four raw bytes of an int32 index, not digits. memcpy is
// used because p + 1 need not be aligned for an int32.
std::string lineKey(const char* p) {
  int32_t i;
  std::memcpy(&i, p + 1, 4);
  return std::to_string(i);
}
} // namespace

TEST(ArrayFuncs, HostStringLists) {
  Harness h;
  g_lines.clear();
  h.ctx()->QX_WriteProperty = [](TEngineContext*, QXObject, const char* p, const void* v) {
    ASSERT_EQ(p[0], '[');
    g_lines[lineKey(p)] = static_cast<const char*>(v);
  };
  h.ctx()->QX_WritePropertyN = [](TEngineContext*, QXObject, const char* p, double v) {
    // The "#" marks values that came through the numeric callback, so "#5" proves that 5 was not
    // sent as text.
    g_lines[lineKey(p)] = "#" + std::to_string(static_cast<int>(v));
  };
  h.ctx()->QX_ReadProperty = [](TEngineContext*, QXObject, const char* p) -> const char* {
    // Static, because the caller uses the returned pointer after the callback has ended. The
    // pointer skips the leading 'C', leaving that letter in the byte just before the text.
    static std::string answer;
    answer = "C" + g_lines[lineKey(p)];
    return answer.c_str() + 1;
  };
  // LEN answers this count, and AFILL takes from it how many lines to write: indexes 0 to 2.
  h.ctx()->QX_GetArrayCount = [](TEngineContext*, QXObject) -> int32_t { return 3; };
  int object = 0;
  // Element 2 must arrive at the host as index 1, since host lists count from 0.
  h.run("ASET", {Ptr('a', &object), N(2), C("second")});
  h.run("ASET", {Ptr('a', &object), N(1), N(5)});
  EXPECT_EQ(g_lines["1"], "second");
  EXPECT_EQ(g_lines["0"], "#5");
  EXPECT_EQ(h.run("AREAD", {Ptr('a', &object), N(2)}).text, "second");
  EXPECT_EQ(h.run("LEN", {Ptr('a', &object)}).text, "3");
  h.run("AFILL", {Ptr('a', &object), C("f")});
  EXPECT_EQ(g_lines["0"], "f");
  EXPECT_EQ(g_lines["2"], "f");
  EXPECT_TRUE(h.errors.empty());
}
