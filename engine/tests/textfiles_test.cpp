// Text files, line and separator splitters, and data-file names.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "talvex/definitions.h"
#include "talvex/runtime.h"
#include "textfiles.h"

extern "C" void newthread(TEngineContext*);
extern "C" void delthread(TEngineContext*);

namespace {

std::vector<std::string> gErrors;
void ShowError(TEngineContext*, int32_t code, const char* m, const char*, QXObject, QXObject, QXObject) {
  gErrors.push_back(std::to_string(code) + " " + (m ? m : ""));
}

class TextFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    gErrors.clear();
    ctx = static_cast<TEngineContext*>(std::calloc(1, sizeof(TEngineContext)));
    ctx->QX_ShowError = ShowError;
    ctx->InterfaceNo = kTalvexInterfaceNo;
    ctx->InstanceName = "TEST";
    defs = talvex::DefaultDefinitionsText();
    ctx->Definitions = defs.c_str();
    newthread(ctx);
    dir = testing::TempDir() + "qx_textfiles_" + std::to_string(getpid()) + "/";
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    delthread(ctx);
    std::free(ctx);
    std::filesystem::remove_all(dir);
  }
  void Put(const std::string& name, const std::string& bytes) { std::ofstream(dir + name, std::ios::binary) << bytes; }
  std::string Get(const std::string& name) {
    std::ifstream in(dir + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  TEngineContext* ctx = nullptr;
  std::string defs, dir;
};

TEST_F(TextFiles, ReadersEndAtCtrlZAndRefuseLargeFiles) {
  std::string text;
  Put("mid.txt",
      "abc\x1a"
      "def");
  EXPECT_TRUE(talvex::ReadTextFile(ctx, dir + "mid.txt", text));
  EXPECT_EQ("abc", text);
  EXPECT_TRUE(talvex::ReadTextFileQuietly(dir + "MID.TXT", text)); // names ignore case
  EXPECT_EQ("abc", text);
  EXPECT_TRUE(talvex::ReadWholeFile(ctx, dir + "mid.txt", text));
  EXPECT_EQ(
      "abc\x1a"
      "de",
      text);
  Put("limit.txt", std::string(65530, 'x'));
  EXPECT_TRUE(talvex::ReadTextFile(ctx, dir + "limit.txt", text));
  EXPECT_EQ(65530u, text.size());
  EXPECT_TRUE(gErrors.empty());

  Put("big.txt", std::string(65531, 'x'));
  EXPECT_FALSE(talvex::ReadTextFile(ctx, dir + "big.txt", text));
  EXPECT_TRUE(text.empty());
  EXPECT_FALSE(talvex::ReadWholeFile(ctx, dir + "big.txt", text));
  EXPECT_FALSE(talvex::ReadTextFile(ctx, dir + "missing.txt", text));
  EXPECT_EQ((std::vector<std::string>{"106 " + dir + "big.txt", "106 " + dir + "big.txt", "71 " + dir + "missing.txt"}),
            gErrors);
  gErrors.clear();
  text = "old";
  EXPECT_FALSE(talvex::ReadTextFileQuietly(dir + "big.txt", text));
  EXPECT_TRUE(text.empty());
  EXPECT_FALSE(talvex::ReadTextFileQuietly(dir + "missing.txt", text));
  EXPECT_TRUE(gErrors.empty());
}

TEST_F(TextFiles, WriteAndAppendEndWithCtrlZ) {
  EXPECT_TRUE(talvex::WriteTextFile(ctx, dir + "w.txt", "x"));
  EXPECT_EQ("x\x1a", Get("w.txt"));
  EXPECT_TRUE(talvex::AppendTextFile(ctx, dir + "w.txt", "abc"));
  EXPECT_EQ("x\r\nabc\x1a", Get("w.txt"));
  EXPECT_TRUE(talvex::WriteTextFile(ctx, dir + "w.txt", "new"));
  EXPECT_EQ("new\x1a", Get("w.txt"));
  EXPECT_TRUE(talvex::AppendTextFile(ctx, dir + "fresh.txt", "abc"));
  EXPECT_EQ("abc\x1a", Get("fresh.txt"));
  EXPECT_TRUE(gErrors.empty());
  EXPECT_FALSE(talvex::WriteTextFile(ctx, dir + "no/such/folder.txt", "x"));
  EXPECT_FALSE(talvex::AppendTextFile(ctx, dir + "no/such/folder.txt", "x"));
  EXPECT_EQ(2u, gErrors.size());
}

TEST(TextSplitters, LinesAndFields) {
  EXPECT_EQ((std::vector<std::string>{"a", "b", "", "c"}), talvex::SplitLines("a\rb\r\n\nc"));
  EXPECT_EQ((std::vector<std::string>{"a", ""}), talvex::SplitLines("a\n\n"));
  EXPECT_EQ((std::vector<std::string>{"abc", "d"}), talvex::SplitLines("abcdef\nd", 3));
  // A character is never cut in half.
  EXPECT_EQ((std::vector<std::string>{"a"}), talvex::SplitLines("a\xC3\xA9", 2));
  EXPECT_EQ(512u, talvex::SplitLines(std::string(600, 'x'))[0].size());
  size_t longest = 0;
  EXPECT_EQ((std::vector<std::string>{"a        b", "cd"}), talvex::SplitLinesExpanded("a\tb\ncd", 0, longest));
  EXPECT_EQ(10u, longest);
  EXPECT_EQ("b", talvex::LineOf("a\r\nb\nc", 2));
  EXPECT_EQ("", talvex::LineOf("a\r\nb\nc", 4));
  EXPECT_EQ("", talvex::LineOf("a", 0));

  struct Case {
    const char* text;
    char sep;
    bool quotes;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {"a,'b,c',d", ',', true, {"a", "'b,c'", "d"}},
      {"a,\"b,c\",d", ',', true, {"a", "\"b,c\"", "d"}},
      {"a,'b,c',d", ',', false, {"a", "'b", "c'", "d"}},
      {"a\t'b\tc'", '\t', true, {"a", "'b", "c'"}},
      {",x,", ',', true, {"", "x", ""}},
      {"", ',', true, {""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.pieces, talvex::SplitAt(c.text, c.sep, c.quotes)) << c.text;
    for (size_t i = 0; i < c.pieces.size(); ++i) EXPECT_EQ(c.pieces[i], talvex::FieldOf(c.text, i, c.sep, c.quotes));
    EXPECT_EQ("", talvex::FieldOf(c.text, c.pieces.size(), c.sep, c.quotes));
  }
}

TEST(TextSplitters, DataFileNames) {
  auto* ctx = static_cast<TEngineContext*>(std::calloc(1, sizeof(TEngineContext)));
  char path[] = "/data/";
  ctx->DataPath = path;
  std::memcpy(ctx->Station, "ST01", 5);
  struct Case {
    const char* name;
    const char* extension;
    const char* file;
  };
  const Case cases[] = {
      {"customer", "DBF", "/data/CUSTOMER.DBF"},
      {"orders.idx  ", "DBF", "/data/ORDERS.IDX"},
      {"sub/orders", "DBF", "SUB/ORDERS.DBF"},
      {"c:list", "TXT", "C:LIST.TXT"},
      {"a..b", "DBF", "/data/A..B.DBF"},
      {"tempfile", "DBF", "/data/TEMPFIST01.DBF"},
      {"temp.x", "DBF", "/data/TEMP.XST01"},
      {"tempfile", "", "/data/TEMPFILE."},
      {"temp.x", "", "/data/TEMP.X"},
      {"   ", "DBF", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.file, talvex::DataFileName(ctx, c.name, c.extension)) << c.name;
  std::free(ctx);
}

} // namespace
