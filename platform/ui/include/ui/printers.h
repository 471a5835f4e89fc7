// The printer: installed printers, paper by Windows paper code, a canvas per document.
// Pages are measured in printer pixels (600 dpi for PDF output) and papers in 1/10 mm.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ui/graphics.h"
#include "rtl/classes.h"

QX_EXCEPTION(EPrinter, Exception);
QX_ENUM(TPrinterOrientation, poPortrait, poLandscape);
enum : int {
  DMPAPER_LETTER = 1,
  DMPAPER_A3 = 8,
  DMPAPER_A4 = 9,
  DMPAPER_A5 = 11,
  DMPAPER_B4 = 12,
  DMPAPER_B5 = 13,
  DMPAPER_USER = 256
};

struct TPaperInfo {
  int Code = 0; // Windows paper code; 256 for a user-defined size
  std::string Name;
  int Width = 0, Height = 0; // 1/10 mm, portrait
};

struct TPrintJob; // private: the document on the system's printer

class TPrinter : public TObject {
  QX_CLASS(TPrinter, TObject)
  TPrinter();
  ~TPrinter() override;

  // Installed printers (the system's list, read again by Refresh). With none, PrinterIndex is -1
  // and printing needs OutputFileName.
  TStrings* Printers();
  void Refresh();
  int PrinterIndex() const { return FPrinterIndex; }
  void SetPrinterIndex(int Value); // -1 selects the default printer
  std::string PrinterName() const; // "" without a printer
  static std::string DefaultPrinterName();

  // When set, documents are written to this PDF file instead of a printer (any printer
  // selection is kept for its papers).
  std::string OutputFileName;

  TPrinterOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TPrinterOrientation Value);
  // Paper by Windows code; an unknown code raises EPrinter.
  int PaperSize() const { return FPaper.Code; }
  void SetPaperSize(int Code);
  void SetCustomPaper(int Width, int Height); // 1/10 mm, code 256
  const TPaperInfo& Paper() const { return FPaper; }
  std::vector<TPaperInfo> PaperList() const; // the selected printer's papers
  // Smallest and largest paper (1/10 mm); false when the printer does not say.
  bool PaperExtents(TSize& Min, TSize& Max) const;
  int XDpi() const { return FDpi; }
  int YDpi() const { return FDpi; }
  // Page size in printer pixels (orientation applied).
  int PageWidth() const;
  int PageHeight() const;

  std::string Title;
  int Copies() const { return FCopies; }
  void SetCopies(int Value) { FCopies = Value < 1 ? 1 : Value; }

  void BeginDoc(); // raises EPrinter without a printer or output file, or while printing
  void NewPage();
  void EndDoc();
  void Abort();
  bool Printing() const { return FPrinting; }
  bool Aborted() const { return FAborted; }
  int PageNumber() const { return FPageNumber; }
  // Draws on the current page while printing.
  TCanvas* Canvas() { return FCanvas.get(); }

 private:
  void CheckPrinting(bool Value) const;
  std::unique_ptr<TStringList> FPrinters;
  int FPrinterIndex = -1;
  TPrinterOrientation FOrientation = poPortrait;
  TPaperInfo FPaper;
  int FDpi = 600;
  int FCopies = 1;
  bool FPrinting = false, FAborted = false;
  int FPageNumber = 0;
  std::unique_ptr<TCanvas> FCanvas;
  std::unique_ptr<TPrintJob> FJob;
};

// The application's printer, made on first use.
TPrinter* Printer();
// Replaces it (the caller keeps the old one); answers the old printer.
TPrinter* SetPrinter(TPrinter* NewPrinter);
// Paper of a Windows code (width and height in 1/10 mm); false for unknown codes.
bool PaperFromCode(int Code, TPaperInfo& Paper);
