// The product designer as a person uses it, on the virtual display with the
// window manager: the layer button in the form's title bar, Add in the pick
// list, and three fields dragged from a field list box over a DBF table onto
// the form (tools/productdesign; mouse through xdotool, titles read back by
// xdotool).
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "qx/testsupport.h"
#include "qx/xsession.h"

namespace {

using qx::test::XSession;

struct TBox {
  int L = 0, T = 0, W = 0, H = 0;
  bool Known = false;
  int X() const { return L + W / 2; }
  int Y() const { return T + H / 2; }
};

struct TEditLine {
  int Left = 0, Top = 0, Height = 0, Layer = 0;
  std::string Field;
};

// What the harness reported last.
struct TState {
  std::string Caption;
  std::map<std::string, TBox> Boxes; // button, pick, list
  int FormX = 0, FormY = 0;
  std::vector<TEditLine> Edits;
};

TState ReadState(const std::string& file) {
  TState s;
  std::istringstream in(qx::test::ReadBytes(file));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string tag;
    words >> tag;
    if (tag == "caption") {
      s.Caption = line.size() > 8 ? line.substr(8) : "";
    } else if (tag == "button" || tag == "pick" || tag == "list") {
      TBox b;
      words >> b.L >> b.T >> b.W >> b.H;
      b.Known = true;
      s.Boxes[tag] = b;
    } else if (tag == "form") {
      words >> s.FormX >> s.FormY;
    } else if (tag == "edit") {
      TEditLine e;
      std::string name;
      words >> name >> e.Left >> e.Top >> e.Height >> e.Field >> e.Layer;
      s.Edits.push_back(e);
    }
  }
  return s;
}

class ProductDesignX : public ::testing::Test {
 protected:
  void SetUp() override {
    QX_REQUIRE_XSESSION(x);
    pid = x.Start({std::string(QX_BIN_DIR) + "/productdesign", scratch.Path()});
    ASSERT_GT(pid, 0);
    form = x.WaitForWindow("^Main <Main Layer>$");
    ASSERT_FALSE(form.empty()) << "the designed form did not show";
    fields = x.WaitForWindow("^Fields$");
    ASSERT_FALSE(fields.empty()) << "the field list did not show";
  }
  TState State() { return ReadState(scratch / "state.txt"); }
  void Activate(const std::string& window) {
    XSession::WaitFor([&] {
      if (x.Xdo({"getactivewindow"}) == window) return true;
      x.Xdo({"windowactivate", window});
      return false;
    });
  }
  void MoveTo(int X, int Y) { x.Xdo({"mousemove", "--sync", std::to_string(X), std::to_string(Y)}); }

  XSession x;
  qx::test::ScratchDir scratch{"productdesign"};
  pid_t pid = 0;
  std::string form, fields;
};

} // namespace

TEST_F(ProductDesignX, TheLayerButtonsPickListAddsALayerAndFieldsDropAsEditsFourPixelsApart) {
  // The layer button in the title bar opens the pick list; its Add makes "Layer 1" current.
  TState s;
  ASSERT_TRUE(XSession::WaitFor([&] {
    s = State();
    return s.Boxes["button"].Known && s.Boxes["button"].W > 0;
  })) << qx::test::ReadBytes(scratch / "state.txt");
  Activate(form);
  MoveTo(s.Boxes["button"].X(), s.Boxes["button"].Y());
  x.Xdo({"click", "1"});
  ASSERT_TRUE(XSession::WaitFor([&] {
    s = State();
    return s.Boxes["pick"].Known;
  })) << "no pick list";
  MoveTo(s.Boxes["pick"].X(), s.Boxes["pick"].Y());
  x.Xdo({"click", "1"});
  EXPECT_FALSE(x.WaitForWindow("^Main <Layer 1>$").empty()) << State().Caption;

  // Three selected fields dragged from the list onto the form at (100, 40).
  Activate(fields);
  s = State();
  const TBox list = s.Boxes["list"];
  ASSERT_TRUE(list.Known);
  MoveTo(list.L + 30, list.T + 10);
  x.Xdo({"mousedown", "1"});
  MoveTo(list.L + 40, list.T + 14);
  MoveTo((list.L + s.FormX + 100) / 2, (list.T + s.FormY + 40) / 2);
  MoveTo(s.FormX + 98, s.FormY + 38);
  MoveTo(s.FormX + 100, s.FormY + 40);
  x.Xdo({"mouseup", "1"});
  ASSERT_TRUE(XSession::WaitFor([&] {
    s = State();
    return s.Edits.size() == 3;
  })) << qx::test::ReadBytes(scratch / "state.txt");
  const char* names[] = {"CODE", "QTY", "PAID"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(s.Edits[i].Left, 100) << i;
    EXPECT_EQ(s.Edits[i].Field, names[i]);
    EXPECT_EQ(s.Edits[i].Layer, 1) << "on the current layer";
    if (i) { EXPECT_EQ(s.Edits[i].Top, s.Edits[i - 1].Top + s.Edits[i - 1].Height + 4) << i; }
  }
  EXPECT_EQ(s.Edits[0].Top, 40);
  // The form with its edits, the caption board and the layer manager at the right.
  EXPECT_TRUE(x.Screenshot("designer_field_drop.png"));
}
