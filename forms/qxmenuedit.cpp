// The pick-list edit: the numbered list inside the control, its keys, and the
// mapping between items and a field.
#include "forms/qxmenuedit.h"

#include <algorithm>

#include "data/qxdb.h"
#include "db/datasource.h"
#include "db/fields.h"
#include "forms/qxcombo.h"

namespace qxforms {

// Shows an edit line with a drop-down list of numbered items and keeps the chosen item in step
// with a bound field. FSelection, a zero-based index into FItems, ties the edit text, the list and
// the field together: a number field holds the index plus one, any other field holds the text.
// FBinding calls ReadField when data arrives and WriteField when the record wants the value. The
// control itself grows when OpenList shows the list and shrinks in CloseList, and FListOpen and
// FResizing keep Resize from undoing that.
QX_BEGIN_CLASS(TQXMenuEdit, "QXMenuEdit")
b.Property("Items", &TQXMenuEdit::Items, &TQXMenuEdit::SetItems);
b.Property("DataField", &TQXMenuEdit::DataField, &TQXMenuEdit::SetDataField);
b.Property("DataSet", &TQXMenuEdit::DataSet, &TQXMenuEdit::SetDataSet);
b.Property("Text", &TQXMenuEdit::GetText, &TQXMenuEdit::SetText);
PublishInherited(b, "TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder).Default(-1);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
b.Property("Font", &TQXMenuEdit::EditFont, &TQXMenuEdit::SetEditFont);
b.Property("Color", &TQXMenuEdit::EditColor, &TQXMenuEdit::SetEditColor).Type(&TypeInfo_TColor).Default(clWindow);
b.Property("Moveable", &TQXMenuEdit::Moveable, &TQXMenuEdit::SetMoveable).Default(true);
b.Property("Out", &TQXMenuEdit::Out, &TQXMenuEdit::SetOut).Stored(&TQXMenuEdit::IsOutStored);
b.Property("Init", &TQXMenuEdit::Init, &TQXMenuEdit::SetInit).Stored(&TQXMenuEdit::IsInitStored);
b.Property("When", &TQXMenuEdit::When, &TQXMenuEdit::SetWhen).Stored(&TQXMenuEdit::IsWhenStored);
PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
PublishEvent(b, "OnExit", &TWinControl::OnExit);
b.Property("EnterExit", &TQXMenuEdit::EnterExit, &TQXMenuEdit::SetEnterExit).Default(false);
PublishInherited(b, "TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
QX_END_CLASS(TQXMenuEdit)

TQXMenuEdit::TQXMenuEdit(TComponent* AOwner)
    : TWinControl(AOwner),
      FBinding(this),
      FEdit(new TEdit(this)),
      FList(new TListBox(this)),
      FItems(std::make_unique<TStringList>()),
      FExpr(this) {
  // With FResizing set, a Resize raised by these calls returns at once, so the children keep the
  // bounds given here.
  FResizing = true;
  SetBounds(0, 0, 123, 26);
  FEdit->SetParent(this);
  FEdit->SetBounds(1, 1, 121, 24);
  FList->SetParent(this);
  FList->SetBounds(1, 27, 121, 0);
  FResizing = false;
  SetTabStop(true);
  FEdit->OnKeyPress = TKeyPressEvent::Bind<&TQXMenuEdit::EditKeyPress>(this);
  FEdit->OnKeyDown = TKeyEvent::Bind<&TQXMenuEdit::EditKeyDown>(this);
  FEdit->OnClick = TNotifyEvent::Bind<&TQXMenuEdit::EditClick>(this);
  FList->OnClick = TNotifyEvent::Bind<&TQXMenuEdit::ListClick>(this);
  FBinding.OnDataChange = [this] { ReadField(); };
  FBinding.OnUpdateData = [this] { WriteField(); };
}

TQXMenuEdit::~TQXMenuEdit() = default;

// True says only that a source and a field name are set. The field may still be missing, so
// callers test Link()->Field() as well.
bool TQXMenuEdit::Bound() const { return Link()->DataSource() && !Link()->FieldName().empty(); }

void TQXMenuEdit::TakeExpression(qxhost::TQXMacroObject* Target, qxhost::TQXMacroObject* Source) {
  // An empty source (as the inspector clears a line) leaves the expression as it is.
  if (!Source || Source == Target || Source->GetSource().empty()) return;
  Target->SetSource(Source->GetSource());
}

void TQXMenuEdit::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation == opRemove) FBinding.ComponentRemoved(AComponent);
}

int TQXMenuEdit::ListTextHeight() const {
  // Measuring on a scratch bitmap in the list's font needs nothing from the list's own window.
  TBitmap probe(1, 1);
  probe.Canvas()->Font().Assign(*FList->Font());
  return probe.Canvas()->TextHeight("0");
}

void TQXMenuEdit::OpenList() {
  if (FEdit->ReadOnly()) return;
  TStringList lines;
  for (int i = 0; i < FItems->Count(); ++i) lines.Add(std::to_string(i + 1) + "." + FItems->Get(i));
  FList->SetItems(&lines);
  // Five pixels are added to the lines and the list stops growing at 100. With 16-pixel lines, 4
  // items give 69, while 10 items would give 165 and are cut to 100. No items give 0 and the list
  // stays closed.
  int h = FItems->Count() > 0 ? std::min(ListTextHeight() * FItems->Count() + 5, 100) : 0;
  if (h <= 0) return;
  // Both flags must be up before SetHeight, or Resize would set the height back to that of the
  // edit line. For a 24-pixel edit and a 69-pixel list the control goes from 26 to 98.
  FListOpen = true;
  FClosedHeight = FEdit->Height() + 2;
  FResizing = true;
  FList->SetHeight(h);
  SetHeight(FClosedHeight + h + 3);
  FResizing = false;
  BringToFront();
}

void TQXMenuEdit::CloseList() {
  // A list height of 0 is the mark of a closed list, which makes repeated calls harmless.
  if (FList->Height() == 0) return;
  FResizing = true;
  FList->SetHeight(0);
  SetHeight(FClosedHeight);
  FResizing = false;
  FListOpen = false;
  // PickFromList asks for the focus back, since a click in the list has taken it from the edit
  // line. Closing by key or on exit leaves the focus alone.
  if (FRefocus) {
    FRefocus = false;
    if (FEdit->CanFocus()) FEdit->SetFocus();
  }
}

void TQXMenuEdit::PickFromList(int Index) {
  // Picking the item already chosen only closes the list, so the record is not put into edit mode
  // for nothing.
  if (FListOpen && Index >= 0 && Index < FItems->Count() && Index != FSelection) {
    Link()->Edit();
    FSelection = Index;
    FEdit->SetText(FItems->Get(Index));
    if (Link()->Editing()) Link()->Modified();
  }
  FRefocus = true;
  CloseList();
}

void TQXMenuEdit::ListClick(TObject*) { PickFromList(FList->ItemIndex()); }

void TQXMenuEdit::EditClick(TObject*) {
  if (!FListOpen) OpenList();
}

void TQXMenuEdit::EditKeyPress(TObject*, char& Key) {
  if (Key == '\r') {
    // Enter is swallowed here so that it reaches neither the text nor the field.
    Key = 0;
    return;
  }
  Link()->Edit();
  if (Link()->Editing()) Link()->Modified();
  // With five items, '3' gives index 2 and closes the list, while '7' is left as ordinary text.
  // One digit is read at a time, so items from the tenth on are reached by clicking. Clearing Key
  // keeps the digit out of the text just set.
  if (FListOpen && Key >= '1' && Key <= '9' && Key - '0' <= FItems->Count()) {
    // The typed number picks its item: the choice follows the text.
    FSelection = Key - '1';
    FEdit->SetText(FItems->Get(FSelection));
    CloseList();
    Key = 0;
  }
}

void TQXMenuEdit::EditKeyDown(TObject*, uint16_t& Key, TShiftState Shift) {
  bool moveOn = FEnterExit && Key == VK_RETURN;
  if (Key == VK_DOWN && !FListOpen)
    OpenList();
  else if ((Key == VK_UP || Key == VK_ESCAPE) && FListOpen)
    CloseList();
  if (moveOn) HandleEnterExitKey(this, Key, Shift);
}

void TQXMenuEdit::ReadField() {
  TField* f = Link()->Field();
  if (!f || ComponentState().Contains(csDestroying)) return;
  // Number fields count from one: 3 selects index 2, and 0 gives -1, no selection. A number beyond
  // the items shows an empty text but still sets FSelection, so WriteField checks the range again.
  if (IsNumberField(f)) {
    FFieldNumber = f->AsInteger();
    FSelection = int(FFieldNumber) - 1;
    FEdit->SetText(FFieldNumber >= 1 && FFieldNumber <= FItems->Count() ? FItems->Get(int(FFieldNumber) - 1) : "");
    return;
  }
  FFieldText = f->AsString();
  FSelection = FItems->IndexOf(FFieldText);
  FEdit->SetText(FSelection >= 0 ? FItems->Get(FSelection) : "");
}

void TQXMenuEdit::WriteField() {
  TField* f = Link()->Field();
  if (!f) return;
  if (IsNumberField(f)) {
    // An index outside the items is written as 0, the value for no choice.
    f->SetAsInteger(FSelection >= 0 && FSelection < FItems->Count() ? FSelection + 1 : 0);
    return;
  }
  FFieldText = FEdit->Text();
  f->SetAsString(FFieldText);
}

void TQXMenuEdit::SetText(const std::string& V) {
  if (FItems->Count() > 0) FSelection = FItems->IndexOf(V);
  // Free text, an empty item list and an unbound control take the text as it is. Past this point
  // FSelection is a valid index.
  if (!Bound() || FItems->Count() == 0 || FSelection < 0) {
    FEdit->SetText(V);
    return;
  }
  TField* f = Link()->Field();
  if (f && IsNumberField(f))
    FFieldNumber = FSelection + 1;
  else
    FFieldText = V;
  FEdit->SetText(FItems->Get(FSelection));
}

void TQXMenuEdit::SetEditFont(TFont* V) {
  FEdit->SetFont(V);
  FList->SetFont(V);
  SetBounds(Left(), Top(), FEdit->Width() + 2, FEdit->Height() + 1);
}

void TQXMenuEdit::SetEditColor(TColor V) {
  FEdit->SetColor(V);
  FList->SetColor(V);
}

void TQXMenuEdit::Resize() {
  TWinControl::Resize();
  // SetHeight below can bring control back here, and the flag ends that second round. While the
  // list is open the height belongs to OpenList.
  if (FListOpen || FResizing) return;
  FResizing = true;
  int w = Width();
  SetHeight(FEdit->Height());
  FEdit->SetWidth(w - 1);
  FList->SetBounds(1, FEdit->Height() + 3, w - 1, 0);
  FResizing = false;
}

void TQXMenuEdit::SetFocus() {
  if (FEdit->CanFocus()) FEdit->SetFocus();
  FEdit->SetSelLength(0);
}

void TQXMenuEdit::DoEnter() {
  // The first callback locks the edit line when it is told the control is not usable. OpenList
  // looks at that lock, so a locked line keeps its list closed.
  FExpr.Enter([this](bool Usable) { FEdit->SetReadOnly(!Usable); },
              [this] {
                OpenList();
                TWinControl::DoEnter();
              });
}

void TQXMenuEdit::DoExit() {
  if (Bound() && DataSet() && (DataSet()->State() == dsEdit || DataSet()->State() == dsInsert)) {
    try {
      // A failing update returns the focus and passes the exception on, so neither the list
      // closing nor the exit expression below runs and the user stays in the control.
      Link()->UpdateRecord();
    } catch (...) {
      if (CanFocus()) SetFocus();
      throw;
    }
  }
  CloseList();
  // A failed When keeps the edit line read-only until the next entry.
  FExpr.Exit(nullptr, [this] { TWinControl::DoExit(); });
}

void TQXMenuEdit::Loaded() {
  // The published Font and Color are read from the edit line, so the list takes both over once
  // loading is done.
  FList->SetFont(FEdit->Font());
  FList->SetColor(FEdit->Color());
  FBinding.Loaded();
  TWinControl::Loaded();
}

} // namespace qxforms
