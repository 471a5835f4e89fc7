// The printer over QPrinter and QPrinterInfo; papers through QPageSize's Windows ids.
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include "canvasimpl.h"
#include "ui/printers.h"

struct TPrinterDevice {
  QPrinter printer{QPrinter::HighResolution};
  QPainter painter;
};

bool PaperFromCode(int Code, TPaperInfo& Paper) {
  QPageSize::PageSizeId id = QPageSize::id(Code);
  if (Code <= 0 || Code == DMPAPER_USER || id == QPageSize::Custom) return false;
  QSizeF mm = QPageSize::size(id, QPageSize::Millimeter);
  Paper.Code = Code;
  Paper.Name = QPageSize::name(id).toStdString();
  Paper.Width = int(std::lround(mm.width() * 10));
  Paper.Height = int(std::lround(mm.height() * 10));
  return true;
}

TPrinter::TPrinter() : FCanvas(std::make_unique<TCanvas>()) {
  PaperFromCode(DMPAPER_A4, FPaper);
  Refresh();
}

TPrinter::~TPrinter() {
  if (FPrinting) Abort();
}

void TPrinter::Refresh() {
  std::string current = FPrinters && FPrinterIndex >= 0 ? PrinterName() : std::string();
  FPrinters = std::make_unique<TStringList>();
  for (const QString& name : QPrinterInfo::availablePrinterNames()) FPrinters->Add(name.toStdString());
  FPrinterIndex = -1;
  if (!current.empty()) {
    for (int i = 0; i < FPrinters->Count(); ++i)
      if (FPrinters->Get(i) == current) FPrinterIndex = i;
  }
  if (FPrinterIndex < 0) SetPrinterIndex(-1);
}

std::string TPrinter::DefaultPrinterName() { return QPrinterInfo::defaultPrinterName().toStdString(); }

void TPrinter::SetPrinterIndex(int Value) {
  CheckPrinting(false);
  TStrings* list = Printers();
  if (Value == -1) {
    std::string def = DefaultPrinterName();
    Value = def.empty() ? (list->Count() ? 0 : -1) : -1;
    for (int i = 0; i < list->Count() && !def.empty(); ++i)
      if (list->Get(i) == def) Value = i;
    if (Value == -1 && list->Count()) Value = 0;
  } else if (Value < 0 || Value >= list->Count()) {
    throw EPrinter("Printer selected is not valid");
  }
  FPrinterIndex = Value;
  if (FPrinterIndex < 0) return;
  QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(PrinterName()));
  QPageSize def = info.defaultPageSize();
  TPaperInfo p;
  if (def.isValid() && PaperFromCode(def.windowsId(), p)) FPaper = p;
}

std::string TPrinter::PrinterName() const {
  if (!FPrinters || FPrinterIndex < 0 || FPrinterIndex >= FPrinters->Count()) return "";
  return FPrinters->Get(FPrinterIndex);
}

std::vector<TPaperInfo> TPrinter::PaperList() const {
  std::vector<TPaperInfo> out;
  QList<QPageSize> sizes;
  if (FPrinterIndex >= 0) sizes = QPrinterInfo::printerInfo(QString::fromStdString(PrinterName())).supportedPageSizes();
  if (sizes.isEmpty()) {
    // PDF output and printers that list nothing take the usual papers.
    for (int code : {DMPAPER_A4, DMPAPER_LETTER, DMPAPER_B4, DMPAPER_A5, DMPAPER_A3, DMPAPER_B5}) {
      TPaperInfo p;
      if (PaperFromCode(code, p)) out.push_back(p);
    }
    return out;
  }
  for (const QPageSize& s : sizes) {
    TPaperInfo p;
    if (PaperFromCode(s.windowsId(), p)) out.push_back(p);
  }
  return out;
}

bool TPrinter::PaperExtents(TSize& Min, TSize& Max) const {
  if (FPrinterIndex < 0) return false;
  QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(PrinterName()));
  if (!info.supportsCustomPageSizes()) return false;
  QSizeF lo = info.minimumPhysicalPageSize().size(QPageSize::Millimeter);
  QSizeF hi = info.maximumPhysicalPageSize().size(QPageSize::Millimeter);
  if (hi.isEmpty()) return false;
  Min = TSize{int(std::lround(lo.width() * 10)), int(std::lround(lo.height() * 10))};
  Max = TSize{int(std::lround(hi.width() * 10)), int(std::lround(hi.height() * 10))};
  return true;
}

void TPrinter::BeginDoc() {
  CheckPrinting(false);
  if (OutputFileName.empty() && FPrinterIndex < 0) throw EPrinter("There is no default printer currently selected");
  auto dev = std::make_unique<TPrinterDevice>();
  QPrinter& pr = dev->printer;
  if (!OutputFileName.empty()) {
    pr.setOutputFormat(QPrinter::PdfFormat);
    pr.setOutputFileName(QString::fromStdString(OutputFileName));
  } else {
    pr.setPrinterName(QString::fromStdString(PrinterName()));
  }
  pr.setResolution(FDpi);
  pr.setFullPage(true);
  pr.setDocName(QString::fromStdString(Title));
  pr.setCopyCount(FCopies);
  QPageSize size = FPaper.Code == DMPAPER_USER
                       ? QPageSize(QSizeF(FPaper.Width / 10.0, FPaper.Height / 10.0), QPageSize::Millimeter)
                       : QPageSize(QPageSize::id(FPaper.Code));
  pr.setPageSize(size);
  pr.setPageOrientation(FOrientation == poPortrait ? QPageLayout::Portrait : QPageLayout::Landscape);
  pr.setPageMargins(QMarginsF(0, 0, 0, 0));
  if (!dev->painter.begin(&pr))
    throw EPrinter("Printer is not available: " + (OutputFileName.empty() ? PrinterName() : OutputFileName));
  FDevice = std::move(dev);
  FCanvas->State().painter = &FDevice->painter;
  // The canvas font works at the printer's resolution and keeps its point size.
  if (FCanvas->Font().GetPixelsPerInch() != FDpi) {
    int size = FCanvas->Font().GetSize();
    FCanvas->Font().SetPixelsPerInch(FDpi);
    FCanvas->Font().SetSize(size);
  }
  FPrinting = true;
  FAborted = false;
  FPageNumber = 1;
}

void TPrinter::NewPage() {
  CheckPrinting(true);
  FDevice->printer.newPage();
  ++FPageNumber;
}

void TPrinter::EndDoc() {
  CheckPrinting(true);
  FCanvas->State().painter = nullptr;
  FDevice->painter.end();
  FDevice.reset();
  FPrinting = false;
  FAborted = false;
  FPageNumber = 0;
}

void TPrinter::Abort() {
  CheckPrinting(true);
  FCanvas->State().painter = nullptr;
  FDevice->printer.abort();
  if (FDevice->painter.isActive()) FDevice->painter.end();
  FDevice.reset();
  FPrinting = false;
  FAborted = true;
  FPageNumber = 0;
}
