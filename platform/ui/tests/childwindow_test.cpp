// A form placed in a parent control: a child window inside the parent's client area with a frame
// of its own, whose parts answer WM_NCHITTEST, whose caption moves it and whose border sizes it,
// told by WM_WINDOWPOSCHANGED; mouse input on the frame arrives as the non-client messages.
#include <QApplication>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>

#include "qtevents.h"
#include "qtgraphics.h"
#include "uitest.h"
#include "ui/windowstyle.h"

namespace {

// A child window that records its non-client messages and may limit its tracking size.
class TFramedForm : public TForm {
 public:
  explicit TFramedForm(TComponent* AOwner) : TForm(AOwner, 0) {}
  std::vector<std::string> Log;
  std::vector<UINT> PosFlags;
  int MinWidth = 0;
  void WndProc(TMessage& M) override {
    switch (M.Msg) {
      case WM_MOUSEACTIVATE: Log.push_back("activate:" + std::to_string(LOWORD(M.LParam))); break;
      case WM_NCLBUTTONDOWN: Log.push_back("ldown:" + std::to_string(M.WParam)); break;
      case WM_NCLBUTTONUP: Log.push_back("lup:" + std::to_string(M.WParam)); break;
      case WM_NCLBUTTONDBLCLK: Log.push_back("ldbl:" + std::to_string(M.WParam)); break;
      case WM_NCRBUTTONDOWN: Log.push_back("rdown:" + std::to_string(M.WParam)); break;
      case WM_NCPAINT: Log.push_back("ncpaint"); break;
      case WM_WINDOWPOSCHANGED: PosFlags.push_back(reinterpret_cast<WINDOWPOS*>(M.LParam)->flags); break;
      default: break;
    }
    TForm::WndProc(M);
    if (M.Msg == WM_GETMINMAXINFO && MinWidth) reinterpret_cast<MINMAXINFO*>(M.LParam)->ptMinTrackSize.X = MinWidth;
  }
};

struct TChildFixture : TFormFixture {
  TPanel* area;
  TFramedForm* child;
  TChildFixture() : TFormFixture(600, 400) {
    area = new TPanel(form);
    area->SetParent(form);
    area->SetBounds(0, 0, 500, 350);
    child = new TFramedForm(area);
    child->SetParent(area);
    child->SetBounds(50, 40, 200, 150);
    form->Show();
    child->Show();
    child->Log.clear();
    child->PosFlags.clear();
  }
  TPoint Screen(int X, int Y) { return area->ClientToScreen({X, Y}); }
  UINT Hit(int X, int Y) { return UINT(child->Perform(WM_NCHITTEST, 0, PointToLParam(Screen(X, Y)))); }
  QWidget* Frame() { return WidgetOf(child)->parentWidget(); }
  void Mouse(QEvent::Type Type, int X, int Y, Qt::MouseButton Button, Qt::MouseButtons Buttons) {
    QWidget* f = Frame();
    QPointF local(X - child->Left(), Y - child->Top());
    QMouseEvent e(Type, local, f->mapToGlobal(local), Button, Buttons, Qt::NoModifier);
    QApplication::sendEvent(f, &e);
  }
};

TEST(ChildWindow, IsAChildInsideItsParentWithAFrameOfItsOwn) {
  TChildFixture f;
  EXPECT_TRUE(f.child->IsChildWindow());
  EXPECT_FALSE(f.form->IsChildWindow());
  EXPECT_FALSE(f.Frame()->isWindow());
  EXPECT_EQ(f.Frame()->parentWidget(), WidgetOf(f.area));
  EXPECT_EQ(f.Frame()->geometry(), QRect(50, 40, 200, 150));
  const int border = GetSystemMetrics(SM_CXFRAME), caption = GetSystemMetrics(SM_CYCAPTION);
  EXPECT_EQ(f.child->ClientRect(), Rect(0, 0, 200 - 2 * border, 150 - 2 * border - caption));
  EXPECT_EQ(WidgetOf(f.child)->geometry(),
            QRect(border, border + caption, 200 - 2 * border, 150 - 2 * border - caption));
  EXPECT_EQ(f.child->GetClientOrigin(), f.Screen(50 + border, 40 + border + caption));
  EXPECT_EQ(f.child->ChildCaptionRect(), Rect(border, border, 200 - border, border + caption));
  // Showing a child window makes it no active form.
  EXPECT_NE(Screen->ActiveCustomForm(), f.child);
}

TEST(ChildWindow, HitTestNamesEachPartOfTheFrame) {
  TChildFixture f; // the window spans x 50..249, y 40..189; frame 4, caption 19
  struct Case {
    int x, y;
    UINT hit;
  };
  const Case cases[] = {
      {100, 50, HTCAPTION},    {100, 100, HTCLIENT},      {51, 100, HTLEFT},         {248, 100, HTRIGHT},
      {120, 41, HTTOP},        {120, 188, HTBOTTOM},      {51, 41, HTTOPLEFT},       {248, 41, HTTOPRIGHT},
      {51, 188, HTBOTTOMLEFT}, {248, 188, HTBOTTOMRIGHT}, {49, 100, HTNOWHERE},      {250, 100, HTNOWHERE},
      {100, 190, HTNOWHERE},   {52, 45, HTTOPLEFT},       {246, 186, HTBOTTOMRIGHT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(f.Hit(c.x, c.y), c.hit);
  }
  // A fixed frame has no sizing parts.
  f.child->SetBorderStyle(bsSingle);
  EXPECT_EQ(f.Hit(51, 100), HTBORDER);
  EXPECT_EQ(f.Hit(100, 50), HTCAPTION);
  f.child->SetBorderStyle(bsNone);
  EXPECT_EQ(f.Hit(51, 41), HTCLIENT);
}

TEST(ChildWindow, CaptionDragMovesAndBorderDragSizesThroughRealMouseInput) {
  TChildFixture f;
  // Caption: press at (100, 50), move by (30, 20), release.
  f.Mouse(QEvent::MouseButtonPress, 100, 50, Qt::LeftButton, Qt::LeftButton);
  f.Mouse(QEvent::MouseMove, 115, 60, Qt::NoButton, Qt::LeftButton);
  f.Mouse(QEvent::MouseMove, 130, 70, Qt::NoButton, Qt::LeftButton);
  f.Mouse(QEvent::MouseButtonRelease, 130, 70, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(f.child->BoundsRect(), Bounds(80, 60, 200, 150));
  EXPECT_EQ(f.Frame()->geometry(), QRect(80, 60, 200, 150));
  ASSERT_GE(f.child->Log.size(), 3u);
  EXPECT_EQ(f.child->Log[0], "activate:" + std::to_string(HTCAPTION));
  EXPECT_EQ(f.child->Log[1], "ldown:" + std::to_string(HTCAPTION));
  EXPECT_EQ(f.child->Log.back(), "lup:" + std::to_string(HTCAPTION));
  ASSERT_FALSE(f.child->PosFlags.empty());
  for (UINT flags : f.child->PosFlags) {
    EXPECT_TRUE(flags & SWP_NOSIZE);
    EXPECT_FALSE(flags & SWP_NOMOVE);
  }
  // Bottom-right corner: the size follows, the place stays.
  f.child->PosFlags.clear();
  f.Mouse(QEvent::MouseButtonPress, 279, 209, Qt::LeftButton, Qt::LeftButton);
  f.Mouse(QEvent::MouseMove, 299, 239, Qt::NoButton, Qt::LeftButton);
  f.Mouse(QEvent::MouseButtonRelease, 299, 239, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(f.child->BoundsRect(), Bounds(80, 60, 220, 180));
  ASSERT_EQ(f.child->PosFlags.size(), 1u);
  EXPECT_EQ(f.child->PosFlags[0], UINT(SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE));
  // Left border dragged far right: the minimum tracking width holds, the right edge stays.
  f.child->MinWidth = 20;
  f.Mouse(QEvent::MouseButtonPress, 81, 150, Qt::LeftButton, Qt::LeftButton);
  f.Mouse(QEvent::MouseMove, 400, 150, Qt::NoButton, Qt::LeftButton);
  f.Mouse(QEvent::MouseButtonRelease, 400, 150, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(f.child->BoundsRect(), Bounds(280, 60, 20, 180));
  // Moves after the release change nothing.
  f.Mouse(QEvent::MouseMove, 100, 100, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(f.child->BoundsRect(), Bounds(280, 60, 20, 180));
}

TEST(ChildWindow, DoubleClicksRightPressesAndClientPressesReachTheForm) {
  TChildFixture f;
  f.Mouse(QEvent::MouseButtonPress, 100, 50, Qt::LeftButton, Qt::LeftButton);
  f.Mouse(QEvent::MouseButtonRelease, 100, 50, Qt::LeftButton, Qt::NoButton);
  f.Mouse(QEvent::MouseButtonDblClick, 100, 50, Qt::LeftButton, Qt::LeftButton);
  f.Mouse(QEvent::MouseButtonRelease, 100, 50, Qt::LeftButton, Qt::NoButton);
  f.Mouse(QEvent::MouseButtonPress, 100, 50, Qt::RightButton, Qt::RightButton);
  const std::string cap = std::to_string(HTCAPTION);
  const std::vector<std::string> expected = {"activate:" + cap, "ldown:" + cap,    "lup:" + cap,  "ldbl:" + cap,
                                             "lup:" + cap,      "activate:" + cap, "rdown:" + cap};
  EXPECT_EQ(f.child->Log, expected);
  // A press on a control inside the child window activates the child window first.
  auto* inner = new TPanel(f.child);
  inner->SetParent(f.child);
  inner->SetBounds(5, 5, 50, 30);
  f.child->Log.clear();
  QWidget* w = WidgetOf(inner);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 4), w->mapToGlobal(QPointF(3, 4)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  EXPECT_EQ(f.child->Log, std::vector<std::string>{"activate:" + std::to_string(HTCLIENT)});
  // The frame paints through WM_NCPAINT.
  f.child->Log.clear();
  ASSERT_TRUE(f.Frame()->isVisible());
  const QPixmap shot = f.Frame()->grab();
  EXPECT_EQ(shot.toImage().pixelColor(100, 2 + GetSystemMetrics(SM_CYCAPTION) / 2), ToQColor(clInactiveCaption));
  EXPECT_EQ(f.child->Log, std::vector<std::string>{"ncpaint"});
}

// A window that sets a bit of its style while it is created, and notes what creation told it.
class TStyledForm : public TForm {
 public:
  explicit TStyledForm(TComponent* AOwner) : TForm(AOwner, 0) {}
  CREATESTRUCT Created;
  int ChildActivations = 0;
  void WndProc(TMessage& M) override {
    if (M.Msg == WM_NCCREATE) {
      Created = *reinterpret_cast<CREATESTRUCT*>(M.LParam);
      SetWindowLong(Handle(), GWL_STYLE, GetWindowLong(Handle(), GWL_STYLE) | 0x4000);
    }
    if (M.Msg == WM_CHILDACTIVATE) ++ChildActivations;
    TForm::WndProc(M);
  }
};

TEST(ChildWindow, CreationHandsTheStyleToTheWindowAndAPressActivatesIt) {
  TChildFixture f;
  auto* styled = new TStyledForm(f.area);
  styled->SetBounds(260, 40, 200, 150);
  styled->SetParent(f.area); // made here: the parent's window exists
  styled->Show();
  ASSERT_TRUE(styled->HandleAllocated());
  EXPECT_EQ(styled->Created.hwndParent, f.area->Handle());
  EXPECT_EQ(styled->Created.style, WS_CHILD);
  EXPECT_EQ(Bounds(styled->Created.x, styled->Created.y, styled->Created.cx, styled->Created.cy),
            Bounds(260, 40, 200, 150));
  EXPECT_EQ(GetWindowLong(styled->Handle(), GWL_STYLE), WS_CHILD | 0x4000);
  // A top-level window is no child; its style changes only as it is set.
  EXPECT_EQ(GetWindowLong(f.form->Handle(), GWL_STYLE) & WS_CHILD, 0);
  EXPECT_EQ(SetWindowLong(f.form->Handle(), GWL_STYLE, 0x80), 0);
  EXPECT_EQ(GetWindowLong(f.form->Handle(), GWL_STYLE), 0x80);
  EXPECT_EQ(GetWindowLong(f.form->Handle(), -20), 0); // other indexes hold nothing
  // A press on the caption or inside the window activates it: WM_CHILDACTIVATE each time.
  QWidget* frame = WidgetOf(styled)->parentWidget();
  for (QPointF p : {QPointF(100, 10), QPointF(100, 80)}) {
    QMouseEvent press(QEvent::MouseButtonPress, p, frame->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(p.y() < 20 ? frame : WidgetOf(styled), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, p, frame->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(p.y() < 20 ? frame : WidgetOf(styled), &release);
  }
  EXPECT_EQ(styled->ChildActivations, 2);
}

TEST(ChildWindow, PressOnTheFrameBringsTheWindowUp) {
  TChildFixture f;
  auto* other = new TFramedForm(f.area);
  other->SetParent(f.area);
  other->SetBounds(100, 60, 200, 150);
  other->Show();
  EXPECT_EQ(f.area->Controls(f.area->ControlCount() - 1), other);
  f.Mouse(QEvent::MouseButtonPress, 60, 50, Qt::LeftButton, Qt::LeftButton);
  f.Mouse(QEvent::MouseButtonRelease, 60, 50, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(f.area->Controls(f.area->ControlCount() - 1), f.child);
  ASSERT_FALSE(f.child->PosFlags.empty());
  EXPECT_EQ(f.child->PosFlags[0], UINT(SWP_NOMOVE | SWP_NOSIZE));
}

} // namespace
