// Owner-drawn list box items: drawing and measuring go to the parent as WM_DRAWITEM and
// WM_MEASUREITEM and come back to the list box, which calls OnDrawItem and OnMeasureItem.
#include <QImage>
#include <QWidget>

#include "qtevents.h"
#include "qtmenus.h"
#include "ui/stdctrls.h"
#include "uitest.h"

namespace {
struct TDrawSink : TObject {
  std::vector<std::string> log;
  std::vector<int> heights;
  void Draw(TObject* s, int i, TRect r, TOwnerDrawState st) {
    auto* lb = static_cast<TListBox*>(s);
    log.push_back(std::to_string(i) + (st.Contains(odSelected) ? "S" : "") + "@" + std::to_string(r.Top) + "-" +
                  std::to_string(r.Bottom));
    static const TColor colours[] = {clRed, clLime, clBlue};
    lb->Canvas()->Brush().SetColor(colours[i % 3]);
    lb->Canvas()->FillRect(r);
  }
  void Measure(TObject*, int i, int& h) {
    if (size_t(i) < heights.size()) h = heights[size_t(i)];
  }
};

// Counts the owner-draw messages that reach the parent; may keep them for itself.
struct TParentSpy {
  TWinControl* parent;
  std::function<void(TMessage&)> old;
  int draws = 0, measures = 0;
  bool swallow = false;
  explicit TParentSpy(TWinControl* p) : parent(p), old(p->WindowProc) {
    p->WindowProc = [this](TMessage& m) {
      if (m.Msg == WM_DRAWITEM) {
        ++draws;
        auto* d = reinterpret_cast<TDrawItemStruct*>(m.LParam);
        EXPECT_EQ(d->CtlType, UINT(ODT_LISTBOX));
        EXPECT_NE(d->hDC, nullptr);
        if (swallow) return;
      }
      if (m.Msg == WM_MEASUREITEM) ++measures;
      old(m);
    };
  }
  ~TParentSpy() { parent->WindowProc = old; }
};

TListBox* MakeList(TFormFixture& f, TDrawSink& sink, TListBoxStyle style) {
  auto* lb = new TListBox(f.form);
  lb->SetBounds(10, 10, 120, 100);
  lb->SetParent(f.form);
  lb->SetStyle(style);
  for (const char* s : {"one", "two", "three"}) lb->Items()->Add(s);
  lb->OnDrawItem = TDrawItemEvent::Bind<&TDrawSink::Draw>(&sink);
  lb->OnMeasureItem = TMeasureItemEvent::Bind<&TDrawSink::Measure>(&sink);
  return lb;
}

TColor At(const QImage& img, int x, int y) {
  QColor c = img.pixelColor(x, y);
  return RGB(c.red(), c.green(), c.blue());
}
} // namespace

TEST(OwnerDraw, FixedItemsAreDrawnThroughTheParent) {
  TFormFixture f;
  TDrawSink sink;
  TListBox* lb = MakeList(f, sink, lbOwnerDrawFixed);
  lb->SetItemHeight(20);
  lb->SetItemIndex(1);
  f.form->Show();
  TParentSpy spy(f.form);
  QImage img = WidgetOf(lb)->grab().toImage();
  EXPECT_EQ(spy.draws, 3);
  EXPECT_EQ(sink.log, (std::vector<std::string>{"0@2-22", "1S@22-42", "2@42-62"}));
  EXPECT_EQ(At(img, 50, 10), clRed);
  EXPECT_EQ(At(img, 50, 30), clLime);
  EXPECT_EQ(At(img, 50, 50), clBlue);
  EXPECT_EQ(spy.measures, 0); // fixed heights are not asked for

  // A parent that draws the items itself keeps them from the list box.
  sink.log.clear();
  spy.swallow = true;
  WidgetOf(lb)->grab();
  EXPECT_TRUE(sink.log.empty());
  EXPECT_EQ(spy.draws, 6);
}

TEST(OwnerDraw, VariableItemsAreMeasuredOnce) {
  TFormFixture f;
  TDrawSink sink;
  sink.heights = {10, 30, 20};
  TListBox* lb = MakeList(f, sink, lbOwnerDrawVariable);
  f.form->Show();
  TParentSpy spy(f.form);
  struct Case {
    int index;
    int top, bottom;
  };
  const Case rects[] = {{0, 2, 12}, {1, 12, 42}, {2, 42, 62}};
  for (const Case& c : rects) {
    TRect r = lb->ItemRect(c.index);
    EXPECT_EQ(r.Top, c.top) << c.index;
    EXPECT_EQ(r.Bottom, c.bottom) << c.index;
  }
  EXPECT_EQ(spy.measures, 3);
  struct Hit {
    int y, item;
  };
  for (const Hit& h : {Hit{5, 0}, Hit{11, 0}, Hit{12, 1}, Hit{41, 1}, Hit{42, 2}, Hit{61, 2}, Hit{70, -1}})
    EXPECT_EQ(lb->ItemAtPos(Point(20, h.y), true), h.item) << h.y;
  QImage img = WidgetOf(lb)->grab().toImage();
  EXPECT_EQ(spy.measures, 3); // painting uses the measured heights
  EXPECT_EQ(At(img, 50, 30), clLime);
  EXPECT_EQ(At(img, 50, 50), clBlue);
  // New items are measured again.
  sink.heights = {5, 5, 5, 5};
  lb->Items()->Add("four");
  EXPECT_EQ(lb->ItemRect(3).Top, 17);
  EXPECT_EQ(spy.measures, 7);
  // A standard list box never asks its parent.
  lb->SetStyle(lbStandard);
  sink.log.clear();
  WidgetOf(lb)->grab();
  EXPECT_EQ(spy.measures, 7);
  EXPECT_TRUE(sink.log.empty());
}

TEST(OwnerDraw, ComboBoxEditAreaThroughTheParent) {
  TFormFixture f;
  TDrawSink sink;
  auto* cb = new TComboBox(f.form);
  cb->SetBounds(10, 120, 150, 24);
  cb->SetParent(f.form);
  for (const char* s : {"one", "two", "three"}) cb->Items()->Add(s);
  cb->OnDrawItem = TDrawItemEvent::Bind<&TDrawSink::Draw>(&sink);
  f.form->Show();
  std::vector<UINT> states;
  auto old = f.form->WindowProc;
  f.form->WindowProc = [&](TMessage& m) {
    if (m.Msg == WM_DRAWITEM) {
      auto* d = reinterpret_cast<TDrawItemStruct*>(m.LParam);
      EXPECT_EQ(d->CtlType, UINT(ODT_COMBOBOX));
      states.push_back(d->itemState);
    }
    old(m);
  };
  // A plain combo box draws its text itself.
  cb->SetItemIndex(2);
  WidgetOf(cb)->grab();
  EXPECT_TRUE(states.empty());
  cb->SetStyle(csOwnerDrawFixed);
  cb->SetItemIndex(2);
  QImage img = WidgetOf(cb)->grab().toImage();
  ASSERT_EQ(states.size(), 1u);
  EXPECT_TRUE(states[0] & ODS_COMBOBOXEDIT);
  EXPECT_EQ(sink.log.size(), 1u);
  EXPECT_EQ(sink.log[0].substr(0, 1), "2");
  EXPECT_EQ(At(img, 20, 12), clBlue); // the handler's colour for item 2
  // Nothing chosen: nothing to draw.
  cb->SetItemIndex(-1);
  WidgetOf(cb)->grab();
  EXPECT_EQ(states.size(), 1u);
  f.form->WindowProc = old;

  // A picture of the owner-drawn controls for a person to look at.
  auto* lb = MakeList(f, sink, lbOwnerDrawFixed);
  lb->SetItemHeight(18);
  cb->SetItemIndex(1);
  QImage shot = WidgetOf(f.form)->grab().toImage();
  EXPECT_TRUE(shot.save(QString::fromStdString(qx::test::PicturePath("ui_misc.png"))));
}

TEST(OwnerDraw, MenuItemsPaintTheirPictures) {
  TComponent owner(nullptr);
  TPopupMenu menu(&owner);
  TMenuItem* drawn = NewItem("Drawn", 0, false, true, nullptr, 0, "mnuDrawn");
  TMenuItem* plain = NewItem("Plain", 0, false, true, nullptr, 0, "mnuPlain");
  menu.Items()->Add(drawn);
  menu.Items()->Add(plain);
  struct Painter : TObject {
    int measured = 0, painted = 0;
    void Measure(TObject*, TCanvas*, int& w, int& h) {
      ++measured;
      w = 24;
      h = 12;
    }
    void Draw(TObject* s, TCanvas* c, TRect r, bool) {
      ++painted;
      EXPECT_EQ(r.Width(), 24);
      EXPECT_EQ(r.Height(), 12);
      c->Brush().SetColor(static_cast<TMenuItem*>(s)->Caption() == "Drawn" ? clRed : clLime);
      c->FillRect(Rect(0, 0, 12, 12));
    }
  } painter;
  for (TMenuItem* it : {drawn, plain}) {
    it->OnMeasureItem = TMenuMeasureItemEvent::Bind<&Painter::Measure>(&painter);
    it->OnDrawItem = TMenuDrawItemEvent::Bind<&Painter::Draw>(&painter);
  }
  TBitmap pic;
  // Without OwnerDraw on the menu the handlers are not asked.
  EXPECT_FALSE(OwnerDrawnPicture(drawn, pic));
  menu.SetOwnerDraw(true);
  ASSERT_TRUE(OwnerDrawnPicture(drawn, pic));
  EXPECT_EQ(pic.GetWidth(), 24);
  EXPECT_EQ(pic.GetHeight(), 12);
  EXPECT_EQ(pic.Canvas()->GetPixel(5, 5), clRed);
  EXPECT_EQ(pic.Canvas()->GetPixel(20, 5), ColorToRGB(clMenu));
  // The Qt menu item shows the painted picture as its icon.
  QMenu qm;
  QtFillMenu(&qm, &menu, {drawn, plain});
  ASSERT_EQ(qm.actions().size(), 2);
  QImage icon = qm.actions()[0]->icon().pixmap(24, 12).toImage();
  EXPECT_EQ(icon.pixelColor(5, 5), QColor(Qt::red));
  EXPECT_EQ(qm.actions()[1]->icon().pixmap(24, 12).toImage().pixelColor(5, 5), QColor(Qt::green));
  EXPECT_GE(painter.painted, 3);
  EXPECT_EQ(painter.measured, painter.painted);
  // An item without a draw handler keeps the plain look.
  plain->OnDrawItem = nullptr;
  EXPECT_FALSE(OwnerDrawnPicture(plain, pic));
}

namespace {
// An item class that draws itself, as derived menu items do.
class TSelfDrawnItem : public TMenuItem {
 public:
  using TMenuItem::TMenuItem;
  void MeasureItem(TCanvas*, int& w, int& h) override {
    w = 20;
    h = 10;
  }
  void DrawItem(TCanvas* c, TRect r, bool) override {
    c->Brush().SetColor(clNavy);
    c->FillRect(r);
  }
};
} // namespace

TEST(OwnerDraw, ItemsMarkedOwnerDrawnDrawThemselves) {
  TComponent owner(nullptr);
  TPopupMenu menu(&owner);
  auto* item = new TSelfDrawnItem(&owner);
  item->SetCaption("Self");
  menu.Items()->Add(item);
  TBitmap pic;
  EXPECT_FALSE(OwnerDrawnPicture(item, pic)); // not marked, menu not owner-drawn
  item->SetOwnerDrawn(true);
  ASSERT_TRUE(OwnerDrawnPicture(item, pic));
  EXPECT_EQ(pic.GetWidth(), 20);
  EXPECT_EQ(pic.GetHeight(), 10);
  EXPECT_EQ(pic.Canvas()->GetPixel(10, 5), clNavy);
  // Separators are never drawn by the program.
  TMenuItem* line = NewLine();
  menu.Items()->Add(line);
  line->SetOwnerDrawn(true);
  EXPECT_FALSE(OwnerDrawnPicture(line, pic));
}
