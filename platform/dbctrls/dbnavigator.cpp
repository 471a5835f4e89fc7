// TDBNavigator: buttons over a data link that follow the data set's state.
#include "dbctrls/dbnavigator.h"

#include "db/dataset.h"
#include "ui/dialogs.h"

namespace {
// Text faces of the buttons (no bitmap resources here).
constexpr const char* kFaces[] = {"|<", "<", ">", ">|", "+", "-", "^", "OK", "X", "R"};
// Runs parallel to kFaces: the constructor uses one index for both and casts it to TNavigateBtn,
// so the order of all three must agree. Index 5, for example, gives "-" and "Delete record".
constexpr const char* kHints[] = {"First record",  "Prior record", "Next record", "Last record", "Insert record",
                                  "Delete record", "Edit record",  "Post edit",   "Cancel edit", "Refresh data"};
} // namespace

// All three link events lead to the same full recomputation, so the buttons do not depend on which
// event came or in what order.
void TNavDataLink::EditingChanged() { FNavigator->UpdateButtons(); }
void TNavDataLink::DataSetChanged() { FNavigator->UpdateButtons(); }
void TNavDataLink::ActiveChanged() { FNavigator->UpdateButtons(); }

TDBNavigator::TDBNavigator(TComponent* AOwner) : TCustomPanel(AOwner), FDataLink(std::make_unique<TNavDataLink>(this)) {
  FVisibleButtons =
      TButtonSet{nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh};
  SetBevelOuter(bvNone);
  SetCaption("");
  for (size_t I = 0; I < FButtons.size(); ++I) {
    // The navigator is the owner and frees the buttons; FButtons only refers to them.
    auto* B = new TNavButton(this);
    B->Index = static_cast<TNavigateBtn>(I);
    B->SetCaption(kFaces[I]);
    B->SetHint(kHints[I]);
    B->SetShowHint(true);
    B->SetParent(this);
    B->OnClick = TNotifyEvent::Bind<&TDBNavigator::ButtonClick>(this);
    FButtons[I] = B;
  }
  SetBounds(Left(), Top(), 240, 25);
  LayoutButtons();
  UpdateButtons();
}

TDBNavigator::~TDBNavigator() {
  // Emptied before the detach, which may call back into UpdateButtons; the null test there then
  // skips every button.
  FButtons.fill(nullptr);
  FDataLink->SetDataSource(nullptr);
}

void TDBNavigator::SetDataSource(TDataSource* Value) {
  FDataLink->SetDataSource(Value);
  if (Value) Value->FreeNotification(this);
  UpdateButtons();
}

void TDBNavigator::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomPanel::Notification(AComponent, Operation);
  if (Operation == opRemove && FDataLink && AComponent == FDataLink->DataSource()) {
    FDataLink->SetDataSource(nullptr);
    UpdateButtons();
  }
}

void TDBNavigator::SetVisibleButtons(TButtonSet Value) {
  FVisibleButtons = Value;
  // Hidden buttons stay in FButtons, so lookups by index keep working; LayoutButtons then closes
  // the gaps.
  for (TNavButton* B : FButtons) B->SetVisible(Value.Contains(B->Index));
  LayoutButtons();
}

void TDBNavigator::Resize() {
  TCustomPanel::Resize();
  LayoutButtons();
}

// The visible buttons share the width; the last one takes what the division leaves.
void TDBNavigator::LayoutButtons() {
  if (ComponentState().Contains(csDestroying)) return;
  int Count = 0;
  for (TNavButton* B : FButtons)
    if (B && FVisibleButtons.Contains(B->Index)) ++Count;
  // Also guards the division below against zero.
  if (Count == 0) return;
  int W = ClientWidth() / Count, X = 0, Seen = 0;
  for (TNavButton* B : FButtons) {
    if (!B || !FVisibleButtons.Contains(B->Index)) continue;
    ++Seen;
    // With ten buttons in a width of 245, W is 24: nine buttons take 216 and the last gets the
    // remaining 29.
    int Width = Seen == Count ? ClientWidth() - X : W;
    B->SetBounds(X, 0, Width, ClientHeight());
    X += W;
  }
}

void TDBNavigator::UpdateButtons() {
  // The buttons go before the link does.
  if (ComponentState().Contains(csDestroying)) return;
  // DS stays null while the link is inactive, so each use below has to come after a test of Active
  // or CanModify.
  TDataSet* DS = FDataLink->Active() ? FDataLink->DataSet() : nullptr;
  bool Active = DS != nullptr;
  bool Editing = Active && (DS->State() == dsEdit || DS->State() == dsInsert);
  bool CanModify = Active && DS->CanModify() && !FDataLink->ReadOnly();
  bool UpEnable = Active && !DS->Bof(), DnEnable = Active && !DS->Eof();
  auto Set = [&](TNavigateBtn I, bool E) {
    if (FButtons[static_cast<size_t>(I)]) FButtons[static_cast<size_t>(I)]->SetEnabled(E);
  };
  Set(nbFirst, UpEnable);
  Set(nbPrior, UpEnable);
  Set(nbNext, DnEnable);
  Set(nbLast, DnEnable);
  Set(nbInsert, CanModify);
  // Bof and Eof both true means there are no records, hence nothing to delete. CanModify comes
  // first because it is false when DS is null.
  Set(nbDelete, CanModify && !(DS->Bof() && DS->Eof()));
  Set(nbEdit, CanModify && !Editing);
  Set(nbPost, CanModify && Editing);
  Set(nbCancel, CanModify && Editing);
  Set(nbRefresh, Active);
}

void TDBNavigator::ButtonClick(TObject* Sender) {
  if (auto* B = dynamic_cast<TNavButton*>(Sender)) BtnClick(B->Index);
}

void TDBNavigator::BtnClick(TNavigateBtn Index) {
  TNavButton* B = Button(Index);
  TDataSet* DS = FDataLink->Active() ? FDataLink->DataSet() : nullptr;
  // The enabled state set by UpdateButtons decides whether the operation is allowed, so no case
  // repeats the state checks.
  if (DS && B->Enabled()) {
    switch (Index) {
      case nbFirst: DS->First(); break;
      case nbPrior: DS->Prior(); break;
      case nbNext: DS->Next(); break;
      case nbLast: DS->Last(); break;
      case nbInsert: DS->Insert(); break;
      case nbDelete:
        // With confirmation off the dialog is skipped altogether; with it on, any answer but OK
        // keeps the record.
        if (!FConfirmDelete || MessageDlg("Delete record?", mtConfirmation, mbOKCancel, 0) == mrOk) DS->Delete();
        break;
      case nbEdit: DS->Edit(); break;
      case nbPost: DS->Post(); break;
      case nbCancel: DS->Cancel(); break;
      case nbRefresh: DS->Refresh(); break;
    }
    // An exception from the data set call leaves the method before this line, and OnClick does not
    // run either.
    UpdateButtons();
  }
  // Fires after the operation, and also when the link is inactive, the button disabled or the
  // deletion declined, so a handler cannot take it as proof that the data set changed.
  if (OnClick) OnClick(this, Index);
}

// The button and link classes are registered without properties of their own; the navigator sets
// them up in code.
QX_BEGIN_CLASS(TNavButton, "DBCtrls")
QX_END_CLASS(TNavButton)
QX_BEGIN_CLASS(TNavDataLink, "DBCtrls")
QX_END_CLASS(TNavDataLink)
QX_BEGIN_CLASS(TDBNavigator, "DBCtrls")
PublishControl(b, pubAlign | pubDrag | pubStartDrag, {clBtnFace, false, true});
b.Property("ConfirmDelete", &TDBNavigator::ConfirmDelete, &TDBNavigator::SetConfirmDelete).Default(true);
b.Property("DataSource", &TDBNavigator::DataSource, &TDBNavigator::SetDataSource);
b.Property("VisibleButtons", &TDBNavigator::VisibleButtons, &TDBNavigator::SetVisibleButtons);
QX_END_CLASS(TDBNavigator)
