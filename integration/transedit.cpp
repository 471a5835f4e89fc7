// The translation editor: the dialog over a translation component's entries
// and group texts, and the two editors that open it.
#include "integration/transedit.h"

#include "forms/translng.h"
#include "qxfw/qxlayout.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxstrgrid.h"
#include "qxfw/qxsystem.h"
#include "ui/buttons.h"
#include "ui/panel.h"
#include "ui/splitter.h"
#include "ui/tabs.h"
#include "ui/treeview.h"

namespace qxintegration {

using qxforms::kTranslngSection;
using qxforms::TObjectPropValues;
using qxforms::TPropValue;
using qxforms::TQXTranLang;

namespace {

// Message numbers within the section kTranslngSection, where Msg and GroupCaption look them up;
// they have to agree with the texts stored there.
enum : int {
  kCapAddAllBtn = 21,
  kCapAddBtn = 22,
  kCapDeleteBtn = 23,
  kCapCloseBtn = 24,
  kTitTransLangDialog = 25,
  kCapProperty = 26,
  kCapValue = 27,
  kMsgNotAssigned = 28,
  kMsgGroup = 29,
  kMsgAddGroup = 30
};

std::string Msg(int Id) { return qxfw::MsgText(kTranslngSection, Id); }
std::string GroupCaption(int Group) { return qxfw::FormatMessage(kTranslngSection, kMsgGroup, {int64_t(Group)}); }

// Attached to a Value cell once it shows a group's text.
TObject* ShownMarker() {
  // Only the address matters, as a tag compared by pointer. StoreCellValue writes back a cell that
  // carries it and passes over one that is merely blank.
  static TObject Marker;
  return &Marker;
}

// Null when there is no component or its owner is not a form. LoadTranLang then leaves the dialog
// empty, and MarkModified does nothing.
TCustomForm* FormOwning(const TQXTranLang* TranLang) {
  return TranLang ? dynamic_cast<TCustomForm*>(TranLang->Owner()) : nullptr;
}

bool IsPlaceholder(const TComponent* C) {
  return qxfw::FindDesignerHiddenClass(C->ClassType()) || qxfw::IsDesignerExcludedClass(C->ClassType());
}

// Falls back to the class name for a component without a name, so that its node doesn't show an
// empty caption.
std::string EntryCaption(const TObjectPropValues* Entry) {
  const TComponent* c = Entry->Component();
  if (!c) return Msg(kMsgNotAssigned);
  return c->Name().empty() ? c->ClassName() : c->Name();
}

} // namespace

// Builds the controls and binds their events, then calls FormCreate last, because that sets
// captions and positions on controls that must already exist. The caption and button texts shown
// to the user come from there.
TTransEdtForm::TTransEdtForm(TComponent* AOwner) : TForm(AOwner, 0) {
  SetCaption("TransLang Dialog");
  SetWidth(586);
  SetHeight(407);
  SetPosition(poScreenCenter);
  FPanel2 = new TPanel(this);
  FPanel2->SetParent(this);
  FPanel2->SetAlign(alBottom);
  FPanel2->SetBevelOuter(bvNone);
  FPanel2->OnResize = TNotifyEvent::Bind<&TTransEdtForm::Panel2Resize>(this);
  FPanel1 = new TPanel(this);
  FPanel1->SetParent(this);
  FPanel1->SetAlign(alLeft);
  FPanel1->SetWidth(220);
  FPanel1->SetBevelOuter(bvNone);
  FObjectView = new TTreeView(this);
  FObjectView->SetParent(FPanel1);
  FObjectView->SetAlign(alClient);
  FObjectView->SetReadOnly(true);
  FObjectView->SetHideSelection(false);
  FObjectView->OnChange = TTVChangedEvent::Bind<&TTransEdtForm::ObjectViewChange>(this);
  FObjectView->OnMouseDown = TMouseEvent::Bind<&TTransEdtForm::ObjectViewMouseDown>(this);
  FObjectView->OnDblClick = TNotifyEvent::Bind<&TTransEdtForm::ObjectViewDblClick>(this);
  FComponentCombo = new TComboBox(this);
  // The chooser is a child of the tree, so ShowComponentCombo can use a node's rectangle as its
  // position without converting coordinates.
  FComponentCombo->SetParent(FObjectView);
  FComponentCombo->SetStyle(csDropDownList);
  FComponentCombo->OnChange = TNotifyEvent::Bind<&TTransEdtForm::ComponentComboChange>(this);
  FComponentCombo->OnEnter = TNotifyEvent::Bind<&TTransEdtForm::ComponentComboEnter>(this);
  FComponentCombo->OnExit = TNotifyEvent::Bind<&TTransEdtForm::ComponentComboExit>(this);
  FSplitter = new TSplitter(this);
  FSplitter->SetParent(this);
  FSplitter->SetAlign(alLeft);
  // Controls aligned to the left are ordered by their Left, so this puts the splitter to the right
  // of FPanel1.
  FSplitter->SetLeft(FPanel1->Width());
  FPanel3 = new TPanel(this);
  FPanel3->SetParent(this);
  FPanel3->SetAlign(alClient);
  FPanel3->SetBevelOuter(bvNone);
  FPanel3->OnResize = TNotifyEvent::Bind<&TTransEdtForm::Panel3Resize>(this);
  FDataTab = new TTabSet(this);
  FDataTab->SetParent(FPanel3);
  FDataTab->SetAlign(alBottom);
  FDataTab->OnChange = TTabChangeEvent::Bind<&TTransEdtForm::DataTabChange>(this);
  FDataGrid = new qxfw::TNewStringGrid(this);
  FDataGrid->SetParent(FPanel3);
  FDataGrid->SetAlign(alClient);
  FDataGrid->SetColCount(2);
  FDataGrid->SetRowCount(2);
  FDataGrid->SetFixedCols(0);
  FDataGrid->SetFixedRows(1);
  FDataGrid->SetColWidths(0, 115);
  FDataGrid->SetColWidths(1, 131);
  // goEditing is left out here; DataGridSelectCell switches it on cell by cell.
  FDataGrid->SetOptions(TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goColSizing});
  FDataGrid->OnDrawCell = TDrawCellEvent::Bind<&TTransEdtForm::DataGridDrawCell>(this);
  FDataGrid->OnSelectCell = TSelectCellEvent::Bind<&TTransEdtForm::DataGridSelectCell>(this);
  FDataGrid->OnExit = TNotifyEvent::Bind<&TTransEdtForm::DataGridExit>(this);
  FDataGrid->OnColWidthsChanged = TNotifyEvent::Bind<&TTransEdtForm::DataGridColWidthsChanged>(this);
  auto button = [this]() {
    auto* b = new TButton(this);
    b->SetParent(FPanel2);
    return b;
  };
  FAddAllBtn = button();
  FAddAllBtn->OnClick = TNotifyEvent::Bind<&TTransEdtForm::AddAllBtnClick>(this);
  FAddObjBtn = button();
  FAddObjBtn->OnClick = TNotifyEvent::Bind<&TTransEdtForm::AddObjBtnClick>(this);
  FDelObjBtn = button();
  FDelObjBtn->OnClick = TNotifyEvent::Bind<&TTransEdtForm::DelObjBtnClick>(this);
  FBtnAdd = button();
  FBtnAdd->OnClick = TNotifyEvent::Bind<&TTransEdtForm::btnAddClick>(this);
  auto* close = new TBitBtn(this);
  close->SetParent(FPanel2);
  // No OnClick is bound: a button of this kind closes the form, which leads to FormClose and
  // stores the last edit.
  close->SetKind(bkClose);
  FCloseBtn = close;
  OnClose = TCloseEvent::Bind<&TTransEdtForm::FormClose>(this);
  FormCreate();
}

void TTransEdtForm::FormCreate() {
  SetCaption(Msg(kTitTransLangDialog));
  FAddAllBtn->SetCaption(Msg(kCapAddAllBtn));
  FAddObjBtn->SetCaption(Msg(kCapAddBtn));
  FDelObjBtn->SetCaption(Msg(kCapDeleteBtn));
  FCloseBtn->SetCaption(Msg(kCapCloseBtn));
  FBtnAdd->SetCaption(Msg(kMsgAddGroup));
  FComponentCombo->SetVisible(false);
  TControl* buttons[] = {FAddAllBtn, FAddObjBtn, FDelObjBtn, FBtnAdd, FCloseBtn};
  // With one size for all five buttons, the panel height below and the gaps in Panel2Resize can be
  // worked out from FAddAllBtn alone.
  qxfw::SameSizeButtons(buttons);
  // The 20 is a margin of 10 above the buttons, set by SetTop(10) below, and 10 under them.
  FPanel2->SetClientHeight(FAddAllBtn->Height() + 20);
  for (TButton* b : {FAddAllBtn, FAddObjBtn, FDelObjBtn, FBtnAdd, FCloseBtn}) b->SetTop(10);
  LoadGridTitles();
  Panel2Resize(FPanel2);
}

void TTransEdtForm::LoadGridTitles() {
  FDataGrid->SetCells(0, 0, Msg(kCapProperty));
  FDataGrid->SetCells(1, 0, Msg(kCapValue));
}

// Spreads five equal buttons with six equal gaps. With a client width of 585 and buttons 75 wide,
// gap is (585 - 375) / 6 = 35 and the buttons start at 35, 145, 255, 365 and 475.
void TTransEdtForm::Panel2Resize(TObject*) {
  TButton* buttons[] = {FAddAllBtn, FAddObjBtn, FDelObjBtn, FBtnAdd, FCloseBtn};
  const int gap = (FPanel2->ClientWidth() - 5 * FAddAllBtn->Width()) / 6;
  int left = gap;
  for (TButton* b : buttons) {
    b->SetLeft(left);
    left += b->Width() + gap;
  }
}

void TTransEdtForm::Panel3Resize(TObject*) { FitColumns(); }
void TTransEdtForm::DataGridColWidthsChanged(TObject*) { FitColumns(); }

// Gives the second column what the first leaves, less 2 pixels: with a client width of 366 and a
// first column of 115, the second gets 249. As this also runs when column widths change, the
// comparisons matter: 115 + 249 + 2 is 366, so a repeated call sets nothing.
void TTransEdtForm::FitColumns() {
  const int client = FDataGrid->ClientWidth();
  if (FDataGrid->ColWidths(0) > client - 2) FDataGrid->SetColWidths(0, std::max(0, client - 2));
  if (FDataGrid->ColWidths(0) + FDataGrid->ColWidths(1) + 2 != client)
    FDataGrid->SetColWidths(1, std::max(0, client - FDataGrid->ColWidths(0) - 2));
}

// Takes in a text that is still being edited when the dialog closes.
void TTransEdtForm::FormClose(TObject*, TCloseAction&) { StoreCellValue(FDataTab->TabIndex()); }
void TTransEdtForm::DataGridExit(TObject*) { StoreCellValue(FDataTab->TabIndex()); }

// A form that is not open in a designer has none to notify, so the call then has no effect.
void TTransEdtForm::MarkModified() {
  TCustomForm* form = FormOwning(FTranLang);
  if (form && form->Designer()) form->Designer()->Modified();
}

void TTransEdtForm::SortRoot() {
  if (FRootNode) FRootNode->AlphaSort();
}

// ---- Loading ------------------------------------------------------------------------------------

void TTransEdtForm::LoadComponentList() {
  FComponentCombo->Items()->Clear();
  TCustomForm* form = FormOwning(FTranLang);
  if (!form) return;
  // The first item carries a null object. Choosing it unassigns an entry, and an entry without a
  // component finds it as its match in ShowComponentCombo.
  FComponentCombo->Items()->AddObject(Msg(kMsgNotAssigned), nullptr);
  for (int i = 0; i < form->ComponentCount(); ++i) {
    TComponent* c = form->Components(i);
    // AddAllBtnClick takes its candidates from this list, so whatever is skipped here gets no
    // entry there either.
    if (c->Name().empty() || dynamic_cast<TQXTranLang*>(c) || IsPlaceholder(c)) continue;
    FComponentCombo->Items()->AddObject(c->Name(), c);
  }
}

// Empties the dialog, then fills it from TranLang. The emptying comes first and in full, so that a
// null TranLang serves to detach the view from all entries, as AddAllBtnClick needs.
void TTransEdtForm::LoadTranLang(TQXTranLang* TranLang) {
  FRootNode = nullptr;
  FCurrent = nullptr;
  FTranLang = TranLang;
  // The rows point into the entries: they go before the entries may.
  FDataGrid->SetEditorMode(false);
  FDataGrid->SetRowCount(2);
  FDataGrid->SetCells(0, 1, "");
  FDataGrid->SetCells(1, 1, "");
  FDataGrid->SetObjects(0, 1, nullptr);
  FDataGrid->SetObjects(1, 1, nullptr);
  {
    // Keeps ObjectViewChange quiet while the nodes go. The old value is put back rather than
    // false, because AddAllBtnClick calls this with the flag already set.
    const bool suspended = FSuspended;
    FSuspended = true;
    FObjectView->Items()->Clear();
    FSuspended = suspended;
  }
  FDataTab->Tabs()->Clear();
  FComponentCombo->Items()->Clear();
  if (!FormOwning(TranLang)) return;
  LoadComponentList();
  for (int g = 0; g < TranLang->GroupCount(); ++g) FDataTab->Tabs()->Add(GroupCaption(g));
  // FCurrent is still null, so a DataTabChange raised by this returns at once.
  FDataTab->SetTabIndex(0);
  TTreeNodes* items = FObjectView->Items();
  items->BeginUpdate();
  FRootNode = items->AddChild(nullptr, TranLang->Name());
  for (int i = 0; i < TranLang->SaveObjects()->Count(); ++i) {
    TObjectPropValues* entry = TranLang->SaveObjects()->Object(i);
    // The node's Data points at the entry without owning it. The root gets no entry, which is how
    // ShowComponentCombo and ComponentComboChange recognize that there is nothing to choose for.
    items->AddChildObject(FRootNode, EntryCaption(entry), entry);
  }
  items->EndUpdate();
  FObjectView->FullExpand();
  SortRoot();
  // Chosen after sorting, so it is the first node as displayed; selecting it lets ObjectViewChange
  // fill the grid.
  if (TTreeNode* first = FRootNode->GetFirstChild()) FObjectView->SetSelected(first);
}

// ---- The grid -----------------------------------------------------------------------------------

void TTransEdtForm::ObjectViewChange(TObject*, TTreeNode* Node) {
  if (FSuspended) return;
  // Has to run before FCurrent changes: the rows still belong to the old entry, and StoreCellValue
  // does nothing without a current one.
  StoreCellValue(FDataTab->TabIndex());
  FCurrent = Node && Node != FRootNode ? static_cast<TObjectPropValues*>(Node->Data) : nullptr;
  FDataGrid->SetEditorMode(false);
  // With nothing to show, the grid keeps one blank row, since it needs a row below the fixed
  // title. Its null objects mark it as neither editable nor storable.
  if (!FCurrent || !FCurrent->Component() || FCurrent->SavePropValues()->Count() == 0) {
    FDataGrid->SetRowCount(2);
    for (int c = 0; c < 2; ++c) {
      FDataGrid->SetCells(c, 1, "");
      FDataGrid->SetObjects(c, 1, nullptr);
    }
    return;
  }
  const int count = FCurrent->SavePropValues()->Count();
  FDataGrid->SetRowCount(count + 1);
  // Column 0 keeps the pointer to the value, and column 1 stays untagged until its text is loaded.
  // A value with fewer texts than there are groups is filled up: with three groups and one text,
  // two empty ones are added.
  for (int i = 0; i < count; ++i) {
    TPropValue* value = FCurrent->SavePropValues()->Value(i);
    FDataGrid->SetCells(0, i + 1, value->PropName());
    FDataGrid->SetObjects(0, i + 1, value);
    FDataGrid->SetCells(1, i + 1, "");
    FDataGrid->SetObjects(1, i + 1, nullptr);
    while (value->GroupValues()->Count() < FTranLang->GroupCount()) value->GroupValues()->Add("");
  }
  bool allow = true;
  // Loads the texts of the open tab. The store at its start skips these rows, because none of them
  // is tagged yet.
  DataTabChange(FDataTab, FDataTab->TabIndex(), allow);
}

// When the user changes tabs, TabIndex still gives the old tab and NewTab the coming one. The
// edited text therefore goes to the old group before the cells are overwritten.
void TTransEdtForm::DataTabChange(TObject*, int NewTab, bool&) {
  if (!FCurrent) return;
  StoreCellValue(FDataTab->TabIndex());
  FDataGrid->SetEditorMode(false);
  for (int r = 1; r < FDataGrid->RowCount(); ++r) {
    auto* value = dynamic_cast<TPropValue*>(FDataGrid->Objects(0, r));
    // A value without a text for this tab, or a NewTab of -1, leads to a blank, untagged cell, so
    // that the blank isn't saved as a text.
    if (value && NewTab >= 0 && NewTab < value->GroupValues()->Count()) {
      FDataGrid->SetCells(1, r, value->GroupValues()->Get(NewTab));
      FDataGrid->SetObjects(1, r, ShownMarker());
    } else {
      FDataGrid->SetCells(1, r, "");
      FDataGrid->SetObjects(1, r, nullptr);
    }
  }
}

// Looks at the current row alone, as that is the one being edited. Callers must therefore run it
// before the row, the tab or the entry changes.
void TTransEdtForm::StoreCellValue(int Group) {
  const int row = FDataGrid->Row();
  if (row < 1 || row >= FDataGrid->RowCount() || FDataGrid->Objects(1, row) != ShownMarker() || !FCurrent || Group < 0)
    return;
  auto* value = dynamic_cast<TPropValue*>(FDataGrid->Objects(0, row));
  if (!value || Group >= value->GroupValues()->Count()) return;
  const std::string text = FDataGrid->Cells(1, row);
  // Without this test, merely moving through the grid would mark the form as modified.
  if (text == value->GroupValues()->Get(Group)) return;
  value->GroupValues()->Put(Group, text);
  MarkModified();
}

void TTransEdtForm::DataGridSelectCell(TObject*, int ACol, int ARow, bool& CanSelect) {
  // Editing is taken away first and given back just for a value cell with a TPropValue behind it,
  // so names and the blank row can't be typed into.
  FDataGrid->SetOptions(FDataGrid->Options() - TGridOptions{goEditing});
  if (!FCurrent) return;
  if (ACol == 1) {
    // Row still names the row being left, so its text is stored before the selection moves on.
    if (ARow != FDataGrid->Row()) StoreCellValue(FDataTab->TabIndex());
    if (FDataGrid->Objects(0, ARow)) FDataGrid->SetOptions(FDataGrid->Options() + TGridOptions{goEditing});
    return;
  }
  // A click on a property name is turned into a selection of the value beside it.
  CanSelect = false;
  FDataGrid->SetCol(1);
  FDataGrid->SetRow(ARow);
}

void TTransEdtForm::DataGridDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State) {
  // The title row is left as the grid paints it.
  if (ARow == 0) return;
  TCanvas* canvas = FDataGrid->Canvas();
  TColor back = clWhite;
  if (ACol == 0)
    back = clAqua;
  else if (ARow == FDataGrid->Row())
    back = clYellow;
  canvas->Brush().SetColor(back);
  canvas->Font().SetColor(clBlack);
  canvas->TextRect(Rect, Rect.Left + 2, Rect.Top + 2, FDataGrid->Cells(ACol, ARow));
}

// ---- Entries ------------------------------------------------------------------------------------

void TTransEdtForm::AddObjBtnClick(TObject*) {
  if (!FTranLang || !FRootNode) return;
  // The entry starts without a component. The chooser opened below lies over its node, and
  // ComponentComboChange assigns what the user picks.
  TObjectPropValues* entry = FTranLang->SaveObjects()->AddObject(nullptr);
  TTreeNode* node = FObjectView->Items()->AddChildObject(FRootNode, Msg(kMsgNotAssigned), entry);
  FObjectView->SetSelected(node);
  MarkModified();
  ShowComponentCombo(true);
}

void TTransEdtForm::DelObjBtnClick(TObject*) {
  TTreeNode* node = FObjectView->Selected();
  if (!node || node == FRootNode) return;
  // The neighbour is found while the node still exists: the previous one, else the next, else the
  // root. Deleting A from A, B, C selects B; deleting a lone A selects the root.
  TTreeNode* next = node->getPrevSibling();
  if (!next) next = node->getNextSibling();
  if (!next) next = FRootNode;
  auto* entry = static_cast<TObjectPropValues*>(node->Data);
  StoreCellValue(FDataTab->TabIndex());
  const bool suspended = FSuspended;
  // Deleting a selected node can move the selection, and ObjectViewChange must not load another
  // entry in the middle of this.
  FSuspended = true;
  node->Delete();
  FSuspended = suspended;
  // The grid let go of the entry's values before they go.
  FCurrent = nullptr;
  ObjectViewChange(FObjectView, nullptr);
  if (entry) entry->Free();
  MarkModified();
  FObjectView->SetSelected(next);
  // Called directly as well, because the deletion may already have selected next while changes
  // were suspended, and SetSelected would then report nothing.
  ObjectViewChange(FObjectView, next);
}

// Drops entries without a component, then adds one for each listed component that has none. With
// Edit1 and Button1 in the chooser and an entry for Edit1, just Button1 is added.
void TTransEdtForm::AddAllBtnClick(TObject*) {
  TQXTranLang* tranLang = FTranLang;
  TStringList components;
  // The component and the list are copied first, because LoadTranLang(nullptr) clears both
  // FTranLang and the chooser.
  components.Assign(FComponentCombo->Items());
  FSuspended = true;
  LoadTranLang(nullptr);
  FSuspended = false;
  if (!tranLang) return;
  try {
    qxforms::TSaveObjects* entries = tranLang->SaveObjects();
    // Counting down keeps the remaining indexes valid when an entry leaves the list.
    for (int i = entries->Count() - 1; i >= 0; --i)
      if (!entries->Object(i)->Component()) entries->Object(i)->Free();
    for (int i = 0; i < entries->Count(); ++i) {
      int at = components.IndexOfObject(entries->Object(i)->Component());
      if (at >= 0) components.Delete(at);
    }
    // The "not assigned" item may still be in the list; its null object fails the cast and adds
    // nothing.
    for (int i = 0; i < components.Count(); ++i)
      if (auto* c = dynamic_cast<TComponent*>(components.Objects(i))) entries->AddObject(nullptr)->SetComponent(c);
  } catch (...) {
    // Shows the entries as far as they got, so that the dialog isn't left empty, and then passes
    // the exception on.
    LoadTranLang(tranLang);
    MarkModified();
    throw;
  }
  LoadTranLang(tranLang);
  MarkModified();
}

void TTransEdtForm::btnAddClick(TObject*) {
  if (!FTranLang) return;
  FTranLang->SetGroupCount(FTranLang->GroupCount() + 1);
  // Groups count from 0: going from two groups to three adds a tab for group 2.
  FDataTab->Tabs()->Add(GroupCaption(FTranLang->GroupCount() - 1));
}

// ---- The component chooser ----------------------------------------------------------------------

void TTransEdtForm::ShowComponentCombo(bool Show) {
  TTreeNode* node = FObjectView->Selected();
  auto* entry = node ? static_cast<TObjectPropValues*>(node->Data) : nullptr;
  if (Show && entry) {
    TRect r = node->DisplayRect(true);
    // Starts just left of the node's text and runs to the right edge of the tree: with r.Left 38
    // and a client width of 216, it is at 36 and 180 wide.
    FComponentCombo->SetBounds(r.Left - 2, r.Top - 1, FObjectView->ClientWidth() - (r.Left - 2),
                               FComponentCombo->Height());
    // Stays -1, with nothing chosen, when the entry's component isn't listed, for instance because
    // it has no name.
    int index = -1;
    for (int i = 0; i < FComponentCombo->Items()->Count(); ++i)
      if (FComponentCombo->Items()->Objects(i) == entry->Component()) index = i;
    FComponentCombo->SetItemIndex(index);
    FComponentCombo->SetVisible(true);
    if (FComponentCombo->CanFocus()) FComponentCombo->SetFocus();
    return;
  }
  FComponentCombo->SetVisible(false);
  // Sorting waits until the chooser closes; a renamed node would otherwise move away from under
  // it.
  SortRoot();
}

// The double-click event brings no position, so the last one is kept here for ObjectViewDblClick.
void TTransEdtForm::ObjectViewMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) { FMousePos = TPoint{X, Y}; }

void TTransEdtForm::ObjectViewDblClick(TObject*) {
  TTreeNode* node = FObjectView->GetNodeAt(FMousePos.X, FMousePos.Y);
  if (node && node == FObjectView->Selected() && node != FRootNode) ShowComponentCombo(true);
}

void TTransEdtForm::ComponentComboEnter(TObject*) {}

void TTransEdtForm::ComponentComboExit(TObject*) { ShowComponentCombo(false); }

void TTransEdtForm::ComponentComboChange(TObject*) {
  TTreeNode* node = FObjectView->Selected();
  auto* entry = node ? static_cast<TObjectPropValues*>(node->Data) : nullptr;
  if (!entry) return;
  const int index = FComponentCombo->ItemIndex();
  auto* chosen = index >= 0 ? dynamic_cast<TComponent*>(FComponentCombo->Items()->Objects(index)) : nullptr;
  if (chosen == entry->Component()) return;
  // The rows point at the entry's values, which a new component may replace. The grid is emptied
  // before SetComponent and filled again at the end.
  FCurrent = nullptr;
  ObjectViewChange(FObjectView, nullptr);
  entry->SetComponent(chosen);
  node->SetText(chosen ? chosen->Name() : Msg(kMsgNotAssigned));
  MarkModified();
  ObjectViewChange(FObjectView, node);
}

QX_IMPLEMENT_CLASS(TTransEdtForm, "TransEdt")

// ---- The editors --------------------------------------------------------------------------------

void ShowTranslationEditor(TQXTranLang* TranLang) {
  auto* dialog = new TTransEdtForm(Application);
  try {
    dialog->LoadTranLang(TranLang);
    dialog->ShowModal();
  } catch (...) {
    dialog->Free();
    throw;
  }
  dialog->Free();
}

// The inspector offers a button that leads to Edit and doesn't let the value be typed.
TPropertyAttributes TQXTransProperty::GetAttributes() const { return {paDialog, paReadOnly}; }

// If the selected component is of another class the cast gives null, and the dialog opens empty.
void TQXTransProperty::Edit() { ShowTranslationEditor(dynamic_cast<TQXTranLang*>(GetComponent(0))); }

void TQXTransComponentEdit::Edit() { ShowTranslationEditor(dynamic_cast<TQXTranLang*>(Component())); }

} // namespace qxintegration
