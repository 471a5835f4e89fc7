#include "kit/move.h"

#include <algorithm>
#include <cstdlib>

#include "ui/forms.h"    // platform/ui
#include "ui/mousepos.h" // platform/ui
#include "ui/splitter.h" // platform/ui: the inverted drag line
#include "kit/rtdesign.h"

namespace qxkit {

QX_IMPLEMENT_CLASS(TtransParentwin, "Move")
QX_IMPLEMENT_CLASS(Tmoveobject, "Move")
QX_IMPLEMENT_CLASS(TselectObject, "Move")
QX_IMPLEMENT_CLASS(Tmoveobjects, "Move")
QX_IMPLEMENT_CLASS(TAddObject, "Move")
QX_IMPLEMENT_CLASS(TselectObjectList, "Move")
QX_IMPLEMENT_CLASS(Tspot, "Move")
QX_IMPLEMENT_CLASS(TgroupHotspots, "Move")
QX_IMPLEMENT_CLASS(TgroupHotspotsList, "Move")
QX_IMPLEMENT_CLASS(Tgroup, "Move")

namespace {

bool IsForm(const TControl* C) { return C && C->InheritsFrom(TCustomForm::StaticClass()); }

// Whether Outer is a strict ancestor of Inner.
bool StrictlyInside(const TControl* Inner, const TControl* Outer) {
  if (!Inner || !Outer) return false;
  for (const TControl* p = Inner->Parent(); p; p = p->Parent())
    if (p == Outer) return true;
  return false;
}

} // namespace

// ---- TtransParentwin ----

void TtransParentwin::Attach(TWinControl* Window) {
  FWindow = Window;
  FVisible = false;
}

void TtransParentwin::ShowOver() {
  if (!FWindow) return;
  Width = FWindow->ClientWidth();
  Height = FWindow->ClientHeight();
  LastMouse = {-100000, -100000};
  FVisible = true;
}

void TtransParentwin::HideOverlay() { FVisible = false; }

TPoint TtransParentwin::ScreenToOverlay(TPoint P) const { return FWindow ? FWindow->ScreenToClient(P) : P; }

void TtransParentwin::MouseMove(TPoint ScreenPoint) {
  if (!FVisible) return;
  TPoint c = ScreenToOverlay(ScreenPoint);
  if (c.X == LastMouse.X && c.Y == LastMouse.Y) return;
  LastMouse = c;
  if (OnMove) OnMove(ScreenPoint);
}

void TtransParentwin::MouseUp(TPoint ScreenPoint) {
  if (!FVisible) return;
  // The release point is where the move ends, whether or not a move reported it.
  MouseMove(ScreenPoint);
  TMoveHookEvent end = OnEnd;
  OnMove = nullptr;
  OnEnd = nullptr;
  if (end) end(ScreenPoint);
  HideOverlay();
}

// ---- Tmoveobject ----

Tmoveobject::Tmoveobject(TRTCustomDesigner* D, TtransParentwin* O, TControl* C) : Control(C), Designer(D), Overlay(O) {
  TakeBounds();
}

Tmoveobject::~Tmoveobject() { ClearLines(); }

void Tmoveobject::ClearLines() {
  for (void*& l : FLines) {
    PlatformHideDragLine(l);
    l = nullptr;
  }
  FShown = false;
}

void Tmoveobject::TakeBounds() {
  if (!Control) return;
  Left = Control->Left();
  Top = Control->Top();
  Width = Control->Width();
  Height = Control->Height();
}

TRect Tmoveobject::DrawnRect() const { return FShown ? FDrawn : TRect(0, 0, 0, 0); }

void Tmoveobject::Draw(int ALeft, int ATop, int AWidth, int AHeight) {
  bool same = FShown && ALeft == Left && ATop == Top && AWidth == Width && AHeight == Height;
  Left = ALeft;
  Top = ATop;
  Width = AWidth;
  Height = AHeight;
  if (same) {
    FShown = false;
    for (void* l : FLines) PlatformMoveDragLine(l, TRect(0, 0, 0, 0));
    return;
  }
  FShown = true;
  if (!Overlay || !Overlay->Visible() || !Overlay->Window()) {
    FDrawn = TRect(0, 0, 0, 0);
    return;
  }
  TPoint p{Left, Top};
  if (Control && Control->Parent()) p = Overlay->ScreenToOverlay(Control->Parent()->ClientToScreen(p));
  FDrawn = TRect(p.X + 1, p.Y + 1, p.X + Width, p.Y + Height);
  const int w = PenWidth();
  const TRect& r = FDrawn;
  TRect edges[4] = {TRect(r.Left, r.Top, r.Right, r.Top + w), TRect(r.Left, r.Bottom - w, r.Right, r.Bottom),
                    TRect(r.Left, r.Top, r.Left + w, r.Bottom), TRect(r.Right - w, r.Top, r.Right, r.Bottom)};
  for (int i = 0; i < 4; ++i) {
    if (!FLines[i])
      FLines[i] = PlatformShowDragLine(Overlay->Window(), edges[i], Dotted());
    else
      PlatformMoveDragLine(FLines[i], edges[i]);
  }
}

// ---- Tmoveobjects ----

Tmoveobjects::~Tmoveobjects() {
  for (Tmoveobject* e : FEntries) e->Free();
}

int Tmoveobjects::IndexOfControl(TControl* Control) const {
  for (size_t i = 0; i < FEntries.size(); ++i)
    if (FEntries[i]->Control == Control) return int(i);
  return -1;
}

void Tmoveobjects::Add(TControl* Control) {
  FEntries.push_back(new Tmoveobject(Designer, Overlay, Control));
  if (OnChanged) OnChanged();
}

void Tmoveobjects::Delete(int Index) {
  if (Index < 0 || Index >= Count()) return;
  Tmoveobject* e = FEntries[size_t(Index)];
  FEntries.erase(FEntries.begin() + Index);
  if (Current == e) Current = nullptr;
  e->Free();
  if (OnChanged) OnChanged();
}

void Tmoveobjects::Clear() {
  if (FEntries.empty()) return;
  for (Tmoveobject* e : FEntries) e->Free();
  FEntries.clear();
  Current = nullptr;
  if (OnChanged) OnChanged();
}

Tmoveobject* Tmoveobjects::ReduceToOneLevel(Tmoveobject* A) {
  if (!A || !A->Control) return A;
  TWinControl* P = A->Control->Parent();
  Tmoveobject* result = A;
  std::vector<Tmoveobject*> collected;
  auto collectInside = [&](TControl* C) {
    for (Tmoveobject* e : FEntries)
      if (StrictlyInside(e->Control, C) && std::find(collected.begin(), collected.end(), e) == collected.end())
        collected.push_back(e);
  };
  for (int i = Count() - 1; i >= 0; --i) {
    Tmoveobject* E = FEntries[size_t(i)];
    if (std::find(collected.begin(), collected.end(), E) != collected.end()) continue;
    TControl* C = E->Control;
    TWinControl* Q = C->Parent();
    if (C == P) {
      // The anchor lies inside a selected container: the container is the level.
      collectInside(C);
      result = E;
      P = C->Parent();
    } else if (Q == P) {
      // stays
    } else if (StrictlyInside(P, C)) {
      collectInside(C);
      result = E;
      P = C->Parent();
    } else {
      collected.push_back(E);
    }
  }
  CommonParent = P;
  for (auto it = collected.rbegin(); it != collected.rend(); ++it) {
    Tmoveobject* e = *it;
    TControl* c = e->Control;
    auto pos = std::find(FEntries.begin(), FEntries.end(), e);
    if (pos == FEntries.end()) continue;
    FEntries.erase(pos);
    e->Free();
    if (OnRemoved) OnRemoved(c);
  }
  if (!collected.empty() && OnChanged) OnChanged();
  return result;
}

void Tmoveobjects::BeginMove(TControl* K, TPoint P) {
  int i = IndexOfControl(K);
  if (i < 0) return;
  TPoint screen = K->ClientToScreen(P);
  Tmoveobject* anchor = ReduceToOneLevel(FEntries[size_t(i)]);
  Current = anchor;
  anchor->TakeBounds();
  if (Overlay) {
    Overlay->OnMove = TMoveHookEvent::Bind<&Tmoveobjects::OverlayMove>(this);
    Overlay->OnEnd = TMoveHookEvent::Bind<&Tmoveobjects::OverlayEnd>(this);
    Overlay->ShowOver();
  }
  TWinControl* parent = anchor->Control->Parent();
  TPoint m = parent ? parent->ScreenToClient(screen) : screen;
  if (Designer) Designer->AlignToGrid(m);
  LastPoint = m;
  if (OnBeginMove) OnBeginMove(K, P);
  for (Tmoveobject* e : FEntries) {
    if (Designer && Designer->IsLocked(e->Control)) continue;
    e->TakeBounds();
    e->ClearLines();
    e->Draw(e->Left, e->Top, e->Width, e->Height);
  }
}

void Tmoveobjects::OverlayMove(TPoint ScreenPoint) {
  if (!Current || !Current->Control) return;
  TWinControl* parent = Current->Control->Parent();
  Moving(Current, parent ? parent->ScreenToClient(ScreenPoint) : ScreenPoint);
}

void Tmoveobjects::OverlayEnd(TPoint) { EndMove(Current); }

void Tmoveobjects::Moving(Tmoveobject* Anchor, TPoint M) {
  if (!Anchor || !Anchor->Control) return;
  if (Designer) Designer->AlignToGrid(M);
  TWinControl* parent = Anchor->Control->Parent();
  if (parent) {
    TRect r = parent->ClientRect();
    TPoint c{std::clamp(M.X, 0, std::max(0, r.Right)), std::clamp(M.Y, 0, std::max(0, r.Bottom))};
    if (c.X != M.X || c.Y != M.Y) {
      M = c;
      SetCursorPos(parent->ClientToScreen(M));
    }
  }
  if (M.X != LastPoint.X || M.Y != LastPoint.Y) {
    int dx = M.X - LastPoint.X, dy = M.Y - LastPoint.Y;
    for (Tmoveobject* e : FEntries) {
      if (Designer && Designer->IsLocked(e->Control)) continue;
      e->Redraw();
      e->Draw(e->Left + dx, e->Top + dy, e->Width, e->Height);
    }
  }
  LastPoint = M;
  TPoint c = parent ? Anchor->Control->ScreenToClient(parent->ClientToScreen(M)) : M;
  if (OnMovingEvent) OnMovingEvent(Anchor->Control, c);
}

void Tmoveobjects::EndMove(Tmoveobject*) {
  std::vector<Tmoveobject*> entries = FEntries;
  for (Tmoveobject* e : entries) {
    if (Designer && Designer->IsLocked(e->Control)) continue;
    if (e->Shown()) e->Redraw();
    e->ClearLines();
  }
  for (Tmoveobject* e : entries) {
    if (Designer && Designer->IsLocked(e->Control)) continue;
    e->Control->SetBounds(e->Left, e->Top, e->Width, e->Height);
  }
  std::vector<TControl*> controls;
  for (Tmoveobject* e : entries) controls.push_back(e->Control);
  for (TControl* c : controls)
    if (OnMoved) OnMoved(c);
}

// ---- Rubber bands ----

TAddObject::~TAddObject() {
  if (Outline) Outline->Free();
}

Tmoveobject* TAddObject::MakeOutline() { return new Tmoveobject(Designer, Overlay, nullptr); }
Tmoveobject* TselectObjectList::MakeOutline() { return new TselectObject(Designer, Overlay, nullptr); }

void TAddObject::Start(TPoint S) {
  Current = S;
  if (!Outline) Outline = MakeOutline();
  if (Overlay) {
    StartPoint = Overlay->ScreenToOverlay(S);
    Overlay->OnMove = TMoveHookEvent::Bind<&TAddObject::Step>(this);
    Overlay->OnEnd = TMoveHookEvent::Bind<&TAddObject::ReleaseAt>(this);
    Overlay->ShowOver();
  } else {
    StartPoint = S;
  }
  Outline->ClearLines();
  Outline->Draw(StartPoint.X, StartPoint.Y, 0, 0);
}

void TAddObject::Step(TPoint M) {
  Current = M;
  if (!Outline) return;
  Outline->Redraw();
  TPoint o = Overlay ? Overlay->ScreenToOverlay(M) : M;
  int dx = o.X - StartPoint.X, dy = o.Y - StartPoint.Y;
  Outline->Draw(StartPoint.X + std::min(dx, 0), StartPoint.Y + std::min(dy, 0), std::abs(dx), std::abs(dy));
}

void TAddObject::ReleaseAt(TPoint) { Release(); }

void TAddObject::Release() {
  if (Outline) {
    if (Outline->Shown()) Outline->Redraw();
    Outline->ClearLines();
  }
  if (OnDone) OnDone(this);
}

// ---- Corner marks ----

Tspot::Tspot(TComponent* AOwner) : TCustomControl(AOwner) {
  SetBounds(0, 0, 4, 4);
  SetColor(clBtnShadow);
  SetTabStop(false);
  SetVisible(false);
}

void Tspot::Paint() {
  Canvas()->Brush().SetColor(clBtnShadow);
  Canvas()->FillRect(ClientRect());
}

void Tspot::WndProc(TMessage& Message) {
  if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST && Marked) {
    TPoint p = Marked->ScreenToClient(ClientToScreen(LParamToPoint(Message.LParam)));
    Message.Result = Marked->Perform(Message.Msg, Message.WParam, PointToLParam(p));
    return;
  }
  Dispatch(Message);
}

void Tspot::PlaceMark() {
  if (!Marked) return;
  if (Marked->Parent() && Parent() != Marked->Parent()) SetParent(Marked->Parent());
  int l = Marked->Left(), t = Marked->Top(), w = Marked->Width(), h = Marked->Height();
  TPoint p;
  switch (Corner) {
    case 0: p = {l, t}; break;
    case 1: p = {l, t + h - 4}; break;
    case 2: p = {l + w - 4, t}; break;
    default: p = {l + w - 4, t + h - 4}; break;
  }
  if (p.X != Left() || p.Y != Top()) SetBounds(p.X, p.Y, 4, 4);
}

TgroupHotspots::TgroupHotspots(TControl* C) : Control(C) {
  for (int i = 0; i < 4; ++i) {
    auto* s = new Tspot(nullptr);
    s->Marked = C;
    s->Corner = i;
    Spots[i] = s;
  }
}

TgroupHotspots::~TgroupHotspots() {
  for (Tspot*& s : Spots) {
    if (!s) continue;
    s->Free();
    s = nullptr;
  }
}

void TgroupHotspots::Place() {
  for (Tspot* s : Spots)
    if (s) s->PlaceMark();
}

void TgroupHotspots::SetVisible(bool V) {
  for (Tspot* s : Spots) {
    if (!s) continue;
    if (V) {
      s->PlaceMark();
      s->Show();
      s->BringToFront();
    } else {
      s->Hide();
    }
  }
}

int TgroupHotspotsList::IndexOfControl(TControl* Control) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i]->Control == Control) return int(i);
  return -1;
}

void TgroupHotspotsList::Add(TControl* Control) { FItems.push_back(new TgroupHotspots(Control)); }

void TgroupHotspotsList::Delete(int Index) {
  if (Index < 0 || Index >= Count()) return;
  TgroupHotspots* m = FItems[size_t(Index)];
  FItems.erase(FItems.begin() + Index);
  m->SetVisible(false);
  m->Free();
}

void TgroupHotspotsList::Clear() {
  for (TgroupHotspots* m : FItems) m->Free();
  FItems.clear();
}

void TgroupHotspotsList::ShowAll(bool V) {
  for (TgroupHotspots* m : FItems) m->SetVisible(V);
}

void TgroupHotspotsList::PlaceAll() {
  for (TgroupHotspots* m : FItems) m->Place();
}

// ---- Tgroup ----

Tgroup::Tgroup(TRTCustomDesigner* D) : Designer(D) {
  Overlay = new TtransParentwin;
  ResizeFrame = new Tresizeframe(Overlay);
  AddDrag = new TAddObject(D, Overlay);
  SelectBand = new TselectObjectList(D, Overlay);
  Entries = new Tmoveobjects(D, Overlay);
  Handles = new THotspots(D, ResizeFrame);
  Marks = new TgroupHotspotsList;
  Entries->OnBeginMove = TControlPointEvent::Bind<&Tgroup::EntryBeginMove>(this);
  Entries->OnRemoved = TGroupControlEvent::Bind<&Tgroup::EntryRemoved>(this);
  Entries->OnChanged = TEntriesChangedEvent::Bind<&Tgroup::EntriesChanged>(this);
  Entries->OnMovingEvent = TControlPointEvent::Bind<&Tgroup::EntryMoving>(this);
  Entries->OnMoved = TGroupControlEvent::Bind<&Tgroup::EntryMoved>(this);
  Handles->OnBeginSize = TControlPointEvent::Bind<&Tgroup::HandlesBegin>(this);
  Handles->OnSizing = TControlPointEvent::Bind<&Tgroup::HandlesSizing>(this);
  Handles->OnEndSize = TControlPointEvent::Bind<&Tgroup::HandlesEnd>(this);
  AddDrag->OnDone = TGroupAddDoneEvent::Bind<&Tgroup::AddBandDone>(this);
  SelectBand->OnDone = TGroupAddDoneEvent::Bind<&Tgroup::SelectBandDone>(this);
}

Tgroup::~Tgroup() {
  Overlay->Free();
  ResizeFrame->Free();
  AddDrag->Free();
  SelectBand->Free();
  Entries->OnChanged = nullptr;
  Entries->Free();
  Handles->Free();
  Marks->Free();
}

void Tgroup::SetCurrent(TControl* Control) {
  if (OnCurrentChanging) OnCurrentChanging(Control);
  Current = Control;
  if (OnCurrentChanged) OnCurrentChanged(Control);
}

bool Tgroup::ModifyAllowed(TControl* Control) {
  bool allow = true;
  if (OnModifyQuery) OnModifyQuery(this, Control, allow);
  return allow;
}

bool Tgroup::AddControl(TControl* Control) {
  if (!Control || IsForm(Control)) {
    SetCurrent(Control);
    return true;
  }
  bool allow = !(Designer && !Designer->DesignOperations.Contains(qxfw::doGroup) && Count() == 1);
  if (OnSelectQuery) OnSelectQuery(this, Control, allow);
  if (!allow) return false;
  if (Entries->IndexOfControl(Control) < 0) Entries->Add(Control);
  if (Marks->IndexOfControl(Control) < 0) Marks->Add(Control);
  if (Count() == 1) Handles->SetControl(Control);
  SetCurrent(Control);
  return true;
}

void Tgroup::AddPasted(TControl* Control) {
  if (!Control || IsForm(Control)) return;
  if (Entries->IndexOfControl(Control) < 0) Entries->Add(Control);
  if (Marks->IndexOfControl(Control) < 0) Marks->Add(Control);
  if (Count() == 1) Handles->SetControl(Control);
}

void Tgroup::RemoveAt(int Index) {
  if (Count() == 0 || Index < 0 || Index >= Count()) return;
  TControl* c = Entries->Entry(Index)->Control;
  Entries->Delete(Index);
  int m = Marks->IndexOfControl(c);
  Marks->Delete(m);
  if (Count() > 0 && LastControl() != Current) SetCurrent(LastControl());
  if (Count() == 0) Handles->SetControl(nullptr);
}

void Tgroup::Clear() {
  if (Count() > 0) {
    Handles->HideHandles();
    Marks->Clear();
    Entries->Clear();
  }
  Handles->SetControl(nullptr);
  Current = nullptr;
}

void Tgroup::SelectOnly(TControl* Control) {
  Clear();
  AddControl(Control);
  UpdateMarks();
}

void Tgroup::UpdateMarks() {
  if (Count() == 0) return;
  if (Count() == 1) {
    TControl* c = Entries->Entry(0)->Control;
    Handles->SetControl(c);
    if (ModifyAllowed(c))
      Handles->ShowHandles();
    else
      Handles->HideHandles();
    Marks->ShowAll(false);
  } else {
    Handles->HideHandles();
    Marks->ShowAll(true);
  }
}

void Tgroup::HideHandles() {
  if (Count() == 1) Handles->HideHandles();
}

int Tgroup::IndexOfControl(TControl* Control) {
  if (Control && !IsForm(Control) && Designer) Control = Designer->DesignableControl(Control);
  return Entries->IndexOfControl(Control);
}

void Tgroup::GetControls(std::vector<TControl*>& List) const {
  for (int i = 0; i < Count(); ++i) List.push_back(Entries->Entry(i)->Control);
}

TControl* Tgroup::LastControl() const { return Count() ? Entries->Entry(Count() - 1)->Control : nullptr; }

void Tgroup::ReduceToOneLevel() {
  int i = Entries->IndexOfControl(Current);
  if (i < 0) return;
  Entries->ReduceToOneLevel(Entries->Entry(i));
}

void Tgroup::GetLevelControls(std::vector<TControl*>& List) const {
  TWinControl* p = Entries->CommonParent;
  if (!p) return;
  for (int i = 0; i < p->ControlCount(); ++i)
    if (Entries->IndexOfControl(p->Controls(i)) >= 0) List.push_back(p->Controls(i));
}

TPoint Tgroup::GetOrigin() const {
  int x = 1024, y = 1024;
  for (int i = 0; i < Count(); ++i) {
    TControl* c = Entries->Entry(i)->Control;
    x = std::min(x, c->Left());
    y = std::min(y, c->Top());
  }
  return {x == 1024 ? 0 : x, y == 1024 ? 0 : y};
}

TControl* Tgroup::NextAfterDelete(TControl* X) {
  TComponent* R = Designer ? Designer->DesignedRoot() : nullptr;
  auto rootControl = [&]() -> TControl* {
    Handles->SetControl(nullptr);
    if (auto* c = dynamic_cast<TControl*>(R)) return c;
    return Designer ? Designer->Form() : nullptr;
  };
  if (!X || !R) return rootControl();
  TWinControl* P = X->Parent();
  if (P && P != R) {
    for (int i = P->ControlCount() - 1; i >= 0; --i) {
      TControl* c = P->Controls(i);
      if (c == X || c->Name().empty() || R->FindComponent(c->Name()) != c) continue;
      if (ModifyAllowed(c)) return c;
    }
  }
  auto* xw = dynamic_cast<TWinControl*>(X);
  for (int i = R->ComponentCount() - 1; i >= 0; --i) {
    auto* c = dynamic_cast<TControl*>(R->Components(i));
    if (!c || c == X) continue;
    if (xw && StrictlyInside(c, xw)) continue;
    if (ModifyAllowed(c)) return c;
  }
  return rootControl();
}

TControl* Tgroup::NextSelectable(TControl* P) {
  TComponent* R = Designer ? Designer->DesignedRoot() : nullptr;
  auto* rc = dynamic_cast<TWinControl*>(R);
  if (P && P == rc) return P;
  if (rc) {
    bool passed = P == nullptr;
    for (int i = rc->ControlCount() - 1; i >= 0; --i) {
      TControl* c = rc->Controls(i);
      if (c->Owner() != R) continue;
      if (!passed) {
        if (c == P) passed = true;
        continue;
      }
      if (ModifyAllowed(c)) return c;
    }
  }
  Handles->SetControl(nullptr);
  if (rc) return rc;
  return Designer ? Designer->Form() : nullptr;
}

void Tgroup::DeleteControl(TControl* X) {
  int m = Marks->IndexOfControl(X);
  Marks->Delete(m);
  int i = Entries->IndexOfControl(X);
  if (Handles->Control() == X) Handles->SetControl(nullptr);
  Entries->Delete(i);
  if (Current == X) Current = nullptr;
  if (Pressed == X) Pressed = nullptr;
  X->Free();
}

void Tgroup::MouseDown(TMessage& Message, TControl* Control) {
  if (Message.Msg != WM_LBUTTONDOWN) return;
  PressPoint = LParamToPoint(Message.LParam);
  Pressed = Control;
  int i = IndexOfControl(Control);
  UINT keys = UINT(Message.WParam) & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_SHIFT | MK_CONTROL);
  if (keys == (MK_LBUTTON | MK_SHIFT)) {
    if (i >= 0) {
      if (Count() > 1) RemoveAt(i);
    } else {
      AddControl(Control);
    }
    UpdateMarks();
  } else if (keys == MK_LBUTTON) {
    if (i < 0) {
      Clear();
      AddControl(Control);
    }
  }
  Handles->HideHandles();
}

void Tgroup::StartDrag(TMessage& Message, TControl* Control) {
  TControl* under = Designer ? Designer->DesignableControl(Control) : Control;
  bool lockedContainer = Count() == 1 && qxfw::AcceptsControls(Control) && Designer && Designer->IsLocked(under);
  if (Count() > 0 && !lockedContainer) {
    HideHandles();
    if (!Pressed) Pressed = under;
    Entries->BeginMove(Pressed, PressPoint);
    return;
  }
  if (Designer && Designer->DesignOperations.Contains(qxfw::doGroup) && Pressed)
    SelectBand->Start(Pressed->ClientToScreen(PressPoint));
}

void Tgroup::BeginAddDrag(TPoint ScreenPoint) { AddDrag->Start(ScreenPoint); }

bool Tgroup::ControlMoved(TControl* Control) {
  int i = Entries->IndexOfControl(Control);
  if (i < 0) return false;
  Tmoveobject* e = Entries->Entry(i);
  bool changed = e->Left != Control->Left() || e->Top != Control->Top() || e->Width != Control->Width() ||
                 e->Height != Control->Height();
  e->TakeBounds();
  if (changed) {
    Marks->PlaceAll();
    UpdateMarks();
  }
  return changed;
}

void Tgroup::ControlShown(TControl* Control) {
  if (Entries->IndexOfControl(Control) >= 0) Handles->RaiseOver(Control);
}

void Tgroup::EntryRemoved(TControl* Control) { Marks->Delete(Marks->IndexOfControl(Control)); }

void Tgroup::EntriesChanged() {
  if (OnCountChange) OnCountChange();
}

void Tgroup::EntryBeginMove(TControl* Control, TPoint P) {
  if (OnBeginMove) OnBeginMove(Control, P);
}

void Tgroup::EntryMoving(TControl* Control, TPoint P) {
  if (OnMoving) OnMoving(Control, P);
}

void Tgroup::EntryMoved(TControl* Control) {
  int i = Entries->IndexOfControl(Control);
  if (i >= 0) Entries->Entry(i)->TakeBounds();
  UpdateMarks();
  Marks->PlaceAll();
  if (OnEndMove) OnEndMove(Control);
}

void Tgroup::HandlesBegin(TControl* Control, TPoint P) {
  if (OnBeginSize) OnBeginSize(Control, P);
}

void Tgroup::HandlesSizing(TControl* Control, TPoint P) {
  if (OnSizing) OnSizing(Control, P);
}

void Tgroup::HandlesEnd(TControl* Control, TPoint P) {
  ControlMoved(Control);
  if (OnEndSize) OnEndSize(Control, P);
}

void Tgroup::AddBandDone(TAddObject* Band) {
  if (OnAddDone) OnAddDone(Band);
}

void Tgroup::SelectBandDone(TAddObject* Band) {
  if (OnSelectDone) OnSelectDone(static_cast<TselectObjectList*>(Band));
}

} // namespace qxkit
