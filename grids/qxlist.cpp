// TQXList: the list box over a field (item text or 1-based position), its
// entry rules and keys, and the routines the entry controls share.
#include "grids/qxlist.h"

#include <algorithm>

#include "db/datasource.h"
#include "db/fields.h"
#include "forms/qxhtkey.h"
#include "ui/graphics.h"
#include "ui/messages.h"

namespace qxgrids {

bool IsBlankText(const std::string& Text) { return Text.find_first_not_of(' ') == std::string::npos; }

bool IsIntegerText(const std::string& Text) {
  if (Text.empty()) return false;
  for (size_t i = Text[0] == '-' ? 1 : 0; i < Text.size(); ++i)
    if (Text[i] < '0' || Text[i] > '9') return false;
  return true;
}

TRect ShrinkRect(const TRect& Rect, int N) { return {Rect.Left + N, Rect.Top + N, Rect.Right - N, Rect.Bottom - N}; }

namespace {
TTextMetric ScreenMetrics(TFont* Font) {
  TBitmap scratch(1, 1);
  scratch.Canvas()->Font().Assign(Font);
  return scratch.Canvas()->GetTextMetrics();
}

bool IsNumberField(const TField* F) {
  switch (F->DataType()) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftAutoInc: return true;
    default: return false;
  }
}
} // namespace

int GetFontHeight(TFont* Font) { return ScreenMetrics(Font).tmHeight; }
int GetFontAvgWidth(TFont* Font) { return ScreenMetrics(Font).tmAveCharWidth; }

QX_BEGIN_CLASS(TQXList, "QXList")
b.Property("DataField", &TQXList::DataField, &TQXList::SetDataField);
b.Property("DataSet", &TQXList::DataSet, &TQXList::SetDataSet);
b.Property("Items", &TQXList::GetItems, &TQXList::SetListItems);
b.Property("Text", &TQXList::GetText, &TQXList::SetText);
b.Property("ShortCut", &TQXList::ShortCut, &TQXList::SetShortCut).Default(0);
b.Property("MultiSelect", &TQXList::MultiSelect, &TQXList::SetMultiSelect).Default(false);
b.Property("ReadOnly", &TQXList::ReadOnly, &TQXList::SetReadOnly).Default(false);
b.Property("Moveable", &TQXList::Moveable, &TQXList::SetMoveable).Default(true);
b.Property("EnterExit", &TQXList::EnterExit, &TQXList::SetEnterExit).Default(false);
b.Property("Out", &TQXList::Out, &TQXList::SetOut).Stored([](const TQXList* l) {
  return qxforms::ExpressionStored(l->Out());
});
b.Property("Init", &TQXList::Init, &TQXList::SetInit).Stored([](const TQXList* l) {
  return qxforms::ExpressionStored(l->Init());
});
b.Property("When", &TQXList::When, &TQXList::SetWhen).Stored([](const TQXList* l) {
  return qxforms::ExpressionStored(l->When());
});
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
PublishInherited(b, "TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder).Default(-1);
PublishInherited(b, "TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishEvent(b, "OnClick", &TControl::OnClick);
PublishEvent(b, "OnDblClick", &TControl::OnDblClick);
PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
PublishEvent(b, "OnExit", &TWinControl::OnExit);
PublishEvent(b, "OnKeyDown", &TWinControl::OnKeyDown);
PublishEvent(b, "OnKeyPress", &TWinControl::OnKeyPress);
PublishEvent(b, "OnKeyUp", &TWinControl::OnKeyUp);
QX_END_CLASS(TQXList)

TQXList::TQXList(TComponent* AOwner) : TCustomListBox(AOwner), FLink(new TQXFieldDataLink()), FExpr(this) {
  FLink->Control = this;
  FLink->OnDataChange = TNotifyEvent::Bind<&TQXList::SelectFromField>(this);
  FLink->OnUpdateData = TNotifyEvent::Bind<&TQXList::WriteToField>(this);
  SetTabStop(true);
}

TQXList::~TQXList() {
  if (FShortCut) qxforms::UnregisterShortCuts(this);
  delete FLink;
}

void TQXList::SetDataSet(TQXDataset* V) {
  if (V == FDataSet) return;
  FLink->SetDataSource(V ? V->RelDataSource() : nullptr);
  if (V) V->FreeNotification(this);
  FDataSet = V;
}

void TQXList::SetDataField(const std::string& V) {
  if (V != FLink->FieldName()) FLink->SetFieldName(V);
}

void TQXList::SetReadOnly(bool V) {
  if (V != FLink->ReadOnly()) FLink->SetReadOnly(V);
}

void TQXList::SetListItems(TStrings* V) {
  Items()->Assign(V);
  SelectFromField(nullptr);
}

void TQXList::Loaded() {
  TCustomListBox::Loaded();
  FLink->SetDataSource(FDataSet ? FDataSet->RelDataSource() : nullptr);
}

void TQXList::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomListBox::Notification(AComponent, Operation);
  if (Operation != opRemove || AComponent != FDataSet) return;
  FDataSet = nullptr;
  FLink->SetDataSource(nullptr);
  FLink->SetFieldName("");
}

std::string TQXList::GetText() const {
  std::string text;
  if (MultiSelect()) {
    for (int i = 0; i < Items()->Count(); ++i)
      if (Selected(i)) text += (text.empty() ? "" : ",") + Items()->Strings(i);
  } else if (ItemIndex() >= 0 && ItemIndex() < Items()->Count()) {
    text = Items()->Strings(ItemIndex());
  }
  FLastText = text;
  return text;
}

void TQXList::SetText(const std::string& V) {
  if (!MultiSelect()) {
    SetItemIndex(Items()->IndexOf(V));
    return;
  }
  for (int i = 0; i < Items()->Count(); ++i) SetSelected(i, false);
  size_t start = 0;
  while (start <= V.size()) {
    size_t comma = V.find(',', start);
    std::string part = V.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    int i = Items()->IndexOf(part);
    if (i >= 0) SetSelected(i, true);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
}

bool TQXList::ShortCutHandler(TComponent* Control, TShortCut ShortCut, int Mode) {
  auto* list = dynamic_cast<TQXList*>(Control);
  if (!list || Mode == 2 || ShortCut != list->FShortCut || !list->Enabled()) return false;
  if (Mode == 0) list->Click();
  return true;
}

void TQXList::SetShortCut(TShortCut V) {
  if (V == FShortCut) return;
  FShortCut = V;
  if (V)
    qxforms::RegisterShortCut(&TQXList::ShortCutHandler, this);
  else
    qxforms::UnregisterShortCuts(this);
}

void TQXList::SelectFromField(TObject*) {
  if (ComponentState().Contains(csDestroying)) return;
  TField* f = FLink->Field();
  if (!f) return;
  if (f->DataType() == ftString) {
    SetItemIndex(Items()->IndexOf(f->Text()));
  } else if (IsNumberField(f)) {
    const int v = f->IsNull() ? 0 : f->AsInteger();
    SetItemIndex(v >= 1 && v <= Items()->Count() ? v - 1 : -1);
  }
}

void TQXList::WriteToField(TObject*) {
  TField* f = FLink->Field();
  if (!f) return;
  if (f->DataType() == ftString) {
    if (MultiSelect()) {
      f->SetText(GetText());
    } else {
      if (ItemIndex() < 0 || ItemIndex() >= Items()->Count()) Items()->Strings(ItemIndex()); // the list-index error
      f->SetText(Items()->Strings(ItemIndex()));
    }
  } else if (IsNumberField(f)) {
    f->SetAsInteger(ItemIndex() + 1);
  }
}

void TQXList::Click() {
  if (MultiSelect()) {
    std::vector<bool> states;
    for (int i = 0; i < Items()->Count(); ++i) states.push_back(Selected(i));
    if (FLink->Edit()) {
      for (int i = 0; i < int(states.size()); ++i) SetSelected(i, states[size_t(i)]);
      TControlWatch watch(this);
      TCustomListBox::Click();
      if (!watch.Gone()) FLink->Modified();
      return;
    }
  } else {
    const int index = ItemIndex();
    if (FLink->Edit()) {
      SetItemIndex(index);
      TControlWatch watch(this);
      TCustomListBox::Click();
      if (!watch.Gone()) FLink->Modified();
      return;
    }
  }
  TCustomListBox::Click();
}

void TQXList::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (FEnterExit && Key == VK_RETURN) {
    qxforms::HandleEnterExitKey(this, Key, Shift);
    return;
  }
  if (Key >= VK_PRIOR && Key <= VK_DOWN) {
    const bool editing = FLink->Edit();
    if (editing || !FLink->Field())
      TCustomListBox::KeyDown(Key, Shift);
    else
      Key = 0; // the value cannot change while the data set cannot be edited
  }
}

void TQXList::KeyPress(char& Key) {
  if (Key == '\r') Key = 0;
  TControlWatch watch(this);
  TCustomListBox::KeyPress(Key);
  if (watch.Gone()) return;
  if (Key == 27) {
    FLink->Reset();
  } else if (uint8_t(Key) >= 32 && FLink->Field() && !FLink->Edit()) {
    Key = 0;
  }
}

void TQXList::DoEnter() {
  if (ComponentState().Contains(csDesigning)) {
    TCustomListBox::DoEnter();
    return;
  }
  FExpr.DataSet = FDataSet;
  FExpr.Enter([this](bool usable) { SetEnabled(usable); }, [this] { TCustomListBox::DoEnter(); });
}

void TQXList::DoExit() {
  if (ComponentState().Contains(csDesigning)) {
    TCustomListBox::DoExit();
    return;
  }
  FExpr.Exit([this](bool usable) { SetEnabled(usable); }, [this] { TCustomListBox::DoExit(); });
}

void TQXList::WndProc(TMessage& Message) {
  if (Message.Msg == CM_EXIT && !ComponentState().Contains(csDesigning)) {
    try {
      FLink->UpdateRecord();
    } catch (...) {
      SetFocus();
      throw;
    }
  }
  TCustomListBox::WndProc(Message);
}

} // namespace qxgrids
