// Cases every data-set driver passes: navigation, bookmarks, searching,
// filtering, editing with its events, calculated fields, cached updates,
// blobs and field conversions.
#include "dataset_driver_suite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "qx/testsupport.h"

namespace {
// The list is a local static, so the first call builds it. Registration may therefore run from
// static initialisers in other source files, whatever order those run in.
std::vector<TDataSetDriver>& Drivers() {
  static std::vector<TDataSetDriver> D;
  return D;
}
} // namespace

// Stores a copy of the driver. Neither the name nor a second registration is checked here.
void RegisterDataSetDriver(const TDataSetDriver& Driver) { Drivers().push_back(Driver); }
// Hands out the live list itself, so a later registration shows through the same reference but may
// move the elements.
const std::vector<TDataSetDriver>& RegisteredDataSetDrivers() { return Drivers(); }

namespace {

// Event handlers need an object for their method pointers.
class TEventLog : public TComponent {
  // The handlers below append to one Log in call order, which lets a test compare a whole sequence
  // of events at once. The other members are the answers a test sets before it provokes an error.
  QX_CLASS(TEventLog, TComponent)
  explicit TEventLog(TComponent* AOwner) : TComponent(AOwner) {}
  std::vector<std::string> Log;
// The handler's own name becomes its log entry, so the expected lists in the tests are spelled
// exactly like the methods.
#define QX_LOG_HANDLER(N) \
  void N(TDataSet*) { Log.push_back(#N); }
  QX_LOG_HANDLER(BeforeInsert)
  QX_LOG_HANDLER(AfterInsert)
  QX_LOG_HANDLER(BeforeEdit)
  QX_LOG_HANDLER(AfterEdit)
  QX_LOG_HANDLER(BeforePost)
  QX_LOG_HANDLER(AfterPost)
  QX_LOG_HANDLER(BeforeCancel)
  QX_LOG_HANDLER(AfterCancel)
  QX_LOG_HANDLER(BeforeDelete)
  QX_LOG_HANDLER(AfterDelete)
  QX_LOG_HANDLER(BeforeScroll)
  QX_LOG_HANDLER(AfterScroll)
  QX_LOG_HANDLER(OnNewRecord)
#undef QX_LOG_HANDLER
  void KeepEven(TDataSet* DS, bool& Accept) { Accept = DS->FieldByName("ID")->AsInteger() % 2 == 0; }
  // Reads the AMOUNT of the record being calculated, including an edit not yet posted: 10 gives
  // 20.
  void CalcDouble(TDataSet* DS) { DS->FieldByName("DOUBLED")->SetAsFloat(DS->FieldByName("AMOUNT")->AsFloat() * 2); }
  // What PostError answers with; a test changes it before calling Post.
  TDataAction PostAction = daFail;
  void PostError(TDataSet*, EDatabaseError& E, TDataAction& Action) {
    Log.push_back("OnPostError:" + E.Message);
    Action = PostAction;
  }
  int UpdateCalls = 0;
  // The ID whose update is refused. No test record has the ID -1, so by default nothing is
  // refused.
  int FailOnId = -1;
  // Logs kind and ID before it may throw, so a refused update still leaves its entry, followed by
  // the one from UpdateError. A deleted record has no new value, hence the old ID for that kind.
  // Deleting ID 3 logs "Update:2:3".
  void UpdateRecord(TDataSet* DS, TUpdateKind Kind, TUpdateAction& Action) {
    ++UpdateCalls;
    Variant Id = Kind == ukDelete ? DS->FieldByName("ID")->OldValue() : DS->FieldByName("ID")->NewValue();
    Log.push_back("Update:" + std::to_string(static_cast<int>(Kind)) + ":" + Id.AsString());
    // Raises the exception that OnUpdateError then receives. Action has not been set to uaApplied
    // at this point.
    if (Id.AsInteger() == FailOnId) DatabaseError("refused");
    Action = uaApplied;
  }
  // With uaSkip the refused update stays pending and the others go on; with uaFail the exception
  // leaves ApplyUpdates.
  TUpdateAction ErrorAction = uaSkip;
  void UpdateError(TDataSet*, EDatabaseError& E, TUpdateKind, TUpdateAction& Action) {
    Log.push_back("UpdateError:" + E.Message);
    Action = ErrorAction;
  }
};
QX_IMPLEMENT_CLASS(TEventLog, "DBTest")

class DataSetDriverSuite : public ::testing::TestWithParam<TDataSetDriver> {
 protected:
  // Owner comes first because the event log and each data set made later belong to it. Events is
  // only a plain pointer to an object that Owner frees.
  void SetUp() override {
    Owner = std::make_unique<TComponent>(nullptr);
    Events = new TEventLog(Owner.get());
    Scratch = std::make_unique<qx::test::ScratchDir>("qxdb_" + GetParam().Name);
    Dir = Scratch->Dir();
  }
  // The data sets go before their folder.
  void TearDown() override {
    Owner.reset();
    Scratch.reset();
  }
  // Guards the optional columns: a test may ask for BORN or ACTIVE only where this is true, as
  // Make leaves them out otherwise.
  bool Can(TFieldType T) const { return !GetParam().Caps.Unsupported.count(T); }

  // ID, NAME, AMOUNT, BORN, ACTIVE and, with blobs, NOTES and DATA.
  TDataSet* Make(bool WithBlobs = false) {
    // The definitions live only until Make returns, so a driver's Create has to take what it needs
    // from them during the call.
    TFieldDefs Defs(nullptr);
    Defs.Add("ID", ftInteger, 0, true);
    Defs.Add("NAME", ftString, 20);
    Defs.Add("AMOUNT", ftFloat);
    // Optional columns come after the three fixed ones, so the positional values the tests give
    // AppendRecord (ID, NAME, AMOUNT) fit every driver.
    if (Can(ftDate)) Defs.Add("BORN", ftDate);
    if (Can(ftBoolean)) Defs.Add("ACTIVE", ftBoolean);
    if (WithBlobs) {
      Defs.Add("NOTES", ftMemo);
      Defs.Add("DATA", ftBlob);
    }
    TDataSet* DS = GetParam().Create(Owner.get(), &Defs, Dir.string());
    // The name is part of the error texts the tests compare, such as "Table1: Field 'ID' must have
    // a value".
    DS->SetName("Table1");
    return DS;
  }
  // Appends records 1 to Count and leaves the cursor on the last one; a Count of 0 changes
  // nothing. Record 3 is "Cname3" with 4.5. The letter starts again after 26, so record 28 is
  // "Bname28" and a search by first letter can have two matches once Count passes 26.
  static void Fill(TDataSet* DS, int Count) {
    for (int I = 1; I <= Count; ++I) {
      DS->Append();
      DS->FieldByName("ID")->SetAsInteger(I);
      DS->FieldByName("NAME")->SetAsString(std::string(1, static_cast<char>('A' + (I - 1) % 26)) + "name" +
                                           std::to_string(I));
      DS->FieldByName("AMOUNT")->SetAsFloat(I * 1.5);
      DS->Post();
    }
  }
  static int Id(TDataSet* DS) { return DS->FieldByName("ID")->AsInteger(); }

  std::unique_ptr<TComponent> Owner;
  TEventLog* Events = nullptr;
  std::unique_ptr<qx::test::ScratchDir> Scratch;
  std::filesystem::path Dir;
};

// Bof and Eof are not simply "on the first or last record": they also tell that a move ran into
// the edge. The three sizes of table check this separately.
TEST_P(DataSetDriverSuite, NavigationAtTheEdgesOfEmptyOneAndManyRecords) {
  TDataSet* DS = Make();
  DS->Open();
  EXPECT_TRUE(DS->IsEmpty());
  EXPECT_TRUE(DS->Bof());
  EXPECT_TRUE(DS->Eof());
  // MoveBy returns the records actually moved over, which is 0 in an empty table.
  EXPECT_EQ(DS->MoveBy(1), 0);
  EXPECT_EQ(DS->RecordCount(), 0);
  EXPECT_THROW(DS->Delete(), EDatabaseError);
  EXPECT_TRUE(DS->FieldByName("ID")->IsNull());

  Fill(DS, 1);
  DS->First();
  EXPECT_TRUE(DS->Bof());
  EXPECT_FALSE(DS->Eof());
  // There is no second record, so Next only sets Eof and the cursor stays on ID 1. Prior does the
  // same with Bof.
  DS->Next();
  EXPECT_TRUE(DS->Eof());
  EXPECT_EQ(Id(DS), 1);
  DS->Prior();
  EXPECT_TRUE(DS->Bof());
  EXPECT_EQ(Id(DS), 1);

  Fill(DS, 0);
  // ID 1 is already there, so the 59 records added here make 60.
  for (int I = 2; I <= 60; ++I) DS->AppendRecord({I, "x" + std::to_string(I), I * 1.0});
  EXPECT_EQ(DS->RecordCount(), 60);
  DS->First();
  // Last starts below the smallest ID, so the first comparison holds and each later one proves
  // strictly rising order without repeats.
  int Seen = 0, Last = 0;
  while (!DS->Eof()) {
    EXPECT_GT(Id(DS), Last);
    Last = Id(DS);
    ++Seen;
    DS->Next();
  }
  EXPECT_EQ(Seen, 60);
  DS->Last();
  EXPECT_TRUE(DS->Eof());
  EXPECT_EQ(Id(DS), 60);
  Seen = 0;
  // From ID 60, 59 calls of Prior reach ID 1 and the 60th fails to move and sets Bof, so the count
  // is 60 again.
  while (!DS->Bof()) {
    ++Seen;
    DS->Prior();
  }
  EXPECT_EQ(Seen, 60);
  EXPECT_EQ(Id(DS), 1);
  EXPECT_EQ(DS->MoveBy(10), 10);
  EXPECT_EQ(Id(DS), 11);
  // From ID 11 only 49 records follow, so the move stops at 60, returns 49 and sets Eof.
  EXPECT_EQ(DS->MoveBy(100), 49);
  EXPECT_TRUE(DS->Eof());
  EXPECT_EQ(DS->MoveBy(-5), -5);
  EXPECT_EQ(Id(DS), 55);
}

TEST_P(DataSetDriverSuite, BookmarksSurviveEditsAndDieWithDeletes) {
  TDataSet* DS = Make();
  DS->Open();
  Fill(DS, 30);
  ASSERT_TRUE(DS->Locate("ID", 10, {}));
  TBookmark B10 = DS->GetBookmark();
  ASSERT_TRUE(DS->Locate("ID", 20, {}));
  TBookmark B20 = DS->GetBookmark();
  // Bookmarks compare by the position of their records, -1 meaning that the first one comes
  // earlier.
  EXPECT_EQ(DS->CompareBookmarks(B10, B20), -1);
  EXPECT_EQ(DS->CompareBookmarks(B20, B10), 1);
  EXPECT_EQ(DS->CompareBookmarks(B10, B10), 0);
  // The cursor is still on ID 20 here, so this edits the record that B20 marks.
  DS->Edit();
  DS->FieldByName("NAME")->SetAsString("changed");
  DS->Post();
  DS->GotoBookmark(B10);
  EXPECT_EQ(Id(DS), 10);
  DS->GotoBookmark(B20);
  EXPECT_EQ(DS->FieldByName("NAME")->AsString(), "changed");
  DS->GotoBookmark(B10);
  // After a delete the cursor stands on the record that followed, here ID 11. The failed
  // GotoBookmark below must leave it there.
  DS->Delete();
  EXPECT_EQ(Id(DS), 11);
  EXPECT_FALSE(DS->BookmarkValid(B10));
  EXPECT_TRUE(DS->BookmarkValid(B20));
  EXPECT_THROW(DS->GotoBookmark(B10), EDatabaseError);
  EXPECT_EQ(Id(DS), 11);
  DS->Last();
  DS->Delete(); // the last record: the cursor moves back
  EXPECT_EQ(Id(DS), 29);
  EXPECT_EQ(DS->RecordCount(), 28);
}

TEST_P(DataSetDriverSuite, LocateAndLookupWithOptions) {
  TDataSet* DS = Make();
  DS->Open();
  Fill(DS, 30);
  DS->First();
  // The keys rely on what Fill wrote. "Dna" matches both Dname4 and Dname30; expecting 4 although
  // the cursor stands on 15 shows that the search begins at the first record. With several fields
  // all must match: ID 7 has 10.5, so 7 with 11.0 finds nothing.
  struct Case {
    std::string Fields;
    Variant Key;
    TLocateOptions Options;
    int Expect; // 0: not found
  } Cases[] = {
      {"NAME", "Cname3", {}, 3},
      {"NAME", "cname3", {}, 0},
      {"NAME", "cname3", {loCaseInsensitive}, 3},
      {"NAME", "Dna", {loPartialKey}, 4},
      {"NAME", "dna", {loPartialKey, loCaseInsensitive}, 4},
      {"ID;AMOUNT", VarArrayOf({7, 10.5}), {}, 7},
      {"ID;AMOUNT", VarArrayOf({7, 11.0}), {}, 0},
      {"ID", 99, {}, 0},
  };
  for (const Case& C : Cases) {
    // Starting each case from ID 15 makes a miss visible: the cursor must still be there
    // afterwards.
    ASSERT_TRUE(DS->Locate("ID", 15, {}));
    bool Found = DS->Locate(C.Fields, C.Key, C.Options);
    EXPECT_EQ(Found, C.Expect != 0) << C.Fields << " " << VarToStr(C.Key);
    EXPECT_EQ(Id(DS), C.Expect ? C.Expect : 15) << C.Fields;
  }
  EXPECT_EQ(DS->Lookup("ID", 4, "AMOUNT").AsDouble(), 6.0);
  EXPECT_EQ(Id(DS), 15); // Lookup does not move
  EXPECT_TRUE(DS->Lookup("ID", 400, "AMOUNT").IsNull());
  // Several result fields come back as an array in the order they were named.
  Variant Both = DS->Lookup("ID", 2, "NAME;AMOUNT");
  EXPECT_EQ(Both.GetElement(0).AsString(), "Bname2");
  EXPECT_THROW(DS->Locate("NOPE", 1, {}), EDatabaseError);
}

TEST_P(DataSetDriverSuite, FilterByEventAndByText) {
  TDataSet* DS = Make();
  DS->Open();
  Fill(DS, 20);
  DS->SetOnFilterRecord(TFilterRecordEvent::Bind<&TEventLog::KeepEven>(Events));
  // Switching the filter on moves the cursor off ID 1, which the event rejects, to ID 2.
  DS->SetFiltered(true);
  EXPECT_EQ(Id(DS), 2);
  int Count = 0;
  for (DS->First(); !DS->Eof(); DS->Next()) {
    EXPECT_EQ(Id(DS) % 2, 0);
    ++Count;
  }
  EXPECT_EQ(Count, 10);
  EXPECT_EQ(DS->RecordCount(), 10);
  // ID 3 exists in the table, but Locate sees only records the filter accepts.
  EXPECT_FALSE(DS->Locate("ID", 3, {}));
  EXPECT_TRUE(DS->Locate("ID", 4, {}));
  // The event is unbound so that the text alone decides below; filtering itself stays on.
  DS->SetOnFilterRecord(TFilterRecordEvent());

  // Expected counts over the 20 records: AMOUNT is ID * 1.5, so "> 15" takes IDs 11 to 20, and ">=
  // 15" adds ID 10 while the second condition drops 12. Without partial comparing, the star is an
  // ordinary character and matches no name. The bracketed case takes 1, 2, 19 and 20, less 20.
  struct Case {
    std::string Text;
    TFilterOptions Options;
    int Count;
  } Cases[] = {
      {"AMOUNT > 15", {}, 10},
      {"AMOUNT >= 15 and ID <> 12", {}, 10},
      {"NAME = 'B*'", {}, 1},
      {"NAME = 'b*'", {foCaseInsensitive}, 1},
      {"NAME = 'B*'", {foNoPartialCompare}, 0},
      {"(ID < 3 or ID > 18) and not (ID = 20)", {}, 3},
      {"NAME is null", {}, 0},
  };
  for (const Case& C : Cases) {
    DS->SetFilterOptions(C.Options);
    DS->SetFilter(C.Text);
    int N = 0;
    for (DS->First(); !DS->Eof(); DS->Next()) ++N;
    EXPECT_EQ(N, C.Count) << C.Text;
  }
  // Cleared first, so the check after the rejected text shows that a filter that cannot be parsed
  // is not stored.
  DS->SetFilter("");
  EXPECT_THROW(DS->SetFilter("ID = "), EDatabaseError);
  EXPECT_EQ(DS->Filter(), "");
  DS->SetFiltered(false);
  EXPECT_EQ(DS->RecordCount(), 20);
}

TEST_P(DataSetDriverSuite, EditingRaisesEveryEventInOrder) {
  TDataSet* DS = Make();
  DS->BeforeInsert = TDataSetNotifyEvent::Bind<&TEventLog::BeforeInsert>(Events);
  DS->AfterInsert = TDataSetNotifyEvent::Bind<&TEventLog::AfterInsert>(Events);
  DS->BeforeEdit = TDataSetNotifyEvent::Bind<&TEventLog::BeforeEdit>(Events);
  DS->AfterEdit = TDataSetNotifyEvent::Bind<&TEventLog::AfterEdit>(Events);
  DS->BeforePost = TDataSetNotifyEvent::Bind<&TEventLog::BeforePost>(Events);
  DS->AfterPost = TDataSetNotifyEvent::Bind<&TEventLog::AfterPost>(Events);
  DS->BeforeCancel = TDataSetNotifyEvent::Bind<&TEventLog::BeforeCancel>(Events);
  DS->AfterCancel = TDataSetNotifyEvent::Bind<&TEventLog::AfterCancel>(Events);
  DS->BeforeDelete = TDataSetNotifyEvent::Bind<&TEventLog::BeforeDelete>(Events);
  DS->AfterDelete = TDataSetNotifyEvent::Bind<&TEventLog::AfterDelete>(Events);
  DS->BeforeScroll = TDataSetNotifyEvent::Bind<&TEventLog::BeforeScroll>(Events);
  DS->AfterScroll = TDataSetNotifyEvent::Bind<&TEventLog::AfterScroll>(Events);
  DS->OnNewRecord = TDataSetNotifyEvent::Bind<&TEventLog::OnNewRecord>(Events);
  DS->Open();
  Fill(DS, 3);
  using V = std::vector<std::string>;
  // Returns the events since the last call and empties the log, so each expected list covers one
  // step only. Calls whose result is dropped just discard events of the preparation.
  auto Take = [&] {
    V R = Events->Log;
    Events->Log.clear();
    return R;
  };
  Take();
  DS->First();
  Take();
  DS->Next();
  DS->Insert();
  EXPECT_EQ(DS->State(), dsInsert);
  DS->FieldByName("ID")->SetAsInteger(10);
  DS->Post();
  // The first two entries come from Next and the last two from Post. In between, Insert raises its
  // own events with the scroll events interleaved, since it moves the cursor to a new record.
  EXPECT_EQ(Take(), (V{"BeforeScroll", "AfterScroll", "BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert",
                       "AfterScroll", "BeforePost", "AfterPost"}));
  EXPECT_EQ(Id(DS), 10);
  EXPECT_EQ(DS->RecordCount(), 4);
  DS->Edit();
  DS->FieldByName("NAME")->SetAsString("edited");
  DS->Cancel();
  EXPECT_EQ(Take(), (V{"BeforeEdit", "AfterEdit", "BeforeCancel", "AfterCancel"}));
  // The record inserted above never had a NAME, so cancelling the edit brings back the empty text.
  EXPECT_EQ(DS->FieldByName("NAME")->AsString(), "");
  DS->Append();
  DS->Cancel();
  // Unlike a cancelled edit, a cancelled append scrolls, because the cursor has to leave the
  // discarded record.
  EXPECT_EQ(Take(), (V{"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll", "BeforeCancel",
                       "BeforeScroll", "AfterCancel", "AfterScroll"}));
  EXPECT_EQ(Id(DS), 3); // a cancelled append leaves the cursor on the last record
  DS->Delete();
  EXPECT_EQ(Take(), (V{"BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"}));
  EXPECT_EQ(DS->RecordCount(), 3);
  // Browsing away posts a modified record.
  DS->First();
  DS->Edit();
  DS->FieldByName("NAME")->SetAsString("kept");
  // Next leaves a record in edit state and posts it first; Prior then returns to it to read the
  // stored value.
  DS->Next();
  DS->Prior();
  EXPECT_EQ(DS->FieldByName("NAME")->AsString(), "kept");
  EXPECT_THROW(DS->FieldByName("NAME")->SetAsString("x"), EDatabaseError); // not in edit mode
}

TEST_P(DataSetDriverSuite, FailedPostKeepsTheEditStateAndValues) {
  TDataSet* DS = Make();
  DS->Open();
  // Set on the field object after opening, so the check does not depend on how a driver treats the
  // definition.
  DS->FieldByName("ID")->SetRequired(true);
  Fill(DS, 2);
  DS->Append();
  DS->FieldByName("NAME")->SetAsString("no id");
  try {
    DS->Post();
    FAIL() << "required field accepted";
  } catch (const EDatabaseError& E) { EXPECT_EQ(E.Message, "Table1: Field 'ID' must have a value"); }
  // The failed Post must lose nothing: state and typed values stay, so the caller can correct the
  // record and post again.
  EXPECT_EQ(DS->State(), dsInsert);
  EXPECT_EQ(DS->FieldByName("NAME")->AsString(), "no id");
  DS->OnPostError = TDataSetErrorEvent::Bind<&TEventLog::PostError>(Events);
  Events->PostAction = daAbort;
  // daAbort replaces the database error with EAbort, yet the handler has already received the
  // original message.
  EXPECT_THROW(DS->Post(), EAbort);
  EXPECT_EQ(Events->Log.back(), "OnPostError:Table1: Field 'ID' must have a value");
  EXPECT_EQ(DS->State(), dsInsert);
  // Supplies only the missing value and posts the same pending record, which becomes the third.
  DS->FieldByName("ID")->SetAsInteger(3);
  DS->Post();
  EXPECT_EQ(DS->State(), dsBrowse);
  EXPECT_EQ(DS->RecordCount(), 3);
}

TEST_P(DataSetDriverSuite, CalculatedFieldsFollowTheirSources) {
  TDataSet* DS = Make();
  DS->FieldDefs()->Update();
  // Field objects for the stored columns are made by hand, so that the calculated one can join
  // them before the data set opens.
  for (int I = 0; I < DS->FieldDefs()->Count(); ++I) DS->FieldDefs()->Items(I)->CreateField(Owner.get());
  auto* Calc = new TFloatField(Owner.get());
  Calc->SetFieldName("DOUBLED");
  Calc->SetFieldKind(fkCalculated);
  Calc->SetDataSet(DS);
  DS->OnCalcFields = TDataSetNotifyEvent::Bind<&TEventLog::CalcDouble>(Events);
  DS->Open();
  Fill(DS, 5);
  DS->First();
  // AMOUNT is I * 1.5, so twice that is I * 3.
  for (int I = 1; I <= 5; ++I, DS->Next()) EXPECT_DOUBLE_EQ(Calc->AsFloat(), I * 3.0);
  DS->First();
  DS->Edit();
  DS->FieldByName("AMOUNT")->SetAsFloat(10);
  EXPECT_DOUBLE_EQ(Calc->AsFloat(), 20.0); // recomputed on the change
  DS->Post();
  EXPECT_DOUBLE_EQ(Calc->AsFloat(), 20.0);
  EXPECT_THROW(Calc->SetAsFloat(1), EDatabaseError); // only OnCalcFields writes it
  // Searching works on calculated values too: 12 is 4 * 3. Record 1 now has 20, so it cannot
  // interfere.
  EXPECT_TRUE(DS->Locate("DOUBLED", 12.0, {}));
  EXPECT_EQ(Id(DS), 4);
}

TEST_P(DataSetDriverSuite, CachedUpdatesAppliedCancelledAndFailing) {
  if (!GetParam().Caps.CachedUpdates) GTEST_SKIP() << "driver keeps no cached updates";
  TDataSet* DS = Make();
  DS->Open();
  Fill(DS, 5);
  // The five records were posted before caching began, so they count as unmodified and nothing is
  // pending.
  DS->SetCachedUpdates(true);
  EXPECT_FALSE(DS->UpdatesPending());
  ASSERT_TRUE(DS->Locate("ID", 2, {}));
  DS->Edit();
  DS->FieldByName("NAME")->SetAsString("two");
  DS->Post();
  EXPECT_EQ(DS->UpdateStatus(), usModified);
  EXPECT_EQ(DS->FieldByName("NAME")->OldValue().AsString(), "Bname2");
  ASSERT_TRUE(DS->Locate("ID", 3, {}));
  DS->Delete();
  DS->AppendRecord({6, "six", 9.0});
  EXPECT_EQ(DS->UpdateStatus(), usInserted);
  EXPECT_TRUE(DS->UpdatesPending());
  // One record deleted and one appended leave the count at 5; the cached delete is already hidden.
  EXPECT_EQ(DS->RecordCount(), 5);
  DS->SetUpdateRecordTypes({rtDeleted}); // only the deleted record shows
  EXPECT_EQ(DS->RecordCount(), 1);
  EXPECT_EQ(Id(DS), 3);
  EXPECT_EQ(DS->UpdateStatus(), usDeleted);
  // Brings back the view without deleted records, which the counts and searches below rely on.
  DS->SetUpdateRecordTypes({rtModified, rtInserted, rtUnmodified});

  // Cancelled: everything as before.
  DS->CancelUpdates();
  EXPECT_FALSE(DS->UpdatesPending());
  EXPECT_EQ(DS->RecordCount(), 5);
  EXPECT_TRUE(DS->Locate("ID", 3, {}));
  EXPECT_FALSE(DS->Locate("ID", 6, {}));
  ASSERT_TRUE(DS->Locate("ID", 2, {}));
  EXPECT_EQ(DS->FieldByName("NAME")->AsString(), "Bname2");

  // Failing: the error handler skips the refused update, the rest apply.
  DS->Edit();
  DS->FieldByName("NAME")->SetAsString("two");
  DS->Post();
  ASSERT_TRUE(DS->Locate("ID", 3, {}));
  DS->Delete();
  DS->AppendRecord({6, "six", 9.0});
  DS->OnUpdateRecord = TUpdateRecordEvent::Bind<&TEventLog::UpdateRecord>(Events);
  DS->OnUpdateError = TUpdateErrorEvent::Bind<&TEventLog::UpdateError>(Events);
  Events->FailOnId = 3;
  Events->Log.clear();
  DS->ApplyUpdates();
  // Updates are applied in the order they were made: modify (0) ID 2, delete (2) ID 3, insert (1)
  // ID 6. The insert after the error shows that skipping one update does not stop the rest.
  EXPECT_EQ(Events->Log, (std::vector<std::string>{"Update:0:2", "Update:2:3", "UpdateError:refused", "Update:1:6"}));
  DS->CommitUpdates();
  EXPECT_TRUE(DS->UpdatesPending()); // the skipped delete is still pending
  // Failing without a handler that forgives: the exception reaches the caller.
  Events->ErrorAction = uaFail;
  EXPECT_THROW(DS->ApplyUpdates(), EDatabaseError);
  // Nothing is refused any more, so the pending delete goes through and the commit leaves nothing
  // behind.
  Events->FailOnId = -1;
  DS->ApplyUpdates();
  DS->CommitUpdates();
  EXPECT_FALSE(DS->UpdatesPending());
  DS->SetCachedUpdates(false);
  // Read without the cache, the table itself must now hold the changes: 5 - 1 + 1 records.
  EXPECT_EQ(DS->RecordCount(), 5);
  EXPECT_FALSE(DS->Locate("ID", 3, {}));
  EXPECT_TRUE(DS->Locate("ID", 6, {}));
  EXPECT_THROW(DS->ApplyUpdates(), EDatabaseError); // not caching
}

TEST_P(DataSetDriverSuite, BlobsLargeAndEmpty) {
  if (!GetParam().Caps.Blobs) GTEST_SKIP() << "driver keeps no blobs";
  TDataSet* DS = Make(true);
  DS->Open();
  std::string Big(1 << 20, '\0');
  // The pattern contains zero bytes and shifts by one every 251 bytes, so blocks that are lost,
  // repeated or swapped show up. A byte 65536 places further on differs by 5 or 6, as 65536 / 251
  // is a little over 261.
  for (size_t I = 0; I < Big.size(); ++I) Big[I] = static_cast<char>(I * 7 + I / 251);
  DS->Append();
  DS->FieldByName("ID")->SetAsInteger(1);
  DS->FieldByName("DATA")->SetAsString(Big);
  DS->FieldByName("NOTES")->SetAsString("line one\r\nline two");
  DS->Post();
  // Only ID is given, which leaves both blob fields of the second record null.
  DS->AppendRecord({2});
  DS->First();
  // The field object follows the cursor, so this one pointer serves both records and all the edits
  // below.
  auto* Data = static_cast<TBlobField*>(DS->FieldByName("DATA"));
  EXPECT_EQ(Data->AsString(), Big);
  EXPECT_EQ(Data->BlobSize(), 1 << 20);
  EXPECT_EQ(DS->FieldByName("NOTES")->DisplayText(), "(MEMO)");
  EXPECT_EQ(DS->FieldByName("NOTES")->Text(), "line one\r\nline two");
  DS->Next();
  EXPECT_TRUE(Data->IsNull());
  EXPECT_EQ(Data->AsString(), "");
  // The case of the placeholder tells the difference: capitals for a memo with content, small
  // letters for a null one.
  EXPECT_EQ(DS->FieldByName("NOTES")->DisplayText(), "(memo)");
  // A blob written through a stream and cleared again.
  DS->First();
  DS->Edit();
  // The three bytes replace the whole megabyte. The stream is freed before Post, while the record
  // is still being edited.
  TStream* S = DS->CreateBlobStream(Data, bmWrite);
  S->WriteBuffer("abc", 3);
  S->Free();
  DS->Post();
  EXPECT_EQ(Data->AsString(), "abc");
  DS->Edit();
  Data->Clear();
  DS->Post();
  EXPECT_TRUE(Data->IsNull());
  // Files in and out.
  std::string File = (Dir / "blob.bin").string();
  DS->Edit();
  {
    // The inner block closes the file before LoadFromFile opens it.
    TFileStream Out(File, fmCreate);
    Out.WriteBuffer(Big.data(), 1000);
  }
  Data->LoadFromFile(File);
  DS->Post();
  EXPECT_EQ(Data->AsString(), Big.substr(0, 1000));
  Data->SaveToFile(File + ".out");
  EXPECT_EQ(FileSizeOf(File + ".out"), 1000);
}

TEST_P(DataSetDriverSuite, FieldConversionsAndTheirErrors) {
  TDataSet* DS = Make();
  DS->Open();
  DS->Append();
  TField* Id = DS->FieldByName("ID");
  TField* Name = DS->FieldByName("NAME");
  TField* Amount = DS->FieldByName("AMOUNT");
  Id->SetAsString("42");
  EXPECT_EQ(Id->AsInteger(), 42);
  EXPECT_EQ(Id->AsFloat(), 42.0);
  try {
    Id->SetAsString("4x2");
    FAIL();
  } catch (const EConvertError& E) { EXPECT_EQ(E.Message, "'4x2' is not a valid integer value for field 'ID'"); }
  try {
    Amount->SetAsString("1.2.3");
    FAIL();
  } catch (const EConvertError& E) {
    EXPECT_EQ(E.Message, "'1.2.3' is not a valid floating point value for field 'AMOUNT'");
  }
  // NAME holds 20, so the surplus is cut without an error, unlike text that is no number in a
  // numeric field.
  Name->SetAsString("12345678901234567890EXTRA");
  EXPECT_EQ(Name->AsString(), "12345678901234567890");
  // 19 digits and a two-byte character make 21 bytes, one too many, so the character is dropped
  // whole and 19 bytes remain.
  Name->SetAsString("1234567890123456789\xC3\xA9"); // never cut inside a character
  EXPECT_EQ(Name->AsString(), "1234567890123456789");
  // Blanks around a number are ignored when text is read as an integer.
  Name->SetAsString(" 17 ");
  EXPECT_EQ(Name->AsInteger(), 17);
  Name->SetAsString("abc");
  EXPECT_THROW(Name->AsInteger(), EConvertError);
  Amount->SetAsVariant(Variant(2.5));
  // A half rounds away from zero; rounding to the nearest even number would give 2.
  EXPECT_EQ(Amount->AsInteger(), 3);
  EXPECT_EQ(Amount->AsString(), "2.5");
  if (Can(ftBoolean)) {
    TField* Active = DS->FieldByName("ACTIVE");
    Active->SetAsString("t");
    EXPECT_TRUE(Active->AsBoolean());
    EXPECT_EQ(Active->AsString(), "True");
    EXPECT_THROW(Active->SetAsString("maybe"), EConvertError);
    // Asking for a type the field cannot give is an EDatabaseError naming the data set, whereas
    // unreadable text is an EConvertError.
    try {
      Active->AsDateTime();
      FAIL();
    } catch (const EDatabaseError& E) { EXPECT_EQ(E.Message, "Table1: Cannot access field 'ACTIVE' as type DateTime"); }
  }
  if (Can(ftDate)) {
    TField* Born = DS->FieldByName("BORN");
    Born->SetAsDateTime(EncodeDate(1999, 12, 31));
    EXPECT_EQ(Born->AsDateTime(), EncodeDate(1999, 12, 31));
    Born->SetAsDateTime(EncodeDate(1850, 3, 1)); // before the epoch of date-times
    EXPECT_EQ(Born->AsDateTime(), EncodeDate(1850, 3, 1));
    EXPECT_THROW(Born->SetAsString("31.31.31"), EConvertError);
  }
  Name->Clear();
  EXPECT_TRUE(Name->IsNull());
  // A cleared string field is null as a variant too, not an empty string.
  EXPECT_TRUE(Name->AsVariant().IsNull());
  DS->Post();
  // Still 42: the rejected "4x2" did not touch the value, and the field pointer stays usable after
  // Post.
  EXPECT_EQ(Id->AsInteger(), 42);
}

// The name becomes part of each test's name, so GoogleTest needs it to be unique among the drivers
// and free of blanks and punctuation. SetUp also uses it in the scratch folder's name.
std::string DriverName(const ::testing::TestParamInfo<TDataSetDriver>& Info) { return Info.param.Name; }

} // namespace

// GoogleTest reads the list when it registers the parameterised tests during its initialisation
// and keeps a copy. Drivers must be registered before that; one added later is not tested.
INSTANTIATE_TEST_SUITE_P(Drivers, DataSetDriverSuite, ::testing::ValuesIn(RegisteredDataSetDrivers()), DriverName);
