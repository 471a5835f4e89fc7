// The family's data property editors and their registrations.
#include "objinsp/qxdbpropedit.h"

#include "data/qxautonum.h"
#include "data/qxdb.h"
#include "data/qxdbcom.h"
#include "data/qxdbdefs.h"
#include "data/qxdbintf.h"
#include "data/qxtable.h"
#include "db/fielddefs.h"
#include "rtl/sysutils.h"

namespace qxinsp {

namespace {

// Fills the object inspector's drop-down lists for data properties with names read from the
// selected components. TQXDBStringProperty::GetValues collects them through GetValueList, which in
// turn asks the dataset's manager or server, its index definitions or its field definitions.
// Editors that work on a multiple selection first call SameDataSetType, and only then use the
// dataset pointers, because DataSetsOf leaves a null for a component that is not a dataset. A
// static registrar at the end ties each editor to its class and property. Where the names cannot
// be determined, the list simply stays empty.
std::vector<TQXDataset*> DataSetsOf(const TPropertyEditor& E) {
  std::vector<TQXDataset*> out;
  for (int i = 0; i < E.PropCount(); ++i) out.push_back(dynamic_cast<TQXDataset*>(E.GetComponent(i)));
  return out;
}

// Appends to List rather than replacing it, going through a TStringList because that is what
// VarArrayToStrings fills.
void AddNames(const Variant& Names, std::vector<std::string>& List) {
  TStringList l;
  VarArrayToStrings(Names, &l);
  for (int i = 0; i < l.Count(); ++i) List.push_back(l.Strings(i));
}

// Owner may be null or another kind of dataset: the cast then gives null and nothing is added.
// Both the index editor and the two component editors rely on this.
void AddIndexNames(TQXDataset* Owner, std::vector<std::string>& List) {
  auto* t = dynamic_cast<TQXTable*>(Owner);
  if (!t) return;
  // The definitions are refreshed before the count is read, so the loop sees the table's current
  // indexes.
  t->UpdateIndexDefs();
  for (int i = 0; i < t->IndexDefs()->Count(); ++i) List.push_back(t->IndexDefs()->Items(i)->Name());
}

// Expects datasets that have passed SameDataSetType, since it dereferences each one. Names are
// compared without regard to case, so "Sales" and "SALES" count as one database.
bool SameDatabase(const std::vector<TQXDataset*>& Sets) {
  for (auto* d : Sets)
    if (!SameText(d->DatabaseName(), Sets[0]->DatabaseName())) return false;
  return true;
}

} // namespace

TPropertyAttributes TQXDBStringProperty::GetAttributes() const { return {paValueList, paMultiSelect, paSortList}; }

void TQXDBStringProperty::GetValues(const std::function<void(const std::string&)>& Proc) const {
  std::vector<std::string> list;
  GetValueList(list);
  for (const std::string& v : list) Proc(v);
}

// True only if every selected component is a dataset that descends from ClassName and all of them
// share one dataset type. An empty selection gives false, which is what lets callers use element 0
// unchecked.
bool TQXDataSetStringProperty::SameDataSetType(const std::string& ClassName) const {
  auto sets = DataSetsOf(*this);
  if (sets.empty()) return false;
  for (auto* d : sets) {
    if (!d) return false;
    bool inherits = false;
    // Walks up the class chain by name, so a class derived from TQXTable is accepted where
    // "TQXTable" is asked for.
    for (TClass c = d->ClassType(); c && !inherits; c = c->ClassParent())
      inherits = SameText(c->ClassName(), ClassName);
    if (!inherits) return false;
  }
  // Remembers the first dataset's type as the one to compare with; it stays set even when a later
  // dataset differs and the result is false.
  FDataSetType = sets[0]->DataSetType();
  for (auto* d : sets)
    if (!SameText(d->DataSetType(), FDataSetType)) return false;
  return true;
}

void TQXDataSetTypeProperty::GetValueList(std::vector<std::string>& List) const {
  // Only the first selected component is asked, unlike the editors that need a common type or
  // database.
  auto* d = dynamic_cast<TQXDataset*>(GetComponent(0));
  TQXDBDatabaseManager* m = d ? d->GetDatabaseManager() : nullptr;
  if (!m) return;
  Variant names;
  QXCheck(m->GetServerNames(names));
  AddNames(names, List);
}

void TQXDatabaseNameProperty::GetValueList(std::vector<std::string>& List) const {
  if (!SameDataSetType("TQXDataset")) return;
  TQXDBDatabaseServer* s = DataSetsOf(*this)[0]->GetDatabaseServer();
  if (!s) return;
  Variant names;
  QXCheck(s->GetDatabaseNames(names));
  AddNames(names, List);
}

void TQXTableNameProperty::GetValueList(std::vector<std::string>& List) const {
  if (!SameDataSetType("TQXTable")) return;
  auto sets = DataSetsOf(*this);
  // The table list comes from the first dataset's server alone, so it is offered only if the whole
  // selection uses that database.
  if (!SameDatabase(sets)) return;
  TQXDBDatabaseServer* s = sets[0]->GetDatabaseServer();
  if (!s) return;
  Variant names;
  QXCheck(s->GetTableNames(sets[0]->DatabaseName(), names));
  AddNames(names, List);
}

void TQXIndexNameProperty::GetValueList(std::vector<std::string>& List) const {
  if (!SameDataSetType("TQXTable")) return;
  auto sets = DataSetsOf(*this);
  if (!SameDatabase(sets)) return;
  // Indexes belong to one table, so on top of a common database all selected tables must have the
  // same table name.
  for (auto* d : sets)
    if (!SameText(d->GetTableName(), sets[0]->GetTableName())) return;
  AddIndexNames(sets[0], List);
}

void TQXAutonumIndexNameProperty::GetValueList(std::vector<std::string>& List) const {
  if (auto* a = dynamic_cast<TQXAutoNumber*>(GetComponent(0))) AddIndexNames(a->Table(), List);
}

void TQXRepeatCheckIndexNameProperty::GetValueList(std::vector<std::string>& List) const {
  if (auto* r = dynamic_cast<TQXRepeatCheck*>(GetComponent(0))) AddIndexNames(r->Table(), List);
}

void TQXStoredProcNameProperty::GetValueList(std::vector<std::string>& List) const {
  auto* q = dynamic_cast<TQXDataset*>(GetComponent(0));
  TQXDBDatabaseServer* s = q ? q->GetDatabaseServer() : nullptr;
  if (!s) return;
  Variant names;
  QXCheck(s->GetStoredProcNames(q->DatabaseName(), names));
  AddNames(names, List);
}

// Without paSortList here, unlike the other data editors, so sorting is not requested for field
// names.
TPropertyAttributes TQXFieldNameProperty::GetAttributes() const { return {paValueList, paMultiSelect}; }

void TQXFieldNameProperty::GetValueList(std::vector<std::string>& List) const {
  TPersistent* c = GetComponent(0);
  // The component is not tied to a base class: any one with a class-typed "DataSet" property can
  // serve, which lets a single editor cover all the controls registered below.
  PPropInfo p = c ? ::GetPropInfo(c, "DataSet") : nullptr;
  if (!p || p->Kind() != tkClass) return;
  auto* d = dynamic_cast<TQXDataset*>(GetObjectProp(c, p));
  if (!d) return;
  d->FieldDefs()->Update();
  for (int i = 0; i < d->FieldDefs()->Count(); ++i) {
    const std::string& name = d->FieldDefs()->Items(i)->Name();
    // Calculated fields are left out. A definition for which FindField returns null is still
    // listed, because the cast of null is null too.
    if (!dynamic_cast<TQXCalcField*>(d->FindField(name))) List.push_back(name);
  }
}

namespace {

// Builds a factory for editor class E; each call creates a new editor that the caller owns through
// the unique_ptr.
template <class E>
TPropertyEditorFactory Make() {
  return [](int Count, const TPropertyEditor* Parent) { return std::make_unique<E>(Count, Parent); };
}

// The constructor does the registering when the static object below is initialised, so no explicit
// call is needed.
struct TRegistrar {
  TRegistrar() {
    PTypeInfo str = TypeInfo<std::string>();
    RegisterPropertyEditor(str, "TQXDataset", "DataSetType", Make<TQXDataSetTypeProperty>());
    RegisterPropertyEditor(str, "TQXDataset", "DatabaseName", Make<TQXDatabaseNameProperty>());
    RegisterPropertyEditor(str, "TQXTable", "TableName", Make<TQXTableNameProperty>());
    RegisterPropertyEditor(str, "TQXTable", "IndexName", Make<TQXIndexNameProperty>());
    RegisterPropertyEditor(str, "TQXTable", "QXIndexName", Make<TQXIndexNameProperty>());
    RegisterPropertyEditor(str, "TQXAutoNumber", "IndexName", Make<TQXAutonumIndexNameProperty>());
    RegisterPropertyEditor(str, "TQXRepeatCheck", "IndexName", Make<TQXRepeatCheckIndexNameProperty>());
    RegisterPropertyEditor(str, "TQXSQL", "StoredProcName", Make<TQXStoredProcNameProperty>());
    // The report system's controls register theirs with the report system.
    for (const char* cls : {"TQXLabel", "TQXImage", "TQXEdit", "TQXField", "TQXCheck", "TQXMemo", "TQXOption",
                            "TQXCombo", "TQXList", "TQXMenuEdit", "TQXMedia"})
      RegisterPropertyEditor(str, cls, "DataField", Make<TQXFieldNameProperty>());
    for (const char* name : {"DataField", "LookupField", "LocateField"})
      RegisterPropertyEditor(str, "TQXLookupList", name, Make<TQXFieldNameProperty>());
  }
} registrar;

} // namespace
} // namespace qxinsp
