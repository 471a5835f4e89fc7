/*
 * Keeps message texts in numbered sections and replaces the built-in wording with that of an INI
 * file or a stored language. Sections are registered first; the manager is created on first use,
 * picks the start-up language and loads a section when it is asked for. Loading starts from the
 * registered rows and overlays translated texts by tag, so a missing translation falls back to the
 * built-in one. Formatting compares the placeholders of a translation with the built-in text
 * before using it. The store itself is reached only through replaceable operations, and the
 * language list in it maps names to the numbers used in record names.
 */
#include "qxfw/qxmsgman.h"

#include "rtl/typinfo.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "qxfw/cinis.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxerror.h"
#include "qxfw/qxfiles.h"
#include "qxfw/qxsystem.h"

#include "fwencode.h"
#include "fwtext.h"

namespace qxfw {

QX_IMPLEMENT_CLASS(EQXError, "QXMsgMan")

namespace {

// One registered section; rows is a procedure that feeds the built-in id, tag and text of each
// message to a callback.
struct SectionReg {
  std::string name;
  int index;
  TMessageRowsProc rows;
};

// A function-local static, so sections can be registered from other static initializers whatever
// order those run in.
std::vector<SectionReg>& Registry() {
  static std::vector<SectionReg> r;
  return r;
}

// The result points into the registry vector and is good only until another section is registered.
const SectionReg* FindReg(int index) {
  for (const auto& r : Registry())
    if (r.index == index) return &r;
  return nullptr;
}

// The manager's own texts; a start-up procedure refreshes them from section 110.
struct ManagerTexts {
  std::string t[16] = {"",
                       "Message system not initialize yet!",
                       "'%s' is not a valid language name!",
                       "No such a section index: ",
                       "No such a section: ",
                       "Duplicate Message Tag in Section %s: %s",
                       "Duplicate Message ID in Section %s: %d",
                       "No such a language: %s",
                       "Register Section String Can't be Empty!",
                       "Register Section Proc Can't be Nil!",
                       "Register Section Duplicate!",
                       "Register Section Index Duplicate!",
                       "File not found: %s",
                       " exist! Overwrite it?",
                       "The message data of language %s already in system data file, Overwrite it?",
                       "No such a message index: "};
};

// Held apart from the manager, so errors can be worded even when no section is registered or a
// section fails to load.
ManagerTexts& Texts() {
  static ManagerTexts t;
  return t;
}

const std::string& T(int i) { return Texts().t[i]; }

// Formats one of the manager's own texts, keeping to the pattern of the
// built-in text.
std::string Fmt(int i, const std::vector<TFormatArg>& args) {
  // This second copy is never refreshed, so it keeps the built-in patterns to compare with. A
  // translation whose placeholders differ is passed over in favor of the built-in pattern.
  static const ManagerTexts defaults;
  const std::string& pattern = SamePlaceholders(T(i), defaults.t[i]) ? T(i) : defaults.t[i];
  return FormatText(pattern, args);
}

std::unique_ptr<TQXMessageManager>& ManagerPtr() {
  static std::unique_ptr<TQXMessageManager> m;
  return m;
}

TMessageStoreOps& StoreOps() {
  static TMessageStoreOps ops;
  return ops;
}

std::string& SystemStoreOverride() {
  static std::string s;
  return s;
}

struct IniPathCache {
  bool known = false;
  std::string path;
};
IniPathCache& IniPath() {
  static IniPathCache c;
  return c;
}

// Answers false with empty data when no read operation is set or the file does not exist, which
// callers treat as having no record.
bool StoreRead(const std::string& file, const std::string& name, char kind, std::string& data) {
  data.clear();
  if (!StoreOps().read || !FileExists(file)) return false;
  return StoreOps().read(file, name, kind, data);
}

std::string HexNumber(int v) {
  // Eight hex digits and the terminating zero.
  char b[9];
  std::snprintf(b, sizeof b, "%08X", unsigned(v));
  return b;
}

std::string StoreOrSystem(const std::string& file) {
  std::string f = Trim(file);
  return f.empty() ? GetSystemStoreFile() : f;
}

} // namespace

// Names are trimmed and compared without regard to case, and both name and index must be unique.
// The checks come before the insertion, so a refused section leaves the registry unchanged.
void RegisterMessageSection(const std::string& name, int index, TMessageRowsProc rows) {
  std::string n = Trim(name);
  if (n.empty()) throw EQXError(T(8));
  if (!rows) throw EQXError(T(9));
  for (const auto& r : Registry()) {
    if (SameText(r.name, n)) throw EQXError(T(10));
    if (r.index == index) throw EQXError(T(11));
  }
  Registry().push_back({n, index, rows});
}

int TQXMsgStrings::IndexOfTag(const std::string& tag) const {
  for (size_t i = 0; i < tags_.size(); ++i)
    if (SameText(tags_[i], tag)) return int(i);
  return -1;
}

int TQXMsgStrings::IndexOfId(int id) const {
  for (size_t i = 0; i < ids_.size(); ++i)
    if (ids_[i] == id) return int(i);
  return -1;
}

// Tags must be unique within the section, and so must IDs, except -1, which marks a row without
// one and may repeat. Checking before the three appends keeps the parallel vectors the same length
// when an error is thrown.
void TQXMsgStrings::AddRow(int id, const std::string& tag, const std::string& text) {
  if (IndexOfTag(tag) >= 0) throw EQXError(Fmt(5, {sectionName_, tag}));
  if (id != -1 && IndexOfId(id) >= 0) throw EQXError(Fmt(6, {sectionName_, int64_t(id)}));
  tags_.push_back(tag);
  texts_.push_back(text);
  ids_.push_back(id);
}

void TQXMsgStrings::Clear() {
  tags_.clear();
  texts_.clear();
  ids_.clear();
}

TQXMessageManager::TQXMessageManager() = default;
TQXMessageManager::~TQXMessageManager() = default;

void TQXMessageManager::Clear() { entries_.clear(); }

std::vector<std::string> TQXMessageManager::SectionNames() const {
  std::vector<std::string> r;
  for (const auto& e : entries_) r.push_back(e.name);
  return r;
}

// The pointers stay owned by the manager. Clear, LoadAll or releasing a section makes them
// invalid.
std::vector<TQXMsgStrings*> TQXMessageManager::LoadedSections() const {
  std::vector<TQXMsgStrings*> r;
  for (const auto& e : entries_)
    if (e.texts) r.push_back(e.texts.get());
  return r;
}

void TQXMessageManager::UseDefaultLanguage() {
  const std::string store = GetSystemStoreFile();
  const int number = GetLanguageNumber(store, kStartUpLanguage);
  Clear();
  IniFile.clear();
  // Numbers 0 and 1 are reserved for the built-in texts and the INI file, and -1 means not found,
  // so only 2 and above name a stored language. Otherwise the built-in texts are used.
  if (number >= 2) {
    SourceKind = 2;
    SourceName = kStartUpLanguage;
    LanguageNumber = number;
    StoreFile = store;
  } else {
    SourceKind = 0;
    SourceName.clear();
    LanguageNumber = -1;
    StoreFile.clear();
  }
}

void TQXMessageManager::DeleteSection(int position) { entries_.erase(entries_.begin() + position); }

// Frees the texts but keeps the entry, so the name is still listed and the next GetSection loads
// the section afresh. References obtained earlier become invalid.
void TQXMessageManager::ReleaseSection(int index) {
  const SectionReg* reg = FindReg(index);
  if (!reg) return;
  for (auto& e : entries_)
    if (SameText(e.name, reg->name)) e.texts.reset();
}

void TQXMessageManager::LoadSection(TQXMsgStrings& s, int index, TMessageRowsProc rows) {
  s.Clear();
  // The built-in rows come first: they fix which tags exist and supply the text for anything the
  // source lacks.
  rows([&s](int id, const std::string& tag, const std::string& text) { s.AddRow(id, tag, text); });
  if (SourceKind == 1) {
    std::unique_ptr<TNewIniFile> own;
    TNewIniFile* ini = loadingIni_;
    // LoadAll lends an open INI file through loadingIni_; a section loaded alone opens its own for
    // the length of this call.
    if (!ini) {
      own = std::make_unique<TNewIniFile>(IniFile);
      ini = own.get();
    }
    for (int i = 0; i < s.Count(); ++i) s.Text(i) = ini->ReadString(s.SectionName(), s.Tag(i), s.Text(i));
  } else if (SourceKind == 2) {
    std::string data;
    // No record for this language and section leaves the built-in texts in place.
    if (!StoreRead(StoreFile, LanguageRecordName(LanguageNumber, index), 'N', data)) return;
    TByteReader r(data);
    int32_t n = r.Integer();
    for (int32_t k = 0; k < n; ++k) {
      std::string tag = r.Text();
      std::string text = r.Text();
      // Matched by tag and not by position, so a record written with a different set of rows still
      // loads; tags that are no longer known are skipped.
      int i = s.IndexOfTag(tag);
      if (i >= 0) s.Text(i) = text;
    }
  }
}

// Moves the section to the front, so entries_ runs from most to least recently used, and loads it
// if it has no texts. The returned object is held by pointer and does not move when entries are
// reordered.
TQXMsgStrings& TQXMessageManager::GetSection(int index) {
  const SectionReg* reg = FindReg(index);
  if (!reg) throw EQXError(T(3) + std::to_string(index));
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return SameText(e.name, reg->name); });
  Entry e;
  if (it != entries_.end()) {
    e = std::move(*it);
    entries_.erase(it);
  } else {
    e.name = reg->name;
  }
  entries_.insert(entries_.begin(), std::move(e));
  Entry& front = entries_.front();
  if (!front.texts) {
    auto s = std::make_unique<TQXMsgStrings>(reg->index, reg->name);
    LoadSection(*s, reg->index, reg->rows);
    // Stored only after loading has succeeded. If LoadSection throws, the entry stays without
    // texts and the next call tries again.
    front.texts = std::move(s);
  }
  return *front.texts;
}

// Rebuilds the entries in name order from a sorted copy of the registry. Sections handed out
// before this call are destroyed.
void TQXMessageManager::LoadAll() {
  std::vector<SectionReg> regs = Registry();
  std::sort(regs.begin(), regs.end(),
            [](const SectionReg& a, const SectionReg& b) { return CompareText(a.name, b.name) < 0; });
  entries_.clear();
  // One reading of the INI file serves every section.
  std::unique_ptr<TNewIniFile> ini;
  if (SourceKind == 1) ini = std::make_unique<TNewIniFile>(IniFile);
  loadingIni_ = ini.get();
  // Clears the borrowed pointer on leaving, also when a section throws. Being declared after ini,
  // it runs before the file object is destroyed.
  struct Reset {
    TNewIniFile*& p;
    ~Reset() { p = nullptr; }
  } reset{loadingIni_};
  for (const auto& r : regs) {
    auto s = std::make_unique<TQXMsgStrings>(r.index, r.name);
    LoadSection(*s, r.index, r.rows);
    entries_.push_back(Entry{r.name, std::move(s)});
  }
}

// Takes the given name, else the INI file used last, else the configured path. Existence is
// checked before anything is cleared, so a missing file leaves the current texts in use.
void TQXMessageManager::LoadFromIniFile(const std::string& fileName) {
  std::string f = Trim(fileName);
  if (f.empty()) f = IniFile;
  if (f.empty()) f = GetMessageIniPath();
  if (!FileExists(f)) throw EQXError(Fmt(12, {f}));
  Clear();
  SourceKind = 1;
  SourceName.clear();
  LanguageNumber = -1;
  IniFile = f;
  LoadAll();
}

void TQXMessageManager::SaveToIniFile(const std::string& fileName) {
  std::string f = Trim(fileName);
  if (f.empty()) f = GetMessageIniPath();
  // Only loaded sections are written, and the file is replaced whole. Call LoadAll first when the
  // file has to hold the complete set.
  std::vector<const Entry*> loaded;
  for (const auto& e : entries_)
    if (e.texts) loaded.push_back(&e);
  std::sort(loaded.begin(), loaded.end(),
            [](const Entry* a, const Entry* b) { return CompareText(a->name, b->name) < 0; });
  // Built in memory and written whole in place of the old file.
  TNewIniFile ini("");
  for (const Entry* e : loaded)
    for (int i = 0; i < e->texts->Count(); ++i) ini.WriteString(e->name, e->texts->Tag(i), e->texts->Text(i));
  std::vector<std::string> lines;
  ini.GetStrings(lines);
  std::string data;
  for (const auto& l : lines) data += l + "\n";
  WriteFileReplacing(f, data);
}

void TQXMessageManager::SaveToStoreFile(const std::string& storeFile) {
  std::string store = StoreOrSystem(storeFile);
  if (!StoreOps().write) return;
  if (LanguageExists(store, kStoredLanguage)) {
    // Refusing the question leaves the store untouched. On consent the old language is deleted
    // first, so records of sections not loaded now do not linger under its number.
    if (!ShowConfirm("", Fmt(14, {SourceName}), 0)) return;
    DeleteLanguage(store, kStoredLanguage);
  }
  int number = AddLanguage(store, kStoredLanguage);
  for (const auto& e : entries_) {
    if (!e.texts) continue;
    TByteWriter w;
    // Layout of a record: the row count, then tag and text for each row, which is the order
    // LoadSection reads them in.
    w.Integer(e.texts->Count());
    for (int i = 0; i < e.texts->Count(); ++i) {
      w.Text(e.texts->Tag(i));
      w.Text(e.texts->Text(i));
    }
    StoreOps().write(store, LanguageRecordName(number, e.texts->SectionIndex()), 'N', w.data);
  }
}

TQXMessageManager& GetMessageManager() {
  auto& m = ManagerPtr();
  if (m) return *m;
  // Reported from the separately held texts, because asking the manager for the wording would lead
  // back here.
  if (Registry().empty()) throw EQXError(T(1));
  m = std::make_unique<TQXMessageManager>();
  m->UseDefaultLanguage();
  return *m;
}

void FreeMessageManager() { ManagerPtr().reset(); }

void GetMessageText(int index, int id, std::string& text) {
  TQXMsgStrings& s = GetMessageManager().GetSection(index);
  int i = s.IndexOfId(id);
  if (i < 0) throw EQXError(T(15) + std::to_string(id));
  text = s.Text(i);
}

std::string MsgText(int index, int id) {
  std::string t;
  GetMessageText(index, id, t);
  return t;
}

// Reads the registered rows directly, so the answer is the built-in text whatever language is
// loaded. The callback cannot stop the rows procedure, so the flag makes the first match count.
std::string DefaultMessageText(int index, int id) {
  const SectionReg* reg = FindReg(index);
  if (!reg) throw EQXError(T(3) + std::to_string(index));
  std::string found;
  bool ok = false;
  reg->rows([&](int rid, const std::string&, const std::string& text) {
    if (rid == id && !ok) {
      found = text;
      ok = true;
    }
  });
  if (!ok) throw EQXError(T(15) + std::to_string(id));
  return found;
}

void ReleaseMessageSection(int index) {
  if (ManagerPtr()) ManagerPtr()->ReleaseSection(index);
}

// Copies texts 1 to 15 out of section 110, then releases it, as the copies suffice from then on.
// Slot 0 is unused. The section must be registered before this runs, or the lookup throws.
void LoadMessageManagerTexts() {
  for (int i = 1; i <= 15; ++i) Texts().t[i] = MsgText(110, i);
  ReleaseMessageSection(110);
}

// ---- Format ----

namespace {

// Parts of one directive. A width or precision of -1 means it was not given; the star flags mean
// the value comes from the argument list.
struct FormatDirective {
  bool hasIndex = false;
  int index = 0;
  bool left = false;
  int width = -1;
  int prec = -1;
  bool widthStar = false, precStar = false, indexStar = false;
  char type = 0;
};

// Parses one "%..." at pattern[i] (after the '%'); answers false when malformed.
bool ParseDirective(const std::string& p, size_t& i, FormatDirective& s) {
  auto number = [&](int& out, bool& star) {
    if (i < p.size() && p[i] == '*') {
      star = true;
      ++i;
      return true;
    }
    if (i >= p.size() || p[i] < '0' || p[i] > '9') return false;
    out = 0;
    while (i < p.size() && p[i] >= '0' && p[i] <= '9') {
      out = out * 10 + (p[i] - '0');
      // The limit keeps the multiplication from overflowing. The position then stands on a digit,
      // which is no valid type letter, so the directive is rejected as malformed.
      if (out > 100000) return false;
      ++i;
    }
    return true;
  };
  size_t save = i;
  int n = 0;
  bool star = false;
  // A leading number is an argument index only if a colon follows; otherwise the position is set
  // back and it is read again as the width. In "%1:8.3f" the index is 1, the width 8 and the
  // precision 3, while in "%12d" the 12 is the width.
  if (number(n, star) && i < p.size() && p[i] == ':') {
    s.hasIndex = true;
    s.index = n;
    s.indexStar = star;
    ++i;
  } else {
    i = save;
  }
  if (i < p.size() && p[i] == '-') {
    s.left = true;
    ++i;
  }
  star = false;
  if (number(s.width, star)) s.widthStar = star;
  if (i < p.size() && p[i] == '.') {
    ++i;
    star = false;
    if (!number(s.prec, star)) return false;
    s.precStar = star;
  }
  if (i >= p.size()) return false;
  char t = AsciiUpper(p[i]);
  if (!std::strchr("DUXEFGNMPS", t)) return false;
  s.type = t;
  ++i;
  return true;
}

// Groups the type letters by the kind of argument they take, so that a translation may use %x
// where the built-in text has %d.
char TypeClass(char t) {
  switch (t) {
    case 'D':
    case 'U':
    case 'X': return 'i';
    case 'S': return 's';
    case 'P': return 'p';
    default: return 'f';
  }
}

// Sequence of (argument index, class) that a pattern consumes; false when malformed.
bool Signature(const std::string& p, std::vector<std::pair<int, char>>& sig) {
  int next = 0;
  for (size_t i = 0; i < p.size();) {
    if (p[i] != '%') {
      ++i;
      continue;
    }
    ++i;
    if (i < p.size() && p[i] == '%') {
      ++i;
      continue;
    }
    FormatDirective s;
    if (!ParseDirective(p, i, s)) return false;
    if (s.hasIndex) {
      if (s.indexStar) return false;
      next = s.index;
    }
    // Star values use up arguments ahead of the value itself, in the same order in which
    // FormatText takes them.
    if (s.widthStar) sig.push_back({next++, 'i'});
    if (s.precStar) sig.push_back({next++, 'i'});
    sig.push_back({next++, TypeClass(s.type)});
  }
  return true;
}

std::string Thousands(const std::string& digits) {
  std::string r;
  int n = int(digits.size());
  for (int k = 0; k < n; ++k) {
    // A comma goes in where the number of digits still to come is a multiple of three: 1234567
    // becomes 1,234,567.
    if (k > 0 && (n - k) % 3 == 0) r += ',';
    r += digits[size_t(k)];
  }
  return r;
}

[[noreturn]] void BadFormat(const std::string& p) {
  throw EQXError("Format '" + p + "' invalid or incompatible with argument");
}

} // namespace

// Both patterns must be well formed and use the same arguments in the same order. "%s: %d" and
// "%1:d %0:s" do not match, as the second takes argument 1 first.
bool SamePlaceholders(const std::string& a, const std::string& b) {
  std::vector<std::pair<int, char>> sa, sb;
  return Signature(a, sa) && Signature(b, sb) && sa == sb;
}

// Formats in the manner of the Delphi Format function. An explicit index also moves the counter,
// so later directives go on from there. A malformed directive, a missing argument or one of the
// wrong kind throws; surplus arguments are ignored.
std::string FormatText(const std::string& p, const std::vector<TFormatArg>& args) {
  std::string out;
  size_t next = 0;
  auto takeInt = [&](size_t k) -> int64_t {
    if (k >= args.size() || !std::holds_alternative<int64_t>(args[k])) BadFormat(p);
    return std::get<int64_t>(args[k]);
  };
  for (size_t i = 0; i < p.size();) {
    if (p[i] != '%') {
      out += p[i++];
      continue;
    }
    ++i;
    if (i < p.size() && p[i] == '%') {
      out += '%';
      ++i;
      continue;
    }
    FormatDirective s;
    if (!ParseDirective(p, i, s)) BadFormat(p);
    if (s.hasIndex) next = size_t(s.index);
    if (s.widthStar) {
      s.width = int(takeInt(next++));
      // A negative width from an argument means left alignment, as a minus sign in the pattern
      // does.
      if (s.width < 0) {
        s.left = true;
        s.width = -s.width;
      }
    }
    if (s.precStar) s.prec = int(takeInt(next++));
    size_t k = next++;
    if (k >= args.size()) BadFormat(p);
    const TFormatArg& a = args[k];
    std::string v;
    char buf[512];
    switch (s.type) {
      case 'D':
      case 'U':
      case 'X': {
        if (!std::holds_alternative<int64_t>(a)) BadFormat(p);
        int64_t x = std::get<int64_t>(a);
        bool neg = false;
        std::string digits;
        if (s.type == 'X') {
          // A negative value that fits in 32 bits is shown as a 32-bit number: -1 gives FFFFFFFF
          // and not sixteen digits.
          std::snprintf(buf, sizeof buf, "%" PRIX64, x < 0 && x >= INT32_MIN ? uint64_t(uint32_t(x)) : uint64_t(x));
          digits = buf;
        } else if (s.type == 'U') {
          std::snprintf(buf, sizeof buf, "%" PRIu64, x < 0 && x >= INT32_MIN ? uint64_t(uint32_t(x)) : uint64_t(x));
          digits = buf;
        } else {
          neg = x < 0;
          // Negating in unsigned arithmetic also works for the smallest 64-bit value, which has no
          // positive counterpart.
          std::snprintf(buf, sizeof buf, "%" PRIu64, neg ? uint64_t(0) - uint64_t(x) : uint64_t(x));
          digits = buf;
        }
        // Precision is a minimum number of digits and the sign is not counted, so -5 with "%.3d"
        // gives -005.
        if (s.prec > 0 && int(digits.size()) < s.prec) digits.insert(0, size_t(s.prec) - digits.size(), '0');
        v = (neg ? "-" : "") + digits;
        break;
      }
      case 'S': {
        if (!std::holds_alternative<std::string>(a)) BadFormat(p);
        v = std::get<std::string>(a);
        // For strings the precision is a maximum length in bytes.
        if (s.prec >= 0 && size_t(s.prec) < v.size()) v.resize(size_t(s.prec));
        break;
      }
      case 'P': {
        if (!std::holds_alternative<int64_t>(a)) BadFormat(p);
        std::snprintf(buf, sizeof buf, "%08" PRIX64, uint64_t(std::get<int64_t>(a)));
        v = buf;
        break;
      }
      default: {
        if (!std::holds_alternative<double>(a)) BadFormat(p);
        double x = std::get<double>(a);
        int prec = s.prec;
        if (s.type == 'E') {
          // Here the precision counts significant digits, one of them before the point, hence the
          // minus 1. With 3, the value 1234.5 gives 1.23E+03, which the padding below turns into
          // 1.23E+003.
          std::snprintf(buf, sizeof buf, "%.*E", (prec < 0 ? 15 : std::max(prec, 1)) - 1, x);
          v = buf;
          // The exponent has at least three digits.
          size_t e = v.find('E');
          if (e != std::string::npos && v.size() - (e + 2) < 3) v.insert(e + 2, 3 - (v.size() - (e + 2)), '0');
        } else if (s.type == 'G') {
          std::snprintf(buf, sizeof buf, "%.*G", prec < 0 ? 15 : std::max(prec, 1), x);
          v = buf;
        } else {
          // Formatted without its sign so that Thousands sees only digits. The cap of 18 decimals
          // lets even the largest double, with its 309 whole digits, fit in the buffer.
          std::snprintf(buf, sizeof buf, "%.*f", prec < 0 ? 2 : std::min(prec, 18), std::fabs(x));
          std::string num = buf;
          if (s.type == 'N' || s.type == 'M') {
            size_t dot = num.find('.');
            num = Thousands(num.substr(0, dot)) + (dot == std::string::npos ? "" : num.substr(dot));
          }
          // The minus is added only if a nonzero digit is left after rounding: -0.001 with two
          // decimals gives 0.00.
          v = (std::signbit(x) && num.find_first_not_of("0.,") != std::string::npos ? "-" : "") + num;
        }
        break;
      }
    }
    if (s.width > 0 && int(v.size()) < s.width) {
      if (s.left)
        v.append(size_t(s.width) - v.size(), ' ');
      else
        v.insert(0, size_t(s.width) - v.size(), ' ');
    }
    out += v;
  }
  return out;
}

// Uses the translated text only if its placeholders agree with the built-in text, so an edited
// translation cannot make the given arguments fail to fit.
std::string FormatMessage(int index, int id, const std::vector<TFormatArg>& args) {
  std::string text = MsgText(index, id);
  std::string def = DefaultMessageText(index, id);
  return FormatText(SamePlaceholders(text, def) ? text : def, args);
}

// ---- System store and INI path ----

std::string GetSystemStoreFile() {
  if (!SystemStoreOverride().empty()) return SystemStoreOverride();
  return ProgramFolder() + "SYSTEM.QXS";
}

void SetSystemStoreFile(const std::string& path) { SystemStoreOverride() = path; }

// Works out the path once and then answers from the cache; a later change of the stored setting
// shows only after ResetMessageIniPath.
std::string GetMessageIniPath() {
  IniPathCache& c = IniPath();
  if (c.known) return c.path;
  std::string data, name;
  if (StoreRead(GetSystemStoreFile(), "QXStartUpIniSetting", 'M', data)) {
    try {
      TByteReader r(data);
      // A record that cannot be read counts as no setting, and the default name below is used.
      name = Trim(r.Text());
    } catch (const Exception&) { name.clear(); }
  }
  if (name.empty()) name = "QX20Msg.ini";
  name = NormalizeSlashes(name);
  // A bare file name is placed in the program folder and not in the current directory, which may
  // change while the program runs.
  if (ExtractFilePath(name).empty()) name = ProgramFolder() + name;
  c.path = name;
  c.known = true;
  return c.path;
}

void ResetMessageIniPath() { IniPath() = IniPathCache{}; }

// ---- Languages ----

void SetMessageStoreOps(TMessageStoreOps ops) { StoreOps() = std::move(ops); }
TMessageStoreOps GetMessageStoreOps() { return StoreOps(); }

// Both parts have a fixed width of eight digits: language 2 and section 110 give 000000020000006E.
// DeleteLanguage relies on this to match a language's records by their first eight characters.
std::string LanguageRecordName(int language, int section) { return HexNumber(language) + HexNumber(section); }

// Returns an empty list when the record is missing. The fields must be read in the order
// WriteLanguageList writes them: the count, then name and number for each language.
std::vector<TLanguage> ReadLanguageList(const std::string& file) {
  std::vector<TLanguage> list;
  std::string data;
  if (!StoreRead(StoreOrSystem(file), "QXAllLanguagesInfo", 'M', data)) return list;
  TByteReader r(data);
  int32_t n = r.Integer();
  for (int32_t i = 0; i < n; ++i) {
    std::string name = r.Text();
    int32_t number = r.Integer();
    list.push_back({name, number});
  }
  return list;
}

void WriteLanguageList(const std::string& file, std::vector<TLanguage> list) {
  // Without a write operation nothing is stored and no error is raised.
  if (!StoreOps().write) return;
  std::stable_sort(list.begin(), list.end(),
                   [](const TLanguage& a, const TLanguage& b) { return CompareText(a.name, b.name) < 0; });
  TByteWriter w;
  w.Integer(int32_t(list.size()));
  for (const auto& l : list) {
    w.Text(l.name);
    w.Integer(l.number);
  }
  StoreOps().write(StoreOrSystem(file), "QXAllLanguagesInfo", 'M', w.data);
}

std::string CheckLanguageName(const std::string& name) {
  std::string n = Trim(name);
  if (n.empty()) throw EQXError(Fmt(2, {name}));
  return n;
}

// The two reserved names are answered before the list is read, so a listed language of the same
// name cannot hide them. An unknown name gives -1.
int GetLanguageNumber(const std::string& file, const std::string& name) {
  std::string n = Trim(name);
  if (SameText(n, kUseDefaultMessage)) return 0;
  if (SameText(n, kUseIniFile)) return 1;
  for (const auto& l : ReadLanguageList(file))
    if (SameText(l.name, n)) return l.number;
  return -1;
}

bool LanguageExists(const std::string& file, const std::string& name) { return GetLanguageNumber(file, name) >= 0; }

// Returns the existing number when the name is already listed, without writing; otherwise it takes
// the lowest free number from 2 up.
int AddLanguage(const std::string& file, const std::string& name) {
  std::string n = CheckLanguageName(name);
  auto list = ReadLanguageList(file);
  for (const auto& l : list)
    if (SameText(l.name, n)) return l.number;
  int number = 2;
  // The list is sorted by name and not by number, so each raise of the candidate calls for a new
  // scan from the start. With 2, 3 and 5 taken, the result is 4.
  for (bool used = true; used;) {
    used = false;
    for (const auto& l : list)
      if (l.number == number) {
        used = true;
        ++number;
        break;
      }
  }
  list.push_back({n, number});
  WriteLanguageList(file, list);
  return number;
}

void RemoveLanguage(const std::string& file, const std::string& name) {
  auto list = ReadLanguageList(file);
  auto it = std::remove_if(list.begin(), list.end(), [&](const TLanguage& l) { return SameText(l.name, Trim(name)); });
  // Nothing matched, so the store is not rewritten.
  if (it == list.end()) return;
  list.erase(it, list.end());
  WriteLanguageList(file, list);
}

void DeleteLanguage(const std::string& file, const std::string& name) {
  // The number has to be looked up before the list entry goes, as it is the only link to the
  // language's section records. Reserved and unknown names stop at the check below.
  int number = GetLanguageNumber(file, name);
  if (number < 2) return;
  if (StoreOps().removeMatching) StoreOps().removeMatching(StoreOrSystem(file), HexNumber(number) + "*", 'N');
  RemoveLanguage(file, name);
}

namespace {
// Static construction only queues the procedure; the texts are fetched when the start-up
// procedures run, by which time the sections must have been registered.
const struct ManagerTextsStartUp {
  ManagerTextsStartUp() { RegisterStartUpProc(&LoadMessageManagerTexts); }
} managerTextsStartUp;
} // namespace

} // namespace qxfw
