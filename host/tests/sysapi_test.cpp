// The system API object: forms opened out of another project file.
#include "host/qxsysapi.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "hosttest.h"
#include "qx/testsupport.h"
#include "qxfw/qxformkinds.h"
#include "qxfw/qxnewform.h"
#include "qxfw/qxproject.h"
#include "qxfw/qxstore.h"
#include "qxfw/qxsystem.h"

using namespace qxhost;

namespace {

// Runs the host's system API object against a real project file in a scratch directory, then its
// data dictionary calls against a recording double. The fixture opens MAIN.QXS as the current
// project and makes sure a form class stands behind kind 'V'. The form tests then ask for forms
// out of other project files and check that the current project's name is unchanged afterwards,
// even when the open throws. The dictionary test needs no project and runs without the fixture.
class TSideForm : public qxfw::TNewRootForm {
  QX_CLASS(TSideForm, qxfw::TNewRootForm)
  using qxfw::TNewRootForm::TNewRootForm;
};
QX_IMPLEMENT_CLASS(TSideForm, "QXTest")

class SysApiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qxfw::SetSupportLibraryPath(HOLMIRD_SO);
    qxfw::ResetProjectState();
    cwd = std::filesystem::current_path();
    ASSERT_TRUE(qxfw::OpenOrCreateProjectFile(dir / "MAIN.QXS"));
    current = qxfw::GetProjectFileName();
    // Kind 'V' is taken only when no class holds it yet; the flag lets TearDown unregister just
    // what this fixture added.
    if (!qxfw::GetFormKindClass('V')) {
      qxfw::RegisterFormKind(TSideForm::StaticClass(), 'V');
      registered = true;
    }
  }
  void TearDown() override {
    if (GetQX20Api()) GetQX20Api()->FreeForms();
    if (registered) qxfw::UnregisterFormKind(TSideForm::StaticClass());
    qxfw::ResetProjectState();
    // The scratch directory is a member, destroyed after TearDown, so the working directory is put
    // back while it still exists.
    std::filesystem::current_path(cwd);
  }
  bool registered = false;
  qx::test::ScratchDir dir{"sysapi"};
  std::filesystem::path cwd;
  // Read back after the open, so the tests compare the name in the form the project layer reports
  // it.
  std::string current;
};

TEST_F(SysApiTest, OpensAFormOfAnotherProjectAndKeepsTheCurrentOne) {
  TQX20Api* api = GetQX20Api();
  ASSERT_NE(api, nullptr);
  EXPECT_EQ(qxfw::SystemHooks().SystemApiObject ? qxfw::SystemHooks().SystemApiObject() : nullptr, api);
  // The kind is given as a word here and as the bare letter further down; "Voucher" must yield
  // kind 'V'.
  TForm* form = api->NewSpecialForm("SIDE", "Voucher", dir / "OTHER.QXS");
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(static_cast<qxfw::TNewRootForm*>(form)->Kind(), 'V');
  EXPECT_EQ(qxfw::GetProjectFileName(), current);
  EXPECT_EQ(api->FormCount(), 1);

  // Closed by the user: it leaves the list and is not freed twice.
  form->Free();
  EXPECT_EQ(api->FormCount(), 0);

  // A switch of the system state closes every form opened here.
  ASSERT_NE(api->NewSpecialForm("SIDE", "V", dir / "OTHER.QXS"), nullptr);
  ASSERT_NE(api->NewSpecialForm("SIDE2", "V", dir / "OTHER.QXS"), nullptr);
  EXPECT_EQ(api->FormCount(), 2);
  hosttest::SwitchSystemState(qxfw::ssDesign);
  // Without this check, a switch that never happened would leave the state at run and the closing
  // untested.
  ASSERT_EQ(qxfw::GetSystemState(), qxfw::ssDesign);
  hosttest::SwitchSystemState(qxfw::ssRun);
  EXPECT_EQ(api->FormCount(), 0);
  EXPECT_EQ(qxfw::FindOpenFormByName("SIDE2"), nullptr);

  // No fax device is configured: no modem port.
  EXPECT_EQ(api->IsFaxModem(), 3);
}

TEST_F(SysApiTest, AFailedOpenStillRestoresTheProject) {
  EXPECT_ANY_THROW(GetQX20Api()->NewSpecialForm("SIDE", "V", dir / "nofolder/X.QXS"));
  EXPECT_EQ(qxfw::GetProjectFileName(), current);
}

TEST(SysApi, CaptionsPassToTheDataDictionary) {
  // Logs each call as one line, with "!" for a true flag: "T SHOP.ORDERS=Orders!".
  struct TDictionaryDouble : IQXDataDictionary {
    std::vector<std::string> calls;
    void SetTableAlias(const std::string& d, const std::string& t, const std::string& a, bool f) override {
      calls.push_back("T " + d + "." + t + "=" + a + (f ? "!" : ""));
    }
    void SetFieldAlias(const std::string& d, const std::string& t, const std::string& n, bool f,
                       const std::string& a) override {
      calls.push_back("F " + d + "." + t + "." + n + "=" + a + (f ? "!" : ""));
    }
    void SetIndexAlias(const std::string& d, const std::string& t, const std::string& n, bool f,
                       const std::string& a) override {
      calls.push_back("I " + d + "." + t + "." + n + "=" + a + (f ? "!" : ""));
    }
    void Save() override { calls.push_back("save"); }
  } dictionary;
  TQX20Api* api = GetQX20Api();
  // No dictionary is installed yet, so saving must throw.
  EXPECT_THROW(api->SaveDataDictToFile(), Exception);
  SetDataDictionary(&dictionary);
  api->SetDictTableCaption("SHOP", "ORDERS", "Orders", true);
  api->SetDictFieldCaption("SHOP", "ORDERS", "QTY", "Quantity", false);
  api->SetDictIndexCaption("SHOP", "ORDERS", "BYDATE", "By date", true);
  api->SaveDataDictToFile();
  // The double is a local object, so its pointer is withdrawn before the test returns.
  SetDataDictionary(nullptr);
  EXPECT_EQ(dictionary.calls, (std::vector<std::string>{"T SHOP.ORDERS=Orders!", "F SHOP.ORDERS.QTY=Quantity",
                                                        "I SHOP.ORDERS.BYDATE=By date!", "save"}));
}

} // namespace
