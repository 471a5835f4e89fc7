// The drag manager: one drag at a time between the program's own controls,
// driven by the mouse messages the controls receive.
#include <cstdlib>

#include "rtl/handles.h"
#include "ui/controls.h"
#include "ui/dragmsg.h"
#include "ui/forms.h"
#include "ui/imglist.h"
#include "ui/messages.h"
#include "uiprivate.h"

namespace {

struct TDrag {
  TControl* Source = nullptr;
  TControl* Target = nullptr; // the control under the mouse, asked with DragOver
  TPoint Start{}, Pos{};      // screen points
  int Threshold = 5;
  bool Started = false, Accepted = false;
  TCursor SavedCursor = crDefault;
  // The source's drag object by its handle-table id: the drag does not own it, and one
  // freed while the drag runs is no longer handed to the targets.
  int32_t DragObject = 0;
};

TDrag& Drag() {
  static TDrag d;
  return d;
}
TPoint& LastMouse() {
  static TPoint p{};
  return p;
}

TPoint TargetPoint(TControl* Target, TPoint Screen) { return Target->ScreenToClient(Screen); }

} // namespace

struct TDragObjectAccess {
  // The living drag object of the drag, nil when it has none or it was freed.
  static TDragObject* Find(const TDrag& D) {
    return D.DragObject ? THandleTable::Instance().FindAs<TDragObject>(D.DragObject) : nullptr;
  }
  static void Follow(const TDrag& D) {
    if (TDragObject* o = Find(D)) {
      o->FDragPos = D.Pos;
      o->FDragTarget = D.Target;
    }
  }
};

namespace {

// Asks the target through its window procedure; answers whether it accepts.
bool SendDrag(TControl* Target, TDragMessage Stage, const TDrag& D, TPoint Screen) {
  TDragRec rec;
  rec.Pos = Screen;
  rec.Source = D.Source;
  rec.DragObject = TDragObjectAccess::Find(D);
  return Target->Perform(CM_DRAG, WPARAM(Stage), LPARAM(&rec)) != 0;
}

void SetDragCursor(const TDrag& d) {
  if (Screen) Screen->SetCursor(d.Accepted ? d.Source->DragCursor() : crNoDrop);
}

// The source's drag pictures follow the cursor.
void ShowDragImage(TControl* Source, TPoint P) {
  TCustomImageList* images = Source->GetDragImages();
  if (!images || images->Count() == 0) return;
  PlatformShowDragImage(images->Image(0), TPoint{P.X - images->DragHotspot.X, P.Y - images->DragHotspot.Y});
}

void MoveTo(TPoint P) {
  TDrag& d = Drag();
  d.Pos = P;
  if (!d.Started) {
    if (std::abs(P.X - d.Start.X) < d.Threshold && std::abs(P.Y - d.Start.Y) < d.Threshold) return;
    d.Started = true;
    if (Screen) d.SavedCursor = Screen->Cursor();
  }
  ShowDragImage(d.Source, P);
  TControl* over = FindDragTarget(P);
  TControl* source = d.Source;
  if (over != d.Target) {
    if (TControl* old = d.Target) {
      d.Target = nullptr;
      SendDrag(old, dmDragLeave, d, P);
      if (Drag().Source != source) return; // a handler ended the drag
    }
    d.Target = over;
    d.Accepted = false;
    TDragObjectAccess::Follow(d);
    if (over) d.Accepted = SendDrag(over, dmDragEnter, d, P);
  } else {
    TDragObjectAccess::Follow(d);
    if (over) d.Accepted = SendDrag(over, dmDragMove, d, P);
  }
  if (Drag().Source == source) SetDragCursor(d);
}

} // namespace

QX_IMPLEMENT_CLASS(TDragObject, "Controls")

TControl* DragControl() { return Drag().Source; }

bool DragHasStarted() { return Drag().Source && Drag().Started; }

TControl* FindDragTarget(TPoint ScreenPos, bool AllowDisabled) {
  if (!Screen) return nullptr;
  for (int i = 0; i < Screen->FormCount(); ++i) {
    TForm* form = Screen->Forms(i);
    if (!form || !form->Showing() || !(form->Enabled() || AllowDisabled)) continue;
    TPoint p = form->ScreenToClient(ScreenPos);
    if (!PtInRect(form->ClientRect(), p)) continue;
    TWinControl* w = form;
    for (;;) {
      TControl* c = w->ControlAtPos(p, AllowDisabled, true);
      if (!c) return w;
      p = {p.X - c->Left(), p.Y - c->Top()};
      auto* inner = dynamic_cast<TWinControl*>(c);
      if (!inner) return c;
      w = inner;
    }
  }
  return nullptr;
}

void TControl::BeginDrag(bool Immediate, int Threshold) {
  if (ComponentState().Contains(csDesigning) || Drag().Source) return;
  TDrag& d = Drag();
  d = TDrag{};
  d.Source = this;
  d.Start = d.Pos = LastMouse();
  d.Threshold = Threshold < 0 ? 5 : Threshold;
  // The source keeps the mouse until the drag ends, wherever the mouse goes.
  SetMouseCapture(true);
  TDragObject* object = nullptr;
  try {
    DoStartDrag(object);
  } catch (...) {
    // A failed start is no drag (a source freed meanwhile has ended it already).
    if (Drag().Source == this) {
      Drag() = TDrag{};
      SetMouseCapture(false);
    }
    throw;
  }
  if (Drag().Source != this) return; // the source's start ended it
  d.DragObject = THandleTable::Instance().Add(object);
  TDragObjectAccess::Follow(d);
  if (Immediate) {
    d.Threshold = 0;
    MoveTo(d.Start);
  }
}

bool TControl::Dragging() const { return Drag().Source == this; }

void TControl::EndDrag(bool Drop) {
  TDrag& d = Drag();
  if (d.Source != this) return;
  TDrag ended = d;
  d = TDrag{};
  SetMouseCapture(false);
  PlatformHideDragImage();
  if (ended.Started && Screen) Screen->SetCursor(ended.SavedCursor);
  TControl* target = ended.Started && Drop && ended.Accepted ? ended.Target : nullptr;
  if (ended.Target && !target) {
    // The target under the mouse hears that the drag left it.
    SendDrag(ended.Target, dmDragLeave, ended, ended.Pos);
  }
  if (target) {
    TPoint t = TargetPoint(target, ended.Pos);
    SendDrag(target, dmDragDrop, ended, ended.Pos);
    DoEndDrag(target, t.X, t.Y);
  } else {
    DoEndDrag(nullptr, 0, 0);
  }
}

void TControl::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  Accept = bool(OnDragOver);
  if (OnDragOver) OnDragOver(this, Source, X, Y, State, Accept);
}

void TControl::DragDrop(TObject* Source, int X, int Y) {
  if (OnDragDrop) OnDragDrop(this, Source, X, Y);
}

void TControl::DoStartDrag(TDragObject*& DragObject) {
  if (OnStartDrag) OnStartDrag(this, DragObject);
}

void TControl::DoEndDrag(TObject* Target, int X, int Y) {
  if (OnEndDrag) OnEndDrag(this, Target, X, Y);
}

bool DragMouseMessage(TControl* Receiver, TMessage& Message) {
  if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST && Message.Msg != WM_MOUSEWHEEL)
    LastMouse() = Receiver->ClientToScreen(Message.Pos());
  TDrag& d = Drag();
  if (!d.Source) return false;
  TControl* source = d.Source;
  switch (Message.Msg) {
    case WM_MOUSEMOVE: MoveTo(LastMouse()); return true;
    case WM_LBUTTONUP:
      // The release point decides the target.
      if (d.Started && (LastMouse().X != d.Pos.X || LastMouse().Y != d.Pos.Y)) MoveTo(LastMouse());
      if (Drag().Source == source) source->EndDrag(true);
      return true;
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: source->EndDrag(false); return true;
    case WM_KEYDOWN:
      if (Message.WParam != VK_ESCAPE) return false;
      source->EndDrag(false);
      return true;
    default: return Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST;
  }
}

void DragControlGone(TControl* Control) {
  TDrag& d = Drag();
  if (d.Target == Control) {
    d.Target = nullptr;
    d.Accepted = false;
  }
  if (d.Source == Control) {
    PlatformHideDragImage();
    if (d.Started && Screen) Screen->SetCursor(d.SavedCursor);
    d = TDrag{};
  }
}
