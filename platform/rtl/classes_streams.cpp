// TStream and its file, memory and string descendants.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "qx/fileio.h"
#include "rtl/classes.h"

// Provides byte streams over file handles, memory blocks and strings behind one set of Read, Write
// and Seek calls. The base class builds its size, exact-transfer and copy helpers on those three,
// so a descendant gains them by supplying the primitives. Plain Read and Write may return fewer
// bytes than asked, while ReadBuffer and WriteBuffer turn a shortfall into an exception. Saving to
// a file by name goes through a single replace step that receives the complete contents.
QX_IMPLEMENT_CLASS(TStream, "Classes")
QX_IMPLEMENT_CLASS(THandleStream, "Classes")
QX_IMPLEMENT_CLASS(TFileStream, "Classes")
QX_IMPLEMENT_CLASS(TCustomMemoryStream, "Classes")
QX_IMPLEMENT_CLASS(TMemoryStream, "Classes")
QX_IMPLEMENT_CLASS(TStringStream, "Classes")

int64_t TStream::Size() {
  // Measures by seeking to the end, then puts the position back so the caller notices nothing.
  int64_t Pos = Seek(0, soFromCurrent);
  int64_t Result = Seek(0, soFromEnd);
  Seek(Pos, soFromBeginning);
  return Result;
}

void TStream::ReadBuffer(void* Buffer, int32_t Count) {
  // Exact or nothing: a short read raises, though the bytes that did arrive have been consumed.
  if (Count != 0 && Read(Buffer, Count) != Count) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* Buffer, int32_t Count) {
  if (Count != 0 && Write(Buffer, Count) != Count) throw EWriteError("Stream write error");
}

int64_t TStream::CopyFrom(TStream* Source, int64_t Count) {
  // A Count of zero means the whole source from its start; a positive Count copies from the
  // source's current position.
  if (Count == 0) {
    Source->SetPosition(0);
    Count = Source->Size();
  }
  int64_t Result = Count;
  constexpr int32_t MaxBufSize = 0xF000;
  // The buffer is no larger than needed and at least one byte. A copy of 150000 bytes runs in
  // pieces of 61440, 61440 and 27120.
  std::vector<char> Buffer(static_cast<size_t>(Count > MaxBufSize ? MaxBufSize : (Count > 0 ? Count : 1)));
  while (Count != 0) {
    int32_t N = Count > MaxBufSize ? MaxBufSize : static_cast<int32_t>(Count);
    Source->ReadBuffer(Buffer.data(), N);
    WriteBuffer(Buffer.data(), N);
    Count -= N;
  }
  return Result;
}

// ---- THandleStream / TFileStream -----------------------------------------------------------
int32_t THandleStream::Read(void* Buffer, int32_t Count) {
  if (Count <= 0) return 0;
  int32_t Done = 0;
  // read may deliver less than asked, as pipes do, so the loop goes on until the count is met. An
  // interrupted call is repeated; end of file or an error ends the loop, and the caller gets the
  // bytes read so far.
  while (Done < Count) {
    ssize_t N = ::read(FHandle, static_cast<char*>(Buffer) + Done, Count - Done);
    if (N < 0 && errno == EINTR) continue;
    if (N <= 0) break;
    Done += static_cast<int32_t>(N);
  }
  return Done;
}

int32_t THandleStream::Write(const void* Buffer, int32_t Count) {
  if (Count <= 0) return 0;
  int32_t Done = 0;
  // Partial writes are continued from where they stopped. On an error the smaller total is
  // returned, which WriteBuffer turns into an exception.
  while (Done < Count) {
    ssize_t N = ::write(FHandle, static_cast<const char*>(Buffer) + Done, Count - Done);
    if (N < 0 && errno == EINTR) continue;
    if (N <= 0) break;
    Done += static_cast<int32_t>(N);
  }
  return Done;
}

int64_t THandleStream::Seek(int64_t Offset, int Origin) {
  // An Origin that is neither current nor end counts as the beginning.
  int Whence = Origin == soFromCurrent ? SEEK_CUR : Origin == soFromEnd ? SEEK_END : SEEK_SET;
  off_t R = ::lseek(FHandle, static_cast<off_t>(Offset), Whence);
  return R;
}

void THandleStream::SetSize(int64_t NewSize) {
  // Leaves the position at the new end. Growing a file this way makes the added part read as
  // zeros.
  Seek(NewSize, soFromBeginning);
  if (::ftruncate(FHandle, static_cast<off_t>(NewSize)) != 0) throw EStreamError("Stream write error");
}

TFileStream::TFileStream(const std::string& FileName, uint16_t Mode) : THandleStream(-1), FFileName(FileName) {
  // fmCreate is compared as a whole value before any bits are taken apart, since it stands for
  // creating and emptying the file rather than for an access mode.
  if (Mode == fmCreate) {
    FHandle = ::open(FileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (FHandle < 0) throw EFCreateError("Cannot create file %s", {FileName});
  } else {
    // The low two bits choose the access; the other bits of Mode have no effect on the open.
    int Access = Mode & 3;
    int Flags = Access == fmOpenWrite ? O_WRONLY : Access == fmOpenReadWrite ? O_RDWR : O_RDONLY;
    FHandle = ::open(FileName.c_str(), Flags | O_CLOEXEC);
    struct stat St;
    // A directory can be opened for reading, so it is recognised here and refused. It must be
    // closed now, because the destructor does not run when a constructor throws; setting -1 leads
    // to the common error below.
    if (FHandle >= 0 && fstat(FHandle, &St) == 0 && S_ISDIR(St.st_mode)) {
      ::close(FHandle);
      FHandle = -1;
    }
    if (FHandle < 0) throw EFOpenError("Cannot open file %s", {FileName});
  }
}

TFileStream::~TFileStream() {
  if (FHandle >= 0) ::close(FHandle);
}

// ---- Memory streams -------------------------------------------------------------------------
int32_t TCustomMemoryStream::Read(void* Buffer, int32_t Count) {
  if (FPosition >= 0 && Count > 0) {
    // The request is cut to what is left: with 10 bytes held and the position at 8, asking for 5
    // returns 2. A position past the end gives 0.
    int64_t Avail = FSize - FPosition;
    if (Avail > 0) {
      int32_t N = Avail > Count ? Count : static_cast<int32_t>(Avail);
      std::memcpy(Buffer, static_cast<char*>(FMemory) + FPosition, N);
      FPosition += N;
      return N;
    }
  }
  return 0;
}

// The position is not clamped and may lie past the end or below zero. Read and Write test for that
// themselves, and an unknown Origin leaves it where it is.
int64_t TCustomMemoryStream::Seek(int64_t Offset, int Origin) {
  switch (Origin) {
    case soFromBeginning: FPosition = Offset; break;
    case soFromCurrent: FPosition += Offset; break;
    case soFromEnd: FPosition = FSize + Offset; break;
  }
  return FPosition;
}

void TCustomMemoryStream::SaveToStream(TStream* Stream) {
  // Writes the whole contents from the first byte, whatever the current position.
  if (FSize != 0) Stream->WriteBuffer(FMemory, static_cast<int32_t>(FSize));
}

namespace {
// Replaces FileName with Count bytes through the file seam's one safe save.
void ReplaceWithBytes(const std::string& FileName, const void* Data, int64_t Count) {
  // Tells the two failures apart: if the callback was not reached, the file could not be created;
  // otherwise the writing or replacing failed.
  bool Started = false;
  bool Ok = qx::fileio::ReplaceFile(FileName, [&](qx::fileio::File& F) {
    Started = true;
    return Count == 0 || qx::fileio::Write(F, Data, static_cast<size_t>(Count));
  });
  if (Ok) return;
  if (!Started) throw EFCreateError("Cannot create file %s", {FileName});
  throw EWriteError("Stream write error");
}
} // namespace

void TCustomMemoryStream::SaveToFile(const std::string& FileName) { ReplaceWithBytes(FileName, FMemory, FSize); }

void SaveFileSafely(const std::string& FileName, const std::function<void(TStream*)>& Write) {
  // Written to memory first, so that a writer that raises leaves no trace and
  // may seek as it likes; then the whole image replaces the file.
  TMemoryStream Buffer;
  Write(&Buffer);
  // Size() gives the full length even if the writer left the position in the middle.
  ReplaceWithBytes(FileName, Buffer.Memory(), Buffer.Size());
}

TMemoryStream::~TMemoryStream() { Clear(); }

void TMemoryStream::Clear() {
  // Frees the block through the zero-capacity path, after which size and position must follow to
  // zero because SetCapacity does not touch them.
  SetCapacity(0);
  FSize = 0;
  FPosition = 0;
}

void TMemoryStream::SetCapacity(int64_t NewCapacity) {
  if (NewCapacity == FCapacity) return;
  if (NewCapacity <= 0) {
    std::free(FMemory);
    FMemory = nullptr;
    FCapacity = 0;
    return;
  }
  // Kept in P until tested: a failed realloc leaves the old block valid, so the stream still holds
  // its data when the exception goes out.
  void* P = std::realloc(FMemory, static_cast<size_t>(NewCapacity));
  if (!P) throw EStreamError("Out of memory while expanding memory stream");
  FMemory = P;
  FCapacity = NewCapacity;
}

void TMemoryStream::SetSize(int64_t NewSize) {
  if (NewSize < 0) NewSize = 0;
  int64_t OldPosition = FPosition;
  // Capacity is rounded up to a multiple of 8192, so 10000 becomes 16384 and 8192 stays as it is.
  // Shrinking the size keeps the block.
  if (NewSize > FCapacity) SetCapacity((NewSize + 0x1FFF) & ~int64_t(0x1FFF));
  // realloc does not clear added memory, so the new part is zeroed here.
  if (NewSize > FSize) std::memset(static_cast<char*>(FMemory) + FSize, 0, static_cast<size_t>(NewSize - FSize));
  FSize = NewSize;
  // The position is pulled back when the contents end before it.
  if (OldPosition > NewSize) FPosition = NewSize;
}

int32_t TMemoryStream::Write(const void* Buffer, int32_t Count) {
  if (FPosition < 0 || Count <= 0) return 0;
  int64_t Pos = FPosition + Count;
  if (Pos > FSize) {
    // Growth comes before size and position change, so running out of memory leaves both as they
    // were.
    if (Pos > FCapacity) SetCapacity((Pos + 0x1FFF) & ~int64_t(0x1FFF));
    // Fills the gap left by a seek past the end: with 10 bytes held and the position at 20,
    // writing 5 zeroes bytes 10 to 19 and gives a size of 25.
    if (FPosition > FSize) std::memset(static_cast<char*>(FMemory) + FSize, 0, static_cast<size_t>(FPosition - FSize));
    FSize = Pos;
  }
  std::memcpy(static_cast<char*>(FMemory) + FPosition, Buffer, Count);
  FPosition = Pos;
  return Count;
}

void TMemoryStream::LoadFromStream(TStream* Stream) {
  // Loads the source from its start, wherever it stood, and leaves this stream rewound for
  // reading.
  Stream->SetPosition(0);
  int64_t Count = Stream->Size();
  SetSize(Count);
  if (Count != 0) Stream->ReadBuffer(FMemory, static_cast<int32_t>(Count));
  FPosition = 0;
}

void TMemoryStream::LoadFromFile(const std::string& FileName) {
  // A local object, so the file is closed on return and also when loading raises.
  TFileStream Stream(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&Stream);
}

// ---- TStringStream -------------------------------------------------------------------------
int32_t TStringStream::Read(void* Buffer, int32_t Count) {
  if (Count <= 0 || FPosition < 0) return 0;
  int64_t Avail = static_cast<int64_t>(FDataString.size()) - FPosition;
  if (Avail <= 0) return 0;
  int32_t N = Avail > Count ? Count : static_cast<int32_t>(Avail);
  std::memcpy(Buffer, FDataString.data() + FPosition, N);
  FPosition += N;
  return N;
}

int32_t TStringStream::Write(const void* Buffer, int32_t Count) {
  if (Count <= 0 || FPosition < 0) return 0;
  // Writing replaces bytes in place and lengthens the string only as needed: "hello" with the
  // position at 3 becomes "helXYZ" after writing XYZ.
  if (FPosition + Count > static_cast<int64_t>(FDataString.size())) FDataString.resize(FPosition + Count);
  std::memcpy(FDataString.data() + FPosition, Buffer, Count);
  FPosition += Count;
  return Count;
}

int64_t TStringStream::Seek(int64_t Offset, int Origin) {
  switch (Origin) {
    case soFromBeginning: FPosition = Offset; break;
    case soFromCurrent: FPosition += Offset; break;
    case soFromEnd: FPosition = static_cast<int64_t>(FDataString.size()) + Offset; break;
  }
  // Unlike the memory streams, the position is kept within the string: seeking to 9 in five
  // characters stops at 5.
  int64_t Len = static_cast<int64_t>(FDataString.size());
  if (FPosition > Len) FPosition = Len;
  if (FPosition < 0) FPosition = 0;
  return FPosition;
}

void TStringStream::SetSize(int64_t NewSize) {
  FDataString.resize(static_cast<size_t>(NewSize < 0 ? 0 : NewSize));
  if (FPosition > NewSize) FPosition = NewSize;
}

std::string TStringStream::ReadString(int32_t Count) {
  int64_t Avail = static_cast<int64_t>(FDataString.size()) - FPosition;
  // Asking for more than is left returns the rest, without an error.
  if (Count > Avail) Count = static_cast<int32_t>(Avail < 0 ? 0 : Avail);
  std::string R = FDataString.substr(static_cast<size_t>(FPosition), Count);
  FPosition += Count;
  return R;
}

void TStringStream::WriteString(const std::string& AString) {
  // Writes the bare characters, with no length in front and no terminator.
  Write(AString.data(), static_cast<int32_t>(AString.size()));
}
