// The clock, calendar, calculator, timer and gauge: texts checked against
// date(1) and Python's calendar module, the calendar's date rules, the
// calculator's key sequences, the timer's runs and the gauge's drawing.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "controls/qxcalcu.h"
#include "controls/qxcalendar.h"
#include "controls/qxclock.h"
#include "controls/qxgauge.h"
#include "controlstest.h"
#include "formstest.h"
#include "forms/qxforms.h"
#include "forms/qxmemo.h"
#include "qxfw/qxdialogform.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxsystem.h"

using namespace qxcontrols;
using formstest::Host;

namespace {

// The standard output of a command.
std::string Output(const std::string& Command) {
  // A command that cannot be started gives an empty string. The exit status is not examined, so a
  // failing command shows up as a text that does not match.
  std::string out;
  FILE* p = popen(Command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

// Handling one message may post another, as closing a window does, so the queue is worked through
// several times.
void ProcessMessages() {
  for (int i = 0; i < 5; ++i) Application->ProcessMessages();
}

// ---- Clock -------------------------------------------------------------------------------------------

TEST(ClockTest, TwelveHourTextsAgreeWithDate) {
  // The hours include noon and midnight, where 12 must be shown instead of 0, and single digits,
  // where the hour has no leading zero but minutes and seconds do.
  const int times[][3] = {{13, 7, 9}, {12, 30, 0}, {0, 15, 0}, {9, 5, 3}, {23, 59, 59}, {11, 0, 0}, {1, 1, 1}};
  for (const auto& t : times) {
    char cmd[96];
    // The doubled percent signs pass through snprintf as single ones. The '-' in %-I tells date to
    // drop the leading zero of the hour.
    std::snprintf(cmd, sizeof cmd, "date -d '%02d:%02d:%02d' '+%%-I:%%M:%%S %%p'", t[0], t[1], t[2]);
    std::string expected = Output(cmd);
    // The command ends its output with a line break, which the clock's text does not have.
    if (!expected.empty() && expected.back() == '\n') expected.pop_back();
    EXPECT_EQ(ClockTimeText(t[0], t[1], t[2], false, true), expected) << cmd;
  }
  // The mended noon and midnight hours, and the 24-hour and second-less forms.
  EXPECT_EQ(ClockTimeText(12, 30, 0, false, true), "12:30:00 PM");
  EXPECT_EQ(ClockTimeText(0, 15, 0, false, true), "12:15:00 AM");
  // Even in the 24-hour form only minutes and seconds are padded, so five past nine starts with
  // "9:05".
  EXPECT_EQ(ClockTimeText(9, 5, 3, true, true), "9:05:03");
  EXPECT_EQ(ClockTimeText(0, 5, 3, true, false), "0:05");
  EXPECT_EQ(ClockTimeText(13, 7, 9, false, false), "1:07 PM");
}

TEST(ClockTest, GeometryRegionAndDigitalFit) {
  InitApplication();
  auto* form = new TForm(nullptr, 0);
  form->SetBounds(0, 0, 300, 200);
  auto* clock = new TQXClock(form);
  EXPECT_EQ(clock->Width(), 100);
  EXPECT_EQ(clock->Radius(), 50);
  clock->SetParent(form);
  form->Show();
  clock->SetBounds(0, 0, 100, 60);
  // Half of the shorter side: 60 / 2 = 30, although the control is 100 wide.
  EXPECT_EQ(clock->Radius(), 30);
  EXPECT_EQ(clock->Center().X, 50);
  EXPECT_EQ(clock->Center().Y, 30);
  // Centre 50,30 with 31 on each side gives 19 to 81 across and -1 to 61 down, one pixel beyond
  // the radius of 30.
  EXPECT_EQ(clock->WindowRegion(), (TRect{19, -1, 81, 61})) << "an ellipse of 62 x 62 around the centre";
  clock->SetStyle(false);
  EXPECT_TRUE(IsRectEmpty(clock->WindowRegion())) << "the digital clock is rectangular";
  clock->SetBounds(0, 0, 200, 80);
  // Painting into a bitmap allows pixels to be read back, and its canvas keeps the font that the
  // clock chose, which the text measurements below rely on.
  TBitmap image(200, 80);
  clock->PaintTo(image.Canvas());
  const TPoint at = clock->TextPos();
  TCanvas* c = image.Canvas();
  EXPECT_GE(at.X, 0);
  EXPECT_GE(at.Y, 0);
  EXPECT_LE(c->TextWidth(clock->TimeText()), 200);
  EXPECT_LE(c->TextHeight(clock->TimeText()), 80);
  // Together with the upper limit of 200 this shows that the font was scaled: the text must take
  // more than half of the width yet still fit.
  EXPECT_GT(c->TextWidth(clock->TimeText()), 100) << "the text grows to fill the control";
  // Halfway down the left side, the outermost column is gray and the next one white, which shows
  // the frame's two lines.
  EXPECT_EQ(c->GetPixel(0, 40), clGray);
  EXPECT_EQ(c->GetPixel(1, 40), clWhite);
  form->Free();
}

TEST(ClockTest, StoppingFreezesTheShownTime) {
  InitApplication();
  auto* form = new TForm(nullptr, 0);
  auto* clock = new TQXClock(form);
  clock->SetParent(form);
  form->Show();
  clock->SetRunning(false);
  int h1, m1, s1;
  clock->ShownTime(h1, m1, s1);
  // Wait until the second turns: the stopped clock keeps its time.
  const int start = clock->Second();
  // A busy wait of at most about a second. No messages are processed meanwhile, but Second reads
  // the present time, so the loop ends.
  while (clock->Second() == start) {}
  int h2, m2, s2;
  clock->ShownTime(h2, m2, s2);
  // Comparing the three parts as tuples reports any that moved on while the clock was stopped.
  EXPECT_EQ(std::tie(h1, m1, s1), std::tie(h2, m2, s2));
  EXPECT_NE(clock->Second(), start) << "Second answers the current time";
  clock->SetRunning(true);
  clock->ShownTime(h2, m2, s2);
  // After the restart the shown time must be current at once, without waiting for the next tick.
  EXPECT_EQ(s2, clock->Second());
  form->Free();
}

// A second request returns the window that is already open; after it has been closed and released,
// a further request makes a new one.
TEST(ClockTest, OneClockWindowAtATime) {
  InitApplication();
  ShowClockWindow();
  TClockFrmForm* first = ClockWindow();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Caption(), "Clock");
  ShowClockWindow();
  EXPECT_EQ(ClockWindow(), first);
  EXPECT_EQ(first->Clock()->Width(), first->ClientWidth());
  first->Close();
  // The window is released through the message queue, so the pointer is checked only after
  // messages have run.
  ProcessMessages();
  EXPECT_EQ(ClockWindow(), nullptr);
  ShowClockWindow();
  ASSERT_NE(ClockWindow(), nullptr);
  ClockWindow()->Close();
  ProcessMessages();
}

// ---- Calendar ----------------------------------------------------------------------------------------

class CalendarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitApplication();
    form = NewObject<qxforms::TQXForm>(nullptr);
    // The script procedure for these tests is stored as CAL.NOTE, so the form has to carry this
    // store name for Note to be found.
    form->SetStoreName("Cal");
    form->SetBounds(0, 0, 400, 300);
    cal = new TQXCalendar(form);
    cal->SetName("Calendar1");
    cal->SetParent(form);
    // Warnings are answered with OK and their texts collected, so a test can count exactly which
    // ones appeared.
    qxfw::SetDialogTestHook([this](const qxfw::TDialogRequest& r) {
      shown.push_back(r.text);
      qxfw::TDialogAnswer a;
      a.modalResult = qxfw::mrOk;
      return a;
    });
  }
  void TearDown() override {
    qxfw::SetDialogTestHook(nullptr);
    form->Free();
  }
  qxforms::TQXForm* form = nullptr;
  TQXCalendar* cal = nullptr;
  std::vector<std::string> shown;
};

TEST_F(CalendarTest, GridsAgreeWithPythonsCalendar) {
  // February appears in leap years (2024, 2000) and in 1900, which is not one, and the weeks start
  // on several different days.
  const int cases[][3] = {{2024, 2, 0},  {2024, 2, 1}, {2000, 2, 0}, {1900, 2, 3},
                          {2026, 12, 6}, {1912, 1, 0}, {2023, 10, 2}};
  for (const auto& c : cases) {
    // The date text is eight digits, so a one-digit month is padded: 2024 and 2 give "20240201".
    cal->SetDate(std::to_string(c[0]) + (c[1] < 10 ? "0" : "") + std::to_string(c[1]) + "01");
    // The two counts of weekdays differ by one place. A start of 0, Sunday, becomes (0 + 6) % 7 =
    // 6 for Python, and 3 becomes 2.
    cal->SetStartOfWeek(c[2]);
    // Python counts weekdays from Monday; our first column is StartOfWeek from Sunday.
    const std::string py = Output("python3 -c \"import calendar\nfor w in calendar.Calendar(" +
                                  std::to_string((c[2] + 6) % 7) + ").monthdayscalendar(" + std::to_string(c[0]) + "," +
                                  std::to_string(c[1]) + "): print(' '.join(str(d) for d in w))\"");
    std::string ours;
    // Row 0 holds the weekday names, so the days start in row 1. Six rows cover any month.
    for (int row = 1; row <= 6; ++row) {
      std::string line;
      bool any = false;
      for (int col = 0; col < 7; ++col) {
        const std::string t = cal->Grid()->CellText(col, row);
        any = any || !t.empty();
        // Python writes 0 for a day outside the month while the grid leaves the cell empty, so
        // empty cells are turned into "0".
        line += (col ? " " : "") + (t.empty() ? std::string("0") : t);
      }
      // Rows without a single day are left out, because Python lists only weeks that contain days
      // of the month.
      if (any) ours += line + "\n";
    }
    EXPECT_EQ(ours, py) << c[0] << "-" << c[1] << " from weekday " << c[2];
  }
  cal->SetStartOfWeek(1);
  EXPECT_EQ(cal->Grid()->CellText(0, 0), "Mon");
  EXPECT_EQ(cal->Grid()->CellText(6, 0), "Sun");
}

TEST_F(CalendarTest, DatesYearsAndModes) {
  cal->SetDate("20000704");
  EXPECT_EQ(cal->Date(), "20000704");
  cal->SetMode(false);
  // With Mode off years count from 1912 as year 1, so 2000 - 1911 = 89.
  EXPECT_EQ(cal->Year(), 89);
  EXPECT_EQ(cal->Date(), "20000704") << "Date speaks Western years";
  cal->SetMode(true);
  EXPECT_EQ(cal->Year(), 2000);
  // The whole date is written at once: from the 31st a 30-day month is accepted.
  cal->SetDate("20240131");
  cal->SetDate("20240430");
  EXPECT_EQ(cal->Date(), "20240430");
  EXPECT_EQ(cal->Grid()->Day(), 30);
  EXPECT_EQ(cal->Grid()->Month(), 4);
  // Wrong lengths warn and change nothing; blank texts change nothing silently.
  cal->SetDate("2024");
  cal->SetDate("   ");
  cal->SetDate("");
  // Three calls give one warning: "2024" has the wrong length, while the blank and the empty text
  // are passed over in silence.
  EXPECT_EQ(shown, (std::vector<std::string>{"Date should have 8 chars!"}));
  EXPECT_EQ(cal->Date(), "20240430");
  // The length of eight is right, so this text gets past the length check and fails on conversion.
  // The date kept shows that nothing was written before the exception.
  EXPECT_THROW(cal->SetDate("2024ab01"), EConvertError);
  EXPECT_EQ(cal->Date(), "20240430");
  // Out-of-range years are ignored.
  cal->SetYear(10000);
  cal->SetYear(0);
  EXPECT_EQ(cal->Year(), 2024);
  // An impossible month leaves the current one unchanged, just like the years above.
  cal->SetMonth(13);
  EXPECT_EQ(cal->Month(), 4);
  cal->SetDay(31);
  EXPECT_EQ(cal->Day(), 30) << "a day the month lacks is ignored";
}

TEST_F(CalendarTest, YearListsAndTheYearBoxChoice) {
  // Each row is a year with the first and last entry of its list. Normally the list runs from ten
  // above to ten below; near the limits it shifts, so 5 gives 25 to 5 and 9995 gives 9995 to 9975.
  const int cases[][3] = {{5, 25, 5}, {9995, 9995, 9975}, {2000, 2010, 1990}};
  for (const auto& c : cases) {
    cal->SetYear(c[0]);
    cal->FillYearList();
    ASSERT_EQ(cal->YearBox()->Items()->Count(), 21);
    EXPECT_EQ(cal->YearBox()->Items()->Get(0), std::to_string(c[1]));
    EXPECT_EQ(cal->YearBox()->Items()->Get(20), std::to_string(c[2]));
  }
  // Mode off on 29 February 2000 (year 89): choosing 88 moves the day to the 28th first.
  cal->SetDate("20000229");
  cal->SetMode(false);
  cal->FillYearList();
  const int index = cal->YearBox()->Items()->IndexOf("88");
  ASSERT_GE(index, 0);
  // Year 88 stands for 1999, which has no 29 February; without the earlier move to the 28th the
  // new date would not exist.
  cal->YearBox()->SetComboText("88");
  cal->YearBoxClick(cal->YearBox());
  EXPECT_EQ(cal->Date(), "19990228");
  EXPECT_EQ(cal->Grid()->Year(), 1999);
  EXPECT_EQ(cal->Grid()->Day(), 28);
  cal->YearBox()->SetComboText("x");
  cal->YearBoxClick(cal->YearBox());
  // A text that is no year in the list is named in the warning, and the date stays as it was.
  EXPECT_EQ(shown.back(), "No this Year: x");
  EXPECT_EQ(cal->Date(), "19990228");
  // Typing: a letter clears the box in Mode off and is left in Mode on.
  uint16_t key = 'A';
  cal->YearBox()->SetComboText("8A");
  // The key is passed by reference, as key events do, so it has to be a variable. It is the letter
  // just typed that decides whether the box is cleared.
  cal->YearBoxKeyUp(cal->YearBox(), key, {});
  EXPECT_EQ(cal->YearBox()->Text(), "");
  cal->SetMode(true);
  cal->YearBox()->SetComboText("19A");
  cal->YearBoxKeyUp(cal->YearBox(), key, {});
  EXPECT_EQ(cal->YearBox()->Text(), "19A");
  key = '5';
  // With a digit as the last key, a complete four-digit year takes effect at once, without a
  // choice from the list.
  cal->YearBox()->SetComboText("2025");
  cal->YearBoxKeyUp(cal->YearBox(), key, {});
  EXPECT_EQ(cal->Year(), 2025);
}

TEST_F(CalendarTest, ClickingADayRunsFunAndOnClick) {
  formstest::RequireEngine();
  Host().Sources["CAL.NOTE"] = "PARAMETERS c\n? c\nRETURN .T.";
  Host().Printed.clear();
  cal->Fun()->SetSource("Note('day')");
  int clicks = 0;
  struct TCounter : TObject {
    int* n;
    void Clicked(TObject*) { ++*n; }
  } counter;
  counter.n = &clicks;
  cal->OnClick = TNotifyEvent::Bind<&TCounter::Clicked>(&counter);
  cal->SetDate("20240301"); // Friday the 1st: Sunday-first row 1 holds 1 and 2
  // Aims at the middle of the cell, so grid lines and borders do not matter, and sends the press
  // and the release that make up a click.
  auto click = [this](int Col, int Row) {
    const TRect r = cal->Grid()->CellRect(Col, Row);
    const LPARAM at = MAKELPARAM((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    cal->Grid()->Perform(WM_LBUTTONDOWN, MK_LBUTTON, at);
    cal->Grid()->Perform(WM_LBUTTONUP, 0, at);
  };
  form->Show();
  // Row 1 ends with the 1st and 2nd, row 2 holds 3 to 9 and row 3 holds 10 to 16, so the fourth
  // column of row 3 is Wednesday the 13th.
  click(3, 3);
  EXPECT_EQ(cal->Day(), 13);
  EXPECT_EQ(cal->Date(), "20240313");
  EXPECT_EQ(Host().Printed, (std::vector<std::string>{"day"}));
  EXPECT_EQ(clicks, 1);
  // An empty cell cannot become current: its click still runs Fun and OnClick on the day kept.
  EXPECT_EQ(cal->Grid()->CellText(0, 1), "");
  EXPECT_EQ(cal->Grid()->DayAt(0, 1), 0);
  // Called directly to stand for the click. The day stays 13, yet Fun and OnClick each run a
  // second time.
  cal->GridClick(cal->Grid());
  EXPECT_EQ(cal->Day(), 13);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(Host().Printed.size(), 2u);
  // The counter is a local, while the calendar lives until TearDown, so the handler is taken off
  // before the counter disappears.
  cal->OnClick = {};
}

TEST_F(CalendarTest, StoredAsFormText) {
  cal->Fun()->SetSource("Note('x')");
  // Beyond the upper limit, so the stored value becomes 15. As that is also the default, nothing
  // is written to the form text.
  cal->SetGap(40);
  cal->SetYearCap("Jahr:");
  const std::string text = controlstest::FormText(form);
  EXPECT_EQ(cal->Gap(), 15);
  EXPECT_EQ(text.find("Gap ="), std::string::npos) << "clamped to 15, the default";
  EXPECT_NE(text.find("YearCap = 'Jahr:'"), std::string::npos) << text;
  // The search stops before the inner quote, which the form text writes in its own escaped way.
  EXPECT_NE(text.find("Fun.Source = 'Note("), std::string::npos);
  EXPECT_EQ(text.find("Date ="), std::string::npos) << "the date shown is not stored";
}

TEST_F(CalendarTest, OneCalendarWindowAtATime) {
  ShowCalendarWindow();
  TCalendarFmForm* first = CalendarWindow();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Caption(), "Calendar");
  ShowCalendarWindow();
  EXPECT_EQ(CalendarWindow(), first);
  first->Close();
  ProcessMessages();
  EXPECT_EQ(CalendarWindow(), nullptr);
}

// ---- Calculator --------------------------------------------------------------------------------------

// Keys as typed: digits, + - * / . = (Enter), c, b (back space), % q (square) r (root) s (sign),
// M (M+), N (M-), Z (MC), R (MR).
std::string Press(TCalcuState& S, const std::string& Keys) {
  for (char k : Keys) {
    switch (k) {
      // Enter is the key that evaluates; the sequences write it as '=' for easy reading.
      case '=': S.Key(13); break;
      case 'b': S.Key(8); break;
      case '%': S.Percent(); break;
      case 'q': S.Square(); break;
      case 'r': S.SquareRoot(); break;
      case 's': S.SignChange(); break;
      case 'M': S.MemoryAdd(false); break;
      case 'N': S.MemoryAdd(true); break;
      case 'Z': S.MemoryClear(); break;
      case 'R': S.MemoryRecall(); break;
      case ' ': break;
      // Digits, operators, the point and 'c' go through as the characters themselves.
      default: S.Key(k);
    }
  }
  // The state belongs to the caller, so a further call continues from where the last sequence
  // ended.
  return S.Shown();
}

// Operators work strictly from left to right: 1+2*3 is (1+2)*3 = 9. Percent divides the entry by
// 100 and finishes the sum, so 200+10% is 200 + 0.1. The display holds 11 digits: 99999*99999 has
// 10 and is shown, but times 100 it has 12 and gives ERROR.
TEST(CalculatorTest, KeySequences) {
  const std::pair<const char*, const char*> cases[] = {
      {"200+10%", "200.1"},
      {"1+2*3=", "9"},
      {"1/3=", "0.333333333"},
      {"99999*99999=", "9999800001"},
      {"99999*99999*100=", "ERROR"},
      {"5/0=", "ERROR"},
      {"5/0=b", "0"},
      {"5/0=c", "0"},
      {"123456789012", "12345678901"},
      {"5++3=", "8"},
      {"9q", "81"},
      {"16r", "4"},
      {"2+3s=", "-1"},
      {"12b", "1"},
      {"1b", "0"},
      {".5+.25=", "0.75"},
      {"7-9=", "-2"},
      {"0.0000000001*1=", "0"},
      {"8+2=s", "-10"},
  };
  for (const auto& [keys, shown] : cases) {
    // A fresh state for each sequence, so neither an error nor a pending operator carries over
    // into the next case.
    TCalcuState s;
    EXPECT_EQ(Press(s, keys), shown) << keys;
  }
}

TEST(CalculatorTest, ErrorsMemoryAndBeeps) {
  // Static, so the lambda can count without capturing anything.
  static int beeps = 0;
  TCalcuState s;
  s.OnBeep = [] { ++beeps; };
  Press(s, "5/0=");
  EXPECT_TRUE(s.Error());
  EXPECT_EQ(beeps, 1);
  // In the error state the 7 and the plus are dropped. Back space turns the display into "0", but
  // the error flag stays set.
  EXPECT_EQ(Press(s, "7+b"), "0") << "back space changes the display, digits and operators do nothing";
  EXPECT_TRUE(s.Error()) << "only C ends the error state";
  Press(s, "c");
  EXPECT_FALSE(s.Error());
  // Memory survives C; the root does nothing while it is negative.
  Press(s, "5N");
  EXPECT_TRUE(s.MemoryShown());
  EXPECT_EQ(double(s.Memory()), -5.0);
  Press(s, "c");
  EXPECT_EQ(double(s.Memory()), -5.0);
  // The display keeps 16 instead of showing 4, because the memory still holds -5; the same keys
  // give 4 when memory is clear.
  EXPECT_EQ(Press(s, "16r"), "16");
  Press(s, "Z");
  EXPECT_FALSE(s.MemoryShown());
  // 3 and then 4 are added to the cleared memory, and the recall shows 7. The 'c' in between
  // clears the entry but not the memory.
  EXPECT_EQ(Press(s, "c3Mc4M R"), "7") << "M+ adds what the display shows";
  EXPECT_EQ(Press(s, "+1="), "8") << "MR with nothing pending starts the running result";
  EXPECT_EQ(s.OperatorImage(), "NONE");
  Press(s, "c2*");
  EXPECT_EQ(s.OperatorImage(), "MUL");
  // Overflowing memory is an error that keeps the sum.
  Press(s, "cZ99999999999MM");
  EXPECT_TRUE(s.Error());
}

TEST(ToolWindowsTest, TheLanguageOpensClockCalendarAndCalculator) {
  formstest::RequireEngine();
  InitApplication();
  for (const char* text : {"CLOCK()", "CALENDAR()", "CALCULATOR()"}) {
    // RunMacroText evaluates the text as an expression of the language and hands back type and
    // value. Only its success and the windows it opens matter here.
    uint8_t type = 0;
    std::string result;
    EXPECT_TRUE(qxhost::RunMacroText(text, "Tm", nullptr, type, result)) << text;
  }
  ASSERT_NE(ClockWindow(), nullptr);
  ASSERT_NE(CalendarWindow(), nullptr);
  ASSERT_NE(CalculatorWindow(), nullptr);
  EXPECT_TRUE(ClockWindow()->Visible());
  EXPECT_TRUE(CalendarWindow()->Visible());
  EXPECT_TRUE(CalculatorWindow()->Visible());
  ClockWindow()->Close();
  CalendarWindow()->Close();
  CalculatorWindow()->Close();
  // The closed windows are released while messages run, so the checks for null come after this.
  ProcessMessages();
  EXPECT_EQ(ClockWindow(), nullptr);
  EXPECT_EQ(CalculatorWindow(), nullptr);
}

// The form designer records the tool windows as its own windows (root components), as it does
// the dialog forms: each window hands itself over when it is made.
TEST(ToolWindowsTest, EachWindowHandsItselfToTheDesignersSystemWindowProcedure) {
  InitApplication();
  std::vector<TComponent*> announced;
  // The callback notes each window handed over. It captures a local vector, so it is removed again
  // before the test ends.
  qxfw::SetDialogMadeProc([&](TComponent* Window) { announced.push_back(Window); });
  ShowClockWindow();
  ShowCalendarWindow();
  OpenCalculator();
  // The clock is already open, so this call makes no window and must not add a fourth entry.
  ShowClockWindow();
  qxfw::SetDialogMadeProc(nullptr);
  // Order counts too: the windows are announced in the order in which they were made.
  EXPECT_EQ(announced, (std::vector<TComponent*>{ClockWindow(), CalendarWindow(), CalculatorWindow()}))
      << "each once, when made";
  ClockWindow()->Close();
  CalendarWindow()->Close();
  CalculatorWindow()->Close();
  ProcessMessages();
}

TEST(CalculatorTest, TheWindowIsOneAndItsButtonsAndKeysWork) {
  InitApplication();
  OpenCalculator();
  TQXCalcuForm* calc = CalculatorWindow();
  ASSERT_NE(calc, nullptr);
  EXPECT_EQ(calc->ClassName(), "TQXCalcuForm");
  EXPECT_EQ(calc->Caption(), "Calculator");
  OpenCalculator();
  EXPECT_EQ(CalculatorWindow(), calc);
  // Buttons are found by name, and the plus button is called BPLUS. The sequence is 200+10%, which
  // shows 200.1.
  for (const char* b : {"2", "0", "0", "BPLUS", "1", "0", "%"}) calc->ButtonOf(b)->Click();
  EXPECT_EQ(calc->Label1->Caption(), "200.1");
  char key = '*';
  // Characters arrive through the key press event, but Enter goes through key down below. Both
  // work on the same state as the buttons: 200.1 * 2 = 400.2.
  calc->OnKeyPress(calc, key);
  key = '2';
  calc->OnKeyPress(calc, key);
  uint16_t enter = 13;
  calc->OnKeyDown(calc, enter, {});
  EXPECT_EQ(calc->Label1->Caption(), "400.2");
  calc->ButtonOf("M+")->Click();
  EXPECT_TRUE(calc->MEMMAP->Visible());
  // OFF closes the window, so the next call to open has to make a new one.
  calc->ButtonOf("OFF")->Click();
  ProcessMessages();
  EXPECT_EQ(CalculatorWindow(), nullptr);
  OpenCalculator();
  EXPECT_FALSE(CalculatorWindow()->MEMMAP->Visible()) << "a new calculator starts with M = 0";
  // The memory lives in the window's own state, so the 400.2 added before is gone with the old
  // window.
  EXPECT_EQ(double(CalculatorWindow()->State().Memory()), 0.0);
  CalculatorWindow()->Close();
  ProcessMessages();
}

TEST(CalculatorTest, TheDisplayIsDraggedOntoAMemo) {
  InitApplication();
  auto* form = NewObject<qxforms::TQXForm>(nullptr);
  form->SetBounds(0, 0, 300, 200);
  auto* memo = new qxforms::TQXMemo(form);
  memo->SetParent(form);
  memo->SetBounds(10, 10, 200, 100);
  memo->SetText("Total: ");
  form->Show();
  OpenCalculator();
  TQXCalcuForm* calc = CalculatorWindow();
  // The calculator is moved to the right of the form, which ends at 300, so neither window covers
  // the other at the drop point.
  calc->SetBounds(400, 0, calc->Width(), calc->Height());
  for (const char* b : {"2", "0", "0", "BPLUS", "1", "0", "%"}) calc->ButtonOf(b)->Click();
  ProcessMessages();
  // The left button pressed on the display and the mouse carried to the end of the memo's line.
  TControl* receiver = calc->Panel5;
  // During a drag the mouse messages keep going to the control that was pressed, wherever the
  // pointer is. Each screen point is therefore converted to the receiver's client coordinates, and
  // a release carries no button flag.
  auto send = [&](UINT msg, TPoint screen) {
    const TPoint p = receiver->ScreenToClient(screen);
    TMessage m{msg, msg == WM_LBUTTONUP ? 0u : WPARAM(MK_LBUTTON), MAKELPARAM(p.X, p.Y), 0};
    receiver->DeliverMessage(m);
  };
  send(WM_LBUTTONDOWN, calc->Label1->ClientToScreen(Point(calc->Label1->Width() - 5, 5)));
  // X 190 is near the right edge of the 200-wide memo, past the end of its text, so the number is
  // inserted after "Total: ".
  send(WM_MOUSEMOVE, memo->ClientToScreen(Point(190, 3)));
  send(WM_LBUTTONUP, memo->ClientToScreen(Point(190, 3)));
  EXPECT_EQ(memo->Text(), "Total: 200.1");
  calc->Free();
  form->Free();
}

// ---- Timer and gauge ---------------------------------------------------------------------------------

TEST(GaugeTest, PercentBoundsAndProgress) {
  InitApplication();
  auto* form = new TForm(nullptr, 0);
  auto* g = new TQXGauge(form);
  EXPECT_EQ(g->Width(), 100);
  EXPECT_EQ(g->Height(), 20);
  g->SetMaxValue(200);
  // 1 of 200 is half a percent, which is cut down to 0.
  g->SetProgress(1);
  EXPECT_EQ(g->PercentDone(), 0) << "truncated";
  // Progress is held within the bounds: 500 becomes the maximum, and subtracting 1000 below stops
  // at the minimum.
  g->SetProgress(500);
  EXPECT_EQ(g->Progress(), 200);
  EXPECT_EQ(g->PercentDone(), 100);
  g->AddProgress(-1000);
  EXPECT_EQ(g->Progress(), 0);
  g->AddProgress(50);
  EXPECT_EQ(g->PercentDone(), 25);
  g->SetMinValue(300);
  EXPECT_EQ(g->MinValue(), 0) << "a minimum above the maximum is ignored";
  // Lowering the maximum to the minimum pulls the progress down from 50 and leaves an empty range,
  // where the percentage must not divide by zero.
  g->SetMaxValue(0);
  EXPECT_EQ(g->MaxValue(), 0);
  EXPECT_EQ(g->Progress(), 0);
  EXPECT_EQ(g->PercentDone(), 0) << "an empty range is 0%";
  EXPECT_EQ(GaugePercentDone(-50, 50, 0), 50);
  EXPECT_EQ(GaugePercentDone(0, 3, 2), 66);
  // Negative sizes are taken by their amount, so -80 by -30 becomes 80 by 30.
  g->SetBounds(0, 0, -80, -30);
  EXPECT_EQ(g->Width(), 80);
  EXPECT_EQ(g->Height(), 30);
  form->Free();
}

TEST(GaugeTest, BarsFillTheirShareAndTheTextIsInverted) {
  InitApplication();
  auto* form = new TForm(nullptr, 0);
  auto* g = new TQXGauge(form);
  g->SetBounds(0, 0, 100, 20);
  g->SetBorder(bdNormal);
  g->SetShowText(false);
  // Half of 100 pixels fills columns 0 to 49, so 49 is the last blue column and 50 the first white
  // one.
  g->SetProgress(50);
  TBitmap image;
  g->Render(image);
  TCanvas* c = image.Canvas();
  EXPECT_EQ(c->GetPixel(10, 10), clBlue);
  EXPECT_EQ(c->GetPixel(49, 10), clBlue);
  EXPECT_EQ(c->GetPixel(50, 10), clWhite);
  g->SetKind(gkVerticalBar);
  g->Render(image);
  // The vertical bar grows from the bottom: half of 20 rows fills the lower ten, so row 15 is blue
  // and row 5 is still white.
  EXPECT_EQ(image.Canvas()->GetPixel(50, 15), clBlue);
  EXPECT_EQ(image.Canvas()->GetPixel(50, 5), clWhite);
  // The percentage is XOR-ed: white text over the white half shows black.
  g->SetKind(gkText);
  g->SetShowText(true);
  g->SetProgress(100);
  g->Render(image);
  // Smoothed text has gray edges, so pixels are counted as dark by their low byte being under
  // half, not by being exactly black.
  int black = 0;
  for (int x = 0; x < 100; ++x)
    for (int y = 0; y < 20; ++y) black += (image.Canvas()->GetPixel(x, y) & 0xFF) < 0x80; // dark, smoothed edges
  EXPECT_GT(black, 10) << "the text 100% shows in the inverse of the background";
  form->Free();
}

TEST(TimerTest, FunRunsEachTickAndAFailureStopsTheTimer) {
  formstest::RequireEngine();
  controlstest::TStateSwitch states;
  auto* form = NewObject<qxforms::TQXForm>(nullptr);
  form->SetStoreName("Tm");
  Host().Sources["TM.NOTE"] = "PARAMETERS c\n? c\nRETURN .T.";
  Host().Printed.clear();
  auto* t = new TQXTimer(form);
  t->SetName("Timer1");
  t->Fun()->SetSource("Note('tick')");
  // The tick is called directly, so the test neither waits for real time nor depends on the
  // interval.
  t->Tick(t);
  t->Tick(t);
  EXPECT_EQ(Host().Printed, (std::vector<std::string>{"tick", "tick"}));
  EXPECT_TRUE(t->Enabled());
  // The procedure does not exist, so the run fails; the timer then turns itself off and does not
  // repeat the failure at each tick.
  t->Fun()->SetSource("NoSuchProcedure()");
  t->Tick(t);
  EXPECT_FALSE(t->Enabled()) << "a failed run stops the timer";
  // The stop is not final: the timer can be enabled again even though Fun still holds the failing
  // text.
  t->SetEnabled(true);
  EXPECT_TRUE(t->Enabled());
  const std::string text = controlstest::FormText(form);
  EXPECT_NE(text.find("object Timer1: TQXTimer"), std::string::npos) << text;
  EXPECT_NE(text.find("Fun.Source = 'NoSuchProcedure()'"), std::string::npos);
  form->Free();
}

TEST(TimerTest, NothingRunsInDesignState) {
  formstest::RequireEngine();
  auto* form = NewObject<qxforms::TQXForm>(nullptr);
  form->SetStoreName("Tm");
  Host().Sources["TM.NOTE"] = "PARAMETERS c\n? c\nRETURN .T.";
  Host().Printed.clear();
  auto* t = new TQXTimer(form);
  t->Fun()->SetSource("Note('tick')");
  // The source is valid and would print when run, so an empty list shows that the design flag
  // alone kept the tick from running Fun.
  form->SetDesigning(true);
  t->Tick(t);
  EXPECT_TRUE(Host().Printed.empty());
  form->Free();
}

} // namespace
