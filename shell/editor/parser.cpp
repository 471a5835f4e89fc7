// The tokenizers of the syntax-colouring editor.
#include "editor/parser.h"

#include <algorithm>

#include "editor/parserwords.h"
#include "rtl/codepage.h"
#include "rtl/sysutils.h"
#include "rtl/typinfo.h"
#include "ui/stdctrls.h"

namespace qxeditor {

QX_IMPLEMENT_CLASS(TCustomParser, "PrgEdt")
QX_IMPLEMENT_CLASS(TMSSQLParser, "PrgEdt")
QX_IMPLEMENT_CLASS(TQXParser, "PrgEdt")

namespace {

bool LessText(const std::string& A, const std::string& B) { return CompareText(A, B) < 0; }

bool IsWordChar(char C) {
  unsigned char U = static_cast<unsigned char>(C);
  return (C >= '0' && C <= '9') || (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '_' || U >= 0x80;
}

bool IsBlank(char C) { return C == '\t' || C == '\n' || C == ' '; }

// Token followed by C spells the delimiter D (never an empty one).
bool EndsDelimiter(const std::string& Tok, char C, const std::string& D) {
  return !D.empty() && Tok.size() + 1 == D.size() && D.back() == C && D.compare(0, Tok.size(), Tok) == 0;
}

bool IsEscaped(char C) { return C == '\\' || C == '{' || C == '}'; }

std::bitset<256> SymbolSet() {
  std::bitset<256> S;
  for (int C = 33; C <= 47; ++C) S.set(C);
  for (int C = 58; C <= 64; ++C) S.set(C);
  for (int C = 91; C <= 94; ++C) S.set(C);
  for (int C = 123; C <= 126; ++C) S.set(C);
  return S;
}

std::bitset<256> QuoteSet() {
  std::bitset<256> S;
  S.set('"');
  S.set('\'');
  return S;
}

} // namespace

TCustomParser::TCustomParser(TComponent* AOwner) { Editor = dynamic_cast<TCustomMemo*>(AOwner); }

void TCustomParser::SortWords() {
  std::stable_sort(Keywords.begin(), Keywords.end(), LessText);
  std::stable_sort(ReservedWords.begin(), ReservedWords.end(), LessText);
}

bool TCustomParser::FindWord(const std::string& Word, const std::vector<std::string>& List) const {
  return std::binary_search(List.begin(), List.end(), Word, LessText);
}

int TCustomParser::WordKind(const std::string& Word) const {
  if (FindWord(Word, Keywords)) return 1;
  if (FindWord(Word, ReservedWords)) return 2;
  return 0;
}

bool TCustomParser::WordWrapOn() const { return Editor && Editor->WordWrap(); }

void TCustomParser::Parse(const std::string& Text, std::string& Out, std::optional<std::pair<int, bool>> Start,
                          void* Context) {
  if (!OnToken) return;
  EscapePositions.clear();
  ScanState S;
  if (Start) {
    S.Kind = Start->first;
    S.Block = Start->second;
  }
  Scan(Text, static_cast<int>(Text.size()), S, Context, true, nullptr, 0);
  Out += "}";
}

int TCustomParser::StateAt(const std::string& Text, int Position, int* StartOut) {
  const int N = static_cast<int>(Text.size());
  if (Position > N) Position = N;
  if (Position < 1) {
    if (StartOut) *StartOut = Position;
    return tokNone;
  }
  auto BeginsWith = [&](const std::string& D) { return !D.empty() && Text.compare(Position - 1, D.size(), D) == 0; };
  if (BeginsWith(LineComment))
    Position += static_cast<int>(LineComment.size()) - 1;
  else if (BeginsWith(CommentStart))
    Position += static_cast<int>(CommentStart.size()) - 1;
  else if (BeginsWith(CommentEnd))
    Position += static_cast<int>(CommentEnd.size()) - 1;
  int Start = Position;
  ScanState S = Scan(Text, Position, ScanState{}, nullptr, false, &Start, Position);
  if (StartOut) *StartOut = Start;
  return S.Kind | (S.Block ? 0x100 : 0);
}

std::pair<int, int> TCustomParser::StatesAround(const std::string& Text, int Position) {
  const int N = static_cast<int>(Text.size());
  if (!LineComment.empty() || !CommentStart.empty() || !CommentEnd.empty() || LineCommentChar || Position < 1 ||
      Position + 1 > N)
    return {StateAt(Text, Position), StateAt(Text, Position + 1)};
  int Start = Position + 1;
  ScanState Mid{-1, false};
  ScanState After = Scan(Text, Position + 1, ScanState{}, nullptr, false, &Start, Position + 1, &Mid, Position);
  if (Mid.Kind < 0) Mid = After;
  return {Mid.Kind | (Mid.Block ? 0x100 : 0), After.Kind | (After.Block ? 0x100 : 0)};
}

TCustomParser::ScanState TCustomParser::Scan(const std::string& Text, int Limit, ScanState Start, void* Context,
                                             bool Reporting, int* StartOut, int Position, ScanState* Mid, int MidAt) {
  const int N = static_cast<int>(Text.size());
  const bool Wrap = WordWrapOn();
  const bool HasDelimiters = !CommentStart.empty() || !LineComment.empty();
  const bool Skimming = !Reporting && !HasDelimiters && CommentEnd.empty() && LineCommentChar == 0;
  int Cur = Start.Kind;
  bool Block = Start.Block;
  char Close = 0;
  std::string Tok;
  int TokStart = 1;
  TokenKind = static_cast<uint8_t>(Cur);

  // Every escape character of a token is listed, also the last one of a token reported at once.
  auto Report = [&](const std::string& T, int Kind, bool Eol) {
    if (!Reporting) return;
    if (!T.empty() && IsEscaped(T.back()) &&
        (EscapePositions.empty() || EscapePositions.back() != static_cast<int>(T.size())))
      EscapePositions.push_back(static_cast<int>(T.size()));
    OnToken(T, Kind, Context, EscapePositions, Eol);
  };
  auto Append = [&](char C, int I) {
    if (Tok.empty()) TokStart = I;
    Tok += C;
  };
  auto CommentBegins = [&](int At) {
    TokenKind = tokComment;
    if (StartOut) *StartOut = At;
  };

  for (int I = 1; I <= Limit;) {
    if (Mid && I == MidAt + 1) *Mid = {Cur, Block};
    const char C = Text[I - 1];
    // Without comments and without reporting, a character that continues its run changes nothing.
    if (Skimming && ((Cur == tokWord && !IsSymbol(C) && !IsDelimiter(C) && !IsBlank(C) && C != '\r') ||
                     (Cur == tokString && C != Close && C != '\r') || (Cur == tokBlank && IsBlank(C)) ||
                     (Cur == tokSymbol && IsSymbol(C) && !IsDelimiter(C)))) {
      ++I;
      continue;
    }
    if (Reporting && !Tok.empty() && IsEscaped(Tok.back())) EscapePositions.push_back(static_cast<int>(Tok.size()));

    if (C == '\r') {
      Report(Tok, Cur, true);
      if (!Wrap) {
        Cur = tokNone;
        TokenKind = tokNone;
        if (StartOut) *StartOut = Position;
      }
      Tok.clear();
      if (I + 1 < N) {
        ++I;
        continue;
      }
      // The line feed that ends the text, or a NUL when the carriage return was the last.
      Report(std::string(1, I + 1 <= N ? Text[I] : '\0'), tokNone, false);
      return {Cur, Block};
    }

    if (Cur == tokComment && !Block) { // a line comment runs to the end of the line
      Append(C, I);
      if (I + 1 < N) {
        ++I;
        continue;
      }
      if (I + 1 <= N) Tok += Text[I];
      Report(Tok, tokComment, false);
      return {Cur, Block};
    }

    bool Classify = true, Consumed = false;
    if (Cur == tokComment && Block) {
      const size_t End = CommentEnd.size();
      if (Tok.size() + 1 >= CommentStart.size() + End && End > 0) {
        if (Tok.compare(Tok.size() - (End - 1), End - 1, CommentEnd, 0, End - 1) == 0 && C == CommentEnd.back()) {
          Report(Tok + C, tokComment, false);
          Cur = tokNone;
          TokenKind = tokNone;
          Block = false;
          Tok.clear();
          if (StartOut) *StartOut = Position;
          ++I;
          continue;
        }
        Append(C, I);
        // An unclosed block comment at the end of the text: its last character belongs to it.
        if (I == N) {
          Report(Tok, tokComment, false);
          return {Cur, Block};
        }
        ++I;
        continue;
      }
      Classify = false;
    }

    if (Classify) {
      auto IsOne = [C](const std::string& D) { return D.size() == 1 && D[0] == C; };
      switch (Cur) {
        case tokNone:
          if (!IsSymbol(C) && !IsWordChar(C)) break;
          if ((LineCommentChar && C == LineCommentChar) || IsOne(CommentStart) || IsOne(LineComment)) {
            Block = EndsDelimiter(Tok, C, CommentStart);
            Report(Tok, tokNone, false);
            Tok.clear();
            CommentBegins(I);
          } else if (IsDelimiter(C)) {
            TokenKind = tokString;
            Close = C;
          } else {
            TokenKind = IsSymbol(C) ? tokSymbol : tokWord;
          }
          break;
        case tokBlank:
          if (IsBlank(C)) {
            TokenKind = tokBlank;
          } else if (IsOne(CommentStart) ||
                     (!LineComment.empty() && (Reporting ? Tok == LineComment : IsOne(LineComment)))) {
            Block = IsOne(CommentStart);
            CommentBegins(TokStart);
          } else if (IsDelimiter(C)) {
            TokenKind = tokString;
            Close = C;
          } else {
            TokenKind = IsSymbol(C) ? tokSymbol : tokWord;
          }
          break;
        case tokWord:
        case tokSymbol: {
          const bool IsStart = HasDelimiters && EndsDelimiter(Tok, C, CommentStart),
                     IsLine = HasDelimiters && EndsDelimiter(Tok, C, LineComment);
          if (IsStart || IsLine) {
            Block = IsStart;
            CommentBegins(TokStart);
          } else if (IsUtf8Continuation(C)) {
            TokenKind = tokWord; // never split a character
          } else if (IsDelimiter(C)) {
            TokenKind = tokString;
            Close = C;
          } else if (IsSymbol(C)) {
            TokenKind = tokSymbol;
          } else {
            TokenKind = IsBlank(C) ? tokBlank : tokWord;
          }
          break;
        }
        case tokString:
          if (C == Close) {
            Tok += C;
            TokenKind = tokWord;
            Close = 0;
            Consumed = true;
          }
          break;
        default: break;
      }
    }

    if (Cur == TokenKind || TokenKind == tokComment) {
      Append(C, I);
    } else {
      Report(Tok, Cur, false);
      Tok.clear();
      if (!Consumed) Append(C, I);
    }
    Cur = TokenKind;
    if (I == N) Report(Tok, Cur, false);
    ++I;
  }
  return {Cur, Block};
}

TMSSQLParser::TMSSQLParser(TComponent* AOwner) : TCustomParser(AOwner) {
  Symbols = SymbolSet();
  StringDelimiters = QuoteSet();
  CommentStart.clear();
  CommentEnd.clear();
  LineComment.clear();
  LineCommentChar = 0;
  Keywords = SqlKeywords();
  ReservedWords = SqlReservedWords();
  SortWords();
}

TQXParser::TQXParser(TComponent* AOwner) : TCustomParser(AOwner) {
  Symbols = SymbolSet();
  StringDelimiters = QuoteSet();
  CommentStart = "/*";
  CommentEnd = "*/";
  LineComment = "&&";
  LineCommentChar = '*';
  Keywords = QxKeywords();
  ReservedWords = QxReservedWords();
  SortWords();
}

bool TQXParser::FindWord(const std::string& Word, const std::vector<std::string>& List) const {
  if (TCustomParser::FindWord(Word, List)) return true;
  if (Word.size() != 4) return false;
  // Four letters stand for every word they begin (truncating keeps the list's order).
  auto Less = [](const std::string& A, const std::string& B) {
    return CompareText(A.substr(0, 4), B.substr(0, 4)) < 0;
  };
  auto It = std::lower_bound(List.begin(), List.end(), Word, Less);
  return It != List.end() && It->size() >= 4 && CompareText(It->substr(0, 4), Word) == 0;
}

} // namespace qxeditor
