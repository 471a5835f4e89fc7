// The rich edit keeps its text as the memo does (UTF-8, CR LF line breaks, byte positions) and,
// beside it, character formats per byte and paragraph formats per line; it lays out, paints and
// prints itself and reads and writes rich text (RTF) with its own converter.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/menus.h"
#include "rtl/sysutils.h"
#include "ui/stdctrls.h"

// Rich edit messages.
enum : UINT {
  EM_POSFROMCHAR = 0x00D6,
  EM_CHARFROMPOS = 0x00D7,
  EM_EXGETSEL = WM_USER + 52,
  EM_EXLIMITTEXT = WM_USER + 53,
  EM_EXLINEFROMCHAR = WM_USER + 54,
  EM_EXSETSEL = WM_USER + 55,
  EM_FINDTEXT = WM_USER + 56,
  EM_FORMATRANGE = WM_USER + 57,
  EM_GETCHARFORMAT = WM_USER + 58,
  EM_GETEVENTMASK = WM_USER + 59,
  EM_GETPARAFORMAT = WM_USER + 61,
  EM_GETSELTEXT = WM_USER + 62,
  EM_REQUESTRESIZE = WM_USER + 65,
  EM_SETBKGNDCOLOR = WM_USER + 67,
  EM_SETCHARFORMAT = WM_USER + 68,
  EM_SETEVENTMASK = WM_USER + 69,
  EM_SETPARAFORMAT = WM_USER + 71,
  EM_GETTEXTRANGE = WM_USER + 75,
};
// Rich edit notifications (WM_NOTIFY codes) and the event mask bits that enable them.
enum : UINT { EN_PROTECTED = 0x0704, EN_REQUESTRESIZE = 0x0701, EN_SELCHANGE = 0x0702, EN_SAVECLIPBOARD = 0x0708 };
enum : uint32_t { ENM_CHANGE = 1, ENM_PROTECTED = 0x200000, ENM_REQUESTRESIZE = 0x40000, ENM_SELCHANGE = 0x80000 };

struct CHARRANGE {
  int32_t cpMin = 0, cpMax = 0;
};
struct FINDTEXTA {
  CHARRANGE chrg;
  const char* lpstrText = nullptr;
};
struct TEXTRANGEA {
  CHARRANGE chrg;
  char* lpstrText = nullptr;
};
// Find flags: FR_DOWN is implied; whole word and match case as the find dialog has them.
enum : uint32_t { FR_DOWN = 1, FR_WHOLEWORD = 2, FR_MATCHCASE = 4 };

enum : uint32_t {
  CFM_BOLD = 1,
  CFM_ITALIC = 2,
  CFM_UNDERLINE = 4,
  CFM_STRIKEOUT = 8,
  CFM_PROTECTED = 16,
  CFM_CHARSET = 0x08000000,
  CFM_FACE = 0x20000000,
  CFM_COLOR = 0x40000000,
  CFM_SIZE = 0x80000000,
  CFE_BOLD = 1,
  CFE_ITALIC = 2,
  CFE_UNDERLINE = 4,
  CFE_STRIKEOUT = 8,
  CFE_PROTECTED = 16,
  CFE_AUTOCOLOR = 0x40000000,
};
enum : WPARAM { SCF_DEFAULT = 0, SCF_SELECTION = 1, SCF_ALL = 4 };
// Character format: height in twips, face name in UTF-8.
struct CHARFORMATA {
  uint32_t cbSize = sizeof(CHARFORMATA);
  uint32_t dwMask = 0, dwEffects = 0;
  int32_t yHeight = 0, yOffset = 0;
  TColor crTextColor = 0;
  uint8_t bCharSet = 0, bPitchAndFamily = 0;
  char szFaceName[32] = {};
};
enum : uint32_t {
  PFM_STARTINDENT = 1,
  PFM_RIGHTINDENT = 2,
  PFM_OFFSET = 4,
  PFM_ALIGNMENT = 8,
  PFM_TABSTOPS = 16,
  PFM_NUMBERING = 32,
};
enum : uint16_t { PFA_LEFT = 1, PFA_RIGHT = 2, PFA_CENTER = 3, PFA_JUSTIFY = 4, PFN_BULLET = 1 };
constexpr int MAX_TAB_STOPS = 32;
// Paragraph format: indents in twips (start = first line, offset = other lines relative to it).
struct PARAFORMAT {
  uint32_t cbSize = sizeof(PARAFORMAT);
  uint32_t dwMask = 0;
  uint16_t wNumbering = 0, wReserved = 0;
  int32_t dxStartIndent = 0, dxRightIndent = 0, dxOffset = 0;
  uint16_t wAlignment = PFA_LEFT;
  int16_t cTabCount = 0;
  int32_t rgxTabs[MAX_TAB_STOPS] = {};
};
// EM_FORMATRANGE: draws characters chrg of the control on Canvas inside rc (twips); answers the
// first character that did not fit. A null record releases the formatting cache.
struct FORMATRANGE {
  TCanvas* Canvas = nullptr;
  int PixelsPerInch = 96;
  TRect rc, rcPage;
  CHARRANGE chrg;
  bool Render = true;
};

// One character format and one paragraph format of the document.
struct TRichCharFormat {
  std::string Name;
  int Height = 200;            // twips
  TColor Color = clWindowText; // clWindowText: the automatic colour
  TFontStyles Style;
  TFontPitch Pitch = fpDefault;
  uint8_t Charset = DEFAULT_CHARSET;
  bool Protected = false;
  bool operator==(const TRichCharFormat&) const = default;
};
QX_ENUM(TNumberingStyle, nsNone, nsBullet);
struct TRichParaFormat {
  TAlignment Alignment = taLeftJustify;
  bool Justify = false;
  int FirstIndent = 0, LeftIndent = 0, RightIndent = 0; // twips; LeftIndent is relative to FirstIndent
  TNumberingStyle Numbering = nsNone;
  std::vector<int> Tabs; // twips
  bool operator==(const TRichParaFormat&) const = default;
};

class TCustomRichEdit;
struct TRichDocument;
QX_ENUM(TAttributeType, atSelected, atDefaultText);
QX_ENUM(TConsistentAttribute, caBold, caColor, caFace, caItalic, caSize, caStrikeOut, caUnderline, caProtected);
QX_SET(TConsistentAttributes, TConsistentAttribute);

class TTextAttributes : public TPersistent {
  QX_CLASS(TTextAttributes, TPersistent)
  TTextAttributes(TCustomRichEdit* AOwner, TAttributeType AttributeType);
  void Assign(TPersistent* Source) override;
  void AssignTo(TPersistent* Dest) const;
  uint8_t Charset() const;
  void SetCharset(uint8_t V);
  TColor Color() const;
  void SetColor(TColor V);
  TConsistentAttributes ConsistentAttributes() const;
  std::string Name() const;
  void SetName(const std::string& V);
  TFontPitch Pitch() const;
  void SetPitch(TFontPitch V);
  bool Protected() const;
  void SetProtected(bool V);
  int Size() const; // points
  void SetSize(int V);
  int Height() const; // pixels at the screen's resolution
  void SetHeight(int V);
  TFontStyles Style() const;
  void SetStyle(TFontStyles V);

 private:
  CHARFORMATA Get() const;
  void Set(const CHARFORMATA& F);
  TCustomRichEdit* FRichEdit;
  TAttributeType FType;
};

class TParaAttributes : public TPersistent {
  QX_CLASS(TParaAttributes, TPersistent)
  explicit TParaAttributes(TCustomRichEdit* AOwner);
  void Assign(TPersistent* Source) override;
  TAlignment Alignment() const;
  void SetAlignment(TAlignment V);
  int FirstIndent() const; // points
  void SetFirstIndent(int V);
  int LeftIndent() const;
  void SetLeftIndent(int V);
  int RightIndent() const;
  void SetRightIndent(int V);
  TNumberingStyle Numbering() const;
  void SetNumbering(TNumberingStyle V);
  int Tab(int Index) const;
  void SetTab(int Index, int V);
  int TabCount() const;
  void SetTabCount(int V);

 private:
  PARAFORMAT Get() const;
  void Set(const PARAFORMAT& F);
  TCustomRichEdit* FRichEdit;
};

QX_ENUM(TSearchType, stWholeWord, stMatchCase);
QX_SET(TSearchTypes, TSearchType);
QX_EVENT(TRichEditResizeEvent, void(TObject* Sender, TRect Rect));
QX_EVENT(TRichEditProtectChange, void(TObject* Sender, int StartPos, int EndPos, bool& AllowChange));
QX_EVENT(TRichEditSaveClipboard, void(TObject* Sender, int NumObjects, int NumChars, bool& SaveClipboard));

// Reads and writes the bytes of a rich edit's streams; a descendant may convert them. The
// plain and the rich text readers of the edit work on what it hands over.
class TConversion : public TObject {
  QX_CLASS(TConversion, TObject)
  TConversion() = default;
  // Reads up to BufSize bytes into Buffer; answers how many were read.
  virtual int ConvertReadStream(TStream* Stream, char* Buffer, int BufSize);
  // Writes BufSize bytes of Buffer; answers how many were written.
  virtual int ConvertWriteStream(TStream* Stream, const char* Buffer, int BufSize);
};

class TCustomRichEdit : public TCustomMemo {
  QX_CLASS(TCustomRichEdit, TCustomMemo)
  explicit TCustomRichEdit(TComponent* AOwner);
  ~TCustomRichEdit() override;

  TTextAttributes* SelAttributes() const { return FSelAttributes.get(); }
  void SetSelAttributes(TTextAttributes* V) { FSelAttributes->Assign(V); }
  TTextAttributes* DefAttributes() const { return FDefAttributes.get(); }
  void SetDefAttributes(TTextAttributes* V) { FDefAttributes->Assign(V); }
  TParaAttributes* Paragraph() const { return FParagraph.get(); }
  bool PlainText() const { return FPlainText; }
  void SetPlainText(bool V) { FPlainText = V; }
  bool HideScrollBars() const { return FHideScrollBars; }
  void SetHideScrollBars(bool V) {
    FHideScrollBars = V;
    Invalidate();
  }
  // Printing area in printer pixels; empty: the whole page.
  TRect PageRect;

  void Clear();
  // Position of SearchStr within StartPos .. StartPos + Length, or -1.
  int FindText(const std::string& SearchStr, int StartPos, int Length, TSearchTypes Options);
  // Prints the text on the application's printer as a job named Caption.
  void Print(const std::string& Caption);
  virtual void RequestSize(const TRect& Rect);

  // The conversion class of a file extension (lower case, without the dot) for every rich
  // edit; "txt" and "rtf" are TConversion.
  static void RegisterConversionFormat(const std::string& Extension, TClass ConversionClass);
  // The class that converts a file of this extension for this edit: the registered one, else
  // DefaultConverter.
  virtual TClass ConversionClassFor(const std::string& Extension) const;
  TClass DefaultConverter() const { return FDefaultConverter; }
  void SetDefaultConverter(TClass V) { FDefaultConverter = V; }

  TNotifyEvent OnSelectionChange;
  TRichEditResizeEvent OnResizeRequest;
  TRichEditProtectChange OnProtectChange;
  TRichEditSaveClipboard OnSaveClipboard;

  // The document beside the text: formats of each byte and of each line.
  const TRichCharFormat& CharFormatAt(int Pos) const;
  const TRichCharFormat& DefaultFormat() const { return FDefault; }
  const TRichParaFormat& ParaFormat(int Line) const;
  // Replaces text and formats at once (the rich text reader).
  void SetDocument(const TRichDocument& Doc);
  // The edit's formats as the document's formats and runs (Doc.Text is left alone).
  void FormatRuns(TRichDocument& Doc) const;
  // Lays out and draws characters From.. on Canvas inside Area (pixels at PixelsPerInch);
  // answers the first character that did not fit.
  int DrawRange(TCanvas* Canvas, int PixelsPerInch, const TRect& Area, int From, bool Render);
  // The formatting rectangle: where the text is laid out and painted (EM_GETRECT,
  // EM_SETRECT, EM_SETRECTNP); 3 pixels in from the sides and 2 from the top unless set.
  TRect FormatRect() const;

 protected:
  // Formats a descendant supplies on demand (a colouring editor colours what is read or shown):
  // the formats of the bytes from DeferredFrom() on are stale until ProvideFormats has given them.
  // Every reader of the formats (CharFormatAt, painting, FormatRuns, the format messages) asks
  // for them first. Edits before that position move it with the text; an edit across it brings
  // it back to where the edit starts.
  void DeferFormats(int From);
  int DeferredFrom() const { return FDeferredFrom; }
  // Gives the formats of the bytes from DeferredFrom() up to at least Pos (and moves DeferredFrom
  // past them through FormatsProvided); the default one gives nothing and ends the deferral.
  virtual void ProvideFormats(int Pos);
  void FormatsProvided(int To);
  // An edit replaced the bytes Pre .. OldEnd with Pre .. NewEnd (after the formats followed it).
  virtual void TextEdited(int Pre, int OldEnd, int NewEnd);
  // The index of a format among the edit's formats (added when it is new). Indices stay valid
  // until the next call (which may renumber when there are very many formats).
  uint16_t FormatIndex(const TRichCharFormat& F) { return Intern(F); }
  // Gives the bytes From .. To the format of index Format (no message, no modified flag).
  void FillFormat(int From, int To, uint16_t Format);
  uint16_t FormatIndexAt(int Pos) const { return Pos >= 0 && Pos < int(FFormatOf.size()) ? FFormatOf[size_t(Pos)] : 0; }
  // Every byte the default format, every paragraph the default one, no formats chosen for typing.
  void ResetFormats();
  // A descendant's own attribute objects (made over this edit) in place of the class library's.
  void ReplaceAttributes(std::unique_ptr<TTextAttributes> Sel, std::unique_ptr<TTextAttributes> Def,
                         std::unique_ptr<TParaAttributes> Para);
  void DefaultHandler(TMessage& Message) override;
  void PaintWindow(void* DC) override;

 private:
  friend class TRichEditStrings;
  friend void RichEditTextChanged(TCustomRichEdit*);
  void SyncFormats();
  // Asks the descendant for deferred formats up to Pos.
  void NeedFormats(int Pos) const {
    if (Pos >= FDeferredFrom) const_cast<TCustomRichEdit*>(this)->Provide(Pos);
  }
  void Provide(int Pos);
  int LineOf(int Pos) const;
  void ApplyCharFormat(int From, int To, const CHARFORMATA& F);
  void FillCharFormat(const TRichCharFormat& R, CHARFORMATA& F, uint32_t Mask) const;
  void SetSelectionNotify();
  bool AllowProtectedChange(int From, int To);
  struct Layout;
  std::unique_ptr<TTextAttributes> FSelAttributes, FDefAttributes;
  std::unique_ptr<TParaAttributes> FParagraph;
  TRichCharFormat FDefault;
  std::vector<uint16_t> FFormatOf; // per byte: index into FFormats
  std::vector<TRichCharFormat> FFormats;
  std::vector<TRichParaFormat> FParas; // per line
  std::string FSyncedText;
  std::string FClipText;     // what the control last put on the clipboard
  bool FHavePending = false; // formats chosen for the next typed text
  TRichCharFormat FPending;
  bool FPlainText = false, FHideScrollBars = true, FResetFormats = false;
  TClass FDefaultConverter = nullptr;
  uint32_t FEventMask = 0;
  int FLastSelStart = 0, FLastSelEnd = 0, FTopLine = 0;
  TRect FFormatRect; // empty: the default one
  bool FHaveFormatRect = false;
  int FDeferredFrom = INT32_MAX; // formats from here on are still to come (ProvideFormats)
  bool FProviding = false;
  uint16_t Intern(const TRichCharFormat& F);
};

class TRichEdit : public TCustomRichEdit {
  QX_CLASS(TRichEdit, TCustomRichEdit)
  using TCustomRichEdit::TCustomRichEdit;
};

// Rich text (RTF) in and out: the subset the rich edit stores. Text is UTF-8; bytes escaped in
// the document's code page (\ansicpg) are converted. Readers skip unknown control words and
// destinations; ReadRichText answers false when the input is not rich text.
// Character formats come in runs: each run gives the bytes from its Start up to the next run's
// Start (the last one: to the end of Text) one of the distinct formats in Formats. The first
// run starts at 0; bytes no run covers have the default format.
struct TRichFormatRun {
  size_t Start = 0;
  uint32_t Format = 0; // index into TRichDocument::Formats
};
struct TRichDocument {
  std::string Text;                     // CR LF line breaks
  std::vector<TRichCharFormat> Formats; // the distinct formats the runs use
  std::vector<TRichFormatRun> Runs;     // in order of Start
  std::vector<TRichParaFormat> Paras;   // per line
  // The index of F in Formats (added when it is new).
  uint32_t FormatIndex(const TRichCharFormat& F);
  // Appends Bytes to Text in format Formats[Format], lengthening the last run when it has it.
  void Append(std::string_view Bytes, uint32_t Format);
  // The format of the byte at Pos (the default format past the runs).
  const TRichCharFormat& FormatAt(size_t Pos) const;
};
bool ReadRichText(const std::string& Rtf, const TRichCharFormat& Default, TRichDocument& Doc);
std::string WriteRichText(const TRichDocument& Doc);
