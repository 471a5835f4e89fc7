// Bevels: their published shape and style, and what they draw.
#include <gtest/gtest.h>

#include <memory>

#include "ui/bevel.h"
#include "ui/image.h"
#include "ui/splitter.h"
#include "rtl/filer.h"

TEST(Bevel, DefaultsAndStreaming) {
  TBevel bv(nullptr);
  EXPECT_EQ(bv.Width(), 50);
  EXPECT_EQ(bv.Height(), 50);
  EXPECT_EQ(bv.Shape(), bsBox);
  EXPECT_EQ(bv.Style(), bsLowered);
  bv.SetName("Bevel1");
  bv.SetShape(bsTopLine);
  bv.SetStyle(bsRaised);
  TMemoryStream ms;
  WriteComponentToStream(&ms, &bv);
  ms.SetPosition(0);
  TComponent* copy = ReadComponentFromStream(&ms, nullptr);
  auto* b = dynamic_cast<TBevel*>(copy);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Shape(), bsTopLine);
  EXPECT_EQ(b->Style(), bsRaised);
  copy->Free();
}

TEST(Image, PlacementAutoSizeTransparencyAndStreaming) {
  TImage im(nullptr);
  im.SetBounds(0, 0, 100, 60);
  TBitmap bmp(40, 20);
  im.Picture()->SetGraphic(&bmp);
  EXPECT_EQ(im.DestRect(), Rect(0, 0, 40, 20));
  im.SetCenter(true);
  EXPECT_EQ(im.DestRect(), Rect(30, 20, 70, 40));
  im.SetStretch(true); // stretching wins over centring
  EXPECT_EQ(im.DestRect(), Rect(0, 0, 100, 60));
  im.SetTransparent(true);
  EXPECT_TRUE(im.Picture()->GetGraphic()->GetTransparent());
  EXPECT_EQ(im.Width(), 100);
  im.SetAutoSize(true);
  EXPECT_EQ(im.BoundsRect(), Rect(0, 0, 40, 20));
  TBitmap big(64, 48);
  im.Picture()->SetGraphic(&big); // a new picture resizes again and takes the transparency
  EXPECT_EQ(im.BoundsRect(), Rect(0, 0, 64, 48));
  EXPECT_TRUE(im.Picture()->GetGraphic()->GetTransparent());

  im.SetName("Image1");
  im.SetAutoSize(false);
  im.SetBounds(5, 6, 30, 30);
  TMemoryStream ms;
  WriteComponentToStream(&ms, &im);
  ms.SetPosition(0);
  TComponent* copy = ReadComponentFromStream(&ms, nullptr);
  auto* c = dynamic_cast<TImage*>(copy);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Picture()->GetWidth(), 64);
  EXPECT_EQ(c->Picture()->GetHeight(), 48);
  EXPECT_EQ(c->BoundsRect(), Rect(5, 6, 35, 36));
  EXPECT_TRUE(c->Stretch());
  EXPECT_TRUE(c->Center());
  EXPECT_TRUE(c->Transparent());
  copy->Free();
}

TEST(Splitter, DragSizesTheControlBeforeIt) {
  // Freed, not destroyed on the stack: it owns and parents the controls below.
  struct FreeIt {
    void operator()(TComponent* c) const { c->Free(); }
  };
  std::unique_ptr<TPanel, FreeIt> holder(new TPanel(nullptr));
  TPanel& parent = *holder;
  parent.SetBounds(0, 0, 400, 200);
  parent.SetBevelOuter(bvNone);
  auto* left = new TPanel(&parent);
  left->SetParent(&parent);
  left->SetWidth(100);
  left->SetAlign(alLeft);
  auto* sp = new TSplitter(&parent);
  sp->SetParent(&parent);
  sp->SetLeft(150); // lands to the right of the left panel
  auto* rest = new TPanel(&parent);
  rest->SetParent(&parent);
  rest->SetAlign(alClient);
  ASSERT_EQ(sp->Left(), 100);
  EXPECT_EQ(sp->FindControl(), left);

  int moved = 0;
  struct Sink : TObject {
    int* moved;
    int veto = -1;
    void Moved(TObject*) { ++*moved; }
    void CanResize(TObject*, int& NewSize, bool& Accept) {
      if (NewSize == veto) Accept = false;
    }
  } sink;
  sink.moved = &moved;
  sp->OnMoved = TNotifyEvent::Bind<&Sink::Moved>(&sink);
  sp->OnCanResize = TCanResizeEvent::Bind<&Sink::CanResize>(&sink);
  auto drag = [&](int from, int to) {
    sp->Perform(WM_LBUTTONDOWN, MK_LBUTTON, LPARAM((10 << 16) | from));
    sp->Perform(WM_MOUSEMOVE, MK_LBUTTON, LPARAM((10 << 16) | uint16_t(to)));
    sp->Perform(WM_LBUTTONUP, 0, LPARAM((10 << 16) | uint16_t(to)));
  };
  // Each drag: from, to (splitter client x), the left panel's width afterwards.
  struct Case {
    int from, to, width;
  };
  const Case cases[] = {
      {1, 61, 160},   // plain move
      {1, 1000, 367}, // at most what leaves MinSize beyond the splitter: 400 - 3 - 30
      {1, -266, 100},
  };
  for (const Case& c : cases) {
    drag(c.from, c.to);
    EXPECT_EQ(left->Width(), c.width) << c.from << " -> " << c.to;
    EXPECT_EQ(sp->Left(), left->Width());
  }
  EXPECT_EQ(moved, 3);
  sp->SetAutoSnap(false);
  drag(1, -90);
  EXPECT_EQ(left->Width(), 30); // no snapping: held at MinSize
  sink.veto = 80;
  drag(1, 51);
  EXPECT_EQ(left->Width(), 30); // OnCanResize refused
  sp->SetResizeStyle(rsUpdate);
  sink.veto = -1;
  drag(1, 21);
  EXPECT_EQ(left->Width(), 50); // live sizing gives the same result
  EXPECT_EQ(sp->Left(), 50);
  sp->SetAutoSnap(true);
  drag(1, -40);
  EXPECT_EQ(left->Width(), 0); // below half of MinSize: snaps shut
}
