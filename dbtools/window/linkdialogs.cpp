/*
 * Builds the two link dialogs in code and turns their control states into field lists and link
 * modes. A caller fills a dialog first, through Setup and SetMode or through SetModes and the
 * public controls, and reads the answers back from the same controls through the getters. Nothing
 * here touches a table, relation or transaction. In both dialogs a field name moves between an
 * available and a chosen list, and radio or combo positions stand for enum values, so item order
 * and the index mappings must change together.
 */
#include "dbwindow/linkdialogs.h"

#include <algorithm>

#include "dialogkit.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxmsgman.h"
#include "ui/dialogs.h"

namespace qxdbw {

using qxsdw::FillStrings;
using qxsdw::Place;
using qxsdw::StringsOf;

// Every text of both dialogs comes from message section 104, so an Id is a row of that section.
std::string DbMsg(int Id) { return qxfw::MsgText(104, Id); }

namespace {

std::vector<int> SelectedRows(TListBox* List) {
  // Rows come out in ascending order, which MoveSelected and MoveSelectedLeft rely on when they
  // delete backwards.
  std::vector<int> Rows;
  for (int I = 0; I < List->Items()->Count(); ++I)
    if (List->Selected(I)) Rows.push_back(I);
  return Rows;
}

// Appends the selected entries of From, in list order, to To and removes them from From.
void MoveSelected(TListBox* From, TListBox* To) {
  // The rows are collected before either list changes, because the indexes refer to From as it
  // stood at the start.
  const std::vector<int> Rows = SelectedRows(From);
  for (int Row : Rows) To->Items()->Add(From->Items()->Strings(Row));
  // Deleting from the highest row down keeps the remaining indexes valid. With rows 1 and 3,
  // removing 1 first would turn the old row 3 into row 2, and the second deletion would hit the
  // wrong entry.
  for (auto It = Rows.rbegin(); It != Rows.rend(); ++It) From->Items()->Delete(*It);
}

// Row is a message number for DbMsg, not a position on the form; Left and Top place the label.
TLabel* PlaceLabel(TForm* Form, const char* Name, int Row, int Left, int Top) {
  auto* L = Place<TLabel>(Form, Name, Left, Top, 90, 16);
  L->SetCaption(DbMsg(Row));
  return L;
}

} // namespace

// ---- relation dialog ----

TModeWnd::TModeWnd(TComponent* AOwner) : TForm(AOwner, 0) {
  SetName("ModeWnd");
  SetCaption(DbMsg(200));
  SetPosition(poScreenCenter);
  SetClientWidth(360);
  SetClientHeight(330);
  NameLabel = PlaceLabel(this, "NameLabel", 201, 8, 10);
  NameEdit = Place<TEdit>(this, "NameEdit", 100, 8, 250, 21);
  SelfLabel = PlaceLabel(this, "SelfLabel", 202, 8, 36);
  SelfEdit = Place<TEdit>(this, "SelfEdit", 100, 34, 250, 21);
  SelfEdit->SetReadOnly(true);
  RelLabel = PlaceLabel(this, "RelLabel", 203, 8, 62);
  RelEdit = Place<TEdit>(this, "RelEdit", 100, 60, 250, 21);
  RelEdit->SetReadOnly(true);
  ModeLabel = PlaceLabel(this, "ModeLabel", 204, 8, 88);
  Modebox = Place<TComboBox>(this, "Modebox", 100, 86, 120, 21);
  Modebox->SetStyle(csDropDownList);
  // The item order is the contract with Mode and SetMode: 0 is relDisable, 1 rel1toM, 2 relMto1.
  FillStrings(Modebox->Items(), {"disable", "1 to M", "M to 1"});
  Modebox->SetItemIndex(0);
  Modebox->OnChange = TNotifyEvent::Bind<&TModeWnd::ModeChange>(this);
  DelLabel = PlaceLabel(this, "DelLabel", 205, 230, 88);
  DelmodeBtn = Place<TCheckBox>(this, "DelmodeBtn", 320, 88, 20, 17);
  // Matches the initial "disable" entry, since the check box is enabled only for 1 to M.
  DelmodeBtn->SetEnabled(false);
  AvailLabel = PlaceLabel(this, "AvailLabel", 206, 8, 116);
  SelectLabel = PlaceLabel(this, "SelectLabel", 207, 210, 116);
  allList = Place<TListBox>(this, "allList", 8, 134, 140, 150);
  allList->SetMultiSelect(true);
  SelList = Place<TListBox>(this, "SelList", 210, 134, 140, 150);
  SelList->SetMultiSelect(true);
  allList->OnDblClick = TNotifyEvent::Bind<&TModeWnd::ListDblClick>(this);
  SelList->OnDblClick = TNotifyEvent::Bind<&TModeWnd::ListDblClick>(this);
  // The three arrays run in parallel, one index per button. The tops step by 34 from 140, so the
  // last button sits at 140 + 3 * 34 = 242, beside the lists that end at 284.
  const char* Names[4] = {"srbtn", "arBtn", "slbtn", "albtn"};
  const char* Texts[4] = {">", ">>", "<", "<<"};
  TButton** Buttons[4] = {&srbtn, &arBtn, &slbtn, &albtn};
  for (int I = 0; I < 4; ++I) {
    *Buttons[I] = Place<TButton>(this, Names[I], 158, 140 + I * 34, 42, 25);
    (*Buttons[I])->SetCaption(Texts[I]);
    (*Buttons[I])->OnClick = TNotifyEvent::Bind<&TModeWnd::ButtonClick>(this);
  }
  BottomPanel = Place<TPanel>(this, "BottomPanel", 0, 290, 360, 40);
  BottomPanel->SetAlign(alBottom);
  BottomPanel->SetBevelOuter(bvNone);
  BottomPanel->SetCaption("");
  // Both buttons start at left 0 inside the panel; Resize gives them their real places.
  OKBtn = Place<TButton>(BottomPanel, "OKBtn", 0, 5, 75, 25);
  OKBtn->SetCaption(DbMsg(8));
  OKBtn->SetDefault(true);
  OKBtn->SetModalResult(mrOk);
  CancelBtn = Place<TButton>(BottomPanel, "CancelBtn", 0, 5, 75, 25);
  CancelBtn->SetCaption(DbMsg(55));
  CancelBtn->SetCancel(true);
  CancelBtn->SetModalResult(mrCancel);
  // Lays the buttons out now that they and the panel exist; earlier calls return at the null test.
  Resize();
}

// Both buttons 5 pixels from the panel's top, with equal gaps of a third of the spare width.
void TModeWnd::Resize() {
  TForm::Resize();
  // Resize can run while the constructor is still setting the form's size, before these controls
  // are made.
  if (!OKBtn || !CancelBtn || !BottomPanel) return;
  CancelBtn->SetBounds(CancelBtn->Left(), 5, OKBtn->Width(), OKBtn->Height());
  BottomPanel->SetHeight(OKBtn->Height() + 10);
  // With a panel 360 wide and buttons of 75, the gap is (360 - 150) / 3 = 70: OK starts at 70,
  // Cancel at 2 * 70 + 75 = 215, and 70 remain on the right.
  const int Gap = (BottomPanel->ClientWidth() - 2 * OKBtn->Width()) / 3;
  OKBtn->SetBounds(Gap, 5, OKBtn->Width(), OKBtn->Height());
  CancelBtn->SetBounds(2 * Gap + OKBtn->Width(), 5, OKBtn->Width(), OKBtn->Height());
}

void TModeWnd::Setup(const std::vector<std::string>& FullList, const std::vector<std::string>& RelFields,
                     const std::vector<std::string>& Fields) {
  // Kept as the reference order for the moves to the left; the two lists shown are filled
  // separately and are not checked against it.
  FFullList = FullList;
  FillStrings(SelList->Items(), RelFields);
  FillStrings(allList->Items(), Fields);
}

// The result follows the order in which fields were added to the list, not the table's field
// order, because moves to the right append at the end.
std::vector<std::string> TModeWnd::RelFields() const { return StringsOf(SelList->Items()); }
std::vector<std::string> TModeWnd::Fields() const { return StringsOf(allList->Items()); }

TRelMode TModeWnd::Mode() const {
  switch (Modebox->ItemIndex()) {
    case 1: return rel1toM;
    case 2: return relMto1;
    // Also covers a combo box with no selection, index -1.
    default: return relDisable;
  }
}

void TModeWnd::SetMode(TRelMode Mode) {
  Modebox->SetItemIndex(Mode == rel1toM ? 1 : Mode == relMto1 ? 2 : 0);
  // Set here directly, so the check box agrees with the mode whether or not setting the index
  // raises OnChange.
  DelmodeBtn->SetEnabled(Mode == rel1toM);
}

void TModeWnd::ModeChange(TObject*) { DelmodeBtn->SetEnabled(Mode() == rel1toM); }

void TModeWnd::MoveSelectedRight() { MoveSelected(allList, SelList); }

void TModeWnd::MoveAllRight() {
  for (int I = 0; I < allList->Items()->Count(); ++I) SelList->Items()->Add(allList->Items()->Strings(I));
  allList->Items()->Clear();
}

void TModeWnd::MoveSelectedLeft() {
  // "Fields" becomes the entries of the full list that were in it or among the removed ones.
  std::vector<std::string> Back = Fields();
  // Unlike a move to the right, the available list is rebuilt in master order. With a full list A,
  // B, C, D, available B and chosen D, A, moving A back collects B, A and shows A, B. Names absent
  // from FFullList do not reappear.
  const std::vector<int> Rows = SelectedRows(SelList);
  for (int Row : Rows) Back.push_back(SelList->Items()->Strings(Row));
  for (auto It = Rows.rbegin(); It != Rows.rend(); ++It) SelList->Items()->Delete(*It);
  std::vector<std::string> Ordered;
  for (const std::string& F : FFullList)
    if (std::find(Back.begin(), Back.end(), F) != Back.end()) Ordered.push_back(F);
  FillStrings(allList->Items(), Ordered);
}

void TModeWnd::MoveAllLeft() {
  SelList->Items()->Clear();
  // Restores the whole full list, whatever was available before.
  FillStrings(allList->Items(), FFullList);
}

void TModeWnd::ButtonClick(TObject* Sender) {
  if (Sender == srbtn) MoveSelectedRight();
  if (Sender == arBtn) MoveAllRight();
  if (Sender == slbtn) MoveSelectedLeft();
  if (Sender == albtn) MoveAllLeft();
}

void TModeWnd::ListDblClick(TObject* Sender) {
  // A double click moves every selected row of the list, exactly as the matching button does.
  if (Sender == allList) MoveSelectedRight();
  if (Sender == SelList) MoveSelectedLeft();
}

// ---- transaction dialog ----

TTransWnd::TTransWnd(TComponent* AOwner) : TForm(AOwner, 0) {
  SetName("TransWnd");
  SetCaption(DbMsg(250));
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(440);
  SetClientHeight(400);
  Label1 = PlaceLabel(this, "Label1", 251, 8, 10);
  STEdit = Place<TEdit>(this, "STEdit", 8, 28, 200, 21);
  STEdit->SetReadOnly(true);
  Label5 = PlaceLabel(this, "Label5", 206, 8, 56);
  AFMemo = Place<TListBox>(this, "AFMemo", 8, 74, 90, 120);
  AFMemo->SetMultiSelect(true);
  Label6 = PlaceLabel(this, "Label6", 252, 140, 56);
  SFMemo = Place<TListBox>(this, "SFMemo", 140, 74, 90, 120);
  SFMemo->SetMultiSelect(true);
  AFMemo->OnDblClick = TNotifyEvent::Bind<&TTransWnd::ListDblClick>(this);
  SFMemo->OnDblClick = TNotifyEvent::Bind<&TTransWnd::ListDblClick>(this);
  SRBtn = Place<TButton>(this, "SRBtn", 104, 100, 30, 25);
  SRBtn->SetCaption(">");
  SLBtn = Place<TButton>(this, "SLBtn", 104, 134, 30, 25);
  SLBtn->SetCaption("<");
  SRBtn->OnClick = TNotifyEvent::Bind<&TTransWnd::ButtonClick>(this);
  SLBtn->OnClick = TNotifyEvent::Bind<&TTransWnd::ButtonClick>(this);
  SM = Place<TRadioGroup>(this, "SM", 8, 200, 222, 40);
  SM->SetCaption(DbMsg(253));
  SM->SetColumns(2);
  // Message 255 comes before 254 on purpose of the mapping: index 0 reads as smOne and index 1 as
  // smAll.
  FillStrings(SM->Items(), {DbMsg(255), DbMsg(254)});
  SM->SetItemIndex(0);
  Label2 = PlaceLabel(this, "Label2", 256, 240, 10);
  TTEdit = Place<TEdit>(this, "TTEdit", 240, 28, 190, 21);
  TTEdit->SetReadOnly(true);
  Label3 = PlaceLabel(this, "Label3", 257, 240, 56);
  TFComBo = Place<TComboBox>(this, "TFComBo", 240, 74, 190, 21);
  TFComBo->SetStyle(csDropDownList);
  Label4 = PlaceLabel(this, "Label4", 258, 240, 102);
  SourceComBo = Place<TComboBox>(this, "SourceComBo", 240, 120, 190, 21);
  // An editable box, so the source expression can be typed; the target field above can only be
  // picked from its list.
  SourceComBo->SetStyle(csDropDown);
  TM = Place<TRadioGroup>(this, "TM", 240, 150, 190, 90);
  TM->SetCaption(DbMsg(260));
  FillStrings(TM->Items(), {DbMsg(261), DbMsg(262), DbMsg(263), DbMsg(264)});
  TM->SetItemIndex(0);
  rgAppend = Place<TRadioGroup>(this, "rgAppend", 8, 248, 222, 90);
  rgAppend->SetCaption(DbMsg(259));
  FillStrings(rgAppend->Items(), {DbMsg(270), DbMsg(271), DbMsg(272)});
  // Index 1 is amException, the same value AppendMode falls back to.
  rgAppend->SetItemIndex(1);
  rgreplace = Place<TRadioGroup>(this, "rgreplace", 240, 248, 190, 90);
  rgreplace->SetCaption(DbMsg(273));
  FillStrings(rgreplace->Items(), {DbMsg(274), DbMsg(275)});
  rgreplace->SetItemIndex(0);
  // Has no modal result of its own, unlike Cancel: ButtonClick sets mrOk only after CheckOk
  // passes, otherwise the dialog would close with incomplete input.
  okBtn = Place<TButton>(this, "okBtn", 60, 360, 80, 25);
  okBtn->SetCaption(DbMsg(8));
  okBtn->SetDefault(true);
  CancelBtn = Place<TButton>(this, "CancelBtn", 180, 360, 80, 25);
  CancelBtn->SetCaption(DbMsg(55));
  CancelBtn->SetCancel(true);
  CancelBtn->SetModalResult(mrCancel);
  btnHelp = Place<TButton>(this, "btnHelp", 300, 360, 80, 25);
  btnHelp->SetCaption(DbMsg(265));
  okBtn->OnClick = TNotifyEvent::Bind<&TTransWnd::ButtonClick>(this);
  btnHelp->OnClick = TNotifyEvent::Bind<&TTransWnd::ButtonClick>(this);
}

void TTransWnd::MoveToSeek() { MoveSelected(AFMemo, SFMemo); }
void TTransWnd::MoveFromSeek() { MoveSelected(SFMemo, AFMemo); }

bool TTransWnd::CheckOk() {
  // The tests stop at the first failure, so one click shows at most one message.
  if (SFMemo->Items()->Count() == 0) {
    ShowMessage(DbMsg(267));
    return false;
  }
  if (SourceComBo->Text().empty()) {
    ShowMessage(DbMsg(268));
    return false;
  }
  // Requires a picked entry, as the index is -1 while nothing is chosen.
  if (TFComBo->ItemIndex() < 0 || TFComBo->Text().empty()) {
    ShowMessage(DbMsg(269));
    return false;
  }
  return true;
}

TQXTransActionMode TTransWnd::TransMode() const {
  switch (TM->ItemIndex()) {
    case 1: return tmDec;
    case 2: return tmReplace;
    case 3: return tmDisabled;
    // Index 0 and no selection both give tmInc.
    default: return tmInc;
  }
}

TQXAppendMode TTransWnd::AppendMode() const {
  switch (rgAppend->ItemIndex()) {
    case 0: return amAuto;
    case 2: return amIgnore;
    default: return amException;
  }
}

void TTransWnd::SetModes(TQXSeekMode Seek, TQXTransActionMode Trans, TQXAppendMode Append, TQXReplaceMode Replace) {
  // The inverse of the four getters: tmReplace selects index 2, which TransMode reads back as
  // tmReplace. Values not named here land on the index of the getter's own default.
  SM->SetItemIndex(Seek == smAll ? 1 : 0);
  TM->SetItemIndex(Trans == tmDec ? 1 : Trans == tmReplace ? 2 : Trans == tmDisabled ? 3 : 0);
  rgAppend->SetItemIndex(Append == amAuto ? 0 : Append == amIgnore ? 2 : 1);
  rgreplace->SetItemIndex(Replace == rmDiff ? 1 : 0);
}

void TTransWnd::ButtonClick(TObject* Sender) {
  if (Sender == SRBtn) MoveToSeek();
  if (Sender == SLBtn) MoveFromSeek();
  if (Sender == okBtn && CheckOk()) SetModalResult(mrOk);
  if (Sender == btnHelp) ShowMessage(DbMsg(266));
}

void TTransWnd::ListDblClick(TObject* Sender) {
  if (Sender == AFMemo) MoveToSeek();
  if (Sender == SFMemo) MoveFromSeek();
}

QX_BEGIN_CLASS(TModeWnd, "RelMode")
QX_END_CLASS(TModeWnd)

QX_BEGIN_CLASS(TTransWnd, "TransWnd")
QX_END_CLASS(TTransWnd)

} // namespace qxdbw
