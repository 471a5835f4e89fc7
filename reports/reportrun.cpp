// The report run: preparation, the generation pass, the record walks, band placement with
// page breaks, page header and footer, report bands, totals and the page lists.
#include <algorithm>
#include <cmath>

#include "data/qxdb.h"
#include "data/qxtable.h"
#include "db/fields.h"
#include "reports/qxbarcode.h"
#include "reports/qxcomps.h"
#include "reports/rptmsg.h"
#include "rptmacro.h"
#include "rtl/sysutils.h"

namespace qxreports {

namespace {

// Visits only the components Root owns directly, not what those own in turn. The loop reads the
// count and the index live, so F must not create or free components of Root.
template <class T>
void ForEachOwned(TComponent* Root, const std::function<void(T*)>& F) {
  if (!Root) return;
  for (int i = 0; i < Root->ComponentCount(); ++i)
    if (auto* C = dynamic_cast<T*>(Root->Components(i))) F(C);
}

// Children of a control, recursively, of class T.
template <class T>
void CollectChildren(TControl* C, std::vector<T*>& Out) {
  // C itself is never added, only what lies below it, and each parent comes before its children.
  // Controls that are not windowed have no children, so the recursion ends there.
  auto* W = dynamic_cast<TWinControl*>(C);
  if (!W) return;
  for (int i = 0; i < W->ControlCount(); ++i) {
    TControl* K = W->Controls(i);
    if (auto* X = dynamic_cast<T*>(K)) Out.push_back(X);
    CollectChildren<T>(K, Out);
  }
}

// A missing or closed data set counts as ended, so the walks can use this as their loop test
// without first checking that the data set exists and is open.
bool AtEnd(TDataSet* D) { return !D || !D->Active() || D->Eof(); }
} // namespace

template <class B>
std::vector<B*> TVisualReport::CollectBands() const {
  // Only direct children of the report are looked at, and the list is built anew on each call, so
  // a band moved or added between calls is seen by the next one. The stable sort leaves bands with
  // the same Top in control order: tops 40, 10, 40 give the 10 first, then the two 40s as they
  // stood.
  std::vector<B*> Out;
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* X = dynamic_cast<B*>(Controls(i))) Out.push_back(X);
  std::stable_sort(Out.begin(), Out.end(), [](B* A, B* C) { return A->Top() < C->Top(); });
  return Out;
}
// The template body lives in this source file, so other sources can link only against the band
// classes instantiated here. A call for a further band class needs its own line in this list.
template std::vector<TQXPageHeader*> TVisualReport::CollectBands() const;
template std::vector<TQXPageFooter*> TVisualReport::CollectBands() const;
template std::vector<TQXReportHeader*> TVisualReport::CollectBands() const;
template std::vector<TQXReportFooter*> TVisualReport::CollectBands() const;
template std::vector<TQXGroupHeader*> TVisualReport::CollectBands() const;
template std::vector<TQXGroupFooter*> TVisualReport::CollectBands() const;

// Finds totals at any depth, so one inside a sub-band or panel of the band is reset and
// accumulated with it. A null band gives an empty list, which lets callers loop without a test.
std::vector<TQXRptSum*> TVisualReport::SumsOf(TControl* Band) {
  std::vector<TQXRptSum*> Out;
  if (Band) CollectChildren<TQXRptSum>(Band, Out);
  return Out;
}

bool TVisualReport::IsPageRendered(int N) const {
  // N is an offset from the current page. With page 3 requested and page 2 current, N = 1 asks
  // about page 3 and holds; once page 3 is current, N = 1 asks about page 4 and fails, which is
  // how the walks learn to stop. While FRequestedPage is -1, the first comparison fails for real
  // page numbers and only RenderAll or bfAll can make this true.
  return FRequestedPage >= FCurrentPage + N || RenderAll || (FBufferOption == bfAll && !FAborted);
}

// Only raises a flag; nothing is unwound here. PrintBand and BreakPage answer true once it is set,
// so a loop that prints bands has to test FAborted itself or it would run on without output.
void TVisualReport::AbortRun() {
  FAborted = true;
  ProgressStage = 4;
}

// ---- Marks ----

void TVisualReport::ResetRunMarks() {
  // Starting from the owner also reaches report components that are not child controls of the
  // report. A report without an owner falls back to the components it owns itself.
  TComponent* Root = Owner() ? Owner() : this;
  ForEachOwned<TComponent>(Root, [](TComponent* C) {
    // The first matching cast wins and the rest are skipped. A class that derives from another one
    // in this chain must therefore be tested before its base, or only the base's reset would be
    // chosen.
    if (auto* H = dynamic_cast<TQXGroupHeader*>(C))
      H->ResetRunFlags();
    else if (auto* P = dynamic_cast<TQXRptPanel*>(C))
      P->ResetRunFlags();
    else if (auto* Sub = dynamic_cast<TQXRptSubPanel*>(C))
      Sub->ResetRunFlags();
    else if (auto* MP = dynamic_cast<TQXMoveablePanel*>(C))
      MP->ResetRunFlags();
    else if (auto* B = dynamic_cast<TQXBarCode*>(C))
      B->ResetRunFlags();
    else if (auto* I = dynamic_cast<TQXRptImage*>(C))
      I->ResetRunFlags();
    else if (auto* M = dynamic_cast<TQXRptMemo*>(C))
      M->ResetRunFlags();
    else if (auto* K = dynamic_cast<TQXRptCheck*>(C))
      K->ResetRunFlags();
    else if (auto* S = dynamic_cast<TQXRptShape*>(C))
      S->ResetRunFlags();
    else if (auto* L = dynamic_cast<TQXRptLine*>(C))
      L->ResetRunFlags();
    else if (auto* R = dynamic_cast<TQXRptControl*>(C))
      R->ResetRunFlags();
    else if (auto* V = dynamic_cast<TQXRptVControl*>(C))
      V->ResetRunFlags();
  });
}

// ---- Totals ----

void TVisualReport::ResetSum(TQXRptSum* Sum) {
  switch (Sum->CalMode()) {
    // Maximum and minimum start from far-out seeds so that the first ordinary value replaces them:
    // after -1e16 a first value of -5 becomes the maximum, where a start of 0 would have hidden
    // it.
    case cmMax: Sum->SetValue(-1e16); break;
    case cmMin: Sum->SetValue(1e16); break;
    default:
      Sum->SetValue(0);
      Sum->Count = 0;
      break;
  }
}

void TVisualReport::AccumulateSum(TQXRptSum* Sum) {
  if (Sum->BeforeAccumulate) {
    bool Go = true;
    Sum->BeforeAccumulate(Go);
  }
  double X = 0;
  TQXMacroObject* Exp = Sum->Exp();
  if (HasSource(Exp)) {
    // A failed expression is remembered in ExpFailed and not executed again while that flag
    // stands. X then stays 0, as it does for a 'U' result or the text "F", but the CalMode step
    // below still runs, so cmCount keeps counting such records.
    if (!Sum->ExpFailed) {
      if (!Exp->ExecuteWith(Sum->DataSet()))
        Sum->ExpFailed = true;
      else if (!(Exp->ResultType == 'U' || Exp->ResultText == "F"))
        X = StrToFloat(Trim(Exp->ResultText));
    }
    // A total with an expression passes its values through CalMode as a total of the
    // field does (the sum is unchanged).
    switch (Sum->CalMode()) {
      case cmSum: Sum->SetValue(Sum->Value() + X); break;
      // For an average, Value holds the running sum and Count the divisor; the division is not
      // done here. Values 4 and 8 leave Value 12 and Count 2, so both must be reset together, as
      // ResetSum does.
      case cmAverage:
        Sum->SetValue(Sum->Value() + X);
        Sum->Count++;
        break;
      case cmCount: Sum->SetValue(Sum->Value() + 1); break;
      case cmMax:
        if (X > Sum->Value()) Sum->SetValue(X);
        break;
      case cmMin:
        if (X < Sum->Value()) Sum->SetValue(X);
        break;
    }
    return;
  }
  // A null or unknown field leaves X at 0 but the record still takes part: 10, null, 20 under
  // cmAverage give Value 30 and Count 3. cmCount skips the field altogether and so counts records,
  // not filled values.
  if (Sum->CalMode() != cmCount && Sum->DataSet() && Sum->DataSet()->Active()) {
    TField* F = Sum->DataSet()->FindField(Sum->DataField());
    if (F && !F->IsNull()) X = F->AsFloat();
  }
  switch (Sum->CalMode()) {
    case cmSum:
    case cmAverage:
      Sum->SetValue(Sum->Value() + X);
      Sum->Count++;
      break;
    case cmCount: Sum->SetValue(Sum->Value() + 1); break;
    case cmMax:
      if (X > Sum->Value()) Sum->SetValue(X);
      break;
    case cmMin:
      if (!(X >= Sum->Value())) Sum->SetValue(X);
      break;
  }
}

// ---- Page lists ----

void TVisualReport::RecordPageEnd() {
  // PageEnds holds the y where the body of page n ended at index n - 1, with 0 for pages that have
  // no entry. A later call for the same page can only lower the value: after 620, a 500 replaces
  // it and a 700 is ignored. The footer code reads these values to bring y back to the same place.
  if (int(PageEnds.size()) < FCurrentPage) {
    while (int(PageEnds.size()) < FCurrentPage - 1) PageEnds.push_back(0);
    PageEnds.push_back(CurrentY);
  } else if (CurrentY < PageEnds[FCurrentPage - 1] || PageEnds[FCurrentPage - 1] == 0) {
    PageEnds[FCurrentPage - 1] = CurrentY;
  }
}

void TVisualReport::RecordPageBottom() {
  if (!FPageCanvas) return;
  // The counterpart of RecordPageEnd with the opposite rule: the greatest y of the page is kept.
  // Entries are text, and the empty padding for skipped pages reads as 0 through StrToIntDef, so a
  // first positive y replaces it.
  if (int(PageBottoms.size()) < FCurrentPage) {
    while (int(PageBottoms.size()) < FCurrentPage - 1) PageBottoms.push_back("");
    PageBottoms.push_back(std::to_string(CurrentY));
    return;
  }
  std::string& E = PageBottoms[FCurrentPage - 1];
  if (StrToIntDef(E, 0) < CurrentY) E = std::to_string(CurrentY);
}

void TVisualReport::AddPageStart(int Y, int Page) {
  while (int(PageStarts.size()) < Page - 1) PageStarts.push_back("0");
  // Unlike the two lists above, a page start is simply overwritten when the page is broken into
  // again, so the latest generation of that page decides.
  if (int(PageStarts.size()) == Page - 1)
    PageStarts.push_back(std::to_string(Y));
  else
    PageStarts[Page - 1] = std::to_string(Y);
}

// ---- Preparation ----

void TVisualReport::PrepareReport() {
  if (!FNeedsPreparation) return;
  // The destructor closes the progress window and sets the stage on every way out, including an
  // exception from a handler or from the generation.
  struct TEnd {
    TVisualReport* R;
    ~TEnd() {
      R->ProgressStage = 4;
      R->HideProgressWindow();
    }
  } End{this};
  // Everything from here down to the lists is state left by an earlier run. FTotalPages at 0
  // matters most: PrintBand compares it with the current page to recognise the last page, and a
  // stale count would widen the body limit of a middle page.
  ResetRunMarks();
  if (auto* D = dynamic_cast<TQXPageDetail*>(FDetail)) D->Moved = false;
  FTotalPages = 0;
  DeleteTempFiles();
  FPageFileList.clear();
  FContinuation.clear();
  TotalPageEntries.clear();
  FPatchedPages.clear();
  PageBottoms.clear();
  PageStarts.clear();
  PageEnds.clear();
  FooterDone.clear();
  FHeldPage = 0;
  // Cleared before the handler and the generation run, so a call to PrepareReport from inside them
  // returns at once instead of starting the run again.
  FNeedsPreparation = false;
  FDetailNeverFits = false;
  PlaceInPreviewBox();
  // Margins to pixels at the screen's vertical resolution.
  LeftMargin = int(FMarginLeft * 0.01 * ScreenPixelsPerInch);
  // Margins are stored in hundredths of an inch, and the product is cut to a whole pixel: 50 at 96
  // pixels per inch gives 48, and 55 gives 52.8, so 52.
  TopMargin = int(FMarginTop * 0.01 * ScreenPixelsPerInch);
  RightMargin = int(FMarginRight * 0.01 * ScreenPixelsPerInch);
  BottomMargin = int(FMarginBottom * 0.01 * ScreenPixelsPerInch);
  // The handler runs after the margins are converted but before the paper is applied and the
  // groups are listed, so changes it makes to bands or group levels are picked up by
  // BuildGroupList.
  if (BeforePrint) BeforePrint(this);
  ApplyPaper(FPaperCodeInUse);
  BodyBottom = FPageHeight;
  BuildGroupList();
  // -1 stands for no page in particular. The walks test for it to go on through all the pages,
  // which is how the page total, the page ends and the report footer's page become known.
  // Afterwards the request is set to page 1.
  FRequestedPage = -1;
  ProgressText = "1";
  ProgressStage = FDisplayProgress ? 0 : 4;
  ShowProgressWindow();
  FAborted = false;
  if (HasSource(FBeforeCal)) FBeforeCal->Execute();
  GeneratePages();
  FRequestedPage = 1;
}

void TVisualReport::PlaceInPreviewBox() {
  // A report that already sits in a box keeps it, so repeated runs do not nest one box in another.
  if (PreviewBox()) {
    SetAlign(alNone);
    return;
  }
  TWinControl* Host = Parent();
  if (!Host) return; // a report without a form has no preview to hold
  // The box belongs to the report's owner, which frees it. It is first given the report's bounds
  // and then put into Host, which was read beforehand because the last step makes the box the
  // report's new parent.
  auto* Box = new TQXRptScrollBox(Owner());
  Box->SetBounds(Left(), Top(), Box->Width(), Box->Height());
  Box->SetAlign(alClient);
  Box->SetParent(Host);
  SetParent(Box);
  if (ComponentState().Contains(csDesigning)) SetBounds(0, 0, Width(), Height());
}

// A band holding a memo that prints all its lines, or a sub-band, grows; sub-bands are marked
// the same way. Growing content needs the pages kept (bfNone becomes bfAuto).
bool TVisualReport::MarkGrowingBands(TRptPanel* Band) {
  // The mark is cleared first, so a band whose memo no longer prints all its lines loses it on the
  // next run. A sub-band makes its parent grow whatever the recursive call finds, which is why
  // that result is not used.
  Band->Growing = false;
  auto* W = static_cast<TWinControl*>(Band);
  for (int i = 0; i < W->ControlCount(); ++i) {
    TControl* K = W->Controls(i);
    if (auto* M = dynamic_cast<TQXRptMemo*>(K)) {
      M->SetAutoDisplay(false);
      if (M->PrintAll()) Band->Growing = true;
    } else if (auto* Sub = dynamic_cast<TQXRptSubPanel*>(K)) {
      Band->Growing = true;
      Sub->SumsPending = true;
      MarkGrowingBands(Sub);
    } else if (auto* P = dynamic_cast<TQXMoveablePanel*>(K)) {
      // Memos inside a movable panel only lose their automatic display; they do not mark the band
      // as growing.
      std::vector<TQXRptMemo*> Memos;
      CollectChildren<TQXRptMemo>(P, Memos);
      for (TQXRptMemo* M : Memos) M->SetAutoDisplay(false);
    }
  }
  // This changes the buffer option of the whole report, not just of this band, and nothing in the
  // marking sets it back.
  if (Band->Growing && FBufferOption == bfNone) FBufferOption = bfAuto;
  return Band->Growing;
}

// Groups of the report (group headers' group objects) sorted by Level; growing bands marked.
void TVisualReport::BuildGroupList() {
  Groups.clear();
  for (int i = 0; i < ControlCount(); ++i) {
    auto* Band = dynamic_cast<TRptPanel*>(Controls(i));
    if (!Band || dynamic_cast<TQXPageHeader*>(Band) || dynamic_cast<TQXPageFooter*>(Band)) continue;
    MarkGrowingBands(Band);
    if (auto* H = dynamic_cast<TQXGroupHeader*>(Band)) Groups.push_back(H->Group());
  }
  // Low levels come first, and later code counts on it: Groups[0] is the outermost group and
  // Groups.back() the innermost. Give each group its own Level, because ties can change places:
  // levels 2a, 2b, 1 come out as 1, 2b, 2a.
  for (size_t i = 0; i + 1 < Groups.size(); ++i)
    for (size_t j = i + 1; j < Groups.size(); ++j)
      if (Groups[j]->Level() < Groups[i]->Level()) std::swap(Groups[i], Groups[j]);
  BuildGroupNesting();
}

// Group mode 2 holds when every group walks a data set other than the report's; its groups
// then form a tree: a group on a detail table of an earlier group's table, or on an earlier
// group's data set, nests inside that group.
void TVisualReport::BuildGroupNesting() {
  FGroupMode = 1;
  for (TQXGroup* G : Groups) {
    G->ChildGroups.clear();
    G->ParentGroup = nullptr;
    G->SameDataSetChild = false;
    G->OutsideBody = false;
  }
  // One group without a data set, or on the report's own, settles the whole report on mode 1 and
  // ends the loop. A report without groups never enters it and keeps the 1 set above.
  for (TQXGroup* G : Groups) {
    if (G->DataSet() && G->DataSet() != FDataSet) {
      FGroupMode = 2;
      continue;
    }
    FGroupMode = 1;
    break;
  }
  if (FGroupMode != 2) return;
  std::vector<TQXGroup*> Top, Candidates;
  for (size_t i = 0; i < Groups.size(); ++i) {
    TQXGroup* G = Groups[i];
    // A group is a candidate for nesting when its table is linked to a master, when it has no data
    // set, or when an earlier group already uses the same one. The first unlinked group on a data
    // set therefore becomes a top group.
    auto* T = dynamic_cast<TQXTable*>(G->DataSet());
    bool Linked = T && T->RelLink() && T->RelLink()->GetDataSource();
    bool SameAsEarlier = false;
    for (size_t j = 0; j < i; ++j) SameAsEarlier |= Groups[j]->DataSet() == G->DataSet();
    if (!G->DataSet() || Linked || SameAsEarlier)
      Candidates.push_back(G);
    else
      Top.push_back(G);
  }
  AttachChildGroups(Top, Candidates);
  // From here on Groups holds only the top level of the tree. Deeper groups are reached through
  // ChildGroups, so code for mode 2 has to recurse, and Groups.back() is no longer the innermost
  // group.
  Groups = Top;
}

void TVisualReport::AttachChildGroups(std::vector<TQXGroup*>& Parents, std::vector<TQXGroup*>& Candidates) {
  for (TQXGroup* P : Parents) {
    P->ChildGroups.clear();
    for (size_t i = 0; i < Candidates.size();) {
      TQXGroup* C = Candidates[i];
      bool Attach = false;
      // A group on the parent's own data set shuts out linked detail tables at this level; they go
      // to the child instead. With region and customer groups on one table and a group on a linked
      // table of lines, customer nests in region and lines nests in customer.
      if (C->DataSet() == P->DataSet()) {
        Attach = true;
        P->SameDataSetChild = true;
      } else if (!P->SameDataSetChild && C->DataSet()) {
        auto* T = dynamic_cast<TQXTable*>(C->DataSet());
        Attach = T && T->RelLink() && P->DataSet() && T->RelLink()->GetDataSource() == P->DataSet()->RelDataSource();
      }
      if (!Attach) {
        ++i;
        continue;
      }
      P->ChildGroups.push_back(C);
      C->ParentGroup = P;
      Candidates.erase(Candidates.begin() + long(i));
      // The new child gets first choice of the remaining candidates. That call erases from the
      // same vector, so the index may no longer point where it did and the scan starts again from
      // 0.
      if (!Candidates.empty()) AttachChildGroups(P->ChildGroups, Candidates);
      i = 0;
    }
  }
}

// ---- Generation ----

void TVisualReport::FillWhite() {
  if (!FPageCanvas) return;
  FPageCanvas->Brush().SetColor(clWhite);
  FPageCanvas->Brush().SetStyle(bsSolid);
  FPageCanvas->FillRect(TRect{0, 0, FColumnWidth * FColumns, FPageHeight});
}

void TVisualReport::GeneratePages() {
  // Entry is taken before the stage is overwritten below. A run entered at stage 5 gets that stage
  // back and keeps its window; any other run hides the window at the end. Being a destructor, this
  // also covers the early return on an abort.
  struct TEnd {
    TVisualReport* R;
    uint8_t Entry;
    ~TEnd() {
      R->FGenerating = false;
      if (Entry == 5)
        R->ProgressStage = 5;
      else
        R->HideProgressWindow();
    }
  } End{this, ProgressStage};
  if (ProgressStage != 5) ProgressStage = 0;
  FGenerating = true;
  if (FAborted) return;
  // -1 means no position seen yet, so the first record of a data set with ROW and COL only stores
  // its position and does not force a page break.
  SavedRow = SavedCol = -1;
  FillWhite();
  if (FPrintPicture) DrawBackgroundPicture(FPageCanvas.get());
  FCurrentPage = 1;
  if (FDataSet && FDataSet->Active()) FDataSet->First();
  CurrentY = TopMargin;
  ReportHeaderHeight = 0;
  ReportFooterMode = false;
  LastPageMark = false;
  // With FReportHeaderPrior the report header stands above the page header, so the page header has
  // to wait until the report headers are placed and their height is known.
  if (!FReportHeaderPrior) PrintPageHeader(FPageCanvas.get());
  // Report headers.
  auto Headers = CollectBands<TQXReportHeader>();
  for (TQXReportHeader* H : Headers) {
    if (!IsPrintable(H)) continue;
    FReportHeader = H;
    if (H->Aligns() == AlpNone) CurrentY = H->Top();
    if (FReportHeaderPrior) {
      BodyBottom = FPageHeight;
      CurrentY = std::max(CurrentY, TopMargin);
      // Borrowed here for report headers: while it is set, a page break prints no page footer and
      // no page header bands, though PrintPageHeader still works out the body limits. It has to be
      // cleared before the real page header is printed.
      ReportFooterMode = true;
    }
    PrintReportBand(H);
    if (FReportHeaderPrior) ReportHeaderPage = FCurrentPage;
  }
  ReportFooterMode = false;
  // Only the report headers' own height is wanted. With a top margin of 50, a page header of 30
  // and y now at 200, it is 200 - 50 - 30 = 120. In the other order the page header is not printed
  // yet, so nothing is taken off for it.
  if (!Headers.empty()) ReportHeaderHeight = CurrentY - TopMargin - (FReportHeaderPrior ? 0 : PageHeaderHeight);
  if (FReportHeaderPrior) PrintPageHeader(FPageCanvas.get());
  // Page-footer totals.
  PageFooters = CollectBands<TQXPageFooter>();
  // One flag for each page footer, at the same index. The two lists must keep the same length,
  // which is why other places reassign this one when the sizes differ.
  DeferredTotals.assign(PageFooters.size(), false);
  if (PageFooters.size() == 1) {
    if (IsPrintable(PageFooters[0])) FPageFooter = PageFooters[0];
    if (IsPrintingPass())
      for (TQXRptSum* S : SumsOf(PageFooters[0])) ResetSum(S);
  } else {
    // With several page footers, a total without ReInit is reset only when page 1 is requested, so
    // it carries on through the passes for later pages.
    for (TQXPageFooter* F : PageFooters) {
      if (!IsPrintable(F)) continue;
      FPageFooter = F;
      if (IsPrintingPass())
        for (TQXRptSum* S : SumsOf(F))
          if (S->ReInit() || FRequestedPage == 1) ResetSum(S);
    }
  }
  // Report footers and their reserve.
  ReportFooterReserve = 0;
  std::vector<TQXReportFooter*> Footers;
  for (TQXReportFooter* F : CollectBands<TQXReportFooter>()) {
    FReportFooter = F;
    if (IsPrintingPass())
      for (TQXRptSum* S : SumsOf(F))
        if (S->DataSet() == FDataSet || FRequestedPage == 1 || FBufferOption != bfAll) ResetSum(S);
    if (IsPrintable(F)) Footers.push_back(F);
  }
  // Flowing footers add their heights. The first one at a fixed place adds everything from its Top
  // to the body bottom, which also covers the footers below it, so the loop ends. With a body
  // bottom of 1000, a flowing footer of 40 and a fixed one at 900, the reserve is 40 + 100 = 140.
  for (TQXReportFooter* F : Footers) {
    if (F->Aligns() == AlpNone) {
      ReportFooterReserve += BodyBottom - F->Top();
      break;
    }
    ReportFooterReserve += F->Height();
  }
  // Record range: of the outermost group's data set in group mode 2.
  TQXDataset* RangeSet =
      FGroupMode == 2 ? (Groups.empty() ? nullptr : Groups[0]->DataSet()) : (FDetail ? FDataSet : nullptr);
  if (RangeSet && RangeSet->Active()) {
    // A missing, failed, 'U' or "F" bound becomes an empty text. The range is set only when both
    // bounds have text, so a report with just one of them walks its table without a limit.
    auto Bound = [](TQXMacroObject* M) -> std::string {
      if (!HasSource(M) || !M->Execute()) return "";
      if (M->ResultType == 'U' || M->ResultText == "F") return "";
      return M->ResultText;
    };
    std::string From = Bound(FRangeFrom), To = Bound(FRangeTo);
    if (auto* T = dynamic_cast<TQXTable*>(RangeSet); T && !From.empty() && !To.empty()) T->SetTableWhile(From, To);
    RangeSet->First();
  }
  FDetailCount = 0;
  DetailsOnPage = 0;
  InnermostDetails = 0;
  bool EndPass = true;
  if (FGroupMode == 2) {
    ColumnTop = CurrentY;
    LowestColumnY = CurrentY;
    PrintGroupsNested(Groups);
  } else if (FDataSet && FDataSet->Active() && FDetail) {
    // The keys of the first record are the reference for GroupBreak, which compares each following
    // record with them. Without this, the second record would look like a change from an empty
    // key.
    Keys.assign(Groups.size(), "");
    for (size_t i = 0; i < Groups.size(); ++i) Groups[i]->GetKey(Keys[i]);
    for (TQXGroup* G : Groups) {
      G->GroupCount = 1;
      G->SetPageNumber(1);
      G->SetDetailCount(0);
      G->Changed = false;
      G->HeaderRepeated = true;
      G->JustStarted = true;
      if (G->HeaderPanel()) {
        int Page = FCurrentPage;
        RenderBand(G->HeaderPanel(), Page, 1);
      }
      if (IsPrintingPass() && G->FooterPanel())
        for (TQXRptSum* S : SumsOf(G->FooterPanel())) ResetSum(S);
    }
    ColumnTop = CurrentY;
    LowestColumnY = CurrentY;
    if (FColumns < 2)
      OneColumnWalk(EndPass);
    else
      ColumnsAcrossWalk();
    // After columns side by side, y may belong to a short column. What follows must start below
    // the longest one, hence the maximum.
    if (!(FBlankSpace && FColumnOrientation == oVertical && FColumns > 1) && FColumns > 1)
      CurrentY = std::max(CurrentY, LowestColumnY);
  } else if (FDetail) {
    // Without an open data set there is nothing to walk, but the detail band is still drawn once.
    int Page = FCurrentPage;
    RenderBand(FDetail, Page, 1);
  }
  if (EndPass) EndOfPass();
}

// Blank filling of the last page when the innermost group's footer (or the page footer)
// sits at a fixed place.
static bool FillDecision(TVisualReport* R) {
  // When there are groups, the innermost footer decides alone and the page footers are not
  // consulted.
  if (!R->Groups.empty()) {
    auto* F = dynamic_cast<TQXRptPanel*>(R->Groups.back()->FooterPanel());
    return F && F->Aligns() == AlpNone;
  }
  if (R->PageFooterReserve == 0) return false;
  for (TQXPageFooter* F : R->PageFooters)
    if (R->IsPrintable(F)) return F->Aligns() == AlpNone;
  return false;
}

void TVisualReport::OneColumnWalk(bool& EndPass) {
  bool Stopped = false;
  while (!Stopped) {
    if (AtEnd(FDataSet) || FAborted) break;
    if (FDisplayProgress) {
      ProgressText = std::to_string(FCurrentPage);
      if (FDispRecordProgress) ProgressText += " , " + std::to_string(FDetailCount);
      ShowProgressWindow();
    } else {
      ProgressStage = 4;
    }
    FDetailCount++;
    DetailsOnPage++;
    if (Groups.empty()) InnermostDetails++;
    // Report footer and group totals take in the record before its band is placed. A page break
    // caused by that band therefore already finds them including this record, unlike the page
    // totals, which are handled separately.
    if (IsPrintingPass())
      for (TQXReportFooter* F : CollectBands<TQXReportFooter>())
        for (TQXRptSum* S : SumsOf(F))
          if (S->DataSet() == FDataSet) AccumulateSum(S);
    for (size_t i = 0; i < Groups.size(); ++i) {
      TQXGroup* G = Groups[i];
      G->SetDetailCount(G->DetailCount() + 1);
      if (i + 1 == Groups.size()) InnermostDetails++;
      if (G->FooterPanel() && IsPrintingPass())
        for (TQXRptSum* S : SumsOf(G->FooterPanel()))
          if (S->DataSet() == FDataSet) AccumulateSum(S);
    }
    PageTotalsBeforeDetail();
    // A refused band ends the walk but leaves EndPass true, so the end of the pass still runs.
    // Only the abort test further down suppresses it.
    if (!PrintBand(FDetail, 1)) break;
    if (FDetailBreak) PrintBand(FDetailBreak, 1);
    for (TQXGroup* G : Groups) G->JustStarted = false;
    PageTotalsAfterDetail(FDataSet);
    if (FAborted) {
      EndPass = false;
      return;
    }
    // Next record and the group break.
    TBookmark Previous = FDataSet->GetBookmark();
    // The record is left only after its band and its totals are done. GroupBreak expects to be
    // called with the cursor on the following record, because it steps back itself to print the
    // footers.
    FDataSet->Next();
    if (GroupBreak(Stopped, 1)) { (void)Previous; }
    if (Stopped) break;
    // Detail limit.
    if ((FFixedDetails > 0 && DetailsOnPage >= FFixedDetails) || (FMaxDetails > 0 && DetailsOnPage >= FMaxDetails)) {
      if (IsPageRendered(1) || FCurrentPage < FRequestedPage || (!AtEnd(FDataSet) && FRequestedPage == -1)) {
        if (!BreakPage()) break;
        // BreakPage sets the count to 1 for a record that moves to the new page. Here the page is
        // broken between records and none moves, so the 1 is taken back to 0.
        DetailsOnPage--;
      } else {
        break;
      }
    }
  }
  if (FBlankSpace && AtEnd(FDataSet)) FillBlankRows();
}

// Page-footer totals of a record: counted before its detail prints when the detail fits on the
// page, else marked to count on the next page once the detail printed there. So a record whose
// band grows over a page break counts on the page where it starts, in every buffer mode.
bool TVisualReport::PageTotalCounts(TQXRptSum* S, TDataSet* Source) const {
  // Without buffering, a total restarted on each page ignores the records of pages before the
  // requested one. A running total counts them all, or its value on page 5 would lack pages 1 to
  // 4.
  return S->DataSet() == Source && (!S->ReInit() || FCurrentPage >= FRequestedPage || FBufferOption != bfNone);
}

void TVisualReport::PageTotalsBeforeDetail() {
  if (!IsPrintingPass() || (FBufferOption == bfAll && !FPageCanvas)) return;
  int Limit = BodyBottom;
  // This is the limit PrintBand uses on the last page of a one-column report. If the two differed,
  // a record could be counted on one page and printed on another.
  if (FCurrentPage == FTotalPages) Limit += PageFooterReserve + ReportFooterReserve;
  CountPageTotals(CurrentY + FDetail->Height() <= Limit);
}

void TVisualReport::CountPageTotals(bool Fits) {
  if (!IsPrintingPass() || (FBufferOption == bfAll && !FPageCanvas)) return;
  if (DeferredTotals.size() != PageFooters.size()) DeferredTotals.assign(PageFooters.size(), false);
  for (size_t i = 0; i < PageFooters.size(); ++i) {
    // The record is going to the next page, so it must not be counted yet: the break prints this
    // page's footer and then restarts its totals. The mark stays until PageTotalsAfterDetail finds
    // it, once the break is over.
    if (!Fits) {
      DeferredTotals[i] = true;
      continue;
    }
    for (TQXRptSum* S : SumsOf(PageFooters[i]))
      if (PageTotalCounts(S, FDataSet)) AccumulateSum(S);
  }
}

// Page-footer totals bound to Source after the detail printed: those of a record that went to
// a new page.
void TVisualReport::PageTotalsAfterDetail(TDataSet* Source) {
  if (!IsPrintingPass()) return;
  for (size_t i = 0; i < PageFooters.size() && i < DeferredTotals.size(); ++i) {
    if (!DeferredTotals[i]) continue;
    // The mark is cleared before the totals are added, so a record is counted at most once even
    // when this is called again for the same record.
    DeferredTotals[i] = false;
    if (SkipOnce) {
      SkipOnce = false;
      continue;
    }
    for (TQXRptSum* S : SumsOf(PageFooters[i]))
      if (PageTotalCounts(S, Source)) AccumulateSum(S);
  }
}

// Blank detail bands down to the body bottom when the innermost group's footer (or the page
// footer) sits at a fixed place.
void TVisualReport::FillBlankRows() {
  if (!FillDecision(this)) return;
  BlankBand = true;
  // The comparison is strict, so a band that would end exactly on the body bottom is not drawn.
  // With y at 700, a height of 100 and a bottom of 1000, blanks go in at 700 and 800 and none at
  // 900. As they stay above the bottom, they do not cause a page break.
  while (CurrentY + FDetail->Height() < BodyBottom && !FAborted) {
    bool Ok = true;
    for (int k = 1; k <= FColumns && Ok; ++k) Ok = PrintBand(FDetail, k);
    if (!Ok) break;
  }
  BlankBand = false;
}

// The group break after moving to the next record: footers of the changed groups, innermost
// first, the new-page test, then the headers. Answers whether a group changed.
bool TVisualReport::GroupBreak(bool& Stopped, int) {
  if (Groups.empty()) return false;
  int First = -1;
  std::vector<std::string> NewKeys(Groups.size());
  for (size_t j = 0; j < Groups.size(); ++j) {
    Groups[j]->HeaderRepeated = false;
    if (!AtEnd(FDataSet)) Groups[j]->GetKey(NewKeys[j]);
    // First is the outermost group whose key changed, and every group inside it ends too, even
    // with an equal key. From North/12 to South/12 First is 0, so both groups get a footer and a
    // new header. At the end of the data First is 0 as well.
    if (First < 0 && (AtEnd(FDataSet) || NewKeys[j] != Keys[j])) First = int(j);
  }
  if (First < 0) return false;
  // Footers are printed with the previous record current.
  bool AtEndBefore = AtEnd(FDataSet);
  // Past the last record the cursor is put on it with Last; otherwise one step back is enough.
  // Fields and expressions in the footers then show the group that ends, not the one that begins.
  if (AtEndBefore)
    FDataSet->Last();
  else
    FDataSet->Prior();
  for (int i = int(Groups.size()) - 1; i >= First && !Stopped; --i) {
    TQXGroup* G = Groups[i];
    G->Changed = true;
    Keys[i] = NewKeys[i];
    if (i == int(Groups.size()) - 1) {
      // A group with fewer details than the fixed number keeps the space of the missing ones. With
      // 10 fixed details, 7 printed and a height of 20, the footer moves down by 60.
      if (IsPrintingPass() && FPageCanvas && FDetail && InnermostDetails < FFixedDetails)
        CurrentY += (FFixedDetails - InnermostDetails) * FDetail->Height();
      InnermostDetails = 0;
    }
    // The footer has to be printed before the page number, the count and the totals are reset,
    // because it shows them.
    if (G->FooterPanel() && !PrintBand(G->FooterPanel(), 1)) Stopped = true;
    G->SetPageNumber(1);
    G->SetDetailCount(0);
    if (IsPrintingPass() && G->FooterPanel())
      for (TQXRptSum* S : SumsOf(G->FooterPanel())) ResetSum(S);
  }
  // Undoes the step back, so the walk goes on with the record that caused the break. When that was
  // the end, the line below makes sure the end is reached again, since the walk's loop relies on
  // it.
  FDataSet->Next();
  if (AtEndBefore && !FDataSet->Eof()) FDataSet->Last(), FDataSet->Next();
  // Only the outermost changed group is asked for a new page, so one change of several groups
  // gives at most one break here.
  if (!Stopped) Stopped = !NewPageTest(Groups[First]);
  if (!Stopped && !AtEnd(FDataSet)) {
    for (size_t i = size_t(First); i < Groups.size(); ++i) {
      TQXGroup* G = Groups[i];
      G->GroupCount++;
      G->HeaderRepeated = true;
      G->JustStarted = true;
      // BreakPage already draws the headers of groups with PaintNewPage, so printing such a header
      // again after a NewPage break would put it on the page twice.
      if (G->HeaderPanel() && !(G->PaintNewPage() && G->NewPage()))
        if (!PrintBand(G->HeaderPanel(), 1)) {
          Stopped = true;
          break;
        }
      G->Changed = false;
    }
  }
  return true;
}

// A group with NewPage starts a new page; false stops the walk.
bool TVisualReport::NewPageTest(TQXGroup* G) {
  if (!G->NewPage()) return true;
  if (IsPageRendered(1) || FRequestedPage >= FCurrentPage || FRequestedPage == -1) {
    // After the last record the walk stops instead of breaking, otherwise the last group would be
    // followed by a page without details.
    if (AtEnd(FDataSet)) return false;
    if (auto* H = dynamic_cast<TQXGroupHeader*>(G->HeaderPanel()); H && FTotalPages > 0) H->NewPagePage = FCurrentPage;
    if (!BreakPage()) return false;
    DetailsOnPage--;
    return true;
  }
  return false;
}

// Fills each column to the bottom before going to the next, and breaks the page when the last one
// is full. Counted runs after a detail has printed and before the cursor moves, so it can add up
// the current record. An abort on its own still answers true, so callers must look at FAborted.
bool TVisualReport::ColumnsDownWalk(const std::function<void()>& Counted) {
  ColumnTop = CurrentY;
  LowestColumnY = CurrentY;
  CurrentColumn = 1;
  bool Stop = false, FreshPage = false, PrintedOnPage = false;
  while (!AtEnd(FDataSet) && !FAborted && !Stop) {
    for (int k = 1; k <= FColumns && !AtEnd(FDataSet) && !FAborted && !Stop; ++k) {
      CurrentColumn = k;
      ColumnFull = false;
      CurrentY = ColumnTop;
      while (!AtEnd(FDataSet) && !FAborted) {
        FDetailCount++;
        DetailsOnPage++;
        bool Ok = PrintBand(FDetail, k);
        if (!Ok) Stop = true;
        // ColumnFull is set by PrintBand when the band does not fit. The cursor has not moved, so
        // the next column, or the first one of the next page, tries the same record.
        if (ColumnFull || !Ok) {
          // The record did not print here: it is counted again in the next column.
          FDetailCount--;
          break;
        }
        PrintedOnPage = true;
        if (FDetailBreak) PrintBand(FDetailBreak, k);
        Counted();
        FDataSet->Next();
      }
      LowestColumnY = std::max(LowestColumnY, CurrentY);
    }
    if (Stop || AtEnd(FDataSet) || FAborted) break;
    // Every column is full.
    if (FreshPage && !PrintedOnPage) {
      // Not one detail fits on a page of its own: the run stops.
      FTotalPages = FCurrentPage - 1;
      FDetailNeverFits = true;
      AbortRun();
      break;
    }
    CurrentY = LowestColumnY;
    if (!(IsPageRendered(1) || FCurrentPage < FRequestedPage || FRequestedPage == -1) || !BreakPage()) {
      Stop = true;
      break;
    }
    FreshPage = true;
    PrintedOnPage = false;
    ColumnTop = CurrentY;
    LowestColumnY = CurrentY;
  }
  ColumnFull = false;
  if (!Stop && !FAborted && FBlankSpace && AtEnd(FDataSet)) {
    // Blank details: the columns after the last one with data down to where its data ended,
    // then, when the page is to be filled, every column from there down to the body bottom.
    int Last = CurrentColumn, DataEnd = CurrentY;
    // Draws blanks in one column only while they fit entirely, so PrintBand is not driven into a
    // column or page change. With three columns from 100 to 700 and data ending in column 2 at
    // 400, column 3 is filled from 100 to 400, then columns 2 and 3 from 400 to 700.
    auto Fill = [&](int k, int From, int To) {
      CurrentColumn = k;
      ColumnFull = false;
      CurrentY = From;
      while (!ColumnFull && !FAborted && CurrentY + FDetail->Height() <= To) PrintBand(FDetail, k);
      if (!ColumnFull) LowestColumnY = std::max(LowestColumnY, CurrentY);
    };
    BlankBand = true;
    for (int k = Last + 1; k <= FColumns; ++k) Fill(k, ColumnTop, DataEnd);
    if (FillDecision(this))
      for (int k = Last; k <= FColumns; ++k) Fill(k, DataEnd, BodyBottom);
    BlankBand = false;
    ColumnFull = false;
    // Fill leaves y wherever its last column ended. Going back to the end of the data makes the
    // final maximum depend on LowestColumnY, which Fill has kept up to date.
    CurrentY = DataEnd;
  }
  CurrentY = std::max(CurrentY, LowestColumnY);
  return !Stop;
}

void TVisualReport::ColumnsAcrossWalk() {
  if (FColumnOrientation == oVertical) {
    // Columns down: no group breaks.
    ColumnsDownWalk([this] {
      if (!IsPrintingPass()) return;
      for (TQXReportFooter* F : CollectBands<TQXReportFooter>())
        for (TQXRptSum* S : SumsOf(F))
          if (S->DataSet() == FDataSet) AccumulateSum(S);
      if (PageFooters.size() == 1 && FPageCanvas)
        for (TQXRptSum* S : SumsOf(PageFooters[0]))
          if (S->DataSet() == FDataSet) AccumulateSum(S);
    });
    return;
  }
  bool Stopped = false;
  while (!Stopped && !AtEnd(FDataSet) && !FAborted) {
    bool RowEnded = false;
    // Prints one row, one record to a column. The row ends early at the end of the data or when a
    // group changes, since a new group must not begin beside the old one.
    for (int k = 1; k <= FColumns && !AtEnd(FDataSet) && !RowEnded; ++k) {
      CurrentColumn = k;
      FDetailCount++;
      DetailsOnPage++;
      ColumnFull = false;
      if (Groups.empty()) InnermostDetails++;
      if (PrintBand(FDetail, k)) {
        if (IsPrintingPass()) {
          for (TQXReportFooter* F : CollectBands<TQXReportFooter>())
            for (TQXRptSum* S : SumsOf(F))
              if (S->DataSet() == FDataSet) AccumulateSum(S);
          for (TQXGroup* G : Groups) {
            G->SetDetailCount(G->DetailCount() + 1);
            if (G->FooterPanel())
              for (TQXRptSum* S : SumsOf(G->FooterPanel()))
                if (S->DataSet() == FDataSet) AccumulateSum(S);
          }
          if (PageFooters.size() == 1 && FPageCanvas) {
            FPageFooter = PageFooters[0];
            for (TQXRptSum* S : SumsOf(PageFooters[0]))
              if (S->DataSet() == FDataSet) AccumulateSum(S);
          }
        }
        if (FDetailBreak) PrintBand(FDetailBreak, k);
      } else {
        Stopped = true;
      }
      FDataSet->Next();
      if (!Groups.empty()) {
        // A group change ends the row: blank columns, then footer and header at the row's foot.
        std::vector<std::string> NewKeys(Groups.size());
        bool Change = AtEnd(FDataSet);
        for (size_t j = 0; j < Groups.size() && !AtEnd(FDataSet); ++j) {
          Groups[j]->GetKey(NewKeys[j]);
          Change |= NewKeys[j] != Keys[j];
        }
        if (Change) {
          if (k < FColumns) {
            BlankFill = true;
            if (FBlankSpace) {
              BlankBand = true;
              for (int c = k + 1; c <= FColumns; ++c) PrintBand(FDetail, c);
              BlankBand = false;
            }
            BlankFill = false;
            // The columns of the broken row can differ in height. The group footer spans below
            // them all, so y moves down to the lowest before GroupBreak prints it.
            CurrentY = std::max(CurrentY, LowestColumnY);
          }
          RowEnded = true;
          GroupBreak(Stopped, k);
        }
      }
    }
    if ((FFixedDetails > 0 && DetailsOnPage >= FFixedDetails) || (FMaxDetails > 0 && DetailsOnPage >= FMaxDetails)) {
      if (IsPageRendered(1) || FCurrentPage < FRequestedPage || (!AtEnd(FDataSet) && FRequestedPage == -1)) {
        if (!BreakPage()) break;
        DetailsOnPage--;
      } else {
        break;
      }
    }
  }
}

void TVisualReport::EndOfPass() {
  auto Footers = CollectBands<TQXReportFooter>();
  std::vector<TQXReportFooter*> Printable;
  for (TQXReportFooter* F : Footers)
    if (IsPrintable(F)) Printable.push_back(F);
  if (IsPrintingPass()) {
    if (!FReportFooterPrior) {
      // The page may have a recorded end above the current y. Going back to it places the page
      // footer where the body was recorded to end.
      if (int(PageEnds.size()) >= FCurrentPage && PageEnds[FCurrentPage - 1] != 0 &&
          PageEnds[FCurrentPage - 1] < CurrentY)
        CurrentY = PageEnds[FCurrentPage - 1];
      PrintPageFooter(FPageCanvas.get());
      // The page footer is on the page already, so the report footers may use the rest of it down
      // to the paper's edge.
      BodyBottom = FPageHeight;
    }
    for (TQXReportFooter* F : Printable) {
      FReportFooter = F;
      // The fixed place is already covered. Setting y to the page height makes the room test below
      // fail for any reserve above 0, and so sends the footer to a new page.
      if (F->Aligns() == AlpNone && F->Top() < CurrentY) CurrentY = FPageHeight;
      bool Due =
          IsPageRendered(0) ? (FRequestedPage >= ReportFooterPage || FBufferOption == bfAll) : FBufferOption == bfAll;
      if (!Due) continue;
      if (FPageHeight >= CurrentY + ReportFooterReserve) {
        if (!FReportFooterPrior) ReportFooterMode = true;
        PrintReportBand(F);
      } else if (FBufferOption == bfAll || FRequestedPage >= ReportFooterPage) {
        // The page is changed by hand rather than through BreakPage, because the page footer may
        // already be printed and no group headers are wanted above a report footer.
        EndPageCanvas();
        FCurrentPage++;
        LoadPage(FCurrentPage);
        CurrentY = TopMargin;
        PrintPageHeader(FPageCanvas.get());
        if (!FReportFooterPrior) ReportFooterMode = true;
        PrintReportBand(F);
      }
    }
    ReportFooterMode = false;
    if ((FTotalPages == 0 && (!FDataSet || AtEnd(FDataSet) || FBufferOption == bfAll)) || FBufferOption == bfAll) {
      FTotalPages = FCurrentPage;
      if (FormLink) FormLink->TotalPagesChanged(FTotalPages);
      if (AfterCalcPages) AfterCalcPages(this);
    }
  } else {
    if (!FReportFooterPrior) PrintPageFooter(FPageCanvas.get());
    for (TQXReportFooter* F : Printable) {
      FReportFooter = F;
      // The same room test as when the page is drawn: the page footer is already below y.
      if (FPageHeight < CurrentY + ReportFooterReserve) {
        RecordPageEnd();
        EndPageCanvas();
        // Taken before the page number rises, so it names the page where the body ended rather
        // than the one that receives the footer. The printing pass compares it while it still
        // stands on that same page.
        ReportFooterPage = FCurrentPage;
        FCurrentPage++;
        CurrentY = TopMargin;
        LoadPage(FCurrentPage);
        if (!FReportFooterPrior) ReportFooterMode = true;
        PrintPageHeader(FPageCanvas.get());
        PrintReportBand(F);
      } else {
        ReportFooterPage = FCurrentPage;
        if (!FReportFooterPrior) ReportFooterMode = true;
        PrintReportBand(F);
      }
    }
    ReportFooterMode = false;
    // An aborted pass keeps the total it already had. When a detail never fits, that is the count
    // PrintBand or ColumnsDownWalk has set, without the empty last page.
    if (!FAborted) FTotalPages = FCurrentPage;
    if (FormLink) FormLink->TotalPagesChanged(FTotalPages);
    if (AfterCalcPages) AfterCalcPages(this);
  }
  if (FReportFooterPrior) PrintPageFooter(FPageCanvas.get());
}

// ---- Band placement ----

bool TVisualReport::PrintBand(TRptPanel* Band, int Column) {
  // True means the walk may go on, not that something was drawn: a missing, unprintable or aborted
  // band also answers true. False means the pass has no further page to produce and the walk must
  // stop.
  if (!Band || !IsPrintable(Band) || FAborted) return true;
  // A sub-band keeps the gaps to the growing items around it.
  int e = 0, g = 0;
  TControl* Previous = nullptr;
  SubBandGaps(Band, e, g, Previous);
  auto* Sub = dynamic_cast<TQXRptSubPanel*>(Band);
  int D;
  bool InReportFooter = false;
  for (TControl* P = Band; P && P != this; P = P->Parent())
    if (dynamic_cast<TQXReportFooter*>(P)) InReportFooter = true;
  bool Last = FCurrentPage == FTotalPages;
  // On the known last page the limit includes the space held for the footers: a body bottom of 900
  // with reserves of 60 and 40 gives 1000. In the counting pass FTotalPages is still 0, so no page
  // is taken for the last. With columns running down, the page footer's space stays out.
  if (Last)
    D = (FColumns > 1 && ColumnsDown()) ? BodyBottom + ReportFooterReserve - e
                                        : BodyBottom + ReportFooterReserve + PageFooterReserve - e;
  else
    D = BodyBottom - e;
  if (InReportFooter) D = FReportFooterPrior ? FPageHeight - PageFooterReserve - e : FPageHeight - e;
  if (dynamic_cast<TQXReportFooter*>(Band)) D = FReportFooterPrior ? BodyBottom - e : FPageHeight - BottomMargin - e;
  // Position fields of a data set marked 692 force a break on every change.
  bool Forced = false;
  if (Band == FDetail && FDataSet && FDataSet->Tag() == 692 && FDataSet->Active() && !FDataSet->Eof()) {
    TField* Row = FDataSet->FindField("ROW");
    TField* Col = FDataSet->FindField("COL");
    if (Row && Col) {
      int R = Row->AsInteger(), C = Col->AsInteger();
      if (R != SavedRow || C != SavedCol) {
        // Only a change from a known position forces a break. BreakPage stores the position too,
        // so a record that starts a page for another reason does not force a second break.
        Forced = SavedRow != -1;
        SavedRow = R;
        SavedCol = C;
      }
    }
  }
  bool Exempt = false;
  if (dynamic_cast<TQXReportFooter*>(Band) && FPageFooter)
    if (auto* PF = dynamic_cast<TQXRptPanel*>(FPageFooter); PF && PF->Aligns() == AlpNone) Exempt = true;
  auto* Detail = dynamic_cast<TQXPageDetail*>(Band);
  // A band that ends exactly on the limit still fits: y 800 and height 100 against 900 is no
  // overflow.
  bool Overflow = CurrentY + Band->Height() > D;
  if (Detail && !Overflow) Detail->Moved = false;
  if (Overflow && Detail) {
    // Moved tells a first overflow from a second one. The first sets it and breaks the page, and
    // the call further down tries again on the fresh page. A fit there clears it; another overflow
    // ends the run, which would otherwise break pages without end.
    if (Detail->Moved) {
      // The band does not fit on a fresh page either: the run stops.
      FTotalPages = FCurrentPage - 1;
      FDetailNeverFits = true;
      AbortRun();
      return true;
    }
    Detail->Moved = true;
  }
  int OverflowPoint = Sub && Sub->FirstRecord && Previous ? CurrentY : CurrentY + e;
  if (Overflow) {
    // RecordPageEnd reads CurrentY, so the overflow point is put there for the call and the real y
    // is restored afterwards.
    int Keep = CurrentY;
    CurrentY = OverflowPoint;
    RecordPageEnd();
    CurrentY = Keep;
  }
  bool Result = true;
  // Only the bands of a column move on to the next column; the others break the page.
  bool Down = FColumns > 1 && ColumnsDown() && Band && (Band == FDetail || Band == FDetailBreak);
  if ((Overflow && !Exempt) || Forced) {
    if (Band->Growing && !Sub && !dynamic_cast<TQXGroupFooter*>(Band)) RecordPageBottom();
    // The walk counted this record for the page it is now leaving. BreakPage starts the new page
    // with a count of 1 for it, and ColumnsDownWalk counts it again when it retries in the next
    // column.
    if (Band == FDetail) DetailsOnPage--;
    if (FCurrentPage < FRequestedPage || FRequestedPage == -1 || IsPageRendered(1)) {
      if (!Down) {
        CurrentY = OverflowPoint;
        Result = BreakPage();
        if (Sub) CurrentY += g;
        if (Band != FDetail) DetailsOnPage = 0;
      }
    } else {
      // The requested page is full and no later one is wanted. Only a further column on this page
      // can still take the band, so the walk goes on just for that.
      Result = Down && Column < FColumns;
    }
    if (Down) {
      LowestColumnY = std::max(LowestColumnY, CurrentY);
      ColumnFull = true;
      CurrentY = ColumnTop;
    }
  }
  // With ColumnFull set nothing is drawn, although the answer may be true. ColumnsDownWalk has to
  // check the flag to know that the record is still waiting.
  if (Result && !ColumnFull) {
    if (Detail && Detail->Moved && !Forced) return PrintBand(Band, Column);
    int Page = FCurrentPage;
    RenderBand(Band, Page, Column);
  } else if (Detail) {
    Detail->Moved = false;
  }
  // A refused sub-band's movable panel is left out once.
  if (!Result && Sub && Sub->MoveablePanel()) Sub->MoveablePanel()->SkipMark = false;
  return Result;
}

bool TVisualReport::BreakPage() {
  if (FAborted) return true;
  // Records the start of the new page when BreakPage returns. The object is created after the page
  // number has risen and destroyed after the repeated group headers are drawn, so the y it stores
  // lies below them.
  struct TStart {
    TVisualReport* R;
    ~TStart() { R->AddPageStart(R->CurrentY, R->FCurrentPage); }
  };
  if (FDataSet && FDataSet->Tag() == 692 && FDataSet->Active() && !FDataSet->Eof()) {
    TField* Row = FDataSet->FindField("ROW");
    TField* Col = FDataSet->FindField("COL");
    if (Row && Col) {
      SavedRow = Row->AsInteger();
      SavedCol = Col->AsInteger();
    }
  }
  InnermostDetails = 0;
  if (IsPageRendered(0)) {
    PrintPageFooter(FPageCanvas.get());
    EndPageCanvas();
    // The footer must print before its totals restart. PrintPageFooter resets them itself, but it
    // can return early, for instance when the page's footer is marked as done, so the reset is
    // made here as well.
    if (IsPrintingPass())
      for (TQXPageFooter* F : PageFooters)
        for (TQXRptSum* S : SumsOf(F))
          if (S->ReInit()) ResetSum(S);
    FCurrentPage++;
    LoadPage(FCurrentPage);
    // 1 rather than 0, because the usual cause is a detail that did not fit and is about to print
    // here. Callers that break between records take it back.
    DetailsOnPage = 1;
    // A new page gets the background picture; a page continued from its file has it already.
    if (FPrintPicture && FPageCanvas && FPageList.CallCount() == 0) DrawBackgroundPicture(FPageCanvas.get());
    PrintPageHeader(FPageCanvas.get());
  } else {
    FCurrentPage++;
    DetailsOnPage = 1;
    PrintPageHeader(FPageCanvas.get());
  }
  // Columns across: the lowest column so far is one of the new page, not of the page before.
  if (!ColumnsDown()) LowestColumnY = CurrentY;
  TStart Start{this};
  if (!IsPrintingPass() || (FDisplayProgress && IsPageRendered(0))) {
    ProgressText = std::to_string(FCurrentPage);
    ShowProgressWindow();
  } else if (ProgressStage != 5) {
    ProgressStage = 4;
  }
  if (FGroupMode == 2) {
    RepeatGroupHeaders(Groups);
    return true;
  }
  // The outermost group comes first, so repeated headers stand in the same order as at the start
  // of a group. They go through RenderBand directly, since an overflow test here could break the
  // page again from inside the break.
  for (TQXGroup* G : Groups) {
    if (!G->PaintNewPage()) continue;
    G->SetPageNumber(G->PageNumber() + 1);
    G->JustStarted = true;
    if (G->HeaderPanel()) {
      int Page = FCurrentPage;
      RenderBand(G->HeaderPanel(), Page, 1);
    }
  }
  return true;
}

// ---- Group mode 2 ----

bool TVisualReport::PrintGroupsNested(const std::vector<TQXGroup*>& List) {
  for (TQXGroup* G : List) {
    G->GroupCount = 0;
    G->SetPageNumber(1);
    if (auto* H = dynamic_cast<TQXGroupHeader*>(G->HeaderPanel())) H->NewPagePage = 0;
    G->SetDetailCount(0);
    TQXDataset* D = G->DataSet();
    if (!D || !D->Active()) continue;
    TQXGroup* Parent = G->ParentGroup;
    // A group on its parent's data set starts at the cursor, which stands on the first record of
    // the parent's value. Going to the first record would list the whole table under every parent
    // value.
    bool SharesParent = Parent && Parent->DataSet() == D;
    if (!SharesParent) D->First();
    if (IsPrintingPass() && G->AfterPanel())
      for (TQXRptSum* S : SumsOf(G->AfterPanel())) ResetSum(S);
    if (G->BeforePanel() && !PrintBand(G->BeforePanel(), 1)) return false;
    // Without a field or an expression to group by, each record is a group value of its own.
    bool Keyed = !G->DataField().empty() || HasSource(G->Groupby());
    while (!D->Eof() && !FAborted) {
      G->GroupCount++;
      if (Keyed) G->GetKey(G->CurrentKey);
      G->JustStarted = true;
      G->SetDetailCount(1);
      if (IsPrintingPass() && G->FooterPanel())
        for (TQXRptSum* S : SumsOf(G->FooterPanel())) ResetSum(S);
      // While the header or footer itself prints, a page break must not repeat this group's
      // header. RepeatGroupHeaders checks the mark, which is off only while the body is printed.
      G->OutsideBody = true;
      if (G->HeaderPanel() && !PrintBand(G->HeaderPanel(), 1)) return false;
      G->OutsideBody = false;
      if (!(G->ChildGroups.empty() ? PrintDetailsNested() : PrintGroupsNested(G->ChildGroups))) return false;
      G->OutsideBody = true;
      AccumulateRecordSums(G->ChildGroups, D, 1);
      if (G->FooterPanel() && !PrintBand(G->FooterPanel(), 1)) return false;
      if (FAborted) break;
      // The next group value.
      if (Keyed) {
        std::string Key;
        // Skips the remaining records of the current value. Take rows A1, A1, A2, B1 with a parent
        // on the letter and a child on the digit: the child goes from the first A1 to A2, then
        // meets B1, steps back to A2 and ends, and the parent's own Next lands on B1.
        do {
          D->Next();
          if (D->Eof()) break;
          G->GetKey(Key);
        } while (Key == G->CurrentKey);
      } else {
        D->Next();
      }
      if (SharesParent && !D->Eof()) {
        std::string ParentKey;
        Parent->GetKey(ParentKey);
        if (ParentKey != Parent->CurrentKey) {
          D->Prior();
          break;
        }
      }
      // No break after the last value, which would leave a page without a body.
      if (!D->Eof() && G->NewPage()) {
        if (!(IsPageRendered(1) || FRequestedPage >= FCurrentPage || FRequestedPage == -1)) return false;
        if (auto* H = dynamic_cast<TQXGroupHeader*>(G->HeaderPanel()); H && FTotalPages > 0)
          H->NewPagePage = FCurrentPage;
        if (!BreakPage()) return false;
        DetailsOnPage--;
      }
    }
    if (G->AfterPanel() && !PrintBand(G->AfterPanel(), 1)) return false;
  }
  return true;
}

// The records of the report's data set inside the innermost group value.
bool TVisualReport::PrintDetailsNested() {
  if (!FDetail) return true;
  if (!FDataSet || !FDataSet->Active()) return true;
  // The detail data set is walked from its start for every innermost group value. Something such
  // as a master link has to limit it to that value, or each group would list all of its records.
  FDataSet->First();
  if (FColumns > 1 && ColumnsDown())
    return ColumnsDownWalk([this] {
      for (TQXGroup* G = Groups.empty() ? nullptr : Groups[0]; G;
           G = G->ChildGroups.empty() ? nullptr : G->ChildGroups[0])
        G->JustStarted = false;
      // The detail has already printed in its column, so the page it counts for is settled and
      // nothing needs to be deferred.
      CountPageTotals(true);
      AccumulateRecordSums(Groups, FDataSet, 2);
    });
  bool Ended = false;
  while (!AtEnd(FDataSet) && !FAborted && !Ended) {
    for (int k = 1; k <= FColumns && !AtEnd(FDataSet); ++k) {
      CurrentColumn = k;
      FDetailCount++;
      DetailsOnPage++;
      PageTotalsBeforeDetail();
      if (!PrintBand(FDetail, k)) return false;
      if (FDetailBreak) PrintBand(FDetailBreak, k);
      // The first group and its first descendants are no longer just started.
      for (TQXGroup* G = Groups.empty() ? nullptr : Groups[0]; G;
           G = G->ChildGroups.empty() ? nullptr : G->ChildGroups[0])
        G->JustStarted = false;
      AccumulateRecordSums(Groups, FDataSet, 2);
      FDataSet->Next();
    }
    if ((FFixedDetails > 0 && DetailsOnPage >= FFixedDetails) || (FMaxDetails > 0 && DetailsOnPage >= FMaxDetails)) {
      if (IsPageRendered(1) || FCurrentPage < FRequestedPage || (!AtEnd(FDataSet) && FRequestedPage == -1)) {
        if (!BreakPage()) Ended = true;
        DetailsOnPage--;
      } else {
        Ended = true;
      }
    }
  }
  if (FBlankSpace && AtEnd(FDataSet)) FillBlankRows();
  if (FColumns > 1) CurrentY = std::max(CurrentY, LowestColumnY);
  return true;
}

// Goes down the whole tree, parents before children, and also visits the children of a group that
// does not repeat its own header.
void TVisualReport::RepeatGroupHeaders(const std::vector<TQXGroup*>& List) {
  for (TQXGroup* G : List) {
    if (G->PaintNewPage() && !G->OutsideBody) {
      G->SetPageNumber(G->PageNumber() + 1);
      G->JustStarted = true;
      if (G->HeaderPanel()) {
        int Page = FCurrentPage;
        RenderBand(G->HeaderPanel(), Page, 1);
      }
    }
    RepeatGroupHeaders(G->ChildGroups);
  }
}

void TVisualReport::AccumulateGroupSums(const std::vector<TQXGroup*>& List, TDataSet* Source, int Mode) {
  for (TQXGroup* G : List) {
    if (Mode == 2) G->SetDetailCount(G->DetailCount() + 1);
    if (IsPrintingPass())
      for (TRptPanel* Band : {G->AfterPanel(), G->FooterPanel()})
        if (Band)
          for (TQXRptSum* S : SumsOf(Band))
            if (S->DataSet() == Source) AccumulateSum(S);
    AccumulateGroupSums(G->ChildGroups, Source, Mode);
  }
}

void TVisualReport::AccumulateRecordSums(const std::vector<TQXGroup*>& List, TDataSet* Source, int Mode) {
  AccumulateGroupSums(List, Source, Mode);
  // Page totals of the report's own records are counted around the printing of the detail, so only
  // the deferred ones are left to add here. Totals on other data sets have no such step and are
  // added directly.
  if (Source == FDataSet) {
    PageTotalsAfterDetail(Source);
  } else if (IsPrintingPass() && FPageCanvas) {
    for (TQXPageFooter* F : PageFooters)
      for (TQXRptSum* S : SumsOf(F))
        if (S->DataSet() == Source) AccumulateSum(S);
  }
  if (IsPrintingPass())
    for (TQXReportFooter* F : CollectBands<TQXReportFooter>())
      for (TQXRptSum* S : SumsOf(F))
        if (S->DataSet() == Source) AccumulateSum(S);
}

// Besides drawing the headers, this sets the body limits of the page, so it has to run for every
// page, also for one without a canvas.
void TVisualReport::PrintPageHeader(TCanvas* Canvas) {
  if (FAborted) return;
  struct TClear {
    TVisualReport* R;
    ~TClear() { R->PageHeaderPrinting = false; }
  } Clear{this};
  PageHeaderPrinting = true;
  CurrentY = TopMargin;
  if (HeaderSuppress || ReportFooterMode) {
    PageHeaderPrinting = false;
    // In report footer mode the header bands are left out but the limits below are still worked
    // out for the new page. With HeaderSuppress alone, the values of the page before remain.
    if (!ReportFooterMode) return;
  }
  PageHeaderHeight = 0;
  bool AddedReportHeader = false;
  if (FReportHeaderPrior && FCurrentPage == ReportHeaderPage && ReportHeaderHeight > 0) {
    CurrentY += ReportHeaderHeight;
    AddedReportHeader = true;
  }
  if (!ReportFooterMode) {
    auto Headers = CollectBands<TQXPageHeader>();
    for (TQXPageHeader* H : Headers) {
      if (!IsPrintable(H)) continue;
      FPageHeader = H;
      // The Top of a single header is an offset from y, while with several headers it is a place
      // on the page. With a top margin of 50 and a Top of 10, that is 60 in the first case and 10
      // in the second.
      if (H->Aligns() == AlpNone) CurrentY = Headers.size() == 1 ? CurrentY + H->Top() : H->Top();
      // A growing header is rendered in the counting pass even without a canvas, because its
      // designed height says nothing about its real one. Otherwise adding the height is enough,
      // after the hook had its chance to leave the band out.
      if (Canvas || (!IsPrintingPass() && H->Growing)) {
        int Page = FCurrentPage;
        RenderBand(H, Page, 1);
      } else {
        bool Print = true;
        if (Headers.size() == 1 && H->BeforePrintHook)
          H->BeforePrintHook(nullptr, TRect{0, 0, H->Width(), H->Height()}, 1.0, Print);
        if (Print) CurrentY += H->Height();
      }
    }
  }
  PageHeaderHeight = CurrentY - TopMargin - (AddedReportHeader ? ReportHeaderHeight : 0);
  // Body bottom and page-footer reserve.
  PageFooters = CollectBands<TQXPageFooter>();
  if (DeferredTotals.size() != PageFooters.size()) DeferredTotals.assign(PageFooters.size(), false);
  std::vector<TQXPageFooter*> Printable;
  for (TQXPageFooter* F : PageFooters)
    if (IsPrintable(F)) Printable.push_back(F);
  if (PageFooters.empty()) {
    BodyBottom = FPageHeight - BottomMargin;
    PageFooterReserve = 0;
  } else if (PageFooters.size() == 1 && !Printable.empty()) {
    TQXPageFooter* F = Printable[0];
    // With a page height of 1000, a bottom margin of 50 and a footer of 60, a flowing footer gives
    // a body bottom of 890 and a reserve of 60. One fixed at 900 gives 899 and 1000 - 50 - 899 =
    // 51.
    BodyBottom = F->Aligns() == AlpTop ? FPageHeight - F->Height() - BottomMargin : F->Top() - 1;
    PageFooterReserve = F->Aligns() == AlpTop ? F->Height() : FPageHeight - BottomMargin - BodyBottom;
  } else {
    PageFooterReserve = 0;
    if (!Printable.empty()) {
      BodyBottom = FPageHeight - BottomMargin;
      // Flowing footers add up until the first fixed one, whose share is measured from the bottom
      // margin up to its Top, and the footers after it add nothing.
      for (TQXPageFooter* F : Printable) {
        if (F->Aligns() == AlpTop) {
          PageFooterReserve += F->Height();
        } else {
          PageFooterReserve += BodyBottom - F->Top();
          break;
        }
      }
      BodyBottom -= PageFooterReserve;
    }
  }
  ColumnTop = CurrentY;
}

void TVisualReport::PrintPageFooter(TCanvas* Canvas) {
  if (HeaderSuppress || FAborted || ReportFooterMode) return;
  bool Buffered = FBufferOption == bfAll || (FBufferOption == bfAuto && FRequestedPage >= FCurrentPage);
  if (Buffered) {
    // With buffering a page can be reached again. The mark keeps its footer from being drawn
    // twice, and its totals from being shown after they were restarted.
    if (int(FooterDone.size()) >= FCurrentPage && FooterDone[FCurrentPage - 1] == "True") return;
  } else if (int(PageEnds.size()) >= FCurrentPage && PageEnds[FCurrentPage - 1] != 0 &&
             PageEnds[FCurrentPage - 1] < CurrentY) {
    CurrentY = PageEnds[FCurrentPage - 1];
  }
  std::vector<TQXPageFooter*> Printable;
  for (TQXPageFooter* F : PageFooters)
    if (IsPrintable(F)) Printable.push_back(F);
  if (Printable.empty()) {
    // The space is used even when nothing is drawn, so y moves as it does on pages that show a
    // flowing footer.
    CurrentY += PageFooterReserve;
  } else if (Canvas && IsPrintingPass()) {
    if (Printable.size() > 1) {
      for (TQXPageFooter* F : Printable) {
        FPageFooter = F;
        if (F->Aligns() == AlpNone) CurrentY = TopMargin + F->Top();
        int Page = FCurrentPage;
        RenderBand(F, Page, 1);
      }
    } else {
      TQXPageFooter* F = Printable[0];
      FPageFooter = F;
      // A flowing footer would rise on a page with few details. With 12 fixed details, 9 on the
      // page and a height of 20, it is moved down by 60 to where a full page would put it.
      if (F->Aligns() == AlpTop && FDetail && DetailsOnPage < FFixedDetails)
        CurrentY += (FFixedDetails - DetailsOnPage) * FDetail->Height();
      if (F->Aligns() == AlpNone) CurrentY = TopMargin + F->Top();
      int Page = FCurrentPage;
      RenderBand(F, Page, 1);
    }
    for (TQXPageFooter* F : PageFooters)
      for (TQXRptSum* S : SumsOf(F))
        if (S->ReInit()) ResetSum(S);
    if (Buffered) {
      while (int(FooterDone.size()) < FCurrentPage - 1) FooterDone.push_back("False");
      if (int(FooterDone.size()) < FCurrentPage)
        FooterDone.push_back("True");
      else
        FooterDone[FCurrentPage - 1] = "True";
    }
  } else {
    CurrentY += PageFooterReserve;
  }
}

bool TVisualReport::PrintReportBand(TRptPanel* Band) {
  auto* RB = dynamic_cast<TQXReportBand*>(Band);
  if (!RB) return true;
  // With an open data set the band prints once for each record and may break pages through
  // PrintBand. Without one it is drawn once where y stands and no room test moves it, so the
  // caller has to make sure of the space, as EndOfPass does for report footers.
  if (TQXDataset* D = RB->DataSet(); D && D->Active()) {
    D->First();
    while (!D->Eof() && !FAborted && PrintBand(Band, 1)) D->Next();
  } else {
    int Limit = FReportFooterPrior ? BodyBottom : FPageHeight - BottomMargin;
    if (CurrentY + Band->Height() > Limit) RecordPageEnd();
    int Page = FCurrentPage;
    RenderBand(Band, Page, 1);
  }
  HeaderSuppress = false;
  return true;
}

} // namespace qxreports
