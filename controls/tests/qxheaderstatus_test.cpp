// The family's header control and status bar: what they and their items
// publish and store, sections and panels of the family's classes read back
// from form text, and the header's sizing and clicks through its messages.
#include <gtest/gtest.h>

#include "controls/qxheader.h"
#include "controls/qxstatus.h"
#include "controlstest.h"

using namespace qxcontrols;

namespace {

// Mouse messages carry x in the low word and y in the high word of one value.
LPARAM At(int X, int Y) { return MAKELPARAM(X, Y); }

TEST(QXHeaderStatus, PublishedListsAndNewControls) {
  EXPECT_EQ(
      controlstest::PublishedNames(TQXHeaderControl::StaticClass()),
      controlstest::WithBase({"Align",       "DragCursor",     "DragMode",        "Enabled",       "Font",
                              "HotTrack",    "Sections",       "ShowHint",        "ParentFont",    "ParentShowHint",
                              "PopupMenu",   "Visible",        "OnDragDrop",      "OnDragOver",    "OnEndDrag",
                              "OnStartDrag", "OnMouseDown",    "OnMouseMove",     "OnMouseUp",     "OnDrawSection",
                              "OnResize",    "OnSectionClick", "OnSectionResize", "OnSectionTrack"}));
  EXPECT_EQ(controlstest::PublishedNames(TQXStatusBar::StaticClass()),
            controlstest::WithBase({"Align",       "DragCursor",  "DragMode",       "Enabled",     "Font",
                                    "Panels",      "ParentFont",  "ParentShowHint", "PopupMenu",   "ShowHint",
                                    "SimplePanel", "SimpleText",  "SizeGrip",       "Visible",     "OnClick",
                                    "OnDblClick",  "OnDragDrop",  "OnDragOver",     "OnEndDrag",   "OnStartDrag",
                                    "OnMouseDown", "OnMouseMove", "OnMouseUp",      "OnDrawPanel", "OnResize"}));
  // Items publish their own lists only (TComponent's names are not theirs).
  auto sorted = [](std::vector<std::string> v) {
    // PublishedNames returns its names in order, so a list written by hand without WithBase has to
    // be sorted before it is compared.
    std::sort(v.begin(), v.end());
    return v;
  };
  EXPECT_EQ(controlstest::PublishedNames(TQXHeaderSection::StaticClass()),
            sorted({"Alignment", "AllowClick", "MaxWidth", "MinWidth", "Style", "Text", "Width"}));
  EXPECT_EQ(controlstest::PublishedNames(TQXStatusPanel::StaticClass()),
            sorted({"Alignment", "Bevel", "Style", "Text", "Width"}));
  EXPECT_STREQ(GetPropInfo(TQXStatusPanel::StaticClass(), "Bevel")->PropType()->Name.c_str(), "TQXStatusPanelBevel");

  TQXHeaderControl header(nullptr);
  EXPECT_EQ(header.Align(), alTop);
  EXPECT_EQ(header.Height(), 17);
  // Comparing the class itself is stricter than a cast, which a descendant would pass too.
  EXPECT_EQ(header.Sections()->Add()->ClassType(), TQXHeaderSection::StaticClass());
  TQXStatusBar bar(nullptr);
  EXPECT_EQ(bar.Align(), alBottom);
  EXPECT_EQ(bar.Height(), 19);
  EXPECT_EQ(bar.Color(), clBtnFace);
  EXPECT_TRUE(bar.SizeGrip());
  EXPECT_EQ(bar.Panels()->Add()->ClassType(), TQXStatusPanel::StaticClass());
  EXPECT_EQ(bar.Panels()->ClassName(), "TQXStatusPanels");
  // There is one panel, so index 1 is the first one past the end and must raise instead of
  // returning null.
  EXPECT_THROW(bar.Panels()->Items(1), EListError);
}

// Values are written to text and read into a second form. Sections and panels are collection items
// and not components, so the checks also cover that each collection makes items of its own class
// while reading.
TEST(QXHeaderStatus, FormTextKeepsSectionsAndPanelsOfTheFamilysClasses) {
  auto* form = new TForm(nullptr, 0);
  auto* header = new TQXHeaderControl(form);
  header->SetName("Header1");
  header->SetParent(form);
  header->SetHotTrack(true);
  // The first width equals a new section's 50, so finding "Width = 50" in the text shows that it
  // is stored even when unchanged.
  const std::pair<const char*, int> sections[] = {{"Name", 50}, {"Amount", 70}, {"Date", 60}};
  for (auto [t, w] : sections) {
    TCustomHeaderSection* s = header->Sections()->Add();
    s->SetText(t);
    s->SetWidth(w);
  }
  header->Section(1)->SetMaxWidth(80);
  header->Section(1)->SetAlignment(taRightJustify);
  header->Section(2)->SetAllowClick(false);
  header->Section(2)->SetStyle(hsOwnerDraw);
  auto* bar = new TQXStatusBar(form);
  bar->SetName("Status1");
  bar->SetParent(form);
  bar->SetSimpleText("Ready");
  bar->SetSizeGrip(false);
  TQXStatusPanel* p = bar->Panels()->Add();
  p->SetText("Record 1");
  p->SetBevel(qxcontrols::pbRaised);
  bar->Panels()->Add()->SetStyle(qxcontrols::psOwnerDraw);

  const std::string text = controlstest::FormText(form);
  // Section and panel widths and SimplePanel are written even at their defaults.
  for (const char* line : {"Width = 50", "SimplePanel = False", "Bevel = pbRaised", "Style = psOwnerDraw",
                           "Style = hsOwnerDraw", "MaxWidth = 80", "SizeGrip = False", "HotTrack = True"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  // The family's sections do not publish ImageIndex, so the name must not slip into the form text.
  EXPECT_EQ(text.find("ImageIndex"), std::string::npos) << text;

  auto* copy = new TForm(nullptr, 0);
  controlstest::ReadFormText(text, copy);
  auto* h2 = dynamic_cast<TQXHeaderControl*>(copy->FindComponent("Header1"));
  auto* b2 = dynamic_cast<TQXStatusBar*>(copy->FindComponent("Status1"));
  // Both pointers are used from here on, so a failed read ends the test.
  ASSERT_TRUE(h2 && b2);
  ASSERT_EQ(h2->Sections()->Count(), 3);
  EXPECT_EQ(h2->Section(0)->ClassType(), TQXHeaderSection::StaticClass());
  EXPECT_EQ(h2->Section(1)->Text(), "Amount");
  EXPECT_EQ(h2->Section(1)->Width(), 70);
  EXPECT_EQ(h2->Section(1)->MaxWidth(), 80);
  EXPECT_EQ(h2->Section(1)->Alignment(), taRightJustify);
  EXPECT_FALSE(h2->Section(2)->AllowClick());
  EXPECT_EQ(h2->Section(2)->Style(), hsOwnerDraw);
  EXPECT_TRUE(h2->HotTrack());
  ASSERT_EQ(b2->Panels()->Count(), 2);
  EXPECT_EQ(b2->Panels()->Items(0)->ClassType(), TQXStatusPanel::StaticClass());
  EXPECT_EQ(b2->Panels()->Items(0)->Text(), "Record 1");
  EXPECT_EQ(b2->Panels()->Items(0)->Bevel(), qxcontrols::pbRaised);
  EXPECT_EQ(b2->Panels()->Items(1)->Style(), qxcontrols::psOwnerDraw);
  EXPECT_EQ(b2->SimpleText(), "Ready");
  EXPECT_FALSE(b2->SizeGrip());
  copy->Free();
  form->Free();
}

TEST(QXHeaderStatus, SectionsSizeWithinTheirLimitsAndRefusedClicksDoNothing) {
  struct Log : TObject {
    std::vector<std::string> lines;
    // The width arrives by reference, so the log shows what a handler would see and could change.
    // The states count 0, 1, 2 for the begin, move and end of a drag.
    void Track(TCustomHeaderControl*, TCustomHeaderSection* s, int& w, TSectionTrackState st) {
      lines.push_back("track" + std::to_string(int(st)) + ":" + s->Text() + "=" + std::to_string(w));
    }
    void Click(TCustomHeaderControl*, TCustomHeaderSection* s) { lines.push_back("click:" + s->Text()); }
  } log;
  TQXHeaderControl h(nullptr);
  h.SetBounds(0, 0, 300, 17);
  // Both sections start 50 wide: A covers 0 to 50 and B 50 to 100, so x = 50 is A's right edge,
  // where a drag begins.
  for (const char* t : {"A", "B"}) h.Sections()->Add()->SetText(t);
  h.Section(0)->SetMaxWidth(80);
  h.Section(1)->SetAllowClick(false);
  h.OnSectionTrack = TSectionTrackEvent::Bind<&Log::Track>(&log);
  h.OnSectionClick = TSectionNotifyEvent::Bind<&Log::Click>(&log);
  // Dragged from 50 to 140: the width stops at 80 and the events see 80.
  h.Perform(WM_LBUTTONDOWN, MK_LBUTTON, At(50, 5));
  // The pointer moves 90 pixels, which would make A 140 wide. The limit is applied before the
  // event goes out, so the log has 80 and not 140.
  h.Perform(WM_MOUSEMOVE, MK_LBUTTON, At(140, 5));
  h.Perform(WM_LBUTTONUP, 0, At(140, 5));
  EXPECT_EQ(h.Section(0)->Width(), 80);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"track0:A=50", "track1:A=80", "track2:A=80"}));
  log.lines.clear();
  // After the drag A ends at 80 and B covers 80 to 130, so x = 100 lies inside B and away from
  // both edges.
  h.Perform(WM_LBUTTONDOWN, MK_LBUTTON, At(100, 5)); // B, which takes no clicks
  EXPECT_EQ(h.PressedSection(), -1);
  h.Perform(WM_LBUTTONUP, 0, At(100, 5));
  h.Perform(WM_LBUTTONDOWN, MK_LBUTTON, At(20, 5));
  h.Perform(WM_LBUTTONUP, 0, At(20, 5));
  // A click is reported for A alone. B is refused as early as the button press, which
  // PressedSection shows with -1.
  EXPECT_EQ(log.lines, std::vector<std::string>{"click:A"});
}

// A language text bound to OnSectionTrack may close the form: the header goes
// while it reports the drag, and nothing of it is touched afterwards.
TEST(QXHeaderStatus, AHeaderFreedByItsTrackHandlerIsLeftAlone) {
  // The header reports the drag from two places, the move and the release, and each must cope with
  // being freed during its own call.
  for (TSectionTrackState freeAt : {tsTrackMove, tsTrackEnd}) {
    SCOPED_TRACE(int(freeAt));
    struct Closer : TObject {
      TSectionTrackState at;
      TQXHeaderControl* header = nullptr;
      // Frees the sender while its own message is still running. The pointer is nulled so that a
      // later event cannot free it twice and the test can see that it is gone.
      void Track(TCustomHeaderControl*, TCustomHeaderSection*, int&, TSectionTrackState st) {
        if (st == at && header) {
          header->Free();
          header = nullptr;
        }
      }
    } closer;
    closer.at = freeAt;
    // Made with new and without an owner, since the handler is the one that frees it.
    auto* h = new TQXHeaderControl(nullptr);
    h->SetBounds(0, 0, 300, 17);
    h->Sections()->Add()->SetText("A");
    closer.header = h;
    h->OnSectionTrack = TSectionTrackEvent::Bind<&Closer::Track>(&closer);
    h->Perform(WM_LBUTTONDOWN, MK_LBUTTON, At(50, 5));
    h->Perform(WM_MOUSEMOVE, MK_LBUTTON, At(70, 5));
    // When the header was freed on the move there is nothing left to send the release to; in the
    // other round the release is what triggers the freeing.
    if (closer.header) h->Perform(WM_LBUTTONUP, 0, At(70, 5));
    // Null also proves that the handler ran in the chosen state, so a header that never reported
    // it would fail here.
    EXPECT_EQ(closer.header, nullptr);
  }
}

} // namespace
