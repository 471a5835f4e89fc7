// Forms: modal loops, closing, MDI, the screen, timers, painting, published properties.
#include <QImage>
#include <QWidget>

#include "qtevents.h"
#include "uitest.h"

namespace {
// A form that paints a known picture through its canvas.
class TPaintedControl : public TCustomControl {
 public:
  explicit TPaintedControl(TComponent* o) : TCustomControl(o) {}

 protected:
  // Rectangle draws its outline with the pen and leaves out the right and bottom coordinates, so
  // the last red pixels lie at Width() - 1 and Height() - 1.
  void Paint() override {
    Canvas()->Brush().SetColor(clBlue);
    Canvas()->FillRect(ClientRect());
    Canvas()->Pen().SetColor(clRed);
    Canvas()->Rectangle(0, 0, Width(), Height());
  }
};

// A graphic control has no window of its own and draws on its parent's surface. It therefore shows
// whether the clipping and the stacking among siblings are done by the parent's painting.
class TBlock : public TGraphicControl {
 public:
  TColor color;
  TBlock(TComponent* o, TColor c) : TGraphicControl(o), color(c) {}

 protected:
  void Paint() override {
    Canvas()->Brush().SetColor(color);
    Canvas()->FillRect(Rect(-10, -10, 1000, 1000)); // clipped to the control
  }
};

// Builds a TColor from the pixel so that it compares directly with the named colours. Alpha is
// dropped.
TColor PixelOf(const QImage& img, int x, int y) {
  QColor c = img.pixelColor(x, y);
  return RGB(c.red(), c.green(), c.blue());
}
} // namespace

TEST(Modal, ResultEndsTheLoop) {
  TFormFixture f;
  TDoLater later;
  int shown = 0;
  f.form->OnShow = OnNotify([&](TObject*) {
    ++shown;
    // Level and state are already set when OnShow runs, although the loop has not started to take
    // messages yet.
    EXPECT_EQ(Application->ModalLevel(), 1);
    EXPECT_TRUE(f.form->FormState().Contains(fsModal));
    f.form->SetModalResult(mrAbort); // lost: the loop starts without a result
    // The result is set from inside the loop, as a button would.
    later.Post([&] { f.form->SetModalResult(mrOk); });
  });
  EXPECT_EQ(f.form->ShowModal(), mrOk);
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(f.form->Visible());
  EXPECT_FALSE(f.form->FormState().Contains(fsModal));
  EXPECT_EQ(Application->ModalLevel(), 0);
  // Showing a visible form modally is refused.
  f.form->OnShow = nullptr;
  f.form->Show();
  EXPECT_THROW(f.form->ShowModal(), EInvalidOperation);
  f.form->Hide();
}

// The outer form's loop runs the inner form's loop inside it. The inner one must survive a refused
// result and end on the second, after which the outer one ends too, bringing the level from 2 back
// to 0.
TEST(Modal, CloseQueryKeepsTheLoopAndNestingUnwinds) {
  TFormFixture outer, inner;
  int asked = 0;
  std::vector<std::string> log;
  inner.form->OnCloseQuery = OnCloseQueryDo([&](TObject*, bool& can) {
    // The count goes up before the comparison: the first query sees 1 and refuses, the second sees
    // 2 and allows.
    can = ++asked >= 2; // the first result is refused
    log.push_back(can ? "query:yes" : "query:no");
  });
  inner.form->OnClose = OnCloseDo([&](TObject*, TCloseAction& a) { log.push_back("close:" + std::to_string(int(a))); });
  int level = 0;
  inner.form->OnShow = OnNotify([&](TObject*) { level = Application->ModalLevel(); });
  // A timer keeps answering the inner form; its first answer is refused by the close query.
  TTimer t(nullptr);
  t.SetInterval(1);
  t.SetOnTimer(OnNotify([&](TObject*) {
    // Answers only while the inner form is modal and has no result waiting. The second answer can
    // come only because a refused query sets the result back to mrNone.
    if (inner.form->FormState().Contains(fsModal) && inner.form->ModalResult() == mrNone)
      inner.form->SetModalResult(mrNo);
  }));
  TDoLater later;
  outer.form->OnShow = OnNotify([&](TObject*) {
    // Posted so that the inner ShowModal starts from within the outer loop and not from inside the
    // outer form's OnShow.
    later.Post([&] {
      int r = inner.form->ShowModal();
      log.push_back("inner:" + std::to_string(r));
      t.SetEnabled(false);
      outer.form->Close(); // a modal form's Close answers mrCancel
    });
  });
  EXPECT_EQ(outer.form->ShowModal(), mrCancel);
  // OnClose is missing after the refused query, since it is asked only once the query allows
  // closing. The numbers are the values of caHide (1) and mrNo (7).
  EXPECT_EQ(log, (std::vector<std::string>{"query:no", "query:yes", "close:1", "inner:7"}));
  EXPECT_EQ(level, 2);
  EXPECT_EQ(Application->ModalLevel(), 0);
}

TEST(Close, ActionsAndQuery) {
  InitApplication();
  // Each row holds the action OnClose asks for, the answer of the close query and the state
  // expected afterwards. The last row asks for caHide but refuses the query, so the form stays
  // visible.
  struct Case {
    TCloseAction action;
    bool allow;
    bool visibleAfter;
    bool freed;
  } cases[] = {
      {caHide, true, false, false}, {caNone, true, true, false},  {caMinimize, true, true, false},
      {caFree, true, false, true},  {caHide, false, true, false},
  };
  for (const auto& k : cases) {
    auto* form = new TForm(Application, 0);
    form->SetName("CloseForm");
    // Declared outside the handlers because they hold references to it, and OnDestroy runs as late
    // as the form's end within this pass.
    bool destroyed = false;
    form->OnDestroy = OnNotify([&](TObject*) { destroyed = true; });
    form->OnCloseQuery = OnCloseQueryDo([&](TObject*, bool& can) { can = k.allow; });
    form->OnClose = OnCloseDo([&](TObject*, TCloseAction& a) {
      EXPECT_EQ(a, caHide); // the default of a form that is not an MDI child
      a = k.action;
    });
    form->Show();
    form->Close();
    if (k.freed) {
      EXPECT_FALSE(destroyed); // released: freed once the loop is back
      Application->ProcessMessages();
      EXPECT_TRUE(destroyed);
      // The form is gone by now, so the checks and the Free below must not touch it.
      continue;
    }
    EXPECT_EQ(form->Visible(), k.visibleAfter) << int(k.action);
    // A minimized form still counts as visible, which is why its row expects true.
    if (k.action == caMinimize && k.allow) { EXPECT_EQ(form->WindowState(), wsMinimized); }
    form->Free();
  }
}

TEST(Close, MainFormEndsTheApplication) {
  InitApplication();
  auto* form = new TForm(Application, 0);
  // Kept to be put back at the end, because Application is shared by all the tests in the program.
  TForm* oldMain = Application->MainForm();
  Application->SetMainForm(form);
  form->Show();
  form->Close();
  EXPECT_TRUE(Application->Terminated());
  // Closing the main form terminates the application instead of hiding the form.
  EXPECT_TRUE(form->Visible());
  // Freeing the main form leaves the application without one.
  form->Free();
  EXPECT_EQ(Application->MainForm(), nullptr);
  Application->SetMainForm(oldMain);
  // Start again for the other tests.
  DoneApplication();
  InitApplication();
  EXPECT_FALSE(Application->Terminated());
}

TEST(Close, RunEndsWhenTheMainFormCloses) {
  InitApplication();
  TForm* oldMain = Application->MainForm();
  auto* form = new TForm(Application, 0);
  // Hidden at first so that Run itself does the showing, with OnShow already in place.
  form->SetVisible(false);
  Application->SetMainForm(form);
  TDoLater later;
  int shows = 0;
  form->OnShow = OnNotify([&](TObject*) {
    ++shows;
    // Posted so that the close arrives when Run is already taking messages. It is the only thing
    // that ends the loop.
    later.Post([&] { form->Close(); });
  });
  Application->Run(); // shows the main form, runs until it closes
  EXPECT_EQ(shows, 1);
  EXPECT_TRUE(Application->Terminated());
  form->Free();
  Application->SetMainForm(oldMain);
  DoneApplication();
  InitApplication();
}

TEST(Close, WmCloseAndRelease) {
  TFormFixture f;
  f.form->Show();
  // The message takes the same way as Close and ends in the default action, which hides the form.
  SendMessage(f.form->Handle(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(f.form->Visible());
  auto* doomed = new TForm(Application, 0);
  bool gone = false;
  doomed->OnDestroy = OnNotify([&](TObject*) { gone = true; });
  // Release only asks for the end of the form. It is freed when messages are next processed, so a
  // form can release itself from one of its own handlers.
  doomed->Release();
  EXPECT_FALSE(gone);
  Application->ProcessMessages();
  EXPECT_TRUE(gone);
}

TEST(Mdi, ChildrenLiveInTheMainFormsClient) {
  InitApplication();
  TForm* oldMain = Application->MainForm();
  // With an ordinary main form there is no client window that could hold a child, so asking for
  // the child style must throw.
  auto* plain = new TForm(Application, 0);
  Application->SetMainForm(plain);
  auto* orphan = new TForm(Application, 0);
  EXPECT_THROW(orphan->SetFormStyle(fsMDIChild), EInvalidOperation); // no MDI form yet
  orphan->Free();
  plain->Free();

  auto* main = new TForm(Application, 0);
  main->SetFormStyle(fsMDIForm);
  main->SetBounds(0, 0, 640, 480);
  Application->SetMainForm(main);
  main->Show();
  // The MDI style gives the main form a client window of its own, and the children live in that.
  EXPECT_NE(main->ClientHandle(), HWND(0));
  EXPECT_EQ(main->MDIChildCount(), 0);
  std::vector<TForm*> kids;
  for (int i = 0; i < 3; ++i) {
    auto* c = new TForm(Application, 0);
    c->SetName("Child" + std::to_string(i));
    c->SetFormStyle(fsMDIChild);
    c->SetBounds(10 * i, 10 * i, 200, 150);
    c->Show();
    kids.push_back(c);
  }
  EXPECT_EQ(main->MDIChildCount(), 3);
  EXPECT_EQ(main->MDIChildren(0), kids[2]); // topmost first
  // The screen reports the active child and not the main form around it.
  EXPECT_EQ(Screen->ActiveForm(), kids[2]);
  kids[0]->Show();
  Application->ProcessMessages();
  EXPECT_EQ(main->ActiveMDIChild(), kids[0]);
  EXPECT_EQ(main->MDIChildren(0), kids[0]);
  // The client window's own idea of the active child has to agree with what the form reports.
  EXPECT_EQ(HWND(SendMessage(main->ClientHandle(), WM_MDIGETACTIVE, 0, 0)), kids[0]->Handle());
  main->Tile();
  Application->ProcessMessages();
  for (TForm* k : kids) EXPECT_GT(k->Width(), 0);
  // An MDI child's close minimizes it (its border icons allow it); caFree frees it.
  kids[1]->Close();
  EXPECT_EQ(kids[1]->WindowState(), wsMinimized);
  kids[1]->OnClose = OnCloseDo([](TObject*, TCloseAction& a) { a = caFree; });
  // This second close starts from the minimized state and frees the form, so kids[1] is a dangling
  // pointer after the messages have run and only the other two are freed at the end.
  kids[1]->Close();
  Application->ProcessMessages();
  EXPECT_EQ(main->MDIChildCount(), 2);
  // The main form's close query asks the children first.
  kids[2]->OnCloseQuery = OnCloseQueryDo([](TObject*, bool& can) { can = false; });
  // CloseQuery only asks and closes nothing. One child's refusal is enough to make the answer
  // false.
  EXPECT_FALSE(main->CloseQuery());
  main->Free(); // the client and its children's windows go with it
  // The children belong to Application, not to the main form, so the form objects outlive the loss
  // of their windows and are freed here.
  kids[0]->Free();
  kids[2]->Free();
  Application->SetMainForm(oldMain);
  Application->ProcessMessages();
}

TEST(ScreenTest, FormsInZOrderAndActiveForm) {
  InitApplication();
  int changes = 0;
  Screen->OnActiveFormChange = OnNotify([&](TObject*) { ++changes; });
  auto* a = new TForm(Application, 0);
  auto* b = new TForm(Application, 0);
  a->Show();
  b->Show();
  EXPECT_EQ(Screen->ActiveForm(), b);
  EXPECT_EQ(Screen->Forms(0), b);
  EXPECT_EQ(Screen->Forms(1), a);
  EXPECT_TRUE(b->Active());
  EXPECT_FALSE(a->Active());
  a->Show(); // shown again: brought to the front and activated
  EXPECT_EQ(Screen->ActiveForm(), a);
  EXPECT_EQ(Screen->Forms(0), a);
  // Three activations are certain: a shown, b shown, and a shown again.
  EXPECT_GE(changes, 3);
  a->Hide();
  EXPECT_EQ(Screen->ActiveForm(), b); // the next visible form takes over
  int count = Screen->FormCount();
  b->Free();
  EXPECT_EQ(Screen->FormCount(), count - 1);
  // The form a still exists but is hidden, so nothing is left to become active.
  EXPECT_EQ(Screen->ActiveForm(), nullptr);
  a->Free();
  // The handler refers to the local counter and would write to a dead variable if it stayed set
  // after the test.
  Screen->OnActiveFormChange = nullptr;
  // Data modules are listed too.
  auto* dm = new TDataModule(nullptr, 0);
  // New modules are added at the end of the list, so the one just made is the last.
  EXPECT_EQ(Screen->DataModules(Screen->DataModuleCount() - 1), dm);
  dm->Free();
  EXPECT_EQ(Screen->DataModuleCount(), 0);
  EXPECT_EQ(Screen->PixelsPerInch(), 96);
  EXPECT_GE(Screen->Fonts()->IndexOf("Liberation Serif"), 0);
  Screen->SetCursor(crHourGlass);
  EXPECT_EQ(Screen->Cursor(), crHourGlass);
  Screen->SetCursor(crDefault);
}

// A form that ends without Free, on the stack or deleted, leaves the screen's list too.
TEST(ScreenTest, AFormEndedWithoutFreeLeavesTheScreensList) {
  InitApplication();
  const int Before = Screen->CustomFormCount();
  {
    // Made without an owner, since the end of the block destroys it.
    TForm OnStack(nullptr, 0);
    OnStack.Show();
    EXPECT_EQ(Screen->CustomFormCount(), Before + 1);
    EXPECT_EQ(Screen->ActiveForm(), &OnStack);
  }
  EXPECT_EQ(Screen->CustomFormCount(), Before);
  EXPECT_EQ(Screen->ActiveForm(), nullptr);
  auto* Deleted = new TForm(Application, 0);
  // A plain delete skips Free, so leaving the screen's list has to be the work of the destructor.
  delete Deleted;
  EXPECT_EQ(Screen->CustomFormCount(), Before);
  // Only the pointer values are compared. The deleted form is not read.
  for (int i = 0; i < Screen->CustomFormCount(); ++i) EXPECT_NE(Screen->CustomForms(i), Deleted);
}

TEST(Application, ExceptionsGoToOnException) {
  InitApplication();
  std::string seen;
  Application->OnException = OnExceptionDo([&](TObject*, Exception* e) { seen = e->Message; });
  // HandleException is not given the exception, only a sender, so it has to be called inside the
  // catch block while the exception is still the current one.
  try {
    throw EInvalidOperation("bad thing");
  } catch (...) { Application->HandleException(nullptr); }
  EXPECT_EQ(seen, "bad thing");
  // Emptied first, so that the next check can tell a silent abort from the message left by the
  // exception before it.
  seen.clear();
  try {
    throw EAbort("quiet");
  } catch (...) { Application->HandleException(nullptr); }
  EXPECT_EQ(seen, ""); // an abort stays silent
  // An exception in a handler of a queued message is handled, not lost.
  TFormFixture f;
  f.form->OnClick = OnNotify([](TObject*) { throw EInvalidOperation("from click"); });
  f.form->Show();
  QWidget* w = WidgetOf(f.form);
  // A press and a release at the same point make a click. They are sent as Qt events so that the
  // exception starts below Qt's own event delivery and must be caught before it gets back there.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(w, &press);
  QCoreApplication::sendEvent(w, &release);
  // sendEvent returns only after the handler has run, so no message processing is needed before
  // this check.
  EXPECT_EQ(seen, "from click");
  Application->OnException = nullptr;
}

TEST(Application, ActivationOfTheProgram) {
  InitApplication();
  std::vector<std::string> log;
  Application->OnActivate = OnNotify([&](TObject*) { log.push_back("activate"); });
  Application->OnDeactivate = OnNotify([&](TObject*) { log.push_back("deactivate"); });
  // The first parameter tells the direction: 0 means the program loses activation, 1 that it gains
  // it.
  SendMessage(Application->Handle(), WM_ACTIVATEAPP, 0, 0);
  EXPECT_FALSE(Application->Active());
  SendMessage(Application->Handle(), WM_ACTIVATEAPP, 1, 0);
  EXPECT_TRUE(Application->Active());
  EXPECT_EQ(log, (std::vector<std::string>{"deactivate", "activate"}));
  Application->OnActivate = nullptr;
  Application->OnDeactivate = nullptr;
}

TEST(Application, HintFollowsTheMouse) {
  TFormFixture f;
  auto* box = MakeBox(f.form, f.form, "Box", 10, 10);
  // The part before the bar is the short hint, the part after it the long one. Application->Hint()
  // takes the long one.
  box->SetHint("Short|The long hint");
  int hints = 0;
  Application->OnHint = OnNotify([&](TObject*) { ++hints; });
  box->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
  EXPECT_EQ(Application->Hint(), "The long hint");
  box->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
  // This point lies outside the box, on the form itself, which has no hint, so the text is
  // cleared.
  f.form->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(300, 200));
  EXPECT_EQ(Application->Hint(), "");
  // One event for the new text and one for clearing it. The second move inside the box changes
  // nothing and raises none.
  EXPECT_EQ(hints, 2);
  EXPECT_EQ(GetShortHint("a|b"), "a");
  EXPECT_EQ(GetLongHint("only"), "only");
  Application->OnHint = nullptr;
}

TEST(Timer, TicksThroughTheLoop) {
  InitApplication();
  TTimer t(nullptr);
  int ticks = 0;
  // The interval is short because the loop below waits for three real ticks.
  t.SetInterval(5);
  t.SetOnTimer(OnNotify([&](TObject*) { ++ticks; }));
  while (ticks < 3) Application->HandleMessage();
  t.SetEnabled(false);
  int stopped = ticks;
  // Gives the loop a message that does nothing, so that a tick still coming from the disabled
  // timer would be counted before the check.
  PostMessage(Application->Handle(), WM_NULL, 0, 0);
  Application->ProcessMessages();
  EXPECT_EQ(ticks, stopped);
  EXPECT_EQ(t.Interval(), 5u);
}

TEST(Paint, ControlsPaintThroughTheirCanvas) {
  TFormFixture f(300, 200);
  f.form->SetColor(clWhite);
  auto* painted = new TPaintedControl(f.form);
  // Covers columns 10 to 59 and rows 10 to 49. The checks below take the first and last outline
  // pixel, and then (60, 50), the first point outside.
  painted->SetBounds(10, 10, 50, 40);
  painted->SetParent(f.form);
  auto* low = new TBlock(f.form, clLime);
  low->SetBounds(100, 10, 40, 40);
  low->SetParent(f.form);
  auto* high = new TBlock(f.form, clYellow);
  // Overlaps the lime block in columns 120 to 139 and rows 30 to 49, where (130, 40) tells which
  // of the two is on top.
  high->SetBounds(120, 30, 40, 40);
  high->SetParent(f.form);
  f.form->Show();
  QImage img = WidgetOf(f.form)->grab().toImage();
  EXPECT_EQ(PixelOf(img, 30, 30), clBlue);
  EXPECT_EQ(PixelOf(img, 10, 10), clRed);
  EXPECT_EQ(PixelOf(img, 59, 49), clRed);
  EXPECT_EQ(PixelOf(img, 60, 50), clWhite);
  EXPECT_EQ(PixelOf(img, 105, 15), clLime);
  EXPECT_EQ(PixelOf(img, 130, 40), clYellow); // later graphic controls lie on top
  EXPECT_EQ(PixelOf(img, 150, 60), clYellow);
  // The block ends at row 30 + 40 = 70, although its Paint fills far beyond that.
  EXPECT_EQ(PixelOf(img, 150, 75), clWhite); // clipped to its bounds
  high->SendToBack();
  img = WidgetOf(f.form)->grab().toImage();
  EXPECT_EQ(PixelOf(img, 130, 40), clLime);
}

// Top and bottom controls take the full width first, left and right ones share the height that
// remains, and the client control gets the rest, whatever the order of creation.
TEST(Align, ControlsFillTheirParentInOrder) {
  TFormFixture f(400, 300);
  // Bounds and alignment are set before the parent, so setting the parent already places the
  // control and squeezes those made earlier.
  auto make = [&](TAlign a, int size) {
    auto* c = new TCustomControl(f.form);
    c->SetBounds(0, 0, size, size);
    c->SetAlign(a);
    c->SetParent(f.form);
    return c;
  };
  TRect cr = f.form->ClientRect();
  auto* top = make(alTop, 30);
  auto* bottom = make(alBottom, 20);
  auto* left = make(alLeft, 50);
  auto* client = make(alClient, 10);
  // Made after the client control on purpose: it still gets its strip of 40, and the client
  // control shrinks.
  auto* right = make(alRight, 40);
  EXPECT_EQ(top->BoundsRect(), Rect(0, 0, cr.Right, 30));
  EXPECT_EQ(bottom->BoundsRect(), Rect(0, cr.Bottom - 20, cr.Right, cr.Bottom));
  EXPECT_EQ(left->BoundsRect(), Rect(0, 30, 50, cr.Bottom - 20));
  EXPECT_EQ(right->BoundsRect(), Rect(cr.Right - 40, 30, cr.Right, cr.Bottom - 20));
  EXPECT_EQ(client->BoundsRect(), Rect(50, 30, cr.Right - 40, cr.Bottom - 20));
  // A second top control placed above the first goes first.
  auto* top2 = new TCustomControl(f.form);
  // The position from before the alignment decides the order: -5 lies above the 0 of the first top
  // control.
  top2->SetBounds(0, -5, 10, 10);
  top2->SetAlign(alTop);
  top2->SetParent(f.form);
  EXPECT_EQ(top2->Top(), 0);
  EXPECT_EQ(top->Top(), 10);
  // Both top controls come off the client area, 10 + 30 = 40. Once the first is hidden it takes no
  // room and 10 remains.
  EXPECT_EQ(client->Top(), 40);
  top->SetVisible(false);
  EXPECT_EQ(client->Top(), 10);
  // The form's size follows its client: the frame is the classic one.
  f.form->SetClientWidth(200);
  EXPECT_EQ(f.form->ClientWidth(), 200);
  // The frame adds 4 on each side: 200 + 2 * 4 = 208.
  EXPECT_EQ(f.form->Width(), 208);
  EXPECT_EQ(client->Width(), 200 - 50 - 40);
}

TEST(Properties, FormPublishesWhatFormsStore) {
  InitApplication();
  // Published properties are found through the class, so no form is needed for the lookup.
  TClass c = TForm::StaticClass();
  for (const char* name : {"Left",        "Top",           "Width",         "Height",    "Caption",      "ClientHeight",
                           "ClientWidth", "Color",         "Font",          "FormStyle", "KeyPreview",   "Position",
                           "Visible",     "WindowState",   "OnCreate",      "OnClose",   "OnCloseQuery", "BorderStyle",
                           "BorderIcons", "ActiveControl", "PixelsPerInch", "TextHeight"})
    EXPECT_NE(GetPropInfo(c, name), nullptr) << name;
  auto* form = new TForm(Application, 0);
  EXPECT_EQ(GetEnumProp(form, "FormStyle"), "fsNormal");
  SetEnumProp(form, "BorderStyle", "bsDialog");
  EXPECT_EQ(form->BorderStyle(), bsDialog);
  EXPECT_EQ(GetSetProp(form, "BorderIcons"), "[biSystemMenu,biMinimize,biMaximize]");
  // A value equal to its default need not be stored. The same check turns false once the colour
  // has been changed.
  EXPECT_TRUE(IsDefaultPropValue(form, GetPropInfo(c, "Color")));
  SetOrdProp(form, "Color", clRed);
  EXPECT_FALSE(IsDefaultPropValue(form, GetPropInfo(c, "Color")));
  SetStrProp(form, "Caption", "Hello");
  EXPECT_EQ(form->Caption(), "Hello");
  // This is the form's own font object, so changes made through it show up in form->Font() below.
  TObject* font = GetObjectProp(form, "Font");
  ASSERT_NE(font, nullptr);
  SetStrProp(font, "Name", "Arial");
  SetOrdProp(font, "Height", -13);
  EXPECT_EQ(form->Font()->GetName(), "Arial");
  // A negative height is the character height in pixels. At 96 pixels per inch 13 * 72 / 96 =
  // 9.75, which rounds to 10 points.
  EXPECT_EQ(form->Font()->GetSize(), 10);
  EXPECT_EQ(GetClass("TForm"), TForm::StaticClass());
  EXPECT_EQ(TForm::StaticClass()->UnitName(), "Forms");
  form->Free();
}

TEST(ZOrder, FormsRaiseAndLowerAmongTopLevelWindows) {
  TFormFixture a, b;
  a.form->Show();
  b.form->Show();
  auto box = MakeBox(a.form, a.form, "Box", 10, 10);
  // Position in the window system's stacking, bottom first; -1 when not stacked there.
  auto pos = [](TWinControl* c) {
    std::vector<QWidget*> s = TopLevelStacking();
    auto it = std::find(s.begin(), s.end(), WidgetOf(c));
    return it == s.end() ? -1 : int(it - s.begin());
  };
  ASSERT_TRUE(WidgetOf(a.form)->isWindow());
  EXPECT_GT(pos(b.form), pos(a.form)); // shown last, on top
  a.form->BringToFront();
  EXPECT_GT(pos(a.form), pos(b.form));
  EXPECT_EQ(TopLevelStacking().back(), WidgetOf(a.form));
  a.form->SendToBack();
  EXPECT_EQ(TopLevelStacking().front(), WidgetOf(a.form));
  EXPECT_GT(pos(b.form), pos(a.form));
  // A child window stacks among its siblings only; a freed form leaves the stacking.
  box->BringToFront();
  EXPECT_EQ(pos(box), -1);
  // Taken before the form is freed and used afterwards only as a value to search for, never
  // followed.
  QWidget* gone = WidgetOf(b.form);
  b.form->Free();
  // Cleared so that the fixture does not keep a pointer to the freed form.
  b.form = nullptr;
  std::vector<QWidget*> s = TopLevelStacking();
  EXPECT_EQ(std::find(s.begin(), s.end(), gone), s.end());
}
