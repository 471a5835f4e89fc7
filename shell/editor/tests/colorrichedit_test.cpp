// The rich edit with line colours and a margin: colour maps, what the window
// shows (line backgrounds, the margin's dots), and presses in the margin.
#include "editor/colorrichedit.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <memory>

#include "ui/forms.h"

QWidget* WidgetOf(TWinControl* Control); // the window system's widget of a control

using namespace qxeditor;

namespace {

struct ClickLog : TObject {
  std::vector<int> Lines;
  void DotClick(TObject*, int Line) { Lines.push_back(Line); }
};

struct Fixture {
  TForm* Form = nullptr;
  TColorRichEdit* Edit = nullptr;
  Fixture() {
    InitApplication();
    Form = new TForm(nullptr, 0);
    Form->SetBounds(0, 0, 400, 300);
    Edit = new TColorRichEdit(Form);
    Edit->SetParent(Form);
    Edit->SetBounds(0, 0, 360, 260);
    Edit->Font()->SetName("DejaVu Sans Mono");
    Edit->Font()->SetSize(10);
    Form->Show();
    Edit->SetText("first\r\nsecond\r\nthird\r\n\r\nfifth");
  }
  ~Fixture() { Form->Free(); }
  QImage Shot() {
    Application->ProcessMessages();
    return WidgetOf(Edit)->grab().toImage();
  }
  TColor At(const QImage& I, int X, int Y) {
    QRgb P = I.pixel(X, Y);
    return RGB(qRed(P), qGreen(P), qBlue(P));
  }
  // Client coordinates as the mouse messages carry them.
  void Mouse(UINT Msg, int X, int Y) { Edit->Perform(Msg, Msg == WM_MOUSEMOVE ? 0 : MK_LBUTTON, MAKELPARAM(X, Y)); }
  int MidY(int Line) {
    TRect R = Edit->LineRect(Line, false);
    return (R.Top + R.Bottom) / 2;
  }
};

} // namespace

TEST(ColorRichEdit, LineColoursAndHighlights) {
  Fixture F;
  TColorRichEdit& E = *F.Edit;
  ASSERT_EQ(E.LineCount(), 5);
  E.SetLineColour(3, lcLine, clBlue);
  EXPECT_EQ(E.GetLineColour(3, lcLine), clBlue);
  E.SetLineColour(3, lcLine, clNone);
  EXPECT_EQ(E.GetLineColour(3, lcLine), clNone);
  EXPECT_FALSE(E.HasLineColours()) << "clNone leaves no entry";
  E.SetLineColour(5, lcLine, clBlue);
  E.SetLineColour(-1, lcLine, clBlue);
  EXPECT_FALSE(E.HasLineColours()) << "lines outside the text are ignored";

  // A highlight goes with the next selection change; the line colour stays.
  E.SetLineColour(1, lcLine, clYellow);
  E.SetLineColour(1, lcHighlight, clRed);
  EXPECT_EQ(E.GetLineColour(1, lcHighlight), clRed);
  E.SetSelStart(0);
  E.Perform(WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(E.GetLineColour(1, lcHighlight), clNone);
  EXPECT_EQ(E.GetLineColour(1, lcLine), clYellow);
  E.ClearLineColours(lcAll);
  EXPECT_FALSE(E.HasLineColours());

  // Clear empties the maps and the text.
  E.SetLineColour(0, lcLine, clGreen);
  E.Clear();
  EXPECT_EQ(E.Text(), "");
  EXPECT_FALSE(E.HasLineColours());
}

TEST(ColorRichEdit, TheWindowShowsLineColoursAndDots) {
  Fixture F;
  TColorRichEdit& E = *F.Edit;
  const int Y1 = F.MidY(1), Y2 = F.MidY(2);
  QImage Plain = F.Shot();
  const int Dot = (E.MarginWidth() - 2) / 2;
  EXPECT_EQ(F.At(Plain, 3, Y1), clSilver) << "the margin";
  EXPECT_EQ(F.At(Plain, E.MarginWidth() - 2, Y1), clWhite) << "its white edge";
  EXPECT_EQ(F.At(Plain, 300, Y1), ColorToRGB(clWindow));
  // Text starts right of the margin.
  TRect R = E.LineRect(1, false);
  EXPECT_GE(R.Left, E.MarginWidth());

  E.SetLineColour(1, lcLine, RGB(255, 255, 0));
  QImage Coloured = F.Shot();
  EXPECT_EQ(F.At(Coloured, 300, Y1), RGB(255, 255, 0)) << "behind the line's text";
  EXPECT_EQ(F.At(Coloured, 300, Y2), ColorToRGB(clWindow)) << "other lines keep the background";
  EXPECT_EQ(F.At(Coloured, Dot, Y1), RGB(255, 255, 0)) << "the line's dot";
  EXPECT_EQ(F.At(Coloured, Dot, Y2), clSilver) << "no dot for a plain line";

  // The highlight shows over the line colour until the caret moves.
  E.SetLineColour(1, lcHighlight, clRed);
  EXPECT_EQ(F.At(F.Shot(), 300, Y1), ColorToRGB(clRed));
  E.SetSelStart(E.TextLength());
  EXPECT_EQ(F.At(F.Shot(), 300, Y1), RGB(255, 255, 0));
}

TEST(ColorRichEdit, MarginPressesSelectLinesAndClickDots) {
  Fixture F;
  TColorRichEdit& E = *F.Edit;
  ClickLog Log;
  std::vector<int>& Clicks = Log.Lines;
  E.OnDotClick = TDotClickEvent::Bind<&ClickLog::DotClick>(&Log);

  EXPECT_EQ(E.LineAtMarginY(2), -1);
  EXPECT_EQ(E.LineAtMarginY(E.ClientHeight()), -1);
  EXPECT_EQ(E.LineAtMarginY(F.MidY(2)), 2);

  // A drag from line 1 to line 3 selects lines 1 and 2 whole, and clicks nothing.
  F.Mouse(WM_LBUTTONDOWN, 5, F.MidY(1));
  F.Mouse(WM_MOUSEMOVE, 5, F.MidY(3));
  F.Mouse(WM_LBUTTONUP, 5, F.MidY(3));
  EXPECT_EQ(E.SelText(), "second\r\nthird\r\n");
  EXPECT_TRUE(Clicks.empty());
  // Dragged upwards the selection runs the other way.
  F.Mouse(WM_LBUTTONDOWN, 5, F.MidY(2));
  F.Mouse(WM_MOUSEMOVE, 5, F.MidY(0));
  F.Mouse(WM_LBUTTONUP, 5, F.MidY(0));
  EXPECT_EQ(E.SelText(), "first\r\nsecond\r\n");

  // Pressed and released on one line: a click on its dot.
  F.Mouse(WM_LBUTTONDOWN, 5, F.MidY(4));
  F.Mouse(WM_LBUTTONUP, 5, F.MidY(4));
  EXPECT_EQ(Clicks, std::vector<int>{4});
  EXPECT_EQ(E.SelStart(), 24) << "the caret at the line's start";
  // A press in the text is the rich edit's own.
  F.Mouse(WM_LBUTTONDOWN, 200, F.MidY(0));
  F.Mouse(WM_LBUTTONUP, 200, F.MidY(0));
  EXPECT_EQ(Clicks.size(), 1u);
}
