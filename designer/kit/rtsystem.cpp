/*
 * Builds and runs a window at the top left of the screen that holds a menu, a tool bar, a
 * component palette and a splitter between the two bars. TRTSystem creates the window outside
 * design mode and passes property changes on to it. The window creates its children first and then
 * lays them out in ArrangeBars, which runs again on a resize, after a splitter drag and when the
 * tool bar is shown or hidden. A client height of 0 marks the rolled-up state that the timer and
 * the mouse messages work with. SetUpToolBar fills the tool bar and then binds its buttons to the
 * menu.
 */
#include "kit/rtsystem.h"

#include <algorithm>

#include "ui/dialogs.h"  // platform/ui
#include "ui/mousepos.h" // platform/ui
#include "rtl/sysutils.h"
#include "qxfw/qxfiles.h"
#include "kit/kitstart.h"

namespace qxkit {

using namespace qxfw;

QX_IMPLEMENT_CLASS(TFrmRTSystem, "RTSystem")

QX_BEGIN_CLASS(TRTSystem, "RTSystem")
b.Property("ShowForm", &TRTSystem::ShowForm, &TRTSystem::SetShowForm).Default(false);
b.Property("AutoScrHide", &TRTSystem::AutoScrHide, &TRTSystem::SetAutoScrHide).Default(false);
b.Event("OnClose", &TRTSystem::OnClose);
QX_END_CLASS(TRTSystem)

std::string SystemCaption() {
  std::string exe = Application ? Application->ExeName() : std::string();
  return "Framix - " + qxfw::ExtractFileName(exe);
}

// ---- TFrmRTSystem ----

namespace {

// An entry without a short cut holds an empty string, not null, because MakeItem looks at the
// first character.
struct TMenuRow {
  const char* Name;
  const char* Caption;
  const char* ShortCut;
};

// The window's menu: the top-level items and their entries, in menu order.
const std::vector<std::pair<TMenuRow, std::vector<TMenuRow>>>& MenuTable() {
  // Row order and names both matter outside this table. AddDefaultButtons picks entries by
  // position, so an inserted or moved row changes the default buttons. The names serve
  // FindComponent lookups and are passed on as the glyph names of tool bar buttons.
  static const std::vector<std::pair<TMenuRow, std::vector<TMenuRow>>> table = {
      {{"File1", "&File", ""},
       {{"MSYSTEMFILE", "System &Files...", "Ctrl+F"},
        {"MSAVEDFM", "&Save Form to .DFM", "Ctrl+S"},
        {"MLOADDFM", "&Load Form from .DFM", "Ctrl+L"},
        {"N1", "-", ""},
        {"MDELETEPROJECT", "&Delete Project Modified Data...", ""},
        {"MSAVE", "Save", ""},
        {"MUSEUNIT", "&Use Unit...", "Ctrl+U"},
        {"MFORMCLOSE", "&Close Design Form", ""},
        {"N2", "-", ""},
        {"MEXIT", "&Exit", "Ctrl+E"}}},
      {{"Edit1", "&Edit", ""},
       {{"MCUT", "&Cut", "Ctrl+X"},
        {"MCOPY", "C&opy", "Ctrl+C"},
        {"MPASTE", "&Paste", "Ctrl+V"},
        {"MDELETE", "&Delete", "Ctrl+D"},
        {"MSELECTALL", "&Select All", ""},
        {"N3", "-", ""},
        {"MALIGN", "Align...", ""},
        {"MALIGNGRID", "Align to &Grid", ""},
        {"MBRINGTOFRONT", "Bring to &Front", ""},
        {"MSENDTOBACK", "Send to &Back", ""},
        {"MTABORDER", "&Tab Order...", ""},
        {"MFOLDER", "F&older...", ""},
        {"MLOCK", "&Lock...", ""}}},
      {{"View1", "&View", ""},
       {{"MTOOLBAR", "&ToolBar", ""},
        {"MOBJECTINSPECTOR", "&Object Inspector", "F11"},
        {"MVIEWFORM", "View &Form...", ""},
        {"N4", "-", ""},
        {"MMAINMENU", "&MainMenu", ""},
        {"MAUTOHIDE", "Auto &Hide", ""}}},
      {{"Run1", "&Run", ""}, {{"MRUN", "&Run", "F9"}}},
      {{"Envi1", "E&nvironment", ""}, {{"MENVSYSTEM", "&System...", ""}, {"MPASSWORD", "&Password...", ""}}},
  };
  return table;
}

// The owner is the window, which is what lets FindComponent find an item later by the name given
// here.
TMenuItem* MakeItem(TComponent* Owner, const TMenuRow& Row) {
  auto* item = new TMenuItem(Owner);
  item->SetName(Row.Name);
  item->SetCaption(Row.Caption);
  if (*Row.ShortCut) item->SetShortCut(TextToShortCut(Row.ShortCut));
  return item;
}

} // namespace

// The order of the steps counts: the splitter's place is taken from the tool bar's width, so the
// bar must exist first, and InitWindow comes last because ArrangeBars needs both bars.
TFrmRTSystem::TFrmRTSystem(TComponent* AOwner) : TRTForm(AOwner) {
  SetName("FrmRTSystem");
  SetBorderStyle(bsSingle);
  SetBorderIcons({biSystemMenu, biMinimize});
  SetClientWidth(384);
  SetClientHeight(48);
  Bevel1 = new TBevel(this);
  Bevel1->SetName("Bevel1");
  Bevel1->SetParent(this);
  Bevel1->SetShape(bsTopLine);
  Bevel1->SetHeight(2);
  Bevel1->SetAlign(alTop);
  PanelBar = new TPanel(this);
  PanelBar->SetName("PanelBar");
  PanelBar->SetParent(this);
  PanelBar->SetCaption("");
  PanelBar->SetBevelOuter(bvNone);
  PanelBar->SetWidth(3);
  PanelBar->SetCursor(crHSplit);
  PanelBar->OnMouseDown = TMouseEvent::Bind<&TFrmRTSystem::PanelBarMouseDown>(this);
  // A product may put its own close handling in place of the window's.
  OnClose = TCloseEvent::Bind<&TFrmRTSystem::FormClose>(this);
  // The window takes the mouse while the splitter is dragged; the panel passes its moves on.
  PanelBar->OnMouseMove = TMouseMoveEvent::Bind<&TFrmRTSystem::FormMouseMove>(this);
  PanelBar->OnMouseUp = TMouseEvent::Bind<&TFrmRTSystem::FormMouseUp>(this);
  Timer1 = new TTimer(this);
  Timer1->SetName("Timer1");
  Timer1->SetEnabled(false);
  Timer1->SetInterval(900);
  Timer1->SetOnTimer(TNotifyEvent::Bind<&TFrmRTSystem::Timer1Timer>(this));
  BuildMenu();
  SetMenu(RTMenu);
  // While the window has the mouse captured, the moves and the release arrive here and not at the
  // panel, so both are bound to the same handlers.
  OnMouseMove = TMouseMoveEvent::Bind<&TFrmRTSystem::FormMouseMove>(this);
  OnMouseUp = TMouseEvent::Bind<&TFrmRTSystem::FormMouseUp>(this);
  // FormCreate
  CreateToolBar();
  PanelBar->SetLeft(SysToolBar->Left() + SysToolBar->Width());
  CreatePalette();
  InitWindow();
}

void TFrmRTSystem::BuildMenu() {
  RTMenu = new TMainMenu(this);
  RTMenu->SetName("RTMenu");
  for (const auto& [top, entries] : MenuTable()) {
    TMenuItem* t = MakeItem(this, top);
    RTMenu->Items()->Add(t);
    for (const TMenuRow& row : entries) t->Add(MakeItem(this, row));
  }
  // The ticks are set after the loop, as the items are looked up by name and must already belong
  // to the window.
  for (const char* ticked : {"MMAINMENU", "MAUTOHIDE"})
    if (auto* item = dynamic_cast<TMenuItem*>(FindComponent(ticked))) item->SetChecked(true);
  if (auto* run = dynamic_cast<TMenuItem*>(FindComponent("MRUN"))) run->SetDefault(true);
}

void TFrmRTSystem::CreateToolBar() {
  SysToolBar = new TRTToolBar(this);
  SysToolBar->SetName("SysToolBar");
  SysToolBar->SetBarDataFileName(KitWorkFolder() + "RTSData.Dat");
  SysToolBar->SetParent(this);
  SysToolBar->SendToBack();
  SysToolBar->SetBtnLine(2);
  // Room for two lines of buttons. With a bevel width of 1 this equals what ArrangeButtons
  // computes for two lines: 2 * 1 + 2 * SideSize + 2 * BtnsSize.
  SysToolBar->SetHeight((SysToolBar->BtnsSize() + SysToolBar->SideSize() + 1) * 2);
  SysToolBar->SetBevelOuter(bvLowered);
  SysToolBar->SetBevelInner(bvRaised);
}

void TFrmRTSystem::CreatePalette() {
  SysPalette = new TRTComponentPalette(this);
  SysPalette->SetName("SysPalette");
  SysPalette->SetParent(this);
  SysPalette->SendToBack();
  // The sample has a tall letter and one that reaches below the base line, so the tabs fit both. A
  // text height of 16 gives tabs of 20, buttons starting at 28 and a palette height of 28 + 28 =
  // 56.
  int textHeight = Canvas()->TextHeight("Hj");
  SysPalette->SetBtnsTop(textHeight + 12);
  SysPalette->SetBtnsSize(28);
  SysPalette->SetTabsHeight(int16_t(textHeight + 4));
  SysPalette->SetHeight(SysPalette->BtnsTop() + SysPalette->BtnsSize());
}

void TFrmRTSystem::InitWindow() {
  // Four fifths of the screen's width, multiplied before dividing to keep the integer result
  // exact: 1920 gives 1536. The height is left as it is, since ArrangeBars sets it from the bars.
  SetBounds(0, 0, Screen->Width() * 4 / 5, Height());
  SetCaption(SystemCaption());
  if (!SysToolBar->Visible()) PanelBar->SetLeft(0);
  ArrangeBars();
}

// The lower edge of the taller bar plus a margin of 5. It depends on the bars' current places, so
// they have to be laid out before the result is used.
int TFrmRTSystem::ContentHeight() {
  return std::max(SysToolBar->Top() + SysToolBar->Height(), SysPalette->Top() + SysPalette->Height()) + 5;
}

void TFrmRTSystem::ArrangeBars() {
  // Resize can come before both bars exist, and a rolled-up window must stay at height 0. Going on
  // in that state would open it again through the SetClientHeight at the end.
  if (!SysToolBar || !SysPalette || ClientHeight() == 0) return;
  Dragging = false;
  SysToolBar->SetTop(2);
  SysPalette->SetTop(2);
  PanelBar->SetTop(2);
  PanelBar->SetHeight(SysToolBar->Height());
  SysToolBar->SetLeft(3);
  // Here the splitter decides the tool bar's width, the reverse of PlaceSplitter. A hidden bar
  // keeps its width, so ShowToolBar can put the splitter back at its right edge.
  if (SysToolBar->Visible()) SysToolBar->SetWidth(PanelBar->Left() - SysToolBar->Left());
  SysPalette->SetLeft(PanelBar->Left() + PanelBar->Width());
  SysPalette->SetWidth(Width() - SysPalette->Left() - 3);
  // Counts the buttons that fit after keeping back three button widths and 10 pixels. In a window
  // 1024 wide with the palette at 200, the first width is 821, and buttons of 28 give (821 - 84 -
  // 10) / 28 = 25. A narrow window can make this zero or negative, hence the minimum of 1 below.
  int buttons = (SysPalette->Width() - 3 * SysPalette->BtnsSize() - 10) / SysPalette->BtnsSize();
  SysPalette->SetMaxBtnNum(std::max(1, buttons));
  SysPalette->SetWidth(Width() - SysPalette->Left() - 10);
  SetClientHeight(ContentHeight());
}

// Takes the tool bar's width as given and moves the splitter and palette to suit it. SetUpToolBar
// needs this direction, because a loaded layout brings its own bar width that ArrangeBars would
// overwrite from the old splitter place.
void TFrmRTSystem::PlaceSplitter() {
  if (SysToolBar->Visible()) PanelBar->SetLeft(SysToolBar->Left() + SysToolBar->Width());
  SysPalette->SetLeft(PanelBar->Left() + PanelBar->Width());
  SysPalette->SetWidth(Width() - SysPalette->Left() - 10);
}

void TFrmRTSystem::Resize() {
  TRTForm::Resize();
  ArrangeBars();
}

// The furthest right the splitter may go, leaving the palette its side width and four buttons.
// Dragging moves the splitter alone, so the palette edges used here hold still until the button is
// released.
int TFrmRTSystem::SplitterLimit() const {
  return SysPalette->Left() + SysPalette->Width() - SysPalette->SideWidth() - 4 * SysPalette->BtnsSize();
}

void TFrmRTSystem::PanelBarMouseDown(TObject*, TMouseButton Button, TShiftState, int, int) {
  // With the tool bar hidden the splitter is parked at 0 and there is nothing to resize.
  if (!SysToolBar->Visible() || Button != mbLeft) return;
  Dragging = true;
  PanelBar->SetColor(clBlack);
  SetMouseCapture(true);
}

void TFrmRTSystem::FormMouseMove(TObject* Sender, TShiftState, int X, int Y) {
  if (!Dragging) return;
  // Points of the splitter itself are turned into the window's.
  if (Sender == PanelBar) X = PanelBar->Left() + X;
  (void)Y;
  int limit = SplitterLimit();
  // The lower bound is applied first, so if the limit itself falls below 1 the limit wins.
  if (X <= 0) X = 1;
  if (X >= limit) X = limit;
  PanelBar->SetLeft(X);
}

void TFrmRTSystem::FormMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  if (!Dragging) return;
  SetMouseCapture(false);
  PanelBar->SetColor(clBtnFace);
  // The bars did not follow during the drag; this fits them to the splitter's final place.
  ArrangeBars();
  // Marks the new width for saving, which happens in FormClose.
  SysToolBar->LayoutModified = true;
}

void TFrmRTSystem::SetMenuRestoreEntry(bool On) {
  // The popup is built at the first call and reused afterwards. Its entry has a name of its own
  // because the window already owns an item called MMAINMENU.
  if (!SysPopup) {
    SysPopup = new TPopupMenu(this);
    SysPopup->SetName("SysPopup");
    auto* entry = new TMenuItem(this);
    entry->SetName("MMAINMENUENTRY");
    SysPopup->Items()->Add(entry);
  }
  // The entry is only hidden when the bar comes back: its own click may be what brings it.
  TMenuItem* entry = SysPopup->Items()->Items(0);
  // Copied at every call, so the entry shows the menu item's present caption, tick and state and
  // runs the same handler.
  if (auto* source = dynamic_cast<TMenuItem*>(FindComponent("MMAINMENU"))) {
    entry->SetCaption(source->Caption());
    entry->SetChecked(source->Checked());
    entry->SetEnabled(source->Enabled());
    entry->OnClick = source->OnClick;
  }
  entry->SetVisible(On);
  SetPopupMenu(On ? SysPopup : nullptr);
}

void TFrmRTSystem::RollUp() { SetClientHeight(0); }

void TFrmRTSystem::Unroll() {
  if (ClientHeight() == 0) {
    // ArrangeBars returns at once for a client height of 0, so the height is made nonzero before
    // the real one is measured and set.
    SetClientHeight(1);
    SetClientHeight(ContentHeight());
  }
}

void TFrmRTSystem::Timer1Timer(TObject*) {
  if (!AutoHide) return;
  TPoint p = GetCursorPos();
  // Handles a pointer that has gone below the window; the other three sides are handled at
  // CM_MOUSELEAVE. With Top 0 and Height 90, a pointer at 90 leaves the window open and one at 91
  // rolls it up. The timer then stops until the pointer enters again.
  if (p.Y > Top() + Height() && !Dragging) {
    Timer1->SetEnabled(false);
    RollUp();
  }
}

void TFrmRTSystem::FormClose(TObject*, TCloseAction& Action) {
  SysToolBar->SaveLayoutIfModified();
  // When another window is the main form, this one never closes by itself: a yes asks the main
  // form to close, and either answer ends in caNone. The request is posted, so it is dealt with
  // after this handler has returned. If this window is the main form, Action keeps its value and
  // the close goes ahead.
  if (Application->MainForm() && Application->MainForm() != this) {
    if (MessageDlg("Are you sure to Exit Application?", mtConfirmation, {mbYes, mbNo}, 0) == mrYes)
      PostMessage(Application->MainForm()->Handle(), WM_CLOSE, 0, 0);
    Action = caNone;
  }
}

void TFrmRTSystem::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SYSCOMMAND:
      // The low four bits of the WM_SYSCOMMAND parameter are used by Windows itself and must be
      // masked off before the comparison.
      if ((Message.WParam & 0xFFF0) == SC_MINIMIZE) {
        // Minimising the system window minimises the application.
        FAppMinimized = true;
        Application->Minimize();
        Message.Result = 0;
        return;
      }
      break;
    case WM_SIZE:
      // The window manager's own minimise reaches the window as a size message, not a command.
      // Once: the application's own minimising reaches this window as such a message too.
      if (Message.WParam != SIZE_MINIMIZED)
        FAppMinimized = false;
      else if (!FAppMinimized) {
        // Set before the call, so that a size message arriving while Minimize is still running
        // finds the flag up and does not start it again.
        FAppMinimized = true;
        Application->Minimize();
      }
      break;
    case CM_MOUSEENTER:
      // Any visit of the pointer unrolls the window.
      Unroll();
      if (AutoHide && !Timer1->Enabled()) Timer1->SetEnabled(true);
      break;
    case CM_MOUSELEAVE:
      if (AutoHide) {
        TPoint p = GetCursorPos();
        // The lower side is missing on purpose of the division of work: a pointer leaving
        // downwards is left to Timer1Timer, so the window stays open until its next tick, at most
        // 900 ms away by the interval set.
        if (p.X < Left() || p.X > Left() + Width() || p.Y < Top()) {
          Timer1->SetEnabled(false);
          RollUp();
        }
      }
      break;
    default: break;
  }
  TRTForm::WndProc(Message);
}

// ---- TRTSystem ----

TRTSystem::TRTSystem(TComponent* AOwner) : TRTISystem(AOwner) {
  // At design time no window is made, which is why the other methods accept a null FWindow.
  if (ComponentState().Contains(csDesigning)) return;
  FWindow = new TFrmRTSystem(this);
  // The window's constructor has already installed RTMenu, so SetMenu finds it current and just
  // fits the height. The buttons are bound to it later, in SetUpToolBar.
  SetMenu(FWindow->RTMenu);
  if (auto* item = FWindow->FindComponent("MAUTOHIDE")) static_cast<TMenuItem*>(item)->SetChecked(AutoScrHide);
  if (auto* item = FWindow->FindComponent("MTOOLBAR"))
    static_cast<TMenuItem*>(item)->SetChecked(FWindow->SysToolBar->Visible());
}

TRTSystem::~TRTSystem() {
  // Fired first, while the window, the menu and the inspector can still be reached by the handler.
  if (OnClose) OnClose(this);
  if (FWindow) {
    SetMenu(nullptr);
    TFrmRTSystem* w = FWindow;
    // The menu is detached before this, since SetMenu does nothing without a window. The pointer
    // is cleared before Free so that notifications sent during the destruction do not reach into
    // the dying window.
    FWindow = nullptr;
    w->Free();
  }
  SetInspector(nullptr);
}

TMainMenu* TRTSystem::GetMenu() { return FWindow ? dynamic_cast<TMainMenu*>(FWindow->Menu()) : nullptr; }

void TRTSystem::SetMenu(TMainMenu* Menu) {
  if (!FWindow) return;
  TMainMenu* current = GetMenu();
  if (!Menu) {
    FWindow->SetMenu(nullptr);
    // Clearing the tool bar's menu also removes the buttons that match its entries, as
    // TRTToolBar::SetMenu unbinds the old menu first.
    FWindow->SysToolBar->SetMenu(nullptr);
    if (current) FWindow->SetClientHeight(FWindow->ContentHeight());
    return;
  }
  // Setting the same menu again skips the binding and just refits the height. A different menu
  // rebinds the buttons whose captions match and leaves the others in place.
  if (Menu != current) {
    FWindow->SetMenu(Menu);
    FWindow->SysToolBar->BindMenu(Menu);
    Menu->FreeNotification(this);
  }
  FWindow->SetClientHeight(FWindow->ContentHeight());
}

void TRTSystem::Notification(TComponent* AComponent, TOperation Operation) {
  TRTISystem::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FInspector) FInspector = nullptr;
  // Cleared before the menu test below, which would otherwise read the menu of a window that is
  // being destroyed.
  if (FWindow && AComponent == FWindow) FWindow = nullptr;
  if (FWindow && AComponent == FWindow->Menu()) {
    FWindow->SetMenu(nullptr);
    FWindow->SysToolBar->UnbindMenu();
  }
}

void TRTSystem::SetActive(bool Value) {
  // The inspector can be one of two kinds, each with its own SetVisible. Without an inspector both
  // casts give null and nothing is shown or hidden.
  if (auto* inspector = dynamic_cast<TRTIObjInspector*>(FInspector))
    inspector->SetVisible(Value);
  else if (auto* control = dynamic_cast<TControl*>(FInspector))
    control->SetVisible(Value);
  if (Value && OnActivate) OnActivate(this);
}

void TRTSystem::SetShowForm(bool Value) {
  ShowForm = Value;
  if (!FWindow) return;
  if (Value)
    FWindow->Show();
  else
    FWindow->Hide();
}

void TRTSystem::SetAutoScrHide(bool Value) {
  // Stored even when there is no window. The window's own flag is compared next, so an unchanged
  // value neither restarts the timer nor unrolls the window.
  AutoScrHide = Value;
  if (!FWindow || FWindow->AutoHide == Value) return;
  FWindow->AutoHide = Value;
  if (Value)
    FWindow->Timer1->SetEnabled(true);
  else
    FWindow->Unroll();
}

void TRTSystem::AddToPalette(const std::string& PageName, TClass ComponentClass, const std::string& GlyphName) {
  if (FWindow) FWindow->SysPalette->AddClass(PageName, ComponentClass, GlyphName);
}

// Moves the free notification from the old component to the new one, so Notification can clear
// FInspector when the component goes away. Null detaches the present one.
void TRTSystem::SetInspector(TComponent* Component) {
  if (Component == FInspector) return;
  if (FInspector) FInspector->RemoveFreeNotification(this);
  FInspector = Component;
  if (Component) Component->FreeNotification(this);
}

TRTToolBar* TRTSystem::GetToolBar() const { return FWindow ? FWindow->SysToolBar : nullptr; }
TRTComponentPalette* TRTSystem::GetPalette() const { return FWindow ? FWindow->SysPalette : nullptr; }

void TRTSystem::ShowToolBar(bool Visible) {
  if (!FWindow) return;
  TRTToolBar* bar = FWindow->SysToolBar;
  bar->SetVisible(Visible);
  if (Visible) {
    FWindow->PanelBar->SetLeft(bar->Left() + bar->Width());
    FWindow->PanelBar->SetCursor(crHSplit);
  } else {
    // At 0 the splitter takes the hidden bar's place and the palette starts right behind it, at 3
    // with the panel's width of 3.
    FWindow->PanelBar->SetLeft(0);
    FWindow->PanelBar->SetCursor(crDefault);
  }
  FWindow->ArrangeBars();
}

void TRTSystem::SetUpToolBar() {
  if (!FWindow) return;
  // The defaults go in first because LoadLayout leaves the bar alone when there is no file. A
  // layout that is read replaces them.
  AddDefaultButtons();
  try {
    FWindow->SysToolBar->LoadLayout();
  } catch (const Exception& e) {
    // The default buttons stay; the file is reported once.
    if (!FLayoutReported) {
      FLayoutReported = true;
      ShowMessage("The tool bar layout " + FWindow->SysToolBar->LayoutFileName() + " cannot be read: " + e.Message);
    }
    // ReadLayout removes the old groups before it reads, so a failure half way can leave the bar
    // partly filled. Buttons that are already there are found again and not doubled.
    AddDefaultButtons();
  }
  // Buttons get their click handlers here, since neither the defaults nor the layout file supply
  // them.
  FWindow->SysToolBar->BindMenu(FWindow->RTMenu);
  FWindow->PlaceSplitter();
}

void TRTSystem::AddDefaultButtons() {
  if (!FWindow) return;
  TMenuItem* items = FWindow->RTMenu->Items();
  struct TPick {
    int Top, Position;
  };
  // Pairs of top-level item and entry, counted from 0 in MenuTable: {0, 9} is MEXIT, {0, 2}
  // MLOADDFM, {2, 1} MOBJECTINSPECTOR and {3, 0} MRUN. Separators count as positions too. The
  // range checks skip a pair that a shorter menu does not have.
  for (TPick p : {TPick{0, 9}, TPick{0, 2}, TPick{0, 5}, TPick{0, 7}, TPick{2, 1}, TPick{2, 2}, TPick{3, 0}}) {
    if (p.Top >= items->Count()) continue;
    TMenuItem* top = items->Items(p.Top);
    if (p.Position < top->Count()) AddMenuButton(top->Items(p.Position), top->Caption());
  }
}

void TRTSystem::AddMenuButton(TMenuItem* Item, const std::string& GroupCaption) {
  if (!FWindow || !Item) return;
  std::string caption = Item->Caption(), group = GroupCaption;
  // BindMenu looks buttons up by normalized text, so they must be stored that way: "&Load Form
  // from .DFM" under "&File" becomes "LOAD FORM FROM .DFM" in the group "FILE".
  TRTToolBar::NormalizeCaption(caption);
  TRTToolBar::NormalizeCaption(group);
  if (caption.empty() || caption == "-") return;
  FWindow->SysToolBar->AddButton(group, caption, Item->Name());
}

} // namespace qxkit
