// Keyed settings records: a header text and version, then entries of key,
// value size and value, to the end of the stream. Shared by the environment
// settings and the project options.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "rtl/classes.h"

namespace qxfw {

struct TSettingsField {
  const char* key;
  // Writes the value and answers its size; a nil stream only measures.
  std::function<int(TStream*)> write;
  std::function<void(TStream*)> read;
};

void WriteSettingsRecord(TStream* Stream, const std::string& Header, int32_t Version,
                         const std::vector<TSettingsField>& Fields);
// The version after the header text; 0, with the stream back at its start,
// when the record has no header.
int32_t ReadSettingsHeader(TStream* Stream, const std::string& Header);
// Reads entries to the end: a known key reads its value, any other is skipped
// by its size. A value or size that runs past the end raises the stream error.
void ReadSettingsEntries(TStream* Stream, const std::vector<TSettingsField>& Fields);

// Loads the store's settings record through Load. True when it is absent or was read; a damaged
// record shows its message and answers false.
bool LoadSettingsFromStore(const std::string& File, const std::string& Key, const std::function<void(TStream*)>& Load);
// Writes what Save puts in a stream as the store's settings record.
void SaveSettingsToStore(const std::string& File, const std::string& Key, const std::function<void(TStream*)>& Save);

} // namespace qxfw
