// The syntax-colouring editor control.
#include "editor/prgedt.h"

#include <algorithm>
#include <cstdio>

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

// The NUL the tokenizer reports for a line feed the text lacks.
constexpr std::string_view kMissingLineFeed("\0", 1);

// A token's text in the document: a backslash before each listed escape position (1-based), and
// non-ASCII characters as \uN (with "?" for readers without Unicode).
void AppendRtfText(std::string& Out, std::string_view T, const std::vector<int>& Escapes) {
  if (Escapes.empty() && std::all_of(T.begin(), T.end(), [](char C) { return static_cast<unsigned char>(C) < 0x80; })) {
    Out.append(T);
    return;
  }
  size_t E = 0;
  for (size_t I = 0; I < T.size();) {
    while (E < Escapes.size() && (Escapes[E] < 1 || static_cast<size_t>(Escapes[E]) - 1 < I)) ++E;
    const size_t Next = E < Escapes.size() ? std::min(static_cast<size_t>(Escapes[E]) - 1, T.size()) : T.size();
    size_t J = I;
    while (J < Next && static_cast<unsigned char>(T[J]) < 0x80) ++J;
    Out.append(T.data() + I, J - I);
    I = J;
    if (I >= T.size()) break;
    if (I == Next) {
      Out += '\\';
      ++E;
    }
    if (static_cast<unsigned char>(T[I]) < 0x80) {
      Out += T[I++];
      continue;
    }
    uint32_t Cp = NextUtf8OrByte(T, I);
    auto Unit = [&](uint32_t U) {
      char Buf[16];
      Out.append(Buf, static_cast<size_t>(std::snprintf(Buf, sizeof Buf, "\\u%d?", static_cast<int16_t>(U))));
    };
    if (Cp > 0xFFFF) {
      Cp -= 0x10000;
      Unit(0xD800 + (Cp >> 10));
      Unit(0xDC00 + (Cp & 0x3FF));
    } else {
      Unit(Cp);
    }
  }
}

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
  FParserType = V;
  if (V == ptXBase)
    FParser = std::make_unique<TQXParser>(this);
  else
    FParser = std::make_unique<TMSSQLParser>(this);
  FParser->OnToken = [this](std::string_view T, int K, void* C, std::vector<int>& E, bool Eol) {
    ColourToken(T, K, C, E, Eol);
  };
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

void tprgedt::AppendRtfToken(std::string_view Token, int Kind, void*, std::vector<int>& Escapes, bool Eol) {
  const int Slot = StyleOf(Token, Kind);
  if (Slot != slotDefault) {
    if (!Token.empty()) {
      FRtf += FSlotOpen[Slot];
      AppendRtfText(FRtf, Token, Escapes);
      FRtf += '}';
    }
  } else if (Token != kMissingLineFeed) {
    AppendRtfText(FRtf, Token, Escapes);
  }
  Escapes.clear();
  if (Eol) FRtf += "\\par \r";
}

void tprgedt::RecolourAll() {
  if (!FParser || FBusy) return;
  SuspendRedraw();
  std::string Source = Text() + "\r\n";
  const int SelA = SelStart(), SelB = SelStart() + SelLength();
  SetPlainText(false);
  FBusy = true;
  FRtf = BuildRtfHeader();
  // The document takes about twice the text: one allocation, not a string grown by doubling.
  FRtf.reserve(FRtf.size() + 2 * Source.size() + 64);
  for (int Slot = 0; Slot < StyleSlotCount; ++Slot) {
    std::string& Open = FSlotOpen[Slot];
    Open = "{\\cf" + std::to_string(Slot);
    if (Slots[Slot].Style.Contains(fsBold)) Open += "\\b";
    if (Slots[Slot].Style.Contains(fsItalic)) Open += "\\i";
    if (Slots[Slot].Style.Contains(fsUnderline)) Open += "\\ul";
    Open += ' ';
  }
  FParser->OnToken = [this](std::string_view T, int K, void* C, std::vector<int>& E, bool Eol) {
    AppendRtfToken(T, K, C, E, Eol);
  };
  FParser->EscapePositions.clear();
  FParser->Parse(Source, FRtf, std::nullopt, nullptr);
  // The line end added above closes the last paragraph; it makes no line of its own.
  const size_t LastPar = FRtf.rfind("\\par \r");
  if (LastPar != std::string::npos) FRtf.erase(LastPar, 6);
  {
    // The document ends its last paragraph with the line end added above; the text keeps its own.
    TMemoryStream Stream;
    Stream.Write(FRtf.data(), static_cast<int32_t>(FRtf.size()));
    Stream.SetPosition(0);
    ++FEditDepth;
    try {
      Lines()->LoadFromStream(&Stream);
    } catch (...) {
      --FEditDepth;
      FRtf.clear();
      SetPlainText(true);
      FBusy = false;
      SetParserType(FParserType);
      ResumeRedraw();
      throw;
    }
    --FEditDepth;
  }
  FRtf.clear();
  SetPlainText(true);
  FBusy = false;
  FParser->OnToken = [this](std::string_view T, int K, void* C, std::vector<int>& E, bool Eol) {
    ColourToken(T, K, C, E, Eol);
  };
  const int Len = static_cast<int>(Text().size());
  SetSel(std::min(SelA, Len), std::min(SelB, Len));
  ResumeRedraw();
  Invalidate();
}

bool tprgedt::ApplySlot(int From, int To, int Slot) {
  const int Len = static_cast<int>(Text().size());
  From = std::clamp(From, 0, Len);
  To = std::clamp(To, From, Len);
  if (From == To) return false;
  const TStyleSlot& S = Slots[Slot];
  bool Differs = false;
  for (int I = From; I < To && !Differs; ++I) {
    const TRichCharFormat& F = CharFormatAt(I);
    Differs = ColorToRGB(F.Color) != ColorToRGB(S.Color) || ColourStyles(F.Style) != S.Style;
  }
  if (!Differs) return false;
  SuspendRedraw();
  CHARRANGE R{From, To};
  Perform(EM_EXSETSEL, 0, LPARAM(&R));
  CHARFORMATA F = SlotFormat(S);
  Perform(EM_SETCHARFORMAT, SCF_SELECTION, LPARAM(&F));
  ResumeRedraw();
  return true;
}

void tprgedt::ColourToken(std::string_view Token, int Kind, void* Context, std::vector<int>& Escapes, bool Eol) {
  Escapes.clear();
  if (Token == kMissingLineFeed) return;
  auto* C = static_cast<LineContext*>(Context);
  if (!C) return;
  const int Start = C->LineStart + C->Offset;
  const size_t Nul = Token.find('\0');
  const int Len = static_cast<int>(Nul == std::string_view::npos ? Token.size() : Nul);
  ApplySlot(Start, Start + Len, StyleOf(Token, Kind));
  C->Offset += Len + (Eol ? 1 : 0);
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
  int A = 0, B = 0, C = 0, D = 0;
  LineBounds(From, A, B);
  LineBounds(std::max(From, To), C, D);
  const int SelA = SelStart(), SelB = SelStart() + SelLength();
  SuspendRedraw();
  ++FEditDepth;
  LineContext Ctx{A, 0};
  std::string Out;
  FParser->Parse(Text().substr(static_cast<size_t>(A), static_cast<size_t>(std::max(B, D) - A)), Out, std::nullopt,
                 &Ctx);
  --FEditDepth;
  SetSel(SelA, SelB);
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
  const std::string& New = Text();
  int A = 0, B = 0;
  LineBounds(EditPos, A, B);
  // The same line in the old text: it started at the same place and was longer or shorter by the edit.
  const int OldB = std::clamp(B + (Deletion ? DeletedLength : -1), A, static_cast<int>(OldText.size()));
  const std::string OldLine =
      OldText.substr(static_cast<size_t>(std::min<int>(A, OldText.size())), static_cast<size_t>(std::max(0, OldB - A)));
  const std::string NewLine = New.substr(static_cast<size_t>(A), static_cast<size_t>(B - A));
  const int Col = EditPos - A; // 0-based: the typed character, or where the deleted text was
  int OldKind, NewKind;
  if (Deletion) {
    OldKind = FParser->StateAt(OldLine, Col + DeletedLength) & 0xFF;
    NewKind = Col > 0 ? FParser->StateAt(NewLine, Col) & 0xFF : tokNone;
  } else if (Col > 0) {
    // The old line and the new one are the same up to the typed character.
    const auto [Before, After] = FParser->StatesAround(NewLine, Col);
    OldKind = Before & 0xFF;
    NewKind = After & 0xFF;
  } else {
    OldKind = tokNone;
    NewKind = FParser->StateAt(NewLine, Col + 1) & 0xFF;
  }
  const bool Boundary = [&] {
    auto StrOrComment = [](int K) { return K == tokString || K == tokComment; };
    if (OldKind != NewKind && (StrOrComment(OldKind) || StrOrComment(NewKind))) return true;
    if (Deletion && DeletedLength >= 2) return true;
    // A comment may begin or end away from the edit (an asterisk that is no longer first on its
    // line, two ampersands joined by a symbol): compare the state the line ends in.
    const bool HasComments =
        !FParser->LineComment.empty() || !FParser->CommentStart.empty() || FParser->LineCommentChar != 0;
    return HasComments && FParser->StateAt(OldLine, static_cast<int>(OldLine.size())) !=
                              FParser->StateAt(NewLine, static_cast<int>(NewLine.size()));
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
        const int AfterKind = FParser->StateAt(NewLine, Col + 2) & 0xFF;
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
