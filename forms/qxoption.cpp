// The option group and the check box: their value mapping to fields, the
// column layout of the group's buttons, and the toggle rules of the box.
#include "forms/qxoption.h"

#include <algorithm>

#include "data/qxdb.h"
#include "db/datasource.h"
#include "db/fields.h"
#include "forms/qxcombo.h"
#include "rtl/sysutils.h"

namespace qxforms {

QX_BEGIN_CLASS(TQXOption, "QXOption")
PublishControl(b, pubAlign | pubCaption | pubColor | pubFont | pubTabs | pubFocus, {clBtnFace, false, true});
b.Property("DataField", &TQXOption::DataField, &TQXOption::SetDataField);
b.Property("DataSet", &TQXOption::DataSet, &TQXOption::SetDataSet);
b.Property("CapAlign", &TQXOption::CapAlign, &TQXOption::SetCapAlign).Default(taLeftJustify);
b.Property("Items", &TQXOption::Items, &TQXOption::SetItems);
b.Property("Columns", &TQXOption::Columns, &TQXOption::SetColumns).Default(1);
b.Property("Style", &TQXOption::Style, &TQXOption::SetStyle).Default(gsradio);
b.Property("Moveable", &TQXOption::Moveable, &TQXOption::SetMoveable).Default(true);
b.Property("Init", &TQXOption::Init, &TQXOption::SetInit).Stored(&TQXOption::IsInitStored);
b.Property("When", &TQXOption::When, &TQXOption::SetWhen).Stored(&TQXOption::IsWhenStored);
b.Property("Out", &TQXOption::Out, &TQXOption::SetOut).Stored(&TQXOption::IsOutStored);
b.Property("Text", &TQXOption::GetText, &TQXOption::SetText);
// StartNum is the field value that stands for the first button of a radio group bound to a number
// field.
b.Property("StartNum", &TQXOption::StartNum, &TQXOption::SetStartNum).Default(1);
b.Event("OnClick", &TQXOption::UserOnClick);
b.Property("EnterExit", &TQXOption::EnterExit, &TQXOption::SetEnterExit).Default(false);
QX_END_CLASS(TQXOption)

QX_BEGIN_CLASS(TQXCheck, "QXCheckBox")
PublishControl(b,
               pubCaption | pubColor | pubFont | pubTabs | pubClick | pubMouse | pubKeys | pubFocus | pubDrag |
                   pubStartDrag,
               {clBtnFace, false, true});
b.Property("Checked", &TQXCheck::Checked, &TQXCheck::SetChecked).Default(false);
b.Property("Moveable", &TQXCheck::Moveable, &TQXCheck::SetMoveable).Default(true);
PublishInherited(b, "Alignment", &TCustomCheckBox::Alignment, &TCustomCheckBox::SetAlignment).Default(taRightJustify);
b.Property("DataSet", &TQXCheck::DataSet, &TQXCheck::SetDataSet);
b.Property("DataField", &TQXCheck::DataField, &TQXCheck::SetDataField);
b.Property("ReadOnly", &TQXCheck::ReadOnly, &TQXCheck::SetReadOnly).Default(false);
QX_END_CLASS(TQXCheck)

QX_IMPLEMENT_CLASS(TGroupradio, "QXOption")
QX_IMPLEMENT_CLASS(TGroupCheck, "QXOption")

namespace {
// Removes one ampersand at most, so "&Yes" becomes "Yes" and "A&&B" becomes "A&B". The result is
// what field texts are compared with.
std::string StripFirstAmpersand(const std::string& S) {
  size_t at = S.find('&');
  return at == std::string::npos ? S : S.substr(0, at) + S.substr(at + 1);
}
// Keeps empty parts and trims nothing: "a,,b" gives "a", "" and "b". Empty input gives one empty
// part, so the result has at least one element.
std::vector<std::string> SplitCommas(const std::string& S) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t at = S.find(',', start);
    parts.push_back(S.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return parts;
}
} // namespace

// ---- Item buttons -------------------------------------------------------------------------------

TGroupradio::TGroupradio(TQXOption* Group) : TRadioButton(Group), FGroup(Group) {
  SetParent(Group);
  SetEnabled(Group->Enabled());
  // The position in FButtons is the item's index, so buttons must be created in item order.
  Group->FButtons.push_back(this);
}
// The button takes itself out of the group's list. The group's loops that free the last button
// until few enough are left end only because of this.
TGroupradio::~TGroupradio() {
  auto& list = FGroup->FButtons;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}
// MayChange comes first because it may have to put the data set into edit state; if that is
// refused, the button keeps its state. The old state is read before the inherited click, after
// which a newly chosen button could not be told from one that was chosen already.
void TGroupradio::Click() {
  if (!FGroup->MayChange()) return;
  bool was = Checked();
  TRadioButton::Click();
  if (was) FGroup->ItemClick(this); // a click on the chosen button is still a click
}
// The inherited handler runs first and may clear Key; a key that is left goes on to the group,
// which handles Escape and Enter.
void TGroupradio::KeyPress(char& Key) {
  TRadioButton::KeyPress(Key);
  if (Key) FGroup->KeyPress(Key);
}

TGroupCheck::TGroupCheck(TQXOption* Group) : TCheckBox(Group), FGroup(Group) {
  SetParent(Group);
  SetEnabled(Group->Enabled());
  Group->FButtons.push_back(this);
}
TGroupCheck::~TGroupCheck() {
  auto& list = FGroup->FButtons;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}
void TGroupCheck::Click() {
  if (FGroup->MayChange()) TCheckBox::Click();
}
void TGroupCheck::KeyPress(char& Key) {
  TCheckBox::KeyPress(Key);
  if (Key) FGroup->KeyPress(Key);
}

// ---- TQXOption ----------------------------------------------------------------------------------

TQXOption::TQXOption(TComponent* AOwner)
    : TCustomGroupBox(AOwner),
      FBinding(this),
      FExpr(this),
      FItems(std::make_unique<TStringList>()),
      FStripped(std::make_unique<TStringList>()) {
  FBinding.OnDataChange = [this] { ReadField(); };
  FBinding.OnUpdateData = [this] { WriteField(); };
  // Items read from a form image arrive in the list itself.
  FItems->OnChange = TNotifyEvent::Bind<&TQXOption::ItemsChangedEvent>(this);
  SetTabStop(true);
  SetBounds(Left(), Top(), 185, 105);
}

// The buttons must go while FButtons still exists, since their destructors erase from it. Left to
// the base class as owned components, they would be destroyed after the group's own members.
TQXOption::~TQXOption() {
  while (!FButtons.empty()) FButtons.back()->Free();
}

// True while the form is loading or the group itself is changing its buttons; ItemClick then holds
// back the user's event.
bool TQXOption::Busy() const { return FLoadingGuard || FUpdating > 0 || ComponentState().Contains(csLoading); }

void TQXOption::SetDataSet(TQXDataset* V) {
  // Without a data set the field name has no meaning, so it is cleared while the old binding is
  // still in place.
  if (!V) SetDataField("");
  FBinding.SetDataSet(V);
  FExpr.DataSet = V;
}

// Drops the references to a component that is being destroyed, so that neither the expressions nor
// the binding keep a dangling pointer.
void TQXOption::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomGroupBox::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FExpr.DataSet) FExpr.DataSet = nullptr;
  FBinding.ComponentRemoved(AComponent);
}

// In design state a newly bound field names the control. The data
// dictionary's alias takes the field name's place once the database tools
// provide it.
static bool NamesItsField(const TComponent* C) {
  // Loading is excluded so that a caption stored in the form is not overwritten when the field
  // name is read.
  return C->ComponentState().Contains(csDesigning) && !C->ComponentState().Contains(csLoading);
}

void TQXOption::SetDataField(const std::string& V) {
  if (V == DataField()) return;
  FBinding.SetDataField(V);
  if (NamesItsField(this) && DataSet() && !V.empty()) SetCaption(V);
}

// Filters into a temporary list first, leaving out empty entries and lone commas, neither of which
// could be told from the separators in a comma-separated value.
void TQXOption::SetItems(TStrings* V) {
  TStringList kept;
  for (int i = 0; i < V->Count(); ++i) {
    const std::string& s = V->Get(i);
    if (!s.empty() && s != ",") kept.Add(s);
  }
  FItems->Assign(&kept); // rebuilds the buttons through the list's change
  if (!ComponentState().Contains(csLoading) && !ComponentState().Contains(csReading)) SetText("");
}

void TQXOption::ItemsChangedEvent(TObject*) { ItemsChanged(); }

void TQXOption::ItemsChanged() {
  // FStripped and FMarks run parallel to FItems: the same index means the same item in all three.
  // Marks are kept by position and not by text, and new items start unmarked.
  FStripped->Clear();
  for (int i = 0; i < FItems->Count(); ++i) FStripped->Add(StripFirstAmpersand(FItems->Get(i)));
  FMarks.resize(size_t(FItems->Count()), 0);
  if (FStyle == gsradio) {
    int n = FItems->Count();
    if (FSelection >= n) FSelection = n > 0 ? n - 1 : 0;
  }
  RebuildButtons();
}

// Existing buttons are reused and only the difference is freed or created. A kept button has the
// class it was made with, so a change of style has to empty the list before coming here, as
// SetStyle does.
void TQXOption::RebuildButtons() {
  ++FUpdating;
  while (int(FButtons.size()) > FItems->Count()) FButtons.back()->Free();
  while (int(FButtons.size()) < FItems->Count()) {
    TButtonControl* b;
    if (FStyle == gsradio)
      b = new TGroupradio(this);
    else
      b = new TGroupCheck(this);
    b->OnClick = TNotifyEvent::Bind<&TQXOption::ItemClickEvent>(this);
  }
  // Captions take the unstripped text, so that an ampersand still marks the access key.
  for (int i = 0; i < FItems->Count(); ++i) FButtons[size_t(i)]->SetCaption(FItems->Get(i));
  if (FStyle == gsradio) Select(FSelection);
  --FUpdating;
  Layout();
}

// Measures on a small off-screen bitmap with the group's font, so the control's own canvas is not
// needed.
int TQXOption::TextHeight() const {
  TBitmap probe(1, 1);
  probe.Canvas()->Font().Assign(*Font());
  return probe.Canvas()->TextHeight("0");
}

// Fills column by column. With 5 buttons, 2 columns, a size of 185 by 105 and a text height of 13,
// w is 87, rows is 3 and r is 29; the button at index 4 lands in the second column, second row, at
// x 95 and y 43. Half of the height left over by the division goes above the first row.
void TQXOption::Layout() {
  if (FButtons.empty()) return;
  int count = int(FButtons.size());
  int w = (Width() - 10) / FColumns;
  int rows = (count + FColumns - 1) / FColumns;
  int h0 = TextHeight();
  int f = Height() - h0 - 5;
  int r = f / rows, m = f % rows;
  for (int i = 0; i < count; ++i) {
    TButtonControl* b = FButtons[size_t(i)];
    b->SetBounds(w * (i / rows) + 8, h0 + m / 2 + r * (i % rows) + 1, w, r);
    b->SetVisible(true);
  }
}

void TQXOption::Resize() {
  TCustomGroupBox::Resize();
  Layout();
}

void TQXOption::SetColumns(int V) {
  // The lower bound also protects Layout, which divides by FColumns.
  V = std::clamp(V, 1, 16);
  if (V == FColumns) return;
  FColumns = V;
  Layout();
}

void TQXOption::SetStyle(TGstyle V) {
  if (V != FStyle) {
    while (!FButtons.empty()) FButtons.back()->Free();
    FSelection = 0;
    FStyle = V;
    SetText(V == gsradio ? "0" : "");
    RebuildButtons();
    ReadField();
  }
  if (FStyle == gscheck) ClearMarks();
}

void TQXOption::ClearMarks() {
  std::fill(FMarks.begin(), FMarks.end(), 0);
  ++FUpdating;
  for (TButtonControl* b : FButtons)
    if (auto* c = dynamic_cast<TGroupCheck*>(b)) c->SetChecked(false);
  --FUpdating;
}

// The same field value now belongs to another button, so the field is read again: value 2 selects
// button 2 with a start of 1, but button 3 with a start of 0.
void TQXOption::SetStartNum(int V) {
  if (V == FStartNum) return;
  FStartNum = V;
  ReadField();
}

void TQXOption::SetCapAlign(TAlignment V) {
  if (V == FCapAlign) return;
  FCapAlign = V;
  Invalidate();
}

// N counts from 1, and 0 means no selection; a value outside the range also ends as 0. The current
// button is unchecked explicitly because selecting 0 checks no other button that would release it.
void TQXOption::Select(int N) {
  int count = int(FButtons.size());
  auto radio = [&](int n) {
    return n >= 1 && n <= count ? dynamic_cast<TGroupradio*>(FButtons[size_t(n - 1)]) : nullptr;
  };
  // While FUpdating is raised, ItemClick still tracks the state but neither marks the record as
  // modified nor fires the user's event.
  ++FUpdating;
  if (TGroupradio* cur = radio(FSelection)) cur->SetChecked(false);
  if (N > count || N < 0) {
    FSelection = 0;
  } else {
    if (TGroupradio* b = radio(N)) b->SetChecked(true);
    FSelection = N;
  }
  --FUpdating;
}

// Bit i belongs to the button at index i, so mask 5 checks the first and third buttons.
void TQXOption::SelectMask(int64_t Mask) {
  ++FUpdating;
  for (size_t i = 0; i < FButtons.size(); ++i) {
    // Buttons from index 63 on stay off; the sign bit is not used, which matches the limit in
    // WriteField.
    bool on = i < 63 && (Mask >> i) & 1;
    if (i < FMarks.size()) FMarks[i] = on ? -1 : 0;
    if (auto* c = dynamic_cast<TGroupCheck*>(FButtons[i])) c->SetChecked(on);
  }
  --FUpdating;
}

// More than a query: for a bound group it asks the link to enter edit state, and the answer
// decides whether the click may go on.
bool TQXOption::MayChange() { return !DataSet() || DataField().empty() || Link()->Edit(); }

void TQXOption::ItemClickEvent(TObject* Sender) { ItemClick(dynamic_cast<TButtonControl*>(Sender)); }

// Takes over the button's new state first, and only then decides whether the change came from the
// user. The tracked state therefore stays right during updates made by the code as well.
void TQXOption::ItemClick(TButtonControl* Button) {
  auto at = std::find(FButtons.begin(), FButtons.end(), Button);
  if (at == FButtons.end()) return;
  size_t i = size_t(at - FButtons.begin());
  if (FStyle == gsradio) {
    // A radio button that ends up unchecked does not define the selection; the one that was
    // checked does.
    if (!static_cast<TGroupradio*>(Button)->Checked()) return;
    FSelection = int(i) + 1;
  } else if (i < FMarks.size()) {
    FMarks[i] = static_cast<TGroupCheck*>(Button)->State() == cbChecked ? -1 : 0;
  }
  if (FUpdating > 0) return;
  if (Link()->Editing()) Link()->Modified();
  if (!Busy() && UserOnClick) UserOnClick(this);
}

void TQXOption::ReadField() {
  TField* f = Link()->Field();
  if (!f) return;
  ++FUpdating;
  bool number = IsNumberField(f);
  if (FStyle == gsradio) {
    if (number) {
      FFieldNumber = f->AsInteger();
      // With a start of 0, value 3 selects button 4. Values below the start would give a negative
      // position and are raised to 0, which selects nothing.
      Select(std::max<int64_t>(0, FFieldNumber - FStartNum + 1));
    } else {
      FFieldText = f->AsString();
      // IndexOf gives -1 for an unknown text, so adding 1 turns "not found" into position 0, no
      // selection.
      Select(FStripped->IndexOf(FFieldText) + 1);
    }
  } else if (number) {
    FFieldNumber = f->AsInteger();
    SelectMask(FFieldNumber);
  } else {
    FFieldText = f->AsString();
    std::vector<std::string> list = SplitCommas(FFieldText);
    // One pass over the buttons with a cursor into the list, which relies on the names standing in
    // item order, as WriteField puts them. With the items Red, Green and Blue, "Red,Blue" marks
    // the first and third; the cursor moves on only at a match.
    size_t next = 0;
    for (size_t i = 0; i < FButtons.size(); ++i) {
      bool match = next < list.size() && list[next] == FStripped->Get(int(i));
      if (match) ++next;
      if (i < FMarks.size()) FMarks[i] = match ? -1 : 0;
      if (auto* c = dynamic_cast<TGroupCheck*>(FButtons[i])) c->SetChecked(match);
    }
  }
  --FUpdating;
}

void TQXOption::WriteField() {
  TField* f = Link()->Field();
  if (!f) return;
  bool number = IsNumberField(f);
  if (FStyle == gsradio) {
    // Without a valid selection the field keeps its value.
    if (FSelection <= 0 || FSelection > FItems->Count()) return;
    if (number) {
      // The reverse of ReadField: button 2 with a start of 0 writes 1.
      FFieldNumber = FSelection + FStartNum - 1;
      f->SetAsInteger(FFieldNumber);
    } else {
      FFieldText = FItems->Get(FSelection - 1);
      f->SetAsString(FFieldText);
    }
    return;
  }
  if (number) {
    int64_t mask = 0;
    // Marks at indexes 0 and 2 give 1 + 4 = 5. Stopping below 63 keeps the shift out of the sign
    // bit.
    for (size_t i = 0; i < FMarks.size() && i < 63; ++i)
      if (FMarks[i]) mask |= int64_t(1) << i;
    FFieldNumber = mask;
    f->SetAsInteger(mask);
    return;
  }
  std::string joined;
  for (size_t i = 0; i < FMarks.size(); ++i)
    if (FMarks[i]) joined += (joined.empty() ? "" : ",") + FStripped->Get(int(i));
  FFieldText = joined;
  f->SetAsString(joined);
}

std::string TQXOption::GetText() const {
  TField* f = Link()->Field();
  if (FStyle == gsradio) {
    // For a number field the text is the button's position, not the field value: StartNum is not
    // applied, and no selection gives "0".
    if (f && IsNumberField(f))
      return FSelection < 0 || FSelection > int(FButtons.size()) ? std::string() : std::to_string(FSelection);
    return FSelection >= 1 && FSelection <= FItems->Count() ? FItems->Get(FSelection - 1) : std::string();
  }
  // A bound check group reports the field's text, which can differ from marks that have not been
  // written yet.
  if (f) return f->AsString();
  std::string joined;
  for (size_t i = 0; i < FMarks.size(); ++i)
    if (FMarks[i]) joined += "," + FItems->Get(int(i));
  if (!joined.empty() && joined[0] == ',') joined.erase(0, 1);
  return joined;
}

// Changes the selection or the marks only; it neither writes the field nor puts the data set into
// edit state. In a radio group an unknown text clears the selection when there is no field, but
// leaves it alone for a text field. For a number field V is a position from 1, and anything that
// is not a number counts as 0.
void TQXOption::SetText(const std::string& V) {
  TField* f = Link()->Field();
  if (FStyle == gsradio) {
    if (!f) {
      Select(FStripped->IndexOf(V) + 1);
    } else if (!IsNumberField(f)) {
      int i = FStripped->IndexOf(V);
      if (i >= 0) {
        FFieldText = V;
        Select(i + 1);
      }
    } else {
      int n = StrToIntDef(V, 0);
      Select(n > int(FButtons.size()) ? 0 : n);
    }
    return;
  }
  std::fill(FMarks.begin(), FMarks.end(), 0);
  ++FUpdating;
  for (TButtonControl* b : FButtons)
    if (auto* c = dynamic_cast<TGroupCheck*>(b)) c->SetChecked(false);
  // Names may come in any order here, and those that match no item are skipped.
  for (const std::string& e : SplitCommas(V)) {
    int i = FItems->IndexOf(e);
    if (i < 0) continue;
    FMarks[size_t(i)] = -1;
    if (auto* c = dynamic_cast<TGroupCheck*>(FButtons[size_t(i)])) c->SetChecked(true);
  }
  --FUpdating;
}

// The focus belongs on a button, the selected one if there is one and otherwise the first; the
// group takes it itself only when it has no buttons.
void TQXOption::SetFocus() {
  if (FButtons.empty()) {
    TCustomGroupBox::SetFocus();
    return;
  }
  TButtonControl* target = FButtons.front();
  if (FStyle == gsradio && FSelection >= 1 && FSelection <= int(FButtons.size()))
    target = FButtons[size_t(FSelection - 1)];
  target->SetFocus();
}

void TQXOption::KeyPress(char& Key) {
  // Decided before the inherited handler, which may change Key.
  bool moveOn = FEnterExit && Key == '\r';
  TCustomGroupBox::KeyPress(Key);
  if (Key == 27) FBinding.Reset();
  if (moveOn) {
    uint16_t k = VK_RETURN;
    HandleEnterExitKey(this, k, {});
    // Clearing the key tells the caller that Enter has been used up.
    Key = 0;
  }
}

void TQXOption::DoEnter() {
  // The inherited DoEnter is passed as a callback, so it runs only when FExpr calls it.
  FExpr.Enter([this](bool Usable) { SetEnabled(Usable); }, [this] { TCustomGroupBox::DoEnter(); });
}

void TQXOption::DoExit() {
  if (DataSet() && !DataField().empty()) {
    try {
      // Writes the pending change to the field, through WriteField, before the exit expression
      // runs. If that fails, the focus returns to the selected or first button, and the rethrow
      // skips the exit handling below.
      Link()->UpdateRecord();
    } catch (...) {
      if (!FButtons.empty()) {
        TButtonControl* b = FButtons.front();
        if (FStyle == gsradio && FSelection >= 1 && FSelection <= int(FButtons.size()))
          b = FButtons[size_t(FSelection - 1)];
        if (b->CanFocus()) b->SetFocus();
      }
      throw;
    }
  }
  FExpr.Exit([this](bool Usable) { SetEnabled(Usable); }, [this] { TCustomGroupBox::DoExit(); });
}

void TQXOption::Loaded() {
  // Keeps Busy true until the end, so that setting up the buttons does not fire the user's click
  // event.
  FLoadingGuard = true;
  FBinding.Loaded();
  Select(FSelection);
  TCustomGroupBox::Loaded();
  if (FStyle == gscheck) ClearMarks();
  FLoadingGuard = false;
}

void TQXOption::Paint() {
  TCanvas* c = Canvas();
  c->Brush().SetColor(Color());
  c->Brush().SetStyle(bsSolid);
  c->FillRect(ClientRect());
  c->Font().Assign(*Font());
  int h0 = c->TextHeight("0");
  // The frame starts at half the text height so that its top edge runs through the middle of the
  // caption.
  TRect frame = Rect(0, h0 / 2 - 1, Width(), Height());
  c->Brush().SetStyle(bsClear);
  // Controls here are always drawn three-dimensional.
  c->Pen().SetColor(clBtnHighlight);
  // The light rectangle is drawn one pixel further right and down, and the dark one over it, which
  // gives the etched look.
  c->Rectangle(frame.Left + 1, frame.Top + 1, frame.Right, frame.Bottom);
  c->Pen().SetColor(clBtnShadow);
  c->Rectangle(frame.Left, frame.Top, frame.Right - 1, frame.Bottom - 1);
  if (!Caption().empty()) {
    c->Brush().SetColor(Color());
    c->Brush().SetStyle(bsSolid);
    TRect r = Rect(8, 0, Width() - 8, h0);
    TRect calc = Rect(0, 0, 0, 0);
    c->DrawText(Caption(), calc, DT_CALCRECT | DT_SINGLELINE);
    int w = std::min(calc.Width(), r.Width());
    // With a width of 185 and a caption 50 wide, the room runs from 8 to 177: x is 127 for right,
    // 67 for centre and 8 for left.
    int x = FCapAlign == taRightJustify ? r.Right - w : FCapAlign == taCenter ? r.Left + (r.Width() - w) / 2 : r.Left;
    TRect t = Rect(x, 0, x + w, h0);
    // Filling the caption's background interrupts the frame line behind the text.
    c->FillRect(t);
    c->DrawText(Caption(), t, DT_SINGLELINE);
  }
}

// ---- TQXCheck -----------------------------------------------------------------------------------

TQXCheck::TQXCheck(TComponent* AOwner) : TCustomCheckBox(AOwner), FBinding(this) {
  FBinding.OnDataChange = [this] { ReadField(); };
  FBinding.OnUpdateData = [this] { WriteField(); };
}

void TQXCheck::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomCheckBox::Notification(AComponent, Operation);
  if (Operation == opRemove) FBinding.ComponentRemoved(AComponent);
}

void TQXCheck::SetDataField(const std::string& V) {
  FBinding.SetDataField(V);
  if (NamesItsField(this)) SetCaption(V);
}

// Asks for a source and a field name, not for a field that can be found at the moment; Checked
// thus keeps returning the last bound value while there is no field.
bool TQXCheck::HasBinding() const { return Link()->DataSource() && !Link()->FieldName().empty(); }

// Sets the picture only and leaves FBoundValue alone, so the two can differ.
void TQXCheck::ShowState(bool V) { Perform(BM_SETCHECK, V ? BST_CHECKED : BST_UNCHECKED, 0); }

void TQXCheck::ReadField() {
  TField* f = Link()->Field();
  if (!HasBinding() || !f) return;
  // Toggle ignores clicks on a bound box while this is false. If a conversion below throws, it
  // stays false until a later read succeeds.
  FInSync = false;
  switch (f->DataType()) {
    case ftString: {
      std::string t = UpperCase(f->AsString());
      // The whole text is compared, in upper case: "y" and "T" check the box, "Yes" does not.
      FBoundValue = t == "Y" || t == "T";
      ShowState(FBoundValue);
      break;
    }
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
      // An empty field counts as unchecked and is tested before the numeric conversion.
      FBoundValue = !f->AsString().empty() && f->AsFloat() != 0;
      ShowState(FBoundValue);
      break;
    case ftBoolean:
      FBoundValue = f->AsBoolean();
      ShowState(FBoundValue);
      break;
    default: break; // other types leave the box as it is
  }
  FInSync = true;
}

// Values are normalised on the way back: a "T" that was read as checked is written as "Y", and a 5
// as 1.
void TQXCheck::WriteField() {
  TField* f = Link()->Field();
  if (!f) return;
  bool v = Checked();
  switch (f->DataType()) {
    case ftString: f->SetAsString(v ? "Y" : "N"); break;
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat: f->SetAsInteger(v ? 1 : 0); break;
    case ftBoolean: f->SetAsBoolean(v); break;
    default: break;
  }
}

bool TQXCheck::Checked() const { return HasBinding() ? FBoundValue : TCustomCheckBox::Checked(); }

void TQXCheck::SetChecked(bool V) {
  // The value is only kept while the form loads; Loaded applies it once it is known whether a data
  // set is attached.
  if (ComponentState().Contains(csLoading)) {
    FStoredChecked = V;
    return;
  }
  if (V == Checked()) return;
  FBoundValue = V;
  ShowState(V);
}

void TQXCheck::Loaded() {
  TCustomCheckBox::Loaded();
  // With a data set the state comes from the field, and the stored value is not used.
  if (!DataSet()) ShowState(FStoredChecked);
}

void TQXCheck::Toggle() {
  if (!Link()->DataSource()) {
    ShowState(!TCustomCheckBox::Checked());
    return;
  }
  if (!FInSync || ReadOnly()) return;
  // Edit comes before the new value is worked out, so that a re-read of the field caused by it is
  // taken into account. Modified follows the change so that the record gets written.
  if (Link()->Field() && Link()->Edit()) {
    bool v = !FBoundValue;
    SetChecked(v);
    Link()->Modified();
    return;
  }
  // The data set cannot take the change: only the picture follows the toggle.
  ShowState(!TCustomCheckBox::Checked());
}

void TQXCheck::Click() {
  // Toggling first lets the event handler see the new state. The event is limited to mouse clicks;
  // a key press toggles the box without it.
  Toggle();
  if (FMouseClick && OnClick) OnClick(this);
  FMouseClick = false;
}

void TQXCheck::WndProc(TMessage& Message) {
  // The click is raised while the inherited code handles the button release, so the flag must be
  // set before it. It is cleared again afterwards for a release that causes no click, such as one
  // outside the box.
  if (Message.Msg == WM_LBUTTONUP) FMouseClick = true;
  TCustomCheckBox::WndProc(Message);
  if (Message.Msg == WM_LBUTTONUP) FMouseClick = false;
}

} // namespace qxforms
