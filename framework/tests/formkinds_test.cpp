/*
 * Checks the registry that pairs a one-character kind with a form class and can be asked in both
 * directions. A key and a class may each be registered once, and a class must descend from
 * TNewRootForm. The registry outlives a test, so the first one unregisters its class again.
 */
#include "qxfw/qxformkinds.h"

#include "qxfw/qxnewform.h"

#include <gtest/gtest.h>

#include "fwtest.h"

using namespace qxfw;
using fwtest::ErrorOf;

namespace {

// The first and third class descend from TNewRootForm, the third through the first, which tests
// whether a kind is inherited. TNotADesignedForm comes straight from TForm and must be refused.
class TKindFormA : public TNewRootForm {
  QX_CLASS(TKindFormA, TNewRootForm)
  using TNewRootForm::TNewRootForm;
};
class TNotADesignedForm : public TForm {
  QX_CLASS(TNotADesignedForm, TForm)
  explicit TNotADesignedForm(TComponent* AOwner) : TForm(AOwner, 0) {}
};
class TKindFormB : public TKindFormA {
  QX_CLASS(TKindFormB, TKindFormA)
  using TKindFormA::TKindFormA;
};
QX_IMPLEMENT_CLASS(TKindFormA, "KindTest")
QX_IMPLEMENT_CLASS(TKindFormB, "KindTest")
QX_IMPLEMENT_CLASS(TNotADesignedForm, "KindTest")

} // namespace

TEST(FormKinds, RegistryAndItsErrors) {
  RegisterFormKind(TKindFormA::StaticClass(), 'V');
  EXPECT_EQ(GetFormKindClass('V'), TKindFormA::StaticClass());
  EXPECT_EQ(GetFormKindClass('R'), nullptr);
  // The message gives the key as a number: 'V' is 86.
  EXPECT_EQ(ErrorOf([] { RegisterFormKind(TKindFormB::StaticClass(), 'V'); }), "Form Key #86 already be registered!");
  // Here the key is free but the class is already taken.
  EXPECT_EQ(ErrorOf([] { RegisterFormKind(TKindFormA::StaticClass(), 'R'); }),
            "Form Class TKindFormA already be registered!");
  // 255 can't be a key because GetFormKind returns it for "no kind".
  EXPECT_EQ(ErrorOf([] { RegisterFormKind(TKindFormB::StaticClass(), char(255)); }), "Form Key #255 is Reserved!");
  auto* a = new TKindFormA(nullptr);
  auto* b = new TKindFormB(nullptr);
  EXPECT_EQ(GetFormKind(a), 'V');
  EXPECT_EQ(GetFormKind(b), 255) << "a derived class that is not registered itself";
  EXPECT_EQ(GetFormKind(nullptr), 255);
  UnregisterFormKind(TKindFormA::StaticClass());
  EXPECT_EQ(GetFormKind(a), 255);
  a->Free();
  b->Free();
}

TEST(FormKinds, OnlyDesignedFormClassesStandForKinds) {
  // A null class is refused with the same error as a class of the wrong branch.
  for (TClass c : {TNotADesignedForm::StaticClass(), TForm::StaticClass(), TComponent::StaticClass(), TClass(nullptr)})
    EXPECT_EQ(ErrorOf([c] { RegisterFormKind(c, 'Q'); }), "Invalid class typecast") << (c ? c->Name : "nil");
  EXPECT_EQ(GetFormKindClass('Q'), nullptr) << "nothing was registered";
  auto* plain = new TNotADesignedForm(nullptr);
  EXPECT_EQ(GetFormKind(plain), 255);
  plain->Free();
}
