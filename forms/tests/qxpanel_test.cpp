// Panels: the caption at its places, and the modal dialog the panel moves
// into and back out of.
#include "forms/qxpanel.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <functional>

#include "formstest.h"
#include "forms/qxforms.h"
#include "forms/qxhtkey.h"
#include "qxfw/qxsystem.h"
#include "ui/stdctrls.h"
#include "ui/timer.h"

QWidget* WidgetOf(TWinControl* Control);

using namespace qxforms;

namespace {

class PanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = new TForm(nullptr, 0);
    form->SetBounds(100, 100, 400, 300);
    form->SetColor(clWhite);
  }
  void TearDown() override { form->Free(); }
  static QColor Q(TColor c) {
    uint32_t rgb = ColorToRGB(c);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
  }
  QImage Shot() {
    form->Show();
    Application->ProcessMessages();
    return WidgetOf(form)->grab().toImage();
  }
  TQXPanel* NewPanel(const std::string& caption) {
    auto* p = new TQXPanel(form);
    p->SetParent(form);
    p->SetCaption(caption);
    p->SetBounds(20, 20, 300, 120);
    return p;
  }
  int TextHeight(TControl* c, const std::string& s) {
    TBitmap scratch(1, 1);
    scratch.Canvas()->Font().Assign(c->Font());
    return scratch.Canvas()->TextHeight(s);
  }
  int TextWidth(TControl* c, const std::string& s) {
    TBitmap scratch(1, 1);
    scratch.Canvas()->Font().Assign(c->Font());
    return scratch.Canvas()->TextWidth(s);
  }
  // Runs Step inside the modal loop once the dialog is up.
  void WhileModal(const std::function<void()>& Step) {
    struct TStep : TObject {
      std::function<void()> step;
      TTimer* timer;
      void Fire(TObject*) {
        timer->SetEnabled(false);
        step();
      }
    };
    auto* s = new TStep;
    s->step = Step;
    s->timer = new TTimer(form);
    s->timer->SetInterval(10);
    s->timer->SetOnTimer(TNotifyEvent::Bind<&TStep::Fire>(s));
    steps.emplace_back(s);
  }
  TForm* form = nullptr;
  std::vector<std::unique_ptr<TObject>> steps;
};

TEST_F(PanelTest, TopCaptionSitsOnTheFrame) {
  TQXPanel* p = NewPanel("Address");
  EXPECT_EQ(p->CapAlign(), caTopLeft);
  QImage img = Shot();
  const int h = TextHeight(p, "W");
  const int frameRow = p->Top() + h / 2;
  const int capLeft = p->Left() + 300 / 30, w = TextWidth(p, "Address");
  // The raised bevel's top line at half the caption's height, left and right of the caption.
  EXPECT_EQ(img.pixelColor(p->Left() + 3, frameRow), Q(clBtnHighlight));
  EXPECT_EQ(img.pixelColor(capLeft + w + 3, frameRow), Q(clBtnHighlight));
  EXPECT_EQ(img.pixelColor(p->Left() + 3, frameRow - 1), Q(clBtnFace)) << "nothing above the frame";
  int covered = 0;
  for (int x = capLeft; x < capLeft + w; ++x) covered += img.pixelColor(x, frameRow) != Q(clBtnHighlight);
  EXPECT_EQ(covered, w) << "the caption covers the frame line behind it";
  EXPECT_EQ(img.pixelColor(capLeft - 2, frameRow), Q(clBtnHighlight)) << "it starts 1/30 of the width in";
}

TEST_F(PanelTest, CaptionPlaces) {
  struct Case {
    TPanelCapAlignment align;
    bool inner;
    char horizontal; // L, C, R
    char vertical;   // T (top edge), I (top inside the bevel), M (middle)
  } cases[] = {
      {caCenter, false, 'C', 'M'},    {caLeft, false, 'L', 'M'},    {caRight, false, 'R', 'M'},
      {caTopCenter, false, 'C', 'T'}, {caTopRight, true, 'R', 'I'}, {caTopLeft, true, 'L', 'I'},
  };
  std::vector<TQXPanel*> panels;
  int y = 0;
  form->SetBounds(0, 0, 360, 6 * 70 + 40);
  for (const Case& c : cases) {
    TQXPanel* p = NewPanel("Xx");
    p->SetBounds(30, y, 300, 60);
    p->SetColor(clWhite);
    p->SetCapAlign(c.align);
    p->SetCapInner(c.inner);
    panels.push_back(p);
    y += 70;
  }
  QImage img = Shot();
  for (size_t i = 0; i < panels.size(); ++i) {
    const Case& c = cases[i];
    TQXPanel* p = panels[i];
    SCOPED_TRACE(int(c.align) * 10 + c.inner);
    // The bounding box of the black text pixels.
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
    for (int yy = p->Top(); yy < p->Top() + p->Height(); ++yy)
      for (int xx = p->Left(); xx < p->Left() + p->Width(); ++xx)
        if (img.pixelColor(xx, yy) == Q(clBlack)) {
          left = std::min(left, xx - p->Left());
          right = std::max(right, xx - p->Left());
          top = std::min(top, yy - p->Top());
          bottom = std::max(bottom, yy - p->Top());
        }
    ASSERT_GE(right, 0);
    const int mid = (left + right) / 2;
    if (c.horizontal == 'C') { EXPECT_NEAR(mid, 150, 3); }
    if (c.horizontal == 'L') { EXPECT_NEAR(left, 300 / 30 + 1, 3); }
    if (c.horizontal == 'R') { EXPECT_NEAR(right, 300 - 300 / 30 - 1, 3); }
    const int h = TextHeight(p, "W");
    if (c.vertical == 'M') { EXPECT_NEAR((top + bottom) / 2, 30, 3); }
    if (c.vertical == 'T') { EXPECT_LT(bottom, h); }
    if (c.vertical == 'I') {
      EXPECT_GE(top, 1);
      EXPECT_LT(bottom, h + 1);
    }
  }
}

TEST_F(PanelTest, ShowModalMovesThePanelIntoADialogAndBack) {
  form->Show();
  TQXPanel* p = NewPanel("Pick");
  p->SetModalFormCaption("Choose one");
  auto* ok = new TButton(form);
  ok->SetParent(p);
  TModalForm* seen = nullptr;
  TRect dialogClient, panelBounds;
  std::string caption;
  TBorderIcons icons;
  bool inDialog = false;
  // A button on the panel writes ShowModal false while the dialog runs.
  WhileModal([&] {
    seen = p->Dialog();
    inDialog = p->InDialog();
    dialogClient = seen->ClientRect();
    panelBounds = p->BoundsRect();
    caption = seen->Caption();
    icons = seen->BorderIcons();
    EXPECT_EQ(p->Parent(), seen);
    p->SetShowModal(false);
  });
  p->SetShowModal(true);
  ASSERT_NE(seen, nullptr);
  EXPECT_TRUE(inDialog);
  EXPECT_EQ(dialogClient.Width(), 306);
  EXPECT_EQ(dialogClient.Height(), 126);
  EXPECT_EQ(panelBounds, Rect(4, 4, 304, 124));
  EXPECT_EQ(caption, "Choose one");
  EXPECT_TRUE(icons.Contains(biSystemMenu));
  EXPECT_FALSE(icons.Contains(biMaximize));
  EXPECT_EQ(p->Dialog(), nullptr);
  EXPECT_FALSE(p->InDialog());
  EXPECT_EQ(p->Parent(), form);
  EXPECT_EQ(p->BoundsRect(), Rect(20, 20, 320, 140));
  EXPECT_FALSE(p->Visible()) << "back home hidden";
  EXPECT_FALSE(p->ShowModal());

  // Closed by its close icon: back home, hidden, and ShowModal stays on; Visible opens it again.
  int opened = 0;
  WhileModal([&] {
    ++opened;
    p->Dialog()->Close();
  });
  p->SetShowModal(true);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(p->Parent(), form);
  EXPECT_EQ(p->BoundsRect(), Rect(20, 20, 320, 140));
  EXPECT_FALSE(p->Visible());
  EXPECT_TRUE(p->ShowModal());
  WhileModal([&] {
    ++opened;
    p->SetPanelVisible(false); // a new Visible closes it too
  });
  p->SetPanelVisible(true);
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(p->Parent(), form);
  EXPECT_FALSE(p->Visible());
}

std::vector<std::string>& ShortCutLog() {
  static std::vector<std::string> log;
  return log;
}
bool LogShortCut(TComponent* Control, TShortCut Key, int Mode) {
  if (Key != ShortCut('K', {ssCtrl})) return false;
  if (Mode == scmAct) ShortCutLog().push_back(Control->Name());
  return Mode != scmExclusive;
}

// The form's short cuts stay live while one of its panels is shown as a dialog:
// those of controls left on the form and those of controls on the panel.
TEST_F(PanelTest, ShortCutsOfTheFormWorkInsideTheDialog) {
  form->SetKeyPreview(true);
  form->Show();
  TQXPanel* p = NewPanel("Pick");
  auto* outside = new TButton(form);
  outside->SetName("Outside");
  outside->SetParent(form);
  outside->SetBounds(10, 200, 80, 25);
  auto* inside = new TButton(form);
  inside->SetName("Inside");
  inside->SetParent(p);
  RegisterShortCut(LogShortCut, outside);
  RegisterShortCut(LogShortCut, inside);
  ShortCutLog().clear();
  bool dialogActive = false, typed = false, queried = false;
  WhileModal([&] {
    dialogActive = Screen->ActiveCustomForm() == p->Dialog();
    SetCurrentKeyboardState({ssCtrl});
    p->Dialog()->Perform(WM_KEYDOWN, 'K', 0);
    SetCurrentKeyboardState({});
    typed = !ShortCutLog().empty();
    queried = ControlShortCutKeyDown(inside, 'K', {ssCtrl});
    p->SetShowModal(false);
  });
  p->SetShowModal(true);
  ASSERT_TRUE(typed);
  EXPECT_TRUE(dialogActive);
  EXPECT_EQ(ShortCutLog(), (std::vector<std::string>{"Inside", "Outside"}));
  EXPECT_TRUE(queried) << "a control on the panel finds its form's short cuts";
  EXPECT_EQ(ShortCutCount(form), 2);
  UnregisterShortCuts(form);
}

// In design state ShowModal is only kept: the dialog opens when it is written
// again in run state, not by the switch to run itself.
TEST_F(PanelTest, ShowModalInDesignStateWaitsForRunState) {
  // The state switches only while the main form is a designed form, and design state asks for the
  // project's design right, which no project is open to give here.
  auto* main = NewObject<TQXForm>(nullptr);
  TForm* previous = Application->MainForm();
  Application->SetMainForm(main);
  struct TRestore {
    std::function<bool()> designRight = std::exchange(qxfw::SystemHooks().CheckDesignRight, [] { return true; });
    TForm *mainForm, *designed;
    ~TRestore() {
      if (qxfw::GetSystemState() != qxfw::ssRun) qxfw::SetSystemState(qxfw::ssRun);
      qxfw::SystemHooks().CheckDesignRight = designRight;
      Application->SetMainForm(mainForm);
      designed->Free();
    }
  } restore{.mainForm = previous, .designed = main};
  qxfw::SetSystemState(qxfw::ssDesign);
  ASSERT_EQ(qxfw::GetSystemState(), qxfw::ssDesign);
  form->Show();
  TQXPanel* p = NewPanel("Pick");
  p->SetShowModal(true);
  EXPECT_EQ(p->Dialog(), nullptr);
  EXPECT_FALSE(p->InDialog());
  EXPECT_EQ(p->Parent(), form);
  EXPECT_TRUE(p->ShowModal());

  qxfw::SetSystemState(qxfw::ssRun);
  ASSERT_EQ(qxfw::GetSystemState(), qxfw::ssRun);
  EXPECT_EQ(p->Dialog(), nullptr) << "the switch alone opens nothing";
  int opened = 0;
  WhileModal([&] {
    ++opened;
    p->SetShowModal(false);
  });
  p->SetShowModal(true);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(p->Parent(), form);
}

} // namespace
