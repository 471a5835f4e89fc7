// The in-memory data set runs the shared driver suite.
#include "dataset_driver_suite.h"

namespace {
TDataSet* MakeMem(TComponent* Owner, TFieldDefs* Defs, const std::string&) {
  auto* DS = new TMemDataSet(Owner);
  DS->FieldDefs()->Assign(Defs);
  return DS;
}
} // namespace

QX_REGISTER_DATASET_DRIVER(Mem, {"Mem", &MakeMem, {}});
