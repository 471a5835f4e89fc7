// The installed table structure viewer.
#include "data/qxtableview.h"

#include <utility>

namespace {
TTableViewFormProc& ViewFormProc() {
  static TTableViewFormProc Proc;
  return Proc;
}
} // namespace

void SetTableViewFormProc(TTableViewFormProc Proc) { ViewFormProc() = std::move(Proc); }

bool ShowTableViewForm(TQXTable* Table) {
  if (!ViewFormProc() || !Table) return false;
  ViewFormProc()(Table);
  return true;
}
