// Return and Escape as the form's dialog keys: the default and cancel buttons.
#include <QApplication>
#include <QKeyEvent>

#include "qtevents.h"
#include "ui/buttons.h"
#include "ui/grids.h"
#include "ui/stdctrls.h"
#include "uitest.h"

namespace {
void Key(TWinControl* c, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  const QString text = key == Qt::Key_Return ? QStringLiteral("\r")
                       : key == Qt::Key_A    ? QStringLiteral("a")
                                             : QString();
  QKeyEvent down(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(WidgetOf(c), &down);
  QKeyEvent up(QEvent::KeyRelease, key, mods, text);
  QApplication::sendEvent(WidgetOf(c), &up);
}

// A form with an edit, a memo taking returns, an editing grid, a default OK, a
// cancel button (a bit button of kind Cancel) and a plain button; presses are logged.
struct TDialogForm : TFormFixture {
  TEdit* edit;
  TMemo* memo;
  TStringGrid* grid;
  TButton *ok, *plain;
  TBitBtn* cancel;
  std::string log;
  TDialogForm() : TFormFixture(400, 300) {
    edit = new TEdit(form);
    edit->SetBounds(10, 10, 100, 21);
    edit->SetParent(form);
    memo = new TMemo(form);
    memo->SetBounds(10, 40, 100, 60);
    memo->SetParent(form);
    grid = new TStringGrid(form);
    grid->SetBounds(120, 10, 200, 120);
    grid->SetOptions(grid->Options() + TGridOptions{goEditing});
    grid->SetParent(form);
    ok = new TButton(form);
    ok->SetCaption("OK");
    ok->SetDefault(true);
    ok->SetBounds(10, 200, 75, 25);
    ok->SetParent(form);
    cancel = new TBitBtn(form);
    cancel->SetKind(bkCancel);
    cancel->SetBounds(100, 200, 75, 25);
    cancel->SetParent(form);
    plain = new TButton(form);
    plain->SetCaption("Other");
    plain->SetBounds(190, 200, 75, 25);
    plain->SetParent(form);
    ok->OnClick = OnNotify([this](TObject*) { log += "ok "; });
    cancel->OnClick = OnNotify([this](TObject*) { log += "cancel "; });
    plain->OnClick = OnNotify([this](TObject*) { log += "other "; });
    form->Show();
  }
};
} // namespace

TEST(DialogKeys, ReturnPressesTheDefaultAndEscapeTheCancelButton) {
  TDialogForm f;
  struct Case {
    const char* focus;
    int key;
    Qt::KeyboardModifiers mods;
    const char* pressed;
  };
  const Case cases[] = {
      {"edit", Qt::Key_Return, Qt::NoModifier, "ok "},       {"edit", Qt::Key_Enter, Qt::KeypadModifier, "ok "},
      {"edit", Qt::Key_Escape, Qt::NoModifier, "cancel "},   {"edit", Qt::Key_Return, Qt::ControlModifier, ""},
      {"memo", Qt::Key_Return, Qt::NoModifier, ""},        // the memo takes returns
      {"memo", Qt::Key_Escape, Qt::NoModifier, ""},        // ... and every key with them
      {"grid", Qt::Key_Return, Qt::NoModifier, ""},        // an editing grid takes Return
      {"grid", Qt::Key_Escape, Qt::NoModifier, "cancel "}, // but not Escape
      {"plain", Qt::Key_Return, Qt::NoModifier, "other "}, // a focused button presses itself
      {"cancel", Qt::Key_Return, Qt::NoModifier, "cancel "}, {"plain", Qt::Key_Escape, Qt::NoModifier, "cancel "},
  };
  for (const Case& c : cases) {
    const std::string focus = c.focus;
    TWinControl* target = f.cancel;
    if (focus == "edit") target = f.edit;
    if (focus == "memo") target = f.memo;
    if (focus == "grid") target = f.grid;
    if (focus == "plain") target = f.plain;
    target->SetFocus();
    f.log.clear();
    Key(target, c.key, c.mods);
    EXPECT_EQ(f.log, c.pressed) << c.focus << " key " << std::hex << c.key;
  }
  // The memo got its line break.
  EXPECT_NE(f.memo->Text().find('\n'), std::string::npos);
}

TEST(DialogKeys, ADisabledOrHiddenButtonIsNotPressedAndTheCellEditorKeepsItsKeys) {
  TDialogForm f;
  f.ok->SetEnabled(false);
  f.cancel->SetVisible(false);
  f.edit->SetFocus();
  Key(f.edit, Qt::Key_Return);
  Key(f.edit, Qt::Key_Escape);
  EXPECT_EQ(f.log, "");
  f.ok->SetEnabled(true);
  f.cancel->SetVisible(true);
  // In the grid's cell editor Return ends the cell and Escape leaves it: no button.
  f.grid->SetFocus();
  Key(f.grid, Qt::Key_F2);
  TWinControl* editor = f.form->ActiveControl();
  ASSERT_NE(editor, f.grid);
  Key(editor, Qt::Key_A);
  Key(editor, Qt::Key_Return);
  Key(f.form->ActiveControl(), Qt::Key_F2);
  Key(f.form->ActiveControl(), Qt::Key_Escape);
  EXPECT_EQ(f.log, "");
  EXPECT_EQ(f.grid->Cells(1, 1), "a");
}

TEST(DialogKeys, ReturnInAModalFormClosesItWithTheDefaultButtonsResult) {
  TFormFixture f;
  auto* edit = new TEdit(f.form);
  edit->SetParent(f.form);
  auto* ok = new TButton(f.form);
  ok->SetDefault(true);
  ok->SetModalResult(mrOk);
  ok->SetTop(40);
  ok->SetParent(f.form);
  f.form->SetActiveControl(edit);
  TTimer timer(nullptr);
  timer.SetInterval(10);
  timer.SetOnTimer(OnNotify([&](TObject*) {
    timer.SetEnabled(false);
    Key(edit, Qt::Key_Return);
  }));
  EXPECT_EQ(f.form->ShowModal(), mrOk);
}
