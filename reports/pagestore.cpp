// The page store: one display list per page, page files in the report's private folder by
// BufferOption, production of a requested page, total-page texts, preview and printing.
#include <algorithm>
#include <cmath>
#include <sys/stat.h>
#include <unistd.h>

#include "qx/fileio.h"
#include "forms/qxforms.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxsystem.h"
#include "ui/dialogs.h"
#include "reports/pageform.h"
#include "reports/qxcomps.h"
#include "reports/rptmsg.h"

namespace qxreports {

namespace {
// The forms ask whether a print job runs before the main form closes.
const bool ReportIdleRegistered = [] {
  qxforms::FormSwitches().ReportIdle = [] { return qxfw::MainFormCloseAllowed(); };
  return true;
}();

// The whole page file; raises EInvalidGraphic through the list when it cannot be read.
std::string ReadPageFile(const std::string& Name) {
  namespace io = qx::fileio;
  io::File F;
  if (!io::Open(F, Name, io::Access::Read)) throw EReportError(ReportMsg(ErrFile));
  // A negative size counts as a failure like a short read, while an empty file gives an empty
  // string without any read. The failure raised here is an EReportError, which callers either
  // catch to fall back to an empty page or pass on.
  int64_t N = io::Size(F);
  std::string Bytes(N > 0 ? size_t(N) : 0, '\0');
  if (N < 0 || (N > 0 && !io::ReadExact(F, Bytes.data(), Bytes.size()))) throw EReportError(ReportMsg(ErrFile));
  io::Close(F);
  return Bytes;
}
} // namespace

bool TVisualReport::FileExists(const std::string& Name) const {
  struct stat St;
  // The empty name has to be turned away first, because the page file list holds empty strings for
  // pages that have no file.
  return !Name.empty() && stat(Name.c_str(), &St) == 0;
}

// A new page file in the private folder, made exclusively so no other file is reused.
std::string TVisualReport::MakeTempFileName() {
  namespace io = qx::fileio;
  io::File F;
  std::string Name;
  // The name is recorded only once the file has been made, so DeleteTempFiles gets no name of a
  // file that was never created.
  if (FTempFolder.empty() || !io::MakeTemp(FTempFolder, "VR", F, Name)) throw EReportError(ReportMsg(ErrFile));
  io::Close(F);
  FTempFiles.push_back(Name);
  return Name;
}

// Only the report's own files are deleted.
void TVisualReport::DeleteTempFiles() {
  for (const std::string& F : FTempFiles) unlink(F.c_str());
  FTempFiles.clear();
}

// Pages without a file are left out, so a position in the result is not a page number: with files
// for pages 1 and 3, page 3 comes second.
std::vector<std::string> TVisualReport::PageFiles() const {
  std::vector<std::string> Out;
  for (const std::string& F : FPageFileList)
    if (FileExists(F)) Out.push_back(F);
  return Out;
}

// Decides whether the current page is recorded at all. A null FPageCanvas afterwards means the
// page is laid out but not drawn, and EndPageCanvas then has nothing to do. With bfNone and page 3
// requested, only page 3 gets a canvas, unless the report is printing; with bfAll each page gets
// one, except when the requested page is -1.
void TVisualReport::BeginPageCanvas() {
  int P = FCurrentPage, R = FRequestedPage;
  // A page that already has a continuation entry was handled by an earlier pass. Under bfAuto the
  // mere presence of the entry is enough, under the other options its text must not be empty, and
  // Spanning switches the rule off.
  bool Continued =
      P - 1 < int(FContinuation.size()) && (!FContinuation[P - 1].empty() || FBufferOption == bfAuto) && !Spanning;
  bool Open;
  if (Continued)
    Open = FBufferOption == bfNone && (FPrinting || P == R);
  else
    Open = (FBufferOption != bfNone && R != -1) || (FBufferOption == bfNone && (FPrinting || P == R));
  FPageCanvas.reset();
  if (!Open) return;
  // A page that has a file keeps the list's contents, because LoadPage has just read them and new
  // drawing must be added to them. Clearing here without this test would lose what was drawn on
  // the page earlier.
  bool HasFile = P - 1 < int(FPageFileList.size()) && FileExists(FPageFileList[P - 1]);
  if (!HasFile) FPageList.Clear();
  FPageList.SetSize(FColumnWidth * FColumns, FPageHeight);
  FPageCanvas = std::make_unique<TCanvas>();
  FPageCanvas->SetBackend(FPageList.Recorder());
}

// Closes the page that BeginPageCanvas opened and writes it to its file where the option asks for
// it. Both must see the same FCurrentPage, or the page lands in the file of another page.
void TVisualReport::EndPageCanvas() {
  if (!FPageCanvas) return;
  int P = FCurrentPage, R = FRequestedPage;
  // Under bfAuto only pages up to the requested one are stored: with page 3 requested, pages 1 to
  // 3 get files and page 4 does not. Under bfNone nothing is written.
  bool Store = FBufferOption == bfAll || (FBufferOption == bfAuto && P <= R);
  std::string Name;
  if (Store) {
    // A page stored before is written again under its old name, so redrawing it does not leave a
    // second file behind.
    if (P - 1 < int(FPageFileList.size()) && FileExists(FPageFileList[P - 1])) {
      Name = FPageFileList[P - 1];
    } else {
      try {
        Name = MakeTempFileName();
      } catch (const Exception&) { Name.clear(); }
      while (int(FPageFileList.size()) < P - 1) FPageFileList.push_back("");
      // Index P - 1 must belong to page P, so skipped pages are filled with empty names first.
      // With one entry and P = 4, two empty names are added and the new name becomes the fourth
      // entry. A name that could not be made is entered as empty too.
      if (int(FPageFileList.size()) == P - 1)
        FPageFileList.push_back(Name);
      else
        FPageFileList[P - 1] = Name;
    }
  }
  FPageCanvas.reset();
  if (!Store) return;
  bool Saved = false;
  if (!Name.empty()) {
    try {
      // A page file lives for this run only: written in place, not flushed to the disk.
      namespace io = qx::fileio;
      io::File F;
      // The bytes are built inside the try block, so a failure there is handled like a failed
      // write.
      std::string Bytes = FPageList.SaveToBytes();
      Saved = io::Create(F, Name, false) && io::Write(F, Bytes.data(), Bytes.size());
      // Close stands first in the condition so that the file is closed even when the write failed,
      // and a failing close also counts as not saved.
      Saved = io::Close(F) && Saved;
    } catch (const std::exception&) {}
  }
  // One page that cannot be saved gives up the whole store, not just that page. With the list
  // emptied, FileExists finds no page and later requests run the generation again.
  if (!Saved) {
    qxfw::ShowMessageKind("", ReportMsg(ErrFile), 0);
    DeleteTempFiles();
    FPageFileList.clear();
    if (FormLink) FormLink->DisableControls();
  }
}

// Brings back what is already stored of a page so that more can be drawn on it, then opens its
// canvas. The test is the same as in BeginPageCanvas: a page treated as continued there is not
// loaded here. A file that cannot be read gives an empty page instead of an error.
void TVisualReport::LoadPage(int Page) {
  bool Skip = Page - 1 < int(FContinuation.size()) && (!FContinuation[Page - 1].empty() || FBufferOption == bfAuto) &&
              !Spanning;
  if (!Skip && Page - 1 < int(FPageFileList.size()) && FileExists(FPageFileList[Page - 1])) {
    try {
      FPageList.LoadFromBytes(ReadPageFile(FPageFileList[Page - 1]));
    } catch (const std::exception&) { FPageList.Clear(); }
  }
  BeginPageCanvas();
}

void TVisualReport::ProducePage() {
  // A call that arrives while a page is being produced is dropped, since both would write to the
  // same page list. SetPageNumber tests the same flag.
  if (FProducing) return;
  FProducing = true;
  // The flag is cleared by a destructor so that an exception from the generation does not block
  // all later requests.
  struct TEnd {
    TVisualReport* R;
    ~TEnd() { R->FProducing = false; }
  } End{this};
  int R = FRequestedPage;
  // A page still in the list is not produced again. Callers that need it fresh set FHeldPage to 0
  // first; printing without bfAll does not rely on the held page at all.
  if (FHeldPage != R || (FPrinting && FBufferOption != bfAll)) {
    bool Loaded = false;
    // The values 0 and -1 are not page indexes and must not reach the list access. While printing,
    // a stored page is used only with bfAll or when Print asks for a single page; otherwise the
    // full pass has to run so that all pages get stored.
    if (R != 0 && R != -1 && R - 1 < int(FPageFileList.size()) && FileExists(FPageFileList[R - 1]) &&
        (!FPrinting || FBufferOption == bfAll || FSinglePage)) {
      try {
        FPageList.LoadFromBytes(ReadPageFile(FPageFileList[R - 1]));
        Loaded = true;
      } catch (const std::exception&) {}
    }
    if (!Loaded) {
      // The pass starts at page 1 whichever page is requested, and BeginPageCanvas picks out the
      // pages that are recorded on the way.
      FCurrentPage = 1;
      // A page the pass does not reach shows nothing of the page held before.
      FPageList.Clear();
      // The first page without buffering is the one case that shows no progress window.
      if (FBufferOption != bfNone || R != 1) {
        ProgressStage = FPrinting && FBufferOption == bfNone ? 1 : 2;
        ProgressText = "1";
        ShowProgressWindow();
      }
      BeginPageCanvas();
      GeneratePages();
      // Closes the page that is still open when the generation returns; without an open canvas it
      // does nothing.
      EndPageCanvas();
      // After the pass the list may hold another page than the requested one, so that page is read
      // back from its file. The entries added to FContinuation mark the pages up to R as done:
      // under bfAuto a later pass does not record them again.
      if (!FAborted && FBufferOption != bfNone) {
        while (int(FContinuation.size()) < R) FContinuation.push_back(FBufferOption == bfAuto ? "*" : "");
        if (R > 0 && R - 1 < int(FPageFileList.size()) && FileExists(FPageFileList[R - 1])) {
          try {
            FPageList.LoadFromBytes(ReadPageFile(FPageFileList[R - 1]));
          } catch (const std::exception&) {}
        }
      }
      ProgressStage = 4;
    }
  }
  FHeldPage = R;
  // Only bfAll has recorded the complete report by now, so only there can the total be drawn into
  // a stored page.
  if (FBufferOption == bfAll) DrawTotalPages();
}

// Adds the total page count to a finished page, at the places noted in TotalPageEntries. It works
// on the list as ProducePage left it, so the requested page must be the one held.
void TVisualReport::DrawTotalPages() {
  int R = FRequestedPage;
  if (FTotalPages <= 0 || TotalPageEntries.empty()) return;
  // Each page is patched once. The patched page is stored again by EndPageCanvas, so a second
  // round would draw the same text over itself.
  if (std::find(FPatchedPages.begin(), FPatchedPages.end(), R) != FPatchedPages.end()) return;
  bool Any = false;
  for (const auto& E : TotalPageEntries) Any |= E.first == R;
  if (!Any) return;
  // EndPageCanvas chooses the file by FCurrentPage, which after a pass can point to another page.
  FCurrentPage = R;
  FPatchedPages.push_back(R);
  FPageCanvas = std::make_unique<TCanvas>();
  FPageCanvas->SetBackend(FPageList.Recorder());
  for (const auto& E : TotalPageEntries) {
    if (E.first != R) continue;
    TQXRptVariable* V = E.second.Variable;
    std::string Text = std::to_string(FTotalPages);
    TCanvas* C = FPageCanvas.get();
    C->Font().Assign(*V->Font());
    C->Brush().SetColor(V->Color());
    C->Brush().SetStyle(bsSolid);
    UINT Align = V->Alignment() == taRightJustify ? DT_RIGHT : V->Alignment() == taCenter ? DT_CENTER : 0;
    UINT Flags = Align | DT_NOPREFIX | DT_EXPANDTABS | DT_WORDBREAK;
    // DT_CALCRECT changes the rectangle it is given, so measuring uses a copy. The text itself is
    // drawn in a second, untouched copy, because its alignment needs the full width of the entry.
    TRect T = E.second.Rect;
    C->DrawText(Text, T, Flags | DT_CALCRECT);
    C->FillRect(T);
    TRect D = E.second.Rect;
    C->DrawText(Text, D, Flags);
    if (ExportSink && !ExportSuppressed) {
      ExportSink->AddRtfControlItem(V, E.second.Rect, Text, R);
      ExportSink->ExportControlText(V, E.second.Rect, Text, R);
    }
  }
  EndPageCanvas();
}

// Switches the report to unbuffered production for the export and keeps the sink, buffer option
// and requested page for EndExportRun. Preparation comes first, so it still runs with the report's
// own option. Calls must be paired, as a second start would overwrite the kept values.
void TVisualReport::BeginExportRun(IReportExportSink* Sink) {
  if (FNeedsPreparation) PrepareReport();
  FExportSavedSink = ExportSink;
  ExportSink = Sink;
  FExportSavedBuffer = FBufferOption;
  FExportSavedRequested = FRequestedPage;
  FExporting = true;
  FBufferOption = bfNone;
  FCurrentPage = 1;
  ProgressStage = 5;
}

// With bfNone set by BeginExportRun, only this page is recorded and no file is written. Each call
// runs the generation from page 1 again, and the list is cleared first so that a page the run does
// not reach comes out empty.
void TVisualReport::ExportPage(int PageNo) {
  FRequestedPage = PageNo;
  FCurrentPage = 1;
  FPageList.Clear();
  BeginPageCanvas();
  GeneratePages();
  EndPageCanvas();
}

void TVisualReport::EndExportRun() {
  // Without a running export there are no kept values to put back, so an extra call changes
  // nothing.
  if (!FExporting) return;
  FExporting = false;
  ProgressStage = 4;
  HideProgressWindow();
  ExportSink = FExportSavedSink;
  FBufferOption = FExportSavedBuffer;
  FRequestedPage = FExportSavedRequested;
  // Entries beyond the requested page are dropped: with ten entries and page 3 requested, three
  // remain.
  if (FRequestedPage >= 0 && int(FContinuation.size()) > FRequestedPage) FContinuation.resize(size_t(FRequestedPage));
  // The page list holds the last exported page: the preview produces its page again.
  FHeldPage = 0;
}

std::string TVisualReport::PageAsEmf(int PageNo) {
  // A stored page is converted through a list of its own, so the page held for the preview stays
  // in place. PageNo counts from 1.
  if (PageNo - 1 < int(FPageFileList.size()) && FileExists(FPageFileList[PageNo - 1])) {
    TDisplayList L;
    L.LoadFromBytes(ReadPageFile(FPageFileList[PageNo - 1]));
    return L.SaveToEmf();
  }
  int Saved = FRequestedPage;
  FRequestedPage = PageNo;
  // The requested page is put back even when production fails. FHeldPage keeps naming the page
  // that was produced here, so the preview notices the difference and fetches its own page next
  // time.
  struct TBack {
    TVisualReport* R;
    int Page;
    ~TBack() { R->FRequestedPage = Page; }
  } Back{this, Saved};
  ProducePage();
  FPageCanvas.reset();
  return FPageList.SaveToEmf();
}

// The result refers to the report's single page list, so the next page produced replaces its
// contents. A caller that needs two pages at once must copy the first.
const TDisplayList& TVisualReport::Page(int PageNo) {
  if (FNeedsPreparation) PrepareReport();
  if (FDetailNeverFits) throw EReportError(ReportMsg(msgDetailNeverFits));
  FRequestedPage = PageNo;
  ProducePage();
  return FPageList;
}

// While the report is being generated, expressions and controls asking for the number get the page
// in work, not the one the user looks at.
int TVisualReport::PageNumber() const { return FGenerating ? FCurrentPage : FRequestedPage; }

void TVisualReport::SetPageNumber(int V) {
  if (V == FRequestedPage || FProducing) return;
  FRequestedPage = V;
  // In the designer and while loading, the number is only stored and no page is produced.
  if (ComponentState().Contains(csDesigning) || ComponentState().Contains(csLoading)) return;
  if (!FNeedsPreparation) ProducePage();
  if (FPreviewBitmap) RefreshPageImage();
  Invalidate();
}

bool TVisualReport::NextPage() {
  // With a known total the last page is a hard stop: on page 5 of 5 the call returns false and
  // changes nothing.
  if (FTotalPages > 0) {
    if (FRequestedPage >= FTotalPages) return false;
    SetPageNumber(FRequestedPage + 1);
    return true;
  }
  // With no total known yet the step is taken anyway, and the result then tells whether the total
  // is still unknown after it.
  SetPageNumber(FRequestedPage + 1);
  return FTotalPages == 0;
}

void TVisualReport::PreviousPage() {
  if (FRequestedPage > 1) SetPageNumber(FRequestedPage - 1);
}

void TVisualReport::Preview() {
  FNeedsPreparation = true;
  // A lone group footer belongs to the lone group header.
  auto Headers = CollectBands<TQXGroupHeader>();
  auto Footers = CollectBands<TQXGroupFooter>();
  if (Headers.size() == 1 && Footers.size() == 1) Footers[0]->SetHeader(Headers[0]);
  if (FPageForm) FPageForm->ClearInterrupted();
  // A run stopped by [Esc] is prepared again.
  if (FBufferOption == bfNone || PageFiles().empty() || FAborted) PrepareReport();
  if (FDetailNeverFits) throw EReportError(ReportMsg(msgDetailNeverFits));
  FRequestedPage = 1;
  // Page 1 may be held from before the preparation, so the held page is forgotten to make
  // ProducePage fetch it again.
  FHeldPage = 0;
  if (FAborted) return; // [Esc]: the next preview prepares again
  ProducePage();
  if (FPreviewBitmap) RefreshPageImage();
  LayoutPreview();
  Invalidate();
}

void TVisualReport::RenderPreview(TCanvas* Target, const TRect& R) {
  if (!Target) return;
  Target->Brush().SetColor(clWhite);
  Target->Brush().SetStyle(bsSolid);
  Target->FillRect(R);
  // With no page held, for instance after an interrupted run, the sheet stays white.
  if (FHeldPage > 0) FPageList.Draw(Target, R);
}

// The report's paper and orientation handed to the printer, with the report's title as the
// job's title.
void TVisualReport::HandPaperToPrinter() {
  // The inch fields count hundredths of an inch, and multiplying by 2.54 gives tenths of a
  // millimetre: a width of 850 becomes 2159. A paper the printer refuses is replaced by paper code
  // 9.
  TPrinter* P = Printer();
  try {
    if (FPaperCodeInUse == 256)
      P->SetCustomPaper(int(std::nearbyint(FWidthInch * 2.54)), int(std::nearbyint(FHeightInch * 2.54)));
    else
      P->SetPaperSize(FPaperCodeInUse);
  } catch (const Exception&) { P->SetPaperSize(9); }
  P->SetOrientation(FOrientation);
  P->Title = ReportTitle().empty() && Owner() ? Owner()->Name() : ReportTitle();
}

void TVisualReport::ApplyPrinterSettings() {
  HandPaperToPrinter();
  FPrinterConfigured = true;
  // Any range that does not fit the report becomes the whole report: 3 to 12 of 10 pages turns
  // into 1 to 10. An empty report gets 0 to 0, which makes Print leave before it starts a job.
  if (FToPage < FFromPage || FFromPage <= 0 || FFromPage > FTotalPages || FToPage <= 0 || FToPage > FTotalPages) {
    FFromPage = FTotalPages == 0 ? 0 : 1;
    FToPage = FTotalPages;
  }
}

// One page of the page list on the printer's current sheet, stretched to the paper.
void TVisualReport::PrintWithCanvas(TPrinter* P, int, bool) {
  TCanvas* C = P->Canvas();
  if (!C) return;
  // A custom paper takes its size from the report's own measures: 600 dpi and a width of 850 give
  // 5100 pixels. Other papers use the page size the printer reports.
  int W = FPaperCodeInUse == 256 ? P->XDpi() * FWidthInch / 100 : P->PageWidth();
  int H = FPaperCodeInUse == 256 ? P->YDpi() * FHeightInch / 100 : P->PageHeight();
  FPageList.Draw(C, TRect{0, 0, W, H});
}

void TVisualReport::Print() {
  if (!FPrinterConfigured) {
    if (FNeedsPreparation) PrepareReport();
    ApplyPrinterSettings();
  }
  if (FDetailNeverFits) throw EReportError(ReportMsg(msgDetailNeverFits));
  // The sums in the page footers start again from zero, so values left from the preview do not
  // enter the printed totals.
  PageFooters = CollectBands<TQXPageFooter>();
  DeferredTotals.assign(PageFooters.size(), false);
  for (TQXPageFooter* F : PageFooters)
    for (TQXRptSum* S : SumsOf(F)) ResetSum(S);
  int SavedR = FRequestedPage;
  FPrinting = true;
  FAborted = false;
  // The system state stays and the main form stays open while the job runs.
  qxfw::LockStateChange();
  qxfw::LockMainFormClose();
  // Runs on every way out, including the early return for an empty range and exceptions, so the
  // two locks cannot stay held. They are released in the reverse order of locking.
  struct TEnd {
    TVisualReport* R;
    int Saved;
    ~TEnd() {
      R->ProgressStage = 4;
      R->HideProgressWindow();
      R->FRequestedPage = Saved;
      R->FPrinting = false;
      R->FSinglePage = false;
      qxfw::UnlockMainFormClose();
      qxfw::UnlockStateChange();
    }
  } End{this, SavedR};
  // Requesting the last page to print makes bfAuto store all pages up to it in one pass, and the
  // loops below then read them from their files.
  if (FBufferOption == bfAuto) {
    FRequestedPage = FToPage;
    FHeldPage = 0;
    ProducePage();
  } else if (FBufferOption == bfNone) {
    // An unbuffered report has no page files, so it is prepared and produced once as bfAuto to get
    // them.
    FBufferOption = bfAuto;
    FNeedsPreparation = true;
    PrepareReport();
    FRequestedPage = FToPage;
    FHeldPage = 0;
    ProducePage();
    FBufferOption = bfNone;
    // The pages stored for printing stay until the next preparation.
  }
  if (FDetailNeverFits) throw EReportError(ReportMsg(msgDetailNeverFits));
  ProgressStage = 1;
  ProgressText = std::to_string(FFromPage);
  ShowProgressWindow();
  TPrinter* P = Printer();
  if (FFromPage <= 0 || FToPage < FFromPage) return;
  TBufferType Mode = FBufferOption;
  // Pages come from their files now: every page was stored above.
  if (Mode == bfNone) FBufferOption = bfAuto;
  struct TRestore {
    TVisualReport* R;
    TBufferType M;
    ~TRestore() { R->FBufferOption = M; }
  } Restore{this, Mode};
  P->BeginDoc();
  bool First = true;
  // The job begins with its first sheet open, so a new page is asked for only from the second
  // sheet on: three sheets need two calls.
  auto Sheet = [&]() {
    if (!First) P->NewPage();
    First = false;
  };
  // FSinglePage allows ProducePage to take the stored page while printing, and clearing FHeldPage
  // makes it really load it.
  auto Produce = [&](int Page) {
    FRequestedPage = Page;
    ProgressText = std::to_string(Page);
    ShowProgressWindow();
    FSinglePage = true;
    FHeldPage = 0;
    ProducePage();
    FSinglePage = false;
  };
  // For pages 1 and 2 in two copies, collating gives 1, 2, 1, 2 and the other branch 1, 1, 2, 2.
  // The latter loads each page once for all its copies.
  if (FCollate) {
    for (int Copy = 0; Copy < FCopies && !P->Aborted(); ++Copy)
      for (int j = FFromPage; j <= FToPage && !P->Aborted(); ++j) {
        Produce(j);
        Sheet();
        PrintWithCanvas(P, j, true);
      }
  } else {
    for (int i = FFromPage; i <= FToPage && !P->Aborted(); ++i) {
      Produce(i);
      for (int Copy = 0; Copy < FCopies && !P->Aborted(); ++Copy) {
        Sheet();
        PrintWithCanvas(P, i, true);
      }
    }
  }
  if (P->Printing()) P->EndDoc();
  if (AfterPrint) AfterPrint(this);
}

bool TVisualReport::ShowPrintDialog() {
  if (FNeedsPreparation) PrepareReport();
  HandPaperToPrinter();
  TPrintDialog D(nullptr);
  bool Range = 1 <= FFromPage && FFromPage <= FToPage && FToPage <= FTotalPages;
  if (Range) D.Options.Include(poPageNums);
  if (Range) D.PrintRange = prPageNums;
  D.Collate = FCollate;
  D.FromPage = FTotalPages == 0 ? 0 : Range ? FFromPage : 1;
  D.ToPage = FTotalPages == 0 ? 0 : Range ? FToPage : FTotalPages;
  D.MinPage = FTotalPages == 0 ? 0 : 1;
  D.MaxPage = FTotalPages;
  D.Copies = FCopies;
  bool SentUserSize = FPaperCodeInUse == 256;
  // A cancelled dialog leaves the report's range, copies and paper as they were.
  if (!D.Execute()) return false;
  FPrinterConfigured = true;
  FFromPage = D.FromPage;
  FToPage = D.ToPage;
  FCollate = D.Collate;
  bool PaperChange = false;
  if (D.PaperCode == 256) {
    // The dialog gives tenths of a millimetre, so the report's hundredths of an inch are converted
    // before comparing.
    int OwnW = int(std::nearbyint(FWidthInch * 2.54)), OwnH = int(std::nearbyint(FHeightInch * 2.54));
    if (D.PaperWidth != OwnW || D.PaperHeight != OwnH) {
      // The question is asked only if the report already had a custom size and the warning is on;
      // otherwise the new size is taken silently.
      bool Take = !(FWarningOnPaperSize && SentUserSize) || qxfw::ShowConfirm("", ReportMsg(warnPaperSizeChanged), 0);
      if (Take) {
        PaperChange = true;
        // The way back to hundredths of an inch: 2159 gives 850.
        FWidthInch = int(std::nearbyint(D.PaperWidth * 0.3937));
        FHeightInch = int(std::nearbyint(D.PaperHeight * 0.3937));
      }
    }
  }
  if (D.PaperCode != FDefaultPaperSize) PaperChange = true;
  TPrinterOrientation Chosen = D.Landscape ? poLandscape : poPortrait;
  if (Chosen != FOrientation) {
    PaperChange = true;
    SetOrientation(Chosen);
  }
  // The report prints its copies itself.
  FCopies = D.Copies >= 1 ? D.Copies : 1;
  // Left at three, the printer would repeat each of the three copies the report sends, giving
  // nine.
  Printer()->SetCopies(1);
  Printer()->Title = ReportTitle().empty() && Owner() ? Owner()->Name() : ReportTitle();
  if (!Printer()->PrinterName().empty()) FDefaultPrinter = FPrinterNameInUse = Printer()->PrinterName();
  if (PaperChange && D.PaperCode > 0) {
    FDefaultPaperSize = D.PaperCode;
    ApplyPaper(D.PaperCode);
  }
  if (D.PaperCode > 0) FPaperCodeInUse = D.PaperCode;
  if (PaperChange) {
    // Laid out again for the new paper.
    FNeedsPreparation = true;
    FHeldPage = 0;
    PrepareReport();
  }
  // This must follow the new preparation, because another paper can change the total page count.
  if (D.PrintRange != prPageNums) {
    FFromPage = FTotalPages == 0 ? 0 : 1;
    FToPage = FTotalPages;
  }
  LayoutPreview();
  return true;
}

void TVisualReport::PrintPage(int N) {
  if (FNeedsPreparation) PrepareReport();
  // The printer is set up before the range is chosen, since ApplyPrinterSettings may replace the
  // range; Print then finds it configured and keeps the page set here.
  if (!FPrinterConfigured) ApplyPrinterSettings();
  // A number outside the report prints all of it.
  if (N <= 0 || N > FTotalPages) {
    FFromPage = 1;
    FToPage = FTotalPages;
  } else {
    FFromPage = FToPage = N;
  }
  Print();
  Invalidate();
}

} // namespace qxreports
