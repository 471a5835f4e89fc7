// Transactions of a database over its dBASE tables: isolation levels, commit and
// rollback across tables, tables joining and leaving, a commit that dies part-way
// through, and the session's and database's events.
#include <gtest/gtest.h>

#include <filesystem>

#include "db/db.h"
#include "db/dbtables.h"
#include "db/session.h"
#include "qx/fileio.h"
#include "qx/testsupport.h"

namespace fio = qx::fileio;

namespace {

// Builds a table with one live record per name. The memo field and the index tag matter: each
// later change then touches memo and index data too, and a rollback has to bring these back as
// well.
void MakeTable(const std::string& Path, const std::vector<std::string>& Names) {
  dbase::TDbfTable::Create(Path, 4, {{"NAME", 'C', 10, 0}, {"NOTE", 'M', 10, 0}}, true);
  dbase::TDbfTable T;
  T.Open(Path, true);
  for (const auto& N : Names) {
    std::string B = T.BlankRecord();
    T.SetFieldText(B, 0, N);
    T.SetFieldText(B, 1, "note of " + N);
    T.Append(B);
  }
  T.AddIndex({"NAME", "UPPER(NAME)"});
}

// NAME:NOTE of every record in tag order, deleted ones marked.
std::string Content(const std::string& Path) {
  dbase::TDbfTable T;
  T.Open(Path); // shared, and writable so that it undoes what a dead owner left
  std::string Out, B;
  int G = T.TagIndex("NAME");
  // Record 0 ends the walk. Deleted records stay in the tag and in the final count, so a table of
  // three with one appended and one deleted ends in 4. Comparing two such strings therefore also
  // shows whether an appended record was really taken off again.
  for (uint32_t R = T.TagFirst(G); R; R = T.TagNext(G)) {
    T.ReadRecord(R, B);
    Out += (T.IsDeleted(B) ? "*" : "") + T.GetFieldText(B, 0) + ":" + T.GetFieldText(B, 1) + " ";
  }
  return Out + std::to_string(T.RecordCount());
}

// One edit, one append and one delete.
void Change(TTable& T, const std::string& Tag) {
  // With no index chosen the order is that of the records. For kim, lee, max and tag A, kim
  // becomes editedA, addedA goes to the end, and Last then Prior lands on max, which is deleted.
  // With two records, the second is the one deleted.
  T.First();
  T.Edit();
  T.FieldByName("NAME")->SetAsString("edited" + Tag);
  T.FieldByName("NOTE")->SetAsString("new note " + Tag);
  T.Post();
  T.AppendRecord({"added" + Tag, "added note"});
  T.Last();
  T.Prior();
  T.Delete();
}

// Member order matters, as destruction runs backwards: the tables go first, then the database, and
// the scratch folder last, when nothing holds its files open. Both tables start closed so that
// each test decides when they join.
struct TFixture {
  qx::test::ScratchDir S;
  std::string A = S / "a", B = S / "b";
  TDatabase Db{nullptr};
  TTable TA{nullptr}, TB{nullptr};
  TFixture() {
    MakeTable(A, {"kim", "lee", "max"});
    MakeTable(B, {"one", "two"});
    Db.SetDatabaseName("TXDB");
    Db.SetDirectory(S.Path());
    for (TTable* T : {&TA, &TB}) T->SetDatabaseName("TXDB");
    TA.SetTableName("a");
    TB.SetTableName("b");
  }
};

} // namespace

TEST(DatabaseTransaction, IsolationLevelsAndState) {
  TFixture F;
  EXPECT_THROW(F.Db.StartTransaction(), EDatabaseError); // not connected
  F.TA.Open();                                           // connects its database
  EXPECT_TRUE(F.Db.Connected());
  EXPECT_EQ(F.Db.DataSetCount(), 1);
  EXPECT_EQ(F.Db.TransIsolation(), tiReadCommitted);
  // Local tables refuse these levels before any table has started its log, so the refusal leaves
  // no transaction to end.
  for (TTransIsolation Level : {tiReadCommitted, tiRepeatableRead}) {
    F.Db.SetTransIsolation(Level);
    EXPECT_THROW(F.Db.StartTransaction(), EDatabaseError);
    EXPECT_FALSE(F.Db.InTransaction());
  }
  F.Db.SetTransIsolation(tiDirtyRead);
  F.Db.StartTransaction();
  EXPECT_TRUE(F.Db.InTransaction());
  // The table carries a transaction of its own, started by the database's.
  EXPECT_TRUE(F.TA.Dbf().InTransaction());
  EXPECT_THROW(F.Db.StartTransaction(), EDatabaseError);
  F.Db.Commit();
  EXPECT_FALSE(F.Db.InTransaction());
  // Ending a transaction that is not there is an error, not a silent no-op.
  EXPECT_THROW(F.Db.Commit(), EDatabaseError);
  EXPECT_THROW(F.Db.Rollback(), EDatabaseError);
}

TEST(DatabaseTransaction, CommitAndRollbackAcrossTables) {
  for (bool Commit : {false, true}) {
    SCOPED_TRACE(Commit ? "commit" : "rollback");
    TFixture F;
    // Taken while the tables are still closed, as the state a rollback must restore exactly.
    std::string OldA = Content(F.A), OldB = Content(F.B);
    F.TA.Open();
    F.Db.SetTransIsolation(tiDirtyRead);
    F.Db.StartTransaction();
    Change(F.TA, "A");
    F.TB.Open(); // opened inside the transaction: takes part
    Change(F.TB, "B");
    // Three records, one appended, one deleted: the data set hides the deleted one and counts 3,
    // where the file holds 4.
    EXPECT_EQ(F.TA.RecordCount(), 3);
    if (Commit)
      F.Db.Commit();
    else
      F.Db.Rollback();
    // The data sets show the outcome at once.
    EXPECT_EQ(F.TA.Locate("NAME", "editedA", {}), Commit);
    EXPECT_EQ(F.TB.Locate("NAME", "addedB", {}), Commit);
    EXPECT_EQ(F.TB.Locate("NAME", "two", {}), !Commit); // deleted in the transaction
    // Closed before the files are read, so that the check sees what is stored and not what the
    // data sets hold.
    F.TA.Close();
    F.TB.Close();
    if (Commit) {
      EXPECT_EQ(Content(F.A), "addedA:added note editedA:new note A lee:note of lee *max:note of max 4");
      EXPECT_EQ(Content(F.B), "addedB:added note editedB:new note B *two:note of two 3");
    } else {
      EXPECT_EQ(Content(F.A), OldA);
      EXPECT_EQ(Content(F.B), OldB);
    }
  }
}

TEST(DatabaseTransaction, ClosingATableOrTheDatabaseRollsBack) {
  TFixture F;
  std::string OldA = Content(F.A), OldB = Content(F.B);
  F.TA.Open();
  F.TB.Open();
  F.Db.SetTransIsolation(tiDirtyRead);
  F.Db.StartTransaction();
  Change(F.TA, "A");
  Change(F.TB, "B");
  F.TB.Close(); // leaving part-way would commit half: all of it goes back
  EXPECT_FALSE(F.Db.InTransaction());
  EXPECT_FALSE(F.TA.Locate("NAME", "editedA", {}));
  // A new transaction can start right after the forced rollback. Only table a takes part now,
  // since b is closed.
  F.Db.StartTransaction();
  Change(F.TA, "A");
  // Closing the database closes its tables as well, and the open transaction is rolled back on the
  // way.
  F.Db.Close();
  EXPECT_FALSE(F.TA.Active());
  EXPECT_EQ(Content(F.A), OldA);
  EXPECT_EQ(Content(F.B), OldB);
}

// A commit over two tables that dies at any point leaves both tables old or both new.
TEST(DatabaseTransaction, ACommitDyingPartWayIsAllOrNothing) {
  qx::test::ScratchDir S;
  std::string Base = S / "base", Work = S / "work";
  std::filesystem::create_directory(Base);
  MakeTable(Base + "/a", {"kim", "lee", "max"});
  MakeTable(Base + "/b", {"one", "two"});
  std::string OldA = Content(Base + "/a"), OldB = Content(Base + "/b");
  // Each round lets the commit get one file operation further before it fails, until a round ends
  // with no fault fired. By then every point of the commit has been tried.
  for (long N = 1;; ++N) {
    SCOPED_TRACE("fault at operation " + std::to_string(N));
    // Each round needs the untouched tables again, as the round before may have changed or
    // half-changed them.
    std::filesystem::remove_all(Work);
    std::filesystem::copy(Base, Work);
    bool Committed = false, Fired;
    {
      TDatabase Db(nullptr);
      Db.SetDatabaseName("TXWORK");
      Db.SetDirectory(Work);
      Db.SetTransIsolation(tiDirtyRead);
      TTable TA(nullptr), TB(nullptr);
      TA.SetDatabaseName("TXWORK");
      TA.SetTableName("a");
      TB.SetDatabaseName("TXWORK");
      TB.SetTableName("b");
      TA.Open();
      TB.Open();
      Db.StartTransaction();
      Change(TA, "A");
      Change(TB, "B");
      // Armed only after the edits, so the count starts with the commit's own operations. From the
      // Nth on, all of them fail, as if the process had died there.
      fio::InjectFault(N, fio::Fault::FailOnward);
      try {
        Db.Commit();
        Committed = true;
      } catch (const EDatabaseError&) {}
      // Asked before the objects are destroyed, because their closing could also run into the
      // fault and hide that the commit got through.
      Fired = fio::FaultFired();
      // The objects go with the fault still armed: nothing more reaches the disk.
    }
    // Must come before Content, whose opening of the tables does the recovery and needs working
    // file operations.
    fio::ClearFault();
    std::string NowA = Content(Work + "/a"), NowB = Content(Work + "/b");
    bool NewA = NowA != OldA, NewB = NowB != OldB;
    // Only agreement is asked for, not the old state: a commit that throws after its mark is
    // written still counts as committed, and both tables are then new.
    EXPECT_EQ(NewA, NewB) << NowA << " / " << NowB;
    if (Committed) EXPECT_TRUE(NewA);
    // Reopening must also have cleared away the tables' logs. The commit mark has no "-tx-" in its
    // name and is not looked for here.
    for (const auto& E : std::filesystem::directory_iterator(Work))
      EXPECT_EQ(E.path().filename().string().find("-tx-"), std::string::npos) << E.path();
    // The limit of 300 keeps the test from running forever if the fault fires in every round.
    if (!Fired || N > 300) break;
  }
}

// Cached updates applied inside a transaction: a rollback leaves them pending,
// to be applied again; a commit keeps them.
TEST(DatabaseTransaction, CachedUpdatesAppliedInsideATransaction) {
  TFixture F;
  std::string OldA = Content(F.A);
  F.TA.Open();
  F.TA.SetCachedUpdates(true);
  // Made before the transaction starts and held in the cache; ApplyUpdates is what writes them to
  // the table.
  Change(F.TA, "A");
  F.Db.SetTransIsolation(tiDirtyRead);
  F.Db.StartTransaction();
  F.TA.ApplyUpdates();
  F.Db.Rollback();
  EXPECT_TRUE(F.TA.UpdatesPending());
  // Content opens the table separately, so it sees the stored records and none of the cached
  // changes.
  EXPECT_EQ(Content(F.A), OldA);
  EXPECT_TRUE(F.TA.Locate("NAME", "editedA", {})); // still cached
  F.Db.StartTransaction();
  F.TA.ApplyUpdates();
  F.Db.Commit();
  // Comes after the commit because it gives up the cached changes; before it, a rollback could
  // still need them for another try.
  F.TA.CommitUpdates();
  EXPECT_FALSE(F.TA.UpdatesPending());
  F.TA.Close();
  EXPECT_EQ(Content(F.A), "addedA:added note editedA:new note A lee:note of lee *max:note of max 4");
}

namespace {
class TDbEvents : public TComponent {
  QX_CLASS(TDbEvents, TComponent)
  explicit TDbEvents(TComponent* AOwner) : TComponent(AOwner) {}
  std::vector<std::string> Log;
  void Notify(TDatabaseEvent Event, TObject* Param) {
    static const char* Names[] = {"open",     "close",       "add",       "remove",
                                  "addalias", "deletealias", "adddriver", "deletedriver"};
    // The event's value picks the name, so the list must keep the order of TDatabaseEvent. A
    // parameter is logged as ":db"; the alias events come without one.
    Log.push_back(std::string(Names[Event]) + (Param ? ":db" : ""));
  }
  void BeforeConnect(TObject*) { Log.push_back("beforeconnect"); }
  void AfterConnect(TObject*) { Log.push_back("afterconnect"); }
  void BeforeDisconnect(TObject*) { Log.push_back("beforedisconnect"); }
  void AfterDisconnect(TObject*) { Log.push_back("afterdisconnect"); }
};
QX_IMPLEMENT_CLASS(TDbEvents, "DBTest")
} // namespace

TEST(DatabaseEvents, SessionAndConnectionEventsInOrder) {
  qx::test::ScratchDir S;
  // Points the configuration at the scratch folder, so that the alias added below is not written
  // to the user's own settings.
  TEngineConfig::SetConfigFile(S / "engine.cfg");
  TDbEvents E(nullptr);
  Session()->OnDBNotify = TDatabaseNotifyEvent::Bind<&TDbEvents::Notify>(&E);
  {
    TDatabase Db(nullptr);
    Db.BeforeConnect = TNotifyEvent::Bind<&TDbEvents::BeforeConnect>(&E);
    Db.AfterConnect = TNotifyEvent::Bind<&TDbEvents::AfterConnect>(&E);
    Db.BeforeDisconnect = TNotifyEvent::Bind<&TDbEvents::BeforeDisconnect>(&E);
    Db.AfterDisconnect = TNotifyEvent::Bind<&TDbEvents::AfterDisconnect>(&E);
    Db.SetDirectory(S.Path());
    Db.Open();
    Db.Close();
    Db.SetDirectory(S / "missing");
    EXPECT_THROW(Db.Open(), EDatabaseError); // no after-connect for a failed one
    Session()->AddAlias("EVENTS", "", {{"PATH", S.Path()}});
    Session()->DeleteAlias("EVENTS");
  }
  // The session outlives this test, so the handler is taken off before E goes. It is done after
  // the inner block so that the database's removal is still logged.
  Session()->OnDBNotify = {};
  // The second "beforeconnect" is the failed open: neither "open:db" nor "afterconnect" follows
  // it. "remove:db" comes last, when the database leaves its block.
  EXPECT_EQ(E.Log, (std::vector<std::string>{"add:db", "beforeconnect", "open:db", "afterconnect", "beforedisconnect",
                                             "close:db", "afterdisconnect", "beforeconnect", "addalias", "deletealias",
                                             "remove:db"}));
  TEngineConfig::SetConfigFile("");
}
