// The report engine (unit visrep): the report control TVisualReport with its bands, sub-bands,
// movable panels and groups, the run that turns bands and records into pages, the page store
// (one display list per page, kept in page files by BufferOption), preview geometry, printer
// and paper, and printing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/qxmacobj.h"
#include "ui/controls.h"
#include "ui/displaylist.h"
#include "ui/printers.h"

class TQXDataset;
class TDataSource;
class TDataSet;
class TPicture;
class TGraphic;
class TScrollBox;
class TShape;

namespace qxreports {

using qxhost::TQXMacroObject;

QX_ENUM(TPanelalign, AlpNone, AlpTop);
QX_ENUM(TColumnOrientation, oHorizontal, oVertical);
QX_ENUM(TBufferType, bfNone, bfAll, bfAuto);
QX_ENUM(TPaperSize, psA4, psLetter, psB4, psA5, psA3, psB5, psDefined);
QX_EXCEPTION(EReportError, Exception);

class TVisualReport;
class TQXGroup;
class TQXGroupHeader;
class TQXRptSum;
class TQXRptVariable;

// The hooks band rendering calls (unpublished method pointers of a band).
using TBandDrawHook = std::function<void(TCanvas*, const TRect&, double Rate, double DispPercent)>;
using TBandBeforePrintHook = std::function<void(TCanvas*, const TRect&, double Rate, bool& Print)>;
using TBandAfterPrintHook = std::function<void(TCanvas*, const TRect&, double Rate)>;
using TOnGetKey = std::function<void(TComponent* Group, std::string& Value)>;

// Base of every band.
class TRptPanel : public TCustomControl {
  QX_CLASS(TRptPanel, TCustomControl)
  explicit TRptPanel(TComponent* AOwner);

  TPenStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TPenStyle V);
  int PenSize() const { return FPenSize; }
  void SetPenSize(int V);
  bool ShowGrid() const { return FShowGrid; }
  void SetShowGrid(bool V);
  TVisualReport* Report() const;

  bool Growing = false; // run mark: holds a memo printing all its lines or a sub-band
  TBandDrawHook OnDrawHook;
  TBandBeforePrintHook BeforePrintHook;
  TBandAfterPrintHook AfterPrintHook;

 protected:
  void Paint() override;

 private:
  TPenStyle FBorderStyle = psClear;
  int FPenSize = 1;
  bool FShowGrid = true;
  bool FParentWarned = false; // the warning of a band outside a report, shown once
};

// A band with print condition and the macros around its rendering.
class TQXRptPanel : public TRptPanel {
  QX_CLASS(TQXRptPanel, TRptPanel)
  explicit TQXRptPanel(TComponent* AOwner);

  TPanelalign Aligns() const { return FAligns; }
  void SetAligns(TPanelalign V) { FAligns = V; }
  TQXMacroObject* When() const { return FWhen; }
  void SetWhen(TQXMacroObject* V);
  TQXMacroObject* Init() const { return FInit; }
  void SetInit(TQXMacroObject* V);
  TQXMacroObject* Out() const { return FOut; }
  void SetOut(TQXMacroObject* V);
  bool WhenStored() const;
  bool InitStored() const;
  bool OutStored() const;

  uint8_t BandKind = 0;
  bool WhenFailed = false;
  virtual void ResetRunFlags() { WhenFailed = false; }

 private:
  TPanelalign FAligns = AlpTop;
  TQXMacroObject* FWhen;
  TQXMacroObject* FInit;
  TQXMacroObject* FOut;
};

class TQXGroupHeader : public TQXRptPanel {
  QX_CLASS(TQXGroupHeader, TQXRptPanel)
  explicit TQXGroupHeader(TComponent* AOwner);
  ~TQXGroupHeader() override;

  TQXGroup* Group() const { return FGroup; }
  int Level() const;
  void SetLevel(int V);
  std::string Datafield() const;
  void SetDatafield(const std::string& V);
  TQXDataset* dataset() const;
  void Setdataset(TQXDataset* V);
  TQXMacroObject* Groupby() const;
  void SetGroupby(TQXMacroObject* V);
  bool GroupbyStored() const;
  bool NewPage() const { return FNewPage; }
  void SetNewPage(bool V);
  bool PaintnewPage() const { return FPaintNewPage; }
  void SetPaintnewPage(bool V);

  bool GroupbyFailed = false;
  int NewPagePage = 0; // page offset of a group that began on a new page
  void ResetRunFlags() override {
    TQXRptPanel::ResetRunFlags();
    GroupbyFailed = false;
  }

 private:
  TQXGroup* FGroup;
  bool FNewPage = false, FPaintNewPage = false;
};

class TQXGroupFooter : public TQXRptPanel {
  QX_CLASS(TQXGroupFooter, TQXRptPanel)
  explicit TQXGroupFooter(TComponent* AOwner);
  TQXGroupHeader* Header() const { return FHeader; }
  void SetHeader(TQXGroupHeader* V);

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TQXGroupHeader* FHeader = nullptr;
};

class TQXPageHeader : public TQXRptPanel {
  QX_CLASS(TQXPageHeader, TQXRptPanel)
  explicit TQXPageHeader(TComponent* AOwner);
};

class TQXPageDetail : public TQXRptPanel {
  QX_CLASS(TQXPageDetail, TQXRptPanel)
  explicit TQXPageDetail(TComponent* AOwner);
  int Columns() const { return FColumns; }
  void SetColumns(int V);
  TColumnOrientation ColumnOrientation() const { return FColumnOrientation; }
  void SetColumnOrientation(TColumnOrientation V);
  bool Moved = false; // moved to a new page and tried again

 private:
  int FColumns = 1;
  TColumnOrientation FColumnOrientation = oHorizontal;
};

class TQXPageFooter : public TQXRptPanel {
  QX_CLASS(TQXPageFooter, TQXRptPanel)
  explicit TQXPageFooter(TComponent* AOwner);
};

// Report header and footer: once, or once per record of their own data set.
class TQXReportBand : public TQXRptPanel {
  QX_CLASS(TQXReportBand, TQXRptPanel)
  explicit TQXReportBand(TComponent* AOwner);
  TQXDataset* DataSet() const { return FDataSet; }
  void SetDataSet(TQXDataset* V);

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TQXDataset* FDataSet = nullptr;
};

class TQXReportHeader : public TQXReportBand {
  QX_CLASS(TQXReportHeader, TQXReportBand)
  explicit TQXReportHeader(TComponent* AOwner);
};

class TQXReportFooter : public TQXReportBand {
  QX_CLASS(TQXReportFooter, TQXReportBand)
  explicit TQXReportFooter(TComponent* AOwner);
};

class TQXMoveablePanel;

// Base of the sub-bands: a band inside a band, printed once or once per record of a data set.
class TRptSubPanel : public TRptPanel {
  QX_CLASS(TRptSubPanel, TRptPanel)
  explicit TRptSubPanel(TComponent* AOwner);
  int DetailCount() const { return FDetailCount; }
  void SetDetailCount(int V) { FDetailCount = V; }
  bool Moveable() const { return FMoveable; }
  void SetMoveable(bool V) { FMoveable = V; }

 private:
  int FDetailCount = 0;
  bool FMoveable = false;
};

class TQXRptSubPanel : public TRptSubPanel {
  QX_CLASS(TQXRptSubPanel, TRptSubPanel)
  explicit TQXRptSubPanel(TComponent* AOwner);
  TQXDataset* DataSet() const { return FDataSet; }
  void SetDataSet(TQXDataset* V);
  TQXMacroObject* Groupby() const { return FGroupby; }
  void SetGroupby(TQXMacroObject* V);
  TQXMacroObject* Init() const { return FInit; }
  void SetInit(TQXMacroObject* V);
  TQXMacroObject* Out() const { return FOut; }
  void SetOut(TQXMacroObject* V);
  TQXMacroObject* When() const { return FWhen; }
  void SetWhen(TQXMacroObject* V);
  bool MoveDown() const { return FMoveDown; }
  void SetMoveDown(bool V) { FMoveDown = V; }
  TQXMoveablePanel* MoveablePanel() const { return FMoveablePanel; }
  void SetMoveablePanel(TQXMoveablePanel* V);
  bool GroupbyStored() const;
  bool InitStored() const;
  bool OutStored() const;
  bool WhenStored() const;

  // Run marks: totals of the movable panels wait for this sub-band's records; expression
  // failures; the first record of a pass; where the sub-band last ended.
  bool SumsPending = false, WhenFailed = false, GroupbyFailed = false, FirstRecord = false;
  int EndPage = 0, EndY = 0;
  void ResetRunFlags() { WhenFailed = GroupbyFailed = false; }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TQXDataset* FDataSet = nullptr;
  TQXMacroObject *FGroupby, *FInit, *FOut, *FWhen;
  bool FMoveDown = false;
  TQXMoveablePanel* FMoveablePanel = nullptr;
};

// An area inside a sub-band that moves down with the growing items above it.
class TQXMoveablePanel : public TCustomControl {
  QX_CLASS(TQXMoveablePanel, TCustomControl)
  explicit TQXMoveablePanel(TComponent* AOwner);
  TQXMacroObject* When() const { return FWhen; }
  void SetWhen(TQXMacroObject* V);
  bool WhenStored() const;

  bool WhenFailed = false;
  bool SkipMark = true; // clear: the next print test answers False once
  int EndPage = 0, EndY = 0;
  void ResetRunFlags() { WhenFailed = false; }

 protected:
  void Paint() override;

 private:
  TQXMacroObject* FWhen;
};

// The group object: decides group breaks by its key.
class TRptGroup : public TCustomControl {
  QX_CLASS(TRptGroup, TCustomControl)
  explicit TRptGroup(TComponent* AOwner);

  int GroupCount = 0;
  int DetailCount() const { return FDetailCount; }
  void SetDetailCount(int V) { FDetailCount = V; }
  int PageNumber() const { return FPageNumber; }
  void SetPageNumber(int V) { FPageNumber = V; }
  TRptPanel* HeaderPanel() const { return FHeaderPanel; }
  void SetHeaderPanel(TRptPanel* V) { FHeaderPanel = V; }
  TRptPanel* FooterPanel() const { return FFooterPanel; }
  void SetFooterPanel(TRptPanel* V) { FFooterPanel = V; }
  TRptPanel* BeforePanel() const { return FBeforePanel; }
  void SetBeforePanel(TRptPanel* V) { FBeforePanel = V; }
  TRptPanel* AfterPanel() const { return FAfterPanel; }
  void SetAfterPanel(TRptPanel* V) { FAfterPanel = V; }
  bool MultiKey() const { return FMultiKey; }
  void SetMultiKey(bool V) { FMultiKey = V; }
  virtual std::string DataField() const { return FDataField; }
  virtual void SetDataField(const std::string& V) { FDataField = V; }
  int Level() const { return FLevel; }
  void SetLevel(int V);
  bool NewPage() const { return FNewPage; }
  void SetNewPage(bool V) { FNewPage = V; }
  bool PaintNewPage() const { return FPaintNewPage; }
  void SetPaintNewPage(bool V) { FPaintNewPage = V; }
  TOnGetKey OnGetKey;

  // The key of the current record; raises EReportError for a field the data set lacks.
  virtual void GetKey(std::string& Value);
  bool AnyBand() const { return FHeaderPanel || FFooterPanel || FBeforePanel || FAfterPanel; }

  // Run marks.
  bool Changed = false, HeaderRepeated = false, JustStarted = false;

 protected:
  // The key from the ";"-separated field list of DataSet.
  std::string FieldListKey(TDataSet* DataSet, const std::string& List);

 private:
  int FDetailCount = 0, FPageNumber = 1;
  TRptPanel *FHeaderPanel = nullptr, *FFooterPanel = nullptr, *FBeforePanel = nullptr, *FAfterPanel = nullptr;
  bool FMultiKey = false;
  std::string FDataField;
  int FLevel = 0;
  bool FNewPage = false, FPaintNewPage = false;
};

class TQXGroup : public TRptGroup {
  QX_CLASS(TQXGroup, TRptGroup)
  explicit TQXGroup(TComponent* AOwner);
  ~TQXGroup() override;
  TQXDataset* DataSet() const { return FDataSet; }
  void SetDataSet(TQXDataset* V);
  TQXMacroObject* Groupby() const { return FGroupby; }
  void SetGroupby(TQXMacroObject* V);
  void GetKey(std::string& Value) override;

  // Nesting of groups over data sets of their own (group mode 2), built by each run.
  std::vector<TQXGroup*> ChildGroups;
  TQXGroup* ParentGroup = nullptr;
  bool SameDataSetChild = false; // a child walks this group's own data set
  bool OutsideBody = false;      // the group prints its header or footer, not its body
  std::string CurrentKey;        // the key of the group value being printed

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TQXDataset* FDataSet = nullptr;
  TQXMacroObject* FGroupby;
};

// Paper of the printer object: Windows code and size in 1/10 mm.
struct TPaperRec {
  int Code = 0;
  int Width = 0, Height = 0;
};

// The printer the report lays out for, or the built-in list at 600 dpi ("None").
struct TPrinterObject {
  std::vector<TPaperRec> Papers;
  int MinExtent = -1, MaxExtent = -1; // low 16 bits width, high 16 bits height (1/10 mm)
  int XDpi = 600, YDpi = 600;
};

// A total-pages text waiting for the page count (bfAll).
struct TTotalPageObject {
  TRect Rect;
  TQXRptVariable* Variable = nullptr;
};

// What the report asks of the report form it sits on (the page-count display and the
// form's run-time controls); the form fills it in.
struct IReportFormLink {
  virtual ~IReportFormLink() = default;
  virtual void TotalPagesChanged(int TotalPages) = 0;
  virtual void DisableControls() = 0;
  // The preview's mouse: the tool bar's zoom and drag buttons (0 none, 1 zoom, 2 drag) and its
  // zoom list stepping on to the next ratio.
  // -1: the form has no tool bar (its page-control panel's marks on the report decide).
  virtual int ToolBarMouseMode() { return -1; }
  virtual void AdvanceRatio() {}
};

// The zoom cursor of the preview: screen cursor 5, registered with the report control's window.
constexpr TCursor crReportZoom = 5;

// What band rendering hands to an export running over the pages, item by item as it draws them:
// the RTF document (AddRtf...) and the export grid of the HTML, spreadsheet and text exports
// (Export...). The report form's exports fill it in; every call does nothing unless overridden.
// Page is the page the item is drawn on.
struct IReportExportSink {
  virtual ~IReportExportSink() = default;
  // Texts: a label or field, a computed control (total, variable), a memo's text, a detail title.
  virtual void AddRtfLabelItem(TControl*, const TRect&, const std::string&, int) {}
  virtual void AddRtfControlItem(TControl*, const TRect&, const std::string&, int) {}
  virtual void AddRtfMemoItem(TControl*, const TRect&, int, const std::string&) {}
  virtual void AddRtfTitleItem(TControl*, const TRect&, TAlignment, const std::string&, int) {}
  // A band's outline, a shape, a line, a detail line.
  virtual void AddRtfBandFrame(TControl*, const TRect&, int) {}
  virtual void AddRtfShapeItem(TControl*, const TRect&, int) {}
  virtual void AddRtfLine(int, TPenStyle, int, TColor, const TRect&, int) {}
  virtual void AddRtfDetailLine(int, TPenStyle, TColor, const TRect&, int) {}
  // Pictures: an image's picture (with its border and stretch flags); a chart and a bar code as
  // enhanced metafiles of the item's size.
  virtual void AddRtfImage(TControl*, bool, const TRect&, TGraphic*, bool, int) {}
  virtual void AddRtfChart(TControl*, const TRect&, const std::string&, int) {}
  virtual void AddRtfBarCodePicture(TControl*, const TRect&, const std::string&, int) {}
  // The export grid: a control's text or picture cell, one column of a detail title or line.
  virtual void ExportControlText(TControl*, const TRect&, const std::string&, int) {}
  virtual void ExportDetailTitle(TControl*, const TRect&, TAlignment, const std::string&, int) {}
  virtual void ExportPicture(TControl*, const TRect&, int) {}
};

class TVisualReport : public TCustomControl {
  QX_CLASS(TVisualReport, TCustomControl)
  explicit TVisualReport(TComponent* AOwner);
  ~TVisualReport() override;

  // ---- Published settings ----
  TPaperSize PaperSize() const { return FPaperSize; }
  void SetPaperSize(TPaperSize V) { FPaperSize = V; }
  bool WarningOnPaperSize() const { return FWarningOnPaperSize; }
  void SetWarningOnPaperSize(bool V) { FWarningOnPaperSize = V; }
  std::string DefaultPrinter() const { return FDefaultPrinter; }
  void SetDefaultPrinter(const std::string& V);
  int DefaultPaperSize() const { return FDefaultPaperSize; }
  void SetDefaultPaperSize(int V);
  bool ReportHeaderPrior() const { return FReportHeaderPrior; }
  void SetReportHeaderPrior(bool V) { FReportHeaderPrior = V; }
  bool ReportFooterPrior() const { return FReportFooterPrior; }
  void SetReportFooterPrior(bool V) { FReportFooterPrior = V; }
  bool BlankSpace() const { return FBlankSpace; }
  void SetBlankSpace(bool V) { FBlankSpace = V; }
  TQXMacroObject* RangeFrom() const { return FRangeFrom; }
  void SetRangeFrom(TQXMacroObject* V);
  TQXMacroObject* RangeTo() const { return FRangeTo; }
  void SetRangeTo(TQXMacroObject* V);
  TQXMacroObject* AfterCal() const { return FAfterCal; }
  void SetAfterCal(TQXMacroObject* V);
  TQXMacroObject* BeforeCal() const { return FBeforeCal; }
  void SetBeforeCal(TQXMacroObject* V);
  TQXDataset* DataSet() const { return FDataSet; }
  void SetDataSet(TQXDataset* V);
  TRptPanel* Detail() const { return FDetail; }
  void SetDetail(TRptPanel* V) { FDetail = V; }
  int FixedDetails() const { return FFixedDetails; }
  void SetFixedDetails(int V) { FFixedDetails = V; }
  int MaxDetails() const { return FMaxDetails; }
  void SetMaxDetails(int V) { FMaxDetails = V; }
  int Columns() const { return FColumns; }
  void SetColumns(int V);
  int DetailCount() const { return FDetailCount; }
  void SetDetailCount(int V) { FDetailCount = V; }
  TRptPanel* DetailBreak() const { return FDetailBreak; }
  void SetDetailBreak(TRptPanel* V) { FDetailBreak = V; }
  TRptPanel* PageFooter() const { return FPageFooter; }
  void SetPageFooter(TRptPanel* V) { FPageFooter = V; }
  TRptPanel* PageHeader() const { return FPageHeader; }
  void SetPageHeader(TRptPanel* V) { FPageHeader = V; }
  TRptPanel* ReportFooter() const { return FReportFooter; }
  void SetReportFooter(TRptPanel* V) { FReportFooter = V; }
  TRptPanel* ReportHeader() const { return FReportHeader; }
  void SetReportHeader(TRptPanel* V) { FReportHeader = V; }
  TPrinterOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TPrinterOrientation V);
  int PageNumber() const;
  void SetPageNumber(int V);
  std::string ReportTitle() const { return FReportTitle; }
  void SetReportTitle(const std::string& V) { FReportTitle = V; }
  int DispPercent() const { return FDispPercent; }
  void SetDispPercent(int V);
  int WidthInch() const { return FWidthInch; }
  void SetWidthInch(int V);
  int HeightInch() const { return FHeightInch; }
  void SetHeightInch(int V);
  int MarginLeft() const { return FMarginLeft; }
  void SetMarginLeft(int V) { FMarginLeft = V; }
  int MarginTop() const { return FMarginTop; }
  void SetMarginTop(int V) { FMarginTop = V; }
  int MarginRight() const { return FMarginRight; }
  void SetMarginRight(int V) { FMarginRight = V; }
  int MarginBottom() const { return FMarginBottom; }
  void SetMarginBottom(int V) { FMarginBottom = V; }
  bool DisplayProgress() const { return FDisplayProgress; }
  void SetDisplayProgress(bool V) { FDisplayProgress = V; }
  bool CalTotalPages() const { return FCalTotalPages; }
  void SetCalTotalPages(bool V) { FCalTotalPages = V; }
  int JobPages() const { return FJobPages; }
  void SetJobPages(int V) { FJobPages = V; }
  int Copies() const { return FCopies; }
  void SetCopies(int V) { FCopies = V < 1 ? 1 : V; }
  int FromPage() const { return FFromPage; }
  void SetFromPage(int V) { FFromPage = V; }
  int ToPage() const { return FToPage; }
  void SetToPage(int V) { FToPage = V; }
  TColumnOrientation ColumnOrientation() const { return FColumnOrientation; }
  void SetColumnOrientation(TColumnOrientation V) { FColumnOrientation = V; }
  bool PrintPicture() const { return FPrintPicture; }
  void SetPrintPicture(bool V) { FPrintPicture = V; }
  // The background picture of every page: drawn into each new page with PrintPicture, else over
  // the preview only; at design time under the bands.
  TPicture* Picture() const { return FPicture.get(); }
  void SetPicture(TPicture* V); // takes the picture's size as PictureWidth and PictureHeight
  int PictureWidth() const { return FPictureWidth; }
  void SetPictureWidth(int V);
  int PictureHeight() const { return FPictureHeight; }
  void SetPictureHeight(int V);
  bool Stretch() const { return FStretch; }
  void SetStretch(bool V);
  // The picture on Canvas: over the printable area with Stretch, else at the margins at its
  // drawn size; for the preview (PrintPicture off) at the zoom.
  void DrawBackgroundPicture(TCanvas* Canvas);
  // Where the background picture lies at design time, in the report's client coordinates.
  TRect DesignPictureRect() const;
  TBufferType BufferOption() const { return FBufferOption; }
  void SetBufferOption(TBufferType V) { FBufferOption = V; }
  bool DispRecordProgress() const { return FDispRecordProgress; }
  void SetDispRecordProgress(bool V) { FDispRecordProgress = V; }
  int CellWidth() const { return FCellWidth; }
  void SetCellWidth(int V) { FCellWidth = V; }
  int CellHeight() const { return FCellHeight; }
  void SetCellHeight(int V) { FCellHeight = V; }
  bool ShowFaxDialog() const { return FShowFaxDialog; }
  void SetShowFaxDialog(bool V) { FShowFaxDialog = V; }
  bool Collate() const { return FCollate; }
  void SetCollate(bool V) { FCollate = V; }
  TNotifyEvent AfterCalcPages, BeforePrint, AfterPrint;

  // ---- Run ----
  void PrepareReport();
  void GeneratePages();
  void AbortRun();
  // The page store.
  void ProducePage();
  void BeginPageCanvas();
  void EndPageCanvas();
  void LoadPage(int Page);
  void DrawTotalPages();
  void DeleteTempFiles();
  // The page the page display list now holds (ProducePage), as a display list.
  const TDisplayList& PageList() const { return FPageList; }
  // Produces page Page (1-based) and answers its display list.
  const TDisplayList& Page(int PageNo);
  // The export run: BeginExportRun prepares the report when needed, saves the buffering, the
  // requested page and the export sink and makes Sink the one that hears; ExportPage generates
  // page N once more without buffering; EndExportRun gives all three back and forgets the
  // continuations from the requested page on (those pages are produced again when shown).
  void BeginExportRun(IReportExportSink* Sink = nullptr);
  void ExportPage(int PageNo);
  void EndExportRun();
  // Page N as an enhanced metafile: read from its page file when it has one, else produced; the
  // requested page stays.
  std::string PageAsEmf(int PageNo);
  // Preview: the report shows a page; raises EReportError when the run stopped on a detail
  // band that never fits.
  void Preview();
  bool NextPage();
  void PreviousPage();
  // Printing FromPage..ToPage Copies times on Printer() (its OutputFileName for PDF).
  void Print();
  void PrintPage(int N);
  void ApplyPrinterSettings();
  // The print dialog: printer, paper, orientation, page range, copies and collation; a new
  // paper or orientation lays the report out again. False when cancelled.
  bool ShowPrintDialog();
  // WM_USER+213: a paper the printer in use lacks becomes A4.
  void RevalidatePaper();
  // The preview bitmap of the requested page at DispPercent.
  void RenderPreview(TCanvas* Target, const TRect& R);
  // Zoom to the whole page or the page width of the preview scroll box; the fit stays while
  // the box is resized (RefitPreview).
  void FullPage();
  void FullWidth();
  void RefitPreview();
  // Size and place the report in its preview scroll box at the zoom, with the shadow behind it.
  void LayoutPreview();
  bool FitPageMode() const { return FFitPage; }
  bool FitWidthMode() const { return FFitWidth; }
  // The page as the preview shows it (the report's size), and the shadow shape behind it.
  TBitmap* PreviewBitmap() const { return FPreviewBitmap.get(); }
  TShape* PreviewShadow() const { return FShadow; }
  void RefreshPageImage();
  void ResizePreviewBitmap();

  int TotalPages() const { return FTotalPages; }
  int CurrentPage() const { return FCurrentPage; }
  int RequestedPage() const { return FRequestedPage; }
  int PageWidth() const { return FPageWidth; }
  int PageHeight() const { return FPageHeight; }
  int ColumnWidth() const { return FColumnWidth; }
  bool Aborted() const { return FAborted; }
  // The run stopped on a detail band taller than the page body.
  bool DetailNeverFits() const { return FDetailNeverFits; }
  int StreamVersion() const { return FVersion; }
  const std::string& PrinterNameInUse() const { return FPrinterNameInUse; }
  int PaperCodeInUse() const { return FPaperCodeInUse; }
  const TPrinterObject& PrinterObject() const { return FPrinter; }
  // Page size in printer pixels (orientation applied).
  int PrinterPageWidth() const { return FPrinterPageWidth; }
  int PrinterPageHeight() const { return FPrinterPageHeight; }
  // The folder of the page files (private to the process) and the files in use.
  const std::string& TempFolder() const { return FTempFolder; }
  std::vector<std::string> PageFiles() const;
  // The current page's canvas while a page is drawn (nil when only counted).
  TCanvas* PageCanvas() const { return FPageCanvas.get(); }
  bool Printing() const { return FPrinting; }
  IReportFormLink* FormLink = nullptr;
  // The export running over the pages (nil when none); ExportSuppressed keeps it from hearing a
  // page drawn again for the preview.
  IReportExportSink* ExportSink = nullptr;

  // ---- The report form's expressions and preview mouse ----
  // InitFun runs after each preview of a page-control panel's form; AfterPreView after each
  // preview.
  TQXMacroObject* InitFun() const { return FInitFun; }
  void SetInitFun(TQXMacroObject* V);
  TQXMacroObject* AfterPreView() const { return FAfterPreView; }
  void SetAfterPreView(TQXMacroObject* V);
  bool InitFunStored() const;
  bool AfterPreViewStored() const;
  bool Generating() const { return FGenerating; }
  bool Producing() const { return FProducing; }
  void ClearFitModes() { FFitPage = FFitWidth = false; }
  void ClearAborted() { FAborted = false; }
  // Zoom clicks and drag scrolling set by the form's Zoom and Move (cleared by the panels).
  bool ZoomClickMode = false, DragScrollMode = false;
  bool DraggingPreview() const { return FDragging; }
  // The design-time stacking of the bands (also run by the window's alignment in design).
  void StackBands();
  bool ExportSuppressed = false;
  // Progress stage (4 idle) and text (Part of the run state).
  uint8_t ProgressStage = 4;
  std::string ProgressText;
  // The progress window: message 1238 shows and refreshes it (events are processed there, so
  // its [Esc] reaches the run), 1240 hides it.
  class TPageForm* PageForm() const {
    return FPageForm;
  }
  void ShowProgressWindow();
  void HideProgressWindow();

  // ---- Run state used by band placement and rendering ----
  int CurrentY = 0, BodyBottom = 0, PageFooterReserve = 0, ReportFooterReserve = 0;
  int ReportHeaderHeight = 0, PageHeaderHeight = 0, ReportHeaderPage = 0, ReportFooterPage = 0;
  int DetailsOnPage = 0, InnermostDetails = 0;
  int CurrentColumn = 1, ColumnTop = 0, LowestColumnY = 0;
  bool ColumnFull = false, BlankFill = false, BlankBand = false, Spanning = false;
  bool RenderAll = false, HeaderSuppress = false, PageHeaderPrinting = false, LastPageMark = false;
  bool ReportFooterMode = false, SkipOnce = false, PageMoved = false, Measuring = false;
  int LeftMargin = 0, TopMargin = 0, RightMargin = 0, BottomMargin = 0;
  std::vector<TQXGroup*> Groups;
  std::vector<std::string> Keys;
  std::vector<TQXPageFooter*> PageFooters;
  std::vector<bool> DeferredTotals;
  std::vector<int> PageEnds;
  std::vector<std::string> PageBottoms, PageStarts, FooterDone;
  std::vector<std::pair<int, TTotalPageObject>> TotalPageEntries; // sorted by page
  int SavedRow = -1, SavedCol = -1;

  // Operations of band placement and rendering.
  bool PrintBand(TRptPanel* Band, int Column);
  bool BreakPage();
  void PrintPageHeader(TCanvas* Canvas);
  void PrintPageFooter(TCanvas* Canvas);
  bool PrintReportBand(TRptPanel* Band);
  void RenderBand(TRptPanel* Band, int& Page, int Column);
  bool IsPrintable(TComponent* Obj);
  bool IsPageRendered(int N) const;
  bool IsPrintingPass() const { return FRequestedPage >= 0; }
  // 1: the groups break on the report's data set; 2: they walk data sets of their own.
  int GroupMode() const { return FGroupMode; }
  // Group mode 2: the walk of one nesting level, the detail records, the group headers
  // repeated on a new page and the totals of a record.
  bool PrintGroupsNested(const std::vector<TQXGroup*>& List);
  bool PrintDetailsNested();
  void RepeatGroupHeaders(const std::vector<TQXGroup*>& List);
  void AccumulateGroupSums(const std::vector<TQXGroup*>& List, TDataSet* Source, int Mode);
  void AccumulateRecordSums(const std::vector<TQXGroup*>& List, TDataSet* Source, int Mode);
  void ResetSum(TQXRptSum* Sum);
  void AccumulateSum(TQXRptSum* Sum);
  void RecordPageEnd();
  void RecordPageBottom();
  void AddPageStart(int Y, int Page);
  void ResetRunMarks();
  // Bands of a kind, sorted by Top.
  template <class B>
  std::vector<B*> CollectBands() const;
  // Totals held by a band (directly or in its sub-bands and panels).
  static std::vector<TQXRptSum*> SumsOf(TControl* Band);

  // Vertical gaps of band growth: the free space below and above a control inside its band,
  // and the order of growing items by where they last ended.
  static int SpaceBelowControl(TControl* Parent, TControl* C);
  static int SpaceAboveControl(TControl* Parent, TControl* C);
  static bool CompareByPrintedExtent(TControl* A, TControl* B);
  // Prints a sub-band once, or once per record of its own data set.
  void PrintSubPanel(const TRect& R, TQXRptSubPanel* Sub, int e, int Column, int& Page);

  // Measuring helpers on the screen.
  static int ScreenFontHeight(TFont& Font);
  static int ScreenTextWidth(TFont& Font, const std::string& Text);

 protected:
  void DefineProperties(TFiler* Filer) override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Paint() override;
  void CreateWnd() override;
  void WndProc(TMessage& Message) override;
  void AlignControlsHook(const TRect& Remaining) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

 private:
  friend struct TReportRun;
  TQXMacroObject *FInitFun, *FAfterPreView;
  bool FDragging = false, FStacking = false;
  TPoint FDragOrigin{}, FLastCursor{-100000, -100000};
  void ZoomStep(TPoint P);
  void ApplyPaper(int Code);
  // The printer and paper code set without telling the object inspector (the setters tell it).
  void SelectPrinter(const std::string& Value);
  void SetPaperCode(int V);
  // Tells the object inspector, in design state, when the paper code or size is no longer what
  // was set (Code, WidthInch, HeightInch).
  void PaperChangedBySelf(int Code, int WidthInch, int HeightInch);
  void HandPaperToPrinter();
  void RecalcPageGeometry();
  void QueryPrinter();
  void BuildGroupList();
  // The preview container: a scroll box parent serves as it is; a report elsewhere on a form
  // moves into a scroll box of its own that fills the form.
  void PlaceInPreviewBox();
  // Details fill their columns downwards, over the report's own data set and inside groups over
  // tables of their own alike.
  bool ColumnsDown() const { return FColumnOrientation == oVertical; }
  void BuildGroupNesting();
  bool MarkGrowingBands(TRptPanel* Band);
  void AttachChildGroups(std::vector<TQXGroup*>& Parents, std::vector<TQXGroup*>& Candidates);
  // Page-footer totals of the current record: before the detail prints (the record goes to the
  // next page when the detail does not fit) and after it.
  void PageTotalsBeforeDetail();
  // The page-footer totals take the current record (Fits) or wait for the next page.
  void CountPageTotals(bool Fits);
  void PageTotalsAfterDetail(TDataSet* Source);
  bool PageTotalCounts(TQXRptSum* S, TDataSet* Source) const;
  void FillBlankRows();
  // A movable panel below the growing item before it (left out when it would go to a page
  // that is not needed).
  void PrintMoveablePanel(TQXMoveablePanel* Panel, const std::vector<TControl*>& Siblings, int XOrigin, int StartY,
                          int Bottom);
  // The sub-band's gaps below (e) and above (g) and the growing sibling before it.
  void SubBandGaps(TRptPanel* Band, int& e, int& g, TControl*& Previous);
  // The measuring walk of a growing band (answers its end page, EndY its end y) and its frame.
  int MeasureBand(TRptPanel* Band, int Page, int Column, int& EndY);
  void DrawGrowingFrame(TRptPanel* Band, const TRect& BandRect, int StartPage, int EndPage, int EndY);
  void OneColumnWalk(bool& EndPass);
  void ColumnsAcrossWalk();
  // Details down the columns from the column top, a column at a time, the page broken when its
  // last column is full; Counted runs for every record printed. False: a band was refused.
  bool ColumnsDownWalk(const std::function<void()>& Counted);
  bool GroupBreak(bool& Stopped, int Column);
  bool NewPageTest(TQXGroup* G);
  void EndOfPass();
  void PrintWithCanvas(TPrinter* P, int Page, bool NewSheet);
  std::string MakeTempFileName();
  bool FileExists(const std::string& Name) const;
  void FillWhite();

  TPaperSize FPaperSize = psA4;
  bool FWarningOnPaperSize = true;
  std::string FDefaultPrinter = "None";
  int FDefaultPaperSize = 9;
  bool FReportHeaderPrior = true, FReportFooterPrior = false, FBlankSpace = false;
  TQXMacroObject *FRangeFrom, *FRangeTo, *FAfterCal, *FBeforeCal;
  TQXDataset* FDataSet = nullptr;
  TRptPanel *FDetail = nullptr, *FDetailBreak = nullptr, *FPageFooter = nullptr, *FPageHeader = nullptr;
  TRptPanel *FReportFooter = nullptr, *FReportHeader = nullptr;
  int FFixedDetails = 0, FMaxDetails = 0, FColumns = 1, FDetailCount = 0;
  TPrinterOrientation FOrientation = poPortrait;
  std::string FReportTitle;
  int FDispPercent = 100, FWidthInch = 500, FHeightInch = 800;
  int FMarginLeft = 0, FMarginTop = 0, FMarginRight = 0, FMarginBottom = 0;
  bool FDisplayProgress = true, FCalTotalPages = false;
  int FJobPages = 1, FCopies = 1, FFromPage = 1, FToPage = 9999;
  TColumnOrientation FColumnOrientation = oHorizontal;
  bool FPrintPicture = true;
  std::unique_ptr<TPicture> FPicture;
  int FPictureWidth = 0, FPictureHeight = 0;
  bool FStretch = false;
  TBufferType FBufferOption = bfNone;
  bool FDispRecordProgress = false, FShowFaxDialog = false, FCollate = false;
  int FCellWidth = 30, FCellHeight = 15;

  // Run state.
  int FVersion = 0;
  int FRequestedPage = 1, FCurrentPage = 1, FTotalPages = 0;
  bool FGenerating = false, FAborted = false, FNeedsPreparation = true, FProducing = false, FPrinting = false;
  bool FSinglePage = false, FPrinterConfigured = false, FDetailNeverFits = false, FPreparedOnce = false;
  int FGroupMode = 1;
  int FHeldPage = 0;
  TBufferType FExportSavedBuffer = bfNone;
  int FExportSavedRequested = 1;
  IReportExportSink* FExportSavedSink = nullptr;
  bool FExporting = false;
  int FPageWidth = 0, FPageHeight = 0, FColumnWidth = 0, FPortraitWidth = 0, FPortraitHeight = 0;
  int FPrinterPageWidth = 0, FPrinterPageHeight = 0;
  double FScale = 1.0;
  std::string FPrinterNameInUse = "None";
  int FPaperCodeInUse = 9;
  TPrinterObject FPrinter;
  TDisplayList FPageList;
  std::unique_ptr<TCanvas> FPageCanvas;
  std::vector<std::string> FPageFileList, FContinuation, FTempFiles;
  std::vector<int> FPatchedPages;
  std::string FTempFolder;
  class TPageForm* FPageForm = nullptr;
  // Preview geometry.
  bool FFitPage = false, FFitWidth = false, FFitting = false, FZoomChanged = false, FResized = false;
  TShape* FShadow = nullptr;
  std::unique_ptr<TBitmap> FPreviewBitmap;
  TScrollBox* PreviewBox() const;
  void ApplyFit(bool WholePage);
};

// One export run over a report's pages, ended (the run state given back) when it goes.
struct TExportRun {
  TExportRun(TVisualReport* Report, IReportExportSink* Sink) : R(Report) { R->BeginExportRun(Sink); }
  ~TExportRun() { R->EndExportRun(); }
  TExportRun(const TExportRun&) = delete;
  TExportRun& operator=(const TExportRun&) = delete;
  TVisualReport* R;
};

// The report control a component belongs to (through its bands), or nil.
TVisualReport* ReportOf(TControl* C);

} // namespace qxreports
