// Engine services, errors, variables and calls, driven as the program does.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "strfuncs.h"
#include "talvex/definitions.h"
#include "talvex/runtime.h"

// Drives the engine through its context as a host program would: source is compiled, the compiled
// text is run, expressions are evaluated, events are raised and data is locked. Callbacks stand in
// for the host and record what the engine prints and reports in a THost, reached through the
// global gH. The Services fixture points gH at its own record and starts a context with newthread
// before a test, then releases it with delthread. Define stores compiled code where GetProgram
// finds it, Run executes a procedure and returns its output, and Text evaluates one expression.
extern "C" void newthread(TEngineContext*);
extern "C" void delthread(TEngineContext*);
// The last argument says what the untyped pointer holds: the tests pass '&' with expression text
// and 'A' with a token list, and the two must match.
extern "C" int32_t exprun(TEngineContext*, void*, int32_t);

namespace {

// What the callbacks saw during one test, in order of arrival. programs is the one input: it maps
// "FORM.PROC" to compiled text that GetProgram hands to the engine.
struct THost {
  std::vector<std::string> printed, errors, messages;
  std::map<std::string, std::string> programs;
  std::vector<int> debugLines;
  std::vector<std::string> setEvents;
};
// The callbacks are plain functions that receive just the context, so they find the record here.
// It must be set before a context starts, because the callbacks use it without a null check.
THost* gH = nullptr;

void Printf(TEngineContext*, const char* t) { gH->printed.push_back(t); }
// Builds lines such as "82 NOSUCH F.FAILS(#   1)": code, message and place. A null or empty place
// is left off together with its blank.
void ShowError(TEngineContext*, int32_t code, const char* m, const char* where, QXObject, QXObject, QXObject) {
  gH->errors.push_back(std::to_string(code) + " " + m + (where && *where ? std::string(" ") + where : ""));
}
void Message(TEngineContext*, int32_t code, const char* m, const char*, int32_t, int32_t) {
  gH->messages.push_back(std::to_string(code) + " " + (m ? m : ""));
}
// Compile errors share the list with run-time errors; the prefix and the "@line" part tell them
// apart.
void AddCompile(TEngineContext*, int32_t code, int32_t line, const char* t) {
  gH->errors.push_back("compile " + std::to_string(code) + "@" + std::to_string(line) + " " + t);
}
// The lookup uses find, so asking for an unknown procedure returns an empty text without adding an
// entry. The returned pointer refers to the map's own string and holds until that entry changes.
const char* GetProgram(TEngineContext*, const char* form, const char* proc, int32_t) {
  auto it = gH->programs.find(std::string(form) + "." + proc);
  return it == gH->programs.end() ? "" : it->second.c_str();
}
int32_t Debug(TEngineContext*, const char*, const char*, int32_t line) {
  gH->debugLines.push_back(line);
  return 0;
}
// Event parameters 0 and 1: the number 7 and the text "ev"; 2: an object given
// by the address of its pointer ('p'); 3: the int16 -2 followed by other bytes.
double gEventNumber = 7;
int gSender = 0;
void* gSenderPointer = &gSender;
// The two extra bytes expose a read that is too wide: on a little-endian machine four bytes would
// give 131070 instead of -2.
const unsigned char gEventShort[4] = {0xFE, 0xFF, 0x01, 0x00};
// The type letter goes out through the pointer and tells the engine how to read the address
// returned. Index 1 falls through to the text at the end, as would any index not tested above it.
const void* GetEvent(TEngineContext*, int32_t index, char* type) {
  if (index == 0) {
    *type = 'N';
    return &gEventNumber;
  }
  if (index == 2) {
    *type = 'p';
    return &gSenderPointer;
  }
  if (index == 3) {
    *type = 'I';
    return gEventShort;
  }
  *type = 'C';
  return "ev";
}
// Only a 'C' value is read as text; for other types the value is not touched and the type letter
// is recorded instead. Writing "back" to parameter 1 gives "1=back".
bool SetEvent(TEngineContext*, int32_t index, const void* value, char type) {
  std::string v = type == 'C' ? static_cast<const char*>(value) : std::string(1, type);
  gH->setEvents.push_back(std::to_string(index) + "=" + v);
  return true;
}

// Replaces a table entry's handler for the length of a test.
struct TScopedHandler {
  // Must be declared before old: members are initialised in the order of declaration, and old is
  // read through index.
  int index;
  talvex::TBuiltinHandler old;
  TScopedHandler(const char* name, talvex::TBuiltinHandler h)
      : index(talvex::BuiltinExactIndex(name)), old(talvex::Builtin(index).handler) {
    talvex::RegisterBuiltin(name, h);
  }
  // Puts the old handler back even when an ASSERT leaves the test early, so later tests find the
  // table as it was. The name comes from the index, so no copy of the constructor's text is
  // needed.
  ~TScopedHandler() { talvex::RegisterBuiltin(talvex::BuiltinName(index), old); }
};

class Services : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before NewContext because starting a context can already report through the callbacks,
    // as the message about the interface number does.
    gH = &host;
    ctx = NewContext("SVC", kTalvexInterfaceNo);
  }
  void TearDown() override {
    // The engine releases what it attached to the context first; the block itself came from calloc
    // here and is freed here.
    delthread(ctx);
    std::free(ctx);
  }
  TEngineContext* NewContext(const char* name, int16_t interfaceNo) {
    // calloc leaves callbacks that are not set below null and the status fields zero. The
    // callbacks, interface number, name and definitions must be in place before newthread, which
    // starts the context from them.
    auto* c = static_cast<TEngineContext*>(std::calloc(1, sizeof(TEngineContext)));
    c->QX_Printf = Printf;
    c->QX_ShowError = ShowError;
    c->QX_Message = Message;
    c->QX_AddCompileResult = AddCompile;
    c->QX_GetProgram = GetProgram;
    c->QX_Debug = Debug;
    c->QX_GetEvent = GetEvent;
    c->QX_SetEvent = SetEvent;
    c->InterfaceNo = interfaceNo;
    c->InstanceName = name;
    defs = talvex::DefaultDefinitionsText();
    c->Definitions = defs.c_str();
    newthread(c);
    return c;
  }
  void Define(const std::string& name, const std::string& source) {
    // The placeholder makes GetProgram answer with a non-empty text while the source compiles, so
    // the compiler already finds the name, for instance when a procedure calls itself. The
    // compiled text then replaces it.
    host.programs["F." + name] = "2";
    host.programs["F." + name] = ctx->ENG_qxintcompile(ctx, source.c_str(), "F");
  }
  // Returns the printed lines with a bar after each, so two lines a and b read "a|b|". The printed
  // list is cleared first but the errors are not, so errors add up over several runs in one test.
  std::string Run(const std::string& source) {
    host.printed.clear();
    Define("P", source);
    ctx->ENG_qxintrun(ctx, "P", host.programs["F.P"].c_str(), "F", nullptr);
    std::string out;
    for (const auto& l : host.printed) out += l + "|";
    return out;
  }
  std::string Text(const std::string& expr) { return talvex::EvalText(ctx, expr); }
  THost host;
  TEngineContext* ctx = nullptr;
  std::string defs;
};

TEST_F(Services, InstancesAndTheInterfaceNumber) {
  // A context with another interface number is told so by message 63 and still gets its expression
  // service, but the ENG_dberrrise slot stays null.
  TEngineContext* old = NewContext("OLD", 210);
  EXPECT_NE(nullptr, old->ENG_qxexpr);
  ASSERT_EQ(1u, host.messages.size());
  EXPECT_EQ("63 TALVEX.DLL", host.messages[0]);
  EXPECT_EQ(nullptr, old->ENG_dberrrise);
  delthread(old);
  std::free(old);
  // Instances started after others never read the definitions again.
  std::string empty = "[COMMAND SYNTAX]\r\n";
  auto* later = static_cast<TEngineContext*>(std::calloc(1, sizeof(TEngineContext)));
  later->InterfaceNo = kTalvexInterfaceNo;
  later->Definitions = empty.c_str();
  newthread(later);
  // The definitions given to this context list no commands, yet APPEND compiles, which shows that
  // the ones read earlier are in use.
  EXPECT_STREQ("25.APPEND\n2.NONE\n2.OBJ", later->ENG_qxintcompile(later, "APPEND BLANK", "F"));
  delthread(later);
  std::free(later);
  // A null context must be accepted.
  delthread(nullptr);
}

TEST_F(Services, EveryEngineSlotIsWritten) {
  // All engine service slots but the three the host keeps and the reserved ones.
  for (auto* p = reinterpret_cast<void**>(&ctx->ENG_qxerrorfile); p <= reinterpret_cast<void**>(&ctx->MemFree); ++p) {
    if (p == reinterpret_cast<void**>(&ctx->ENG_qxprgrun) || p == reinterpret_cast<void**>(&ctx->ENG_qxprgcompile) ||
        p == reinterpret_cast<void**>(&ctx->ENG_qxmessage) || p == &ctx->reserved1503 || p == &ctx->reserved1527)
      continue;
    EXPECT_NE(nullptr, *p) << "slot " << (p - reinterpret_cast<void**>(&ctx->ENG_qxerrorfile));
  }
  int16_t rec[2] = {211, 0};
  EXPECT_EQ(211, ctx->ENG_qxgetverno(rec));
}

TEST_F(Services, DataLockWithTheSettingKey) {
  std::memcpy(ctx->DataLockKey, "K3y\x91setng", 10);
  char text[] = "Secret text 12345";
  // A null key means the one stored in the context; the second half passes its own. Locking works
  // in place and keeps the length, and the strlen check also shows that none of the 17 characters
  // became a zero byte.
  ctx->ENG_qxdatalock(ctx, text, nullptr);
  EXPECT_STRNE("Secret text 12345", text);
  EXPECT_EQ(17u, std::strlen(text));
  ctx->ENG_qxdataunlock(ctx, text, nullptr);
  EXPECT_STREQ("Secret text 12345", text);
  char other[] = "Secret text 12345";
  ctx->ENG_qxdatalock(ctx, other, "abc");
  ctx->ENG_qxdataunlock(ctx, other, "abc");
  EXPECT_STREQ("Secret text 12345", other);
}

TEST_F(Services, ArgumentsSurviveCallsThatAddVariables) {
  // The second argument runs a procedure with many locals; the first argument,
  // a variable, must still read its own value afterwards.
  static double first = 0;
  TScopedHandler two("WHLP", [](TEngineContext* c) { first = talvex::ArgNumber(c, 1); });
  std::string body = "PARAMETERS p\n";
  // Two hundred new names make the variable store grow while the second argument is evaluated. An
  // address kept for n from before that growth could then point at old storage.
  for (int i = 0; i < 200; ++i) body += "v" + std::to_string(i) + " = " + std::to_string(i) + "\n";
  body += "RETURN p";
  Define("MANY", body);
  Run("n = 41.5\nWHLP(n, MANY(1))");
  EXPECT_EQ(41.5, first);
  EXPECT_TRUE(host.errors.empty());
}

TEST_F(Services, ExprunModes) {
  int top = talvex::StackTop(ctx);
  std::string empty;
  // Empty text gives 0 and leaves nothing on the value stack.
  EXPECT_EQ(0, exprun(ctx, empty.data(), '&'));
  EXPECT_EQ(top, talvex::StackTop(ctx));
  TTokenList list(0);
  // The token "#5" is the number 5 in compiled form. Its result comes back as a negative place,
  // which PlaceType and PlaceValue turn into a type and an address.
  list.SetText(0, "#5");
  int32_t p = exprun(ctx, &list, 'A');
  ASSERT_LT(p, 0);
  EXPECT_EQ('N', talvex::PlaceType(ctx, p));
  double d;
  std::memcpy(&d, talvex::PlaceValue(ctx, p), sizeof d);
  EXPECT_EQ(5, d);
}

TEST_F(Services, TextNumberLogicalAndWidth) {
  std::string number = "1 + 1";
  // The text service still returns the number as "2" but reports error 88 because the result is
  // not text.
  EXPECT_STREQ("2", ctx->ENG_qxexpcrun(ctx, number.data(), '&'));
  ASSERT_EQ(1u, host.errors.size());
  EXPECT_EQ("88 RETURN", host.errors[0]);
  host.errors.clear();
  char quoted[] = "'abc'";
  EXPECT_STREQ("abc", ctx->ENG_qxexpcrun(ctx, quoted, 'C'));
  // In mode 'C' the closing quote is overwritten in the caller's buffer, so the text passed in
  // must be writable and is changed by the call.
  EXPECT_STREQ("'abc", quoted);
  std::string n = "40 + 2";
  EXPECT_EQ(42, ctx->ENG_qxexpnrun(ctx, n.data(), '&'));
  std::string l = "1 < 2";
  EXPECT_EQ('T', ctx->ENG_qxexplrun(ctx, l.data(), '&'));
  // Starts at 9 so that both answers are visible as writes: 1 for a number, whose width is 10, and
  // 0 for text, whose width is its length.
  uint8_t flag = 9;
  std::string num = "3";
  EXPECT_EQ(10, ctx->ENG_qxexplen(ctx, num.data(), '&', &flag));
  EXPECT_EQ(1, flag);
  std::string ab = "'ab'";
  EXPECT_EQ(2, ctx->ENG_qxexplen(ctx, ab.data(), '&', &flag));
  EXPECT_EQ(0, flag);
  std::string bad = "nosuchname";
  // A failing expression has width 0, reports nothing and leaves the status below the abort level,
  // so the caller can go on.
  EXPECT_EQ(0, ctx->ENG_qxexplen(ctx, bad.data(), '&', &flag));
  EXPECT_LT(ctx->Status1, kAbortStatus);
  EXPECT_TRUE(host.errors.empty());
}

TEST_F(Services, OperatorsAndTheirErrors) {
  struct Case {
    const char* expr;
    const char* text;
  };
  // Several rows fix rules that are easy to get wrong. A single = compares up to the length of the
  // right side, so 'ABC' = 'AB' holds but not the reverse. .AND. does not bind tighter than .OR.:
  // the row with both runs left to right, (.T. .OR. .F.) .AND. .F., and gives F. Division by zero
  // gives 0 without an error.
  const Case cases[] = {
      {"'ABC' = 'AB'", "T"},
      {"'AB' = 'ABC'", "F"},
      {"'AB' == 'ABC'", "F"},
      {"'AB' $ 'XABY'", "T"},
      {"7 / 0", "0"},
      {"'AB  ' - 'CD'", "ABCD"},
      {"'AB  ' + 'CD'", "AB  CD"},
      {"2 + 3 * 4", "14"},
      {"(2 + 3) * 4", "20"},
      {"10 - 4 - 3", "3"},
      {".T. .OR. .F. .AND. .F.", "F"},
      {"!(1 > 2)", "T"},
      {"-5 + 1", "-4"},
      {"1.5 * 2", "3"},
      {"3 >= 3", "T"},
      {"3 <> 3", "F"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, Text(c.expr)) << c.expr;
  EXPECT_TRUE(host.errors.empty());
  Text(".T. .AND. 1");
  ASSERT_EQ(1u, host.errors.size());
  EXPECT_EQ("86 .T.,|1", host.errors[0]);
  // Clears the failure above so that the next evaluation starts from a normal status.
  ctx->ENG_qxerrclear(ctx);
  // With reporting off the same mistake shows in Status1 alone, and the host's list stays at one
  // entry.
  ctx->ReportErrors = 0;
  std::string e = ".T. .AND. 1";
  exprun(ctx, e.data(), '&');
  EXPECT_GE(ctx->Status1, kAbortStatus);
  EXPECT_EQ(1u, host.errors.size());
}

TEST_F(Services, DateArithmetic) {
  char date[] = "20240228";
  // The name is upper-cased in place, so it needs a writable buffer; the temporary string lives
  // until the call ends.
  ctx->ENG_qxsetvar(ctx, std::string("D").data(), date, 'D');
  // The fraction of the added number is dropped: 1.9 moves the date by one day, to the leap day.
  // February 28 is day 59 of the year, so taking off 59 lands on the last day of 2023.
  EXPECT_EQ("20240229", Text("D + 1.9"));
  EXPECT_EQ("20240301", Text("D + 2"));
  EXPECT_EQ("20231231", Text("D - 59"));
  std::string days = "D - (D - 10)";
  EXPECT_EQ(10, ctx->ENG_qxexpnrun(ctx, days.data(), '&'));
}

TEST_F(Services, SetVarArraysAndSystemVariables) {
  char list[] = "a,'b,c',d";
  char name[] = "list";
  // Type 'A' splits the text at commas outside quotes. The middle element keeps its quotes and its
  // comma, which gives three elements, counted from 0.
  ctx->ENG_qxsetvar(ctx, name, list, 'A');
  EXPECT_STREQ("LIST", name);
  int32_t k = talvex::FindVariable(ctx, "LIST");
  ASSERT_NE(0, k);
  TTokenList* arr = ctx->VarStore->values.GetNested(uint32_t(k));
  ASSERT_NE(nullptr, arr);
  EXPECT_STREQ("a", arr->GetText(0));
  EXPECT_STREQ("'b,c'", arr->GetText(1));
  EXPECT_STREQ("d", arr->GetText(2));
  // _ERR_MSG2 reads as empty without an error, while the two names below report error 82, with the
  // name shown without its underscore.
  EXPECT_EQ("", Text("_ERR_MSG2"));
  EXPECT_TRUE(host.errors.empty());
  Text("_ERR_MSG1");
  Text("_USER");
  ASSERT_EQ(2u, host.errors.size());
  EXPECT_EQ("82 ERR_MSG1", host.errors[0]);
  EXPECT_EQ("82 USER", host.errors[1]);
  // Names count to ten characters, so the variable set under twelve letters is found under the
  // first ten.
  char twelve[] = "ABCDEFGHIJKL";
  double one = 1;
  ctx->ENG_qxsetvar(ctx, twelve, &one, 'N');
  EXPECT_EQ("1", Text("ABCDEFGHIJ"));
  // Setting a system variable writes through to the context's own field.
  char dec[] = "_DECIMAL";
  double two = 2;
  ctx->ENG_qxsetvar(ctx, dec, &two, 'N');
  EXPECT_EQ(2, ctx->Decimals);
  ctx->ReportErrors = 0;
  host.errors.clear();
  // With reporting off, a direct error call must neither reach the host nor change the last error
  // kept in the context.
  int16_t last = ctx->LastError;
  ctx->ENG_qxerror(ctx, 99, "lost", 0, 0, nullptr);
  EXPECT_TRUE(host.errors.empty());
  EXPECT_EQ(last, ctx->LastError);
}

// Both values are stored under the same name at neighbouring indexes, and the lookup must find the
// later one.
TEST_F(Services, LaterVariablesHideEarlierOnes) {
  int32_t first = talvex::VariableCount(ctx);
  double a = 1, b = 2;
  talvex::SetVariable(ctx, first, "COUNTER", &a, 'N');
  talvex::SetVariable(ctx, first + 1, "COUNTER", &b, 'N');
  EXPECT_EQ("2", Text("COUNTER"));
}

TEST_F(Services, ErrorsUnwindToTheCallersTry) {
  Define("FAILS", "x = nosuch\n? 'not printed'");
  Define("MIDDLE", "x = FAILS()\n? 'middle not printed'");
  // The error leaves FAILS at once, and through MIDDLE too in the next run, so their remaining
  // lines are not printed. Caught errors are not reported: of the three runs the last, without a
  // TRY, adds the single entry, and it names the procedure and line where the error arose.
  EXPECT_EQ("caught|", Run("TRY\nx = FAILS()\n? 'no'\nERROR\n? 'caught'\nENDTRY"));
  EXPECT_EQ("caught|", Run("TRY\nx = MIDDLE()\n? 'no'\nERROR\n? 'caught'\nENDTRY"));
  EXPECT_EQ("", Run("x = MIDDLE()\n? 'no'"));
  ASSERT_EQ(1u, host.errors.size());
  EXPECT_EQ("82 NOSUCH F.FAILS(#   1)", host.errors[0]);
}

TEST_F(Services, TryCatchesOnceThenRethrows) {
  EXPECT_EQ("first|", Run("TRY\nx = nosuch\nERROR\n? 'first'\ny = nosuch2\n? 'no'\nENDTRY\n? 'no'"));
  ASSERT_EQ(1u, host.errors.size());
  EXPECT_EQ("82 NOSUCH2 P(#   5)", host.errors[0]);
}

TEST_F(Services, LoopsAfterAnInnerTryKeepTheOuterHandler) {
  // The inner TRY is closed before the loop runs twice. The jumps back to DO WHILE must leave the
  // outer handler in force, or the unknown name after the loop would be reported.
  EXPECT_EQ("caught|",
            Run("n = 0\nTRY\nTRY\nENDTRY\nDO WHILE n < 2\nn = n + 1\nENDDO\nx = nosuch\nERROR\n? 'caught'\nENDTRY"));
  EXPECT_TRUE(host.errors.empty());
}

TEST_F(Services, NestedBuiltinsKeepTheirArguments) {
  static double seenBefore, seenAfter;
  TScopedHandler inner("WHLP", [](TEngineContext* c) { talvex::SetResultNumber(c, talvex::ArgNumber(c, 1)); });
  TScopedHandler outer("TONE", [](TEngineContext* c) {
    seenBefore = talvex::ArgNumber(c, 1);
    // Calls another built-in while TONE is still running. The inner call needs argument cells of
    // its own; if it reused those of TONE, the second read would see 99 instead of 1.
    talvex::EvalNumber(c, "WHLP(99, 98)");
    seenAfter = talvex::ArgNumber(c, 1);
  });
  Run("TONE(1, 2)");
  EXPECT_EQ(1, seenBefore);
  EXPECT_EQ(1, seenAfter);
}

TEST_F(Services, EntriesWithoutHandlersReportThemselves) {
  // A null handler leaves the name in the table, so the call compiles and fails with error 121
  // when it runs.
  TScopedHandler none("TONE", nullptr);
  Run("TONE(1, 2)\n? 'no'");
  ASSERT_EQ(1u, host.errors.size());
  EXPECT_EQ("121 TONE P(#   1)", host.errors[0]);
}

TEST_F(Services, ArgumentCellsExhausted) {
  // Leaves too little room for another set of arguments, so the next statement must stop with
  // error 70 and not write past the cells.
  ctx->ArgTop = 2017;
  Run("? 1");
  ASSERT_EQ(1u, host.errors.size());
  EXPECT_EQ("70 STACK P(#   1)", host.errors[0]);
  // Put back so that the context is released with a usable argument top.
  ctx->ArgTop = 1;
}

TEST_F(Services, ArgumentCheck) {
  static std::vector<bool> results;
  // "NC" asks for a number and then a text. The first call passes; the second has one argument of
  // the two required, fails and raises error 121. That ends the procedure, so the third call does
  // not run and two results remain.
  TScopedHandler check("TONE", [](TEngineContext* c) { results.push_back(talvex::ArgCheck(c, 2, "NC", "TONE")); });
  Run("TONE(1, 'a')\nTONE(1)\nTONE('a', 'b')");
  EXPECT_EQ((std::vector<bool>{true, false}), results);
  ASSERT_EQ(1u, host.errors.size());
  EXPECT_EQ("121 TONE P(#   2)", host.errors[0]);
}

TEST_F(Services, EventParametersHoldObjectsAndShortIntegers) {
  static std::vector<std::string> seen;
  TScopedHandler capture("TONE", [](TEngineContext* c) {
    seen.push_back(std::string(1, char(talvex::ArgType(c, 1))) +
                   (talvex::ArgType(c, 1) == 'P'   ? (talvex::ArgValue(c, 1) == &gSender ? " sender" : " other")
                    : talvex::ArgType(c, 1) == 'N' ? " " + std::to_string(int(talvex::ArgNumber(c, 1)))
                                                   : ""));
  });
  // Names after EVENT take the event parameters by position: sender is index 2 and k is index 3.
  // The object, handed over by the address of its pointer, must arrive as the object itself with
  // type 'P', and the short integer as an ordinary number.
  host.programs["F.ONMOVE"] = ctx->ENG_qxintcompile(ctx, "EVENT a, b, sender, k\nTONE(sender)\nTONE(k)", "F");
  ctx->ENG_qxeventrun(ctx, "F", "ONMOVE", "", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ((std::vector<std::string>{"P sender", "N -2"}), seen);
  EXPECT_TRUE(host.errors.empty());
}

TEST_F(Services, EventProceduresSeeTheirOwnerAsThis) {
  // THIS is the first parameter of an event procedure: the owner object.
  static std::vector<std::string> seen;
  static int owner = 0;
  seen.clear();
  TScopedHandler capture("TONE", [](TEngineContext* c) {
    seen.push_back(std::string(1, char(talvex::ArgType(c, 1))) + (talvex::ArgValue(c, 1) == &owner ? " owner" : ""));
  });
  // Must be set before the event runs, since THIS is taken from it, and is taken back afterwards.
  ctx->Owner = &owner;
  host.programs["F.ONSHOW"] = ctx->ENG_qxintcompile(ctx, "EVENT a\nTONE(this)\nTONE(_EVENT_QTY)", "F");
  ctx->ENG_qxeventrun(ctx, "F", "ONSHOW", "", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  ctx->Owner = nullptr;
  EXPECT_EQ((std::vector<std::string>{"P owner", "N"}), seen);
  EXPECT_TRUE(host.errors.empty());
}

TEST_F(Services, EventProceduresAndDebugging) {
  std::string src = ctx->ENG_qxintcompile(ctx, "EVENT a, b\n? _EVENT_QTY\n? a\n? b\nb = 'back'", "F");
  host.programs["F.ONCLICK"] = src;
  double n = 3;
  ctx->ENG_qxeventrun(ctx, "F", "ONCLICK", "", &n, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ((std::vector<std::string>{"4", "7", "ev"}), host.printed);
  // Only the changed parameter is written back: b, at index 1, was assigned, while a was just
  // read.
  EXPECT_EQ((std::vector<std::string>{"1=back"}), host.setEvents);
  ctx->ENG_qxintdebug(ctx, 1);
  Run("x = 1\nx = 2");
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), host.debugLines);
  ctx->ENG_qxintdebug(ctx, 0);
  std::string code = "2";
  EXPECT_EQ(1, ctx->ENG_qxintrun(ctx, "end", code.c_str(), "F", nullptr));
}

// Program files hold the compiled text locked with the context's key, then a Ctrl-Z.
void WriteProgramFile(const std::string& path, const TEngineContext* ctx, std::string text) {
  // Locks the function's own copy of the text, since locking works in place. The key is passed
  // with its full field size, not up to a first zero byte.
  talvex::lib::dataLock(text, std::string_view(ctx->DataLockKey, sizeof ctx->DataLockKey));
  // Binary mode keeps line ends from being translated, which would change locked bytes and the
  // exact file sizes tested below.
  std::ofstream out(path, std::ios::binary);
  out << text << '\x1a';
}

TEST_F(Services, ProgramFilesRunAndWrongNamesAreReported) {
  std::memcpy(ctx->DataLockKey, "K\xE9y-12345", sizeof ctx->DataLockKey);
  std::string path = testing::TempDir() + "engine_prog.txt";
  WriteProgramFile(path, ctx, "4.INTSAY\t|0\t|1\t|0\t'from file'\n2.NONE\n2.OBJ");
  ctx->ENG_qxobjrun(ctx, path.c_str(), "F");
  // Error 71 does not stop the file: its code still runs and prints.
  ASSERT_EQ(1u, host.errors.size());
  EXPECT_EQ(0u, host.errors[0].rfind("71 ", 0));
  EXPECT_EQ((std::vector<std::string>{"from file"}), host.printed);
  std::remove(path.c_str());

  // A program file of 65,531 bytes or more is refused, not cut and run.
  host.errors.clear();
  host.printed.clear();
  path = testing::TempDir() + "engine_big.obj";
  std::string big = "4.INTSAY\t|0\t|1\t|0\t'big'\n";
  // Pads the text to 65530 bytes; the Ctrl-Z makes the file 65531, the first size refused. Cutting
  // one byte below gives a file of 65530, which runs.
  big += std::string(65530 - big.size(), '\n');
  WriteProgramFile(path, ctx, big);
  ctx->ENG_qxobjrun(ctx, path.c_str(), "F");
  EXPECT_TRUE(host.printed.empty());
  EXPECT_EQ((std::vector<std::string>{"106 " + path}), host.errors);
  // One byte less runs.
  host.errors.clear();
  WriteProgramFile(path, ctx, big.substr(0, big.size() - 1));
  ctx->ENG_qxobjrun(ctx, path.c_str(), "F");
  EXPECT_TRUE(host.errors.empty());
  EXPECT_EQ((std::vector<std::string>{"big"}), host.printed);
  std::remove(path.c_str());
}

// A host that compiles a procedure when the engine first asks for its code,
// as the designer's host does. Each compile drops the compiled macro texts
// and the form's cached procedures, among them the ones running the call.
std::map<std::string, std::string> gSources;
const char* CompileOnFetch(TEngineContext* c, const char* form, const char* proc, int32_t mode) {
  std::string key = std::string(form) + "." + proc;
  for (char& ch : key) ch = char(std::toupper(static_cast<unsigned char>(ch)));
  auto it = gSources.find(key);
  if (it == gSources.end()) return "";
  // Mode 0 asks for the source; other modes get the compiled text, made on the first request and
  // then reused.
  if (mode == 0) return it->second.c_str();
  // A std::map keeps references to its entries valid when others are added, which matters because
  // the compile below can come back here for another procedure.
  std::string& code = gH->programs[key];
  if (code.empty()) code = c->ENG_qxintcompile(c, it->second.c_str(), form);
  return code.c_str();
}

TEST_F(Services, MacroTextsCallProceduresCompiledOnTheirFirstCall) {
  ctx->QX_GetProgram = CompileOnFetch;
  const std::map<std::string, std::string> procedures = {
      {"INIT", "PARAMETERS p, q\n? 'Init ' + LTRIM(STR(p * 10 + q))\nRETURN .T."},
      {"DIRECT", "PARAMETERS s\n? 'got ' + s\nRETURN s + '!'"},
      {"COPIED", "PARAMETERS s\nt = s\n? 'got ' + t\nRETURN LEN(t)"},
      {"OUTER", "PARAMETERS s\n? 'outer ' + INNER(s + '1')\n? 'after ' + s\nRETURN .T."},
      {"INNER", "PARAMETERS s\nRETURN UPPER(s)"},
  };
  struct Case {
    const char* macro;
    char type;
    const char* result;
    std::vector<std::string> printed;
  };
  // A macro's result is checked by type letter and by its text. Init computes 7 * 10 + 5 and
  // prints 75. Outer calls Inner in the middle of an expression, and its parameter must still read
  // "west" after Inner was compiled.
  const Case cases[] = {
      {"Init(7, 5)", 'L', "T", {"Init 75"}},
      {"Direct('north')", 'C', "north!", {"got north"}},
      {"Copied('south')", 'N', "5", {"got south"}},
      {"Outer('west')", 'L', "T", {"outer WEST1", "after west"}},
  };
  // Two forms, each run twice: compiled on the first call, cached on the next.
  for (const char* form : {"F", "G"}) {
    // Sources are replaced for each form, while compiled texts stay in the host's map under the
    // form's name, so G compiles its own set.
    gSources.clear();
    for (const auto& [name, source] : procedures) gSources[std::string(form) + "." + name] = source;
    for (int round = 0; round < 2; ++round) {
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(form) + " " + c.macro + " round " + std::to_string(round));
        host.printed.clear();
        // A fresh writable copy per call, since the service takes a non-const text.
        std::string text = c.macro;
        void* out = nullptr;
        char type = ctx->ENG_qxexpr(ctx, text.data(), '&', &out, form, nullptr);
        // Stops on a wrong type, because the code below reads the result's address according to
        // that letter.
        ASSERT_EQ(c.type, type);
        ASSERT_NE(nullptr, out);
        std::string result;
        if (type == 'C') result = static_cast<const char*>(out);
        if (type == 'L') result = std::string(1, *static_cast<const char*>(out));
        if (type == 'N') {
          double d;
          std::memcpy(&d, out, sizeof d);
          result = std::to_string(int(d));
        }
        EXPECT_EQ(c.result, result);
        EXPECT_EQ(c.printed, host.printed);
      }
    }
  }
  EXPECT_TRUE(host.errors.empty()) << host.errors.front();
  // The map is global and would outlive the test.
  gSources.clear();
}

TEST_F(Services, ValueStackClearing) {
  double v = 1;
  talvex::StackStore(ctx, &v, 'N', 5);
  talvex::StackStore(ctx, &v, 'N', 6);
  talvex::StackStore(ctx, &v, 'N', 9);
  // Clearing from 5 empties 5 and 6 but leaves 9, which lies beyond the unused slots 7 and 8, and
  // the stack top goes back to 5.
  talvex::StackClear(ctx, 5);
  EXPECT_EQ('U', talvex::Slot(ctx, 5).type);
  EXPECT_EQ('U', talvex::Slot(ctx, 6).type);
  EXPECT_EQ('N', talvex::Slot(ctx, 9).type);
  EXPECT_EQ(5, talvex::StackTop(ctx));
  // The stack size itself is no valid index: the store is refused with error 70.
  talvex::StackStore(ctx, &v, 'N', kValueStackSize);
  ASSERT_EQ(1u, host.errors.size());
  EXPECT_EQ("70 LOCAL", host.errors[0]);
}

TEST_F(Services, CompileAllLeavesCallsOpenUntilTheyRun) {
  // Without a form, compile-all writes plain user calls as they stand.
  EXPECT_STREQ("3.ASSIGN\tX\t\\A,5.LATER,|2\a\n", ctx->ENG_qxintcompileall(ctx, "x = LATER(2)"));
  // In this mode a call to a procedure that does not exist yet compiles without an error and is
  // written by name, to be looked up later.
  ctx->RunMode = 2;
  std::string code = ctx->ENG_qxintcompile(ctx, "x = LATER(2)\n? x", "F");
  ctx->RunMode = 0;
  EXPECT_EQ("3.ASSIGN\t@0.X\t\\A,10.LATER,|2\a\n4.INTSAY\t|0\t|1\t|0\t@0.X\n2.NONE\tX\n2.OBJ", code);
  EXPECT_TRUE(host.errors.empty());
  // Defined after the caller was compiled; the run must find it by name and print 2 * 10.
  Define("LATER", "PARAMETERS v\nRETURN v * 10");
  host.printed.clear();
  ctx->ENG_qxintrun(ctx, "P", code.c_str(), "F", nullptr);
  EXPECT_EQ((std::vector<std::string>{"20"}), host.printed);
}

TEST_F(Services, CommandWindowErrorsAreShownAtOnce) {
  ctx->ENG_qxintruns(ctx, "? (1", "F");
  ASSERT_FALSE(host.messages.empty());
  // A mistake in a command line arrives as a message instead of an entry in the error list. The
  // status ends below the abort level, so the next command runs normally.
  EXPECT_EQ("101 ()", host.messages[0]);
  EXPECT_TRUE(host.printed.empty());
  EXPECT_LT(ctx->Status1, kAbortStatus);
  ctx->ENG_qxintruns(ctx, "? 'shown'", "F");
  EXPECT_EQ((std::vector<std::string>{"shown"}), host.printed);
}

TEST_F(Services, ParseListsCallsAndNames) {
  host.programs["F.MYSUM"] = "2";
  // The last argument picks the list: 1 gives the procedures called, with their form, and 2 the
  // variables used, here the later name first and without the constant.
  EXPECT_STREQ("F.MYSUM", ctx->ENG_qxparse(ctx, "MYSUM(a) + 1", "F", 1));
  EXPECT_STREQ("B,A", ctx->ENG_qxparse(ctx, "A + B * 2", "F", 2));
  // A name of four letters or more finds the first built-in it begins.
  EXPECT_STREQ("", ctx->ENG_qxparse(ctx, "CALC(a)", "F", 1));
  TTokenList* code = ctx->ENG_qxpcodecreate(ctx, "6 * 7", "F");
  ASSERT_NE(nullptr, code);
  EXPECT_EQ(42, ctx->ENG_qxexpnrun(ctx, code, 'A'));
  // Evaluated twice on purpose: running a compiled list must not use it up. The caller releases
  // it, and releasing null is accepted.
  EXPECT_EQ(42, ctx->ENG_qxexpnrun(ctx, code, 'A'));
  ctx->ENG_qxpcodefree(code);
  ctx->ENG_qxpcodefree(nullptr);
}

} // namespace
