// A new report form saved into a project and opened again to run: its bands are no windows over
// the preview, and its pages hold the report's rows.
#include <gtest/gtest.h>

#include "citiesreport.h"
#include "qx/testsupport.h"
#include "qxfw/qxnewform.h"
#include "qxfw/qxproject.h"
#include "reports/repform.h"
#include "shell/startup.h"
#include "ui/displaylist.h"

namespace {

using namespace qxreports;

std::vector<std::string> PageTexts(const TDisplayList& L) {
  std::vector<std::string> Out;
  for (const TDisplayItem& I : L.Items())
    if (I.Kind == TDisplayItem::dkGlyphs) Out.push_back(I.Text);
  return Out;
}

TEST(StoredReport, ANewReportSavedAndOpenedToRunPreviewsItsRows) {
  qx::test::ScratchDir Scratch("storedreport");
  const std::string Dir = Scratch.Path(), File = Scratch / "SALES.QXS";
  qxshell::SetLibraryFolder(QX_BIN_DIR);
  InitApplication();
  reportdesigntest::WriteCities(Dir, 50);
  ASSERT_TRUE(qxfw::CreateProjectFile(File));
  ASSERT_TRUE(qxfw::OpenOrCreateProjectFile(File));
  TQXReportForm* Report = reportdesigntest::NewCitiesReport(Dir);
  ASSERT_NE(Report, nullptr);
  ASSERT_TRUE(qxfw::SaveDesignedForm(Report));
  Report->Free();
  qxfw::ResetProjectState();

  ASSERT_TRUE(qxfw::OpenOrCreateProjectFile(File));
  auto* Run = dynamic_cast<TQXReportForm*>(qxfw::OpenDesignedForm("SALES", 'R', false, "", false, true,
                                                                  qxfw::kKeepPosition, qxfw::kKeepPosition, false, ""));
  ASSERT_NE(Run, nullptr);
  for (const char* Band : {"PageHeader0", "PageDetail0", "PageFooter0"}) {
    auto* B = dynamic_cast<TQXRptPanel*>(Run->FindComponent(Band));
    ASSERT_NE(B, nullptr) << Band;
    EXPECT_FALSE(B->Visible()) << Band << ": running, a band is no window over the preview";
    EXPECT_NE(Run->RulerOfBand(B), nullptr) << Band;
  }
  EXPECT_EQ(Run->ReportComponent()->Name(), "_VisualReport");
  EXPECT_EQ(Run->ReportComponent()->Report(), Run->Report());
  EXPECT_NE(Run->ToolBar(), nullptr);
  EXPECT_TRUE(Run->ReportReady);
  const int Total = Run->TotalPages();
  ASSERT_GE(Total, 3);
  std::vector<std::string> First = PageTexts(Run->Report()->Page(1));
  ASSERT_FALSE(First.empty());
  EXPECT_EQ(First[0], "C0");
  std::vector<std::string> Second = PageTexts(Run->Report()->Page(2));
  ASSERT_FALSE(Second.empty());
  EXPECT_EQ(Second[0], "C" + std::to_string(First.size())) << "page 2 goes on where page 1 ended";
  Run->Free();
  qxfw::ResetProjectState();
}

} // namespace
