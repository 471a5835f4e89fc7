// The user accounts page.
#include "shell/useraccounts.h"

#include <algorithm>

#include "qxfw/qxdialogs.h"
#include "qxfw/qxlayout.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxproject.h"
#include "rtl/sysutils.h"
#include "shell/prjoptionsform.h"
#include "shell/userdialogs.h"
#include "shell/usermanager.h"

namespace qxshell {

// Builds and runs the page that edits the user manager's tree of groups and users. Fill loads the
// tree, ShowItem copies one node's item into the fields and the access grid, and ApplyEdits writes
// them back once its Modified flag is set. Tree nodes carry raw pointers to items the manager
// owns, so after the manager's tree changes, BuildTree makes the nodes anew and SelectAccount
// finds the place again by account name. FShown is the node whose data the fields hold, and
// FFilling tells the page's own changes to controls from the user's. Edits reach the manager first
// and the project only through SaveClick.
QX_BEGIN_CLASS(TUserAccountPage, "UserAccountPage")
QX_END_CLASS(TUserAccountPage)

using namespace qxfw;

namespace {

// The new control gets Parent both as its owner, which frees it, and as the window it is shown in,
// so the page needs no deletes of its own.
template <class T>
T* Make(TWinControl* Parent, const char* Name) {
  T* c = new T(Parent);
  c->SetName(Name);
  c->SetParent(Parent);
  return c;
}

TButton* MakeButton(TWinControl* Parent, const char* Name, const std::string& Caption) {
  TButton* b = Make<TButton>(Parent, Name);
  b->SetCaption(Caption);
  return b;
}

TLabel* MakeLabel(TWinControl* Parent, const char* Name, const std::string& Caption) {
  TLabel* l = Make<TLabel>(Parent, Name);
  l->SetCaption(Caption);
  return l;
}

std::string Msg(int Id) { return MsgText(kProjectOptionsSection, Id); }

// Fetched anew for each use instead of being kept in a field, because the manager can be freed
// while the program runs, as happens when a project closes.
TQXUserManager* Manager() { return TQXUserManager::Instance(); }

// The link from Parent to Child, or nullptr.
TLevelChild* LinkOf(TQXUserItem* Parent, TQXUserItem* Child) {
  if (!Parent || !Child) return nullptr;
  const int i = Parent->IndexOfChild(Child->Code);
  // The result points into the parent's Children, so use it before links of that parent are added
  // or removed.
  return i < 0 ? nullptr : &Parent->Children[static_cast<size_t>(i)].second;
}

// Grid column numbers. The heading ids in the constructor and the cells written by ShowItem follow
// this same order, so a new column has to be added in all of these places.
enum { colDataBase, colTable, colLevel, colOwner, colDate };

} // namespace

// Only makes and wires the controls; the tree stays empty until Fill is called. Save and Abort
// start disabled because nothing has been changed yet.
TUserAccountPage::TUserAccountPage(TComponent* AOwner) : TPanel(AOwner) {
  SetCaption("");
  btnApartUser = MakeButton(this, "btnApartUser", Msg(13));
  btnAddUser = MakeButton(this, "btnAddUser", Msg(12));
  btnSave = MakeButton(this, "btnSave", Msg(15));
  btnAbort = MakeButton(this, "btnAbort", Msg(16));
  btnDeleteUser = MakeButton(this, "btnDeleteUser", Msg(14));
  for (TButton* b : {btnApartUser, btnAddUser, btnSave, btnAbort, btnDeleteUser}) b->SetHint(b->Caption());
  btnSave->SetEnabled(false);
  btnAbort->SetEnabled(false);
  tvUserAccount = Make<TTreeView>(this, "tvUserAccount");
  lblErrTimes = MakeLabel(this, "lblErrTimes", Msg(17));
  edtErrTimes = Make<TEdit>(this, "edtErrTimes");
  // Read-only, so the number changes only through the spin control and stays within its limits of
  // -1 to 5. A value of 0 does not mean no tries: the login dialog then allows three, while 1
  // allows a single one.
  edtErrTimes->SetReadOnly(true);
  udErrTimes = Make<TUpDown>(this, "udErrTimes");
  udErrTimes->SetMin(-1);
  udErrTimes->SetMax(5);
  udErrTimes->SetAssociate(edtErrTimes);
  chkQuitOnError = Make<TCheckBox>(this, "chkQuitOnError");
  chkQuitOnError->SetCaption(Msg(18));

  lblCode = MakeLabel(this, "lblCode", Msg(20));
  lblAccount = MakeLabel(this, "lblAccount", Msg(21));
  lblPassword = MakeLabel(this, "lblPassword", Msg(22));
  lblDescription = MakeLabel(this, "lblDescription", Msg(23));
  lblCurLevel = MakeLabel(this, "lblCurLevel", Msg(25));
  lblCurParent = MakeLabel(this, "lblCurParent", Msg(24));
  edtCode = Make<TEdit>(this, "edtCode");
  edtCode->SetMaxLength(3);
  edtAccount = Make<TEdit>(this, "edtAccount");
  edtPassword = Make<TEdit>(this, "edtPassword");
  edtPassword->SetPasswordChar('*');
  edtDescription = Make<TEdit>(this, "edtDescription");
  edtCurLevel = Make<TEdit>(this, "edtCurLevel");
  edtCurLevel->SetMaxLength(1);
  edtCurParent = Make<TEdit>(this, "edtCurParent");
  edtCurParent->SetReadOnly(true);
  for (TEdit* e : {edtCode, edtAccount, edtPassword, edtDescription, edtCurLevel, edtCurParent}) e->SetText("");

  grdAccess = Make<TStringGrid>(this, "grdAccess");
  grdAccess->SetColCount(5);
  grdAccess->SetFixedCols(0);
  grdAccess->SetRowCount(2);
  grdAccess->SetFixedRows(1);
  const int headers[] = {27, 28, 29, 30, 31};
  for (int c = 0; c < 5; ++c) grdAccess->SetCells(c, 0, Msg(headers[c]));
  // One flag per grid row, the heading row included, so a grid row number is used directly as the
  // index.
  FFilled.assign(2, false);
  btnAddItem = MakeButton(this, "btnAddItem", "&" + Msg(32));
  btnDelItem = MakeButton(this, "btnDelItem", "&" + Msg(33));
  btnProperties = MakeButton(this, "btnProperties", Msg(34) + "...");

  // Handlers are bound after the controls have received their first texts. Bound earlier, those
  // texts would reach EditChange and mark the manager as modified before the user did anything.
  btnApartUser->OnClick = TNotifyEvent::Bind<&TUserAccountPage::ApartUserClick>(this);
  btnAddUser->OnClick = TNotifyEvent::Bind<&TUserAccountPage::AddUserClick>(this);
  btnSave->OnClick = TNotifyEvent::Bind<&TUserAccountPage::SaveClick>(this);
  btnAbort->OnClick = TNotifyEvent::Bind<&TUserAccountPage::AbortClick>(this);
  btnDeleteUser->OnClick = TNotifyEvent::Bind<&TUserAccountPage::DeleteUserClick>(this);
  btnAddItem->OnClick = TNotifyEvent::Bind<&TUserAccountPage::AddItemClick>(this);
  btnDelItem->OnClick = TNotifyEvent::Bind<&TUserAccountPage::DelItemClick>(this);
  btnProperties->OnClick = TNotifyEvent::Bind<&TUserAccountPage::PropertiesClick>(this);
  grdAccess->OnDblClick = TNotifyEvent::Bind<&TUserAccountPage::PropertiesClick>(this);
  tvUserAccount->OnChange = TTVChangedEvent::Bind<&TUserAccountPage::TreeChange>(this);
  tvUserAccount->OnMouseDown = TMouseEvent::Bind<&TUserAccountPage::TreeMouseDown>(this);
  tvUserAccount->OnDragOver = TDragOverEvent::Bind<&TUserAccountPage::TreeDragOver>(this);
  tvUserAccount->OnDragDrop = TDragDropEvent::Bind<&TUserAccountPage::TreeDragDrop>(this);
  for (TEdit* e : {edtCode, edtAccount, edtPassword, edtDescription, edtCurLevel})
    e->OnChange = TNotifyEvent::Bind<&TUserAccountPage::EditChange>(this);
  chkQuitOnError->OnClick = TNotifyEvent::Bind<&TUserAccountPage::LoginSettingChange>(this);
  edtErrTimes->OnChange = TNotifyEvent::Bind<&TUserAccountPage::LoginSettingChange>(this);
  SetBounds(0, 0, 560, 400);
  Relayout();
}

TUserAccountPage::~TUserAccountPage() {
  // The manager outlives the page, and its OnChange holds a lambda that captured this page. Left
  // in place, the next change would call into a destroyed object.
  if (TQXUserManager* m = Manager()) m->OnChange = nullptr;
}

void TUserAccountPage::Resize() {
  TPanel::Resize();
  // Resizing can happen while the constructor is still at work. btnProperties is the last control
  // made, so once it is set Relayout can touch all the others.
  if (btnProperties) Relayout();
}

// Places everything from the current client size and keeps no state, so it can run at any time
// once the controls exist. The lower limits (120 for the tree, 40 for heights and fields) win over
// the available room, so on a very small page controls reach past the edge instead of getting a
// negative size.
void TUserAccountPage::Relayout() {
  const int w = ClientWidth(), h = ClientHeight(), pad = 8;
  int x = pad;
  for (TButton* b : {btnApartUser, btnAddUser, btnSave, btnAbort, btnDeleteUser}) {
    b->SetBounds(x, pad, 80, 25);
    x += 84;
  }
  // The tree column takes two fifths of the width: at a client width of 560 that is 224, which
  // puts the attribute column at 224 + 16 = 240.
  const int top = pad + 25 + pad, treeW = std::max(120, w * 2 / 5);
  // Room kept below the tree for two rows, the number of tries and the check box.
  const int bottomRows = 2 * (edtErrTimes->Height() + 4);
  tvUserAccount->SetBounds(pad, top, treeW, std::max(40, h - top - bottomRows - 2 * pad));
  int y = tvUserAccount->Top() + tvUserAccount->Height() + 4;
  lblErrTimes->SetBounds(pad, y + 3, std::max(lblErrTimes->Width(), treeW - 60), lblErrTimes->Height());
  // The spin edit at the right end of the tree's column, after the label.
  edtErrTimes->SetBounds(std::max(pad + lblErrTimes->Width() + 6, pad + treeW - 56), y, 40, edtErrTimes->Height());
  udErrTimes->SetBounds(edtErrTimes->Left() + 40, y, 16, edtErrTimes->Height());
  chkQuitOnError->SetBounds(pad, y + edtErrTimes->Height() + 4, treeW, chkQuitOnError->Height());

  // The attributes, labels right-aligned in one column.
  const int left = treeW + 2 * pad;
  int column = 0;
  for (TLabel* l : {lblCode, lblAccount, lblPassword, lblDescription, lblCurLevel, lblCurParent})
    column = std::max(column, l->Width());
  const int fx = left + column + 6, fw = std::max(40, w - fx - pad);
  y = top;
  TLabel* labels[] = {lblCode, lblAccount, lblPassword, lblDescription, lblCurLevel, lblCurParent};
  TEdit* fields[] = {edtCode, edtAccount, edtPassword, edtDescription, edtCurLevel, edtCurParent};
  for (int i = 0; i < 6; ++i) {
    labels[i]->SetBounds(fx - 6 - labels[i]->Width(), y + 3, labels[i]->Width(), labels[i]->Height());
    fields[i]->SetBounds(fx, y, fw, fields[i]->Height());
    y += fields[i]->Height() + 4;
  }
  const int gw = w - left - pad;
  grdAccess->SetBounds(left, y + 4, gw, std::max(40, h - y - 4 - 25 - 2 * pad));
  // The first four columns share the width evenly and the last, the date field, takes the rest. At
  // a client width of 560 the grid is 312 wide, so the four get (312 - 24) / 6 = 48 each and the
  // last 312 - 192 - 8 = 112.
  const int cw = std::max(30, (gw - 24) / 6);
  for (int c = 0; c < 4; ++c) grdAccess->SetColWidths(c, cw);
  grdAccess->SetColWidths(4, std::max(30, gw - 4 * cw - 8));
  const int by = grdAccess->Top() + grdAccess->Height() + pad;
  x = left;
  for (TButton* b : {btnAddItem, btnDelItem, btnProperties}) {
    b->SetBounds(x, by, 90, 25);
    x += 94;
  }
}

// ShowItem uses the answer to disable controls; ApplyEdits and the handlers that change the tree
// ask again before they touch the manager.
bool TUserAccountPage::MayWrite() const {
  TQXUserManager* m = Manager();
  return m && m->MayChangeUsers();
}

void TUserAccountPage::Fill() {
  TQXUserManager* m = Manager();
  if (!m) return;
  // Setting the two login controls fires LoginSettingChange, which would write half-loaded values
  // back to the manager and mark it modified. FFilling makes it return at once.
  FFilling = true;
  udErrTimes->SetPosition(std::clamp(m->ErrTimes, -1, 5));
  chkQuitOnError->SetChecked(m->QuitOnError);
  FFilling = false;
  // What has just been loaded counts as unchanged. The buttons are brought in line by the direct
  // ManagerChanged call at the end, so they are right even if no change is reported.
  if (m->Modified()) m->SetModified(false);
  BuildTree();
  m->OnChange = [this](TQXUserManager* M) { ManagerChanged(M); };
  ManagerChanged(m);
}

void TUserAccountPage::ManagerChanged(TQXUserManager* M) {
  btnSave->SetEnabled(M->Modified());
  btnAbort->SetEnabled(M->Modified());
}

// Adds one node per link, not per item: a user who belongs to two groups appears twice, and both
// nodes point to the same item. The recursion ends because the manager refuses links that would
// form a cycle.
void TUserAccountPage::AddNodes(TTreeNode* Node, TQXUserItem* Item) {
  for (const auto& c : Item->Children) {
    if (!c.second.Item) continue;
    TTreeNode* n = tvUserAccount->Items()->AddChildObject(Node, c.second.Item->Account, c.second.Item);
    AddNodes(n, c.second.Item);
  }
}

void TUserAccountPage::BuildTree() {
  // Cleared before the nodes go, so that a selection event during the rebuild finds no shown item
  // and TreeChange does not apply old fields to an item that may have been deleted.
  FShown = nullptr;
  tvUserAccount->Items()->BeginUpdate();
  tvUserAccount->Items()->Clear();
  if (TQXUserManager* m = Manager()) {
    TTreeNode* root = tvUserAccount->Items()->AddObject(nullptr, m->Root().Account, &m->Root());
    AddNodes(root, &m->Root());
    tvUserAccount->Items()->EndUpdate();
    tvUserAccount->SetSelected(root);
    root->Expand(false);
  } else {
    tvUserAccount->Items()->EndUpdate();
  }
  // Selecting the root may already have shown it through TreeChange; this call covers the case
  // where no event came, and showing the same node twice does no harm.
  ShowItem(tvUserAccount->Selected());
}

// Goes by FShown and not by the tree's selection. During TreeChange the selection has already
// moved on, while the fields still hold the edits of the node being left.
TQXUserItem* TUserAccountPage::SelectedItem() const {
  return FShown ? static_cast<TQXUserItem*>(FShown->Data) : nullptr;
}

bool TUserAccountPage::RowFilled(int Row) const {
  return Row >= 0 && Row < static_cast<int>(FFilled.size()) && FFilled[static_cast<size_t>(Row)];
}

// Grows the flags as needed but never shrinks them. Row must not be negative; RowFilled, by
// contrast, answers false for any row out of range.
void TUserAccountPage::SetRowFilled(int Row, bool Filled) {
  if (Row >= static_cast<int>(FFilled.size())) FFilled.resize(static_cast<size_t>(Row) + 1, false);
  FFilled[static_cast<size_t>(Row)] = Filled;
}

// Fills the fields from a node, or empties them for nullptr. What can be edited depends on the
// item: the root has no code, account or level to change, only users have a password, and only
// groups can take new users. Everything typed and not yet applied is lost, so callers run
// ApplyEdits first where it matters.
void TUserAccountPage::ShowItem(TTreeNode* Node) {
  FShown = Node;
  FFilling = true;
  FPasswordTyped = false;
  TQXUserItem* item = Node ? static_cast<TQXUserItem*>(Node->Data) : nullptr;
  const bool root = !item || item->IsRoot, user = item && item->IsUser;
  for (TEdit* e : {edtCode, edtAccount, edtDescription}) e->SetEnabled(!root);
  edtPassword->SetEnabled(user);
  btnAddUser->SetEnabled(!user);
  btnDeleteUser->SetEnabled(item != nullptr);
  btnApartUser->SetEnabled(user && Node->Parent());
  edtCode->SetText(item ? item->Code : "");
  edtAccount->SetText(item ? item->Account : "");
  // The stored password (a hash) is never shown; a typed one replaces it.
  edtPassword->SetText("");
  edtDescription->SetText(item ? item->Description : "");
  grdAccess->SetRowCount(2);
  FFilled.assign(2, false);
  for (int c = 0; c < 5; ++c) grdAccess->SetCells(c, 1, "");
  TTreeNode* parentNode = Node ? Node->Parent() : nullptr;
  const bool linked = parentNode && !root;
  edtCurLevel->SetEnabled(linked);
  for (TButton* b : {btnAddItem, btnDelItem, btnProperties}) b->SetEnabled(linked);
  if (linked) {
    auto* parent = static_cast<TQXUserItem*>(parentNode->Data);
    // The level belongs to the link, not to the item, so it depends on which node was picked. A
    // user linked with level 5 in one group and level 2 in another shows 5 under the first and 2
    // under the second.
    TLevelChild* link = LinkOf(parent, item);
    edtCurLevel->SetText(link && link->Level ? std::string(1, link->Level) : std::string());
    edtCurParent->SetText(parent->Account);
    const auto& entries = item->DataBaseAccess;
    // Row 0 holds the headings, so two entries need three rows and entry i goes to row i + 1.
    // Without entries the grid keeps its one blank row, flagged as not filled.
    if (!entries.empty()) grdAccess->SetRowCount(static_cast<int>(entries.size()) + 1);
    for (size_t i = 0; i < entries.size(); ++i) {
      const int r = static_cast<int>(i) + 1;
      grdAccess->SetCells(colDataBase, r, entries[i].DataBaseName);
      grdAccess->SetCells(colTable, r, entries[i].TableName);
      grdAccess->SetCells(colLevel, r, std::string(1, static_cast<char>(entries[i].Level)));
      grdAccess->SetCells(colOwner, r, entries[i].OwnerField);
      grdAccess->SetCells(colDate, r, entries[i].DateField);
      SetRowFilled(r, true);
    }
  } else {
    edtCurLevel->SetText("");
    edtCurParent->SetText("");
  }
  // Without the manager's consent the page only shows.
  const bool may = MayWrite();
  for (TEdit* e : {edtCode, edtAccount, edtPassword, edtDescription, edtCurLevel}) {
    e->SetReadOnly(!may);
    e->SetModified(false);
  }
  if (!may)
    for (TButton* b : {btnApartUser, btnAddUser, btnDeleteUser, btnAddItem, btnDelItem, btnProperties})
      b->SetEnabled(false);
  FFilling = false;
}

// Two flags with different jobs: the item's makes ApplyEdits write the fields back, the manager's
// is the one Save and Abort are enabled by.
void TUserAccountPage::MarkItemModified() {
  if (TQXUserItem* item = SelectedItem()) item->Modified = true;
  if (TQXUserManager* m = Manager()) m->SetModified(true);
}

void TUserAccountPage::EditChange(TObject* Sender) {
  if (FFilling) return;
  // Remembers that the field was touched, since it is empty both for an unchanged password and for
  // one typed and erased. Untouched, it leaves the stored password alone; typed and erased, it
  // sets an empty one.
  if (Sender == edtPassword) FPasswordTyped = true;
  MarkItemModified();
}

// These two settings belong to the whole manager and not to the shown item, so they are written
// straight away without waiting for ApplyEdits.
void TUserAccountPage::LoginSettingChange(TObject*) {
  TQXUserManager* m = Manager();
  if (FFilling || !m) return;
  m->ErrTimes = udErrTimes->Position();
  m->QuitOnError = chkQuitOnError->Checked();
  m->SetModified(true);
}

// Writes the fields and the grid into the shown item. Returns false only if the code or account is
// refused, in which case nothing has been written, the item stays modified and the caller must
// stay on the node. Nothing to apply counts as success.
bool TUserAccountPage::ApplyEdits() {
  TQXUserManager* m = Manager();
  TQXUserItem* item = SelectedItem();
  if (!m || !item || !item->Modified) return true;
  if (!MayWrite()) {
    item->Modified = false; // nothing is written
    return true;
  }
  const std::string code = UpperCase(Trim(edtCode->Text())), account = Trim(edtAccount->Text());
  if (!item->IsRoot) {
    // The item's own position goes to the check along with the new values; it stays -1 if the
    // manager does not list the item.
    int index = -1;
    for (int i = 0; i < m->Count(); ++i)
      if (m->Items(i) == item) index = i;
    if (!m->ValidateUserCode(code, account, index, true)) return false;
    // Runs while the item still carries its old code. The link lookup below then searches the
    // parent's children by the new code, so the renaming has to come first.
    if (code != item->Code) m->RenameItem(item, code);
    item->Code = code;
    item->Account = account;
    if (item->IsUser && FPasswordTyped) item->SetPassword(edtPassword->Text());
    item->Description = Trim(edtDescription->Text());
  }
  TTreeNode* parentNode = FShown ? FShown->Parent() : nullptr;
  if (parentNode && !item->IsRoot) {
    if (TLevelChild* link = LinkOf(static_cast<TQXUserItem*>(parentNode->Data), item)) {
      const std::string level = Trim(edtCurLevel->Text());
      // An empty level becomes '0', and so does an empty level in the access grid below.
      link->Level = level.empty() ? '0' : level[0];
    }
  }
  // The list is rebuilt from the grid, which ShowItem filled with all of the item's entries, so
  // removed rows vanish here. Reading ends at the first row that is not filled or names neither
  // database nor table; one of the two names is enough for an entry.
  item->DataBaseAccess.clear();
  if (!item->IsRoot) {
    for (int r = 1; r < grdAccess->RowCount(); ++r) {
      if (!RowFilled(r)) break;
      TDataBaseItem e;
      e.DataBaseName = grdAccess->Cells(colDataBase, r);
      e.TableName = grdAccess->Cells(colTable, r);
      if (e.DataBaseName.empty() && e.TableName.empty()) break;
      const std::string level = grdAccess->Cells(colLevel, r);
      e.Level = level.empty() ? '0' : level[0];
      e.OwnerField = grdAccess->Cells(colOwner, r);
      e.DateField = grdAccess->Cells(colDate, r);
      item->DataBaseAccess.push_back(e);
    }
  }
  item->Modified = false;
  FPasswordTyped = false;
  // The node's caption follows the account, because SelectAccount searches the captions.
  if (FShown) FShown->SetText(item->Account);
  m->SetModified(true);
  return true;
}

// Selects a node from code, applying the shown item's edits first. False means they were refused
// and the old node is selected again.
bool TUserAccountPage::SelectNode(TTreeNode* Node) {
  if (Node == FShown) return true;
  if (!ApplyEdits()) {
    tvUserAccount->SetSelected(FShown);
    return false;
  }
  tvUserAccount->SetSelected(Node);
  // If setting the selection raised TreeChange, the node is already shown; otherwise it is shown
  // here.
  if (tvUserAccount->Selected() != FShown) ShowItem(tvUserAccount->Selected());
  return true;
}

void TUserAccountPage::TreeChange(TObject*, TTreeNode* Node) {
  // With no node shown there are no edits to apply, so the new one is simply shown. Under
  // FFilling, or when the shown node is selected again, nothing is to be done.
  if (FFilling || Node == FShown || !FShown) {
    if (!FShown) ShowItem(Node);
    return;
  }
  FFilling = true; // the refused change selects the old node again
  const bool applied = ApplyEdits();
  FFilling = false;
  if (!applied) {
    FFilling = true;
    tvUserAccount->SetSelected(FShown);
    FFilling = false;
    return;
  }
  ShowItem(Node);
}

// Selects the first node with this caption. An item in several groups has several nodes, so this
// may be another place than the one the user worked in. If none matches, the selection stays as
// BuildTree left it, on the root.
void TUserAccountPage::SelectAccount(const std::string& Account) {
  for (int i = 0; i < tvUserAccount->Items()->Count(); ++i) {
    TTreeNode* n = tvUserAccount->Items()->Item(i);
    if (n->Text() != Account) continue;
    tvUserAccount->SetSelected(n);
    n->Expand(false);
    ShowItem(n);
    return;
  }
}

void TUserAccountPage::AddUserClick(TObject*) {
  TQXUserManager* m = Manager();
  TQXUserItem* parent = SelectedItem();
  // The parent's edits are applied before the dialog opens, because BuildTree below would discard
  // them. If they are refused, no item is made.
  if (!m || !parent || parent->IsUser || !MayWrite() || !ApplyEdits()) return;
  TQXUserItem* made = m->CreateItemFromDialog();
  if (!made) return;
  m->LinkChild(parent, made, made->Level);
  // Copied after ApplyEdits, so it is the account name the rebuilt nodes will carry.
  const std::string account = parent->Account;
  BuildTree();
  m->SetModified(true);
  SelectAccount(account);
}

// Takes the user out of the group whose node it is shown under; the link comes from the node's
// parent, so the chosen node matters for a user with several groups.
void TUserAccountPage::ApartUserClick(TObject*) {
  TQXUserManager* m = Manager();
  TQXUserItem* item = SelectedItem();
  TTreeNode* parentNode = FShown ? FShown->Parent() : nullptr;
  if (!m || !item || !item->IsUser || !parentNode || !MayWrite()) return;
  const std::string title = GetParentForm(this) ? GetParentForm(this)->Caption() : "";
  if (!ShowConfirm(title, Msg(58), ikQuestion)) return;
  auto* parent = static_cast<TQXUserItem*>(parentNode->Data);
  const std::string account = parent->Account;
  m->UnlinkChild(parent, item);
  m->SetModified(true);
  BuildTree();
  SelectAccount(account);
}

void TUserAccountPage::DeleteUserClick(TObject*) {
  TQXUserManager* m = Manager();
  TQXUserItem* item = SelectedItem();
  if (!m || !item || !MayWrite()) return;
  const std::string title = GetParentForm(this) ? GetParentForm(this)->Caption() : "";
  if (!ShowConfirm(title, Msg(59), ikWarning)) return;
  std::string account;
  // Deleting the root means emptying the whole tree. The account then stays empty, and the root
  // that BuildTree selects remains the selection.
  if (item->IsRoot) {
    m->Clear();
  } else {
    if (FShown->Parent()) account = static_cast<TQXUserItem*>(FShown->Parent()->Data)->Account;
    m->DeleteUserItemByCode(item->Code);
  }
  m->SetModified(true);
  BuildTree();
  if (!account.empty()) SelectAccount(account);
}

// Applies the shown item's edits, then writes the project. If either step fails the modified flag
// remains, so Save and Abort stay enabled and the user can try again.
void TUserAccountPage::SaveClick(TObject*) {
  TQXUserManager* m = Manager();
  if (!m || !MayWrite() || !ApplyEdits()) return;
  if (!m->SaveToProject(GetProjectFileName())) return;
  m->SetModified(false);
  for (TEdit* e : {edtCode, edtAccount, edtPassword, edtDescription, edtCurLevel}) e->SetModified(false);
  if (TQXUserItem* item = SelectedItem()) item->Modified = false;
}

void TUserAccountPage::AbortClick(TObject*) {
  TQXUserManager* m = Manager();
  if (!m || !m->Modified()) return;
  const std::string title = GetParentForm(this) ? GetParentForm(this)->Caption() : "";
  if (!ShowConfirm(title, Msg(55), ikQuestion)) return;
  Reload();
}

// The tree again as the project holds it. The manager stays (only its tree is
// read again), so the logged-in user stays logged in.
void TUserAccountPage::Reload() {
  TQXUserManager* m = Manager();
  if (!m) return;
  // The order matters: first no node is shown, then the nodes go, and only then the items they
  // point to.
  FShown = nullptr;
  tvUserAccount->Items()->Clear();
  m->Clear();
  try {
    m->LoadFromProject(GetProjectFileName());
  } catch (const Exception& e) { ShowError(e.Message); }
  // Runs after a failed load too, so the page shows what the manager holds now instead of staying
  // blank.
  Fill();
}

// ---- Dragging in the tree ----

bool TUserAccountPage::CanDropNode(TTreeNode* Dragged, TTreeNode* Target) const {
  TQXUserManager* m = Manager();
  if (!m || !Dragged || !Target || !Dragged->Parent() || !MayWrite()) return false;
  auto* item = static_cast<TQXUserItem*>(Dragged->Data);
  auto* target = static_cast<TQXUserItem*>(Target->Data);
  // Only groups accept a drop, and the root, having no parent, cannot be dragged. The next check
  // refuses a second direct link to the same group and a group dropped into its own descendants:
  // with SUB inside SAL, SAL cannot go onto SUB.
  if (!item || !target || target->IsUser || target == item || Target == Dragged->Parent()) return false;
  return !m->IsDirectParentItem(target, item) && !m->IsAncestorItem(item, target);
}

// The press has selected the node under it (unless the shown item's edits
// were refused); dragging it starts once the mouse moves on.
void TUserAccountPage::TreeMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
  TTreeNode* n = tvUserAccount->GetNodeAt(X, Y);
  if (Button == mbLeft && n && n->Parent() && n == tvUserAccount->Selected()) tvUserAccount->BeginDrag(false);
}

void TUserAccountPage::TreeDragOver(TObject*, TObject* Source, int X, int Y, TDragState, bool& Accept) {
  Accept = Source == tvUserAccount && CanDropNode(tvUserAccount->Selected(), tvUserAccount->GetNodeAt(X, Y));
}

void TUserAccountPage::TreeDragDrop(TObject*, TObject* Source, int X, int Y) {
  TQXUserManager* m = Manager();
  TTreeNode* dragged = tvUserAccount->Selected();
  TTreeNode* targetNode = tvUserAccount->GetNodeAt(X, Y);
  if (Source != tvUserAccount || !CanDropNode(dragged, targetNode)) return;
  // The shown item's typed edits first, as the tree is built anew.
  if (!ApplyEdits()) return;
  auto* item = static_cast<TQXUserItem*>(dragged->Data);
  auto* target = static_cast<TQXUserItem*>(targetNode->Data);
  auto* oldParent = static_cast<TQXUserItem*>(dragged->Parent()->Data);
  // The item's level field is only set for items made in this session; a
  // link without one takes "0", the level an empty Current Level gives.
  m->LinkChild(target, item, item->Level ? item->Level : '0');
  // A user may belong to several groups, so dragging one adds a link and keeps the old. A group is
  // moved: its old link goes, but only after the new one exists, so it is never without a parent
  // in between.
  if (!item->IsUser) m->RemoveLink(oldParent, item);
  m->SetModified(true);
  const std::string account = target->Account;
  BuildTree();
  SelectAccount(account);
}

void TUserAccountPage::AddItemClick(TObject*) {
  if (!SelectedItem() || !FShown->Parent()) return;
  int row = 1;
  // An unused first row is taken over before the grid grows. With one filled entry RowCount is 2,
  // so the new entry gets row 2 and the count becomes 3.
  if (RowFilled(1)) {
    row = grdAccess->RowCount();
    grdAccess->SetRowCount(row + 1);
  }
  for (int c = 0; c < 5; ++c) grdAccess->SetCells(c, row, "");
  grdAccess->SetCells(colLevel, row, "0");
  grdAccess->SetCells(colOwner, row, "Owner");
  grdAccess->SetCells(colDate, row, "Date");
  SetRowFilled(row, true);
  MarkItemModified();
  grdAccess->SetRow(row);
  // Opens the dialog on the new row, which SetRow has just made current. If it is cancelled, the
  // row keeps blank names and ApplyEdits stores nothing for it.
  PropertiesClick(btnProperties);
}

void TUserAccountPage::DelItemClick(TObject*) {
  if (!SelectedItem() || !FShown->Parent()) return;
  // The grid must keep one row below its headings, so a sole entry is blanked and flagged unfilled
  // while the row itself stays. With more entries the last row is removed.
  if (grdAccess->RowCount() < 3) {
    if (!RowFilled(1)) return;
    for (int c = 0; c < 5; ++c) grdAccess->SetCells(c, 1, "");
    SetRowFilled(1, false);
  } else {
    const int last = grdAccess->RowCount() - 1;
    for (int c = 0; c < 5; ++c) grdAccess->SetCells(c, last, "");
    SetRowFilled(last, false);
    grdAccess->SetRowCount(last);
  }
  MarkItemModified();
}

void TUserAccountPage::PropertiesClick(TObject*) {
  if (!SelectedItem() || !FShown->Parent()) return;
  const int row = std::max(1, grdAccess->Row());
  // A row without names gets the same defaults as a new entry, so a double click on the blank
  // first row can create one without the add button.
  if (grdAccess->Cells(colDataBase, row).empty() && grdAccess->Cells(colTable, row).empty()) {
    grdAccess->SetCells(colLevel, row, "0");
    grdAccess->SetCells(colOwner, row, "Owner");
    grdAccess->SetCells(colDate, row, "Date");
  }
  TDataAccessEntry entry{grdAccess->Cells(colDataBase, row), grdAccess->Cells(colTable, row),
                         grdAccess->Cells(colLevel, row), grdAccess->Cells(colOwner, row),
                         grdAccess->Cells(colDate, row)};
  if (!RunDataAccessDialog(entry)) return;
  grdAccess->SetCells(colDataBase, row, entry.DataBase);
  grdAccess->SetCells(colTable, row, entry.Table);
  grdAccess->SetCells(colLevel, row, entry.Level);
  grdAccess->SetCells(colOwner, row, entry.Owner);
  grdAccess->SetCells(colDate, row, entry.Date);
  MarkItemModified();
  // The blank first row may have been opened directly, without AddItemClick setting its flag;
  // unflagged, ApplyEdits would stop before it.
  if (row == 1) SetRowFilled(1, true);
  ApplyEdits();
}

} // namespace qxshell
