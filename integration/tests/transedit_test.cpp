// The translation editor on a designed form: entries added and removed, the
// component chooser, the group texts per tab, and the dialog opened by both
// editors through its modal loop.
#include "integration/transedit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controlstest.h"
#include "forms/qxforms.h"
#include "forms/translng.h"
#include "qxfw/qxstrgrid.h"
#include "ui/buttons.h"
#include "ui/tabs.h"
#include "ui/treeview.h"

namespace {

using namespace qxintegration;
using qxforms::TPropValue;
using qxforms::TQXTranLang;

struct TCountingDesigner : IDesignerHook {
  bool IsDesignMsg(TControl*, TMessage&) override { return false; }
  void Modified() override { ++Changes; }
  int Changes = 0;
};

class TransEdit : public testing::Test {
 protected:
  void SetUp() override {
    InitApplication();
    form = NewObject<qxforms::TQXForm>(nullptr);
    form->SetStoreName("Lang");
    // The form keeps a pointer to the fixture's designer, so TearDown detaches it before freeing
    // the form.
    form->SetDesigner(&designer);
    label = new TLabel(form);
    label->SetName("Label1");
    label->SetCaption("Name");
    button = new TButton(form);
    button->SetName("Button1");
    button->SetCaption("Save");
    tranLang = new TQXTranLang(form);
    tranLang->SetName("TranLang1");
    // Never shown in most tests: they load it and drive its controls and handlers directly.
    dialog = new TTransEdtForm(Application);
  }
  // The dialog goes first, since it works on the entries of tranLang, which the form owns along
  // with the label and the button.
  void TearDown() override {
    dialog->Free();
    form->SetDesigner(nullptr);
    form->Free();
  }
  std::vector<std::string> Children() const {
    std::vector<std::string> out;
    TTreeNode* root = dialog->ObjectView()->Items()->GetFirstNode();
    for (int i = 0; root && i < root->Count(); ++i) out.push_back(root->Item(i)->Text());
    return out;
  }
  // Looks only at the root's direct children and returns the first with this text, or null. It
  // expects a loaded tree, one that has a root.
  TTreeNode* Child(const std::string& Text) const {
    TTreeNode* root = dialog->ObjectView()->Items()->GetFirstNode();
    for (int i = 0; i < root->Count(); ++i)
      if (root->Item(i)->Text() == Text) return root->Item(i);
    return nullptr;
  }
  std::string Cell(int Col, int Row) const { return dialog->DataGrid()->Cells(Col, Row); }
  // Row 0 holds the column titles, so the search starts at 1. The result is -1 when the property
  // is not listed, which is why a caller can test for a row above 0.
  int RowOf(const std::string& Property) const {
    for (int r = 1; r < dialog->DataGrid()->RowCount(); ++r)
      if (Cell(0, r) == Property) return r;
    return -1;
  }

  TCountingDesigner designer;
  qxforms::TQXForm* form;
  TLabel* label;
  TButton* button;
  TQXTranLang* tranLang;
  TTransEdtForm* dialog;
};

TEST_F(TransEdit, AddAllListsTheFormsComponentsSortedWithTheirTexts) {
  dialog->LoadTranLang(tranLang);
  EXPECT_EQ(dialog->Caption(), "TransLang Dialog");
  EXPECT_EQ(dialog->ObjectView()->Items()->GetFirstNode()->Text(), "TranLang1");
  EXPECT_EQ(dialog->DataTab()->Tabs()->Count(), 2);
  EXPECT_EQ(dialog->DataTab()->Tabs()->Get(1), "Group 1");
  EXPECT_EQ(Cell(0, 0), "Property");
  EXPECT_EQ(Cell(1, 0), "Value");
  // Compared with a count taken just before the click, because building and loading the form may
  // already have reported changes.
  const int before = designer.Changes;
  dialog->AddAllBtn()->Click();
  EXPECT_GT(designer.Changes, before);
  EXPECT_EQ(tranLang->SaveObjects()->Count(), 2);
  // The tree is sorted by name, so Button1 comes before Label1 although the label was created
  // first. The translation component itself is not listed.
  EXPECT_EQ(Children(), (std::vector<std::string>{"Button1", "Label1"}));
  ASSERT_NE(dialog->CurrentEntry(), nullptr) << "the first child is selected";
  EXPECT_EQ(dialog->CurrentEntry()->Component(), button);
  const int caption = RowOf("Caption");
  ASSERT_GT(caption, 0);
  EXPECT_EQ(Cell(1, caption), "Save");
  // A newly added entry starts with the component's current text in both groups, so an
  // untranslated group still shows something sensible.
  for (int g = 0; g < 2; ++g)
    EXPECT_EQ(dialog->CurrentEntry()->SavePropValues()->Find("Caption")->GroupValues()->Get(g), "Save");
  dialog->ObjectView()->SetSelected(Child("Label1"));
  EXPECT_EQ(Cell(1, RowOf("Caption")), "Name");
}

TEST_F(TransEdit, ATextTypedForGroupOneStaysWithGroupOne) {
  // The entry is added before the dialog is loaded, because loading is what fills the tree from
  // the component's list.
  tranLang->SaveObjects()->AddObject(button);
  dialog->LoadTranLang(tranLang);
  const int row = RowOf("Caption");
  dialog->DataTab()->SetTabIndex(1);
  dialog->DataGrid()->SetCol(1);
  dialog->DataGrid()->SetRow(row);
  EXPECT_TRUE(dialog->DataGrid()->Options().Contains(goEditing));
  dialog->DataGrid()->SetCells(1, row, "Speichern");
  // Leaving the tab must have put the typed text into group 1 before the grid is refilled for
  // group 0; otherwise "Speichern" would be lost or land in the wrong group.
  dialog->DataTab()->SetTabIndex(0);
  EXPECT_EQ(Cell(1, row), "Save");
  TPropValue* value = tranLang->SaveObjects()->Object(0)->SavePropValues()->Find("Caption");
  EXPECT_EQ(value->GroupValues()->Get(1), "Speichern");
  EXPECT_EQ(value->GroupValues()->Get(0), "Save");
  dialog->DataTab()->SetTabIndex(1);
  EXPECT_EQ(Cell(1, row), "Speichern");

  // Closing keeps the text last typed.
  dialog->DataGrid()->SetCells(1, row, "Sichern");
  // The dialog was not shown, so its close handler is called by hand. It must store the cell's
  // text even though no tab change came before it.
  TCloseAction action = caHide;
  dialog->FormClose(dialog, action);
  EXPECT_EQ(value->GroupValues()->Get(1), "Sichern");
}

TEST_F(TransEdit, APropertyCellMovesToItsValueAndAnEmptyRowIsNotEdited) {
  tranLang->SaveObjects()->AddObject(button);
  dialog->LoadTranLang(tranLang);
  const int row = RowOf("Caption");
  // Column 0 holds property names, which are not for editing: selecting one moves the cursor to
  // column 1 of the same row.
  dialog->DataGrid()->SetCol(0);
  dialog->DataGrid()->SetRow(row);
  EXPECT_EQ(dialog->DataGrid()->Col(), 1);
  EXPECT_EQ(dialog->DataGrid()->Row(), row);
  tranLang->SaveObjects()->AddObject(nullptr);
  // The entry was added behind the dialog's back, so the tree is loaded again before the new child
  // can be found.
  dialog->LoadTranLang(tranLang);
  dialog->ObjectView()->SetSelected(Child("<Not Assigned>"));
  // Without a component there are no properties, and the grid shows the title row and one blank
  // row. Selecting that blank row must turn editing off, as there is no property to take a text.
  EXPECT_EQ(dialog->DataGrid()->RowCount(), 2);
  bool can = true;
  dialog->DataGridSelectCell(dialog->DataGrid(), 1, 1, can);
  EXPECT_FALSE(dialog->DataGrid()->Options().Contains(goEditing));
}

TEST_F(TransEdit, AddGroupAddsATabAndEmptyTexts) {
  tranLang->SaveObjects()->AddObject(button);
  dialog->LoadTranLang(tranLang);
  dialog->AddGroupBtn()->Click();
  EXPECT_EQ(tranLang->GroupCount(), 3);
  ASSERT_EQ(dialog->DataTab()->Tabs()->Count(), 3);
  // The number in the caption is the tab's index, so the third tab is "Group 2".
  EXPECT_EQ(dialog->DataTab()->Tabs()->Get(2), "Group 2");
  // Moving to the root and back makes the selection really change, so the grid is filled again
  // from the entry with its new group.
  dialog->ObjectView()->SetSelected(dialog->ObjectView()->Items()->GetFirstNode());
  dialog->ObjectView()->SetSelected(Child("Button1"));
  dialog->DataTab()->SetTabIndex(2);
  EXPECT_EQ(Cell(1, RowOf("Caption")), "");
  EXPECT_EQ(tranLang->SaveObjects()->Object(0)->SavePropValues()->Find("Caption")->GroupValues()->Count(), 3);
}

TEST_F(TransEdit, AddAllKeepsTheAssignedDropsTheUnassignedAndAddsTheRest) {
  auto* extra = new TButton(form);
  extra->SetName("Button2");
  auto* panel = new TLabel(form);
  panel->SetName("Label2");
  tranLang->SaveObjects()->AddObject(button);
  tranLang->SaveObjects()->AddObject(nullptr);
  tranLang->SaveObjects()->AddObject(label);
  tranLang->SaveObjects()->AddObject(nullptr);
  tranLang->SaveObjects()->AddObject(extra);
  dialog->LoadTranLang(tranLang);
  // Of the five entries the two unassigned ones go, leaving Button1, Label1 and Button2. Label2 is
  // the one component still missing, so it is appended and the count becomes four, with Label2 at
  // index 3.
  dialog->AddAllBtn()->Click();
  EXPECT_EQ(Children(), (std::vector<std::string>{"Button1", "Button2", "Label1", "Label2"}));
  ASSERT_EQ(tranLang->SaveObjects()->Count(), 4);
  EXPECT_EQ(tranLang->SaveObjects()->Object(3)->Component(), panel);
}

TEST_F(TransEdit, TheChooserAssignsAndEmptiesAnEntry) {
  tranLang->SaveObjects()->AddObject(button);
  dialog->LoadTranLang(tranLang);
  std::vector<std::string> offered;
  for (int i = 0; i < dialog->ComponentCombo()->Items()->Count(); ++i)
    offered.push_back(dialog->ComponentCombo()->Items()->Get(i));
  // The empty choice comes first and the components follow in the order they were created, unlike
  // the sorted tree.
  EXPECT_EQ(offered, (std::vector<std::string>{"<Not Assigned>", "Label1", "Button1"}));
  TComboBox* combo = dialog->ComponentCombo();
  combo->SetItemIndex(0);
  // The handler is called directly, as a user's choice would. Choosing index 0 keeps the entry but
  // clears its component and its properties; index 1 below assigns Label1 and fills them anew.
  dialog->ComponentComboChange(combo);
  EXPECT_EQ(Children(), (std::vector<std::string>{"<Not Assigned>"}));
  EXPECT_EQ(tranLang->SaveObjects()->Object(0)->SavePropValues()->Count(), 0);
  EXPECT_EQ(dialog->DataGrid()->RowCount(), 2);
  combo->SetItemIndex(1);
  dialog->ComponentComboChange(combo);
  EXPECT_EQ(Children(), (std::vector<std::string>{"Label1"}));
  EXPECT_EQ(Cell(1, RowOf("Caption")), "Name");

  // Add: a new unassigned entry with the chooser shown on it.
  dialog->AddObjBtn()->Click();
  EXPECT_EQ(tranLang->SaveObjects()->Count(), 2);
  EXPECT_EQ(dialog->ObjectView()->Selected()->Text(), "<Not Assigned>");
  EXPECT_TRUE(combo->Visible());
  EXPECT_EQ(combo->ItemIndex(), 0);
  dialog->ComponentComboExit(combo);
  EXPECT_FALSE(combo->Visible());
}

TEST_F(TransEdit, DeletingSelectsThePreviousSiblingOrTheRoot) {
  // The casts give the list one element type, since a button and a label have different pointer
  // types.
  for (TComponent* c : {static_cast<TComponent*>(button), static_cast<TComponent*>(label)})
    tranLang->SaveObjects()->AddObject(c);
  dialog->LoadTranLang(tranLang);
  dialog->ObjectView()->SetSelected(Child("Label1"));
  dialog->DelObjBtn()->Click();
  EXPECT_EQ(dialog->ObjectView()->Selected()->Text(), "Button1");
  EXPECT_EQ(tranLang->SaveObjects()->Count(), 1);
  EXPECT_EQ(dialog->CurrentEntry()->Component(), button);
  // Button1 has no sibling left before it, so the selection goes to the root, which stands for no
  // entry.
  dialog->DelObjBtn()->Click();
  EXPECT_EQ(dialog->ObjectView()->Selected(), dialog->ObjectView()->Items()->GetFirstNode());
  EXPECT_EQ(tranLang->SaveObjects()->Count(), 0);
  EXPECT_EQ(dialog->CurrentEntry(), nullptr);
  dialog->DelObjBtn()->Click(); // the root: nothing
  EXPECT_EQ(dialog->ObjectView()->Items()->Count(), 1);
}

// Without an owner there is no form whose components could be offered, so the tree, the tabs and
// the chooser stay empty and Add All has nothing to add.
TEST_F(TransEdit, AComponentOffAFormOpensAnEmptyDialog) {
  TQXTranLang loose(nullptr);
  dialog->LoadTranLang(&loose);
  EXPECT_EQ(dialog->ObjectView()->Items()->Count(), 0);
  EXPECT_EQ(dialog->DataTab()->Tabs()->Count(), 0);
  EXPECT_EQ(dialog->ComponentCombo()->Items()->Count(), 0);
  dialog->AddAllBtn()->Click();
  EXPECT_EQ(loose.SaveObjects()->Count(), 0);
}

TEST_F(TransEdit, BothEditorsOpenTheDialogAndItsChangesStay) {
  auto property = std::make_unique<TQXTransProperty>(1);
  // The editor was made for one property, and its entry 0 must be set before the editor is asked
  // anything.
  property->SetPropEntry(0, tranLang, GetPropInfo(tranLang, "SaveObjects"));
  EXPECT_EQ(property->GetAttributes(), (TPropertyAttributes{paDialog, paReadOnly}));
  TQXTransComponentEdit component(tranLang, &designer);
  int shown = 0;
  auto addAllAndClose = [&] {
    TTransEdtForm* d = nullptr;
    // The fixture's own dialog is of the same class and may also be on the screen's list, but it
    // is not visible; the visible one is the dialog the editor has just opened.
    for (int i = 0; i < Screen->FormCount(); ++i)
      if (auto* f = dynamic_cast<TTransEdtForm*>(Screen->Forms(i)); f && f->Visible()) d = f;
    ASSERT_NE(d, nullptr);
    ++shown;
    d->AddAllBtn()->Click();
    d->CloseBtn()->Click();
  };
  {
    // The step is set up before Edit, which does not return until the dialog is closed. The block
    // ends it before the next one is made.
    controlstest::TWhileModal step(addAllAndClose);
    component.Edit();
  }
  EXPECT_EQ(tranLang->SaveObjects()->Count(), 2);
  // Emptied so that the second count of 2 can come only from the property editor's run.
  tranLang->SaveObjects()->Clear();
  {
    controlstest::TWhileModal step(addAllAndClose);
    property->Edit();
  }
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(tranLang->SaveObjects()->Count(), 2);
}

} // namespace
