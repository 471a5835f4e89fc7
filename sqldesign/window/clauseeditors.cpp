// The GROUP BY and ORDER BY editors over the model's TSQLGroupEdit and TSQLOrderEdit.
#include "sqlwindow/clauseeditors.h"

#include "dialogkit.h"
#include "sqldesign/sqlmsg.h"

namespace qxsdw {

QX_IMPLEMENT_CLASS(TClauseEditor, "SQLGrpEditor")
QX_IMPLEMENT_CLASS(TGrpEditor, "SQLGrpEditor")
QX_IMPLEMENT_CLASS(TOrdEditor, "SQLOrdEditor")

using qxsd::SQLMsg;

// ---- both editors ----

void TClauseEditor::Build(const char* name, int caption, const char* targetName) {
  // Runs from the derived constructors, which supply the name of the right-hand list and then keep
  // FTarget under a name of their own.
  SetName(name);
  SetupToolDialog(this, SQLMsg(caption), 392, 310);
  // Has to follow SetupToolDialog, which sets a fixed border.
  SetBorderStyle(bsSizeToolWin);
  Label1 = Place<TLabel>(this, "Label1", 8, 4, 160, 16);
  Label1->SetCaption(SQLMsg(98));
  Label2 = Place<TLabel>(this, "Label2", 216, 4, 160, 16);
  Label2->SetCaption(SQLMsg(99));
  lstSource = Place<TListBox>(this, "lstSource", 8, 22, 168, 220);
  FTarget = Place<TListBox>(this, targetName, 216, 22, 168, 220);
  btnAdd = Place<TSpeedButton>(this, "btnAdd", 184, 90, 24, 24);
  btnAdd->SetCaption(">");
  btnAdd->SetHint(SQLMsg(75));
  // Both buttons start disabled; ListEnter enables one once its list has a selected row.
  btnAdd->SetEnabled(false);
  btnRemove = Place<TSpeedButton>(this, "btnRemove", 184, 122, 24, 24);
  btnRemove->SetCaption("<");
  btnRemove->SetHint(SQLMsg(76));
  btnRemove->SetEnabled(false);
  PlaceOkCancel(this, btnOk, "btnOk", btnCancel, "btnCancel", 216, 276);
  btnAdd->OnClick = TNotifyEvent::Bind<&TClauseEditor::btnAddClick>(this);
  btnRemove->OnClick = TNotifyEvent::Bind<&TClauseEditor::btnRemoveClick>(this);
  // Copies the handler, so the buttons' OnClick must already be set. A double click then moves an
  // entry just as the button does.
  lstSource->OnDblClick = btnAdd->OnClick;
  FTarget->OnDblClick = btnRemove->OnClick;
  for (TListBox* l : {lstSource, FTarget}) {
    l->OnEnter = TNotifyEvent::Bind<&TClauseEditor::ListEnter>(this);
    // Clicking a row runs the same check as entering the list, since the selection may have
    // changed without a change of focus.
    l->OnClick = l->OnEnter;
    l->OnExit = TNotifyEvent::Bind<&TClauseEditor::ListExit>(this);
  }
  btnOk->OnClick = TNotifyEvent::Bind<&TClauseEditor::OkClick>(this);
}

// The list row serves directly as the index into the edit model, so ShowLists must keep both in
// the same order. Refilling can lose the selection, hence the final ListEnter, which sets the
// button again.
void TClauseEditor::btnAddClick(TObject*) {
  int i = lstSource->ItemIndex();
  if (i < 0) return;
  AddEntry(i);
  ShowLists();
  ListEnter(lstSource);
}

void TClauseEditor::btnRemoveClick(TObject*) {
  int i = FTarget->ItemIndex();
  if (i < 0) return;
  RemoveEntry(i);
  ShowLists();
  ListEnter(FTarget);
}

// Sender must be one of the two list boxes: the cast is unchecked. The add and remove handlers
// also call this directly.
void TClauseEditor::ListEnter(TObject* Sender) {
  auto* list = static_cast<TListBox*>(Sender);
  (list == lstSource ? btnAdd : btnRemove)->SetEnabled(list->Items()->Count() > 0 && list->ItemIndex() >= 0);
}

// Speed buttons take no focus, so clicking one does not leave the list and disable the button
// before the click arrives.
void TClauseEditor::ListExit(TObject* Sender) { (Sender == lstSource ? btnAdd : btnRemove)->SetEnabled(false); }

// The clause-specific write-back is in Accept.
void TClauseEditor::OkClick(TObject*) { Accept(); }

// ---- group editor ----

TGrpEditor::TGrpEditor(TComponent* AOwner) : TClauseEditor(AOwner) {
  Build("GrpEditor", 103, "lstGroup");
  lstGroup = FTarget;
}

void TGrpEditor::Setup(qxsd::TSQLDesigner* Window, qxsd::TSQLGroupList* GroupList) {
  // The edit model must be loaded first, because ShowLists only copies from it.
  FEdit.Setup(Window, GroupList);
  ShowLists();
}

void TGrpEditor::ShowLists() {
  FillStrings(lstSource->Items(), FEdit.Source);
  FillStrings(lstGroup->Items(), FEdit.Group);
}

// ---- order editor ----

TOrdEditor::TOrdEditor(TComponent* AOwner) : TClauseEditor(AOwner) {
  Build("OrdEditor", 97, "lstOrder");
  lstOrder = FTarget;
  // Owner drawing is what makes the list call DrawOrderRow.
  lstOrder->SetStyle(lbOwnerDrawFixed);
  lstOrder->OnDrawItem = TDrawItemEvent::Bind<&TOrdEditor::DrawOrderRow>(this);
  lstOrder->OnMouseDown = TMouseEvent::Bind<&TOrdEditor::OrderMouseDown>(this);
  chkUseNumber = Place<TCheckBox>(this, "chkUseNumber", 8, 250, 300, 18);
  chkUseNumber->SetCaption(SQLMsg(100));
  // The form owns the menu and its items, so nothing deletes them explicitly.
  PopupMenu1 = new TPopupMenu(this);
  PopupMenu1->SetName("PopupMenu1");
  PopupMenu1->OnPopup = TNotifyEvent::Bind<&TOrdEditor::PopupMenu1Popup>(this);
  mnuAsc = new TMenuItem(this);
  mnuAsc->SetName("mnuAsc");
  mnuAsc->SetCaption(SQLMsg(101));
  mnuAsc->OnClick = TNotifyEvent::Bind<&TOrdEditor::mnuAscClick>(this);
  mnuDesc = new TMenuItem(this);
  mnuDesc->SetName("mnuDesc");
  mnuDesc->SetCaption(SQLMsg(102));
  mnuDesc->OnClick = TNotifyEvent::Bind<&TOrdEditor::mnuDescClick>(this);
  PopupMenu1->Items()->Add(mnuAsc);
  PopupMenu1->Items()->Add(mnuDesc);
}

void TOrdEditor::Setup(qxsd::TSQLDesigner* Window, qxsd::TSQLOrderBy* OrderBy) {
  FEdit.Setup(Window, OrderBy);
  // The check box is read back only in Accept; toggling it does not touch the edit model until
  // then.
  chkUseNumber->SetChecked(FEdit.UseNumber);
  ShowLists();
}

// Accepts any row number, including the -1 of a list without a selection, and returns false when
// there is no such row.
bool TOrdEditor::Ascending(int Row) const {
  return Row >= 0 && size_t(Row) < FEdit.Rows.size() && FEdit.Rows[size_t(Row)].second;
}

void TOrdEditor::ShowLists() {
  FillStrings(lstSource->Items(), FEdit.Source);
  std::vector<std::string> rows;
  // The list receives only the texts. The direction stays in FEdit.Rows and is looked up by row
  // number when drawing, so the two must have the same order.
  for (const auto& r : FEdit.Rows) rows.push_back(r.first);
  FillStrings(lstOrder->Items(), rows);
}

// A right button on a row selects it and offers the direction menu; elsewhere no menu.
void TOrdEditor::OrderMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
  if (Button != mbRight) return;
  int row = lstOrder->ItemAtPos(TPoint{X, Y}, true);
  // The menu commands act on the selected row, so the row under the mouse has to be selected
  // before the menu opens.
  if (row >= 0) lstOrder->SetItemIndex(row);
  // Null also removes the menu left over from an earlier click on a row.
  lstOrder->SetPopupMenu(row >= 0 ? PopupMenu1 : nullptr);
}

void TOrdEditor::PopupMenu1Popup(TObject*) {
  // One of the two items is always checked; with no row selected it is the descending one.
  bool up = Ascending(lstOrder->ItemIndex());
  mnuAsc->SetChecked(up);
  mnuDesc->SetChecked(!up);
}

void TOrdEditor::SetDirection(bool Ascending) {
  int row = lstOrder->ItemIndex();
  if (row < 0 || size_t(row) >= FEdit.Rows.size()) return;
  FEdit.Rows[size_t(row)].second = Ascending;
  // The text does not change, so repainting for the new arrow is enough and the selection
  // survives.
  lstOrder->Invalidate();
}

void TOrdEditor::mnuAscClick(TObject*) { SetDirection(true); }
void TOrdEditor::mnuDescClick(TObject*) { SetDirection(false); }

// The direction as a small arrow at the row's left: up for ascending, down for descending.
void TOrdEditor::DrawOrderRow(TObject*, int Index, TRect Rect, TOwnerDrawState State) {
  bool up = Ascending(Index);
  DrawMarkedRow(lstOrder, Index, Rect, State, [up](TCanvas* c, int x, int y) {
    // The pen takes the fill colour, replacing the one DrawMarkedRow set. The arrow reaches 10
    // pixels right of x, which is 1 pixel inside the row, and so stays clear of the text at 14.
    c->Brush().SetColor(up ? clGreen : clRed);
    c->Pen().SetColor(c->Brush().GetColor());
    if (up)
      c->Polygon({{x + 5, y}, {x + 10, y + 9}, {x, y + 9}});
    else
      c->Polygon({{x, y}, {x + 10, y}, {x + 5, y + 9}});
  });
}

void TOrdEditor::Accept() {
  // Copied first, so that FEdit.Accept works with the current state of the check box.
  FEdit.UseNumber = chkUseNumber->Checked();
  FEdit.Accept();
}

} // namespace qxsdw
