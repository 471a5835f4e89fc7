// The report control: creation, settings, streaming ("Version"), Loaded, printer and paper.
#include "reports/visrep.h"

#include <cmath>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "data/qxdb.h"
#include "qx/fileio.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/rtintf.h"
#include "reports/pageform.h"
#include "reports/qxcomps.h"
#include "ui/forms.h"
#include "ui/scrollbox.h"
#include "ui/shape.h"
#include "reports/rptmsg.h"
#include "rptmacro.h"
#include "rtl/filer.h"
#include "rtl/sysutils.h"

namespace qxreports {

namespace {
// The report and every band on it (their part of the background picture changed).
void RepaintWithBands(TVisualReport* R) {
  // The background picture runs on under the bands. Graphic children are drawn with the report
  // itself, but a windowed child has its own surface and keeps its old pixels until it is
  // invalidated separately.
  R->Invalidate();
  for (int i = 0; i < R->ControlCount(); ++i)
    if (auto* W = dynamic_cast<TWinControl*>(R->Controls(i))) W->Invalidate();
}
// Turns tenths of a millimetre into hundredths of an inch, the unit of FWidthInch and FHeightInch:
// 254 gives 100, and 2100 gives 826.77, which the callers cut to 826.
constexpr double kMmTenthToInch = 0.39370078740157480316;

// The built-in papers (1/10 mm), used without a printer.
const TPaperRec kBuiltIn[] = {{9, 2100, 2970},  {1, 2159, 2794}, {12, 2500, 3540},
                              {11, 1480, 2100}, {8, 2970, 4200}, {13, 1820, 2570}};

// P is left untouched when the code is not in the table, so ApplyPaper can simply ask again for
// code 9.
bool BuiltInPaper(int Code, TPaperRec& P) {
  for (const TPaperRec& R : kBuiltIn)
    if (R.Code == Code) {
      P = R;
      return true;
    }
  return false;
}
// The codes accepted while no printer is selected: the six built-in papers, and 256, the custom
// size taken from FWidthInch and FHeightInch. A code added to kBuiltIn has to be added here too,
// or SetPaperCode replaces it with 9.
bool KnownCode(int Code) {
  return Code == 1 || Code == 8 || Code == 9 || Code == 11 || Code == 12 || Code == 13 || Code == 256;
}
// nearbyint follows the current rounding mode; in the default one halves go to the even neighbour,
// so 2.5 gives 2 and 3.5 gives 4.
int RoundEven(double V) { return int(std::nearbyint(V)); }
} // namespace

// Builds the macro objects, the temporary folder, the progress form and the picture, and queries
// the printer last, because that already sizes the control through ApplyPaper.
TVisualReport::TVisualReport(TComponent* AOwner)
    : TCustomControl(AOwner),
      FRangeFrom(new TQXMacroObject(this)),
      FRangeTo(new TQXMacroObject(this)),
      FAfterCal(new TQXMacroObject(this)),
      FBeforeCal(new TQXMacroObject(this)),
      FInitFun(new TQXMacroObject(this)),
      FAfterPreView(new TQXMacroObject(this)) {
  ControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  // Page files go to a folder of this process alone (mode 0700, made exclusively).
  const char* Base = getenv("TMPDIR");
  // A TMPDIR that is set but empty counts as unset.
  std::string Pattern = std::string(Base && *Base ? Base : "/tmp") + "/qxreport-XXXXXX";
  // mkdtemp overwrites the six X characters in place, so it needs a writable buffer with its own
  // terminating zero.
  std::vector<char> Buf(Pattern.begin(), Pattern.end());
  Buf.push_back(0);
  // FTempFolder stays empty unless both calls succeed; the destructor relies on that to know
  // whether there is a folder to remove.
  if (mkdtemp(Buf.data()) && qx::fileio::MakePrivateFolder(Buf.data())) FTempFolder = Buf.data();
  FPageForm = new TPageForm(this);
  // If the form is destroyed before the report, Notification sets FPageForm to null; the progress
  // methods test for that.
  FPageForm->FreeNotification(this);
  FPicture = std::make_unique<TPicture>();
  FPicture->OnChange = [this](TPicture*) { RepaintWithBands(this); };
  QueryPrinter();
}

// ---- Background picture ----

void TVisualReport::SetPicture(TPicture* V) {
  // The size is reset to the picture's own with each assignment, so a caller who wants another
  // size must set PictureWidth and PictureHeight after the picture.
  FPicture->Assign(V);
  FPictureWidth = FPicture->GetWidth();
  FPictureHeight = FPicture->GetHeight();
  RepaintWithBands(this);
}

void TVisualReport::SetPictureWidth(int V) {
  if (V == FPictureWidth) return;
  FPictureWidth = V;
  RepaintWithBands(this);
}

void TVisualReport::SetPictureHeight(int V) {
  if (V == FPictureHeight) return;
  FPictureHeight = V;
  RepaintWithBands(this);
}

void TVisualReport::SetStretch(bool V) {
  FStretch = V;
  RepaintWithBands(this);
}

// The rectangle is worked out in screen pixels at 100 percent: stretched, it fills the page inside
// the margins; otherwise it starts at the top left margin with the set picture size. A missing
// canvas or an empty picture draws nothing.
void TVisualReport::DrawBackgroundPicture(TCanvas* Canvas) {
  TGraphic* G = FPicture->GetGraphic();
  if (!Canvas || !G || G->GetEmpty()) return;
  const int PageW = FColumnWidth * FColumns;
  TRect R = FStretch ? TRect{LeftMargin, TopMargin, PageW - RightMargin, FPageHeight - BottomMargin}
                     : TRect{LeftMargin, TopMargin, LeftMargin + FPictureWidth, TopMargin + FPictureHeight};
  // With PrintPicture off, Paint calls this to lay the picture over the zoomed page, so the
  // rectangle must follow the zoom: at 50 percent a left edge of 40 becomes 20. With PrintPicture
  // on, the coordinates stay at 100 percent.
  if (!FPrintPicture) {
    const double Zoom = FDispPercent / 100.0;
    R = TRect{int(R.Left * Zoom), int(R.Top * Zoom), int(R.Right * Zoom), int(R.Bottom * Zoom)};
  }
  Canvas->StretchDraw(R, G);
}

// In the designer the picture ignores margins and zoom: it fills the client area or sits at the
// top left corner in its set size.
TRect TVisualReport::DesignPictureRect() const {
  return FStretch ? ClientRect() : TRect{0, 0, FPictureWidth, FPictureHeight};
}

// The text is updated before pending messages are handled. Those messages may include an [Esc]
// that aborts the run, which is why the abort flags are tested afterwards: an aborted run must not
// bring the window back.
void TVisualReport::ShowProgressWindow() {
  if (!FPageForm || ComponentState().Contains(csDesigning)) return;
  FPageForm->ShowProgress(ProgressStage, ProgressText);
  if (Application) Application->ProcessMessages();
  if (!FAborted && !FPageForm->Interrupted()) FPageForm->Show();
}

void TVisualReport::HideProgressWindow() {
  if (FPageForm && FPageForm->Visible()) FPageForm->Hide();
}

namespace {
// [Esc] in the progress window (message 1239) aborts the run.
const bool AbortRegistered = [] {
  // The registration runs as the initialiser of a namespace constant, so no instance has to ask
  // for it. Handlers are registered for the class, and each call receives the control concerned.
  TControl::RegisterMessageHandler(TVisualReport::StaticClass(), WM_REPORTABORT,
                                   [](TControl* C, TMessage&) { static_cast<TVisualReport*>(C)->AbortRun(); });
  // WM_USER+213: the paper is checked again against the printer in use.
  TControl::RegisterMessageHandler(TVisualReport::StaticClass(), 1024 + 213,
                                   [](TControl* C, TMessage&) { static_cast<TVisualReport*>(C)->RevalidatePaper(); });
  // The value exists just to give the constant an initialiser.
  return true;
}();
} // namespace

TVisualReport::~TVisualReport() {
  // The callback holds this report's pointer, and the picture is destroyed only after this body
  // has run. Without the reset, a change at that point would repaint a report that is half gone.
  FPicture->OnChange = nullptr;
  // The files go first, since rmdir removes nothing but an empty folder.
  DeleteTempFiles();
  if (!FTempFolder.empty()) rmdir(FTempFolder.c_str());
}

// ---- Printer query and paper ----

void TVisualReport::QueryPrinter() {
  // Takes the system's default printer, or the first in the list if there is no default. With
  // neither, the exception leads to the handler below, which puts the report in the "None" state
  // with paper 9, so creating a report works without a printer.
  try {
    std::string Def = TPrinter::DefaultPrinterName();
    if (Def.empty() && Printer()->Printers()->Count() > 0) Def = Printer()->Printers()->Strings(0);
    if (Def.empty()) throw EReportError("no printer");
    SetDefaultPrinter(Def);
    // Read after SetDefaultPrinter, because that call selects the printer whose paper is asked
    // for. A code of 0 or less is replaced by 9.
    int Code = Printer()->PaperSize();
    SetDefaultPaperSize(Code > 0 ? Code : 9);
  } catch (...) {
    FDefaultPrinter = FPrinterNameInUse = "None";
    FPrinter = TPrinterObject();
    FDefaultPaperSize = FPaperCodeInUse = 9;
    ApplyPaper(9);
  }
}

// In design state the object inspector shows the paper values the report changed by itself.
void TVisualReport::PaperChangedBySelf(int Code, int WidthInch, int HeightInch) {
  // The arguments are the values before the change, or those the caller asked for; they are
  // compared with the fields as they are now. The hook runs if at least one of the three differs,
  // and only in the designer.
  if (!ComponentState().Contains(csDesigning)) return;
  if (FDefaultPaperSize != Code || FWidthInch != WidthInch || FHeightInch != HeightInch) qxfw::InspectorUpdateHook();
}

void TVisualReport::SetDefaultPrinter(const std::string& Value) {
  const int Code = FDefaultPaperSize, W = FWidthInch, H = FHeightInch;
  SelectPrinter(Value);
  PaperChangedBySelf(Code, W, H);
}

// Selects the printer and copies its resolution, papers and size limits into FPrinter, then
// recomputes the page. Errors do not leave this method: a failure ends in the "None" state, with
// the paper code kept if it is one of the known ones.
void TVisualReport::SelectPrinter(const std::string& Value) {
  try {
    std::string V = Value;
    TPrinter* P = Printer();
    int Index = P->Printers()->IndexOf(V);
    if (V != "None") {
      // An unknown name, such as one saved on another machine, falls back to the default printer.
      // V is replaced as well, so FDefaultPrinter holds the name really in use.
      if (Index < 0) {
        V = TPrinter::DefaultPrinterName();
        Index = P->Printers()->IndexOf(V);
      }
      if (Index < 0) throw EReportError("no printer");
      P->SetPrinterIndex(Index);
    } else {
      // "None" still selects the default printer, for its name and papers, but FDefaultPrinter
      // remains "None" and ApplyPaper then reckons with 600 dpi.
      std::string Def = TPrinter::DefaultPrinterName();
      Index = P->Printers()->IndexOf(Def);
      if (Index < 0) throw EReportError("no printer");
      P->SetPrinterIndex(Index);
    }
    FDefaultPrinter = V;
    FPrinterNameInUse = V == "None" ? P->PrinterName() : V;
    // Start from an empty record so that papers and limits of the previous printer do not survive.
    FPrinter = TPrinterObject();
    FPrinter.XDpi = P->XDpi();
    FPrinter.YDpi = P->YDpi();
    for (const TPaperInfo& I : P->PaperList())
      if (I.Code > 0 && I.Code != 256) FPrinter.Papers.push_back({I.Code, I.Width, I.Height});
    TSize Min, Max;
    if (P->PaperExtents(Min, Max)) {
      // Both extents are packed into one number, height in the upper 16 bits and width in the
      // lower 16; SetPaperCode, SetWidthInch and SetHeightInch unpack them in the same way. If the
      // printer reports no extents, the fields keep their initial values.
      FPrinter.MinExtent = (Min.cy << 16) | (Min.cx & 0xFFFF);
      FPrinter.MaxExtent = (Max.cy << 16) | (Max.cx & 0xFFFF);
    }
    // The paper is changed only if the printer lists papers and the current one is not among them.
    // Custom size 256 is kept, and the new choice is the printer's current paper or else the first
    // listed.
    bool Valid = false;
    for (const TPaperRec& R : FPrinter.Papers) Valid |= R.Code == FDefaultPaperSize;
    if (!Valid && FDefaultPaperSize != 256 && !FPrinter.Papers.empty()) {
      int Code = P->PaperSize() > 0 ? P->PaperSize() : FPrinter.Papers.front().Code;
      FDefaultPaperSize = FPaperCodeInUse = Code;
    }
    ApplyPaper(FDefaultPaperSize);
  } catch (...) {
    FDefaultPrinter = FPrinterNameInUse = "None";
    FPrinter = TPrinterObject();
    if (!KnownCode(FDefaultPaperSize)) FDefaultPaperSize = 9;
    FPaperCodeInUse = FDefaultPaperSize;
    ApplyPaper(FDefaultPaperSize);
  }
}

// Checks against the list that SelectPrinter recorded; the printer is not asked again. Custom size
// passes in either case, a built-in code passes without a printer, and anything else not listed
// becomes 9.
void TVisualReport::RevalidatePaper() {
  bool Known = FDefaultPaperSize == 256 || (FDefaultPrinter == "None" && KnownCode(FDefaultPaperSize));
  if (FDefaultPrinter != "None")
    for (const TPaperRec& R : FPrinter.Papers) Known |= R.Code == FDefaultPaperSize;
  if (Known) return;
  const int Code = FDefaultPaperSize, W = FWidthInch, H = FHeightInch;
  SetPaperCode(9);
  PaperChangedBySelf(Code, W, H);
}

// V itself is handed on for comparison, so the inspector is refreshed when SetPaperCode stored
// something else. Without a printer, for example, 5 is stored as 9.
void TVisualReport::SetDefaultPaperSize(int V) {
  const int W = FWidthInch, H = FHeightInch;
  SetPaperCode(V);
  PaperChangedBySelf(V, W, H);
}

void TVisualReport::SetPaperCode(int V) {
  // With a printer selected the code is stored as given; ApplyPaper then finds a substitute size
  // if the printer does not list it.
  if (FDefaultPrinter == "None" && !KnownCode(V)) V = 9;
  FDefaultPaperSize = FPaperCodeInUse = V;
  // A custom size is brought within the printer's limits. A MaxExtent of -1 means no limits are
  // known, and while loading the check is left out.
  if (V == 256 && FPrinter.MaxExtent != -1 && !ComponentState().Contains(csLoading)) {
    int MinW = FPrinter.MinExtent & 0xFFFF, MaxW = FPrinter.MaxExtent & 0xFFFF;
    int MinH = (FPrinter.MinExtent >> 16) & 0xFFFF, MaxH = (FPrinter.MaxExtent >> 16) & 0xFFFF;
    // Hundredths of an inch to tenths of a millimetre, the unit of the extents: 850 gives 2159. If
    // the smallest width is 1000, a smaller value becomes 393.
    int W = int(FWidthInch * 2.54), H = int(FHeightInch * 2.54);
    if (W < MinW) FWidthInch = int(MinW * kMmTenthToInch);
    if (W > MaxW) FWidthInch = int(MaxW * kMmTenthToInch);
    if (H < MinH) FHeightInch = int(MinH * kMmTenthToInch);
    if (H > MaxH) FHeightInch = int(MaxH * kMmTenthToInch);
  }
  ApplyPaper(V);
}

// The page in printer pixels and screen pixels for paper Code.
void TVisualReport::ApplyPaper(int Code) {
  // Without a printer the page is reckoned at 600 dpi in both directions.
  int Dpi = FDefaultPrinter == "None" ? 600 : FPrinter.YDpi;
  int XDpi = FDefaultPrinter == "None" ? 600 : FPrinter.XDpi;
  int W = 0, H = 0;
  if (Code == 256) {
    // The custom size is in hundredths of an inch: 850 at 600 dpi gives 5100 pixels.
    W = RoundEven(FWidthInch * XDpi * 0.01);
    H = RoundEven(FHeightInch * Dpi * 0.01);
  } else {
    TPaperRec P;
    bool Found = false;
    for (const TPaperRec& R : FPrinter.Papers)
      if (R.Code == Code) {
        P = R;
        Found = true;
      }
    // A selected printer that does not list the code supplies its last paper. The built-in table
    // is used when there is still no match, and its code 9 is the last resort, so P is filled in
    // each case.
    if (!Found && !FPrinter.Papers.empty() && FDefaultPrinter != "None") {
      P = FPrinter.Papers.back();
      Found = true;
    }
    if (!Found && !BuiltInPaper(Code, P)) BuiltInPaper(9, P);
    if (Code == 1 && FDefaultPrinter == "None") {
      W = RoundEven(8.5 * XDpi);
      H = RoundEven(11.0 * Dpi);
    } else {
      // There are 254 tenths of a millimetre to the inch: 2100 x 2970 at 600 dpi gives 4961 x 7016
      // pixels.
      W = RoundEven(P.Width * XDpi / 254.0);
      H = RoundEven(P.Height * Dpi / 254.0);
    }
  }
  // Printer pixels per screen pixel: 600 dpi on a 96 dpi screen gives 6.25, so the 4961 x 7016
  // page becomes 793 x 1122 on the screen.
  FScale = double(Dpi) / ScreenPixelsPerInch;
  // The sizes above are upright; swapping here, before the fields are set, turns printer and
  // screen page together.
  if (FOrientation == poLandscape) std::swap(W, H);
  FPrinterPageWidth = W;
  FPrinterPageHeight = H;
  FPageWidth = int(W / FScale);
  FPageHeight = int(H / FScale);
  // Divided before truncation: 793.76 in two columns gives 396 each. FColumnWidth * FColumns is
  // then 792, one less than FPageWidth, and the preview works with that product. FColumns must be
  // at least 1, which SetColumns ensures.
  FColumnWidth = int(W / FScale / FColumns);
  bool Design = ComponentState().Contains(csDesigning);
  // The designer shows the report 20 pixels wider than the page; SetColumns takes the same 20 off
  // again.
  SetBounds(Left(), Top(), FPageWidth + (Design ? 20 : 0), FPageHeight);
}

void TVisualReport::SetOrientation(TPrinterOrientation V) {
  if (V == FOrientation) return;
  FOrientation = V;
  ApplyPaper(FPaperCodeInUse);
}

// The value is kept even if another paper is selected, and takes effect once the paper is 256.
void TVisualReport::SetWidthInch(int V) {
  FWidthInch = V;
  if (FDefaultPaperSize != 256) return;

  if (FPrinter.MaxExtent != -1 && FWarningOnPaperSize && !ComponentState().Contains(csLoading)) {
    int MinW = FPrinter.MinExtent & 0xFFFF, MaxW = FPrinter.MaxExtent & 0xFFFF;
    // With limits from 1000 upward, a width of 300 is 762 tenths of a millimetre and too small; if
    // the user confirms, it becomes 393. If the user declines, the value stays as entered.
    int W = int(V * 2.54);
    if ((W < MinW || W > MaxW) && qxfw::ShowConfirm("", ReportMsg(warnWidthInchInvalid), 0))
      FWidthInch = int((W < MinW ? MinW : MaxW) * kMmTenthToInch);
  }
  ApplyPaper(256);
  // V is passed as the old width, so the inspector is refreshed just when the limit replaced the
  // entered value.
  PaperChangedBySelf(FDefaultPaperSize, V, FHeightInch);
}

void TVisualReport::SetHeightInch(int V) {
  FHeightInch = V;
  if (FDefaultPaperSize != 256) return;

  if (FPrinter.MaxExtent != -1 && FWarningOnPaperSize && !ComponentState().Contains(csLoading)) {
    // Works like SetWidthInch, but the heights are in the upper 16 bits of the extents.
    int MinH = (FPrinter.MinExtent >> 16) & 0xFFFF, MaxH = (FPrinter.MaxExtent >> 16) & 0xFFFF;
    int H = int(V * 2.54);
    if ((H < MinH || H > MaxH) && qxfw::ShowConfirm("", ReportMsg(warnHeightInchInvalid), 0))
      FHeightInch = int((H < MinH ? MinH : MaxH) * kMmTenthToInch);
  }
  ApplyPaper(256);
  PaperChangedBySelf(FDefaultPaperSize, FWidthInch, V);
}

void TVisualReport::SetColumns(int V) {
  if (V < 1) V = 1; // a column count below 1 counts as 1
  if (V == FColumns) return;
  FColumns = V;
  // Width includes the designer's 20 extra pixels, which do not belong to the columns.
  int W = Width() - (ComponentState().Contains(csDesigning) ? 20 : 0);
  FColumnWidth = W / V;
}

void TVisualReport::SetDataSet(TQXDataset* V) {
  if (V == FDataSet) return;
  FDataSet = V;
  // Asks to be told when the dataset is destroyed, so that Notification can clear the pointer.
  if (V) V->FreeNotification(this);
}

void TVisualReport::SetRangeFrom(TQXMacroObject* V) { AssignMacro(FRangeFrom, V); }
void TVisualReport::SetRangeTo(TQXMacroObject* V) { AssignMacro(FRangeTo, V); }
void TVisualReport::SetAfterCal(TQXMacroObject* V) { AssignMacro(FAfterCal, V); }
void TVisualReport::SetBeforeCal(TQXMacroObject* V) { AssignMacro(FBeforeCal, V); }
void TVisualReport::SetInitFun(TQXMacroObject* V) { AssignMacro(FInitFun, V); }
void TVisualReport::SetAfterPreView(TQXMacroObject* V) { AssignMacro(FAfterPreView, V); }
bool TVisualReport::InitFunStored() const { return HasSource(FInitFun); }
bool TVisualReport::AfterPreViewStored() const { return HasSource(FAfterPreView); }

// Clears each reference to a component that is being destroyed. A new field that points to another
// component needs a line here, or it is left dangling.
void TVisualReport::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FDataSet) FDataSet = nullptr;
  if (FPageForm && AComponent == static_cast<TComponent*>(FPageForm)) FPageForm = nullptr;
  if (FShadow && AComponent == static_cast<TComponent*>(FShadow)) FShadow = nullptr;
  if (AComponent == FDetail) FDetail = nullptr;
  if (AComponent == FDetailBreak) FDetailBreak = nullptr;
  if (AComponent == FPageHeader) FPageHeader = nullptr;
  if (AComponent == FPageFooter) FPageFooter = nullptr;
  if (AComponent == FReportHeader) FReportHeader = nullptr;
  if (AComponent == FReportFooter) FReportFooter = nullptr;
}

void TVisualReport::DefineProperties(TFiler* Filer) {
  TCustomControl::DefineProperties(Filer);
  // Reads the number into FVersion, where Loaded uses it to recognise older streams; writing puts
  // out 65536, so a report saved again is no longer converted.
  Filer->DefineProperty(
      "Version", [this](TReader* R) { FVersion = R->ReadInteger(); }, [](TWriter* W) { W->WriteInteger(65536); }, true);
}

void TVisualReport::Loaded() {
  TCustomControl::Loaded();
  // The page range of a saved report is not kept: a loaded report starts with all pages from 1 to
  // 9999.
  FFromPage = 1;
  FToPage = 9999;
  if (Cursor() == 5 || Cursor() == crHandPoint) SetCursor(crDefault);
  // In streams below version 65536 the AfterCal text belongs in BeforeCal. It is moved there
  // unless BeforeCal has a text of its own, and AfterCal is emptied in both cases.
  if (FVersion < 65536) {
    if (FBeforeCal->GetSource().empty()) FBeforeCal->SetSource(FAfterCal->GetSource());
    FAfterCal->SetSource("");
  }
  // Properties arrive one by one during loading, so the page is computed again once paper, size,
  // orientation and columns are all known.
  ApplyPaper(FPaperCodeInUse);
}

// A zoom set directly ends the fit mode, and must do so before LayoutPreview, which would
// otherwise size the page from the box. FFitting marks a call from ApplyFit, where the mode has to
// stay. An unchanged or non-positive value is ignored.
void TVisualReport::SetDispPercent(int V) {
  if (V == FDispPercent || V <= 0) return;
  FDispPercent = V;
  FZoomChanged = true;
  if (!FFitting) FFitPage = FFitWidth = false;
  LayoutPreview();
  if (!FFitting) FFitPage = FFitWidth = false;
}

int TVisualReport::ScreenFontHeight(TFont& Font) {
  TCanvas C;
  C.Font().Assign(Font);
  return C.GetTextMetrics().tmHeight;
}

int TVisualReport::ScreenTextWidth(TFont& Font, const std::string& Text) {
  TCanvas C;
  C.Font().Assign(Font);
  return C.TextWidth(Text);
}

// ---- Preview geometry ----

TScrollBox* TVisualReport::PreviewBox() const { return dynamic_cast<TScrollBox*>(Parent()); }

void TVisualReport::FullPage() { ApplyFit(true); }
void TVisualReport::FullWidth() { ApplyFit(false); }

// The zoom of the whole page (from the box's height) or the page width (from its width), less a
// scroll bar; the fit mode stays on.
void TVisualReport::ApplyFit(bool WholePage) {
  TScrollBox* Box = PreviewBox();
  int Extent = WholePage ? FPageHeight : FColumnWidth * FColumns;
  if (!Box || Extent <= 0) return;
  // With a box 617 high, a bar of 17 and a page of 1122, this gives 53 percent.
  int Percent = int(((WholePage ? Box->Height() : Box->Width()) - TScrollBox::BarSize) * 100.0 / Extent);
  FFitPage = WholePage;
  FFitWidth = !WholePage;
  FFitting = true;
  // SetDispPercent returns at once for an unchanged value, so the layout for the new fit mode is
  // started here.
  if (Percent == FDispPercent) {
    FZoomChanged = true;
    LayoutPreview();
  } else if (Percent > 0) {
    SetDispPercent(Percent);
  }
  FFitting = false;
}

void TVisualReport::RefitPreview() {
  // Set first, so that LayoutPreview draws the page image again even if the zoom turns out the
  // same.
  FResized = true;
  if (FFitPage)
    FullPage();
  else if (FFitWidth)
    FullWidth();
  else
    LayoutPreview();
}

// Places the page, its shadow and the scroll ranges in the scroll box. The page keeps 10 pixels
// free on each side (the 20 in the tests), a further 4 are taken off the box, and a range of 0
// means no scrolling that way.
void TVisualReport::LayoutPreview() {
  TScrollBox* Box = PreviewBox();
  if (!Box || ComponentState().Contains(csDesigning) || FPageHeight <= 0) return;
  const int CW = Box->Width(), CH = Box->Height(), VS = TScrollBox::BarSize, HS = TScrollBox::BarSize;
  const int PageW = FColumnWidth * FColumns;
  TControlScrollBar *H = Box->HorzScrollBar(), *V = Box->VertScrollBar();
  // Scrolling is switched off and set back to the start first, so that the new bounds are not
  // shifted by an old scroll position.
  Box->SetAutoScroll(false);
  H->SetPosition(0);
  V->SetPosition(0);
  int Percent = FDispPercent;
  // The fit modes compute their own percentage from the box and leave FDispPercent as it is.
  if (FFitPage) Percent = int((CH - 24) * 100.0 / FPageHeight);
  if (FFitWidth) Percent = int((CW - 24) * 100.0 / PageW);
  int Hgt = int(FPageHeight * Percent * 0.01), Wid = int(PageW * Percent * 0.01);
  int L = 10, T = 10, HRange = 0, VRange = 0;
  if (FFitPage) {
    Hgt = CH - 24;
    T = 10;
    // The page is too wide at full height, so it is tried again with room for a horizontal bar.
    // For a 793 x 1122 page, a box 430 x 624 and a bar of 17, the width drops from 420 to 404 and
    // now fits, at L = 11 and T = 18. In a box 420 wide it still does not fit, and HRange becomes
    // 424.
    if (CW - 4 < Wid + 20) {
      Percent = int((CH - VS - 24) * 100.0 / FPageHeight);
      Hgt -= VS;
      Wid = int(PageW * Percent * 0.01);
      if (CW - 4 < Wid + 20) {
        HRange = Wid + 20;
        L = 10;
      } else {
        T = VS / 2 + T;
        L = (CW - Wid - 4) / 2;
      }
    } else {
      L = (CW - 4 - Wid) / 2;
    }
  } else if (FFitWidth) {
    Wid = CW - 24;
    L = 10;
    // The same second try with the directions exchanged: a page too tall at full width gives up
    // the width of a vertical bar, and scrolls if it is still too tall.
    if (CH - 4 < Hgt + 20) {
      Percent = int((CW - HS - 24) * 100.0 / PageW);
      Wid -= HS;
      Hgt = int(FPageHeight * Percent * 0.01);
      if (CH - 4 < Hgt + 20) {
        VRange = Hgt + 20;
        T = 10;
      } else {
        L = HS / 2 + L;
        T = (CH - Hgt - 4) / 2;
      }
    } else {
      T = (CH - 4 - Hgt) / 2;
    }
  } else {
    // A page that fits exactly counts as too large: in a box 500 wide, a page of 476 needs 496,
    // which is not below 496, and so gets a scroll range. The four cases below centre the page in
    // the direction that fits and start it at 10 in the other.
    bool FitsH = Wid + 20 < CW - 4, Tall = Hgt + 20 >= CH - 4;
    if (!FitsH && Tall) {
      T = L = 10;
      VRange = Hgt + 20;
      HRange = Wid + 20;
    } else if (FitsH && Tall) {
      T = 10;
      VRange = Hgt + 20;
      L = (CW - Wid - HS - 4) / 2;
    } else if (FitsH) {
      T = (CH - Hgt - VS - 4) / 2;
      L = (CW - Wid - HS - 4) / 2;
    } else {
      L = 10;
      HRange = Wid + 20;
      T = (CH - Hgt - VS - 4) / 2;
    }
  }
  SetBounds(L, T, Wid, Hgt);
  H->SetRange(HRange);
  V->SetRange(VRange);
  // The shadow: one shape of the form behind the page.
  if (!FShadow) {
    // The shape belongs to the report's owner if there is one and may be destroyed before the
    // report; the notification then clears FShadow.
    FShadow = new TShape(Owner() ? Owner() : this);
    FShadow->FreeNotification(this);
    FShadow->SetParent(Box);
  }
  FShadow->SetBounds(L + 5, T + 5, Wid, Hgt);
  FShadow->Brush()->SetColor(clBlack);
  FShadow->Brush()->SetStyle(bsSolid);
  // Page and shadow are children of the same box, so the shadow has to go to the back or it would
  // cover the page.
  FShadow->SendToBack();
  // The image is drawn again only if there are pages and the zoom or size changed. The flags are
  // cleared inside, so a change made before the first page exists is remembered until there is
  // one.
  if ((!PageFiles().empty() || FHeldPage > 0) && (FZoomChanged || FResized)) {
    ResizePreviewBitmap();
    RefreshPageImage();
    FZoomChanged = FResized = false;
  }
}

void TVisualReport::ResizePreviewBitmap() {
  if (!FPreviewBitmap) FPreviewBitmap = std::make_unique<TBitmap>();
  // At least 1 x 1, since the control may have no width or height yet.
  FPreviewBitmap->SetSize(std::max(1, Width()), std::max(1, Height()));
}

void TVisualReport::RefreshPageImage() {
  if (!FPreviewBitmap) return;
  // The requested page is produced first, but not while the report still needs preparation.
  if (!FNeedsPreparation && FRequestedPage > 0) ProducePage();
  TCanvas* C = FPreviewBitmap->Canvas();
  RenderPreview(C, TRect{0, 0, FPreviewBitmap->GetWidth(), FPreviewBitmap->GetHeight()});
}

void TVisualReport::Paint() {
  TCanvas* C = Canvas();
  if (ComponentState().Contains(csDesigning)) {
    C->Brush().SetColor(clBtnShadow);
    C->FillRect(ClientRect());
    if (TGraphic* G = FPicture->GetGraphic(); G && !G->GetEmpty()) C->StretchDraw(DesignPictureRect(), G);
    return;
  }
  // The bitmap must have exactly the control's size, as it is copied unscaled; after a change of
  // bounds it is made and drawn anew.
  if (!FPreviewBitmap || FPreviewBitmap->GetWidth() != Width() || FPreviewBitmap->GetHeight() != Height()) {
    ResizePreviewBitmap();
    RefreshPageImage();
  }
  C->Draw(0, 0, FPreviewBitmap.get());
  // A picture that is not part of the pages shows over the page on the screen only.
  if (!FPrintPicture) DrawBackgroundPicture(C);
}

// ---- Published properties ----

QX_IMPLEMENT_CLASS(EReportError, "visrep")

QX_BEGIN_CLASS(TVisualReport, "visrep")
b.Property("PaperSize", &TVisualReport::PaperSize, &TVisualReport::SetPaperSize).Stored(false);
b.Property("WarningOnPaperSize", &TVisualReport::WarningOnPaperSize, &TVisualReport::SetWarningOnPaperSize)
    .Default(true);
b.Property("DefaultPrinter", &TVisualReport::DefaultPrinter, &TVisualReport::SetDefaultPrinter);
b.Property("DefaultPaperSize", &TVisualReport::DefaultPaperSize, &TVisualReport::SetDefaultPaperSize).NoDefault();
b.Property("ReportHeaderPrior", &TVisualReport::ReportHeaderPrior, &TVisualReport::SetReportHeaderPrior).NoDefault();
b.Property("ReportFooterPrior", &TVisualReport::ReportFooterPrior, &TVisualReport::SetReportFooterPrior).NoDefault();
b.Property("BlankSpace", &TVisualReport::BlankSpace, &TVisualReport::SetBlankSpace).NoDefault();
b.Property("RangeFrom", &TVisualReport::RangeFrom, &TVisualReport::SetRangeFrom);
b.Property("RangeTo", &TVisualReport::RangeTo, &TVisualReport::SetRangeTo);
b.Property("AfterCal", &TVisualReport::AfterCal, &TVisualReport::SetAfterCal);
b.Property("BeforeCal", &TVisualReport::BeforeCal, &TVisualReport::SetBeforeCal);
PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
b.Property("DataSet", &TVisualReport::DataSet, &TVisualReport::SetDataSet);
b.Property("Detail", &TVisualReport::Detail, &TVisualReport::SetDetail);
b.Property("FixedDetails", &TVisualReport::FixedDetails, &TVisualReport::SetFixedDetails).NoDefault();
b.Property("MaxDetails", &TVisualReport::MaxDetails, &TVisualReport::SetMaxDetails).NoDefault();
b.Property("Columns", &TVisualReport::Columns, &TVisualReport::SetColumns).NoDefault();
b.Property("DetailCount", &TVisualReport::DetailCount, &TVisualReport::SetDetailCount).NoDefault();
b.Property("DetailBreak", &TVisualReport::DetailBreak, &TVisualReport::SetDetailBreak);
b.Property("PageFooter", &TVisualReport::PageFooter, &TVisualReport::SetPageFooter);
b.Property("PageHeader", &TVisualReport::PageHeader, &TVisualReport::SetPageHeader);
b.Property("ReportFooter", &TVisualReport::ReportFooter, &TVisualReport::SetReportFooter);
b.Property("ReportHeader", &TVisualReport::ReportHeader, &TVisualReport::SetReportHeader);
b.Property("Orientation", &TVisualReport::Orientation, &TVisualReport::SetOrientation).NoDefault();
// Not stored, as the page number belongs to a run and not to the saved report.
b.Property("PageNumber", &TVisualReport::PageNumber, &TVisualReport::SetPageNumber).Stored(false);
b.Property("ReportTitle", &TVisualReport::ReportTitle, &TVisualReport::SetReportTitle);
b.Property("DispPercent", &TVisualReport::DispPercent, &TVisualReport::SetDispPercent).NoDefault();
b.Property("WidthInch", &TVisualReport::WidthInch, &TVisualReport::SetWidthInch).NoDefault();
b.Property("HeightInch", &TVisualReport::HeightInch, &TVisualReport::SetHeightInch).NoDefault();
b.Property("MarginLeft", &TVisualReport::MarginLeft, &TVisualReport::SetMarginLeft).NoDefault();
b.Property("MarginTop", &TVisualReport::MarginTop, &TVisualReport::SetMarginTop).NoDefault();
b.Property("MarginRight", &TVisualReport::MarginRight, &TVisualReport::SetMarginRight).NoDefault();
b.Property("MarginBottom", &TVisualReport::MarginBottom, &TVisualReport::SetMarginBottom).NoDefault();
b.Property("ShowFaxDialog", &TVisualReport::ShowFaxDialog, &TVisualReport::SetShowFaxDialog).NoDefault();
b.Property("DisplayProgress", &TVisualReport::DisplayProgress, &TVisualReport::SetDisplayProgress).NoDefault();
b.Property("CalTotalPages", &TVisualReport::CalTotalPages, &TVisualReport::SetCalTotalPages).NoDefault();
b.Property("JobPages", &TVisualReport::JobPages, &TVisualReport::SetJobPages).NoDefault();
b.Property("Copies", &TVisualReport::Copies, &TVisualReport::SetCopies).NoDefault();
b.Property("FromPage", &TVisualReport::FromPage, &TVisualReport::SetFromPage).NoDefault();
b.Property("ToPage", &TVisualReport::ToPage, &TVisualReport::SetToPage).NoDefault();
b.Property("ColumnOrientation", &TVisualReport::ColumnOrientation, &TVisualReport::SetColumnOrientation).NoDefault();
b.Property("PrintPicture", &TVisualReport::PrintPicture, &TVisualReport::SetPrintPicture).NoDefault();
b.Property("Stretch", &TVisualReport::Stretch, &TVisualReport::SetStretch).Default(false);
b.Property("Picture", &TVisualReport::Picture, &TVisualReport::SetPicture);
// SetPicture fills in the picture's own size, so the default of 0 stands for a report whose size
// was never set.
b.Property("PictureWidth", &TVisualReport::PictureWidth, &TVisualReport::SetPictureWidth).Default(0);
b.Property("PictureHeight", &TVisualReport::PictureHeight, &TVisualReport::SetPictureHeight).Default(0);
b.Property("BufferOption", &TVisualReport::BufferOption, &TVisualReport::SetBufferOption).NoDefault();
b.Property("DispRecordProgress", &TVisualReport::DispRecordProgress, &TVisualReport::SetDispRecordProgress).NoDefault();
b.Property("CellWidth", &TVisualReport::CellWidth, &TVisualReport::SetCellWidth).Default(30);
b.Property("CellHeight", &TVisualReport::CellHeight, &TVisualReport::SetCellHeight).Default(15);
// The macro is written only if it has a source text; InitFunStored decides, and AfterPreViewStored
// does the same for the next property.
b.Property("InitFun", &TVisualReport::InitFun, &TVisualReport::SetInitFun).Stored(&TVisualReport::InitFunStored);
b.Property("AfterPreView", &TVisualReport::AfterPreView, &TVisualReport::SetAfterPreView)
    .Stored(&TVisualReport::AfterPreViewStored);
QX_END_CLASS(TVisualReport)

} // namespace qxreports
