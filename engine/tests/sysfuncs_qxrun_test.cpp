// File, library, program and memory built-ins end to end: programs run by
// qxrun in a temporary folder, their output compared line by line.
#include <gtest/gtest.h>

#include "commandoutput.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

namespace {

// QX_BIN_DIR has to come from the build as a string literal. The result is not quoted, so a shell
// command that uses it must add the quotes, as command() does.
std::string qxrun() { return std::string(QX_BIN_DIR) + "/qxrun"; }

// gtest builds a new fixture object for each test, so dir_ starts out empty and no test sees the
// files of another.
class SysQxrun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (access(qxrun().c_str(), X_OK) != 0) GTEST_SKIP() << "qxrun not built";
    char tmpl[] = "/tmp/qxsysXXXXXX";
    // mkdtemp fills in the X's in place, hence the writable array. dir_ is set only after it
    // succeeded, so a non-empty dir_ means the folder was created.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    // TearDown runs after a skipped or failed SetUp too; dir_ is then still empty and there is
    // nothing to remove.
    if (!dir_.empty()) std::system(("rm -rf '" + dir_ + "'").c_str());
  }

  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  void write(const std::string& name, const std::string& bytes) const {
    // The temporary stream is closed at the end of the statement, so the bytes are in the file
    // before a program is started on it.
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
  // A missing file reads as an empty string, just like an empty one; tests that care about the
  // difference ask exists().
  std::string read(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool exists(const std::string& name) const {
    struct stat st;
    return stat(path(name).c_str(), &st) == 0;
  }
  // The command that runs the program `name` in the folder.
  std::string command(const std::string& name) const {
    // The cd makes relative names in a program resolve inside dir_. `name` goes to the shell
    // unquoted, so it must hold no spaces or shell characters. FoldersPatternsAndEnvironment reads
    // QXSYS_PROBE back.
    return "cd '" + dir_ + "' && QXSYS_PROBE='probe value' '" + qxrun() + "' " + name + " 2>&1";
  }
  // Runs the program text; answers its output (standard error after it).
  std::string run(const std::string& program, const std::string& name = "t.prg") {
    // Each run overwrites the program file but leaves the other files alone, so a later run in the
    // same test goes on from what an earlier one stored.
    write(name, program);
    return CommandOutput(command(name));
  }

  std::string dir_;
};

TEST_F(SysQxrun, FileHandles) {
  write("data.txt", "hello world");
  // The third argument of FWRITE limits the bytes: 0 writes all of 'HELLO', 1 writes just the X of
  // 'XYZ'. Position 6 plus the relative seek of 1 gives 7. After FCLOSE the same handle reads as
  // empty text instead of raising an error.
  EXPECT_EQ(run("h = FOPEN('data.txt')\n"
                "? h > 0\n"
                "? FREAD(h, 5)\n"
                "? FTELL(h)\n"
                "? FREAD(h, 0)\n"
                "? FSEEK(h, -5, 2)\n"
                "? FREAD(h, 100)\n"
                "? FSEEK(h, 0, 0)\n"
                "? FWRITE(h, 'HELLO', 0)\n"
                "? FWRITE(h, 'XYZ', 1)\n"
                "? FSEEK(h, 1, 1)\n"
                "FCLOSE(h)\n"
                "? FREAD(h, 3)\n"
                "? FILESIZE('data.txt')\n"),
            "T\nhello\n5\n\n6\nworld\n0\n5\n1\n7\n\n11\n");
  EXPECT_EQ(read("data.txt"), "HELLOXworld");
}

// Handles are the engine's own: one not opened by FOPEN reaches no descriptor
// of the process (1 and 2 are its standard streams).
TEST_F(SysQxrun, HandlesNotOpenedReachNothing) {
  // command() merges standard error into the output, so a 'leak' written to either stream would
  // show up here and break the exact comparison.
  EXPECT_EQ(run("? FWRITE(1, 'leak', 0)\n? FWRITE(2, 'leak', 0)\n? FTELL(1)\n? FSEEK(2, 0, 0)\n"), "0\n0\n-1\n-1\n");
}

TEST_F(SysQxrun, FileErrors) {
  // Arguments out of range are errors even on a handle that is not open: FSEEK(1, 0, 3) gives
  // Error 80, while a valid seek on unopened handle 2 just answers -1 in the test above.
  struct Case {
    const char* program;
    const char* error;
  } cases[] = {
      {"? FOPEN('missing.txt')", "Error 71"},
      {"? FREAD(0, 1)", "Error 80"},
      {"? FREAD(1, 65531)", "Error 80"},
      {"? FWRITE(255, 'a', 0)", "Error 80"},
      {"? FSEEK(1, 0, 3)", "Error 80"},
      {"? FTELL(-1)", "Error 80"},
      {"FCLOSE()", "Error 121"},
      {"? MEMOREAD('missing.txt')", "Error 71"},
  };
  for (const auto& c : cases) {
    std::string out = run(c.program);
    EXPECT_NE(out.find(c.error), std::string::npos) << c.program << "\n" << out;
  }
  // 65531 is also the length FREAD refuses in the table above. What is pinned is that this size
  // fails, not which size is the largest accepted.
  write("big.txt", std::string(65531, 'x'));
  EXPECT_NE(run("? MEMOREAD('big.txt')").find("Error 106"), std::string::npos);
}

TEST_F(SysQxrun, MemoFiles) {
  write("plain.txt", "no end byte");
  EXPECT_EQ(run("MEMOAPPE('m.txt', 'one')\n"
                "MEMOAPPE('m.txt', 'two')\n"
                "? MEMOREAD('m.txt')\n"
                "? MEMOREAD('plain.txt')\n"
                "MEMOWRITE('w.txt', 'abc')\n"
                "? LEN(MEMOREAD('w.txt'))\n"),
            "one\r\ntwo\nno end byte\n3\n");
  // The file ends in one 0x1A byte. The second MEMOAPPE replaces that byte with CR LF, the new
  // text and a new end byte. MEMOREAD leaves it out, so 'abc' has length 3 although w.txt holds 4
  // bytes.
  EXPECT_EQ(read("m.txt"), "one\r\ntwo\x1a");
  EXPECT_EQ(read("w.txt"), "abc\x1a");
}

TEST_F(SysQxrun, FoldersPatternsAndEnvironment) {
  write("a1.tmp", "x");
  write("B2.TMP", "y");
  write(".hidden.tmp", "z");
  write("keep.txt", "k");
  // Patterns match without regard to case, and a "C:" prefix or backslashes still lead into the
  // current folder. The second FILE('*.TMP') answers F although .hidden.tmp is still there:
  // wildcards pass over names that start with a point.
  EXPECT_EQ(run("? FILE('*.TMP')\n"
                "? FILE('C:A?.TMP')\n"
                "? FILE('nothing*.dat')\n"
                "DELFILE('*.tmp')\n"
                "? FILE('*.TMP')\n"
                "MAKEDIR('C:ab\\two\\three\\')\n"
                "MEMOWRITE('ab\\two\\three\\f.txt', 'deep')\n"
                "? MEMOREAD('ab/two/three/f.txt')\n"
                "? GETENV('qxsys_probe')\n"
                "? OS()\n"),
            "T\nT\nF\nF\ndeep\nprobe value\n1\n");
  EXPECT_TRUE(exists(".hidden.tmp"));
  EXPECT_TRUE(exists("keep.txt"));
}

TEST_F(SysQxrun, DiskSpaceIsSixtyFourBit) {
  std::string out = run("? INT(DISKSPACE('C') / 1048576)\n? ISREADY('c')\n");
  struct statvfs fs;
  // The comparison relies on drive C standing for the file system that holds the program's folder.
  ASSERT_EQ(statvfs(dir_.c_str(), &fs), 0);
  // f_bavail counts the blocks open to unprivileged users, in units of f_frsize; f_bfree would
  // include the reserved ones and give a larger figure.
  double mib = double(fs.f_bavail) * double(fs.f_frsize) / 1048576.0;
  size_t end = out.find('\n');
  ASSERT_NE(end, std::string::npos) << out;
  // Within 256 MiB of what the system says: a 32-bit count would lose whole 4 GiB.
  EXPECT_NEAR(std::atof(out.substr(0, end).c_str()), mib, 256.0) << out;
  EXPECT_EQ(out.substr(end + 1), "T\n");
}

// CALL of C library procedures with their signature texts.
TEST_F(SysQxrun, CallLibc) {
  // After the digit, the first letter of a signature is the result and the rest are the arguments:
  // '1**L' takes a text and a number and returns a pointer, which comes back as the text it points
  // to. 61 is '=', hence "=def".
  EXPECT_EQ(run("h = LOAD('libc.so.6')\n"
                "? h > 0\n"
                "? CALL(h, 'strlen', '1L*', 'hello')\n"
                "? CALL(h, 'labs', '1LL', -42)\n"
                "? CALL(h, 'toupper', '1LL', 97)\n"
                "? CALL(h, 'toupper', '5CC', 98)\n"
                "? CALL(h, 'getpid', '1L') > 0\n"
                "? CALL(h, 'strchr', '1**L', 'abc=def', 61)\n"
                "? RELEASE(h)\n"
                "? RELEASE(0)\n"),
            "T\n5\n42\n65\n66\nT\n=def\n1\n0\n");
}

TEST_F(SysQxrun, CallErrors) {
  struct Case {
    const char* program;
    const char* error;
    const char* detail;
  } cases[] = {
      {"? CALL(12345, 'strlen', '1L*', 'x')", "Error 96", "Handle Not Found"},
      {"h = LOAD('libc.so.6')\n? CALL(h, '', '1L')", "Error 96", "Module Not Define"},
      {"h = LOAD('libc.so.6')\n? CALL(h, 'strlen', '')", "Error 96", "Argment Not Define"},
      {"h = LOAD('libc.so.6')\n? CALL(h, 'no_such_proc', '1L')", "Error 97", "no_such_proc"},
      {"h = LOAD('libc.so.6')\n? CALL(h, 'strlen', '1LX', 1)", "Error 96", "Parameters Mismatch"},
      {"h = LOAD('libc.so.6')\n? CALL(h, 'strlen', '1L*')", "Error 96", "Parameters Mismatch"},
      {"h = LOAD('libc.so.6')\nRELEASE(h)\n? CALL(h, 'strlen', '1L*', 'x')", "Error 96", "Handle Not Found"},
      {"? RELEASE(999)", "Error 95", ""},
      {"? LOAD('nosuchlib')", "Error 94", "nosuchlib.DLL"},
  };
  for (const auto& c : cases) {
    std::string out = run(c.program);
    EXPECT_NE(out.find(c.error), std::string::npos) << c.program << "\n" << out;
    // An empty detail is found in every text, so RELEASE(999) is checked by its code alone. The
    // other details must match the engine's messages letter by letter.
    EXPECT_NE(out.find(c.detail), std::string::npos) << c.program << "\n" << out;
  }
}

// A library planted in the current folder is never loaded by a bare name,
// and a .DLL name maps to its shared-object name.
TEST_F(SysQxrun, LoadIgnoresTheCurrentFolder) {
  // Any real shared object will do. The fixed path is tried first, then the place ldconfig reports
  // for libm.so.6.
  std::system(("cp /lib/x86_64-linux-gnu/libm.so.6 '" + path("libplanted.so") +
               "' 2>/dev/null || cp "
               "$(ldconfig -p | awk '/libm.so.6 /{print $NF; exit}') '" +
               path("libplanted.so") + "'")
                  .c_str());
  // Without the planted file the loads below would fail simply because nothing is there, and the
  // test would pass without proving anything.
  ASSERT_TRUE(exists("libplanted.so"));
  std::string out = run("? LOAD('PLANTED')\n");
  EXPECT_NE(out.find("Error 94"), std::string::npos) << out;
  EXPECT_NE(out.find("PLANTED.DLL"), std::string::npos) << out;
  out = run("? LOAD('libplanted.so')\n");
  EXPECT_NE(out.find("Error 94"), std::string::npos) << out;
  // Named with its folder, relative to the program's folder, it is not the current folder either.
  out = run("? LOAD('./libplanted.so')\n");
  EXPECT_NE(out.find("Error 94"), std::string::npos) << out;
  // An absolute path is what the program asked for.
  out = run("? LOAD('" + path("libplanted.so") + "') > 0\n");
  EXPECT_EQ(out, "T\n");
  // libm.so.6 under its .DLL name: "M.DLL" maps to libm.so.
  out = run("? LOAD('M.DLL') > 0\n");
  // A system may have libm.so.6 but no plain libm.so, so Error 94 is accepted here; any other
  // outcome must be a working handle.
  if (out.find("Error 94") == std::string::npos) { EXPECT_EQ(out, "T\n"); }
}

// RUN starts the program without a shell: ';' and '$()' are plain text.
TEST_F(SysQxrun, RunWithoutShell) {
  // The command line is split at blanks, so the first touch gets four names: "a.txt;touch",
  // "b.txt", "$(touch" and "c.txt)". Double quotes keep "d e.txt" together as one name.
  run("RUN('touch a.txt;touch b.txt $(touch c.txt)')\nWRUN('touch \"d e.txt\"', 'T')\n");
  // The started programs may outlive qxrun, so their files are polled for, up to 50 times 50 ms.
  for (int i = 0; i < 50 && !(exists("a.txt;touch") && exists("d e.txt")); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(exists("a.txt;touch"));
  EXPECT_TRUE(exists("b.txt"));
  EXPECT_TRUE(exists("$(touch"));
  EXPECT_TRUE(exists("c.txt)"));
  EXPECT_TRUE(exists("d e.txt"));
  // A shell would have created a.txt and c.txt, so their absence shows that none took part.
  EXPECT_FALSE(exists("a.txt"));
  EXPECT_FALSE(exists("c.txt"));
}

TEST_F(SysQxrun, PeekPokeMemcpyStayInTheValue) {
  // Offsets count from 0, and the zero byte right after a text can be read: PEEK(x, 3) of 'ABC' is
  // 0. A number is seen as its 8-byte little-endian double; 1 is 0x3FF0000000000000, so byte 7 is
  // 0x3F, or 63.
  EXPECT_EQ(run("x = 'ABC'\n"
                "? PEEK(x, 1)\n"
                "POKE(x, 0, 97)\n"
                "? x\n"
                "? PEEK(x, 3)\n"
                "y = 'xyz'\n"
                "MEMCPY(y, x, 2)\n"
                "? y\n"
                "n = 1\n"
                "? PEEK(n, 7)\n"),
            "66\naBC\n0\naBz\n63\n");
  // These go one step past each limit. The end byte can be peeked but not poked, and MEMCPY is
  // held to the target's length: 3 bytes do not fit 'AB' although the source has 6.
  const char* refused[] = {"x = 'ABC'\n? PEEK(x, 4)", "x = 'ABC'\n? PEEK(x, -1)", "x = 'ABC'\nPOKE(x, 3, 65)",
                           "n = 1\n? PEEK(n, 8)", "x = 'AB'\ny = 'ABCDEF'\nMEMCPY(x, y, 3)"};
  for (const char* p : refused) {
    std::string out = run(p);
    EXPECT_NE(out.find("Error 121"), std::string::npos) << p << "\n" << out;
  }
}

TEST_F(SysQxrun, AutoidSequences) {
  EXPECT_EQ(run("? AUTOID('id.cfg')\n? AUTOID('id.cfg')\n"), "001\n002\n");
  write("t.cfg", "009");
  write("z.cfg", "00Z");
  write("f.cfg", "999");
  // By default a place counts 0-9 and then A-Z, so 009 becomes 00A and 00Z carries to 010. With
  // 'F' it counts in decimal, and 999 wraps to 001, not 000.
  EXPECT_EQ(run("? AUTOID('t.cfg')\n? AUTOID('z.cfg')\n? AUTOID('f.cfg', 3, 'F')\n"), "00A\n010\n001\n");
  EXPECT_NE(run("? AUTOID('w.cfg', 0)").find("Error 122"), std::string::npos);
  EXPECT_NE(run("? AUTOID('w.cfg', 21)").find("Error 122"), std::string::npos);
}

// Two processes take identifiers from one file while a third holds its lock
// for a while: every identifier is handed out once.
TEST_F(SysQxrun, AutoidNeverRepeatsAcrossProcesses) {
  write("race.cfg", "0000");
  std::string program = "i = 0\nDO WHILE i < 40\n  i = i + 1\n  ? AUTOID('race.cfg', 4, 'F')\nENDDO\n";
  write("p1.prg", program);
  write("p2.prg", program);
  // The lock is taken before either program starts, so both meet a locked file at their first
  // AUTOID.
  int fd = open(path("race.cfg").c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX), 0);
  FILE* a = popen(command("p1.prg").c_str(), "r");
  FILE* b = popen(command("p2.prg").c_str(), "r");
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  // The explicit unlock matters: the children inherited this descriptor through popen, and a flock
  // lasts until it is released or every copy is closed. close() alone would leave the file locked.
  flock(fd, LOCK_UN);
  close(fd);
  std::set<std::string> ids;
  size_t lines = 0;
  // Reading one pipe after the other cannot stall the second program, since its 40 short lines fit
  // in the pipe's buffer.
  for (FILE* p : {a, b}) {
    char line[256];
    while (std::fgets(line, sizeof line, p)) {
      ++lines;
      ids.insert(line);
    }
    pclose(p);
  }
  // The set drops duplicates, so 80 lines and 80 entries together mean no identifier came twice.
  // All have four digits, so text order is number order and the ends of the set show the range
  // 0001 to 0080.
  EXPECT_EQ(lines, 80u);
  EXPECT_EQ(ids.size(), 80u);
  EXPECT_EQ(*ids.begin(), "0001\n");
  EXPECT_EQ(*ids.rbegin(), "0080\n");
  EXPECT_EQ(read("race.cfg"), "0080");
}

// WHLP hands the help viewer a file address; qxrun's viewer prints it.
TEST_F(SysQxrun, HelpOpensTheFileAtAKeywordOrItsContents) {
  mkdir(path("sub.d").c_str(), 0755);
  for (const char* f : {"HELPFILE.HLP", "my guide.html", "sub.d/MAN.HLP", "manual.txt"}) write(f, "help");
  // The folder's name holds only letters, digits and slashes, so it appears in the address
  // unescaped, unlike the blank in "my guide.html".
  const std::string url = "Help: file://" + dir_ + "/";
  struct Case {
    const char* call;
    std::string output;
  } cases[] = {
      {"WHLP('HELPFILE', '')", url + "HELPFILE.HLP\n"},
      {"WHLP('helpfile', 'Seek')", url + "HELPFILE.HLP\n"}, // a .HLP file has no keyword address
      {"WHLP('My Guide.HTML', 'Seek & find')", url + "my%20guide.html?search=Seek%20%26%20find\n"},
      {"WHLP('my guide.html', '')", url + "my%20guide.html\n"},
      {"WHLP('SUB.D/man', '')", url + "sub.d/MAN.HLP\n"}, // a folder's point is no extension
      {"WHLP('MANUAL.TXT', '')", url + "manual.txt\n"},   // a name with an extension keeps it
      {"WHLP('NOFILE', 'x')", ""},                        // no file: nothing opens, the program goes on
      {"WHLP('', '')", ""},
      {"WHLP('HELPFILE')", "Error 121: Invalid Argument. WHLP\n"},
      {"WHLP('HELPFILE', 1)", "Error 91"},
  };
  for (const auto& c : cases) {
    std::string out = run(std::string(c.call) + "\n? 'next'\n");
    // An expected text starting with "Error" needs to match only the start of the output, so
    // "Error 91" can leave out the message. Other cases are compared whole, and the trailing
    // "next" proves the program went on.
    if (c.output.rfind("Error", 0) == 0)
      EXPECT_EQ(out.find(c.output), 0u) << c.call << "\n" << out;
    else
      EXPECT_EQ(out, c.output + "next\n") << c.call;
  }
}

} // namespace
