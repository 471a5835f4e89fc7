// The family's track bar and progress bar: what they publish and store, the
// range errors naming the class, and the orientation turning the bounds.
#include <gtest/gtest.h>

#include "controls/qxprogressbar.h"
#include "controls/qxtrackbar.h"
#include "controlstest.h"

using namespace qxcontrols;

namespace {

TEST(QXBars, PublishedListsAndAlwaysStoredValues) {
  EXPECT_EQ(
      controlstest::PublishedNames(TQXTrackBar::StaticClass()),
      controlstest::WithBase({"DragCursor",  "DragMode",       "Enabled",  "LineSize",   "Max",        "Min",
                              "Orientation", "ParentShowHint", "PageSize", "PopupMenu",  "Frequency",  "Position",
                              "SelEnd",      "SelStart",       "ShowHint", "TabOrder",   "TabStop",    "TickMarks",
                              "TickStyle",   "Visible",        "OnChange", "OnDragDrop", "OnDragOver", "OnEndDrag",
                              "OnStartDrag", "OnEnter",        "OnExit",   "OnKeyDown",  "OnKeyPress", "OnKeyUp"}));
  EXPECT_EQ(
      controlstest::PublishedNames(TQXProgressBar::StaticClass()),
      controlstest::WithBase({"Align",          "DragCursor", "DragMode",    "Enabled",     "Min",       "Max",
                              "ParentShowHint", "PopupMenu",  "Position",    "Step",        "ShowHint",  "TabOrder",
                              "TabStop",        "Visible",    "OnDragDrop",  "OnDragOver",  "OnEndDrag", "OnStartDrag",
                              "OnEnter",        "OnExit",     "OnMouseDown", "OnMouseMove", "OnMouseUp"}));

  auto* form = new TForm(nullptr, 0);
  auto* tb = new TQXTrackBar(form);
  tb->SetName("Track1");
  tb->SetParent(form);
  auto* pb = new TQXProgressBar(form);
  pb->SetName("Progress1");
  pb->SetParent(form);
  EXPECT_EQ(tb->Width(), 150);
  EXPECT_EQ(tb->Height(), 45);
  EXPECT_FALSE(tb->ControlStyle.Contains(csDoubleClicks));
  EXPECT_EQ(pb->Width(), 150);
  EXPECT_TRUE(pb->Is32Bit());
  // Written before any property is changed, so a line found here was stored although its value is
  // the default.
  std::string text = controlstest::FormText(form);
  // Values stored even at their defaults.
  for (const char* line : {"Orientation = trHorizontal", "Frequency = 1", "SelEnd = 0", "SelStart = 0",
                           "TickMarks = tmBottomRight", "TickStyle = tsAuto", "Min = 0", "Max = 100"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;

  // The maximum is raised first because the selection end of 25 and the position of 30 lie beyond
  // the track bar's default maximum of 10.
  tb->SetMax(40);
  tb->SetSelStart(5);
  tb->SetSelEnd(25);
  tb->SetPosition(30);
  // Turning the bar swaps its sides, from 150 by 45 to 45 by 150.
  tb->SetOrientation(qxcontrols::trVertical);
  EXPECT_EQ(tb->Width(), 45);
  EXPECT_EQ(tb->Height(), 150);
  // Both values need more than 16 bits, whose largest value is 65535; cut to 16 bits, 65536 would
  // come back as 0.
  pb->SetMax(70000);
  pb->SetPosition(65536);
  text = controlstest::FormText(form);
  auto* copy = new TForm(nullptr, 0);
  controlstest::ReadFormText(text, copy);
  auto* tb2 = dynamic_cast<TQXTrackBar*>(copy->FindComponent("Track1"));
  auto* pb2 = dynamic_cast<TQXProgressBar*>(copy->FindComponent("Progress1"));
  ASSERT_TRUE(tb2 && pb2);
  EXPECT_EQ(tb2->Orientation(), qxcontrols::trVertical);
  // The stored bounds are already turned. Had reading the orientation swapped them once more, the
  // height would be 45.
  EXPECT_EQ(tb2->Height(), 150) << "a form being read does not turn the bounds again";
  EXPECT_EQ(tb2->Position(), 30);
  EXPECT_EQ(tb2->SelStart(), 5);
  EXPECT_EQ(tb2->SelEnd(), 25);
  EXPECT_EQ(pb2->Max(), 70000) << "the 32-bit range";
  EXPECT_EQ(pb2->Position(), 65536);
  copy->Free();
  form->Free();
}

TEST(QXBars, RangeErrorsNameTheClassAndChangeNothing) {
  auto* tb = new TQXTrackBar(nullptr);
  auto* pb = new TQXProgressBar(nullptr);
  // Each setting would put the minimum above the maximum: 20 over the track bar's 10, 101 over the
  // progress bar's 100, and a maximum of -1 under the minimum of 0 in both.
  const std::vector<std::pair<std::function<void()>, std::string>> cases = {
      {[&] { tb->SetMin(20); }, "TQXTrackBar property out of range"},
      {[&] { tb->SetMax(-1); }, "TQXTrackBar property out of range"},
      {[&] { pb->SetMin(101); }, "TQXProgressBar property out of range"},
      {[&] { pb->SetMax(-1); }, "TQXProgressBar property out of range"},
  };
  // A step that raises nothing reaches ADD_FAILURE. An exception of another type is not caught
  // here and fails the test through gtest.
  for (const auto& [step, message] : cases) {
    try {
      step();
      ADD_FAILURE() << message << ": taken";
    } catch (const EInvalidOperation& e) { EXPECT_EQ(e.Message, message); }
  }
  // Checked after all four refused settings, so a value assigned before its range check would show
  // up here.
  EXPECT_EQ(tb->Min(), 0);
  EXPECT_EQ(tb->Max(), 10);
  EXPECT_EQ(pb->Min(), 0);
  EXPECT_EQ(pb->Max(), 100);

  // The language's operations.
  tb->SetTick(4);
  // At frequency 1 there is already a tick at 4, so the one set by hand does not appear twice.
  EXPECT_EQ(tb->Ticks(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  tb->SetFrequency(5);
  // Frequency 5 gives 0, 5 and 10, while the tick set by hand at 4 survives the change and is
  // listed in order.
  EXPECT_EQ(tb->Ticks(), (std::vector<int>{0, 4, 5, 10}));
  pb->SetStep(15);
  pb->StepIt();
  pb->StepBy(-5);
  // From 0, StepIt adds the step of 15 and StepBy takes 5 away, which leaves 10.
  EXPECT_EQ(pb->Position(), 10);
  tb->Free();
  pb->Free();
}

} // namespace
