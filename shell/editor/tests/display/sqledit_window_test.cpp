// The SQL editor as a person meets it: typed into with real keys on a virtual display, keywords,
// symbols and strings take their colours as they are typed.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "qx/testsupport.h"
#include "qx/xsession.h"

namespace {

using qx::test::XSession;

std::string ReadAll(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  std::ostringstream S;
  S << In.rdbuf();
  return S.str();
}

TEST(SqlEditOnADisplay, TypedKeywordsSymbolsAndStringsTakeTheirColours) {
  XSession Probe;
  QX_REQUIRE_XSESSION(Probe);
  qx::test::ScratchDir Scratch("sqledit");
  XSession S;
  const std::string Out = Scratch / "colours.txt";
  ASSERT_GT(S.Start({std::string(QX_BIN_DIR) + "/sqledit", Out}, Scratch.Path()), 0);
  const std::string Window = S.WaitForWindow("^SQL Editor$");
  ASSERT_FALSE(Window.empty());
  ASSERT_TRUE(S.Focus(Window));
  S.Xdo({"type", "--delay", "20", "select name from t where x = 'a b' and y"});
  const std::string Expected =
      "select name from t where x = 'a b' and y\n"
      "kkkkkk......kkkk...kkkkk...y.sssss.kkk..";
  EXPECT_TRUE(XSession::WaitFor([&] { return ReadAll(Out) == Expected; })) << ReadAll(Out);
  // A space typed inside a keyword splits it: "fr om" is no keyword.
  S.Xdo({"key", "--clearmodifiers", "Home"});
  for (int I = 0; I < 14; ++I) S.Xdo({"key", "--clearmodifiers", "Right"});
  S.Xdo({"type", " "});
  const std::string Split =
      "select name fr om t where x = 'a b' and y\n"
      "kkkkkk..............kkkkk...y.sssss.kkk..";
  EXPECT_TRUE(XSession::WaitFor([&] { return ReadAll(Out) == Split; })) << ReadAll(Out);
  EXPECT_TRUE(S.Screenshot("sqledit_typed.png"));
}

} // namespace
