// The kit's dialogs with a real mouse: the two-list dialog of Lock and the tab
// order editor, opened by their system menu items in the formdesign harness on
// the tests' virtual display, and the system window's menu bar itself.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "qx/xsession.h"
#include "harnessfiles.h"

using kittest::Places;
using kittest::ReadText;
using qx::test::XSession;

namespace {

// The integer value of a property of a component in form text; -1 when missing.
long Property(const std::string& text, const std::string& component, const std::string& property) {
  size_t at = text.find("object " + component + ":");
  if (at == std::string::npos) return -1;
  size_t end = text.find("\n  end", at);
  size_t p = text.find(property + " = ", at);
  if (p == std::string::npos || (end != std::string::npos && p > end)) return -1;
  return std::strtol(text.c_str() + p + property.size() + 3, nullptr, 10);
}

class KitDialogsX : public ::testing::Test {
 protected:
  void SetUp() override {
    QX_REQUIRE_XSESSION(x);
    formFile = scratch / "surface.dfm";
    outFile = scratch / "out.dfm";
    std::ofstream(formFile) << kittest::kSurfaceForm;
  }
  // Starts the harness with the system menu item that opens the dialog; answers its window.
  std::string Start(const std::string& Item, const std::string& Title) {
    x.Start({std::string(QX_BIN_DIR) + "/formdesign", "--kit", "--workdir", scratch.Path(), "--menu", Item, formFile,
             outFile});
    system = x.WaitForWindow("^Framix - formdesign$");
    EXPECT_FALSE(system.empty()) << "the system window did not show";
    std::string dialog = x.WaitForWindow(Title);
    EXPECT_FALSE(dialog.empty()) << Item << " did not open its dialog";
    return dialog;
  }
  // Waits until the harness has written the places of the dialog's entries.
  std::map<std::string, std::pair<int, int>> WaitPlaces(const std::vector<std::string>& Needed) {
    std::map<std::string, std::pair<int, int>> places;
    XSession::WaitFor([&] {
      places = Places(scratch / "dialog.txt");
      for (const std::string& n : Needed)
        if (!places.count(n)) return false;
      return true;
    });
    return places;
  }
  void Move(const std::string& Window, std::pair<int, int> P, int Dx = 0) {
    x.Xdo({"mousemove", "--sync", "--window", Window, std::to_string(P.first + Dx), std::to_string(P.second)});
  }

  XSession x;
  qx::test::ScratchDir scratch{"qxkitdlgx"};
  std::string formFile, outFile, system;
};

TEST_F(KitDialogsX, ThreeEntriesDraggedToTheLockedListArriveLastFirst) {
  std::string dialog = Start("MLOCK", "^Lock$");
  ASSERT_FALSE(dialog.empty());
  ASSERT_TRUE(kittest::WaitPlaced(x, dialog));
  auto places = WaitPlaces({"L:Button1", "L:Button2", "L:Panel1", "RIGHTLIST", "OK"});
  ASSERT_EQ(places.size(), 5u) << ReadText(scratch / "dialog.txt");
  // A, then B and C with Ctrl; the press on C starts the drag, the release over the right list moves.
  Move(dialog, places["L:Button1"]);
  x.Xdo({"click", "1"});
  x.Xdo({"keydown", "ctrl"});
  Move(dialog, places["L:Button2"]);
  x.Xdo({"click", "1"});
  Move(dialog, places["L:Panel1"]);
  x.Xdo({"mousedown", "1"});
  x.Xdo({"keyup", "ctrl"});
  Move(dialog, places["L:Panel1"], 8);
  Move(dialog, places["RIGHTLIST"]);
  x.Xdo({"mouseup", "1"});
  places = WaitPlaces({"R:Panel1", "R:Button2", "R:Button1"});
  ASSERT_TRUE(places.count("R:Button1")) << ReadText(scratch / "dialog.txt");
  EXPECT_LT(places["R:Panel1"].second, places["R:Button2"].second);
  EXPECT_LT(places["R:Button2"].second, places["R:Button1"].second);
  EXPECT_FALSE(places.count("L:Button1"));
  // Left empty, the three locked names on the right, last first.
  EXPECT_TRUE(x.Screenshot("designer_twolist.png"));
  Move(dialog, places["OK"]);
  x.Xdo({"click", "1"});
  EXPECT_TRUE(XSession::WaitFor([&] {
    return ReadText(outFile + ".info").find("locks SurfaceForm,3,Panel1,Button2,Button1\n") != std::string::npos;
  })) << ReadText(outFile + ".info");
  EXPECT_TRUE(x.WaitForNoWindow("^Lock$"));
}

TEST_F(KitDialogsX, ANodeDraggedOntoASiblingSwapsTheirTabOrders) {
  std::string dialog = Start("MTABORDER", "^Tab Order Editor$");
  ASSERT_FALSE(dialog.empty());
  ASSERT_TRUE(kittest::WaitPlaced(x, dialog));
  auto places = WaitPlaces({"N:Button1", "N:Button2", "N:Panel1", "OK"});
  ASSERT_EQ(places.size(), 4u) << ReadText(scratch / "dialog.txt");
  EXPECT_LT(places["N:Button1"].second, places["N:Panel1"].second);
  // Press on the first node's text, drag it onto the last node and let go.
  Move(dialog, places["N:Button1"]);
  x.Xdo({"mousedown", "1"});
  Move(dialog, places["N:Button1"], 6);
  Move(dialog, places["N:Panel1"]);
  EXPECT_TRUE(x.Screenshot("designer_taborder_drag.png"));
  x.Xdo({"mouseup", "1"});
  // The swapped nodes change places: Panel1 is number 0 now, Button1 number 2.
  EXPECT_TRUE(XSession::WaitFor([&] {
    places = Places(scratch / "dialog.txt");
    return places.count("N:Panel1") && places.count("N:Button1") &&
           places["N:Panel1"].second < places["N:Button2"].second &&
           places["N:Button2"].second < places["N:Button1"].second;
  })) << ReadText(scratch / "dialog.txt");
  EXPECT_TRUE(x.Screenshot("designer_taborder.png"));
  Move(dialog, places["OK"]);
  x.Xdo({"click", "1"});
  EXPECT_TRUE(XSession::WaitFor([&] {
    std::string text = ReadText(outFile);
    return Property(text, "Panel1", "TabOrder") == 0 && Property(text, "Button1", "TabOrder") == 2;
  })) << ReadText(outFile);
  EXPECT_TRUE(x.WaitForNoWindow("^Tab Order Editor$"));
}

// The system window shows its menu as a bar: the mouse opens Edit and picks Lock, its last entry.
TEST_F(KitDialogsX, TheSystemMenuBarOpensTheLockDialog) {
  x.Start({std::string(QX_BIN_DIR) + "/formdesign", "--kit", "--workdir", scratch.Path(), formFile, outFile});
  system = x.WaitForWindow("^Framix - formdesign$");
  ASSERT_FALSE(system.empty()) << "the system window did not show";
  ASSERT_TRUE(kittest::WaitPlaced(x, system));
  // The bar is the window's top row: its first title is File; sweeping right along the bar
  // with a menu open opens the next one, Edit.
  x.Xdo({"mousemove", "--sync", "--window", system, "12", "10"});
  x.Xdo({"click", "1"});
  const bool fileOpened = !x.WaitForWindow("^&?File$").empty();
  if (!fileOpened) x.Screenshot("designer_system_menu.png");
  ASSERT_TRUE(fileOpened) << "no File menu opened from the bar";
  std::string edit;
  for (int at = 12; at < 300 && edit.empty(); at += 6) {
    x.Xdo({"mousemove", "--sync", "--window", system, std::to_string(at), "10"});
    XSession::WaitFor(
        [&] {
          edit = x.Xdo({"search", "--onlyvisible", "--name", "^&?Edit$"});
          return !edit.empty();
        },
        std::chrono::milliseconds(200));
  }
  ASSERT_FALSE(edit.empty()) << "no Edit menu opened along the bar";
  edit = edit.substr(0, edit.find('\n'));
  ASSERT_TRUE(kittest::WaitPlaced(x, edit));
  EXPECT_TRUE(x.Screenshot("designer_system_menu.png"));
  // Lock is the menu's last entry: its bottom row.
  std::string geometry = x.Xdo({"getwindowgeometry", "--shell", edit});
  std::map<std::string, int> g;
  for (size_t p = 0; p < geometry.size();) {
    size_t eq = geometry.find('=', p), nl = geometry.find('\n', p);
    if (eq == std::string::npos) break;
    if (nl == std::string::npos) nl = geometry.size();
    g[geometry.substr(p, eq - p)] = std::atoi(geometry.substr(eq + 1, nl - eq - 1).c_str());
    p = nl + 1;
  }
  ASSERT_GT(g["HEIGHT"], 20) << geometry;
  x.Xdo({"mousemove", "--sync", std::to_string(g["X"] + 30), std::to_string(g["Y"] + g["HEIGHT"] - 12)});
  x.Xdo({"click", "1"});
  std::string dialog = x.WaitForWindow("^Lock$");
  ASSERT_FALSE(dialog.empty()) << "Lock did not open its dialog";
  EXPECT_TRUE(x.WaitForNoWindow("^&?Edit$"));
}

} // namespace
