#include "qxfw/cinis.h"

#include "qxfw/qxfiles.h"
#include "rtl/classes.h"

#include "fwtext.h"

namespace qxfw {

namespace {

bool IsSectionLine(const std::string& line) { return !line.empty() && line.front() == '[' && line.back() == ']'; }

std::string NamePart(const std::string& line) {
  size_t eq = line.find('=');
  return eq == std::string::npos ? std::string() : line.substr(0, eq);
}

} // namespace

int TSectionList::Add(const std::string& name) {
  items_.push_back(Section{name, {}});
  return int(items_.size()) - 1;
}

void TSectionList::Delete(int i) { items_.erase(items_.begin() + i); }

void TSectionList::Clear() {
  items_.clear();
  searchStart_ = 0;
}

int TSectionList::IndexOf(const std::string& name) {
  int n = Count();
  if (searchStart_ >= n) searchStart_ = 0;
  for (int k = 0; k < n; ++k) {
    int i = (searchStart_ + k) % n;
    if (SameText(items_[size_t(i)].name, name)) {
      searchStart_ = i;
      return i;
    }
  }
  return -1;
}

TNewIniFile::TNewIniFile(const std::string& fileName) { SetFileName(fileName); }

TNewIniFile::~TNewIniFile() {
  try {
    UpdateFile();
  } catch (...) {
    // A destructor cannot report; callers that care call UpdateFile first.
  }
}

void TNewIniFile::SetFileName(const std::string& fileName) {
  UpdateFile();
  sections_.Clear();
  currentSection_ = 0;
  fileName_ = fileName;
  // Cleared before loading: a load that merged duplicate sections leaves the
  // file modified so that the next UpdateFile writes it without them.
  modified_ = false;
  if (!fileName_.empty()) LoadFromFile(fileName_);
}

void TNewIniFile::LoadFromFile(const std::string& fileName) {
  if (!FileExists(fileName)) return;
  std::string data;
  ReadWholeFile(fileName, data);
  int current = -1;
  size_t pos = 0;
  while (pos < data.size()) {
    size_t nl = data.find('\n', pos);
    size_t end = nl == std::string::npos ? data.size() : nl;
    std::string line = data.substr(pos, end - pos);
    pos = nl == std::string::npos ? data.size() : nl + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == "\x1a" || line.empty()) continue;
    if (IsSectionLine(line)) {
      current = sections_.Add(line.substr(1, line.size() - 2));
    } else if (current >= 0) {
      sections_.Item(current).lines.push_back(std::move(line));
    }
  }
  // A section name seen before keeps its first occurrence only.
  bool dropped = false;
  for (int i = 0; i < sections_.Count(); ++i) {
    for (int j = i + 1; j < sections_.Count();) {
      if (SameText(sections_.Item(i).name, sections_.Item(j).name)) {
        sections_.Delete(j);
        dropped = true;
      } else {
        ++j;
      }
    }
  }
  if (dropped) modified_ = true;
}

int TNewIniFile::FindKey(const std::string& section, const std::string& name, bool create,
                         std::vector<std::string>** lines) {
  *lines = nullptr;
  int n = sections_.Count();
  int found = -1;
  if (currentSection_ >= n) currentSection_ = 0;
  for (int k = 0; k < n; ++k) {
    int i = (currentSection_ + k) % n;
    if (SameText(sections_.Item(i).name, section)) {
      found = i;
      break;
    }
  }
  if (found < 0) {
    if (create) {
      currentSection_ = sections_.Add(section);
      *lines = &sections_.Item(currentSection_).lines;
    }
    return -1;
  }
  currentSection_ = found;
  auto& ls = sections_.Item(found).lines;
  *lines = &ls;
  for (size_t i = 0; i < ls.size(); ++i)
    if (ls[i].find('=') != std::string::npos && SameText(NamePart(ls[i]), name)) return int(i);
  return -1;
}

std::string TNewIniFile::ReadString(const std::string& section, const std::string& name, const std::string& def) {
  std::vector<std::string>* lines;
  int i = FindKey(section, name, false, &lines);
  if (i < 0) return def;
  const std::string& line = (*lines)[size_t(i)];
  return line.substr(line.find('=') + 1);
}

void TNewIniFile::WriteString(const std::string& section, const std::string& name, const std::string& value) {
  if (name.empty()) {
    if (!section.empty() || !value.empty())
      EraseSection(section);
    else
      UpdateFile();
    return;
  }
  std::string line = name + "=" + value;
  std::vector<std::string>* lines;
  int i = FindKey(section, name, true, &lines);
  if (i < 0) {
    lines->push_back(line);
    modified_ = true;
  } else if ((*lines)[size_t(i)] != line) {
    (*lines)[size_t(i)] = line;
    modified_ = true;
  }
}

int32_t IniStrToIntDef(const std::string& text, int32_t def) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool neg = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) neg = text[i++] == '-';
  bool hex = false;
  if (i < text.size() && text[i] == '$') {
    hex = true;
    ++i;
  }
  if (i >= text.size()) return def;
  uint64_t v = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (hex && c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return def;
    v = v * (hex ? 16 : 10) + uint64_t(d);
    if (v > (hex ? 0xFFFFFFFFull : 0x80000000ull)) return def;
  }
  if (hex) {
    uint32_t u = uint32_t(v);
    return neg ? int32_t(0u - u) : int32_t(u);
  }
  if (!neg && v > 0x7FFFFFFFull) return def;
  return neg ? int32_t(-int64_t(v)) : int32_t(v);
}

int32_t TNewIniFile::ReadInteger(const std::string& section, const std::string& name, int32_t def) {
  std::string text = ReadString(section, name, "");
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text = "$" + text.substr(2);
  return IniStrToIntDef(text, def);
}

void TNewIniFile::WriteInteger(const std::string& section, const std::string& name, int32_t value) {
  WriteString(section, name, std::to_string(value));
}

bool TNewIniFile::ReadBool(const std::string& section, const std::string& name, bool def) {
  return ReadInteger(section, name, def ? 1 : 0) != 0;
}

void TNewIniFile::WriteBool(const std::string& section, const std::string& name, bool value) {
  WriteString(section, name, value ? "1" : "0");
}

void TNewIniFile::ReadSection(const std::string& section, std::vector<std::string>& list) {
  int i = sections_.IndexOf(section);
  if (i < 0) return;
  for (const auto& line : sections_.Item(i).lines) list.push_back(NamePart(line));
}

void TNewIniFile::ReadSections(std::vector<std::string>& list) {
  list.clear();
  for (int i = 0; i < sections_.Count(); ++i) list.push_back(sections_.Item(i).name);
}

void TNewIniFile::ReadSectionValues(const std::string& section, std::vector<std::string>& list) {
  int i = sections_.IndexOf(section);
  if (i < 0) return;
  for (const auto& line : sections_.Item(i).lines) list.push_back(line);
}

void TNewIniFile::EraseSection(const std::string& section) {
  int i = sections_.IndexOf(section);
  if (i < 0) return;
  sections_.Delete(i);
  sections_.ResetSearch();
  modified_ = true;
  if (currentSection_ >= sections_.Count()) currentSection_ = 0;
}

void TNewIniFile::DeleteKey(const std::string& section, const std::string& name) {
  std::vector<std::string>* lines;
  int i = FindKey(section, name, true, &lines);
  if (i < 0) return;
  lines->erase(lines->begin() + i);
  modified_ = true;
}

void TNewIniFile::WriteSection(const std::string& section, const std::vector<std::string>& lines) {
  int i = sections_.IndexOf(section);
  if (i < 0) {
    sections_.Item(sections_.Add(section)).lines = lines;
    modified_ = true;
    return;
  }
  auto& ls = sections_.Item(i).lines;
  if (ls.size() == lines.size()) {
    for (size_t k = 0; k < ls.size(); ++k) {
      if (ls[k] != lines[k]) {
        ls[k] = lines[k];
        modified_ = true;
      }
    }
  } else {
    ls = lines;
    modified_ = true;
  }
}

void TNewIniFile::GetStrings(std::vector<std::string>& list) {
  for (int i = 0; i < sections_.Count(); ++i) {
    const auto& s = sections_.Item(i);
    if (s.lines.empty()) continue;
    list.push_back("[" + s.name + "]");
    for (const auto& line : s.lines) list.push_back(line);
    list.push_back("");
  }
}

namespace {

void Append(TStrings* list, const std::vector<std::string>& lines) {
  for (const auto& l : lines) list->Add(l);
}

} // namespace

void TNewIniFile::ReadSection(const std::string& section, TStrings* list) {
  std::vector<std::string> v;
  ReadSection(section, v);
  Append(list, v);
}

void TNewIniFile::ReadSections(TStrings* list) {
  std::vector<std::string> v;
  ReadSections(v);
  list->Clear();
  Append(list, v);
}

void TNewIniFile::ReadSectionValues(const std::string& section, TStrings* list) {
  std::vector<std::string> v;
  ReadSectionValues(section, v);
  Append(list, v);
}

void TNewIniFile::GetStrings(TStrings* list) {
  std::vector<std::string> v;
  GetStrings(v);
  Append(list, v);
}

void TNewIniFile::WriteSection(const std::string& section, const TStrings* lines) {
  std::vector<std::string> v;
  for (int i = 0; i < lines->Count(); ++i) v.push_back(lines->Get(i));
  WriteSection(section, v);
}

void TNewIniFile::UpdateFile() {
  if (modified_ && !fileName_.empty()) {
    std::vector<std::string> lines;
    GetStrings(lines);
    std::string data;
    for (const auto& line : lines) {
      data += line;
      data += '\n';
    }
    modified_ = false;
    WriteFileReplacing(fileName_, data);
  }
  modified_ = false;
}

} // namespace qxfw
