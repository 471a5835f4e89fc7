// The statement: SELECT blocks joined by UNION, the model's root.
#include <algorithm>

#include "sqldesign/sqlmodel.h"
#include "sqldesign/sqlmsg.h"

namespace qxsd {

namespace {

bool IsWordChar(char c) { return IsLetter(c) || IsDigit(c) || c == '_' || c == '#' || c == '$' || c == '@'; }

// The word found where it begins a word.
bool HasWord(const std::string& word, const std::string& lower) {
  for (int p : AllPosInSQL(word, lower))
    if (p == 1 || !IsWordChar(lower[size_t(p - 2)])) return true;
  return false;
}

// The last block of a UNION written in brackets and followed by an ORDER BY,
// "(B) ORDER BY x": the ORDER BY orders the whole result, so the block takes it
// after its own text, where the rendering keeps it. Any other text stays.
std::string LastBlockText(const std::string& part) {
  std::string t = TrimText(part);
  if (t.empty() || t[0] != '(') return part;
  int depth = 0;
  char quote = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    char c = t[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')' && --depth == 0) {
      std::string rest = TrimText(t.substr(i + 1));
      if (!StartsWithKeyword(rest, "order by,")) return part;
      return t.substr(1, i - 1) + " " + rest;
    }
  }
  return part;
}

} // namespace

void TSQLStatement::Clear() {
  Blocks.clear();
  Unions.clear();
}

int TSQLStatement::Parse(const std::string& source) {
  int result = ParseText(source);
  if (result < 0 || IsEmpty()) return result;
  // The model cuts text, it runs no grammar: a malformed text can be cut in a
  // way its own rendering is not. What the model takes it must hold
  // faithfully, so the rendering must read back to itself; a text whose
  // rendering does not is refused rather than changed. (Rendering settles
  // the nodes' spelling, so it runs on copies, never on this statement.)
  TSQLStatement first, check;
  first.ParseText(source);
  const std::string once = first.GetSQLText();
  if (check.ParseText(once) < 0 || check.GetSQLText() != once) {
    Clear();
    ErrorText = SQLMsg(45);
    return kSQLErrRefused;
  }
  return result;
}

int TSQLStatement::ParseText(const std::string& source) {
  ErrorText.clear();
  std::string text = source;
  NormalizeSQLText(text);
  if (TrimText(text).empty()) return 0;
  std::string lower = LowerText(text) + " ";
  auto refuse = [&](int number) {
    ErrorText = SQLMsg(number);
    return kSQLErrRefused;
  };
  if (HasWord("update ", lower)) return refuse(57);
  if (HasWord("insert ", lower)) return refuse(58);
  if (HasWord("delete ", lower)) return refuse(59);
  if (!HasWord("select ", lower)) return refuse(60);
  if (!IsBalanced(text)) return refuse(61);
  SQLText = text;
  std::vector<int> unions = AllPosInSQL(" union ", lower);
  int result = 0;
  if (!unions.empty()) {
    for (int p : unions) {
      std::string before = text.substr(0, size_t(p - 1));
      if (std::count(before.begin(), before.end(), '(') > std::count(before.begin(), before.end(), ')')) {
        ErrorText = SQLMsg(62);
        return kSQLErrNestedUnion;
      }
    }
    std::vector<std::string> parts;
    size_t start = 0;
    for (int p : unions) {
      size_t at = size_t(p - 1);
      if (at < start) continue;
      parts.push_back(TrimText(StrippedText(text.substr(start, at - start))));
      // A text that ends in " union" leaves nothing after it (an empty block).
      std::string after = TrimLeftText(at + 7 < text.size() ? text.substr(at + 7) : std::string());
      size_t consumed = text.size() - after.size();
      auto u = std::make_unique<TSQLUnionObject>();
      u->SetParent(this);
      u->Value = !StartsWithKeyword(after, "all");
      if (!u->Value) consumed += std::min<size_t>(4, after.size());
      Unions.push_back(std::move(u));
      start = consumed;
    }
    parts.push_back(LastBlockText(TrimText(start < text.size() ? text.substr(start) : std::string())));
    for (std::string& part : parts) {
      StripOuterBrackets(part);
      auto block = std::make_unique<TSQLStable>();
      block->SetParent(this);
      result = block->Parse(part, 0);
      if (result < 0) {
        ErrorText = block->ErrorText;
        return result;
      }
      Blocks.push_back(std::move(block));
    }
  } else {
    std::string body = text;
    StripOuterBrackets(body);
    auto block = std::make_unique<TSQLStable>();
    block->SetParent(this);
    result = block->Parse(body, 0);
    if (result < 0) {
      ErrorText = block->ErrorText;
      return result;
    }
    Blocks.push_back(std::move(block));
  }
  Modified = true;
  return result;
}

int TSQLStatement::AddBlock(const std::string& source) {
  std::string text = source;
  NormalizeSQLText(text);
  auto block = std::make_unique<TSQLStable>();
  block->SetParent(this);
  if (int r = block->Parse(text, 0); r < 0) {
    ErrorText = block->ErrorText;
    return r;
  }
  if (!Blocks.empty()) {
    auto u = std::make_unique<TSQLUnionObject>();
    u->SetParent(this);
    u->Value = true;
    if (TreeView) u->AddToTree(TreeView, nullptr);
    Unions.push_back(std::move(u));
  }
  if (TreeView) block->AddToTree(TreeView, nullptr);
  Blocks.push_back(std::move(block));
  SetModified();
  return 0;
}

std::string TSQLStatement::GetSQLText() {
  // Blocks are written side by side, "B1 UNION B2 UNION ALL B3", the form every
  // SQL engine takes: an ORDER BY of the last block stands after it and orders
  // the whole result, as it did in the text parsed. An earlier block with an
  // ORDER BY of its own keeps it inside brackets.
  std::string out;
  for (size_t i = 0; i < Blocks.size(); ++i) {
    if (i > 0) out += (i - 1 < Unions.size() && !Unions[i - 1]->Value) ? " UNION ALL " : " UNION ";
    std::string b = Blocks[i]->GetSQLText();
    bool own = i + 1 < Blocks.size() && Blocks[i]->OrderBy->Count() > 0;
    out += own ? " (" + b + ") " : b;
  }
  NormalizeSQLText(out);
  return TrimText(out);
}

std::string TSQLStatement::GetBlockSQL(int n, const std::string& whereText, const std::string& orderByText) {
  if (IsEmpty() || n < 0 || n >= int(Blocks.size())) return {};
  return Blocks[size_t(n)]->GetSQLTextWith(whereText, orderByText);
}

std::string TSQLStatement::GetWhereList(int n) {
  if (IsEmpty() || n < 0 || n >= int(Blocks.size())) return {};
  return Blocks[size_t(n)]->GetWhereText();
}

std::string TSQLStatement::GetJoinList(int n) {
  if (IsEmpty() || n < 0 || n >= int(Blocks.size())) return {};
  return Blocks[size_t(n)]->GetJoinText();
}

std::string TSQLStatement::GetOrderByList(int n) {
  if (IsEmpty() || n < 0 || n >= int(Blocks.size())) return {};
  return Blocks[size_t(n)]->GetOrderByText();
}

void TSQLStatement::ShowInTree(TSQLTreeView* view) {
  TreeView = view;
  for (size_t i = 0; i < Blocks.size(); ++i) {
    if (i > 0 && i - 1 < Unions.size()) Unions[i - 1]->AddToTree(view, nullptr);
    Blocks[i]->AddToTree(view, nullptr);
    view->Expand(Blocks[i]->GetTreeNode());
  }
}

bool TSQLStatement::TakeModified() {
  bool m = Modified;
  Modified = false;
  return m;
}

int TSQLStatement::GetTableNames(std::vector<std::string>& names) {
  for (auto& b : Blocks) b->GetTableNames(names);
  return int(names.size());
}

int TSQLStatement::AddTable(const std::string& text, TSQLDesigner* window) {
  if (IsEmpty()) return 0;
  int r = Blocks[0]->AddTable(text, window);
  if (r < 0) ErrorText = Blocks[0]->ErrorText;
  return r;
}

int TSQLStatement::AddField(const std::string& text) {
  if (IsEmpty()) return 0;
  int r = Blocks[0]->AddField(text);
  if (r < 0) ErrorText = Blocks[0]->ErrorText;
  return r;
}

void TSQLStatement::DeleteBlock(int index) {
  if (index < 0 || index >= int(Blocks.size())) return;
  if (TreeView && Blocks[size_t(index)]->GetTreeNode()) TreeView->DeleteNode(Blocks[size_t(index)]->GetTreeNode());
  Blocks.erase(Blocks.begin() + index);
  size_t c = index > 0 ? size_t(index - 1) : 0;
  if (c < Unions.size()) {
    if (TreeView && Unions[c]->GetTreeNode()) TreeView->DeleteNode(Unions[c]->GetTreeNode());
    Unions.erase(Unions.begin() + long(c));
  }
  Modified = true;
}

void TSQLStatement::RemoveBlock(TSQLStable* block) {
  for (size_t i = 0; i < Blocks.size(); ++i)
    if (Blocks[i].get() == block) return DeleteBlock(int(i));
}

} // namespace qxsd
