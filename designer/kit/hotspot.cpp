#include "kit/hotspot.h"

#include <algorithm>

#include "ui/forms.h"    // platform/ui
#include "ui/mousepos.h" // platform/ui
#include "ui/splitter.h" // platform/ui: the inverted drag line
#include "kit/move.h"
#include "kit/rtdesign.h"

namespace qxkit {

QX_IMPLEMENT_CLASS(THotspot, "HotSpot")
QX_IMPLEMENT_CLASS(Tresizeframe, "HotSpot")
QX_IMPLEMENT_CLASS(THotspots, "HotSpot")

const std::array<THotspotSpec, 8>& HotspotTable() {
  static const std::array<THotspotSpec, 8> table{{
      {7, 0, crSizeNWSE},
      {6, 2, crSizeNS},
      {5, 0, crSizeNESW},
      {4, 1, crSizeWE},
      {3, 1, crSizeWE},
      {2, 0, crSizeNESW},
      {1, 2, crSizeNS},
      {0, 0, crSizeNWSE},
  }};
  return table;
}

TPoint HotspotPlace(int Index, int L, int T, int W, int H) {
  const int h = HotspotHalf;
  switch (Index) {
    case 0: return {L - h, T - h};
    case 1: return {L + W / 2 - h, T - h};
    case 2: return {L + W - h, T - h};
    case 3: return {L - h, T + H / 2 - h};
    case 4: return {L + W - h, T + H / 2 - h};
    case 5: return {L - h, T + H - h};
    case 6: return {L + W / 2 - h, T + H - h};
    default: return {L + W - h, T + H - h};
  }
}

// ---- THotspot ----

namespace {
// The last point seen by any handle of the program, in screen coordinates.
TPoint gLastHandlePoint{-100000, -100000};
} // namespace

THotspot::THotspot(TComponent* AOwner) : TCustomControl(AOwner) {
  SetBounds(0, 0, HotspotSize, HotspotSize);
  SetColor(clBlack);
  SetTabStop(false);
  SetVisible(false);
}

THotspot::~THotspot() {
  if (OnHandleDestroy) OnHandleDestroy(this);
}

void THotspot::Paint() {
  Canvas()->Brush().SetColor(FGrey ? clGray : clBlack);
  Canvas()->FillRect(ClientRect());
}

void THotspot::SetGrey(bool Grey) {
  if (Grey == FGrey) return;
  FGrey = Grey;
  Invalidate();
}

void THotspot::SetLocked(bool Value) {
  if (Value == FLocked) return;
  FLocked = Value;
  if (Value) {
    FSavedCursor = Cursor();
    SetCursor(crDefault);
  } else if (Cursor() == crDefault) {
    SetCursor(FSavedCursor);
  }
  SetGrey(Value);
}

void THotspot::AttachTo(TWinControl* Window) {
  if (Parent() != Window) SetParent(Window);
  ParentControl = Window;
}

void THotspot::DragStep(TPoint P) {
  if (!ParentControl) return;
  const int h = HotspotHalf;
  TPoint screen = ClientToScreen(P);
  TPoint q = ParentControl->ScreenToClient(screen);
  TRect r = ParentControl->ClientRect();
  q.X = std::clamp(q.X, -h, r.Right + h);
  q.Y = std::clamp(q.Y, -h, r.Bottom + h);
  SetCursorPos(ParentControl->ClientToScreen(q));
  SetBounds(q.X - h, q.Y - h, h, h);
  if (OnMove) OnMove(this, P);
}

void THotspot::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_LBUTTONDOWN:
      if (FLocked) return;
      SetMouseCapture(true);
      Dragging = true;
      gLastHandlePoint = ClientToScreen(LParamToPoint(Message.LParam));
      if (OnBegin) OnBegin(this, LParamToPoint(Message.LParam));
      return;
    case WM_MOUSEMOVE: {
      if (!Dragging || (Message.WParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) != MK_LBUTTON) return;
      TPoint p = LParamToPoint(Message.LParam);
      TPoint s = ClientToScreen(p);
      if (s.X == gLastHandlePoint.X && s.Y == gLastHandlePoint.Y) return;
      gLastHandlePoint = s;
      DragStep(p);
      return;
    }
    case WM_LBUTTONUP: {
      if (!Dragging) return;
      // The release point is where the size ends, whether or not a move reported it.
      TPoint p = LParamToPoint(Message.LParam);
      TPoint s = ClientToScreen(p);
      if (s.X != gLastHandlePoint.X || s.Y != gLastHandlePoint.Y) {
        gLastHandlePoint = s;
        DragStep(p);
      }
      SetMouseCapture(false);
      Dragging = false;
      if (OnEnd) OnEnd(this, LParamToPoint(Message.LParam));
      return;
    }
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: return;
    default: break;
  }
  // Painting and the rest take the ordinary path, past any designer.
  Dispatch(Message);
}

// ---- Tresizeframe ----

Tresizeframe::~Tresizeframe() {
  for (void*& l : FLines) {
    PlatformHideDragLine(l);
    l = nullptr;
  }
}

void Tresizeframe::Begin() {
  if (!Control) return;
  Left = Control->Left();
  Top = Control->Top();
  Width = Control->Width();
  Height = Control->Height();
  FShown = false;
  if (Overlay) Overlay->ShowOver();
  Draw(Left, Top, Width, Height);
}

void Tresizeframe::Draw(int ALeft, int ATop, int AWidth, int AHeight) {
  bool same = FShown && ALeft == Left && ATop == Top && AWidth == Width && AHeight == Height;
  Left = ALeft;
  Top = ATop;
  Width = AWidth;
  Height = AHeight;
  TWinControl* window = Overlay ? Overlay->Window() : nullptr;
  if (same) {
    FShown = false;
    for (void* l : FLines) PlatformMoveDragLine(l, TRect(0, 0, 0, 0));
    return;
  }
  FShown = true;
  if (!window || !Overlay->Visible() || !Control) return;
  TPoint p{Left, Top};
  if (Control->Parent()) p = Control->Parent()->ClientToScreen(p);
  p = Overlay->ScreenToOverlay(p);
  int x1 = p.X + 1, y1 = p.Y + 1, x2 = p.X + Width, y2 = p.Y + Height;
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  TRect edges[4] = {TRect(x1, y1, x2, y1 + 1), TRect(x1, y2 - 1, x2, y2), TRect(x1, y1, x1 + 1, y2),
                    TRect(x2 - 1, y1, x2, y2)};
  for (int i = 0; i < 4; ++i) {
    if (!FLines[i])
      FLines[i] = PlatformShowDragLine(window, edges[i], false);
    else
      PlatformMoveDragLine(FLines[i], edges[i]);
  }
}

// ---- THotspots ----

THotspots::THotspots(TRTCustomDesigner* D, Tresizeframe* F) : Designer(D), Frame(F) {
  const auto& table = HotspotTable();
  for (int i = 0; i < 8; ++i) {
    auto* h = new THotspot(nullptr);
    h->Opposite = table[size_t(i)].Opposite;
    h->SizeKind = table[size_t(i)].SizeKind;
    h->SetCursor(table[size_t(i)].Cursor);
    h->OnBegin = THotspotPointEvent::Bind<&THotspots::HandleBegin>(this);
    h->OnMove = THotspotPointEvent::Bind<&THotspots::HandleMove>(this);
    h->OnEnd = THotspotPointEvent::Bind<&THotspots::HandleEnd>(this);
    h->OnHandleDestroy = THotspotEvent::Bind<&THotspots::HandleDestroyed>(this);
    FHandles[size_t(i)] = h;
  }
}

THotspots::~THotspots() {
  for (THotspot*& h : FHandles) {
    if (!h) continue;
    h->OnHandleDestroy = nullptr;
    h->Free();
    h = nullptr;
  }
}

void THotspots::HandleDestroyed(THotspot* H) {
  for (THotspot*& h : FHandles)
    if (h == H) h = nullptr;
}

void THotspots::SetControl(TControl* Control) {
  FControl = Control;
  if (!Control) Attach(nullptr);
  bool locked = Control && Designer && Designer->IsLocked(Control);
  for (THotspot* h : FHandles)
    if (h) {
      h->SetLocked(locked);
      h->SetGrey(locked || !FActive);
    }
}

void THotspots::Place() {
  if (!FControl) return;
  for (int i = 0; i < 8; ++i) {
    if (!FHandles[size_t(i)]) continue;
    TPoint p = HotspotPlace(i, FControl->Left(), FControl->Top(), FControl->Width(), FControl->Height());
    FHandles[size_t(i)]->SetBounds(p.X, p.Y, HotspotSize, HotspotSize);
  }
}

TWinControl* THotspots::WindowOf() const {
  if (!FControl) return nullptr;
  if (FControl->Parent()) return FControl->Parent();
  return nullptr;
}

void THotspots::Attach(TWinControl* Window) {
  for (THotspot* h : FHandles)
    if (h) h->AttachTo(Window);
}

void THotspots::ShowHandles() {
  if (!FControl) return;
  Place();
  Attach(WindowOf());
  for (THotspot* h : FHandles)
    if (h && h->Parent()) {
      h->Show();
      h->BringToFront();
    }
}

void THotspots::ShowAfterSize() {
  if (!FControl) return;
  Place();
  Attach(WindowOf());
  for (THotspot* h : FHandles)
    if (h && h->Parent()) h->Show();
}

bool THotspots::Visible() const { return FHandles[0] && FHandles[0]->Visible() && FHandles[0]->Parent(); }

void THotspots::HideHandles() {
  if (!Visible()) return;
  for (THotspot* h : FHandles)
    if (h) h->Hide();
  if (Designer && Designer->Form()) Designer->Form()->Repaint();
}

void THotspots::SetFormActive(bool Active) {
  FActive = Active;
  for (THotspot* h : FHandles)
    if (h) h->SetGrey(!Active || h->Locked());
}

void THotspots::RaiseOver(TControl* Control) {
  if (!Visible() || Control != FControl) return;
  for (THotspot* h : FHandles)
    if (h) h->BringToFront();
}

TRect THotspots::NewRect(THotspot* D) {
  const int h = HotspotHalf;
  AnchorIndex = D->Opposite;
  THotspot* A = FHandles[size_t(AnchorIndex)];
  if (!A || !FControl) return TRect(0, 0, 0, 0);
  TRect r;
  switch (D->SizeKind) {
    case 0: r = TRect(A->Left() + h, A->Top() + h, D->Left() + h, D->Top() + h); break;
    case 1: r = TRect(A->Left() + h, FControl->Top(), D->Left() + h, FControl->Top() + FControl->Height()); break;
    case 2: r = TRect(FControl->Left(), A->Top() + h, FControl->Left() + FControl->Width(), D->Top() + h); break;
    default: return TRect(0, 0, 0, 0);
  }
  if (r.Left > r.Right) std::swap(r.Left, r.Right);
  if (r.Top > r.Bottom) std::swap(r.Top, r.Bottom);
  return r;
}

TRect THotspots::SnappedRect(THotspot* D) {
  TRect r = NewRect(D);
  TPoint a{r.Left, r.Top}, b{r.Right, r.Bottom};
  if (Designer) {
    Designer->AlignToGrid(a);
    Designer->AlignToGrid(b);
  }
  return TRect(a.X, a.Y, b.X, b.Y);
}

void THotspots::HandleBegin(THotspot* H, TPoint P) {
  if (!FControl) return;
  // The dragged handle stays shown: the window system keeps the mouse only for a shown window.
  for (THotspot* h : FHandles)
    if (h && h != H) h->Hide();
  if (Frame) {
    Frame->Control = FControl;
    Frame->Begin();
  }
  TPoint c = FControl->ScreenToClient(H->ClientToScreen(P));
  if (OnBeginSize) OnBeginSize(FControl, c);
}

void THotspots::HandleMove(THotspot* H, TPoint P) {
  if (!FControl) return;
  if (Frame) Frame->Erase();
  TRect r = SnappedRect(H);
  if (Frame) Frame->Draw(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
  TPoint c = FControl->ScreenToClient(H->ClientToScreen(P));
  if (OnSizing) OnSizing(FControl, c);
}

void THotspots::HandleEnd(THotspot* H, TPoint P) {
  if (!FControl) return;
  TControl* control = FControl;
  if (Frame) {
    Frame->Erase();
    if (Frame->Overlay) Frame->Overlay->HideOverlay();
  }
  TRect r = SnappedRect(H);
  TPoint screen = H->ClientToScreen(P);
  bool snap = Designer && Designer->SnapToGrid;
  int extra = snap ? 1 : 0;
  control->SetBounds(r.Left, r.Top, r.Right - r.Left + extra, r.Bottom - r.Top + extra);
  control->Repaint();
  ShowAfterSize();
  if (OnEndSize) OnEndSize(control, control->ScreenToClient(screen));
}

} // namespace qxkit
