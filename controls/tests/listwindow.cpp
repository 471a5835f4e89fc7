// A form with the family's list view in a real window, used with the mouse and
// keys as a person does: a click selects a row, a click on a column header
// reaches OnColumnClick, typed letters find an item, F2 renames one.
#include <gtest/gtest.h>

#include "controls/qxlistview.h"
#include "forms/qxforms.h"
#include "qx/xsession.h"
#include "windowtest.h"

using namespace qxcontrols;
using qx::test::XSession;

namespace {

using windowtest::Until;

struct Events : TObject {
  std::vector<std::string> log;
  void ColumnClick(TObject*, TListColumn* C) { log.push_back("column " + C->Caption()); }
  void Edited(TObject*, TListItem* I, std::string& S) { log.push_back("edited " + I->Caption() + " -> " + S); }
};

TEST(ListViewWindow, ClicksLettersAndF2AsAPersonUsesIt) {
  XSession x;
  QX_REQUIRE_XSESSION(x);
  InitApplication();
  auto* form = NewObject<qxforms::TQXForm>(nullptr);
  form->SetCaption("List view window");
  form->SetBounds(40, 40, 420, 260);
  auto* lv = new TQXListView(form);
  lv->SetName("List1");
  lv->SetParent(form);
  lv->SetBounds(10, 10, 380, 180);
  lv->SetViewStyle(vsReport);
  lv->SetRowSelect(true);
  lv->SetGridLines(true);
  for (auto [caption, width] : {std::pair{"Customer", 180}, {"City", 120}}) {
    TListColumn* c = lv->Columns()->Add();
    c->SetCaption(caption);
    c->SetWidth(width);
  }
  const std::pair<const char*, const char*> rows[] = {
      {"Adams", "Leeds"}, {"Baker", "York"}, {"Carter", "Bath"}, {"Evans", "Derby"}, {"Foster", "Hull"}};
  for (auto [name, city] : rows) {
    TQXListItem* i = lv->Items()->Add();
    i->SetCaption(name);
    i->SubItems()->Add(city);
  }
  Events ev;
  lv->OnColumnClick = TLVColumnClickEvent::Bind<&Events::ColumnClick>(&ev);
  lv->OnEdited = TLVEditedEvent::Bind<&Events::Edited>(&ev);
  form->Show();
  const std::string win = x.WaitForWindow("^List view window$");
  ASSERT_FALSE(win.empty());
  ASSERT_TRUE(Until([&] { return form->Active(); }));

  auto clickAt = [&](TPoint clientOfView) {
    windowtest::MoveMouseTo(x, win, form, lv, clientOfView);
    x.Xdo({"click", "1"});
  };
  // A click on Carter's row, on its city.
  TRect carter = lv->Items()->Item(2)->DisplayRect(drBounds);
  clickAt(Point(220, (carter.Top + carter.Bottom) / 2));
  ASSERT_TRUE(Until([&] { return lv->Selected() == lv->Items()->Item(2); })) << "the click did not select Carter";
  EXPECT_EQ(form->ActiveControl(), lv);
  // A click on the "City" header.
  TRect header = lv->HeaderRect();
  clickAt(Point(lv->ColumnLeft(1) + 30, (header.Top + header.Bottom) / 2));
  ASSERT_TRUE(Until([&] { return !ev.log.empty(); }));
  EXPECT_EQ(ev.log, std::vector<std::string>{"column City"});

  // Typed letters go to the first caption that begins with them.
  x.Xdo({"type", "--delay", "20", "f"});
  ASSERT_TRUE(Until([&] { return lv->Selected() == lv->Items()->Item(4); })) << "typing f did not find Foster";
  x.Xdo({"key", "Up"});
  ASSERT_TRUE(Until([&] { return lv->Selected() == lv->Items()->Item(3); }));
  // F2 edits Evans; the new text is typed and confirmed with Return.
  x.Xdo({"key", "F2"});
  ASSERT_TRUE(Until([&] { return lv->IsEditing(); })) << "F2 opened no edit box";
  x.Xdo({"type", "--delay", "20", "Ellis"});
  x.Xdo({"key", "Return"});
  ASSERT_TRUE(Until([&] { return !lv->IsEditing(); }));
  EXPECT_EQ(lv->Items()->Item(3)->Caption(), "Ellis");
  EXPECT_EQ(ev.log.back(), "edited Evans -> Ellis");
  // The closed edit box's place painted again before the picture.
  form->Repaint();
  Application->ProcessMessages();
  x.Screenshot("controls_listview_used.png");
  form->Free();
}

} // namespace
