// Menus of the family: conditions evaluated when a pop-up opens (and not in
// design), stored values kept when a condition gives no logical value, items
// made at run time, owner drawing decided and measured, and a picture of an
// owner-drawn pop-up menu.
#include "forms/qxmenus.h"

#include <gtest/gtest.h>

#include <QImage>

#include "forms/qxforms.h"
#include "forms/qximagelist.h"
#include "formstest.h"
#include "qx/testsupport.h"

using namespace qxforms;
using formstest::Host;

namespace {

// Opens pop-up and main menus without showing them and checks which conditions ran, which values
// the items then had and how the items are measured and drawn. PopupTrackHook takes the place of
// the tracking of a pop-up, so a test can look at the items at that moment and return the command
// of the item to choose. Conditions that call Note leave its argument in the host's Printed list,
// which shows whether and in what order they ran. The last test draws a whole menu into a bitmap
// and saves it as a picture.
class TPopupLog : public TObject {
 public:
  int popups = 0;
  void Popped(TObject*) { ++popups; }
};

class MenusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    formstest::RequireEngine();
    Host().Sources["MNU.NOTE"] = "PARAMETERS n\n? LTRIM(STR(n))\nRETURN .T.";
    form = NewObject<TQXForm>(nullptr);
    form->SetStoreName("Mnu");
    Host().Printed.clear();
  }
  void TearDown() override {
    // The hook is global and the tests give it lambdas that hold references to their local
    // variables. Left in place, it would outlive them.
    PopupTrackHook = nullptr;
    form->Free();
  }
  // The form owns the item, while the parent only gives it a place in the menu. Freeing the form
  // therefore clears up after the tests.
  TQXMenuItem* Item(TMenuItem* parent, const std::string& caption) {
    auto* it = new TQXMenuItem(form);
    it->SetCaption(caption);
    parent->Add(it);
    return it;
  }
  TQXForm* form = nullptr;
};

TEST_F(MenusTest, ConditionsAreEvaluatedWhenThePopupOpens) {
  auto* menu = new TQXPopupMenu(form);
  TQXMenuItem* hidden = Item(menu->Items(), "Hidden");
  TQXMenuItem* numeric = Item(menu->Items(), "Numeric");
  TQXMenuItem* off = Item(menu->Items(), "Off");
  TQXMenuItem* sub = Item(off, "Sub");
  hidden->VisibleWhen()->SetSource(".F.");
  // The stored value is false and the condition gives the number 42, which is not logical. The
  // item must stay disabled, where a conversion of 42 to true would enable it.
  numeric->SetEnabled(false);
  numeric->EnabledWhen()->SetSource("42");
  // Note prints before the .F. decides the result, so this item both shows that its condition ran
  // and ends up disabled.
  off->EnabledWhen()->SetSource("Note(1) .AND. .F.");
  sub->VisibleWhen()->SetSource(".F.");
  // Nothing runs until the menu opens.
  EXPECT_TRUE(hidden->Visible());
  EXPECT_TRUE(Host().Printed.empty());

  std::vector<std::pair<bool, bool>> shown; // visible, enabled of each top item while tracked
  // Runs after the conditions have been evaluated, so it records what a user would see. Returning
  // 0 means that nothing was chosen.
  PopupTrackHook = [&](TPopupMenu* m, int, int) -> UINT {
    for (int i = 0; i < m->Items()->Count(); ++i)
      shown.emplace_back(m->Items()->Items(i)->Visible(), m->Items()->Items(i)->Enabled());
    return 0;
  };
  menu->Popup(10, 10);
  // Hidden is invisible but enabled, Numeric keeps its stored false, and Off is disabled by its
  // condition.
  EXPECT_EQ(shown, (std::vector<std::pair<bool, bool>>{{false, true}, {true, false}, {true, false}}));
  EXPECT_EQ(Host().Printed, (std::vector<std::string>{"1"}));
  // Sub-menu items of a pop-up are evaluated only through their own top level.
  EXPECT_TRUE(sub->Visible());

  // In design state the stored values show and no condition runs.
  Host().Printed.clear();
  shown.clear();
  // Only the form is switched to design state, and that is enough to hold back the conditions of a
  // menu it owns.
  form->SetDesigning(true);
  menu->Popup(10, 10);
  form->SetDesigning(false);
  // Hidden and Off show true again although the first pop-up had turned them false: a condition's
  // result must not replace the stored value. Numeric is disabled because that is what was stored.
  EXPECT_EQ(shown, (std::vector<std::pair<bool, bool>>{{true, true}, {true, false}, {true, true}}));
  EXPECT_TRUE(Host().Printed.empty());
}

TEST_F(MenusTest, EmptyPopupFiresNothingAndChosenItemRunsFun) {
  auto* menu = new TQXPopupMenu(form);
  TPopupLog log;
  menu->OnPopup = TNotifyEvent::Bind<&TPopupLog::Popped>(&log);
  int tracked = 0;
  PopupTrackHook = [&](TPopupMenu* m, int, int) -> UINT {
    ++tracked;
    // Answers as if the user had chosen the first item.
    return m->Items()->Count() ? m->Items()->Items(0)->Command() : 0;
  };
  menu->Popup(0, 0);
  // An empty menu stops before OnPopup and before tracking, so both counters stay at 0.
  EXPECT_EQ(log.popups, 0);
  EXPECT_EQ(tracked, 0);
  TQXMenuItem* go = Item(menu->Items(), "Go");
  go->Fun()->SetSource("Note(7)");
  menu->Popup(0, 0);
  EXPECT_EQ(log.popups, 1);
  // The 7 comes from Fun, which runs once the hook has returned the command of the item.
  EXPECT_EQ(Host().Printed, (std::vector<std::string>{"7"}));
}

TEST_F(MenusTest, MainMenuRefreshAndSettersThatDoNotEvaluate) {
  auto* menu = new TQXMainMenu(form);
  TQXMenuItem* file = Item(menu->Items(), "File");
  TQXMenuItem* open = Item(file, "Open");
  file->EnabledWhen()->SetSource("Note(2)");
  open->VisibleWhen()->SetSource(".F.");
  // Cleared after the conditions are set, so that only what the setters below cause would be seen.
  Host().Printed.clear();
  // The item's own setters talk to the menu without evaluating the bar.
  file->SetImageIndex(0);
  file->SetVisible(true);
  file->SetEnabled(true);
  TBitmap pic(8, 8);
  open->SetGlyph(&pic);
  EXPECT_TRUE(Host().Printed.empty());
  // Evaluates the top level of the bar alone: File prints 2, while Open below it keeps its
  // visibility until its own sub-menu opens.
  menu->RefreshMainMenu();
  EXPECT_EQ(Host().Printed, (std::vector<std::string>{"2"}));
  // A sub-menu of the bar is evaluated as it opens.
  EXPECT_TRUE(open->Visible());
  // Passing the handle of File's sub-menu imitates the system's notice that this sub-menu is about
  // to open.
  menu->DispatchPopup(file->Handle());
  EXPECT_FALSE(open->Visible());
}

TEST_F(MenusTest, ShowingTheFormEvaluatesItsMainMenu) {
  auto* menu = new TQXMainMenu(form);
  TQXMenuItem* file = Item(menu->Items(), "File");
  TQXMenuItem* help = Item(menu->Items(), "Help");
  file->EnabledWhen()->SetSource("Note(3) .AND. .F.");
  help->VisibleWhen()->SetSource(".F.");
  form->SetMenu(menu);
  // Attaching the menu to the form comes before this line, so the 3 found later can only come from
  // showing the form.
  Host().Printed.clear();
  EXPECT_TRUE(help->Visible());
  form->Show();
  EXPECT_EQ(Host().Printed, (std::vector<std::string>{"3"}));
  EXPECT_FALSE(file->Enabled());
  EXPECT_FALSE(help->Visible());
  form->Hide();
}

TEST_F(MenusTest, RunTimeItemsGoUnderTheirParent) {
  auto* menu = new TQXMainMenu(form);
  menu->SetName("Main");
  TQXMenuItem* file = Item(menu->Items(), "File");
  file->SetName("FileItem");
  // The parent is given by its name, here the menu itself, and the new item goes after File, at
  // index 1.
  auto* top = dynamic_cast<TQXMenuItem*>(CreateFormComponent(form, "TQXMenuItem", "Help", "Main", true, 0, 0));
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(menu->Items()->IndexOf(top), 1);
  // The class name is found whatever its case, and an item can be named as parent as well as a
  // menu.
  auto* under = dynamic_cast<TQXMenuItem*>(CreateFormComponent(form, "tqxmenuitem", "Save", "FileItem", true, 0, 0));
  ASSERT_NE(under, nullptr);
  EXPECT_EQ(under->Parent(), file);
  // A plain item made afterwards is not hooked anywhere.
  auto* loose = new TQXMenuItem(form);
  EXPECT_EQ(loose->Parent(), nullptr);
  loose->Free();
}

TEST_F(MenusTest, OwnerDrawingIsDecidedAndMeasured) {
  auto* menu = new TQXPopupMenu(form);
  auto* images = new TQXImageList(form);
  // Two images of 16 by 16 side by side, so index 1 is the last valid one and 5 has no picture.
  TBitmap strip(32, 16);
  images->Add(&strip, nullptr);
  menu->SetQXImages(images);
  TQXMenuItem* plain = Item(menu->Items(), "Plain");
  TQXMenuItem* bad = Item(menu->Items(), "Bad index");
  bad->SetImageIndex(5);
  TQXMenuItem* good = Item(menu->Items(), "Good");
  good->SetImageIndex(1);
  TQXMenuItem* glyph = Item(menu->Items(), "Glyph");
  TBitmap pic(10, 10);
  glyph->SetGlyph(&pic);
  TQXMenuItem* line = Item(menu->Items(), "-");
  TQXMenuItem* empty = Item(menu->Items(), "");
  // Decides for each item whether it is owner drawn. Without a picture that can really be drawn,
  // as with no index or a wrong one, an item is left to the system.
  UpdatePopupItems(menu, 0, true);
  EXPECT_FALSE(plain->OwnerDrawn());
  EXPECT_FALSE(bad->OwnerDrawn());
  EXPECT_TRUE(good->OwnerDrawn());
  EXPECT_TRUE(glyph->OwnerDrawn());

  TBitmap scratch(1, 1);
  TCanvas* c = scratch.Canvas();
  const int space = c->TextWidth(" ");
  // A picture item is 16 for the image, 15, the text and 7 wide, and 16 + 3 = 19 high. An empty
  // caption is measured as one space. A separator has no room for an image and is 8 high.
  struct Case {
    TQXMenuItem* item;
    int width, height;
  } cases[] = {
      {line, -2 + c->TextWidth("-") + 7, 5 + 3},
      {empty, 16 + 15 + space + 7, 16 + 3},
      {good, 16 + 15 + c->TextWidth("Good") + 7, 16 + 3},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.item->Caption());
    int w = 0, h = 0;
    k.item->MeasureItem(c, w, h);
    EXPECT_EQ(w, k.width);
    EXPECT_EQ(h, k.height);
  }
  // Once the image list goes, the menu draws without images.
  images->Free();
  // The menu drops its reference when the list is freed, so a later measurement does not reach a
  // dead object.
  EXPECT_EQ(menu->QXImages(), nullptr);
  int w = 0, h = 0;
  glyph->MeasureItem(c, w, h);
  // The glyph is 10 by 10, yet the item keeps the height of a 16-pixel picture.
  EXPECT_EQ(h, 16 + 3);
}

// An owner-drawn pop-up menu, each item drawn as the menu shows it, written to
// build/test-pictures/forms_menu.png to look at.
TEST_F(MenusTest, OwnerDrawnMenuPicture) {
  auto* menu = new TQXPopupMenu(form);
  auto* images = new TQXImageList(form);
  TBitmap strip(48, 16);
  const TColor colours[] = {clRed, clGreen, clBlue};
  for (int i = 0; i < 3; ++i) {
    strip.Canvas()->Brush().SetColor(colours[i]);
    // Each 16-pixel cell gets a 12-pixel square with a margin of 2 on every side. The middle of
    // the first cell is therefore red, which the pixel check after drawing relies on.
    strip.Canvas()->FillRect(Rect(16 * i + 2, 2, 16 * i + 14, 14));
  }
  // White is the mask colour, so white pixels of the strip let the menu's background through.
  images->AddMasked(&strip, clWhite);
  menu->SetQXImages(images);
  TQXMenuItem* open = Item(menu->Items(), "&Open");
  open->SetImageIndex(0);
  open->SetShortCut(ShortCut('O', {ssCtrl}));
  TQXMenuItem* save = Item(menu->Items(), "Save");
  save->SetImageIndex(1);
  Item(menu->Items(), "-");
  TQXMenuItem* check = Item(menu->Items(), "Checked");
  check->SetChecked(true);
  TQXMenuItem* off = Item(menu->Items(), "Disabled");
  off->SetImageIndex(2);
  off->SetEnabled(false);
  UpdatePopupItems(menu, 0, true);

  std::vector<TQXMenuItem*> items;
  int width = 0, height = 0;
  std::vector<int> heights;
  TBitmap measure(1, 1);
  for (int i = 0; i < menu->Items()->Count(); ++i) {
    // The cast holds because every item here was made by Item, the separator included.
    auto* it = static_cast<TQXMenuItem*>(menu->Items()->Items(i));
    int w = 0, h = 0;
    it->MeasureItem(measure.Canvas(), w, h);
    items.push_back(it);
    heights.push_back(h);
    // All rows share the width of the widest item, while their heights add up, since a separator
    // is lower than the others.
    width = std::max(width, w);
    height += h;
  }
  // The 4 extra pixels in height are the margins of 2 above and below the rows.
  TBitmap page(width + 40, height + 4);
  TCanvas* c = page.Canvas();
  c->Brush().SetColor(clMenu);
  c->FillRect(Rect(0, 0, page.GetWidth(), page.GetHeight()));
  int y = 2;
  for (size_t i = 0; i < items.size(); ++i) {
    const bool selected = i == 1;
    // The colours are set on the canvas before DrawItem is called, as an owner-drawn item expects
    // them from its caller. The second item, Save, stands for the selected one.
    c->Brush().SetColor(selected ? clHighlight : clMenu);
    c->Font().SetColor(selected ? clHighlightText : clMenuText);
    items[i]->DrawItem(c, Rect(2, y, page.GetWidth() - 2, y + heights[i]), selected);
    y += heights[i];
  }
  // The image in the first item is drawn where the picture rectangle starts.
  EXPECT_EQ(ColorToRGB(c->GetPixel(2 + 1 + 8, 2 + 1 + 8)), ColorToRGB(clRed));
  QImage img(page.GetWidth(), page.GetHeight(), QImage::Format_RGB32);
  for (int py = 0; py < page.GetHeight(); ++py)
    for (int px = 0; px < page.GetWidth(); ++px) {
      // The colour value keeps red in its lowest byte and blue in the third, while qRgb takes red,
      // green and blue as separate arguments, so the bytes are taken apart.
      const uint32_t rgb = ColorToRGB(c->GetPixel(px, py));
      img.setPixel(px, py, qRgb(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF));
    }
  ASSERT_TRUE(img.save(QString::fromStdString(qx::test::PicturePath("forms_menu.png"))));
}

} // namespace
