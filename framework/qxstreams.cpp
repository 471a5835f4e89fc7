#include "qxfw/qxstreams.h"

#include <unistd.h>
#include <vector>

#include "ui/graphics.h" // platform/ui
#include "qxfw/qxstoretexts.h"

namespace qxfw {

QX_IMPLEMENT_CLASS(TBufferStream, "QXStream")

namespace {

[[noreturn]] void Fail(int id) { throw Exception(StorageMessageText(id)); }

void Put(TStream* s, const void* p, int32_t n, int id) {
  if (s->Write(p, n) != n) Fail(id);
}

void Get(TStream* s, void* p, int32_t n, int id) {
  if (n > 0 && s->Read(p, n) != n) Fail(id);
}

} // namespace

int StreamWriteInteger(TStream* stream, int32_t value) {
  if (stream) {
    unsigned char b[4];
    for (int i = 0; i < 4; ++i) b[i] = (uint32_t(value) >> (8 * i)) & 0xFF;
    Put(stream, b, 4, 74);
  }
  return 4;
}

int32_t StreamReadInteger(TStream* stream) {
  unsigned char b[4];
  Get(stream, b, 4, 75);
  return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
}

int StreamWriteDouble(TStream* stream, double value) {
  if (stream) Put(stream, &value, 8, 74);
  return 8;
}

double StreamReadDouble(TStream* stream) {
  double v;
  Get(stream, &v, 8, 75);
  return v;
}

int StreamWriteString(TStream* stream, const std::string& value) {
  if (stream) {
    StreamWriteInteger(stream, int32_t(value.size()));
    if (!value.empty()) Put(stream, value.data(), int32_t(value.size()), 76);
  }
  return int(value.size()) + 4;
}

std::string StreamReadString(TStream* stream) {
  int32_t n = StreamReadInteger(stream);
  if (n == 0) return std::string();
  if (n < 0) Fail(77);
  // Read in pieces so that a damaged length fails on the short read instead
  // of allocating what it claims.
  std::string s;
  char buf[65536];
  while (int32_t(s.size()) < n) {
    int32_t want = std::min<int32_t>(n - int32_t(s.size()), int32_t(sizeof buf));
    if (stream->Read(buf, want) != want) Fail(77);
    s.append(buf, size_t(want));
  }
  return s;
}

int StreamWriteBoolean(TStream* stream, bool value) {
  if (stream) {
    char b = value ? 1 : 0;
    Put(stream, &b, 1, 78);
  }
  return 1;
}

bool StreamReadBoolean(TStream* stream) {
  char b;
  Get(stream, &b, 1, 79);
  return b != 0;
}

int StreamWriteData(TStream* stream, const void* buffer, int32_t count) {
  if (stream && count > 0) Put(stream, buffer, count, 80);
  return count;
}

int StreamReadData(TStream* stream, void* buffer, int32_t count) {
  Get(stream, buffer, count, 81);
  return count;
}

int StreamWriteStream(TStream* stream, TStream* source) {
  int64_t size = source ? source->Size() : 0;
  if (stream) {
    StreamWriteInteger(stream, int32_t(size));
    if (size > 0) {
      source->SetPosition(0);
      char buf[65536];
      int64_t left = size;
      while (left > 0) {
        int32_t n = source->Read(buf, int32_t(std::min<int64_t>(left, sizeof buf)));
        if (n <= 0 || stream->Write(buf, n) != n) {
          source->SetPosition(0);
          Fail(82);
        }
        left -= n;
      }
    }
    if (source) source->SetPosition(0);
  }
  return int(size) + 4;
}

void StreamReadStream(TStream* stream, TStream* target) {
  int32_t n = StreamReadInteger(stream);
  if (n < 0) Fail(83);
  if (!target) {
    int64_t from = stream->Position();
    if (stream->Seek(n, soFromCurrent) != from + n) Fail(83);
    return;
  }
  target->SetSize(0);
  target->SetPosition(0);
  char buf[65536];
  int32_t left = n;
  while (left > 0) {
    int32_t want = std::min<int32_t>(left, int32_t(sizeof buf));
    if (stream->Read(buf, want) != want || target->Write(buf, want) != want) Fail(83);
    left -= want;
  }
  target->SetSize(n);
  target->SetPosition(0);
}

int StreamWriteStrings(TStream* stream, const TStrings* list) {
  try {
    int total = StreamWriteInteger(stream, list->Count());
    for (int i = 0; i < list->Count(); ++i) total += StreamWriteString(stream, list->Get(i));
    return total;
  } catch (const Exception&) { Fail(84); }
}

void StreamReadStrings(TStream* stream, TStrings* list) {
  try {
    list->Clear();
    int32_t n = StreamReadInteger(stream);
    for (int32_t i = 0; i < n; ++i) list->Add(StreamReadString(stream));
  } catch (const Exception&) { Fail(85); }
}

int StreamWriteStringsObjects(TStream* stream, const TStrings* list) {
  try {
    int total = StreamWriteInteger(stream, list->Count());
    for (int i = 0; i < list->Count(); ++i) {
      total += StreamWriteString(stream, list->Get(i));
      total += StreamWriteInteger(stream, int32_t(reinterpret_cast<intptr_t>(list->GetObject(i))));
    }
    return total;
  } catch (const Exception&) { Fail(84); }
}

void StreamReadStringsObjects(TStream* stream, TStrings* list) {
  try {
    list->Clear();
    int32_t n = StreamReadInteger(stream);
    for (int32_t i = 0; i < n; ++i) {
      std::string s = StreamReadString(stream);
      int32_t v = StreamReadInteger(stream);
      list->AddObject(s, reinterpret_cast<TObject*>(intptr_t(v)));
    }
  } catch (const Exception&) { Fail(85); }
}

int StreamWriteFont(TStream* stream, const TFont& f) {
  int total = StreamWriteInteger(stream, f.GetCharset());
  total += StreamWriteInteger(stream, f.GetColor());
  total += StreamWriteInteger(stream, f.GetHeight());
  total += StreamWriteString(stream, f.GetName());
  total += StreamWriteInteger(stream, int32_t(f.GetPitch()));
  total += StreamWriteInteger(stream, f.GetSize());
  uint8_t style = uint8_t(f.GetStyle().Bits());
  total += StreamWriteData(stream, &style, 1);
  return total;
}

// Read in the written order; the size, set after the height, decides the
// height as it did when the font was written.
void StreamReadFont(TStream* stream, TFont& f) {
  f.SetCharset(uint8_t(StreamReadInteger(stream)));
  f.SetColor(StreamReadInteger(stream));
  f.SetHeight(StreamReadInteger(stream));
  f.SetName(StreamReadString(stream));
  int32_t pitch = StreamReadInteger(stream);
  f.SetPitch(pitch >= 0 && pitch <= 2 ? TFontPitch(pitch) : fpDefault);
  f.SetSize(StreamReadInteger(stream));
  uint8_t style = 0;
  StreamReadData(stream, &style, 1);
  f.SetStyle(TFontStyles::FromBits(style & 0x0F));
}

void TruncateStream(TStream* stream) {
  if (!stream) return;
  if (auto* h = dynamic_cast<THandleStream*>(stream)) {
    h->SetPosition(0);
    if (ftruncate(h->Handle(), 0) != 0) throw EStreamError("Stream write error");
    return;
  }
  stream->SetSize(0);
}

TBufferStream::TBufferStream(void* buffer, int32_t size)
    : FBuffer(static_cast<char*>(buffer)), FSize(buffer && size >= 0 ? size : 0) {}

int32_t TBufferStream::Read(void* Buffer, int32_t Count) {
  if (!FBuffer || FPosition < 0 || Count < 0 || FPosition >= FSize) return 0;
  int32_t n = std::min(Count, FSize - FPosition);
  std::memcpy(Buffer, FBuffer + FPosition, size_t(n));
  FPosition += n;
  return n;
}

// The position advances by the requested count even when fewer bytes fit.
int32_t TBufferStream::Write(const void* Buffer, int32_t Count) {
  if (!FBuffer || FPosition < 0 || Count < 0 || int64_t(FPosition) + Count <= 0) return 0;
  int32_t n = Count;
  if (int64_t(FPosition) + Count > FSize) n = FSize - FPosition;
  if (n > 0) std::memcpy(FBuffer + FPosition, Buffer, size_t(n));
  FPosition += Count;
  return n;
}

int64_t TBufferStream::Seek(int64_t Offset, int Origin) {
  if (Origin == soFromBeginning)
    FPosition = int32_t(Offset);
  else if (Origin == soFromCurrent)
    FPosition = int32_t(FPosition + Offset);
  else
    FPosition = int32_t(Offset + FSize);
  return FPosition;
}

} // namespace qxfw
