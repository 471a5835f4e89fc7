// A new report form saved into a project and opened again to run: its bands are no windows over
// the preview, and its pages hold the report's rows.
#include <gtest/gtest.h>

#include "data/qxbde.h"
#include "data/qxtable.h"
#include "db/dbtables.h"
#include "db/engineconfig.h"
#include "db/fields.h"
#include "db/session.h"
#include "forms/naddprop.h"
#include "qx/testsupport.h"
#include "qxfw/qxnewform.h"
#include "qxfw/qxproject.h"
#include "reports/qxcomps.h"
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
  RegisterBDEServer();
  TEngineConfig::SetConfigFile(Dir + "/engine.cfg");
  ::Session()->Config().Load();
  {
    std::unique_ptr<TTable> T(new TTable(nullptr));
    T->SetDatabaseName(Dir);
    T->SetTableName("CITIES");
    T->FieldDefs()->Add("CITY", ftString, 10);
    T->CreateTable();
    T->Open();
    for (int i = 0; i < 50; ++i) {
      T->Append();
      T->Fields()->Fields(0)->SetAsString("C" + std::to_string(i));
      T->Post();
    }
  }
  ASSERT_TRUE(qxfw::CreateProjectFile(File));
  ASSERT_TRUE(qxfw::OpenOrCreateProjectFile(File));
  TQXReportForm* Report = NewReportForm("SALES", true);
  ASSERT_NE(Report, nullptr);
  auto* Table = new TQXTable(Report);
  Table->SetName("Cities");
  Table->SetDatabaseName(Dir);
  Table->SetTableName("CITIES");
  Table->Open();
  auto* City = new TQXRptField(Report);
  City->SetName("CityField");
  City->SetParent(static_cast<TWinControl*>(Report->Report()->Detail()));
  City->SetBounds(40, 10, 120, 30);
  City->SetDataSet(Table);
  City->SetDatafield("CITY");
  // What the designer records for a control it makes.
  qxforms::WriteAdditionalPropertyDef("SALES", 'R', "CityField", "Visible", "", varBoolean, Variant(true),
                                      Variant(false));
  Report->SetDataSet(Table);
  Report->SetDisplayProgress(false);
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
