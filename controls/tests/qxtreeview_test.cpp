// The family's tree view: what it publishes, its nodes and their Enabled flag,
// the collection's index errors, finding by text, the hit-test bits, the outline
// text read and written, the stored node records and form text.
#include <gtest/gtest.h>

#include "controls/qxtreeview.h"
#include "controlstest.h"

using namespace qxcontrols;

namespace {

// Walks the nodes with GetNext, which goes depth first, and writes level, text and one blank for
// each. The tree A holding B holding C, then D gives "0A 1B 2C 0D ". The trailing blank is part of
// the result, so expected strings must end in one, and a node with an empty text shows as "0 ".
std::string Shape(TQXCustomTreeview* tv) {
  std::string s;
  for (TTreeNode* n = tv->Items()->GetFirstNode(); n; n = n->GetNext())
    s += std::to_string(n->Level()) + n->Text() + " ";
  return s;
}

// A holding B holding C, then D.
void FillABCD(TQXTreeView& tv) {
  // Add makes a sibling of the node it is given and AddChild a child, so D lands at the top level
  // beside A. Depth first, the indexes are A 0, B 1, C 2 and D 3, which the tests below rely on.
  TQXTreeNode* a = tv.AddChild(nullptr, "A");
  TQXTreeNode* b = tv.AddChild(a, "B");
  tv.AddChild(b, "C");
  tv.Add(a, "D");
}

// Catches ETreeViewError alone and returns its message. An exception of another type passes
// through and fails the test, so a match checks both class and text. "no error" means that F
// returned normally.
std::string ErrorOf(const std::function<void()>& F) {
  try {
    F();
  } catch (const ETreeViewError& e) { return e.what(); }
  return "no error";
}

TEST(QXTreeView, PublishedListNodesAndTheirDefaults) {
  // The properties, then the events.
  std::vector<std::string> own = {"Align",         "BorderStyle", "Color",      "DragCursor",  "DragMode",
                                  "Enabled",       "Font",        "ParentFont", "ParentColor", "HideSelection",
                                  "Images",        "Indent",      "Items",      "ReadOnly",    "RightClickSelect",
                                  "ShowButtons",   "ShowLines",   "ShowRoot",   "SortType",    "StateImages",
                                  "TabOrder",      "TabStop",     "Visible",    "PopupMenu",   "ShowHint",
                                  "ParentShowHint"};
  own.insert(
      own.end(),
      {"OnChange",   "OnChanging", "OnClick",     "OnCollapsed", "OnCollapsing",    "OnCompare",          "OnDblClick",
       "OnDeletion", "OnDragDrop", "OnDragOver",  "OnEdited",    "OnEditing",       "OnEndDrag",          "OnStartDrag",
       "OnEnter",    "OnExit",     "OnExpanded",  "OnExpanding", "OnGetImageIndex", "OnGetSelectedIndex", "OnKeyDown",
       "OnKeyPress", "OnKeyUp",    "OnMouseDown", "OnMouseMove", "OnMouseUp"});
  EXPECT_EQ(controlstest::PublishedNames(TQXTreeView::StaticClass()), controlstest::WithBase(own));
  EXPECT_EQ(GetPropInfo(TQXTreeView::StaticClass(), "Images")->PropType()->ClassType,
            qxforms::TQXImageList::StaticClass());
  // The checks above need only class information. Controls are created after this call, here and
  // in the other tests.
  InitApplication();
  TQXTreeView tv(nullptr);
  EXPECT_EQ(tv.Width(), 121);
  EXPECT_EQ(tv.Height(), 97);
  EXPECT_EQ(tv.Items()->ClassName(), "TQXTreeNodes");
  TQXTreeNode* n = tv.AddChild(nullptr, "first");
  // The casts from TTreeNode to TQXTreeNode in these tests depend on the collection creating nodes
  // of this class.
  EXPECT_EQ(n->ClassName(), "TQXTreeNode");
  EXPECT_TRUE(n->Enabled);
  EXPECT_EQ(n->ImageIndex, 0);
  EXPECT_EQ(n->SelectedIndex, 0);
  EXPECT_EQ(n->OverlayIndex, -1);
  EXPECT_EQ(n->StateIndex, -1);
  // Enabled is the language's alone: the node still selects, edits and is copied without it.
  n->Enabled = false;
  n->SetSelected(true);
  EXPECT_EQ(tv.Selected(), n);
  TQXTreeView other(nullptr);
  // The source node has Enabled false at this point. The copy gets the text but starts with the
  // default, true.
  other.Items()->Assign(tv.Items());
  EXPECT_TRUE(static_cast<TQXTreeNode*>(other.Items()->GetFirstNode())->Enabled);
  EXPECT_EQ(other.Items()->GetFirstNode()->Text(), "first");
}

TEST(QXTreeView, IndexErrorsFindingAndHitTests) {
  InitApplication();
  TQXTreeView tv(nullptr);
  EXPECT_EQ(tv.ItemCount(), 0);
  EXPECT_EQ(tv.FindNode("a"), nullptr);
  FillABCD(tv);
  TQXTreeNode* a = tv.GetFirstNode();
  EXPECT_EQ(tv.ItemCount(), 4);
  EXPECT_EQ(tv.GetNode(3)->Text(), "D");
  // Four nodes make 0 to 3 the valid indexes, so 4 and -1 are the nearest values outside on either
  // side.
  EXPECT_EQ(ErrorOf([&] { tv.GetNode(4); }), "Invalid index");
  EXPECT_EQ(ErrorOf([&] { tv.GetNode(-1); }), "Invalid index");
  EXPECT_EQ(a->GetItem(0)->Text(), "B");
  // A negative child index is not an error: it gives the first child. Only an index at or past the
  // child count raises, and the message carries that index. D has no children, so even 0 fails
  // there.
  EXPECT_EQ(a->GetItem(-5)->Text(), "B");
  EXPECT_EQ(ErrorOf([&] { a->GetItem(1); }), "List index out of bounds (1)");
  EXPECT_EQ(ErrorOf([&] { tv.GetNode(3)->GetItem(0); }), "List index out of bounds (0)");
  // Only A to Z fold; the earlier node in depth-first order wins.
  tv.AddChild(tv.GetNode(3), "c");
  // The new "c" under D has index 4 and matches the case exactly, yet the search returns "C" at
  // index 2, because folding makes both match and the first one met is taken.
  EXPECT_EQ(tv.FindNode("c"), tv.GetNode(2));
  EXPECT_EQ(tv.FindNode("d"), tv.GetNode(3));
  tv.Add(nullptr, "\xc3\xa4rger");
  // The two spellings differ in the second UTF-8 byte of the first letter, a4 against 84, which is
  // not folded. In the next check those bytes agree and only the ASCII letters differ in case, so
  // the node is found.
  EXPECT_EQ(tv.FindNode("\xc3\x84RGER"), nullptr);
  EXPECT_EQ(tv.FindNode("\xc3\xa4RGER")->Text(), "\xc3\xa4rger");
  // On the label of the first row: on an item and on its label; under the last row: nowhere.
  tv.SetBounds(0, 0, 200, 200);
  EXPECT_EQ(tv.GetHitTestInfoAt(4 + 13 + 3, 5), 136);
  EXPECT_EQ(tv.GetHitTestInfoAt(50, 190), 4);
}

TEST(QXTreeView, OutlineTextReadAndWritten) {
  InitApplication();
  TQXTreeView tv(nullptr);
  EXPECT_EQ(tv.ReadString(), "");
  FillABCD(tv);
  // The outline text carries only levels and texts, so these 7s do not show in it. They also
  // differ from the values passed to SetString below, so the loop after it proves that each node
  // got the new indexes.
  for (TTreeNode* n = tv.Items()->GetFirstNode(); n; n = n->GetNext()) n->ImageIndex = 7;
  const std::string text = tv.ReadString();
  EXPECT_EQ(text, "A\r\n\tB\r\n\t\tC\r\nD\r\n");
  // The three numbers go to ImageIndex, SelectedIndex and StateIndex of every node created from
  // the text.
  tv.SetString(text, 1, 2, 3);
  EXPECT_EQ(Shape(&tv), "0A 1B 2C 0D ");
  for (TTreeNode* n = tv.Items()->GetFirstNode(); n; n = n->GetNext()) {
    EXPECT_EQ(n->ImageIndex, 1);
    EXPECT_EQ(n->SelectedIndex, 2);
    EXPECT_EQ(n->StateIndex, 3);
    EXPECT_EQ(n->Data, nullptr);
    EXPECT_TRUE(static_cast<TQXTreeNode*>(n)->Enabled);
  }
  // An empty Error means the text must load without an exception. Each leading tab or blank counts
  // as one level, and a line may be at most one level deeper than the one before it. After "a" at
  // level 0, two blanks ask for level 2 and fail. Trailing blanks stay in the text, a lone CR ends
  // a line, and an empty line becomes a top-level node with no text.
  struct {
    const char* In;
    const char* Shape;
    const char* Error;
  } cases[] = {
      {"", "", ""},
      {"\t\t\tdeep\r\n\t\tnext\r\n", "0deep ", "Invalid level (2) for item \"next\""},
      {"a\n  two blanks\n", "0a ", "Invalid level (2) for item \"two blanks\""},
      {"a\n b\n\t c\n", "0a 1b 2c ", ""},
      {"a\n\tb\n\nc\n", "0a 1b 0 0c ", ""},
      {"top\n\t\t\tthree\n", "0top ", "Invalid level (3) for item \"three\""},
      {"a\rb\r\n\tc  \n\td", "0a 0b 1c   1d ", ""},
      {"a\n\tb\n\t\tc\n\td\ne\n", "0a 1b 2c 1d 0e ", ""},
      {"a\n\tb\n\t\tc\nd", "0a 1b 2c 0d ", ""},
      {"a\r\n", "0a ", ""},
      {std::string("a\0\tb\n", 5).c_str(), "0a ", ""},
  };
  for (const auto& c : cases) {
    // Each case starts from a tree that holds "old", so the shape also proves that the earlier
    // nodes are gone, for empty input and for failing input too. On failure the nodes read before
    // the bad line remain.
    tv.SetString("old\n", 0, 0, 0);
    EXPECT_EQ(ErrorOf([&] { tv.SetString(c.In, 0, 0, -1); }), *c.Error ? c.Error : "no error") << c.In;
    EXPECT_EQ(Shape(&tv), c.Shape) << c.In;
  }
  // A leading blank or a line break in a text does not survive the round trip.
  tv.Clear();
  tv.AddChild(nullptr, " lead");
  tv.AddChild(nullptr, "two\nlines");
  // The blank before "lead" is read as a level, not as text, and the line break splits the second
  // node in two.
  tv.SetString(tv.ReadString(), 0, 0, -1);
  EXPECT_EQ(Shape(&tv), "0lead 0two 0lines "); // a first line is top-level at any level
  // A character 0 inside the given text ends it.
  tv.SetString(std::string("x\n\ty\0z\n", 7), 0, 0, -1);
  EXPECT_EQ(Shape(&tv), "0x 1y ");
}

TEST(QXTreeView, TreeStringsListTheNodesAndAddByLevel) {
  InitApplication();
  TQXTreeView tv(nullptr);
  TTreeStrings s(tv.Items());
  EXPECT_EQ(s.Add("a"), 0);
  EXPECT_EQ(s.Add("\tb"), 1);
  EXPECT_EQ(s.Add("\t\tc"), 2);
  EXPECT_EQ(s.Add(" d"), 3);
  // This text adds no node. The call returns the current count, 4, and the next Add then takes
  // that same index.
  EXPECT_EQ(s.Add("\x1a"), 4);
  EXPECT_EQ(s.Add("e"), 4);
  EXPECT_EQ(Shape(&tv), "0a 1b 2c 1d 0e ");
  // The last node, "e", is at level 0, so level 1 is the deepest the next one may have. The
  // refused line leaves the count at 5.
  EXPECT_EQ(ErrorOf([&] { s.Add("\t\tf"); }), "Invalid item level assignment");
  EXPECT_EQ(s.Count(), 5);
  EXPECT_EQ(s.Get(2), "\t\tc");
  s.PutObject(1, reinterpret_cast<TObject*>(intptr_t(42)));
  EXPECT_EQ(s.GetObject(1), reinterpret_cast<TObject*>(intptr_t(42)));
  // Unlike Add, Insert does not read the tab as a level: it stays in the text. The new node takes
  // the level of the node at index 1 and goes in before it.
  s.Insert(1, "\tx");
  EXPECT_EQ(Shape(&tv), "0a 1\tx 1b 2c 1d 0e ");
  // Deleting "a" takes its whole subtree along, which leaves only "e".
  s.Delete(0);
  EXPECT_EQ(Shape(&tv), "0e ");
  TQXTreeView empty(nullptr);
  TTreeStrings e(empty.Items());
  // In an empty list Add refuses two tabs but accepts one, placing that node at level 0. SetString
  // differs: it takes a first line at any depth.
  EXPECT_EQ(ErrorOf([&] { e.Add("\t\tdeep"); }), "Invalid item level assignment");
  EXPECT_EQ(e.Add("\tone"), 0);
  EXPECT_EQ(Shape(&empty), "0one ");
}

// Copies by size, since the records contain zero bytes that would end a C string early.
std::string Bytes(TTreeNodes* N) {
  TMemoryStream m;
  N->WriteData(&m);
  return std::string(static_cast<const char*>(m.Memory()), size_t(m.Size()));
}

// Appends each value as its four bytes in the machine's own order, so the expected records hold on
// a little-endian machine.
std::string Le(std::initializer_list<int32_t> V) {
  std::string s;
  for (int32_t v : V) s.append(reinterpret_cast<const char*>(&v), 4);
  return s;
}

TEST(QXTreeView, NodeRecordsAreBoundedAndGolden) {
  InitApplication();
  TQXTreeView tv(nullptr);
  TQXTreeNode* a = tv.AddChildObject(nullptr, "Ab", reinterpret_cast<void*>(intptr_t(5)));
  a->ImageIndex = 1;
  a->SelectedIndex = 2;
  a->StateIndex = 3;
  a->OverlayIndex = 4;
  tv.AddChild(a, "c");
  // The node count comes first, then one record per node with children after their parent. A
  // record holds its size, ImageIndex, SelectedIndex, StateIndex, OverlayIndex, Data, the child
  // count, a length byte and the text. The size leaves out its own four bytes: six integers make
  // 24, plus 1 for the length and 2 for "Ab" gives 27.
  const std::string golden = Le({1, 27, 1, 2, 3, 4, 5, 1}) +
                             std::string(
                                 "\x02"
                                 "Ab",
                                 3) +
                             Le({26, 0, 0, -1, -1, 0, 0}) +
                             std::string(
                                 "\x01"
                                 "c",
                                 2);
  EXPECT_EQ(Bytes(tv.Items()), golden);
  // A text of 300 characters fills the whole fixed record and comes back cut to 255.
  tv.Items()->GetFirstNode()->GetFirstChild()->SetText(std::string(300, 'x'));
  const std::string cut = Bytes(tv.Items());
  // The second record starts at 35: 4 for the count, 4 for the first size and 27 for the first
  // record. Its size is 24 + 1 + 255 = 280, the largest a record can have.
  EXPECT_EQ(cut.substr(35, 4), Le({280}));
  EXPECT_EQ(cut.size(), 35u + 4 + 280);
  TQXTreeView back(nullptr);
  TMemoryStream m;
  m.WriteBuffer(cut.data(), int32_t(cut.size()));
  // Writing leaves the position at the end, so the stream must be rewound before it is read.
  m.SetPosition(0);
  back.Items()->ReadData(&m);
  EXPECT_EQ(back.GetNode(1)->Text(), std::string(255, 'x'));
  EXPECT_EQ(back.GetNode(0)->Data, reinterpret_cast<void*>(intptr_t(5)));
  EXPECT_EQ(back.GetNode(0)->OverlayIndex, 4);
  // Damaged records fail with the reader's error and leave the nodes as they were.
  const std::string bad[] = {
      Le({1, 24}) + std::string(24, '\0'),   // record too small
      Le({1, 281}) + std::string(281, '\0'), // record too large
      Le({1, 26, 0, 0, 0, 0, 0, 0}) + std::string("\x05"
                                                  "ab",
                                                  2),          // text past the record
      Le({1, 25, 0, 0, 0, 0, 0, 1000}) + std::string(1, '\0'), // more children than bytes
      Le({2, 25, 0, 0, 0, 0, 0, 0}) + std::string(1, '\0'),    // more nodes than bytes
      Le({1, 25, 0, 0, 0, 0, 0, 0}),                           // cut short
      Le({-1}),                                                // negative count
  };
  for (const std::string& b : bad) {
    TMemoryStream s;
    s.WriteBuffer(b.data(), int32_t(b.size()));
    s.SetPosition(0);
    EXPECT_THROW(back.Items()->ReadData(&s), EReadError);
    // The tree keeps its two nodes from the good read through all the rounds, so a reader that
    // cleared them before checking the data would fail here.
    EXPECT_EQ(back.ItemCount(), 2);
  }
}

TEST(QXTreeView, FormTextKeepsTheNodes) {
  InitApplication();
  auto* form = new TForm(nullptr, 0);
  auto* tv = new TQXTreeView(form);
  tv->SetParent(form);
  tv->SetName("Tree1");
  tv->SetString("Customers\n\tNorth\n\tSouth\nOrders\n", 2, 3, -1);
  tv->GetNode(1)->SetData(reinterpret_cast<void*>(intptr_t(77)));
  static_cast<TQXTreeNode*>(tv->GetNode(1))->Enabled = false;
  tv->SetReadOnly(true);
  // The texts are already in alphabetical order at both levels, so sorting leaves "North" at index
  // 1 for the checks on the copy.
  tv->SetSortType(stText);
  const std::string text = controlstest::FormText(form);
  for (const char* s : {"object Tree1: TQXTreeView", "Items.Data = {", "ReadOnly = True", "SortType = stText"})
    EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
  auto* copy = new TForm(nullptr, 0);
  controlstest::ReadFormText(text, copy);
  auto* t2 = dynamic_cast<TQXTreeView*>(copy->FindComponent("Tree1"));
  ASSERT_TRUE(t2) << text;
  EXPECT_EQ(t2->ReadString(), "Customers\r\n\tNorth\r\n\tSouth\r\nOrders\r\n");
  EXPECT_EQ(t2->GetNode(1)->Data, reinterpret_cast<void*>(intptr_t(77)));
  EXPECT_EQ(t2->GetNode(1)->ImageIndex, 2);
  EXPECT_EQ(t2->GetNode(1)->SelectedIndex, 3);
  EXPECT_EQ(t2->GetNode(1)->ClassName(), "TQXTreeNode");
  // The original node was disabled before writing. The stored records have no place for Enabled,
  // so the node that is read back has the default.
  EXPECT_TRUE(t2->GetNode(1)->Enabled);
  EXPECT_TRUE(t2->ReadOnly());
  // An empty tree stores no node data.
  t2->Clear();
  EXPECT_EQ(controlstest::FormText(copy).find("Items.Data"), std::string::npos);
  // Each form owns its tree, so freeing the form frees the tree too, and t2 must not be used after
  // this.
  copy->Free();
  form->Free();
}

} // namespace
