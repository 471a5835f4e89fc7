// Status bar panels: layout, hit testing, owner drawing, streaming as a collection.
#include <gtest/gtest.h>

#include "ui/statusbar.h"
#include "ui/headercontrol.h"
#include "ui/panel.h"
#include "uitest.h"
#include "ui/messages.h"
#include "ui/treeview.h"
#include "rtl/filer.h"

// Checks status bars first and tree views after them, mostly on controls that have no parent, so
// layout and hit tests are answered from bounds and items alone. The status bar tests follow panel
// widths into part edges, rectangles and hit tests, send a bar through a stream and back, and
// watch when a resize raises its event. The tree tests build small trees, move and delete nodes,
// and compare the walk order, the event log and the row found at a point. Steps within a test
// build on each other, so inserting or reordering one changes the numbers expected later.
TEST(StatusBar, PanelsLayoutAndStreaming) {
  TStatusBar bar(nullptr);
  bar.SetBounds(0, 0, 300, 20);
  EXPECT_EQ(bar.Align(), alBottom);
  TStatusPanel* a = bar.Panels()->Add();
  a->SetText("Ready");
  a->SetWidth(100);
  TStatusPanel* b = bar.Panels()->Add();
  b->SetWidth(60);
  b->SetAlignment(taCenter);
  TStatusPanel* c = bar.Panels()->Add();
  c->SetText("Last");
  EXPECT_EQ(bar.Panels()->Count(), 3);
  EXPECT_EQ(bar.PanelRect(0), Rect(0, 2, 100, 20));
  EXPECT_EQ(bar.PanelRect(1), Rect(102, 2, 160, 20)); // parts end at the running sums
  EXPECT_EQ(bar.PanelRect(2), Rect(162, 2, 300, 20)); // the last reaches the edge
  EXPECT_EQ(bar.PanelRect(3), TRect{});
  EXPECT_EQ(bar.PanelAt(Point(150, 10)), 1);
  EXPECT_EQ(bar.PanelAt(Point(101, 10)), -1); // the gap between panels
  // A simple panel hides the others from hit testing: the same point gave panel 1 just above. It
  // is switched off again before the remaining checks.
  bar.SetSimplePanel(true);
  EXPECT_EQ(bar.PanelAt(Point(150, 10)), -1);
  bar.SetSimplePanel(false);
  // This panel was given no text, so its display name falls back to the class name.
  EXPECT_EQ(b->DisplayName(), "TStatusPanel");
  EXPECT_EQ(a->DisplayName(), "Ready");

  c->SetStyle(psOwnerDraw);
  TMemoryStream ms;
  bar.SetName("StatusBar1");
  WriteComponentToStream(&ms, &bar);
  // Writing leaves the position at the end of the data; without the rewind the reader would start
  // there.
  ms.SetPosition(0);
  TComponent* copy = ReadComponentFromStream(&ms, nullptr);
  auto* sb = dynamic_cast<TStatusBar*>(copy);
  ASSERT_NE(sb, nullptr);
  ASSERT_EQ(sb->Panels()->Count(), 3);
  EXPECT_EQ(sb->Panels()->Items(0)->Text(), "Ready");
  EXPECT_EQ(sb->Panels()->Items(0)->Width(), 100);
  EXPECT_EQ(sb->Panels()->Items(1)->Alignment(), taCenter);
  EXPECT_EQ(sb->Panels()->Items(2)->Style(), psOwnerDraw);
  // The copy was read without an owner, so it has to be freed here; sb points to the same object.
  copy->Free();

  bar.Panels()->Delete(0);
  // The 60 wide panel is now first and starts at 0, where it used to start at 102.
  EXPECT_EQ(bar.PanelRect(0).Left, 0);
}

TEST(StatusBar, PartsEndAtTheRunningSumsAndAtMost128AreShown) {
  struct Case {
    int panels;
    std::vector<int> rights; // right edges of the parts
  };
  // The last part is stretched to the bar's width whatever its panel asks for: three panels of 50
  // give 50, 100 and then 300, not 150. With no panels there is still one part, across the whole
  // bar.
  const Case cases[] = {{0, {300}}, {1, {300}}, {3, {50, 100, 300}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panels);
    TStatusBar bar(nullptr);
    bar.SetBounds(0, 0, 300, 19);
    for (int i = 0; i < c.panels; ++i) bar.Panels()->Add()->SetWidth(50);
    // Stops the case on a wrong count, because the loop below indexes rights by part.
    ASSERT_EQ(bar.PartCount(), int(c.rights.size()));
    for (int i = 0; i < bar.PartCount(); ++i) EXPECT_EQ(bar.PartRight(i), c.rights[i]) << i;
    if (c.panels == 0) EXPECT_EQ(bar.PanelRect(0), TRect{}); // the one part is no panel's
  }
  TStatusBar bar(nullptr);
  bar.SetBounds(0, 0, 300, 19);
  for (int i = 0; i < 129; ++i) bar.Panels()->Add()->SetWidth(2);
  EXPECT_EQ(bar.PartCount(), 128);
  // The running sum here would be 128 * 2 = 256; as the last part shown it reaches the edge at 300
  // instead, although a 129th panel follows.
  EXPECT_EQ(bar.PartRight(127), 300);
  EXPECT_NE(bar.PanelRect(127), TRect{});
  EXPECT_EQ(bar.PanelRect(128), TRect{}); // the 129th panel is not shown
}

TEST(StatusBar, SizeChangesRunOnResizeButRealignNothing) {
  TFormFixture f;
  struct Counter : TObject {
    int n = 0;
    void Resized(TObject*) { ++n; }
  } counter;
  auto* bar = new TStatusBar(f.form);
  bar->SetParent(f.form);
  // Bound after the bar has its parent, so a resize from the first alignment is not counted.
  bar->OnResize = TNotifyEvent::Bind<&Counter::Resized>(&counter);
  auto* inner = new TPanel(f.form);
  inner->SetParent(bar);
  inner->SetBounds(0, 0, 10, 10);
  inner->SetAlign(alClient);
  const TRect before = inner->BoundsRect();
  // Takes the bar out of the form's alignment, so the bounds set next stay as given. The count of
  // 1 below also shows that this call adds no event of its own.
  bar->SetAlign(alNone);
  bar->SetBounds(0, 0, 200, 40);
  EXPECT_EQ(counter.n, 1);
  EXPECT_EQ(inner->BoundsRect(), before); // the bar does not realign its children
  bar->IncludeState(csLoading);
  bar->SetBounds(0, 0, 220, 40);
  EXPECT_EQ(counter.n, 1); // not while it is being loaded
  bar->ExcludeState(csLoading);
  EXPECT_EQ(bar->Color(), clBtnFace);
  EXPECT_TRUE(bar->ControlStyle.Contains(csOpaque) && bar->ControlStyle.Contains(csDoubleClicks));

  auto* header = new THeaderControl(f.form);
  header->SetParent(f.form);
  header->SetAlign(alNone);
  // The header shares the bar's counter, so its first resize brings the count to 2.
  header->OnResize = TNotifyEvent::Bind<&Counter::Resized>(&counter);
  header->SetBounds(0, 0, 200, 30);
  EXPECT_EQ(counter.n, 2);
  header->IncludeState(csLoading);
  header->SetBounds(0, 0, 210, 30);
  EXPECT_EQ(counter.n, 2);
  header->ExcludeState(csLoading);
}

TEST(TreeView, NodeOperations) {
  TTreeView tv(nullptr);
  TTreeNodes* n = tv.Items();
  TTreeNode* a = n->Add(nullptr, "A");
  // Add takes a sibling and appends at that node's level, while Insert below puts the new node in
  // front of the one it is given.
  TTreeNode* c = n->Add(a, "C");
  TTreeNode* b = n->Insert(c, "B");
  TTreeNode* a1 = n->AddChild(a, "A1");
  TTreeNode* a0 = n->AddChildFirst(a, "A0");
  TTreeNode* a1x = n->AddChild(a1, "A1x");
  // Lists the texts depth first, a node before its children, which is also the order that Item and
  // AbsoluteIndex number from 0.
  auto order = [&] {
    std::string s;
    for (TTreeNode* t = n->GetFirstNode(); t; t = t->GetNext()) s += t->Text() + " ";
    return s;
  };
  EXPECT_EQ(order(), "A A0 A1 A1x B C ");
  EXPECT_EQ(n->Count(), 6);
  EXPECT_EQ(n->Item(3), a1x);
  EXPECT_EQ(a1x->Level(), 2);
  EXPECT_EQ(a1x->AbsoluteIndex(), 3);
  EXPECT_EQ(b->Index(), 1);
  EXPECT_EQ(a1->getPrevSibling(), a0);
  EXPECT_EQ(c->getNextSibling(), nullptr);
  EXPECT_TRUE(a1x->HasAsParent(a));
  EXPECT_THROW(n->Item(6), EListError);

  // Moving carries the children along; a node never goes under itself.
  a1->MoveTo(c, naAddChild);
  EXPECT_EQ(order(), "A A0 B C A1 A1x ");
  EXPECT_EQ(a1x->Level(), 2);
  // A1x now lies under A1, which lies under C, so becoming its sibling would put C inside its own
  // subtree.
  EXPECT_THROW(c->MoveTo(a1x, naAdd), EInvalidOperation);
  b->MoveTo(a, naInsert);
  EXPECT_EQ(order(), "B A A0 C A1 A1x ");

  struct Events : TObject {
    std::vector<std::string> Log;
    // The node is null when the selection is cleared, as happens when the selected node is
    // deleted; that is logged as nil.
    void Change(TObject*, TTreeNode* N) { Log.push_back("change:" + (N ? N->Text() : std::string("nil"))); }
    void Deletion(TObject*, TTreeNode* N) { Log.push_back("delete:" + N->Text()); }
  } ev;
  tv.OnChange = TTVChangedEvent::Bind<&Events::Change>(&ev);
  tv.OnDeletion = TTVChangedEvent::Bind<&Events::Deletion>(&ev);
  a1x->SetSelected(true);
  EXPECT_TRUE(c->Expanded()); // selecting shows the node
  EXPECT_TRUE(a1->Expanded());
  c->Delete(); // children first, and the selection goes
  EXPECT_EQ(ev.Log, (std::vector<std::string>{"change:A1x", "delete:A1x", "change:nil", "delete:A1", "delete:C"}));
  EXPECT_EQ(tv.Selected(), nullptr);
  EXPECT_EQ(order(), "B A A0 ");
  a->Expand(true);
  a0->Delete();
  EXPECT_FALSE(a->Expanded()); // no children left to show
  n->Clear();
  EXPECT_EQ(n->Count(), 0);
}

TEST(TreeView, ScrollingByTheTopItemAndWhatLiesUnderAPoint) {
  TTreeView tv(nullptr);
  tv.SetBounds(0, 0, 150, 100);
  TTreeNodes* n = tv.Items();
  TTreeNode* a = n->Add(nullptr, "A");
  TTreeNode* a0 = n->AddChild(a, "A0");
  TTreeNode* a1 = n->AddChild(a, "A1");
  TTreeNode* a1x = n->AddChild(a1, "A1x");
  TTreeNode* b = n->Add(nullptr, "B");
  // Collapsed nodes hide their children from the walk in view order.
  EXPECT_EQ(a->GetNextVisible(), b);
  EXPECT_FALSE(a0->IsVisible());
  a->Expand(false);
  EXPECT_EQ(a->GetNextVisible(), a0);
  // A1 has a child but is still collapsed, so the walk skips A1x and leaves the subtree for B.
  EXPECT_EQ(a1->GetNextVisible(), b);
  EXPECT_EQ(b->GetPrevVisible(), a1);
  a1->Expand(false);
  EXPECT_EQ(b->GetPrevVisible(), a1x);
  EXPECT_EQ(a1x->GetNextVisible(), b);
  EXPECT_EQ(a0->GetPrevVisible(), a);
  EXPECT_EQ(a->GetPrevVisible(), nullptr);
  EXPECT_EQ(b->GetNextVisible(), nullptr);

  EXPECT_EQ(tv.TopItem(), a);
  // The height of one row, used below to step from row to row; it is taken from the canvas because
  // it depends on the font.
  const int h = tv.Canvas()->TextHeight("Wg") + 2;
  EXPECT_EQ(tv.GetNodeAt(50, 3), a);
  EXPECT_EQ(tv.GetNodeAt(50, 3 + h), a0);
  tv.SetTopItem(a1);
  EXPECT_EQ(tv.TopItem(), a1);
  EXPECT_EQ(tv.GetNodeAt(50, 3), a1);
  EXPECT_EQ(tv.GetNodeAt(50, 3 + 2 * h), b);
  EXPECT_EQ(tv.GetNodeAt(50, 3 + 3 * h), nullptr);
  // With A1 on top the rows are A1 at 3, A1x at 3 + h and B at 3 + 2 * h, so 3 + 3 * h is past the
  // last row but still inside the control. Sets are compared whole: an extra flag fails as much as
  // a missing one.
  struct {
    int X, Y;
    THitTests Want;
  } hits[] = {
      {50, 0, {htAbove}},
      {50, 1, {htAbove}},
      {50, 98, {htBelow}},
      {-3, 50, {htToLeft}},
      {50, 3 + 3 * h, {htNowhere}},
      {1, 3, {htOnIndent}},          // A1 sits one level in
      {20 + 4, 3, {htOnButton}},     // A1 has a child
      {20 + 4, 3 + h, {htOnIndent}}, // A1x has none
      {20 + 18, 3, {htOnItem, htOnLabel}},
      {140, 3, {htOnRight}},
  };
  for (const auto& t : hits) EXPECT_EQ(tv.GetHitTestInfoAt(t.X, t.Y), t.Want) << t.X << "," << t.Y;
  // A press on a row selects its node; on the button it also closes it.
  tv.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20 + 4, 3));
  tv.Perform(WM_LBUTTONUP, 0, MAKELPARAM(20 + 4, 3));
  EXPECT_EQ(tv.Selected(), a1);
  EXPECT_FALSE(a1->Expanded());
  // A top item hidden by a collapse, or deleted, gives way to the first node.
  a->Collapse(false);
  EXPECT_EQ(tv.TopItem(), a);
  a->Expand(false);
  // The collapse did not forget A1: the first node stood in only while A1 was hidden, and A1 is on
  // top again once it can be seen.
  EXPECT_EQ(tv.TopItem(), a1);
  a1->Delete();
  EXPECT_EQ(tv.TopItem(), a);
  TTreeView other(nullptr);
  tv.SetTopItem(other.Items()->Add(nullptr, "X")); // another tree's node: nothing happens
  EXPECT_EQ(tv.TopItem(), a);
}
