// The trigger edits' pop-ups in real windows on the virtual display, as a person uses them
// (mouse and keys from xdotool): a list drops down under its trigger and a click on an item
// ends it with that text; near the screen's bottom it opens above the trigger, and Escape
// there gives the old text back; a lookup list in a modal pop-up ends it with OK on a double click.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "codestable.h"
#include "grids/qxlist.h"
#include "grids/qxtrigger.h"
#include "qx/xsession.h"
#include "ui/forms.h"
#include "ui/timer.h"

using namespace qxgrids;

namespace {

// What the person's thread may read: copied on the main thread by a timer, which also runs
// inside the modal pop-up's loop.
struct TShot {
  std::string ListText, LookupText;
  bool ListPopup = false, LookupPopup = false;
  TRect ListPopupRect, LookupPopupRect, ListTrigger, LookupTrigger;
  int ItemTop = 0, ItemHeight = 0, RowTop = 0, RowHeight = 0;
  int AfterEdits = 0;
};

struct TCopier : TObject {
  std::function<void()> Copy;
  void Fire(TObject*) { Copy(); }
};

TRect ScreenRect(TControl* C) {
  const TPoint p = C->ClientToScreen(TPoint{0, 0});
  return TRect{p.X, p.Y, p.X + C->Width(), p.Y + C->Height()};
}

TEST(PopupWindow, ListDropsDownLookupListEndsOnDoubleClick) {
  qx::test::XSession x;
  QX_REQUIRE_XSESSION(x);
  gridstest::TCodesTable table;
  TForm* form = new TForm(Application, 0);
  form->SetCaption("PopupWindow");
  form->SetBounds(80, 80, 360, 200);
  auto* listTrigger = new Ttrigger(form);
  listTrigger->SetParent(form);
  listTrigger->SetHost(form);
  listTrigger->SetBounds(10, 10, 160, 24);
  listTrigger->SetVisible(true);
  auto* list = new TQXList(form);
  list->SetParent(form);
  list->SetBounds(200, 10, 100, 200); // too tall to fit under a trigger near the bottom
  for (const char* s : {"Apple", "Pear", "Plum", "Quince"}) list->Items()->Add(s);
  list->SetVisible(false);
  listTrigger->SetEditor(list);
  listTrigger->SetText("Pear");

  auto* lookupTrigger = new Ttrigger(form);
  lookupTrigger->SetParent(form);
  lookupTrigger->SetHost(form);
  lookupTrigger->SetBounds(10, 60, 160, 24);
  lookupTrigger->SetVisible(true);
  qxgrids::TQXLookupList* lookup = table.List(form);
  lookup->SetLookupDisplay("CODE;NAME");
  lookup->SetBounds(0, 0, 220, 150);
  lookup->SetVisible(false);
  lookupTrigger->SetEditor(lookup);
  int afterEdits = 0;
  struct Sink : TObject {
    int* n = nullptr;
    void Hit(TObject*) { ++*n; }
  } sink;
  sink.n = &afterEdits;
  listTrigger->OnAfterEdit = TNotifyEvent::Bind<&Sink::Hit>(&sink);
  lookupTrigger->OnAfterEdit = TNotifyEvent::Bind<&Sink::Hit>(&sink);
  form->Show();

  std::mutex lock;
  TShot shot;
  TCopier copier;
  copier.Copy = [&] {
    std::lock_guard<std::mutex> g(lock);
    shot.ListText = listTrigger->GetText();
    shot.LookupText = lookupTrigger->GetText();
    shot.ListPopup = listTrigger->Popup() && listTrigger->Popup()->Visible();
    shot.LookupPopup = lookupTrigger->Popup() && lookupTrigger->Popup()->Visible();
    if (shot.ListPopup) shot.ListPopupRect = ScreenRect(listTrigger->Popup());
    if (shot.LookupPopup) shot.LookupPopupRect = ScreenRect(lookupTrigger->Popup());
    shot.ListTrigger = ScreenRect(listTrigger);
    shot.LookupTrigger = ScreenRect(lookupTrigger);
    const TRect item = list->ItemRect(2);
    shot.ItemTop = item.Top;
    shot.ItemHeight = item.Height();
    const TRect row = lookup->CellRect(0, 3); // the third data row: 0124 in the tag's order
    shot.RowTop = row.Top;
    shot.RowHeight = row.Height();
    shot.AfterEdits = afterEdits;
  };
  auto* timer = new TTimer(form);
  timer->SetInterval(10);
  timer->SetOnTimer(TNotifyEvent::Bind<&TCopier::Fire>(&copier));
  timer->SetEnabled(true);
  copier.Copy();

  std::atomic<bool> done{false};
  std::string failure;
  auto read = [&] {
    std::lock_guard<std::mutex> g(lock);
    return shot;
  };
  std::thread person([&] {
    auto fail = [&](const std::string& why) {
      std::lock_guard<std::mutex> g(lock);
      if (failure.empty()) failure = why;
    };
    auto finish = [&] { done = true; };
    const std::string win = x.WaitForWindow("^PopupWindow$");
    if (win.empty()) {
      fail("no window");
      finish();
      return;
    }
    x.Xdo({"windowactivate", "--sync", win});
    auto clickAt = [&](int X, int Y, int count = 1) {
      x.Xdo({"mousemove", "--sync", std::to_string(X), std::to_string(Y)});
      if (count == 2)
        x.Xdo({"click", "--repeat", "2", "--delay", "80", "1"});
      else
        x.Xdo({"click", "1"});
    };
    // The drop button sits at the trigger's right edge.
    auto clickButton = [&](const TRect& trigger) { clickAt(trigger.Right - 10, trigger.Top + 10); };
    // 1. The list drops down right under its trigger, as wide as the trigger.
    bool open = false;
    for (int attempt = 0; attempt < 5 && !open; ++attempt) {
      clickButton(read().ListTrigger);
      open = x.WaitFor([&] { return read().ListPopup; }, std::chrono::seconds(3));
    }
    if (!open) {
      fail("the list did not drop down");
      finish();
      return;
    }
    TShot s = read();
    if (s.ListPopupRect.Top != s.ListTrigger.Bottom + 1 || s.ListPopupRect.Left != s.ListTrigger.Left)
      fail("the list opened at " + std::to_string(s.ListPopupRect.Left) + "," + std::to_string(s.ListPopupRect.Top) +
           ", not under the trigger at " + std::to_string(s.ListTrigger.Left) + "," +
           std::to_string(s.ListTrigger.Bottom));
    x.Screenshot("grids_dropdown.png");
    // A click on "Plum" ends the pop-up with that text.
    clickAt(s.ListPopupRect.Left + 20, s.ListPopupRect.Top + s.ItemTop + s.ItemHeight / 2);
    if (!x.WaitFor([&] { return !read().ListPopup && read().ListText == "Plum"; }))
      fail("the click on Plum left " + read().ListText);
    // 2. Near the screen's bottom the list opens above the trigger; Escape gives the old text back.
    const std::string screen = x.Xdo({"getdisplaygeometry"});
    const int screenHeight = std::stoi(screen.substr(screen.find(' ') + 1));
    x.Xdo({"windowmove", "--sync", win, "80", std::to_string(screenHeight - 150)});
    if (!x.WaitFor([&] { return read().ListTrigger.Bottom > screenHeight - 130; }))
      fail("the window did not move down");
    open = false;
    for (int attempt = 0; attempt < 5 && !open; ++attempt) {
      clickButton(read().ListTrigger);
      open = x.WaitFor([&] { return read().ListPopup; }, std::chrono::seconds(3));
    }
    s = read();
    if (!open)
      fail("the list did not drop down near the bottom");
    else if (s.ListPopupRect.Bottom != s.ListTrigger.Top - 1)
      fail("near the bottom the list ends at " + std::to_string(s.ListPopupRect.Bottom) + ", the trigger starts at " +
           std::to_string(s.ListTrigger.Top));
    x.Screenshot("grids_dropup.png");
    x.Xdo({"key", "Escape"});
    if (!x.WaitFor([&] { return !read().ListPopup; })) fail("Escape left the list open");
    if (read().ListText != "Plum") fail("after Escape the text is " + read().ListText);
    // 3. The lookup list opens modally; a double click on 0124 ends it with OK.
    x.Xdo({"windowmove", "--sync", win, "80", "80"});
    x.WaitFor([&] { return read().LookupTrigger.Top < 300; });
    open = false;
    for (int attempt = 0; attempt < 5 && !open; ++attempt) {
      clickButton(read().LookupTrigger);
      open = x.WaitFor([&] { return read().LookupPopup; }, std::chrono::seconds(3));
    }
    if (!open) {
      fail("the lookup pop-up did not open");
      finish();
      return;
    }
    s = read();
    const std::string popupWin = x.Xdo({"getactivewindow"});
    x.Screenshot("grids_lookup.png");
    // The pop-up's client origin is its screen rectangle's top-left.
    clickAt(s.LookupPopupRect.Left + 30, s.LookupPopupRect.Top + s.RowTop + s.RowHeight / 2, 2);
    if (!x.WaitFor([&] { return !read().LookupPopup; })) fail("the double click left the lookup pop-up open");
    if (read().LookupText != "0124") fail("the lookup trigger holds " + read().LookupText);
    finish();
  });
  while (!done) {
    Application->ProcessMessages();
    copier.Copy();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  person.join();
  EXPECT_EQ(failure, "");
  EXPECT_EQ(listTrigger->GetText(), "Plum");
  EXPECT_EQ(lookupTrigger->GetText(), "0124");
  EXPECT_EQ(afterEdits, 3);
  EXPECT_EQ(list->Parent(), form); // each editor went back to its own place
  EXPECT_EQ(lookup->Parent(), form);
  timer->SetEnabled(false);
  form->Free();
  Application->ProcessMessages();
}

} // namespace
