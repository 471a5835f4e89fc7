#include "qxfw/qxutils.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <sys/vfs.h>
#include <unistd.h>

#include "qxfw/qxfiles.h"

#include "fwtext.h"

namespace qxfw {

namespace {

// The text before position i, which leaves the text with what follows it;
// no position takes the whole text.
std::string SplitHeadAt(std::string& text, size_t i) {
  std::string head;
  if (i == std::string::npos) {
    head.swap(text);
    return head;
  }
  head = text.substr(0, i);
  text.erase(0, i + 1);
  return head;
}

} // namespace

std::string SplitAtFirstChar(std::string& text, char c) { return SplitHeadAt(text, text.find(c)); }

std::string SplitAtLastChar(std::string& text, char c) {
  size_t i = text.rfind(c);
  std::string tail;
  if (i == std::string::npos) {
    tail.swap(text);
    return tail;
  }
  tail = text.substr(i + 1);
  text.erase(i);
  return tail;
}

std::string FirstPart(const std::string& text, char c) {
  std::string copy = text;
  return SplitAtFirstChar(copy, c);
}

std::string SplitAtCharSet(std::string& text, std::initializer_list<char> set) {
  return SplitHeadAt(text, text.find_first_of(std::string(set.begin(), set.end())));
}

void PadOrCutText(const std::string& text, int length, char fill, std::string& result) {
  if (length < 0) return;
  result = text.substr(0, size_t(length));
  if (result.size() < size_t(length)) result.append(size_t(length) - result.size(), fill);
}

bool IsWordBreakChar(char c) {
  return !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_');
}

// When the character at the position is no word character, the word just
// before it is taken if the previous character belongs to one.
std::string WordAtPosition(const std::string& text, int position) {
  int n = int(text.size());
  if (position <= 0 || position > n + 1) return std::string();
  int i = position - 1; // index of the character at the position
  if (i >= n || IsWordBreakChar(text[size_t(i)])) {
    if (i == 0 || IsWordBreakChar(text[size_t(i - 1)])) return std::string();
    --i;
  }
  int b = i, e = i;
  while (b > 0 && !IsWordBreakChar(text[size_t(b - 1)])) --b;
  while (e + 1 < n && !IsWordBreakChar(text[size_t(e + 1)])) ++e;
  return text.substr(size_t(b), size_t(e - b + 1));
}

std::string FileBaseName(const std::string& fileName) {
  std::string name = ExtractFileName(fileName);
  return name.substr(0, name.find('.'));
}

std::string FileNameWithoutExt(const std::string& fileName, bool keepFolder) {
  if (!keepFolder) return FileBaseName(fileName);
  size_t dot = fileName.rfind('.');
  return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

int32_t MaxOfIntegers(std::span<const int32_t> values) {
  return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

int32_t MinOfIntegers(std::span<const int32_t> values) {
  return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

std::string GetComputerName() {
  char buf[256] = {};
  if (gethostname(buf, sizeof buf - 1) != 0) return std::string();
  return buf;
}

bool IsNetworkFolder(const std::string& folder) {
  std::string f = folder == "." ? std::string(".") : NormalizeSlashes(folder);
  if (!DirectoryExists(f)) return false;
  struct statfs st;
  if (statfs(f.c_str(), &st) != 0) return false;
  switch (static_cast<unsigned long>(st.f_type)) {
    case 0x6969:     // NFS
    case 0x517B:     // SMB
    case 0xFF534D42: // CIFS
    case 0xFE534D42: // SMB2
    case 0x73757245: // Coda
    case 0x5346414F: // AFS
    case 0x01021997: // 9P
    case 0x47504653: // GPFS
    case 0x0BD00BD0: // Lustre
      return true;
    default: return false;
  }
}

} // namespace qxfw
