// Files dropped on a window: the drops waiting for their window to finish them.
#include "ui/dropfiles.h"

#include <map>
#include <vector>

#include "ui/controls.h"
#include "uiprivate.h"

namespace {
struct TDrop {
  std::vector<std::string> Files;
  TPoint Point;
};
struct TDrops {
  std::map<HDROP, TDrop> Open;
  // Raised before use, so the first drop gets handle 1 and 0 is never handed out.
  HDROP Last = 0;
};
TDrops& Drops() {
  static TDrops d;
  return d;
}
// The pointer leads into the map and holds only until DragFinish erases that drop.
const TDrop* FindDrop(HDROP Drop) {
  auto it = Drops().Open.find(Drop);
  return it == Drops().Open.end() ? nullptr : &it->second;
}
} // namespace

void DragAcceptFiles(HWND Window, bool Accept) {
  TWinControl* c = FindControl(Window);
  if (c && c->Bridge()) c->Bridge()->SetAcceptFiles(Accept);
}

UINT DragQueryFileCount(HDROP Drop) {
  const TDrop* d = FindDrop(Drop);
  return d ? UINT(d->Files.size()) : 0;
}

std::string DragQueryFile(HDROP Drop, UINT Index) {
  const TDrop* d = FindDrop(Drop);
  return d && Index < d->Files.size() ? d->Files[Index] : std::string();
}

bool DragQueryPoint(HDROP Drop, TPoint& Point) {
  const TDrop* d = FindDrop(Drop);
  if (d) Point = d->Point;
  return d != nullptr;
}

// Erasing a handle that is not open does nothing, so finishing a drop twice does no harm.
void DragFinish(HDROP Drop) { Drops().Open.erase(Drop); }

void PostDroppedFiles(HWND Window, std::vector<std::string> Files, TPoint Point) {
  TDrops& d = Drops();
  const HDROP drop = ++d.Last;
  d.Open[drop] = {std::move(Files), Point};
  // The drop is stored before the message is posted, so the handler can look it up. If posting
  // fails, no window would finish it, so it is removed here.
  if (!PostMessage(Window, WM_DROPFILES, WPARAM(drop), 0)) DragFinish(drop);
}
