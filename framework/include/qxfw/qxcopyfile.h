// File copy, compression and decompression of single files, folders and
// wildcard patterns, with an optional progress window that can cancel.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace qxfw {

enum : int { cfCopy = 0, cfCompress = 1, cfDecompress = 2 };

// Compressed files: these four bytes (little-endian 0x1FF34C49), then the
// whole source as one zlib stream at zlib's default level.
constexpr uint32_t kCompressedFileMagic = 0x1FF34C49;

// What the progress window shows; the user interface supplies the window.
class TCopyProgress {
 public:
  virtual ~TCopyProgress() = default;
  virtual void SetOperation(const std::string& text) {}
  virtual void SetFileRange(int64_t max) {}
  virtual void SetFilePosition(int64_t pos) {}
  virtual void SetTotalRange(int max) {}
  virtual void StepTotal() {}
  virtual void StopAnimation() {}
  virtual void StartAnimation() {}
  // Lets the window handle pending messages (the Cancel button).
  virtual void ProcessMessages() {}
  virtual bool Cancelled() const { return false; }
};

using TCopyProgressFactory = std::function<std::unique_ptr<TCopyProgress>()>;
// Installed by the user interface (and by tests); without one no window shows.
void SetCopyProgressFactory(TCopyProgressFactory factory);

// Copies (mode 0), compresses (1) or decompresses (2) the source (a file, a
// folder or a pattern; relative to the project folder) into the target; true when every file was processed.
// A target is replaced only by a complete result: a failed or cancelled file
// leaves an existing target as it was.
bool CopyFiles(const std::string& source, const std::string& target, int mode, bool showProgress);

} // namespace qxfw
