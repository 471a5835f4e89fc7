// The product designer: the factory, what entering and leaving design records
// and gives back, the message filter, the queries, creation and deletion by
// call, the save question and the free routines.
#include <gtest/gtest.h>

#include "ui/forms.h"
#include "ui/stdctrls.h"
#include "rtl/sysutils.h"
#include "forms/qxforms.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxsystem.h"
#include "qxfw/rtcontroller.h"
#include "kit/capboard.h"
#include "product/qxdesigner.h"
#include "productform.h"

using namespace qxproduct;
using namespace producttest;

namespace {

using DesignerTest = ProductForm;

TEST_F(DesignerTest, TheFactoryMakesTheRegisteredDesignerAndNoneForOtherForms) {
  ASSERT_TRUE(qxfw::ControllerHooks().DesignerFactory);
  qxfw::TRTIDesigner* made = qxfw::ControllerHooks().DesignerFactory(form);
  d = dynamic_cast<TQXCustomDesigner*>(made);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->ClassType(), TQXDesigner::StaticClass());
  EXPECT_EQ(form->Designer(), static_cast<IDesignerHook*>(d));
  EXPECT_EQ(d->DesignedForm, form);
  ASSERT_NE(d->CaptionBoard, nullptr);
  EXPECT_EQ(d->CaptionBoard->Buttons.size(), 2u);
  EXPECT_TRUE(d->FirstAttach) << "the form object's first designer";
  EXPECT_FALSE(form->FirstAttach()) << "cleared in the form";

  auto* plain = new TForm(Application, 0);
  EXPECT_EQ(qxfw::ControllerHooks().DesignerFactory(plain), nullptr);
  plain->Free();
}

TEST_F(DesignerTest, EnteringDesignRecordsCaptionVisibilityAndTheMainLayer) {
  Design();
  EXPECT_TRUE(d->LayersActive);
  EXPECT_EQ(Prop("#Self", "Caption", varString, Variant("")).AsString(), "Orders");
  EXPECT_EQ(form->Caption(), "Orders <Main Layer>");
  EXPECT_EQ(d->LayerNames, std::vector<std::string>{"Main Layer"});
  EXPECT_EQ(d->CurrentLayer, 0);
  EXPECT_TRUE(d->LayerShown(0));
  // Visible is written with the default false: a visible control keeps an
  // entry, a hidden one reads false.
  EXPECT_TRUE(Prop("Edit1", "Visible", varBoolean, Variant(false)).AsBoolean());
  EXPECT_TRUE(Prop("Button1", "Visible", varBoolean, Variant(false)).AsBoolean());
  EXPECT_FALSE(Prop("Label1", "Visible", varBoolean, Variant(false)).AsBoolean());
  EXPECT_TRUE(Exists("#LayerListObj", "#LayerLockAll", varBoolean));

  // In design the control is shown; the run state gets its stored Visible back.
  label->SetVisible(true);
  form->SetCaption("Orders <Main Layer>");
  qxfw::SetFormState(form, qxfw::ssRun);
  EXPECT_FALSE(d->LayersActive);
  EXPECT_EQ(form->Caption(), "Orders");
  EXPECT_FALSE(label->Visible());
  EXPECT_TRUE(edit1->Visible());
  EXPECT_FALSE(d->CaptionBoard->Visible());
}

TEST_F(DesignerTest, StoredLayersAndLocksAreReadByALaterDesignerOnly) {
  Variant names = VarArrayCreate(0, 2, varOleStr), locks = VarArrayCreate(0, 2, varBoolean);
  int i = 0;
  for (const char* n : {"Main Layer", "Back", "Front"}) names.PutElement(i++, Variant(n));
  for (i = 0; i < 3; ++i) locks.PutElement(i, Variant(i == 1));
  qxforms::WriteAdditionalProperty("Orders", 'V', "#LayerListObj", "#LayerName", "", varArray | varOleStr, names);
  qxforms::WriteAdditionalProperty("Orders", 'V', "#LayerListObj", "#LayerLockList", "", varArray | varBoolean, locks);
  qxforms::WriteAdditionalProperty("Orders", 'V', "#LayerListObj", "#LayerLockAll", "", varBoolean, Variant(true));
  // The first designer of the form object resets the locks.
  Design();
  EXPECT_EQ(d->LayerNames, (std::vector<std::string>{"Main Layer", "Back", "Front"}));
  EXPECT_EQ(d->LayerLocked, (std::vector<bool>{false, false, false}));
  EXPECT_FALSE(d->LockAllLayers);
  EXPECT_FALSE(Prop("#LayerListObj", "#LayerLockAll", varBoolean, Variant(true)).AsBoolean());
  qxfw::SetFormState(form, qxfw::ssRun);
  d->Free();
  d = nullptr;
  // A later designer of the same form reads them; with Lock All every layer shows.
  qxforms::WriteAdditionalProperty("Orders", 'V', "#LayerListObj", "#LayerLockList", "", varArray | varBoolean, locks);
  qxforms::WriteAdditionalProperty("Orders", 'V', "#LayerListObj", "#LayerLockAll", "", varBoolean, Variant(true));
  Design();
  EXPECT_FALSE(d->FirstAttach);
  EXPECT_EQ(d->LayerLocked, (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(d->LockAllLayers);
  EXPECT_EQ(d->LayerVisible, (std::vector<bool>{true, true, true}));
}

} // namespace
