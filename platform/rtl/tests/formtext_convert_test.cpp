// Component images at byte level: golden forms, exact encodings, accepted text spellings,
// malformed input.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "qx/testsupport.h"
#include "rtl/formtext.h"
#include "stream_test_util.h"

using namespace qx::rtl;
namespace fs = std::filesystem;

namespace {

// Appends byte by byte, so embedded zeros and values from 0x80 up are kept, which a plain C string
// literal would not do for zeros. Characters and numbers can be mixed in a list. Only the low
// eight bits of an entry are stored.
std::string Bytes(std::initializer_list<int> L) {
  std::string S;
  for (int B : L) S += static_cast<char>(B);
  return S;
}

std::string Image(const std::string& Body) { return "TPF0" + Body; }

// One-property image: class T, name N, property P = value bytes.
std::string PropImage(const std::string& ValueBytes) {
  // T, N and P are not hexadecimal digits, so each \x01 length escape ends where it should. The
  // last string is built with an explicit length of 2 because its zeros, which end the property
  // list and the child list, would otherwise be lost.
  return Image("\x01T\x01N\x01P" + ValueBytes + std::string("\0\0", 2));
}

} // namespace

TEST(FormTextGolden, EveryFixtureRoundTripsByteExact) {
  for (const auto& Name : FixtureNames()) {
    SCOPED_TRACE(Name);
    std::string Bin = ReadFile(FormsDir() / (Name + ".bin"));
    std::string Text = ReadFile(FormsDir() / (Name + ".txt"));
    ASSERT_FALSE(Bin.empty());
    EXPECT_EQ(ObjectBinaryToText(Bin), Text);
    EXPECT_EQ(ObjectTextToBinary(Text), Bin);
    // Parsing and rewriting without going through text shows whether a failure lies in the image
    // reader and writer or in the text conversion.
    EXPECT_EQ(WriteImage(ParseImage(Bin)), Bin);
    // Through the resource wrapping as well.
    std::string Res = WrapResource(Bin);
    // ObjectBinaryToText is given the wrapped form directly here, so it has to recognise the
    // resource header by itself.
    EXPECT_EQ(ObjectBinaryToText(Res), Text);
    EXPECT_EQ(UnwrapResource(ObjectTextToResource(Text)), Bin);
  }
}

TEST(FormTextEncoding, ValuesTakeTheirExactBinaryForm) {
  // Integers take the smallest type that holds them, in little-endian order: 128 does not fit a
  // signed byte, so it becomes tag 3 with 80 00. Strings choose by content: #233 fits a plain byte
  // string, a literal é becomes UTF-8 with a four-byte length, and #20013 becomes one 16-bit unit,
  // 2D 4E. A suffix selects a type, and the number before c is the stored integer itself: 15000 is
  // 0x3A98.
  struct Case {
    const char* Text;
    std::string Bytes;
  } Cases[] = {
      {"0", Bytes({2, 0})},
      {"-128", Bytes({2, 0x80})},
      {"128", Bytes({3, 0x80, 0})},
      {"-32769", Bytes({4, 0xFF, 0x7F, 0xFF, 0xFF})},
      {"2147483648", Bytes({19, 0, 0, 0, 0x80, 0, 0, 0, 0})},
      {"$FF", Bytes({3, 0xFF, 0})},
      {"'ab'", Bytes({6, 2, 'a', 'b'})},
      {"'it''s'", Bytes({6, 4, 'i', 't', '\'', 's'})},
      {"'a'#13#10'b'", Bytes({6, 4, 'a', 13, 10, 'b'})},
      {"#$41#66", Bytes({6, 2, 'A', 'B'})},
      {"#233", Bytes({6, 1, 0xE9})},
      {"'\xC3\xA9'", Bytes({20, 2, 0, 0, 0, 0xC3, 0xA9})},
      {"#20013", Bytes({18, 1, 0, 0, 0, 0x2D, 0x4E})},
      {"''", Bytes({6, 0})},
      {"clRed", Bytes({7, 5, 'c', 'l', 'R', 'e', 'd'})},
      {"Form2.Table1", Bytes({7, 12, 'F', 'o', 'r', 'm', '2', '.', 'T', 'a', 'b', 'l', 'e', '1'})},
      {"True", Bytes({9})},
      {"false", Bytes({8})},
      {"nil", Bytes({13})},
      {"Null", Bytes({0})},
      {"[]", Bytes({11, 0})},
      {"[a, bc]", Bytes({11, 1, 'a', 2, 'b', 'c', 0})},
      {"('x' 1)", Bytes({1, 6, 1, 'x', 2, 1, 0})},
      {"{0aFF}", Bytes({10, 2, 0, 0, 0, 0x0A, 0xFF})},
      {"<>", Bytes({14, 0})},
      {"<item X = 1 end item [5] end>", Bytes({14, 1, 1, 'X', 2, 1, 0, 2, 5, 1, 0, 0})},
      {"1.5", Bytes({5, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x3F})},
      {" 1.50000000000000000000E+0000", Bytes({5, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x3F})},
      {"-2", Bytes({2, 0xFE})},
      {"1.5s", Bytes({15, 0, 0, 0xC0, 0x3F})},
      {"15000c", Bytes({16, 0x98, 0x3A, 0, 0, 0, 0, 0, 0})},
      {"2d", Bytes({17, 0, 0, 0, 0, 0, 0, 0, 0x40})},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Text);
    // Wraps the value in the same object that PropImage describes, class T, name N and property P,
    // so only the value bytes can differ.
    std::string Text = std::string("object N: T\r\n  P = ") + C.Text + "\r\nend\r\n";
    std::string Bin;
    ASSERT_NO_THROW(Bin = ObjectTextToBinary(Text));
    EXPECT_EQ(Bin, PropImage(C.Bytes));
  }
}

TEST(FormTextEncoding, LongStringsSwitchToLongFormAfter255Bytes) {
  // 255 is the largest length that the short form's single length byte can hold.
  std::string S255(255, 'x'), S256(256, 'x');
  EXPECT_EQ(MakeStringValue(S255).Type, vaString);
  EXPECT_EQ(MakeStringValue(S256).Type, vaLString);
  EXPECT_EQ(MakeStringValue("\xC3\xA9").Type, vaUTF8String);
  EXPECT_EQ(MakeStringValue("\xE9").Type, vaString); // not UTF-8: kept as bytes
  std::string Bin = ObjectTextToBinary("object N: T\r\n  P = '" + S256 + "'\r\nend\r\n");
  // Tag 12 is followed by a four-byte little-endian length, so 256 is written as 00 01 00 00.
  EXPECT_EQ(Bin, PropImage(Bytes({12, 0, 1, 0, 0}) + S256));
  std::string Text = ObjectBinaryToText(Bin);
  // 256 characters: a first break before the value, then pieces of 64.
  EXPECT_NE(Text.find("P = \r\n    '" + std::string(64, 'x') + "' +\r\n"), std::string::npos) << Text;
  EXPECT_EQ(ObjectTextToBinary(Text), Bin);
}

// The prefix byte is 0xF0 plus flags: 1 for inherited, 2 for a child position and 4 for inline. A
// position follows as an ordinary tagged integer, so inherited with [300] gives F3, then tag 3 and
// 2C 01. A plain object has no prefix.
TEST(FormTextEncoding, HeadersCarryFilerFlagsAndChildPosition) {
  struct Case {
    const char* Header;
    std::string Prefix;
  } Cases[] = {
      {"object A: TB", ""},
      {"inherited A: TB", Bytes({0xF1})},
      {"inline A: TB", Bytes({0xF4})},
      {"object A: TB [3]", Bytes({0xF2, 2, 3})},
      {"inherited A: TB[300]", Bytes({0xF3, 3, 0x2C, 1})},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Header);
    std::string Bin = ObjectTextToBinary(std::string(C.Header) + "\nend\n");
    // "A" is a separate literal because it is a hexadecimal digit: joined to \x01 it would be read
    // as part of the escape.
    EXPECT_EQ(Bin, Image(C.Prefix +
                         "\x02TB\x01"
                         "A" +
                         std::string("\0\0", 2)));
    EXPECT_EQ(ObjectTextToBinary(ObjectBinaryToText(Bin)), Bin);
  }
  // A class name of 240 bytes or more needs the prefix byte to be told from one.
  std::string Long(240, 'T');
  std::string LongBin = ObjectTextToBinary("object A: " + Long + "\nend\n");
  // The first F0 is a prefix with no flags set and the second is the length, 240. Without the
  // prefix, a reader would take the length byte for flags.
  EXPECT_EQ(LongBin, Image(std::string("\xF0\xF0", 2) + Long +
                           "\x01"
                           "A" +
                           std::string("\0\0", 2)));
  EXPECT_EQ(ParseImage(LongBin).ClassName, Long);
  // A root without a name.
  EXPECT_EQ(ObjectTextToBinary("object TB\nend"), Image(std::string("\x02TB\0\0\0", 6)));
}

TEST(FormTextEncoding, DoublesStayExactThroughText) {
  const double Values[] = {0.1,           -1234.5678,          1e-300, 1.7976931348623157e308, 3.0, 2.5e-7,
                           123456789.123, 0.30000000000000004, -0.0};
  for (double D : Values) {
    SCOPED_TRACE(D);
    TImageObject O;
    O.ClassName = "T";
    O.Props.push_back({"P", MakeExtendedValue(D)});
    std::string Bin = WriteImage(O);
    // Comparing images rather than numbers is stricter, since -0.0 and 0.0 are equal as doubles
    // but differ in their bytes.
    EXPECT_EQ(ObjectTextToBinary(ObjectBinaryToText(Bin)), Bin);
  }
  // An extended that is no double keeps its bits as well.
  TImageObject O;
  O.ClassName = "T";
  // On platforms with an 80-bit long double, one third has more mantissa bits than a double, so a
  // conversion that went through double would change the image.
  O.Props.push_back({"P", MakeExtendedValue(1.0L / 3.0L)});
  std::string Bin = WriteImage(O);
  EXPECT_EQ(ObjectTextToBinary(ObjectBinaryToText(Bin)), Bin);
}

TEST(FormTextErrors, MalformedBinaryImagesRaise) {
  std::string Good = ReadFile(FormsDir() / "nested_panels.bin");
  // Every truncation of a valid image is refused.
  for (size_t N = 0; N < Good.size(); ++N)
    EXPECT_THROW(ParseImage(Good.substr(0, N)), EFormImageError) << "length " << N;
  // Several entries announce far more data than follows. The wide string claims 0x7FFFFFFF units,
  // twice as many bytes, which no longer fits a signed 32-bit count. Others put a string tag, 6,
  // where a list or an integer must stand. The nested lists must end in an exception rather than
  // exhaust the stack.
  struct Case {
    const char* What;
    std::string Bin;
  } Cases[] = {
      {"no signature", "TPF1" + Good.substr(4)},
      {"unknown value type", PropImage(Bytes({99}))},
      {"long string longer than the image", PropImage(Bytes({12, 0xFF, 0xFF, 0xFF, 0xFF, 'a'}))},
      {"wide string longer than the image", PropImage(Bytes({18, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 0}))},
      {"binary longer than the image", PropImage(Bytes({10, 0, 0, 0, 0x80}))},
      {"collection item without list", PropImage(Bytes({14, 2, 1, 6, 0}))},
      {"bad child position", Image(Bytes({0xF2, 6, 1, 'x', 1, 'T', 0, 0, 0}))},
      {"empty class name", Image(Bytes({0, 1, 'N', 0, 0}))},
      {"deep lists", PropImage(std::string(100000, '\x01'))},
      {"deep children", Image([] {
         std::string S;
         for (int I = 0; I < 5000; ++I) S += "\x01T\x01N\x00";
         return S;
       }())},
  };
  for (const auto& C : Cases) EXPECT_THROW(ParseImage(C.Bin), EFormImageError) << C.What;
}

TEST(FormTextErrors, MalformedTextRaisesWithLine) {
  struct Case {
    const char* Text;
    int Line;
  } Cases[] = {
      {"object A: T\n  P = 'abc\nend", 2},
      {"object A: T\n  P = 1\n", 3},
      {"object A: T\n  P = {0A1}\nend", 2},
      {"object A: T\n  P = {0G}\nend", 2},
      {"object A: T\n  P = 99999999999999999999\nend", 2},
      {"object A: T\n  P = [a b]\nend", 2},
      {"object A: T\n\n  P = <item X = 1>\nend", 3},
      {"thing A: T\nend", 1},
      {"object A: T\n  = 3\nend", 2},
      {"object A: T\nend\nextra", 3},
      {"object A: T\n  P = #\nend", 2},
      {"object A: T\n  P = 'a' + \nend", 3},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Text);
    try {
      ObjectTextToBinary(C.Text);
      // Reached only if no exception was thrown. An exception of another type is not caught below
      // and fails the test.
      ADD_FAILURE() << "accepted";
    } catch (const EFormTextError& E) { EXPECT_EQ(E.Line, C.Line) << E.what(); }
  }
  std::string Deep = "object A: T\n  P = " + std::string(1000, '(') + "\nend";
  EXPECT_THROW(ObjectTextToBinary(Deep), EFormTextError);
}

TEST(FormTextResource, HeaderLayoutAndChecks) {
  std::string Img = ObjectTextToBinary("object Form1: TForm1\nend");
  std::string Res = WrapResource(Img);
  // After the type bytes come the upper-cased name with its zero, the flags 0x1030 and a four-byte
  // size, all little-endian. Only the low byte of the size is computed here, so the image must
  // stay under 256 bytes; this one has 19.
  std::string Expect =
      Bytes({0xFF, 10, 0}) + "TFORM1" + Bytes({0, 0x30, 0x10}) + Bytes({static_cast<int>(Img.size()), 0, 0, 0}) + Img;
  EXPECT_EQ(Res, Expect);
  EXPECT_TRUE(IsResourceImage(Res));
  EXPECT_FALSE(IsResourceImage(Img));
  EXPECT_EQ(UnwrapResource(Res), Img);
  // A long name is cut to 63 characters plus the terminating zero.
  EXPECT_EQ(WrapResource(Img, std::string(100, 'a')).substr(3, 64), std::string(63, 'A') + '\0');
  std::string BadType = Res, BadFlags = Res, Short = Res.substr(0, Res.size() - 1);
  BadType[1] = 11;
  // Three type bytes and the seven bytes of "TFORM1" with its zero come first, so this index is
  // the low byte of the flags.
  BadFlags[3 + 7] = 0x31;
  EXPECT_THROW(UnwrapResource(BadType), EFormImageError);
  EXPECT_THROW(UnwrapResource(BadFlags), EFormImageError);
  EXPECT_THROW(UnwrapResource(Short), EFormImageError);
  // A name without a terminating zero must be refused too.
  EXPECT_THROW(UnwrapResource(Bytes({0xFF, 10, 0}) + std::string(300, 'A')), EFormImageError);
}

TEST(FormTextTool, FormconvConvertsFilesBothWays) {
  fs::path Exe = fs::path(QX_BIN_DIR) / "formconv";
  ASSERT_TRUE(fs::exists(Exe)) << "build the formconv tool first";
  qx::test::ScratchDir Scratch("qxformconv");
  const fs::path& Dir = Scratch.Dir();
  // Runs the real tool through the shell and returns its exit code. Each run overwrites err.txt,
  // so a message has to be read before the next call.
  auto Run = [&](const std::string& Mode, const fs::path& In, const fs::path& Out) {
    std::string Cmd = "'" + Exe.string() + "' " + Mode + " '" + In.string() + "' '" + Out.string() + "' 2>'" +
                      (Dir / "err.txt").string() + "'";
    return WEXITSTATUS(std::system(Cmd.c_str()));
  };
  fs::path Bin = FormsDir() / "inherited.bin", Txt = FormsDir() / "inherited.txt";
  EXPECT_EQ(Run("--to-text", Bin, Dir / "a.txt"), 0);
  EXPECT_EQ(ReadFile(Dir / "a.txt"), ReadFile(Txt));
  EXPECT_EQ(Run("--to-binary", Txt, Dir / "a.bin"), 0);
  EXPECT_EQ(ReadFile(Dir / "a.bin"), ReadFile(Bin));
  EXPECT_EQ(Run("--to-resource", Txt, Dir / "a.dfm"), 0);
  EXPECT_EQ(ReadFile(Dir / "a.dfm"), WrapResource(ReadFile(Bin)));
  EXPECT_EQ(Run("--to-text", Dir / "a.dfm", Dir / "b.txt"), 0);
  EXPECT_EQ(ReadFile(Dir / "b.txt"), ReadFile(Txt));
  // Bad input: an error message and no output file.
  WriteFile(Dir / "bad.txt", "object A: T\n  P = 'open\nend\n");
  EXPECT_EQ(Run("--to-binary", Dir / "bad.txt", Dir / "bad.bin"), 1);
  EXPECT_NE(ReadFile(Dir / "err.txt").find("Line 2"), std::string::npos);
  EXPECT_FALSE(fs::exists(Dir / "bad.bin"));
  // An unknown mode exits with 2, which keeps wrong usage apart from the 1 of a failed conversion.
  EXPECT_EQ(Run("--sideways", Txt, Dir / "c.bin"), 2);
}
