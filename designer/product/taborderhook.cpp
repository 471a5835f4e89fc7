/*
 * Lets the user change the tab order of a container's windowed children by clicking on them in the
 * form designer. A message hook starts the edit, puts a numbered badge on each orderable child and
 * opens a small mode dialog; from then on it turns left clicks into calls that write the new
 * TabOrder straight to the controls. The hook, the badges and the dialog share one state object,
 * so one edit runs at a time. Ending the edit keeps the orders as they stand, and a cancel first
 * puts back the ones stored in the badges, which is why restoring must come before closing.
 */
#include "product/taborderhook.h"

#include <algorithm>

#include "controls/qxpagecontrol.h"
#include "forms/qxforms.h"
#include "forms/qxmpage.h"
#include "forms/qxscreen.h"
#include "product/builder.h"
#include "product/qxdesigner.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxlayout.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxnewform.h"
#include "qxfw/rtcontainer.h"
#include "qxfw/rtintf.h"
#include "rtl/sysutils.h"
#include "ui/dialogs.h" // platform/ui

namespace qxproduct {

QX_IMPLEMENT_CLASS(TYellowPanel, "GModifyTab")
QX_IMPLEMENT_CLASS(TZiriDidForm, "ZiriDid")

namespace {

// Rows 2 to 5 become radio items 0 to 3, and ModeClick stores the item index as the mode, so their
// order has to match the tm constants.
const qxfw::TMessageRow kTabOrderRows[] = {
    {0, "Caption", "TabOrder Control"},
    {1, "capModifyTabOrder", "Modify Taborder"},
    {2, "itemBySequence0", "By &Sequence from 0"},
    {3, "itemBySequenceCursor", "By Se&quence from Cursor"},
    {4, "itemBySwapping", "By S&wapping"},
    {5, "ItemByInserting", "&Inserting"},
    {6, "capOK", "OK"},
    {7, "capCancel", "Cancel"},
    {8, "errZiriDidsTime", "sorry, it's ZiriDid's time!"},
    {9, "errAreYouSureCancel", "Are you sure to CANCEL?"},
};

struct TTabOrderEdit {
  bool Active = false, SettingUp = false;
  TWinControl* Container = nullptr;
  // A copy of the container's controls taken before the badges join them; its size is the order
  // that pushes component containers to the back.
  std::vector<TControl*> Children;
  std::vector<TYellowPanel*> Badges;
  // The TabOrder that the next click gives in the sequence modes; the dialog's edit box shows it
  // and can overwrite it.
  int NextNumber = 0;
  int Mode = tmSequence0;
  // Counts in cursor mode only: while true, the next click reads its control's order as the start
  // instead of writing one.
  bool TakeFromCursor = true;
  // The first control of a pair in swap and insert mode, null while no pair is half done.
  TWinControl* FirstPick = nullptr;
  // Set by a click on any badged control, even one that only picks a start or the first of a pair;
  // it decides whether Cancel asks.
  bool Changed = false;
  TZiriDidForm* Dialog = nullptr;
};

TTabOrderEdit& Edit() {
  static TTabOrderEdit E;
  return E;
}

std::string TabText(int Id) { return qxfw::MsgText(kTabOrderSection, Id); }

bool IsContainerControl(TControl* C) { return dynamic_cast<qxfw::TRTContainer*>(C) != nullptr; }

TYellowPanel* AsBadge(TControl* C) { return dynamic_cast<TYellowPanel*>(C); }

// The windowed children that take a badge: every windowed child that is no
// component container.
std::vector<TWinControl*> Orderable(TWinControl* Container) {
  std::vector<TWinControl*> v;
  for (int i = 0; i < Container->ControlCount(); ++i) {
    auto* w = dynamic_cast<TWinControl*>(Container->Controls(i));
    // Badges are windowed children of the same container, so without this test a call during an
    // edit would count them too.
    if (w && !IsContainerControl(w) && !AsBadge(w)) v.push_back(w);
  }
  return v;
}

void RenumberBadges() {
  // All numbers are read afresh because moving one control can shift the order of its siblings.
  for (TYellowPanel* b : Edit().Badges) b->SetNumber(b->Control()->TabOrder());
}

void ShowNextNumber() {
  // When the new text raises OnChange, SpinChange parses the same number back, and a return to 0
  // also turns the badges yellow.
  if (Edit().Dialog) Edit().Dialog->SpinEdit1->SetText(std::to_string(Edit().NextNumber));
}

void TellModified() {
  if (!Edit().Container) return;
  if (TCustomForm* form = GetParentForm(Edit().Container))
    if (qxfw::TRTIDesigner* d = qxfw::DesignerOf(form)) d->Modified();
}

void ShowTabOrderDialog() {
  TTabOrderEdit& e = Edit();
  if (!e.Dialog) e.Dialog = new TZiriDidForm(nullptr);
  TZiriDidForm* dlg = e.Dialog;
  TPoint corner;
  if (auto* form = dynamic_cast<TCustomForm*>(e.Container))
    corner = form->ClientToScreen(TPoint{0, form->Height()});
  else if (e.Container->Parent())
    corner =
        e.Container->Parent()->ClientToScreen(TPoint{e.Container->Left(), e.Container->Top() + e.Container->Height()});
  int left = corner.X, top = corner.Y;
  if (Screen) {
    // The inner min keeps the right edge on the screen and the outer max wins for a dialog wider
    // than the screen. With a screen of 1920 and a dialog of 300, a left of 1800 becomes 1620.
    left = std::max(0, std::min(left, Screen->Width() - dlg->Width()));
    top = std::max(0, std::min(top, Screen->Height() - dlg->Height()));
  }
  dlg->SetBounds(left, top, dlg->Width(), dlg->Height());
  dlg->SetCaption(TabText(0) + " - " + e.Container->Name());
  // EndTabOrderEdit switches both of these back on, so each start needs an end or the designer
  // stays limited.
  SetDesignerExtrasEnabled(false);
  EnableSystemShortCuts(false);
  const int badges = int(e.Badges.size());
  dlg->SpinButtons->SetMin(0);
  // Orders count from 0, so five badges give a range of 0 to 4.
  dlg->SpinButtons->SetMax(badges > 0 ? badges - 1 : 0);
  ShowNextNumber();
  dlg->RadioGroup1->SetItemIndex(0);
  dlg->Show();
}

// Expects a container that passed CanStart. The children are listed before the badges are made,
// and the badges exist before the dialog sets its range from their number.
void StartEdit(TWinControl* Container) {
  TTabOrderEdit& e = Edit();
  e.Active = true;
  // While this is true the hook swallows WM_PAINT, so designer painting waits until badges and
  // dialog are in place.
  e.SettingUp = true;
  e.Container = Container;
  e.Children.clear();
  for (int i = 0; i < Container->ControlCount(); ++i) e.Children.push_back(Container->Controls(i));
  e.NextNumber = 0;
  e.Mode = tmSequence0;
  e.TakeFromCursor = true;
  e.FirstPick = nullptr;
  e.Changed = false;
  qxforms::TQXScreenPanel::TabOrderEditing = true;
  // Component containers go behind every windowed child; each windowed
  // child gets a badge with its order.
  const int count = int(e.Children.size());
  for (TControl* c : e.Children)
    if (auto* w = dynamic_cast<TWinControl*>(c); w && IsContainerControl(w)) w->SetTabOrder(count);
  // Orderable returns a finished list, so the badges that the loop adds to the container don't
  // disturb it.
  for (TWinControl* w : Orderable(Container)) e.Badges.push_back(new TYellowPanel(Container, w));
  RenumberBadges();
  ShowTabOrderDialog();
  e.SettingUp = false;
}

// The container a tab-order message names: a multi-page control's active
// page, a page control's active sheet, else the control itself.
TWinControl* ContainerOf(TControl* Control) {
  if (auto* mp = dynamic_cast<qxforms::TQXMultiPage*>(Control)) {
    // An index outside the pages, such as -1, gives null, which CanStart turns down.
    if (mp->PageIndex() >= 0 && mp->PageIndex() < mp->PageCount()) return mp->GetPage(mp->PageIndex());
    return nullptr;
  }
  if (auto* pc = dynamic_cast<qxcontrols::TQXPageControl*>(Control)) return pc->ActivePage();
  return dynamic_cast<TWinControl*>(Control);
}

bool OnReportForm(TControl* Control) {
  auto* form = dynamic_cast<qxfw::TNewRootForm*>(GetParentForm(Control));
  return form && (form->Kind() == 'R' || form->Kind() == 'P');
}

bool CanStart(TWinControl* Container) {
  if (!Container || !Container->ControlStyle.Contains(csAcceptsControls)) return false;
  if (Container->ControlCount() <= 1 || OnReportForm(Container)) return false;
  // Two badges are the least that can be reordered: a container with one button, a label and a
  // component container has three controls but only one to number.
  return Orderable(Container).size() >= 2;
}

// The badged control under a point of the container's client area, from the
// top of the z-order down; a badge stands for its control.
TWinControl* ControlAt(TPoint P) {
  // P and BoundsRect are both relative to the container's client area. Hidden controls, component
  // containers and children without a badge are passed over, so the click reaches what lies
  // beneath them.
  TWinControl* container = Edit().Container;
  for (int i = container->ControlCount() - 1; i >= 0; --i) {
    TControl* c = container->Controls(i);
    if (IsContainerControl(c) || !c->Visible()) continue;
    if (!PtInRect(c->BoundsRect(), P)) continue;
    if (TYellowPanel* badge = AsBadge(c)) return badge->Control();
    if (auto* w = dynamic_cast<TWinControl*>(c); w && BadgeOf(w)) return w;
  }
  return nullptr;
}

// Applies one click by the current mode; a control without a badge changes nothing and does not
// mark the edit as changed.
void Clicked(TWinControl* Control) {
  TTabOrderEdit& e = Edit();
  TYellowPanel* badge = BadgeOf(Control);
  if (!badge) return;
  e.Changed = true;
  const int last = int(e.Badges.size()) - 1;
  switch (e.Mode) {
    case tmSequence0:
    case tmSequenceCursor: {
      bool tookStart = false;
      if (e.Mode == tmSequenceCursor && e.TakeFromCursor) {
        // The starting control keeps its order. With five badges and a start on order 2, the next
        // two clicks hand out 3 and 4, and then a new start is awaited.
        e.NextNumber = Control->TabOrder();
        e.TakeFromCursor = false;
        tookStart = true;
      } else {
        Control->SetTabOrder(e.NextNumber);
      }
      badge->SetState(bsRed);
      RenumberBadges();
      // With three badges the clicks give 0, 1 and 2 and then wrap to 0. The test is >= because a
      // number typed in the dialog can lie beyond the last order.
      if (e.NextNumber >= last) {
        e.NextNumber = 0;
        e.TakeFromCursor = true;
        // A start taken on the last order leaves nothing to number, so the badge doesn't stay red.
        if (tookStart) badge->SetState(bsYellow);
      } else {
        ++e.NextNumber;
      }
      break;
    }
    case tmSwap:
      if (!e.FirstPick) {
        e.FirstPick = Control;
        badge->SetState(bsBlue);
      } else {
        if (TYellowPanel* picked = BadgeOf(e.FirstPick)) picked->SetState(bsYellow);
        // Both orders are read before either is written, since the first write may shift the
        // second control. Picks at 1 and 3 end at 3 and 1; picking the same control twice only
        // clears the pick.
        const int a = e.FirstPick->TabOrder(), b = Control->TabOrder();
        e.FirstPick->SetTabOrder(b);
        Control->SetTabOrder(a);
        e.FirstPick = nullptr;
        RenumberBadges();
      }
      break;
    case tmInsert:
      if (!e.FirstPick) {
        e.FirstPick = Control;
        badge->SetState(bsLime);
      } else {
        if (TYellowPanel* picked = BadgeOf(e.FirstPick)) picked->SetState(bsYellow);
        // The control with the higher order moves to the lower one's place, whichever was picked
        // first: picks 4 then 1, or 1 then 4, both move the control at 4 to 1.
        if (Control->TabOrder() < e.FirstPick->TabOrder())
          e.FirstPick->SetTabOrder(Control->TabOrder());
        else
          Control->SetTabOrder(e.FirstPick->TabOrder());
        e.FirstPick = nullptr;
        RenumberBadges();
      }
      break;
    default: break;
  }
  ShowNextNumber();
  TellModified();
}

// No component is made while an edit is on.
void RefuseCreation(qxforms::TQXCustomForm*, const std::string&, TComponent*, uint8_t& Answer, TPoint&) {
  // Outside an edit Answer stays as it came in, so this handler has no say then.
  if (Edit().Active) Answer = 1;
}

} // namespace

// ---- Badges ----

TYellowPanel::TYellowPanel(TWinControl* Container, TWinControl* Control)
    : TCustomPanel(nullptr), FControl(Control), FOriginal(Control->TabOrder()) {
  // The badge has no owner, so EndTabOrderEdit has to free it. Its original order was read in the
  // initialiser, after the component containers went to the back and before any click.
  ControlStyle = {};
  SetBevelOuter(bvNone);
  SetBounds(Control->Left(), Control->Top(), 14, 14);
  SetParent(Container);
  SetState(bsYellow);
  // In front of its control, the badge is what ControlAt meets first in the corner it covers.
  BringToFront();
}

void TYellowPanel::SetState(int Value) {
  FState = Value;
  static const TColor back[] = {clYellow, clBlue, clRed, clLime};
  // The table is indexed by the bs constants, so their values must follow this colour order; the
  // mask keeps other values inside the four entries.
  SetColor(back[Value & 3]);
  Font()->SetColor(Value == bsYellow ? clBlack : clWhite);
}

void TYellowPanel::SetNumber(int Value) {
  FNumber = Value;
  SetCaption(std::to_string(Value));
}

// ---- The dialog ----

TZiriDidForm::TZiriDidForm(TComponent* AOwner) : TForm(AOwner, 0) {
  SetName("ZiriDidForm");
  SetBorderStyle(bsToolWindow);
  SetCaption(TabText(0));
  SetClientWidth(300);
  SetClientHeight(140);
  RadioGroup1 = new TRadioGroup(this);
  RadioGroup1->SetParent(this);
  RadioGroup1->SetBounds(8, 4, 180, 100);
  RadioGroup1->SetCaption(TabText(1));
  for (int id = 2; id <= 5; ++id) RadioGroup1->Items()->Add(TabText(id));
  RadioGroup1->SetItemIndex(0);
  // Bound after the first item is set, because ModeClick uses the edit box and a button that don't
  // exist yet at this point.
  RadioGroup1->OnClick = TNotifyEvent::Bind<&TZiriDidForm::ModeClick>(this);
  SpinEdit1 = new TEdit(this);
  SpinEdit1->SetParent(this);
  SpinEdit1->SetBounds(8, 110, 60, 22);
  SpinEdit1->SetHint("Next TabOrder");
  SpinEdit1->SetShowHint(true);
  SpinEdit1->SetText("0");
  SpinEdit1->OnChange = TNotifyEvent::Bind<&TZiriDidForm::SpinChange>(this);
  SpinButtons = new TUpDown(this);
  SpinButtons->SetParent(this);
  SpinButtons->SetAssociate(SpinEdit1);
  BitBtn2 = new TBitBtn(this);
  BitBtn2->SetParent(this);
  BitBtn2->SetCaption("   Ok    ");
  BitBtn2->SetBounds(100, 110, 80, 24);
  BitBtn2->OnClick = TNotifyEvent::Bind<&TZiriDidForm::RestartClick>(this);
  BitBtn1 = new TBitBtn(this);
  BitBtn1->SetParent(this);
  BitBtn1->SetCaption(TabText(6));
  BitBtn1->OnClick = TNotifyEvent::Bind<&TZiriDidForm::OkClick>(this);
  BitBtn3 = new TBitBtn(this);
  BitBtn3->SetParent(this);
  BitBtn3->SetCaption(TabText(7));
  BitBtn3->OnClick = TNotifyEvent::Bind<&TZiriDidForm::CancelClick>(this);
  TControl* buttons[] = {BitBtn1, BitBtn3};
  qxfw::SameSizeButtons(buttons);
  OnClose = TCloseEvent::Bind<&TZiriDidForm::FormClose>(this);
  PlaceButtons();
  // The buttons start at 8 + 180 + 10 = 198, so the width becomes 198 plus a button plus a margin
  // of 5. PlaceButtons must have run before this.
  SetClientWidth(BitBtn1->Left() + BitBtn1->Width() + 5);
}

TZiriDidForm::~TZiriDidForm() {
  // Keeps the shared state from pointing at a dead dialog when the form is destroyed without
  // FormClose.
  if (Edit().Dialog == this) Edit().Dialog = nullptr;
}

void TZiriDidForm::PlaceButtons() {
  // Resize may arrive while the constructor is still setting the size, before the buttons are
  // made.
  if (!BitBtn1 || !BitBtn3) return;
  TControl* buttons[] = {BitBtn1, BitBtn3};
  qxfw::SpreadVertically(buttons, ClientHeight());
  const int left = RadioGroup1->Left() + RadioGroup1->Width() + 10;
  BitBtn1->SetLeft(left);
  BitBtn3->SetLeft(left);
}

void TZiriDidForm::Resize() {
  TForm::Resize();
  PlaceButtons();
}

void TZiriDidForm::ModeClick(TObject*) {
  TTabOrderEdit& e = Edit();
  e.TakeFromCursor = false;
  const int item = RadioGroup1->ItemIndex();
  if (item == 0 || item == 1) {
    SpinEdit1->SetEnabled(true);
    e.Mode = item;
    if (item == 1) e.TakeFromCursor = true;
  } else if (item == 2 || item == 3) {
    e.Mode = item;
  }
  BitBtn2->SetEnabled(item == 0 || item == 1);
  // A change of mode drops a half-done pair and the colours, but the orders already given stay.
  RestartClick(this);
}

void TZiriDidForm::RestartClick(TObject*) {
  for (TYellowPanel* b : Edit().Badges) b->SetState(bsYellow);
  Edit().FirstPick = nullptr;
  // NextNumber is not written here; it follows through SpinChange when the text changes.
  SpinEdit1->SetText("0");
}

void TZiriDidForm::SpinChange(TObject*) {
  const std::string text = SpinEdit1->Text();
  try {
    // Empty text, letters or a number too large for an int make stoi throw, which counts as 0. The
    // badges are reset only for the exact text "0", so emptying the box leaves their colours.
    Edit().NextNumber = std::stoi(text);
  } catch (...) { Edit().NextNumber = 0; }
  if (text == "0") {
    for (TYellowPanel* b : Edit().Badges) b->SetState(bsYellow);
    Edit().FirstPick = nullptr;
  }
}

// Nothing needs to be applied, since each click already wrote its order; closing leads to
// FormClose, which ends the edit.
void TZiriDidForm::OkClick(TObject*) { Close(); }

void TZiriDidForm::CancelClick(TObject*) {
  if (Edit().Changed) {
    if (MessageDlg(TabText(9), mtWarning, {mbYes, mbNo}, 0) != mrYes) return;
    // Must come before Close, which ends the edit and frees the badges that hold the original
    // orders. Any answer but Yes leaves the edit running.
    RestoreTabOrders();
  }
  Close();
}

void TZiriDidForm::FormClose(TObject*, TCloseAction& Action) {
  Action = caFree;
  // The form frees itself through caFree, so the pointer is cleared first; otherwise
  // EndTabOrderEdit would release the same form again.
  if (Edit().Dialog == this) Edit().Dialog = nullptr;
  if (Edit().Active) EndTabOrderEdit();
}

// ---- The edit ----

bool TabOrderHook(TCustomForm*, TControl* Control, TMessage& Message) {
  TTabOrderEdit& e = Edit();
  if (!e.Active) {
    if (Message.Msg != QXM_TABORDEREDIT) return false;
    TWinControl* container = ContainerOf(Control);
    if (CanStart(container)) StartEdit(container);
    // The request counts as handled even when the container can't be edited.
    return true;
  }
  if (e.SettingUp && Message.Msg == WM_PAINT) return true;
  switch (Message.Msg) {
    case QXM_STATECHANGEEDIT:
    // A second tab-order request during an edit ends it, so the same command switches it on and
    // off.
    case QXM_TABORDEREDIT: EndTabOrderEdit(); return true;
    case WM_CLOSE:
      if (dynamic_cast<TWinControl*>(Control)) MessageDlg(TabText(8), mtError, {mbOK}, 0);
      return true;
    case WM_LBUTTONDOWN: break;
    default: return false;
  }
  // A click: on the container, a child or a badge, taken at its place in the
  // container's client area.
  TPoint p{int16_t(Message.LParamLo()), int16_t(Message.LParamHi())};
  // Click positions are relative to the control that got them and signed. For a borderless child
  // at 40,50 a click at 3,4 becomes 43,54; clicks on controls nested deeper are swallowed without
  // effect.
  if (Control != e.Container) {
    if (!Control || Control->Parent() != e.Container) return true;
    p = e.Container->ScreenToClient(Control->ClientToScreen(p));
  }
  if (TWinControl* target = ControlAt(p)) Clicked(target);
  return true;
}

void EndTabOrderEdit() {
  TTabOrderEdit& e = Edit();
  const bool wasActive = e.Active;
  // Cleared before anything is freed, so a FormClose raised on the way doesn't call back into this
  // function.
  e.Active = false;
  std::vector<TYellowPanel*> badges;
  // Emptying the shared list first means BadgeOf can't return a badge that is being freed.
  badges.swap(e.Badges);
  for (TYellowPanel* b : badges) b->Free();
  if (TZiriDidForm* dlg = e.Dialog) {
    e.Dialog = nullptr;
    dlg->OnClose = nullptr;
    dlg->Release();
  }
  e.Container = nullptr;
  e.Children.clear();
  e.FirstPick = nullptr;
  e.Changed = false;
  qxforms::TQXScreenPanel::TabOrderEditing = false;
  // A call with no edit running must not switch on what no edit had switched off.
  if (wasActive) {
    SetDesignerExtrasEnabled(true);
    EnableSystemShortCuts(true);
  }
}

void RestoreTabOrders() {
  std::vector<TYellowPanel*> badges = Edit().Badges;
  // Goes from the lowest original order up, so each control lands behind those already placed. If
  // A, B, C became C, A, B, setting A to 0 gives A, C, B, and B to 1 gives A, B, C. The sort works
  // on a copy, leaving the shared list as it was.
  std::sort(badges.begin(), badges.end(),
            [](TYellowPanel* a, TYellowPanel* b) { return a->OriginalTabOrder() < b->OriginalTabOrder(); });
  for (TYellowPanel* b : badges) b->Control()->SetTabOrder(b->OriginalTabOrder());
  RenumberBadges();
}

bool TabOrderEditActive() { return Edit().Active; }
TWinControl* TabOrderEditContainer() { return Edit().Active ? Edit().Container : nullptr; }
// The list is emptied and its badges freed when the edit ends, so callers should not keep these
// pointers.
const std::vector<TYellowPanel*>& TabOrderBadges() { return Edit().Badges; }
TZiriDidForm* TabOrderDialog() { return Edit().Dialog; }
int TabOrderNextNumber() { return Edit().NextNumber; }
int TabOrderModeNow() { return Edit().Mode; }
bool TabOrderChanged() { return Edit().Changed; }

// Returns null for a control that is not part of the edit, which callers use as the test for being
// orderable.
TYellowPanel* BadgeOf(TWinControl* Control) {
  for (TYellowPanel* b : Edit().Badges)
    if (b->Control() == Control) return b;
  return nullptr;
}

namespace {
// Its one static object registers the hook, the creation handler and the texts during static
// initialisation, so no other code has to call in here first.
struct TabOrderInit {
  TabOrderInit() {
    RegisterDesignerMessageHook(TabOrderHook);
    qxforms::RegisterComponentCreateHandler(RefuseCreation);
    qxfw::RegisterMessageSection("TabOrderControl", kTabOrderSection, [](const qxfw::TAddMessageRow& add) {
      for (const qxfw::TMessageRow& r : kTabOrderRows) add(r.id, r.tag, r.text);
    });
  }
} tabOrderInit;
} // namespace

} // namespace qxproduct
