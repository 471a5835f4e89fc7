// The program editor's text control driven by the real mouse on a virtual
// display (the procedit harness of tools/): a drag down the margin selects
// whole lines, and a cell dragged from a string grid lands at the drop point
// while the clipboard keeps what another program put there.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "qx/testsupport.h"
#include "qx/xsession.h"

namespace {

using qx::test::XSession;

struct TWhere {
  std::map<std::string, std::pair<int, int>> At;
  std::pair<int, int> operator[](const std::string& Key) const { return At.at(Key); }
};

std::string ReadAll(const std::string& File) {
  std::ifstream In(File, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(In), {});
}

bool ReadWhere(const std::string& File, TWhere& W) {
  std::istringstream In(ReadAll(File));
  for (std::string Word; In >> Word;) {
    std::string Key = Word;
    if (Word == "line") {
      In >> Word;
      Key += " " + Word;
    }
    int X = 0, Y = 0;
    In >> X >> Y;
    W.At[Key] = {X, Y};
  }
  return W.At.count("cell") == 1;
}

class ProcEditOnADisplay : public ::testing::Test {
 protected:
  qx::test::ScratchDir Scratch{"proceditx"};
  XSession S;
  TWhere Where;
  std::string Out, Window;
  void Start() {
    Out = Scratch / "state.txt";
    ASSERT_GT(S.Start({std::string(QX_BIN_DIR) + "/procedit", Out}, Scratch.Path()), 0);
    Window = S.WaitForWindow("^Procedure Text$");
    ASSERT_FALSE(Window.empty());
    ASSERT_TRUE(XSession::WaitFor([&] { return ReadWhere(Out + ".where", Where); }));
  }
  // Coordinates inside the harness's window.
  void Move(std::pair<int, int> P) {
    S.Xdo({"mousemove", "--sync", "--window", Window, std::to_string(P.first), std::to_string(P.second)});
  }
  // Waits until the harness reports the state; answers the last one read.
  std::string WaitState(const std::string& Want) {
    std::string Got;
    XSession::WaitFor([&] { return (Got = ReadAll(Out)) == Want; }, std::chrono::seconds(10));
    return Got;
  }
};

TEST_F(ProcEditOnADisplay, AMarginDragSelectsWholeLines) {
  QX_REQUIRE_XSESSION(S);
  Start();
  const std::string Text = "first\r\nsecond\r\nthird\r\nfourth\r\nfifth";
  Move(Where["line 1"]);
  S.Xdo({"mousedown", "1"});
  Move({Where["line 2"].first, Where["line 2"].second});
  Move(Where["line 3"]);
  S.Xdo({"mouseup", "1"});
  // From the start of "second" to the start of "fourth".
  EXPECT_EQ(WaitState("7 15\n" + Text), "7 15\n" + Text);
  EXPECT_TRUE(S.Screenshot("procedit_margin_drag.png"));
  // Upwards from "fourth" to "first".
  Move(Where["line 3"]);
  S.Xdo({"mousedown", "1"});
  Move(Where["line 2"]);
  Move(Where["line 0"]);
  S.Xdo({"mouseup", "1"});
  EXPECT_EQ(WaitState("0 22\n" + Text), "0 22\n" + Text);
}

TEST_F(ProcEditOnADisplay, AGridCellDropsAtTheDropPointAndTheClipboardStays) {
  QX_REQUIRE_XSESSION(S);
  Start();
  // Another program owns the clipboard (until the session stops it).
  const std::string Kept = Scratch / "kept.txt";
  std::ofstream(Kept, std::ios::binary) << "kept";
  ASSERT_GT(S.Start({"xclip", "-quiet", "-selection", "clipboard", "-i", Kept}), 0);
  std::string Clip;
  ASSERT_TRUE(XSession::WaitFor([&] {
    S.Run({"xclip", "-selection", "clipboard", "-o"}, &Clip);
    return Clip == "kept";
  }));
  auto [CX, CY] = Where["cell"];
  Move({CX, CY});
  S.Xdo({"mousedown", "1"});
  for (int Step = 1; Step <= 4; ++Step) Move({CX - Step * 6, CY + Step});
  auto [EX, EY] = Where["end0"];
  Move({EX + 10, EY});
  Move({EX, EY});
  S.Xdo({"mouseup", "1"});
  const std::string Want =
      "first"
      "nTotal\r\nsecond\r\nthird\r\nfourth\r\nfifth";
  std::string Got;
  XSession::WaitFor(
      [&] {
        Got = ReadAll(Out);
        return Got.find(Want) != std::string::npos;
      },
      std::chrono::seconds(10));
  EXPECT_NE(Got.find(Want), std::string::npos) << Got;
  EXPECT_TRUE(S.Screenshot("procedit_grid_drop.png"));
  S.Run({"xclip", "-selection", "clipboard", "-o"}, &Clip);
  EXPECT_EQ(Clip, "kept");
}

} // namespace
