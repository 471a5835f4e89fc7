// The object default manager's tree and buttons, and the group selection dialog.
#include "objinsp/objdefdlgs.h"

#include <gtest/gtest.h>

#include "objinsp/objdef.h"
#include "objinsptest.h"
#include "qx/testsupport.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxstore.h"
#include "ui/dialogs.h"

using namespace qxinsp;

namespace {

// Sends the store to a scratch file and answers each library dialog from the test, so no box waits
// for a user. The object default list is global, so it is cleared both before and after a test.
class ObjDefDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qxfw::SetSupportLibraryPath(HOLMIRD_SO);
    qxfw::SetSystemStoreFile(dir / "SYSTEM.QXS");
    ObjectDefault().Clear();
    qxfw::SetDialogTestHook([this](const qxfw::TDialogRequest& r) {
      // answerYes is read when a dialog comes up, so a test can change it between two calls and
      // get another answer. The texts pile up in asked; asked.back() is the latest question.
      asked.push_back(r.text);
      qxfw::TDialogAnswer a;
      a.modalResult = answerYes ? qxfw::mrYes : qxfw::mrNo;
      return a;
    });
  }
  void TearDown() override {
    qxfw::SetDialogTestHook(nullptr);
    // A test's DialogHook refers to that test's own locals, so it must not outlive the test.
    DialogHook = nullptr;
    ObjectDefault().Clear();
    qxfw::SetSystemStoreFile("");
  }
  // Returns the first node whose whole text matches, so a property must be given with its value,
  // as in "Width : 75". Null means no such node.
  static TTreeNode* Node(TTreeView* T, const std::string& Text) {
    for (int i = 0; i < T->Items()->Count(); ++i)
      if (T->Items()->Item(i)->Text() == Text) return T->Items()->Item(i);
    return nullptr;
  }
  qx::test::ScratchDir dir{"objdefdlg"};
  insptest::TDesignedForm designed;
  std::vector<std::string> asked;
  bool answerYes = true;
};

} // namespace

TEST_F(ObjDefDialogTest, TheManagerShowsSwitchesAndDeletesRecordedItems) {
  // The width is set before recording, because the recorded value becomes part of the node's text.
  designed.Button->SetWidth(75);
  RecordSelection({designed.Button});
  auto* man = NewObject<TObjDefManFrm>(nullptr);
  TTreeView* tv = man->ObjDefTV;
  TTreeNode* group = tv->Items()->GetFirstNode();
  ASSERT_TRUE(group);
  EXPECT_EQ(group->Text(), "ObjDef1");
  EXPECT_EQ(group->ImageIndex, imgGroup);
  TTreeNode* cls = group->Item(0);
  EXPECT_EQ(cls->Text(), "TQXButton");
  EXPECT_EQ(cls->ImageIndex, imgComponent);
  EXPECT_EQ(Node(tv, "Caption : OK")->ImageIndex, imgOff); // kept, not applied
  TTreeNode* width = Node(tv, "Width : 75");
  ASSERT_TRUE(width);
  EXPECT_EQ(width->ImageIndex, imgApplied);
  TTreeNode* font = Node(tv, "Font : TFont");
  ASSERT_TRUE(font && font->Count() > 0);
  TTreeNode* sub = font->Item(0);
  // Levels count from 0 at the group: ObjDef1 is 0, TQXButton 1, Font 2 and a part of the font 3.
  EXPECT_EQ(sub->Level(), 3);

  // The buttons follow the level.
  tv->SetSelected(group);
  EXPECT_FALSE(man->EnableBtn->Enabled());
  EXPECT_TRUE(man->DelBtn->Enabled());
  tv->SetSelected(cls);
  // The caption names what a press would do, so a component that is switched on offers "Disable".
  EXPECT_EQ(man->EnableBtn->Caption(), "&Disable Comp");
  tv->SetSelected(sub);
  EXPECT_TRUE(man->EnableBtn->Enabled());
  EXPECT_FALSE(man->DelBtn->Enabled()); // a sub-property can be switched, not deleted

  // Switching writes the store at once.
  man->SwitchSelected(true);
  EXPECT_EQ(sub->ImageIndex, imgOff);
  tv->SetSelected(cls);
  man->SwitchSelected(true);
  EXPECT_EQ(man->EnableBtn->Caption(), "&Enable Comp");
  // Cuts the value off the node text, as "Width : 75" would give "Width". It is taken while the
  // tree still exists.
  std::string subName = sub->Text().substr(0, sub->Text().find(" : "));
  // Emptying the list in memory and loading it again leaves the store as the sole source, so the
  // checks below prove that switching wrote it.
  ObjectDefault().Clear();
  LoadObjectDefaults("");
  TcomponentItem* item = ObjectDefault().GetItem(0)->FindComponentItem("TQXButton");
  ASSERT_TRUE(item);
  EXPECT_EQ(item->Enabled, 0);
  const TPropItem& fontItem = *item->PropItems[size_t(item->IndexOfProperty("Font"))].second;
  EXPECT_EQ(fontItem.SubItems[0].first, subName);
  EXPECT_EQ(fontItem.SubItems[0].second->Applied, 0);
  man->Free();

  // Deleting a property after a No keeps it, after a Yes removes it for good.
  man = NewObject<TObjDefManFrm>(nullptr);
  tv = man->ObjDefTV;
  tv->SetSelected(Node(tv, "Width : 75"));
  answerYes = false;
  man->DeleteSelected();
  EXPECT_TRUE(Node(tv, "Width : 75"));
  answerYes = true;
  // The node is not selected again: after the No, the selection still stands on it.
  man->DeleteSelected();
  EXPECT_EQ(asked.back(), "Are you sure delete this Item?");
  EXPECT_FALSE(Node(tv, "Width : 75"));
  man->Free();
  // The same reload as above, now showing that the deletion reached the store and left the class
  // in place.
  ObjectDefault().Clear();
  LoadObjectDefaults("");
  auto* again = NewObject<TObjDefManFrm>(nullptr);
  EXPECT_FALSE(Node(again->ObjDefTV, "Width : 75"));
  EXPECT_TRUE(Node(again->ObjDefTV, "TQXButton"));
  again->Free();
}

TEST_F(ObjDefDialogTest, TheSelectionDialogChoosesAddsAndDeletesGroups) {
  for (const char* g : {"Alpha", "Beta", "Gamma"}) ObjectDefault().AddGroup(g);
  ObjectDefault().CurrentGroup = "Beta";
  auto* sel = NewObject<TSelObjDef>(nullptr);
  EXPECT_EQ(sel->Label2->Caption(), "Beta");
  // Grid rows follow the order of adding: Alpha 0, Beta 1, Gamma 2.
  EXPECT_EQ(sel->ObjDefGrid->ItemIndex(), 1);
  sel->Choose(2);
  EXPECT_EQ(ObjectDefault().GetCurrentGroupName(), "Gamma");
  EXPECT_EQ(sel->Label2->Caption(), "Gamma");

  std::string typed;
  // typed is captured by reference, so each new assignment to it is what the next input dialog
  // returns.
  DialogHook = [&](TDialogRequest& R) {
    R.Value = typed;
    return int(mrOk);
  };
  typed = "alpha"; // only the letter case differs
  sel->AddGroup();
  EXPECT_EQ(asked.back(), "Please Input a Unique ObjDefName");
  EXPECT_EQ(ObjectDefault().GroupCount(), 3);
  // A name of nothing but blanks adds no group, so the count stays at 3.
  typed = "   ";
  sel->AddGroup();
  EXPECT_EQ(ObjectDefault().GroupCount(), 3);
  typed = "Delta";
  sel->AddGroup();
  EXPECT_EQ(ObjectDefault().GroupCount(), 4);
  EXPECT_EQ(sel->Label2->Caption(), "Delta");

  // Deleting the current group makes the first one current.
  sel->DeleteGroup();
  EXPECT_EQ(asked.back(), "Are you sure delete this ObjDefItem?");
  EXPECT_EQ(ObjectDefault().GetCurrentGroupName(), "Alpha");
  // The loop that follows relies on answerYes still being true: each question is confirmed and the
  // count falls from 3 to 0.
  EXPECT_FALSE(ObjectDefault().FindItem("Delta"));
  while (ObjectDefault().GroupCount() > 0) sel->DeleteGroup();
  EXPECT_FALSE(sel->DelBtn->Enabled());
  EXPECT_EQ(sel->Label2->Caption(), "");
  sel->Free();
}
