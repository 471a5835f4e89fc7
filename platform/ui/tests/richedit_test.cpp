// The rich edit: formats that follow the text, rich text in and out, its messages, search,
// lines, protected text, printing to PDF and streaming.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "ui/clipbrd.h"
#include "ui/richedit.h"
#include "ui/hotkey.h"
#include "ui/animate.h"
#include "ui/datetimepicker.h"
#include "ui/printers.h"
#include "rtl/filer.h"
#include "uitest.h"

namespace {
struct FreeComponent {
  void operator()(TComponent* c) const {
    if (c) c->Free();
  }
};
using RichPtr = std::unique_ptr<TRichEdit, FreeComponent>;

RichPtr NewRich() {
  InitApplication();
  return RichPtr(new TRichEdit(nullptr));
}

void Type(TWinControl* c, const std::string& s) {
  for (char ch : s) c->Perform(WM_CHAR, uint8_t(ch), 0);
}

void Select(TCustomRichEdit* r, int from, int to) {
  CHARRANGE cr{from, to};
  r->Perform(EM_EXSETSEL, 0, LPARAM(&cr));
}

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

std::string Capture(const std::string& Cmd) {
  std::string out;
  FILE* f = popen(Cmd.c_str(), "r");
  if (!f) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  pclose(f);
  return out;
}

std::string Saved(TCustomRichEdit* r) {
  TMemoryStream ms;
  r->Lines()->SaveToStream(&ms);
  return std::string(static_cast<const char*>(ms.Memory()), size_t(ms.Size()));
}

void Load(TCustomRichEdit* r, const std::string& bytes) {
  TMemoryStream ms;
  if (!bytes.empty()) ms.WriteBuffer(bytes.data(), int32_t(bytes.size()));
  ms.SetPosition(0);
  r->Lines()->LoadFromStream(&ms);
}

// A document with every attribute the rich text carries.
void BuildSample(TCustomRichEdit* r) {
  r->SetText(
      "Plain bold red big\r\nCentred line\r\nIndented \xE2\x82\xAC \xE6\xBC\xA2\xE5\xAD\x97 \xF0\x9F\x98\x80 {x}\\y\r\n"
      "Mono\tstrike\r\nBullet");
  Select(r, 6, 10);
  r->SelAttributes()->SetStyle(TFontStyles{fsBold});
  Select(r, 11, 14);
  r->SelAttributes()->SetColor(clRed);
  r->SelAttributes()->SetStyle(TFontStyles{fsItalic, fsUnderline});
  Select(r, 15, 18);
  r->SelAttributes()->SetSize(16);
  Select(r, 20, 21);
  r->Paragraph()->SetAlignment(taCenter);
  int line2 = int(r->Perform(EM_LINEINDEX, 2, 0));
  Select(r, line2, line2);
  r->Paragraph()->SetFirstIndent(20);
  r->Paragraph()->SetLeftIndent(-10);
  r->Paragraph()->SetRightIndent(5);
  r->Paragraph()->SetAlignment(taRightJustify);
  int line3 = int(r->Perform(EM_LINEINDEX, 3, 0));
  Select(r, line3, line3 + 4);
  r->SelAttributes()->SetName("Courier New");
  r->SelAttributes()->SetPitch(fpFixed);
  Select(r, line3 + 5, line3 + 11);
  r->SelAttributes()->SetStyle(TFontStyles{fsStrikeOut});
  r->Paragraph()->SetTab(0, 36);
  r->Paragraph()->SetTab(1, 90);
  int line4 = int(r->Perform(EM_LINEINDEX, 4, 0));
  Select(r, line4, line4);
  r->Paragraph()->SetNumbering(nsBullet);
}

void ExpectSameDocument(TCustomRichEdit* a, TCustomRichEdit* b) {
  ASSERT_EQ(a->Text(), b->Text());
  for (int i = 0; i < int(a->Text().size()); ++i) {
    SCOPED_TRACE(testing::Message() << "byte " << i);
    const TRichCharFormat& x = a->CharFormatAt(i);
    const TRichCharFormat& y = b->CharFormatAt(i);
    EXPECT_EQ(x.Name, y.Name);
    EXPECT_EQ(x.Height, y.Height);
    EXPECT_EQ(x.Color, y.Color);
    EXPECT_EQ(x.Style, y.Style);
    EXPECT_EQ(x.Charset, y.Charset);
    if (i > 0 && a->Text()[size_t(i)] != '\r' && a->Text()[size_t(i)] != '\n') { EXPECT_EQ(x.Pitch, y.Pitch); }
  }
  int lines = int(a->Perform(EM_GETLINECOUNT, 0, 0));
  ASSERT_EQ(lines, int(b->Perform(EM_GETLINECOUNT, 0, 0)));
  for (int l = 0; l < lines; ++l) {
    SCOPED_TRACE(testing::Message() << "line " << l);
    EXPECT_EQ(a->ParaFormat(l), b->ParaFormat(l));
  }
}
} // namespace

TEST(RichEdit, NewControlAndFormatsFollowTyping) {
  auto r = NewRich();
  EXPECT_EQ(r->Width(), 185);
  EXPECT_EQ(r->Height(), 89);
  EXPECT_TRUE(r->TabStop());
  EXPECT_TRUE(r->HideSelection());
  EXPECT_TRUE(r->HideScrollBars());
  EXPECT_FALSE(r->PlainText());

  Type(r.get(), "ab");
  // Attributes chosen with an empty selection apply to what is typed next.
  r->SelAttributes()->SetStyle(TFontStyles{fsBold});
  r->SelAttributes()->SetColor(clBlue);
  Type(r.get(), "CD");
  r->SelAttributes()->SetStyle(TFontStyles{});
  Type(r.get(), "e");
  EXPECT_EQ(r->Text(), "abCDe");
  EXPECT_FALSE(r->CharFormatAt(1).Style.Contains(fsBold));
  EXPECT_TRUE(r->CharFormatAt(2).Style.Contains(fsBold));
  EXPECT_TRUE(r->CharFormatAt(3).Style.Contains(fsBold));
  EXPECT_EQ(r->CharFormatAt(3).Color, clBlue);
  EXPECT_FALSE(r->CharFormatAt(4).Style.Contains(fsBold));
  EXPECT_EQ(r->CharFormatAt(4).Color, clBlue); // only the style was changed back

  // Inserting in the middle takes the format of the character before.
  Select(r.get(), 3, 3);
  Type(r.get(), "x");
  EXPECT_EQ(r->Text(), "abCxDe");
  EXPECT_TRUE(r->CharFormatAt(3).Style.Contains(fsBold));
  // Deleting keeps the formats of the rest in place.
  Select(r.get(), 0, 2);
  r->Perform(WM_CHAR, VK_BACK, 0);
  EXPECT_EQ(r->Text(), "CxDe");
  EXPECT_TRUE(r->CharFormatAt(0).Style.Contains(fsBold));
  EXPECT_FALSE(r->CharFormatAt(3).Style.Contains(fsBold));

  // A mixed selection reports which attributes are consistent.
  Select(r.get(), 2, 4);
  TConsistentAttributes ca = r->SelAttributes()->ConsistentAttributes();
  EXPECT_FALSE(ca.Contains(caBold));
  EXPECT_TRUE(ca.Contains(caColor));
  EXPECT_TRUE(ca.Contains(caFace));
  EXPECT_TRUE(r->Modified());
}

namespace {
// Gives deferred bytes a bold format when asked, up to four bytes past the one asked for (or
// nothing at all when Stall).
class TLazyEdit : public TRichEdit {
 public:
  using TRichEdit::TRichEdit;
  std::vector<int> Asked; // where the formats were asked for
  bool Stall = false;
  void Defer(int From) { DeferFormats(From); }
  int Deferred() const { return DeferredFrom(); }

 protected:
  void ProvideFormats(int Pos) override {
    Asked.push_back(Pos);
    if (Stall) return;
    TRichCharFormat Bold = DefaultFormat();
    Bold.Style.Include(fsBold);
    const uint16_t B = FormatIndex(Bold);
    const int To = std::min(int(Text().size()), Pos + 5);
    FillFormat(DeferredFrom(), To, B);
    FormatsProvided(To);
  }
};
} // namespace

// Formats a descendant gives on demand: asked for before they are read, moved by edits before
// them, taken back to an edit across their start, all given before the document is written.
TEST(RichEdit, DeferredFormatsComeWhenRead) {
  InitApplication();
  std::unique_ptr<TLazyEdit, FreeComponent> r(new TLazyEdit(nullptr));
  r->SetText("abcdefghijklmnop");
  r->Defer(4);
  EXPECT_EQ(r->Deferred(), 4);
  EXPECT_FALSE(r->CharFormatAt(3).Style.Contains(fsBold));
  EXPECT_TRUE(r->Asked.empty());
  EXPECT_TRUE(r->CharFormatAt(6).Style.Contains(fsBold));
  EXPECT_EQ(r->Asked, std::vector<int>{6});
  EXPECT_EQ(r->Deferred(), 11);
  // An edit before the deferred bytes moves them; one across their start takes it back.
  Select(r.get(), 0, 0);
  r->SetSelText("XY");
  EXPECT_EQ(r->Text(), "XYabcdefghijklmnop");
  EXPECT_EQ(r->Deferred(), 13);
  r->SetText("XYabcdefghnop");
  EXPECT_EQ(r->Deferred(), 10);
  EXPECT_EQ(r->Asked, std::vector<int>{6});
  // The format messages and the written document ask for everything they read.
  r->Asked.clear();
  Select(r.get(), 1, 11);
  CHARFORMATA f;
  r->Perform(EM_GETCHARFORMAT, SCF_SELECTION, LPARAM(&f));
  EXPECT_FALSE(f.dwMask & CFM_BOLD); // byte 1 plain, byte 10 given bold
  EXPECT_EQ(r->Asked, std::vector<int>{10});
  TRichDocument doc;
  r->FormatRuns(doc);
  EXPECT_EQ(r->Deferred(), INT32_MAX);
  ASSERT_FALSE(doc.Runs.empty());
  EXPECT_TRUE(doc.Formats[doc.Runs.back().Format].Style.Contains(fsBold));
  // A descendant that gives nothing ends the deferral: the formats stand as they are.
  r->Stall = true;
  r->Asked.clear();
  r->Defer(2);
  EXPECT_FALSE(r->CharFormatAt(2).Style.Contains(fsBold));
  EXPECT_EQ(r->Asked.size(), 1u);
  EXPECT_EQ(r->Deferred(), INT32_MAX);
}

TEST(RichEdit, AttributeAssignment) {
  auto r = NewRich();
  r->SetText("text");
  TFont f;
  f.SetName("Courier New");
  f.SetSize(15);
  f.SetColor(clGreen);
  f.SetStyle(TFontStyles{fsItalic});
  r->DefAttributes()->Assign(&f);
  EXPECT_EQ(r->DefAttributes()->Name(), "Courier New");
  EXPECT_EQ(r->DefAttributes()->Size(), 15);
  EXPECT_EQ(r->DefAttributes()->Height(), 20); // 15 pt at 96 dpi
  EXPECT_EQ(r->DefAttributes()->Color(), clGreen);

  // From another attributes object everything but the size.
  Select(r.get(), 0, 4);
  r->SelAttributes()->SetSize(30);
  r->SelAttributes()->Assign(r->DefAttributes());
  EXPECT_EQ(r->SelAttributes()->Name(), "Courier New");
  EXPECT_EQ(r->SelAttributes()->Style(), TFontStyles{fsItalic});
  EXPECT_EQ(r->SelAttributes()->Color(), clGreen);
  EXPECT_EQ(r->SelAttributes()->Size(), 30);
  TFont out;
  r->SelAttributes()->AssignTo(&out);
  EXPECT_EQ(out.GetSize(), 30);
  EXPECT_EQ(out.GetName(), "Courier New");

  // Numbering moves the left indent.
  r->Paragraph()->SetNumbering(nsBullet);
  EXPECT_EQ(r->Paragraph()->LeftIndent(), 10);
  r->Paragraph()->SetLeftIndent(25);
  r->Paragraph()->SetNumbering(nsBullet);
  EXPECT_EQ(r->Paragraph()->LeftIndent(), 25);
  r->Paragraph()->SetNumbering(nsNone);
  EXPECT_EQ(r->Paragraph()->LeftIndent(), 0);
  EXPECT_EQ(r->Paragraph()->Numbering(), nsNone);
}

TEST(RichEdit, RichTextRoundTrip) {
  auto a = NewRich();
  BuildSample(a.get());
  EXPECT_TRUE(a->CharFormatAt(6).Style.Contains(fsBold));
  EXPECT_EQ(a->ParaFormat(1).Alignment, taCenter);
  std::string rtf = Saved(a.get());
  EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi", 0), 0u) << rtf;
  auto b = NewRich();
  Load(b.get(), rtf);
  ExpectSameDocument(a.get(), b.get());
  EXPECT_EQ(b->ParaFormat(2).FirstIndent, 400);
  EXPECT_EQ(b->ParaFormat(2).LeftIndent, -200);
  EXPECT_EQ(b->ParaFormat(3).Tabs, (std::vector<int>{720, 1800}));
  EXPECT_EQ(b->ParaFormat(4).Numbering, nsBullet);
  // Written again, the same bytes come out.
  EXPECT_EQ(Saved(b.get()), rtf);

  // Through a file as well; the modified flag is cleared by loading.
  QTemporaryDir dir;
  std::string path = dir.path().toStdString() + "/doc.rtf";
  a->Lines()->SaveToFile(path);
  auto c = NewRich();
  Type(c.get(), "old");
  c->Lines()->LoadFromFile(path);
  ExpectSameDocument(a.get(), c.get());
  EXPECT_FALSE(c->Modified());
}

// Documents read from odd input come back the same through a write and a read.
TEST(RichEdit, WrittenDocumentsReadBackAsRead) {
  const std::string cases[] = {
      std::string("{\\rtf\\b\\\n\\b0n"),                          // bold switched off after a break
      std::string("{\\rtf\\b a\\par\\pard\\i0\\b0 b\\par\\i c}"), // and on again in the next
      std::string("{\\rtf{\\fonttbl{\\u99993}}\\f\0f",
                  sizeof "{\\rtf{\\fonttbl{\\u99993}}\\f\0f" - 1),         // a font name beyond U+FFFF
      std::string("{\\rtf{\\fonttbl{\\f0 A\\u-10179?\\u-8704?;}}\\f0 x}"), // the same as a pair
  };
  TRichCharFormat def;
  def.Name = "Arial";
  for (const std::string& in : cases) {
    SCOPED_TRACE(in);
    TRichDocument doc, again;
    ASSERT_TRUE(ReadRichText(in, def, doc));
    ASSERT_FALSE(doc.Text.empty());
    std::string out = WriteRichText(doc);
    ASSERT_TRUE(ReadRichText(out, def, again)) << out;
    ASSERT_EQ(again.Text, doc.Text) << out;
    for (size_t i = 0; i < doc.Text.size(); ++i) {
      EXPECT_EQ(again.FormatAt(i).Style, doc.FormatAt(i).Style) << i << " " << out;
      EXPECT_EQ(again.FormatAt(i).Name, doc.FormatAt(i).Name) << i << " " << out;
    }
  }
  TRichDocument doc;
  ASSERT_TRUE(ReadRichText(cases[0], def, doc));
  EXPECT_FALSE(doc.FormatAt(doc.Text.size() - 1).Style.Contains(fsBold));
  ASSERT_TRUE(ReadRichText(cases[2], def, doc));
  EXPECT_EQ(doc.FormatAt(doc.Text.size() - 1).Name, "\xF0\x98\x9A\x99"); // U+18699
  ASSERT_TRUE(ReadRichText(cases[3], def, doc));
  EXPECT_EQ(doc.FormatAt(doc.Text.size() - 1).Name, "A\xF0\x9F\x98\x80");
}

// The reader gives one run per change of format: the distinct formats once, escaped line
// breaks and NULs left out, paragraph marks in the run of the text around them; the edit takes
// the runs byte for byte.
TEST(RichEdit, TheReaderGivesOneRunPerChangeOfFormat) {
  TRichDocument doc;
  ASSERT_TRUE(ReadRichText("{\\rtf1 ab{\\b c\\'0d\\'0ad}ef\\par gh{\\b i}{\\b j}\\u0?k}", TRichCharFormat(), doc));
  EXPECT_EQ(doc.Text, "abcdef\r\nghijk");
  ASSERT_EQ(doc.Formats.size(), 2u);
  EXPECT_TRUE(doc.Formats[1].Style.Contains(fsBold));
  struct Run {
    size_t Start;
    uint32_t Format;
    bool operator==(const Run&) const = default;
  };
  std::vector<Run> runs;
  for (const TRichFormatRun& r : doc.Runs) runs.push_back({r.Start, r.Format});
  EXPECT_EQ(runs, (std::vector<Run>{{0, 0}, {2, 1}, {4, 0}, {10, 1}, {12, 0}}));
  for (size_t i = 0; i < doc.Text.size(); ++i)
    EXPECT_EQ(doc.FormatAt(i).Style.Contains(fsBold), (i >= 2 && i < 4) || (i >= 10 && i < 12)) << i;
  EXPECT_EQ(doc.FormatAt(doc.Text.size()), TRichCharFormat()); // past the text

  auto r = NewRich();
  r->SetDocument(doc);
  EXPECT_EQ(r->Text(), doc.Text);
  for (size_t i = 0; i < doc.Text.size(); ++i) EXPECT_EQ(r->CharFormatAt(int(i)), doc.FormatAt(i)) << i;
  // And back: the edit's runs are the document's.
  TRichDocument again;
  r->FormatRuns(again);
  ASSERT_EQ(again.Runs.size(), doc.Runs.size());
  for (size_t i = 0; i < doc.Runs.size(); ++i) {
    EXPECT_EQ(again.Runs[i].Start, doc.Runs[i].Start);
    EXPECT_EQ(again.Formats[again.Runs[i].Format], doc.Formats[doc.Runs[i].Format]);
  }
}

TEST(RichEdit, ReadsHandWrittenRichText) {
  auto r = NewRich();
  Load(r.get(), ReadFile(std::string(QX_TEST_SOURCE_DIR) + "/tests/data/sample.rtf"));
  EXPECT_EQ(r->Text(),
            "Caf\xC3\xA9 bold red\r\n"
            "Mono \xE2\x82\xAC under\ttab\r\n"
            "gone \xE6\xBC\xA2\xE5\xAD\x97\xEF\xBC\x81\r\n"
            "kept {braces} back\\slash blue");
  const std::string& t = r->Text();
  auto at = [&](const char* s) { return int(t.find(s)); };
  struct Case {
    const char* Where;
    const char* Name;
    int Height;
    TColor Color;
    TFontStyles Style;
  } cases[] = {
      {"Caf", "Arial", 280, clWindowText, {}},
      {"bold", "Arial", 280, clWindowText, {fsBold}},
      {"red", "Arial", 280, TColor(0x0000FF), {}},
      {"Mono", "Courier New", 200, clWindowText, {fsItalic}},
      {"under", "Courier New", 200, clWindowText, {fsItalic, fsUnderline}},
      {"tab", "Courier New", 200, clWindowText, {}},
      {"gone", "Courier New", 200, clWindowText, {fsStrikeOut}},
      {"kept", "Courier New", 200, clWindowText, {}},
      {"blue", "Courier New", 200, TColor(0xFF0000), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Where);
    const TRichCharFormat& f = r->CharFormatAt(at(c.Where));
    EXPECT_EQ(f.Name, c.Name);
    EXPECT_EQ(f.Height, c.Height);
    EXPECT_EQ(f.Color, c.Color);
    EXPECT_EQ(f.Style, c.Style);
  }
  EXPECT_EQ(r->CharFormatAt(at("Mono")).Pitch, fpFixed);
  EXPECT_EQ(r->ParaFormat(0).Alignment, taCenter);
  EXPECT_EQ(r->ParaFormat(1).Alignment, taLeftJustify);
  EXPECT_EQ(r->ParaFormat(1).FirstIndent, 360); // \li720\fi-360
  EXPECT_EQ(r->ParaFormat(1).LeftIndent, 360);
  EXPECT_EQ(r->ParaFormat(2).Alignment, taRightJustify);
  EXPECT_EQ(r->ParaFormat(2).FirstIndent, 0);
  Select(r.get(), 0, 0);
  EXPECT_EQ(r->Paragraph()->Alignment(), taCenter);
  Select(r.get(), at("Mono"), at("Mono"));
  EXPECT_EQ(r->Paragraph()->FirstIndent(), 18);
  EXPECT_EQ(r->Paragraph()->LeftIndent(), 18);
}

// Colour 0 is the table's first entry when the table defines one; an empty first entry (and no
// table) is the automatic colour.
TEST(RichEdit, ColourZeroIsTheTablesFirstEntry) {
  struct Case {
    const char* Rtf;
    TColor Color;
  } cases[] = {
      {"{\\rtf1{\\colortbl\\red0\\green128\\blue128;\\red255\\green0\\blue0;}\\cf0 a}", TColor(0x808000)},
      {"{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;}\\cf0 a}", clWindowText},
      {"{\\rtf1\\cf0 a}", clWindowText},
  };
  for (const Case& c : cases) {
    TRichDocument d;
    ASSERT_TRUE(ReadRichText(c.Rtf, TRichCharFormat(), d)) << c.Rtf;
    ASSERT_EQ(d.Text, "a");
    EXPECT_EQ(d.FormatAt(0).Color, c.Color) << c.Rtf;
  }
}

TEST(RichEdit, PlainTextAndBrokenRichText) {
  struct Case {
    bool PlainText;
    std::string In, Text;
  } cases[] = {
      {false, "one\ntwo\rthree\r\nfour", "one\r\ntwo\r\nthree\r\nfour"}, // second try: plain
      {true, "{\\rtf1 {\\b x}}", "{\\rtf1 {\\b x}}"},                    // taken as it stands
      {false, "{\\rtf1 {\\b x}}", "x"},
      {false, "{\\rtf1\\ansi unclosed {\\b group", "unclosed group"}, // ends where the input ends
      {false, "{\\rtf1\\ansi\\ansicpg1252 caf\\'e9 \\'80}", "caf\xC3\xA9 \xE2\x82\xAC"},
      {false, "{\\rtf1\\ansi\\ansicpg1251 \\'c0\\'e1}", "\xD0\x90\xD0\xB1"},  // the document's code page
      {false, "{\\rtf1\\ansi\\ansicpg950 \\'a4\\'a4\\'a4}", "\xE4\xB8\xAD?"}, // double-byte, a lone lead byte
      {false, "{\\rtf1\\uc2 \\u1046\\'3f\\'3fz\\u-10179??\\u-8704??}", "\xD0\x96z\xF0\x9F\x98\x80"},
      {false, "{\\rtf1 a\\bin3 {}xc}", "ac"}, // binary bytes are skipped
      {false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.In);
    auto r = NewRich();
    r->SetPlainText(c.PlainText);
    Load(r.get(), c.In);
    EXPECT_EQ(r->Text(), c.Text);
  }
  // Plain text out is the text itself.
  auto r = NewRich();
  r->SetText("a\r\nb");
  r->SetPlainText(true);
  EXPECT_EQ(Saved(r.get()), "a\r\nb");
}

TEST(RichEdit, FindText) {
  auto r = NewRich();
  r->SetText("The cat scattered the Cats; cat!\r\nconcat cat");
  struct Case {
    const char* What;
    int Start, Length;
    TSearchTypes Options;
    int Found;
  } cases[] = {
      {"cat", 0, 100, {}, 4},
      {"cat", 5, 100, {}, 9},             // inside "scattered"
      {"cat", 5, 100, {stWholeWord}, 28}, // "Cats" is not the whole word
      {"Cat", 0, 100, {stMatchCase}, 22},
      {"Cat", 0, 100, {stMatchCase, stWholeWord}, -1},
      {"cat", 0, 6, {}, -1}, // the range ends inside the match
      {"cat", 0, 7, {}, 4},
      {"THE", 1, 100, {}, 18},
      {"the", 1, 100, {stMatchCase}, 18},
      {"cat", 36, 100, {stWholeWord}, 41}, // "concat" is skipped
      {"cat", 29, -1, {}, 37},             // a negative length reaches the end
      {"dog", 0, 100, {}, -1},
      {"", 0, 100, {}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.What << " from " << c.Start);
    EXPECT_EQ(r->FindText(c.What, c.Start, c.Length, c.Options), c.Found);
  }
}

TEST(RichEdit, EditMessages) {
  auto r = NewRich();
  r->SetText("first\r\nsecond line\r\n\r\nlast");
  struct Case {
    UINT Msg;
    WPARAM W;
    LPARAM L;
    LRESULT Result;
  } cases[] = {
      {EM_GETLINECOUNT, 0, 0, 4},    {EM_LINEINDEX, 0, 0, 0},        {EM_LINEINDEX, 1, 0, 7},
      {EM_LINEINDEX, 3, 0, 22},      {EM_LINEINDEX, 4, 0, -1},       {EM_LINELENGTH, 7, 0, 11},
      {EM_LINELENGTH, 20, 0, 0},     {EM_LINEFROMCHAR, 8, 0, 1},     {EM_EXLINEFROMCHAR, 0, 21, 2},
      {EM_EXLINEFROMCHAR, 0, 25, 3}, {EM_EXLINEFROMCHAR, 0, 999, 3}, {EM_GETFIRSTVISIBLELINE, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.Msg << std::dec << " " << c.W << " " << c.L);
    EXPECT_EQ(r->Perform(c.Msg, c.W, c.L), c.Result);
  }
  EXPECT_EQ(r->Lines()->Count(), 4);

  // Extended selection in and out.
  Select(r.get(), 7, 13);
  CHARRANGE got;
  r->Perform(EM_EXGETSEL, 0, LPARAM(&got));
  EXPECT_EQ(got.cpMin, 7);
  EXPECT_EQ(got.cpMax, 13);
  EXPECT_EQ(r->SelText(), "second");
  char buf[64];
  EXPECT_EQ(r->Perform(EM_GETSELTEXT, 0, LPARAM(buf)), 6);
  EXPECT_STREQ(buf, "second");
  TEXTRANGEA tr{{0, 5}, buf};
  EXPECT_EQ(r->Perform(EM_GETTEXTRANGE, 0, LPARAM(&tr)), 5);
  EXPECT_STREQ(buf, "first");
  Select(r.get(), 0, -1);
  EXPECT_EQ(r->SelLength(), int(r->Text().size()));

  // Character positions and points agree.
  r->SetBounds(0, 0, 300, 200);
  for (int pos : {0, 3, 9, 22, 25}) {
    TPoint pt;
    r->Perform(EM_POSFROMCHAR, WPARAM(&pt), pos);
    TPoint probe{pt.X, pt.Y + 2};
    EXPECT_EQ(r->Perform(EM_CHARFROMPOS, 0, LPARAM(&probe)), pos) << pos;
  }

  // Scrolling the caret into view moves the first visible line.
  r->SetBounds(0, 0, 300, 40);
  std::string many;
  for (int i = 0; i < 30; ++i) many += "line " + std::to_string(i) + "\r\n";
  r->SetText(many);
  int l20 = int(r->Perform(EM_LINEINDEX, 20, 0));
  Select(r.get(), l20, l20);
  r->Perform(EM_SCROLLCARET, 0, 0);
  int first = int(r->Perform(EM_GETFIRSTVISIBLELINE, 0, 0));
  EXPECT_GT(first, 15);
  EXPECT_LE(first, 20);
  Select(r.get(), 0, 0);
  r->Perform(EM_SCROLLCARET, 0, 0);
  EXPECT_EQ(r->Perform(EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  // The wheel scrolls three lines a notch; moving the caret brings it back into view.
  r->Perform(WM_MOUSEWHEEL, WPARAM(uint16_t(-240)) << 16, 0);
  EXPECT_EQ(r->Perform(EM_GETFIRSTVISIBLELINE, 0, 0), 6);
  r->Perform(WM_KEYDOWN, VK_HOME, 0);
  EXPECT_EQ(r->Perform(EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  // Typing at the end keeps the caret line visible.
  Select(r.get(), int(r->Text().size()), int(r->Text().size()));
  Type(r.get(), "\rmore");
  EXPECT_GT(r->Perform(EM_GETFIRSTVISIBLELINE, 0, 0), 20);

  // Character formats through the messages.
  r->SetText("abc");
  Select(r.get(), 1, 2);
  CHARFORMATA cf;
  cf.dwMask = CFM_BOLD | CFM_SIZE;
  cf.dwEffects = CFE_BOLD;
  cf.yHeight = 360;
  EXPECT_EQ(r->Perform(EM_SETCHARFORMAT, SCF_SELECTION, LPARAM(&cf)), 1);
  CHARFORMATA back;
  r->Perform(EM_GETCHARFORMAT, SCF_SELECTION, LPARAM(&back));
  EXPECT_TRUE(back.dwEffects & CFE_BOLD);
  EXPECT_EQ(back.yHeight, 360);
  EXPECT_EQ(r->CharFormatAt(0).Height, r->DefaultFormat().Height);
  EXPECT_EQ(r->CharFormatAt(1).Height, 360);
}

TEST(RichEdit, LinesAndEvents) {
  auto r = NewRich();
  TStrings* l = r->Lines();
  l->Add("one");
  l->Add("two");
  EXPECT_EQ(r->Text(), "one\r\ntwo\r\n");
  EXPECT_EQ(l->Count(), 2); // the empty last line is not counted
  l->Insert(5, "never");    // past the end after an empty last line: nothing
  EXPECT_EQ(r->Text(), "one\r\ntwo\r\n");
  l->Insert(1, "mid");
  EXPECT_EQ(l->Get(1), "mid");
  l->Put(0, "ONE");
  l->Delete(2);
  EXPECT_EQ(r->Text(), "ONE\r\nmid\r\n");

  // Formats of other lines survive line edits.
  Select(r.get(), 5, 8);
  r->SelAttributes()->SetStyle(TFontStyles{fsBold});
  l->Put(0, "first");
  EXPECT_TRUE(r->CharFormatAt(int(r->Text().find("mid"))).Style.Contains(fsBold));
  EXPECT_FALSE(r->CharFormatAt(0).Style.Contains(fsBold));

  // A full control refuses the insertion.
  r->SetMaxLength(int(r->Text().size()) + 2);
  EXPECT_THROW(l->Insert(0, "too long"), EOutOfResources);

  // Selection changes and the resize request.
  int selChanges = 0;
  TSink sink;
  sink.notify = [&](TObject*) { ++selChanges; };
  r->OnSelectionChange = TNotifyEvent::Bind<&TSink::Notify>(&sink);
  Select(r.get(), 1, 2);
  Select(r.get(), 1, 2);
  EXPECT_EQ(selChanges, 1);
  r->Perform(WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(selChanges, 2);

  TRect asked;
  struct ResizeSink : TObject {
    TRect* out;
    void Resize(TObject*, TRect R) { *out = R; }
  } rs;
  rs.out = &asked;
  r->OnResizeRequest = TRichEditResizeEvent::Bind<&ResizeSink::Resize>(&rs);
  r->SetText("a\r\nb\r\nc\r\nd\r\ne\r\nf");
  r->Perform(EM_REQUESTRESIZE, 0, 0);
  int sixLines = asked.Height();
  r->SetText("a");
  r->Perform(EM_REQUESTRESIZE, 0, 0);
  EXPECT_GT(sixLines, asked.Height() * 4);

  r->Clear();
  EXPECT_EQ(r->Text(), "");
  EXPECT_FALSE(r->Modified());
}

TEST(RichEdit, ProtectedText) {
  auto r = NewRich();
  r->SetText("keep this; edit");
  Select(r.get(), 0, 9);
  r->SelAttributes()->SetProtected(true);
  std::vector<std::pair<int, int>> asked;
  bool allow = false;
  struct ProtectSink : TObject {
    std::vector<std::pair<int, int>>* asked;
    bool* allow;
    void Change(TObject*, int s, int e, bool& a) {
      asked->push_back({s, e});
      a = *allow;
    }
  } ps;
  ps.asked = &asked;
  ps.allow = &allow;
  r->OnProtectChange = TRichEditProtectChange::Bind<&ProtectSink::Change>(&ps);
  Select(r.get(), 2, 4);
  Type(r.get(), "X");
  EXPECT_EQ(r->Text(), "keep this; edit");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], std::make_pair(2, 4));
  Select(r.get(), 11, 15);
  Type(r.get(), "done"); // outside the protected text nobody is asked
  EXPECT_EQ(r->Text(), "keep this; done");
  EXPECT_EQ(asked.size(), 1u);
  allow = true;
  Select(r.get(), 0, 4);
  Type(r.get(), "K");
  EXPECT_EQ(r->Text(), "K this; done");
}

TEST(RichEdit, PrintsToPdf) {
  auto r = NewRich();
  std::string text = "Quarterly report\r\nSecond paragraph with some words";
  for (int i = 0; i < 150; ++i) text += "\r\nFiller line " + std::to_string(i);
  text += "\r\nClosing words";
  r->SetText(text);
  Select(r.get(), 0, 9);
  r->SelAttributes()->SetStyle(TFontStyles{fsBold});
  r->SelAttributes()->SetSize(20);
  QTemporaryDir dir;
  std::string pdf = dir.path().toStdString() + "/rich.pdf";
  std::unique_ptr<TPrinter> printer(new TPrinter);
  printer->OutputFileName = pdf;
  TPrinter* old = SetPrinter(printer.get());
  r->Print("Rich job");
  SetPrinter(old);
  EXPECT_EQ(printer->Title, "Rich job");
  std::string page1 = Capture("pdftotext -f 1 -l 1 '" + pdf + "' - 2>&1");
  EXPECT_NE(page1.find("Quarterly report"), std::string::npos) << page1;
  EXPECT_NE(page1.find("Second paragraph with some words"), std::string::npos);
  std::string all = Capture("pdftotext '" + pdf + "' - 2>&1");
  EXPECT_NE(all.find("Closing words"), std::string::npos);
  std::string info = Capture("pdfinfo '" + pdf + "' 2>&1");
  size_t pages = info.find("Pages:");
  ASSERT_NE(pages, std::string::npos) << info;
  EXPECT_GE(std::atoi(info.c_str() + pages + 6), 2) << info; // 150 lines do not fit one page
  // A smaller printing area needs more pages for the same text.
  int fullPages = std::atoi(info.c_str() + pages + 6);
  std::string small = dir.path().toStdString() + "/small.pdf";
  printer->OutputFileName = small;
  r->PageRect = TRect{0, 0, printer->PageWidth() / 2, printer->PageHeight() / 3};
  old = SetPrinter(printer.get());
  r->Print("Small");
  SetPrinter(old);
  std::string smallInfo = Capture("pdfinfo '" + small + "' 2>&1");
  size_t sp = smallInfo.find("Pages:");
  ASSERT_NE(sp, std::string::npos);
  EXPECT_GE(std::atoi(smallInfo.c_str() + sp + 6), fullPages * 3 - 1) << smallInfo;
  EXPECT_NE(Capture("pdftotext '" + small + "' - 2>&1").find("Closing words"), std::string::npos);
  // Each filler line is printed once: no line is lost or repeated at a page break.
  for (int i : {0, 60, 61, 62, 149}) {
    std::string needle = "Filler line " + std::to_string(i) + "\n";
    size_t at = all.find(needle);
    EXPECT_NE(at, std::string::npos) << i;
    EXPECT_EQ(all.find(needle, at + 1), std::string::npos) << i;
  }
}

TEST(RichEdit, Streams) {
  auto r = NewRich();
  r->SetName("Rich1");
  r->Lines()->Add("streamed line");
  r->SetPlainText(true);
  r->SetHideScrollBars(false);
  r->SetScrollBars(ssVertical);
  r->SetWordWrap(false);
  TMemoryStream ms;
  WriteComponentToStream(&ms, r.get());
  ms.SetPosition(0);
  RichPtr back(dynamic_cast<TRichEdit*>(ReadComponentFromStream(&ms, nullptr)));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Lines()->Get(0), "streamed line");
  EXPECT_TRUE(back->PlainText());
  EXPECT_FALSE(back->HideScrollBars());
  EXPECT_EQ(back->ScrollBars(), ssVertical);
  EXPECT_FALSE(back->WordWrap());
  EXPECT_TRUE(back->HideSelection());
}

TEST(RichEdit, SaveClipboardOnDestruction) {
  struct ClipSink : TObject {
    int chars = -1;
    bool answer = true;
    void Save(TObject*, int, int n, bool& save) {
      chars = n;
      save = answer;
    }
  };
  for (bool keep : {true, false}) {
    SCOPED_TRACE(keep);
    ClipSink sink;
    sink.answer = keep;
    {
      auto r = NewRich();
      r->SetText("copy me please");
      r->OnSaveClipboard = TRichEditSaveClipboard::Bind<&ClipSink::Save>(&sink);
      Select(r.get(), 0, 7);
      r->CopyToClipboard();
      EXPECT_EQ(Clipboard()->AsText(), "copy me");
    }
    EXPECT_EQ(sink.chars, 7);
    EXPECT_EQ(Clipboard()->HasFormat(CF_TEXT), keep);
  }
  // Text another program put there later is not asked about.
  ClipSink sink;
  {
    auto r = NewRich();
    r->SetText("abc");
    r->OnSaveClipboard = TRichEditSaveClipboard::Bind<&ClipSink::Save>(&sink);
    Select(r.get(), 0, 3);
    r->CopyToClipboard();
    Clipboard()->SetAsText("someone else");
  }
  EXPECT_EQ(sink.chars, -1);
}

// Upper-cases what it reads and lower-cases what it writes; its next FailNext calls fail.
struct TCaseConversion : TConversion {
  QX_CLASS(TCaseConversion, TConversion)
  static inline int FailNext = 0;
  static inline int Made = 0;
  TCaseConversion() { ++Made; }
  int ConvertReadStream(TStream* Stream, char* Buffer, int BufSize) override {
    Spend();
    int n = TConversion::ConvertReadStream(Stream, Buffer, BufSize);
    for (int i = 0; i < n; ++i) Buffer[i] = char(std::toupper(uint8_t(Buffer[i])));
    return n;
  }
  int ConvertWriteStream(TStream* Stream, const char* Buffer, int BufSize) override {
    Spend();
    std::string low(Buffer, size_t(BufSize));
    for (char& c : low) c = char(std::tolower(uint8_t(c)));
    return TConversion::ConvertWriteStream(Stream, low.data(), BufSize);
  }
  void Spend() {
    if (FailNext > 0 && FailNext--) throw EReadError("converter failed");
  }
};
QX_IMPLEMENT_CLASS(TCaseConversion, "RichEditTest")

TEST(RichEdit, ConvertersChosenByExtensionAndTheirFailures) {
  const TClass cls = TCaseConversion::StaticClass();
  TCustomRichEdit::RegisterConversionFormat("UPC", cls);
  QTemporaryDir dir;
  const std::string upc = dir.path().toStdString() + "/note.upc", txt = dir.path().toStdString() + "/note.txt";
  {
    std::ofstream(upc, std::ios::binary) << "first line\nsecond";
    std::ofstream(txt, std::ios::binary) << "first line\nsecond";
  }
  auto r = NewRich();
  r->SetPlainText(true);
  TCaseConversion::Made = 0;
  r->Lines()->LoadFromFile(upc); // the registered extension, in any case
  EXPECT_EQ(r->Text(), "FIRST LINE\r\nSECOND");
  EXPECT_EQ(TCaseConversion::Made, 1);
  EXPECT_EQ(Saved(r.get()), "first line\r\nsecond"); // the file's converter serves later streams too
  r->Lines()->LoadFromFile(txt);
  EXPECT_EQ(r->Text(), "first line\r\nsecond");
  EXPECT_EQ(Saved(r.get()), "first line\r\nsecond");

  // Rich text that does not read as rich text (here: upper-cased) or whose reading fails is
  // read again as plain text from the same position; failing again raises.
  r->SetPlainText(false);
  r->SetDefaultConverter(cls);
  auto fresh = NewRich();
  fresh->SetDefaultConverter(cls);
  Load(fresh.get(), "{\\rtf1 abc}");
  EXPECT_EQ(fresh->Text(), "{\\RTF1 ABC}");
  TCaseConversion::FailNext = 1;
  Load(fresh.get(), "plain words");
  EXPECT_EQ(fresh->Text(), "PLAIN WORDS");
  TCaseConversion::FailNext = 2;
  try {
    Load(fresh.get(), "anything");
    ADD_FAILURE() << "no error";
  } catch (const EOutOfResources& e) { EXPECT_STREQ(e.what(), "Failed to Load Stream"); }
  EXPECT_EQ(fresh->Text(), "PLAIN WORDS"); // unchanged
  TCaseConversion::FailNext = 1;
  try {
    Saved(fresh.get());
    ADD_FAILURE() << "no error";
  } catch (const EOutOfResources& e) { EXPECT_STREQ(e.what(), "Failed to Save Stream"); }
  TCaseConversion::FailNext = 0;
  // A file that cannot be read drops the converter and the error goes on.
  EXPECT_THROW(r->Lines()->LoadFromFile(dir.path().toStdString() + "/missing.upc"), Exception);
  TCustomRichEdit::RegisterConversionFormat("upc", TConversion::StaticClass());
}
