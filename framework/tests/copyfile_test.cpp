#include "qxfw/qxcopyfile.h"

#include "qxfw/qxsystem.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "qxfw/qxdialogs.h"
#include "qx/fileio.h"

#include "fwtest.h"

using namespace qxfw;
using fwtest::ReadFile;
using fwtest::WriteFile;
namespace fs = std::filesystem;

namespace {

std::string Bytes(size_t n, unsigned seed) {
  std::string s(n, '\0');
  uint32_t x = seed * 2654435761u + 1;
  for (size_t i = 0; i < n; ++i) {
    x = x * 1103515245u + 12345u;
    s[i] = char((x >> 16) & 0xFF);
  }
  return s;
}

std::string Text(size_t n) {
  std::string s;
  while (s.size() < n) s += "Quorvex compresses its copies with zlib; line " + std::to_string(s.size()) + "\n";
  return s.substr(0, n);
}

// Files of a folder other than the given ones (left-over temporaries).
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> r;
  for (const auto& e : fs::directory_iterator(folder)) r.push_back(e.path().filename().string());
  std::sort(r.begin(), r.end());
  return r;
}

struct Dialogs {
  std::vector<TDialogRequest> seen;
  int answer = mrNo;
  Dialogs() {
    SetDialogTestHook([this](const TDialogRequest& r) {
      seen.push_back(r);
      return TDialogAnswer{r.mode == dmQuestion ? answer : mrOk, false, ""};
    });
  }
  ~Dialogs() { SetDialogTestHook(nullptr); }
};

class CancelAfter : public TCopyProgress {
 public:
  explicit CancelAfter(int chunks, std::vector<std::string>* ops) : left_(chunks), ops_(ops) {}
  void SetOperation(const std::string& t) override { ops_->push_back(t); }
  void SetFilePosition(int64_t) override { --left_; }
  bool Cancelled() const override { return left_ <= 0; }

 private:
  int left_;
  std::vector<std::string>* ops_;
};

// A folder "t", a source file "src" of `size` text bytes and its compressed
// copy "packed"; answers the source's and the packed bytes.
std::pair<std::string, std::string> SourceAndPacked(const fwtest::TempDir& dir, size_t size) {
  fs::create_directories(dir / "t");
  std::string data = Text(size);
  WriteFile(dir / "src", data);
  EXPECT_TRUE(CopyFiles(dir / "src", dir / "packed", cfCompress, false));
  return {data, ReadFile(dir / "packed")};
}

} // namespace

// The compressed file is the magic number followed by exactly what Python's
// zlib.compress makes of the source; decompressing gives the source back.
TEST(CopyFile, CompressedFilesMatchZlibAndComeBack) {
  fwtest::TempDir dir;
  struct Case {
    const char* name;
    std::string data;
  } cases[] = {
      {"empty", ""}, {"small", "abc"}, {"text", Text(300000)}, {"random", Bytes(70000, 7)}, {"chunk", Bytes(4096, 3)}};
  for (const auto& c : cases) {
    std::string src = dir / (std::string(c.name) + ".src");
    std::string packed = dir / (std::string(c.name) + ".qz");
    std::string back = dir / (std::string(c.name) + ".back");
    WriteFile(src, c.data);
    ASSERT_TRUE(CopyFiles(src, packed, cfCompress, false)) << c.name;
    int rc = -1;
    fwtest::Run(
        "/usr/bin/python3 -c \"import sys,zlib\n"
        "d=open(sys.argv[1],'rb').read(); c=open(sys.argv[2],'rb').read()\n"
        "sys.exit(0 if c[:4]==b'IL\\xf3\\x1f' and c[4:]==zlib.compress(d) and zlib.decompress(c[4:])==d else 1)\" " +
            fwtest::Quote(src) + " " + fwtest::Quote(packed),
        &rc);
    EXPECT_EQ(rc, 0) << c.name;
    ASSERT_TRUE(CopyFiles(packed, back, cfDecompress, false)) << c.name;
    EXPECT_EQ(ReadFile(back), c.data) << c.name;
  }
  // A stream that Python made at another level inflates too.
  std::string foreign = dir / "foreign.qz";
  fwtest::Run(
      "/usr/bin/python3 -c \"import sys,zlib; open(sys.argv[1],'wb').write(b'IL\\xf3\\x1f'+zlib.compress(b'hello "
      "world'*99,9))\" " +
      fwtest::Quote(foreign));
  ASSERT_TRUE(CopyFiles(foreign, dir / "foreign.out", cfDecompress, false));
  std::string want;
  for (int i = 0; i < 99; ++i) want += "hello world";
  EXPECT_EQ(ReadFile(dir / "foreign.out"), want);
}

TEST(CopyFile, DecompressingWithoutTheMagicCopiesUnchanged) {
  fwtest::TempDir dir;
  for (std::string data : {std::string(""), std::string("IL\xf3"), std::string("IL\xf3\x1e plain"), Text(9000)}) {
    WriteFile(dir / "in", data);
    ASSERT_TRUE(CopyFiles(dir / "in", dir / "out", cfDecompress, false));
    EXPECT_EQ(ReadFile(dir / "out"), data);
  }
}

TEST(CopyFile, SourcesTargetsAndPatterns) {
  fwtest::TempDir dir;
  Dialogs dialogs;
  fs::create_directories(dir / "proj/data");
  fs::create_directories(dir / "out");
  WriteFile(dir / "proj/data/A.TXT", "a");
  WriteFile(dir / "proj/data/b.txt", "bb");
  WriteFile(dir / "proj/data/c.dat", "ccc");
  WriteFile(dir / "proj/data/.hidden.txt", "h");
  fs::create_directories(dir / "proj/data/sub.txt");
  // The project asks for its own folder.
  TSystemHooks saved = SystemHooks();
  SystemHooks().ProjectFolderSwitch = [] { return true; };
  SystemHooks().ProjectFileName = [&] { return dir / "proj/SHOP.QXS"; };

  // A relative source is taken from the project folder (names ignore case);
  // a file copied onto a folder lands inside it under its own name.
  EXPECT_TRUE(CopyFiles("DATA\\a.txt", dir / "out", cfCopy, false));
  EXPECT_EQ(ReadFile(dir / "out/A.TXT"), "a");

  // A pattern takes the ordinary files that match, ignoring case.
  EXPECT_TRUE(CopyFiles(dir / "proj/data/*.TXT", dir / "out", cfCompress, false));
  EXPECT_EQ(ReadFile(dir / "out/b.txt").substr(0, 4), "IL\xf3\x1f");
  EXPECT_FALSE(fs::exists(dir / "out/.hidden.txt"));
  EXPECT_FALSE(fs::exists(dir / "out/sub.txt"));
  EXPECT_FALSE(fs::exists(dir / "out/c.dat"));

  // A folder takes all of its ordinary files.
  fs::create_directories(dir / "out2");
  EXPECT_TRUE(CopyFiles(dir / "proj/data", dir / "out2", cfCopy, false));
  EXPECT_EQ(Names(dir / "out2"), (std::vector<std::string>{"A.TXT", "b.txt", "c.dat"}));
  EXPECT_TRUE(dialogs.seen.empty());

  // A pattern that matches nothing answers false without a message.
  EXPECT_FALSE(CopyFiles(dir / "proj/data/*.none", dir / "out", cfCopy, false));
  EXPECT_TRUE(dialogs.seen.empty());

  // Nothing named, and several files into what is not a folder.
  EXPECT_FALSE(CopyFiles(dir / "proj/nothing.txt", dir / "out", cfCopy, false));
  EXPECT_FALSE(CopyFiles(dir / "proj/data/*.txt", dir / "out/A.TXT", cfCopy, false));
  ASSERT_EQ(dialogs.seen.size(), 2u);
  EXPECT_EQ(dialogs.seen[0].text, "Not Vilid File Name");
  EXPECT_EQ(dialogs.seen[0].iconKind, ikError);
  EXPECT_EQ(dialogs.seen[1].text, "Target-C Must be Directroy");
  SystemHooks() = saved;
}

// A failed or cancelled file leaves an existing target as it was, and no
// temporary file behind.
TEST(CopyFile, FailureAndCancelKeepTheTarget) {
  fwtest::TempDir dir;
  auto [data, packed] = SourceAndPacked(dir, 200000);
  ASSERT_FALSE(packed.empty());

  // Damaged and cut compressed data.
  Dialogs dialogs;
  std::string damaged = packed;
  damaged[40] ^= 0x55;
  damaged[41] ^= 0x55;
  for (const std::string& bad : {damaged, packed.substr(0, packed.size() / 2)}) {
    WriteFile(dir / "bad", bad);
    WriteFile(dir / "t/old", "previous content");
    dialogs.seen.clear();
    EXPECT_FALSE(CopyFiles(dir / "bad", dir / "t/old", cfDecompress, false));
    EXPECT_EQ(ReadFile(dir / "t/old"), "previous content");
    EXPECT_EQ(Names(dir / "t"), (std::vector<std::string>{"old"}));
    ASSERT_EQ(dialogs.seen.size(), 1u);
    EXPECT_EQ(dialogs.seen[0].title, "Error");
    EXPECT_EQ(dialogs.seen[0].iconKind, ikError);
    EXPECT_EQ(dialogs.seen[0].text.rfind("An Error has Occurred.\nHere is the Description:\n   ", 0), 0u);
    EXPECT_NE(dialogs.seen[0].text.find("   \nDo you want to Countinue ?"), std::string::npos);
  }

  // Cancel after the second chunk.
  std::vector<std::string> ops;
  SetCopyProgressFactory([&] { return std::make_unique<CancelAfter>(2, &ops); });
  EXPECT_FALSE(CopyFiles(dir / "src", dir / "t/old", cfCopy, true));
  EXPECT_EQ(ReadFile(dir / "t/old"), "previous content");
  EXPECT_EQ(Names(dir / "t"), (std::vector<std::string>{"old"}));
  ASSERT_EQ(ops.size(), 1u);
  EXPECT_EQ(ops[0], "Copying " + (dir / "src") + " to " + (dir / "t/old"));
  SetCopyProgressFactory(nullptr);

  // A complete copy replaces the target.
  EXPECT_TRUE(CopyFiles(dir / "src", dir / "t/old", cfCopy, true));
  EXPECT_EQ(ReadFile(dir / "t/old"), data);
}

TEST(CopyFile, AnErrorInOneOfSeveralFilesAsksToContinue) {
  fwtest::TempDir dir;
  fs::create_directories(dir / "in");
  fs::create_directories(dir / "out");
  for (const char* n : {"1.qz", "2.qz", "3.qz"})
    WriteFile(dir / (std::string("in/") + n), std::string("IL\xf3\x1f", 4) + "not zlib");
  Dialogs dialogs;
  dialogs.answer = mrYes;
  EXPECT_FALSE(CopyFiles(dir / "in/*.qz", dir / "out", cfDecompress, false));
  EXPECT_EQ(dialogs.seen.size(), 3u) << "Yes goes on with the next file";
  dialogs.seen.clear();
  dialogs.answer = mrNo;
  EXPECT_FALSE(CopyFiles(dir / "in/*.qz", dir / "out", cfDecompress, false));
  EXPECT_EQ(dialogs.seen.size(), 1u) << "No stops";
  EXPECT_TRUE(Names(dir / "out").empty());
}

// A fault at any file operation of a copy leaves the old target whole and no
// temporary file behind; without a fault the copy replaces it.
TEST(CopyFile, InjectedFaultAtEveryStepKeepsTheTarget) {
  fwtest::TempDir dir;
  auto [data, packed] = SourceAndPacked(dir, 20000);
  ASSERT_FALSE(packed.empty());
  Dialogs dialogs;
  struct Mode {
    int mode;
    std::string source;
    std::string result;
  } modes[] = {{cfCopy, dir / "src", data}, {cfCompress, dir / "src", packed}, {cfDecompress, dir / "packed", data}};
  for (const auto& m : modes) {
    for (auto kind : {qx::fileio::Fault::Fail, qx::fileio::Fault::Short}) {
      bool fired = true;
      int failures = 0;
      for (long n = 1; fired && n < 200; ++n) {
        WriteFile(dir / "t/target", "old target");
        qx::fileio::InjectFault(n, kind);
        bool ok = CopyFiles(m.source, dir / "t/target", m.mode, false);
        fired = qx::fileio::FaultFired();
        qx::fileio::ClearFault();
        // Closing the source may fail harmlessly; every other fault fails the copy.
        if (!ok) ++failures;
        EXPECT_TRUE(fired || ok) << "mode " << m.mode << " at " << n;
        EXPECT_TRUE(ReadFile(dir / "t/target") == (ok ? m.result : std::string("old target")))
            << "mode " << m.mode << " fault at " << n << (ok ? " (copy succeeded)" : " (copy failed)");
        EXPECT_EQ(Names(dir / "t"), (std::vector<std::string>{"target"})) << "mode " << m.mode << " at " << n;
      }
      EXPECT_FALSE(fired) << "the copy never finished";
      EXPECT_GE(failures, 5) << "mode " << m.mode;
    }
  }
}
