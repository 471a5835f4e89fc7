// TTable over the dBASE driver runs the shared driver suite.
#include "dataset_driver_suite.h"
#include "db/dbtables.h"

namespace {
TDataSet* MakeDbf(TComponent* Owner, TFieldDefs* Defs, const std::string& Dir) {
  auto* T = new TTable(Owner);
  T->SetDatabaseName(Dir);
  T->SetTableName("suite");
  T->SetTableLevel(5);
  T->FieldDefs()->Assign(Defs);
  T->CreateTable();
  return T;
}
} // namespace

QX_REGISTER_DATASET_DRIVER(Dbf, {"Dbf", &MakeDbf, {}});
