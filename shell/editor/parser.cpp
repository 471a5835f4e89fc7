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

bool LessText(std::string_view A, std::string_view B) { return CompareAsciiText(A, B) < 0; }

bool IsWordChar(char C) {
  unsigned char U = static_cast<unsigned char>(C);
  return (C >= '0' && C <= '9') || (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '_' || U >= 0x80;
}

bool IsBlank(char C) { return C == '\t' || C == '\n' || C == ' '; }

// Token followed by C spells the delimiter D (never an empty one).
bool EndsDelimiter(std::string_view Tok, char C, std::string_view D) {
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

bool TCustomParser::FindWord(std::string_view Word, const std::vector<std::string>& List) const {
  return std::binary_search(List.begin(), List.end(), Word,
                            [](const auto& A, const auto& B) { return LessText(A, B); });
}

uint64_t TCustomParser::FoldHash(std::string_view S) {
  uint64_t H = 14695981039346656037ull;
  for (char C : S) {
    unsigned char U = static_cast<unsigned char>(C);
    if (U >= 'a' && U <= 'z') U -= 32;
    H = (H ^ U) * 1099511628211ull;
  }
  return H;
}

TCustomParser::TWordSlot& TCustomParser::SlotOf(std::string_view Word, uint64_t Hash) const {
  const size_t Mask = FWordSlots.size() - 1;
  for (size_t P = static_cast<size_t>(Hash ^ (Hash >> 29)) & Mask;; P = (P + 1) & Mask) {
    TWordSlot& Slot = FWordSlots[P];
    if (Slot.Kind == 0) return Slot;
    const std::string& W = FIndexedWords[Slot.Word];
    if (Slot.Hash == Hash && W.size() == Word.size() && CompareAsciiText(W, Word) == 0) return Slot;
  }
}

void TCustomParser::IndexWords() const {
  FIndexedWords.clear();
  FLongestWord = 0;
  const std::vector<std::string>* Lists[2] = {&Keywords, &ReservedWords};
  size_t Count = 0;
  for (const auto* L : Lists) Count += L->size() * (AbbreviationLength ? 2 : 1);
  size_t Size = 16;
  while (Size < 2 * Count) Size *= 2;
  FWordSlots.assign(Size, TWordSlot{});
  for (uint8_t Kind = 1; Kind <= 2; ++Kind) {
    for (const std::string& W : *Lists[Kind - 1]) {
      // A keyword wins over a reserved word, whole or abbreviated.
      auto Add = [&](std::string_view Key) {
        const uint64_t Hash = FoldHash(Key);
        TWordSlot& Slot = SlotOf(Key, Hash);
        if (Slot.Kind != 0) return;
        FIndexedWords.emplace_back(Key);
        Slot = TWordSlot{Hash, static_cast<uint32_t>(FIndexedWords.size() - 1), Kind};
        FLongestWord = std::max(FLongestWord, Key.size());
      };
      Add(W);
      if (AbbreviationLength && W.size() >= AbbreviationLength) Add(std::string_view(W).substr(0, AbbreviationLength));
    }
  }
  FIndexedSizes[0] = Keywords.size();
  FIndexedSizes[1] = ReservedWords.size();
}

int TCustomParser::WordKind(std::string_view Word) const {
  if (FIndexedSizes[0] != Keywords.size() || FIndexedSizes[1] != ReservedWords.size()) IndexWords();
  if (Word.size() > FLongestWord || Word.empty()) return 0;
  return SlotOf(Word, FoldHash(Word)).Kind;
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

bool TCustomParser::ParseFrom(const std::string& Text, TResume& Resume, int StopAt, void* Context) {
  if (!OnToken) return false;
  EscapePositions.clear();
  const int N = static_cast<int>(Text.size());
  if (Resume.Pos >= N) return false;
  TResume Stop{-1};
  Scan(Text, N, ScanState{Resume.Kind, Resume.Block, Resume.Close}, Context, true, nullptr, 0, nullptr, 0,
       Resume.Pos + 1, StopAt, &Stop);
  if (Stop.Pos < 0) {
    Resume.Pos = N;
    return false;
  }
  Resume = Stop;
  return true;
}

int TCustomParser::StateAt(const std::string& Text, int Position, int* StartOut, const TResume* From) {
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
  const bool Resume = From && From->Pos > 0 && From->Pos < Position;
  const ScanState Initial = Resume ? ScanState{From->Kind, From->Block, From->Close} : ScanState{};
  ScanState S = Scan(Text, Position, Initial, nullptr, false, &Start, Position, nullptr, 0, Resume ? From->Pos + 1 : 1);
  if (StartOut) *StartOut = Start;
  return S.Kind | (S.Block ? 0x100 : 0);
}

std::pair<int, int> TCustomParser::StatesAround(const std::string& Text, int Position, const TResume* From) {
  const int N = static_cast<int>(Text.size());
  if (!LineComment.empty() || !CommentStart.empty() || !CommentEnd.empty() || LineCommentChar || Position < 1 ||
      Position + 1 > N)
    return {StateAt(Text, Position, nullptr, From), StateAt(Text, Position + 1, nullptr, From)};
  int Start = Position + 1;
  ScanState Mid{-1, false};
  const bool Resume = From && From->Pos > 0 && From->Pos < Position;
  const ScanState Initial = Resume ? ScanState{From->Kind, From->Block, From->Close} : ScanState{};
  ScanState After =
      Scan(Text, Position + 1, Initial, nullptr, false, &Start, Position + 1, &Mid, Position, Resume ? From->Pos + 1 : 1);
  if (Mid.Kind < 0) Mid = After;
  return {Mid.Kind | (Mid.Block ? 0x100 : 0), After.Kind | (After.Block ? 0x100 : 0)};
}

TCustomParser::ScanState TCustomParser::Scan(const std::string& Text, int Limit, ScanState Start, void* Context,
                                             bool Reporting, int* StartOut, int Position, ScanState* Mid, int MidAt,
                                             int From, int StopAt, TResume* Stop) {
  const int N = static_cast<int>(Text.size());
  const bool Wrap = WordWrapOn();
  const bool HasDelimiters = !CommentStart.empty() || !LineComment.empty();
  const bool Skimming = !Reporting && !HasDelimiters && CommentEnd.empty() && LineCommentChar == 0;
  int Cur = Start.Kind;
  bool Block = Start.Block;
  char Close = Start.Close;
  // The token gathered so far: the bytes TokStart .. TokStart + TokLen - 1 of Text (1-based).
  const std::string_view All(Text);
  int TokStart = 1, TokLen = 0;
  auto Tok = [&] { return All.substr(static_cast<size_t>(TokStart - 1), static_cast<size_t>(TokLen)); };
  TokenKind = static_cast<uint8_t>(Cur);

  // Every escape character of a token is listed, also the last one of a token reported at once.
  auto Report = [&](std::string_view T, int Kind, bool Eol) {
    if (!Reporting) return;
    if (!T.empty() && IsEscaped(T.back()) &&
        (EscapePositions.empty() || EscapePositions.back() != static_cast<int>(T.size())))
      EscapePositions.push_back(static_cast<int>(T.size()));
    OnToken(T, Kind, Context, EscapePositions, Eol);
  };
  // The token runs on to the byte at I.
  auto Append = [&](char, int I) {
    if (TokLen == 0) TokStart = I;
    TokLen = I - TokStart + 1;
  };
  // Bytes that continue a word (no symbol, quote, blank, line end, escape or a comment
  // delimiter's last character) and a string (no line end or escape).
  bool WordRun[256], StringRun[256];
  for (int B = 0; B < 256; ++B) {
    const char X = static_cast<char>(B);
    const bool Ends =
        (!CommentStart.empty() && X == CommentStart.back()) || (!LineComment.empty() && X == LineComment.back());
    WordRun[B] = !IsSymbol(X) && !IsDelimiter(X) && !IsBlank(X) && X != '\r' && !IsEscaped(X) && !Ends;
    StringRun[B] = X != '\r' && !IsEscaped(X);
  }
  auto CommentBegins = [&](int At) {
    TokenKind = tokComment;
    if (StartOut) *StartOut = At;
  };

  for (int I = From; I <= Limit;) {
    if (Mid && I == MidAt + 1) *Mid = {Cur, Block};
    const char C = Text[I - 1];
    // Without comments and without reporting, a character that continues its run changes nothing.
    if (Skimming && ((Cur == tokWord && !IsSymbol(C) && !IsDelimiter(C) && !IsBlank(C) && C != '\r') ||
                     (Cur == tokString && C != Close && C != '\r') || (Cur == tokBlank && IsBlank(C)) ||
                     (Cur == tokSymbol && IsSymbol(C) && !IsDelimiter(C)))) {
      ++I;
      continue;
    }
    if (Reporting && TokLen > 0 && IsEscaped(Tok().back())) EscapePositions.push_back(TokLen);
    // A word, blank or string run goes on over the bytes that cannot end it or need an escape;
    // the text's last byte and the middle position take the full path.
    if (Cur == tokWord || Cur == tokBlank || Cur == tokString) {
      const int Stop = std::min(Limit, Mid ? std::min(N - 1, MidAt) : N - 1);
      int J = I;
      if (Cur == tokWord)
        while (J <= Stop && WordRun[static_cast<unsigned char>(Text[J - 1])]) ++J;
      else if (Cur == tokBlank)
        while (J <= Stop && IsBlank(Text[J - 1])) ++J;
      else
        while (J <= Stop && Text[J - 1] != Close && StringRun[static_cast<unsigned char>(Text[J - 1])]) ++J;
      if (J > I) {
        Append(C, I);
        Append(C, J - 1);
        I = J;
        continue;
      }
    }

    if (C == '\r') {
      Report(Tok(), Cur, true);
      if (!Wrap) {
        Cur = tokNone;
        TokenKind = tokNone;
        if (StartOut) *StartOut = Position;
      }
      TokLen = 0;
      if (I + 1 < N) {
        if (Stop && I - 1 >= StopAt) {
          *Stop = TResume{I, Cur, Block, Close};
          return {Cur, Block, Close};
        }
        ++I;
        continue;
      }
      // The line feed that ends the text, or a NUL when the carriage return was the last.
      Report(I + 1 <= N ? All.substr(static_cast<size_t>(I), 1) : std::string_view("\0", 1), tokNone, false);
      return {Cur, Block};
    }

    if (Cur == tokComment && !Block) { // a line comment runs to the end of the line
      Append(C, I);
      if (I + 1 < N) {
        ++I;
        continue;
      }
      if (I + 1 <= N) ++TokLen;
      Report(Tok(), tokComment, false);
      return {Cur, Block};
    }

    bool Classify = true, Consumed = false;
    if (Cur == tokComment && Block) {
      const size_t End = CommentEnd.size();
      if (static_cast<size_t>(TokLen) + 1 >= CommentStart.size() + End && End > 0) {
        if (Tok().substr(static_cast<size_t>(TokLen) - (End - 1)) == std::string_view(CommentEnd).substr(0, End - 1) &&
            C == CommentEnd.back()) {
          Append(C, I);
          Report(Tok(), tokComment, false);
          Cur = tokNone;
          TokenKind = tokNone;
          Block = false;
          TokLen = 0;
          if (StartOut) *StartOut = Position;
          ++I;
          continue;
        }
        Append(C, I);
        // An unclosed block comment at the end of the text: its last character belongs to it.
        if (I == N) {
          Report(Tok(), tokComment, false);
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
            Block = EndsDelimiter(Tok(), C, CommentStart);
            Report(Tok(), tokNone, false);
            TokLen = 0;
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
                     (!LineComment.empty() && (Reporting ? Tok() == LineComment : IsOne(LineComment)))) {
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
          const bool IsStart = HasDelimiters && EndsDelimiter(Tok(), C, CommentStart),
                     IsLine = HasDelimiters && EndsDelimiter(Tok(), C, LineComment);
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
            Append(C, I);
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
      Report(Tok(), Cur, false);
      TokLen = 0;
      if (!Consumed) Append(C, I);
    }
    Cur = TokenKind;
    if (I == N) Report(Tok(), Cur, false);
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
  AbbreviationLength = 4;
  SortWords();
}

bool TQXParser::FindWord(std::string_view Word, const std::vector<std::string>& List) const {
  if (TCustomParser::FindWord(Word, List)) return true;
  if (Word.size() != AbbreviationLength) return false;
  // Four letters stand for every word they begin (truncating keeps the list's order).
  auto Head = [this](std::string_view W) { return W.substr(0, AbbreviationLength); };
  auto It = std::lower_bound(List.begin(), List.end(), Word,
                             [&](const std::string& A, std::string_view B) { return LessText(Head(A), Head(B)); });
  return It != List.end() && It->size() >= AbbreviationLength && CompareAsciiText(Head(*It), Word) == 0;
}

} // namespace qxeditor
