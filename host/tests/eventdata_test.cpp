// Event bindings stored with a designed form and read back when it opens.
#include <gtest/gtest.h>

#include "host/qxevents.h"
#include "qx/testsupport.h"
#include "qxfw/qxformkinds.h"
#include "qxfw/qxnewform.h"
#include "qxfw/qxstore.h"
#include "ui/stdctrls.h"

using namespace qxhost;

namespace {

class TStoredForm : public qxfw::TNewRootForm {
  QX_CLASS(TStoredForm, qxfw::TNewRootForm)
  using qxfw::TNewRootForm::TNewRootForm;
};
QX_IMPLEMENT_CLASS(TStoredForm, "QXTest")

// A component whose class the event classes of the family do not serve yet.
class TCounterPart : public TComponent {
  QX_CLASS(TCounterPart, TComponent)
  using TComponent::TComponent;
  TNotifyEvent OnCount;
};
QX_BEGIN_CLASS(TCounterPart, "QXTest")
b.Event("OnCount", &TCounterPart::OnCount);
QX_END_CLASS(TCounterPart)

class EventDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qxfw::SetSupportLibraryPath(HOLMIRD_SO);
    qxfw::SetCurrentStoreFile(dir / "P.QXS");
    // The test's own form class stands for 'V' (the forms library may have registered its own).
    previous = qxfw::GetFormKindClass('V');
    if (previous) qxfw::UnregisterFormKind(previous);
    qxfw::RegisterFormKind(TStoredForm::StaticClass(), 'V');
    RegisterEventObjClass(TWinControl::StaticClass(), &MakeEventObj<TQXCompEventObj>);
  }
  void TearDown() override {
    UnregisterEventObjClass(TWinControl::StaticClass());
    qxfw::UnregisterFormKind(TStoredForm::StaticClass());
    if (previous) qxfw::RegisterFormKind(previous, 'V');
    qxfw::SetCurrentStoreFile("");
  }
  TClass previous = nullptr;
  qx::test::ScratchDir dir{"eventdata"};
};

TEST_F(EventDataTest, BindingsTravelWithTheFormRecord) {
  qxfw::TNewRootForm* f = qxfw::OpenDesignedForm("Orders", 'V', false, "", false, false, -1024, -1024, false, "");
  ASSERT_NE(f, nullptr);
  auto* ok = new TButton(f);
  ok->SetName("Ok");
  ok->SetParent(f);
  SetEventText(ok, "OnClick", "Pressed()");
  SetEventText(f, "OnResize", " Resized() ");
  ASSERT_TRUE(qxfw::SaveDesignedForm(f));
  f->Free();

  qxfw::TNewRootForm* g = qxfw::OpenDesignedForm("Orders", 'V', false, "", false, false, -1024, -1024, false, "");
  ASSERT_NE(g, nullptr);
  auto* again = dynamic_cast<TButton*>(g->FindComponent("Ok"));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(GetEventText(again, "OnClick"), "Pressed()");
  EXPECT_EQ(GetEventText(g, "OnResize"), "Resized()");
  g->Free();
}

// A record whose bindings name a component of a class without an event class opens; the
// binding waits, is kept by the next save, and binds once such a class is registered.
TEST_F(EventDataTest, BindingWaitsForItsEventClass) {
  auto open = [] { return qxfw::OpenDesignedForm("Counts", 'V', false, "", false, false, -1024, -1024, false, ""); };
  qxfw::TNewRootForm* f = open();
  ASSERT_NE(f, nullptr);
  RegisterEventObjClass(TCounterPart::StaticClass(), &MakeEventObj<TQXCompEventObj>);
  auto* part = new TCounterPart(f);
  part->SetName("Part");
  SetEventText(part, "OnCount", "Counted()");
  ASSERT_TRUE(qxfw::SaveDesignedForm(f));
  f->Free();
  UnregisterEventObjClass(TCounterPart::StaticClass());

  qxfw::TNewRootForm* g = nullptr;
  ASSERT_NO_THROW(g = open());
  ASSERT_NE(g, nullptr);
  ASSERT_NE(g->FindComponent("Part"), nullptr);
  EXPECT_EQ(GetEventText(g->FindComponent("Part"), "OnCount"), "");
  ASSERT_TRUE(qxfw::SaveDesignedForm(g));
  g->Free();

  qxfw::TNewRootForm* h = open();
  ASSERT_NE(h, nullptr);
  RegisterEventObjClass(TCounterPart::StaticClass(), &MakeEventObj<TQXCompEventObj>);
  EXPECT_EQ(GetEventText(h->FindComponent("Part"), "OnCount"), "Counted()");
  UnregisterEventObjClass(TCounterPart::StaticClass());
  h->Free();
}

} // namespace
