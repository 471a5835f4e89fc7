// The engine end to end: compiled texts, the loader, and programs run through
// the exports with a small test host.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "compiler.h"
#include "interp.h"
#include "talvex/definitions.h"
#include "talvex/runtime.h"

extern "C" void newthread(TEngineContext*);
extern "C" void delthread(TEngineContext*);
extern "C" int32_t exprun(TEngineContext*, void*, int32_t);

namespace {

struct TTestHost {
  std::vector<std::string> printed;
  std::vector<std::string> errors;
  std::vector<std::string> compileErrors;
  std::map<std::string, std::string> programs;
};
TTestHost* gHost = nullptr;

void Printf(TEngineContext*, const char* t) { gHost->printed.push_back(t); }
void ShowError(TEngineContext*, int32_t code, const char* m, const char* where, QXObject, QXObject, QXObject) {
  gHost->errors.push_back(std::to_string(code) + " " + m + " " + where);
}
void AddCompile(TEngineContext*, int32_t code, int32_t line, const char* t) {
  gHost->compileErrors.push_back(std::to_string(code) + "@" + std::to_string(line) + " " + t);
}
const char* GetProgram(TEngineContext*, const char* form, const char* proc, int32_t) {
  auto it = gHost->programs.find(std::string(form) + "." + proc);
  return it == gHost->programs.end() ? "" : it->second.c_str();
}

class Engine : public ::testing::Test {
 protected:
  void SetUp() override {
    gHost = &host;
    ctx = static_cast<TEngineContext*>(std::calloc(1, sizeof(TEngineContext)));
    ctx->QX_Printf = Printf;
    ctx->QX_ShowError = ShowError;
    ctx->QX_AddCompileResult = AddCompile;
    ctx->QX_GetProgram = GetProgram;
    ctx->InterfaceNo = kTalvexInterfaceNo;
    ctx->InstanceName = "TEST";
    defs = talvex::DefaultDefinitionsText();
    ctx->Definitions = defs.c_str();
    newthread(ctx);
  }
  void TearDown() override {
    delthread(ctx);
    std::free(ctx);
  }
  std::string Compile(const std::string& src) { return ctx->ENG_qxintcompile(ctx, src.c_str(), "F"); }
  // Compiles and runs one procedure; answers what it printed, one line each.
  std::string Run(const std::string& src) {
    std::string code = Compile(src);
    host.programs["F.P"] = code;
    ctx->ENG_qxintrun(ctx, "P", code.c_str(), "F", nullptr);
    std::string out;
    for (const auto& l : host.printed) out += l + "|";
    return out;
  }
  TTestHost host;
  TEngineContext* ctx = nullptr;
  std::string defs;
};

TEST_F(Engine, CompiledTexts) {
  struct Case {
    const char* source;
    const char* compiled;
  };
  const Case cases[] = {
      {"X = 5", "3.ASSIGN\t@0.X\t|5\n2.NONE\tX\n2.OBJ"},
      {"X = A + B * 2", "3.ASSIGN\t@0.X\t\\A,1,14,B,|2\a\\A,1,12,A,\\A\a\n2.NONE\tX\n2.OBJ"},
      {"X = 12345 + 1234 + 1.5", "3.ASSIGN\t@0.X\t\\A,1,12,#12345,|1234\a\\A,1,12,\\A,#1.5\a\n2.NONE\tX\n2.OBJ"},
      {"X = (A + B) * C", "3.ASSIGN\t@0.X\t\\A,1,12,A,B\a\\A,1,14,\\A,C\a\n2.NONE\tX\n2.OBJ"},
      {"X = UPPER(ALLTRIM(Y))", "3.ASSIGN\t@0.X\t\\A,24.ALLTRIM,Y\a\\A,176.UPPER,\\A\a\n2.NONE\tX\n2.OBJ"},
      {"X = A .OR. B .AND. C", "3.ASSIGN\t@0.X\t\\A,1,2,A,B\a\\A,1,1,\\A,C\a\n2.NONE\tX\n2.OBJ"},
      {"X = -5", "3.ASSIGN\t@0.X\t|-5\n2.NONE\tX\n2.OBJ"},
      {"X = !Y", "3.ASSIGN\t@0.X\t\\A,1,3,Y\a\n2.NONE\tX\n2.OBJ"},
      {"X = A[2,3]", "3.ASSIGN\t@0.X\t\\A,17.AREAD,A,|2,|3\a\n2.NONE\tX\n2.OBJ"},
      {"A[1] = 'x,y'", "11.ASET\tA\t|1\t'x,y'\n2.NONE\n2.OBJ"},
      {"PARAMETERS a, b\n? a + b", "2\n4.INTSAY\t|0\t|1\t|0\t\\A,1,12,@0.A,@1.B\a\n2.NONE\tA\tB\n2.OBJ"},
      {"EVENT x,y", "2\n2.NONE\tTHIS\t 2\tX\tY\n2.OBJ"},
      {"* remark\n\nx = 5 && note", "2\n2\n3.ASSIGN\t@0.X\t|5\n2.NONE\tX\n2.OBJ"},
      {"x = 1 + ;\n 2", "3.ASSIGN\t@0.X\t\\A,1,12,|1,|2\a\n2\n2.NONE\tX\n2.OBJ"},
      {"IF a\nx = 1\nELSE\nx = 2\nENDIF",
       "7.INTGOIF\tA\t|2\n3.ASSIGN\t@0.X\t|1\n6.INTGO\t|4\n3.ASSIGN\t@0.X\t|2\n2.NONE\n2.NONE\tX\n2.OBJ"},
      {"n = 0\nx = 0\nDO WHILE n < 3\nn = n + 1\nENDDO",
       "3.ASSIGN\t@0.N\t|0\n3.ASSIGN\t@1.X\t|0\n7.INTGOIF\t\\A,1,5,@0.N,|3\a\t|4\n"
       "3.ASSIGN\t@0.N\t\\A,1,12,@0.N,|1\a\n6.INTGO\t|1\n2.NONE\tN\tX\n2.OBJ"},
      {"ENDDO", "6.INTGO\t|0\n2.NONE\n2.OBJ"},
      {"APPE BLANK", "25.APPEND\n2.NONE\n2.OBJ"},
      {"GO TOP", "87.GOTOP\n2.NONE\n2.OBJ"},
      // A label closes the procedure before it; the first procedure's names
      // are known to the later ones.
      {"x = 1\n:SUB\nPARAMETERS a\nx = a\ny = a",
       "3.ASSIGN\t@0.X\t|1\n9.:SUB,2.NONE\tX\n2.OBJ\n2\n3.ASSIGN\tX\t@0.A\n3.ASSIGN\t@1.Y\t@0.A\n"
       "2.NONE\tA\tY\n2.OBJ"},
      {"PUBLIC g\nx = 1\n:SUB\ng = 2",
       "129.PUBLIC\t\"G\"\n3.ASSIGN\t@0.X\t|1\n9.:SUB,2.NONE\tX\n2.OBJ\n3.ASSIGN\tG\t|2\n2.NONE\n2.OBJ"},
      {"DO CASE\nCASE a\nx = 1\nOTHERWISE\nx = 2\nENDCASE",
       "8.INTCASE\t|1\n8.INTCASE\t|3\tA\t|2\t|4\n3.ASSIGN\t@0.X\t|1\n8.INTCASE\t|4\t\"\"\t|4\n"
       "3.ASSIGN\t@0.X\t|2\n8.INTCASE\t|2\n2.NONE\tX\n2.OBJ"},
      {"TRY\nx = 1\nERROR\nx = 2\nENDTRY",
       "223.INTTRY\t|1\t|2\n3.ASSIGN\t@0.X\t|1\n6.INTGO\t|4\n3.ASSIGN\t@0.X\t|2\n223.INTTRY\t|0\n2.NONE\tX\n2.OBJ"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.compiled, Compile(c.source)) << c.source;
  EXPECT_TRUE(host.compileErrors.empty());
}

TEST_F(Engine, CompileErrorsCarryTheirLines) {
  Compile("x = 1\nIF x\n? 1");
  Compile("hello world");
  host.programs["F.G"] = "2";
  Compile("x = g(a,,b)");
  ASSERT_EQ(3u, host.compileErrors.size());
  EXPECT_EQ("101@1 IF/ENDIF", host.compileErrors[0]);
  EXPECT_EQ("103@0 ", host.compileErrors[1]);
  EXPECT_EQ("104@0 ", host.compileErrors[2]);
}

TEST(Loader, SplitsStatementsFieldsPartsAndItems) {
  TTokenList a(0);
  a.Load("3.ASSIGN\tX\t|1\n2");
  ASSERT_EQ(2u, a.Count());
  EXPECT_EQ(3u, a.GetNested(0)->Count());
  EXPECT_STREQ("|1", a.GetNested(0)->GetText(2));
  EXPECT_EQ(1u, a.GetNested(1)->Count());
  TTokenList b(0);
  b.Load("3.ASSIGN\tX\t\\A,1,12,X,|1\a\n");
  TTokenList* field = b.GetNested(0)->GetNested(2);
  ASSERT_NE(nullptr, field);
  ASSERT_EQ(1u, field->Count());
  EXPECT_EQ(5u, field->GetNested(0)->Count());
  TTokenList c(0);
  c.Load("4.INTSAY\t'a,b'");
  EXPECT_STREQ("'a,b'", c.GetNested(0)->GetText(1));
}

TEST(TokenList, CellsGrowAndChangeKind) {
  TTokenList l(0);
  l.SetText(10, "x");
  EXPECT_EQ(11u, l.Count());
  EXPECT_EQ('U', l.GetType(9));
  l.SetInteger(10, 7);
  EXPECT_EQ(7, l.GetInteger(10));
  l.SetText(3, "abc");
  l.Delete(2, 0);
  EXPECT_EQ(2u, l.Count());
}

TEST(TokenList, TextCellsReusedAcrossLengthsAndFromThemselves) {
  // A text cell keeps its block when the new text fits: shorter, longer,
  // empty and a text taken from the cell's own storage must all read back.
  TTokenList l(0);
  const std::string longText(300, 'q');
  const char* steps[] = {"abcdef", "ab", "", "abcdefghijklmnopqrstuvwxyz0123456789", longText.c_str(), "z"};
  for (const char* t : steps) {
    l.SetText(0, t);
    EXPECT_STREQ(t, l.GetText(0));
  }
  l.SetText(0, "hello world");
  l.SetText(0, std::string_view(l.GetText(0) + 6, 5));
  EXPECT_STREQ("world", l.GetText(0));
  l.SetText(0, std::string_view(l.GetText(0), 3));
  EXPECT_STREQ("wor", l.GetText(0));
  l.SetText(0, longText);
  l.SetText(0, std::string_view(l.GetText(0) + 290, 4)); // the large block shrinks
  EXPECT_STREQ("qqqq", l.GetText(0));
}

TEST_F(Engine, ProgramsRun) {
  struct Case {
    const char* source;
    const char* printed;
  };
  const Case cases[] = {
      {"n = 0\ns = 0\nDO WHILE n < 5\nn = n + 1\nIF n = 2\nLOOP\nENDIF\ns = s + n\nENDDO\n? s", "13|"},
      {"x = 3\nDO CASE\nCASE x = 1\n? 'a'\nCASE x = 3\n? 'c'\nOTHERWISE\n? 'o'\nENDCASE", "c|"},
      {"x = 9\nDO CASE\nCASE x = 1\n? 'a'\nOTHERWISE\n? 'o'\nENDCASE", "o|"},
      {"? 'AB  ' - 'CD'\n? 'ABC' = 'AB'\n? 'AB' == 'ABC'\n? 7 / 0\n? 'AB' $ 'XABY'", "ABCD|T|F|0|T|"},
      {"TRY\nx = nosuch\n? 'no'\nERROR\n? _ERR_CODE\n? _ERR_MSG1\nENDTRY\n? 'on'", "82|NOSUCH|on|"},
      // Statements the executor runs in their decoded form, with the general
      // path's results: a number condition is not true, logical locals, copies,
      // joins that read their own target, division by zero.
      {"IF 5\n? 'yes'\nELSE\n? 'no'\nENDIF", "no|"},
      {"b = 1 < 2\nDO WHILE b\n? 'in'\nb = 2 < 1\nENDDO\n? b", "in|F|"},
      {"a = 4\nb = a\na = a * 2 + 1\n? b\n? a", "4|9|"},
      {"s = 'a'\ns = s + 'b'\ns = s + s\nt = 'x' + s\n? t", "xabab|"},
      {"x = 7 / 0\ny = x - 1.5\n? y\ns = 'abc'\nIF s = 'ab'\n? 'prefix'\nENDIF", "-1.5|prefix|"},
  };
  for (const Case& c : cases) {
    host.printed.clear();
    EXPECT_EQ(c.printed, Run(c.source)) << c.source;
  }
  EXPECT_TRUE(host.errors.empty());
}

// The remainder operator: sign of the dividend, fractions kept, zero divisor
// gives 0 as division does, binds like * and /, both on the general path and
// on the decoded one inside a loop; text operands are an operator error.
TEST_F(Engine, RemainderOperator) {
  struct Case {
    const char* source;
    const char* printed;
  };
  const Case cases[] = {
      {"? 7911081 % 1000003\n? -7 % 3\n? 7 % -3\n? 7.5 % 2\n? 5 % 0", "911060|-1|1|1.5|0|"},
      {"? 2 + 7 % 4 * 3\n? 20 % 6 % 4\n? (2 + 7) % 4", "11|2|1|"},
      {"n = 0\nc = 0\nDO WHILE n < 10\nn = n + 1\nIF n % 3 = 0\nc = c + 1\nENDIF\nENDDO\n? c", "3|"},
      {"TRY\nx = 'a' % 2\nERROR\n? _ERR_CODE\nENDTRY", "92|"},
  };
  for (const Case& c : cases) {
    host.printed.clear();
    EXPECT_EQ(c.printed, Run(c.source)) << c.source;
  }
}

// "?" with a list prints its values as one line, separated by a blank;
// commas inside quotes and calls stay part of their value.
TEST_F(Engine, QuestionListPrintsOneLine) {
  struct Case {
    const char* source;
    const char* printed;
  };
  const Case cases[] = {
      {"a = 1\nb = 'x'\n? a, b\n?? b, a\n? a", "1 x|x 1|1|"},
      {"? 1 + 2, 3 * 4, 'p, q', (1 + 2) * 2", "3 12 p, q 6|"},
  };
  for (const Case& c : cases) {
    host.printed.clear();
    EXPECT_EQ(c.printed, Run(c.source)) << c.source;
  }
  EXPECT_TRUE(host.errors.empty());
}

// Element writes and reads repeated in a loop (the executor's decoded form)
// keep the handlers' results: each type read back, an element past the end
// read as nil, an assignment to the array's own variable, and the errors once
// the name holds a scalar or the index is out of range.
TEST_F(Engine, ArrayElementsInLoops) {
  struct Case {
    const char* source;
    const char* printed;
    const char* error; // the one error reported, or ""
  };
  const Case cases[] = {
      {"PUBLIC arr\nARRAY('arr', 4)\ni = 0\nDO WHILE i < 3\ni = i + 1\narr[i] = i * 2\nn = arr[i]\n"
       "? n\nENDDO\narr[4] = 'tx'\nt = arr[4]\narr[1] = i > 2\nb = arr[1]\nd = DATE()\narr[2] = d\n"
       "e = arr[2]\n? t\n? b\n? e = d\n? TYPE('e')\nk = 4\narr[k] = k\n? arr[k]",
       "2|4|6|tx|T|T|D|4|", ""},
      {"PUBLIC arr\nARRAY('arr', 2)\ni = 0\nDO WHILE i < 2\ni = i + 1\nn = arr[i + 3]\n? TYPE('n')\nENDDO\n"
       "arr[5] = 1\n? arr[5]",
       "U|U|1|", ""},
      {"ARRAY('a', 2)\na[1] = 'first'\ni = 0\nDO WHILE i < 2\ni = i + 1\na = a[1]\n? a\nENDDO", "first|",
       "75 ARRAY READ"},
      {"PUBLIC arr\nARRAY('arr', 2)\ni = 0\nDO WHILE i < 3\ni = i + 1\narr[1] = i\n? arr[1]\narr = 5\nENDDO", "1|",
       "75 ARRAY SET"},
      {"PUBLIC arr\nARRAY('arr', 2)\ni = 0\nDO WHILE i < 3\ni = i + 1\nn = arr[1]\n? 'read'\narr = 'x'\nENDDO", "read|",
       "75 ARRAY READ"},
      {"PUBLIC arr\nARRAY('arr', 2)\ni = 2\nDO WHILE i > 0\ni = i - 1\narr[i] = 1\n? i\nENDDO", "1|", "75 ARRAY SET"},
      {"PUBLIC arr\nARRAY('arr', 2)\ni = 2\nDO WHILE i > 0\ni = i - 1\nn = arr[i]\n? i\nENDDO", "1|", "75 ARRAY READ"},
      {"PUBLIC arr\nARRAY('arr', 2)\narr[20000] = 1\n? 'on'", "", "106 ARRAY"},
  };
  for (const Case& c : cases) {
    host.printed.clear();
    host.errors.clear();
    EXPECT_EQ(c.printed, Run(c.source)) << c.source;
    if (*c.error) {
      ASSERT_EQ(1u, host.errors.size()) << c.source;
      EXPECT_EQ(0u, host.errors[0].rfind(c.error, 0)) << host.errors[0];
    } else {
      for (auto& e : host.errors) ADD_FAILURE() << c.source << ": " << e;
    }
  }
}

TEST_F(Engine, TryCatchesOnceAndLaterErrorsAreReported) {
  // After the TRY block finished normally its handler is gone: the second
  // error is reported instead of jumping back into the old ERROR block.
  EXPECT_EQ("in|after|", Run("TRY\n? 'in'\nERROR\n? 'handler'\nENDTRY\n? 'after'\nx = nosuch\n? 'never'"));
  ASSERT_EQ(1u, host.errors.size());
  EXPECT_EQ("82 NOSUCH P(#   7)", host.errors[0]);
}

TEST_F(Engine, ProceduresParametersResultsAndRecursion) {
  for (const char* p : {"F.FACT", "F.TWO", "F.TYPE2", "F.NOVAL", "F.LESS", "F.HALF"}) host.programs[p] = "2";
  host.programs["F.FACT"] =
      ctx->ENG_qxintcompile(ctx, "PARAMETERS n\nIF n <= 1\nRETURN 1\nENDIF\nRETURN n * FACT(n - 1)", "F");
  host.programs["F.TWO"] = ctx->ENG_qxintcompile(ctx, "PARAMETERS a, b\nc = 5\nRETURN TYPE2(b)", "F");
  host.programs["F.TYPE2"] = ctx->ENG_qxintcompile(ctx, "PARAMETERS v\nRETURN v", "F");
  host.programs["F.NOVAL"] = ctx->ENG_qxintcompile(ctx, "RETURN", "F");
  host.programs["F.LESS"] = ctx->ENG_qxintcompile(ctx, "PARAMETERS a, b\nRETURN a < b", "F");
  host.programs["F.HALF"] = ctx->ENG_qxintcompile(ctx, "PARAMETERS a\nRETURN a / 2", "F");
  EXPECT_EQ("120|1|T|", Run("c = 1\n? FACT(5)\nx = TWO(1)\n? c\n? NOVAL()"));
  host.printed.clear();
  EXPECT_EQ("T|F|3|5|", Run("? LESS(1, 2)\n? LESS(2, 1)\n? HALF(6)\n? HALF(4) + HALF(6)"));
  for (auto& e : host.errors) ADD_FAILURE() << e;
  for (auto& e : host.compileErrors) ADD_FAILURE() << e;
}

TEST_F(Engine, ArrayParameterArrivesWithItsElements) {
  TTokenList arr(0);
  arr.SetText(1, "first");
  arr.SetNumber(2, 2);
  talvex::SetVariable(ctx, talvex::VariableCount(ctx), "ARR", &arr, 'A');
  // The callee sees a copy with the elements; changing it leaves the caller's.
  static std::string seen;
  // PHRASE stands in for any built-in taking an array; its own handler comes back after.
  const int phrase = talvex::BuiltinExactIndex("PHRASE");
  const talvex::TBuiltinHandler saved = talvex::BuiltinTable()[phrase].handler;
  talvex::RegisterBuiltinAt(
      "PHRASE",
      [](TEngineContext* c) {
        TTokenList* a = talvex::ArgArray(c, 1);
        seen = a ? std::string(a->GetText(1)) + "," + std::to_string(a->Count()) : "none";
      },
      2);
  host.programs["F.TAKEARR"] = "2";
  host.programs["F.TAKEARR"] = ctx->ENG_qxintcompile(ctx, "PARAMETERS a\nPHRASE(a)\nRETURN 1", "F");
  Run("EXTERNAL arr\nx = TAKEARR(arr)");
  talvex::RegisterBuiltinAt("PHRASE", saved, 2);
  EXPECT_EQ("first,3", seen);
  for (auto& e : host.errors) ADD_FAILURE() << e;
  for (auto& e : host.compileErrors) ADD_FAILURE() << e;
}

TEST_F(Engine, ExprAnswersLettersAndErrors) {
  void* out = nullptr;
  std::string e = "1+2";
  ASSERT_EQ('N', ctx->ENG_qxexpr(ctx, e.data(), '&', &out, "F", nullptr));
  double d;
  std::memcpy(&d, out, sizeof d);
  EXPECT_EQ(3, d);
  std::string q = "unknownvar";
  EXPECT_EQ('U', ctx->ENG_qxexpr(ctx, q.data(), '$', &out, "F", nullptr));
  EXPECT_TRUE(host.errors.empty());
  // An uncaught error inside a running procedure answers 'E' and leaves no abort state.
  host.programs["F.BAD"] = ctx->ENG_qxintcompile(ctx, "x = nosuch\nRETURN 1", "F");
  ctx->CallStack = nullptr;
  TCallFrame* f = talvex::StartFrame(ctx, "OUTER", "2", 1);
  std::string b = "BAD() + 1";
  EXPECT_EQ('E', ctx->ENG_qxexpr(ctx, b.data(), '&', &out, "F", nullptr));
  talvex::EndFrame(ctx, f, 1);
  EXPECT_LT(ctx->Status1, kAbortStatus);
  EXPECT_LT(ctx->Status2, kAbortStatus);
  std::string empty;
  EXPECT_EQ(0, exprun(ctx, empty.data(), '&'));
}

TEST_F(Engine, DotPromptCreatesGlobals) {
  ctx->ENG_qxintruns(ctx, "total = 40 + 2", "F");
  void* out = nullptr;
  std::string e = "total";
  ASSERT_EQ('N', ctx->ENG_qxexpr(ctx, e.data(), '&', &out, "F", nullptr));
  double d;
  std::memcpy(&d, out, sizeof d);
  EXPECT_EQ(42, d);
}

TEST_F(Engine, CallStackText) {
  host.programs["F.INNER"] = ctx->ENG_qxintcompile(ctx, "x = 1\nSTACKNOTE()\nRETURN 1", "F");
  static std::string stack;
  // LISTMEM stands in for any built-in; its own handler comes back afterwards.
  talvex::TBuiltinHandler listmem = talvex::Builtin(talvex::BuiltinExactIndex("LISTMEM")).handler;
  talvex::RegisterBuiltinAt(
      "LISTMEM", [](TEngineContext* c) { stack = c->ENG_qxintstack(c); }, 2);
  host.programs["F.INNER"] = ctx->ENG_qxintcompile(ctx, "x = 1\nLISTMEM()\nRETURN 1", "F");
  Run("y = 0\ny = INNER()");
  talvex::RegisterBuiltinAt("LISTMEM", listmem, 2);
  EXPECT_EQ("F.INNER  (2)\r\nP  (2)\r\n", stack);
}

TEST_F(Engine, SecondInstanceSharesDefinitions) {
  auto* second = static_cast<TEngineContext*>(std::calloc(1, sizeof(TEngineContext)));
  second->InterfaceNo = kTalvexInterfaceNo;
  second->InstanceName = "SECOND";
  second->Definitions = "[COMMAND SYNTAX]\r\n"; // would empty the tables if read again
  newthread(second);
  EXPECT_EQ("6.INTGO\t|0\n2.NONE\n2.OBJ", std::string(second->ENG_qxintcompile(second, "ENDDO", "F")));
  delthread(second);
  std::free(second);
}

TEST_F(Engine, AbortStateEndsTheRun) {
  ctx->ENG_qxerrraise(ctx);
  EXPECT_GE(ctx->Status1, kAbortStatus);
  std::string e = "1";
  EXPECT_EQ(0, exprun(ctx, e.data(), '&'));
  ctx->ENG_qxerrclear(ctx);
  EXPECT_NE(0, exprun(ctx, e.data(), '&'));
}

} // namespace

TEST_F(Engine, PlaceNumbersBeyondTheStoreAreUnknownNames) {
  // The digits after '@' or '%' name a place; numbers too large for any place
  // are the unknown-name error, in programs and in expressions alike.
  const char* operands[] = {"@2147483648", "@9999999999", "@4294967295.X", "%99999999999.X", "@99999999999999999999.A"};
  for (const char* op : operands) {
    host.errors.clear();
    host.printed.clear();
    Run(std::string("? ") + op);
    EXPECT_TRUE(host.printed.empty()) << op;
    ASSERT_EQ(1u, host.errors.size()) << op;
    EXPECT_EQ(0u, host.errors[0].rfind("82 ", 0)) << host.errors[0];
    void* out = nullptr;
    std::string e = std::string(op) + "+1";
    EXPECT_NE('N', ctx->ENG_qxexpr(ctx, e.data(), '$', &out, "F", nullptr)) << op;
  }
}

TEST_F(Engine, IntegerOperandsBeyondTheIntegerRangeAreTheNearestNumber) {
  struct Case {
    const char* operand;
    double value;
  };
  const Case cases[] = {
      {"|9999999999999999999", 1e19},
      {"|-9999999999999999999", -1e19},
      {"|999999999999999999", 999999999999999999.0},
      {"|123456789012345678901234567890", 1.2345678901234568e29},
      {"|42", 42},
  };
  for (const Case& c : cases) {
    void* out = nullptr;
    std::string e = c.operand;
    ASSERT_EQ('N', ctx->ENG_qxexpr(ctx, e.data(), '&', &out, "F", nullptr)) << c.operand;
    double d;
    std::memcpy(&d, out, sizeof d);
    EXPECT_EQ(c.value, d) << c.operand;
  }
}

TEST_F(Engine, EndlessRecursionEndsWithTheStackError) {
  host.programs["F.DEEP"] = "2";
  host.programs["F.DEEP"] = ctx->ENG_qxintcompile(ctx, "DEEP()\nRETURN 1", "F");
  EXPECT_EQ("", Run("DEEP()\n? 'not here'"));
  ASSERT_FALSE(host.errors.empty());
  EXPECT_EQ(0u, host.errors[0].rfind("70 STACK", 0)) << host.errors[0];
}

namespace {

// The call handler taken through a handler of its own: the executor then
// runs every procedure call on its general path.
void UserFunThroughTheTable(TEngineContext* ctx) { talvex::lib::UserFun(ctx); }

// Swaps a built-in's handler (one of the engine's own or none) for the life
// of the guard.
struct THandlerGuard {
  std::string name;
  talvex::TBuiltinHandler saved;
  THandlerGuard(const char* n, talvex::TBuiltinHandler h) : name(n) {
    const talvex::TBuiltinEntry& e = talvex::BuiltinTable()[talvex::BuiltinExactIndex(n)];
    saved = e.handler;
    talvex::RegisterBuiltinAt(n, h, 2);
    EXPECT_EQ(h, e.handler) << n;
  }
  ~THandlerGuard() { talvex::RegisterBuiltinAt(name, saved, 2); }
};

} // namespace

TEST_F(Engine, ProcedureCallsGiveTheSameResultsOnEveryPath) {
  const std::map<std::string, std::string> procedures = {
      {"SUMTO", "PARAMETERS n\nIF n <= 0\nRETURN 0\nENDIF\nRETURN n + SUMTO(n - 1)"},
      {"FEW", "PARAMETERS a, b\n? TYPE(\"b\")\n? PCOUNT()\nRETURN a"},
      {"MORE", "PARAMETERS a\nRETURN PCOUNT() * 10 + a"},
      {"BUMP", "PARAMETERS r\nr = r + 1\nRETURN r"},
      {"SEE", "PARAMETERS y\n? x\n? y\ny = 9\nRETURN INNER()"},
      {"INNER", "RETURN y * 100"},
      {"ADD", "PARAMETERS a, b\nRETURN a + b"},
      {"ECHO", "PARAMETERS v\nRETURN v"},
      {"NOVAL", "PARAMETERS v\nRETURN"},
      {"BAD", "PARAMETERS v\nx = nosuch\nRETURN v"},
      {"G", "RETURN 1"},
      {"SHOUT", "PARAMETERS v\n? 'shout'\nRETURN 'x'"},
  };
  for (const auto& p : procedures) host.programs["F." + p.first] = "2";
  for (const auto& p : procedures) host.programs["F." + p.first] = Compile(p.second);
  // CALCULATOR, taken over for the test, redefines G and drops the cached
  // copy, as compiling a form's procedures again does.
  // Lists made right after the drop take the freed storage, so that a call
  // still holding the dropped procedure would run one of them ("RETURN 3").
  static TTestHost* redefineHost = nullptr;
  static std::string redefined, decoyText;
  static std::vector<std::unique_ptr<TTokenList>> decoys;
  redefineHost = &host;
  redefined = Compile("RETURN 2");
  decoyText = Compile("RETURN 3");
  THandlerGuard redefine("CALCULATOR", [](TEngineContext* c) {
    redefineHost->programs["F.G"] = redefined;
    talvex::DropCachedProcedures(c, "F.F");
    for (int i = 0; i < 16; ++i) {
      decoys.push_back(std::make_unique<TTokenList>(0));
      decoys.back()->Load(decoyText.c_str());
    }
  });
  struct Case {
    const char* program;
    const char* printed;
    const char* error; // the one error reported, or ""
  };
  const Case cases[] = {
      {"? SUMTO(100)", "5050|", ""},
      {"i = 0\nDO WHILE i < 3\ni = i + 1\n? SUMTO(i)\nENDDO", "1|3|6|", ""},
      {"? FEW(7)", "U|1|7|", ""},
      {"? MORE(1, 2, 3)", "31|", ""},
      {"x = 5\n? BUMP(@x)\n? x", "6|5|", ""},
      {"x = 5\n? BUMP(x)\n? x", "6|5|", ""},
      {"x = 5\ny = 1\n? SEE(2)\n? x\n? y", "5|2|900|5|1|", ""},
      {"? ADD(ADD(1, 2), ADD(3, 4))", "10|", ""},
      {"n = 0\ni = 0\nDO WHILE i < 3\ni = i + 1\nn = n + ADD(i, i)\nENDDO\n? n", "12|", ""},
      {"s = 'ab'\nt = ECHO(s)\n? t", "ab|", ""},
      {"? ECHO(1 < 2)", "T|", ""},
      {"? NOVAL(1)", "T|", ""},
      {"? 'a'\nn = BAD(1)\n? 'b'", "a|", "82 NOSUCH F.BAD(#   2)"},
      {"TRY\nn = BAD(1)\nERROR\n? 'caught'\nENDTRY\n? 'after'", "caught|after|", ""},
      {"i = 0\nDO WHILE i < 4\ni = i + 1\n? G()\nIF i = 2\nCALCULATOR()\nENDIF\nENDDO", "1|1|2|2|", ""},
      // An uncaught error in an earlier part of the expression: the call is not made.
      {"i = 0\nz = 'a'\nDO WHILE i < 2\ni = i + 1\n? SUBSTR(z, 1, 1) + SHOUT(1)\nz = 1\nENDDO", "shout|ax|",
       "91 SUBSTR P(#   5)90 \\A,\\B P(#65531)"},
  };
  for (int path = 0; path < 2; ++path) {
    std::unique_ptr<THandlerGuard> general;
    if (path == 1) general = std::make_unique<THandlerGuard>("USERFUN", &UserFunThroughTheTable);
    for (const Case& c : cases) {
      host.printed.clear();
      host.errors.clear();
      host.compileErrors.clear();
      host.programs["F.G"] = Compile("RETURN 1");
      EXPECT_EQ(c.printed, Run(c.program)) << c.program << (path ? " (general path)" : "");
      std::string errors;
      for (const std::string& e : host.errors) errors += e;
      EXPECT_EQ(c.error, errors) << c.program << (path ? " (general path)" : "");
      for (const std::string& e : host.compileErrors) ADD_FAILURE() << c.program << ": " << e;
    }
  }
  decoys.clear();
}

TEST_F(Engine, TextResultsReplaceTheValuesTheyAreMadeOf) {
  // A built-in's text result is often written to the slot that holds its own
  // argument, and assigned to the variable it was made from; lengths change
  // from one round to the next.
  struct Case {
    const char* program;
    const char* printed;
  };
  const Case cases[] = {
      {"? ALLTRIM(\"  ab\" + \"  \") + \"|\"", "ab||"},
      {"? LTRIM(\"   \" + \"xy\") + \"|\"", "xy||"},
      {"? TRIM(\"ab  \" + \" \") + \"|\"", "ab||"},
      {"? SUBSTR(\"abc\" + \"def\", 2, 3)", "bcd|"},
      {"s = \"  long text here  \"\ns = ALLTRIM(s)\n? s + \"|\"\ns = ALLTRIM(\"  \" + s + \"  \")\n? s + \"|\"",
       "long text here||long text here||"},
      {"i = 0\nt = \"\"\nDO WHILE i < 4\ni = i + 1\nt = SUBSTR(t + \"ab\", 1, 5)\n? t\nENDDO", "ab|abab|ababa|ababa|"},
      {"u = REPLICATE(\"x\", 40)\nu = SUBSTR(u, 1, 3)\n? u + \"|\"\nu = REPLICATE(u, 20)\n? LEN(u)", "xxx||60|"},
  };
  for (const Case& c : cases) {
    host.printed.clear();
    host.errors.clear();
    EXPECT_EQ(c.printed, Run(c.program)) << c.program;
    for (const std::string& e : host.errors) ADD_FAILURE() << c.program << ": " << e;
  }
}

TEST_F(Engine, LinesTheDebuggerLetsPassAreNotReportedUntilItsCounterMoves) {
  // The debugger answers that the main procedure's lines before line 4 change
  // nothing for it; each frame keeps its own answer, and a move of the counter
  // (here from inside the called procedure) makes the caller report again.
  static std::vector<std::string> trace;
  static uint32_t version = 0;
  static bool moveInAdd = false;
  ctx->DebugVersion = &version;
  ctx->QX_Debug = [](TEngineContext*, const char*, const char* proc, int32_t line) -> int32_t {
    trace.push_back(std::string(proc) + "/" + std::to_string(line));
    const bool add = std::string(proc) == "F.ADD";
    if (add && moveInAdd) ++version;
    return add ? 0 : 4;
  };
  host.programs["F.ADD"] = Compile("PARAMETERS a, b\nRETURN a + b");
  const char* program = "i = 0\nDO WHILE i < 5\nn = ADD(i, 1)\ni = i + 1\nENDDO\n? n";
  for (bool move : {false, true}) {
    moveInAdd = move;
    trace.clear();
    host.printed.clear();
    ctx->ENG_qxintdebug(ctx, 1);
    EXPECT_EQ("5|", Run(program)) << move;
    ctx->ENG_qxintdebug(ctx, 0);
    auto count = [&](const std::string& entry) { return std::count(trace.begin(), trace.end(), entry); };
    EXPECT_EQ(1, count("P/0")) << move;
    EXPECT_EQ(0, count("P/1")) << move;
    EXPECT_EQ(0, count("P/2")) << move;
    EXPECT_EQ(move ? 5 : 0, count("P/3")) << "the line after the call, counter moved: " << move;
    EXPECT_EQ(5, count("F.ADD/0")) << "a called procedure's frame reports its own lines";
    EXPECT_EQ(5, count("F.ADD/1"));
    EXPECT_EQ(5, count("P/4")) << move;
    EXPECT_EQ(1, count("P/5")) << "lines from the answer's line on are reported";
  }
  // Without the host's counter every line is reported.
  ctx->DebugVersion = nullptr;
  trace.clear();
  host.printed.clear();
  ctx->ENG_qxintdebug(ctx, 1);
  EXPECT_EQ("5|", Run(program));
  ctx->ENG_qxintdebug(ctx, 0);
  EXPECT_EQ(5, std::count(trace.begin(), trace.end(), "P/3"));
  EXPECT_EQ(5, std::count(trace.begin(), trace.end(), "P/2"));
  for (auto& e : host.errors) ADD_FAILURE() << e;
}

TEST_F(Engine, CalledProceduresShowTheDebuggerTheirNames) {
  // The debugger sees each statement with the frame's form and procedure
  // names, whichever path runs the call; calls of two procedures take turns
  // in the same reused frame.
  static std::vector<std::string> trace;
  ctx->QX_Debug = [](TEngineContext*, const char* form, const char* proc, int32_t line) -> int32_t {
    trace.push_back(std::string(form) + "/" + proc + "/" + std::to_string(line));
    return 0;
  };
  for (const char* p : {"F.ADD", "F.SUB"}) host.programs[p] = "2";
  host.programs["F.ADD"] = Compile("PARAMETERS a, b\nRETURN a + b");
  host.programs["F.SUB"] = Compile("PARAMETERS a, b\nc = a - b\nRETURN c");
  host.programs["F.EV"] = Compile("n = ADD(1, 2)");
  std::vector<std::string> traces[2];
  for (int path = 0; path < 2; ++path) {
    std::unique_ptr<THandlerGuard> general;
    if (path == 1) general = std::make_unique<THandlerGuard>("USERFUN", &UserFunThroughTheTable);
    trace.clear();
    host.printed.clear();
    ctx->ENG_qxintdebug(ctx, 1);
    EXPECT_EQ("2|", Run("i = 0\nDO WHILE i < 3\ni = i + 1\nn = ADD(i, 1)\nn = SUB(n, 1)\nENDDO\n? SUB(n, 1)"));
    ctx->ENG_qxeventrun(ctx, "F", "EV", "", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    ctx->ENG_qxintdebug(ctx, 0);
    traces[path] = trace;
  }
  EXPECT_EQ(traces[0], traces[1]);
  auto count = [&](const std::string& entry) { return std::count(traces[0].begin(), traces[0].end(), entry); };
  EXPECT_EQ(4, count("F/F.ADD/1"));
  EXPECT_EQ(4, count("F/F.SUB/1"));
  EXPECT_EQ(4, count("F/F.SUB/2"));
  EXPECT_EQ(1, count("F/EV/0"));
  for (auto& e : host.errors) ADD_FAILURE() << e;
}
