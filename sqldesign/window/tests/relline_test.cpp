// Link lines: their bounds for every arrangement of the two windows, and
// which windows a window reaches through its lines.
#include <gtest/gtest.h>

#include "data/qxsql.h"
#include "sqlwindow/sqllistwnd.h"
#include "sqlwindow/sqlrelline.h"
#include "ui/forms.h"
#include "ui/scrollbox.h"

using namespace qxsdw;

namespace {

TLinkWindowBox Box(int Left, int Width, int Top) { return TLinkWindowBox{Left, Width, TPoint{Left, Top + 9 / 2 + 3}}; }

struct TBoundsCase {
  const char* Name;
  TLinkWindowBox S, R;
  bool Applies;
  TRect Expected; // left, top, right, bottom
};

TEST(LinkBounds, EachArrangementOfTheTwoWindows) {
  // Anchors sit at Top + 7 (a 9-pixel caption): self at y 27, related at y 57 or 17.
  const TBoundsCase Cases[] = {
      // A: related 100 pixels right of the self window: Left = S.R - 1, right edge R.L + 5,
      // top ymin - 4, height ymax - ymin + 10.
      {"A far right", Box(10, 100, 20), Box(210, 80, 50), true, {109, 23, 215, 63}},
      // B, first choice: the related anchor too close to clear StubIn.
      {"B near right, first", Box(10, 100, 20), Box(115, 80, 50), true, {102, 23, 135, 63}},
      // B, second choice: R.L = S.R + 20 gives Left = S.R and width 25.
      {"B near right, second", Box(10, 100, 20), Box(130, 80, 50), true, {110, 23, 135, 63}},
      // C: related far to the left.
      {"C far left", Box(300, 100, 50), Box(10, 80, 20), true, {89, 23, 305, 63}},
      // D, first choice: S.L just right of R.R.
      {"D near left, first", Box(95, 100, 50), Box(10, 80, 20), true, {74, 23, 107, 63}},
      // D, second choice: a gap of 25 pixels.
      {"D near left, second", Box(115, 100, 50), Box(10, 80, 20), true, {89, 23, 120, 63}},
      // E: the related window starts inside the self window.
      {"E inside self", Box(10, 100, 20), Box(60, 200, 50), true, {47, 23, 136, 63}},
      // F: the self window starts inside the related one.
      {"F inside related", Box(60, 100, 50), Box(10, 200, 20), true, {39, 23, 228, 63}},
      // Equal lefts and R.R + G = S.L: no case, the bounds stay.
      {"equal lefts", Box(10, 100, 20), Box(10, 80, 50), false, {1, 2, 3, 4}},
      {"R.R + G = S.L", Box(122, 100, 50), Box(10, 80, 20), false, {1, 2, 3, 4}},
  };
  for (const TBoundsCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TRect B{1, 2, 3, 4};
    EXPECT_EQ(ComputeLinkBounds(C.S, C.R, TLinkMargins{}, B), C.Applies);
    EXPECT_EQ(B.Left, C.Expected.Left);
    EXPECT_EQ(B.Top, C.Expected.Top);
    EXPECT_EQ(B.Right, C.Expected.Right);
    EXPECT_EQ(B.Bottom, C.Expected.Bottom);
  }
}

struct TArea {
  TForm* Form;
  TScrollBox* Box;
  TArea() {
    InitApplication();
    Form = new TForm(Application, 0);
    Form->SetBounds(0, 0, 820, 640);
    Box = new TScrollBox(Form);
    Box->SetParent(Form);
    Box->SetBounds(0, 0, 800, 600);
  }
  ~TArea() {
    Form->Free();
    for (int I = 0; I < 3; ++I) Application->ProcessMessages();
  }
  TSqlListWnd* Window(int Left, int Top) {
    auto* W = new TSqlListWnd(Box);
    W->SetParent(Box);
    W->SetBounds(Left, Top, 100, 120);
    return W;
  }
  TSQLRelLine* Line(TSqlListWnd* S, TSqlListWnd* R) {
    auto* L = new TSQLRelLine(Box);
    L->SetParent(Box);
    L->SetSelfWnd(S);
    L->SetRelWnd(R);
    return L;
  }
};

TEST(ListWindowLinks, IsLinkedToFollowsAChainOfTwoLines) {
  TArea A;
  TSqlListWnd *W1 = A.Window(10, 10), *W2 = A.Window(200, 10), *W3 = A.Window(400, 10), *W4 = A.Window(10, 300),
              *W5 = A.Window(400, 300);
  A.Line(W1, W2);
  A.Line(W2, W3);
  A.Line(W1, W4); // a line of the first window that leads elsewhere, checked first
  EXPECT_TRUE(W1->IsLinkedTo(W3));
  EXPECT_TRUE(W1->IsLinkedTo(W4));
  EXPECT_TRUE(W3->IsLinkedTo(W2));  // the line's self window counts
  EXPECT_FALSE(W3->IsLinkedTo(W1)); // lines lead one way
  EXPECT_FALSE(W1->IsLinkedTo(W5));
  EXPECT_FALSE(W1->IsLinkedTo(nullptr));
  EXPECT_EQ(W2->LinkCount(), 2);
}

TEST(ListWindowLinks, LinesFollowTheirWindowsAndLeaveWithThem) {
  TArea A;
  TSqlListWnd *S = A.Window(10, 10), *R = A.Window(300, 40);
  TSQLRelLine* L = A.Line(S, R);
  const int Right = L->Left() + L->Width();
  EXPECT_EQ(L->Left(), S->Left() + S->Width() - 1);
  EXPECT_EQ(Right, R->Left() + 5);
  R->SetLeft(400);
  R->UpdateLinks();
  EXPECT_EQ(L->Left() + L->Width(), 405);
  R->Free();
  EXPECT_EQ(L->RelWnd(), nullptr);
  EXPECT_EQ(S->LinkCount(), 1);
  L->Free();
  EXPECT_EQ(S->LinkCount(), 0);
}

} // namespace

namespace {

// Records the lines' click events.
struct TClickLog : TObject {
  TSQLRelLine* Upper = nullptr;
  std::vector<std::string> Log;
  void Left(TObject* Sender, TMouseButton, TShiftState, int, int) {
    Log.push_back(std::string("left:") + (Sender == Upper ? "upper" : "lower"));
  }
  void Right(TObject* Sender, TMouseButton, TShiftState, int, int) {
    Log.push_back(std::string("right:") + (Sender == Upper ? "upper" : "lower"));
  }
};

// Two lines over one another on a shown drawing area; the second is on top.
struct TTwoLines : TArea {
  TSqlListWnd *S1, *R1, *S2, *R2;
  TSQLRelLine *Lower, *Upper;
  TClickLog Clicks;
  std::vector<std::string>& Log = Clicks.Log;
  TTwoLines() {
    Form->Show();
    S1 = Window(10, 10);
    R1 = Window(300, 10);
    S2 = Window(10, 140);
    R2 = Window(300, 140);
    for (TSqlListWnd* W : {S1, R1, S2, R2}) W->Show();
    Lower = Line(S1, R1);
    Upper = Line(S2, R1); // its rectangle covers the lower line's horizontal leg at R1's end
    Clicks.Upper = Upper;
    for (TSQLRelLine* L : {Lower, Upper}) {
      L->OnLmouseUp = TMouseEvent::Bind<&TClickLog::Left>(&Clicks);
      L->OnRmouseUp = TMouseEvent::Bind<&TClickLog::Right>(&Clicks);
      L->Repaint();
    }
    Box->Repaint();
    Settle();
  }
  static void Settle() {
    for (int I = 0; I < 3; ++I) Application->ProcessMessages();
  }
  // A mouse-up at a point of the drawing area, given to the line on top there.
  void Up(TSQLRelLine* L, UINT Msg, TPoint AreaPoint) {
    L->Perform(Msg, 0, PointToLParam(TPoint{AreaPoint.X - L->Left(), AreaPoint.Y - L->Top()}));
  }
};

TEST(LinkLineClicks, ALegSelectsAndEmptySpaceReachesTheLineBelow) {
  TTwoLines T;
  ASSERT_FALSE(T.Upper->HitRegion().Empty());
  const TPoint Anchor = T.R1->GetAnchorPoint();
  ASSERT_TRUE(PtInRect(T.Upper->BoundsRect(), Anchor));
  // The lower line runs level to R1; the upper one climbs from S2 to R1's anchor, so a point of
  // the lower line's level leg inside the upper line's rectangle is empty space for the upper line.
  const TPoint OnLowerLeg{150, Anchor.Y};
  ASSERT_TRUE(PtInRect(T.Upper->BoundsRect(), OnLowerLeg));
  T.Up(T.Upper, WM_LBUTTONUP, OnLowerLeg);
  EXPECT_EQ(T.Log, std::vector<std::string>{"left:lower"});
  EXPECT_TRUE(T.Lower->Selected());
  EXPECT_FALSE(T.Upper->Selected());
  // A point on the upper line's own vertical leg selects it.
  T.Log.clear();
  const TLinkLegs L =
      ComputeLinkLegs(TLinkWindowBox{T.S2->Left(), T.S2->Width(), T.S2->GetAnchorPoint()},
                      TLinkWindowBox{T.R1->Left(), T.R1->Width(), Anchor}, T.Upper->Margins(), TPoint{0, 0});
  const TPoint OnUpperLeg{(L.BendA.X + L.BendC.X) / 2, (L.BendA.Y + L.BendC.Y) / 2};
  T.Up(T.Upper, WM_LBUTTONUP, OnUpperLeg);
  EXPECT_EQ(T.Log, std::vector<std::string>{"left:upper"});
  EXPECT_TRUE(T.Upper->Selected());
  // A right click on an unselected line goes below; on a selected one it is the line's.
  T.Lower->SetHighlight(false);
  T.Log.clear();
  T.Upper->SetHighlight(false);
  T.Lower->SetHighlight(true);
  T.Up(T.Upper, WM_RBUTTONUP, OnUpperLeg);
  EXPECT_EQ(T.Log, std::vector<std::string>{"right:lower"});
  // Nothing below the lowest line: a miss goes nowhere.
  T.Log.clear();
  T.Up(T.Lower, WM_LBUTTONUP, TPoint{T.Lower->Left() + T.Lower->Width() / 2, T.Lower->Top() + 1});
  EXPECT_TRUE(T.Log.empty());
}

TEST(LinkLineClicks, ThePictureTellsWhetherTheRelationIsEnabled) {
  TTwoLines T;
  auto* Rel = new TQXSQLRelation(T.Form);
  auto* Master = new TQXSQL(T.Form);
  auto* Detail = new TQXSQL(T.Form);
  Rel->SetActiveSQL(Master);
  Rel->SetPassiveSQL(Detail);
  Rel->Link();
  T.Lower->SetRelation(Rel);
  T.Lower->Repaint();
  T.Settle();
  EXPECT_EQ(T.Lower->PictureName(), "SQLRELEN");
  Rel->SetEnabled(false);
  T.Lower->Repaint();
  T.Settle();
  EXPECT_EQ(T.Lower->PictureName(), "SQLRELDS");
  Rel->Free();
  EXPECT_EQ(T.Lower->Relation(), nullptr);
  T.Lower->Repaint();
  T.Settle();
  EXPECT_EQ(T.Lower->PictureName(), "");
  // Freeing the lines of a window frees their relations too.
  auto* Rel2 = new TQXSQLRelation(T.Form);
  T.Upper->SetRelation(Rel2);
  const int Before = T.Form->ComponentCount();
  T.S2->ClearLinks();
  EXPECT_EQ(T.S2->LinkCount(), 0);
  EXPECT_EQ(T.R1->LinkCount(), 1);
  EXPECT_EQ(T.Form->ComponentCount(), Before - 1);
}

TEST(LinkHitRegion, BandsFollowTheSegments) {
  TSegmentHitRegion R;
  R.AddSegment({0, 10}, {100, 10}, 2);   // long: 2 up and down
  R.AddSegment({100, 10}, {104, 60}, 2); // short: a diagonal band
  struct Case {
    TPoint P;
    bool In;
  } Cases[] = {{{50, 10}, true},  {{50, 8}, true},    {{50, 12}, true},  {{50, 13}, false}, {{50, 7}, false},
               {{102, 35}, true}, {{110, 35}, false}, {{-1, 10}, false}, {{101, 11}, true}};
  for (const Case& C : Cases) EXPECT_EQ(R.Contains(C.P), C.In) << C.P.X << "," << C.P.Y;
  R.Clear();
  EXPECT_FALSE(R.Contains({50, 10}));
}

} // namespace
