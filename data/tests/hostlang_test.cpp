// The data set's texts run through the language host's macro objects and the real engine.
#include <gtest/gtest.h>

#include "data/qxdbhostlang.h"
#include "datatestutil.h"
#include "host/qxkernel.h"

using namespace qxdatatest;

namespace {

class HostLanguageCase : public DataSetCase {
 protected:
  void SetUp() override {
    DataSetCase::SetUp();
    static bool Loaded = [] {
      qxhost::SetEngineFolder(QX_BIN_DIR);
      return qxhost::LoadEngine();
    }();
    ASSERT_TRUE(Loaded) << "libtalvex32.so did not start from " << QX_BIN_DIR;
    Saved = SetDataLanguage(HostLanguage());
  }
  void TearDown() override {
    SetDataLanguage(Saved);
    DataSetCase::TearDown();
  }
  IQXLanguage* Saved = nullptr;
};

} // namespace

TEST_P(HostLanguageCase, ExpressionsOfCalculatedFieldsAndFiltersRunInTheEngine) {
  MakeOrders("ORDERS");
  TTestTable* T = OpenTable("ORDERS");
  std::string F = T->AddCalcField("6*7");
  T->First();
  EXPECT_EQ(42.0, T->FieldByName(F)->AsFloat());
  std::string Text;
  char Letter = 0;
  T->EvaluateText("1+2", Text, Letter);
  EXPECT_EQ('N', Letter);
  EXPECT_EQ(3.0, StrToFloatDef(Trim(Text), 0));
  T->SetFilter("2 > 3");
  EXPECT_TRUE(Ids(T).empty());
  T->SetFilter("3 > 2");
  EXPECT_EQ(5u, Ids(T).size());
}

INSTANTIATE_TEST_SUITE_P(Drivers, HostLanguageCase, ::testing::Values("memory"));
