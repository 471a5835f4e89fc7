// Built-ins that forward to host slots (users and rights, forms and objects,
// events, dialogs, aliases, store files): run through the handler protocol
// against a recording test host.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "strfuncs_harness.h"
#include "talvex/tokens.h"

using namespace fnlib_test;

namespace {

std::vector<std::string> gCalls;
int gForm, gOther, gTable, gList;
std::vector<std::string> gLines;
char gAnswer[256];
int32_t gQuestion = 1;
char gEventType = 'L';
int32_t gEventLong = 0;
int32_t gUpd = 1;

std::string s(const char* t) { return t ? t : "<nil>"; }
const char* answer(const std::string& text, char tag = 'C') {
  gAnswer[0] = tag;
  std::strncpy(gAnswer + 1, text.c_str(), sizeof gAnswer - 2);
  return gAnswer + 1;
}

QXObject GetObject(TEngineContext*, const char* form, const char* comp) {
  gCalls.push_back("GetObject " + s(form) + " " + s(comp));
  return std::strcmp(form, "ORDERS") == 0 ? &gForm : nullptr;
}
QXObject NewForm(TEngineContext*, const char* f, const char* st, int32_t show, int32_t l, int32_t t, int32_t kind,
                 const char* proj) {
  gCalls.push_back("NewForm " + s(f) + " " + s(st) + " " + std::to_string(show) + " " + std::to_string(l) + " " +
                   std::to_string(t) + " " + std::to_string(kind) + " " + s(proj));
  return &gOther;
}
QXObject NewObject(TEngineContext*, const char* c, const char* n, const char* f, const char* p, int32_t v, int32_t l,
                   int32_t t) {
  gCalls.push_back("NewObject " + s(c) + " " + s(n) + " " + s(f) + " " + s(p) + " " + std::to_string(v) + " " +
                   std::to_string(l) + " " + std::to_string(t));
  return &gOther;
}
int32_t DelForm(TEngineContext*, QXObject f) { return f == &gForm ? 1 : 0; }
int32_t GetArrayCount(TEngineContext*, QXObject o) { return o == &gList ? int32_t(gLines.size()) : 0; }
void ListDelete(TEngineContext*, QXObject, int32_t i, int32_t n) {
  gLines.erase(gLines.begin() + i, gLines.begin() + i + n);
}
int32_t lineIndex(const char* p) {
  EXPECT_EQ(p[0], '[');
  int32_t i;
  std::memcpy(&i, p + 1, 4);
  return i;
}
void WriteProperty(TEngineContext*, QXObject, const char* p, const void* v) {
  size_t i = size_t(lineIndex(p));
  if (gLines.size() <= i) gLines.resize(i + 1);
  gLines[i] = static_cast<const char*>(v);
}
const char* ReadProperty(TEngineContext*, QXObject, const char* p) { return answer(gLines.at(size_t(lineIndex(p)))); }
const void* GetEvent(TEngineContext*, int32_t index, char* type) {
  gCalls.push_back("GetEvent " + std::to_string(index));
  *type = gEventType;
  return &gEventLong;
}
int32_t Question(TEngineContext*, int32_t code, const char* m, const char* c, int32_t x, int32_t y) {
  gCalls.push_back("Question " + std::to_string(code) + " " + s(m) + " " + s(c) + " " + std::to_string(x) + " " +
                   std::to_string(y));
  return gQuestion;
}
void Message(TEngineContext*, int32_t code, const char* m, const char* c, int32_t x, int32_t y) {
  gCalls.push_back("Message " + std::to_string(code) + " " + s(m) + " " + s(c) + " " + std::to_string(x) + " " +
                   std::to_string(y));
}
void Message2(TEngineContext*, int32_t show, const char* m, const char* c, int32_t x, int32_t y) {
  gCalls.push_back("Message2 " + std::to_string(show) + " " + s(m) + " " + s(c) + " " + std::to_string(x) + " " +
                   std::to_string(y));
}
void Quit(TEngineContext*) { gCalls.push_back("Quit"); }
const char* GetPrint(TEngineContext*, int32_t n) {
  return answer(n == 0 ? "Default printer" : "Printer " + std::to_string(n));
}
const int32_t* UpdAlias(TEngineContext*, const char*, const char*) { return &gUpd; }
const char* QxsCopy(TEngineContext*, const char*, const char*, const char* rec, char) {
  return answer(std::strcmp(rec, "GOOD") == 0 ? "T" : "F", 'L');
}
bool AccGroup(TEngineContext*, const char* g, char level) {
  gCalls.push_back("AccGroup " + s(g) + " " + (level ? std::string(1, level) : "<none>"));
  return std::strcmp(g, "ADMIN") == 0;
}
const char* GetGroup(TEngineContext*, const char* user) {
  gCalls.push_back("GetGroup " + s(user));
  return answer("SALES");
}
int32_t GetRight(TEngineContext*, const char* db, const char* table) {
  gCalls.push_back("GetRight " + s(db) + " " + s(table));
  return 'W';
}
const char* SetInclude(TEngineContext*, const char* set, const char* low, const char* high) {
  gCalls.push_back("Include " + s(set) + " " + std::to_string(uintptr_t(low)) + " " + std::to_string(uintptr_t(high)));
  return answer("[1]");
}
const char* CurrentTableName(TEngineContext*, const char*) { return "CUSTOMER"; }
QXObject CurrentTable(TEngineContext*, const char*) { return &gTable; }
const char* Structure(TEngineContext*, QXObject) { return answer("NAME,C,20,0\r\nQTY,N,8,2\r\n"); }

struct HostFixture : ::testing::Test {
  Harness h;
  void SetUp() override {
    gCalls.clear();
    TEngineContext* c = h.ctx();
    c->QX_GetObject = GetObject;
    c->QX_NewForm = NewForm;
    c->QX_NewObject = NewObject;
    c->QX_DelForm = DelForm;
    c->QX_GetArrayCount = GetArrayCount;
    c->QX_ListDelete = ListDelete;
    c->QX_WriteProperty = WriteProperty;
    c->QX_ReadProperty = ReadProperty;
    c->QX_GetEvent = GetEvent;
    c->QX_Question = Question;
    c->QX_Message = Message;
    c->QX_Message2 = Message2;
    c->QX_Quit = Quit;
    c->QX_GetPrint = GetPrint;
    c->QX_UpdAlias = UpdAlias;
    c->QX_QxsCopy = QxsCopy;
    c->QX_AccGroup = AccGroup;
    c->QX_GetGroup = GetGroup;
    c->QX_GetRight = GetRight;
    c->QX_GetCurrentTableName = CurrentTableName;
    c->QX_GetCurrentTable = CurrentTable;
    c->QX_GetStructure = Structure;
    c->QX_qxinclude = SetInclude;
    std::strcpy(c->DefaultDatabase, "MAINDB");
  }
};

TEST_F(HostFixture, UsersAndRights) {
  EXPECT_EQ(h.run("ACCGROUP", {C("ADMIN")}).text, "T");
  EXPECT_EQ(h.run("ACCGROUP", {C("STAFF"), C("R")}).text, "F");
  EXPECT_EQ(h.run("GETRIGHT", {C("ORDERS")}).text, "W");
  h.run("GETRIGHT", {C("ORDERS"), C("")});
  h.run("GETRIGHT", {C("ORDERS"), C("OTHERDB")});
  h.run("GETRIGHT", {});
  EXPECT_EQ(h.run("GETGROUP", {}).text, "SALES");
  h.run("GETGROUP", {C("ANN")});
  EXPECT_EQ(gCalls, (std::vector<std::string>{"AccGroup ADMIN <none>", "AccGroup STAFF R", "GetRight MAINDB ORDERS",
                                              "GetRight MAINDB ORDERS", "GetRight OTHERDB ORDERS",
                                              "GetRight MAINDB CUSTOMER", "GetGroup <nil>", "GetGroup ANN"}));
  RunExpectingError(h, "LOGINDB", {C("db"), C("user")}, 121, "LOGINDB");
  EXPECT_EQ(h.run("GETUSER", {}).text, "F"); // no slot: false
}

TEST_F(HostFixture, FormsAndObjects) {
  EXPECT_EQ(h.run("NEWFORM", {C("F1"), C("S"), C("F")}).type, 'P');
  h.run("NEWREP", {C("R1"), C(""), C("Y")});
  h.run("NEWFORM", {C("F2")});
  h.run("NEWOBJ", {C("TButton"), C("B1"), C("F1"), C(""), C("F"), N(10.7), N(20)});
  EXPECT_EQ(gCalls, (std::vector<std::string>{"NewForm F1 S 0 -1024 -1024 1 ", "NewForm R1  0 -1024 -1024 0 ",
                                              "NewForm F2  1 -1024 -1024 1 ", "NewObject TButton B1 F1  0 10 20"}));
  gCalls.clear();
  h.run("GETOBJ", {C("ORDERS")});
  EXPECT_EQ(gCalls, std::vector<std::string>{"GetObject ORDERS NONE"});
  EXPECT_EQ(h.run("DELFORM", {C("ORDERS")}).text, "T");
  RunExpectingError(h, "DELFORM", {N(1)}, 88, "DELFORM");
  RunExpectingError(h, "DELFORM", {C("NOTOPEN")}, 117, "Form Not Found!");
  char before[] = "MAIN";
  h.ctx()->FormName = before;
  EXPECT_EQ(h.run("ACTIVE", {C("NOTOPEN")}).text, "F");
  EXPECT_EQ(h.ctx()->FormName, before);
  EXPECT_EQ(h.run("ACTIVE", {C("ORDERS")}).text, "T");
  EXPECT_STREQ(h.ctx()->FormName, "ORDERS");
  std::free(h.ctx()->FormName);
  h.ctx()->FormName = nullptr;
}

TEST_F(HostFixture, LinesBetweenTextsAndStringLists) {
  gLines = {"old 1", "old 2", "old 3", "old 4"};
  h.run("MTOA", {C("one\r\ntwo\nthree"), Ptr('a', &gList)});
  EXPECT_EQ(gLines, (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(h.run("ATOM", {Ptr('a', &gList)}).text, "one\r\ntwo\r\nthree\r\n");
  TTokenList list;
  h.run("MTOA", {C("a\rb"), Ptr('A', &list)});
  EXPECT_EQ(h.run("ATOM", {Ptr('A', &list)}).text, "a\r\nb\r\n");
  RunExpectingError(h, "ATOM", {C("x")}, 75, "Not An Array!");
}

TEST_F(HostFixture, EventParameters) {
  struct Case {
    char type;
    int32_t value;
    const char* want;
  } cases[] = {{'L', -70000, "-70000"}, {'I', 0x12345, "9029"}, {'B', 0xFF, "-1"}};
  for (const auto& c : cases) {
    gEventType = c.type;
    gEventLong = c.value;
    EXPECT_EQ(h.run("GETEVENT", {N(2)}).text, c.want) << c.type;
  }
  gEventType = 'Q';
  RunExpectingError(h, "GETEVENT", {}, 121, "GETEVENT");
}

TEST_F(HostFixture, DialogsAndTools) {
  struct Case {
    int32_t answer;
    const char* want;
  } answers[] = {{1, "Y"}, {0, "N"}, {2, "C"}};
  for (const auto& a : answers) {
    gQuestion = a.answer;
    EXPECT_EQ(h.run("SURE", {C("Sure?")}).text, a.want);
  }
  h.run("WARNING", {C("w"), C("cap")});
  h.run("MESSAGE", {C("m")});
  h.run("MESSAGE2", {N(0)});
  h.run("MESSAGE2", {N(1), C("busy")});
  EXPECT_EQ(gCalls, (std::vector<std::string>{"Question -1 Sure? <nil> -1 -1", "Question -1 Sure? <nil> -1 -1",
                                              "Question -1 Sure? <nil> -1 -1", "Message -1 w cap -1 -1",
                                              "Message -1 m <nil> 0 0", "Message2 0 <nil> <nil> -1 -1",
                                              "Message2 1 busy <nil> -1 -1"}));
  gCalls.clear();
  h.ctx()->ReportErrors = 0;
  h.run("QUIT", {});
  EXPECT_TRUE(gCalls.empty());
  h.ctx()->ReportErrors = 1;
  h.run("QUIT", {});
  EXPECT_EQ(gCalls, std::vector<std::string>{"Quit"});
  EXPECT_EQ(h.run("GETPRINT", {N(0)}).text, "Default printer");
  EXPECT_EQ(h.run("GETPRINT", {N(258)}).text, "Printer 2");
  gUpd = 1;
  EXPECT_EQ(h.run("UPDALIAS", {C("A"), C("/p")}).text, "T");
  gUpd = 0;
  EXPECT_EQ(h.run("UPDALIAS", {C("A"), C("/p")}).text, "F");
  EXPECT_EQ(h.run("QXSCOPY", {C("a"), C("b"), C("GOOD"), C("V")}).text, "T");
  EXPECT_EQ(h.run("QXSCOPY", {C("a"), C("b"), C("BAD"), C("V")}).text, "F");
}

// The member number travels as the two 32-bit words of its eight bytes.
TEST_F(HostFixture, SetMembersAsTwoWords) {
  EXPECT_EQ(h.run("INCLUDE", {C("[]"), N(1)}).text, "[1]");
  EXPECT_EQ(gCalls, std::vector<std::string>{"Include [] 0 1072693248"});
  RunExpectingError(h, "EXCLUDE", {C("[]"), C("1")}, 91, "EXCLUDE");
}

TEST_F(HostFixture, StructureIntoAnArray) {
  TTokenList list;
  list.SetText(5, "stale");
  h.run("GETSTRU", {Ptr('A', &list)});
  ASSERT_EQ(list.Count(), 2u);
  TTokenList* first = list.GetNested(0);
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first->GetText(0), "NAME");
  EXPECT_STREQ(first->GetText(2), "20");
  EXPECT_STREQ(list.GetNested(1)->GetText(1), "N");
  RunExpectingError(h, "GETSTRU", {C("x")}, 75, "Not An Array!");
}

} // namespace
