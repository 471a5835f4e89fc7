// Text buffers and token lists.
#include "talvex/tokens.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <new>
#include <string>

namespace {

// Handed out wherever there is no text, so callers need no null check. It is shared and constant
// and must not be freed.
const char kEmptyText[1] = {0};

// Stands in as the overflow hook until a host sets its own, so SetType can call the hook without
// testing it.
void NoOverflowReport() {}

} // namespace

// ---- TTextBuffer ----

TTextBuffer::TTextBuffer(std::string_view text) { Assign(text); }

TTextBuffer::TTextBuffer(std::string_view a, std::string_view b) {
  Assign(a);
  Append(b);
}

TTextBuffer::~TTextBuffer() { std::free(text_); }

// The pointer holds only until the next change of the buffer, which may move or free the block.
const char* TTextBuffer::Text() const { return text_ ? text_ : kEmptyText; }

// The capacity doubles from 16, so 20 bytes give a capacity of 32 and a block of 33: the closing
// zero is not counted. The block is allocated even for n = 0 when there is none yet.
void TTextBuffer::Reserve(uint32_t n) {
  if (text_ && n <= capacity_) return;
  uint32_t cap = capacity_ < 16 ? 16 : capacity_;
  while (cap < n) cap *= 2;
  char* p = static_cast<char*>(std::realloc(text_, size_t(cap) + 1));
  if (!p) throw std::bad_alloc();
  if (!text_) p[0] = 0;
  // Stored only after the check, so a failed allocation leaves the old text untouched.
  text_ = p;
  capacity_ = cap;
}

uint32_t TTextBuffer::Append(const char* a, const char* b) {
  if (a) Append(std::string_view(a));
  if (b) Append(std::string_view(b));
  return length_;
}

uint32_t TTextBuffer::AppendSlow(std::string_view a) {
  if (a.empty()) return length_;
  Reserve(length_ + uint32_t(a.size()));
  std::memmove(text_ + length_, a.data(), a.size());
  length_ += uint32_t(a.size());
  text_[length_] = 0;
  return length_;
}

// Size 0 gives the block back. Without a block, `blank` decides between n blanks and a mere
// reservation with length 0. With one, growth is filled with blanks whatever `blank` says, and
// shrinking keeps the capacity.
void TTextBuffer::ResizeSlow(uint32_t n, bool blank) {
  if (n == 0) {
    std::free(text_);
    text_ = nullptr;
    length_ = capacity_ = 0;
    return;
  }
  if (!text_) {
    Reserve(n);
    if (blank) {
      std::memset(text_, ' ', n);
      length_ = n;
    } else {
      length_ = 0;
    }
    text_[length_] = 0;
    return;
  }
  if (n > length_) {
    Reserve(n);
    std::memset(text_ + length_, ' ', n - length_);
  }
  length_ = n;
  text_[length_] = 0;
}

void TTextBuffer::Assign(std::string_view text) {
  if (text.empty()) {
    Resize(0, false);
    return;
  }
  // A view into our own block is shifted to the front without reallocating, because a moved block
  // would leave the view pointing at freed memory. The regions may overlap, hence memmove.
  if (text_ && text.data() >= text_ && text.data() < text_ + capacity_ + 1) {
    // Assigning a part of our own text.
    std::memmove(text_, text.data(), text.size());
    length_ = uint32_t(text.size());
    text_[length_] = 0;
    return;
  }
  // The block is kept, so repeated assignments of similar length need no new allocation.
  length_ = 0;
  Append(text);
}

// ---- TTokenList ----

void (*TTokenList::OverflowHook)() = NoOverflowReport;

TTokenList::TTokenList(uint32_t n) {
  // At least one cell is requested so that both arrays exist even for an empty list.
  Grow(n < 1 ? 1 : n);
  count_ = n;
}

// Pointer cells made by Load point into source_ and own nothing; FreeCell passes over them, and
// the text itself is freed once, at the end.
TTokenList::~TTokenList() {
  DropDecoded();
  for (uint32_t i = 0; i < count_; ++i) FreeCell(i);
  std::free(cells_);
  std::free(types_);
  std::free(source_);
}

void TTokenList::Grow(uint32_t n) {
  if (n <= capacity_) return;
  uint32_t cap = capacity_ < 4 ? 4 : capacity_;
  while (cap < n) cap *= 2;
  auto* c = static_cast<intptr_t*>(std::realloc(cells_, sizeof(intptr_t) * cap));
  if (!c) throw std::bad_alloc();
  // Stored before the second allocation: if that one fails, cells_ already names the moved block,
  // and the unchanged capacity_ still fits both arrays.
  cells_ = c;
  auto* t = static_cast<char*>(std::realloc(types_, cap));
  if (!t) throw std::bad_alloc();
  types_ = t;
  // Cells beyond the count have to be 0 and 'U', since a grown list shows them as empty elements.
  for (uint32_t i = capacity_; i < cap; ++i) {
    cells_[i] = 0;
    types_[i] = 'U';
  }
  capacity_ = cap;
}

// The type letter decides about ownership: 'C' and 'D' own a malloc block, 'A' a nested list, 'B'
// a byte buffer with its data. 'N', 'L' and 'I' hold their value in the cell, and 'P' and 'a' only
// borrow. The letter itself is left as it was.
void TTokenList::FreeCell(uint32_t i) {
  intptr_t c = cells_[i];
  if (c != 0) {
    switch (types_[i]) {
      case 'C':
      case 'D': std::free(reinterpret_cast<void*>(c)); break;
      case 'A': delete reinterpret_cast<TTokenList*>(c); break;
      case 'B': {
        auto* b = reinterpret_cast<TByteBuffer*>(c);
        std::free(b->data);
        delete b;
        break;
      }
      default: break;
    }
  }
  cells_[i] = 0;
}

// Makes the element exist with the given letter and returns the index really used, which differs
// from the argument when that was above kMaxIndex; callers must go on with the returned one.
// Elements between the old end and the new index become empty 'U' cells.
uint32_t TTokenList::SetType(uint32_t index, char letter) {
  DropDecoded();
  if (index > kMaxIndex) {
    OverflowHook();
    index = kMaxIndex;
  }
  if (index >= count_) {
    Grow(index + 1);
    for (uint32_t i = count_; i <= index; ++i) {
      cells_[i] = 0;
      types_[i] = 'U';
    }
    count_ = index + 1;
    types_[index] = letter;
    return index;
  }
  char old = types_[index];
  // With the same letter the value stays, which lets the setters reuse a block or a nested list.
  if (cells_[index] == 0 || old == letter) {
    types_[index] = letter;
    return index;
  }
  bool freeOld = letter == 'I' || letter == 'L' || letter == 'P' || letter == 'a' || (old != 'A' && letter == 'A') ||
                 (old != 'B' && letter == 'B') || (old == 'A' && letter != 'A');
  // The old value has to be released while types_ still holds the old letter, because FreeCell
  // chooses how to free by it. After a change of type the cell is 0 in both branches.
  if (freeOld || old == 'C' || old == 'D' || old == 'B') {
    FreeCell(index);
  } else {
    cells_[index] = 0;
  }
  types_[index] = letter;
  return index;
}

void TTokenList::SetText(uint32_t index, const char* text) {
  // A null text makes a text cell without a block, which reads back as an empty text.
  if (!text) {
    index = SetType(index, 'C');
    FreeCell(index);
    return;
  }
  SetText(index, std::string_view(text));
}

void TTokenList::SetText(uint32_t index, std::string_view text) {
  // A text cell stays a text cell (the usual repeated assignment).
  if (index >= count_ || types_[index] != 'C' || decoded_) index = SetType(index, 'C');
  char* p = reinterpret_cast<char*>(cells_[index]);
  // A text that fits the cell's block (and does not leave most of a large
  // one unused) is written in place: repeated assignments allocate nothing.
  size_t need = text.size() + 1;
  // The allocator often hands out more than was asked for, and this is the real size of the block.
  // A text of 9 bytes needs 10; it is written in place when the block has 10 to 84 bytes, and
  // reallocated when it is smaller or larger.
  size_t have = p ? malloc_usable_size(p) : 0;
  if (have < need || have > 2 * need + 64) {
    // A text taken from this very block must survive the block moving.
    if (p && text.data() >= p && text.data() < p + have) {
      // The reallocation may move or shrink the block the view points into, so the text is saved
      // first.
      std::string copy(text);
      char* q = static_cast<char*>(std::realloc(p, need));
      if (!q) throw std::bad_alloc();
      std::memcpy(q, copy.data(), copy.size());
      q[copy.size()] = 0;
      cells_[index] = reinterpret_cast<intptr_t>(q);
      return;
    }
    p = static_cast<char*>(std::realloc(p, need));
    if (!p) throw std::bad_alloc();
  }
  // In the in-place case the text may overlap the cell's own block, which memcpy would not allow.
  std::memmove(p, text.data(), text.size());
  p[text.size()] = 0;
  cells_[index] = reinterpret_cast<intptr_t>(p);
}

void TTokenList::SetNumberSlow(uint32_t index, double value) {
  index = SetType(index, 'N');
  // Copies the bits of the double into the cell; an assignment would convert the value to an
  // integer.
  std::memcpy(&cells_[index], &value, sizeof(double));
}

void TTokenList::SetDate(uint32_t index, const char* date) {
  if (index >= count_ || types_[index] != 'D' || decoded_) index = SetType(index, 'D');
  // Eight characters and a closing zero. The size is the same for all dates, so the block is
  // reused by later ones.
  if (cells_[index] == 0) cells_[index] = reinterpret_cast<intptr_t>(std::malloc(9));
  char* p = reinterpret_cast<char*>(cells_[index]);
  if (date) {
    // Eight bytes are read at once, so the date must have eight readable bytes even when a zero
    // comes earlier. The mask below is nonzero exactly when one of them is zero; "2024" and a zero
    // then become "2024" and four blanks.
    uint64_t x;
    std::memcpy(&x, date, 8);
    std::memcpy(p, &x, 8);
    // A zero byte among the eight ends the date early: blanks from there on.
    if ((x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull)
      if (void* end = std::memchr(p, 0, 8)) std::memset(end, ' ', size_t(p + 8 - static_cast<char*>(end)));
  } else {
    std::memset(p, ' ', 8);
  }
  p[8] = 0;
}

void TTokenList::SetLogical(uint32_t index, char value) {
  index = SetType(index, 'L');
  // Kept as a letter, not as 0 or 1, so that GetTextSlow can show it as a text. Only capital 'T'
  // and 'Y' count as true.
  cells_[index] = (value == 'T' || value == 'Y') ? 'T' : 'F';
}

void TTokenList::SetInteger(uint32_t index, int32_t value) {
  index = SetType(index, 'I');
  cells_[index] = value;
}

// Stores the address as it is. With 'P' and 'a' the list never frees the target, which must
// therefore outlive the cell.
void TTokenList::SetPointer(uint32_t index, void* pointer, char letter) {
  index = SetType(index, letter);
  cells_[index] = reinterpret_cast<intptr_t>(pointer);
}

// The letter says what data points to. Null gives 0 for numbers, 'F' for logicals and blanks for
// dates. Numbers are fetched with memcpy, so data need not be aligned.
void TTokenList::SetValue(uint32_t index, char letter, const void* data) {
  switch (letter) {
    case 'C': SetText(index, static_cast<const char*>(data)); break;
    case 'N': {
      double d = 0;
      if (data) std::memcpy(&d, data, sizeof d);
      SetNumber(index, d);
      break;
    }
    case 'D': SetDate(index, static_cast<const char*>(data)); break;
    case 'L': SetLogical(index, data ? *static_cast<const char*>(data) : 'F'); break;
    case 'I': {
      int32_t v = 0;
      if (data) std::memcpy(&v, data, sizeof v);
      SetInteger(index, v);
      break;
    }
    case 'P':
    case 'a': SetPointer(index, const_cast<void*>(data), letter); break;
    // The data is ignored here: a list already present is kept, otherwise an empty one is made.
    case 'A': GetOrCreateList(index); break;
    default:
      index = SetType(index, 'U');
      FreeCell(index);
      break;
  }
}

const char* TTokenList::GetTextSlow(uint32_t index) const {
  if (index >= count_ || cells_[index] == 0) return kEmptyText;
  char t = types_[index];
  if (t == 'C' || t == 'P' || t == 'D') return reinterpret_cast<const char*>(cells_[index]);
  // The cell's own bytes serve as the text: on a little-endian machine the letter comes first and
  // the zero bytes after it end the string. The pointer is good only while the cell array does not
  // move.
  if (t == 'L') return reinterpret_cast<const char*>(&cells_[index]);
  return kEmptyText;
}

int32_t TTokenList::GetInteger(uint32_t index) const { return index < count_ ? int32_t(cells_[index]) : 0; }

uint8_t TTokenList::GetFirstByte(uint32_t index) const {
  if (index >= count_) return 0;
  char t = types_[index];
  // Tested before the check for 0, because these types keep the value in the cell and not behind a
  // pointer.
  if (t == 'L' || t == 'I') return uint8_t(cells_[index] & 0xFF);
  if (cells_[index] == 0) return 0;
  if (t == 'C' || t == 'P' || t == 'D') return uint8_t(*reinterpret_cast<const char*>(cells_[index]));
  return 0;
}

char TTokenList::GetType(uint32_t index) const {
  if (index >= count_) return 'U';
  char t = types_[index];
  // Small letters are reported as capitals, except 'a': a borrowed list stays distinct from an
  // owned 'A'.
  if (t >= 'b' && t <= 'z') return char(t - 32);
  return t;
}

TTokenList* TTokenList::GetOrCreateList(uint32_t index) {
  index = SetType(index, 'A');
  if (cells_[index] == 0) cells_[index] = reinterpret_cast<intptr_t>(new TTokenList(0));
  return reinterpret_cast<TTokenList*>(cells_[index]);
}

// Ownership passes to the caller, who has to delete the list. The cell is emptied so that the
// destructor does not free it as well. Borrowed lists are not given out.
TTokenList* TTokenList::TakeNested(uint32_t index) {
  if (index >= count_ || types_[index] != 'A') return nullptr;
  DropDecoded();
  auto* list = reinterpret_cast<TTokenList*>(cells_[index]);
  cells_[index] = 0;
  types_[index] = 'U';
  return list;
}

uint32_t TTokenList::CountOf(uint32_t index) const {
  if (index == kOwnCount) return count_;
  TTokenList* l = GetNested(index);
  return l ? l->count_ : 0;
}

const char* TTokenList::TextInNested(uint32_t index, uint32_t k) const {
  TTokenList* l = GetNested(index);
  return l ? l->GetText(k) : kEmptyText;
}

// Compares text and pointer cells only, from `from` on. Without `exact` a cell matches when it
// begins with the text. The element count is returned when nothing is found, so callers compare
// with that and not with -1.
uint32_t TTokenList::Find(const char* text, uint32_t from, bool exact) const {
  size_t n = std::strlen(text);
  for (uint32_t i = from; i < count_; ++i) {
    if ((types_[i] != 'C' && types_[i] != 'P') || cells_[i] == 0) continue;
    const char* s = reinterpret_cast<const char*>(cells_[i]);
    if (exact ? std::strcmp(s, text) == 0 : std::strncmp(s, text, n) == 0) return i;
  }
  return count_;
}

void TTokenList::InsertEmpty(uint32_t index) {
  DropDecoded();
  // An index one past the end is still accepted and adds two elements: with 3 elements, index 4
  // makes the count 5. Anything beyond is ignored.
  if (index > count_ + 1) return;
  if (index >= count_) {
    SetType(index, 'U');
    return;
  }
  Grow(count_ + 1);
  std::memmove(cells_ + index + 1, cells_ + index, sizeof(intptr_t) * (count_ - index));
  std::memmove(types_ + index + 1, types_ + index, count_ - index);
  // The old value now lives one cell further on. It must be cleared here without freeing, or two
  // cells would own the same block.
  cells_[index] = 0;
  types_[index] = 'U';
  ++count_;
}

void TTokenList::DeleteSlow(uint32_t from, uint32_t n) {
  DropDecoded();
  if (from >= count_) return;
  // A count of 0 means everything up to the end, and a count that is too large is cut to that.
  if (n == 0 || from + n > count_) n = count_ - from;
  if (from + n == count_) { // the tail: nothing moves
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
  for (uint32_t i = from; i < from + n; ++i) FreeCell(i);
  std::memmove(cells_ + from, cells_ + from + n, sizeof(intptr_t) * (count_ - from - n));
  std::memmove(types_ + from, types_ + from + n, count_ - from - n);
  count_ -= n;
  // The moved cells left copies of their pointers behind, which would be freed twice if not
  // cleared. Deleting 2 of 5 elements from index 1 moves 3 and 4 to 1 and 2, and cells 3 and 4 are
  // emptied.
  for (uint32_t i = count_; i < count_ + n; ++i) {
    cells_[i] = 0;
    types_[i] = 'U';
  }
}

void TTokenList::CopyFrom(const TTokenList& other) {
  // Clearing first would destroy the source when a list is copied to itself.
  if (&other == this) return;
  Clear();
  for (uint32_t i = 0; i < other.count_; ++i) {
    char t = other.types_[i];
    intptr_t c = other.cells_[i];
    switch (t) {
      case 'C':
      // A borrowed text becomes an owned 'C' text, so the copy does not depend on the other list's
      // source_.
      case 'P':
        if (c)
          SetText(i, reinterpret_cast<const char*>(c));
        else
          SetType(i, 'C');
        break;
      case 'N': SetNumber(i, other.GetNumber(i)); break;
      case 'D': SetDate(i, reinterpret_cast<const char*>(c)); break;
      case 'L': SetLogical(i, char(c)); break;
      case 'I': SetInteger(i, int32_t(c)); break;
      case 'A':
      // A borrowed list is copied in depth like an owned one, and the result is always an owned
      // 'A'.
      case 'a':
        if (c)
          GetOrCreateList(i)->CopyFrom(*reinterpret_cast<TTokenList*>(c));
        else
          SetType(i, 'A');
        break;
      default: SetType(i, 'U'); break;
    }
  }
}

// Loader of compiled code text. Pieces are cut in place in the list's own copy
// of the text; a statement is list[s], a field list[s][f], a part
// list[s][f][p], an item list[s][f][p][i].
void TTokenList::Load(const char* text) {
  // Comes before source_ is replaced, as the present pointer cells refer into that text.
  Clear();
  if (!text) {
    std::free(source_);
    source_ = nullptr;
    return;
  }
  // When the list's own text is passed in, it is cut where it lies; copying and then freeing
  // source_ is needed only for foreign text.
  if (text != source_) {
    size_t n = std::strlen(text);
    char* copy = static_cast<char*>(std::malloc(n + 1));
    if (!copy) throw std::bad_alloc();
    std::memcpy(copy, text, n + 1);
    std::free(source_);
    source_ = copy;
  }
  char* s = source_;
  uint32_t stmt = 0, field = 0, part = 0, item = 0;
  char quote = 0;
  char* piece = s; // start of the pending piece
  bool lineHasTab = false;
  bool pendingItem = false; // items were counted in the current part
  char* lastItem = nullptr; // last non-empty item piece of the part, not yet placed

  // Lists are created only when a piece is placed, so a statement without any content gets no list
  // of its own.
  auto statementList = [&]() -> TTokenList* {
    if (GetType(stmt) != 'A') { SetType(stmt, 'A'); }
    return GetOrCreateList(stmt);
  };
  auto placeField = [&](char* p) { statementList()->SetPointer(field, p, 'P'); };
  auto partList = [&]() -> TTokenList* {
    TTokenList* st = statementList();
    TTokenList* fl = st->GetType(field) == 'A' ? st->GetNested(field) : st->GetOrCreateList(field);
    return fl;
  };
  auto placePart = [&](char* p) { partList()->SetPointer(part, p, 'P'); };
  auto placeItem = [&](char* p) {
    TTokenList* fl = partList();
    TTokenList* pl = fl->GetType(part) == 'A' ? fl->GetNested(part) : fl->GetOrCreateList(part);
    pl->SetPointer(item, p, 'P');
  };
  // Flushes what is pending when a field ends (TAB or line end).
  auto endField = [&](char* p) {
    (void)p;
    // What was counted in the current field decides the depth: after a comma the piece is an item,
    // after a bell character a part, otherwise the field itself. An empty piece is not stored
    // though its position counts: in "a\t\tb" field 1 stays 'U' and b is field 2.
    if (pendingItem) {
      if (*piece) placeItem(piece);
    } else if (part > 0) {
      if (*piece) placePart(piece);
    } else if (*piece) {
      placeField(piece);
    }
  };

  // In "a\tb,c\ad" the tab places a as field 0, the comma b as item 0 and the bell c as item 1 of
  // part 0 in field 1; the end of the text places d as part 1 of that field.
  for (char* c = s;; ++c) {
    char ch = *c;
    // Quotes stay in the piece and protect commas only. Bell, tab and line end cut even inside an
    // open quote and reset it, so an unclosed quote cannot reach into the next part.
    if (ch == '\'' || ch == '"') {
      if (!quote)
        quote = ch;
      else if (quote == ch)
        quote = 0;
      continue;
    }
    if (ch == ',' && !quote) {
      *c = 0;
      if (*piece) placeItem(piece);
      lastItem = piece;
      ++item;
      pendingItem = true;
      piece = c + 1;
      continue;
    }
    if (ch == '\a') {
      quote = 0;
      *c = 0;
      char next = c[1];
      if (pendingItem) {
        if (*piece) placeItem(piece);
      } else if (*piece) {
        placePart(piece);
      }
      (void)lastItem;
      ++part;
      item = 0;
      // The next part starts without items; otherwise its plain text would be stored one level too
      // deep.
      pendingItem = false;
      piece = c + 1;
      // Nothing follows in this field, so the pending piece is made empty and the end of the field
      // stores no further part.
      if (next == 0 || next == '\t' || next == '\n' || next == '\r') {
        // The field was all parts: no leaf follows.
        piece = c; // empty
        *c = 0;
      }
      continue;
    }
    if (ch == '\t') {
      quote = 0;
      *c = 0;
      endField(c);
      lineHasTab = true;
      ++field;
      part = item = 0;
      pendingItem = false;
      piece = c + 1;
      continue;
    }
    if (ch == '\n' || ch == '\r' || ch == 0) {
      quote = 0;
      bool end = ch == 0;
      *c = 0;
      if (!lineHasTab) {
        if (pendingItem || part > 0)
          endField(c);
        else if (*piece)
          placeField(piece);
      } else {
        endField(c);
      }
      if (end) break;
      // CR LF ends one statement; without this step the LF would open an empty one.
      if (ch == '\r' && c[1] == '\n') ++c;
      // A line end that closes the text does not begin another statement.
      if (c[1] == 0) break;
      ++stmt;
      field = part = item = 0;
      pendingItem = false;
      lineHasTab = false;
      piece = c + 1;
      continue;
    }
  }
}
