// The main window: the main menu with its enable rules, commands bound by
// item name, and the notification-area icon with its pop-up menu.
#include "shell/mainwindow.h"

#include "forms/naddprop.h"
#include "forms/qxforms.h"
#include "forms/qxhtkey.h"
#include "objinsp/npropinf.h"
#include "objinsp/npropman.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxformkinds.h"
#include "qxfw/qxhelp.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxnewform.h"
#include "qxfw/qxprjoptions.h"
#include "qxfw/qxsystem.h"
#include "qxfw/rtcontainer.h"
#include "rtl/contnrs.h"
#include "rtl/sysutils.h"
#include "shell/projectcmds.h"

namespace qxshell {

// Builds the main window with its menu, its tray icon and the tray's pop-up menu, and links them
// to the system through hooks. The menu comes from the table kMenuRows; commands are attached by
// item name, and UpdateMenuStates later sets captions and enabled states from the same table. The
// tray menu is adapted to the system state and the open forms each time it pops up. The designer
// is reached through FBuilder, which may be null, and its events are answered here. The hooks
// capture the window, so BeforeDestruction takes them away before the window's components go.
QX_BEGIN_CLASS(TQX20SystemForm, "QXSystemForm")
QX_END_CLASS(TQX20SystemForm)

namespace {

TQX20SystemForm* gMainWindow = nullptr;

// When an item is disabled: NoProject (no designed main form), Locked (menus
// locked for move state), or either.
enum TOffRule : uint8_t { offNever = 0, offNoProject = 1, offLocked = 2, offLockedOrNoProject = 3 };

// Msg is the id of the caption in message section 101 and is ignored for separators. Off is a set
// of bits: offLockedOrNoProject is 3, the sum of offNoProject (1) and offLocked (2), so each
// condition can be tested alone.
struct TMenuRow {
  int Level;        // 0 top-level, 1 item
  const char* Name; // nullptr: separator
  int Msg;
  TOffRule Off;
};

// The order here is the order on screen, and an item goes under the nearest top-level row above
// it, so the first row must be a top-level one. The names are lookup keys for FindMenuItem and for
// registered commands such as "menuViewPropertyManager"; changing a spelling here cuts that link.
const TMenuRow kMenuRows[] = {
    {0, "menuNew", 0, offNoProject},
    {1, "menuNewForm", 1, offLocked},
    {1, "menuNewReport", 2, offLocked},
    {1, nullptr, 0, offNever},
    {1, "menuNewGlobalForm", 3, offLocked},
    {1, "menuNewSaveto", 4, offLocked},
    {0, "menuProject", 6, offNever},
    {1, "menuProjectNew", 17, offLocked},
    {1, "menuProjectOpen", 8, offLocked},
    {1, "menuProjectSave", 7, offLockedOrNoProject},
    {1, "menuProjectClose", 9, offLockedOrNoProject},
    {1, "menuProjectClear", 10, offLockedOrNoProject},
    {1, "menuPackCurrentProject", 11, offLockedOrNoProject},
    {1, nullptr, 0, offNever},
    {1, "menuProjectOptions", 14, offLockedOrNoProject},
    {1, "menuProjectsCopy", 13, offLocked},
    {1, nullptr, 0, offNever},
    {1, "menuProjectQuit", 16, offLocked},
    {0, "menuEdit", 18, offNever},
    {1, "menuEditCopy", 19, offLocked},
    {1, "menuEditCut", 20, offLocked},
    {1, "menuEditPaste", 21, offLocked},
    {1, "menuEditDelete", 22, offLocked},
    {1, "menuEditSelectAll", 23, offLocked},
    {1, nullptr, 0, offNever},
    {1, "menuEditAlignToGrid", 24, offLocked},
    {1, "menuEditBringToFront", 25, offLocked},
    {1, "menuEditSendToBack", 26, offLocked},
    {1, "menuEditFindObj", 37, offLocked},
    {1, nullptr, 0, offNever},
    {1, "menuEditLockControl", 27, offLockedOrNoProject},
    {1, nullptr, 0, offNever},
    {1, "menuEditSaveToObjDef", 32, offLockedOrNoProject},
    {1, "menuEditSelObjDefGroup", 33, offLockedOrNoProject},
    {1, "menuEditEnableObjDef", 34, offLocked},
    {1, "menuEditModifyToObjDef", 36, offLockedOrNoProject},
    {1, nullptr, 0, offNever},
    {1, "menuEditAlign", 29, offNoProject},
    {1, "menuEditScale", 30, offLockedOrNoProject},
    {1, "menuEditTabOrder", 31, offNoProject},
    {0, "menuRun", 54, offNoProject},
    {1, "menuRunRun", 55, offLocked},
    {1, "menuRunDebugRun", 56, offLocked},
    {1, nullptr, 0, offNever},
    {1, "menuRunCompile", 57, offLocked},
    {1, "menuRunBuildAll", 58, offLocked},
    {0, "menuView", 38, offNoProject},
    {1, "menuViewProjectManager", 39, offLocked},
    {1, "menuViewObjectInspector", 40, offLocked},
    {1, "menuViewProgramEdirot", 41, offLocked},
    {1, "menuViewLayerManager", 42, offLocked},
    {1, "menuViewDbmodule", 53, offLocked},
    {1, nullptr, 0, offNever},
    {1, "menuViewDBWorkShop", 43, offLocked},
    {1, "menuViewDataDictionary", 44, offLocked},
    {1, "menuViewPropertyManager", 45, offLocked},
    {1, "menuViewMessageManager", 46, offLocked},
    {1, "menuViewCommandManager", 47, offLocked},
    {1, "menuViewObjDefMan", 52, offLocked},
    {1, nullptr, 0, offNever},
    {1, "menuViewFormList", 48, offLocked},
    {1, "menuViewReportList", 49, offLocked},
    {1, "menuViewGlobalList", 50, offLocked},
    {1, "menuViewTmplMan", 51, offLocked},
    {0, "menuTools", 59, offNever},
    {1, "menuToolsDotPrompt", 60, offLocked},
    {1, "menuToolsCalculator", 61, offLocked},
    {1, "menuToolsPhraseBox", 62, offLocked},
    {0, "menuEnvironment", 63, offNoProject},
    {1, "menuEnvOptions", 64, offLocked},
    {1, nullptr, 0, offNever},
    {1, "menuEnvStayOnTop", 65, offLocked},
    {1, "menuEnvMenuAutoDrop", 66, offLocked},
    {0, "menuWindows", 67, offNever},
    {0, "menuHelp", 68, offNever},
    {1, "menuHelpContents", 70, offLocked},
    {1, nullptr, 0, offNever},
    {1, "menuHelpAbout", 69, offLocked},
};

// Searches depth first, testing an item before its sub-items and ignoring case. The first match
// wins; null means there is no such name.
TMenuItem* FindInItem(TMenuItem* Parent, const std::string& Name) {
  for (int i = 0; i < Parent->Count(); ++i) {
    TMenuItem* Item = Parent->Items(i);
    if (SameText(Item->Name(), Name)) return Item;
    if (TMenuItem* Sub = FindInItem(Item, Name)) return Sub;
  }
  return nullptr;
}

// The owner component frees the item, while Parent only gives it its place in the menu. An empty
// name leaves the item unnamed, as for separators.
TMenuItem* AddItem(TComponent* Owner, TMenuItem* Parent, const std::string& Name, const std::string& Caption) {
  auto* Item = new TMenuItem(Owner);
  if (!Name.empty()) Item->SetName(Name);
  Item->SetCaption(Caption);
  Parent->Add(Item);
  return Item;
}

void HelpContents(TObject*) { qxfw::ShowHelpKeyword(""); }

// A static inside a function is built on first use, so a maker can be set even from another file's
// static initialization.
TDesignerLinkMaker& LinkMaker() {
  static TDesignerLinkMaker Maker;
  return Maker;
}

// The published "caption" of a component when it has a readable text one.
std::string CaptionOf(TComponent* Component) {
  PPropInfo P = GetPropInfo(Component, "caption");
  // The property is read only when it has a getter and a string type; in every other case the
  // result is empty and the caller shows something else.
  if (!P || !P->HasGetter || !TTypeKinds{tkString, tkLString, tkWString}.Contains(P->Kind())) return "";
  return GetStrProp(Component, P);
}

// The caption a designed form has in its additional properties.
std::string DesignedCaptionOf(qxfw::TNewRootForm* Form) {
  if (!qxforms::AdditionalPropertyExists(Form->StoreName(), Form->Kind(), qxforms::kSelfComponent, "Caption", "",
                                         varString))
    return "";
  Variant Caption;
  qxforms::ReadAdditionalProperty(Form->StoreName(), Form->Kind(), qxforms::kSelfComponent, "Caption", "", varString,
                                  Caption);
  return Caption.AsString();
}

// The forms the tray menu lists in front of its fixed items.
class TTrayFormItem : public TMenuItem {
 public:
  // The separate type is what lets TrayPopupMenuPopup recognise the form entries of the last
  // pop-up and delete them. The form is only pointed to, not owned.
  TTrayFormItem(TComponent* AOwner, TCustomForm* Form) : TMenuItem(AOwner), Form(Form) {}
  TCustomForm* Form;
};

} // namespace

TQX20SystemForm* QX20SystemForm() { return gMainWindow; }

// Has to be called before the main window is made, since its constructor asks for the maker once
// and keeps the result.
void SetDesignerLinkMaker(TDesignerLinkMaker Maker) { LinkMaker() = std::move(Maker); }
bool DesignerLinkInstalled() { return static_cast<bool>(LinkMaker()); }

TQX20SystemForm::TQX20SystemForm(TComponent* AOwner) : TForm(AOwner) {
  SetName("QX20SystemForm");
  // Set before anything else is built, so that code called from this constructor, such as the
  // start-up procedures, already finds the window through QX20SystemForm.
  gMainWindow = this;
  // Without a maker FBuilder stays null and the window works without a designer; code that uses it
  // has to test for that.
  if (LinkMaker()) FBuilder = LinkMaker()();
  if (FBuilder) {
    FBuilder->OnFormClose = TCloseQueryEvent::Bind<&TQX20SystemForm::QXBuilder1FormClose>(this);
    FBuilder->OnFormSaveQuery = qxfw::TSaveQueryEvent::Bind<&TQX20SystemForm::QXBuilder1FormSaveQuery>(this);
    FBuilder->OnAssignQueryDesigner =
        qxfw::TAssignQueryDesignerProc::Bind<&TQX20SystemForm::QXBuilder1AssignQueryDesigner>(this);
    FBuilder->OnAssignDesigner = TNotifyEvent::Bind<&TQX20SystemForm::QXBuilder1AssignDesigner>(this);
    FBuilder->OnSystemShortCut = TSystemShortCutQuery::Bind<&TQX20SystemForm::QXBuilder1SystemShortCut>(this);
    FBuilder->OnShowComponentList = [this](TObject* Sender, TStrings* List) {
      QXObjInspector1ShowComponentList(Sender, List);
    };
  }
  BuildMainMenu();
  BuildTrayMenu();
  TrayComp = new TTrayIcon(this);
  TrayComp->SetName("TrayComp");
  TrayComp->SetPopupMenu(TrayPopupMenu);
  // The second argument identifies the hook: BeforeDestruction passes the same pointer to remove
  // it.
  Application->HookMainWindow([this](TMessage& Message) { return HandleApplicationKey(Message); }, this);

  // These hooks hold this window's address, so each one set here must also be cleared in
  // BeforeDestruction.
  auto& Hooks = qxfw::SystemHooks();
  Hooks.FindMenuItem = [this](const std::string& Name) { return FindMenuItem(Name); };
  Hooks.TrayCaption = [this](const std::string& Caption) { SetTrayTip(Caption); };
  Hooks.TrayIcon = [this](TIcon* Icon) {
    // A null icon leaves the present one in place.
    if (Icon) TrayComp->SetIcon(Icon);
  };
  // After a switch into move (0) or design (1) state.
  Hooks.MainFormState = [this](int Flag) { SetMenusForState(Flag != 0); };

  // Creation: the registered start-up procedures, the commands (before the
  // menu states, which set every caption from the messages and copy the View
  // menu into the tray menu once), the wish for the state-switch form, the
  // menu states, the tray icon.
  qxfw::RunStartUpProcs();
  BindCommands();
  if (Hooks.LevelWindowToggle) Hooks.LevelWindowToggle(true);
  if (FBuilder) FBuilder->AddRootComponent(this);
  UpdateMenus();
  if (qxfw::TPrjOptionsMan* Options = qxfw::GetProjectOptions()) { SetTrayTip(Options->AppTitle); }
  // The icon appears last, when its menu, captions and tip are ready.
  TrayComp->SetVisible(true);
}

// Free destroys the owned components before the destructors run: the tray icon
// and the hooks into the menu go while they still stand.
void TQX20SystemForm::BeforeDestruction() {
  if (Application) Application->UnhookMainWindow(this);
  auto& Hooks = qxfw::SystemHooks();
  Hooks.FindMenuItem = nullptr;
  Hooks.TrayCaption = nullptr;
  Hooks.TrayIcon = nullptr;
  Hooks.MainFormState = nullptr;
  if (TrayComp) TrayComp->SetVisible(false);
  // The component itself is freed by its owner. With the pointer cleared, SetTrayTip ignores a
  // caption that arrives late.
  TrayComp = nullptr;
  TForm::BeforeDestruction();
}

TQX20SystemForm::~TQX20SystemForm() {
  // Covers destruction that did not go through Free, where the clean-up has not run yet. The
  // qualified name calls this class's version directly.
  if (!ComponentState().Contains(csDestroying)) TQX20SystemForm::BeforeDestruction();
  if (gMainWindow == this) gMainWindow = nullptr;
}

// Every named item below the top level starts with WhatDoYouWant as its handler. BindCommands runs
// later in the constructor, so that commands bound there come after this default.
void TQX20SystemForm::BuildMainMenu() {
  QXMainMenu = new TMainMenu(this);
  QXMainMenu->SetName("QXMainMenu");
  TMenuItem* Top = nullptr;
  for (const TMenuRow& Row : kMenuRows) {
    const std::string Caption = Row.Name ? qxfw::MsgText(101, Row.Msg) : "-";
    if (Row.Level == 0) {
      // A top-level row must have a name: it is turned into a std::string here, which may not be
      // made from a null pointer.
      Top = AddItem(this, QXMainMenu->Items(), Row.Name, Caption);
      continue;
    }
    TMenuItem* Item = AddItem(this, Top, Row.Name ? Row.Name : "", Caption);
    if (Row.Name) Item->OnClick = TNotifyEvent::Bind<&TQX20SystemForm::WhatDoYouWant>(this);
  }
}

// Lays out the fixed part of the menu; entries for forms are later inserted above traySplitter2.
// The English captions of the View, Run, Design, Move and Quit items last only until
// UpdateMenuStates sets them from the messages.
void TQX20SystemForm::BuildTrayMenu() {
  TrayPopupMenu = new TPopupMenu(this);
  TrayPopupMenu->SetName("TrayPopupMenu");
  TMenuItem* Root = TrayPopupMenu->Items();
  traySplitter2 = AddItem(this, Root, "traySplitter2", "-");
  traymenuView = AddItem(this, Root, "traymenuView", "View");
  traySplitter1 = AddItem(this, Root, "traySplitter1", "-");
  trayMenuRun = AddItem(this, Root, "trayMenuRun", "Run");
  trayMenuDesign = AddItem(this, Root, "trayMenuDesign", "Design");
  trayMenuMove = AddItem(this, Root, "trayMenuMove", "Move");
  traySplitter0 = AddItem(this, Root, "traySplitter0", "-");
  traymenuQuit = AddItem(this, Root, "traymenuQuit", "Quit");
  for (TMenuItem* Item : {trayMenuRun, trayMenuDesign, trayMenuMove})
    Item->OnClick = TNotifyEvent::Bind<&TQX20SystemForm::TrayStateClick>(this);
  traymenuQuit->OnClick = TNotifyEvent::Bind<&TQX20SystemForm::TrayQuitClick>(this);
  TrayPopupMenu->OnPopup = TNotifyEvent::Bind<&TQX20SystemForm::TrayPopupMenuPopup>(this);
}

// Returns null while the menu has not been built, and for an unknown name.
TMenuItem* TQX20SystemForm::FindMenuItem(const std::string& Name) const {
  return QXMainMenu ? FindInItem(QXMainMenu->Items(), Name) : nullptr;
}

void TQX20SystemForm::BindCommands() {
  qxfw::BindMenuCommands();
  qxfw::AddOpenFormsToWindowMenu();
}

// Locked needs both a state call and no unlocking; when StateCall is false, Unlocked has no
// effect. With a project open and the menus locked, menuProjectSave (3) is disabled while
// menuEditAlign (1) stays enabled. Without a project both are disabled.
void TQX20SystemForm::UpdateMenuStates(bool StateCall, bool Unlocked) {
  const bool NoProject = !IsProjectOpen();
  const bool Locked = StateCall && !Unlocked;
  for (const TMenuRow& Row : kMenuRows) {
    if (!Row.Name) continue;
    TMenuItem* Item = FindMenuItem(Row.Name);
    if (!Item) continue;
    // Captions are read again on every call, so one set on the item from elsewhere lasts only
    // until the next update.
    Item->SetCaption(qxfw::MsgText(101, Row.Msg));
    // The project manager item stays in the table and in the menu, but is always hidden.
    Item->SetVisible(!SameText(Row.Name, "menuViewProjectManager"));
    bool Off = false;
    if (Row.Off & offNoProject) Off = Off || NoProject;
    if (Row.Off & offLocked) Off = Off || Locked;
    Item->SetEnabled(!Off);
  }
  // The tray's View copies the View menu once, with its first captions.
  TMenuItem* View = FindMenuItem("menuView");
  // View is used without a test, so the table must keep its menuView row; the same goes for
  // menuProjectQuit below.
  traymenuView->SetCaption(View->Caption());
  if (traymenuView->Count() == 0) {
    for (int i = 0; i < View->Count(); ++i) {
      TMenuItem* Sub = AddItem(this, traymenuView, "", View->Items(i)->Caption());
      // The tag is the position in the View menu, separators counted: menuViewDBWorkShop is at 6,
      // after five items and a line. TrayViewItemClick uses it to find the original, so the View
      // menu must keep its order after this copy.
      Sub->SetTag(i);
      if (!Sub->IsLine()) Sub->OnClick = TNotifyEvent::Bind<&TQX20SystemForm::TrayViewItemClick>(this);
    }
  }
  // Taken from the main menu after the loop above has renewed it, so both show the same text.
  traymenuQuit->SetCaption(FindMenuItem("menuProjectQuit")->Caption());
  trayMenuRun->SetCaption(qxfw::MsgText(101, 154));
  trayMenuDesign->SetCaption(qxfw::MsgText(101, 153));
  trayMenuMove->SetCaption(qxfw::MsgText(101, 155));
}

void TQX20SystemForm::SetTrayTip(const std::string& Tip) {
  // Sets the hint only when it differs, and does nothing when there is no tray icon.
  if (TrayComp && TrayComp->Hint() != Tip) TrayComp->SetHint(Tip);
}

// The answer of a menu item that has no command of its own.
void TQX20SystemForm::WhatDoYouWant(TObject*) { qxfw::ShowMessageKind("", qxfw::MsgText(101, 126), qxfw::ikNone); }

void TQX20SystemForm::TrayStateClick(TObject* Sender) {
  if (Sender == trayMenuRun)
    qxfw::SetSystemState(qxfw::ssRun);
  else if (Sender == trayMenuDesign)
    qxfw::SetSystemState(qxfw::ssDesign);
  else if (Sender == trayMenuMove)
    qxfw::SetSystemState(qxfw::ssMove);
}

void TQX20SystemForm::TrayQuitClick(TObject*) { QuitApplication(); }

void TQX20SystemForm::TrayViewItemClick(TObject* Sender) {
  TMenuItem* View = FindMenuItem("menuView");
  const int Index = static_cast<TMenuItem*>(Sender)->Tag();
  // Clicks the original item, so the tray copy runs whatever command is bound there and needs no
  // binding itself. The range test covers a View menu that has become shorter since the copy.
  if (Index >= 0 && Index < View->Count()) View->Items(Index)->Click();
}

void TQX20SystemForm::TrayFormClick(TObject* Sender) {
  TCustomForm* Form = static_cast<TTrayFormItem*>(Sender)->Form;
  if (!Form) return;
  // A minimized form is brought back to its normal size; any other form is shown.
  if (Form->WindowState() == wsMinimized)
    Form->SetWindowState(wsNormal);
  else
    Form->Show();
}

// Prepares the menu just before it is displayed: the form entries of last time go, the fixed items
// are shown or hidden for the current state, the forms of today's list are added, and all entries
// are enabled or disabled together.
void TQX20SystemForm::TrayPopupMenuPopup(TObject*) {
  TMenuItem* Root = TrayPopupMenu->Items();
  // Runs backwards, so that deleting an entry does not shift those still to be checked.
  for (int i = Root->Count() - 1; i >= 0; --i)
    if (dynamic_cast<TTrayFormItem*>(Root->Items(i))) Root->Delete(i);

  const uint8_t State = qxfw::GetSystemState();
  qxfw::TPrjOptionsMan* Options = qxfw::GetProjectOptions();
  // Without project options both are false, and a running system then offers neither Design nor
  // Move.
  const bool GoDesign = Options && Options->ShowGoDesign;
  const bool GoMove = Options && Options->ShowGoMove;
  // The item for the current state is hidden in each branch. Design state offers the other two and
  // the View copy without asking the project options.
  if (State == qxfw::ssDesign) {
    for (TMenuItem* Item : {traymenuView, traySplitter1, trayMenuMove, trayMenuRun, traySplitter0})
      Item->SetVisible(true);
    trayMenuDesign->SetVisible(false);
  } else if (State == qxfw::ssMove) {
    traymenuView->SetVisible(false);
    traySplitter1->SetVisible(false);
    trayMenuDesign->SetVisible(GoDesign);
    trayMenuMove->SetVisible(false);
    trayMenuRun->SetVisible(true);
    traySplitter0->SetVisible(true);
  } else {
    traymenuView->SetVisible(false);
    traySplitter1->SetVisible(false);
    trayMenuDesign->SetVisible(GoDesign);
    trayMenuMove->SetVisible(GoMove);
    // This separator closes the group of state items, so it is hidden when the group is empty.
    traySplitter0->SetVisible(GoMove || GoDesign);
    trayMenuRun->SetVisible(false);
  }

  int Added = 0;
  // Going backwards and inserting at the front keeps the screen's order: forms A, B, C are visited
  // as C, B, A and end up listed as A, B, C.
  for (int i = Screen->FormCount() - 1; i >= 0; --i) {
    auto* Form = dynamic_cast<qxforms::TQXCustomForm*>(Screen->Forms(i));
    if (!Form || Form->Kind() == 'G') continue;
    const bool Designing = qxfw::GetFormState(Form) != qxfw::ssRun;
    // Lists only forms that match the system: running forms while it runs, and forms that are not
    // running while it is in design or move state.
    if (Designing != (State != qxfw::ssRun)) continue;
    std::string Text;
    if (!Designing) {
      // The tray mode of a form counts only while it runs. A form being designed is listed in any
      // case, with the caption from its stored properties rather than its live one.
      if (Form->TrayMode() == qxforms::trayDisable) continue;
      if (Form->TrayMode() == qxforms::trayWhenVisible && !Form->Visible()) continue;
      Text = Form->Caption();
    } else {
      Text = DesignedCaptionOf(Form);
    }
    // An entry is never left blank by a missing caption: the stored name takes its place.
    if (Text.empty()) Text = Form->StoreName();
    auto* Item = new TTrayFormItem(this, Form);
    Item->SetCaption(Text);
    Item->OnClick = TNotifyEvent::Bind<&TQX20SystemForm::TrayFormClick>(this);
    Root->Insert(0, Item);
    ++Added;
  }
  traySplitter2->SetVisible(Added > 0);
  // While a modal form is showing, the whole tray menu is disabled, Quit included. The loop sets
  // both cases, so the entries come back at the first pop-up after the modal form has closed.
  const bool Modal = qxfw::IsModalFormShowing();
  for (int i = 0; i < Root->Count(); ++i) Root->Items(i)->SetEnabled(!Modal);
}

// Sees the messages hooked on the application and offers key presses to the control shortcuts of
// the active form. Returning false lets the message go on as usual, which happens for other
// messages, for other kinds of forms and for forms without KeyPreview.
bool TQX20SystemForm::HandleApplicationKey(TMessage& Message) {
  if (Message.Msg != CM_APPKEYDOWN || !Screen) return false;
  auto* Form = dynamic_cast<qxforms::TQXCustomForm*>(Screen->ActiveForm());
  if (!Form || !Form->KeyPreview()) return false;
  // The key code comes in WParam and the shift keys are worked out from the key data in LParam.
  return qxforms::ControlShortCutKeyDown(Form, uint16_t(Message.WParam), KeyDataToShiftState(int32_t(Message.LParam)));
}

// ---- The designer's events ----

void TQX20SystemForm::QXBuilder1FormClose(TObject*, bool& CanClose) { CanClose = true; }

void TQX20SystemForm::QXBuilder1FormSaveQuery(TComponent*, qxfw::TSaveOption& Option) {
  // In design and move state Option keeps the value it came with, so the designer's own handling
  // of unsaved forms goes on.
  const uint8_t State = qxfw::GetSystemState();
  // A form closed while forms run goes without saving and without a question.
  if (State != qxfw::ssDesign && State != qxfw::ssMove) Option = qxfw::soDiscard;
}

void TQX20SystemForm::QXBuilder1AssignQueryDesigner(TComponent* Component, bool& CanAssign) {
  // A designer may be assigned only to a component that has a form kind; others are turned down.
  CanAssign = qxfw::GetFormKind(Component) != qxfw::kNoFormKind;
}

void TQX20SystemForm::QXBuilder1AssignDesigner(TObject* Sender) {
  auto* Form = dynamic_cast<TCustomForm*>(Sender);
  // Senders that are not forms, and forms without a designer attached, are passed over.
  if (Form && Form->Designer() && FBuilder) FBuilder->ApplyEnvironment(Form);
}

void TQX20SystemForm::QXBuilder1SystemShortCut(TObject*, TShortCut ShortCut, bool& IsSystemShortCut) {
  // F10 alone brings the designer's system form to the front and is reported as no system
  // shortcut, so it is not handled a second time. In move state it falls through to the rules
  // below.
  if (ShortCut == VK_F10 && qxfw::GetSystemState() != qxfw::ssMove) {
    IsSystemShortCut = false;
    if (TCustomForm* SystemForm = FBuilder ? FBuilder->GetSystemForm() : nullptr) SystemForm->BringToFront();
    return;
  }
  // With a designed form active, IsSystemShortCut keeps the value the caller passed in.
  if (dynamic_cast<qxfw::TNewRootForm*>(Screen ? Screen->ActiveForm() : nullptr)) return;
  // Clipboard keys stay with the edit boxes of tool windows.
  const std::string Text = ShortCutToText(ShortCut);
  // In other windows every shortcut except these three belongs to the system: Ctrl+Z gives true,
  // Ctrl+C gives false. The test compares the text that ShortCutToText makes, so the spelling must
  // match it exactly.
  IsSystemShortCut = Text != "Ctrl+C" && Text != "Ctrl+V" && Text != "Ctrl+X";
}

// Rewrites the inspector's list of components in place. The new entries are collected first,
// because they are made from the strings and objects of the very list that is cleared afterwards.
void TQX20SystemForm::QXObjInspector1ShowComponentList(TObject*, TStrings* ComponentList) {
  std::vector<std::pair<std::string, TObject*>> Entries;
  for (int i = 0; i < ComponentList->Count(); ++i) {
    TObject* Object = ComponentList->Objects(i);
    auto* Component = dynamic_cast<TComponent*>(Object);
    if (!Component) {
      // An object that is not a component keeps its text unchanged.
      Entries.emplace_back(ComponentList->Strings(i), Object);
      continue;
    }
    // Containers and classes marked as hidden from the inspector drop out of the list here.
    if (dynamic_cast<qxfw::TRTContainer*>(Component) || qxfw::IsInspectorHiddenClass(Component->ClassType())) continue;
    std::string Name, Text;
    if (auto* Form = dynamic_cast<qxfw::TNewRootForm*>(Component)) {
      Name = Form->StoreName();
      Text = DesignedCaptionOf(Form);
    } else {
      Name = Component->Name();
      Text = CaptionOf(Component);
    }
    // A component Button1 with the caption OK becomes "Button1: 'OK'"; without a caption its class
    // title stands in brackets instead of the quoted text.
    Entries.emplace_back(Name + ": " + (Text.empty() ? "[" + qxinsp::GetClassTitle(Component) + "]" : "'" + Text + "'"),
                         Object);
  }
  ComponentList->BeginUpdate();
  ComponentList->Clear();
  // Each object is added again beside its new text, so an entry still leads to the same component.
  for (auto& [Text, Object] : Entries) ComponentList->AddObject(Text, Object);
  ComponentList->EndUpdate();
}

// ---- Commands of the main window ----

void PropertyManagerCommand(TObject*) {
  qxinsp::ShowPropertyInfoManager();
  // The inspector is refreshed once the manager call has returned, provided there is a main window
  // with a designer link.
  if (TQX20SystemForm* Window = QX20SystemForm(); Window && Window->QXBuilder1())
    Window->QXBuilder1()->RefreshInspector();
}

void TabOrderCommand(TObject*) {
  TQX20SystemForm* Window = QX20SystemForm();
  IQXDesignerLink* Builder = Window ? Window->QXBuilder1() : nullptr;
  if (!Builder) return;
  // If the designer reports a control whose tab order is being edited, that control gets the
  // message with 0 and nothing new begins. Otherwise the message goes out with 1, to the form when
  // nothing is selected, or else to the first selected control.
  if (TWinControl* Edited = Builder->TabOrderControl()) {
    // The message is posted, not sent, so it is handled after this menu command has finished.
    PostMessage(Edited->Handle(), QXM_TABORDER, 0, 0);
    return;
  }
  TForm* Form = qxfw::FindVisibleDesignedForm();
  // The list does not own its entries; destroying it at the end leaves the selected components
  // alive.
  TComponentList Selection(false);
  if (!Form || !Builder->GetSelection(Form, &Selection)) return;
  if (Selection.Count() == 0) {
    PostMessage(Form->Handle(), QXM_TABORDER, 1, 0);
    return;
  }
  // Only the first selected component counts. If it has no window of its own, the command does
  // nothing.
  if (auto* Control = dynamic_cast<TWinControl*>(Selection.Items(0)))
    PostMessage(Control->Handle(), QXM_TABORDER, 1, 0);
}

namespace {
// Registers this file's commands during static initialization, so they are known by the time the
// window's constructor calls BindCommands.
struct MainWindowInit {
  MainWindowInit() {
    qxfw::RegisterMenuCommand("menuViewPropertyManager", "", PropertyManagerCommand);
    qxfw::RegisterMenuCommand("menuEditTabOrder", "", TabOrderCommand);
    qxfw::RegisterMenuCommand("menuHelpContents", "", HelpContents);
  }
} mainWindowInit;
} // namespace

} // namespace qxshell
