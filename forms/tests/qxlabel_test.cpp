// Labels and shapes: layout, size adjustment, the Exp failure latch, painting
// and the spans over the parent.
#include "forms/qxlabel.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "data/qxdb.h"
#include "db/datasource.h"
#include "formstest.h"
#include "forms/qxforms.h"
#include "forms/qxshape.h"
#include "qxfw/rtintf.h"
#include "ui/extctrls.h"
#include "ui/forms.h"

// Declared at global scope on purpose: inside the unnamed namespace below it would name a
// different function, local to this file, and the link would fail.
QWidget* WidgetOf(TWinControl* Control);

using namespace qxforms;
using formstest::Host;

namespace {

class LabelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    formstest::RequireEngine();
    Host().Printed.clear();
    // The key is the form's store name in capitals plus the procedure name. What the procedure
    // prints shows whether an expression calling it has run.
    Host().Sources["LBL.NOTE"] = "PARAMETERS n\n? LTRIM(STR(n))\nRETURN .T.";
    form = NewObject<TQXForm>(nullptr);
    form->SetStoreName("Lbl");
    form->SetBounds(0, 0, 400, 300);
  }
  void TearDown() override { form->Free(); }
  TQXLabel* NewLabel(const std::string& caption) {
    auto* l = new TQXLabel(form);
    l->SetParent(form);
    l->SetCaption(caption);
    return l;
  }
  // Showing the form and handling its messages lets pending layout and painting finish before the
  // picture is taken. Painting also runs a label's Exp, so some tests call this for that effect
  // alone and ignore the image.
  QImage Shot() {
    form->Show();
    Application->ProcessMessages();
    return WidgetOf(form)->grab().toImage();
  }
  static QColor Q(TColor c) {
    // System colours such as clBtnFace are first resolved to real ones. The lowest byte is red, so
    // 0x0000FF becomes (255, 0, 0).
    uint32_t rgb = ColorToRGB(c);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
  }
  TSize TextSize(TQXLabel* l, const std::string& text) {
    // The bitmap only lends a canvas to measure with; its single pixel does not limit the extent.
    // The label's own font is needed for the sizes to agree.
    TBitmap scratch(1, 1);
    scratch.Canvas()->Font().Assign(l->Font());
    return scratch.Canvas()->TextExtent(text);
  }
  TQXForm* form = nullptr;
};

TEST_F(LabelTest, LayoutFollowsBorderFrameAndShadow) {
  // The shadow comes off the right and bottom first, then the border off all four sides: with
  // shadow 5 and border 2, the right edge of the text is 100 - 5 - 2 = 93 and the bottom 40 - 5 -
  // 2 = 33. The frame takes 1 pixel a side whatever BorderWidth says.
  struct Case {
    TBorder border;
    bool shadow;
    TRect text, border_rect, frame_rect;
  } cases[] = {
      {bdNormal, false, Rect(0, 0, 100, 40), {}, {}},
      {bdFrame, false, Rect(1, 1, 99, 39), {}, Rect(0, 0, 100, 40)},
      {bdLowered, false, Rect(2, 2, 98, 38), Rect(0, 0, 100, 40), {}},
      {bdRaised, false, Rect(2, 2, 98, 38), Rect(0, 0, 100, 40), {}},
      {bdLowered, true, Rect(2, 2, 93, 33), Rect(0, 0, 95, 35), {}},
      {bdNormal, true, Rect(0, 0, 95, 35), {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.border) * 10 + c.shadow);
    auto* l = new TQXLabel(form);
    l->SetAutoSize(false);
    l->SetParent(form);
    l->SetBounds(0, 0, 100, 40);
    l->SetBorderWidth(2);
    l->SetShadowSize(5);
    l->SetBorder(c.border);
    l->SetShadow(c.shadow);
    // Nothing is painted in this test, so the rectangles have to be worked out by an explicit call
    // before they are read.
    l->Layout();
    EXPECT_EQ(l->TextRect(), c.text);
    // The border and frame rectangles are compared only for the borders that use them; the empty
    // ones in the table just fill the columns.
    if (c.border == bdLowered || c.border == bdRaised) { EXPECT_EQ(l->BorderRect(), c.border_rect); }
    if (c.border == bdFrame) EXPECT_EQ(l->FrameRect(), c.frame_rect);
    l->Free();
  }
}

TEST_F(LabelTest, AutoSizeFitsTheTextAndItsBorders) {
  TQXLabel* plain = NewLabel("Total");
  const TSize text = TextSize(plain, "Total");
  ASSERT_GT(text.cx, 0);
  EXPECT_EQ(plain->Width(), text.cx);
  EXPECT_EQ(plain->Height(), text.cy);
  // A border grows the label on both sides, the shadow on one side only. Border 1 with shadow 4
  // therefore adds 2 + 4 = 6 to the width and to the height.
  struct Case {
    TBorder border;
    int border_width;
    bool shadow;
    int grow;
  } cases[] = {
      {bdLowered, 1, false, 2}, {bdRaised, 1, false, 2},     {bdLowered, 3, false, 6},
      {bdFrame, 1, false, 2},   {bdLowered, 1, true, 2 + 4}, {bdNormal, 1, true, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.border) * 100 + c.border_width * 10 + c.shadow);
    TQXLabel* l = NewLabel("");
    l->SetBorderWidth(c.border_width);
    l->SetShadowSize(4);
    l->SetBorder(c.border);
    l->SetShadow(c.shadow);
    l->SetCaption("Total");
    EXPECT_EQ(l->Width(), text.cx + c.grow);
    EXPECT_EQ(l->Height(), text.cy + c.grow);
  }

  // Right-justified labels keep their right edge, centred ones their centre.
  struct Place {
    TAlignment alignment;
    int left;
  } places[] = {{taLeftJustify, 100}, {taRightJustify, 170 - text.cx}, {taCenter, 135 - text.cx / 2}};
  for (const Place& p : places) {
    TQXLabel* l = NewLabel("");
    // AutoSize stays off until bounds and alignment are set, so that the 70-pixel box is still
    // there to be the reference for the adjustment.
    l->SetAutoSize(false);
    l->SetBounds(100, 0, 70, 20);
    l->SetAlignment(p.alignment);
    l->SetAutoSize(true);
    l->SetCaption("Total");
    EXPECT_EQ(l->Left(), p.left) << int(p.alignment);
  }

  // An empty caption keeps the height of a line; no parent, no adjustment.
  TQXLabel* empty = NewLabel("x");
  // An empty caption is measured as a single space, so the label never shrinks to nothing.
  empty->SetCaption("");
  EXPECT_EQ(empty->Height(), text.cy);
  EXPECT_EQ(empty->Width(), TextSize(empty, " ").cx);
  auto* loose = new TQXLabel(form);
  loose->SetCaption("A much longer caption");
  EXPECT_EQ(loose->Width(), 70);
  EXPECT_EQ(loose->Height(), 20);
}

TEST_F(LabelTest, VerticalTextIsOneCharacterALine) {
  // One space after a single-byte character is swallowed, since the line break already parts the
  // two: "A B" gives two pieces, while "A  B" keeps its second space as a piece of its own.
  struct Case {
    const char* text;
    std::vector<std::string> pieces;
  } cases[] = {
      {"AB", {"A", "B"}},
      {"A B", {"A", "B"}},
      {"A  B", {"A", " ", "B"}},
      {"\xC3\xA9 B", {"\xC3\xA9", " ", "B"}}, // no space is skipped after a character of several bytes
      {"A\xE2\x82", {"A"}},                   // a character cut off by the end ends the text
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(TQXLabel::VerticalPieces(c.text), c.pieces) << c.text;

  TQXLabel* l = NewLabel("");
  l->SetDirection(ldVertical);
  TBitmap scratch(1, 1);
  scratch.Canvas()->Font().Assign(l->Font());
  TTextMetric tm = scratch.Canvas()->GetTextMetrics();
  for (const char* caption : {"AB", "A B"}) {
    l->SetCaption(caption);
    // Both captions make two pieces, so the space in "A B" must not add a third line to the
    // height.
    EXPECT_EQ(l->Height(), 2 * tm.tmHeight + 2 + 2) << caption;
    EXPECT_EQ(l->Width(), 2 + tm.tmMaxCharWidth + 5) << caption;
  }
  // The label resizes as soon as the shadow is switched on, with no new caption. The 3 is the
  // shadow size a label has when none is set.
  l->SetShadow(true);
  EXPECT_EQ(l->Height(), 2 * tm.tmHeight + 4 + 3);
}

// Whichever of the two is set first wins. The later setter is ignored without an error, so code
// switching from one to the other has to turn off the first beforehand.
TEST_F(LabelTest, TransparentAndBorderExcludeEachOther) {
  TQXLabel* l = NewLabel("x");
  l->SetBorder(bdLowered);
  l->SetTransparent(true);
  EXPECT_FALSE(l->Transparent());
  l->SetBorder(bdNormal);
  l->SetTransparent(true);
  EXPECT_TRUE(l->Transparent());
  l->SetBorder(bdRaised);
  EXPECT_EQ(l->Border(), bdNormal) << "no border while transparent";
  l->SetTransparent(false);
  l->SetBorder(bdFrame);
  EXPECT_EQ(l->Border(), bdFrame);
  l->SetTransparent(true);
  EXPECT_FALSE(l->Transparent());
}

TEST_F(LabelTest, AFailingExpressionIsRunOnce) {
  TQXLabel* l = NewLabel("");
  qxhost::TQXMacroObject exp(form);
  exp.SetSource("'Hello ' + 'world'");
  l->SetExp(&exp);
  EXPECT_EQ(l->GetCaption(), "Hello world");
  EXPECT_FALSE(l->ExpFailed());

  // A type mismatch fails: it ran at once when set, and runs never again.
  exp.SetSource("1 + 'a'");
  l->SetExp(&exp);
  EXPECT_TRUE(l->ExpFailed());
  EXPECT_EQ(l->GetCaption(), "");
  // Painting after the failure must neither run the expression again nor bring back the earlier
  // text.
  Shot();
  EXPECT_EQ(l->Caption(), "");
  // This expression is valid and would print 5, so the empty output below proves that the label
  // did not even try it.
  exp.SetSource("Note(5)");
  l->SetExp(&exp);
  EXPECT_EQ(l->GetCaption(), "") << "the latch holds until the label is made anew";
  EXPECT_TRUE(Host().Printed.empty());
  exp.SetSource("'Back'");

  // The latch belongs to the label, not to the expression object: the same object works at once on
  // a new label.
  TQXLabel* fresh = NewLabel("old");
  fresh->SetExp(&exp);
  Shot();
  EXPECT_EQ(fresh->Caption(), "Back") << "painting runs Exp into the caption";
  qxfw::SetComponentDesigning(fresh, true);
  exp.SetSource("'Designed'");
  fresh->SetExp(&exp);
  // Forces a real repaint, so the unchanged caption cannot be explained by the label not having
  // been painted.
  fresh->Invalidate();
  Shot();
  EXPECT_EQ(fresh->Caption(), "Back") << "nothing runs while designed";
}

TEST_F(LabelTest, DataBindingFollowsTheDataSet) {
  auto* ds = NewObject<TQXDataset>(form);
  ds->SetName("Customer");
  TQXLabel* l = NewLabel("x");
  l->SetDataSet(ds);
  l->SetDataField("NAME");
  // Binding to a data set goes through the data source that the data set itself provides.
  EXPECT_EQ(l->DataSource(), ds->RelDataSource());
  EXPECT_EQ(l->DataField(), "NAME");
  EXPECT_EQ(l->GetCaption(), "") << "a closed data set has no field";
  l->SetDataSet(nullptr);
  EXPECT_EQ(l->DataSource(), nullptr);
  EXPECT_EQ(l->DataField(), "") << "unbinding clears the field name";

  l->SetDataSet(ds);
  l->SetDataField("NAME");
  // The label must let go of a data set that is freed before it, or it would keep a dangling
  // pointer. The field name is cleared along with it, as when unbinding by hand.
  ds->Free();
  EXPECT_EQ(l->DataSet(), nullptr);
  EXPECT_EQ(l->DataSource(), nullptr);
  EXPECT_EQ(l->DataField(), "");

  auto* edit = new TEdit(form);
  l->SetFocusControl(edit);
  // The same rule holds for the focus control.
  edit->Free();
  EXPECT_EQ(l->FocusControl(), nullptr);
}

TEST_F(LabelTest, ShadowAndBorderArePainted) {
  form->SetColor(clBtnFace);
  TQXLabel* l = NewLabel("");
  l->SetAutoSize(false);
  // The label needs a colour of its own here, as the fill must differ from the form's clBtnFace
  // for the probes to tell them apart.
  l->SetParentColor(false);
  l->SetColor(clWhite);
  l->SetBounds(10, 10, 100, 40);
  l->SetShadow(true);
  l->SetBorder(bdLowered);
  QImage img = Shot();
  // The points are in form coordinates, hence the label's 10 in each. The default shadow of 3
  // leaves a border rectangle of 97 x 37, so (96, 36) is its last pixel, and column 98 and row 38
  // lie in the shadow strips. These strips start 5 pixels in, so 2 shows the form and 20 the
  // shadow.
  struct Probe {
    int x, y;
    TColor color;
  } probes[] = {
      {10 + 98, 10 + 2, clBtnFace},       // the right strip above 5 pixels
      {10 + 98, 10 + 20, clGray},         // the right shadow
      {10 + 2, 10 + 38, clBtnFace},       // the bottom strip left of 5 pixels
      {10 + 50, 10 + 38, clGray},         // the bottom shadow
      {10, 10, clBtnShadow},              // lowered: shadow colour top-left
      {10 + 96, 10 + 36, clBtnHighlight}, // highlight bottom-right of the border rectangle
      {10 + 50, 10 + 20, clWhite},        // the fill
  };
  for (const Probe& p : probes) EXPECT_EQ(img.pixelColor(p.x, p.y), Q(p.color)) << p.x << "," << p.y;
}

// The rows holding text pixels inside a label's rectangle.
std::pair<int, int> InkRows(const QImage& img, TControl* c, QColor background) {
  int first = -1, last = -1;
  for (int y = c->Top(); y < c->Top() + c->Height(); ++y)
    for (int x = c->Left(); x < c->Left() + c->Width(); ++x)
      if (img.pixelColor(x, y) != background) {
        if (first < 0) first = y;
        last = y;
        break;
      }
  return {first, last};
}

TEST_F(LabelTest, TextIsPlacedByAlignmentAndDirection) {
  form->SetColor(clWhite);
  TBitmap scratch(1, 1);
  TQXLabel* probe = NewLabel("");
  scratch.Canvas()->Font().Assign(probe->Font());
  const int lineHeight = scratch.Canvas()->GetTextMetrics().tmHeight;
  struct Case {
    TVertAlign valign;
    Tldstyle direction;
    const char* text;
    // Ink covers less than the full height of its lines, so the span is checked as a range. With a
    // line height of 15, exactly two lines must span 16 to 30 rows.
    int min_lines, max_lines;
  } cases[] = {
      {vaTop, ldHorizontal, "one two three four", 2, 4},    // word broken
      {vaCenter, ldHorizontal, "one two three four", 1, 1}, // one line even with WordWrap
      {vaBottom, ldHorizontal, "one two three four", 1, 1},
      {vaTop, ldVertical, "AB", 2, 2},
      {vaTop, ldVertical, "A B", 2, 2},
  };
  int x = 0;
  std::vector<TQXLabel*> labels;
  for (const Case& c : cases) {
    TQXLabel* l = NewLabel("");
    l->SetAutoSize(false);
    l->SetWordWrap(true);
    // The labels stand side by side, 60 wide in steps of 70, so that no label's text falls into
    // the scan of its neighbour. With the top at 0, image rows are also rows within the label.
    l->SetBounds(x, 0, 60, 120);
    l->SetVAlignment(c.valign);
    l->SetDirection(c.direction);
    l->SetCaption(c.text);
    labels.push_back(l);
    x += 70;
  }
  QImage img = Shot();
  for (size_t i = 0; i < labels.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.text + std::string(" ") + std::to_string(int(c.valign)));
    auto [first, last] = InkRows(img, labels[i], Q(clWhite));
    // A first row of -1 means nothing was painted, which would make the span below meaningless.
    ASSERT_GE(first, 0);
    const int span = last - first + 1;
    EXPECT_GT(span, (c.min_lines - 1) * lineHeight);
    EXPECT_LE(span, c.max_lines * lineHeight);
    if (c.valign == vaCenter) { EXPECT_GT(first, 40) << "centred in the 120-pixel label"; }
    if (c.valign == vaBottom) EXPECT_GT(first, 120 - lineHeight - 2);
    if (c.valign == vaTop) { EXPECT_LT(first, lineHeight); }
  }
}

// ---- Shapes ------------------------------------------------------------------------------------------

TEST_F(LabelTest, ShapeBoundsAndSpans) {
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  panel->SetBounds(0, 0, 300, 200);
  panel->SetBevelOuter(bvNone);
  auto* s = new TQXShape(form);
  s->SetParent(panel);
  EXPECT_EQ(s->Width(), 65);
  EXPECT_TRUE(s->Moveable());
  // Negative sizes are taken by their amount, and the position stays as given: Top is still 30
  // further down.
  s->SetBounds(40, 30, -50, -20);
  EXPECT_EQ(s->Width(), 50);
  EXPECT_EQ(s->Height(), 20);
  // The span starts at 0 and is one pixel short of the parent, 300 - 1 = 299. Each setter touches
  // only its own direction, so Top does not move until the height is spanned as well.
  s->SetFullWidth(true);
  EXPECT_EQ(s->Left(), 0);
  EXPECT_EQ(s->Width(), 299);
  EXPECT_EQ(s->Top(), 30);
  s->SetFullHeight(true);
  EXPECT_EQ(s->Top(), 0);
  EXPECT_EQ(s->Height(), 199);
  panel->SetWidth(400);
  EXPECT_EQ(s->Width(), 299) << "the span is not applied again on a resize";
  auto* loose = new TQXShape(form);
  loose->SetFullWidth(true);
  EXPECT_EQ(loose->Width(), 65) << "no parent, no span";
}

TEST_F(LabelTest, ShapesPaintTheirFigure) {
  form->SetColor(clWhite);
  // Squares and circles take the shorter side and are centred. In 100 x 50 a square covers columns
  // 25 to 75, so (10, 25) is outside; in 50 x 100 it fills the width, and the middle of its left
  // edge is frame. For the circle, (28, 3) lies about 31 from the centre, beyond its radius of 25.
  // An outside point of -1 is not checked.
  struct Case {
    TShapeType shape;
    int w, h;
    TPoint inside, outside;
    char left_edge; // the pixel at the middle of the left edge: 'B' the frame, 'W' outside, 0 not looked at
  } cases[] = {
      {stRectangle, 100, 50, {3, 3}, {-1, -1}, 'B'}, {stSquare, 100, 50, {50, 25}, {10, 25}, 'W'},
      {stCircle, 100, 50, {50, 25}, {28, 3}, 'W'},   {stEllipse, 100, 50, {50, 25}, {3, 3}, 0},
      {stRoundRect, 100, 50, {50, 3}, {0, 0}, 'B'},  {stSquare, 50, 100, {25, 50}, {25, 10}, 'B'},
  };
  std::vector<TQXShape*> shapes;
  int y = 0;
  for (const Case& c : cases) {
    auto* s = new TQXShape(form);
    s->SetParent(form);
    s->SetBounds(10, y, c.w, c.h);
    s->SetFillColor(clRed);
    s->SetShape(c.shape);
    shapes.push_back(s);
    y += c.h + 5;
  }
  // The figures are stacked with gaps of 5, which brings y to 380. The form is made tall enough
  // for the last one to be inside the grabbed image.
  form->SetBounds(0, 0, 200, y + 40);
  QImage img = Shot();
  for (size_t i = 0; i < shapes.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(int(c.shape));
    TQXShape* s = shapes[i];
    EXPECT_EQ(img.pixelColor(s->Left() + c.inside.X, s->Top() + c.inside.Y), Q(clRed));
    if (c.outside.X >= 0) { EXPECT_EQ(img.pixelColor(s->Left() + c.outside.X, s->Top() + c.outside.Y), Q(clWhite)); }
    if (c.left_edge)
      EXPECT_EQ(img.pixelColor(s->Left(), s->Top() + c.h / 2), Q(c.left_edge == 'B' ? clBlack : clWhite));
  }
}

} // namespace
