// Form frames: a fixed frame keeps the user from sizing the window but follows every size the
// program sets, before and after the window exists.
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include "qtevents.h"
#include "ui/menus.h"
#include "uitest.h"

namespace {
QSize WindowSize(TForm* f) { return WidgetOf(f)->size(); }
bool UserCanSize(TForm* f) {
  QWidget* w = WidgetOf(f);
  return w->minimumSize() != w->maximumSize();
}
} // namespace

TEST(FormFrame, FixedFrameFollowsEverySize) {
  struct Case {
    TFormBorderStyle style;
    bool fixed;
  };
  const Case cases[] = {
      {bsDialog, true}, {bsSingle, true}, {bsToolWindow, true}, {bsSizeable, false}, {bsSizeToolWin, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.style));
    TFormFixture f(300, 200);
    f.form->SetBorderStyle(c.style);
    f.form->Show();
    int border, caption;
    f.form->NonClientSize(border, caption);
    EXPECT_EQ(WindowSize(f.form), QSize(300 - 2 * border, 200 - 2 * border - caption));
    EXPECT_EQ(UserCanSize(f.form), !c.fixed);

    f.form->SetWidth(420);
    f.form->SetHeight(260);
    EXPECT_EQ(WindowSize(f.form), QSize(420 - 2 * border, 260 - 2 * border - caption));
    f.form->SetClientWidth(333);
    f.form->SetClientHeight(111);
    EXPECT_EQ(WindowSize(f.form), QSize(333, 111));
    EXPECT_EQ(f.form->ClientWidth(), 333);
    EXPECT_EQ(f.form->ClientHeight(), 111);
    // Shrinking works as well as growing, and the bounds stay as the program set them.
    f.form->SetBounds(5, 6, 150, 90);
    EXPECT_EQ(WindowSize(f.form), QSize(150 - 2 * border, 90 - 2 * border - caption));
    EXPECT_EQ(f.form->Width(), 150);
    EXPECT_EQ(f.form->Height(), 90);
    EXPECT_EQ(UserCanSize(f.form), !c.fixed);
  }
}

TEST(FormFrame, FrameChangedAfterTheWindowExists) {
  TFormFixture f(300, 200);
  f.form->Show();
  // A dialog frame set on a shown window takes the client size of the new frame.
  f.form->SetBorderStyle(bsDialog);
  EXPECT_FALSE(UserCanSize(f.form));
  EXPECT_EQ(WindowSize(f.form), QSize(f.form->ClientWidth(), f.form->ClientHeight()));
  f.form->SetClientWidth(250);
  EXPECT_EQ(WindowSize(f.form).width(), 250);
  // Back to a sizeable frame: the user may size it again and the size is kept.
  f.form->SetBorderStyle(bsSizeable);
  EXPECT_TRUE(UserCanSize(f.form));
  EXPECT_EQ(WindowSize(f.form), QSize(f.form->ClientWidth(), f.form->ClientHeight()));
  WidgetOf(f.form)->resize(200, 100);
  EXPECT_EQ(f.form->ClientWidth(), 200);
  EXPECT_EQ(f.form->ClientHeight(), 100);
}

TEST(FormFrame, DialogSizedBeforeItsWindowIsMade) {
  TFormFixture f(300, 200);
  f.form->SetBorderStyle(bsDialog);
  f.form->SetClientWidth(180);
  f.form->SetClientHeight(70);
  f.form->Show();
  EXPECT_EQ(WindowSize(f.form), QSize(180, 70));
  // Resizing by the window system (as a user drag would) is held to the fixed size.
  WidgetOf(f.form)->resize(400, 400);
  EXPECT_EQ(WindowSize(f.form), QSize(180, 70));
  EXPECT_EQ(f.form->ClientWidth(), 180);
}

// A main menu is the window's menu bar: above the client area, kept current with the items, and
// taking its room outside the client area.
TEST(FormFrame, MainMenuIsTheMenuBarAboveTheClient) {
  TFormFixture f(300, 200);
  f.form->SetClientHeight(150);
  f.form->SetClientWidth(260);
  const int heightBefore = f.form->Height();
  auto* panel = new TPanel(f.form);
  panel->SetParent(f.form);
  panel->SetBounds(0, 0, 50, 20);
  auto* menu = new TMainMenu(f.form);
  auto item = [&](TMenuItem* parent, const char* caption) {
    auto* it = new TMenuItem(f.form);
    it->SetCaption(caption);
    parent->Add(it);
    return it;
  };
  TMenuItem* file = item(menu->Items(), "&File");
  TMenuItem* open = item(file, "&Open");
  TMenuItem* edit = item(menu->Items(), "&Edit");
  int clicks = 0;
  struct Counter : TObject {
    int* n;
    void Click(TObject*) { ++*n; }
  } counter;
  counter.n = &clicks;
  open->OnClick = TNotifyEvent::Bind<&Counter::Click>(&counter);
  f.form->Show();
  f.form->SetMenu(menu);

  QWidget* w = WidgetOf(f.form);
  auto* bar = w->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->geometry().top(), 0);
  EXPECT_EQ(bar->width(), w->width());
  // The client keeps its size; the frame grows by the bar, and the window holds both.
  EXPECT_EQ(f.form->ClientHeight(), 150);
  EXPECT_EQ(f.form->ClientWidth(), 260);
  EXPECT_GT(f.form->Height(), heightBefore);
  EXPECT_EQ(w->height(), 150 + bar->height());
  // Client coordinates start below the bar: a child at (0, 0) sits under it.
  EXPECT_EQ(WidgetOf(panel)->geometry().top(), bar->height());
  EXPECT_EQ(f.form->GetClientOrigin().Y - w->mapToGlobal(QPoint(0, 0)).y(), bar->height());

  auto captions = [&] {
    std::vector<std::string> out;
    for (QAction* a : bar->actions()) out.push_back(a->text().toStdString() + (a->isEnabled() ? "" : "(off)"));
    return out;
  };
  EXPECT_EQ(captions(), (std::vector<std::string>{"&File", "&Edit"}));
  // Captions, enabled, visible, added and removed items show at once.
  edit->SetCaption("&Change");
  file->SetEnabled(false);
  EXPECT_EQ(captions(), (std::vector<std::string>{"&File(off)", "&Change"}));
  file->SetEnabled(true);
  TMenuItem* help = item(menu->Items(), "&Help");
  edit->SetVisible(false);
  EXPECT_EQ(captions(), (std::vector<std::string>{"&File", "&Help"}));
  menu->Items()->Remove(help);
  help->Free();
  EXPECT_EQ(captions(), (std::vector<std::string>{"&File"}));

  // A chosen item runs its click.
  QMenu* fileMenu = bar->actions()[0]->menu();
  ASSERT_NE(fileMenu, nullptr);
  ASSERT_EQ(fileMenu->actions().size(), 1);
  fileMenu->actions()[0]->trigger();
  EXPECT_EQ(clicks, 1);

  // Without the menu the bar goes and the client still keeps its size.
  f.form->SetMenu(nullptr);
  f.PlatformSettle();
  EXPECT_EQ(w->findChild<QMenuBar*>(), nullptr);
  EXPECT_EQ(f.form->ClientHeight(), 150);
  EXPECT_EQ(f.form->Height(), heightBefore);
  EXPECT_EQ(w->height(), 150);
  EXPECT_EQ(WidgetOf(panel)->geometry().top(), 0);
  // A freed menu takes its bar with it.
  f.form->SetMenu(menu);
  menu->Free();
  f.PlatformSettle();
  EXPECT_EQ(f.form->Menu(), nullptr);
  EXPECT_EQ(w->findChild<QMenuBar*>(), nullptr);
  EXPECT_EQ(f.form->ClientHeight(), 150);
}
