// The bar code control: encoders of the eight symbologies and the drawing of a pattern.
#include "reports/qxbarcode.h"

#include <cmath>
#include <cstring>

#include "data/qxdb.h"
#include "db/fields.h"
#include "rptmacro.h"
#include "rtl/sysutils.h"

namespace qxreports {

namespace {

// Seven modules for each digit, '1' dark. The three EAN tables are tied together: an R code is its
// L code with dark and light exchanged, and a G code is the R code read backwards.
const char* const kEanL[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                               "0110001", "0101111", "0111011", "0110111", "0001011"};
const char* const kEanG[10] = {"0100111", "0110011", "0011011", "0100001", "0011101",
                               "0111001", "0000101", "0010001", "0001001", "0010111"};
const char* const kEanR[10] = {"1110010", "1100110", "1101100", "1000010", "1011100",
                               "1001110", "1010000", "1000100", "1001000", "1110100"};
// The first digit of an EAN-13 has no bars of its own. It is carried by the choice of L and G
// codes for the next six digits: a leading 4 selects LGLLGG.
const char* const kEanParity[10] = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                                    "LGGLLG", "LGGGLG", "LGLGLG", "LGLGGL", "LGGLGL"};
// Five elements for each digit, of which exactly two are wide.
const char* const k2of5[10] = {"00110", "10001", "01001", "11000", "00101",
                               "10100", "01100", "00011", "10010", "01010"};
// The position of a character here is both its row in kCode39 and its value for the check sum, so
// the two tables must keep the same order. The asterisk at position 43 is the start and stop
// symbol and has no part in the sum.
const char kCode39Chars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*";
// Nine elements (bar, space, ...), '1' wide.
const char* const kCode39[44] = {
    "000110100", "100100001", "001100001", "101100000", "000110001", "100110000", "001110000", "000100101", "100100100",
    "001100100", "100001001", "001001001", "101001000", "000011001", "100011000", "001011000", "000001101", "100001100",
    "001001100", "000011100", "100000011", "001000011", "101000010", "000010011", "100010010", "001010010", "000000111",
    "100000110", "001000110", "000010110", "110000001", "011000001", "111000000", "010010001", "110010000", "011010000",
    "010000101", "110000100", "011000100", "010101000", "010100010", "010001010", "000101010", "010010100"};
// The order must match the rows of kCodabar.
const char kCodabarChars[] = "ABCD0123456789+-/$:.";
const char* const kCodabar[20] = {"0011010", "0101001", "0001011", "0001110", "0000011", "0000110", "0001001",
                                  "1100000", "0010010", "1000010", "0100001", "0100100", "0110000", "1001000",
                                  "0010101", "0001100", "1010001", "0011000", "1000101", "1010100"};
// Bar and space widths of the Code 128 symbols 0 to 105.
const char* const kCode128[106] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213", "221312",
    "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132", "221231", "213212",
    "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211", "212123", "212321", "232121",
    "111323", "131123", "131321", "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331",
    "132131", "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131", "311123",
    "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111", "111224", "111422", "121124",
    "121421", "141122", "141221", "112214", "112412", "122114", "122411", "142112", "142211", "241211", "221114",
    "413111", "241112", "134111", "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112",
    "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232"};

// Missing and non-digit characters count as 0, so a text that is too short still gives a complete
// symbol: "471" is encoded as if filled up with zeros.
int Digit(const std::string& S, size_t I) { return I < S.size() && std::isdigit(uint8_t(S[I])) ? S[I] - '0' : 0; }

// Elements ('1' wide) to modules: odd positions bars, even spaces; narrow 1, wide 2 modules.
std::string WideNarrow(const std::string& Elements) {
  // For example "0011" becomes "101100": a narrow bar, a narrow space, a wide bar and a wide
  // space.
  std::string M;
  for (size_t i = 0; i < Elements.size(); ++i) M.append(Elements[i] == '1' ? 2 : 1, i % 2 == 0 ? '1' : '0');
  return M;
}

// Widths (digits) to modules, bar first.
std::string Widths(const char* W) {
  // For example "212222" becomes "11011001100", eleven modules.
  std::string M;
  for (size_t i = 0; W[i]; ++i) M.append(size_t(W[i] - '0'), i % 2 == 0 ? '1' : '0');
  return M;
}

// Builds 95 modules: 3 for the left guard, 42 for six digits, 5 for the centre, 42 for five digits
// and the check digit, 3 for the right guard. DrawReport finds the guard bars by these positions.
// The check digit is always calculated, and a thirteenth character in the text is ignored.
TBarPattern Ean13(const std::string& Text, bool Upc) {
  TBarPattern P;
  int Sum = 0;
  for (size_t i = 0; i < 12; ++i) Sum += Digit(Text, i) * (i % 2 == 0 ? 1 : 3);
  // The outer remainder turns 10 into 0. For "471" the sum is 4 + 21 + 1 = 26, and the check digit
  // is 4.
  int Check = (10 - Sum % 10) % 10;
  P.Check = std::to_string(Check);
  // UPC uses row 0, all L codes, whatever the first digit is.
  const char* Parity = kEanParity[Upc ? 0 : Digit(Text, 0)];
  P.Modules = "101";
  for (size_t i = 1; i <= 6; ++i) P.Modules += Parity[i - 1] == 'L' ? kEanL[Digit(Text, i)] : kEanG[Digit(Text, i)];
  P.Modules += "01010";
  for (size_t i = 7; i <= 11; ++i) P.Modules += kEanR[Digit(Text, i)];
  P.Modules += kEanR[Check];
  P.Modules += "101";
  return P;
}

// Works like Ean13, but has 67 modules, no parity pattern, and weights that start with 3: "471"
// gives 12 + 7 + 3 = 22 and the check digit 8.
TBarPattern Ean8(const std::string& Text) {
  TBarPattern P;
  int Sum = 0;
  for (size_t i = 0; i < 7; ++i) Sum += Digit(Text, i) * (i % 2 == 0 ? 3 : 1);
  int Check = (10 - Sum % 10) % 10;
  P.Check = std::to_string(Check);
  P.Modules = "101";
  for (size_t i = 0; i < 4; ++i) P.Modules += kEanL[Digit(Text, i)];
  P.Modules += "01010";
  for (size_t i = 4; i < 7; ++i) P.Modules += kEanR[Digit(Text, i)];
  P.Modules += kEanR[Check];
  P.Modules += "101";
  return P;
}

// Code 39 widths: narrow bar 1, narrow space 2, wide bar and wide space 4 modules.
std::string Code39Char(int Index) {
  // The '0' has three wide elements, three narrow bars and three narrow spaces, so it takes 12 + 3
  // + 6 = 21 modules.
  const char* E = kCode39[Index];
  std::string M;
  for (int i = 0; i < 9; ++i) {
    bool Bar = i % 2 == 0, Wide = E[i] == '1';
    M.append(Wide ? 4 : Bar ? 1 : 2, Bar ? '1' : '0');
  }
  return M;
}

} // namespace

// Turns the text into modules without drawing anything. An empty module string means there is no
// symbol, and DrawReport then draws no bars. CheckWord matters for Code 39 and Code 128 only; the
// EAN types and UPC always carry their check digit.
TBarPattern EncodeBarCode(TQXBarCodeType Type, const std::string& Text, bool CheckWord) {
  switch (Type) {
    case btEAN13:
    case btISBN: return Ean13(Text, false);
    case btUPCA: return Ean13(Text, true);
    case btEAN8: return Ean8(Text);
    case btIN25: {
      std::string D;
      for (char C : Text)
        if (std::isdigit(uint8_t(C))) D += C;
      // Digits are coded in pairs, so an odd number of them gets a zero in front: "12-3" becomes
      // "0123".
      if (D.size() % 2) D = "0" + D;
      std::string E = "0000";
      // The first digit of a pair goes into the bars and the second into the spaces between them.
      // "12" takes 10001 and 01001 and gives 1001000011.
      for (size_t i = 0; i + 1 < D.size(); i += 2)
        for (int k = 0; k < 5; ++k) {
          E += k2of5[D[i] - '0'][k];
          E += k2of5[D[i + 1] - '0'][k];
        }
      // Start and digit pairs have an even number of elements, so the stop pattern begins with a
      // bar as it must.
      E += "100";
      return {WideNarrow(E), ""};
    }
    case btCODABAR: {
      TBarPattern P;
      std::string U = UpperCase(Text);
      int Count = 0;
      for (char C : U) {
        const char* At = std::strchr(kCodabarChars, C);
        // The search also matches the string's closing zero, so a zero character in the text has
        // to be excluded separately.
        if (!C || !At) continue; // left out: not in the table
        // Each symbol begins and ends with a bar, so without this light module two neighbouring
        // bars would merge.
        if (Count > 0 && Count != 32) P.Modules += "0";
        P.Modules += WideNarrow(kCodabar[At - kCodabarChars]);
        ++Count;
      }
      return P;
    }
    case btCODE39: {
      TBarPattern P;
      std::vector<int> Index;
      for (char C : UpperCase(Text.substr(0, 30))) {
        const char* At = std::strchr(kCode39Chars, C);
        // An asterisk in the data would be read as the end of the symbol, so it is left out as
        // well.
        if (!C || !At || *At == '*') continue; // left out: not in the table
        Index.push_back(int(At - kCode39Chars));
      }
      if (CheckWord) {
        int Sum = 0;
        for (int I : Index) Sum += I;
        // For "AB" the values 10 and 11 give 21, and the check character is L.
        P.Check = std::string(1, kCode39Chars[Sum % 43]);
        Index.push_back(Sum % 43);
        if (Index.size() > 30) Index.resize(30);
      }
      P.Modules = Code39Char(43) + "00";
      for (int I : Index) P.Modules += Code39Char(I) + "00";
      P.Modules += Code39Char(43);
      return P;
    }
    case btCODE128: {
      TBarPattern P;
      if (Text.empty()) return P;
      // The text is a set letter, one separator and then symbol values divided by spaces, as in "B
      // 33 34". The values are symbol numbers, not the characters to be shown.
      char Set = char(std::toupper(uint8_t(Text[0])));
      if (Set != 'A' && Set != 'B' && Set != 'C') return P; // no start symbol: no symbol
      // The start symbols follow each other in the table, so A, B and C give 103, 104 and 105.
      int Start = 103 + (Set - 'A');
      P.Modules = Widths(kCode128[Start]);
      long Sum = Start;
      // The added space gives the last value a delimiter like the others, so the loop needs no
      // special case for the end.
      std::string Rest = Text.size() > 2 ? Text.substr(2) + " " : " ";
      int Position = 0;
      size_t From = 0;
      while (From < Rest.size() && Position < 30) {
        size_t Space = Rest.find(' ', From);
        if (Space == std::string::npos) break;
        std::string V = Rest.substr(From, Space - From);
        From = Space + 1;
        // The first value that is not a number ends the data; the symbols before it are kept and
        // the symbol is still completed.
        if (V.find_first_not_of("0123456789") != std::string::npos) break;
        // Values of more than four digits become 999 without being converted, so std::stoi cannot
        // overflow, and the next test then ends the data.
        int Value = V.empty() ? 0 : (V.size() > 4 ? 999 : std::stoi(V));
        if (Value > 102) break;
        if (From >= Rest.size() && V.empty() && Position > 0) break; // the added space
        ++Position;
        P.Modules += Widths(kCode128[Value]);
        // Each value is weighted with its position: "B 33 34" gives 104 + 33 + 68 = 205, and 205 %
        // 103 selects symbol 102 as the check.
        Sum += long(Position) * Value;
      }
      if (CheckWord) P.Modules += Widths(kCode128[Sum % 103]);
      // The stop pattern is two modules longer than the other symbols because it ends with an
      // extra bar.
      P.Modules += "1100011101011";
      return P;
    }
  }
  return {};
}

// ---- The control ----

TQXBarCode::TQXBarCode(TComponent* AOwner) : TGraphicControl(AOwner), FExp(new qxhost::TQXMacroObject(this)) {
  TGraphicControl::SetBounds(Left(), Top(), 100, 50);
}
TQXBarCode::~TQXBarCode() = default;

void TQXBarCode::SetBarCodeType(TQXBarCodeType V) {
  FType = V;
  // Only the sample texts are exchanged for one that suits the new type: "471" becomes "978" for
  // ISBN, while a text such as "12345" is kept.
  if (FBarStr == "471" || FBarStr == "978" || FBarStr == "0" || FBarStr == "A") {
    switch (V) {
      case btCODE39:
      case btUPCA:
      case btIN25: FBarStr = "0"; break;
      case btCODE128:
      case btCODABAR: FBarStr = "A"; break;
      case btEAN13:
      case btEAN8: FBarStr = "471"; break;
      case btISBN: FBarStr = "978"; break;
    }
  }
  Invalidate();
}
void TQXBarCode::SetBarStr(const std::string& V) {
  if (V == FBarStr) return;
  FBarStr = V;
  Invalidate();
}
void TQXBarCode::SetExp(qxhost::TQXMacroObject* V) { AssignMacro(FExp, V); }
void TQXBarCode::SetDataSet(TQXDataset* V) {
  FDataSet = V;
  // The notification lets the control drop its pointer when the dataset is destroyed. Without a
  // dataset the field name has no meaning and is cleared.
  if (V)
    V->FreeNotification(this);
  else
    FDataField.clear();
}
void TQXBarCode::SetCheckWord(bool V) {
  FCheckWord = V;
  Invalidate();
}
void TQXBarCode::SetShowBarStr(bool V) {
  FShowBarStr = V;
  // The smallest allowed height depends on the number of text lines, so the bounds are applied
  // again; SetBounds raises the height if needed.
  SetBounds(Left(), Top(), Width(), Height());
  Invalidate();
}
void TQXBarCode::SetHeaderStr(const std::string& V) {
  FHeaderStr = V;
  SetBounds(Left(), Top(), Width(), Height());
  Invalidate();
}
void TQXBarCode::SetBarStrOrient(TBarStrOrient V) {
  FOrient = V;
  Invalidate();
}
void TQXBarCode::SetFramed(bool V) {
  FFramed = V;
  Invalidate();
}

int TQXBarCode::TextLines() const { return (FShowBarStr ? 1 : 0) + (FHeaderStr.empty() ? 0 : 1); }

void TQXBarCode::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // The font height can be negative, hence the absolute value. A missing font counts as height 0.
  int Line = Font() ? std::abs(Font()->GetHeight()) : 0;
  // With both texts shown and a font height of -13, the control cannot become lower than 26.
  TGraphicControl::SetBounds(ALeft, ATop, AWidth, std::max(AHeight, TextLines() * Line));
}

void TQXBarCode::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  // The dataset is going away, so the pointer must not be used by the next RefreshBarStr.
  if (Operation == opRemove && AComponent == FDataSet) {
    FDataSet = nullptr;
    FDataField.clear();
  }
}

// Fetches the text for the current record. An expression takes precedence over the data field;
// with neither, the fixed text stays.
void TQXBarCode::RefreshBarStr() {
  if (!FExp->GetSource().empty()) {
    // An expression that failed is not run again while ExpFailed is set, so one error is not
    // repeated for each record; the text is empty instead.
    if (ExpFailed) {
      FBarStr.clear();
      return;
    }
    if (!FExp->ExecuteWith(FDataSet)) {
      ExpFailed = true;
      FBarStr.clear();
      return;
    }
    if (FExp->ResultType != 'U' && FExp->ResultText != "F") FBarStr = FExp->ResultText;
    return;
  }
  // A closed dataset or an unknown field leaves the previous text in place.
  if (FDataSet && FDataSet->Active() && !FDataField.empty())
    if (TField* F = FDataSet->FindField(FDataField)) FBarStr = F->DisplayText();
}

void TQXBarCode::Paint() { DrawReport(Canvas(), ClientRect(), 1.0, 1.0); }

// Draws the symbol into R for both the screen and the report; Paint passes scales of 1. The frame
// comes first because its rectangle is filled and would cover the bars.
void TQXBarCode::DrawReport(TCanvas* C, const TRect& R, double A, double B) {
  if (FType == btCODABAR) FBarStr = UpperCase(FBarStr);
  TBarPattern P = EncodeBarCode(FType, FBarStr, FCheckWord);
  if (FFramed) {
    C->Brush().SetColor(clWhite);
    C->Brush().SetStyle(bsSolid);
    C->Pen().SetColor(clBlack);
    C->Pen().SetStyle(psSolid);
    C->Pen().SetWidth(1);
    C->Rectangle(R);
  }
  int Line = std::abs(Font()->GetHeight());
  int T = FShowBarStr ? Line : 0, Hd = FHeaderStr.empty() ? 0 : Line;
  auto Scaled = [&](int H) { return int(H * A * B); };
  bool Vertical = FOrient == soVertical;
  // W is the length along which the modules run, so a vertical symbol uses the height.
  int W = Vertical ? R.Height() : R.Width();
  size_t N = P.Modules.size();
  if (N == 0 || W <= 0) return;
  // Whole pixels for each module keep all bars even: a width of 200 for 95 modules gives 2 pixels
  // each, 190 in total, and an offset of 5 on the left. If a module would be less than one pixel,
  // as with a width of 80, the fraction is used and the bars fill the width.
  double M = double(W / int(N));
  if (M == 0) M = double(W) / N;
  int Bars = int(std::lround(M * N));
  int Offset = std::abs((W - Bars) / 2);
  bool Ean = FType == btEAN13 || FType == btISBN || FType == btUPCA;
  // The positions follow from the layouts in Ean13 and Ean8. For the other types every bar counts
  // as a guard, so all have the same height.
  auto Guard = [&](size_t i) {
    if (Ean) return i <= 2 || (i >= 45 && i <= 49) || i >= 92;
    if (FType == btEAN8) return i <= 2 || (i >= 31 && i <= 35) || i >= 64;
    return true;
  };
  C->Brush().SetColor(clBlack);
  C->Brush().SetStyle(bsSolid);
  int Top = R.Top + Scaled(Hd) + 6, Bottom = R.Bottom - Scaled(T) - 6;
  int Short = (Ean || FType == btEAN8) ? 5 : 0;
  // Runs of dark modules as filled rectangles; guard bars reach lower.
  for (size_t i = 0; i < N;) {
    if (P.Modules[i] != '1') {
      ++i;
      continue;
    }
    // A run also ends where guard and digit bars meet, since one rectangle can have only one
    // height.
    size_t j = i;
    while (j < N && P.Modules[j] == '1' && Guard(j) == Guard(i)) ++j;
    // Both edges are calculated from the module index instead of adding up widths, so rounding
    // errors do not pile up along the symbol.
    int From = Offset + 1 + int(std::lround(i * M)), To = Offset + 1 + int(std::lround(j * M));
    int Low = Guard(i) ? Bottom : Bottom - Short;
    if (Vertical)
      C->FillRect(TRect{R.Left + Scaled(T) + 6, R.Top + From, R.Right - Scaled(Hd) - 6, R.Top + To});
    else
      C->FillRect(TRect{R.Left + From, Top, R.Left + To, Low});
    i = j;
  }
  // A vertical symbol is drawn without its texts, though their space is still left free.
  if (Vertical) return;
  C->Font().Assign(*Font());
  C->Font().SetSize(int(std::lround(Font()->GetSize() * A)));
  C->Brush().SetStyle(bsClear);
  int Ave = C->GetTextMetrics().tmAveCharWidth;
  if (FShowBarStr) {
    // The calculated check character is shown after the text, for the types that report one.
    std::string Human = FBarStr + P.Check;
    // Centres the text by the average character width, not by its measured width: 13 characters of
    // 7 pixels in a width of 200 start at 55. With proportional fonts the position is therefore
    // approximate.
    int X = R.Left + int(std::lround((W - A * Human.size() * Ave) * 0.5));
    C->TextOut(X, R.Bottom - Scaled(T) - 4, Human);
  }
  if (!FHeaderStr.empty()) {
    int X = R.Left + int(std::lround((W - A * FHeaderStr.size() * Ave) * 0.5));
    C->TextOut(X, R.Top + 3, FHeaderStr);
  }
  // The brush was made clear for the texts and is set back to solid for whatever is drawn next on
  // this canvas.
  C->Brush().SetStyle(bsSolid);
}

QX_BEGIN_CLASS(TQXBarCode, "QXBarCode")
b.Property("BarCodeType", &TQXBarCode::BarCodeType, &TQXBarCode::SetBarCodeType).Default(btEAN13);
b.Property("BarStr", &TQXBarCode::BarStr, &TQXBarCode::SetBarStr);
b.Property("Exp", &TQXBarCode::Exp, &TQXBarCode::SetExp).Stored(&TQXBarCode::ExpStored);
b.Property("DataSet", &TQXBarCode::DataSet, &TQXBarCode::SetDataSet);
b.Property("DataField", &TQXBarCode::DataField, &TQXBarCode::SetDataField);
b.Property("CheckWord", &TQXBarCode::CheckWord, &TQXBarCode::SetCheckWord).Default(true);
b.Property("ShowBarStr", &TQXBarCode::ShowBarStr, &TQXBarCode::SetShowBarStr).Default(true);
b.Property("HeaderStr", &TQXBarCode::HeaderStr, &TQXBarCode::SetHeaderStr);
b.Property("BarStrOrient", &TQXBarCode::BarStrOrient, &TQXBarCode::SetBarStrOrient).Default(soHorizontal);
PublishControl(b, pubFont | pubClick | pubDblClick | pubMouse | pubDrag);
QX_END_CLASS(TQXBarCode)

} // namespace qxreports
