// The preview tool bar and the page-control panel.
#include "reports/repctl.h"

#include <algorithm>

#include "grids/qxedits.h"
#include "qxfw/qxdialogs.h"
#include "reports/exportdlg.h"
#include "reports/phonenum.h"
#include "reports/repform.h"
#include "reports/rptexport.h"
#include "reports/rptmsg.h"
#include "rptmacro.h"
#include "rtl/sysutils.h"
#include "ui/forms.h"

namespace qxreports {

using qxhost::TQXMacroObject;

namespace {

// The file as an address the desktop opens with its program.
std::string FileAddress(const std::string& File) {
  if (!File.empty() && File[0] == '/') return "file://" + File;
  return "file://" + GetCurrentDir() + "/" + File;
}

// An export's save dialog with the last page preset to the total; on OK the pages chosen (all:
// 1 to the total) are written, and the written file opened with the desktop's program when the
// dialog's launch box is checked. A failing write or open shows its text.
template <class TDialog>
void RunSaveDialog(TVisualReport* Report, TComponent* Form,
                   const std::function<void(TExportSaveDialog* Dialog, int From, int To)>& Write) {
  auto* Dialog = new TDialog(Form);
  // Frees the dialog on every way out, the cancelled one included. The dialog has to live to the
  // end of the function, since its file name and launch flag are read after the write.
  struct TFree {
    TExportSaveDialog* D;
    ~TFree() { D->Free(); }
  } Freed{Dialog};
  Dialog->EndEdit->SetText(std::to_string(Report->TotalPages()));
  if (Dialog->ShowModal() != mrOk) return;
  // A negative first page counts as all pages too. With 12 pages in the report that gives 1 to 12,
  // while a choice of 3 to 5 is passed on as it stands.
  const bool All = Dialog->AllPages || Dialog->FromPage < 0;
  const int From = All ? 1 : Dialog->FromPage, To = All ? Report->TotalPages() : Dialog->ToPage;
  // A failed write returns from the handler, so the launch below runs only for a file that was
  // written without an Exception.
  try {
    Write(Dialog, From, To);
  } catch (const Exception& E) {
    qxfw::ShowError(E.Message);
    return;
  }
  if (Dialog->Launch && !OpenUrl(FileAddress(Dialog->FileName)))
    qxfw::ShowError(Dialog->FileName + ": " + ReportMsg(msgError));
}

// Each save entry ties one dialog class to one writer. The lambdas may hold R as a plain pointer
// because RunSaveDialog calls them before it returns. The fax entry shows no save dialog here and
// ignores the form.
TReportExportEntries BuiltInExports() {
  TReportExportEntries E;
  E.SaveRtf = [](TVisualReport* R, TComponent* F) {
    // Only this writer reads the scaling box; a dialog without one (null) counts as scaling off.
    RunSaveDialog<TRtfSaveDlg>(R, F, [R](TExportSaveDialog* D, int From, int To) {
      SaveToRtfFile(R, D->FileName, From, To, D->ScalingBox && D->ScalingBox->Checked());
    });
  };
  E.SaveExcel = [](TVisualReport* R, TComponent* F) {
    RunSaveDialog<TExcelSaveDialog>(
        R, F, [R](TExportSaveDialog* D, int From, int To) { SaveToExcelFile(R, D->FileName, From, To); });
  };
  E.SaveHtml = [](TVisualReport* R, TComponent* F) {
    RunSaveDialog<THTMLSaveDialog>(
        R, F, [R](TExportSaveDialog* D, int From, int To) { SaveToHTMLFile(R, D->FileName, From, To); });
  };
  E.SaveText = [](TVisualReport* R, TComponent* F) {
    RunSaveDialog<TTXTSaveDialog>(
        R, F, [R](TExportSaveDialog* D, int From, int To) { SaveToTXTFile(R, D->FileName, From, To); });
  };
  E.SendFax = [](TVisualReport* R, TComponent*) { FaxReport(R); };
  return E;
}

} // namespace

// Built on the first call and handed out by reference, so an entry assigned by a caller replaces
// the built-in one for every panel.
TReportExportEntries& ReportExportEntries() {
  static TReportExportEntries Entries = BuiltInExports();
  return Entries;
}

// Gives -1 for whatever is not a plain unsigned number, so callers can treat it like a page out of
// range: " 12 " gives 12, while "", "-3" and "1a" give -1.
int TypedPageNumber(const std::string& Text) {
  const std::string T = Trim(Text);
  if (T.empty()) return -1;
  for (char C : T)
    if (C < '0' || C > '9') return -1;
  // Nine digits reach 999999999 at most, which fits a 32-bit int; a longer text could make
  // std::stoi throw. Leading zeros count as digits, so a ten-character "0000000012" gives -1 as
  // well.
  return T.size() > 9 ? -1 : std::stoi(T);
}

namespace {

// The left edge stays 0 here; PlaceAfter sets it once the control before the button has its own
// place.
TSpeedButton* MakeButton(TQXReportControlPanel* Panel, const char* Name, TToolGlyph Glyph, const std::string& Hint,
                         TNotifyEvent Handler) {
  auto* B = new TSpeedButton(Panel);
  B->SetName(Name);
  B->SetFlat(true);
  B->SetBounds(0, 9, 32, 32);
  TBitmap Picture;
  PaintToolGlyph(&Picture, Glyph);
  B->SetGlyph(&Picture);
  B->SetNumGlyphs(2);
  B->SetHint(Hint);
  B->SetShowHint(true);
  B->SetParent(Panel);
  B->OnClick = Handler;
  return B;
}

// The top is provisional: the panel's constructor centres the label on the page edit afterwards.
TLabel* MakeLabel(TQXReportControlPanel* Panel, const char* Name, int Message) {
  auto* L = new TLabel(Panel);
  L->SetName(Name);
  L->SetCaption(ReportMsg(Message));
  L->SetTop(12);
  L->SetParent(Panel);
  return L;
}

// Reads the final left and width of Previous, so a row has to be placed from left to right. A
// label at 8 that is 30 wide, with a gap of 5, puts the next control at 43.
void PlaceAfter(TControl* C, TControl* Previous, int Gap) { C->SetLeft(Previous->Left() + Previous->Width() + Gap); }

} // namespace

// ---- TQXReportControlPanel --------------------------------------------------------------------

TQXReportControlPanel::TQXReportControlPanel(TComponent* AOwner) : TPanel(AOwner) {
  // Hidden while its form is designed (the designer shows hidden controls otherwise).
  ControlStyle << csNoDesignVisible;
  SetParentFont(false);
  Font()->SetName("Times New Roman");
  // The fixed sizes and tops below belong to this height; Refresh scales them from it to the
  // height of the form's font.
  Font()->SetHeight(15);
  SetCaption("");
  SetAlign(alTop);
  // The panel stays flat until Refresh gives it a height, which needs a bound report.
  SetHeight(0);
  LblPage = MakeLabel(this, "LblPage", capPage);
  LblPage->SetLeft(8);
  PageEdit = new TEdit(this);
  PageEdit->SetName("PageEdit");
  PageEdit->SetBounds(0, 10, 49, 23);
  PageEdit->SetText("0");
  PageEdit->SetParent(this);
  // The ratio combo shares this handler, which tells the two apart by Sender.
  PageEdit->OnKeyPress = TKeyPressEvent::Bind<&TQXReportControlPanel::CheckKeyPerss>(this);
  PageUpDown = new TUpDown(this);
  PageUpDown->SetName("PageUpDown");
  PageUpDown->SetBounds(0, 10, 13, 23);
  PageUpDown->SetParent(this);
  PageUpDown->SetWrap(false);
  PageUpDown->OnChanging = TUDChangingEvent::Bind<&TQXReportControlPanel::PageUpDownChanging>(this);
  PageUpDown->OnClick = TUDClickEvent::Bind<&TQXReportControlPanel::PageUpDownClick>(this);
  LblTotalPage = MakeLabel(this, "LblTotalPage", capTotalPage);
  TotalEdit = new TEdit(this);
  TotalEdit->SetName("TotalEdit");
  TotalEdit->SetBounds(0, 10, 56, 23);
  TotalEdit->SetReadOnly(true);
  TotalEdit->SetTabStop(false);
  TotalEdit->SetText("");
  TotalEdit->SetParent(this);
  LblRatio = MakeLabel(this, "LblRatio", capRatio);
  RatioCombo = new TComboBox(this);
  RatioCombo->SetName("RatioCombo");
  RatioCombo->SetBounds(0, 10, 64, 23);
  RatioCombo->SetParent(this);
  RatioCombo->OnClick = TNotifyEvent::Bind<&TQXReportControlPanel::RatioComboClick>(this);
  RatioCombo->OnKeyPress = TKeyPressEvent::Bind<&TQXReportControlPanel::CheckKeyPerss>(this);
  SpeedButton1 = MakeButton(this, "SpeedButton1", tgZoom, ReportMsg(capZoom),
                            TNotifyEvent::Bind<&TQXReportControlPanel::SpeedButton1Click>(this));
  SpeedButton2 = MakeButton(this, "SpeedButton2", tgMove, ReportMsg(capMove),
                            TNotifyEvent::Bind<&TQXReportControlPanel::SpeedButton2Click>(this));
  // One group that allows all buttons up: at most one of zoom and move is down, and a second click
  // releases it. Their click handlers therefore deal with both states.
  for (TSpeedButton* B : {SpeedButton1, SpeedButton2}) {
    B->SetGroupIndex(1);
    B->SetAllowAllUp(true);
  }
  SpeedButton3 = MakeButton(this, "SpeedButton3", tgPrint, ReportMsg(capPrint),
                            TNotifyEvent::Bind<&TQXReportControlPanel::SpeedButton3Click>(this));
  SpeedButton4 = MakeButton(this, "SpeedButton4", tgSetup, ReportMsg(capPageSetUp),
                            TNotifyEvent::Bind<&TQXReportControlPanel::SpeedButton4Click>(this));
  RtfBtn = MakeButton(this, "RtfBtn", tgRtf, ReportMsg(capSaveToRtf),
                      TNotifyEvent::Bind<&TQXReportControlPanel::RtfBtnClick>(this));
  ExcelBtn = MakeButton(this, "ExcelBtn", tgExcel, ReportMsg(capSaveToExcel),
                        TNotifyEvent::Bind<&TQXReportControlPanel::ExcelBtnClick>(this));
  sbHTML = MakeButton(this, "sbHTML", tgHtml, "Save to HTML file",
                      TNotifyEvent::Bind<&TQXReportControlPanel::sbHTMLClick>(this));
  sbTXT = MakeButton(this, "sbTXT", tgTxt, "Save to TXT file",
                     TNotifyEvent::Bind<&TQXReportControlPanel::sbTXTClick>(this));
  BtnFax = MakeButton(this, "BtnFax", tgFax, ReportMsg(capSendingFax),
                      TNotifyEvent::Bind<&TQXReportControlPanel::BtnFaxClick>(this));
  SpeedButton5 = MakeButton(this, "SpeedButton5", tgClose, ReportMsg(capCloseReport),
                            TNotifyEvent::Bind<&TQXReportControlPanel::SpeedButton5Click>(this));
  // Labels centred on the page edit; the controls chained from the left.
  for (TLabel* L : {LblPage, LblTotalPage, LblRatio})
    L->SetTop(PageEdit->Top() + (PageEdit->Height() - L->Height()) / 2);
  PlaceAfter(PageEdit, LblPage, 5);
  PlaceAfter(PageUpDown, PageEdit, 0);
  // From here on the up-down writes its position into the edit. That is why a click on the arrows
  // can end in GoToTypedPage, which reads the edit's text.
  PageUpDown->SetAssociate(PageEdit);
  PlaceAfter(LblTotalPage, PageUpDown, 10);
  PlaceAfter(TotalEdit, LblTotalPage, 5);
  PlaceAfter(LblRatio, TotalEdit, 10);
  PlaceAfter(RatioCombo, LblRatio, 5);
  PlaceAfter(SpeedButton1, RatioCombo, 10);
  PlaceAfter(SpeedButton2, SpeedButton1, 3);
  PlaceAfter(SpeedButton3, SpeedButton2, 3);
  PlaceAfter(SpeedButton4, SpeedButton3, 3);
  // Places the export and close buttons, starting from SpeedButton4, so it has to come after that
  // button's own placement.
  ArrangeButtons();
}

TQXReportControlPanel::~TQXReportControlPanel() = default;

// Leaves the old report's notifications before joining the new one's; null just unbinds. The
// controls keep their old values until Refresh is called.
void TQXReportControlPanel::BindReport(TVisualReport* Report) {
  if (FReport) FReport->RemoveFreeNotification(this);
  FReport = Report;
  if (FReport) FReport->FreeNotification(this);
}

// Drops the pointers to a report or timer that is being freed, so later calls find null instead of
// a dead object.
void TQXReportControlPanel::Notification(TComponent* AComponent, TOperation Operation) {
  TPanel::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FReport) FReport = nullptr;
  if (AComponent == FPageTimer) FPageTimer = nullptr;
}

// The owner wins over the parent. The result can be null or something other than a form, so
// callers that need a form cast it and check.
TComponent* TQXReportControlPanel::ReportForm() const { return Owner() ? Owner() : Parent(); }

void TQXReportControlPanel::SetPreviewControlsEnabled(bool Enabled) {
  // The panel is switched as a whole along with the listed controls; the five export buttons keep
  // their own enabled flag.
  SetEnabled(Enabled);
  for (TControl* C :
       std::initializer_list<TControl*>{LblPage, LblTotalPage, LblRatio, PageEdit, PageUpDown, TotalEdit, RatioCombo,
                                        SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5})
    C->SetEnabled(Enabled);
}

// Brings every control in line with the bound report and drops the zoom and move modes. It can be
// repeated, and does nothing without a report.
void TQXReportControlPanel::Refresh() {
  if (!FReport) return;
  // The form's font, with the controls scaled to it.
  if (auto* F = dynamic_cast<TCustomForm*>(ReportForm())) {
    // Font heights may be negative, the sign telling how the height is measured, so only the sizes
    // are compared. From 15 to 20, the page edit's top of 10 becomes 13 and its height of 23
    // becomes 30.
    const int Own = std::abs(Font()->GetHeight()), Theirs = std::abs(F->Font()->GetHeight());
    // A zero height would divide by zero or shrink the controls to nothing.
    if (Own > 0 && Theirs > 0 && Own != Theirs) {
      for (int i = 0; i < ControlCount(); ++i) {
        TControl* C = Controls(i);
        C->SetBounds(C->Left() * Theirs / Own, C->Top() * Theirs / Own, C->Width() * Theirs / Own,
                     C->Height() * Theirs / Own);
      }
    }
    // Has to follow the scaling, which needs the old height. Afterwards both heights agree, so the
    // next Refresh does not scale a second time.
    Font()->Assign(*F->Font());
  }
  // Measured from the edit after scaling; unscaled it is 10 + 23 + 10 = 43.
  SetClientHeight(PageEdit->Top() + PageEdit->Height() + 10);
  // Emptied first, or each Refresh would add the same entries again.
  RatioCombo->Items()->Clear();
  for (const char* R : {"50%", "75%", "100%", "200%"}) RatioCombo->Items()->Add(R);
  RatioCombo->Items()->Add(ReportMsg(capFullHeight));
  RatioCombo->Items()->Add(ReportMsg(capFullWidth));
  RatioCombo->SetComboText(std::to_string(FReport->DispPercent()) + "%");
  PageUpDown->SetMin(1);
  // A report without pages still gets the range 1 to 1 rather than a maximum below the minimum.
  PageUpDown->SetMax(std::max(1, FReport->TotalPages()));
  // The negative step turns the arrows round: up goes to the previous page, down to the next.
  PageUpDown->SetIncrement(-1);
  PageUpDown->SetPosition(FReport->PageNumber());
  TotalEdit->SetText(std::to_string(FReport->TotalPages()));
  ZoomDown = DragDown = false;
  SpeedButton1->SetDown(false);
  SpeedButton2->SetDown(false);
  // Only the two mode cursors are put back; any other cursor on the report stays.
  if (FReport->Cursor() == crReportZoom || FReport->Cursor() == crHandPoint) FReport->SetCursor(crDefault);
  // Needed again because scaling rounds positions and widths, and the form's set of enabled
  // buttons may differ from the one at construction.
  ArrangeButtons();
}

// Lighter than Refresh: the current page, the ratio and the mode buttons stay as they are.
void TQXReportControlPanel::UpdateTotalPages() {
  if (!FReport) return;
  TotalEdit->SetText(std::to_string(FReport->TotalPages()));
  PageUpDown->SetMax(std::max(1, FReport->TotalPages()));
}

void TQXReportControlPanel::ArrangeButtons() {
  // All five exports show unless the form is a TQXReportForm, whose own set then decides.
  TQXEnabledButtons Enabled{ebRTF, ebExcel, ebHTML, ebTXT, ebFAX};
  if (auto* F = dynamic_cast<TQXReportForm*>(ReportForm())) Enabled = F->EnabledButtons();
  const std::pair<TSpeedButton*, TQXEnabledButton> Order[] = {
      {RtfBtn, ebRTF}, {ExcelBtn, ebExcel}, {sbHTML, ebHTML}, {sbTXT, ebTXT}, {BtnFax, ebFAX}};
  // Moves on only past visible buttons, so a hidden one leaves no gap: without Excel, the HTML
  // button follows RTF directly.
  TControl* Previous = SpeedButton4;
  for (auto [B, Kind] : Order) {
    B->SetVisible(Enabled.Contains(Kind));
    if (!B->Visible()) continue;
    PlaceAfter(B, Previous, 3);
    Previous = B;
  }
  PlaceAfter(SpeedButton5, Previous, 3);
}

// Setting the position also puts the report's page back into the edit, replacing a rejected entry.
// The selection lets the next typed digit overwrite it.
void TQXReportControlPanel::ShowCurrentPage() {
  if (FReport) PageUpDown->SetPosition(FReport->PageNumber());
  PageEdit->SelectAll();
}

// Enter goes to the typed page (inside the up-down's range only); Esc stops the generation.
void TQXReportControlPanel::CheckKeyPerss(TObject* Sender, char& Key) {
  if (Key == 27) {
    if (FReport) FReport->AbortRun();
    return;
  }
  if (Key != 13) return;
  // Enter in the combo applies a typed ratio such as "120%" the same way as a picked one.
  if (Sender == RatioCombo) {
    RatioComboClick(Sender);
    return;
  }
  GoToTypedPage();
}

void TQXReportControlPanel::GoToTypedPage() {
  if (!FReport) return;
  const int N = TypedPageNumber(PageEdit->Text());
  if (N >= PageUpDown->Min() && N <= PageUpDown->Max()) {
    // The next page needs no flag, a farther one does: on page 3, typing 4 leaves RenderAll alone
    // and 5 sets it. It is set first so that it holds when the page changes.
    if (N > FReport->PageNumber() + 1) FReport->RenderAll = true;
    FReport->SetPageNumber(N);
  }
  ShowCurrentPage();
}

void TQXReportControlPanel::PageUpDownChanging(TObject*, bool& AllowChange) {
  // Refuses the arrows' change while the report is still producing.
  if (FReport && FReport->Producing()) AllowChange = false;
}

// Rapid clicks move the number; only the last one, 200 ms later, moves the preview.
void TQXReportControlPanel::PageUpDownClick(TObject*, TUDBtnType) {
  // Replacing the timer starts the wait afresh: clicks at 0, 150 and 300 ms lead to a single move
  // at about 500 ms.
  if (FPageTimer) FPageTimer->Free();
  FPageTimer = new TTimer(this);
  FPageTimer->SetInterval(200);
  FPageTimer->SetOnTimer(TNotifyEvent::Bind<&TQXReportControlPanel::PageTimerTick>(this));
}

void TQXReportControlPanel::PageTimerTick(TObject*) {
  if (FPageTimer) {
    FPageTimer->SetEnabled(false);
    TTimer* T = FPageTimer;
    // Cleared before the timer is freed, so no member points at it while it goes away.
    FPageTimer = nullptr;
    T->Free();
  }
  // The move is posted, so it runs from WndProc after this tick has returned. The handle check
  // avoids creating a window merely to post to it.
  if (HandleAllocated()) PostMessage(Handle(), WM_QXGOTOTYPEDPAGE, 0, 0);
}

void TQXReportControlPanel::WndProc(TMessage& Message) {
  TPanel::WndProc(Message);
  if (Message.Msg == WM_QXGOTOTYPEDPAGE) GoToTypedPage();
}

void TQXReportControlPanel::RatioComboClick(TObject*) {
  if (!FReport) return;
  // Any choice ends the earlier fit mode first; FullPage or FullWidth below then sets its own.
  FReport->ClearFitModes();
  const std::string Text = RatioCombo->Text();
  if (Text == ReportMsg(capFullHeight)) {
    FReport->FullPage();
  } else if (Text == ReportMsg(capFullWidth)) {
    FReport->FullWidth();
  } else {
    // Takes the digits before the percent sign, or the whole text without one: "75%" gives 75,
    // "120" gives 120. Text that is no number gives 0 and changes nothing.
    const int P = StrToIntDef(Trim(Text.substr(0, Text.find('%'))), 0);
    if (P > 0) FReport->SetDispPercent(P);
  }
  // Shows the percentage now in force, in place of a fit caption or a rejected entry.
  RatioCombo->SetComboText(std::to_string(FReport->DispPercent()) + "%");
}

void TQXReportControlPanel::AdvanceRatio() {
  const int Count = RatioCombo->Items()->Count();
  if (Count == 0) return;
  const int I = RatioCombo->ItemIndex();
  // Steps through the list and wraps: with the six items from Refresh, index 5 goes to 0. With
  // nothing selected it starts at index 3, "200%", or at the last item of a shorter list.
  RatioCombo->SetItemIndex(I < 0 ? std::min(3, Count - 1) : (I + 1) % Count);
  RatioComboClick(RatioCombo);
}

void TQXReportControlPanel::SpeedButton1Click(TObject*) {
  if (SpeedButton1->Down()) {
    ZoomDown = true;
    DragDown = false;
    if (FReport) FReport->SetCursor(crReportZoom);
  } else {
    ZoomDown = false;
    // On release the cursor is reset only when the other button is up too; otherwise the mode and
    // its cursor belong to that button.
    if (!SpeedButton2->Down()) {
      DragDown = false;
      if (FReport) FReport->SetCursor(crDefault);
    }
  }
}

// Mirrors SpeedButton1Click: pressing one mode clears the other's flag, so ZoomDown and DragDown
// are not both set.
void TQXReportControlPanel::SpeedButton2Click(TObject*) {
  if (SpeedButton2->Down()) {
    DragDown = true;
    ZoomDown = false;
    if (FReport) FReport->SetCursor(crHandPoint);
  } else {
    DragDown = false;
    if (!SpeedButton1->Down()) {
      ZoomDown = false;
      if (FReport) FReport->SetCursor(crDefault);
    }
  }
}

void TQXReportControlPanel::SpeedButton3Click(TObject*) {
  if (!FReport) return;
  int N = TypedPageNumber(PageEdit->Text());
  if (N < 0) N = 1;
  // Asks for all pages when the print range goes beyond the page after the typed one: from page 1,
  // a last page of 2 leaves the flag alone and 3 sets it. An unusable entry counts as page 1.
  if (N + 1 < FReport->ToPage()) FReport->RenderAll = true;
  FReport->Print();
  ShowCurrentPage();
}

void TQXReportControlPanel::SpeedButton4Click(TObject*) {
  if (FReport) FReport->ShowPrintDialog();
}

void TQXReportControlPanel::SpeedButton5Click(TObject*) {
  if (auto* F = dynamic_cast<TCustomForm*>(ReportForm())) F->Close();
}

void TQXReportControlPanel::RunExport(const std::function<void(TVisualReport*, TComponent*)>& Entry) {
  // An entry may have been emptied, and calling an empty std::function throws, so such a button
  // does nothing.
  if (FReport && Entry) Entry(FReport, ReportForm());
}

// The entries are looked up at each click, so a replaced one takes effect on panels that already
// exist.
void TQXReportControlPanel::RtfBtnClick(TObject*) { RunExport(ReportExportEntries().SaveRtf); }
void TQXReportControlPanel::ExcelBtnClick(TObject*) { RunExport(ReportExportEntries().SaveExcel); }
void TQXReportControlPanel::sbHTMLClick(TObject*) { RunExport(ReportExportEntries().SaveHtml); }
void TQXReportControlPanel::sbTXTClick(TObject*) { RunExport(ReportExportEntries().SaveText); }
void TQXReportControlPanel::BtnFaxClick(TObject*) { RunExport(ReportExportEntries().SendFax); }

// ---- TQXRptControlPanel -----------------------------------------------------------------------

TQXRptControlPanel::TQXRptControlPanel(TComponent* AOwner) : TPanel(AOwner), FInitFun(new TQXMacroObject(this)) {
  SetAlign(alTop);
  SetHeight(50);
  SetCaption("");
}

// The panel made this macro object in its constructor and frees it itself.
TQXRptControlPanel::~TQXRptControlPanel() { delete FInitFun; }

void TQXRptControlPanel::SetInitFun(TQXMacroObject* V) {
  // Only the source text is taken over; the panel keeps its own object and does not hold on to V.
  // Null leaves the present macro as it is.
  if (V) FInitFun->SetSource(V->GetSource());
}

// Moves the free notification from the old report to the new one, so Notification can clear the
// pointer when the report goes.
void TQXRptControlPanel::SetReport(TVisualReport* Report) {
  if (FReport) FReport->RemoveFreeNotification(this);
  FReport = Report;
  if (FReport) FReport->FreeNotification(this);
}

void TQXRptControlPanel::Notification(TComponent* AComponent, TOperation Operation) {
  TPanel::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FReport) FReport = nullptr;
}

void TQXRptControlPanel::Loaded() {
  TPanel::Loaded();
  // Only a TQXReportForm as owner supplies a report here; with any other, SetReport has to be
  // called before the keys have an effect.
  if (auto* F = dynamic_cast<TQXReportForm*>(Owner())) SetReport(F->Report());
  TComponent* Form = Parent() ? static_cast<TComponent*>(GetParentForm(this)) : Owner();
  if (!Form) return;
  // Hooks the page edit by its name, ignoring case. The search goes on after a match, so every
  // windowed control of that name gets the handler, replacing the one it had.
  for (int i = 0; i < Form->ComponentCount(); ++i) {
    TComponent* C = Form->Components(i);
    if (!SameText(C->Name(), "ControlEdit")) continue;
    if (auto* W = dynamic_cast<TWinControl*>(C))
      W->OnKeyPress = TKeyPressEvent::Bind<&TQXRptControlPanel::ControlEditKeyPress>(this);
  }
}

void TQXRptControlPanel::ControlEditKeyPress(TObject* Sender, char& Key) {
  if (!FReport) return;
  // Handled before the cast, so Esc stops the run from any hooked control, while Enter needs a
  // TQXEdit.
  if (Key == 27) {
    FReport->AbortRun();
    return;
  }
  if (Key != 13) return;
  auto* E = dynamic_cast<qxgrids::TQXEdit*>(Sender);
  if (!E) return;
  const int N = TypedPageNumber(E->EditText());
  // The edit's own spin limits are the range. A page outside them is ignored and the typed text
  // stays, unlike in GoToTypedPage.
  if (N < E->SpinMin() || N > E->SpinMax()) return;
  if (N > FReport->PageNumber() + 1) FReport->RenderAll = true;
  FReport->SetPageNumber(N);
}

void TQXRptControlPanel::ResetModes() {
  if (!FReport) return;
  // These modes live on the report itself, not in flags of the panel as in TQXReportControlPanel.
  FReport->ZoomClickMode = FReport->DragScrollMode = false;
  if (FReport->Cursor() == crReportZoom || FReport->Cursor() == crHandPoint) FReport->SetCursor(crDefault);
}

void TQXRptControlPanel::RunInitFun() {
  // A panel without a macro text skips the call.
  if (HasSource(FInitFun)) FInitFun->Execute();
}

QX_IMPLEMENT_CLASS(TQXReportControlPanel, "QXRepCtl")

QX_BEGIN_CLASS(TQXRptControlPanel, "QXCRCPanel")
b.Property("InitFun", &TQXRptControlPanel::InitFun, &TQXRptControlPanel::SetInitFun);
QX_END_CLASS(TQXRptControlPanel)

} // namespace qxreports
