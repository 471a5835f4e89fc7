// Cool bars with their bands: band sizing and dragging.
#include <algorithm>

#include "ui/coolbar.h"

// ---- TCoolBand -----------------------------------------------------------------------------------

TCoolBand::TCoolBand(TCollection* Collection)
    : TCollectionItem(Collection),
      FBitmap(std::make_unique<TBitmap>()),
      FBitmapData(std::make_unique<TBitmapData>([this] { return FBitmap.get(); },
                                                [this] { return !FParentBitmap && !FBitmap->GetEmpty(); })) {
  // The bar lays its bands out only once this band is whole.
  if (auto* c = dynamic_cast<TCoolBands*>(Collection); c && c->FConstructing == this) {
    c->FConstructing = nullptr;
    Changed(true);
  }
}

// The band does not own its control, so destroying the band only withdraws the bar's free
// notification and leaves the control alive.
TCoolBand::~TCoolBand() {
  if (FControl && Collection()) {
    if (TCustomCoolBar* bar = CoolBar()) FControl->RemoveFreeNotification(bar);
  }
}

// Returns null for a band outside a TCoolBands collection, which is why callers test the result
// before using the bar.
TCustomCoolBar* TCoolBand::CoolBar() const {
  auto* c = dynamic_cast<TCoolBands*>(Collection());
  return c ? c->CoolBar() : nullptr;
}

void TCoolBand::Assign(TPersistent* Source) {
  if (auto* s = dynamic_cast<TCoolBand*>(Source)) {
    // The fields are copied directly instead of through the setters, so the layout is asked for
    // once, at the end. It also keeps the copied flags intact: SetColor and SetBitmap would turn
    // FParentColor and FParentBitmap off.
    FBitmap->Assign(s->FBitmap.get());
    FBreak = s->FBreak;
    FColor = s->FColor;
    FFixedBackground = s->FFixedBackground;
    FFixedSize = s->FFixedSize;
    FHorizontalOnly = s->FHorizontalOnly;
    FImageIndex = s->FImageIndex;
    FMinHeight = s->FMinHeight;
    FMinWidth = s->FMinWidth;
    FParentBitmap = s->FParentBitmap;
    FParentColor = s->FParentColor;
    FText = s->FText;
    FVisible = s->FVisible;
    FWidth = s->FWidth;
    // The control of the same name among the components of this bar's owner.
    TCustomCoolBar* bar = CoolBar();
    // A name that is not found, or that is not a windowed control, gives null and so clears this
    // band's control. Outside loading, a newly found control replaces the copied FMinHeight and
    // FWidth with values taken from its own size.
    if (s->FControl && bar && bar->Owner())
      SetControl(dynamic_cast<TWinControl*>(bar->Owner()->FindComponent(s->FControl->Name())));
    Changed(true);
    return;
  }
  TCollectionItem::Assign(Source);
}

std::string TCoolBand::DisplayName() const { return FText.empty() ? TCollectionItem::DisplayName() : FText; }

// Links a control to the band, makes the bar its parent and, outside loading, sizes the band to
// fit it. Null unlinks the present control without removing it from its parent.
void TCoolBand::SetControl(TWinControl* V) {
  if (V == FControl) return;
  TCustomCoolBar* bar = CoolBar();
  if (V && bar) {
    // Within one bar a control belongs to one band at most, so the band that held it before loses
    // it here. Its field is cleared directly to avoid a second pass through this setter.
    if (TCoolBand* other = bar->FBands->FindBand(V); other && other != this) { other->FControl = nullptr; }
  }
  if (FControl && bar) FControl->RemoveFreeNotification(bar);
  FControl = V;
  if (V && bar) {
    V->FreeNotification(bar);
    bool loading = bar->ComponentState().Contains(csLoading);
    if (V->Parent() != bar) {
      // Changing the parent can send the bar a control list change. The raised counter makes
      // ControlListChange and UpdateBands return at once, so no layout runs while the band is half
      // set up.
      ++bar->FUpdating;
      V->SetParent(bar);
      --bar->FUpdating;
    }
    if (!loading) {
      // The band takes the size of its control.
      FMinHeight = bar->FVertical ? V->Width() : V->Height();
      // The length covers the header, the control and 4 spare pixels, which UpdateBands takes off
      // again. A movable band without text or image has a header of 13, so a control 100 wide
      // gives 13 + 100 + 4 = 117.
      FWidth = HeaderSize() + (bar->FVertical ? V->Height() : V->Width()) + (FFixedSize ? 0 : 4);
    }
  }
  Changed(true);
}

void TCoolBand::SetText(const std::string& V) {
  FText = V;
  Changed(true);
}
void TCoolBand::SetWidth(int V) {
  if (V == FWidth) return;
  FWidth = V;
  Changed(true);
}
void TCoolBand::SetMinWidth(int V) {
  FMinWidth = V;
  Changed(true);
}
void TCoolBand::SetMinHeight(int V) {
  FMinHeight = V;
  Changed(true);
}
void TCoolBand::SetBreak(bool V) {
  FBreak = V;
  Changed(true);
}
void TCoolBand::SetFixedSize(bool V) {
  FFixedSize = V;
  // A fixed-size band gives up its break, so it joins the row before it if it fits. Turning fixed
  // size off later does not bring the break back.
  if (V) FBreak = false;
  Changed(true);
}
// This is the effective state: a horizontal-only band counts as hidden in a vertical bar even
// though FVisible stays true.
bool TCoolBand::Visible() const {
  TCustomCoolBar* bar = CoolBar();
  return FVisible && !(FHorizontalOnly && bar && bar->FVertical);
}
void TCoolBand::SetVisible(bool V) {
  FVisible = V;
  // The control follows the flag at once. A layout pass then settles it by the effective state,
  // which also takes FHorizontalOnly into account.
  if (FControl) FControl->SetVisible(V);
  Changed(true);
}
void TCoolBand::SetHorizontalOnly(bool V) {
  FHorizontalOnly = V;
  Changed(true);
}
void TCoolBand::SetFixedBackground(bool V) {
  FFixedBackground = V;
  Changed(false);
}
void TCoolBand::SetImageIndex(int V) {
  FImageIndex = V;
  Changed(true);
}
TColor TCoolBand::Color() const {
  TCustomCoolBar* bar = CoolBar();
  // The band's own colour stays in FColor while the bar's is in use, so it returns when
  // FParentColor is turned off.
  return FParentColor && bar ? bar->Color() : FColor;
}
void TCoolBand::SetColor(TColor V) {
  FColor = V;
  FParentColor = false;
  Changed(false);
}
void TCoolBand::SetParentColor(bool V) {
  FParentColor = V;
  Changed(false);
}
void TCoolBand::SetBitmap(TBitmap* V) {
  FBitmap->Assign(V);
  // Giving the band its own bitmap must end the use of the bar's, because Paint picks between the
  // two by this flag.
  FParentBitmap = false;
  Changed(false);
}
void TCoolBand::SetParentBitmap(bool V) {
  FParentBitmap = V;
  Changed(false);
}

// Decides whether the band has a gripper. HeaderSize, BandAtGripper and Paint all ask here, so the
// reserved space, the hit area and the drawing agree. With FFixedOrder set, the first band has
// none.
bool TCoolBand::Movable() const {
  TCustomCoolBar* bar = CoolBar();
  return !FFixedSize && !(bar && bar->FFixedOrder && Index() == 0);
}

// Measures the space before the control along the bar. In a horizontal bar, a text 30 wide with an
// image 16 wide and a gripper gives 30 + 2 + 16 + 4 + 9 = 61.
int TCoolBand::HeaderSize() const {
  TCustomCoolBar* bar = CoolBar();
  // Hidden bands take no header, except at design time, when UpdateBands lays them out as well.
  if (!bar || (!Visible() && !bar->ComponentState().Contains(csDesigning))) return 0;
  int size = 0;
  bool text = bar->FShowText && !FText.empty();
  if (text) {
    // The canvas measures with whatever font it holds, so the bar's font has to be set first. In a
    // vertical bar the text takes up one line's height along the bar, not its width.
    bar->Canvas()->Font().Assign(bar->Font());
    size = bar->FVertical ? bar->CaptionHeight() : bar->Canvas()->TextWidth(FText);
  }
  if (bar->FImages && FImageIndex >= 0)
    size += (text ? 2 : 0) + (bar->FVertical ? bar->FImages->Height() : bar->FImages->Width());
  size += 4;
  if (Movable()) size += 9; // the gripper
  return size;
}

TCoolBands::TCoolBands(TCustomCoolBar* CoolBar, TClass ItemClass) : TCollection(ItemClass), FCoolBar(CoolBar) {}
TPersistent* TCoolBands::GetOwner() const { return FCoolBar; }
// The item is ignored: any change that arrives here lays out the whole bar, since one band's size
// can move all those after it. While a band is still being constructed nothing happens, and its
// constructor asks for the layout itself.
void TCoolBands::Update(TCollectionItem*) {
  if (!FConstructing) FCoolBar->UpdateBands();
}

// An added item is remembered until the TCoolBand constructor body clears it, because the band's
// own members may not exist yet when the notification comes. Any other notification for that item
// also clears it, so the pointer does not outlast the item.
void TCoolBands::Notify(TCollectionItem* Item, TCollectionNotification Action) {
  if (Action == cnAdded)
    FConstructing = Item;
  else if (Item == FConstructing)
    FConstructing = nullptr;
}

// Compares pointers only, so a null argument finds the first band that has no control.
TCoolBand* TCoolBands::FindBand(TControl* AControl) const {
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->FControl == AControl) return Items(i);
  return nullptr;
}

// ---- TCustomCoolBar ------------------------------------------------------------------------------------

TCustomCoolBar::TCustomCoolBar(TComponent* AOwner)
    : TToolWindow(AOwner),
      FBands(std::make_unique<TCoolBands>(this)),
      FBitmap(std::make_unique<TBitmap>()),
      FBitmapData(
          std::make_unique<TBitmapData>([this] { return FBitmap.get(); }, [this] { return !FBitmap->GetEmpty(); })) {
  FBands->SetPropName("Bands");
  ControlStyle << csAcceptsControls;
  FColor = clBtnFace;
  SetBounds(0, 0, 150, 75);
  SetAlign(alTop);
}

TCustomCoolBar::~TCustomCoolBar() = default;

void TCustomCoolBar::BeforeDestruction() {
  // The counter is raised and not lowered again, so controls leaving the bar during destruction
  // neither trigger a layout nor delete bands.
  ++FUpdating;
  TToolWindow::BeforeDestruction();
}

// The style affects spacing as well as drawing, since bsSingle puts 2 pixels between bands and
// rows. A repaint alone would not be enough.
void TCustomCoolBar::SetBandBorderStyle(TFormBorderStyle V) {
  FBandBorderStyle = V;
  UpdateBands();
}

void TCustomCoolBar::SetVertical(bool V) {
  if (V == FVertical) return;
  FVertical = V;
  UpdateBands();
}

// Docking to an edge also sets the orientation. Other alignments leave FVertical as it was.
void TCustomCoolBar::SetAlign(TAlign V) {
  TControl::SetAlign(V);
  if (V == alTop || V == alBottom)
    SetVertical(false);
  else if (V == alLeft || V == alRight)
    SetVertical(true);
}

void TCustomCoolBar::SetImages(TCustomImageList* V) {
  // The notification is moved from the old list to the new one, so that Notification can clear
  // FImages when the list is destroyed.
  if (FImages) FImages->RemoveFreeNotification(this);
  FImages = V;
  if (V) V->FreeNotification(this);
  UpdateBands();
}

void TCustomCoolBar::SetBitmap(TBitmap* V) {
  FBitmap->Assign(V);
  Invalidate();
}

void TCustomCoolBar::Notification(TComponent* AComponent, TOperation Operation) {
  TToolWindow::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FImages) FImages = nullptr;
  // The component is going away, so the field is cleared directly and the band stays without a
  // control. SetControl would still call the old control to withdraw the notification.
  for (int i = 0; i < FBands->Count(); ++i)
    if (FBands->Items(i)->FControl == AComponent) FBands->Items(i)->FControl = nullptr;
}

int TCustomCoolBar::CaptionHeight() const {
  Canvas()->Font().Assign(Font());
  // The sample has a tall letter and one with a descender, so the height does not depend on any
  // band's actual text.
  return Canvas()->TextHeight("Wg");
}

// Lays out all bands in two passes: the first assigns rows and row heights, the second sets
// rectangles and places controls. Here u runs along a row and v across the rows, so the same
// arithmetic serves both orientations.
void TCustomCoolBar::UpdateBands() {
  // The counter blocks re-entry: the SetBounds calls below can lead to Resize, which calls this
  // method again. Calls during loading are dropped, and Loaded makes up for them.
  if (FUpdating || ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) return;
  ++FUpdating;
  TRect area = ClientRect();
  AdjustClientRect(area);
  int extent = FVertical ? area.Height() : area.Width();
  int gap = FBandBorderStyle == bsSingle ? 2 : 0;
  int captionH = CaptionHeight();
  bool designing = ComponentState().Contains(csDesigning);
  // Rows: a band starts one when it breaks, when it is the first, or when it does not fit.
  struct TPlaced {
    TCoolBand* band;
    int row;
    int u;
    int w;
  };
  std::vector<TPlaced> placed;
  std::vector<int> rowH;
  int u = 0;
  for (int i = 0; i < FBands->Count(); ++i) {
    TCoolBand* b = FBands->Items(i);
    // An empty rectangle marks a band that is not laid out. Paint, BandAtGripper and MouseDown
    // rely on this, so it must be reset before any band is skipped.
    b->FRect = TRect{};
    if (!b->Visible() && !designing) continue;
    // The laid-out width is never less than the header plus the minimum width. FWidth itself is
    // left unchanged.
    int w = std::max(b->FWidth, b->HeaderSize() + b->FMinWidth);
    // With an extent of 300, a gap of 2 and widths 120, 100 and 90, the bands start at 0 and 122;
    // the third would end at 224 + 90 = 314, so it starts a new row. The empty test also
    // guarantees that rowH has an entry before back() is used.
    bool newRow = placed.empty() || b->FBreak || u + w > extent;
    if (newRow) {
      rowH.push_back(0);
      u = 0;
    }
    int h = std::max(b->FMinHeight, (b->FText.empty() || !FShowText ? 0 : captionH + 4));
    if (FImages && b->FImageIndex >= 0) h = std::max(h, (FVertical ? FImages->Width() : FImages->Height()) + 4);
    rowH.back() = std::max(rowH.back(), h);
    placed.push_back({b, int(rowH.size()) - 1, u, w});
    u += w + gap;
  }
  FRowCount = int(rowH.size());
  std::vector<int> rowTop(rowH.size());
  int v = 0;
  for (size_t r = 0; r < rowH.size(); ++r) {
    rowTop[r] = v;
    v += rowH[r] + gap;
  }
  // The loop adds a gap after the last row too, which is taken off here. Rows of 25 and 30 with a
  // gap of 2 start at 0 and 27, v ends at 59 and the total is 57.
  int total = rowH.empty() ? 0 : v - gap;
  for (size_t k = 0; k < placed.size(); ++k) {
    TPlaced& p = placed[k];
    bool lastInRow = k + 1 == placed.size() || placed[k + 1].row != p.row;
    // The last band of a row stretches to the end of the bar: one starting at 122 with width 100
    // ends at 300 instead of 222. A band too wide for the bar keeps its full width.
    int uEnd = lastInRow ? std::max(extent, p.u + p.w) : p.u + p.w;
    int vTop = rowTop[size_t(p.row)], vBot = vTop + rowH[size_t(p.row)];
    TRect r = FVertical ? Rect(area.Left + vTop, area.Top + p.u, area.Left + vBot, area.Top + uEnd)
                        : Rect(area.Left + p.u, area.Top + vTop, area.Left + uEnd, area.Top + vBot);
    p.band->FRect = r;
    if (TWinControl* c = p.band->FControl) {
      int hdr = p.band->HeaderSize();
      // The control gets what the header and the 4 spare pixels leave, but at least FMinWidth.
      // Across the row it is FMinHeight thick at most and centred: 22 in a row of 30 gives an
      // offset of 4.
      int childLen = std::max(p.band->FMinWidth, (uEnd - p.u) - hdr - 4);
      int childThick = std::min(p.band->FMinHeight, rowH[size_t(p.row)]);
      int off = (rowH[size_t(p.row)] - childThick) / 2;
      if (FVertical)
        c->SetBounds(r.Left + off, r.Top + hdr, childThick, childLen);
      else
        c->SetBounds(r.Left + hdr, r.Top + off, childLen, childThick);
      c->SetVisible(p.band->Visible() || designing);
    }
  }
  // Controls of hidden bands are hidden with them.
  for (int i = 0; i < FBands->Count(); ++i) {
    // The loop above handles only the placed bands, so skipped ones need this separate pass.
    TCoolBand* b = FBands->Items(i);
    if (b->FControl && !b->Visible() && !designing) b->FControl->SetVisible(false);
  }
  if (FAutoSize) {
    // This is the part of the bar outside the band area, such as its edges. It is added back to
    // the total so that the band area comes out exactly as thick as the rows.
    int nc = FVertical ? Width() - area.Width() : Height() - area.Height();
    bool applies = FVertical ? (Align() == alNone || Align() == alLeft || Align() == alRight)
                             : (Align() == alNone || Align() == alTop || Align() == alBottom);
    // The bar fits its thickness only when its alignment suits its orientation, for example alTop
    // for a horizontal bar.
    if (applies) {
      if (FVertical && Width() != total + nc) SetBounds(Left(), Top(), total + nc, Height());
      if (!FVertical && Height() != total + nc) SetBounds(Left(), Top(), Width(), total + nc);
    }
  }
  // Lowered only after the bar's own SetBounds, so that the resize it causes does not start
  // another layout.
  --FUpdating;
  Invalidate();
}

// The hit area is the first 9 pixels of a movable band, as reserved by HeaderSize. For a band
// starting at 122 these are positions 122 to 130, because PtInRect leaves out the far edge.
TCoolBand* TCustomCoolBar::BandAtGripper(TPoint P) const {
  for (int i = 0; i < FBands->Count(); ++i) {
    TCoolBand* b = FBands->Items(i);
    if (!b->Movable() || IsRectEmpty(b->FRect)) continue;
    TRect g = b->FRect;
    if (FVertical)
      g.Bottom = g.Top + 9;
    else
      g.Right = g.Left + 9;
    if (PtInRect(g, P)) return b;
  }
  return nullptr;
}

void TCustomCoolBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TToolWindow::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  FDragBand = BandAtGripper({X, Y});
  FDragStart = FVertical ? Y : X;
  if (FDragBand) {
    int i = FDragBand->Index();
    // Dragging a band's gripper sizes the band before it in the same row.
    TCoolBand* prev = i > 0 ? FBands->Items(i - 1) : nullptr;
    // Bands in one row share the same starting coordinate across the bar, so comparing it is
    // enough. If the previous band is hidden or in another row, no drag starts.
    bool sameRow = prev && !IsRectEmpty(prev->FRect) &&
                   (FVertical ? prev->FRect.Left == FDragBand->FRect.Left : prev->FRect.Top == FDragBand->FRect.Top);
    FDragWidth = sameRow ? prev->FWidth : -1;
    if (!sameRow) FDragBand = nullptr;
  }
}

void TCustomCoolBar::MouseMove(TShiftState Shift, int X, int Y) {
  TToolWindow::MouseMove(Shift, X, Y);
  if (!FDragBand) return;
  // MouseDown keeps FDragBand only when a band comes before it, so the index is at least 1 when
  // the drag begins.
  TCoolBand* prev = FBands->Items(FDragBand->Index() - 1);
  // The width is worked out from the values at the start of the drag, so rounding or clamping does
  // not build up. With a width of 120 and a press at 125, moving to 150 gives 145. The lower limit
  // is the same as in UpdateBands.
  int w = std::max(prev->HeaderSize() + prev->FMinWidth, FDragWidth + (FVertical ? Y : X) - FDragStart);
  if (w != prev->FWidth) {
    prev->SetWidth(w);
    DoChange();
  }
}

void TCustomCoolBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TToolWindow::MouseUp(Button, Shift, X, Y);
  FDragBand = nullptr;
}

// Keeps the bands in step with the bar's child controls: a new windowed child gets a band, and a
// child that leaves takes its band with it. Other kinds of control are ignored.
void TCustomCoolBar::ControlListChange(TControl* C, bool Inserting) {
  auto* w = dynamic_cast<TWinControl*>(C);
  if (!w || FUpdating || ComponentState().Contains(csLoading) || C->ComponentState().Contains(csLoading)) return;
  if (Inserting) {
    if (!FBands->FindBand(w)) FBands->Add()->SetControl(w);
  } else if (TCoolBand* b = FBands->FindBand(w)) {
    // Unlinked before the delete, so the band's destructor has no control left to deal with. The
    // notification is therefore withdrawn here by hand.
    b->FControl = nullptr;
    w->RemoveFreeNotification(this);
    delete b;
  }
}

void TCustomCoolBar::DefaultHandler(TMessage& M) {
  if (M.Msg == CM_CONTROLLISTCHANGE) {
    // WParam carries the control and a nonzero LParam means insertion. The message is consumed
    // even during destruction, when the bands are left alone.
    if (!ComponentState().Contains(csDestroying))
      ControlListChange(reinterpret_cast<TControl*>(M.WParam), M.LParam != 0);
    return;
  }
  if (M.Msg == CM_COLORCHANGED) Invalidate();
  TToolWindow::DefaultHandler(M);
}

void TCustomCoolBar::EdgesChanged() {
  TToolWindow::EdgesChanged();
  // The edges take space from the band area, so changing them moves the bands.
  UpdateBands();
}

void TCustomCoolBar::Resize() {
  UpdateBands();
  TToolWindow::Resize();
}

void TCustomCoolBar::Loaded() {
  TToolWindow::Loaded();
  // Runs after the base class has ended the loading state; before that UpdateBands would return
  // without doing anything.
  UpdateBands();
}

void TCustomCoolBar::Paint() {
  TCanvas* C = Canvas();
  C->Brush().SetColor(Color());
  C->Brush().SetStyle(bsSolid);
  C->FillRect(ClientRect());
  PaintEdges();
  C->Font().Assign(Font());
  for (int i = 0; i < FBands->Count(); ++i) {
    TCoolBand* b = FBands->Items(i);
    if (IsRectEmpty(b->FRect)) continue;
    TRect r = b->FRect;
    C->Brush().SetColor(b->Color());
    C->FillRect(r);
    // With FParentBitmap set, each band tiles the bar's bitmap from its own corner, so the pattern
    // starts afresh in every band.
    TBitmap* bmp = b->FParentBitmap ? FBitmap.get() : b->FBitmap.get();
    if (bmp && !bmp->GetEmpty()) {
      for (int y = r.Top; y < r.Bottom; y += bmp->GetHeight())
        for (int x = r.Left; x < r.Right; x += bmp->GetWidth()) C->Draw(x, y, bmp);
    }
    if (FBandBorderStyle == bsSingle) {
      // A copy is passed so that r stays unchanged for the header drawn below.
      TRect e = r;
      DrawEdge(C, e, EDGE_ETCHED, BF_RECT);
    }
    // pos moves along the header in the order gripper, image, text. Starting at 2, a gripper
    // brings it to 11 and an image 16 wide to 29, in line with the space HeaderSize reserves.
    int pos = FVertical ? r.Top + 2 : r.Left + 2;
    if (b->Movable()) {
      // The gripper: two raised bars.
      for (int k = 0; k < 2; ++k) {
        TRect g = FVertical ? Rect(r.Left + 2, pos + k * 3, r.Right - 2, pos + k * 3 + 3)
                            : Rect(pos + k * 3, r.Top + 2, pos + k * 3 + 3, r.Bottom - 2);
        DrawEdge(C, g, BDR_RAISEDINNER, BF_RECT);
      }
      pos += 9;
    }
    if (FImages && b->FImageIndex >= 0 && b->FImageIndex < FImages->Count()) {
      if (FVertical)
        FImages->Draw(C, r.Left + (r.Width() - FImages->Width()) / 2, pos, b->FImageIndex);
      else
        FImages->Draw(C, pos, r.Top + (r.Height() - FImages->Height()) / 2, b->FImageIndex);
      pos += (FVertical ? FImages->Height() : FImages->Width()) + 2;
    }
    if (FShowText && !b->FText.empty()) {
      // A clear brush keeps the text from painting over the band's colour or bitmap. The solid
      // style is restored because the next band's background is filled with this brush.
      C->Brush().SetStyle(bsClear);
      TRect t = FVertical ? Rect(r.Left, pos, r.Right, r.Bottom) : Rect(pos, r.Top, r.Right, r.Bottom);
      C->DrawText(b->FText, t, (FVertical ? DT_CENTER | DT_TOP : DT_LEFT | DT_VCENTER) | DT_SINGLELINE | DT_NOPREFIX);
      C->Brush().SetStyle(bsSolid);
    }
  }
}

QX_BEGIN_CLASS(TCoolBand, "ComCtrls")
b.Property("Bitmap", &TCoolBand::BitmapData);
b.Property("Break", &TCoolBand::Break, &TCoolBand::SetBreak).Default(true);
// The getter returns the bar's colour while ParentColor is on, so the value read here can differ
// from FColor.
b.Property("Color", &TCoolBand::Color, &TCoolBand::SetColor).Default(clBtnFace).Stored(&TCoolBand::ColorStored);
b.Property("Control", &TCoolBand::Control, &TCoolBand::SetControl);
b.Property("FixedBackground", &TCoolBand::FixedBackground, &TCoolBand::SetFixedBackground).Default(true);
b.Property("FixedSize", &TCoolBand::FixedSize, &TCoolBand::SetFixedSize).Default(false);
b.Property("HorizontalOnly", &TCoolBand::HorizontalOnly, &TCoolBand::SetHorizontalOnly).Default(false);
b.Property("ImageIndex", &TCoolBand::ImageIndex, &TCoolBand::SetImageIndex).NoDefault();
b.Property("MinHeight", &TCoolBand::MinHeight, &TCoolBand::SetMinHeight).Default(25);
b.Property("MinWidth", &TCoolBand::MinWidth, &TCoolBand::SetMinWidth).Default(0);
b.Property("ParentBitmap", &TCoolBand::ParentBitmap, &TCoolBand::SetParentBitmap).Default(true);
b.Property("ParentColor", &TCoolBand::ParentColor, &TCoolBand::SetParentColor).Default(true);
b.Property("Text", &TCoolBand::Text, &TCoolBand::SetText);
b.Property("Visible", &TCoolBand::Visible, &TCoolBand::SetVisible).Default(true);
b.Property("Width", &TCoolBand::Width, &TCoolBand::SetWidth).NoDefault();
QX_END_CLASS(TCoolBand)

QX_IMPLEMENT_CLASS(TCoolBands, "ComCtrls")
QX_IMPLEMENT_CLASS(TCustomCoolBar, "ComCtrls")

QX_BEGIN_CLASS(TCoolBar, "ComCtrls")
b.Property("Align", static_cast<TAlign (TCoolBar::*)() const>(&TControl::Align),
           static_cast<void (TCoolBar::*)(TAlign)>(&TCustomCoolBar::SetAlign))
    .Default(alTop);
PublishInherited(b, "AutoSize", &TCustomCoolBar::AutoSize, &TCustomCoolBar::SetAutoSize).Default(false);
PublishInherited(b, "BandBorderStyle", &TCustomCoolBar::BandBorderStyle, &TCustomCoolBar::SetBandBorderStyle)
    .Default(bsSingle);
PublishInherited(b, "Bands", &TCustomCoolBar::Bands, &TCustomCoolBar::SetBands);
b.Property("Bitmap", static_cast<TBitmapData* (TCoolBar::*)() const>(&TCustomCoolBar::BitmapData));
PublishInherited(b, "Color", &TControl::Color, &TControl::SetColor);
PublishInherited(b, "EdgeBorders", &TToolWindow::EdgeBorders, &TToolWindow::SetEdgeBorders)
    .Default(TEdgeBorders{ebLeft, ebTop, ebRight, ebBottom});
PublishInherited(b, "EdgeInner", &TToolWindow::EdgeInner, &TToolWindow::SetEdgeInner).Default(esRaised);
PublishInherited(b, "EdgeOuter", &TToolWindow::EdgeOuter, &TToolWindow::SetEdgeOuter).Default(esLowered);
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
// Fixed order works through Movable, which takes the gripper away from the first band.
PublishInherited(b, "FixedOrder", &TCustomCoolBar::FixedOrder, &TCustomCoolBar::SetFixedOrder).Default(false);
PublishInherited(b, "FixedSize", &TCustomCoolBar::FixedSize, &TCustomCoolBar::SetFixedSize).Default(false);
PublishInherited(b, "Font", &TControl::Font, &TControl::SetFont);
PublishInherited(b, "Images", &TCustomCoolBar::Images, &TCustomCoolBar::SetImages);
PublishInherited(b, "ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(true);
PublishInherited(b, "ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
PublishInherited(b, "ShowText", &TCustomCoolBar::ShowText, &TCustomCoolBar::SetShowText).Default(true);
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
// SetAlign also writes this value, so docking the bar to an edge overrides what was set here.
PublishInherited(b, "Vertical", &TCustomCoolBar::Vertical, &TCustomCoolBar::SetVertical).Default(false);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishEvent(b, "OnChange", &TCustomCoolBar::OnChange);
PublishEvent(b, "OnClick", &TControl::OnClick);
PublishEvent(b, "OnDblClick", &TControl::OnDblClick);
PublishEvent(b, "OnMouseDown", &TControl::OnMouseDown);
PublishEvent(b, "OnMouseMove", &TControl::OnMouseMove);
PublishEvent(b, "OnMouseUp", &TControl::OnMouseUp);
PublishEvent(b, "OnResize", &TControl::OnResize);
QX_END_CLASS(TCoolBar)
