// The run-time layer's text handling must survive any input: only its own
// exceptions may come out, and what it writes it must read back.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "rtl/classes.h"
#include "rtl/codepage.h"
#include "rtl/sysutils.h"
#include "rtl/variants.h"

namespace {
// The first byte modulo 9 picks one group of text routines, the second picks a number from this
// table, and the rest is the text they work on. Check aborts on a broken round trip or ordering
// rule, while an Exception just ends the run, since refusing bad text is allowed.
const double Values[] = {0, -0.0, 1, -1.5, 0.125, 1234567.891, 1e-7, 9.999e17, 1e300, -2.5e-300, 1.0 / 3};

void Check(bool Ok) {
  if (!Ok) std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 2) return 0;
  uint8_t Op = Data[0];
  // With 11 entries, a byte of 200 gives index 2 (18 * 11 = 198), the value 1.
  double V = Values[Data[1] % (sizeof Values / sizeof Values[0])];
  std::string Text(reinterpret_cast<const char*>(Data) + 2, Size - 2);
  try {
    switch (Op % 9) {
      case 0: (void)Format(Text, {42, V, "str", 'c', INT64_C(-7), static_cast<const void*>(Data)}); break;
      case 1: (void)FormatFloat(Text, V); break;
      case 2:
        (void)FormatDateTime(Text, 45358.6 + V * 0);
        (void)FormatDateTime(Text, -700000.25);
        break;
      case 3: {
        double D;
        int I;
        TDateTime T;
        // Asks only that the written form is accepted again; the number read back into D is not
        // compared.
        if (TryStrToFloat(Text, D)) Check(TryStrToFloat(FloatToStrF(D, ffExponent, 17, 0), D));
        (void)TryStrToInt(Text, I);
        (void)TryStrToDate(Text, T);
        (void)TryStrToTime(Text, T);
        (void)StrToDateTime(Text);
        break;
      }
      case 4: {
        TStringList L;
        L.SetCommaText(Text);
        TStringList Back;
        Back.SetCommaText(L.CommaText());
        Check(Back.Equals(&L));
        L.SetText(Text);
        (void)L.Values(Text);
        break;
      }
      case 5: {
        TStringList L;
        L.Add(Text);
        L.Add(Text + "x");
        L.SetSorted(true);
        int Index;
        (void)L.Find(Text, Index);
        (void)AnsiUpperCase(Text);
        // The collation is a consistent order: antisymmetric, and equal
        // exactly when the texts are equal ignoring case.
        size_t Half = Text.size() / 2;
        // "abcde" splits into "ab" and "cde". The cut counts bytes, so it can fall inside a UTF-8
        // character and hand both comparisons broken text.
        std::string A = Text.substr(0, Half), B = Text.substr(Half);
        int AB = AnsiCompareText(A, B), BA = AnsiCompareText(B, A);
        Check((AB < 0) == (BA > 0) && (AB == 0) == (BA == 0));
        Check((AB == 0) == (AnsiUpperCase(A) == AnsiUpperCase(B)));
        int S1 = AnsiCompareStr(A, B), S2 = AnsiCompareStr(B, A);
        // Unlike AnsiCompareText above, this one may answer zero only for identical bytes.
        Check((S1 < 0) == (S2 > 0) && (S1 == 0) == (A == B));
        (void)AnsiDequotedStr(Text, '\'');
        break;
      }
      case 6: {
        Variant S(Text);
        (void)S.AsType(varDouble);
        (void)S.AsType(varDate);
        (void)S.AsBoolean();
        break;
      }
      case 7: {
        // The case fixes Op only modulo 9, so bit 0x10 can still vary: 7 selects CP1252, 16
        // selects CP950.
        std::string U = ToUtf8(Text, Op & 0x10 ? "CP950" : "CP1252");
        Check(IsValidUtf8(U));
        (void)FromUtf8(Text, "CP936");
        // Data[1] serves as the limit here and may exceed the text's length; the result may not.
        size_t Cut = Utf8SafeLength(Text, Data[1]);
        Check(Cut <= Text.size());
        break;
      }
      case 8: {
        std::string Q = AnsiQuotedStr(Text, '"');
        Check(AnsiDequotedStr(Q, '"') == Text);
        TStringList L;
        L.Delimiter = ';';
        L.SetDelimitedText(Text);
        (void)L.DelimitedText();
        break;
      }
    }
  } catch (const Exception&) {}
  return 0;
}
