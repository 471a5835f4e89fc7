// The system's printers over QPrinter and QPrinterInfo; papers through QPageSize's Windows ids.
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include "qtgraphics.h"
#include "uiprivate.h"

// Fills Paper from a Windows paper code. It returns false, with Paper untouched, for zero and
// negative codes, for DMPAPER_USER and for codes that Qt maps to Custom.
bool PaperFromCode(int Code, TPaperInfo& Paper) {
  QPageSize::PageSizeId id = QPageSize::id(Code);
  if (Code <= 0 || Code == DMPAPER_USER || id == QPageSize::Custom) return false;
  QSizeF mm = QPageSize::size(id, QPageSize::Millimeter);
  Paper.Code = Code;
  Paper.Name = QPageSize::name(id).toStdString();
  // Extents are kept in tenths of a millimetre, so a width of 215.9 mm becomes 2159. The product
  // may come out just under the whole number, and plain truncation would then lose a unit.
  Paper.Width = int(std::lround(mm.width() * 10));
  Paper.Height = int(std::lround(mm.height() * 10));
  return true;
}

std::vector<std::string> PlatformPrinterNames() {
  std::vector<std::string> out;
  for (const QString& name : QPrinterInfo::availablePrinterNames()) out.push_back(name.toStdString());
  return out;
}

std::string PlatformDefaultPrinterName() { return QPrinterInfo::defaultPrinterName().toStdString(); }

namespace {
QPrinterInfo InfoOf(const std::string& Printer) { return QPrinterInfo::printerInfo(QString::fromStdString(Printer)); }
} // namespace

// A printer that is not found has no valid default page size, and the result is then 0.
int PlatformPrinterDefaultPaper(const std::string& Printer) {
  QPageSize def = InfoOf(Printer).defaultPageSize();
  return def.isValid() ? def.windowsId() : 0;
}

std::vector<int> PlatformPrinterPapers(const std::string& Printer) {
  std::vector<int> out;
  for (const QPageSize& s : InfoOf(Printer).supportedPageSizes()) out.push_back(s.windowsId());
  return out;
}

bool PlatformPrinterPaperExtents(const std::string& Printer, TSize& Min, TSize& Max) {
  QPrinterInfo info = InfoOf(Printer);
  if (!info.supportsCustomPageSizes()) return false;
  QSizeF lo = info.minimumPhysicalPageSize().size(QPageSize::Millimeter);
  QSizeF hi = info.maximumPhysicalPageSize().size(QPageSize::Millimeter);
  // Checked before Min and Max are written, so a false result leaves both as the caller had them.
  if (hi.isEmpty()) return false;
  Min = TSize{int(std::lround(lo.width() * 10)), int(std::lround(lo.height() * 10))};
  Max = TSize{int(std::lround(hi.width() * 10)), int(std::lround(hi.height() * 10))};
  return true;
}

namespace {
// A job whose painter is opened on the printer in the constructor, so an object that exists has
// started printing.
class TQtPrintJob : public TPrintJob {
 public:
  explicit TQtPrintJob(const TPrintJobSettings& s) {
    // A file name wins over the printer name: the output becomes a PDF and PrinterName is not
    // used.
    if (!s.OutputFileName.empty()) {
      FPrinter.setOutputFormat(QPrinter::PdfFormat);
      FPrinter.setOutputFileName(QString::fromStdString(s.OutputFileName));
    } else {
      FPrinter.setPrinterName(QString::fromStdString(s.PrinterName));
    }
    FPrinter.setResolution(s.Dpi);
    // With the zero margins set below, the origin is the corner of the paper and not of the
    // printable area.
    FPrinter.setFullPage(true);
    FPrinter.setDocName(QString::fromStdString(s.Title));
    FPrinter.setCopyCount(s.Copies);
    QPageSize size = s.Paper.Code == DMPAPER_USER
                         ? QPageSize(QSizeF(s.Paper.Width / 10.0, s.Paper.Height / 10.0), QPageSize::Millimeter)
                         : QPageSize(QPageSize::id(s.Paper.Code));
    FPrinter.setPageSize(size);
    FPrinter.setPageOrientation(s.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    FPrinter.setPageMargins(QMarginsF(0, 0, 0, 0));
    // Comes after the printer's settings, because some of them, such as the resolution, have no
    // effect once painting has begun.
    if (!FPainter.begin(&FPrinter))
      throw EPrinter("Printer is not available: " + (s.OutputFileName.empty() ? s.PrinterName : s.OutputFileName));
  }
  // The backend is handed a pointer to the job's own painter, so it must not be used after the job
  // is gone.
  std::unique_ptr<TCanvasBackend> PageBackend() override { return CreatePainterBackend(&FPainter); }
  void NewPage() override { FPrinter.newPage(); }
  void End() override { FPainter.end(); }
  void Abort() override {
    FPrinter.abort();
    if (FPainter.isActive()) FPainter.end();
  }

 private:
  // Declared before the painter: members are destroyed in reverse order, so the painter goes while
  // its device still exists.
  QPrinter FPrinter{QPrinter::HighResolution};
  QPainter FPainter;
};
} // namespace

std::unique_ptr<TPrintJob> PlatformBeginPrintJob(const TPrintJobSettings& Settings) {
  return std::make_unique<TQtPrintJob>(Settings);
}
