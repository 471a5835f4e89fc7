// Standard controls: what the original window classes did, on message records.
#include "ui/stdctrls.h"
#include "selfscroll.h"
#include "ui/scrollbar.h"

#include <algorithm>

#include "rtl/codepage.h"
#include "ui/clipbrd.h"
#include "ui/forms.h"
#include "settext.h"
#include "uiprivate.h"

// Measures text in a control's font off screen.
struct TEditMeasure {
  // One pixel is enough, since only the canvas and its font are used. Measuring this way works
  // outside painting and before the control has a window.
  TBitmap scratch{1, 1};
  explicit TEditMeasure(TFont* F) { scratch.Canvas()->Font().Assign(F); }
  int Width(const std::string& S) { return S.empty() ? 0 : scratch.Canvas()->TextWidth(S); }
  // At least 1, because the memo divides by the row height.
  int Height() { return std::max(1, scratch.Canvas()->TextHeight("Wg")); }
};

namespace {
std::string ApplyCase(std::string S, TEditCharCase C) {
  if (C == ecUpperCase) return AnsiUpperCase(S);
  if (C == ecLowerCase) return AnsiLowerCase(S);
  return S;
}

// The item messages list boxes and combo boxes answer alike, under their own numbers.
// Both answer -1 (LB_ERR, CB_ERR) for a bad index or no match.
struct TItemMessages {
  // The two tables below fill these fields by position, so a new message has to go in at the same
  // place in both.
  UINT Add, Insert, Delete, Count, TextLen, Text, Find, FindExact, GetData, SetData;
};
const TItemMessages kListBoxItems{LB_ADDSTRING, LB_INSERTSTRING, LB_DELETESTRING,    LB_GETCOUNT,    LB_GETTEXTLEN,
                                  LB_GETTEXT,   LB_FINDSTRING,   LB_FINDSTRINGEXACT, LB_GETITEMDATA, LB_SETITEMDATA};
const TItemMessages kComboBoxItems{CB_ADDSTRING, CB_INSERTSTRING, CB_DELETESTRING,    CB_GETCOUNT,    CB_GETLBTEXTLEN,
                                   CB_GETLBTEXT, CB_FINDSTRING,   CB_FINDSTRINGEXACT, CB_GETITEMDATA, CB_SETITEMDATA};

// Copies the text up to its zero byte; a null pointer counts as empty text.
std::string ItemText(const TMessage& M) { return std::string(M.LParam ? reinterpret_cast<const char*>(M.LParam) : ""); }

// Prefix (or exact) search from after Start, wrapping round, ignoring case; -1 when none.
int FindItem(TStrings* Items, int Start, const std::string& S, bool Exact) {
  int n = Items->Count();
  for (int k = 1; k <= n; ++k) {
    // The item at Start is tried last: with 3 items and Start 2 the order is 0, 1, 2. A negative
    // Start begins at item 0. An empty list never enters the loop, so there is no division by
    // zero. As a prefix, the empty string matches the first item tried.
    int i = ((Start < 0 ? -1 : Start) + k) % n;
    const std::string item = Items->Get(i);
    if (Exact ? AnsiSameText(item, S) : AnsiSameText(item.substr(0, S.size()), S)) return i;
  }
  return -1;
}

// Answers M when it is one of the shared item messages; false otherwise.
bool HandleItemMessage(TStrings* Items, const TItemMessages& Id, TMessage& M) {
  int n = Items->Count();
  // Taken as signed, since callers pass -1 in this unsigned parameter.
  int idx = int(intptr_t(M.WParam));
  bool valid = idx >= 0 && idx < n;
  if (M.Msg == Id.Add) {
    // The answer is the place the item got, which in a sorted list need not be the end.
    M.Result = Items->Add(ItemText(M));
  } else if (M.Msg == Id.Insert) {
    // -1 appends; the count itself is accepted as well and does the same.
    if (idx == -1) idx = n;
    if (idx < 0 || idx > n) {
      M.Result = -1;
      return true;
    }
    Items->Insert(idx, ItemText(M));
    M.Result = idx;
  } else if (M.Msg == Id.Delete) {
    if (!valid) {
      M.Result = -1;
      return true;
    }
    Items->Delete(idx);
    // The answer is the number of items left, from the count taken before the deletion.
    M.Result = n - 1;
  } else if (M.Msg == Id.Count) {
    M.Result = n;
  } else if (M.Msg == Id.TextLen) {
    M.Result = valid ? LRESULT(Items->Get(idx).size()) : -1;
  } else if (M.Msg == Id.Text) {
    if (!valid || !M.LParam) {
      M.Result = -1;
      return true;
    }
    std::string s = Items->Get(idx);
    // The caller's buffer needs room for the text and one zero byte more; the length that TextLen
    // answers does not include that byte.
    std::copy(s.begin(), s.end(), reinterpret_cast<char*>(M.LParam));
    reinterpret_cast<char*>(M.LParam)[s.size()] = 0;
    M.Result = LRESULT(s.size());
  } else if (M.Msg == Id.Find || M.Msg == Id.FindExact) {
    M.Result = FindItem(Items, idx, ItemText(M), M.Msg == Id.FindExact);
  } else if (M.Msg == Id.GetData) {
    // Item data lives in the slot of the item's object pointer, so a number stored through a
    // message and an object attached through the strings replace one another.
    M.Result = valid ? LRESULT(Items->GetObject(idx)) : -1;
  } else if (M.Msg == Id.SetData) {
    if (!valid) {
      M.Result = -1;
      return true;
    }
    Items->PutObject(idx, reinterpret_cast<TObject*>(M.LParam));
  } else {
    return false;
  }
  return true;
}
} // namespace

// ---- TCustomLabel -----------------------------------------------------------------------------

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  // csOpaque goes with a label that fills its own background; SetTransparent takes it away and
  // puts it back.
  ControlStyle = ControlStyle + TControlStyle{csOpaque, csReplicatable};
  SetBounds(0, 0, 65, 17);
}

// Painting and AdjustSize both take their flags from here, so the size measured fits the text as
// it is drawn.
UINT TCustomLabel::TextFlags() const {
  // Indexed by the alignment value: left, right, centre.
  static const UINT Align[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  UINT f = DT_EXPANDTABS | Align[FAlignment];
  if (FWordWrap) f |= DT_WORDBREAK;
  if (!FShowAccelChar) f |= DT_NOPREFIX;
  return f;
}

void TCustomLabel::Paint() {
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  if (!FTransparent) {
    c->Brush().SetColor(Color());
    c->Brush().SetStyle(bsSolid);
    c->FillRect(r);
  }
  c->Brush().SetStyle(bsClear);
  c->Font().Assign(Font());
  UINT flags = TextFlags();
  // DrawText with DT_CALCRECT measures and draws nothing. Text 17 high in a label of 41 leaves 24:
  // centred text moves down by 12, bottom text by 24.
  if (FLayout != tlTop) {
    TRect calc = r;
    c->DrawText(Caption(), calc, flags | DT_CALCRECT);
    int dy = r.Height() - calc.Height();
    r.Top += FLayout == tlBottom ? dy : dy / 2;
  }
  if (!Enabled()) { c->Font().SetColor(clGrayText); }
  c->DrawText(Caption(), r, flags);
}

// Fits the label to its text off screen, so it also works before the label is painted. While
// loading it does nothing, since the properties are still arriving one after the other.
void TCustomLabel::AdjustSize() {
  if (!FAutoSize || ComponentState().Contains(csLoading)) return;
  TBitmap scratch(1, 1);
  TCanvas* c = scratch.Canvas();
  c->Font().Assign(Font());
  // When wrapping, the present width is the limit for the lines; otherwise the rectangle starts
  // with no width and grows with the text.
  TRect r = Rect(0, 0, FWordWrap ? Width() : 0, 0);
  // An empty caption, or a lone accelerator mark, has nothing to measure; the added space gives
  // the label the height of one line.
  std::string text = Caption().empty() || (FShowAccelChar && Caption() == "&") ? Caption() + " " : Caption();
  c->DrawText(text, r, TextFlags() | DT_CALCRECT);
  // A label at 100 that shrinks from 65 to 45 stays at 100 when left-aligned, moves to 120 when
  // right-aligned and to 110 when centred.
  int left = Left();
  // Right-aligned labels keep their right edge, centred ones their centre.
  if (!FWordWrap && FAlignment == taRightJustify)
    left += Width() - r.Width();
  else if (!FWordWrap && FAlignment == taCenter)
    left += (Width() - r.Width()) / 2;
  // A word-wrapped label keeps its width: only its height follows the wrapped text.
  SetBounds(left, Top(), FWordWrap ? Width() : r.Width(), r.Height());
}

void TCustomLabel::SetAlignment(TAlignment V) {
  if (V == FAlignment) return;
  FAlignment = V;
  Invalidate();
}
// Switching it off keeps the size reached so far, because AdjustSize then returns at once.
void TCustomLabel::SetAutoSize(bool V) {
  FAutoSize = V;
  AdjustSize();
}
void TCustomLabel::SetLayout(TTextLayout V) {
  FLayout = V;
  Invalidate();
}
void TCustomLabel::SetWordWrap(bool V) {
  if (V == FWordWrap) return;
  FWordWrap = V;
  AdjustSize();
  Invalidate();
}
// The style must follow the flag: Paint leaves the background alone when transparent, so the label
// can no longer claim to cover its area.
void TCustomLabel::SetTransparent(bool V) {
  FTransparent = V;
  if (V)
    ControlStyle.Exclude(csOpaque);
  else
    ControlStyle.Include(csOpaque);
  Invalidate();
}
void TCustomLabel::SetShowAccelChar(bool V) {
  FShowAccelChar = V;
  AdjustSize();
  Invalidate();
}
// The label does not own the control it points to. Asking for its free notification lets
// Notification clear the pointer; the request at the old control is withdrawn first.
void TCustomLabel::SetFocusControl(TWinControl* V) {
  if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
  FFocusControl = V;
  if (V) V->FreeNotification(this);
}

void TCustomLabel::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

void TCustomLabel::DefaultHandler(TMessage& Message) {
  TGraphicControl::DefaultHandler(Message);
  switch (Message.Msg) {
    case CM_DIALOGCHAR:
      // Its accelerator focuses the focus control.
      if (FFocusControl && Enabled() && FShowAccelChar && FFocusControl->CanFocus()) {
        char want = 0;
        const std::string& s = Caption();
        // Looks for the first single ampersand; a doubled one stands for the character itself and
        // is skipped as a pair. In "Save && &Exit" the wanted letter is E.
        for (size_t i = 0; i + 1 < s.size(); ++i) {
          if (s[i] != '&') continue;
          if (s[i + 1] == '&') {
            ++i;
            continue;
          }
          want = char(toupper(uint8_t(s[i + 1])));
          break;
        }
        // One byte is compared, in upper case on both sides, so the case of the key does not
        // matter.
        if (want && char(toupper(int(Message.WParam & 0xFF))) == want) {
          FFocusControl->SetFocus();
          Message.Result = 1;
        }
      }
      break;
    default: break;
  }
}

// A new caption or font resizes an auto-sized label; the control's own handlers of these
// messages (repaint, the parent's font) run first.
struct TLabelMessages {
  static void Register() {
    for (UINT msg : {UINT(CM_TEXTCHANGED), UINT(CM_FONTCHANGED)})
      TControl::RegisterMessageHandler(TCustomLabel::StaticClass(), msg, [](TControl* c, TMessage& m) {
        c->DispatchInherited(TCustomLabel::StaticClass(), m);
        static_cast<TCustomLabel*>(c)->AdjustSize();
      });
  }
};
// The comma expression runs Register for its effect; the handlers are installed with this file's
// static initialisation.
static const bool kLabelMessages = (TLabelMessages::Register(), true);

// ---- TCustomEdit -----------------------------------------------------------------------------

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner), FCanvas(std::make_unique<TControlCanvas>(this)) {
  ControlStyle = ControlStyle + TControlStyle{csClickEvents, csSetCaption, csDoubleClicks};
  SetBounds(0, 0, 121, 25);
  SetTabStop(true);
  // The colour and the flag are set together, so the edit keeps the window colour and does not
  // take its parent's.
  FColor = clWindow;
  FParentColor = false;
}

TCustomEdit::~TCustomEdit() = default;

// Positions in the edit are byte offsets into UTF-8 text. One byte back may land inside a
// character, so the result moves on to that character's start: before a two-byte letter at the
// beginning, position 2 becomes 0.
int TCustomEdit::PrevChar(int Pos) const {
  const std::string& t = Text();
  Pos = std::clamp(Pos, 0, int(t.size()));
  if (Pos == 0) return 0;
  --Pos;
  Pos = int(Utf8CharStart(t, size_t(Pos)));
  return Pos;
}

// The counterpart of PrevChar: past the next byte, then on to the end of the character it belongs
// to. At or beyond the end of the text the answer is its length, so a loop over positions needs
// its own way out.
int TCustomEdit::NextChar(int Pos) const {
  const std::string& t = Text();
  if (Pos >= int(t.size())) return int(t.size());
  ++Pos;
  Pos = int(Utf8CharEnd(t, size_t(Pos)));
  return Pos;
}

// Anchor is the end that stays and Caret the end that moves; either may be the larger. Values
// outside the text are clamped to it.
void TCustomEdit::SetSel(int Anchor, int Caret) {
  const std::string& t = Text();
  auto fix = [&](int p) {
    p = std::clamp(p, 0, int(t.size()));
    p = int(Utf8CharStart(t, size_t(p))); // never inside a character
    return p;
  };
  FAnchor = fix(Anchor);
  FCaret = fix(Caret);
  Invalidate();
}

// These sort the two ends, so they hold for a selection made backwards as well.
int TCustomEdit::SelStart() const { return std::min(FAnchor, FCaret); }
int TCustomEdit::SelLength() const { return std::abs(FCaret - FAnchor); }
std::string TCustomEdit::SelText() const { return Text().substr(size_t(SelStart()), size_t(SelLength())); }
// Like most setters here it sends the message, so that code and messages share one path through
// DefaultHandler. Both ends get the same place, which leaves an empty selection.
void TCustomEdit::SetSelStart(int V) { Perform(EM_SETSEL, WPARAM(V), V); }
// Keeps the start and puts the caret at the far end, even if the selection was made backwards
// before.
void TCustomEdit::SetSelLength(int V) { Perform(EM_SETSEL, WPARAM(SelStart()), SelStart() + V); }
void TCustomEdit::SetSelText(const std::string& V) { Perform(EM_REPLACESEL, 0, LPARAM(V.c_str())); }
void TCustomEdit::SelectAll() { Perform(EM_SETSEL, 0, -1); }
void TCustomEdit::ClearSelection() { Perform(WM_CLEAR, 0, 0); }
void TCustomEdit::CopyToClipboard() { Perform(WM_COPY, 0, 0); }
void TCustomEdit::CutToClipboard() { Perform(WM_CUT, 0, 0); }
void TCustomEdit::PasteFromClipboard() { Perform(WM_PASTE, 0, 0); }
void TCustomEdit::Undo() { Perform(EM_UNDO, 0, 0); }
// Goes through SetText, so the caret, the modified flag and undo are reset and the edit reports no
// change of its own.
void TCustomEdit::Clear() { SetText(""); }

// 0 stands for no limit, and negative values become 0. Text already in the edit is not shortened.
void TCustomEdit::SetMaxLength(int V) { Perform(EM_LIMITTEXT, WPARAM(std::max(0, V)), 0); }
void TCustomEdit::SetPasswordChar(char V) { Perform(EM_SETPASSWORDCHAR, uint8_t(V), 0); }
void TCustomEdit::SetReadOnly(bool V) { Perform(EM_SETREADONLY, V, 0); }
// The present text is converted too. It is written back when it differs, because setting the text
// moves the caret to the start and drops undo.
void TCustomEdit::SetCharCase(TEditCharCase V) {
  if (V == FCharCase) return;
  FCharCase = V;
  std::string t = ApplyCase(Text(), V);
  if (t != Text()) SetText(t);
}

void TCustomEdit::Change() {
  if (OnChange) OnChange(this);
}

void TCustomEdit::TextSet() {
  // Setting the text puts the caret at the start and clears the modified flag and undo.
  FAnchor = FCaret = 0;
  FModified = false;
  FCanUndo = false;
  Invalidate();
}

// The one way in for typed, pasted and deleted text. ByUser marks what the user does, which a
// read-only edit refuses; EM_REPLACESEL passes false and gets through. The answer is false when
// nothing was changed.
bool TCustomEdit::ReplaceSel(const std::string& S, bool ByUser) {
  if (ByUser && FReadOnly) return false;
  std::string ins = ApplyCase(S, FCharCase);
  if (!IsMultiLine()) {
    size_t nl = ins.find_first_of("\r\n");
    if (nl != std::string::npos) ins.resize(nl); // a single-line edit takes the first line
  }
  std::string t = Text();
  int start = SelStart(), len = SelLength();
  if (FMaxLength > 0) {
    // The selected bytes are about to go, so they count as room: with MaxLength 10, text of 8 and
    // 2 of them selected, 4 fit. The limit counts bytes.
    int room = FMaxLength - (int(t.size()) - len);
    if (room <= 0 && !ins.empty()) return false;
    if (int(ins.size()) > room) {
      int cut = room;
      // Cutting at a character's start keeps half a character out of the text.
      cut = int(Utf8CharStart(ins, size_t(cut)));
      ins.resize(size_t(cut));
    }
  }
  // Undo has one level: the whole former text, replaced by the next edit.
  FUndoText = t;
  FCanUndo = true;
  t.replace(size_t(start), size_t(len), ins);
  // Written to the field and not through SetText, which would send the caret to the start and
  // clear the undo text just kept. CM_TEXTCHANGED therefore has to be sent by hand below.
  FText = t;
  FAnchor = FCaret = start + int(ins.size());
  FModified = true;
  Perform(CM_TEXTCHANGED, 0, 0);
  Invalidate();
  // Last, so an OnChange handler sees the new text, caret and flags.
  Change();
  return true;
}

// Extending keeps the old anchor; otherwise anchor and caret meet and the selection is gone.
void TCustomEdit::MoveCaret(int Pos, bool Extend) { SetSel(Extend ? FAnchor : Pos, Pos); }

void TCustomEdit::DoEnter() {
  if (FAutoSelect && !IsMultiLine()) SelectAll();
  TWinControl::DoEnter();
}

void TCustomEdit::DefaultHandler(TMessage& M) {
  switch (M.Msg) {
    case EM_GETSEL: {
      int s = SelStart(), e = SelStart() + SelLength();
      // Both pointers are optional. They receive 32-bit positions, while the packed result has 16
      // bits for each end, so long texts need the pointers.
      if (M.WParam) *reinterpret_cast<uint32_t*>(M.WParam) = uint32_t(s);
      if (M.LParam) *reinterpret_cast<uint32_t*>(M.LParam) = uint32_t(e);
      M.Result = MAKELPARAM(s, e);
      return;
    }
    case EM_SETSEL: {
      int start = int(intptr_t(M.WParam)), end = int(M.LParam);
      if (start == -1) {
        SetSel(FCaret, FCaret); // -1 removes the selection, the caret stays
      } else {
        // A negative end means the end of the text; 0 and -1 together select everything, which is
        // what SelectAll sends.
        if (end < 0) end = int(Text().size());
        SetSel(start, end);
      }
      return;
    }
    // A null pointer counts as empty text and deletes the selection.
    case EM_REPLACESEL: ReplaceSel(M.LParam ? reinterpret_cast<const char*>(M.LParam) : "", false); return;
    case EM_GETMODIFY: M.Result = FModified; return;
    case EM_SETMODIFY: FModified = M.WParam != 0; return;
    case EM_LIMITTEXT: FMaxLength = int(M.WParam); return;
    // The stored 0 means no limit, so a large number is answered in its place.
    case EM_GETLIMITTEXT: M.Result = FMaxLength ? FMaxLength : 0x7FFFFFFE; return;
    case EM_SETPASSWORDCHAR:
      FPasswordChar = char(M.WParam);
      Invalidate();
      return;
    case EM_SETREADONLY:
      FReadOnly = M.WParam != 0;
      M.Result = 1;
      return;
    case EM_CANUNDO: M.Result = FCanUndo; return;
    case EM_EMPTYUNDOBUFFER: FCanUndo = false; return;
    // Swaps the present text with the kept one, so a second undo brings back what the first took
    // away. FText is changed before SetSel, which clamps to the length of the new text. The
    // restored text ends up fully selected.
    case EM_UNDO:
      if (FCanUndo) {
        std::string cur = Text();
        FText = FUndoText;
        FUndoText = cur;
        SetSel(0, int(FText.size()));
        FModified = true;
        Perform(CM_TEXTCHANGED, 0, 0);
        Change();
        M.Result = 1;
      }
      return;
    case WM_SETTEXT:
      // The base handler stores the text first; TextSet then puts the caret where it belongs in
      // the new text.
      TWinControl::DefaultHandler(M);
      TextSet();
      if (M.WParam != SETTEXT_FROM_PROPERTY) Change();
      return;
    case WM_COPY:
      // With a password character the text must not reach the clipboard, so copy does nothing, and
      // cut below is refused for the same reason.
      if (SelLength() && !FPasswordChar) Clipboard()->SetAsText(SelText());
      return;
    case WM_CUT:
      if (SelLength() && !FPasswordChar && !FReadOnly) {
        Clipboard()->SetAsText(SelText());
        ReplaceSel("", true);
      }
      return;
    case WM_CLEAR:
      // The read-only test is made inside ReplaceSel, because the edit comes from the user.
      if (SelLength()) ReplaceSel("", true);
      return;
    case WM_PASTE:
      if (Clipboard()->HasFormat(CF_TEXT)) ReplaceSel(Clipboard()->AsText(), true);
      return;
    case WM_CHAR: {
      // 3, 22 and 24 are the control characters of Ctrl+C, Ctrl+V and Ctrl+X. They are passed on
      // as messages, so the keys and the methods do the same work.
      uint8_t ch = uint8_t(M.WParam);
      if (ch == 3) {
        Perform(WM_COPY, 0, 0);
        return;
      }
      if (ch == 22) {
        Perform(WM_PASTE, 0, 0);
        return;
      }
      if (ch == 24) {
        Perform(WM_CUT, 0, 0);
        return;
      }
      if (ch == VK_BACK) {
        if (FReadOnly) return;
        // Without a selection the character before the caret is selected first, and one path
        // deletes either. At the start of the text the selection stays empty and nothing happens.
        // The read-only test comes earlier, so that no selection is left behind.
        if (!SelLength()) SetSel(PrevChar(FCaret), FCaret);
        if (SelLength()) ReplaceSel("", true);
        return;
      }
      // A single-line edit drops Return at the test for control characters below; a multi-line one
      // takes it as a line break of two bytes.
      if (ch == '\r' && IsMultiLine()) {
        ReplaceSel("\r\n", true);
        return;
      }
      if (ch < 32 && !(ch == '\t' && IsMultiLine())) return;
      ReplaceSel(std::string(1, char(ch)), true);
      return;
    }
    case WM_KEYDOWN: {
      bool shift = CurrentKeyboardState().Contains(ssShift);
      switch (M.WParam) {
        // Without Shift an arrow key first gives up the selection and goes to its near end: with 2
        // to 6 selected, Left goes to 2 and Right to 6. With Shift the caret moves on by one
        // character and the anchor stays.
        case VK_LEFT: MoveCaret(SelLength() && !shift ? SelStart() : PrevChar(FCaret), shift); return;
        case VK_RIGHT: MoveCaret(SelLength() && !shift ? SelStart() + SelLength() : NextChar(FCaret), shift); return;
        case VK_HOME: MoveCaret(0, shift); return;
        case VK_END: MoveCaret(int(Text().size()), shift); return;
        case VK_DELETE:
          if (shift) {
            Perform(WM_CUT, 0, 0);
            return;
          }
          if (FReadOnly) return;
          // Works like Backspace, but selects the character after the caret.
          if (!SelLength()) SetSel(FCaret, NextChar(FCaret));
          if (SelLength()) ReplaceSel("", true);
          return;
        case VK_INSERT:
          if (shift)
            Perform(WM_PASTE, 0, 0);
          else if (CurrentKeyboardState().Contains(ssCtrl))
            Perform(WM_COPY, 0, 0);
          return;
        default: break;
      }
      break;
    }
    // Asks for characters and arrow keys, so that a dialog's navigation leaves them to the edit.
    case WM_GETDLGCODE: M.Result = DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL; return;
    default: break;
  }
  TWinControl::DefaultHandler(M);
}

// The canvas belongs to the device context during painting alone. It is unbound when Paint throws
// too, so it does not go on holding a context that has ended.
void TCustomEdit::PaintWindow(void* DC) {
  TRect clip = ClientRect();
  BindCanvas(FCanvas.get(), DC, {0, 0}, &clip);
  try {
    Paint(FCanvas.get());
  } catch (...) {
    UnbindCanvas(FCanvas.get());
    throw;
  }
  UnbindCanvas(FCanvas.get());
}

void TCustomEdit::Paint(TCanvas* C) {
  TRect r = ClientRect();
  C->Brush().SetColor(Enabled() ? Color() : clBtnFace);
  C->Brush().SetStyle(bsSolid);
  C->FillRect(r);
  C->Font().Assign(Font());
  if (!Enabled()) C->Font().SetColor(clGrayText);
  C->Brush().SetStyle(bsClear);
  TRect text = r;
  // PosAtX undoes the 3 pixels at the sides; the two have to change together.
  InflateRect(text, -3, -2);
  if (IsMultiLine()) {
    PaintLines(C, text);
  } else {
    // The caret stays in view: the text scrolls sideways under the box.
    TEditMeasure m(Font());
    // One pixel is kept back for the caret line behind the last character.
    const int width = std::max(1, text.Width() - 1), caretX = TextX(FCaret, m);
    // Scrolls by the least that shows the caret: with a width of 100 and the caret at 130 the
    // scroll becomes 30, and a caret back at 10 makes it 10. The last step pulls the text right
    // again after a deletion, so that no empty room is left at its end.
    if (caretX - FScrollX > width) FScrollX = caretX - width;
    if (caretX < FScrollX) FScrollX = caretX;
    FScrollX = std::max(0, std::min(FScrollX, std::max(0, TextX(int(Text().size()), m) - width)));
    const std::string shown = ShownText();
    const UINT flags = DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER;
    TRect at = text;
    at.Left -= FScrollX;
    // The rectangle is widened to the whole text, so the drawing does not depend on the visible
    // width.
    at.Right = std::max(at.Right, at.Left + TextX(int(Text().size()), m) + 1);
    C->DrawText(shown, at, flags | DT_NOCLIP);
    const bool focused = Focused();
    const int a = std::min(FAnchor, FCaret), b = std::max(FAnchor, FCaret);
    if (b > a && (focused || !FHideSelection)) {
      const int x1 = at.Left + TextX(a, m), x2 = at.Left + TextX(b, m);
      // The highlight is cut to the text area, while the text drawn over it below starts at the
      // true x1; otherwise its characters would not cover those already drawn.
      TRect sel{std::max(x1, text.Left), text.Top, std::min(x2, text.Right), text.Bottom};
      if (sel.Right > sel.Left) {
        C->Brush().SetStyle(bsSolid);
        C->Brush().SetColor(clHighlight);
        C->FillRect(sel);
        C->Brush().SetStyle(bsClear);
        C->Font().SetColor(clHighlightText);
        // The selected characters again, in the highlight colours.
        const size_t sa = ShownPos(a), sb = ShownPos(b);
        TRect selText{x1, text.Top, x2 + 1, text.Bottom};
        C->DrawText(shown.substr(sa, sb - sa), selText, flags | DT_NOCLIP);
      }
    }
    if (focused) {
      const int x = at.Left + caretX;
      // The caret is drawn when it lies in the text area, with one pixel allowed at the left.
      if (x >= text.Left - 1 && x <= text.Right) {
        C->Pen().SetColor(clWindowText);
        C->MoveTo(x, text.Top);
        C->LineTo(x, text.Bottom);
      }
    }
  }
  // The edge comes last and covers text that ran over it, since the text is drawn without clipping
  // to its rectangle.
  if (!FHasBorder) return;
  TRect edge = r;
  DrawEdge(C, edge, EDGE_SUNKEN, BF_RECT);
}

// The plain way to draw several lines. TCustomMemo replaces it with its own rows, selection and
// caret.
void TCustomEdit::PaintLines(TCanvas* C, const TRect& R) {
  TRect r = R;
  C->DrawText(Text(), r, DT_NOPREFIX | DT_EXPANDTABS | DT_WORDBREAK);
}

// Turns a byte position in the text into one in the shown text. The two are equal unless a
// password character is set; then a text of one single-byte and one two-byte letter has position 3
// in the text and 2 in what is shown.
size_t TCustomEdit::ShownPos(int Pos) const {
  Pos = std::clamp(Pos, 0, int(Text().size()));
  if (!FPasswordChar) return size_t(Pos);
  size_t n = 0; // one password character stands for each character of the text
  for (int i = 0; i < Pos; ++i) n += !IsUtf8Continuation(Text()[size_t(i)]);
  return n;
}

std::string TCustomEdit::ShownText() const {
  return FPasswordChar ? std::string(ShownPos(int(Text().size())), FPasswordChar) : Text();
}

// The x of a position, as the width of the shown text before it. Paint and PosAtX both use it, so
// a press finds the character that is drawn there.
int TCustomEdit::TextX(int Pos, TEditMeasure& M) const { return M.Width(ShownText().substr(0, ShownPos(Pos))); }

int TCustomEdit::PosAtX(int X) const {
  // The character boundary nearest the point, measured from the text's scrolled start.
  const int target = X - 3 + FScrollX;
  TEditMeasure m(Font());
  int best = 0, bestDist = std::abs(target);
  for (int pos = NextChar(0); pos <= int(Text().size()); pos = NextChar(pos)) {
    const int d = std::abs(TextX(pos, m) - target);
    if (d < bestDist) {
      best = pos;
      bestDist = d;
    }
    // NextChar stays at the length of the text, so the loop condition alone would hold for ever.
    if (pos >= int(Text().size())) break;
  }
  return best;
}

void TCustomEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (!IsMultiLine() && Button == mbLeft) {
    // The focus comes first: entering the edit may select all of its text, which would undo the
    // caret placed by this press.
    if (CanFocus() && !Focused()) SetFocus();
    MoveCaret(PosAtX(X), Shift.Contains(ssShift));
  }
  TWinControl::MouseDown(Button, Shift, X, Y);
}

void TCustomEdit::MouseMove(TShiftState Shift, int X, int Y) {
  // The anchor set by the press stays, so dragging extends the selection from there.
  if (!IsMultiLine() && Shift.Contains(ssLeft)) MoveCaret(PosAtX(X), true);
  TWinControl::MouseMove(Shift, X, Y);
}

// ---- TCustomMemo ---------------------------------------------------------------------------------

// The memo's lines: a view of its text.
class TMemoStrings : public TStrings {
 public:
  // Keeps the memo and no lines of its own. The lines are found anew on each access, so a loop
  // over many of them scans the text again for each one.
  explicit TMemoStrings(TCustomMemo* M) : FMemo(M) {}
  std::string Get(int Index) const override {
    auto starts = FMemo->LineStarts();
    // Checked against the line starts, so the empty line after a final break can be read although
    // GetCount leaves it out.
    if (Index < 0 || Index >= int(starts.size())) Error("List index out of bounds (%d)", Index);
    const std::string& t = FMemo->Text();
    size_t s = size_t(starts[size_t(Index)]);
    size_t e = t.find_first_of("\r\n", s);
    return t.substr(s, e == std::string::npos ? std::string::npos : e - s);
  }
  int GetCount() const override {
    if (FMemo->Text().empty()) return 0;
    // For "a", a break, "b" and a break the starts are 0, 3 and 6; the last equals the text's
    // length, so the count is 2.
    auto starts = FMemo->LineStarts();
    // A final line break does not start a line of its own.
    return int(starts.size()) - (int(FMemo->Text().size()) == starts.back() ? 1 : 0);
  }
  // Changing one line takes the memo's text apart, changes the list and sets the text as a whole.
  // The caret goes back to the start and undo is dropped, as with any text set through SetText.
  void Put(int Index, const std::string& S) override {
    std::vector<std::string> l = All();
    if (Index < 0 || Index >= int(l.size())) Error("List index out of bounds (%d)", Index);
    l[size_t(Index)] = S;
    Set(l);
  }
  void Insert(int Index, const std::string& S) override {
    std::vector<std::string> l = All();
    // The count itself is a valid index here and appends.
    if (Index < 0 || Index > int(l.size())) Error("List index out of bounds (%d)", Index);
    l.insert(l.begin() + Index, S);
    Set(l);
  }
  void Delete(int Index) override {
    std::vector<std::string> l = All();
    if (Index < 0 || Index >= int(l.size())) Error("List index out of bounds (%d)", Index);
    l.erase(l.begin() + Index);
    Set(l);
  }
  void Clear() override { FMemo->SetText(""); }
  std::string Text() const override { return FMemo->Text(); }
  void SetText(const std::string& V) override { FMemo->SetText(V); }

 private:
  std::vector<std::string> All() const {
    std::vector<std::string> l;
    for (int i = 0; i < GetCount(); ++i) l.push_back(Get(i));
    return l;
  }
  void Set(const std::vector<std::string>& l) {
    std::string t;
    for (const std::string& s : l) t += s + "\r\n";
    // The loop puts a break after each line, and the last one is taken off again. Lone CR or LF
    // characters in the former text come back as pairs.
    if (!t.empty()) t.resize(t.size() - 2);
    FMemo->SetText(t);
  }
  TCustomMemo* FMemo;
};

TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomEdit(AOwner), FLines(std::make_unique<TMemoStrings>(this)) {
  SetBounds(0, 0, 185, 89);
  SetAutoSelect(false);
}

TCustomMemo::~TCustomMemo() = default;

// The byte offset at which each line begins. CR LF, a single CR and a single LF each end a line:
// "a", CR LF, "b", LF, "c" gives 0, 3 and 5. There is at least the start 0, and the offsets rise,
// which the binary searches below rely on.
std::vector<int> TCustomMemo::LineStarts() const {
  std::vector<int> starts{0};
  const std::string& t = Text();
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n')
      ++i;
    else if (t[i] != '\n' && t[i] != '\r')
      continue;
    starts.push_back(int(i + 1));
  }
  return starts;
}

// Splits the lines into the rows seen on screen. A row runs from Start up to End, without the line
// break; when a row is wrapped the next one starts exactly at its End, and RowOf, PosAt and
// PaintLines tell a wrap from a real break by that.
std::vector<TCustomMemo::TRow> TCustomMemo::Rows() const {
  const std::string& t = Text();
  // Less the 3 pixels that Paint leaves free on each side.
  const int width = std::max(1, Width() - 6);
  TEditMeasure m(Font());
  std::vector<TRow> rows;
  for (int start : LineStarts()) {
    int end = start;
    while (end < int(t.size()) && t[size_t(end)] != '\r' && t[size_t(end)] != '\n') ++end;
    int rowStart = start;
    if (FWordWrap) {
      // Greedy wrapping: break after the last blank that fits, else inside the word.
      int lastBreak = -1;
      // With room for 7 equal characters, "aaa bbb ccc" breaks at 8: the first row is 0 to 8 with
      // its closing blank, the second 8 to 11.
      for (int pos = start; pos < end;) {
        int next = NextChar(pos);
        // Blanks at a row's end take no room.
        if (t[size_t(pos)] != ' ' && pos > rowStart &&
            m.Width(t.substr(size_t(rowStart), size_t(next - rowStart))) > width) {
          // A word longer than the row is cut where it stops fitting. This point is reached when
          // pos has passed the row's start, so a row holds at least one character and the loop
          // gets on.
          int at = lastBreak > rowStart ? lastBreak : pos;
          rows.push_back({rowStart, at});
          rowStart = at;
          lastBreak = -1;
          // Goes back to the break, so the word moved down is measured again from the start of its
          // new row.
          pos = at;
          continue;
        }
        if (t[size_t(pos)] == ' ') lastBreak = next;
        pos = next;
      }
    }
    rows.push_back({rowStart, end});
  }
  if (rows.empty()) rows.push_back({0, 0});
  return rows;
}

int TCustomMemo::RowHeight() const { return TEditMeasure(Font()).Height(); }
// Whole rows between the 2 pixels at the top and at the bottom; at least 1, so that a very low
// memo still shows something.
int TCustomMemo::VisibleRows() const { return std::max(1, (Height() - 4) / RowHeight()); }

// The row that shows a position: the caret at a wrap belongs to the row it starts.
int TCustomMemo::RowOf(const std::vector<TRow>& R, int Pos) const {
  for (size_t i = 0; i < R.size(); ++i) {
    // After a wrap the next row starts where this one ends, and a position there belongs to the
    // next row. After a line break it starts later, and the position at End stays here.
    const bool last = i + 1 == R.size() || R[i + 1].Start != R[i].End; // the line's last row
    if (Pos >= R[i].Start && (Pos < R[i].End || (last && Pos == R[i].End))) return int(i);
  }
  // A position inside a CR LF pair lies in no row and falls through to the last one.
  return int(R.size()) - 1;
}

int TCustomMemo::PosAt(int X, int Y) const {
  auto rows = Rows();
  // Presses above or below the rows go to the first or last row.
  const int row = std::clamp(FTopRow + (Y - 2) / RowHeight(), 0, int(rows.size()) - 1);
  const TRow r = rows[size_t(row)];
  TEditMeasure m(Font());
  const std::string& t = Text();
  // Starts from the row's beginning and keeps the character boundary nearest the point; 3 is the
  // left inset of the text.
  int best = r.Start, bestDist = std::abs(X - 3);
  for (int pos = r.Start; pos < r.End;) {
    pos = NextChar(pos);
    const int d = std::abs(m.Width(t.substr(size_t(r.Start), size_t(pos - r.Start))) - (X - 3));
    if (d < bestDist) {
      best = pos;
      bestDist = d;
    }
  }
  // A press after a wrapped row's end stays on that row.
  if (best == r.End && row + 1 < int(rows.size()) && rows[size_t(row) + 1].Start == r.End && best > r.Start)
    best = PrevChar(best);
  return best;
}

void TCustomMemo::ScrollRows(int Top) {
  // The last allowed top row is the one from which the rest just fills the memo: 20 rows with 5
  // visible give 15.
  const int maxTop = std::max(0, int(Rows().size()) - VisibleRows());
  Top = std::clamp(Top, 0, maxTop);
  if (Top != FTopRow) {
    FTopRow = Top;
    Invalidate();
  }
}

void TCustomMemo::PaintLines(TCanvas* C, const TRect& R) {
  const auto rows = Rows();
  const int rh = RowHeight(), visible = VisibleRows();
  // The caret row stays in view.
  const int caretRow = RowOf(rows, FCaret);
  if (caretRow < FTopRow) FTopRow = caretRow;
  if (caretRow >= FTopRow + visible) FTopRow = caretRow - visible + 1;
  // After a deletion the old top row may lie beyond the end.
  FTopRow = std::clamp(FTopRow, 0, std::max(0, int(rows.size()) - 1));
  const std::string& t = Text();
  const int a = std::min(FAnchor, FCaret), b = std::max(FAnchor, FCaret);
  const bool focused = Focused(), showSel = b > a && (focused || !HideSelection());
  const UINT flags = DT_NOPREFIX | DT_SINGLELINE | DT_EXPANDTABS | DT_NOCLIP;
  // Selected text changes the canvas colour, so the plain one is kept and set again for each row
  // and at the end.
  const TColor textColor = C->Font().GetColor();
  for (int i = FTopRow; i < int(rows.size()) && (i - FTopRow) * rh < R.Height(); ++i) {
    const TRow row = rows[size_t(i)];
    const int y = R.Top + (i - FTopRow) * rh;
    TRect line{R.Left, y, R.Right, y + rh};
    C->Brush().SetStyle(bsClear);
    C->Font().SetColor(textColor);
    C->DrawText(t.substr(size_t(row.Start), size_t(row.End - row.Start)), line, flags);
    // The end of the row is included, so that a selection beginning just at a line break still
    // marks that break.
    if (showSel && a < row.End + 1 && b > row.Start) {
      const int s0 = std::max(a, row.Start), s1 = std::min(b, row.End);
      const int x1 = R.Left + C->TextWidth(t.substr(size_t(row.Start), size_t(s0 - row.Start)));
      int x2 = R.Left + C->TextWidth(t.substr(size_t(row.Start), size_t(s1 - row.Start)));
      if (b > row.End && (i + 1 == int(rows.size()) || rows[size_t(i) + 1].Start != row.End)) x2 += 4; // the line break
      if (x2 > x1) {
        C->Brush().SetStyle(bsSolid);
        C->Brush().SetColor(clHighlight);
        C->FillRect(TRect{x1, y, std::min(x2, R.Right), y + rh});
        C->Brush().SetStyle(bsClear);
        C->Font().SetColor(clHighlightText);
        // Not cut at the right like the fill above, so the selected text keeps the place where it
        // was first drawn.
        TRect sr{x1, y, x2, y + rh};
        C->DrawText(t.substr(size_t(s0), size_t(std::max(0, s1 - s0))), sr, flags);
      }
    }
    if (focused && i == caretRow) {
      const int x = R.Left + C->TextWidth(t.substr(size_t(row.Start), size_t(FCaret - row.Start)));
      C->Pen().SetColor(clWindowText);
      C->MoveTo(x, y);
      C->LineTo(x, y + rh);
    }
  }
  C->Font().SetColor(textColor);
}

void TCustomMemo::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) {
    // Focus first and caret after, as in the edit's own MouseDown. The inherited call below goes
    // to TWinControl, since the edit's version serves single-line text.
    if (CanFocus() && !Focused()) SetFocus();
    MoveCaret(PosAt(X, Y), Shift.Contains(ssShift));
  }
  TWinControl::MouseDown(Button, Shift, X, Y);
}

void TCustomMemo::MouseMove(TShiftState Shift, int X, int Y) {
  if (Shift.Contains(ssLeft)) MoveCaret(PosAt(X, Y), true);
  TWinControl::MouseMove(Shift, X, Y);
}

// X is the caret's byte offset in its line and Y the line's number from 0; wrapped rows do not
// count. With starts 0, 3 and 5 a caret at 4 gives X 1 and Y 1.
TPoint TCustomMemo::CaretPos() const {
  auto starts = LineStarts();
  int line = int(std::upper_bound(starts.begin(), starts.end(), FCaret) - starts.begin()) - 1;
  return TPoint{FCaret - starts[size_t(line)], line};
}

void TCustomMemo::DefaultHandler(TMessage& M) {
  // Taken once per message; the cases that use it leave the text as it is, so it stays valid.
  auto starts = LineStarts();
  auto lineOf = [&](int pos) { return int(std::upper_bound(starts.begin(), starts.end(), pos) - starts.begin()) - 1; };
  auto lineLen = [&](int line) {
    const std::string& t = Text();
    size_t s = size_t(starts[size_t(line)]);
    size_t e = t.find_first_of("\r\n", s);
    return int((e == std::string::npos ? t.size() : e) - s);
  };
  switch (M.Msg) {
    // An empty memo answers 1, where Lines counts 0.
    case EM_GETLINECOUNT: M.Result = LRESULT(starts.size()); return;
    case EM_GETFIRSTVISIBLELINE: M.Result = FTopRow; return;
    case EM_LINESCROLL:
      ScrollRows(FTopRow + int(M.LParam));
      M.Result = 1;
      return;
    case WM_MOUSEWHEEL:
      // A notch is 120 and moves three rows; turned away from the user it is positive and the top
      // row gets smaller. Less than a full notch gives 0.
      ScrollRows(FTopRow - 3 * (int16_t(HIWORD(M.WParam)) / 120));
      M.Result = 1;
      return;
    case EM_LINEINDEX: {
      int line = int(intptr_t(M.WParam));
      // -1 asks for the line with the caret; a line that does not exist answers -1.
      if (line == -1) line = lineOf(FCaret);
      M.Result = line >= 0 && line < int(starts.size()) ? starts[size_t(line)] : -1;
      return;
    }
    case EM_LINEFROMCHAR: {
      int pos = int(intptr_t(M.WParam));
      // -1 asks for the line where the selection starts; other positions are brought into the text
      // first.
      M.Result = lineOf(pos == -1 ? SelStart() : std::clamp(pos, 0, int(Text().size())));
      return;
    }
    case EM_LINELENGTH: {
      int pos = int(intptr_t(M.WParam));
      if (pos == -1) { // the unselected characters on the lines of the selection
        int a = lineOf(SelStart()), b = lineOf(SelStart() + SelLength());
        // With lines "hello" and "world" and 2 to 9 selected, 2 characters lie before the
        // selection and 3 after it, so the answer is 5.
        M.Result = (SelStart() - starts[size_t(a)]) + (starts[size_t(b)] + lineLen(b) - SelStart() - SelLength());
        return;
      }
      M.Result = lineLen(lineOf(std::clamp(pos, 0, int(Text().size()))));
      return;
    }
    case EM_GETLINE: {
      // WParam: line; LParam: buffer whose first word is its size; no terminating zero.
      int line = int(M.WParam);
      if (line < 0 || line >= int(starts.size()) || !M.LParam) {
        M.Result = 0;
        return;
      }
      char* buf = reinterpret_cast<char*>(M.LParam);
      // Read before the copy, which overwrites these two bytes.
      uint16_t size = *reinterpret_cast<uint16_t*>(buf);
      int n = std::min(int(size), lineLen(line));
      std::copy_n(Text().data() + starts[size_t(line)], n, buf);
      M.Result = n;
      return;
    }
    case WM_CHAR:
      // The edit would insert a line break or tab here, so an unwanted one is stopped before it
      // gets there.
      if (M.WParam == '\r' && !FWantReturns) return;
      if (M.WParam == '\t' && !FWantTabs) return;
      break;
    case WM_KEYDOWN: {
      bool shift = CurrentKeyboardState().Contains(ssShift);
      TPoint p = CaretPos();
      if (M.WParam == VK_UP || M.WParam == VK_DOWN) {
        // Up and Down go by lines of the text and not by wrapped rows. The caret keeps its byte
        // column, cut to the length of the new line: from column 8 to a line of 5 it lands at 5.
        // Beyond the first or last line nothing moves.
        int line = p.Y + (M.WParam == VK_UP ? -1 : 1);
        if (line < 0 || line >= int(starts.size())) return;
        MoveCaret(starts[size_t(line)] + std::min(p.X, lineLen(line)), shift);
        return;
      }
      if (M.WParam == VK_HOME) {
        // Home and End work on the caret's line, where the edit's own keys go to the ends of the
        // whole text.
        MoveCaret(starts[size_t(p.Y)], shift);
        return;
      }
      if (M.WParam == VK_END) {
        MoveCaret(starts[size_t(p.Y)] + lineLen(p.Y), shift);
        return;
      }
      // Left and right step over a line break as one.
      if (M.WParam == VK_LEFT && FCaret > 1 && Text()[size_t(FCaret - 1)] == '\n' &&
          Text()[size_t(FCaret - 2)] == '\r') {
        MoveCaret(FCaret - 2, shift);
        return;
      }
      if (M.WParam == VK_RIGHT && FCaret + 1 < int(Text().size()) && Text()[size_t(FCaret)] == '\r' &&
          Text()[size_t(FCaret + 1)] == '\n') {
        MoveCaret(FCaret + 2, shift);
        return;
      }
      break;
    }
    case WM_GETDLGCODE:
      // The edit's answer is the base; tab and Return are asked for as well when the memo wants
      // them.
      TCustomEdit::DefaultHandler(M);
      if (FWantTabs) M.Result |= DLGC_WANTTAB;
      if (FWantReturns) M.Result |= DLGC_WANTALLKEYS;
      return;
    default: break;
  }
  TCustomEdit::DefaultHandler(M);
}

// ---- Buttons --------------------------------------------------------------------------------------

TButtonControl::TButtonControl(TComponent* AOwner) : TCustomControl(AOwner) {
  SetTabStop(true);
  FParentColor = false;
  FColor = clBtnFace;
}

namespace {

// Whether the dialog key Key of a form presses Button: Return (that no control of
// the form took) presses the focused button, else the default one; Escape
// presses the cancel button. Only without Shift, Ctrl or Alt, and only a
// button that could take the focus.
bool PressesOnDialogKey(TButton* Button, uint16_t Key) {
  const TShiftState shift = CurrentKeyboardState();
  if (shift.Contains(ssShift) || shift.Contains(ssCtrl) || shift.Contains(ssAlt)) return false;
  if (Key != VK_RETURN && Key != VK_ESCAPE) return false;
  // A disabled or hidden button stays quiet, and in the designer no button reacts.
  if (!Button->CanFocus() || Button->ComponentState().Contains(csDesigning)) return false;
  if (Key == VK_ESCAPE) return Button->Cancel();
  TCustomForm* form = GetParentForm(Button);
  TWinControl* focused = form ? form->ActiveControl() : nullptr;
  // When the focus is on a button, Return belongs to that one alone, so the default button is not
  // pressed along with it.
  if (dynamic_cast<TButton*>(focused)) return focused == Button;
  return Button->Default();
}

// The form's dialog keys reach every control; a button they press is clicked.
struct TButtonMessages {
  static void Register() {
    TControl::RegisterMessageHandler(TButton::StaticClass(), CM_DIALOGKEY, [](TControl* c, TMessage& m) {
      auto* b = static_cast<TButton*>(c);
      if (!PressesOnDialogKey(b, uint16_t(m.WParam))) return;
      // Answered before the click; nothing of the button is touched after Click, whose handlers
      // may close the form.
      m.Result = 1;
      b->Click();
    });
  }
};
const bool kButtonMessages = (TButtonMessages::Register(), true);

} // namespace

void TButtonControl::DefaultHandler(TMessage& M) {
  switch (M.Msg) {
    case BM_CLICK: Click(); return;
    case WM_CHAR:
      // The space bar clicks a focused button; Return comes through the form's dialog key.
      if (M.WParam == ' ') {
        Click();
        return;
      }
      break;
    case CM_TEXTCHANGED:
    // Repaints, and the message still goes on to the inherited handler.
    case CM_ENABLEDCHANGED: Invalidate(); break;
    case CM_DIALOGCHAR: {
      const std::string& s = Caption();
      // The same search as in the label: doubled ampersands are skipped and the first single one
      // decides, whether it fits the key or not.
      for (size_t i = 0; i + 1 < s.size(); ++i) {
        if (s[i] != '&') continue;
        if (s[i + 1] == '&') {
          ++i;
          continue;
        }
        if (toupper(uint8_t(s[i + 1])) == toupper(int(M.WParam & 0xFF)) && Enabled() && Visible()) {
          Click();
          M.Result = 1;
        }
        break;
      }
      return;
    }
    default: break;
  }
  TCustomControl::DefaultHandler(M);
}

void TButtonControl::DrawCaption(TCanvas* C, TRect R, UINT Flags) {
  C->Font().Assign(Font());
  C->Brush().SetStyle(bsClear);
  // A disabled caption looks pressed into the surface: a light copy one pixel down and right, with
  // the dark text over it.
  if (!Enabled()) {
    C->Font().SetColor(clBtnHighlight);
    TRect s = R;
    OffsetRect(s, 1, 1);
    C->DrawText(Caption(), s, Flags);
    C->Font().SetColor(clBtnShadow);
  }
  C->DrawText(Caption(), R, Flags);
}

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner) { SetBounds(0, 0, 75, 25); }

void TButton::Click() {
  // A button with a modal result closes its modal form with that result.
  if (FModalResult != 0) {
    // The result is in place before the inherited Click runs, so whatever that runs can still set
    // another.
    if (TCustomForm* f = GetParentForm(this)) f->SetModalResult(FModalResult);
  }
  TButtonControl::Click();
}

void TButton::Paint() {
  TCanvas* C = Canvas();
  TRect r = ClientRect();
  C->Brush().SetColor(clBtnFace);
  C->Brush().SetStyle(bsSolid);
  C->FillRect(r);
  // The default button gets a dark frame, and its raised edge moves in by one pixel to make room.
  if (FDefault) {
    C->Brush().SetColor(clWindowFrame);
    C->FrameRect(r);
    InflateRect(r, -1, -1);
  }
  TRect e = r;
  DrawEdge(C, e, EDGE_RAISED, BF_RECT);
  DrawCaption(C, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TButtonControl(AOwner) { SetBounds(0, 0, 97, 17); }

void TCustomCheckBox::SetState(TCheckBoxState V) {
  // Setting the present state ends here and reports no click.
  if (V == FState) return;
  FState = V;
  Invalidate();
  // The inherited Click is named on purpose: the check box's own Click toggles and would come back
  // here.
  if (!ComponentState().Contains(csLoading)) TButtonControl::Click(); // OnClick on every change
}

// With AllowGrayed the order is unchecked, grayed, checked and round again. Without it a box
// grayed from code goes to checked and from then on switches between two states.
void TCustomCheckBox::Toggle() {
  switch (FState) {
    case cbUnchecked: SetState(FAllowGrayed ? cbGrayed : cbChecked); break;
    case cbChecked: SetState(cbUnchecked); break;
    case cbGrayed: SetState(cbChecked); break;
  }
}

// Does not run the click event itself; that follows from the change of state in SetState.
void TCustomCheckBox::Click() { Toggle(); }

void TCustomCheckBox::DefaultHandler(TMessage& M) {
  switch (M.Msg) {
    case BM_GETCHECK:
      M.Result = FState == cbChecked ? BST_CHECKED : FState == cbGrayed ? BST_INDETERMINATE : BST_UNCHECKED;
      return;
    case BM_SETCHECK:
      // Writes the field directly, so a state set by message repaints the box but runs no click,
      // unlike SetState.
      FState = M.WParam == BST_CHECKED ? cbChecked : M.WParam == BST_INDETERMINATE ? cbGrayed : cbUnchecked;
      Invalidate();
      return;
    default: break;
  }
  TButtonControl::DefaultHandler(M);
}

void TCustomCheckBox::Paint() {
  TCanvas* C = Canvas();
  TRect r = ClientRect();
  C->Brush().SetColor(Color());
  C->Brush().SetStyle(bsSolid);
  C->FillRect(r);
  int top = (r.Height() - 13) / 2;
  // The alignment places the text: right-justified means box at the left and text after it. The 17
  // below is the box of 13 and a gap of 4.
  TRect box = FAlignment == taRightJustify ? Bounds(0, top, 13, 13) : Bounds(r.Right - 13, top, 13, 13);
  C->Brush().SetColor(FState == cbGrayed ? clBtnFace : clWindow);
  C->FillRect(box);
  TRect e = box;
  DrawEdge(C, e, EDGE_SUNKEN, BF_RECT);
  if (FState != cbUnchecked) {
    C->Pen().SetColor(FState == cbGrayed ? clGrayText : clWindowText);
    C->Pen().SetWidth(2);
    C->MoveTo(box.Left + 3, box.Top + 6);
    C->LineTo(box.Left + 5, box.Top + 9);
    C->LineTo(box.Left + 10, box.Top + 3);
    // Back to the usual width, as the pen belongs to a canvas that is used again.
    C->Pen().SetWidth(1);
  }
  TRect text = FAlignment == taRightJustify ? Rect(17, 0, r.Right, r.Bottom) : Rect(0, 0, r.Right - 17, r.Bottom);
  DrawCaption(C, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner) { SetBounds(0, 0, 113, 17); }

// The radio buttons directly under one parent form a group. FChecked is set first; then the others
// are switched off, and those calls return before this loop, so they neither go round again nor
// click. The button switched on is the one that reports a click.
void TRadioButton::SetChecked(bool V) {
  if (V == FChecked) return;
  FChecked = V;
  Invalidate();
  if (!V) return;
  if (TWinControl* p = Parent()) {
    for (int i = 0; i < p->ControlCount(); ++i)
      if (auto* rb = dynamic_cast<TRadioButton*>(p->Controls(i)); rb && rb != this) rb->SetChecked(false);
  }
  if (!ComponentState().Contains(csLoading)) TButtonControl::Click();
}

// A click can switch the button on but not off; when it is already on nothing happens.
void TRadioButton::Click() { SetChecked(true); }

void TRadioButton::DefaultHandler(TMessage& M) {
  switch (M.Msg) {
    case BM_GETCHECK: M.Result = FChecked ? BST_CHECKED : BST_UNCHECKED; return;
    // Unlike the check box this takes the full path: the siblings go off, and a button that comes
    // on reports a click.
    case BM_SETCHECK: SetChecked(M.WParam == BST_CHECKED); return;
    default: break;
  }
  TButtonControl::DefaultHandler(M);
}

void TRadioButton::Paint() {
  TCanvas* C = Canvas();
  TRect r = ClientRect();
  C->Brush().SetColor(Color());
  C->Brush().SetStyle(bsSolid);
  C->FillRect(r);
  int top = (r.Height() - 13) / 2;
  TRect box = FAlignment == taRightJustify ? Bounds(0, top, 13, 13) : Bounds(r.Right - 13, top, 13, 13);
  C->Brush().SetColor(clWindow);
  C->Pen().SetColor(clBtnShadow);
  C->Ellipse(box);
  if (FChecked) {
    C->Brush().SetColor(clWindowText);
    C->Pen().SetColor(clWindowText);
    // The dot is 5 pixels across, with 4 left free on each side of the 13-pixel circle.
    C->Ellipse(box.Left + 4, box.Top + 4, box.Left + 9, box.Top + 9);
  }
  TRect text = FAlignment == taRightJustify ? Rect(17, 0, r.Right, r.Bottom) : Rect(0, 0, r.Right - 17, r.Bottom);
  DrawCaption(C, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

// ---- TCustomListBox ----------------------------------------------------------------------------

// The items keep the selection marks in step with insertions and deletions.
class TListBoxStrings : public TStringList {
 public:
  explicit TListBoxStrings(TCustomListBox* L) : FList(L) {}
  int AddObject(const std::string& S, TObject* AObject) override {
    int before = Count();
    int i = TStringList::AddObject(S, AObject);
    // A list that refuses an entry does not grow, and then no mark may be added either. The index
    // comes from the list, as a sorted one picks the place itself.
    if (Count() > before) Inserted(i);
    return i;
  }
  void Insert(int Index, const std::string& S) override {
    TStringList::Insert(Index, S);
    Inserted(Index);
  }
  void Delete(int Index) override {
    TStringList::Delete(Index);
    auto& sel = FList->FSelected;
    // The marks may be fewer than the items; those beyond count as not selected.
    if (Index < int(sel.size())) sel.erase(sel.begin() + Index);
    int& idx = FList->FItemIndex;
    // With item 3 chosen, deleting 1 makes it 2, deleting 3 leaves no choice, and deleting 5
    // changes nothing.
    if (idx == Index)
      idx = -1;
    else if (idx > Index)
      --idx;
    FList->ItemsChanged();
  }
  void Clear() override {
    TStringList::Clear();
    FList->FSelected.clear();
    FList->FItemIndex = -1;
    FList->FTopIndex = 0;
    FList->ItemsChanged();
  }
  void Exchange(int A, int B) override {
    TStringList::Exchange(A, B);
    auto& sel = FList->FSelected;
    // Brought up to the full count first, since both places are written below.
    sel.resize(size_t(Count()));
    bool t = sel[size_t(A)];
    sel[size_t(A)] = sel[size_t(B)];
    sel[size_t(B)] = t;
    FList->ItemsChanged();
  }
  void Sort() override {
    TStringList::Sort();
    // Sorting does not tell where the items went, so marks and choice are dropped.
    FList->FSelected.assign(size_t(Count()), false);
    FList->FItemIndex = -1;
    FList->ItemsChanged();
  }

 private:
  void Inserted(int Index) {
    auto& sel = FList->FSelected;
    // The list has already grown, so the marks are first brought to the former count; then the new
    // one goes in unselected. Marks 1, 0 with an item inserted at 0 become 0, 1, 0.
    sel.resize(size_t(Count() - 1));
    sel.insert(sel.begin() + Index, false);
    // An item put in at or before the chosen one moves it down, and the index follows.
    if (FList->FItemIndex >= Index) ++FList->FItemIndex;
    FList->ItemsChanged();
  }
  TCustomListBox* FList;
};

TCustomListBox::TCustomListBox(TComponent* AOwner)
    : TCustomControl(AOwner), FItems(std::make_unique<TListBoxStrings>(this)) {
  SetBounds(0, 0, 121, 97);
  SetTabStop(true);
  FParentColor = false;
  FColor = clWindow;
}

TCustomListBox::~TCustomListBox() = default;

TStrings* TCustomListBox::Items() const { return FItems.get(); }
void TCustomListBox::SetItems(TStrings* V) { FItems->Assign(V); }
void TCustomListBox::ItemsChanged() {
  // Measured heights hold for one set of items; they are taken again when next needed.
  FHeights.clear();
  Invalidate();
}
void TCustomListBox::Clear() { FItems->Clear(); }

// The message also scrolls the item into view when one item can be selected. The cast keeps -1, no
// choice, intact on its way through the unsigned parameter.
void TCustomListBox::SetItemIndex(int V) { Perform(LB_SETCURSEL, WPARAM(intptr_t(V)), 0); }

void TCustomListBox::SetMultiSelect(bool V) {
  FMultiSelect = V;
  // Changing the mode starts with fresh marks; going back to single selection, the chosen item
  // keeps its mark.
  FSelected.assign(size_t(FItems->Count()), false);
  if (!V && FItemIndex >= 0) FSelected[size_t(FItemIndex)] = true;
  Invalidate();
}

bool TCustomListBox::Selected(int Index) const {
  if (Index < 0 || Index >= FItems->Count())
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  // Two sources: the marks for a multiple selection, the item index for a single one.
  return FMultiSelect ? Index < int(FSelected.size()) && FSelected[size_t(Index)] : Index == FItemIndex;
}

void TCustomListBox::SetSelected(int Index, bool V) {
  if (Index < 0 || Index >= FItems->Count())
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  if (FMultiSelect)
    Perform(LB_SETSEL, V, Index);
  else if (V)
    SetItemIndex(Index);
  else if (Index == FItemIndex)
    SetItemIndex(-1);
}

int TCustomListBox::SelCount() const {
  // Without multiple selection there is no count, and -1 says so.
  if (!FMultiSelect) return -1;
  return int(std::count(FSelected.begin(), FSelected.end(), true));
}

void TCustomListBox::SetSorted(bool V) {
  FSorted = V;
  FItems->SetSorted(V);
}

void TCustomListBox::SetTopIndex(int V) { Perform(LB_SETTOPINDEX, WPARAM(std::max(0, V)), 0); }

void TCustomListBox::SetItemHeight(int V) {
  // Other methods divide by this height, so zero and negative values are ignored; the heights are
  // still measured anew.
  if (V > 0) FItemHeight = V;
  FHeights.clear();
  Invalidate();
}

int TCustomListBox::ItemHeightOf(int Index) const {
  if (FStyle != lbOwnerDrawVariable) return FItemHeight;
  // The cache is good while it has as many entries as the list; ItemsChanged empties it.
  if (FHeights.size() != size_t(FItems->Count())) {
    // Each item is measured once, through the parent as the system asks for it.
    auto* self = const_cast<TCustomListBox*>(this);
    // Filled before measuring starts, so a measuring handler that asks for a height finds a full
    // cache and does not start the measuring again.
    FHeights.assign(size_t(FItems->Count()), FItemHeight);
    for (int i = 0; i < FItems->Count(); ++i) {
      TMeasureItemStruct mi;
      mi.CtlType = ODT_LISTBOX;
      mi.itemID = UINT(i);
      mi.itemWidth = UINT(std::max(0, Width() - 4));
      mi.itemHeight = UINT(FItemHeight);
      mi.hwndItem = self->Handle();
      if (FParent)
        FParent->Perform(WM_MEASUREITEM, 0, LPARAM(&mi));
      else
        self->Perform(CN_MEASUREITEM, 0, LPARAM(&mi));
      // At least one pixel, whatever the handler answered.
      FHeights[size_t(i)] = std::max(1, int(mi.itemHeight));
    }
  }
  return Index >= 0 && size_t(Index) < FHeights.size() ? FHeights[size_t(Index)] : FItemHeight;
}

TRect TCustomListBox::ItemRect(int Index) const {
  const int right = Width() - 2 - (VertScrollBarShown() ? SelfScrollBarSize : 0);
  if (FStyle != lbOwnerDrawVariable) {
    // With item 3 at the top and a height of 16, item 5 starts at 34 and ends at 50. Items above
    // the top get places above the box.
    int y = (Index - FTopIndex) * FItemHeight + 2;
    return Rect(2, y, right, y + FItemHeight);
  }
  int y = 2;
  // At most one of the two loops runs: down from the top item, or up from it for an item scrolled
  // out.
  for (int i = FTopIndex; i < Index; ++i) y += ItemHeightOf(i);
  for (int i = Index; i < FTopIndex; ++i) y -= ItemHeightOf(i);
  return Rect(2, y, right, y + ItemHeightOf(Index));
}

// The first top index from which the last item still shows whole.
int TCustomListBox::MaxTopIndex() const {
  const int n = FItems->Count(), room = std::max(1, Height() - 4);
  // A box 97 high has room for 93, which is 5 whole items of 16; with 20 items the last top is 15.
  if (FStyle != lbOwnerDrawVariable) return std::max(0, n - std::max(1, room / FItemHeight));
  // Goes back from the end as long as whole items fit. If not even the last one fits, the limit
  // below still lets it be the top item.
  int used = 0, top = n;
  while (top > 0 && used + ItemHeightOf(top - 1) <= room) used += ItemHeightOf(--top);
  return std::min(top, std::max(0, n - 1));
}

bool TCustomListBox::VertScrollBarShown() const {
  // The bar shows when there is something to scroll, and when the box is high enough for more than
  // the two arrows.
  return FItems->Count() > 0 && (FTopIndex > 0 || MaxTopIndex() > 0) && Height() - 4 > 2 * SelfScrollBarSize;
}

TRect TCustomListBox::VertScrollBarRect() const {
  if (!VertScrollBarShown()) return Rect(0, 0, 0, 0);
  return Rect(Width() - 2 - SelfScrollBarSize, 2, Width() - 2, Height() - 2);
}

// Start is measured from the top of the bar, arrow included. A bar of 93 has a track of 61; for 20
// items with 15 as the last top, the thumb is 61 * 5 / 20 = 15 long. At the end it starts at 62
// and reaches 77, just where the lower arrow begins.
void TCustomListBox::ThumbOf(int& Start, int& Size) const {
  const TRect bar = VertScrollBarRect();
  const int track = std::max(0, bar.Height() - 2 * SelfScrollBarSize);
  // The top index may have been set beyond the last useful one; the larger of the two keeps the
  // thumb on its track.
  const int n = std::max(1, FItems->Count()), maxTop = std::max(MaxTopIndex(), FTopIndex);
  const int visible = std::max(1, n - maxTop);
  Size = std::clamp(track * visible / n, std::min(8, track), track);
  Start = SelfScrollBarSize + (maxTop > 0 ? (track - Size) * FTopIndex / maxTop : 0);
}

void TCustomListBox::ScrollTo(int Top) {
  // Stops where the last item shows whole, while LB_SETTOPINDEX itself accepts any item as the
  // top.
  Top = std::clamp(Top, 0, std::max(MaxTopIndex(), 0));
  if (Top != FTopIndex) Perform(LB_SETTOPINDEX, WPARAM(Top), 0);
}

int TCustomListBox::ItemAtPos(TPoint Pos, bool Existing) const {
  int i;
  if (FStyle != lbOwnerDrawVariable) {
    // With item 3 at the top and a height of 16, a point at 40 lies on 3 + 38 / 16 = 5.
    i = FTopIndex + (Pos.Y - 2) / FItemHeight;
  } else {
    i = FTopIndex;
    for (int y = 2; i < FItems->Count(); ++i) {
      y += ItemHeightOf(i);
      if (Pos.Y < y) break;
    }
  }
  // Points above the first row or below the last item hit nothing: -1 when an existing item is
  // wanted, else the count, as a place to insert.
  if (Pos.Y < 2 || i >= FItems->Count()) return Existing ? -1 : FItems->Count();
  return i;
}

void TCustomListBox::MeasureItem(int Index, int& Height) {
  if (OnMeasureItem) OnMeasureItem(this, Index, Height);
}

void TCustomListBox::PaintItem(int Index, TRect R, TOwnerDrawState State) {
  // The standard style draws directly. The other styles ask the parent, whose WM_DRAWITEM comes
  // back as CN_DRAWITEM and ends in DrawItem too.
  if (FStyle == lbStandard || !FParent) {
    DrawItem(Index, R, State);
    return;
  }
  TDrawItemStruct di;
  di.CtlType = ODT_LISTBOX;
  di.itemID = UINT(Index);
  di.itemAction = ODA_DRAWENTIRE;
  if (State.Contains(odSelected)) di.itemState |= ODS_SELECTED;
  if (State.Contains(odDisabled)) di.itemState |= ODS_DISABLED;
  if (State.Contains(odFocused)) di.itemState |= ODS_FOCUS;
  if (State.Contains(odChecked)) di.itemState |= ODS_CHECKED;
  if (State.Contains(odGrayed)) di.itemState |= ODS_GRAYED;
  di.hwndItem = Handle();
  // Carries the control's canvas, on which DrawItem paints when the message returns.
  di.hDC = Canvas();
  di.rcItem = R;
  FParent->Perform(WM_DRAWITEM, 0, LPARAM(&di));
}

struct TListBoxOwnerDraw {
  // The reverse of the flags PaintItem sets; a state added there has to be added here as well.
  static TOwnerDrawState StateOf(UINT s) {
    TOwnerDrawState st;
    if (s & ODS_SELECTED) st.Include(odSelected);
    if (s & ODS_DISABLED) st.Include(odDisabled);
    if (s & ODS_FOCUS) st.Include(odFocused);
    if (s & ODS_CHECKED) st.Include(odChecked);
    if (s & ODS_GRAYED) st.Include(odGrayed);
    return st;
  }
  static void Register() {
    TClass L = TCustomListBox::StaticClass();
    TControl::RegisterMessageHandler(L, CN_DRAWITEM, [](TControl* c, TMessage& m) {
      auto* lb = static_cast<TCustomListBox*>(c);
      auto* d = reinterpret_cast<TDrawItemStruct*>(m.LParam);
      if (!d || int(d->itemID) >= lb->FItems->Count()) return;
      lb->DrawItem(int(d->itemID), d->rcItem, StateOf(d->itemState));
      m.Result = 1;
    });
    TControl::RegisterMessageHandler(L, CN_MEASUREITEM, [](TControl* c, TMessage& m) {
      auto* lb = static_cast<TCustomListBox*>(c);
      auto* d = reinterpret_cast<TMeasureItemStruct*>(m.LParam);
      if (!d) return;
      int h = int(d->itemHeight);
      lb->MeasureItem(int(d->itemID), h);
      // A negative height from a handler would turn into a huge unsigned number.
      d->itemHeight = UINT(std::max(0, h));
      m.Result = 1;
    });
    TClass C = TCustomComboBox::StaticClass();
    TControl::RegisterMessageHandler(C, CN_DRAWITEM, [](TControl* c, TMessage& m) {
      auto* cb = static_cast<TCustomComboBox*>(c);
      auto* d = reinterpret_cast<TDrawItemStruct*>(m.LParam);
      if (!d || int(d->itemID) >= cb->FItems->Count()) return;
      cb->DrawItem(int(d->itemID), d->rcItem, StateOf(d->itemState));
      m.Result = 1;
    });
    TControl::RegisterMessageHandler(C, CN_MEASUREITEM, [](TControl* c, TMessage& m) {
      auto* cb = static_cast<TCustomComboBox*>(c);
      auto* d = reinterpret_cast<TMeasureItemStruct*>(m.LParam);
      if (!d) return;
      int h = int(d->itemHeight);
      // Read as signed, so that an item number of -1 reaches the handler as -1.
      cb->MeasureItem(int(int32_t(d->itemID)), h);
      d->itemHeight = UINT(std::max(0, h));
      m.Result = 1;
    });
  }
};

bool TCustomListBox::AutoDragging() const {
  return DragMode() == dmAutomatic && !ComponentState().Contains(csDesigning);
}

void TCustomListBox::WndProc(TMessage& Message) {
  // The control's own handling would begin the drag at once and leave the press unseen.
  if ((Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) && AutoDragging() && !DragControl()) {
    TCustomForm* form = GetParentForm(this);
    // The form's designer gets the press first and may take it.
    if (form && form->Designer() && form->Designer()->IsDesignMsg(this, Message)) return;
    DragMouseMessage(this, Message); // the press point, where the drag starts from
    // Dispatched directly, past the inherited WndProc: MouseDown gets the press, chooses the item
    // and then begins the drag itself.
    Dispatch(Message);
    return;
  }
  TCustomControl::WndProc(Message);
}

void TCustomListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft && PtInRect(VertScrollBarRect(), Point(X, Y))) {
    // The bar is painted inside the box, so a press on it is passed on as if it had hit a system
    // scroll bar, with the screen coordinates that message carries.
    Perform(WM_NCLBUTTONDOWN, HTVSCROLL, PointToLParam(ClientToScreen(Point(X, Y))));
    return;
  }
  int i = ItemAtPos(Point(X, Y), true);
  const bool autoDrag = Button == mbLeft && AutoDragging();
  // A press on an item of a multiple selection drags the whole selection.
  if (autoDrag && FMultiSelect && (!Shift.Contains(ssShift) || Shift.Contains(ssCtrl)) && i >= 0 && Selected(i)) {
    // Before the marks are touched; otherwise the press would reduce the selection to the one item
    // and there would be nothing more to drag.
    BeginDrag(false);
    return;
  }
  if (Button == mbLeft && i >= 0) {
    if (FMultiSelect && Shift.Contains(ssCtrl))
      SetSelected(i, !Selected(i));
    else {
      // With a multiple selection SetItemIndex moves the index and leaves the marks alone, so the
      // old ones are cleared before it and the new one is set after it.
      if (FMultiSelect) FSelected.assign(size_t(FItems->Count()), false);
      SetItemIndex(i);
      if (FMultiSelect) FSelected[size_t(i)] = true;
    }
    Click();
    // The second press of a double click tells of the double click instead.
    if (!Shift.Contains(ssDouble)) NotifyParent(LBN_SELCHANGE);
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
  // After the item is chosen, so the drag starts with the new selection. Ctrl and Shift build up a
  // multiple selection and begin no drag.
  if (autoDrag && !(FMultiSelect && (Shift.Contains(ssCtrl) || Shift.Contains(ssShift)))) BeginDrag(false);
}

void TCustomListBox::DblClick() {
  TCustomControl::DblClick();
  NotifyParent(LBN_DBLCLK);
}

void TCustomListBox::NotifyParent(UINT Code) {
  TWinControl* parent = Parent();
  if (!parent || !HandleAllocated()) return;
  const HWND h = Handle();
  // The code goes into the high word and the low half of the handle into the place of the
  // control's number; the full handle is the second parameter. Without a window there is no handle
  // to send.
  parent->Perform(WM_COMMAND, WPARAM((WPARAM(Code) << 16) + (h & 0xFFFF)), LPARAM(h));
}

void TCustomListBox::MouseMove(TShiftState Shift, int X, int Y) {
  if (FBarGrab >= 0) {
    const TRect bar = VertScrollBarRect();
    int start, size;
    ThumbOf(start, size);
    const int track = bar.Height() - 2 * SelfScrollBarSize - size;
    // FBarGrab is the distance from the thumb's start to the press, and -1 when the thumb is not
    // held. Taking it off keeps the thumb from jumping to the pointer.
    const int at = std::clamp(Y - bar.Top - FBarGrab - SelfScrollBarSize, 0, std::max(0, track));
    // With 46 pixels to travel and 15 as the last top, a thumb 23 pixels down gives item 7.
    Perform(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, track > 0 ? at * MaxTopIndex() / track : 0), 0);
    return;
  }
  TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomListBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (FBarGrab >= 0) {
    // The release ends the thumb drag and goes no further, so it is not taken for a release on an
    // item.
    FBarGrab = -1;
    SetMouseCapture(false);
    Perform(WM_VSCROLL, SB_ENDSCROLL, 0);
    return;
  }
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TCustomListBox::KeyDown(uint16_t& Key, TShiftState Shift) {
  // The inherited call comes first, since its handlers may change Key; the switch below works with
  // what they leave.
  TCustomControl::KeyDown(Key, Shift);
  int n = FItems->Count(), i = FItemIndex;
  if (!n) return;
  switch (Key) {
    // With nothing chosen the index is -1, and both Up and Down go to the first item.
    case VK_UP: i = std::max(0, i - 1); break;
    case VK_DOWN: i = std::min(n - 1, i + 1); break;
    case VK_HOME: i = 0; break;
    case VK_END: i = n - 1; break;
    default: return;
  }
  // At the end of the list a further key press reports nothing.
  if (i != FItemIndex) {
    SetItemIndex(i);
    Click();
    NotifyParent(LBN_SELCHANGE);
  }
}

void TCustomListBox::DefaultHandler(TMessage& M) {
  // The shared item messages come first; what is left belongs to the list box alone.
  if (HandleItemMessage(FItems.get(), kListBoxItems, M)) return;
  int n = FItems->Count();
  int idx = int(intptr_t(M.WParam));
  switch (M.Msg) {
    case LB_RESETCONTENT: FItems->Clear(); return;
    case LB_GETCURSEL: M.Result = FItemIndex; return;
    case LB_SETCURSEL:
      if (FMultiSelect) {
        // A multiple selection has no single chosen item, so the answer is an error, but the index
        // that carries the focus still moves.
        M.Result = LB_ERR;
        FItemIndex = idx >= 0 && idx < n ? idx : -1;
        Invalidate();
        return;
      }
      FItemIndex = idx >= 0 && idx < n ? idx : -1;
      if (FItemIndex >= 0) {
        // Scrolls by the least that shows the item: with 5 visible from the top, choosing item 7
        // makes 3 the top item.
        int visible = std::max(1, (Height() - 4) / FItemHeight);
        if (FItemIndex < FTopIndex)
          FTopIndex = FItemIndex;
        else if (FItemIndex >= FTopIndex + visible)
          FTopIndex = FItemIndex - visible + 1;
      }
      // Clearing the choice with -1 also answers LB_ERR, although it was done.
      M.Result = FItemIndex >= 0 ? FItemIndex : LB_ERR;
      Invalidate();
      return;
    case LB_SELECTSTRING: {
      // The search begins after the item in WParam and wraps round to it.
      int i = FindItem(FItems.get(), idx, ItemText(M), false);
      if (i >= 0) Perform(LB_SETCURSEL, WPARAM(i), 0);
      M.Result = i;
      return;
    }
    case LB_GETTOPINDEX: M.Result = FTopIndex; return;
    case LB_SETTOPINDEX:
      if (idx < 0 || (idx >= n && n > 0)) {
        M.Result = LB_ERR;
        return;
      }
      FTopIndex = idx;
      Invalidate();
      return;
    case LB_GETSEL: {
      if (idx < 0 || idx >= n) {
        M.Result = LB_ERR;
        return;
      }
      M.Result = Selected(idx) ? 1 : 0;
      return;
    }
    case LB_SETSEL: {
      // WParam: select or not; LParam: the item, -1 for all.
      if (!FMultiSelect) {
        M.Result = LB_ERR;
        return;
      }
      // The marks may lag behind the list, so they are brought to its size before one is written.
      FSelected.resize(size_t(n), false);
      int item = int(M.LParam);
      if (item == -1)
        std::fill(FSelected.begin(), FSelected.end(), M.WParam != 0);
      else if (item >= 0 && item < n)
        FSelected[size_t(item)] = M.WParam != 0;
      else {
        M.Result = LB_ERR;
        return;
      }
      Invalidate();
      return;
    }
    case LB_GETSELCOUNT: M.Result = FMultiSelect ? SelCount() : LB_ERR; return;
    case LB_GETITEMHEIGHT: M.Result = FItemHeight; return;
    case LB_SETITEMHEIGHT: SetItemHeight(int(M.LParam)); return;
    case WM_GETDLGCODE: M.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; return;
    case WM_NCLBUTTONDOWN: {
      if (M.WParam != HTVSCROLL || !VertScrollBarShown()) break;
      const TRect bar = VertScrollBarRect();
      // The message carries screen coordinates; the parts are counted from the top of the bar.
      const int along = ScreenToClient(LParamToPoint(M.LParam)).Y - bar.Top;
      int start, size;
      ThumbOf(start, size);
      // Indexed by the part that SelfScrollBarPart answers. Outside and thumb have no scroll code,
      // so their places hold -1 and are not sent.
      static const int kCodes[] = {-1, SB_LINEUP, SB_PAGEUP, -1, SB_PAGEDOWN, SB_LINEDOWN};
      const int part = SelfScrollBarPart(bar.Height(), start, size, along);
      if (part == 3) {
        // From here on MouseMove turns the pointer into positions; the capture keeps the moves
        // coming when the pointer leaves the box.
        FBarGrab = along - start;
        SetMouseCapture(true);
      } else if (part > 0) {
        Perform(WM_VSCROLL, WPARAM(kCodes[part]), 0);
      }
      return;
    }
    case WM_VSCROLL: {
      // A page is the number of whole items of the plain height, and at least one.
      const int page = std::max(1, (Height() - 4) / std::max(1, FItemHeight));
      switch (LOWORD(M.WParam)) {
        case SB_LINEUP: ScrollTo(FTopIndex - 1); break;
        case SB_LINEDOWN: ScrollTo(FTopIndex + 1); break;
        case SB_PAGEUP: ScrollTo(FTopIndex - page); break;
        case SB_PAGEDOWN: ScrollTo(FTopIndex + page); break;
        case SB_THUMBTRACK:
        // The position has 16 bits, which is as far as dragging the thumb reaches.
        case SB_THUMBPOSITION: ScrollTo(int(HIWORD(M.WParam))); break;
        case SB_TOP: ScrollTo(0); break;
        case SB_BOTTOM: ScrollTo(MaxTopIndex()); break;
        default: break;
      }
      return;
    }
    case WM_MOUSEWHEEL: {
      // Three lines a notch, as the system scrolls lists.
      const int notches = int16_t(HIWORD(M.WParam)) / 120;
      ScrollTo(FTopIndex - 3 * notches);
      M.Result = 1;
      return;
    }
    default: break;
  }
  TCustomControl::DefaultHandler(M);
}

void TCustomListBox::DrawItem(int Index, TRect R, TOwnerDrawState State) {
  // The event replaces the drawing in the owner-draw styles; without a handler such a box falls
  // back to plain text.
  if (OnDrawItem && FStyle != lbStandard) {
    OnDrawItem(this, Index, R, State);
    return;
  }
  TCanvas* C = Canvas();
  C->Brush().SetStyle(bsSolid);
  C->Brush().SetColor(State.Contains(odSelected) ? clHighlight : Color());
  C->FillRect(R);
  C->Font().Assign(Font());
  if (State.Contains(odSelected)) C->Font().SetColor(clHighlightText);
  C->Brush().SetStyle(bsClear);
  TRect t = R;
  t.Left += 2;
  C->DrawText(FItems->Get(Index), t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void TCustomListBox::Paint() {
  TCanvas* C = Canvas();
  TRect r = ClientRect();
  C->Brush().SetColor(Color());
  C->Brush().SetStyle(bsSolid);
  C->FillRect(r);
  TRect e = r;
  DrawEdge(C, e, EDGE_SUNKEN, BF_RECT);
  for (int i = FTopIndex; i < FItems->Count(); ++i) {
    TRect ir = ItemRect(i);
    // The first item that starts below the inner edge ends the loop, so a long list costs no more
    // than what shows.
    if (ir.Top >= r.Bottom - 2) break;
    TOwnerDrawState st;
    if (Selected(i)) st.Include(odSelected);
    if (!Enabled()) st.Include(odDisabled);
    if (i == FItemIndex && Focused()) st.Include(odFocused);
    PaintItem(i, ir, st);
  }
  if (VertScrollBarShown()) {
    // Painted after the items, with the numbers that WM_NCLBUTTONDOWN uses to find the part
    // pressed.
    int start, size;
    ThumbOf(start, size);
    PaintSelfScrollBar(C, VertScrollBarRect(), true, start, size);
  }
}

// ---- Published properties ---------------------------------------------------------------------

QX_IMPLEMENT_CLASS(TCustomLabel, "StdCtrls")
QX_BEGIN_CLASS(TLabel, "StdCtrls")
PublishControl(b, pubAlign | pubCaption | pubColor | pubFont | pubClick | pubDblClick | pubMouse,
               {clBtnFace, true, false});
b.Property("Alignment", &TLabel::Alignment, &TLabel::SetAlignment).Default(taLeftJustify);
b.Property("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize).Default(true);
b.Property("FocusControl", &TLabel::FocusControl, &TLabel::SetFocusControl);
b.Property("Layout", &TLabel::Layout, &TLabel::SetLayout).Default(tlTop);
b.Property("ShowAccelChar", &TLabel::ShowAccelChar, &TLabel::SetShowAccelChar).Default(true);
b.Property("Transparent", &TLabel::Transparent, &TLabel::SetTransparent).Default(false);
b.Property("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap).Default(false);
QX_END_CLASS(TLabel)

QX_IMPLEMENT_CLASS(TCustomEdit, "StdCtrls")
QX_BEGIN_CLASS(TEdit, "StdCtrls")
PublishControl(b, pubColor | pubFont | pubTabs | pubClick | pubDblClick | pubMouse | pubKeys | pubFocus,
               {clWindow, false, true});
b.Property("AutoSelect", &TEdit::AutoSelect, &TEdit::SetAutoSelect).Default(true);
b.Property("CharCase", &TEdit::CharCase, &TEdit::SetCharCase).Default(ecNormal);
b.Property("HideSelection", &TEdit::HideSelection, &TEdit::SetHideSelection).Default(true);
b.Property("MaxLength", &TEdit::MaxLength, &TEdit::SetMaxLength).Default(0);
b.Property("PasswordChar", &TEdit::PasswordChar, &TEdit::SetPasswordChar).Default(0);
b.Property("ReadOnly", &TEdit::ReadOnly, &TEdit::SetReadOnly).Default(false);
// The published text goes through accessors of its own, not through those of the caption.
b.Property("Text", &TEdit::GetText, &TEdit::SetEditText);
b.Event("OnChange", &TEdit::OnChange);
QX_END_CLASS(TEdit)

QX_IMPLEMENT_CLASS(TCustomMemo, "StdCtrls")
QX_BEGIN_CLASS(TMemo, "StdCtrls")
PublishControl(b, pubAlign | pubColor | pubFont | pubTabs | pubClick | pubDblClick | pubMouse | pubKeys | pubFocus,
               {clWindow, false, true});
b.Property("Alignment", &TMemo::Alignment, &TMemo::SetAlignment).Default(taLeftJustify);
b.Property("Lines", &TMemo::Lines, &TMemo::SetLines);
b.Property("MaxLength", &TMemo::MaxLength, &TMemo::SetMaxLength).Default(0);
b.Property("ReadOnly", &TMemo::ReadOnly, &TMemo::SetReadOnly).Default(false);
b.Property("ScrollBars", &TMemo::ScrollBars, &TMemo::SetScrollBars).Default(ssNone);
b.Property("WantReturns", &TMemo::WantReturns, &TMemo::SetWantReturns).Default(true);
b.Property("WantTabs", &TMemo::WantTabs, &TMemo::SetWantTabs).Default(false);
b.Property("WordWrap", &TMemo::WordWrap, &TMemo::SetWordWrap).Default(true);
b.Event("OnChange", &TMemo::OnChange);
QX_END_CLASS(TMemo)

QX_IMPLEMENT_CLASS(TButtonControl, "StdCtrls")
QX_BEGIN_CLASS(TButton, "StdCtrls")
PublishControl(b, pubCaption | pubFont | pubTabs | pubClick | pubMouse | pubKeys | pubFocus | pubDrag | pubStartDrag,
               {clBtnFace, false, true});
b.Property("Cancel", &TButton::Cancel, &TButton::SetCancel).Default(false);
b.Property("Default", &TButton::Default, &TButton::SetDefault).Default(false);
b.Property("ModalResult", &TButton::ModalResult, &TButton::SetModalResult).Default(0);
QX_END_CLASS(TButton)

QX_IMPLEMENT_CLASS(TCustomCheckBox, "StdCtrls")
QX_BEGIN_CLASS(TCheckBox, "StdCtrls")
PublishControl(b,
               pubCaption | pubColor | pubFont | pubTabs | pubClick | pubMouse | pubKeys | pubFocus | pubDrag |
                   pubStartDrag,
               {clBtnFace, false, true});
b.Property("Alignment", &TCheckBox::Alignment, &TCheckBox::SetAlignment).Default(taRightJustify);
b.Property("AllowGrayed", &TCheckBox::AllowGrayed, &TCheckBox::SetAllowGrayed).Default(false);
b.Property("Checked", &TCheckBox::Checked, &TCheckBox::SetChecked).Default(false);
b.Property("State", &TCheckBox::State, &TCheckBox::SetState).Default(cbUnchecked);
QX_END_CLASS(TCheckBox)

QX_BEGIN_CLASS(TRadioButton, "StdCtrls")
PublishControl(b, pubCaption | pubColor | pubFont | pubTabs | pubClick | pubDblClick | pubMouse | pubKeys | pubFocus,
               {clBtnFace, false, true});
b.Property("Alignment", &TRadioButton::Alignment, &TRadioButton::SetAlignment).Default(taRightJustify);
b.Property("Checked", &TRadioButton::Checked, &TRadioButton::SetChecked).Default(false);
QX_END_CLASS(TRadioButton)

QX_IMPLEMENT_CLASS(TCustomListBox, "StdCtrls")
QX_BEGIN_CLASS(TListBox, "StdCtrls")
PublishControl(b, pubAlign | pubColor | pubFont | pubTabs | pubClick | pubDblClick | pubMouse | pubKeys | pubFocus,
               {clWindow, false, true});
b.Property("ItemHeight", &TListBox::ItemHeight, &TListBox::SetItemHeight).Default(16);
b.Property("Items", &TListBox::Items, &TListBox::SetItems);
b.Property("MultiSelect", &TListBox::MultiSelect, &TListBox::SetMultiSelect).Default(false);
b.Property("Sorted", &TListBox::Sorted, &TListBox::SetSorted).Default(false);
b.Property("Style", &TListBox::Style, &TListBox::SetStyle).Default(lbStandard);
b.Event("OnDrawItem", &TListBox::OnDrawItem);
b.Event("OnMeasureItem", &TListBox::OnMeasureItem);
QX_END_CLASS(TListBox)

// ---- TCustomGroupBox ------------------------------------------------------------------------------

TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TCustomControl(AOwner) {
  ControlStyle = ControlStyle + TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents,
                                              csSetCaption,      csDoubleClicks, csReplicatable};
  SetBounds(0, 0, 185, 105);
  FParentColor = true;
}

// Children start below the caption and inside the frame. The height comes from a fixed character,
// so an empty caption takes the same room, and it is measured off screen because alignment can
// happen outside painting.
void TCustomGroupBox::AdjustClientRect(TRect& R) {
  TCustomControl::AdjustClientRect(R);
  TBitmap scratch(1, 1);
  scratch.Canvas()->Font().Assign(Font());
  R.Top += scratch.Canvas()->TextHeight("0");
  InflateRect(R, -1, -1);
}

void TCustomGroupBox::Paint() {
  TCanvas* C = Canvas();
  TRect r = ClientRect();
  C->Brush().SetColor(Color());
  C->Brush().SetStyle(bsSolid);
  C->FillRect(r);
  C->Font().Assign(Font());
  int h = C->TextHeight("0");
  // The frame's upper line runs through the middle of the caption: with a text height of 13 it
  // lies at 5.
  TRect frame = Rect(0, h / 2 - 1, r.Right, r.Bottom);
  DrawEdge(C, frame, EDGE_ETCHED, BF_RECT);
  if (Caption().empty()) return;
  TRect t = Rect(8, 0, 0, h);
  C->DrawText(Caption(), t, DT_CALCRECT | DT_SINGLELINE);
  C->Brush().SetColor(Color());
  // Clears the line behind the caption with one pixel to spare on each side; the text is drawn
  // over it next.
  C->FillRect(Rect(t.Left - 1, t.Top, t.Right + 1, t.Bottom));
  C->Brush().SetStyle(bsClear);
  if (!Enabled()) C->Font().SetColor(clGrayText);
  C->DrawText(Caption(), t, DT_SINGLELINE);
}

void TCustomGroupBox::DefaultHandler(TMessage& M) {
  if (M.Msg == CM_TEXTCHANGED || M.Msg == CM_FONTCHANGED) {
    Invalidate();
    // Another font changes the height AdjustClientRect keeps free, so the children are aligned
    // again.
    Realign();
  }
  TCustomControl::DefaultHandler(M);
}

QX_IMPLEMENT_CLASS(TCustomGroupBox, "StdCtrls")
QX_BEGIN_CLASS(TGroupBox, "StdCtrls")
PublishControl(b, pubAlign | pubCaption | pubColor | pubFont | pubTabs | pubClick | pubDblClick | pubMouse | pubFocus,
               {clBtnFace, true, false});
QX_END_CLASS(TGroupBox)

// ---- TCustomComboBox --------------------------------------------------------------------------------

class TComboStrings : public TStringList {
 public:
  explicit TComboStrings(TCustomComboBox* C) : FCombo(C) {}
  int AddObject(const std::string& S, TObject* AObject) override {
    int before = Count();
    int i = TStringList::AddObject(S, AObject);
    // An item that lands at or before the chosen one moves it down, so the index moves along. If
    // the list did not grow, the index stays.
    if (Count() > before && FCombo->FItemIndex >= i) ++FCombo->FItemIndex;
    FCombo->Invalidate();
    return i;
  }
  void Insert(int Index, const std::string& S) override {
    TStringList::Insert(Index, S);
    if (FCombo->FItemIndex >= Index) ++FCombo->FItemIndex;
    FCombo->Invalidate();
  }
  void Delete(int Index) override {
    TStringList::Delete(Index);
    int& idx = FCombo->FItemIndex;
    // Deleting the chosen item leaves no choice; an item deleted before it lowers the index by
    // one.
    if (idx == Index)
      idx = -1;
    else if (idx > Index)
      --idx;
    FCombo->Invalidate();
  }
  void Clear() override {
    TStringList::Clear();
    FCombo->FItemIndex = -1;
    FCombo->Invalidate();
  }

 private:
  TCustomComboBox* FCombo;
};

TCustomComboBox::TCustomComboBox(TComponent* AOwner)
    : TCustomControl(AOwner), FItems(std::make_unique<TComboStrings>(this)) {
  SetBounds(0, 0, 145, 24);
  SetTabStop(true);
  FParentColor = false;
  FColor = clWindow;
}

TCustomComboBox::~TCustomComboBox() {
  // Cleared before the list closes: should the list answer while closing, its callback sees the
  // flag and leaves the half-destroyed box alone.
  FDroppedDown = false;
  PlatformCloseDropDownList(this);
}

TStrings* TCustomComboBox::Items() const { return FItems.get(); }
void TCustomComboBox::SetItems(TStrings* V) { FItems->Assign(V); }
void TCustomComboBox::Clear() {
  FItems->Clear();
  SetComboText("");
}

void TCustomComboBox::Change() {
  if (OnChange) OnChange(this);
}

// The common end of choosing by key, mouse, message and code. An index outside the list means no
// item. ByUser decides whether OnChange runs, so a choice made from code stays silent.
void TCustomComboBox::Select(int Index, bool ByUser) {
  FItemIndex = Index >= 0 && Index < FItems->Count() ? Index : -1;
  // With no item, a drop-down list shows nothing; the other styles keep their typed text when the
  // user caused it.
  std::string t = FItemIndex >= 0 ? FItems->Get(FItemIndex) : (FStyle == csDropDownList ? "" : Text());
  if (FItemIndex < 0 && !ByUser) t = ""; // choosing no item clears the text
  if (t != Text()) {
    FText = t;
    Perform(CM_TEXTCHANGED, 0, 0);
  }
  // -1 at both ends means the caret is at the end of the text, whatever its length.
  FSelAnchor = FSelCaret = -1;
  Invalidate();
  if (ByUser) Change();
}

void TCustomComboBox::SetItemIndex(int V) { Perform(CB_SETCURSEL, WPARAM(intptr_t(V)), 0); }

void TCustomComboBox::SetComboText(const std::string& V) {
  // A drop-down list shows only its items: the text chooses the item that equals it.
  if (FStyle == csDropDownList) {
    int i = FItems->IndexOf(V);
    Select(i, false);
    return;
  }
  std::string t = FMaxLength > 0 && int(V.size()) > FMaxLength ? V.substr(0, size_t(FMaxLength)) : V;
  FItemIndex = FItems->IndexOf(t);
  // The item has to equal the text exactly; one that merely compares as equal, with other
  // capitals, is not chosen.
  if (FItemIndex >= 0 && FItems->Get(FItemIndex) != t) FItemIndex = -1;
  SetText(t);
  FSelAnchor = FSelCaret = -1;
  Invalidate();
}

// A place in the text: -1 the end; inside a character, its start.
int TCustomComboBox::SelPlace(int V) const {
  const std::string& t = Text();
  if (V < 0 || V > int(t.size())) return int(t.size());
  return int(Utf8CharStart(t, size_t(V)));
}

// The ends are stored as given and worked out when read, so an end of -1 goes on meaning the end
// of the text as the text changes.
int TCustomComboBox::SelStart() const { return std::min(SelPlace(FSelAnchor), SelPlace(FSelCaret)); }
int TCustomComboBox::SelLength() const { return std::abs(SelPlace(FSelCaret) - SelPlace(FSelAnchor)); }
std::string TCustomComboBox::SelText() const { return Text().substr(size_t(SelStart()), size_t(SelLength())); }

void TCustomComboBox::SetSelStart(int V) {
  FSelAnchor = FSelCaret = SelPlace(std::max(0, V));
  Invalidate();
}

void TCustomComboBox::SetSelLength(int V) {
  // The start stays and becomes the anchor, the caret goes to the far end, and a length beyond the
  // text stops there.
  FSelAnchor = SelStart();
  FSelCaret = SelPlace(FSelAnchor + std::max(0, V));
  Invalidate();
}

void TCustomComboBox::SelectAll() {
  FSelAnchor = 0;
  FSelCaret = -1;
  Invalidate();
}

void TCustomComboBox::SetSelText(const std::string& V) {
  if (FStyle == csDropDownList) return;
  // Code that replaces the selection does report a change, unlike code that sets the whole text.
  ReplaceSelection(V);
  Change();
}

// The selection replaced by V (within MaxLength), the caret after it.
void TCustomComboBox::ReplaceSelection(const std::string& V) {
  std::string t = Text();
  const int start = SelStart(), length = SelLength();
  std::string put = V;
  if (FMaxLength > 0) {
    // The selected bytes count as room: with MaxLength 10, text of 8 and 3 selected, 5 fit. What
    // is too long is cut at a character's start.
    const int room = std::max(0, FMaxLength - (int(t.size()) - length));
    if (int(put.size()) > room) put.resize(Utf8CharStart(put, size_t(room)));
  }
  t.replace(size_t(start), size_t(length), put);
  // Edited text no longer stands for a chosen item.
  FItemIndex = -1;
  SetText(t);
  FSelAnchor = FSelCaret = start + int(put.size());
  Invalidate();
}

void TCustomComboBox::SetStyle(TComboBoxStyle V) {
  FStyle = V;
  // A drop-down list may show items alone, so the text is set back to the chosen item, or emptied
  // without one.
  if (V == csDropDownList) Select(FItemIndex, false);
  Invalidate();
}

void TCustomComboBox::SetSorted(bool V) {
  FSorted = V;
  // Sorting moves the items, so the chosen one is remembered by its text and looked up again.
  std::string cur = FItemIndex >= 0 ? FItems->Get(FItemIndex) : "";
  FItems->SetSorted(V);
  if (!cur.empty()) FItemIndex = FItems->IndexOf(cur);
}

void TCustomComboBox::SetDroppedDown(bool V) { Perform(CB_SHOWDROPDOWN, V, 0); }

void TCustomComboBox::KeyDown(uint16_t& Key, TShiftState Shift) {
  // The watch tells whether the box still exists after the handlers have run. Once it is gone no
  // member may be touched, and the cleared Key leaves nothing more to handle.
  TControlWatch watch(this);
  TCustomControl::KeyDown(Key, Shift); // the OnKeyDown may free the box
  if (watch.Gone()) {
    Key = 0;
    return;
  }
  int n = FItems->Count();
  if (!n) return;
  int i = FItemIndex;
  switch (Key) {
    case VK_UP: i = std::max(0, i - 1); break;
    case VK_DOWN:
      if (Shift.Contains(ssAlt)) {
        SetDroppedDown(!FDroppedDown);
        return;
      }
      i = std::min(n - 1, i + 1);
      break;
    case VK_HOME:
      // With an editable text Home and End are not for the list and are left as they are.
      if (FStyle != csDropDownList) return;
      i = 0;
      break;
    case VK_END:
      if (FStyle != csDropDownList) return;
      i = n - 1;
      break;
    case VK_F4: SetDroppedDown(!FDroppedDown); return;
    default: return;
  }
  // Pressing Up on the first or Down on the last item chooses nothing new and so runs no OnChange.
  if (i != FItemIndex) Select(i, true);
}

void TCustomComboBox::KeyPress(char& Key) {
  TControlWatch watch(this);
  TCustomControl::KeyPress(Key); // the OnKeyPress may free the box
  if (watch.Gone()) Key = 0;
  if (!Key) return;
  if (Key == '\r' || Key == 27) {
    // Return and Escape close an open list; the key itself is kept for whoever looks at it next.
    if (FDroppedDown) SetDroppedDown(false);
    return;
  }
  if (FStyle == csDropDownList) {
    // A letter chooses the next item starting with it.
    LRESULT i = Perform(CB_FINDSTRING, WPARAM(intptr_t(FItemIndex)), LPARAM(std::string(1, Key).c_str()));
    // The search starts after the chosen item and wraps, so the same letter pressed again steps
    // through the items that begin with it.
    if (i >= 0 && i != FItemIndex) Select(int(i), true);
    return;
  }
  // Typing replaces the selection; Backspace takes the selection or the
  // character before the caret.
  if (uint8_t(Key) == VK_BACK) {
    if (SelLength() == 0) {
      const int caret = SelStart();
      if (caret == 0) return;
      // Selects the character before the caret, whole even when it has several bytes, so that one
      // call deletes either kind of selection.
      FSelAnchor = int(Utf8CharStart(Text(), size_t(caret - 1)));
      FSelCaret = caret;
    }
    ReplaceSelection("");
  } else if (uint8_t(Key) >= 32) {
    // ReplaceSelection would insert nothing into a full text, but it would still drop the chosen
    // item, and Change would run.
    if (FMaxLength > 0 && int(Text().size()) - SelLength() >= FMaxLength) return;
    ReplaceSelection(std::string(1, Key));
  } else {
    return;
  }
  Change();
}

void TCustomComboBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  // A drop-down list opens wherever it is pressed. The others open on the arrow alone: 16 pixels
  // of button and 2 of edge, as Paint draws it.
  if (Button == mbLeft && (FStyle == csDropDownList || X >= Width() - 18)) SetDroppedDown(!FDroppedDown);
}

void TCustomComboBox::DefaultHandler(TMessage& M) {
  if (HandleItemMessage(FItems.get(), kComboBoxItems, M)) return;
  int idx = int(intptr_t(M.WParam));
  switch (M.Msg) {
    case CM_CANCELMODE: // another control's mode ends: the list closes
      // The box does not close its own list when it is named as the control that ended the other
      // modes.
      if (reinterpret_cast<TControl*>(M.LParam) != this && FDroppedDown) SetDroppedDown(false);
      break;
    case CB_RESETCONTENT:
      FItems->Clear();
      FText.clear();
      Invalidate();
      return;
    case CB_GETCURSEL: M.Result = FItemIndex; return;
    case CB_SETCURSEL:
      Select(idx, false);
      M.Result = FItemIndex >= 0 ? FItemIndex : CB_ERR;
      return;
    case CB_SELECTSTRING: {
      int i = FindItem(FItems.get(), idx, ItemText(M), false);
      if (i >= 0) Select(i, false);
      M.Result = i;
      return;
    }
    case CB_SHOWDROPDOWN:
      // Asking for the state the list is already in does nothing, so OnDropDown runs once per
      // opening.
      if ((M.WParam != 0) != FDroppedDown) {
        FDroppedDown = M.WParam != 0;
        if (FDroppedDown) {
          // Runs before the items are copied, so a handler can fill the list at the last moment.
          if (OnDropDown) OnDropDown(this);
          std::vector<std::string> items;
          for (int i = 0; i < FItems->Count(); ++i) items.push_back(FItems->Get(i));
          // The list answers once: the chosen item, or -1 when it closed without a choice.
          PlatformShowDropDownList(this, items, FItemIndex, FDropDownCount, [this](int Index) {
            if (!FDroppedDown) return; // closed from code
            FDroppedDown = false;
            Invalidate();
            // Picking the item already chosen closes the list without an OnChange.
            if (Index >= 0 && Index != FItemIndex) Select(Index, true);
          });
        } else {
          // FDroppedDown is already false here, so an answer sent while closing is ignored by the
          // callback above.
          PlatformCloseDropDownList(this);
        }
        Invalidate();
      }
      M.Result = 1;
      return;
    case CB_GETDROPPEDSTATE: M.Result = FDroppedDown; return;
    case CB_LIMITTEXT:
      FMaxLength = int(M.WParam);
      M.Result = 1;
      return;
    case CB_GETITEMHEIGHT: M.Result = FItemHeight; return;
    case CB_SETITEMHEIGHT: SetItemHeight(int(M.LParam)); return;
    case WM_SETTEXT:
      // The inherited handler stores the text first; the item is then looked up by the new text.
      TCustomControl::DefaultHandler(M);
      // The text property leaves the chosen item as it is.
      if (M.WParam != SETTEXT_FROM_PROPERTY) FItemIndex = FItems->IndexOf(Text());
      Invalidate();
      return;
    case WM_GETDLGCODE: M.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; return;
    default: break;
  }
  TCustomControl::DefaultHandler(M);
}

void TCustomComboBox::Paint() {
  TCanvas* C = Canvas();
  TRect r = ClientRect();
  C->Brush().SetColor(Enabled() ? Color() : clBtnFace);
  C->Brush().SetStyle(bsSolid);
  C->FillRect(r);
  TRect e = r;
  DrawEdge(C, e, EDGE_SUNKEN, BF_RECT);
  if (FStyle != csSimple) {
    TRect btn = Rect(r.Right - 18, 2, r.Right - 2, r.Bottom - 2);
    C->Brush().SetColor(clBtnFace);
    C->FillRect(btn);
    TRect be = btn;
    DrawEdge(C, be, FDroppedDown ? BDR_SUNKENOUTER : EDGE_RAISED, BF_RECT);
    int cx = (btn.Left + btn.Right) / 2, cy = (btn.Top + btn.Bottom) / 2;
    C->Brush().SetColor(clBtnText);
    C->Pen().SetColor(clBtnText);
    C->Polygon({{cx - 4, cy - 2}, {cx + 4, cy - 2}, {cx, cy + 2}});
    // The text area ends where the button begins; csSimple has no button and uses the full width.
    r.Right = btn.Left;
  }
  C->Font().Assign(Font());
  TRect t = r;
  InflateRect(t, -3, -2);
  if ((FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable) && FItemIndex >= 0 && FParent) {
    TDrawItemStruct di;
    di.CtlType = ODT_COMBOBOX;
    di.itemID = UINT(FItemIndex);
    // ODS_COMBOBOXEDIT marks the field itself, so a handler can tell it from a row of the opened
    // list. The parent does the drawing, so the box returns without text of its own.
    di.itemState = ODS_COMBOBOXEDIT | (Focused() ? ODS_SELECTED | ODS_FOCUS : 0) | (Enabled() ? 0 : ODS_DISABLED);
    di.hwndItem = Handle();
    di.hDC = C;
    di.rcItem = t;
    FParent->Perform(WM_DRAWITEM, 0, LPARAM(&di));
    return;
  }
  // A focused drop-down list has no caret to show, so the whole field is highlighted.
  if (FStyle == csDropDownList && Focused()) {
    C->Brush().SetColor(clHighlight);
    C->FillRect(t);
    C->Font().SetColor(clHighlightText);
  }
  C->Brush().SetStyle(bsClear);
  C->DrawText(Text(), t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  // The selection of a focused edit part, highlighted.
  if (FStyle != csDropDownList && Focused() && SelLength() > 0) {
    // The selected part is drawn a second time over its highlight, at the width of the text before
    // it, and the highlight stops at the edge of the field.
    const int x0 = t.Left + C->TextWidth(Text().substr(0, size_t(SelStart())));
    const std::string sel = SelText();
    TRect h = Rect(x0, t.Top, std::min(int(t.Right), x0 + C->TextWidth(sel)), t.Bottom);
    C->Brush().SetStyle(bsSolid);
    C->Brush().SetColor(clHighlight);
    C->FillRect(h);
    C->Font().SetColor(clHighlightText);
    C->Brush().SetStyle(bsClear);
    C->DrawText(sel, h, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
}

void TCustomComboBox::DrawItem(int Index, TRect R, TOwnerDrawState State) {
  TCanvas* C = Canvas();
  // The event is used whatever the style, where the list box also asks for an owner-draw style.
  if (OnDrawItem) {
    OnDrawItem(this, Index, R, State);
    return;
  }
  C->Brush().SetStyle(bsSolid);
  C->Brush().SetColor(State.Contains(odSelected) ? clHighlight : Color());
  C->FillRect(R);
  C->Font().Assign(Font());
  if (State.Contains(odSelected)) C->Font().SetColor(clHighlightText);
  C->Brush().SetStyle(bsClear);
  TRect t = R;
  C->DrawText(FItems->Get(Index), t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void TCustomComboBox::MeasureItem(int Index, int& Height) {
  if (OnMeasureItem) OnMeasureItem(this, Index, Height);
}

QX_IMPLEMENT_CLASS(TCustomComboBox, "StdCtrls")
QX_BEGIN_CLASS(TComboBox, "StdCtrls")
PublishControl(b, pubColor | pubFont | pubTabs | pubClick | pubDblClick | pubKeys | pubFocus, {clWindow, false, true});
b.Property("Style", &TComboBox::Style, &TComboBox::SetStyle).Default(csDropDown);
b.Property("DropDownCount", &TComboBox::DropDownCount, &TComboBox::SetDropDownCount).Default(8);
b.Property("ItemHeight", &TComboBox::ItemHeight, &TComboBox::SetItemHeight).NoDefault();
b.Property("MaxLength", &TComboBox::MaxLength, &TComboBox::SetMaxLength).Default(0);
b.Property("Sorted", &TComboBox::Sorted, &TComboBox::SetSorted).Default(false);
// Set through SetComboText, so the chosen item follows the text.
b.Property("Text", &TComboBox::GetText, &TComboBox::SetComboText);
b.Property("Items", &TComboBox::Items, &TComboBox::SetItems);
b.Event("OnChange", &TComboBox::OnChange);
b.Event("OnDrawItem", &TComboBox::OnDrawItem);
b.Event("OnDropDown", &TComboBox::OnDropDown);
b.Event("OnMeasureItem", &TComboBox::OnMeasureItem);
QX_END_CLASS(TComboBox)

// Owner-drawn list box items come back from the parent once the classes exist.
static const bool kListBoxOwnerDraw = (TListBoxOwnerDraw::Register(), true);
