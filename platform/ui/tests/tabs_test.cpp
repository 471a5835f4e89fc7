// Tab set, notebook and header: selection through events, page switching, section sizing,
// streaming; and a picture of a form with a string grid, a header, a tab set and a notebook.
#include <gtest/gtest.h>

#include <memory>

#include "ui/notebook.h"
#include "ui/header.h"
#include "ui/grids.h"
#include "qtevents.h"
#include "rtl/filer.h"
#include "rtl/formtext.h"
#include "ui/stdctrls.h"
#include "ui/tabs.h"
#include "uitest.h"

namespace {
struct FreeComponent {
  void operator()(TComponent* c) const {
    if (c) c->Free();
  }
};
template <class T>
T* RoundTrip(T* c) {
  TMemoryStream ms;
  WriteComponentToStream(&ms, c);
  ms.SetPosition(0);
  return dynamic_cast<T*>(ReadComponentFromStream(&ms, nullptr));
}
LPARAM Pt(int x, int y) { return LPARAM((y << 16) | (x & 0xFFFF)); }
struct Sink : TObject {
  std::vector<std::string> log;
  int refuse = -2;
  void Change(TObject*, int NewTab, bool& Allow) {
    log.push_back("change " + std::to_string(NewTab));
    Allow = NewTab != refuse;
  }
  void Click(TObject*) { log.push_back("click"); }
  void Page(TObject*) { log.push_back("page"); }
  void Measure(TObject*, int Index, int& W) { W = 30 + Index; }
  void Draw(TObject*, TCanvas*, TRect, int Index, bool Selected) {
    log.push_back("draw " + std::to_string(Index) + (Selected ? "*" : ""));
  }
  void Sizing(TObject*, int S, int W) { log.push_back("sizing " + std::to_string(S) + " " + std::to_string(W)); }
  void Sized(TObject*, int S, int W) { log.push_back("sized " + std::to_string(S) + " " + std::to_string(W)); }
};
} // namespace

TEST(TabSet, SelectionAsksOnChangeAndClicks) {
  std::unique_ptr<TTabSet, FreeComponent> ts(new TTabSet(nullptr));
  ts->SetBounds(0, 0, 400, 21);
  for (const char* t : {"One", "Two", "Three"}) ts->Tabs()->Add(t);
  EXPECT_EQ(ts->TabIndex(), -1);
  Sink s;
  ts->OnChange = TTabChangeEvent::Bind<&Sink::Change>(&s);
  ts->OnClick = TNotifyEvent::Bind<&Sink::Click>(&s);
  ts->SetTabIndex(1);
  EXPECT_EQ(ts->TabIndex(), 1);
  s.refuse = 2;
  ts->SetTabIndex(2);
  EXPECT_EQ(ts->TabIndex(), 1);
  EXPECT_THROW(ts->SetTabIndex(3), EListError);
  EXPECT_EQ(s.log, (std::vector<std::string>{"change 1", "click", "change 2"}));
  s.log.clear();
  s.refuse = -2;
  // A click on a tab selects it; tabs sit side by side from the start margin.
  TRect r0 = ts->ItemRect(0), r2 = ts->ItemRect(2);
  EXPECT_EQ(r0.Left, 5);
  EXPECT_EQ(ts->ItemRect(1).Left, r0.Right);
  ts->Perform(WM_LBUTTONDOWN, MK_LBUTTON, Pt(r2.Left + 3, 5));
  ts->Perform(WM_LBUTTONUP, 0, Pt(r2.Left + 3, 5));
  EXPECT_EQ(ts->TabIndex(), 2);
  EXPECT_EQ(ts->ItemAtPos(Point(r0.Left + 2, 4)), 0);
  EXPECT_EQ(ts->ItemAtPos(Point(399, 4)), -1);
  ts->SelectNext(true); // wraps to the first
  EXPECT_EQ(ts->TabIndex(), 0);
  ts->SelectNext(false);
  EXPECT_EQ(ts->TabIndex(), 2);
  ts->Tabs()->Delete(2); // the selection goes with its tab
  EXPECT_EQ(ts->TabIndex(), 1);
}

TEST(TabSet, ScrollsTabsThatDoNotFitAndMeasuresOwnerDrawnTabs) {
  std::unique_ptr<TTabSet, FreeComponent> ts(new TTabSet(nullptr));
  Sink s;
  ts->SetStyle(tsOwnerDraw);
  ts->OnMeasureTab = TMeasureTabEvent::Bind<&Sink::Measure>(&s);
  for (int i = 0; i < 8; ++i) ts->Tabs()->Add("T" + std::to_string(i));
  // Tabs of 30, 31, ... pixels; 200 pixels less margins and the scroller hold 5 of them.
  ts->SetBounds(0, 0, 200, 21);
  EXPECT_EQ(ts->ItemRect(1), (TRect{35, 0, 66, 20}));
  EXPECT_TRUE(ts->ScrollerShown());
  EXPECT_EQ(ts->VisibleTabs(), 5);
  EXPECT_TRUE(IsRectEmpty(ts->ItemRect(6)));
  ts->SetTabIndex(6); // the chosen tab is scrolled into view
  EXPECT_GT(ts->FirstIndex(), 0);
  EXPECT_FALSE(IsRectEmpty(ts->ItemRect(6)));
  const int first = ts->FirstIndex();
  TRect sc = ts->ScrollerRect();
  ts->Perform(WM_LBUTTONDOWN, MK_LBUTTON, Pt(sc.Left + 2, sc.Top + 3)); // left arrow
  ts->Perform(WM_LBUTTONUP, 0, Pt(sc.Left + 2, sc.Top + 3));
  EXPECT_EQ(ts->FirstIndex(), first - 1);
  ts->SetAutoScroll(false);
  ts->SetFirstIndex(0);
  ts->SetWidth(1000);
  EXPECT_FALSE(ts->ScrollerShown());
  EXPECT_EQ(ts->VisibleTabs(), 8);
}

TEST(TabSet, OwnerDrawnTabsAreDrawnByTheirEvent) {
  TFormFixture f;
  auto* ts = new TTabSet(f.form);
  ts->SetBounds(0, 0, 300, 21);
  ts->SetParent(f.form);
  for (const char* t : {"A", "B", "C"}) ts->Tabs()->Add(t);
  ts->SetTabIndex(1);
  Sink s;
  ts->OnDrawTab = TDrawTabEvent::Bind<&Sink::Draw>(&s);
  f.form->Show();
  (void)WidgetOf(f.form)->grab();
  EXPECT_TRUE(s.log.empty()); // the standard style draws its own tabs
  ts->SetStyle(tsOwnerDraw);
  (void)WidgetOf(f.form)->grab();
  ASSERT_GE(s.log.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(s.log.begin(), s.log.begin() + 3),
            (std::vector<std::string>{"draw 0", "draw 1*", "draw 2"}));
}

TEST(TabSet, Streams) {
  std::unique_ptr<TTabSet, FreeComponent> ts(new TTabSet(nullptr));
  ts->SetName("TabSet1");
  for (const char* t : {"Alpha", "Beta"}) ts->Tabs()->Add(t);
  ts->SetTabIndex(1);
  ts->SetSelectedColor(clYellow);
  ts->SetDitherBackground(false);
  ts->SetTabHeight(24);
  {
    TMemoryStream ms;
    WriteComponentToStream(&ms, ts.get());
    std::string text =
        qx::rtl::ObjectBinaryToText(std::string(static_cast<const char*>(ms.Memory()), size_t(ms.Size())));
    EXPECT_NE(text.find("SelectedColor = clYellow"), std::string::npos) << text;
  }
  std::unique_ptr<TTabSet, FreeComponent> copy(RoundTrip(ts.get()));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->Tabs()->Count(), 2);
  EXPECT_EQ(copy->Tabs()->Get(1), "Beta");
  EXPECT_EQ(copy->TabIndex(), 1);
  EXPECT_EQ(copy->SelectedColor(), clYellow);
  EXPECT_FALSE(copy->DitherBackground());
  EXPECT_EQ(copy->TabHeight(), 24);
}

TEST(Notebook, PagesSwitchAndFollowTheList) {
  TFormFixture f;
  auto* nb = new TNotebook(f.form);
  nb->SetBounds(0, 0, 200, 100);
  nb->SetParent(f.form);
  ASSERT_EQ(nb->Pages()->Count(), 1); // a new notebook has one page
  EXPECT_EQ(nb->ActivePage(), "Default");
  nb->Pages()->Put(0, "First");
  nb->Pages()->Add("Second");
  nb->Pages()->Add("Third");
  EXPECT_EQ(nb->PageIndex(), 0);
  Sink s;
  nb->OnPageChanged = TNotifyEvent::Bind<&Sink::Page>(&s);
  TPage* second = nb->Page(1);
  EXPECT_EQ(nb->Pages()->Objects(1), second);
  auto* edit = new TEdit(f.form);
  edit->SetParent(nb->Page(0));
  f.form->Show();
  edit->SetFocus();
  nb->SetActivePage("second"); // captions match without regard to case
  EXPECT_EQ(nb->PageIndex(), 1);
  EXPECT_TRUE(second->Visible());
  EXPECT_FALSE(nb->Page(0)->Visible());
  EXPECT_EQ(second->Align(), alClient);
  EXPECT_NE(f.form->ActiveControl(), edit); // the focus left the hidden page
  nb->SetPageIndex(7);                      // out of range: nothing happens
  nb->SetPageIndex(1);                      // unchanged: no event
  EXPECT_EQ(s.log, (std::vector<std::string>{"page"}));
  nb->Pages()->Move(1, 2); // the shown page keeps showing at its new place
  EXPECT_EQ(nb->PageIndex(), 2);
  EXPECT_EQ(nb->ActivePage(), "Second");
  nb->Pages()->Delete(2); // the shown page goes: the first one shows
  EXPECT_EQ(nb->PageIndex(), 0);
  EXPECT_TRUE(nb->Page(0)->Visible());
  EXPECT_EQ(nb->Pages()->Count(), 2);
  EXPECT_EQ(nb->Pages()->Text(), "First\r\nThird\r\n");
  nb->Pages()->Delete(0);
  EXPECT_EQ(nb->ActivePage(), "Third");
}

TEST(Notebook, StreamsPagesAsChildrenWithTheirControls) {
  TFormFixture f;
  TForm* form = f.form;
  form->SetName("NotebookForm");
  auto* nb = new TNotebook(form);
  nb->SetName("Notebook1");
  nb->SetParent(form);
  nb->Pages()->SetText("General\r\nDetails\r\nNotes");
  auto* edit = new TEdit(form);
  edit->SetName("Edit1");
  edit->SetParent(nb->Page(1));
  nb->SetPageIndex(1);
  // The form is written whole: the pages inside the notebook, the edit inside its page.
  TMemoryStream ms;
  WriteComponentToStream(&ms, form);
  std::string text = qx::rtl::ObjectBinaryToText(std::string(static_cast<const char*>(ms.Memory()), size_t(ms.Size())));
  EXPECT_NE(text.find("object TPage\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Caption = 'Details'"), std::string::npos);
  EXPECT_NE(text.find("object Edit1: TEdit"), std::string::npos);
  EXPECT_EQ(text.find("Pages"), std::string::npos);
  EXPECT_EQ(text.find("ActivePage"), std::string::npos);
  ms.SetPosition(0);
  f.form->Free(); // the copy takes the form's name
  f.form = nullptr;
  std::unique_ptr<TForm, FreeComponent> host(new TForm(Application, 0));
  {
    TReader r(&ms);
    r.ReadRootComponent(host.get());
  }
  auto* copy = dynamic_cast<TNotebook*>(host->FindComponent("Notebook1"));
  ASSERT_TRUE(copy);
  ASSERT_EQ(copy->Pages()->Count(), 3); // the image's pages replace the default one
  EXPECT_EQ(copy->Pages()->Get(0), "General");
  EXPECT_EQ(copy->PageIndex(), 1);
  EXPECT_TRUE(copy->Page(1)->Visible());
  EXPECT_FALSE(copy->Page(0)->Visible());
  ASSERT_EQ(copy->Page(1)->ControlCount(), 1);
  EXPECT_EQ(copy->Page(1)->Controls(0)->Name(), "Edit1");
  EXPECT_EQ(copy->Page(1)->Controls(0)->Owner(), host.get());
  EXPECT_EQ(copy->Page(0)->Owner(), copy);
}

TEST(Header, SectionsSizeByDraggingTheirEdges) {
  std::unique_ptr<THeader, FreeComponent> h(new THeader(nullptr));
  h->SetBounds(0, 0, 300, 20);
  for (const char* t : {"Name", "Size", "Date"}) h->Sections()->Add(t);
  h->SetSectionWidth(0, 80);
  EXPECT_EQ(h->SectionWidth(1), THeader::DefaultSectionWidth);
  EXPECT_THROW(h->SectionWidth(3), EListError);
  Sink s;
  h->OnSizing = TSectionEvent::Bind<&Sink::Sizing>(&s);
  h->OnSized = TSectionEvent::Bind<&Sink::Sized>(&s);
  EXPECT_EQ(h->SectionEdgeAt(81), 0);
  EXPECT_EQ(h->SectionEdgeAt(144), 1);
  EXPECT_EQ(h->SectionEdgeAt(100), -1);
  // Grab section 1's right edge (x = 144) one pixel inside and drag it 30 pixels right.
  h->Perform(WM_LBUTTONDOWN, MK_LBUTTON, Pt(143, 5));
  h->Perform(WM_MOUSEMOVE, MK_LBUTTON, Pt(160, 5));
  h->Perform(WM_LBUTTONUP, 0, Pt(173, 5));
  EXPECT_EQ(h->SectionWidth(1), 94);
  EXPECT_EQ(s.log, (std::vector<std::string>{"sizing 1 81", "sizing 1 94", "sized 1 94"}));
  // Dragging past the section's start gives it no width, not a negative one.
  h->Perform(WM_LBUTTONDOWN, MK_LBUTTON, Pt(174, 5));
  h->Perform(WM_LBUTTONUP, 0, Pt(50, 5));
  EXPECT_EQ(h->SectionWidth(1), 0);
  // Without AllowResize nothing sizes.
  h->SetAllowResize(false);
  s.log.clear();
  h->Perform(WM_LBUTTONDOWN, MK_LBUTTON, Pt(80, 5));
  h->Perform(WM_LBUTTONUP, 0, Pt(150, 5));
  EXPECT_TRUE(s.log.empty());
  EXPECT_EQ(h->SectionWidth(0), 80);

  h->SetName("Header1");
  std::unique_ptr<THeader, FreeComponent> copy(RoundTrip(h.get()));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->Sections()->Text(), "Name\r\nSize\r\nDate\r\n");
  EXPECT_EQ(copy->SectionWidth(0), 80);
  EXPECT_EQ(copy->SectionWidth(1), 0);
  EXPECT_EQ(copy->SectionWidth(2), THeader::DefaultSectionWidth);
  EXPECT_FALSE(copy->AllowResize());
}

TEST(Showcase, FormWithGridHeaderTabSetAndNotebook) {
  TFormFixture f(428, 360);
  TForm* form = f.form;
  form->SetCaption("Grids");
  auto* header = new THeader(form);
  header->SetBounds(8, 8, 404, 22);
  for (const char* t : {"Article", "Quantity", "Price"}) header->Sections()->Add(t);
  header->SetSectionWidth(0, 150);
  header->SetSectionWidth(1, 100);
  header->SetParent(form);
  auto* grid = new TStringGrid(form);
  grid->SetBounds(8, 36, 404, 150);
  grid->SetColCount(4);
  grid->SetRowCount(8);
  grid->SetColWidths(1, 120);
  const char* rows[][3] = {
      {"Article", "Qty", "Price"}, {"Bolts", "120", "0.10"}, {"Nuts", "300", "0.05"}, {"Washers", "75", "0.02"}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) grid->SetCells(c + 1, r, rows[r][c]);
  for (int r = 1; r < 8; ++r) grid->SetCells(0, r, std::to_string(r));
  grid->SetParent(form);
  grid->SetSelection(TGridRect{1, 2, 2, 3});
  auto* nb = new TNotebook(form);
  nb->SetBounds(8, 194, 404, 100);
  nb->SetParent(form);
  nb->Pages()->SetText("Orders\r\nStock");
  auto* label = new TLabel(form);
  label->SetCaption("Stock page: three articles below the reorder level.");
  label->SetBounds(10, 10, 380, 17);
  label->SetParent(nb->Page(1));
  nb->SetPageIndex(1);
  auto* tabs = new TTabSet(form);
  tabs->SetBounds(8, 298, 404, 21);
  tabs->Tabs()->SetText("Orders\r\nStock\r\nCustomers");
  tabs->SetTabIndex(1);
  tabs->SetParent(form);
  form->Show();
  QWidget* w = WidgetOf(form);
  ASSERT_NE(w, nullptr);
  QImage shot = w->grab().toImage();
  QString path = QString::fromStdString(qx::test::PicturePath("ui_grids.png"));
  EXPECT_TRUE(shot.save(path));
  // The grid's selected cells were painted in the highlight colour.
  TRect sel = grid->CellRect(1, 2);
  QColor c = shot.pixelColor(8 + sel.Left + sel.Width() - 3, 36 + sel.Top + sel.Height() - 3);
  EXPECT_NE(c, shot.pixelColor(8 + 3, 36 + grid->CellRect(0, 5).Top + 3));
}
