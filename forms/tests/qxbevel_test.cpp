// Bevels and speed buttons: painting, bounds, the glyph from the Icon file,
// the click order with `when`, Fun and Warning, and the family's short cut.
#include "forms/qxbevel.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "formstest.h"
#include "forms/qxforms.h"
#include "forms/qxhtkey.h"
#include "forms/qxspdbtn.h"
#include "qx/testsupport.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxmsgman.h"
#include "ui/forms.h"

// Shot() needs the Qt widget behind a VCL control to grab it as an image. The signature here has
// to match the definition the test is linked with.
QWidget* WidgetOf(TWinControl* Control);

using namespace qxforms;
using formstest::Host;

namespace {

// Every test gets its own form, and the hook puts the text of each dialog request into `dialogs`.
// A click is therefore judged by three traces: `clicks`, Host().Printed and `dialogs`.
class BevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    formstest::RequireEngine();
    // Printed belongs to the shared host and not to the fixture, so output from an earlier test
    // would still be in it.
    Host().Printed.clear();
    // The key is the form's store name in capitals plus the procedure name, which is how an
    // expression on this form finds Note. LTRIM drops the padding STR puts in front, so Note(7)
    // prints exactly "7".
    Host().Sources["BVL.NOTE"] = "PARAMETERS n\n? LTRIM(STR(n))\nRETURN .T.";
    form = NewObject<TQXForm>(nullptr);
    form->SetStoreName("Bvl");
    form->SetBounds(0, 0, 400, 300);
    // Answering mrOk at once keeps a warning from waiting for a user. The lambda holds `this`, so
    // the hook may not outlive the fixture.
    qxfw::SetDialogTestHook([this](const qxfw::TDialogRequest& r) {
      dialogs.push_back(r.text);
      qxfw::TDialogAnswer a;
      a.modalResult = qxfw::mrOk;
      return a;
    });
  }
  void TearDown() override {
    // The hook goes first because it points into this fixture. Freeing the form then takes the
    // bevels and buttons it owns with it.
    qxfw::SetDialogTestHook(nullptr);
    form->Free();
  }
  // A TColor keeps red in the lowest byte, while QColor takes red first: 0x0000FF becomes
  // QColor(255, 0, 0). ColorToRGB comes first because a system colour is an index and has no
  // colour bytes of its own.
  static QColor Q(TColor c) {
    uint32_t rgb = ColorToRGB(c);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
  }
  // The form must be shown and its pending messages handled before the grab, so that layout and
  // painting of the children are done when the picture is taken.
  QImage Shot() {
    form->Show();
    Application->ProcessMessages();
    return WidgetOf(form)->grab().toImage();
  }
  // The form is both owner and parent: as owner it frees the button, as parent it displays it.
  // Tests that free the button themselves rely on it leaving its owner.
  TQXSpeedButton* NewButton() {
    auto* b = new TQXSpeedButton(form);
    b->SetParent(form);
    b->OnClick = TNotifyEvent::Bind<&TCounter::Clicked>(&counter);
    return b;
  }
  TQXForm* form = nullptr;
  std::vector<std::string> dialogs;
  struct TCounter : TObject {
    int n = 0;
    void Clicked(TObject*) { ++n; }
  } counter;
  // An alias of the counter's field, so that a test can write `clicks = 0` and the bound handler
  // goes on counting from there. It must stay declared after `counter`.
  int& clicks = counter.n;
};

TEST_F(BevelTest, BevelsDrawInWhiteAndGrey) {
  // Black differs from both bevel colours, so a pixel that was not painted cannot pass for white
  // or grey.
  form->SetColor(clBlack);
  // The points are relative to the bevel's own corner. Most cases come as pairs of neighbouring or
  // opposite pixels: a lowered top line is grey in row 0 and white in row 1, and raised swaps the
  // two.
  struct Case {
    TBevelShape shape;
    TBevelStyle style;
    TPoint at;
    TColor color;
  } cases[] = {
      {bsTopLine, bsLowered, {20, 1}, clWhite},     {bsTopLine, bsLowered, {20, 0}, clGray},
      {bsTopLine, bsRaised, {20, 1}, clGray},       {bsTopLine, bsRaised, {20, 0}, clWhite},
      {bsBottomLine, bsLowered, {20, 39}, clWhite}, {bsBottomLine, bsLowered, {20, 38}, clGray},
      {bsLeftLine, bsLowered, {1, 20}, clWhite},    {bsLeftLine, bsLowered, {0, 20}, clGray},
      {bsRightLine, bsRaised, {59, 20}, clGray},    {bsRightLine, bsRaised, {58, 20}, clWhite},
      {bsBox, bsLowered, {0, 20}, clGray},          {bsBox, bsLowered, {59, 20}, clWhite},
      {bsBox, bsLowered, {30, 1}, clGray},          {bsBox, bsLowered, {30, 39}, clWhite},
      {bsBox, bsRaised, {0, 20}, clWhite},          {bsFrame, bsLowered, {1, 20}, clWhite},
      {bsFrame, bsLowered, {0, 20}, clGray},        {bsFrame, bsLowered, {30, 1}, clWhite},
      {bsTopLine, bsLowered, {20, 10}, clBlack}, // nothing drawn below the line
  };
  std::vector<TQXBevel*> bevels;
  int x = 0, y = 0;
  for (const Case& c : cases) {
    auto* b = new TQXBevel(form);
    b->SetParent(form);
    b->SetBounds(x, y, 60, 40);
    b->SetShape(c.shape);
    b->SetStyle(c.style);
    bevels.push_back(b);
    // Each bevel is 60 x 40 in a cell of 70 x 50, so neighbours never touch. x runs 0, 70, 140,
    // 210, 280 and wraps at 350: five in a row, and 19 cases fill four rows ending at y = 190,
    // inside the 300 high form.
    x += 70;
    if (x > 300) {
      x = 0;
      y += 50;
    }
  }
  QImage img = Shot();
  // Bevels were appended in the order of the cases, so one index serves both lists, and a single
  // picture is enough for all of them.
  for (size_t i = 0; i < bevels.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(testing::Message() << int(c.shape) << "/" << int(c.style) << " at " << c.at.X << "," << c.at.Y);
    EXPECT_EQ(img.pixelColor(bevels[i]->Left() + c.at.X, bevels[i]->Top() + c.at.Y), Q(c.color));
  }
}

TEST_F(BevelTest, BevelBoundsNeverGoNegative) {
  auto* b = new TQXBevel(form);
  EXPECT_EQ(b->Width(), 50);
  EXPECT_TRUE(b->Moveable());
  // The sign is dropped, not the size: -30 x -20 becomes 30 x 20 and is not cut to zero.
  b->SetBounds(10, 10, -30, -20);
  EXPECT_EQ(b->Width(), 30);
  EXPECT_EQ(b->Height(), 20);
}

TEST_F(BevelTest, IconFileReplacesTheGlyph) {
  qx::test::ScratchDir dir("qxforms_icon");
  // The two pictures differ in width, so GetWidth() alone tells which one the button holds: 16 for
  // the red icon, 8 for the blue bitmap.
  TBitmap red(16, 16);
  red.Canvas()->Brush().SetColor(clRed);
  red.Canvas()->FillRect(Rect(0, 0, 16, 16));
  TIcon icon;
  icon.SetImage(red);
  icon.SaveToFile(dir / "red.ico");
  TBitmap blue(8, 4);
  blue.Canvas()->Brush().SetColor(clBlue);
  blue.Canvas()->FillRect(Rect(0, 0, 8, 4));
  blue.SaveToFile(dir / "blue.BMP");

  TQXSpeedButton* b = NewButton();
  // Set to 2 beforehand so that the fall back to 1 after loading the icon can be seen.
  b->SetNumGlyphs(2);
  b->SetIcon(dir / "red.ico");
  EXPECT_EQ(b->Glyph()->GetWidth(), 16);
  EXPECT_EQ(b->Glyph()->GetHeight(), 16);
  EXPECT_EQ(b->NumGlyphs(), 1);
  b->SetGlyph(&blue);
  EXPECT_EQ(b->Glyph()->GetWidth(), 16) << "a glyph from outside does not replace the Icon's";
  TBitmap empty;
  // An empty glyph is the exception to the rule tested above: it is accepted while Icon names a
  // file, and it clears that name as well.
  b->SetGlyph(&empty);
  EXPECT_TRUE(b->Glyph()->GetEmpty());
  EXPECT_EQ(b->Icon(), "");

  // Upper-case extensions count; a missing file keeps the glyph and takes the name.
  b->SetIcon(dir / "blue.BMP");
  EXPECT_EQ(b->Glyph()->GetWidth(), 8);
  // From here the name and the picture differ on purpose: Icon says missing.bmp while the glyph is
  // still the 8 wide one from blue.BMP.
  b->SetIcon(dir / "missing.bmp");
  EXPECT_EQ(b->Icon(), dir / "missing.bmp");
  EXPECT_EQ(b->Glyph()->GetWidth(), 8);
  b->SetIcon("");
  EXPECT_TRUE(b->Glyph()->GetEmpty()) << "an empty name empties the glyph";

  // Without an Icon any glyph is taken.
  b->SetGlyph(&blue);
  EXPECT_EQ(b->Glyph()->GetWidth(), 8);
  EXPECT_EQ(qxfw::MsgText(kSpeedButtonSection, 1), "BitMap Not Exists!");
}

TEST_F(BevelTest, WhenGuardsOnClickAndFun) {
  TQXSpeedButton* b = NewButton();
  qxhost::TQXMacroObject fun(form), when(form);
  fun.SetSource("Note(7)");
  b->SetFun(&fun);
  b->SetWarning("Not now");
  // An empty source counts as passed, and a character result 'F' refuses just as the logical .F.
  // does. A refusal also keeps OnClick from firing, which is why `clicks` is 0 in those rows.
  struct Case {
    const char* when;
    const char* warning;
    int clicks;
    std::vector<std::string> printed;
    int warned;
  } cases[] = {
      {"", "Not now", 1, {"7"}, 0}, {".T.", "Not now", 1, {"7"}, 0}, {"'F'", "Not now", 0, {}, 1},
      {".F.", "Later", 0, {}, 1},   {"1 + 'a'", "Later", 0, {}, 1}, // a failed run does not pass
      {".F.", "", 0, {}, 0},                                        // nothing is shown without a warning
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    when.SetSource(c.when);
    // The expression is handed over again after each change of its source, so a case does not
    // depend on whether the button keeps the object or only its text.
    b->SetWhen(&when);
    b->SetWarning(c.warning);
    // The three traces live in the fixture and the host, so each case has to start by emptying
    // them.
    clicks = 0;
    Host().Printed.clear();
    dialogs.clear();
    b->Click();
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_EQ(Host().Printed, c.printed);
    // The engine reports a failed run itself; the warning is the button's.
    EXPECT_EQ(std::count(dialogs.begin(), dialogs.end(), std::string(c.warning)), c.warned);
    if (!*c.warning) { EXPECT_EQ(std::count(dialogs.begin(), dialogs.end(), std::string()), 0); }
  }
}

TEST_F(BevelTest, ShortCutClicksWhileEnabled) {
  // Without KeyPreview the form does not pass keys to the registered short cuts at all.
  form->SetKeyPreview(true);
  form->Show(); // short cuts go to the active form
  TQXSpeedButton* b = NewButton();
  const TShortCut ctrlS = ShortCut('S', {ssCtrl});
  b->SetQXShortCut(ctrlS);
  EXPECT_EQ(ShortCutCount(form), 1);
  // This call only asks whether somebody would take the key; the form call below is the one that
  // acts and raises the count to 1.
  EXPECT_TRUE(ControlShortCutKeyDown(b, 'S', {ssCtrl}));
  EXPECT_EQ(clicks, 0) << "a query does not click";
  EXPECT_TRUE(FormShortCutKeyDown(form, 'S', {ssCtrl}));
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(FormShortCutKeyDown(form, 'T', {ssCtrl}));
  // Disabling does not remove the registration. The button stays in the list but no longer
  // answers, so the form reports the key as not handled.
  b->SetEnabled(false);
  EXPECT_FALSE(FormShortCutKeyDown(form, 'S', {ssCtrl}));
  EXPECT_EQ(clicks, 1);
  b->SetEnabled(true);
  // A short cut of 0 means none, and setting it takes the button out of the form's list.
  b->SetQXShortCut(0);
  EXPECT_EQ(ShortCutCount(form), 0);
  EXPECT_FALSE(FormShortCutKeyDown(form, 'S', {ssCtrl}));

  // Registered once more so that Free() has a live entry to remove. A left-over entry would point
  // at a destroyed button.
  b->SetQXShortCut(ctrlS);
  b->Free();
  EXPECT_EQ(ShortCutCount(form), 0) << "a freed button leaves no registration";
}

} // namespace
