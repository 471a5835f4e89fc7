// The tokenizers: token streams of SQL and command language lines, word lookup, StateAt.
#include "editor/parser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/stdctrls.h"

using namespace qxeditor;

namespace {

// "kind:text" per token joined by "|" ("$" marks end of line); empty tokens are left out.
std::string Tokens(TCustomParser& P, const std::string& Text, std::vector<std::vector<int>>* Escapes = nullptr) {
  std::string R;
  P.OnToken = [&](std::string_view T, int Kind, void*, std::vector<int>& E, bool Eol) {
    if (Escapes && !T.empty()) Escapes->push_back(E);
    E.clear();
    if (T.empty()) return;
    if (!R.empty()) R += "|";
    std::string Shown;
    for (char C : T) Shown += C == '\0' ? std::string("<NUL>") : C == '\n' ? std::string("<LF>") : std::string(1, C);
    R += std::to_string(Kind) + ":" + Shown + (Eol ? "$" : "");
  };
  std::string Out;
  P.Parse(Text, Out, std::nullopt, nullptr);
  EXPECT_EQ(Out, "}");
  return R;
}

} // namespace

TEST(Parser, TokenStreams) {
  struct Case {
    bool Sql;
    std::string Text, Expected;
  } Cases[] = {
      // SQL has strings and symbols, no comments.
      {true, "SELECT 'a' -- x", "2:SELECT|1: |4:'a'|1: |3:--|1: |2:x"},
      {true, "a<=b", "2:a|3:<=|2:b"},
      {true, "1.5", "2:1|3:.|2:5"},
      {true, "x = 'ab", "2:x|1: |3:=|1: |4:'ab"},
      {true, "'a''b'", "4:'a'|4:'b'"},
      {true, "\"q\" `b`", "4:\"q\"|1: |2:`b`"},
      {true, "a_b /* c */", "2:a_b|1: |3:/*|1: |2:c|1: |3:*/"},
      // The command language: line comments, the asterisk at line start, block comments.
      {false, "  * note", "0:  |5:* note"},
      {false, "x = 1 && rest", "2:x|1: |3:=|1: |2:1|1: |5:&& rest"},
      {false, "x = a)&& y", "2:x|1: |3:=|1: |2:a|3:)&&|1: |2:y"},
      {false, "a /* b */ c", "2:a|1: |5:/* b */|0: |2:c"},
      {false, "x * y", "2:x|1: |3:*|1: |2:y"},
      {false, "a /* open", "2:a|1: |5:/* open"},
      // Line ends: every line starts in kind 0; strings and comments end with the line.
      {false, "a\r\nb", "2:a$|0:<LF>|2:b"},
      {false, "'a\r\nb'", "4:'a$|0:<LF>|2:b|4:'"},
      {false, "* c\r\nd", "5:* c$|0:<LF>|2:d"},
      {false, "a\r\n", "2:a$|0:<LF>"},
      {false, "a\r", "2:a$|0:<NUL>"},
      // A multi-byte UTF-8 character is a word character, also at line start, never split.
      {true, "\xC3\xA9t\xC3\xA9 = 'n\xC3\xAF'", "2:\xC3\xA9t\xC3\xA9|1: |3:=|1: |4:'n\xC3\xAF'"},
      {true, "a+\xE4\xB8\xAD\xE6\x96\x87", "2:a|3:+|2:\xE4\xB8\xAD\xE6\x96\x87"},
  };
  for (const Case& C : Cases) {
    std::unique_ptr<TCustomParser> P;
    if (C.Sql)
      P = std::make_unique<TMSSQLParser>(nullptr);
    else
      P = std::make_unique<TQXParser>(nullptr);
    EXPECT_EQ(Tokens(*P, C.Text), C.Expected) << C.Text;
  }
}

TEST(Parser, WordWrapLetsStringsAndCommentsRunOn) {
  TMemo Memo(nullptr);
  Memo.SetWordWrap(true);
  TQXParser P(&Memo);
  EXPECT_EQ(Tokens(P, "'a\r\nb' c"), "4:'a$|4:<LF>b'|1: |2:c");
  EXPECT_EQ(Tokens(P, "/* a\r\nb */ c"), "5:/* a$|5:<LF>b */|0: |2:c");
  Memo.SetWordWrap(false);
  EXPECT_EQ(Tokens(P, "'a\r\nb' c"), "4:'a$|0:<LF>|2:b|4:' c");
}

TEST(Parser, EscapePositionsNameBackslashesAndBraces) {
  TMSSQLParser P(nullptr);
  std::vector<std::vector<int>> E;
  EXPECT_EQ(Tokens(P, "a\\b {x} '}{'", &E), "2:a|3:\\|2:b|1: |3:{|2:x|3:}|1: |4:'}{'");
  ASSERT_EQ(E.size(), 9u);
  EXPECT_EQ(E[0], std::vector<int>());
  EXPECT_EQ(E[1], std::vector<int>({1}));
  EXPECT_EQ(E[4], std::vector<int>({1}));
  EXPECT_EQ(E[6], std::vector<int>({1}));
  EXPECT_EQ(E[8], std::vector<int>({2, 3}));
  // The last character of the text is listed too.
  E.clear();
  Tokens(P, "a}", &E);
  ASSERT_EQ(E.size(), 2u);
  EXPECT_EQ(E[1], std::vector<int>({1}));
}

TEST(Parser, ParseWithoutOnTokenLeavesOutAlone) {
  TQXParser P(nullptr);
  std::string Out = "x";
  P.Parse("a b", Out, std::nullopt, nullptr);
  EXPECT_EQ(Out, "x");
}

TEST(Parser, ContextReachesEveryToken) {
  TQXParser P(nullptr);
  int Marker = 0, Calls = 0;
  P.OnToken = [&](std::string_view, int, void* Ctx, std::vector<int>&, bool) {
    EXPECT_EQ(Ctx, &Marker);
    ++Calls;
  };
  std::string Out;
  P.Parse("a b\r\nc", Out, std::nullopt, &Marker);
  EXPECT_GE(Calls, 4);
}

TEST(Parser, WordKinds) {
  TMSSQLParser Sql(nullptr);
  TQXParser Qx(nullptr);
  struct Case {
    TCustomParser* P;
    const char* Word;
    int Kind;
  } Cases[] = {
      {&Sql, "SELECT", 1}, {&Sql, "select", 1}, {&Sql, "Select", 1}, {&Sql, "CAST", 2}, {&Sql, "name", 0},
      {&Sql, "REPL", 0},   {&Sql, "SELE", 0},   {&Qx, "REPLACE", 1}, {&Qx, "repl", 1},  {&Qx, "ABS", 1},
      {&Qx, "ALLT", 1},    {&Qx, "ALL", 1},     {&Qx, "ALLTR", 0},   {&Qx, "STR", 1},   {&Qx, "_USER_NAME", 2},
      {&Qx, "_use", 2},    {&Qx, "_LF", 2},     {&Qx, "ZAPX", 0},    {&Qx, "ABSX", 0},  {&Qx, "_USX", 0},
      {&Qx, "", 0},
  };
  for (const Case& C : Cases) EXPECT_EQ(C.P->WordKind(C.Word), C.Kind) << C.Word;
  EXPECT_EQ(Sql.Keywords.size(), 168u);
  EXPECT_EQ(Sql.ReservedWords.size(), 102u);
  EXPECT_EQ(Qx.Keywords.size(), 227u);
  EXPECT_EQ(Qx.ReservedWords.size(), 10u);
}

// WordKind answers from its own index; it must answer as the two list look-ups do, for every
// list word in any case, each four-letter beginning, and words one letter longer or shorter.
// A list that grows is indexed again.
TEST(Parser, WordKindAnswersAsFindWord) {
  TMSSQLParser Sql(nullptr);
  TQXParser Qx(nullptr);
  for (TCustomParser* P : {static_cast<TCustomParser*>(&Sql), static_cast<TCustomParser*>(&Qx)}) {
    std::vector<std::string> Words;
    for (const auto* L : {&P->Keywords, &P->ReservedWords})
      for (const std::string& W : *L) {
        std::string Lower = W, Mixed = W;
        for (size_t I = 0; I < W.size(); ++I) {
          Lower[I] = static_cast<char>(std::tolower(static_cast<unsigned char>(W[I])));
          if (I % 2) Mixed[I] = Lower[I];
        }
        for (const std::string& V :
             {W, Lower, Mixed, W.substr(0, 4), W.substr(0, 3), W + "X", W.substr(0, W.size() - 1)})
          Words.push_back(V);
      }
    for (const std::string& W : Words) {
      const int Expected = P->FindWord(W, P->Keywords) ? 1 : P->FindWord(W, P->ReservedWords) ? 2 : 0;
      ASSERT_EQ(P->WordKind(W), Expected) << W;
    }
  }
  EXPECT_EQ(Sql.WordKind("name"), 0);
  Sql.ReservedWords.push_back("NAME");
  EXPECT_EQ(Sql.WordKind("name"), 2);
}

TEST(Parser, StateAt) {
  TQXParser P(nullptr);
  struct Case {
    std::string Text;
    int Position, Kind, Block, Start;
  } Cases[] = {
      {"abc def", 2, tokWord, 0, 2},
      {"abc def", 4, tokBlank, 0, 4},
      {"x = 'abc'", 6, tokString, 0, 6},
      {"x = 1 && rest", 12, tokComment, 0, 7},
      {"x = 1 && rest", 7, tokComment, 0, 7}, // on the delimiter
      {"a /* b */ c", 6, tokComment, 1, 3},
      {"a /* b */ c", 8, tokNone, 0, 9}, // on the comment end
      {"a /* b */ c", 11, tokWord, 0, 11},
      {"  * note", 6, tokComment, 0, 3},
      {"* a\r\nb", 6, tokWord, 0, 6},
      {"abc", 99, tokWord, 0, 3},
      {"", 1, tokNone, 0, 0},
  };
  for (const Case& C : Cases) {
    int Start = -1;
    int S = P.StateAt(C.Text, C.Position, &Start);
    EXPECT_EQ(S & 0xFF, C.Kind) << C.Text << " @" << C.Position;
    EXPECT_EQ(S >> 8, C.Block) << C.Text << " @" << C.Position;
    EXPECT_EQ(Start, C.Start) << C.Text << " @" << C.Position;
  }
}

TEST(Parser, StatesAroundAgreeWithStateAt) {
  TMSSQLParser Sql(nullptr);
  TQXParser Qx(nullptr);
  for (TCustomParser* P : {static_cast<TCustomParser*>(&Sql), static_cast<TCustomParser*>(&Qx)})
    for (const std::string T : {"x = 'ab' c", "a\r\n'b\r\nc'", "s && t /* u */ v", "\xC3\xA9'\xC3\xA9'"})
      for (int Pos = 1; Pos < static_cast<int>(T.size()); ++Pos) {
        const auto [Before, After] = P->StatesAround(T, Pos);
        EXPECT_EQ(Before, P->StateAt(T, Pos)) << T << " @" << Pos;
        EXPECT_EQ(After, P->StateAt(T, Pos + 1)) << T << " @" << Pos;
      }
}

// The SQL dialect skims runs when it only looks for a state; a parser that must look at every
// character (a line comment character the texts never hold) gives the same states.
TEST(Parser, SkimmedStatesAgreeWithAFullScan) {
  TMSSQLParser Fast(nullptr), Full(nullptr);
  Full.LineCommentChar = '\x01';
  for (const std::string T : {"SELECT a, b FROM t WHERE x = 'a b' AND y >= 2", "'open\r\nx' y", "a  b\r\n\r\n'c''d'",
                              "\xC3\xA9t\xC3\xA9 <> 'caf\xC3\xA9'", "x\r"})
    for (int Pos = 0; Pos <= static_cast<int>(T.size()) + 1; ++Pos) {
      int S1 = 0, S2 = 0;
      EXPECT_EQ(Fast.StateAt(T, Pos, &S1), Full.StateAt(T, Pos, &S2)) << T << " @" << Pos;
      EXPECT_EQ(S1, S2);
    }
}
