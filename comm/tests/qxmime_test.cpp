// The MIME reader on messages built by Python's email package, the decoders'
// edge cases, and the files of received mail.
#include "comm/qxmime.h"

#include <gtest/gtest.h>
#include <openssl/sha.h>
#include <sys/stat.h>

#include <cstdio>
#include <map>
#include <sstream>

#include "qx/testsupport.h"

namespace {

// Checks the MIME reader on a message that a Python script writes into a scratch folder, and then
// on lines spelled out in the tests. Lines go through ParseMessage into parts, and DecodePart
// turns a part back into bytes. For the Python message those bytes are compared with the size and
// SHA-256 the script printed, which is why the digest is rendered as lower-case hex text. The last
// test stores files on disk and looks at their names, contents and folder rights.
std::string Sha(const std::string& B) {
  unsigned char d[32];
  SHA256(reinterpret_cast<const unsigned char*>(B.data()), B.size(), d);
  char h[65];
  // Size 3 is two digits and a terminating null, which the next round overwrites; the last null
  // lands on h[64].
  for (int i = 0; i < 32; ++i) std::snprintf(h + 2 * i, 3, "%02x", d[i]);
  return std::string(h, 64);
}

TEST(MimeReader, PartsOfAMessageBuiltByPython) {
  qx::test::ScratchDir dir("qxmime");
  std::string cmd =
      "/usr/bin/python3 " + std::string(QX_TEST_SOURCE_DIR) + "/tests/data/makemime.py " + (dir / "m.eml");
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_TRUE(p);
  // Filled from the script's output, one line of name, size and digest per attachment.
  std::map<std::string, std::pair<size_t, std::string>> expected;
  char name[64], sum[80];
  size_t size;
  while (std::fscanf(p, "%63s %zu %79s", name, &size, sum) == 3) expected[name] = {size, sum};
  // pclose waits for the script to exit, so m.eml is complete before it is read below.
  pclose(p);
  // popen succeeds even when the script cannot run, since it starts a shell; an empty map stops
  // the test here.
  ASSERT_EQ(expected.size(), 9u);
  std::vector<std::string> lines = SplitMailLines(qx::test::ReadBytes(dir / "m.eml"));
  TMailParts parts;
  ParseMessage(lines, parts);
  // The alternative container, its two parts, then the nine files.
  ASSERT_EQ(parts.size(), 12u);
  EXPECT_EQ(parts[0]->ContentType, "multipart/alternative");
  EXPECT_FALSE(parts[0]->Boundary.empty());
  EXPECT_EQ(parts[1]->ContentType, "text/plain");
  EXPECT_EQ(parts[1]->Encoding, 3);
  EXPECT_EQ(parts[2]->ContentType, "text/html");
  std::string text;
  EXPECT_TRUE(DecodePart(*parts[1], text, "x"));
  std::string want =
      "Gr\xC3\xBC\xC3\x9F"
      "e aus dem Lager\r\n";
  // Twenty times ten characters make one line of 200 that ends in a space; it must come back
  // unbroken and with that space.
  for (int i = 0; i < 20; ++i) want += "long line ";
  want += "\r\n= sign and tab\tend\r\n";
  EXPECT_EQ(text, want);
  EXPECT_EQ(parts[1]->SavedPath, "x");
  EXPECT_EQ(parts[1]->FirstLine, -1);
  for (size_t i = 3; i < parts.size(); ++i) {
    TMailPiece& a = *parts[i];
    // Asserted before the lookups below, because operator[] would quietly add an entry of size 0
    // for an unknown name.
    ASSERT_TRUE(expected.count(a.FileName)) << a.FileName;
    EXPECT_TRUE(a.IsAttachment);
    EXPECT_EQ(a.Encoding, 2);
    std::string bytes;
    EXPECT_TRUE(DecodePart(a, bytes, ""));
    EXPECT_EQ(bytes.size(), expected[a.FileName].first) << a.FileName;
    EXPECT_EQ(Sha(bytes), expected[a.FileName].second) << a.FileName;
  }
}

TEST(MimeReader, SplittingRules) {
  // Preamble and epilogue belong to no part; a missing closing line runs the last part to the end;
  // a part without a file name but marked inline is an attachment with an empty name.
  std::vector<std::string> m = {"Mime-Version: 1.0",
                                "Content-Type: multipart/mixed;",
                                " boundary=\"b1\"",
                                "",
                                "preamble",
                                "--b1",
                                "Content-Type: text/plain",
                                "",
                                "one",
                                "--b1",
                                "Content-Disposition: inline",
                                "Content-Transfer-Encoding: base64",
                                "",
                                "TWFu",
                                "--b1--",
                                "epilogue"};
  TMailParts parts;
  ParseMessage(m, parts);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0]->BodyLines, std::vector<std::string>{"one"});
  std::string one;
  EXPECT_TRUE(DecodePart(*parts[0], one, ""));
  EXPECT_EQ(one, "one"); // the line break before the delimiter is the delimiter's
  EXPECT_TRUE(parts[1]->IsAttachment);
  EXPECT_EQ(parts[1]->FileName, "");
  EXPECT_EQ(parts[1]->BodyLines, std::vector<std::string>{"TWFu"});
  // Drops the epilogue and then the closing delimiter, so "more" falls into the still open last
  // part.
  m.pop_back();
  m.pop_back();
  m.push_back("more");
  ParseMessage(m, parts);
  // The same list is passed again and still holds two parts, not four: ParseMessage replaces what
  // was there.
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[1]->BodyLines, (std::vector<std::string>{"TWFu", "more"}));
  // Not MIME 1.0, or no boundary: no parts.
  m[0] = "Mime-Version: 2.0";
  ParseMessage(m, parts);
  EXPECT_TRUE(parts.empty());
  // The parameter name matches in any case, blanks around "=" are skipped, and the quotes go while
  // the blank inside them stays.
  EXPECT_EQ(BoundaryParameter("multipart/mixed; BOUNDARY = \"x y\"; charset=a"), "x y");
  EXPECT_EQ(EncodingIndex(" base64 "), 2);
  EXPECT_EQ(EncodingIndex("x-uuencode"), 6);
  // A malformed base64 body: what came before stays, the decoding answers false.
  TMailPiece bad;
  bad.Encoding = 2;
  // TWFu is a full group and decodes to "Man"; TW is half a group without padding, which makes the
  // call fail.
  bad.BodyLines = {"TWFuTW"};
  std::string out;
  EXPECT_FALSE(DecodePart(bad, out, ""));
}

TEST(MailFiles, NewNamesNeverOverwriteAndTheFolderIsPrivate) {
  qx::test::ScratchDir dir("qxmailfiles");
  std::string a = StoreNewFile(dir.Path(), "MSG", 1, "", "one\r\n");
  std::string b = StoreNewFile(dir.Path(), "MSG", 1, "", "two\r\n");
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  EXPECT_NE(a, b);
  EXPECT_EQ(qx::test::ReadBytes(a), "one\r\n");
  EXPECT_EQ(qx::test::ReadBytes(b), "two\r\n");
  std::string base = a.substr(a.rfind('/') + 1);
  // Prefix 3, a varying middle of 5, "Num" 3 and the number padded to 4 digits: 15 characters, so
  // substr(8) starts at "Num".
  EXPECT_EQ(base.size(), 3u + 5 + 3 + 4);
  EXPECT_EQ(base.substr(0, 3), "MSG");
  EXPECT_EQ(base.substr(8), "Num0001");
  std::string att = StoreNewFile(dir.Path() + "/", "MSG", 2, "ATT0003", "x");
  EXPECT_EQ(att.substr(att.size() - 14), "Num0002ATT0003");
  EXPECT_EQ(MailFolder(dir.Path()), dir.Path());
  // Points the fallback for a missing folder into the scratch directory.
  setenv("TMPDIR", dir.Path().c_str(), 1);
  std::string priv = MailFolder(dir / "missing");
  unsetenv("TMPDIR");
  struct stat st {};
  ASSERT_EQ(stat(priv.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(st.st_uid, getuid());
}

} // namespace
