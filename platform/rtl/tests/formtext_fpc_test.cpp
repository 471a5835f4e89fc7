// Agreement with Free Pascal's converters (a second, independent reader and writer of the
// format): a helper program using its Classes unit is compiled at test time.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "qx/testsupport.h"
#include "rtl/formtext.h"
#include "stream_test_classes.h"
#include "stream_test_util.h"

using namespace qx::rtl;
namespace fs = std::filesystem;

namespace {

std::string Quote(const std::string& S) {
  std::string R = "'";
  for (char C : S) R += C == '\'' ? std::string("'\\''") : std::string(1, C);
  return R + "'";
}

class FpcConverter {
 public:
  static FpcConverter& Get() {
    static FpcConverter Instance;
    return Instance;
  }
  bool Available() const { return !Exe.empty(); }
  const std::string& Why() const { return Reason; }

  // Runs the helper: Mode is totext, tobinary, texttores or restotext. Answers false when the
  // helper fails (Free Pascal raised).
  bool Run(const std::string& Mode, const std::string& In, std::string& Out) {
    fs::path InP = Dir / "in.dat", OutP = Dir / "out.dat";
    WriteFile(InP, In);
    fs::remove(OutP);
    std::string Cmd = Quote(Exe) + " " + Mode + " " + Quote(InP) + " " + Quote(OutP) + " 2>/dev/null";
    int Rc = std::system(Cmd.c_str());
    if (Rc != 0) return false;
    Out = ReadFile(OutP);
    return true;
  }

 private:
  FpcConverter() {
    if (std::system("command -v fpc >/dev/null 2>&1") != 0) {
      Reason = "fpc (Free Pascal) is not installed";
      return;
    }
    fs::copy_file(fs::path(QX_TEST_SOURCE_DIR) / "tests" / "fpcconv.pas", Dir / "fpcconv.pas");
    std::string Cmd = "cd " + Quote(Dir) + " && fpc -v0 -O1 fpcconv.pas >build.log 2>&1";
    if (std::system(Cmd.c_str()) != 0) {
      Reason = "fpc could not build the helper: " + ReadFile(Dir / "build.log");
      return;
    }
    Exe = (Dir / "fpcconv").string();
  }
  qx::test::ScratchDir Scratch{"qxfpc"};
  fs::path Dir = Scratch.Dir();
  std::string Exe, Reason;
};

// The value as a reader of either library sees it: integers by value, floats as double, strings
// by content. Latin1 says how plain strings count: from text, #nnn codes are characters; from
// binary, the bytes are taken as they stand.
void Normalize(TImageValue& V, bool Latin1);

void NormalizeProps(std::vector<TImageProperty>& Props, bool Latin1) {
  for (auto& P : Props) Normalize(P.Value, Latin1);
}

void Normalize(TImageValue& V, bool Latin1) {
  switch (V.Type) {
    case vaInt8:
    case vaInt16:
    case vaInt32:
    case vaInt64: V.Type = vaInt64; break;
    case vaExtended: V = MakeExtendedValue(static_cast<double>(ExtendedValue(V))); break;
    case vaString:
    case vaLString:
      if (!Latin1) {
        V.Bytes = StringValueUtf8(V);
      } else {
        std::string U;
        for (unsigned char C : V.Bytes) {
          if (C < 0x80) {
            U += static_cast<char>(C);
          } else {
            U += static_cast<char>(0xC0 | (C >> 6));
            U += static_cast<char>(0x80 | (C & 0x3F));
          }
        }
        V.Bytes = U;
      }
      V.Type = vaUTF8String;
      break;
    case vaWString:
    case vaUTF8String:
      V.Bytes = StringValueUtf8(V);
      V.Type = vaUTF8String;
      break;
    case vaList:
      for (auto& E : V.List) Normalize(E, Latin1);
      break;
    case vaCollection:
      for (auto& It : V.Items) {
        if (It.HasOrder) Normalize(It.Order, Latin1);
        NormalizeProps(It.Props, Latin1);
      }
      break;
    default: break;
  }
}

void Normalize(TImageObject& O, bool Latin1) {
  if (O.Flags & ffChildPos) Normalize(O.ChildPos, Latin1);
  NormalizeProps(O.Props, Latin1);
  for (auto& C : O.Children) Normalize(C, Latin1);
}

TImageObject TextMeaning(const std::string& Text) {
  TImageObject O = ParseFormText(Text);
  Normalize(O, true);
  return O;
}

TImageObject BinaryMeaning(const std::string& Bin) {
  TImageObject O = ParseImage(Bin);
  Normalize(O, false);
  return O;
}

// What Free Pascal 3.2 does not handle: single/currency/date values and Null as values (its
// text writer refuses them), collection order values (neither direction).
struct FpcCase {
  const char* Name;
  bool ToText;
  bool ToBinary;
};
const FpcCase Cases[] = {
    {"collections", true, true}, {"inherited", true, true},       {"nested_panels", true, true},
    {"numbers", true, true},     {"ordered_items", false, false}, {"sets_binary", true, true},
    {"strings", true, true},     {"typed_floats", false, false},
};

} // namespace

TEST(FormTextFpc, EveryFixtureHasAnAgreementCase) {
  std::vector<std::string> Listed;
  for (const auto& C : Cases) Listed.push_back(C.Name);
  EXPECT_EQ(Listed, FixtureNames());
}

TEST(FormTextFpc, OurImagesReadTheSameInFreePascal) {
  auto& Fpc = FpcConverter::Get();
  if (!Fpc.Available()) GTEST_SKIP() << Fpc.Why();
  for (const auto& C : Cases) {
    if (!C.ToText) continue;
    SCOPED_TRACE(C.Name);
    std::string Bin = ReadFile(FormsDir() / (std::string(C.Name) + ".bin"));
    std::string Ours = ReadFile(FormsDir() / (std::string(C.Name) + ".txt"));
    std::string Theirs;
    ASSERT_TRUE(Fpc.Run("totext", Bin, Theirs));
    EXPECT_EQ(WriteFormText(TextMeaning(Theirs)), WriteFormText(TextMeaning(Ours)));
    EXPECT_TRUE(TextMeaning(Theirs) == TextMeaning(Ours));
    // Its resource reader takes our wrapping too.
    std::string FromRes;
    ASSERT_TRUE(Fpc.Run("restotext", WrapResource(Bin), FromRes));
    EXPECT_EQ(FromRes, Theirs);
  }
}

TEST(FormTextFpc, ItsImagesOfOurTextMatchOurs) {
  auto& Fpc = FpcConverter::Get();
  if (!Fpc.Available()) GTEST_SKIP() << Fpc.Why();
  for (const auto& C : Cases) {
    if (!C.ToBinary) continue;
    SCOPED_TRACE(C.Name);
    std::string Bin = ReadFile(FormsDir() / (std::string(C.Name) + ".bin"));
    std::string Text = ReadFile(FormsDir() / (std::string(C.Name) + ".txt"));
    std::string Theirs;
    ASSERT_TRUE(Fpc.Run("tobinary", Text, Theirs));
    if (Theirs != Bin) {
      EXPECT_EQ(WriteFormText(BinaryMeaning(Theirs)), WriteFormText(BinaryMeaning(Bin)));
      EXPECT_TRUE(BinaryMeaning(Theirs) == BinaryMeaning(Bin));
    }
    std::string TheirRes;
    ASSERT_TRUE(Fpc.Run("texttores", Text, TheirRes));
    if (Theirs == Bin) { EXPECT_EQ(TheirRes, ObjectTextToResource(Text)); }
  }
}

TEST(FormTextFpc, PlainFormsAreByteIdentical) {
  auto& Fpc = FpcConverter::Get();
  if (!Fpc.Available()) GTEST_SKIP() << Fpc.Why();
  for (const char* Name : {"nested_panels", "collections", "inherited", "sets_binary"}) {
    SCOPED_TRACE(Name);
    std::string Theirs;
    ASSERT_TRUE(Fpc.Run("tobinary", ReadFile(FormsDir() / (std::string(Name) + ".txt")), Theirs));
    EXPECT_EQ(Theirs, ReadFile(FormsDir() / (std::string(Name) + ".bin")));
  }
}

// Components written by us, taken through Free Pascal's text and back, read by our reader into
// equal components.
TEST(FormTextFpc, ComponentsSurviveAFreePascalRoundTrip) {
  auto& Fpc = FpcConverter::Get();
  if (!Fpc.Available()) GTEST_SKIP() << Fpc.Why();
  const std::string Text =
      "object MainForm: TTestForm\n"
      "  Width = 400\n"
      "  Caption = 'Grüße, ''quoted'' and '#9'tab'\n"
      "  Ratio = 0.1\n"
      "  Big = -5000000000\n"
      "  Style = [tsBold, tsUnderline]\n"
      "  OnClick = FormClick\n"
      "  object Panel1: TTestControl\n"
      "    Align = taClient\n"
      "    Lines.Strings = (\n"
      "      '中文'\n"
      "      'b')\n"
      "    Columns = <\n"
      "      item\n"
      "        Caption = 'Name'\n"
      "        Field = Timer1\n"
      "      end>\n"
      "    Data = {00FF7F}\n"
      "  end\n"
      "  object Timer1: TTestTimer\n"
      "    Interval = 250\n"
      "    Target = Panel1\n"
      "  end\n"
      "end\n";
  auto* Ours = static_cast<TTestForm*>(ReadText(Text, new TTestForm(nullptr)));
  std::string Image = ImageOf(Ours);
  std::string FpcText, FpcImage;
  ASSERT_TRUE(Fpc.Run("totext", Image, FpcText));
  ASSERT_TRUE(Fpc.Run("tobinary", FpcText, FpcImage));
  auto* Theirs = new TTestForm(nullptr);
  TStringStream S(FpcImage);
  ReadComponentFromStream(&S, Theirs);
  EXPECT_EQ(ImageText(Theirs), ImageText(Ours));
  EXPECT_EQ(ImageOf(Theirs), Image);
  Theirs->Free();
  Ours->Free();
}

// Extended values take the same ten bytes from text in both libraries: decimal text is rounded
// to the 64-bit mantissa directly (through a double, 1.5E-10 would lose its last mantissa bits:
// 00 60 72 0E ... instead of 4F 60 72 0E ...). Its text of our images reads back to the same bits.
TEST(FormTextFpc, ExtendedValuesAreRoundedAlike) {
  auto& Fpc = FpcConverter::Get();
  if (!Fpc.Available()) GTEST_SKIP() << Fpc.Why();
  const std::string Text =
      "object T: TX\n"
      "  Small = 1.5E-10\n"
      "  Tenth = 0.1\n"
      "  Third = 0.33333333333333333334\n"
      "  Long = 123456789.123456789123\n"
      "  Negative = -2.718281828459045235360287\n"
      "  Largest = 1.18973149535723176502E4932\n"
      "  Subnormal = 3.6451995318824746025E-4951\n"
      "  Vanishing = 1.8E-4951\n"
      "  Tie = 18446744073709551619.0\n"
      "end\n";
  std::string Ours = ObjectTextToBinary(Text), Theirs, TheirText;
  ASSERT_TRUE(Fpc.Run("tobinary", Text, Theirs));
  EXPECT_EQ(Theirs, Ours);
  EXPECT_NE(Ours.find(std::string("\x05Small\x05\x4F\x60\x72\x0E\x1B\x3F\xED\xA4\xDE\x3F", 16)), std::string::npos);
  ASSERT_TRUE(Fpc.Run("totext", Ours, TheirText));
  EXPECT_EQ(ObjectTextToBinary(TheirText), Ours);
  EXPECT_EQ(ObjectTextToBinary(ObjectBinaryToText(Ours)), Ours);
}
