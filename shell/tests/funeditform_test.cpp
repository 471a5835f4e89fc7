// The command window over the real engine: lines typed and run with Enter,
// memory variables kept from line to line and dropped with the window, QUIT,
// the caret moves, the status, and the window gone after a state switch.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include "data/qxdb.h"
#include "forms/qxforms.h"
#include "qxfw/qxsystem.h"
#include "shell/funeditform.h"
#include "shell/mainwindow.h"
#include "shell/projectcmds.h"
#include "shell/startup.h"
#include "shelltest.h"
#include "ui/forms.h"
#include "ui/menus.h"

QWidget* WidgetOf(TWinControl* Control); // the window system's widget of a control

namespace {

using qxshell::TQXFunEditForm;

void Type(TWinControl* Control, const std::string& Text) {
  QWidget* W = WidgetOf(Control);
  for (char C : Text) {
    const bool Enter = C == '\r';
    const int Key = Enter ? Qt::Key_Return : QChar(C).toUpper().unicode();
    QKeyEvent Down(QEvent::KeyPress, Key, Qt::NoModifier, QString(QChar(C)));
    QCoreApplication::sendEvent(W, &Down);
    QKeyEvent Up(QEvent::KeyRelease, Key, Qt::NoModifier, QString(QChar(C)));
    QCoreApplication::sendEvent(W, &Up);
  }
}

std::string Messages(TQXFunEditForm* W) { return W->MessageBox->Lines()->Text(); }

TEST(DotPrompt, LinesRunInTheWindowsOwnContextAndLevel) {
  qx::test::ScratchDir Scratch("qxshell");
  shelltest::Prepare(Scratch);
  ASSERT_TRUE(qxshell::RunStartUp({Scratch / "APP.QXS"}));
  TMenuItem* Item = qxshell::QX20SystemForm()->FindMenuItem("menuToolsDotPrompt");
  ASSERT_NE(Item, nullptr);
  Item->Click();
  EXPECT_EQ(qxshell::DotPromptWindow(), nullptr) << "not in run state";

  // In move state the main window's menu is locked; the system bar's item
  // calls the same command.
  qxfw::SetSystemState(qxfw::ssMove);
  ASSERT_EQ(qxfw::GetSystemState(), qxfw::ssMove);
  qxshell::ShowDotPrompt();
  TQXFunEditForm* W = qxshell::DotPromptWindow();
  ASSERT_NE(W, nullptr);
  EXPECT_TRUE(W->Visible());
  EXPECT_EQ(W->Caption(), "Command Window");
  EXPECT_EQ(W->StatusBar->Panels()->Items(0)->Text(), "Form: Dot_Prompt");
  EXPECT_EQ(W->StatusBar->Panels()->Items(0)->Width(), 0);
  qxshell::ShowDotPrompt();
  EXPECT_EQ(qxshell::DotPromptWindow(), W) << "one window";

  W->InputBox->SetFocus();
  Type(W->InputBox, "nDot = 41\r");
  EXPECT_EQ(W->InputBox->Text(), "nDot = 41\r\n") << "Enter on the last line adds one";
  EXPECT_EQ(W->InputBox->CaretPos().Y, 1);
  Type(W->InputBox, "? nDot + 1\r");
  EXPECT_NE(Messages(W).find("42"), std::string::npos) << Messages(W);
  // Enter on an empty line does nothing.
  Type(W->InputBox, "\r");
  EXPECT_EQ(W->InputBox->Text(), "nDot = 41\r\n? nDot + 1\r\n");
  // Enter in the middle runs that line and moves on without adding one.
  W->InputBox->SetSelStart(0);
  const std::string Before = Messages(W);
  Type(W->InputBox, "\r");
  EXPECT_EQ(W->InputBox->Text(), "nDot = 41\r\n? nDot + 1\r\n");
  EXPECT_EQ(W->InputBox->CaretPos().Y, 1);
  EXPECT_EQ(W->InputBox->CaretPos().X, 0);
  Type(W->InputBox, "\r");
  EXPECT_NE(Messages(W).size(), Before.size()) << "the second line ran again";

  // QUIT, whatever its case and blanks, closes the window and runs nothing.
  W->InputBox->SetSelStart(int(W->InputBox->Text().size()));
  Type(W->InputBox, "  quit \r");
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(qxshell::DotPromptWindow(), nullptr);

  // A new window has a new level: the variable went with the old one.
  qxshell::ShowDotPrompt();
  W = qxshell::DotPromptWindow();
  ASSERT_NE(W, nullptr);
  EXPECT_TRUE(W->InputBox->Lines()->Text().empty());
  EXPECT_TRUE(Messages(W).empty());
  Type(W->InputBox, "? TYPE('nDot')\r");
  EXPECT_NE(Messages(W).find("U"), std::string::npos) << Messages(W);
  Type(W->InputBox, "cLocal = 'kept'\r? cLocal\r");
  EXPECT_NE(Messages(W).find("kept"), std::string::npos) << Messages(W);

  // A closed data set in the current work area shows as not active.
  auto* Orders = new TQXDataset(W->ContextForm());
  Orders->SetName("Orders");
  Orders->SetArea(3);
  W->ContextForm()->WorkAreas()->AddDataSet(Orders);
  W->ContextForm()->SelectArea(3);
  ASSERT_EQ(W->ContextForm()->GetCurrentDataset(), Orders);
  W->UpdateStatus();
  EXPECT_EQ(W->StatusBar->Panels()->Items(1)->Text(), "[3]Orders: not active.");

  // Every state switch frees the window.
  qxfw::SetSystemState(qxfw::ssRun);
  EXPECT_EQ(qxshell::DotPromptWindow(), nullptr);
  qxshell::CloseProject(true);
  qxshell::RunShutDown();
}

} // namespace
