// The one file interface under stores, tables, indexes and exported files.
//
// Every call is one counted operation. Tests arm a fault with InjectFault: the
// N-th operation from then on fails (errno EIO), transfers only part of its
// bytes, or every operation from the N-th on fails (a crash: nothing after it
// reaches the disk). Copies of this library inside loaded shared libraries
// obey the plan armed by a program that exports qx_fileio_fault_plan (a test
// binary linked with ENABLE_EXPORTS), so a store library loaded with dlopen is
// tested through the same seam.
//
// Reads and writes are exact: ReadExact and Write answer false on any short
// transfer. Read alone may answer fewer bytes, at the end of the file only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace qx::fileio {

enum class Access { Read, ReadWrite };

// An open file; closed quietly (uncounted) when destroyed still open.
class File {
 public:
  File() = default;
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  int Handle() const { return fd_; }

 private:
  friend bool Open(File&, const std::string&, Access);
  friend bool Create(File&, const std::string&, bool);
  friend bool Close(File&);
  friend bool MakeTemp(const std::string&, const std::string&, File&, std::string&, const std::string&);
  friend bool ReplaceFile(const std::string&, const std::function<bool(File&)>&);
  int fd_ = -1;
};

// Opens an existing file.
bool Open(File& f, const std::string& path, Access access);
// Creates a file for reading and writing; exclusive fails when it exists,
// otherwise an existing file is truncated.
bool Create(File& f, const std::string& path, bool exclusive);
// Reads up to n bytes at the current position: the count, fewer only at the
// end of the file; -1 on error.
int64_t Read(File& f, void* buf, size_t n);
// Reads exactly n bytes; false on error or end of file.
bool ReadExact(File& f, void* buf, size_t n);
// Writes exactly n bytes; false on error or short write.
bool Write(File& f, const void* buf, size_t n);
// Moves to an absolute offset.
bool Seek(File& f, int64_t offset);
// Reads or writes exactly n bytes at an absolute offset in one operation,
// leaving the position alone (the positioned forms of ReadExact and Write).
bool ReadAt(File& f, int64_t offset, void* buf, size_t n);
bool WriteAt(File& f, int64_t offset, const void* buf, size_t n);
// Size in bytes, -1 on error.
int64_t Size(File& f);
// Cuts or extends the file to size bytes.
bool Truncate(File& f, int64_t size);
// Forces written data to stable storage.
bool Flush(File& f);
// Closes; the handle is released even when the close reports failure.
bool Close(File& f);
// Renames, replacing `to` atomically when it exists.
bool Rename(const std::string& from, const std::string& to);
bool Remove(const std::string& path);
// Makes sure path is a folder only its owner can use: created with mode 0700
// when missing; false (errno EPERM) when it is a link, not a folder, or belongs
// to another user; a folder of the caller's that others could enter is closed.
bool MakePrivateFolder(const std::string& path);
// The user's configuration folder of the system: $XDG_CONFIG_HOME/quorvex, else
// $HOME/.config/quorvex (not made here).
std::string UserConfigFolder();
// Creates a new uniquely named file in folder ("" = current folder) whose name
// starts with prefix, opened for reading and writing; path receives its name.
// With modeLike naming an existing file, the new file takes its permission bits.
bool MakeTemp(const std::string& folder, const std::string& prefix, File& f, std::string& path,
              const std::string& modeLike = {});

// Replaces the file at path with what write puts into a new file: a uniquely
// named temporary in the same folder (with path's permission bits when it
// exists, otherwise those of a newly created file), flushed to disk, closed
// and renamed over path. Readers see the old file or the complete new one,
// never a part. When any step fails, or write answers false or throws, the
// temporary is removed and path keeps its old content; the answer is false
// (errno says why) or the exception passes on. The one routine for writing a
// whole file in place: every other layer saves through it.
bool ReplaceFile(const std::string& path, const std::function<bool(File&)>& write);
bool ReplaceFile(const std::string& path, std::string_view data);

// A read-only view of an open file, shared with every writer of it: what any
// descriptor or process writes shows in the view through the page cache with
// no system call. The view never reaches past the file's size as last seen;
// Cover looks at the size again (and maps more) only when asked for bytes
// beyond it, and Refresh when a caller must see the file shrink. A file cut
// short behind the view's back (which would raise SIGBUS) makes Read fail
// like a short read.
class Mapping {
 public:
  Mapping() = default;
  ~Mapping();
  Mapping(Mapping&& other) noexcept;
  Mapping& operator=(Mapping&& other) noexcept;
  Mapping(const Mapping&) = delete;
  Mapping& operator=(const Mapping&) = delete;

  // Makes the first `end` bytes of f readable in the view; false (errno) when
  // the file is shorter or cannot be mapped. Costs nothing while `end` lies
  // within the size last seen.
  bool Cover(File& f, int64_t end);
  // Looks at the file's size again and fits the view to it.
  bool Refresh(File& f);
  // Copies n bytes at offset out of the view: one counted operation, false
  // (errno EIO) when they lie past the size last seen.
  bool Read(int64_t offset, void* buf, size_t n) const;
  // The size last seen (0 when nothing is mapped).
  int64_t Size() const { return size_; }
  void Release();

 private:
  bool Fit(int fd, int64_t size);
  char* data_ = nullptr;
  int64_t size_ = 0;  // the file's size when last looked at
  size_t mapped_ = 0; // length of the mapping, past size_ for growth
};

// Test hook.
enum class Fault {
  Fail,       // the N-th operation fails, later ones succeed
  Short,      // the N-th read or write transfers about half its bytes, then reports failure
  FailOnward, // the N-th and every later operation fail
};
// Arms a fault at the nth (1-based) operation counted from now.
void InjectFault(long nth, Fault kind);
// Disarms and restarts the count.
void ClearFault();
// Operations since the last InjectFault or ClearFault.
long Operations();
// Whether the armed fault has fired.
bool FaultFired();

} // namespace qx::fileio
