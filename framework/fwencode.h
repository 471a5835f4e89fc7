// The typed stream encoding over byte strings, for records that are built or
// split whole in memory (little-endian int32, length-prefixed texts).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace qxfw {

// Raises the typed stream error of section 101 with the given id.
[[noreturn]] void RaiseStreamError(int id);

class TByteWriter {
 public:
  std::string data;
  void Integer(int32_t v) {
    char b[4];
    uint32_t u = uint32_t(v);
    for (int i = 0; i < 4; ++i) b[i] = char((u >> (8 * i)) & 0xFF);
    data.append(b, 4);
  }
  void Text(const std::string& s) {
    Integer(int32_t(s.size()));
    data += s;
  }
  void Boolean(bool v) { data += char(v ? 1 : 0); }
};

class TByteReader {
 public:
  explicit TByteReader(const std::string& d) : data_(d) {}
  int32_t Integer() {
    if (pos_ + 4 > data_.size()) RaiseStreamError(75);
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= uint32_t((unsigned char)data_[pos_ + size_t(i)]) << (8 * i);
    pos_ += 4;
    return int32_t(u);
  }
  std::string Text() {
    int32_t n = Integer();
    if (n <= 0) return std::string();
    if (size_t(n) > data_.size() - pos_) {
      pos_ = data_.size();
      RaiseStreamError(77);
    }
    std::string s = data_.substr(pos_, size_t(n));
    pos_ += size_t(n);
    return s;
  }
  bool Boolean() {
    if (pos_ >= data_.size()) RaiseStreamError(79);
    return data_[pos_++] != 0;
  }
  bool AtEnd() const { return pos_ >= data_.size(); }

 private:
  const std::string& data_;
  size_t pos_ = 0;
};

} // namespace qxfw
