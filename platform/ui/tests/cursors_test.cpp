// Cursors: the screen's cursor overrides every window until crDefault; a control's cursor is
// its window's, a graphic control's shows on its parent while the mouse is over it.
#include <QGuiApplication>
#include <QWidget>

#include "qtevents.h"
#include "uitest.h"

namespace {
struct CursorCase {
  TCursor cursor;
  Qt::CursorShape shape;
};
const CursorCase kCursors[] = {
    {crHourGlass, Qt::WaitCursor},  {crSQLWait, Qt::WaitCursor},
    {crAppStart, Qt::BusyCursor},   {crArrow, Qt::ArrowCursor},
    {crIBeam, Qt::IBeamCursor},     {crCross, Qt::CrossCursor},
    {crSizeAll, Qt::SizeAllCursor}, {crHandPoint, Qt::PointingHandCursor},
    {crDrag, Qt::DragCopyCursor},   {crNoDrop, Qt::ForbiddenCursor},
    {crHSplit, Qt::SplitHCursor},   {crVSplit, Qt::SplitVCursor},
    {crSizeNS, Qt::SizeVerCursor},  {crSizeWE, Qt::SizeHorCursor},
    {crNone, Qt::BlankCursor},      {crHelp, Qt::WhatsThisCursor},
};

Qt::CursorShape OverrideShape() {
  QCursor* c = QGuiApplication::overrideCursor();
  return c ? c->shape() : Qt::CustomCursor; // CustomCursor: no override at all
}
} // namespace

TEST(Cursors, ScreenCursorOverridesUntilDefault) {
  InitApplication();
  for (const CursorCase& c : kCursors) {
    SCOPED_TRACE(c.cursor);
    Screen->SetCursor(c.cursor);
    EXPECT_EQ(Screen->Cursor(), c.cursor);
    EXPECT_EQ(OverrideShape(), c.shape);
  }
  // Changing from one to another leaves a single override, and crDefault removes it.
  Screen->SetCursor(crHourGlass);
  Screen->SetCursor(crDefault);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  // The usual wait bracket, nested calls included.
  Screen->SetCursor(crSQLWait);
  Screen->SetCursor(crSQLWait);
  Screen->SetCursor(crDefault);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(Cursors, ControlCursorIsItsWindowCursor) {
  TFormFixture f;
  TWinControl* box = MakeBox(f.form, f.form, "Box", 10, 10);
  box->SetCursor(crIBeam); // before the window exists
  f.form->Show();
  QWidget* w = WidgetOf(box);
  EXPECT_TRUE(w->testAttribute(Qt::WA_SetCursor));
  EXPECT_EQ(w->cursor().shape(), Qt::IBeamCursor);
  for (const CursorCase& c : kCursors) {
    box->SetCursor(c.cursor);
    EXPECT_EQ(w->cursor().shape(), c.shape) << c.cursor;
  }
  box->SetCursor(crDefault);
  EXPECT_FALSE(w->testAttribute(Qt::WA_SetCursor));
}

TEST(Cursors, GraphicChildShowsItsCursorOnTheParent) {
  TFormFixture f;
  auto* shape = new TShape(f.form);
  shape->SetBounds(20, 20, 40, 30);
  shape->SetCursor(crHandPoint);
  shape->SetParent(f.form);
  f.form->SetCursor(crCross);
  f.form->Show();
  QWidget* w = WidgetOf(f.form);
  EXPECT_EQ(w->cursor().shape(), Qt::CrossCursor);
  f.form->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(30, 30));
  EXPECT_EQ(w->cursor().shape(), Qt::PointingHandCursor);
  // A change while the mouse is over it shows at once.
  shape->SetCursor(crSizeAll);
  EXPECT_EQ(w->cursor().shape(), Qt::SizeAllCursor);
  f.form->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(150, 150));
  EXPECT_EQ(w->cursor().shape(), Qt::CrossCursor);
  // A graphic child without a cursor of its own leaves the parent's.
  shape->SetCursor(crDefault);
  f.form->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(30, 30));
  EXPECT_EQ(w->cursor().shape(), Qt::CrossCursor);
}

TEST(Cursors, ProgramDefinedShape) {
  InitApplication();
  TBitmap shape(16, 16);
  shape.Canvas()->Brush().SetColor(clWhite);
  shape.Canvas()->FillRect(Rect(0, 0, 16, 16));
  shape.Canvas()->Brush().SetColor(clBlack);
  shape.Canvas()->FillRect(Rect(4, 4, 12, 12));
  const TCursor mine = 7;
  EXPECT_FALSE(Screen->HasCursor(mine));
  Screen->SetCursors(mine, shape, {8, 8});
  EXPECT_TRUE(Screen->HasCursor(mine));
  Screen->SetCursor(mine);
  QCursor* c = QGuiApplication::overrideCursor();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->shape(), Qt::BitmapCursor);
  EXPECT_EQ(c->hotSpot(), QPoint(8, 8));
  QImage img = c->pixmap().toImage();
  EXPECT_EQ(qAlpha(img.pixel(0, 15)), 0); // the background colour is see-through
  EXPECT_EQ(qAlpha(img.pixel(8, 8)), 255);
  Screen->SetCursor(crDefault);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
