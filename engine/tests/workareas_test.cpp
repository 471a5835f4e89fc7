// The work-area layer against a small in-memory test host: scope loops that
// must end when the record pointer stays, the OWNER field of deletions, the
// argument check per position and the index list that INDEX ON hands the host.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "talvex/builtins.h"
#include "talvex/definitions.h"
#include "talvex/runtime.h"

// The fixture never sets ENG_qxintcompile, ENG_qxintrun or ENG_qxintstatus itself; it is newthread
// that puts them into the zeroed context, so no test may use them before that call.
extern "C" void newthread(TEngineContext*);
extern "C" void delthread(TEngineContext*);

namespace {

// One table whose deleted records stay in view (SET DELETED OFF): deleting or
// recalling leaves the record pointer where it was.
struct TFakeTable {
  struct Row {
    bool deleted = false;
    std::string owner;
  };
  std::vector<Row> rows;
  // Counts from 1, so the record's row is rows[pos - 1]. With four rows, position 5 is the place
  // after the last record.
  int pos = 1;
  // The value is only kept and handed back. Skip and Eof do not look at it, so marked records stay
  // in view whatever it is.
  int deleted = 0; // SET DELETED
  std::string indexList;
  std::vector<std::string> errors;
  int calls = 0; // slot calls, to stop a run-away loop
} gT;

// Any name gets the same non-null handle. The other slots ignore the handle and work on gT
// directly.
QXObject Table(TEngineContext*, const char*) { return &gT; }
// True for the first 9999 calls since the counter was reset. After that Skip stands still and Eof
// answers true, so a loop that waits for the end of the table stops and the test can report it
// instead of hanging.
bool Guard() { return ++gT.calls < 10000; }
void Skip(TEngineContext*, QXObject, int32_t n) {
  // Clamped to 1 and one past the last row. With four rows, a skip of 1 from 4 gives 5, a further
  // one stays at 5, and a skip of -3 from 2 gives 1.
  if (Guard()) gT.pos = std::min<int>(int(gT.rows.size()) + 1, std::max(1, gT.pos + n));
}
void GoTop(TEngineContext*, QXObject) { gT.pos = 1; }
void GoBottom(TEngineContext*, QXObject) { gT.pos = int(gT.rows.size()); }
void Go(TEngineContext*, QXObject, int32_t n) { gT.pos = n; }
bool Eof(TEngineContext*, QXObject) { return !Guard() || gT.pos > int(gT.rows.size()); }
int32_t RecNo(TEngineContext*, QXObject) { return gT.pos; }
// Needs pos on a real row. The pointer is not moved, so a scope loop must do its own Skip to get
// on.
void Delete(TEngineContext*, QXObject) { gT.rows[size_t(gT.pos - 1)].deleted = true; }
void Recall(TEngineContext*, intptr_t) { gT.rows[size_t(gT.pos - 1)].deleted = false; }
// Returns the former setting; -1 asks for it without changing it.
int32_t SetDele(TEngineContext*, intptr_t v) {
  int32_t old = gT.deleted;
  if (v != -1) gT.deleted = int32_t(v);
  return old;
}
// OWNER is the one field this table knows, a text field; any other name is answered with 'U', and
// Replace drops writes to it.
char FieldType(TEngineContext*, QXObject, const char* f) { return std::strcmp(f, "OWNER") == 0 ? 'C' : 'U'; }
void Replace(TEngineContext*, QXObject, const char* f, const void* v) {
  if (std::strcmp(f, "OWNER") == 0) gT.rows[size_t(gT.pos - 1)].owner = static_cast<const char*>(v);
}
const char* GetWhile(TEngineContext*, QXObject, int32_t) { return ""; }
void IndexAll(TEngineContext*, QXObject, const char* list) { gT.indexList = list; }
// Area 3, the name ORDERS and order 1 are fixed so that the status line test can compare a whole
// text.
int32_t Area(TEngineContext*, const char*) { return 3; }
const char* AliasName(TEngineContext*, const char*) { return "ORDERS"; }
int32_t Order(TEngineContext*, QXObject) { return 1; }
bool NotServer(TEngineContext*, const char*, int32_t) { return false; }
int32_t Count(TEngineContext*, QXObject) { return int32_t(gT.rows.size()); }
// True on the first record itself, which is why the status line test expects BOF at record 1.
bool Bof(TEngineContext*, QXObject) { return gT.pos == 1; }
const char* Key(TEngineContext*, QXObject, int32_t) { return "CUSTNO+NAME"; }
// Code and text go into one string, so a test can check the code by its leading digits and a
// blank.
void ShowError(TEngineContext*, int32_t code, const char* m, const char*, QXObject, QXObject, QXObject) {
  gT.errors.push_back(std::to_string(code) + " " + m);
}

class WorkAreas : public ::testing::Test {
 protected:
  void SetUp() override {
    // The table is a global shared by all tests of the fixture; without this reset, marks and
    // errors of one test would show up in the next.
    gT = TFakeTable();
    gT.rows.resize(4);
    gT.rows[0].owner = "ann";
    // Zeroed memory leaves each slot that is not assigned below a null pointer.
    ctx = static_cast<TEngineContext*>(std::calloc(1, sizeof(TEngineContext)));
    ctx->QX_GetCurrentTable = Table;
    ctx->QX_Skip = Skip;
    ctx->QX_GoTop = GoTop;
    ctx->QX_GoBottom = GoBottom;
    ctx->QX_Go = Go;
    ctx->QX_Eof = Eof;
    ctx->QX_RecNo = RecNo;
    ctx->QX_Delete = Delete;
    ctx->ENG_dbrecall = Recall;
    ctx->ENG_dbsetdele = SetDele;
    ctx->QX_GetFieldType = FieldType;
    ctx->QX_Replace = Replace;
    ctx->QX_GetWhile = GetWhile;
    ctx->ENG_dbindexall = IndexAll;
    ctx->QX_ShowError = ShowError;
    ctx->QX_GetCurrentArea = Area;
    ctx->QX_GetCurrentTableName = AliasName;
    ctx->QX_GetIndexOrder = Order;
    ctx->QX_TableServer = NotServer;
    ctx->QX_LastRec = Count;
    ctx->QX_Bof = Bof;
    ctx->QX_GetIndexKey = Key;
    ctx->InterfaceNo = kTalvexInterfaceNo;
    ctx->InstanceName = "AREAS";
    // Static because the context keeps only the pointer: the text has to outlive each test's
    // context.
    static const std::string definitions = talvex::DefaultDefinitionsText();
    ctx->Definitions = definitions.c_str();
    newthread(ctx);
  }
  void TearDown() override {
    if (!ctx) return;
    delthread(ctx);
    std::free(ctx);
  }
  // The compiled text is copied into a string first, so the run does not depend on how long the
  // engine keeps its own buffer.
  void Run(const std::string& program) {
    std::string code = ctx->ENG_qxintcompile(ctx, program.c_str(), "F");
    ctx->ENG_qxintrun(ctx, "P", code.c_str(), "F", nullptr);
  }
  // One character per record, '*' for deleted and '.' for not, the notation of the before and
  // after columns in the cases.
  std::string Marks() {
    std::string m;
    for (const auto& r : gT.rows) m += r.deleted ? '*' : '.';
    return m;
  }
  TEngineContext* ctx = nullptr;
};

TEST_F(WorkAreas, DeleteAndRecallOverRecordsThatStayInViewEnd) {
  struct Case {
    const char* program;
    const char* before;
    const char* after;
    // The record pointer expected afterwards: 5 when the scope ran off the end of the four rows, 3
    // when NEXT 2 stopped after records 1 and 2.
    int pos;
  } cases[] = {
      {"DELETE ALL", "....", "****", 5},
      {"DEL_RECALL(1, -1)", "****", "....", 5}, // RECALL ALL
      {"DELETE NEXT 2", "....", "**..", 3},
      {"DELETE NEXT 9 FOR .T.", "....", ".***", 5}, // starts at record 2
      {"DELETE FOR RECNO() > 2", "....", "..**", 5},
  };
  for (const auto& c : cases) {
    for (size_t i = 0; i < gT.rows.size(); ++i) gT.rows[i].deleted = c.before[i] == '*';
    gT.pos = std::string(c.program) == "DELETE NEXT 9 FOR .T." ? 2 : 1;
    // The counter has to start afresh for each case, otherwise the calls of earlier cases would
    // use up the limit.
    gT.calls = 0;
    // Set to 1 so that a command which switches the setting for its loop and does not restore it
    // is noticed below.
    gT.deleted = 1;
    Run(c.program);
    EXPECT_EQ(Marks(), c.after) << c.program;
    EXPECT_EQ(gT.pos, c.pos) << c.program;
    EXPECT_LT(gT.calls, 10000) << c.program << " did not end";
    EXPECT_EQ(gT.deleted, 1) << c.program << ": SET DELETED put back";
  }
  // The streamed part is evaluated only when the check fails, so errors[0] is not touched on an
  // empty list.
  EXPECT_TRUE(gT.errors.empty()) << gT.errors[0];
}

TEST_F(WorkAreas, DeleteWritesTheOwnerOnlyWithAText) {
  Run("DELETE");
  EXPECT_EQ(gT.rows[0].owner, "ann"); // the engine's owner text is empty: nothing wiped
  std::strcpy(ctx->EngineText185, "sue");
  // The first DELETE left the pointer on record 1, so the test moves it by hand to mark a second
  // record.
  gT.pos = 2;
  Run("DELETE");
  EXPECT_EQ(Marks(), "**..");
  EXPECT_EQ(gT.rows[1].owner, "sue");
}

// Each index gives one line: file, key, descending flag, unique flag. The flag columns stay in
// place whichever word comes first. INDEXON takes the key before the file, and a flag word belongs
// to the pair before it: 'desc' after 'ta' marks TA only, 'uniq' after 'tb' marks TB only.
TEST_F(WorkAreas, IndexOnBuildsTheIndexListFromWordsAndNumericFlags) {
  struct Case {
    const char* program;
    const char* indexList;
  } cases[] = {
      {"INDEX ON name TO byname", "BYNAME\tNAME\t0\t0\n"},
      {"INDEX ON name TO byname UNIQUE", "BYNAME\tNAME\t0\t1\n"},
      {"INDEX ON name TO byname UNIQUE DESCEND", "BYNAME\tNAME\t1\t1\n"},
      {"INDEX ON name TO byname DESCEND UNIQUE", "BYNAME\tNAME\t1\t1\n"},
      {"INDEXON('custno', 'cust', 'DESC')", "CUST\tCUSTNO\t1\t0\n"},
      {"INDEXON('custno', 'cust', 'UNIQ', 'DESC')", "CUST\tCUSTNO\t1\t1\n"},
      {"INDEXON('a', 'ta', 'b', 'tb')", "TA\tA\t0\t0\nTB\tB\t0\t0\n"},
      {"INDEXON('a', 'ta', 'desc', 'b', 'tb', 'uniq')", "TA\tA\t1\t0\nTB\tB\t0\t1\n"},
  };
  for (const auto& c : cases) {
    // Emptied so that a command which never reaches IndexAll cannot pass with the list of the case
    // before.
    gT.indexList.clear();
    Run(c.program);
    EXPECT_EQ(gT.indexList, c.indexList) << c.program;
  }
  EXPECT_TRUE(gT.errors.empty()) << gT.errors[0];
}

TEST_F(WorkAreas, StatusLineOfAForm) {
  char form[] = "f";
  gT.pos = 1;
  EXPECT_STREQ(ctx->ENG_qxintstatus(ctx, form), "[ 3]ORDERS( 1),Rec:     1/     4,BOF,Tag:CUSTNO+NAME");
  gT.pos = 5;
  EXPECT_STREQ(ctx->ENG_qxintstatus(ctx, form), "[ 3]ORDERS( 1),Rec:     5/     4,EOF,Tag:CUSTNO+NAME");
}

TEST_F(WorkAreas, ArgCheckLooksAtEveryPosition) {
  double n = 1;
  char text[] = "x";
  // Arguments count from 1, so element 0 of both arrays is only a filler.
  char types[] = {0, 'C', 'N', 'C'};
  void* values[] = {nullptr, text, &n, nullptr};
  ctx->ArgTypes = types;
  ctx->ArgValues = values;
  ctx->ArgCount = 3;
  EXPECT_FALSE(talvex::ArgCheck(ctx, 1, "CNC", "PROBE")); // argument 3 has no value
  // With two arguments the third is absent rather than without value, and the minimum of 1 still
  // holds, so the check passes.
  ctx->ArgCount = 2;
  EXPECT_TRUE(talvex::ArgCheck(ctx, 1, "CNC", "PROBE"));
  EXPECT_FALSE(talvex::ArgCheck(ctx, 3, "CNC", "PROBE")); // too few
  EXPECT_FALSE(talvex::ArgCheck(ctx, 1, "CC", "PROBE"));  // argument 2 is a number
  EXPECT_TRUE(talvex::ArgCheck(ctx, 1, "CX", "PROBE"));
  // The context still points to this test's local arrays, which are gone when TearDown calls
  // delthread; a count of 0 leaves no arguments to look at.
  ctx->ArgCount = 0;
  // An ASSERT, since the lines below index the list.
  ASSERT_EQ(gT.errors.size(), 3u);
  EXPECT_EQ(gT.errors[0].substr(0, 4), "121 ");
  EXPECT_EQ(gT.errors[1].substr(0, 4), "121 ");
  EXPECT_EQ(gT.errors[2].substr(0, 3), "91 ");
}

// A host that installs no table services at all (a bare engine, a tool): the
// work-area commands answer as without a table, they never call a slot that
// is not there.
TEST(WorkAreasWithoutHost, CommandsAnswerWithoutTableServices) {
  struct Case {
    const char* program;
    const char* errors; // the first code raised, if any
  } cases[] = {
      {"SELECT 2", ""},
      {"SELECT B", ""},
      {"SELECT orders", ""},
      {"CLOSE ALL", ""},
      {"x = SELECT()", ""},
      {"USE customers", "135 "},
      {"USE", ""},
      {"CLOSE", ""},
      {"SKIP", "135 "},
      {"GO TOP", "135 "},
      {"x = RECNO() + RECCOUNT()", ""},
      {"x = EOF() .OR. BOF() .OR. DELETED()", ""},
      {"x = SERVER('t')", ""},
      {"DELETE ALL", "135 "},
      {"REPLACE name WITH 'a'", "137 "}, // no such field without a table
      {"APPEND BLANK", "135 "},
  };
  static const std::string definitions = talvex::DefaultDefinitionsText();
  for (const Case& c : cases) {
    std::vector<std::string> errors;
    // A lambda without captures is needed to fit the plain function pointer of the slot. It can
    // still reach a static, which is pointed at the current case's list in each round.
    static std::vector<std::string>* sink = nullptr;
    sink = &errors;
    // A new context for each case, so that no selected area or error state carries over from the
    // command before.
    auto* ctx = static_cast<TEngineContext*>(std::calloc(1, sizeof(TEngineContext)));
    ctx->QX_ShowError = [](TEngineContext*, int32_t code, const char*, const char*, QXObject, QXObject, QXObject) {
      sink->push_back(std::to_string(code));
    };
    ctx->InterfaceNo = kTalvexInterfaceNo;
    ctx->InstanceName = "BARE";
    ctx->Definitions = definitions.c_str();
    char form[] = "MAIN";
    ctx->FormName = form;
    newthread(ctx);
    std::string code = ctx->ENG_qxintcompile(ctx, c.program, "F");
    ctx->ENG_qxintrun(ctx, "P", code.c_str(), "F", nullptr);
    delthread(ctx);
    std::free(ctx);
    // Only the first code counts; the blank added here matches the form of the expected texts,
    // such as "135 ".
    std::string got = errors.empty() ? std::string() : errors[0] + " ";
    EXPECT_EQ(got, c.errors) << c.program;
  }
}

} // namespace
