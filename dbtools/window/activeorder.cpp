/*
 * Builds a dialog that lists a form's data sets and lets the user reorder them with four buttons
 * or by dragging. Both ways end in SwapEntries, which exchanges two rows of the list box and at
 * once makes the same exchange in the form's own order, so row numbers and order indexes must stay
 * in step. Because the form changes while the dialog is open, OK has nothing left to write, and
 * Cancel puts back the order saved by the constructor.
 */
#include "dbwindow/activeorder.h"

#include "dbwindow/linkdialogs.h"
#include "dialogkit.h"
#include "forms/qxforms.h"
#include "qxfw/qxlayout.h"

namespace qxdbw {

using qxsdw::Place;

TActiveOrderFrm::TActiveOrderFrm(TComponent* AOwner, qxforms::TQXCustomForm* Form) : TForm(AOwner, 0), FForm(Form) {
  SetName("ActiveOrderFrm");
  SetPosition(poScreenCenter);
  SetClientWidth(300);
  SetClientHeight(240);
  RightPanel = Place<TPanel>(this, "RightPanel", 200, 0, 100, 240);
  RightPanel->SetAlign(alRight);
  RightPanel->SetCaption("");
  RightPanel->SetBevelOuter(bvNone);
  LowerPanel = Place<TPanel>(RightPanel, "LowerPanel", 0, 160, 100, 80);
  LowerPanel->SetAlign(alBottom);
  LowerPanel->SetCaption("");
  UpperPanel = Place<TPanel>(RightPanel, "UpperPanel", 0, 0, 100, 160);
  UpperPanel->SetAlign(alClient);
  UpperPanel->SetCaption("");
  LeftPanel = Place<TPanel>(this, "LeftPanel", 0, 0, 200, 240);
  LeftPanel->SetAlign(alClient);
  LeftPanel->SetCaption("");
  lbxDataSet = Place<TListBox>(LeftPanel, "lbxDataSet", 0, 0, 200, 240);
  lbxDataSet->SetAlign(alClient);
  lbxDataSet->SetDragMode(dmAutomatic);
  lbxDataSet->OnDragOver = TDragOverEvent::Bind<&TActiveOrderFrm::lbxDataSetDragOver>(this);
  lbxDataSet->OnDragDrop = TDragDropEvent::Bind<&TActiveOrderFrm::lbxDataSetDragDrop>(this);
  const char* Names[4] = {"btnTop", "btnPrev", "btnNext", "btnBottom"};
  TButton** Moves[4] = {&btnTop, &btnPrev, &btnNext, &btnBottom};
  // The tops start at 10, 45, 80 and 115 and the captions are messages 402 to 405; Resize spreads
  // the buttons again later.
  for (int I = 0; I < 4; ++I) {
    *Moves[I] = Place<TButton>(UpperPanel, Names[I], 15, 10 + I * 35, 70, 25);
    (*Moves[I])->SetCaption(DbMsg(402 + I));
    (*Moves[I])->OnClick = TNotifyEvent::Bind<&TActiveOrderFrm::MoveClick>(this);
  }
  btnOK = Place<TButton>(LowerPanel, "btnOK", 15, 10, 70, 25);
  btnOK->SetCaption(DbMsg(8));
  btnOK->SetDefault(true);
  btnOK->SetModalResult(mrOk);
  btnCancel = Place<TButton>(LowerPanel, "btnCancel", 15, 45, 70, 25);
  btnCancel->SetCaption(DbMsg(55));
  btnCancel->SetCancel(true);
  btnCancel->SetModalResult(mrCancel);
  btnCancel->OnClick = TNotifyEvent::Bind<&TActiveOrderFrm::btnCancelClick>(this);
  SetCaption(DbMsg(401));
  // The form's active order, and a copy for Cancel.
  if (FForm)
    for (int I = 0; I < FForm->DataSetOrder()->Count(); ++I) {
      auto* D = static_cast<TQXDataset*>(FForm->DataSetOrder()->Get(I));
      FSaved.push_back(D);
      lbxDataSet->Items()->Add(D->Name());
    }
  TControl* Buttons[] = {btnTop, btnPrev, btnNext, btnBottom, btnOK, btnCancel};
  qxfw::SameSizeButtons(Buttons);
  Resize();
  // The width ends 15 pixels past the buttons; at their first width of 70 that is 200 + 15 + 70 +
  // 15 = 300.
  SetClientWidth(RightPanel->Left() + btnTop->Left() + btnTop->Width() + 15);
}

void TActiveOrderFrm::Resize() {
  TForm::Resize();
  // Sizing in the constructor can lead here before the controls exist. btnCancel is made last, so
  // once it is set the others are too.
  if (!btnCancel) return;
  btnTop->SetLeft(15);
  btnOK->SetLeft(15);
  TControl* Moves[] = {btnTop, btnPrev, btnNext, btnBottom};
  TControl* Ends[] = {btnOK, btnCancel};
  qxfw::LeftAlignToFirst(Moves);
  qxfw::LeftAlignToFirst(Ends);
  qxfw::SpreadVertically(Moves, UpperPanel->ClientHeight());
  qxfw::SpreadVertically(Ends, LowerPanel->ClientHeight());
}

// Both rows must exist and Delta must not be 0; the callers check this. Moving D of A B C D to the
// top gives D B C A: D goes to 0, leaving D A B C, then A, now at 1, goes to 3.
void TActiveOrderFrm::SwapEntries(int I, int Delta) {
  const int J = I + Delta;
  TStrings* Items = lbxDataSet->Items();
  const std::string A = Items->Strings(I), B = Items->Strings(J);
  Items->Put(I, B);
  Items->Put(J, A);
  if (FForm) {
    TList* Order = FForm->DataSetOrder();
    auto* Moved = static_cast<TQXDataset*>(Order->Get(I));
    Moved->SetActiveOrder(J);
    // The data set that now stands next to J on I's side goes to I.
    const int Next = Delta <= 0 ? J + 1 : J - 1;
    static_cast<TQXDataset*>(Order->Get(Next))->SetActiveOrder(I);
    if (FForm->Designer()) FForm->Designer()->Modified();
  }
  lbxDataSet->SetItemIndex(J);
}

// Puts the saved pointers back, so the data sets must outlive the dialog. Closing is left to the
// button's modal result.
void TActiveOrderFrm::btnCancelClick(TObject*) {
  if (!FForm) return;
  TList* Order = FForm->DataSetOrder();
  Order->Clear();
  for (TQXDataset* D : FSaved) Order->Add(D);
}

// With entries but no selection, row 0 is selected and returned; -1 comes back only for an empty
// list.
int TActiveOrderFrm::SelectedEntry() {
  const int Count = lbxDataSet->Items()->Count();
  if (Count == 0) return -1;
  int I = lbxDataSet->ItemIndex();
  if (I < 0) I = 0;
  if (I >= Count) I = Count - 1;
  lbxDataSet->SetItemIndex(I);
  return I;
}

void TActiveOrderFrm::MoveClick(TObject* Sender) {
  const int I = SelectedEntry();
  if (I < 0) return;
  const int Last = lbxDataSet->Items()->Count() - 1;
  if (Sender == btnTop && I > 0) SwapEntries(I, -I);
  if (Sender == btnPrev && I > 0) SwapEntries(I, -1);
  if (Sender == btnNext && I < Last) SwapEntries(I, 1);
  if (Sender == btnBottom && I < Last) SwapEntries(I, Last - I);
}

void TActiveOrderFrm::lbxDataSetDragOver(TObject*, TObject* Source, int X, int Y, TDragState, bool& Accept) {
  const int Row = lbxDataSet->ItemAtPos(TPoint{X, Y}, true);
  Accept = Source == lbxDataSet && Row >= 0 && Row != lbxDataSet->ItemIndex();
}

void TActiveOrderFrm::lbxDataSetDragDrop(TObject*, TObject* Source, int X, int Y) {
  // With true, a point below the last entry gives -1, so a drop on empty space does nothing.
  const int Row = lbxDataSet->ItemAtPos(TPoint{X, Y}, true);
  const int I = lbxDataSet->ItemIndex();
  if (Source != lbxDataSet || Row < 0 || I < 0 || Row == I) return;
  SwapEntries(I, Row - I);
}

QX_BEGIN_CLASS(TActiveOrderFrm, "ModifyActiveOrder")
QX_END_CLASS(TActiveOrderFrm)

} // namespace qxdbw
