/*
 * Keeps a dictionary of display names and other values for databases, tables, fields and indexes,
 * as a tree of string lists. Each line of a list holds a name, and the line's object is the child
 * node: databases hold tables, tables hold entries, and an entry's lines are its values. The tree
 * is read from and written to a record of the project store, and SyncTable brings one table's
 * entries in line with the real table. One global dictionary, loaded on first use, serves the free
 * functions and the system API object. Changes stay in memory until a save.
 */
#include "dbtools/datadict.h"

#include <memory>
#include <vector>

#include "data/qxdbcom.h"
#include "data/qxdbdefs.h"
#include "dbtools/drivertable.h"
#include "host/qxsysapi.h"
#include "qxfw/qxproject.h"
#include "qxfw/qxstore.h"
#include "qxfw/qxstreams.h"
#include "rtl/sysutils.h"

QX_BEGIN_CLASS(TQXDictNodes, "DataDict")
QX_END_CLASS(TQXDictNodes)
QX_BEGIN_CLASS(TQXDictField, "DataDict")
QX_END_CLASS(TQXDictField)
QX_BEGIN_CLASS(TQXDictTable, "DataDict")
QX_END_CLASS(TQXDictTable)
QX_BEGIN_CLASS(TQXDictDatabase, "DataDict")
QX_END_CLASS(TQXDictDatabase)
QX_BEGIN_CLASS(TQXDictDatabaseList, "DataDict")
QX_END_CLASS(TQXDictDatabaseList)
QX_BEGIN_CLASS(TQXDataDictionary, "DataDict")
QX_END_CLASS(TQXDataDictionary)

const std::string TableSettingName = "\001Table Setting\002";

namespace {

// The number of lines is also what tells a field entry from an index entry. Changing it would make
// field entries already stored with eight lines read as index entries.
constexpr int kEntryValues = 8;

// The cast is unchecked, so only TQXDictNodes objects may be attached to these lists. A line
// without a child gives null.
TQXDictNodes* Child(const TStrings* List, int Index) { return static_cast<TQXDictNodes*>(List->Objects(Index)); }

// The first line named Name (ignoring case), -1 when none.
int Find(TQXDictNodes* List, const std::string& Name) { return List ? List->IndexOf(Name) : -1; }

// The first entry of that name and kind, from the list's IndexOf onwards.
TQXDictField* FindEntryOfKind(TQXDictTable* Table, const std::string& Name, bool IsIndex) {
  // A field and an index of one table may share a name, so a hit of the wrong kind is passed over
  // and the search goes on. FindNext continues from the preceding IndexOf, so no other search on
  // this list may come between them.
  for (int I = Table->IndexOf(Name); I >= 0; I = Table->FindNext(Name)) {
    auto* E = static_cast<TQXDictField*>(Child(Table, I));
    if (E && IsDictIndexEntry(E) == IsIndex) return E;
  }
  return nullptr;
}

// The alias search of one database: the first entry of that name and kind with an alias.
TQXDictField* AliasSearch(TQXDictDatabase* Database, const std::string& Name, bool IsIndex) {
  for (int T = 0; T < Database->Count(); ++T) {
    auto* Table = static_cast<TQXDictTable*>(Child(Database, T));
    if (!Table) continue;
    TQXDictField* E = FindEntryOfKind(Table, Name, IsIndex);
    // Only the first matching entry of each table is looked at; without an alias it does not
    // count, and the next table is tried.
    if (E && !GetDictValue(E, 0).empty()) return E;
  }
  return nullptr;
}

// Stays null until GetDataDictionary or one of the load functions makes it, and is null again
// after FreeDataDictionary.
std::unique_ptr<TQXDataDictionary> GlobalDictionary;

// The system API object's captions and save, served by the global dictionary.
class TDictionaryService : public qxhost::IQXDataDictionary {
 public:
  void SetTableAlias(const std::string& Db, const std::string& Table, const std::string& Alias, bool Flag) override {
    SetDictTableAlias(Db, Table, Alias, Flag);
  }
  // The interface passes Flag before Alias, while the dictionary functions take Alias first. Flag
  // arrives there as IsSQLBased.
  void SetFieldAlias(const std::string& Db, const std::string& Table, const std::string& Field, bool Flag,
                     const std::string& Alias) override {
    SetDictFieldAlias(Db, Table, Field, Alias, Flag);
  }
  void SetIndexAlias(const std::string& Db, const std::string& Table, const std::string& Index, bool Flag,
                     const std::string& Alias) override {
    SetDictIndexAlias(Db, Table, Index, Alias, Flag);
  }
  void Save() override { SaveDataDictionary(); }
} DictionaryService;

// A fresh global dictionary loaded from FileName, offered to the system API object.
void LoadGlobalDictionary(const std::string& FileName) {
  // The object is in place before the load, so a file without a dictionary record still leaves an
  // empty, usable dictionary.
  GlobalDictionary = std::make_unique<TQXDataDictionary>();
  GlobalDictionary->LoadFromStore(FileName);
  qxhost::SetDataDictionary(&DictionaryService);
}

} // namespace

// ---- Nodes ----

TQXDictNodes::TQXDictNodes(TQXDictNodes* AParent) : Parent(AParent) {}

// A node can be deleted directly: it takes its own line out of the parent first, so the parent
// keeps no pointer to it, and then frees its children. SyncTable relies on this for stale entries.
TQXDictNodes::~TQXDictNodes() {
  if (Parent) {
    int I = Parent->IndexOfObject(this);
    if (I >= 0) Parent->TStringList::Delete(I);
    Parent = nullptr;
  }
  Clear();
}

// Frees the whole subtree. The children are collected and the lines dropped before any child is
// deleted, and Parent is set to null so that a child's destructor does not search this list for
// itself.
void TQXDictNodes::Clear() {
  std::vector<TQXDictNodes*> Children;
  for (int I = 0; I < Count(); ++I)
    if (TQXDictNodes* C = Child(this, I)) Children.push_back(C);
  TStringList::Clear();
  for (TQXDictNodes* C : Children) {
    C->Parent = nullptr;
    delete C;
  }
}

// Replaces the present content. The format is a count, then for each line its name followed
// directly by the child's own block. Nothing in the stream says whether a child follows;
// CreateChild decides that, so it must agree with what SaveToStream wrote.
void TQXDictNodes::LoadFromStream(TStream* Stream) {
  Clear();
  int32_t N = qxfw::StreamReadInteger(Stream);
  for (int32_t I = 0; I < N; ++I) {
    std::string Name = qxfw::StreamReadString(Stream);
    // The pointer owns the child until AddObject has taken it, so an exception while reading the
    // child's block does not leak it.
    std::unique_ptr<TQXDictNodes> C(CreateChild());
    if (C) C->LoadFromStream(Stream);
    AddObject(Name, C.get());
    C.release();
  }
}

void TQXDictNodes::SaveToStream(TStream* Stream) const {
  qxfw::StreamWriteInteger(Stream, Count());
  for (int I = 0; I < Count(); ++I) {
    qxfw::StreamWriteString(Stream, Strings(I));
    if (TQXDictNodes* C = Child(this, I)) C->SaveToStream(Stream);
  }
}

TQXDictField::TQXDictField(TQXDictNodes* AParent) : TQXDictNodes(AParent) {
  for (int I = 0; I < kEntryValues; ++I) Add(I == 6 ? "False" : "");
}

TQXDictTable::TQXDictTable(TQXDictNodes* AParent) : TQXDictNodes(AParent) {
  TableSetting = new TQXDictField(this);
  AddObject(TableSettingName, TableSetting);
}

void TQXDictTable::LoadFromStream(TStream* Stream) {
  // The base class load clears the list and frees the settings entry made by the constructor, so
  // the pointer is dropped first and set again at the end.
  TableSetting = nullptr;
  TQXDictNodes::LoadFromStream(Stream);
  int I = -1;
  for (int J = 0; J < Count() && I < 0; ++J)
    if (IsTableSettingName(Strings(J))) I = J;
  if (I < 0) {
    auto* E = new TQXDictField(this);
    AddObject(TableSettingName, E);
    I = Count() - 1;
  }
  if (I != 0) Move(I, 0);
  TableSetting = static_cast<TQXDictField*>(Child(this, 0));
}

// ---- Node helpers ----

std::string DictTableKey(const std::string& TableName, bool IsSQLBased) {
  // For SQL databases the key is the part after the last dot, so "dbo.Orders" gives "Orders".
  if (IsSQLBased) {
    size_t P = TableName.rfind('.');
    return P == std::string::npos ? TableName : TableName.substr(P + 1);
  }
  // For file tables the folder is removed, then everything from the first dot on:
  // "C:\data\orders.dbf" gives "orders", and "a.b.dbf" gives "a".
  size_t P = TableName.find_last_of("\\:/");
  std::string Name = P == std::string::npos ? TableName : TableName.substr(P + 1);
  size_t Dot = Name.find('.');
  return Dot == std::string::npos ? Name : Name.substr(0, Dot);
}

// Appends without looking for an existing line of that name, so callers search first. Returns the
// index of the new line.
int AddDictNodeItem(TQXDictNodes* Node, const std::string& Name) {
  std::unique_ptr<TQXDictNodes> C(Node->CreateChild());
  int I = Node->AddObject(Name, C.get());
  C.release();
  return I;
}

// A node does not store its own name; it is the text of its line in the parent. A root or detached
// node therefore has none.
std::string GetDictNodeName(TQXDictNodes* Node) {
  if (!Node || !Node->Parent) return "";
  int I = Node->Parent->IndexOfObject(Node);
  return I < 0 ? "" : Node->Parent->Strings(I);
}

void SetDictNodeName(TQXDictNodes* Node, const std::string& Name) {
  if (!Node || !Node->Parent) return;
  int I = Node->Parent->IndexOfObject(Node);
  if (I >= 0) Node->Parent->Put(I, Name);
}

// Does nothing when Node is not in List. The line is removed here, so Parent is cleared to spare
// the destructor a second search.
void DeleteDictNode(TQXDictNodes* List, TQXDictNodes* Node) {
  if (!List || !Node) return;
  int I = List->IndexOfObject(Node);
  if (I < 0) return;
  List->TStringList::Delete(I);
  Node->Parent = nullptr;
  delete Node;
}

bool IsTableSettingName(const std::string& Name) { return Name == TableSettingName; }

// A null entry or an index out of range is not an error. Index entries have only value 0, so
// reading values 1 to 7 of one finds nothing.
std::string GetDictValue(TQXDictNodes* Entry, int Index) {
  if (!Entry || Index < 0 || Index >= Entry->Count()) return "";
  return Entry->Strings(Index);
}

// Never adds lines: a write past the end is dropped, so the count, and with it the kind of the
// entry, stays as it is. SetDictCE thus has no effect on an index entry.
void SetDictValue(TQXDictNodes* Entry, int Index, const std::string& Text) {
  if (!Entry || Index < 0 || Index >= Entry->Count()) return;
  Entry->Put(Index, Text);
}

bool IsDictCE(TQXDictNodes* Entry) { return SameText(GetDictValue(Entry, 6), "True"); }
void SetDictCE(TQXDictNodes* Entry, bool Flag) { SetDictValue(Entry, 6, Flag ? "True" : "False"); }
bool IsDictIndexEntry(TQXDictNodes* Entry) { return Entry && Entry->Count() != kEntryValues; }
// Works one way only. An index entry keeps value 0, the alias; passing false does not turn it back
// into a field.
void SetDictIndexEntry(TQXDictNodes* Entry, bool IsIndex) {
  if (!Entry || !IsIndex) return;
  while (Entry->Count() > 1) Entry->Delete(1);
}

// ---- The dictionary ----

TQXDataDictionary::TQXDataDictionary() : Databases(new TQXDictDatabaseList(nullptr)) {}
TQXDataDictionary::~TQXDataDictionary() { delete Databases; }

// Returns false and leaves the dictionary empty when there is no file name or no record to read,
// so no entries of an earlier project remain.
bool TQXDataDictionary::LoadFromStore(const std::string& FileName) {
  std::string File = FileName.empty() ? qxfw::GetProjectFileName() : FileName;
  TMemoryStream S;
  if (File.empty() || !qxfw::ReadStoreStream(File, DataDictionaryRecord, 'S', &S)) {
    Databases->Clear();
    return false;
  }
  // LoadFromStream reads from the current position, so the stream is rewound first.
  S.SetPosition(0);
  LoadFromStream(&S);
  return true;
}

void TQXDataDictionary::SaveToStore(const std::string& FileName) {
  std::string File = FileName.empty() ? qxfw::GetProjectFileName() : FileName;
  TMemoryStream S;
  SaveToStream(&S);
  S.SetPosition(0);
  if (!qxfw::WriteStoreStream(File, DataDictionaryRecord, 'S', &S))
    throw Exception("Can not write the data dictionary to " + File);
}

// Finds without adding. With Fallback, a missing database or table is looked up once more under
// the fallback name, each level on its own: when the database exists but the table does not, only
// that database's fallback table is tried. The result belongs to the tree and dies with its node.
TQXDictTable* TQXDataDictionary::FindTable(const std::string& DatabaseName, const std::string& TableName, bool Fallback,
                                           bool IsSQLBased) {
  std::string Key = DictTableKey(TableName, IsSQLBased);
  int D = Find(Databases, DatabaseName);
  if (D < 0 && Fallback) D = Find(Databases, "");
  if (D < 0) return nullptr;
  TQXDictNodes* Database = Child(Databases, D);
  int T = Find(Database, Key);
  if (T < 0 && Fallback) T = Find(Database, "");
  return T < 0 ? nullptr : static_cast<TQXDictTable*>(Child(Database, T));
}

TQXDictField* TQXDataDictionary::FindItem(const std::string& DatabaseName, const std::string& TableName,
                                          const std::string& ItemName, bool Fallback, bool IsIndex, bool IsSQLBased) {
  TQXDictField* Result = nullptr;
  if (TQXDictTable* Table = FindTable(DatabaseName, TableName, false, IsSQLBased)) {
    int I = Table->IndexOf(ItemName);
    // One further step is enough when a table has at most one field and one index of a name, which
    // is how GetOrAddItem adds them.
    if (I >= 0 && IsDictIndexEntry(Child(Table, I)) != IsIndex) I = Table->FindNext(ItemName);
    if (I >= 0 && IsDictIndexEntry(Child(Table, I)) == IsIndex) Result = static_cast<TQXDictField*>(Child(Table, I));
  }
  if (Result && GetDictValue(Result, 0).empty() && TableName.empty()) Result = nullptr;
  // The wide search runs only for a call without a table name. With a named table, Fallback makes
  // no difference and a miss returns null.
  if (Result || !Fallback || !TableName.empty()) return Result;
  int Own = Find(Databases, DatabaseName);
  if (Own >= 0)
    if (TQXDictField* E = AliasSearch(static_cast<TQXDictDatabase*>(Child(Databases, Own)), ItemName, IsIndex))
      return E;
  // The named database was searched first, so its aliases win; the others follow in list order.
  for (int D = 0; D < Databases->Count(); ++D) {
    if (D == Own) continue;
    if (TQXDictField* E = AliasSearch(static_cast<TQXDictDatabase*>(Child(Databases, D)), ItemName, IsIndex)) return E;
  }
  return nullptr;
}

// Uses exact lookups without the fallback names, so a new table gets its own node and never shares
// the fallback one.
TQXDictTable* TQXDataDictionary::GetOrAddTable(const std::string& DatabaseName, const std::string& TableName,
                                               bool IsSQLBased) {
  std::string Key = DictTableKey(TableName, IsSQLBased);
  int D = Find(Databases, DatabaseName);
  if (D < 0) D = AddDictNodeItem(Databases, DatabaseName);
  TQXDictNodes* Database = Child(Databases, D);
  int T = Find(Database, Key);
  if (T < 0) T = AddDictNodeItem(Database, Key);
  return static_cast<TQXDictTable*>(Child(Database, T));
}

TQXDictField* TQXDataDictionary::GetOrAddItem(const std::string& DatabaseName, const std::string& TableName,
                                              const std::string& ItemName, bool IsIndex, bool IsSQLBased) {
  TQXDictTable* Table = GetOrAddTable(DatabaseName, TableName, IsSQLBased);
  if (TQXDictField* E = FindEntryOfKind(Table, ItemName, IsIndex)) return E;
  auto* E = static_cast<TQXDictField*>(Child(Table, AddDictNodeItem(Table, ItemName)));
  SetDictIndexEntry(E, IsIndex);
  return E;
}

// Adds missing entries, puts them in the table's order and deletes those the table no longer has.
// Pointers to deleted entries are invalid afterwards. Everything is read from the driver before
// the tree is first changed.
TQXDictTable* TQXDataDictionary::SyncTable(const std::string& DatabaseName, const std::string& TableName) {
  TQXDBDatabaseServer* Server = GetDefaultDatabaseManager()->GetServer("");
  std::shared_ptr<IQXDBTable> T = NewDriverTable(Server);
  QXCheck(T->SetDatabaseName(DatabaseName));
  QXCheck(T->SetTableName(TableName));
  // Open once for both definitions (each read would otherwise open and close the table).
  QXCheck(T->SetActive(QXTrue));
  Variant V;
  TQXDataSetDefs Fields;
  QXCheck(T->GetFieldDefs(V));
  Fields.LoadFromVariant(V);
  TIndexDefs Indexes(nullptr);
  QXCheck(T->GetIndexDefs(V));
  IndexDefsFromVariant(V, &Indexes);
  QXCheck(T->SetActive(QXFalse));
  T.reset();
  TQXBool16 SQL = QXFalse;
  QXCheck(Server->IsSQLBased(DatabaseName, SQL));
  bool IsSQLBased = SQL != 0;

  TQXDictTable* Node = GetOrAddTable(DatabaseName, TableName, IsSQLBased);
  int Setting = -1;
  for (int I = 0; I < Node->Count() && Setting < 0; ++I)
    if (IsTableSettingName(Node->Strings(I))) Setting = I;
  if (Setting > 0) Node->Move(Setting, 0);
  // The first field goes below the settings line, or to the top if there is none.
  int Pos = Setting >= 0 ? 1 : 0;

  // Finds or adds one entry and moves it to its position. It is called with rising positions, so
  // the lines above are already final and an entry only ever moves up. For lines setting, B, A and
  // a table with A, B: A moves from 2 to 1, and B is then already at 2.
  auto SyncEntry = [&](const std::string& Name, int Position, bool IsIndex) {
    if (Name.empty()) return;
    TQXDictField* E = FindItem(DatabaseName, TableName, Name, false, IsIndex, IsSQLBased);
    if (!E) {
      E = static_cast<TQXDictField*>(Child(Node, AddDictNodeItem(Node, Name)));
      SetDictIndexEntry(E, IsIndex);
      // A new entry takes its values from an entry of the same name and kind that has an alias,
      // preferably in the same database. The copy is optional: if it fails, the entry itself
      // stays.
      try {
        const std::pair<std::string, bool> Key{Name, IsIndex};
        TQXDictField* Model = nullptr;
        // FNoModel, when set, remembers names for which the search found nothing, so a later table
        // with the same name skips the scan. The kind is part of the key because fields and
        // indexes have separate models.
        if (!FNoModel || !FNoModel->count(Key)) Model = FindItem(DatabaseName, "", Name, true, IsIndex, IsSQLBased);
        if (Model) {
          SetDictValue(E, 0, GetDictValue(Model, 0));
          if (!IsIndex)
            for (int V = 1; V < kEntryValues; ++V) SetDictValue(E, V, GetDictValue(Model, V));
        } else if (FNoModel) {
          FNoModel->insert(Key);
        }
      } catch (...) {}
    }
    int At = Node->IndexOfObject(E);
    if (At > Position) Node->Move(At, Position);
  };
  for (int I = 0; I < Fields.GetCount(); ++I) SyncEntry(Fields.GetItem(I)->Name, Pos + I, false);
  Pos += Fields.GetCount();
  for (int I = 0; I < Indexes.Count(); ++I) SyncEntry(Indexes.Items(I)->Name(), Pos + I, true);

  // Stale entries are collected first, because deleting one shifts the lines below it. The loop
  // starts at 1 to spare the settings line. Each entry is checked against the definitions of its
  // own kind, so a field survives only as a field.
  std::vector<TQXDictNodes*> Stale;
  for (int I = 1; I < Node->Count(); ++I) {
    TQXDictNodes* E = Child(Node, I);
    const std::string& Name = Node->Strings(I);
    bool Known = IsDictIndexEntry(E) ? Indexes.IndexOf(Name) >= 0 : Fields.IndexOf(Name) >= 0;
    if (!Known) Stale.push_back(E);
  }
  for (TQXDictNodes* E : Stale) delete E;
  return Node;
}

// ---- The global instance ----

TQXDataDictionary* GetDataDictionary() {
  if (!GlobalDictionary) LoadGlobalDictionary("");
  return GlobalDictionary.get();
}

void LoadDataDictionary(const std::string& FileName) {
  if (!GlobalDictionary) return LoadGlobalDictionary(FileName);
  // Refills the existing object, so pointers to the dictionary stay valid, but pointers to its
  // nodes do not.
  GlobalDictionary->LoadFromStore(FileName);
}

// Makes a new object, so pointers to the dictionary itself become invalid as well.
void ReloadDataDictionary(const std::string& FileName) {
  GlobalDictionary.reset();
  LoadGlobalDictionary(FileName);
}

void SaveDataDictionary() { GetDataDictionary()->SaveToStore(""); }
void FreeDataDictionary() {
  // Unhooked first: a later call through the service would reach GetDataDictionary and load the
  // dictionary again.
  qxhost::SetDataDictionary(nullptr);
  GlobalDictionary.reset();
}

TQXDictTable* FindDictTable(const std::string& Db, const std::string& Table, bool IsSQLBased) {
  return GetDataDictionary()->FindTable(Db, Table, false, IsSQLBased);
}
TQXDictTable* FindDictTableWithFallback(const std::string& Db, const std::string& Table, bool IsSQLBased) {
  return GetDataDictionary()->FindTable(Db, Table, true, IsSQLBased);
}
TQXDictField* FindDictItem(const std::string& Db, const std::string& Table, const std::string& Item, bool IsIndex,
                           bool IsSQLBased) {
  return GetDataDictionary()->FindItem(Db, Table, Item, false, IsIndex, IsSQLBased);
}
// Widens the search only when Table is empty; see FindItem.
TQXDictField* FindDictItemWithFallback(const std::string& Db, const std::string& Table, const std::string& Item,
                                       bool IsIndex, bool IsSQLBased) {
  return GetDataDictionary()->FindItem(Db, Table, Item, true, IsIndex, IsSQLBased);
}
TQXDictTable* GetOrAddDictTable(const std::string& Db, const std::string& Table, bool IsSQLBased) {
  return GetDataDictionary()->GetOrAddTable(Db, Table, IsSQLBased);
}
TQXDictField* GetOrAddDictItem(const std::string& Db, const std::string& Table, const std::string& Item, bool IsIndex,
                               bool IsSQLBased) {
  return GetDataDictionary()->GetOrAddItem(Db, Table, Item, IsIndex, IsSQLBased);
}

std::string GetDictTableAlias(const std::string& Db, const std::string& Table, bool IsSQLBased) {
  TQXDictTable* T = FindDictTableWithFallback(Db, Table, IsSQLBased);
  return T ? Trim(GetDictValue(T->TableSetting, 0)) : "";
}

void SetDictTableAlias(const std::string& Db, const std::string& Table, const std::string& Alias, bool IsSQLBased) {
  std::string D = Trim(Db), T = Trim(Table);
  if (D.empty() || T.empty()) return;
  // The exact lookup keeps a write from landing in the fallback table that GetDictTableAlias may
  // read from.
  TQXDictTable* Node = FindDictTable(D, T, IsSQLBased);
  if (!Node) Node = GetOrAddDictTable(D, T, IsSQLBased);
  SetDictValue(Node->TableSetting, 0, Alias);
}

// The alias is trimmed on reading, and a blank one counts as missing. With WithDefault the item's
// own name stands in, so "CustNo" without an alias is shown as "CustNo".
std::string GetDictItemAlias(const std::string& Db, const std::string& Table, const std::string& Item, bool WithDefault,
                             bool IsIndex, bool IsSQLBased) {
  TQXDictField* E = FindDictItemWithFallback(Db, Table, Item, IsIndex, IsSQLBased);
  std::string Alias = E ? Trim(GetDictValue(E, 0)) : "";
  if (WithDefault && Alias.empty()) Alias = Trim(Item);
  return Alias;
}

void SetDictItemAlias(const std::string& Db, const std::string& Table, const std::string& Item,
                      const std::string& Alias, bool IsIndex, bool IsSQLBased) {
  // Blank names are ignored without an error. The names are trimmed before the lookup, but the
  // alias is stored as given.
  std::string D = Trim(Db), T = Trim(Table), I = Trim(Item);
  if (D.empty() || T.empty() || I.empty()) return;
  TQXDictField* E = FindDictItem(D, T, I, IsIndex, IsSQLBased);
  if (!E) E = GetOrAddDictItem(D, T, I, IsIndex, IsSQLBased);
  SetDictValue(E, 0, Alias);
}

std::string GetDictFieldAlias(const std::string& Db, const std::string& Table, const std::string& Field,
                              bool IsSQLBased) {
  return GetDictItemAlias(Db, Table, Field, true, false, IsSQLBased);
}
std::string GetDictFieldAliasOnly(const std::string& Db, const std::string& Table, const std::string& Field,
                                  bool IsSQLBased) {
  return GetDictItemAlias(Db, Table, Field, false, false, IsSQLBased);
}
void SetDictFieldAlias(const std::string& Db, const std::string& Table, const std::string& Field,
                       const std::string& Alias, bool IsSQLBased) {
  SetDictItemAlias(Db, Table, Field, Alias, false, IsSQLBased);
}
std::string GetDictIndexAlias(const std::string& Db, const std::string& Table, const std::string& Index,
                              bool IsSQLBased) {
  return GetDictItemAlias(Db, Table, Index, true, true, IsSQLBased);
}
std::string GetDictIndexAliasOnly(const std::string& Db, const std::string& Table, const std::string& Index,
                                  bool IsSQLBased) {
  return GetDictItemAlias(Db, Table, Index, false, true, IsSQLBased);
}
void SetDictIndexAlias(const std::string& Db, const std::string& Table, const std::string& Index,
                       const std::string& Alias, bool IsSQLBased) {
  SetDictItemAlias(Db, Table, Index, Alias, true, IsSQLBased);
}

// Replaces one database in Target with the one from Source and leaves Target's other databases as
// they are. It works on two local dictionaries, not the global one; an empty stream counts as an
// empty dictionary.
void CopyDictionaryDatabase(TMemoryStream* Source, TMemoryStream* Target, const std::string& DatabaseName) {
  TQXDataDictionary From, Into;
  if (Source->Size() > 0) {
    Source->SetPosition(0);
    From.LoadFromStream(Source);
  }
  if (Target->Size() > 0) {
    Target->SetPosition(0);
    Into.LoadFromStream(Target);
  }
  int S = Find(From.Databases, DatabaseName);
  if (S >= 0) {
    TMemoryStream Block;
    // The subtree travels through a stream, which gives Target nodes of its own and leaves From's
    // tree untouched.
    Child(From.Databases, S)->SaveToStream(&Block);
    Block.SetPosition(0);
    int T = Find(Into.Databases, DatabaseName);
    if (T < 0) {
      auto* D = new TQXDictDatabase(Into.Databases);
      D->LoadFromStream(&Block);
      Into.Databases->AddObject(DatabaseName, D);
    } else {
      // Loading clears the node first, so the tables are replaced and not merged.
      Child(Into.Databases, T)->LoadFromStream(&Block);
    }
  }
  // Target is emptied only after its content has been read into Into. When Source lacks the
  // database, the same content is written back. The stream is left at 0, ready to be read.
  Target->Clear();
  Into.SaveToStream(Target);
  Target->SetPosition(0);
}
