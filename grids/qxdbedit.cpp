// TQXDBEdit: values shown and parsed through picture clauses, written back to
// their fields with date stamps, and the focus rules of the data edits.
#include "grids/qxdbedit.h"

#include <algorithm>
#include <cstdio>

#include "data/qxdb.h"
#include "db/datasource.h"
#include "db/fields.h"
#include "grids/qxedits.h"
#include "grids/qxlist.h"
#include "host/qxkernel.h"
#include "qxfw/qxdatestamp.h"
#include "rtl/sysutils.h"
#include "ui/forms.h"
#include "ui/messages.h"

namespace qxgrids {

namespace {

// Direction of the last move made by FocusNext, shared by all edits: 1 forward, 2 back, 0 before
// the first move. It is set before a target is looked for, so a move that finds no control still
// changes it.
int gLastMove = 0;

bool IsStringType(TFieldType T) { return T == ftString; }
bool IsDateType(TFieldType T) { return T == ftDate || T == ftTime || T == ftDateTime; }
// A type listed here gets the numeric flag in the picture calls, is drawn right-aligned by Paint
// and has the letters e and E refused by KeyPress.
bool IsNumericType(TFieldType T) {
  return T == ftSmallint || T == ftInteger || T == ftWord || T == ftFloat || T == ftCurrency || T == ftBCD ||
         T == ftAutoInc;
}
bool IsIntegerType(TFieldType T) { return T == ftSmallint || T == ftInteger || T == ftWord || T == ftAutoInc; }

// Takes off blanks only, to undo the padding that DisplayText adds for an @L picture.
std::string TrimRightSpaces(std::string S) {
  while (!S.empty() && S.back() == ' ') S.pop_back();
  return S;
}

// "HHMMSSCC": the time of a date-time as the digits of a time stamp.
std::string TimeStamp(double DT) {
  // The cast cuts toward zero, so a negative day number leaves a negative fraction. Its size alone
  // is the time of day: -1.25 gives 0.25, which is 06:00.
  double frac = DT - double(int64_t(DT));
  if (frac < 0) frac = -frac;
  int64_t ms = int64_t(frac * 86400000.0 + 0.5);
  char b[16];
  // Hundredths are cut, not rounded: 45296789 ms is 12:34:56.789 and gives "12345678".
  std::snprintf(b, sizeof b, "%02d%02d%02d%02d", int(ms / 3600000), int(ms / 60000 % 60), int(ms / 1000 % 60),
                int(ms % 1000 / 10));
  return b;
}

// A date stamp with a one-digit month or day followed by a blank given its leading zero.
std::string NormalisedDateStamp(std::string S) {
  S = Trim(S);
  // Positions 4 and 5 hold the month: in "20243 05" the blank at 5 makes the 3 move right and a 0
  // take its place, giving "20240305".
  if (S.size() >= 6 && S[5] == ' ') {
    S[5] = S[4];
    S[4] = '0';
  }
  if (S.size() >= 8 && S[7] == ' ') {
    S[7] = S[6];
    S[6] = '0';
  }
  return S;
}

} // namespace

int LastMoveDirection() { return gLastMove; }

QX_BEGIN_CLASS(TQXDBEdit, "QX_Mask")
QX_END_CLASS(TQXDBEdit)

TQXDBEdit::TQXDBEdit(TComponent* AOwner)
    : TQxCustomMaskEdit(AOwner),
      FLink(new TQXFieldDataLink()),
      FControlLink(new TQXDataLink(this)),
      FMemVar(new qxhost::TQXMacroObject(this)),
      FPainting(new qxhost::TQXMacroObject(this)),
      FExp(new qxhost::TQXMacroObject(this)) {
  // FLink ties the edit to one field: it asks for the field to be shown and for the entry to be
  // written back. FControlLink is a second link that only passes the data set's validate and
  // default requests to the captioned edit.
  FLink->Control = this;
  FLink->OnDataChange = TNotifyEvent::Bind<&TQXDBEdit::DataChange>(this);
  FLink->OnEditingChange = TNotifyEvent::Bind<&TQXDBEdit::EditingChange>(this);
  FLink->OnUpdateData = TNotifyEvent::Bind<&TQXDBEdit::UpdateData>(this);
  FControlLink->OnValidate = TQXLinkEvent::Bind<&TQXDBEdit::ValidateHook>(this);
  FControlLink->OnDefault = TQXLinkEvent::Bind<&TQXDBEdit::DefaultHook>(this);
  FExp->OnChange = TNotifyEvent::Bind<&TQXDBEdit::ExpChanged>(this);
  FPainting->OnChange = TNotifyEvent::Bind<&TQXDBEdit::PaintingChanged>(this);
}

TQXDBEdit::~TQXDBEdit() {
  // A calculated field that stands for this edit's expression is removed from the data set with
  // the edit. The name is copied and FLink lets go of the field first, since the field is reached
  // through FLink and must not be in use when it is removed.
  TQXDataset* ds = BoundDataSet();
  TField* f = Field();
  if (ds && f && f->Calculated() && !FExp->GetSource().empty()) {
    std::string name = f->FieldName();
    FLink->SetFieldName("");
    ds->RemoveCalcField(name);
  }
  // The links go before the macro objects because their handlers, such as DataChange, read FMemVar
  // and FPainting.
  delete FControlLink;
  delete FLink;
  delete FExp;
  delete FPainting;
  delete FMemVar;
}

// ---- Binding -------------------------------------------------------------------------------

TDataSource* TQXDBEdit::DataSource() const { return FLink->DataSource(); }

void TQXDBEdit::SetDataSource(TDataSource* Value) {
  // A source without a data set clears the field name and the expression; a null source leaves
  // both as they are.
  if (Value && !Value->DataSet()) {
    FLink->SetFieldName("");
    FExp->SetSource("");
  }
  FLink->SetDataSource(Value);
  // Asks to be told when the source is freed, which Notification needs to let go of it in time.
  if (Value) Value->FreeNotification(this);
  // FControlLink has to follow after FLink has its source, because BoundDataSet is read from
  // FLink.
  FControlLink->SetDataSet(BoundDataSet());
  SetHasDataLink(Bound());
}

std::string TQXDBEdit::DataField() const { return FLink->FieldName(); }

void TQXDBEdit::SetDataField(const std::string& Value) {
  FLink->SetFieldName(Value);
  SetHasDataLink(Bound());
}

TField* TQXDBEdit::Field() const { return FLink->Field(); }
// Needs a source and a field name but does not ask whether the field exists, so code that uses the
// field tests Field() for null as well.
bool TQXDBEdit::Bound() const { return FLink->DataSource() && !FLink->FieldName().empty(); }
TQXDataset* TQXDBEdit::BoundDataSet() const { return FLink->GetDataSet(); }

// While the edit is bound the link's flag decides, otherwise the inherited one.
bool TQXDBEdit::ReadOnly() const { return Bound() ? FLink->ReadOnly() : TCustomEdit::ReadOnly(); }

void TQXDBEdit::SetReadOnly(bool Value) {
  // The inherited edit gets the value in either case, so it still holds once the edit is unbound;
  // the link is told only while there is a binding.
  FReadOnly = Value;
  if (Bound()) FLink->SetReadOnly(Value);
  TCustomEdit::SetReadOnly(Value);
}

// Finds the captioned edit as the parent, or as the grandparent when another TQXDBEdit lies
// between. It is null for an edit standing alone or in some other parent, so callers test the
// result.
TQXEdit* TQXDBEdit::OwningEdit() const {
  TWinControl* p = Parent();
  if (auto* e = dynamic_cast<TQXEdit*>(p)) return e;
  if (dynamic_cast<TQXDBEdit*>(p) && p->Parent()) return dynamic_cast<TQXEdit*>(p->Parent());
  return nullptr;
}

void TQXDBEdit::Notification(TComponent* AComponent, TOperation Operation) {
  TQxCustomMaskEdit::Notification(AComponent, Operation);
  // Goes through the setter so that FControlLink and the data link flag are updated along with
  // FLink.
  if (Operation == opRemove && AComponent == FLink->DataSource()) SetDataSource(nullptr);
}

void TQXDBEdit::Loaded() {
  TQxCustomMaskEdit::Loaded();
  // ExpChanged returns early while the component is loading, so an expression that came from the
  // stream is applied here. A field name that came with it takes precedence.
  if (!FExp->GetSource().empty() && DataField().empty()) ExpChanged(nullptr);
}

// ---- Pictures ------------------------------------------------------------------------------

void TQXDBEdit::SetPict(const std::string& Value) {
  FPict = Value;
  SetEditMask(Value);
  // Reads the field again, so the value on show passes through the new picture.
  if (Bound()) FLink->Reset();
}

// With such a picture the value is widened with blanks to the field's length before it is
// converted, in both directions.
bool TQXDBEdit::PadsForL() const {
  return FPict.size() >= 2 && FPict[0] == '@' && (FPict[1] == 'L' || FPict[1] == 'l');
}

// Tests the edit mask, not FPict, so a mask taken from the field counts too: "999,999.99" is a
// number picture, "999-99" is not.
bool TQXDBEdit::IsNumberPicture() const {
  return EditMask().find_first_not_of("9,. ") == std::string::npos; // an empty mask counts too
}

// FConvertedValue keeps the plain value and the edit text its pictured form. UpdateData writes the
// former to the field and Paint formats it again, so the two must be set together.
void TQXDBEdit::ShowValue(const std::string& Value) {
  FConvertedValue = Value;
  SetEditText(IsMasked() || PadsForL() ? DisplayText(Value) : Value);
}

// Turns a plain value into its pictured text. The last argument of EngTransPict marks a number: it
// comes from the last result type when there is no field, from mask and result for a calculated
// field, and otherwise from the field's type.
std::string TQXDBEdit::DisplayText(const std::string& Value) const {
  const std::string& tmpl = PictureText();
  TField* f = Field();
  if (!Bound() || !f) return qxhost::EngTransPict(Value, tmpl, FResultType == 'N');
  if (f->Calculated()) {
    auto* calc = dynamic_cast<TQXCalcField*>(f);
    return qxhost::EngTransPict(Value, tmpl, IsNumberPicture() && calc && calc->NumericResult());
  }
  const TFieldType t = f->DataType();
  if (IsStringType(t) || IsDateType(t) || t == ftBoolean) {
    std::string v = Value;
    // One byte of the data size is left out: a size of 11 pads "AB" with eight blanks to 10
    // characters. The blanks still at the end after conversion are trimmed again.
    const size_t pad = size_t(std::max(0, f->GetDataSize() - 1));
    if (PadsForL() && pad > v.size()) v.resize(pad, ' ');
    std::string r = qxhost::EngTransPict(v, tmpl, 0);
    return PadsForL() ? TrimRightSpaces(r) : r;
  }
  if (IsNumericType(t)) return qxhost::EngTransPict(Value, tmpl, 1);
  return "";
}

// The way back from DisplayText: takes the entered text and returns the plain value. String, date
// and number fields are done in the first block, so the logical pictures below concern Boolean and
// calculated fields above all.
std::string TQXDBEdit::ParseText(const std::string& Text) const {
  const std::string& tmpl = PictureText();
  TField* f = Field();
  if (!Bound() || !f) return qxhost::EngUnTransPict(Text, tmpl, FResultType == 'N' || IsNumberPicture());
  const TFieldType t = f->DataType();
  if (!f->Calculated()) {
    if (IsStringType(t) || t == ftDate || t == ftDateTime) {
      std::string v = Text;
      const size_t pad = size_t(std::max(0, f->GetDataSize() - 1));
      if (PadsForL() && pad > v.size()) v.resize(pad, ' ');
      return qxhost::EngUnTransPict(v, tmpl, 0);
    }
    if (IsNumericType(t)) return qxhost::EngUnTransPict(Text, tmpl, 1);
  }
  const bool logical = !f->Calculated() && t == ftBoolean;
  // The lower-case "y" serves any field that gets this far, the upper-case "Y" only a Boolean one.
  // An empty entry or any other first letter gives "False".
  if ((logical && tmpl == "Y") || (!logical && tmpl == "y") || (logical && tmpl == "y"))
    return !Text.empty() && (Text[0] == 'Y' || Text[0] == 'y') ? "True" : "False";
  if ((logical && (tmpl == "L" || tmpl == "l")) || tmpl == "l")
    return !Text.empty() && (Text[0] == 'T' || Text[0] == 't') ? "True" : "False";
  if (t == ftTime && !f->Calculated()) {
    // The display shows the time stamp; its digits are read back from the edit text.
    std::string digits;
    // Separators drop out: "12:34:56" becomes "123456".
    for (char c : Text)
      if (c >= '0' && c <= '9') digits += c;
    return digits;
  }
  if (f->Calculated()) return qxhost::EngUnTransPict(Text, tmpl, 0);
  return "";
}

void TQXDBEdit::ComputeValue() {
  TField* f = Field();
  // A number is read back through EditMask and not FPict, because DataChange may have taken the
  // mask from the field while FPict is empty.
  if (f && IsNumericType(f->DataType()) && IsMasked())
    FConvertedValue = qxhost::EngUnTransPict(EditText(), EditMask(), 1);
  else if (FPict.empty())
    FConvertedValue = EditText();
  else
    FConvertedValue = ParseText(EditText());
}

// ---- Data link notices ---------------------------------------------------------------------

void TQXDBEdit::DataChange(TObject* Sender) {
  // An edit tied to a memory variable shows that variable, so notices from the link are ignored.
  if (!FMemVar->GetSource().empty() || !Bound()) return;
  TField* f = Field();
  // With a name that finds no field the designer shows the component's name and a running form
  // shows nothing.
  if (!f) {
    FAlignment = taLeftJustify;
    ShowValue(ComponentState().Contains(csDesigning) ? Name() : "");
    return;
  }
  if (f->Alignment() != FAlignment) {
    SetEditText("");
    FAlignment = f->Alignment();
  }
  // A calculated field with a numeric result is right-aligned whatever its own alignment says.
  if (auto* calc = dynamic_cast<TQXCalcField*>(f); calc && calc->NumericResult()) {
    FAlignment = taRightJustify;
    Invalidate();
  }
  // A field's own edit mask is the edit's mask while no picture clause is set.
  if (FPict.empty() && !f->EditMask().empty() && f->EditMask() != EditMask()) SetEditMask(f->EditMask());
  // The entry may be as long as the mask has positions, or as the size of a string field; 0 sets
  // no limit for the other types.
  if (IsMasked())
    TCustomEdit::SetMaxLength(PositionCount());
  else
    TCustomEdit::SetMaxLength(IsStringType(f->DataType()) ? f->Size() : 0);
  const TFieldType t = f->DataType();
  // A date under a picture is handed on as stamp digits, to which the picture adds its separators.
  // Null and zero both show as an empty value.
  if (IsDateType(t) && !FPict.empty()) {
    const double v = f->IsNull() ? 0 : f->AsDateTime();
    if (v == 0)
      ShowValue("");
    else if (t == ftDate)
      ShowValue(qxfw::DateToStamp(v));
    else if (t == ftTime)
      ShowValue(TimeStamp(v));
    else
      ShowValue(qxfw::DateTimeToStamp(v));
  } else if (t == ftMemo) {
    ShowValue(f->AsString());
  } else {
    ShowValue(f->Text());
  }
  // Text put in from the field is not an entry by the user. UpdateData parses the text again only
  // when Modified is set.
  SetModified(false);
  // The display condition may come out differently for the new values, so the edit is drawn again.
  if (!FPainting->GetSource().empty()) Invalidate();
}

void TQXDBEdit::UpdateData(TObject* Sender) {
  // While this is set, Change does not mark the link as modified. The local struct clears it on
  // every way out, also when a field refuses its value with an exception.
  FUpdating = true;
  struct Reset {
    bool& f;
    ~Reset() { f = false; }
  } reset{FUpdating};
  // An untouched text is not parsed; the value last shown is written as it is.
  if (Modified()) ComputeValue();
  if (!FExp->GetSource().empty() || !FMemVar->GetSource().empty() || !Bound()) return;
  TField* f = Field();
  if (!f) return;
  const std::string& v = FConvertedValue;
  const TFieldType t = f->DataType();
  // A separator tells typed date text such as "03/05/2024" from stamp digits such as "20240305";
  // the first goes to the field as a string, the second is converted.
  const bool hasDateSep = v.find(DateSeparator) != std::string::npos;
  const bool hasTimeSep = v.find(TimeSeparator) != std::string::npos;
  // A time stamp has no date part, so eight blanks are put where the date digits would be:
  // "123456" is converted as eight blanks followed by "123456".
  auto writeTime = [&] {
    if (hasTimeSep || v.empty())
      f->SetAsString(v);
    else if (IsBlankText(v))
      f->Clear();
    else
      f->SetAsDateTime(qxfw::StampToTime("        " + v));
  };
  auto writeDateTime = [&] {
    if (!hasDateSep && !hasTimeSep && !v.empty()) {
      if (IsBlankText(v))
        f->Clear();
      else
        f->SetAsDateTime(qxfw::StampToDateTime(v));
    } else {
      f->SetAsString(v);
    }
  };
  if (!FPict.empty()) {
    if (t == ftDate) {
      if (hasDateSep || v.empty())
        f->SetAsString(v);
      else if (IsBlankText(v))
        f->Clear();
      else
        f->SetAsDateTime(qxfw::StampToDate(v));
    } else if (t == ftTime) {
      writeTime();
    } else if (t == ftDateTime) {
      writeDateTime();
    } else if (IsStringType(t) && (FPict.rfind("@D", 0) == 0 || FPict.rfind("@d", 0) == 0)) {
      // A string field under a date picture holds a date stamp. If the parsed value is blank
      // though characters were typed between the literals, the entry is refused, not stored as an
      // empty date.
      if (IsBlankText(v) && !IsBlankText(RemoveLiterals(EditText()))) RaiseMaskError();
      f->SetText(NormalisedDateStamp(v));
    } else {
      f->SetText(v);
    }
  } else if (t == ftDate) {
    if (hasDateSep || v.empty())
      f->SetAsString(v);
    else if (v == "        ")
      f->Clear();
    else
      f->SetAsDateTime(qxfw::StampToDate(v));
  } else if (t == ftTime) {
    writeTime();
  } else if (t == ftDateTime) {
    writeDateTime();
  } else if (t == ftMemo) {
    f->SetAsString(v);
  } else {
    f->SetText(v);
  }
  // Tells the captioned edit that a value was written while the focus stays here. During CM_EXIT,
  // or with NoLeaveCheck set, the message is left out.
  if (!FExiting && !NoLeaveCheck)
    if (TQXEdit* owner = OwningEdit()) owner->Perform(WM_USER + 209, 0, 0);
}

// ---- Expression, variable and display condition --------------------------------------------

std::string TQXDBEdit::EvalShown(qxhost::TQXMacroObject* Macro) {
  // FResultType keeps the type of whichever macro ran last, be it expression, variable or display
  // condition. Without a running engine the result is empty and the type stays as it was.
  if (!qxhost::EngineStarted()) return "";
  TQXDataset* ds = BoundDataSet();
  if (ds)
    Macro->ExecuteWith(ds);
  else
    Macro->Execute();
  FResultType = char(Macro->ResultType);
  return Macro->ResultText;
}

void TQXDBEdit::ExpChanged(TObject*) {
  TQXEdit* owner = OwningEdit();
  const bool has = !FExp->GetSource().empty();
  // An edit that shows an expression takes no input, so its captioned edit is made read-only for
  // as long as the source is not empty.
  if (owner) owner->SetInnerReadOnly(has);
  if (owner && owner->ComponentState().Contains(csLoading)) return;
  if (ComponentState().Contains(csLoading)) return;
  TQXDataset* ds = BoundDataSet();
  // Without a data set there is no field to create: the result is shown at once and Paint works it
  // out again.
  if (!ds) {
    if (has) ShowValue(EvalShown(FExp));
    return;
  }
  TField* f = Field();
  if (f && f->Calculated()) {
    const std::string name = f->FieldName();
    if (has) {
      ds->ChangeCalcField(name, FExp->GetSource());
    } else {
      // The link lets go before the field is removed. The captioned edit then gets its tab stop
      // back and binds to its own field again.
      FLink->SetFieldName("");
      ds->RemoveCalcField(name);
      if (owner) {
        owner->SetTabStop(!owner->ReadOnly());
        owner->RebindField();
      }
    }
    return;
  }
  // The first expression creates a calculated field and binds the edit to the name it was given;
  // later changes go through ChangeCalcField above.
  if (has) SetDataField(ds->AddCalcField(FExp->GetSource()));
}

void TQXDBEdit::PaintingChanged(TObject*) { Invalidate(); }

void TQXDBEdit::StoreMemVar() {
  // Only results of type C, D and N are stored; with any other type the variable keeps its value.
  if (FMemVar->GetSource().empty() || FResultType == 'A' || FResultType == 'P') return;
  switch (FResultType) {
    case 'C':
    case 'D':
    case 'N': FMemVar->SetVariable(FConvertedValue, uint8_t(FResultType)); break;
    default: break;
  }
}

void TQXDBEdit::RefreshFromMemVar(TObject* Sender) {
  // Acts only for a null sender, which is what Enter passes.
  if (FMemVar->GetSource().empty() || Sender) return;
  ShowValue(EvalShown(FMemVar));
}

bool TQXDBEdit::TextHidden() {
  if (FPainting->GetSource().empty() || ComponentState().Contains(csDesigning)) return false;
  EvalShown(FPainting);
  const uint8_t type = FPainting->ResultType;
  // The type of the condition's own result is wiped, so that Paint and StoreMemVar do not take it
  // for the type of the value.
  FResultType = 0;
  return type == 'U' || type == 'E' || (type == 'L' && FPainting->ResultText == "F");
}

// ---- Hooks of the data set -----------------------------------------------------------------

void TQXDBEdit::ValidateHook(TQXDataLink*, bool& Accept) {
  // Without a captioned edit Accept stays as the data set passed it in.
  if (TQXEdit* owner = OwningEdit()) Accept = owner->CheckBeforePost();
}

void TQXDBEdit::DefaultHook(TQXDataLink*, bool& Accept) {
  if (TQXEdit* owner = OwningEdit()) Accept = owner->ApplyDefault();
}

// ---- Editing -------------------------------------------------------------------------------

bool TQXDBEdit::EditCanModify() {
  TField* f = Field();
  // Of the blob fields only a memo can be edited as text.
  if (f && f->IsBlob() && f->DataType() != ftMemo) return false;
  if (!Bound()) return true;
  const std::string text = EditText();
  const bool ok = FLink->Edit();
  if (EditText() != text) SetEditText(text); // entering edit state re-reads the field
  return ok;
}

void TQXDBEdit::Reset() {
  if (!Bound()) {
    TQxCustomMaskEdit::Reset();
    return;
  }
  FLink->Reset();
  SelectAll();
}

// An edit showing an expression is left out of focus moves, since there is nothing to enter.
bool TQXDBEdit::CanFocus() const { return TQxCustomMaskEdit::CanFocus() && FExp->GetSource().empty(); }

void TQXDBEdit::Change() {
  if (Bound() && !FUpdating) FLink->Modified();
  TQxCustomMaskEdit::Change();
}

void TQXDBEdit::SetFocusedFlag(bool Flag) {
  if (Flag == FFocused) return;
  FFocused = Flag;
  // Aligned text is drawn by Paint only while the edit is without focus, so gaining or losing it
  // changes the look.
  if (FAlignment != taLeftJustify && !IsMasked()) Invalidate();
  if (Bound()) FLink->Reset();
  if (Flag) SelectAll();
}

void TQXDBEdit::FocusNext(TWinControl* From, bool Forward) {
  gLastMove = Forward ? 1 : 2;
  TCustomForm* form = GetParentForm(this);
  if (!form || !From) return;
  TWinControl* next = form->FindNextControl(From, Forward, true, false);
  if (!next) return;
  // A captioned edit passes the focus to the edit inside it, which is the control that takes the
  // keys.
  if (auto* edit = dynamic_cast<TQXEdit*>(next)) {
    edit->InnerEdit()->SetFocus();
    edit->InnerEdit()->SelectAll();
    return;
  }
  next->SetFocus();
}

void TQXDBEdit::CheckDatePicture() {
  if (!(FPict.rfind("@D", 0) == 0 || FPict.rfind("@d", 0) == 0)) return;
  // Refuses a date that was begun but not completed; an entry left wholly blank passes.
  if (IsBlankText(FConvertedValue) && !IsBlankText(RemoveLiterals(EditText()))) RaiseMaskError();
}

void TQXDBEdit::Enter() {
  // Works once: the next entry is handled in full again.
  if (SkipEnter) {
    SkipEnter = false;
    return;
  }
  if (!FMemVar->GetSource().empty()) RefreshFromMemVar(nullptr);
  SetFocusedFlag(true);
}

void TQXDBEdit::Exit() {
  // FExiting is set by the CM_EXIT handler alone. The pending entry is written only while the data
  // set is editing or inserting; if that fails, the focus comes back here and the exception goes
  // on, so the user can correct the text.
  if (FExiting) {
    TQXDataset* ds = BoundDataSet();
    if (ds && (ds->State() == dsEdit || ds->State() == dsInsert)) {
      try {
        FLink->UpdateRecord();
      } catch (...) {
        SelectAll();
        SetFocus();
        throw;
      }
    }
  }
  // CheckDatePicture compares FConvertedValue with the text, so the value has to be computed
  // first.
  ComputeValue();
  CheckDatePicture();
  if (IsNumberPicture() && !ComponentState().Contains(csDesigning)) FAlignment = taRightJustify;
  SetFocusedFlag(false);
}

void TQXDBEdit::KeyDown(uint16_t& Key, TShiftState Shift) {
  const bool shift = Shift.Contains(ssShift);
  TWinControl* owner = OwningEdit();
  FReturnCharGiven = false;
  switch (Key) {
    case VK_TAB:
      if (Shift.Contains(ssCtrl) || Shift.Contains(ssAlt)) {
        Key = 0;
        return;
      }
      // Going back starts at the captioned edit: a search from the inner edit could find that
      // owner, and FocusNext would put the focus straight back here.
      FocusNext(shift && owner ? owner : this, !shift);
      Key = 0;
      return;
    case VK_UP:
      FocusNext(owner ? owner : this, false);
      Key = 0;
      return;
    case VK_DOWN:
      FocusNext(this, true);
      Key = 0;
      return;
    case VK_RETURN:
      // In a number picture Return ends the number at the caret: what stands to the right of it is
      // cleared, but only after something was typed.
      if (IsMasked() && IsNumberPicture() && Typed()) ClearFrom(SelStart());
      if (owner) {
        // The captioned edit's key press hears Return (a program's handler takes the entry with
        // it) before the focus moves on: the key is taken here, so no character follows it.
        TControlWatch watch(this);
        Perform(WM_CHAR, VK_RETURN, 0);
        // The handler may have freed this edit, so no member is touched once the watch reports it
        // gone.
        if (watch.Gone()) {
          Key = 0;
          return;
        }
        // Makes KeyPress swallow one Return, so a character that still arrives for this key is not
        // handled twice.
        FReturnCharGiven = true;
        FocusNext(this, true);
      }
      Key = 0;
      return;
    default: break;
  }
  // The inherited handler may clear Key, so the original code is kept for the test below.
  const uint16_t key = Key;
  TControlWatch watch(this);
  TQxCustomMaskEdit::KeyDown(Key, Shift);
  // Delete and Shift+Insert change the text without a character message, so the record is put into
  // edit state here; if it refuses, the key is dropped.
  if (!watch.Gone() && Bound() && (key == VK_DELETE || (key == VK_INSERT && shift)) && !FLink->Edit()) Key = 0;
}

void TQXDBEdit::KeyPress(char& Key) {
  const uint8_t ch = uint8_t(Key);
  const bool given = FReturnCharGiven;
  FReturnCharGiven = false;
  if (given && ch == VK_RETURN) {
    Key = 0;
    return;
  }
  if (ch == '\t') {
    Key = 0;
    return;
  }
  if (Bound()) {
    TField* f = Field();
    // Only ASCII characters from the blank up are checked against the field; bytes from 0x80 pass.
    // Numbers also refuse e and E, even where the field would take an exponent.
    if (ch >= 32 && ch < 0x80 && f &&
        (!f->IsValidChar(Key) || (IsNumericType(f->DataType()) && (ch == 'e' || ch == 'E')))) {
      Key = 0; // the field refuses the character
      return;
    }
    // Backspace, 22 (Ctrl+V), 24 (Ctrl+X) and printable characters change the text and need edit
    // state. Ctrl+C, code 3, gets through without it.
    if ((ch == VK_BACK || ch == 22 || ch == 24 || ch >= 32) && !FLink->Edit()) {
      Key = 0;
      return;
    }
    if (ch == VK_RETURN) {
      Key = 0;
      return;
    }
    if (ch == 27) {
      // Escape drops the entry by reading the field again.
      FLink->Reset();
      SelectAll();
      Key = 0;
      return;
    }
  }
  TQxCustomMaskEdit::KeyPress(Key);
}

// ---- Messages and painting -----------------------------------------------------------------

void TQXDBEdit::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case CM_WANTSPECIALKEY:
      // Return moves on from the edit of a captioned edit; in a grid's cell Return and
      // Escape end or cancel the cell. Elsewhere they are the form's dialog keys.
      if ((Message.WParam == VK_RETURN && OwningEdit()) ||
          ((Message.WParam == VK_RETURN || Message.WParam == VK_ESCAPE) && Parent() &&
           Parent()->Perform(CM_WANTSPECIALKEY, VK_RETURN, 0) != 0)) {
        Message.Result = 1;
        return;
      }
      break;
    case CM_ENTER:
      Enter();
      MaskEnter();
      return;
    case CM_EXIT: {
      // Leaving shows the field again and may select all, so the user's selection is noted before
      // and put back afterwards.
      const int s = SelStart(), l = SelLength();
      FExiting = true;
      // The flag must come down on failure too, or a later Exit or UpdateData would act as if the
      // focus were still leaving.
      try {
        Exit();
      } catch (...) {
        FExiting = false;
        throw;
      }
      FExiting = false;
      MaskExit();
      SetSel(s + l, s);
      return;
    }
    case WM_SETFOCUS: {
      TQxCustomMaskEdit::WndProc(Message);
      TField* f = Field();
      if (f && IsNumericType(f->DataType()) && IsMasked())
        SetEditText(qxhost::EngTransPict(FConvertedValue, EditMask(), 1));
      else if (!PadsForL() && !FPict.empty())
        ApplyPicture(FPict);
      return;
    }
    case WM_KILLFOCUS:
      TQxCustomMaskEdit::WndProc(Message);
      FTyped = false;
      // Keeps FConvertedValue in step with the text when the window loses the input focus.
      ComputeValue();
      return;
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
      // These messages change the text without a key, so they are dropped when the record cannot
      // be edited.
      if (Bound() && !FLink->Edit()) return;
      break;
    case WM_USER + 209: return;
    default: break;
  }
  TQxCustomMaskEdit::WndProc(Message);
}

void TQXDBEdit::Paint(TCanvas* c) {
  if (ComponentState().Contains(csDestroying)) {
    TQxCustomMaskEdit::Paint(c);
    return;
  }
  const bool hidden = TextHidden();
  // A number shown from an expression is painted here too, right-aligned and computed again.
  const bool numberExp = !Bound() && !FExp->GetSource().empty() && FResultType == 'N';
  // The base class draws plain left-aligned text and the edit that has the focus; hidden text,
  // aligned text without focus, variables and numeric expressions are drawn below.
  const bool own = hidden || (FAlignment != taLeftJustify && !FFocused) || !FMemVar->GetSource().empty() || numberExp;
  if (!own) {
    if (!Bound() && !FExp->GetSource().empty()) ShowValue(EvalShown(FExp));
    TQxCustomMaskEdit::Paint(c);
    return;
  }
  TRect r = ClientRect();
  c->Brush().SetColor(Color());
  c->Brush().SetStyle(bsSolid);
  if (hidden) {
    c->FillRect(r);
    return;
  }
  c->Font().Assign(Font());
  if (HasBorder()) {
    c->Brush().SetColor(clWindowFrame);
    c->FrameRect(r);
    InflateRect(r, -1, -1);
    c->Brush().SetColor(Color());
  }
  c->FillRect(r);
  std::string text = FConvertedValue;
  bool numberVar = false;
  if (!FMemVar->GetSource().empty()) {
    // The variable is written only once a result type is known, then evaluated again, so the text
    // drawn is what the variable now holds.
    if (!ComponentState().Contains(csDesigning) && FResultType && FResultType != 'U') {
      StoreMemVar(); // the value travels to the variable as data
      text = EvalShown(FMemVar);
      FConvertedValue = text;
      numberVar = FResultType == 'N';
    }
    if (!FPict.empty()) text = DisplayText(text);
  } else if (numberExp) {
    text = EvalShown(FExp);
    FConvertedValue = text;
  } else if (!FPict.empty()) {
    text = DisplayText(text);
  }
  // One mask character is drawn for each byte of the text.
  if (PasswordChar()) text = std::string(text.size(), PasswordChar());
  TField* f = Field();
  const bool right = (f && IsNumericType(f->DataType())) || numberVar ||
                     (f && f->Calculated() && f->Alignment() == taRightJustify) ||
                     (!Bound() && !FExp->GetSource().empty() && FResultType == 'N');
  const int margin = HasBorder() ? 2 : 0;
  c->Brush().SetStyle(bsClear);
  TRect at = r;
  if (right)
    at.Left = r.Right - c->TextWidth(text) - margin;
  else
    at.Left += margin;
  at.Top += margin;
  c->DrawText(text, at, DT_NOPREFIX | DT_SINGLELINE);
  // Kept for the next call: a right-aligned text without focus is drawn by this method again, a
  // left-aligned one can go back to the base class.
  FAlignment = right ? taRightJustify : taLeftJustify;
}

} // namespace qxgrids
