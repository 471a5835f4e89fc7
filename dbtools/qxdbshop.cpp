/*
 * Models databases as tree nodes, from computer and server down to single fields and indexes, with
 * each level loaded on its first Expand. Field and index edits are only marked in a node's State
 * and kept in its Values; SetState passes the change up through UpdateState until Apply sends it
 * to the server or driver table, or Cancel drops it. Each TDBNode hangs on the Data of its tree
 * node and is deleted with it. A method that deletes its own tree node or refreshes its parent
 * must therefore not touch its members afterwards.
 */
#include "dbtools/qxdbshop.h"

#include <algorithm>

#include "data/qxdbcom.h"
#include "dbtools/drivertable.h"
#include "dbtools/waitcursor.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxenvset.h"
#include "qxfw/qxmsgman.h"
#include "rtl/sysutils.h"
#include "ui/forms.h"

QX_BEGIN_CLASS(TDBShopTree, "QXDBShop")
QX_END_CLASS(TDBShopTree)
QX_BEGIN_CLASS(TDBNode, "QXDBShop")
QX_END_CLASS(TDBNode)
QX_BEGIN_CLASS(TComputerNode, "QXDBShop")
QX_END_CLASS(TComputerNode)
QX_BEGIN_CLASS(TServerNode, "QXDBShop")
QX_END_CLASS(TServerNode)
QX_BEGIN_CLASS(TDatabaseNode, "QXDBShop")
QX_END_CLASS(TDatabaseNode)
QX_BEGIN_CLASS(TTableNode, "QXDBShop")
QX_END_CLASS(TTableNode)
QX_BEGIN_CLASS(TFieldsNode, "QXDBShop")
QX_END_CLASS(TFieldsNode)
QX_BEGIN_CLASS(TIndexesNode, "QXDBShop")
QX_END_CLASS(TIndexesNode)
QX_BEGIN_CLASS(TFieldDefNode, "QXDBShop")
QX_END_CLASS(TFieldDefNode)
QX_BEGIN_CLASS(TIndexDefNode, "QXDBShop")
QX_END_CLASS(TIndexDefNode)

namespace {

// The rows of section 188: the window's captions and the nodes' messages.
void ListRows(const qxfw::TAddMessageRow& add) {
  add(0, "Caption", "Database Workshop");
  add(1, "capDatabases", "Databases");
  add(2, "capInformation", "Information");
  add(3, "capDatabaseInfo", "Database Information");
  add(4, "capTableInfo", "Table Information");
  add(5, "capTableData", "Table Data");
  add(6, "capFieldsInfo", "Fields Information");
  add(7, "capFieldDefine", "Field Define");
  add(8, "capIndexesInfo", "Indexes Information");
  add(9, "capIndexDefine", "Index Define");
  add(10, "capFields", "Fields");
  add(11, "capIndexes", "Indexes");
  add(12, "capFieldOrder", "Field Order");
  add(13, "capFieldName", "Field Name");
  add(14, "capFieldType", "Type");
  add(15, "capFieldSize", "Size");
  add(16, "capFieldDec", "Dec");
  add(17, "capIndexName", "Index Name");
  add(18, "capIndexSort", "Sort");
  add(19, "capIndexUnique", "Unique");
  add(20, "capIndexFields", "Fields");
  add(21, "capIndexPrimartyKey", "Primarty Key");
  add(22, "capIndexDescending", "Descending");
  add(23, "capIndexExpression", "Expression");
  add(24, "capIndexCaseInsensitive", "Case Insensitive");
  add(25, "capPack", "Pack");
  add(26, "capZap", "Zap");
  add(27, "menuNewDatabase", "New Database");
  add(28, "menuModifyDatabase", "Modify Database");
  add(29, "menuDeleteDatabase", "Delete Database");
  add(30, "menuNewTable", "New Table");
  add(31, "menuModifyTable", "Modify Table");
  add(32, "menuDeleteTable", "Delete Table");
  add(33, "menuNewField", "New Field");
  add(34, "menuModifyField", "Modify Field");
  add(35, "menuDeleteField", "Delete Field");
  add(36, "menuNewIndex", "New Index");
  add(37, "menuModifyIndex", "Modify Index");
  add(38, "menuDeleteIndex", "Delete Index");
  add(39, "menuApply", "Apply");
  add(40, "menuCancel", "Cancel");
  add(41, "menuRefresh", "Refresh");
  add(42, "menuClose", "Close");
  add(43, "menuQuit", "Quit");
  add(44, "menuExportDbStruc", "Export DbStruc...");
  add(45, "menuExportTableStruc", "Export TableStruc...");
  add(46, "menuResetTableIndex", "Reset Table Index");
  add(47, "menuRestrucDb", "Restruc DB...");
  add(48, "menuSaveStrucItem", "Save Struc to...");
  add(49, "msgChangeDatabaseName", "Change the database name from %s to %s?");
  add(50, "errCantOpenTable", "Can't open this table!");
  add(51, "errNoFieldDefined", "No Field Defined!");
  add(52, "errFieldType", "Field Type Error: %s");
  add(53, "errFieldSize", "Field Size Error: %s");
  add(54, "errFieldDec", "Field Dec Error: %s");
  add(55, "msgNoDatabaseInstalled", "No any database driver installed!");
  add(56, "msgPackSucceed", "Pack Table OK!");
  add(57, "msgZapTableQuery", "All the data in the table will be clear, continue?");
  add(58, "msgZapSucceed", "Zap Table OK!");
}

const qxfw::TMessageSectionRegistrar registrar("DatabaseWorkshop", kDatabaseWorkshopSection, ListRows);

std::string Msg(int Id) { return qxfw::MsgText(kDatabaseWorkshopSection, Id); }
std::string MsgFmt(int Id, const std::string& Arg) { return qxfw::FormatMessage(kDatabaseWorkshopSection, Id, {Arg}); }

std::vector<std::string> NameList(const Variant& V) {
  TStringList L;
  VarArrayToStrings(V, &L);
  std::vector<std::string> Out;
  for (int I = 0; I < L.Count(); ++I) Out.push_back(L[I]);
  return Out;
}

// Case is ignored; names that compare equal keep the order in which they were delivered.
void SortNames(std::vector<std::string>& Names) {
  std::stable_sort(Names.begin(), Names.end(),
                   [](const std::string& A, const std::string& B) { return AnsiCompareText(A, B) < 0; });
}

// Accepts both line endings by dropping each carriage return. Blank lines inside the text are
// kept, but a final line break adds no empty entry: "a\r\n\r\nb\n" gives "a", "" and "b".
std::vector<std::string> SplitLines(const std::string& Text) {
  std::vector<std::string> Out;
  std::string Line;
  for (char C : Text) {
    if (C == '\r') continue;
    if (C == '\n') {
      Out.push_back(Line);
      Line.clear();
    } else {
      Line += C;
    }
  }
  if (!Line.empty()) Out.push_back(Line);
  return Out;
}

// Callers pass From = 1 to leave out the "Type=" line that the parameter loaders put at index 0.
// The last line gets a line break as well.
std::string JoinLines(const TStrings& L, int From) {
  std::string Out;
  for (int I = From; I < L.Count(); ++I) Out += L[I] + "\r\n";
  return Out;
}

// Anything other than "Yes", including an empty text, counts as no.
bool IsYes(const std::string& S) { return SameText(Trim(S), "Yes"); }
const char* YesNo(bool B) { return B ? "Yes" : "No"; }

} // namespace

// ---- Type letters and codes ----

char WorkshopTypeLetter(int FieldType) {
  // Several types share a letter, so the way back is not exact: ftInteger gives N, and
  // WorkshopLetterType turns N into ftFloat. Types not listed give E, which WorkshopLetterType
  // does not accept.
  switch (FieldType) {
    case ftString:
    case ftFmtMemo: return 'C';
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftBCD: return 'N';
    case ftBoolean: return 'L';
    case ftDate:
    case ftTime:
    case ftDateTime: return 'D';
    case ftBytes:
    case ftVarBytes:
    case ftBlob:
    case ftGraphic:
    case ftTypedBinary: return 'B';
    case ftMemo: return 'M';
    default: return 'E';
  }
}

// Case and surrounding blanks are ignored. An unknown or empty letter gives -1, which
// BuildFieldDefs reports as a type error.
int WorkshopLetterType(const std::string& Letter) {
  std::string L = UpperCase(Trim(Letter));
  if (L == "C") return ftString;
  if (L == "N") return ftFloat;
  if (L == "D") return ftDate;
  if (L == "L") return ftBoolean;
  if (L == "B") return ftBlob;
  if (L == "M") return ftMemo;
  return -1;
}

// The codes passed to Restructure: 0 keep, 1 add, 2 drop, 3 change.
int32_t RestructureCode(uint8_t State) {
  switch (State) {
    case dnsNew: return 1;
    case dnsChanged: return 3;
    case dnsDeleted: return 2;
    default: return 0;
  }
}

// ---- The tree ----

TDBShopTree::TDBShopTree(TComponent* AOwner) : TTreeView(AOwner) {
  OnDeletion = TTVChangedEvent::Bind<&TDBShopTree::NodeDeletion>(this);
}

// The nodes are cleared here, while this object is still a complete TDBShopTree and NodeDeletion
// can run to free the attached TDBNode objects.
TDBShopTree::~TDBShopTree() { Items()->Clear(); }

// Data is reset first so that the tree node does not point at a freed object. Deleting null is
// harmless, which covers tree nodes without a TDBNode.
void TDBShopTree::NodeDeletion(TObject*, TTreeNode* Node) {
  auto* N = static_cast<TDBNode*>(Node->Data);
  Node->Data = nullptr;
  delete N;
}

// ---- TDBNode ----

TDBNode::TDBNode(TTreeNode* ATreeNode, TDBNode* AParentNode) : ParentNode(AParentNode), TreeNode(ATreeNode) {
  // Workshop stays null when the tree's owner is not a workshop window, so its users test it
  // first. Storing this object in Data hands its lifetime to the tree.
  TreeView = ATreeNode->Owner()->Owner();
  Workshop = TreeView ? dynamic_cast<IQXDBShopWindow*>(TreeView->Owner()) : nullptr;
  if (ParentNode) ParentNode->Children.push_back(this);
  TreeNode->Data = this;
}

// The node leaves its parent's list before SetState runs, so the parent works out its state
// without it: removing the only new field turns the fields node back to unchanged. Remaining
// children lose their parent pointer, because they would otherwise reach into a freed object.
// During destruction the call goes to TDBNode::SetState, not to an override.
TDBNode::~TDBNode() {
  if (ParentNode) {
    auto& C = ParentNode->Children;
    C.erase(std::remove(C.begin(), C.end(), this), C.end());
  }
  for (TDBNode* C : Children) C->ParentNode = nullptr;
  Destroying = true;
  SetState(dnsUnchanged);
}

// The early return ends the upward chain: SetState and the parent's UpdateState call each other
// until a node is reached whose state stays the same.
void TDBNode::SetState(uint8_t Value) {
  if (State == Value) return;
  State = Value;
  if (TreeView) TreeView->Invalidate();
  if (ParentNode) ParentNode->UpdateState();
}

// A new or deleted node keeps its own state whatever its children do. Any other node is changed
// exactly when at least one living child is not unchanged. One new field thus marks the fields
// node, the table, the database and the nodes above as changed.
void TDBNode::UpdateState() {
  if (Destroying || State == dnsNew || State == dnsDeleted) return;
  bool Any = false;
  for (TDBNode* C : Children)
    if (!C->Destroying && C->State != dnsUnchanged) Any = true;
  SetState(Any ? dnsChanged : dnsUnchanged);
}

// The empty child is a placeholder that keeps the node expandable. Expand removes it before adding
// the real children. Deleting the old children also frees their TDBNode objects.
void TDBNode::ResetChildren() {
  TreeNode->Collapse(false);
  TreeNode->DeleteChildren();
  TreeView->Items()->AddChild(TreeNode, "");
}

void TDBNode::Unload() {
  ResetChildren();
  Loaded = false;
}

// Nodes without a picture of their own use their parent's.
int TDBNode::GetImageIndex() { return ParentNode ? ParentNode->GetImageIndex() : 0; }

void TDBNode::SetItem(const std::string& Item, bool Visible, bool Enabled) {
  if (Workshop) Workshop->SetNodeItem(Item, Visible, Enabled);
}

// Overrides call this first and then set the items that suit their own kind and state.
void TDBNode::UpdateMenu() {
  if (Workshop) Workshop->ShowNodeItems(false);
}

// Cancelling a new node deletes its tree node and with it this object, hence the immediate return.
// For a changed node the children are walked through a copy, since cancelling a new child removes
// it from Children, and the search skips a child that is already gone. Meanwhile UpdateState may
// mark this node changed again; cancelling the last pending child clears that.
void TDBNode::Cancel() {
  SetModifying(false);
  switch (State) {
    case dnsNew: TreeNode->Delete(); return; // frees this node
    case dnsDeleted: SetState(dnsUnchanged); return;
    case dnsChanged: {
      SetState(dnsUnchanged);
      std::vector<TDBNode*> Copy = Children;
      for (TDBNode* C : Copy)
        if (std::find(Children.begin(), Children.end(), C) != Children.end()) C->Cancel();
      return;
    }
    default: return;
  }
}

// Does not test this node's own State, only its Modifying flag and the states above it. A changed
// sibling counts too, because it marks the common parent as changed.
bool TDBNode::AncestorsUnchanged() {
  if (!ParentNode) return true;
  if (GetModifying() || ParentNode->State != dnsUnchanged) return false;
  return ParentNode->AncestorsUnchanged();
}

// ---- Computer and server ----

bool TComputerNode::Expand() {
  if (Loaded) return true;
  // An empty name asks for the local manager; otherwise the caption is the computer's name.
  if (!Manager) Manager = GetDatabaseManager(IsLocal ? "" : Caption());
  if (!Manager) return false;
  TreeNode->DeleteChildren();
  Loaded = true;
  Variant V;
  QXCheck(Manager->GetServerNames(V));
  std::vector<std::string> Names = NameList(V);
  SortNames(Names);
  for (const std::string& N : Names) AddChildNode<TServerNode>(N);
  return true;
}

std::string TComputerNode::GetInfoText() {
  std::string Text;
  if (Manager) Manager->GetDescription(Text);
  return Text;
}

// Needs a parent that already has its Manager, which the computer node gets when it is expanded.
// If no server can be obtained, the result is false and Loaded stays false, so a later attempt
// starts again. Each database node is given the same Server for its own calls.
bool TServerNode::Expand() {
  if (Loaded) return true;
  if (!Server) {
    auto* Computer = dynamic_cast<TComputerNode*>(ParentNode);
    if (!Computer || !Computer->Manager) return false;
    try {
      Server = Computer->Manager->GetServer(Caption());
    } catch (const Exception&) { return false; }
    if (!Server) return false;
  }
  TreeNode->DeleteChildren();
  Loaded = true;
  Variant V;
  QXCheck(Server->GetDatabaseNames(V));
  std::vector<std::string> Names = NameList(V);
  SortNames(Names);
  for (const std::string& N : Names) AddChildNode<TDatabaseNode>(N)->Server = Server;
  return true;
}

std::string TServerNode::GetInfoText() {
  std::string Text;
  if (Server) Server->GetEngineInfo(Text);
  return Text;
}

void TServerNode::UpdateMenu() {
  TDBNode::UpdateMenu();
  // Disabled while a database below is marked new, deleted or changed: applying a new one
  // refreshes this whole node and would discard the other pending edits.
  SetItem("New Database", true, State == dnsUnchanged);
}

// The expanded state is read first because ResetChildren collapses the node. Selecting this node
// beforehand keeps the selection off the children about to be freed. Database nodes call this from
// their own Apply and do not survive it.
void TServerNode::Refresh() {
  bool WasExpanded = TreeNode->Expanded(), WasLoaded = Loaded;
  if (TreeView) TreeView->SetSelected(TreeNode);
  ResetChildren();
  Loaded = false;
  State = dnsUnchanged;
  if (WasExpanded) {
    Expand();
    TreeNode->Expand(false);
  } else if (WasLoaded) {
    Expand();
  }
}

// ---- Database ----

TDatabaseNode::TDatabaseNode(TTreeNode* ATreeNode, TDBNode* AParentNode) : TDBNode(ATreeNode, AParentNode) {
  SetNotLoaded();
  Tables.SetSorted(true);
}

TDatabaseNode::~TDatabaseNode() = default;

// A single empty line stands for parameters that have not been read.
void TDatabaseNode::SetNotLoaded() {
  Params.Clear();
  Params.Add("");
  FParamsLoaded = false;
}

// Unload comes after the state is set: UpdateState ignores a deleted node, so freeing the tables
// cannot change the state again.
void TDatabaseNode::SetState(uint8_t Value) {
  if (Value == State) return;
  TDBNode::SetState(Value);
  if (Value == dnsDeleted) Unload();
}

// Refuses while the database is marked deleted or its parameters are being edited. A new database
// has no tables on the server yet, so only the driver's default parameters are loaded for it.
bool TDatabaseNode::Expand() {
  if (Loaded) return true;
  if (!Server || State == dnsDeleted || Modifying) return false;
  if (State == dnsNew) {
    LoadNewParams();
    TreeNode->DeleteChildren();
    Tables.Clear();
    Loaded = true;
    return true;
  }
  TWaitCursor Wait;
  Variant V;
  QXCheck(Server->GetTableNames(Caption(), V));
  TreeNode->DeleteChildren();
  Tables.Clear();
  Loaded = true;
  // All names go in before the first node is made, because the list is sorted and a later Add
  // could shift positions. The nodes then follow the sorted order, and each is stored beside its
  // name.
  for (const std::string& N : NameList(V)) Tables.Add(N);
  for (int I = 0; I < Tables.Count(); ++I) Tables.PutObject(I, AddChildNode<TTableNode>(Tables[I]));
  std::string Ignored;
  QXCheck(Server->GetTableInfo(Caption(), "", Ignored));
  return true;
}

// -1 means not asked yet; the answer is then kept as 0 or 1. A new database is not registered as
// an alias, so the question is put by driver name instead.
bool TDatabaseNode::IsSQLBased() {
  if (SQLBased == -1) {
    int16_t Answer = 0;
    if (State == dnsNew)
      QXCheck(Server->IsSQLDriver(DriverName, Answer));
    else
      QXCheck(Server->IsSQLAlias(Caption(), Answer));
    SQLBased = Answer == 1 ? 1 : 0;
  }
  return SQLBased == 1;
}

// Each default line is split at its first semicolon into a setting and its choices: "MODE=A;A,B"
// puts "MODE=A" into Params and "A,B" into Choices. The two lists run in parallel, so the "Type="
// line at index 0 needs an empty partner in Choices.
void TDatabaseNode::LoadNewParams() {
  std::string Text;
  QXCheck(Server->GetDefaultAliasParams(DriverName, Text));
  Params.Clear();
  Choices = std::make_unique<TStringList>();
  for (const std::string& Line : SplitLines(Text)) {
    size_t P = Line.find(';');
    Params.Add(Trim(Line.substr(0, P)));
    Choices->Add(P == std::string::npos ? "" : Trim(Line.substr(P + 1)));
  }
  Params.Insert(0, "Type=" + DriverName);
  Choices->Insert(0, "");
  FParamsLoaded = true;
}

// A new database has no alias to read from; its parameters come from LoadNewParams.
void TDatabaseNode::LoadParams() {
  if (State == dnsNew) return;
  std::string Text;
  QXCheck(Server->GetAliasParams(Caption(), Text));
  QXCheck(Server->GetDriverName(Caption(), DriverName));
  Params.Clear();
  for (const std::string& Line : SplitLines(Text)) Params.Add(Line);
  Params.Insert(0, "Type=" + DriverName);
  FParamsLoaded = true;
}

// Takes the values from the alias and the choices from the driver's defaults, matched by name
// without regard to case. An alias line "MODE=B" and a default "MODE=A;A,B" give "MODE=B" with the
// choices "A,B". A parameter without a match gets an empty entry, which keeps both lists the same
// length.
void TDatabaseNode::LoadEditParams() {
  std::string Text, Defaults;
  QXCheck(Server->GetAliasParams(Caption(), Text));
  QXCheck(Server->GetDriverName(Caption(), DriverName));
  QXCheck(Server->GetDefaultAliasParams(DriverName, Defaults));
  Params.Clear();
  for (const std::string& Line : SplitLines(Text)) Params.Add(Line);
  TStringList Driver;
  for (const std::string& Line : SplitLines(Defaults)) Driver.Add(Line);
  Choices = std::make_unique<TStringList>();
  for (int I = 0; I < Params.Count(); ++I) {
    std::string Name = Trim(Params[I].substr(0, Params[I].find('=')));
    std::string C;
    for (int J = 0; J < Driver.Count(); ++J) {
      const std::string& L = Driver[J];
      size_t Eq = L.find('=');
      if (Eq == std::string::npos || !SameText(Trim(L.substr(0, Eq)), Name)) continue;
      std::string Value = L.substr(Eq + 1);
      size_t P = Value.find(';');
      C = P == std::string::npos ? "" : Trim(Value.substr(P + 1));
      break;
    }
    Choices->Add(C);
  }
  Params.Insert(0, "Type=" + DriverName);
  Choices->Insert(0, "");
  FParamsLoaded = true;
}

// Starting an edit unloads the tables, and Expand refuses to load them until it ends. Ending it
// drops the edited parameters, so they have to be read again. OldName is cleared at the start so
// that Rename can ask once in each edit.
void TDatabaseNode::SetModifying(bool Value) {
  if (Value == Modifying) return;
  Modifying = Value;
  if (Value) {
    OldName.clear();
    LoadEditParams();
    Unload();
  } else {
    SetNotLoaded();
    Choices.reset();
  }
  if (Workshop) Workshop->NodeChanged();
}

int TDatabaseNode::GetImageIndex() {
  if (Modifying) return 6;
  if (State == dnsNew) return 7;
  if (State == dnsDeleted) return 8;
  return 0;
}

// Asks only at the first rename of an existing database and remembers the name the server knows,
// which Apply needs to find the alias. A refusal puts the old caption back into NewText. Later
// renames and new databases pass without a question.
void TDatabaseNode::Rename(std::string& NewText) {
  if (!OldName.empty() || State == dnsNew) return;
  std::string Question = qxfw::FormatMessage(kDatabaseWorkshopSection, 49, {Caption(), NewText});
  if (qxfw::ShowConfirm("", Question, 0))
    OldName = Caption();
  else
    NewText = Caption();
}

void TDatabaseNode::UpdateMenu() {
  TDBNode::UpdateMenu();
  bool Unchanged = State == dnsUnchanged;
  bool Pending = State == dnsNew || State == dnsDeleted || Modifying;
  bool Ancestors = AncestorsUnchanged();
  SetItem("Modify Database", Unchanged && !Modifying, Ancestors);
  for (const char* Item : {"Delete Database", "Restruc DB...", "Save Struc to...", "Export DbStruc..."})
    SetItem(Item, Unchanged, Ancestors);
  SetItem("Apply", Pending);
  // Unchanged is tested first, so IsSQLBased, which may have to ask the server, is not called for
  // a new or deleted database.
  SetItem("New Table", Unchanged && !IsSQLBased());
  SetItem("Refresh", Unchanged);
  SetItem("Cancel", Pending);
  SetItem("Close", Unchanged && Loaded);
}

void TDatabaseNode::Refresh() {
  bool WasExpanded = TreeNode->Expanded(), WasLoaded = Loaded;
  if (TreeView) TreeView->SetSelected(TreeNode);
  ResetChildren();
  Loaded = false;
  State = dnsUnchanged;
  // The list holds pointers to the table nodes that ResetChildren has just freed.
  Tables.Clear();
  if (WasExpanded) {
    Expand();
    TreeNode->Expand(false);
  } else if (WasLoaded) {
    Expand();
  }
}

// A renamed database is sent as its old and new name, an unrenamed one as its name and an empty
// text. Adding or modifying ends with a refresh of the server node and deleting ends with the
// removal of the tree node; each frees this object, so nothing may follow.
void TDatabaseNode::Apply() {
  TDBNode* ServerNode = ParentNode;
  if (Modifying) {
    std::string Lines = JoinLines(Params, 1);
    if (!OldName.empty())
      QXCheck(Server->ModifyAlias(OldName, Caption(), Lines));
    else
      QXCheck(Server->ModifyAlias(Caption(), "", Lines));
    if (ServerNode) ServerNode->Refresh(); // frees this node
    return;
  }
  if (State == dnsNew) {
    QXCheck(Server->AddAlias(Caption(), DriverName, JoinLines(Params, 1)));
    if (ServerNode) ServerNode->Refresh();
    return;
  }
  if (State == dnsDeleted) {
    QXCheck(Server->DeleteAlias(Caption()));
    TreeNode->Delete();
  }
}

// ---- Table ----

TTableNode::~TTableNode() = default;

// Marking a table deleted also drops its field and index nodes, together with any edits they held.
void TTableNode::SetState(uint8_t Value) {
  if (Value == State) return;
  TDBNode::SetState(Value);
  if (Value == dnsDeleted) Unload();
}

// Opens the driver table just long enough to read the field and index definitions. A new table
// skips this and gets empty fields and indexes nodes. The driver table object is kept for a later
// Apply.
bool TTableNode::Expand() {
  if (Loaded) return true;
  if (State == dnsDeleted) return false;
  if (State != dnsNew) {
    if (!DriverTable) {
      DriverTable = NewDriverTable(Database()->Server);
      QXCheck(DriverTable->SetDatabaseName(Database()->Caption()));
      QXCheck(DriverTable->SetTableName(Caption()));
    }
    // An exception while opening counts as not active, so both kinds of failure end in the same
    // message.
    TQXBool16 Active = QXFalse;
    try {
      QXCheck(DriverTable->SetActive(QXTrue));
      QXCheck(DriverTable->GetActive(Active));
    } catch (const Exception&) { Active = QXFalse; }
    if (!Active) throw Exception(Msg(50));
    Variant V;
    QXCheck(DriverTable->GetFieldDefs(V));
    FieldDefs.LoadFromVariant(V);
    IndexDefs.Clear();
    QXCheck(DriverTable->GetIndexDefs(V));
    IndexDefsFromVariant(V, &IndexDefs);
    // Closed again at once; applying changes later reopens the table with exclusive access.
    QXCheck(DriverTable->SetActive(QXFalse));
    LoadInfo();
  }
  TreeNode->DeleteChildren();
  Loaded = true;
  FieldsNode = AddChildNode<TFieldsNode>(Msg(10));
  FieldsNode->TableNode = this;
  IndexesNode = AddChildNode<TIndexesNode>(Msg(11));
  IndexesNode->TableNode = this;
  return true;
}

// Reads the information once and keeps it until Refresh clears it. A new table has none on the
// server.
void TTableNode::LoadInfo() {
  if (InfoLoaded || State == dnsNew) return;
  std::string Text;
  QXCheck(Database()->Server->GetTableInfo(Database()->Caption(), Caption(), Text));
  Info.Clear();
  for (const std::string& Line : SplitLines(Text)) Info.Add(Line);
  InfoLoaded = true;
}

// Empty until LoadInfo has run, and an existing table then counts as not editable.
std::string TTableNode::GetTypeText() { return Info.Values("Type"); }

bool TTableNode::EditableDefinitions() { return State == dnsNew || SameText(GetTypeText(), "DBASE"); }

int TTableNode::GetImageIndex() {
  switch (State) {
    case dnsNew: return 7;
    case dnsChanged: return 6;
    case dnsDeleted: return 8;
    default: return 2;
  }
}

// Forces the extension: "orders" and "orders.db" both become "orders.dbf", while "ORDERS.DBF"
// stays as typed.
void TTableNode::Rename(std::string& NewText) {
  if (!SameText(ExtractFileExt(NewText), ".dbf")) NewText = ChangeFileExt(NewText, ".dbf");
}

void TTableNode::UpdateMenu() {
  TDBNode::UpdateMenu();
  bool Unchanged = State == dnsUnchanged;
  for (const char* Item : {"Delete Table", "Export TableStruc...", "Reset Table Index", "Refresh"})
    SetItem(Item, Unchanged);
  SetItem("Cancel", !Unchanged);
  SetItem("Apply", !Unchanged);
}

// The cached information is dropped so that the next Expand reads the definitions and the type
// again. SetState is used here so that the database node also works out its state anew.
void TTableNode::Refresh() {
  bool WasExpanded = TreeNode->Expanded(), WasLoaded = Loaded;
  ResetChildren();
  FieldsNode = nullptr;
  IndexesNode = nullptr;
  Info.Clear();
  InfoLoaded = false;
  Loaded = false;
  SetState(dnsUnchanged);
  std::string Ignored;
  QXCheck(Database()->Server->GetTableInfo(Database()->Caption(), "", Ignored));
  if (IsSelected() && Workshop) Workshop->NodeChanged();
  if (WasExpanded) {
    Expand();
    TreeNode->Expand(false);
  } else if (WasLoaded) {
    Expand();
  }
}

// Creating and deleting both free this node, so nothing may be added after the switch that uses
// it.
void TTableNode::Apply() {
  switch (State) {
    case dnsNew: CreateTable(); break;
    case dnsChanged: ApplyChanges(); break;
    case dnsDeleted: DeleteTable(); break;
    default: break;
  }
}

void TTableNode::CreateTable() {
  // Raises before the server is called when there is no field or a field's type, size or decimals
  // are invalid.
  BuildFieldDefs(FieldDefs);
  Variant Fields, NoIndexes;
  FieldDefs.SaveToVariant(Fields);
  TIndexDefs Empty(nullptr);
  IndexDefsToVariant(&Empty, NoIndexes);
  qxfw::TQXEnvironment* Env = qxfw::GetEnvironment();
  std::shared_ptr<IQXDBTable> Made;
  // The table is created without indexes. Without an environment object, level 5 and an empty
  // language are used.
  QXCheck(Database()->Server->CreateTable(Database()->Caption(), Caption(), Fields, NoIndexes,
                                          Env ? Env->TableLevel : 5, Env ? Env->TableLanguage : "", Made));
  Database()->Refresh(); // frees this node
}

void TTableNode::DeleteTable() {
  QXCheck(Database()->Server->DeleteTable(Database()->Caption(), Caption()));
  TreeNode->Delete();
}

// A field change needs a restructure, which carries the index changes along. With only index
// changes, new and deleted indexes are applied one by one, but a single changed index is enough to
// require the restructure.
void TTableNode::ApplyChanges() {
  if (FieldsNode && FieldsNode->State == dnsChanged) {
    ApplyRestructure();
    return;
  }
  if (!IndexesNode || IndexesNode->State == dnsUnchanged) return;
  bool AddOrDrop = false;
  for (TDBNode* N : IndexesNode->Children) {
    if (N->State == dnsChanged) {
      ApplyRestructure();
      return;
    }
    if (N->State == dnsNew || N->State == dnsDeleted) AddOrDrop = true;
  }
  if (AddOrDrop) ApplyIndexChanges();
}

// The table is closed before it is switched to exclusive and then opened again. The guard closes
// it on every way out, including a throw.
void TTableNode::ApplyIndexChanges() {
  struct TInactive {
    IQXDBTable* T;
    ~TInactive() { T->SetActive(QXFalse); }
  } Inactive{DriverTable.get()};
  QXCheck(DriverTable->SetActive(QXFalse));
  QXCheck(DriverTable->SetExclusive(QXTrue));
  QXCheck(DriverTable->SetActive(QXTrue));
  // Collected first because a successful drop deletes its tree node and so removes the entry from
  // Children during the walk.
  std::vector<TIndexDefNode*> Pending;
  for (TDBNode* N : IndexesNode->Children)
    if (N->State == dnsNew || N->State == dnsDeleted) Pending.push_back(static_cast<TIndexDefNode*>(N));
  for (TIndexDefNode* N : Pending) {
    // An error is shown and the next index is tried; the failed one keeps its pending state. A new
    // index is sent with its key, descending and unique values from slots 4, 3 and 2.
    try {
      if (N->State == dnsNew) {
        const TStringList& V = *N->Values;
        QXCheck(DriverTable->AddIndex(N->Caption(), V[4], ToBool16(IsYes(V[3])), ToBool16(IsYes(V[2])), QXTrue));
        N->SetState(dnsUnchanged);
      } else {
        QXCheck(DriverTable->DeleteIndex(N->Caption()));
        N->TreeNode->Delete();
      }
    } catch (...) {
      if (Application) Application->HandleException(nullptr);
    }
  }
  // Drops and additions can shift positions, so DefIndex is looked up again by name: after B is
  // dropped from A, B, C, index C moves from 2 to 1.
  Variant V;
  IndexDefs.Clear();
  QXCheck(DriverTable->GetIndexDefs(V));
  IndexDefsFromVariant(V, &IndexDefs);
  for (TDBNode* N : IndexesNode->Children)
    if (N->State == dnsUnchanged) static_cast<TIndexDefNode*>(N)->DefIndex = IndexDefs.IndexOf(N->Caption());
}

void TTableNode::ApplyRestructure() {
  struct TInactive {
    IQXDBTable* T;
    ~TInactive() {
      T->SetActive(QXFalse);
      T->SetExclusive(QXFalse);
    }
  } Inactive{DriverTable.get()};
  QXCheck(DriverTable->SetActive(QXFalse));
  QXCheck(DriverTable->SetExclusive(QXTrue));
  QXCheck(DriverTable->SetActive(QXTrue));
  // One code per child in tree order, deleted ones included, to match the definitions built below
  // position by position. Fields kept, deleted and new give 0, 2, 1.
  std::vector<int32_t> FieldCodes, IndexCodes;
  for (TDBNode* N : FieldsNode->Children) FieldCodes.push_back(RestructureCode(N->State));
  for (TDBNode* N : IndexesNode->Children) IndexCodes.push_back(RestructureCode(N->State));
  auto AnyChange = [](const std::vector<int32_t>& C) {
    return std::any_of(C.begin(), C.end(), [](int32_t X) { return X != 0; });
  };
  // Variants of a group without changes stay unassigned, so an edit of fields alone sends no index
  // definitions.
  Variant Fields, FOps, Indexes, IOps;
  if (AnyChange(FieldCodes)) {
    TQXDataSetDefs Defs;
    BuildFieldDefs(Defs);
    Defs.SaveToVariant(Fields);
    ListToVarArray(FieldCodes, FOps);
  }
  if (AnyChange(IndexCodes)) {
    TIndexDefs Defs(nullptr);
    BuildIndexDefs(Defs);
    IndexDefsToVariant(&Defs, Indexes);
    ListToVarArray(IndexCodes, IOps);
  }
  QXCheck(DriverTable->Restructure(Fields, FOps, Indexes, IOps, 0, ""));
  // Released here although the guard would do it later, because Refresh may expand this node and
  // open the same driver table again.
  DriverTable->SetActive(QXFalse);
  DriverTable->SetExclusive(QXFalse);
  Refresh();
}

// Builds one definition per field node, deleted ones included. Nodes without Values, meaning those
// not edited, get just a name and the number of the definition they were read from.
void TTableNode::BuildFieldDefs(TQXDataSetDefs& Defs) {
  Defs.Clear();
  if (!FieldsNode || FieldsNode->Children.empty()) throw Exception(Msg(51));
  for (TDBNode* Node : FieldsNode->Children) {
    auto* N = static_cast<TFieldDefNode*>(Node);
    auto Def = std::make_unique<TQXFieldDef>();
    Def->Name = N->Caption();
    if (N->DefIndex >= 0 && N->DefIndex < FieldDefs.GetCount()) Def->Number = FieldDefs.GetItem(N->DefIndex)->Number;
    if (N->Values) {
      TStringList& V = *N->Values;
      V.Put(2, UpperCase(V[2]));
      int Type = WorkshopLetterType(V[2]);
      if (Type < 0) throw Exception(MsgFmt(52, Def->Name));
      Def->Type = Type;
      char Letter = V[2].empty() ? ' ' : V[2][0];
      // C with width 10 gets Width 10 and Size 10, N with width 8 gets Width 8 and Size 0. D and L
      // are fixed at width 1 and size 0, B and M at 1 and 1. A width that is not a number raises.
      if (Letter == 'C' || Letter == 'N') {
        Def->Width = StrToIntDef(Trim(V[3]), -1);
        if (Def->Width == -1) throw Exception(MsgFmt(53, Def->Name));
        Def->Size = Letter == 'C' ? Def->Width : 0;
      } else if (Letter == 'D' || Letter == 'L') {
        Def->Size = 0;
        Def->Width = 1;
      } else {
        Def->Size = 1;
        Def->Width = 1;
      }
      Def->Decimals = 0;
      // Decimals count for N only: a blank entry means 0, and text that is not a number raises.
      if (Letter == 'N' && !Trim(V[4]).empty()) {
        Def->Decimals = StrToIntDef(Trim(V[4]), -1);
        if (Def->Decimals == -1) throw Exception(MsgFmt(54, Def->Name));
      }
      Def->Required = false;
    }
    Defs.Add(std::move(Def));
  }
}

void TTableNode::BuildIndexDefs(TIndexDefs& Defs) {
  Defs.Clear();
  bool DBase = SameText(GetTypeText(), "DBASE");
  for (TDBNode* Node : IndexesNode->Children) {
    auto* N = static_cast<TIndexDefNode*>(Node);
    TIndexOptions Options;
    std::string Key;
    if (N->Values) {
      const TStringList& V = *N->Values;
      // DBASE tables are never given the primary option. An edited key is always marked as an
      // expression, even when it is a plain field name.
      if (IsYes(V[1]) && !DBase) Options.Include(ixPrimary);
      if (IsYes(V[2])) Options.Include(ixUnique);
      if (IsYes(V[3])) Options.Include(ixDescending);
      Options.Include(ixExpression);
      if (IsYes(V[5])) Options.Include(ixCaseInsensitive);
      Key = V[4];
    } else if (N->DefIndex >= 0 && N->DefIndex < IndexDefs.Count()) {
      Options = IndexDefs.Items(N->DefIndex)->Options();
      Key = IndexDefs.Items(N->DefIndex)->Name();
    }
    Defs.Add(N->Caption(), Key, Options);
  }
}

// ---- Fields and indexes ----

TFieldsNode::~TFieldsNode() {
  // Resets the table's pointer if it still refers to this node, so the table's methods find null
  // instead of a freed object.
  if (TableNode && TableNode->FieldsNode == this) TableNode->FieldsNode = nullptr;
}

bool TFieldsNode::Expand() {
  if (Loaded) return true;
  TreeNode->DeleteChildren();
  Loaded = true;
  // DefIndex ties each node to its place in the table's FieldDefs, from which SetState later
  // fetches the old values and BuildFieldDefs the field number. The node is expanded at once
  // because it has no children to load.
  for (int I = 0; I < TableNode->FieldDefs.GetCount(); ++I) {
    auto* N = AddChildNode<TFieldDefNode>(TableNode->FieldDefs.GetItem(I)->Name);
    N->Table = TableNode;
    N->DefIndex = I;
    N->Expand();
  }
  return true;
}

void TFieldsNode::UpdateMenu() {
  TDBNode::UpdateMenu();
  SetItem("New Field", TableNode->EditableDefinitions() && TableNode->State != dnsDeleted);
}

// Resets the table's pointer in the same way as the fields node does.
TIndexesNode::~TIndexesNode() {
  if (TableNode && TableNode->IndexesNode == this) TableNode->IndexesNode = nullptr;
}

bool TIndexesNode::Expand() {
  if (Loaded) return true;
  TreeNode->DeleteChildren();
  Loaded = true;
  for (int I = 0; I < TableNode->IndexDefs.Count(); ++I) {
    const TIndexDef* D = TableNode->IndexDefs.Items(I);
    // A primary index without a name gets a visible caption; the other indexes show the name that
    // was read.
    std::string Name = D->Name().empty() && D->Options().Contains(ixPrimary) ? "<Primary>" : D->Name();
    auto* N = AddChildNode<TIndexDefNode>(Name);
    N->Table = TableNode;
    N->DefIndex = I;
    N->Expand();
  }
  return true;
}

void TIndexesNode::UpdateMenu() {
  TDBNode::UpdateMenu();
  SetItem("New Index", TableNode->EditableDefinitions() && TableNode->State != dnsDeleted);
}

// Values exists only while the field is new or changed. Slot 1 is the position, 2 the type letter,
// 3 the width and 4 the decimals; a new field starts with all of them empty. Changing the third
// field, a string of width 10 without decimals, gives "3", "C", "10" and "0". Repeating the
// current state returns early and so keeps what has been entered.
void TFieldDefNode::SetState(uint8_t Value) {
  uint8_t Old = State;
  TDBNode::SetState(Value);
  if (State == Old) return;
  if (Value == dnsNew || Value == dnsChanged) {
    Values = std::make_unique<TStringList>();
    for (int I = 0; I < 5; ++I) Values->Add("");
    if (Value == dnsChanged && Table && DefIndex >= 0 && DefIndex < Table->FieldDefs.GetCount()) {
      const TQXFieldDef* D = Table->FieldDefs.GetItem(DefIndex);
      Values->Put(1, std::to_string(DefIndex + 1));
      Values->Put(2, std::string(1, WorkshopTypeLetter(D->Type)));
      Values->Put(3, std::to_string(D->Width));
      Values->Put(4, std::to_string(D->Decimals));
    }
  } else {
    Values.reset();
  }
}

bool TFieldDefNode::Expand() {
  TreeNode->DeleteChildren();
  Loaded = true;
  return true;
}

int TFieldDefNode::GetImageIndex() {
  switch (State) {
    case dnsNew: return 7;
    case dnsChanged: return 6;
    case dnsDeleted: return 8;
    default: return 4;
  }
}

void TFieldDefNode::UpdateMenu() {
  TDBNode::UpdateMenu();
  SetItem("Cancel", State == dnsNew || State == dnsChanged);
  if (Table && Table->EditableDefinitions() && Table->State != dnsDeleted) {
    SetItem("Modify Field", State == dnsUnchanged);
    SetItem("Delete Field", State == dnsUnchanged);
  }
}

// Everything needed afterwards is read first, because cancelling a new field frees this node. The
// refill happens only for a changed field, whose node survives.
void TFieldDefNode::Cancel() {
  uint8_t Was = State;
  bool Selected = IsSelected();
  IQXDBShopWindow* W = Workshop;
  TDBNode::Cancel();
  if (Was == dnsChanged && Selected && W) W->RefillDefinition(this);
}

// Slots 1 to 5 hold primary, unique, descending, key and case-insensitive; ApplyIndexChanges and
// BuildIndexDefs read them by position, so the order must not change. A new index starts with "No"
// for each option and an empty key.
void TIndexDefNode::SetState(uint8_t Value) {
  uint8_t Old = State;
  TDBNode::SetState(Value);
  if (State == Old) return;
  if (Value == dnsNew || Value == dnsChanged) {
    Values = std::make_unique<TStringList>();
    for (const char* S : {"", "No", "No", "No", "", "No"}) Values->Add(S);
    if (Value == dnsChanged && Table && DefIndex >= 0 && DefIndex < Table->IndexDefs.Count()) {
      const TIndexDef* D = Table->IndexDefs.Items(DefIndex);
      TIndexOptions O = D->Options();
      Values->Put(1, YesNo(O.Contains(ixPrimary)));
      Values->Put(2, YesNo(O.Contains(ixUnique)));
      Values->Put(3, YesNo(O.Contains(ixDescending)));
      // The key slot holds the expression if the index has one, otherwise its field list.
      Values->Put(4, O.Contains(ixExpression) ? D->Expression() : D->Fields());
      Values->Put(5, YesNo(O.Contains(ixCaseInsensitive)));
    }
  } else {
    Values.reset();
  }
}

bool TIndexDefNode::Expand() {
  TreeNode->DeleteChildren();
  Loaded = true;
  return true;
}

int TIndexDefNode::GetImageIndex() {
  switch (State) {
    case dnsNew: return 7;
    case dnsChanged: return 6;
    case dnsDeleted: return 8;
    default: return 4;
  }
}

void TIndexDefNode::UpdateMenu() {
  TDBNode::UpdateMenu();
  SetItem("Cancel", State != dnsUnchanged);
  if (Table && Table->EditableDefinitions() && Table->State != dnsDeleted) {
    SetItem("Modify Index", State == dnsUnchanged);
    bool Dbf = SameText(ExtractFileExt(Table->Caption()), ".dbf");
    // Deleting asks for more than modifying does: the database must not be SQL based and the
    // table's caption must end in .dbf.
    SetItem("Delete Index", State == dnsUnchanged && !Table->Database()->IsSQLBased() && Dbf);
  }
}

// As with fields, the selection and window are saved before the base call, which may free this
// node.
void TIndexDefNode::Cancel() {
  uint8_t Was = State;
  bool Selected = IsSelected();
  IQXDBShopWindow* W = Workshop;
  TDBNode::Cancel();
  if (Was == dnsChanged && Selected && W) W->RefillDefinition(this);
}
