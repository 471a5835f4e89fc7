// A dBASE III table of character fields of one width, written in one go for the benchmarks.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace gridsbench {

// Value(Row, Col) gives each field's text, exactly Width characters.
inline void WriteDbf(const std::string& Path, const std::vector<std::string>& Names, int Width, uint32_t Count,
                     const std::function<std::string(uint32_t Row, int Col)>& Value) {
  std::ofstream out(Path, std::ios::binary | std::ios::trunc);
  const int fields = int(Names.size());
  // The header is 32 bytes, 32 for each field and one end byte; a record is one deletion mark plus
  // its fields. Fifteen fields of 8 give 513 and 121, and readers find every record by these two
  // lengths.
  const uint16_t headerLength = uint16_t(32 + 32 * fields + 1), recordLength = uint16_t(1 + Width * fields);
  unsigned char head[32] = {0x03, 126, 12, 17};
  std::memcpy(head + 4, &Count, 4);
  std::memcpy(head + 8, &headerLength, 2);
  std::memcpy(head + 10, &recordLength, 2);
  out.write(reinterpret_cast<const char*>(head), 32);
  for (const std::string& name : Names) {
    unsigned char field[32] = {};
    // Ten bytes at most, so the zeroed eleventh still ends the name.
    std::memcpy(field, name.data(), std::min<size_t>(name.size(), 10));
    field[11] = 'C';
    field[16] = uint8_t(Width);
    out.write(reinterpret_cast<const char*>(field), 32);
  }
  out.put(0x0D);
  std::string block;
  for (uint32_t i = 0; i < Count; ++i) {
    // A space marks the record as not deleted.
    block += ' ';
    for (int c = 0; c < fields; ++c) block += Value(i, c);
    // Written out every 65,536 records, which bounds the memory used however large Count is.
    if (block.size() >= size_t(recordLength) * 65536) {
      out.write(block.data(), std::streamsize(block.size()));
      block.clear();
    }
  }
  out.write(block.data(), std::streamsize(block.size()));
  out.put(0x1A);
}

} // namespace gridsbench
