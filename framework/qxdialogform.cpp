/*
 * Builds and runs the framework's dialog windows: the message, question and error form, the
 * password prompt and a modeless floating notice. InstallDialogForms registers PresentDialogForm
 * as the presenter; it gets a TDialogRequest, creates a form, shows it modally, copies the answer
 * out and then frees the form. TQXDialogForm creates its controls once in the constructor, and
 * Prepare then chooses, fills and places them, so Prepare has to run before Execute. The floating
 * notice is one shared form whose pointer the form's destructor clears. The font provider, the
 * announcement callback and the watch window factory sit in function-local statics that start
 * empty, and are tested before use.
 */
#include "qxfw/qxdialogform.h"

#include <utility>
#include <algorithm>

#include "ui/buttons.h"
#include "ui/extctrls.h"
#include "ui/graphics.h"
#include "ui/messages.h"
#include "qxfw/qxmsgman.h"
#include "ui/stdctrls.h"

namespace qxfw {

QX_BEGIN_CLASS(TQXDialogForm, "QXDialogs")
QX_END_CLASS(TQXDialogForm)
QX_BEGIN_CLASS(TPasswordFrm, "QXDialogs")
QX_END_CLASS(TPasswordFrm)

namespace {

constexpr int kMarginV = 10; // above and below the text block in Panel1
constexpr int kImageLeft = 20;
constexpr int kGap = 5;        // between neighbouring items
constexpr int kRowMargin = 10; // above and below the buttons
constexpr int kSide = 20;
constexpr int kIconSize = 32;

// Falls back to the built-in caption when the lookup throws, so a dialog can still be built, for
// instance to report an error, without its message texts.
std::string Msg101(int id, const char* fallback) {
  try {
    return MsgText(101, id);
  } catch (...) { return fallback; }
}

// Null until RegisterWatchWindow is called. As a function-local static it is initialized on first
// use, whatever the order of static initialization elsewhere.
TWatchWindowFactory& WatchFactory() {
  static TWatchWindowFactory f = nullptr;
  return f;
}

// Text extent of a caption in a control's font, wrapped at MaxWidth when it is above 0.
TSize MeasureText(const TFont* font, const std::string& text, int maxWidth) {
  // The bitmap only supplies a canvas to measure on. DT_CALCRECT makes DrawText adjust r to the
  // text without drawing.
  TBitmap bmp;
  bmp.SetSize(1, 1);
  bmp.Canvas()->Font().Assign(*font);
  // Without a limit the rectangle is 100000 wide, so that only line breaks in the text itself
  // start a new line.
  TRect r{0, 0, maxWidth > 0 ? maxWidth : 100000, 0};
  UINT flags = DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS;
  if (maxWidth > 0) flags |= DT_WORDBREAK;
  // Empty text is measured as one space, so the result still has the height of a line.
  bmp.Canvas()->DrawText(text.empty() ? std::string(" ") : text, r, flags);
  return TSize{r.Width(), r.Height()};
}

// The dialog's icon: the system's warning, error or question sign drawn at 32 x 32.
class TDialogIcon : public TGraphicControl {
 public:
  // Set by Prepare, which then invalidates the control; ikNone paints nothing.
  int kind = ikNone;
  explicit TDialogIcon(TComponent* o) : TGraphicControl(o) {}

 protected:
  void Paint() override {
    TCanvas* c = Canvas();
    const int s = kIconSize;
    std::string sign;
    TColor fg = clWhite;
    if (kind == ikWarning) {
      c->Brush().SetColor(RGB(255, 204, 0));
      c->Pen().SetColor(RGB(128, 96, 0));
      // With s = 32 the triangle has its tip at (16, 1) and its base from (1, 29) to (30, 29).
      c->Polygon({TPoint{s / 2, 1}, TPoint{s - 2, s - 3}, TPoint{1, s - 3}});
      sign = "!";
      fg = clBlack;
    } else if (kind == ikError) {
      c->Brush().SetColor(RGB(204, 0, 0));
      c->Pen().SetColor(RGB(128, 0, 0));
      c->Ellipse(1, 1, s - 1, s - 1);
      sign = "X";
    } else if (kind == ikQuestion) {
      c->Brush().SetColor(RGB(0, 84, 192));
      c->Pen().SetColor(RGB(0, 48, 128));
      c->Ellipse(1, 1, s - 1, s - 1);
      sign = "?";
    } else {
      return;
    }
    c->Font().SetName("Liberation Sans");
    c->Font().SetSize(14);
    c->Font().SetStyle(TFontStyles{fsBold});
    c->Font().SetColor(fg);
    // A clear brush keeps the text output from filling a box over the shape just painted.
    c->Brush().SetStyle(bsClear);
    // The triangle is wider towards its base, so its mark is centred in rows 4 to 32, around 18
    // instead of 16.
    TRect r{0, kind == ikWarning ? 4 : 0, s, s};
    c->DrawText(sign, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
};

TLabel* NewLabel(TComponent* owner, TWinControl* parent) {
  auto* l = new TLabel(owner);
  l->SetParent(parent);
  // An ampersand in a message, such as "A & B", has to appear as it is and not underline the next
  // character.
  l->SetShowAccelChar(false);
  return l;
}

// Buttons start hidden, and Prepare shows the ones a request names. A click ends the modal loop
// with the given result, except for mrNone, which leaves the dialog open.
TButton* NewButton(TComponent* owner, TWinControl* parent, const std::string& caption, int result, const char* name) {
  auto* b = new TButton(owner);
  b->SetName(name);
  b->SetParent(parent);
  b->SetCaption(caption);
  b->SetModalResult(result);
  b->SetVisible(false);
  return b;
}

} // namespace

namespace {
TDialogFontProvider& DialogFontProvider() {
  static TDialogFontProvider provider;
  return provider;
}
} // namespace

namespace {
TDialogMadeProc& DialogMadeProc() {
  static TDialogMadeProc proc;
  return proc;
}
} // namespace

void SetDialogMadeProc(TDialogMadeProc Proc) { DialogMadeProc() = std::move(Proc); }

// Called as the last step of the form's constructor, so the callback finds the controls created
// but not yet filled or placed by Prepare.
void AnnounceSystemWindow(TComponent* Window) {
  if (DialogMadeProc()) DialogMadeProc()(Window);
}

// Returns the provider that was set before, so that a caller can put it back later.
TDialogFontProvider SetDialogFontProvider(TDialogFontProvider Provider) {
  return std::exchange(DialogFontProvider(), std::move(Provider));
}

// The font is reset to the defaults first. A provider therefore has to set only what differs, and
// nothing remains from an earlier call on the same font.
void GetDialogFont(TFont& Font) {
  TFont defaults;
  Font.Assign(defaults);
  if (DialogFontProvider()) DialogFontProvider()(Font);
}

// Half the screen, for example 960 on a screen 1920 wide, or 400 when no screen size is known.
int DialogWrapWidth() {
  if (Screen && Screen->Width() > 0) return Screen->Width() / 2;
  return 400;
}

TQXDialogForm::TQXDialogForm(TComponent* AOwner) : TForm(AOwner, 0) {
  SetBorderIcons(TBorderIcons{biSystemMenu});
  SetPosition(poScreenCenter);
  SetKeyPreview(true);
  Panel1 = new TPanel(this);
  Panel1->SetParent(this);
  Panel1->SetBevelOuter(bvNone);
  Panel1->SetCaption("");
  // Prepare casts Image back to TDialogIcon with a static_cast, so no other class may be created
  // here.
  Image = new TDialogIcon(this);
  Image->SetParent(Panel1);
  Image->SetBounds(kImageLeft, kMarginV, kIconSize, kIconSize);
  MsgStr = NewLabel(this, Panel1);
  CodeTitle = NewLabel(this, Panel1);
  CodeStr = NewLabel(this, Panel1);
  ObjTitle = NewLabel(this, Panel1);
  ObjStr = NewLabel(this, Panel1);
  MsgTitle = NewLabel(this, Panel1);
  CodeTitle->SetCaption(Msg101(94, "Error Code:"));
  ObjTitle->SetCaption(Msg101(96, "Object:"));
  MsgTitle->SetCaption(Msg101(95, "Message:"));
  Panel2 = new TPanel(this);
  Panel2->SetParent(this);
  Panel2->SetBevelOuter(bvNone);
  Panel2->SetCaption("");
  Panel2->SetVisible(false);
  MsgMemo = new TMemo(this);
  MsgMemo->SetParent(Panel2);
  MsgMemo->SetReadOnly(true);
  Panel3 = new TPanel(this);
  Panel3->SetParent(this);
  Panel3->SetBevelOuter(bvNone);
  Panel3->SetCaption("");
  OKBtn = NewButton(this, Panel3, Msg101(86, "&Ok"), mrOk, "OKBtn");
  CancelBtn = NewButton(this, Panel3, Msg101(122, "Cancel"), mrCancel, "CancelBtn");
  YesBtn = NewButton(this, Panel3, Msg101(87, "&Yes"), mrYes, "YesBtn");
  NoBtn = NewButton(this, Panel3, Msg101(88, "&No"), mrNo, "NoBtn");
  IgnoreBtn = NewButton(this, Panel3, Msg101(89, "&Ignore"), mrIgnore, "IgnoreBtn");
  // mrNone keeps the error dialog open while the watch window is in use.
  WatchBtn = NewButton(this, Panel3, Msg101(90, "&Watch"), mrNone, "WatchBtn");
  QuitBtn = NewButton(this, Panel3, Msg101(91, "&Quit"), mrQuit, "QuitBtn");
  WatchBtn->OnClick = TNotifyEvent::Bind<&TQXDialogForm::WatchClick>(this);
  CheckBox1 = new TCheckBox(this);
  CheckBox1->SetParent(this);
  CheckBox1->SetCaption("Don't show the screen again.");
  CheckBox1->SetVisible(false);
  CheckBox1->OnClick = TNotifyEvent::Bind<&TQXDialogForm::CheckClick>(this);
  AnnounceSystemWindow(this);
}

// Gives nullptr for a value outside the listed ones; Prepare skips such a button.
TButton* TQXDialogForm::ButtonOf(TDialogButton B) const {
  switch (B) {
    case dbOk: return OKBtn;
    case dbCancel: return CancelBtn;
    case dbYes: return YesBtn;
    case dbNo: return NoBtn;
    case dbIgnore: return IgnoreBtn;
    case dbWatch: return WatchBtn;
    case dbQuit: return QuitBtn;
  }
  return nullptr;
}

// Works from the inside out: buttons and texts are sized first, the dialog width follows from the
// widest part, then the panels are stacked downwards with y as the running height, and the window
// is sized last. The floating notice calls this again on the same form for each new text.
void TQXDialogForm::Prepare(const TDialogRequest& r) {
  Mode = r.mode;
  IconKind = r.iconKind;
  const bool isError = Mode == dmError;
  auto* icon = static_cast<TDialogIcon*>(Image);
  icon->kind = IconKind;
  Image->SetVisible(IconKind != ikNone);
  Image->Invalidate();
  // The font comes before any sizing, since the sizes of buttons and labels depend on it.
  GetDialogFont(*Font());

  // Buttons of the request, made the same size, in the request's order.
  std::vector<TButton*> shown;
  for (TDialogButton b : r.buttons)
    if (TButton* btn = ButtonOf(b)) {
      btn->SetVisible(true);
      shown.push_back(btn);
    }
  ButtonCount = int(shown.size());
  SameSizeButtons(TControls(reinterpret_cast<TControl* const*>(shown.data()), shown.size()));
  // All shown buttons have the same size by now, so the first one speaks for the row.
  ButtonWidth = shown.empty() ? 0 : shown.front()->Width();
  const int buttonHeight = shown.empty() ? 0 : shown.front()->Height();
  // Default: the first button; Cancel: the button that answers Cancel or No.
  for (TButton* b : shown) {
    b->SetDefault(b == shown.front());
    b->SetCancel(false);
  }
  // Only one button gets the role, tried in this order. Yes and No give it to No; Ignore, Watch
  // and Quit give it to Ignore; a lone OK is both the default and the cancel button.
  if (CancelBtn->Visible())
    CancelBtn->SetCancel(true);
  else if (NoBtn->Visible())
    NoBtn->SetCancel(true);
  else if (OKBtn->Visible())
    OKBtn->SetCancel(true);
  else if (IgnoreBtn->Visible())
    IgnoreBtn->SetCancel(true);

  SetCaption(r.title.empty() ? DefaultDialogTitle(r.iconKind) : r.title);
  const int wrap = DialogWrapWidth();
  FitLabelToWidth(MsgStr, r.text, wrap);

  const int imageW = Image->Visible() ? kIconSize : 0;
  // With an icon the text starts at 20 + 32 + 5 = 57, without one at 20.
  int textLeft = Image->Visible() ? kImageLeft + kIconSize + kGap : kSide;
  int titleCol = 0, blockH = 0, widestText = 0;
  CodeTitle->SetVisible(isError);
  CodeStr->SetVisible(isError);
  MsgTitle->SetVisible(isError);
  const bool hasObject = isError && !r.objectText.empty();
  ObjTitle->SetVisible(hasObject);
  ObjStr->SetVisible(hasObject);
  if (isError) {
    // Title column right-aligned; each value 5 to the right of its title; rows 10 apart.
    struct Row {
      TLabel* title;
      TLabel* value;
    };
    std::vector<Row> rows{{CodeTitle, CodeStr}};
    // Without an object the row is left out altogether, so it takes no height and leaves no gap
    // between code and message.
    if (hasObject) rows.push_back({ObjTitle, ObjStr});
    rows.push_back({MsgTitle, MsgStr});
    FitLabelToWidth(CodeStr, r.codeText, wrap);
    FitLabelToWidth(ObjStr, r.objectText, wrap);
    for (Row& row : rows) {
      FitLabelToWidth(row.title, row.title->Caption(), 0);
      titleCol = std::max(titleCol, row.title->Width());

      widestText = std::max(widestText, row.value->Width());
    }
    int y = kMarginV;
    const int valueLeft = textLeft + titleCol + kGap;
    for (Row& row : rows) {
      row.title->SetAlignment(taRightJustify);
      // With textLeft 57, a title column of 80 and a title 50 wide, the title starts at 87 and
      // ends at 137; the value starts at 142.
      row.title->SetBounds(textLeft + titleCol - row.title->Width(), y, row.title->Width(), row.title->Height());
      row.value->SetBounds(valueLeft, y, row.value->Width(), row.value->Height());
      y += std::max(row.title->Height(), row.value->Height()) + kMarginV;
    }
    // y began at the top margin and every row added a gap below itself, so both are taken off. Two
    // rows of 16 give y = 62 and a block of 42, which is 16 + 10 + 16.
    blockH = y - kMarginV - kMarginV;
  } else {
    widestText = MsgStr->Width();
    blockH = MsgStr->Height();
  }

  // Dialog width: the caption, the content, or the button row, whichever is widest.
  TFont captionFont;
  const int captionW = MeasureText(&captionFont, Caption(), 0).cx + 50;
  // An icon and a text 200 wide give 20 + 32 + 200 + 5 + 20 = 277. The text then runs from 57 to
  // 257 and leaves 20 on the right.
  const int contentW = kSide + imageW + (isError ? titleCol + kGap : 0) + widestText + kGap + kSide;
  const int rowW = ButtonWidth * ButtonCount + 2 * kSide;
  const int width = std::max({captionW, contentW, rowW});
  // An icon next to a single line of text still gets 32 + 20 = 52.
  const int panel1H = std::max(Image->Visible() ? kIconSize : 0, blockH) + 2 * kMarginV;

  Panel1->SetBounds(0, 0, width, panel1H);
  if (Image->Visible()) Image->SetBounds(kImageLeft, (panel1H - kIconSize) / 2, kIconSize, kIconSize);
  if (!isError) {
    const int minLeft = Image->Visible() ? kImageLeft + kIconSize + kGap : kSide;
    // The text is centred in the dialog but never moves over the icon: at width 277 a text of 200
    // would start at 38, so 57 is used.
    const int left = std::max(minLeft, (width - MsgStr->Width()) / 2);
    MsgStr->SetBounds(left, (panel1H - MsgStr->Height()) / 2, MsgStr->Width(), MsgStr->Height());
  } else {
    // The rows were placed from the top margin down. When the icon is taller than the block they
    // move down by half the difference: a block of 20 in a panel of 52 moves by 6. Otherwise the
    // shift is 0.
    const int shift = (panel1H - 2 * kMarginV - blockH) / 2;
    for (TLabel* l : {CodeTitle, CodeStr, ObjTitle, ObjStr, MsgTitle, MsgStr})
      if (l->Visible() && shift > 0) l->SetTop(l->Top() + shift);
  }

  int y = panel1H;
  const bool details = isError && !r.memoText.empty();
  Panel2->SetVisible(details);
  // Without details y stays as it is and the button row moves up directly below the text.
  if (details) {
    MsgMemo->SetText(r.memoText);
    Panel2->SetBounds(0, y, width, 80);
    MsgMemo->SetBounds(kSide, 0, width - 2 * kSide, 80 - kGap);
    y += 80;
  }

  const int panel3H = kRowMargin + buttonHeight + kRowMargin;
  Panel3->SetBounds(0, y, width, panel3H);
  if (ButtonCount == 1) {
    shown.front()->SetBounds((width - ButtonWidth) / 2, kRowMargin, ButtonWidth, buttonHeight);
  } else if (ButtonCount > 1) {
    // The free width is split evenly between, before and after the buttons. Three buttons of 75 in
    // a width of 265 leave 40, which makes four gaps of 10.
    const int gap = (width - ButtonCount * ButtonWidth) / (ButtonCount + 1);
    int x = gap;
    for (TButton* b : shown) {
      b->SetBounds(x, kRowMargin, ButtonWidth, buttonHeight);
      x += ButtonWidth + gap;
    }
  }
  y += panel3H;

  // The flag and the check box are reset together, so a form that is laid out again does not carry
  // over an earlier tick.
  ShowAgain = true;
  CheckBox1->SetChecked(false);
  CheckBox1->SetVisible(r.offerShowAgain);
  if (r.offerShowAgain) {
    const int h = 17;
    CheckBox1->SetBounds(kSide, y + kRowMargin, width - 2 * kSide, h);
    y += h + 20;
  }
  // A floating notice shows Panel1 only.
  if (r.buttons.empty() && !r.offerShowAgain) y = panel1H;
  // The window takes the dialog frame once it has its final size (a fixed frame
  // keeps the size the window has when the frame is set); laid out again, the
  // frame is freed first.
  if (HandleAllocated()) SetBorderStyle(bsSizeable);
  SetClientWidth(width);
  SetClientHeight(y);
  HandleNeeded();
  SetBorderStyle(bsDialog);
  // The client size is set again because the new frame can take a different share of the window.
  SetClientWidth(width);
  SetClientHeight(y);

  // Both values have to be above 0 to count as a position; top 0 with left 300 keeps the dialog
  // centred. poDesigned stops the form from centring itself when it is shown.
  if (r.top > 0 && r.left > 0) {
    SetPosition(poDesigned);
    SetBounds(r.left, r.top, Width(), Height());
  }
  if (!shown.empty()) SetActiveControl(shown.front());
}

// Returns the pointer by reference, so the destructor and ShowFloatingMessage work on the same
// variable.
TQXDialogForm*& FloatingForm() {
  static TQXDialogForm* f = nullptr;
  return f;
}

// The notice can be freed by ShowFloatingMessage, by its own closing or by its owner. Clearing the
// pointer here covers all three; otherwise the next call would use a deleted form.
TQXDialogForm::~TQXDialogForm() {
  if (FloatingForm() == this) FloatingForm() = nullptr;
}

void TQXDialogForm::DoClose(TCloseAction& Action) {
  // A closed modeless notice frees itself.
  if (!FormState().Contains(fsModal)) Action = caFree;
  TForm::DoClose(Action);
}

// Keeps at most one notice: a further call puts its title and text into the window already open.
// Hiding frees the form, and its destructor resets the pointer that f refers to; with no notice
// open it does nothing.
void ShowFloatingMessage(bool Show, const std::string& Title, const std::string& Text, int Top, int Left) {
  TQXDialogForm*& f = FloatingForm();
  if (!Show) {
    if (f) f->Free();
    return;
  }
  InitApplication();
  const bool fresh = f == nullptr;
  if (fresh) {
    f = new TQXDialogForm(Application);
    f->SetFormStyle(fsStayOnTop);
  }
  // No buttons and no check box are requested, which makes Prepare cut the window down to the text
  // panel.
  TDialogRequest r;
  r.mode = dmMessage;
  r.title = Title.empty() ? DefaultDialogTitle(ikNone) : Title;
  r.text = Text;
  r.top = Top;
  r.left = Left;
  f->Prepare(r);
  // A new form centres itself when first shown. A reused one may have changed size, so it is
  // centred again unless a position was given.
  if (!fresh && !(Top > 0 && Left > 0)) f->CenterOnScreen();
  f->Show();
  f->BringToFront();
}

TQXDialogForm* FloatingMessageForm() { return FloatingForm(); }

void TQXDialogForm::CheckClick(TObject*) { ShowAgain = !CheckBox1->Checked(); }

// The watch window is created at the first click and kept in FWatch for later ones. Without a
// factory, or when the factory returns null, the click has no effect.
void TQXDialogForm::WatchClick(TObject*) {
  if (!WatchFactory()) return;
  if (!FWatch) FWatch = WatchFactory()(this);
  if (FWatch) FWatch->Show();
}

// Setting Key to 0 marks the key as used, and WndProc relies on that. Focus in the details memo or
// on the check box does not count as a button, so Enter there presses the default one; without any
// target the key goes on to TForm.
void TQXDialogForm::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (Key == VK_ESCAPE) {
    // Esc answers Cancel in a modal dialog and closes a modeless one.
    Key = 0;
    if (FormState().Contains(fsModal))
      SetModalResult(mrCancel);
    else
      Close();
    return;
  }
  if (Key == VK_RETURN) {
    // Enter presses the focused button, else the default one.
    TButton* target = dynamic_cast<TButton*>(ActiveControl());
    if (!target)
      for (int i = 0; i < Panel3->ControlCount(); ++i)
        if (auto* b = dynamic_cast<TButton*>(Panel3->Controls(i)); b && b->Visible() && b->Default()) target = b;
    if (target) {
      Key = 0;
      target->Click();
      return;
    }
  }
  TForm::KeyDown(Key, Shift);
}

// Dialog keys arrive here as CM_DIALOGKEY and are passed to KeyDown, so that Esc and Enter follow
// the rules there. Combinations with Alt are left to TForm.
void TQXDialogForm::WndProc(TMessage& Message) {
  if (Message.Msg == CM_DIALOGKEY && !CurrentKeyboardState().Contains(ssAlt) &&
      (Message.WParam == VK_ESCAPE || Message.WParam == VK_RETURN)) {
    uint16_t key = uint16_t(Message.WParam);
    KeyDown(key, TShiftState{});
    // Only a key that KeyDown used is reported as handled; otherwise TForm gets the message as
    // well.
    if (key == 0) {
      Message.Result = 1;
      return;
    }
  }
  TForm::WndProc(Message);
}

// Needs Prepare first, since until then all buttons are hidden. A check box that was not offered
// never counts as ticked.
TDialogAnswer TQXDialogForm::Execute() {
  TDialogAnswer a;
  a.modalResult = ShowModal();
  a.showAgainTicked = CheckBox1->Visible() && CheckBox1->Checked();
  return a;
}

TPasswordFrm::TPasswordFrm(TComponent* AOwner) : TForm(AOwner, 0) {
  SetBorderIcons(TBorderIcons{biSystemMenu});
  SetPosition(poScreenCenter);
  SetKeyPreview(true);
  SetCaption(Msg101(142, "Check the Password"));
  lblPassword = new TLabel(this);
  lblPassword->SetName("lblPassword");
  lblPassword->SetParent(this);
  lblPassword->SetCaption(Msg101(143, "Please input the design password:"));
  edtPassword = new TEdit(this);
  edtPassword->SetName("edtPassword");
  edtPassword->SetParent(this);
  edtPassword->SetPasswordChar('*');
  edtPassword->SetText("");
  btnOK = new TButton(this);
  btnOK->SetName("btnOK");
  btnOK->SetParent(this);
  btnOK->SetCaption(Msg101(86, "&Ok"));
  btnOK->SetModalResult(mrOk);
  btnOK->SetDefault(true);
  btnCancel = new TButton(this);
  btnCancel->SetName("btnCancel");
  btnCancel->SetParent(this);
  btnCancel->SetCaption(Msg101(122, "Cancel"));
  btnCancel->SetModalResult(mrCancel);
  btnCancel->SetCancel(true);
  SetClientWidth(280);
  // Laid out once to give the window its size before the handle is created, and again once the
  // dialog frame is set, in the same order as in TQXDialogForm::Prepare.
  Relayout();
  HandleNeeded();
  SetBorderStyle(bsDialog);
  SetClientWidth(280);
  Relayout();
  SetActiveControl(edtPassword);
}

// Clicks the matching button, so the keys end the dialog with the same results as the mouse, even
// while the edit field has the focus.
void TPasswordFrm::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (Key == VK_ESCAPE || Key == VK_RETURN) {
    TButton* b = Key == VK_ESCAPE ? btnCancel : btnOK;
    Key = 0;
    b->Click();
    return;
  }
  TForm::KeyDown(Key, Shift);
}

void TPasswordFrm::WndProc(TMessage& Message) {
  if (Message.Msg == CM_DIALOGKEY && !CurrentKeyboardState().Contains(ssAlt) &&
      (Message.WParam == VK_ESCAPE || Message.WParam == VK_RETURN)) {
    uint16_t key = uint16_t(Message.WParam);
    // KeyDown uses both keys in every case, so the message is reported as handled without a test.
    KeyDown(key, TShiftState{});
    Message.Result = 1;
    return;
  }
  TForm::WndProc(Message);
}

// Takes the client width as given and derives the height from the contents, so the width has to be
// set before the call.
void TPasswordFrm::Relayout() {
  constexpr int m = 15;
  const int w = ClientWidth();
  TControl* buttons[] = {btnOK, btnCancel};
  SameSizeButtons(buttons);
  const int bw = btnOK->Width();
  const int bh = btnOK->Height();
  FitLabelToWidth(lblPassword, lblPassword->Caption(), w - 2 * m);
  int y = m;
  lblPassword->SetBounds(m, y, w - 2 * m, lblPassword->Height());
  y += lblPassword->Height() + m;
  edtPassword->SetBounds(m, y, w - 2 * m, edtPassword->Height());
  y += edtPassword->Height() + m;
  // The two buttons spread across the width, level with each other.
  const int gap = (w - 2 * bw) / 3;
  // In a width of 280 with buttons of 75 the gap is 130 / 3 = 43: OK starts at 43, Cancel at 161,
  // and 44 remain on the right.
  btnOK->SetBounds(gap, y, bw, bh);
  btnCancel->SetBounds(2 * gap + bw, y, bw, bh);
  SetClientHeight(y + bh + m);
}

TDialogAnswer PresentDialogForm(const TDialogRequest& r) {
  InitApplication();
  TDialogAnswer a;
  if (r.mode == dmPassword) {
    auto* f = new TPasswordFrm(Application);
    a.modalResult = f->ShowModal();
    // The text has to be read before Free, as the edit field goes with its form. It is passed on
    // whichever button was pressed.
    a.text = f->edtPassword->Text();
    f->Free();
    return a;
  }
  auto* f = new TQXDialogForm(Application);
  f->Prepare(r);
  a = f->Execute();
  f->Free();
  return a;
}

// From this call on, requests made through the functions in qxdialogs appear as windows.
void InstallDialogForms() {
  InitApplication();
  SetDialogPresenter(&PresentDialogForm);
  // Quit closes the application's main form.
  SetQuitRequestProc([] {
    // Posting only queues the close, so the error dialog's caller gets its result back before the
    // main form handles the message.
    if (Application && Application->MainForm()) PostMessage(Application->MainForm()->Handle(), WM_CLOSE, 0, 0);
  });
}

// A watch window that a dialog has already created stays in use; the new factory applies to those
// created later.
void RegisterWatchWindow(TWatchWindowFactory Factory) { WatchFactory() = Factory; }

} // namespace qxfw
