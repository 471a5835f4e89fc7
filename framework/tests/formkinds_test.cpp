#include "qxfw/qxformkinds.h"

#include <gtest/gtest.h>

#include "fwtest.h"

using namespace qxfw;
using fwtest::ErrorOf;

namespace {

class TKindFormA : public TComponent {
  QX_CLASS(TKindFormA, TComponent)
  using TComponent::TComponent;
};
class TKindFormB : public TKindFormA {
  QX_CLASS(TKindFormB, TKindFormA)
  using TKindFormA::TKindFormA;
};
QX_IMPLEMENT_CLASS(TKindFormA, "KindTest")
QX_IMPLEMENT_CLASS(TKindFormB, "KindTest")

} // namespace

TEST(FormKinds, RegistryAndItsErrors) {
  RegisterFormKind(TKindFormA::StaticClass(), 'V');
  EXPECT_EQ(GetFormKindClass('V'), TKindFormA::StaticClass());
  EXPECT_EQ(GetFormKindClass('R'), nullptr);
  EXPECT_EQ(ErrorOf([] { RegisterFormKind(TKindFormB::StaticClass(), 'V'); }), "Form Key #86 already be registered!");
  EXPECT_EQ(ErrorOf([] { RegisterFormKind(TKindFormA::StaticClass(), 'R'); }),
            "Form Class TKindFormA already be registered!");
  EXPECT_EQ(ErrorOf([] { RegisterFormKind(TKindFormB::StaticClass(), char(255)); }), "Form Key #255 is Reserved!");
  TKindFormA a(nullptr);
  TKindFormB b(nullptr);
  EXPECT_EQ(GetFormKind(&a), 'V');
  EXPECT_EQ(GetFormKind(&b), 255) << "a derived class that is not registered itself";
  EXPECT_EQ(GetFormKind(nullptr), 255);
  UnregisterFormKind(TKindFormA::StaticClass());
  EXPECT_EQ(GetFormKind(&a), 255);
}
