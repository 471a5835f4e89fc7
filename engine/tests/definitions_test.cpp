// The definitions text: default rows, rendering, reading, and what the
// compilers take from it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "compiler.h"
#include "talvex/definitions.h"
#include "talvex/runtime.h"

extern "C" void newthread(TEngineContext*);
extern "C" void delthread(TEngineContext*);

namespace {

TEST(Definitions, DefaultRowsAndText) {
  const auto& rows = talvex::DefaultSyntaxRows();
  ASSERT_EQ(206u, rows.size());
  EXPECT_STREQ("memvar1 = memvar2", rows[0].commandForm);
  EXPECT_STREQ("INTCASE(4,\"\",endc)", rows[107].functionForm);
  EXPECT_STREQ("ZAP()", rows[205].functionForm);
  std::string text = talvex::DefaultDefinitionsText();
  EXPECT_EQ(0u, text.rfind("[COMMAND SYNTAX]\r\n", 0));
  // Every line is padded to the longest command form.
  size_t width = 0;
  for (const auto& r : rows) width = std::max(width, std::string(r.commandForm).size());
  EXPECT_NE(std::string::npos, text.find("\r\nZAP" + std::string(width - 3, ' ') + " :ZAP()\r\n"));
  std::string withDefines = talvex::DefinitionsText({{"PI", "3.14"}, {"GREETING", "'hi'"}}, {{"BELL", "TONE()"}});
  EXPECT_EQ("[DEFINE]\r\nPI       :3.14\r\nGREETING :'hi'\r\n\r\n[COMMAND SYNTAX]\r\nBELL :TONE()\r\n", withDefines);
}

TEST(Definitions, WordSplitter) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"X = Y + 1", {"X =", "Y + 1"}},
      {"SAY -1", {"SAY", "-1"}},
      {"A,B", {"A", "B"}},
      {"'a b' c", {"'a b'", "c"}},
      {"IF n = 5", {"IF", "n = 5"}},
      {"APPEND FROM file IN da :APPEND(\"file\",\"da\")",
       {"APPEND", "FROM", "file", "IN", "da", ":APPEND(\"file\",\"da\")"}},
      {"x ^ y", {"x ^ y"}},
      {"DO WHILE .T.", {"DO", "WHILE", ".T."}},
      // Empty words keep the columns of a row, except before a comma after a blank.
      {"A,,B", {"A", "", "B"}},
      {"A\t\tB", {"A", "", "B"}},
      {"A , B", {"A", "B"}},
      {",A", {"", "A"}},
      // A double quote after = > < $ with another one later does not close; the
      // next one clears that mark and the one after it closes.
      {"? \"a=\" b\" c\" d", {"?", "\"a=\" b\" c\"", "d"}},
      {"X \"a=\",b", {"X", "\"a=\"", "b"}},
      {"X \"a=\" b", {"X", "\"a=\"", "b"}},
      {"X \"\" y \"z\" w", {"X", "\"\" y \"z\"", "w"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> w;
    EXPECT_FALSE(talvex::SplitWords(c.line, w)) << c.line;
    EXPECT_EQ(c.words, w) << c.line;
  }
  std::vector<std::string> w;
  EXPECT_TRUE(talvex::SplitWords("? 'open", w));
}

// Reads a definitions text for one test and puts the defaults back after it.
class CustomDefinitions : public ::testing::Test {
 protected:
  void SetUp() override {
    ctx = static_cast<TEngineContext*>(std::calloc(1, sizeof(TEngineContext)));
    ctx->InterfaceNo = kTalvexInterfaceNo;
    ctx->InstanceName = "DEFS";
    ctx->QX_GetProgram = [](TEngineContext*, const char*, const char*, int32_t) -> const char* { return ""; };
    newthread(ctx);
    std::string text =
        "[DEFINE]\r\nLONGDEFINENAME15 :42\r\nGREETING :'hello'\r\n"
        "[DLL FUNCTION]\r\nMSGBOX user32 i\r\nBEEPER kernel32 i\r\n"
        "[COMMAND SYNTAX]\r\nmemvar1 = memvar2 :ASSIGN(memvar1,memvar2)\r\n"
        "BELL :TONE()\r\nSHOUT exp :INTSAY(0,1,0,exp)\r\n";
    talvex::ReadDefinitions(text);
  }
  void TearDown() override {
    talvex::ReadDefinitions(talvex::DefaultDefinitionsText());
    delthread(ctx);
    std::free(ctx);
  }
  std::string Compile(const char* src) { return ctx->ENG_qxintcompile(ctx, src, "F"); }
  TEngineContext* ctx = nullptr;
};

TEST_F(CustomDefinitions, DefinesSyntaxRowsAndLibraryFunctions) {
  const auto& defs = talvex::Definitions();
  EXPECT_EQ("LONGDEFINENA,GREETING    ,", defs.defineIndex);
  EXPECT_EQ("3.ASSIGN\t@0.X\t'hello'\n2.NONE\tX\n2.OBJ", Compile("x = GREETING"));
  EXPECT_EQ("3.ASSIGN\t@0.X\t42\n2.NONE\tX\n2.OBJ", Compile("x = LONGDEFINENA"));
  EXPECT_EQ("170.TONE\n2.NONE\n2.OBJ", Compile("BELL"));
  EXPECT_EQ("4.INTSAY\t|0\t|1\t|0\t|5\n2.NONE\n2.OBJ", Compile("SHOUT 5"));
  EXPECT_EQ("3.ASSIGN\t@0.X\t\\A,14.BEEPER:  2,|1\a\n2.NONE\tX\n2.OBJ", Compile("x = BEEPER(1)"));
}

} // namespace
