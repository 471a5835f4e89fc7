// The property list and its in-place value editor.
#include "objinsp/proplbox.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "qxfw/qxdialogs.h"
#include "rtl/codepage.h"
#include "rtl/sysutils.h"
#include "ui/forms.h"
#include "ui/graphics.h"
#include "ui/grids.h"
#include "ui/messages.h"
#include "ui/splitter.h"

namespace qxinsp {

namespace {

constexpr int kSplitStart = 85;
constexpr int kSplitWidth = 2;
constexpr int kSplitMinLeft = 40;
constexpr int kSplitMinRight = 60;

int FontPixels(const TControl* C) {
  return int(std::lround(C->Font()->GetSize() * double(ScreenPixelsPerInch) / 72.0));
}

void ShowErrorBox(const std::exception& E) { qxfw::ShowError(E.what()); }

} // namespace

std::unique_ptr<TComponentList> EditorComponents(const TPropertyEditor* Editor) {
  auto list = std::make_unique<TComponentList>(false);
  for (int i = 0; Editor && i < Editor->PropCount(); ++i)
    if (auto* c = dynamic_cast<TComponent*>(Editor->GetComponent(i))) list->Add(c);
  return list;
}

// ---- TEditComboBox ----

TEditComboBox::TEditComboBox(TComponent* AOwner) : TCustomComboBox(AOwner) { SetStyle(csSimple); }

TCustomPropListBox* TEditComboBox::List() const {
  auto* panel = dynamic_cast<TEditPanel*>(Owner());
  return panel ? dynamic_cast<TCustomPropListBox*>(panel->Owner()) : nullptr;
}

void TEditComboBox::SetEditKind(uint8_t Kind) {
  FEditKind = Kind;
  SetStyle(Kind == ekValueList ? csDropDown : csSimple);
  if (auto* panel = dynamic_cast<TEditPanel*>(Owner())) panel->Button()->SetVisible(Kind == ekDialog);
}

void TEditComboBox::Commit() {
  TCustomPropListBox* list = List();
  if (FGuard || !list || !FRow || !FRow->Editor) return;
  TComponentList* comps = list->Components();
  if (FFocusComponent && (!comps || comps->Count() == 0 || comps->Items(0) != FFocusComponent)) return;
  FGuard = true;
  struct TGuardReset {
    bool& Flag;
    ~TGuardReset() { Flag = false; }
  } reset{FGuard};
  if (Text() == FCommitted) return;
  std::string value = Text();
  try {
    list->DoSetValue(FRow, value);
    FRow->Editor->SetValue(value);
  } catch (...) {
    ++FFocusLock;
    list->SetErrorRow(list->IndexOfRow(FRow));
    FErrorPending = true;
    list->UpdateValues();
    SetComboText(FCommitted);
    if (CanFocus()) SetFocus();
    throw;
  }
  if (OnValueChanged) {
    auto changed = EditorComponents(FRow->Editor);
    OnValueChanged(changed.get(), FRow->Editor->GetName(), Text());
  }
  FCommitted = Text();
}

void TEditComboBox::FillValueList() {
  TCustomPropListBox* list = List();
  if (!list || !FRow || !FRow->Editor || list->ItemIndex() < 0) return;
  try {
    if (!FCacheLoaded) {
      FCache.clear();
      FCacheLoaded = true;
      FRow->Editor->GetValues([&](const std::string& v) {
        if (int(FCache.size()) >= TCustomPropListBox::kMaxSubProps) throw EListOverLoad("Too many items!");
        FCache.push_back(v);
      });
      list->DoGetValues(FRow, FCache);
    }
    Items()->Clear();
    for (const std::string& v : FCache) Items()->Add(v);
  } catch (const std::exception& e) {
    FCache.clear();
    Items()->Clear();
    ShowErrorBox(e);
    if (Owner()) static_cast<TControl*>(Owner())->Invalidate();
  }
}

void TEditComboBox::CycleValue() {
  if (DialogAction) {
    DialogAction();
    return;
  }
  FillValueList();
  if (Items()->Count() <= 1 || !FRow) return;
  std::string current = Text();
  if (Items()->IndexOf(current) < 0) current = FRow->Editor->GetValue();
  int i = Items()->IndexOf(current);
  int next = i < 0 || i + 1 >= Items()->Count() ? 0 : i + 1;
  SetComboText(Items()->Strings(next));
  Commit();
}

void TEditComboBox::Revert() { SetComboText(FCommitted); }

void TEditComboBox::DoEnter() {
  TCustomPropListBox* list = List();
  FFocusComponent = list && list->Components() && list->Components()->Count() ? list->Components()->Items(0) : nullptr;
  TCustomComboBox::DoEnter();
  Invalidate();
}

void TEditComboBox::DoExit() {
  if (FFocusLock > 0) {
    --FFocusLock;
    return;
  }
  try {
    Commit();
  } catch (const std::exception& e) {
    FErrorPending = false;
    ShowErrorBox(e);
    return;
  }
  FErrorPending = false;
  auto* panel = dynamic_cast<TEditPanel*>(Owner());
  if (!panel || panel->Visible()) TCustomComboBox::DoExit();
}

void TEditComboBox::KeyDown(uint16_t& Key, TShiftState Shift) {
  TCustomPropListBox* list = List();
  if ((Key == VK_UP || Key == VK_DOWN) && !DroppedDown() && list) {
    uint16_t k = Key;
    Key = 0;
    list->Perform(WM_KEYDOWN, k, 0);
    return;
  }
  if ((Key == VK_RETURN || Key == VK_ESCAPE) && DroppedDown()) {
    SetDroppedDown(false);
    Key = 0;
    return;
  }
  if (Key == VK_RETURN) {
    Key = 0;
    try {
      Commit();
    } catch (const std::exception& e) {
      FErrorPending = false;
      ShowErrorBox(e);
      return;
    }
    FErrorPending = false;
    return;
  }
  if (Key == VK_ESCAPE) {
    Key = 0;
    Revert();
    return;
  }
  TCustomComboBox::KeyDown(Key, Shift);
}

bool TEditComboBox::TakesTyping() const {
  return !(FRow && FRow->Editor && FRow->Editor->GetAttributes().Contains(paReadOnly));
}

int TEditComboBox::CharPosAt(int X) {
  const std::string& t = Text();
  TCanvas* c = Canvas();
  c->Font().Assign(Font());
  int x = X - TextLeft();
  size_t pos = 0;
  while (pos < t.size()) {
    size_t next = Utf8CharEnd(t, pos + 1);
    int before = c->TextWidth(t.substr(0, pos)), after = c->TextWidth(t.substr(0, next));
    if (x < (before + after + 1) / 2) break;
    pos = next;
  }
  return int(pos);
}

void TEditComboBox::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  TCustomComboBox::DragOver(Source, X, Y, State, Accept);
  Accept = dynamic_cast<TStringGrid*>(Source) && TakesTyping();
  int caret = Accept && State != dsDragLeave ? CharPosAt(X) : -1;
  if (caret >= 0 && !Focused() && CanFocus()) SetFocus();
  if (caret != FDropCaret) {
    FDropCaret = caret;
    Invalidate();
  }
}

void TEditComboBox::DragDrop(TObject* Source, int X, int Y) {
  TCustomComboBox::DragDrop(Source, X, Y);
  FDropCaret = -1;
  Invalidate();
  auto* grid = dynamic_cast<TStringGrid*>(Source);
  if (!grid || !TakesTyping()) return;
  // Inserted as typed text; the clipboard is not used, so it keeps whatever it holds.
  std::string t = Text(), cell = grid->Cells(grid->Col(), grid->Row());
  size_t at = size_t(CharPosAt(X));
  if (MaxLength() > 0) cell.resize(Utf8SafeLength(cell, size_t(std::max(0, MaxLength() - int(t.size())))));
  if (cell.empty()) return;
  SetComboText(t.insert(at, cell));
  Change();
}

void TEditComboBox::Paint() {
  TCustomComboBox::Paint();
  if (FDropCaret < 0) return;
  TCanvas* c = Canvas();
  c->Font().Assign(Font());
  int x = TextLeft() + c->TextWidth(Text().substr(0, size_t(FDropCaret)));
  c->Pen().SetColor(clWindowText);
  c->Pen().SetMode(pmCopy);
  c->MoveTo(x, 3);
  c->LineTo(x, Height() - 3);
}

void TEditComboBox::KeyPress(char& Key) {
  if (!TakesTyping()) {
    Key = 0;
    return;
  }
  TCustomComboBox::KeyPress(Key);
}

void TEditComboBox::Change() {
  TCustomComboBox::Change();
  if (FAutoUpdate) Commit();
}

void TEditComboBox::DblClick() {
  TCustomComboBox::DblClick();
  CycleValue();
}

void TEditComboBox::DefaultHandler(TMessage& Message) {
  // The drop-down opens with the row's values, loaded on first use.
  if (Message.Msg == CB_SHOWDROPDOWN && Message.WParam) FillValueList();
  TCustomComboBox::DefaultHandler(Message);
}

// ---- TElipsisBtn ----

TElipsisBtn::TElipsisBtn(TComponent* AOwner) : TSpeedButton(AOwner) { SetVisible(false); }

void TElipsisBtn::Click() {
  TSpeedButton::Click();
  if (ClickAction) ClickAction();
}

void TElipsisBtn::Paint() {
  TSpeedButton::Paint();
  TCanvas* c = Canvas();
  int side = std::max(1, Width() / 7);
  int shift = Down() ? 1 : 0;
  int total = side * 5;
  int x = (Width() - total) / 2 + shift, y = (Height() - side) / 2 + shift;
  c->Brush().SetColor(clBlack);
  for (int i = 0; i < 3; ++i) c->FillRect(TRect(x + i * side * 2, y, x + i * side * 2 + side, y + side));
}

// ---- TEditPanel ----

TEditPanel::TEditPanel(TComponent* AOwner) : TCustomPanel(AOwner) {
  SetBevelOuter(bvNone);
  SetBevelInner(bvLowered);
  FBox = new TEditComboBox(this);
  FBox->SetParent(this);
  FButton = new TElipsisBtn(this);
  FButton->SetParent(this);
  FTimer = new TTimer(this);
  FTimer->SetEnabled(false);
  FTimer->SetInterval(1000);
  FTimer->OnTimer = TNotifyEvent::Bind<&TEditPanel::TimerTick>(this);
  SetVisible(false);
}

void TEditPanel::TimerTick(TObject*) { FTimer->SetEnabled(false); }

void TEditPanel::Click() {
  TCustomPanel::Click();
  // A click soon after the press on the list counts as a double-click.
  if (FTimer->Enabled() && DblClickAction) {
    FTimer->SetEnabled(false);
    DblClickAction();
  }
}

void TEditPanel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomPanel::MouseDown(Button, Shift, X, Y);
  if (Button == mbLeft) BeginDrag(false);
}

void TEditPanel::PlaceEditor(const TRect& Rect, PItemRec Row, int ValueLeft) {
  FRow = Row;
  SetBoundsRect(Rect);
  int h = FontPixels(this);
  FBox->SetItemHeight(h + 3);
  FButton->SetWidth(h + 4);
  FButton->SetHeight(h + 4);
  int boxLeft = ValueLeft - 2;
  if (FBox->EditKind() == TEditComboBox::ekDialog) {
    int w = Width() - ValueLeft - FButton->Width() + 2;
    FBox->SetBounds(boxLeft, -1, w, Height() + 2);
    FButton->SetBounds(boxLeft + w - 1, 1, FButton->Width(), FButton->Height());
  } else {
    FBox->SetBounds(boxLeft, -1, Width() - boxLeft + 2, Height() + 2);
  }
  Invalidate();
}

void TEditPanel::Paint() {
  if (LockCount > 0) return;
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  c->Brush().SetColor(Color());
  c->FillRect(r);
  Frame3D(c, r, clBtnShadow, clBtnHighlight, BevelWidth());
  if (!FRow) return;
  int th = c->TextHeight("Wg");
  int y = (Height() - th) / 2;
  int x = FRow->Level * TCustomPropListBox::kIndent - BevelWidth();
  c->Font().SetColor(clWindowText);
  c->Brush().SetStyle(bsClear);
  if (FRow->State == rsCollapsed) c->TextOut(x + 2, y, "+");
  if (FRow->State == rsExpanded) c->TextOut(x + 2, y, "-");
  if (auto* list = dynamic_cast<TCustomPropListBox*>(Owner())) {
    int i = list->IndexOfRow(FRow);
    if (i >= 0) c->TextOut(x + 8, y, list->RowName(i));
  }
}

// ---- TSpliterPanel ----

TSpliterPanel::TSpliterPanel(TComponent* AOwner) : TCustomPanel(AOwner) {
  SetBevelInner(bvLowered);
  SetBevelOuter(bvNone);
  SetCursor(crHSplit);
}

void TSpliterPanel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomPanel::MouseDown(Button, Shift, X, Y);
  if (Button == mbLeft)
    if (auto* list = dynamic_cast<TCustomPropListBox*>(Owner())) list->StartSplitDrag();
}

// ---- TTransPrntWin ----

TTransPrntWin::~TTransPrntWin() { HideLine(); }

void TTransPrntWin::DrawLine(TWinControl* List, int X) {
  TRect r(X, 0, X + 1, List->ClientHeight());
  FX = X;
  if (FLine) {
    PlatformMoveDragLine(FLine, r);
    return;
  }
  if (List->HandleAllocated()) FLine = PlatformShowDragLine(List, r, false);
}

void TTransPrntWin::HideLine() {
  if (FLine) PlatformHideDragLine(FLine);
  FLine = nullptr;
  FX = -1;
}

// ---- TCustomPropListBox ----

TCustomPropListBox::TCustomPropListBox(TComponent* AOwner) : TCustomListBox(AOwner) {
  SetStyle(lbOwnerDrawFixed);
  SetColor(clBtnFace);
  SetItemHeight(FontPixels(this) + 6);
  FSplitter = new TSpliterPanel(this);
  FSplitter->SetParent(this);
  FSplitter->SetBounds(kSplitStart, 0, kSplitWidth, 0);
  FPanel = new TEditPanel(this);
  FPanel->SetParent(this);
  FPanel->SetColor(clBtnFace);
  FPanel->ValueBox()->FCommitted.clear();
}

TCustomPropListBox::~TCustomPropListBox() {
  for (TComponent* c : FInspected) c->RemoveFreeNotification(this);
  ClearRows();
}

void TCustomPropListBox::SetValueChangedHandler(TPropValueChangeEvent Handler) {
  FPanel->ValueBox()->OnValueChanged = std::move(Handler);
}

int TCustomPropListBox::SplitterLeft() const { return FSplitter->Left(); }

void TCustomPropListBox::SetSplitterLeft(int X) {
  int x = std::min(X, Width() - kSplitMinRight);
  x = std::max(x, kSplitMinLeft);
  FSplitter->SetLeft(x);
  LayoutEditor();
  Invalidate();
}

int TCustomPropListBox::IndexOfRow(PItemRec Item) const {
  auto it = std::find(FRows.begin(), FRows.end(), Item);
  return it == FRows.end() ? -1 : int(it - FRows.begin());
}

std::string TCustomPropListBox::RowName(int Index) const { return Items()->Strings(Index); }

void TCustomPropListBox::DoGetPropertyList(TPropList& List) {
  if (OnGetPropertyList) OnGetPropertyList(FComponents.get(), List);
}
void TCustomPropListBox::DoShowPropertyList(TPropList& List) {
  if (OnShowPropertyList) OnShowPropertyList(FComponents.get(), List);
}
void TCustomPropListBox::DoGetValue(PItemRec Item, std::string& Value) {
  if (OnGetValue) OnGetValue(Item, Value);
}
void TCustomPropListBox::DoGetValues(PItemRec Item, std::vector<std::string>& Values) {
  if (OnGetValues) OnGetValues(Item, Values);
}
void TCustomPropListBox::DoSetValue(PItemRec Item, std::string& Value) {
  if (OnSetValue) OnSetValue(Item, Value);
}
void TCustomPropListBox::DoGetSubPropNames(PItemRec Item, std::vector<std::string>& Names) {
  if (OnGetSubPropNames) OnGetSubPropNames(Item, Names);
}

std::string TCustomPropListBox::ReadValue(PItemRec Item) {
  std::string v = Item->Editor->AllEqual() ? Item->Editor->GetValue() : std::string();
  DoGetValue(Item, v);
  return v;
}

void TCustomPropListBox::BeginRowUpdate() {
  ++FLockCount;
  ++FPanel->LockCount;
}

void TCustomPropListBox::EndRowUpdate() {
  if (FLockCount > 0) --FLockCount;
  if (FPanel->LockCount > 0) --FPanel->LockCount;
  if (FLockCount == 0) {
    Invalidate();
    FPanel->Invalidate();
  }
}

void TCustomPropListBox::ClearRows() {
  while (!FRows.empty()) DeleteRow(RowCount() - 1);
  Clear();
}

bool TCustomPropListBox::AddRow(const std::string& Name, TPropertyEditor* Editor) {
  auto* rec = new TItemRec;
  rec->Editor = Editor;
  rec->State = Editor->GetAttributes().Contains(paSubProperties) ? rsCollapsed : rsNoSubProps;
  try {
    std::string v = ReadValue(rec);
    Items()->Add(Name);
    FRows.push_back(rec);
    FValues.push_back(v);
  } catch (const std::exception&) {
    delete rec;
    return false;
  }
  return true;
}

void TCustomPropListBox::InsertRow(int At, const std::string& Name, TPropertyEditor* Editor, PItemRec Parent) {
  auto* rec = new TItemRec;
  rec->Editor = Editor;
  rec->Parent = Parent;
  rec->Level = Parent ? uint8_t(Parent->Level + 1) : 0;
  rec->State = Editor->GetAttributes().Contains(paSubProperties) ? rsCollapsed : rsNoSubProps;
  std::string v;
  try {
    v = ReadValue(rec);
  } catch (...) {
    delete rec;
    throw;
  }
  Items()->Insert(At, Name);
  FRows.insert(FRows.begin() + At, rec);
  FValues.insert(FValues.begin() + At, v);
}

void TCustomPropListBox::DeleteRow(int Index) {
  PItemRec rec = FRows[size_t(Index)];
  if (FPanel->FRow == rec) {
    FPanel->FRow = nullptr;
    FPanel->ValueBox()->FRow = nullptr;
  }
  delete rec->SubEditors;
  delete rec;
  FRows.erase(FRows.begin() + Index);
  FValues.erase(FValues.begin() + Index);
  if (Index < Items()->Count()) Items()->Delete(Index);
}

void TCustomPropListBox::CollectEditors() {
  ClearRows();
  FEditors.clear();
  std::vector<TPersistent*> comps;
  for (int i = 0; i < FComponents->Count(); ++i) comps.push_back(FComponents->Items(i));
  GetComponentProperties(comps, tkAny, [&](TPropertyEditorPtr E) {
    // Several components: only properties every class can both read and write.
    if (comps.size() > 1) {
      for (size_t i = 1; i < comps.size(); ++i) {
        PPropInfo p = GetPropInfo(comps[i], E->GetName());
        if (!p || !p->HasGetter || !p->HasSetter) return;
      }
      PPropInfo own = E->GetPropInfo();
      if (own && (!own->HasGetter || !own->HasSetter)) return;
    }
    FEditors.push_back(std::move(E));
  });
  TPropList all;
  for (auto& e : FEditors) all.emplace_back(e->GetName(), e.get());
  DoGetPropertyList(all);
}

void TCustomPropListBox::SizeSplitter() {
  int rows = std::min(RowCount(), std::max(0, RowCount() - TopIndex()));
  int h = rows * ItemHeight();
  FSplitter->SetBounds(FSplitter->Left(), rows ? ItemRect(TopIndex() + rows - 1).Bottom - h : 0, kSplitWidth, h);
}

void TCustomPropListBox::ShowPropertyList() {
  BeginRowUpdate();
  ClearRows();
  TPropList list;
  for (auto& e : FEditors) list.emplace_back(e->GetName(), e.get());
  DoShowPropertyList(list);
  for (auto& [name, editor] : list)
    if (editor) AddRow(name, editor);
  SizeSplitter();
  EndRowUpdate();
}

void TCustomPropListBox::InvalidateRow(int Index) {
  if (FLockCount == 0 && Index >= 0 && Index < RowCount()) Invalidate();
}

void TCustomPropListBox::UpdateValues() {
  for (int i = 0; i < RowCount(); ++i) {
    PItemRec rec = FRows[size_t(i)];
    std::string v;
    try {
      v = ReadValue(rec);
    } catch (const std::exception&) { continue; }
    std::string previous = i < int(FSnapshot.size()) ? FSnapshot[size_t(i)] : FValues[size_t(i)];
    FValues[size_t(i)] = v;
    if (rec->Parent && rec->Parent->SubEditors)
      for (auto& [text, editor] : *rec->Parent->SubEditors)
        if (editor.get() == rec->Editor) text = v;
    if (previous == v) continue;
    if (i == ItemIndex() && FPanel->Visible()) {
      FPanel->ValueBox()->SetComboText(v);
      FPanel->ValueBox()->FCommitted = v;
    } else {
      InvalidateRow(i);
    }
    if (i < int(FSnapshot.size())) FSnapshot[size_t(i)] = v;
  }
}

void TCustomPropListBox::CollapseRow(int Index) {
  PItemRec rec = FRows[size_t(Index)];
  while (Index + 1 < RowCount() && FRows[size_t(Index + 1)]->Level > rec->Level) {
    CollapseRow(Index + 1);
    DeleteRow(Index + 1);
  }
  delete rec->SubEditors;
  rec->SubEditors = nullptr;
  if (rec->State == rsExpanded) rec->State = rsCollapsed;
}

void TCustomPropListBox::ToggleRow() {
  int row = ItemIndex();
  if (row < 0 || row >= RowCount()) return;
  PItemRec rec = FRows[size_t(row)];
  if (rec->State == rsExpanded) {
    CollapseRow(row);
    rec->State = rsCollapsed;
    ActivateRow(ItemRect(row), row);
    Invalidate();
    return;
  }
  if (rec->State != rsCollapsed) return;
  rec->State = rsExpanded;
  std::vector<TPropertyEditorPtr> collected;
  try {
    rec->Editor->GetProperties([&](TPropertyEditorPtr E) {
      if (int(collected.size()) >= kMaxSubProps) throw EListOverLoad("Too many Sub Properties!");
      collected.push_back(std::move(E));
    });
  } catch (const std::exception& e) { ShowErrorBox(e); }
  if (!rec->SubEditors) rec->SubEditors = new std::vector<std::pair<std::string, TPropertyEditorPtr>>;
  std::vector<std::string> names;
  for (auto& e : collected) {
    std::string value;
    try {
      value = e->GetValue();
    } catch (const std::exception&) {}
    names.push_back(e->GetName());
    rec->SubEditors->emplace_back(value, std::move(e));
  }
  DoGetSubPropNames(rec, names);
  int at = row + 1;
  BeginRowUpdate();
  for (const std::string& n : names) {
    for (auto& [value, editor] : *rec->SubEditors) {
      if (editor->GetName() != n) continue;
      try {
        InsertRow(at, n, editor.get(), rec);
        ++at;
      } catch (const std::exception& e) { ShowErrorBox(e); }
      break;
    }
  }
  SizeSplitter();
  EndRowUpdate();
  ActivateRow(ItemRect(row), row);
}

void TCustomPropListBox::SetRowExpanded(int Row, bool Expand) {
  if (Row != ItemIndex() || Row < 0 || Row >= RowCount()) return;
  uint8_t s = FRows[size_t(Row)]->State;
  if ((Expand && s == rsCollapsed) || (!Expand && s == rsExpanded)) ToggleRow();
}

void TCustomPropListBox::LayoutEditor() {
  if (RowCount() == 0) FSplitter->SetBounds(FSplitter->Left(), 0, kSplitWidth, 0);
  int x = FSplitter->Left();
  int limited = std::max(kSplitMinLeft, std::min(x, Width() - kSplitMinRight));
  if (limited != x && Width() > kSplitMinLeft + kSplitMinRight) {
    FSplitter->SetLeft(limited);
    Invalidate();
  }
  int row = ItemIndex();
  if (row < 0 || row >= RowCount()) {
    FPanel->Hide();
    return;
  }
  FPanel->PlaceEditor(ItemRect(row), FRows[size_t(row)], FSplitter->Left() + kSplitWidth);
}

void TCustomPropListBox::HideEditor() { FPanel->Hide(); }

void TCustomPropListBox::SelectRow(int Index) {
  if (Index < 0 || Index >= RowCount()) {
    SetItemIndex(-1);
    HideEditor();
    return;
  }
  SetItemIndex(Index);
  ActivateRow(ItemRect(Index), Index);
}

void TCustomPropListBox::ActivateRow(const TRect& Rect, int Row) {
  if (FFocusing || RowCount() == 0 || Row < 0 || Row >= RowCount()) return;
  PItemRec rec = FRows[size_t(Row)];
  TEditComboBox* box = FPanel->ValueBox();
  ++FPanel->LockCount;
  TPropertyAttributes attrs = rec->Editor->GetAttributes();
  box->FRow = rec;
  box->FCache.clear();
  box->FCacheLoaded = false;
  box->Items()->Clear();
  box->SetComboText("");
  box->DialogAction = nullptr;
  box->SetEditKind(TEditComboBox::ekPlain);
  uint8_t kind = TEditComboBox::ekPlain;
  if (attrs.Contains(paDialog)) {
    kind = TEditComboBox::ekDialog;
    TPropertyEditor* editor = rec->Editor;
    box->DialogAction = [editor] { editor->Edit(); };
    FPanel->Button()->ClickAction = box->DialogAction;
  }
  if (attrs.Contains(paValueList)) {
    box->SetSorted(attrs.Contains(paSortList) && typeid(*rec->Editor) != typeid(TEnumProperty));
    kind = TEditComboBox::ekValueList;
  }
  box->SetEditKind(kind);
  FPanel->DblClickAction = attrs.Contains(paSubProperties) ? std::function<void()>([this] { ToggleRow(); }) : nullptr;
  box->FAutoUpdate = attrs.Contains(paAutoUpdate);
  FPanel->PlaceEditor(Rect, rec, FSplitter->Left() + kSplitWidth);
  FPanel->Show();
  std::string v;
  try {
    v = ReadValue(rec);
  } catch (const std::exception&) {}
  bool autoUpdate = box->FAutoUpdate;
  box->FAutoUpdate = false;
  box->SetComboText(v);
  box->FAutoUpdate = autoUpdate;
  box->FCommitted = v;
  --FPanel->LockCount;
  FPanel->Invalidate();
  FSplitter->Invalidate();
  TCustomForm* form = ParentForm();
  if (box->CanFocus() && form && Screen->ActiveForm() == form) {
    FFocusing = true;
    box->SetFocus();
    FFocusing = false;
  }
}

void TCustomPropListBox::ApplyErrorReturn() {
  TEditComboBox* box = FPanel->ValueBox();
  if (!box->FErrorPending) return;
  box->FErrorPending = false;
  if (FErrorRow >= 0 && FErrorRow < RowCount()) SelectRow(FErrorRow);
}

void TCustomPropListBox::StartSplitDrag() {
  FDragging = true;
  FDragX = FSplitter->Left();
  SetMouseCapture(true);
  SetCursor(crHSplit);
  if (!FOverlay) FOverlay = new TTransPrntWin(this);
  FOverlay->DrawLine(this, FDragX);
}

void TCustomPropListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  FKeyMove = false;
  FPanel->DblClickTimer()->SetEnabled(true);
  if (Button == mbLeft && X >= FSplitter->Left() && X < FSplitter->Left() + kSplitWidth) {
    StartSplitDrag();
    return;
  }
  int row = ItemAtPos(TPoint(X, Y), true);
  if (row < 0) row = RowCount() - 1;
  TCustomListBox::MouseDown(Button, Shift, X, Y);
  SetItemIndex(row);
  if (FPanel->ValueBox()->FErrorPending) {
    ApplyErrorReturn();
    return;
  }
  if (row >= 0) ActivateRow(ItemRect(row), row);
}

void TCustomPropListBox::MouseMove(TShiftState Shift, int X, int Y) {
  if (FDragging) {
    if (X > kSplitMinLeft && X < Width() - kSplitMinRight) {
      FDragX = X;
      FOverlay->DrawLine(this, X);
    }
    return;
  }
  bool below = RowCount() == 0 || Y >= ItemRect(RowCount() - 1).Bottom;
  if (below) SetCursor(X >= FSplitter->Left() && X < FSplitter->Left() + kSplitWidth ? crHSplit : crDefault);
  TCustomListBox::MouseMove(Shift, X, Y);
}

void TCustomPropListBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (!FDragging) {
    TCustomListBox::MouseUp(Button, Shift, X, Y);
    return;
  }
  FDragging = false;
  SetCursor(crDefault);
  SetMouseCapture(false);
  FOverlay->HideLine();
  FSplitter->SetLeft(FDragX);
  LayoutEditor();
  if (FPanel->Visible() && FPanel->ValueBox()->CanFocus()) {
    FFocusing = true;
    FPanel->ValueBox()->SetFocus();
    FFocusing = false;
  }
  Invalidate();
}

void TCustomPropListBox::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (Key == VK_UP || Key == VK_DOWN) FKeyMove = true;
  TCustomListBox::KeyDown(Key, Shift);
  if (FKeyMove) Click();
}

void TCustomPropListBox::Click() {
  TCustomListBox::Click();
  if (!FKeyMove) return;
  FKeyMove = false;
  if (FPanel->ValueBox()->FErrorPending) {
    ApplyErrorReturn();
    return;
  }
  int row = ItemIndex();
  if (row >= 0) ActivateRow(ItemRect(row), row);
}

void TCustomPropListBox::Resize() {
  TCustomListBox::Resize();
  LayoutEditor();
}

void TCustomPropListBox::Paint() {
  if (FLockCount > 0) return;
  TCustomListBox::Paint();
}

void TCustomPropListBox::DrawItem(int Index, TRect Rect, TOwnerDrawState) {
  if (Index < 0 || Index >= RowCount()) return;
  TCanvas* c = Canvas();
  PItemRec rec = FRows[size_t(Index)];
  c->Brush().SetColor(clBtnFace);
  c->Brush().SetStyle(bsSolid);
  c->FillRect(Rect);
  c->Brush().SetStyle(bsClear);
  c->Font().SetColor(clWindowText);
  int x = Rect.Left + rec->Level * kIndent;
  if (rec->State == rsCollapsed) c->TextOut(x + 2, Rect.Top + 2, "+");
  if (rec->State == rsExpanded) c->TextOut(x + 2, Rect.Top + 2, "-");
  c->TextOut(x + 8, Rect.Top + 2, Items()->Strings(Index));
  c->Font().SetColor(clNavy);
  c->TextOut(FSplitter->Left() + kSplitWidth + 2, Rect.Top + 2, FValues[size_t(Index)]);
  c->Pen().SetColor(clGray);
  c->Pen().SetWidth(1);
  c->MoveTo(Rect.Left, Rect.Bottom - 1);
  c->LineTo(Rect.Right, Rect.Bottom - 1);
}

// ---- TPropListBox ----

TPropListBox::TPropListBox(TComponent* AOwner) : TCustomPropListBox(AOwner) {}

void TCustomPropListBox::ClearSelection() {
  for (TComponent* c : FInspected) c->RemoveFreeNotification(this);
  FInspected.clear();
  FComponents.reset();
  FSplitter->SetBounds(FSplitter->Left(), 0, kSplitWidth, 0);
  BeginRowUpdate();
  ClearRows();
  FEditors.clear();
  EndRowUpdate();
  FPanel->Hide();
}

void TCustomPropListBox::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomListBox::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  auto it = std::find(FInspected.begin(), FInspected.end(), AComponent);
  if (it == FInspected.end()) return;
  FInspected.erase(it);
  ClearSelection();
}

void TPropListBox::SetComponents(TComponentList* List) {
  if (!List || List->Count() == 0) {
    ClearSelection();
    return;
  }
  int sel = ItemIndex();
  std::string remembered = sel >= 0 && sel < RowCount() ? RowName(sel) : std::string("Name");
  BeginRowUpdate();
  FSnapshot = FValues;
  bool same = FComponents && FComponents->Count() == List->Count();
  for (int i = 0; same && i < List->Count(); ++i) same = FComponents->Items(i) == List->Items(i);
  if (same && RowCount() > 0 && RowCount() == int(FSnapshot.size())) {
    UpdateValues();
  } else {
    for (TComponent* c : FInspected) c->RemoveFreeNotification(this);
    FInspected.clear();
    FComponents = std::make_unique<TComponentList>(false);
    for (int i = 0; i < List->Count(); ++i) {
      TComponent* c = List->Items(i);
      FComponents->Add(c);
      if (std::find(FInspected.begin(), FInspected.end(), c) == FInspected.end()) {
        FInspected.push_back(c);
        c->FreeNotification(this);
      }
    }
    bool canSet = true;
    if (FDesigner && OnSetComponents) OnSetComponents(FComponents.get(), canSet);
    if (canSet) {
      CollectEditors();
      ShowPropertyList();
    }
  }
  SelectRowByName(remembered);
  EndRowUpdate();
  LayoutEditor();
}

void TPropListBox::SelectRowByName(const std::string& Name) {
  if (RowCount() == 0) {
    FPanel->Hide();
    return;
  }
  int found = -1, byName = -1;
  for (int i = 0; i < RowCount(); ++i) {
    if (found < 0 && SameText(RowName(i), Name)) found = i;
    if (byName < 0 && SameText(RowName(i), "Name")) byName = i;
  }
  SelectRow(found >= 0 ? found : byName >= 0 ? byName : 0);
}

void TPropListBox::SetTypeKinds(TTypeKinds Kinds) {
  if (Kinds == FTypeKinds) return;
  FTypeKinds = Kinds;
  if (ComponentState().Contains(csReading) || !FComponents || !FDesigner) return;
  Hide();
  ClearRows();
  for (auto& e : FEditors) {
    PPropInfo p = e->GetPropInfo();
    if (p && Kinds.Contains(p->Kind())) AddRow(e->GetName(), e.get());
  }
  Show();
}

QX_IMPLEMENT_CLASS(TEditComboBox, "PropLBox")
QX_IMPLEMENT_CLASS(TElipsisBtn, "PropLBox")
QX_IMPLEMENT_CLASS(TEditPanel, "PropLBox")
QX_IMPLEMENT_CLASS(TSpliterPanel, "PropLBox")
QX_IMPLEMENT_CLASS(TTransPrntWin, "PropLBox")
QX_IMPLEMENT_CLASS(TCustomPropListBox, "PropLBox")
QX_IMPLEMENT_CLASS(TPropListBox, "PropLBox")

} // namespace qxinsp
