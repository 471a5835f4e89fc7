// Status bar panels: layout, hit testing, owner drawing, streaming as a collection.
#include <gtest/gtest.h>

#include "ui/statusbar.h"
#include "ui/treeview.h"
#include "rtl/filer.h"
#include "uitest.h"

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
  EXPECT_EQ(bar.PanelRect(1), Rect(102, 2, 162, 20));
  EXPECT_EQ(bar.PanelRect(2), Rect(164, 2, 300, 20)); // the last reaches the edge
  EXPECT_EQ(bar.PanelRect(3), TRect{});
  EXPECT_EQ(bar.PanelAt(Point(150, 10)), 1);
  EXPECT_EQ(bar.PanelAt(Point(101, 10)), -1); // the gap between panels
  bar.SetSimplePanel(true);
  EXPECT_EQ(bar.PanelAt(Point(150, 10)), -1);
  bar.SetSimplePanel(false);
  EXPECT_EQ(b->DisplayName(), "TStatusPanel");
  EXPECT_EQ(a->DisplayName(), "Ready");

  c->SetStyle(psOwnerDraw);
  TMemoryStream ms;
  bar.SetName("StatusBar1");
  WriteComponentToStream(&ms, &bar);
  ms.SetPosition(0);
  TComponent* copy = ReadComponentFromStream(&ms, nullptr);
  auto* sb = dynamic_cast<TStatusBar*>(copy);
  ASSERT_NE(sb, nullptr);
  ASSERT_EQ(sb->Panels()->Count(), 3);
  EXPECT_EQ(sb->Panels()->Items(0)->Text(), "Ready");
  EXPECT_EQ(sb->Panels()->Items(0)->Width(), 100);
  EXPECT_EQ(sb->Panels()->Items(1)->Alignment(), taCenter);
  EXPECT_EQ(sb->Panels()->Items(2)->Style(), psOwnerDraw);
  copy->Free();

  bar.Panels()->Delete(0);
  EXPECT_EQ(bar.PanelRect(0).Left, 0);
}

TEST(TreeView, NodeOperations) {
  TTreeView tv(nullptr);
  TTreeNodes* n = tv.Items();
  TTreeNode* a = n->Add(nullptr, "A");
  TTreeNode* c = n->Add(a, "C");
  TTreeNode* b = n->Insert(c, "B");
  TTreeNode* a1 = n->AddChild(a, "A1");
  TTreeNode* a0 = n->AddChildFirst(a, "A0");
  TTreeNode* a1x = n->AddChild(a1, "A1x");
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
  EXPECT_THROW(c->MoveTo(a1x, naAdd), EInvalidOperation);
  b->MoveTo(a, naInsert);
  EXPECT_EQ(order(), "B A A0 C A1 A1x ");

  struct Events : TObject {
    std::vector<std::string> Log;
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

namespace {

TEST(TreeView, RowsUnderTheMouseFollowExpansionAndAPressSelectsOrToggles) {
  TFormFixture f;
  auto* tv = new TTreeView(f.form);
  tv->SetParent(f.form);
  tv->SetBounds(10, 10, 200, 200);
  TTreeNodes* n = tv->Items();
  TTreeNode* a = n->Add(nullptr, "A");
  TTreeNode* a1 = n->AddChild(a, "A1");
  TTreeNode* b = n->Add(nullptr, "B");
  f.form->Show();
  auto rowOf = [&](TTreeNode* x) { return tv->NodeRect(x); };
  auto press = [&](UINT msg, int x, int y) {
    tv->Perform(msg, MK_LBUTTON, MAKELPARAM(x, y));
    tv->Perform(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  };

  // Collapsed: A1 has no row and B follows A.
  const TRect ra = rowOf(a), rb = rowOf(b);
  EXPECT_TRUE(IsRectEmpty(rowOf(a1)));
  EXPECT_EQ(rb.Top, ra.Bottom);
  EXPECT_EQ(tv->GetNodeAt(40, ra.Top + 1), a);
  EXPECT_EQ(tv->GetNodeAt(40, rb.Bottom - 1), b);
  EXPECT_EQ(tv->GetNodeAt(40, rb.Bottom + 1), nullptr) << "below the last row";
  EXPECT_EQ(tv->GetNodeAt(-1, ra.Top + 1), nullptr);

  // A press on the expand box opens A without selecting it; A1 then takes B's row.
  press(WM_LBUTTONDOWN, 6, (ra.Top + ra.Bottom) / 2);
  EXPECT_TRUE(a->Expanded());
  EXPECT_EQ(tv->Selected(), nullptr);
  EXPECT_EQ(rowOf(a1).Top, rb.Top);
  EXPECT_EQ(tv->GetNodeAt(60, rb.Top + 1), a1);

  // A press on the text selects; with automatic dragging as well.
  tv->SetDragMode(dmAutomatic);
  press(WM_LBUTTONDOWN, 60, rowOf(b).Top + 1);
  EXPECT_EQ(tv->Selected(), b);
  EXPECT_FALSE(tv->Dragging());
  // A double click on a parent's text selects it and closes it.
  press(WM_LBUTTONDBLCLK, 60, ra.Top + 1);
  EXPECT_EQ(tv->Selected(), a);
  EXPECT_FALSE(a->Expanded());
}

} // namespace
