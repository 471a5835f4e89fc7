// The table windows of the Database Container and the lines between them:
// anchor points, rolling up, the geometry written to the table, the chain of
// relations, the routed lines with their hit bands, pictures and clicks.
#include <gtest/gtest.h>

#include "containertest.h"
#include "dbwindow/listwnd.h"
#include "dbwindow/relline.h"
#include "ui/messages.h"

using namespace qxdbw;
using dbwtest::ContainerCase;

namespace {

// Stands in for the form designer. Changes goes up once per Modified call, so a test can compare
// the count before and after a step; IsDesignMsg claims no message.
struct TCountingDesigner : IDesignerHook {
  int Changes = 0;
  bool IsDesignMsg(TControl*, TMessage&) override { return false; }
  void Modified() override { ++Changes; }
};

// Counts a click only when Sender is the line under test. A call that names another sender leaves
// Count as it was, so the count also shows which line raised the event.
struct TClickCount : TObject {
  TObject* Line = nullptr;
  int Count = 0;
  void Left(TObject* Sender, TMouseButton, TShiftState, int, int) { Count += Sender == Line; }
};

// Two forms are in play: windows and lines are owned by Host, while relations and transactions are
// created on Form. TearDown frees Host, and with it the windows and lines it still owns, before
// the base class tears down its own part.
class LineCase : public ContainerCase {
 protected:
  void SetUp() override {
    ContainerCase::SetUp();
    Host = new TForm(Application, 0);
    Host->SetBounds(0, 0, 800, 600);
    Host->Show();
    Customer = AddTable("CUSTOMER", "CUSTOMER", "CODE", 1);
    Orders = AddTable("ORDERS", "ORDERS", "CODE", 2);
    Stock = AddTable("STOCK", "STOCK", "ITEM", 3);
  }
  void TearDown() override {
    Host->Free();
    ContainerCase::TearDown();
  }
  // The window gets its bounds before its table. Host owns the result, so a test need not free it,
  // though it may do so early.
  TListWnd* Window(TQXTable* T, int Left, int Top, int Width = 100, int Height = 160) {
    auto* W = new TListWnd(Host);
    W->SetParent(Host);
    W->SetBounds(Left, Top, Width, Height);
    W->SetDataSet(T);
    W->Show();
    return W;
  }
  // Makes a line from windows, mode and field names alone, with no TQXRelation behind it. That is
  // enough for geometry and clicks; a test about links between tables must also call SetRelation.
  TRelLine* Relation(TListWnd* S, TListWnd* T, std::vector<std::string> Fields, TRelMode Mode = rel1toM) {
    auto* L = new TRelLine(Host);
    L->SetParent(Host);
    L->SetSelfWnd(S);
    L->SetRelWnd(T);
    L->SetRelMode(Mode);
    for (const auto& F : Fields) L->SelfFields()->Add(F);
    L->Show();
    return L;
  }
  TForm* Host = nullptr;
  TQXTable *Customer = nullptr, *Orders = nullptr, *Stock = nullptr;
};

// With these bounds the master's right edge is at 110, the joint at 122 and the trunk's start at
// 130. At the other end the detail's left edge is 300, so the trunk's last bend is at 288 and the
// arrow's base at 294.
TEST_F(LineCase, ThreeMasterFieldsMeetTwelvePixelsOutsideAtTheirAverageHeight) {
  TListWnd* S = Window(Customer, 10, 10);
  TListWnd* T = Window(Orders, 300, 60);
  TRelLine* L = Relation(S, T, {"CODE", "NAME", "CITY"});
  dbwtest::Settle();
  TTableLinePath P;
  ASSERT_TRUE(L->CurrentPath(P));
  // The path is in the line's own coordinates. Adding the line's top left corner gives host
  // coordinates, which is what the windows' positions and anchor points use.
  const TPoint O{L->Left(), L->Top()};
  const int Y0 = S->FieldRowPoint("CODE").Y, Y1 = S->FieldRowPoint("NAME").Y, Y2 = S->FieldRowPoint("CITY").Y;
  EXPECT_LT(Y0, Y1);
  EXPECT_LT(Y1, Y2);
  EXPECT_EQ(P.J.X + O.X, S->Left() + S->Width() + 12);
  // An integer average of the three rows, so the expected value drops any remainder.
  EXPECT_EQ(P.J.Y + O.Y, (Y0 + Y1 + Y2) / 3);
  EXPECT_EQ(P.K.X - P.J.X, 8) << "the trunk leaves the joint JointGap long";
  // Branches come in pairs, one pair per field: the even entry is the 2 pixel stub from the
  // window's edge (110 to 112), the odd entry runs on to the joint.
  ASSERT_EQ(P.Branches.size(), 6u) << "a stub and a branch per field";
  for (int I = 0; I < 3; ++I) {
    EXPECT_EQ(P.Branches[2 * I].first.X + O.X, S->Left() + S->Width()) << "each row leaves the right edge";
    EXPECT_EQ(P.Branches[2 * I].second.X - P.Branches[2 * I].first.X, 2);
    EXPECT_EQ(P.Branches[2 * I + 1].second, P.J);
  }
  // The trunk ends on the detail's index panel, arrow pointing right.
  EXPECT_EQ(TPoint(P.E.X + O.X, P.E.Y + O.Y), T->IndexPoint());
  EXPECT_EQ(P.E.X - P.R.X, 12);
  ASSERT_EQ(P.Arrow.size(), 3u);
  EXPECT_EQ(P.Arrow[0], P.E);
  EXPECT_EQ(P.Arrow[1], TPoint(P.E.X - 6, P.E.Y + 2));
  // The bounds hold every point drawn.
  for (TPoint Q : {P.J, P.K, P.R, P.E, P.Branches[0].first, P.Branches[4].first}) {
    EXPECT_GE(Q.X, 0);
    EXPECT_GE(Q.Y, 0);
    EXPECT_LT(Q.X, L->Width());
    EXPECT_LT(Q.Y, L->Height());
  }

  // Moving either window, resizing it or scrolling its list moves the line.
  const TRect Before = L->BoundsRect();
  // No Settle or Repaint stands between a move and its check, so the line has to take its new
  // bounds within SetBounds itself.
  T->SetBounds(320, 200, 100, 160);
  EXPECT_NE(L->BoundsRect(), Before);
  const TRect Moved = L->BoundsRect();
  S->SetBounds(10, 10, 140, 160);
  EXPECT_NE(L->BoundsRect(), Moved);
  ASSERT_TRUE(L->CurrentPath(P));
  // O and the old path are stale once the line has moved, so the path is fetched again and the
  // line's present Left is used: 10 + 140 + 12 = 162.
  EXPECT_EQ(P.J.X + L->Left(), S->Left() + S->Width() + 12);
}

// The mirrored case: the trunk leaves the master's left edge at 400 and bends at 388, then bends
// again at 132 and ends at 120, the detail's right edge. The arrow's base lies at 126, to the
// right of its tip.
TEST_F(LineCase, WindowsStandingRightToLeftPointTheArrowAtTheTargetsRightEdge) {
  TListWnd* S = Window(Customer, 400, 10);
  TListWnd* T = Window(Orders, 20, 200);
  TRelLine* L = Relation(S, T, {"CODE"});
  TTableLinePath P;
  ASSERT_TRUE(L->CurrentPath(P));
  const TPoint O{L->Left(), L->Top()};
  // A single field needs no joint to gather rows, so there are no stubs or branches and J lies on
  // the edge instead of 12 pixels outside it.
  EXPECT_TRUE(P.Branches.empty());
  EXPECT_EQ(P.J.X + O.X, S->Left()) << "one field: the trunk starts on the window's edge";
  EXPECT_EQ(P.K.X + O.X, S->Left() - 12);
  EXPECT_EQ(P.R.X + O.X, T->Left() + T->Width() + 12);
  EXPECT_EQ(P.Arrow[0], TPoint(P.R.X - 12, P.R.Y)) << "the tip on the target's right edge";
  EXPECT_EQ(P.Arrow[1].X, P.Arrow[0].X + 6);
}

TEST_F(LineCase, HitBandsPicturesAndClicksPassedToTheLineBelow) {
  TListWnd* S = Window(Customer, 10, 10);
  TListWnd* T = Window(Orders, 300, 200);
  TRelLine* L = Relation(S, T, {"CODE"});
  L->Repaint();
  dbwtest::Settle();
  ASSERT_FALSE(L->HitRegion().Empty());
  EXPECT_EQ(L->PictureName(), "relBmp");
  TTableLinePath P;
  ASSERT_TRUE(L->CurrentPath(P));
  // K to R slopes down over more than 20 pixels: a band 2 pixels high. R to E is 12 long: 4 pixels round.
  const TPoint Mid{(P.K.X + P.R.X) / 2, (P.K.Y + P.R.Y) / 2};
  // The hit region uses the same coordinates as the path, so path points can be tested against it
  // and sent as mouse positions without conversion.
  EXPECT_TRUE(L->HitRegion().Contains(Mid));
  EXPECT_FALSE(L->HitRegion().Contains(TPoint{Mid.X, Mid.Y - 3})) << "3 pixels beside a long segment";
  const TPoint End{(P.R.X + P.E.X) / 2, P.E.Y};
  EXPECT_TRUE(L->HitRegion().Contains(TPoint{End.X, End.Y + 3})) << "3 pixels beside a short segment";

  // A release on the line selects it and tells the container.
  TClickCount Clicks;
  Clicks.Line = L;
  // Only L gets the handler, and Top never does. A count that rises after a click sent to Top can
  // therefore only come from L.
  L->OnLmouseUp = TMouseEvent::Bind<&TClickCount::Left>(&Clicks);
  // Perform hands the messages straight to this control, whatever lies above it on the form.
  L->Perform(WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam(Mid));
  L->Perform(WM_LBUTTONUP, 0, PointToLParam(Mid));
  EXPECT_TRUE(L->Selected());
  EXPECT_EQ(Clicks.Count, 1);

  // A second line over the first: a release that misses it reaches the one below.
  L->SetSelected(false);
  // NAME's row is not CODE's row, so this line starts at another height than L although both end
  // on the same index panel. That keeps the two apart around the middle.
  TRelLine* Top = Relation(S, T, {"NAME"});
  Top->BringToFront();
  Top->Repaint();
  dbwtest::Settle();
  // Carries Mid from L's coordinates to Top's by way of the host: add L's corner, subtract Top's.
  const TPoint InTop{Mid.X + L->Left() - Top->Left(), Mid.Y + L->Top() - Top->Top()};
  // A precondition of the step: were the point inside Top's band, Top would take the click itself
  // and nothing would be passed down.
  ASSERT_FALSE(Top->HitRegion().Contains(InTop));
  Top->Perform(WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam(InTop));
  Top->Perform(WM_LBUTTONUP, 0, PointToLParam(InTop));
  EXPECT_FALSE(Top->Selected());
  EXPECT_TRUE(L->Selected()) << "the click went to the line below";
  EXPECT_EQ(Clicks.Count, 2);

  // Modes without a picture.
  L->SetRelMode(relDisable);
  L->Repaint();
  dbwtest::Settle();
  EXPECT_EQ(L->PictureName(), "");
  auto* Trans = NewObject<TQXTransAction>(Form);
  Trans->SetSourceTable(Orders);
  Trans->SetTargetTable(Stock);
  Trans->SetSeekFieldNames({"ITEM"});
  Trans->SourceExp = "QTY";
  Trans->TargetField = "ONHAND";
  TListWnd* W = Window(Stock, 600, 300);
  for (auto [Mode, Picture] : std::vector<std::pair<TQXTransActionMode, std::string>>{
           {tmInc, "TRANSINC"}, {tmDec, "TRANSDEC"}, {tmReplace, "TRANSRPL"}, {tmDisabled, ""}}) {
    // The mode is set before the line is made, and each line is freed at the end of its pass, so
    // each mode is checked on a fresh line.
    Trans->TransActionMode = Mode;
    auto* TL = new TQXTransLine(Host);
    TL->SetParent(Host);
    TL->SetTransaction(Trans);
    TL->SetSourceWnd(T);
    TL->SetTargetWnd(W);
    TL->Show();
    TL->Repaint();
    dbwtest::Settle();
    EXPECT_EQ(TL->PictureName(), Picture);
    ASSERT_TRUE(TL->CurrentPath(P));
    EXPECT_EQ(TPoint(P.E.X + TL->Left(), P.E.Y + TL->Top()), W->FieldRowPoint("ONHAND")) << "the target row";
    TL->Free();
  }
}

// Field names are taken in the order the expression gives them. The number 2, the function name
// UPPER and the quoted "CODE" are left out, although CODE is a field of ORDERS. An expression that
// yields no field, empty or just "12", falls back to the seek fields.
TEST_F(LineCase, TransactionSourcePointsAreTheSourceExpressionsFieldsElseTheSeekFields) {
  auto* Trans = NewObject<TQXTransAction>(Form);
  Trans->SetSourceTable(Orders);
  Trans->SetSeekFieldNames({"ITEM"});
  Trans->SourceExp = "QTY * 2 + ONO + UPPER(\"CODE\")";
  EXPECT_EQ(Trans->GetSeekFieldList(), (std::vector<std::string>{"QTY", "ONO"}));
  Trans->SourceExp = "";
  EXPECT_EQ(Trans->GetSeekFieldList(), (std::vector<std::string>{"ITEM"}));
  Trans->SourceExp = "12";
  EXPECT_EQ(Trans->GetSeekFieldList(), (std::vector<std::string>{"ITEM"})) << "no field named";
}

TEST_F(LineCase, AnchorPointsOfRowsOutOfViewAndOfUnknownNames) {
  TListWnd* W = Window(Orders, 30, 40, 100, 110);
  // Row height is asked of the list, so the expected points hold for whatever height its rows
  // have.
  const int ItemHeight = W->FieldList->ItemHeight();
  // Room for two rows of four.
  W->SetBounds(30, 40, 100, W->Height() - W->ClientHeight() + W->indexPanel->Height() + 2 * ItemHeight + 2);
  // Scrolled only after the window has shrunk, since a list whose rows all fit has nothing to
  // scroll. Row 0 (ONO) is now above the view, CODE is the first row shown and QTY lies below.
  W->FieldList->SetTopIndex(1);
  const int ListTop = W->Top() + W->CaptionHeight() + W->FrameHeight() + W->indexPanel->Height();
  EXPECT_EQ(W->FieldRowPoint("ONO"), TPoint(W->Left(), ListTop)) << "above: the top of the list";
  EXPECT_EQ(W->FieldRowPoint("code"), TPoint(W->Left(), ListTop + ItemHeight / 2)) << "names in any case";
  EXPECT_EQ(W->FieldRowPoint("QTY"), TPoint(W->Left(), W->Top() + W->Height() - 2)) << "below the view";
  // The origin is the answer for a name the list does not hold.
  EXPECT_EQ(W->FieldRowPoint("NOSUCH"), TPoint(0, 0));
  EXPECT_EQ(W->IndexPoint(), TPoint(W->Left(), W->Top() + W->CaptionHeight() + W->FrameHeight() + 8));
  EXPECT_EQ(W->CollapsedPoint(), TPoint(W->Left(), W->Top() + W->CaptionHeight() / 2 + 3));
}

TEST_F(LineCase, RollingUpKeepsTheSizeAndTheGeometryTravelsWithTheTable) {
  TCountingDesigner Designer;
  Form->SetDesigner(&Designer);
  TListWnd* W = Window(Customer, 0, 0, 80, 110);
  // Taken after the window is made, so changes reported while it was set up do not count.
  const int Before = Designer.Changes;
  W->SetBounds(40, 50, 120, 150);
  EXPECT_EQ(Customer->ListRect[0], 40);
  EXPECT_EQ(Customer->ListRect[3], 150);
  // Left, top, width and height all change here, yet the form is marked once per SetBounds, not
  // once per value.
  EXPECT_EQ(Designer.Changes, Before + 1);
  W->SetBounds(40, 50, 120, 150);
  EXPECT_EQ(Designer.Changes, Before + 1) << "nothing changed: the form is not marked again";
  W->SetBounds(60, 70, 120, 150);
  EXPECT_EQ(Designer.Changes, Before + 2);
  EXPECT_EQ(
      (std::vector<int>{Customer->ListRect[0], Customer->ListRect[1], Customer->ListRect[2], Customer->ListRect[3]}),
      (std::vector<int>{60, 70, 120, 150}));

  W->RollUp();
  EXPECT_TRUE(W->IsRolledUp());
  EXPECT_EQ(W->Height(), W->CaptionHeight()) << "the caption bar's size";
  W->RollUp();
  // Rect takes corners, not sizes: 60 + 120 = 180 and 70 + 150 = 220.
  EXPECT_EQ(W->BoundsRect(), Rect(60, 70, 180, 220)) << "the exact size comes back";
  // A window that never had the caption's height comes back 110 high.
  TListWnd* Small = Window(Stock, 300, 10, 90, 4);
  // A height of 4 already counts as rolled up, with no earlier height to return to, hence the 110
  // after RollUp.
  ASSERT_TRUE(Small->IsRolledUp());
  Small->RollUp();
  EXPECT_EQ(Small->Height(), 110);
  // The designer lives on this test's stack, so the form must let go of it before the test
  // returns.
  Form->SetDesigner(nullptr);

  // A table without a database or table name lists nothing.
  auto* Bare = NewObject<TQXTable>(Form);
  Bare->SetName("BARE");
  TListWnd* B = Window(Bare, 500, 10);
  EXPECT_EQ(B->FieldList->Items()->Count(), 0);
  EXPECT_EQ(W->FieldList->Items()->Count(), 3);
  // Setting another table unhooks the first: its index changes no longer reach the window.
  W->SetDataSet(Stock);
  EXPECT_EQ(W->Indexname(), "ITEM");
  // Were the window still hooked to CUSTOMER, this would change its index name. The same call on
  // STOCK below shows that the new hook works.
  Customer->SetIndexName("");
  EXPECT_EQ(W->Indexname(), "ITEM");
  Stock->SetIndexName("");
  EXPECT_EQ(W->Indexname(), "");
}

TEST_F(LineCase, IsLinkedToFindsTheChainOfDetailsAndFreeingLinesUnlinksTheTables) {
  TListWnd* A = Window(Customer, 10, 10);
  TListWnd* B = Window(Orders, 200, 10);
  TListWnd* C = Window(Stock, 400, 10);
  auto Link = [&](TListWnd* S, TListWnd* T, const std::string& Field) {
    TRelLine* L = Relation(S, T, {Field});
    auto* R = NewObject<TQXRelation>(Form);
    R->SetFieldExp(Field);
    R->SetRelmode(rel1toM);
    R->SetSelfTable(S->DataSet());
    R->SetRelTable(T->DataSet());
    L->SetRelation(R);
    return L;
  };
  // Builds the chain CUSTOMER to ORDERS to STOCK, which makes ORDERS a detail of one relation and
  // the master of the other.
  Link(A, B, "CODE");
  Link(B, C, "ITEM");
  EXPECT_TRUE(A->IsLinkedTo(C)) << "two relations down";
  // A direct neighbour counts from either end, but longer chains are followed only from master to
  // detail, so STOCK is not linked to CUSTOMER.
  EXPECT_TRUE(C->IsLinkedTo(B));
  EXPECT_FALSE(C->IsLinkedTo(A));
  EXPECT_TRUE(B->IsDetailWindow());
  EXPECT_FALSE(A->IsDetailWindow());
  EXPECT_NE(A->FindRelLineTo(B), nullptr);
  // Unlike IsLinkedTo, this finds only a line that joins the two windows directly.
  EXPECT_EQ(A->FindRelLineTo(C), nullptr);
  EXPECT_EQ(Orders->MasterTable(), Customer);

  // B's master relation goes with its line; the detail forgets its master. B stays master of C.
  B->FreeRelLines(false);
  EXPECT_EQ(Orders->MasterTable(), nullptr);
  EXPECT_EQ(A->RelLineCount(), 0);
  EXPECT_EQ(B->RelLineCount(), 1);
  EXPECT_EQ(Stock->MasterTable(), Orders);
  int Relations = 0;
  for (int I = 0; I < Form->ComponentCount(); ++I)
    Relations += dynamic_cast<TQXRelation*>(Form->Components(I)) != nullptr;
  // One of the two relations is left on the form, so freeing the line also removed its
  // TQXRelation.
  EXPECT_EQ(Relations, 1);
  // A window that goes drops the lines' references to it.
  TRelLine* Left = B->RelLine(0);
  C->Free();
  // The line outlives the window: its detail end becomes null while its master end still points to
  // B.
  EXPECT_EQ(Left->RelWnd(), nullptr);
  EXPECT_EQ(Left->SelfWnd(), B);
}

} // namespace
