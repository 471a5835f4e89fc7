// Commands over many records (COPY, TOTAL, SUM, REPLACE ALL, DELETE/RECALL
// with a scope), index and setting built-ins, and the listing commands.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "talvex/builtins.h"
#include "talvex/errorcodes.h"
#include "rtl/paths.h"
#include "rtl/sysutils.h"
#include "talvex/runtime.h"
#include "textfiles.h"
#include "workareas.h"

namespace talvex {
namespace {

constexpr int kErrNotOpen = 135;
constexpr int kErrTagNotOpen = 155;

std::string Upper(std::string_view s) {
  std::string r(s);
  // The cast is needed because toupper is undefined for negative values, which bytes above 127 are
  // where char is signed.
  for (char& c : r) c = char(std::toupper(static_cast<unsigned char>(c)));
  return r;
}
// An argument of type 'U' counts as left out, so a later optional argument can be given without
// the ones before it.
bool Present(TEngineContext* ctx, int i) { return ArgCount(ctx) >= i && ArgType(ctx, i) != 'U'; }
std::string TextArg(TEngineContext* ctx, int i) {
  return Present(ctx, i) ? std::string(ArgText(ctx, i)) : std::string();
}
std::string Database(TEngineContext* ctx, int i) {
  std::string d = TextArg(ctx, i);
  // The default name is read for at most 32 bytes, as the field may be full and then carries no
  // terminating zero.
  return d.empty() ? std::string(ctx->DefaultDatabase, strnlen(ctx->DefaultDatabase, 32)) : d;
}
// False once an error stopped the statement: one that nobody catches marks the
// running procedure to end (Status1) while the expression that raised it runs
// to its end, so a walk must look at both to stop at the record that failed.
bool Running(TEngineContext* ctx) { return ctx->Status1 < kAbortStatus && ctx->Status2 < kAbortStatus; }
std::string Padded(long long v, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%*lld", width, v);
  return buf;
}

// A logical expression evaluated on the current record: true when empty.
bool Holds(TEngineContext* ctx, std::string& source) {
  if (source.empty()) return true;
  // ExpRun leaves its result on the variable store. The old top is put back at the end, so a loop
  // over many records does not make the store grow.
  int top = ctx->VarStore->top;
  int32_t place = ExpRun(ctx, source.data(), '&');
  bool v = false;
  if (place && PlaceType(ctx, place) == 'L') {
    char c = *static_cast<const char*>(PlaceValue(ctx, place));
    v = c == 'T' || c == 'Y';
  } else if (place && Running(ctx)) {
    // A result that is not logical raises an error naming the expression, unless an earlier error
    // already stopped the run; one failure is thus reported once. The condition counts as false.
    RaiseError(ctx, kErrLogicalType, source.c_str());
  }
  ctx->VarStore->top = top;
  return v;
}

// A numeric expression on the current record; a text counts by its leading number.
double NumberOf(TEngineContext* ctx, std::string& source) {
  // "12 pcs" counts as 12 and "abc" as 0; logicals, dates and failed evaluations count as 0. The
  // value is copied out before the store's top goes back.
  int top = ctx->VarStore->top;
  int32_t place = ExpRun(ctx, source.data(), '&');
  double d = 0;
  if (place) {
    char t = PlaceType(ctx, place);
    const void* v = PlaceValue(ctx, place);
    if (t == 'N')
      std::memcpy(&d, v, sizeof d);
    else if (t == 'C')
      d = std::strtod(static_cast<const char*>(v), nullptr);
  }
  ctx->VarStore->top = top;
  return d;
}

// A name alone (no alias, path or operator): it may name a field of the table.
bool PlainName(std::string_view s) {
  // "QTY" passes; "A->QTY", "QTY*2" and "1" do not and are left to the expression evaluator.
  if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

// The number a field of `table` holds as NumberOf reads it, through the place
// found for the command; false when the name is no field of the table (the
// expression is then evaluated as written).
bool FieldNumber(TEngineContext* ctx, QXObject table, const std::string& name, int32_t& place, double& value) {
  const void* data = nullptr;
  char type = 'U';
  int32_t len = ctx->QX_GetFieldAt(ctx, table, name.c_str(), &place, &data, &type);
  if (type == 'N' && data) {
    std::memcpy(&value, data, sizeof value);
  } else if ((type == 'C' || type == 'M') && data) {
    // The host gives a length, so the bytes are copied into a terminated string before strtod
    // reads them.
    value = std::strtod(std::string(static_cast<const char*>(data), size_t(std::max(0, len))).c_str(), nullptr);
  } else if (type == 'L' || type == 'D') {
    // Logicals and dates count as 0, as in NumberOf; returning false would only send the caller
    // the slow way to the same 0.
    value = 0;
  } else {
    return false;
  }
  return true;
}

// Progress through the host's message slot while SET TALK is on.
struct TProgress {
  // Tied to a scope: the constructor opens the message with 0, Step sends a running count and the
  // destructor closes it with -1, also on an early return. open remembers whether the message was
  // shown, so a change of the setting midway does not unbalance the calls.
  TEngineContext* ctx;
  bool open = false;
  long long count = 0;
  explicit TProgress(TEngineContext* c) : ctx(c) {
    if (TalkQuery(ctx) && ctx->ENG_qxmessage) {
      const char* text = ctx->QX_GetErrorText ? ctx->QX_GetErrorText(ctx, 60) : "";
      ctx->ENG_qxmessage(ctx, 0, text ? text : "");
      open = true;
    }
  }
  void Step() {
    if (open) ctx->ENG_qxmessage(ctx, int32_t(++count), "");
  }
  ~TProgress() {
    if (open) ctx->ENG_qxmessage(ctx, -1, "");
  }
};

// ---- Scope commands ----

void CopyOrTotal(TEngineContext* ctx, bool total) {
  // Taken before the range, filter and field list of the area are changed for this command.
  TAreaGuard guard(ctx);
  // The first arguments differ: TOTAL takes scope, key and target, COPY takes format, scope and
  // target. From the fourth on they agree: database, FOR text, WHILE text and then the field
  // names.
  if (total ? !ArgCheck(ctx, 3, "NCC", "TOTAL") : !ArgCheck(ctx, 3, "NNC", "COPY")) return;
  if (!ArgValue(ctx, 3) || ArgText(ctx, 3).empty()) {
    RaiseError(ctx, kErrBuiltinFault, total ? "TOTAL" : "COPY");
    return;
  }
  std::string target(ArgText(ctx, 3));
  std::string database = Database(ctx, 4);
  std::string forText = TextArg(ctx, 5), whileText = TextArg(ctx, 6);
  // The WHILE text is turned into a range of the index. If that fails the command ends before a
  // file is written.
  if (!whileText.empty() && !WhileToRange(ctx, whileText)) return;
  if (!forText.empty()) AreaSetFilter(ctx, ("@" + forText).c_str());
  // TOTAL without field names resets the field list first; COPY without them makes no call on the
  // list.
  if (total && ArgCount(ctx) < 7) AreaSetField(ctx, nullptr);
  for (int i = 7; i <= ArgCount(ctx); ++i) AreaSetField(ctx, ArgCText(ctx, i));
  // The data layer walks the table with the condition and the key and cannot
  // stop at a failure: an unknown field, or a name the condition or the key
  // cannot evaluate, is reported once here, on the record the walk starts from.
  for (int i = 7; i <= ArgCount(ctx) && Running(ctx); ++i) {
    std::string name = Upper(Trim(ArgCText(ctx, i)));
    if (AreaFieldType(ctx, name.c_str()) == 'U') RaiseError(ctx, kErrUnknownName, name.c_str());
  }
  // The answer is ignored; the condition is run for the errors it may raise.
  if (Running(ctx) && !forText.empty()) Holds(ctx, forText);
  if (Running(ctx) && total) {
    std::string key = ArgCText(ctx, 2);
    NumberOf(ctx, key); // evaluated for its errors alone
  }
  // The last exit before output: an error found above leaves the target file unwritten.
  if (!Running(ctx)) return;
  if (total) {
    QXObject t = AreaActionTable(ctx);
    std::string file = DataFileName(ctx, target, "DBF");
    if (t) ctx->QX_Total(ctx, t, int32_t(ArgNumber(ctx, 1)), file.c_str(), database.c_str(), ArgCText(ctx, 2));
    return;
  }
  // Format 0 writes a table, 1 a text file and 2 the structure alone; another number does nothing.
  int32_t format = int32_t(ArgNumber(ctx, 1));
  int32_t scope = int32_t(ArgNumber(ctx, 2));
  QXObject t = AreaActionTable(ctx);
  if (!t) return;
  if (format == 0) {
    std::string file = DataFileName(ctx, target, "DBF");
    // This host call takes the scope in a pointer parameter, so the number is carried as a pointer
    // value and points to nothing.
    ctx->QX_Copy(ctx, t, reinterpret_cast<void*>(intptr_t(scope)), file.c_str(), database.c_str());
  } else if (format == 1) {
    // The text file is written as named, in folders matched without regard to case.
    std::string file = ResolvePath(DataFileName(ctx, target, "TXT"));
    ctx->QX_CopySdf(ctx, t, scope, file.c_str());
  } else if (format == 2) {
    std::string file = DataFileName(ctx, target, "DBF");
    ctx->QX_CopyStructure(ctx, t, file.c_str(), database.c_str());
  }
}
void Copy(TEngineContext* ctx) { CopyOrTotal(ctx, false); }
void Total(TEngineContext* ctx) { CopyOrTotal(ctx, true); }

// The extension defaults to TXT but can be given: "ROWS" reads ROWS with TXT, "ROWS.DAT" reads
// ROWS with DAT.
void AppendSdf(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 1, "C", "APPENDSDF")) return;
  std::string name(ArgText(ctx, 1));
  std::string ext = "TXT";
  // The points of a folder part ("..\DATA\ROWS") belong to the folder.
  size_t dot = ExtensionPoint(name);
  if (dot != std::string::npos) {
    // The extension is taken out before the name is shortened, as both come from the same string.
    ext = name.substr(dot + 1);
    name = name.substr(0, dot);
  }
  std::string file = ResolvePath(DataFileName(ctx, name, ext));
  if (QXObject t = AreaActionTable(ctx)) ctx->QX_AppendSdf(ctx, t, file.c_str());
}

void Sum(TEngineContext* ctx) {
  // Checked before the guard and the arguments, so a missing table is reported ahead of a wrong
  // argument.
  if (!AreaTable(ctx)) {
    RaiseError(ctx, kErrNotOpen, "");
    return;
  }
  TAreaGuard guard(ctx);
  if (!ArgCheck(ctx, 2, "NC", "SUM")) {
    SetResultNumber(ctx, 0);
    return;
  }
  long long scope = (long long)ArgNumber(ctx, 1);
  std::string expr(ArgText(ctx, 2));
  std::string forText = TextArg(ctx, 3), whileText = TextArg(ctx, 4);
  if (!whileText.empty() && !WhileToRange(ctx, whileText)) return;
  QXObject t = AreaTable(ctx);
  // A negative scope means all records: the walk starts at the top, and counting down from below
  // zero never meets 0, so only the end of the table or an error stops it. With a WHILE text the
  // position is left as WhileToRange set it.
  if (scope < 0 && whileText.empty()) {
    AreaGoTop(ctx);
    AfterMove(ctx);
  }
  // A constant expression ("1" of COUNT) is read once; a field of the table
  // is found once for the command.
  bool constant = expr == "1";
  // Only a candidate: the name may still be a variable. The first failed FieldNumber clears the
  // flag, and the expression is evaluated from then on.
  bool field = !constant && t && ctx->QX_GetFieldAt && PlainName(expr);
  // Kept outside the loop so that the place the host finds for the field serves the records after
  // the first.
  int32_t place = -1;
  double total = 0;
  // The host walks the records when nothing needs them a record at a time.
  bool on = t && scope != 0 && Running(ctx) && !ctx->QX_Eof(ctx, t);
  // An answer of 1 means that the host took over the walk. It must then be moved with kWalkNext
  // instead of QX_Skip and closed with kWalkEnd.
  bool walk = on && ctx->QX_Walk && ctx->QX_Walk(ctx, t, kWalkRead) == 1;
  while (on && scope != 0 && Running(ctx)) {
    // Running is asked again because the condition itself may have raised the error.
    if (Holds(ctx, forText) && Running(ctx)) {
      double v = 1.0;
      if (!constant && !(field && FieldNumber(ctx, t, expr, place, v))) {
        field = false;
        if (Running(ctx)) v = NumberOf(ctx, expr);
      }
      total += v;
    }
    if (walk) {
      on = ctx->QX_Walk(ctx, t, kWalkNext) == 1;
    } else {
      ctx->QX_Skip(ctx, t, 1);
      on = !ctx->QX_Eof(ctx, t);
    }
    if (ctx->ENG_dbnoop) ctx->ENG_dbnoop(ctx, reinterpret_cast<intptr_t>(t));
    --scope;
  }
  // Reached on an error as well, since the loop ends through its condition; the host's walk is
  // closed on each way out.
  if (walk) ctx->QX_Walk(ctx, t, kWalkEnd);
  SetResultNumber(ctx, total);
}

void ReplAll(TEngineContext* ctx) {
  TAreaGuard guard(ctx);
  if (!ArgCheck(ctx, 3, "NCX", "REPLALL")) return;
  long long scope = (long long)ArgNumber(ctx, 1);
  std::string field = Upper(ArgText(ctx, 2));
  std::string value(ArgText(ctx, 3));
  std::string forText = TextArg(ctx, 4), whileText = TextArg(ctx, 5);
  if (!whileText.empty() && !WhileToRange(ctx, whileText)) return;
  // Checked once up front, so an unknown field is reported before a record has been changed.
  if (AreaFieldType(ctx, field.c_str()) == 'U') {
    RaiseError(ctx, kErrUnknownName, field.c_str());
    return;
  }
  if (scope < 0 && whileText.empty()) AreaGoTop(ctx);
  QXObject t = AreaTable(ctx);
  // A field of the table's own is found once for the command.
  bool direct = ctx->QX_ReplaceAt && field.find("->") == std::string::npos;
  // Starts at -1 and is shared by both ways of writing, so the host's lookup is not repeated for
  // each record.
  int32_t fieldPlace = -1;
  // The host walks the records, each written at once, when nothing needs them
  // a record at a time.
  bool on = t && Running(ctx) && scope != 0 && !ctx->QX_Eof(ctx, t);
  // The host's walk is used only for a field without an alias, because QX_WalkReplace writes to
  // the walked table itself.
  bool walk = on && direct && ctx->QX_Walk && ctx->QX_WalkReplace && ctx->QX_Walk(ctx, t, kWalkWrite) == 1;
  while (on && Running(ctx) && scope != 0) {
    if (Holds(ctx, forText) && Running(ctx)) {
      // The store's top is put back only after the record is written, because v points at the
      // value in the store.
      int top = ctx->VarStore->top;
      int32_t place = ExpRun(ctx, value.data(), '&');
      if (place && Running(ctx)) {
        char letter = PlaceType(ctx, place);
        const void* v = PlaceValue(ctx, place);
        // The expression may have selected another work area, and a result of type 'U' has no
        // value to copy; both go through AreaFieldAssign instead.
        bool here = direct && letter != 'U' && AreaTable(ctx) == t;
        if (walk && here) {
          ctx->QX_WalkReplace(ctx, t, field.c_str(), &fieldPlace, letter, v);
        } else {
          // Without the walk each record is opened for editing, assigned and posted by itself
          // before the table moves on.
          ctx->QX_Edit(ctx, t);
          if (here)
            ctx->QX_ReplaceAt(ctx, t, field.c_str(), &fieldPlace, letter, v);
          else
            AreaFieldAssign(ctx, letter, field, v);
          ctx->QX_Post(ctx, t);
        }
      }
      ctx->VarStore->top = top;
    }
    if (walk) {
      on = ctx->QX_Walk(ctx, t, kWalkNext) == 1;
    } else {
      ctx->QX_Skip(ctx, t, 1);
      on = !ctx->QX_Eof(ctx, t);
    }
    --scope;
  }
  // Closes the host's walk also after an error, like the end of SUM.
  if (walk) ctx->QX_Walk(ctx, t, kWalkEnd);
}

void DelRecall(TEngineContext* ctx) {
  TAreaGuard guard(ctx);
  if (!ArgCheck(ctx, 2, "NN", "DEL_RECALL")) return;
  bool recall = int32_t(ArgNumber(ctx, 1)) != 0;
  long long scope = (long long)ArgNumber(ctx, 2);
  // -1 asks for the deleted setting without changing it; the answer is put back when the command
  // ends.
  int32_t deleted = ctx->ENG_dbsetdele ? ctx->ENG_dbsetdele(ctx, -1) : 0;
  // RECALL has to see deleted records, so the setting that hides them is turned off while it runs.
  if (recall) DeletedSet(ctx, 0);
  std::string forText = TextArg(ctx, 3), whileText = TextArg(ctx, 4);
  if (!whileText.empty() && !WhileToRange(ctx, whileText)) {
    // This early exit has to restore the setting itself, as the line at the end is not reached.
    DeletedSet(ctx, deleted);
    return;
  }
  if (scope < 0 && whileText.empty()) AreaGoTop(ctx);
  QXObject t = AreaTable(ctx);
  {
    // The inner block closes the progress message before the deleted setting is put back.
    TProgress progress(ctx);
    while (t && scope != 0 && Running(ctx) && !ctx->QX_Eof(ctx, t)) {
      progress.Step();
      if (Holds(ctx, forText) && Running(ctx)) {
        // The loop goes on with the record that followed this one: a record
        // that stays in view would be visited again and the loop never end,
        // and a data set moves back to the new last record after a deletion.
        int32_t here = ctx->QX_RecNo(ctx, t);
        ctx->QX_Skip(ctx, t, 1);
        bool last = ctx->QX_Eof(ctx, t);
        int32_t next = ctx->QX_RecNo(ctx, t);
        ctx->QX_Go(ctx, t, here);
        DeleteOrRecall(ctx, recall);
        // Leaves the loop, not the function, so the setting is still restored below.
        if (!Running(ctx)) break;
        if (last) {
          // After the last record there is no number to go to, so the end is reached by stepping
          // past the bottom; the loop condition then sees it.
          ctx->QX_GoBottom(ctx, t);
          ctx->QX_Skip(ctx, t, 1);
        } else {
          ctx->QX_Go(ctx, t, next);
        }
      } else {
        ctx->QX_Skip(ctx, t, 1);
      }
      --scope;
    }
  }
  DeletedSet(ctx, deleted);
}

// Counts the records whose key lies between two texts by setting that range and stepping through
// it, then returns to the record it started on.
void GetRecN(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 1, "CC", "GETRECN")) {
    SetResultNumber(ctx, 0);
    return;
  }
  int32_t record = AreaRecNo(ctx);
  double count = 0;
  if (AreaIndexOrder(ctx) == 0) {
    // Without an index there is no key to limit by. The error is raised, the position is kept and
    // the result is 0.
    RaiseError(ctx, kErrTagNotOpen, "");
  } else {
    QXObject t = AreaTable(ctx);
    if (!t) {
      RaiseError(ctx, kErrNotOpen, "");
      return;
    }
    // The range is the count's own: the guard puts the one in force back, so
    // the record to return to lies inside it again.
    TAreaGuard guard(ctx);
    std::string low(ArgText(ctx, 1));
    // With one argument both ends are the same text, so the range covers that key alone.
    std::string high = ArgCount(ctx) >= 2 ? std::string(ArgText(ctx, 2)) : low;
    ctx->QX_SetWhile(ctx, t, low.c_str(), high.c_str());
    ctx->QX_GoTop(ctx, t);
    while (Running(ctx) && !ctx->QX_Eof(ctx, t)) {
      ++count;
      ctx->QX_Skip(ctx, t, 1);
    }
    AfterMove(ctx);
  }
  AreaGo(ctx, record);
  SetResultNumber(ctx, count);
}

// ---- Index, key and setting built-ins ----

// A flag argument of INDEX ON: a word beginning DESC or UNIQ, or (from the
// UNIQUE/DESCEND syntax rows) a number in position 3 (descending) or 4 (unique).
void IndexOn(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 2, "CC", "INDEXON")) return;
  // A range in force belongs to the present index, so it is cleared before the new one is built.
  if (!AreaGetWhile(ctx, 1).empty()) AreaSetWhile(ctx, "", "");
  std::string indexList;
  int count = ArgCount(ctx);
  // Arguments are read as an expression, its name and its flags, repeated for each index. "NAME",
  // "BYNAME", 1, 0 gives the line BYNAME, NAME, 1, 0 separated by tabs; without a second text the
  // expression is its own name.
  int i = 1;
  while (i <= count) {
    if (ArgType(ctx, i) != 'C') {
      ++i;
      continue;
    }
    std::string expr = Upper(ArgText(ctx, i));
    std::string name = i + 1 <= count && ArgType(ctx, i + 1) == 'C' ? Upper(ArgText(ctx, i + 1)) : expr;
    // Moves past the pair only after the name was read from the next position; the test must match
    // the one above it.
    i += i + 1 <= count && ArgType(ctx, i + 1) == 'C' ? 2 : 1;
    bool desc = false, uniq = false;
    int pos = 0; // numeric flags by position after the pair: descending, unique
    // Takes flags until a text that is neither DESC nor UNIQ in its first four letters; that text
    // starts the next index. Numbers beyond the second are passed over.
    while (i <= count) {
      if (ArgType(ctx, i) == 'N') {
        bool on = ArgNumber(ctx, i) != 0;
        if (pos == 0)
          desc = on;
        else if (pos == 1)
          uniq = on;
        ++pos;
        ++i;
        continue;
      }
      std::string w = Upper(ArgText(ctx, i).substr(0, 4));
      if (w == "DESC")
        desc = true;
      else if (w == "UNIQ")
        uniq = true;
      else
        break;
      ++i;
    }
    indexList += name + "\t" + expr + "\t" + (desc ? "1" : "0") + "\t" + (uniq ? "1" : "0") + "\n";
  }
  QXObject t = AreaActionTable(ctx);
  if (!t) return;
  // All indexes go over in one call, one line for each, so the list must be complete before it.
  ctx->ENG_dbindexall(ctx, t, indexList.c_str());
  AreaGoTop(ctx);
}

// A number part of a numbered key: digits, or a letter for the leading tens.
long long ReadNumberPart(std::string_view s) {
  if (s.empty()) return 0;
  // Digits have codes below 64 and are read as they stand, "07" as 7. A letter stands for the
  // leading tens: in "A5" it is 65 - 55 = 10, times 10, plus 5, so 105.
  if (static_cast<unsigned char>(s[0]) <= 64) return std::atoll(std::string(s).c_str());
  long long p = 1;
  for (size_t k = 1; k < s.size(); ++k) p *= 10;
  return (static_cast<unsigned char>(s[0]) - 55) * p + std::atoll(std::string(s.substr(1)).c_str());
}
std::string ZeroPadded(long long v, int w) {
  std::string digits = std::to_string(v);
  if (int(digits.size()) < w) digits.insert(0, size_t(w) - digits.size(), '0');
  return digits;
}
// The reverse of ReadNumberPart. At width 2, 99 gives "99", 100 gives "A0" and 105 gives "A5", so
// a key keeps its width beyond the last plain number; "Z9" is 359.
std::string WriteNumberPart(long long v, int w) {
  if (w <= 0) return std::string();
  long long limit = 1;
  for (int k = 0; k < w; ++k) limit *= 10;
  if (v < limit) return ZeroPadded(v, w);
  long long p = limit / 10;
  std::string r(1, char(v / p + 55));
  if (w > 1) r += ZeroPadded(v % p, w - 1);
  return r;
}

// Finds the highest key with the prefix, adds the step and, unless told not to, appends a record
// with the new key. With prefix "INV", width 4 and a last key of INV0012, the result is INV0013.
void AutoNo(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 2, "CNLNN", "AUTONO")) {
    SetResultText(ctx, "");
    return;
  }
  std::string prefix(ArgText(ctx, 1));
  int w = std::clamp(int(ArgNumber(ctx, 2)), 0, 17); // the number part fits 64 bits
  bool append = !Present(ctx, 3) || ArgLogical(ctx, 3);
  double start = Present(ctx, 4) ? ArgNumber(ctx, 4) : 1;
  double step = Present(ctx, 5) ? ArgNumber(ctx, 5) : 1;
  int32_t record = AreaRecNo(ctx);
  // Locked before the search and released after the append, so two users cannot read the same last
  // number and both add it.
  AreaFLock(ctx, 18);
  AreaSeek(ctx, prefix.c_str());
  // Without a key of this prefix the start value is used as it stands, without the step.
  if (!AreaEof(ctx) && Running(ctx)) {
    if (!prefix.empty()) {
      std::string next = prefix;
      // "INV" becomes "INW": the soft seek lands behind the keys that start with INV, and one step
      // back is the last of them.
      next.back() = char(next.back() + 1);
      AreaSoftSeek(ctx, next.c_str());
      AreaSkip(ctx, -1);
    } else {
      AreaGoBottom(ctx);
    }
    std::string key = EvalText(ctx, AreaIndexKey(ctx, 0));
    // A key no longer than the prefix has no number part; it reads as 0, so the next number equals
    // the step.
    std::string part = key.size() > prefix.size() ? key.substr(prefix.size(), size_t(w)) : std::string();
    start = double(ReadNumberPart(part)) + step;
  }
  std::string key = prefix + WriteNumberPart((long long)start, w);
  if (append && Running(ctx)) AppendWithKey(ctx, key);
  AreaUnlock(ctx);
  // Returns to the caller's record even after an append; a record number of 0 means there is none
  // to return to.
  if (record > 0) AreaGo(ctx, record);
  SetResultText(ctx, key);
}

// Gives the records whose key begins with the old prefix the new key. It does nothing without an
// open table or an active index, as it relies on index order.
void ChangeKey(TEngineContext* ctx) {
  if (AreaCurrentAlias(ctx).empty() || AreaIndexOrder(ctx) == 0) return;
  std::string oldPrefix(ArgText(ctx, 1)), newKey(ArgText(ctx, 2));
  TProgress progress(ctx);
  AreaFLock(ctx, 18);
  AreaSeek(ctx, oldPrefix.c_str());
  std::string keyExpr = AreaIndexKey(ctx, 0);
  while (Running(ctx) && !AreaEof(ctx)) {
    std::string key = EvalText(ctx, keyExpr);
    // The index keeps equal prefixes together, so the first key that differs ends the work.
    if (key.compare(0, oldPrefix.size(), oldPrefix) != 0) break;
    progress.Step();
    // The number of the following record is taken before the key is written, because the write
    // moves this record within the index and a plain step would then go on from its new position.
    int32_t r = AreaRecNo(ctx);
    AreaSkip(ctx, 1);
    int32_t r2 = AreaRecNo(ctx);
    bool atEnd = AreaEof(ctx);
    AreaGo(ctx, r);
    WriteKey(ctx, newKey);
    // No record follows, so the table is placed behind its last one and the loop ends there.
    if (atEnd) {
      AreaGoBottom(ctx);
      AreaSkip(ctx, 1);
    } else {
      AreaGo(ctx, r2);
    }
  }
  AreaUnlock(ctx);
}

// Without arguments answers the range text in force; with one or two it sets the range, which
// needs an active index. A single text is used for both ends.
void While(TEngineContext* ctx) {
  if (ArgCount(ctx) < 1) {
    SetResultText(ctx, AreaGetWhile(ctx, 1));
    return;
  }
  if (AreaIndexOrder(ctx) != 0) {
    std::string low(ArgText(ctx, 1));
    std::string high = ArgCount(ctx) >= 2 ? std::string(ArgText(ctx, 2)) : low;
    AreaSetWhile(ctx, low.c_str(), high.c_str());
  } else {
    RaiseError(ctx, kErrTagNotOpen, "");
    return;
  }
  SetResultText(ctx, "");
}

void Filter(TEngineContext* ctx) {
  if (ArgCount(ctx) < 1) {
    SetResultText(ctx, AreaGetFilter(ctx));
    return;
  }
  std::string text(ArgText(ctx, 1));
  if (!text.empty()) {
    // Tried on the current record first, so a faulty expression is reported here and the filter in
    // force stays.
    Holds(ctx, text);
    if (ctx->Status1 < kAbortStatus && ctx->Status2 < kAbortStatus) AreaSetFilter(ctx, text.c_str());
  } else {
    AreaSetFilter(ctx, "");
  }
  SetResultText(ctx, "");
}

void GoTop(TEngineContext* ctx) {
  AreaGoTop(ctx);
  AfterMove(ctx);
}
void GoBottom(TEngineContext* ctx) {
  AreaGoBottom(ctx);
  AfterMove(ctx);
}
void LastRec(TEngineContext* ctx) { SetResultNumber(ctx, AreaLastRec(ctx)); }
void IndexQty(TEngineContext* ctx) {
  QXObject t = AreaQueryTable(ctx);
  SetResultNumber(ctx, t ? ctx->QX_GetIndexQty(ctx, t) : 0);
}
void MtxExist(TEngineContext* ctx) {
  QXObject t = AreaTable(ctx);
  SetResultLogical(ctx, t && ctx->ENG_dbmtxexist && ctx->ENG_dbmtxexist(ctx, t));
}
void Pack(TEngineContext* ctx) {
  if (QXObject t = AreaActionTable(ctx)) ctx->QX_Pack(ctx, t);
}
// Without an argument the slot is asked with -1 and answers the setting; with one it sets the
// value and leaves no result. Only the low byte of the answer counts.
void Switch(TEngineContext* ctx, ENG_dbwordint_t slot) {
  if (!slot) return;
  if (ArgCount(ctx) >= 1) {
    slot(ctx, int32_t(ArgNumber(ctx, 1)));
    return;
  }
  SetResultLogical(ctx, (slot(ctx, -1) & 0xFF) != 0);
}
void SetExcl(TEngineContext* ctx) { Switch(ctx, ctx->ENG_dbsetexcl); }
void SetDele(TEngineContext* ctx) { Switch(ctx, ctx->ENG_dbsetdele); }
void SetTalk(TEngineContext* ctx) { Switch(ctx, ctx->ENG_dbsettalk); }

// Goes through the work areas 1 to 50 and stops early once an error is raised; area 1 is selected
// at the end in both cases.
void CloseAll(TEngineContext* ctx) {
  for (int32_t i = 1; i <= 50 && Running(ctx); ++i) {
    AreaSelectNumber(ctx, i);
    AreaCloseCurrent(ctx);
  }
  AreaSelectNumber(ctx, 1);
}

void Used(TEngineContext* ctx) {
  std::string name = TextArg(ctx, 1);
  if (!name.empty()) {
    // A name made of blanks is no alias: the answer is false without asking the host. An empty
    // name means the current area instead.
    if (name.find_first_not_of(' ') == std::string::npos) {
      SetResultLogical(ctx, false);
      return;
    }
    // Called before the lookup in ENG_dbused, so the host's data access has been requested by
    // then.
    if (ctx->QX_DataAccess) ctx->QX_DataAccess(ctx);
    SetResultLogical(ctx, ctx->ENG_dbused && ctx->ENG_dbused(ctx, name.c_str(), ctx->FormName ? ctx->FormName : ""));
    return;
  }
  std::string alias = AreaCurrentAlias(ctx);
  SetResultLogical(ctx, alias.find_first_not_of(' ') != std::string::npos);
}

// ---- Listing ----

void Print(TEngineContext* ctx, const std::string& line) {
  if (ctx->QX_Printf) ctx->QX_Printf(ctx, line.c_str());
}

void Display(TEngineContext* ctx) {
  QXObject t = AreaTable(ctx);
  if (!t) {
    RaiseError(ctx, kErrNotOpen, "");
    return;
  }
  if (!ArgCheck(ctx, 1, "N", "DISPLAY")) return;
  long long scope = (long long)ArgNumber(ctx, 1);
  // A negative scope lists from the top to the end of the table; a positive one starts at the
  // current record and counts down.
  if (scope < 0) AreaGoTop(ctx);
  while (Running(ctx) && scope != 0 && !ctx->QX_Eof(ctx, t)) {
    std::string line;
    for (int i = 2; i <= ArgCount(ctx); ++i) {
      std::string name = Upper(ArgText(ctx, i));
      const void* data = nullptr;
      char type = 'U';
      QXObject from = t;
      size_t arrow = name.find("->");
      // A one-letter alias names a work area by its position in the alphabet: "C->QTY" gives 67 -
      // 64 = 3. A longer alias is looked up as an object of the current form.
      if (arrow == 1)
        from = ctx->QX_GetTableArea(ctx, ctx->FormName, name[0] - 64);
      else if (arrow != std::string::npos)
        from = ctx->QX_GetObject(ctx, ctx->FormName, name.substr(0, arrow).c_str());
      int32_t len = from ? ctx->QX_GetField(ctx, from, name.c_str(), &data, &type) : 0;
      if (type == 'M') type = 'C';
      if ((type == 'C' || type == 'D') && data) {
        line += ' ';
        line.append(static_cast<const char*>(data), size_t(std::max(0, len)));
      } else if (type == 'N' && data) {
        double d;
        std::memcpy(&d, data, sizeof d);
        line += ' ';
        line += NumberText(ctx, d);
      } else if (type == 'L' && data) {
        char c = *static_cast<const char*>(data);
        line += c == 'T' || c == 'Y' ? " T" : " F";
      } else if (type == 'U') {
        RaiseError(ctx, kErrUnknownName, name.c_str());
        // Makes this the last record: the line is still printed, the decrement below brings the
        // scope to 0 and the loop ends, so an unknown field is not reported for record after
        // record.
        scope = 1;
      }
    }
    Print(ctx, line);
    ctx->QX_Skip(ctx, t, 1);
    --scope;
  }
}

void ListStru(TEngineContext* ctx) {
  std::string alias = AreaCurrentAlias(ctx);
  if (alias.empty()) return;
  QXObject t = AreaQueryTable(ctx);
  // A null answer from the host becomes an empty text, as a std::string must not be built from
  // null.
  std::string structure = t && ctx->QX_GetStructure ? std::string(ctx->QX_GetStructure(ctx, t) ?: "") : "";
  Print(ctx, "File Name: " + alias);
  Print(ctx, "Field Name,Type,Length,Decimal");
  Print(ctx, std::string(45, '-'));
  Print(ctx, structure);
}

void ListMem(TEngineContext* ctx) {
  Print(ctx, "Varable Name  Type  Content");
  Print(ctx, std::string(37, '-'));
  TVarStore* st = ctx->VarStore;
  // Names are kept in slots of 11 bytes, of which 10 are printed. The loop starts at 1, so slot 0
  // is not listed, and the slot number is also the place of the value.
  int32_t count = int32_t(st->names.Length() / 11);
  for (int32_t k = 1; k < count; ++k) {
    std::string line(st->names.Text() + size_t(k) * 11, 10);
    line += "    ";
    line += PlaceType(ctx, k);
    line += "     ";
    AppendPlaceText(ctx, k, line);
    Print(ctx, line);
  }
}

void ListStat(TEngineContext* ctx) {
  Print(ctx, "Area  Alias           Currenct   Records   Key Valid");
  Print(ctx, std::string(72, '-'));
  // The walk selects one area after another, so the caller's area is noted here and selected again
  // at the end.
  int32_t old = AreaCurrentNumber(ctx);
  for (int32_t i = 1; i <= 50 && Running(ctx); ++i) {
    AreaSelectNumber(ctx, i);
    std::string alias = AreaCurrentAlias(ctx);
    // Empty areas and those whose alias begins with "SQL" are left out of the list.
    if (alias.empty() || alias.compare(0, 3, "SQL") == 0) continue;
    std::string line = Padded(i, 2) + "    ";
    // Cut and then filled to 15 characters, so the columns after it line up whatever the alias
    // length.
    std::string a = alias.substr(0, 15);
    a.resize(15, ' ');
    line += a + " " + Padded(AreaRecNo(ctx), 7) + "    " + Padded(AreaLastRec(ctx), 7) + "   ";
    std::string key = AreaIndexKey(ctx, 0);
    // The last column is the index key evaluated on the area's current record; without an index it
    // stays empty.
    if (!key.empty()) line += EvalText(ctx, key);
    Print(ctx, line);
  }
  AreaSelectNumber(ctx, old);
}

} // namespace

TALVEX_BUILTIN(COPY, Copy);
TALVEX_BUILTIN(TOTAL, Total);
TALVEX_BUILTIN(APPENDSDF, AppendSdf);
TALVEX_BUILTIN(SUM, Sum);
TALVEX_BUILTIN(REPLALL, ReplAll);
TALVEX_BUILTIN(DEL_RECALL, DelRecall);
TALVEX_BUILTIN(GETRECN, GetRecN);
TALVEX_BUILTIN(INDEXON, IndexOn);
TALVEX_BUILTIN(AUTONO, AutoNo);
TALVEX_BUILTIN(CHANGEKEY, ChangeKey);
TALVEX_BUILTIN(WHILE, While);
TALVEX_BUILTIN(FILTER, Filter);
TALVEX_BUILTIN(GOTOP, GoTop);
TALVEX_BUILTIN(GOBOTTOM, GoBottom);
TALVEX_BUILTIN(LASTREC, LastRec);
// A second name for LASTREC; both give the same number.
TALVEX_BUILTIN(RECCOUNT, LastRec);
TALVEX_BUILTIN(INDEXQTY, IndexQty);
TALVEX_BUILTIN(MTXEXIST, MtxExist);
TALVEX_BUILTIN(PACK, Pack);
TALVEX_BUILTIN(SETEXCL, SetExcl);
TALVEX_BUILTIN(SETDELE, SetDele);
TALVEX_BUILTIN(SETTALK, SetTalk);
TALVEX_BUILTIN(CLOSEALL, CloseAll);
TALVEX_BUILTIN(USED, Used);
TALVEX_BUILTIN(DISPLAY, Display);
TALVEX_BUILTIN(LISTSTRU, ListStru);
TALVEX_BUILTIN(LISTMEM, ListMem);
TALVEX_BUILTIN(LISTSTAT, ListStat);

} // namespace talvex
