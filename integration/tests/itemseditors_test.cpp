// The list and tree views' items editors through their modal loops offscreen: what
// they show, what OK and Apply write back, that Cancel writes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/qxlistview.h"
#include "controls/qxtreeview.h"
#include "controlstest.h"
#include "design/compedit.h"
#include "integration/itemseditors.h"
#include "ui/listview.h"
#include "ui/messages.h"
#include "ui/stdctrls.h"
#include "ui/treeview.h"

namespace {

using namespace qxintegration;
using controlstest::TWhileModal;

// Stands in for the form designer and counts how often an editor reports a change. The tests use
// the count to tell a cancelled edit from an accepted one.
struct TCountingDesigner : IDesignerHook {
  int Modifications = 0;
  bool IsDesignMsg(TControl*, TMessage&) override { return false; }
  void Modified() override { ++Modifications; }
};

// The component and property editors create their dialog inside Edit(), so a test has no pointer
// to it. This looks through the screen's forms for a visible one of class F and gives null if
// there is none.
template <class F = TQXListViewEditor>
F* ShownItemsEditor() {
  for (int i = 0; i < Screen->FormCount(); ++i)
    if (auto* f = dynamic_cast<F*>(Screen->Forms(i)); f && f->Visible()) return f;
  return nullptr;
}

// "caption(image,state):sub1,sub2" per item.
std::vector<std::string> Describe(TListItems* Items) {
  // The first item of the fixture comes out as "Apples(2,1):red,12". Comparing such strings checks
  // captions, both indexes and the order of sub-items in one go.
  std::vector<std::string> out;
  for (int i = 0; i < Items->Count(); ++i) {
    TListItem* item = Items->Item(i);
    std::string s =
        item->Caption() + "(" + std::to_string(item->ImageIndex()) + "," + std::to_string(item->StateIndex()) + "):";
    for (int k = 0; k < item->SubItems()->Count(); ++k) s += (k ? "," : "") + item->SubItems()->Strings(k);
    out.push_back(s);
  }
  return out;
}

// As a person types: the field's text selected, then replaced key by key (backspace
// for an empty text), every key through the field's key filter.
void Type(TEdit* Edit, const std::string& Text) {
  // With everything selected, the first key replaces the old text instead of adding to it.
  Edit->SelectAll();
  // The loop below sends nothing for an empty text, so a backspace deletes the selection.
  if (Text.empty()) Edit->Perform(WM_CHAR, '\b', 0);
  // The cast to uint8_t keeps characters above 127 from turning into negative values in the
  // message.
  for (char c : Text) Edit->Perform(WM_CHAR, uint8_t(c), 0);
}

class ListViewItemsEditor : public testing::Test {
 protected:
  void SetUp() override {
    InitApplication();
    RegisterItemsEditors();
    Form = NewObject<TForm>(nullptr);
    // The view is owned by the form, so TearDown frees the form alone.
    View = new qxcontrols::TQXListView(Form);
    View->SetParent(Form);
    TListItem* a = View->Items()->Add();
    a->SetCaption("Apples");
    a->SetImageIndex(2);
    a->SetStateIndex(1);
    a->SubItems()->Add("red");
    a->SubItems()->Add("12");
    TListItem* b = View->Items()->Add();
    b->SetCaption("Pears");
  }
  void TearDown() override { Form->Free(); }
  TForm* Form = nullptr;
  qxcontrols::TQXListView* View = nullptr;
  TCountingDesigner Designer;
};

TEST_F(ListViewItemsEditor, ItemsAndSubItemsAreShownAsATreeWithTheFieldsOfTheSelectedNode) {
  // Built directly and not run modally, which is enough to check how the fields follow the
  // selection.
  TQXListViewEditor* d = new TQXListViewEditor(View->Items(), &Designer);
  EXPECT_EQ(d->Caption(), "ListView Items Editor");
  TTreeNodes* nodes = d->TreeView->Items();
  // Two items and the two sub-items of the first: Apples, red, 12 and Pears.
  ASSERT_EQ(nodes->Count(), 4);
  TTreeNode* apples = nodes->GetFirstNode();
  ASSERT_EQ(apples->Count(), 2);
  EXPECT_EQ(apples->Item(1)->Text(), "12");
  // Nothing selected: every field off.
  for (TWinControl* c : std::initializer_list<TWinControl*>{d->Text, d->Image, d->StateImage, d->Delete, d->NewSub})
    EXPECT_FALSE(c->Enabled());
  d->TreeView->SetSelected(apples);
  EXPECT_EQ(d->Text->Text(), "Apples");
  EXPECT_EQ(d->Image->Text(), "2");
  EXPECT_EQ(d->StateImage->Text(), "1");
  d->TreeView->SetSelected(apples->Item(0));
  EXPECT_EQ(d->Text->Text(), "red");
  // A sub-item has a text but no image or state index here, so those fields are off and emptied
  // rather than left with the values of Apples.
  EXPECT_FALSE(d->Image->Enabled());
  EXPECT_FALSE(d->StateImage->Enabled());
  EXPECT_EQ(d->Image->Text(), "");
  EXPECT_TRUE(d->NewSub->Enabled());
  // Only digits and backspace reach the index fields.
  d->TreeView->SetSelected(apples);
  for (TEdit* e : {d->Image, d->StateImage}) {
    // The minus and the letter are dropped one key at a time, which leaves "12".
    Type(e, "-1a2");
    EXPECT_EQ(e->Text(), "12");
  }
  d->Free();
}

TEST_F(ListViewItemsEditor, OkWritesTheTreeBackAndCancelWritesNothing) {
  const std::vector<std::string> before = Describe(View->Items());
  // Cancel comes first: it must leave the list untouched, so the OK pass starts from the same
  // items.
  for (bool ok : {false, true}) {
    int shown = 0;
    // The step has to be set up before Edit(), which does not return until the dialog closes. The
    // count in shown proves that it ran, since otherwise the Cancel pass would succeed without
    // testing anything.
    TWhileModal step([&] {
      TQXListViewEditor* d = ShownItemsEditor();
      ASSERT_NE(d, nullptr);
      ++shown;
      // The next sibling and not the next node, which would be the sub-item "red".
      TTreeNode* pears = d->TreeView->Items()->GetFirstNode()->getNextSibling();
      d->TreeView->SetSelected(pears);
      Type(d->Text, "Pears, ripe");
      Type(d->Image, "5");
      Type(d->StateImage, ""); // emptied: -1
      // The new node becomes the selected one, so the text typed next goes to it and not to Pears.
      d->NewSub->Click();      // a sub-item of Pears
      Type(d->Text, "green");
      d->NewSub->Click(); // from a sub-item: another under the same parent
      Type(d->Text, "3");
      d->New->Click(); // a new item at the end
      Type(d->Text, "Plums");
      Type(d->Image, ""); // emptied: -1
      d->TreeView->SetSelected(d->TreeView->Items()->GetFirstNode());
      // Deleting leaves nothing selected, which is why the text field is off on the next line.
      d->Delete->Click(); // Apples with its sub-items
      EXPECT_FALSE(d->Text->Enabled());
      (ok ? d->Button4 : d->Cancel)->Click();
    });
    TQXCEListView(View, &Designer).Edit();
    EXPECT_EQ(shown, 1);
    if (!ok) {
      EXPECT_EQ(Describe(View->Items()), before);
      EXPECT_EQ(Designer.Modifications, 0);
    }
  }
  EXPECT_EQ(Describe(View->Items()), (std::vector<std::string>{"Pears, ripe(5,-1):green,3", "Plums(-1,-1):"}));
  // The Cancel pass added nothing and the OK pass reported its many edits as one modification.
  EXPECT_EQ(Designer.Modifications, 1);
}

TEST_F(ListViewItemsEditor, ApplyWithAnEmptyTreeEmptiesTheListAndCancelKeepsWhatApplyWrote) {
  // Goes through the registered property editors, so this also checks that RegisterItemsEditors
  // connected this class to the Items property.
  TPropertyEditorPtr prop = CreatePropertyEditor(GetPropInfo(View, "Items"), 1, nullptr, View->ClassType());
  ASSERT_NE(dynamic_cast<TQXPEListViewItems*>(prop.get()), nullptr);
  prop->SetPropEntry(0, View, GetPropInfo(View, "Items"));
  prop->Initialize();
  EXPECT_EQ(prop->GetValue(), "(TQXListItems)");
  EXPECT_TRUE(prop->GetAttributes().Contains(paDialog));
  TWhileModal step([&] {
    TQXListViewEditor* d = ShownItemsEditor();
    ASSERT_NE(d, nullptr);
    // Deleting clears the selection, so each round selects the first remaining item again.
    // Sub-items go with their item, and the loop ends when no node is left.
    while (TTreeNode* n = d->TreeView->Items()->GetFirstNode()) {
      d->TreeView->SetSelected(n);
      d->Delete->Click();
    }
    // Apply writes while the dialog stays open, so the list is already empty before Cancel. Cancel
    // then must not bring the old items back.
    d->Apply->Click();
    EXPECT_EQ(View->Items()->Count(), 0);
    d->Cancel->Click();
  });
  prop->Edit();
  EXPECT_EQ(View->Items()->Count(), 0);
}

// ---- The tree view's items editor ----

// "text(image,selected,state)" per node, its depth as leading dots.
std::vector<std::string> Outline(TTreeNodes* Nodes) {
  std::vector<std::string> out;
  // GetNext walks into children before siblings, so the order of the strings together with the
  // dots describes the whole shape of the tree. A node two levels down reads "..Cox(7,8,0)".
  for (TTreeNode* n = Nodes->GetFirstNode(); n; n = n->GetNext())
    out.push_back(std::string(size_t(n->Level()), '.') + n->Text() + "(" + std::to_string(n->ImageIndex) + "," +
                  std::to_string(n->SelectedIndex) + "," + std::to_string(n->StateIndex) + ")");
  return out;
}

class TreeViewItemsEditor : public testing::Test {
 protected:
  void SetUp() override {
    InitApplication();
    RegisterItemsEditors();
    Form = NewObject<TForm>(nullptr);
    View = new qxcontrols::TQXTreeView(Form);
    View->SetParent(Form);
    TTreeNode* fruit = View->Items()->Add(nullptr, "Fruit");
    // Only this index is set, so the fixture reads "Fruit(3,0,-1)" and ".Apple(0,0,-1)". The zeros
    // and -1 are the values of a new node.
    fruit->ImageIndex = 3;
    View->Items()->AddChild(fruit, "Apple");
  }
  void TearDown() override { Form->Free(); }
  TForm* Form = nullptr;
  qxcontrols::TQXTreeView* View = nullptr;
};

TEST_F(TreeViewItemsEditor, EditsAnyDepthStoringIndexesAtOnceAndOkCopiesTheWholeTree) {
  const std::vector<std::string> before = Outline(View->Items());
  // As in the list view's test, the cancelled pass goes first and has to leave the tree as it was
  // for the pass with OK.
  for (bool ok : {false, true}) {
    int shown = 0;
    TWhileModal step([&] {
      auto* d = ShownItemsEditor<TQXTreeViewEditor>();
      ASSERT_NE(d, nullptr);
      ++shown;
      EXPECT_EQ(d->Caption(), "ListView Items Editor");
      EXPECT_EQ(Outline(d->Tree->Items()), before);
      EXPECT_FALSE(d->Image->Enabled()); // nothing selected yet
      TTreeNode* apple = d->Tree->Items()->GetFirstNode()->GetFirstChild();
      d->Tree->SetSelected(apple);
      EXPECT_EQ(d->Text->Text(), "Apple");
      EXPECT_TRUE(d->SelectedIndex->Enabled());
      // Unlike the list view's editor, which adds a sibling when a sub-item is selected, this one
      // goes a level deeper each time.
      d->NewSub->Click(); // under Apple: a third level
      Type(d->Text, "Cox");
      Type(d->Image, "-7"); // the minus is refused
      EXPECT_EQ(d->Image->Text(), "7");
      Type(d->SelectedIndex, "8");
      // An emptied field stores 0 here, where the list view's editor stores -1. Gala's state field
      // is not touched and keeps -1, so the two cases can be told apart in the result.
      Type(d->StateImage, ""); // emptied: 0 at once
      // New adds next to the selected node, at its level and not at the top, so Gala ends up under
      // Apple.
      d->New->Click();         // a sibling of Cox
      Type(d->Text, "Gala");
      (ok ? d->Button4 : d->Cancel)->Click();
    });
    // No designer is passed, so Edit() has to work without one to notify, even when OK is pressed.
    TQXCETreeView(View, nullptr).Edit();
    EXPECT_EQ(shown, 1);
    if (!ok) EXPECT_EQ(Outline(View->Items()), before);
  }
  EXPECT_EQ(Outline(View->Items()),
            (std::vector<std::string>{"Fruit(3,0,-1)", ".Apple(0,0,-1)", "..Cox(7,8,0)", "..Gala(0,0,-1)"}));
}

TEST_F(TreeViewItemsEditor, DeletingDisablesTheFieldsTheFirstNodeEnablesThemAndApplyStays) {
  TPropertyEditorPtr prop = CreatePropertyEditor(GetPropInfo(View, "Items"), 1, nullptr, View->ClassType());
  ASSERT_NE(dynamic_cast<TQXPETreeViewItems*>(prop.get()), nullptr);
  prop->SetPropEntry(0, View, GetPropInfo(View, "Items"));
  prop->Initialize();
  EXPECT_EQ(prop->GetValue(), "(TQXTreeNodes)");
  TWhileModal step([&] {
    auto* d = ShownItemsEditor<TQXTreeViewEditor>();
    ASSERT_NE(d, nullptr);
    TTreeNode* fruit = d->Tree->Items()->GetFirstNode();
    // Nothing is selected yet, so the node goes to the top level.
    d->New->Click(); // a second top-level node
    d->Tree->SetSelected(fruit->GetFirstChild());
    d->Delete->Click(); // Apple goes; other nodes remain
    for (TControl* c :
         std::initializer_list<TControl*>{d->Text, d->Image, d->StateImage, d->SelectedIndex, d->NewSub, d->Delete})
      EXPECT_FALSE(c->Enabled());
    // The text is cleared along with the selection, so the field does not go on showing the
    // deleted node's name.
    EXPECT_EQ(d->Text->Text(), "");
    while (TTreeNode* n = d->Tree->Items()->GetFirstNode()) d->Tree->Items()->Delete(n);
    // The loop above emptied the tree through its nodes and not with the Delete button. New must
    // still work, and it selects the node it adds, which turns the fields on.
    d->New->Click(); // the first node of an empty tree
    for (TControl* c :
         std::initializer_list<TControl*>{d->Text, d->Image, d->StateImage, d->SelectedIndex, d->NewSub, d->Delete})
      EXPECT_TRUE(c->Enabled());
    Type(d->Text, "Only");
    d->Apply->Click();
    EXPECT_EQ(Outline(View->Items()), (std::vector<std::string>{"Only(0,0,-1)"}));
    // Cancel closes the dialog after Apply. The outline is compared once more after Edit()
    // returns, to show that the applied node stays.
    d->Cancel->Click();
  });
  prop->Edit();
  EXPECT_EQ(Outline(View->Items()), (std::vector<std::string>{"Only(0,0,-1)"}));
}

} // namespace
