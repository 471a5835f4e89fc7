// Data fields of the current table hide memory variables and take assignments.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "talvex/definitions.h"
#include "talvex/runtime.h"

extern "C" void newthread(TEngineContext*);
extern "C" void delthread(TEngineContext*);

namespace {

int gTable;
std::string gField = "from table";
std::vector<std::string> gOut, gErrors;

bool gClosed = false; // no table open
std::map<std::string, std::string> gPrograms;

QXObject CurrentTable(TEngineContext*, const char* form) {
  return !gClosed && std::strcmp(form, "F") == 0 ? &gTable : nullptr;
}
const char* GetProgram(TEngineContext*, const char* form, const char* procedure, int32_t) {
  auto it = gPrograms.find(std::string(form) + "." + procedure);
  return it == gPrograms.end() ? "" : it->second.c_str();
}
int32_t GetField(TEngineContext*, QXObject table, const char* name, const void** data, char* type) {
  if (table == &gTable && std::strcmp(name, "NAME") == 0) {
    *data = gField.c_str();
    *type = 'C';
    return int32_t(gField.size());
  }
  *type = 'U';
  return 0;
}
char FieldType(TEngineContext*, QXObject table, const char* name) {
  return table == &gTable && std::strcmp(name, "NAME") == 0 ? 'C' : 'U';
}
void Replace(TEngineContext*, QXObject table, const char* name, const void* value) {
  if (table == &gTable && std::strcmp(name, "NAME") == 0) gField = static_cast<const char*>(value);
}
void Printf(TEngineContext*, const char* t) { gOut.push_back(t); }
void ShowError(TEngineContext*, int32_t code, const char* m, const char*, QXObject, QXObject, QXObject) {
  gErrors.push_back(std::to_string(code) + " " + m);
}

TEST(Fields, HideVariablesAndTakeAssignments) {
  auto* ctx = static_cast<TEngineContext*>(std::calloc(1, sizeof(TEngineContext)));
  ctx->QX_GetCurrentTable = CurrentTable;
  ctx->QX_GetField = GetField;
  ctx->QX_GetFieldType = FieldType;
  ctx->QX_Replace = Replace;
  ctx->QX_Printf = Printf;
  ctx->QX_ShowError = ShowError;
  ctx->InterfaceNo = kTalvexInterfaceNo;
  ctx->InstanceName = "FIELDS";
  static const std::string definitions = talvex::DefaultDefinitionsText();
  ctx->Definitions = definitions.c_str();
  newthread(ctx);
  char name[] = "NAME";
  ctx->ENG_qxsetvar(ctx, name, "from variable", 'C');
  std::string code = ctx->ENG_qxintcompile(ctx, "EXTERNAL name\n? name\nname = 'written'\n? name\nname = 5", "F");
  ctx->ENG_qxintrun(ctx, "P", code.c_str(), "F", nullptr);
  EXPECT_EQ((std::vector<std::string>{"from table", "written"}), gOut);
  EXPECT_EQ("written", gField);
  ASSERT_EQ(1u, gErrors.size());
  EXPECT_EQ("122 NAME", gErrors[0]);
  delthread(ctx);
  std::free(ctx);
}

// A name read by a statement that runs again and again finds what the lookup
// finds at that moment: the field while a table is open, else the latest
// variable of that name.
TEST(Fields, RepeatedNameFollowsTablesAndNewVariables) {
  auto* ctx = static_cast<TEngineContext*>(std::calloc(1, sizeof(TEngineContext)));
  ctx->QX_GetCurrentTable = CurrentTable;
  ctx->QX_GetField = GetField;
  ctx->QX_GetProgram = GetProgram;
  ctx->QX_Printf = Printf;
  ctx->QX_ShowError = ShowError;
  ctx->InterfaceNo = kTalvexInterfaceNo;
  ctx->InstanceName = "NAMES";
  static const std::string definitions = talvex::DefaultDefinitionsText();
  ctx->Definitions = definitions.c_str();
  newthread(ctx);
  gOut.clear();
  gErrors.clear();
  gField = "from table";
  gClosed = true;
  char name[] = "NAME";
  ctx->ENG_qxsetvar(ctx, name, "from variable", 'C');
  gPrograms["F.SHOW"] = gPrograms["F.HIDE"] = "2";
  gPrograms["F.SHOW"] =
      ctx->ENG_qxintcompile(ctx, "EXTERNAL name\nn = 0\nDO WHILE n < 2\n? name\nn = n + 1\nENDDO", "F");
  gPrograms["F.HIDE"] = ctx->ENG_qxintcompile(ctx, "PARAMETERS name\nSHOW()", "F");
  std::string main = ctx->ENG_qxintcompile(ctx, "SHOW()\nHIDE('from parameter')\nSHOW()", "F");
  ctx->ENG_qxintrun(ctx, "P", main.c_str(), "F", nullptr);
  gClosed = false;
  ctx->ENG_qxintrun(ctx, "P", main.c_str(), "F", nullptr);
  gClosed = true;
  ctx->ENG_qxintrun(ctx, "P", main.c_str(), "F", nullptr);
  std::vector<std::string> variable(2, "from variable"), parameter(2, "from parameter"), field(6, "from table");
  std::vector<std::string> want;
  for (auto* part : {&variable, &parameter, &variable, &field, &variable, &parameter, &variable})
    want.insert(want.end(), part->begin(), part->end());
  EXPECT_EQ(want, gOut);
  EXPECT_TRUE(gErrors.empty()) << gErrors[0];
  gClosed = false;
  delthread(ctx);
  std::free(ctx);
}

// An array element read or written again and again in a loop goes to the
// array only while no field of the open table hides its name: once the table
// opens (printing "open" opens it) the name finds the field's text, no array.
TEST(Fields, HideArraysInLoops) {
  auto* ctx = static_cast<TEngineContext*>(std::calloc(1, sizeof(TEngineContext)));
  ctx->QX_GetCurrentTable = CurrentTable;
  ctx->QX_GetField = GetField;
  ctx->QX_Printf = [](TEngineContext*, const char* t) {
    gOut.push_back(t);
    if (std::strcmp(t, "open") == 0) gClosed = false;
  };
  ctx->QX_ShowError = ShowError;
  ctx->InterfaceNo = kTalvexInterfaceNo;
  ctx->InstanceName = "ARRAYS";
  static const std::string definitions = talvex::DefaultDefinitionsText();
  ctx->Definitions = definitions.c_str();
  newthread(ctx);
  gField = "from table";
  const char* make = "PUBLIC name\nARRAY('name', 2)\nname[1] = 'element'\nn = 0\nDO WHILE n < 3\nn = n + 1\n";
  const char* open = "IF n = 2\n? 'open'\nENDIF\nENDDO";
  struct Case {
    std::string body;
    std::vector<std::string> printed;
    const char* error;
  };
  const Case cases[] = {
      {"x = name[1]\n? x\n", {"element", "element", "open"}, "75 ARRAY READ"},
      {"name[2] = n\n? name[2]\n", {"1", "2", "open"}, "75 ARRAY SET"},
  };
  for (const Case& c : cases) {
    gClosed = true;
    gOut.clear();
    gErrors.clear();
    std::string code = ctx->ENG_qxintcompile(ctx, (make + c.body + open).c_str(), "F");
    ctx->ENG_qxintrun(ctx, "P", code.c_str(), "F", nullptr);
    EXPECT_EQ(c.printed, gOut) << c.body;
    ASSERT_EQ(1u, gErrors.size()) << c.body;
    EXPECT_EQ(c.error, gErrors[0]);
  }
  EXPECT_EQ("from table", gField);
  gClosed = false;
  delthread(ctx);
  std::free(ctx);
}

} // namespace
