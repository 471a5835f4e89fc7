// The database container: one window at a time, for the form asked for; the
// module's component editor opens it for the module's form.
#include <gtest/gtest.h>

#include "forms/qxforms.h"
#include "product/dbmodule.h"
#include "rtl/classes.h"

using namespace qxproduct;

namespace {

// A recording stand-in for the database tools' window.
class TContainerDouble : public TForm, public IDatabaseContainerWindow {
 public:
  explicit TContainerDouble(TComponent* AOwner) : TForm(AOwner, 0) { ++Made; }
  ~TContainerDouble() override { ++Freed; }
  TCustomForm* ContainerForm() const override { return FForm; }
  void SetContainerForm(TCustomForm* Form) override { FForm = Form; }
  void LoadContainer() override { Loaded.push_back(FForm ? FForm->Name() : ""); }
  static inline int Made = 0, Freed = 0;
  static inline std::vector<std::string> Loaded;

 private:
  TCustomForm* FForm = nullptr;
};

TEST(DatabaseContainer, OneWindowShowingTheLastFormAskedFor) {
  InitApplication();
  auto* a = new qxforms::TQXForm(Application);
  a->SetStoreName("FormA");
  auto* b = new qxforms::TQXForm(Application);
  b->SetStoreName("FormB");
  ShowDatabaseContainer(a);
  EXPECT_EQ(DatabaseContainerWindow(), nullptr) << "nothing without the window's maker";

  SetDatabaseContainerMaker([](TComponent* Owner) -> TForm* { return new TContainerDouble(Owner); });
  ShowDatabaseContainer(a);
  TForm* first = DatabaseContainerWindow();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Owner(), Application);
  EXPECT_TRUE(first->Visible());
  ShowDatabaseContainer(b);
  TForm* second = DatabaseContainerWindow();
  EXPECT_EQ(TContainerDouble::Made, 2);
  EXPECT_EQ(TContainerDouble::Freed, 1) << "the window of form A went";
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(dynamic_cast<IDatabaseContainerWindow*>(second)->ContainerForm(), b);
  second->Hide();
  ShowDatabaseContainer(b);
  EXPECT_EQ(DatabaseContainerWindow(), second) << "the same form only brings it up";
  EXPECT_TRUE(second->Visible());
  EXPECT_EQ(TContainerDouble::Loaded, (std::vector<std::string>{"FormA", "FormB"}));

  // The module's editor: the window for the module's form.
  auto* module = static_cast<TQXDBModule*>(FindClass("TQXDBModule")->Factory(a));
  EXPECT_EQ(module->ModuleOwner(), a);
  TComponentEditorPtr editor = GetComponentEditor(module, nullptr);
  ASSERT_NE(dynamic_cast<TQXDBMComponentEditor*>(editor.get()), nullptr);
  editor->Edit();
  ASSERT_NE(DatabaseContainerWindow(), nullptr);
  EXPECT_EQ(dynamic_cast<IDatabaseContainerWindow*>(DatabaseContainerWindow())->ContainerForm(), a);

  // A window freed by its user is forgotten.
  DatabaseContainerWindow()->Free();
  EXPECT_EQ(DatabaseContainerWindow(), nullptr);
  SetDatabaseContainerMaker(nullptr);
  a->Free();
  b->Free();
}

} // namespace
