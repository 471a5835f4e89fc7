// The dialog form as the real presenter: layout, keys, clicks, check box, Quit
// and Watch, and the password prompt; driven offscreen from inside the modal loop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "ui/buttons.h"
#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/messages.h"
#include "qxfw/qxdialogform.h"
#include "ui/stdctrls.h"
#include "dialogdrive.h"
#include "fwtest.h"
#include "qxfw/qxproject.h"
#include "qxfw/qxstore.h"
#include <filesystem>

namespace fw = qxfw;
using fwtest::ClickAt;
using fwtest::WhenShown;

namespace {

// Installs the dialog forms for one test and removes them afterwards.
struct RealDialogs {
  // A test hook answers requests by itself, so it is cleared first to let them reach the real
  // forms.
  RealDialogs() {
    fw::SetDialogTestHook(nullptr);
    fw::InstallDialogForms();
  }
  // Takes out the presenter and the quit request procedure, so later tests do not open real
  // windows that nobody would answer.
  ~RealDialogs() {
    fw::SetDialogPresenter(nullptr);
    fw::SetQuitRequestProc(nullptr);
  }
};

// The key is only queued here; it takes effect when the dialog's loop next handles messages.
void PressKey(TWinControl* c, uint16_t key) { PostMessage(c->Handle(), WM_KEYDOWN, key, 0); }

// Forms are released through Free, so unique_ptr needs this deleter in place of its plain delete.
struct FreeForm {
  void operator()(TObject* o) const { o->Free(); }
};
template <class F>
using Owned = std::unique_ptr<F, FreeForm>;

// Makes a form and lays it out without showing it, so the layout can be checked with no modal loop
// running. The caller owns the form.
Owned<fw::TQXDialogForm> Laid(const fw::TDialogRequest& r) {
  InitApplication();
  Owned<fw::TQXDialogForm> f(new fw::TQXDialogForm(nullptr));
  f->Prepare(r);
  return f;
}

// Fills in the default title for the icon; other fields, such as the code, object and memo texts,
// keep their defaults until a test sets them.
fw::TDialogRequest Req(int mode, int icon, std::string text, std::vector<fw::TDialogButton> b) {
  fw::TDialogRequest r;
  r.mode = mode;
  r.iconKind = icon;
  r.text = std::move(text);
  r.buttons = std::move(b);
  r.title = fw::DefaultDialogTitle(icon);
  return r;
}

} // namespace

TEST(DialogForm, LayoutOfMessagesAndQuestions) {
  // A short message: the dialog is as wide as the caption needs plus 50, the
  // single button is centred, the message sits right of the icon.
  auto f = Laid(Req(fw::dmMessage, fw::ikWarning, "Hi", {fw::dbOk}));
  EXPECT_TRUE(f->Image->Visible());
  EXPECT_TRUE(f->OKBtn->Visible());
  EXPECT_FALSE(f->YesBtn->Visible());
  EXPECT_EQ(f->ButtonCount, 1);
  const int w = f->ClientWidth();
  EXPECT_EQ(f->Panel1->Width(), w);
  EXPECT_EQ(f->Panel3->Width(), w);
  EXPECT_GT(w, 150); // caption "QX 2.0 Warning Message" + 50
  // Twice the left edge plus the width equals the client width when the button is centred. The
  // tolerance of 1 covers an odd remainder: in a width of 201, a button of 76 at 62 gives 200.
  EXPECT_NEAR(f->OKBtn->Left() * 2 + f->OKBtn->Width(), w, 1);
  EXPECT_EQ(f->OKBtn->Top(), 10);
  EXPECT_EQ(f->Panel3->Height(), 10 + f->OKBtn->Height() + 10);
  // A margin of 20, the icon's 32 and a gap of 5 put the text at 57 or further right.
  EXPECT_GE(f->MsgStr->Left(), 20 + 32 + 5);
  // The taller of icon and text sets the height, plus 20 for the margins: a text 13 high still
  // gives 32 + 20 = 52.
  EXPECT_EQ(f->Panel1->Height(), std::max(32, f->MsgStr->Height()) + 20);
  // With neither memo nor check box, the message panel and the button panel fill the whole form.
  EXPECT_EQ(f->ClientHeight(), f->Panel1->Height() + f->Panel3->Height());
  EXPECT_TRUE(f->OKBtn->Default());

  // A long message wraps at the wrap width and the dialog grows with it.
  std::string longText;
  // Sixty times 15 characters make 900, far too many for one line.
  for (int i = 0; i < 60; ++i) longText += "wrapping words ";
  auto g = Laid(Req(fw::dmMessage, fw::ikNone, longText, {fw::dbOk}));
  EXPECT_FALSE(g->Image->Visible());
  EXPECT_LE(g->MsgStr->Width(), fw::DialogWrapWidth());
  // The label of the short dialog above serves as the height of a single line.
  EXPECT_GT(g->MsgStr->Height(), 3 * f->MsgStr->Height());
  EXPECT_GE(g->MsgStr->Left(), 20);
  EXPECT_GE(g->ClientWidth(), g->MsgStr->Width() + 20 + 5 + 20);

  // Questions: the buttons in order, equally spaced, same size; Cancel answers Esc.
  auto q = Laid(Req(fw::dmQuestion, fw::ikQuestion, "Sure?", {fw::dbYes, fw::dbNo, fw::dbCancel}));
  TButton* b[] = {q->YesBtn, q->NoBtn, q->CancelBtn};
  // The space before the first button is also the space between buttons, so the third one starts
  // at three gaps plus two button widths.
  const int gap = b[0]->Left();
  EXPECT_GT(gap, 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(b[i]->Visible());
    EXPECT_EQ(b[i]->Width(), q->ButtonWidth);
    if (i) { EXPECT_EQ(b[i]->Left(), b[i - 1]->Left() + q->ButtonWidth + gap); }
  }
  // The Cancel property marks the button that Esc presses.
  EXPECT_TRUE(q->CancelBtn->Cancel());
  EXPECT_FALSE(q->CheckBox1->Visible());

  // The check box sits 10 below the button row and the form grows by its height + 20.
  auto c = Laid([] {
    auto r = Req(fw::dmMessage, fw::ikNone, "x", {fw::dbOk});
    r.offerShowAgain = true;
    return r;
  }());
  EXPECT_TRUE(c->CheckBox1->Visible());
  EXPECT_EQ(c->CheckBox1->Top(), c->Panel3->Top() + c->Panel3->Height() + 10);
  // The box starts 10 below the button panel, so its height plus 20 leaves another 10 beneath it.
  EXPECT_EQ(c->ClientHeight(), c->Panel3->Top() + c->Panel3->Height() + c->CheckBox1->Height() + 20);
}

TEST(DialogForm, ErrorRowsAlignInColumns) {
  // Code, object and message texts are all given here, so the three title and value rows are all
  // shown.
  auto r = Req(fw::dmError, fw::ikError, "Division by zero", {fw::dbIgnore, fw::dbWatch, fw::dbQuit});
  r.codeText = "1207";
  r.objectText = "Button1(TButton)";
  r.memoText = "inner detail";
  auto f = Laid(r);
  TLabel* titles[] = {f->CodeTitle, f->ObjTitle, f->MsgTitle};
  TLabel* values[] = {f->CodeStr, f->ObjStr, f->MsgStr};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(titles[i]->Visible());
    // Right edges of the titles line up; values start 5 to their right, on the same row.
    EXPECT_EQ(titles[i]->Left() + titles[i]->Width(), titles[0]->Left() + titles[0]->Width());
    EXPECT_EQ(values[i]->Left(), titles[0]->Left() + titles[0]->Width() + 5);
    EXPECT_EQ(values[i]->Top(), titles[i]->Top());
    if (i) {
      // A row is as tall as the taller of its two labels. With a title of 13 and a value wrapped
      // to 26, the next row starts 36 lower.
      EXPECT_EQ(titles[i]->Top(),
                titles[i - 1]->Top() + std::max(titles[i - 1]->Height(), values[i - 1]->Height()) + 10);
    }
  }
  EXPECT_EQ(f->CodeTitle->Caption(), "Error Code:");
  EXPECT_EQ(f->CodeStr->Caption(), "1207");
  EXPECT_TRUE(f->Panel2->Visible());
  EXPECT_EQ(f->MsgMemo->Text(), "inner detail");
  // The memo's panel lies between the rows and the buttons, so the button panel begins where the
  // memo's panel ends.
  EXPECT_EQ(f->Panel3->Top(), f->Panel2->Top() + f->Panel2->Height());
  EXPECT_TRUE(f->WatchBtn->Visible());
  EXPECT_LT(f->IgnoreBtn->Left(), f->WatchBtn->Left());
  EXPECT_LT(f->WatchBtn->Left(), f->QuitBtn->Left());
}

TEST(DialogForm, KeysAndClicksAnswerTheDialogs) {
  // The steps below are queued before the call that shows the dialog, because that call does not
  // return until the dialog has been answered.
  RealDialogs real;
  // Esc in a question answers Cancel, not Yes; pressed on the focused button it
  // travels through the dialog keys.
  WhenShown<fw::TQXDialogForm>([](fw::TQXDialogForm* f) { PressKey(f->YesBtn, VK_ESCAPE); });
  EXPECT_FALSE(fw::ShowConfirm("", "Delete?", 0));
  bool again = false;
  // Here the key goes to the form itself and not to a button, and Esc must still answer Cancel.
  WhenShown<fw::TQXDialogForm>([](fw::TQXDialogForm* f) { PressKey(f, VK_ESCAPE); });
  EXPECT_EQ(fw::ShowConfirmCancel("", "Save?", 0, again, -1, -1), fw::mrCancel);

  // A click on a button answers its modal result.
  WhenShown<fw::TQXDialogForm>([](fw::TQXDialogForm* f) { ClickAt(f->YesBtn); });
  EXPECT_TRUE(fw::ShowConfirm("", "Delete?", 0));
  WhenShown<fw::TQXDialogForm>([](fw::TQXDialogForm* f) { ClickAt(f->NoBtn); });
  EXPECT_EQ(fw::ShowConfirmCancel("", "Save?", 0, again, -1, -1), fw::mrNo);
  // Enter presses the focused (first) button.
  WhenShown<fw::TQXDialogForm>([](fw::TQXDialogForm* f) { PressKey(f->YesBtn, VK_RETURN); });
  EXPECT_TRUE(fw::ShowConfirm("", "Delete?", 2));

  // Ticking "Don't show the screen again." answers False; unticked answers True.
  WhenShown<fw::TQXDialogForm>([](fw::TQXDialogForm* f) {
    EXPECT_TRUE(f->CheckBox1->Visible());
    ClickAt(f->CheckBox1);
    // The click on the box is still waiting in the queue at this point. Closing from a timer gives
    // it a turn first; setting the result right here could end the dialog before the box is
    // ticked.
    QTimer::singleShot(0, [f] { f->SetModalResult(fw::mrOk); });
  });
  EXPECT_FALSE(fw::ShowMessageEx("", "Note", 0, true, -1, -1));
  WhenShown<fw::TQXDialogForm>([](fw::TQXDialogForm* f) { f->SetModalResult(fw::mrOk); });
  EXPECT_TRUE(fw::ShowMessageEx("", "Note", 0, true, -1, -1));

  // The position is kept when both coordinates are above 0.
  WhenShown<fw::TQXDialogForm>([](fw::TQXDialogForm* f) {
    EXPECT_EQ(f->Top(), 120);
    EXPECT_EQ(f->Left(), 130);
    f->SetModalResult(fw::mrOk);
  });
  // The coordinates are passed top first, then left, as the two checks above show.
  fw::ShowMessageAt("", "Here", 0, 120, 130);
}

namespace {
// Counts the requests to close and refuses them, so the test can see that Quit reached the main
// form while the form stays alive for the rest of the test.
class TMainForm : public TForm {
 public:
  int closeAsked = 0;
  explicit TMainForm(TComponent* o) : TForm(o, 0) {}
  bool CloseQuery() override {
    ++closeAsked;
    return false; // stays open for the test
  }
};

int watchMade = 0;
// Makes the window that the Watch button shows. The counter tells whether a second click made
// another one or reused the first.
TForm* MakeWatch(TComponent* owner) {
  ++watchMade;
  auto* w = new TForm(owner, 0);
  w->SetCaption("Watch");
  return w;
}
} // namespace

TEST(DialogForm, QuitClosesTheMainFormAndWatchShowsOneWindow) {
  RealDialogs real;
  auto* main = new TMainForm(Application);
  // The previous main form is remembered so that it can be put back before this test's form is
  // freed.
  TForm* oldMain = Application->MainForm();
  Application->SetMainForm(main);
  main->Show();
  WhenShown<fw::TQXDialogForm>([](fw::TQXDialogForm* f) { ClickAt(f->QuitBtn); });
  // Quit answers False and Ignore, further down, answers True, so the caller can tell whether to
  // go on.
  EXPECT_FALSE(fw::ShowEngineError("", "in line 3", 12));
  // Handles what is still queued after the dialog has closed, so that a waiting close request
  // reaches the main form before the count is read.
  Application->ProcessMessages();
  EXPECT_EQ(main->closeAsked, 1);

  WhenShown<fw::TQXDialogForm>([](fw::TQXDialogForm* f) { ClickAt(f->IgnoreBtn); });
  EXPECT_TRUE(fw::ShowEngineError("", "in line 3", 12));

  fw::RegisterWatchWindow(&MakeWatch);
  // The counter is shared by the whole file, so it starts again from 0 here.
  watchMade = 0;
  WhenShown<fw::TQXDialogForm>([](fw::TQXDialogForm* f) {
    // Click acts at once, unlike the posted clicks elsewhere, so the window can be checked in the
    // next lines. The second call must find the window already there.
    f->WatchBtn->Click();
    f->WatchBtn->Click();
    EXPECT_EQ(watchMade, 1);
    ASSERT_NE(f->WatchWindow(), nullptr);
    EXPECT_TRUE(f->WatchWindow()->Visible());
    // The dialog passes itself to the factory as the owner of the new window.
    EXPECT_EQ(f->WatchWindow()->Owner(), f);
    EXPECT_EQ(f->ModalResult(), fw::mrNone); // Watch leaves the dialog open
    ClickAt(f->IgnoreBtn);
  });
  EXPECT_TRUE(fw::ShowKernelException("", nullptr, 5, "Bad", "details"));
  // From here on the test undoes its setup in order: the factory goes, then the old main form is
  // put back, and only then is this form freed, so Application does not keep a pointer to a freed
  // form.
  fw::RegisterWatchWindow(nullptr);
  main->Hide();
  Application->SetMainForm(oldMain);
  main->Free();
}

TEST(DialogForm, RenderedDialogForAPerson) {
  RealDialogs real;
  QImage shot;
  int clientW = 0, clientH = 0;
  // The picture has to be taken from inside the loop, while the dialog is on screen. Capturing by
  // reference is fine because ShowKernelException returns only after this step has closed the
  // dialog.
  WhenShown<fw::TQXDialogForm>([&](fw::TQXDialogForm* f) {
    // The Qt widget behind the form is found by its window title among the visible top-level
    // widgets. If none matches, shot stays null and the assertion after the call reports it.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->windowTitle() == QString::fromStdString(f->Caption())) shot = w->grab().toImage();
    // The window keeps the size the layout gave the dialog.
    clientW = f->ClientWidth();
    clientH = f->ClientHeight();
    EXPECT_EQ(clientW, f->Panel1->Width());
    EXPECT_EQ(clientH, f->Panel3->Top() + f->Panel3->Height());
    f->SetModalResult(fw::mrIgnore);
  });
  fw::ShowKernelException("", nullptr, 1207, "The value of the field is not a number and cannot be stored in it.",
                          "Conversion failed in column 3.");
  ASSERT_FALSE(shot.isNull());
  EXPECT_TRUE(shot.save(QString::fromStdString(qx::test::PicturePath("dialog_kernel.png"))));
  // grab takes the widget without its window frame, so the picture has the client size as long as
  // one logical pixel is one device pixel.
  EXPECT_EQ(shot.width(), clientW);
  EXPECT_EQ(shot.height(), clientH);
}

TEST(PasswordForm, LayoutAndAnswers) {
  InitApplication();
  {
    // Only the layout is checked here, on a form that is never shown and is freed at the end of
    // the block.
    Owned<fw::TPasswordFrm> p(new fw::TPasswordFrm(nullptr));
    fw::TPasswordFrm& f = *p;
    EXPECT_EQ(f.Caption(), "Check the Password");
    EXPECT_EQ(f.lblPassword->Top(), 15);
    // The rows are 15 apart, the same distance as above the label and below the buttons.
    EXPECT_EQ(f.edtPassword->Top(), f.lblPassword->Top() + f.lblPassword->Height() + 15);
    EXPECT_EQ(f.btnOK->Top(), f.btnCancel->Top());
    EXPECT_EQ(f.btnOK->Width(), f.btnCancel->Width());
    EXPECT_EQ(f.ClientHeight(), f.btnOK->Top() + f.btnOK->Height() + 15);
    EXPECT_LT(f.btnOK->Left() + f.btnOK->Width(), f.btnCancel->Left());
    EXPECT_EQ(f.edtPassword->PasswordChar(), '*');
  }
  RealDialogs real;
  // Typed text and OK answer the text; Cancel refuses.
  WhenShown<fw::TPasswordFrm>([](fw::TPasswordFrm* f) {
    // SetText works at once while the click is only queued, so the text is in place when OK is
    // handled.
    f->edtPassword->SetText("s3cret");
    ClickAt(f->btnOK);
  });
  std::string typed;
  EXPECT_TRUE(fw::AskPassword(typed));
  EXPECT_EQ(typed, "s3cret");
  WhenShown<fw::TPasswordFrm>([](fw::TPasswordFrm* f) { ClickAt(f->btnCancel); });
  EXPECT_FALSE(fw::AskPassword(typed));
  // Keys pressed in the edit box: Enter confirms, Esc cancels.
  WhenShown<fw::TPasswordFrm>([](fw::TPasswordFrm* f) {
    f->edtPassword->SetText("typed");
    // The key goes to the edit box, which has the focus, and the form has to turn it into a press
    // of OK.
    PressKey(f->edtPassword, VK_RETURN);
  });
  EXPECT_TRUE(fw::AskPassword(typed));
  EXPECT_EQ(typed, "typed");
  WhenShown<fw::TPasswordFrm>([](fw::TPasswordFrm* f) { PressKey(f->edtPassword, VK_ESCAPE); });
  EXPECT_FALSE(fw::AskPassword(typed));
}

TEST(PasswordForm, WrongThenRightPasswordThroughTheRealForms) {
  // The project state is shared by the whole process, so it is reset here and again at the end to
  // keep this test's project away from other tests.
  fw::SetSupportLibraryPath(HOLMIRD_SO);
  fw::ResetProjectState();
  const auto cwd = std::filesystem::current_path();
  {
    fwtest::TempDir dir;
    ASSERT_TRUE(fw::OpenOrCreateProjectFile(dir / "R.QXS"));
    ASSERT_TRUE(fw::WriteDesignPassword("", "s3cret"));
    RealDialogs real;
    // A wrong password, the error message answered, then the right one.
    std::vector<std::string> log;
    // Each step queues the next one from inside itself. Queued together, the last step would meet
    // the first password form, since WhenShown looks only for a modal form of the right class, and
    // would type the right password too early.
    WhenShown<fw::TPasswordFrm>([&log](fw::TPasswordFrm* p) {
      p->edtPassword->SetText("wrong");
      ClickAt(p->btnOK);
      WhenShown<fw::TQXDialogForm>([&log](fw::TQXDialogForm* e) {
        log.push_back(e->MsgStr->Caption());
        ClickAt(e->OKBtn);
        WhenShown<fw::TPasswordFrm>([](fw::TPasswordFrm* p2) {
          p2->edtPassword->SetText("s3cret");
          ClickAt(p2->btnOK);
        });
      });
    });
    // One call runs through all three dialogs: the wrong password, the error message and the
    // second prompt.
    EXPECT_TRUE(fw::CheckCurrentDesignPassword());
    // Exactly one entry shows that the second password was accepted without another message.
    EXPECT_EQ(log, std::vector<std::string>{"Your password is wrong! Please Input again."});
    // Goes back while the temporary folder still exists, so the process is not left standing in a
    // folder that is about to go.
    std::filesystem::current_path(cwd);
  }
  fw::ResetProjectState();
}

TEST(ControlSizing, ButtonsGrowToCaptionsAndShareTheLargestSize) {
  InitApplication();
  Owned<TForm> form(new TForm(nullptr, 0));
  // Makes a button of the given size. The form owns it, so the test does not free it.
  auto make = [&](const std::string& caption, int w, int h) {
    auto* b = new TBitBtn(form.get());
    b->SetParent(form.get());
    b->SetCaption(caption);
    b->SetBounds(0, 0, w, h);
    return b;
  };
  // A throwaway button supplies the font to measure with. The form keeps that button alive, so the
  // reference stays good to the end of the test.
  const TFont& font = *make("", 1, 1)->Font();
  const int textH = fw::FontTextHeight(font);
  const std::string longCap = "A caption much wider than the button";
  // The fitted width is the caption's width plus 12, and the fitted height further down is the
  // text or glyph height plus 10.
  const int longW = fw::FontTextWidth(font, longCap) + 12;
  // Each row gives a starting size and the size wanted after fitting. The glyph row starts at 10
  // by 10, so both directions must grow: the width to text + 40 + 12, the height to 40 + 10 = 50,
  // as the glyph is taller than the text.
  struct Case {
    const char* name;
    std::string caption;
    int w, h, glyph; // glyph: square size, 0 for none
    int wantW, wantH;
  } cases[] = {
      {"fits: unchanged", "OK", 75, 25, 0, 75, 25},
      {"never shrinks", "OK", 200, 60, 0, 200, 60},
      {"long caption widens", longCap, 75, 25, 0, longW, 25},
      {"glyph adds its size", "OK", 10, 10, 40, fw::FontTextWidth(font, "OK") + 40 + 12, 40 + 10},
      {"text height + 10", "OK", 75, 5, 0, 75, textH + 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TBitBtn* b = make(c.caption, c.w, c.h);
    if (c.glyph) {
      TBitmap g;
      g.SetSize(c.glyph, c.glyph);
      b->SetGlyph(&g);
    }
    fw::FitBitBtnToCaption(b);
    EXPECT_EQ(b->Width(), c.wantW);
    EXPECT_EQ(b->Height(), c.wantH);
  }

  TBitBtn* a = make("OK", 75, 25);
  TBitBtn* b = make(longCap, 75, 25);
  TBitBtn* t = make("Tall", 60, 40);
  TControl* group[] = {a, b, t};
  // The three start at 75x25, 75x25 and 60x40. The common width comes from the long caption,
  // though its button is only 75 wide when passed in, so captions are fitted before the largest
  // size is taken. The height of 40 comes from the third.
  fw::SameSizeButtons(group);
  for (TControl* c : group) {
    EXPECT_EQ(c->Width(), longW);
    EXPECT_EQ(c->Height(), 40);
  }
}

TEST(ControlSizing, LabelsWrapOnlyWhenWiderThanTheLimit) {
  InitApplication();
  Owned<TForm> form(new TForm(nullptr, 0));
  auto* l = new TLabel(form.get());
  l->SetParent(form.get());
  fw::FitLabelToWidth(l, "Short", 300);
  EXPECT_FALSE(l->WordWrap());
  EXPECT_EQ(l->Caption(), "Short");
  EXPECT_EQ(l->Width(), fw::FontTextWidth(*l->Font(), "Short"));
  // The height of one line, used below as the unit for the wrapped text and for the return to a
  // single line.
  const int lineH = l->Height();
  std::string text;
  // Twenty times 14 characters make 280, which needs at least five lines in a width of 150.
  for (int i = 0; i < 20; ++i) text += "several words ";
  fw::FitLabelToWidth(l, text, 150);
  EXPECT_TRUE(l->WordWrap());
  EXPECT_EQ(l->Width(), 150);
  EXPECT_GE(l->Height(), 5 * lineH);
  // The label still has wrapping on and a width of 150 from the call before; both must be undone
  // for the height to come back to one line.
  fw::FitLabelToWidth(l, "Short again", 150); // back to one line
  EXPECT_FALSE(l->WordWrap());
  EXPECT_EQ(l->Height(), lineH);
}

TEST(DialogForm, FloatingNoticeIsOneModelessWindowWithoutButtons) {
  InitApplication();
  fw::ShowFloatingMessage(true, "", "Working...", -1, -1);
  fw::TQXDialogForm* f = fw::FloatingMessageForm();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->Visible());
  // The notice is not modal, so ShowFloatingMessage returns at once and the test can work on the
  // form directly, without WhenShown.
  EXPECT_FALSE(f->FormState().Contains(fsModal));
  EXPECT_EQ(f->FormStyle(), fsStayOnTop);
  // There is no button panel to add, so the message panel alone gives the height, here and after
  // the text has changed.
  EXPECT_EQ(f->ClientHeight(), f->Panel1->Height());

  // Shown again: the same window with the new text, placed where asked.
  fw::ShowFloatingMessage(true, "", "A much longer text than the first one", 90, 80);
  EXPECT_EQ(fw::FloatingMessageForm(), f);
  EXPECT_EQ(f->MsgStr->Caption(), "A much longer text than the first one");
  EXPECT_EQ(f->Top(), 90);
  EXPECT_EQ(f->Left(), 80);
  EXPECT_EQ(f->ClientHeight(), f->Panel1->Height());

  // Esc closes it and it frees itself.
  PressKey(f, VK_ESCAPE);
  // The key is only queued and the form frees itself afterwards, which may take several rounds of
  // messages. The limit of 20 ends the test if the form never goes. From here on f must not be
  // used.
  for (int i = 0; i < 20 && fw::FloatingMessageForm(); ++i) Application->ProcessMessages();
  EXPECT_EQ(fw::FloatingMessageForm(), nullptr);

  fw::ShowFloatingMessage(true, "T", "again", -1, -1);
  ASSERT_NE(fw::FloatingMessageForm(), nullptr);
  fw::ShowFloatingMessage(false, "", "", -1, -1);
  // Hiding through the call removes the window at once; no messages need handling first.
  EXPECT_EQ(fw::FloatingMessageForm(), nullptr);
}

// The dialogs take the font the provider gives (the project options' dialog
// font); without a provider, the font of a new form.
TEST(DialogForm, FontComesFromTheDialogFontProvider) {
  const auto req = Req(fw::dmQuestion, fw::ikQuestion, "Save the changed forms now?", {fw::dbYes, fw::dbNo});
  // Returns the provider that was installed, which is put back in the last line so that later
  // tests find it again.
  const fw::TDialogFontProvider installed = fw::SetDialogFontProvider(nullptr);
  auto plain = Laid(req);
  // A freshly made font stands for the default, so the checks name no particular font or size.
  TFont defaults;
  EXPECT_EQ(plain->Font()->GetName(), defaults.GetName());
  EXPECT_EQ(plain->Font()->GetSize(), defaults.GetSize());
  EXPECT_EQ(plain->MsgStr->Font()->GetSize(), defaults.GetSize());

  fw::SetDialogFontProvider([](TFont& font) {
    font.SetName("Liberation Mono");
    font.SetSize(16);
    font.SetStyle(TFontStyles{fsBold});
  });
  auto big = Laid(req);
  EXPECT_EQ(big->Font()->GetName(), "Liberation Mono");
  EXPECT_EQ(big->Font()->GetSize(), 16);
  // The controls are checked one by one, because setting the form's font is of use only if the
  // message and the buttons take it over.
  for (TControl* c : std::initializer_list<TControl*>{big->MsgStr, big->YesBtn, big->NoBtn}) {
    EXPECT_EQ(c->Font()->GetName(), "Liberation Mono");
    EXPECT_EQ(c->Font()->GetSize(), 16);
  }
  // The layout follows the font: a wider message, taller buttons, a wider dialog.
  EXPECT_GT(big->MsgStr->Width(), plain->MsgStr->Width());
  EXPECT_GT(big->YesBtn->Height(), plain->YesBtn->Height());
  EXPECT_GT(big->ClientWidth(), plain->ClientWidth());

  // Back to the default font, also for a dialog laid out again.
  fw::SetDialogFontProvider(nullptr);
  // The same form is laid out again, so name, size and bold must all go back; a font that was only
  // added to would stay bold.
  big->Prepare(req);
  EXPECT_EQ(big->Font()->GetName(), defaults.GetName());
  EXPECT_EQ(big->Font()->GetSize(), defaults.GetSize());
  EXPECT_FALSE(big->Font()->GetStyle().Contains(fsBold));
  fw::SetDialogFontProvider(installed);
}

// Every dialog form is handed to the designer's system-window procedure once, when made.
TEST(DialogForm, EveryDialogIsHandedToTheDesignerWhenMade) {
  // The pointers are only compared and never followed, so it does not matter if a form has already
  // been freed.
  std::vector<TComponent*> made;
  fw::SetDialogMadeProc([&](TComponent* d) { made.push_back(d); });
  auto f = Laid(Req(fw::dmMessage, fw::ikNone, "one", {fw::dbOk}));
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0], f.get());
  // Laying out the same form again must not announce it, since the call belongs to making a form
  // and not to preparing it.
  f->Prepare(Req(fw::dmMessage, fw::ikNone, "laid out again", {fw::dbOk}));
  EXPECT_EQ(made.size(), 1u);

  fw::ShowFloatingMessage(true, "", "notice", -1, -1);
  // The second notice reuses the window of the first, so the two calls add one entry and the total
  // is 2, not 3.
  fw::ShowFloatingMessage(true, "", "notice again", -1, -1);
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[1], fw::FloatingMessageForm());
  fw::ShowFloatingMessage(false, "", "", -1, -1);

  // The procedure writes into a local list, so it is removed before the list goes out of scope.
  // The form made next also shows that having no procedure is allowed.
  fw::SetDialogMadeProc(nullptr);
  auto g = Laid(Req(fw::dmMessage, fw::ikNone, "two", {fw::dbOk}));
  EXPECT_EQ(made.size(), 2u);
}
