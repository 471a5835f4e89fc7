// The installed browse window.
#include "data/qxbrowse.h"

#include <utility>

namespace {
TBrowseFormProc& BrowseFormProc() {
  static TBrowseFormProc Proc;
  return Proc;
}
} // namespace

void SetBrowseFormProc(TBrowseFormProc Proc) { BrowseFormProc() = std::move(Proc); }

bool ShowBrowseForm(TQXDataset* DataSet) {
  if (!BrowseFormProc() || !DataSet) return false;
  BrowseFormProc()(DataSet);
  return true;
}
