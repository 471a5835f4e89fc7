// Text routines of the SQL designer: they cut SELECT text into its parts
// knowing only quoted literals, round brackets and keyword lists. A keyword
// list is one text of lower-case keywords each followed by a comma
// ("where,group by,"). Positions are 1-based. None of them raises.
#pragma once

#include <string>
#include <vector>

namespace qxsd {

class TSQLStable;

std::string LeftText(const std::string& text, int count);
std::string RightText(const std::string& text, int count);
std::string MidText(const std::string& text, int position, int count);
void ReverseText(std::string& text);
std::string TextUntilDelimiter(const std::string& text, const std::string& delimiters);
bool IsLetter(char c);
bool IsDigit(char c);
bool IsAllDigits(const std::string& text);

// Blank trimming (blanks and control characters).
std::string TrimText(const std::string& text);
std::string TrimLeftText(const std::string& text);
std::string TrimRightText(const std::string& text);
std::string LowerText(const std::string& text); // A..Z only
std::string UpperText(const std::string& text); // a..z only
bool SameText(const std::string& a, const std::string& b);

void NormalizeSQLText(std::string& text);
bool IsBalanced(const std::string& text);
void StripOuterBrackets(std::string& text);
std::string StrippedText(std::string text); // StripOuterBrackets on a copy
bool HasBlankOutsideQuotes(const std::string& text);
int CountCharOutsideQuotes(const std::string& text, char c);
int CountCharTopLevel(const std::string& text, char c, int& firstPosition);
int SplitWords(const std::string& text, std::vector<std::string>& words);
bool StartsWithKeyword(const std::string& text, const std::string& keywords);
std::string MatchKeywordPrefix(const std::string& text, const std::string& keywords);
std::string TextBeforeKeywordOrComma(const std::string& text, const std::string& keywords);
std::string TextBeforeKeyword(const std::string& text, const std::string& keywords);
// 0-based index where TextBeforeKeywordOrComma / TextBeforeKeyword stop;
// npos when nothing stops them.
size_t StopOfKeywordOrComma(const std::string& text, const std::string& keywords, bool commas = true);
std::string FirstTopLevelKeyword(const std::string& text, const std::string& keywords);
int PosInSQL(const std::string& searched, const std::string& text);
// Every 1-based position PosInSQL would accept, in order.
std::vector<int> AllPosInSQL(const std::string& searched, const std::string& text);
bool IsInvalidName(const std::string& text);
bool HasAliasWord(const std::string& text);
// On success appends database, owner, table, bracket suffix, alias.
bool ParseTableReference(const std::string& text, std::vector<std::string>* parts);
// On success appends expression, alias.
bool ParseFieldExpression(const std::string& text, std::vector<std::string>* parts);

enum TExpressionKind { ekSubquery = 0, ekCase = 1, ekCompound = 2, ekSimple = 3 };
int ClassifyExpression(const std::string& text);
bool IsInvalidComparison(const std::string& text);

// The field names the designer window lists for a table ("table.field").
class TSQLFieldSource {
 public:
  virtual ~TSQLFieldSource() = default;
  virtual std::vector<std::string> GetFieldNames(const std::string& table) = 0;
};
int ExpandStarFields(TSQLFieldSource* window, TSQLStable* block, std::vector<std::string>& items);

} // namespace qxsd
