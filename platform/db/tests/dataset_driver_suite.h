// The shared test suite every data-set driver runs. A driver registers a
// factory from its own test file:
//
//   static TDataSet* MakeDbf(TComponent* Owner, TFieldDefs* Defs, const std::string& Dir) { ... }
//   QX_REGISTER_DATASET_DRIVER(Dbf, {"Dbf", &MakeDbf, {.CachedUpdates = false}});
//
// The factory answers a closed data set that, once opened, has the fields of
// Defs (names, types, sizes) and no records; Dir is an empty folder of the
// test's own that the driver may write in.
#pragma once

#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "db/db.h"

// What a driver cannot do; the cases that need it are skipped for it.
struct TDriverCaps {
  bool CachedUpdates = true;
  bool Blobs = true;
  std::set<TFieldType> Unsupported; // field types the driver cannot store
};

struct TDataSetDriver {
  std::string Name;
  std::function<TDataSet*(TComponent* Owner, TFieldDefs* Defs, const std::string& ScratchDir)> Create;
  TDriverCaps Caps;
};
// Test listings name a driver by its name rather than by its bytes.
inline void PrintTo(const TDataSetDriver& Driver, std::ostream* Out) { *Out << Driver.Name; }

void RegisterDataSetDriver(const TDataSetDriver& Driver);
const std::vector<TDataSetDriver>& RegisteredDataSetDrivers();

#define QX_REGISTER_DATASET_DRIVER(Ident, ...) \
  static const bool Ident##_DataSetDriverRegistered = (RegisterDataSetDriver(__VA_ARGS__), true)
