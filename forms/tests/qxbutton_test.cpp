// Push buttons: the click order, the Icon rule, Kind, the coloured face, the
// hot key and the form image.
#include "forms/qxbutton.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "formstest.h"
#include "forms/qxforms.h"
#include "forms/qxhtkey.h"
#include "qxfw/qxdialogs.h"
#include "rtl/filer.h"
#include "ui/forms.h"

using namespace qxforms;
using formstest::Host;

namespace {

// Records the events a button fires, with whether the sender was the button.
class TEventLog : public TObject {
 public:
  std::vector<std::string> Seen;
  // Has to be set before the first event. Any other sender is logged as "?", so comparing the log
  // also checks who sent the event.
  TObject* Expected = nullptr;
  // Optional extra step that runs inside the OnClick handler, where a test can look at the state
  // before the rest of the click goes on.
  std::function<void()> OnClicked;
  void Clicked(TObject* S) {
    Seen.push_back(S == Expected ? "OnClick" : "?");
    if (OnClicked) OnClicked();
  }
  void Entered(TObject* S) { Seen.push_back(S == Expected ? "enter" : "?"); }
  void Exited(TObject* S) { Seen.push_back(S == Expected ? "exit" : "?"); }
};

// Like a small application: one form, a recorder for dialogs, and a scratch directory for the
// picture files that Icon names.
class ButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    formstest::RequireEngine();
    Host().Printed.clear();
    // Found through the store name "Btn" set below, so Note(n) in an expression of this form
    // leaves n as text in Host().Printed.
    Host().Sources["BTN.NOTE"] = "PARAMETERS n\n? LTRIM(STR(n))\nRETURN .T.";
    form = NewObject<TQXForm>(nullptr);
    form->SetStoreName("Btn");
    qxfw::SetDialogTestHook([this](const qxfw::TDialogRequest& r) {
      dialogs.push_back(r.text);
      qxfw::TDialogAnswer a;
      a.modalResult = qxfw::mrOk;
      return a;
    });
    // The process id keeps test programs running at the same time out of each other's files. Tests
    // inside one process use the same path one after another, so TearDown has to empty it.
    dir = std::filesystem::temp_directory_path() / ("qxbutton_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    // The hook captured `this` and must be gone before the fixture is. The form is freed next, and
    // the files its buttons were loaded from are removed last.
    qxfw::SetDialogTestHook(nullptr);
    form->Free();
    std::filesystem::remove_all(dir);
  }
  // The name is more than a label here: a button switched to bkCustom takes its caption from it.
  TQXButton* NewButton(const char* name) {
    auto* b = new TQXButton(form);
    b->SetName(name);
    b->SetParent(form);
    return b;
  }
  // A picture w x h in one colour with a black pixel in the middle.
  static std::unique_ptr<TBitmap> Picture(int w, int h, TColor c) {
    auto b = std::make_unique<TBitmap>(w, h);
    b->Canvas()->Brush().SetColor(c);
    b->Canvas()->FillRect(Rect(0, 0, w, h));
    // The mark shows where a glyph was drawn. In a 10 x 10 picture it sits at (5, 5), which a 90 x
    // 30 button with a centred glyph shows at (45, 15).
    b->Canvas()->SetPixel(w / 2, h / 2, clBlack);
    return b;
  }
  TQXForm* form = nullptr;
  std::vector<std::string> dialogs;
  std::filesystem::path dir;
};

TEST_F(ButtonTest, ClickRunsOnClickThenWhenThenFunOrWarning) {
  TQXButton* b = NewButton("Go");
  b->Fun()->SetSource("Note(1)");
  TEventLog events;
  events.Expected = b;
  // Printed is emptied before each click, so anything in it at this moment could only come from an
  // expression that ran too early.
  events.OnClicked = [] { EXPECT_TRUE(Host().Printed.empty()) << "OnClick runs before When and Fun"; };
  b->OnClick = TNotifyEvent::Bind<&TEventLog::Clicked>(&events);
  std::vector<std::string>& order = events.Seen;
  // The columns are When, Warning, enabled, then the expected output and dialogs. A refusing When
  // shows the warning text if there is one, and a disabled button runs neither Fun nor the
  // warning.
  struct Case {
    const char* when;
    const char* warning;
    bool enabled;
    std::vector<std::string> printed, shown;
  } cases[] = {
      {"", "Stop", true, {"1"}, {}},       {".T.", "Stop", true, {"1"}, {}}, {".F.", "Stop", true, {}, {"Stop"}},
      {"'F'", "Stop", true, {}, {"Stop"}}, {".F.", "", true, {}, {}},        {"", "Stop", false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.when) + "/" + c.warning + (c.enabled ? "" : "/disabled"));
    b->When()->SetSource(c.when);
    b->SetWarning(c.warning);
    b->SetEnabled(c.enabled);
    Host().Printed.clear();
    dialogs.clear();
    order.clear();
    b->Click();
    // The same for every case: OnClick fires once even when When refuses or the button is
    // disabled. The conditions only govern what comes after it.
    EXPECT_EQ(order, (std::vector<std::string>{"OnClick"}));
    EXPECT_EQ(Host().Printed, c.printed);
    EXPECT_EQ(dialogs, c.shown);
  }
}

TEST_F(ButtonTest, IconFileRulesTheGlyphUntilEmptied) {
  TQXButton* b = NewButton("Pic");
  TIcon icon;
  icon.SetImage(*Picture(24, 20, clLime));
  // The upper-case extension is deliberate: recognising an icon file must not depend on case.
  std::string ico = (dir / "Face.ICO").string();
  icon.SaveToFile(ico);
  std::string bmp = (dir / "face.bmp").string();
  Picture(30, 12, clAqua)->SaveToFile(bmp);

  // Sizes identify the pictures: 24 x 20 is the icon, 30 x 12 the bitmap, 8 x 8 this one.
  // `otherPicture` owns the bitmap, and `other` stays valid until the test ends.
  auto otherPicture = Picture(8, 8, clYellow);
  TBitmap* other = otherPicture.get();
  // A count other than 1, so that the reset done by loading an icon shows.
  b->SetNumGlyphs(3);
  b->SetIcon(ico);
  EXPECT_EQ(b->Glyph()->GetWidth(), 24);
  EXPECT_EQ(b->Glyph()->GetHeight(), 20);
  EXPECT_EQ(b->Glyph()->Canvas()->GetPixel(1, 1), clLime) << "the icon drawn at (0, 0)";
  EXPECT_EQ(b->NumGlyphs(), 1);
  EXPECT_FALSE(b->IconLoad) << "the flag is one shot";

  b->SetGlyph(other);
  EXPECT_EQ(b->Glyph()->GetWidth(), 24) << "a glyph is ignored while Icon names a file";

  b->SetIcon(bmp);
  EXPECT_EQ(b->Glyph()->GetWidth(), 30);
  EXPECT_EQ(b->Glyph()->Canvas()->GetPixel(0, 0), clAqua);

  b->SetIcon((dir / "missing.ico").string());
  EXPECT_EQ(b->Glyph()->GetWidth(), 30) << "a missing file loads nothing";
  b->SetGlyph(other);
  EXPECT_EQ(b->Glyph()->GetWidth(), 30) << "Icon still names a file";

  std::string txt = (dir / "face.txt").string();
  // The file exists and was written from a real picture, so the extension alone decides. Unlike a
  // missing file, which keeps the old glyph, an unknown extension leaves the button without one.
  Picture(4, 4, clRed)->SaveToFile(txt);
  b->SetIcon(txt);
  EXPECT_TRUE(b->Glyph()->GetEmpty()) << "another extension gives an empty picture";

  // Emptying the name lifts the block; only then does SetGlyph get through again.
  b->SetIcon("");
  b->SetGlyph(other);
  EXPECT_EQ(b->Glyph()->GetWidth(), 8) << "an empty Icon takes any glyph";

  // The unit's speed button has no Icon: its glyph writer always takes the picture.
  TQXSpeedBtn speed(form);
  speed.SetGlyph(other);
  EXPECT_EQ(speed.Glyph()->GetWidth(), 8);
}

TEST_F(ButtonTest, KindClearsIconAndCustomTakesTheName) {
  TQXButton* b = NewButton("Confirm");
  std::string bmp = (dir / "k.bmp").string();
  Picture(16, 16, clAqua)->SaveToFile(bmp);
  // An icon is loaded first so that there is a name for the change of kind to clear.
  b->SetIcon(bmp);
  b->SetKind(bkOK);
  EXPECT_EQ(b->Icon(), "");
  EXPECT_EQ(b->Caption(), "OK");
  EXPECT_EQ(b->ModalResult(), mrOk);
  EXPECT_FALSE(b->Glyph()->GetEmpty());

  // A changed caption reveals whether setting the same kind again would apply its defaults a
  // second time.
  b->SetCaption("Keep");
  b->SetKind(bkOK);
  EXPECT_EQ(b->Caption(), "Keep") << "an unchanged kind does nothing";

  // "Confirm" is the component's Name. Going back to bkCustom drops the caption and picture that
  // came with bkOK.
  b->SetKind(bkCustom);
  EXPECT_EQ(b->Caption(), "Confirm");
  EXPECT_TRUE(b->Glyph()->GetEmpty());

  // While the designer pastes, bkCustom keeps caption and glyph.
  b->SetKind(bkCancel);
  // Accepted because the change of kind has left Icon empty. The picture is destroyed at the end
  // of this statement, so the button needs a copy of its own for the check further down.
  b->SetGlyph(Picture(5, 5, clRed).get());
  // A process-wide switch written through the returned reference. It has to be set back at once,
  // or each later change to bkCustom would keep caption and glyph.
  DesignerPasting() = true;
  b->SetKind(bkCustom);
  DesignerPasting() = false;
  EXPECT_EQ(b->Caption(), "Cancel");
  EXPECT_FALSE(b->Glyph()->GetEmpty());
}

// A button drawn into a bitmap instead of its window.
std::unique_ptr<TBitmap> Drawn(TQXBitBtn* b, bool down, bool focused) {
  // The bitmap has the button's size, so its pixel coordinates are the button's own. Down and
  // focused are passed in, which lets a test draw a state the button is not really in.
  auto shot = std::make_unique<TBitmap>(b->Width(), b->Height());
  b->DrawButton(shot->Canvas(), down, focused);
  return shot;
}

TEST_F(ButtonTest, FaceDrawingAnswersTheInnerRectangle) {
  struct Case {
    TButtonStyle style;
    bool down;
  } cases[] = {{bsNew, false}, {bsNew, true}, {bsWin31, false}, {bsWin31, true}, {bsAutoDetect, false}};
  for (const Case& c : cases) {
    // Packs style and state into one number for the failure text: the tens are the style's
    // ordinal, the last digit is 1 for down.
    SCOPED_TRACE(int(c.style) * 10 + c.down);
    TBitmap bmp(40, 20);
    TCanvas* cv = bmp.Canvas();
    // The face takes its colour from the brush already on the canvas, so it must be set before the
    // call.
    cv->Brush().SetColor(clRed);
    TRect inner = DrawColoredButtonFace(cv, Rect(0, 0, 40, 20), 2, c.style, true, c.down, false);
    // The answer depends on neither style nor state: a 40 x 20 face always gives one pixel off at
    // the left and top and two at the right and bottom.
    EXPECT_EQ(inner, Rect(1, 1, 38, 18));
    EXPECT_EQ(cv->GetPixel(0, 0), ColorToRGB(clWindowFrame)) << "the outer frame";
    EXPECT_EQ(cv->GetPixel(20, 10), clRed) << "the face in the brush colour";
    // Light falls from the top left: a raised face is bright there and dark at the bottom right,
    // and pressing swaps the two.
    TColor topLeft = c.down ? clBtnShadow : clBtnHighlight;
    TColor bottomRight = c.down ? clBtnHighlight : clBtnShadow;
    EXPECT_EQ(cv->GetPixel(5, 1), ColorToRGB(topLeft));
    EXPECT_EQ(cv->GetPixel(5, 18), ColorToRGB(bottomRight));
    // Row 0 is the frame and the bevel starts in row 1. With bsWin31 it fills rows 1 and 2, so row
    // 3 is the first red one; in the other styles that is row 2.
    int width = c.style == bsWin31 ? 2 : 1;
    EXPECT_EQ(cv->GetPixel(5, 1 + width), clRed) << "a bevel " << width << " wide";
  }
}

TEST_F(ButtonTest, ColouredFaceBoldFocusAndTransparentGlyph) {
  TQXButton* b = NewButton("Paint");
  b->SetBounds(0, 0, 90, 30);
  b->SetColor(clRed);
  b->SetCaption("Wide text");
  for (TButtonStyle s : {bsNew, bsWin31}) {
    b->SetStyle(s);
    // (4, 4) lies inside the frame and the widest bevel but still outside the centred caption, so
    // it shows the bare face.
    EXPECT_EQ(Drawn(b, false, false)->Canvas()->GetPixel(4, 4), clRed) << "a red face in both styles";
  }

  // The glyph's transparent colour (its bottom-left pixel, white) shows the face.
  b->SetStyle(bsNew);
  // Without a caption the glyph is centred by itself: (90 - 10) / 2 = 40 and (30 - 10) / 2 = 10
  // give its corner. The black mark is then at (45, 15), and (42, 12) is one of its white pixels.
  b->SetCaption("");
  b->SetGlyph(Picture(10, 10, clWhite).get());
  auto shot = Drawn(b, false, false);
  EXPECT_EQ(shot->Canvas()->GetPixel(45, 15), clBlack) << "the glyph's own pixel";
  EXPECT_EQ(shot->Canvas()->GetPixel(42, 12), clRed) << "transparent pixels are the face colour";
  EXPECT_EQ(Drawn(b, true, false)->Canvas()->GetPixel(46, 16), clBlack) << "moved by (1, 1) while down";

  // Focus: the caption in bold, more ink than the plain one.
  b->SetGlyph(nullptr);
  b->SetCaption("MMMM MMMM");
  // Counts black pixels but leaves out four columns on each side, so that the side borders are not
  // taken for caption ink.
  auto ink = [](TBitmap* s) {
    int n = 0;
    for (int y = 0; y < s->GetHeight(); ++y)
      for (int x = 4; x < s->GetWidth() - 4; ++x)
        if (s->Canvas()->GetPixel(x, y) == clBlack) ++n;
    return n;
  };
  auto plain = Drawn(b, false, false);
  auto bold = Drawn(b, false, true);
  EXPECT_GT(ink(bold.get()), ink(plain.get()));
  EXPECT_EQ(bold->Canvas()->GetPixel(10, 4), clRed) << "no focus rectangle unless the button is the active one";
}

TEST_F(ButtonTest, HotKeyClicksThroughTheForm) {
  form->SetKeyPreview(true);
  TQXButton* b = NewButton("Hot");
  b->Fun()->SetSource("Note(5)");
  b->SetQXShortCut(ShortCut('K', {ssCtrl}));
  EXPECT_EQ(ShortCutCount(form), 1);
  // Keys are dispatched only for the active form, so it has to be shown before the first one is
  // sent.
  form->Show();
  EXPECT_TRUE(FormShortCutKeyDown(form, 'K', {ssCtrl}));
  EXPECT_EQ(Host().Printed, (std::vector<std::string>{"5"}));
  EXPECT_FALSE(FormShortCutKeyDown(form, 'J', {ssCtrl}));
  b->SetEnabled(false);
  EXPECT_FALSE(FormShortCutKeyDown(form, 'K', {ssCtrl}));
  // Still the single "5" from the first key: neither the unknown key nor the disabled button ran
  // Fun.
  EXPECT_EQ(Host().Printed.size(), 1u);
  b->SetQXShortCut(0);
  EXPECT_EQ(ShortCutCount(form), 0);
  // The key is registered again so that freeing the button has an entry to take away.
  b->SetQXShortCut(ShortCut('K', {ssCtrl}));
  b->Free();
  EXPECT_EQ(ShortCutCount(form), 0) << "the destructor unregisters";
  form->Hide();
}

TEST_F(ButtonTest, FormImageKeepsTheButton) {
  TQXButton* b = NewButton("Save");
  std::string bmp = (dir / "s.bmp").string();
  Picture(12, 12, clAqua)->SaveToFile(bmp);
  b->SetIcon(bmp);
  b->SetColor(clYellow);
  b->SetWarning("Not allowed");
  b->When()->SetSource(".T.");
  b->Fun()->SetSource("Note(3)");
  b->SetMoveable(false);
  b->SetStyle(bsWin31);
  b->SetQXShortCut(ShortCut('S', {ssCtrl}));
  TMemoryStream image;
  // The button itself is the root of the image. The text form made from it below is only for
  // reading; the binary stream is what gets loaded again.
  WriteComponentToStream(&image, b);
  std::string text =
      qx::rtl::ObjectBinaryToText(std::string(static_cast<const char*>(image.Memory()), size_t(image.Size())));
  EXPECT_NE(text.find("Not allowed"), std::string::npos) << text;

  std::filesystem::remove(bmp); // a stored form keeps its glyph without the file
  // A second owner is needed because the image carries the name Save, and `form` already owns a
  // component with that name. Names must be unique within one owner.
  auto* second = NewObject<TQXForm>(nullptr);
  auto* c = new TQXButton(second);
  // Writing left the position at the end of the stream, so reading has to go back to the start.
  image.SetPosition(0);
  ReadComponentFromStream(&image, c);
  EXPECT_EQ(c->Icon(), bmp);
  EXPECT_EQ(c->Color(), clYellow);
  EXPECT_EQ(c->Warning(), "Not allowed");
  EXPECT_EQ(c->When()->GetSource(), ".T.");
  EXPECT_EQ(c->Fun()->GetSource(), "Note(3)");
  EXPECT_FALSE(c->Moveable());
  EXPECT_EQ(c->Style(), bsWin31);
  EXPECT_EQ(c->QXShortCut(), ShortCut('S', {ssCtrl}));
  // The file is gone by now, so these pixels can only have come out of the image, although Icon
  // still holds its path.
  EXPECT_EQ(c->Glyph()->GetWidth(), 12);
  EXPECT_EQ(c->Glyph()->Canvas()->GetPixel(0, 0), clAqua);
  second->Free();

  // An empty expression is not written.
  auto* plain = new TQXButton(form);
  TMemoryStream empty;
  WriteComponentToStream(&empty, plain);
  text = qx::rtl::ObjectBinaryToText(std::string(static_cast<const char*>(empty.Memory()), size_t(empty.Size())));
  // The search runs over the whole text, so it holds only as long as no other property name or
  // value contains these words.
  EXPECT_EQ(text.find("When"), std::string::npos) << text;
  EXPECT_EQ(text.find("Fun"), std::string::npos) << text;
}

TEST_F(ButtonTest, EnterAndExitReachTheUserHandlers) {
  TQXButton* b = NewButton("Focus");
  TEventLog events;
  events.Expected = b;
  // OnEnter and OnExit are occupied by the button's own handling, so the user's handlers sit in
  // separate fields and are called from there.
  b->UserOnEnter = TNotifyEvent::Bind<&TEventLog::Entered>(&events);
  b->UserOnExit = TNotifyEvent::Bind<&TEventLog::Exited>(&events);
  // Called directly in place of a real focus change. The log shows "enter" and not "?" only if the
  // button is passed on as the sender.
  b->OnEnter(b);
  b->OnExit(b);
  EXPECT_EQ(events.Seen, (std::vector<std::string>{"enter", "exit"}));
  EXPECT_NE(GetPropInfo(b, "OnEnter"), nullptr);
}

} // namespace
