// The data grid's hooks with the product designer: a selected data grid is the grid new
// column components join, and copying a grid (or a control holding grids) copies its
// column components along.
#include "grids/qxdbgrid.h"
#include "kit/rtdesign.h"
#include "product/qxdesigner.h"

namespace qxproduct {

namespace {

const bool kGridHooks = [] {
  qxkit::RegisterDesignerCopyHook(&qxgrids::ColumnCopyHook);
  RegisterDesignerSelectHook(&qxgrids::DesignerSelectGridHook);
  return true;
}();

} // namespace

} // namespace qxproduct
