// The family's combo box: value mapping between its items and a field, the
// gating of changes by the data set's edit state, and the expressions.
#include "forms/qxcombo.h"

#include "data/qxdb.h"
#include "db/datasource.h"
#include "db/fields.h"
#include "forms/qxforms.h"
#include "qxfw/qxsystem.h"

namespace qxforms {

// Keeps a combo box and a data field in step, as a 1-based item position for number fields and as
// text for others. FBinding calls ReadField and WriteField, while Change, the key handlers and the
// drop-down message ask the link to enter edit state. When that is refused, Change puts the
// field's value back. The data set is held by both FBinding and FExpr, so it must be set and
// cleared in both. Entry, exit and change also run the expressions in FExpr.
QX_BEGIN_CLASS(TQXCombo, "QXCombo")
PublishControl(b, pubColor | pubFont | pubTabs | pubClick | pubDblClick | pubKeys | pubDrag, {clWindow, false, true});
b.Property("Fun", &TQXCombo::Fun, &TQXCombo::SetFun).Stored(&TQXCombo::IsFunStored);
b.Property("Style", &TQXCombo::Style, &TQXCombo::SetStyle).Default(cbDropDown);
b.Property("DataField", &TQXCombo::DataField, &TQXCombo::SetDataField);
b.Property("DataSet", &TQXCombo::DataSet, &TQXCombo::SetDataSet);
b.Property("Out", &TQXCombo::Out, &TQXCombo::SetOut).Stored(&TQXCombo::IsOutStored);
b.Property("Init", &TQXCombo::Init, &TQXCombo::SetInit).Stored(&TQXCombo::IsInitStored);
b.Property("When", &TQXCombo::When, &TQXCombo::SetWhen).Stored(&TQXCombo::IsWhenStored);
PublishInherited(b, "DropDownCount", &TCustomComboBox::DropDownCount, &TCustomComboBox::SetDropDownCount).Default(8);
PublishInherited(b, "ItemHeight", &TCustomComboBox::ItemHeight, &TCustomComboBox::SetItemHeight).Default(16);
b.Property("Items", &TQXCombo::Items, &TQXCombo::SetItems);
b.Property("Text", &TQXCombo::GetText, &TQXCombo::SetText);
b.Property("ReadOnly", &TQXCombo::ReadOnly, &TQXCombo::SetReadOnly).Default(false);
PublishInherited(b, "Sorted", &TCustomComboBox::Sorted, &TCustomComboBox::SetSorted).Default(false);
b.Property("Moveable", &TQXCombo::Moveable, &TQXCombo::SetMoveable).Default(true);
b.Event("OnChange", &TQXCombo::UserOnChange);
PublishEvent(b, "OnDropDown", &TCustomComboBox::OnDropDown);
PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
PublishEvent(b, "OnExit", &TWinControl::OnExit);
b.Property("EnterExit", &TQXCombo::EnterExit, &TQXCombo::SetEnterExit).Default(false);
QX_END_CLASS(TQXCombo)

bool IsNumberField(const TField* Field) {
  // Fields of these types hold an item's position, not its text. Every other type is treated as
  // text.
  switch (Field->DataType()) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftFloat:
    case ftCurrency: return true;
    default: return false;
  }
}

TQXCombo::TQXCombo(TComponent* AOwner) : TCustomComboBox(AOwner), FBinding(this), FExpr(this) {
  FBinding.OnDataChange = [this] { ReadField(); };
  FBinding.OnUpdateData = [this] { WriteField(); };
  // The inherited OnChange is taken by OwnChange; the user's handler is UserOnChange, published as
  // OnChange.
  OnChange = TNotifyEvent::Bind<&TQXCombo::OwnChange>(this);
  // Paired with the call in the destructor, so the list does not keep a destroyed combo.
  qxfw::RegisterStateChangeControl(this);
}

TQXCombo::~TQXCombo() { qxfw::UnregisterStateChangeControl(this); }

// The match is exact and case-sensitive. Among duplicates the first wins, and -1 means not found.
int TQXCombo::IndexOfItem(const std::string& V) const {
  for (int i = 0; i < Items()->Count(); ++i)
    if (Items()->Get(i) == V) return i;
  return -1;
}

// True once a source and a field name are set, even if no field has been found yet; code that
// needs the field tests Link()->Field() itself.
bool TQXCombo::Bound() const { return Link()->DataSource() && !Link()->FieldName().empty(); }

void TQXCombo::SetDataSet(TQXDataset* V) {
  FBinding.SetDataSet(V);
  FExpr.DataSet = V;
}

void TQXCombo::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomComboBox::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  // FExpr keeps its own pointer to the data set, which would dangle if only the binding were told.
  if (AComponent == FExpr.DataSet) FExpr.DataSet = nullptr;
  FBinding.ComponentRemoved(AComponent);
}

void TQXCombo::SetStyle(TComBoStyle V) {
  FStyle = V;
  TCustomComboBox::SetStyle(V == cbDropDownList ? csDropDownList : csDropDown);
}

void TQXCombo::SetItems(TStrings* V) {
  TCustomComboBox::SetItems(V);
  // A list-style combo shows its value only as a selected item, so new items need the selection
  // worked out again.
  if (FStyle == cbDropDownList) ReadField();
}

void TQXCombo::SetText(const std::string& V) {
  if (FStyle == cbDropDown) {
    SetComboText(V);
    return;
  }
  // In list style an unknown text leaves the selection alone, whereas SetValueText clears it.
  int i = IndexOfItem(V);
  if (i >= 0) SetItemIndex(i);
}

std::string TQXCombo::ValueText() const {
  if (FStyle == cbDropDown) return Text();
  return ItemIndex() >= 0 && ItemIndex() < Items()->Count() ? Items()->Get(ItemIndex()) : std::string();
}

void TQXCombo::SetValueText(const std::string& V) {
  if (FStyle != cbDropDownList && V == ValueText()) return;
  if (FStyle == cbDropDownList) {
    SetItemIndex(V.empty() ? -1 : IndexOfItem(V));
    return;
  }
  SetComboText(V);
}

void TQXCombo::ReadField() {
  TField* f = Link()->Field();
  if (!f || ComponentState().Contains(csDestroying)) return;
  if (IsNumberField(f)) {
    // Positions count from 1: with four items, 3 selects index 2, while 0 or 5 selects nothing.
    int n = f->AsInteger() - 1;
    SetItemIndex(n < 0 || n >= Items()->Count() ? -1 : n);
    return;
  }
  std::string text = f->AsString();
  int i = IndexOfItem(text);
  // The index is set first and the text last, so a value missing from the items still shows in an
  // editable combo. A list-style combo shows no selection.
  SetItemIndex(i);
  if (i < 0 && FStyle == cbDropDown) SetValueText(text);
}

void TQXCombo::WriteField() {
  TField* f = Link()->Field();
  if (!f) return;
  // The reverse of ReadField: index 2 is stored as 3, and no selection (-1) as 0, which reads back
  // as no selection. Typed text that matches no item is therefore not kept in a number field.
  if (IsNumberField(f))
    f->SetAsInteger(ItemIndex() + 1);
  else
    f->SetAsString(ValueText());
}

// The user's handler runs before the Fun expression, which can then see what the handler did.
void TQXCombo::OwnChange(TObject*) {
  if (UserOnChange) UserOnChange(this);
  FExpr.Run(FExpr.Fun());
}

void TQXCombo::Change() {
  // A bound combo whose data set cannot edit takes no change: the field's
  // value comes back and the list closes.
  if (Bound() && !Designing() && !Link()->Edit()) {
    // Returning here also skips the inherited Change, so a refused change is not marked as
    // modified.
    ReadField();
    if (DroppedDown()) SetDroppedDown(false);
    return;
  }
  TCustomComboBox::Change();
  Link()->Modified();
}

void TQXCombo::WndProc(TMessage& Message) {
  if (Message.Msg == WM_QXSTATECHANGE) {
    TCustomComboBox::WndProc(Message);
    // The inherited handling comes first; the field is then read again only for a WParam of 1.
    if (Message.WParam == 1) ReadField();
    return;
  }
  if (Message.Msg == CB_SHOWDROPDOWN && Bound() && !Designing()) {
    if (Message.WParam) {
      // Edit is asked for before the list opens, but a refusal does not keep it shut; Change
      // rejects the choice later.
      Link()->Edit();
      TCustomComboBox::WndProc(Message);
    } else {
      TCustomComboBox::WndProc(Message);
      // After closing without edit state, the field's value replaces whatever was highlighted.
      if (!Link()->Editing()) ReadField();
    }
    return;
  }
  TCustomComboBox::WndProc(Message);
}

void TQXCombo::KeyDown(uint16_t& Key, TShiftState Shift) {
  // Worked out before the handlers run, since they may change Key. The watch covers a handler that
  // destroys the combo.
  bool moveOn = FEnterExit && Key == VK_RETURN;
  TControlWatch watch(this);
  if ((Key == VK_UP || Key == VK_DOWN) && Bound() && !Link()->Edit()) {
    TWinControl::KeyDown(Key, Shift); // the user's OnKeyDown only: the choice stays
    // Zeroed so that the arrow key goes no further and cannot move the selection.
    Key = 0;
  } else {
    TCustomComboBox::KeyDown(Key, Shift);
  }
  if (moveOn && !watch.Gone()) HandleEnterExitKey(this, Key, Shift);
}

void TQXCombo::KeyPress(char& Key) {
  // Swallowed here because moving on is done in KeyDown.
  if (Key == '\r') {
    Key = 0;
    return;
  }
  uint8_t k = uint8_t(Key);
  TField* f = Link()->Field();
  // Checked before Edit is called, so a character the field rejects does not put the data set into
  // edit state. Codes below 32 skip the check.
  if (k >= 32 && f && !f->IsValidChar(Key)) {
    Key = 0;
    return;
  }
  if (k == 27) {
    FBinding.Reset();
    Key = 0;
    return;
  }
  // The data set enters edit state before the key alters the text. A refusal is ignored here and
  // dealt with in Change.
  if ((k >= 32 || k == VK_BACK || k == 22 || k == 24) && Bound()) Link()->Edit();
  TCustomComboBox::KeyPress(Key);
}

void TQXCombo::DoEnter() {
  FExpr.Enter([this](bool Usable) { SetEnabled(Usable); }, [this] { TCustomComboBox::DoEnter(); });
}

void TQXCombo::DoExit() {
  // The pending value goes to the record before the exit expressions and the inherited exit run.
  if (Bound()) FBinding.UpdateRecordOnExit();
  FExpr.Exit([this](bool Usable) { SetEnabled(Usable); }, [this] { TCustomComboBox::DoExit(); });
}

void TQXCombo::Loaded() {
  // The binding is completed first, so that the field can be found when it is read below.
  FBinding.Loaded();
  TCustomComboBox::Loaded();
  if (Link()->Field()) ReadField();
}

void TQXCombo::CreateWnd() {
  TCustomComboBox::CreateWnd();
  // A newly created window needs its selection set again from the field.
  if (Link()->Field()) ReadField();
}

} // namespace qxforms
