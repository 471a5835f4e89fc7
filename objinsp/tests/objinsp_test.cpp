// The inspector window: the component box, tabs in both styles, hidden
// classes, the delete button, and a picture of a form's properties.
#include "objinsp/objinsp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include "objinsptest.h"
#include "qx/testsupport.h"
#include "rtl/sysutils.h"
#include "ui/forms.h"

using namespace qxinsp;
using insptest::ListOf;

namespace {

// Gives each test a fresh inspector beside a designed form. The form is a member, so it is built
// before SetUp and destroyed after TearDown; the inspector thus goes first, while the components
// it shows still exist.
class InspectorTest : public ::testing::Test {
 protected:
  void SetUp() override { insp = new TRTObjInspector(nullptr); }
  void TearDown() override {
    insp->Free();
    // Handles what the freed inspector left in the message queue before the next test starts.
    Application->ProcessMessages();
  }
  TPropListBox* List() const { return insp->GetInspectorForm()->PropList(); }
  TObjComboBox* Box() const { return insp->GetInspectorForm()->ComponentBox(); }
  // Copies the row names as they are now. Changing the tab, the selection or the style can replace
  // the rows, so tests call this again afterwards.
  std::vector<std::string> Rows() const {
    std::vector<std::string> r;
    for (int i = 0; i < List()->RowCount(); ++i) r.push_back(List()->RowName(i));
    return r;
  }
  bool HasRow(const std::string& Name) const {
    auto r = Rows();
    return std::find(r.begin(), r.end(), Name) != r.end();
  }
  TRTObjInspector* insp;
  insptest::TDesignedForm designed;
};

// Refuses to delete "Keep"; notes what it was asked about and the names of
// the components freed afterwards.
class TDeleteQuery : public TComponent {
 public:
  using TComponent::TComponent;
  std::vector<std::string> Asked, Deleted;
  // Bound to the designer's OnCanDelete, it answers through Allowed. Components it allows are
  // registered with FreeNotification, so Notification hears of their end; "Keep" is not
  // registered.
  void Ask(TComponent* C, bool& Allowed) {
    Asked.push_back(C->Name());
    Allowed = C->Name() != "Keep";
    if (Allowed) C->FreeNotification(this);
  }

 protected:
  void Notification(TComponent* A, TOperation Operation) override {
    TComponent::Notification(A, Operation);
    // The name is read at removal, not at the question, so a name given in between shows up here.
    if (Operation == opRemove) Deleted.push_back(A->Name());
  }
};

} // namespace

TEST_F(InspectorTest, TheComponentBoxFollowsTheSelection) {
  auto one = ListOf({designed.Button});
  insp->SetSelection(one.get());
  EXPECT_EQ(insp->GetInspectorForm()->RootForm(), designed.Form);
  std::vector<std::string> entries;
  for (int i = 0; i < Box()->Items()->Count(); ++i) entries.push_back(Box()->Items()->Strings(i));
  // The entries read "Name: Class", are sorted by name and include the form itself.
  EXPECT_EQ(entries, (std::vector<std::string>{"OkButton: TQXButton", "Orders: TQXForm", "Title: TQXLabel"}));
  EXPECT_EQ(Box()->ItemIndex(), 0);
  EXPECT_TRUE(HasRow("Caption"));

  auto two = ListOf({designed.Button, designed.Label});
  insp->SetSelection(two.get());
  // With two components selected no single entry fits, so the box shows none.
  EXPECT_EQ(Box()->ItemIndex(), -1);
  EXPECT_EQ(insp->GetSelection()->Count(), 2);

  // Two unnamed components of one class make one entry.
  new TComponent(designed.Form);
  new TComponent(designed.Form);
  insp->SetSelection(one.get());
  // Three named entries and one for both unnamed components make 4. The selection is the same as
  // an earlier one, yet the new components are found.
  EXPECT_EQ(Box()->Items()->Count(), 4);

  // Choosing an entry inspects it and selects it in the designer.
  insp->GetInspectorForm()->ComponentChosen(Box()->Items()->IndexOf("Title: TQXLabel"));
  EXPECT_EQ(insp->GetSelection()->Items(0), designed.Label);
  EXPECT_EQ(designed.Designer.Selected, std::vector<TComponent*>{designed.Label});

  // A freed component leaves the box and the rows.
  auto label = ListOf({designed.Label});
  insp->SetSelection(label.get());
  designed.Label->Free();
  // The fixture's destructor uses just the form, so the label may go early; the pointer is cleared
  // to keep later code from using it.
  designed.Label = nullptr;
  EXPECT_EQ(Box()->Items()->IndexOf("Title: TQXLabel"), -1);
  EXPECT_EQ(List()->RowCount(), 0);

  // A form without a designer cannot be inspected: SetSelection throws, with the form's name in
  // the message.
  auto* loose = NewObject<TForm>(nullptr);
  loose->SetName("Loose");
  auto self = ListOf({loose});
  try {
    insp->SetSelection(self.get());
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) { EXPECT_EQ(e.Message, "Loose.Designer = nil"); }
  loose->Free();
}

TEST_F(InspectorTest, TabsSplitPropertiesFromEventsAndRememberTheirRow) {
  auto one = ListOf({designed.Button});
  insp->SetSelection(one.get());
  // Tab 0 must hold no row of kind tkMethod, and tab 1 below nothing else.
  for (const std::string& r : Rows()) EXPECT_NE(GetPropInfo(designed.Button, r)->Kind(), tkMethod) << r;
  List()->SelectRow(5);
  insp->SetTabIndex(1);
  EXPECT_TRUE(HasRow("OnClick"));
  for (const std::string& r : Rows()) EXPECT_EQ(GetPropInfo(designed.Button, r)->Kind(), tkMethod) << r;
  List()->SelectRow(1);
  insp->SetTabIndex(0);
  // Each tab keeps its own row: 5 on the properties and 1 on the events, whichever tab was left
  // last.
  EXPECT_EQ(List()->ItemIndex(), 5);
  insp->SetTabIndex(1);
  EXPECT_EQ(List()->ItemIndex(), 1);

  // Custom style: the caller's tabs; "All" shows properties and events, and
  // names on the name list are hidden.
  TStringList tabs, hidden;
  for (const char* t : {"Usually", "All"}) tabs.Add(t);
  hidden.Add("Hint");
  insp->SetStyle(isCustom);
  insp->SetTabs(&tabs);
  insp->SetNameList(&hidden);
  // Index 1 is "All" in the list given above.
  insp->SetTabIndex(1);
  insp->Refresh();
  EXPECT_TRUE(HasRow("OnClick"));
  EXPECT_TRUE(HasRow("Caption"));
  EXPECT_FALSE(HasRow("Hint"));
  std::vector<std::string> changed;
  // Set after the switch to "All", so changed records a single switch, the one to index 0,
  // "Usually".
  insp->OnObjInspectorTabChange = [&](TTabControl* T, TCustomListBox*) {
    changed.push_back(T->Tabs()->Strings(T->TabIndex()));
  };
  insp->SetTabIndex(0);
  EXPECT_EQ(changed, std::vector<std::string>{"Usually"});
}

TEST_F(InspectorTest, HiddenClassesKeepThePreviousRowsAndEntryLessEditorsAreReported) {
  auto one = ListOf({designed.Button});
  insp->SetSelection(one.get());
  insp->AddToObjectList({qxforms::TQXLabel::StaticClass()});
  auto label = ListOf({designed.Label});
  insp->SetSelection(label.get());
  // A selection of nothing but a hidden class is not taken over: the button stays selected with
  // its rows, and the label loses its entry in the box.
  EXPECT_EQ(insp->GetSelection()->Items(0), designed.Button);
  EXPECT_TRUE(HasRow("Kind"));
  EXPECT_EQ(Box()->Items()->IndexOf("Title: TQXLabel"), -1);

  insptest::TDialogLog dialogs;
  // An entry without an editor goes first, ahead of the list's real ones. The editors still belong
  // to the list; entries holds plain pointers.
  TPropList entries{{"Ghost", nullptr}};
  for (const auto& e : List()->Editors()) entries.emplace_back(e->GetName(), e.get());
  insp->FilterByTypeKinds(entries, TTypeKinds{tkMethod});
  EXPECT_EQ(dialogs.Texts, std::vector<std::string>{"Invalidate Property Editor for property Ghost"});
  EXPECT_EQ(entries.front().first, "Ghost");
  // Starts at 1 because the reported "Ghost" entry stays in front, and it has no editor to ask.
  for (size_t i = 1; i < entries.size(); ++i) EXPECT_EQ(entries[i].second->GetPropInfo()->Kind(), tkMethod);
}

TEST_F(InspectorTest, TheDeleteButtonAsksTheDesignerAndNamesUnnamedComponents) {
  auto* keep = new TComponent(designed.Form);
  keep->SetName("Keep");
  auto* unnamed = new TComponent(designed.Form);
  auto* query = new TDeleteQuery(nullptr);
  designed.Designer.OnCanDelete = qxfw::TDesignerQueryEvent::Bind<&TDeleteQuery::Ask>(query);
  auto both = ListOf({keep, unnamed});
  insp->SetSelection(both.get());
  // Counted after both components were added, so a drop of exactly one means that "Keep" survived.
  int owned = designed.Form->ComponentCount();
  insp->GetInspectorForm()->DeleteButton()->Click();
  // The second name is empty: the designer is asked before an unnamed component gets a name.
  EXPECT_EQ(query->Asked, (std::vector<std::string>{"Keep", ""}));
  EXPECT_EQ(designed.Form->ComponentCount(), owned - 1);
  EXPECT_EQ(designed.Form->FindComponent("Keep"), keep);
  // By the time it was freed the unnamed component had a name, which the notification then
  // recorded.
  EXPECT_EQ(query->Deleted, std::vector<std::string>{"_QX_Delete_Component__QX_20_"});
  EXPECT_EQ(designed.Designer.ModifiedCount, 1);
  // The event is bound to query, and the designer outlives it, so the binding is removed before
  // query is freed.
  designed.Designer.OnCanDelete = qxfw::TDesignerQueryEvent();
  query->Free();
}

TEST_F(InspectorTest, PictureOfAFormsProperties) {
  auto self = ListOf({designed.Form});
  TObjInspFrm* w = insp->GetInspectorForm();
  insp->SetVisible(true);
  insp->SetSelection(self.get());
  List()->SelectRow(List()->RowCount() > 3 ? 3 : 0);
  Application->ProcessMessages();
  // Stays null when no visible window has the title, which the assertion below turns into a
  // failure.
  QImage shot;
  for (QWidget* q : QApplication::topLevelWidgets())
    if (q->isVisible() && q->windowTitle() == "Object Inspector") shot = q->grab().toImage();
  ASSERT_FALSE(shot.isNull());
  EXPECT_GT(shot.height(), 200);
  EXPECT_TRUE(shot.save(QString::fromStdString(qx::test::PicturePath("inspector_form.png"))));
  EXPECT_EQ(w->ComponentBox()->Text(), "Orders: TQXForm");
  insp->SetVisible(false);
}

TEST_F(InspectorTest, TheRootFormsDesignerGoingEmptiesTheInspector) {
  // A designer of its own on the heap, because the fixture's is a member and cannot be freed in
  // the middle of a test.
  auto* designer = new insptest::TTestDesigner;
  designed.Form->SetDesigner(designer);
  auto one = ListOf({designed.Button});
  insp->SetSelection(one.get());
  ASSERT_EQ(insp->GetInspectorForm()->RootForm(), designed.Form);
  ASSERT_GT(List()->RowCount(), 0);
  // The form gets the fixture's designer back before this one is freed, so it does not keep a
  // pointer to a dead designer.
  designed.Form->SetDesigner(&designed.Designer);
  designer->Free();
  // The form and the button are still alive here; the end of the designer they were inspected
  // through is enough to empty the inspector.
  EXPECT_EQ(insp->GetInspectorForm()->RootForm(), nullptr);
  EXPECT_EQ(List()->RowCount(), 0);
  EXPECT_EQ(Box()->Items()->Count(), 0);
  EXPECT_EQ(List()->Designer(), nullptr);
  // Inspecting again works through the form's new designer.
  insp->SetSelection(one.get());
  EXPECT_EQ(insp->GetInspectorForm()->RootForm(), designed.Form);
  EXPECT_TRUE(HasRow("Caption"));
}

// A component that changes its own properties calls the update hook: the newest inspector reads
// and shows the values again; once it is gone the hook does nothing.
TEST_F(InspectorTest, TheUpdateHookShowsValuesChangedBehindTheInspector) {
  auto one = ListOf({designed.Button});
  insp->SetSelection(one.get());
  // Looks the row up by name on each call, so it also works after the rows were rebuilt. A missing
  // row gives "(no row)" instead of an index past the end.
  auto row = [&](const std::string& Name) {
    auto r = Rows();
    auto it = std::find(r.begin(), r.end(), Name);
    return it == r.end() ? std::string("(no row)") : List()->RowValue(int(it - r.begin()));
  };
  const std::string before = row("Caption");
  designed.Button->SetCaption("Changed behind");
  EXPECT_EQ(row("Caption"), before) << "nothing read yet";
  qxfw::InspectorUpdateHook();
  EXPECT_EQ(row("Caption"), "Changed behind");
  insp->Free();
  insp = nullptr;
  qxfw::InspectorUpdateHook(); // no inspector: nothing happens
  // TearDown frees insp, so the test leaves a live inspector behind.
  insp = new TRTObjInspector(nullptr);
}
