// Notebook pages.
#include "ui/notebook.h"

#include <algorithm>

#include "rtl/filer.h"
#include "uiprivate.h"

// ---- TPage ---------------------------------------------------------------------------------

TPage::TPage(TComponent* AOwner) : TCustomControl(AOwner) {
  ControlStyle << csAcceptsControls;
  FVisible = false;
  FAlign = alClient;
  SetCaption("Default");
}

void TPage::BeforeDestruction() {
  if (FNotebook) FNotebook->RemovePage(this);
  TCustomControl::BeforeDestruction();
}

// A page put on a notebook by a form image joins its pages.
void TPage::SetParent(TWinControl* AParent) {
  TCustomControl::SetParent(AParent);
  auto* nb = dynamic_cast<TNotebook*>(AParent);
  if (nb && nb != FNotebook && nb->ComponentState().Contains(csReading)) nb->AddLoadedPage(this);
}

void TPage::Paint() {
  if (!ComponentState().Contains(csDesigning)) return;
  Canvas()->Pen().SetStyle(psDash);
  Canvas()->Brush().SetStyle(bsClear);
  Canvas()->Rectangle(0, 0, Width(), Height());
  Canvas()->Pen().SetStyle(psSolid);
  Canvas()->Brush().SetStyle(bsSolid);
}

QX_BEGIN_CLASS(TPage, "ExtCtrls")
PublishInherited(b, "Caption", &TControl::Caption, &TControl::SetCaption).Type(&TypeInfo_TCaption);
PublishInherited(b, "Width", &TControl::Width, &TControl::SetWidth).Stored(false);
PublishInherited(b, "Height", &TControl::Height, &TControl::SetHeight).Stored(false);
QX_END_CLASS(TPage)

// ---- The Pages list ------------------------------------------------------------------------

class TNotebookPages : public TStrings {
 public:
  explicit TNotebookPages(TNotebook* N) : FNotebook(N) {}
  int GetCount() const override { return FNotebook->PageCount(); }
  std::string Get(int Index) const override { return FNotebook->Page(Index)->Caption(); }
  TObject* GetObject(int Index) const override { return FNotebook->Page(Index); }
  void Put(int Index, const std::string& S) override { FNotebook->Page(Index)->SetCaption(S); }
  void Insert(int Index, const std::string& S) override {
    if (Index < 0 || Index > GetCount()) Error("List index out of bounds (%d)", Index);
    FNotebook->NewPage(Index, S);
  }
  void Delete(int Index) override {
    TPage* p = FNotebook->Page(Index);
    p->Free(); // leaves the notebook's list on its way out
  }
  void Clear() override {
    while (GetCount() > 0) Delete(GetCount() - 1);
  }
  void Move(int CurIndex, int NewIndex) override {
    if (CurIndex == NewIndex) return;
    TPage* p = FNotebook->Page(CurIndex);
    (void)FNotebook->Page(NewIndex);
    TPage* shown = FNotebook->FPageIndex >= 0 ? FNotebook->Page(FNotebook->FPageIndex) : nullptr;
    auto& l = FNotebook->FPageList;
    l.erase(l.begin() + CurIndex);
    l.insert(l.begin() + NewIndex, p);
    if (shown) FNotebook->FPageIndex = int(std::find(l.begin(), l.end(), shown) - l.begin());
  }

 private:
  TNotebook* FNotebook;
};

// ---- TNotebook -----------------------------------------------------------------------------

TNotebook::TNotebook(TComponent* AOwner) : TCustomControl(AOwner), FAccess(new TNotebookPages(this)) {
  ControlStyle << csAcceptsControls;
  FWidth = 150;
  FHeight = 150;
  FColor = clBtnFace;
  NewPage(0, "Default");
  ShowPage(0);
}

TNotebook::~TNotebook() = default;

void TNotebook::BeforeDestruction() {
  for (TPage* p : FPageList) p->FNotebook = nullptr;
  FPageList.clear();
  FPageIndex = -1;
  TCustomControl::BeforeDestruction();
}

TStrings* TNotebook::Pages() const { return FAccess.get(); }

void TNotebook::SetPages(TStrings* V) {
  FAccess->Clear();
  for (int i = 0; i < V->Count(); ++i) FAccess->Add(V->Get(i));
  if (!FPageList.empty()) ShowPage(0);
}

TPage* TNotebook::Page(int Index) const {
  if (Index < 0 || Index >= PageCount()) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return FPageList[size_t(Index)];
}

TPage* TNotebook::NewPage(int Index, const std::string& Caption) {
  auto* p = new TPage(this);
  p->SetCaption(Caption);
  p->FNotebook = this;
  FPageList.insert(FPageList.begin() + Index, p);
  if (FPageIndex >= Index) ++FPageIndex;
  p->SetParent(this);
  p->SetBounds(0, 0, ClientWidth(), ClientHeight());
  if (FPageIndex < 0) ShowPage(Index);
  return p;
}

void TNotebook::AddLoadedPage(TPage* P) {
  // The image's pages take the place of the page a new notebook starts with.
  if (!FLoadingPages) {
    FLoadingPages = true;
    std::vector<TPage*> old;
    old.swap(FPageList);
    FPageIndex = -1;
    for (TPage* o : old) {
      o->FNotebook = nullptr;
      o->Free();
    }
  }
  P->FNotebook = this;
  P->SetVisible(false);
  FPageList.push_back(P);
}

void TNotebook::RemovePage(TPage* P) {
  auto it = std::find(FPageList.begin(), FPageList.end(), P);
  if (it == FPageList.end()) return;
  const int index = int(it - FPageList.begin());
  FPageList.erase(it);
  P->FNotebook = nullptr;
  if (index < FPageIndex) {
    --FPageIndex;
  } else if (index == FPageIndex) {
    // The shown page went: the first page shows.
    FPageIndex = -1;
    if (!FPageList.empty() && !ComponentState().Contains(csDestroying)) ShowPage(0);
  }
}

void TNotebook::ShowPage(int Index) {
  TPage* next = FPageList[size_t(Index)];
  next->BringToFront();
  next->SetAlign(alClient);
  next->SetVisible(true);
  for (TPage* p : FPageList)
    if (p != next) p->SetVisible(false);
  FPageIndex = Index;
}

void TNotebook::SetPageIndex(int V) {
  if (ComponentState().Contains(csLoading)) {
    FStreamedPageIndex = V;
    return;
  }
  if (V == FPageIndex || V < 0 || V >= PageCount()) return;
  TCustomForm* form = GetParentForm(this);
  // The focus does not stay on a control of a page that hides.
  if (form && form->ActiveControl() && ContainsControl(form->ActiveControl())) form->SetActiveControl(this);
  ShowPage(V);
  if (OnPageChanged) OnPageChanged(this);
}

std::string TNotebook::ActivePage() const {
  return FPageIndex >= 0 && FPageIndex < PageCount() ? FPageList[size_t(FPageIndex)]->Caption() : std::string();
}

void TNotebook::SetActivePage(const std::string& V) { SetPageIndex(FAccess->IndexOf(V)); }

void TNotebook::GetChildren(const TGetChildProc& Proc, TComponent*) {
  for (TPage* p : FPageList) Proc(p);
}

void TNotebook::Loaded() {
  TCustomControl::Loaded();
  const int wanted = FStreamedPageIndex;
  FStreamedPageIndex = 0;
  FLoadingPages = false;
  if (FPageList.empty()) {
    FPageIndex = -1;
    return;
  }
  ShowPage(wanted >= 0 && wanted < PageCount() ? wanted : 0);
}

void TNotebook::Paint() {
  if (!ComponentState().Contains(csDesigning)) return;
  Canvas()->Pen().SetStyle(psDash);
  Canvas()->Brush().SetStyle(bsClear);
  Canvas()->Rectangle(0, 0, Width(), Height());
  Canvas()->Pen().SetStyle(psSolid);
  Canvas()->Brush().SetStyle(bsSolid);
}

QX_BEGIN_CLASS(TNotebook, "ExtCtrls")
b.Property("ActivePage", &TNotebook::ActivePage, &TNotebook::SetActivePage).Stored(false);
PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
PublishInherited(b, "Color", &TControl::Color, &TControl::SetColor).Type(&TypeInfo_TColor).Default(clBtnFace);
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
PublishInherited(b, "Font", &TControl::Font, &TControl::SetFont);
b.Property("PageIndex", &TNotebook::PageIndex, &TNotebook::SetPageIndex).Default(0);
b.Property("Pages", &TNotebook::Pages, &TNotebook::SetPages).Stored(false);
PublishInherited(b, "ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(true);
PublishInherited(b, "ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
PublishInherited(b, "TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
    .Type(&TypeInfo_TTabOrder)
    .Default(-1);
PublishInherited(b, "TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(false);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishEvent(b, "OnClick", &TControl::OnClick);
PublishEvent(b, "OnDblClick", &TControl::OnDblClick);
PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
PublishEvent(b, "OnExit", &TWinControl::OnExit);
PublishEvent(b, "OnMouseDown", &TControl::OnMouseDown);
PublishEvent(b, "OnMouseMove", &TControl::OnMouseMove);
PublishEvent(b, "OnMouseUp", &TControl::OnMouseUp);
PublishEvent(b, "OnPageChanged", &TNotebook::OnPageChanged);
QX_END_CLASS(TNotebook)
