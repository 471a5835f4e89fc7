// The design information record and saving designed forms into the store.
#include <gtest/gtest.h>

#include "ui/forms.h"
#include "ui/stdctrls.h"
#include "rtl/filer.h"
#include "qxfw/qxstore.h"
#include "qxfw/rtcontroller.h"
#include "dialoglog.h"
#include "fwtest.h"
#include "kit/ctrlcore.h"
#include "kit/rtdesign.h"

using namespace qxkit;

namespace {

// Copies the strings into a vector so that one EXPECT_EQ checks count, order and text together.
std::vector<std::string> Lines(TStrings* S) {
  std::vector<std::string> v;
  for (int i = 0; i < S->Count(); ++i) v.push_back(S->Strings(i));
  return v;
}

class DesignInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitApplication();
    qxfw::SetSupportLibraryPath(HOLMIRD_SO);
    savedFolder = qxfw::GetSetStoreFolder("");
    savedFile = qxfw::GetSetStoreFile("");
    // Store folder and file are process-wide settings, so each test points them into its own
    // temporary folder. A record left in memory by an earlier test is then dropped, and the next
    // DesignInfo() starts from this store.
    qxfw::GetSetStoreFolder(dir.Path());
    qxfw::GetSetStoreFile("Kit.RBD");
    FreeDesignInfo();
  }
  // The record, the controller hooks and the created hook are global and outlive the fixture, so
  // they are reset here even for tests that never started the designer core.
  void TearDown() override {
    FreeDesignInfo();
    StopDesignerCore();
    qxfw::ControllerHooks() = {};
    KitDesignerCreatedHook() = nullptr;
  }
  fwtest::TempDir dir{"qxkit"};
  std::string savedFolder, savedFile;
};

// A group is stored flat as key, count, names. After two calls the list is Form1, 2, Button1,
// Edit1, Form2, 1, Label1; the third call takes out the four Form1 lines and appends Form1, 1,
// Panel1 behind Form2's.
TEST_F(DesignInfoTest, GroupsAreReplacedAtTheEndAndOthersStay) {
  TStringList list;
  SetGroupNames(&list, "Form1", {"Button1", "Edit1"});
  SetGroupNames(&list, "Form2", {"Label1"});
  SetGroupNames(&list, "Form1", {"Panel1"});
  EXPECT_EQ(Lines(&list), (std::vector<std::string>{"Form2", "1", "Label1", "Form1", "1", "Panel1"}));
  std::vector<std::string> names;
  GetGroupNames(&list, "Form2", names);
  EXPECT_EQ(names, std::vector<std::string>{"Label1"});
  names.clear();
  GetGroupNames(&list, "form1", names); // keys compare exactly
  EXPECT_TRUE(names.empty());
}

TEST_F(DesignInfoTest, EnvironmentAndLinkedForms) {
  // An index past the end appends without padding: item 4 of an empty list becomes its only line.
  SetEnvironmentItem(4, "F");
  EXPECT_EQ(Lines(DesignInfo()->EnvironmentData()), std::vector<std::string>{"F"});
  DesignInfo()->EnvironmentData()->Clear();
  // The lines are read by position: snap, show grid, grid X, grid Y, show captions, with T and F
  // as the flags.
  for (const char* line : {"T", "F", "16", "4", "T"}) DesignInfo()->EnvironmentData()->Add(line);
  TRTDesigner d;
  ApplyDesignEnvironment(&d);
  EXPECT_TRUE(d.SnapToGrid);
  EXPECT_FALSE(d.ShowGrid);
  EXPECT_EQ(d.GridX, 16);
  EXPECT_EQ(d.GridY, 4);
  EXPECT_TRUE(d.ShowComponentCaption);
  // Item 2 exists now, so "16" is replaced in place, and a grid width that is no number raises.
  SetEnvironmentItem(2, "x");
  EXPECT_THROW(ApplyDesignEnvironment(&d), Exception);

  auto* a = new TForm(Application, 0);
  a->SetName("Orders");
  auto* b = new TForm(Application, 0);
  b->SetName("Items");
  // Each form has one comma-separated line that starts with its own name. Setting Orders again
  // replaces its line and moves it behind Items.
  SetUseUnitNames(a, {"Customers", "Parts"});
  SetUseUnitNames(b, {"Stock"});
  SetUseUnitNames(a, {"Customers"});
  EXPECT_EQ(Lines(DesignInfo()->UseUnitList()), (std::vector<std::string>{"Items,Stock", "Orders,Customers"}));
  std::vector<std::string> names;
  GetUseUnitNames(b, names);
  EXPECT_EQ(names, std::vector<std::string>{"Stock"});
  a->Free();
  b->Free();
}

TEST_F(DesignInfoTest, RecordRoundTripAndTheCreatedHook) {
  auto* form = new TForm(Application, 0);
  form->SetName("Orders");
  auto* edit = new TEdit(form);
  edit->SetName("Edit1");
  edit->SetParent(form);
  // Gone1 matches no component of the form. The record keeps such names; they are dropped only
  // when the locks are applied to a designer.
  SetGroupNames(DesignInfo()->LockList(), "Orders", {"Edit1", "Gone1"});
  DesignInfo()->ContainerList()->AddItem("Orders", "Table1", 24, -3);
  SetEnvironmentItem(0, "T");
  SaveDesignInfo();
  // Without this the checks below would read the same object in memory and prove nothing about the
  // file.
  FreeDesignInfo();
  // Read again from the store file.
  EXPECT_EQ(Lines(DesignInfo()->LockList()), (std::vector<std::string>{"Orders", "2", "Edit1", "Gone1"}));
  int16_t x = 0, y = 0;
  EXPECT_TRUE(DesignInfo()->ContainerList()->FindItem("Orders", "Table1", x, y));
  EXPECT_EQ(x, 24);
  EXPECT_EQ(y, -3);
  // A designer made by the controller gets the locks that still exist and the environment.
  StartDesignerCore();
  qxfw::TRTIDesigner* made = qxfw::ControllerHooks().DesignerFactory(form);
  made->NotifyCreated();
  auto* d = dynamic_cast<TRTCustomDesigner*>(made);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->LockedControls, std::vector<TComponent*>{edit});
  EXPECT_TRUE(d->SnapToGrid);
  // Frees the same object that made points to, so made must not be freed as well.
  d->Free();
  form->Free();
}

TEST_F(DesignInfoTest, SavingWithAndWithoutForceAndAFailedWrite) {
  auto* form = new TForm(Application, 0);
  form->SetName("Orders");
  auto* d = new TRTDesigner;
  d->SetForm(form);
  const std::string file = qxfw::GetSetStoreFile("");
  // Unchanged and not forced: nothing is written.
  EXPECT_FALSE(SaveDesignedForm(form, false));
  // The entry goes by the class name TForm, not by the form's name Orders.
  EXPECT_FALSE(qxfw::StoreNameExists(file, "TForm", 'F'));
  EXPECT_TRUE(SaveDesignedForm(form, true));
  EXPECT_TRUE(qxfw::StoreNameExists(file, "TForm", 'F'));
  d->SetModified(true);
  EXPECT_TRUE(SaveDesignedForm(form, false));
  EXPECT_FALSE(d->GetModified());
  // A write that fails keeps the changes marked and says so.
  qxfw::GetSetStoreFolder(dir / "missing/deeper");
  d->SetModified(true);
  fwtest::TDialogLog log;
  EXPECT_FALSE(SaveDesignedForm(form, false));
  EXPECT_TRUE(d->GetModified());
  ASSERT_EQ(log.Texts.size(), 1u);
  EXPECT_NE(log.Texts[0].find("could not be saved"), std::string::npos);
  d->Free();
  form->Free();
}

} // namespace
