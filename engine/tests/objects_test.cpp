// Object paths: resolved against the host while compiling, read and written
// through its property and method services while running.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "talvex/definitions.h"
#include "talvex/runtime.h"

extern "C" void newthread(TEngineContext*);
extern "C" void delthread(TEngineContext*);

namespace {

int gForm, gButton, gItems; // their addresses are the objects
std::vector<QXObject> gCalledObjects;
std::string gCaption = "OK";
std::vector<std::string> gCalls;
char gValue[64];

QXObject GetObject(TEngineContext*, const char* form, const char* comp) {
  if (std::strcmp(form, "ORDERS") != 0) return nullptr;
  if (!comp || std::strcmp(comp, "NONE") == 0) return &gForm;
  if (std::strcmp(comp, "BTN") == 0) return &gButton;
  return nullptr;
}
QXObject GetFormObject(TEngineContext*, QXObject form, const char* comp) {
  return form == &gForm && std::strcmp(comp, "BTN") == 0 ? &gButton : nullptr;
}
bool HasProperty(TEngineContext*, QXObject o, const char* p) {
  return (o == &gButton && (std::strcmp(p, "CAPTION") == 0 || std::strcmp(p, "ITEMS") == 0)) ||
         (o == &gForm && std::strcmp(p, "COLOR") == 0) || (o == &gItems && std::strcmp(p, "COUNT") == 0);
}
bool GetMethod(TEngineContext*, QXObject o, const char* m) { return o == &gButton && std::strcmp(m, "CLICK") == 0; }
const char* ReadProperty(TEngineContext*, QXObject o, const char* p) {
  if (o == &gButton && std::strcmp(p, "ITEMS") == 0) { // a string list member, as the host gives it
    gValue[0] = 'a';
    QXObject items = &gItems;
    std::memcpy(gValue + 1, &items, sizeof items);
    return gValue + 1;
  }
  if (o == &gItems && std::strcmp(p, "COUNT") == 0) {
    gValue[0] = 'N';
    const double count = 2;
    std::memcpy(gValue + 1, &count, sizeof count);
    return gValue + 1;
  }
  if (o == &gButton && std::strcmp(p, "CAPTION") == 0) {
    gValue[0] = 'C';
    std::strcpy(gValue + 1, gCaption.c_str());
    return gValue + 1;
  }
  return nullptr;
}
void WriteProperty(TEngineContext*, QXObject o, const char* p, const void* v) {
  if (o == &gButton && std::strcmp(p, "CAPTION") == 0) gCaption = static_cast<const char*>(v);
}
const char* CallMethod(TEngineContext*, QXObject o, const char* m, int32_t n, const char* types, void** args) {
  gCalls.push_back(std::string(m) + "/" + std::to_string(n) + (n ? std::string(1, types[1]) : ""));
  gCalledObjects.push_back(o);
  (void)args;
  gValue[0] = 'C';
  std::strcpy(gValue + 1, "clicked");
  return gValue;
}
std::vector<std::string> gPrinted, gErrors;
void Printf(TEngineContext*, const char* t) { gPrinted.push_back(t); }
void AddCompile(TEngineContext*, int32_t code, int32_t, const char* t) {
  gErrors.push_back(std::to_string(code) + " " + t);
}
void ShowError(TEngineContext*, int32_t code, const char* m, const char*, QXObject, QXObject, QXObject) {
  gErrors.push_back(std::to_string(code) + " " + m);
}

// An engine context whose objects are the host routines above, started as
// Instance; with Forms, names of forms are resolved through GetFormObject.
struct TObjectEngine {
  std::string Defs = talvex::DefaultDefinitionsText();
  TEngineContext* ctx = static_cast<TEngineContext*>(std::calloc(1, sizeof(TEngineContext)));
  TObjectEngine(const char* Instance, bool Forms) {
    ctx->QX_GetObject = GetObject;
    if (Forms) ctx->QX_GetFormObject = GetFormObject;
    ctx->QX_HasProperty = HasProperty;
    ctx->QX_GetMethod = GetMethod;
    ctx->QX_ReadProperty = ReadProperty;
    ctx->QX_WriteProperty = WriteProperty;
    ctx->QX_CallMethod = CallMethod;
    ctx->QX_Printf = Printf;
    ctx->QX_AddCompileResult = AddCompile;
    ctx->QX_ShowError = ShowError;
    ctx->InterfaceNo = kTalvexInterfaceNo;
    ctx->InstanceName = Instance;
    ctx->Definitions = Defs.c_str();
    newthread(ctx);
    gCalls.clear();
    gCalledObjects.clear();
    gErrors.clear();
    gPrinted.clear();
  }
  ~TObjectEngine() {
    delthread(ctx);
    std::free(ctx);
  }
};

TEST(ObjectPaths, CompileAndRun) {
  TObjectEngine E("OBJ", false);
  TEngineContext* ctx = E.ctx;

  std::string code =
      ctx->ENG_qxintcompile(ctx, "? BTN.CAPTION\nBTN.CAPTION = 'New'\n? BTN.CLICK(1)\n? NOPE.X", "orders");
  EXPECT_EQ(
      "4.INTSAY\t|0\t|1\t|0\t%0.CAPTION\n3.ASSIGN\t%0.CAPTION\t'New'\n"
      "4.INTSAY\t|0\t|1\t|0\t\\A,15.ORDERS.BTN.CLICK,|1\a\n4.INTSAY\t|0\t|1\t|0\tNOPE.X\n"
      "2.NONE\n2.OBJ\tORDERS.BTN",
      code);
  ASSERT_EQ(1u, gErrors.size());
  EXPECT_EQ("117 NOPE", gErrors[0]);
  gErrors.clear();
  code = ctx->ENG_qxintcompile(ctx, "? BTN.CAPTION\nBTN.CAPTION = 'New'\n? BTN.CAPTION\n? BTN.CLICK(1)", "orders");
  ctx->ENG_qxintrun(ctx, "P", code.c_str(), "orders", nullptr);
  EXPECT_TRUE(gErrors.empty());
  ASSERT_EQ(3u, gPrinted.size());
  EXPECT_EQ("OK", gPrinted[0]);
  EXPECT_EQ("New", gPrinted[1]);
  EXPECT_EQ("clicked", gPrinted[2]);
  ASSERT_EQ(1u, gCalls.size());
  EXPECT_EQ("CLICK/1N", gCalls[0]);

  // A variable holding the form reaches its components and their properties,
  // locally and globally; a missing part is error 118.
  ctx->QX_GetFormObject = GetFormObject;
  gPrinted.clear();
  gErrors.clear();
  gCaption = "OK";
  QXObject form = &gForm;
  char globalName[] = "gf"; // upper-cased in place
  ctx->ENG_qxsetvar(ctx, globalName, &form, 'p');
  code = ctx->ENG_qxintcompile(ctx, "f = ORDERS\n? f.BTN.CAPTION\n? GF.BTN.CAPTION\n? f.NOPE.CAPTION\n", "orders");
  gErrors.clear(); // the compiler notes that GF is no form; it is resolved when it runs
  ctx->ENG_qxintrun(ctx, "P", code.c_str(), "orders", nullptr);
  EXPECT_EQ((std::vector<std::string>{"OK", "OK"}), gPrinted);
  ASSERT_EQ(1u, gErrors.size());
  EXPECT_EQ(0u, gErrors[0].rfind("118 ", 0)) << gErrors[0];
}

// A chain of members ending in a method: each member between the object and
// the method is read as an object and the method called on the last one; a
// member that is no object is error 118.
TEST(ObjectPaths, ChainedMembersEndInTheirMethod) {
  TObjectEngine E("CHAIN", true);
  TEngineContext* ctx = E.ctx;
  // A variable holding the button, and the form's button by its path.
  QXObject button = &gButton;
  char globalName[] = "gb"; // upper-cased in place
  ctx->ENG_qxsetvar(ctx, globalName, &button, 'p');
  std::string code = ctx->ENG_qxintcompile(
      ctx, "GB.ITEMS.ADD('x')\n? GB.ITEMS.ADD('y')\n? ORDERS.BTN.ITEMS.ADD('z')\nGB.CAPTION.ADD('w')\n", "orders");
  gErrors.clear(); // the compiler notes that GB is no form; it is resolved when it runs
  ctx->ENG_qxintrun(ctx, "P", code.c_str(), "orders", nullptr);
  EXPECT_EQ((std::vector<std::string>{"ADD/1C", "ADD/1C", "ADD/1C"}), gCalls);
  EXPECT_EQ((std::vector<QXObject>{&gItems, &gItems, &gItems}), gCalledObjects);
  EXPECT_EQ((std::vector<std::string>{"clicked", "clicked"}), gPrinted);
  ASSERT_EQ(1u, gErrors.size());
  EXPECT_EQ(0u, gErrors[0].rfind("118 CAPTION", 0)) << gErrors[0];
}

// A member read on a variable holding a host list (L.COUNT) reads the list's
// member, and a path through a list member (B.ITEMS.COUNT) reads on.
TEST(ObjectPaths, MembersOfAHeldListAndPathsThroughOne) {
  TObjectEngine E("LISTS", true);
  TEngineContext* ctx = E.ctx;
  QXObject button = &gButton;
  char globalName[] = "gb"; // upper-cased in place
  ctx->ENG_qxsetvar(ctx, globalName, &button, 'p');
  std::string code =
      ctx->ENG_qxintcompile(ctx, "l = GB.ITEMS\n? l.COUNT + 1\n? GB.ITEMS.COUNT * 10\n? TYPE('l')\n", "orders");
  gErrors.clear();
  ctx->ENG_qxintrun(ctx, "P", code.c_str(), "orders", nullptr);
  EXPECT_TRUE(gErrors.empty()) << (gErrors.empty() ? "" : gErrors[0]);
  ASSERT_EQ(3u, gPrinted.size());
  EXPECT_EQ(std::stod(gPrinted[0]), 3);
  EXPECT_EQ(std::stod(gPrinted[1]), 20);
  EXPECT_EQ(gPrinted[2], "a");
}

TEST(SystemVariables, AbbreviatedNamesReadTheirEntry) {
  auto* ctx = static_cast<TEngineContext*>(std::calloc(1, sizeof(TEngineContext)));
  ctx->QX_ShowError = ShowError;
  ctx->InterfaceNo = kTalvexInterfaceNo;
  ctx->InstanceName = "SYS";
  std::string defs = talvex::DefaultDefinitionsText();
  ctx->Definitions = defs.c_str();
  newthread(ctx);
  struct Case {
    const char* name;
    char letter;
  };
  // Entries with storage of their own answer to a prefix; the host's keys do not.
  const Case cases[] = {{"_DEC", 'N'},  {"_ERR_C", 'N'}, {"_DATE_T", 'N'},
                        {"_STAT", 'C'}, {"_USER", 'U'},  {"_SYS_D", 'U'}};
  for (const Case& c : cases) {
    void* out = nullptr;
    std::string e = c.name;
    EXPECT_EQ(c.letter, ctx->ENG_qxexpr(ctx, e.data(), '$', &out, "F", nullptr)) << c.name;
  }
  delthread(ctx);
  std::free(ctx);
}

} // namespace
