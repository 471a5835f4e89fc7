// Conditions (AND, OR, NOT) and CASE expressions of the statement model.
#include "sqldesign/sqlmodel.h"
#include "sqldesign/sqlmsg.h"

namespace qxsd {

namespace {

// Turns condition text and CASE expressions into trees of nodes, renders them back to SQL and
// draws them in the tree view. A TSQLCompoundExp holds operands and the connectors between them:
// connector i stands between operands i and i + 1. Its Parse cuts the text from the left and hands
// the pieces to AddParsedOperand, which makes a plain condition, a nested condition, a CASE or a
// whole select block. The CASE classes keep their WHEN, THEN and ELSE parts as compound conditions
// too, so the same parsing and drawing serves both. A failed parse returns a negative code and
// passes the message upward through ErrorText.
bool IsWhollyBracketed(const std::string& text) { return StrippedText(text) != text; }

} // namespace

// ---- simple condition ----

void TSQLSingleExp::AddToTree(TSQLTreeView* view, TSQLTreeNode* parent) { MakeNode(view, parent, nullptr, Text, 2); }
void TSQLSingleExp::InsertIntoTree(TSQLTreeView* view, TSQLTreeNode* after) { MakeNode(view, nullptr, after, Text, 2); }

// Takes the text as it is and reports success whatever it holds; AddParsedOperand has already
// trimmed it, stripped outer brackets and refused empty text.
int TSQLSingleExp::Parse(const std::string& text) {
  ErrorText.clear();
  Text = text;
  return 0;
}

void TSQLConnectOperand::AddToTree(TSQLTreeView* view, TSQLTreeNode* parent) {
  MakeNode(view, parent, nullptr, IsAnd ? "AND" : "OR", IsAnd ? 8 : 9);
}

// ---- compound condition ----

void TSQLCompoundExp::AddOperand(std::unique_ptr<TSQLBaseExp> node) { InsertOperand(OperandCount(), std::move(node)); }

// An index outside the list means append. No connector is added here; that is left to the caller,
// and GetSQLText writes AND where one is lacking.
void TSQLCompoundExp::InsertOperand(int index, std::unique_ptr<TSQLBaseExp> node) {
  node->SetParent(this);
  if (index < 0 || index > OperandCount()) index = OperandCount();
  Operands.insert(Operands.begin() + index, std::move(node));
}

int TSQLCompoundExp::IndexOfOperand(const TSQLBaseExp* node) const {
  for (int i = 0; i < OperandCount(); ++i)
    if (GetOperand(i) == node) return i;
  return -1;
}

void TSQLCompoundExp::AddConnector(bool isAnd) {
  auto c = std::make_unique<TSQLConnectOperand>();
  c->SetParent(this);
  c->IsAnd = isAnd;
  Connectors.push_back(std::move(c));
}

// The connector before the operand goes with it, or for the first operand the one after it. From a
// AND b OR c, deleting b leaves a OR c, and deleting a leaves b OR c.
void TSQLCompoundExp::DeleteOperand(int index) {
  if (index < 0 || index >= OperandCount()) return;
  TSQLTreeView* view = GetTreeView();
  // The tree node goes first, because erase destroys the object that knows it.
  if (view && GetOperand(index)->GetTreeNode()) view->DeleteNode(GetOperand(index)->GetTreeNode());
  Operands.erase(Operands.begin() + index);
  int c = index > 0 ? index - 1 : 0;
  if (c < int(Connectors.size())) {
    if (view && Connectors[size_t(c)]->GetTreeNode()) view->DeleteNode(Connectors[size_t(c)]->GetTreeNode());
    Connectors.erase(Connectors.begin() + c);
  }
  SetModified();
}

// A node that is not an operand here gives index -1, which DeleteOperand ignores.
void TSQLCompoundExp::RemoveOperand(TSQLBaseExp* node) { DeleteOperand(IndexOfOperand(node)); }

// Leaves Positive as it is. Parse only ever sets that flag to false, so Rebuild puts it back to
// true itself.
void TSQLCompoundExp::Clear() {
  Operands.clear();
  Connectors.clear();
}

// Gathers the messages of the operands, down through nested conditions. The ErrorText of this
// condition is not part of it, so AddParsedOperand looks at that one first.
std::string TSQLCompoundExp::GetErrorText() {
  std::string out;
  for (auto& op : Operands) out += op->GetErrorText();
  return out;
}

// The result is bracketed even for a single operand, so callers that want it bare pass it through
// StrippedText. With no operands only a pair of brackets comes out, which is why callers test
// OperandCount first.
std::string TSQLCompoundExp::GetSQLText() {
  std::string out;
  for (size_t i = 0; i < Operands.size(); ++i) {
    if (i > 0) out += (i - 1 < Connectors.size() && !Connectors[i - 1]->IsAnd) ? " OR " : " AND ";
    auto* block = dynamic_cast<TSQLStable*>(Operands[i].get());
    // A subquery without predicate stands in brackets of its own.
    if (block && block->PredicateOperator.empty())
      out += "(" + block->GetSQLText() + ")";
    else
      out += Operands[i]->GetSQLText();
  }
  out = "( " + TrimText(out) + " )";
  return Positive ? out : "NOT " + out;
}

int TSQLCompoundExp::Fail(const std::string& text) {
  (void)text;
  ErrorText = SQLMsg(45);
  return kSQLErrRefused;
}

// The new node joins Operands before it is parsed: a select block reads its Parent to decide
// whether a predicate may stand in front. A failed operand therefore stays in the list. Only a
// subquery goes one Level deeper; "()" is empty once stripped and is refused.
int TSQLCompoundExp::AddParsedOperand(const std::string& raw, int kind) {
  std::string text = TrimLeftText(raw);
  StripOuterBrackets(text);
  text = TrimText(text);
  if (text.empty()) return Fail(raw);
  int result = 0;
  TSQLBaseExp* node = nullptr;
  switch (kind) {
    case ekSubquery: {
      auto block = std::make_unique<TSQLStable>();
      node = block.get();
      AddOperand(std::move(block));
      result = static_cast<TSQLStable*>(node)->Parse(text, Level + 1);
      break;
    }
    case ekCase: {
      auto c = std::make_unique<TSQLCaseList>();
      node = c.get();
      AddOperand(std::move(c));
      result = static_cast<TSQLCaseList*>(node)->Parse(text, Level);
      break;
    }
    case ekCompound: {
      auto c = std::make_unique<TSQLCompoundExp>();
      node = c.get();
      AddOperand(std::move(c));
      result = static_cast<TSQLCompoundExp*>(node)->Parse(text, Level);
      break;
    }
    default: {
      auto s = std::make_unique<TSQLSingleExp>();
      node = s.get();
      AddOperand(std::move(s));
      result = static_cast<TSQLSingleExp*>(node)->Parse(text);
      break;
    }
  }
  if (result < 0) ErrorText = node->ErrorText.empty() ? node->GetErrorText() : node->ErrorText;
  return result;
}

namespace {

// A CASE operand is one whose own text begins with CASE; «x = case ...» is a
// plain comparison that holds a CASE expression.
int OperandKind(const std::string& text) {
  int kind = ClassifyExpression(text);
  if (kind == ekCase && !StartsWithKeyword(TrimLeftText(StrippedText(text)), "case")) return ekSimple;
  return kind;
}

} // namespace

int TSQLCompoundExp::Parse(const std::string& source, int level) {
  Level = level;
  ErrorText.clear();
  std::string text = source;
  StripOuterBrackets(text);
  text = TrimText(text);
  std::string prevWord;
  bool first = true;
  // NOT is taken off only when it covers the whole rest: "not (a or b)" sets Positive to false and
  // goes on with "a or b", while "not (a) and (b)" keeps the word in its first operand.
  if (StartsWithKeyword(text, "not") && text.size() > 4) {
    std::string rest = TrimLeftText(text.substr(4));
    if (IsWhollyBracketed(rest)) {
      Positive = false;
      text = TrimText(StrippedText(rest));
    }
  }
  while (!TrimText(text).empty()) {
    // Outer brackets are dropped only around the whole text. Later they mark a group: in "a and (b
    // or c)" the rest must stay one operand, since without its brackets it would be cut at this
    // level and change the meaning.
    if (first) StripOuterBrackets(text);
    text = TrimLeftText(text);
    int kind = OperandKind(text);
    if (kind == ekCompound && !first && IsWhollyBracketed(text))
      return AddParsedOperand(text, ekCompound); // a bracketed group stays one operand
    first = false;
    if (kind != ekCompound) return AddParsedOperand(text, kind);
    // OR is looked for first because AND binds tighter: "a and b or c" is cut into "a and b",
    // which becomes a nested condition, and c.
    size_t stop = StopOfKeywordOrComma(text, "or,");
    if (stop == std::string::npos) stop = StopOfKeywordOrComma(text, "and,");
    if (stop == std::string::npos) return Fail(text);
    std::string left = TrimText(text.substr(0, stop));
    std::string restRaw = TrimLeftText(text.substr(stop));
    std::string word = MatchKeywordPrefix(restRaw, "or,and,");
    // Each step must consume a connector word: a top-level comma, or AND/OR
    // with nothing on one side, is no condition.
    if (word.empty() || left.empty()) return Fail(text);
    std::string rest = TrimText(restRaw.substr(word.size()));
    if (rest.empty()) return Fail(text);
    int kl = OperandKind(left), kr = OperandKind(rest);
    bool isOr = SameText(word, "or");
    // A chain of ANDs stays flat: "a and b and c" gives three operands and two connectors. Here
    // the left side is stored with the connector that follows it, and the rest goes through the
    // loop again.
    if (prevWord.empty() || (!SameText(prevWord, "or") && !isOr) || kl == ekCompound || kr == ekCompound) {
      AddConnector(!isOr);
      if (int r = AddParsedOperand(left, kl); r < 0) return r;
      prevWord = word;
      text = rest;
      continue;
    }
    // After an OR, a last pair of two simple sides becomes one nested operand, so "a or b and c"
    // is kept as a OR (b AND c). The nested Parse starts with an empty prevWord and cuts the pair,
    // so the recursion ends.
    return AddParsedOperand(left + " " + word + " " + rest, ekCompound);
  }
  // Reached only for empty text, which gives no operands and no error; ParseWhere and ParseHaving
  // test OperandCount for that reason.
  return 0;
}

// An empty condition gets no node, and TreeNode is reset first so that no pointer to an earlier
// node remains. Callers can test GetTreeNode to see whether it was drawn.
void TSQLCompoundExp::AddToTree(TSQLTreeView* view, TSQLTreeNode* parent) {
  TreeNode = nullptr;
  if (Operands.empty()) return;
  MakeNode(view, parent, nullptr, Positive ? "(Expressions)" : "NOT (Expressions)", 1);
  RefreshTree(view);
}

void TSQLCompoundExp::InsertIntoTree(TSQLTreeView* view, TSQLTreeNode* after) {
  TreeNode = nullptr;
  if (Operands.empty()) return;
  MakeNode(view, nullptr, after, Positive ? "(Expressions)" : "NOT (Expressions)", 1);
  RefreshTree(view);
}

// Needs a node of its own already in the tree and throws without one. The children are drawn anew,
// a connector ahead of its right operand, and a subquery gets its predicate as label in place of
// the general select caption.
void TSQLCompoundExp::RefreshTree(TSQLTreeView* view) {
  if (!view) view = GetTreeView();
  if (!TreeNode || !view) throw ESQLModelError(SQLMsg(22));
  view->DeleteChildren(TreeNode);
  for (size_t i = 0; i < Operands.size(); ++i) {
    if (i > 0 && i - 1 < Connectors.size()) Connectors[i - 1]->AddToTree(view, TreeNode);
    Operands[i]->AddToTree(view, TreeNode);
    if (auto* block = dynamic_cast<TSQLStable*>(Operands[i].get()))
      block->SetNodeText(block->GetPredicateText() + "(SubQuery)");
  }
}

void TSQLCompoundExp::ShowOperandInTree(int index) {
  TSQLTreeView* view = GetTreeView();
  if (!view || !TreeNode || index < 0 || index >= OperandCount()) return;
  TSQLBaseExp* op = GetOperand(index);
  // Its place is after the connector that stands before it.
  TSQLTreeNode* after = nullptr;
  if (index > 0) {
    after = GetOperand(index - 1)->GetTreeNode();
    if (size_t(index - 1) < Connectors.size() && Connectors[size_t(index - 1)]->GetTreeNode())
      after = Connectors[size_t(index - 1)]->GetTreeNode();
  }
  if (after) {
    op->InsertIntoTree(view, after);
  } else if (index == OperandCount() - 1) {
    op->AddToTree(view, TreeNode);
  } else {
    // A first operand before others: the view only appends or inserts after.
    RefreshTree(view);
    return;
  }
  if (auto* block = dynamic_cast<TSQLStable*>(op)) block->SetNodeText(block->GetPredicateText() + "(SubQuery)");
}

// Renders the condition and parses the result again, so that the grouping fits the operands after
// an edit. The old operands are destroyed on the way; do not keep pointers to them across this
// call.
void TSQLCompoundExp::Rebuild() {
  std::string text = GetSQLText();
  StripOuterBrackets(text);
  NormalizeSQLText(text);
  text = TrimText(text);
  Clear();
  // A leading NOT is still in the rendered text, so Parse finds it again and sets the flag anew.
  Positive = true;
  Parse(text, Level);
  TSQLTreeView* view = GetTreeView();
  if (!view) return;
  // A condition that was empty when drawn has no node. The block attaches one and stores it in
  // TreeNode, which RefreshTree needs below; a Parent that is not a select block cannot do this
  // and the call throws.
  if (!TreeNode) {
    auto* block = dynamic_cast<TSQLStable*>(Parent);
    if (!block) throw ESQLModelError(SQLMsg(21));
    block->AttachClauseNode(block->Where.get() == this ? kClauseWhere : kClauseHaving);
    view->SetImage(TreeNode, 1);
  }
  RefreshTree(view);
  view->Expand(TreeNode);
  SetModified();
}

// ---- CASE ----

namespace {

// The lambda keeps a plain pointer to exp and is stored in exp itself, so it goes when the
// condition goes.
void NameCondition(TSQLCompoundExp* exp, const std::string& word) {
  exp->OnNodeTextChanged = [exp, word](TSQLTreeNode* node, const std::string& caption) {
    std::string want = word + (PosInSQL("not ", LowerText(caption)) > 0 ? " NOT" : "");
    if (caption != want)
      if (TSQLTreeView* view = exp->GetTreeView()) view->SetCaption(node, want);
  };
}

} // namespace

TSQLCaseExp::TSQLCaseExp()
    : WhenExp(std::make_unique<TSQLCompoundExp>()), ThenExp(std::make_unique<TSQLCompoundExp>()) {
  WhenExp->SetParent(this);
  ThenExp->SetParent(this);
  NameCondition(WhenExp.get(), "WHEN");
  NameCondition(ThenExp.get(), "THEN");
}

// Expects the text after WHEN, up to the next part. THEN is searched from both ends: "a = 1 then
// 5" gives "a = 1" from the front, and the reversed text "5 neht 1 = a" gives 5 from the back. A
// missing THEN or an empty side is refused.
int TSQLCaseExp::Parse(const std::string& source, int level) {
  ErrorText.clear();
  std::string text = TrimLeftText(source);
  std::string when = StrippedText(TextBeforeKeywordOrComma(text, "then,"));
  std::string reversed = text;
  ReverseText(reversed);
  std::string then = TextBeforeKeywordOrComma(reversed, "neht,");
  ReverseText(then);
  then = StrippedText(then);
  if (StopOfKeywordOrComma(text, "then,") == std::string::npos || TrimText(when).empty() || TrimText(then).empty()) {
    ErrorText = SQLMsg(45);
    return kSQLErrRefused;
  }
  if (int r = WhenExp->Parse(when, level); r < 0) {
    ErrorText = WhenExp->ErrorText;
    return r;
  }
  if (int r = ThenExp->Parse(then, level); r < 0) {
    ErrorText = ThenExp->ErrorText;
    return r;
  }
  return 0;
}

std::string TSQLCaseExp::GetSQLText() {
  return " WHEN " + StrippedText(WhenExp->GetSQLText()) + " THEN " + StrippedText(ThenExp->GetSQLText());
}

// Drawing a part labels it as a general expression, so the word and image are set afterwards, and
// only if the part got a node.
void TSQLCaseExp::AddParts(TSQLTreeView* view) {
  WhenExp->AddToTree(view, TreeNode);
  if (WhenExp->GetTreeNode()) {
    WhenExp->SetNodeImage(18);
    WhenExp->SetNodeText("WHEN");
  }
  ThenExp->AddToTree(view, TreeNode);
  if (ThenExp->GetTreeNode()) {
    ThenExp->SetNodeImage(14);
    ThenExp->SetNodeText("THEN");
  }
}

void TSQLCaseExp::AddToTree(TSQLTreeView* view, TSQLTreeNode* parent) {
  MakeNode(view, parent, nullptr, "CASE", 17);
  AddParts(view);
}

void TSQLCaseExp::InsertIntoTree(TSQLTreeView* view, TSQLTreeNode* after) {
  MakeNode(view, nullptr, after, "CASE", 17);
  AddParts(view);
}

TSQLCaseList::TSQLCaseList()
    : CaseOperand(std::make_unique<TSQLCompoundExp>()), ElseExp(std::make_unique<TSQLCompoundExp>()) {
  CaseOperand->SetParent(this);
  ElseExp->SetParent(this);
}

// The first four characters are skipped unread, so the text must begin with CASE once its brackets
// are off; OperandKind and TSQLCaseField::Parse see to that. In "case x when 1 then 2 end" the
// operand is x; in "case when ..." it is empty and CaseOperand stays without operands.
int TSQLCaseList::Parse(const std::string& source, int level) {
  ErrorText.clear();
  std::string text = source;
  StripOuterBrackets(text);
  text = TrimLeftText(text);
  text = TrimLeftText(text.size() > 4 ? text.substr(4) : std::string());
  size_t stop = StopOfKeywordOrComma(text, "when,");
  std::string operand = TrimText(stop == std::string::npos ? text : text.substr(0, stop));
  text = (stop == std::string::npos ? std::string() : text.substr(stop)) + " ";
  if (!operand.empty())
    if (int r = CaseOperand->Parse(operand, level); r < 0) {
      ErrorText = CaseOperand->ErrorText;
      return r;
    }
  for (;;) {
    text = TrimLeftText(text);
    if (StartsWithKeyword(text, "end")) return 0;
    std::string keyword = LeftText(text, 4);
    // A CASE that ends before END, or a part that is neither WHEN nor ELSE.
    if (!StartsWithKeyword(text, "when,else")) {
      ErrorText = SQLMsg(45);
      return kSQLErrRefused;
    }
    text = text.size() > 5 ? text.substr(5) : std::string();
    // The part runs to the next keyword, which stays at the head of text for the next turn. In
    // "when 1 then 2 else 3 end" the first part is "1 then 2" and the second is 3.
    size_t partStop = StopOfKeywordOrComma(text, "when,else,end,");
    std::string part = partStop == std::string::npos ? text : text.substr(0, partStop);
    text = partStop == std::string::npos ? std::string() : TrimLeftText(text.substr(partStop));
    if (!SameText(keyword, "else")) {
      auto pair = std::make_unique<TSQLCaseExp>();
      pair->SetParent(this);
      TSQLCaseExp* p = pair.get();
      Items.push_back(std::move(pair));
      if (int r = p->Parse(part, level); r < 0) {
        ErrorText = p->ErrorText;
        return r;
      }
      continue;
    }
    // ELSE has to be the last part: anything but END after it is refused, another WHEN included.
    if (int r = ElseExp->Parse(part, level); r < 0) {
      ErrorText = ElseExp->ErrorText;
      return r;
    }
    if (!StartsWithKeyword(text, "end")) {
      ErrorText = SQLMsg(45);
      return kSQLErrRefused;
    }
    return 0;
  }
}

void TSQLCaseList::ForEachItem(const std::function<void(const std::string&, const std::string&)>& proc) {
  for (auto& item : Items) proc(item->GetWhenText(), item->GetThenText());
}

// Only the head is normalized, before the parts are added. The parts bring their own leading
// blank, so they can be appended as they come.
std::string TSQLCaseList::GetSQLText() {
  std::string head = "CASE ";
  if (CaseOperand->OperandCount() > 0) head += StrippedText(CaseOperand->GetSQLText());
  head += " ";
  NormalizeSQLText(head);
  std::string out = head;
  for (auto& item : Items) out += item->GetSQLText();
  if (ElseExp->OperandCount() > 0) out += " ELSE " + StrippedText(ElseExp->GetSQLText());
  return out + " END";
}

void TSQLCaseList::AddChildrenToTree(TSQLTreeView* view) {
  view->DeleteChildren(TreeNode);
  if (CaseOperand->OperandCount() > 0) CaseOperand->AddToTree(view, TreeNode);
  for (auto& item : Items) item->AddToTree(view, TreeNode);
  // DeleteChildren has removed the old ELSE node, and a part without operands is not drawn again,
  // so the pointer is cleared by hand.
  ElseExp->SetTreeNode(nullptr);
  if (ElseExp->OperandCount() > 0) {
    ElseExp->AddToTree(view, TreeNode);
    ElseExp->SetNodeImage(14);
    ElseExp->SetNodeText("ELSE");
  }
}

void TSQLCaseList::AddToTree(TSQLTreeView* view, TSQLTreeNode* parent) {
  MakeNode(view, parent, nullptr, "(Case expression)", 13);
  AddChildrenToTree(view);
}

void TSQLCaseList::InsertIntoTree(TSQLTreeView* view, TSQLTreeNode* after) {
  MakeNode(view, nullptr, after, "(Case expression)", 13);
  AddChildrenToTree(view);
}

// Reads the form "total = case ... end": the text before CASE must end in an equals sign, and what
// stands before that sign must be one name. An item with nothing before CASE is refused.
int TSQLCaseField::Parse(const std::string& source, int level) {
  ErrorText.clear();
  size_t stop = StopOfKeywordOrComma(source, "case,");
  std::string name = TrimRightText(TrimLeftText(stop == std::string::npos ? source : source.substr(0, stop)));
  if (name.empty() || stop == std::string::npos || name.back() != '=') {
    ErrorText = QuotedMessage(3, source);
    return kSQLErrField;
  }
  name = TrimText(name.substr(0, name.size() - 1));
  if (name.empty() || HasBlankOutsideQuotes(name)) {
    ErrorText = QuotedMessage(3, name);
    return kSQLErrField;
  }
  FieldName = name;
  // The text handed on starts at CASE, as the base class expects.
  return TSQLCaseList::Parse(source.substr(stop), level);
}

std::string TSQLCaseField::GetSQLText() { return FieldName + " = " + TSQLCaseList::GetSQLText(); }

// The base class makes the node with its general caption, so the field name can be set only after
// that call.
void TSQLCaseField::AddToTree(TSQLTreeView* view, TSQLTreeNode* parent) {
  TSQLCaseList::AddToTree(view, parent);
  SetNodeText(FieldName + " = (Case expression)");
}

void TSQLCaseField::InsertIntoTree(TSQLTreeView* view, TSQLTreeNode* after) {
  TSQLCaseList::InsertIntoTree(view, after);
  SetNodeText(FieldName + " = (Case expression)");
}

} // namespace qxsd
