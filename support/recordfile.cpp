#include "recordfile.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

static_assert(std::endian::native == std::endian::little, "the file format is little-endian");

namespace holmird {
namespace fio = qx::fileio;

namespace {

constexpr uint8_t Encode(uint8_t b) { return static_cast<uint8_t>((b ^ 0xA7) * 0x3B + 0x51); }

struct ScrambleTables {
  std::array<uint8_t, 256> enc{}, dec{};
  constexpr ScrambleTables() {
    for (int i = 0; i < 256; ++i) {
      enc[i] = Encode(static_cast<uint8_t>(i));
      dec[enc[i]] = static_cast<uint8_t>(i);
    }
  }
};
constexpr ScrambleTables kTables;

std::string_view KeyOf(const Entry& e) { return {e.key, strnlen(e.key, kMaxKey)}; }

bool KeyEnds(char c) { return static_cast<signed char>(c) <= 32; }

// The three-answer matcher. Results of the multi-star retries are memoised per
// (pattern position, key position) so that no pattern costs more than
// pattern length x key length steps.
class Matcher {
 public:
  Matcher(const char* pattern, const char* key) : pat_(pattern) {
    std::memcpy(key_, key, kMaxKey);
    key_[kMaxKey] = 0;
    std::memset(memo_, -1, sizeof memo_);
  }

  Match From(size_t p, size_t k) {
    bool passedAny = false;
    while (pat_[p] != '*') {
      char pc = pat_[p], kc = key_[k];
      bool ok;
      if (pc == 0) {
        if (KeyEnds(kc)) return Match::Yes;
        ok = false;
      } else if (pc == '?') {
        passedAny = true;
        ok = !KeyEnds(kc);
      } else {
        ok = pc == kc;
      }
      if (!ok) return passedAny ? Match::GoOn : Match::Stop;
      ++p;
      ++k;
    }
    size_t rest = p + 1;
    if (pat_[rest] == 0 || pat_[rest] == '*') return Match::Yes;
    if (!std::strchr(pat_ + rest, '*')) {
      size_t tail = std::strlen(pat_ + rest);
      size_t keyLeft = 0;
      while (!KeyEnds(key_[k + keyLeft])) ++keyLeft;
      if (keyLeft < tail) return Match::GoOn;
      return From(rest, k + keyLeft - tail) == Match::Yes ? Match::Yes : Match::GoOn;
    }
    for (size_t s = k; !KeyEnds(key_[s]); ++s)
      if (Memo(rest, s)) return Match::Yes;
    return Match::GoOn;
  }

 private:
  bool Memo(size_t p, size_t k) {
    int8_t& m = memo_[p][k];
    if (m < 0) m = From(p, k) == Match::Yes ? 1 : 0;
    return m == 1;
  }

  const char* pat_;
  char key_[kMaxKey + 1];
  int8_t memo_[kMaxPattern + 1][kMaxKey + 1];
};

int32_t Get32(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

void Put32(uint8_t* p, int32_t v) { std::memcpy(p, &v, 4); }

} // namespace

uint8_t Scramble(uint8_t b) { return kTables.enc[b]; }
uint8_t Unscramble(uint8_t b) { return kTables.dec[b]; }

Match MatchKey(const char* pattern, const char* key) {
  if (std::strlen(pattern) > kMaxPattern) return Match::Stop;
  Matcher m(pattern, key);
  return m.From(0, 0);
}

// ---- raw access -----------------------------------------------------------

bool RecordFile::ReadAt(int64_t offset, void* buf, size_t n) {
  if (!fio::Seek(file_, offset) || !fio::ReadExact(file_, buf, n)) return false;
  auto* b = static_cast<uint8_t*>(buf);
  for (size_t i = 0; i < n; ++i) b[i] = kTables.dec[b[i]];
  return true;
}

bool RecordFile::WriteAt(int64_t offset, const void* buf, size_t n) {
  cache_.clear();
  scratch_.resize(n);
  auto* b = static_cast<const uint8_t*>(buf);
  for (size_t i = 0; i < n; ++i) scratch_[i] = kTables.enc[b[i]];
  return fio::Seek(file_, offset) && fio::Write(file_, scratch_.data(), n);
}

// Chains are mostly contiguous, so a block is read together with the ones
// that would follow it; a read past the end falls back to the one block.
const uint8_t* RecordFile::Block(int32_t offset, int64_t expected) {
  if (offset >= cacheStart_ && offset < cacheStart_ + static_cast<int64_t>(cache_.size())) {
    return cache_.data() + (offset - cacheStart_);
  }
  int64_t count = std::clamp<int64_t>(expected, 1, 128);
  count = std::min<int64_t>(count, (header_.nextNew - offset) / kBlock);
  cache_.clear();
  for (; count >= 1; count = count > 1 ? 1 : 0) {
    cache_.resize(static_cast<size_t>(count * kBlock));
    if (ReadAt(offset, cache_.data(), cache_.size())) {
      cacheStart_ = offset;
      return cache_.data();
    }
  }
  cache_.clear();
  return nullptr;
}

// Writes whole blocks, one write per run of adjacent offsets.
bool RecordFile::WriteBlocks(const std::vector<int32_t>& offsets, const uint8_t* blocks) {
  cache_.clear();
  size_t i = 0;
  while (i < offsets.size()) {
    size_t j = i + 1;
    while (j < offsets.size() && offsets[j] == offsets[j - 1] + kBlock && j - i < 2048) ++j;
    if (!WriteAt(offsets[i], blocks + i * kBlock, (j - i) * kBlock)) return false;
    i = j;
  }
  return true;
}

bool RecordFile::WriteHeader(bool withRoot) {
  uint8_t h[kNewFileSize] = {};
  Put32(h, header_.freeHead);
  Put32(h + 4, header_.freeCount);
  Put32(h + 8, header_.nextNew);
  std::memcpy(h + 12, &header_.blockSize, 2);
  Put32(h + 24, root_);
  return WriteAt(0, h, withRoot ? kNewFileSize : kHeaderSize);
}

bool RecordFile::ValidBlock(int64_t offset) const {
  return offset >= kBlock && offset % kBlock == 0 && offset < header_.nextNew;
}

// ---- blocks and chains -----------------------------------------------------

bool RecordFile::TakeBlock(int32_t& block) {
  int32_t head = header_.freeHead;
  if (head != 0 && ValidBlock(head) && !taken_.count(head)) {
    uint8_t link[4];
    if (!ReadAt(head, link, 4)) return false;
    int32_t next = Get32(link);
    header_.freeCount = std::max(header_.freeCount - 1, 0);
    if (next != 0 && (!ValidBlock(next) || taken_.count(next) || next == head)) {
      // A broken free list is dropped; its blocks are lost until the next pack.
      next = 0;
      header_.freeCount = 0;
    }
    header_.freeHead = next;
    taken_.insert(head);
    block = head;
    return true;
  }
  if (head != 0) {
    header_.freeHead = 0;
    header_.freeCount = 0;
  }
  if (header_.nextNew > INT32_MAX - kBlock) return false;
  block = header_.nextNew;
  header_.nextNew += kBlock;
  taken_.insert(block);
  return true;
}

// The record goes to blocks that nothing on disk refers to yet, so a failure
// part-way leaves the old record whole; the blocks taken so far are lost
// until the next pack.
bool RecordFile::WriteChain(const uint8_t* data, int32_t length, int32_t& first) {
  first = 0;
  if (length == 0) return true;
  int64_t count = (static_cast<int64_t>(length) + kPayload - 1) / kPayload;
  std::vector<int32_t> offsets(static_cast<size_t>(count));
  for (auto& o : offsets)
    if (!TakeBlock(o)) return false;
  std::vector<uint8_t> blocks(static_cast<size_t>(count) * kBlock, 0);
  for (int64_t i = 0; i < count; ++i) {
    uint8_t* b = blocks.data() + i * kBlock;
    int64_t done = i * kPayload;
    std::memcpy(b + 4, data + done, static_cast<size_t>(std::min<int64_t>(kPayload, length - done)));
    Put32(b, i + 1 < count ? offsets[static_cast<size_t>(i + 1)] : -length);
  }
  if (!WriteBlocks(offsets, blocks.data())) return false;
  first = offsets[0];
  written_[first] = std::move(offsets);
  return true;
}

bool RecordFile::ReadChain(int32_t first, int32_t length, uint8_t* out) {
  if (length == 0) return first == 0;
  int64_t blocks = (static_cast<int64_t>(length) + kPayload - 1) / kPayload;
  int32_t cur = first;
  for (int64_t i = 0; i < blocks; ++i) {
    const uint8_t* block = ValidBlock(cur) ? Block(cur, blocks - i) : nullptr;
    if (!block) return false;
    int32_t link = Get32(block);
    int64_t done = i * kPayload;
    if (i + 1 < blocks) {
      if (link <= 0) return false;
      std::memcpy(out + done, block + 4, kPayload);
      cur = link;
    } else {
      if (link != -length) return false;
      std::memcpy(out + done, block + 4, static_cast<size_t>(length - done));
    }
  }
  return true;
}

// Queues the blocks of a chain for freeing; a damaged chain is followed only
// as far as it is sound.
void RecordFile::CollectChain(int32_t first, int32_t length) {
  int64_t blocks = (static_cast<int64_t>(length) + kPayload - 1) / kPayload;
  int32_t cur = first;
  for (int64_t i = 0; i < blocks && ValidBlock(cur); ++i) {
    pendingFree_.push_back(cur);
    if (i + 1 == blocks) break;
    const uint8_t* block = Block(cur, blocks - i);
    if (!block) break;
    cur = Get32(block);
  }
}

// ---- open and close --------------------------------------------------------

void RecordFile::Reset() {
  if (file_.IsOpen()) fio::Close(file_);
  writable_ = false;
  changed_ = false;
  header_ = headerAtOpen_ = Header();
  root_ = rootAtOpen_ = 0;
  entries_.clear();
  tableBlocks_.clear();
  tableImages_.clear();
  current_ = 0;
  pattern_.clear();
  pendingFree_.clear();
  taken_.clear();
  written_.clear();
  cache_.clear();
}

bool RecordFile::Fail() {
  Reset();
  return false;
}

// A file shorter than a header that holds the start of a new one is what a
// creation cut short leaves; it is completed rather than left unopenable.
bool RecordFile::Initial(const std::string& path) {
  fio::File f;
  if (fio::Open(f, path, fio::Access::ReadWrite)) {
    int64_t size = fio::Size(f);
    if (size < 0 || size >= kNewFileSize) return fio::Close(f);
    uint8_t have[kNewFileSize];
    uint8_t fresh[kNewFileSize] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 2};
    for (auto& b : fresh) b = Scramble(b);
    if (!fio::Seek(f, 0) || !fio::ReadExact(f, have, static_cast<size_t>(size)) ||
        std::memcmp(have, fresh, static_cast<size_t>(size)) != 0)
      return fio::Close(f);
  } else if (!fio::Create(f, path, true)) {
    return false;
  }
  RecordFile store;
  if (!store.CreateOn(std::move(f)) || !fio::Flush(store.file_) || !store.Close()) {
    fio::Remove(path);
    return false;
  }
  return true;
}

bool RecordFile::CreateOn(fio::File&& file) {
  Reset();
  file_ = std::move(file);
  writable_ = true;
  if (!WriteHeader(true)) return Fail();
  headerAtOpen_ = header_;
  return true;
}

bool RecordFile::Open(const std::string& path, bool writable) {
  Reset();
  if (!fio::Open(file_, path, writable ? fio::Access::ReadWrite : fio::Access::Read)) return Fail();
  writable_ = writable;
  int64_t size = fio::Size(file_);
  uint8_t h[kNewFileSize];
  if (size < kNewFileSize || !ReadAt(0, h, kNewFileSize)) return Fail();
  header_.freeHead = Get32(h);
  header_.freeCount = Get32(h + 4);
  header_.nextNew = Get32(h + 8);
  std::memcpy(&header_.blockSize, h + 12, 2);
  root_ = Get32(h + 24);
  if (header_.blockSize != kBlock || header_.nextNew < kBlock || header_.nextNew % kBlock != 0 ||
      header_.freeCount < 0 || (header_.freeHead != 0 && !ValidBlock(header_.freeHead)) ||
      (root_ != 0 && !ValidBlock(root_)))
    return Fail();
  if (!LoadTable(size)) return Fail();
  headerAtOpen_ = header_;
  rootAtOpen_ = root_;
  return true;
}

// Reads and checks the key table: a sound chain of at most 32,768 bytes,
// entries sorted and unique, each pointing at a block inside the file with a
// length the file could hold (so no caller allocates for a length that
// cannot be there).
bool RecordFile::LoadTable(int64_t fileSize) {
  if (root_ == 0) return true;
  std::vector<uint8_t> bytes;
  std::unordered_set<int32_t> seen;
  const int64_t maxBlocks = (kMaxTableBytes + kPayload - 1) / kPayload;
  int32_t cur = root_;
  for (;;) {
    if (static_cast<int64_t>(tableBlocks_.size()) >= maxBlocks || !ValidBlock(cur) || !seen.insert(cur).second)
      return false;
    const uint8_t* raw = Block(cur, maxBlocks - static_cast<int64_t>(tableBlocks_.size()));
    if (!raw) return false;
    std::array<uint8_t, kBlock> block;
    std::memcpy(block.data(), raw, kBlock);
    tableBlocks_.push_back(cur);
    tableImages_.push_back(block);
    int64_t link = Get32(block.data());
    int64_t before = static_cast<int64_t>(bytes.size());
    if (link > 0) {
      bytes.insert(bytes.end(), block.begin() + 4, block.end());
      cur = static_cast<int32_t>(link);
      continue;
    }
    int64_t length = -link;
    if (length <= before || length > before + kPayload || length > kMaxTableBytes || length % sizeof(Entry) != 0)
      return false;
    bytes.insert(bytes.end(), block.begin() + 4, block.begin() + 4 + (length - before));
    break;
  }
  entries_.resize(bytes.size() / sizeof(Entry));
  std::memcpy(entries_.data(), bytes.data(), bytes.size());
  const int64_t capacity = std::max<int64_t>(fileSize / kBlock - 1, 0) * kPayload;
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    bool sound =
        e.length >= 0 && e.length <= capacity && (e.first == 0 ? e.length == 0 : e.length > 0 && ValidBlock(e.first));
    if (!sound || (i > 0 && !(KeyOf(entries_[i - 1]) < KeyOf(e)))) return false;
  }
  return true;
}

void RecordFile::Abandon() { Reset(); }

// An unchanged session rewrites the table chain in place with the bytes it
// holds. A changed one writes the table to fresh blocks, commits header and
// root in one write, and only then frees the blocks the session released.
bool RecordFile::Close() {
  if (!file_.IsOpen()) return false;
  if (!writable_) {
    Reset();
    return true;
  }
  bool ok = true;
  if (!changed_ && header_ == headerAtOpen_ && pendingFree_.empty()) {
    ok = WriteBlocks(tableBlocks_, tableImages_.empty() ? nullptr : tableImages_[0].data());
    uint8_t root[4];
    Put32(root, root_);
    ok = ok && WriteAt(kHeaderSize, root, 4);
    ok = fio::Close(file_) && ok;
    Reset();
    return ok;
  }
  int32_t newRoot;
  const auto* table = reinterpret_cast<const uint8_t*>(entries_.data());
  if (!WriteChain(table, static_cast<int32_t>(entries_.size() * sizeof(Entry)), newRoot)) return Fail();
  pendingFree_.insert(pendingFree_.end(), tableBlocks_.begin(), tableBlocks_.end());
  root_ = newRoot;
  if (!fio::Flush(file_)) return Fail();
  if (!WriteHeader(true)) {
    // The header may be half written: put the one from the open back.
    header_ = headerAtOpen_;
    root_ = rootAtOpen_;
    WriteHeader(true);
    return Fail();
  }
  if (!fio::Flush(file_)) return Fail();
  // Committed. What follows only returns space; a failure here loses blocks,
  // never records. Blocks written in this session and released again are
  // freed too; those still in use are not, whatever a damaged chain said.
  std::unordered_set<int32_t> live, freed;
  auto keepLive = [&](int32_t first) {
    auto it = written_.find(first);
    if (it != written_.end()) live.insert(it->second.begin(), it->second.end());
  };
  keepLive(root_);
  for (const Entry& e : entries_) keepLive(e.first);
  bool pushed = false;
  for (int32_t b : pendingFree_) {
    if (!ValidBlock(b) || live.count(b) || !freed.insert(b).second) continue;
    uint8_t link[4];
    Put32(link, header_.freeHead);
    if (!WriteAt(b, link, 4)) {
      ok = false;
      break;
    }
    header_.freeHead = b;
    ++header_.freeCount;
    pushed = true;
  }
  if (pushed) ok = WriteHeader(false) && ok;
  ok = fio::Flush(file_) && ok;
  ok = fio::Close(file_) && ok;
  Reset();
  return ok;
}

// ---- keys and records -------------------------------------------------------

size_t RecordFile::Lookup(const char* key, bool& found) {
  std::string_view k(key);
  auto it = std::lower_bound(entries_.begin(), entries_.end(), k,
                             [](const Entry& e, std::string_view v) { return KeyOf(e) < v; });
  current_ = static_cast<size_t>(it - entries_.begin());
  found = it != entries_.end() && KeyOf(*it) == k;
  return current_;
}

bool RecordFile::ScanFrom(size_t index, char* keyOut) {
  for (size_t i = index; i < entries_.size(); ++i) {
    current_ = i;
    Match m = MatchKey(pattern_.c_str(), entries_[i].key);
    if (m == Match::Yes) {
      std::string_view k = KeyOf(entries_[i]);
      std::memcpy(keyOut, k.data(), k.size());
      keyOut[k.size()] = 0;
      return true;
    }
    if (m == Match::Stop) return false;
  }
  current_ = entries_.size();
  return false;
}

bool RecordFile::Search(const char* pattern, char* keyOut) {
  if (!file_.IsOpen() || !pattern || !keyOut || strnlen(pattern, kMaxPattern + 1) > kMaxPattern) return false;
  pattern_ = pattern;
  std::string prefix = pattern_.substr(0, pattern_.find_first_of("*?"));
  bool found;
  return ScanFrom(Lookup(prefix.c_str(), found), keyOut);
}

bool RecordFile::Next(char* keyOut) {
  if (!file_.IsOpen() || !keyOut || current_ >= entries_.size()) return false;
  return ScanFrom(current_ + 1, keyOut);
}

bool RecordFile::Update(const char* key, const void* data, int32_t length) {
  if (!file_.IsOpen() || !writable_ || !key || strnlen(key, kMaxKey + 1) > kMaxKey || length < 0 ||
      (length > 0 && !data))
    return false;
  bool found;
  size_t pos = Lookup(key, found);
  if (!found && entries_.size() >= kMaxKeys) return false;
  int32_t first;
  bool written = WriteChain(static_cast<const uint8_t*>(data), length, first);
  changed_ = true;
  if (!written) return false;
  if (found) {
    CollectChain(entries_[pos].first, entries_[pos].length);
  } else {
    Entry e{};
    std::memcpy(e.key, key, std::strlen(key));
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(pos), e);
  }
  entries_[pos].first = first;
  entries_[pos].length = length;
  return true;
}

int32_t RecordFile::Length(const char* key) {
  if (!file_.IsOpen() || !key || strnlen(key, kMaxKey + 1) > kMaxKey) return 0;
  bool found;
  size_t pos = Lookup(key, found);
  return found ? entries_[pos].length : 0;
}

bool RecordFile::ReadEntry(const Entry& e, void* buffer) {
  if (e.length > 0 && !buffer) return false;
  return ReadChain(e.first, e.length, static_cast<uint8_t*>(buffer));
}

bool RecordFile::Read(const char* key, void* buffer, int32_t* length) {
  if (!file_.IsOpen() || !key || strnlen(key, kMaxKey + 1) > kMaxKey) return false;
  bool found;
  size_t pos = Lookup(key, found);
  if (!found || !ReadEntry(entries_[pos], buffer)) return false;
  if (length) *length = entries_[pos].length;
  return true;
}

bool RecordFile::Delete(const char* key) {
  if (!file_.IsOpen() || !writable_ || !key || strnlen(key, kMaxKey + 1) > kMaxKey) return false;
  bool found;
  size_t pos = Lookup(key, found);
  if (!found) return false;
  CollectChain(entries_[pos].first, entries_[pos].length);
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(pos));
  changed_ = true;
  return true;
}

// ---- pack -------------------------------------------------------------------

bool Pack(const std::string& path) {
  RecordFile source;
  if (!source.Open(path, false)) return false;
  size_t slash = path.find_last_of('/');
  std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  fio::File tmp;
  std::string tmpPath;
  if (!fio::MakeTemp(folder, "." + name + ".pack-", tmp, tmpPath, path)) return false;
  RecordFile packed;
  bool ok = packed.CreateOn(std::move(tmp));
  std::vector<uint8_t> buffer;
  for (const Entry& e : source.Entries()) {
    if (!ok) break;
    buffer.resize(static_cast<size_t>(e.length));
    char key[kMaxKey + 1] = {};
    std::memcpy(key, e.key, strnlen(e.key, kMaxKey));
    ok = source.ReadEntry(e, buffer.data()) && packed.Update(key, buffer.data(), e.length);
  }
  ok = ok && packed.Close();
  packed.Abandon();
  source.Abandon();
  if (ok && fio::Rename(tmpPath, path)) return true;
  fio::Remove(tmpPath);
  return false;
}

} // namespace holmird
