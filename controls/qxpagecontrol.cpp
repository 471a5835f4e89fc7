// The family's page control with its sheets, the page title editors, and the
// page changes with their command-language texts.
#include "controls/qxpagecontrol.h"

#include <algorithm>

#include "forms/qxforms.h"
#include "forms/vpageedit.h"
#include "qxfw/qxsystem.h"
#include "ui/forms.h"

namespace qxcontrols {

// ---- TQXTabSheet ---------------------------------------------------------------------------------

struct TPageControlMessages {
  static void Ensure() {
    static const bool done = (Register(), true);
    (void)done;
  }
  static void Register() {
    // A sheet's caption is its tab's.
    TControl::RegisterMessageHandler(TQXTabSheet::StaticClass(), CM_TEXTCHANGED, [](TControl* c, TMessage& m) {
      c->DispatchInherited(TQXTabSheet::StaticClass(), m);
      auto* sheet = static_cast<TQXTabSheet*>(c);
      if (sheet->FTabShowing) sheet->FPageControl->Tabs()->Put(sheet->VisibleTabIndex(), sheet->Caption());
    });
    // Ctrl+Tab steps through the pages while the focus is on the control or inside it.
    TControl::RegisterMessageHandler(TQXPageControl::StaticClass(), CM_DIALOGKEY, [](TControl* c, TMessage& m) {
      auto* pc = static_cast<TQXPageControl*>(c);
      TCustomForm* form = GetParentForm(pc);
      TWinControl* focused = form ? form->ActiveControl() : nullptr;
      const bool inside = focused && (focused == pc || pc->ContainsControl(focused));
      if (m.WParam == VK_TAB && GetKeyState(VK_CONTROL) < 0 && inside) {
        pc->SelectNextPage(GetKeyState(VK_SHIFT) >= 0);
        m.Result = 1;
        return;
      }
      c->DispatchInherited(TQXPageControl::StaticClass(), m);
    });
  }
};

TQXTabSheet::TQXTabSheet(TComponent* AOwner) : TCustomControl(AOwner) {
  ControlStyle << csAcceptsControls;
  FAlign = alClient;
  FVisible = false;
  TPageControlMessages::Ensure();
}

void TQXTabSheet::BeforeDestruction() {
  Leave();
  TCustomControl::BeforeDestruction();
}

void TQXTabSheet::SetParent(TWinControl* AParent) {
  TCustomControl::SetParent(AParent);
  // A sheet put on a page control (as reading a form does) joins it; taken off, it leaves.
  auto* pc = dynamic_cast<TQXPageControl*>(AParent);
  if (pc == FPageControl) return;
  Leave();
  if (pc) Join(pc);
}

void TQXTabSheet::SetPageControl(TQXPageControl* V) {
  if (V == FPageControl) return;
  SetParent(V);
}

void TQXTabSheet::Join(TQXPageControl* V) {
  V->InsertSheet(this);
  FPageControl = V;
  UpdateTabShowing();
}

void TQXTabSheet::Leave() {
  TQXPageControl* pc = FPageControl;
  if (!pc) return;
  if (pc->FActivePage == this) pc->SetActivePage(nullptr);
  SetTabShowing(false);
  FPageControl = nullptr;
  pc->RemoveSheet(this);
}

int TQXTabSheet::PageIndex() const {
  if (!FPageControl) return -1;
  const auto& p = FPageControl->FPageList;
  return int(std::find(p.begin(), p.end(), this) - p.begin());
}

void TQXTabSheet::SetPageIndex(int V) {
  if (!FPageControl) return;
  auto& p = FPageControl->FPageList;
  const int last = int(p.size()) - 1;
  if (V < 0 || V > last)
    throw EListError(std::to_string(V) + " is an invalid PageIndex value.  PageIndex must be between 0 and " +
                     std::to_string(last));
  const int oldTab = VisibleTabIndex();
  p.erase(p.begin() + PageIndex());
  p.insert(p.begin() + V, this);
  const int newTab = VisibleTabIndex();
  if (FTabShowing && oldTab != newTab) FPageControl->Tabs()->Move(oldTab, newTab);
}

int TQXTabSheet::VisibleTabIndex() const {
  if (!FTabShowing) return -1;
  int n = 0;
  for (TQXTabSheet* s : FPageControl->FPageList) {
    if (s == this) return n;
    if (s->FTabShowing) ++n;
  }
  return -1;
}

void TQXTabSheet::SetTabVisible(bool V) {
  if (V == FTabVisible) return;
  FTabVisible = V;
  UpdateTabShowing();
}

void TQXTabSheet::UpdateTabShowing() { SetTabShowing(FPageControl && FTabVisible); }

void TQXTabSheet::SetTabShowing(bool V) {
  if (V == FTabShowing) return;
  if (V) {
    FTabShowing = true;
    FPageControl->Tabs()->InsertObject(VisibleTabIndex(), Caption(), this);
    FPageControl->SyncActivePage();
  } else {
    FPageControl->Tabs()->Delete(VisibleTabIndex());
    FPageControl->SyncActivePage();
    FTabShowing = false;
  }
}

void TQXTabSheet::Paint() {
  Canvas()->Brush().SetColor(Color());
  Canvas()->FillRect(ClientRect());
}

QX_BEGIN_CLASS(TQXTabSheet, "QXPageControl")
PublishInherited(b, "Caption", &TControl::Caption, &TControl::SetCaption).Type(&TypeInfo_TCaption);
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
PublishInherited(b, "Font", &TControl::Font, &TControl::SetFont).Stored(&TControl::IsFontStored);
PublishInherited(b, "Height", &TControl::Height, &TControl::SetHeight).Stored(false);
PublishInherited(b, "Left", &TControl::Left, &TControl::SetLeft).Stored(false);
b.Property("PageIndex", &TQXTabSheet::PageIndex, &TQXTabSheet::SetPageIndex).Stored(false);
PublishInherited(b, "ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
b.Property("TabVisible", &TQXTabSheet::TabVisible, &TQXTabSheet::SetTabVisible).Default(true);
PublishInherited(b, "Top", &TControl::Top, &TControl::SetTop).Stored(false);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Stored(false);
PublishInherited(b, "Width", &TControl::Width, &TControl::SetWidth).Stored(false);
PublishEvent(b, "OnDragDrop", &TControl::OnDragDrop);
PublishEvent(b, "OnDragOver", &TControl::OnDragOver);
PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
PublishEvent(b, "OnExit", &TWinControl::OnExit);
PublishEvent(b, "OnMouseDown", &TControl::OnMouseDown);
PublishEvent(b, "OnMouseMove", &TControl::OnMouseMove);
PublishEvent(b, "OnMouseUp", &TControl::OnMouseUp);
QX_END_CLASS(TQXTabSheet)

// ---- TQXPageControl ------------------------------------------------------------------------------

TQXPageControl::TQXPageControl(TComponent* AOwner)
    : TQXCustomTabControl(AOwner), FPagesText(std::make_unique<TStringList>()) {
  ControlStyle << csOpaque << csDoubleClicks;
  FPageChanging = new qxhost::TQXMacroObject(this);
  FPageChanged = new qxhost::TQXMacroObject(this);
  TPageControlMessages::Ensure();
}

TQXPageControl::~TQXPageControl() {
  delete FPageChanging;
  delete FPageChanged;
}

void TQXPageControl::BeforeDestruction() {
  for (TQXTabSheet* s : FPageList) {
    s->FPageControl = nullptr;
    s->FTabShowing = false;
  }
  FPageList.clear();
  FActivePage = nullptr;
  TQXCustomTabControl::BeforeDestruction();
}

TQXTabSheet* TQXPageControl::Page(int Index) const {
  if (Index < 0 || Index >= PageCount()) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return FPageList[size_t(Index)];
}

void TQXPageControl::InsertSheet(TQXTabSheet* Page) { FPageList.push_back(Page); }

void TQXPageControl::RemoveSheet(TQXTabSheet* Page) {
  FPageList.erase(std::remove(FPageList.begin(), FPageList.end(), Page), FPageList.end());
}

void TQXPageControl::SetActivePage(TQXTabSheet* Page) {
  if (Page && Page->FPageControl != this) return;
  SwitchActivePage(Page);
  if (!Page)
    SetTabIndex(-1);
  else if (Page == FActivePage)
    SetTabIndex(Page->VisibleTabIndex());
}

void TQXPageControl::SwitchActivePage(TQXTabSheet* Page) {
  if (Page == FActivePage) return;
  // A form being read runs no texts: its pages come as they are read.
  const bool quiet = FQuiet || ComponentState().Contains(csLoading);
  if (!quiet) FPageChanging->Execute();
  // PageChanged runs however the change ends.
  struct TAfter {
    qxhost::TQXMacroObject* macro;
    ~TAfter() noexcept(false) {
      if (!macro) return;
      if (std::uncaught_exceptions() == 0)
        macro->Execute();
      else
        try {
          macro->Execute();
        } catch (...) {}
    }
  } after{quiet ? nullptr : FPageChanged};
  TCustomForm* form = GetParentForm(this);
  if (form && FActivePage && form->ActiveControl() && FActivePage->ContainsControl(form->ActiveControl())) {
    form->SetActiveControl(FActivePage);
    if (form->ActiveControl() != FActivePage) {
      // The focus would not leave: the old page stays.
      SetTabIndex(FActivePage->VisibleTabIndex());
      return;
    }
  }
  if (Page) {
    Page->BringToFront();
    Page->SetVisible(true);
    if (form && FActivePage && form->ActiveControl() == FActivePage) {
      if (Page->CanFocus())
        form->SetActiveControl(Page);
      else
        form->SetActiveControl(this);
    }
  }
  TQXTabSheet* old = FActivePage;
  if (old) old->SetVisible(false);
  FActivePage = Page;
  if (form && Page && form->ActiveControl() == Page) Page->SelectNext(nullptr, true, true);
}

void TQXPageControl::SyncActivePage() {
  const int t = TabIndex();
  if (t >= 0) SetActivePage(static_cast<TQXTabSheet*>(Tabs()->Objects(t)));
}

void TQXPageControl::SetPageIndex(int V) {
  // The stored page is chosen once the pages are read.
  if (ComponentState().Contains(csLoading)) {
    FLoadedPageIndex = V;
    return;
  }
  SetActivePage(V != -1 && V >= 0 && V < PageCount() ? FPageList[size_t(V)] : nullptr);
}

TStrings* TQXPageControl::Pages() const {
  FPagesText->Clear();
  for (TQXTabSheet* s : FPageList) FPagesText->Add(s->Caption());
  return FPagesText.get();
}

void TQXPageControl::DesignModified() {
  if (!ComponentState().Contains(csDesigning)) return;
  TCustomForm* form = GetParentForm(this);
  if (form && form->Designer()) form->Designer()->Modified();
}

void TQXPageControl::SetPages(TStrings* L) {
  const int previous = PageIndex();
  // The page to end on is chosen however the writing ends.
  struct TFinally {
    TQXPageControl* pc;
    int p;
    ~TFinally() noexcept(false) {
      if (std::uncaught_exceptions() == 0) {
        Choose();
        return;
      }
      try {
        Choose();
      } catch (...) {}
    }
    void Choose() {
      pc->SetPageIndex(pc->PageCount() - 1);
      // Page 0 stays page 0.
      if (p >= 0 && p < pc->PageCount() - 1) pc->SetPageIndex(p);
    }
  } end{this, previous};
  if (L->Count() == 0) L->Add("Default");
  if (L->Count() < PageCount()) {
    for (int i = PageCount() - 1; i >= 0; --i) {
      if (i < L->Count())
        FPageList[size_t(i)]->SetCaption(L->Get(i));
      else
        FPageList[size_t(i)]->Free();
    }
    return;
  }
  for (int i = 0; i < L->Count(); ++i) {
    if (i < PageCount()) {
      FPageList[size_t(i)]->SetCaption(L->Get(i));
      continue;
    }
    auto* sheet = new TQXTabSheet(this);
    sheet->SetPageControl(this);
    sheet->SetCaption(L->Get(i));
    if (dynamic_cast<qxforms::TQXCustomForm*>(GetParentForm(this))) DesignModified();
  }
}

TQXTabSheet* TQXPageControl::FindNextPage(TQXTabSheet* CurPage, bool GoForward, bool CheckTabVisible) const {
  const int n = PageCount();
  if (n == 0) return nullptr;
  auto it = std::find(FPageList.begin(), FPageList.end(), CurPage);
  int i = it == FPageList.end() ? (GoForward ? n - 1 : 0) : int(it - FPageList.begin());
  for (int k = 0; k < n; ++k) {
    i = GoForward ? (i + 1) % n : (i + n - 1) % n;
    TQXTabSheet* s = FPageList[size_t(i)];
    if (!CheckTabVisible || s->TabShowing()) return s;
  }
  return nullptr;
}

void TQXPageControl::SelectNextPage(bool GoForward) {
  TQXTabSheet* p = FindNextPage(FActivePage, GoForward, true);
  if (!p || p == FActivePage || !CanChange()) return;
  SetTabIndex(p->VisibleTabIndex());
  Change();
}

void TQXPageControl::Change() {
  SyncActivePage();
  DesignModified();
  TQXCustomTabControl::Change();
}

void TQXPageControl::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  for (TQXTabSheet* s : std::vector<TQXTabSheet*>(FPageList)) Proc(s);
}

void TQXPageControl::Loaded() {
  TQXCustomTabControl::Loaded();
  if (FLoadedPageIndex) {
    FQuiet = true;
    try {
      SetPageIndex(*FLoadedPageIndex);
    } catch (...) {
      FQuiet = false;
      throw;
    }
    FQuiet = false;
    FLoadedPageIndex.reset();
  }
  for (TQXTabSheet* s : FPageList) s->SetVisible(s == FActivePage);
}

// Around every switch the active page is left and selected again, so that both
// texts run for leaving and for coming back.
void TQXPageControl::StateChange(int) {
  const int p = PageIndex();
  SetPageIndex(-1);
  SetPageIndex(p < 0 ? 0 : p);
}

void TQXPageControl::DefaultHandler(TMessage& M) {
  if (M.Msg == CM_CONTROLLISTCHANGE && M.LParam && ComponentState().Contains(csDesigning) &&
      !ComponentState().Contains(csLoading) && !ComponentState().Contains(csReading)) {
    auto* control = reinterpret_cast<TControl*>(M.WParam);
    if (!dynamic_cast<TQXTabSheet*>(control)) PostMessage(Handle(), WM_QXREPARENTCHILD, M.WParam, M.LParam);
  } else if (M.Msg == WM_QXREPARENTCHILD) {
    TQXCustomTabControl::DefaultHandler(M);
    // Only a control that is still a child of the page control moves.
    TControl* control = nullptr;
    for (int i = 0; i < ControlCount(); ++i)
      if (Controls(i) == reinterpret_cast<TControl*>(M.WParam)) control = Controls(i);
    if (!control) return;
    if (PageCount() == 0) {
      TStringList first;
      first.Add("Default");
      SetPages(&first);
      SetPageIndex(0);
    }
    if (FActivePage) control->SetParent(FActivePage);
    return;
  }
  TQXCustomTabControl::DefaultHandler(M);
}

// ---- Editors -------------------------------------------------------------------------------------

namespace {

// The page title dialog over a copy of the captions, written back through Pages.
void EditPageTitles(TQXPageControl* Control) {
  TStringList titles;
  titles.Assign(Control->Pages());
  auto* dialog = new qxforms::TQXNotebookEditDlg(nullptr);
  try {
    dialog->SetPageTitles(&titles);
    dialog->ShowModal();
  } catch (...) {
    dialog->Free();
    throw;
  }
  dialog->Free();
  Control->SetPages(&titles);
  Control->Invalidate();
}

struct TEditorRegistrar {
  TEditorRegistrar() {
    RegisterComponentEditor<TQXPageControlEditor>(TQXPageControl::StaticClass());
    RegisterPropertyEditor(&TStrings::StaticClass()->TypeInfo, "TQXPageControl", "Pages",
                           [](int Count, const TPropertyEditor* Parent) {
                             return std::make_unique<TQXPageControlListProperty>(Count, Parent);
                           });
  }
} editorRegistrar;

} // namespace

void TQXPageControlEditor::Edit() {
  TQXPageControl* pc = dynamic_cast<TQXPageControl*>(Component());
  // A double click on one of its pages edits the page control's titles too.
  if (auto* sheet = dynamic_cast<TQXTabSheet*>(Component())) pc = sheet->PageControl();
  if (pc) EditPageTitles(pc);
}

void TQXPageControlListProperty::Edit() {
  if (auto* pc = dynamic_cast<TQXPageControl*>(GetComponent(0))) EditPageTitles(pc);
}

QX_BEGIN_CLASS(TQXPageControl, "QXPageControl")
b.Property("ActivePage", &TQXPageControl::ActivePage, &TQXPageControl::SetActivePage);
b.Property("PageIndex", &TQXPageControl::PageIndex, &TQXPageControl::SetPageIndex).NoDefault();
b.Property("pageChanging", &TQXPageControl::PageChanging, &TQXPageControl::SetPageChanging)
    .Stored(&TQXPageControl::IsPageChangingStored);
b.Property("PageChanged", &TQXPageControl::PageChanged, &TQXPageControl::SetPageChanged)
    .Stored(&TQXPageControl::IsPageChangedStored);
b.Property("Pages", &TQXPageControl::Pages, &TQXPageControl::SetPages).Stored(false);
PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
PublishInherited(b, "DragCursor", &TControl::DragCursor, &TControl::SetDragCursor)
    .Type(&TypeInfo_TCursor)
    .Default(crDrag);
PublishInherited(b, "DragMode", &TControl::DragMode, &TControl::SetDragMode).Default(dmManual);
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
PublishInherited(b, "Font", &TControl::Font, &TControl::SetFont).Stored(&TControl::IsFontStored);
PublishInherited(b, "HotTrack", &TCustomTabControl::HotTrack, &TCustomTabControl::SetHotTrack).Default(false);
PublishInherited(b, "MultiLine", &TCustomTabControl::MultiLine, &TCustomTabControl::SetMultiLine).Default(false);
PublishInherited(b, "ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
PublishInherited(b, "ScrollOpposite", &TCustomTabControl::ScrollOpposite, &TCustomTabControl::SetScrollOpposite)
    .Default(false);
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
PublishInherited(b, "TabHeight", &TCustomTabControl::TabHeight, &TCustomTabControl::SetTabHeight).Default(0);
PublishInherited(b, "TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
    .Type(&TypeInfo_TTabOrder)
    .Default(-1);
PublishInherited(b, "TabPosition", &TCustomTabControl::TabPosition, &TCustomTabControl::SetTabPosition).Default(tpTop);
PublishInherited(b, "TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
PublishInherited(b, "TabWidth", &TCustomTabControl::TabWidth, &TCustomTabControl::SetTabWidth).Default(0);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishEvent(b, "OnChange", &TCustomTabControl::OnChange);
PublishEvent(b, "OnChanging", &TCustomTabControl::OnChanging);
PublishEvent(b, "OnDragDrop", &TControl::OnDragDrop);
PublishEvent(b, "OnDragOver", &TControl::OnDragOver);
PublishEvent(b, "OnEndDrag", &TControl::OnEndDrag);
PublishEvent(b, "OnStartDrag", &TControl::OnStartDrag);
PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
PublishEvent(b, "OnExit", &TWinControl::OnExit);
PublishEvent(b, "OnMouseDown", &TControl::OnMouseDown);
PublishEvent(b, "OnMouseMove", &TControl::OnMouseMove);
PublishEvent(b, "OnMouseUp", &TControl::OnMouseUp);
QX_END_CLASS(TQXPageControl)

} // namespace qxcontrols
