// DBT memo files in the dBASE III and dBASE IV block layouts.
#include "db/dbt.h"

#include <cstring>

#include "db/dbf.h"

namespace dbase {
namespace fio = qx::fileio;

namespace {
constexpr uint32_t kMaxMemo = 64u << 20; // a memo larger than this is taken as damage

// Little-endian whatever the machine. The top byte is widened to unsigned first, since shifting a
// promoted int by 24 could reach its sign bit.
uint32_t Get32(const uint8_t* P) { return P[0] | (P[1] << 8) | (P[2] << 16) | ((uint32_t)P[3] << 24); }
void Put32(uint8_t* P, uint32_t V) { P[0] = V & 0xFF, P[1] = (V >> 8) & 0xFF, P[2] = (V >> 16) & 0xFF, P[3] = V >> 24; }
} // namespace

void TDbtFile::Create(const std::string& Path, bool Dbase4, const std::string& TableName) {
  fio::File F;
  if (!fio::Create(F, Path, false)) throw EDbfError("Cannot create memo file " + Path);
  uint8_t H[512] = {};
  // Block 0 holds this header, so the first memo goes to block 1.
  Put32(H, 1);
  if (Dbase4) {
    memcpy(H + 8, TableName.data(), std::min<size_t>(TableName.size(), 8));
    H[20] = 0x00, H[21] = 0x02; // block length 512
  } else {
    H[16] = 0x03;
  }
  bool Ok = fio::Write(F, H, sizeof H);
  // Close stands first so that it runs even after a failed write; either failure is reported.
  Ok = fio::Close(F) && Ok;
  if (!Ok) throw EDbfError("Cannot write memo file " + Path);
}

void TDbtFile::Open(const std::string& Path, bool ReadOnly, bool Dbase4) {
  // Also empties Free_, whose block numbers mean nothing in another file.
  Close();
  if (!fio::Open(F, Path, ReadOnly ? fio::Access::Read : fio::Access::ReadWrite))
    throw EDbfError("Cannot open memo file " + Path);
  Path_ = Path;
  ReadOnly_ = ReadOnly;
  Dbase4_ = Dbase4;
  BlockSize_ = 512;
  uint8_t H[24] = {};
  if (Dbase4 && fio::Seek(F, 0) && fio::ReadExact(F, H, sizeof H)) {
    uint32_t Size = H[20] | (H[21] << 8);
    // Bytes 00 04 give 1024. A size out of range, or a header too short to read, leaves 512.
    if (Size >= 64 && Size <= 32768 && Size % 64 == 0) BlockSize_ = Size;
  }
}

void TDbtFile::Close() {
  if (F.IsOpen()) fio::Close(F);
  Free_.clear();
}

std::string TDbtFile::Read(uint32_t Block) {
  // Block 0 stands for an empty memo, as Write returns it.
  if (Block == 0) return {};
  int64_t Size = fio::Size(F);
  // Widened before multiplying: a large block number times the block size can pass 32 bits.
  int64_t Pos = (int64_t)Block * BlockSize_;
  if (Size < 0 || Pos >= Size) throw EDbfError("Memo file damaged: block past the end");
  if (!fio::Seek(F, Pos)) throw EDbfError("Cannot read memo file");
  uint8_t Head[8];
  size_t HaveHead = (size_t)std::min<int64_t>(8, Size - Pos);
  if (!fio::ReadExact(F, Head, HaveHead)) throw EDbfError("Cannot read memo file");
  // The layout is told by the memo's own first bytes, not by Dbase4_.
  if (HaveHead == 8 && Head[0] == 0xFF && Head[1] == 0xFF && Head[2] == 0x08 && Head[3] == 0x00) {
    uint32_t Len = Get32(Head + 4);
    // The stored length counts its 8-byte head, so 8 is an empty memo. Testing Len < 8 first keeps
    // Len - 8 from wrapping, and all limits are checked before the string is allocated.
    if (Len < 8 || Len - 8 > kMaxMemo || Pos + Len > Size) throw EDbfError("Memo file damaged: bad memo length");
    std::string Data(Len - 8, '\0');
    if (!fio::ReadExact(F, Data.data(), Data.size())) throw EDbfError("Cannot read memo file");
    return Data;
  }
  // dBASE III: up to the first 0x1A (a lone one ends the memo as well).
  std::string Data(reinterpret_cast<char*>(Head), HaveHead);
  size_t End;
  while ((End = Data.find('\x1A')) == std::string::npos) {
    // Without an end mark the text runs to the end of the file, or stops once past kMaxMemo;
    // neither is an error here.
    if (Pos + (int64_t)Data.size() >= Size || Data.size() > kMaxMemo) return Data;
    char Buf[4096];
    size_t Want = (size_t)std::min<int64_t>(sizeof Buf, Size - Pos - (int64_t)Data.size());
    if (!fio::ReadExact(F, Buf, Want)) throw EDbfError("Cannot read memo file");
    Data.append(Buf, Want);
  }
  Data.resize(End);
  return Data;
}

uint32_t TDbtFile::BlocksFor(size_t Bytes) const {
  // Must count the same head and end marks that Write adds. With 512-byte blocks, 502 bytes of
  // dBASE IV data fill one block and 503 need two.
  size_t Total = Dbase4_ ? Bytes + 8 + 2 : Bytes + 2;
  return (uint32_t)((Total + BlockSize_ - 1) / BlockSize_);
}

uint32_t TDbtFile::NextFreeBlock() {
  uint8_t H[4];
  if (!fio::Seek(F, 0) || !fio::ReadExact(F, H, 4)) throw EDbfError("Cannot read memo file");
  uint32_t Next = Get32(H);
  int64_t Size = fio::Size(F);
  if (Size < 0) throw EDbfError("Cannot read memo file");
  // Rounded up, so a partly filled last block counts as used: 1100 bytes in 512-byte blocks give
  // 3.
  uint32_t BySize = (uint32_t)((Size + BlockSize_ - 1) / BlockSize_);
  // Another program may have appended without updating the header: never write inside its data.
  return std::max<uint32_t>({Next, BySize, 1});
}

uint32_t TDbtFile::Write(const std::string& Data) {
  if (ReadOnly_) throw EDbfError("Memo file is read-only");
  if (Data.empty()) return 0;
  if (Data.size() > kMaxMemo) throw EDbfError("Memo too large");
  uint32_t Blocks = BlocksFor(Data.size());
  uint32_t At = 0;
  // The smallest free run that is large enough.
  auto It = Free_.lower_bound(Blocks);
  bool Reused = It != Free_.end();
  if (Reused) {
    At = It->second;
    uint32_t Have = It->first;
    Free_.erase(It);
    // The tail stays free: a run of 5 at block 10, used for 2, leaves 3 at block 12.
    if (Have > Blocks) Free_.emplace(Have - Blocks, At + Blocks);
  } else {
    At = NextFreeBlock();
  }
  std::string Out;
  Out.reserve((size_t)Blocks * BlockSize_);
  if (Dbase4_) {
    uint8_t Head[8] = {0xFF, 0xFF, 0x08, 0x00};
    Put32(Head + 4, (uint32_t)Data.size() + 8);
    Out.append(reinterpret_cast<char*>(Head), 8);
    Out += Data;
    Out += "\x1F\x1F"; // end mark some readers look for instead of the length
  } else {
    Out += Data;
    Out += "\x1A\x1A";
  }
  // Pads to whole blocks, which also overwrites what a reused run held before.
  Out.resize((size_t)Blocks * BlockSize_, '\0');
  if (!fio::Seek(F, (int64_t)At * BlockSize_) || !fio::Write(F, Out.data(), Out.size()))
    throw EDbfError("Cannot write memo file");
  // The header moves on only after the data is written, and only for appended memos; a reused run
  // lies in space already counted.
  if (!Reused) {
    uint8_t H[4];
    Put32(H, At + Blocks);
    if (!fio::Seek(F, 0) || !fio::Write(F, H, 4)) throw EDbfError("Cannot write memo file");
  }
  return At;
}

// Freed runs are kept in memory only, so Close forgets them and their space is not reused after
// reopening.
void TDbtFile::Release(uint32_t Block) {
  if (Block == 0 || ReadOnly_) return;
  // Only blocks whose length we can tell are reused.
  int64_t Size = fio::Size(F);
  if ((int64_t)Block * BlockSize_ + 8 > Size) return;
  try {
    std::string Data = Read(Block);
    // Read throws on a damaged memo before this line, so its blocks are simply never offered for
    // reuse.
    Free_.emplace(BlocksFor(Data.size()), Block);
  } catch (const EDbfError&) {}
}

} // namespace dbase
