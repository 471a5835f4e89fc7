// Host services for work areas and tables: every slot checks its data set
// through the handle table, runs in GuardHostService under its error code and
// answers its neutral value after a failure.
#include "hosttables/qxtables.h"

#include <cmath>
#include <cstring>
#include <strings.h>
#include <map>
#include <vector>

#include "data/qxbrowse.h"
#include "data/qxdbcom.h"
#include "data/qxtable.h"
#include "data/qxtextcopy.h"
#include "dbtools/datadict.h"
#include "dbtools/packwin.h"
#include "dbtools/qxstruini.h"
#include "db/fields.h"
#include "forms/qxforms.h"
#include "host/marshal.h"
#include "host/parameterstore.h"
#include "host/qxkernel.h"
#include "host/qxhostslots.h"
#include "host/qxkernelerror.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxstrlist.h"
#include "qxfw/qxutils.h"
#include "rtl/handles.h"
#include "rtl/sysutils.h"

namespace qxhost {

using namespace qxfw;
using namespace qxforms;

namespace {

bool gExclusive = false;
// The form last named to QX_GetCurrentTable(Name): field references without a data set use it.
std::string gFieldForm;
// The texts a slot answers stay valid until the next call.
std::string gText;

const char* Nz(const char* S) { return S ? S : ""; }
const char* Answer(const std::string& Text) {
  gText = Text;
  return gText.c_str();
}

// The engine names the same form at every field and array reference: the form
// found last is tried first, while the name comes exactly as it came then and
// the form is still in the list under the store name it had.
struct TLastForm {
  std::string Name, StoreName;
  TQXCustomForm* Form = nullptr;
} gLastForm;

TQXCustomForm* FindForm(const char* Name) {
  TQXActiveFormList* list = ActiveFormList();
  if (!list) return nullptr;
  const char* name = Nz(Name);
  if (gLastForm.Form && gLastForm.Name == name) {
    for (int i = 0, n = list->GetCount(); i < n; ++i)
      if (list->GetForm(i) == gLastForm.Form) {
        if (gLastForm.Form->StoreName() == gLastForm.StoreName) return gLastForm.Form;
        break;
      }
  }
  TQXCustomForm* form = list->FindForm(Trim(name));
  gLastForm.Form = form;
  gLastForm.Name = name;
  gLastForm.StoreName = form ? form->StoreName() : std::string();
  return form;
}
TQXCustomForm* RequireForm(const char* Name) {
  TQXCustomForm* form = FindForm(Name);
  if (!form) throw EQXKernelException(117);
  return form;
}

// The reference asked for last and what it named, kept while no id of the
// handle table died since (ids are given once, so a live id found again names
// the same object): every slot call of a statement names the same table, and
// the table is not looked up again for each.
struct TLastReference {
  QXObject Reference = nullptr;
  uint64_t Removals = ~uint64_t(0);
  TObject* Object = nullptr;
  TQXDataset* DataSet = nullptr; // the object as a data set, nil when it is none
} gLastReference;

TObject* AsObject(QXObject Object) {
  const uint64_t Removals = THandleTable::Removals();
  if (Object == gLastReference.Reference && Removals == gLastReference.Removals) return gLastReference.Object;
  TObject* o = ReferencedObject(Object);
  gLastReference = {Object, Removals, o, o ? dynamic_cast<TQXDataset*>(o) : nullptr};
  return o;
}

TObject* ObjectArg(QXObject Object) {
  TObject* o = AsObject(Object);
  if (!o) throw EQXKernelException(2001);
  return o;
}

TQXDataset* DataSetArg(QXObject Object) {
  ObjectArg(Object);
  if (!gLastReference.DataSet) throw EQXKernelException(2001);
  return gLastReference.DataSet;
}
TQXTable* TableArg(QXObject Object) {
  auto* t = dynamic_cast<TQXTable*>(ObjectArg(Object));
  if (!t) throw EQXKernelException(2001);
  return t;
}
// Objects cross the engine as references entered in the handle table, so that
// one coming back is checked before it is used.
QXObject Handle(TObject* Object) { return const_cast<void*>(ObjectReference(Object)); }

void RemoveComponent(TQXCustomForm* Form, TComponent* Component) {
  if (Form->Designer() && FormSwitches().DesignerDelete)
    FormSwitches().DesignerDelete(Form, Component);
  else
    Component->Free();
}

// ---- Field values ----

bool IsNumberType(TFieldType T) {
  return T == ftSmallint || T == ftInteger || T == ftWord || T == ftFloat || T == ftCurrency || T == ftBCD ||
         T == ftAutoInc;
}
bool IsDateType(TFieldType T) { return T == ftDate || T == ftTime || T == ftDateTime; }
bool IsTextType(TFieldType T) { return T == ftString || T == ftMemo || T == ftFmtMemo; }

// A table searched through a private copy (a key search in edit state) is read
// through that copy while the copy is the form's current data set.
TQXDataset* SearchedThroughCopy(TQXCustomForm* Form, TQXDataset* DataSet) {
  auto* current = dynamic_cast<TQXTable*>(Form->GetCurrentDataset());
  return current && current->CopyOf() == DataSet ? current : DataSet;
}

// A field reference "X->NAME": the data set the prefix names in Form.
TQXDataset* ReferencedDataSet(TQXCustomForm* Form, const std::string& Prefix) {
  if (Prefix.size() == 1 && std::isalpha(static_cast<unsigned char>(Prefix[0]))) {
    int area = std::toupper(static_cast<unsigned char>(Prefix[0])) - 'A' + 1;
    TQXDataset* ds = Form ? Form->GetAreaDataset(area) : nullptr;
    if (!ds) throw Exception(MsgText(101, 110) + std::to_string(area));
    return SearchedThroughCopy(Form, ds);
  }
  TComponent* c = Form ? Form->FindComponent(Prefix) : nullptr;
  auto* ds = dynamic_cast<TQXDataset*>(c);
  if (!ds) throw Exception(MsgText(101, 111) + Prefix);
  return SearchedThroughCopy(Form, ds);
}

struct TFieldRef {
  TQXDataset* DataSet = nullptr;
  std::string Name;
  bool Qualified = false;
};

TFieldRef ResolveField(QXObject Table, const char* FieldName) {
  TFieldRef ref;
  std::string name = Trim(Nz(FieldName));
  size_t arrow = name.find("->");
  if (arrow == std::string::npos) {
    ref.DataSet = DataSetArg(Table);
    ref.Name = std::move(name);
    return ref;
  }
  TQXCustomForm* form = nullptr;
  if (Table) {
    TQXDataset* given = DataSetArg(Table);
    form = dynamic_cast<TQXCustomForm*>(given->Owner());
  } else {
    form = FindForm(gFieldForm.c_str());
  }
  ref.DataSet = ReferencedDataSet(form, Trim(name.substr(0, arrow)));
  ref.Name = Trim(name.substr(arrow + 2));
  ref.Qualified = true;
  if (ref.DataSet->FindField(ref.Name) == nullptr && ref.DataSet->FieldDefs()->IndexOf(ref.Name) < 0)
    throw Exception(MsgText(101, 112) + ref.Name);
  return ref;
}

// The field's value into the result buffer; answers its length. F is nil for
// a field known only by its definition (a data set that is not active): the
// value is then the type's empty one.
int32_t PutFieldValue(TFieldType T, int Size, TField* F, const void** Data, char* Type) {
  TParameterStore& store = ParameterStore();
  bool active = F && F->DataSet() && F->DataSet()->Active();
  if (T == ftString) {
    std::string v = active ? F->AsString() : std::string();
    if (active && int(v.size()) < Size) v.append(size_t(Size) - v.size(), ' ');
    *Data = store.PutText('C', v);
    *Type = 'C';
    return int32_t(v.size());
  }
  if (T == ftMemo || T == ftFmtMemo) {
    std::string v = active ? F->AsString() : std::string();
    *Data = store.PutText('C', v);
    *Type = 'C';
    return int32_t(v.size());
  }
  if (T == ftFloat && active) {
    // The stored double read once; a null field leaves it 0.
    double v = 0;
    if (!F->GetData(&v)) v = 0;
    *Data = store.PutDouble('N', v);
    *Type = 'N';
    return 8;
  }
  if (IsNumberType(T)) {
    *Data = store.PutDouble('N', active && !F->IsNull() ? F->AsFloat() : 0.0);
    *Type = 'N';
    return 8;
  }
  if (T == ftBoolean) {
    std::string v = !active || F->IsNull() ? " " : (F->AsBoolean() ? "T" : "F");
    *Data = store.PutText('L', v);
    *Type = 'L';
    return 1;
  }
  if (IsDateType(T)) {
    std::string v;
    if (!active || F->IsNull())
      v.assign(T == ftDate ? 8 : 16, ' ');
    else
      v = DateTimeFieldText(F->AsDateTime(), T != ftTime, T != ftDate);
    *Data = store.PutText('D', v);
    *Type = 'D';
    return int32_t(v.size());
  }
  *Type = 'U';
  return 0;
}

int32_t ReadFieldValue(const TFieldRef& Ref, const void** Data, char* Type) {
  if (TField* f = Ref.DataSet->FindField(Ref.Name)) return PutFieldValue(f->DataType(), f->Size(), f, Data, Type);
  int def = Ref.DataSet->Active() ? -1 : Ref.DataSet->FieldDefs()->IndexOf(Ref.Name);
  if (def < 0) {
    *Type = 'U';
    return 0;
  }
  TFieldDef* d = Ref.DataSet->FieldDefs()->Items(def);
  return PutFieldValue(d->DataType(), d->Size(), nullptr, Data, Type);
}

// An "X->NAME" reference marks its data set while the value is read; in the
// data set's update event it reads the value from before the change (a plain
// name reads the new one).
int32_t GetFieldValue(QXObject Table, const char* FieldName, const void** Data, char* Type) {
  TFieldRef ref = ResolveField(Table, FieldName);
  if (!ref.Qualified) return ReadFieldValue(ref, Data, Type);
  TQXDataset* ds = ref.DataSet;
  int32_t length = 0;
  ds->SetInFieldReference(true);
  try {
    if (ds->InUpdateSQL())
      ds->RunWithOldValues([&] { length = ReadFieldValue(ref, Data, Type); });
    else
      length = ReadFieldValue(ref, Data, Type);
  } catch (...) {
    ds->SetInFieldReference(false);
    throw;
  }
  ds->SetInFieldReference(false);
  return length;
}

void AssignField(TField* f, const void* Value, bool NumberOnly) {
  TFieldType t = f->DataType();
  if (NumberOnly) {
    if (!IsNumberType(t)) throw Exception(MsgText(101, 113));
    double d;
    std::memcpy(&d, Value, sizeof d);
    f->SetAsFloat(d);
    return;
  }
  if (IsTextType(t)) {
    f->SetAsString(static_cast<const char*>(Value));
  } else if (IsNumberType(t)) {
    double d;
    std::memcpy(&d, Value, sizeof d);
    f->SetAsFloat(d);
  } else if (t == ftBoolean) {
    f->SetAsBoolean(static_cast<const char*>(Value)[0] == 'T');
  } else if (IsDateType(t)) {
    std::string text = static_cast<const char*>(Value);
    if (Trim(text).empty())
      f->Clear();
    else
      f->SetAsDateTime(DateTimeOfFieldText(text, t != ftTime, t != ftDate));
  }
}

void ReplaceField(TQXDataset* DataSet, const char* FieldName, const void* Value, bool NumberOnly) {
  std::string name = Trim(Nz(FieldName));
  TField* f = DataSet->FindField(name);
  if (!f) throw EQXKernelException(137, name);
  AssignField(f, Value, NumberOnly);
}

// The field Name of DataSet's own, tried first at the place Place names (a
// caller's hint, kept between calls) and else found by name, Place then set to
// where it is (-1 when there is none).
TField* PlacedField(TQXDataset* DataSet, const char* Name, int32_t& Place) {
  TFields* fields = DataSet->Fields();
  if (Place >= 0 && Place < fields->Count()) {
    TField* f = fields->Fields(Place);
    // Compared in place (ASCII letters without regard to case); a name that
    // differs otherwise, in the case of other letters, goes to the search.
    if (strcasecmp(f->FieldName().c_str(), Name) == 0) return f;
  }
  TField* f = DataSet->FindField(Trim(Nz(Name)));
  Place = f ? f->Index() : -1;
  return f;
}

// ---- Work areas and tables ----

bool SetArea(TEngineContext*, const char* Form, int32_t Area) {
  return GuardHostService(2016, nullptr, false, [&] { return RequireForm(Form)->SelectArea(Area); });
}

bool SetTable(TEngineContext*, const char* Form, const char* Alias) {
  return GuardHostService(2017, nullptr, false, [&] { return RequireForm(Form)->SelectAlias(Trim(Nz(Alias))); });
}

QXObject GetTable(TEngineContext*, const char* Form, const char* Alias) {
  return GuardHostService(2018, nullptr, QXObject(nullptr), [&]() -> QXObject {
    TQXCustomForm* form = FindForm(Form);
    return form ? Handle(form->GetDatasetByName(Trim(Nz(Alias)))) : nullptr;
  });
}

QXObject GetTableArea(TEngineContext*, const char* Form, int32_t Area) {
  return GuardHostService(2019, nullptr, QXObject(nullptr), [&]() -> QXObject {
    TQXCustomForm* form = FindForm(Form);
    return form ? Handle(form->GetAreaDataset(Area)) : nullptr;
  });
}

const char* GetCurrentTableName(TEngineContext*, const char* Form) {
  return GuardHostService(2020, nullptr, Answer(""), [&] {
    TQXCustomForm* form = FindForm(Form);
    if (!form) return Answer("");
    gFieldForm = Nz(Form);
    TQXDataset* ds = form->GetCurrentDataset();
    return Answer(ds ? ds->Name() : "");
  });
}

QXObject GetCurrentTable(TEngineContext*, const char* Form) {
  return GuardHostService(2021, nullptr, QXObject(nullptr), [&]() -> QXObject {
    TQXCustomForm* form = FindForm(Form);
    if (!form) return nullptr;
    if (gFieldForm != Nz(Form)) gFieldForm = Nz(Form);
    TQXDataset* ds = form->GetCurrentDataset();
    return ds ? Handle(ds) : nullptr;
  });
}

int32_t GetCurrentArea(TEngineContext*, const char* Form) {
  return GuardHostService(2022, nullptr, 0, [&] {
    TQXCustomForm* form = FindForm(Form);
    return form ? form->GetCurrentArea() : 0;
  });
}

void UseTable(TEngineContext* Ctx, const char* Table, const char* Index, const char* Database, const char* Form) {
  GuardHostService(2023, nullptr, [&] {
    TQXCustomForm* form = RequireForm(Form);
    if (form->GetCurrentArea() == 0) throw EQXKernelException(93);
    std::string db = Trim(Nz(Database));
    if (db.empty())
      db = Trim(std::string(Ctx->DefaultDatabase, strnlen(Ctx->DefaultDatabase, sizeof Ctx->DefaultDatabase)));
    std::string table = Trim(Nz(Table));
    TQXBool16 sql = 0;
    if (TQXDBDatabaseManager* m = GetDefaultDatabaseManager())
      if (TQXDBDatabaseServer* s = m->GetDefaultServer()) QXCheck(s->IsSQLBased(db, sql));
    if (sql) table = FileBaseName(table);
    TQXTable* t = CreateAreaTable(form, form->GetCurrentArea(), db, table);
    t->SetIndexName(Trim(Nz(Index)));
  });
}

void UnUseTable(TEngineContext*, const char* Form) {
  GuardHostService(2024, nullptr, [&] {
    TQXCustomForm* form = RequireForm(Form);
    if (form->GetCurrentArea() == 0) throw EQXKernelException(93);
    if (TQXDataset* ds = form->GetCurrentDataset()) RemoveComponent(form, ds);
  });
}

// ---- Records and fields ----

template <class F>
void OnDataSet(int32_t Code, QXObject Table, F&& Work) {
  GuardHostService(Code, AsObject(Table), [&] { Work(DataSetArg(Table)); });
}
template <class R, class F>
R AskDataSet(int32_t Code, QXObject Table, R Neutral, F&& Work) {
  return GuardHostService(Code, AsObject(Table), Neutral, [&] { return Work(DataSetArg(Table)); });
}
template <class F>
void OnTable(int32_t Code, QXObject Table, F&& Work) {
  GuardHostService(Code, AsObject(Table), [&] { Work(TableArg(Table)); });
}
template <class R, class F>
R AskTable(int32_t Code, QXObject Table, R Neutral, F&& Work) {
  return GuardHostService(Code, AsObject(Table), Neutral, [&] { return Work(TableArg(Table)); });
}

void Skip(TEngineContext*, QXObject T, int32_t N) {
  OnDataSet(2025, T, [&](TQXDataset* d) { d->MoveBy(N); });
}
void Go(TEngineContext*, QXObject T, int32_t N) {
  OnDataSet(2026, T, [&](TQXDataset* d) { d->SetRecNo(N); });
}
void GoTop(TEngineContext*, QXObject T) {
  OnDataSet(2027, T, [](TQXDataset* d) { d->First(); });
}
void GoBottom(TEngineContext*, QXObject T) {
  OnDataSet(2028, T, [](TQXDataset* d) { d->Last(); });
}
int32_t RecNo(TEngineContext*, QXObject T) {
  return AskDataSet(2029, T, 0, [](TQXDataset* d) { return d->Active() ? d->GetRecNo() : 0; });
}
bool Eof(TEngineContext*, QXObject T) {
  // A failed seek leaves the data set on its end-of-file position.
  return AskDataSet(2030, T, false, [](TQXDataset* d) { return d->Eof() || d->IsAtEnd(); });
}
bool Bof(TEngineContext*, QXObject T) {
  return AskDataSet(2031, T, false, [](TQXDataset* d) { return d->Bof(); });
}
int32_t LastRec(TEngineContext*, QXObject T) {
  return AskDataSet(2035, T, 0, [](TQXDataset* d) { return d->GetPhysicalRecordCount(); });
}

int32_t GetField(TEngineContext*, QXObject T, const char* Field, const void** Data, char* Type) {
  *Type = 'E';
  return GuardHostService(2036, AsObject(T), 0, [&] { return GetFieldValue(T, Field, Data, Type); });
}

void Replace(TEngineContext*, QXObject T, const char* Field, const void* Value) {
  OnDataSet(2037, T, [&](TQXDataset* d) { ReplaceField(d, Field, Value, false); });
}

void ReplaceN(TEngineContext*, QXObject T, const char* Field, double Value) {
  OnDataSet(2037, T, [&](TQXDataset* d) { ReplaceField(d, Field, &Value, true); });
}

// A field of the table's own by a place hint; an inactive data set answers
// from its definitions, as the by-name read does.
int32_t GetFieldAt(TEngineContext*, QXObject T, const char* Field, int32_t* Place, const void** Data, char* Type) {
  *Type = 'E';
  return GuardHostService(2036, AsObject(T), 0, [&] {
    TQXDataset* d = DataSetArg(T);
    if (!d->Active()) return GetFieldValue(T, Field, Data, Type);
    if (TField* f = PlacedField(d, Field, *Place)) return PutFieldValue(f->DataType(), f->Size(), f, Data, Type);
    *Type = 'U';
    return 0;
  });
}

void ReplaceAt(TEngineContext*, QXObject T, const char* Field, int32_t* Place, char Type, const void* Value) {
  OnDataSet(2037, T, [&](TQXDataset* d) {
    TField* f = PlacedField(d, Field, *Place);
    if (!f) throw EQXKernelException(137, Trim(Nz(Field)));
    AssignField(f, Value, Type == 'N' || Type == 'F');
  });
}

// A command's walk over many records (the data set's walk), and the field
// write of a step: assigned into the record, then the record written, each
// failure reported under the code of the slot the record-at-a-time path calls.
int32_t Walk(TEngineContext*, QXObject T, int32_t Step) {
  return AskDataSet(2025, T, 0, [&](TQXDataset* d) -> int32_t {
    switch (Step) {
      case kWalkRead:
      case kWalkWrite: return d->WalkStart(Step == kWalkWrite) ? 1 : 0;
      case kWalkNext: return d->WalkNext() ? 1 : 0;
      case kWalkEnd: d->WalkEnd(); return 0;
      default: return 0;
    }
  });
}

void EnginePost(TQXDataset* d);

// A field of a walk's record assigned on the data set's temporary state.
void WalkAssignField(TQXDataset* DataSet, TField* Field, char Type, const void* Value) {
  // One pointer for the walk's function object, which then needs no heap.
  struct {
    TField* field;
    const void* value;
    bool numberOnly;
  } assign{Field, Value, Type == 'N' || Type == 'F'};
  DataSet->WalkAssign([p = &assign] { AssignField(p->field, p->value, p->numberOnly); });
}

void WalkReplace(TEngineContext*, QXObject T, const char* Field, int32_t* Place, char Type, const void* Value) {
  // A walk that had to end (its data set moved, or a record moved in the
  // order) goes on with the edit, assignment and post of a record at a time.
  bool walking = false;
  TQXDataset* ds = nullptr;
  AskDataSet(2069, T, false, [&](TQXDataset* d) {
    ds = d;
    walking = d->Walking();
    if (!walking) d->EditForced();
    return true;
  });
  if (!ds) return;
  bool assigned = GuardHostService(2037, ds, false, [&] {
    TField* f = PlacedField(ds, Field, *Place);
    if (!f) throw EQXKernelException(137, Trim(Nz(Field)));
    if (walking)
      WalkAssignField(ds, f, Type, Value);
    else
      AssignField(f, Value, Type == 'N' || Type == 'F');
    return true;
  });
  if (!assigned && walking) return;
  GuardHostService(2070, ds, [&] {
    if (walking)
      ds->WalkPost();
    else
      EnginePost(ds);
  });
}

// The walk of one record and its write in one call, the field found once. A
// field the value cannot go into, or a record the data set cannot walk,
// answers 0 with nothing changed or reported: the statement goes the ordinary
// way, which reports what it meets.
int32_t WalkReplaceRecord(TEngineContext*, QXObject T, const char* Field, int32_t* Place, char Type,
                          const void* Value) {
  TQXDataset* ds = nullptr;
  TField* f = nullptr;
  try {
    ds = DataSetArg(T);
    f = PlacedField(ds, Field, *Place);
  } catch (...) { return 0; }
  if (!f) return 0;
  if (ReplaceLetterOf(TQXDataset::TypeLetterOf(f)) != Type) return 0;
  if (!GuardHostService(2025, ds, false, [&] { return ds->WalkStart(true); })) return 0;
  GuardHostService(2037, ds, [&] { WalkAssignField(ds, f, Type, Value); });
  // Written also after a refused assignment, as the post that ends a
  // statement's edit writes it.
  GuardHostService(2070, ds, [&] { ds->WalkKeep(); });
  return 1;
}

char GetFieldTypeAt(TEngineContext*, QXObject T, const char* Field, int32_t* Place) {
  return AskDataSet(2038, T, 'E', [&](TQXDataset* d) {
    TField* f = PlacedField(d, Field, *Place);
    return f ? TQXDataset::TypeLetterOf(f) : 'U';
  });
}

char GetFieldType(TEngineContext*, QXObject T, const char* Field) {
  return GuardHostService(2038, AsObject(T), 'E', [&] {
    TFieldRef ref = ResolveField(T, Field);
    return ref.DataSet->GetFieldTypeLetter(ref.Name);
  });
}

int32_t GetFieldLen(TEngineContext*, QXObject T, const char* Field) {
  return AskDataSet(2063, T, 0, [&](TQXDataset* d) { return d->GetFieldLen(Trim(Nz(Field))); });
}

void Delete(TEngineContext*, QXObject T) {
  OnDataSet(2043, T, [](TQXDataset* d) { d->DeleteForced(); });
}
// The posting of a statement of the engine, marked on the data set while it runs.
void EnginePost(TQXDataset* d) {
  d->SetInEnginePost(true);
  try {
    d->PostForced();
  } catch (...) {
    d->SetInEnginePost(false);
    throw;
  }
  d->SetInEnginePost(false);
}

// APPEND BLANK writes the blank record at once: other programs see it in
// shared use, and a move before the first REPLACE does not drop it.
void Append(TEngineContext*, QXObject T) {
  OnDataSet(2044, T, [](TQXDataset* d) {
    if (d->WalkAppend()) return;
    d->AppendForced();
    if (d->State() == dsInsert) EnginePost(d);
  });
}
bool Edit(TEngineContext*, QXObject T) {
  return AskDataSet(2069, T, false, [](TQXDataset* d) {
    d->EditForced();
    return true;
  });
}
bool Post(TEngineContext*, QXObject T) {
  return AskDataSet(2070, T, false, [](TQXDataset* d) {
    EnginePost(d);
    return true;
  });
}
void Cancel(TEngineContext*, QXObject T) {
  OnDataSet(2076, T, [](TQXDataset* d) { d->Cancel(); });
}
int32_t GetState(TEngineContext*, QXObject T) {
  return AskDataSet(2077, T, 0, [](TQXDataset* d) { return int32_t(d->State()); });
}
void EnableControls(TEngineContext*, QXObject T) {
  OnDataSet(2071, T, [](TQXDataset* d) { d->EnableControls(); });
}
void DisableControls(TEngineContext*, QXObject T) {
  OnDataSet(2072, T, [](TQXDataset* d) { d->DisableControls(); });
}

void SetField(TEngineContext*, QXObject T, const char* Field) {
  OnTable(2068, T, [&](TQXTable* t) {
    TStringList* list = t->CopyFieldList();
    if (!Field) {
      list->Clear();
      return;
    }
    std::string name = Trim(Field);
    if (t->FindField(name) && list->IndexOf(name) < 0) list->Add(name);
  });
}

// ---- Keys, indexes, filters and bulk operations ----

void Seek(TEngineContext*, QXObject T, const char* Key) {
  OnTable(2039, T, [&](TQXTable* t) { t->SeekKey(Nz(Key)); });
}
void SoftSeek(TEngineContext*, QXObject T, const char* Key) {
  OnTable(2040, T, [&](TQXTable* t) { t->SoftSeekKey(Nz(Key)); });
}
void SetWhile(TEngineContext*, QXObject T, const char* Low, const char* High) {
  OnTable(2041, T, [&](TQXTable* t) { t->SetTableWhile(Nz(Low), Nz(High)); });
}
const char* GetWhile(TEngineContext*, QXObject T, int32_t Which) {
  return AskTable(2042, T, Answer(""), [&](TQXTable* t) { return Answer(t->GetWhile(Which)); });
}
bool FLock(TEngineContext*, QXObject T, int32_t TimeOut) {
  return AskTable(2032, T, false, [&](TQXTable* t) { return t->LockTable(TimeOut); });
}
bool RLock(TEngineContext*, QXObject T, int32_t TimeOut) {
  return AskTable(2033, T, false, [&](TQXTable* t) { return t->LockRecord(TimeOut); });
}
void UnLock(TEngineContext*, QXObject T) {
  OnTable(2034, T, [](TQXTable* t) { t->UnlockAll(); });
}
int32_t SetFilter(TEngineContext*, QXObject T, const char* Filter) {
  OnTable(2050, T, [&](TQXTable* t) { t->SetFilter(Nz(Filter)); });
  return 0;
}
const char* GetFilter(TEngineContext*, QXObject T) {
  return AskTable(2051, T, Answer(""), [](TQXTable* t) { return Answer(t->Filter()); });
}
int32_t GetIndexOrder(TEngineContext*, QXObject T) {
  return AskDataSet(2052, T, 0, [](TQXDataset* d) {
    auto* t = dynamic_cast<TQXTable*>(d);
    return t ? t->GetIndexOrder() : 0;
  });
}
void SetIndexOrder(TEngineContext*, QXObject T, int32_t N) {
  OnTable(2053, T, [&](TQXTable* t) { t->SetIndexOrder(N); });
}
void SetIndexTag(TEngineContext*, QXObject T, const char* Name) {
  OnTable(2054, T, [&](TQXTable* t) { t->SetIndexName(Trim(Nz(Name))); });
}
const char* GetIndexKey(TEngineContext*, QXObject T, int32_t N) {
  return AskDataSet(2055, T, Answer(""), [&](TQXDataset* d) {
    auto* t = dynamic_cast<TQXTable*>(d);
    return Answer(t ? t->GetIndexKey(N) : std::string());
  });
}
const char* GetIndexTagText(TEngineContext*, QXObject T, int32_t N) {
  return AskTable(2056, T, Answer(""), [&](TQXTable* t) { return Answer(GetIndexTag(t, N)); });
}
int32_t GetIndexQty(TEngineContext*, QXObject T) {
  return AskTable(2057, T, 0, [](TQXTable* t) {
    t->UpdateIndexDefs();
    return int32_t(t->GetIndexCount());
  });
}
void IndexOn(TEngineContext*, QXObject T, const char* Text1, const char* Text2, int32_t Flag1, int32_t Flag2) {
  OnTable(2058, T, [&](TQXTable* t) { t->AddIndex(Trim(Nz(Text2)), Nz(Text1), true, Flag2 != 0, Flag1 != 0); });
}
const char* GetStructure(TEngineContext*, QXObject T) {
  return AskTable(2059, T, Answer(""), [](TQXTable* t) { return Answer(GetStructureText(t)); });
}
void Pack(TEngineContext*, QXObject T) {
  OnTable(2060, T, [](TQXTable* t) { t->Pack(); });
}
void Zap(TEngineContext*, QXObject T) {
  OnTable(2061, T, [](TQXTable* t) { t->Zap(); });
}
// The database tools' browse window; without one the program hears of it.
void Browse(TEngineContext*, QXObject T) {
  OnDataSet(2075, T, [](TQXDataset* d) {
    if (!ShowBrowseForm(d)) throw EQXKernelException(2075);
  });
}
void Total(TEngineContext*, QXObject T, int32_t N, const char* Text1, const char* Text2, const char* Text3) {
  OnTable(2062, T, [&](TQXTable* t) { TotalToTable(t, N, Nz(Text2), true, Nz(Text3), Nz(Text1)); });
}
void AppendFrom(TEngineContext*, QXObject T, const char* Text1, const char* Text2, const char* Text3) {
  OnTable(2045, T, [&](TQXTable* t) { AppendFromTableOfType(t, Nz(Text2), Nz(Text1), true, Nz(Text3)); });
}
void AppendSdf(TEngineContext*, QXObject T, const char* File) {
  OnTable(2046, T, [&](TQXTable* t) { AppendFromTextFile(t, Nz(File)); });
}
void Copy(TEngineContext*, QXObject T, void* Count, const char* Text1, const char* Text2) {
  // The pointer carries the count of records (negative: all).
  OnDataSet(2047, T, [&](TQXDataset* d) {
    d->CopyToOfType(int(reinterpret_cast<intptr_t>(Count)), "", true, Nz(Text1), Nz(Text2));
  });
}
void CopyStructure(TEngineContext*, QXObject T, const char* Text1, const char* Text2) {
  OnDataSet(2048, T, [&](TQXDataset* d) { d->CopyStructureToOfType("", Nz(Text2), true, Nz(Text1)); });
}
void CopySdf(TEngineContext*, QXObject T, int32_t Mode, const char* File) {
  OnTable(2049, T, [&](TQXTable* t) { CopyToTextFile(t, Mode, Nz(File)); });
}

bool DatabaseIsSQLBased(const std::string& Database) {
  TQXBool16 sql = 0;
  if (TQXDBDatabaseManager* m = GetDefaultDatabaseManager())
    if (TQXDBDatabaseServer* s = m->GetDefaultServer()) QXCheck(s->IsSQLBased(Database, sql));
  return sql != 0;
}

bool TableServer(TEngineContext*, const char* Name, int32_t ByName) {
  return GuardHostService(2074, nullptr, false, [&] {
    if (!ByName) return TableArg(const_cast<char*>(Name))->IsSQLBased();
    return DatabaseIsSQLBased(Trim(Nz(Name)));
  });
}

// A field's data dictionary entry, one item of it by the item's first letter
// ("CE" the C/E flag as 'L'); no entry answers letter 0 and an empty text.
const char* GetDict(TEngineContext*, const char* Database, const char* Table, const char* Field, const char* Item) {
  return GuardHostService(2084, nullptr, static_cast<const char*>(nullptr), [&]() -> const char* {
    std::string database = Trim(Nz(Database));
    TParameterStore& store = ParameterStore();
    TQXDictField* entry =
        FindDictItemWithFallback(database, Trim(Nz(Table)), Trim(Nz(Field)), false, DatabaseIsSQLBased(database));
    if (!entry) return store.PutText(0, "");
    std::string item = UpperCase(Trim(Nz(Item)));
    if (item.empty()) item = "CAPTION";
    if (item == "CE") return store.PutText('L', IsDictCE(entry) ? "T" : "F");
    static const std::map<char, int> kValues = {{'C', 0}, {'P', 1}, {'D', 2}, {'V', 3}, {'W', 4}, {'H', 5}, {'R', 7}};
    auto value = kValues.find(item[0]);
    return store.PutText('C', value == kValues.end() ? std::string() : GetDictValue(entry, value->second));
  });
}

const char* ToSeek(TEngineContext*, QXObject T, const char* Key, const char* Expression, const char* ResultField,
                   int32_t) {
  return AskTable(2104, T, static_cast<const char*>(nullptr), [&](TQXTable* t) -> const char* {
    char letter = 'U';
    std::string text;
    bool found = t->LocateInCopy(0, Nz(Key), letter, text, Nz(Expression));
    TParameterStore& store = ParameterStore();
    if (*Nz(ResultField)) {
      TextToStore(letter, text, store);
      if (store.Letter() == 'U') store.PutText(letter, text); // texts of other letters ('D') as they are
    } else {
      store.PutText('L', found ? "T" : "F");
    }
    return store.Value();
  });
}

bool AccRight(TEngineContext*, QXObject T) {
  return AskDataSet(2093, T, false, [](TQXDataset* d) { return !d->RightsReadOnly() && d->AccessLevel() != 5; });
}

// ---- Databases and aliases, through the default server ----

TQXDBDatabaseServer* DefaultServer() {
  TQXDBDatabaseManager* m = GetDefaultDatabaseManager();
  TQXDBDatabaseServer* s = m ? m->GetDefaultServer() : nullptr;
  if (!s) throw Exception("No database server");
  return s;
}

bool AddAlias(TEngineContext*, const char* Alias, const char* Path) {
  try {
    QXCheck(DefaultServer()->AddStandardAlias(Trim(Nz(Alias)), Trim(Nz(Path))));
    return true;
  } catch (...) { return false; }
}

bool DeleteAlias(TEngineContext*, const char* Alias) {
  try {
    QXCheck(DefaultServer()->DeleteAlias(Trim(Nz(Alias))));
    return true;
  } catch (...) { return false; }
}

const int32_t* UpdAlias(TEngineContext*, const char* Alias, const char* Path) {
  static const int32_t kDone = 1, kFailed = 0;
  try {
    QXCheck(DefaultServer()->SetAliasPath(Trim(Nz(Alias)), Trim(Nz(Path))));
    return &kDone;
  } catch (...) { return &kFailed; }
}

const char* AliasPath(TEngineContext*, const char* Alias) {
  return GuardHostService(2108, nullptr, Answer(""), [&] {
    std::string path;
    QXCheck(DefaultServer()->GetDatabasePath(Trim(Nz(Alias)), path));
    return Answer(path);
  });
}

bool LoginDB(TEngineContext*, const char* Database, const char* User, const char* Password) {
  try {
    TQXBool16 connected = 0;
    QXCheck(DefaultServer()->Connect(Trim(Nz(Database)), Nz(User), Nz(Password), connected));
    return connected != 0;
  } catch (...) { return false; }
}

bool LogoutDB(TEngineContext*, const char* Database) {
  try {
    TQXBool16 closed = 0;
    QXCheck(DefaultServer()->Disconnect(Trim(Nz(Database)), closed));
    return closed != 0;
  } catch (...) { return false; }
}

// ---- Data-base slots with a body ----

// The guard of the engine's scope commands is the data set's own filter state:
// filter, copy condition, field list, a table's key range and the position.
QXObject DbSaveEnv(TEngineContext*, QXObject T) {
  try {
    TQXDataset* d = dynamic_cast<TQXDataset*>(AsObject(T));
    if (!d) return nullptr;
    d->BeginFilterState();
    return Handle(d);
  } catch (...) {
    ReportHostError(2001, AsObject(T), std::current_exception());
    return nullptr;
  }
}

void DbRestEnv(TEngineContext*, QXObject T) {
  GuardHostService(2001, AsObject(T), [&] {
    if (TQXDataset* d = dynamic_cast<TQXDataset*>(AsObject(T))) d->EndFilterState();
  });
}

int32_t DbSetSwitch(TEngineContext*, intptr_t) { return 0; }

int32_t DbSetExcl(TEngineContext*, intptr_t Value) {
  if (int32_t(Value) == -1) return gExclusive ? 1 : 0;
  gExclusive = int32_t(Value) > 0;
  return 0;
}

bool DbMtxExist(TEngineContext*, QXObject T) {
  return GuardHostService(2111, AsObject(T), false, [&] {
    auto* t = dynamic_cast<TQXTable*>(ObjectArg(T));
    if (!t) return false;
    t->UpdateIndexDefs();
    return t->GetIndexCount() > 0;
  });
}

// The database tools behind the pack window and the structure files.
void PacksWin(TEngineContext*, const char* Database, const char* Table) {
  GuardHostService(2089, nullptr, [&] { PackTables(Trim(Nz(Database)), Trim(Nz(Table))); });
}

bool SaveStru(TEngineContext*, const char* Database, const char* File, int32_t Flag) {
  return GuardHostService(2114, nullptr, false, [&] {
    ExportDatabaseStructure(Trim(Nz(Database)), Trim(Nz(File)), Flag != 0);
    return true;
  });
}

bool RestStru(TEngineContext*, const char* Database, const char* File, int32_t Flag) {
  return GuardHostService(2115, nullptr, false, [&] {
    ImportDatabaseStructure(Trim(Nz(Database)), Trim(Nz(File)), Flag != 0);
    return true;
  });
}

void DbNoop(TEngineContext*, intptr_t) {}

bool DbUsed(TEngineContext*, const char* Table, const char* Form) {
  return GuardHostService(2112, nullptr, false, [&] {
    std::string table = Trim(Nz(Table));
    TQXActiveFormList* list = ActiveFormList();
    if (!list) return false;
    for (int i = 0; i < list->GetCount(); ++i) {
      TQXCustomForm* f = list->GetForm(i);
      if (!SameText(f->StoreName(), Nz(Form))) continue;
      for (int k = 0; k < f->ComponentCount(); ++k)
        if (auto* t = dynamic_cast<TQXTable*>(f->Components(k)))
          if (t->Name() == table) return true;
    }
    return false;
  });
}

bool DbLocked(TEngineContext*, QXObject T) {
  return AskDataSet(2082, T, false, [](TQXDataset* d) { return d->State() == dsEdit || d->State() == dsInsert; });
}

void DbIndexAll(TEngineContext*, QXObject T, const char* Parts) {
  // One index a line: name, key, descending and unique flags, TAB-separated.
  OnTable(2083, T, [&](TQXTable* t) {
    std::string all = Nz(Parts);
    size_t from = 0;
    while (from < all.size()) {
      size_t end = all.find('\n', from);
      std::string text = all.substr(from, end == std::string::npos ? std::string::npos : end - from);
      from = end == std::string::npos ? all.size() : end + 1;
      if (!text.empty() && text.back() == '\r') text.pop_back();
      if (text.empty()) continue;
      std::vector<std::string> parts;
      size_t start = 0;
      for (;;) {
        size_t tab = text.find('\t', start);
        parts.push_back(TrimLeft(text.substr(start, tab == std::string::npos ? std::string::npos : tab - start)));
        if (tab == std::string::npos) break;
        start = tab + 1;
      }
      parts.resize(std::max<size_t>(parts.size(), 4));
      t->AddIndex(parts[0], parts[1], true, parts[3] == "1", parts[2] == "1");
    }
  });
}

void DataAccess(TEngineContext*) {}

// The data-base slots without a body show their name and " not implemented yet!".
#define QX_DB_STUB(Slot) \
  intptr_t Stub_##Slot() { return ReportNotImplemented(#Slot); }
QX_DB_STUB(ENG_dbsaverela)
QX_DB_STUB(ENG_dbspace)
QX_DB_STUB(ENG_dbdelcount)
QX_DB_STUB(ENG_dbsetmtxsize)
QX_DB_STUB(ENG_dbsetdbx)
QX_DB_STUB(ENG_dbseekn)
QX_DB_STUB(ENG_dbsoftseekn)
QX_DB_STUB(ENG_dbrecall)
QX_DB_STUB(ENG_dbappendone)
QX_DB_STUB(ENG_dbrelation)
QX_DB_STUB(ENG_dbdele)
QX_DB_STUB(ENG_dbgetenv)
#undef QX_DB_STUB
intptr_t Stub_ENG_dbcommit() { return ReportNotImplemented("ENG_dbcommit not"); }

template <class Slot, class Body>
void Put(Slot& S, Body* B) {
  S = reinterpret_cast<Slot>(reinterpret_cast<void*>(B));
}

} // namespace

bool ExclusiveOpen() { return gExclusive; }
void SetExclusiveOpen(bool Value) { gExclusive = Value; }

std::string DateTimeFieldText(double Value, bool Date, bool Time) {
  std::string text;
  if (Date) {
    int y, m, d;
    DecodeDate(Value, y, m, d);
    char b[16];
    std::snprintf(b, sizeof b, "%04d%02d%02d", y, m, d);
    text = b;
  }
  if (!Time) return text;
  // Hundredths: round the fraction once, so 23:59:59.999 does not roll into the next day's text.
  double frac = std::fabs(Value - std::floor(Value));
  int64_t cs = std::llround(frac * 8640000.0);
  if (cs >= 8640000) cs = 8639999;
  if (Date && cs == 0) return text;
  char b[16];
  std::snprintf(b, sizeof b, "%02d%02d%02d%02d", int(cs / 360000), int(cs / 6000 % 60), int(cs / 100 % 60),
                int(cs % 100));
  if (!Date) text.assign(8, ' ');
  return text + b;
}

double DateTimeOfFieldText(const std::string& Text, bool Date, bool Time) {
  auto Number = [&](size_t Pos, size_t Len, int& Out) {
    if (Text.size() < Pos + Len) return false;
    Out = 0;
    for (size_t i = Pos; i < Pos + Len; ++i) {
      if (!std::isdigit(static_cast<unsigned char>(Text[i]))) return false;
      Out = Out * 10 + (Text[i] - '0');
    }
    return true;
  };
  double value = 0;
  if (Date) {
    int y, m, d;
    TDateTime dt;
    if (!Number(0, 4, y) || !Number(4, 2, m) || !Number(6, 2, d) || !TryEncodeDate(y, m, d, dt))
      throw EQXKernelException(116);
    value = dt;
  }
  if (Time && Text.size() > 8) {
    int h, mi, s, cs = 0;
    if (!Number(8, 2, h) || !Number(10, 2, mi) || !Number(12, 2, s) || (Text.size() > 14 && !Number(14, 2, cs)) ||
        h > 23 || mi > 59 || s > 59)
      throw EQXKernelException(116);
    value += (h * 360000.0 + mi * 6000.0 + s * 100.0 + cs) / 8640000.0;
  }
  return value;
}

TQXTable* CreateAreaTable(TQXCustomForm* Form, int Area, const std::string& DatabaseName,
                          const std::string& TableName) {
  if (Area == 0) Area = Form->GetFreeArea();
  if (Area > QXMaxArea) throw EQXKernelException(125);
  TQXTable* table = nullptr;
  if (Form->Designer() && FormSwitches().DesignerCreate)
    table = dynamic_cast<TQXTable*>(FormSwitches().DesignerCreate(Form, TQXTable::StaticClass(), 40, 40));
  if (!table) table = NewObject<TQXTable>(Form);
  TQXDataset* old = Area > 0 ? Form->GetAreaDataset(Area) : nullptr;
  std::string oldName = old ? old->Name() : std::string();
  std::string base = FileBaseName(TableName);
  try {
    if (old) old->SetName(UniqueNameInOwner(Form, "qxtmp" + base, 1));
    table->SetName(UniqueNameInOwner(Form, base, 1));
    table->SetExclusive(gExclusive);
    table->SetDatabaseName(DatabaseName);
    table->SetTableName(TableName);
    table->Open();
    if (old) RemoveComponent(Form, old);
    table->SetArea(Area);
  } catch (...) {
    RemoveComponent(Form, table);
    if (old) old->SetName(oldName);
    throw;
  }
  return table;
}

void FillTableSlots(TEngineContext* Ctx) {
  Ctx->QX_SetArea = SetArea;
  Ctx->QX_SetTable = SetTable;
  Ctx->QX_GetTable = GetTable;
  Ctx->QX_GetTableArea = GetTableArea;
  Ctx->QX_GetCurrentTableName = GetCurrentTableName;
  Ctx->QX_GetCurrentTable = GetCurrentTable;
  Ctx->AreaVersion = WorkAreaVersion();
  Ctx->QX_GetCurrentArea = GetCurrentArea;
  Ctx->QX_UseTable = UseTable;
  Ctx->QX_UnUseTable = UnUseTable;
  Ctx->QX_DataAccess = DataAccess;
  Ctx->QX_Skip = Skip;
  Ctx->QX_Go = Go;
  Ctx->QX_GoTop = GoTop;
  Ctx->QX_GoBottom = GoBottom;
  Ctx->QX_RecNo = RecNo;
  Ctx->QX_Eof = Eof;
  Ctx->QX_Bof = Bof;
  Ctx->QX_LastRec = LastRec;
  Ctx->QX_GetField = GetField;
  Ctx->QX_GetFieldAt = GetFieldAt;
  Ctx->QX_ReplaceAt = ReplaceAt;
  Ctx->QX_GetFieldTypeAt = GetFieldTypeAt;
  Ctx->QX_Walk = Walk;
  Ctx->QX_WalkReplace = WalkReplace;
  Ctx->QX_WalkReplaceRecord = WalkReplaceRecord;
  Ctx->QX_Replace = Replace;
  Ctx->QX_GetFieldType = GetFieldType;
  Ctx->QX_GetFieldType2 = GetFieldType;
  Ctx->QX_GetFieldLen = GetFieldLen;
  Ctx->QX_Delete = Delete;
  Ctx->QX_Append = Append;
  Ctx->QX_Edit = Edit;
  Ctx->QX_Post = Post;
  Ctx->QX_Cancel = Cancel;
  Ctx->QX_GetState = GetState;
  Ctx->QX_EnableControls = EnableControls;
  Ctx->QX_DisableControls = DisableControls;
  Ctx->QX_SetField = SetField;
  Ctx->QX_Seek = Seek;
  Ctx->QX_SoftSeek = SoftSeek;
  Ctx->QX_SetWhile = SetWhile;
  Ctx->QX_GetWhile = GetWhile;
  Ctx->QX_FLock = FLock;
  Ctx->QX_RLock = RLock;
  Ctx->QX_UnLock = UnLock;
  Ctx->QX_SetFilter = SetFilter;
  Ctx->QX_GetIndexOrder = GetIndexOrder;
  Ctx->QX_SetIndexOrder = SetIndexOrder;
  Ctx->QX_SetIndexTag = SetIndexTag;
  Ctx->QX_GetIndexKey = GetIndexKey;
  Ctx->QX_GetIndexTag = GetIndexTagText;
  Ctx->QX_GetIndexQty = GetIndexQty;
  Ctx->QX_IndexOn = IndexOn;
  Ctx->QX_GetStructure = GetStructure;
  Ctx->QX_Pack = Pack;
  Ctx->QX_Zap = Zap;
  Ctx->QX_Browse = Browse;
  Ctx->QX_Total = Total;
  Ctx->QX_AppendFrom = AppendFrom;
  Ctx->QX_AppendSdf = AppendSdf;
  Ctx->QX_Copy = Copy;
  Ctx->QX_CopyStructure = CopyStructure;
  Ctx->QX_CopySdf = CopySdf;
  Ctx->QX_TableServer = TableServer;
  Ctx->QX_ToSeek = ToSeek;
  Ctx->QX_AccRight = AccRight;
  Ctx->QX_AddAlias = AddAlias;
  Ctx->QX_DeleteAlias = DeleteAlias;
  Ctx->QX_UpdAlias = UpdAlias;
  Ctx->QX_AliasPath = AliasPath;
  Ctx->QX_LoginDB = LoginDB;
  Ctx->QX_LogoutDB = LogoutDB;
  Ctx->QX_GetDict = GetDict;
  Ctx->QX_PacksWin = PacksWin;
  Ctx->QX_SaveStru = SaveStru;
  Ctx->QX_RestStru = RestStru;
  Ctx->ENG_dbsaveenv = DbSaveEnv;
  Ctx->ENG_dbrestenv = DbRestEnv;
  Ctx->ENG_dbsetdele = DbSetSwitch;
  Ctx->ENG_dbsettalk = DbSetSwitch;
  Ctx->ENG_dbsetexcl = DbSetExcl;
  Ctx->ENG_dbmtxexist = DbMtxExist;
  Ctx->ENG_dbreplacen = ReplaceN;
  Put(Ctx->ENG_dbnoop, DbNoop);
  Ctx->ENG_dbused = DbUsed;
  Ctx->ENG_dblocked = DbLocked;
  Ctx->ENG_dbindexall = DbIndexAll;
  Ctx->ENG_dbgetfilter = GetFilter;
  Put(Ctx->ENG_dbsaverela, Stub_ENG_dbsaverela);
  Put(Ctx->ENG_dbspace, Stub_ENG_dbspace);
  Put(Ctx->ENG_dbdelcount, Stub_ENG_dbdelcount);
  Put(Ctx->ENG_dbsetmtxsize, Stub_ENG_dbsetmtxsize);
  Put(Ctx->ENG_dbsetdbx, Stub_ENG_dbsetdbx);
  Put(Ctx->ENG_dbseekn, Stub_ENG_dbseekn);
  Put(Ctx->ENG_dbsoftseekn, Stub_ENG_dbsoftseekn);
  Put(Ctx->ENG_dbrecall, Stub_ENG_dbrecall);
  Put(Ctx->ENG_dbappendone, Stub_ENG_dbappendone);
  Put(Ctx->ENG_dbcommit, Stub_ENG_dbcommit);
  Put(Ctx->ENG_dbrelation, Stub_ENG_dbrelation);
  Put(Ctx->ENG_dbdele, Stub_ENG_dbdele);
  Put(Ctx->ENG_dbgetenv, Stub_ENG_dbgetenv);
}

namespace {
[[maybe_unused]] const bool kInstalled = (AddHostSlotInstaller(&FillTableSlots), true);
} // namespace

} // namespace qxhost
