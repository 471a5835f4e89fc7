// Text buffers and token lists: the engine's growable text and its typed list
// (compiled code, command language arrays, the variable store's values).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// A zero-ended text with its length; nil text when empty.
class TTextBuffer {
 public:
  TTextBuffer() = default;
  explicit TTextBuffer(std::string_view text);
  TTextBuffer(std::string_view a, std::string_view b);
  TTextBuffer(const TTextBuffer&) = delete;
  TTextBuffer& operator=(const TTextBuffer&) = delete;
  ~TTextBuffer();

  // The text, or a shared empty text when the buffer is empty.
  const char* Text() const;
  char* Data() { return text_; }
  uint32_t Length() const { return length_; }
  std::string_view View() const { return {Text(), length_}; }

  // Appends either text (nil allowed); answers the new length.
  uint32_t Append(const char* a, const char* b = nullptr);
  uint32_t Append(std::string_view a) {
    if (text_ && length_ + a.size() <= capacity_ && !a.empty()) {
      std::memcpy(text_ + length_, a.data(), a.size());
      length_ += uint32_t(a.size());
      text_[length_] = 0;
      return length_;
    }
    return AppendSlow(a);
  }
  // n = 0 frees the text; a new text is n blanks when `blank` is set, else
  // empty; an existing one is cut or grown (grown with blanks) to n.
  void Resize(uint32_t n, bool blank) {
    if (text_ && n && n <= length_) { // cut: the storage stays
      length_ = n;
      text_[n] = 0;
      return;
    }
    ResizeSlow(n, blank);
  }
  void Assign(std::string_view text);
  void Clear() { Resize(0, false); }

 private:
  uint32_t AppendSlow(std::string_view a);
  void ResizeSlow(uint32_t n, bool blank);
  void Reserve(uint32_t n);
  char* text_ = nullptr;
  uint32_t length_ = 0;
  uint32_t capacity_ = 0;
};

// A byte buffer held by a 'B' cell.
struct TByteBuffer {
  uint8_t* data = nullptr;
  uint32_t length = 0;
};

// A growable array of cells, each tagged with a type letter:
// 'U' nothing, 'C' owned text, 'N' double held in the cell, 'D' owned 9-byte date,
// 'L' logical byte in the cell, 'I' int32 in the cell, 'A' owned nested list,
// 'B' owned byte buffer, 'P' unowned pointer (loaded code points into the
// list's own source), 'a' unowned token list.
class TTokenList {
 public:
  static constexpr uint32_t kMaxIndex = 16384;
  static constexpr uint32_t kOwnCount = 65530;

  explicit TTokenList(uint32_t n = 0);
  TTokenList(const TTokenList&) = delete;
  TTokenList& operator=(const TTokenList&) = delete;
  ~TTokenList();

  uint32_t Count() const { return count_; }

  // Prepares cell `index` to hold a value of `letter`; grows the list. Answers
  // the index actually used (an index above kMaxIndex reports error 106 through
  // the hook below and is taken as kMaxIndex).
  uint32_t SetType(uint32_t index, char letter);
  void SetText(uint32_t index, const char* text);
  void SetText(uint32_t index, std::string_view text);
  void SetNumber(uint32_t index, double value) {
    if (index < count_ && types_[index] == 'N' && !decoded_) {
      std::memcpy(&cells_[index], &value, sizeof value);
      return;
    }
    SetNumberSlow(index, value);
  }
  // The same for a number that usually becomes the new last cell.
  void AppendNumber(uint32_t index, double value) {
    if (index == count_ && index < capacity_ && index <= kMaxIndex && !decoded_) {
      std::memcpy(&cells_[index], &value, sizeof value);
      types_[index] = 'N';
      ++count_;
      return;
    }
    SetNumber(index, value);
  }
  void SetDate(uint32_t index, const char* date); // 8 characters (blanks for nil)
  void SetLogical(uint32_t index, char value);    // 'T'/'Y' true, else 'F'
  void SetInteger(uint32_t index, int32_t value);
  void SetPointer(uint32_t index, void* pointer, char letter); // 'P' or 'a'
  // Dispatches by letter: 'C' text, 'N' double*, 'D' date text, 'L' byte*,
  // 'I' int32*, 'P'/'a' pointer, 'A' gets or creates a nested list, others 'U'.
  void SetValue(uint32_t index, char letter, const void* data);

  // Reads never fail: beyond the count or an empty cell gives the empty text, 0 or 'U'.
  const char* GetText(uint32_t index) const {
    if (index < count_ && cells_[index] != 0) {
      char t = types_[index];
      if (t == 'C' || t == 'P' || t == 'D') return reinterpret_cast<const char*>(cells_[index]);
    }
    return GetTextSlow(index);
  }
  int32_t GetInteger(uint32_t index) const;
  uint8_t GetFirstByte(uint32_t index) const;
  double GetNumber(uint32_t index) const {
    if (index >= count_ || types_[index] != 'N') return 0;
    double d;
    std::memcpy(&d, &cells_[index], sizeof d);
    return d;
  }
  // The cell's pointer; for 'L', 'I' and 'N' the address of the cell itself.
  void* GetList(uint32_t index) {
    if (index >= count_) return nullptr;
    if (types_[index] == 'L' || types_[index] == 'I' || types_[index] == 'N') return &cells_[index];
    return reinterpret_cast<void*>(cells_[index]);
  }
  TTokenList* GetNested(uint32_t index) const { // 'A' or 'a' list, else nil
    if (index >= count_ || (types_[index] != 'A' && types_[index] != 'a')) return nullptr;
    return reinterpret_cast<TTokenList*>(cells_[index]);
  }
  char GetType(uint32_t index) const; // 'b'..'z' answered upper-case
  char RawType(uint32_t index) const { return index < count_ ? types_[index] : 'U'; }
  TTokenList* GetOrCreateList(uint32_t index);
  // Hands the owned nested list of an 'A' cell to the caller, leaving the cell
  // empty ('U'); nil for any other cell.
  TTokenList* TakeNested(uint32_t index);
  uint32_t CountOf(uint32_t index) const; // kOwnCount asks for this list's count
  const char* TextInNested(uint32_t index, uint32_t k) const;

  // First index from `from` whose 'C' or 'P' cell equals (exact) or begins with
  // the text; the count when none.
  uint32_t Find(const char* text, uint32_t from, bool exact) const;
  void InsertEmpty(uint32_t index);
  // n = 0, or a range past the end, deletes to the end.
  void Delete(uint32_t from, uint32_t n) {
    if (n == 0 && from < count_ && !decoded_) {
      // The tail (the usual case: a procedure's variables go).
      for (uint32_t i = from; i < count_; ++i) {
        char t = types_[i];
        if (t == 'C' || t == 'D' || t == 'A' || t == 'B')
          FreeCell(i);
        else
          cells_[i] = 0;
        types_[i] = 'U';
      }
      count_ = from;
      return;
    }
    DeleteSlow(from, n);
  }
  void Clear() { Delete(0, 0); }

  // Loads compiled code text: statements by line, fields by TAB, parts ended by
  // BEL, items by comma outside quotes. Cells point into the list's own copy.
  void Load(const char* text);
  const char* Source() const { return source_; }

  // Copies `other` deeply into this list (which is emptied first).
  void CopyFrom(const TTokenList& other);

  // A decoded form of the list that the interpreter keeps beside loaded code;
  // any change of the list's cells drops it.
  void* Decoded() const { return decoded_; }
  void SetDecoded(void* decoded, void (*release)(void*)) {
    DropDecoded();
    decoded_ = decoded;
    releaseDecoded_ = release;
  }

  // Reporter for index overflow (error 106 "ARRAY"); the engine installs it.
  static void (*OverflowHook)();

 private:
  void DeleteSlow(uint32_t from, uint32_t n);
  void SetNumberSlow(uint32_t index, double value);
  void DropDecoded() {
    if (decoded_ && releaseDecoded_) releaseDecoded_(decoded_);
    decoded_ = nullptr;
  }
  const char* GetTextSlow(uint32_t index) const;
  void Grow(uint32_t n);
  void FreeCell(uint32_t index);
  intptr_t* cells_ = nullptr;
  char* source_ = nullptr;
  char* types_ = nullptr;
  uint32_t count_ = 0;
  uint32_t capacity_ = 0;
  void* decoded_ = nullptr;
  void (*releaseDecoded_)(void*) = nullptr;
};
