// Hot key box, animation control and date-time picker: typing, frames and events, limits,
// streaming, and a picture of all four controls of the unit on one form.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <QImage>
#include <QWidget>

#include "ui/richedit.h"
#include "ui/hotkey.h"
#include "ui/animate.h"
#include "ui/datetimepicker.h"
#include "qtevents.h"
#include "rtl/filer.h"
#include "uitest.h"

namespace {
// Deleter for unique_ptr that releases a component through Free, the way the component classes are
// disposed of, instead of a plain delete.
struct FreeComponent {
  void operator()(TComponent* c) const {
    if (c) c->Free();
  }
};
// Writes the component to memory and reads it back as a new object owned by the caller. The
// position must return to 0 first, since writing leaves it at the end. If the object read is not a
// T, the cast gives null, which is why callers assert the result before using it.
template <class T>
std::unique_ptr<T, FreeComponent> RoundTrip(T* c) {
  TMemoryStream ms;
  WriteComponentToStream(&ms, c);
  ms.SetPosition(0);
  return std::unique_ptr<T, FreeComponent>(dynamic_cast<T*>(ReadComponentFromStream(&ms, nullptr)));
}

// Records notifications as words in one log, so a test can compare both their number and their
// order. UserInput works the other way too: the test sets parsed and accept beforehand, and the
// handler hands them back through its reference parameters.
struct Events : TObject {
  std::vector<std::string> log;
  void Open(TObject*) { log.push_back("open"); }
  void Close(TObject*) { log.push_back("close"); }
  void Start(TObject*) { log.push_back("start"); }
  void Stop(TObject*) { log.push_back("stop"); }
  void Change(TObject*) { log.push_back("change"); }
  void DropDown(TObject*) { log.push_back("dropdown"); }
  void CloseUp(TObject*) { log.push_back("closeup"); }
  TDateTime parsed = 0;
  bool accept = true;
  void UserInput(TObject*, const std::string& s, TDateTime& v, bool& allow) {
    log.push_back("input:" + s);
    v = parsed;
    allow = accept;
  }
};

template <class E>
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const E& e) { return e.Message; }
  return "<none>";
}
} // namespace

TEST(HotKey, NewBoxAndTyping) {
  InitApplication();
  THotKey hk(nullptr);
  EXPECT_EQ(hk.Width(), 121);
  EXPECT_EQ(hk.HotKey(), TShortCut(scAlt | 'A'));
  EXPECT_EQ(hk.InvalidKeys(), (THKInvalidKeys{hcNone, hcShift}));
  EXPECT_EQ(hk.Modifiers(), THKModifiers{hkAlt});
  EXPECT_TRUE(hk.AutoSize());
  EXPECT_EQ(hk.Height(), hk.FixedHeight());
  hk.SetHeight(60);
  EXPECT_EQ(hk.Height(), hk.FixedHeight()); // AutoSize keeps the height

  // Invalid lists the modifier combinations that are refused, and Mods is what replaces them. With
  // hcCtrlAlt refused and Ctrl+Shift as the replacement, Ctrl+Alt+X becomes Ctrl+Shift+X, while
  // Alt+Y is not on the list and stays as typed.
  struct Case {
    THKInvalidKeys Invalid;
    THKModifiers Mods;
    TShiftState Shift;
    uint16_t Key;
    TShortCut Expected;
  } cases[] = {
      {{hcNone, hcShift}, {hkAlt}, {}, 'B', TShortCut(scAlt | 'B')},        // a plain key gets Alt
      {{hcNone, hcShift}, {hkAlt}, {ssShift}, 'C', TShortCut(scAlt | 'C')}, // Shift alone is replaced
      {{hcNone, hcShift}, {hkAlt}, {ssCtrl}, 'D', TShortCut(scCtrl | 'D')},
      {{hcNone, hcShift}, {hkAlt}, {ssCtrl, ssShift}, VK_F5, TShortCut(scCtrl | scShift | uint16_t(VK_F5))},
      {{}, {}, {}, 'E', TShortCut('E')}, // no rules: as typed
      {{hcCtrlAlt}, {hkCtrl, hkShift}, {ssCtrl, ssAlt}, 'X', TShortCut(scCtrl | scShift | 'X')},
      {{hcCtrlAlt}, {hkCtrl, hkShift}, {ssAlt}, 'Y', TShortCut(scAlt | 'Y')},
      {{hcNone, hcShift}, {hkAlt}, {}, VK_BACK, TShortCut(0)}, // Backspace clears
      {{hcNone, hcShift}, {hkAlt}, {ssCtrl}, VK_DELETE, TShortCut(scCtrl | uint16_t(VK_DELETE))},
      {{hcNone, hcShift}, {hkAlt}, {ssCtrl}, VK_CONTROL, TShortCut(scAlt | 'A')}, // a modifier alone: no change
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << c.Key);
    // Every case starts from Alt+A. That makes "no change" (still Alt+A) distinguishable from
    // "cleared" (0), and keeps one case's result out of the next.
    hk.SetHotKey(scAlt | 'A');
    hk.SetInvalidKeys(c.Invalid);
    hk.SetModifiers(c.Mods);
    // The key message carries only the key code, so the held modifiers are supplied through the
    // keyboard state. It is emptied again after the message, or the next case would inherit them.
    SetCurrentKeyboardState(c.Shift);
    // With Alt held, Windows reports a key press as WM_SYSKEYDOWN instead of WM_KEYDOWN, and the
    // box has to handle both.
    hk.Perform(c.Shift.Contains(ssAlt) ? WM_SYSKEYDOWN : WM_KEYDOWN, c.Key, 0);
    SetCurrentKeyboardState({});
    EXPECT_EQ(hk.HotKey(), c.Expected);
  }

  // A short cut set in code reads back the same.
  TShortCut sc = TextToShortCut("Ctrl+Shift+F5");
  hk.SetHotKey(sc);
  EXPECT_EQ(hk.HotKey(), sc);
  // Reading accepts the modifiers in the order "Ctrl+Shift", but writing has a fixed order with
  // Shift first, so the text differs although the short cut is the same.
  EXPECT_EQ(ShortCutToText(hk.HotKey()), "Shift+Ctrl+F5");
  // The message packs the key code in the low byte and the modifier flags in the next one: F5 is
  // 0x74, Control and Shift together are 3, giving 0x0374.
  EXPECT_EQ(hk.Perform(HKM_GETHOTKEY, 0, 0), LRESULT(VK_F5 | ((HOTKEYF_CONTROL | HOTKEYF_SHIFT) << 8)));
}

TEST(HotKey, Streams) {
  InitApplication();
  THotKey hk(nullptr);
  hk.SetName("HotKey1");
  // All three values differ from those of a new box (hcNone with hcShift, hkAlt, Alt+A), so a
  // property missing from the stream would show up as its default.
  hk.SetInvalidKeys(THKInvalidKeys{hcNone});
  hk.SetModifiers(THKModifiers{hkCtrl});
  hk.SetHotKey(scCtrl | scAlt | 'K');
  auto back = RoundTrip(&hk);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->HotKey(), TShortCut(scCtrl | scAlt | 'K'));
  EXPECT_EQ(back->InvalidKeys(), THKInvalidKeys{hcNone});
  EXPECT_EQ(back->Modifiers(), THKModifiers{hkCtrl});
  // The defaults are stored too, so an empty set reads back empty.
  THotKey none(nullptr);
  none.SetInvalidKeys({});
  none.SetModifiers({});
  none.SetHotKey(0);
  auto back2 = RoundTrip(&none);
  EXPECT_EQ(back2->InvalidKeys(), THKInvalidKeys{});
  EXPECT_EQ(back2->Modifiers(), THKModifiers{});
  EXPECT_EQ(back2->HotKey(), 0);
}

TEST(Animate, CommonClipPlaysAndStops) {
  InitApplication();
  TAnimate a(nullptr);
  Events ev;
  a.OnOpen = TNotifyEvent::Bind<&Events::Open>(&ev);
  a.OnClose = TNotifyEvent::Bind<&Events::Close>(&ev);
  a.OnStart = TNotifyEvent::Bind<&Events::Start>(&ev);
  a.OnStop = TNotifyEvent::Bind<&Events::Stop>(&ev);
  EXPECT_EQ(a.Width(), 100);
  EXPECT_EQ(a.Height(), 80);
  EXPECT_FALSE(a.Open());
  // With no clip open, Seek raises the same error as a clip that fails to open.
  EXPECT_EQ(ErrorOf<Exception>([&] { a.Seek(1); }), "Cannot open AVI");

  a.SetCommonAVI(aviCopyFiles);
  EXPECT_TRUE(a.Open());
  EXPECT_EQ(a.FrameCount(), 35);
  EXPECT_EQ(a.StartFrame(), 1);
  EXPECT_EQ(a.StopFrame(), 35);
  EXPECT_EQ(a.Width(), a.FrameWidth()); // AutoSize
  EXPECT_EQ(a.Height(), a.FrameHeight());
  // CurrentFrame counts from 0, while StartFrame, StopFrame, Play and Seek count from 1. Frame 1
  // of the clip is therefore CurrentFrame 0, and Seek(10) further down gives 9.
  EXPECT_EQ(a.CurrentFrame(), 0);
  EXPECT_EQ(ev.log, (std::vector<std::string>{"open"}));
  ev.log.clear();

  // Repetitions 0: the whole clip over and over, frames 0..34.
  a.SetActive(true);
  EXPECT_TRUE(a.Active());
  // The first entry is taken before any tick, so seen[i] is the frame after i ticks. With 35
  // frames, seen[34] is the last frame, and seen[35] and seen[70] are the first one again.
  std::vector<int> seen{a.CurrentFrame()};
  for (int i = 0; i < 70; ++i) {
    a.Perform(WM_TIMER, 1, 0);
    seen.push_back(a.CurrentFrame());
  }
  EXPECT_EQ(seen[34], 34);
  EXPECT_EQ(seen[35], 0);
  EXPECT_EQ(seen[70], 0);
  EXPECT_EQ(*std::max_element(seen.begin(), seen.end()), 34);
  EXPECT_TRUE(a.Active());
  a.Stop();
  EXPECT_FALSE(a.Active());
  EXPECT_EQ(a.CurrentFrame(), 0); // StartFrame shows
  EXPECT_EQ(ev.log, (std::vector<std::string>{"start", "stop"}));
  // Stop shows StartFrame by playing it once; the end of that play is not reported again.
  EXPECT_EQ(a.PendingStops(), 1);
  a.Perform(WM_TIMER, 1, 0);
  EXPECT_EQ(a.PendingStops(), 0);
  EXPECT_EQ(a.CurrentFrame(), 0);
  a.Perform(WM_TIMER, 1, 0); // a late tick does nothing
  EXPECT_EQ(ev.log.size(), 2u);
  ev.log.clear();
  // A play that replaces a Stop's one frame ends with its own stop reported.
  a.Stop();
  // Each Stop reports its own "stop" at once, even when nothing was playing. Only one single-frame
  // play can be outstanding, so PendingStops stays at 1 and does not add up.
  a.Stop();
  EXPECT_EQ(a.PendingStops(), 1) << "the second Stop's frame replaced the first";
  // Starting a real play drops the pending count to 0. If it stayed at 1, the end of this play
  // would be taken for the end of the Stop's frame and its "stop" would be missing from the log.
  a.Play(1, 2, 1);
  EXPECT_EQ(a.PendingStops(), 0);
  for (int i = 0; i < 3; ++i) a.Perform(WM_TIMER, 1, 0);
  EXPECT_EQ(ev.log, (std::vector<std::string>{"stop", "stop", "start", "stop"}));
  ev.log.clear();

  // A range played twice ends by itself with one stop.
  a.Play(3, 5, 2);
  seen = {a.CurrentFrame()};
  for (int i = 0; i < 8; ++i) {
    a.Perform(WM_TIMER, 1, 0);
    seen.push_back(a.CurrentFrame());
  }
  EXPECT_EQ(seen, (std::vector<int>{2, 3, 4, 2, 3, 4, 4, 4, 4}));
  EXPECT_FALSE(a.Active());
  EXPECT_EQ(ev.log, (std::vector<std::string>{"start", "stop"}));

  a.Seek(10);
  EXPECT_EQ(a.CurrentFrame(), 9);
  // Setting StartFrame moves the display to that frame at once, without a play.
  a.SetStartFrame(7);
  EXPECT_EQ(a.CurrentFrame(), 6);
  ev.log.clear();

  // A file the platform cannot decode: the error, and the common clip stays.
  EXPECT_EQ(ErrorOf<Exception>([&] { a.SetFileName("/nonexistent/clip.avi"); }), "Cannot open AVI");
  EXPECT_EQ(a.CommonAVI(), aviCopyFiles);
  EXPECT_EQ(a.FileName(), "");
  EXPECT_TRUE(a.Open());

  a.SetCommonAVI(aviNone);
  EXPECT_FALSE(a.Open());
  // -1 means that there is no frame at all, as opposed to 0 for the first frame of an open clip.
  EXPECT_EQ(a.CurrentFrame(), -1);
  EXPECT_EQ(ev.log.back(), "close");
}

TEST(Animate, ClipsDrawDistinctFrames) {
  // Every common clip draws something, and its frames differ from one another.
  for (TCommonAVI clip : {aviFindFolder, aviFindFile, aviFindComputer, aviCopyFiles, aviCopyFile, aviRecycleFile,
                          aviEmptyRecycle, aviDeleteFile}) {
    SCOPED_TRACE(int(clip));
    int frames, w, h;
    // This has to be an assertion that ends the test: frames, w and h have no value until the call
    // succeeds, and the bitmaps are sized from them.
    ASSERT_TRUE(CommonAVIInfo(clip, frames, w, h));
    TBitmap a, b;
    a.SetSize(w, h);
    b.SetSize(w, h);
    DrawCommonAVIFrame(a.Canvas(), clip, 0, 0, 0, clBtnFace);
    DrawCommonAVIFrame(b.Canvas(), clip, frames / 2, 0, 0, clBtnFace);
    int differ = 0, drawn = 0;
    for (int y = 0; y < h; y += 2)
      for (int x = 0; x < w; x += 2) {
        // Each comparison adds 0 or 1. Every second pixel in both directions is sampled, about a
        // quarter of the picture, so the limits below count samples and not pixels.
        differ += a.Canvas()->GetPixel(x, y) != b.Canvas()->GetPixel(x, y);
        // clBtnFace names a system colour, while GetPixel returns a real one, so it must be
        // converted before comparing. Otherwise every sample would count as drawn.
        drawn += a.Canvas()->GetPixel(x, y) != ColorToRGB(clBtnFace);
      }
    EXPECT_GT(differ, 10);
    EXPECT_GT(drawn, 20);
  }
}

TEST(Animate, Streams) {
  InitApplication();
  TAnimate a(nullptr);
  a.SetName("Animate1");
  a.SetCommonAVI(aviCopyFile);
  a.SetRepetitions(3);
  a.SetCenter(false);
  a.SetActive(true);
  auto back = RoundTrip(&a);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->CommonAVI(), aviCopyFile);
  EXPECT_EQ(back->Repetitions(), 3);
  EXPECT_FALSE(back->Center());
  EXPECT_TRUE(back->Open());
  EXPECT_TRUE(back->Active()); // made active once loading ended
}

TEST(DateTimePicker, ValuesLimitsAndErrors) {
  InitApplication();
  // A TDateTime holds days in its whole part and the time of day in its fraction, so 12:30 is
  // about 0.5208 and can simply be added to a date.
  TDateTime d2020 = EncodeDate(2020, 5, 17), noon = EncodeTime(12, 30, 0, 0);
  struct Case {
    const char* Name;
    TDateTime Min, Max;
    bool ShowCheckbox;
    TDateTime Set;
    std::string Error; // empty: accepted
    TDateTime DateAfter;
    bool CheckedAfter;
  } cases[] = {
      {"no limits", 0, 0, false, EncodeDate(2099, 1, 1), "", EncodeDate(2099, 1, 1), true},
      {"max 0 means none", EncodeDate(2000, 1, 1), 0, false, EncodeDate(3000, 1, 1), "", EncodeDate(3000, 1, 1), true},
      {"above max", 0, EncodeDate(2020, 12, 31), false, EncodeDate(2021, 1, 1),
       "Date exceeds maximum of " + DateToStr(EncodeDate(2020, 12, 31)), d2020, true},
      {"max day itself", 0, EncodeDate(2020, 12, 31), false, EncodeDate(2020, 12, 31), "", EncodeDate(2020, 12, 31),
       true},
      {"below min", EncodeDate(2020, 1, 1), 0, false, EncodeDate(2019, 12, 31),
       "Date is less than minimum of " + DateToStr(EncodeDate(2020, 1, 1)), d2020, true},
      {"day 0 without check box", 0, 0, false, 0, "You must be in ShowCheckbox mode to set to this date", d2020, true},
      {"day 0 with check box", 0, 0, true, 0, "", d2020, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TDateTimePicker p(nullptr);
    // The starting date is set before the limits. 17 May 2020 lies within the limits of every
    // case, so setting them cannot fail and an error can come only from the SetDate under test.
    p.SetDateTime(d2020 + noon);
    p.SetShowCheckbox(c.ShowCheckbox);
    p.SetMinDate(c.Min);
    p.SetMaxDate(c.Max);
    if (c.Error.empty()) {
      EXPECT_NO_THROW(p.SetDate(c.Set));
    } else {
      EXPECT_EQ(ErrorOf<EDateTimeError>([&] { p.SetDate(c.Set); }), c.Error);
    }
    // A refused date leaves the old one in place. Day 0 with the check box is accepted but does
    // not become the date either: it clears Checked, and Date still returns 17 May 2020.
    EXPECT_EQ(p.Date(), c.DateAfter);
    EXPECT_NEAR(p.Time(), noon, 1e-9); // the time part is kept
    EXPECT_EQ(p.Checked(), c.CheckedAfter);
    EXPECT_EQ(p.Empty(), !c.CheckedAfter);
  }

  TDateTimePicker p(nullptr);
  EXPECT_EQ(p.Width(), 186);
  EXPECT_NEAR(p.DateTime(), Now(), 1.0 / 24);
  p.SetMaxDate(EncodeDate(2020, 1, 1));
  // The limits are checked against each other as well, with the same messages as a date. The
  // message names the limit already set, not the value refused, and that limit keeps its value.
  EXPECT_EQ(ErrorOf<EDateTimeError>([&] { p.SetMinDate(EncodeDate(2021, 1, 1)); }),
            "Date exceeds maximum of " + DateToStr(EncodeDate(2020, 1, 1)));
  p.SetMinDate(EncodeDate(2019, 1, 1));
  EXPECT_EQ(ErrorOf<EDateTimeError>([&] { p.SetMaxDate(EncodeDate(2018, 1, 1)); }),
            "Date is less than minimum of " + DateToStr(EncodeDate(2019, 1, 1)));
  EXPECT_EQ(p.MaxDate(), EncodeDate(2020, 1, 1));

  // Time changes keep the date; the kind chooses what shows.
  p.SetDateTime(EncodeDate(2019, 6, 1) + noon);
  p.SetTime(EncodeTime(8, 15, 0, 0));
  EXPECT_EQ(p.Date(), EncodeDate(2019, 6, 1));
  EXPECT_EQ(p.DisplayText(), DateToStr(EncodeDate(2019, 6, 1)));
  p.SetKind(dtkTime);
  EXPECT_EQ(p.DisplayText(), TimeToStr(EncodeTime(8, 15, 0, 0)));
  p.SetKind(dtkDate);
  p.SetDateFormat(dfLong);
  EXPECT_EQ(p.DisplayText(), FormatDateTime(LongDateFormat, EncodeDate(2019, 6, 1)));

  // Calendar colours copy only from their own kind.
  TFont font;
  EXPECT_EQ(ErrorOf<EConvertError>([&] { p.CalColors()->Assign(&font); }),
            "Cannot assign a TFont to a TDateTimeColors");
  EXPECT_EQ(ErrorOf<EConvertError>([&] { p.CalColors()->Assign(nullptr); }),
            "Cannot assign a nil to a TDateTimeColors");
  TDateTimeColors other;
  other.SetTitleBackColor(clMaroon);
  p.CalColors()->Assign(&other);
  // Only the title colour was changed in the source object, so the copy shows maroon there, and
  // BackColor arrives as the clWindow that a new colours object has.
  EXPECT_EQ(p.CalColors()->TitleBackColor(), clMaroon);
  EXPECT_EQ(p.CalColors()->BackColor(), clWindow);
}

TEST(DateTimePicker, UserInputKeysAndNotifications) {
  InitApplication();
  TDateTimePicker p(nullptr);
  Events ev;
  p.OnChange = TNotifyEvent::Bind<&Events::Change>(&ev);
  p.OnDropDown = TNotifyEvent::Bind<&Events::DropDown>(&ev);
  p.OnCloseUp = TNotifyEvent::Bind<&Events::CloseUp>(&ev);
  // This assignment happens with OnChange already bound and adds no entry to the log. Only changes
  // made through the field are reported, which the count of 4 below depends on.
  p.SetDateTime(EncodeDate(2020, 1, 31));
  p.SetMaxDate(EncodeDate(2020, 3, 1));

  // Arrows step the day, then (after Right) the month, within the limits.
  p.Perform(WM_KEYDOWN, VK_UP, 0);
  // Stepping the day past the end of a month carries into the next one: 31 January becomes 1
  // February instead of going round to 1 January.
  EXPECT_EQ(p.Date(), EncodeDate(2020, 2, 1));
  p.Perform(WM_KEYDOWN, VK_RIGHT, 0);
  p.Perform(WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(p.Date(), EncodeDate(2020, 1, 1));
  p.Perform(WM_KEYDOWN, VK_UP, 0);
  p.Perform(WM_KEYDOWN, VK_UP, 0);
  EXPECT_EQ(p.Date(), EncodeDate(2020, 3, 1));
  p.Perform(WM_KEYDOWN, VK_UP, 0); // April is past the maximum
  EXPECT_EQ(p.Date(), EncodeDate(2020, 3, 1));
  // The four changes are the steps to 1 February, 1 January, 1 February and 1 March. Moving to
  // another part with Right and the refused step to April report nothing.
  EXPECT_EQ(std::count(ev.log.begin(), ev.log.end(), "change"), 4);

  // The drop-down calendar opens and closes with F4.
  ev.log.clear();
  p.Perform(WM_KEYDOWN, VK_F4, 0);
  EXPECT_TRUE(p.DroppedDown());
  p.Perform(WM_KEYDOWN, VK_F4, 0);
  EXPECT_FALSE(p.DroppedDown());
  EXPECT_EQ(ev.log, (std::vector<std::string>{"dropdown", "closeup"}));

  // Typed text with ParseInput and no handler: the field shows no date.
  ev.log.clear();
  p.SetParseInput(true);
  // The cast to uint8_t keeps a character above 127 from turning into a negative number, and so
  // into a different code, when it is widened to the message parameter.
  for (char ch : std::string("next friday")) p.Perform(WM_CHAR, uint8_t(ch), 0);
  p.Perform(WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_TRUE(p.Empty());
  EXPECT_EQ(p.DisplayText(), "");
  // An empty field does not erase the value: Empty is true and the text is blank, yet Date still
  // returns the last accepted date.
  EXPECT_EQ(p.Date(), EncodeDate(2020, 3, 1));

  // With a handler its value is taken, or refused.
  p.OnUserInput = TDTParseInputEvent::Bind<&Events::UserInput>(&ev);
  ev.parsed = EncodeDate(2020, 2, 14);
  for (char ch : std::string("valentine")) p.Perform(WM_CHAR, uint8_t(ch), 0);
  p.Perform(WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(p.Date(), EncodeDate(2020, 2, 14));
  EXPECT_FALSE(p.Empty());
  // The handler sees the whole text once, on Return and not for each character, and the change is
  // reported only after the handler has supplied its value.
  EXPECT_EQ(ev.log, (std::vector<std::string>{"input:valentine", "change"}));
  ev.accept = false;
  // The text goes straight to the picker in the message parameter, without typing it first. With
  // accept false the picker ignores the value handed back and shows no date.
  p.Perform(CN_DTUSERSTRING, 0, LPARAM("nonsense"));
  EXPECT_TRUE(p.Empty());
  EXPECT_EQ(p.Date(), EncodeDate(2020, 2, 14));

  // The check box: an empty value from the field clears it.
  p.SetShowCheckbox(true);
  // The last parameter is the address of the new value, and 0 stands for "no date". That unticks
  // the box, while the address of a real date ticks it again and sets the date.
  p.Perform(CN_DTCHANGE, 0, 0);
  EXPECT_FALSE(p.Checked());
  TDateTime v = EncodeDate(2020, 2, 20);
  p.Perform(CN_DTCHANGE, 0, LPARAM(&v));
  EXPECT_TRUE(p.Checked());
  EXPECT_EQ(p.Date(), v);
}

TEST(DateTimePicker, Streams) {
  InitApplication();
  TDateTimePicker p(nullptr);
  p.SetName("Picker1");
  p.SetMinDate(EncodeDate(2001, 1, 1));
  p.SetMaxDate(EncodeDate(2030, 1, 1));
  p.SetDateTime(EncodeDate(2024, 2, 29) + EncodeTime(23, 59, 58, 0));
  p.SetKind(dtkTime);
  p.SetDateFormat(dfLong);
  p.SetDateMode(dmUpDown);
  p.SetShowCheckbox(true);
  // The box is cleared after the date was set, because a valid date ticks it. Reading has to end
  // in the same state: the date restored, yet Checked still false.
  p.SetChecked(false);
  p.CalColors()->SetMonthBackColor(clYellow);
  auto back = RoundTrip(&p);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Date(), EncodeDate(2024, 2, 29));
  // The tolerance is in days: 1e-6 is under a tenth of a second, while one second is about 1.2e-5,
  // so losing even a second in the stream would fail.
  EXPECT_NEAR(back->Time(), EncodeTime(23, 59, 58, 0), 1e-6);
  EXPECT_EQ(back->Kind(), dtkTime);
  EXPECT_EQ(back->DateFormat(), dfLong);
  EXPECT_EQ(back->DateMode(), dmUpDown);
  EXPECT_EQ(back->MinDate(), EncodeDate(2001, 1, 1));
  EXPECT_EQ(back->MaxDate(), EncodeDate(2030, 1, 1));
  EXPECT_TRUE(back->ShowCheckbox());
  EXPECT_FALSE(back->Checked());
  EXPECT_EQ(back->CalColors()->MonthBackColor(), clYellow);
}

TEST(Showcase, RichEditAndFriends) {
  TFormFixture f(460, 300);
  TForm* form = f.form;
  form->SetCaption("Rich edit, hot key, animation, picker");
  auto* rich = new TRichEdit(form);
  rich->SetBounds(10, 10, 440, 120);
  rich->SetParent(form);
  rich->SetText(
      "Rich edit heading\r\nSome bold and red words, then italic ones.\r\nCentred line\r\n\tTabbed\r\nBullet item");
  // Selects the characters from a up to but not including b. Equal values place the caret without
  // selecting anything.
  auto sel = [&](int a, int b) {
    CHARRANGE cr{a, b};
    rich->Perform(EM_EXSETSEL, 0, LPARAM(&cr));
  };
  sel(0, 17);
  rich->SelAttributes()->SetSize(14);
  rich->SelAttributes()->SetStyle(TFontStyles{fsBold});
  // The offsets in the second line are counted from its first character, as asked from the
  // control, so they do not depend on how many positions a line break takes up. For example,
  // "bold" is at 5 to 9 and "red" at 14 to 17.
  int l1 = int(rich->Perform(EM_LINEINDEX, 1, 0));
  sel(l1 + 5, l1 + 9);
  rich->SelAttributes()->SetStyle(TFontStyles{fsBold});
  sel(l1 + 14, l1 + 17);
  rich->SelAttributes()->SetColor(clRed);
  sel(l1 + 30, l1 + 36);
  rich->SelAttributes()->SetStyle(TFontStyles{fsItalic, fsUnderline});
  // An empty selection is enough here, since alignment and numbering apply to the whole paragraph
  // holding the caret. Lines count from 0, so 2 is the centred line and 4 the bullet item.
  sel(int(rich->Perform(EM_LINEINDEX, 2, 0)), int(rich->Perform(EM_LINEINDEX, 2, 0)));
  rich->Paragraph()->SetAlignment(taCenter);
  sel(int(rich->Perform(EM_LINEINDEX, 4, 0)), int(rich->Perform(EM_LINEINDEX, 4, 0)));
  rich->Paragraph()->SetNumbering(nsBullet);
  sel(0, 0);
  auto* hk = new THotKey(form);
  hk->SetBounds(10, 140, 150, 25);
  hk->SetHotKey(TextToShortCut("Ctrl+Shift+F5"));
  hk->SetParent(form);
  auto* picker = new TDateTimePicker(form);
  picker->SetLeft(180);
  picker->SetTop(140);
  picker->SetDateTime(EncodeDate(2026, 12, 24));
  picker->SetShowCheckbox(true);
  picker->SetParent(form);
  auto* anim = new TAnimate(form);
  anim->SetBounds(10, 180, 300, 80);
  anim->SetParent(form);
  anim->SetCommonAVI(aviCopyFiles);
  // A frame from the middle of the clip is shown without playing it, so the picture does not
  // depend on timer ticks.
  anim->Seek(15);
  form->Show();
  TFormFixture::PlatformSettle();
  QWidget* w = WidgetOf(form);
  ASSERT_NE(w, nullptr);
  QImage shot = w->grab().toImage();
  QString path = QString::fromStdString(qx::test::PicturePath("ui_rich.png"));
  EXPECT_TRUE(shot.save(path));
  // The rich edit painted dark text on its white ground.
  int dark = 0;
  // The area covers the bold heading, just inside the edit's corner at 10, 10. Every pixel with a
  // lightness below 100 adds one, so a blank edit would stay near 0.
  for (int y = 12; y < 60; ++y)
    for (int x = 14; x < 200; ++x) dark += shot.pixelColor(x, y).lightness() < 100;
  EXPECT_GT(dark, 50);
}

namespace {

// A silent AVI as another program writes it: RIFF "AVI ", the main header
// (frames at byte 48, width 64, height 68), one video stream with its format
// (and palette for 8 bits), and the frames as "00db" or "00dc" chunks.
struct TAviBuilder {
  // Without changes this builds a 4 x 2 picture of 24 bits, uncompressed. Compression selects
  // three things together: the value in the format, the stream's handler name and the kind of
  // frame chunk.
  int Width = 4, Height = 2, Bits = 24, Compression = 0;
  std::vector<uint32_t> Palette; // 0x00RRGGBB
  std::vector<std::string> Frames;
  // Low byte first, as RIFF demands whatever the machine: 0x0000FF is written as FF 00 00 00.
  static void Put32(std::string& S, uint32_t V) {
    for (int i = 0; i < 4; ++i) S.push_back(char((V >> (8 * i)) & 0xFF));
  }
  static void Put16(std::string& S, uint16_t V) {
    S.push_back(char(V & 0xFF));
    S.push_back(char(V >> 8));
  }
  // The size written is that of the body alone, but an odd body gets one more byte so that the
  // next chunk starts at an even place. A body of 3 bytes takes 8 + 3 + 1 = 12 bytes and still
  // says 3.
  static std::string Chunk(const char* Id, const std::string& Body) {
    std::string s(Id, 4);
    Put32(s, uint32_t(Body.size()));
    s += Body;
    if (Body.size() & 1) s.push_back('\0');
    return s;
  }
  static std::string List(const char* Type, const std::string& Body) {
    return Chunk("LIST", std::string(Type, 4) + Body);
  }
  std::string Bytes() const {
    // Fourteen values of four bytes. The header's body starts at byte 32 of the file, so the frame
    // count, fifth in line, lands at 32 + 16 = 48, and width and height at 64 and 68.
    std::string avih;
    for (uint32_t v : {66666u, 0u, 0u, 0x10u, uint32_t(Frames.size()), 0u, 1u, 0u, uint32_t(Width), uint32_t(Height),
                       0u, 0u, 0u, 0u})
      Put32(avih, v);
    std::string strh = "vids";
    strh += Compression ? "mrle" : "DIB ";
    // The rest of the stream header is filled with zeros up to its full length of 56 bytes, so the
    // reader must manage without a rate or length from there.
    strh.resize(56, '\0');
    std::string strf;
    // The format is a BITMAPINFOHEADER, whose first field is its own size of 40 bytes. The palette
    // must follow it directly, and its number of entries is written in the header.
    Put32(strf, 40);
    Put32(strf, uint32_t(Width));
    Put32(strf, uint32_t(Height));
    Put16(strf, 1);
    Put16(strf, uint16_t(Bits));
    Put32(strf, uint32_t(Compression));
    for (int i = 0; i < 3; ++i) Put32(strf, 0);
    Put32(strf, uint32_t(Palette.size()));
    Put32(strf, 0);
    for (uint32_t c : Palette) Put32(strf, c);
    std::string movi;
    for (const std::string& f : Frames) movi += Chunk(Compression ? "00dc" : "00db", f);
    std::string body = "AVI " +
                       List("hdrl", Chunk("avih", avih) + List("strl", Chunk("strh", strh) + Chunk("strf", strf))) +
                       List("movi", movi);
    std::string riff = "RIFF";
    // No padding is needed here: each chunk inside is already padded to an even length, so the
    // body is even too.
    Put32(riff, uint32_t(body.size()));
    return riff + body;
  }
};

bool Parse(const std::string& Bytes, TAviClip& Clip) {
  return ParseAvi(reinterpret_cast<const uint8_t*>(Bytes.data()), Bytes.size(), Clip);
}

TEST(Animate, AviFilesUncompressedAndRle8) {
  // 24 bits, bottom row first, rows padded to four bytes: 3 x 2 pixels.
  TAviBuilder raw;
  raw.Width = 3;
  std::string f;
  // Put32 writes four bytes and pop_back drops the zero on top, leaving blue, green, red. Three
  // pixels make 9 bytes, and the three zeros added next bring the row to 12, a multiple of four.
  for (uint32_t px : {0x0000FFu, 0x00FF00u, 0xFF0000u}) TAviBuilder::Put32(f, px), f.pop_back(); // bottom row
  f += std::string(3, '\0');
  for (uint32_t px : {0xFFFFFFu, 0x000000u, 0x808080u}) TAviBuilder::Put32(f, px), f.pop_back(); // top row
  f += std::string(3, '\0');
  raw.Frames = {f, ""}; // an empty chunk repeats the frame before
  TAviClip clip;
  ASSERT_TRUE(Parse(raw.Bytes(), clip));
  EXPECT_EQ(clip.FrameCount, 2);
  EXPECT_EQ(clip.Width, 3);
  EXPECT_EQ(clip.Height, 2);
  ASSERT_EQ(clip.Frames.size(), 2u);
  // The row written second comes first here, because the parser turns the picture upright. It also
  // sets the top byte of each pixel to 0xFF, making it opaque.
  EXPECT_EQ(clip.Frames[0],
            (std::vector<uint32_t>{0xFFFFFFFF, 0xFF000000, 0xFF808080, 0xFF0000FF, 0xFF00FF00, 0xFFFF0000}));
  EXPECT_EQ(clip.Frames[1], clip.Frames[0]);

  // RLE8 with a palette: a run, a literal, a jump; the next frame paints over the first.
  TAviBuilder rle;
  rle.Bits = 8;
  rle.Compression = 1;
  rle.Palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
  // The lengths are given because the data contains zero bytes. Built from the literal alone, the
  // string would end at the first of them, and the second frame would be empty.
  rle.Frames = {std::string("\x04\x01\x00\x00\x00\x03\x02\x03\x02\x00\x00\x01", 12),
                std::string("\x00\x02\x03\x01\x01\x03\x00\x01", 8)};
  ASSERT_TRUE(Parse(rle.Bytes(), clip));
  const uint32_t R = 0xFFFF0000, G = 0xFF00FF00, B = 0xFF0000FF, K = 0xFF000000;
  // Bottom row (row 0 of the picture) is the last row shown.
  EXPECT_EQ(clip.Frames[0], (std::vector<uint32_t>{G, B, G, K, R, R, R, R}));
  // Only the last pixel of the top row changes, from black to blue. The other seven come from the
  // frame before, so the parser must start each frame from a copy of it.
  EXPECT_EQ(clip.Frames[1], (std::vector<uint32_t>{G, B, G, B, R, R, R, R}));

  // Damaged or foreign bytes are refused, never read past their end.
  std::string good = raw.Bytes();
  std::string longChunk = good;
  // Eight bytes before "movi" stands the list's id, and four bytes further its size. The real size
  // is 44 (4 for the type, 32 and 8 for the two frames); with 127 the list claims to run past the
  // end of the file.
  longChunk[good.find("movi") - 8 + 4] = '\x7F';
  TAviBuilder noFrames = raw;
  noFrames.Frames.clear();
  TAviBuilder sixteen = raw;
  sixteen.Bits = 16;
  // The first cut ends inside the main header, before the width at byte 64. The second leaves the
  // last frame's chunk with an id but no size.
  for (const std::string& bad : {good.substr(0, 60), good.substr(0, good.size() - 4),
                                 std::string("RIFX") + good.substr(4), longChunk, noFrames.Bytes(), sixteen.Bytes()}) {
    TAviClip c;
    EXPECT_FALSE(Parse(bad, c)) << bad.size();
  }
}

TEST(Animate, FileClipsOpenAndSourcesAreExclusive) {
  InitApplication();
  // The process id in the name keeps test runs that go on at the same time from writing to each
  // other's file.
  const std::string path =
      (std::filesystem::temp_directory_path() / ("qxanim_" + std::to_string(getpid()) + ".avi")).string();
  TAviBuilder raw;
  raw.Width = 4;
  // A row of 4 pixels takes 12 bytes, already a multiple of four, so these frames need no padding.
  raw.Frames.assign(3, std::string(4 * 3 * 2, '\x40'));
  {
    // The stream lives in a block of its own, so the file is flushed and closed before the control
    // opens it.
    std::ofstream out(path, std::ios::binary);
    out << raw.Bytes();
  }
  TAnimate a(nullptr);
  a.SetFileName(path);
  EXPECT_TRUE(a.Open());
  EXPECT_EQ(a.FrameCount(), 3);
  EXPECT_EQ(a.FrameWidth(), 4);
  EXPECT_EQ(a.StopFrame(), 3);
  EXPECT_EQ(a.Width(), 4);
  // A resource clip: there are no program resources, so it does not open; the other sources are gone.
  EXPECT_EQ(ErrorOf<Exception>([&] { a.SetResName("SEARCH"); }), "Cannot open AVI");
  EXPECT_EQ(a.FileName(), "");
  EXPECT_EQ(a.ResName(), "SEARCH");
  EXPECT_FALSE(a.Open());
  EXPECT_EQ(ErrorOf<Exception>([&] { a.SetResId(7); }), "Cannot open AVI");
  EXPECT_EQ(a.ResName(), "");
  a.SetCommonAVI(aviFindFile);
  EXPECT_EQ(a.ResId(), 0);
  EXPECT_TRUE(a.Open());
  a.SetFileName(path);
  EXPECT_EQ(a.CommonAVI(), aviNone);
  EXPECT_EQ(a.FrameCount(), 3);
  std::filesystem::remove(path);
}

} // namespace

namespace {

TEST(Animate, ADashedFrameAtDesignTimeOnly) {
  InitApplication();
  TAnimate a(nullptr);
  a.SetColor(clWhite);
  a.SetCommonAVI(aviCopyFiles);
  // AutoSize goes off before the bounds are set, since with it on the control takes the size of
  // the clip's frames. The counting below relies on exactly 60 x 40.
  a.SetAutoSize(false);
  a.SetBounds(0, 0, 60, 40);
  auto draw = [&](TBitmap& B) {
    B.SetSize(60, 40);
    a.PaintTo(B.Canvas(), Rect(0, 0, 60, 40));
  };
  auto frameInk = [](TBitmap& B) {
    // Pixels of the outer ring that are not the control's colour.
    int ink = 0;
    // The top and bottom rows are counted in full, and the columns only from 1 to 38, so no corner
    // is counted twice.
    for (int x = 0; x < 60; ++x)
      ink += (B.Canvas()->GetPixel(x, 0) != ColorToRGB(clWhite)) + (B.Canvas()->GetPixel(x, 39) != ColorToRGB(clWhite));
    for (int y = 1; y < 39; ++y)
      ink += (B.Canvas()->GetPixel(0, y) != ColorToRGB(clWhite)) + (B.Canvas()->GetPixel(59, y) != ColorToRGB(clWhite));
    return ink;
  };
  TBitmap run, design;
  draw(run);
  EXPECT_EQ(frameInk(run), 0) << "in run state the whole window is the clip's";
  a.SetDesigning(true);
  draw(design);
  // The ring has 120 + 76 = 196 pixels. Dashes must colour more than 49 of them but not all, which
  // tells them from both a few stray pixels and a solid line.
  const int ink = frameInk(design), ring = 2 * 60 + 2 * 38;
  EXPECT_GT(ink, ring / 4) << "dashes";
  EXPECT_LT(ink, ring) << "with gaps of the control's colour";
  // Leaving design state must remove the frame again, so the state has to be read at each painting
  // and not kept from an earlier one.
  a.SetDesigning(false);
  draw(run);
  EXPECT_EQ(frameInk(run), 0);
}

} // namespace
