#include "qx/fileio.h"
#include "qx/folders.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "qx/testsupport.h"

namespace fs = std::filesystem;
using namespace qx::fileio;

namespace {

class FileIo : public ::testing::Test {
 protected:
  void SetUp() override { ClearFault(); }
  void TearDown() override { ClearFault(); }
  std::string P(const char* name) const { return (dir / name).string(); }
  static std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  qx::test::ScratchDir scratch{"qxfileio"};
  const fs::path& dir = scratch.Dir();
};

TEST_F(FileIo, WriteSeekReadRoundTrip) {
  File f;
  ASSERT_TRUE(Create(f, P("a"), true));
  ASSERT_TRUE(Write(f, "hello world", 11));
  EXPECT_EQ(Size(f), 11);
  ASSERT_TRUE(Seek(f, 6));
  char buf[5];
  ASSERT_TRUE(ReadExact(f, buf, 5));
  EXPECT_EQ(std::string(buf, 5), "world");
  // At the end of the file Read answers fewer bytes; ReadExact refuses.
  ASSERT_TRUE(Seek(f, 8));
  EXPECT_EQ(Read(f, buf, 5), 3);
  ASSERT_TRUE(Seek(f, 8));
  EXPECT_FALSE(ReadExact(f, buf, 5));
  // Truncate cuts (and extends with zeros); an armed fault refuses it untouched.
  ASSERT_TRUE(Truncate(f, 5));
  EXPECT_EQ(Size(f), 5);
  InjectFault(1, Fault::Fail);
  EXPECT_FALSE(Truncate(f, 2));
  ClearFault();
  EXPECT_EQ(Size(f), 5);
  ASSERT_TRUE(Truncate(f, 7));
  ASSERT_TRUE(Seek(f, 0));
  char all[7];
  ASSERT_TRUE(ReadExact(f, all, 7));
  EXPECT_EQ(std::string(all, 7), std::string("hello\0\0", 7));
  EXPECT_TRUE(Close(f));
  EXPECT_FALSE(f.IsOpen());
  // Exclusive create refuses an existing file; open of a missing one fails.
  EXPECT_FALSE(Create(f, P("a"), true));
  EXPECT_FALSE(Open(f, P("missing"), Access::Read));
  EXPECT_FALSE(Open(f, dir.string(), Access::Read));
}

// A mapped view follows what another descriptor writes, grows on demand, and
// never reads past the end of the file, also after the file was cut.
TEST_F(FileIo, MappingSeesOtherWritersAndStaysInsideTheFile) {
  File writer, reader;
  ASSERT_TRUE(Create(writer, P("m"), true));
  ASSERT_TRUE(Write(writer, "0123456789", 10));
  ASSERT_TRUE(Open(reader, P("m"), Access::Read));
  Mapping m;
  ASSERT_TRUE(m.Cover(reader, 10));
  EXPECT_EQ(m.Size(), 10);
  char buf[8];
  ASSERT_TRUE(m.Read(2, buf, 3));
  EXPECT_EQ(std::string(buf, 3), "234");

  // A change through the other descriptor shows with no new look at the file.
  ASSERT_TRUE(Seek(writer, 3));
  ASSERT_TRUE(Write(writer, "abc", 3));
  ASSERT_TRUE(m.Read(2, buf, 5));
  EXPECT_EQ(std::string(buf, 5), "2abc6");

  // Bytes past the size last seen are refused until Cover looks again.
  ASSERT_TRUE(Seek(writer, 10));
  std::string more(3 << 20, 'x'); // past the mapping's room: a new mapping
  ASSERT_TRUE(Write(writer, more.data(), more.size()));
  EXPECT_FALSE(m.Read(8, buf, 4));
  ASSERT_TRUE(m.Cover(reader, 14));
  EXPECT_EQ(m.Size(), 10 + (int64_t)more.size());
  ASSERT_TRUE(m.Read(8, buf, 4));
  EXPECT_EQ(std::string(buf, 4), "89xx");
  ASSERT_TRUE(m.Read(m.Size() - 1, buf, 1));
  EXPECT_EQ(buf[0], 'x');

  // Asking for more than the file holds fails and reads nothing.
  EXPECT_FALSE(m.Cover(reader, m.Size() + 1));
  EXPECT_FALSE(m.Read(m.Size() - 2, buf, 3));
  EXPECT_FALSE(m.Read(-1, buf, 1));

  // Cut short behind the view's back: the lost pages fail the read, not the process.
  ASSERT_TRUE(Truncate(writer, 6));
  EXPECT_FALSE(m.Read(1 << 20, buf, 4));
  ASSERT_TRUE(m.Read(4, buf, 2));
  // After Refresh the lost bytes are refused outright.
  ASSERT_TRUE(m.Refresh(reader));
  EXPECT_EQ(m.Size(), 6);
  EXPECT_FALSE(m.Read(4, buf, 4));
  ASSERT_TRUE(m.Read(4, buf, 2));
  EXPECT_EQ(std::string(buf, 2), "bc");

  // An empty file maps nothing; reads of it are refused.
  ASSERT_TRUE(Truncate(writer, 0));
  ASSERT_TRUE(m.Refresh(reader));
  EXPECT_EQ(m.Size(), 0);
  EXPECT_FALSE(m.Read(0, buf, 1));
  ASSERT_TRUE(Write(writer, "zz", 2));
}

// Mapped reads are counted operations, so the fault plan reaches them.
TEST_F(FileIo, MappingReadsCountAndObeyTheFaultPlan) {
  File f;
  ASSERT_TRUE(Create(f, P("c"), true));
  ASSERT_TRUE(Write(f, "abcdef", 6));
  Mapping m;
  ASSERT_TRUE(m.Cover(f, 6));
  ClearFault();
  char buf[2];
  ASSERT_TRUE(m.Read(0, buf, 2));
  ASSERT_TRUE(m.Cover(f, 6)); // inside the size seen: no look at the file
  EXPECT_EQ(Operations(), 1);
  InjectFault(2, Fault::Fail);
  EXPECT_TRUE(m.Read(0, buf, 2));
  EXPECT_FALSE(m.Read(0, buf, 2));
  EXPECT_TRUE(FaultFired());
  InjectFault(1, Fault::Fail);
  EXPECT_FALSE(m.Cover(f, 7));
}

TEST_F(FileIo, FaultKindsHitTheNthOperation) {
  struct Case {
    Fault kind;
    long nth;
    bool firstWriteOk, secondWriteOk, thirdWriteOk;
    const char* content;
  };
  // Operations: create(1), write "aaaa"(2), write "bbbb"(3), write "cccc"(4).
  const Case cases[] = {
      {Fault::Fail, 3, true, false, true, "aaaacccc"},
      {Fault::Short, 3, true, false, true, "aaaabbcccc"},
      {Fault::FailOnward, 3, true, false, false, "aaaa"},
      {Fault::Fail, 99, true, true, true, "aaaabbbbcccc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    File f;
    fs::remove(P("f"));
    InjectFault(c.nth, c.kind);
    ASSERT_TRUE(Create(f, P("f"), false));
    EXPECT_EQ(Write(f, "aaaa", 4), c.firstWriteOk);
    EXPECT_EQ(Write(f, "bbbb", 4), c.secondWriteOk);
    EXPECT_EQ(Write(f, "cccc", 4), c.thirdWriteOk);
    EXPECT_EQ(FaultFired(), c.nth <= 4);
    Close(f);
    ClearFault();
    EXPECT_EQ(Slurp(P("f")), c.content);
  }
}

TEST_F(FileIo, ShortReadIsReportedAndCountsOperations) {
  File f;
  ASSERT_TRUE(Create(f, P("r"), false));
  ASSERT_TRUE(Write(f, "0123456789", 10));
  ASSERT_TRUE(Seek(f, 0));
  InjectFault(1, Fault::Short);
  char buf[10];
  EXPECT_FALSE(ReadExact(f, buf, 10));
  ASSERT_TRUE(Seek(f, 0));
  EXPECT_TRUE(ReadExact(f, buf, 10));
  EXPECT_EQ(Operations(), 3);
  InjectFault(1, Fault::Fail);
  EXPECT_FALSE(Close(f));
  EXPECT_FALSE(f.IsOpen()); // the handle is released all the same
}

TEST_F(FileIo, PositionedReadsAndWritesLeaveThePositionAndMeetFaults) {
  File f;
  ASSERT_TRUE(Create(f, P("p"), false));
  ASSERT_TRUE(Write(f, "0123456789", 10));
  ASSERT_TRUE(WriteAt(f, 2, "ab", 2));
  ASSERT_TRUE(WriteAt(f, 12, "z", 1)); // past the end: the gap reads as zeros
  char buf[13];
  ASSERT_TRUE(ReadAt(f, 0, buf, 13));
  EXPECT_EQ(std::string(buf, 13), std::string("01ab456789\0\0z", 13));
  EXPECT_FALSE(ReadAt(f, 10, buf, 4)); // only three bytes there
  // The position stayed after the sequential write.
  ASSERT_TRUE(Write(f, "X", 1));
  ASSERT_TRUE(ReadAt(f, 10, buf, 1));
  EXPECT_EQ(buf[0], 'X');
  ClearFault();
  InjectFault(1, Fault::Short);
  EXPECT_FALSE(WriteAt(f, 0, "wxyz", 4));
  ASSERT_TRUE(ReadAt(f, 0, buf, 4));
  EXPECT_EQ(std::string(buf, 4), "wxab"); // half went out, and the call said it failed
  InjectFault(1, Fault::Short);
  EXPECT_FALSE(ReadAt(f, 0, buf, 4));
  InjectFault(1, Fault::Fail);
  EXPECT_FALSE(WriteAt(f, 0, "....", 4));
  EXPECT_EQ(Operations(), 1);
  ClearFault();
  ASSERT_TRUE(ReadAt(f, 0, buf, 4));
  EXPECT_EQ(std::string(buf, 4), "wxab");
}

TEST_F(FileIo, TempFilesAreUniqueInTheirFolderAndRenameReplaces) {
  { std::ofstream(P("orig")) << "old"; }
  ::chmod(P("orig").c_str(), 0640);
  File a, b;
  std::string pa, pb;
  ASSERT_TRUE(MakeTemp(dir.string(), "pack", a, pa, P("orig")));
  ASSERT_TRUE(MakeTemp(dir.string(), "pack", b, pb));
  EXPECT_NE(pa, pb);
  EXPECT_EQ(fs::path(pa).parent_path(), dir);
  EXPECT_EQ(fs::path(pa).filename().string().rfind("pack", 0), 0u);
  struct stat st;
  ASSERT_EQ(::stat(pa.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  ASSERT_TRUE(Write(a, "new", 3));
  ASSERT_TRUE(Flush(a));
  ASSERT_TRUE(Close(a));
  ASSERT_TRUE(Rename(pa, P("orig")));
  EXPECT_EQ(Slurp(P("orig")), "new");
  Close(b);
  EXPECT_TRUE(Remove(pb));
  EXPECT_FALSE(Remove(pb));
  EXPECT_FALSE(MakeTemp((dir / "nofolder").string(), "x", a, pa));
}

TEST_F(FileIo, ReplaceFileKeepsTheOldOrTheWholeNewContentAtEveryFault) {
  qx::test::ExpectSaveIsCrashSafe(P("data.ini"), "old content", [&] {
    return ReplaceFile(P("data.ini"), [](File& f) {
      // Two writes, so that a fault between them is swept too.
      return Write(f, "new ", 4) && Write(f, "content, longer", 15);
    });
  });
}

TEST_F(FileIo, ReplaceFileKeepsPermissionsAndLeavesNothingWhenTheWriterGivesUp) {
  { std::ofstream(P("kept")) << "old"; }
  ::chmod(P("kept").c_str(), 0640);
  ASSERT_TRUE(ReplaceFile(P("kept"), std::string_view("new")));
  struct stat st;
  ASSERT_EQ(::stat(P("kept").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(Slurp(P("kept")), "new");
  // A new file gets the bits an ordinary create gives (0666 less the umask).
  mode_t mask = ::umask(022);
  ASSERT_TRUE(ReplaceFile(P("fresh"), std::string_view("")));
  ::umask(mask);
  ASSERT_EQ(::stat(P("fresh").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
  EXPECT_EQ(fs::file_size(P("fresh")), 0u);
  // A writer that answers false or throws leaves the old file and no temporary.
  EXPECT_FALSE(ReplaceFile(P("kept"), [](File& f) { return Write(f, "x", 1) && false; }));
  EXPECT_THROW(ReplaceFile(P("kept"),
                           [](File& f) -> bool {
                             Write(f, "partial", 7);
                             throw std::runtime_error("writer failed");
                           }),
               std::runtime_error);
  EXPECT_EQ(Slurp(P("kept")), "new");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
  // A missing folder fails before anything is written.
  EXPECT_FALSE(ReplaceFile(P("nofolder/x"), std::string_view("x")));
  EXPECT_EQ(errno, ENOENT);
}

} // namespace

namespace {

TEST_F(FileIo, PrivateFolderIsTheUsersOwnAndClosedToOthers) {
  auto Mode = [](const std::string& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0u;
  };
  ASSERT_TRUE(MakePrivateFolder(P("new")));
  EXPECT_EQ(Mode(P("new")), 0700u);
  fs::create_directory(P("open"));
  fs::permissions(P("open"), fs::perms::all);
  ASSERT_TRUE(MakePrivateFolder(P("open")));
  EXPECT_EQ(Mode(P("open")), 0700u);
  fs::create_directory_symlink(P("open"), P("link"));
  { std::ofstream(P("file")) << "x"; }
  for (const char* refused : {"link", "file"}) {
    errno = 0;
    EXPECT_FALSE(MakePrivateFolder(P(refused))) << refused;
    EXPECT_EQ(errno, EPERM) << refused;
  }
  InjectFault(1, Fault::Fail);
  EXPECT_FALSE(MakePrivateFolder(P("faulted")));
  EXPECT_FALSE(fs::exists(P("faulted")));
}

// A folder's names: read again whenever the folder changed, kept while its time stands well in
// the past (a name added behind a reset time shows that the listing was kept).
TEST_F(FileIo, FolderNamesFollowTheFolderAndAreKeptWhileItStands) {
  const std::string dir = scratch / "list";
  fs::create_directories(dir);
  auto names = [&] {
    const auto kept = FolderNames(dir);
    auto l = *kept;
    std::sort(l.begin(), l.end());
    return l;
  };
  auto touch = [&](const char* name) { std::ofstream(dir + "/" + name) << "x"; };
  auto setOld = [&](time_t t) {
    timespec times[2] = {{t, 0}, {t, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, dir.c_str(), times, 0), 0);
  };
  touch("a");
  EXPECT_EQ(names(), (std::vector<std::string>{"a"}));
  touch("b"); // a fresh folder time: read again
  EXPECT_EQ(names(), (std::vector<std::string>{"a", "b"}));
  const time_t hourAgo = time(nullptr) - 3600;
  setOld(hourAgo);
  auto first = FolderNames(dir);
  EXPECT_EQ(FolderNames(dir), first); // kept
  touch("c");
  setOld(hourAgo); // the same time as when it was read: the kept listing stands
  EXPECT_EQ(names(), (std::vector<std::string>{"a", "b"}));
  setOld(hourAgo + 1); // any other time: read again
  EXPECT_EQ(names(), (std::vector<std::string>{"a", "b", "c"}));
  fs::remove(dir + "/a"); // the removal gives the folder a new time
  EXPECT_EQ(names(), (std::vector<std::string>{"b", "c"}));
  EXPECT_TRUE(FolderNames(scratch / "none")->empty());
}

} // namespace
