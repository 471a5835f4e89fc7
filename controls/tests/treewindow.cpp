// A form with the family's tree view, read from form text, in a real window used
// with the mouse and keys as a person does: a click on a node's button opens it,
// a click on a label selects the node, F2 renames it, the arrow keys move on.
#include <gtest/gtest.h>

#include "controls/qxtreeview.h"
#include "controlstest.h"
#include "forms/qxforms.h"
#include "qx/xsession.h"
#include "windowtest.h"

using namespace qxcontrols;
using qx::test::XSession;

namespace {

using windowtest::Until;

struct TreeEvents : TObject {
  std::vector<std::string> log;
  void Expanded(TObject*, TTreeNode* N) { log.push_back("expanded " + N->Text()); }
  void Change(TObject*, TTreeNode* N) { log.push_back("change " + (N ? N->Text() : std::string("nil"))); }
  void Edited(TObject*, TTreeNode* N, std::string& S) { log.push_back("edited " + N->Text() + " -> " + S); }
};

TEST(TreeViewWindow, ExpandsSelectsAndRenamesAsAPersonDoes) {
  XSession x;
  QX_REQUIRE_XSESSION(x);
  InitApplication();
  // The nodes come from a stored form.
  std::string text;
  {
    auto* designed = new TForm(nullptr, 0);
    auto* tv = new TQXTreeView(designed);
    tv->SetName("Tree1");
    tv->SetParent(designed);
    tv->SetBounds(10, 10, 300, 200);
    tv->SetString("Customers\n\tNorth\n\tSouth\nOrders\n\tOpen\n", 0, 0, -1);
    text = controlstest::FormText(designed);
    designed->Free();
  }
  auto* form = NewObject<qxforms::TQXForm>(nullptr);
  controlstest::ReadFormText(text, form);
  form->SetCaption("Tree view window");
  form->SetBounds(40, 40, 340, 260);
  auto* tv = dynamic_cast<TQXTreeView*>(form->FindComponent("Tree1"));
  ASSERT_TRUE(tv) << text;
  ASSERT_EQ(tv->ItemCount(), 5);
  tv->FullCollapse(); // read as the designer reads it, which opens every node
  TreeEvents ev;
  tv->OnExpanded = TTVExpandedEvent::Bind<&TreeEvents::Expanded>(&ev);
  tv->OnChange = TTVChangedEvent::Bind<&TreeEvents::Change>(&ev);
  tv->OnEdited = TTVEditedEvent::Bind<&TreeEvents::Edited>(&ev);
  form->Show();
  const std::string win = x.WaitForWindow("^Tree view window$");
  ASSERT_FALSE(win.empty());
  ASSERT_TRUE(Until([&] { return form->Active(); }));

  const TPoint origin = form->ClientToScreen(Point(0, 0));
  auto clickAt = [&](TPoint clientOfView) {
    TPoint s = tv->ClientToScreen(clientOfView);
    x.Xdo({"mousemove", "--window", win, std::to_string(s.X - origin.X), std::to_string(s.Y - origin.Y)});
    x.Xdo({"click", "1"});
  };
  TTreeNode* customers = tv->FindNode("customers");
  TTreeNode* north = tv->FindNode("North");
  ASSERT_FALSE(north->IsVisible());
  // The button of "Customers".
  TRect row = customers->DisplayRect(false);
  clickAt(Point(4 + 4, (row.Top + row.Bottom) / 2));
  ASSERT_TRUE(Until([&] { return customers->Expanded(); })) << "the button click did not open Customers";
  ASSERT_TRUE(north->IsVisible());
  // The label of "North".
  TRect label = north->DisplayRect(true);
  clickAt(Point(label.Left + 6, (label.Top + label.Bottom) / 2));
  ASSERT_TRUE(Until([&] { return tv->Selected() == north; })) << "the click did not select North";
  EXPECT_EQ(form->ActiveControl(), tv);
  // F2 renames it; the new text is typed and confirmed with Return.
  x.Xdo({"key", "F2"});
  ASSERT_TRUE(Until([&] { return tv->IsEditing(); })) << "F2 opened no edit box";
  x.Xdo({"type", "--delay", "20", "Northwest"});
  x.Xdo({"key", "Return"});
  ASSERT_TRUE(Until([&] { return !tv->IsEditing(); }));
  EXPECT_EQ(north->Text(), "Northwest");
  // Down moves to South; Right on "Orders" opens it.
  x.Xdo({"key", "Down"});
  ASSERT_TRUE(Until([&] { return tv->Selected() && tv->Selected()->Text() == "South"; }))
      << (form->ActiveControl() ? form->ActiveControl()->ClassName() : std::string("none")) << " "
      << (tv->Selected() ? tv->Selected()->Text() : std::string("nil"));
  x.Xdo({"key", "Down"});
  x.Xdo({"key", "Right"});
  ASSERT_TRUE(Until([&] { return tv->FindNode("Orders")->Expanded(); }));
  EXPECT_EQ(ev.log, (std::vector<std::string>{"expanded Customers", "change Customers", "change North",
                                              "edited North -> Northwest", "change South", "change Orders",
                                              "expanded Orders"}));
  EXPECT_EQ(tv->ReadString(), "Customers\r\n\tNorthwest\r\n\tSouth\r\nOrders\r\n\tOpen\r\n");
  form->Repaint();
  Application->ProcessMessages();
  x.Screenshot("controls_treeview_used.png");
  form->Free();
}

} // namespace
