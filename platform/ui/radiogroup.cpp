// Radio groups: the buttons follow the items; choosing one sets ItemIndex and clicks the group.
#include "ui/radiogroup.h"

// Keeps one radio button per item and mirrors the checked one in FItemIndex. A change to the item
// list comes back through Changed to UpdateButtons, which adds or frees buttons at the end and
// lays them out; changes made while UpdateCount is above zero are skipped there. FUpdating is set
// while the code checks buttons itself, so ButtonClick ignores those changes.
class TRadioGroupStrings : public TStringList {
 public:
  explicit TRadioGroupStrings(TCustomRadioGroup* G) : FGroup(G) {}

 protected:
  void Changed() override {
    TStringList::Changed();
    if (UpdateCount() == 0) FGroup->UpdateButtons();
  }

 private:
  TCustomRadioGroup* FGroup;
};

TCustomRadioGroup::TCustomRadioGroup(TComponent* AOwner)
    : TCustomGroupBox(AOwner), FItems(std::make_unique<TRadioGroupStrings>(this)) {}

// Freed with Free, the buttons go with the other children; deleted directly, here.
void TCustomRadioGroup::BeforeDestruction() {
  // Only the pointers are dropped, so the destructor's loop finds none and frees no button a
  // second time.
  FButtons.clear();
  TCustomGroupBox::BeforeDestruction();
}

TCustomRadioGroup::~TCustomRadioGroup() {
  for (TRadioButton* b : FButtons) {
    b->SetParent(nullptr);
    b->Free();
  }
}

TStrings* TCustomRadioGroup::Items() const { return FItems.get(); }
void TCustomRadioGroup::SetItems(TStrings* V) { FItems->Assign(V); }

void TCustomRadioGroup::UpdateButtons() {
  FUpdating = true;
  while (int(FButtons.size()) > FItems->Count()) {
    FButtons.back()->Free();
    FButtons.pop_back();
  }
  while (int(FButtons.size()) < FItems->Count()) {
    auto* b = new TRadioButton(nullptr);
    b->OnClick = TNotifyEvent::Bind<&TCustomRadioGroup::ButtonClick>(this);
    b->SetParent(this);
    FButtons.push_back(b);
  }
  for (size_t i = 0; i < FButtons.size(); ++i) {
    FButtons[i]->SetCaption(FItems->Get(int(i)));
    FButtons[i]->SetChecked(int(i) == FItemIndex);
  }
  // With 3 items and an index of 4 no button matched above, so none is checked and the index
  // becomes -1.
  if (FItemIndex >= FItems->Count()) FItemIndex = -1;
  FUpdating = false;
  ArrangeButtons();
}

void TCustomRadioGroup::ArrangeButtons() {
  if (FButtons.empty()) return;
  TRect r = ClientRect();
  AdjustClientRect(r);
  int cols = std::max(1, FColumns);
  // Rounds up, and the buttons fill column by column: 7 buttons in 3 columns give (7 + 2) / 3 = 3
  // rows, and button 4 lands in column 1, row 1.
  int rows = (int(FButtons.size()) + cols - 1) / cols;
  int colW = (r.Width() - 10) / cols;
  int rowH = std::max(1, r.Height() / rows);
  for (size_t i = 0; i < FButtons.size(); ++i) {
    int col = int(i) / rows, row = int(i) % rows;
    FButtons[i]->SetBounds(r.Left + 8 + col * colW, r.Top + row * rowH + (rowH - 17) / 2, colW - 4, 17);
  }
}

void TCustomRadioGroup::AlignControlsHook(const TRect&) { ArrangeButtons(); }

void TCustomRadioGroup::ButtonClick(TObject* Sender) {
  if (FUpdating) return;
  for (size_t i = 0; i < FButtons.size(); ++i)
    if (FButtons[i] == Sender && FButtons[i]->Checked()) {
      // Stored before Click so that a click handler reads the new index.
      FItemIndex = int(i);
      Click();
    }
}

void TCustomRadioGroup::SetItemIndex(int V) {
  if (ComponentState().Contains(csLoading)) {
    // While loading, the index is kept as it comes; UpdateButtons, called from Loaded, compares it
    // with the items.
    FItemIndex = V;
    return;
  }
  if (V < -1) V = -1;
  // With 3 items 9 becomes 2; with no items the result is -1, and no button is touched below.
  if (V >= FItems->Count()) V = FItems->Count() - 1;
  if (V == FItemIndex) return;
  FUpdating = true;
  if (FItemIndex >= 0) FButtons[size_t(FItemIndex)]->SetChecked(false);
  FItemIndex = V;
  if (V >= 0) FButtons[size_t(V)]->SetChecked(true);
  FUpdating = false;
}

void TCustomRadioGroup::SetColumns(int V) {
  V = std::clamp(V, 1, 16);
  if (V == FColumns) return;
  FColumns = V;
  ArrangeButtons();
  Invalidate();
}

void TCustomRadioGroup::Loaded() {
  TCustomGroupBox::Loaded();
  UpdateButtons();
}

QX_IMPLEMENT_CLASS(TCustomRadioGroup, "ExtCtrls")
QX_BEGIN_CLASS(TRadioGroup, "ExtCtrls")
PublishControl(b, pubAlign | pubCaption | pubColor | pubFont | pubTabs | pubClick | pubFocus, {clBtnFace, true, false});
b.Property("Columns", &TRadioGroup::Columns, &TRadioGroup::SetColumns).Default(1);
b.Property("ItemIndex", &TRadioGroup::ItemIndex, &TRadioGroup::SetItemIndex).Default(-1);
b.Property("Items", &TRadioGroup::Items, &TRadioGroup::SetItems);
QX_END_CLASS(TRadioGroup)
