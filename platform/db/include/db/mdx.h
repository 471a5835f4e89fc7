// MDX production index: a 2048-byte file header with the tag table, one header
// page per tag and B-tree pages of 1024 bytes (page numbers count 512-byte
// blocks). Leaf entries hold a record number and a key; an inner page holds
// child pages with the highest key of each child, and one more child after them.
// Character keys are bytes, numeric keys 12-byte BCD, date keys Julian days as
// little-endian doubles.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <string>
#include <vector>

#include "qx/fileio.h"

namespace dbase {

struct TMdxTagInfo {
  std::string Name;
  std::string Expression;
  char KeyType = 'C';
  int KeyLength = 0;
  bool Descending = false;
  bool Unique = false;
  uint32_t HeaderPage = 0;
  uint32_t RootPage = 0;
  int KeyRecLength = 0;
  int MaxKeys = 0;
};

// Numeric keys.
std::string MdxNumericKey(double Value);
double MdxNumericValue(const std::string& Key);
std::string MdxDateKey(double Julian);
double MdxDateValue(const std::string& Key);

// Asks for huge pages under a large buffer about to be filled (index builds).
void AdviseLargeBuffer(void* Data, size_t Size);

class TMdxFile {
 public:
  static constexpr int MaxTags = 47;
  static constexpr int PageSize = 1024;

  // Writes a complete index file: tags with their entries, each sorted by key
  // (then record number) in tag order. The file must be open and empty.
  struct TBuildTag {
    TMdxTagInfo Info;
    const char* KeyData = nullptr;    // KeyLength bytes per record, by record number (from 1)
    std::unique_ptr<char[]> KeyStore; // what KeyData points into, when the tag owns it
    std::vector<uint32_t> Recs;       // the records in tag order
  };
  // Busy writes the file with the busy mark set (for a rewrite in place). Image,
  // when given, receives the bytes written (to open the file without reading it).
  static void Build(qx::fileio::File& F, const std::string& TableName, uint8_t LanguageDriver,
                    std::vector<TBuildTag>& Tags, bool Busy = false, std::string* Image = nullptr);

  // Preload reads a file of moderate size at once (for exclusive use); Image, the
  // bytes just written by Build, stands in for that read.
  void Open(const std::string& Path, bool ReadOnly, bool Preload = false, std::string&& Image = std::string());
  void Close();
  bool IsOpen() const { return F.IsOpen(); }
  // Drops cached pages and re-reads the headers (another process may have written).
  void Reload();
  // The busy mark: set while changes are under way, so an index left half-written
  // by a failure is rebuilt on the next open.
  bool Busy() const { return Busy_; }
  void SetBusy(bool Busy);
  // Whether no change is under way and none finished since the headers were
  // read: the cached pages then stand for the file (checked with no lock and
  // no system call; a check before and after a read makes the read whole).
  bool Current() const;
  uint8_t LanguageDriver() const { return LanguageDriver_; }

  int TagCount() const { return (int)Tags_.size(); }
  const TMdxTagInfo& Tag(int I) const { return Tags_[I]; }
  int CompareKeys(int Tag, const std::string& A, const std::string& B, size_t Length) const;

  // Maintenance; false from Insert when a unique tag already holds the key
  // (nothing is inserted then).
  bool Insert(int Tag, const std::string& Key, uint32_t RecNo);
  bool Remove(int Tag, const std::string& Key, uint32_t RecNo);
  void Flush();

  // A cursor per tag.
  uint32_t First(int Tag);
  uint32_t Last(int Tag);
  uint32_t Next(int Tag);
  uint32_t Prior(int Tag);
  // Lower bound: first entry whose key (its first Length bytes for a partial
  // character key) is not below Key in tag order; 0 at the end.
  uint32_t Seek(int Tag, const std::string& Key, size_t Length);
  std::string CurrentKey(int Tag) const;
  // The key the cursor stands on against Key, as CompareKeys compares them.
  int CompareCurrent(int Tag, const std::string& Key, size_t Length);
  // Counts the times the cursors were dropped (the headers read again, an entry
  // added or removed): a position kept from an older count must be found anew.
  uint64_t Generation() const { return Generation_; }
  // Puts the cursor on the entry of RecNo under Key and answers RecNo (Exact);
  // when that entry is gone, on the first entry not below Key, answering its
  // record (0 at the end).
  uint32_t Locate(int Tag, const std::string& Key, uint32_t RecNo, bool& Exact);
  // The records of every entry in tag order, appended to Out; the cursor stays
  // where it was.
  void Records(int Tag, std::vector<uint32_t>& Out);
  // Every entry in tag order (for checks).
  std::vector<std::pair<std::string, uint32_t>> Entries(int Tag);

 private:
  struct TPage {
    std::vector<uint8_t> B;
    bool Dirty = false;
  };
  struct TPos {
    uint32_t Page;
    int Index;
  };
  TPage& Page(uint32_t No);
  const uint8_t* View(uint32_t No);
  const uint8_t* Node(const TMdxTagInfo& T, uint32_t No, int& N, bool& Inner);
  void Collect(const TMdxTagInfo& T, uint32_t No, size_t Depth, std::vector<uint32_t>& Out);
  uint32_t NewPage();
  int Count(const TPage& P) const;
  bool IsInner(const TMdxTagInfo& T, const TPage& P) const;
  uint8_t* Entry(const TMdxTagInfo& T, TPage& P, int I);
  uint32_t Ptr(const TMdxTagInfo& T, TPage& P, int I);
  int Cmp(const TMdxTagInfo& T, const uint8_t* A, const uint8_t* B, size_t Length) const;
  void PadKey(const TMdxTagInfo& T, const std::string& Key, uint8_t* Out) const;
  void WriteTagHeader(int Tag);
  void WriteFileHeader();
  void Descend(int Tag, uint32_t Page, std::vector<TPos>& Path, bool Leftmost);
  uint32_t Settle(int Tag);
  void FixMax(int Tag, std::vector<TPos>& Path, size_t Level);
  void SplitUpward(int Tag, std::vector<TPos>& Path);
  void RemoveAt(int Tag, std::vector<TPos>& Path);
  void ReadHeaders();
  void DropCursors();
  void ReadAt(int64_t Pos, void* Buf, size_t N, const char* What);

  qx::fileio::File F;
  qx::fileio::Mapping Map;
  uint32_t Mark_ = 0; // the change count the cached pages belong to
  bool ReadOnly_ = false;
  bool Busy_ = false;
  uint8_t LanguageDriver_ = 0;
  std::string Header_;
  uint32_t NumPages_ = 4;
  std::vector<TMdxTagInfo> Tags_;
  std::unordered_map<uint32_t, TPage> Cache_;
  std::string Whole_; // the file read at once, for pages not yet cached (exclusive use)
  std::vector<std::vector<TPos>> Cursors_;
  uint64_t Generation_ = 0;
  int64_t FileSize_ = 0;
};

} // namespace dbase
