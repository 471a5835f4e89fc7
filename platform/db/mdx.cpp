// MDX production index: headers, B-tree maintenance, cursors and bulk building.
#include "db/mdx.h"

#include <sys/mman.h>

#include <cmath>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <ctime>

#include "db/dbf.h"

namespace dbase {
namespace fio = qx::fileio;

namespace {
// Tag entries start at kTagOffset and fill the rest of the header: (2048 - 544) / 32 gives room
// for 47 of them.
constexpr int kHeaderSize = 2048;
// Page numbers count blocks of 512 bytes, not pages: page No starts at byte No * 512, and the next
// page's number is kPageBlocks higher.
constexpr int kBlock = 512;
constexpr int kPageBlocks = TMdxFile::PageSize / kBlock;
constexpr int kTagOffset = 544;
constexpr int kTagSize = 32;
constexpr int kBusyByte = 47; // reserved in the format; set while we change pages
// Reserved too: counts the changes finished, so that a reader can tell that its
// cached pages still hold without taking the update lock.
constexpr int kChangeMark = 48;
// A page pointer that leads back to a page above it would make a walk endless; the depth limit
// turns that into an error.
constexpr int kMaxDepth = 32;
// The longest key, 100 bytes, makes entries of 104. Splitting a leaf of MaxKeys + 1 entries also
// clears the slot after them, so two entries past a full page must fit: 208 of these 224 bytes.
constexpr size_t kSlack = 2 * 112; // room for one entry past a full page before it splits

// Numbers are little-endian in the file and are put together byte by byte, so P needs no
// alignment. The cast keeps the top byte from being shifted into a sign bit.
uint32_t Get32(const uint8_t* P) { return P[0] | (P[1] << 8) | (P[2] << 16) | ((uint32_t)P[3] << 24); }
uint16_t Get16(const uint8_t* P) { return P[0] | (P[1] << 8); }
void Put32(uint8_t* P, uint32_t V) { P[0] = V & 0xFF, P[1] = (V >> 8) & 0xFF, P[2] = (V >> 16) & 0xFF, P[3] = V >> 24; }
void Put16(uint8_t* P, uint16_t V) { P[0] = V & 0xFF, P[1] = V >> 8; }

[[noreturn]] void Damaged(const std::string& What) { throw EDbfError("Index file damaged: " + What); }

void StampDate(uint8_t* P) {
  time_t Now = time(nullptr);
  struct tm T;
  localtime_r(&Now, &T);
  P[0] = (uint8_t)(T.tm_year), P[1] = (uint8_t)(T.tm_mon + 1), P[2] = (uint8_t)T.tm_mday;
}

// Needs the geometry and the root page already set in T. Pages is a count of blocks that takes in
// this header page too.
void FillTagHeader(uint8_t* H, const TMdxTagInfo& T, uint32_t Pages) {
  memset(H, 0, TMdxFile::PageSize);
  Put32(H, T.RootPage);
  Put32(H + 4, Pages);
  // ReadHeaders takes the order back from bit 0x08 and uniqueness from bit 0x40 or byte 23, so
  // these must stay in step with it.
  uint8_t Format = 0;
  if (T.Descending) Format |= 0x08;
  if (T.KeyType == 'C') Format |= 0x10;
  if (T.Unique) Format |= 0x40;
  H[8] = Format;
  H[9] = (uint8_t)T.KeyType;
  Put16(H + 12, (uint16_t)T.KeyLength);
  Put16(H + 14, (uint16_t)T.MaxKeys);
  Put16(H + 16, T.KeyType == 'D' ? 1 : 0);
  Put16(H + 18, (uint16_t)T.KeyRecLength);
  Put16(H + 20, 2);
  H[23] = T.Unique ? 1 : 0;
  // Cut at 219 bytes, so that byte 243 stays zero and ends the text for the strnlen in
  // ReadHeaders.
  memcpy(H + 24, T.Expression.data(), std::min<size_t>(T.Expression.size(), 219));
  H[246] = 1;
}

void FillTagEntry(uint8_t* E, const TMdxTagInfo& T) {
  memset(E, 0, kTagSize);
  Put32(E, T.HeaderPage);
  // At most 10 bytes of the name go in; the zero after them ends it for ReadHeaders, which looks
  // at 11.
  memcpy(E + 4, T.Name.data(), std::min<size_t>(T.Name.size(), 10));
  // An expression with no bracket, operator, quote or blank counts as a bare field name: NAME
  // does, UPPER(NAME) does not.
  bool PlainField = T.Expression.find_first_of("()+-*/'\" ") == std::string::npos;
  E[15] = PlainField ? 0x10 : 0x00;
  E[19] = 2;
  E[20] = (uint8_t)T.KeyType;
}

// Sets single bytes and leaves the others alone, so H must come in zeroed. Build adds the tag
// count and the busy mark afterwards.
void FillFileHeader(uint8_t* H, const std::string& TableName, uint8_t Lang, uint32_t NumPages) {
  H[0] = 2;
  StampDate(H + 1);
  memset(H + 4, 0, 16);
  memcpy(H + 4, TableName.data(), std::min<size_t>(TableName.size(), 15));
  Put16(H + 20, kPageBlocks);
  Put16(H + 22, TMdxFile::PageSize);
  H[24] = 1;
  H[25] = 48;
  H[26] = kTagSize;
  H[31] = Lang;
  Put32(H + 32, NumPages);
  StampDate(H + 44);
  H[529] = 1;
}

// An entry is a 4-byte number and the key, rounded up to a multiple of 4: a key of 10 bytes gives
// (10 + 7) & ~3 = 16. The 8 bytes taken off the page are its head, where the entry count stands.
void KeyGeometry(TMdxTagInfo& T) {
  T.KeyRecLength = (T.KeyLength + 4 + 3) & ~3;
  T.MaxKeys = (TMdxFile::PageSize - 8) / T.KeyRecLength;
}
} // namespace

// ---- keys -------------------------------------------------------------------------------------

std::string MdxNumericKey(double Value) {
  // Byte 0 holds the power of ten plus 0x34, byte 1 the sign and the digit length, and the other
  // ten bytes two decimal digits each. 123.45 becomes 37 19 12 34 50 in hex, then zeros.
  std::string K(12, '\0');
  uint8_t* B = reinterpret_cast<uint8_t*>(K.data());
  // Infinities and NaN get the key of zero, so they sort and compare as 0.
  if (Value == 0 || !std::isfinite(Value)) {
    B[0] = 0x34, B[1] = 0x01;
    return K;
  }
  char Text[40];
  // Fifteen significant digits, as many as a double keeps for certain. The text looks like
  // 1.23450000000000e+02, so the digits go on at Text + 2 and the exponent follows the letter e.
  snprintf(Text, sizeof Text, "%.14e", std::fabs(Value));
  std::string Digits;
  Digits += Text[0];
  const char* P = Text + 2;
  while (*P >= '0' && *P <= '9') Digits += *P++;
  int Exp10 = atoi(P + 1);
  while (Digits.size() > 1 && Digits.back() == '0') Digits.pop_back();
  int N = (int)Digits.size();
  // The digits are read as a fraction, 0.12345 rather than 1.2345, hence one more than the printed
  // exponent: 2 + 1 + 0x34 = 0x37.
  B[0] = (uint8_t)(0x34 + Exp10 + 1);
  // The length is in bits of whole bytes: 5 digits take 3 bytes, so 3 * 8 + 1 = 25. Fifteen digits
  // give 65, which leaves the top bit free for the sign.
  B[1] = (uint8_t)(((N + 1) / 2) * 8 + 1);
  if (Value < 0) B[1] |= 0x80;
  for (int I = 0; I < N && I < 20; I += 2) {
    int Hi = Digits[I] - '0';
    // An odd digit count leaves the last low half-byte zero, which adds nothing when the key is
    // read back.
    int Lo = I + 1 < N ? Digits[I + 1] - '0' : 0;
    B[2 + I / 2] = (uint8_t)((Hi << 4) | Lo);
  }
  return K;
}

// Undoes MdxNumericKey: the digits are summed as 0.d1d2d3... and then scaled by the power of ten.
// A key shorter than 12 bytes reads as 0.
double MdxNumericValue(const std::string& Key) {
  if (Key.size() < 12) return 0;
  const uint8_t* B = reinterpret_cast<const uint8_t*>(Key.data());
  int Exp = (int)B[0] - 0x34;
  double V = 0, Scale = 0.1;
  for (int I = 0; I < 20; ++I) {
    int D = (I % 2 == 0) ? (B[2 + I / 2] >> 4) : (B[2 + I / 2] & 0x0F);
    // A half-byte above 9 is no decimal digit; it counts as 9, so a damaged key still gives a
    // number that can be ordered.
    if (D > 9) D = 9;
    V += D * Scale;
    Scale /= 10;
  }
  if (Exp < -300 || Exp > 300) return 0;
  V *= std::pow(10.0, Exp);
  return (B[1] & 0x80) ? -V : V;
}

// The bytes of the double as they lie in memory. Their byte order is not the order of the dates,
// so Cmp turns such keys back into numbers first.
std::string MdxDateKey(double Julian) {
  std::string K(8, '\0');
  memcpy(K.data(), &Julian, 8);
  return K;
}

double MdxDateValue(const std::string& Key) {
  double V = 0;
  if (Key.size() >= 8) memcpy(&V, Key.data(), 8);
  // NaN is neither below nor above any number and would pass for equal to every key in Cmp; as 0
  // it has one fixed place in the order.
  return std::isnan(V) ? 0 : V;
}

// ---- building ----------------------------------------------------------------------------------

void AdviseLargeBuffer(void* Data, size_t Size) {
  // Huge pages where the system offers them: a buffer of many megabytes is
  // filled once, and faulting it in 4 KB at a time costs more than filling it.
  const uintptr_t Huge = 2u << 20;
  // The start is rounded up and the end down to 2 MB, so the advice covers nothing outside the
  // buffer. A buffer at 3 MB of 10 MB length gets it from 4 to 12 MB; one without a whole 2 MB
  // stretch gets none.
  uintptr_t Begin = ((uintptr_t)Data + Huge - 1) & ~(Huge - 1), End = ((uintptr_t)Data + Size) & ~(Huge - 1);
  if (End > Begin) madvise((void*)Begin, End - Begin, MADV_HUGEPAGE);
}

// Lays out the whole file in memory, tag after tag, and writes it in one go. Recs must already be
// in tag order, and KeyData must hold the key of record R at (R - 1) * KeyLength. The header page,
// root page and geometry found on the way stay in Tags.
void TMdxFile::Build(fio::File& F, const std::string& TableName, uint8_t LanguageDriver, std::vector<TBuildTag>& Tags,
                     bool Busy, std::string* Image) {
  if (Tags.size() > (size_t)MaxTags) throw EDbfError("Too many tags in the production index");
  std::string Out(kHeaderSize, '\0');
  size_t Estimate = kHeaderSize;
  // The estimate decides only how often Out has to grow; a wrong one does not change the result.
  for (const auto& T : Tags) Estimate += (T.Recs.size() / 8 + 64) * PageSize / 4 + 4 * PageSize;
  Out.reserve(Estimate);
  AdviseLargeBuffer(Out.data(), Out.capacity());
  // The first page is number 2048 / 512 = 4, which is why the reading methods refuse any page
  // number below 4.
  uint32_t Next = kHeaderSize / kBlock;
  auto Alloc = [&]() {
    uint32_t No = Next;
    Next += kPageBlocks;
    Out.resize((size_t)Next * kBlock, '\0');
    return No;
  };
  // Alloc may move Out's storage, so a pointer from At holds until the next Alloc. Each page is
  // therefore allocated first and its address taken after.
  auto At = [&](uint32_t No) { return reinterpret_cast<uint8_t*>(Out.data()) + (size_t)No * kBlock; };
  for (size_t TI = 0; TI < Tags.size(); ++TI) {
    TMdxTagInfo& T = Tags[TI].Info;
    KeyGeometry(T);
    // Remembered so that Next - First at the end gives the blocks of this tag: its header, its
    // leaves and its inner pages.
    uint32_t First = Next;
    T.HeaderPage = Alloc();
    const char* Keys = Tags[TI].KeyData;
    const auto& Recs = Tags[TI].Recs;
    const size_t KL = T.KeyLength;
    // Record numbers start at 1, keys at offset 0.
    auto KeyOf = [&](size_t Entry) { return Keys + (size_t)(Recs[Entry] - 1) * KL; };
    // Leaves, filled to the brim.
    std::vector<std::pair<uint32_t, std::string>> Level; // page, highest key
    // The loop body runs once even without records: an empty tag still gets one leaf with count 0,
    // so that it has a root page.
    size_t I = 0;
    do {
      uint32_t No = Alloc();
      uint8_t* P = At(No);
      int N = 0;
      for (; N < T.MaxKeys && I < Recs.size(); ++N, ++I) {
        // Keys are gathered in tag order from their records' places: fetch ahead.
        if (I + 16 < Recs.size()) __builtin_prefetch(KeyOf(I + 16));
        uint8_t* En = P + 8 + N * T.KeyRecLength;
        Put32(En, Recs[I]);
        memcpy(En + 4, KeyOf(I), KL);
      }
      // The slot after the last entry keeps Alloc's zeros, and that zero pointer marks the page as
      // a leaf. A full leaf has no such slot; its count of MaxKeys marks it instead.
      Put32(P, N);
      Level.push_back({No, N ? std::string(KeyOf(I - 1), KL) : std::string(KL, '\0')});
    } while (I < Recs.size());
    // Inner levels: up to MaxKeys children each, the last without a key.
    while (Level.size() > 1) {
      std::vector<std::pair<uint32_t, std::string>> Up;
      for (size_t C = 0; C < Level.size();) {
        // With MaxKeys 31 and 32 children left, taking 31 would strand one, so the step below
        // makes it 30 and leaves 2.
        size_t Take = std::min<size_t>(T.MaxKeys, Level.size() - C);
        // Never leave a single child for the next page.
        if (Level.size() - C - Take == 1 && Take > 2) --Take;
        uint32_t No = Alloc();
        uint8_t* P = At(No);
        for (size_t K = 0; K < Take; ++K) {
          uint8_t* En = P + 8 + K * T.KeyRecLength;
          Put32(En, Level[C + K].first);
          memcpy(En + 4, Level[C + K].second.data(), std::min<size_t>(Level[C + K].second.size(), T.KeyLength));
        }
        // The count leaves out the last child: four children give a count of 3, and the pointer in
        // slot 3 marks the page as an inner one.
        Put32(P, (uint32_t)Take - 1);
        // The page above needs the highest key of this whole subtree, which is that of the last
        // child taken.
        Up.push_back({No, Level[C + Take - 1].second});
        C += Take;
      }
      Level.swap(Up);
    }
    // The levels have shrunk to one page. With a single leaf no inner level was built, and the
    // leaf itself is the root.
    T.RootPage = Level[0].first;
    FillTagHeader(At(T.HeaderPage), T, Next - First);
    FillTagEntry(reinterpret_cast<uint8_t*>(Out.data()) + kTagOffset + TI * kTagSize, T);
  }
  // Taken after the last Alloc, when Out no longer moves and Next is the final size in blocks.
  uint8_t* H = reinterpret_cast<uint8_t*>(Out.data());
  FillFileHeader(H, TableName, LanguageDriver, Next);
  Put16(H + 28, (uint16_t)Tags.size());
  H[kBusyByte] = Busy ? 1 : 0;
  // A rewrite in place counts as a change: readers of the old pages must drop them.
  uint8_t Old[4];
  // The count must be read before the write below covers it. When Busy is false or the old count
  // can't be read, the new file starts at 0.
  if (Busy && fio::ReadAt(F, kChangeMark, Old, 4)) Put32(H + kChangeMark, Get32(Old) + 1);
  if (!fio::Seek(F, 0) || !fio::Write(F, Out.data(), Out.size())) throw EDbfError("Cannot write the index file");
  // Handed over once the write has succeeded, so that Open can take it in place of reading the
  // file again.
  if (Image) *Image = std::move(Out);
}

// ---- opening -----------------------------------------------------------------------------------

void TMdxFile::Open(const std::string& Path, bool ReadOnly, bool Preload, std::string&& Image) {
  // The object can be opened again and again: whatever it held before goes first. If anything
  // below throws, it is left closed.
  Close();
  if (!fio::Open(F, Path, ReadOnly ? fio::Access::Read : fio::Access::ReadWrite))
    throw EDbfError("Cannot open index file " + Path);
  ReadOnly_ = ReadOnly;
  try {
    ReadHeaders();
    // The image is taken on its size alone, so it must be what Build just wrote to this file.
    // Files over 64 MB are not held whole; their pages are read one by one as needed.
    if (Preload && FileSize_ <= (64 << 20) && Image.size() == (size_t)FileSize_) {
      Whole_ = std::move(Image);
    } else if (Preload && FileSize_ <= (64 << 20)) {
      // Huge pages where the system offers them: seeks land anywhere in it.
      Whole_.reserve((size_t)FileSize_);
      // The advice has to come between reserve and assign, because assign is the first to touch
      // the memory.
      AdviseLargeBuffer(Whole_.data(), (size_t)FileSize_);
      Whole_.assign((size_t)FileSize_, '\0');
      if (!fio::Seek(F, 0) || !fio::ReadExact(F, Whole_.data(), Whole_.size())) Damaged("short file");
    }
  } catch (...) {
    Close();
    throw;
  }
}

// Changed pages still in the cache are dropped, not written: Flush has to come first. The same
// goes for Reload.
void TMdxFile::Close() {
  if (F.IsOpen()) fio::Close(F);
  Map.Release();
  Cache_.clear();
  Whole_.clear();
  Tags_.clear();
  Cursors_.clear();
  // Generation_ rises wherever the cursors of all tags are emptied: here, in ReadHeaders and in
  // DropCursors.
  ++Generation_;
  Busy_ = false;
}

// The whole-file copy goes as well, since its bytes may be older than the file; pages are then
// read afresh when asked for.
void TMdxFile::Reload() {
  Cache_.clear();
  Whole_.clear();
  ReadHeaders();
}

// Starts from nothing and checks every number that later serves as an offset or a size, so the
// tree methods can rely on the tag's geometry. The file size comes first, as the page checks are
// made against it.
void TMdxFile::ReadHeaders() {
  Cache_.clear();
  Tags_.clear();
  Header_.assign(kHeaderSize, '\0');
  if (!Map.Refresh(F)) throw EDbfError("Cannot read the index file");
  FileSize_ = Map.Size();
  if (FileSize_ < kHeaderSize) Damaged("short header");
  ReadAt(0, Header_.data(), kHeaderSize, "short header");
  const uint8_t* H = reinterpret_cast<const uint8_t*>(Header_.data());
  Mark_ = Get32(H + kChangeMark);
  if (H[0] != 2 || Get16(H + 22) != PageSize || H[26] != kTagSize) Damaged("not a dBASE IV production index");
  int Used = Get16(H + 28);
  if (Used > MaxTags) Damaged("tag count");
  NumPages_ = Get32(H + 32);
  LanguageDriver_ = H[31];
  Busy_ = H[kBusyByte] != 0;
  // Counted in blocks, like the page numbers it is compared with.
  uint32_t FilePages = (uint32_t)(FileSize_ / kBlock);
  for (int I = 0; I < Used; ++I) {
    const uint8_t* E = H + kTagOffset + I * kTagSize;
    TMdxTagInfo T;
    T.HeaderPage = Get32(E);
    T.Name.assign(reinterpret_cast<const char*>(E + 4), strnlen(reinterpret_cast<const char*>(E + 4), 11));
    if (T.HeaderPage < 4 || T.HeaderPage + kPageBlocks > FilePages) Damaged("tag header page");
    uint8_t TH[PageSize];
    ReadAt((int64_t)T.HeaderPage * kBlock, TH, PageSize, "tag header");
    T.RootPage = Get32(TH);
    T.KeyType = (char)TH[9];
    T.KeyLength = Get16(TH + 12);
    T.Descending = TH[8] & 0x08;
    T.Unique = (TH[8] & 0x40) || TH[23];
    T.Expression.assign(reinterpret_cast<const char*>(TH + 24), strnlen(reinterpret_cast<const char*>(TH + 24), 220));
    if (T.KeyType != 'C' && T.KeyType != 'N' && T.KeyType != 'D' && T.KeyType != 'F') Damaged("key type");
    // From here on there are three key types; F keys are read and compared as N keys.
    if (T.KeyType == 'F') T.KeyType = 'N';
    // The 128-byte key buffers in Seek and CompareCurrent and the slack after a page depend on
    // this limit of 100.
    if (T.KeyLength < 1 || T.KeyLength > 100) Damaged("key length");
    KeyGeometry(T);
    // Entries are found by the computed geometry, so a file laid out with any other would be read
    // at the wrong offsets.
    if (Get16(TH + 18) != T.KeyRecLength || Get16(TH + 14) != T.MaxKeys) Damaged("key geometry");
    if (T.RootPage < 4 || T.RootPage + kPageBlocks > FilePages) Damaged("root page");
    Tags_.push_back(T);
  }
  Cursors_.assign(Tags_.size(), {});
  ++Generation_;
}

// A change moves entries and splits pages, so a kept path may point at the wrong entry. Afterwards
// a tag needs First, Last or Seek before it can step again.
void TMdxFile::DropCursors() {
  for (auto& C : Cursors_) C.clear();
  ++Generation_;
}

// Insert, Remove and Flush do not set the mark themselves; the caller puts SetBusy around them.
void TMdxFile::SetBusy(bool Busy) {
  if (ReadOnly_ || Busy == Busy_) return;
  // Clearing the mark also counts the change: a reader that saw neither move
  // knows its pages are whole and current. The count lands first, so that a
  // reader that finds the mark clear and then reads the count has the new one.
  uint8_t B[5] = {uint8_t(Busy ? 1 : 0)};
  // One change raises the count by one: from 7, setting the mark keeps 7 and clearing it writes 8.
  uint32_t Mark = Busy ? Mark_ : Mark_ + 1;
  Put32(B + 1, Mark);
  if ((!Busy && !fio::WriteAt(F, kChangeMark, B + 1, 4)) || !fio::WriteAt(F, kBusyByte, B, 1))
    throw EDbfError("Cannot write the index file");
  // The header copy must follow, because WriteFileHeader writes its first 48 bytes back, the busy
  // byte among them, and an old copy would undo the mark.
  memcpy(Header_.data() + kBusyByte, B, Busy ? 1 : 5);
  Busy_ = Busy;
  Mark_ = Mark;
}

bool TMdxFile::Current() const {
  // The reads before this one (the pages of a descent) are done before the
  // marks are looked at, and those after wait for them.
  std::atomic_thread_fence(std::memory_order_acquire);
  uint8_t B[5];
  // The busy byte and the count lie side by side, so one read fetches both. If it fails, the pages
  // count as out of date.
  if (!Map.Read(kBusyByte, B, 5)) return false;
  std::atomic_thread_fence(std::memory_order_acquire);
  return B[0] == 0 && Get32(B + 1) == Mark_;
}

// Reads through the mapping when it covers the range and from the file otherwise. An I/O error
// left in errno ends it without the second try.
void TMdxFile::ReadAt(int64_t Pos, void* Buf, size_t N, const char* What) {
  if (Map.Cover(F, Pos + (int64_t)N)) {
    if (Map.Read(Pos, Buf, N)) return;
    Damaged(What);
  }
  if (errno == EIO || !fio::ReadAt(F, Pos, Buf, N)) Damaged(What);
}

// ---- pages -------------------------------------------------------------------------------------

TMdxFile::TPage& TMdxFile::Page(uint32_t No) {
  auto It = Cache_.find(No);
  if (It != Cache_.end()) return It->second;
  if (No < 4 || (int64_t)(No + kPageBlocks) * kBlock > FileSize_) Damaged("page number");
  TPage P;
  // The zeroed slack gives Insert and SplitUpward room to hold an overfull page until it is split.
  P.B.assign(PageSize + kSlack, 0);
  if ((int64_t)(No + kPageBlocks) * kBlock <= (int64_t)Whole_.size())
    memcpy(P.B.data(), Whole_.data() + (size_t)No * kBlock, PageSize);
  else
    ReadAt((int64_t)No * kBlock, P.B.data(), PageSize, "short page");
  // The tag is not known here, so this is a rough limit; Node checks the count against the tag's
  // MaxKeys.
  int32_t N = (int32_t)Get32(P.B.data());
  if (N < 0 || N > 1000) Damaged("entry count");
  return Cache_.emplace(No, std::move(P)).first->second;
}

// The bytes of page No to read, with no copy kept of a page the whole file
// read at once holds.
const uint8_t* TMdxFile::View(uint32_t No) {
  // The cache comes before the whole-file copy, because a cached page may hold changes that the
  // copy lacks.
  auto It = Cache_.find(No);
  if (It != Cache_.end()) return It->second.B.data();
  if (No >= 4 && (int64_t)(No + kPageBlocks) * kBlock <= (int64_t)Whole_.size())
    return reinterpret_cast<const uint8_t*>(Whole_.data()) + (size_t)No * kBlock;
  return Page(No).B.data();
}

// Page No to read, its entry count checked so that every entry up to it (and
// the child after them on an inner page) lies inside the page.
const uint8_t* TMdxFile::Node(const TMdxTagInfo& T, uint32_t No, int& N, bool& Inner) {
  const uint8_t* P = View(No);
  N = (int)Get32(P);
  if (N < 0 || N > T.MaxKeys) Damaged("entry count");
  // An inner page has one child more than its count, so the slot after the last entry holds a page
  // number; on a leaf it is zero.
  Inner = N < T.MaxKeys && Get32(P + 8 + N * T.KeyRecLength) != 0;
  return P;
}

// The page exists only in the cache until Flush writes it. NumPages_ then differs from the number
// in the header copy, which tells Flush that the file grew.
uint32_t TMdxFile::NewPage() {
  uint32_t No = NumPages_;
  NumPages_ += kPageBlocks;
  TPage P;
  P.B.assign(PageSize + kSlack, 0);
  P.Dirty = true;
  Cache_[No] = std::move(P);
  FileSize_ = std::max<int64_t>(FileSize_, (int64_t)NumPages_ * kBlock);
  return No;
}

int TMdxFile::Count(const TPage& P) const { return (int)Get32(P.B.data()); }

// A damaged count or pointer never reads or writes outside the page (and the
// room for the one entry past a full page).
uint8_t* TMdxFile::Entry(const TMdxTagInfo& T, TPage& P, int I) {
  if (I < 0 || 8 + size_t(I + 1) * size_t(T.KeyRecLength) > P.B.size()) Damaged("entry number");
  return P.B.data() + 8 + I * T.KeyRecLength;
}

uint32_t TMdxFile::Ptr(const TMdxTagInfo& T, TPage& P, int I) { return Get32(Entry(T, P, I)); }

bool TMdxFile::IsInner(const TMdxTagInfo& T, const TPage& P) const {
  int N = Count(P);
  if (N >= T.MaxKeys) return false;
  return Get32(P.B.data() + 8 + N * T.KeyRecLength) != 0;
}

// The sign follows tag order, so callers need not care about descending tags. Length matters for
// character keys alone: with 3, ABC equals ABCDEF. Other keys are compared as whole numbers.
int TMdxFile::Cmp(const TMdxTagInfo& T, const uint8_t* A, const uint8_t* B, size_t Length) const {
  int R;
  if (T.KeyType == 'C') {
    R = memcmp(A, B, std::min<size_t>(Length, T.KeyLength));
  } else {
    std::string KA(reinterpret_cast<const char*>(A), T.KeyLength), KB(reinterpret_cast<const char*>(B), T.KeyLength);
    double VA = T.KeyType == 'N' ? MdxNumericValue(KA) : MdxDateValue(KA);
    double VB = T.KeyType == 'N' ? MdxNumericValue(KB) : MdxDateValue(KB);
    R = VA < VB ? -1 : VA > VB ? 1 : 0;
  }
  return T.Descending ? -R : R;
}

int TMdxFile::CompareKeys(int Tag, const std::string& A, const std::string& B, size_t Length) const {
  const TMdxTagInfo& T = Tags_[Tag];
  std::string PA = A, PB = B;
  PA.resize(T.KeyLength, T.KeyType == 'C' ? ' ' : '\0');
  PB.resize(T.KeyLength, T.KeyType == 'C' ? ' ' : '\0');
  return Cmp(T, reinterpret_cast<const uint8_t*>(PA.data()), reinterpret_cast<const uint8_t*>(PB.data()), Length);
}

// Only the root page number is written: inserting and removing change nothing else in a tag
// header.
void TMdxFile::WriteTagHeader(int Tag) {
  const TMdxTagInfo& T = Tags_[Tag];
  uint8_t Root[4];
  Put32(Root, T.RootPage);
  if (!fio::Seek(F, (int64_t)T.HeaderPage * kBlock) || !fio::Write(F, Root, 4))
    throw EDbfError("Cannot write the index file");
}

void TMdxFile::WriteFileHeader() {
  uint8_t* H = reinterpret_cast<uint8_t*>(Header_.data());
  Put32(H + 32, NumPages_);
  StampDate(H + 44);
  // 48 bytes take in the busy byte at 47 and stop just before the change count, which SetBusy
  // alone keeps up.
  if (!fio::Seek(F, 0) || !fio::Write(F, H, 48)) throw EDbfError("Cannot write the index file");
}

void TMdxFile::Flush() {
  if (ReadOnly_) return;
  bool Grew = Get32(reinterpret_cast<uint8_t*>(Header_.data()) + 32) != NumPages_;
  // New pages land first, then the pages that point at them, then the headers.
  std::vector<uint32_t> Dirty;
  for (auto& [No, P] : Cache_)
    if (P.Dirty) Dirty.push_back(No);
  // Nothing changed since the last flush: the headers are as written.
  if (Dirty.empty() && !Grew) return;
  std::sort(Dirty.begin(), Dirty.end());
  for (uint32_t No : Dirty) {
    TPage& P = Cache_[No];
    // The slack is not written, so an overfull page must have been split before this.
    if (!fio::Seek(F, (int64_t)No * kBlock) || !fio::Write(F, P.B.data(), PageSize))
      throw EDbfError("Cannot write the index file");
    P.Dirty = false;
  }
  for (int I = 0; I < TagCount(); ++I) WriteTagHeader(I);
  if (Grew) WriteFileHeader();
}

// ---- tree walks --------------------------------------------------------------------------------

void TMdxFile::Descend(int Tag, uint32_t No, std::vector<TPos>& Path, bool Leftmost) {
  // Adds to Path every page from No down to a leaf; the pages above No may already be in it. On an
  // inner page index N is the last child.
  const TMdxTagInfo& T = Tags_[Tag];
  for (;;) {
    if (Path.size() > kMaxDepth) Damaged("tree too deep");
    int N;
    bool Inner;
    const uint8_t* P = Node(T, No, N, Inner);
    if (!Inner) {
      // On an empty leaf this gives 0 or -1, both outside the entries, and Settle then moves on in
      // the same direction.
      Path.push_back({No, Leftmost ? 0 : N - 1});
      return;
    }
    int I = Leftmost ? 0 : N;
    Path.push_back({No, I});
    No = Get32(P + 8 + I * T.KeyRecLength);
  }
}

uint32_t TMdxFile::Settle(int Tag) {
  // Brings a path whose leaf index may lie outside the leaf onto a real entry and returns its
  // record number. With 5 entries and index 5, the leaf is dropped, the parent's index goes from 2
  // to 3, and the path leads down to the first entry under child 3. Past either end the path is
  // left empty and the result is 0.
  const TMdxTagInfo& T = Tags_[Tag];
  auto& Path = Cursors_[Tag];
  int N;
  bool Inner;
  for (;;) {
    if (Path.empty()) return 0;
    const uint8_t* Leaf = Node(T, Path.back().Page, N, Inner);
    if (Path.back().Index >= 0 && Path.back().Index < N) return Get32(Leaf + 8 + Path.back().Index * T.KeyRecLength);
    bool Forward = Path.back().Index >= N;
    Path.pop_back();
    while (!Path.empty()) {
      const uint8_t* P = Node(T, Path.back().Page, N, Inner);
      int& I = Path.back().Index;
      I += Forward ? 1 : -1;
      if (I >= 0 && I <= N) {
        Descend(Tag, Get32(P + 8 + I * T.KeyRecLength), Path, Forward);
        break;
      }
      Path.pop_back();
    }
  }
}

uint32_t TMdxFile::First(int Tag) {
  Cursors_[Tag].clear();
  Descend(Tag, Tags_[Tag].RootPage, Cursors_[Tag], true);
  return Settle(Tag);
}

uint32_t TMdxFile::Last(int Tag) {
  Cursors_[Tag].clear();
  Descend(Tag, Tags_[Tag].RootPage, Cursors_[Tag], false);
  return Settle(Tag);
}

uint32_t TMdxFile::Next(int Tag) {
  // Once a walk has run off an end the cursor is empty, so Prior can't turn back after the last
  // Next; it takes a new First, Last or Seek.
  if (Cursors_[Tag].empty()) return 0;
  Cursors_[Tag].back().Index++;
  return Settle(Tag);
}

uint32_t TMdxFile::Prior(int Tag) {
  if (Cursors_[Tag].empty()) return 0;
  Cursors_[Tag].back().Index--;
  return Settle(Tag);
}

// The cursor must stand on an entry, as Settle leaves it; with no position the key is empty. The
// const_cast is there because View may have to load the page into the cache.
std::string TMdxFile::CurrentKey(int Tag) const {
  const auto& Path = Cursors_[Tag];
  if (Path.empty()) return {};
  const uint8_t* P = const_cast<TMdxFile*>(this)->View(Path.back().Page);
  const TMdxTagInfo& T = Tags_[Tag];
  return std::string(reinterpret_cast<const char*>(P + 8 + Path.back().Index * T.KeyRecLength + 4), T.KeyLength);
}

// Key cut or filled to the tag's key length, as the entries hold keys.
void TMdxFile::PadKey(const TMdxTagInfo& T, const std::string& Key, uint8_t* Out) const {
  memset(Out, T.KeyType == 'C' ? ' ' : '\0', T.KeyLength);
  memcpy(Out, Key.data(), std::min<size_t>(Key.size(), T.KeyLength));
}

// Negative when the current entry comes before Key in tag order, positive when it comes after.
int TMdxFile::CompareCurrent(int Tag, const std::string& Key, size_t Length) {
  const TMdxTagInfo& T = Tags_[Tag];
  const auto& Path = Cursors_[Tag];
  if (Path.empty()) Damaged("no current entry");
  uint8_t K[128];
  PadKey(T, Key, K);
  return Cmp(T, View(Path.back().Page) + 8 + Path.back().Index * T.KeyRecLength + 4, K, Length);
}

// Puts the cursor on the first entry that is not before the key in tag order and returns its
// record, or 0 when all entries come before it. For character keys a Length below the key length
// looks for a beginning.
uint32_t TMdxFile::Seek(int Tag, const std::string& KeyIn, size_t Length) {
  const TMdxTagInfo& T = Tags_[Tag];
  const size_t R = T.KeyRecLength;
  uint8_t K[128]; // key lengths stop at 100
  PadKey(T, KeyIn, K);
  // Character keys compare as bytes (Cmp's first case, here without the call).
  const bool Chars = T.KeyType == 'C';
  if (Chars) Length = std::min<size_t>(Length, T.KeyLength);
  auto& Path = Cursors_[Tag];
  Path.clear();
  uint32_t No = T.RootPage;
  for (;;) {
    if (Path.size() > kMaxDepth) Damaged("tree too deep");
    int N;
    bool Inner;
    const uint8_t* P = Node(T, No, N, Inner);
    // The halving touches a line of the page at a time: fetch them all at once.
    for (size_t Line = 64; Line < 8 + N * R; Line += 64) __builtin_prefetch(P + Line);
    // Finds the first of equal keys: among 10, 20, 20, 30 a search for 20 tries slots 2, 1 and 0
    // and ends at 1.
    int Lo = 0, Hi = N;
    while (Lo < Hi) {
      int Mid = (Lo + Hi) / 2;
      const uint8_t* E = P + 8 + Mid * R + 4;
      int C = Chars ? memcmp(E, K, Length) : Cmp(T, E, K, Length);
      // Cmp has already turned the sign for a descending tag; the plain memcmp result has not been
      // turned yet.
      if ((T.Descending && Chars ? -C : C) >= 0)
        Hi = Mid;
      else
        Lo = Mid + 1;
    }
    // Lo may equal N. On an inner page that leads to the last child, which has no key of its own;
    // on a leaf Settle goes on to the next one.
    Path.push_back({No, Lo});
    if (!Inner) break;
    No = Get32(P + 8 + Lo * R);
  }
  return Settle(Tag);
}

// Walks through the entries with an equal key until it meets RecNo. If that record is not among
// them, Exact stays false and the cursor goes back to the first entry not before Key.
uint32_t TMdxFile::Locate(int Tag, const std::string& Key, uint32_t RecNo, bool& Exact) {
  const size_t Length = Tags_[Tag].KeyLength;
  Exact = false;
  for (uint32_t R = Seek(Tag, Key, Length); R; R = Next(Tag)) {
    if (CompareKeys(Tag, CurrentKey(Tag), Key, Length) != 0) break;
    if (R == RecNo) {
      Exact = true;
      return R;
    }
  }
  return Seek(Tag, Key, Length);
}

// Goes through the pages directly rather than with the cursor, so the tag's current position is
// kept.
void TMdxFile::Records(int Tag, std::vector<uint32_t>& Out) {
  const TMdxTagInfo& T = Tags_[Tag];
  Collect(T, T.RootPage, 0, Out);
}

void TMdxFile::Collect(const TMdxTagInfo& T, uint32_t No, size_t Depth, std::vector<uint32_t>& Out) {
  if (Depth > kMaxDepth) Damaged("tree too deep");
  int N;
  bool Inner;
  const uint8_t* P = Node(T, No, N, Inner);
  const size_t R = T.KeyRecLength;
  if (!Inner) {
    for (int I = 0; I < N; ++I) Out.push_back(Get32(P + 8 + I * R));
    return;
  }
  for (int I = 0; I <= N; ++I) Collect(T, Get32(P + 8 + I * R), Depth + 1, Out);
}

std::vector<std::pair<std::string, uint32_t>> TMdxFile::Entries(int Tag) {
  std::vector<std::pair<std::string, uint32_t>> Out;
  for (uint32_t R = First(Tag); R; R = Next(Tag)) Out.push_back({CurrentKey(Tag), R});
  return Out;
}

// ---- maintenance -------------------------------------------------------------------------------

// The page at Path[Level] has a new highest key: the parents that hold it learn it.
void TMdxFile::FixMax(int Tag, std::vector<TPos>& Path, size_t Level) {
  // A parent holds the highest key of each child but the last. The search therefore climbs past
  // parents in which the path takes the last child and stops at the first that holds a key; pages
  // above that one keep their highest key.
  const TMdxTagInfo& T = Tags_[Tag];
  TPage& P = Page(Path[Level].Page);
  int N = Count(P);
  std::string Max;
  if (IsInner(T, P) || N == 0) return;
  Max.assign(reinterpret_cast<char*>(Entry(T, P, N - 1) + 4), T.KeyLength);
  for (size_t L = Level; L-- > 0;) {
    TPage& Up = Page(Path[L].Page);
    int I = Path[L].Index;
    if (I < Count(Up)) {
      memcpy(Entry(T, Up, I) + 4, Max.data(), T.KeyLength);
      Up.Dirty = true;
      return;
    }
  }
}

void TMdxFile::SplitUpward(int Tag, std::vector<TPos>& Path) {
  TMdxTagInfo& T = Tags_[Tag];
  const int R = T.KeyRecLength;
  // Goes from the leaf towards the root and stops at the first page that still fits. A split adds
  // an entry to the parent, which may then be overfull in turn.
  for (size_t L = Path.size(); L-- > 0;) {
    uint32_t No = Path[L].Page;
    // Told by the place in the path, not by IsInner: an overfull inner page has a count of MaxKeys
    // and would pass for a leaf.
    bool Leaf = L + 1 == Path.size();
    {
      TPage& P = Page(No);
      int N = Count(P);
      if (Leaf ? N <= T.MaxKeys : N <= T.MaxKeys - 1) return;
    }
    uint32_t RightNo = NewPage();
    TPage& P = Page(No);
    TPage& Right = Page(RightNo);
    int N = Count(P);
    std::string LeftMax;
    if (Leaf) {
      // With MaxKeys 31 an overfull leaf of 32 entries splits into 16 and 16.
      int S = N / 2;
      memcpy(Entry(T, Right, 0), Entry(T, P, S), (size_t)(N - S) * R);
      Put32(Right.B.data(), N - S);
      Put32(P.B.data(), S);
      // Slot S must end up zero, or its old record number would make the left page look like an
      // inner one.
      memset(Entry(T, P, S), 0, (size_t)(N - S + 1) * R);
      LeftMax.assign(reinterpret_cast<char*>(Entry(T, P, S - 1) + 4), T.KeyLength);
    } else {
      // With a count of 31 there are 32 children and S is 15: children 0 to 15 stay, 16 to 31
      // move, and both pages get a count of 15. The key in slot 15 goes up to the parent, since
      // the last child of a page has none.
      int S = N / 2;
      memcpy(Entry(T, Right, 0), Entry(T, P, S + 1), (size_t)(N - S) * R);
      Put32(Right.B.data(), N - S - 1);
      Put32(P.B.data(), S);
      memset(Entry(T, P, S + 1), 0, (size_t)(N - S) * R);
      LeftMax.assign(reinterpret_cast<char*>(Entry(T, P, S) + 4), T.KeyLength);
    }
    P.Dirty = Right.Dirty = true;
    if (L == 0) {
      // The old root stays where it is as the left child, and the tree grows one level. The new
      // root number reaches the file with the next Flush.
      uint32_t RootNo = NewPage();
      TPage& Root = Page(RootNo);
      Put32(Entry(T, Root, 0), No);
      memcpy(Entry(T, Root, 0) + 4, LeftMax.data(), T.KeyLength);
      Put32(Entry(T, Root, 1), RightNo);
      Put32(Root.B.data(), 1);
      T.RootPage = RootNo;
      return;
    }
    TPage& Up = Page(Path[L - 1].Page);
    int I = Path[L - 1].Index;
    int UN = Count(Up);
    // Moves the last child's pointer too, hence UN - I + 1 entries. The old key travels to slot I
    // + 1 and stays right there, since the right half holds the old highest key; only the pointer
    // is replaced. Children A, B, C become A, B, new, C.
    memmove(Entry(T, Up, I + 1), Entry(T, Up, I), (size_t)(UN - I + 1) * R);
    Put32(Entry(T, Up, I), No);
    memcpy(Entry(T, Up, I) + 4, LeftMax.data(), T.KeyLength);
    Put32(Entry(T, Up, I + 1), RightNo);
    Put32(Up.B.data(), UN + 1);
    Up.Dirty = true;
  }
}

bool TMdxFile::Insert(int Tag, const std::string& KeyIn, uint32_t RecNo) {
  TMdxTagInfo& T = Tags_[Tag];
  std::string Key = KeyIn;
  Key.resize(T.KeyLength, T.KeyType == 'C' ? ' ' : '\0');
  const uint8_t* K = reinterpret_cast<const uint8_t*>(Key.data());
  // An equal key in a unique tag refuses the entry and leaves the tree unchanged, though the tag's
  // cursor has moved to the entry found.
  if (T.Unique && Seek(Tag, Key, T.KeyLength) &&
      Cmp(T, reinterpret_cast<const uint8_t*>(CurrentKey(Tag).data()), K, T.KeyLength) == 0)
    return false;
  std::vector<TPos> Path;
  uint32_t No = T.RootPage;
  for (;;) {
    if (Path.size() > kMaxDepth) Damaged("tree too deep");
    TPage& P = Page(No);
    int N = Count(P);
    // After every equal key: a new duplicate follows the older ones.
    int Lo = 0, Hi = N;
    while (Lo < Hi) {
      int Mid = (Lo + Hi) / 2;
      // Stops after the last equal key, unlike Seek: among 10, 20, 20, 30 a new 20 goes to slot 3.
      if (Cmp(T, K, Entry(T, P, Mid) + 4, T.KeyLength) < 0)
        Hi = Mid;
      else
        Lo = Mid + 1;
    }
    Path.push_back({No, Lo});
    if (!IsInner(T, P)) break;
    No = Ptr(T, P, Lo);
  }
  TPage& Leaf = Page(Path.back().Page);
  int N = Count(Leaf), I = Path.back().Index;
  // On a full leaf this reaches into the slack; SplitUpward brings the page back to size.
  memmove(Entry(T, Leaf, I + 1), Entry(T, Leaf, I), (size_t)(N - I) * T.KeyRecLength);
  Put32(Entry(T, Leaf, I), RecNo);
  memcpy(Entry(T, Leaf, I) + 4, K, T.KeyLength);
  Put32(Leaf.B.data(), N + 1);
  // Without a zero pointer after the last entry the leaf would be taken for an inner page.
  if (N + 1 < T.MaxKeys) Put32(Entry(T, Leaf, N + 1), 0);
  Leaf.Dirty = true;
  // Must come before the split: SplitUpward leaves the parent's key to the right half and counts
  // on it being the new highest one.
  if (I == N) FixMax(Tag, Path, Path.size() - 1);
  SplitUpward(Tag, Path);
  DropCursors();
  return true;
}

// Path must lead to the entry to remove, its last element being the leaf. The pages change in the
// cache only.
void TMdxFile::RemoveAt(int Tag, std::vector<TPos>& Path) {
  TMdxTagInfo& T = Tags_[Tag];
  const int R = T.KeyRecLength;
  size_t L = Path.size() - 1;
  {
    TPage& Leaf = Page(Path[L].Page);
    int N = Count(Leaf), I = Path[L].Index;
    memmove(Entry(T, Leaf, I), Entry(T, Leaf, I + 1), (size_t)(N - I - 1) * R);
    // The freed slot is cleared so that the pointer after the last entry is zero and the page
    // still reads as a leaf.
    memset(Entry(T, Leaf, N - 1), 0, R);
    Put32(Leaf.B.data(), N - 1);
    Leaf.Dirty = true;
    if (N - 1 > 0) {
      if (I == N - 1) FixMax(Tag, Path, L);
      return;
    }
  }
  // The leaf is empty: it leaves its parent, and so on up while parents empty out.
  while (L > 0) {
    TPage& Up = Page(Path[L - 1].Page);
    int UN = Count(Up), I = Path[L - 1].Index;
    // A count of 0 means one child, the one that just emptied, so this page goes from its own
    // parent instead.
    if (UN == 0) {
      --L; // the parent had this child only
      continue;
    }
    if (I < UN) {
      memmove(Entry(T, Up, I), Entry(T, Up, I + 1), (size_t)(UN - I) * R);
      memset(Entry(T, Up, UN), 0, R);
    } else {
      // The last child went: the one before it is now last and keeps no key.
      memset(Entry(T, Up, UN), 0, R);
    }
    // With two children the count falls from 1 to 0; the pointer left in slot 0 still marks the
    // page as an inner one.
    Put32(Up.B.data(), UN - 1);
    Up.Dirty = true;
    if (I >= UN) {
      // The parent's highest key is now that of its new last child's subtree.
      std::vector<TPos> Sub(Path.begin(), Path.begin() + L);
      // The path is led to the last leaf under the new last child, so that FixMax can take the
      // highest key from there to the parents above.
      Sub.back().Index = UN - 1;
      Descend(Tag, Ptr(T, Up, UN - 1), Sub, false);
      FixMax(Tag, Sub, Sub.size() - 1);
    }
    return;
  }
  // The root emptied: it becomes an empty leaf.
  TPage& Root = Page(Path[0].Page);
  // A zero count and a zero first pointer make an empty leaf. The root keeps its page number, so
  // the tag header stays right.
  memset(Root.B.data(), 0, PageSize);
  Root.Dirty = true;
}

bool TMdxFile::Remove(int Tag, const std::string& KeyIn, uint32_t RecNo) {
  TMdxTagInfo& T = Tags_[Tag];
  std::string Key = KeyIn;
  Key.resize(T.KeyLength, T.KeyType == 'C' ? ' ' : '\0');
  const uint8_t* K = reinterpret_cast<const uint8_t*>(Key.data());
  // Equal keys may belong to several records, so the walk goes on from the first of them until the
  // record matches or the key changes.
  for (uint32_t Found = Seek(Tag, Key, T.KeyLength); Found; Found = Next(Tag)) {
    auto& Path = Cursors_[Tag];
    TPage& Leaf = Page(Path.back().Page);
    if (Cmp(T, Entry(T, Leaf, Path.back().Index) + 4, K, T.KeyLength) != 0) break;
    if (Found != RecNo) continue;
    std::vector<TPos> P = Path;
    RemoveAt(Tag, P);
    DropCursors();
    return true;
  }
  // The cursors go even when nothing was removed, as the search has moved this tag's own.
  DropCursors();
  return false;
}

} // namespace dbase
