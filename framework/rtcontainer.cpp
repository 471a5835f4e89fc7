#include "qxfw/rtcontainer.h"

#include "ui/forms.h"    // platform/ui
#include "ui/graphics.h" // platform/ui
#include "qxfw/qxstrlist.h"
#include "rtl/filer.h"

namespace qxfw {

QX_IMPLEMENT_CLASS(TRTContainer, "RTContainer")
QX_IMPLEMENT_CLASS(TRTCompContainer, "RTContainer")
QX_IMPLEMENT_CLASS(TContainerLabel, "RTContainer")
QX_IMPLEMENT_CLASS(TRTContainerList, "RTContainer")
QX_IMPLEMENT_CLASS(TRTDMPanel, "RTContainer")
QX_IMPLEMENT_CLASS(TRTDataModuleForm, "RTContainer")

namespace {
constexpr int kContainerSize = 28;

bool IsDestroying(const TComponent* c) { return c && c->ComponentState().Contains(csDestroying); }
} // namespace

// ---- Containers ----

TRTContainer::TRTContainer(TComponent* AOwner) : TCustomControl(AOwner) {}

TRTContainer::~TRTContainer() {
  if (FCaptionLabel) {
    TContainerLabel* label = FCaptionLabel;
    FCaptionLabel = nullptr;
    label->Free();
  }
  // Deleting a container on a live surface deletes the component it stands for.
  TComponent* c = FComponent;
  FComponent = nullptr;
  if (c && !IsDestroying(c) && Parent() && !IsDestroying(Parent())) {
    c->RemoveFreeNotification(this);
    c->Free();
  } else if (c) {
    c->RemoveFreeNotification(this);
  }
}

void TRTContainer::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (TrackDesignPos && FComponent) FComponent->SetDesignInfo(PointToLong(TPoint{Left(), Top()}));
  if (FCaptionLabel)
    FCaptionLabel->SetBounds(Left() + kContainerSize / 2 - FCaptionLabel->Width() / 2, Top() + Height() + 2,
                             FCaptionLabel->Width(), FCaptionLabel->Height());
}

void TRTContainer::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FCaptionLabel) FCaptionLabel = nullptr;
  if (AComponent == FComponent) {
    FComponent = nullptr;
    // The form designer removes a container whose component is gone.
    if (!IsDestroying(this) && Parent() && !IsDestroying(Parent())) PostMessage(Handle(), WM_CLOSE, 0, 0);
  }
}

TRTCompContainer::TRTCompContainer(TComponent* AOwner) : TRTContainer(AOwner), FGlyph(std::make_unique<TBitmap>()) {
  SetBounds(20, 20, kContainerSize, kContainerSize);
  SetShowHint(true);
  Canvas()->Brush().SetColor(clGray);
  Canvas()->Pen().SetColor(clBlack);
  Canvas()->Pen().SetWidth(2);
  SetVisible(true);
}

TRTCompContainer::~TRTCompContainer() = default;

void TRTCompContainer::SetComponent(TComponent* C) {
  if (FComponent) FComponent->RemoveFreeNotification(this);
  FComponent = C;
  if (!C) return;
  C->FreeNotification(this);
  std::string name = C->ClassName();
  FGlyph = std::make_unique<TBitmap>();
  LoadComponentGlyph(name, "$" + C->ClassName(), FGlyph.get());
  if (FShowCaption && FCaptionLabel) {
    FCaptionLabel->SetParent(Parent());
    FCaptionLabel->SetCaption(C->Name());
  }
  if (TrackDesignPos) C->SetDesignInfo(PointToLong(TPoint{Left(), Top()}));
  Invalidate();
}

void TRTCompContainer::Paint() {
  if (Width() != kContainerSize || Height() != kContainerSize) SetBounds(Left(), Top(), kContainerSize, kContainerSize);
  TCanvas* c = Canvas();
  TRect r{0, 0, kContainerSize, kContainerSize};
  c->Brush().SetColor(clBtnFace);
  c->FillRect(r);
  Frame3D(c, r, clBtnHighlight, clBtnShadow, 2);
  if (!FGlyph->GetEmpty()) {
    FGlyph->SetTransparent(true);
    c->Draw((kContainerSize - FGlyph->GetWidth()) / 2, (kContainerSize - FGlyph->GetHeight()) / 2, FGlyph.get());
  }
}

// ---- Caption label ----

TContainerLabel::TContainerLabel(TComponent* AOwner) : TCustomControl(AOwner) {
  ControlStyle << csOpaque << csReplicatable;
  SetBounds(0, 0, 0, 0);
}

TContainerLabel::~TContainerLabel() {
  if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
}

void TContainerLabel::SetFocusControl(TRTContainer* C) {
  if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
  FFocusControl = C;
  if (C) C->FreeNotification(this);
}

void TContainerLabel::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

void TContainerLabel::SetAutoSize(bool V) {
  if (V == FAutoSize) return;
  FAutoSize = V;
  AdjustBounds();
}

void TContainerLabel::AdjustBounds() {
  if (!FAutoSize || ComponentState().Contains(csReading) || ComponentState().Contains(csLoading)) return;
  TCanvas* c = Canvas();
  c->Font().Assign(*Font());
  std::string text = Caption();
  if (text.empty() || text == "&") text += " ";
  TRect r{0, 0, 0, 0};
  c->DrawText(text, r, DT_EXPANDTABS | DT_CALCRECT);
  SetBounds(Left(), Top(), r.Width(), r.Height());
}

void TContainerLabel::Paint() {
  TCanvas* c = Canvas();
  TRect r = GetClientRect();
  c->Brush().SetColor(Color());
  c->Brush().SetStyle(bsSolid);
  c->FillRect(r);
  c->Brush().SetStyle(bsClear);
  c->Font().Assign(*Font());
  std::string text = Caption();
  c->DrawText(text, r, DT_EXPANDTABS | DT_LEFT);
}

void TContainerLabel::WndProc(TMessage& M) {
  if (M.Msg == CM_TEXTCHANGED || M.Msg == CM_FONTCHANGED) {
    TCustomControl::WndProc(M);
    Invalidate();
    AdjustBounds();
    if (FFocusControl)
      SetBounds(FFocusControl->Left() + FFocusControl->Width() / 2 - Width() / 2,
                FFocusControl->Top() + FFocusControl->Height() + 2, Width(), Height());
    return;
  }
  if (M.Msg >= WM_LBUTTONDOWN && M.Msg <= WM_MOUSEWHEEL && FFocusControl) {
    // A click on the caption is a click on the container.
    int16_t x = int16_t(M.LParam & 0xFFFF), y = int16_t((M.LParam >> 16) & 0xFFFF);
    x = int16_t(x + Left() - FFocusControl->Left());
    y = int16_t(y + FFocusControl->Height() + 2);
    FFocusControl->Perform(M.Msg, M.WParam, LPARAM(uint16_t(x)) | (LPARAM(uint16_t(y)) << 16));
    M.Result = 0;
    return;
  }
  TCustomControl::WndProc(M);
}

void SetContainerCaption(TRTContainer* Container, bool Show) {
  if (!Container || Show == Container->FShowCaption) return;
  if (Show) {
    auto* label = new TContainerLabel(nullptr);
    label->SetFocusControl(Container);
    Container->FCaptionLabel = label;
    label->FreeNotification(Container);
    if (Container->Parent()) label->SetParent(Container->Parent());
    if (Container->Component()) label->SetCaption(Container->Component()->Name());
  } else if (TContainerLabel* label = Container->FCaptionLabel) {
    Container->FCaptionLabel = nullptr;
    label->Free();
  }
  Container->FShowCaption = Show;
}

TRTCompContainer* CreateCompContainer(TCustomForm* Form, TComponent* Root, TPoint Position, bool ShowCaption) {
  auto* c = new TRTCompContainer(Form);
  c->SetTop(Position.Y);
  c->SetLeft(Position.X);
  try {
    c->SetParent(Form);
  } catch (...) {}
  TComponent* scope = Form && Form->FormStyle() == fsMDIChild && Application && Application->MainForm()
                          ? static_cast<TComponent*>(Application->MainForm())
                          : Root;
  std::string name;
  try {
    UniqueComponentName(scope, "TRTcontainer", name);
    c->SetName(name);
  } catch (...) {
    UniqueComponentNameFrom(scope, "TRTcontainer", Root ? Root->ComponentCount() : 0, name);
    try {
      c->SetName(name);
    } catch (...) {}
  }
  SetContainerCaption(c, ShowCaption);
  c->Show();
  return c;
}

// ---- Position list ----

TRTContainerList::~TRTContainerList() {
  for (int i = 0; i < Count(); ++i) delete SubList(i);
}

void TRTContainerList::Clear() {
  for (int i = 0; i < Count(); ++i) delete SubList(i);
  TRTStringList::Clear();
}

void TRTContainerList::AddItem(const std::string& Key, const std::string& Name, int16_t X, int16_t Y) {
  int k = IndexOf(Key);
  if (k < 0) k = AddObject(Key, nullptr);
  if (!SubList(k)) PutObject(k, new TRTStringList);
  TRTStringList* sub = SubList(k);
  int n = sub->IndexOf(Name);
  if (n < 0) n = sub->Add(Name);
  const int32_t packed = int32_t((uint32_t(uint16_t(X)) << 16) | uint16_t(Y));
  sub->PutObject(n, reinterpret_cast<TObject*>(intptr_t(packed)));
}

bool TRTContainerList::FindItem(const std::string& Key, const std::string& Name, int16_t& X, int16_t& Y) const {
  int k = IndexOf(Key);
  if (k < 0 || !SubList(k)) return false;
  int n = SubList(k)->IndexOf(Name);
  if (n < 0) return false;
  const auto packed = uint32_t(reinterpret_cast<intptr_t>(SubList(k)->GetObject(n)));
  X = int16_t(packed >> 16);
  Y = int16_t(packed & 0xFFFF);
  return true;
}

void TRTContainerList::DefineProperties(TFiler* Filer) {
  Filer->DefineProperty(
      "Containers", [this](TReader* r) { ReadContainers(r); }, [this](TWriter* w) { WriteContainers(w); }, Count() > 0);
}

void TRTContainerList::WriteContainers(TWriter* Writer) {
  Writer->WriteListBegin();
  for (int i = 0; i < Count(); ++i) {
    Writer->WriteString(Get(i));
    TRTStringList empty;
    WriteStringsList(SubList(i) ? SubList(i) : &empty, Writer, true);
  }
  Writer->WriteListEnd();
}

void TRTContainerList::ReadContainers(TReader* Reader) {
  Clear();
  Reader->ReadListBegin();
  while (!Reader->EndOfList()) {
    const std::string key = Reader->ReadString();
    auto* sub = new TRTStringList;
    try {
      ReadStringsList(sub, Reader, true);
    } catch (...) {
      delete sub;
      throw;
    }
    AddObject(key, sub);
  }
  Reader->ReadListEnd();
}

// ---- Data module surface ----

void TRTDMPanel::WndProc(TMessage& M) {
  if (M.Msg >= WM_MOUSEMOVE && M.Msg <= WM_MOUSEWHEEL && Parent()) {
    Parent()->Perform(M.Msg, M.WParam, M.LParam);
    return;
  }
  TCustomPanel::WndProc(M);
}

TRTDataModuleForm::TRTDataModuleForm(TComponent* AOwner) : TRTIDataModuleForm(AOwner) {
  FPanel = new TRTDMPanel(this);
  FPanel->SetColor(clWhite);
  FPanel->SetAlign(alClient);
  FPanel->SetParent(this);
  FConstructing = false;
}

TRTDataModuleForm::~TRTDataModuleForm() {
  if (auto* c = dynamic_cast<TControl*>(FDesignedRoot)) c->SetParent(nullptr);
  if (FDesignedRoot) FDesignedRoot->RemoveFreeNotification(this);
}

void TRTDataModuleForm::DoClose(TCloseAction& Action) {
  TRTIDataModuleForm::DoClose(Action);
  Action = caFree;
}

void TRTDataModuleForm::SetDesignedRoot(TComponent* Root) {
  if (FDesignedRoot) FDesignedRoot->RemoveFreeNotification(this);
  TRTIDataModuleForm::SetDesignedRoot(Root);
  if (Root) Root->FreeNotification(this);
  if (auto* c = dynamic_cast<TControl*>(Root)) {
    FPanel->SetAlign(alNone);
    c->SetBounds(0, 0, c->Width(), c->Height());
    FPanel->SetBoundsRect(c->BoundsRect());
    c->SetParent(FPanel);
  }
}

void TRTDataModuleForm::WndProc(TMessage& M) {
  TRTIDataModuleForm::WndProc(M);
  if (M.Msg != CM_CONTROLLISTCHANGE || FConstructing || FMoving) return;
  auto* c = reinterpret_cast<TControl*>(M.WParam);
  if (M.LParam != 0) {
    // Controls lie on the panel, never on the surface itself; the move waits
    // until the insertion is complete.
    if (c != FPanel) FPendingControl = c;
  } else if (c == FPendingControl) {
    FPendingControl = nullptr;
  }
}

void TRTDataModuleForm::ChildBoundsChanged(TControl* Child) {
  if (!FPendingControl || !Child || FMoving) {
    TRTIDataModuleForm::ChildBoundsChanged(Child);
    return;
  }
  TControl* c = FPendingControl;
  FPendingControl = nullptr;
  FMoving = true;
  try {
    c->SetParent(FPanel);
  } catch (...) {
    FMoving = false;
    throw;
  }
  FMoving = false;
}

void TRTDataModuleForm::Notification(TComponent* AComponent, TOperation Operation) {
  TRTIDataModuleForm::Notification(AComponent, Operation);
  if (Operation == opInsert && !FConstructing && FDesignedRoot && AComponent != FPanel && AComponent->Owner() == this) {
    // Components dropped on the surface belong to the root it stands for.
    RemoveComponent(AComponent);
    FDesignedRoot->InsertComponent(AComponent);
  } else if (Operation == opRemove && AComponent == FDesignedRoot) {
    FDesignedRoot = nullptr;
    Release();
  }
}

} // namespace qxfw
