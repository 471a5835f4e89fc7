// The tokenizers of the syntax-colouring editor: a text is split into tokens of six kinds,
// each reported through OnToken; words are looked up in two lists (keywords, reserved words).
// Positions are 1-based byte positions; a multi-byte UTF-8 character is a word character and
// never split between tokens.
#pragma once
#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rtl/system.h"
#include "rtl/typinfo.h"

class TCustomMemo;

namespace qxeditor {

enum : uint8_t { tokNone = 0, tokBlank = 1, tokWord = 2, tokSymbol = 3, tokString = 4, tokComment = 5 };

QX_ENUM(TParserType, ptSQL, ptXBase);

// Token (a view into the parsed text, or of the NUL that stands for a missing line feed; valid
// during the call), kind, the caller's context, the positions within the token that need an
// escape in rich text (a callback that uses them empties the list), end of line (the token
// ended at a CR).
using TTokenEvent =
    std::function<void(std::string_view Token, int Kind, void* Context, std::vector<int>& Escapes, bool EndOfLine)>;

class TCustomParser : public TObject {
  QX_CLASS(TCustomParser, TObject)
  // Editor: the owning editor when the owner is one (its word wrap lets strings and comments
  // run past line ends); the editor makes its tokenizers with itself as the owner.
  explicit TCustomParser(TComponent* AOwner);

  // True when Word is in List (sorted, ASCII case ignored).
  virtual bool FindWord(std::string_view Word, const std::vector<std::string>& List) const;
  // 1 keyword, 2 reserved word, 0 neither.
  int WordKind(std::string_view Word) const;
  // Reports every token of Text through OnToken and appends "}" to Out; without OnToken it does
  // nothing. Start: (kind, block comment) to start in; absent: kind 0 outside a comment.
  virtual void Parse(const std::string& Text, std::string& Out, std::optional<std::pair<int, bool>> Start,
                     void* Context);
  // Where a reporting scan of a whole text stopped, and what is in force there: the 0-based
  // position after a carriage return, the kind, the block-comment flag and a string's delimiter.
  struct TResume {
    int Pos = 0;
    int Kind = tokNone;
    bool Block = false;
    char Close = 0;
  };
  // Reports the tokens of Text from Resume on (its start, or where an earlier call on the same
  // text stopped) exactly as one Parse of the whole text reports them there, up to the first
  // carriage return at StopAt (0-based) or later that two more bytes follow; answers true and
  // sets Resume to go on after it, or false when the text ended.
  bool ParseFrom(const std::string& Text, TResume& Resume, int StopAt, void* Context);
  // Kind (low byte) and block-comment flag (high byte) in force at the 1-based Position; StartOut
  // (when given): where the token in force begins when it is a comment, else the position.
  // From (when given, and before Position): a place a reporting scan of Text stopped at, where
  // the scan begins instead of the text's start.
  virtual int StateAt(const std::string& Text, int Position, int* StartOut = nullptr, const TResume* From = nullptr);
  // StateAt at Position and at Position + 1 in one scan (the editor's test around a typed
  // character); for a dialect without comments only, else two StateAt calls.
  std::pair<int, int> StatesAround(const std::string& Text, int Position, const TResume* From = nullptr);

  TCustomMemo* Editor = nullptr;
  uint8_t TokenKind = tokNone;
  std::bitset<256> StringDelimiters, Symbols;
  std::string CommentStart, CommentEnd, LineComment;
  char LineCommentChar = 0;
  TTokenEvent OnToken;
  std::vector<std::string> Keywords, ReservedWords; // sorted, ASCII case ignored
  std::vector<int> EscapePositions;

 protected:
  // Sorts both lists (the dialects call it after filling them).
  void SortWords();
  bool IsSymbol(char C) const { return Symbols[static_cast<unsigned char>(C)]; }
  bool IsDelimiter(char C) const { return StringDelimiters[static_cast<unsigned char>(C)]; }
  // A word of this many letters also stands for every list word it begins (0: none).
  size_t AbbreviationLength = 0;

 private:
  // WordKind's index of both lists: every word FindWord finds (ASCII case folded) with its kind,
  // in an open-addressed table; made again when a list's size changes.
  struct TWordSlot {
    uint64_t Hash = 0;
    uint32_t Word = 0; // index into FIndexedWords
    uint8_t Kind = 0;  // 0: an empty slot
  };
  static uint64_t FoldHash(std::string_view S);
  // The slot of Word, or the empty slot where it would go.
  TWordSlot& SlotOf(std::string_view Word, uint64_t Hash) const;
  void IndexWords() const;
  mutable std::vector<std::string> FIndexedWords;
  mutable std::vector<TWordSlot> FWordSlots; // a power of two, at most half full
  mutable size_t FIndexedSizes[2] = {size_t(-1), size_t(-1)}, FLongestWord = 0;
  bool WordWrapOn() const;
  // The one scan of Parse and StateAt: Report null scans silently up to Limit (StateAt's rules).
  struct ScanState {
    int Kind = tokNone;
    bool Block = false;
    char Close = 0;
  };
  // From: the 1-based byte to begin at (after a carriage return when not 1); StopAt and Stop:
  // where a reporting scan stops (see ParseFrom).
  ScanState Scan(const std::string& Text, int Limit, ScanState Start, void* Context, bool Reporting, int* StartOut,
                 int Position, ScanState* Mid = nullptr, int MidAt = 0, int From = 1, int StopAt = -1,
                 TResume* Stop = nullptr);
};

// SQL text: strings and symbols, no comments.
class TMSSQLParser : public TCustomParser {
  QX_CLASS(TMSSQLParser, TCustomParser)
  explicit TMSSQLParser(TComponent* AOwner);
};

// The command language: "/*" "*/" block comments, "&&" line comments, "*" as the first
// non-blank character of a line; four-letter abbreviations of its words.
class TQXParser : public TCustomParser {
  QX_CLASS(TQXParser, TCustomParser)
  explicit TQXParser(TComponent* AOwner);
  bool FindWord(std::string_view Word, const std::vector<std::string>& List) const override;
};

} // namespace qxeditor
