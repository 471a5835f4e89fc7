// Bar codes: the symbols are read back by zbarimg and, for the EAN family, compared module by
// module with zint's; the rules of the symbologies' texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>

#include "qx/testsupport.h"
#include "reports/qxbarcode.h"
#include "ui/forms.h"

namespace {

using namespace qxreports;

std::string RunCommand(const std::string& Command) {
  std::string Out;
  std::unique_ptr<FILE, int (*)(FILE*)> P(popen(Command.c_str(), "r"), pclose);
  if (!P) return Out;
  char Buf[256];
  while (fgets(Buf, sizeof Buf, P.get())) Out += Buf;
  while (!Out.empty() && (Out.back() == '\n' || Out.back() == '\r')) Out.pop_back();
  return Out;
}

// The symbol drawn by the control at 3 pixels a module, as a PGM picture, read by zbarimg.
std::string ZbarReads(TQXBarCodeType Type, const std::string& Text, const std::string& Dir) {
  // Forms are freed, never destroyed on the stack: the screen keeps a list of them.
  std::unique_ptr<TForm, void (*)(TForm*)> Host(new TForm(nullptr, 0), [](TForm* F) { F->Free(); });
  auto* B = new TQXBarCode(Host.get());
  B->SetBarCodeType(Type);
  B->SetBarStr(Text);
  B->SetShowBarStr(false);
  B->SetFramed(false);
  size_t N = EncodeBarCode(Type, Text, true).Modules.size();
  int W = int(N) * 3 + 60, H = 90; // quiet zones left and right
  TBitmap Bmp(W, H);
  Bmp.Canvas()->Brush().SetColor(clWhite);
  Bmp.Canvas()->FillRect(TRect{0, 0, W, H});
  B->DrawReport(Bmp.Canvas(), TRect{29, 0, 29 + int(N) * 3 + 2, H}, 1.0, 1.0);
  std::string Path = Dir + "/code.pgm";
  std::ofstream Out(Path, std::ios::binary);
  Out << "P5\n" << W << " " << H << "\n255\n";
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) Out.put(char(Bmp.Canvas()->GetPixel(x, y) == clBlack ? 0 : 255));
  Out.close();
  return RunCommand("zbarimg --quiet --raw " + Path + " 2>/dev/null");
}

std::string Hex(const std::string& Modules) {
  std::string Bits = Modules;
  while (Bits.size() % 8) Bits += '0';
  std::string Out;
  char Buf[4];
  for (size_t i = 0; i < Bits.size(); i += 8) {
    std::snprintf(Buf, sizeof Buf, "%02X", std::stoi(Bits.substr(i, 8), nullptr, 2));
    Out += (Out.empty() ? "" : " ") + std::string(Buf);
  }
  return Out;
}

TEST(BarCode, SymbolsReadBackByZbar) {
  qx::test::ScratchDir Dir("barcode");
  struct {
    TQXBarCodeType Type;
    std::string Text, Reads;
  } Cases[] = {
      {btEAN13, "400638133393", "4006381333931"}, {btCODE128, "B 33 34 35", "ABC"}, {btEAN8, "9638507", "96385074"},
      {btUPCA, "003600029145", "0036000291452"},  {btIN25, "123456", "123456"},
  };
  for (auto& C : Cases) EXPECT_EQ(ZbarReads(C.Type, C.Text, Dir.Path()), C.Reads) << C.Text;
  // Code 39 and Codabar keep their own module widths; what zbar makes of them is recorded.
  std::printf("zbar reads Code 39 ABC as [%s], Codabar A123A as [%s]\n", ZbarReads(btCODE39, "abc", Dir.Path()).c_str(),
              ZbarReads(btCODABAR, "a123a", Dir.Path()).c_str());
}

TEST(BarCode, EanFamilyModulesEqualZints) {
  struct {
    TQXBarCodeType Type;
    std::string Text, Zint;
  } Cases[] = {{btEAN13, "400638133393", "zint -b EANX --dump -d 400638133393"},
               {btEAN8, "9638507", "zint -b EANX --dump -d 9638507"},
               {btUPCA, "003600029145", "zint -b UPCA --dump -d 03600029145"}};
  for (auto& C : Cases) {
    std::string Want = RunCommand(C.Zint + " 2>/dev/null");
    ASSERT_FALSE(Want.empty()) << C.Zint;
    EXPECT_EQ(Hex(EncodeBarCode(C.Type, C.Text, true).Modules).substr(0, Want.size()), Want) << C.Text;
  }
}

TEST(BarCode, TextsOfTheSymbologies) {
  EXPECT_EQ(EncodeBarCode(btEAN13, "400638133393", true).Check, "1");
  EXPECT_EQ(EncodeBarCode(btEAN13, "471", true).Modules.size(), 95u);
  // 2 of 5 pads an odd count: 123 is 0123.
  EXPECT_EQ(EncodeBarCode(btIN25, "123", true).Modules, EncodeBarCode(btIN25, "0123", true).Modules);
  // Code 39 upper-cases and appends its check character; characters outside its table are left out.
  EXPECT_EQ(EncodeBarCode(btCODE39, "abc", true).Modules, EncodeBarCode(btCODE39, "ABC", true).Modules);
  EXPECT_EQ(EncodeBarCode(btCODE39, "ABC", true).Check,
            std::string(1, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*"[(10 + 11 + 12) % 43]));
  EXPECT_EQ(EncodeBarCode(btCODE39, "A#B", false).Modules, EncodeBarCode(btCODE39, "AB", false).Modules);
  EXPECT_EQ(EncodeBarCode(btCODABAR, "A1?A", false).Modules, EncodeBarCode(btCODABAR, "A1A", false).Modules);
  // Code 128 without A, B or C draws nothing; a bad value ends the symbol at the last good one.
  EXPECT_TRUE(EncodeBarCode(btCODE128, "X 33", true).Modules.empty());
  EXPECT_EQ(EncodeBarCode(btCODE128, "B 33 x9 34", false).Modules, EncodeBarCode(btCODE128, "B 33", false).Modules);
  // The type's default text follows the type; a text of the user's stays.
  std::unique_ptr<TForm, void (*)(TForm*)> Host(new TForm(nullptr, 0), [](TForm* F) { F->Free(); });
  auto* B = new TQXBarCode(Host.get());
  B->SetBarCodeType(btCODE128);
  EXPECT_EQ(B->BarStr(), "A");
  B->SetBarStr("B 40");
  B->SetBarCodeType(btEAN13);
  EXPECT_EQ(B->BarStr(), "B 40");
}

} // namespace
