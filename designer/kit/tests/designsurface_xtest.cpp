// The design surface with a real mouse and keys: the formdesign harness on the
// tests' virtual display, driven by xdotool; the saved form text tells what
// the designer did.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "qx/xsession.h"
#include "harnessfiles.h"
#include "rtl/classes.h"
#include "rtl/filer.h"

namespace fs = std::filesystem;
using kittest::kSurfaceForm;
using kittest::Places;
using kittest::ReadText;
using qx::test::XSession;

namespace {

// Component name -> property -> integer value, from form text.
using TProps = std::map<std::string, std::map<std::string, long>>;
TProps Parse(const std::string& text) {
  TProps props;
  std::vector<std::string> stack;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t b = line.find_first_not_of(' ');
    if (b == std::string::npos) continue;
    std::string t = line.substr(b);
    if (t.rfind("object ", 0) == 0) {
      stack.push_back(t.substr(7, t.find(':') - 7));
      props[stack.back()];
    } else if (t == "end") {
      if (!stack.empty()) stack.pop_back();
    } else if (!stack.empty()) {
      size_t eq = t.find(" = ");
      if (eq == std::string::npos) continue;
      char* endp = nullptr;
      std::string v = t.substr(eq + 3);
      long n = std::strtol(v.c_str(), &endp, 10);
      if (endp && *endp == 0 && !v.empty()) props[stack.back()][t.substr(0, eq)] = n;
    }
  }
  return props;
}

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(uint8_t(c)));
  return s;
}

// The designer's snapping: the nearest multiple of the step (half a step down), plus one.
int Snap(int v, int step = 8) {
  int r = v % step;
  return (r > step / 2 ? v + step - r : v - r) + 1;
}

class DesignSurfaceX : public ::testing::Test {
 protected:
  void SetUp() override {
    QX_REQUIRE_XSESSION(x);
    formFile = scratch / "surface.dfm";
    outFile = scratch / "out.dfm";
    std::ofstream(formFile) << kSurfaceForm;
  }
  void Start(std::vector<std::string> extra = {}) {
    std::vector<std::string> argv{std::string(QX_BIN_DIR) + "/formdesign"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    argv.push_back(formFile);
    argv.push_back(outFile);
    pid = x.Start(argv);
    ShowUp(std::find(extra.begin(), extra.end(), "--kit") != extra.end());
  }
  // Waits for the harness's windows; with the kit the system window first, so that it
  // cannot come up over the form (and take the focus) after the form was made active.
  void ShowUp(bool Kit) {
    if (Kit) {
      system = x.WaitForWindow("^Framix - formdesign$");
      ASSERT_FALSE(system.empty()) << "the system window did not show";
    }
    win = x.WaitForWindow("^Design Surface Test$");
    ASSERT_FALSE(win.empty()) << "the harness window did not show";
    Settle();
  }
  void Settle() {
    // Keys go to the window only once the window manager has made it active (asked again while
    // it is not: a window mapped meanwhile may have taken the focus), and the mouse lands where
    // it should only once the window manager has placed it (the same geometry twice running).
    ASSERT_TRUE(XSession::WaitFor(
        [&] {
          if (x.Xdo({"getactivewindow"}) == win) return true;
          x.Xdo({"windowactivate", win});
          return false;
        },
        std::chrono::seconds(30)));
    ASSERT_TRUE(kittest::WaitPlaced(x, win));
  }
  void Move(int X, int Y) { x.Xdo({"mousemove", "--window", win, std::to_string(X), std::to_string(Y)}); }
  void Click(int X, int Y) {
    Move(X, Y);
    x.Xdo({"click", "1"});
  }
  void Drag(int X0, int Y0, int X1, int Y1) {
    Move(X0, Y0);
    x.Xdo({"mousedown", "1"});
    Move(X0 + 1, Y0);
    Move(X1, Y1);
    x.Xdo({"mouseup", "1"});
  }
  // Waits until the saved form satisfies the check.
  bool WaitOut(const std::function<bool(TProps&)>& check, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    return XSession::WaitFor(
        [&] {
          TProps p = Parse(ReadText(outFile));
          return check(p);
        },
        limit);
  }
  std::string Dump() { return ReadText(outFile); }
  // The client size of the harness window.
  std::pair<int, int> ClientSize() {
    std::string geo = x.Xdo({"getwindowgeometry", win});
    size_t g = geo.find("Geometry: ");
    int w = 0, h = 0;
    if (g != std::string::npos) std::sscanf(geo.c_str() + g + 10, "%dx%d", &w, &h);
    return {w, h};
  }

  XSession x;
  qx::test::ScratchDir scratch{"qxdesignx"};
  std::string formFile, outFile, win, system;
  pid_t pid = -1;
};

TEST_F(DesignSurfaceX, GroupMoveSnapsAndIsClampedToTheParent) {
  Start();
  Click(30, 30);
  x.Xdo({"keydown", "shift"});
  Click(30, 75);
  x.Xdo({"keyup", "shift"});
  // 21 right and 11 down from a press at (27, 27): the snapped points (25, 25) and (49, 41).
  Drag(27, 27, 48, 38);
  EXPECT_TRUE(WaitOut([](TProps& p) {
    return p["Button1"]["Left"] == 41 && p["Button1"]["Top"] == 33 && p["Button2"]["Left"] == 41 &&
           p["Button2"]["Top"] == 81;
  })) << Dump();
  // Two selected buttons with their corner marks, moved onto the grid.
  EXPECT_TRUE(x.Screenshot("designer_surface.png"));
  // Far past the window: the mouse is held at the client's edge.
  auto [cw, ch] = ClientSize();
  ASSERT_GT(cw, 0);
  Drag(51, 43, cw + 300, ch + 300);
  EXPECT_TRUE(WaitOut([&](TProps& p) {
    return p["Button1"]["Left"] == 41 + cw - Snap(51) && p["Button1"]["Top"] == 33 + ch - Snap(43) &&
           p["Button2"]["Top"] == 81 + ch - Snap(43);
  })) << Dump()
      << " client " << cw << "x" << ch;
}

TEST_F(DesignSurfaceX, SideAndCornerHandlesSizeTheControl) {
  Start();
  Click(30, 30);
  // The right-middle handle (centre at the right edge, half height) changes only the width.
  Drag(92, 29, 130, 60);
  EXPECT_TRUE(WaitOut([](TProps& p) {
    return p["Button1"]["Left"] == 17 && p["Button1"]["Top"] == 17 && p["Button1"]["Width"] == Snap(130) - 17 + 1 &&
           p["Button1"]["Height"] == 25;
  })) << Dump();
  // The bottom-right corner dragged across the top-left one: the rectangle flips.
  int right = 17 + Snap(130) - 17 + 1;
  Drag(right, 42, 5, 3);
  EXPECT_TRUE(WaitOut([](TProps& p) {
    return p["Button1"]["Left"] == Snap(5) && p["Button1"]["Top"] == Snap(3) &&
           p["Button1"]["Width"] == 17 - Snap(5) + 1 && p["Button1"]["Height"] == 17 - Snap(3) + 1;
  })) << Dump();
}

TEST_F(DesignSurfaceX, PickBandThenDeleteRemovesThePickedControls) {
  Start();
  Drag(8, 8, 120, 110);
  x.Xdo({"key", "Delete"});
  EXPECT_TRUE(WaitOut([](TProps& p) { return p.count("SurfaceForm") && !p.count("Button1") && !p.count("Button2"); }))
      << Dump();
  EXPECT_TRUE(Parse(Dump()).count("Panel1"));
}

TEST_F(DesignSurfaceX, PaletteDragInsertsTheClassInTheBand) {
  Start({"--palette", "TEdit"});
  Drag(40, 200, 140, 230);
  EXPECT_TRUE(WaitOut([](TProps& p) {
    return p.count("Edit0") && p["Edit0"]["Left"] == Snap(40) && p["Edit0"]["Top"] == Snap(200) &&
           p["Edit0"]["Width"] == Snap(140) - Snap(40) && p["Edit0"]["Height"] == Snap(230) - Snap(200);
  })) << Dump();
  // The palette answered once: the next press selects.
  Click(30, 30);
  x.Xdo({"key", "Delete"});
  EXPECT_TRUE(WaitOut([](TProps& p) { return !p.count("Button1") && p.count("Edit0"); })) << Dump();
}

TEST_F(DesignSurfaceX, CopyAndTwoPastesThroughTheSystemClipboard) {
  Start();
  Click(30, 30);
  x.Xdo({"key", "ctrl+c"});
  std::string targets;
  XSession::WaitFor([&] {
    x.Run({"xclip", "-selection", "clipboard", "-t", "TARGETS", "-o"}, &targets);
    return Lower(targets).find("application/x-qx-component") != std::string::npos;
  });
  // The window system keeps MIME types in lower case.
  size_t at = Lower(targets).find("application/x-qx-component");
  ASSERT_NE(at, std::string::npos) << targets;
  std::string target = targets.substr(at, std::string("application/x-qx-component").size());
  // The payload as another program sees it: Free Pascal's converter reads the carrier.
  std::string payload;
  x.Run({"xclip", "-selection", "clipboard", "-t", target, "-o"}, &payload);
  ASSERT_GT(payload.size(), 4u);
  EXPECT_EQ(payload.substr(0, 4), "TPF0");
  if (std::system("command -v fpc >/dev/null 2>&1") == 0) {
    std::string src = std::string(QX_SOURCE_DIR) + "/platform/rtl/tests/fpcconv.pas";
    std::string cmd = "fpc -v0 -O1 -FE" + scratch.Path() + " -FU" + scratch.Path() + " " + src + " >" +
                      (scratch / "fpc.log") + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << ReadText(scratch / "fpc.log");
    std::ofstream(scratch / "clip.bin", std::ios::binary) << payload;
    std::string conv = scratch / "fpcconv";
    ASSERT_EQ(std::system((conv + " totext " + (scratch / "clip.bin") + " " + (scratch / "clip.txt")).c_str()), 0);
    std::string text = ReadText(scratch / "clip.txt");
    EXPECT_NE(text.find("object TTmpClipComponent"), std::string::npos) << text;
    EXPECT_NE(text.find("Tag = 1114129"), std::string::npos) << text; // origin (17, 17)
    EXPECT_NE(text.find("Data = ("), std::string::npos) << text;
    EXPECT_NE(text.find("'data'"), std::string::npos) << text;
  }
  x.Xdo({"key", "ctrl+v"});
  EXPECT_TRUE(WaitOut([](TProps& p) { return p.count("Button0") && p["Button0"]["Left"] == 27; })) << Dump();
  x.Xdo({"key", "ctrl+v"});
  EXPECT_TRUE(WaitOut([](TProps& p) {
    return p.count("Button3") && p["Button3"]["Left"] == 37 && p["Button3"]["Top"] == 37 && p["Button0"]["Top"] == 27;
  })) << Dump();
}

// ---- The kit's system window ----

// The text of a form file.
std::string DfmText(const std::string& path) {
  try {
    TFileStream in(path, fmOpenRead | fmShareDenyNone);
    TStringStream text("");
    ObjectResourceToText(&in, &text);
    return text.DataString();
  } catch (const std::exception&) { return {}; }
}

TEST_F(DesignSurfaceX, APaletteClassIsPlacedByOneClickOnTheForm) {
  Start({"--kit", "--workdir", scratch.Path()});
  // The places are client points, on the screen from the client area's origin. The harness
  // writes them again when the window manager moves the window: they hold once the origin
  // written is the window's own (its client area starts at its left edge, at or below its
  // top, both as the display tells them within a border).
  std::map<std::string, std::pair<int, int>> places;
  auto placed_palette = [&] {
    return XSession::WaitFor([&] {
      places = Places(scratch / "palette.txt");
      const XSession::Geometry g = x.WindowGeometry(system);
      return places.count("TEdit") > 0 && places.count("origin") > 0 && std::abs(places["origin"].first - g.X) <= 2 &&
             places["origin"].second >= g.Y - 2;
    });
  };
  ASSERT_TRUE(placed_palette()) << ReadText(scratch / "palette.txt");
  // The name of the placed edit, from its object line.
  auto editName = [&] {
    std::string text = Dump();
    size_t at = text.find(": TEdit");
    if (at == std::string::npos) return std::string();
    size_t begin = text.rfind("object ", at);
    return begin == std::string::npos ? std::string() : text.substr(begin + 7, at - begin - 7);
  };
  auto placed = [&](TProps& p) {
    std::string name = editName();
    return !name.empty() && p[name]["Left"] == Snap(100) && p[name]["Top"] == Snap(150);
  };
  // The system window in front (the form may lie over the palette), then its button; the
  // form gets the next click. A click that reaches the palette before its window takes
  // input on a loaded display is given again, as a person would.
  bool done = false;
  for (int attempt = 0; attempt < 3 && !done; ++attempt) {
    x.Xdo({"windowactivate", "--sync", system});
    ASSERT_TRUE(XSession::WaitFor([&] { return x.Xdo({"getactivewindow"}) == system; }, std::chrono::seconds(20)));
    ASSERT_TRUE(placed_palette()) << ReadText(scratch / "palette.txt");
    const auto [px, py] = places["TEdit"];
    x.Xdo({"mousemove", std::to_string(places["origin"].first + px), std::to_string(places["origin"].second + py)});
    x.Xdo({"click", "1"});
    Click(100, 150);
    done = WaitOut(placed, std::chrono::seconds(8));
  }
  EXPECT_TRUE(done) << Dump();
  // The palette answered once: the next click selects.
  Click(30, 30);
  x.Xdo({"key", "Delete"});
  EXPECT_TRUE(WaitOut([&](TProps& p) { return !p.count("Button1") && !editName().empty(); })) << Dump();
  // The system window in front: menu, tool bar, splitter, the palette page "Standard".
  x.Xdo({"windowactivate", "--sync", system});
  XSession::WaitFor([&] { return x.Xdo({"getactivewindow"}) == system; }, std::chrono::seconds(20));
  EXPECT_TRUE(x.Screenshot("designer_system.png"));
}

TEST_F(DesignSurfaceX, CtrlSWritesALoadedFormFileBack) {
  std::string file = scratch / "loaded.dfm";
  {
    TStringStream text(kSurfaceForm);
    TFileStream out(file, fmCreate);
    ObjectTextToResource(&text, &out);
  }
  std::vector<std::string> argv{
      std::string(QX_BIN_DIR) + "/formdesign", "--kit", "--workdir", scratch.Path(), "--load", file};
  pid = x.Start(argv);
  ShowUp(true);
  // A press on a control selects it and the drag moves it (a click first, this close and this
  // soon, would make the press a double click).
  Drag(27, 27, 48, 38);
  x.Xdo({"key", "ctrl+s"});
  EXPECT_TRUE(XSession::WaitFor(
      [&] {
        std::string text = DfmText(file);
        return text.rfind("object Form: TForm", 0) == 0 && text.find("Left = 41") != std::string::npos;
      },
      std::chrono::seconds(60)))
      << DfmText(file);
  // Its unit beside it, named after the file; the directive names the file as it is spelled.
  std::string unit = ReadText(scratch / "loaded.pas");
  EXPECT_NE(unit.find("unit loaded;"), std::string::npos) << unit;
  EXPECT_NE(unit.find("    Button1: TButton;"), std::string::npos) << unit;
  EXPECT_NE(unit.find("{$R *.dfm}"), std::string::npos) << unit;
}

TEST_F(DesignSurfaceX, TheSplitterIsDraggedWithinItsLimits) {
  Start({"--kit", "--workdir", scratch.Path()});
  std::map<std::string, std::pair<int, int>> places;
  ASSERT_TRUE(XSession::WaitFor([&] {
    places = Places(scratch / "palette.txt");
    return places.count("splitter") > 0 && places.count("limit") > 0;
  }));
  x.Xdo({"windowactivate", "--sync", system});
  ASSERT_TRUE(XSession::WaitFor([&] { return x.Xdo({"getactivewindow"}) == system; }, std::chrono::seconds(20)));
  auto drag = [&](int toX) {
    auto [sx, sy] = places["splitter"];
    x.Xdo({"mousemove", "--window", system, std::to_string(sx), std::to_string(sy)});
    x.Xdo({"mousedown", "1"});
    x.Xdo({"mousemove", "--window", system, std::to_string(sx + 1), std::to_string(sy)});
    x.Xdo({"mousemove", "--window", system, std::to_string(toX), std::to_string(sy)});
    x.Xdo({"mouseup", "1"});
  };
  // The splitter's centre is one pixel right of its left edge (three pixels wide).
  auto splitterLeft = [&] { return places["splitter"].first - 1; };
  // At the left edge of the window: the splitter stays at 1.
  drag(0);
  EXPECT_TRUE(XSession::WaitFor([&] {
    places = Places(scratch / "palette.txt");
    return splitterLeft() == 1;
  })) << ReadText(scratch / "palette.txt");
  // Within the range: where the mouse let go.
  drag(150);
  EXPECT_TRUE(XSession::WaitFor([&] {
    places = Places(scratch / "palette.txt");
    return splitterLeft() == 150;
  })) << ReadText(scratch / "palette.txt");
  // Past the limit: at the limit, which leaves the palette room for its buttons.
  int limit = places["limit"].first;
  drag(limit + 200);
  EXPECT_TRUE(XSession::WaitFor([&] {
    places = Places(scratch / "palette.txt");
    return splitterLeft() == limit;
  })) << ReadText(scratch / "palette.txt")
      << " limit " << limit;
  EXPECT_TRUE(places.count("TButton") > 0) << "the palette still shows a class button";
}

// "board L T W H", "frame L T W H", "client Y" or "hidden", from the harness.
struct TBoardPlace {
  bool Shown = false;
  int L = 0, T = 0, W = 0, H = 0, FL = 0, FT = 0, FW = 0, FH = 0, ClientY = 0;
};
TBoardPlace ReadBoardPlace(const std::string& file) {
  TBoardPlace p;
  std::istringstream in(ReadText(file));
  std::string word;
  while (in >> word) {
    if (word == "board") {
      in >> p.L >> p.T >> p.W >> p.H;
      p.Shown = true;
    } else if (word == "frame") {
      in >> p.FL >> p.FT >> p.FW >> p.FH;
    } else if (word == "client") {
      in >> p.ClientY;
    }
  }
  return p;
}

TEST_F(DesignSurfaceX, TheCaptionBoardSitsInTheTitleBarFollowsTheFormAndTakesClicks) {
  Start({"--kit", "--board", "--workdir", scratch.Path()});
  std::string placeFile = scratch / "board-place.txt";
  TBoardPlace p;
  // Over the right end of the title bar, left of the window manager's buttons.
  auto inTitleBar = [&] {
    p = ReadBoardPlace(placeFile);
    return p.Shown && p.W > 0 && p.T >= p.FT && p.T + p.H <= p.ClientY && p.L > p.FL + p.FW / 2 &&
           p.L + p.W < p.FL + p.FW - 40;
  };
  ASSERT_TRUE(XSession::WaitFor(inTitleBar)) << ReadText(placeFile);
  // Both buttons take real clicks: the first one stands at the right end.
  int buttonWidth = (p.W - 2) / 2;
  int y = p.T + p.H / 2;
  x.Xdo({"mousemove", std::to_string(p.L + p.W - 1 - buttonWidth / 2), std::to_string(y)});
  x.Xdo({"click", "1"});
  x.Xdo({"mousemove", std::to_string(p.L + 1 + buttonWidth / 2), std::to_string(y)});
  x.Xdo({"click", "1"});
  EXPECT_TRUE(XSession::WaitFor([&] { return ReadText(scratch / "board.txt") == "click 1\nclick 2\n"; }))
      << ReadText(scratch / "board.txt");
  // The board in the form's title bar, red and blue, left of the manager's buttons.
  EXPECT_TRUE(x.Screenshot("designer_caption_board.png"));
  // The title bar left of the board still moves the form as usual.
  int dx = p.L - p.FL, dy = p.T - p.FT;
  x.Xdo({"mousemove", std::to_string(p.FL + 60), std::to_string(y)});
  x.Xdo({"mousedown", "1"});
  x.Xdo({"mousemove", std::to_string(p.FL + 70), std::to_string(y + 5)});
  x.Xdo({"mousemove", std::to_string(p.FL + 100), std::to_string(y + 40)});
  x.Xdo({"mouseup", "1"});
  EXPECT_TRUE(XSession::WaitFor([&] {
    TBoardPlace now = ReadBoardPlace(placeFile);
    return now.Shown && now.FL == p.FL + 40 && now.FT == p.FT + 40 && now.L - now.FL == dx && now.T - now.FT == dy;
  })) << ReadText(placeFile);
  p = ReadBoardPlace(placeFile);
  // The form moved by the window manager: the board comes along, at the same place in the frame.
  x.Xdo({"windowmove", win, "150", "200"});
  EXPECT_TRUE(XSession::WaitFor([&] {
    TBoardPlace now = ReadBoardPlace(placeFile);
    return now.Shown && now.FL != p.FL && now.L - now.FL == dx && now.T - now.FT == dy;
  })) << ReadText(placeFile);
  // Minimised: the board goes; restored: it is back in the title bar.
  x.Xdo({"windowminimize", win});
  EXPECT_TRUE(XSession::WaitFor([&] { return !ReadBoardPlace(placeFile).Shown; })) << ReadText(placeFile);
  EXPECT_TRUE(XSession::WaitFor(
      [&] {
        x.Xdo({"windowactivate", win});
        return inTitleBar();
      },
      std::chrono::seconds(30)))
      << ReadText(placeFile);
}

} // namespace
