// The tree view's events around expanding, selecting, editing and deleting;
// the attach modes of a move; sorting; right-click selection; the drop highlight;
// a view freed by its own event handler.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "ui/canvasbackend.h"
#include "ui/forms.h"
#include "ui/messages.h"
#include "ui/treeview.h"
#include "qtevents.h"
#include "uitest.h"

namespace {

struct Log : TObject {
  std::vector<std::string> L;
  bool allow = true;
  TCustomTreeView* freeIn = nullptr;
  static std::string T(TTreeNode* N) { return N ? N->Text() : std::string("nil"); }
  void Changing(TObject*, TTreeNode* N, bool& A) {
    L.push_back("changing:" + T(N));
    A = allow;
  }
  void Change(TObject*, TTreeNode* N) { L.push_back("change:" + T(N)); }
  void Expanding(TObject*, TTreeNode* N, bool& A) {
    L.push_back("expanding:" + T(N));
    A = allow;
  }
  void Expanded(TObject*, TTreeNode* N) { L.push_back("expanded:" + T(N)); }
  void Collapsing(TObject*, TTreeNode* N, bool& A) {
    L.push_back("collapsing:" + T(N));
    A = allow;
  }
  void Collapsed(TObject*, TTreeNode* N) { L.push_back("collapsed:" + T(N)); }
  void Editing(TObject*, TTreeNode* N, bool& A) {
    L.push_back("editing:" + T(N));
    A = allow;
  }
  void Edited(TObject*, TTreeNode* N, std::string& S) {
    L.push_back("edited:" + T(N) + ">" + S);
    S += "!";
  }
  void Deletion(TObject* Sender, TTreeNode* N) {
    L.push_back("delete:" + T(N) + (dynamic_cast<TTreeNodes*>(Sender) ? "" : "(sender?)"));
    if (freeIn) { delete std::exchange(freeIn, nullptr); }
  }
  void Mouse(TObject* Sender, TMouseButton B, TShiftState, int, int) {
    L.push_back(std::string(B == mbRight ? "right:" : "left:") + T(static_cast<TCustomTreeView*>(Sender)->Selected()));
  }
  void Wire(TCustomTreeView& tv) {
    tv.OnChanging = TTVChangingEvent::Bind<&Log::Changing>(this);
    tv.OnChange = TTVChangedEvent::Bind<&Log::Change>(this);
    tv.OnExpanding = TTVExpandingEvent::Bind<&Log::Expanding>(this);
    tv.OnExpanded = TTVExpandedEvent::Bind<&Log::Expanded>(this);
    tv.OnCollapsing = TTVCollapsingEvent::Bind<&Log::Collapsing>(this);
    tv.OnCollapsed = TTVExpandedEvent::Bind<&Log::Collapsed>(this);
    tv.OnEditing = TTVEditingEvent::Bind<&Log::Editing>(this);
    tv.OnEdited = TTVEditedEvent::Bind<&Log::Edited>(this);
    tv.OnDeletion = TTVChangedEvent::Bind<&Log::Deletion>(this);
  }
  std::vector<std::string> Take() { return std::exchange(L, {}); }
};

std::string Order(TCustomTreeView& tv) {
  std::string s;
  for (TTreeNode* t = tv.Items()->GetFirstNode(); t; t = t->GetNext())
    s += std::to_string(t->Level()) + t->Text() + " ";
  return s;
}

using V = std::vector<std::string>;

TEST(TreeViewEvents, ExpandingCollapsingSelectingAndRefusals) {
  TTreeView tv(nullptr);
  Log log;
  log.Wire(tv);
  TTreeNodes* n = tv.Items();
  TTreeNode* a = n->Add(nullptr, "A");
  TTreeNode* a1 = n->AddChild(a, "A1");
  n->AddChild(a1, "A1x");
  TTreeNode* b = n->Add(nullptr, "B");
  EXPECT_TRUE(a->HasChildren());
  b->Expand(false); // no children: no events
  a->Expand(true);
  EXPECT_EQ(log.Take(), (V{"expanding:A", "expanded:A", "expanding:A1", "expanded:A1"}));
  a->Collapse(false);
  EXPECT_EQ(log.Take(), (V{"collapsing:A", "collapsed:A"}));
  EXPECT_TRUE(a1->Expanded()); // not recursive
  log.allow = false;
  a->Expand(false);
  EXPECT_FALSE(a->Expanded());
  b->SetSelected(true);
  EXPECT_EQ(tv.Selected(), nullptr);
  EXPECT_EQ(log.Take(), (V{"expanding:A", "changing:B"}));
  log.allow = true;
  b->SetSelected(true);
  a->SetSelected(false); // not the selected one: nothing
  EXPECT_EQ(log.Take(), (V{"changing:B", "change:B"}));
  // HasChildren is a flag of its own: set, it shows a button on a node without children.
  b->SetHasChildren(true);
  b->Expand(false);
  EXPECT_TRUE(b->Expanded());
  a->DeleteChildren();
  EXPECT_FALSE(a->HasChildren());
  // Clear announces every node, children included, with the collection as the sender.
  log.Take();
  n->Clear();
  EXPECT_EQ(log.Take(), (V{"delete:B", "change:nil", "delete:A"}));
}

TEST(TreeViewEvents, MovesKeepTheSelectionAndFireNoChangeEvents) {
  TTreeView tv(nullptr);
  Log log;
  TTreeNodes* n = tv.Items();
  TTreeNode* a = n->Add(nullptr, "A");
  TTreeNode* b = n->Add(nullptr, "B");
  TTreeNode* c = n->Add(nullptr, "C");
  TTreeNode* c1 = n->AddChild(c, "C1");
  c->SetSelected(true);
  log.Wire(tv);
  struct {
    TTreeNode *Node, *Dest;
    TNodeAttachMode Mode;
    const char* Want;
  } moves[] = {
      {c, a, naAddChild, "0A 1C 2C1 0B "},      {c, b, naAdd, "0A 0B 0C 1C1 "},     {c, b, naAddFirst, "0C 1C1 0A 0B "},
      {a, c, naAddChildFirst, "0C 1A 1C1 0B "}, {b, c1, naInsert, "0C 1A 1B 1C1 "}, {c, a, naAdd, "0C 1A 1B 1C1 "},
      {a, nullptr, naAdd, "0C 1B 1C1 0A "},
  };
  for (const auto& m : moves) {
    m.Node->MoveTo(m.Dest, m.Mode);
    EXPECT_EQ(Order(tv), m.Want) << m.Node->Text() << " " << int(m.Mode);
  }
  EXPECT_TRUE(c->Selected());
  EXPECT_TRUE(c->Expanded()); // a parent that gets a node opens
  EXPECT_EQ(log.Take(), V{});
  EXPECT_TRUE(tv.OnChange); // the handlers are back
  EXPECT_EQ(c1->GetPrev(), b);
  EXPECT_EQ(a->GetPrev(), c1);
  EXPECT_EQ(c->GetNextChild(b), c1);
  EXPECT_EQ(c->GetPrevChild(nullptr), nullptr);
  EXPECT_EQ(c->IndexOf(c1), 1);
  EXPECT_TRUE(c->CompareCount(2));
  EXPECT_FALSE(c->CompareCount(1));
  EXPECT_TRUE(c1->HasAsParent(nullptr));
  EXPECT_EQ(c->GetItem(-1), b);
  EXPECT_THROW(c->GetItem(2), EListError);
}

// Home selects the first node and End the last one shown, whatever was selected before.
TEST(TreeViewEvents, HomeAndEndSelectTheFirstAndTheLastNodeShown) {
  InitApplication();
  TTreeView tv(nullptr);
  TTreeNodes* n = tv.Items();
  TTreeNode* a = n->Add(nullptr, "A");
  TTreeNode* b = n->Add(nullptr, "B");
  n->AddChild(b, "B1");
  TTreeNode* b2 = n->AddChild(b, "B2");
  TTreeNode* c = n->Add(nullptr, "C");
  TTreeNode* c1 = n->AddChild(c, "C1");
  b->Expand(false);
  c->Collapse(false);
  auto Press = [&](uint16_t K) {
    tv.Perform(WM_KEYDOWN, K, 0);
    return Log::T(tv.Selected());
  };
  EXPECT_EQ(Press(VK_END), "C"); // C's child is hidden
  c->Expand(false);
  EXPECT_EQ(Press(VK_END), "C1");
  EXPECT_EQ(Press(VK_HOME), "A");
  c->Collapse(false);
  b2->SetSelected(true);
  EXPECT_EQ(Press(VK_END), "C");
  EXPECT_EQ(Press(VK_UP), "B2");
  (void)a;
  (void)c1;
}

TEST(TreeViewEvents, SortingByTextDataAndTheCompareEvent) {
  TTreeView tv(nullptr);
  TTreeNodes* n = tv.Items();
  TTreeNode* b = n->AddObject(nullptr, "b", reinterpret_cast<void*>(1));
  n->AddObject(nullptr, "C", reinterpret_cast<void*>(3));
  n->AddObject(nullptr, "a", reinterpret_cast<void*>(2));
  n->AddChild(b, "z");
  n->AddChild(b, "y");
  EXPECT_TRUE(tv.AlphaSort());
  EXPECT_EQ(Order(tv), "0a 0b 1y 1z 0C ");
  struct ByData : TObject {
    void Compare(TObject*, TTreeNode* A, TTreeNode* B, int, int& R) {
      R = int(reinterpret_cast<intptr_t>(B->Data) - reinterpret_cast<intptr_t>(A->Data));
    }
  } byData;
  tv.OnCompare = TTVCompareEvent::Bind<&ByData::Compare>(&byData);
  tv.SetSortType(stData);
  EXPECT_EQ(Order(tv), "0C 0a 0b 1y 1z "); // descending data; equal data keep their order
  b->SetData(reinterpret_cast<void*>(9));
  EXPECT_EQ(Order(tv), "0b 1y 1z 0C 0a ");
  tv.OnCompare = TTVCompareEvent();
  tv.SetSortType(stText);
  EXPECT_EQ(Order(tv), "0a 0b 1y 1z 0C ");
  b->SetText("d");
  n->Add(nullptr, "c");
  EXPECT_EQ(Order(tv), "0a 0c 0C 0d 1y 1z ");
}

TEST(TreeViewEvents, LabelEditingThroughTheEvents) {
  InitApplication();
  TForm form(nullptr, 0);
  form.SetBounds(0, 0, 300, 200);
  TTreeView tv(&form);
  tv.SetParent(&form);
  Log log;
  log.Wire(tv);
  TTreeNode* a = tv.Items()->Add(nullptr, "A");
  log.allow = false;
  EXPECT_FALSE(a->EditText());
  log.allow = true;
  ASSERT_TRUE(a->EditText());
  EXPECT_TRUE(tv.IsEditing());
  tv.EditBox()->SetText("Alpha");
  uint16_t key = VK_RETURN;
  tv.EditBox()->OnKeyDown(tv.EditBox(), key, {});
  EXPECT_FALSE(tv.IsEditing());
  EXPECT_EQ(a->Text(), "Alpha!"); // the handler's text
  a->EditText();
  tv.EditBox()->SetText("lost");
  key = VK_ESCAPE;
  tv.EditBox()->OnKeyDown(tv.EditBox(), key, {});
  EXPECT_EQ(a->Text(), "Alpha!");
  EXPECT_EQ(log.Take(), (V{"editing:A", "editing:A", "edited:A>Alpha", "editing:Alpha!"}));
  tv.SetReadOnly(true);
  EXPECT_FALSE(a->EditText());
  // Deleting the node being edited closes the box.
  tv.SetReadOnly(false);
  a->EditText();
  a->Delete();
  EXPECT_FALSE(tv.IsEditing());
}

TEST(TreeViewEvents, RightClickSelectAndTheDropHighlight) {
  TTreeView tv(nullptr);
  tv.SetBounds(0, 0, 150, 100);
  Log log;
  tv.OnMouseDown = TMouseEvent::Bind<&Log::Mouse>(&log);
  tv.OnMouseUp = TMouseEvent::Bind<&Log::Mouse>(&log);
  TTreeNode* a = tv.Items()->Add(nullptr, "A");
  TTreeNode* b = tv.Items()->Add(nullptr, "B");
  const int h = tv.Canvas()->TextHeight("Wg") + 2;
  a->SetSelected(true);
  auto rightClick = [&](int Y) {
    tv.Perform(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(30, Y));
    tv.Perform(WM_RBUTTONUP, 0, MAKELPARAM(30, Y));
  };
  rightClick(3 + h);
  EXPECT_EQ(log.Take(), (V{"right:A", "right:A"})); // without RightClickSelect: the selection
  tv.SetRightClickSelect(true);
  rightClick(3 + h);
  EXPECT_EQ(log.Take(), (V{"right:B", "right:B"})); // the clicked node while the click is handled
  EXPECT_EQ(tv.Selected(), a);                      // then the selection again
  rightClick(90);
  EXPECT_EQ(log.Take(), (V{"right:A", "right:A"})); // empty space: the selection

  struct Target : TObject {
    bool accept = true;
    void Over(TObject*, TObject*, int, int, TDragState, bool& Accept) { Accept = accept; }
  } target;
  tv.OnDragOver = TDragOverEvent::Bind<&Target::Over>(&target);
  TObject source;
  bool accept = false;
  tv.DragOver(&source, 30, 3 + h, dsDragEnter, accept);
  EXPECT_TRUE(b->DropTarget());
  EXPECT_EQ(tv.DropTarget(), b);
  target.accept = false;
  tv.DragOver(&source, 30, 3, dsDragMove, accept);
  EXPECT_EQ(tv.DropTarget(), nullptr);
  target.accept = true;
  tv.DragOver(&source, 30, 3, dsDragMove, accept);
  tv.DragOver(&source, 30, 3, dsDragLeave, accept);
  EXPECT_FALSE(a->DropTarget());
  EXPECT_EQ(tv.DropTarget(), a); // remembered after leaving
  a->Delete();
  EXPECT_EQ(tv.DropTarget(), nullptr);
  b->SetDropTarget(true);
  tv.DragDrop(&source, 30, 3);
  EXPECT_EQ(tv.DropTarget(), nullptr);
}

TEST(TreeViewEvents, AViewFreedByItsDeletionEventIsLeftAlone) {
  auto* tv = new TTreeView(nullptr);
  Log log;
  log.Wire(*tv);
  TTreeNode* a = tv->Items()->Add(nullptr, "A");
  tv->Items()->AddChild(a, "A1");
  tv->Items()->Add(nullptr, "B");
  log.freeIn = tv;
  a->Delete(); // the first deletion frees the view and its nodes
  EXPECT_EQ(log.Take(), V{"delete:A1"});
}

// A list of N plain 16 x 16 pictures, each its own colour.
std::unique_ptr<TCustomImageList> Pictures(int N) {
  auto list = std::make_unique<TCustomImageList>(16, 16);
  for (int i = 0; i < N; ++i) {
    TBitmap b;
    b.SetSize(16, 16);
    b.Canvas()->Brush().SetColor(TColor(0x101010 * (i + 1)));
    b.Canvas()->FillRect(Rect(0, 0, 16, 16));
    list->Add(&b, nullptr);
  }
  return list;
}

struct ImageLog : TObject {
  std::vector<std::string> L;
  void Image(TObject*, TTreeNode* N) {
    L.push_back("image:" + N->Text());
    N->ImageIndex = 2; // the handler decides
  }
  void SelectedImage(TObject*, TTreeNode* N) { L.push_back("selected:" + N->Text()); }
  void Mouse(TObject*, TMouseButton, TShiftState, int, int) { L.push_back("up"); }
  void Start(TObject* Sender, TDragObject*&) {
    TTreeNode* n = static_cast<TCustomTreeView*>(Sender)->DragNode();
    L.push_back("start:" + (n ? n->Text() : std::string("none")));
  }
  void Over(TObject*, TObject*, int, int, TDragState, bool& Accept) { Accept = true; }
  void Drop(TObject* Sender, TObject* Source, int X, int Y) {
    auto* tv = static_cast<TCustomTreeView*>(Sender);
    L.push_back("drop:" + tv->DragNode()->Text() + ">" + tv->GetNodeAt(X, Y)->Text() +
                (Source == Sender ? "" : "(source?)"));
  }
};

TEST(TreeViewImages, RowsAskForTheirPicturesAndHitTheirIcons) {
  TFormFixture f;
  auto* tv = new TTreeView(f.form);
  tv->SetParent(f.form);
  tv->SetBounds(0, 0, 200, 150);
  auto images = Pictures(3), states = Pictures(3);
  TTreeNode* a = tv->Items()->Add(nullptr, "A");
  TTreeNode* b = tv->Items()->Add(nullptr, "B");
  ImageLog log;
  tv->OnGetImageIndex = TTVExpandedEvent::Bind<&ImageLog::Image>(&log);
  tv->OnGetSelectedIndex = TTVExpandedEvent::Bind<&ImageLog::SelectedImage>(&log);
  // Without images the control asks for none.
  f.form->Show();
  Application->ProcessMessages();
  tv->Repaint();
  EXPECT_TRUE(log.L.empty());
  tv->Images = images.get();
  tv->StateImages = states.get();
  b->StateIndex = 1;
  b->SetSelected(true);
  tv->Repaint();
  EXPECT_EQ(log.L, (V{"image:A", "selected:B"}));
  EXPECT_EQ(a->ImageIndex, 2) << "what the handler set";
  EXPECT_EQ(tv->NodeImageIndex(b, true), b->SelectedIndex);

  // A row: button, then the state picture (only where one shows), the picture, the label.
  const auto pa = tv->RowParts(a), pb = tv->RowParts(b);
  EXPECT_EQ(pa.Icon, pa.State) << "A shows no state picture";
  EXPECT_EQ(pb.Icon, pb.State + 16);
  EXPECT_EQ(pb.Label, pb.Icon + 18);
  const int ya = b->DisplayRect(false).Top - 2, yb = b->DisplayRect(false).Top + 2;
  EXPECT_EQ(int(tv->GetHitTestInfoAt(pb.State + 3, yb).Bits()), 8 + 512);
  EXPECT_EQ(int(tv->GetHitTestInfoAt(pb.Icon + 3, yb).Bits()), 8 + 32);
  EXPECT_EQ(int(tv->GetHitTestInfoAt(pb.Label + 3, yb).Bits()), 8 + 128);
  EXPECT_EQ(int(tv->GetHitTestInfoAt(pa.Icon + 3, ya).Bits()), 8 + 32);
  EXPECT_EQ(b->DisplayRect(true).Left, pb.Label);
  EXPECT_GE(b->DisplayRect(false).Height(), 17) << "rows are as high as the pictures";
}

TEST(TreeViewImages, TipsOnlyOverCutLabels) {
  TFormFixture f;
  auto* tv = new TTreeView(f.form);
  tv->SetParent(f.form);
  tv->SetBounds(0, 0, 120, 150);
  const std::string longText(100, 'x'), cut = "a rather long caption here";
  tv->Items()->Add(nullptr, "short");
  tv->Items()->Add(nullptr, cut);
  tv->Items()->Add(nullptr, longText);
  std::string accented;
  for (int i = 0; i < 90; ++i) accented += "\xC3\xA9"; // é, two bytes each
  tv->Items()->Add(nullptr, accented);
  tv->Items()->Add(nullptr, "");
  auto y = [&](int Row) { return tv->Items()->Item(Row)->DisplayRect(false).Top + 2; };
  const int x = tv->RowParts(tv->Items()->Item(0)).Label + 3;
  EXPECT_EQ(tv->ToolTipText(x, y(0)), "") << "the whole label shows";
  EXPECT_EQ(tv->ToolTipText(x, y(1)), cut);
  EXPECT_EQ(tv->ToolTipText(x, y(2)), std::string(79, 'x'));
  EXPECT_EQ(tv->ToolTipText(x, y(3)), accented.substr(0, 79 * 2)) << "79 characters, not bytes";
  EXPECT_EQ(tv->ToolTipText(x, y(4)), "");
  EXPECT_EQ(tv->ToolTipText(x, 140), "") << "no node";
}

// A node's OverlayIndex names one of the image list's overlays, drawn over its picture in
// the row and in the drag picture; a node without one, or naming an overlay not set, shows
// its picture alone.
TEST(TreeViewImages, OverlaysDrawOverTheNodesPictures) {
  TFormFixture f;
  auto* tv = new TTreeView(f.form);
  tv->SetParent(f.form);
  tv->SetBounds(0, 0, 200, 150);
  tv->SetDragMode(dmAutomatic);
  auto images = Pictures(2);
  TBitmap corner(16, 16);
  corner.Canvas()->Brush().SetColor(clFuchsia);
  corner.Canvas()->FillRect(Rect(0, 0, 16, 16));
  corner.Canvas()->Brush().SetColor(clRed);
  corner.Canvas()->FillRect(Rect(0, 10, 6, 16));
  ASSERT_TRUE(images->Overlay(images->AddMasked(&corner, clFuchsia), 1));
  tv->Images = images.get();
  TTreeNode* marked = tv->Items()->Add(nullptr, "Marked");
  TTreeNode* plain = tv->Items()->Add(nullptr, "Plain");
  TTreeNode* unset = tv->Items()->Add(nullptr, "Unset");
  for (TTreeNode* n : {marked, plain, unset}) n->ImageIndex = n->SelectedIndex = 1;
  marked->OverlayIndex = 1;
  unset->OverlayIndex = 2;
  f.form->Show();
  Application->ProcessMessages();
  const QImage shot = WidgetOf(tv)->grab().toImage();
  auto at = [&](TTreeNode* N, int X, int Y) {
    const TRect row = N->DisplayRect(false);
    const int h = row.Height();
    return PixelToColor(shot.pixel(tv->RowParts(N).Icon + X, row.Top + (h - 16) / 2 + Y) | 0xFF000000u);
  };
  const TColor picture = TColor(0x202020);
  EXPECT_EQ(at(marked, 2, 13), clRed) << "the overlay's mark";
  EXPECT_EQ(at(marked, 10, 3), picture) << "the picture through the overlay";
  EXPECT_EQ(at(plain, 2, 13), picture);
  EXPECT_EQ(at(unset, 2, 13), picture);

  // The drag picture of the marked node carries the overlay too.
  const TRect label = marked->DisplayRect(true);
  tv->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(label.Left + 3, label.Top + 2));
  TCustomImageList* drag = tv->GetDragImages();
  ASSERT_NE(drag, nullptr);
  TBitmap picked;
  drag->GetBitmap(0, &picked);
  const int top = (drag->Height() - 16) / 2;
  EXPECT_EQ(picked.Canvas()->GetPixel(2, top + 13), clRed);
  EXPECT_EQ(picked.Canvas()->GetPixel(10, top + 3), picture);
  tv->Perform(WM_LBUTTONUP, 0, MAKELPARAM(label.Left + 3, label.Top + 2));
}

TEST(TreeViewImages, AutomaticDragsCarryTheRowsPicture) {
  TFormFixture f;
  auto* tv = new TTreeView(f.form);
  tv->SetParent(f.form);
  tv->SetBounds(10, 10, 200, 150);
  auto images = Pictures(2);
  tv->Images = images.get();
  TTreeNode* a = tv->Items()->Add(nullptr, "A");
  TTreeNode* b = tv->Items()->Add(nullptr, "Bee");
  tv->SetDragMode(dmAutomatic);
  ImageLog log;
  tv->OnMouseUp = TMouseEvent::Bind<&ImageLog::Mouse>(&log);
  tv->OnStartDrag = TStartDragEvent::Bind<&ImageLog::Start>(&log);
  tv->OnDragOver = TDragOverEvent::Bind<&ImageLog::Over>(&log);
  tv->OnDragDrop = TDragDropEvent::Bind<&ImageLog::Drop>(&log);
  f.form->Show();
  Application->ProcessMessages();
  const TRect rb = b->DisplayRect(true), ra = a->DisplayRect(true);
  // A press selects the node and readies a drag of it; released in place it is a plain release.
  tv->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rb.Left + 3, rb.Top + 2));
  EXPECT_EQ(tv->Selected(), b);
  EXPECT_TRUE(b->Focused());
  EXPECT_TRUE(tv->Dragging());
  EXPECT_EQ(tv->DragNode(), b);
  TCustomImageList* pictures = tv->GetDragImages();
  ASSERT_NE(pictures, nullptr);
  EXPECT_EQ(pictures->Count(), 1);
  EXPECT_EQ(pictures->DragHotspot.X, 2);
  EXPECT_EQ(pictures->DragHotspot.Y, 2);
  EXPECT_EQ(pictures->Width(), rb.Right - tv->RowParts(b).Icon) << "the picture and the label";
  tv->Perform(WM_LBUTTONUP, 0, MAKELPARAM(rb.Left + 3, rb.Top + 2));
  EXPECT_FALSE(tv->Dragging());
  EXPECT_EQ(log.L, (V{"start:Bee", "up"})) << "the view's own start keeps its handler";
  EXPECT_EQ(tv->GetDragImages(), nullptr);
  // Pressed, moved onto A and released: a drop of B onto A.
  log.L.clear();
  tv->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rb.Left + 3, rb.Top + 2));
  tv->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(ra.Left + 3, ra.Top + 2));
  EXPECT_TRUE(a->DropTarget());
  tv->Perform(WM_LBUTTONUP, 0, MAKELPARAM(ra.Left + 3, ra.Top + 2));
  EXPECT_EQ(log.L, (V{"start:Bee", "drop:Bee>A"}));
  EXPECT_EQ(tv->DragNode(), nullptr);
  EXPECT_FALSE(tv->Dragging());
  // A press on a node's button opens it and starts no drag.
  tv->Items()->AddChild(a, "A1");
  const int button = tv->RowParts(a).Button + 3;
  tv->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(button, ra.Top + 4));
  EXPECT_TRUE(a->Expanded());
  EXPECT_FALSE(tv->Dragging());
  tv->Perform(WM_LBUTTONUP, 0, MAKELPARAM(button, ra.Top + 4));
}

} // namespace
