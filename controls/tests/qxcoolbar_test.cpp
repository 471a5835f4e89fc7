// The family's cool bar: what it publishes, its bands of the family's class,
// bands made and freed with their controls, the band rules, the frame, and
// form text.
#include "controls/qxcoolbar.h"

#include <gtest/gtest.h>

#include "controlstest.h"
#include "formstest.h"
#include "ui/stdctrls.h"

using namespace qxcontrols;

namespace {

// The names are compared as a complete list, so a property that is added, dropped or renamed in
// the class fails here until the list is changed with it.
TEST(CoolBar, PublishedListDefaultsAndBandClass) {
  EXPECT_EQ(controlstest::PublishedNames(TQXCoolBar::StaticClass()),
            controlstest::WithBase(
                {"Align",      "AutoSize",       "BandBorderStyle", "Bands",       "Bitmap",     "BorderWidth",
                 "Color",      "DragCursor",     "DragMode",        "EdgeBorders", "EdgeInner",  "EdgeOuter",
                 "Enabled",    "FixedOrder",     "FixedSize",       "Font",        "Images",     "ParentColor",
                 "ParentFont", "ParentShowHint", "PopupMenu",       "ShowHint",    "ShowText",   "Vertical",
                 "Visible",    "OnChange",       "OnClick",         "OnDblClick",  "OnDragDrop", "OnDragOver",
                 "OnEndDrag",  "OnStartDrag",    "OnMouseDown",     "OnMouseMove", "OnMouseUp",  "OnResize"}));
  auto* form = new TForm(nullptr, 0);
  auto* bar = new TQXCoolBar(form);
  bar->SetParent(form);
  EXPECT_EQ(bar->Height(), 75);
  EXPECT_EQ(bar->Align(), alTop);
  EXPECT_EQ(bar->EdgeBorders(), (TEdgeBorders{ebLeft, ebTop, ebRight, ebBottom}));
  TCoolBand* band = bar->Bands()->Add();
  // Add returns the general band type. The cast proves that the collection really makes bands of
  // the family's class, which form text relies on when it reads them back.
  EXPECT_TRUE(dynamic_cast<TQXCoolBand*>(band));
  EXPECT_EQ(band->Width(), 40);
  EXPECT_EQ(band->MinHeight(), 25);
  EXPECT_EQ(band->ImageIndex(), -1);
  EXPECT_TRUE(band->Break());
  form->Free();
}

TEST(CoolBar, BandsFollowTheirControlsAndTheirRules) {
  auto* form = new TForm(nullptr, 0);
  form->SetBounds(0, 0, 400, 200);
  auto* bar = new TQXCoolBar(form);
  bar->SetParent(form);
  form->HandleNeeded();
  // A windowed control put on the bar gets a band that holds it; freeing it frees the band.
  auto* edit = new TEdit(form);
  // Setting the parent is enough; the test never calls Bands()->Add for this control.
  edit->SetParent(bar);
  ASSERT_EQ(bar->Bands()->Count(), 1);
  EXPECT_EQ(bar->Bands()->Items(0)->Control(), edit);
  // The band must go with its control, or it would keep a pointer to a freed edit.
  edit->Free();
  EXPECT_EQ(bar->Bands()->Count(), 0);

  // FixedSize clears Break; a horizontal-only band is not visible while the bar stands upright.
  TCoolBand* band = bar->Bands()->Add();
  band->SetFixedSize(true);
  EXPECT_FALSE(band->Break());
  band->SetHorizontalOnly(true);
  EXPECT_TRUE(band->Visible());
  // The alignment sets the direction: alLeft makes the bar vertical, and alTop makes it horizontal
  // again.
  bar->SetAlign(alLeft);
  EXPECT_TRUE(bar->Vertical());
  // Visible changes here although nobody set it. It also depends on HorizontalOnly and the bar's
  // direction, so it comes back by itself once the bar lies flat.
  EXPECT_FALSE(band->Visible());
  bar->SetAlign(alTop);
  EXPECT_FALSE(bar->Vertical());
  EXPECT_TRUE(band->Visible());
  form->Free();
}

// The order of two notifications is tested: the designer's counter must already have gone up when
// the bar's OnChange runs.
TEST(CoolBar, ABandDraggedInTheDesignerTellsTheDesignerFirst) {
  auto* form = new TForm(nullptr, 0);
  form->SetBounds(0, 0, 420, 200);
  formstest::TCountingDesigner designer;
  form->SetDesigner(&designer);
  auto* bar = new TQXCoolBar(form);
  bar->SetParent(form);
  TCoolBand* a = bar->Bands()->Add();
  a->SetWidth(100);
  TCoolBand* b = bar->Bands()->Add();
  b->SetWidth(100);
  // Without a break the second band stays in the first one's row, so dragging its left edge
  // changes the width of the first.
  b->SetBreak(false);
  form->SetDesigning(true);
  std::vector<int> seen;
  // Keeps the designer's counter as it stood during each OnChange. The size of the list gives the
  // number of calls, and the values give the order.
  struct TSink : TObject {
    formstest::TCountingDesigner* designer;
    std::vector<int>* seen;
    void Changed(TObject*) { seen->push_back(designer->modified); }
  } sink;
  sink.designer = &designer;
  sink.seen = &seen;
  bar->OnChange = TNotifyEvent::Bind<&TSink::Changed>(&sink);
  // Taken after the set-up, so that only the drag can account for a higher count.
  const int before = designer.modified;
  const TRect g = b->BandRect();
  // Three pixels into the band is its grip. The pointer then moves from +3 to +43, which is 40
  // pixels, and the first band grows from 100 to 140.
  bar->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(g.Left + 3, g.Top + 5));
  bar->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(g.Left + 43, g.Top + 5));
  bar->Perform(WM_LBUTTONUP, 0, MAKELPARAM(g.Left + 43, g.Top + 5));
  EXPECT_EQ(a->Width(), 140);
  ASSERT_EQ(seen.size(), 1u) << "OnChange once";
  EXPECT_GT(seen[0], before) << "the designer heard of it before OnChange ran";
  form->SetDesigning(false);
  // The designer is a local object, so the form lets go of it before being freed.
  form->SetDesigner(nullptr);
  form->Free();
}

TEST(CoolBar, FormTextKeepsBandsTheirControlsAndTheFrame) {
  auto* form = new TForm(nullptr, 0);
  form->SetName("Form1");
  auto* bar = new TQXCoolBar(form);
  bar->SetName("CoolBar1");
  bar->SetParent(form);
  bar->SetBorderWidth(3);
  bar->SetFixedOrder(true);
  auto* edit = new TEdit(form);
  edit->SetName("Edit1");
  // This already makes band 0, which is why Items(0) can be used on the next line and Add below
  // gives the second band.
  edit->SetParent(bar);
  bar->Bands()->Items(0)->SetText("Find");
  TCoolBand* second = bar->Bands()->Add();
  second->SetText("Empty");
  second->SetWidth(120);
  second->SetHorizontalOnly(true);
  const std::string text = controlstest::FormText(form);
  // ImageIndex was never set here, yet its starting value -1 is expected in the text: it is stored
  // even when unchanged.
  for (const char* line :
       {"object CoolBar1: TQXCoolBar", "BorderWidth = 3", "FixedOrder = True", "Bands = <", "Control = Edit1",
        "Text = 'Find'", "Text = 'Empty'", "Width = 120", "HorizontalOnly = True", "ImageIndex = -1"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  form->Free();

  // The first form is gone by now, so the band's control can only be found by its name, "Edit1",
  // among the components of the copy.
  auto* copy = new TForm(nullptr, 0);
  controlstest::ReadFormText(text, copy);
  auto* back = dynamic_cast<TQXCoolBar*>(copy->FindComponent("CoolBar1"));
  ASSERT_TRUE(back);
  ASSERT_EQ(back->Bands()->Count(), 2);
  EXPECT_TRUE(dynamic_cast<TQXCoolBand*>(back->Bands()->Items(1)));
  EXPECT_EQ(back->Bands()->Items(0)->Control(), copy->FindComponent("Edit1"));
  EXPECT_EQ(back->Bands()->Items(1)->Text(), "Empty");
  EXPECT_EQ(back->Bands()->Items(1)->Width(), 120);
  EXPECT_EQ(back->BorderWidth(), 3);
  EXPECT_TRUE(back->FixedOrder());
  copy->Free();
}

TEST(CoolBar, BackgroundBitmapsTravelWithTheForm) {
  // Paints a 4 by 4 picture with columns 0 and 1 in the first colour and 2 and 3 in the second.
  // One pixel from either half is then enough to tell the pictures apart after reading.
  auto stripes = [](TBitmap& B, TColor Left, TColor Right) {
    B.SetSize(4, 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) B.Canvas()->SetPixel(x, y, x < 2 ? Left : Right);
  };
  auto* form = new TForm(nullptr, 0);
  form->SetName("Form1");
  auto* bar = new TQXCoolBar(form);
  bar->SetName("CoolBar1");
  bar->SetParent(form);
  bar->Bands()->Add()->SetText("Shared");
  TCoolBand* own = bar->Bands()->Add();
  own->SetText("Own");
  TBitmap shared, mine;
  stripes(shared, clRed, clYellow);
  stripes(mine, clBlue, clLime);
  bar->SetBitmap(&shared);
  own->SetBitmap(&mine);
  // Giving a band a picture turns off its use of the bar's, with no separate call.
  EXPECT_FALSE(own->ParentBitmap()) << "a bitmap of its own";
  const std::string text = controlstest::FormText(form);
  // The bar's picture and the second band's; the first band takes the bar's and stores none.
  size_t first = text.find("Bitmap.Data"), second = text.find("Bitmap.Data", first + 1);
  EXPECT_NE(first, std::string::npos) << text;
  EXPECT_NE(second, std::string::npos) << text;
  // Two finds and no third: a stored copy for the first band would show up here as a third
  // picture.
  EXPECT_EQ(text.find("Bitmap.Data", second + 1), std::string::npos) << text;
  EXPECT_NE(text.find("ParentBitmap = False"), std::string::npos);
  form->Free();

  auto* copy = new TForm(nullptr, 0);
  copy->SetBounds(0, 0, 300, 120);
  controlstest::ReadFormText(text, copy);
  auto* back = dynamic_cast<TQXCoolBar*>(copy->FindComponent("CoolBar1"));
  ASSERT_TRUE(back);
  ASSERT_EQ(back->Bands()->Count(), 2);
  EXPECT_EQ(back->Bitmap()->GetWidth(), 4);
  // Column 3 lies in the right half, so yellow identifies the bar's picture; the band's own one
  // has blue at column 0.
  EXPECT_EQ(back->Bitmap()->Canvas()->GetPixel(3, 0), ColorToRGB(clYellow));
  TCoolBand* b1 = back->Bands()->Items(1);
  EXPECT_FALSE(b1->ParentBitmap());
  EXPECT_EQ(b1->Bitmap()->Canvas()->GetPixel(0, 0), ColorToRGB(clBlue));
  // The first band must still follow the bar after reading, as nothing was stored that gives it a
  // picture of its own.
  EXPECT_TRUE(back->Bands()->Items(0)->ParentBitmap());
  copy->Free();
}

} // namespace
