// The application's printer object.
#include "ui/printers.h"

namespace {
std::unique_ptr<TPrinter> gOwned;
TPrinter* gPrinter = nullptr;
} // namespace

TPrinter* Printer() {
  if (!gPrinter) {
    gOwned = std::make_unique<TPrinter>();
    gPrinter = gOwned.get();
  }
  return gPrinter;
}

TPrinter* SetPrinter(TPrinter* NewPrinter) {
  TPrinter* old = Printer();
  if (old == gOwned.get()) gOwned.release();
  gPrinter = NewPrinter;
  return old;
}

TStrings* TPrinter::Printers() {
  if (!FPrinters) Refresh();
  return FPrinters.get();
}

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
  return MulDiv(w, FDpi, 254);
}

int TPrinter::PageHeight() const {
  int h = FOrientation == poPortrait ? FPaper.Height : FPaper.Width;
  return MulDiv(h, FDpi, 254);
}

QX_IMPLEMENT_CLASS(EPrinter, "Printers")
QX_IMPLEMENT_CLASS(TPrinter, "Printers")
