// The rich edit: formats beside the memo's text, its messages, layout, painting and printing.
#include <algorithm>
#include <cstring>

#include "ui/clipbrd.h"
#include "ui/richedit.h"
#include "ui/editnotify.h"
#include "ui/hotkey.h"
#include "ui/animate.h"
#include "ui/datetimepicker.h"
#include "ui/printers.h"
#include "rtl/codepage.h"
#include "uiprivate.h"

namespace {

// Counts the line breaks in the half-open byte range from..to. CR LF counts once, as does a lone
// CR or LF, so "a\r\nb\nc" has 2. A pair cut by the end of the range still counts once for its CR;
// a range that begins between CR and LF counts the LF.
int CountBreaks(const std::string& s, size_t from, size_t to) {
  int n = 0;
  for (size_t i = from; i < to; ++i) {
    if (s[i] == '\r' && i + 1 < to && s[i + 1] == '\n')
      ++i;
    else if (s[i] != '\n' && s[i] != '\r')
      continue;
    ++n;
  }
  return n;
}

// There are 1440 twips to the inch. Half the divisor is added, with the sign of the value, to
// round to the nearest pixel: 240 twips at 96 per inch give (23040 + 720) / 1440 = 16. The product
// is taken in 64 bits so that large printer resolutions don't overflow.
int TwipsToPixels(int Twips, int Ppi) { return int((int64_t(Twips) * Ppi + (Twips >= 0 ? 720 : -720)) / 1440); }

// Bytes from 0x80 up are parts of multi-byte UTF-8 characters and count as word bytes, so a
// whole-word search sees no word edge at an accented letter. The cast keeps negative chars away
// from isalnum, which doesn't accept them.
bool IsWordByte(char c) { return std::isalnum(uint8_t(c)) || c == '_' || (uint8_t(c) & 0x80); }

// Works byte by byte and keeps the length, so a position found in the lowered text is valid in the
// original. EM_FINDTEXT depends on that.
std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(uint8_t(c)));
  return s;
}
} // namespace

int RichEditHitTest(TCustomRichEdit* R, TCanvas* C, const TRect& Area, int From, TPoint Pt, int Char, TPoint* At);
int RichEditTextHeight(TCustomRichEdit* R, TCanvas* C, int Ppi, int Width);

// ---- TRichEditStrings ----------------------------------------------------------------------------

// The lines of a rich edit; edits go through the selection so formats stay where they were, and
// the streams carry rich text unless PlainText.
class TRichEditStrings : public TStrings {
 public:
  explicit TRichEditStrings(TCustomRichEdit* R) : FEdit(R) {}
  std::string Get(int Index) const override {
    auto starts = FEdit->LineStarts();
    if (Index < 0 || Index >= int(starts.size())) return "";
    const std::string& t = FEdit->Text();
    size_t s = size_t(starts[size_t(Index)]);
    size_t e = t.find_first_of("\r\n", s);
    return t.substr(s, e == std::string::npos ? std::string::npos : e - s);
  }
  int GetCount() const override {
    // For "a\r\n" the line starts are 0 and 3; the last equals the text size, so the count is 1.
    // Get, Put and Delete check against the starts and therefore still accept the uncounted empty
    // line.
    auto starts = FEdit->LineStarts();
    // An empty last line is not counted.
    return int(starts.size()) - (int(FEdit->Text().size()) == starts.back() ? 1 : 0);
  }
  void Put(int Index, const std::string& S) override {
    auto starts = FEdit->LineStarts();
    if (Index < 0 || Index >= int(starts.size())) return;
    int s = starts[size_t(Index)];
    // The selection covers the line without its break, so the replacement leaves the number of
    // lines as it was unless S itself holds breaks.
    FEdit->SetSel(s, s + int(Get(Index).size()));
    FEdit->SetSelText(S);
  }
  void Insert(int Index, const std::string& S) override {
    if (Index < 0) return;
    auto starts = FEdit->LineStarts();
    const std::string& t = FEdit->Text();
    int at;
    std::string ins;
    // The empty line behind a final break has a start of its own, so appending to text that ends
    // in a break comes through here: S and a new break go in at the end of the text.
    if (Index < int(starts.size())) {
      at = starts[size_t(Index)];
      ins = S + "\r\n";
    } else {
      // Past the last line: after a non-empty last line a break and S; after an empty one nothing.
      if (int(t.size()) == starts.back()) return;
      at = int(t.size());
      ins = "\r\n" + S;
    }
    FEdit->SetSel(at, at);
    FEdit->SetSelText(ins);
    // After a complete insert the selection starts right behind the new bytes: "ab" and its break
    // put in at 3 must leave it at 7. Any other place means the edit didn't take the text as
    // given, for instance because the change was refused.
    if (FEdit->SelStart() != at + int(ins.size())) throw EOutOfResources("RichEdit line insertion error");
  }
  void Delete(int Index) override {
    auto starts = FEdit->LineStarts();
    if (Index < 0 || Index >= int(starts.size())) return;
    int s = starts[size_t(Index)];
    // The range runs to the start of the next line and so takes the break along. The last line has
    // no next start and goes up to the end of the text; the break before it stays.
    int e = Index + 1 < int(starts.size()) ? starts[size_t(Index) + 1] : int(FEdit->Text().size());
    FEdit->SetSel(s, e);
    FEdit->SetSelText("");
  }
  void Clear() override { FEdit->Clear(); }
  std::string Text() const override { return FEdit->Text(); }
  void SetText(const std::string& V) override {
    // SyncFormats reads this flag when the text change is announced. With it set, all formats and
    // paragraphs go back to the default instead of being carried over by comparing old and new
    // text.
    FEdit->FResetFormats = true;
    FEdit->TControl::SetText(V);
    FEdit->FResetFormats = false;
  }
  // The stream is read through the current converter (a default one when there is none), as
  // rich text unless PlainText; text that is not rich text is read again as plain text from
  // the same position. A converter that fails both times: "Failed to Load Stream".
  void LoadFromStream(TStream* Stream) override {
    // Holds the default converter for the length of this call when no file operation has left one
    // in FConverter; conv itself owns nothing.
    std::unique_ptr<TConversion> own;
    TConversion* conv = FConverter ? FConverter.get() : (own = MakeConverter(FEdit->DefaultConverter())).get();
    const int64_t start = Stream->Position();
    bool plain = FEdit->PlainText();
    for (int attempt = 0; attempt < 2; ++attempt, plain = !plain) {
      std::string bytes;
      try {
        // The first pass may have used up the stream, so each pass goes back to the start
        // position. With PlainText set the first pass accepts whatever bytes come, so the second,
        // rich pass is reached only when the converter threw.
        Stream->SetPosition(start);
        bytes = ReadAll(conv, Stream);
      } catch (const Exception&) { continue; }
      TRichDocument doc;
      if (!plain) {
        // The document is local to the pass. When the bytes don't parse, a half-read document is
        // thrown away here and the control hasn't been touched yet.
        if (!ReadRichText(bytes, FEdit->DefaultFormat(), doc)) continue;
        FEdit->SetDocument(doc);
        return;
      }
      SetText(PlainLines(bytes));
      return;
    }
    throw EOutOfResources("Failed to Load Stream");
  }
  void SaveToStream(TStream* Stream) const override {
    std::string out;
    if (FEdit->PlainText()) {
      out = FEdit->Text();
    } else {
      TRichDocument doc;
      doc.Text = FEdit->Text();
      // FormatRuns gives the character formats, the loop below one paragraph format for each line
      // start. This is the shape that SetDocument takes apart again on loading.
      FEdit->FormatRuns(doc);
      int lines = int(FEdit->LineStarts().size());
      for (int i = 0; i < lines; ++i) doc.Paras.push_back(FEdit->ParaFormat(i));
      out = WriteRichText(doc);
    }
    std::unique_ptr<TConversion> own;
    TConversion* conv = FConverter ? FConverter.get() : (own = MakeConverter(FEdit->DefaultConverter())).get();
    try {
      // Hands the converter at most 4096 bytes at a time, so 10000 bytes go out as 4096, 4096 and
      // 1808. A converter has to report the number of source bytes it took; any other count ends
      // the save with an error.
      for (size_t at = 0; at < out.size();) {
        const int n = int(std::min<size_t>(out.size() - at, 4096));
        if (conv->ConvertWriteStream(Stream, out.data() + at, n) != n) throw EOutOfResources("Failed to Save Stream");
        at += size_t(n);
      }
    } catch (const EOutOfResources&) { throw; } catch (const Exception&) {
      // Other exceptions are turned into the same error a short write gives, so callers see one
      // kind of failure.
      throw EOutOfResources("Failed to Save Stream");
    }
  }
  // The extension's converter serves this and the later stream operations; when the file
  // cannot be read or written it is dropped and the error goes on.
  void LoadFromFile(const std::string& FileName) override {
    // Has to be set before the inherited call, because the stream method picks up FConverter when
    // it runs. It stays set after success and so also serves later stream calls that name no file.
    FConverter = MakeConverter(FEdit->ConversionClassFor(ExtensionOf(FileName)));
    try {
      TStrings::LoadFromFile(FileName);
    } catch (...) {
      FConverter.reset();
      throw;
    }
  }
  void SaveToFile(const std::string& FileName) const override {
    FConverter = MakeConverter(FEdit->ConversionClassFor(ExtensionOf(FileName)));
    try {
      TStrings::SaveToFile(FileName);
    } catch (...) {
      FConverter.reset();
      throw;
    }
  }
  TConversion* Converter() const { return FConverter.get(); }

 protected:
  void SetUpdateState(bool) override {}

 private:
  // Falls back to TConversion itself, which passes bytes through unchanged, when the class is null
  // or doesn't descend from TConversion. The check has to come before the cast of the created
  // object. The caller owns the result.
  static std::unique_ptr<TConversion> MakeConverter(TClass C) {
    if (C && C->InheritsFrom(TConversion::StaticClass()))
      return std::unique_ptr<TConversion>(static_cast<TConversion*>(C->Create()));
    return std::make_unique<TConversion>();
  }
  // Gives the extension in the form the registry is keyed by: lower case and without the dot, so
  // ".RTF" becomes "rtf".
  static std::string ExtensionOf(const std::string& FileName) {
    std::string ext = ExtractFileExt(FileName);
    if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
    return Lower(ext);
  }
  static std::string ReadAll(TConversion* Conv, TStream* Stream) {
    std::string bytes;
    char buf[4096];
    for (;;) {
      const int n = Conv->ConvertReadStream(Stream, buf, int(sizeof buf));
      // Only zero or a negative count ends the input. A converter may return fewer bytes than
      // asked for without the rest being lost.
      if (n <= 0) break;
      bytes.append(buf, size_t(n));
    }
    return bytes;
  }
  // Line breaks of plain text become CR LF; text that is not UTF-8 is taken as the system's code page.
  static std::string PlainLines(const std::string& bytes) {
    std::string t;
    t.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
      // A CR takes a following LF with it, so an existing pair isn't doubled: "a\rb\r\nc\n" ends
      // up with three CR LF pairs.
      if (bytes[i] == '\r') {
        t += "\r\n";
        if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      } else if (bytes[i] == '\n') {
        t += "\r\n";
      } else {
        t += bytes[i];
      }
    }
    if (!IsValidUtf8(t)) t = ToUtf8(t);
    return t;
  }
  TCustomRichEdit* FEdit;
  // Empty until a file is loaded or saved. It is mutable because SaveToFile is const but still
  // replaces the converter.
  mutable std::unique_ptr<TConversion> FConverter;
};

// ---- TConversion ----------------------------------------------------------------------------------

int TConversion::ConvertReadStream(TStream* Stream, char* Buffer, int BufSize) {
  return int(Stream->Read(Buffer, BufSize));
}
int TConversion::ConvertWriteStream(TStream* Stream, const char* Buffer, int BufSize) {
  return int(Stream->Write(Buffer, BufSize));
}

namespace {
// One registry shared by all rich edits. As a static inside the function it is built on first use,
// so registration works even during the start-up of other modules.
std::vector<std::pair<std::string, TClass>>& ConversionFormats() {
  static std::vector<std::pair<std::string, TClass>> formats = {{"txt", TConversion::StaticClass()},
                                                                {"rtf", TConversion::StaticClass()}};
  return formats;
}
} // namespace

void TCustomRichEdit::RegisterConversionFormat(const std::string& Extension, TClass ConversionClass) {
  auto& formats = ConversionFormats();
  // Lookups compare exactly, so the key is lowered here. Registering an extension again replaces
  // its class instead of adding a second entry, which the lookup would never reach.
  const std::string ext = Lower(Extension);
  for (auto& [e, c] : formats)
    if (e == ext) {
      c = ConversionClass;
      return;
    }
  formats.emplace_back(ext, ConversionClass);
}

// Expects the extension in lower case and without a dot, as ExtensionOf makes it. An unknown
// extension gets the edit's own default converter class, not an error.
TClass TCustomRichEdit::ConversionClassFor(const std::string& Extension) const {
  for (const auto& [e, c] : ConversionFormats())
    if (e == Extension) return c;
  return FDefaultConverter;
}

// ---- TTextAttributes / TParaAttributes ---------------------------------------------------------

TTextAttributes::TTextAttributes(TCustomRichEdit* AOwner, TAttributeType T) : FRichEdit(AOwner), FType(T) {}

// Holds no state of its own: each read asks the control by message, and FType chooses between the
// selection and the default format. For a selection with mixed formats the values are those of its
// first character, and dwMask tells which of them hold throughout.
CHARFORMATA TTextAttributes::Get() const {
  CHARFORMATA f;
  FRichEdit->Perform(EM_GETCHARFORMAT, FType == atSelected ? SCF_SELECTION : SCF_DEFAULT, LPARAM(&f));
  return f;
}
// Only the attributes named in dwMask are changed, so each setter fills its field, sets the
// matching bit and leaves the rest of the format alone.
void TTextAttributes::Set(const CHARFORMATA& F) {
  FRichEdit->Perform(EM_SETCHARFORMAT, FType == atSelected ? SCF_SELECTION : SCF_DEFAULT, LPARAM(&F));
}

uint8_t TTextAttributes::Charset() const { return Get().bCharSet; }
void TTextAttributes::SetCharset(uint8_t V) {
  CHARFORMATA f;
  f.dwMask = CFM_CHARSET;
  f.bCharSet = V;
  Set(f);
}
TColor TTextAttributes::Color() const {
  CHARFORMATA f = Get();
  // The window text colour travels as the automatic-colour effect, not as a colour value. SetColor
  // does the reverse, so clWindowText survives a round trip instead of being frozen to its current
  // RGB value.
  return (f.dwEffects & CFE_AUTOCOLOR) ? clWindowText : f.crTextColor;
}
void TTextAttributes::SetColor(TColor V) {
  CHARFORMATA f;
  f.dwMask = CFM_COLOR;
  if (V == clWindowText)
    f.dwEffects = CFE_AUTOCOLOR;
  else
    f.crTextColor = ColorToRGB(V);
  Set(f);
}
// Turns the mask of EM_GETCHARFORMAT into a set: a bit is missing when the selection mixes values
// of that attribute. With only a caret, or for the default format, all of them are present.
TConsistentAttributes TTextAttributes::ConsistentAttributes() const {
  CHARFORMATA f = Get();
  TConsistentAttributes r;
  if (f.dwMask & CFM_BOLD) r.Include(caBold);
  if (f.dwMask & CFM_COLOR) r.Include(caColor);
  if (f.dwMask & CFM_FACE) r.Include(caFace);
  if (f.dwMask & CFM_ITALIC) r.Include(caItalic);
  if (f.dwMask & CFM_SIZE) r.Include(caSize);
  if (f.dwMask & CFM_STRIKEOUT) r.Include(caStrikeOut);
  if (f.dwMask & CFM_UNDERLINE) r.Include(caUnderline);
  if (f.dwMask & CFM_PROTECTED) r.Include(caProtected);
  return r;
}
std::string TTextAttributes::Name() const { return Get().szFaceName; }
void TTextAttributes::SetName(const std::string& V) {
  CHARFORMATA f;
  f.dwMask = CFM_FACE;
  std::strncpy(f.szFaceName, V.c_str(), sizeof(f.szFaceName) - 1);
  Set(f);
}
TFontPitch TTextAttributes::Pitch() const {
  switch (Get().bPitchAndFamily & 3) {
    case 1: return fpFixed;
    case 2: return fpVariable;
    default: return fpDefault;
  }
}
void TTextAttributes::SetPitch(TFontPitch V) {
  CHARFORMATA f;
  f.dwMask = CFM_FACE; // pitch travels with the face
  // CFM_FACE makes the control take both name and pitch, so the present name is sent again;
  // without it the pitch change would overwrite the face name.
  std::strncpy(f.szFaceName, Name().c_str(), sizeof(f.szFaceName) - 1);
  f.bPitchAndFamily = V == fpFixed ? 1 : V == fpVariable ? 2 : 0;
  Set(f);
}
bool TTextAttributes::Protected() const { return Get().dwEffects & CFE_PROTECTED; }
void TTextAttributes::SetProtected(bool V) {
  CHARFORMATA f;
  f.dwMask = CFM_PROTECTED;
  f.dwEffects = V ? uint32_t(CFE_PROTECTED) : 0u;
  Set(f);
}
// Heights are kept in twips, 20 to the point: 240 reads as 12. The division drops parts of a
// point, so 210 reads as 10.
int TTextAttributes::Size() const { return Get().yHeight / 20; }
void TTextAttributes::SetSize(int V) {
  CHARFORMATA f;
  f.dwMask = CFM_SIZE;
  f.yHeight = V * 20;
  Set(f);
}
// Height is in screen pixels, Size in points, 72 to the inch: at 96 pixels per inch 12 points are
// 16 pixels. SetHeight runs the same sum backwards.
int TTextAttributes::Height() const { return MulDiv(Size(), ScreenPixelsPerInch, 72); }
void TTextAttributes::SetHeight(int V) { SetSize(MulDiv(V, 72, ScreenPixelsPerInch)); }
TFontStyles TTextAttributes::Style() const {
  CHARFORMATA f = Get();
  TFontStyles s;
  if (f.dwEffects & CFE_BOLD) s.Include(fsBold);
  if (f.dwEffects & CFE_ITALIC) s.Include(fsItalic);
  if (f.dwEffects & CFE_UNDERLINE) s.Include(fsUnderline);
  if (f.dwEffects & CFE_STRIKEOUT) s.Include(fsStrikeOut);
  return s;
}
void TTextAttributes::SetStyle(TFontStyles V) {
  CHARFORMATA f;
  // All four bits are in the mask while only the wanted effects are set, so a style missing from V
  // is switched off.
  f.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT;
  if (V.Contains(fsBold)) f.dwEffects |= CFE_BOLD;
  if (V.Contains(fsItalic)) f.dwEffects |= CFE_ITALIC;
  if (V.Contains(fsUnderline)) f.dwEffects |= CFE_UNDERLINE;
  if (V.Contains(fsStrikeOut)) f.dwEffects |= CFE_STRIKEOUT;
  Set(f);
}

void TTextAttributes::Assign(TPersistent* Source) {
  if (auto* font = dynamic_cast<TFont*>(Source)) {
    SetColor(font->GetColor());
    SetName(font->GetName());
    SetCharset(font->GetCharset());
    SetStyle(font->GetStyle());
    SetSize(font->GetSize());
    // Comes after SetName, because a face change carries a pitch of its own and would overwrite
    // one set earlier.
    SetPitch(font->GetPitch());
    return;
  }
  if (auto* a = dynamic_cast<TTextAttributes*>(Source)) {
    // Another attributes object gives everything but the size.
    SetColor(a->Color());
    SetName(a->Name());
    SetCharset(a->Charset());
    SetStyle(a->Style());
    SetPitch(a->Pitch());
    return;
  }
  TPersistent::Assign(Source);
}

void TTextAttributes::AssignTo(TPersistent* Dest) const {
  if (auto* font = dynamic_cast<TFont*>(Dest)) {
    font->SetColor(Color());
    font->SetName(Name());
    font->SetCharset(Charset());
    font->SetStyle(Style());
    font->SetSize(Size());
    font->SetPitch(Pitch());
  } else if (auto* a = dynamic_cast<TTextAttributes*>(Dest)) {
    // Goes through Assign, so the size is left out here too. The cast is only needed because
    // Assign takes a non-const source, which it just reads.
    a->Assign(const_cast<TTextAttributes*>(this));
  }
}

TParaAttributes::TParaAttributes(TCustomRichEdit* AOwner) : FRichEdit(AOwner) {}
PARAFORMAT TParaAttributes::Get() const {
  PARAFORMAT p;
  // The answer describes the line where the selection starts. Set, by contrast, changes all lines
  // that the selection touches, and only the fields in dwMask.
  FRichEdit->Perform(EM_GETPARAFORMAT, 0, LPARAM(&p));
  return p;
}
void TParaAttributes::Set(const PARAFORMAT& F) { FRichEdit->Perform(EM_SETPARAFORMAT, 0, LPARAM(&F)); }
TAlignment TParaAttributes::Alignment() const {
  // Justified paragraphs read as left-aligned, since TAlignment has no value for them. Writing an
  // alignment through SetAlignment also ends the justification.
  switch (Get().wAlignment) {
    case PFA_RIGHT: return taRightJustify;
    case PFA_CENTER: return taCenter;
    default: return taLeftJustify;
  }
}
void TParaAttributes::SetAlignment(TAlignment V) {
  PARAFORMAT p;
  p.dwMask = PFM_ALIGNMENT;
  p.wAlignment = V == taRightJustify ? PFA_RIGHT : V == taCenter ? PFA_CENTER : PFA_LEFT;
  Set(p);
}
int TParaAttributes::FirstIndent() const { return Get().dxStartIndent / 20; }
void TParaAttributes::SetFirstIndent(int V) {
  PARAFORMAT p;
  p.dwMask = PFM_STARTINDENT;
  p.dxStartIndent = V * 20;
  Set(p);
}
// This offset is added to FirstIndent for the second and later rows of a paragraph: with 10 and 15
// points the first row starts at 10 and the others at 25.
int TParaAttributes::LeftIndent() const { return Get().dxOffset / 20; }
void TParaAttributes::SetLeftIndent(int V) {
  PARAFORMAT p;
  p.dwMask = PFM_OFFSET;
  p.dxOffset = V * 20;
  Set(p);
}
int TParaAttributes::RightIndent() const { return Get().dxRightIndent / 20; }
void TParaAttributes::SetRightIndent(int V) {
  PARAFORMAT p;
  p.dwMask = PFM_RIGHTINDENT;
  p.dxRightIndent = V * 20;
  Set(p);
}
TNumberingStyle TParaAttributes::Numbering() const { return Get().wNumbering == PFN_BULLET ? nsBullet : nsNone; }
void TParaAttributes::SetNumbering(TNumberingStyle V) {
  // No numbering takes the indent away; bullets need at least 10 points of it.
  if (V == nsNone)
    SetLeftIndent(0);
  else if (LeftIndent() < 10)
    SetLeftIndent(10);
  PARAFORMAT p;
  p.dwMask = PFM_NUMBERING;
  p.wNumbering = V == nsBullet ? PFN_BULLET : 0;
  Set(p);
}
int TParaAttributes::Tab(int Index) const {
  PARAFORMAT p = Get();
  return Index >= 0 && Index < p.cTabCount ? p.rgxTabs[Index] / 20 : 0;
}
void TParaAttributes::SetTab(int Index, int V) {
  if (Index < 0 || Index >= MAX_TAB_STOPS) return;
  // The stops are replaced as a whole, so the present ones are read first; a fresh record would
  // lose them. An index past the end lengthens the list: writing index 3 when there is 1 stop
  // makes the count 4.
  PARAFORMAT p = Get();
  p.dwMask = PFM_TABSTOPS;
  if (p.cTabCount <= Index) p.cTabCount = int16_t(Index + 1);
  p.rgxTabs[Index] = V * 20;
  Set(p);
}
int TParaAttributes::TabCount() const { return Get().cTabCount; }
void TParaAttributes::SetTabCount(int V) {
  PARAFORMAT p = Get();
  p.dwMask = PFM_TABSTOPS;
  // Clamped before it is narrowed to 16 bits, so an oversized value can't wrap around to a
  // negative count.
  p.cTabCount = int16_t(std::clamp(V, 0, MAX_TAB_STOPS));
  Set(p);
}
void TParaAttributes::Assign(TPersistent* Source) {
  if (auto* a = dynamic_cast<TParaAttributes*>(Source)) {
    // Copies the record in twips, not through the properties, so indents that aren't whole points
    // keep their exact value.
    PARAFORMAT p = a->Get();
    p.dwMask = PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_OFFSET | PFM_ALIGNMENT | PFM_TABSTOPS | PFM_NUMBERING;
    Set(p);
    return;
  }
  TPersistent::Assign(Source);
}

// ---- TCustomRichEdit: the document ----------------------------------------------------------------

void RichEditTextChanged(TCustomRichEdit* R) { R->SyncFormats(); }

// Sets up the tables that hold the formats beside the memo's text. FFormats lists the distinct
// character formats, FFormatOf has one 16-bit index into it for each byte of the text, and FParas
// has one entry for each line, so an empty text still has one. FSyncedText is the text these
// tables describe; SyncFormats compares it with the current text after a change.
TCustomRichEdit::TCustomRichEdit(TComponent* AOwner)
    : TCustomMemo(AOwner),
      FSelAttributes(std::make_unique<TTextAttributes>(this, atSelected)),
      FDefAttributes(std::make_unique<TTextAttributes>(this, atDefaultText)),
      FParagraph(std::make_unique<TParaAttributes>(this)) {
  ReplaceLines(std::make_unique<TRichEditStrings>(this));
  FDefault.Name = Font()->GetName();
  FDefault.Height = Font()->GetSize() * 20;
  FDefault.Color = Font()->GetColor();
  FDefault.Style = Font()->GetStyle();
  FDefault.Charset = Font()->GetCharset();
  FFormats.push_back(FDefault);
  FParas.resize(1);
  FEventMask = ENM_CHANGE | ENM_SELCHANGE | ENM_REQUESTRESIZE | ENM_PROTECTED;
}

TCustomRichEdit::~TCustomRichEdit() {
  // Text this control put on the clipboard stays there unless OnSaveClipboard refuses.
  if (!FClipText.empty() && OnSaveClipboard) {
    try {
      // The clipboard is asked only when it still holds the text last cut or copied here, so
      // something copied later from elsewhere isn't cleared.
      if (Clipboard()->HasFormat(CF_TEXT) && Clipboard()->AsText() == FClipText) {
        bool save = true;
        OnSaveClipboard(this, 0, int(FClipText.size()), save);
        if (!save) Clipboard()->Clear();
      }
    } catch (...) {
      // A destructor lets nothing escape.
    }
  }
}

// Returns the index of F in FFormats and adds F when it is new. Indexes are 16 bits wide, so a
// full list is first cut down to the formats in use. That renumbers them: an index obtained before
// such a call may then mean another format, while those in FFormatOf are rewritten here.
uint16_t TCustomRichEdit::Intern(const TRichCharFormat& F) {
  for (size_t i = 0; i < FFormats.size(); ++i)
    if (FFormats[i] == F) return uint16_t(i);
  if (FFormats.size() >= 0xFFFF) {
    // Too many formats: forget those no byte uses any more.
    std::vector<TRichCharFormat> used;
    // Maps old indexes to new ones in order of first use: bytes with formats 7, 3, 7 become 0, 1,
    // 0.
    std::vector<int> map(FFormats.size(), -1);
    for (uint16_t& idx : FFormatOf) {
      if (map[idx] < 0) {
        map[idx] = int(used.size());
        used.push_back(FFormats[idx]);
      }
      idx = uint16_t(map[idx]);
    }
    FFormats = std::move(used);
    // Starts over, because F may already be in the shortened list.
    return Intern(F);
  }
  FFormats.push_back(F);
  return uint16_t(FFormats.size() - 1);
}

const TRichCharFormat& TCustomRichEdit::CharFormatAt(int Pos) const {
  // Positions outside the text, such as a caret at the end or any position in an empty text, get
  // the default format. The reference points into FFormats and holds only as long as that list
  // isn't moved or renumbered.
  if (Pos < 0 || Pos >= int(FFormatOf.size())) return FDefault;
  NeedFormats(Pos);
  return FFormats[FFormatOf[size_t(Pos)]];
}

const TRichParaFormat& TCustomRichEdit::ParaFormat(int Line) const {
  static const TRichParaFormat none;
  // A line past the end of the list takes the last paragraph's format; the static one is for an
  // empty list.
  if (Line < 0 || Line >= int(FParas.size())) return FParas.empty() ? none : FParas.back();
  return FParas[size_t(Line)];
}

int TCustomRichEdit::LineOf(int Pos) const {
  auto starts = LineStarts();
  return int(std::upper_bound(starts.begin(), starts.end(), Pos) - starts.begin()) - 1;
}

// Brings the formats in line with the text after any change: the unchanged start and end keep
// theirs, new text takes the formats chosen for it or those of the text before it.
void TCustomRichEdit::SyncFormats() {
  const std::string& now = Text();
  const std::string& old = FSyncedText;
  if (FResetFormats) {
    FFormats.assign(1, FDefault);
    FFormatOf.assign(now.size(), 0);
    FParas.assign(size_t(CountBreaks(now, 0, now.size()) + 1), TRichParaFormat());
    FHavePending = false;
    // old refers to FSyncedText itself, so its size has to be taken before the assignment below
    // overwrites it.
    const int oldSize = int(old.size());
    FSyncedText = now;
    FDeferredFrom = INT32_MAX;
    TextEdited(0, oldSize, int(now.size()));
    return;
  }
  // The edit is found by comparison, not reported: pre bytes at the start are the same. From
  // "abcd" to "abXcd" pre is 2. It then backs up so that neither a UTF-8 character nor a CR LF
  // pair is split, which would give its bytes different formats or miscount the breaks.
  size_t pre = 0, n = std::min(now.size(), old.size());
  while (pre < n && now[pre] == old[pre]) ++pre;
  while (pre > 0 && pre < n && (IsUtf8Continuation(now[pre]) || (now[pre] == '\n' && now[pre - 1] == '\r'))) --pre;
  // The common end is limited to n - pre so that it can't overlap the common start: from "aa" to
  // "aaa" pre is 2 and suf stays 0, giving one new byte at position 2.
  size_t suf = 0;
  while (suf < n - pre && now[now.size() - 1 - suf] == old[old.size() - 1 - suf]) ++suf;
  size_t oldEnd = old.size() - suf, newEnd = now.size() - suf;
  uint16_t fmt;
  // A format picked at the caret wins, then that of the byte before the edit. At the very start of
  // the text the first byte behind the replaced part gives it, and an otherwise empty text takes
  // the default.
  if (FHavePending)
    fmt = Intern(FPending);
  else if (pre > 0)
    fmt = FFormatOf[pre - 1];
  else if (!FFormatOf.empty() && oldEnd < FFormatOf.size())
    fmt = FFormatOf[oldEnd];
  else
    fmt = Intern(FDefault);
  FHavePending = false;
  // Bytes pre to oldEnd lose their indexes and those from pre to newEnd get fmt, after which
  // FFormatOf again has as many entries as the new text has bytes.
  FFormatOf.erase(FFormatOf.begin() + long(pre), FFormatOf.begin() + long(oldEnd));
  FFormatOf.insert(FFormatOf.begin() + long(pre), newEnd - pre, fmt);
  // The line where the edit starts keeps its paragraph format. Each removed break drops one
  // following entry, and each added break inserts a copy, so pressing Enter in a centred line
  // gives two centred lines.
  int line = CountBreaks(old, 0, pre);
  int removed = CountBreaks(old, pre, oldEnd), added = CountBreaks(now, pre, newEnd);
  if (FParas.empty()) FParas.resize(1);
  line = std::min(line, int(FParas.size()) - 1);
  TRichParaFormat para = FParas[size_t(line)];
  removed = std::min(removed, int(FParas.size()) - 1 - line);
  FParas.erase(FParas.begin() + line + 1, FParas.begin() + line + 1 + removed);
  FParas.insert(FParas.begin() + line + 1, size_t(added), para);
  FSyncedText = now;
  // FDeferredFrom is the first byte whose format is still owed, INT32_MAX when none is. An edit
  // wholly before it moves it along: 3 bytes inserted at 10 turn 100 into 103. An edit reaching
  // across it makes everything from the edit onward owed.
  if (FDeferredFrom != INT32_MAX && int(pre) < FDeferredFrom) {
    if (int(oldEnd) <= FDeferredFrom)
      FDeferredFrom += int(newEnd) - int(oldEnd);
    else
      FDeferredFrom = int(pre);
  }
  // Called last, when text and tables match again, so an override can read formats or defer them.
  TextEdited(int(pre), int(oldEnd), int(newEnd));
}

void TCustomRichEdit::DeferFormats(int From) {
  From = std::max(0, From);
  // Only ever moves the mark towards the start, since bytes already owed stay owed. A position at
  // or past the end of the text is ignored.
  if (From < int(FFormatOf.size())) FDeferredFrom = std::min(FDeferredFrom, From);
}

// An override works out formats up to at least the given position and reports how far it got
// through FormatsProvided. Here there is nothing to give, so the mark is cleared and the present
// formats stand.
void TCustomRichEdit::ProvideFormats(int) { FDeferredFrom = INT32_MAX; }

void TCustomRichEdit::FormatsProvided(int To) { FDeferredFrom = To >= int(FFormatOf.size()) ? INT32_MAX : To; }

// A hook for descendants. The arguments are the start of the edit, its end in the old text and its
// end in the new text.
void TCustomRichEdit::TextEdited(int, int, int) {}

void TCustomRichEdit::Provide(int Pos) {
  // Formats read while the descendant gives them are the stale ones: it reads none.
  if (FProviding) return;
  FProviding = true;
  // Callers may hold a format of the list while they ask for the next byte's: the few formats a
  // descendant adds go in without moving the others.
  FFormats.reserve(FFormats.size() + 64);
  try {
    const int len = int(FFormatOf.size());
    // Each round must move the mark forward, or the loop gives up and accepts the formats as they
    // are; an override that reports no progress therefore can't hang the control. It may stop
    // short of Pos and is then asked again.
    while (FDeferredFrom <= Pos && FDeferredFrom < len) {
      const int before = FDeferredFrom;
      ProvideFormats(Pos);
      if (FDeferredFrom <= before) FDeferredFrom = INT32_MAX; // nothing came: the formats stand
    }
    if (FDeferredFrom >= len) FDeferredFrom = INT32_MAX;
  } catch (...) {
    // The debt is cancelled as well as the flag reset, so the failing code isn't called again on
    // the next read, such as a repaint, until something defers formats anew.
    FDeferredFrom = INT32_MAX;
    FProviding = false;
    throw;
  }
  FProviding = false;
}

void TCustomRichEdit::FillFormat(int From, int To, uint16_t Format) {
  From = std::max(0, From);
  To = std::min(To, int(FFormatOf.size()));
  if (From < To && Format < FFormats.size())
    std::fill(FFormatOf.begin() + From, FFormatOf.begin() + To, Format);
}

void TCustomRichEdit::ResetFormats() {
  FFormats.assign(1, FDefault);
  // Index 0 is right for all bytes because the list was just cut down to the default format. The
  // text itself stays.
  FFormatOf.assign(FFormatOf.size(), 0);
  const TRichParaFormat none;
  for (TRichParaFormat& p : FParas)
    if (!(p == none)) p = none;
  FHavePending = false;
}

void TCustomRichEdit::SetDocument(const TRichDocument& Doc) {
  const std::string& Text = Doc.Text;
  FResetFormats = true;
  TControl::SetText(Text);
  FResetFormats = false;
  if (FSyncedText != Text) SyncFormats(); // the text was the same: nothing was sent
  FDeferredFrom = INT32_MAX;
  // Until the first Intern below adds an entry, the zeros in FFormatOf point into an empty list,
  // so no format may be read in between.
  FFormats.clear();
  FFormatOf.assign(Text.size(), 0);
  // Each distinct format of the document is looked up once, when a run first uses it.
  std::vector<int> mine(Doc.Formats.size(), -1);
  auto formatOf = [&](uint32_t f) -> uint16_t {
    // A run that names a format the document doesn't have gets the default instead of reading past
    // the table.
    if (f >= mine.size()) return Intern(FDefault);
    if (mine[f] < 0) {
      // The remembered indexes are dropped when Intern is about to compact the list. They are
      // looked up again on the next use.
      if (FFormats.size() >= 0xFFFF) std::fill(mine.begin(), mine.end(), -1); // Intern renumbers
      mine[f] = Intern(Doc.Formats[f]);
    }
    return uint16_t(mine[f]);
  };
  // Text in front of the first run has no format of its own and takes the default.
  const size_t covered = Doc.Runs.empty() ? 0 : std::min(Doc.Runs.front().Start, Text.size());
  if (covered > 0) std::fill_n(FFormatOf.begin(), covered, Intern(FDefault));
  // A run has only a start; it reaches to the start of the next one, the last to the end of the
  // text. Starts 0 and 5 in 8 bytes give 0..5 and 5..8. Starts past the end are cut back, which
  // leaves an empty range that is skipped.
  for (size_t r = 0; r < Doc.Runs.size(); ++r) {
    const size_t from = std::min(Doc.Runs[r].Start, Text.size());
    const size_t to = r + 1 < Doc.Runs.size() ? std::min(Doc.Runs[r + 1].Start, Text.size()) : Text.size();
    if (from < to)
      std::fill(FFormatOf.begin() + long(from), FFormatOf.begin() + long(to), formatOf(Doc.Runs[r].Format));
  }
  if (Doc.Runs.empty() && !Text.empty()) std::fill(FFormatOf.begin(), FFormatOf.end(), Intern(FDefault));
  if (FFormats.empty()) FFormats.push_back(FDefault);
  size_t lines = size_t(CountBreaks(Text, 0, Text.size()) + 1);
  FParas = Doc.Paras;
  // Restores one entry for each line whatever the document brought: surplus ones are dropped, and
  // missing ones copy the document's last paragraph.
  FParas.resize(lines, Doc.Paras.empty() ? TRichParaFormat() : Doc.Paras.back());
  SetSel(0, 0);
  SetModified(false);
  Invalidate();
}

void TCustomRichEdit::FormatRuns(TRichDocument& Doc) const {
  // Formats that are still owed are asked for up to the last byte, or the runs would record
  // outdated ones.
  NeedFormats(int(FFormatOf.size()) - 1);
  Doc.Formats = FFormats;
  // A run starts wherever the index differs from that of the byte before: indexes 0, 0, 1, 1, 0
  // give starts 0, 2 and 4. The format list is copied whole, so the runs can use the same indexes.
  Doc.Runs.clear();
  for (size_t i = 0; i < FFormatOf.size(); ++i)
    if (i == 0 || FFormatOf[i] != FFormatOf[i - 1]) Doc.Runs.push_back({i, FFormatOf[i]});
}

void TCustomRichEdit::Clear() {
  FResetFormats = true;
  TControl::SetText("");
  FResetFormats = false;
  SetSel(0, 0);
  SetModified(false);
}

void TCustomRichEdit::ReplaceAttributes(std::unique_ptr<TTextAttributes> Sel, std::unique_ptr<TTextAttributes> Def,
                                        std::unique_ptr<TParaAttributes> Para) {
  // Takes ownership of the new objects. The old ones are destroyed here, so pointers to them taken
  // earlier are no longer valid.
  FSelAttributes = std::move(Sel);
  FDefAttributes = std::move(Def);
  FParagraph = std::move(Para);
}

void TCustomRichEdit::RequestSize(const TRect& Rect) {
  if (OnResizeRequest) OnResizeRequest(this, Rect);
}

// ---- formats through messages ---------------------------------------------------------------------

void TCustomRichEdit::FillCharFormat(const TRichCharFormat& R, CHARFORMATA& F, uint32_t Mask) const {
  // The fields are filled whatever the mask says; Mask only tells the reader which of them hold
  // for the whole range.
  F.dwMask = Mask;
  F.dwEffects = 0;
  if (R.Style.Contains(fsBold)) F.dwEffects |= CFE_BOLD;
  if (R.Style.Contains(fsItalic)) F.dwEffects |= CFE_ITALIC;
  if (R.Style.Contains(fsUnderline)) F.dwEffects |= CFE_UNDERLINE;
  if (R.Style.Contains(fsStrikeOut)) F.dwEffects |= CFE_STRIKEOUT;
  if (R.Protected) F.dwEffects |= CFE_PROTECTED;
  if (R.Color == clWindowText) F.dwEffects |= CFE_AUTOCOLOR;
  F.crTextColor = R.Color == clWindowText ? ColorToRGB(clWindowText) : R.Color;
  F.yHeight = R.Height;
  F.bCharSet = R.Charset;
  F.bPitchAndFamily = R.Pitch == fpFixed ? 1 : R.Pitch == fpVariable ? 2 : 0;
  // Zeroing the field first guarantees a closing zero when a long name is cut off.
  std::memset(F.szFaceName, 0, sizeof(F.szFaceName));
  std::strncpy(F.szFaceName, R.Name.c_str(), sizeof(F.szFaceName) - 1);
}

namespace {
// Returns a copy of R with the attributes named in the mask replaced by those of F. A height of
// zero or less is ignored even when its bit is set, so text can't be made to vanish this way.
TRichCharFormat Merge(TRichCharFormat R, const CHARFORMATA& F) {
  auto flag = [&](uint32_t mask, uint32_t effect, TFontStyle s) {
    if (!(F.dwMask & mask)) return;
    if (F.dwEffects & effect)
      R.Style.Include(s);
    else
      R.Style.Exclude(s);
  };
  flag(CFM_BOLD, CFE_BOLD, fsBold);
  flag(CFM_ITALIC, CFE_ITALIC, fsItalic);
  flag(CFM_UNDERLINE, CFE_UNDERLINE, fsUnderline);
  flag(CFM_STRIKEOUT, CFE_STRIKEOUT, fsStrikeOut);
  if (F.dwMask & CFM_PROTECTED) R.Protected = F.dwEffects & CFE_PROTECTED;
  if (F.dwMask & CFM_COLOR) R.Color = (F.dwEffects & CFE_AUTOCOLOR) ? clWindowText : F.crTextColor;
  if ((F.dwMask & CFM_SIZE) && F.yHeight > 0) R.Height = F.yHeight;
  if (F.dwMask & CFM_CHARSET) R.Charset = F.bCharSet;
  if (F.dwMask & CFM_FACE) {
    // The length is limited to the field, because a caller may have filled it completely and left
    // no room for a closing zero. Name and pitch change together under the one face bit.
    R.Name = std::string(F.szFaceName, strnlen(F.szFaceName, sizeof(F.szFaceName)));
    R.Pitch = (F.bPitchAndFamily & 3) == 1 ? fpFixed : (F.bPitchAndFamily & 3) == 2 ? fpVariable : fpDefault;
  }
  return R;
}
} // namespace

void TCustomRichEdit::ApplyCharFormat(int From, int To, const CHARFORMATA& F) {
  NeedFormats(std::min(To, int(FFormatOf.size())) - 1);
  // Goes byte by byte so that each keeps the attributes the mask leaves out: making a part red
  // italic text bold leaves it red and italic. Merge works on a copy and the index is read anew
  // each time, so Intern may grow or renumber the list on the way.
  for (int i = From; i < To && i < int(FFormatOf.size()); ++i)
    FFormatOf[size_t(i)] = Intern(Merge(FFormats[FFormatOf[size_t(i)]], F));
  Invalidate();
}

bool TCustomRichEdit::AllowProtectedChange(int From, int To) {
  NeedFormats(std::min(To, int(FFormatOf.size())) - 1);
  bool prot = false;
  for (int i = std::max(0, From); i < To && i < int(FFormatOf.size()) && !prot; ++i)
    prot = FFormats[FFormatOf[size_t(i)]].Protected;
  // Typing right behind protected text counts as changing it only inside it.
  if (!prot) return true;
  // Refusal is the starting value: without a handler, or with ENM_PROTECTED switched off in the
  // event mask, a change that touches protected bytes doesn't happen. An empty range touches none
  // and was let through above.
  bool allow = false;
  if ((FEventMask & ENM_PROTECTED) && OnProtectChange) OnProtectChange(this, From, To, allow);
  return allow;
}

void TCustomRichEdit::SetSelectionNotify() {
  int s = SelStart(), e = SelStart() + SelLength();
  if (s == FLastSelStart && e == FLastSelEnd) return;
  FLastSelStart = s;
  FLastSelEnd = e;
  // A format picked at a bare caret belongs to that place and is forgotten once the selection
  // really moves. The check above keeps it when the same selection is reported again.
  FHavePending = false;
  if ((FEventMask & ENM_SELCHANGE) && OnSelectionChange) OnSelectionChange(this);
}

int TCustomRichEdit::FindText(const std::string& SearchStr, int StartPos, int Length, TSearchTypes Options) {
  FINDTEXTA ft;
  ft.chrg.cpMin = StartPos;
  // A negative Length searches to the end of the text. Otherwise the whole match has to lie within
  // StartPos to StartPos + Length. The result is a byte position, or -1.
  ft.chrg.cpMax = Length < 0 ? -1 : StartPos + Length;
  ft.lpstrText = SearchStr.c_str();
  WPARAM flags = FR_DOWN;
  if (Options.Contains(stWholeWord)) flags |= FR_WHOLEWORD;
  if (Options.Contains(stMatchCase)) flags |= FR_MATCHCASE;
  return int(Perform(EM_FINDTEXT, flags, LPARAM(&ft)));
}

void TCustomRichEdit::DefaultHandler(TMessage& M) {
  const std::string& t = Text();
  int len = int(t.size());
  switch (M.Msg) {
    case EM_EXGETSEL: {
      auto* r = reinterpret_cast<CHARRANGE*>(M.LParam);
      if (r) {
        r->cpMin = SelStart();
        r->cpMax = SelStart() + SelLength();
      }
      return;
    }
    case EM_EXSETSEL: {
      auto* r = reinterpret_cast<const CHARRANGE*>(M.LParam);
      if (!r) return;
      // 0 and -1 together select everything. Any other negative start drops the selection and
      // leaves the caret where it is, and a negative end alone means the end of the text.
      if (r->cpMin == 0 && r->cpMax == -1)
        SetSel(0, len);
      else if (r->cpMin < 0)
        SetSel(FCaret, FCaret);
      else
        SetSel(r->cpMin, r->cpMax < 0 ? len : r->cpMax);
      SetSelectionNotify();
      M.Result = SelStart() + SelLength();
      return;
    }
    case EM_EXLINEFROMCHAR: M.Result = LineOf(std::clamp(int(M.LParam), 0, len)); return;
    case EM_EXLIMITTEXT: SetMaxLength(int(M.LParam)); return;
    case EM_GETSELTEXT: {
      std::string s = SelText();
      // The buffer has to hold the selection and a closing zero; calling with a null pointer first
      // returns the length without copying.
      if (M.LParam) std::memcpy(reinterpret_cast<char*>(M.LParam), s.c_str(), s.size() + 1);
      M.Result = LRESULT(s.size());
      return;
    }
    case EM_GETTEXTRANGE: {
      auto* tr = reinterpret_cast<TEXTRANGEA*>(M.LParam);
      if (!tr || !tr->lpstrText) return;
      // The end is clamped to a, not to 0, so a reversed range gives an empty string instead of a
      // negative size.
      int a = std::clamp(tr->chrg.cpMin, 0, len);
      int b = tr->chrg.cpMax < 0 ? len : std::clamp(tr->chrg.cpMax, a, len);
      std::memcpy(tr->lpstrText, t.data() + a, size_t(b - a));
      tr->lpstrText[b - a] = 0;
      M.Result = b - a;
      return;
    }
    case EM_FINDTEXT: {
      auto* ft = reinterpret_cast<const FINDTEXTA*>(M.LParam);
      M.Result = -1;
      if (!ft || !ft->lpstrText || !*ft->lpstrText) return;
      std::string what = ft->lpstrText;
      int from = std::clamp(ft->chrg.cpMin, 0, len);
      int to = ft->chrg.cpMax < 0 ? len : std::clamp(ft->chrg.cpMax, from, len);
      bool matchCase = M.WParam & FR_MATCHCASE, whole = M.WParam & FR_WHOLEWORD;
      // Without match case both strings are lowered, while the whole-word test below looks at the
      // original bytes; the positions are the same in both.
      std::string hay = matchCase ? t : Lower(t);
      if (!matchCase) what = Lower(what);
      // The match must end at or before to. The search goes on one byte behind a rejected hit, so
      // an overlapping later match is still found.
      for (size_t p = hay.find(what, size_t(from)); p != std::string::npos && int(p + what.size()) <= to;
           p = hay.find(what, p + 1)) {
        if (whole &&
            ((p > 0 && IsWordByte(t[p - 1])) || (p + what.size() < t.size() && IsWordByte(t[p + what.size()]))))
          continue;
        M.Result = LRESULT(p);
        return;
      }
      return;
    }
    case EM_GETCHARFORMAT: {
      auto* f = reinterpret_cast<CHARFORMATA*>(M.LParam);
      if (!f) return;
      const uint32_t all = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_PROTECTED | CFM_CHARSET |
                           CFM_FACE | CFM_COLOR | CFM_SIZE;
      if (M.WParam == SCF_DEFAULT) {
        FillCharFormat(FDefault, *f, all);
        return;
      }
      int s = SelStart(), e = s + SelLength();
      if (s == e) {
        // At a bare caret the answer is what the next typed text will get: the picked format, else
        // that of the byte before the caret, as in SyncFormats.
        FillCharFormat(FHavePending ? FPending : CharFormatAt(s > 0 ? s - 1 : s), *f, all);
        return;
      }
      // The mask tells which attributes are the same over the whole selection.
      const TRichCharFormat& first = CharFormatAt(s);
      uint32_t mask = all;
      for (int i = s + 1; i < e; ++i) {
        const TRichCharFormat& o = CharFormatAt(i);
        // Equal formats normally share one list entry, so comparing addresses skips the detailed
        // check for most bytes of an even selection. Holding first across these calls relies on
        // the reserve in Provide, which keeps the entries from moving.
        if (&o == &first) continue;
        if (o.Style.Contains(fsBold) != first.Style.Contains(fsBold)) mask &= ~CFM_BOLD;
        if (o.Style.Contains(fsItalic) != first.Style.Contains(fsItalic)) mask &= ~CFM_ITALIC;
        if (o.Style.Contains(fsUnderline) != first.Style.Contains(fsUnderline)) mask &= ~CFM_UNDERLINE;
        if (o.Style.Contains(fsStrikeOut) != first.Style.Contains(fsStrikeOut)) mask &= ~CFM_STRIKEOUT;
        if (o.Protected != first.Protected) mask &= ~CFM_PROTECTED;
        if (o.Charset != first.Charset) mask &= ~CFM_CHARSET;
        if (o.Name != first.Name || o.Pitch != first.Pitch) mask &= ~CFM_FACE;
        if (o.Color != first.Color) mask &= ~CFM_COLOR;
        if (o.Height != first.Height) mask &= ~CFM_SIZE;
      }
      FillCharFormat(first, *f, mask);
      return;
    }
    case EM_SETCHARFORMAT: {
      auto* f = reinterpret_cast<const CHARFORMATA*>(M.LParam);
      if (!f) return;
      M.Result = 1;
      // Changing everything also changes the default, so text typed later into an emptied control
      // matches.
      if (M.WParam & SCF_ALL) {
        ApplyCharFormat(0, len, *f);
        FDefault = Merge(FDefault, *f);
      } else if (M.WParam & SCF_SELECTION) {
        int s = SelStart(), e = s + SelLength();
        if (s == e) {
          // There is no text to change at a bare caret, so the format is kept until SyncFormats
          // gives it to the next inserted text. Further changes build on it: bold and then italic
          // gives both.
          FPending = Merge(FHavePending ? FPending : CharFormatAt(s > 0 ? s - 1 : s), *f);
          FHavePending = true;
        } else {
          ApplyCharFormat(s, e, *f);
          SetModified(true);
        }
      } else {
        FDefault = Merge(FDefault, *f);
        // With no text no byte refers to the list, so it can start again with the new default as
        // entry 0.
        if (len == 0) FFormats.assign(1, FDefault);
        Invalidate();
      }
      return;
    }
    case EM_GETPARAFORMAT: {
      auto* p = reinterpret_cast<PARAFORMAT*>(M.LParam);
      if (!p) return;
      // Only the first line of the selection is reported. Differences between lines don't clear
      // bits of the mask, as they do for character formats.
      const TRichParaFormat& r = ParaFormat(LineOf(SelStart()));
      p->dwMask = PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_OFFSET | PFM_ALIGNMENT | PFM_TABSTOPS | PFM_NUMBERING;
      p->wNumbering = r.Numbering == nsBullet ? PFN_BULLET : 0;
      p->dxStartIndent = r.FirstIndent;
      p->dxOffset = r.LeftIndent;
      p->dxRightIndent = r.RightIndent;
      p->wAlignment = r.Justify                       ? PFA_JUSTIFY
                      : r.Alignment == taRightJustify ? PFA_RIGHT
                      : r.Alignment == taCenter       ? PFA_CENTER
                                                      : PFA_LEFT;
      p->cTabCount = int16_t(std::min<size_t>(r.Tabs.size(), MAX_TAB_STOPS));
      for (int i = 0; i < p->cTabCount; ++i) p->rgxTabs[i] = r.Tabs[size_t(i)];
      M.Result = p->dwMask;
      return;
    }
    case EM_SETPARAFORMAT: {
      auto* p = reinterpret_cast<const PARAFORMAT*>(M.LParam);
      if (!p) return;
      int a = LineOf(SelStart()), b = LineOf(SelStart() + SelLength());
      for (int l = a; l <= b && l < int(FParas.size()); ++l) {
        TRichParaFormat& r = FParas[size_t(l)];
        if (p->dwMask & PFM_STARTINDENT) r.FirstIndent = p->dxStartIndent;
        if (p->dwMask & PFM_OFFSET) r.LeftIndent = p->dxOffset;
        if (p->dwMask & PFM_RIGHTINDENT) r.RightIndent = p->dxRightIndent;
        if (p->dwMask & PFM_NUMBERING) r.Numbering = p->wNumbering == PFN_BULLET ? nsBullet : nsNone;
        if (p->dwMask & PFM_ALIGNMENT) {
          // Justification is kept beside Alignment, which becomes left for it, so EM_GETPARAFORMAT
          // can report it while code that only knows Alignment still works.
          r.Justify = p->wAlignment == PFA_JUSTIFY;
          r.Alignment = p->wAlignment == PFA_RIGHT    ? taRightJustify
                        : p->wAlignment == PFA_CENTER ? taCenter
                                                      : taLeftJustify;
        }
        if (p->dwMask & PFM_TABSTOPS)
          r.Tabs.assign(p->rgxTabs, p->rgxTabs + std::clamp<int>(p->cTabCount, 0, MAX_TAB_STOPS));
      }
      Invalidate();
      M.Result = 1;
      return;
    }
    case EM_SETEVENTMASK:
      // The old mask is returned so that a caller can switch events off for a while and put them
      // back.
      M.Result = FEventMask;
      FEventMask = uint32_t(M.LParam);
      return;
    case EM_GETEVENTMASK: M.Result = FEventMask; return;
    case EM_SETBKGNDCOLOR:
      M.Result = Color();
      if (!M.WParam) SetColor(TColor(M.LParam));
      return;
    case EM_REQUESTRESIZE: {
      // Asks for the size that shows the whole text.
      TBitmap probe;
      TRect r = ClientRect();
      // The text is laid out for a bitmap's canvas, just to measure it at the present width;
      // nothing is drawn.
      int h = RichEditTextHeight(this, probe.Canvas(), ScreenPixelsPerInch, FormatRect().Width());
      if (FEventMask & ENM_REQUESTRESIZE) RequestSize(TRect{0, 0, r.Width(), h + 4});
      return;
    }
    case EM_FORMATRANGE: {
      auto* fr = reinterpret_cast<FORMATRANGE*>(M.LParam);
      if (!fr) {
        M.Result = 0;
        return;
      } // releases the formatting cache: nothing is cached
      // The rectangle comes in twips and is turned into pixels at the resolution of the target, so
      // the same page area works for screen and printer.
      TRect area{TwipsToPixels(fr->rc.Left, fr->PixelsPerInch), TwipsToPixels(fr->rc.Top, fr->PixelsPerInch),
                 TwipsToPixels(fr->rc.Right, fr->PixelsPerInch), TwipsToPixels(fr->rc.Bottom, fr->PixelsPerInch)};
      // With WParam zero the range is only measured. The result is the position of the first byte
      // that didn't fit, where the next page has to start.
      M.Result = DrawRange(fr->Canvas, fr->PixelsPerInch, area, fr->chrg.cpMin, M.WParam != 0 && fr->Render);
      return;
    }
    case EM_GETFIRSTVISIBLELINE: M.Result = FTopLine; return;
    case EM_GETRECT:
      if (auto* out = reinterpret_cast<TRect*>(M.LParam)) *out = FormatRect();
      return;
    case EM_SETRECT:
    case EM_SETRECTNP: {
      auto* in = reinterpret_cast<const TRect*>(M.LParam);
      // A null rectangle goes back to the default margins of FormatRect.
      FHaveFormatRect = in != nullptr;
      if (in) FFormatRect = *in;
      if (M.Msg == EM_SETRECT) Invalidate();
      return;
    }
    case EM_SCROLLCARET: {
      int line = LineOf(FCaret);
      TRect r = ClientRect();
      // Estimates the row height from the font at the caret: 240 twips at 96 per inch are 16
      // pixels, times 5/4 gives 20. A client height of 104 then has room for 5 lines. The lower
      // limits of 1 prevent a division by zero.
      int lineHeight = std::max(1, TwipsToPixels(CharFormatAt(FCaret).Height, ScreenPixelsPerInch) * 5 / 4);
      int visible = std::max(1, (r.Height() - 4) / lineHeight);
      if (line < FTopLine)
        FTopLine = line;
      else if (line >= FTopLine + visible)
        FTopLine = line - visible + 1;
      Invalidate();
      return;
    }
    case EM_SETSEL:
      TCustomMemo::DefaultHandler(M);
      SetSelectionNotify();
      return;
    case WM_CHAR: {
      uint8_t ch = uint8_t(M.WParam);
      if (ch == 3 || ch == 22 || ch == 24) break;
      int s = SelStart(), e = s + SelLength();
      // Backspace without a selection removes the character before the caret, so the protection
      // check has to cover that one. Plain typing at a bare caret checks an empty range and
      // passes.
      if (ch == VK_BACK && s == e) s = PrevChar(s);
      if (!AllowProtectedChange(s, e)) return;
      TCustomMemo::DefaultHandler(M);
      Perform(EM_SCROLLCARET, 0, 0); // typing keeps the caret in view
      return;
    }
    case WM_MOUSEWHEEL: {
      // Three lines a notch (the wheel delta is the high word, 120 a notch).
      int delta = int16_t(HIWORD(M.WParam));
      int lines = int(LineStarts().size());
      // Turning away by two notches, 240, moves the view 6 lines up. The division comes first, so
      // less than a full notch does nothing.
      FTopLine = std::clamp(FTopLine - delta / 120 * 3, 0, std::max(0, lines - 1));
      Invalidate();
      M.Result = 1;
      return;
    }
    case WM_KEYDOWN:
      if (M.WParam == VK_DELETE) {
        int s = SelStart(), e = s + SelLength();
        // Delete without a selection removes the character behind the caret, so that is the range
        // to check.
        if (s == e) e = NextChar(e);
        if (!AllowProtectedChange(s, e)) return;
      }
      TCustomMemo::DefaultHandler(M);
      Perform(EM_SCROLLCARET, 0, 0);
      SetSelectionNotify();
      return;
    case WM_CUT:
    case WM_COPY: {
      if (!SelLength()) break;
      if (M.Msg == WM_CUT && !AllowProtectedChange(SelStart(), SelStart() + SelLength())) return;
      // Kept for the destructor, which compares it with the clipboard. It has to be read before
      // the inherited handler runs, as a cut removes the selection.
      FClipText = SelText();
      break;
    }
    case WM_CLEAR:
    case WM_PASTE:
    case EM_REPLACESEL:
      if (!AllowProtectedChange(SelStart(), SelStart() + SelLength())) return;
      break;
    case WM_LBUTTONDOWN: {
      // The two halves are signed: with the mouse captured a point left of or above the control
      // has negative coordinates.
      TPoint p{int16_t(LOWORD(M.LParam)), int16_t(HIWORD(M.LParam))};
      int pos = int(Perform(EM_CHARFROMPOS, 0, LPARAM(&p)));
      bool shift = M.WParam & MK_SHIFT;
      MoveCaret(pos, shift);
      if (CanFocus() && !Focused()) SetFocus();
      SetSelectionNotify();
      return;
    }
    case EM_CHARFROMPOS:
    case EM_POSFROMCHAR: {
      // Rich edit: the point comes as a point record; the answer is the character index.
      TBitmap probe;
      TRect r = ClientRect();
      int firstPos = 0;
      {
        auto starts = LineStarts();
        // FTopLine can be past the last line after the text has shrunk; the layout then starts at
        // the beginning of the text.
        firstPos = FTopLine < int(starts.size()) ? starts[size_t(FTopLine)] : 0;
      }
      // Lay out from the first visible line and look for the point or the character.
      TRect area = FormatRect();
      if (M.Msg == EM_CHARFROMPOS) {
        auto* pt = reinterpret_cast<const TPoint*>(M.LParam);
        M.Result = pt ? RichEditHitTest(this, probe.Canvas(), area, firstPos, *pt, -1, nullptr) : 0;
      } else {
        auto* out = reinterpret_cast<TPoint*>(M.WParam);
        TPoint at;
        RichEditHitTest(this, probe.Canvas(), area, firstPos, TPoint{}, int(M.LParam), &at);
        if (out) *out = at;
        M.Result = MAKELPARAM(at.X, at.Y);
      }
      return;
    }
    case WM_SETCURSOR: break;
    default: break;
  }
  TCustomMemo::DefaultHandler(M);
}

// Registered for the text change so that formats follow every way the text can change.
static const bool RichEditHandlers = [] {
  TControl::RegisterMessageHandler(TCustomRichEdit::StaticClass(), CM_TEXTCHANGED, [](TControl* c, TMessage& m) {
    auto* r = static_cast<TCustomRichEdit*>(c);
    // Runs before the inherited handlers, so whatever they call on a text change already finds
    // formats that match the new text.
    RichEditTextChanged(r);
    c->DispatchInherited(TCustomRichEdit::StaticClass(), m);
  });
  return true;
}();

// ---- layout -----------------------------------------------------------------------------------------

namespace {
// A stretch of bytes of one line that is measured and drawn in one go. X is counted from the left
// edge of the layout, not of the canvas.
struct TRichPiece {
  int From, To, X, Width;
  uint16_t Fmt;
};
// One row on screen; a wrapped paragraph gives several with the same Para. Y counts from the top
// of the layout, and Ascent is the largest of its pieces, so that fonts of different size share a
// baseline. A negative BulletX means no bullet.
struct TRichLine {
  int From, To, Next; // bytes shown, and where the next line starts
  int Y, Height, Ascent;
  int Para;
  std::vector<TRichPiece> Pieces;
  int BulletX = -1;
};

void SetCanvasFont(TCanvas* C, const TRichCharFormat& F, int Ppi) {
  TFont& f = C->Font();
  f.SetName(F.Name.empty() ? TFont::DefaultName : F.Name);
  // A negative height asks for the character height without the font's internal leading, as point
  // sizes are meant. It is at least 1 because a height of 0 would select a default size.
  f.SetHeight(-std::max(1, TwipsToPixels(F.Height, Ppi)));
  f.SetStyle(F.Style);
  f.SetColor(F.Color);
  f.SetCharset(F.Charset);
  f.SetPitch(F.Pitch);
}

// Lays out the text from From (the start of a paragraph or of a line of one) into lines of at
// most Width pixels; stops before the line that would end below MaxHeight (never before the
// first one). Formats come from the control; positions are bytes of its text.
std::vector<TRichLine> LayoutRich(TCustomRichEdit* R, TCanvas* C, int Ppi, int Width, int From, int MaxHeight) {
  std::vector<TRichLine> lines;
  const std::string& t = R->Text();
  int len = int(t.size());
  auto starts = R->LineStarts();
  int para = int(std::upper_bound(starts.begin(), starts.end(), From) - starts.begin()) - 1;
  int y = 0;
  int pos = From;
  bool wrap = R->WordWrap();
  while (para < int(starts.size())) {
    int pStart = starts[size_t(para)];
    int pEnd = int(t.find_first_of("\r\n", size_t(pStart)));
    // When no break follows, the search result turns into -1 as an int, and the paragraph ends
    // with the text.
    if (pEnd < 0) pEnd = len;
    int next = para + 1 < int(starts.size()) ? starts[size_t(para) + 1] : len;
    const TRichParaFormat& pf = R->ParaFormat(para);
    // False when the layout starts inside a paragraph, as on a new printed page. Such a row gets
    // the indent of a continuation and no bullet.
    bool firstLine = pos == pStart;
    // The body runs at least once, so an empty paragraph still gives a line that takes up height
    // and can hold the caret.
    do {
      TRichLine line{pos, pos, next, y, 0, 0, para, {}};
      int indent = TwipsToPixels(firstLine ? pf.FirstIndent : pf.FirstIndent + pf.LeftIndent, Ppi);
      int right = Width - TwipsToPixels(pf.RightIndent, Ppi);
      if (pf.Numbering == nsBullet && firstLine) {
        line.BulletX = TwipsToPixels(pf.FirstIndent, Ppi);
        // Keeps at least 200 twips, the same 10 points that SetNumbering asks for, between bullet
        // and text.
        indent = TwipsToPixels(pf.FirstIndent + std::max(pf.LeftIndent, 200), Ppi);
      }
      int x = indent;
      int i = pos;
      int lastBreak = -1; // piece index after which the line may break
      while (i < pEnd) {
        // A piece: one format, up to and including the next blank, or one tab.
        uint16_t fmtIndex = 0;
        const TRichCharFormat& f = R->CharFormatAt(i);
        int j = i;
        if (t[size_t(i)] == '\t') {
          j = i + 1;
        } else {
          // The byte at i always matches its own format, so a piece has at least one byte and the
          // outer loop moves on. Ending after a blank gives the places where a line may break.
          while (j < pEnd && t[size_t(j)] != '\t' && R->CharFormatAt(j) == f) {
            ++j;
            if (t[size_t(j - 1)] == ' ') break;
          }
        }
        SetCanvasFont(C, f, Ppi);
        int w;
        if (t[size_t(i)] == '\t') {
          int stop = 0;
          // Takes the first listed stop to the right of x, so the stops have to be in ascending
          // order.
          for (int tab : pf.Tabs)
            if (TwipsToPixels(tab, Ppi) > x) {
              stop = TwipsToPixels(tab, Ppi);
              break;
            }
          if (!stop) {
            // Without a set stop there is one each half inch: at 96 per inch the step is 48
            // pixels, and from x = 50 the tab goes to (50 / 48 + 1) * 48 = 96.
            int step = std::max(1, TwipsToPixels(720, Ppi));
            stop = (x / step + 1) * step;
          }
          w = stop - x;
        } else {
          std::string piece = t.substr(size_t(i), size_t(j - i));
          std::string shown = piece;
          while (!shown.empty() && shown.back() == ' ') shown.pop_back();
          w = C->TextWidth(piece);
          // Blanks at the end of a piece may hang over the right edge and don't push the word to
          // the next row. The first piece of a row is always taken, so a row can't stay empty
          // because of a long word.
          if (wrap && x + C->TextWidth(shown) > right && !line.Pieces.empty()) {
            // Break after the last blank or tab; a word longer than the line stays on its own.
            if (lastBreak >= 0) {
              // A word of several formats consists of several pieces. Those behind the last blank
              // are taken off again, so that the whole word moves to the next row.
              line.Pieces.resize(size_t(lastBreak) + 1);
              i = line.Pieces.back().To;
            }
            break;
          }
        }
        TTextMetric tm = C->GetTextMetrics();
        line.Ascent = std::max(line.Ascent, tm.tmAscent);
        line.Height = std::max(line.Height, tm.tmHeight);
        (void)fmtIndex;
        line.Pieces.push_back({i, j, x, w, 0});
        if (t[size_t(j - 1)] == ' ' || t[size_t(j - 1)] == '\t') lastBreak = int(line.Pieces.size()) - 1;
        x += w;
        i = j;
      }
      if (line.Pieces.empty() && i < pEnd) {
        // Nothing fitted: one piece goes on anyway.
        i = pEnd;
      }
      line.To = line.Pieces.empty() ? i : line.Pieces.back().To;
      if (line.Pieces.empty()) {
        // An empty row takes its height from a font too: that of the byte before it when it is an
        // empty paragraph behind other text.
        SetCanvasFont(C, R->CharFormatAt(pos > 0 && pos == pEnd ? pos - 1 : pos), Ppi);
        TTextMetric tm = C->GetTextMetrics();
        line.Ascent = tm.tmAscent;
        line.Height = tm.tmHeight;
      }
      // A finished paragraph goes on behind its line break, an unfinished one at the first byte
      // that wasn't placed.
      line.Next = line.To >= pEnd ? next : line.To;
      // Alignment moves the pieces within the line.
      int used = line.Pieces.empty() ? indent : line.Pieces.back().X + line.Pieces.back().Width;
      if (!line.Pieces.empty()) {
        const TRichPiece& last = line.Pieces.back();
        std::string tail = t.substr(size_t(last.From), size_t(last.To - last.From));
        int trimmed = int(tail.size());
        while (trimmed > 0 && tail[size_t(trimmed) - 1] == ' ') --trimmed;
        SetCanvasFont(C, R->CharFormatAt(last.From), Ppi);
        // Trailing blanks are left out of the width, or right-aligned and centred rows would look
        // shifted to the left. With right at 200 and 120 used, centring moves the row by 40.
        used = last.X + C->TextWidth(tail.substr(0, size_t(trimmed)));
      }
      int shift = 0;
      if (pf.Alignment == taRightJustify)
        shift = std::max(0, right - used);
      else if (pf.Alignment == taCenter)
        shift = std::max(0, (right - used) / 2);
      for (auto& p : line.Pieces) p.X += shift;
      // A negative MaxHeight means no limit. The first line is kept even when it is too tall, so
      // that a caller going page by page always gets ahead.
      if (MaxHeight >= 0 && y + line.Height > MaxHeight && !lines.empty()) return lines;
      y += line.Height;
      lines.push_back(std::move(line));
      pos = lines.back().Next;
      firstLine = false;
    } while (pos < next && pos < pEnd);
    if (para + 1 >= int(starts.size())) break;
    ++para;
    pos = starts[size_t(para)];
  }
  return lines;
}

void DrawLines(TCustomRichEdit* R, TCanvas* C, int Ppi, const std::vector<TRichLine>& Lines, TPoint Origin, int SelFrom,
               int SelTo) {
  const std::string& t = R->Text();
  C->Brush().SetStyle(bsClear);
  for (const TRichLine& l : Lines) {
    // The baseline is the same for the whole row; each piece is drawn from this line minus the
    // ascent of its own font.
    int base = Origin.Y + l.Y + l.Ascent;
    if (l.BulletX >= 0) {
      SetCanvasFont(C, R->CharFormatAt(l.From), Ppi);
      TTextMetric tm = C->GetTextMetrics();
      C->TextOut(Origin.X + l.BulletX, base - tm.tmAscent, "\xE2\x80\xA2");
    }
    for (const TRichPiece& p : l.Pieces) {
      // A tab is only a gap that the layout already put into the X of the next piece.
      if (t[size_t(p.From)] == '\t') continue;
      const TRichCharFormat& f = R->CharFormatAt(p.From);
      SetCanvasFont(C, f, Ppi);
      TTextMetric tm = C->GetTextMetrics();
      int top = base - tm.tmAscent;
      std::string s = t.substr(size_t(p.From), size_t(p.To - p.From));
      // Draws the piece in up to three parts. For bytes 10 to 20 and a selection of 12 to 15, a is
      // 2 and b is 5. An empty selection, such as the 0, 0 that printing passes, never gets here.
      if (SelFrom < SelTo && p.From < SelTo && p.To > SelFrom) {
        // The selected part in the highlight colours.
        int a = std::max(p.From, SelFrom) - p.From, b = std::min(p.To, SelTo) - p.From;
        int xa = Origin.X + p.X + C->TextWidth(s.substr(0, size_t(a)));
        int xb = Origin.X + p.X + C->TextWidth(s.substr(0, size_t(b)));
        C->Brush().SetStyle(bsSolid);
        C->Brush().SetColor(clHighlight);
        C->FillRect(TRect{xa, Origin.Y + l.Y, xb, Origin.Y + l.Y + l.Height});
        C->Brush().SetStyle(bsClear);
        C->TextOut(Origin.X + p.X, top, s.substr(0, size_t(a)));
        C->Font().SetColor(clHighlightText);
        C->TextOut(xa, top, s.substr(size_t(a), size_t(b - a)));
        // The highlight colour has to be taken back before the part behind the selection is drawn.
        C->Font().SetColor(f.Color);
        C->TextOut(xb, top, s.substr(size_t(b)));
      } else {
        C->TextOut(Origin.X + p.X, top, s);
      }
    }
  }
}
} // namespace

int RichEditTextHeight(TCustomRichEdit* R, TCanvas* C, int Ppi, int Width) {
  auto lines = LayoutRich(R, C, Ppi, Width, 0, -1);
  return lines.empty() ? 0 : lines.back().Y + lines.back().Height;
}

// Character under Pt (Char < 0), or the top-left point of character Char, for text laid out from
// From inside Area.
int RichEditHitTest(TCustomRichEdit* R, TCanvas* C, const TRect& Area, int From, TPoint Pt, int Char, TPoint* At) {
  auto lines = LayoutRich(R, C, ScreenPixelsPerInch, Area.Width(), From, -1);
  const std::string& t = R->Text();
  if (lines.empty()) {
    if (At) *At = TPoint{Area.Left, Area.Top};
    return 0;
  }
  if (Char >= 0) {
    for (const TRichLine& l : lines) {
      // Goes on to later rows while the character lies behind this one. The last row takes
      // whatever is left, so the end of the text has a place as well.
      if (Char > l.To && Char >= l.Next && &l != &lines.back()) continue;
      int x = l.Pieces.empty() ? 0 : l.Pieces.front().X;
      for (const TRichPiece& p : l.Pieces) {
        if (Char < p.From) break;
        SetCanvasFont(C, R->CharFormatAt(p.From), ScreenPixelsPerInch);
        // Each piece that starts at or before the character overwrites x, so the last of them
        // decides. The width stops at the end of the piece.
        x = p.X + C->TextWidth(t.substr(size_t(p.From), size_t(std::min(Char, p.To) - p.From)));
      }
      if (At) *At = TPoint{Area.Left + x, Area.Top + l.Y};
      return Char;
    }
    return Char;
  }
  int y = Pt.Y - Area.Top, x = Pt.X - Area.Left;
  const TRichLine* line = &lines.back();
  // The first row whose bottom is below the point wins, so a point above the text falls in the
  // first row and one under it in the last.
  for (const TRichLine& l : lines)
    if (y < l.Y + l.Height) {
      line = &l;
      break;
    }
  int best = line->To;
  for (const TRichPiece& p : line->Pieces) {
    if (x >= p.X + p.Width) continue;
    SetCanvasFont(C, R->CharFormatAt(p.From), ScreenPixelsPerInch);
    for (int i = p.From; i < p.To;) {
      // Steps over whole UTF-8 characters, so the result never lies inside one. The middle of the
      // character decides: for one from 10 to 18 pixels, 13 gives the place before it and 14 the
      // place behind it.
      int n = i + 1;
      while (n < p.To && IsUtf8Continuation(t[size_t(n)])) ++n;
      int left = p.X + C->TextWidth(t.substr(size_t(p.From), size_t(i - p.From)));
      int right = p.X + C->TextWidth(t.substr(size_t(p.From), size_t(n - p.From)));
      if (x < (left + right) / 2) return i;
      i = n;
    }
    best = p.To;
    if (x < p.X + p.Width) return best;
  }
  if (x < (line->Pieces.empty() ? 0 : line->Pieces.front().X)) return line->From;
  return best;
}

int TCustomRichEdit::DrawRange(TCanvas* Canvas, int PixelsPerInch, const TRect& Area, int From, bool Render) {
  int len = int(Text().size());
  // From at or past the end returns the length, which tells a caller that nothing is left to draw.
  if (From >= len) return len;
  auto lines = LayoutRich(this, Canvas, PixelsPerInch, Area.Width(), From, Area.Height());
  if (Render) DrawLines(this, Canvas, PixelsPerInch, lines, TPoint{Area.Left, Area.Top}, 0, 0);
  return lines.empty() ? len : std::min(len, lines.back().Next);
}

TRect TCustomRichEdit::FormatRect() const {
  if (FHaveFormatRect) return FFormatRect;
  TRect r = ClientRect();
  return TRect{r.Left + 3, r.Top + 2, r.Right - 3, r.Bottom};
}

void TCustomRichEdit::PaintWindow(void* DC) {
  TRect clip = ClientRect();
  // The canvas is lent the device context for this paint only. Both ways out, normal and by
  // exception, have to unbind it, or it would go on pointing at a context that is no longer valid.
  BindCanvas(FCanvas.get(), DC, {0, 0}, &clip);
  try {
    TCanvas* C = FCanvas.get();
    TRect r = ClientRect();
    C->Brush().SetColor(Enabled() ? Color() : clBtnFace);
    C->Brush().SetStyle(bsSolid);
    C->FillRect(r);
    TRect edge = r;
    DrawEdge(C, edge, EDGE_SUNKEN, BF_RECT);
    auto starts = LineStarts();
    // The text may have shrunk since the last scroll; without the clamp the next line would index
    // past the starts.
    FTopLine = std::clamp(FTopLine, 0, int(starts.size()) - 1);
    int from = starts[size_t(FTopLine)];
    const TRect area = FormatRect();
    auto lines = LayoutRich(this, C, ScreenPixelsPerInch, area.Width(), from, r.Height());
    // Without the focus the selection is drawn only when HideSelection is off; an empty range of 0
    // to 0 switches the highlight off.
    bool showSel = Focused() || !HideSelection();
    int s = SelStart(), e = s + SelLength();
    DrawLines(this, C, ScreenPixelsPerInch, lines, TPoint{area.Left, area.Top}, showSel ? s : 0, showSel ? e : 0);
    // The caret is drawn here as a line, and only when nothing is selected. Its place is measured
    // on a separate canvas so that the fonts set for measuring don't disturb the one being
    // painted.
    if (Focused() && !SelLength()) {
      TBitmap probe;
      TPoint at;
      RichEditHitTest(this, probe.Canvas(), area, from, TPoint{}, FCaret, &at);
      int h = TwipsToPixels(CharFormatAt(FCaret > 0 ? FCaret - 1 : FCaret).Height, ScreenPixelsPerInch) * 5 / 4;
      C->Pen().SetColor(clWindowText);
      C->MoveTo(at.X, at.Y);
      C->LineTo(at.X, at.Y + h);
    }
  } catch (...) {
    UnbindCanvas(FCanvas.get());
    throw;
  }
  UnbindCanvas(FCanvas.get());
}

void TCustomRichEdit::Print(const std::string& Caption) {
  TPrinter* p = Printer();
  p->Title = Caption;
  p->BeginDoc();
  try {
    int ppiX = p->XDpi(), ppiY = p->YDpi();
    FORMATRANGE fr;
    fr.Canvas = p->Canvas();
    fr.PixelsPerInch = ppiY;
    // Page area in twips: PageRect when set, else the whole page.
    if (PageRect.Width() > 0 && PageRect.Height() > 0)
      fr.rc = TRect{PageRect.Left * 1440 / ppiX, PageRect.Top * 1440 / ppiY, PageRect.Right * 1440 / ppiX,
                    PageRect.Bottom * 1440 / ppiY};
    else
      fr.rc = TRect{0, 0, p->PageWidth() * 1440 / ppiX, p->PageHeight() * 1440 / ppiY};
    fr.rcPage = fr.rc;
    int len = int(Text().size());
    // A null range releases the formatting cache before and after the job, the way this message is
    // meant to be used.
    Perform(EM_FORMATRANGE, 0, 0);
    fr.chrg.cpMin = 0;
    fr.chrg.cpMax = -1;
    for (;;) {
      int next = int(Perform(EM_FORMATRANGE, 1, LPARAM(&fr)));
      // The result is where the next page starts. Checked before NewPage, so no blank page follows
      // the last text: results of 2100, 4300 and 5000 for 5000 bytes print three pages. A result
      // that doesn't advance ends the loop too.
      if (next >= len || next <= fr.chrg.cpMin) break;
      p->NewPage();
      fr.chrg.cpMin = next;
    }
    Perform(EM_FORMATRANGE, 0, 0);
  } catch (...) {
    Perform(EM_FORMATRANGE, 0, 0);
    // A failed job is aborted instead of ended, and the error goes on to the caller.
    p->Abort();
    throw;
  }
  p->EndDoc();
}

QX_IMPLEMENT_CLASS(TConversion, "ComCtrls")

QX_BEGIN_CLASS(TTextAttributes, "ComCtrls")
QX_END_CLASS(TTextAttributes)
QX_BEGIN_CLASS(TParaAttributes, "ComCtrls")
QX_END_CLASS(TParaAttributes)

QX_BEGIN_CLASS(TRichEdit, "ComCtrls")
PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
PublishInherited(b, "Alignment", &TCustomMemo::Alignment, &TCustomMemo::SetAlignment).Default(taLeftJustify);
PublishInherited(b, "Color", &TControl::Color, &TControl::SetColor).Default(clWindow);
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
PublishInherited(b, "Font", &TControl::Font, &TControl::SetFont);
b.Property("HideScrollBars", &TRichEdit::HideScrollBars, &TRichEdit::SetHideScrollBars).Default(true);
PublishInherited(b, "HideSelection", &TCustomEdit::HideSelection, &TCustomEdit::SetHideSelection).Default(true);
PublishInherited(b, "Lines", &TCustomMemo::Lines, &TCustomMemo::SetLines);
PublishInherited(b, "MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength).Default(0);
PublishInherited(b, "ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false);
PublishInherited(b, "ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
b.Property("PlainText", &TRichEdit::PlainText, &TRichEdit::SetPlainText).Default(false);
PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
PublishInherited(b, "ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly).Default(false);
PublishInherited(b, "ScrollBars", &TCustomMemo::ScrollBars, &TCustomMemo::SetScrollBars).Default(ssNone);
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
PublishInherited(b, "TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
    .Type(&TypeInfo_TTabOrder)
    .Default(-1);
PublishInherited(b, "TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishInherited(b, "WantTabs", &TCustomMemo::WantTabs, &TCustomMemo::SetWantTabs).Default(false);
PublishInherited(b, "WantReturns", &TCustomMemo::WantReturns, &TCustomMemo::SetWantReturns).Default(true);
PublishInherited(b, "WordWrap", &TCustomMemo::WordWrap, &TCustomMemo::SetWordWrap).Default(true);
PublishEvent(b, "OnChange", &TCustomEdit::OnChange);
PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
PublishEvent(b, "OnExit", &TWinControl::OnExit);
PublishEvent(b, "OnKeyDown", &TWinControl::OnKeyDown);
PublishEvent(b, "OnKeyPress", &TWinControl::OnKeyPress);
PublishEvent(b, "OnKeyUp", &TWinControl::OnKeyUp);
PublishEvent(b, "OnMouseDown", &TControl::OnMouseDown);
PublishEvent(b, "OnMouseMove", &TControl::OnMouseMove);
PublishEvent(b, "OnMouseUp", &TControl::OnMouseUp);
PublishEvent(b, "OnProtectChange", &TRichEdit::OnProtectChange);
PublishEvent(b, "OnResizeRequest", &TRichEdit::OnResizeRequest);
PublishEvent(b, "OnSaveClipboard", &TRichEdit::OnSaveClipboard);
PublishEvent(b, "OnSelectionChange", &TRichEdit::OnSelectionChange);
QX_END_CLASS(TRichEdit)
QX_IMPLEMENT_CLASS(TCustomRichEdit, "ComCtrls")
