// The field-list window: fields of a table or of a data set in step with its
// opening, the caption bar's roll-up by a double click on the frame, the
// stored geometry of a shown data set.
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include "data/qxsql.h"
#include "qtevents.h"
#include "sqlwindow/sqllistwnd.h"
#include "ui/scrollbox.h"
#include "ui/windowstyle.h"
#include "windowtest.h"

using namespace qxsdw;
using namespace sqlwindowtest;

namespace {

std::vector<std::string> Items(TSqlListWnd* W) {
  std::vector<std::string> R;
  for (int I = 0; I < W->ListBox()->Items()->Count(); ++I) R.push_back(W->ListBox()->Items()->Strings(I));
  return R;
}

struct TListFixture : TSqlDatabaseFixture {
  TForm* Form;
  TScrollBox* Area;
  TListFixture() {
    Form = new TForm(Application, 0);
    Form->SetBounds(0, 0, 700, 500);
    Area = new TScrollBox(Form);
    Area->SetParent(Form);
    Area->SetBounds(0, 0, 680, 480);
    Form->Show();
  }
  ~TListFixture() {
    Form->Free();
    Settle();
  }
  TSqlListWnd* Window() {
    auto* W = new TSqlListWnd(Area);
    W->SetParent(Area);
    W->SetBounds(20, 20, 120, 150);
    W->Show();
    return W;
  }
  // A real double click on the window's caption bar.
  void DoubleClickCaption(TSqlListWnd* W) {
    QWidget* Frame = WidgetOf(W)->parentWidget();
    const QPointF P(30, 10);
    const QPointF G = Frame->mapToGlobal(P);
    for (QEvent::Type T : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                           QEvent::MouseButtonRelease}) {
      const bool Down = T != QEvent::MouseButtonRelease;
      QMouseEvent E(T, P, G, Qt::LeftButton, Down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(Frame, &E);
    }
  }
};

TEST(ListWindow, ShowsATablesFieldsOrAnError) {
  TListFixture F;
  TSqlListWnd* W = F.Window();
  W->SetTable("QXWNDDB", "orders", QXBDEServerName);
  EXPECT_EQ(Items(W), (std::vector<std::string>{"id", "customer", "amount"}));
  EXPECT_EQ(W->Caption(), "QXWNDDB");
  EXPECT_EQ(W->TablePanel()->Caption(), "orders");
  EXPECT_EQ(W->TableName(), "orders");
  EXPECT_TRUE(F.Errors.Messages.empty()) << (F.Errors.Messages.empty() ? "" : F.Errors.Messages[0]);
  W->SetTable("QXWNDDB", "nosuchtable", QXBDEServerName);
  EXPECT_EQ(W->TablePanel()->Caption(), "*Error*");
  EXPECT_EQ(F.Errors.Messages.size(), 1u);
  EXPECT_EQ(W->TableName(), "orders"); // kept from the last table that was read
  // A name that is no table reference never reaches the database as SQL.
  W->SetTable("QXWNDDB", "orders; DROP TABLE customers", QXBDEServerName);
  EXPECT_EQ(W->TablePanel()->Caption(), "*Error*");
  EXPECT_EQ(F.Rows("SELECT COUNT(*) FROM customers"), std::vector<std::string>{"3"});
}

TEST(ListWindow, FollowsItsDataSetOpeningAndClosing) {
  TListFixture F;
  TSqlListWnd* W = F.Window();
  auto* Q = new TQXSQL(F.Form);
  Q->SetName("Query1");
  Q->SetDataSetType(QXBDEServerName);
  Q->SetDatabaseName("QXWNDDB");
  Q->SetSQLExpression("SELECT id, cname FROM customers");
  W->SetDataSet(Q);
  EXPECT_EQ(W->TablePanel()->Caption(), "InActive");
  EXPECT_TRUE(Items(W).empty());
  EXPECT_EQ(W->Caption(), "Query1");
  EXPECT_EQ(W->ListBox()->DataSet(), Q);
  Q->Open();
  EXPECT_EQ(W->TablePanel()->Caption(), "Active");
  EXPECT_EQ(Items(W), (std::vector<std::string>{"id", "cname"}));
  Q->Close();
  EXPECT_EQ(W->TablePanel()->Caption(), "InActive");
  EXPECT_TRUE(Items(W).empty());
  Q->Free();
  EXPECT_EQ(W->DataSet(), nullptr);
}

TEST(ListWindow, DoubleClickOnTheCaptionRollsUpAndBack) {
  TListFixture F;
  TSqlListWnd* W = F.Window();
  const int Frame = GetSystemMetrics(SM_CXFRAME);
  F.DoubleClickCaption(W);
  EXPECT_EQ(W->Width(), 120 - 2 * Frame);
  EXPECT_EQ(W->Height(), W->CaptionHeight());
  EXPECT_EQ(W->ClientHeight(), 0);
  F.DoubleClickCaption(W);
  EXPECT_EQ(W->BoundsRect(), Bounds(20, 20, 120, 150));
  // A window only as high as its caption that was never rolled up comes back 110 high.
  TSqlListWnd* Low = F.Window();
  Low->SetBounds(200, 20, 90, Low->CaptionHeight());
  F.DoubleClickCaption(Low);
  EXPECT_EQ(Low->Height(), 110);
  EXPECT_EQ(Low->Width(), 0); // the saved width of a window never rolled up
}

TEST(ListWindow, ItsStyleTheListsPlaceAndTheCaptionOnActivation) {
  TListFixture F;
  TSqlListWnd* W = F.Window();
  // Made as a child window with bit 0x4000 of its style set as it was created.
  const LONG_PTR Style = GetWindowLong(W->Handle(), GWL_STYLE);
  EXPECT_EQ(Style & 0x4000, 0x4000);
  EXPECT_EQ(Style & WS_CHILD, WS_CHILD);
  // The list is placed by hand below the title panel, across the client area, at every size.
  for (auto [Width, Height] : {std::pair{120, 150}, std::pair{200, 90}, std::pair{60, 300}}) {
    W->SetBounds(20, 20, Width, Height);
    EXPECT_EQ(W->ListBox()->BoundsRect(),
              Bounds(0, W->TablePanel()->Height(), W->ClientWidth(), W->ClientHeight() - W->TablePanel()->Height()))
        << Width << " x " << Height;
  }
  EXPECT_EQ(W->ListBox()->Align(), alNone);
  F.DoubleClickCaption(W); // rolled up: no room is left for the list
  EXPECT_EQ(W->ListBox()->Height(), 0);
  F.DoubleClickCaption(W);
  EXPECT_EQ(W->ListBox()->Height(), W->ClientHeight() - W->TablePanel()->Height());

  // A press on the window activates it: the caption bar is drawn again.
  int Activations = 0, CaptionPaints = 0;
  auto Previous = W->WindowProc;
  W->WindowProc = [&](TMessage& M) {
    if (M.Msg == WM_CHILDACTIVATE) ++Activations;
    if (M.Msg == WM_NCPAINT) ++CaptionPaints;
    Previous(M);
  };
  Settle();
  CaptionPaints = 0;
  QWidget* List = WidgetOf(W->ListBox());
  QMouseEvent Press(QEvent::MouseButtonPress, QPointF(5, 5), List->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(List, &Press);
  QMouseEvent Release(QEvent::MouseButtonRelease, QPointF(5, 5), List->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(List, &Release);
  EXPECT_EQ(Activations, 1);
  Settle();
  EXPECT_GE(CaptionPaints, 1);
  W->WindowProc = Previous;
}

struct TCountingDesigner : IDesignerHook {
  int Count = 0;
  bool IsDesignMsg(TControl*, TMessage&) override { return false; }
  void Modified() override { ++Count; }
};

TEST(ListWindow, MovingStoresTheDataSetsGeometryOncePerChange) {
  TListFixture F;
  TCountingDesigner Designer;
  TForm* Designed = new TForm(Application, 0);
  auto* Q = new TQXSQL(Designed);
  Designed->SetDesigner(&Designer);
  TSqlListWnd* W = F.Window();
  W->SetDataSet(Q);
  W->SetBounds(30, 40, 120, 150);
  EXPECT_EQ(Designer.Count, 1);
  EXPECT_EQ(std::vector<int>(Q->ListRect, Q->ListRect + 4), (std::vector<int>{30, 40, 120, 150}));
  W->SetBounds(30, 40, 120, 150); // unchanged: nothing told
  EXPECT_EQ(Designer.Count, 1);
  W->SetBounds(35, 40, 130, 150);
  EXPECT_EQ(Designer.Count, 2);
  EXPECT_EQ(std::vector<int>(Q->ListRect, Q->ListRect + 4), (std::vector<int>{35, 40, 130, 150}));
  W->Free();
  Designed->SetDesigner(nullptr);
  Designed->Free();
}

} // namespace
