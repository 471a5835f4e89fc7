// Typed stream encoding: the values every store record, form record section
// and settings record is made of (little-endian, no tags, no alignment).
// Writers answer the bytes the value takes and write nothing to a nil stream.
#pragma once

#include <cstdint>
#include <string>

#include "rtl/classes.h"

class TFont; // platform/ui

namespace qxfw {

int StreamWriteInteger(TStream* stream, int32_t value);
int32_t StreamReadInteger(TStream* stream);
int StreamWriteDouble(TStream* stream, double value);
double StreamReadDouble(TStream* stream);
int StreamWriteString(TStream* stream, const std::string& value);
std::string StreamReadString(TStream* stream);
int StreamWriteBoolean(TStream* stream, bool value);
bool StreamReadBoolean(TStream* stream);
int StreamWriteData(TStream* stream, const void* buffer, int32_t count);
int StreamReadData(TStream* stream, void* buffer, int32_t count);
// int32 size, then the whole source from its start; the source is left rewound.
int StreamWriteStream(TStream* stream, TStream* source);
// Reads a nested stream into target (size set, rewound), or skips it when
// target is nil.
void StreamReadStream(TStream* stream, TStream* target);
int StreamWriteStrings(TStream* stream, const TStrings* list);
void StreamReadStrings(TStream* stream, TStrings* list);
// Each line followed by its object slot taken as a 32-bit number.
int StreamWriteStringsObjects(TStream* stream, const TStrings* list);
void StreamReadStringsObjects(TStream* stream, TStrings* list);

// The stored form of a font: character set, colour, height, name, pitch,
// size (points), style bits (bold, italic, underline, strike-out).
int StreamWriteFont(TStream* stream, const TFont& font);
void StreamReadFont(TStream* stream, TFont& font);

// A file stream is cut at 0; any other stream gets size 0.
void TruncateStream(TStream* stream);

// A stream over memory owned by the caller; it never grows or frees it.
class TBufferStream : public TStream {
  QX_CLASS(TBufferStream, TStream)
  TBufferStream(void* buffer, int32_t size);
  int32_t Read(void* Buffer, int32_t Count) override;
  int32_t Write(const void* Buffer, int32_t Count) override;
  int64_t Seek(int64_t Offset, int Origin) override;

 private:
  char* FBuffer;
  int32_t FSize;
  int32_t FPosition = 0;
};

} // namespace qxfw
