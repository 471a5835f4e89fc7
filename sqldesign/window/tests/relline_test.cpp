// Link lines: their bounds for every arrangement of the two windows, and
// which windows a window reaches through its lines.
#include <gtest/gtest.h>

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
