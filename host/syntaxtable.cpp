// The command syntax table and the DEFINE table.
#include "host/syntaxtable.h"

#include <memory>

#include "qx/fileio.h"
#include "qxfw/cinis.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxstore.h"
#include "qxfw/qxstreams.h"
#include "rtl/classes.h"
#include "rtl/sysutils.h"
#include "talvex/definitions.h"

namespace qxhost {

namespace {

TQXCommandDataMan* gCurrent = nullptr;
bool gFinalised = false;

struct TFinaliser {
  ~TFinaliser() {
    gFinalised = true;
    delete gCurrent;
  }
};
TFinaliser finaliser;

std::string StoreFile(const std::string& file) {
  std::string f = Trim(file);
  return f.empty() ? qxfw::GetSystemStoreFile() : f;
}

template <class Rows>
auto& Row(Rows& rows, int index) {
  if (index < 0 || size_t(index) >= rows.size()) throw EListError("List index out of bounds (%d)", {int64_t(index)});
  return rows[size_t(index)];
}

// Each table as a count and the pairs with both sides non-empty.
void WritePairs(TStream* s, const TQXCommandDataMan::TRows& rows) {
  TQXCommandDataMan::TRows kept;
  for (const auto& r : rows) {
    std::string name = Trim(r.first), value = Trim(r.second);
    if (!name.empty() && !value.empty()) kept.emplace_back(std::move(name), std::move(value));
  }
  qxfw::StreamWriteInteger(s, int32_t(kept.size()));
  for (const auto& r : kept) {
    qxfw::StreamWriteString(s, r.first);
    qxfw::StreamWriteString(s, r.second);
  }
}

} // namespace

const std::string& TQXCommandDataMan::Header() {
  static const std::string header = std::string("\x01") + "QX20CommandINIData" + "\x02";
  return header;
}

TQXCommandDataMan::~TQXCommandDataMan() {
  if (gCurrent == this) gCurrent = nullptr;
}

const std::string& TQXCommandDataMan::GetSyntaxName(int index) const { return Row(syntax_, index).first; }
void TQXCommandDataMan::SetSyntaxName(int index, const std::string& text) { Row(syntax_, index).first = text; }
const std::string& TQXCommandDataMan::GetSyntaxValue(int index) const { return Row(syntax_, index).second; }
void TQXCommandDataMan::SetSyntaxValue(int index, const std::string& text) { Row(syntax_, index).second = text; }
const std::string& TQXCommandDataMan::GetDefineName(int index) const { return Row(defines_, index).first; }
void TQXCommandDataMan::SetDefineName(int index, const std::string& text) { Row(defines_, index).first = text; }
const std::string& TQXCommandDataMan::GetDefineValue(int index) const { return Row(defines_, index).second; }
void TQXCommandDataMan::SetDefineValue(int index, const std::string& text) { Row(defines_, index).second = text; }

void TQXCommandDataMan::AddSyntax(const std::string& commandForm, const std::string& functionForm) {
  syntax_.emplace_back(commandForm, functionForm);
}

void TQXCommandDataMan::AddDefine(const std::string& name, const std::string& value) {
  defines_.emplace_back(name, value);
}

void TQXCommandDataMan::SetDefaults() {
  syntax_.clear();
  defines_.clear();
  for (const talvex::TSyntaxRow& r : talvex::DefaultSyntaxRows()) syntax_.emplace_back(r.commandForm, r.functionForm);
}

void TQXCommandDataMan::ParseLines(TRows& target, const std::vector<std::string>& lines) {
  target.clear();
  for (const std::string& line : lines) {
    size_t colon = line.find(':');
    std::string name = Trim(line.substr(0, colon));
    std::string value = colon == std::string::npos ? std::string() : Trim(line.substr(colon + 1));
    if (!name.empty() && !value.empty()) target.emplace_back(std::move(name), std::move(value));
  }
}

void TQXCommandDataMan::LoadFromStore(const std::string& file) {
  const std::string f = StoreFile(file);
  bool loaded = false;
  try {
    if (FileExists(f)) {
      syntax_.clear();
      defines_.clear();
      TMemoryStream m;
      if (qxfw::ReadStoreStream(f, kRecordName, kRecordKind, &m)) {
        int32_t version = 0;
        bool headed = false;
        try {
          if (qxfw::StreamReadString(&m) == Header()) {
            version = qxfw::StreamReadInteger(&m);
            headed = true;
          }
        } catch (const Exception&) { headed = false; }
        if (!headed) {
          version = 0;
          m.SetPosition(0);
        }
        version_ = version;
        if (version >= 0x10000) {
          int32_t n = qxfw::StreamReadInteger(&m);
          for (int32_t i = 0; i < n; ++i) {
            std::string name = qxfw::StreamReadString(&m);
            AddSyntax(name, qxfw::StreamReadString(&m));
          }
          if (m.Position() < m.Size() && version == kVersion) {
            n = qxfw::StreamReadInteger(&m);
            for (int32_t i = 0; i < n; ++i) {
              std::string name = qxfw::StreamReadString(&m);
              AddDefine(name, qxfw::StreamReadString(&m));
            }
          }
        } else {
          TStringList lines;
          qxfw::StreamReadStrings(&m, &lines);
          std::vector<std::string> text;
          for (int i = 0; i < lines.Count(); ++i) text.push_back(lines.Get(i));
          ParseLines(syntax_, text);
        }
        loaded = true;
      }
    }
  } catch (...) {
    SetDefaults();
    throw;
  }
  if (!loaded) SetDefaults();
}

bool TQXCommandDataMan::SaveToStore(const std::string& file) {
  const std::string f = StoreFile(file);
  if (syntax_.empty()) {
    if (FileExists(f)) qxfw::DeleteStoreName(f, kRecordName, kRecordKind);
    return true;
  }
  TMemoryStream m;
  qxfw::StreamWriteString(&m, Header());
  qxfw::StreamWriteInteger(&m, kVersion);
  WritePairs(&m, syntax_);
  WritePairs(&m, defines_);
  return qxfw::WriteStoreStream(f, kRecordName, kRecordKind, &m);
}

void TQXCommandDataMan::DeleteFromStore(const std::string& file) {
  const std::string f = StoreFile(file);
  if (FileExists(f)) qxfw::DeleteStoreName(f, kRecordName, kRecordKind);
}

void TQXCommandDataMan::ImportIniFile(const std::string& file) {
  qxfw::TNewIniFile ini(file);
  std::vector<std::string> lines;
  ini.ReadSectionValues("COMMAND SYNTAX", lines);
  ParseLines(syntax_, lines);
  lines.clear();
  ini.ReadSectionValues("DEFINE", lines);
  ParseLines(defines_, lines);
}

std::string TQXCommandDataMan::GetDefinitionText() const { return talvex::DefinitionsText(defines_, syntax_); }

std::vector<std::string> TQXCommandDataMan::GetDefinitionLines() const {
  std::vector<std::string> lines;
  const std::string text = GetDefinitionText();
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

void TQXCommandDataMan::GetDefinitionLines(TStrings* lines) const {
  lines->Clear();
  for (const std::string& l : GetDefinitionLines()) lines->Add(l);
}

bool TQXCommandDataMan::SaveToTextFile(const std::string& file) const {
  return qx::fileio::ReplaceFile(file, GetDefinitionText());
}

TQXCommandDataMan* GetCommandDataMan() {
  if (gFinalised) return nullptr;
  if (!gCurrent) {
    auto made = std::make_unique<TQXCommandDataMan>();
    gCurrent = made.get();
    try {
      made->LoadFromStore();
    } catch (...) {
      // The defaults are in place; the current instance keeps them.
      made.release();
      throw;
    }
    made.release();
  }
  return gCurrent;
}

std::string GetEngineDefinitionText() {
  TQXCommandDataMan* man = GetCommandDataMan();
  std::string text = man ? man->GetDefinitionText() : talvex::DefaultDefinitionsText();
  delete man;
  // The engine takes a text shorter than 256 characters for the name of a
  // definitions file; a small table is padded with blanks after its last
  // line, which the engine reads as an empty row.
  if (text.size() < kMinEngineDefinitionText) text.append(kMinEngineDefinitionText - text.size(), ' ');
  return text;
}

} // namespace qxhost
