// The text search: the two match modes, nested objects shown as nodes,
// references to other components not followed, a blank search changing
// nothing, no match shrinking the window to its search bar.
#include <gtest/gtest.h>

#include "forms/qxbutton.h"
#include "forms/qxforms.h"
#include "forms/qxlabel.h"
#include "product/objsearch.h"
#include "qxfw/qxsystem.h"
#include "ui/menus.h"

using namespace qxproduct;

namespace {

// The tree as lines: two spaces of indent per level.
std::vector<std::string> TreeLines(TTreeView* Tree) {
  std::vector<std::string> v;
  for (int i = 0; i < Tree->Items()->Count(); ++i) {
    TTreeNode* n = Tree->Items()->Item(i);
    v.push_back(std::string(size_t(n->Level()) * 2, ' ') + n->Text());
  }
  return v;
}

class ObjSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitApplication();
    Form = new qxforms::TQXForm(Application);
    Form->SetStoreName("Orders");
    Ok = AddButton("Btn1", "OK");
    OkAll = AddButton("Btn2", "OK all");
    Label = new qxforms::TQXLabel(Form);
    Label->SetName("Lbl1");
    Label->SetParent(Form);
    Label->SetCaption("Total");
    Label->Font()->SetName("Courier Prime");
    FindObjectTextCommand(nullptr);
    Window = ObjSearchWindow();
  }
  void TearDown() override {
    if (ObjSearchWindow()) ObjSearchWindow()->Free();
    Form->Free();
  }
  qxforms::TQXButton* AddButton(const char* Name, const char* Caption) {
    auto* b = new qxforms::TQXButton(Form);
    b->SetName(Name);
    b->SetParent(Form);
    b->SetCaption(Caption);
    return b;
  }
  void Find(const std::string& Text, bool Include) {
    Window->edtFindText->SetText(Text);
    (Include ? Window->rbInclude : Window->rbMatch)->SetChecked(true);
    Window->btnFind->Click();
  }
  qxforms::TQXForm* Form = nullptr;
  qxforms::TQXButton *Ok = nullptr, *OkAll = nullptr;
  qxforms::TQXLabel* Label = nullptr;
  TObjSearchFrm* Window = nullptr;
};

TEST_F(ObjSearchTest, MatchModesAndTheResultTree) {
  ASSERT_NE(Window, nullptr);
  EXPECT_EQ(Window->Caption(), "Search text...");
  EXPECT_EQ(Window->btnFind->Caption(), "Find...");
  EXPECT_TRUE(Window->rbMatch->Checked());
  FindObjectTextCommand(nullptr);
  EXPECT_EQ(ObjSearchWindow(), Window) << "one window";

  Find("ok", false);
  EXPECT_EQ(TreeLines(Window->tvResult), (std::vector<std::string>{"Orders", "  Btn1", "    Caption : \"OK\""}));
  EXPECT_TRUE(Window->Panel3->Visible());
  TTreeNode* component = Window->tvResult->Items()->Item(1);
  EXPECT_EQ(component->Data, Ok);
  EXPECT_EQ(component->Parent()->Data, Form);

  Find("ok", true);
  EXPECT_EQ(TreeLines(Window->tvResult), (std::vector<std::string>{"Orders", "  Btn1", "    Caption : \"OK\"", "  Btn2",
                                                                   "    Caption : \"OK all\""}));

  // A font's name: the form, the label, a node "Font", the leaf.
  Find("COURIER PRIME", false);
  EXPECT_EQ(TreeLines(Window->tvResult),
            (std::vector<std::string>{"Orders", "  Lbl1", "    Font", "      Name : \"Courier Prime\""}));

  // A blank search changes nothing.
  Find("   ", false);
  EXPECT_EQ(Window->tvResult->Items()->Count(), 4);

  // No match: the results go and the window is its search bar.
  Find("nowhere", true);
  EXPECT_EQ(Window->tvResult->Items()->Count(), 0);
  EXPECT_FALSE(Window->Panel3->Visible());
  EXPECT_EQ(Window->ClientHeight(), Window->Panel1->Height() + 2);
}

TEST_F(ObjSearchTest, ReferencesToOtherComponentsAreNotFollowed) {
  auto* menu = new TPopupMenu(Form);
  menu->SetName("Popup1");
  Ok->SetPopupMenu(menu);
  TPropInfoList list(Ok);
  bool font = false, popup = false;
  for (const TPropInfoList::TEntry& e : list.Entries()) {
    if (e.Info->Name == "Font") font = e.Nested && e.Nested->Count() > 0;
    if (e.Info->Name == "PopupMenu") popup = true;
    if (e.Info->Kind() != tkClass) EXPECT_FALSE(e.Nested) << e.Info->Name;
  }
  EXPECT_TRUE(font) << "the font is followed, with its own list";
  EXPECT_FALSE(popup) << "a component reference is not";
  // The menu shows under its own name only.
  Find("Popup1", false);
  EXPECT_EQ(TreeLines(Window->tvResult), (std::vector<std::string>{"Orders", "  Popup1", "    Name : \"Popup1\""}));
  // Lists are cached per class for one search.
  EXPECT_EQ(Window->CachedClassCount(), 3);
}

} // namespace
