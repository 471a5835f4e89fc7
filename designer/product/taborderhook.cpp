#include "product/taborderhook.h"

namespace qxproduct {

namespace {
struct TTabOrderEdit {
  bool Active = false;
  TWinControl* Container = nullptr;
};
TTabOrderEdit& Edit() {
  static TTabOrderEdit E;
  return E;
}
} // namespace

TWinControl* TabOrderEditContainer() { return Edit().Active ? Edit().Container : nullptr; }

} // namespace qxproduct
