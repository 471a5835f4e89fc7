// The serial port's settings dialog in a real window, used with the mouse and
// keys as a person does: a parity chosen from its list, a queue size typed,
// OK clicked; the port holds what was chosen.
#include <gtest/gtest.h>

#include "comm/commedit.h"
#include "qx/xsession.h"

using qx::test::XSession;

namespace {

bool Until(const std::function<bool()>& Cond) {
  return XSession::WaitFor([&] {
    Application->ProcessMessages();
    return Cond();
  });
}

TEST(ComPortSettingsWindow, ChosenAndTypedValuesReachThePortOnOk) {
  XSession x;
  QX_REQUIRE_XSESSION(x);
  InitApplication();
  TComPort port;
  port.SetComPort(2);
  port.SetBaudRate(9600);
  auto* d = new TComPortEditor(Application, &port);
  d->Show();
  const std::string win = x.WaitForWindow("^Comport Configuration$");
  ASSERT_FALSE(win.empty());
  ASSERT_TRUE(Until([&] { return d->Active(); })) << "the dialog did not become active";
  auto clickOn = [&](TControl* C) {
    x.Xdo({"mousemove", "--sync", "--window", win, std::to_string(C->Left() + C->Width() / 2),
           std::to_string(C->Top() + C->Height() / 2)});
    x.Xdo({"click", "1"});
  };
  // Parity: the list opens on a click; two steps down from "None" is "Even".
  clickOn(d->ParityBox);
  ASSERT_TRUE(Until([&] { return d->ActiveControl() == d->ParityBox; }));
  x.Xdo({"key", "Down", "Down", "Return"});
  ASSERT_TRUE(Until([&] { return d->ParityBox->ItemIndex() == 2; })) << d->ParityBox->ItemIndex();
  // The in-queue size typed over the old one.
  clickOn(d->InQueueSizeEdit);
  ASSERT_TRUE(Until([&] { return d->ActiveControl() == d->InQueueSizeEdit; }));
  x.Xdo({"key", "End", "shift+Home"});
  x.Xdo({"type", "2048"});
  ASSERT_TRUE(Until([&] { return d->InQueueSizeEdit->Text() == "2048"; })) << d->InQueueSizeEdit->Text();
  d->Repaint(); // what the picture shows is drawn now
  Application->ProcessMessages();
  x.Screenshot("comm_settings_dialog.png");
  clickOn(d->OkBtn);
  ASSERT_TRUE(Until([&] { return port.Parity() == 2; }));
  EXPECT_EQ(port.InQueueSize(), 2048);
  EXPECT_EQ(port.BaudRate(), 9600);
  EXPECT_EQ(d->ModalResult(), mrOk);
  d->Free();
}

} // namespace
