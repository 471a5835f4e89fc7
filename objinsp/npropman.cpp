// The property information manager dialog.
#include "objinsp/npropman.h"

#include "objinsp/npropinf.h"
#include "qxfw/qxmsgman.h"
#include "rtl/sysutils.h"

namespace qxinsp {

namespace {

// Rows registers its texts under this number and T looks them up by it, so both must go on using
// the same constant.
constexpr int kSection = 183;

// The constructor asks for these rows by bare number, as in T(9) for "Move Mode Setting", so an id
// can't be changed here without changing the matching T call.
void Rows(const qxfw::TAddMessageRow& add) {
  static const qxfw::TMessageRow rows[] = {
      {0, "Caption", "QX 2.0 Property Manager"},
      {1, "capObjAlias", "Object Alias:"},
      {2, "capPropAlias", "Property Alias:"},
      {3, "capVisibleSelect", "Visible Setting"},
      {4, "capVisibleYes", "Visible"},
      {5, "capVisibleNo", "Non-Visible"},
      {6, "capUsedSelect", "Used Setting"},
      {7, "capUsedYes", "Used"},
      {8, "capUsedNo", "Non-Used"},
      {9, "capMoveVisible", "Move Mode Setting"},
      {10, "capSave", "Save"},
      {11, "capCancel", "Cancel"},
      {12, "capDelete", "Delete"},
      {13, "capExport", "Export"},
      {14, "capImport", "Import"},
      {15, "capProperties", "Properties"},
      {16, "capEvents", "Events"},
      {17, "capEnumValue", "EnumValue"},
      {18, "capEnumAlias", "EnumAlias"},
  };
  for (const auto& r : rows) add(r.id, r.tag, r.text);
}
// Built during static initialization, so the texts are registered before a form's constructor asks
// T for its captions.
const qxfw::TMessageSectionRegistrar regSection("PropertyManager", kSection, Rows);

std::string T(int Id) { return qxfw::MsgText(kSection, Id); }

// OwnerOf reports this path for any node that is not under the property root. That includes event
// nodes, for which it still returns an owner.
constexpr const char* kUnknownPath = "###UnKnown###";

// The window timer of the drag scrolling.
constexpr uintptr_t kScrollTimerId = 39;
// In milliseconds. Each tick moves the tree by one row, so a drag held outside the rows scrolls at
// most about 20 rows a second.
constexpr UINT kScrollInterval = 50;

// The form owns the new control and frees it, while Parent decides where it is shown. The bounds
// count from Parent's corner, so the controls on Panel1 start again near 0.
template <class C>
C* Make(TPropInfoManForm* F, TWinControl* Parent, int L, int Top, int W, int H) {
  auto* c = new C(F);
  c->SetParent(Parent);
  c->SetBounds(L, Top, W, H);
  return c;
}

} // namespace

// Creates all controls first, then sets their texts, then binds the handlers. FillDialog comes
// last because it writes to nearly all of the controls.
TPropInfoManForm::TPropInfoManForm(TComponent* AOwner) : TForm(AOwner, 0) {
  SetBounds(100, 80, 640, 470);
  SetCaption(T(0));
  ListBox1 = Make<TListBox>(this, this, 8, 8, 200, 120);
  ListBox2 = Make<TListBox>(this, this, 8, 132, 200, 80);
  ClassView = Make<TTreeView>(this, this, 8, 216, 200, 210);
  PropertyView = Make<TTreeView>(this, this, 214, 8, 200, 418);
  Panel1 = Make<TPanel>(this, this, 420, 8, 212, 418);
  ClassAliasLabel = Make<TLabel>(this, Panel1, 6, 6, 200, 16);
  ClassAliasEdit = Make<TEdit>(this, Panel1, 6, 24, 200, 22);
  PropAlias = Make<TLabel>(this, Panel1, 6, 52, 200, 16);
  AliasEdit = Make<TEdit>(this, Panel1, 6, 70, 200, 22);
  VisibleSelect = Make<TRadioGroup>(this, Panel1, 6, 98, 200, 56);
  UsedSelect = Make<TRadioGroup>(this, Panel1, 6, 158, 200, 56);
  rgMoveVisible = Make<TRadioGroup>(this, Panel1, 6, 218, 200, 56);
  ValuesGrid = Make<TStringGrid>(this, Panel1, 6, 280, 200, 130);
  ValuesGrid->SetColCount(2);
  // goEditing is added to the options the grid already has, so its other defaults stay.
  ValuesGrid->SetOptions(ValuesGrid->Options() + TGridOptions{goEditing});
  int left = 8;
  // The list holds the addresses of the members, so the loop can store each new button in its own
  // field. Buttons are 96 wide with a gap of 8: the lefts run 8, 112, 216 up to 528, and the last
  // button ends at 624 of 640.
  for (TButton** b : {&InitBtn, &DeleteBtn, &ExportBtn, &ImportBtn, &SaveBtn, &CancelBtn}) {
    *b = Make<TButton>(this, this, left, 434, 96, 25);
    left += 104;
  }
  ClassAliasLabel->SetCaption(T(1));
  PropAlias->SetCaption(T(2));
  VisibleSelect->SetCaption(T(3));
  rgMoveVisible->SetCaption(T(9));
  UsedSelect->SetCaption(T(6));
  // The item order carries meaning: item 0 stands for Visible and item 1 for Non-Visible.
  // SelectProperty, SetVisibleItem and SetMoveItem all count on it.
  for (TRadioGroup* g : {VisibleSelect, rgMoveVisible}) {
    g->Items()->Add(T(4));
    g->Items()->Add(T(5));
  }
  // The index of the chosen item is stored as it is in PageFlag, so 0 is Used and 1 is Non-Used.
  // Swapping these two lines would change the meaning of settings already saved.
  UsedSelect->Items()->Add(T(7));
  UsedSelect->Items()->Add(T(8));
  InitBtn->SetCaption("Init");
  SaveBtn->SetCaption(T(10));
  // Save and Cancel have no click handler. Their modal result ends ShowModal, and Finish then does
  // the saving or the reloading.
  SaveBtn->SetModalResult(mrOk);
  CancelBtn->SetCaption(T(11));
  CancelBtn->SetModalResult(mrCancel);
  DeleteBtn->SetCaption(T(12));
  ExportBtn->SetCaption(T(13));
  ImportBtn->SetCaption(T(14));
  ImportDialog = new TOpenDialog(this);
  ExportDialog = new TSaveDialog(this);
  // The save dialog is cast to its base class so that one loop can set up both.
  for (TOpenDialog* d : {ImportDialog, static_cast<TOpenDialog*>(ExportDialog)}) {
    d->DefaultExt = "INI";
    d->Filter = "INI File|*.ini|All File|*.*";
  }
  ImportDialog->Title = "Import From a Message File...";
  ExportDialog->Title = "Export To a Message File...";
  ClassView->OnChange = TTVChangedEvent::Bind<&TPropInfoManForm::ClassChanged>(this);
  PropertyView->OnChange = TTVChangedEvent::Bind<&TPropInfoManForm::PropertyChanged>(this);
  ClassAliasEdit->OnChange = TNotifyEvent::Bind<&TPropInfoManForm::ClassAliasChanged>(this);
  AliasEdit->OnChange = TNotifyEvent::Bind<&TPropInfoManForm::AliasChanged>(this);
  InitBtn->OnClick = TNotifyEvent::Bind<&TPropInfoManForm::InitClick>(this);
  DeleteBtn->OnClick = TNotifyEvent::Bind<&TPropInfoManForm::DeleteClick>(this);
  ExportBtn->OnClick = TNotifyEvent::Bind<&TPropInfoManForm::ExportClick>(this);
  ImportBtn->OnClick = TNotifyEvent::Bind<&TPropInfoManForm::ImportClick>(this);
  VisibleSelect->OnClick = TNotifyEvent::Bind<&TPropInfoManForm::RadioClick>(this);
  UsedSelect->OnClick = TNotifyEvent::Bind<&TPropInfoManForm::RadioClick>(this);
  rgMoveVisible->OnClick = TNotifyEvent::Bind<&TPropInfoManForm::RadioClick>(this);
  PropertyView->OnMouseDown = TMouseEvent::Bind<&TPropInfoManForm::PropertyMouseDown>(this);
  PropertyView->OnDragOver = TDragOverEvent::Bind<&TPropInfoManForm::PropertyDragOver>(this);
  PropertyView->OnDragDrop = TDragDropEvent::Bind<&TPropInfoManForm::PropertyDragDrop>(this);
  PropertyView->OnEndDrag = TEndDragEvent::Bind<&TPropInfoManForm::PropertyEndDrag>(this);
  FillDialog();
}

// A drag may still have the timer running when the form goes away.
TPropInfoManForm::~TPropInfoManForm() { StopScrollTimer(); }

// Save and Cancel are left out of the list, so the dialog can still be closed when there is no
// class to edit.
void TPropInfoManForm::EnableAll(bool Enabled) {
  for (TControl* c : std::initializer_list<TControl*>{ListBox1, ListBox2, ClassView, PropertyView, ClassAliasEdit,
                                                      AliasEdit, VisibleSelect, UsedSelect, rgMoveVisible, ValuesGrid,
                                                      InitBtn, DeleteBtn, ExportBtn, ImportBtn})
    c->SetEnabled(Enabled);
}

// Clears and disables the controls for a single property. It leaves FFilling false whatever it was
// before, so callers must run it before or after their own filling section and not inside it.
void TPropInfoManForm::ResetDetails() {
  FFilling = true;
  AliasEdit->SetText("");
  for (TRadioGroup* g : {VisibleSelect, UsedSelect, rgMoveVisible}) {
    // Index -1 means that no item is chosen. FFilling has to be set here: a click event with -1
    // would otherwise reach SetVisibleItem, which takes everything but 0 as not visible.
    g->SetItemIndex(-1);
    g->SetEnabled(false);
  }
  AliasEdit->SetEnabled(false);
  // With no value list, SetValueAlias ignores its calls until a property with values is selected.
  FValues = nullptr;
  // One heading row and one blank row.
  ValuesGrid->SetRowCount(2);
  ValuesGrid->SetCells(0, 0, T(17));
  ValuesGrid->SetCells(1, 0, T(18));
  ValuesGrid->SetCells(0, 1, "");
  ValuesGrid->SetCells(1, 1, "");
  ValuesGrid->SetDefaultColWidth((ValuesGrid->ClientWidth() - 2) / 2);
  ValuesGrid->SetEnabled(false);
  FFilling = false;
}

// Rebuilds the whole dialog from the class settings in memory, both at the start and after Init, a
// delete or an import. Every pointer kept in the trees or in FClass is renewed here, as the
// settings behind them may be gone.
void TPropInfoManForm::FillDialog() {
  FFilling = true;
  // An earlier run that found no classes may have disabled everything.
  EnableAll(true);
  ListBox1->Items()->Clear();
  ListBox2->Items()->Clear();
  for (int i = 0; i < GetClassSettingCount(); ++i) {
    TClassSettingInfo* s = GetClassSettingByIndex(i);
    if (!s->IsComponent) ListBox1->Items()->Add(s->TypeKey());
  }
  // Shows the references of the first non-component setting and stops there. That setting is also
  // row 0 of ListBox1, so the selected row and the second list agree.
  for (int i = 0; i < GetClassSettingCount(); ++i) {
    TClassSettingInfo* c = GetClassSettingByIndex(i);
    if (c->IsComponent) continue;
    ListBox1->SetItemIndex(0);
    for (const std::string& r : c->References) ListBox2->Items()->Add(r);
    break;
  }
  ClassView->Items()->Clear();
  PropertyView->Items()->Clear();
  FClass = nullptr;
  for (int i = 0; i < GetClassSettingCount(); ++i) {
    TClassSettingInfo* s = GetClassSettingByIndex(i);
    if (s->IsComponent) ClassView->Items()->AddChildObject(nullptr, s->TypeName, s);
  }
  FPropRoot = PropertyView->Items()->AddChild(nullptr, T(15));
  FEventRoot = PropertyView->Items()->AddChild(nullptr, T(16));
  ClassAliasEdit->SetText("");
  // The flag must be cleared before SelectClass runs below, because SelectClass returns at once
  // while it is set.
  FFilling = false;
  ResetDetails();
  if (TTreeNode* first = ClassView->Items()->GetFirstNode()) {
    ClassView->SetSelected(first);
    // Called outright, so that the fill does not depend on the selection raising a change event.
    // Running twice does no harm, since SelectClass rebuilds the property tree from empty.
    SelectClass(first);
  } else {
    EnableAll(false);
  }
}

// Adds the properties of a setting under Parent and goes down into those with sub-properties. The
// path grows with each level: from "K", a property Font is looked up as "K.Font" and its Style as
// "K.Font.Style". Events are passed over here; SelectClass lists those of the class itself under
// the event root.
void TPropInfoManForm::AddPropertyNodes(TTreeNode* Parent, TClassSettingInfo* Setting, const std::string& Path) {
  for (const auto& p : Setting->Props) {
    if (p->Kind == tkMethod) continue;
    TTreeNode* n = PropertyView->Items()->AddChildObject(Parent, p->Name, p.get());
    if (!p->HasSubProp) continue;
    std::string path = Path + "." + p->Name;
    // The comparison with Setting keeps a type that leads back to itself from recursing without
    // end.
    if (TClassSettingInfo* sub = FindClassSetting(p->TypeKey(), path); sub && sub != Setting)
      AddPropertyNodes(n, sub, path);
  }
}

// Makes the node's class the current one and builds its property tree anew. FFilling is held
// meanwhile, so that tree and edit events raised by the rebuild do not write into the settings.
void TPropInfoManForm::SelectClass(TTreeNode* Node) {
  if (FFilling || !Node) return;
  FFilling = true;
  FClass = static_cast<TClassSettingInfo*>(Node->Data);
  ClassAliasEdit->SetText(FClass->Alias);
  PropertyView->Items()->Clear();
  // Both roots carry the class setting as their data, while the nodes below carry a property
  // setting. Code that casts Data to a property must therefore first check that the node has a
  // parent.
  FPropRoot = PropertyView->Items()->AddChildObject(nullptr, T(15), FClass);
  FEventRoot = PropertyView->Items()->AddChildObject(nullptr, T(16), FClass);
  AddPropertyNodes(FPropRoot, FClass, FClass->TypeKey());
  for (const auto& p : FClass->Props)
    if (p->Kind == tkMethod) PropertyView->Items()->AddChildObject(FEventRoot, p->Name, p.get());
  FFilling = false;
  ResetDetails();
}

// Finds the setting that holds the node's property, and the node's full path. It climbs to the
// root to collect the names, then looks each one up on the way down. For Style below Font in a
// class with key "K", the names are Font and Style: the owner becomes the setting found for
// "K.Font", and Path ends as "K.Font.Style".
TClassSettingInfo* TPropInfoManForm::OwnerOf(TTreeNode* Node, std::string& Path) const {
  std::vector<std::string> names;
  TTreeNode* n = Node;
  for (; n && n->Parent(); n = n->Parent()) names.insert(names.begin(), n->Text());
  // An event belongs directly to the class, so the class is its owner even though there is no path
  // for it.
  if (!FClass || n != FPropRoot) {
    Path = kUnknownPath;
    return n == FEventRoot ? FClass : nullptr;
  }
  Path = FClass->TypeKey();
  TClassSettingInfo* owner = FClass;
  // The last name is the property itself and needs no owner lookup. Writing i + 1 < size() also
  // holds for an empty list, where size() - 1 would wrap around. If a lookup fails, the owner is
  // null from there on but the path is still completed.
  for (size_t i = 0; i + 1 < names.size(); ++i) {
    TPropSettingInfo* p = owner ? owner->FindProp(names[i]) : nullptr;
    Path += "." + names[i];
    owner = p ? FindClassSetting(p->TypeKey(), Path) : nullptr;
  }
  if (!names.empty()) Path += "." + names.back();
  return owner;
}

// Shows the node's property in the detail controls. The reset runs first, so a root or an empty
// selection leaves them blank and disabled.
void TPropInfoManForm::SelectProperty(TTreeNode* Node) {
  if (FFilling) return;
  ResetDetails();
  if (!Node || !Node->Parent()) return;
  auto* p = static_cast<TPropSettingInfo*>(Node->Data);
  if (!p) return;
  FFilling = true;
  AliasEdit->SetText(p->Alias);
  AliasEdit->SetEnabled(true);
  VisibleSelect->SetItemIndex(p->Visible ? 0 : 1);
  VisibleSelect->SetEnabled(true);
  // An event has just an alias and a visible setting; its other two groups stay disabled with no
  // item chosen.
  if (p->Kind != tkMethod) {
    UsedSelect->SetItemIndex(p->PageFlag);
    // The flag runs against the item order: a set MoveFlag shows item 0, a clear one item 1.
    // SetMoveItem turns it back.
    rgMoveVisible->SetItemIndex(p->MoveFlag ? 0 : 1);
    UsedSelect->SetEnabled(true);
    rgMoveVisible->SetEnabled(true);
  }
  if (p->HasValueList) {
    std::string path;
    OwnerOf(Node, path);
    FValues = FindValuesSetting(p->TypeKey(), path);
    if (FValues && !FValues->Values.empty()) {
      // Row 0 holds the headings, so value i stands in row i + 1 and three values need four rows.
      // Values and Aliases run in parallel and must have the same length.
      ValuesGrid->SetRowCount(int(FValues->Values.size()) + 1);
      for (size_t i = 0; i < FValues->Values.size(); ++i) {
        ValuesGrid->SetCells(0, int(i) + 1, FValues->Values[i]);
        ValuesGrid->SetCells(1, int(i) + 1, FValues->Aliases[i]);
      }
      ValuesGrid->SetEnabled(true);
    }
  }
  FFilling = false;
}

// The text is stored as typed, without the trimming and the fallback that SetPropertyAlias has.
void TPropInfoManForm::SetClassAlias(const std::string& Text) {
  if (FClass && !FFilling) FClass->Alias = Text;
}

void TPropInfoManForm::SetPropertyAlias(const std::string& Text) {
  TTreeNode* n = PropertyView->Selected();
  auto* p = n && n->Parent() ? static_cast<TPropSettingInfo*>(n->Data) : nullptr;
  if (!p || FFilling) return;
  std::string a = Trim(Text);
  // A blank alias falls back to the property's name: "  Title " is stored as "Title", and three
  // spaces as the name.
  p->Alias = a.empty() ? p->Name : a;
}

namespace {
// Gives null for a root node, whose data is a class setting and must not be read as a property.
TPropSettingInfo* SelectedProp(TTreeView* V) {
  TTreeNode* n = V->Selected();
  return n && n->Parent() ? static_cast<TPropSettingInfo*>(n->Data) : nullptr;
}
} // namespace

// Like the other setters, this changes the setting in memory straight away; Finish later decides
// whether the change is kept.
void TPropInfoManForm::SetVisibleItem(int Item) {
  if (TPropSettingInfo* p = SelectedProp(PropertyView); p && !FFilling) p->Visible = Item == 0;
}

void TPropInfoManForm::SetUsedItem(int Item) {
  // An index of -1 is refused, since the cast to uint16_t would turn it into 65535.
  if (TPropSettingInfo* p = SelectedProp(PropertyView); p && !FFilling && Item >= 0) p->PageFlag = uint16_t(Item);
}

void TPropInfoManForm::SetMoveItem(int Item) {
  // Item 0 stores 1 and item 1 stores 0, the reverse of what SelectProperty does.
  if (TPropSettingInfo* p = SelectedProp(PropertyView); p && !FFilling && Item >= 0) p->MoveFlag = uint16_t(1 - Item);
}

void TPropInfoManForm::SetValueAlias(int Row, const std::string& Text) {
  // Row 0 is the heading, so valid rows run from 1 to the number of aliases, and row 3 writes
  // Aliases[2].
  if (!FValues || Row < 1 || Row > int(FValues->Aliases.size())) return;
  FValues->Aliases[size_t(Row - 1)] = Text;
  ValuesGrid->SetCells(1, Row, Text);
}

// A property may be dropped on its own parent or on a sibling. So it can't move into another
// class, to another level, or between properties and events.
bool TPropInfoManForm::CanDropProperty(TTreeNode* Dragged, TTreeNode* Target) const {
  if (!Dragged || !Target || !Dragged->Parent() || Dragged == Target) return false;
  return Target == Dragged->Parent() || Target->Parent() == Dragged->Parent();
}

// Moves a property in its owner's list and in the tree alike. A drop on the parent puts it first,
// a drop on a sibling puts it right after that sibling. Every check comes before the first change,
// so a refused drop leaves both orders as they were.
bool TPropInfoManForm::DropProperty(TTreeNode* Dragged, TTreeNode* Target) {
  if (!CanDropProperty(Dragged, Target)) return false;
  bool onParent = Target == Dragged->Parent();
  std::string path;
  TClassSettingInfo* owner = OwnerOf(Dragged, path);
  auto* p = static_cast<TPropSettingInfo*>(Dragged->Data);
  if (!owner || !p) return false;
  // The position comes from the name and not from the node's index: the owner's list holds
  // properties and events together, while the tree shows them apart.
  int from = owner->IndexOfProp(p->Name);
  if (from < 0) return false;
  if (onParent) {
    owner->MoveProp(from, 0);
    Dragged->MoveTo(Target, naAddChildFirst);
  } else {
    auto* t = static_cast<TPropSettingInfo*>(Target->Data);
    int to = t ? owner->IndexOfProp(t->Name) : -1;
    if (to < 0) return false;
    // Taking the item out shifts those behind it down by one. In A B C D, dropping A on C passes 0
    // and 2 and gives B C A D; dropping D on B passes 3 and 2 and gives A B D C.
    owner->MoveProp(from, from < to ? to : to + 1);
    int last = Target->Parent()->Count() - 1;
    // After the last sibling there is no node to insert before, so the node is appended to the
    // parent instead.
    if (Target->Index() == last)
      Dragged->MoveTo(Target->Parent(), naAddChild);
    else
      Dragged->MoveTo(Target->Parent()->Item(Target->Index() + 1), naInsert);
  }
  return true;
}

void TPropInfoManForm::PropertyMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
  // The press selected the node; a property node may now be dragged.
  TTreeNode* n = PropertyView->GetNodeAt(X, Y);
  // The drag handlers take the dragged node from Selected(), so the drag may start only on the
  // selected node. BeginDrag(false) waits until the mouse has moved a little, which leaves a plain
  // click a click.
  if (Button == mbLeft && n && n->Parent() && n == PropertyView->Selected()) PropertyView->BeginDrag(false);
}

// Each move stops the timer and starts it again only if the pointer is above or below the rows, so
// scrolling ends as soon as the pointer is back on a node.
void TPropInfoManForm::PropertyDragOver(TObject*, TObject* Source, int X, int Y, TDragState, bool& Accept) {
  StopScrollTimer();
  Accept = false;
  if (Source != PropertyView) return;
  TTreeNode* target = PropertyView->GetNodeAt(X, Y);
  if (!target) {
    THitTests hit = PropertyView->GetHitTestInfoAt(X, Y);
    FScrollDir = hit.Contains(htAbove) ? -1 : hit.Contains(htBelow) ? 1 : 0;
    if (FScrollDir) StartScrollTimer();
    return;
  }
  Accept = CanDropProperty(PropertyView->Selected(), target);
}

void TPropInfoManForm::PropertyDragDrop(TObject*, TObject* Source, int X, int Y) {
  // There may be no node under the pointer; DropProperty checks both nodes again and refuses null.
  if (Source == PropertyView) DropProperty(PropertyView->Selected(), PropertyView->GetNodeAt(X, Y));
}

// Runs after a drop and after a cancelled drag, so the timer does not outlive either.
void TPropInfoManForm::PropertyEndDrag(TObject*, TObject*, int, int) { StopScrollTimer(); }

void TPropInfoManForm::StartScrollTimer() {
  if (FScrollTimer) return;
  // The flag is set only if the timer was really created, so StopScrollTimer won't try to end one
  // that failed to start. The ticks arrive as WM_TIMER messages in DefaultHandler.
  FScrollTimer = SetTimer(Handle(), kScrollTimerId, kScrollInterval) != 0;
}

void TPropInfoManForm::StopScrollTimer() {
  if (!FScrollTimer) return;
  // Asking for Handle could create a window just to end its timer. If the window is already gone,
  // its timer went with it.
  if (HandleAllocated()) KillTimer(Handle(), kScrollTimerId);
  FScrollTimer = false;
}

// Moves the top row one visible node up or down. At either end of the tree there is no next node
// and nothing happens. The flag keeps out a second tick that arrives while the first is still
// scrolling.
void TPropInfoManForm::ScrollTick() {
  if (FInScrollTick) return;
  FInScrollTick = true;
  if (TTreeNode* top = PropertyView->TopItem()) {
    TTreeNode* next = FScrollDir < 0 ? top->GetPrevVisible() : FScrollDir > 0 ? top->GetNextVisible() : nullptr;
    if (next) PropertyView->SetTopItem(next);
  }
  FInScrollTick = false;
}

void TPropInfoManForm::DefaultHandler(TMessage& Message) {
  // Timer messages with another id go on to the base class.
  if (Message.Msg == WM_TIMER && Message.WParam == kScrollTimerId) {
    ScrollTick();
    return;
  }
  TForm::DefaultHandler(Message);
}

void TPropInfoManForm::DeleteClass() {
  TTreeNode* n = ClassView->Selected();
  if (!n) return;
  auto* s = static_cast<TClassSettingInfo*>(n->Data);
  // Keeps the selection change below from filling the dialog for another class in the middle of
  // the delete.
  FFilling = true;
  // Class nodes all stand at the top level without children, so the node before this one in the
  // flat list is its previous sibling. The first node has none, and the selection is cleared.
  TTreeNode* previous = n->Index() > 0 ? ClassView->Items()->Item(n->AbsoluteIndex() - 1) : nullptr;
  ClassView->SetSelected(previous);
  FFilling = false;
  // The class node and the property tree still point at the deleted setting after this call, so
  // FillDialog must follow directly.
  DeleteClassSetting(s);
  FillDialog();
}

// The dialog edits the shared settings in place, so anything other than mrOk has to load them
// again to drop the edits. Closing the window by its frame counts as a cancel too.
void TPropInfoManForm::Finish(int ModalResult) {
  if (ModalResult == mrOk)
    SavePropertySettingInfo("");
  else
    LoadPropertySettingInfo("");
}

void TPropInfoManForm::ClassChanged(TObject*, TTreeNode* Node) { SelectClass(Node); }
void TPropInfoManForm::PropertyChanged(TObject*, TTreeNode* Node) { SelectProperty(Node); }
void TPropInfoManForm::ClassAliasChanged(TObject*) { SetClassAlias(ClassAliasEdit->Text()); }
void TPropInfoManForm::AliasChanged(TObject*) { SetPropertyAlias(AliasEdit->Text()); }
// Refills the dialog from memory without loading anything, so edits made so far stay.
void TPropInfoManForm::InitClick(TObject*) { FillDialog(); }
void TPropInfoManForm::RadioClick(TObject* Sender) {
  if (Sender == VisibleSelect) SetVisibleItem(VisibleSelect->ItemIndex());
  if (Sender == UsedSelect) SetUsedItem(UsedSelect->ItemIndex());
  if (Sender == rgMoveVisible) SetMoveItem(rgMoveVisible->ItemIndex());
}
void TPropInfoManForm::DeleteClick(TObject*) { DeleteClass(); }

void TPropInfoManForm::ExportClick(TObject*) {
  if (!ExportDialog->Execute()) return;
  ExportPropertySettingInfo(ExportDialog->FileName);
}

void TPropInfoManForm::ImportClick(TObject*) {
  if (!ImportDialog->Execute()) return;
  ImportPropertySettingInfo(ImportDialog->FileName);
  FillDialog();
  // An import is saved at once and does not wait for the Save button.
  SavePropertySettingInfo("");
}

int ShowPropertyInfoManager() {
  // The form has no owner, so it must be freed here, after Finish has acted on the result.
  auto* f = NewObject<TPropInfoManForm>(nullptr);
  int result = f->ShowModal();
  f->Finish(result);
  f->Free();
  return result;
}

QX_IMPLEMENT_CLASS(TPropInfoManForm, "NPropMan")

} // namespace qxinsp
