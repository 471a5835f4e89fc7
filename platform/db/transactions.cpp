// Transactions of a database over its local tables: each table keeps a log of
// before-images (TDbfTable::StartTransaction); a commit over several tables
// writes a commit mark first, so that the tables' logs left by a crash after it
// are dropped rather than undone.
#include <unistd.h>

#include <atomic>
#include <chrono>

#include "db/dberrors.h"
#include "db/dbtables.h"
#include "db/session.h"
#include "qx/fileio.h"

namespace fio = qx::fileio;

namespace {
// The open tables of the database that take part in its transaction.
std::vector<TTable*> Participants(const std::vector<TDataSet*>& DataSets) {
  std::vector<TTable*> Out;
  for (TDataSet* DS : DataSets)
    if (auto* T = dynamic_cast<TTable*>(DS); T && T->Active() && T->Dbf().InTransaction()) Out.push_back(T);
  return Out;
}

std::string NewCommitMark(const std::string& Folder) {
  static std::atomic<unsigned> Counter{0};
  auto Now = std::chrono::steady_clock::now().time_since_epoch().count();
  return Folder + "/.qxtx-" + std::to_string(getpid()) + "-" + std::to_string(Now) + "-" + std::to_string(++Counter) +
         "-commit";
}
} // namespace

void TDatabase::StartTransaction() {
  if (IsSQLBased()) {
    TSqlConnection* C = SqlConnection();
    if (C->InTransaction()) DatabaseError("A transaction is already active", this);
    C->StartTransaction(FTransIsolation);
    return;
  }
  if (!FConnected) DatabaseError("Cannot perform this operation on a closed database", this);
  if (FInTransaction) DatabaseError("A transaction is already active", this);
  if (FTransIsolation != tiDirtyRead)
    DatabaseError("Local tables offer only the dirty read isolation level (tiDirtyRead)", this);
  FCommitMark = NewCommitMark(Path());
  std::vector<TTable*> Started;
  try {
    for (TDataSet* DS : FDataSets)
      if (auto* T = dynamic_cast<TTable*>(DS); T && T->Active() && !T->ReadOnly()) {
        T->CheckBrowseMode();
        T->Dbf().StartTransaction(FCommitMark);
        Started.push_back(T);
      }
  } catch (const Exception& E) {
    for (TTable* T : Started) try {
        T->Dbf().Rollback();
      } catch (...) {}
    if (dynamic_cast<const EDatabaseError*>(&E)) throw;
    DatabaseError(E.Message, this);
  }
  // Local SQL over the folder takes part: its writes are undone with the tables'.
  try {
    SqlConnection()->StartTransaction(tiDirtyRead);
  } catch (...) {
    for (TTable* T : Started) try {
        T->Dbf().Rollback();
      } catch (...) {}
    throw;
  }
  FInTransaction = true;
}

void TDatabase::Commit() {
  if (IsSQLBased()) {
    SqlConnection()->Commit();
    return;
  }
  if (!FInTransaction) DatabaseError("No transaction is active", this);
  std::vector<TTable*> Tables = Participants(FDataSets);
  for (TTable* T : Tables) T->CheckBrowseMode();
  // Everything written first; a table that cannot write undoes the whole.
  try {
    for (TTable* T : Tables) T->Dbf().PrepareCommit();
    if (Tables.size() > 1) {
      fio::File M;
      bool Ok = fio::Create(M, FCommitMark, true) && fio::Flush(M);
      Ok = fio::Close(M) && Ok;
      if (!Ok) throw dbase::EDbfError("Cannot write the commit mark " + FCommitMark);
    }
  } catch (const Exception& E) {
    fio::Remove(FCommitMark);
    std::string Message = E.Message;
    Rollback();
    DatabaseError(Message, this);
  }
  // From here on the transaction counts as committed, also after a crash.
  std::string Failure;
  for (TTable* T : Tables) try {
      T->Dbf().Commit();
    } catch (const Exception& E) {
      if (Failure.empty()) Failure = E.Message;
    }
  FInTransaction = false;
  if (FSql && FSql->InTransaction()) try {
      FSql->Commit();
    } catch (const Exception& E) {
      if (Failure.empty()) Failure = E.Message;
    }
  if (Failure.empty() && Tables.size() > 1) fio::Remove(FCommitMark);
  if (!Failure.empty()) DatabaseError(Failure, this);
}

void TDatabase::Rollback() {
  if (IsSQLBased()) {
    SqlConnection()->Rollback();
    return;
  }
  if (!FInTransaction) DatabaseError("No transaction is active", this);
  FInTransaction = false;
  std::string Failure;
  if (FSql && FSql->InTransaction()) try {
      FSql->Rollback();
    } catch (const Exception& E) { Failure = E.Message; }
  for (TTable* T : Participants(FDataSets)) {
    try {
      if (T->State() == dsEdit || T->State() == dsInsert) T->Cancel();
      T->Dbf().Rollback();
      T->UpdatesRolledBack();
      T->Refresh();
    } catch (const Exception& E) {
      if (Failure.empty()) Failure = E.Message;
    }
  }
  if (!Failure.empty()) DatabaseError(Failure, this);
}

bool TDatabase::InTransaction() const {
  if (IsSQLBased()) return FSql && FSql->InTransaction();
  return FInTransaction;
}
