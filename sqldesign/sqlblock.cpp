// The select block: one SELECT with its clause nodes, parse and render.
#include <algorithm>

#include "sqldesign/sqlmodel.h"
#include "sqldesign/sqlmsg.h"

namespace qxsd {

namespace {

// Reads one SELECT into a block of clause nodes, writes it back as SQL text and shows it as a
// branch of the tree view. Parse hands one string through nine steps in a fixed order; a step
// takes off the part it understands and leaves the rest to the next, and text left at the end is
// an error. Subqueries become blocks of their own with a Level one higher, and Parent decides
// whether a nested block may carry a predicate or an alias. Errors travel as a negative result
// with the message in ErrorText. Rendering and the tree read the same clause nodes.
constexpr int kMaxGroupFields = 16;

// Gives an empty string when the text is shorter than count, where a bare substr would throw. The
// steps rely on this to pass a keyword that ends the text, such as a WHERE with nothing after it.
std::string Cut(const std::string& text, size_t count) {
  return count < text.size() ? text.substr(count) : std::string();
}

// Index just after the bracket group that opens text; npos when unbalanced.
size_t EndOfBracketGroup(const std::string& text) {
  // Brackets inside quotes do not count: for (a ')' b) x the result is 9, just after the second
  // closing bracket. A doubled quote closes and reopens at once, so it needs no case of its own.
  // The text must start with the opening bracket, which ParseAlias checks before the call.
  char quote = 0;
  int depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      if (--depth == 0) return i + 1;
    }
  }
  return std::string::npos;
}

} // namespace

// The clause nodes are made here and owned by the block, so the other methods use them without a
// null test. An absent clause is one whose Count or OperandCount is 0, or whose Text is empty.
TSQLStable::TSQLStable()
    : FieldList(std::make_unique<TSQLFieldList>()),
      TableList(std::make_unique<TSQLTableList>()),
      Where(std::make_unique<TSQLCompoundExp>()),
      Joins(std::make_unique<TSQLJoinedList>()),
      GroupBy(std::make_unique<TSQLGroupList>()),
      OrderBy(std::make_unique<TSQLOrderBy>()),
      Having(std::make_unique<TSQLCompoundExp>()),
      Into(std::make_unique<TSQLStringTable>()),
      SelectAll(std::make_unique<TSQLSelectAll>()),
      Alias(std::make_unique<TSQLStringFieldAlias>()),
      PredicateOperand(std::make_unique<TSQLCompoundExp>()) {
  // The nodes need the block as Parent: TSQLCompoundExp::Rebuild, for one, looks there for the
  // block that can give its condition a place in the tree.
  for (TSQLObject* o : std::initializer_list<TSQLObject*>{FieldList.get(), TableList.get(), Where.get(), Joins.get(),
                                                          GroupBy.get(), OrderBy.get(), Having.get(), Into.get(),
                                                          SelectAll.get(), Alias.get(), PredicateOperand.get()})
    o->SetParent(this);
  Into->Caption = "INTO";
}

// Parse takes only a negative result as failure, so code has to be negative.
int TSQLStable::Fail(int number, int32_t code, const std::string& suffix) {
  ErrorText = SQLMsg(number) + suffix;
  return code;
}

// Adds to the clause nodes without emptying the lists first, so call it on a fresh block. On
// failure the steps already run keep their results and the block stays partly filled. Parent has
// to be set before the call when the block is a condition operand, since two steps look at it.
int TSQLStable::Parse(const std::string& source, int level) {
  ErrorText.clear();
  Level = level;
  std::string text = TrimLeftText(source);
  StripOuterBrackets(text);
  // The added blank lets a FROM that ends the text match the pattern too. Positions count from 1,
  // so 0 means not found.
  if (PosInSQL("from ", LowerText(text) + " ") == 0) return Fail(37, kSQLErrNoSource);
  // The order matters. Predicate and alias stand outside the SELECT and must be gone before a step
  // can start at that word. INTO is taken out next, because the select list would otherwise read
  // "a into x" as one field. The later steps follow the order of the clauses in the text.
  int (TSQLStable::*steps[])(std::string&) = {
      &TSQLStable::ParsePredicate,  &TSQLStable::ParseAlias,  &TSQLStable::ParseInto,
      &TSQLStable::ParseSelectList, &TSQLStable::ParseFrom,   &TSQLStable::ParseWhere,
      &TSQLStable::ParseGroupBy,    &TSQLStable::ParseHaving, &TSQLStable::ParseOrderBy};
  for (auto step : steps)
    if (int r = (this->*step)(text); r < 0) return r;
  // 16 grouping fields pass and 17 are refused, once the whole text has been through the steps.
  if (GroupBy->Count() > kMaxGroupFields) return Fail(44, kSQLErrTooManyGroups);
  // A step returns 0 when its clause is absent, so this test is what catches text that no step
  // took.
  if (!TrimText(text).empty()) return Fail(45, kSQLErrRefused);
  return 0;
}

int TSQLStable::ParsePredicate(std::string& text) {
  // A predicate can stand only before a subquery that is an operand of a condition; one that
  // begins with SELECT has none. TSQLCompoundExp::AddParsedOperand adds the block to its condition
  // before parsing it, so Parent is already right here.
  if (Level <= 0 || !dynamic_cast<TSQLCompoundExp*>(Parent) || StartsWithKeyword(text, "select")) return 0;
  static const std::string operators = "=,>,<,>=,<=,!=,<>,!>,!<,in,not in,";
  if (StartsWithKeyword(text, "exists,not exists,")) {
    PredicateOperator = FirstTopLevelKeyword(text, "exists,not exists,");
    text = TrimLeftText(Cut(text, PredicateOperator.size()));
    PredicateOperand->Clear(); // EXISTS has no left operand
  } else {
    // For "a in (select b from t)" the stop is 2: the left side is a, the operator is in, and
    // "(select b from t)" remains. A stop of 0 means nothing stands left of the operator, and a
    // comma met first means a list instead of a comparison.
    size_t stop = StopOfKeywordOrComma(text, operators);
    if (stop == std::string::npos || stop == 0 || text[stop] == ',') {
      ErrorText = QuotedMessage(43, text);
      return kSQLErrPredicate;
    }
    std::string left = TrimText(text.substr(0, stop));
    text = TrimLeftText(text.substr(stop));
    // The left side is parsed into a trial condition first, so a bad one is reported while
    // PredicateOperand still holds what it had. The second parse of the same text then fills the
    // real node.
    TSQLCompoundExp trial;
    trial.SetParent(this);
    if (int r = trial.Parse(left, Level); r < 0) {
      ErrorText = trial.ErrorText;
      return r;
    }
    PredicateOperand->Clear();
    PredicateOperand->Parse(left, Level);
    PredicateOperator = MatchKeywordPrefix(text, operators + "exists,not exists,");
    text = TrimLeftText(Cut(text, PredicateOperator.size()));
  }
  // 0 is no quantifier, 1 ALL, 2 ANY, 3 SOME. The numbers index the arrays in GetSQLTextWith and
  // GetPredicateText, so the three places have to agree.
  Quantifier = 0;
  if (StartsWithKeyword(text, "all,any,some")) {
    std::string q = MatchKeywordPrefix(text, "all,any,some,");
    Quantifier = SameText(q, "all") ? 1 : SameText(q, "any") ? 2 : 3;
    text = TrimLeftText(Cut(text, q.size()));
  }
  // Takes the brackets off the subquery, so that the select list step finds SELECT at the start.
  StripOuterBrackets(text);
  return 0;
}

int TSQLStable::ParseAlias(std::string& text) {
  // An alias is read only for a nested block outside a condition; an operand of a condition has
  // its predicate instead.
  if (Level <= 0 || dynamic_cast<TSQLCompoundExp*>(Parent)) return 0;
  std::string t = TrimText(text);
  if (t.empty() || t[0] != '(') return 0;
  // For "(select a from t) as x" the end is 17: the first 17 characters are the group, and "as x"
  // is cut down to x below. A group that reaches the end of the text has no alias, which is no
  // error.
  size_t end = EndOfBracketGroup(t);
  if (end == std::string::npos || end >= t.size()) return 0;
  std::string group = t.substr(0, end);
  if (!StartsWithKeyword(TrimLeftText(StrippedText(group)), "select")) return 0;
  std::string alias = TrimText(t.substr(end));
  // An optional AS before the alias, as the block writes it.
  if (StartsWithKeyword(alias, "as") && alias.size() > 3) alias = TrimText(alias.substr(3));
  if (HasBlankOutsideQuotes(alias) || IsInvalidName(alias)) {
    ErrorText = QuotedMessage(6, UpperText(alias));
    return kSQLErrSubqueryAlias;
  }
  if (int r = Alias->Parse(alias); r < 0) {
    ErrorText = Alias->ErrorText;
    return kSQLErrSubqueryAlias;
  }
  // Only the bracketed SELECT goes on; ParseInto strips its brackets.
  text = group;
  return 0;
}

int TSQLStable::ParseInto(std::string& text) {
  StripOuterBrackets(text);
  if (PosInSQL(" into ", LowerText(text)) == 0) return 0;
  if (Level > 0) return Fail(35, kSQLErrInto);
  size_t fromPos = StopOfKeywordOrComma(text, "from,", false);
  if (fromPos == std::string::npos) return 0;
  std::string head = text.substr(0, fromPos);
  // Only the text before the top-level FROM is searched, so an INTO further on is left alone. In
  // "select a into x from t" the match is at position 9, intoPos becomes 8, the target starts 6
  // characters later at 14, and the text is joined again without the INTO part.
  std::vector<int> intos = AllPosInSQL(" into ", LowerText(head));
  if (intos.empty()) return 0;
  size_t intoPos = size_t(intos.back() - 1);
  std::string target = TrimText(head.substr(intoPos + 6));
  if (target.empty() || IsInvalidName(target)) {
    ErrorText = QuotedMessage(36, UpperText(target));
    return kSQLErrInto;
  }
  if (int r = Into->Parse(target); r < 0) {
    ErrorText = Into->ErrorText;
    return r;
  }
  text = head.substr(0, intoPos) + " " + text.substr(fromPos);
  return 0;
}

int TSQLStable::ParseSelectList(std::string& text) {
  StripOuterBrackets(text);
  text = TrimLeftText(text);
  // The block begins with its SELECT: text before it (a mistyped word, a
  // SELECT found only inside brackets) is refused, never dropped.
  if (!StartsWithKeyword(text, "select")) return Fail(60, kSQLErrRefused);
  // 7 is the keyword and one blank; the 4, 9 and 5 below count the same way for ALL, DISTINCT and
  // FROM.
  text = Cut(text, 7);
  if (SameText(LeftText(text, 4), "all ")) {
    SelectAll->Value = true;
    text = Cut(text, 4);
  } else if (SameText(LeftText(text, 9), "distinct ")) {
    SelectAll->Value = false;
    text = Cut(text, 9);
  } else {
    SelectAll->Value = true;
  }
  // Takes one item per turn until FROM leads the text, then removes that word so that ParseFrom
  // starts at the first table. Running out of text before FROM is an error, and so is a FROM with
  // no item before it.
  for (;;) {
    text = TrimLeftText(text);
    if (text.empty()) return Fail(37, kSQLErrNoFrom);
    if (StartsWithKeyword(text, "from")) {
      text = TrimLeftText(Cut(text, 5));
      if (FieldList->Count() == 0) return Fail(38, kSQLErrInto);
      return 0;
    }
    size_t stop = StopOfKeywordOrComma(text, "from,");
    std::string item = stop == std::string::npos ? text : text.substr(0, stop);
    text = stop == std::string::npos ? std::string() : text.substr(stop);
    if (!text.empty() && text[0] == ',') text.erase(0, 1);
    text = TrimLeftText(text);
    item = TrimLeftText(item);
    StripOuterBrackets(item);
    item = TrimText(item);
    std::unique_ptr<TSQLBaseExp> made;
    int r = ParseSelectItem(item, Level, FieldList.get(), made);
    // The raw pointer is taken before the move empties made. The item goes into the list before
    // its result is tested, so a failed one is added as well and can still be asked for its error
    // text.
    TSQLBaseExp* node = made.get();
    FieldList->Add(std::move(made));
    if (r < 0) {
      ErrorText = node->GetErrorText();
      return r;
    }
  }
}

// node is set before the parse, so the caller has an object to ask for the message even when the
// result is negative. CASE counts only with a blank before it, as in "total = case when ..."; an
// item that begins with its only CASE has no field name in front and goes to TSQLPField.
int ParseSelectItem(const std::string& item, int level, TSQLObject* parent, std::unique_ptr<TSQLBaseExp>& node) {
  std::string lower = LowerText(item);
  if (PosInSQL("select ", lower) > 0) {
    auto block = std::make_unique<TSQLStable>();
    block->SetParent(parent);
    TSQLStable* b = block.get();
    node = std::move(block);
    return b->Parse(item, level + 1);
  }
  if (PosInSQL(" case ", lower) > 0 && PosInSQL(" when ", lower) > 0) {
    auto cf = std::make_unique<TSQLCaseField>();
    cf->SetParent(parent);
    TSQLCaseField* c = cf.get();
    node = std::move(cf);
    return c->Parse(item, level + 1);
  }
  auto pf = std::make_unique<TSQLPField>();
  pf->SetParent(parent);
  TSQLPField* f = pf.get();
  node = std::move(pf);
  return f->Parse(item);
}

// Runs until the text is empty or a later clause leads it, and leaves that clause in place for the
// next steps.
int TSQLStable::ParseFrom(std::string& text) {
  StripOuterBrackets(text);
  for (;;) {
    StripOuterBrackets(text);
    text = TrimLeftText(text);
    if (text.empty() || StartsWithKeyword(text, "where,group by,having,order by")) break;
    size_t stop = StopOfKeywordOrComma(text, "where,group by,having,order by,");
    std::string item = stop == std::string::npos ? text : text.substr(0, stop);
    text = stop == std::string::npos ? std::string() : text.substr(stop);
    if (!text.empty() && text[0] == ',') text.erase(0, 1);
    text = TrimLeftText(text);
    item = TrimLeftText(item);
    StripOuterBrackets(item);
    item = TrimText(item);
    std::string lower = LowerText(item);
    // Two commas in a row give an empty item, so "a,,b" ends here in its second turn.
    if (item.empty()) return Fail(37, kSQLErrNoSource);
    // An item in which both words are found goes to Joins, so a chain with a subquery as one of
    // its sides stays in one piece.
    if (PosInSQL(" join ", lower) > 0) {
      if (int r = Joins->Parse(item, Level); r < 0) {
        ErrorText = Joins->ErrorText;
        return r;
      }
    } else if (PosInSQL("select ", lower) > 0) {
      auto block = std::make_unique<TSQLStable>();
      TSQLStable* b = block.get();
      TableList->Add(std::move(block));
      if (int r = b->Parse(item, Level + 1); r < 0) {
        ErrorText = b->ErrorText;
        return r;
      }
    } else {
      auto table = std::make_unique<TSQLPTable>();
      TSQLPTable* t = table.get();
      TableList->Add(std::move(table));
      if (int r = t->Parse(item); r < 0) {
        ErrorText = t->ErrorText;
        return r;
      }
    }
  }
  if (TableList->Count() == 0 && Joins->Count() == 0) return Fail(37, kSQLErrNoSource);
  return 0;
}

int TSQLStable::ParseWhere(std::string& text) {
  // A missing WHERE is no error; the text stays as it is for the next step.
  if (FirstTopLevelKeyword(text, "where,group by,having,order by,") != "where") return 0;
  text = TrimLeftText(text);
  text = Cut(text, 6);
  StripOuterBrackets(text);
  text = TrimLeftText(text);
  size_t stop = StopOfKeywordOrComma(text, "group by,having,order by,", false);
  std::string cond = stop == std::string::npos ? text : text.substr(0, stop);
  text = stop == std::string::npos ? std::string() : TrimLeftText(text.substr(stop));
  cond = TrimLeftText(cond);
  StripOuterBrackets(cond);
  if (!TrimText(cond).empty())
    if (int r = Where->Parse(cond, Level); r < 0) {
      ErrorText = Where->ErrorText;
      return r;
    }
  // RenderBlock leaves out a condition without operands, so a WHERE with nothing after it is
  // refused here and does not vanish silently. ParseHaving keeps the same rule.
  if (Where->OperandCount() == 0) return Fail(39, kSQLErrWhere);
  return 0;
}

int TSQLStable::ParseGroupBy(std::string& text) {
  if (FirstTopLevelKeyword(text, "group by,having,order by,") != "group by") return 0;
  if (int r = GroupBy->Parse(text); r < 0) {
    ErrorText = GroupBy->ErrorText;
    return r;
  }
  return 0;
}

int TSQLStable::ParseHaving(std::string& text) {
  if (FirstTopLevelKeyword(text, "having,order by,") != "having") return 0;
  text = TrimLeftText(text);
  text = Cut(text, 7);
  StripOuterBrackets(text);
  text = TrimLeftText(text);
  size_t stop = StopOfKeywordOrComma(text, "order by,", false);
  std::string cond = stop == std::string::npos ? text : text.substr(0, stop);
  text = stop == std::string::npos ? std::string() : TrimLeftText(text.substr(stop));
  if (!TrimText(cond).empty())
    if (int r = Having->Parse(cond, Level); r < 0) {
      ErrorText = Having->ErrorText;
      return r;
    }
  if (Having->OperandCount() == 0) return Fail(40, kSQLErrHaving);
  return 0;
}

int TSQLStable::ParseOrderBy(std::string& text) {
  if (FirstTopLevelKeyword(text, "order by,").empty()) return 0;
  if (Level > 0) return Fail(41, kSQLErrOrderInSubquery);
  text = Cut(TrimLeftText(text), 9);
  while (!TrimText(text).empty()) {
    text = TrimLeftText(text);
    StripOuterBrackets(text);
    text = TrimLeftText(text);
    // The empty keyword list leaves the comma as the only stop. "price desc" splits into two words
    // and is added with false; "price" or "price asc" is added with true. Another second word,
    // more words, or the empty item between two commas is refused.
    size_t stop = StopOfKeywordOrComma(text, "");
    std::string item = stop == std::string::npos ? text : text.substr(0, stop);
    text = stop == std::string::npos ? std::string() : Cut(text, stop + 1);
    std::vector<std::string> words;
    SplitWords(item, words);
    if (words.size() == 1 && !words[0].empty()) {
      OrderBy->Add(words[0], true);
    } else if (words.size() == 2 && !words[0].empty() && SameText(words[1], "asc")) {
      OrderBy->Add(words[0], true);
    } else if (words.size() == 2 && !words[0].empty() && SameText(words[1], "desc")) {
      OrderBy->Add(words[0], false);
    } else {
      ErrorText = QuotedMessage(42, TrimText(item));
      return kSQLErrOrderBy;
    }
  }
  return 0;
}

// ---- rendering ----

std::string TSQLStable::RenderBlock(const std::string& whereText, const std::string& orderByText) {
  // Condition and order come in as text, so GetSQLTextWith can render the block with others in
  // their place while Where and OrderBy stay as they are.
  std::string where = TrimText(whereText), order = TrimText(orderByText);
  std::string out = SelectAll->GetSQLText() + " " + FieldList->GetSQLText();
  if (!Into->Text.empty()) out += " INTO " + Into->Text + " ";
  // FROM is written here only when there are plain tables and no joins; in the other two branches
  // the text of Joins has to bring its own.
  if (TableList->Count() == 0) {
    out += Joins->GetSQLText();
  } else if (Joins->Count() > 0) {
    // Joins and comma-separated tables together: the chain first.
    out += Joins->GetSQLText() + " ," + TableList->GetSQLText();
  } else {
    out += " FROM " + TableList->GetSQLText();
  }
  if (!where.empty()) out += " WHERE " + where;
  // Normalizing covers the text up to WHERE; what is added below keeps the blanks it was rendered
  // with.
  NormalizeSQLText(out);
  if (GroupBy->Count() > 0) out += " " + GroupBy->GetSQLText();
  // A condition renders as "( ... )" and loses that outer pair here, while "NOT ( ... )" is not
  // bracketed as a whole and keeps its own.
  if (Having->OperandCount() > 0) out += " HAVING " + StrippedText(Having->GetSQLText());
  if (!order.empty()) out += " ORDER BY " + order;
  return out;
}

std::string TSQLStable::GetBodySQL() { return RenderBlock(GetWhereText(), GetOrderByText()); }

std::string TSQLStable::GetWhereText() {
  return Where->OperandCount() == 0 ? std::string() : StrippedText(Where->GetSQLText());
}

std::string TSQLStable::GetJoinText() {
  return Joins->Count() == 0 ? std::string() : StrippedText(Joins->GetSQLText());
}

std::string TSQLStable::GetOrderByText() {
  return OrderBy->Count() == 0 ? std::string() : StrippedText(OrderBy->GetSQLText());
}

// With an alias the body becomes "(body) AS alias"; with a predicate, "a > all (select b from t)"
// comes back as a > ALL followed by the body in brackets. With neither, the body stays bare, and
// TSQLCompoundExp::GetSQLText adds the brackets such an operand needs. The operator is stored back
// in upper case, so rendering changes that member.
std::string TSQLStable::GetSQLTextWith(const std::string& whereText, const std::string& orderByText) {
  std::string b = RenderBlock(whereText, orderByText);
  if (!Alias->Text.empty()) b = " (" + b + ") " + "AS " + Alias->Text;
  if (Level > 0 && !PredicateOperator.empty()) {
    PredicateOperator = UpperText(PredicateOperator);
    std::string head;
    if (PredicateOperand->OperandCount() > 0)
      head = TrimText(StrippedText(PredicateOperand->GetSQLText())) + " " + PredicateOperator;
    else
      head = PredicateOperator;
    // The mask keeps the index within the four entries whatever Quantifier holds.
    static const char* const quantifiers[] = {"", " ALL ", " ANY ", " SOME "};
    head += quantifiers[Quantifier & 3];
    b = head + " (" + b + ") ";
  }
  return b;
}

std::string TSQLStable::GetSQLText() { return GetSQLTextWith(GetWhereText(), GetOrderByText()); }

// Gives only what stands before the subquery's brackets; TSQLCompoundExp puts "(SubQuery)" after
// it as the node label.
std::string TSQLStable::GetPredicateText() {
  static const char* const quantifiers[] = {"", " ALL ", " ANY ", " SOME "};
  std::string left = PredicateOperand->OperandCount() > 0 ? StrippedText(PredicateOperand->GetSQLText()) : "";
  std::string out = left + " " + PredicateOperator + " " + quantifiers[Quantifier & 3];
  NormalizeSQLText(out);
  return out;
}

std::string TSQLStable::GetTableName() {
  std::string text = GetSQLText();
  const std::string& alias = Alias->Text;
  std::string t = TrimRightText(text);
  if (!alias.empty() && t.size() >= alias.size() && t.compare(t.size() - alias.size(), alias.size(), alias) == 0)
    t = t.substr(0, t.size() - alias.size());
  return TrimText(t);
}

// ---- clauses ----

TSQLObject* TSQLStable::GetClause(int code) const {
  // The pointers stay owned by the block. An unknown code gives null, which AttachClauseNode turns
  // into an exception.
  switch (code) {
    case kClauseFieldList: return FieldList.get();
    case kClauseInto: return Into.get();
    case kClauseTableList: return TableList.get();
    case kClauseJoins: return Joins.get();
    case kClauseWhere: return Where.get();
    case kClauseGroupBy: return GroupBy.get();
    case kClauseHaving: return Having.get();
    case kClauseOrderBy: return OrderBy.get();
    default: return nullptr;
  }
}

// Compares addresses, so a clause of a nested block does not match. GroupBy, OrderBy and
// PredicateOperand give 0, like a foreign node.
int TSQLStable::ClauseKind(const TSQLObject* node) const {
  if (node == Where.get()) return 1;
  if (node == Having.get()) return 2;
  if (node == FieldList.get()) return 3;
  if (node == TableList.get()) return 4;
  if (node == Joins.get()) return 5;
  if (node == Into.get()) return 6;
  if (node == Alias.get()) return 7;
  if (node == SelectAll.get()) return 8;
  return 0;
}

// The joins are asked only when the block has no plain tables; the two alias lookups below choose
// the same way.
int TSQLStable::GetTableNames(std::vector<std::string>& names) {
  if (TableList->Count() > 0) return TableList->GetTableNames(names);
  return Joins->GetTableNames(names);
}

std::string TSQLStable::GetAliasOfTable(const std::string& name) {
  return TableList->Count() > 0 ? TableList->GetAliasOfTable(name) : Joins->GetAliasOfTable(name);
}

std::string TSQLStable::GetTableOfAlias(const std::string& alias) {
  return TableList->Count() > 0 ? TableList->GetTableOfAlias(alias) : Joins->GetTableOfAlias(alias);
}

// A join is offered only when the new table has one partner: a single plain table without joins,
// or joins without plain tables. "from a" qualifies, "from a, b" does not. Without a window or
// such a partner, the table goes into the comma list.
int TSQLStable::AddTable(const std::string& text, TSQLDesigner* window) {
  bool onePlain = TableList->Count() == 1 && Joins->Count() == 0;
  bool onlyJoins = TableList->Count() == 0 && Joins->Count() > 0;
  if (!window || !(onePlain || onlyJoins)) return AddPlainTable(text);
  if (window->AddJoin(text, Joins.get(), onePlain ? TableList.get() : nullptr)) {
    // The one plain table became the left side of the new join.
    if (onePlain && TableList->Count() == 0) TableList->DropTreeNode();
    Joins->JoinsEdited(window);
    SetModified();
    return 0;
  }
  if (int r = AddPlainTable(text); r < 0) return r;
  // Runs only after the table was accepted, so text that fails to parse leaves the joins as they
  // were.
  if (Joins->Count() > 0) JoinsToWhere();
  return 0;
}

// Parses before adding, so bad text leaves the list unchanged, unlike ParseFrom, which adds first.
int TSQLStable::AddPlainTable(const std::string& text) {
  auto table = std::make_unique<TSQLPTable>();
  if (int r = table->Parse(text); r < 0) {
    ErrorText = table->ErrorText;
    return r;
  }
  TSQLPTable* t = table.get();
  TableList->Add(std::move(table));
  if (TSQLTreeView* view = GetTreeView(); view && TableList->GetTreeNode())
    t->AddToTree(view, TableList->GetTreeNode());
  SetModified();
  return 0;
}

// With Orders listed under the alias o, "Orders.Id" becomes "o.Id", since SQL wants the alias once
// a table has one. If the same table is listed twice, the last alias wins, because the loop does
// not stop at the first hit.
int TSQLStable::AddField(const std::string& text) {
  size_t dot = text.find('.');
  std::string table = dot == std::string::npos ? std::string() : text.substr(0, dot);
  std::string field = dot == std::string::npos ? text : text.substr(dot + 1);
  std::string qualifier = table;
  for (auto& t : TableList->Tables)
    if (SameText(t->GetTableName(), table) && !t->GetAlias().empty()) qualifier = t->GetAlias();
  auto pf = std::make_unique<TSQLPField>();
  if (int r = pf->Parse(qualifier.empty() ? field : qualifier + "." + field); r < 0) {
    ErrorText = pf->ErrorText;
    return r;
  }
  FieldList->Add(std::move(pf));
  if (TSQLTreeView* view = GetTreeView(); view && FieldList->GetTreeNode())
    FieldList->ShowItemInTree(FieldList->Count() - 1);
  SetModified();
  return 0;
}

// ---- tree ----

void TSQLStable::AddToTree(TSQLTreeView* view, TSQLTreeNode* parent) {
  MakeNode(view, parent, nullptr, "(Select statement)", 0);
  AddChildrenToTree(view);
}

void TSQLStable::InsertIntoTree(TSQLTreeView* view, TSQLTreeNode* after) {
  MakeNode(view, nullptr, after, "(Select statement)", 0);
  AddChildrenToTree(view);
}

// Deleting the old children lets this run again on a node already filled. The order of the calls
// is the order shown, and FindPrecedingClauseNode repeats it in its array, so change both
// together.
void TSQLStable::AddChildrenToTree(TSQLTreeView* view) {
  view->DeleteChildren(TreeNode);
  SelectAll->AddToTree(view, TreeNode);
  Into->AddToTree(view, TreeNode);
  FieldList->AddToTree(view, TreeNode);
  TableList->AddToTree(view, TreeNode);
  Joins->AddToTree(view, TreeNode);
  Where->AddToTree(view, TreeNode);
  Where->SetNodeText("WHERE");
  GroupBy->AddToTree(view, TreeNode);
  Having->AddToTree(view, TreeNode);
  Having->SetNodeText("HAVING");
  OrderBy->AddToTree(view, TreeNode);
  Alias->AddToTree(view, TreeNode);
  if (Alias->GetTreeNode()) view->SetImage(Alias->GetTreeNode(), 6);
}

TSQLTreeNode* TSQLStable::FindPrecedingClauseNode(int clause) const {
  // tree order: SELECT head, INTO, FIELDS, FROM, JOINS, WHERE, GROUP BY, HAVING, ORDER BY
  const TSQLObject* order[] = {SelectAll.get(), Into.get(),    FieldList.get(), TableList.get(), Joins.get(),
                               Where.get(),     GroupBy.get(), Having.get(),    OrderBy.get()};
  const TSQLObject* target = GetClause(clause);
  TSQLTreeNode* found = nullptr;
  // Remembers the last node passed until the wanted clause is reached. If WHERE is asked for and
  // the joins have no node, the answer is the table list's node. An unknown code gives a null
  // target, which matches nothing and ends in null.
  for (const TSQLObject* o : order) {
    if (o == target) return found;
    if (o->GetTreeNode()) found = o->GetTreeNode();
  }
  return nullptr;
}

// TSQLCompoundExp::Rebuild calls this for a condition that has no node yet, as an empty one is not
// drawn. The new node is also recorded in the clause, where the caller then finds it.
TSQLTreeNode* TSQLStable::AttachClauseNode(int clause) {
  TSQLTreeNode* before = FindPrecedingClauseNode(clause);
  TSQLTreeView* view = GetTreeView();
  TSQLObject* target = GetClause(clause);
  if (!before || !view || !target) throw ESQLModelError(SQLMsg(46));
  TSQLTreeNode* node = view->InsertAfter(before, "", target);
  target->SetTreeNode(node);
  return node;
}

} // namespace qxsd
