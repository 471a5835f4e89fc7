// Band rendering: the print test, one band with its components at the current y of the page
// canvas, memos flowing over pages, frames over the pages a growing band covers.
#include <algorithm>

#include "controls/qxchart.h"
#include "data/qxdb.h"
#include "db/fields.h"
#include "reports/qxbarcode.h"
#include "reports/qxcomps.h"
#include "rptmacro.h"
#include "rtl/sysutils.h"

namespace qxreports {

namespace {

// Runs a print condition with its failure mark.
bool WhenHolds(TQXMacroObject* When, bool& Failed) {
  // No condition means the item prints. Once a macro has failed, Failed stays set and the macro is
  // not run again, so the item stays out for as long as the mark is set.
  if (!HasSource(When)) return true;
  if (Failed) return false;
  if (!When->Execute()) {
    Failed = true;
    return false;
  }
  // A result of type 'U' or the text "F" refuses the item. Every other result lets it print, so a
  // condition whose result text is "0" does not hold the item back.
  return !(When->ResultType == 'U' || When->ResultText == "F");
}

UINT AlignFlag(TAlignment A) { return A == taRightJustify ? DT_RIGHT : A == taCenter ? DT_CENTER : DT_LEFT; }

// The text drawn into R with a font and background (cleared when transparent).
void DrawTextIn(TFont& Font, TColor Color, TCanvas* C, const std::string& Text, TRect R, UINT Flags, bool Transparent) {
  C->Font().Assign(Font);
  C->Brush().SetColor(Color);
  // The background is filled before the text, or the fill would cover it. Both branches end with a
  // solid brush, so the clear style does not carry over into whatever is drawn next on the page.
  if (Transparent) {
    C->Brush().SetStyle(bsClear);
  } else {
    C->Brush().SetStyle(bsSolid);
    C->FillRect(R);
  }
  // DT_NOPREFIX prints an ampersand as it stands instead of taking it as the mark for an
  // underlined letter.
  C->DrawText(Text, R, Flags | DT_NOPREFIX | DT_EXPANDTABS);
  C->Brush().SetStyle(bsSolid);
}

// Reading order: top first, then left. Controls with the same corner compare as equal, and the
// stable sorts that use this keep them in child order.
bool CompareTopLeft(TControl* A, TControl* B) {
  if (A->Top() != B->Top()) return A->Top() < B->Top();
  return A->Left() < B->Left();
}

// The memo's lines, broken at its width in its font.
std::vector<std::string> WrappedLines(TQXRptMemo* M, TCanvas* C, int Width, std::vector<bool>* Ends = nullptr) {
  // Ends runs parallel to the result: true marks a piece that closes one of the memo's own lines,
  // false a piece broken off by the width. The export uses it to put returns only where the memo
  // has them.
  std::vector<std::string> Out;
  TStrings* L = M->Lines();
  for (int i = 0; i < L->Count(); ++i) {
    std::string Line = L->Strings(i);
    while (true) {
      if (Line.empty() || C->TextWidth(Line) <= Width) {
        Out.push_back(Line);
        if (Ends) Ends->push_back(true);
        break;
      }
      // The cut moves back to the last space before it, or by one byte when there is none. With
      // "aaa bbb ccc" and room for seven characters, Cut goes from 11 to 7, "aaa bbb" is put out
      // and "ccc" stays for the next round. Cut never falls below 1, so each round takes something
      // off the line and the loop ends.
      size_t Cut = Line.size();
      while (Cut > 1 && C->TextWidth(Line.substr(0, Cut)) > Width) {
        size_t Space = Line.rfind(' ', Cut - 1);
        Cut = (Space != std::string::npos && Space > 0) ? Space : Cut - 1;
      }
      // Never split inside a UTF-8 sequence.
      while (Cut > 1 && (uint8_t(Line[Cut]) & 0xC0) == 0x80) --Cut;
      Out.push_back(Line.substr(0, Cut));
      if (Ends) Ends->push_back(false);
      // The spaces at the break are dropped, so the next piece does not start indented. If nothing
      // but spaces followed, the rest is empty and still goes out as a last piece with its end
      // mark set.
      size_t Next = Cut;
      while (Next < Line.size() && Line[Next] == ' ') ++Next;
      Line = Line.substr(Next);
    }
  }
  return Out;
}

// A field of the detail band for detail titles and lines.
struct TDetailObject {
  qxreports::TQXRptField* Field;
  int Left, Right, Top, Bottom, Level;
  std::string Caption;
  TAlignment Alignment;
};

// The detail band's fields with their title rows: a field under an earlier one that overlaps
// it horizontally takes the row below that one's.
std::vector<TDetailObject> CollectDetailObjects(TWinControl* Band) {
  std::vector<TDetailObject> List;
  if (!Band) return List;
  std::vector<TControl*> Kids;
  for (int i = 0; i < Band->ControlCount(); ++i) Kids.push_back(Band->Controls(i));
  std::stable_sort(Kids.begin(), Kids.end(), CompareTopLeft);
  for (TControl* K : Kids)
    if (auto* F = dynamic_cast<qxreports::TQXRptField*>(K))
      List.push_back(
          {F, F->Left(), F->Left() + F->Width(), F->Top(), F->Top() + F->Height(), 0, F->Captions(), F->Alignment()});
  // Both ends count, so two fields that merely touch overlap as well. The third test catches a
  // field that encloses the other one, which neither of the first two would see.
  auto Overlap = [](const TDetailObject& A, const TDetailObject& B) {
    return (A.Left >= B.Left && A.Left <= B.Right) || (A.Right >= B.Left && A.Right <= B.Right) ||
           (B.Left >= A.Left && B.Right <= A.Right);
  };
  // The search runs backwards, so the nearest earlier field that overlaps decides. With A over 0
  // to 100 and B over 120 to 200 in the first row, C over 50 to 150 below them meets B first and
  // gets level 1. Levels of earlier fields are final by then, because the list is in top-left
  // order.
  for (size_t i = 1; i < List.size(); ++i)
    for (size_t j = i; j-- > 0;)
      if (Overlap(List[i], List[j])) {
        List[i].Level = List[j].Level + 1;
        break;
      }
  return List;
}
// These are the types that record where they ended. PrintedExtent has to know the same set: a type
// added here but not there would answer page 0 and y 0 and sort before its neighbours.
bool IsGrowingItem(TControl* C) {
  return dynamic_cast<TQXRptMemo*>(C) || dynamic_cast<TQXRptSubPanel*>(C) || dynamic_cast<TQXMoveablePanel*>(C);
}

// Where a growing item last ended (page, y).
void PrintedExtent(TControl* C, int& Page, int& Y) {
  Page = Y = 0;
  if (auto* M = dynamic_cast<TQXRptMemo*>(C))
    Page = M->EndPage, Y = M->EndY;
  else if (auto* S = dynamic_cast<TQXRptSubPanel*>(C))
    Page = S->EndPage, Y = S->EndY;
  else if (auto* P = dynamic_cast<TQXMoveablePanel*>(C))
    Page = P->EndPage, Y = P->EndY;
}

// Whether I overlaps C horizontally: an edge of C inside I's extent, or I inside C's.
bool OverlapsAcross(TControl* C, TControl* I) {
  int L = C->Left(), R = L + C->Width(), IL = I->Left(), IR = IL + I->Width();
  return (L >= IL && L <= IR) || (R >= IL && R <= IR) || (IL >= L && IR <= R);
}

// A parent that is null or cannot hold children gives an empty list, so callers need no test of
// their own.
std::vector<TControl*> SortedChildren(TControl* Parent) {
  std::vector<TControl*> Kids;
  if (auto* W = dynamic_cast<TWinControl*>(Parent))
    for (int i = 0; i < W->ControlCount(); ++i) Kids.push_back(W->Controls(i));
  std::stable_sort(Kids.begin(), Kids.end(), CompareTopLeft);
  return Kids;
}

// The growing items before (Before) or after C in Sorted that overlap it, in printed-extent order.
std::vector<TControl*> GrowingNeighbours(TControl* C, const std::vector<TControl*>& Sorted, bool Before) {
  // Before and after refer to the designed top-left order in Sorted; only the result is put in the
  // order of where the items last ended. C itself is never in the result, and a C that is not in
  // Sorted has no neighbours.
  std::vector<TControl*> Out;
  auto It = std::find(Sorted.begin(), Sorted.end(), C);
  if (It == Sorted.end()) return Out;
  if (Before) {
    for (auto J = Sorted.begin(); J != It; ++J)
      if (IsGrowingItem(*J) && OverlapsAcross(C, *J)) Out.push_back(*J);
  } else {
    for (auto J = It + 1; J != Sorted.end(); ++J)
      if (IsGrowingItem(*J) && OverlapsAcross(C, *J)) Out.push_back(*J);
  }
  std::stable_sort(Out.begin(), Out.end(), TVisualReport::CompareByPrintedExtent);
  return Out;
}

// The last in the list is the one that ended furthest, and what comes below has to clear that one.
// Of two memos ending on page 2 at y 900 and on page 3 at y 100, the second is taken, since the
// page counts before the y.
TControl* PreviousGrowingSibling(TControl* C, const std::vector<TControl*>& Sorted) {
  auto L = GrowingNeighbours(C, Sorted, true);
  return L.empty() ? nullptr : L.back();
}

// The first of the following items by recorded end. Callers mostly ask only whether there is one:
// when there is none, the item is the last to grow and the band's room below it is still to be
// added.
TControl* NextGrowingSibling(TControl* C, const std::vector<TControl*>& Sorted) {
  auto L = GrowingNeighbours(C, Sorted, false);
  return L.empty() ? nullptr : L.front();
}

// Space below (e) and above (g) a growing item of a band: inside a sub-band from the gaps of
// the sub-band, otherwise from the growing siblings (the band's room below when none follows).
void ItemGaps(TControl* C, int& e, int& g) {
  TControl* Parent = C->Parent();
  // For an item at Top 40 with Height 20 directly in a band 100 high, a following item at Top 70
  // gives e = 10, and none gives e = 40. A growing item above it at Top 5 with Height 25 gives g =
  // 10. Only e is kept from going below zero.
  if (dynamic_cast<TQXRptSubPanel*>(Parent)) {
    e = TVisualReport::SpaceBelowControl(Parent, C);
    g = TVisualReport::SpaceAboveControl(Parent, C);
  } else {
    auto Sorted = SortedChildren(Parent);
    TControl* N = NextGrowingSibling(C, Sorted);
    TControl* P = PreviousGrowingSibling(C, Sorted);
    e = N ? N->Top() - (C->Top() + C->Height()) : std::max(0, (Parent ? Parent->Height() : 0) - C->Top() - C->Height());
    g = P ? C->Top() - (P->Top() + P->Height()) : C->Top();
  }
  if (e < 0) e = 0;
}
} // namespace

// A strict order, as the sort needs: equal page and y make neither item the smaller. The values
// are those of the last time each item was printed.
bool TVisualReport::CompareByPrintedExtent(TControl* A, TControl* B) {
  int PA, YA, PB, YB;
  PrintedExtent(A, PA, YA);
  PrintedExtent(B, PB, YB);
  if (PA != PB) return PA < PB;
  return YA < YB;
}

// The band is taken from C itself; the first parameter is not used. For a C ending at 30 in a
// sub-band 50 high, which in turn ends at 150 in a band 200 high, the answer is 20 + 50 = 70 when
// nothing growing follows. A growing item at 40 in the sub-band makes it 10 + 50 = 60.
int TVisualReport::SpaceBelowControl(TControl*, TControl* C) {
  TControl* Band = C->Parent();
  if (!Band) return 0;
  auto After = GrowingNeighbours(C, SortedChildren(Band), false);
  TControl* Found = After.empty() ? nullptr : (After[0] != C ? After[0] : (After.size() > 1 ? After[1] : nullptr));
  auto* Sub = dynamic_cast<TQXRptSubPanel*>(Band);
  int Bottom = C->Top() + C->Height();
  // This difference is negative when the two items overlap vertically; the callers that use the
  // result as room below set such a value to 0.
  if (Found) return Found->Top() - Bottom + (Sub ? SpaceBelowControl(Sub->Parent(), Sub) : 0);
  if (Sub) return SpaceBelowControl(Sub->Parent(), Sub) + (Bottom < Sub->Height() ? Sub->Height() - Bottom : 0);
  return std::max(0, Band->Height() - Bottom);
}

// The counterpart of SpaceBelowControl, adding up the room above through all enclosing sub-bands.
// A control at Top 10 in a sub-band at Top 60, with nothing growing above either, has 70.
int TVisualReport::SpaceAboveControl(TControl*, TControl* C) {
  TControl* Band = C->Parent();
  if (!Band) return 0;
  auto Before = GrowingNeighbours(C, SortedChildren(Band), true);
  TControl* Found = nullptr;
  if (!Before.empty())
    Found = Before.back() != C ? Before.back() : (Before.size() > 1 ? Before[Before.size() - 2] : nullptr);
  auto* Sub = dynamic_cast<TQXRptSubPanel*>(Band);
  int Above = Found ? C->Top() - (Found->Top() + Found->Height()) : C->Top();
  return Above + (Sub ? SpaceAboveControl(Sub->Parent(), Sub) : 0);
}

bool TVisualReport::IsPrintable(TComponent* Obj) {
  if (!Obj) return false;
  bool Result = true;
  // The first cast that matches decides which condition is asked, so a type derived from another
  // one in this chain has to be tested before it. An object of none of these types has no
  // condition and goes on to the test of Visible.
  if (auto* MP = dynamic_cast<TQXMoveablePanel*>(Obj)) {
    // Refused once after its sub-band was refused.
    if (!MP->SkipMark) {
      // Setting the mark here limits the refusal to a single call; the next call evaluates the
      // panel's own condition.
      MP->SkipMark = true;
      return false;
    }
    Result = WhenHolds(MP->When(), MP->WhenFailed);
  } else if (auto* SP = dynamic_cast<TQXRptSubPanel*>(Obj)) {
    Result = WhenHolds(SP->When(), SP->WhenFailed);
  } else if (auto* P = dynamic_cast<TQXRptPanel*>(Obj))
    Result = WhenHolds(P->When(), P->WhenFailed);
  else if (auto* V = dynamic_cast<TQXRptVControl*>(Obj))
    Result = WhenHolds(V->When(), V->WhenFailed);
  else if (auto* C = dynamic_cast<TQXRptControl*>(Obj))
    Result = WhenHolds(C->When(), C->WhenFailed);
  else if (auto* M = dynamic_cast<TQXRptMemo*>(Obj))
    Result = WhenHolds(M->RptWhen(), M->WhenFailed);
  else if (auto* I = dynamic_cast<TQXRptImage*>(Obj))
    Result = WhenHolds(I->When(), I->WhenFailed);
  else if (auto* K = dynamic_cast<TQXRptCheck*>(Obj))
    Result = WhenHolds(K->When(), K->WhenFailed);
  else if (auto* S = dynamic_cast<TQXRptShape*>(Obj))
    Result = WhenHolds(S->When(), S->WhenFailed);
  else if (auto* L = dynamic_cast<TQXRptLine*>(Obj))
    Result = WhenHolds(L->When(), L->WhenFailed);
  // A refused condition settles the matter before Visible is asked.
  if (!Result) return false;
  // Bands are invisible windows at run time; components answer by Visible.
  if (auto* Ctl = dynamic_cast<TControl*>(Obj); Ctl && !dynamic_cast<TRptPanel*>(Obj)) return Ctl->Visible();
  return true;
}

// Prints the band at CurrentY and leaves Page, FCurrentPage and CurrentY where the next band
// starts. The components are taken from the band's start one after the other; a growing one may
// run onto later pages, after which the walk returns to the start page and only remembers the
// furthest end. That end is applied once, at the bottom of the method.
void TVisualReport::RenderBand(TRptPanel* Band, int& Page, int Column) {
  if (!Band || FAborted || !IsPrintable(Band)) return;
  auto* QBand = dynamic_cast<TQXRptPanel*>(Band);
  // A band that is not aligned stands at its designed Top, so CurrentY is set to it instead of
  // being continued. Page footers are left at the y their caller chose.
  if (QBand && QBand->Aligns() == AlpNone) {
    if (dynamic_cast<TQXPageDetail*>(Band) && Band->Top() < CurrentY) {
      // A detail band fixed above the current y moves to a new page once.
      auto* D = static_cast<TQXPageDetail*>(Band);
      // The nested call below comes back here if the band's Top is still above y after the page
      // header. The mark then ends it without printing, where otherwise page after page would be
      // started.
      if (D->Moved) return;
      D->Moved = true;
      // The footer is printed while the old page still has its canvas, and the header only after
      // the new page is loaded. FCurrentPage has to be raised between the two.
      PrintPageFooter(FPageCanvas.get());
      EndPageCanvas();
      Page = ++FCurrentPage;
      LoadPage(Page);
      PrintPageHeader(FPageCanvas.get());
      RenderBand(Band, Page, Column);
      D->Moved = false;
      return;
    }
    if (!dynamic_cast<TQXPageFooter*>(Band)) CurrentY = Band->Top();
  }
  // On the last page the room kept for the report footer and page footer is open to the body. A
  // report footer band has a limit of its own: the body's bottom with FReportFooterPrior, else the
  // bottom margin of the page.
  int Bottom = FCurrentPage == FTotalPages ? BodyBottom + ReportFooterReserve + PageFooterReserve : BodyBottom;
  if (dynamic_cast<TQXReportFooter*>(Band)) Bottom = FReportFooterPrior ? BodyBottom : FPageHeight - BottomMargin;
  // Column counts from 1, so the first column has no offset and the third, with columns 250 wide,
  // starts 500 further right.
  int ColumnOffset = (Column - 1) * FColumnWidth;
  // A sub-band sits at the Left of every sub-band around it.
  auto* SubBand = dynamic_cast<TQXRptSubPanel*>(Band);
  int SubOffset = 0;
  // The left edges of the enclosing sub-bands are added up, not that of the band itself, which
  // goes into XOrigin. With LeftMargin 20, a band at Left 5 and one sub-band around it at Left 10,
  // XOrigin in column 1 is 35.
  for (TControl* P = Band->Parent(); P && dynamic_cast<TRptSubPanel*>(P); P = P->Parent()) SubOffset += P->Left();
  int XOrigin = Band->Left() + LeftMargin + ColumnOffset + SubOffset;
  TRect BandRect;
  // A detail band is as wide as one column, other bands reach over all of them, and a sub-band
  // keeps its own width. With two columns of 300 and a right margin of 10, a detail band in column
  // 2 and a title band both end at 590.
  bool Detail = Band == FDetail || dynamic_cast<TQXPageDetail*>(Band);
  BandRect.Left = XOrigin;
  BandRect.Top = CurrentY;
  if (SubBand)
    BandRect.Right = Band->Left() + Band->Width() + LeftMargin - 1 + ColumnOffset + SubOffset - RightMargin;
  else
    BandRect.Right = Detail ? FColumnWidth + ColumnOffset - RightMargin : FColumnWidth * FColumns - RightMargin;
  BandRect.Bottom = CurrentY + Band->Height();
  // A refusal by the hook leaves before the Init macro and before y moves, so the band takes no
  // room, and neither the Out macro nor the hook after printing runs.
  if (Band->BeforePrintHook) {
    bool Print = true;
    Band->BeforePrintHook(FPageCanvas.get(), BandRect, 1.0, Print);
    if (!Print) return;
  }
  // The start stays fixed for the whole call; every component is placed against it. The furthest
  // pair only ever moves forward, by page first and then by y.
  int StartPage = Page, StartY = CurrentY;
  int FurthestPage = Page, FurthestY = CurrentY;
  // Holds for the start page only. Code that runs on to other pages, such as the flowing memo, has
  // to ask again for each page.
  bool Drawing = FPageCanvas && ((Page == FRequestedPage && FRequestedPage != -1) || IsPageRendered(0));
  TQXMacroObject* InitMacro = QBand ? QBand->Init() : SubBand ? SubBand->Init() : nullptr;
  TQXMacroObject* OutMacro = QBand ? QBand->Out() : SubBand ? SubBand->Out() : nullptr;
  // Init runs whether or not the page is drawn, so what it sets is also there on pages that are
  // only counted.
  if (HasSource(InitMacro)) InitMacro->Execute();
  TCanvas* C = FPageCanvas.get();
  // The export running over the pages hears every item drawn.
  auto Sink = [&]() -> IReportExportSink* {
    return ExportSink && !ExportSuppressed && !Measuring && FPageCanvas ? ExportSink : nullptr;
  };
  if (Drawing) {
    if (Band->OnDrawHook) Band->OnDrawHook(C, BandRect, 1.0, 1.0);
    // A growing band is left out because its height is not known yet; its frame comes from
    // DrawGrowingFrame. A white band without a border needs no rectangle.
    if (!Band->Growing && (Band->BorderStyle() != psClear || Band->Color() != clWhite)) {
      C->Pen().SetStyle(Band->BorderStyle());
      C->Pen().SetWidth(Band->PenSize());
      C->Pen().SetColor(clBlack);
      C->Brush().SetStyle(bsSolid);
      C->Brush().SetColor(Band->Color());
      if (dynamic_cast<TQXPageFooter*>(Band) && FBufferOption == bfAll)
        C->Rectangle(BandRect.Left, BandRect.Top - 2, BandRect.Right - 1, BandRect.Bottom);
      else
        C->Rectangle(BandRect.Left, BandRect.Top - 1, BandRect.Right, BandRect.Bottom);
      if (auto* X = Sink())
        X->AddRtfBandFrame(Band, TRect{BandRect.Left, BandRect.Top - 1, BandRect.Right, BandRect.Bottom}, FCurrentPage);
    }
  }
  // A growing band's frame, filled in its colour under its content on every page it covers:
  // a measuring walk finds where the band ends first.
  if (Band->Growing && FRequestedPage != -1 && !Measuring &&
      (Band->BorderStyle() != psClear || Band->Color() != clWhite)) {
    // The measuring walk is a RenderBand of this same band, and the test of Measuring keeps it
    // from measuring again. The band's hooks and its Init and Out macros run in that walk too. The
    // frame has to come before the components, since its fill would cover them.
    int EndY = CurrentY;
    int EndPage = MeasureBand(Band, Page, Column, EndY);
    DrawGrowingFrame(Band, BandRect, StartPage, EndPage, EndY);
    // Drawing the frame may have ended and reloaded the page, so the canvas pointer taken earlier
    // can no longer be used.
    C = FPageCanvas.get();
  }
  // At the end of the data the band keeps its lines, shapes and backgrounds, while texts come out
  // empty and images, bar codes and check boxes are passed over. That is how blank rows are
  // printed.
  bool AtDataEnd = BlankBand || (Detail && FDataSet && FDataSet->Active() && FDataSet->Eof());
  std::vector<TControl*> Children;
  for (int i = 0; i < Band->ControlCount(); ++i) Children.push_back(Band->Controls(i));
  // Growing items need this order: one with MoveDown reads where the item above it ended, so that
  // item must have been printed before it.
  std::stable_sort(Children.begin(), Children.end(), CompareTopLeft);
  // Items that reach over the band's full height wait here until the end of the band is known.
  std::vector<TQXRptLine*> DeferredLines;
  std::vector<TQXRptShape*> DeferredShapes;
  for (TControl* K : Children) {
    if (dynamic_cast<TRptGroup*>(K)) continue;
    if (!IsPrintable(K)) continue;
    // CurrentY is the band's start at this point, because every growing item puts it back before
    // the loop goes on.
    TRect R{XOrigin + K->Left(), CurrentY + K->Top(), XOrigin + K->Left() + K->Width(),
            CurrentY + K->Top() + K->Height()};
    // Back to the band's start after a growing item, for the band's other components.
    auto BackToStart = [&]() {
      // The end is recorded before y and page are put back, as it would be lost afterwards. Page 3
      // at y 100 counts as further than page 2 at y 900.
      if (FCurrentPage > FurthestPage || (FCurrentPage == FurthestPage && CurrentY > FurthestY)) {
        FurthestPage = FCurrentPage;
        FurthestY = CurrentY;
      }
      if (FCurrentPage != StartPage) {
        EndPageCanvas();
        FCurrentPage = StartPage;
        LoadPage(StartPage);
      }
      // The old pointer belongs to a page that may have been ended, so it is read again in every
      // case.
      C = FPageCanvas.get();
      CurrentY = StartY;
    };
    if (auto* Sub = dynamic_cast<TQXRptSubPanel*>(K)) {
      // The sub-band keeps its designed distance from the item above. If that item has Top 10 and
      // Height 20 and ended at y 480, a sub-band at Top 45 starts at 480 + 45 - 30 = 495, on the
      // page where the item ended. Without such an item it starts at its own Top in the band.
      if (TControl* P = Sub->MoveDown() ? PreviousGrowingSibling(Sub, Children) : nullptr) {
        int PPage, PY;
        PrintedExtent(P, PPage, PY);
        CurrentY = PY + Sub->Top() - (P->Top() + P->Height());
        if (PPage > FCurrentPage) {
          EndPageCanvas();
          FCurrentPage = PPage;
          LoadPage(PPage);
        }
      } else {
        CurrentY += Sub->Top();
      }
      int e, g;
      ItemGaps(Sub, e, g);
      TRect SR{XOrigin + Sub->Left(), CurrentY, XOrigin + Sub->Left() + Sub->Width(), CurrentY + Sub->Height()};
      PrintSubPanel(SR, Sub, e, Column, Page);
      // The last growing item also takes the designed room beneath it. In a band 100 high, a
      // sub-band at Top 40 with Height 30 adds 30, so that the band keeps its lower edge clear.
      if (!NextGrowingSibling(Sub, Children)) {
        int Below = Band->Height() - Sub->Top() - Sub->Height();
        if (Below > 0) CurrentY += Below;
      }
      BackToStart();
      continue;
    }
    if (auto* MP = dynamic_cast<TQXMoveablePanel*>(K)) {
      PrintMoveablePanel(MP, Children, XOrigin, StartY, Bottom);
      BackToStart();
      continue;
    }
    // A page that is only counted still walks the memos so that page and y advance.
    if (auto* M = dynamic_cast<TQXRptMemo*>(K)) {
      bool InHeaderFooter = dynamic_cast<TQXPageHeader*>(Band) || dynamic_cast<TQXPageFooter*>(Band);
      // Without a page canvas the text is still measured on a spare one; otherwise a counted page
      // would break the memo differently from a drawn one.
      TCanvas Measure;
      TCanvas* MC = C ? C : &Measure;
      MC->Font().Assign(*M->Font());
      // A font height of 0 gives no usable line height, so size 8 stands in for it.
      if (MC->Font().GetHeight() == 0) MC->Font().SetSize(8);
      // The distance from line to line. With a text height of 13 and a VertSpace of 1 it is 16 in
      // the body and 15 in a page header or footer.
      int L = MC->GetTextMetrics().tmHeight + M->VertSpace() + (InHeaderFooter ? 1 : 2);
      bool Framed = M->HasBorder();
      TRect LR = R;
      // The text keeps clear of the frame, and the wrapping below uses this narrower width, so a
      // framed memo may need more lines than the same memo without a frame.
      if (Framed) LR = TRect{R.Left + 3, R.Top + 4, R.Right - 3, R.Bottom - 4};
      std::vector<bool> Ends;
      std::vector<std::string> Lines = AtDataEnd ? std::vector<std::string>() : WrappedLines(M, MC, LR.Width(), &Ends);
      // The memo's text as the export receives it: the lines drawn, a return after each of the
      // memo's own lines.
      auto MemoText = [&](size_t From, size_t To) {
        std::string T;
        for (size_t j = From; j < To && j < Lines.size(); ++j) T += Lines[j] + (j < Ends.size() && Ends[j] ? "\r" : "");
        return T;
      };
      size_t Count = Lines.size();
      // Only whole lines count. A memo 60 high with lines of 16 shows (60 - 8) / 16 = 3 of them;
      // one too low for a line shows none.
      if (!M->PrintAll() || InHeaderFooter) Count = std::min(Count, size_t(std::max(0, (R.Height() - 8) / L)));
      // A memo of fixed height moves neither page nor y and records no end, so there is nothing to
      // walk when the page is not drawn.
      if (InHeaderFooter || !M->PrintAll()) {
        if (!Drawing) continue;
        for (size_t i = 0; i < Count; ++i) {
          TRect Line{LR.Left, LR.Top + int(i) * L, LR.Right, LR.Top + int(i + 1) * L};
          DrawTextIn(*M->Font(), M->Color(), C, Lines[i], Line, AlignFlag(M->Alignment()), false);
        }
        if (auto* X = Sink()) X->AddRtfMemoItem(M, R, FCurrentPage, MemoText(0, Count));
        if (Framed) {
          C->Pen().SetColor(clBlack);
          C->Pen().SetStyle(psSolid);
          C->Pen().SetWidth(1);
          C->Brush().SetStyle(bsClear);
          C->Rectangle(R);
          C->Brush().SetStyle(bsSolid);
        }
        continue;
      }
      // Flowing memo: every line, continuing on the following pages. With MoveDown it starts
      // below where the growing item above it ended.
      if (TControl* P = M->MoveDown() ? PreviousGrowingSibling(M, Children) : nullptr) {
        // K->Top() is added further down, so only the shift goes into CurrentY here. With an item
        // above at Top 10 and Height 20 that ended at 480, CurrentY becomes 450, and a memo at Top
        // 45 starts at 495.
        int PPage, PY;
        PrintedExtent(P, PPage, PY);
        CurrentY = PY - (P->Top() + P->Height());
        if (PPage > FCurrentPage) {
          EndPageCanvas();
          FCurrentPage = PPage;
          LoadPage(PPage);
        }
        C = FPageCanvas.get();
      }
      // The lowest y the text may reach on this page. It is worked out again after each page
      // change, because the page reached may be the last one.
      int b = FCurrentPage == FTotalPages ? FPageHeight - BottomMargin : BodyBottom;
      if (dynamic_cast<TQXReportFooter*>(Band)) b = FReportFooterPrior ? BodyBottom : FPageHeight - BottomMargin;
      int y = CurrentY + K->Top() + (Framed ? 4 : 0);
      // On the current page, y is the top of the first line, s the height used so far and k the
      // number of lines. All three start afresh with each page, so s stays k times L.
      int s = 0, k = 0, FirstTop = y;
      size_t PageFirst = 0, Done = 0; // the first line drawn on this page, the lines done
      // The export gets the memo in parts, one for each page drawn. This has to run before the
      // page changes, since it uses the current page number and the lines from PageFirst on.
      auto HandPart = [&](size_t To) {
        bool DrawnHere = FPageCanvas && ((FCurrentPage == FRequestedPage && FRequestedPage != -1) || IsPageRendered(0));
        if (auto* X = Sink(); X && DrawnHere && To > PageFirst)
          X->AddRtfMemoItem(M, TRect{LR.Left, FirstTop, LR.Right, y + s}, FCurrentPage, MemoText(PageFirst, To));
      };
      bool Stopped = false;
      // Draws the frame around the part of the memo on the current page, so a memo that runs over
      // three pages gets three frames. A part without height gets none.
      auto Frame = [&](int Top, int Last) {
        if (!Framed || !FPageCanvas || Last <= Top) return;
        bool Draw = (FCurrentPage == FRequestedPage && FRequestedPage != -1) || IsPageRendered(0);
        if (!Draw) return;
        TCanvas* FC = FPageCanvas.get();
        FC->Pen().SetColor(clBlack);
        FC->Pen().SetStyle(psSolid);
        FC->Pen().SetWidth(1);
        FC->Brush().SetStyle(bsClear);
        FC->Rectangle(LR.Left - 3, Top, LR.Right + 4, Last + 1);
        FC->Brush().SetStyle(bsSolid);
      };
      for (size_t i = 0; i < Count && !Stopped; ++i) {
        // The first line needs only its own height, later ones 8 more. With b = 1000, y = 900 and
        // L = 16, five lines fit: the sixth would need 900 + 80 + 16 + 8 = 1004. After a page
        // change the line is drawn without a second test, so the loop gets on even when a page has
        // hardly any room.
        bool Fits = !((i > 0 && b < y + s + L + 8) || (i == 0 && b < y + L));
        if (!Fits) {
          // CurrentY is the band's start while the lines are drawn. It takes the real end of the
          // text just for RecordPageEnd and is put back in case the memo stops here.
          int Keep = CurrentY;
          CurrentY = y + s;
          RecordPageEnd();
          CurrentY = Keep;
          // The text goes on to another page when the requested page is still ahead, when no page
          // is requested, or when IsPageRendered(1) holds. In other cases nothing after this page
          // is wanted and the remaining lines are left out.
          if (!(FCurrentPage < FRequestedPage || FRequestedPage == -1 || IsPageRendered(1))) {
            Stopped = true;
            break;
          }
          // Frame and export part belong to the page being left, so they come before its footer
          // and before its canvas is ended.
          Frame(FirstTop, y + s);
          HandPart(i);
          PageFirst = i;
          CurrentY = y + s;
          if (IsPageRendered(1)) {
            PrintPageFooter(FPageCanvas.get());
            EndPageCanvas();
            FCurrentPage++;
            LoadPage(FCurrentPage);
          } else {
            FCurrentPage++;
          }
          DetailsOnPage = 1;
          // The header comes before y is read again, because the text continues below wherever the
          // header has left CurrentY.
          PrintPageHeader(FPageCanvas.get());
          for (TQXGroup* G : Groups) G->SetPageNumber(G->PageNumber() + 1);
          b = FCurrentPage == FTotalPages ? FPageHeight - BottomMargin : BodyBottom;
          Page = FCurrentPage;
          y = CurrentY + (Framed ? 4 : 0);
          FirstTop = y;
          s = 0;
          k = 0;
        }
        TRect Line{LR.Left, y + k * L, LR.Right, y + (k + 1) * L};
        bool DrawNow = FPageCanvas && ((FCurrentPage == FRequestedPage && FRequestedPage != -1) || IsPageRendered(0));
        if (DrawNow)
          DrawTextIn(*M->Font(), M->Color(), FPageCanvas.get(), Lines[i], Line, AlignFlag(M->Alignment()), false);
        s += L;
        ++k;
        // Counts the lines really placed. When the memo was stopped, the export gets the text up
        // to here and not the lines left out.
        Done = i + 1;
      }
      Frame(FirstTop, y + s);
      HandPart(Done);
      // What is stored here is read by items below that have MoveDown, so it includes the lower
      // edge of the frame.
      CurrentY = y + s + (Framed ? 4 : 0);
      M->EndPage = FCurrentPage;
      M->EndY = CurrentY;
      int Below = Band->Height() - K->Top() - K->Height();
      // The designed room below is added only when no growing item follows and it fits on the
      // page; it never causes a page change by itself.
      if (Below > 0 && CurrentY + Below < Bottom && !NextGrowingSibling(M, Children)) CurrentY += Below;
      if (FCurrentPage > FurthestPage || (FCurrentPage == FurthestPage && CurrentY > FurthestY)) {
        FurthestPage = FCurrentPage;
        FurthestY = CurrentY;
      }
      C = FPageCanvas.get();
      // Back to the band's start for its other components.
      if (FCurrentPage != StartPage) {
        if (FurthestPage > StartPage) {
          // Later components of the band land on the start page.
          EndPageCanvas();
          FCurrentPage = StartPage;
          LoadPage(StartPage);
          C = FPageCanvas.get();
        }
      }
      CurrentY = StartY;
      continue;
    }
    if (auto* Line = dynamic_cast<TQXRptLine*>(K)) {
      // A full line takes its extent from the band, which may still grow, so it is drawn after the
      // loop.
      if (Line->Full()) {
        DeferredLines.push_back(Line);
        continue;
      }
      if (!Drawing) continue;
      bool Print = true;
      if (Line->BeforePrintHook) Line->BeforePrintHook(Canvas(), R, 1.0, Print);
      if (Print) {
        Line->DrawInto(C, R);
        if (auto* X = Sink())
          X->AddRtfLine(Line->PenSize(), Line->PenStyle(), int(Line->LineStyle()), Line->Color(), R, FCurrentPage);
      }
      continue;
    }
    // What follows cannot grow and moves neither y nor page. On a page that is not drawn it is
    // skipped, and its texts are not evaluated either.
    if (!Drawing) continue;
    if (auto* Title = dynamic_cast<TQXRptDetailTitle*>(K); Title && FDetail && FDataSet) {
      // Column titles of the detail band's fields, once per detail column.
      auto Objects = CollectDetailObjects(FDetail);
      int H = ScreenFontHeight(*Title->Font()) + 6;
      for (int k = 1; k <= FColumns; ++k) {
        // The cells line up with the fields of the detail band, so the origin is that band's and
        // not the one of the band holding the title.
        int Origin = FDetail->Left() + LeftMargin + (k - 1) * FColumnWidth;
        C->Font().Assign(*Title->Font());
        C->Brush().SetColor(Title->Color());
        C->Brush().SetStyle(bsSolid);
        C->Pen().SetColor(clBlack);
        C->Pen().SetStyle(psSolid);
        C->Pen().SetWidth(1);
        std::vector<TRect> Cells;
        for (const TDetailObject& O : Objects) {
          // A caption wider than its field gets room for two rows. With H = 20 on level 0, a
          // narrow caption's cell ends 15 below R.Top and a wide one's 40 - 11 = 29 below, but
          // neither goes past R.Bottom.
          bool Wide = ScreenTextWidth(*Title->Font(), O.Caption) > O.Right - O.Left;
          int B = std::min(R.Top + H * (O.Level + (Wide ? 2 : 1)) - (Wide ? 11 : 5), R.Bottom);
          Cells.push_back(TRect{Origin + O.Left, R.Top + H * O.Level, Origin + O.Right, B});
        }
        // Separated titles have a box each; otherwise one box spans from the leftmost to the
        // rightmost cell. A cell that starts at or below R.Bottom gets no box, and the text loop
        // further down leaves it out by the same test.
        if (Title->Seperated()) {
          for (const TRect& Cell : Cells) {
            if (Cell.Top >= R.Bottom) continue;
            if (Title->Border())
              C->Rectangle(Cell.Left - 1, Cell.Top - 1, Cell.Right + 1, Cell.Bottom + 1);
            else
              C->FillRect(Cell);
          }
        } else if (!Cells.empty()) {
          int L = Cells[0].Left, Rt = Cells[0].Right;
          for (const TRect& Cell : Cells) L = std::min(L, Cell.Left), Rt = std::max(Rt, Cell.Right);
          TRect All{L - 1, R.Top - 1, Rt + 1, R.Bottom + 1};
          if (Title->Border())
            C->Rectangle(All);
          else
            C->FillRect(All);
        }
        // The boxes are already filled, so the captions are drawn with a clear brush and do not
        // paint over a neighbouring cell.
        C->Brush().SetStyle(bsClear);
        for (size_t i = 0; i < Objects.size(); ++i) {
          if (Cells[i].Top >= R.Bottom) continue;
          TRect Cell = Cells[i];
          if (auto* X = Sink()) {
            X->AddRtfTitleItem(Title, Cell, Objects[i].Alignment, Objects[i].Caption, FCurrentPage);
            X->ExportDetailTitle(Title, Cell, Objects[i].Alignment, Objects[i].Caption, FCurrentPage);
          }
          C->DrawText(Objects[i].Caption, Cell,
                      AlignFlag(Objects[i].Alignment) | DT_NOPREFIX | DT_EXPANDTABS | DT_WORDBREAK);
        }
        C->Brush().SetStyle(bsSolid);
      }
      continue;
    }
    if (auto* Lines = dynamic_cast<TQXRptDetailLine*>(K); Lines && FDetail && FDataSet) {
      // A line under each detail field, as long as the field or its caption.
      auto Objects = CollectDetailObjects(FDetail);
      C->Pen().SetColor(Lines->Color());
      C->Pen().SetStyle(Lines->PenStyle());
      C->Pen().SetWidth(Lines->PenSize());
      int Y = R.Top + R.Height() / 2;
      for (int k = 1; k <= FColumns; ++k) {
        int Origin = FDetail->Left() + LeftMargin + (k - 1) * FColumnWidth;
        for (const TDetailObject& O : Objects) {
          // For a field 80 wide with a caption of 120, the line is 120 long. It is cut at the
          // band's right edge.
          int End = std::min(BandRect.Right,
                             std::max(Origin + O.Right, Origin + O.Left + ScreenTextWidth(*Lines->Font(), O.Caption)));
          C->MoveTo(Origin + O.Left, Y);
          C->LineTo(End, Y);
          if (auto* X = Sink())
            X->AddRtfDetailLine(Lines->PenSize(), Lines->PenStyle(), Lines->Color(),
                                TRect{Origin + O.Left, R.Top, End, R.Bottom}, FCurrentPage);
        }
      }
      continue;
    }
    if (auto* Ctl = dynamic_cast<TQXRptControl*>(K)) {
      bool Print = true;
      if (Ctl->BeforePrintHook) Ctl->BeforePrintHook(Canvas(), TRect{0, 0, Ctl->Width(), Ctl->Height()}, 1.0, Print);
      if (!Print) continue;
      auto* Var = dynamic_cast<TQXRptVariable*>(Ctl);
      TQXGroupHeader* LG = Ctl->LinkGroup();
      // A control linked to a group prints only in the band that opens the group. A page number
      // variable is the exception while the page header is printed, so that it shows on every
      // page.
      if (LG && !LG->Group()->JustStarted && !(PageHeaderPrinting && Var && Var->Variable() == vPageNumber)) continue;
      // With all pages buffered the total is not known yet. The place is kept with its page
      // number, and nothing is drawn now. The entries stay sorted by page, and the stable sort
      // keeps those of one page in the order they came.
      if (FBufferOption == bfAll && Var && Var->Variable() == vTotalPages && !HasSource(Var->Exp())) {
        TotalPageEntries.push_back({FCurrentPage, TTotalPageObject{R, Var}});
        std::stable_sort(TotalPageEntries.begin(), TotalPageEntries.end(),
                         [](const auto& A, const auto& B) { return A.first < B.first; });
        continue;
      }
      std::string Text = AtDataEnd ? "" : Ctl->GetPrintText();
      // DT_VCENTER works only together with DT_SINGLELINE, which is why the latter is passed
      // although DT_WORDBREAK is there as well.
      DrawTextIn(*Ctl->Font(), Ctl->Color(), C, Text, R,
                 AlignFlag(Ctl->Alignment()) | DT_WORDBREAK | DT_VCENTER | DT_SINGLELINE, Ctl->Transparent());
      if (auto* X = Sink()) {
        X->AddRtfControlItem(Ctl, R, Text, FCurrentPage);
        X->ExportControlText(Ctl, R, Text, FCurrentPage);
      }
      continue;
    }
    if (auto* V = dynamic_cast<TQXRptVControl*>(K)) {
      TQXGroupHeader* LG = V->LinkGroup();
      if (LG && !LG->Group()->JustStarted) continue;
      std::string Text = AtDataEnd ? "" : V->PagePrintText();
      TRect T = R;
      // The shadow is two strips along the right and bottom edges, and the label's face shrinks by
      // their width so as not to cover them. In a label of 100 by 30 with S = 4, the strips start
      // at x 96 and at y 26, and the face is 96 by 26.
      if (V->Shadow()) {
        int S = V->ShadowSize();
        C->Brush().SetColor(V->ShadowColor());
        C->Brush().SetStyle(bsSolid);
        C->FillRect(TRect{R.Right - S, R.Top + 5, R.Right, R.Bottom});
        C->FillRect(TRect{R.Left + 5, R.Bottom - S, R.Right, R.Bottom});
        T.Right -= S;
        T.Bottom -= S;
      }
      if (!V->Transparent()) {
        C->Brush().SetColor(V->Color());
        C->Brush().SetStyle(bsSolid);
        C->FillRect(T);
      }
      int Inset = 0;
      if (V->Border() == qxforms::bdFrame) {
        C->Pen().SetColor(clBlack);
        C->Pen().SetWidth(1);
        C->Pen().SetStyle(psSolid);
        C->Brush().SetStyle(bsClear);
        C->Rectangle(T);
        Inset = 1;
      } else if (V->Border() == qxforms::bdLowered || V->Border() == qxforms::bdRaised) {
        TRect F = T;
        bool Low = V->Border() == qxforms::bdLowered;
        Frame3D(C, F, Low ? TColor(0x808080) : clWhite, Low ? clWhite : TColor(0x808080), 2);
        Inset = 2;
      }
      T = TRect{T.Left + Inset, T.Top + Inset, T.Right - Inset, T.Bottom - Inset};
      if (V->Direction() == ldVertical) {
        // One character a line from the top, each in the label's alignment.
        C->Font().Assign(*V->Font());
        C->Brush().SetStyle(bsClear);
        int LineHeight = C->GetTextMetrics().tmHeight, Y = T.Top;
        for (const std::string& Piece : qxforms::TQXLabel::VerticalPieces(Text)) {
          TRect Line{T.Left, Y, T.Right, T.Bottom};
          C->DrawText(Piece, Line, AlignFlag(V->Alignment()) | DT_NOPREFIX | DT_SINGLELINE);
          Y += LineHeight;
        }
        C->Brush().SetStyle(bsSolid);
      } else {
        UINT Flags = AlignFlag(V->Alignment()) | DT_WORDBREAK;
        // Centre and bottom alignment need DT_SINGLELINE, so only a label aligned to the top
        // breaks its text over several lines.
        if (V->VAlignment() != vaTop) Flags |= (V->VAlignment() == vaCenter ? DT_VCENTER : DT_BOTTOM) | DT_SINGLELINE;
        // Transparent is passed as true whatever the label says, because its background was filled
        // above and the text goes on top of it.
        DrawTextIn(*V->Font(), V->Color(), C, Text, T, Flags, true);
      }
      if (auto* X = Sink()) {
        X->AddRtfLabelItem(V, R, Text, FCurrentPage);
        X->ExportControlText(V, R, Text, FCurrentPage);
      }
      continue;
    }
    if (auto* S = dynamic_cast<TQXRptShape*>(K)) {
      // The height of a growing band is still open here. In a band that does not grow, BandRect is
      // final and the shape is drawn at once.
      if (S->FullHeight() && Band->Growing) {
        DeferredShapes.push_back(S);
        continue;
      }
      TRect SR = R;
      if (S->FullHeight()) SR.Top = BandRect.Top, SR.Bottom = BandRect.Bottom;
      if (S->FullWidth()) SR.Left = BandRect.Left, SR.Right = BandRect.Right;
      C->Pen().SetColor(S->FrameColor());
      C->Pen().SetStyle(S->FrameStyle());
      C->Pen().SetWidth(1);
      C->Brush().SetColor(S->FillColor());
      C->Brush().SetStyle(S->Style());
      // Square and circle use the largest square that fits, centred. In a rectangle of 100 by 40
      // it is 40 wide and starts 30 from the left; rounded corners there measure 40 / 4 = 10.
      int W = SR.Width(), H = SR.Height(), Mn = std::min(W, H);
      TRect Sq{SR.Left + (W - Mn) / 2, SR.Top + (H - Mn) / 2, SR.Left + (W - Mn) / 2 + Mn, SR.Top + (H - Mn) / 2 + Mn};
      switch (S->Shape()) {
        case stRectangle: C->Rectangle(SR); break;
        case stSquare: C->Rectangle(Sq); break;
        case stRoundRect: C->RoundRect(SR.Left, SR.Top, SR.Right, SR.Bottom, Mn / 4, Mn / 4); break;
        case stRoundSquare: C->RoundRect(Sq.Left, Sq.Top, Sq.Right, Sq.Bottom, Mn / 4, Mn / 4); break;
        case stEllipse: C->Ellipse(SR); break;
        case stCircle: C->Ellipse(Sq); break;
      }
      C->Brush().SetStyle(bsSolid);
      if (auto* X = Sink()) X->AddRtfShapeItem(S, SR, FCurrentPage);
      continue;
    }
    if (auto* I = dynamic_cast<TQXRptImage*>(K)) {
      if (AtDataEnd || !I->Picture() || !I->Picture()->GetGraphic() || I->Picture()->GetGraphic()->GetEmpty()) continue;
      TGraphic* G = I->Picture()->GetGraphic();
      if (I->Stretch()) {
        C->StretchDraw(R, G);
      } else {
        int X = R.Left, Y = R.Top;
        if (I->Center()) X += (I->Width() - G->GetWidth()) / 2, Y += (I->Height() - G->GetHeight()) / 2;
        // A picture that is not stretched may be larger than its field. The clip holds it inside
        // R, and restoring the state removes the clip again, or the rest of the page would be cut
        // to it.
        int Saved = C->SaveDC();
        C->IntersectClipRect(R);
        C->Draw(X, Y, G);
        C->RestoreDC(Saved);
      }
      if (auto* X = Sink()) {
        X->AddRtfImage(I, I->Border() != qxforms::bdNormal, R, G, I->Stretch(), FCurrentPage);
        X->ExportPicture(I, R, FCurrentPage);
      }
      continue;
    }
    if (auto* Chart = dynamic_cast<TCustomChart*>(K)) {
      qxcontrols::DrawChart(Chart, C, R);
      if (auto* X = Sink()) {
        // The chart as a metafile of its size.
        TDisplayList Picture(R.Width(), R.Height());
        TCanvas PC;
        PC.SetBackend(Picture.Recorder());
        qxcontrols::DrawChart(Chart, &PC, TRect{0, 0, R.Width(), R.Height()});
        X->AddRtfChart(Chart, R, Picture.SaveToEmf(), FCurrentPage);
        X->ExportPicture(Chart, R, FCurrentPage);
      }
      continue;
    }
    if (auto* DbImage = dynamic_cast<TRptDbImage*>(K)) {
      // The picture of the field for the current record (also at data end).
      DbImage->LoadPicture();
      DbImage->DrawPicture(C, R);
      continue;
    }
    if (auto* Bar = dynamic_cast<TQXBarCode*>(K)) {
      if (AtDataEnd) continue;
      // The text of the current record: from the expression, else from the bound field.
      if (!Bar->Exp()->GetSource().empty() || !Bar->DataField().empty()) Bar->RefreshBarStr();
      Bar->DrawReport(C, R, FDispPercent * 0.01, 1.0);
      if (auto* X = Sink()) {
        // The symbol as a metafile of the bar code's size.
        TDisplayList Picture(Bar->Width(), Bar->Height());
        TCanvas PC;
        PC.SetBackend(Picture.Recorder());
        Bar->DrawReport(&PC, TRect{0, 0, Bar->Width(), Bar->Height()}, FDispPercent * 0.01, 1.0);
        X->AddRtfBarCodePicture(Bar, R, Picture.SaveToEmf(), FCurrentPage);
        X->ExportPicture(Bar, R, FCurrentPage);
      }
      continue;
    }
    if (auto* K2 = dynamic_cast<TQXRptCheck*>(K)) {
      if (AtDataEnd) continue;
      K2->UpdateChecked();
      C->Font().Assign(*K2->Font());
      C->Brush().SetColor(K2->Color());
      C->Brush().SetStyle(bsSolid);
      C->FillRect(R);
      C->Pen().SetColor(K2->Font()->GetColor());
      C->Pen().SetStyle(psSolid);
      C->Pen().SetWidth(1);
      // The box is 12 high around the middle of the row: with R from 10 to 30, Mid is 20 and the
      // box goes from 14 to 26. The alignment names the side of the caption, so right-justified
      // puts the box on the left.
      int Mid = (R.Top + R.Bottom + 1) / 2;
      bool BoxLeft = K2->Alignment() == taRightJustify;
      int BL = BoxLeft ? R.Left + 1 : R.Right - 13;
      TRect Box{BL, Mid - 6, BL + 12, Mid + 6};
      C->Rectangle(Box);
      if (K2->Checked()) {
        if (K2->CheckStyle() == csOk) {
          C->Polyline({{Box.Left + 2, Box.Top + 5}, {Box.Left + 4, Box.Top + 9}, {Box.Left + 11, Box.Top + 2}});
        } else {
          C->MoveTo(Box.Left, Box.Top);
          C->LineTo(Box.Right - 1, Box.Bottom - 1);
          C->MoveTo(Box.Right - 1, Box.Top);
          C->LineTo(Box.Left, Box.Bottom - 1);
        }
      }
      // The box and its margin take 16 of the width, on whichever side the box stands.
      TRect T = R;
      if (BoxLeft)
        T.Left += 16;
      else
        T.Right -= 16;
      C->Brush().SetStyle(bsClear);
      C->DrawText(K2->Caption(), T, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
      C->Brush().SetStyle(bsSolid);
      continue;
    }
  }
  if (FurthestPage == Page && FCurrentPage == FurthestPage) FurthestY = std::max(FurthestY, StartY + Band->Height());
  // A band takes at least its designed height on its start page. Content ending 40 below the start
  // of a band 60 high still counts as 60, while content ending further down or on a later page
  // stands as it is.
  if (FurthestPage == StartPage) FurthestY = std::max(FurthestY, StartY + Band->Height());
  // Frames and full-height items of a growing band, over every page it covers.
  if (Band->Growing && FRequestedPage != -1 && !Measuring && (!DeferredLines.empty() || !DeferredShapes.empty())) {
    int EndPage = FurthestPage;
    int First = StartPage;
    // For a band from page 2, y 700, to page 4, y 300, the items run from 700 to the end of page
    // 2, over the whole body of page 3, and from the start of page 4 to 300.
    for (int P = First; P <= EndPage; ++P) {
      bool Draw = FPageCanvas && ((P == FRequestedPage) || IsPageRendered(0) || FBufferOption == bfAll);
      if (!Draw) continue;
      if (P != FCurrentPage) {
        EndPageCanvas();
        FCurrentPage = P;
        LoadPage(P);
      }
      if (!FPageCanvas) continue;
      TCanvas* PC = FPageCanvas.get();
      // Pages count from 1 and the recorded starts and ends from 0, hence P - 1. Where no start is
      // recorded, the body begins below the top margin and the page header; where no end is
      // recorded, it reaches to BodyBottom.
      int Top =
          P == StartPage ? BandRect.Top : (P - 1 < int(PageStarts.size()) ? StrToIntDef(PageStarts[P - 1], 0) : 0);
      if (Top == 0 && P != StartPage) Top = TopMargin + PageHeaderHeight;
      int Bot =
          P == EndPage ? FurthestY : (P - 1 < int(PageEnds.size()) && PageEnds[P - 1] ? PageEnds[P - 1] : BodyBottom);
      for (TQXRptLine* L : DeferredLines) {
        TRect LR{XOrigin + L->Left(), Top, XOrigin + L->Left() + L->Width(), Bot};
        // A horizontal line keeps its designed distance from the band's start and takes the band's
        // width; the other styles run from Top to Bot.
        if (L->LineStyle() == lsHorizon)
          LR = TRect{BandRect.Left, StartY + L->Top(), BandRect.Right, StartY + L->Top() + L->Height()};
        L->DrawInto(PC, LR);
        if (auto* X = Sink()) X->AddRtfLine(L->PenSize(), L->PenStyle(), int(L->LineStyle()), L->Color(), LR, P);
      }
      for (TQXRptShape* S : DeferredShapes) {
        PC->Pen().SetColor(S->FrameColor());
        PC->Pen().SetStyle(S->FrameStyle());
        PC->Brush().SetColor(S->FillColor());
        PC->Brush().SetStyle(S->Style());
        PC->Rectangle(XOrigin + S->Left(), Top, XOrigin + S->Left() + S->Width(), Bot);
        PC->Brush().SetStyle(bsSolid);
      }
    }
    // The part below that moves on expects to begin on the start page, so the walk goes back there
    // first.
    if (FCurrentPage != StartPage) {
      EndPageCanvas();
      FCurrentPage = StartPage;
      LoadPage(StartPage);
    }
  } else if (Drawing) {
    for (TQXRptLine* L : DeferredLines) {
      TRect LR{XOrigin + L->Left(), BandRect.Top, XOrigin + L->Left() + L->Width(), BandRect.Bottom};
      if (L->LineStyle() == lsHorizon)
        LR = TRect{BandRect.Left, StartY + L->Top(), BandRect.Right, StartY + L->Top() + L->Height()};
      FPageCanvas ? L->DrawInto(FPageCanvas.get(), LR) : void();
    }
  }
  if (Band->AfterPrintHook) Band->AfterPrintHook(FPageCanvas.get(), BandRect, 1.0);
  // Advance.
  if (!ColumnsDown()) LowestColumnY = std::max(LowestColumnY, CurrentY + Band->Height());
  // Detail bands placed side by side leave y alone until the last column is done. With three
  // columns, the first two keep CurrentY and the third adds the height; with columns filled
  // downwards, each band adds its own.
  if (Column == FColumns || ColumnsDown() || !dynamic_cast<TQXPageDetail*>(Band)) {
    CurrentY += Band->Height();
    // The furthest end wins over the designed height. A band 60 high at y 200 whose memo ended at
    // 380 goes on at 380 and not at 260; if the memo ended on a later page, that page is loaded
    // and its y taken.
    if (FurthestPage > FCurrentPage) {
      EndPageCanvas();
      FCurrentPage = FurthestPage;
      LoadPage(FCurrentPage);
      CurrentY = FurthestY;
      PageMoved = true;
    } else if (FurthestY > CurrentY) {
      CurrentY = FurthestY;
    }
  }
  Page = FCurrentPage;
  // Out runs last, when page and y already stand behind the band.
  if (HasSource(OutMacro)) OutMacro->Execute();
}

// ---- Sub-bands and movable panels ----

void TVisualReport::SubBandGaps(TRptPanel* Band, int& e, int& g, TControl*& Previous) {
  // For a band that is not a sub-band the answers stay 0 and null. A sub-band nested in another
  // one gets its gaps but no Previous.
  e = g = 0;
  Previous = nullptr;
  if (!dynamic_cast<TQXRptSubPanel*>(Band)) return;
  ItemGaps(Band, e, g);
  if (!dynamic_cast<TQXRptSubPanel*>(Band->Parent()))
    Previous = PreviousGrowingSibling(Band, SortedChildren(Band->Parent()));
}

// Prints the sub-band once when it has no open data set, otherwise once for each record. It starts
// at CurrentY as the caller has set it; the rectangle and the gap passed in are not used.
void TVisualReport::PrintSubPanel(const TRect&, TQXRptSubPanel* Sub, int, int Column, int& Page) {
  TQXDataset* D = Sub->DataSet();
  if (!D || !D->Active()) {
    PrintBand(Sub, Column);
  } else {
    TQXMoveablePanel* Panel = Sub->MoveablePanel();
    // Sums of the movable panel start again for this run of records, but only in a printing pass,
    // so that a walk that merely measures leaves them alone.
    if (Panel && IsPrintingPass())
      for (TQXRptSum* S : SumsOf(Panel)) ResetSum(S);
    // A measuring walk leaves the data set where it was.
    bool SameAsOuter = false;
    for (TControl* P = Sub->Parent(); P; P = P->Parent())
      if (auto* Outer = dynamic_cast<TQXRptSubPanel*>(P)) SameAsOuter |= Outer->DataSet() == D;
    TBookmark Mark;
    // No mark is taken when a sub-band around this one runs on the same data set: both share one
    // position, and the outer loop has to go on from where this one stopped.
    bool Marked = Measuring && !SameAsOuter;
    if (Marked) Mark = D->GetBookmark();
    // A grouped sub-band on the report's own data set goes on from the current record. Going to
    // the first one would print the first group again and again.
    bool Grouped = D == FDataSet && HasSource(Sub->Groupby());
    if (!Grouped) D->First();
    Sub->FirstRecord = true;
    Sub->SetDetailCount(0);
    DetailsOnPage = 1;
    // A missing or failed group expression gives an empty key for every record, so no change of
    // group is seen and the loop runs to the end of the data. The failure mark keeps the macro
    // from being run again.
    auto KeyOf = [&]() -> std::string {
      TQXMacroObject* G = Sub->Groupby();
      if (!HasSource(G) || Sub->GroupbyFailed) return "";
      if (!G->ExecuteWith(D)) {
        Sub->GroupbyFailed = true;
        return "";
      }
      return G->ResultType == 'U' ? "" : G->ResultText;
    };
    while (!D->Eof() && !FAborted) {
      Sub->SetDetailCount(Sub->DetailCount() + 1);
      // When the band could not be printed, the loop ends before Next and the data set stays on
      // that record.
      if (!PrintBand(Sub, Column)) break;
      if (Sub->SumsPending) {
        if (Panel)
          for (TQXRptSum* S : SumsOf(Panel))
            if (S->DataSet() == D && IsPrintingPass()) AccumulateSum(S);
        // An outer sub-band on the same data set has the same record pending. Its sums are added
        // here and its mark is cleared, so that its own loop, which tests the mark after printing,
        // does not add the record again.
        for (TControl* P = Sub->Parent(); P; P = P->Parent())
          if (auto* Outer = dynamic_cast<TQXRptSubPanel*>(P); Outer && Outer->SumsPending && Outer->DataSet() == D) {
            if (!IsPrintingPass()) continue;
            if (Outer->MoveablePanel())
              for (TQXRptSum* S : SumsOf(Outer->MoveablePanel()))
                if (S->DataSet() == D) AccumulateSum(S);
            Outer->SumsPending = false;
          }
      }
      // Footers are printed after the records they total, so their sums have to take in this
      // record now, before the data set moves on. Only sums bound to this data set are touched.
      if (IsPrintingPass()) {
        std::vector<TControl*> Bands;
        if (FPageCanvas)
          for (TQXPageFooter* F : PageFooters) Bands.push_back(F);
        for (TQXReportFooter* F : CollectBands<TQXReportFooter>()) Bands.push_back(F);
        for (TQXGroup* G : Groups)
          if (G->FooterPanel()) Bands.push_back(G->FooterPanel());
        for (TControl* B : Bands)
          for (TQXRptSum* S : SumsOf(B))
            if (S->DataSet() == D) AccumulateSum(S);
      }
      // The key has to be read before Next, since it is compared with that of the following
      // record.
      std::string Before = KeyOf();
      D->Next();
      // With the keys A, A, B the loop prints two records, sees B after Next and steps back to the
      // second A, so the group ends on its own last record. The comparison ignores case, which
      // puts "a" and "A" in one group.
      if (Grouped && (D->Eof() || !SameText(Before, KeyOf()))) {
        // The next record belongs to the next group value of the report's data set.
        if (D->Eof()) {
          D->Prior();
          D->Next();
        }
        D->Prior();
        Sub->FirstRecord = true;
        break;
      }
      Sub->FirstRecord = false;
    }
    if (Marked) {
      D->GotoBookmark(Mark);
      D->FreeBookmark(Mark);
    }
  }
  // Both ways through the method record the end here, for items below that have MoveDown and for
  // the order by printed extent.
  Sub->EndY = CurrentY;
  Sub->EndPage = FCurrentPage;
  Page = FCurrentPage;
}

void TVisualReport::PrintMoveablePanel(TQXMoveablePanel* MP, const std::vector<TControl*>& Siblings, int XOrigin,
                                       int StartY, int Bottom) {
  TControl* Parent = MP->Parent();
  int e = 0, g = 0;
  TControl* Next = NextGrowingSibling(MP, Siblings);
  // The designed place, counted from the start of the band; it is replaced further down if a memo
  // or a sub-band above has grown.
  CurrentY = StartY + MP->Top();
  if (dynamic_cast<TQXRptSubPanel*>(Parent)) {
    e = SpaceBelowControl(Parent, MP);
    g = SpaceAboveControl(Parent, MP);
  } else {
    e = Next ? Next->Top() - (MP->Top() + MP->Height()) : Parent->Height() - MP->Top() - MP->Height();
    TControl* P = PreviousGrowingSibling(MP, Siblings);
    if (P && (dynamic_cast<TQXRptMemo*>(P) || dynamic_cast<TQXRptSubPanel*>(P))) {
      // Below where the growing item above it ended, on its page.
      int PPage, PY;
      PrintedExtent(P, PPage, PY);
      // The designed distance to the item above is kept: a panel at Top 50 under an item from 10
      // to 30 that ended at y 480 starts at 50 + 480 - 10 - 20 = 500, on the page where that item
      // ended.
      CurrentY = MP->Top() + PY - P->Top() - P->Height();
      if (PPage != FCurrentPage && PPage > 0) {
        EndPageCanvas();
        FCurrentPage = PPage;
        LoadPage(PPage);
      }
    }
    g = P ? MP->Top() - P->Top() - P->Height() : MP->Top();
  }
  if (e < 0) e = 0;
  // The panel moves as a whole, together with the room that belongs below it. With Bottom 1000, e
  // = 10 and a height of 80, it stays on the page from y 909 and changes the page from y 910.
  if (CurrentY + MP->Height() >= Bottom - e) {
    // When the next page is not wanted the panel is not printed, and its recorded end stays as it
    // was.
    if (!(FCurrentPage < FRequestedPage || FRequestedPage == -1 || IsPageRendered(1))) return;
    RecordPageEnd();
    PrintPageFooter(FPageCanvas.get());
    EndPageCanvas();
    FCurrentPage++;
    LoadPage(FCurrentPage);
    PrintPageHeader(FPageCanvas.get());
    DetailsOnPage = 1;
    // Below the header of the new page the panel keeps the distance it had from what was above it.
    CurrentY += g;
  }
  bool Draw = FPageCanvas && ((FCurrentPage == FRequestedPage && FRequestedPage != -1) || IsPageRendered(0));
  if (Draw) {
    TCanvas* C = FPageCanvas.get();
    int X = XOrigin + MP->Left();
    for (TControl* K : SortedChildren(MP)) {
      if (!IsPrintable(K)) continue;
      TRect R{X + K->Left(), CurrentY + K->Top(), X + K->Left() + K->Width(), CurrentY + K->Top() + K->Height()};
      if (auto* V = dynamic_cast<TQXRptVControl*>(K)) {
        // A label bound to a field shows the text of the record, and its own caption when that
        // text is empty.
        std::string Text = V->IsDataField ? V->PagePrintText() : V->Caption();
        if (Text.empty()) Text = V->Caption();
        UINT Flags = AlignFlag(V->Alignment()) | DT_WORDBREAK;
        if (V->VAlignment() != vaTop) Flags |= (V->VAlignment() == vaCenter ? DT_VCENTER : DT_BOTTOM) | DT_SINGLELINE;
        DrawTextIn(*V->Font(), V->Color(), C, Text, R, Flags, V->Transparent());
      } else if (auto* Ctl = dynamic_cast<TQXRptControl*>(K)) {
        DrawTextIn(*Ctl->Font(), Ctl->Color(), C, Ctl->GetPrintText(), R, AlignFlag(Ctl->Alignment()) | DT_WORDBREAK,
                   Ctl->Transparent());
      } else if (auto* L = dynamic_cast<TQXRptLine*>(K)) {
        if (L->Full()) R.Left = X, R.Right = X + MP->Width();
        bool Print = true;
        if (L->BeforePrintHook) L->BeforePrintHook(Canvas(), R, 1.0, Print);
        if (Print) L->DrawInto(C, R);
      } else if (auto* S = dynamic_cast<TQXRptShape*>(K)) {
        if (S->FullHeight() && !S->FullWidth()) R.Top = CurrentY, R.Bottom = CurrentY + MP->Height();
        if (S->FullWidth() && !S->FullHeight()) R.Left = X, R.Right = X + MP->Width();
        C->Pen().SetColor(S->FrameColor());
        C->Pen().SetStyle(S->FrameStyle());
        C->Brush().SetColor(S->FillColor());
        C->Brush().SetStyle(S->Style());
        C->Rectangle(R);
        C->Brush().SetStyle(bsSolid);
      } else if (auto* I = dynamic_cast<TQXRptImage*>(K)) {
        if (I->Picture() && I->Picture()->GetGraphic() && !I->Picture()->GetGraphic()->GetEmpty())
          C->StretchDraw(R, I->Picture()->GetGraphic());
      }
    }
  }
  // The end is recorded even when the page was not drawn, because the items below depend on it on
  // counted pages too. The last growing item adds the designed room beneath it, so the band keeps
  // its lower edge.
  MP->EndY = CurrentY + MP->Height();
  MP->EndPage = FCurrentPage;
  if (!Next) MP->EndY += std::max(0, Parent->Height() - MP->Top() - MP->Height());
  CurrentY = MP->EndY;
}

// ---- The measuring walk and the frames of growing bands ----

// Renders the band once without drawing, counting pages only, and answers the page (and in EndY
// the y) where it ends; everything the walk moves is put back.
int TVisualReport::MeasureBand(TRptPanel* Band, int Page, int Column, int& EndY) {
  // Taking the canvas away is what keeps the walk from drawing on the current page. It is handed
  // back last, when page number and y are those of that page again.
  std::unique_ptr<TCanvas> Aside = std::move(FPageCanvas);
  int SavedR = FRequestedPage, SavedPage = FCurrentPage, SavedY = CurrentY;
  TBufferType SavedB = FBufferOption;
  int SavedDetails = DetailsOnPage, SavedInner = InnermostDetails, SavedBody = BodyBottom;
  int SavedReserve = PageFooterReserve, SavedHeader = PageHeaderHeight, SavedColumnTop = ColumnTop;
  int SavedLowest = LowestColumnY;
  TRptPanel *SavedPF = FPageFooter, *SavedPH = FPageHeader;
  std::vector<std::pair<int, bool>> GroupMarks;
  // Groups are saved depth first, and Restore goes through them in the same order with k as its
  // index. The two walks have to stay alike, or a group would get the values of another.
  std::function<void(const std::vector<TQXGroup*>&)> Save = [&](const std::vector<TQXGroup*>& L) {
    for (TQXGroup* G : L) {
      GroupMarks.push_back({G->PageNumber(), G->JustStarted});
      Save(G->ChildGroups);
    }
  };
  Save(Groups);
  // With no page requested, the memos and panels never stop at a page limit, so the walk reaches
  // the real end of the band. This also switches off the frames and full-height items.
  FRequestedPage = -1;
  FBufferOption = bfNone;
  Measuring = true;
  int P = Page;
  RenderBand(Band, P, Column);
  // The result has to be read before the state is put back. A member that RenderBand or a page
  // change newly alters must be added to both the saved and the restored values.
  int EndPage = FCurrentPage;
  EndY = CurrentY;
  Measuring = false;
  FRequestedPage = SavedR;
  FBufferOption = SavedB;
  FCurrentPage = SavedPage;
  CurrentY = SavedY;
  DetailsOnPage = SavedDetails;
  InnermostDetails = SavedInner;
  BodyBottom = SavedBody;
  PageFooterReserve = SavedReserve;
  PageHeaderHeight = SavedHeader;
  ColumnTop = SavedColumnTop;
  LowestColumnY = SavedLowest;
  FPageFooter = SavedPF;
  FPageHeader = SavedPH;
  size_t k = 0;
  std::function<void(const std::vector<TQXGroup*>&)> Restore = [&](const std::vector<TQXGroup*>& L) {
    for (TQXGroup* G : L) {
      G->SetPageNumber(GroupMarks[k].first);
      G->JustStarted = GroupMarks[k++].second;
      Restore(G->ChildGroups);
    }
  };
  Restore(Groups);
  FPageCanvas = std::move(Aside);
  return EndPage;
}

// The frame of a growing band from its start to where the measuring walk ended, under its
// content: on every page it covers with bfAll, else on the page being produced.
void TVisualReport::DrawGrowingFrame(TRptPanel* Band, const TRect& BandRect, int StartPage, int EndPage, int EndY) {
  int SavedY = CurrentY;
  for (int P = StartPage; P <= EndPage; ++P) {
    // With bfAll each page covered gets its part of the frame; otherwise only the requested page
    // does, and the others are not even loaded.
    if (!(FBufferOption == bfAll || P == FRequestedPage)) continue;
    if (P != FCurrentPage) {
      EndPageCanvas();
      FCurrentPage = P;
      LoadPage(P);
    }
    if (!FPageCanvas) continue;
    int Top = BandRect.Top - 1, Right = BandRect.Right;
    // On a following page the frame starts one above the recorded start of the page. If none is
    // recorded, a top margin of 40 and a header of 60 give 99.
    if (P != StartPage) {
      int Start = P - 1 < int(PageStarts.size()) ? StrToIntDef(PageStarts[P - 1], 0) : 0;
      Top = (Start != 0 ? Start : TopMargin + PageHeaderHeight) - 1;
      Right += 2;
    }
    // The measured end counts on the last page only; earlier pages are framed down to their
    // recorded end, or to BodyBottom when there is none.
    int Bottom = P == EndPage ? EndY : (P - 1 < int(PageEnds.size()) && PageEnds[P - 1] ? PageEnds[P - 1] : BodyBottom);
    TCanvas* PC = FPageCanvas.get();
    PC->Pen().SetStyle(Band->BorderStyle());
    PC->Pen().SetWidth(Band->PenSize());
    PC->Pen().SetColor(clBlack);
    PC->Brush().SetStyle(bsSolid);
    PC->Brush().SetColor(Band->Color());
    PC->Rectangle(BandRect.Left, Top, Right, Bottom);
    if (ExportSink && !ExportSuppressed) ExportSink->AddRtfBandFrame(Band, TRect{BandRect.Left, Top, Right, Bottom}, P);
  }
  // The caller goes on with the components from the band's start, so page and y have to be what
  // they were; it fetches the canvas anew afterwards.
  if (FCurrentPage != StartPage) {
    EndPageCanvas();
    FCurrentPage = StartPage;
    LoadPage(StartPage);
  }
  CurrentY = SavedY;
}

} // namespace qxreports
