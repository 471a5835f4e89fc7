#include "product/layermanager.h"

#include <algorithm>
#include <cmath>

#include "forms/qxforms.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxsystem.h"
#include "qxfw/rtcontainer.h"
#include "kit/rtdesign.h"
#include "product/layers.h"

namespace qxproduct {

QX_IMPLEMENT_CLASS(TPicPanel, "LayerManager")
QX_IMPLEMENT_CLASS(TZubListBox, "LayerManager")
QX_IMPLEMENT_CLASS(TQXLayerManager, "LayerManager")

namespace {

constexpr int kLayerManagerSection = 156;
constexpr qxfw::TMessageRow kLayerManagerRows[] = {
    {0, "Caption", "QXLayerManager"},
    {1, "capFormName", "Form Name: %s"},
    {2, "capLockAllLayers", "Lock All Layers"},
    {3, "capAdd", "Add"},
    {4, "capDelete", "Delete"},
};
void LayerManagerRows(const qxfw::TAddMessageRow& add) {
  for (const auto& r : kLayerManagerRows) add(r.id, r.tag, r.text);
}
qxfw::TMessageSectionRegistrar layerManagerSection("LayerManager", kLayerManagerSection, LayerManagerRows);

TQXLayerManager* gManager = nullptr;

// A key: a ring and a bit on a transparent (white) ground.
void DrawKey(TBitmap* Bitmap, TColor Colour) {
  Bitmap->SetSize(14, 14);
  TCanvas* c = Bitmap->Canvas();
  c->Brush().SetColor(clWhite);
  c->FillRect(Rect(0, 0, 14, 14));
  c->Pen().SetColor(clBlack);
  c->Brush().SetColor(Colour);
  c->Ellipse(1, 1, 7, 7);
  c->Rectangle(6, 3, 13, 5);
  c->Rectangle(10, 5, 12, 8);
  c->Rectangle(7, 5, 9, 7);
  Bitmap->SetTransparentColor(clWhite);
}

bool NeverSelected(TComponent* C) { return C && qxfw::IsDesignerExcludedClass(C->ClassType()); }

} // namespace

TColor LayerColour(int Index) {
  static const TColor colours[] = {TColor(255),      TColor(65280),    TColor(65535),
                                   TColor(16711680), TColor(16711935), TColor(16776960)};
  return colours[((Index % 6) + 6) % 6];
}

// ---- TPicPanel ----------------------------------------------------------------------------

void TPicPanel::Paint() {
  TPanel::Paint();
  if (OnPaint) OnPaint(this);
}

// ---- TZubEditorHook -------------------------------------------------------------------------

TZubEditorHook::TZubEditorHook(TZubListBox* List, TWinControl* Window) : FList(List), FWindow(Window) {
  FOldProc = Window->WindowProc;
  Window->WindowProc = [this](TMessage& M) { HookProc(M); };
}

TZubEditorHook::~TZubEditorHook() {
  if (FWindow) FWindow->WindowProc = FOldProc;
}

void TZubEditorHook::HookProc(TMessage& Message) {
  FOldProc(Message);
  if (Message.Msg == WM_KEYDOWN && FArrowPending) {
    FArrowPending = false;
    FList->Perform(WM_KEYDOWN, Message.WParam, Message.LParam);
  } else if (Message.Msg == CN_KEYDOWN && (Message.WParam == VK_UP || Message.WParam == VK_DOWN)) {
    Message.Result = 0;
    FArrowPending = true;
  }
}

// ---- TZubListBox ----------------------------------------------------------------------------

TZubListBox::TZubListBox(TComponent* AOwner) : TCustomListBox(AOwner) { SetStyle(lbOwnerDrawFixed); }

TZubListBox::~TZubListBox() { UnhookEditor(); }

void TZubListBox::SetItemContainer(TWinControl* V) {
  if (FItemContainer == V) return;
  if (FItemContainer) FItemContainer->RemoveFreeNotification(this);
  FItemContainer = V;
  if (V) {
    V->FreeNotification(this);
    SetItemHeight(V->Height() + 2);
  }
  Invalidate();
}

void TZubListBox::SetEditor(TWinControl* V) {
  if (FEditor == V) return;
  UnhookEditor();
  if (FEditor) FEditor->RemoveFreeNotification(this);
  FEditor = V;
  if (!V) return;
  V->FreeNotification(this);
  if (!ComponentState().Contains(csDesigning)) V->SetParent(this);
  HookEditor();
  TCustomListBox::SetMultiSelect(false);
}

void TZubListBox::SetMultiSelect(bool V) { TCustomListBox::SetMultiSelect(FEditor ? false : V); }

void TZubListBox::SetContainerAlign(TZubAlign V) {
  FContainerAlign = V;
  Invalidate();
}

void TZubListBox::SetZubStyle(TZubListBoxStyle V) {
  FZubStyle = V;
  SetStyle(V == DrawFixed ? lbOwnerDrawFixed : lbOwnerDrawVariable);
}

void TZubListBox::HookEditor() {
  UnhookEditor();
  std::vector<TWinControl*> windows{FEditor};
  for (size_t i = 0; i < windows.size(); ++i)
    for (int c = 0; c < windows[i]->ControlCount(); ++c)
      if (auto* w = dynamic_cast<TWinControl*>(windows[i]->Controls(c))) windows.push_back(w);
  for (TWinControl* w : windows) {
    w->FreeNotification(this);
    FHooks.push_back(std::make_unique<TZubEditorHook>(this, w));
  }
}

void TZubListBox::UnhookEditor() {
  // Restored in the reverse order of hooking.
  while (!FHooks.empty()) {
    if (TWinControl* w = FHooks.back()->Window())
      if (w != FEditor) w->RemoveFreeNotification(this);
    FHooks.pop_back();
  }
}

void TZubListBox::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomListBox::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  for (auto it = FHooks.begin(); it != FHooks.end();)
    if ((*it)->Window() == AComponent) {
      (*it)->Forget();
      it = FHooks.erase(it);
    } else {
      ++it;
    }
  if (AComponent == FEditor) {
    UnhookEditor();
    FEditor = nullptr;
  }
  if (AComponent == FItemContainer) FItemContainer = nullptr;
}

void TZubListBox::SplitItemRect(TRect Item, TRect& ContainerPart, TRect& TextPart) const {
  TextPart = Item;
  ContainerPart = Rect(Item.Left, Item.Top, Item.Left, Item.Top);
  if (!FItemContainer) return;
  int w = FItemContainer->Width();
  if (FContainerAlign == zLeft) {
    ContainerPart = Rect(Item.Left + 1, Item.Top + 1, Item.Left + 1 + w, Item.Bottom - 1);
    TextPart.Left = ContainerPart.Right + 1;
  } else {
    ContainerPart = Rect(Item.Right - w, Item.Top + 1, Item.Right, Item.Bottom - 1);
    TextPart.Right = ContainerPart.Left - 1;
  }
}

void TZubListBox::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
  TRect part, text;
  SplitItemRect(Rect, part, text);
  if (OnDrawItem)
    OnDrawItem(this, Index, text, State);
  else if (text.Right > text.Left) {
    Canvas()->Brush().SetColor(Color());
    Canvas()->FillRect(text);
    std::string s = Index >= 0 && Index < Items()->Count() ? Items()->Strings(Index) : std::string();
    Canvas()->TextOut(text.Left + 2, text.Top + (text.Height() - Canvas()->TextHeight(s)) / 2, s);
  }
  if (State.Contains(odSelected) || State.Contains(odFocused)) {
    if (!FEditor) return;
    FEditor->SetBounds(part.Left, part.Top, FEditor->Width(), FEditor->Height());
    FEditor->Invalidate();
    FShowingEditor = true;
    try {
      if (OnShowEditor) OnShowEditor(this, Index);
    } catch (...) {
      FShowingEditor = false;
      throw;
    }
    FShowingEditor = false;
    return;
  }
  if (FItemContainer && OnDrawItemContainer) OnDrawItemContainer(this, Index, part, State);
}

void TZubListBox::DefaultHandler(TMessage& Message) { TCustomListBox::DefaultHandler(Message); }

void TZubListBox::WndProc(TMessage& Message) {
  if (FShowingEditor && (Message.Msg == LB_ADDSTRING || Message.Msg == LB_INSERTSTRING ||
                         Message.Msg == LB_DELETESTRING || Message.Msg == LB_SETITEMDATA))
    return;
  TCustomListBox::WndProc(Message);
}

// ---- TQXLayerManager -------------------------------------------------------------------------

namespace {
template <class T>
T* Make(TComponent* Owner, TWinControl* Parent, const char* Name, int L, int T_, int W, int H) {
  auto* c = new T(Owner);
  c->SetName(Name);
  c->SetParent(Parent);
  c->SetBounds(L, T_, W, H);
  return c;
}
} // namespace

TQXLayerManager::TQXLayerManager(TComponent* AOwner) : TForm(AOwner, 0) {
  SetName("QXLayerManager");
  SetBorderStyle(bsToolWindow);
  SetFormStyle(fsStayOnTop);
  Font()->SetName("MS Sans Serif");
  Font()->SetHeight(-11);
  SetClientWidth(163);
  SetClientHeight(223);
  SetCaption(qxfw::MsgText(kLayerManagerSection, 0));
  FormNameLabel = Make<TLabel>(this, this, "FormNameLabel", 5, 5, 100, 13);
  Bevel1 = Make<TBevel>(this, this, "Bevel1", 5, 23, 153, 160);
  Bevel2 = Make<TBevel>(this, this, "Bevel2", 5, 44, 153, 2);
  Bevel2->SetShape(bsTopLine);
  KeyImage1 = Make<TImage>(this, this, "KeyImage1", 0, 0, 18, 18);
  KeyImage2 = Make<TImage>(this, this, "KeyImage2", 0, 0, 18, 18);
  for (TImage* k : {KeyImage1, KeyImage2}) {
    k->SetStretch(true);
    k->SetCenter(true);
    k->SetVisible(false);
  }
  DrawKey(KeyImage1->Picture()->Bitmap(), clYellow);
  DrawKey(KeyImage2->Picture()->Bitmap(), clSilver);
  SelectBox = Make<TZubListBox>(this, this, "SelectBox", 5, 50, 153, 120);
  SelectBox->SetColor(Color());
  // Rows 38 pixels high: the item container's height + 2.
  Panel1 = Make<TPanel>(this, this, "Panel1", 0, 0, 141, 36);
  Panel2 = Make<TPanel>(this, this, "Panel2", 0, 0, 141, 37);
  struct TRowParts {
    TPanel* Panel;
    TPanel** Frame;
    TPicPanel** Key;
    TImage** Image;
    TLabel** Label;
    const char *FrameName, *KeyName, *ImageName, *LabelName;
  } rows[] = {{Panel1, &Panel3, &PicPanel1, &Image1, &Label1, "Panel3", "PicPanel1", "Image1", "Label1"},
              {Panel2, &Panel4, &PicPanel2, &Image2, &Label2, "Panel4", "PicPanel2", "Image2", "Label2"}};
  for (TRowParts& r : rows) {
    r.Panel->SetBevelOuter(bvNone);
    r.Panel->SetCaption("");
    *r.Frame = Make<TPanel>(this, r.Panel, r.FrameName, 0, 0, 26, r.Panel->Height());
    (*r.Frame)->SetBevelOuter(bvNone);
    (*r.Frame)->SetCaption("");
    *r.Key = Make<TPicPanel>(this, *r.Frame, r.KeyName, 4, 9, 18, 18);
    (*r.Key)->SetBevelOuter(bvLowered);
    (*r.Key)->SetCaption("");
    (*r.Key)->OnPaint = TNotifyEvent::Bind<&TQXLayerManager::PaintKey>(this);
    *r.Image = Make<TImage>(this, r.Panel, r.ImageName, 29, 4, 40, 28);
    *r.Label = Make<TLabel>(this, r.Panel, r.LabelName, 70, 10, 60, 16);
    (*r.Label)->Font()->SetHeight(-12);
  }
  Panel1->SetColor(clWhite);
  Panel1->SetVisible(false);
  Panel2->SetColor(clNavy);
  Label2->Font()->SetColor(clWhite);
  Label2->Font()->SetStyle({fsBold});
  SelectBox->SetItemContainer(Panel1);
  SelectBox->SetEditor(Panel2);
  SelectBox->OnDrawItemContainer = TDrawItemContainerEvent::Bind<&TQXLayerManager::DrawItemContainer>(this);
  SelectBox->OnShowEditor = TShowEditorEvent::Bind<&TQXLayerManager::ShowEditor>(this);
  SelectBox->OnClick = TNotifyEvent::Bind<&TQXLayerManager::SelectBoxClick>(this);
  PicPanel2->OnClick = TNotifyEvent::Bind<&TQXLayerManager::PicPanel2Click>(this);
  AddBtn = Make<TButton>(this, this, "AddBtn", 0, 0, 56, 25);
  DelBtn = Make<TButton>(this, this, "DelBtn", 0, 0, 56, 25);
  LockAll = Make<TCheckBox>(this, this, "LockAll", 10, 28, 98, 14);
  AddBtn->SetCaption(qxfw::MsgText(kLayerManagerSection, 3));
  DelBtn->SetCaption(qxfw::MsgText(kLayerManagerSection, 4));
  LockAll->SetCaption(qxfw::MsgText(kLayerManagerSection, 2));
  AddBtn->OnClick = TNotifyEvent::Bind<&TQXLayerManager::AddBtnClick>(this);
  DelBtn->OnClick = TNotifyEvent::Bind<&TQXLayerManager::DelBtnClick>(this);
  LockAll->OnClick = TNotifyEvent::Bind<&TQXLayerManager::LockAllClick>(this);
  // Placed 10 pixels from the screen's right edge, centred vertically.
  SetLeft(Screen->Width() - Width() - 10);
  SetTop((Screen->Height() - Height()) / 2);
  KeyImage1->SetBounds(0, 0, PicPanel2->Width() - 4, PicPanel2->Height() - 4);
  KeyImage2->SetBounds(0, 0, PicPanel2->Width() - 4, PicPanel2->Height() - 4);
  LayoutControls();
  ShowDesigner(nullptr);
}

TQXLayerManager::~TQXLayerManager() {
  if (gManager == this) gManager = nullptr;
}

void TQXLayerManager::Resize() {
  TForm::Resize();
  LayoutControls();
}

void TQXLayerManager::LayoutControls() {
  if (!AddBtn) return;
  FormNameLabel->SetLeft(5);
  FormNameLabel->SetTop(5);
  int gap = (ClientWidth() - AddBtn->Width() - DelBtn->Width()) / 3;
  int buttonsTop = ClientHeight() - AddBtn->Height() - 5;
  AddBtn->SetBounds(gap, buttonsTop, AddBtn->Width(), AddBtn->Height());
  DelBtn->SetBounds(AddBtn->Left() + AddBtn->Width() + gap, buttonsTop, DelBtn->Width(), DelBtn->Height());
  int bevelTop = FormNameLabel->Top() + FormNameLabel->Height() + 5;
  Bevel1->SetBounds(5, bevelTop, ClientWidth() - 10, buttonsTop - 5 - bevelTop);
  LockAll->SetBounds(Bevel1->Left() + 5, Bevel1->Top() + 5, Bevel1->Width() - 10, LockAll->Height());
  Bevel2->SetBounds(Bevel1->Left(), LockAll->Top() + LockAll->Height() + 5, Bevel1->Width(), 2);
  int listTop = Bevel2->Top() + Bevel2->Height() + 5;
  SelectBox->SetBounds(Bevel1->Left(), listTop, Bevel1->Width(),
                       std::max(0, Bevel1->Top() + Bevel1->Height() - 5 - listTop));
  Panel1->SetWidth(SelectBox->ClientWidth());
  Panel2->SetWidth(SelectBox->ClientWidth());
}

void TQXLayerManager::PictureSize(int FormWidth, int FormHeight, int ContainerHeight, double& Scale, int& Width,
                                  int& Height) {
  FormWidth = std::max(FormWidth, 1);
  FormHeight = std::max(FormHeight, 1);
  Scale = double(ContainerHeight - 8) / FormHeight;
  Width = int(std::lround(FormWidth * Scale)) + 2;
  if (Width > 60) {
    Scale = 60.0 / FormWidth;
    Width = int(std::lround(FormWidth * Scale)) + 2;
  }
  Height = int(std::lround(FormHeight * Scale)) + 2;
}

void TQXLayerManager::ShowDesigner(TQXLayers* Layers) {
  if (Layers && Layers == Designer) return;
  Designer = Layers;
  FormNameLabel->SetCaption("");
  SelectBox->Items()->Clear();
  Pictures.clear();
  if (!Layers || !Layers->Form()) {
    Designer = nullptr;
    Panel2->SetParent(this);
    Panel2->SetVisible(false);
    AddBtn->SetEnabled(false);
    DelBtn->SetEnabled(false);
    LockAll->SetEnabled(false);
    Invalidate();
    return;
  }
  Panel2->SetParent(SelectBox);
  Panel2->SetVisible(true);
  AddBtn->SetEnabled(true);
  DelBtn->SetEnabled(true);
  LockAll->SetEnabled(true);
  TCustomForm* form = Layers->Form();
  int w = 0, h = 0;
  PictureSize(form->Width(), form->Height(), Panel1->Height(), Scale, w, h);
  for (TImage* image : {Image1, Image2}) {
    auto* panel = static_cast<TPanel*>(image->Parent());
    image->SetBounds(29, (panel->Height() - h) / 2, w, h);
  }
  Label1->SetLeft(Image1->Left() + w + 5);
  Label2->SetLeft(Image2->Left() + w + 5);
  FormNameLabel->SetCaption(qxfw::FormatMessage(kLayerManagerSection, 1, {Layers->FormStoreName()}));
  LayoutControls();
  for (int i = 0; i < Layers->LayerCount(); ++i) {
    SelectBox->Items()->Add("");
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(w, h);
    Pictures.push_back(std::move(bitmap));
    DrawLayerPicture(i);
  }
  if (LockAll->Checked() != Layers->LockAllLayers) {
    FSettingLockAll = true;
    LockAll->SetChecked(Layers->LockAllLayers);
    FSettingLockAll = false;
    LockAllClick(LockAll);
  }
  if (!Clicking) {
    SelectBox->SetItemIndex(Layers->CurrentLayer);
    DelBtn->SetEnabled(Layers->CurrentLayer != 0);
  }
  Invalidate();
}

void TQXLayerManager::DrawControl(TCanvas* Canvas, TControl* Control, int Depth) {
  auto r = [this](int v) { return int(std::lround(v * Scale)); };
  int left = r(Control->Left()), top = r(Control->Top());
  int right = r(Control->Left() + Control->Width()), bottom = r(Control->Top() + Control->Height());
  Canvas->Rectangle(left - 1, top - 1, right + 1, bottom + 1);
  auto* win = dynamic_cast<TWinControl*>(Control);
  if (!win || dynamic_cast<qxfw::TRTContainer*>(Control) || win->ControlCount() == 0) return;
  int saved = Canvas->SaveDC();
  TColor brush = Canvas->Brush().GetColor();
  TPoint origin = Canvas->GetOrigin();
  Canvas->Brush().SetColor(LayerColour(Depth));
  Canvas->IntersectClipRect(Rect(left, top, right, bottom));
  Canvas->SetOrigin({origin.X + left, origin.Y + top});
  for (int i = 0; i < win->ControlCount(); ++i) DrawControl(Canvas, win->Controls(i), Depth + 1);
  Canvas->SetOrigin(origin);
  Canvas->Brush().SetColor(brush);
  Canvas->RestoreDC(saved);
}

void TQXLayerManager::DrawLayerPicture(int Index) {
  if (!Designer || Index < 0 || Index >= int(Pictures.size())) return;
  TBitmap* bitmap = Pictures[size_t(Index)].get();
  TCanvas* c = bitmap->Canvas();
  int w = bitmap->GetWidth(), h = bitmap->GetHeight();
  c->Brush().SetColor(clWhite);
  c->FillRect(Rect(0, 0, w, h));
  c->Brush().SetColor(clGreen);
  c->FrameRect(Rect(0, 0, w, h));
  c->Pen().SetColor(clBlack);
  c->Brush().SetColor(LayerColour(Index));
  int saved = c->SaveDC();
  c->IntersectClipRect(Rect(1, 1, w - 1, h - 1));
  TPoint origin = c->GetOrigin();
  c->SetOrigin({origin.X + 1, origin.Y + 1});
  TCustomForm* form = Designer->Form();
  for (int i = 0; i < form->ControlCount(); ++i) {
    TControl* control = form->Controls(i);
    TComponent* counting = control;
    if (auto* container = dynamic_cast<qxfw::TRTContainer*>(control)) {
      counting = container->Component();
      if (!counting) continue;
    }
    if (NeverSelected(counting) || Designer->ComponentLayer(counting) != Index) continue;
    DrawControl(c, control, Index + 1);
  }
  c->SetOrigin(origin);
  c->RestoreDC(saved);
  SelectBox->Invalidate();
}

void TQXLayerManager::FillRow(TPanel* Panel, TLabel* Label, TImage* Image, int Row, bool Selected) {
  Panel->SetWidth(SelectBox->ClientWidth());
  Panel->SetColor(Selected ? clNavy : clWhite);
  Label->Font()->SetColor(Selected ? clWhite : clBlack);
  Label->Font()->SetStyle(Selected ? TFontStyles{fsBold} : TFontStyles{});
  bool valid = Designer && Row >= 0 && Row < Designer->LayerCount();
  Label->SetCaption(valid ? Designer->LayerNames[size_t(Row)] : std::string());
  if (valid && Row < int(Pictures.size()))
    Image->Picture()->SetGraphic(Pictures[size_t(Row)].get());
  else
    Image->Picture()->SetGraphic(nullptr);
}

void TQXLayerManager::DrawItemContainer(TObject*, int Index, TRect Rect, TOwnerDrawState) {
  PaintingRow = Index;
  FillRow(Panel1, Label1, Image1, Index, false);
  // The row's picture, name and key drawn where the item container stands.
  TCanvas* c = SelectBox->Canvas();
  c->Brush().SetColor(clWhite);
  c->FillRect(Rect);
  if (Index >= 0 && Index < int(Pictures.size()))
    c->Draw(Rect.Left + Image1->Left(), Rect.Top + Image1->Top(), Pictures[size_t(Index)].get());
  c->Font().Assign(Label1->Font());
  c->TextOut(Rect.Left + Label1->Left(), Rect.Top + Label1->Top(), Label1->Caption());
  int keyLeft = Rect.Left + Panel3->Left() + PicPanel1->Left(), keyTop = Rect.Top + PicPanel1->Top();
  TImage* key = Designer && Index >= 0 && Index < Designer->LayerCount() && Designer->LayerLocked[size_t(Index)]
                    ? KeyImage1
                : LockAll->Checked() ? KeyImage2
                                     : nullptr;
  TRect frame = ::Rect(keyLeft, keyTop, keyLeft + PicPanel1->Width(), keyTop + PicPanel1->Height());
  Frame3D(c, frame, clGray, clWhite, 1);
  if (key) {
    int w = PicPanel1->Width();
    c->BrushCopy(::Rect(keyLeft + 2, keyTop + 2, keyLeft + w - 2, keyTop + w - 2), key->Picture()->Bitmap(),
                 ::Rect(0, 0, key->Picture()->GetWidth(), key->Picture()->GetHeight()),
                 key->Picture()->Bitmap()->GetTransparentColor());
  }
}

void TQXLayerManager::ShowEditor(TObject*, int Index) {
  FillRow(Panel2, Label2, Image2, Index, true);
  PicPanel2->Invalidate();
}

void TQXLayerManager::PaintKey(TObject* Sender) {
  auto* panel = static_cast<TPicPanel*>(Sender);
  int row = panel == PicPanel2 ? SelectBox->ItemIndex() : PaintingRow;
  TImage* key = nullptr;
  if (Designer && row >= 0 && row < Designer->LayerCount() && Designer->LayerLocked[size_t(row)])
    key = KeyImage1;
  else if (LockAll->Checked())
    key = KeyImage2;
  if (!key) return;
  int w = panel->Width();
  TBitmap* bitmap = key->Picture()->Bitmap();
  panel->Canvas()->BrushCopy(Rect(2, 2, w - 2, w - 2), bitmap, Rect(0, 0, bitmap->GetWidth(), bitmap->GetHeight()),
                             bitmap->GetTransparentColor());
}

void TQXLayerManager::AddRow() {
  if (!Designer) return;
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(Image1->Width(), Image1->Height());
  Pictures.push_back(std::move(bitmap));
  SelectBox->Items()->Add("");
  DrawLayerPicture(int(Pictures.size()) - 1);
  SelectRow(Designer->LayerCount() - 1);
  SelectBox->Invalidate();
}

void TQXLayerManager::RemoveRow(int Index) {
  if (Index < 0 || Index >= SelectBox->Items()->Count()) return;
  if (Index < int(Pictures.size())) Pictures.erase(Pictures.begin() + Index);
  SelectBox->Items()->Delete(Index);
  if (Designer) SelectBox->SetItemIndex(Designer->CurrentLayer);
  SelectBox->Invalidate();
}

void TQXLayerManager::SelectRow(int Index) {
  if (!Designer) return;
  if (Index < 0 || Index >= SelectBox->Items()->Count()) {
    // Layers the rows do not know yet: the rows are made again.
    TQXLayers* layers = Designer;
    Designer = nullptr;
    ShowDesigner(layers);
    return;
  }
  int selected = SelectBox->ItemIndex();
  if (Index == selected) return;
  if (Designer->ValidLayer(selected) && !LockAll->Checked() && !Designer->LayerLocked[size_t(selected)])
    Designer->SetLayerVisible(selected, false);
  SelectBox->SetItemIndex(Index);
  DelBtn->SetEnabled(Index != 0);
  Designer->SetLayerVisible(Index, true);
}

void TQXLayerManager::SelectBoxClick(TObject*) {
  if (!Designer) return;
  int row = SelectBox->ItemIndex();
  if (row < 0 || row == Designer->CurrentLayer) return;
  int old = Designer->CurrentLayer;
  Clicking = true;
  try {
    if (!LockAll->Checked() && old >= 0 && Designer->ValidLayer(old) && !Designer->LayerLocked[size_t(old)])
      Designer->SetLayerVisible(old, false);
    Designer->SetCurrentLayer(row);
  } catch (...) {
    Clicking = false;
    throw;
  }
  Clicking = false;
  Designer->SetLayerVisible(row, true);
  DelBtn->SetEnabled(Designer->CurrentLayer != 0);
}

void TQXLayerManager::PicPanel2Click(TObject*) {
  if (!Designer) return;
  int row = SelectBox->ItemIndex();
  if (!Designer->ValidLayer(row)) return;
  Designer->LayerLocked[size_t(row)] = !Designer->LayerLocked[size_t(row)];
  Designer->WriteLayerLocks();
  PicPanel2->Invalidate();
  SelectBox->Invalidate();
}

void TQXLayerManager::LockAllClick(TObject*) {
  if (!Designer || FSettingLockAll) return;
  Designer->LockAllLayers = LockAll->Checked();
  Designer->WriteLayerLocks();
  for (int i = 0; i < Designer->LayerCount(); ++i)
    Designer->SetLayerVisible(
        i, Designer->LockAllLayers || i == Designer->CurrentLayer || Designer->LayerLocked[size_t(i)]);
  SelectBox->Invalidate();
  PicPanel2->Invalidate();
}

void TQXLayerManager::AddBtnClick(TObject*) {
  if (Designer) Designer->AddLayer(NextLayerName(Designer->LayerNames));
}

void TQXLayerManager::DelBtnClick(TObject*) {
  if (Designer) Designer->DeleteLayer(SelectBox->ItemIndex());
}

// ---- The single window -----------------------------------------------------------------------

TQXLayerManager* LayerManager() { return gManager; }

void AttachLayerManager(TQXLayers* Layers, bool Enabled) {
  if (!Layers && !gManager) return;
  if (!gManager) gManager = new TQXLayerManager(Application);
  gManager->ShowDesigner(Enabled ? Layers : nullptr);
}

bool ShowsDesigner(TQXLayers* Layers) { return gManager && Layers && gManager->Designer == Layers; }

bool DetachLayerManager(TQXLayers* Layers, bool Hide) {
  if (!ShowsDesigner(Layers)) return false;
  gManager->ShowDesigner(nullptr);
  if (Hide) gManager->Hide();
  return true;
}

void RedrawLayerPicture(TQXLayers* Layers, int Index) {
  if (ShowsDesigner(Layers)) gManager->DrawLayerPicture(Index);
}

void AddLayerRow(TQXLayers* Layers) {
  if (ShowsDesigner(Layers)) gManager->AddRow();
}

void RemoveLayerRow(TQXLayers* Layers, int Index) {
  if (ShowsDesigner(Layers)) gManager->RemoveRow(Index);
}

void SelectLayer(TQXLayers* Layers, int Index) {
  if (ShowsDesigner(Layers)) gManager->SelectRow(Index);
}

void RefillLayerManager(TQXLayers* Layers) {
  if (!ShowsDesigner(Layers)) return;
  gManager->ShowDesigner(nullptr);
  gManager->ShowDesigner(Layers);
}

void ShowLayerManager(bool Show) {
  if (!gManager || !gManager->Designer) return;
  if (!Show) {
    gManager->Hide();
    return;
  }
  gManager->Show();
  Application->ProcessMessages();
  gManager->SelectBox->Invalidate();
}

void FreeLayerManager() {
  if (!gManager) return;
  TQXLayerManager* m = gManager;
  gManager = nullptr;
  m->Free();
}

namespace {
void LayerManagerCommand(TObject*) { ShowLayerManager(true); }
void LayerManagerStateChange(uint8_t, uint8_t NewState, int Phase) {
  if (Phase == 1 && NewState == qxfw::ssRun) FreeLayerManager();
}
struct LayerManagerInit {
  LayerManagerInit() {
    qxfw::RegisterMenuCommand("menuViewLayerManager", "", LayerManagerCommand);
    qxfw::RegisterStateChangeProc(LayerManagerStateChange);
  }
} layerManagerInit;
} // namespace

} // namespace qxproduct
