#include "qxfw/qxstreams.h"

#include "ui/graphics.h"

#include <gtest/gtest.h>

#include "fwtest.h"

using namespace qxfw;
using fwtest::ErrorOf;

namespace {

std::string Bytes(TMemoryStream& m) { return std::string(static_cast<const char*>(m.Memory()), size_t(m.Size())); }

// A stream that takes or gives at most `limit` bytes in all.
class LimitedStream : public TMemoryStream {
 public:
  explicit LimitedStream(int32_t limit) : left_(limit) {}
  int32_t Write(const void* b, int32_t n) override {
    int32_t k = std::min(n, left_);
    left_ -= k;
    return TMemoryStream::Write(b, k);
  }

 private:
  int32_t left_;
};

} // namespace

TEST(TypedStreams, EncodingsAreExact) {
  TMemoryStream m;
  EXPECT_EQ(StreamWriteString(&m, "abc"), 7);
  EXPECT_EQ(StreamWriteString(&m, ""), 4);
  EXPECT_EQ(StreamWriteInteger(&m, -2), 4);
  EXPECT_EQ(StreamWriteBoolean(&m, true), 1);
  EXPECT_EQ(StreamWriteDouble(&m, 1.5), 8);
  EXPECT_EQ(StreamWriteData(&m, "xy", 2), 2);
  EXPECT_EQ(Bytes(m), std::string("\x03\x00\x00\x00"
                                  "abc"
                                  "\x00\x00\x00\x00"
                                  "\xfe\xff\xff\xff"
                                  "\x01"
                                  "\x00\x00\x00\x00\x00\x00\xf8\x3f"
                                  "xy",
                                  4 + 3 + 4 + 4 + 1 + 8 + 2));
  // Sizing without a stream.
  EXPECT_EQ(StreamWriteString(nullptr, "abc"), 7);
  EXPECT_EQ(StreamWriteInteger(nullptr, 1), 4);

  TStringList lines;
  lines.Add("one");
  lines.AddObject("two", reinterpret_cast<TObject*>(intptr_t(-5)));
  TMemoryStream l;
  EXPECT_EQ(StreamWriteStrings(&l, &lines), 4 + 7 + 7);
  EXPECT_EQ(Bytes(l), std::string("\x02\x00\x00\x00\x03\x00\x00\x00one\x03\x00\x00\x00two", 18));
  TMemoryStream o;
  EXPECT_EQ(StreamWriteStringsObjects(&o, &lines), 4 + 11 + 11);
  EXPECT_EQ(Bytes(o), std::string("\x02\x00\x00\x00\x03\x00\x00\x00one\x00\x00\x00\x00"
                                  "\x03\x00\x00\x00two\xfb\xff\xff\xff",
                                  26));
  o.SetPosition(0);
  TStringList back;
  back.Add("old");
  StreamReadStringsObjects(&o, &back);
  ASSERT_EQ(back.Count(), 2);
  EXPECT_EQ(back.Get(1), "two");
  EXPECT_EQ(reinterpret_cast<intptr_t>(back.GetObject(1)), -5);

  TFont f;
  f.SetName("Arial");
  f.SetSize(11);
  f.SetCharset(136);
  f.SetColor(0x00FF00);
  f.SetPitch(fpFixed);
  f.SetStyle(TFontStyles{fsBold, fsUnderline});
  TMemoryStream fs;
  EXPECT_EQ(StreamWriteFont(&fs, f), 4 * 5 + 9 + 1);
  const std::string bytes(static_cast<const char*>(fs.Memory()), size_t(fs.Size()));
  // charset 136, colour, height -15 (11 pt at 96 dpi), "Arial", pitch 2, size 11, style bits 0101
  EXPECT_EQ(bytes, std::string("\x88\0\0\0\0\xFF\0\0\xF1\xFF\xFF\xFF\5\0\0\0Arial\2\0\0\0\x0B\0\0\0\5", 30));
  fs.SetPosition(0);
  TFont g;
  StreamReadFont(&fs, g);
  EXPECT_TRUE(g == f);
  EXPECT_EQ(g.GetSize(), 11);
  EXPECT_EQ(g.GetStyle(), (TFontStyles{fsBold, fsUnderline}));
}

TEST(TypedStreams, ReadingBackAndNestedStreams) {
  TMemoryStream m;
  StreamWriteInteger(&m, 123456);
  TMemoryStream inner;
  StreamWriteString(&inner, "inside");
  inner.SetPosition(3);
  EXPECT_EQ(StreamWriteStream(&m, &inner), 10 + 4);
  EXPECT_EQ(inner.Position(), 0) << "the source is left rewound";
  TMemoryStream empty;
  EXPECT_EQ(StreamWriteStream(&m, &empty), 4);
  StreamWriteString(&m, "after");
  char two = 2;
  m.Write(&two, 1);
  m.SetPosition(0);
  EXPECT_EQ(StreamReadInteger(&m), 123456);
  StreamReadStream(&m, nullptr); // skipped
  TMemoryStream target;
  target.Write("junk", 4);
  StreamReadStream(&m, &target);
  EXPECT_EQ(target.Size(), 0);
  EXPECT_EQ(target.Position(), 0);
  EXPECT_EQ(StreamReadString(&m), "after");
  EXPECT_TRUE(StreamReadBoolean(&m)) << "any non-zero byte is true";

  m.SetPosition(4);
  StreamReadStream(&m, &target);
  EXPECT_EQ(target.Position(), 0);
  EXPECT_EQ(StreamReadString(&target), "inside");
}

TEST(TypedStreams, ShortReadsAndWritesRaiseTheirMessages) {
  struct Case {
    std::string bytes;
    std::function<void(TStream*)> read;
    const char* message;
  } cases[] = {
      {"\x01\x02", [](TStream* s) { StreamReadInteger(s); }, "TStream Read Integer Error !"},
      {"\x01", [](TStream* s) { StreamReadDouble(s); }, "TStream Read Integer Error !"},
      {std::string("\x05\x00\x00\x00"
                   "abc",
                   7),
       [](TStream* s) { StreamReadString(s); }, "TStream Read String Error !"},
      {std::string("\xff\xff\xff\x7f", 4), [](TStream* s) { StreamReadString(s); }, "TStream Read String Error !"},
      {"", [](TStream* s) { StreamReadBoolean(s); }, "TStream Read Boolean Error !"},
      {"ab",
       [](TStream* s) {
         char b[3];
         StreamReadData(s, b, 3);
       },
       "TStream Read Data Error !"},
      {std::string("\x09\x00\x00\x00"
                   "abc",
                   7),
       [](TStream* s) {
         TMemoryStream t;
         StreamReadStream(s, &t);
       },
       "TStream Read Stream Error !"},
      {std::string("\x02\x00\x00\x00\x01\x00\x00\x00"
                   "a",
                   9),
       [](TStream* s) {
         TStringList l;
         StreamReadStrings(s, &l);
       },
       "TStream Read Strings Error !"},
      {std::string("\x01\x00\x00\x00\x01\x00\x00\x00"
                   "a",
                   9),
       [](TStream* s) {
         TStringList l;
         StreamReadStringsObjects(s, &l);
       },
       "TStream Read Strings Error !"},
  };
  for (const auto& c : cases) {
    TMemoryStream m;
    m.Write(c.bytes.data(), int32_t(c.bytes.size()));
    m.SetPosition(0);
    EXPECT_EQ(ErrorOf([&] { c.read(&m); }), c.message) << c.message;
  }
  struct WCase {
    int32_t limit;
    std::function<void(TStream*)> write;
    const char* message;
  } writes[] = {
      {3, [](TStream* s) { StreamWriteInteger(s, 1); }, "TStream Write Integer Error !"},
      {5, [](TStream* s) { StreamWriteString(s, "abc"); }, "TStream Write String Error !"},
      {2, [](TStream* s) { StreamWriteString(s, "abc"); }, "TStream Write Integer Error !"},
      {0, [](TStream* s) { StreamWriteBoolean(s, true); }, "TStream Write Boolean Error !"},
      {1, [](TStream* s) { StreamWriteData(s, "ab", 2); }, "TStream Write Data Error !"},
      {6,
       [](TStream* s) {
         TMemoryStream src;
         src.Write("abcd", 4);
         StreamWriteStream(s, &src);
       },
       "TStream Write Stream Error !"},
      {6,
       [](TStream* s) {
         TStringList l;
         l.Add("abcdef");
         StreamWriteStrings(s, &l);
       },
       "TStream Write Strings Error !"},
  };
  for (const auto& w : writes) {
    LimitedStream s(w.limit);
    EXPECT_EQ(ErrorOf([&] { w.write(&s); }), w.message) << w.message;
  }
}

TEST(TypedStreams, BufferStreamOverCallerMemory) {
  char buf[10] = {};
  TBufferStream s(buf, 10);
  const char src[16] = "0123456789ABCDE";
  EXPECT_EQ(s.Write(src, 15), 10);
  EXPECT_EQ(s.Position(), 15);
  char out[4];
  EXPECT_EQ(s.Read(out, 4), 0);
  EXPECT_EQ(std::string(buf, 10), "0123456789");
  EXPECT_EQ(s.Write(src, 2), -5) << "past the end nothing is copied";
  EXPECT_EQ(s.Seek(-3, soFromEnd), 7);
  EXPECT_EQ(s.Read(out, 4), 3);
  EXPECT_EQ(std::string(out, 3), "789");
  TBufferStream none(nullptr, 10);
  EXPECT_EQ(none.Write(src, 3), 0);
  EXPECT_EQ(none.Read(out, 3), 0);
  TBufferStream negative(buf, -1);
  EXPECT_EQ(negative.Read(out, 1), 0);

  TMemoryStream m;
  m.Write("abc", 3);
  TruncateStream(&m);
  EXPECT_EQ(m.Size(), 0);
  TruncateStream(nullptr);
}
