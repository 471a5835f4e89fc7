// Statement and expression compilers.
#include "compiler.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "interp.h"
#include "talvex/builtins.h"
#include "talvex/definitions.h"
#include "talvex/errorcodes.h"

namespace talvex {
namespace {

// The position of a character is its operator code: OpCode answers the index plus one, so '^' is
// 1, '+' is 12 and '*' is 14. Reordering this text changes the codes in compiled expressions.
// RewriteOperators puts '^', '|', '#', '}', '{' and '?' in place of .AND., .OR., the not-equal
// signs, >=, <= and ==.
const char kOps[] = "^|!><=#}{$?+-*/%";
// Ends each instruction of an expression. Commas separate the fields inside an instruction and
// tabs the arguments of a statement, so a third mark is needed.
const char BEL = '\a';

// A higher number binds tighter. '!' stands below the comparisons, so !A=B negates the whole
// comparison. '^' and '|' share level 0, so a chain of them is taken from left to right. The
// default covers the comparisons and '$'.
int OpPriority(char c) {
  switch (c) {
    case '^':
    case '|': return 0;
    case '!': return 1;
    case '+':
    case '-': return 3;
    case '*':
    case '/':
    case '%': return 4;
    default: return 2;
  }
}

// The character must be one of kOps, since strchr answers null for others. FindOp returns only
// positions where that holds.
int OpCode(char c) { return int(std::strchr(kOps, c) - kOps) + 1; }

std::string Upper(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = char(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return std::string(s.substr(b, e - b));
}

// Keywords are tested with their first four letters, so ENDI accepts both ENDI and ENDIF. An empty
// prefix matches any text.
bool StartsNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(s[i])) != std::toupper(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

bool EqualsNoCase(std::string_view a, std::string_view b) { return a.size() == b.size() && StartsNoCase(a, b); }

// Compare over n characters like strncasecmp on zero-ended texts.
bool MatchOver(const std::string& a, const std::string& b, size_t n) {
  // The count may exceed both lengths, because a text that has run out supplies a zero. Over four
  // characters DO matches DO at the zero, but DO against DOWN fails at the third character.
  for (size_t i = 0; i < n; ++i) {
    char x = i < a.size() ? char(std::toupper(static_cast<unsigned char>(a[i]))) : 0;
    char y = i < b.size() ? char(std::toupper(static_cast<unsigned char>(b[i]))) : 0;
    if (x != y) return false;
    if (x == 0) return true;
  }
  return true;
}

// Pads on the left to four places: 12 becomes two blanks and 12.
std::string Num4(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%4d", n);
  return buf;
}

} // namespace

// Error adds to this even in the silent run mode 2, and neither CompileExpression nor
// CompileSource clears it. The errors of one compilation are the difference between the values
// before and after.
unsigned gCompileErrorCount = 0;

namespace {

// Per-compilation state.
struct TCompiler {
  TEngineContext* ctx = nullptr;
  std::string* out = nullptr;
  // The name lists are single texts with a comma on both sides of each name, such as ,A,B, for two
  // names. InList can then search for ,A, without hitting AB. An empty list is one comma, and
  // additions append the name and a comma.
  std::string externals = ",";
  std::string locals = ",";
  std::string objects = ",";
  // Filled at the first label and copied back into externals at every label. Empty means that no
  // label has been met yet.
  std::string savedExternals;
  // Offset in out where the current procedure begins. Trailer rewrites names from here on, so the
  // text of earlier procedures keeps its own numbering.
  size_t procStart = 0;
  bool inProgram = false;
  // Last register handed out in the current expression, -1 for none.
  int reg = -1;
  std::vector<std::string> lines;              // source lines
  std::vector<std::vector<std::string>> words; // their words once declared
  // Set once DeclarationPass has split a line or joined it to an earlier one, so that a second
  // pass leaves it alone.
  std::vector<bool> declared;

  // The run mode picks the way out: mode 2 only counts, mode 0 records the error with its source
  // line, and mode 1 shows a message and enters the abort state. A negative line in mode 0 marks a
  // single expression, which has no line to report and gets a message if ReportErrors is set.
  void Error(int code, const char* text) {
    ++gCompileErrorCount;
    int line = ctx->CompileLine;
    if (ctx->RunMode == 2) return;
    if (line >= 0 && ctx->RunMode == 0) {
      if (ctx->QX_AddCompileResult) ctx->QX_AddCompileResult(ctx, code, line, text ? text : "");
      return;
    }
    if (ctx->RunMode == 1) {
      if (ctx->QX_Message) ctx->QX_Message(ctx, code, text ? text : "", "", -1, -1);
      EnterAbort(ctx);
      return;
    }
    if (ctx->ReportErrors && ctx->QX_Message) ctx->QX_Message(ctx, code, text ? text : "", "", -1, -1);
  }

  bool InList(const std::string& list, const std::string& name) const {
    return list.find("," + name + ",") != std::string::npos;
  }

  // ---- Expressions ----
  std::string Operand(std::string_view text);
  int ResolveUserFunction(std::string& name, const std::string& command = {});
  int ResolveObjectPath(std::string& name, int mode);
  bool CheckPropertyPath(QXObject object, const std::string& path);
  void Expression(std::string_view text, std::string& out);
  int FindOp(const std::string& t, size_t from, size_t to);
  char Register(const std::string& t, size_t spanStart, size_t spanEnd);

  // ---- Statements ----
  void DeclarationPass(size_t from);
  void Statement(size_t L);
  int MatchRow(const std::vector<std::string>& w);
  bool Instantiate(size_t L, int row, const std::vector<std::string>& w, std::string& stmt);
  int JumpTarget(size_t L, const std::string& ph, bool& ok);
  void Trailer(size_t procStart);
};

// Gives one operand its compiled form: a defined name yields its value, quoted text stays as it
// is, numbers get a mark in front, and the rest becomes an upper-case name. A register such as \A
// passes through like a name.
std::string TCompiler::Operand(std::string_view raw) {
  std::string t = Trim(raw);
  if (t.empty()) return t;
  const TDefinitionTables& defs = Definitions();
  if (!defs.defineIndex.empty()) {
    // defineIndex consists of records of 13 characters, a name padded to 12 and a comma, so names
    // count only up to 12 characters. A hit that doesn't start at a multiple of 13 lies across
    // records and is passed over. Offset 26 leads to row 3, as row 0 has no record.
    std::string key = t.substr(0, 12);
    key.resize(12, ' ');
    key += ',';
    size_t pos = defs.defineIndex.find(key);
    while (pos != std::string::npos && pos % 13 != 0) pos = defs.defineIndex.find(key, pos + 1);
    if (pos != std::string::npos) {
      size_t row = pos / 13 + 1;
      if (row < defs.defines.size() && defs.defines[row].size() > 1) {
        std::string v = defs.defines[row][1];
        if (!v.empty() && v[0] == ':') v.erase(0, 1);
        return v;
      }
    }
  }
  char c = t[0];
  if (c == '\'' || c == '"') {
    if (t.size() < 2 || t.back() != c) Error(kErrUnbalanced, std::string(1, c).c_str());
    return t;
  }
  if (c == '-' || (c >= '0' && c <= '9')) {
    // Short whole numbers are marked '|', longer ones and those with a point '#'. So 5 and 1234
    // get '|', while 1.5 and 12345 get '#'. The sign counts as a character: -123 is still '|',
    // -1234 is '#'.
    bool second = t.size() > 1 && t[1] < 'A';
    if (second && (t.find('.') != std::string::npos || t.size() > 4)) return "#" + t;
    if (c == '-' && t.size() > 1 && std::isalpha(static_cast<unsigned char>(t[1]))) return "|" + Upper(t);
    return "|" + t;
  }
  if (c == '(') {
    Error(kErrUnbalanced, "()");
    return t;
  }
  std::string u = Upper(t);
  // A dotted name is an object path, which ResolveObjectPath may rewrite in place. A leading
  // point, backslash or '&' marks something else and is left alone.
  if (u.find('.') != std::string::npos && u[0] != '.' && u[0] != '\\' && u[0] != '&') ResolveObjectPath(u, 1);
  return u;
}

// `command` names the command whose syntax row calls the function, for the
// error when nothing answers to the name.
int TCompiler::ResolveUserFunction(std::string& name, const std::string& command) {
  // Looks in the current form, then in MAIN, then in the DLL rows, and completes the name for the
  // place where it was found. The answer is the number written before the name: 5 for a procedure,
  // 14 for a DLL row, 10 for a name left open in run mode 2, and 0 for unresolved.
  const char* form = ctx->FormName;
  if (!form || !*form) return 5;
  if (!ctx->QX_GetProgram) return 0;
  auto exists = [&](const char* f, const std::string& n) {
    const char* p = ctx->QX_GetProgram(ctx, f, n.c_str(), 0);
    return p && *p;
  };
  if (exists(form, name)) {
    name = std::string(form) + "." + name;
    return 5;
  }
  if (ctx->MainSearch == 0 && exists("MAIN", name)) {
    name = "MAIN." + name;
    return 5;
  }
  if (ctx->RunMode == 2) return 10;
  const TDefinitionTables& defs = Definitions();
  for (size_t r = 0; r < defs.dll.size(); ++r) {
    if (defs.dll[r].empty()) continue;
    // The row's first word only has to begin with the name, and the first such row wins. Its
    // number is appended in three places, so a hit in row 7 adds a colon, two blanks and 7.
    if (defs.dll[r][0].compare(0, name.size(), name) == 0) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "%3d", int(r));
      name += ":";
      name += buf;
      return 14;
    }
  }
  if (ctx->ReportErrors) {
    std::string text = name;
    if (!command.empty()) text += " (command " + command + ")";
    Error(kErrUnknownCall, text.c_str());
    return 0;
  }
  // Nothing was found, yet the name is compiled as a procedure of the current form, and no error
  // is raised.
  if (ctx->WatchMode == 0) {
    name = std::string(form) + "." + name;
    return 5;
  }
  return 0;
}

// Walks the path part by part: every part but the last must hold an object, which is read and
// becomes the next one to ask, and the last must be a property. Owner follows the walk, because
// the callbacks run with it, and is put back at the end whatever the outcome.
bool TCompiler::CheckPropertyPath(QXObject object, const std::string& path) {
  QXObject saved = ctx->Owner;
  ctx->Owner = object;
  size_t start = 0;
  bool ok = true;
  for (;;) {
    size_t dot = path.find('.', start);
    std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (dot == std::string::npos) {
      ok = ctx->QX_HasProperty && ctx->QX_HasProperty(ctx, object, part.c_str());
      break;
    }
    const char* v = ctx->QX_ReadProperty ? ctx->QX_ReadProperty(ctx, object, part.c_str()) : nullptr;
    // The type letter lies in the byte before the value. Only 'p' is followed by an object pointer
    // that can be copied out.
    if (!v || v[-1] != 'p') {
      ok = false;
      break;
    }
    std::memcpy(&object, v, sizeof object);
    ctx->Owner = object;
    start = dot + 1;
  }
  ctx->Owner = saved;
  return ok;
}

// Mode 1 expects a property at the end of the path, mode 2 a method, and mode 0 just the object.
// On success the name becomes form, object and the rest, and the answer is 15. In mode 2 a form's
// procedure may turn up instead, which gives 5. The first part is tried as an object of the
// current form, then as a form.
int TCompiler::ResolveObjectPath(std::string& name, int mode) {
  if (!name.empty() && name[0] == '&') return mode == 2 ? 15 : 0;
  size_t d1 = name.find('.');
  if (d1 == std::string::npos) return 0;
  size_t d2 = name.find('.', d1 + 1);
  std::string A = name.substr(0, d1);
  std::string B = name.substr(d1 + 1, d2 == std::string::npos ? std::string::npos : d2 - d1 - 1);
  std::string C = d2 == std::string::npos ? std::string() : name.substr(d2 + 1);
  bool hasC = d2 != std::string::npos;
  std::string F = ctx->FormName ? ctx->FormName : "";
  auto getObject = [&](const std::string& f, const std::string& c) -> QXObject {
    return ctx->QX_GetObject ? ctx->QX_GetObject(ctx, f.c_str(), c.c_str()) : nullptr;
  };
  auto hasMethod = [&](QXObject o, const std::string& m) {
    return ctx->QX_GetMethod && ctx->QX_GetMethod(ctx, o, m.c_str());
  };
  auto hasProc = [&](const std::string& f, const std::string& p) {
    if (!ctx->QX_GetProgram) return false;
    const char* s = ctx->QX_GetProgram(ctx, f.c_str(), p.c_str(), 0);
    return s && *s;
  };
  std::string path;
  bool rewritten = false;
  QXObject X = getObject(F, A);
  // If the first part is both the current form's name and an object in it, and the second part is
  // an object of that form, the reading as form and object wins.
  if (X && A == F && getObject(A, B)) X = nullptr;
  if (X) {
    if (mode == 2) {
      if (!hasMethod(X, B)) {
        Error(kErrNoMethod, B.c_str());
        return 0;
      }
    } else if (mode == 1) {
      if (B.find("->") != std::string::npos) return 0;
      if (!CheckPropertyPath(X, B)) {
        QXObject Y = hasC ? getObject(A, B) : nullptr;
        if (!(Y && CheckPropertyPath(Y, C))) {
          Error(kErrNoProperty, B.c_str());
          return 0;
        }
      }
    }
    path = F + "." + A;
    if (mode != 0) {
      path += "." + B;
      if (hasC) path += "." + C;
    }
    rewritten = true;
  } else if (getObject(A, "NONE")) {
    QXObject Y = getObject(A, B);
    // A procedure of that form goes before an object of the same name when a call is compiled.
    if (mode == 2 && hasProc(A, B)) Y = nullptr;
    if (!Y) {
      if (mode == 2 && !hasC) {
        QXObject form = getObject(A, "NONE");
        if (hasMethod(form, B)) {
          // NONE takes the place of the object when the method or property belongs to the form
          // itself, so a path keeps the three-part shape that the pair below relies on.
          path = A + ".NONE." + B;
          rewritten = true;
        } else if (hasProc(A, B)) {
          name = A + "." + B;
          return 5;
        } else if (ctx->MainSearch == 0) {
          Error(kErrNoMethod, B.c_str());
          return 15;
        } else {
          name = A + "." + B;
          return 5;
        }
      } else if (mode == 2) {
        Error(kErrNotFound, B.c_str());
        return 15;
      } else if (mode == 1) {
        QXObject form = getObject(A, "NONE");
        if (!CheckPropertyPath(form, B) && B.find("->") == std::string::npos) {
          Error(kErrNoProperty, B.c_str());
          return 0;
        }
        path = A + ".NONE." + B;
        if (hasC) path += "." + C;
        rewritten = true;
      } else {
        Error(kErrNotFound, B.c_str());
        return 0;
      }
    } else {
      if (mode == 0 || hasC) {
        if (mode == 2 && !hasMethod(Y, C)) {
          Error(kErrNoMethod, C.c_str());
          return 15;
        }
        if (mode == 1 && hasC && !CheckPropertyPath(Y, C)) {
          Error(kErrNoProperty, C.c_str());
          return 0;
        }
      }
      path = A + "." + B;
      if (mode != 0 && hasC) path += "." + C;
      rewritten = true;
    }
  } else {
    if (ctx->RunMode == 2 && mode == 2) return 10;
    // A known local or external name may hold an object that is known only at run time, so only an
    // unknown start is an error.
    if (ctx->RunMode == 0 && !InList(externals, A) && !InList(locals, A)) Error(kErrNoPathStart, A.c_str());
    return mode == 2 ? 15 : 0;
  }
  if (!rewritten) return 0;
  name = path;
  // The first two parts, form and object, go into the object list once. Trailer later replaces
  // them by a number wherever they start a path.
  size_t p1 = path.find('.');
  size_t p2 = path.find('.', p1 + 1);
  std::string pair = path.substr(0, p2);
  if (!InList(objects, pair)) objects += pair + ",";
  return 15;
}

// Finds the next operator that has an operand before it, outside quotes, or answers -1. Since the
// search starts afresh after each operator, the minus in A*-B is taken as a sign and stays with B.
int TCompiler::FindOp(const std::string& t, size_t from, size_t to) {
  size_t i = from;
  while (i < to && t[i] == ' ') ++i;
  bool operand = false, sq = false, dq = false;
  for (; i < to; ++i) {
    char c = t[i];
    if (c == '"' && !sq) {
      dq = !dq;
      operand = true;
      continue;
    }
    if (c == '\'' && !dq) {
      sq = !sq;
      operand = true;
      continue;
    }
    if (sq || dq) continue;
    // The arrow of a field reference is not a minus followed by a greater-than sign, so both
    // characters are skipped together.
    if (c == '-' && i + 1 < to && t[i + 1] == '>') {
      ++i;
      operand = true;
      continue;
    }
    // strchr also finds the closing zero of kOps, so a zero character has to be ruled out
    // separately.
    if (std::strchr(kOps, c) && c) {
      // Only '!' may stand without a left operand; other operator characters there belong to the
      // operand that follows.
      if (!operand && c != '!') continue;
      return int(i);
    }
    if (c != ' ') operand = true;
  }
  return -1;
}

// Reuses a register that already occurs in the span, since the result replaces that span and its
// old value is not needed again. Otherwise the next letter is taken. This keeps long chains such
// as A+B+C in one register.
char TCompiler::Register(const std::string& t, size_t spanStart, size_t spanEnd) {
  size_t b = t.find('\\', spanStart);
  if (b != std::string::npos && b <= spanEnd && b + 1 < t.size() && t[b + 1] >= 'A' && t[b + 1] <= 'Z') return t[b + 1];
  ++reg;
  if (reg > 26) {
    Error(kErrNumber, "EXP");
    reg = 0;
  }
  return char('A' + reg);
}

// Compiles by shrinking the text: the innermost bracket is reduced first, each operation or call
// is written to out as an instruction, and its place in the text is taken by the register with the
// result. When no bracket is left, the remainder is reduced the same way. Since instructions go
// out in this order, a register is filled before it is used.
void TCompiler::Expression(std::string_view text, std::string& out) {
  std::string t = Trim(text);
  if (t.empty()) return;
  reg = -1;
  bool emitted = false;

  // Quote state at each position (true = inside a quoted part).
  auto quoted = [&](std::vector<bool>& q) {
    q.assign(t.size() + 1, false);
    bool sq = false, dq = false;
    for (size_t i = 0; i < t.size(); ++i) {
      char c = t[i];
      bool in = sq || dq;
      if (c == '"' && !sq)
        dq = !dq;
      else if (c == '\'' && !dq)
        sq = !sq;
      // The delimiters count as quoted too, so neither the opening nor the closing quote is tested
      // as a bracket or comma.
      q[i] = in || sq || dq;
    }
  };

  // Writes one operation as register, 1, operator code and operands, then puts the register into
  // the text. For B*C that is \A,1,14,B,C and the text becomes \A. It answers how far the text
  // shrank, here 3 - 2 = 1, and callers must move their end positions by that. A missing operand
  // is reported, but the instruction is still written.
  auto emitOp = [&](size_t opPos, size_t leftStart, size_t rightEnd) -> size_t {
    // rightEnd inclusive
    char op = t[opPos];
    if (leftStart >= t.size() || opPos >= rightEnd) Error(kErrMissingOperand, "");
    char r = Register(t, leftStart, rightEnd);
    out += '\\';
    out += r;
    out += ",1,";
    out += std::to_string(OpCode(op));
    out += ',';
    if (op != '!') {
      out += Operand(std::string_view(t).substr(leftStart, opPos - leftStart));
      out += ',';
    }
    std::string right = Trim(std::string_view(t).substr(opPos + 1, rightEnd + 1 > opPos + 1 ? rightEnd - opPos : 0));
    if (right.size() == 1 && (right[0] == '\'' || right[0] == '"')) Error(kErrUnbalanced, right.c_str());
    out += Operand(right);
    out += BEL;
    emitted = true;
    size_t oldLen = rightEnd + 1 - leftStart;
    t.replace(leftStart, oldLen, std::string("\\") + r);
    return oldLen - 2;
  };

  // Reduces [start, end) part by part; answers the new end.
  auto reduce = [&](size_t start, size_t end) -> size_t {
    size_t ps = start;
    while (ps <= end) {
      // part end: next comma outside quotes
      std::vector<bool> q;
      // Computed again for each part, because the reductions before it have moved the text.
      quoted(q);
      size_t pe = ps;
      while (pe < end && !(t[pe] == ',' && !q[pe])) ++pe;
      for (;;) {
        int op1 = FindOp(t, ps, pe);
        if (op1 < 0) break;
        size_t leftStart = ps;
        bool restart = false;
        for (;;) {
          int op2 = FindOp(t, size_t(op1) + 1, pe);
          if (op2 < 0) {
            size_t shrink = emitOp(size_t(op1), leftStart, pe - 1);
            pe -= shrink;
            end -= shrink;
            restart = leftStart != ps;
            break;
          }
          // The right operator binds tighter, so it goes first. In A+B*C the left edge moves to B
          // and \A,1,14,B,C is written, leaving A+\A; the restart then writes \A,1,12,A,\A. Equal
          // levels don't get here, so A-B-C takes A-B first.
          if (OpPriority(t[op1]) < OpPriority(t[op2])) {
            leftStart = size_t(op1) + 1;
            op1 = op2;
            continue;
          }
          size_t shrink = emitOp(size_t(op1), leftStart, size_t(op2) - 1);
          pe -= shrink;
          end -= shrink;
          restart = true;
          break;
        }
        // No restart is due once an operation covered the part from its start to its end: a single
        // register is left.
        if (!restart) break;
      }
      ps = pe + 1;
      if (pe >= end) break;
    }
    return end;
  };

  for (;;) {
    std::vector<bool> q;
    quoted(q);
    size_t close = std::string::npos;
    // The first closing bracket and the last opening one before it form a pair with no bracket
    // inside, so its content can be reduced at once.
    for (size_t i = 0; i < t.size(); ++i)
      if (!q[i] && (t[i] == ')' || t[i] == ']')) {
        close = i;
        break;
      }
    size_t open = std::string::npos;
    size_t limit = close == std::string::npos ? t.size() : close;
    for (size_t i = limit; i-- > 0;)
      if (!q[i] && (t[i] == '(' || t[i] == '[')) {
        open = i;
        break;
      }
    if (close == std::string::npos && open == std::string::npos) {
      reduce(0, t.size());
      break;
    }
    if (close == std::string::npos || open == std::string::npos) {
      if (ctx->ReportErrors) Error(kErrUnbalanced, "()");
      break;
    }
    // Macro member: &(expr).member -> &(expr,"member")
    if (close + 1 < t.size() && t[close + 1] == '.' && open > 0 && t[open - 1] == '&') {
      t.replace(close, 2, ",\"");
      size_t k = close + 2;
      while (k < t.size() && t[k] != ')' && t[k] != '(') ++k;
      t.insert(k, "\")");
      continue;
    }
    char brk = t[open];
    // The arguments are reduced before the call itself, and the closing bracket moves left with
    // them.
    size_t newClose = reduce(open + 1, close);
    close = newClose;
    char before = open > 0 ? char(std::toupper(static_cast<unsigned char>(t[open - 1]))) : 0;
    // A name character or '&' right before the bracket makes it a call or an array element;
    // otherwise it only groups.
    if (open > 0 && (before == '&' || std::isalnum(static_cast<unsigned char>(before)) || before == '_')) {
      size_t ns = open;
      // A bare '&' before the bracket is the whole name. Otherwise the name is followed leftwards
      // over letters, digits, underscores and points, and a leading '&' is included.
      if (before == '&') {
        ns = open - 1;
      } else {
        while (ns > 0) {
          char c = t[ns - 1];
          if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.')
            --ns;
          else
            break;
        }
        if (ns > 0 && t[ns - 1] == '&') --ns;
      }
      std::string nm = Upper(std::string_view(t).substr(ns, open - ns));
      char r = Register(t, ns, close);
      std::string part;
      part += '\\';
      part += r;
      part += ',';
      if (brk == '(') {
        int idx = 0;
        if (nm.find('.') == std::string::npos)
          idx = BuiltinLookup(nm);
        else if (nm[0] != '&')
          idx = 0;
        if (nm == "&") idx = kMACRO;
        // Built-ins go first, so a procedure with a built-in's name is not reached this way. Both
        // resolvers may change nm, which is why the name is written after them.
        if (idx == 0) {
          if (nm.find('.') == std::string::npos)
            idx = ResolveUserFunction(nm);
          else
            idx = ResolveObjectPath(nm, 2);
        }
        part += std::to_string(idx) + "." + nm;
        // arguments
        std::string inner = t.substr(open + 1, close - open - 1);
        // Splits at commas outside quotes and brackets. An empty list still gives one empty
        // argument, which the loop below passes over.
        std::vector<std::string> args;
        {
          std::string cur;
          char qq = 0;
          int depth = 0;
          for (char c : inner) {
            if (qq) {
              cur += c;
              if (c == qq) qq = 0;
              continue;
            }
            if (c == '\'' || c == '"') qq = c;
            if (c == '(' || c == '[') ++depth;
            if (c == ')' || c == ']') --depth;
            if (c == ',' && depth == 0) {
              args.push_back(cur);
              cur.clear();
              continue;
            }
            cur += c;
          }
          args.push_back(cur);
        }
        // Empty arguments are accepted only at the end and are not written: F(A,,) compiles like
        // F(A). In F(A,,B) the B follows a gap and is reported as a missing operand.
        int empties = 0;
        for (const std::string& a : args) {
          std::string at = Trim(a);
          if (at.empty()) {
            if (++empties >= 3) break;
            continue;
          }
          if (empties > 0) {
            Error(kErrMissingOperand, "");
            break;
          }
          part += ',';
          part += Operand(at);
        }
      } else {
        if (nm.find('.') != std::string::npos) ResolveObjectPath(nm, 1);
        // An array element is read by a call of its own: LIST[3] becomes \A,17.AREAD,LIST,|3.
        part += "17.AREAD," + nm;
        std::string inner = t.substr(open + 1, close - open - 1);
        // Only the first comma outside quotes separates, so there are one or two indexes.
        size_t comma = std::string::npos;
        {
          char qq = 0;
          for (size_t i = 0; i < inner.size(); ++i) {
            char c = inner[i];
            if (qq) {
              if (c == qq) qq = 0;
              continue;
            }
            if (c == '\'' || c == '"')
              qq = c;
            else if (c == ',') {
              comma = i;
              break;
            }
          }
        }
        part += ',';
        part += Operand(inner.substr(0, comma));
        if (comma != std::string::npos) {
          part += ',';
          part += Operand(inner.substr(comma + 1));
        }
      }
      part += BEL;
      out += part;
      emitted = true;
      // The name, its brackets and its arguments give way to the register, and the loop looks for
      // the next pair in the shorter text.
      t.replace(ns, close + 1 - ns, std::string("\\") + r);
    } else {
      // The content is already reduced, so grouping brackets can go: (A+B)*C has become (\A)*C and
      // now \A*C. The closing one is erased first, as erasing the other would shift its position.
      t.erase(close, 1);
      t.erase(open, 1);
    }
  }
  // Without any operation or call the text is a single operand, written as it is with no register
  // and no end mark.
  if (!emitted) {
    bool sq = false, dq = false;
    for (char c : t) {
      if (c == '"' && !sq)
        dq = !dq;
      else if (c == '\'' && !dq)
        sq = !sq;
    }
    if (sq || dq) {
      if (ctx->ReportErrors) Error(kErrUnbalanced, "'\"");
      return;
    }
    out += Operand(t);
  }
}

// ---- Statements ----

void TCompiler::DeclarationPass(size_t from) {
  // Prepares the lines of one procedure, up to and including the next label: comments are cut,
  // declared names collected, continued lines joined and words split. It must run before
  // Statement, because jumps look ahead in words.
  for (size_t L = from; L < lines.size(); ++L) {
    if (declared[L]) {
      if (!words[L].empty() && !words[L][0].empty() && words[L][0][0] == ':') break;
      continue;
    }
    std::string line = Trim(lines[L]);
    // Comment cut at && outside quotes.
    {
      char q = 0;
      for (size_t i = 0; i + 1 < line.size(); ++i) {
        char c = line[i];
        if (q) {
          if (c == q) q = 0;
          continue;
        }
        if (c == '\'' || c == '"')
          q = c;
        else if (c == '&' && line[i + 1] == '&') {
          line = Trim(line.substr(0, i));
          break;
        }
      }
    }
    if (!line.empty() && line[0] == '*') line.clear();
    // An equal sign rules out a declaration, so PARAM = 5 remains an assignment to a variable of
    // that name.
    if (!line.empty() && line.find('=') == std::string::npos &&
        (StartsNoCase(line, "EXTE") || StartsNoCase(line, "PARA") || StartsNoCase(line, "PUBL") ||
         StartsNoCase(line, "EVENT"))) {
      size_t blank = line.find(' ');
      std::string names;
      if (blank != std::string::npos) {
        for (char c : Upper(line.substr(blank + 1)))
          if (c != ' ') names += c;
      }
      bool publ = StartsNoCase(line, "PUBL");
      bool event = StartsNoCase(line, "EVENT");
      if (blank != std::string::npos && !names.empty()) {
        if (StartsNoCase(line, "EXTE") || publ) externals += names + ",";
        if (event) {
          // An event's first two locals are THIS and the number of its parameters, ahead of the
          // parameters themselves: EVENT A,B gives THIS, 2, A and B in that order. Names declared
          // before it would shift these positions, hence the error.
          if (locals == ",") {
            int n = 1;
            for (char c : names)
              if (c == ',') ++n;
            char buf[16];
            std::snprintf(buf, sizeof buf, "%2d", n);
            locals += std::string("THIS,") + buf + ",";
          } else {
            Error(kErrBuiltinFault, "EVENT");
          }
        }
        if (event || StartsNoCase(line, "PARA")) locals += names + ",";
      }
      // PUBLIC stays in the text as a statement, with its names packed into one word. The other
      // declarations only fill the lists, so their lines are cleared.
      if (publ && blank != std::string::npos)
        line = line.substr(0, blank) + " " + names;
      else if (publ) {
      } else {
        line.clear();
      }
    }
    // Joins following lines as long as the result ends in a semicolon. The joined lines are
    // emptied, not removed, so later line numbers stay right.
    for (size_t next = L + 1; !line.empty() && line.back() == ';' && next < lines.size(); ++next) {
      line.pop_back();
      line += " " + Trim(lines[next]);
      lines[next].clear();
      words[next].clear();
      declared[next] = true;
    }
    std::vector<std::string> w;
    // SplitWords may find an open quote, and Error takes the line from here.
    ctx->CompileLine = int16_t(L);
    if (SplitWords(line, w)) Error(kErrUnbalanced, "'\"");
    words[L] = std::move(w);
    declared[L] = true;
    // Names after a label belong to the next procedure, whose lists don't exist yet. Statement
    // clears them at the label and then runs the pass again.
    if (!words[L].empty() && !words[L][0].empty() && words[L][0][0] == ':') break;
  }
}

// Finds the line that a block word in a syntax row stands for, with depth counting the nested
// blocks of the same kind. Lines after the next label have no words yet, so a forward search can't
// find an end in a later procedure. When ok stays false the result must not be used.
int TCompiler::JumpTarget(size_t L, const std::string& ph, bool& ok) {
  ok = false;
  auto w0 = [&](size_t i) -> std::string { return words[i].empty() ? std::string() : words[i][0]; };
  auto w1 = [&](size_t i) -> std::string { return words[i].size() > 1 ? words[i][1] : std::string(); };
  std::string p = Upper(ph);
  int depth = 0;
  if (StartsNoCase(p, "ENDI")) {
    for (size_t i = L + 1; i < lines.size(); ++i) {
      std::string a = w0(i);
      bool stop = StartsNoCase(a, "ENDI") || EqualsNoCase(a, "ELSE");
      if (stop && depth == 0) {
        ok = true;
        return int(i);
      }
      if (EqualsNoCase(a, "IF"))
        ++depth;
      else if (StartsNoCase(a, "ENDI"))
        --depth;
    }
    Error(kErrUnbalanced, "IF/ENDIF");
    return -1;
  }
  if (StartsNoCase(p, "ENDD")) {
    for (size_t i = L + 1; i < lines.size(); ++i) {
      std::string a = w0(i);
      if (StartsNoCase(a, "ENDD")) {
        if (depth == 0) {
          ok = true;
          return int(i);
        }
        --depth;
      } else if (StartsNoCase(a, "DO") && StartsNoCase(w1(i), "WHIL")) {
        ++depth;
      }
    }
    Error(kErrUnbalanced, "DO/ENDDO");
    return -1;
  }
  if (p == "DO") {
    // The only search that runs backwards, so ENDDO raises the depth and DO WHILE lowers it. The
    // answer is the line before the loop's head, not the head itself.
    for (size_t i = L; i-- > 0;) {
      std::string a = w0(i);
      if (EqualsNoCase(a, "DO") && StartsNoCase(w1(i), "WHIL")) {
        if (depth == 0) {
          ok = true;
          return int(i) - 1;
        }
        --depth;
      } else if (StartsNoCase(a, "ENDD")) {
        ++depth;
      }
    }
    if (depth != 0) {
      Error(kErrUnbalanced, "DO WHILE/ENDDO");
      return -1;
    }
    ok = true;
    return 0;
  }
  if (p == "CASE" || StartsNoCase(p, "ENDC")) {
    for (size_t i = L + 1; i < lines.size(); ++i) {
      std::string a = w0(i);
      bool kind = EqualsNoCase(a, "CASE") || StartsNoCase(a, "OTHE") || StartsNoCase(a, "ENDC");
      // The word CASE accepts the next CASE, OTHERWISE or ENDCASE, while an ENDC word accepts only
      // ENDCASE. Both answer the line before the one found.
      bool same = p == "CASE" || (a.size() >= 4 && StartsNoCase(p, Upper(a.substr(0, 4))));
      if (kind && same && depth == 0) {
        ok = true;
        return int(i) - 1;
      }
      if (EqualsNoCase(a, "DO") && EqualsNoCase(w1(i), "CASE"))
        ++depth;
      else if (StartsNoCase(a, "ENDC"))
        --depth;
    }
    Error(kErrUnbalanced, "DO CASE/ENDCASE");
    return -1;
  }
  if (StartsNoCase(p, "ENDT")) {
    for (size_t i = L + 1; i < lines.size(); ++i) {
      std::string a = w0(i);
      // An ERROR line ends the search as ELSE does for IF, but only at the depth of this TRY.
      bool stop = StartsNoCase(a, "ENDT") || StartsNoCase(a, "ERRO");
      if (stop && depth == 0) {
        ok = true;
        return int(i);
      }
      if (EqualsNoCase(a, "TRY"))
        ++depth;
      else if (StartsNoCase(a, "ENDT"))
        --depth;
    }
    Error(kErrUnbalanced, "TRY/ENDTRY");
    return -1;
  }
  return -1;
}

// Finds the syntax row for a command, or -1. The search moves down the table word by word and
// never back, and after the first word it doesn't compare earlier middle words again, so rows that
// share their leading words must stand together. The first two rows are not searched.
int TCompiler::MatchRow(const std::vector<std::string>& w) {
  const auto& rows = Definitions().syntax;
  if (w.empty() || w[0].find('(') != std::string::npos) return -1;
  size_t row = 2;
  auto isPlaceholder = [](const std::string& s) { return !s.empty() && ((s[0] >= 'a' && s[0] <= 'z') || s[0] == '.'); };
  auto rowWord = [&](size_t r, size_t i) -> const std::string& {
    static const std::string empty;
    return i < rows[r].size() ? rows[r][i] : empty;
  };
  for (size_t i = 0;; ++i) {
    if (i >= w.size()) return row < rows.size() ? int(row) : -1;
    // Words up to four letters are compared over four, longer ones over their full length. REPL
    // and REPLA both match REPLACE, but REPLX doesn't, and DO doesn't match DOWN.
    size_t n = w[i].size() < 5 ? 4 : w[i].size();
    size_t found = rows.size();
    for (size_t r = row; r < rows.size(); ++r) {
      if (i > 0) {
        // Once the first word differs, the command's group of rows has ended.
        size_t n0 = std::max<size_t>(4, w[0].size());
        if (!MatchOver(rowWord(r, 0), w[0], n0)) break;
      }
      const std::string& rw = rowWord(r, i);
      if (rw.empty()) continue;
      // The word with the colon is the call to produce, not part of the syntax.
      if (rw[0] == ':') continue;
      if (isPlaceholder(rw) || MatchOver(rw, w[i], n)) {
        found = r;
        break;
      }
    }
    if (found >= rows.size()) return -1;
    row = found;
    const std::string& rw = rowWord(row, i);
    // A word that starts with a point or ends in a semicolon takes all the words that follow, so
    // they need no match.
    if (rw[0] == '.' || rw.back() == ';') return int(row);
  }
}

// Builds a call from the ':' word of a syntax row, or from the first word itself when row is -1,
// and compiles it into stmt. False means that an error was reported and stmt is not to be used.
bool TCompiler::Instantiate(size_t L, int row, const std::vector<std::string>& w, std::string& stmt) {
  const auto& rows = Definitions().syntax;
  std::string form;
  if (row >= 0) {
    for (const std::string& rw : rows[size_t(row)])
      if (!rw.empty() && rw[0] == ':') {
        form = rw.substr(1);
        break;
      }
    if (form.empty()) {
      Error(kErrSyntaxRow, Num4(row + 1).c_str());
      return false;
    }
  } else {
    form = w[0];
  }
  size_t open = form.find('(');
  if (open == std::string::npos || form.back() != ')') {
    Error(kErrNoStatement, "");
    return false;
  }
  form.pop_back();
  // The brackets of a leading macro belong to the name, so the separator is the next one: &(N)(1)
  // becomes &(N),1.
  if (form.compare(0, 2, "&(") == 0) {
    int depth = 0;
    size_t k = 1;
    for (; k < form.size(); ++k) {
      if (form[k] == '(')
        ++depth;
      else if (form[k] == ')' && --depth == 0)
        break;
    }
    open = form.find('(', k);
    if (open == std::string::npos) open = form.size();
  }
  // The closing bracket is already gone and the opening one becomes a comma, so ABS(X) turns into
  // the list ABS,X. A call without arguments keeps just its name.
  if (open + 1 >= form.size())
    form = form.substr(0, open);
  else
    form[open] = ',';

  if (row >= 0) {
    const std::vector<std::string>& rw = rows[size_t(row)];
    std::string res;
    bool inQuote = false;
    char qc = 0;
    for (size_t i = 0; i < form.size();) {
      char c = form[i];
      if (c == '"' || c == '\'') {
        if (!inQuote) {
          inQuote = true;
          qc = c;
        } else if (c == qc) {
          inQuote = false;
        }
        res += c;
        ++i;
        continue;
      }
      if (c == '.' && i + 1 < form.size() && form[i + 1] == '.') {
        // Two points stand for all words from that position on, each of which becomes an argument
        // of its own.
        size_t pos = rw.size();
        for (size_t k = 0; k < rw.size(); ++k)
          if (rw[k] == "..") {
            pos = k;
            break;
          }
        if (pos == rw.size()) {
          Error(kErrSyntaxRow, Num4(row + 1).c_str());
          return false;
        }
        // cut at the comma before ".."
        while (!res.empty() && res.back() != ',') res.pop_back();
        if (!res.empty()) res.pop_back();
        // REPLACE takes its later values as expression texts: each word after
        // WITH goes as written, in quotes, so that the builtin evaluates it.
        bool replace = StartsNoCase(w[0], "REPL");
        for (size_t k = pos; k < w.size(); ++k) {
          const std::string& sw = w[k];
          if (EqualsNoCase(sw, "WITH") || EqualsNoCase(sw, "TO") || EqualsNoCase(sw, "INTO")) continue;
          if (replace && k > pos && EqualsNoCase(w[k - 1], "WITH") && !sw.empty() && sw[0] != '&') {
            // The quote that doesn't occur in the word is chosen. If both occur, the word is
            // handled by the general rules below.
            char q = sw.find('"') == std::string::npos ? '"' : '\'';
            if (sw.find(q) == std::string::npos) {
              res += std::string(",") + q + sw + q;
              continue;
            }
          }
          // An '&' means that the value is to be evaluated, so the word goes without quotes. CALL
          // takes its words as written and quoted words stay; the rest become upper-case texts.
          if (!sw.empty() && sw[0] == '&')
            res += "," + sw.substr(1);
          else if (StartsNoCase(w[0], "CALL"))
            res += "," + sw;
          else if (!sw.empty() && (sw[0] == '"' || sw[0] == '\''))
            res += "," + sw;
          else
            res += ",\"" + Upper(sw) + "\"";
        }
        i += 2;
        continue;
      }
      // Small letters mark a placeholder, so fixed parts of a row's call must be written in
      // capitals.
      if (c >= 'a' && c <= 'z') {
        size_t j = i;
        while (j < form.size() &&
               ((form[j] >= 'a' && form[j] <= 'z') || std::isdigit(static_cast<unsigned char>(form[j])) ||
                form[j] == ':' || form[j] == ';'))
          ++j;
        std::string ph = form.substr(i, j - i);
        std::string lp = Upper(ph);
        std::string rep;
        bool replaced = false;
        if (StartsNoCase(lp, "ENDI") || StartsNoCase(lp, "ENDD") || lp == "DO" || lp == "CASE" ||
            StartsNoCase(lp, "ENDC") || StartsNoCase(lp, "ENDT")) {
          bool ok = false;
          int target = JumpTarget(L, ph, ok);
          if (ok) {
            rep = Num4(target);
            replaced = true;
          } else {
            rep = ph;
            replaced = true;
          }
        } else if (StartsNoCase(lp, "LABE")) {
          replaced = true;
        } else {
          // The placeholder's position in the row is also its position in the source words. A
          // command that ends before it gives an empty text.
          size_t pos = rw.size();
          for (size_t k = 0; k < rw.size(); ++k)
            if (!rw[k].empty() && rw[k][0] != ':' && rw[k].compare(0, ph.size(), ph) == 0) {
              pos = k;
              break;
            }
          if (pos == rw.size()) {
            Error(kErrNoStatement, "");
            return false;
          }
          rep = pos < w.size() ? w[pos] : std::string();
          if (!ph.empty() && ph.back() == ';')
            for (size_t k = pos + 1; k < w.size(); ++k) rep += " " + w[k];
          replaced = true;
          // A quoted placeholder filled with &F loses both its quotes and the '&', so the argument
          // is the expression F and not the text.
          if (!rep.empty() && rep[0] == '&' && rep.find('=') == std::string::npos && inQuote && j < form.size() &&
              form[j] == qc && !res.empty() && res.back() == qc) {
            res.pop_back();
            res += rep.substr(1);
            inQuote = false;
            i = j + 1;
            continue;
          }
        }
        if (replaced) res += rep;
        i = j;
        continue;
      }
      res += c;
      ++i;
    }
    form = res;
  }
  // ASSIGN of an array element becomes ASET.
  if (form.compare(0, 4, "ASSI") == 0) {
    // ASSIGN,T[2],X becomes ASET,T,2,X. The limit of 7 makes sure that the comma directly follows
    // the word ASSIGN, and names with operators or commas are left alone.
    size_t delim = form.find(',');
    size_t br = form.find('[');
    if (delim != std::string::npos && delim < 7 && br != std::string::npos && delim < br) {
      std::string nm = form.substr(delim + 1, br - delim - 1);
      bool plain = nm.find(',') == std::string::npos && nm.find_first_of(kOps) == std::string::npos;
      if (plain) {
        std::string rest = form.substr(br + 1);
        size_t cb = rest.find(']');
        if (cb != std::string::npos) rest.erase(cb, 1);
        form = "ASET," + Trim(nm) + "," + rest;
      }
    }
  }
  std::vector<std::string> fw;
  SplitWords(form, fw);
  if (fw.empty()) {
    Error(kErrNoStatement, "");
    return false;
  }
  std::string fn = Upper(fw[0]);
  int idx = BuiltinLookup(fn);
  if (idx == 0) {
    // A command whose row calls a function that is neither built in nor a
    // procedure is reported with the command's words, so that the statement
    // can be recognised in the source.
    std::string command;
    if (row >= 0)
      for (const std::string& rw : rows[size_t(row)]) {
        if (rw.empty() || rw[0] == ':' || rw[0] == '.' || (rw[0] >= 'a' && rw[0] <= 'z')) break;
        command += (command.empty() ? "" : " ") + rw;
      }
    if (fn.find('.') == std::string::npos)
      idx = ResolveUserFunction(fn, command);
    else
      idx = ResolveObjectPath(fn, 2);
  }
  // A statement is the number, a point and the name, followed by one tab and expression for each
  // argument.
  stmt = std::to_string(idx) + "." + fn;
  for (size_t k = 1; k < fw.size(); ++k) {
    // The first empty field ends the argument list.
    if (fw[k].empty()) break;
    stmt += '\t';
    Expression(fw[k], stmt);
  }
  return true;
}

// Closes a procedure: it appends the lists of its locals and objects and replaces their names in
// the code by positions in those lists. It has to run after the last statement, since assignments
// add locals up to then.
void TCompiler::Trailer(size_t procStart) {
  std::string& o = *out;
  o += "2.NONE";
  // A name counts only as a whole field. A point or a backslash before it is no separator, so a
  // member of an object, the register \A and a name that already has its mark are not touched.
  auto isSepBefore = [](char c) { return c == '\n' || c == '\t' || c == BEL || c == ','; };
  auto isSepAfter = [](char c) { return c == '\n' || c == '\t' || c == BEL || c == ',' || c == '.' || c == 0; };
  std::vector<std::string> names;
  {
    size_t s = 1;
    while (s < locals.size()) {
      size_t e = locals.find(',', s);
      if (e == std::string::npos) break;
      names.push_back(locals.substr(s, e - s));
      s = e + 1;
    }
  }
  int k = 0;
  for (const std::string& nm : names) {
    if (nm.empty()) continue;
    // The name stays behind its number: with X as the first local, 3.ASSIGN X becomes 3.ASSIGN
    // @0.X.
    std::string prefix = "@" + std::to_string(k) + ".";
    size_t pos = procStart;
    while ((pos = o.find(nm, pos)) != std::string::npos) {
      char before = pos > 0 ? o[pos - 1] : '\n';
      char after = pos + nm.size() < o.size() ? o[pos + nm.size()] : 0;
      if (isSepBefore(before) && isSepAfter(after)) {
        o.insert(pos, prefix);
        pos += prefix.size() + nm.size();
      } else {
        pos += 1;
      }
    }
    o += '\t';
    o += nm;
    ++k;
  }
  o += "\n2.OBJ";
  std::vector<std::string> pairs;
  {
    size_t s = 1;
    while (s < objects.size()) {
      size_t e = objects.find(',', s);
      if (e == std::string::npos) break;
      pairs.push_back(objects.substr(s, e - s));
      s = e + 1;
    }
  }
  k = 0;
  for (const std::string& pr : pairs) {
    if (pr.empty()) continue;
    // An object pair is replaced altogether, so the second pair followed by .VALUE becomes
    // %1.VALUE. The point demanded after it keeps a longer object name with the same beginning
    // from matching.
    std::string rep = "%" + std::to_string(k);
    size_t pos = procStart;
    while ((pos = o.find(pr, pos)) != std::string::npos) {
      char before = pos > 0 ? o[pos - 1] : '\n';
      char after = pos + pr.size() < o.size() ? o[pos + pr.size()] : 0;
      if (isSepBefore(before) && after == '.') {
        o.replace(pos, pr.size(), rep);
        pos += rep.size();
      } else {
        pos += 1;
      }
    }
    o += '\t';
    o += pr;
    ++k;
  }
}

// Tries a syntax row first, then a label, an assignment, '?' output and a plain call, in this
// order. Later tests may therefore assume that the line is no known command.
void TCompiler::Statement(size_t L) {
  std::string& o = *out;
  const std::vector<std::string>& w = words[L];
  std::string w0 = w.empty() ? std::string() : w[0];
  if (w0.empty()) {
    // Blank lines, comments and lines joined to an earlier one still produce an output line.
    o += "2\n";
    return;
  }
  int row = MatchRow(w);
  if (row >= 0) {
    std::string stmt;
    if (Instantiate(L, row, w, stmt)) o += stmt;
    // Written even when Instantiate fails, so the failed line keeps its place.
    o += '\n';
    return;
  }
  if (w0[0] == ':') {
    // Later procedures of the program see the first one's names: its locals
    // and also what it declared PUBLIC or EXTERNAL.
    if (savedExternals.empty()) savedExternals = locals + externals.substr(1);
    std::string label = Upper(Trim(w0));
    o += "9." + label + ",";
    // The trailer belongs to the procedure that ends here, so it must be written before the lists
    // are cleared and procStart moves on.
    Trailer(procStart);
    o += '\n';
    externals = savedExternals;
    locals = ",";
    objects = ",";
    procStart = o.size();
    // DeclarationPass moves CompileLine over the lines ahead, while errors of this line need the
    // old value.
    int16_t saved = ctx->CompileLine;
    DeclarationPass(L + 1);
    ctx->CompileLine = saved;
    return;
  }
  // Assignment: "=" outside quotes before the first "(".
  size_t eq = std::string::npos;
  {
    char q = 0;
    for (size_t i = 0; i < w0.size(); ++i) {
      char c = w0[i];
      if (q) {
        if (c == q) q = 0;
        continue;
      }
      if (c == '\'' || c == '"')
        q = c;
      else if (c == '=') {
        eq = i;
        break;
      }
    }
  }
  // RewriteOperators has turned ==, >= and <= into single characters, so an equal sign found here
  // is a plain one. Behind a bracket it is a comparison inside a call, except after '&', where the
  // target may have brackets itself.
  size_t paren = w0.find('(');
  if (eq != std::string::npos && (paren == std::string::npos || eq < paren || w0[0] == '&')) {
    std::string target = Trim(w0.substr(0, eq));
    if (target.find(';') != std::string::npos) {
      Error(kErrNoStatement, "");
      return;
    }
    std::string value = Trim(w0.substr(eq + 1));
    // With a blank after the equal sign the value may be in the next word.
    if (value.empty() && w.size() > 1) value = w[1];
    target = Upper(target);
    size_t br = target.find('[');
    std::string stmt;
    if (br == std::string::npos) {
      stmt = "3.ASSIGN\t";
      if (target.find('.') != std::string::npos && target[0] != '&') ResolveObjectPath(target, 1);
      stmt += target;
      stmt += '\t';
      Expression(value, stmt);
    } else {
      std::string name = Trim(target.substr(0, br));
      if (name.find('.') != std::string::npos) ResolveObjectPath(name, 1);
      std::string idx = target.substr(br + 1);
      size_t cb = idx.find(']');
      if (cb != std::string::npos) idx = idx.substr(0, cb);
      size_t comma = idx.find(',');
      // The second index is written only if there is one, so the value is the third or the fourth
      // field.
      stmt = "11.ASET\t" + name + "\t";
      Expression(idx.substr(0, comma), stmt);
      if (comma != std::string::npos) {
        stmt += '\t';
        Expression(idx.substr(comma + 1), stmt);
      }
      stmt += '\t';
      Expression(value, stmt);
    }
    o += stmt;
    o += '\n';
    // A plain name that is assigned without a declaration becomes a local from here on. Names
    // starting with '_' or '&', field references, paths and known names are left out.
    if (br == std::string::npos && !target.empty() && target[0] != '_' && target[0] != '&' &&
        target.find("->") == std::string::npos && target.find('.') == std::string::npos && !InList(externals, target) &&
        !InList(locals, target))
      locals += target + ",";
    return;
  }
  if (w0[0] == '?') {
    bool two = w0.size() > 1 && w0[1] == '?';
    std::string line = Trim(lines[L]);
    std::string expr = Trim(line.substr(two ? 2 : 1));
    std::string stmt = two ? "4.INTSAY\t|0\t|0\t|1" : "4.INTSAY\t|0\t|1\t|0";
    // A list of values: one field each, split at the commas outside quotes
    // and brackets; the first is argument 4, the rest come from argument 7 on.
    size_t from = 0;
    int depth = 0, values = 0;
    char quote = 0;
    for (size_t i = 0; i <= expr.size(); ++i) {
      // A comma is supplied past the end, so the last value goes through the same branch as the
      // others.
      char c = i < expr.size() ? expr[i] : ',';
      if (quote) {
        if (c == quote) quote = 0;
        continue;
      }
      if (c == '"' || c == '\'')
        quote = c;
      else if (c == '(' || c == '[')
        ++depth;
      else if (c == ')' || c == ']')
        --depth;
      else if (c == ',' && depth <= 0) {
        // Fields 5 and 6 belong to the six-argument form: further values follow them.
        stmt += values++ == 1 ? "\t\t\t" : "\t";
        Expression(std::string_view(expr).substr(from, i - from), stmt);
        from = i + 1;
      }
    }
    o += stmt;
    o += '\n';
    return;
  }
  if (w0.find('(') != std::string::npos && w0.find(')') != std::string::npos) {
    std::string stmt;
    if (Instantiate(L, -1, w, stmt)) o += stmt;
    o += '\n';
    return;
  }
  Error(kErrNoStatement, "");
}

} // namespace

// Reduces each operator to one character, so that FindOp and OpPriority can work character by
// character. A>=5.AND.B<>C becomes A}5^B#C. Quoted text is copied unchanged.
void RewriteOperators(std::string& t) {
  bool sq = false, dq = false;
  std::string r;
  r.reserve(t.size());
  for (size_t i = 0; i < t.size(); ++i) {
    char c = t[i];
    if (c == '\n') {
      // A quote left open ends with its line, so it can't hide the operators of the lines after
      // it.
      sq = dq = false;
      r += c;
      continue;
    }
    if (c == '"' && !sq)
      dq = !dq;
    else if (c == '\'' && !dq)
      sq = !sq;
    if (sq || dq || c == '"' || c == '\'') {
      r += c;
      continue;
    }
    std::string_view rest(t.data() + i, t.size() - i);
    if (StartsNoCase(rest, ".AND.")) {
      r += '^';
      // The loop adds one more, which makes the five characters of .AND. in total.
      i += 4;
    } else if (StartsNoCase(rest, ".OR.")) {
      r += '|';
      i += 3;
    } else if (StartsNoCase(rest, ".NOT.")) {
      r += '!';
      i += 4;
    } else if (rest.substr(0, 2) == "!=" || rest.substr(0, 2) == "<>") {
      r += '#';
      ++i;
    } else if (rest.substr(0, 2) == "==") {
      r += '?';
      ++i;
    } else if (rest.substr(0, 2) == ">=") {
      r += '}';
      ++i;
    } else if (rest.substr(0, 2) == "<=") {
      r += '{';
      ++i;
    } else {
      r += c;
    }
  }
  t = r;
}

// Compiles a single expression and appends it to out. No trailer follows, so locals and object
// paths stay in the text as full names.
void CompileExpression(TEngineContext* ctx, std::string_view text, std::string& out) {
  TCompiler c;
  c.ctx = ctx;
  c.out = &out;
  std::string t(text);
  RewriteOperators(t);
  int16_t saved = ctx->CompileLine;
  // Tells Error that there is no source line. The old value is put back because a program may be
  // under compilation or running meanwhile.
  ctx->CompileLine = -1;
  c.Expression(t, out);
  ctx->CompileLine = saved;
}

// Compiles a program and appends it to out. The operators are rewritten and the text is cut into
// lines; then the names and words of the first procedure are collected, and each line goes through
// Statement, which prepares the next procedure whenever it meets a label. The last trailer closes
// the final procedure.
void CompileSource(TEngineContext* ctx, std::string_view source, std::string& out) {
  TCompiler c;
  c.ctx = ctx;
  c.out = &out;
  c.inProgram = true;
  std::string text;
  text.reserve(source.size());
  for (char ch : source) {
    // The tab separates fields in the output, so none may come in from the source.
    if (ch == '\t')
      text.append(8, ' ');
    else
      text += ch;
  }
  RewriteOperators(text);
  // lines
  size_t i = 0;
  while (i <= text.size()) {
    size_t j = i;
    while (j < text.size() && text[j] != '\r' && text[j] != '\n') ++j;
    std::string line = text.substr(i, j - i);
    if (line.size() > 512) line.resize(512);
    // A line end at the close of the text doesn't add an empty line, but an empty source still
    // gives one line.
    if (!(j >= text.size() && line.empty() && !c.lines.empty())) c.lines.push_back(line);
    if (j >= text.size()) break;
    // CR and LF together count as one line end, so the line numbers stay right.
    if (text[j] == '\r' && j + 1 < text.size() && text[j + 1] == '\n') ++j;
    i = j + 1;
  }
  c.words.assign(c.lines.size(), {});
  c.declared.assign(c.lines.size(), false);
  c.procStart = out.size();
  c.DeclarationPass(0);
  // Any other mode becomes 0, in which Error records each message with its line. The mode is not
  // put back afterwards.
  if (ctx->RunMode != 1 && ctx->RunMode != 2) ctx->RunMode = 0;
  for (size_t L = 0; L < c.lines.size(); ++L) {
    ctx->CompileLine = int16_t(L);
    if (!c.declared[L]) {
      // Lines after a label are declared when the label is met.
      c.DeclarationPass(L);
    }
    c.Statement(L);
  }
  // A single line compiled in run mode 1 or 2 gets no trailer, so its names stay unnumbered.
  if (c.lines.size() > 1 || ctx->RunMode == 0) c.Trailer(c.procStart);
  ctx->CompileLine = -1;
}

} // namespace talvex
