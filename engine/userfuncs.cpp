// User, right and login built-ins: each asks one host slot about the current
// user, the user's groups and rights, or logs in and out; the engine keeps no
// user data of its own.
#include <string>

#include "strfuncs_wire.h"

namespace talvex::lib {
namespace {

void Accgroup(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 1, "CC", "ACCGROUP")) {
    SetResultLogical(ctx, false);
    return;
  }
  const char* level = textOrNil(ctx, 2);
  bool ok = ctx->QX_AccGroup && ctx->QX_AccGroup(ctx, ArgCText(ctx, 1), level ? level[0] : '\0');
  SetResultLogical(ctx, ok);
}

void Getgroup(TEngineContext* ctx) {
  const char* user = textOrNil(ctx, 1);
  if (!user && ctx->EngineText185[0]) user = ctx->EngineText185;
  resultHostText(ctx, ctx->QX_GetGroup ? ctx->QX_GetGroup(ctx, user) : nullptr);
}

QXObject currentTable(TEngineContext* ctx) {
  return ctx->QX_GetCurrentTable ? ctx->QX_GetCurrentTable(ctx, ctx->FormName) : nullptr;
}

void Accright(TEngineContext* ctx) {
  QXObject table = currentTable(ctx);
  SetResultLogical(ctx, table && ctx->QX_AccRight && (uint8_t(ctx->QX_AccRight(ctx, table)) != 0));
}

void Getright(TEngineContext* ctx) {
  std::string table;
  if (const char* t = textOrNil(ctx, 1))
    table = t;
  else if (ctx->QX_GetCurrentTableName)
    if (const char* alias = ctx->QX_GetCurrentTableName(ctx, ctx->FormName)) table = alias;
  std::string database;
  if (const char* d = textOrNil(ctx, 2)) database = d;
  if (database.empty())
    database.assign(ctx->DefaultDatabase, strnlen(ctx->DefaultDatabase, sizeof ctx->DefaultDatabase));
  int32_t right = ctx->QX_GetRight ? ctx->QX_GetRight(ctx, database.c_str(), table.c_str()) : 0;
  char c = char(right & 0xFF);
  SetResultText(ctx, c ? std::string(1, c) : std::string());
}

void Getuser(TEngineContext* ctx) { SetResultLogical(ctx, ctx->QX_GetUser && ctx->QX_GetUser(ctx)); }

void Loginqx(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 2, "CC", "LOGINQX")) {
    SetResultLogical(ctx, false);
    return;
  }
  SetResultLogical(ctx, ctx->QX_Login && ctx->QX_Login(ctx, ArgCText(ctx, 1), ArgCText(ctx, 2)));
}

void Logoutqx(TEngineContext* ctx) { SetResultLogical(ctx, ctx->QX_Logout && ctx->QX_Logout(ctx) != 0); }

void Logindb(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 3, "CCC", "LOGINDB")) {
    SetResultLogical(ctx, false);
    return;
  }
  SetResultLogical(ctx, ctx->QX_LoginDB && ctx->QX_LoginDB(ctx, ArgCText(ctx, 1), ArgCText(ctx, 2), ArgCText(ctx, 3)));
}

void Logoutdb(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 1, "C", "LOGOUTDB")) {
    SetResultLogical(ctx, false);
    return;
  }
  SetResultLogical(ctx, ctx->QX_LogoutDB && ctx->QX_LogoutDB(ctx, ArgCText(ctx, 1)));
}

void Whoami(TEngineContext* ctx) {
  const char* resource = textOrNil(ctx, 1);
  resultHostText(ctx, ctx->QX_Whoami ? ctx->QX_Whoami(ctx, resource ? resource : "") : nullptr);
}

void Getipaddr(TEngineContext* ctx) { resultHostText(ctx, ctx->QX_GetIPAddr ? ctx->QX_GetIPAddr(ctx) : nullptr); }

TALVEX_BUILTIN(ACCGROUP, Accgroup);
TALVEX_BUILTIN(GETGROUP, Getgroup);
TALVEX_BUILTIN(ACCRIGHT, Accright);
TALVEX_BUILTIN(GETRIGHT, Getright);
TALVEX_BUILTIN(GETUSER, Getuser);
TALVEX_BUILTIN(LOGINQX, Loginqx);
TALVEX_BUILTIN(LOGOUTQX, Logoutqx);
TALVEX_BUILTIN(LOGINDB, Logindb);
TALVEX_BUILTIN(LOGOUTDB, Logoutdb);
TALVEX_BUILTIN(WHOAMI, Whoami);
TALVEX_BUILTIN(GETIPADDR, Getipaddr);

} // namespace
} // namespace talvex::lib
