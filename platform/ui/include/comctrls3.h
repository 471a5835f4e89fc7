// Rich edit, hot key box, animation and date-time picker.
// The rich edit keeps its text as the memo does (UTF-8, CR LF line breaks, byte positions) and,
// beside it, character formats per byte and paragraph formats per line; it lays out, paints and
// prints itself and reads and writes rich text (RTF) with its own converter.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "comctrls2.h"
#include "menus.h"
#include "rtl/sysutils.h"
#include "stdctrls.h"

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

  TNotifyEvent OnSelectionChange;
  TRichEditResizeEvent OnResizeRequest;
  TRichEditProtectChange OnProtectChange;
  TRichEditSaveClipboard OnSaveClipboard;

  // The document beside the text: formats of each byte and of each line.
  const TRichCharFormat& CharFormatAt(int Pos) const;
  const TRichCharFormat& DefaultFormat() const { return FDefault; }
  const TRichParaFormat& ParaFormat(int Line) const;
  // Replaces text and formats at once (the rich text reader).
  void SetDocument(const std::string& Text, const std::vector<TRichCharFormat>& Formats,
                   const std::vector<TRichParaFormat>& Paras);
  // Lays out and draws characters From.. on Canvas inside Area (pixels at PixelsPerInch);
  // answers the first character that did not fit.
  int DrawRange(TCanvas* Canvas, int PixelsPerInch, const TRect& Area, int From, bool Render);

 protected:
  void DefaultHandler(TMessage& Message) override;
  void PaintWindow(void* DC) override;

 private:
  friend class TRichEditStrings;
  friend void RichEditTextChanged(TCustomRichEdit*);
  void SyncFormats();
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
  uint32_t FEventMask = 0;
  int FLastSelStart = 0, FLastSelEnd = 0, FTopLine = 0;
  uint16_t Intern(const TRichCharFormat& F);
};

class TRichEdit : public TCustomRichEdit {
  QX_CLASS(TRichEdit, TCustomRichEdit)
  using TCustomRichEdit::TCustomRichEdit;
};

// Rich text (RTF) in and out: the subset the rich edit stores. Text is UTF-8; bytes escaped in
// the document's code page (\ansicpg) are converted. Readers skip unknown control words and
// destinations; ReadRichText answers false when the input is not rich text.
struct TRichDocument {
  std::string Text;                     // CR LF line breaks
  std::vector<TRichCharFormat> Formats; // per byte of Text
  std::vector<TRichParaFormat> Paras;   // per line
};
bool ReadRichText(const std::string& Rtf, const TRichCharFormat& Default, TRichDocument& Doc);
std::string WriteRichText(const TRichDocument& Doc);

// ---- Hot key ----------------------------------------------------------------------------------

QX_ENUM(THKModifier, hkShift, hkCtrl, hkAlt, hkExt);
QX_SET(THKModifiers, THKModifier);
QX_ENUM(THKInvalidKey, hcNone, hcShift, hcCtrl, hcAlt, hcShiftCtrl, hcShiftAlt, hcCtrlAlt, hcShiftCtrlAlt);
QX_SET(THKInvalidKeys, THKInvalidKey);
enum : UINT { HKM_SETHOTKEY = WM_USER + 1, HKM_GETHOTKEY = WM_USER + 2, HKM_SETRULES = WM_USER + 3 };
enum : uint8_t { HOTKEYF_SHIFT = 1, HOTKEYF_CONTROL = 2, HOTKEYF_ALT = 4, HOTKEYF_EXT = 8 };

class TCustomHotKey : public TWinControl {
  QX_CLASS(TCustomHotKey, TWinControl)
  explicit TCustomHotKey(TComponent* AOwner);
  ~TCustomHotKey() override;
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool V);
  TShortCut HotKey() const;
  void SetHotKey(TShortCut V);
  THKInvalidKeys InvalidKeys() const { return FInvalidKeys; }
  void SetInvalidKeys(THKInvalidKeys V);
  THKModifiers Modifiers() const { return FModifiers; }
  void SetModifiers(THKModifiers V);
  // The fixed height the box keeps with AutoSize.
  int FixedHeight();
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

 protected:
  void DefaultHandler(TMessage& Message) override;
  void PaintWindow(void* DC) override;

 private:
  void SetRawHotKey(uint16_t Key, uint8_t Flags);
  uint8_t ApplyRules(uint8_t Flags) const;
  std::unique_ptr<TControlCanvas> FCanvas;
  bool FAutoSize = true;
  THKInvalidKeys FInvalidKeys;
  THKModifiers FModifiers;
  uint16_t FKey = 0;
  uint8_t FFlags = 0;
};

class THotKey : public TCustomHotKey {
  QX_CLASS(THotKey, TCustomHotKey)
  using TCustomHotKey::TCustomHotKey;
};

// ---- Animation ---------------------------------------------------------------------------------

QX_ENUM(TCommonAVI, aviNone, aviFindFolder, aviFindFile, aviFindComputer, aviCopyFiles, aviCopyFile, aviRecycleFile,
        aviEmptyRecycle, aviDeleteFile);

class TAnimate : public TWinControl {
  QX_CLASS(TAnimate, TWinControl)
  explicit TAnimate(TComponent* AOwner);
  ~TAnimate() override;
  bool Active() const { return FActive; }
  void SetActive(bool V);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool V);
  bool Center() const { return FCenter; }
  void SetCenter(bool V) {
    FCenter = V;
    Invalidate();
  }
  TCommonAVI CommonAVI() const { return FCommonAVI; }
  void SetCommonAVI(TCommonAVI V);
  const std::string& FileName() const { return FFileName; }
  void SetFileName(const std::string& V);
  int FrameCount() const { return FFrameCount; }
  int FrameHeight() const { return FFrameHeight; }
  int FrameWidth() const { return FFrameWidth; }
  bool Open() const { return FOpen; }
  void SetOpen(bool V);
  int Repetitions() const { return FRepetitions; }
  void SetRepetitions(int V);
  int StartFrame() const { return FStartFrame; }
  void SetStartFrame(int V);
  int StopFrame() const { return FStopFrame; }
  void SetStopFrame(int V);
  bool Timers() const { return FTimers; }
  void SetTimers(bool V) { FTimers = V; }
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool V) {
    FTransparent = V;
    Invalidate();
  }
  // Plays frames FromFrame..ToFrame (from 1) Count times, 0 endlessly.
  void Play(int FromFrame, int ToFrame, int Count);
  void Reset();
  void Seek(int Frame);
  void Stop();
  // The frame on show, counted from 0 as the clip numbers them (-1 when closed).
  int CurrentFrame() const { return FCurrent; }
  // Milliseconds each frame shows.
  static constexpr int FrameInterval = 50;
  TNotifyEvent OnOpen, OnClose, OnStart, OnStop;

 protected:
  virtual void DoOpen();
  virtual void DoClose();
  virtual void DoStart();
  virtual void DoStop();
  void DefaultHandler(TMessage& Message) override;
  void PaintWindow(void* DC) override;
  void Loaded() override;

 private:
  void OpenClip();
  void CloseClip();
  void CheckOpen();
  void Advance();
  void StopTimer();
  std::unique_ptr<TControlCanvas> FCanvas;
  bool FActive = false, FAutoSize = true, FCenter = true, FOpen = false, FTimers = false, FTransparent = true;
  bool FActivateAfterLoad = false, FTimerOn = false;
  TCommonAVI FCommonAVI = aviNone;
  std::string FFileName;
  int FFrameCount = 0, FFrameHeight = 0, FFrameWidth = 0, FRepetitions = 0, FStartFrame = 1, FStopFrame = 0;
  int FCurrent = -1, FPlayFrom = 0, FPlayTo = 0, FPlaysLeft = 0;
};

// Draws frame Frame (0-based) of a common clip into Canvas at (X, Y); the size of its frames and
// their count come from CommonAVIInfo.
bool CommonAVIInfo(TCommonAVI Clip, int& Frames, int& Width, int& Height);
void DrawCommonAVIFrame(TCanvas* Canvas, TCommonAVI Clip, int Frame, int X, int Y, TColor Back);

// ---- Date and time picker ----------------------------------------------------------------------

QX_EXCEPTION(EDateTimeError, Exception);
QX_ENUM(TDTCalAlignment, dtaLeft, dtaRight);
QX_ENUM(TDTDateFormat, dfShort, dfLong);
QX_ENUM(TDTDateMode, dmComboBox, dmUpDown);
QX_ENUM(TDateTimeKind, dtkDate, dtkTime);
QX_EVENT(TDTParseInputEvent,
         void(TObject* Sender, const std::string& UserString, TDateTime& DateAndTime, bool& AllowChange));

class TDateTimePicker;
class TDateTimeColors : public TPersistent {
  QX_CLASS(TDateTimeColors, TPersistent)
  TDateTimeColors() = default;
  explicit TDateTimeColors(TDateTimePicker* AOwner) : FOwner(AOwner) {}
  void Assign(TPersistent* Source) override;
  TColor BackColor() const { return FColors[0]; }
  void SetBackColor(TColor V) { SetColor(0, V); }
  TColor TextColor() const { return FColors[1]; }
  void SetTextColor(TColor V) { SetColor(1, V); }
  TColor TitleBackColor() const { return FColors[2]; }
  void SetTitleBackColor(TColor V) { SetColor(2, V); }
  TColor TitleTextColor() const { return FColors[3]; }
  void SetTitleTextColor(TColor V) { SetColor(3, V); }
  TColor MonthBackColor() const { return FColors[4]; }
  void SetMonthBackColor(TColor V) { SetColor(4, V); }
  TColor TrailingTextColor() const { return FColors[5]; }
  void SetTrailingTextColor(TColor V) { SetColor(5, V); }

 private:
  void SetColor(int Index, TColor V);
  TDateTimePicker* FOwner = nullptr;
  TColor FColors[6] = {clWindow, clWindowText, clActiveCaption, clWhite, clWhite, clInactiveCaptionText};
};

// Picker notifications, sent to the control as CN_NOTIFY-like messages of their own.
enum : UINT {
  DTM_SETSYSTEMTIME = 0x1002,
  DTM_GETSYSTEMTIME = 0x1001,
  DTM_SETRANGE = 0x1004,
  CN_DTCHANGE = 0xBC00 + 0x61,
  CN_DTUSERSTRING = 0xBC00 + 0x62,
  CN_DTDROPDOWN = 0xBC00 + 0x63,
  CN_DTCLOSEUP = 0xBC00 + 0x64,
};

class TDateTimePicker : public TWinControl {
  QX_CLASS(TDateTimePicker, TWinControl)
  explicit TDateTimePicker(TComponent* AOwner);
  ~TDateTimePicker() override;
  TDTCalAlignment CalAlignment() const { return FCalAlignment; }
  void SetCalAlignment(TDTCalAlignment V) { FCalAlignment = V; }
  TDateTimeColors* CalColors() const { return FCalColors.get(); }
  void SetCalColors(TDateTimeColors* V) { FCalColors->Assign(V); }
  TDateTime Date() const; // the whole days of the value
  void SetDate(TDateTime V);
  TDateTime Time() const; // the fraction of the day
  void SetTime(TDateTime V);
  TDateTime DateTime() const { return FDateTime; }
  void SetDateTime(TDateTime V);
  bool Checked() const { return FChecked; }
  void SetChecked(bool V);
  TDTDateFormat DateFormat() const { return FDateFormat; }
  void SetDateFormat(TDTDateFormat V) {
    FDateFormat = V;
    Invalidate();
  }
  TDTDateMode DateMode() const { return FDateMode; }
  void SetDateMode(TDTDateMode V) {
    FDateMode = V;
    Invalidate();
  }
  TDateTimeKind Kind() const { return FKind; }
  void SetKind(TDateTimeKind V) {
    FKind = V;
    FField = 0;
    Invalidate();
  }
  TDateTime MaxDate() const { return FMaxDate; }
  void SetMaxDate(TDateTime V);
  TDateTime MinDate() const { return FMinDate; }
  void SetMinDate(TDateTime V);
  bool ParseInput() const { return FParseInput; }
  void SetParseInput(bool V) { FParseInput = V; }
  bool ShowCheckbox() const { return FShowCheckbox; }
  void SetShowCheckbox(bool V);
  // What the field shows ("" for no date).
  std::string DisplayText() const;
  // True while the field shows no date (the check box cleared, or a refused typed text).
  bool Empty() const { return FEmpty; }
  bool DroppedDown() const { return FDroppedDown; }
  TNotifyEvent OnChange, OnCloseUp, OnDropDown;
  TDTParseInputEvent OnUserInput;

 protected:
  void DefaultHandler(TMessage& Message) override;
  void PaintWindow(void* DC) override;

 private:
  friend class TDateTimeColors;
  // The value the field would take from the user: checks the limits like the native field.
  bool FieldAccepts(TDateTime V) const;
  void FieldChanged(TDateTime V);
  void StepField(int Delta);
  std::unique_ptr<TControlCanvas> FCanvas;
  std::unique_ptr<TDateTimeColors> FCalColors;
  TDTCalAlignment FCalAlignment = dtaLeft;
  TDTDateFormat FDateFormat = dfShort;
  TDTDateMode FDateMode = dmComboBox;
  TDateTimeKind FKind = dtkDate;
  TDateTime FDateTime = 0, FMaxDate = 0, FMinDate = 0;
  bool FChecked = true, FParseInput = false, FShowCheckbox = false, FEmpty = false, FDroppedDown = false;
  int FField = 0;     // the field the arrows step: day/month/year or hour/minute/second
  std::string FTyped; // text typed with ParseInput
};
