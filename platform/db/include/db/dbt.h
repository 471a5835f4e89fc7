// DBT memo files: the dBASE III layout (text ended by 0x1A 0x1A in 512-byte
// blocks) and the dBASE IV layout (blocks of the header's size, each memo led by
// FF FF 08 00 and its length). Blocks freed by a rewrite are reused by later
// writes of the same session once the record no longer points at them.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "qx/fileio.h"

namespace dbase {

class TDbtFile {
 public:
  // Creates an empty memo file (truncating one that exists).
  static void Create(const std::string& Path, bool Dbase4, const std::string& TableName);
  void Open(const std::string& Path, bool ReadOnly, bool Dbase4);
  void Close();
  bool IsOpen() const { return F.IsOpen(); }
  bool Dbase4() const { return Dbase4_; }

  // The memo at a block; block 0 is the empty memo. Never reads past the end.
  std::string Read(uint32_t Block);
  // Writes a memo and answers its first block (0 for an empty memo).
  uint32_t Write(const std::string& Data);
  // The memo at Block is no longer referenced: its blocks may be reused.
  void Release(uint32_t Block);

 private:
  uint32_t BlocksFor(size_t Bytes) const;
  uint32_t NextFreeBlock();
  qx::fileio::File F;
  std::string Path_;
  bool Dbase4_ = false;
  bool ReadOnly_ = false;
  uint32_t BlockSize_ = 512;
  std::multimap<uint32_t, uint32_t> Free_; // block count -> first block
};

} // namespace dbase
