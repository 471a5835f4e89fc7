// The exports over the export grid: column positions and thinning, the text file, the HTML page,
// the BIFF4 worksheet and its paged lists, a page as a metafile, and whole reports exported.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "qx/testsupport.h"
#include "reportcase.h"
#include "reports/excelsheet.h"
#include "reports/qxbarcode.h"
#include "reports/exportgrid.h"
#include "reports/htmldoc.h"
#include "reports/rptexport.h"
#include "reports/rptmsg.h"
#include "reports/rtfdoc.h"
#include "qxfw/qxdialogs.h"
#include "ui/printers.h"
#include "rtl/classes.h"
#include "rtl/codepage.h"

namespace qxreporttest {
namespace {

// Binary mode keeps the CRLF pairs and the bytes of the worksheets as they are on disk. A file
// that can't be opened reads as an empty string.
std::string ReadAll(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  std::stringstream S;
  S << In.rdbuf();
  return S.str();
}

// ---- Column positions ----

TEST(ExportGrid, ColumnPositionsAreSortedDistinctAndThinnedFromTheLeft) {
  // A negative position counts as 0, and a position survives if it lies at least CellWidth right
  // of the last one kept. In the fourth case 20 is too near 0, 45 stays, 50 is too near 45 and 80
  // stays. A distance of exactly 30 is enough, as 10 and 40 show.
  struct TCase {
    std::vector<int> Xs;
    int CellWidth;
    std::vector<int> Expected;
  } Cases[] = {
      {{10, 25}, 30, {10}},
      {{10, 40}, 30, {10, 40}},
      {{40, 10, 40, -5}, 30, {0, 40}},
      {{0, 20, 45, 50, 80}, 30, {0, 45, 80}},
      {{7}, 30, {7}},
      {{}, 30, {}},
  };
  for (const TCase& C : Cases) {
    std::vector<int> P;
    for (int X : C.Xs) TGridExport::AddColumnPosition(P, X);
    TGridExport::ThinPositions(P, C.CellWidth);
    EXPECT_EQ(P, C.Expected) << ::testing::PrintToString(C.Xs);
  }
}

// SetCell takes column before row, and the grid grows to hold the highest index of each, so cell
// (2, 3) makes three columns and four rows. Text is appended while the descriptor is replaced,
// which is why the second address is expected.
TEST(ExportGrid, TextsOfOneCellAreJoinedTheLaterLast) {
  TExportGrid G;
  THTMLCell A, B;
  G.SetCell(2, 3, "first", &A);
  G.SetCell(2, 3, "second", &B);
  EXPECT_EQ(G.ColCount(), 3);
  EXPECT_EQ(G.RowCount(), 4);
  EXPECT_EQ(G.Cell(2, 3).Text, "firstsecond");
  EXPECT_EQ(G.Cell(2, 3).Desc, &B);
  // Rows passed over on the way to row 3 exist but count as empty; the exports use this to leave
  // them out.
  EXPECT_TRUE(G.IsTextRowEmpty(1));
  EXPECT_FALSE(G.IsTextRowEmpty(3));
}

// ---- The text file ----

TEST(TextExport, PadCellText) {
  // Alignment 0 pads on the right, 1 on the left and 2 on both sides, with the odd space going
  // right: ab in 7 has five to spare, two before and three after. Text longer than the width isn't
  // cut. Width counts characters and not bytes, so the accented word of five bytes still gets two
  // spaces.
  struct TCase {
    std::string Text;
    int N, Alignment;
    std::string Expected;
  } Cases[] = {
      {"abcd", 6, 0, "abcd  "}, {"ab", 6, 1, "    ab"},
      {"ab", 7, 2, "  ab   "},  {"abcdefgh", 3, 1, "abcdefgh"},
      {"", 2, 0, "  "},         {"\xc3\xa9t\xc3\xa9", 5, 0, "\xc3\xa9t\xc3\xa9  "},
      {"x", 0, 2, "x"},
  };
  for (const TCase& C : Cases) EXPECT_EQ(PadCellText(C.Text, C.N, C.Alignment), C.Expected) << C.Text;
}

TEST(TextExport, ColumnsBecomeFixedWidthsSpansMergeAndPicturesLeaveNoTrace) {
  THTMLCell Left, Right, Picture, Wide;
  Right.Alignment = 1;
  Picture.Kind = 1;
  Wide.Span = 3;
  TExportGrid G;
  G.SetCell(0, 0, "abcd", &Left);
  G.SetCell(1, 0, "xy", &Right);
  // A long text stays whole; a picture cell writes nothing.
  G.SetCell(0, 2, "a text far longer than twenty", &Left);
  G.SetCell(1, 2, "p/Img00000.jpg", &Picture);
  G.SetCell(2, 2, "z", nullptr);
  // A cell spanning three columns: the empty one is merged, the one with text ends the merge.
  G.SetCell(0, 3, "w", &Wide);
  G.SetCell(2, 3, "end", nullptr);
  // At 6 pixels a character these widths become 20, 10 and 5 characters.
  G.Widths = {120, 60, 30};
  // Row 1 has no text and gives no line, not even a blank one. In the last line the spanning cell
  // takes columns 0 and 1, 30 characters, and stops before column 2 because that one has text,
  // although its span asks for three.
  std::string T = GridAsText(G, 6);
  EXPECT_EQ(T, "abcd" + std::string(16, ' ') + std::string(8, ' ') + "xy" + std::string(5, ' ') + "\r\n" +
                   "a text far longer than twenty" + "z    \r\n" + "w " + std::string(28, ' ') + "end  \r\n");
}

// ---- The HTML page ----

TEST(HTMLExport, CellContentEscapesAndBreaksLines) {
  // Each special character is escaped once, and a following semicolon is no exception. CRLF and a
  // lone LF both give one break, and UTF-8 passes through because the page declares that charset.
  struct TCase {
    std::string Text, Expected;
  } Cases[] = {
      {"a<b", "a&lt;b"},
      {"<;", "&lt;;"},
      {"x&y>\"z\"", "x&amp;y&gt;&quot;z&quot;"},
      {"one\r\ntwo", "one<br>two"},
      {"one\ntwo", "one<br>two"},
      {"caf\xc3\xa9", "caf\xc3\xa9"},
  };
  for (const TCase& C : Cases) EXPECT_EQ(THTMLDoc::CellContent(C.Text, nullptr), C.Expected);
  // With kind 1 the cell's text is the picture's path, and the descriptor supplies the size in
  // pixels.
  THTMLCell P;
  P.Kind = 1, P.PictureWidth = 120, P.PictureHeight = 40;
  EXPECT_EQ(THTMLDoc::CellContent("r_img/Img00000.jpg", &P), "<img src=\"r_img/Img00000.jpg\" width=120 height=40>");
}

TEST(HTMLExport, FontSizesAndColours) {
  // The upper bounds of sizes 1 to 6 are 8, 10, 12, 14, 18 and 24 points; larger ones give 7. A
  // negative size gives 7 as well.
  std::pair<int, int> Sizes[] = {{6, 1}, {8, 1}, {9, 2}, {10, 2}, {12, 3}, {14, 4}, {18, 5}, {24, 6}, {25, 7}, {-3, 7}};
  for (auto [Pt, S] : Sizes) EXPECT_EQ(THTMLDoc::FontSize(Pt), S) << Pt;
  EXPECT_EQ(THTMLDoc::HTMLColor(clWhite), "FFFFFF");
  // TColor holds red in its lowest byte while HTML wants it first, so the bytes swap ends:
  // 0x804020 has red 20, green 40 and blue 80 and becomes 204080.
  EXPECT_EQ(THTMLDoc::HTMLColor(TColor(0x0000FF)), "FF0000");
  EXPECT_EQ(THTMLDoc::HTMLColor(TColor(0x804020)), "204080");
}

// Cuts a page at its CRLF pairs, so that a failed comparison shows the differing line and not one
// long string.
std::vector<std::string> Lines(const std::string& Text) {
  std::vector<std::string> Out;
  size_t P = 0;
  while (P < Text.size()) {
    size_t E = Text.find("\r\n", P);
    Out.push_back(Text.substr(P, E - P));
    P = E + 2;
  }
  return Out;
}

TEST(HTMLExport, ThePageIsOneTableOfTheGridsRows) {
  THTMLCell Bold, Wide;
  Bold.Font.SetName("Arial");
  Bold.Font.SetSize(10);
  Bold.Font.SetColor(TColor(0x0000FF));
  Bold.Font.SetStyle(TFontStyles() << fsBold);
  // The span asks for three columns, but the text in column 2 ends it early, hence the colspan of
  // 2 below.
  Wide.Span = 3;
  Wide.Alignment = 2;
  Wide.Background = TColor(0x00FFFF);
  Wide.Font.SetName("Courier New");
  Wide.Font.SetColor(clBlack);
  Wide.Font.SetSize(12);
  Wide.Font.SetStyle(TFontStyles() << fsBold << fsItalic << fsUnderline << fsStrikeOut);
  TExportGrid G;
  G.SetCell(0, 0, "Total", &Bold);
  G.SetCell(0, 2, "a<b", &Wide);
  G.SetCell(2, 2, "next", nullptr);
  // An empty text still widens the grid to a fourth column, which then needs a filler cell in each
  // row written.
  G.SetCell(3, 2, "", nullptr);
  G.Widths = {50, 40, 30, 20};
  THTMLDoc Doc;
  Doc.Table.Border = 1;
  Doc.Table.CellSpacing = 2;
  auto L = Lines(Doc.PageText(G));
  // The table width is the sum of the columns, 50 + 40 + 30 + 20 = 140. Grid row 1 is empty and
  // has no row here. Style tags close in reverse order of opening, black text carries no colour
  // attribute, and a cell without a descriptor has no font tag.
  std::vector<std::string> Expected = {
      "<html><head>",
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">",
      "<title></title>",
      "</head><body bgcolor=FFFFFF>",
      "<table align=\"center\" text=black width=140 border=1 cellspacing=2>",
      "<tr><td width=50></td><td width=40></td><td width=30></td><td width=20></td></tr>",
      "<tr>",
      "<td><font face=\"Arial\" color=FF0000 size=2><b>Total<br></b></font></td>",
      "<td><br></td>",
      "<td><br></td>",
      "<td><br></td>",
      "</tr>",
      "<tr>",
      "<td bgcolor=FFFF00 align=center colspan=2><font face=\"Courier New\" size=3><b><i><u><s>a&lt;b <br></s></u>"
      "</i></b></font></td>",
      "<td>next<br></td>",
      "<td><br></td>",
      "</tr>",
      "</table>",
      "</body></html>",
  };
  EXPECT_EQ(L, Expected);
}

TEST(HTMLExport, AGridWithoutTextGivesOnlyTheWidthRow) {
  TExportGrid G;
  // The empty text makes a grid of two columns and five rows, none of which has anything to show.
  G.SetCell(1, 4, "", nullptr);
  G.Widths = {};
  THTMLDoc Doc;
  auto L = Lines(Doc.PageText(G));
  // Four lines of head, the table tag, the width row and two closing lines make eight. Columns
  // missing from Widths count as 0 wide.
  ASSERT_EQ(L.size(), 8u);
  EXPECT_EQ(L[4], "<table align=\"center\" text=black width=0 border=0 cellspacing=0>");
  EXPECT_EQ(L[5], "<tr><td width=0></td><td width=0></td></tr>");
  EXPECT_EQ(L[6], "</table>");
}

// ---- The paged list ----

TEST(BigList, PagesOverflowAndDeletePullsTheNextItemBack) {
  TBigList L;
  // The list holds the addresses of these elements, so the vector gets its full size first;
  // growing it later would move them.
  std::vector<int> V(10000);
  for (int i = 0; i < 10000; ++i) {
    V[size_t(i)] = i;
    EXPECT_EQ(L.Add(&V[size_t(i)]), i);
  }
  EXPECT_EQ(L.Count(), 10000);
  // A page holds 3900 items, so 10000 fill two pages and put 2200 on a third. The indexes checked
  // below lie on both sides of the page edges.
  EXPECT_EQ(L.Pages(), 3);
  EXPECT_EQ(L.Items(3900), &V[3900]);
  // Reading past the end gives null, whereas deleting past the end raises an error, as the last
  // check shows.
  EXPECT_EQ(L.Items(10000), nullptr);
  EXPECT_EQ(L.IndexOf(&V[9999]), 9999);
  // Inserting into a full page moves its last item to the front of the overflow list.
  int Extra = -1;
  L.Insert(10, &Extra);
  EXPECT_EQ(L.Items(10), &Extra);
  EXPECT_EQ(L.Items(3900), &V[3899]);
  EXPECT_EQ(L.Count(), 10001);
  L.Delete(10);
  // The deletion must undo the shift of the insertion across the page edges, so 3899, 3900, 7799
  // and 7800 are the places that would show a slip.
  for (int i : {0, 3898, 3899, 3900, 7799, 7800, 9999}) EXPECT_EQ(L.Items(i), &V[size_t(i)]) << i;
  // Deleting from the front pulls items back from the later pages each time. Of 10000 items 6100
  // go, and what is left fits one page.
  for (int i = 0; i < 6100; ++i) L.Delete(0);
  EXPECT_EQ(L.Count(), 3900);
  EXPECT_EQ(L.Pages(), 1);
  EXPECT_EQ(L.Items(0), &V[6100]);
  try {
    // With 3900 items left the last index is 3899, so this is the first invalid one.
    L.Delete(3900);
    FAIL() << "no error";
  } catch (const EListError& E) { EXPECT_EQ(E.Message, "Instructed to DELETE object at invalid list position."); }
}

TEST(BigList, SortedAddsInOrderAndSetSortedSortsWhatIsThere) {
  // The comparison answers 0 for less, 1 for equal and 2 for greater, not the usual negative, zero
  // and positive.
  auto Cmp = [](void* A, void* B) -> uint8_t {
    int X = *static_cast<int*>(A), Y = *static_cast<int*>(B);
    return X < Y ? 0 : X == Y ? 1 : 2;
  };
  std::vector<int> V(9000);
  // 7919 shares no factor with 4500, so each run of 4500 indexes visits every key once in
  // scrambled order.
  for (int i = 0; i < 9000; ++i) V[size_t(i)] = (i * 7919) % 4500; // every key twice
  TBigList Sorted;
  Sorted.OnCompare = Cmp;
  Sorted.SetSorted(true);
  TBigList Later;
  Later.OnCompare = Cmp;
  // One list places each item as it comes while the other takes them unsorted and is sorted
  // afterwards; both must end up in order across their pages.
  for (int& X : V) Sorted.Add(&X), Later.Add(&X);
  Later.SetSorted(true);
  for (TBigList* L : {&Sorted, &Later}) {
    ASSERT_EQ(L->Count(), 9000);
    for (int i = 1; i < 9000; ++i) ASSERT_LE(*static_cast<int*>(L->Items(i - 1)), *static_cast<int*>(L->Items(i)));
  }
  // Ascending adds append without a search; an equal key goes before its equal.
  TBigList A;
  A.OnCompare = Cmp;
  A.SetSorted(true);
  int K[] = {1, 2, 3, 2};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(A.Add(&K[i]), i);
  // The second 2 lands at index 1, ahead of the 2 already there.
  EXPECT_EQ(A.Add(&K[3]), 1);
  EXPECT_EQ(A.Items(1), &K[3]);
}

// ---- The worksheet ----

struct TRecord {
  // One record of the worksheet stream: a two-byte identifier, a two-byte length and the body,
  // with numbers stored low byte first.
  uint16_t Id;
  std::string Body;
};

// Steps from record to record by the stored lengths. The closing check catches a wrong length
// anywhere in the file, because the walk would then not end exactly at the last byte.
std::vector<TRecord> Records(const std::string& B) {
  std::vector<TRecord> Out;
  size_t P = 0;
  while (P + 4 <= B.size()) {
    uint16_t Id = uint16_t(uint8_t(B[P]) | uint8_t(B[P + 1]) << 8);
    size_t Len = size_t(uint8_t(B[P + 2]) | uint8_t(B[P + 3]) << 8);
    Out.push_back({Id, B.substr(P + 4, Len)});
    P += 4 + Len;
  }
  EXPECT_EQ(P, B.size());
  return Out;
}

// The casts to uint8_t keep bytes of 0x80 and above from being sign-extended into the high byte.
// The caller checks that the body is long enough.
uint16_t Word(const std::string& S, size_t At) { return uint16_t(uint8_t(S[At]) | uint8_t(S[At + 1]) << 8); }

// Keeps the file order, so that positions in the result can stand for the order of writing.
std::vector<TRecord> Of(const std::vector<TRecord>& R, uint16_t Id) {
  std::vector<TRecord> Out;
  for (const TRecord& X : R)
    if (X.Id == Id) Out.push_back(X);
  return Out;
}

// Pins the whole record sequence, as the records must follow one another in a set order. The loops
// stand for the repeated tables: fonts 0x0231, formats 0x041E, XFs 0x0443 and styles 0x0293.
// Labels refer to XFs by their position in the table, so adding or moving one changes how cells
// look.
TEST(ExcelSheet, AnEmptySheetIsAWholeFileWithoutRowsOrLabels) {
  TExcelSheet S;
  auto R = Records(S.Bytes());
  std::vector<uint16_t> Ids;
  for (const TRecord& X : R) Ids.push_back(X.Id);
  std::vector<uint16_t> Expected = {0x0409, 0x005C, 0x020B, 0x0042, 0x000D, 0x000C, 0x000F, 0x0011,
                                    0x0010, 0x005F, 0x002A, 0x002B, 0x0082, 0x0080, 0x0225, 0x008C};
  for (int i = 0; i < 5; ++i) Expected.push_back(0x0231);
  for (uint16_t Id : {0x0014, 0x0015, 0x0083, 0x0084, 0x0026, 0x0027, 0x0028, 0x0029, 0x00A1, 0x0040, 0x0056})
    Expected.push_back(Id);
  for (int i = 0; i < 10; ++i) Expected.push_back(0x041E);
  Expected.push_back(0x0218);
  Expected.push_back(0x0019);
  for (int i = 0; i < 22; ++i) Expected.push_back(0x0443);
  for (int i = 0; i < 6; ++i) Expected.push_back(0x0293);
  for (uint16_t Id : {0x0055, 0x0200, 0x003D, 0x023E, 0x001D, 0x00AB, 0x000A}) Expected.push_back(Id);
  EXPECT_EQ(Ids, Expected);
  // The explicit length is needed because the bytes include zeros, at which a plain literal would
  // end. The same holds for the other byte strings below.
  EXPECT_EQ(R[0].Body, std::string("\0\0\x10\0\x6c\x09", 6));
  std::string Index = Of(R, 0x020B)[0].Body;
  EXPECT_EQ(Index.size(), 16u);
  // Without labels the row range keeps its starting values, first 0xFFFF and last 0, and the
  // dimensions record shows the same for rows and columns.
  EXPECT_EQ(Word(Index, 4), 0xFFFF);
  EXPECT_EQ(Word(Index, 6), 0);
  EXPECT_EQ(Of(R, 0x0200)[0].Body, std::string("\xff\xff\0\0\xff\xff\0\0\0\0", 10));
  // The fifth font equals the first and is written; the XF table of the labels.
  auto Fonts = Of(R, 0x0231);
  EXPECT_EQ(Fonts[4].Body, Fonts[0].Body);
  // The literal is split before Arial because A is a hexadecimal digit and would be read as part
  // of the escape.
  EXPECT_EQ(Fonts[1].Body, std::string("\xc8\0\x01\0\xff\x7f\x05"
                                       "Arial",
                                       12));
  // XF 15 serves ordinary labels and XF 21 right-aligned ones; the row and label checks of the
  // next tests rely on these two numbers.
  auto XFs = Of(R, 0x0443);
  EXPECT_EQ(XFs[15].Body, std::string("\0\0\x01\0\x20\0\0\xce\0\0\0\0", 12));
  EXPECT_EQ(XFs[21].Body, std::string("\x05\x0d\x01\0\x23\xf8\0\xce\0\0\0\0", 12));
  EXPECT_EQ(Of(R, 0x041E)[6].Body.substr(3), " -\"#\"* #,##0 -;\\-\"#\"* #,##0 -; -\"#\"* \"-\" -; -@ -");
  EXPECT_EQ(Of(R, 0x0293)[0].Body, std::string("\x10\x80\x03\xff", 4));
  EXPECT_EQ(Of(R, 0x00A1)[0].Body.size(), 34u);
  EXPECT_EQ(Of(R, 0x0225)[0].Body, std::string("\0\0\x08\x01", 4));
  EXPECT_EQ(Of(R, 0x001D)[0].Body.size(), 15u);
  EXPECT_EQ(Of(R, 0x00AB)[0].Body.size(), 34u);
}

// The name sits in a field of fixed length, so the record keeps its size: the long name is cut to
// 30 characters and the short one gets 25 spaces. With the length word that makes 32 bytes.
TEST(ExcelSheet, WriterNameIsThirtyCharacters) {
  for (const std::string& N : {std::string(40, 'w'), std::string("short")}) {
    TExcelSheet S;
    S.SetWriterName(N);
    auto W = Of(Records(S.Bytes()), 0x005C)[0].Body;
    ASSERT_EQ(W.size(), 32u);
    EXPECT_EQ(Word(W, 0), 30);
    EXPECT_EQ(W.substr(2), (N + std::string(30, ' ')).substr(0, 30));
  }
  TExcelSheet S;
  // 850 isn't accepted and leaves 1252 in force, whereas 437 is taken.
  S.SetCodePage(850);
  EXPECT_EQ(S.CodePage(), 1252);
  S.SetCodePage(437);
  EXPECT_EQ(S.CodePage(), 437);
}

TEST(ExcelSheet, RowsAreWrittenInOrderLabelsAsAdded) {
  TExcelSheet S;
  S.AddLabel(5, 3, "c");
  S.AddLabel(2, 0, "a");
  // The flag is read when a label is added, so b gets the right-aligned XF and the labels before
  // and after it don't.
  S.RightAlignLabels = true;
  S.AddLabel(9, 1, "b");
  S.RightAlignLabels = false;
  S.AddLabel(5, 1, "d");
  S.AddLabel(7, 2, "");            // nothing
  S.AddLabel(16000, 0, "dropped"); // past MaxRows
  // The euro sign lies beyond the cut at 255 characters, so its conversion is checked in a
  // separate sheet at the end.
  S.AddLabel(3, 0, std::string(300, 'x') + "\xe2\x82\xac");
  auto R = Records(S.Bytes());
  auto Rows = Of(R, 0x0208);
  ASSERT_EQ(Rows.size(), 4u);
  std::vector<uint16_t> Order;
  for (auto& X : Rows) Order.push_back(Word(X.Body, 0));
  // Rows 7 and 16000 are missing because their labels were refused; neither an empty text nor a
  // row past the limit leaves a row record behind.
  EXPECT_EQ(Order, (std::vector<uint16_t>{2, 3, 5, 9}));
  // Row 5 spans from column 1 to 3 + 1 with the XF of its first cell; row 9 is right-aligned.
  EXPECT_EQ(Word(Rows[2].Body, 2), 1);
  EXPECT_EQ(Word(Rows[2].Body, 4), 4);
  EXPECT_EQ(Word(Rows[2].Body, 6), 0x8000);
  EXPECT_EQ(Word(Rows[2].Body, 12), 0x80);
  EXPECT_EQ(Word(Rows[2].Body, 14), 15);
  EXPECT_EQ(Word(Rows[3].Body, 14), 21);
  auto Labels = Of(R, 0x0204);
  ASSERT_EQ(Labels.size(), 5u);
  std::string Texts;
  for (auto& X : Labels) Texts += X.Body.substr(8, 1);
  // Row records are sorted but labels keep the order of the calls. The x is the first letter of
  // the long label.
  EXPECT_EQ(Texts, "cabdx");
  // A label of more than 255 characters is cut to 255; the euro sign is byte 0x80 of code page 1252.
  EXPECT_EQ(Word(Labels[4].Body, 6), 255);
  EXPECT_EQ(Labels[4].Body.size(), 8u + 255u);
  // First row 2, one past the last row 10, first column 0, one past the last column 4; the refused
  // labels don't widen the range.
  EXPECT_EQ(Of(R, 0x0200)[0].Body, std::string("\x02\0\x0a\0\0\0\x04\0\0\0", 10));
  TExcelSheet E;
  E.AddLabel(0, 0, "\xe2\x82\xac");
  // Row 0, column 0, XF 15 and length 1, then the single byte of the text.
  EXPECT_EQ(Of(Records(E.Bytes()), 0x0204)[0].Body, std::string("\0\0\0\0\x0f\0\x01\0\x80", 9));
}

TEST(ExcelSheet, GridRowsWithoutTextAreLeftOut) {
  qx::test::ScratchDir Dir;
  TExportGrid G;
  THTMLCell Right;
  Right.Alignment = 1;
  G.SetCell(0, 0, "r0", nullptr);
  G.SetCell(1, 1, "r1", &Right);
  G.SetCell(0, 3, "r3", nullptr);
  G.Widths = {100, 2000};
  std::string F = Dir.Path() + "/grid.xls";
  // Row 2 of the grid is empty, so r3 moves up from row 3 to row 2 of the sheet.
  WriteExcelSheet(G, F);
  auto R = Records(ReadAll(F));
  std::vector<std::pair<int, std::string>> Cells;
  for (auto& X : Of(R, 0x0204)) Cells.push_back({Word(X.Body, 0), X.Body.substr(8)});
  EXPECT_EQ(Cells, (std::vector<std::pair<int, std::string>>{{0, "r0"}, {1, "r1"}, {2, "r3"}}));
  EXPECT_EQ(Word(Of(R, 0x0204)[1].Body, 4), 21);
  auto Cols = Of(R, 0x007D);
  ASSERT_EQ(Cols.size(), 2u);
  // A pixel counts as 40 width units, so 100 pixels give 4000.
  EXPECT_EQ(Word(Cols[0].Body, 4), 4000);
  EXPECT_EQ(Word(Cols[1].Body, 4), uint16_t(80000)); // kept to 16 bits
}

// ---- Whole reports ----

using ReportExport = ReportCase;

TEST_P(ReportExport, TheGridHoldsEveryPageBelowTheOneBefore) {
  std::vector<TSale> Sales;
  // Two regions of 45 records each, enough to run over several pages with a change of region in
  // between.
  for (int i = 0; i < 90; ++i) Sales.push_back({i < 45 ? "EAST" : "WEST", "C" + std::to_string(i), 1.5 * i});
  MakeSales(Sales);
  TQXTable* T = OpenSales();
  TVisualReport* R = SalesReport(T);
  R->Preview();
  int Total = R->TotalPages();
  // With a single page there would be no stacking to check.
  ASSERT_GE(Total, 2);
  qx::test::ScratchDir Dir;
  TGridExport X(R, Dir.Path() + "/sales.htm");
  std::vector<std::string> Cities;
  std::vector<int> TitleRows;
  // A last page of 0 means up to the end of the report. The grid is handed to the callback once
  // all the pages are in it.
  X.Run(1, 0, [&](const TExportGrid& G) {
    // The columns of 10, 40, 200 and 600 (the page number) with CellWidth 30.
    EXPECT_EQ(X.Positions(), (std::vector<int>{10, 40, 200, 600}));
    // A column is as wide as the distance to the next position: 40 - 10, 200 - 40 and 600 - 200.
    // The last has no neighbour to measure to and is 60.
    EXPECT_EQ(G.Widths, (std::vector<int>{30, 160, 400, 60}));
    for (int r = 0; r < G.RowCount(); ++r) {
      if (G.Cell(0, r).Text == "Sales") TitleRows.push_back(r);
      const std::string& City = G.Cell(1, r).Text;
      // Column 1 can hold other texts as well, so a city is known by a C followed by a digit. The
      // size is tested first because the second character is read.
      if (City.size() > 1 && City[0] == 'C' && std::isdigit(uint8_t(City[1]))) Cities.push_back(City);
    }
  });
  // Every city once, in order; each page's title below the rows of the page before.
  ASSERT_EQ(Cities.size(), 90u);
  for (int i = 0; i < 90; ++i) EXPECT_EQ(Cities[size_t(i)], "C" + std::to_string(i));
  ASSERT_EQ(int(TitleRows.size()), Total);
  // More than ten rows between titles shows that a page goes below the one before and not over it.
  for (size_t i = 1; i < TitleRows.size(); ++i) EXPECT_GT(TitleRows[i], TitleRows[i - 1] + 10);
  // The amount field is right-aligned and spans to the page-number column.
  TComponentInfo* Amount = X.FindComponentInfo(dynamic_cast<TControl*>(Host->FindComponent("AmountField")));
  ASSERT_TRUE(Amount);
  EXPECT_EQ(Amount->Column, 2);
  EXPECT_EQ(Amount->Alignment, 1);
  EXPECT_EQ(Amount->Span, 1);
  // The preview shows its page again afterwards, and the buffering is given back.
  EXPECT_EQ(R->BufferOption(), bfNone);
  EXPECT_EQ(R->RequestedPage(), 1);
  bool Title = false;
  for (const TDrawnText& D : TextsOf(R->Page(1))) Title |= D.Text == "Sales";
  EXPECT_TRUE(Title);
}

TEST_P(ReportExport, PagesThreeToTwoWriteAnEmptyTable) {
  MakeSales(DefaultSales());
  TQXTable* T = OpenSales();
  TVisualReport* R = SalesReport(T);
  R->Preview();
  qx::test::ScratchDir Dir;
  // From 3 to 2 is an empty range. Each export still makes its file, HTML with a table without
  // texts and the text file with no bytes.
  SaveToHTMLFile(R, Dir.Path() + "/empty.htm", 3, 2);
  std::string Page = ReadAll(Dir.Path() + "/empty.htm");
  EXPECT_NE(Page.find("<table"), std::string::npos);
  EXPECT_EQ(Page.find("Sales<br>"), std::string::npos);
  SaveToTXTFile(R, Dir.Path() + "/empty.txt", 3, 2);
  EXPECT_EQ(ReadAll(Dir.Path() + "/empty.txt"), "");
  // A report without a detail band writes nothing.
  R->SetDetail(nullptr);
  SaveToExcelFile(R, Dir.Path() + "/none.xls", 1, 0);
  EXPECT_FALSE(std::filesystem::exists(Dir.Path() + "/none.xls"));
}

TEST_P(ReportExport, AReportWithoutExportableItemsWritesAnEmptyWidthRow) {
  MakeSales(DefaultSales());
  TQXTable* T = OpenSales();
  auto* R = new TVisualReport(Host);
  R->SetName("Shapes");
  R->SetParent(Host);
  R->SetDataSet(T);
  R->SetDisplayProgress(false);
  Detail = AddBand<TQXPageDetail>(R, 0, 20, "PageDetail0");
  R->SetDetail(Detail);
  // A shape gives no cell to the grid, so the report prints something but has no column positions.
  auto* S = new TQXRptShape(Host);
  S->SetParent(Detail);
  S->SetBounds(10, 2, 50, 10);
  R->Preview();
  TGridExport X(R, Scratch.Path() + "/shapes.htm");
  bool Written = false;
  X.Run(1, 0, [&](const TExportGrid& G) {
    // The flag proves that the callback ran; otherwise the checks inside it could pass by never
    // being reached.
    Written = true;
    EXPECT_TRUE(X.Positions().empty());
    EXPECT_EQ(G.Widths, std::vector<int>{0});
  });
  EXPECT_TRUE(Written);
  SaveToExcelFile(R, Scratch.Path() + "/shapes.xls", 1, 0);
  auto Recs = Records(ReadAll(Scratch.Path() + "/shapes.xls"));
  EXPECT_TRUE(Of(Recs, 0x0204).empty());
  // The single column of width 0 still gets its column record, although there are no labels.
  EXPECT_EQ(Of(Recs, 0x007D).size(), 1u);
}

TEST_P(ReportExport, AllThreeFilesHoldTheReportsTexts) {
  MakeSales(DefaultSales());
  TQXTable* T = OpenSales();
  TVisualReport* R = SalesReport(T);
  // Set before the exports so that the check at the end can tell giving the option back from
  // resetting it to bfNone.
  R->SetBufferOption(bfAll);
  R->Preview();
  qx::test::ScratchDir Dir;
  SaveToHTMLFile(R, Dir.Path() + "/r.htm", 1, 0);
  SaveToExcelFile(R, Dir.Path() + "/r.xls", 1, 0);
  SaveToTXTFile(R, Dir.Path() + "/r.txt", 1, 0);
  std::string Html = ReadAll(Dir.Path() + "/r.htm"), Txt = ReadAll(Dir.Path() + "/r.txt");
  std::string Xls = ReadAll(Dir.Path() + "/r.xls");
  for (const TSale& S : DefaultSales()) {
    // Each format frames a text in its own way: HTML puts it between a tag and a break, the text
    // file pads it with a space, and the worksheet stores it bare.
    EXPECT_NE(Html.find(">" + S.City + "<br>"), std::string::npos) << S.City;
    EXPECT_NE(Txt.find(S.City + " "), std::string::npos) << S.City;
    EXPECT_NE(Xls.find(S.City), std::string::npos) << S.City;
  }
  EXPECT_NE(Html.find("<td align=right><font face="), std::string::npos);
  EXPECT_EQ(R->BufferOption(), bfAll);
  // Errors of the file reach the caller.
  EXPECT_THROW(SaveToHTMLFile(R, Dir.Path() + "/missing/r.htm", 1, 0), Exception);
}

TEST_P(ReportExport, PicturesAreJpegFilesBesideTheExport) {
  MakeSales(DefaultSales());
  TQXTable* T = OpenSales();
  TVisualReport* R = SalesReport(T);
  // A fixed picture on every page header, a bar code of each city in the detail.
  auto* Image = new TQXRptImage(Host);
  Image->SetParent(PageHeaderBand);
  Image->SetBounds(300, 2, 40, 20);
  TBitmap Red(40, 20);
  Red.Canvas()->Brush().SetColor(clRed);
  Red.Canvas()->FillRect(TRect{0, 0, 40, 20});
  Image->Picture()->SetGraphic(&Red);
  Image->SetStretch(true);
  auto* Bar = new TQXBarCode(Host);
  Bar->SetParent(Detail);
  Bar->SetBounds(400, 0, 120, 18);
  // Code 39 adds its check character to the text shown, which the loop below cuts off again before
  // comparing.
  Bar->SetBarCodeType(btCODE39);
  Bar->SetDataSet(T);
  Bar->SetDataField("CITY");
  R->Preview();
  int Total = R->TotalPages();
  // Each bar code shows the city of its record (and the check character).
  std::vector<std::string> Codes;
  // The bar code stands at 400, so the X test separates its text from the city field, which holds
  // the same name further left.
  for (const TDrawnText& D : TextsOf(R->Page(1)))
    if (D.X >= 400 && D.Text.size() >= 3 && D.Text[0] == 'C') Codes.push_back(D.Text.substr(0, D.Text.size() - 1));
  ASSERT_GE(Codes.size(), 3u);
  for (size_t i = 0; i < Codes.size(); ++i) EXPECT_EQ(Codes[i], "C" + std::to_string(i));
  qx::test::ScratchDir Dir;
  SaveToTXTFile(R, Dir.Path() + "/sales.txt", 1, 0);
  // The folder is named after the export file without its extension, with _img added, and lies
  // beside it.
  std::string Folder = Dir.Path() + "/sales_img/";
  ASSERT_TRUE(std::filesystem::is_directory(Folder));
  // The fixed picture once, a bar code per printed detail.
  int Files = 0;
  for (auto& E : std::filesystem::directory_iterator(Folder)) {
    ++Files;
    std::string B = ReadAll(E.path().string());
    // JPEG files begin with the bytes FF D8 FF.
    EXPECT_EQ(B.substr(0, 3), "\xff\xd8\xff") << E.path();
  }
  EXPECT_EQ(Files, 1 + 25);
  EXPECT_TRUE(std::filesystem::exists(Folder + "Img00000.jpg"));
  EXPECT_TRUE(std::filesystem::exists(Folder + "Img00019.jpg"));
  // The text holds no picture names.
  EXPECT_EQ(ReadAll(Dir.Path() + "/sales.txt").find("Img"), std::string::npos);
  SaveToHTMLFile(R, Dir.Path() + "/sales.htm", 1, 0);
  std::string Html = ReadAll(Dir.Path() + "/sales.htm");
  // Every page header refers to the same picture file, so the tag appears once a page although the
  // file was written once. Moving on by one character after each find keeps the search from
  // stopping at the same place.
  size_t Fixed = 0;
  for (size_t P = 0; (P = Html.find("<img src=\"sales_img/Img00000.jpg\" width=40 height=20>", P)) != std::string::npos;
       ++P)
    ++Fixed;
  EXPECT_EQ(int(Fixed), Total);
}

TEST_P(ReportExport, APageAsAMetafileFile) {
  MakeSales(DefaultSales());
  TQXTable* T = OpenSales();
  TVisualReport* R = SalesReport(T);
  R->Preview();
  int Total = R->TotalPages();
  qx::test::ScratchDir Dir;
  std::string D = Dir.Path() + "/";
  // A name without an extension gets .wmf and a given one stays. Pages 0 and one past the last are
  // refused and leave no file.
  struct TCase {
    std::string Name;
    int Page;
    std::string Written;
  } Cases[] = {
      {"page1", 1, "page1.wmf"},
      {"page1.emf", 1, "page1.emf"},
      {"none0", 0, ""},
      {"past", Total + 1, ""},
  };
  for (const TCase& C : Cases) {
    EXPECT_EQ(PrintToWmfFile(R, D + C.Name, C.Page), !C.Written.empty()) << C.Name;
    if (C.Written.empty()) continue;
    std::string B = ReadAll(D + C.Written);
    // An enhanced metafile header takes 88 bytes and carries the signature checked next at offset
    // 40. The .wmf name makes no difference: that file holds an enhanced metafile too.
    ASSERT_GT(B.size(), 88u) << C.Name;
    EXPECT_EQ(B.substr(40, 4), " EMF") << C.Name;
  }
  EXPECT_FALSE(std::filesystem::exists(D + "none0.wmf"));
  EXPECT_FALSE(std::filesystem::exists(D + "past.wmf"));
  EXPECT_FALSE(PrintToWmfFile(R, "", 1));
  // The page shown stays.
  R->SetPageNumber(2);
  PrintToWmfFile(R, D + "p1", 1);
  EXPECT_EQ(R->RequestedPage(), 2);
}

// The suite runs once, with the parameter bde. It takes in every TEST_P of ReportExport in this
// source, also the one further down.
INSTANTIATE_TEST_SUITE_P(Dbf, ReportExport, ::testing::Values(std::string("bde")));

} // namespace
} // namespace qxreporttest

namespace qxreporttest {
namespace {

// ---- The RTF document ----

TEST(RtfDoc, TextBoxesCarryFontColourStyleAndSize) {
  TRtfDoc Doc;
  TRtfTextItem I;
  I.Rect = TRect{10, 20, 110, 40};
  I.Font.SetName("Arial");
  I.Font.SetSize(12);
  I.Font.SetStyle(TFontStyles() << fsBold << fsUnderline);
  // Holds the characters with a meaning in RTF: braces and the backslash must come out escaped,
  // and the carriage return must become a paragraph end.
  I.Text = "{a}\\b\rc";
  struct TCase {
    TColor Color;
    // The colour table has fixed entries; a colour not in it, such as 0x123456, falls back to
    // entry 1, black.
    std::string Cf;
  } Colors[] = {{clTeal, "\\cf10"}, {clBlack, "\\cf1"}, {clWhite, "\\cf8"}, {TColor(0x123456), "\\cf1"}};
  for (const TCase& C : Colors) {
    I.Font.SetColor(C.Color);
    Doc.Reset();
    Doc.AddTextFrame(I);
    ASSERT_EQ(Doc.Body.size(), 3u);
    EXPECT_EQ(Doc.Body[2], "{\\shptxt{\\f3\\fs24" + C.Cf + "\\b\\i0\\strike0\\ul\\ql \\{a\\}\\\\b\\par c\\par}}}}");
  }
  // A pixel is 15 twips: left 10 gives 150 and top 20 gives 300. Right and bottom take one pixel
  // more, so 110 gives 111 * 15 = 1665 and 40 gives 615.
  EXPECT_EQ(Doc.Body[0], "{\\shp{\\*\\shpinst\\shpleft150\\shptop300\\shpright1665\\shpbottom615");
  // Arial comes after three names already in the table, which makes it \f3, and four rounds with
  // the same font leave it there once.
  EXPECT_EQ(Doc.FontNames.size(), 4u);
  // A memo's text: line spacing first, text insets of three pixels, a frame for kind 3.
  I.MultiLine = true;
  I.FrameKind = 3;
  I.Alignment = 2;
  Doc.AddTextFrame(I);
  EXPECT_EQ(Doc.Body.back().substr(0, 26), "{\\shptxt{\\sl-255\\slmult0\\f");
  EXPECT_NE(Doc.Body.back().find("\\qc "), std::string::npos);
  EXPECT_NE(Doc.Body[Doc.Body.size() - 2].find("{\\sp{\\sn fLine}{\\sv 1}}"), std::string::npos);
  // Shape properties are in units of 9525 to the pixel, so three pixels are 28575.
  EXPECT_NE(Doc.Body[Doc.Body.size() - 2].find("{\\sp{\\sn dxTextLeft}{\\sv 28575}}"), std::string::npos);
}

TEST(RtfDoc, APageWithoutItemsGivesNoEmptyPage) {
  TRtfDoc Doc;
  Doc.SetStartPage(3);
  // Items lie on pages 3 and 5 and none on page 4. Going from 3 to 5 must give a single break,
  // while DocPage follows the report's own numbering.
  Doc.AddBox(0, clWhite, TRect{0, 0, 10, 10}, 3);
  Doc.AddLine(1, 0, 0, clBlack, TRect{0, 0, 10, 10}, 5);
  Doc.AddShape(0, 1, clRed, clBlack, 2, TRect{0, 0, 40, 10}, 5);
  int Breaks = 0;
  for (const std::string& L : Doc.Body) Breaks += L == "\\page ";
  EXPECT_EQ(Breaks, 1);
  EXPECT_EQ(Doc.DocPage, 5);
  // The square is the middle of the rectangle; a horizontal line lies at the middle.
  std::string All;
  for (const std::string& L : Doc.Body) All += L + "\n";
  EXPECT_NE(All.find("\\shpleft0\\shptop75\\shpright150\\shpbottom75\n"), std::string::npos) << All;
  // The rectangle is 40 by 10, so the square has side 10 and begins at (40 - 10) / 2 = 15 pixels,
  // which is 225 twips. The line above lies at half of 10 pixels, 75 twips.
  EXPECT_NE(All.find("\\shpleft225\\shptop0\\shpright375\\shpbottom150\n"), std::string::npos) << All;
  EXPECT_NE(All.find("{\\sp{\\sn fillBlip}{\\sv {\\pict\\wmetafile8\\bliptag207}}}"), std::string::npos);
  EXPECT_NE(All.find("{\\sp{\\sn lineWidth}{\\sv 9525}}"), std::string::npos);
}

TEST(RtfDoc, WithoutAPrinterEveryMarginGrowsBy360Twips) {
  // The expected margins hold for a machine without a printer, so the test stops here if one is
  // installed.
  ASSERT_TRUE(Printer()->PrinterName().empty()) << "a printer is installed";
  TRtfDoc Doc;
  Doc.PageWidth = 794, Doc.PageHeight = 1123;
  Doc.LeftMargin = Doc.RightMargin = Doc.TopMargin = Doc.BottomMargin = 10;
  Doc.ApplyPrinterOffsets();
  // Sizes are pixels times 15: 794 gives 11910 and 1123 gives 16845. A margin of 10 pixels is 150
  // twips, and the added 360 makes 510.
  EXPECT_NE(Doc.Text().find("\\paperw11910\\paperh16845\\margl510\\margr510\\margt510\\margb510 \r\n"),
            std::string::npos);
  // The width lost to the two grown margins, 720 twips, is taken from the scale so that the
  // contents still fit between them.
  EXPECT_FLOAT_EQ(Doc.ScaleX, float(1.0 - 720.0 / 11910));
  Doc.Reset();
  Doc.ScaleByPrinter = false;
  Doc.ApplyPrinterOffsets();
  EXPECT_EQ(Doc.LeftOffset, 0);
}

TEST(RtfDoc, FarEasternBytesSwitchToTheAlternateFont) {
  TRtfDoc Doc;
  Doc.AltFont = 1;
  // The second argument is the font in use. A run of high bytes switches once to the alternate
  // font and once back, not for each character.
  EXPECT_EQ(Doc.EscapeText("a\xc3\xa9\xc3\xa8z", 3), "a\\f2 \\'E9\\'E8\\f3 z");
  // Font 2 is already the alternate one, so no switch is written.
  EXPECT_EQ(Doc.EscapeText("\xc3\xa9", 2), "\\'E9");
  Doc.AltFont = 2;
  EXPECT_EQ(Doc.EscapeText("\xc3\xa9.", 0), "\\f1 \\'E9\\f0 .");
  // With AltFont 0 the bytes are escaped but the font never changes.
  Doc.AltFont = 0;
  EXPECT_EQ(Doc.EscapeText("\xc3\xa9.", 0), "\\'E9.");
  // The font table names the Chinese fonts by their bytes.
  EXPECT_NE(Doc.Text().find("{\\f2\\fnil\\charset0\\fprq2 \\'B7s\\'B2\\'D3\\'A9\\'FA\\'C5\\'E9}"), std::string::npos);
}

TEST(RtfDoc, PicturesAreWindowsMetafilesInHexLines) {
  TDisplayList L(30, 20);
  {
    // The canvas lives in a block of its own, so it is gone before the recorded list is saved.
    TCanvas C;
    C.SetBackend(L.Recorder());
    C.Brush().SetColor(clRed);
    C.FillRect(TRect{0, 0, 30, 20});
    C.TextOut(2, 2, "Hi");
  }
  std::string Wmf = L.SaveToWmf();
  ASSERT_GE(Wmf.size(), 18u);
  // A Windows metafile begins with type 1, a header of 9 words and version 0x0300.
  EXPECT_EQ(Wmf.substr(0, 6), std::string("\x01\0\x09\0\0\x03", 6));
  // The header gives the file's size in 16-bit words, hence the doubling. Reading the low two
  // bytes is enough for a picture this small.
  EXPECT_EQ(size_t(uint32_t(uint8_t(Wmf[6])) | uint32_t(uint8_t(Wmf[7])) << 8) * 2, Wmf.size());
  // The file must close with the end record, three words long with function 0.
  EXPECT_EQ(Wmf.substr(Wmf.size() - 6), std::string("\x03\0\0\0\0\0", 6));
  TRtfDoc Doc;
  Doc.AddPicture(TRect{0, 0, 30, 20}, Wmf, 1);
  ASSERT_GE(Doc.Body.size(), 4u);
  EXPECT_NE(Doc.Body[1].find("{\\sp{\\sn pib}{\\sv{\\pict\\wmetafile8 "), std::string::npos);
  size_t Digits = 0;
  // The digits start at the third entry and end before the closing braces. A byte takes two
  // digits, so a full line of 80 holds 40 bytes, and the sum shows that none is lost between
  // lines.
  for (size_t k = 2; k + 1 < Doc.Body.size(); ++k) {
    EXPECT_LE(Doc.Body[k].size(), 80u);
    Digits += Doc.Body[k].size();
  }
  EXPECT_EQ(Doc.Body[2].size(), 80u);
  EXPECT_EQ(Digits, Wmf.size() * 2);
  EXPECT_EQ(Doc.Body.back(), "}}}}}");
  // Nothing for no bytes.
  TRtfDoc Empty;
  Empty.AddPicture(TRect{0, 0, 1, 1}, "", 1);
  EXPECT_TRUE(Empty.Body.empty());
}

TEST_P(ReportExport, TheRtfFileNameDecidesWhatIsWritten) {
  MakeSales(DefaultSales());
  TQXTable* T = OpenSales();
  TVisualReport* R = SalesReport(T);
  R->Preview();
  int Total = R->TotalPages();
  std::vector<std::string> Shown;
  // The hook answers in place of a dialog window, which would hold up the test, and keeps each
  // message for the checks below.
  qxfw::SetDialogTestHook([&](const qxfw::TDialogRequest& Q) {
    Shown.push_back(Q.text);
    return qxfw::TDialogAnswer{};
  });
  std::string D = Scratch.Path() + "/";
  // A foreign extension is refused, a missing one is added, and .Rtf passes in any case. A
  // reversed range, a page past the end and page 0 are refused as well.
  struct TCase {
    std::string Name;
    int From, To;
    std::string Written;
  } Cases[] = {
      {"report.doc", 1, 0, ""}, {"report", 1, 0, "report.rtf"}, {"upper.Rtf", 1, 0, "upper.Rtf"},
      {"range.rtf", 2, 1, ""},  {"past.rtf", 1, Total + 1, ""}, {"zero.rtf", 0, 1, ""},
  };
  for (const TCase& C : Cases) {
    EXPECT_EQ(SaveToRtfFile(R, D + C.Name, C.From, C.To), !C.Written.empty()) << C.Name;
    if (!C.Written.empty()) {
      std::string Doc = ReadAll(D + C.Written);
      EXPECT_EQ(Doc.substr(0, 12), "{\\rtf1\\ansi\r") << C.Name;
      size_t Breaks = 0;
      for (size_t P = 0; (P = Doc.find("\\page \r\n", P)) != std::string::npos; ++P) ++Breaks;
      // Breaks stand between pages, so there is one fewer than there are pages.
      EXPECT_EQ(int(Breaks), Total - 1);
      for (const TSale& S : DefaultSales()) EXPECT_NE(Doc.find(" " + S.City + "\\par}"), std::string::npos) << S.City;
    }
  }
  // The hook refers to the local list of messages and has to be removed before that list goes
  // away.
  qxfw::SetDialogTestHook(nullptr);
  // The wrong extension is the one refusal that shows a message; bad page ranges return false in
  // silence.
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_EQ(Shown[0], ReportMsg(msgRtfExtension1) + ".doc" + ReportMsg(msgRtfExtension2));
  EXPECT_FALSE(std::filesystem::exists(D + "report.doc"));
  EXPECT_FALSE(std::filesystem::exists(D + "range.rtf"));
}

} // namespace
} // namespace qxreporttest
