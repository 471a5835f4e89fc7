// The RTF document of a report and the export that fills it.
#include "reports/rtfdoc.h"

#include <cmath>
#include <cstdio>

#include "controls/qxchart.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxmsgman.h"
#include "reports/qxbarcode.h"
#include "reports/qxcomps.h"
#include "reports/rptexport.h"
#include "reports/rptmsg.h"
#include "rtl/classes.h"
#include "rtl/codepage.h"
#include "rtl/sysutils.h"
#include "ui/printers.h"

namespace qxreports {

namespace {

// The sixteen colours of the document's colour table (red, green, blue).
const uint8_t kColors[16][3] = {{0, 0, 0},     {0, 0, 255},   {0, 255, 255},   {0, 255, 0},
                                {255, 0, 255}, {255, 0, 0},   {255, 255, 0},   {255, 255, 255},
                                {0, 0, 128},   {0, 128, 128}, {0, 128, 0},     {128, 0, 128},
                                {128, 0, 0},   {128, 128, 0}, {128, 128, 128}, {192, 192, 192}};

// The colour as RTF's decimal RGB (red in the low byte).
std::string Rgb(TColor C) { return std::to_string(uint32_t(ColorToRGB(C)) & 0xFFFFFF); }

const qxfw::TMessageRow kRtfRows[] = {{1, "capSaveMessage", "%s Saved!"}};
void RtfRows(const qxfw::TAddMessageRow& Add) {
  for (const qxfw::TMessageRow& R : kRtfRows) Add(R.id, R.tag, R.text);
}
const qxfw::TMessageSectionRegistrar RtfRegistrar("QXRTF", 194, RtfRows);

// Builds one shape property group: Sp("fLine", "1") gives {\sp{\sn fLine}{\sv 1}}. The value is
// inserted unescaped, which lets AddShape pass a whole nested group as the value of fillBlip.
std::string Sp(const std::string& Name, const std::string& Value) {
  return "{\\sp{\\sn " + Name + "}{\\sv " + Value + "}}";
}

// Dashing of a pen style: the styles up to dash-dot-dot as they are, clear none (-1).
int Dashing(uint8_t PenStyle) { return PenStyle <= 4 ? PenStyle : PenStyle == 5 ? -1 : 0; }

} // namespace

// The result is a one-based position, because Text() starts the colour table with an empty entry
// that takes index 0. Pure red is 0x0000FF here, matches entry 5 and gives 6. A colour outside the
// table gives 1, black. Only the text colour goes through this number; fills and lines carry their
// exact RGB value.
int RtfColorNumber(TColor Color) {
  uint32_t V = uint32_t(ColorToRGB(Color)) & 0xFFFFFF;
  for (int i = 15; i >= 0; --i)
    if (V == (uint32_t(kColors[i][0]) | uint32_t(kColors[i][1]) << 8 | uint32_t(kColors[i][2]) << 16)) return i + 1;
  return 1;
}

void TRtfDoc::Reset() {
  Body.clear();
  // The order is fixed: EscapeBytes treats numbers 1 and 2 as the Chinese fonts and writes \f1 and
  // \f2 literally. The names are kept as bytes of the legacy code page, the form FontNumber
  // compares with.
  FontNames = {"Times New Roman", "\xCB\xCE\xCC\xE5", "\xB7\x73\xB2\xD3\xA9\xFA\xC5\xE9"};
  int Dpi = ScreenPixelsPerInch;
  // Whole twips per screen pixel, 15 at 96 dots per inch. Page size and margins below are in
  // pixels and become twips only on output.
  Twips = 1440 / Dpi;
  PageWidth = int(8.27 * Dpi), PageHeight = int(11.7 * Dpi);
  LeftMargin = RightMargin = int(1.25 * Dpi);
  TopMargin = BottomMargin = Dpi;
  // The alternate font for bytes of far-eastern texts follows the legacy code page.
  const std::string& Cp = LegacyCodePage();
  // This is a selector and not a font number: EscapeBytes turns 1 into \f2 and 2 into \f1, and 0
  // switches no fonts.
  AltFont = Cp == "CP950" ? 1 : Cp == "CP936" ? 2 : 0;
  ScaleX = ScaleY = 1.0f;
  LeftOffset = TopOffset = RightOffset = BottomOffset = 0;
  ScaleByPrinter = true;
  StartPage = EndPage = DocPage = 1;
}

// Call it once the page size and ScaleByPrinter are set and before items are added, since ToTwips
// applies the scales as each item arrives. Without a printer, a page 793 pixels wide at 15 twips
// has 11895 twips, and two offsets of 360 give a ScaleX of 1 - 720/11895, about 0.94. A page size
// of zero leaves its scale as it was, which avoids a division by zero.
void TRtfDoc::ApplyPrinterOffsets() {
  if (!ScaleByPrinter) return;
  // The platform's printers print the whole sheet (no unprintable edge); without a printer the
  // offsets are 360 twips each.
  int Offset = Printer()->PrinterName().empty() ? 360 : 0;
  LeftOffset = TopOffset = RightOffset = BottomOffset = Offset;
  if (PageWidth > 0) ScaleX = float(1.0 - double(LeftOffset + RightOffset) / (PageWidth * Twips));
  if (PageHeight > 0) ScaleY = float(1.0 - double(TopOffset + BottomOffset) / (PageHeight * Twips));
}

// Plus widens the right and bottom edges by that many pixels before conversion. At 15 twips and
// scale 1, Left 10 and Right 110 with Plus 1 become 150 and 1665. The printer offsets are not
// added here; they go into the margins in Text().
TRect TRtfDoc::ToTwips(const TRect& R, int Plus) const {
  return TRect{int(std::trunc(R.Left * Twips * ScaleX)), int(std::trunc(R.Top * Twips * ScaleY)),
               int(std::trunc(ScaleX * (R.Right + Plus) * Twips)), int(std::trunc((R.Bottom + Plus) * Twips * ScaleY))};
}

// Expects items in ascending page order, since an item for an earlier page adds no break and lands
// on the current one. A jump over several pages writes a single break, so pages without items
// leave no blank sheet.
void TRtfDoc::PageBreak(int Page) {
  if (Page > DocPage) {
    Body.push_back("\\page ");
    DocPage = Page;
  }
}

// Leaves two groups open, \shp and \shpinst. Each caller must close them with its last fragment,
// or the braces of the whole document no longer balance.
void TRtfDoc::ShapeHeader(const TRect& T) {
  Body.push_back("{\\shp{\\*\\shpinst\\shpleft" + std::to_string(T.Left) + "\\shptop" + std::to_string(T.Top) +
                 "\\shpright" + std::to_string(T.Right) + "\\shpbottom" + std::to_string(T.Bottom));
}

// Names are only ever appended, so a number already written into Body stays valid. Text() writes
// the font table from this list at the end, when it includes the fonts met on the way.
int TRtfDoc::FontNumber(const std::string& Name) {
  std::string Bytes = FromUtf8(Name);
  for (size_t i = 0; i < FontNames.size(); ++i)
    if (FontNames[i] == Bytes) return int(i);
  FontNames.push_back(Bytes);
  return int(FontNames.size()) - 1;
}

std::string TRtfDoc::EscapeText(const std::string& Text, int FontNumber) const {
  return EscapeBytes(FromUtf8(Text), FontNumber);
}

// Bytes from 128 up are written as \'XX. With font 0 and AltFont 2, the bytes B0 A1 41 become "\f1
// \'B0\'A1\f0 A": the font changes once at the start of a run and back at the next plain byte. A
// negative FontNumber, used for the names in the font table, escapes without any font switch.
std::string TRtfDoc::EscapeBytes(const std::string& Bytes, int FontNumber) const {
  // Fonts 1 and 2 are the Chinese fonts of the table.
  bool Chinese = FontNumber == 1 || FontNumber == 2;
  bool Switch = FontNumber >= 0 && !Chinese && AltFont != 0;
  std::string Out;
  bool InRun = false;
  for (char Ch : Bytes) {
    auto B = uint8_t(Ch);
    if (B >= 128) {
      if (Switch && !InRun) Out += AltFont == 1 ? "\\f2 " : "\\f1 ";
      InRun = true;
      char Hex[8];
      std::snprintf(Hex, sizeof Hex, "\\'%02X", B);
      Out += Hex;
      continue;
    }
    if (InRun && Switch) Out += "\\f" + std::to_string(FontNumber) + " ";
    InRun = false;
    // Only the carriage return makes a paragraph. A line feed passes through as it is and RTF
    // readers skip it, so a CR LF pair gives one \par and not two.
    if (Ch == '\r')
      Out += "\\par ";
    else if (Ch == '\\' || Ch == '{' || Ch == '}')
      Out += std::string("\\") + Ch;
    else
      Out += Ch;
  }
  return Out;
}

void TRtfDoc::AddTextFrame(const TRtfTextItem& I) {
  PageBreak(I.Page);
  TFont& F = const_cast<TFont&>(I.Font);
  int Font = FontNumber(F.GetName());
  int Color = RtfColorNumber(F.GetColor());
  TFontStyles S = F.GetStyle();
  std::string Style = std::string(S.Contains(fsBold) ? "\\b" : "\\b0") + (S.Contains(fsItalic) ? "\\i" : "\\i0") +
                      (S.Contains(fsStrikeOut) ? "\\strike" : "\\strike0") +
                      (S.Contains(fsUnderline) ? "\\ul" : "\\ul0");
  std::string Align = I.Alignment == 1 ? "\\qr" : I.Alignment == 2 ? "\\qc" : "\\ql";
  // Measured with one pixel of extra spacing a character.
  size_t Chars = 0;
  // NextUtf8OrByte moves k forward, so Chars counts characters and not bytes; the extra spacing
  // would otherwise be too wide for multibyte text.
  for (size_t k = 0; k < I.Text.size(); ++Chars) NextUtf8OrByte(I.Text, k);
  int MeasuredRight = I.Rect.Left + TVisualReport::ScreenTextWidth(F, I.Text) + int(Chars);
  std::string Prefix = "\\f" + std::to_string(Font) + "\\fs" + std::to_string(F.GetSize() * 2) + "\\cf" +
                       std::to_string(Color) + Style + Align + " ";
  // A negative \sl sets an exact line height instead of a minimum. A 10 point font at 15 twips
  // gives (10 + 5) * 15 = 225 twips.
  if (I.MultiLine) Prefix = "\\sl-" + std::to_string((F.GetSize() + 5) * Twips) + "\\slmult0" + Prefix;
  TRect R = I.Rect;
  if (I.AutoSize && I.Rect.Right < MeasuredRight) R.Right = MeasuredRight;
  ShapeHeader(ToTwips(R, 1));
  bool Line = I.FrameKind == 0 || I.FrameKind == 1 || I.FrameKind == 3;
  // Three pixels in the 914400 units per inch that shape properties use: 28575 at 96 dots per
  // inch.
  int Inset = I.MultiLine ? 2743200 / ScreenPixelsPerInch : 0;
  Body.push_back(Sp("shapeType", "202") + Sp("fLine", Line ? "1" : "0") + "\r" + Sp("fFlipH", "0") + Sp("fFlipV", "0") +
                 "\r" + Sp("dxTextLeft", std::to_string(Inset)) + Sp("dyTextTop", "0") + "\r" +
                 Sp("dxTextRight", std::to_string(Inset)) + Sp("dyTextBottom", "0") + "\r" +
                 Sp("lineDashing", Line ? "0" : "-1") + Sp("fillColor", Rgb(I.Color)));
  if (I.Vertical) Body.push_back(Sp("txflTextFlow", "1"));
  Body.push_back("{\\shptxt{" + Prefix + EscapeText(I.Text, Font) + "\\par}}}}");
}

// Data shorter than the 18 bytes of a metafile header is dropped before the page break, so an
// empty picture leaves no trace in the document.
void TRtfDoc::AddPicture(const TRect& Rect, const std::string& Wmf, int Page) {
  if (Wmf.size() < 18) return;
  PageBreak(Page);
  ShapeHeader(ToTwips(Rect, 0));
  Body.push_back(Sp("shapeType", "75") + Sp("fFlipH", "0") + "\r" + Sp("fFlipV", "0") +
                 "{\\sp{\\sn pib}{\\sv{\\pict\\wmetafile8 ");
  static const char* Hex = "0123456789ABCDEF";
  // Each fragment holds at most 40 bytes as 80 hex digits, so 100 bytes give lines of 40, 40 and
  // 20. The line ends that Text() puts between them are ignored inside picture data.
  for (size_t P = 0; P < Wmf.size(); P += 40) {
    std::string Line;
    for (size_t k = P; k < std::min(Wmf.size(), P + 40); ++k)
      Line += Hex[uint8_t(Wmf[k]) >> 4], Line += Hex[Wmf[k] & 15];
    Body.push_back(Line);
  }
  Body.push_back("}}}}}");
}

void TRtfDoc::AddBox(uint8_t LineStyle, TColor Fill, const TRect& Rect, int Page) {
  PageBreak(Page);
  // Styles 0 to 4 draw a border with that dashing; 5 and everything above it, folded to 6, draw
  // none.
  int S = LineStyle <= 5 ? LineStyle : 6;
  ShapeHeader(ToTwips(Rect, 0));
  Body.push_back(Sp("shapeType", "1") + Sp("fLine", S < 5 ? "1" : "0") + "\r" + Sp("fFlipH", "0") + Sp("fFlipV", "0") +
                 "\r" + Sp("lineDashing", std::to_string(S)) + Sp("fillColor", Rgb(Fill)) + "}}");
}

void TRtfDoc::AddLine(int Width, uint8_t PenStyle, uint8_t Orientation, TColor Color, const TRect& Rect, int Page) {
  PageBreak(Page);
  TRect T = ToTwips(Rect, 0);
  int Flip = 0;
  // A horizontal or vertical line is collapsed onto the middle of its rectangle: Top 100 and
  // Bottom 131 both become 115. The other orientations keep the rectangle and run along its
  // diagonal, with 3 flipped to the opposite one.
  if (Orientation == 0) T.Top = T.Bottom = (T.Top + T.Bottom) / 2;
  if (Orientation == 1) T.Left = T.Right = (T.Left + T.Right) / 2;
  if (Orientation == 3) Flip = 1;
  int D = Dashing(PenStyle);
  ShapeHeader(T);
  Body.push_back(Sp("shapeType", "20") + Sp("fLine", D >= 0 ? "1" : "0") + "\r" +
                 Sp("lineWidth", std::to_string(Width * 914400 / ScreenPixelsPerInch)) +
                 Sp("lineDashing", std::to_string(D)) + "\r" + Sp("fFlipH", "0") + Sp("fFlipV", std::to_string(Flip)) +
                 "\r" + Sp("lineColor", Rgb(Color)) + "}}");
}

void TRtfDoc::AddShape(uint8_t PenStyle, uint8_t ShapeType, TColor BrushColor, TColor PenColor, uint8_t BrushStyle,
                       const TRect& Rect, int Page) {
  PageBreak(Page);
  TRect T = ToTwips(Rect, 0);
  int Shape = ShapeType <= 1 ? 1 : ShapeType <= 3 ? 2 : 3;
  if (ShapeType == 1 || ShapeType == 3 || ShapeType == 5) {
    // The odd types are cut to a centred square. W and H are taken before the edges move: 300 by
    // 100 shifts left and right by 100 each and leaves 100 by 100.
    int W = T.Right - T.Left, H = T.Bottom - T.Top;
    if (W > H)
      T.Left += (W - H) / 2, T.Right -= (W - H) / 2;
    else
      T.Top += (H - W) / 2, T.Bottom -= (H - W) / 2;
  }
  int D = Dashing(PenStyle);
  ShapeHeader(T);
  Body.push_back(Sp("shapeType", std::to_string(Shape)));
  Body.push_back(Sp("fLine", D >= 0 ? "1" : "0") + Sp("lineDashing", std::to_string(D)));
  Body.push_back(Sp("lineColor", Rgb(PenColor)) + Sp("fillColor", Rgb(BrushColor)));
  Body.push_back(Sp("fFilled", BrushStyle == 1 ? "0" : "1") + Sp("fillType", BrushStyle == 0 ? "0" : "1"));
  static const int Tags[] = {207, 199, 230, 238, 211, 235};
  // The range check guards the index into the six tags. Style 0 fills plainly and style 1 is
  // unfilled, so neither needs a pattern.
  if (BrushStyle >= 2 && BrushStyle <= 7)
    Body.push_back(Sp("fillBlip", "{\\pict\\wmetafile8\\bliptag" + std::to_string(Tags[BrushStyle - 2]) + "}"));
  Body.push_back("}}");
}

std::string TRtfDoc::Text() const {
  std::string Fonts = "{\\fonttbl";
  for (size_t i = 0; i < FontNames.size(); ++i)
    Fonts += "\r{\\f" + std::to_string(i) + "\\fnil\\charset0\\fprq2 " + EscapeBytes(FontNames[i], -1) + "}";
  Fonts += "}";
  std::string Colors = "{\\colortbl;";
  for (int i = 0; i < 16; ++i) {
    Colors += "\\red" + std::to_string(kColors[i][0]) + "\\green" + std::to_string(kColors[i][1]) + "\\blue" +
              std::to_string(kColors[i][2]) + ";";
    if (i % 2 == 1) Colors += "\r";
  }
  Colors += "}";
  // Offsets are already in twips and are added after the margin's conversion. They widen the
  // margins while ScaleX and ScaleY shrink the items to match.
  std::string Page = "\\paperw" + std::to_string(PageWidth * Twips) + "\\paperh" + std::to_string(PageHeight * Twips) +
                     "\\margl" + std::to_string(LeftMargin * Twips + LeftOffset) + "\\margr" +
                     std::to_string(RightMargin * Twips + RightOffset) + "\\margt" +
                     std::to_string(TopMargin * Twips + TopOffset) + "\\margb" +
                     std::to_string(BottomMargin * Twips + BottomOffset) + " ";
  std::string Out = "{\\rtf1\\ansi\r\r\n" + Fonts + "\r\n" + Colors + "\r\n" + Page + "\r\n";
  for (const std::string& L : Body) Out += L + "\r\n";
  return Out + "}\r\n";
}

void TRtfDoc::SaveToFile(const std::string& FileName) const {
  std::string Data = Text();
  SaveFileSafely(FileName, [&](TStream* S) { S->WriteBuffer(Data.data(), int32_t(Data.size())); });
}

// ---- The export ----

namespace {

// AddTextFrame reads these codes as 1 right, 2 centred and anything else left, so they must change
// together with it.
uint8_t AlignCode(TAlignment A) { return A == taRightJustify ? 1 : A == taCenter ? 2 : 0; }

// What band rendering hands over, as the document's items.
class TRtfExport : public IReportExportSink {
 public:
  explicit TRtfExport(TRtfDoc& Doc) : FDoc(Doc) {}

  void AddRtfLabelItem(TControl* C, const TRect& R, const std::string& Text, int Page) override {
    TRtfTextItem I = Item(C, R, Text, Page);
    if (auto* V = dynamic_cast<TQXRptVControl*>(C)) {
      I.FrameKind = uint8_t(V->Border());
      I.Alignment = AlignCode(V->Alignment());
      I.Vertical = V->Direction() == ldVertical;
      I.AutoSize = V->AutoSize();
    }
    FDoc.AddTextFrame(I);
  }
  void AddRtfControlItem(TControl* C, const TRect& R, const std::string& Text, int Page) override {
    TRtfTextItem I = Item(C, R, Text, Page);
    if (auto* K = dynamic_cast<TQXRptControl*>(C)) I.Alignment = AlignCode(K->Alignment());
    FDoc.AddTextFrame(I);
  }
  void AddRtfMemoItem(TControl* C, const TRect& R, int Page, const std::string& Text) override {
    TRtfTextItem I = Item(C, R, Text, Page);
    if (auto* M = dynamic_cast<TQXRptMemo*>(C)) I.Alignment = AlignCode(M->Alignment());
    I.MultiLine = true;
    FDoc.AddTextFrame(I);
  }
  void AddRtfTitleItem(TControl* C, const TRect& R, TAlignment A, const std::string& Text, int Page) override {
    TRtfTextItem I = Item(C, R, Text, Page);
    if (auto* T = dynamic_cast<TQXRptDetailTitle*>(C)) I.FrameKind = T->Border() ? 3 : 2;
    I.Alignment = AlignCode(A);
    FDoc.AddTextFrame(I);
  }
  void AddRtfBandFrame(TControl* Band, const TRect& R, int Page) override {
    auto* B = dynamic_cast<TRptPanel*>(Band);
    FDoc.AddBox(uint8_t(B ? B->BorderStyle() : psSolid), Band->Color(), R, Page);
  }
  void AddRtfShapeItem(TControl* C, const TRect& R, int Page) override {
    if (auto* S = dynamic_cast<TQXRptShape*>(C))
      FDoc.AddShape(uint8_t(S->FrameStyle()), uint8_t(S->Shape()), S->FillColor(), S->FrameColor(), uint8_t(S->Style()),
                    R, Page);
  }
  void AddRtfLine(int Width, TPenStyle Style, int LineStyle, TColor Color, const TRect& R, int Page) override {
    // The sink's LineStyle is the document's orientation, while Style is the pen's dashing. Detail
    // lines pass 0 instead and are therefore always horizontal.
    FDoc.AddLine(Width, uint8_t(Style), uint8_t(LineStyle), Color, R, Page);
  }
  void AddRtfDetailLine(int Width, TPenStyle Style, TColor Color, const TRect& R, int Page) override {
    FDoc.AddLine(Width, uint8_t(Style), 0, Color, R, Page);
  }
  void AddRtfImage(TControl* C, bool, const TRect& R, TGraphic* G, bool Stretch, int Page) override {
    // The picture in a bitmap of the image's size filled with its colour.
    int W = std::max(1, C->Width()), H = std::max(1, C->Height());
    TBitmap B(W, H);
    TCanvas* BC = B.Canvas();
    BC->Brush().SetColor(C->Color());
    BC->Brush().SetStyle(bsSolid);
    BC->FillRect(TRect{0, 0, W, H});
    auto* I = dynamic_cast<qxforms::TQXImage*>(C);
    if (G && !G->GetEmpty()) {
      if (Stretch)
        BC->StretchDraw(TRect{0, 0, W, H}, G);
      else if (I && I->Center())
        BC->Draw((W - G->GetWidth()) / 2, (H - G->GetHeight()) / 2, G);
      else
        BC->Draw(0, 0, G);
    }
    TDisplayList L(W, H);
    {
      // The inner block ends the canvas, which draws into the list's recorder, before the list is
      // saved as a metafile and long before the list itself goes.
      TCanvas LC;
      LC.SetBackend(L.Recorder());
      LC.Draw(0, 0, &B);
    }
    FDoc.AddPicture(R, L.SaveToWmf(), Page);
  }
  void AddRtfChart(TControl*, const TRect& R, const std::string& Emf, int Page) override {
    FDoc.AddPicture(R, EmfAsWmf(Emf, R.Width(), R.Height()), Page);
  }
  void AddRtfBarCodePicture(TControl* C, const TRect& R, const std::string& Emf, int Page) override {
    // The frame comes from R, but the picture is converted at the control's own size; a chart uses
    // the size of R for both.
    FDoc.AddPicture(R, EmfAsWmf(Emf, C->Width(), C->Height()), Page);
  }

 private:
  static TRtfTextItem Item(TControl* C, const TRect& R, const std::string& Text, int Page) {
    TRtfTextItem I;
    I.Rect = R;
    I.Color = C->Color();
    I.Font.Assign(*C->Font());
    I.Text = Text;
    I.Page = Page;
    return I;
  }
  TRtfDoc& FDoc;
};

} // namespace

bool SaveToRtfFile(TVisualReport* Report, const std::string& FileName, int From, int To, bool ScalingByPrinter) {
  if (FileName.empty()) return false;
  std::string Name = FileName, Ext = ExtractFileExt(FileName);
  if (Ext.empty()) {
    Name += ".rtf";
  } else if (UpperCase(Ext) != ".RTF") {
    qxfw::ShowMessageKind("", ReportMsg(msgRtfExtension1) + Ext + ReportMsg(msgRtfExtension2), 0);
    return false;
  }
  // Sink refers to Doc and ExportRun holds a pointer to Sink. Declared in this order they are
  // destroyed in reverse, so neither outlives what it uses.
  TRtfDoc Doc;
  TRtfExport Sink(Doc);
  TExportRun ExportRun(Report, &Sink);
  int Total = Report->TotalPages();
  // Zero or less means up to the last page: From 3 and To 0 in a report of 5 pages exports 3 to 5.
  // A report without pages leaves To at 0 and fails the next check.
  if (To <= 0) To = Total;
  if (From <= 0 || From > To || To > Total) return false;
  Doc.SetStartPage(From);
  Doc.EndPage = To;
  Doc.PageWidth = Report->PageWidth();
  Doc.PageHeight = Report->PageHeight();
  Doc.LeftMargin = Report->LeftMargin;
  Doc.TopMargin = Report->TopMargin;
  Doc.RightMargin = Report->RightMargin;
  Doc.BottomMargin = Report->BottomMargin;
  Doc.ScaleByPrinter = ScalingByPrinter;
  Doc.ApplyPrinterOffsets();
  for (int p = From; p <= To && !Report->Aborted(); ++p) Report->ExportPage(p);
  // Nothing has reached the disk by this point, since the pages only collect in Doc, so an aborted
  // export writes no partial file.
  if (Report->Aborted()) return false;
  Doc.SaveToFile(Name);
  return true;
}

} // namespace qxreports
