// Dialog, tool and store built-ins: the host's message dialogs and tool
// windows, the cursor, ending the application, a few environment values,
// database aliases and structure files, the current table's structure and
// records of the project store files.
#include <algorithm>
#include <cstring>
#include <string>

#include "strfuncs_wire.h"
#include "talvex/errorcodes.h"
#include "textfiles.h"

namespace talvex::lib {
namespace {

constexpr size_t kStructureLineLimit = 4096;

void Sure(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 1, "C", "SURE")) return;
  int32_t answer = ctx->QX_Question ? ctx->QX_Question(ctx, -1, ArgCText(ctx, 1), textOrNil(ctx, 2),
                                                       optionalInt(ctx, 3, -1), optionalInt(ctx, 4, -1))
                                    : 0;
  SetResultText(ctx, answer == 1 ? "Y" : answer == 2 ? "C" : "N");
}

void message(TEngineContext* ctx, int32_t defaultPosition) {
  if (ctx->QX_Message)
    ctx->QX_Message(ctx, -1, ArgType(ctx, 1) == 'C' ? ArgCText(ctx, 1) : "", textOrNil(ctx, 2),
                    optionalInt(ctx, 3, defaultPosition), optionalInt(ctx, 4, defaultPosition));
}

void Warning(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 1, "C", "WARNING")) return;
  message(ctx, -1);
}

void Message(TEngineContext* ctx) { message(ctx, 0); }

void Message2(TEngineContext* ctx) {
  if (ctx->QX_Message2)
    ctx->QX_Message2(ctx, optionalInt(ctx, 1, 0), textOrNil(ctx, 2), textOrNil(ctx, 3), optionalInt(ctx, 4, -1),
                     optionalInt(ctx, 5, -1));
}

void Phrase(TEngineContext* ctx) {
  if (ctx->QX_Phrase) ctx->QX_Phrase(ctx, optionalInt(ctx, 1, 0));
}

void callVoid(TEngineContext* ctx, QX_Void_t slot) {
  if (slot) slot(ctx);
}
void Calculator(TEngineContext* ctx) { callVoid(ctx, ctx->QX_Calculator); }
void Calendar(TEngineContext* ctx) { callVoid(ctx, ctx->QX_Calendar); }
void Clock(TEngineContext* ctx) { callVoid(ctx, ctx->QX_Clock); }
void Watch(TEngineContext* ctx) { callVoid(ctx, ctx->QX_Watch); }
void Userinfo(TEngineContext* ctx) { callVoid(ctx, ctx->QX_UserInfo); }

void Packswin(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 1, "C", "PACKSWIN")) return;
  std::string table = optionalText(ctx, 2, "");
  if (ctx->QX_PacksWin) ctx->QX_PacksWin(ctx, ArgCText(ctx, 1), table.c_str());
}

void Wcursor(TEngineContext* ctx) {
  if (ctx->QX_SetCursor) ctx->QX_SetCursor(ctx, optionalInt(ctx, 1, 0) & 0xFF);
  if (ctx->QX_InKey) ctx->QX_InKey(ctx, -1);
}

// Only a run that reports its errors ends the application: an expression
// evaluated for its type alone, or a run already aborting, does not.
void Quit(TEngineContext* ctx) {
  if (ctx->ReportErrors && ctx->Status1 < kAbortStatus && ctx->QX_Quit) ctx->QX_Quit(ctx);
}

void Qxhandle(TEngineContext* ctx) { SetResultNumber(ctx, ctx->QX_Handle ? double(ctx->QX_Handle(ctx)) : 0); }

void Station(TEngineContext* ctx) {
  SetResultText(ctx, std::string(ctx->Station, strnlen(ctx->Station, sizeof ctx->Station)));
}

void Locktime(TEngineContext* ctx) {
  if (ctx->QX_DBTimeOut) ctx->QX_DBTimeOut(ctx, optionalInt(ctx, 1, 5));
}

void Getprint(TEngineContext* ctx) {
  resultHostText(ctx, ctx->QX_GetPrint ? ctx->QX_GetPrint(ctx, optionalInt(ctx, 1, 0) & 0xFF) : nullptr);
}

void Addalias(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 2, "CC", "ADDALIAS")) return;
  SetResultLogical(ctx, ctx->QX_AddAlias && ctx->QX_AddAlias(ctx, ArgCText(ctx, 1), ArgCText(ctx, 2)));
}

void Delalias(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 1, "C", "DELALIAS")) return;
  SetResultLogical(ctx, ctx->QX_DeleteAlias && ctx->QX_DeleteAlias(ctx, ArgCText(ctx, 1)));
}

void Updalias(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 2, "CC", "UPDALIAS")) return;
  const int32_t* answer = ctx->QX_UpdAlias ? ctx->QX_UpdAlias(ctx, ArgCText(ctx, 1), ArgCText(ctx, 2)) : nullptr;
  SetResultLogical(ctx, answer && *answer == 1);
}

void Aliaspath(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 1, "C", "ALIASPATH")) return;
  resultHostText(ctx, ctx->QX_AliasPath ? ctx->QX_AliasPath(ctx, ArgCText(ctx, 1)) : nullptr);
}

void structureFile(TEngineContext* ctx, QX_Stru_t slot, const char* name) {
  if (!ArgCheck(ctx, 2, "CC", name)) return;
  bool flag = optionalText(ctx, 3, "T") == "T";
  SetResultLogical(ctx, slot && slot(ctx, ArgCText(ctx, 1), ArgCText(ctx, 2), flag ? 1 : 0));
}
void Savestru(TEngineContext* ctx) { structureFile(ctx, ctx->QX_SaveStru, "SAVESTRU"); }
void Reststru(TEngineContext* ctx) { structureFile(ctx, ctx->QX_RestStru, "RESTSTRU"); }

// The current table's structure into an engine array: one element per field
// line, a line of several parts (commas) a sub-array of them.
void Getstru(TEngineContext* ctx) {
  if (ArgType(ctx, 1) != 'A' || !ArgArray(ctx, 1)) {
    RaiseError(ctx, kErrBadArray, "Not An Array!", "GETSTRU");
    return;
  }
  QXObject table = ctx->QX_GetCurrentTable ? ctx->QX_GetCurrentTable(ctx, ctx->FormName) : nullptr;
  if (!table || !ctx->QX_GetStructure) return;
  const char* answer = ctx->QX_GetStructure(ctx, table);
  std::string text = answer ? answer : "";
  std::replace(text.begin(), text.end(), ',', '\t');
  TTokenList* list = ArgArray(ctx, 1);
  list->Clear();
  std::vector<std::string> lines = SplitLines(text, kStructureLineLimit);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find('\t') == std::string::npos) {
      list->SetText(uint32_t(i), lines[i]);
      continue;
    }
    TTokenList* row = list->GetOrCreateList(uint32_t(i));
    std::vector<std::string> parts = SplitAt(lines[i], '\t', false);
    for (size_t k = 0; k < parts.size(); ++k) row->SetText(uint32_t(k), parts[k]);
  }
}

void Copyfile(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 2, "CC", "COPYFILE")) return;
  int32_t mode = optionalInt(ctx, 3, 0) & 0xFF;
  bool flag = optionalText(ctx, 4, "T") == "T";
  SetResultLogical(ctx, ctx->QX_CopyFile && ctx->QX_CopyFile(ctx, ArgCText(ctx, 1), ArgCText(ctx, 2), mode, flag));
}

void Qxscopy(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 4, "CCCC", "QXSCOPY")) return;
  const char* answer =
      ctx->QX_QxsCopy ? ctx->QX_QxsCopy(ctx, ArgCText(ctx, 1), ArgCText(ctx, 2), ArgCText(ctx, 3), ArgCText(ctx, 4)[0])
                      : nullptr;
  // A tagged answer: the letter L stands before T or F.
  SetResultLogical(ctx, answer && answer[-1] == 'L' && answer[0] == 'T');
}

void Qxslist(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 2, "CC", "QXSLIST")) return;
  resultHostText(ctx, ctx->QX_QxsList ? ctx->QX_QxsList(ctx, ArgCText(ctx, 1), ArgCText(ctx, 2)[0]) : nullptr);
}

TALVEX_BUILTIN(SURE, Sure);
TALVEX_BUILTIN(WARNING, Warning);
TALVEX_BUILTIN(MESSAGE, Message);
TALVEX_BUILTIN(MESSAGE2, Message2);
TALVEX_BUILTIN(PHRASE, Phrase);
TALVEX_BUILTIN(CALCULATOR, Calculator);
TALVEX_BUILTIN(CALENDAR, Calendar);
TALVEX_BUILTIN(CLOCK, Clock);
TALVEX_BUILTIN(WATCH, Watch);
TALVEX_BUILTIN(USERINFO, Userinfo);
TALVEX_BUILTIN(PACKSWIN, Packswin);
TALVEX_BUILTIN(WCURSOR, Wcursor);
TALVEX_BUILTIN(QUIT, Quit);
TALVEX_BUILTIN(QXHANDLE, Qxhandle);
TALVEX_BUILTIN(STATION, Station);
TALVEX_BUILTIN(LOCKTIME, Locktime);
TALVEX_BUILTIN(GETPRINT, Getprint);
TALVEX_BUILTIN(ADDALIAS, Addalias);
TALVEX_BUILTIN(DELALIAS, Delalias);
TALVEX_BUILTIN(UPDALIAS, Updalias);
TALVEX_BUILTIN(ALIASPATH, Aliaspath);
TALVEX_BUILTIN(SAVESTRU, Savestru);
TALVEX_BUILTIN(RESTSTRU, Reststru);
TALVEX_BUILTIN(GETSTRU, Getstru);
TALVEX_BUILTIN(COPYFILE, Copyfile);
TALVEX_BUILTIN(QXSCOPY, Qxscopy);
TALVEX_BUILTIN(QXSLIST, Qxslist);

} // namespace
} // namespace talvex::lib
