// The preview in its scroll box (zoom, fit to page and to width, the shadow, the page picture at
// the zoom) and the print dialog (printer, paper, orientation, range and copies handed to the
// printout, read back from the PDF by pdfinfo).
#include <cstdio>
#include <memory>
#include <regex>
#include <sstream>

#include "forms/qxforms.h"
#include "qxfw/qxsystem.h"
#include "reportcase.h"
#include "ui/dialogs.h"
#include "ui/scrollbox.h"
#include "ui/shape.h"

#include <QImage>
#include <QWidget>

QWidget* WidgetOf(TWinControl* Control);

namespace qxreporttest {
namespace {

// Pages and page size (points) of a PDF, as pdfinfo reads them.
struct TPdfInfo {
  int Pages = 0;
  double Width = 0, Height = 0;
};
TPdfInfo PdfInfo(const std::string& Path) {
  TPdfInfo I;
  std::string Out = RunCommand("pdfinfo '" + Path + "' 2>/dev/null");
  std::smatch M;
  if (std::regex_search(Out, M, std::regex(R"(Pages:\s+(\d+))"))) I.Pages = std::stoi(M[1]);
  if (std::regex_search(Out, M, std::regex(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)")))
    I.Width = std::stod(M[1]), I.Height = std::stod(M[2]);
  return I;
}

// Inked (not near-white) pixels of a bitmap inside a rectangle.
int DarkPixels(TBitmap* B, const TRect& R) {
  const TPixelBuffer& Px = B->Image();
  int N = 0;
  for (int y = std::max(0, R.Top); y < std::min(Px.Height, R.Bottom); ++y)
    for (int x = std::max(0, R.Left); x < std::min(Px.Width, R.Right); ++x) {
      uint32_t P = Px.Pixels[size_t(y) * size_t(Px.Width) + size_t(x)];
      if (((P >> 16) & 0xFF) < 200 || ((P >> 8) & 0xFF) < 200 || (P & 0xFF) < 200) ++N;
    }
  return N;
}

class Preview : public ReportCase {
 protected:
  // The sales report (80 sales, several pages) in a scroll box of the given size, previewed.
  TVisualReport* InBox(int W, int H) {
    std::vector<TSale> Sales;
    for (int i = 0; i < 80; ++i) Sales.push_back({i < 40 ? "EAST" : "WEST", "C" + std::to_string(i), 2.5 * i});
    MakeSales(Sales);
    TQXTable* T = OpenSales();
    Box = new TScrollBox(Host);
    Box->SetParent(Host);
    Box->SetBounds(0, 0, W, H);
    TVisualReport* R = SalesReport(T);
    R->SetParent(Box);
    R->Preview();
    return R;
  }
  TScrollBox* Box = nullptr;
};

TEST_P(Preview, ZoomAndFitPlaceThePageInItsBox) {
  TVisualReport* R = InBox(700, 600);
  const int PH = R->PageHeight(), PW = R->PageWidth();
  ASSERT_GT(PH, 1000);

  // 50 %: half the page, centred across and down when it fits both ways.
  R->SetDispPercent(50);
  EXPECT_EQ(R->Height(), int(PH * 0.5));
  EXPECT_EQ(R->Width(), int(PW * 0.5));
  EXPECT_EQ(R->Left(), (700 - R->Width() - 16 - 4) / 2);
  EXPECT_EQ(R->Top(), (600 - R->Height() - 16 - 4) / 2);
  EXPECT_EQ(Box->VertScrollBar()->Range(), 0);
  ASSERT_NE(R->PreviewShadow(), nullptr);
  EXPECT_EQ(R->PreviewShadow()->Left(), R->Left() + 5);
  EXPECT_EQ(R->PreviewShadow()->Top(), R->Top() + 5);
  EXPECT_EQ(R->PreviewShadow()->Width(), R->Width());

  // 100 %: taller and wider than the box: both ranges, the page at 10, 10.
  R->SetDispPercent(100);
  EXPECT_EQ(R->Top(), 10);
  EXPECT_EQ(R->Left(), 10);
  EXPECT_EQ(Box->VertScrollBar()->Range(), PH + 20);
  EXPECT_EQ(Box->HorzScrollBar()->Range(), PW + 20);

  // The whole page: the zoom from the box height less a bar; laid out 24 pixels short of it.
  R->FullPage();
  EXPECT_TRUE(R->FitPageMode());
  EXPECT_EQ(R->DispPercent(), int((600 - 16) * 100.0 / PH));
  EXPECT_EQ(R->Height(), 600 - 24);
  EXPECT_EQ(R->Top(), 10);
  EXPECT_EQ(Box->VertScrollBar()->Range(), 0);
  // The fit follows the box when it is resized.
  Box->SetBounds(0, 0, 700, 800);
  R->RefitPreview();
  EXPECT_EQ(R->Height(), 800 - 24);

  // The page width.
  R->FullWidth();
  EXPECT_TRUE(R->FitWidthMode());
  EXPECT_FALSE(R->FitPageMode());
  EXPECT_EQ(R->DispPercent(), int((700 - 16) * 100.0 / PW));
  EXPECT_EQ(R->Left(), 10);
  // A zoom set by hand leaves the fit.
  R->SetDispPercent(40);
  EXPECT_FALSE(R->FitWidthMode());
}

// A report straight on its form moves into a scroll box of its own at the first preview: the box
// fills the form, belongs to the report's owner, and fits the page again when it is resized; later
// previews keep it.
TEST_P(Preview, AReportWithoutAScrollBoxMovesIntoOne) {
  std::vector<TSale> Sales;
  for (int i = 0; i < 30; ++i) Sales.push_back({"EAST", "C" + std::to_string(i), 1.0 * i});
  MakeSales(Sales);
  Host->SetBounds(0, 0, 700, 600);
  TVisualReport* R = SalesReport(OpenSales());
  R->SetBounds(30, 20, R->Width(), R->Height());
  Host->Show(); // sizes reach a shown window's controls
  R->Preview();
  auto* Box = dynamic_cast<qxreports::TQXRptScrollBox*>(R->Parent());
  ASSERT_NE(Box, nullptr) << (R->Parent() ? R->Parent()->ClassName() : std::string("no parent"));
  EXPECT_EQ(Box->Parent(), Host);
  EXPECT_EQ(Box->Owner(), R->Owner());
  EXPECT_EQ(Box->Align(), alClient);
  EXPECT_EQ(Box->Height(), Host->ClientHeight());

  R->FullPage();
  EXPECT_EQ(R->Height(), Host->ClientHeight() - 24);
  Host->SetBounds(0, 0, 700, 800); // the box follows the form and fits the page again
  EXPECT_EQ(R->Height(), Host->ClientHeight() - 24);
  R->FullWidth();
  Host->SetBounds(0, 0, 500, 800);
  EXPECT_EQ(R->DispPercent(), int((Box->Width() - 16) * 100.0 / R->PageWidth()));
  R->SetDispPercent(40); // a zoom by hand stays when the box is resized
  Host->SetBounds(0, 0, 600, 700);
  EXPECT_EQ(R->DispPercent(), 40);

  R->Preview();
  EXPECT_EQ(R->Parent(), Box) << "a later preview keeps the box";
}

// The background picture: with PrintPicture part of every page, at the margins at its drawn size
// or over the printable area with Stretch; without it, on no page but over the preview on the
// screen, at the zoom.
TEST_P(Preview, TheBackgroundPictureIsOnEveryPageOrOnTheScreenOnly) {
  TVisualReport* R = InBox(700, 600);
  TBitmap Red(40, 20);
  Red.Canvas()->Brush().SetColor(clRed);
  Red.Canvas()->FillRect(Rect(0, 0, 40, 20));
  TPicture P;
  P.SetGraphic(&Red);
  R->SetPicture(&P);
  EXPECT_EQ(R->PictureWidth(), 40);
  EXPECT_EQ(R->PictureHeight(), 20);
  R->SetMarginLeft(50); // 48 pixels
  R->SetMarginTop(25);  // 24
  R->SetMarginRight(50);
  R->SetMarginBottom(25);
  auto pictures = [&](int Page) {
    std::vector<std::string> Lines;
    std::istringstream In(R->Page(Page).Dump());
    for (std::string L; std::getline(In, L);)
      if (L.rfind("Picture ", 0) == 0) Lines.push_back(L);
    return Lines;
  };
  R->Preview();
  ASSERT_GE(R->TotalPages(), 2);
  for (int Page = 1; Page <= R->TotalPages(); ++Page)
    EXPECT_EQ(pictures(Page), std::vector<std::string>{"Picture 48,24,88,44 40x20"}) << "page " << Page;

  R->SetStretch(true);
  R->Preview();
  const std::string Whole =
      "Picture 48,24," + std::to_string(R->PageWidth() - 48) + "," + std::to_string(R->PageHeight() - 24) + " 40x20";
  EXPECT_EQ(pictures(2), std::vector<std::string>{Whole});

  R->SetStretch(false);
  R->SetPrintPicture(false);
  R->Preview();
  R->SetDispPercent(50);
  EXPECT_TRUE(pictures(1).empty());
  EXPECT_TRUE(pictures(2).empty());
  Host->Show();
  Application->ProcessMessages();
  const QImage Screen = WidgetOf(R)->grab().toImage();
  EXPECT_EQ(QColor(Screen.pixel(24 + 10, 12 + 5)), QColor(Qt::red)) << "the picture over the preview, at half size";
  EXPECT_NE(QColor(Screen.pixel(24 + 25, 12 + 5)), QColor(Qt::red)) << "20 pixels wide at half size";
}

TEST_P(Preview, ThePagePictureIsThePageAtTheZoom) {
  TVisualReport* R = InBox(900, 700);
  R->SetDispPercent(50);
  TBitmap* B = R->PreviewBitmap();
  ASSERT_NE(B, nullptr);
  EXPECT_EQ(B->GetWidth(), R->Width());
  EXPECT_EQ(B->GetHeight(), R->Height());
  // The title "Sales" (label at 10, 2 in the page header) shows at half its place; right of
  // the page number (ending at 660) the page is white.
  EXPECT_GT(DarkPixels(B, TRect{5, 1, 30, 12}), 3);
  EXPECT_GT(DarkPixels(B, TRect{300, 0, 332, 12}), 0);
  EXPECT_EQ(DarkPixels(B, TRect{340, 0, B->GetWidth(), B->GetHeight()}), 0);
  // The next page's picture replaces it: its page header holds page number 2.
  int Before = DarkPixels(B, TRect{0, 0, B->GetWidth(), B->GetHeight()});
  ASSERT_TRUE(R->NextPage());
  EXPECT_EQ(R->RequestedPage(), 2);
  int After = DarkPixels(B, TRect{0, 0, B->GetWidth(), B->GetHeight()});
  EXPECT_GT(Before, 0);
  EXPECT_GT(After, 0);
  EXPECT_NE(Before, After);
}

// The print dialog hands printer, paper, orientation, range and copies to the printout.
TEST_P(Preview, ThePrintDialogChoicesReachThePrintout) {
  TVisualReport* R = InBox(900, 700);
  ASSERT_GE(R->TotalPages(), 2);
  int PortraitHeight = R->PageHeight();
  TDialogHook Saved = DialogHook;
  struct TRestore {
    TDialogHook S;
    ~TRestore() { DialogHook = S; }
  } Restore{Saved};

  // Cancel changes nothing.
  DialogHook = [](TDialogRequest& Q) { return Q.Kind == "print" ? int(mrCancel) : int(mrOk); };
  int Copies = R->Copies();
  EXPECT_FALSE(R->ShowPrintDialog());
  EXPECT_EQ(R->Copies(), Copies);
  EXPECT_EQ(R->PageHeight(), PortraitHeight);

  // Letter, landscape, pages 2 to 2, two copies.
  int SeenCode = 0;
  bool SeenLandscape = true;
  DialogHook = [&](TDialogRequest& Q) {
    if (Q.Kind != "print") return int(mrOk);
    auto* D = static_cast<TPrintDialog*>(Q.Dialog);
    SeenCode = D->PaperCode;
    SeenLandscape = D->Landscape;
    D->PaperCode = 1;
    D->Landscape = true;
    D->PrintRange = prPageNums;
    D->FromPage = D->ToPage = 2;
    D->Copies = 2;
    return int(mrOk);
  };
  ASSERT_TRUE(R->ShowPrintDialog());
  EXPECT_EQ(SeenCode, 9); // the dialog starts from the report's A4
  EXPECT_FALSE(SeenLandscape);
  EXPECT_EQ(R->DefaultPaperSize(), 1);
  EXPECT_EQ(R->Orientation(), poLandscape);
  EXPECT_EQ(Printer()->PaperSize(), 1);
  EXPECT_EQ(Printer()->Orientation(), poLandscape);
  // Laid out again: a landscape Letter page is lower than it is wide.
  EXPECT_LT(R->PageHeight(), R->PageWidth());
  EXPECT_LT(R->PageHeight(), PortraitHeight);
  EXPECT_EQ(R->FromPage(), 2);
  EXPECT_EQ(R->ToPage(), 2);
  EXPECT_EQ(R->Copies(), 2);

  std::string Pdf = Scratch.Path() + "/dialog.pdf";
  Printer()->OutputFileName = Pdf;
  R->Print();
  Printer()->OutputFileName.clear();
  TPdfInfo I = PdfInfo(Pdf);
  EXPECT_EQ(I.Pages, 2);
  EXPECT_NEAR(I.Width, 792, 1);
  EXPECT_NEAR(I.Height, 612, 1);
  std::string Text = RunCommand("pdftotext -layout '" + Pdf + "' - 2>/dev/null");
  // Both sheets show page 2's page number.
  EXPECT_EQ(std::count(Text.begin(), Text.end(), '\f'), 2) << Text;
}

// Pictures of a blob field print per record: each record's own picture, at its place in the
// detail band, in the PDF (pdfimages lists them with their sizes).
TEST_P(Preview, FieldPicturesPrintPerRecord) {
  std::vector<std::vector<Variant>> Rows;
  for (int i = 0; i < 6; ++i) {
    TBitmap B(12 + 4 * i, 10 + 2 * i);
    B.Canvas()->Brush().SetColor(i % 2 ? clRed : clBlue);
    B.Canvas()->FillRect(TRect{0, 0, B.GetWidth(), B.GetHeight()});
    TBytes Bytes;
    B.SaveToBytes(Bytes);
    // Record 4 has no picture.
    Rows.push_back({Variant("P" + std::to_string(i)), i == 3 ? Variant() : Variant(Bytes)});
  }
  MakeTable(
      "PICS",
      [](TFieldDefs* D) {
        D->Clear();
        D->Add("NAME", ftString, 8);
        D->Add("PIC", ftBlob);
      },
      Rows);
  TQXTable* T = OpenSales("PICS");
  auto* R = new TVisualReport(Host);
  R->SetName("PictureReport");
  R->SetParent(Host);
  R->SetDataSet(T);
  R->SetDisplayProgress(false);
  auto* D = AddBand<TQXPageDetail>(R, 0, 40, "PageDetail0");
  R->SetDetail(D);
  AddField(D, T, "NAME", 10, 60, "NameField");
  auto* Source = new TDataSource(Host);
  Source->SetDataSet(T);
  auto* Img = new TRptDbImage(Host);
  Img->SetName("Picture");
  Img->SetParent(D);
  Img->SetBounds(100, 2, 36, 36);
  Img->SetCenter(false);
  Img->SetDataSource(Source);
  Img->SetDataField("PIC");
  R->Preview();
  ASSERT_EQ(R->TotalPages(), 1);
  // On the page: one picture per record with one, at the image's place in each detail row.
  std::vector<TRect> Placed;
  for (const TDisplayItem& I : R->Page(1).Items())
    if (I.Kind == TDisplayItem::dkBlit) Placed.push_back(I.Rect);
  ASSERT_EQ(Placed.size(), 5u);
  int k = 0;
  for (int i = 0; i < 6; ++i) {
    if (i == 3) continue;
    SCOPED_TRACE(i);
    EXPECT_EQ(Placed[k].Left, 100);
    EXPECT_EQ(Placed[k].Top, 40 * i + 2);
    EXPECT_EQ(Placed[k].Width(), 12 + 4 * i);
    EXPECT_EQ(Placed[k].Height(), 10 + 2 * i);
    ++k;
  }

  std::string Pdf = Scratch.Path() + "/pictures.pdf";
  Printer()->OutputFileName = Pdf;
  R->PrintPage(0);
  Printer()->OutputFileName.clear();
  std::string List = RunCommand("pdfimages -list '" + Pdf + "' 2>/dev/null");
  std::vector<std::pair<int, int>> Sizes;
  std::regex Row(R"(^\s*\d+\s+\d+\s+\w+\s+(\d+)\s+(\d+)\s)");
  std::istringstream In(List);
  for (std::string Line; std::getline(In, Line);) {
    std::smatch M;
    if (std::regex_search(Line, M, Row)) Sizes.push_back({std::stoi(M[1]), std::stoi(M[2])});
  }
  std::vector<std::pair<int, int>> Want{{12, 10}, {16, 12}, {20, 14}, {28, 18}, {32, 20}};
  EXPECT_EQ(Sizes, Want) << List;
}

// While a print job runs the main form may not close (the forms' report-idle test answers
// False); before and after it may.
TEST_P(Preview, ThePrintJobKeepsTheMainFormOpen) {
  TVisualReport* R = InBox(900, 700);
  ASSERT_TRUE(qxforms::FormSwitches().ReportIdle);
  EXPECT_TRUE(qxforms::FormSwitches().ReportIdle());
  std::vector<bool> IdleWhilePrinting;
  Detail->OnDrawHook = [&](TCanvas*, const TRect&, double, double) {
    if (R->Printing()) IdleWhilePrinting.push_back(qxforms::FormSwitches().ReportIdle());
  };
  Printer()->OutputFileName = Scratch.Path() + "/idle.pdf";
  R->PrintPage(1);
  Printer()->OutputFileName.clear();
  ASSERT_FALSE(IdleWhilePrinting.empty());
  EXPECT_EQ(std::count(IdleWhilePrinting.begin(), IdleWhilePrinting.end(), true), 0);
  EXPECT_TRUE(qxforms::FormSwitches().ReportIdle());
  EXPECT_TRUE(qxfw::StateChangeAllowed());
}

INSTANTIATE_TEST_SUITE_P(Dbf, Preview, ::testing::Values(std::string("bde")));

} // namespace
} // namespace qxreporttest
