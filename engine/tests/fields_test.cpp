// Data fields of the current table hide memory variables and take assignments.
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

int gTable;
std::string gField = "from table";
std::vector<std::string> gOut, gErrors;

QXObject CurrentTable(TEngineContext*, const char* form) { return std::strcmp(form, "F") == 0 ? &gTable : nullptr; }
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

} // namespace
