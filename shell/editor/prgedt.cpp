// The syntax-colouring editor control.
#include "editor/prgedt.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "rtl/classes.h"
#include "rtl/codepage.h"
#include "ui/clipbrd.h"

namespace qxeditor {

namespace {

bool IsBlankOrControl(std::string_view T) {
  return std::all_of(T.begin(), T.end(), [](char C) { return static_cast<unsigned char>(C) <= ' '; });
}

CHARFORMATA SlotFormat(const TStyleSlot& S) {
  CHARFORMATA F;
  F.dwMask = CFM_COLOR | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE;
  F.dwEffects = (S.Style.Contains(fsBold) ? CFE_BOLD : 0) | (S.Style.Contains(fsItalic) ? CFE_ITALIC : 0) |
                (S.Style.Contains(fsUnderline) ? CFE_UNDERLINE : 0);
  F.crTextColor = S.Color;
  return F;
}

TFontStyles ColourStyles(TFontStyles S) {
  TFontStyles R;
  for (TFontStyle X : {fsBold, fsItalic, fsUnderline})
    if (S.Contains(X)) R.Include(X);
  return R;
}

// How far the colouring goes at a time when it is asked for formats: a stop of the tokenizer is
// kept about this often (in bytes), for the colouring to go on from and the tests around an edit.
constexpr int kColourChunk = 4096;

} // namespace

tprgedt::tprgedt(TComponent* AOwner) : TCustomRichEdit(AOwner), FFonts(std::make_unique<TFont>()) {
  SetParserType(ptSQL);
  if (auto* P = dynamic_cast<TWinControl*>(AOwner)) SetParent(P);
  FPopup = std::make_unique<TPopupMenu>(nullptr);
  struct Entry {
    const char* Caption;
    void (tprgedt::*Handler)();
  } Items[] = {{"Copy", &tprgedt::PopupCopy},
               {"Paste", &tprgedt::PopupPaste},
               {"Cut", &tprgedt::PopupCut},
               {"-", nullptr},
               {"Select All", &tprgedt::PopupSelectAll}};
  for (const Entry& E : Items) {
    auto* Item = new TMenuItem(FPopup.get());
    Item->SetCaption(E.Caption);
    if (E.Handler) {
      Item->SetTag(static_cast<int>(&E - Items));
      Item->OnClick = TNotifyEvent::Bind<&tprgedt::PopupItemClick>(this);
    }
    FPopup->Items()->Add(Item);
  }
  SetPopupMenu(FPopup.get());
  Font()->SetColor(clBlack);
  SetWantReturns(true);
  SetWantTabs(true);
  SetWordWrap(false);
  SetHideScrollBars(false);
  SetScrollBars(ssBoth);
  InitSlots();
  FStops.assign(1, TCustomParser::TResume{});
}

tprgedt::~tprgedt() = default;

void tprgedt::PopupItemClick(TObject* Sender) {
  switch (static_cast<TMenuItem*>(Sender)->Tag()) {
    case 0: PopupCopy(); break;
    case 1: PopupPaste(); break;
    case 2: PopupCut(); break;
    case 4: PopupSelectAll(); break;
    default: break;
  }
}

void tprgedt::InitSlots() {
  const TColor Initial[StyleSlotCount - 1] = {RGB(0, 128, 128), RGB(128, 128, 128), RGB(255, 0, 255),
                                              RGB(0, 0, 255),   RGB(255, 255, 0),   RGB(255, 0, 0)};
  for (int I = 0; I < StyleSlotCount - 1; ++I) Slots[I] = TStyleSlot{Initial[I], TFontStyles()};
  Slots[slotDefault] = TStyleSlot{Font()->GetColor(), ColourStyles(Font()->GetStyle())};
  BuildFontTable();
}

void tprgedt::CreateWnd() {
  TCustomRichEdit::CreateWnd();
  Font()->SetColor(clBlack);
  InitSlots();
}

void tprgedt::SetParserType(TParserType V) {
  // The text keeps the colours of the tokenizer it was set with: what is still to colour is
  // coloured by it now.
  if (FParser && !Text().empty()) CharFormatAt(static_cast<int>(Text().size()) - 1);
  FParserType = V;
  if (V == ptXBase)
    FParser = std::make_unique<TQXParser>(this);
  else
    FParser = std::make_unique<TMSSQLParser>(this);
  FParser->OnToken = [this](std::string_view T, int K, void*, std::vector<int>& E, bool Eol) {
    FillToken(T, K, E, Eol);
  };
  FStops.assign(1, TCustomParser::TResume{});
}

int tprgedt::StyleOf(std::string_view Token, int Kind) const {
  switch (Kind) {
    case tokSymbol: return slotSymbol;
    case tokString: return slotString;
    case tokComment: return slotComment;
    case tokNone:
    case tokBlank:
      if (IsBlankOrControl(Token)) return slotDefault;
      break;
    default: break;
  }
  switch (FParser ? FParser->WordKind(Token) : 0) {
    case 1: return slotKeyword;
    case 2: return slotReserved;
    default: return slotDefault;
  }
}

void tprgedt::BuildFontTable() {
  FFontTable =
      "{\\rtf1{\\fonttbl{\\f0\\fcharset" + std::to_string(Font()->GetCharset()) + " " + Font()->GetName() + "}}";
}

std::string tprgedt::BuildRtfHeader() const {
  std::string Table = FFontTable + "{\\colortbl";
  for (const TStyleSlot& S : Slots) {
    TColor C = ColorToRGB(S.Color);
    Table += "\\red" + std::to_string(GetRValue(C)) + "\\green" + std::to_string(GetGValue(C)) + "\\blue" +
             std::to_string(GetBValue(C)) + ";";
  }
  std::string H = Table + "}\\f0\\fs" + std::to_string(Font()->GetSize() * 2) + "\\cf6";
  TFontStyles St = Font()->GetStyle();
  if (St.Contains(fsBold)) H += "\\b";
  if (St.Contains(fsItalic)) H += "\\i";
  if (St.Contains(fsUnderline)) H += "\\ul";
  return H + " ";
}

const std::string& tprgedt::Source() {
  if (FSourceStale) {
    FSource.reserve(Text().size() + 2);
    FSource.assign(Text());
    FSource += "\r\n";
    FSourceStale = false;
  }
  return FSource;
}

void tprgedt::InternSlots() {
  // A document of one character per slot, read as the rich edit reads rich text.
  std::string Doc = BuildRtfHeader();
  for (int Slot = 0; Slot < slotDefault; ++Slot) {
    Doc += "{\\cf" + std::to_string(Slot);
    if (Slots[Slot].Style.Contains(fsBold)) Doc += "\\b";
    if (Slots[Slot].Style.Contains(fsItalic)) Doc += "\\i";
    if (Slots[Slot].Style.Contains(fsUnderline)) Doc += "\\ul";
    Doc += " x}";
  }
  Doc += "x}";
  if (Doc != FSlotDocument || !(DefaultFormat() == FSlotDefault)) {
    TRichDocument D;
    ReadRichText(Doc, DefaultFormat(), D);
    for (int Slot = 0; Slot < StyleSlotCount; ++Slot) FSlotFormats[Slot] = D.FormatAt(static_cast<size_t>(Slot));
    FSlotDocument = std::move(Doc);
    FSlotDefault = DefaultFormat();
  }
  // Twice: a renumbering of the edit's formats on the way leaves the second round's indices good.
  for (int Round = 0; Round < 2; ++Round)
    for (int Slot = 0; Slot < StyleSlotCount; ++Slot) FSlotIndex[Slot] = FormatIndex(FSlotFormats[Slot]);
}

void tprgedt::FillToken(std::string_view Token, int Kind, std::vector<int>& Escapes, bool Eol) {
  Escapes.clear();
  const char* Base = FSource.data();
  const int Len = static_cast<int>(Text().size());
  // The NUL that stands for a missing line feed lies outside the text.
  if (Token.data() >= Base && Token.data() < Base + FSource.size() && !Token.empty()) {
    int Start = static_cast<int>(Token.data() - Base);
    const int End = Start + static_cast<int>(Token.size());
    if (Start > FFillPos) FillFormat(FFillPos, Start, FSlotIndex[slotDefault]);
    // The line feed of a line break: the break's format, the default slot's.
    if (Start > 0 && Base[Start] == '\n' && Base[Start - 1] == '\r') {
      FillFormat(Start, Start + 1, FSlotIndex[slotDefault]);
      ++Start;
    }
    if (Start < End) FillFormat(Start, End, FSlotIndex[StyleOf(Token, Kind)]);
    FFillPos = std::max(FFillPos, End);
  }
  if (Eol) {
    // The carriage return the token ends at: the first after what was coloured.
    const void* Cr = FFillPos < Len ? std::memchr(Base + FFillPos, '\r', static_cast<size_t>(Len - FFillPos)) : nullptr;
    if (Cr) {
      const int At = static_cast<int>(static_cast<const char*>(Cr) - Base);
      FillFormat(FFillPos, At + 1, FSlotIndex[slotDefault]);
      FFillPos = At + 1;
    }
  }
}

bool tprgedt::ColourFrom(TCustomParser::TResume& Resume, int StopAt) {
  InternSlots();
  Source();
  FFillPos = Resume.Pos;
  return FParser->ParseFrom(FSource, Resume, StopAt, nullptr);
}

TCustomParser::TResume tprgedt::ResumeBefore(int Pos) const {
  auto It = std::upper_bound(FStops.begin(), FStops.end(), Pos,
                             [](int P, const TCustomParser::TResume& R) { return P < R.Pos; });
  TCustomParser::TResume R = It == FStops.begin() ? TCustomParser::TResume{} : *(It - 1);
  if (!WordWrap() && Pos > 0) {
    // Without word wrap nothing is in force after a carriage return.
    const size_t Cr = Text().rfind('\r', static_cast<size_t>(Pos - 1));
    if (Cr != std::string::npos && static_cast<int>(Cr) + 1 > R.Pos) R = TCustomParser::TResume{static_cast<int>(Cr) + 1};
  }
  return R;
}

void tprgedt::Checkpoint(const TCustomParser::TResume& R) {
  auto It = std::lower_bound(FStops.begin(), FStops.end(), R.Pos,
                             [](const TCustomParser::TResume& S, int P) { return S.Pos < P; });
  if (It != FStops.end() && It->Pos == R.Pos)
    *It = R;
  else
    FStops.insert(It, R);
}

void tprgedt::ProvideFormats(int Pos) {
  if (!FParser) {
    TCustomRichEdit::ProvideFormats(Pos);
    return;
  }
  TCustomParser::TResume R = ResumeBefore(DeferredFrom());
  bool More = true;
  while (More && R.Pos <= Pos) {
    More = ColourFrom(R, R.Pos + kColourChunk);
    if (More) Checkpoint(R);
  }
  FormatsProvided(More ? R.Pos : INT32_MAX);
}

void tprgedt::TextEdited(int Pre, int OldEnd, int NewEnd) {
  TCustomRichEdit::TextEdited(Pre, OldEnd, NewEnd);
  FSourceStale = true;
  FLastEditPre = Pre;
  // A stop before the edit stands; one after it moves with the text; one inside it is gone.
  size_t Kept = 0;
  for (size_t I = 0; I < FStops.size(); ++I) {
    TCustomParser::TResume R = FStops[I];
    if (R.Pos > Pre) {
      if (R.Pos <= OldEnd) continue;
      R.Pos += NewEnd - OldEnd;
    }
    FStops[Kept++] = R;
  }
  FStops.resize(Kept);
}

void tprgedt::RecolourAll() {
  if (!FParser || FBusy) return;
  SuspendRedraw();
  // Callers read and write the text: the streams carry plain text.
  SetPlainText(true);
  ResetFormats();
  FStops.assign(1, TCustomParser::TResume{});
  FSourceStale = true;
  DeferFormats(0);
  ResumeRedraw();
  Invalidate();
}

bool tprgedt::ApplySlot(int From, int To, int Slot) {
  const int Len = static_cast<int>(Text().size());
  From = std::clamp(From, 0, Len);
  To = std::clamp(To, From, std::min(Len, DeferredFrom()));
  if (From >= To) return false; // text still to colour is coloured when it is read
  InternSlots();
  const uint16_t F = FSlotIndex[Slot];
  bool Differs = false;
  for (int I = From; I < To && !Differs; ++I) Differs = FormatIndexAt(I) != F;
  if (!Differs) return false;
  FillFormat(From, To, F);
  Invalidate();
  return true;
}

void tprgedt::LineBounds(int Pos, int& Start, int& End) const {
  const std::string& T = Text();
  const int Len = static_cast<int>(T.size());
  if (WordWrap()) {
    Start = 0;
    End = Len;
    return;
  }
  Pos = std::clamp(Pos, 0, Len);
  size_t S = Pos > 0 ? T.rfind('\n', static_cast<size_t>(Pos - 1)) : std::string::npos;
  Start = S == std::string::npos ? 0 : static_cast<int>(S) + 1;
  size_t E = T.find('\r', static_cast<size_t>(Pos));
  End = E == std::string::npos ? Len : static_cast<int>(E);
}

void tprgedt::RecolourLines(int From, int To) {
  if (!FParser || FBusy) return;
  SuspendRedraw();
  if (WordWrap()) {
    // Strings run over line ends: the whole text, from its start, as it is read.
    FStops.assign(1, TCustomParser::TResume{});
    DeferFormats(0);
  } else {
    int A = 0, B = 0, C = 0, D = 0;
    LineBounds(From, A, B);
    LineBounds(std::max(From, To), C, D);
    TCustomParser::TResume R = ResumeBefore(A);
    if (R.Pos < DeferredFrom()) ColourFrom(R, std::max(B, D));
  }
  ResumeRedraw();
  Invalidate();
}

bool tprgedt::IsSeparator(char C) const {
  return C == '\t' || C == '\n' || C == '\r' || C == ' ' ||
         (FParser && FParser->Symbols[static_cast<unsigned char>(C)]);
}

void tprgedt::WordAt(const std::string& T, int Pos, int& Start, int& Length) const {
  const int Len = static_cast<int>(T.size());
  if (Pos < 0 || Pos >= Len) {
    Start = std::clamp(Pos, 0, Len);
    Length = 0;
    return;
  }
  if (IsSeparator(T[static_cast<size_t>(Pos)])) {
    Start = Pos;
    Length = 1;
    return;
  }
  int A = Pos, B = Pos + 1;
  while (A > 0 && !IsSeparator(T[static_cast<size_t>(A - 1)])) --A;
  while (B < Len && !IsSeparator(T[static_cast<size_t>(B)])) ++B;
  Start = A;
  Length = B - A;
}

void tprgedt::ColourWord(const std::string& T, int Pos, int Kind) {
  int Start = 0, Length = 0;
  WordAt(T, Pos, Start, Length);
  if (Length == 0) return;
  const std::string_view Word = std::string_view(T).substr(static_cast<size_t>(Start), static_cast<size_t>(Length));
  int Slot = StyleOf(Word, Kind);
  // Outside strings and comments a separator keeps its own kind: blanks plain, symbols red.
  if (Kind != tokString && Kind != tokComment && Length == 1 && IsSeparator(Word[0]))
    Slot = (Word[0] == ' ' || Word[0] == '\t' || Word[0] == '\r' || Word[0] == '\n') ? slotDefault : slotSymbol;
  else if (Kind != tokString && Kind != tokComment)
    Slot = StyleOf(Word, tokWord);
  ApplySlot(Start, Start + Length, Slot);
}

void tprgedt::SetInsertionSlot(int Slot) {
  CHARFORMATA F = SlotFormat(Slots[Slot]);
  Perform(EM_SETCHARFORMAT, SCF_SELECTION, LPARAM(&F));
}

void tprgedt::RecolourEdit(const std::string& OldText, int EditPos, bool Deletion, int DeletedLength) {
  if (!FParser) return;
  // Text still to colour is coloured when it is read.
  if (EditPos >= DeferredFrom()) return;
  const std::string& New = Text();
  int A = 0, B = 0;
  LineBounds(EditPos, A, B);
  // The same line in the old text: it started at the same place and was longer or shorter by the edit.
  // With word wrap the line is the whole text: the texts themselves, and the tests begin at a stop
  // of the colouring before the edit.
  std::string OldCopy, NewCopy;
  TCustomParser::TResume Stop;
  const TCustomParser::TResume* From = nullptr;
  if (WordWrap()) {
    Stop = ResumeBefore(std::min(EditPos, FLastEditPre));
    if (Stop.Pos > 0) From = &Stop;
  } else {
    const int OldB = std::clamp(B + (Deletion ? DeletedLength : -1), A, static_cast<int>(OldText.size()));
    OldCopy = OldText.substr(static_cast<size_t>(std::min<int>(A, OldText.size())),
                             static_cast<size_t>(std::max(0, OldB - A)));
    NewCopy = New.substr(static_cast<size_t>(A), static_cast<size_t>(B - A));
  }
  const std::string& OldLine = WordWrap() ? OldText : OldCopy;
  const std::string& NewLine = WordWrap() ? New : NewCopy;
  const int Col = EditPos - A; // 0-based: the typed character, or where the deleted text was
  int OldKind, NewKind;
  if (Deletion) {
    OldKind = FParser->StateAt(OldLine, Col + DeletedLength, nullptr, From) & 0xFF;
    NewKind = Col > 0 ? FParser->StateAt(NewLine, Col, nullptr, From) & 0xFF : tokNone;
  } else if (Col > 0) {
    // The old line and the new one are the same up to the typed character.
    const auto [Before, After] = FParser->StatesAround(NewLine, Col, From);
    OldKind = Before & 0xFF;
    NewKind = After & 0xFF;
  } else {
    OldKind = tokNone;
    NewKind = FParser->StateAt(NewLine, Col + 1, nullptr, From) & 0xFF;
  }
  const bool Boundary = [&] {
    auto StrOrComment = [](int K) { return K == tokString || K == tokComment; };
    if (OldKind != NewKind && (StrOrComment(OldKind) || StrOrComment(NewKind))) return true;
    if (Deletion && DeletedLength >= 2) return true;
    // A comment may begin or end away from the edit (an asterisk that is no longer first on its
    // line, two ampersands joined by a symbol): compare the state the line ends in.
    const bool HasComments =
        !FParser->LineComment.empty() || !FParser->CommentStart.empty() || FParser->LineCommentChar != 0;
    return HasComments && FParser->StateAt(OldLine, static_cast<int>(OldLine.size()), nullptr, From) !=
                              FParser->StateAt(NewLine, static_cast<int>(NewLine.size()), nullptr, From);
  }();
  if (Boundary) {
    RecolourLines(EditPos, EditPos);
    return;
  }
  const int SelA = SelStart(), SelB = SelStart() + SelLength();
  SuspendRedraw();
  ++FEditDepth;
  if (Deletion) {
    if (EditPos > 0) ColourWord(New, EditPos - 1, NewKind);
    ColourWord(New, EditPos, NewKind);
  } else {
    const char Typed = New[static_cast<size_t>(EditPos)];
    if (IsSeparator(Typed)) {
      if (EditPos > 0 && !IsSeparator(New[static_cast<size_t>(EditPos - 1)])) ColourWord(New, EditPos - 1, OldKind);
      ColourWord(New, EditPos, NewKind);
      if (EditPos + 1 < static_cast<int>(New.size())) {
        const int AfterKind = FParser->StateAt(NewLine, Col + 2, nullptr, From) & 0xFF;
        if (!IsSeparator(New[static_cast<size_t>(EditPos + 1)])) ColourWord(New, EditPos + 1, AfterKind);
      }
    } else {
      ColourWord(New, EditPos, NewKind);
    }
  }
  --FEditDepth;
  SetSel(SelA, SelB);
  ResumeRedraw();
}

void tprgedt::FontWasChanged() {
  for (int I = 0; I < slotDefault; ++I) Slots[I].Style = ColourStyles(Font()->GetStyle());
  SuspendRedraw();
  CHARFORMATA F;
  F.dwMask = CFM_FACE | CFM_SIZE | CFM_CHARSET;
  F.yHeight = Font()->GetSize() * 20;
  F.bCharSet = Font()->GetCharset();
  std::snprintf(F.szFaceName, sizeof F.szFaceName, "%s", Font()->GetName().c_str());
  Perform(EM_SETCHARFORMAT, SCF_DEFAULT, LPARAM(&F));
  ResumeRedraw();
  Slots[slotDefault] = TStyleSlot{Font()->GetColor(), ColourStyles(Font()->GetStyle())};
  BuildFontTable();
  RecolourAll();
}

void tprgedt::PopupCopy() { Perform(WM_COPY, 0, 0); }
void tprgedt::PopupPaste() { Perform(WM_PASTE, 0, 0); }
void tprgedt::PopupCut() { Perform(WM_CUT, 0, 0); }
void tprgedt::PopupSelectAll() { SelectAll(); }

void tprgedt::WndProc(TMessage& M) {
  switch (M.Msg) {
    case WM_SETREDRAW:
      // Nested suspensions repaint once, at the outermost resume.
      // Painting waits for the message loop, so no window below needs to hear of it.
      if (M.WParam == 0) {
        ++FRedrawCount;
      } else if (FRedrawCount > 0) {
        if (--FRedrawCount == 0) {
          ++FRedrawResumes;
          Invalidate();
        }
      }
      return;
    case CM_TEXTCHANGED:
      TCustomRichEdit::WndProc(M);
      // Text set from outside (Text, Lines, the set-text message) is coloured whole.
      if (FEditDepth == 0 && !FBusy) RecolourAll();
      return;
    case CM_FONTCHANGED:
      TCustomRichEdit::WndProc(M);
      if (!FBusy) FontWasChanged();
      return;
    case WM_KEYDOWN:
      FPasteMode = false;
      if (M.WParam == VK_DELETE && !ReadOnly()) {
        const std::string Old = Text();
        const int S = SelStart(), Len = SelLength();
        ++FEditDepth;
        TCustomRichEdit::WndProc(M);
        --FEditDepth;
        const int Deleted = static_cast<int>(Old.size()) - static_cast<int>(Text().size());
        if (Deleted > 0) {
          if (Text().empty()) return;
          RecolourEdit(Old, std::min(S, static_cast<int>(Text().size())), true, Len > 0 ? Len : Deleted);
        }
        return;
      }
      ++FEditDepth;
      TCustomRichEdit::WndProc(M);
      --FEditDepth;
      return;
    case WM_CHAR: {
      const auto Ch = static_cast<uint8_t>(M.WParam);
      if (Ch == 22 || Ch == 24 || Ch == 3 || ReadOnly()) {
        ++FEditDepth;
        TCustomRichEdit::WndProc(M);
        --FEditDepth;
        return;
      }
      const std::string Old = Text();
      const int S = SelStart(), Len = SelLength();
      ++FEditDepth;
      TCustomRichEdit::WndProc(M);
      --FEditDepth;
      if (Text().empty() || (Text().size() == Old.size() && Text() == Old)) return;
      const int NewLen = static_cast<int>(Text().size());
      if (Ch == 8) {
        const int Deleted = static_cast<int>(Old.size()) - NewLen;
        RecolourEdit(Old, std::min(SelStart(), NewLen), true, Len > 0 ? Len : Deleted);
      } else if (Len > 0 || Ch == '\r') {
        // A replaced selection or a new line: the lines around the edit.
        RecolourLines(S, SelStart());
      } else {
        RecolourEdit(Old, std::max(0, SelStart() - static_cast<int>(NewLen - Old.size())), false, 0);
      }
      return;
    }
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
    case EM_REPLACESEL: {
      if (ReadOnly() && M.Msg != WM_CUT) break;
      const bool WasEmpty = Text().empty();
      const int OldStart = SelStart();
      if (M.Msg != EM_REPLACESEL) SetInsertionSlot(slotDefault);
      if (M.Msg == WM_PASTE) FPasteMode = true;
      SuspendRedraw();
      ++FEditDepth;
      TCustomRichEdit::WndProc(M);
      --FEditDepth;
      ResumeRedraw();
      if (Text().empty()) return;
      if (WasEmpty && M.Msg == WM_PASTE)
        RecolourAll();
      else
        RecolourLines(std::min(OldStart, SelStart()), SelStart());
      return;
    }
    default: break;
  }
  TCustomRichEdit::WndProc(M);
}

TSQLEdt::TSQLEdt(TComponent* AOwner) : tprgedt(AOwner) {
  SetWordWrap(true);
  SetParserType(ptSQL);
}

QX_BEGIN_CLASS(tprgedt, "PrgEdt")
PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
PublishInherited(b, "Alignment", &TCustomMemo::Alignment, &TCustomMemo::SetAlignment).Default(taLeftJustify);
PublishInherited(b, "Color", &TControl::Color, &TControl::SetColor).Default(clWindow);
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
PublishInherited(b, "Font", &TControl::Font, &TControl::SetFont);
b.Property("FontComment", &tprgedt::FontComment, &tprgedt::SetFontComment);
b.Property("FontKeyword", &tprgedt::FontKeyword, &tprgedt::SetFontKeyword);
b.Property("FontReserved", &tprgedt::FontReserved, &tprgedt::SetFontReserved);
b.Property("FontString", &tprgedt::FontString, &tprgedt::SetFontString);
b.Property("FontSymbol", &tprgedt::FontSymbol, &tprgedt::SetFontSymbol);
b.Property("HideScrollBars", &tprgedt::HideScrollBars, &tprgedt::SetHideScrollBars).Default(false);
PublishInherited(b, "HideSelection", &TCustomEdit::HideSelection, &TCustomEdit::SetHideSelection).Default(true);
PublishInherited(b, "Lines", &TCustomMemo::Lines, &TCustomMemo::SetLines);
PublishInherited(b, "MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength).Default(0);
PublishInherited(b, "ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false);
PublishInherited(b, "ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
b.Property("ParserType", &tprgedt::ParserType, &tprgedt::SetParserType).Default(ptSQL);
b.Property("PlainText", &tprgedt::PlainText, &tprgedt::SetPlainText).Default(false);
PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
PublishInherited(b, "ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly).Default(false);
PublishInherited(b, "ScrollBars", &TCustomMemo::ScrollBars, &TCustomMemo::SetScrollBars).Default(ssBoth);
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
PublishInherited(b, "TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
    .Type(&TypeInfo_TTabOrder)
    .Default(-1);
PublishInherited(b, "TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishInherited(b, "WantTabs", &TCustomMemo::WantTabs, &TCustomMemo::SetWantTabs).Default(true);
PublishInherited(b, "WantReturns", &TCustomMemo::WantReturns, &TCustomMemo::SetWantReturns).Default(true);
PublishInherited(b, "WordWrap", &TCustomMemo::WordWrap, &TCustomMemo::SetWordWrap).Default(false);
PublishEvent(b, "OnChange", &TCustomEdit::OnChange);
PublishEvent(b, "OnClick", &TControl::OnClick);
PublishEvent(b, "OnDblClick", &TControl::OnDblClick);
PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
PublishEvent(b, "OnExit", &TWinControl::OnExit);
PublishEvent(b, "OnKeyDown", &TWinControl::OnKeyDown);
PublishEvent(b, "OnKeyPress", &TWinControl::OnKeyPress);
PublishEvent(b, "OnKeyUp", &TWinControl::OnKeyUp);
PublishEvent(b, "OnMouseDown", &TControl::OnMouseDown);
PublishEvent(b, "OnMouseMove", &TControl::OnMouseMove);
PublishEvent(b, "OnMouseUp", &TControl::OnMouseUp);
PublishEvent(b, "OnSelectionChange", &tprgedt::OnSelectionChange);
QX_END_CLASS(tprgedt)

QX_BEGIN_CLASS(TSQLEdt, "SQLEdt")
b.Property("WordWrap", &TSQLEdt::WordWrap, &TSQLEdt::SetWordWrap).Default(true);
QX_END_CLASS(TSQLEdt)

} // namespace qxeditor
