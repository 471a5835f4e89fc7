// The report form: default report, design layout with rulers and shadow, preview window,
// closing during a generation, the language methods and the registrations.
#include "reports/repform.h"

#include <algorithm>
#include <iterator>

#include "forms/naddprop.h"
#include "grids/qxedits.h"
#include "qxfw/qxenvset.h"
#include "qxfw/qxformrec.h"
#include "qxfw/qxnewform.h"
#include "qxfw/qxsystem.h"
#include "qxfw/rtcontainer.h"
#include "reports/phonenum.h"
#include "reports/rptexport.h"
#include "reports/rptmsg.h"
#include "rptmacro.h"
#include "rtl/sysutils.h"
#include "ui/forms.h"
#include "ui/printers.h"

namespace qxreports {

using qxhost::TQXMacroObject;

namespace {
// The message that brings a freshly prepared report form to the front.
constexpr UINT WM_QXREPORTFRONT = 0x5400;
// Frees a picture dropped on the form once the insertion has unwound.
constexpr UINT WM_QXFREEDNOIMAGE = WM_USER + 0x5401;
// Takes the band windows off the preview once a switch to run has ended (the designer gives the
// controls their recorded visibility while it lets go of the form).
constexpr UINT WM_QXHIDEBANDS = WM_USER + 0x5402;
// Thickness in pixels of the rulers and side of the corner square. The report is also made this
// much wider than its page, which leaves room for a band ruler beside the paper.
constexpr int kRuler = 20;

// Asking for the printer list can itself raise an exception; that counts as having no printer, so
// preparing a new form goes on with two tool bar buttons disabled.
bool HasUsablePrinter() {
  try {
    return Printer() && Printer()->Printers()->Count() > 0;
  } catch (const Exception&) { return false; }
}

// Copies the source text into the existing target object, so the report keeps its own macro
// object. Equal text is not set again, and a null on either side leaves the target as it was.
void CopyMacro(TQXMacroObject* Target, TQXMacroObject* Source) {
  if (!Target || !Source) return;
  if (Target->GetSource() != Source->GetSource()) Target->SetSource(Source->GetSource());
}
} // namespace

// ---- TDnoShape --------------------------------------------------------------------------------

TDnoShape::TDnoShape(TComponent* AOwner) : TCustomControl(AOwner) { SetBounds(0, 0, kRuler, kRuler); }

void TDnoShape::Paint() {
  TCanvas* C = Canvas();
  C->Pen().SetStyle(psClear);
  C->Brush().SetStyle(bsSolid);
  C->Brush().SetColor(clBtnFace);
  C->FillRect(ClientRect());
}

// ---- TQXScrollbox -----------------------------------------------------------------------------

TQXScrollbox::TQXScrollbox(TComponent* AOwner) : TScrollBox(AOwner) { SetColor(clBtnShadow); }

// Goes by the owner, not the parent. A scroll box owned by something other than a report form
// gives null, and Scrolled then leaves the layout alone.
TQXReportForm* TQXScrollbox::Form() const { return dynamic_cast<TQXReportForm*>(Owner()); }

// The inherited handler runs first and may change Key, which is passed by reference; what is left
// of it is then tested. Each arrow key moves its bar by 8 pixels.
void TQXScrollbox::KeyDown(uint16_t& Key, TShiftState Shift) {
  TScrollBox::KeyDown(Key, Shift);
  TControlScrollBar* Bar = nullptr;
  int Step = 0;
  switch (Key) {
    case VK_LEFT: Bar = HorzScrollBar(), Step = -8; break;
    case VK_RIGHT: Bar = HorzScrollBar(), Step = 8; break;
    case VK_UP: Bar = VertScrollBar(), Step = -8; break;
    case VK_DOWN: Bar = VertScrollBar(), Step = 8; break;
    default: return;
  }
  // A position set from code is not a WM_HSCROLL or WM_VSCROLL message, so WndProc would not
  // notice it and Scrolled has to be called here.
  Bar->SetPosition(Bar->Position() + Step);
  Scrolled();
}

// The inherited call has to come first: it moves the bar, and Scrolled compares the new position
// with the last one.
void TQXScrollbox::WndProc(TMessage& Message) {
  TScrollBox::WndProc(Message);
  if (Message.Msg == WM_HSCROLL || Message.Msg == WM_VSCROLL) Scrolled();
}

// The rulers follow a scroll that changed the position.
void TQXScrollbox::Scrolled() {
  // A scroll event that leaves both positions as they were ends here, which saves a full layout.
  // The positions are remembered in the preview too, though only the design layout is rearranged.
  const int H = HorzScrollBar()->Position(), V = VertScrollBar()->Position();
  if (H == LastHorz && V == LastVert) return;
  LastHorz = H;
  LastVert = V;
  if (TQXReportForm* F = Form(); F && F->DesignLayout()) F->ArrangeLayout();
}

// ---- TQXReportForm ----------------------------------------------------------------------------

TQXReportForm::TQXReportForm(TComponent* AOwner) : qxforms::TQXCustomForm(AOwner) {
  // Made before any property can be read, because the setter assigns into this list and Loaded
  // counts it. The form owns it and deletes it in the destructor.
  FPhoneNumberList = new TStringList();
  SetAutoScroll(false);
  OnClose = TCloseEvent::Bind<&TQXReportForm::FormClose>(this);
}

TQXReportForm::~TQXReportForm() { delete FPhoneNumberList; }

// Links both ways: the form keeps the report, and the report reaches the form through FormLink for
// calls such as TotalPagesChanged and DisableControls.
void TQXReportForm::BindReport(TVisualReport* Report) {
  FReport = Report;
  if (FReport) FReport->FormLink = this;
}

TRect TQXReportForm::FullScreenClient() {
  // The desktop less the window manager's title bar.
  const int W = Screen ? Screen->DesktopWidth() : 1024, H = Screen ? Screen->DesktopHeight() : 768;
  // A desktop 768 pixels high gives a client height of 738. Below 230 the floor of 200 takes over.
  return TRect{0, 0, W, std::max(200, H - 30)};
}

// Can be called again for the same band: the band list and the ruler list are checked separately,
// so a band that is already listed but has no ruler still gets one. The ruler is owned by the form
// but has the band as its parent. A null band gives null.
TQXVRuler* TQXReportForm::AddBand(TQXRptPanel* Band) {
  if (!Band) return nullptr;
  if (std::find(FBands.begin(), FBands.end(), Band) == FBands.end()) FBands.push_back(Band);
  TQXVRuler* Ruler = RulerOfBand(Band);
  if (!Ruler) {
    Ruler = new TQXVRuler(this);
    Ruler->SetBevelInner(bvNone);
    Ruler->SetBevelOuter(bvNone);
    Ruler->SetParent(Band);
    Ruler->SetBand(Band);
    // Starts at the band's right edge: a band 500 wide puts it at 480. A band narrower than the
    // ruler puts it at 0. ArrangeLayout moves it later to suit the scroll position.
    Ruler->SetBounds(std::max(0, Band->Width() - kRuler), 0, kRuler, Band->Height());
    FBandRulers.push_back(Ruler);
  }
  return Ruler;
}

// Takes the band off the lists and frees its ruler, but not the band. The ruler leaves FBandRulers
// before it is freed, so the list never holds a dead pointer.
void TQXReportForm::RemoveBand(TQXRptPanel* Band) {
  FBands.erase(std::remove(FBands.begin(), FBands.end(), Band), FBands.end());
  if (TQXVRuler* R = RulerOfBand(Band)) {
    FBandRulers.erase(std::remove(FBandRulers.begin(), FBandRulers.end(), R), FBandRulers.end());
    R->Free();
  }
}

TQXVRuler* TQXReportForm::RulerOfBand(TControl* Band) const {
  for (TQXVRuler* R : FBandRulers)
    if (R->Band() == Band) return R;
  return nullptr;
}

// Appends to List without clearing it, and the sort then covers whatever the caller had put there
// too. Bands with the same Top keep the order they had in the list.
void TQXReportForm::CollectBands(std::vector<TQXRptPanel*>& List, TClass Class) const {
  for (TQXRptPanel* B : FBands)
    if (B->InheritsFrom(Class)) List.push_back(B);
  std::stable_sort(List.begin(), List.end(), [](TQXRptPanel* A, TQXRptPanel* B) { return A->Top() < B->Top(); });
}

// Makes the bar once. On a new form this happens before the report exists, so PrepareContents
// binds the report to it afterwards.
void TQXReportForm::MakeToolBar() {
  if (FToolBar) return;
  FToolBar = new TQXReportControlPanel(this);
  FToolBar->SetParent(this);
  if (FReport) FToolBar->BindReport(FReport);
}

// ---- Preparation ----

void TQXReportForm::PrepareContents(bool IsNew, bool ForDesign) {
  qxforms::TQXCustomForm::PrepareContents(IsNew, ForDesign);
  // Has to run before the test of FControlPanel below, since a stored page-control panel takes the
  // place of the tool bar.
  FindParts();
  const TRect Full = FullScreenClient();
  // Moves the form to the top left corner with its size unchanged; the client area is then set, so
  // that borders and caption do not eat into it.
  SetBounds(0, 0, Width(), Height());
  SetClientWidth(Full.Width());
  SetClientHeight(Full.Height());
  if (!FControlPanel) {
    MakeToolBar();
    // A new form has no report yet, so the system is asked for printers. A stored one goes by the
    // printer name its report holds.
    const bool NoPrinter = IsNew ? !HasUsablePrinter() : (FReport && FReport->PrinterNameInUse() == "None");
    if (NoPrinter) {
      FToolBar->SpeedButton3->SetEnabled(false);
      FToolBar->SpeedButton4->SetEnabled(false);
    }
  }
  // The form's own two rulers are made here for new and stored forms alike; FindParts does not
  // look for them.
  FHorzRuler = new TDnoRuler(this);
  FHorzRuler->SetBevelInner(bvNone);
  FHorzRuler->SetBevelOuter(bvNone);
  FHorzRuler->SetBounds(kRuler, 0, ClientWidth(), kRuler);
  FHorzRuler->SetParent(this);
  FVertRuler = new TQXVRuler(this);
  FVertRuler->SetBevelInner(bvNone);
  FVertRuler->SetBevelOuter(bvNone);
  FVertRuler->SetBounds(0, kRuler, kRuler, ClientHeight() - kRuler);
  FVertRuler->SetParent(this);
  if (IsNew) {
    FScrollBox = new TQXScrollbox(this);
    FScrollBox->SetBounds(kRuler, kRuler, ClientWidth() - kRuler, ClientHeight() - kRuler);
    FScrollBox->SetBorderStyle(bsNone);
    FScrollBox->HorzScrollBar()->SetTracking(false);
    FScrollBox->VertScrollBar()->SetTracking(false);
    FScrollBox->SetAutoScroll(false);
    FScrollBox->SetParent(this);
    FShadow = new TVmqShape(this);
    FShadow->SetParent(FScrollBox);
    FReportComponent = TQXVisualReport::CreateWithReport(this);
    // Bound explicitly, because the insertion notice can arrive while the component is still being
    // made, when its class cannot yet be told.
    BindReport(FReportComponent->Report());
    if (FControlPanel) FControlPanel->SetReport(FReport);
    FReport->SetParent(FScrollBox);
    // The paper size is set first because the bounds on the next line are read from the resulting
    // page size.
    FReport->SetDefaultPaperSize(9);
    FReport->SetBounds(0, 0, FReport->PageWidth() + kRuler, FReport->PageHeight());
    auto* Footer = new TQXPageFooter(this);
    auto* Detail = new TQXPageDetail(this);
    auto* Header = new TQXPageHeader(this);
    Footer->SetName(ReportMsg(66));
    Detail->SetName(ReportMsg(67));
    Header->SetName(ReportMsg(68));
    // The bands are stacked without gaps: header from 0 to 100, detail from 100 to 160, footer
    // from 160 on with its own height.
    Header->SetBounds(0, 0, FReport->Width(), 100);
    Detail->SetBounds(0, 100, FReport->Width(), 60);
    Footer->SetBounds(0, 160, FReport->Width(), Footer->Height());
    for (TQXRptPanel* B :
         {static_cast<TQXRptPanel*>(Header), static_cast<TQXRptPanel*>(Detail), static_cast<TQXRptPanel*>(Footer)})
      B->SetParent(FReport);
    FReport->SetPageHeader(Header);
    FReport->SetDetail(Detail);
    FReport->SetPageFooter(Footer);
    // Comes after the bounds and parents are set, since AddBand places each ruler by the band's
    // width and height.
    for (TQXRptPanel* B :
         {static_cast<TQXRptPanel*>(Header), static_cast<TQXRptPanel*>(Detail), static_cast<TQXRptPanel*>(Footer)})
      AddBand(B);
    FShadow->Pen()->SetStyle(psClear);
    FShadow->Brush()->SetColor(clBlack);
    FShadow->Brush()->SetStyle(bsSolid);
    // The shadow has the size of the page, shifted 5 pixels right and down. It has to lie behind
    // the report or it would cover it.
    FShadow->SetBounds(FReport->Left() + 5, FReport->Top() + 5, FReport->PageWidth(), FReport->PageHeight());
    FShadow->SendToBack();
  } else {
    // Bands are found among the components by class. Those already listed are skipped, so none
    // appears twice.
    for (int i = 0; i < ComponentCount(); ++i)
      if (auto* B = dynamic_cast<TQXRptPanel*>(Components(i)))
        if (std::find(FBands.begin(), FBands.end(), B) == FBands.end()) FBands.push_back(B);
    // Only a ruler whose parent is a band is matched to one. The form's own vertical ruler, made
    // above, has the form as its parent and is passed over.
    for (int i = 0; i < ComponentCount(); ++i)
      if (auto* R = dynamic_cast<TQXVRuler*>(Components(i)); R && dynamic_cast<TQXRptPanel*>(R->Parent())) {
        R->SetBand(R->Parent());
        if (std::find(FBandRulers.begin(), FBandRulers.end(), R) == FBandRulers.end()) FBandRulers.push_back(R);
      }
    // A band stored without its ruler gets one.
    for (TQXRptPanel* B : std::vector<TQXRptPanel*>(FBands)) AddBand(B);
  }
  FCorner = new TDnoShape(this);
  FCorner->SetParent(this);
  // In design the corner covers the spot where the two rulers meet, and the panel lies above it.
  // Otherwise it goes behind the other controls.
  if (Designing()) {
    FCorner->BringToFront();
    if (FControlPanel) FControlPanel->BringToFront();
  } else {
    FCorner->SendToBack();
  }
  // The bar may have been made before the report existed, so it is bound here, when both are
  // known.
  if (FToolBar && !FControlPanel) FToolBar->BindReport(FReport);
  if (FReportComponent) FReportComponent->SetName(ReportMsg(69));
  if (!ForDesign && FReport) ShowPreview(false);
  if (Designing()) throw Exception(ReportMsg(70));
  // Posted, not done directly, so that the form comes to the front only when messages are handled
  // again, after the code that opened it has gone on.
  if (HandleAllocated()) PostMessage(Handle(), WM_QXREPORTFRONT, 0, 0);
}

// The designer records each control it puts on a page-control panel as shown. A form saved before
// it did has no record for any of them, which the first show reads as hidden (a hidden control's
// record is not stored either, so one control without a record is one the user hid): when none
// of the designer's controls has a record, each of them gets the one the designer gives it.
// Controls the user added to the panel keep what their records say.
void TQXReportForm::FormOpened(bool IsNew, bool Design) {
  if (!IsNew && FControlPanel) {
    std::vector<TControl*> Designed;
    bool AnyRecorded = false;
    for (int i = 0; i < FControlPanel->ControlCount(); ++i) {
      TControl* C = FControlPanel->Controls(i);
      // Two conditions pick out the designer's controls: the form owns them and their name is in
      // the fixed list, compared without regard to case.
      if (C->Owner() != this ||
          std::none_of(std::begin(TQXRptControlPanel::DesignedControlNames),
                       std::end(TQXRptControlPanel::DesignedControlNames),
                       [&](const char* Name) { return SameText(C->Name(), Name); }))
        continue;
      Designed.push_back(C);
      // Once one record is found the store is not asked again, but the loop still runs to its end.
      AnyRecorded =
          AnyRecorded || qxforms::AdditionalPropertyExists(StoreName(), Kind(), C->Name(), "Visible", "", varBoolean);
    }
    if (!AnyRecorded)
      for (TControl* C : Designed)
        qxforms::WriteAdditionalPropertyDef(StoreName(), Kind(), C->Name(), "Visible", "", varBoolean, Variant(true),
                                            Variant(false));
  }
  // Comes last so that the records written above are already there when the inherited opening goes
  // on to show the controls.
  qxforms::TQXCustomForm::FormOpened(IsNew, Design);
}

// The preview: rulers hidden, the tool bar or the page-control panel on top, the scroll box
// filling the client area, the pages generated and the first one shown.
void TQXReportForm::ShowPreview(bool AfterStateSwitch) {
  if (FShadow) FShadow->SetBounds(0, 0, 0, 0);
  // Running, bands are no windows: the preview shows the pages (design showed them).
  HideBandWindows();
  if (HandleAllocated()) PostMessage(Handle(), WM_QXHIDEBANDS, 0, 0);
  // While this is false, FormClose treats a generation as running: it aborts and hides instead of
  // freeing the form.
  ReportReady = false;
  if (FHorzRuler) FHorzRuler->Hide();
  if (FVertRuler) FVertRuler->Hide();
  if (FControlPanel) {
    if (FToolBar) FToolBar->Hide();
    FControlPanel->Show();
    // Undoes DisableControls, which turns off the panel and each control on it one by one.
    for (int i = 0; i < FControlPanel->ControlCount(); ++i) FControlPanel->Controls(i)->SetEnabled(true);
    FControlPanel->SetEnabled(true);
    FControlPanel->ResetModes();
    FControlPanel->BringToFront();
  } else if (FToolBar) {
    FToolBar->SetPreviewControlsEnabled(true);
    FToolBar->Show();
    FToolBar->Refresh();
  }
  if (FScrollBox) FScrollBox->SetAlign(alClient);
  // Sets the flag again on every way out, an exception included. Otherwise a failed generation
  // would still look like a running one to FormClose. It goes off at the end of ShowPreview, so
  // the AfterPreView macro still runs with the flag false.
  struct TReady {
    bool& Flag;
    ~TReady() { Flag = true; }
  } Ready{ReportReady};
  // Clears the mark of an earlier abort; the test after Preview would otherwise take it for an
  // abort of this run.
  FReport->ClearAborted();
  FReport->Preview();
  if (FReport->Aborted()) {
    if (FControlPanel)
      FControlPanel->ResetModes();
    else if (FToolBar)
      FToolBar->Refresh();
  } else {
    if (FToolBar && !FControlPanel) FToolBar->Refresh();
    if (FControlPanel && AfterStateSwitch) FControlPanel->RunInitFun();
    if (FControlPanel && !AfterStateSwitch) FControlPanel->RunInitFun();
  }
  // Outside the branches above, so the macro runs after an aborted generation as well. An empty
  // one is skipped.
  if (HasSource(FReport->AfterPreView())) FReport->AfterPreView()->Execute();
  FReport->RefitPreview();
  if (FCorner) FCorner->SendToBack();
  FReport->Invalidate();
}

// Phase 0 only records whether the form was modified before a switch to run; phase 1 does the
// layout. Other phases go to the inherited method alone.
void TQXReportForm::StateChanged(uint16_t Phase, uint8_t OldState, uint8_t NewState) {
  qxforms::TQXCustomForm::StateChanged(Phase, OldState, NewState);
  if (Phase == 0) {
    // With no hook set, PagesStale keeps the value it had.
    if (NewState == qxfw::ssRun && ReportFormHooks().IsModified) PagesStale = ReportFormHooks().IsModified(this);
    return;
  }
  if (Phase != 1 || !FReport) return;
  const TRect Full = FullScreenClient();
  SetBounds(0, 0, Width(), Height());
  SetClientWidth(Full.Width());
  SetClientHeight(Full.Height());
  // Set before ArrangeLayout is called below, which does no more than align the scroll box when
  // this flag does not stand for a design layout.
  FDesignLayout = NewState == qxfw::ssDesign || NewState == qxfw::ssMove;
  if (FDesignLayout) {
    SetPageNumber(1);
    // Only the design's own strips: the tool bar takes no room (its next refresh sizes it).
    if (FToolBar) {
      FToolBar->Hide();
      FToolBar->SetHeight(0);
    }
    if (FScrollBox) {
      // The alignment is dropped first, because a client-aligned box would not keep bounds set by
      // hand. ArrangeLayout below gives the final ones.
      FScrollBox->SetAlign(alNone);
      FScrollBox->SetBounds(kRuler, kRuler, ClientWidth() - 10, ClientHeight() - 10);
    }
    if (FHorzRuler) FHorzRuler->Show();
    if (FVertRuler) FVertRuler->Show();
    if (FToolBar) FToolBar->Hide();
    const int HPos = FScrollBox ? FScrollBox->HorzScrollBar()->Position() : 0;
    const int VPos = FScrollBox ? FScrollBox->VertScrollBar()->Position() : 0;
    // Children of a scrolled box sit at negative offsets: with the vertical bar at 40, the
    // report's top belongs at -40. Placing it at 0 would put it out of step with the bar.
    FReport->SetBounds(-HPos, -VPos, FReport->PageWidth() + kRuler, FReport->PageHeight());
    if (FCorner) FCorner->BringToFront();
    if (FControlPanel) FControlPanel->BringToFront();
    ArrangeLayout();
    if (FShadow) FShadow->SetBounds(0, 0, 1, 1);
    // The preview's own page shadow is no part of the design.
    if (TShape* S = FReport->PreviewShadow()) S->SetBounds(0, 0, 0, 0);
    return;
  }
  // States other than design, move and run only get the new form size.
  if (NewState != qxfw::ssRun) return;
  // Held while the pages are generated. Both ways out, the normal one and the exception, have to
  // unlock it once.
  qxfw::LockStateChange();
  try {
    if (FToolBar && FReport->PrinterNameInUse() == "None") {
      FToolBar->SpeedButton3->SetEnabled(false);
      FToolBar->SpeedButton4->SetEnabled(false);
    }
    ShowPreview(true);
  } catch (...) {
    qxfw::UnlockStateChange();
    throw;
  }
  qxfw::UnlockStateChange();
}

bool TQXReportForm::IsContainer(TComponent* Component) {
  // The null test matters: several of these parts can be null, and a null Component would
  // otherwise be equal to one of them.
  if (Component &&
      (Component == FToolBar || Component == FHorzRuler || Component == FVertRuler || Component == FCorner ||
       Component == FShadow || (FReport && Component == static_cast<TComponent*>(FReport->PreviewShadow()))))
    return true;
  return qxforms::TQXCustomForm::IsContainer(Component);
}

// ---- Design layout ----

void TQXReportForm::ArrangeLayout() {
  // Resizing can lead here before the parts exist, so a missing report component or scroll box
  // ends the call.
  if (!FReportComponent || !FScrollBox) return;
  if (!DesignLayout()) {
    FScrollBox->SetAlign(alClient);
    return;
  }
  const int PanelH = FControlPanel ? FControlPanel->Height() : 0;
  const TRect Client = ClientRect();
  // With a panel 40 pixels high the corner and the horizontal ruler start at 40 and the scroll box
  // at 60.
  const int T = Client.Top + kRuler + PanelH;
  if (FCorner) FCorner->SetBounds(0, PanelH, kRuler, kRuler);
  FScrollBox->SetAlign(alNone);
  FScrollBox->SetBounds(Client.Left + kRuler, T, Client.Right - Client.Left - kRuler, Client.Bottom - T);
  const int HPos = FScrollBox->HorzScrollBar()->Position(), VPos = FScrollBox->VertScrollBar()->Position();
  // Left edge of a ruler kept at the visible right side, in report coordinates. A box 800 wide
  // scrolled by 100 gives 800 + 100 - 20 = 880.
  const int VisibleRight = FScrollBox->ClientWidth() + HPos - kRuler;
  const bool Narrow = FReport && FReport->Width() < FScrollBox->Width();
  for (TQXVRuler* R : FBandRulers) {
    TControl* B = R->Band();
    if (!B) continue;
    // A band ruler sits at the end of its band when the whole report fits the box, or at the
    // visible right side when it does not. A detail with several columns also gets it at the end
    // if one column is narrower than the view: a page 800 wide in 2 columns gives 400, which is
    // less than 880.
    bool AtEnd = Narrow;
    if (auto* D = dynamic_cast<TQXPageDetail*>(B); D && D->Columns() > 1 && FReport)
      AtEnd = AtEnd || FReport->PageWidth() / D->Columns() < VisibleRight;
    R->SetBounds(AtEnd ? B->Width() - kRuler : VisibleRight, 0, kRuler, B->Height());
    R->BringToFront();
  }
  if (FReport) {
    // The ranges follow the report's size, so the bars can reach all of it.
    FScrollBox->HorzScrollBar()->SetRange(FReport->Width());
    FScrollBox->VertScrollBar()->SetRange(FReport->Height());
  }
  // The rulers slide with the page and grow by the same amount, so their far ends stay put. With
  // no panel, a client height of 600 and a scroll of 50, the top is -30 and the height 630, which
  // ends at 600 again.
  if (FVertRuler) FVertRuler->SetBounds(0, PanelH + kRuler - VPos, kRuler, ClientHeight() + VPos - kRuler);
  if (FHorzRuler) FHorzRuler->SetBounds(kRuler - HPos, PanelH, ClientWidth() + HPos - kRuler, kRuler);
  // The slid rulers reach under the corner, which has to stay on top to hide that part.
  if (FCorner) FCorner->BringToFront();
}

// The design layout places rulers and scroll box anew; in the preview the report fits its page to
// the new size instead.
void TQXReportForm::Resize() {
  qxforms::TQXCustomForm::Resize();
  if (Designing() || FDesignLayout)
    ArrangeLayout();
  else if (FReport)
    FReport->RefitPreview();
}

// ---- Reading, insertion, removal ----

// The stored parts, by class: a component's insertion is told while it is still being made, so
// the form looks for them once they are whole (after reading and before preparing).
void TQXReportForm::FindParts() {
  // Keeps the first part found of each kind and leaves pointers that are already set, so Loaded
  // and PrepareContents can both call it. Pictures are only collected in the loop, since freeing
  // one there would shift the component indexes.
  std::vector<TComponent*> Pictures;
  for (int i = 0; i < ComponentCount(); ++i) {
    TComponent* C = Components(i);
    if (auto* V = dynamic_cast<TQXVisualReport*>(C); V && !FReportComponent)
      FReportComponent = V;
    else if (auto* R = dynamic_cast<TVisualReport*>(C); R && !FReport)
      BindReport(R);
    else if (auto* S = dynamic_cast<TQXScrollbox*>(C); S && !FScrollBox)
      FScrollBox = S;
    else if (auto* Sh = dynamic_cast<TVmqShape*>(C); Sh && !FShadow)
      FShadow = Sh;
    else if (auto* P = dynamic_cast<TQXRptControlPanel*>(C); P && !FControlPanel)
      FControlPanel = P;
    else if (dynamic_cast<TDnoImage*>(C))
      Pictures.push_back(C);
  }
  // Linked after the loop because the components can come in either order.
  if (FReportComponent && FReport && !FReportComponent->Report()) FReportComponent->SetReport(FReport);
  if (FControlPanel && FReport) FControlPanel->SetReport(FReport);
  for (TComponent* C : Pictures) C->Free();
}

void TQXReportForm::Loaded() {
  qxforms::TQXCustomForm::Loaded();
  FindParts();
  // An empty list is not handed over, so reading such a form does not clear the numbers the report
  // holds.
  if (FPhoneNumberList->Count() > 0) HandOverPhoneNumbers();
  // A page-control panel of a form the New Form dialog makes from a template (the program-wide
  // template switch on) pages through the new form (only a store name that is an identifier
  // makes an expression).
  if (!qxfw::CreatingFromTemplate || !FControlPanel) return;
  if (!IsValidIdent(StoreName())) return;
  for (int i = 0; i < FControlPanel->ControlCount(); ++i)
    if (auto* E = dynamic_cast<qxgrids::TQXEdit*>(FControlPanel->Controls(i))) {
      // For a form stored as Sales the up button gets the expression Sales.PreviousPage() and the
      // down button Sales.NextPage().
      E->UpBtnFun()->SetSource(StoreName() + ".PreviousPage()");
      E->DownBtnFun()->SetSource(StoreName() + ".NextPage()");
    }
}

void TQXReportForm::Notification(TComponent* AComponent, TOperation Operation) {
  qxforms::TQXCustomForm::Notification(AComponent, Operation);
  // An inserted visual report, scroll box or shadow takes the place of the remembered one, whereas
  // FindParts keeps the first.
  if (Operation == opInsert) {
    if (auto* C = dynamic_cast<TQXVisualReport*>(AComponent)) {
      FReportComponent = C;
      if (FReport && !C->Report()) C->SetReport(FReport);
      if (C->Report() && !FReport) BindReport(C->Report());
    } else if (auto* R = dynamic_cast<TVisualReport*>(AComponent)) {
      if (FReportComponent) FReportComponent->SetReport(R);
      if (!FReport) BindReport(R);
    } else if (auto* S = dynamic_cast<TQXScrollbox*>(AComponent)) {
      FScrollBox = S;
    } else if (auto* Sh = dynamic_cast<TVmqShape*>(AComponent)) {
      FShadow = Sh;
    } else if (dynamic_cast<TDnoImage*>(AComponent)) {
      if (HandleAllocated()) PostMessage(Handle(), WM_QXFREEDNOIMAGE, 0, LPARAM(AComponent));
    } else if (auto* P = dynamic_cast<TQXRptControlPanel*>(AComponent)) {
      // The panel is only raised here; FControlPanel itself is set by FindParts or
      // SetQXControlPanel.
      if (P->Parent()) P->BringToFront();
    }
    return;
  }
  if (Operation != opRemove) return;
  // Compares addresses only. A component being destroyed may no longer pass a cast to its own
  // class, and a pointer or list entry left behind would dangle.
  if (AComponent == FReportComponent) FReportComponent = nullptr;
  if (AComponent == FReport) FReport = nullptr;
  if (AComponent == FToolBar) FToolBar = nullptr;
  if (AComponent == FControlPanel) FControlPanel = nullptr;
  if (AComponent == FHorzRuler) FHorzRuler = nullptr;
  if (AComponent == FVertRuler) FVertRuler = nullptr;
  if (AComponent == FScrollBox) FScrollBox = nullptr;
  if (AComponent == FShadow) FShadow = nullptr;
  if (AComponent == FCorner) FCorner = nullptr;
  FBands.erase(std::remove(FBands.begin(), FBands.end(), AComponent), FBands.end());
  FBandRulers.erase(std::remove(FBandRulers.begin(), FBandRulers.end(), AComponent), FBandRulers.end());
}

void TQXReportForm::HideBandWindows() {
  if (Designing()) return;
  for (TQXRptPanel* B : FBands) {
    B->SetVisible(false);
    // Sent even if Visible was false already, when the setter may have nothing to change, so that
    // the window follows the property.
    B->Perform(CM_VISIBLECHANGED, 0, 0);
  }
}

void TQXReportForm::WndProc(TMessage& Message) {
  // The three private messages are dealt with here and not passed on. CM_CONTROLCHANGE is acted on
  // and still reaches the inherited handler.
  if (Message.Msg == WM_QXHIDEBANDS) {
    HideBandWindows();
    return;
  }
  if (Message.Msg == WM_QXREPORTFRONT) {
    BringToFront();
    return;
  }
  // A design container put on the form (a non-visual component's picture) goes onto the page.
  if (Message.Msg == CM_CONTROLCHANGE && Message.LParam && FReport) {
    // A nonzero LParam means that the control was added, not removed. Only containers sitting
    // directly on the form are moved, so the parent change made here does not repeat itself.
    auto* C = reinterpret_cast<TControl*>(Message.WParam);
    if (C && C->Parent() == this && C->InheritsFrom(qxfw::TRTContainer::StaticClass())) C->SetParent(FReport);
  }
  if (Message.Msg == WM_QXFREEDNOIMAGE) {
    // The picture may have been destroyed before the message arrives, so its address is only
    // compared with the present components and used once it is found among them.
    auto* Image = reinterpret_cast<TComponent*>(Message.LParam);
    for (int i = 0; i < ComponentCount(); ++i)
      if (Components(i) == Image) {
        Image->Free();
        break;
      }
    return;
  }
  qxforms::TQXCustomForm::WndProc(Message);
}

// ---- Properties ----

void TQXReportForm::SetPhoneNumberList(TStringList* V) {
  // Null leaves the form's list unchanged, which is then handed to the report again.
  if (V) FPhoneNumberList->Assign(V);
  HandOverPhoneNumbers();
}

// Replaces the report's fax numbers with a copy of the form's list. While the form is being read
// there may be no report yet, so Loaded repeats the call once the parts are found.
void TQXReportForm::HandOverPhoneNumbers() {
  if (!FReport) return;
  std::vector<std::string>& Numbers = FaxOf(FReport)->PNList;
  Numbers.clear();
  for (int i = 0; i < FPhoneNumberList->Count(); ++i) Numbers.push_back(FPhoneNumberList->Strings(i));
}

void TQXReportForm::SetInitFun(TQXMacroObject* V) {
  // The macro belongs to the report and the form only passes the text on. With no report or a null
  // value nothing happens.
  if (FReport && V) CopyMacro(FReport->InitFun(), V);
}

void TQXReportForm::SetAfterPreView(TQXMacroObject* V) {
  if (FReport && V) CopyMacro(FReport->AfterPreView(), V);
}

void TQXReportForm::SetQXControlPanel(TQXRptControlPanel* V) {
  if (!V) {
    if (FControlPanel && OwnsControlPanel) {
      TQXRptControlPanel* Old = FControlPanel;
      // Cleared before the panel is freed, so that nothing called during its destruction reaches
      // it through the form.
      FControlPanel = nullptr;
      Old->Free();
    }
    // A form without a panel needs the tool bar for its preview, so one is made if there is none.
    if (!FToolBar) MakeToolBar();
  }
  if (FControlPanel && FControlPanel != V) FControlPanel->RemoveFreeNotification(this);
  FControlPanel = V;
  if (V) {
    // The panel need not be owned by the form. This request makes its destruction reach
    // Notification, which clears the pointer; the previous panel's request was withdrawn above.
    V->FreeNotification(this);
    if (FReport) V->SetReport(FReport);
  }
  // With the panel gone its height no longer counts, so rulers and scroll box move up.
  if (!FControlPanel) ArrangeLayout();
}

// The unit is held by the rulers, not by the form: the answer is false until both exist and both
// are metric.
bool TQXReportForm::Metric() const { return FHorzRuler && FVertRuler && FHorzRuler->Metric() && FVertRuler->Metric(); }

void TQXReportForm::SetMetric(bool V) {
  if (!FHorzRuler || !FVertRuler) return;
  FHorzRuler->SetMetric(V);
  FVertRuler->SetMetric(V);
  for (TQXVRuler* R : FBandRulers) R->SetMetric(V);
}

void TQXReportForm::SetEnabledButtons(TQXEnabledButtons V) {
  FEnabledButtons = V;
  if (FToolBar) FToolBar->ArrangeButtons();
}

// ---- Closing and the environment ----

void TQXReportForm::FormClose(TObject*, TCloseAction& Action) {
  // With no report the proposed close action stands.
  if (!FReport) return;
  if (ReportReady || FReport->Aborted()) {
    Action = caFree;
    return;
  }
  // A generation is running: stopped first, the form closes again once it has unwound.
  FReport->AbortRun();
  Action = caHide;
  // The second WM_CLOSE takes the caFree branch above once the report is ready or marked as
  // aborted.
  if (HandleAllocated()) PostMessage(Handle(), WM_CLOSE, 0, 0);
}

// Changes the grid of every report form open on the screen at that moment, not of a single one.
void TQXReportForm::ApplyEnvironment(qxfw::TQXEnvironment* Environment) {
  if (!Screen || !Environment) return;
  for (int i = 0; i < Screen->CustomFormCount(); ++i)
    if (auto* F = dynamic_cast<TQXReportForm*>(Screen->CustomForms(i)))
      for (TQXRptPanel* B : F->FBands) B->SetShowGrid(Environment->DisplayGrid);
}

// ---- IReportFormLink ----

void TQXReportForm::TotalPagesChanged(int Total) {
  FTotalPageCopy = Total;
  if (FControlPanel)
    FControlPanel->RunInitFun();
  else if (FToolBar)
    FToolBar->UpdateTotalPages();
}

// The counterpart is in ShowPreview, which enables the same controls again before the next
// generation.
void TQXReportForm::DisableControls() {
  if (FControlPanel) {
    FControlPanel->SetEnabled(false);
    for (int i = 0; i < FControlPanel->ControlCount(); ++i) FControlPanel->Controls(i)->SetEnabled(false);
  } else if (FToolBar) {
    FToolBar->SetPreviewControlsEnabled(false);
  }
}

int TQXReportForm::ToolBarMouseMode() {
  // -1 means there is no tool bar mode to follow, as when a panel is in use. Otherwise 1 is zoom,
  // 2 is drag and 0 neither; zoom wins if both buttons are down.
  if (FControlPanel || !FToolBar) return -1;
  return FToolBar->ZoomDown ? 1 : FToolBar->DragDown ? 2 : 0;
}

void TQXReportForm::AdvanceRatio() {
  if (FToolBar) FToolBar->AdvanceRatio();
}

// ---- Language methods ----

bool TQXReportForm::NextPage() {
  // The result is true even without a report, so a caller cannot learn from it whether the page
  // changed.
  if (FReport) FReport->NextPage();
  return true;
}
void TQXReportForm::PreviousPage() {
  if (FReport) FReport->PreviousPage();
}
void TQXReportForm::Print(int Page) {
  if (FReport) FReport->PrintPage(Page);
}
void TQXReportForm::PageSetUp() {
  if (FReport) FReport->ShowPrintDialog();
}
void TQXReportForm::FullPage() {
  if (FReport) FReport->FullPage();
}
void TQXReportForm::FullWidth() {
  if (FReport) FReport->FullWidth();
}
void TQXReportForm::SetPercent(int Percent) {
  if (FReport) FReport->SetDispPercent(Percent);
}
void TQXReportForm::Preview() {
  // Goes straight to the report, without the control handling, the ReportReady flag and the
  // AfterPreView macro of ShowPreview.
  if (FReport) FReport->Preview();
}
void TQXReportForm::Zoom() {
  if (!FReport) return;
  // Zoom and Move exclude each other, so each sets its own mode, clears the other and shows the
  // matching cursor.
  FReport->ZoomClickMode = true;
  FReport->DragScrollMode = false;
  FReport->SetCursor(crReportZoom);
}
void TQXReportForm::Move() {
  if (!FReport) return;
  FReport->DragScrollMode = true;
  FReport->ZoomClickMode = false;
  FReport->SetCursor(crHandPoint);
}
void TQXReportForm::PrintToWmfFile(const std::string& FileName, int Page) {
  // The namespace has to be written out: inside the class the plain name finds this method, not
  // the free function. The same holds for the other exports and the fax calls below.
  if (FReport) qxreports::PrintToWmfFile(FReport, FileName, Page);
}
void TQXReportForm::SaveToRtfFile(const std::string& FileName, int From, int To) {
  if (FReport) qxreports::SaveToRtfFile(FReport, FileName, From, To);
}
void TQXReportForm::SaveToExcelFile(const std::string& FileName, int From, int To) {
  if (FReport) qxreports::SaveToExcelFile(FReport, FileName, From, To);
}
void TQXReportForm::SaveToHTMLFile(const std::string& FileName, int From, int To) {
  if (FReport) qxreports::SaveToHTMLFile(FReport, FileName, From, To);
}
void TQXReportForm::SaveToTXTFile(const std::string& FileName, int From, int To) {
  if (FReport) qxreports::SaveToTXTFile(FReport, FileName, From, To);
}
// Without a report this gives false, and SendFax below gives 0.
bool TQXReportForm::PhoneNumberEdit() { return FReport && qxreports::PhoneNumberEdit(FReport); }
int TQXReportForm::SendFax(const std::string& Number, int From, int To, bool High) {
  return FReport ? qxreports::SendFax(FReport, Number, From, To, High) : 0;
}

TReportFormHooks& ReportFormHooks() {
  // Built on first use, so that code running during static initialisation can already fill in the
  // hooks.
  static TReportFormHooks Hooks;
  return Hooks;
}

TQXReportForm* NewReportForm(const std::string& StoreName, bool Design) {
  // The kind letter has to be the one registered at the end. The cast gives null if the opened
  // form is of another class.
  return dynamic_cast<TQXReportForm*>(qxfw::OpenDesignedForm(StoreName, 'R', Design, "", false, true,
                                                             qxfw::kKeepPosition, qxfw::kKeepPosition, false, ""));
}

// ---- Registration ----

QX_IMPLEMENT_CLASS(TDnoImage, "QXRepFrm")
QX_IMPLEMENT_CLASS(TDnoShape, "QXRepFrm")
QX_IMPLEMENT_CLASS(TVmqShape, "QXRepFrm")
QX_IMPLEMENT_CLASS(TQXScrollbox, "QXRepFrm")

QX_BEGIN_CLASS(TQXReportForm, "QXRepFrm")
b.Property("CurrentTop", &TQXReportForm::CurrentTop, &TQXReportForm::SetCurrentTop).Stored(false);
b.Property("TotalPages", &TQXReportForm::TotalPages, &TQXReportForm::SetTotalPages).Stored(false);
b.Property("PhoneNumberList", &TQXReportForm::PhoneNumberList, &TQXReportForm::SetPhoneNumberList);
// Not stored with the form, because the macro is the report's own and the form only gives access
// to it.
b.Property("InitFun", &TQXReportForm::InitFun, &TQXReportForm::SetInitFun).Stored(false);
b.Property("AfterPreView", &TQXReportForm::AfterPreView, &TQXReportForm::SetAfterPreView).Stored(false);
b.Property("QXControlPanel", &TQXReportForm::QXControlPanel, &TQXReportForm::SetQXControlPanel);
b.Property("Metric", &TQXReportForm::Metric, &TQXReportForm::SetMetric).NoDefault();
// The declared default has to agree with the field's starting value, since a value left out of the
// store is not set on reading.
b.Property("FieldGap", &TQXReportForm::FieldGap, &TQXReportForm::SetFieldGap).Default(3);
b.Property("EnabledButtons", &TQXReportForm::EnabledButtons, &TQXReportForm::SetEnabledButtons);
b.Property("CellWidth", &TQXReportForm::CellWidth, &TQXReportForm::SetCellWidth).NoDefault();
b.Property("CellHeight", &TQXReportForm::CellHeight, &TQXReportForm::SetCellHeight).NoDefault();
// Publishes one property for each entry of the report's property list, using only Name. An entry
// Foo needs the methods Foo and SetFoo on the form, or the registration does not compile. Type,
// Param and Neutral are ignored here.
#define QX_REPORT_FORM_PUBLISH(Type, Param, Name, Neutral) \
  b.Property(#Name, &TQXReportForm::Name, &TQXReportForm::Set##Name).Stored(false);
QX_VISUAL_REPORT_PROPERTIES(QX_REPORT_FORM_PUBLISH)
#undef QX_REPORT_FORM_PUBLISH
b.Property("DataSet", &TQXReportForm::DataSet, &TQXReportForm::SetDataSet).Stored(false);
QX_END_CLASS(TQXReportForm)

namespace {
// The one static instance runs this constructor during program start, so the form kind is known
// before a report form is opened.
struct TRegistrar {
  TRegistrar() {
    qxfw::RegisterFormKind(TQXReportForm::StaticClass(), 'R');
    // These are parts the form makes or manages itself, so they are kept out of both the designer
    // and the inspector. The band classes and the page-control panel are not in the list.
    for (TClass C : {TQXVRuler::StaticClass(), TDnoRuler::StaticClass(), TVisualReport::StaticClass(),
                     TQXVisualReport::StaticClass(), TQXReportControlPanel::StaticClass(), TQXScrollbox::StaticClass(),
                     TDnoShape::StaticClass(), TVmqShape::StaticClass()}) {
      qxfw::RegisterDesignerExcludedClass(C);
      qxfw::RegisterInspectorHiddenClass(C);
    }
    qxfw::RegisterEnvironmentChangeProc(&TQXReportForm::ApplyEnvironment);
  }
} Registrar;
} // namespace

} // namespace qxreports
