// The window position store of the environment's tool windows.
#include <algorithm>
#include <vector>

#include "ui/forms.h" // platform/ui
#include "ui/workarea.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxenvset.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxprjoptions.h"
#include "qxfw/qxstore.h"
#include "qxfw/qxstoretexts.h"
#include "qxfw/qxstreams.h"

namespace qxfw {

namespace {

struct TPositionEntry {
  int32_t id;
  bool maximized;
  int32_t left, top, right, bottom;
  bool shown;
};

struct Positions {
  bool loaded = false;
  std::vector<TPositionEntry> entries;
  bool enabled = true;
  int32_t restoringId = -1;
  bool finished = false;
};

Positions& P() {
  static Positions p;
  return p;
}

TPositionEntry* Find(int32_t id) {
  for (auto& e : P().entries)
    if (e.id == id) return &e;
  return nullptr;
}

bool LoadPositions() {
  Positions& p = P();
  if (p.finished) return false;
  if (p.loaded) return true;
  p.loaded = true;
  p.entries.clear();
  TMemoryStream m;
  if (!ReadStoreStream(GetSystemStoreFile(), kPositionsRecord, rkSettings, &m)) return true;
  m.SetPosition(0);
  try {
    int32_t version = StreamReadInteger(&m);
    if (version <= 0x10000) {
      DeleteStoreName(GetSystemStoreFile(), kPositionsRecord, rkSettings);
      return true;
    }
    int32_t n = StreamReadInteger(&m);
    if (n < 0 || int64_t(n) * 21 > m.Size() - m.Position()) throw Exception(StorageMessageText(75));
    std::vector<TPositionEntry> read;
    for (int32_t i = 0; i < n; ++i) {
      TPositionEntry e{};
      e.id = StreamReadInteger(&m);
      e.maximized = StreamReadBoolean(&m);
      e.left = StreamReadInteger(&m);
      e.top = StreamReadInteger(&m);
      e.right = StreamReadInteger(&m);
      e.bottom = StreamReadInteger(&m);
      read.push_back(e);
    }
    p.entries = std::move(read);
  } catch (const Exception& e) {
    // A damaged record is refused whole; the store starts empty.
    p.entries.clear();
    ShowError(e.Message);
  }
  return true;
}

void SavePositions() {
  Positions& p = P();
  if (p.finished || !p.loaded) return;
  TMemoryStream m;
  StreamWriteInteger(&m, kPositionsVersion);
  StreamWriteInteger(&m, int32_t(p.entries.size()));
  for (const auto& e : p.entries) {
    StreamWriteInteger(&m, e.id);
    StreamWriteBoolean(&m, e.maximized);
    StreamWriteInteger(&m, e.left);
    StreamWriteInteger(&m, e.top);
    StreamWriteInteger(&m, e.right);
    StreamWriteInteger(&m, e.bottom);
  }
  m.SetPosition(0);
  WriteStoreStream(GetSystemStoreFile(), kPositionsRecord, rkSettings, &m);
}

bool IsMaximized(TControl* c) {
  auto* f = dynamic_cast<TForm*>(c);
  return f && f->WindowState() == wsMaximized;
}

// A recorded place within the screen's work area, as far as the window fits: a record
// made on a larger screen, or while the window stood partly off it, never puts the
// window where the user cannot reach it. A window larger than the work area keeps
// its top left corner (and so its caption) inside it.
void KeepInWorkArea(TControl* c, int& left, int& top, int width, int height) {
  auto* f = dynamic_cast<TCustomForm*>(c);
  if (!f || f->IsChildWindow() || f->FormStyle() == fsMDIChild) return;
  const TRect area = ScreenWorkArea();
  if (area.Width() <= 0 || area.Height() <= 0) return;
  left = std::max(std::min(left, area.Right - width), area.Left);
  top = std::max(std::min(top, area.Bottom - height), area.Top);
}

void Centre(TControl* c) {
  auto* f = dynamic_cast<TForm*>(c);
  if (!f) return;
  f->SetWindowState(wsNormal);
  f->CenterOnScreen();
}

void FollowEnvironment(TQXEnvironment* env) { SetWindowPositionsEnabled(env->SaveFormPos); }

const struct PositionsInit {
  PositionsInit() { RegisterEnvironmentChangeProc(&FollowEnvironment); }
} positionsInit;

} // namespace

void SaveWindowPosition(int32_t Id, TControl* Form) {
  Positions& p = P();
  if (!p.enabled || !Form || !LoadPositions() || Id < 0 || Id == p.restoringId) return;
  if (Form->ComponentState().Contains(csLoading)) return;
  auto* win = dynamic_cast<TWinControl*>(Form);
  if (win && !win->HandleAllocated()) return;
  const TRect r = Form->BoundsRect();
  TPositionEntry* e = Find(Id);
  bool changed = false;
  if (!e) {
    p.entries.push_back({Id, IsMaximized(Form), r.Left, r.Top, r.Right, r.Bottom, true});
    changed = true;
  } else if (!e->shown) {
    return;
  } else if (IsMaximized(Form)) {
    // The normal bounds of a maximized window stay as recorded.
    changed = !e->maximized;
    e->maximized = true;
  } else {
    changed = e->maximized || e->left != r.Left || e->top != r.Top || e->right != r.Right || e->bottom != r.Bottom;
    e->maximized = false;
    e->left = r.Left;
    e->top = r.Top;
    e->right = r.Right;
    e->bottom = r.Bottom;
  }
  if (changed) SavePositions();
}

void RestoreWindowPosition(int32_t Id, TControl* Form, bool CentreIfNew, int Flags) {
  Positions& p = P();
  if (!Form) return;
  if (!p.enabled) {
    if (CentreIfNew) Centre(Form);
    return;
  }
  if (!LoadPositions() || Id < 0) return;
  TPositionEntry* e = Find(Id);
  if (!e) {
    if (CentreIfNew) Centre(Form);
    return;
  }
  p.restoringId = Id;
  struct Done {
    ~Done() { P().restoringId = -1; }
  } done;
  e->shown = true;
  TRect r = Form->BoundsRect();
  int w = r.Width(), h = r.Height();
  if (Flags & 1) r.Left = e->left;
  if (Flags & 2) r.Top = e->top;
  if (Flags & 4) w = e->right - e->left;
  if (Flags & 8) h = e->bottom - e->top;
  KeepInWorkArea(Form, r.Left, r.Top, w, h);
  Form->SetBounds(r.Left, r.Top, w, h);
  if (!(Flags & 16))
    if (auto* f = dynamic_cast<TForm*>(Form)) f->SetWindowState(e->maximized ? wsMaximized : wsNormal);
}

void CloseWindowPosition(int32_t Id, TControl* Form) {
  SaveWindowPosition(Id, Form);
  if (TPositionEntry* e = Find(Id)) e->shown = false;
}

void DeleteWindowPositions() {
  DeleteStoreName(GetSystemStoreFile(), kPositionsRecord, rkSettings);
  P().entries.clear();
  P().loaded = false;
}

void SetWindowPositionsEnabled(bool Enabled) {
  P().enabled = Enabled;
  if (!Enabled) DeleteWindowPositions();
}

void FinishWindowPositions(bool Finished) {
  P().entries.clear();
  P().loaded = false;
  P().finished = Finished;
}

} // namespace qxfw
