// The printer: the system's printers and papers, documents and their canvas.
#include "ui/printers.h"

#include "uiprivate.h"

namespace {
// Holds only a printer made by Printer() itself; gPrinter is the current one and may point to an
// object that a caller owns.
std::unique_ptr<TPrinter> gOwned;
TPrinter* gPrinter = nullptr;
} // namespace

// Created on first use, and again on the next call after SetPrinter(nullptr).
TPrinter* Printer() {
  if (!gPrinter) {
    gOwned = std::make_unique<TPrinter>();
    gPrinter = gOwned.get();
  }
  return gPrinter;
}

// The caller takes over the returned printer and keeps ownership of the new one. Releasing gOwned
// stops this unit from deleting an object it has just handed out.
TPrinter* SetPrinter(TPrinter* NewPrinter) {
  TPrinter* old = Printer();
  if (old == gOwned.get()) gOwned.release();
  gPrinter = NewPrinter;
  return old;
}

TPrinter::TPrinter() : FCanvas(std::make_unique<TCanvas>()) {
  // Gives FPaper a usable value before Refresh, which replaces it only if a printer with a known
  // default paper is found.
  PaperFromCode(DMPAPER_A4, FPaper);
  Refresh();
}

TPrinter::~TPrinter() {
  // Abort throws when nothing is being printed, hence the test.
  if (FPrinting) Abort();
}

void TPrinter::Refresh() {
  // The selection is remembered by name, because its index may differ in the new list.
  std::string current = FPrinters && FPrinterIndex >= 0 ? PrinterName() : std::string();
  // The list must exist before SetPrinterIndex runs: that calls Printers(), which would call
  // Refresh again for a null list.
  FPrinters = std::make_unique<TStringList>();
  for (const std::string& name : PlatformPrinterNames()) FPrinters->Add(name);
  FPrinterIndex = -1;
  if (!current.empty()) {
    for (int i = 0; i < FPrinters->Count(); ++i)
      if (FPrinters->Get(i) == current) FPrinterIndex = i;
  }
  if (FPrinterIndex < 0) SetPrinterIndex(-1);
}

std::string TPrinter::DefaultPrinterName() { return PlatformDefaultPrinterName(); }

void TPrinter::SetPrinterIndex(int Value) {
  CheckPrinting(false);
  TStrings* list = Printers();
  // -1 asks for the system default. With printers A and B and default B the index becomes 1; a
  // default that is missing from the list gives 0, and an empty list leaves -1.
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
  TPaperInfo p;
  // Choosing a printer also replaces the paper, so a paper has to be set after the printer. An
  // unknown code keeps the present one.
  if (PaperFromCode(PlatformPrinterDefaultPaper(PrinterName()), p)) FPaper = p;
}

std::string TPrinter::PrinterName() const {
  if (!FPrinters || FPrinterIndex < 0 || FPrinterIndex >= FPrinters->Count()) return "";
  return FPrinters->Get(FPrinterIndex);
}

std::vector<TPaperInfo> TPrinter::PaperList() const {
  std::vector<int> codes;
  if (FPrinterIndex >= 0) codes = PlatformPrinterPapers(PrinterName());
  // PDF output and printers that list nothing take the usual papers.
  if (codes.empty()) codes = {DMPAPER_A4, DMPAPER_LETTER, DMPAPER_B4, DMPAPER_A5, DMPAPER_A3, DMPAPER_B5};
  std::vector<TPaperInfo> out;
  for (int code : codes) {
    TPaperInfo p;
    // Codes that PaperFromCode does not know are left out of the list.
    if (PaperFromCode(code, p)) out.push_back(p);
  }
  return out;
}

bool TPrinter::PaperExtents(TSize& Min, TSize& Max) const {
  if (FPrinterIndex < 0) return false;
  return PlatformPrinterPaperExtents(PrinterName(), Min, Max);
}

void TPrinter::BeginDoc() {
  CheckPrinting(false);
  // Output to a file needs no selected printer.
  if (OutputFileName.empty() && FPrinterIndex < 0) throw EPrinter("There is no default printer currently selected");
  TPrintJobSettings s;
  s.PrinterName = PrinterName();
  s.OutputFileName = OutputFileName;
  s.Title = Title;
  s.Paper = FPaper;
  s.Landscape = FOrientation == poLandscape;
  s.Dpi = FDpi;
  s.Copies = FCopies;
  FJob = PlatformBeginPrintJob(s);
  FCanvas->SetBackend(FJob->PageBackend());
  // The canvas font works at the printer's resolution and keeps its point size.
  if (FCanvas->Font().GetPixelsPerInch() != FDpi) {
    // The size is read before the resolution changes and set again after it, so the pixel height
    // is worked out anew: 10 points at 600 dpi are about 83 pixels.
    int size = FCanvas->Font().GetSize();
    FCanvas->Font().SetPixelsPerInch(FDpi);
    FCanvas->Font().SetSize(size);
  }
  // Set only once the job exists, so a failure to start it leaves the printer out of the printing
  // state.
  FPrinting = true;
  FAborted = false;
  FPageNumber = 1;
}

void TPrinter::NewPage() {
  CheckPrinting(true);
  FJob->NewPage();
  ++FPageNumber;
}

void TPrinter::EndDoc() {
  CheckPrinting(true);
  // The canvas lets go of the page back end before the job that supplied it ends and is destroyed.
  FCanvas->SetBackend(nullptr);
  FJob->End();
  FJob.reset();
  FPrinting = false;
  FAborted = false;
  FPageNumber = 0;
}

void TPrinter::Abort() {
  CheckPrinting(true);
  FCanvas->SetBackend(nullptr);
  FJob->Abort();
  FJob.reset();
  FPrinting = false;
  // Stays true until the next BeginDoc, which is how a program can tell an aborted document from a
  // finished one.
  FAborted = true;
  FPageNumber = 0;
}

TStrings* TPrinter::Printers() {
  if (!FPrinters) Refresh();
  return FPrinters.get();
}

// Value is the state the caller requires; the message depends on which state was missing.
void TPrinter::CheckPrinting(bool Value) const {
  if (FPrinting == Value) return;
  throw EPrinter(Value ? "Printer is not currently printing" : "Printing in progress");
}

void TPrinter::SetOrientation(TPrinterOrientation Value) {
  CheckPrinting(false);
  FOrientation = Value;
}

void TPrinter::SetPaperSize(int Code) {
  CheckPrinting(false);
  TPaperInfo p;
  if (!PaperFromCode(Code, p)) throw EPrinter(Format("Paper size %d is not valid", {Code}));
  FPaper = p;
}

void TPrinter::SetCustomPaper(int Width, int Height) {
  CheckPrinting(false);
  if (Width <= 0 || Height <= 0) throw EPrinter("Paper size is not valid");
  FPaper = TPaperInfo{DMPAPER_USER, "User", Width, Height};
}

int TPrinter::PageWidth() const {
  int w = FOrientation == poPortrait ? FPaper.Width : FPaper.Height;
  // An inch is 254 tenths of a millimetre: a width of 2100 at 600 dpi gives 4961 pixels. Landscape
  // swaps the two sides.
  return MulDiv(w, FDpi, 254);
}

int TPrinter::PageHeight() const {
  int h = FOrientation == poPortrait ? FPaper.Height : FPaper.Width;
  return MulDiv(h, FDpi, 254);
}

QX_IMPLEMENT_CLASS(EPrinter, "Printers")
QX_IMPLEMENT_CLASS(TPrinter, "Printers")
