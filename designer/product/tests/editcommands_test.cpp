// The Edit commands: snap to the grid, front and back, the paste switch,
// object defaults by command (layer and lock kept) and on insertion.
#include <gtest/gtest.h>

#include "rtl/contnrs.h"
#include "forms/qxbutton.h"
#include "grids/qxdbgrid.h"
#include "kit/rtdesign.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxstore.h"
#include "qx/testsupport.h"
#include "objinsp/objdef.h"
#include "product/editcommands.h"
#include "product/locks.h"
#include "product/qxdesigner.h"
#include "productform.h"

using namespace qxproduct;

namespace {

// An exact half goes to the multiple nearer zero on both sides: 12 with step 8 gives 8, and -4
// gives 0. Past the half it goes outwards, so 13 gives 16 and -5 gives -8. A step of 0 returns the
// value unchanged.
TEST(SnapToGrid, NearestMultipleAnExactHalfRoundingDown) {
  struct {
    int V, Step, Want;
  } cases[] = {{11, 8, 8}, {12, 8, 8},    {13, 8, 16}, {-3, 8, 0}, {-5, 8, -8},
               {-4, 8, 0}, {-13, 8, -16}, {16, 8, 16}, {7, 0, 7},  {5, 10, 0}};
  for (const auto& c : cases) EXPECT_EQ(SnapToStep(c.V, c.Step), c.Want) << c.V << " step " << c.Step;
}

class EditCommandTest : public producttest::ProductForm {
 protected:
  // Replaces the whole selection. The list does not own its items, so the components survive its
  // destruction.
  void Select(std::initializer_list<TComponent*> List) {
    TComponentList l(false);
    for (TComponent* c : List) l.Add(c);
    d->SetSelections(&l);
  }
  // The position among the form's direct children, where a higher index lies further to the front;
  // -1 if the control is not one of them.
  int ZIndex(TControl* c) {
    for (int i = 0; i < form->ControlCount(); ++i)
      if (form->Controls(i) == c) return i;
    return -1;
  }
};

TEST_F(EditCommandTest, AlignToGridFrontAndBackActOnTheSelectionOfTheFormInFront) {
  Design();
  // Chosen to cover the rounding cases on an 8-pixel grid: 13 goes up to 16, -3 to 0, 11 down to
  // 8, and 12, an exact half, to 8.
  button->SetBounds(13, -3, 75, 25);
  panel->SetBounds(11, 12, 200, 120);
  // Cleared so that the flag checked afterwards can come only from the align command.
  d->SetModified(false);
  Select({button, panel});
  EditAlignToGrid(nullptr);
  EXPECT_EQ(button->Left(), 16);
  EXPECT_EQ(button->Top(), 0);
  EXPECT_EQ(panel->Left(), 8);
  EXPECT_EQ(panel->Top(), 8);
  EXPECT_TRUE(d->GetModified());

  Select({panel});
  EditBringToFront(nullptr);
  EXPECT_GT(ZIndex(panel), ZIndex(button));
  EditSendToBack(nullptr);
  EXPECT_LT(ZIndex(panel), ZIndex(button));
  // Without a designed form in front nothing happens.
  form->Hide();
  EXPECT_EQ(GetActiveDesignedForm(), nullptr);
  EditSendToBack(nullptr);
  EditAlignToGrid(nullptr);
}

TEST_F(EditCommandTest, SelectAllCutDeleteAndTheDatabaseContainer) {
  Design();
  EditSelectAll(nullptr);
  EXPECT_TRUE(d->IsSelected(panel));
  EXPECT_TRUE(d->IsSelected(button));
  Select({button});
  EditCut(nullptr);
  EXPECT_EQ(form->FindComponent("Button1"), nullptr);
  EXPECT_FALSE(Exists("Button1", "Visible", varBoolean)) << "its properties went with it";
  // The form is selected so that the paste goes into it. The name Button1 is free after the cut,
  // which is why the button gets it back.
  d->SelectComponent(form);
  EditPaste(nullptr);
  EXPECT_NE(form->FindComponent("Button1"), nullptr) << "the cut button comes back under its name";
  Select({panel});
  EditDelete(nullptr);
  EXPECT_EQ(form->FindComponent("Panel1"), nullptr);
  EXPECT_EQ(form->FindComponent("Edit1"), nullptr);
  int shown = 0;
  // std::exchange installs the counting hook and hands back the old one to be restored. The
  // counter rises only when the hook is called with this very form.
  auto saved = std::exchange(DatabaseModuleHook(), [&](qxforms::TQXCustomForm* f) { shown += f == form; });
  ViewDatabaseModule(nullptr);
  EXPECT_EQ(shown, 1);
  DatabaseModuleHook() = saved;
  // The panel was deleted together with the edits inside it, so the fixture's pointers to them are
  // cleared.
  panel = nullptr;
  edit1 = edit2 = nullptr;
}

// 0 means the handler did not run, 1 that it saw the paste switch on, 2 that it saw it off; a
// plain bool could not tell the first from the last.
uint8_t gPastingSeen = 0;
void SeePasting(qxforms::TQXCustomForm*, const std::string&, TComponent*, uint8_t&, TPoint&) {
  gPastingSeen = Pasting() ? 1 : 2;
}

TEST_F(EditCommandTest, PasteRunsWithThePasteSwitchOn) {
  Design();
  Select({button});
  EditCopy(nullptr);
  qxforms::RegisterComponentCreateHandler(&SeePasting);
  gPastingSeen = 0;
  EditPaste(nullptr);
  qxforms::UnregisterComponentCreateHandler(&SeePasting);
  EXPECT_EQ(gPastingSeen, 1) << "the insert query of the paste saw the switch on";
  EXPECT_FALSE(Pasting());
  int buttons = 0;
  for (int i = 0; i < form->ComponentCount(); ++i) buttons += dynamic_cast<TButton*>(form->Components(i)) ? 1 : 0;
  EXPECT_EQ(buttons, 2) << "the copy was pasted";
  // Delete and cut in move state do nothing.
  qxfw::SetFormState(form, qxfw::ssMove);
  Select({button});
  EditDelete(nullptr);
  EditCut(nullptr);
  EXPECT_NE(form->FindComponent("Button1"), nullptr);
}

class ObjectDefaultTest : public EditCommandTest {
 protected:
  // The defaults come from a model that is 123 wide, on layer 3 and locked. The odd width shows
  // whether defaults were applied; layer and lock show what must not be carried over. The model is
  // freed once recorded, so the record has to stand on its own.
  void SetUp() override {
    EditCommandTest::SetUp();
    qxfw::SetSupportLibraryPath(HOLMIRD_SO);
    qxfw::SetSystemStoreFile(dir / "SYSTEM.QXS");
    qxinsp::ObjectDefault().Clear();
    // Recorded from a button of another layer, locked.
    auto* model = Make<TButton>("Model1", form, 300, 200, 123, 31);
    qxforms::WriteAdditionalProperty("Orders", 'V', "Model1", "Layer", "", varInteger, Variant(3));
    qxforms::WriteAdditionalProperty("Orders", 'V', "Model1", "QxLocked", "", varBoolean, Variant(true));
    qxinsp::RecordSelection({model});
    model->Free();
    qxinsp::ObjectDefault().SetEnabled(true);
  }
  void TearDown() override {
    EditCommandTest::TearDown();
    qxinsp::ObjectDefault().Clear();
    qxfw::SetSystemStoreFile("");
  }
  qx::test::ScratchDir dir{"objdef"};
};

TEST_F(ObjectDefaultTest, ModifyToObjectDefaultKeepsLayerAndLockAndReselects) {
  // The form is designed through the system's state switch here, so the designer is looked up
  // afterwards instead of coming from the fixture's Design().
  SystemDesign();
  d = ProductDesignerOf(form);
  ASSERT_NE(d, nullptr);
  // Just two layers exist, 0 and 1, so the recorded layer 3 would not even be valid in this form.
  d->LayerNames = {"Main Layer", "Back"};
  d->LayerVisible = {true, true};
  d->LayerLocked = {false, false};
  d->WriteComponentLayer(button, 1);
  WriteComponentLock(d, button, true);
  Select({button});
  d->SetModified(false);
  EditModifyToObjectDefault(nullptr);
  EXPECT_EQ(button->Width(), 123);
  EXPECT_EQ(d->ComponentLayer(button), 1) << "the recorded layer 3 is not taken";
  EXPECT_TRUE(ReadComponentLock(d, button));
  EXPECT_TRUE(d->GetModified());
  EXPECT_TRUE(d->IsSelected(button));
  // Applying the defaults must leave none of its passing states behind, or the button would go on
  // behaving as if it were still being loaded.
  EXPECT_FALSE(button->ComponentState().Contains(csLoading));
  EXPECT_FALSE(button->ComponentState().Contains(csReading));
  EXPECT_FALSE(ApplyingObjectDefaults());
  d = nullptr;
}

TEST_F(ObjectDefaultTest, NewComponentsTakeTheDefaultsOnlyWhileTheyAreSwitchedOn) {
  SystemDesign();
  d = ProductDesignerOf(form);
  ASSERT_NE(d, nullptr);
  // Keeps grid rounding out of the way, so the width can be compared with exactly 123.
  d->SnapToGrid = false;
  // -1 for width and height gives no size of its own, which leaves room for the recorded width.
  auto* made = dynamic_cast<TButton*>(d->CreateComponent(TButton::StaticClass(), form, 20, 200, -1, -1));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Width(), 123);
  EXPECT_EQ(d->ComponentLayer(made), 0) << "a new component goes to the current layer";
  EXPECT_FALSE(ReadComponentLock(d, made));
  qxinsp::ObjectDefault().SetEnabled(false);
  auto* plain = dynamic_cast<TButton*>(d->CreateComponent(TButton::StaticClass(), form, 20, 240, -1, -1));
  ASSERT_NE(plain, nullptr);
  EXPECT_NE(plain->Width(), 123);
  // A nested application keeps the states the outer one found.
  qxinsp::ObjectDefault().SetEnabled(true);
  // csLoading is set beforehand, as an outer application would have done, and has to be kept;
  // csReading was not set and has to be off again afterwards.
  plain->IncludeState(csLoading);
  EXPECT_TRUE(ApplyObjectDefaults(plain));
  EXPECT_TRUE(plain->ComponentState().Contains(csLoading));
  EXPECT_FALSE(plain->ComponentState().Contains(csReading));
  plain->ExcludeState(csLoading);
  d = nullptr;
}

} // namespace

namespace {

// The grids paste their columns by the paste switch: a copied grid's column
// joins the pasted grid, not the grid it was copied from.
TEST_F(EditCommandTest, APastedGridTakesItsOwnPastedColumn) {
  // Offered on the palette, as the family's registrations do.
  qxkit::AddPaletteClass(qxgrids::TQXField::StaticClass());
  auto* grid = Make<qxgrids::TQXGrid>("Grid1", form, 8, 140, 300, 120);
  Design();
  d->SelectComponent(grid);
  // Created with the grid as its parent, so the field becomes one of the grid's columns.
  auto* column =
      dynamic_cast<qxgrids::TQXField*>(d->CreateComponent(qxgrids::TQXField::StaticClass(), grid, 10, 10, 11, 11));
  ASSERT_NE(column, nullptr);
  ASSERT_EQ(grid->Columns()->Count(), 1);
  d->SelectComponent(grid);
  EditCopy(nullptr);
  d->SelectComponent(form);
  EditPaste(nullptr);
  EXPECT_FALSE(Pasting());
  // Searches for a grid other than the original by pointer, since the name the paste gives is not
  // known here.
  qxgrids::TQXGrid* pasted = nullptr;
  for (int i = 0; i < form->ComponentCount(); ++i)
    if (auto* g = dynamic_cast<qxgrids::TQXGrid*>(form->Components(i)); g && g != grid) pasted = g;
  ASSERT_NE(pasted, nullptr);
  // Both counts are needed: had the pasted column joined the original grid, they would be 2 and 0
  // instead of 1 and 1.
  EXPECT_EQ(grid->Columns()->Count(), 1) << "the original grid keeps its one column";
  ASSERT_EQ(pasted->Columns()->Count(), 1);
  auto* pastedColumn = dynamic_cast<qxgrids::TQXField*>(pasted->Columns()->Items(0)->Component());
  ASSERT_NE(pastedColumn, nullptr);
  EXPECT_NE(pastedColumn, column);
  // The link back from the column has to agree with the grid's own list, not just the column
  // count.
  EXPECT_EQ(pastedColumn->Grid(), pasted);
}

} // namespace
