// Items on report pages beyond texts: charts drawn from the report's data (read back from the
// PDF), and what band rendering hands to an export running over the pages.
#include <cstdio>
#include <map>
#include <memory>

#include "controls/qxchart.h"
#include "reportcase.h"

namespace qxreporttest {
namespace {

using ReportItems = ReportCase;

// A bar chart of the sales in the report footer: printed with its title and the cities of the
// table as its labels.
TEST_P(ReportItems, ChartsPrintFromTheirData) {
  std::vector<TSale> Sales;
  for (int i = 0; i < 5; ++i) Sales.push_back({"EAST", "City" + std::to_string(i), 10.0 * (i + 1)});
  MakeSales(Sales);
  TQXTable* T = OpenSales();
  TVisualReport* R = SalesReport(T, false);
  auto* Chart = new qxcontrols::TQXBarChart(Host);
  Chart->SetName("SalesChart");
  Chart->SetParent(ReportFooterBand);
  ReportFooterBand->SetHeight(260);
  Chart->SetBounds(20, 30, 400, 220);
  Chart->TitleText()->SetText("Sales per city");
  Chart->SetYValueSource("AMOUNT");
  Chart->SetXLabelsSource("CITY");
  auto* Source = new TDataSource(Host);
  Source->SetDataSet(T);
  Chart->SetSeriesDataSource(T);
  R->Preview();
  ASSERT_EQ(R->TotalPages(), 1);
  std::string Pdf = Scratch.Path() + "/chart.pdf";
  Printer()->OutputFileName = Pdf;
  R->PrintPage(0);
  Printer()->OutputFileName.clear();
  std::string Text = RunCommand("pdftotext -layout '" + Pdf + "' - 2>/dev/null");
  EXPECT_NE(Text.find("Sales per city"), std::string::npos) << Text;
  // Each city twice: its detail row and its bar's label.
  for (int i = 0; i < 5; ++i) {
    std::string City = "City" + std::to_string(i);
    size_t First = Text.find(City);
    ASSERT_NE(First, std::string::npos) << City;
    EXPECT_NE(Text.find(City, First + City.size()), std::string::npos) << City << " has no bar label";
  }
  // The chart lies inside the report footer's part of the page: its title below "Grand total".
  EXPECT_LT(Text.find("Grand total"), Text.find("Sales per city"));
}

// What an export hears: every text with its page, the totals, the band frames, the chart.
struct TRecorder : IReportExportSink {
  std::vector<std::pair<int, std::string>> Labels, Controls, Grid;
  std::map<int, int> Frames; // page -> frames
  std::vector<std::pair<int, std::string>> Memos;
  int Charts = 0;
  void AddRtfMemoItem(TControl*, const TRect&, int Page, const std::string& Text) override {
    Memos.push_back({Page, Text});
  }
  void AddRtfLabelItem(TControl*, const TRect&, const std::string& Text, int Page) override {
    Labels.push_back({Page, Text});
  }
  void AddRtfControlItem(TControl*, const TRect&, const std::string& Text, int Page) override {
    Controls.push_back({Page, Text});
  }
  void AddRtfBandFrame(TControl*, const TRect&, int Page) override { Frames[Page]++; }
  void AddRtfChart(TControl*, const TRect&, const std::string& Emf, int) override {
    Charts += Emf.size() > 88 && Emf[40] == ' ' && Emf[41] == 'E';
  }
  void ExportControlText(TControl*, const TRect&, const std::string& Text, int Page) override {
    Grid.push_back({Page, Text});
  }
};

TEST_P(ReportItems, AnExportHearsWhatThePagesShow) {
  std::vector<TSale> Sales;
  for (int i = 0; i < 70; ++i) Sales.push_back({i < 35 ? "EAST" : "WEST", "C" + std::to_string(i), 1.0 * i});
  MakeSales(Sales);
  TQXTable* T = OpenSales();
  TVisualReport* R = SalesReport(T);
  R->SetBufferOption(bfAll);
  GroupFooter->SetBorderStyle(psSolid);
  auto* Chart = new qxcontrols::TQXBarChart(Host);
  Chart->SetName("SalesChart");
  Chart->SetParent(ReportFooterBand);
  ReportFooterBand->SetHeight(160);
  Chart->SetBounds(20, 30, 300, 120);
  // A memo of two paragraphs in the page header: its text with a return after each paragraph.
  auto* Note = new TQXRptMemo(Host);
  Note->SetParent(PageHeaderBand);
  PageHeaderBand->SetHeight(60);
  Note->SetBounds(200, 2, 300, 50);
  Note->Lines()->Add("First");
  Note->Lines()->Add("Second");
  TRecorder Rec;
  R->ExportSink = &Rec;
  R->Preview();
  int Total = R->TotalPages();
  ASSERT_GE(Total, 2);
  // A preview repaint of a page does not reach the export.
  R->ExportSuppressed = true;
  R->Page(1);
  R->ExportSuppressed = false;
  // Each city once, on the page whose display list shows it.
  std::map<std::string, int> CityPage;
  for (int p = 1; p <= Total; ++p)
    for (const TDrawnText& D : TextsOf(R->Page(p)))
      if (D.Text.size() > 1 && D.Text[0] == 'C' && std::isdigit(uint8_t(D.Text[1]))) CityPage[D.Text] = p;
  ASSERT_EQ(CityPage.size(), 70u);
  std::map<std::string, int> Heard;
  for (const auto& [Page, Text] : Rec.Labels)
    if (Text.size() > 1 && Text[0] == 'C' && std::isdigit(uint8_t(Text[1]))) {
      EXPECT_EQ(Heard.count(Text), 0u) << Text << " handed twice";
      Heard[Text] = Page;
    }
  EXPECT_EQ(Heard, CityPage);
  // The totals as computed controls, the page numbers among them; the grid hears them too.
  int PageNumbers = 0;
  for (const auto& [Page, Text] : Rec.Controls) PageNumbers += Text == std::to_string(Page);
  EXPECT_GE(PageNumbers, Total);
  EXPECT_GE(Rec.Grid.size(), Rec.Labels.size() + Rec.Controls.size());
  // Two group footers with frames; the chart as a metafile.
  int Frames = 0;
  for (const auto& [Page, N] : Rec.Frames) Frames += N;
  EXPECT_EQ(Frames, 2);
  EXPECT_EQ(Rec.Charts, 1);
  ASSERT_EQ(int(Rec.Memos.size()), Total);
  for (int p = 1; p <= Total; ++p)
    EXPECT_EQ(Rec.Memos[size_t(p - 1)], std::make_pair(p, std::string("First\rSecond\r")));
}

INSTANTIATE_TEST_SUITE_P(Dbf, ReportItems, ::testing::Values(std::string("bde")));

} // namespace
} // namespace qxreporttest
