// The family's date and time picker: what it publishes and stores, its
// colours' class, the limits and the empty value.
#include "controls/qxdatetime.h"

#include <gtest/gtest.h>

#include "controlstest.h"

using namespace qxcontrols;

namespace {

TEST(QXDateTimePicker, PublishedListColoursAndFormText) {
  EXPECT_EQ(
      controlstest::PublishedNames(TQXDateTimePicker::StaticClass()),
      controlstest::WithBase(
          {"CalAlignment", "CalColors",  "Date",       "Time",        "ShowCheckbox", "Checked",        "Color",
           "DateFormat",   "DateMode",   "DragCursor", "DragMode",    "Enabled",      "Font",           "Kind",
           "MaxDate",      "MinDate",    "ParseInput", "ParentColor", "ParentFont",   "ParentShowHint", "PopupMenu",
           "ShowHint",     "TabStop",    "Visible",    "OnClick",     "OnCloseUp",    "OnChange",       "OnDropDown",
           "OnDblClick",   "OnDragDrop", "OnDragOver", "OnEndDrag",   "OnStartDrag",  "OnEnter",        "OnExit",
           "OnKeyDown",    "OnKeyPress", "OnKeyUp",    "OnUserInput"}));
  auto* form = new TForm(nullptr, 0);
  auto* p = new TQXDateTimePicker(form);
  p->SetName("Picker1");
  p->SetParent(form);
  EXPECT_EQ(p->Width(), 186);
  // The property has a general type, so the cast is needed to see that the picker made its colours
  // object of the family's class.
  ASSERT_TRUE(dynamic_cast<TQXDateTimeColors*>(p->CalColors()));
  EXPECT_EQ(p->CalColors()->TitleBackColor(), clActiveCaption);
  try {
    TFont font;
    // A font is not a colours object, so Assign must raise. The failure line after it is reached
    // only if it does not, and the message has to name both classes.
    p->CalColors()->Assign(&font);
    ADD_FAILURE() << "a font taken as colours";
  } catch (const EConvertError& e) { EXPECT_EQ(e.Message, "Cannot assign a TFont to a TQXDateTimeColors"); }
  p->SetDate(EncodeDate(2026, 12, 17));
  // Date and time are set one after the other, and both have to survive: setting the time must not
  // disturb the day.
  p->SetTime(EncodeTime(9, 30, 0, 0));
  p->CalColors()->SetMonthBackColor(clYellow);
  const std::string text = controlstest::FormText(form);
  // Written even at their defaults.
  for (const char* line : {"CalAlignment = dtaLeft", "DateFormat = dfShort", "DateMode = dmComboBox", "Kind = dtkDate",
                           "ParseInput = False", "CalColors.MonthBackColor = clYellow"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  auto* copy = new TForm(nullptr, 0);
  controlstest::ReadFormText(text, copy);
  auto* back = dynamic_cast<TQXDateTimePicker*>(copy->FindComponent("Picker1"));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Date(), EncodeDate(2026, 12, 17));
  // A time is a fraction of a day, 9:30 being about 0.3958, and it passes through text. The
  // tolerance of 1e-6 days is a little under a tenth of a second.
  EXPECT_NEAR(back->Time(), EncodeTime(9, 30, 0, 0), 1e-6);
  EXPECT_EQ(back->CalColors()->MonthBackColor(), clYellow);
  copy->Free();
  form->Free();
}

TEST(QXDateTimePicker, LimitsAndTheEmptyValue) {
  auto* p = new TQXDateTimePicker(nullptr);
  const TDateTime day = EncodeDate(2026, 6, 1);
  p->SetDate(day);
  // No upper limit while MaxDate is 0.
  p->SetDate(EncodeDate(2999, 1, 1));
  EXPECT_EQ(p->Date(), EncodeDate(2999, 1, 1));
  p->SetDate(day);
  // The current day, 1 June, is already below the new limit, so this call itself is accepted.
  p->SetMaxDate(EncodeDate(2026, 12, 31));
  // Each step must raise and leave the picker as it was, so the cases share one starting value.
  // The second one sets a minimum above the maximum and gets the same message as a date that is
  // too late; the third asks for day 0 while the check box is off.
  struct Case {
    std::function<void()> step;
    std::string message;
  } cases[] = {
      {[&] { p->SetDate(EncodeDate(2027, 1, 1)); }, "Date exceeds maximum of " + DateToStr(EncodeDate(2026, 12, 31))},
      {[&] { p->SetMinDate(EncodeDate(2027, 1, 1)); },
       "Date exceeds maximum of " + DateToStr(EncodeDate(2026, 12, 31))},
      {[&] { p->SetDate(0); }, "You must be in ShowCheckbox mode to set to this date"},
  };
  for (const Case& c : cases) {
    try {
      c.step();
      ADD_FAILURE() << c.message << ": taken";
    } catch (const EDateTimeError& e) { EXPECT_EQ(e.Message, c.message); }
    EXPECT_EQ(p->Date(), day) << "the old value stays";
  }
  // Day 0 with the check box unchecks it and keeps the value.
  p->SetShowCheckbox(true);
  p->SetDate(0);
  EXPECT_FALSE(p->Checked());
  EXPECT_EQ(p->Date(), day);

  // Typed text without a handler leaves no date; a handler's answer is taken.
  p->SetParseInput(true);
  // Day 0 left the picker unchecked, so it is checked again; otherwise the Empty test below would
  // prove nothing about the typed text.
  p->SetChecked(true);
  std::string typed = "next friday";
  // The message carries only a pointer to the characters, so `typed` has to live until both calls
  // are done.
  p->Perform(CN_DTUSERSTRING, 0, LPARAM(typed.c_str()));
  EXPECT_TRUE(p->Empty());
  struct Parser : TObject {
    // The day goes back through the reference D; the text itself is ignored, so the result shows
    // only that the handler's answer was used.
    void Input(TObject*, const std::string& S, TDateTime& D, bool&) { D = EncodeDate(2026, 6, 5); }
  } parser;
  p->OnUserInput = TDTParseInputEvent::Bind<&Parser::Input>(&parser);
  p->Perform(CN_DTUSERSTRING, 0, LPARAM(typed.c_str()));
  EXPECT_EQ(p->Date(), EncodeDate(2026, 6, 5));
  p->Free();
}

} // namespace
