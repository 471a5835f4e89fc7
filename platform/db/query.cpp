// TQuery, TStoredProc and TUpdateSQL over the SQL connections.
#include "db/query.h"

#include <algorithm>
#include <map>

#include "db/datasource.h"
#include "sqlvalues.h"

using namespace dbconsts;

// Runs SQL text on a session's connection and presents the answer as an in-memory data set whose
// edits can be written back. Opening calls ExecuteForOpen, which builds the text and values of the
// class at hand, then turns the result's columns into field definitions; rows follow one at a time
// from the statement. FStatement and FColumns are shared by these steps, so preparing must come
// before executing, and executing before any use of the columns. Edits leave through WriteRow,
// which writes the SQL itself or hands the record to the update object, either at post or when
// cached updates are applied.
QX_BEGIN_CLASS(TSQLDataSet, "DBTables")
b.Property("DatabaseName", &TSQLDataSet::DatabaseName, &TSQLDataSet::SetDatabaseName);
b.Property("UpdateObject", &TSQLDataSet::UpdateObject, &TSQLDataSet::SetUpdateObject);
QX_END_CLASS(TSQLDataSet)

QX_BEGIN_CLASS(TQuery, "DBTables")
b.Property("SQL", &TQuery::SQL, &TQuery::SetSQL);
b.Property("RequestLive", &TQuery::RequestLive, &TQuery::SetRequestLive).Default(false);
b.Property("UniDirectional", &TQuery::UniDirectional, &TQuery::SetUniDirectional).Default(false);
b.Property("DataSource", &TQuery::GetDataSource, &TQuery::SetDataSource);
QX_END_CLASS(TQuery)

QX_BEGIN_CLASS(TSQLTable, "DBTables")
b.Property("TableName", &TSQLTable::TableName, &TSQLTable::SetTableName);
b.Property("IndexFieldNames", &TSQLTable::IndexFieldNames, &TSQLTable::SetIndexFieldNames);
b.Property("ReadOnly", &TSQLTable::ReadOnly, &TSQLTable::SetReadOnly).Default(false);
QX_END_CLASS(TSQLTable)

QX_BEGIN_CLASS(TStoredProc, "DBTables")
b.Property("StoredProcName", &TStoredProc::StoredProcName, &TStoredProc::SetStoredProcName);
QX_END_CLASS(TStoredProc)

QX_BEGIN_CLASS(TUpdateSQL, "DBTables")
b.Property("ModifySQL", &TUpdateSQL::ModifySQL, &TUpdateSQL::SetModifySQL);
b.Property("InsertSQL", &TUpdateSQL::InsertSQL, &TUpdateSQL::SetInsertSQL);
b.Property("DeleteSQL", &TUpdateSQL::DeleteSQL, &TUpdateSQL::SetDeleteSQL);
QX_END_CLASS(TUpdateSQL)

namespace {
const char* const SUniDirectional = "Operation not applicable to a unidirectional dataset";
const char* const SNotLive = "Cannot modify a read-only dataset";
const char* const SRecordChanged = "Record changed by another user";
const char* const SNoSQL = "No SQL statement available";

// A parameter's value as it is sent.
TSqlValue ValueOf(const TParam* P) { return {P->IsNull() ? Variant::Null() : P->Value(), P->DataType()}; }
} // namespace

// ---- TSQLDataSet ------------------------------------------------------------------------------------

TSQLDataSet::TSQLDataSet(TComponent* AOwner) : TMemDataSet(AOwner), FParams(new TParams(this)) {}

TSQLDataSet::~TSQLDataSet() {
  // Gives back this data set's share of a temporary database; without it the count would stay
  // above zero and the database would live on.
  ReleaseDatabase();
  delete FParams;
}

namespace {
// Databases made for the data sets that name an alias or a folder no TDatabase
// stands for, shared by all of them, with the number of data sets using each.
std::map<TDatabase*, int>& TemporaryDatabases() {
  // Built at the first call, so use does not depend on the order in which static objects are
  // initialized.
  static std::map<TDatabase*, int> Users;
  return Users;
}
} // namespace

// The statement goes first because it was prepared on a connection of the database that may be
// deleted here. With two users the count falls from 2 to 1 and the database stays; the second
// release brings it to 0 and deletes it.
void TSQLDataSet::ReleaseDatabase() {
  FStatement.reset();
  if (!FTempDatabase) return;
  auto It = TemporaryDatabases().find(FTempDatabase);
  if (It != TemporaryDatabases().end() && --It->second == 0) {
    TemporaryDatabases().erase(It);
    delete FTempDatabase;
  }
  FTempDatabase = nullptr;
}

// Setting the same name again is allowed while open. A new name needs a closed data set and drops
// the old statement and database, so the next Database() call looks the new name up.
void TSQLDataSet::SetDatabaseName(const std::string& Value) {
  if (Value == FDatabaseName) return;
  CheckInactive();
  ReleaseDatabase();
  FDatabaseName = Value;
}

void TSQLDataSet::DefineProperties(TFiler* Filer) {
  TMemDataSet::DefineProperties(Filer);
  DefineParamData(Filer, FParams);
}

// A database the application made is looked up on every call and not counted, since its lifetime
// is not managed here. A temporary one is counted once per data set and then remembered in
// FTempDatabase until ReleaseDatabase.
TDatabase* TSQLDataSet::Database() {
  if (FTempDatabase) return FTempDatabase;
  TDatabase* D = ::Session()->FindDatabase(FDatabaseName);
  auto& Temp = TemporaryDatabases();
  if (D && !Temp.count(D)) return D; // one the application made
  if (!D) {
    // Made without an owner, so the user count alone decides when it is deleted. It takes the name
    // asked for, which lets the session find it for the next data set using that name.
    D = new TDatabase(nullptr);
    D->SetDatabaseName(FDatabaseName);
    if (::Session()->Config().IsAlias(FDatabaseName))
      D->SetAliasName(FDatabaseName);
    else
      D->SetDirectory(FDatabaseName);
  }
  // A new map entry starts at 0, so the data set that made the database becomes user 1 and one
  // that found it adds itself.
  ++Temp[D];
  FTempDatabase = D;
  return D;
}

TSqlConnection* TSQLDataSet::Connection() { return Database()->SqlConnection(); }

void TSQLDataSet::SetUpdateObject(TUpdateSQL* Value) {
  if (FUpdateObject == Value) return;
  if (FUpdateObject) FUpdateObject->RemoveFreeNotification(this);
  FUpdateObject = Value;
  if (Value) {
    // Asks to be told when the update object is freed; Notification then clears the pointer, which
    // would otherwise dangle.
    Value->FreeNotification(this);
    Value->SetDataSet(this);
  }
}

void TSQLDataSet::Notification(TComponent* AComponent, TOperation Operation) {
  TMemDataSet::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FUpdateObject) FUpdateObject = nullptr;
}

// Keeps the statement when both the text and the connection's serial are unchanged, so reopening
// costs no new prepare. The old statement is dropped before the new one is made: if Prepare
// throws, FStatement is null and the remembered text cannot pass for a match.
void TSQLDataSet::PrepareText(const std::string& Text) {
  TSqlConnection* C = Connection();
  if (FStatement && FPreparedText == Text && FPreparedOn == C->Serial()) return;
  FStatement.reset();
  FStatement = C->Prepare(Text);
  FPreparedText = Text;
  FPreparedOn = C->Serial();
}

// For callers that bring their own text and values, as TSQLTable does. True means the statement
// has result columns, not that it found rows.
bool TSQLDataSet::Run(const std::string& Text, const std::vector<TSqlValue>& Values) {
  PrepareText(Text);
  FStatement->ExecuteQuery(Values);
  FRowsAffected = FStatement->RowsAffected();
  FColumns = FStatement->Columns();
  return !FColumns.empty();
}

// The definitions follow the result's columns; a closed data set runs its statement to learn them
// (an open one keeps reading the result it has).
void TSQLDataSet::InternalInitFieldDefs() {
  // FLoading is set while the base class opens, just after the statement ran; without this test a
  // request for definitions at that point would run it a second time.
  if (!FLoading && !IsCursorOpen()) ExecuteForOpen();
  FieldDefs()->Clear();
  for (const TSqlColumn& C : FColumns) {
    // A column of unknown type is treated as a string. A string with size 0 gets 255, one with
    // size 20 keeps 20, and other types get 0.
    TFieldType T = C.DataType == ftUnknown ? ftString : C.DataType;
    int Size = T == ftString ? std::max(1, C.Size ? C.Size : 255) : 0;
    std::string Name = C.Name;
    // Names must be unique: three columns called ID become ID, ID_1 and ID_2. Definitions keep the
    // order of FColumns, which KeyFields relies on to match them by position.
    for (int N = 1; FieldDefs()->IndexOf(Name) >= 0; ++N) Name = C.Name + "_" + std::to_string(N);
    FieldDefs()->Add(Name, T, Size, false);
  }
}

// The statement must run before the base class opens, because the field definitions are made from
// FColumns. A statement without columns, such as an update, is refused here, after it has run.
void TSQLDataSet::InternalOpen() {
  ExecuteForOpen();
  if (FColumns.empty()) DatabaseError("The statement returns no result set", this);
  FLoading = true;
  try {
    TMemDataSet::InternalOpen();
  } catch (...) {
    // Cleared on failure too; left set, it would make later definition requests skip the statement
    // and MasterMoved do nothing.
    FLoading = false;
    throw;
  }
  FLoading = false;
  LoadResult();
}

// Reads no row yet, but marks whether FetchRows may pull them. When LoadsAllRows() is false,
// FetchRows delivers nothing and the rows stay with the statement.
void TSQLDataSet::LoadResult() {
  EmptyLoaded();
  FRowsRead = 0;
  FMoreRows = LoadsAllRows() && FStatement;
}

// Moves one row from the statement to the loaded records and returns false when there is none. The
// end and a failure both lower FMoreRows, so later calls do not touch the statement again.
bool TSQLDataSet::FetchRows() {
  if (!FMoreRows) return false;
  std::vector<Variant> Row;
  try {
    if (!FStatement->Fetch(Row)) {
      FMoreRows = false;
      return false;
    }
  } catch (...) {
    FMoreRows = false;
    throw;
  }
  LoadRecord(Row);
  ++FRowsRead;
  return true;
}

// The statement is told to finish only when rows may be left unread. A second call does nothing.
void TSQLDataSet::FinishResult() {
  if (FMoreRows && FStatement) FStatement->Finish();
  FMoreRows = false;
}

void TSQLDataSet::InternalClose() {
  // The unread rest is given up before the records go. FStatement itself is kept, so opening again
  // with the same text can reuse it.
  FinishResult();
  TMemDataSet::InternalClose();
  if (DefaultFields()) FieldDefs()->Clear();
}

// ---- TQuery ---------------------------------------------------------------------------------------

class TQueryDataLink : public TDataLink {
 public:
  explicit TQueryDataLink(TQuery* Q) : FQuery(Q) {}

 protected:
  // The master was opened or closed, so an open detail query runs again with fresh parameter
  // values; a closed one is left alone.
  void ActiveChanged() override {
    if (FQuery->Active()) FQuery->MasterMoved();
  }
  void RecordChanged(TField* Field) override {
    // A null field means the whole record changed, as when the master moves. A change to a single
    // field does not rerun the query.
    if (!Field && FQuery->Active()) FQuery->MasterMoved();
  }

 private:
  TQuery* FQuery;
};

TQuery::TQuery(TComponent* AOwner) : TSQLDataSet(AOwner), FSQL(new TStringList()) {
  // Bound to the list itself, so editing single lines reaches SQLChanged just as SetSQL does.
  FSQL->OnChange = TNotifyEvent::Bind<&TQuery::SQLChanged>(this);
  FDataLink = new TQueryDataLink(this);
}

TQuery::~TQuery() {
  // The link goes first, so the master cannot call back into a query that is being taken apart.
  delete FDataLink;
  delete FSQL;
}

void TQuery::SetSQL(TStrings* Value) { FSQL->Assign(Value); }

// New text: the statement is prepared again and the parameter list follows the
// text, keeping the values of parameters that stay.
void TQuery::SQLChanged(TObject*) {
  // With FSkipParamRebuild set, the query stays open and keeps its parameters; just the statement
  // is dropped.
  if (Active() && !FSkipParamRebuild) Close();
  FStatement.reset();
  if (FSkipParamRebuild) return;
  std::vector<std::string> Names;
  // No connection is passed, so changing the text does not open a database merely to find the
  // parameter names.
  SqlWithPlaceholders(FSQL->Text(), nullptr, Names);
  // The copy is needed because Clear destroys the originals. If the names go from A, B to B, C,
  // then B keeps its settings, A is gone and C starts with an unknown type.
  TParams Old(nullptr);
  Old.Assign(FParams);
  FParams->Clear();
  for (const std::string& N : Names) {
    TParam* P = FParams->CreateParam(ftUnknown, N, ptInput);
    if (TParam* Was = Old.FindParam(N)) P->Assign(Was);
  }
}

void TQuery::Prepare() {
  // Also fills FParamOrder with the names in the order their values are sent, so ParamValues must
  // be called after this.
  std::string Text = SqlWithPlaceholders(FSQL->Text(), Connection(), FParamOrder);
  if (Trim(Text).empty()) DatabaseError(SNoSQL, this);
  PrepareText(Text);
}

void TQuery::UnPrepare() {
  CheckInactive();
  FStatement.reset();
}

void TQuery::SetPrepared(bool Value) {
  if (Value)
    Prepare();
  else
    UnPrepare();
}

// Whether the result is live is settled in InternalOpen, so the request can change only while
// closed.
void TQuery::SetRequestLive(bool Value) {
  CheckInactive();
  FRequestLive = Value;
}

void TQuery::SetUniDirectional(bool Value) {
  CheckInactive();
  FUniDirectional = Value;
}

TDataSource* TQuery::GetDataSource() const { return FDataLink->DataSource(); }

void TQuery::SetDataSource(TDataSource* Value) {
  // A query that is, directly or through others, its own master would keep rerunning itself.
  if (Value && IsLinkedTo(Value)) DatabaseError(SCircularDataLink, this);
  FDataLink->SetDataSource(Value);
}

// Ignored while this query is itself opening. A pending edit is settled first, since closing
// discards the loaded records; the reopen then picks up the master's new values.
void TQuery::MasterMoved() {
  if (FLoading) return;
  CheckBrowseMode();
  Close();
  Open();
}

std::vector<TSqlValue> TQuery::ParamValues(const std::vector<std::string>& Names) {
  std::vector<TSqlValue> Values;
  TDataSet* Master = FDataLink->DataSet();
  bool MasterOpen = Master && Master->Active();
  for (const std::string& N : Names) {
    TParam* P = FParams->FindParam(N);
    if (!P) { P = FParams->CreateParam(ftUnknown, N, ptInput); }
    // A parameter that was not bound and is null takes the value and type of the master's field of
    // the same name. The value is not stored in the parameter, so it still counts as unset: a
    // master on customer 7 sends 7, and after moving to 8 the next open sends 8.
    if (!P->Bound() && P->IsNull() && MasterOpen) {
      if (TField* F = Master->FindField(N)) {
        Values.push_back({F->IsNull() ? Variant::Null() : F->AsVariant(), F->DataType()});
        continue;
      }
    }
    Values.push_back(ValueOf(P));
  }
  return Values;
}

// Prepare comes first because it sets FParamOrder; with unchanged text on the same connection it
// keeps the existing statement.
void TQuery::ExecuteForOpen() {
  Prepare();
  FStatement->ExecuteQuery(ParamValues(FParamOrder));
  FRowsAffected = FStatement->RowsAffected();
  FColumns = FStatement->Columns();
}

void TQuery::InternalOpen() {
  // Reset before the base class opens, so rows fetched from here on count from zero for
  // InternalFirst.
  FFetched = 0;
  TSQLDataSet::InternalOpen();
  // Live: every column from one table, none an expression.
  FLive = false;
  FBaseTable.clear();
  FKeyFields.clear();
  if (!FRequestLive) return;
  for (const TSqlColumn& C : FColumns) {
    // Two columns from ORDERS and one from CUSTOMERS clear the base table and leave the query not
    // live. No error is raised: it opens, but cannot be edited directly.
    if (C.TableName.empty() || (!FBaseTable.empty() && C.TableName != FBaseTable)) {
      FBaseTable.clear();
      return;
    }
    FBaseTable = C.TableName;
  }
  FLive = !FBaseTable.empty();
  // Must follow the base open, because KeyFields reads the field definitions made there.
  if (FLive) FKeyFields = KeyFields();
}

// An update object makes the query editable only together with cached updates; on its own it is
// not enough.
bool TQuery::GetCanModify() const { return FLive || (CachedUpdates() && FUpdateObject); }

// The result fields that find a row of the base table again: its primary key when the
// result holds all of it, else every column that is not a blob.
std::vector<std::string> TQuery::KeyFields() {
  std::vector<std::string> Key = Connection()->PrimaryKey(FBaseTable);
  std::vector<std::string> Out;
  for (const std::string& K : Key) {
    // The key is matched by column name in the table, but the result's field name is returned: a
    // key ORDER_ID selected as ID gives ID.
    for (size_t I = 0; I < FColumns.size(); ++I)
      if (FColumns[I].FieldName == K && I < static_cast<size_t>(FieldDefs()->Count())) {
        Out.push_back(FieldDefs()->Items(static_cast<int>(I))->Name());
        break;
      }
  }
  // Part of a key could match several rows, so one missing key column is enough to fall back to
  // the comparison of the other columns.
  if (!Key.empty() && Out.size() == Key.size()) return Out;
  Out.clear();
  for (int I = 0; I < FieldDefs()->Count(); ++I)
    if (!IsBlobType(FieldDefs()->Items(I)->DataType())) Out.push_back(FieldDefs()->Items(I)->Name());
  return Out;
}

// Uses the old values, so the row is found even when the edit changed its key. New values are
// appended to those already in the list: after two SET values, the first key value gets
// placeholder 3.
std::string TQuery::KeyWhere(TSqlConnection* C, std::vector<TSqlValue>& Values) {
  std::string Where;
  for (const std::string& K : FKeyFields) {
    TField* F = FieldByName(K);
    Variant Old = F->OldValue();
    // FieldNo counts from 1 and FColumns from 0.
    std::string Column = C->QuoteName(FColumns[F->FieldNo() - 1].FieldName);
    Where += Where.empty() ? " WHERE " : " AND ";
    // In SQL, a comparison with = NULL is not true for any row, so a null old value needs IS NULL
    // and sends no value.
    if (Old.IsNull()) {
      Where += Column + " IS NULL";
      continue;
    }
    Values.push_back({Old, F->DataType()});
    Where += Column + " = " + C->Placeholder(static_cast<int>(Values.size()));
  }
  return Where;
}

// Inside a transaction on a server, editing a live record locks its row first,
// failing at once when another transaction holds it.
void TQuery::InternalEdit() {
  TSQLDataSet::InternalEdit();
  // Cached updates and update objects write in their own way and later, so no row is locked for
  // them.
  if (!FLive || CachedUpdates() || FUpdateObject) return;
  TSqlConnection* C = Connection();
  std::string Lock = C->RowLockClause();
  if (Lock.empty() || !C->InTransaction()) return;
  std::vector<TSqlValue> Values;
  auto S = C->Prepare("SELECT 1 FROM " + C->QuoteName(FBaseTable) + KeyWhere(C, Values) + Lock);
  S->Execute(Values);
  std::vector<Variant> Row;
  // No row answers to the old values: it was deleted, or one of the compared columns has changed
  // since it was read.
  if (!S->Fetch(Row)) DatabaseError(SRecordChanged, this);
}

// Writes the record being posted, or the selected cached update, to the base table.
void TQuery::WriteRow(TUpdateKind Kind, bool FromCache) {
  // The rest of the result is read before the database changes under it.
  FetchAllRows();
  // An update object takes over the write completely, whether or not the query is live.
  if (FUpdateObject) {
    FUpdateObject->Apply(Kind);
    return;
  }
  if (!FLive) DatabaseError(SNotLive, this);
  TSqlConnection* C = Connection();
  std::vector<TSqlValue> Values;
  // Adds a value and returns the placeholder for its position, so calls must follow the order in
  // which the marks appear in the SQL text.
  auto Bind = [&](const Variant& V, TFieldType T) {
    Values.push_back({V, T});
    return C->Placeholder(static_cast<int>(Values.size()));
  };
  auto NewOf = [&](TField* F) { return FromCache ? F->NewValue() : F->AsVariant(); };
  auto Column = [&](TField* F) { return C->QuoteName(FColumns[F->FieldNo() - 1].FieldName); };
  auto DataFields = [&] {
    std::vector<TField*> Out;
    for (int I = 0; I < Fields()->Count(); ++I) {
      TField* F = Fields()->Fields(I);
      // Calculated and lookup fields have no column in the result, and a FieldNo below 1 would
      // index before the start of FColumns.
      if (F->FieldKind() == fkData && F->FieldNo() >= 1) Out.push_back(F);
    }
    return Out;
  };
  std::string Table = C->QuoteName(FBaseTable);
  std::string Sql;
  if (Kind == ukInsert) {
    std::string Cols, Marks;
    for (TField* F : DataFields()) {
      Variant New = NewOf(F);
      // Null fields are left out, so the database can apply its column defaults. With ID 5, NAME
      // null and QTY 2, the statement lists ID and QTY with two placeholders; with nothing set, it
      // becomes DEFAULT VALUES.
      if (New.IsNull()) continue;
      Cols += (Cols.empty() ? "" : ", ") + Column(F);
      Marks += (Marks.empty() ? "" : ", ") + Bind(New, F->DataType());
    }
    Sql = Cols.empty() ? "INSERT INTO " + Table + " DEFAULT VALUES"
                       : "INSERT INTO " + Table + " (" + Cols + ") VALUES (" + Marks + ")";
  } else {
    if (Kind == ukModify) {
      std::string Set;
      for (TField* F : DataFields()) {
        Variant New = NewOf(F), Old = F->OldValue();
        // Unchanged means both null, or both set with the same type and equal. Null to 0 is a
        // change, and so is a different type, which is tested before Compare is reached.
        bool Same =
            New.IsNull() == Old.IsNull() && (New.IsNull() || (New.VarType() == Old.VarType() && New.Compare(Old) == 0));
        if (Same) continue;
        Set += (Set.empty() ? "" : ", ") + Column(F) + " = " + Bind(New, F->DataType());
      }
      // Nothing changed, so nothing is sent; an UPDATE with an empty SET list would be a syntax
      // error.
      if (Set.empty()) return;
      Sql = "UPDATE " + Table + " SET " + Set;
    } else {
      Sql = "DELETE FROM " + Table;
    }
    // Added after the SET list, so the placeholders of the key continue its numbering.
    Sql += KeyWhere(C, Values);
  }
  auto S = C->Prepare(Sql);
  S->Execute(Values);
  // An update or delete that touched no row means the record no longer matches what was read.
  if (Kind != ukInsert && S->RowsAffected() == 0) DatabaseError(SRecordChanged, this);
}

void TQuery::InternalPost() {
  // The database is written before the record is posted in memory, so a refused write throws first
  // and the edit is not taken as posted. With cached updates, the write waits for
  // InternalApplyUpdate.
  if (!CachedUpdates()) WriteRow(State() == dsEdit ? ukModify : ukInsert, false);
  TSQLDataSet::InternalPost();
}

void TQuery::InternalDelete() {
  if (!CachedUpdates()) WriteRow(ukDelete, false);
  TSQLDataSet::InternalDelete();
}

void TQuery::InternalApplyUpdate(const TBookmark& Update, TUpdateKind Kind) { WriteRow(Kind, true); }

// A uni-directional result moves forward only.
bool TQuery::GetPriorRecord() {
  // Backward reads made by GetPriorRecords to fill the buffers are let through; other moves back
  // are refused.
  if (FUniDirectional && !FFillingBuffers) DatabaseError(SUniDirectional, this);
  return TSQLDataSet::GetPriorRecord();
}

int TQuery::GetPriorRecords() {
  // A counter that is lowered on both ways out, since a leftover count would switch off the check
  // in GetPriorRecord for good.
  ++FFillingBuffers;
  try {
    int N = TSQLDataSet::GetPriorRecords();
    --FFillingBuffers;
    return N;
  } catch (...) {
    --FFillingBuffers;
    throw;
  }
}

// A uni-directional cursor keeps only the row it is on and reads the next as it moves.
TGetResult TQuery::GetRecord(TRecordBuffer Buffer, TGetMode GetMode, bool DoCheck) {
  if (!FUniDirectional || GetMode != gmNext) return TSQLDataSet::GetRecord(Buffer, GetMode, DoCheck);
  std::vector<Variant> Row;
  for (;;) {
    // The base class is asked first and reports the end once the kept row is used up. The next row
    // then replaces it and the loop asks again; when the statement has no more rows, that end is
    // returned.
    TGetResult R = TSQLDataSet::GetRecord(Buffer, gmNext, DoCheck);
    if (R != grEOF || !FStatement || !FStatement->Fetch(Row)) return R;
    EmptyLoaded();
    LoadRecord(Row);
    ++FFetched;
  }
}

// Back to the first row is no move back while it is the row kept.
void TQuery::InternalFirst() {
  // After a second fetch the first row has been dropped and cannot be shown again. With a count of
  // 0 or 1 it is still to come or still held.
  if (FUniDirectional && FFetched > 1) DatabaseError(SUniDirectional, this);
  TSQLDataSet::InternalFirst();
}

void TQuery::InternalLast() {
  if (FUniDirectional && FStatement) {
    std::vector<Variant> Row, Last;
    // Reads to the end holding a single row at a time. If no rows were left, Last stays empty and
    // the row already kept remains.
    while (FStatement->Fetch(Row)) {
      Last.swap(Row);
      ++FFetched;
    }
    if (!Last.empty()) {
      EmptyLoaded();
      LoadRecord(Last);
    }
  }
  TSQLDataSet::InternalLast();
}

// Rows are dropped as the cursor moves, so a uni-directional query reports -1 for an unknown
// count.
int TQuery::GetRecordCount() const { return FUniDirectional ? -1 : TSQLDataSet::GetRecordCount(); }

void TQuery::ExecSQL() {
  // Running uses the same FStatement as an open result, which would be lost.
  CheckInactive();
  Prepare();
  FStatement->Execute(ParamValues(FParamOrder));
  FRowsAffected = FStatement->RowsAffected();
}

// ---- TSQLTable ------------------------------------------------------------------------------------

TSQLTable::TSQLTable(TComponent* AOwner) : TQuery(AOwner) { SetRequestLive(true); }

void TSQLTable::SetTableName(const std::string& Value) {
  CheckInactive();
  FTableName = Value;
}

// Unlike the table name, the order may change while open: the SELECT is run again with the new
// ORDER BY.
void TSQLTable::SetIndexFieldNames(const std::string& Value) {
  if (Value == FIndexFields) return;
  FIndexFields = Value;
  if (Active()) {
    Close();
    Open();
  }
}

// Falls back to the primary key. The list can still be empty, and the rows then come in no set
// order and a range is refused.
std::vector<std::string> TSQLTable::OrderFields() {
  std::vector<std::string> F = SplitFieldNames(FIndexFields);
  if (F.empty()) F = Connection()->PrimaryKey(FTableName);
  return F;
}

// The statement is built from names (quoted as identifiers) and bound range values.
void TSQLTable::ExecuteForOpen() {
  if (FTableName.empty()) DatabaseError("Table name missing", this);
  TSqlConnection* C = Connection();
  std::vector<std::string> Order = OrderFields();
  std::string Sql = "SELECT * FROM " + C->QuoteName(FTableName);
  std::vector<TSqlValue> Values;
  if (FRanged) {
    if (Order.empty()) DatabaseError("No index fields for a range", this);
    // Compares whole rows, column by column from the left. With order A, B, a low key of 1, 2 and
    // a high key of 1, the text asks for (A, B) >= (1, 2) and (A) <= (1), with the values bound.
    // Key values beyond the order fields are ignored, and an empty key gives no condition.
    auto Side = [&](const std::vector<Variant>& Key, const char* Op) {
      size_t N = std::min(Key.size(), Order.size());
      std::string Cols, Marks;
      for (size_t I = 0; I < N; ++I) {
        Cols += (I ? ", " : "") + C->QuoteName(Order[I]);
        Values.push_back({Key[I], ftUnknown});
        Marks += (I ? ", " : "") + C->Placeholder(static_cast<int>(Values.size()));
      }
      return N == 0 ? std::string() : "(" + Cols + ") " + Op + " (" + Marks + ")";
    };
    // Low is built before High because its placeholders come first in the text.
    std::string Low = Side(FLow, ">="), High = Side(FHigh, "<=");
    if (!Low.empty() || !High.empty()) Sql += " WHERE " + Low + (!Low.empty() && !High.empty() ? " AND " : "") + High;
  }
  if (!Order.empty()) {
    Sql += " ORDER BY ";
    for (size_t I = 0; I < Order.size(); ++I) Sql += (I ? ", " : "") + C->QuoteName(Order[I]);
  }
  // Goes straight to Run, so neither the SQL property nor its parameters play a part in a table's
  // statement.
  Run(Sql, Values);
}

// Compares from the left and stops at the first difference, with null before any value. A shorter
// key compares as a prefix: fields 3, 7 equal key 3 but come before key 3, 9.
int TSQLTable::CompareKey(const std::vector<TField*>& Fields, const std::vector<Variant>& Key) {
  for (size_t I = 0; I < Fields.size() && I < Key.size(); ++I) {
    Variant V = Fields[I]->AsVariant();
    if (V.IsNull() != Key[I].IsNull()) return V.IsNull() ? -1 : 1;
    if (V.IsNull()) continue;
    int R = V.Compare(Key[I]);
    if (R) return R;
  }
  return 0;
}

bool TSQLTable::FindKey(const std::vector<Variant>& Key) {
  CheckBrowseMode();
  std::vector<TField*> Fields;
  for (const std::string& N : OrderFields()) Fields.push_back(FieldByName(N));
  if (Fields.empty() || Key.empty()) DatabaseError("No index fields for a key search", this);
  // Surplus key values are ignored, and a key shorter than the index searches by its leading
  // fields.
  size_t N = std::min(Key.size(), Fields.size());
  std::string Names;
  Variant Values = VarArrayCreate(0, static_cast<int>(N) - 1, varVariant);
  for (size_t I = 0; I < N; ++I) {
    Names += (I ? ";" : "") + Fields[I]->FieldName();
    Values.PutElement(static_cast<int>(I), Key[I]);
  }
  // Locate takes a plain value for one field and an array for several.
  return N == 1 ? Locate(Names, Key[0], {}) : Locate(Names, Values, {});
}

void TSQLTable::FindNearest(const std::vector<Variant>& Key) {
  CheckBrowseMode();
  std::vector<TField*> Fields;
  for (const std::string& N : OrderFields()) Fields.push_back(FieldByName(N));
  DisableControls();
  try {
    // Walks from the first row and stops at the first one not below the key, which relies on the
    // rows being in index order. Among 10, 20 and 30, a key of 15 stops at 20, while 40 runs to
    // the end.
    for (First(); !Eof(); Next())
      if (CompareKey(Fields, Key) >= 0) break;
  } catch (...) {
    EnableControls();
    throw;
  }
  EnableControls();
}

// Both bounds are inclusive. On a closed table they are kept and take effect at the next open.
void TSQLTable::SetRange(const std::vector<Variant>& Low, const std::vector<Variant>& High) {
  FLow = Low;
  FHigh = High;
  FRanged = true;
  if (Active()) {
    Close();
    Open();
  }
}

void TSQLTable::CancelRange() {
  if (!FRanged) return;
  FRanged = false;
  if (Active()) {
    Close();
    Open();
  }
}

// ---- TStoredProc -----------------------------------------------------------------------------------

TStoredProc::TStoredProc(TComponent* AOwner) : TSQLDataSet(AOwner) {}

void TStoredProc::SetStoredProcName(const std::string& Value) {
  if (Value == FProcName) return;
  CheckInactive();
  FProcName = Value;
  FPrepared = false;
  FStatement.reset();
  // The parameters described the previous procedure; an empty list makes Prepare read those of the
  // new one.
  FParams->Clear();
}

void TStoredProc::Prepare() {
  if (FProcName.empty()) DatabaseError("No stored procedure name", this);
  TSqlConnection* C = Connection();
  std::vector<TSqlProcParam> Found = C->ProcParams(FProcName);
  // Parameters already present are kept with their values; the list is filled from the database
  // only when empty. The statement text follows the database's own description in either case.
  if (FParams->Count() == 0) {
    for (const TSqlProcParam& P : Found) FParams->CreateParam(P.DataType, P.Name, P.ParamType);
  }
  PrepareText(C->ProcStatement(FProcName, Found));
  FPrepared = true;
}

void TStoredProc::UnPrepare() {
  FStatement.reset();
  FPrepared = false;
}

void TStoredProc::SetPrepared(bool Value) {
  if (Value)
    Prepare();
  else
    UnPrepare();
}

std::vector<TSqlValue> TStoredProc::InputValues() const {
  std::vector<TSqlValue> Values;
  for (int I = 0; I < FParams->Count(); ++I) {
    TParam* P = FParams->Items(I);
    // Values are sent in list order. A parameter of unknown direction counts as input, while
    // outputs and results are left out.
    if (P->ParamType() == ptInput || P->ParamType() == ptInputOutput || P->ParamType() == ptUnknown)
      Values.push_back(ValueOf(P));
  }
  return Values;
}

void TStoredProc::ExecProc() {
  CheckInactive();
  Prepare(); // again on a new connection
  FStatement->Execute(InputValues());
  FRowsAffected = FStatement->RowsAffected();
  FColumns = FStatement->Columns();
  std::vector<Variant> Row;
  // Without an answer row, the output parameters keep the values they had.
  if (!FStatement->Fetch(Row)) return;
  // The answer's columns go to the output parameters in order.
  size_t Col = 0;
  // Stops when either side runs out. For A input, B output and C input-output, a row 5, 9 sets B
  // to 5 and C to 9; input parameters use up no column.
  for (int I = 0; I < FParams->Count() && Col < Row.size(); ++I) {
    TParam* P = FParams->Items(I);
    if (P->ParamType() != ptOutput && P->ParamType() != ptInputOutput && P->ParamType() != ptResult) continue;
    TFieldType T = P->DataType();
    if (Row[Col].IsNull())
      P->Clear();
    else
      P->SetValue(Row[Col]);
    // The type noted before the assignment is put back, so a declared type outlasts whatever the
    // new value brings.
    if (T != ftUnknown) P->SetDataType(T);
    ++Col;
  }
  // Further rows are read and dropped, so that the statement is run to its end.
  while (FStatement->Fetch(Row)) {}
}

// The rows become the data set's records here; unlike ExecProc, output parameters are not filled.
void TStoredProc::ExecuteForOpen() {
  Prepare();
  FStatement->Execute(InputValues());
  FRowsAffected = FStatement->RowsAffected();
  FColumns = FStatement->Columns();
}

Variant TStoredProc::ParamValuesArray() const {
  Variant A = VarArrayCreate(0, FParams->Count() - 1, varVariant);
  for (int I = 0; I < FParams->Count(); ++I) A.PutElement(I, FParams->Items(I)->Value());
  return A;
}

// ---- TUpdateSQL ------------------------------------------------------------------------------------

TUpdateSQL::TUpdateSQL(TComponent* AOwner) : TComponent(AOwner) {
  // One statement and one parameter list per update kind, with the kind itself used as the index.
  for (int I = 0; I < 3; ++I) {
    FSQL[I] = new TStringList();
    FParamsOf[I] = new TParams(nullptr);
  }
}

TUpdateSQL::~TUpdateSQL() {
  for (int I = 0; I < 3; ++I) {
    delete FSQL[I];
    delete FParamsOf[I];
  }
}

TParams* TUpdateSQL::Params(TUpdateKind Kind) { return FParamsOf[Kind]; }

void TUpdateSQL::SetParams(TUpdateKind Kind) {
  if (!FDataSet) DatabaseError("No data set for the update statements", this);
  TSqlConnection* C = FDataSet->Database()->SqlConnection();
  std::vector<std::string> Names;
  SqlWithPlaceholders(FSQL[Kind]->Text(), C, Names);
  TParams* Ps = FParamsOf[Kind];
  Ps->Clear();
  for (const std::string& N : Names) {
    // OLD_ID, in any case of letters, asks for field ID as it was before the edit. A name of just
    // OLD_ is too short for the prefix and is looked up as a field.
    bool Old = N.size() > 4 && sqlvalues::Upper(N.substr(0, 4)) == "OLD_";
    TField* F = FDataSet->FindField(Old ? N.substr(4) : N);
    if (!F) DatabaseErrorFmt(SParameterNotFound, {N}, this);
    TParam* P = Ps->CreateParam(F->DataType(), N, ptInput);
    Variant V = Old ? F->OldValue() : F->NewValue();
    // Empty means no new value was recorded, unlike null, which is a value; an insert or update
    // then sends the field's current value.
    if (Kind != ukDelete && !Old && V.IsEmpty()) V = F->AsVariant();
    if (V.IsNull() || V.IsEmpty())
      P->Clear();
    else
      P->SetValue(V);
    P->SetDataType(F->DataType());
  }
}

// Sends the parameters as they stand, so SetParams or the caller must have filled them first. The
// names are read again from the text to get the sending order.
void TUpdateSQL::ExecSQL(TUpdateKind Kind) {
  if (!FDataSet) DatabaseError("No data set for the update statements", this);
  TSqlConnection* C = FDataSet->Database()->SqlConnection();
  std::vector<std::string> Names;
  std::string Text = SqlWithPlaceholders(FSQL[Kind]->Text(), C, Names);
  if (Trim(Text).empty()) DatabaseError(SNoSQL, this);
  std::vector<TSqlValue> Values;
  for (const std::string& N : Names) Values.push_back(ValueOf(FParamsOf[Kind]->ParamByName(N)));
  auto S = C->Prepare(Text);
  S->Execute(Values);
  FLastRows = S->RowsAffected();
}

void TUpdateSQL::Apply(TUpdateKind Kind) {
  SetParams(Kind);
  ExecSQL(Kind);
  // Unlike TQuery::WriteRow, this also treats an insert that reports no affected row as a failure.
  if (FLastRows == 0) DatabaseError(SRecordChanged, this);
}
