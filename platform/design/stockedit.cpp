// The stock property editors of the control layer's types.
#include "design/stockedit.h"

#include <algorithm>
#include <memory>

#include "rtl/sysutils.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/forms.h"
#include "ui/graphics.h"
#include "ui/menus.h"

namespace {

// Callers rely on this not returning. In TColorProperty::SetValue the catch branch ends here, so
// SetOrdValue runs with C assigned or not at all, and a rejected text leaves the property as it
// was.
[[noreturn]] void InvalidValue() { throw EPropertyError("Invalid property value"); }

using TValueProc = std::function<void(const std::string&)>;

// A null list yields no values instead of an error. Names go out in the list's own order.
void ListStrings(TStrings* Names, const TValueProc& Proc) {
  if (!Names) return;
  for (int i = 0; i < Names->Count(); ++i) Proc(Names->Strings(i));
}

// The one table behind reading, writing and listing modal results. Its order is the order in which
// GetValues offers the names, and a value without an entry is shown as a plain number.
const std::pair<int, const char*> kModalResults[] = {{mrNone, "mrNone"},   {mrOk, "mrOk"},       {mrCancel, "mrCancel"},
                                                     {mrAbort, "mrAbort"}, {mrRetry, "mrRetry"}, {mrIgnore, "mrIgnore"},
                                                     {mrYes, "mrYes"},     {mrNo, "mrNo"},       {mrAll, "mrAll"}};

} // namespace

// ---- Names and captions -------------------------------------------------------------------------

TPropertyAttributes TComponentNameProperty::GetAttributes() const { return {}; }

TPropertyAttributes TFontNameProperty::GetAttributes() const {
  return {paMultiSelect, paValueList, paSortList, paRevertable};
}

// Without a Screen the list is simply empty.
void TFontNameProperty::GetValues(const TValueProc& Proc) const {
  if (Screen) ListStrings(Screen->Fonts(), Proc);
}

TPropertyAttributes TImeNameProperty::GetAttributes() const { return {paMultiSelect, paValueList, paRevertable}; }

void TImeNameProperty::GetValues(const TValueProc& Proc) const {
  if (Screen) ListStrings(Screen->Imes(), Proc);
}

TPropertyAttributes TCaptionProperty::GetAttributes() const { return {paMultiSelect, paAutoUpdate, paRevertable}; }

TPropertyAttributes TTabOrderProperty::GetAttributes() const { return {}; }

// ---- Colour ---------------------------------------------------------------------------------------

TPropertyAttributes TColorProperty::GetAttributes() const {
  return {paMultiSelect, paDialog, paValueList, paRevertable};
}

// Reads entry 0, so with several components selected the first one's colour is shown, while
// SetOrdValue writes to them all.
std::string TColorProperty::GetValue() const { return ColorToString(TColor(GetOrdValueAt(0))); }

// The text is parsed before anything is written. A std::invalid_argument from the parser becomes
// EPropertyError, the error the other editors here raise for bad text.
void TColorProperty::SetValue(const std::string& Value) {
  TColor C;
  try {
    C = StringToColor(Trim(Value));
  } catch (const std::invalid_argument&) { InvalidValue(); }
  SetOrdValue(C);
}

void TColorProperty::GetValues(const TValueProc& Proc) const {
  // Every name the control layer knows: the standard colours (the dark ones,
  // silver, then the bright ones), the system colours by index, clNone and
  // clDefault.
  std::vector<TColor> Seen;
  // Passes on a colour's name if it has one and was not offered before. Black shows why Seen is
  // needed: Mask 0 gives 0 at each of the three levels, yet the name must appear once.
  auto Offer = [&](TColor C) {
    std::string Name;
    if (std::find(Seen.begin(), Seen.end(), C) != Seen.end() || !ColorToIdent(C, Name)) return;
    Seen.push_back(C);
    Proc(Name);
  };
  // Mask bits 0, 1 and 2 switch the low, middle and high colour byte to Level. Level 0x80 with
  // Mask 5 gives 0x800080, and 0xC0 with Mask 7 gives 0xC0C0C0, the silver. Combinations without a
  // name are dropped by Offer.
  for (uint32_t Level : {0x80u, 0xC0u, 0xFFu})
    for (uint32_t Mask = 0; Mask < 8; ++Mask)
      Offer(TColor((Mask & 1 ? Level : 0) | (Mask & 2 ? Level << 8 : 0) | (Mask & 4 ? Level << 16 : 0)));
  // System colours are an index with the top bit set. All 256 low-byte values are probed and those
  // without a name fall out in Offer.
  for (uint32_t Index = 0; Index < 256; ++Index) Offer(TColor(0x80000000u | Index));
  Offer(clNone);
  Offer(clDefault);
}

// The dialog starts from the first component's colour and, once accepted, its choice goes to all
// of them. Cancelling writes nothing. The dialog has no owner, so the unique_ptr is what frees it,
// also when an exception passes through.
void TColorProperty::Edit() {
  auto Dialog = std::make_unique<TColorDialog>(nullptr);
  Dialog->Color = TColor(GetOrdValueAt(0));
  if (Dialog->Execute()) SetOrdValue(Dialog->Color);
}

// ---- Cursor, character set, modal result -------------------------------------------------------------

TPropertyAttributes TCursorProperty::GetAttributes() const {
  return {paMultiSelect, paValueList, paSortList, paRevertable};
}

// A cursor without a name is shown as its number, a form that SetValue takes back through the
// integer editor.
std::string TCursorProperty::GetValue() const {
  std::string Name;
  if (CursorToIdent(int(GetOrdValueAt(0)), Name)) return Name;
  return std::to_string(GetOrdValueAt(0));
}

// Tries the text as a cursor name first. Anything else goes to the inherited integer editor, which
// parses it as a number or raises the error. C holds a value only when IdentToCursor succeeds.
void TCursorProperty::SetValue(const std::string& Value) {
  int C;
  if (IdentToCursor(Trim(Value), C))
    SetOrdValue(C);
  else
    TIntegerProperty::SetValue(Value);
}

void TCursorProperty::GetValues(const TValueProc& Proc) const {
  PTypeInfo T = GetPropInfo()->PropType();
  std::string Name;
  // Probes each number the property's type allows, clipped to the 16-bit range. The clipping
  // bounds the loop at 65536 steps; a full 32-bit type would otherwise take over four billion.
  for (int64_t C = std::max<int64_t>(T->MinValue, -32768); C <= std::min<int64_t>(T->MaxValue, 32767); ++C)
    if (CursorToIdent(int(C), Name)) Proc(Name);
}

TPropertyAttributes TFontCharsetProperty::GetAttributes() const {
  return {paMultiSelect, paValueList, paSortList, paRevertable};
}

// Works like the cursor editor: the name if there is one, else the number, and SetValue accepts
// both.
std::string TFontCharsetProperty::GetValue() const {
  std::string Name;
  if (CharsetToIdent(GetOrdValueAt(0), Name)) return Name;
  return std::to_string(GetOrdValueAt(0));
}

void TFontCharsetProperty::SetValue(const std::string& Value) {
  int64_t C;
  if (IdentToCharset(Trim(Value), C))
    SetOrdValue(C);
  else
    TIntegerProperty::SetValue(Value);
}

void TFontCharsetProperty::GetValues(const TValueProc& Proc) const {
  std::string Name;
  // A character set is a single byte, so 256 probes find every named one.
  for (int64_t C = 0; C < 256; ++C)
    if (CharsetToIdent(C, Name)) Proc(Name);
}

// paSortList is left out, unlike for cursors and character sets, so that the names can stay in
// table order with mrNone first.
TPropertyAttributes TModalResultProperty::GetAttributes() const { return {paMultiSelect, paValueList, paRevertable}; }

std::string TModalResultProperty::GetValue() const {
  int64_t V = GetOrdValueAt(0);
  for (const auto& [Result, Name] : kModalResults)
    if (Result == V) return Name;
  return std::to_string(V);
}

void TModalResultProperty::SetValue(const std::string& Value) {
  // The comparison ignores case, so "MROK" stores mrOk. Returning the void call leaves both loop
  // and method; only a text that matches no name reaches the integer editor below.
  for (const auto& [Result, Name] : kModalResults)
    if (SameText(Trim(Value), Name)) return SetOrdValue(Result);
  TIntegerProperty::SetValue(Value);
}

void TModalResultProperty::GetValues(const TValueProc& Proc) const {
  for (const auto& Entry : kModalResults) Proc(Entry.second);
}

// ---- Short cut --------------------------------------------------------------------------------------

TPropertyAttributes TShortCutProperty::GetAttributes() const { return {paMultiSelect, paValueList, paRevertable}; }

// Zero means no short cut and is shown as "(None)", which SetValue turns back into zero.
std::string TShortCutProperty::GetValue() const {
  TShortCut S = TShortCut(GetOrdValueAt(0));
  return S == 0 ? "(None)" : ShortCutToText(S);
}

void TShortCutProperty::SetValue(const std::string& Value) {
  std::string Text = Trim(Value);
  // Clearing has to be settled before the text is parsed, because a zero from TextToShortCut
  // counts as a failure below.
  if (Text.empty() || SameText(Text, "(None)")) return SetOrdValue(0);
  TShortCut S = TextToShortCut(Text);
  if (S == 0) InvalidValue();
  SetOrdValue(S);
}

// Offers 108 common keys after "(None)": 52 letters, 48 function keys, 6 for Insert and Delete, 2
// for Backspace. They are suggestions; SetValue takes whatever else TextToShortCut can read.
void TShortCutProperty::GetValues(const TValueProc& Proc) const {
  // Joining with OR works because the modifier flags lie above the byte that holds the key code.
  auto Key = [](unsigned Shift, unsigned Code) { return TShortCut(Shift | Code); };
  std::vector<TShortCut> Keys;
  for (unsigned L = 'A'; L <= 'Z'; ++L) Keys.push_back(Key(scCtrl, L));
  for (unsigned L = 'A'; L <= 'Z'; ++L) Keys.push_back(Key(scCtrl | scAlt, L));
  // Relies on the virtual key codes of F1 to F12 being consecutive.
  for (unsigned Shift : {0u, unsigned(scCtrl), unsigned(scShift), unsigned(scShift | scCtrl)})
    for (unsigned F = 0; F < 12; ++F) Keys.push_back(Key(Shift, VK_F1 + F));
  for (unsigned Shift : {0u, unsigned(scShift), unsigned(scCtrl)}) Keys.push_back(Key(Shift, VK_INSERT));
  for (unsigned Shift : {0u, unsigned(scShift), unsigned(scCtrl)}) Keys.push_back(Key(Shift, VK_DELETE));
  Keys.push_back(Key(scAlt, VK_BACK));
  Keys.push_back(Key(scShift | scAlt, VK_BACK));
  Proc("(None)");
  for (TShortCut K : Keys) Proc(ShortCutToText(K));
}

// ---- Font -----------------------------------------------------------------------------------------

TPropertyAttributes TFontProperty::GetAttributes() const {
  // paReadOnly concerns the text alone: the font is changed through the dialog or its
  // sub-properties.
  return {paMultiSelect, paSubProperties, paDialog, paReadOnly};
}

// The first component's font fills the dialog, and without one no dialog opens. The result is
// copied with Assign into each selected component's existing TFont, so no font pointer is
// replaced; entries that hold no font are skipped.
void TFontProperty::Edit() {
  auto* First = dynamic_cast<TFont*>(GetObjValueAt(0));
  if (!First) return;
  auto Dialog = std::make_unique<TFontDialog>(nullptr);
  Dialog->SetFont(First);
  if (!Dialog->Execute()) return;
  for (int i = 0; i < PropCount(); ++i)
    if (auto* F = dynamic_cast<TFont*>(GetObjValueAt(i))) F->Assign(Dialog->Font());
}

// ---- Dates and times ----------------------------------------------------------------------------

TPropertyAttributes TDateProperty::GetAttributes() const { return {paMultiSelect, paRevertable}; }

// Zero stands for no date and is shown as empty text, matching SetValue, which stores zero for
// blank input.
std::string TDateProperty::GetValue() const {
  double D = GetFloatValueAt(0);
  return D == 0 ? std::string() : DateToStr(D);
}

void TDateProperty::SetValue(const std::string& Value) {
  TDateTime D = 0;
  // Blank text skips the parser and leaves D at zero. Other text must parse completely before
  // SetFloatValue is reached.
  if (!Trim(Value).empty() && !TryStrToDate(Trim(Value), D)) InvalidValue();
  SetFloatValue(D);
}

TPropertyAttributes TDateTimeProperty::GetAttributes() const { return {paMultiSelect, paRevertable}; }

std::string TDateTimeProperty::GetValue() const {
  double D = GetFloatValueAt(0);
  return D == 0 ? std::string() : DateTimeToStr(D);
}

void TDateTimeProperty::SetValue(const std::string& Value) {
  TDateTime D = 0;
  if (!Trim(Value).empty()) {
    // StrToDateTime reports bad text by throwing EConvertError, which is translated so that
    // callers see the same EPropertyError as from the date and time editors.
    try {
      D = StrToDateTime(Trim(Value));
    } catch (const EConvertError&) { InvalidValue(); }
  }
  SetFloatValue(D);
}

TPropertyAttributes TTimeProperty::GetAttributes() const { return {paMultiSelect, paRevertable}; }

// Times are fractions of a day, 0.25 being six o'clock. Midnight is 0 and therefore shows as empty
// text, like an unset time.
std::string TTimeProperty::GetValue() const {
  double D = GetFloatValueAt(0);
  return D == 0 ? std::string() : TimeToStr(D);
}

void TTimeProperty::SetValue(const std::string& Value) {
  TDateTime D = 0;
  if (!Trim(Value).empty() && !TryStrToTime(Trim(Value), D)) InvalidValue();
  SetFloatValue(D);
}

// ---- Media file name ----------------------------------------------------------------------------

TPropertyAttributes TMPFilenameProperty::GetAttributes() const { return {paDialog, paRevertable}; }

void TMPFilenameProperty::Edit() {
  auto Dialog = std::make_unique<TOpenDialog>(nullptr);
  // Descriptions and masks alternate, separated by bars, so a new file type needs both parts.
  Dialog->Filter =
      "All files (*.*)|*.*|Wave files (*.wav)|*.wav|Midi files (*.mid)|*.mid|"
      "Video for Windows (*.avi)|*.avi";
  Dialog->FileName = GetStrValueAt(0);
  // Adds to the dialog's default options instead of replacing them.
  Dialog->Options = Dialog->Options + TOpenOptions{ofPathMustExist, ofFileMustExist};
  if (Dialog->Execute()) SetStrValue(Dialog->FileName);
}

// ---- The stock choice -----------------------------------------------------------------------------

TPropertyEditorPtr CreateStockPropertyEditor(PPropInfo PropInfo, int PropCount, const TPropertyEditor* Parent,
                                             TClass ComponentClass) {
  // Type names are tested before property names, so a TColor property called ModalResult still
  // gets the colour editor. Put a new, more specific test ahead of the general ones.
  PTypeInfo Type = PropInfo->PropType();
  const std::string& N = Type->Name;
  const std::string& Prop = PropInfo->Name;
  // These two flags serve the fallbacks by property name: a plain string called ImeName or a plain
  // integer called ModalResult gets the special editor although its type name says nothing.
  bool Ordinal = Type->Kind == tkInteger || Type->Kind == tkInt64;
  bool Text = Type->Kind == tkString || Type->Kind == tkLString || Type->Kind == tkWString;
  if (N == "TColor") return std::make_unique<TColorProperty>(PropCount, Parent);
  if (N == "TCursor") return std::make_unique<TCursorProperty>(PropCount, Parent);
  if (N == "TFontCharset") return std::make_unique<TFontCharsetProperty>(PropCount, Parent);
  if (N == "TFontName") return std::make_unique<TFontNameProperty>(PropCount, Parent);
  if (N == "TImeName" || (Text && SameText(Prop, "ImeName")))
    return std::make_unique<TImeNameProperty>(PropCount, Parent);
  if (N == "TModalResult" || (Ordinal && SameText(Prop, "ModalResult")))
    return std::make_unique<TModalResultProperty>(PropCount, Parent);
  if (N == "TShortCut") return std::make_unique<TShortCutProperty>(PropCount, Parent);
  if (N == "TTabOrder") return std::make_unique<TTabOrderProperty>(PropCount, Parent);
  if (N == "TCaption") return std::make_unique<TCaptionProperty>(PropCount, Parent);
  if (N == "TDate") return std::make_unique<TDateProperty>(PropCount, Parent);
  if (N == "TDateTime") return std::make_unique<TDateTimeProperty>(PropCount, Parent);
  if (N == "TTime") return std::make_unique<TTimeProperty>(PropCount, Parent);
  // Descendants of TFont qualify too. ClassType is tested before it is followed.
  if (Type->Kind == tkClass && Type->ClassType && Type->ClassType->InheritsFrom(TFont::StaticClass()))
    return std::make_unique<TFontProperty>(PropCount, Parent);
  // Only a component's own top-level Name qualifies. The Name of a font arrives with a Parent and
  // is an ordinary string, not a component name.
  if ((N == "TComponentName" || Text) && SameText(Prop, "Name") && !Parent && ComponentClass &&
      ComponentClass->InheritsFrom(TComponent::StaticClass()))
    return std::make_unique<TComponentNameProperty>(PropCount, Parent);
  // Null tells the caller that no stock editor fits.
  return nullptr;
}
