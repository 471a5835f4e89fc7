#include "qxfw/qxcopyfile.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

#include "qx/fileio.h"

#include "ui/forms.h"
#include "qxfw/qxcopyform.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxerror.h"
#include "qxfw/qxfiles.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxsystem.h"

#include "fwtext.h"

namespace qxfw {

namespace fileio = qx::fileio;

namespace {

const TMessageRow kCopyRows[] = {
    {101, "errNotVilidFileName", "Not Vilid File Name"},
    {102, "errTagetMustBeDirectroy", "Target-C Must be Directroy"},
    {103, "msgContinue", "Do you want to Countinue ?"},
    {104, "capErrorDlg", "Error"},
    {105, "capCopyFile", "Copy File"},
    {106, "capCancel", "Cancel"},
    {107, "capCopying", "Copying %s to %s"},
    {108, "capCompressing", "Compressing %s to %s"},
    {109, "capDecompressing", "Decompressing %s to %s"},
    {110, "capTotalProgress", "Total Progress"},
    {111, "msgErrorOccured", "An Error has Occurred."},
    {112, "msgDescription", "Here is the Description:"},
};

void CopyRows(const TAddMessageRow& add) {
  for (const auto& r : kCopyRows) add(r.id, r.tag, r.text);
}

const TMessageSectionRegistrar regCopy("CopyFile", 130, CopyRows);

constexpr size_t kChunk = 4096;

TCopyProgressFactory& ProgressFactory() {
  static TCopyProgressFactory f;
  return f;
}

[[noreturn]] void RaiseIo(const std::string& what, const std::string& path, int err) {
  throw ::EInOutError(what + " " + path + ": " + std::strerror(err));
}

// One open file of the copy, over the file seam; closed by its destructor.
class TFile {
 public:
  void OpenRead(const std::string& path) {
    path_ = path;
    if (!fileio::Open(f_, path, fileio::Access::Read)) RaiseIo("Cannot open file", path, errno);
  }
  // A new temporary file in the folder of target (with target's permissions
  // when it exists).
  void CreateTempFor(const std::string& target) {
    std::string folder = ExtractFilePath(target);
    std::string like = FileExists(target) ? target : std::string();
    if (!fileio::MakeTemp(folder, ".qxcopy", f_, path_, like)) {
      path_.clear();
      RaiseIo("Cannot create file", target, errno);
    }
  }
  size_t Read(void* buf, size_t n) {
    int64_t r = fileio::Read(f_, buf, n);
    if (r < 0) RaiseIo("Read error on", path_, errno);
    pos_ += r;
    return size_t(r);
  }
  void Write(const void* buf, size_t n) {
    if (n > 0 && !fileio::Write(f_, buf, n)) RaiseIo("Write error on", path_, errno ? errno : EIO);
  }
  void SeekStart() {
    if (!fileio::Seek(f_, 0)) RaiseIo("Seek error on", path_, errno);
    pos_ = 0;
  }
  int64_t Position() const { return pos_; }
  int64_t Size() {
    int64_t s = fileio::Size(f_);
    if (s < 0) RaiseIo("Read error on", path_, errno);
    return s;
  }
  // Flushes and closes a written file; raises when the data did not reach the disk.
  void Finish() {
    bool flushed = fileio::Flush(f_);
    int err = errno;
    bool closed = fileio::Close(f_);
    if (!flushed || !closed) RaiseIo("Write error on", path_, !flushed ? err : errno);
  }
  void Close() {
    if (f_.IsOpen()) fileio::Close(f_);
  }
  const std::string& Path() const { return path_; }

 private:
  fileio::File f_;
  std::string path_;
  int64_t pos_ = 0;
};

struct CopyRun {
  int mode;
  TCopyProgress* progress; // null without the window
  bool Cancelled() const { return progress && progress->Cancelled(); }
  // Shows how far the source has been read.
  void Report(TFile& src) const {
    if (!progress) return;
    progress->SetFilePosition(src.Position());
    progress->ProcessMessages();
  }
  // True when the user cancelled: the file is not done and the run stops.
  bool StopWhenCancelled(bool& stop, bool& ok) const {
    if (!Cancelled()) return false;
    ok = false;
    stop = true;
    return true;
  }
};

std::string JoinName(const std::string& folder, const std::string& name) {
  std::string f = Trim(folder);
  if (f.empty() || f.back() != '/') f += '/';
  return f + name;
}

bool IsFullPath(const std::string& path) {
  return path.size() >= 2 && (path[0] == '/' || (path[0] == '\\' && path[1] == '\\'));
}

// DOS wildcard match ignoring case; "*.*" matches every name.
bool MatchPattern(const char* p, const char* s) {
  if (std::strcmp(p, "*.*") == 0) return true;
  const char *star = nullptr, *mark = nullptr;
  while (*s) {
    if (*p == '?' || AsciiUpper(*p) == AsciiUpper(*s)) {
      ++p;
      ++s;
    } else if (*p == '*') {
      star = p++;
      mark = s;
    } else if (star) {
      p = star + 1;
      s = ++mark;
    } else {
      return false;
    }
  }
  while (*p == '*') ++p;
  return *p == 0;
}

// Ordinary files of a folder that match the pattern, in the order the file
// system lists them (no folders, no hidden files).
std::vector<std::string> MatchingFiles(const std::string& folder, const std::string& pattern) {
  std::vector<std::string> names;
  DIR* d = opendir(folder.empty() ? "." : folder.c_str());
  if (!d) return names;
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] == '.') continue;
    struct stat st;
    if (stat(JoinName(folder, e->d_name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (MatchPattern(pattern.c_str(), e->d_name)) names.push_back(e->d_name);
  }
  closedir(d);
  return names;
}

void Deflate(TFile& src, TFile& dst, const CopyRun& run, bool& stop, bool& ok) {
  z_stream z{};
  if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK) throw Exception("Compression error");
  std::vector<unsigned char> in(kChunk), out(kChunk * 2);
  try {
    int flush = Z_NO_FLUSH;
    do {
      size_t n = src.Read(in.data(), kChunk);
      flush = n == 0 ? Z_FINISH : Z_NO_FLUSH;
      z.next_in = in.data();
      z.avail_in = unsigned(n);
      int rc;
      do {
        z.next_out = out.data();
        z.avail_out = unsigned(out.size());
        rc = deflate(&z, flush);
        if (rc == Z_STREAM_ERROR) throw Exception("Compression error");
        dst.Write(out.data(), out.size() - z.avail_out);
      } while (z.avail_out == 0);
      if (n == 0) break;
      run.Report(src);
      if (run.StopWhenCancelled(stop, ok)) break;
    } while (flush != Z_FINISH);
  } catch (...) {
    deflateEnd(&z);
    throw;
  }
  deflateEnd(&z);
}

void Inflate(TFile& src, TFile& dst, const CopyRun& run, bool& stop, bool& ok) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) throw Exception("Decompression error");
  std::vector<unsigned char> in(kChunk), out(kChunk);
  bool ended = false;
  try {
    while (!ended) {
      size_t n = src.Read(in.data(), kChunk);
      // The source ended inside the zlib stream: the data is incomplete.
      if (n == 0) throw Exception("Decompression error: the compressed data is incomplete");
      z.next_in = in.data();
      z.avail_in = unsigned(n);
      do {
        z.next_out = out.data();
        z.avail_out = unsigned(out.size());
        int rc = inflate(&z, Z_NO_FLUSH);
        if (rc == Z_STREAM_END) {
          ended = true;
        } else if (rc != Z_OK && rc != Z_BUF_ERROR) {
          throw Exception(std::string("Decompression error: ") + (z.msg ? z.msg : "bad data"));
        }
        dst.Write(out.data(), out.size() - z.avail_out);
      } while (!ended && z.avail_out == 0);
      run.Report(src);
      if (!ended && run.StopWhenCancelled(stop, ok)) break;
    }
  } catch (...) {
    inflateEnd(&z);
    throw;
  }
  inflateEnd(&z);
}

void PlainCopy(TFile& src, TFile& dst, const CopyRun& run, bool& stop, bool& ok) {
  std::vector<char> buf(kChunk);
  for (;;) {
    size_t n = src.Read(buf.data(), kChunk);
    if (n == 0) break;
    dst.Write(buf.data(), n);
    run.Report(src);
    if (run.StopWhenCancelled(stop, ok)) break;
  }
}

// Processes one file; answers stop and sets ok.
bool ProcessFile(const std::string& source, const std::string& target, const CopyRun& run, bool& ok) {
  ok = true;
  bool stop = false;
  TFile src, dst;
  try {
    src.OpenRead(source);
    dst.CreateTempFor(target);
    if (run.progress) {
      int id = run.mode == cfCompress ? 108 : run.mode == cfDecompress ? 109 : 107;
      run.progress->SetOperation(FormatMessage(130, id, {source, target}));
      run.progress->SetFileRange(src.Size());
    }
    if (run.mode == cfCompress) {
      unsigned char magic[4] = {0x49, 0x4C, 0xF3, 0x1F};
      dst.Write(magic, 4);
      Deflate(src, dst, run, stop, ok);
    } else if (run.mode == cfDecompress) {
      unsigned char head[4];
      size_t n = 0;
      while (n < 4) {
        size_t r = src.Read(head + n, 4 - n);
        if (r == 0) break;
        n += r;
      }
      if (n == 4 && head[0] == 0x49 && head[1] == 0x4C && head[2] == 0xF3 && head[3] == 0x1F) {
        Inflate(src, dst, run, stop, ok);
      } else {
        src.SeekStart();
        PlainCopy(src, dst, run, stop, ok);
      }
    } else {
      PlainCopy(src, dst, run, stop, ok);
    }
    if (ok) {
      dst.Finish();
      if (!fileio::Rename(dst.Path(), target)) RaiseIo("Cannot replace", target, errno);
    }
  } catch (const Exception& e) {
    ok = false;
    if (run.progress) run.progress->StopAnimation();
    std::string text = MsgText(130, 111) + "\n" + MsgText(130, 112) + "\n   " + e.what() + "   \n" + MsgText(130, 103);
    bool yes = ShowConfirm(MsgText(130, 104), text, 2);
    stop = yes ? run.Cancelled() : true;
    if (run.progress) run.progress->StartAnimation();
  }
  if (!ok && !dst.Path().empty()) {
    dst.Close();
    fileio::Remove(dst.Path());
  }
  return stop;
}

} // namespace

void SetCopyProgressFactory(TCopyProgressFactory factory) { ProgressFactory() = std::move(factory); }

bool CopyFiles(const std::string& sourceIn, const std::string& targetIn, int mode, bool showProgress) {
  // The section's texts are fetched now so that a broken message source shows
  // before any file is touched.
  MsgText(130, 101);
  std::string source = NormalizeSlashes(sourceIn);
  if (!IsFullPath(source)) {
    std::string folder = GetProjectFolder();
    source = JoinName(folder, source);
  }
  source = ResolvePathCase(source);
  std::string target = ResolvePathCase(NormalizeSlashes(targetIn));
  bool pattern = source.find_first_of("?*") != std::string::npos;
  bool srcFile = !pattern && FileExists(source);
  bool srcFolder = !pattern && !srcFile && DirectoryExists(source);
  if (!pattern && !srcFile && !srcFolder) {
    ShowError(MsgText(130, 101));
    return false;
  }
  // The progress window, or the hourglass without it; both end with the call, also on errors.
  std::unique_ptr<TCopyProgress> window;
  if (showProgress) {
    if (ProgressFactory())
      window = ProgressFactory()();
    else {
      InitApplication();
      window = std::make_unique<TCopyFileWindow>();
    }
  }
  struct CursorGuard {
    bool set = false;
    ~CursorGuard() {
      if (set && Screen) Screen->SetCursor(crDefault);
    }
  } cursor;
  if (!window && Screen) {
    Screen->SetCursor(crHourGlass);
    cursor.set = true;
  }
  CopyRun run{mode, window.get()};
  bool ok = false;
  if (srcFile) {
    std::string dest = DirectoryExists(target) ? JoinName(target, ExtractFileName(source)) : target;
    ProcessFile(source, dest, run, ok);
    return ok;
  }
  if (!DirectoryExists(target)) {
    if (window) window->StopAnimation();
    ShowError(MsgText(130, 102));
    if (window) window->StartAnimation();
    return false;
  }
  std::string folder, mask;
  if (srcFolder) {
    folder = source;
    mask = "*.*";
  } else {
    folder = ExtractFilePath(source);
    mask = ExtractFileName(source);
  }
  std::vector<std::string> names = MatchingFiles(folder, mask);
  if (window) window->SetTotalRange(int(names.size()));
  if (names.empty()) return false;
  bool all = true;
  for (const auto& name : names) {
    bool fileOk = false;
    bool stop = ProcessFile(JoinName(folder, name), JoinName(target, name), run, fileOk);
    if (!fileOk) all = false;
    if (window) window->StepTotal();
    if (stop) break;
  }
  return all;
}

namespace {
const struct CopyHook {
  CopyHook() {
    SystemHooks().CopyFile = [](const std::string& source, const std::string& target, int mode, bool showProgress) {
      return CopyFiles(source, target, mode, showProgress);
    };
  }
} copyHook;
} // namespace

} // namespace qxfw
