// The kit's dialogs with a real mouse: the two-list dialog of Lock and the tab
// order editor, opened by their system menu items in the formdesign harness on
// the tests' virtual display (the ui layer does not draw a form's menu bar yet,
// so the harness runs the item).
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

} // namespace
