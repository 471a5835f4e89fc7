#include "product/systembar.h"

#include "rtl/sysutils.h"
#include "ui/buttons.h" // platform/ui
#include "kit/compal.h"
#include "kit/rtmain.h"
#include "kit/rtsystem.h"
#include "kit/rttoolbar.h"
#include "qxfw/qxenvset.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxprjoptions.h"
#include "qxfw/qxsystem.h"

namespace qxproduct {

QX_IMPLEMENT_CLASS(TQXSystem, "QXSysBar")

const TProductButton kProductButtons[9] = {
    {163, "menuEnvMenuAutoDrop", "MFIXTOOLBAR"},
    {164, "menuEditCopy", "MCOPY"},
    {165, "menuEditPaste", "MPASTE"},
    {166, "menuEditCut", "MCUT"},
    {167, "menuViewObjectInspector", "MOBJECTINSPECTOR"},
    {168, "menuViewProgramEdirot", "MEDIT"},
    {169, "menuRunRun", "MRUN"},
    {170, "menuRunDebugRun", "MDEBUGRUN"},
    {171, "menuRunCompile", "MCOMPILE"},
};

namespace {

TQXSystem* gCurrent = nullptr;
bool gSystemFormClosed = false;

constexpr unsigned kPositionFlags = 7; // left, top and width

} // namespace

TQXSystem* CurrentQXSystem() { return gCurrent; }
void ResetSystemFormClosed() { gSystemFormClosed = false; }

// The system window's messages: its position is recorded before the window
// goes and restored when it is made again; a maximised window records it.
class TQXSystem::TFormHook : public TControlHook {
 public:
  void HookMessage(TControl* Control, TMessage& Message, const std::function<void(TMessage&)>& Next) override {
    if (Message.Msg == WM_DESTROY) qxfw::CloseWindowPosition(kSystemWindowPositionId, Control);
    Next(Message);
    if (Message.Msg == WM_CREATE)
      qxfw::RestoreWindowPosition(kSystemWindowPositionId, Control, false, kPositionFlags);
    else if (Message.Msg == WM_SIZE && Message.WParam == SIZE_MAXIMIZED)
      qxfw::SaveWindowPosition(kSystemWindowPositionId, Control);
  }
};

TQXSystem::TQXSystem(TComponent* AOwner) : TComponent(AOwner) {
  if (gCurrent) throw Exception("Only one TQXSystem object can be created!");
  gCurrent = this;
}

TQXSystem::~TQXSystem() {
  Detach(true);
  if (gCurrent == this) gCurrent = nullptr;
}

void TQXSystem::Attach(qxkit::TRTSystem* System) {
  if (!System || !System->Window()) return;
  if (FForm) Detach(false);
  FArranged = false;
  FSystem = System;
  FForm = System->Window();
  FSystem->FreeNotification(this);
  if (qxfw::TQXEnvironment* env = qxfw::GetEnvironment()) {
    FForm->Font()->SetName(env->SysFont().GetName());
    FForm->Font()->SetCharset(env->SysFont().GetCharset());
    FForm->SetHelpFile(env->HelpFile);
  }
  FForm->FreeNotification(this);
  FHook = std::make_unique<TFormHook>();
  FForm->AddHook(FHook.get());
  qxfw::RestoreWindowPosition(kSystemWindowPositionId, FForm, false, kPositionFlags);
  FPreviousClose = FForm->OnClose;
  FForm->OnClose = TCloseEvent::Bind<&TQXSystem::SystemFormClose>(this);
  if (qxkit::TRTToolBar* bar = GetToolBar()) bar->SetBarDataFileName("#####");
  if (FMenu) {
    FSystem->SetMenu(FMenu);
    SyncEnvironmentItems(nullptr);
  }
  SetAutoScrHide(FAutoScrHide);
  SetStayOnTop(FStayOnTop);
  SetToolBarVisible(FToolBarVisible);
  FSystem->SetShowForm(FVisible);
  if (OnCreate) OnCreate(this);
}

void TQXSystem::Detach(bool Destroying) {
  if (!FForm) return;
  if (Destroying) qxfw::CloseWindowPosition(kSystemWindowPositionId, FForm);
  FForm->OnClose = FPreviousClose;
  if (FHook) FForm->RemoveHook(FHook.get());
  FHook.reset();
  FForm->RemoveFreeNotification(this);
  if (qxkit::TRTComponentPalette* palette = FForm->SysPalette; palette && FArranged)
    palette->OnChange = FPreviousPageChange;
  if (FSystem) FSystem->RemoveFreeNotification(this);
  FForm = nullptr;
  FSystem = nullptr;
  FAutoDropButton = nullptr;
}

void TQXSystem::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FForm) {
    // The window goes: nothing of it is touched any more.
    FHook.reset();
    FForm = nullptr;
    FAutoDropButton = nullptr;
  }
  if (AComponent == FSystem) {
    FSystem = nullptr;
    FForm = nullptr;
    FHook.reset();
    FAutoDropButton = nullptr;
  }
  if (AComponent == FMenu) FMenu = nullptr;
}

TMenuItem* TQXSystem::FindMenuItem(const std::string& Name) const {
  return FSystem ? qxfw::FindSystemMenuItem(FSystem, Name) : nullptr;
}

qxkit::TRTToolBar* TQXSystem::GetToolBar() const { return FSystem ? FSystem->GetToolBar() : nullptr; }

bool TQXSystem::Visible() const { return FSystem ? FSystem->ShowForm : FVisible; }

void TQXSystem::SetVisible(bool Value) {
  FVisible = Value;
  if (auto* builder = dynamic_cast<qxkit::TFramix*>(qxfw::CurrentBuilder())) builder->SetShowSystemForm(Value);
}

bool TQXSystem::AutoScrHide() const { return FSystem ? FSystem->AutoScrHide : FAutoScrHide; }

void TQXSystem::SetAutoScrHide(bool Value) {
  FAutoScrHide = Value;
  if (FSystem) FSystem->SetAutoScrHide(Value);
}

bool TQXSystem::StayOnTop() const { return FForm ? FForm->FormStyle() == fsStayOnTop : FStayOnTop; }

void TQXSystem::SetStayOnTop(bool Value) {
  FStayOnTop = Value;
  if (FForm) FForm->SetFormStyle(Value ? fsStayOnTop : fsNormal);
}

TMainMenu* TQXSystem::Menu() const { return FSystem ? FSystem->GetMenu() : FMenu; }

void TQXSystem::SetMenu(TMainMenu* Value) {
  if (FMenu) FMenu->RemoveFreeNotification(this);
  FMenu = Value;
  if (FMenu) FMenu->FreeNotification(this);
  if (FSystem) {
    FSystem->SetMenu(Value);
    SyncEnvironmentItems(nullptr);
  }
}

void TQXSystem::SetButtonFlat(bool Value) {
  FButtonFlat = Value;
  ApplyButtonFlat();
}

// Every speed button placed directly on the tool bar, and every grouped one
// placed directly on the palette.
void TQXSystem::ApplyButtonFlat() {
  if (!FForm) return;
  if (qxkit::TRTToolBar* bar = GetToolBar())
    for (int i = 0; i < bar->ControlCount(); ++i)
      if (auto* b = dynamic_cast<TSpeedButton*>(bar->Controls(i))) b->SetFlat(FButtonFlat);
  if (qxkit::TRTComponentPalette* palette = FForm->SysPalette)
    for (int i = 0; i < palette->ControlCount(); ++i)
      if (auto* b = dynamic_cast<TSpeedButton*>(palette->Controls(i)); b && b->GroupIndex() != 0)
        b->SetFlat(FButtonFlat);
}

void TQXSystem::SetToolBarVisible(bool Value) {
  FToolBarVisible = Value;
  if (FSystem) FSystem->ShowToolBar(Value);
}

void TQXSystem::SyncEnvironmentItems(qxfw::TQXEnvironment* Environment) {
  if (!FSystem || !FSystem->GetMenu()) return;
  qxfw::TQXEnvironment* env = Environment ? Environment : qxfw::GetEnvironment();
  if (!env) return;
  if (TMenuItem* item = FindMenuItem("menuEnvStayOnTop")) item->SetChecked(env->StayOnTop);
  if (TMenuItem* item = FindMenuItem("menuEnvMenuAutoDrop")) item->SetChecked(env->MenuAutoDrop);
  if (FAutoDropButton) FAutoDropButton->SetDown(!env->MenuAutoDrop);
}

void TQXSystem::SystemFormClose(TObject*, TCloseAction& Action) {
  // The first close of a process run closes the main window instead.
  if (gSystemFormClosed) return;
  gSystemFormClosed = true;
  if (TCustomForm* main = Application ? Application->MainForm() : nullptr) {
    SendMessage(main->Handle(), WM_CLOSE, 0, 0);
    Action = caNone;
  }
}

void TQXSystem::PaletteChange(TObject* Sender) {
  if (FPreviousPageChange) FPreviousPageChange(Sender);
  ApplyButtonFlat();
}

void TQXSystem::StateChanged(uint8_t, uint8_t NewState, int Phase) {
  if (Phase != 1 || !FForm) return;
  if (!FArranged && (NewState == qxfw::ssDesign || NewState == qxfw::ssMove)) {
    FArranged = true;
    ApplyButtonFlat();
    if (qxkit::TRTComponentPalette* palette = FForm->SysPalette) {
      FPreviousPageChange = palette->OnChange;
      palette->OnChange = TNotifyEvent::Bind<&TQXSystem::PaletteChange>(this);
    }
    if (FForm->HandleAllocated()) PostMessage(FForm->Handle(), WM_SIZE, SIZE_RESTORED, 0);
  }
  if (!FToolBarBuilt && NewState != qxfw::ssRun && FForm->Visible()) BuildProductToolBar();
}

void TQXSystem::BuildProductToolBar() {
  qxkit::TRTToolBar* bar = GetToolBar();
  if (!FForm || !bar) return;
  FToolBarBuilt = true;
  FForm->SetBorderStyle(bsSizeable);
  FForm->SetCaption(kSystemBarCaption);
  std::vector<std::string> groups;
  for (int i = 0; i < bar->GroupCount(); ++i) groups.push_back(bar->GetGroupName(i));
  for (const std::string& g : groups)
    if (!g.empty()) bar->RemoveGroup(g);
  bar->SetAutoList(false);
  const std::string autoDropHint = qxfw::MsgText(101, 163);
  for (const TProductButton& row : kProductButtons) {
    TMenuItem* item = FindMenuItem(row.MenuItem);
    if (!item) continue;
    const std::string group = item->Parent() ? item->Parent()->Name() : std::string();
    qxkit::TToolBarBtn* button = bar->AddButton(group, qxfw::MsgText(101, row.Hint), row.Glyph);
    if (button) button->OnClick = item->OnClick;
  }
  // Two rows: even positions on top, odd ones below at the same place.
  const int size = bar->BtnsSize();
  int x = 5 - size;
  for (int i = 0; i < bar->ControlCount(); ++i) {
    auto* button = dynamic_cast<qxkit::TToolBarBtn*>(bar->Controls(i));
    if (!button) continue;
    if (i % 2 == 0) {
      x += size;
      button->SetBounds(x, 5, size, size);
    } else {
      button->SetBounds(x, 5 + size, size, size);
    }
    if (button->Hint() == autoDropHint) {
      FAutoDropButton = button;
      button->SetNumGlyphs(4);
      button->SetAllowAllUp(true);
      button->SetGroupIndex(100);
      button->SetDown(!AutoScrHide());
    }
  }
  bar->SetWidth(x + size + 5);
  FForm->PlaceSplitter();
  FForm->ArrangeBars();
  ApplyButtonFlat();
}

void TQXSystem::EnvironmentChanged(qxfw::TQXEnvironment* Environment) {
  if (!Environment) return;
  SetStayOnTop(Environment->StayOnTop);
  SetAutoScrHide(Environment->MenuAutoDrop);
  SyncEnvironmentItems(Environment);
  if (FForm) {
    FForm->Font()->SetName(Environment->SysFont().GetName());
    FForm->Font()->SetCharset(Environment->SysFont().GetCharset());
  }
}

namespace {

void ToggleStayOnTop(TObject*) {
  if (qxfw::TQXEnvironment* env = qxfw::GetEnvironment()) env->SetStayOnTop(!env->StayOnTop);
}

void ToggleMenuAutoDrop(TObject*) {
  if (qxfw::TQXEnvironment* env = qxfw::GetEnvironment()) env->SetMenuAutoDrop(!env->MenuAutoDrop);
}

struct SystemBarInit {
  SystemBarInit() {
    qxfw::SystemHooks().SystemWindowVisible = [](bool On) {
      if (gCurrent) gCurrent->SetVisible(On);
    };
    qxfw::RegisterEnvironmentChangeProc([](qxfw::TQXEnvironment* Environment) {
      if (gCurrent) gCurrent->EnvironmentChanged(Environment);
    });
    qxfw::RegisterStateChangeProc([](uint8_t OldState, uint8_t NewState, int Phase) {
      if (gCurrent) gCurrent->StateChanged(OldState, NewState, Phase);
    });
    qxfw::RegisterMenuCommand("menuEnvStayOnTop", "", ToggleStayOnTop);
    qxfw::RegisterMenuCommand("menuEnvMenuAutoDrop", "", ToggleMenuAutoDrop);
  }
} systemBarInit;

} // namespace

} // namespace qxproduct
