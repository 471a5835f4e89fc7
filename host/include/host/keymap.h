// The key-to-text map: texts the command language keeps under key numbers
// 0 to 255 (system variables whose values the host holds). Key 3 with nothing
// stored reads as today's date. The map class is header only, so that the
// console harness keeps its texts with the same rules.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

struct TEngineContext;

namespace qxhost {

constexpr uint8_t kDateTextKey = 3;

// Today's date as eight digits: year, month, day.
inline std::string TodayText() {
  std::time_t t = std::time(nullptr);
  std::tm now{};
  localtime_r(&t, &now);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4d%.2d%.2d", now.tm_year + 1900, now.tm_mon + 1, now.tm_mday);
  return buf;
}

class TKeyTextMap {
 public:
  // The text of the first entry with the key, empty when none; key 3 without
  // a text answers today's date.
  std::string Get(uint8_t key) const {
    std::string text;
    for (const auto& e : entries_)
      if (e.second == key) {
        text = e.first;
        break;
      }
    if (key == kDateTextKey && text.empty()) return TodayText();
    return text;
  }
  // An entry with the key gets the text, or goes when the text is empty;
  // without one a non-empty text is appended.
  void Set(uint8_t key, const std::string& text) {
    for (size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].second == key) {
        if (text.empty())
          entries_.erase(entries_.begin() + std::ptrdiff_t(i));
        else
          entries_[i].first = text;
        return;
      }
    if (!text.empty()) entries_.emplace_back(text, key);
  }
  size_t Count() const { return entries_.size(); }

 private:
  std::vector<std::pair<std::string, int32_t>> entries_; // (text, key)
};

// The program's map: made on first use, freed when the program ends and not
// made again after that (reads then answer as for an empty map).
std::string GetObjectText(uint8_t key);
void SetObjectText(uint8_t key, const std::string& text);

// The host services QX_GetObjectText and QX_SetObjectText: the key is taken as
// one byte; the text comes back through the result buffer (letter 'C'). A nil
// text removes the entry.
const char* HostGetObjectText(TEngineContext* ctx, intptr_t key);
void HostSetObjectText(TEngineContext* ctx, intptr_t key, const char* text);

} // namespace qxhost
