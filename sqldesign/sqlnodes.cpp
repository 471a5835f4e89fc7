// Node base, leaf nodes and the clause lists of the statement model.
#include <algorithm>

#include "sqldesign/sqlmodel.h"
#include "sqldesign/sqlmsg.h"

namespace qxsd {

std::string QuotedMessage(int number, const std::string& value) { return SQLMsg(number) + "\"" + value + "\""; }

TSQLDesigner* TSQLObject::GetDesignerWindow() const { return Parent ? Parent->GetDesignerWindow() : nullptr; }

// Without a tree node this does nothing, unlike SetNodeImage, which throws. The view gets the
// caption first and the callback runs afterwards, even when no view can be reached.
void TSQLObject::SetNodeText(const std::string& text) {
  if (!TreeNode) return;
  if (TSQLTreeView* view = GetTreeView()) view->SetCaption(TreeNode, text);
  if (OnNodeTextChanged) OnNodeTextChanged(TreeNode, text);
}

void TSQLObject::SetNodeImage(int index) {
  TSQLTreeView* view = GetTreeView();
  if (!TreeNode || !view) throw ESQLModelError(SQLMsg(1));
  view->SetImage(TreeNode, index);
}

// Climbs to the root and returns it only if it is a statement. A part not yet attached therefore
// gets null, which makes GetTreeView null and SetModified a no-op. A nested query block answers
// with the outermost root, so the whole tree shares one view and one Modified flag.
TSQLStatement* TSQLObject::GetStatement() const {
  const TSQLObject* node = this;
  while (node->Parent) node = node->Parent;
  return dynamic_cast<TSQLStatement*>(const_cast<TSQLObject*>(node));
}

TSQLTreeView* TSQLObject::GetTreeView() const {
  TSQLStatement* st = GetStatement();
  return st ? st->TreeView : nullptr;
}

void TSQLObject::SetModified() {
  if (TSQLStatement* st = GetStatement()) st->Modified = true;
}

// With after set, the node becomes its next sibling and parent is ignored; otherwise it is added
// under parent. The view is given this object's pointer along with the node, so the node has to be
// deleted before the object goes. A negative image leaves the icon unset.
TSQLTreeNode* TSQLObject::MakeNode(TSQLTreeView* view, TSQLTreeNode* parent, TSQLTreeNode* after,
                                   const std::string& caption, int image) {
  TreeNode = after ? view->InsertAfter(after, caption, this) : view->AddChild(parent, caption, this);
  if (image >= 0) view->SetImage(TreeNode, image);
  return TreeNode;
}

// ---- leaves ----

std::string TSQLPField::GetSQLText() { return Alias.empty() ? Expression : Expression + " AS " + Alias; }

void TSQLPField::AddToTree(TSQLTreeView* view, TSQLTreeNode* parent) {
  std::string caption = GetSQLText();
  NormalizeSQLText(caption);
  MakeNode(view, parent, nullptr, caption, 3);
}

void TSQLPField::InsertIntoTree(TSQLTreeView* view, TSQLTreeNode* after) {
  std::string caption = GetSQLText();
  NormalizeSQLText(caption);
  MakeNode(view, nullptr, after, caption, 3);
}

int TSQLPField::Parse(const std::string& text) {
  ErrorText.clear();
  std::vector<std::string> parts;
  // True means failure. Expression and Alias then keep their old values, since they are assigned
  // only after a good parse: Price AS p sets them to Price and p.
  if (ParseFieldExpression(text, &parts)) {
    ErrorText = QuotedMessage(3, text);
    return kSQLErrField;
  }
  Expression = parts[0];
  Alias = parts[1];
  return 0;
}

// The owner is written only along with a database and may be empty between the dots: database
// shop, no owner, table orders and alias o give shop..orders AS o. ParseTableReference reads that
// form back, as it wants no dots or two.
std::string TSQLPTable::GetSQLText() {
  std::string out;
  if (!DatabaseName.empty()) out = DatabaseName + "." + OwnerName + ".";
  out += TableName;
  if (!Alias.empty()) out += " AS " + Alias;
  return out;
}

void TSQLPTable::AddToTree(TSQLTreeView* view, TSQLTreeNode* parent) {
  std::string caption = GetSQLText();
  NormalizeSQLText(caption);
  MakeNode(view, parent, nullptr, caption, 5);
}

void TSQLPTable::InsertIntoTree(TSQLTreeView* view, TSQLTreeNode* after) {
  std::string caption = GetSQLText();
  NormalizeSQLText(caption);
  MakeNode(view, nullptr, after, caption, 5);
}

int TSQLPTable::Parse(const std::string& text) {
  ErrorText.clear();
  std::vector<std::string> parts;
  if (ParseTableReference(text, &parts)) {
    ErrorText = QuotedMessage(8, text);
    return kSQLErrTable;
  }
  DatabaseName = parts[0];
  OwnerName = parts[1];
  TableName = parts[2];
  Alias = parts[4];
  return 0;
}

void TSQLStringObject::AddToTree(TSQLTreeView* view, TSQLTreeNode* parent) {
  // Reset first, because an empty Text makes no node and an old pointer would otherwise survive.
  TreeNode = nullptr;
  if (!Text.empty()) MakeNode(view, parent, nullptr, Caption + " " + Text, -1);
}

void TSQLStringObject::InsertIntoTree(TSQLTreeView* view, TSQLTreeNode* after) {
  TreeNode = nullptr;
  if (!Text.empty()) MakeNode(view, nullptr, after, Caption + " " + Text, -1);
}

int TSQLStringTable::Parse(const std::string& text) {
  ErrorText.clear();
  // The null asks for the check alone; Text keeps the reference as typed, not the split pieces.
  if (ParseTableReference(text, nullptr)) {
    ErrorText = QuotedMessage(8, text);
    return kSQLErrIntoTable;
  }
  Text = text;
  return 0;
}

int TSQLStringFieldAlias::Parse(const std::string& text) {
  ErrorText.clear();
  // Only an alias with a blank outside quotes can fail: my total is refused, while total and 'my
  // total' pass.
  if (HasBlankOutsideQuotes(text) && IsInvalidName(text)) {
    ErrorText = QuotedMessage(6, text);
    return kSQLErrGroup;
  }
  Text = text;
  return 0;
}

void TSQLUnionObject::AddToTree(TSQLTreeView* view, TSQLTreeNode* parent) {
  MakeNode(view, parent, nullptr, GetSQLText(), 2);
}

void TSQLUnionObject::InsertIntoTree(TSQLTreeView* view, TSQLTreeNode* after) {
  MakeNode(view, nullptr, after, GetSQLText(), 2);
}

void TSQLSelectAll::AddToTree(TSQLTreeView* view, TSQLTreeNode* parent) {
  MakeNode(view, parent, nullptr, GetSQLText(), 2);
}

// ---- FROM list ----

void TSQLTableList::Add(std::unique_ptr<TSQLTable> table) {
  table->SetParent(this);
  Tables.push_back(std::move(table));
}

// An index out of range is ignored and leaves Modified alone. The view node goes first, while its
// table still exists; erasing destroys the table, so pointers to it are dead afterwards.
void TSQLTableList::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  TSQLTable* t = Get(index);
  if (t->GetTreeNode())
    if (TSQLTreeView* view = GetTreeView()) view->DeleteNode(t->GetTreeNode());
  Tables.erase(Tables.begin() + index);
  SetModified();
}

void TSQLTableList::Remove(TSQLTable* table) {
  for (int i = 0; i < Count(); ++i)
    if (Get(i) == table) return Delete(i);
}

std::string TSQLTableList::GetSQLText() {
  std::string out;
  for (size_t i = 0; i < Tables.size(); ++i) {
    if (i > 0) out += " ,";
    TSQLTable* t = Tables[i].get();
    auto* block = dynamic_cast<TSQLStable*>(t);
    // A derived table without alias keeps its brackets.
    if (block && block->GetAlias().empty())
      out += "(" + t->GetSQLText() + ")";
    else
      out += t->GetSQLText();
  }
  return out;
}

// Appends to names without clearing it and returns its full length, so a caller who wants this
// list's count passes an empty vector.
int TSQLTableList::GetTableNames(std::vector<std::string>& names) {
  for (auto& t : Tables) names.push_back(t->GetTableName());
  return int(names.size());
}

// An exact, case-sensitive match in which the first table wins. An empty result means either no
// such table or a table without an alias.
std::string TSQLTableList::GetAliasOfTable(const std::string& name) {
  for (auto& t : Tables)
    if (t->GetTableName() == name) return t->GetAlias();
  return {};
}

std::string TSQLTableList::GetTableOfAlias(const std::string& alias) {
  for (auto& t : Tables)
    if (t->GetAlias() == alias) return t->GetTableName();
  return {};
}

std::string TSQLTableList::GetFirstDatabaseName() {
  return Tables.empty() ? std::string() : Tables[0]->GetDatabaseName();
}

// An empty list shows no FROM node and leaves TreeNode null, so a RefreshTree called after that
// throws.
void TSQLTableList::AddToTree(TSQLTreeView* view, TSQLTreeNode* parent) {
  TreeNode = nullptr;
  if (Tables.empty()) return;
  MakeNode(view, parent, nullptr, "FROM", 11);
  RefreshTree(view);
}

void TSQLTableList::RefreshTree(TSQLTreeView* view) {
  if (!view) view = GetTreeView();
  if (!TreeNode || !view) throw ESQLModelError(SQLMsg(9));
  view->DeleteChildren(TreeNode);
  for (auto& t : Tables) t->AddToTree(view, TreeNode);
}

// ---- select list ----

void TSQLFieldList::Add(std::unique_ptr<TSQLBaseExp> node) { Insert(std::move(node), Count()); }

void TSQLFieldList::Insert(std::unique_ptr<TSQLBaseExp> node, int index) {
  // A null pointer fails all three casts and ends in the same error as a wrong kind. The list is
  // still unchanged at this point.
  if (!dynamic_cast<TSQLStable*>(node.get()) && !dynamic_cast<TSQLPField*>(node.get()) &&
      !dynamic_cast<TSQLCaseField*>(node.get()))
    throw ESQLModelError(SQLMsg(13));
  node->SetParent(this);
  // Positions out of range move to the nearer end: with 3 fields, -1 becomes 0 and 9 becomes 3,
  // which appends. Neither the view nor Modified is touched; ShowItemInTree or RefreshFields
  // brings the tree up to date.
  index = std::clamp(index, 0, Count());
  Fields.insert(Fields.begin() + index, std::move(node));
}

int TSQLFieldList::IndexOf(const TSQLBaseExp* node) const {
  for (int i = 0; i < Count(); ++i)
    if (Get(i) == node) return i;
  return -1;
}

// Hands over ownership and leaves this list empty. The nodes' parent is not changed here; Insert
// sets it anew when they join a list.
std::vector<std::unique_ptr<TSQLBaseExp>> TSQLFieldList::Detach() { return std::move(Fields); }

void TSQLFieldList::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  if (Get(index)->GetTreeNode())
    if (TSQLTreeView* view = GetTreeView()) view->DeleteNode(Get(index)->GetTreeNode());
  Fields.erase(Fields.begin() + index);
  SetModified();
}

// An unknown node gives -1 from IndexOf, which Delete ignores.
void TSQLFieldList::Remove(TSQLBaseExp* node) { Delete(IndexOf(node)); }

std::string TSQLFieldList::GetSQLText() {
  std::string out;
  for (size_t i = 0; i < Fields.size(); ++i) {
    if (i > 0) out += " ,";
    auto* block = dynamic_cast<TSQLStable*>(Fields[i].get());
    if (block && block->GetAlias().empty())
      out += "(" + block->GetSQLText() + ")";
    else
      out += Fields[i]->GetSQLText();
  }
  return out;
}

// One caption is appended per field, in order, as Insert lets in just these three kinds; given an
// empty vector, caption i belongs to field i. Price * Qty with alias Total becomes Total AS
// [Calculated field], while o.Price AS p is cut at the blank to o.Price.
int TSQLFieldList::GetFieldCaptions(std::vector<std::string>& captions) {
  for (auto& f : Fields) {
    if (auto* block = dynamic_cast<TSQLStable*>(f.get())) {
      captions.push_back(block->GetPredicateText() + " AS " + "[Subquery]");
    } else if (auto* cf = dynamic_cast<TSQLCaseField*>(f.get())) {
      captions.push_back(cf->FieldName + " AS " + "[Case expression]");
    } else if (auto* pf = dynamic_cast<TSQLPField*>(f.get())) {
      if (HasBlankOutsideQuotes(pf->Expression))
        captions.push_back(pf->Alias + " AS " + "[Calculated field]");
      else
        captions.push_back(TextUntilDelimiter(pf->GetSQLText(), " "));
    }
  }
  return int(Fields.size());
}

void TSQLFieldList::AddToTree(TSQLTreeView* view, TSQLTreeNode* parent) {
  MakeNode(view, parent, nullptr, "FIELDS", 4);
  RefreshTree(view);
}

void TSQLFieldList::RefreshTree(TSQLTreeView* view) {
  if (!view) view = GetTreeView();
  if (!TreeNode || !view) throw ESQLModelError(SQLMsg(10));
  view->DeleteChildren(TreeNode);
  for (auto& f : Fields) {
    f->AddToTree(view, TreeNode);
    // Has to follow AddToTree, as SetNodeText does nothing before a node exists.
    if (auto* block = dynamic_cast<TSQLStable*>(f.get())) block->SetNodeText(block->GetPredicateText() + "(SubQuery)");
  }
}

void TSQLFieldList::ShowItemInTree(int index) {
  TSQLTreeView* view = GetTreeView();
  if (!view || !TreeNode || index < 0 || index >= Count()) return;
  TSQLBaseExp* f = Get(index);
  // With 3 fields, index 1 goes behind the node of index 0, index 0 falls through to the rebuild,
  // and a sole field is simply appended.
  if (index > 0 && Get(index - 1)->GetTreeNode()) {
    f->InsertIntoTree(view, Get(index - 1)->GetTreeNode());
  } else if (index == Count() - 1) {
    f->AddToTree(view, TreeNode);
  } else {
    // A first field before others: the view only appends or inserts after.
    RefreshTree(view);
    return;
  }
  if (auto* block = dynamic_cast<TSQLStable*>(f)) block->SetNodeText(block->GetPredicateText() + "(SubQuery)");
}

void TSQLFieldList::RefreshFields() {
  if (TSQLTreeView* view = GetTreeView(); view && TreeNode) {
    RefreshTree(view);
    view->Expand(TreeNode);
  }
  SetModified();
}

// ---- GROUP BY ----

void TSQLGroupList::Clear() {
  Fields.clear();
  GroupByAll = false;
}

// Consumes text from the front and leaves the rest, from HAVING or ORDER BY on, to the caller.
// After any blanks it must begin with GROUP BY and one blank, since nine characters are cut
// without a look. Items are added to Fields without clearing it, so a reused list needs Clear
// first. GROUP BY a, b HAVING x gives a and b and leaves HAVING x.
int TSQLGroupList::Parse(std::string& text) {
  ErrorText.clear();
  text = TrimLeftText(text);
  text = TrimLeftText(text.size() > 9 ? text.substr(9) : std::string());
  GroupByAll = StartsWithKeyword(text, "all");
  if (GroupByAll) text = text.size() > 4 ? text.substr(4) : std::string();
  for (;;) {
    text = TrimLeftText(text);
    // Opens a list in brackets: in (a, b) the comma stays hidden by the bracket depth until the
    // pair is gone. (a), (b) is left whole, as its first and last brackets are not a pair.
    StripOuterBrackets(text);
    text = TrimLeftText(text);
    if (text.empty() || StartsWithKeyword(text, "having,order by")) break;
    size_t stop = StopOfKeywordOrComma(text, "having,order by,");
    std::string item = stop == std::string::npos ? text : text.substr(0, stop);
    text = stop == std::string::npos ? std::string() : text.substr(stop);
    if (!text.empty() && text[0] == ',') text.erase(0, 1);
    text = TrimLeftText(text);
    item = TrimLeftText(item);
    StripOuterBrackets(item);
    item = TrimText(item);
    if (!item.empty()) Fields.push_back(item);
  }
  if (Fields.empty()) {
    ErrorText = SQLMsg(68);
    return kSQLErrGroup;
  }
  return 0;
}

std::string TSQLGroupList::GetSQLText() {
  std::string out = GroupByAll ? "GROUP BY ALL " : "GROUP BY ";
  for (size_t i = 0; i < Fields.size(); ++i) out += (i ? "," : "") + Fields[i];
  return out;
}

void TSQLGroupList::AddToTree(TSQLTreeView* view, TSQLTreeNode* parent) {
  TreeNode = nullptr;
  if (Fields.empty()) return;
  MakeNode(view, parent, nullptr, GroupByAll ? "GROUP BY ALL" : "GROUP BY", 4);
  // The items are plain strings, not model objects, so their nodes are given a null object.
  for (const std::string& f : Fields) view->SetImage(view->AddChild(TreeNode, f, nullptr), 3);
}

// ---- ORDER BY ----

void TSQLOrderBy::Add(const std::string& text, bool ascending) {
  // Fields and Ascending are parallel: entry i of one belongs to entry i of the other, so a change
  // to one has to touch both.
  Fields.push_back(text);
  Ascending.push_back(ascending);
}

// There is no range check: index must lie between 0 and the number of items minus one.
void TSQLOrderBy::GetItem(int index, std::string& text, bool& ascending) const {
  text = Fields[size_t(index)];
  ascending = Ascending[size_t(index)];
}

void TSQLOrderBy::Clear() {
  Fields.clear();
  Ascending.clear();
}

// Gives the items alone, without the words ORDER BY, whereas TSQLGroupList includes its keyword.
// With a ascending and b descending the result is " a , b DESC ".
std::string TSQLOrderBy::GetSQLText() {
  std::string out;
  for (size_t i = 0; i < Fields.size(); ++i) {
    if (i > 0) out += ",";
    out += " " + Fields[i] + " ";
    if (!Ascending[i]) out += "DESC ";
  }
  return out;
}

void TSQLOrderBy::AddToTree(TSQLTreeView* view, TSQLTreeNode* parent) {
  TreeNode = nullptr;
  if (Fields.empty()) return;
  MakeNode(view, parent, nullptr, "ORDER BY", 10);
  for (size_t i = 0; i < Fields.size(); ++i)
    view->SetImage(view->AddChild(TreeNode, Fields[i] + (Ascending[i] ? " (ASCENDING)" : " (DESCENDING)"), nullptr), 3);
}

} // namespace qxsd
