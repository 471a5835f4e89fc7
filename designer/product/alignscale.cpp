/*
 * Aligns, spaces and scales the controls selected in the front form designer, from two small tool
 * windows opened by menu commands. A button click finds the designer with FrontDesigner, takes the
 * controls from SelectedControls, changes their bounds and calls Modified when there was something
 * to change. Positions are worked out per axis through TAxis, so one set of code serves both
 * directions. gAligns and gScale hold the live windows; these free themselves on closing and their
 * destructors clear the pointers, so the next command creates a new one. Entering the run state
 * frees both.
 */
#include "product/alignscale.h"

#include <algorithm>

#include "rtl/contnrs.h"
#include "rtl/sysutils.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxerror.h"
#include "qxfw/qxhelp.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxsystem.h"
#include "qxfw/rtcontainer.h"
#include "kit/rtdesign.h"

namespace qxproduct {

QX_IMPLEMENT_CLASS(TQXAlignsForm, "AlignScale")
QX_IMPLEMENT_CLASS(TQXScaleForm, "AlignScale")

bool AssignMode = false;

namespace {

constexpr int kAlignsSection = 153;
constexpr int kScaleSection = 154;

// The ids are used as plain numbers in the MsgText calls and in the button table below, so a row
// that is renumbered must be changed there too.
constexpr qxfw::TMessageRow kAlignsRows[] = {
    {0, "Caption", "QXAligns Form"},
    {1, "capSelectAssignMode", "Select AssignMode"},
    {2, "HintSelectAssignMode", "There is 2 Aligemode,default and assigned,check here,you will select assignmode."},
    {3, "HintAlignLeft", "Align left edges"},
    {4, "HintHoriCenter", "Align horizontal centers"},
    {5, "HintCenterHoriWindow", "Center horizontally in window"},
    {6, "HintSpaceEqualHori", "Space equally,horizontally"},
    {7, "HintAlignRight", "Align right edges"},
    {8, "HintAlignTop", "Align Top edges"},
    {9, "HintVertiCenter", "Align vertical centers"},
    {10, "HintCenterVertiWindow", "Center Vertically in window"},
    {11, "HintSpaceEqualVerti", "Space equally Vertically"},
    {12, "HintAlignBottom", "Align Bottom edges"},
    {13, "errNoDesigner", "Designer doesn't exist"},
    {14, "errNoComponent", "No Components are selected."},
};
constexpr qxfw::TMessageRow kScaleRows[] = {
    {0, "Caption", "Scaling"},
    {1, "capScalePanel", "Please input scaling:"},
    {2, "capOK", "OK"},
    {3, "capCancel", "Cancel"},
    {4, "capHelp", "Help"},
    {5, "errNoDesigner", "Designer doesn't exist"},
    {6, "errNotIntegerValue", "%s is not a valid integer value"},
    {7, "errScalingRatio", "Scaling factor must between 25 and 400"},
    {8, "errNoComponentSelected", "No Components are selected!"},
};
void AlignsRows(const qxfw::TAddMessageRow& add) {
  for (const auto& r : kAlignsRows) add(r.id, r.tag, r.text);
}
void ScaleRows(const qxfw::TAddMessageRow& add) {
  for (const auto& r : kScaleRows) add(r.id, r.tag, r.text);
}
// Being namespace-scope objects, the registrars pass on the row functions during static
// initialization, before a window asks for its texts.
qxfw::TMessageSectionRegistrar alignsSection("QXAligns", kAlignsSection, AlignsRows);
qxfw::TMessageSectionRegistrar scaleSection("Scale", kScaleSection, ScaleRows);

TQXAlignsForm* gAligns = nullptr;
TQXScaleForm* gScale = nullptr;

// One axis of a control: position and extent, horizontal or vertical.
struct TAxis {
  bool Horizontal;
  int Pos(TControl* C) const { return Horizontal ? C->Left() : C->Top(); }
  int Size(TControl* C) const { return Horizontal ? C->Width() : C->Height(); }
  int End(TControl* C) const { return Pos(C) + Size(C); }
  int ParentSize(TWinControl* P) const { return Horizontal ? P->Width() : P->Height(); }
  int ParentClient(TWinControl* P) const { return Horizontal ? P->ClientWidth() : P->ClientHeight(); }
  // The result tells whether the position really changed. Callers gather it with |=, so aligning
  // controls that are already in line does not mark the form as modified.
  bool MoveTo(TControl* C, int V) const {
    if (Pos(C) == V) return false;
    if (Horizontal)
      C->SetLeft(V);
    else
      C->SetTop(V);
    return true;
  }
};

// The smallest position or the largest end over the group (the first entry's in assign mode).
int Smallest(const std::vector<TControl*>& G, const TAxis& A, bool Assign) {
  // G must not be empty. AlignControls sees to that: it returns early on an empty list, and its
  // group holds at least the first control.
  int v = A.Pos(G.front());
  if (!Assign)
    for (TControl* c : G) v = std::min(v, A.Pos(c));
  return v;
}
int Largest(const std::vector<TControl*>& G, const TAxis& A, bool Assign) {
  int v = A.End(G.front());
  if (!Assign)
    for (TControl* c : G) v = std::max(v, A.End(c));
  return v;
}

// Spreads the group along the axis. In assign mode the whole parent is used, with a gap before the
// first and after the last control as well; otherwise the two outer controls stay and only those
// between them move. Three controls 20 wide in a parent 100 wide leave 40 for four gaps in assign
// mode, so they go to 10, 40 and 70.
bool SpaceEqually(std::vector<TControl*> G, const TAxis& A, bool Assign) {
  // Everything below relies on position order. The sort is stable, so controls at the same
  // position keep their selection order.
  std::stable_sort(G.begin(), G.end(), [&](TControl* a, TControl* b) { return A.Pos(a) < A.Pos(b); });
  int n = int(G.size());
  // Without assign mode the outer two stay where they are, so with two controls or fewer there is
  // nothing to move.
  if (n == 0 || (n <= 2 && !Assign)) return false;
  TControl* first = G.front();
  TControl* last = G.back();
  TWinControl* parent = first->Parent();
  int inner = 0;
  for (int i = 1; i < n - 1; ++i) inner += A.Size(G[size_t(i)]);
  int parentSize = parent ? A.ParentSize(parent) : 0;
  int total = inner + A.Size(first) + A.Size(last);
  int room = Assign ? parentSize - total : A.Pos(last) - A.End(first) - inner;
  // When the sizes do not fit into the space, equal gaps are impossible, and the centres are
  // spaced evenly instead.
  bool overlap = room < 0;
  int step = 0;
  if (!overlap && !Assign)
    step = room / (n - 1);
  else if (!overlap)
    step = room / (n + 1);
  else if (Assign)
    step = parentSize / (n + 1);
  else
    step = (A.Pos(last) + A.Size(last) / 2 + A.Size(first) / 2 - A.End(first)) / (n - 1);
  bool moved = false;
  if (Assign) moved |= A.MoveTo(first, overlap ? step - A.Size(first) / 2 : step);
  int r = 0, correction = 0;
  if (!overlap && !Assign) {
    // The pixels left over by the division are spread over alternate gaps. With five controls and
    // 10 pixels of room, step is 2 and r is 2, so the gaps become 3, 2, 3, 2.
    r = room % (n - 1);
    if ((n - 1) / 2 < r) {
      ++step;
      correction = -1;
      // With more than half of the gaps one pixel longer, it is simpler to count the short ones.
      // Five controls and 11 pixels give step 3 and one short gap; the last gap takes that by
      // itself, since the last control stays, so r becomes 0 and the gaps are 3, 3, 3, 2.
      r = n - r - 2;
    } else
      correction = 1;
  }
  for (int i = 1; i < n - 1; ++i) {
    // The neighbour has already been moved in the previous round, so each position builds on the
    // new one and the loop must run in order.
    TControl* p = G[size_t(i - 1)];
    TControl* c = G[size_t(i)];
    int v = overlap ? A.Pos(p) + A.Size(p) / 2 + step - A.Size(c) / 2 : A.Pos(p) + A.Size(p) + step;
    if (!overlap && !Assign && (i % 2) == 1 && i < 2 * r) v += correction;
    moved |= A.MoveTo(c, v);
  }
  if (Assign)
    moved |= A.MoveTo(last, overlap ? parentSize - step - A.Size(last) / 2 : parentSize - step - A.Size(last));
  return moved;
}

} // namespace

// A selected component that is not a control is represented by the container the designer finds
// for it, or left out if there is none. A control whose direct parent is also selected is dropped:
// it moves with the parent, and ScaleControl reaches it through the parent, so keeping it would
// change it twice.
std::vector<TControl*> SelectedControls(qxkit::TRTCustomDesigner* Designer) {
  std::vector<TControl*> all;
  if (!Designer) return all;
  TComponentList selection(false);
  Designer->GetSelections(&selection);
  for (int i = 0; i < selection.Count(); ++i) {
    TComponent* c = selection.Items(i);
    TControl* control = dynamic_cast<TControl*>(c);
    if (!control) control = Designer->FindContainer(c);
    if (control) all.push_back(control);
  }
  std::vector<TControl*> work;
  for (TControl* c : all)
    if (std::find(all.begin(), all.end(), c->Parent()) == all.end()) work.push_back(c);
  return work;
}

bool AlignControls(const std::vector<TControl*>& Work, TQXAlignKind Kind, bool Assign) {
  if (Work.empty()) return false;
  // Positions count from the parent's corner and can be compared only within one parent. The first
  // control decides which parent that is, and controls elsewhere are left alone.
  TWinControl* parent = Work.front()->Parent();
  std::vector<TControl*> g;
  for (TControl* c : Work)
    if (c->Parent() == parent) g.push_back(c);
  bool horizontal = Kind == akLeft || Kind == akHCenter || Kind == akWindowH || Kind == akSpaceH || Kind == akRight;
  TAxis a{horizontal};
  bool moved = false;
  switch (Kind) {
    case akLeft:
    case akTop: {
      int target = Smallest(g, a, Assign);
      for (TControl* c : g) moved |= a.MoveTo(c, target);
      break;
    }
    case akRight:
    case akBottom: {
      int target = Largest(g, a, Assign);
      for (TControl* c : g) moved |= a.MoveTo(c, target - a.Size(c));
      break;
    }
    case akHCenter:
    case akVCenter: {
      // Assign mode takes the centre of the first control, otherwise the centre of the span of the
      // whole group. Controls at 10 to 30 and 50 to 110 give (10 + 110) / 2 = 60, so they move to
      // 50 and 30.
      int target =
          Assign ? a.Pos(g.front()) + a.Size(g.front()) / 2 : (Smallest(g, a, false) + Largest(g, a, false)) / 2;
      for (TControl* c : g) moved |= a.MoveTo(c, target - a.Size(c) / 2);
      break;
    }
    case akWindowH:
    case akWindowV: {
      if (!parent) break;
      int middle = (Smallest(g, a, false) + Largest(g, a, false)) / 2;
      int half = a.ParentClient(parent) / 2;
      // Every control gets the same shift, so the group keeps its inner distances. A group from 10
      // to 50 in a client width of 200 has its middle at 30 and moves by 100 - 30 = 70. Assign
      // mode plays no part here.
      for (TControl* c : g) moved |= a.MoveTo(c, a.Pos(c) + half - middle);
      break;
    }
    case akSpaceH:
    case akSpaceV: moved = SpaceEqually(g, a, Assign); break;
  }
  // A container only stands for its component, so the place is also stored in the component's
  // DesignInfo: Top in the high half, Left in the low one. Left 40 and Top 24 give 0x00180028.
  for (TControl* c : g)
    if (auto* container = dynamic_cast<qxfw::TRTContainer*>(c))
      if (container->Component())
        container->Component()->SetDesignInfo(int32_t((uint32_t(uint16_t(c->Top())) << 16) | uint16_t(c->Left())));
  return moved;
}

void ScaleControl(TControl* Control, int Percent) {
  // Multiplies before dividing, so 80 at 150 percent gives 120; an integer 150 / 100 taken first
  // would lose the half. Negative font heights keep their sign.
  auto mul = [Percent](int v) { return MulDiv(v, Percent, 100); };
  Control->SetBounds(mul(Control->Left()), mul(Control->Top()), mul(Control->Width()), mul(Control->Height()));
  if (TFont* font = Control->Font()) font->SetHeight(mul(font->GetHeight()));
  if (auto* win = dynamic_cast<TWinControl*>(Control))
    for (int i = 0; i < win->ControlCount(); ++i) ScaleControl(win->Controls(i), Percent);
}

// Does not return null: with no visible designed form, or one with another kind of designer, it
// throws with the caller's own message, so callers use the result unchecked.
qxkit::TRTCustomDesigner* FrontDesigner(int Section, int MessageId) {
  TForm* form = qxfw::FindVisibleDesignedForm();
  auto* designer = form ? dynamic_cast<qxkit::TRTCustomDesigner*>(form->Designer()) : nullptr;
  if (!designer) throw qxfw::EQXError(qxfw::MsgText(Section, MessageId));
  return designer;
}

// ---- TQXAlignsForm -------------------------------------------------------------------------

TQXAlignsForm::TQXAlignsForm(TComponent* AOwner) : TForm(AOwner, 0) {
  SetBorderStyle(bsDialog);
  SetFormStyle(fsStayOnTop);
  SetPosition(poScreenCenter);
  SetClientWidth(113);
  SetClientHeight(68);
  Font()->SetName("Times New Roman");
  Font()->SetHeight(-12);
  // Lets the form see keys before the focused check box does, which KeyDown needs to catch Escape.
  SetKeyPreview(true);
  SetShowHint(true);
  SetCaption(qxfw::MsgText(kAlignsSection, 0));
  Bevel1 = new TBevel(this);
  Bevel1->SetName("Bevel1");
  Bevel1->SetParent(this);
  Bevel1->SetBounds(0, 0, 113, 23);
  Bevel1->SetStyle(bsRaised);
  CheckBox1 = new TCheckBox(this);
  CheckBox1->SetName("CheckBox1");
  CheckBox1->SetParent(this);
  CheckBox1->SetBounds(4, 4, 105, 15);
  CheckBox1->SetCaption(qxfw::MsgText(kAlignsSection, 1));
  CheckBox1->SetHint(qxfw::MsgText(kAlignsSection, 2));
  // Set before OnClick is bound, so showing the stored mode does not run CheckClick. AssignMode
  // lives outside the window and keeps its value when the window is closed.
  CheckBox1->SetChecked(AssignMode);
  CheckBox1->OnClick = TNotifyEvent::Bind<&TQXAlignsForm::CheckClick>(this);
  struct TButtonDef {
    TSpeedButton** Button;
    const char* Name;
    int Hint;
    TQXAlignKind Kind;
  } defs[] = {
      {&LeftButton, "LeftButton", 3, akLeft},    {&HCButton, "HCButton", 4, akHCenter},
      {&WHButton, "WHButton", 5, akWindowH},     {&HSButton, "HSButton", 6, akSpaceH},
      {&RightButton, "RightButton", 7, akRight}, {&TopButton, "TopButton", 8, akTop},
      {&VCButton, "VCButton", 9, akVCenter},     {&WVButton, "WVButton", 10, akWindowV},
      {&VSButton, "VSButton", 11, akSpaceV},     {&BottomButton, "BottomButton", 12, akBottom},
  };
  int i = 0;
  for (TButtonDef& d : defs) {
    auto* b = new TSpeedButton(this);
    b->SetName(d.Name);
    b->SetParent(this);
    // Entry 7, WVButton, falls in column 2 of row 1 and so sits at 46, 46.
    b->SetBounds(2 + (i % 5) * 22, 24 + (i / 5) * 22, 22, 22);
    b->SetHint(qxfw::MsgText(kAlignsSection, d.Hint));
    // ButtonClick turns the tag back into the kind, which lets one handler serve all the buttons.
    b->SetTag(int(d.Kind));
    // The glyph: the aligned edge or centre line and two bars.
    TBitmap glyph;
    glyph.SetSize(16, 16);
    TCanvas* c = glyph.Canvas();
    c->Brush().SetColor(clSilver);
    c->FillRect(Rect(0, 0, 16, 16));
    c->Brush().SetColor(clNavy);
    bool h = i < 5;
    int k = i % 5;
    if (h) {
      c->FillRect(Rect(3, 3, k == 4 ? 13 : 10, 6));
      c->FillRect(Rect(k == 4 ? 6 : 3, 9, 13, 12));
    } else {
      c->FillRect(Rect(3, 3, 6, k == 4 ? 13 : 10));
      c->FillRect(Rect(9, k == 4 ? 6 : 3, 12, 13));
    }
    c->Brush().SetColor(clBlack);
    int line = k == 0 ? 1 : k == 4 ? 14 : 7;
    c->FillRect(h ? Rect(line, 0, line + 1, 16) : Rect(0, line, 16, line + 1));
    b->SetGlyph(&glyph);
    b->OnClick = TNotifyEvent::Bind<&TQXAlignsForm::ButtonClick>(this);
    *d.Button = b;
    ++i;
  }
}

TQXAlignsForm::~TQXAlignsForm() {
  // Closing frees the window, and without this ShowAlignsForm would go on using the freed pointer.
  if (gAligns == this) gAligns = nullptr;
}

void TQXAlignsForm::CheckClick(TObject*) { AssignMode = CheckBox1->Checked(); }

void TQXAlignsForm::ButtonClick(TObject* Sender) { Align(TQXAlignKind(static_cast<TComponent*>(Sender)->Tag())); }

void TQXAlignsForm::Align(TQXAlignKind Kind) {
  qxkit::TRTCustomDesigner* designer = FrontDesigner(kAlignsSection, 13);
  std::vector<TControl*> work = SelectedControls(designer);
  TComponentList selection(false);
  designer->GetSelections(&selection);
  // The raw selection is asked, not work: work can be empty although something is selected, and
  // the message is only meant for no selection at all.
  if (selection.Count() == 0) {
    qxfw::ShowWarning(qxfw::MsgText(kAlignsSection, 14));
    return;
  }
  if (qxproduct::AlignControls(work, Kind, AssignMode)) designer->Modified();
}

void TQXAlignsForm::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (Key == VK_ESCAPE) {
    // Clearing the key marks it as used, so it is not handled again.
    Key = 0;
    Close();
    return;
  }
  TForm::KeyDown(Key, Shift);
}

void TQXAlignsForm::DoClose(TCloseAction& Action) {
  TForm::DoClose(Action);
  Action = caFree;
}

// ---- TQXScaleForm --------------------------------------------------------------------------

TQXScaleForm::TQXScaleForm(TComponent* AOwner) : TForm(AOwner, 0) {
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(258);
  SetClientHeight(86);
  SetCaption(qxfw::MsgText(kScaleSection, 0));
  Panel1 = new TPanel(this);
  Panel1->SetName("Panel1");
  Panel1->SetParent(this);
  Panel1->SetBounds(15, 8, 228, 40);
  Panel1->SetBevelInner(bvRaised);
  Panel1->SetBevelOuter(bvLowered);
  Panel1->SetAlignment(taLeftJustify);
  Panel1->SetCaption(qxfw::MsgText(kScaleSection, 1));
  Edit1 = new TEdit(this);
  Edit1->SetName("Edit1");
  Edit1->SetParent(Panel1);
  Edit1->SetBounds(228 - 52 - 22, 9, 52, 22);
  Edit1->SetText("100");
  Label1 = new TLabel(this);
  Label1->SetName("Label1");
  Label1->SetParent(Panel1);
  Label1->SetBounds(228 - 18, 12, 12, 16);
  Label1->SetCaption("%");
  struct TButtonDef {
    TBitBtn** Button;
    const char* Name;
    TBitBtnKind Kind;
    int Caption;
    int Left;
  } defs[] = {{&OKBtn, "OKBtn", bkOK, 2, 15},
              {&CancelBtn, "CancelBtn", bkCancel, 3, 97},
              {&HelpBtn, "HelpBtn", bkHelp, 4, 179}};
  for (TButtonDef& d : defs) {
    auto* b = new TBitBtn(this);
    b->SetName(d.Name);
    b->SetParent(this);
    b->SetKind(d.Kind);
    // Must follow SetKind, which gives the button the modal result and caption of its kind. The
    // window is shown non-modally and the click handlers do the work; the caption is replaced
    // below for the same reason.
    b->SetModalResult(mrNone);
    b->SetBounds(d.Left, 54, 64, 26);
    b->SetCaption(qxfw::MsgText(kScaleSection, d.Caption));
    *d.Button = b;
  }
  OKBtn->OnClick = TNotifyEvent::Bind<&TQXScaleForm::OKBtnClick>(this);
  CancelBtn->OnClick = TNotifyEvent::Bind<&TQXScaleForm::CancelBtnClick>(this);
  HelpBtn->OnClick = TNotifyEvent::Bind<&TQXScaleForm::HelpBtnClick>(this);
}

TQXScaleForm::~TQXScaleForm() {
  if (gScale == this) gScale = nullptr;
}

// Checks come in order: designer, number, range, selection; the first that fails ends the click
// with nothing changed. The window stays open, and another OK scales the current sizes again, so
// 200 pressed twice makes a control four times as large.
void TQXScaleForm::OKBtnClick(TObject*) {
  qxkit::TRTCustomDesigner* designer = FrontDesigner(kScaleSection, 5);
  std::string text = Trim(Edit1->Text());
  int percent = 0;
  if (!TryStrToInt(text, percent)) {
    Edit1->SetText("");
    // An empty or blank field is ignored without a message.
    if (!text.empty()) qxfw::ShowWarning(qxfw::FormatMessage(kScaleSection, 6, {text}));
    return;
  }
  // Both limits are accepted: 25 and 400 pass, 24 and 401 do not.
  if (percent > 400 || percent < 25) {
    qxfw::ShowError(qxfw::MsgText(kScaleSection, 7));
    return;
  }
  TComponentList selection(false);
  designer->GetSelections(&selection);
  if (selection.Count() == 0) {
    qxfw::ShowWarning(qxfw::MsgText(kScaleSection, 8));
    return;
  }
  bool scaled = false;
  for (TControl* c : SelectedControls(designer)) {
    // A container stands for a component that is not a control, so its size is left alone. If only
    // containers are selected, scaled stays false and the form is not marked as modified.
    if (dynamic_cast<qxfw::TRTContainer*>(c)) continue;
    ScaleControl(c, percent);
    scaled = true;
  }
  if (scaled) designer->Modified();
}

void TQXScaleForm::CancelBtnClick(TObject*) { Close(); }

void TQXScaleForm::HelpBtnClick(TObject*) { qxfw::ShowHelpKeyword("ETIME"); }

void TQXScaleForm::DoClose(TCloseAction& Action) {
  TForm::DoClose(Action);
  Action = caFree;
}

// ---- The single windows ----------------------------------------------------------------------

TQXAlignsForm* AlignsForm() { return gAligns; }
TQXScaleForm* ScaleForm() { return gScale; }

namespace {
void BringUp(TForm* Form) {
  // Only a minimized window is restored; any other state is kept.
  if (Form->WindowState() == wsMinimized) Form->SetWindowState(wsNormal);
  Form->Show();
  Form->BringToFront();
}
} // namespace

void ShowAlignsForm() {
  if (!gAligns) gAligns = new TQXAlignsForm(Application);
  BringUp(gAligns);
}

void ShowScaleForm() {
  if (!gScale) gScale = new TQXScaleForm(Application);
  BringUp(gScale);
}

namespace {
void AlignCommand(TObject*) { ShowAlignsForm(); }
void ScaleCommand(TObject*) { ShowScaleForm(); }
// Acts only in phase 1 of a change to the run state. Each pointer is cleared before Free, so
// nothing that runs during destruction finds the dying window through AlignsForm or ScaleForm.
void FreeToolWindows(uint8_t, uint8_t NewState, int Phase) {
  if (Phase != 1 || NewState != qxfw::ssRun) return;
  if (TForm* f = gAligns) {
    gAligns = nullptr;
    f->Free();
  }
  if (TForm* f = gScale) {
    gScale = nullptr;
    f->Free();
  }
}
// Its constructor runs during static initialization, so the two commands and the state hook are
// registered without a call from elsewhere.
struct AlignScaleInit {
  AlignScaleInit() {
    qxfw::RegisterMenuCommand("menuEditAlign", "", AlignCommand);
    qxfw::RegisterMenuCommand("menuEditScale", "", ScaleCommand);
    qxfw::RegisterStateChangeProc(FreeToolWindows);
  }
} alignScaleInit;
} // namespace

} // namespace qxproduct
