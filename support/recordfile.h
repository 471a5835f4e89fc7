// The keyed record file: named records in chained 512-byte blocks, found
// through a sorted key table that is itself a record. Every byte on disk goes
// through a fixed per-byte scramble.
#pragma once

#include "qx/fileio.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace holmird {

constexpr int32_t kBlock = 512;
constexpr int32_t kPayload = kBlock - 4;
constexpr int32_t kHeaderSize = 24;
constexpr int32_t kNewFileSize = 28; // header and key-table root
constexpr size_t kMaxKey = 24;
constexpr size_t kMaxPattern = 83;
constexpr size_t kMaxKeys = 1024;
constexpr int32_t kMaxTableBytes = kMaxKeys * 32;

uint8_t Scramble(uint8_t b);
uint8_t Unscramble(uint8_t b);

// One key table entry as it lies in the table record.
struct Entry {
  char key[kMaxKey];
  int32_t first;
  int32_t length;
};
static_assert(sizeof(Entry) == 32);

enum class Match { Yes, GoOn, Stop };
// Matches a key (at most 24 bytes, zero-terminated or filling the field)
// against a wildcard pattern of * and ?.
Match MatchKey(const char* pattern, const char* key);

class RecordFile {
 public:
  RecordFile() = default;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Opens the store, creating an empty one when it cannot be opened.
  static bool Initial(const std::string& path);

  bool Open(const std::string& path, bool writable);
  // Starts an empty store on a freshly created, empty file.
  bool CreateOn(qx::fileio::File&& file);
  // Writes the key table and header back; false when any write failed.
  bool Close();
  // Releases the file without writing anything.
  void Abandon();

  bool IsOpen() const { return file_.IsOpen(); }
  int Count() const { return static_cast<int>(entries_.size()); }
  const std::vector<Entry>& Entries() const { return entries_; }

  bool Search(const char* pattern, char* keyOut);
  bool Next(char* keyOut);
  bool Update(const char* key, const void* data, int32_t length);
  int32_t Length(const char* key);
  bool Read(const char* key, void* buffer, int32_t* length);
  bool ReadEntry(const Entry& e, void* buffer);
  bool Delete(const char* key);

 private:
  struct Header {
    int32_t freeHead = 0;
    int32_t freeCount = 0;
    int32_t nextNew = kBlock;
    int16_t blockSize = kBlock;
    bool operator==(const Header&) const = default;
  };

  bool ReadAt(int64_t offset, void* buf, size_t n);
  bool WriteAt(int64_t offset, const void* buf, size_t n);
  bool WriteHeader(bool withRoot);
  const uint8_t* Block(int32_t offset, int64_t expected);
  bool WriteBlocks(const std::vector<int32_t>& offsets, const uint8_t* blocks);
  bool ValidBlock(int64_t offset) const;
  bool TakeBlock(int32_t& block);
  bool WriteChain(const uint8_t* data, int32_t length, int32_t& first);
  bool ReadChain(int32_t first, int32_t length, uint8_t* out);
  void CollectChain(int32_t first, int32_t length);
  bool LoadTable(int64_t fileSize);
  size_t Lookup(const char* key, bool& found);
  bool ScanFrom(size_t index, char* keyOut);
  bool Fail();
  void Reset();

  qx::fileio::File file_;
  bool writable_ = false;
  bool changed_ = false;
  Header header_, headerAtOpen_;
  int32_t root_ = 0, rootAtOpen_ = 0;
  std::vector<Entry> entries_;
  // The table chain as read at open, for rewriting it unchanged in place.
  std::vector<int32_t> tableBlocks_;
  std::vector<std::array<uint8_t, kBlock>> tableImages_;
  size_t current_ = 0;
  std::string pattern_;
  // Blocks freed in this session: they still belong to the state on disk and
  // join the free list only after the new key table is committed.
  std::vector<int32_t> pendingFree_;
  std::unordered_set<int32_t> taken_;
  // Chains written in this session, by first block.
  std::unordered_map<int32_t, std::vector<int32_t>> written_;
  std::vector<uint8_t> scratch_;
  std::vector<uint8_t> cache_;
  int64_t cacheStart_ = 0;
};

// Rebuilds the store without free space, beside the original, and replaces it.
bool Pack(const std::string& path);

} // namespace holmird
