// The report form's members as the engine calls them: the names of the report form's level hide
// the form levels', and a form without a report answers every member with its neutral value.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "host/parameterstore.h"
#include "host/qxmethods.h"
#include "qx/testsupport.h"
#include "reports/repform.h"

using namespace qxhost;

namespace {

// Calls Name with texts and numbers in that order (arguments indexed from 1, as the engine
// passes them); the result buffer.
struct TReportCall {
  TParameterStore Buffer{256};
  TReportCall(TObject* O, const char* Name, std::vector<std::string> Texts, std::vector<double> Numbers) {
    std::string Letters = " ";
    std::vector<void*> Values{nullptr};
    for (std::string& T : Texts) {
      Letters += 'C';
      Values.push_back(T.data());
    }
    for (double& N : Numbers) {
      Letters += 'N';
      Values.push_back(&N);
    }
    EXPECT_TRUE(CallMember(O, Name, int32_t(Values.size() - 1), Letters.c_str(), Values.data(), Buffer)) << Name;
  }
  double Number() const {
    double D = 0;
    std::memcpy(&D, Buffer.Value(), sizeof D);
    return D;
  }
  std::string Text() const { return Buffer.Value(); }
};

TEST(ReportFormMembers, WithoutAReportEveryMemberIsNeutral) {
  InitApplication();
  qx::test::ScratchDir Scratch("reportformmembers");
  auto* Form = new qxreports::TQXReportForm(nullptr);
  ASSERT_EQ(Form->Report(), nullptr);
  const std::string D = Scratch.Path() + "/";
  TReportCall Next(Form, "NextPage", {}, {});
  EXPECT_EQ(Next.Buffer.Letter(), 'L');
  EXPECT_EQ(Next.Text(), "T") << "NextPage answers true";
  TReportCall Edit(Form, "PhoneNumberEdit", {}, {});
  EXPECT_EQ(Edit.Buffer.Letter(), 'L');
  EXPECT_EQ(Edit.Text(), "F");
  TReportCall Fax(Form, "SendFax", {"55501234"}, {1, 2, 0});
  EXPECT_EQ(Fax.Buffer.Letter(), 'N');
  EXPECT_EQ(Fax.Number(), 0);
  // Print of this level, with and without its page; the form level's printing is hidden.
  TReportCall(Form, "Print", {}, {});
  TReportCall(Form, "print", {}, {3});
  for (const char* Name : {"PreviousPage", "PageSetUp", "FullPage", "FullWidth", "Preview", "Zoom", "Move"})
    TReportCall(Form, Name, {}, {});
  TReportCall(Form, "SetPercent", {}, {150});
  for (const char* Name : {"SaveToRtfFile", "SaveToExcelFile", "SaveToHTMLFile", "SaveToTXTFile"})
    TReportCall(Form, Name, {D + Name}, {1, 0});
  TReportCall(Form, "PrintToWmfFile", {D + "page"}, {1});
  EXPECT_TRUE(std::filesystem::is_empty(Scratch.Path())) << "nothing written without a report";
  Form->Free();
}

} // namespace
