// TQxCustomMaskEdit: position-based editing under an xBase picture used as a mask.
#include "grids/qx_mask.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "host/qxkernel.h"
#include "qxfw/qxmsgman.h"
#include "rtl/codepage.h"
#include "ui/clipbrd.h"
#include "ui/messages.h"

namespace qxgrids {

namespace {

void Rows(const qxfw::TAddMessageRow& add) {
  add(kErrMaskErrorMsg, "errMaskErrorMsg", "Because of Mask, validate not pass.");
}
const qxfw::TMessageSectionRegistrar regEdit("QXEdit", kEditSection, Rows);

constexpr char kEscape = 27;

// The UTF-8 characters of a text, an invalid byte standing alone.
std::vector<std::string> SplitChars(const std::string& S) {
  std::vector<std::string> out;
  for (size_t i = 0; i < S.size();) {
    uint32_t cp = 0;
    size_t n = DecodeUtf8At(S, i, cp);
    if (n == 0) n = 1;
    out.push_back(S.substr(i, n));
    i += n;
  }
  return out;
}

bool IsAsciiLetter(unsigned char C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z'); }

} // namespace

void RaiseMaskError() { throw EDBEditError(qxfw::MsgText(kEditSection, kErrMaskErrorMsg)); }

bool IsMaskLetter(char M) { return M != 0 && std::strchr("!#9*AaLlXxYy", M) != nullptr; }

bool AcceptsChar(char M, std::string& Char) {
  if (Char.empty()) return false;
  const unsigned char c = static_cast<unsigned char>(Char[0]);
  const bool wide = Char.size() > 1;
  if (!wide && c < 32) return false;
  switch (M) {
    case '!':
      if (wide) {
        Char = AnsiUpperCase(Char);
        return true;
      }
      if (!(std::isalnum(c) || c == ' ' || c == '-')) return false;
      Char[0] = char(std::toupper(c));
      return true;
    case '#': return wide || !IsAsciiLetter(c);
    case '9':
    case '*': return !wide && ((c >= '0' && c <= '9') || c == ' ' || c == '+' || c == '-');
    case 'A':
    case 'a': return wide || std::isalpha(c);
    case 'L':
    case 'l':
      if (wide || !std::strchr("TtFf", c)) return false;
      Char[0] = char(std::toupper(c));
      return true;
    case 'X':
    case 'x': return true;
    case 'Y':
    case 'y':
      if (wide || !std::strchr("YyNn", c)) return false;
      Char[0] = char(std::toupper(c));
      return true;
    default: return false;
  }
}

QX_IMPLEMENT_CLASS(EDBEditError, "QX_Mask")

QX_BEGIN_CLASS(TQxCustomMaskEdit, "QX_Mask")
QX_END_CLASS(TQxCustomMaskEdit)

TQxCustomMaskEdit::TQxCustomMaskEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}
TQxCustomMaskEdit::~TQxCustomMaskEdit() = default;

// ---- Mask, text and formatting -------------------------------------------------------------

bool TQxCustomMaskEdit::IsLiteralAt(int Pos) const {
  return Pos >= 0 && Pos < FMaskLen && Pos < int(FEditMask.size()) && !IsMaskLetter(FEditMask[size_t(Pos)]);
}

namespace {
// Whether a character of N bytes fits at Pos: N positions of the same mask letter (case ignored).
bool FitsAt(const std::string& Mask, int Len, int Pos, size_t N) {
  if (Pos < 0 || Pos + int(N) > Len) return false;
  const char first = char(std::toupper(uint8_t(Mask[size_t(Pos)])));
  if (!IsMaskLetter(Mask[size_t(Pos)])) return false;
  for (size_t k = 1; k < N; ++k)
    if (char(std::toupper(uint8_t(Mask[size_t(Pos) + k]))) != first) return false;
  return true;
}
} // namespace

std::string TQxCustomMaskEdit::FormatThroughMask(const std::string& Value, char Blank) const {
  std::vector<std::string> chars = SplitChars(Value);
  std::string out;
  size_t next = 0;
  for (int i = 0; i < FMaskLen; ++i) {
    if (IsLiteralAt(i)) {
      out += FEditMask[size_t(i)];
      continue;
    }
    if (next >= chars.size()) {
      out += Blank;
      continue;
    }
    const std::string& c = chars[next];
    if (c.size() == 1) {
      out += c;
      ++next;
    } else if (FitsAt(FEditMask, FMaskLen, i, c.size())) {
      out += c;
      i += int(c.size()) - 1;
      ++next;
    } else {
      out += Blank; // the character waits for positions that can hold all its bytes
    }
  }
  return out;
}

std::string TQxCustomMaskEdit::RemoveLiterals(const std::string& Value) const {
  std::string out;
  for (int i = 0; i < int(Value.size()); ++i)
    if (!IsLiteralAt(i)) out += Value[size_t(i)];
  while (!out.empty() && out.back() == FBlank) out.pop_back();
  return out;
}

std::string TQxCustomMaskEdit::TextOverMask() const {
  std::string t = Text();
  if (int(t.size()) < FMaskLen) t.resize(size_t(FMaskLen), FBlank);
  return t;
}

void TQxCustomMaskEdit::PutText(const std::string& Value) {
  // Through the edit's own text message: the change event runs and the value on entry stays.
  Perform(WM_SETTEXT, 0, LPARAM(Value.c_str()));
  SetModified(true);
}

void TQxCustomMaskEdit::SetEditText(const std::string& Value) {
  if (Value == Text()) return;
  PutText(Value);
  if (Focused()) CheckCursor();
}

std::string TQxCustomMaskEdit::GetText() const { return IsMasked() ? RemoveLiterals(Text()) : Text(); }

void TQxCustomMaskEdit::SetTextValue(const std::string& Value) {
  if (!IsMasked()) {
    if (Value != Text()) PutText(Value);
    return;
  }
  SetEditText(FormatThroughMask(Value, FBlank));
}

void TQxCustomMaskEdit::SetMaxLength(int Value) { TCustomEdit::SetMaxLength(IsMasked() ? FMaskLen : Value); }

void TQxCustomMaskEdit::SetEditMask(const std::string& Value) {
  if (Value.empty()) {
    FEditMask.clear();
    return;
  }
  if (Value == FEditMask) return;
  FSettingMask = true;
  const int start = SelStart();
  ApplyPicture(Value);
  TCustomEdit::SetMaxLength(0);
  if (IsMasked() && FMaskLen > 0) TCustomEdit::SetMaxLength(FMaskLen);
  if (Focused() && !ComponentState().Contains(csDesigning)) SetCursor(start);
  FSettingMask = false;
}

void TQxCustomMaskEdit::ApplyPicture(const std::string& Picture) {
  const std::string old = RemoveLiterals(Text());
  FPictureText = Picture;
  if (Picture.empty()) return;
  std::string mask;
  if (Picture[0] != '@')
    mask = Picture;
  else if (Picture.size() < 2 || Picture[1] != 'L')
    mask = qxhost::EngTransFormat("", Picture); // the engine upper-cases its own copy
  else
    return; // "@L": the data edit pads and trims itself; the mask stays
  if (!FEnableMask) {
    FSavedMask = mask;
    return;
  }
  FEditMask = mask;
  FMaskLen = int(FEditMask.size());
  FBlank = ' ';
  SetEditText(FormatThroughMask(old, FBlank));
}

void TQxCustomMaskEdit::SetEnableMask(bool Value) {
  if (Value == FEnableMask) return;
  FEnableMask = Value;
  if (!Value) {
    FSavedMask = FEditMask;
    FEditMask.clear();
  } else {
    FEditMask = FSavedMask;
    FMaskLen = int(FEditMask.size());
  }
}

void TQxCustomMaskEdit::Reset() {
  if (!Modified()) return;
  SetEditText(FValueOnEntry);
  SetModified(false);
}

// ---- Caret ---------------------------------------------------------------------------------

int TQxCustomMaskEdit::CharLenAt(int Pos) const {
  const std::string& t = Text();
  if (Pos < 0 || Pos >= int(t.size())) return 1;
  uint32_t cp = 0;
  size_t n = DecodeUtf8At(t, size_t(Pos), cp);
  return n > 1 ? int(n) : 1;
}

int TQxCustomMaskEdit::NextEditPos(int Pos) const {
  const std::string& t = Text();
  Pos = std::max(Pos, 0);
  while (Pos < FMaskLen && (IsLiteralAt(Pos) || (Pos < int(t.size()) && IsUtf8Continuation(t[size_t(Pos)])))) ++Pos;
  return std::min(Pos, FMaskLen);
}

int TQxCustomMaskEdit::PriorEditPos(int Pos) const {
  const std::string& t = Text();
  Pos = std::min(Pos, FMaskLen - 1);
  while (Pos >= 0 && (IsLiteralAt(Pos) || (Pos < int(t.size()) && IsUtf8Continuation(t[size_t(Pos)])))) --Pos;
  return Pos < 0 ? NextEditPos(0) : Pos;
}

void TQxCustomMaskEdit::SetCursor(int Pos) {
  if (!IsMasked()) {
    Pos = std::clamp(Pos, 0, int(Text().size()));
    SetSel(Pos, Pos);
    FCaretPos = Pos;
    return;
  }
  Pos = std::max(Pos, 0);
  int start = Pos, end = Pos + CharLenAt(Pos);
  if (Pos >= FMaskLen) start = end = FMaskLen;
  // The anchor at the end and the caret at the start: one character selected, the caret before it.
  SetSel(end, start);
  FCaretPos = Pos;
}

void TQxCustomMaskEdit::CheckCursor() {
  if (!IsMasked() || SelLength() != 0) return;
  SetCursor(NextEditPos(SelStart()));
}

void TQxCustomMaskEdit::StepForward(int S, int N) {
  int p = NextEditPos(S + N);
  if (IsLiteralAt(p)) p = S;
  SetCursor(p);
}

void TQxCustomMaskEdit::StepBack(int S) { SetCursor(PriorEditPos(S - 1)); }

void TQxCustomMaskEdit::ClearFrom(int Pos) {
  std::string t = TextOverMask();
  for (int i = std::max(Pos, 0); i < FMaskLen; ++i)
    if (!IsLiteralAt(i)) t[size_t(i)] = ' ';
  PutText(t);
  SetCursor(NextEditPos(Pos));
}

// ---- Keys ----------------------------------------------------------------------------------

void TQxCustomMaskEdit::KeyDown(uint16_t& Key, TShiftState Shift) {
  TControlWatch watch(this);
  TCustomEdit::KeyDown(Key, Shift);
  if (watch.Gone()) {
    Key = 0;
    return;
  }
  if (!Key || !IsMasked() || Shift.Contains(ssAlt)) return;
  const bool shift = Shift.Contains(ssShift), ctrl = Shift.Contains(ssCtrl);
  const int selStart = SelStart(), selEnd = SelStart() + SelLength();
  switch (Key) {
    case VK_LEFT:
    case VK_RIGHT:
      if (shift && ctrl) return;
      if (ctrl) return;
      if (shift) {
        if (Key == VK_RIGHT) {
          int e = std::min(FMaskLen, NextChar(selEnd));
          SetSel(selStart, e);
          FCaretPos = e;
        } else if (SelLength() > CharLenAt(selStart)) {
          int e = PrevChar(selEnd);
          SetSel(selStart, e);
          FCaretPos = e;
        } else {
          int s = PrevChar(selStart);
          SetSel(selEnd, s);
          FCaretPos = s;
        }
        Key = 0;
        return;
      }
      if (SelLength() > CharLenAt(selStart)) {
        int p = FCaretPos;
        if (p == selEnd) p = PrevChar(p);
        SetCursor(p);
      } else if (Key == VK_LEFT) {
        if (SelLength() == 0 && FCaretPos < MaxLength())
          SetCursor(FCaretPos);
        else
          StepBack(selStart);
      } else if (SelLength() == 0) {
        SetCursor(selStart);
      } else {
        StepForward(selStart, CharLenAt(selStart));
      }
      Key = 0;
      return;
    case VK_UP:
    case VK_DOWN: Key = 0; return;
    case VK_HOME:
      SetSel(shift ? selEnd : 0, 0);
      FCaretPos = 0;
      CheckCursor();
      Key = 0;
      return;
    case VK_END:
      SetSel(shift ? selStart : FMaskLen, FMaskLen);
      FCaretPos = FMaskLen;
      CheckCursor();
      Key = 0;
      return;
    case VK_DELETE:
    case VK_BACK:
      if (Key == VK_DELETE && shift) {
        Perform(WM_CUT, 0, 0);
      } else if (EditCanModify()) {
        DeleteKeys(Key);
      }
      Key = 0;
      return;
    case VK_INSERT:
      if (shift) {
        Perform(WM_PASTE, 0, 0);
        Key = 0;
        return;
      }
      CheckCursor();
      return;
    default: CheckCursor(); return;
  }
}

void TQxCustomMaskEdit::KeyUp(uint16_t& Key, TShiftState Shift) {
  TCustomEdit::KeyUp(Key, Shift);
  if (IsMasked() && (Key == VK_LEFT || Key == VK_RIGHT) && Shift.Contains(ssCtrl)) CheckCursor();
}

void TQxCustomMaskEdit::DeleteKeys(uint16_t Key) {
  if (ReadOnly()) return;
  if (Key == VK_BACK && SelLength() <= CharLenAt(SelStart())) {
    const int before = SelStart();
    StepBack(before);
    if (SelStart() == before) return;
  }
  if (SelLength() == 0) return;
  const int start = SelStart(), end = SelStart() + SelLength();
  std::string t = TextOverMask();
  int chars = 0;
  for (int i = start; i < end && i < int(t.size()); ++i) {
    if (!IsUtf8Continuation(t[size_t(i)])) ++chars;
    if (!IsLiteralAt(i)) t[size_t(i)] = FBlank;
  }
  if (chars > 1) {
    PutText(t);
    SetCursor(NextEditPos(start));
    return;
  }
  // One character: the rest of its field moves left.
  static const char* kField = "!#*,9AXax";
  int fieldEnd = FMaskLen;
  if (std::strchr(kField, FEditMask[size_t(start)])) {
    for (int p = start + 1; p < FMaskLen; ++p)
      if (!std::strchr(kField, FEditMask[size_t(p)])) {
        fieldEnd = p;
        break;
      }
  }
  // The characters on the field's edit positions after the deleted one, laid again from it.
  const std::string& old = Text();
  std::vector<std::string> rest;
  for (int p = end; p < fieldEnd && p < int(old.size());) {
    if (IsLiteralAt(p)) {
      ++p;
      continue;
    }
    int n = std::min(CharLenAt(p), fieldEnd - p);
    rest.push_back(old.substr(size_t(p), size_t(n)));
    p += n;
  }
  for (int p = start; p < fieldEnd; ++p)
    if (!IsLiteralAt(p)) t[size_t(p)] = ' ';
  size_t next = 0;
  for (int p = start; p < fieldEnd && next < rest.size(); ++p) {
    if (IsLiteralAt(p)) continue;
    const std::string& c = rest[next];
    if (c.size() == 1 || (FitsAt(FEditMask, fieldEnd, p, c.size()))) {
      t.replace(size_t(p), c.size(), c);
      p += int(c.size()) - 1;
      ++next;
    }
  }
  PutText(t);
  SetCursor(start);
}

void TQxCustomMaskEdit::KeyPress(char& Key) {
  TControlWatch watch(this);
  TCustomEdit::KeyPress(Key);
  if (watch.Gone()) {
    Key = 0;
    return;
  }
  if (!Key || !IsMasked()) return;
  const uint8_t ch = uint8_t(Key);
  if (ch == 22 || ch == 3 || ch == 24) return; // Ctrl+V, Ctrl+C, Ctrl+X: the clipboard messages
  Key = 0;
  // The bytes of one UTF-8 character arrive one message each; the character is typed when whole.
  if (!FPendingChar.empty()) {
    if (IsUtf8Continuation(ch)) {
      FPendingChar += char(ch);
      if (FPendingChar.size() < Utf8SequenceLength(uint8_t(FPendingChar[0]))) return;
      std::string c;
      c.swap(FPendingChar);
      CharKeys(c);
      return;
    }
    FPendingChar.clear();
  }
  if (Utf8SequenceLength(ch) > 1) {
    FPendingChar = char(ch);
    return;
  }
  if (IsUtf8Continuation(ch)) return;
  CharKeys(std::string(1, char(ch)));
}

namespace {
// Blanks every character that overlaps [Pos, Pos+N) and writes Bytes there.
void Overlay(std::string& T, int Pos, const std::string& Bytes, char Blank) {
  size_t from = Utf8CharStart(T, size_t(Pos));
  size_t to = Utf8CharEnd(T, std::min(T.size(), size_t(Pos) + Bytes.size()));
  for (size_t i = from; i < to; ++i) T[i] = Blank;
  T.replace(size_t(Pos), Bytes.size(), Bytes);
}
} // namespace

void TQxCustomMaskEdit::CharKeys(const std::string& Char) {
  const uint8_t first = uint8_t(Char[0]);
  if (Char.size() == 1 && first == kEscape) {
    Reset();
    return;
  }
  if (!EditCanModify() || ReadOnly() || (Char.size() == 1 && first == VK_BACK)) return;
  if (Char.size() == 1 && first == '\r') {
    ValidateEdit();
    return;
  }
  if (Char.size() == 1 && first < 32) return;
  FTyped = true;
  if (SelLength() > CharLenAt(SelStart())) {
    DeleteKeys(VK_DELETE);
    SetCursor(NextEditPos(SelStart()));
  }
  // A point typed under a number picture right-aligns the integer part against it.
  if (Char == "." && FEditMask.find_first_not_of("9,. ") == std::string::npos) {
    const std::string& t = Text();
    size_t point = t.find('.');
    if (point != std::string::npos && point > 1) {
      const int caret = SelStart();
      std::vector<int> positions;
      for (int p = 0; p < int(point); ++p)
        if (!IsLiteralAt(p)) positions.push_back(p);
      int shifts = 0;
      for (int p : positions)
        if (p >= caret) ++shifts;
      std::string nt = t;
      std::vector<char> values;
      for (int p : positions) values.push_back(nt[size_t(p)]);
      for (int k = 0; k < shifts && !values.empty(); ++k) {
        values.pop_back();
        values.insert(values.begin(), ' ');
      }
      for (size_t k = 0; k < positions.size(); ++k) nt[size_t(positions[k])] = values[k];
      if (nt != t) PutText(nt);
      SetCursor(NextEditPos(int(point) + 1));
      return;
    }
  }
  const int pos = SelStart();
  if (pos >= FMaskLen || IsLiteralAt(pos)) return;
  std::string c = Char;
  const char m = FEditMask[size_t(pos)];
  const bool fits = c.size() == 1 || FitsAt(FEditMask, FMaskLen, pos, c.size());
  if (fits && AcceptsChar(m, c)) {
    std::string t = TextOverMask();
    Overlay(t, pos, c, FBlank);
    PutText(t);
    StepForward(pos, int(c.size()));
    return;
  }
  // A separator typed at a position that refuses it skips to the same literal further on.
  if (c.size() == 1)
    for (int q = pos + 1; q < FMaskLen; ++q)
      if (IsLiteralAt(q) && FEditMask[size_t(q)] == c[0]) {
        SetCursor(NextEditPos(q + 1));
        return;
      }
}

// ---- Clipboard -----------------------------------------------------------------------------

void TQxCustomMaskEdit::PasteMasked(const std::string& Clip) {
  std::string text = Clip.substr(0, Clip.find_first_of("\r\n"));
  std::string t = TextOverMask();
  const int start = SelStart(), end = SelStart() + SelLength();
  for (int i = start; i < end && i < int(t.size()); ++i)
    if (!IsLiteralAt(i)) t[size_t(i)] = FBlank;
  std::vector<std::string> chars = SplitChars(text);
  int pos = start;
  for (size_t k = 0; k < chars.size() && pos < FMaskLen;) {
    std::string c = chars[k];
    if (IsLiteralAt(pos)) {
      if (c.size() == 1 && c[0] == FEditMask[size_t(pos)]) ++k; // the pasted literal is the mask's own
      ++pos;
      continue;
    }
    const bool fits = c.size() == 1 || FitsAt(FEditMask, FMaskLen, pos, c.size());
    if (fits && AcceptsChar(FEditMask[size_t(pos)], c)) {
      Overlay(t, pos, c, FBlank);
      pos += int(c.size());
    } else {
      Overlay(t, pos, std::string(1, FBlank), FBlank);
      ++pos;
    }
    ++k;
  }
  PutText(t);
  SetCursor(NextEditPos(pos));
}

// ---- Messages ------------------------------------------------------------------------------

void TQxCustomMaskEdit::MaskEnter() {
  if (!IsMasked() || ComponentState().Contains(csDesigning)) {
    TCustomEdit::DoEnter();
    return;
  }
  FTyped = false;
  FValueOnEntry = Text();
  TCustomEdit::DoEnter();
  CheckCursor();
}

void TQxCustomMaskEdit::MaskExit() {
  if (IsMasked() && !ComponentState().Contains(csDesigning)) {
    ValidateEdit();
    CheckCursor();
  }
  TCustomEdit::DoExit();
}

void TQxCustomMaskEdit::DoEnter() { MaskEnter(); }
void TQxCustomMaskEdit::DoExit() { MaskExit(); }

void TQxCustomMaskEdit::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_PASTE:
      if (IsMasked()) {
        if (!ReadOnly() && Clipboard()->HasFormat(CF_TEXT)) PasteMasked(Clipboard()->AsText());
        return;
      }
      break;
    case WM_CUT:
      if (IsMasked()) {
        if (SelLength() && !ReadOnly()) {
          Clipboard()->SetAsText(SelText());
          DeleteKeys(VK_DELETE);
        }
        return;
      }
      break;
    case WM_LBUTTONDOWN: FPressX = int16_t(LOWORD(Message.LParam)); break;
    case WM_LBUTTONUP: {
      TControlWatch watch(this);
      TCustomEdit::WndProc(Message);
      if (!watch.Gone() && IsMasked()) {
        const int x = int16_t(LOWORD(Message.LParam));
        FCaretPos = (SelLength() && x > FPressX) ? SelStart() + SelLength() : SelStart();
        CheckCursor();
      }
      return;
    }
    case WM_RBUTTONUP:
      if (PopupMenu()) return; // the edit's own menu shows; the system's edit menu does not
      break;
    case WM_SETFOCUS:
      TCustomEdit::WndProc(Message);
      if (IsMasked()) CheckCursor();
      return;
    case CM_TEXTCHANGED:
      TCustomEdit::WndProc(Message);
      FValueOnEntry = Text();
      if (Focused() && IsMasked()) SetCursor(NextEditPos(SelStart()));
      return;
    case WM_GETDLGCODE:
      TCustomEdit::WndProc(Message);
      Message.Result |= DLGC_WANTTAB;
      if (IsMasked() && Modified()) Message.Result |= DLGC_WANTALLKEYS;
      return;
    default: break;
  }
  TCustomEdit::WndProc(Message);
}

} // namespace qxgrids
