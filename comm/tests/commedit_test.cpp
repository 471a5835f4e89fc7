// The serial port's settings dialog, the inspector's value lists and dialog
// editor, and the component editor of the serial port component.
#include "comm/commedit.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "formstest.h"
#include "rtl/typinfo.h"
#include "ui/timer.h"

namespace {

// Checks that the settings dialog, the property editors and the component editor all read and
// write the same port settings. The fixture prepares a port, and the tests either call the
// dialog's handlers directly or let TDialogStep press its buttons while a modal call blocks the
// test. Refused values are compared by message: ErrorOf returns the text of the exception, or an
// empty string when none was thrown.
std::string ErrorOf(const std::function<void()>& Fn) {
  try {
    Fn();
  } catch (const Exception& E) { return E.Message; }
  return std::string();
}

// Runs Step on the settings dialog once it is shown modally.
class TDialogStep : public TObject {
 public:
  // The timer is needed because the test itself is stuck in the modal call; the tick arrives
  // through the dialog's message loop.
  explicit TDialogStep(std::function<void(TComPortEditor*)> Step) : FStep(std::move(Step)) {
    FTimer.SetInterval(10);
    FTimer.SetOnTimer(TNotifyEvent::Bind<&TDialogStep::Fire>(this));
  }
  // Lets a test prove that the dialog really opened, as the step would otherwise be skipped
  // unnoticed.
  int Shown = 0;

 private:
  // Looks for a visible settings dialog on every tick, and leaves the timer running until there is
  // one.
  void Fire(TObject*) {
    for (int i = 0; i < Screen->FormCount(); ++i)
      if (auto* d = dynamic_cast<TComPortEditor*>(Screen->Forms(i)); d && d->Visible()) {
        // Stopped before the step runs, so a step that handles messages cannot be entered twice.
        FTimer.SetEnabled(false);
        ++Shown;
        FStep(d);
        return;
      }
  }
  std::function<void(TComPortEditor*)> FStep;
  TTimer FTimer{nullptr};
};

class ComPortEditorTest : public testing::Test {
 protected:
  void SetUp() override {
    InitApplication();
    RegisterComPortEditors(); // as the palette's page routine does in the programs
    port.SetComPort(2);
    port.SetBaudRate(19200);
    port.SetDataLen(7);
  }
  TComPort port;
};

TEST_F(ComPortEditorTest, TheDialogShowsThePortAndWritesItBackInOrder) {
  auto* d = new TComPortEditor(Application, &port);
  EXPECT_EQ(d->Caption(), "Comport Configuration");
  // The list starts with port 1, so port 2 is at index 1.
  EXPECT_EQ(d->ComPortBox->ItemIndex(), 1);
  EXPECT_EQ(d->BaudRateBox->Items()->Count(), 14);
  EXPECT_EQ(d->BaudRateBox->Items()->Get(d->BaudRateBox->ItemIndex()), "19200");
  EXPECT_EQ(d->DataLenBox->Items()->Get(d->DataLenBox->ItemIndex()), "7 bits");
  EXPECT_EQ(d->Labels[0]->Caption(), "Baud Rate");
  EXPECT_EQ(d->Labels[1]->Caption(), "Parity Check");
  EXPECT_EQ(d->Labels[8]->Caption(), "ComPort");
  EXPECT_EQ(d->OkBtn->Caption(), "OK");
  EXPECT_EQ(d->InQueueSizeEdit->Text(), "256");
  // "Even" stores parity 2; a text that is no number keeps the queue size.
  d->ParityBox->SetItemIndex(d->ParityBox->Items()->IndexOf("Even"));
  d->StopBitsBox->SetItemIndex(2);
  d->InQueueSizeEdit->SetText("many");
  d->OutQueueSizeEdit->SetText("1024");
  d->MaxSendTimeEdit->SetText("300");
  // Called directly, without showing the dialog, so the written values and the modal result can be
  // checked at once.
  d->OkBtnClick(nullptr);
  EXPECT_EQ(port.Parity(), 2);
  EXPECT_EQ(port.StopBits(), 2);
  EXPECT_EQ(port.InQueueSize(), 256);
  EXPECT_EQ(port.OutQueueSize(), 1024);
  EXPECT_EQ(port.MaxSendTime, 300);
  EXPECT_EQ(d->ModalResult(), mrOk);
  // No port chosen: ComPort 0 is refused first and nothing after it is written.
  d->ComPortBox->SetItemIndex(-1);
  // A parity other than the stored 2, so the check below would notice if it were written despite
  // the refused port.
  d->ParityBox->SetItemIndex(4);
  EXPECT_EQ(ErrorOf([&] { d->OkBtnClick(nullptr); }), "Incorrect Comport Number");
  EXPECT_EQ(port.ComPort(), 2);
  EXPECT_EQ(port.Parity(), 2);
  d->Free();
}

// Sets each property by its list text and checks both the stored number and the text shown for it.
TEST_F(ComPortEditorTest, ValueListsShowAndSetTheirTables) {
  auto* comp = new TQXComPort(nullptr);
  // Makes a new editor for every use, bound to the one selected component at index 0.
  auto editor = [&](const char* Name) {
    TPropertyEditorPtr e = CreatePropertyEditor(GetPropInfo(comp, Name), 1, nullptr, comp->ClassType());
    e->SetPropEntry(0, comp, GetPropInfo(comp, Name));
    return e;
  };
  struct Case {
    const char* prop;
    const char* set;
    int32_t stored;
    const char* shown;
  } cases[] = {{"ComPort", "COM3", 3, "COM3"},     {"BaudRate", "56000", 56000, "56000"},
               {"Parity", "Even", 2, "Even"},      {"Parity", "Bogus", 2, "Even"},
               {"DataLen", "8 Bits", 8, "8 Bits"}, {"StopBits", "1.5 Bits", 1, "1.5 Bits"}};
  // The rows share one component and depend on their order: "Bogus" is ignored, so it still finds
  // the 2 stored by "Even" in the row before.
  for (const Case& c : cases) {
    TPropertyEditorPtr e = editor(c.prop);
    EXPECT_TRUE(e->GetAttributes().Contains(paValueList)) << c.prop;
    EXPECT_TRUE(e->GetAttributes().Contains(paReadOnly)) << c.prop;
    e->SetValue(c.set);
    EXPECT_EQ(GetOrdProp(comp, c.prop), c.stored) << c.prop << " " << c.set;
    EXPECT_EQ(e->GetValue(), c.shown) << c.prop;
  }
  std::vector<std::string> rates;
  editor("BaudRate")->GetValues([&](const std::string& S) { rates.push_back(S); });
  ASSERT_EQ(rates.size(), 14u);
  EXPECT_EQ(rates.front(), "110");
  EXPECT_EQ(rates.back(), "256000");
  // A baud rate outside the list reaches the port's own check.
  EXPECT_EQ(ErrorOf([&] { editor("BaudRate")->SetValue("9601"); }), "Com Does Not Support Baudrate");
  EXPECT_EQ(ErrorOf([&] { editor("BaudRate")->SetValue("fast"); }), "Com Does Not Support Baudrate");
  // The rate set in the table above has survived both refusals.
  EXPECT_EQ(comp->BaudRate(), 56000);
  // The same lists for the settings object itself.
  TComPort* cfg = comp->Configuration();
  TPropertyEditorPtr e = CreatePropertyEditor(GetPropInfo(cfg, "Parity"), 1, nullptr, cfg->ClassType());
  EXPECT_TRUE(dynamic_cast<TParityProperty*>(e.get()));
  comp->Free();
}

// Runs both ways into the dialog, one closed with OK and one with Cancel.
TEST_F(ComPortEditorTest, TheComponentEditorAndTheConfigurationLineOpenTheDialog) {
  auto* comp = new TQXComPort(nullptr);
  formstest::TCountingDesigner designer;
  {
    TDialogStep step([](TComPortEditor* D) {
      D->ParityBox->SetItemIndex(1);
      D->OkBtn->Click();
    });
    TComponentEditorPtr editor = GetComponentEditor(comp, &designer);
    ASSERT_TRUE(dynamic_cast<TComPortComponentEditor*>(editor.get()));
    // Blocks until the step has clicked OK, so the results can be checked right after it.
    editor->Edit();
    EXPECT_EQ(step.Shown, 1);
  }
  EXPECT_EQ(comp->Parity(), 1);
  // The designer must be told of the change exactly once.
  EXPECT_EQ(designer.modified, 1);
  {
    TDialogStep step([](TComPortEditor* D) {
      // Differs from the stored 1, so a cancelled dialog that wrote its values would be noticed.
      D->ParityBox->SetItemIndex(3);
      D->CancelBtn->Click();
    });
    TPropertyEditorPtr prop = CreatePropertyEditor(GetPropInfo(comp, "Configuration"), 1, nullptr, comp->ClassType());
    ASSERT_TRUE(dynamic_cast<TComPortProperty*>(prop.get()));
    prop->SetPropEntry(0, comp, GetPropInfo(comp, "Configuration"));
    EXPECT_TRUE(prop->GetAttributes().Contains(paDialog));
    // The line opens the dialog instead of unfolding into the single settings.
    EXPECT_FALSE(prop->GetAttributes().Contains(paSubProperties));
    prop->Edit();
    EXPECT_EQ(step.Shown, 1);
  }
  EXPECT_EQ(comp->Parity(), 1); // cancelled
  comp->Free();
}

} // namespace
