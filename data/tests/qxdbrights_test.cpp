// Access rights from the user manager, and COPY TO under them.
#include <gtest/gtest.h>

#include "datatestutil.h"
#include "qxfw/qxsystem.h"

using namespace qxdatatest;

namespace {

// Returns the message of the Exception that F throws, or an empty string when F ends normally. A
// comparison with an expected text therefore also fails when nothing is thrown.
std::string MessageOf(const std::function<void()>& F) {
  try {
    F();
  } catch (const Exception& E) { return E.Message; }
  return "";
}

// Records which records the texts of a data set saw.
struct TSeen {
  std::vector<int> Ids;
  // The handler keeps a pointer to this object, so a TSeen has to stay alive as long as the
  // language may still evaluate Text.
  void Watch(TTestLanguage& Lang, const std::string& Text) {
    Lang.On(Text, [this](TQXDataset* D) -> TQXLangResult {
      // An evaluation on a record whose ID is null is answered like the others but leaves no
      // entry, so Ids holds real records.
      if (!D->FieldByName("ID")->IsNull()) Ids.push_back(D->FieldByName("ID")->AsInteger());
      return {'C', ""};
    });
  }
};

} // namespace

TEST_P(DataSetCase, NoRightToOpenKeepsTheTableClosedBeforeAnyRecordIsRead) {
  MakeOrders("ORDERS");
  Users.User = "AAA"; // a known user without an entry for the table: level 5
  TSeen Seen;
  Seen.Watch(Lang, "SEE");
  TTestTable* T = OpenTable("ORDERS", false);
  // The calculated field and the data change event below both evaluate SEE, so a record that
  // reached either of them during the refused open would leave its ID in Seen.
  T->CalcFieldDefs()->Add("SEE######CalcField9");
  T->SetEventText(qeDataChange, "SEE");
  EXPECT_EQ("User have no right to open this table!", MessageOf([&] { T->Open(); }));
  EXPECT_FALSE(T->Active());
  EXPECT_TRUE(Seen.Ids.empty());
  // The same table object is opened again after the refusal: the failed open must leave it closed
  // but usable once an entry exists.
  Users.Levels = {{"ORDERS", 1}};
  T->Open();
  EXPECT_TRUE(T->Active());
}

TEST_P(DataSetCase, OwnerLevelsHideOtherOwnersRecords) {
  MakeOrders("ORDERS");
  // Levels 1 and 2 show all five records, 3 and 4 just those owned by AAA (1, 3, 5); 2 and 4 are
  // also read-only. The last three cases vary the group levels at level 3, where a common group
  // can bring the records of BBB back.
  struct Case {
    int Level;
    std::map<std::string, char> GroupLevels;
    std::vector<int> Shown;
    bool ReadOnly;
  } Cases[] = {
      {1, {}, {1, 2, 3, 4, 5}, false},
      {2, {}, {1, 2, 3, 4, 5}, true},
      {3, {}, {1, 3, 5}, false},
      {4, {}, {1, 3, 5}, true},
      // BBB's level in the group is at least AAA's: AAA sees BBB's records.
      {3, {{"AAA|G1", '2'}, {"BBB|G1", '3'}}, {1, 2, 3, 4, 5}, false},
      {3, {{"AAA|G1", '3'}, {"BBB|G1", '2'}}, {1, 3, 5}, false},
      {3, {{"BBB|G1", '3'}}, {1, 3, 5}, false}, // no level of AAA in the group
  };
  for (const Case& C : Cases) {
    Users.User = "AAA";
    Users.Levels = {{"ORDERS", C.Level}};
    Users.OwnerField = "OWNER";
    Users.Members = {"NIL", "G1"};
    Users.GroupLevels = C.GroupLevels;
    // A fresh recorder for each case keeps the IDs of one level out of the next. It is installed
    // before the table opens, so evaluations during the open are recorded as well.
    TSeen Seen;
    Seen.Watch(Lang, "SEE");
    TTestTable* T = OpenTable("ORDERS", false);
    T->CalcFieldDefs()->Add("SEE######CalcField9");
    T->Open();
    EXPECT_EQ(C.Shown, Ids(T)) << C.Level;
    EXPECT_EQ(C.ReadOnly, T->RightsReadOnly()) << C.Level;
    // A correct final list is not enough: a hidden record must not pass through the calculated
    // field on the way. At level 3, an ID of 2 or 4 in Seen fails here even if the list above is
    // right.
    for (int Id : Seen.Ids) EXPECT_NE(C.Shown.end(), std::find(C.Shown.begin(), C.Shown.end(), Id)) << Id;
    if (C.ReadOnly) EXPECT_EQ("Cannot modify a read-only dataset!", MessageOf([&] { T->AppendForced(); }));
    // The table goes while Seen is still in scope, since its calculated field writes there through
    // SEE.
    T->Free();
  }
}

TEST_P(DataSetCase, InsertStampsTheOwnerAndEmptyUserMeansNoRights) {
  MakeOrders("ORDERS");
  Users.User = "CCC";
  // The key is in lower case on purpose. If the lookup of levels respected case, ORDERS would have
  // no entry and the open below would be refused.
  Users.Levels = {{"orders", 1}};
  Users.OwnerField = "OWNER";
  TTestTable* T = OpenTable("ORDERS");
  T->AppendForced();
  // The owner is already set by the append, before Post.
  EXPECT_EQ("CCC", T->FieldByName("OWNER")->AsString());
  T->FieldByName("ID")->SetAsInteger(6);
  T->Post();
  // Finding the record again checks the owner in the posted record rather than in the edit buffer.
  ASSERT_TRUE(T->Locate("ID", Variant(6), {}));
  EXPECT_EQ("CCC", T->FieldByName("OWNER")->AsString());
  T->Close();
  // An empty user is not the same as a user without an entry: the open succeeds, with level 0 and
  // no owner field, although Levels and OwnerField are still filled.
  Users.User = "";
  T->Open();
  EXPECT_EQ(nullptr, T->OwnerField());
  EXPECT_EQ(0, T->AccessLevel());
}

TEST_P(DataSetCase, LoginAndLogoutApplyAndClearTheRightsOfOpenForms) {
  MakeOrders("ORDERS");
  TTestTable* T = OpenTable("ORDERS");
  EXPECT_EQ(5u, Ids(T).size());
  Users.User = "AAA";
  Users.Levels = {{"ORDERS", 3}};
  Users.OwnerField = "OWNER";
  // The table was opened before the login. Running the login procedures must narrow it from five
  // records to those of AAA without the test reopening it.
  qxfw::RunLoginProcs(0);
  EXPECT_EQ(std::vector<int>({1, 3, 5}), Ids(T));
  Users.User = "";
  // The user is emptied first, so the procedures find nobody logged in and the table shows its
  // five records again.
  qxfw::RunLogoutProcs(0);
  EXPECT_EQ(5u, Ids(T).size());
}

// ---- COPY TO ------------------------------------------------------------------------------

namespace {
// Odd IDs belong to AAA and even ones to BBB: with a Count of 14, AAA owns the seven records 1, 3,
// 5, 7, 9, 11 and 13.
std::vector<TOrderRow> ManyOrders(int Count) {
  std::vector<TOrderRow> Rows;
  for (int I = 1; I <= Count; ++I) Rows.push_back({I, "n" + IntToStr(I), I, 1.0, I % 2 ? "AAA" : "BBB"});
  return Rows;
}
} // namespace

TEST_P(DataSetCase, CopyRunsOfMoreThanFiveGoAsOneBatch) {
  MakeOrders("ORDERS", ManyOrders(14));
  TTestTable* T = OpenTable("ORDERS");
  // Passing: 1-5 (a run of five), 7-12 (a run of six), 14.
  Lang.On("PICK", [](TQXDataset* D) {
    int Id = D->FieldByName("ID")->AsInteger();
    return Logical(Id != 6 && Id != 13);
  });
  T->SetFilter("PICK");
  T->CopyTo(-1, Db, "COPY1");
  // Only the run of six is long enough for a batch. The run of five and the single record 14 are
  // copied one by one, which makes 5 + 6 + 1 = 12 stored records but just 6 in the batch count.
  EXPECT_EQ(1, DriverLog().BatchCopies);
  EXPECT_EQ(6, DriverLog().BatchRecords);
  EXPECT_EQ(std::vector<int>({1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 14}), StoredIds(IsDbf() ? "COPY1.DBF" : "COPY1.DBF"));
  // Copying must leave the filter of the source as it was.
  EXPECT_EQ("PICK", T->Filter());
}

TEST_P(DataSetCase, CopyWithoutFilterIsOneBatchFromTheCurrentRecord) {
  MakeOrders("ORDERS", ManyOrders(8));
  TTestTable* T = OpenTable("ORDERS");
  T->First();
  // Three steps from ID 1 put the cursor on ID 4.
  T->MoveBy(3);
  // A first argument of 0 copies from the current record to the end, here 4 to 8. The -1 further
  // down takes the whole table, wherever this copy left the cursor.
  T->CopyTo(0, Db, "REST");
  EXPECT_EQ(1, DriverLog().BatchCopies);
  EXPECT_EQ(std::vector<int>({4, 5, 6, 7, 8}), StoredIds("REST.DBF"));
  T->CopyTo(-1, Db, "ALL");
  EXPECT_EQ(8u, StoredIds("ALL.DBF").size());
}

TEST_P(DataSetCase, CopyFieldListLimitsTheStructure) {
  MakeOrders("ORDERS");
  TTestTable* T = OpenTable("ORDERS");
  // The names are given in lower case and must still find the fields ID and QTY.
  T->CopyFieldList()->Add("id");
  T->CopyFieldList()->Add("qty");
  T->CopyStructureTo(Db, "SHAPE");
  auto* S = OpenTable("SHAPE.DBF");
  EXPECT_EQ(2, S->FieldCount());
  // Copying the structure creates the table with its fields but without records.
  EXPECT_EQ(0, S->RecordCount());
  T->CopyFieldList()->Clear();
  T->CopyFieldList()->Add("NOTHERE");
  EXPECT_EQ("something wrong with the fields in copyfieldsList!", MessageOf([&] { T->CopyTo(-1, Db, "X"); }));
}

TEST_P(DataSetCase, CopyRefusesItsSourceAndOpenTables) {
  MakeOrders("ORDERS.DBF");
  MakeOrders("OTHER.DBF");
  TTestTable* T = OpenTable("ORDERS.DBF");
  TTestTable* Other = OpenTable("OTHER.DBF");
  // The open source is named without its extension and in lower case, the other table in mixed
  // case. Both must still be recognised as the open tables.
  EXPECT_NE("", MessageOf([&] { T->CopyTo(-1, Db, "orders"); }));
  EXPECT_NE("", MessageOf([&] { T->CopyTo(-1, Db, "Other.dbf"); }));
  // The refusal has to come before the target is emptied, so both tables keep their five records.
  EXPECT_EQ(5u, StoredIds("ORDERS.DBF").size());
  EXPECT_EQ(5u, StoredIds("OTHER.DBF").size());
  Other->Close();
  // Once closed, the table may be a target. Five records afterwards, not ten, show that the copy
  // replaces the old content.
  T->CopyTo(-1, Db, "OTHER");
  EXPECT_EQ(5u, StoredIds("OTHER.DBF").size());
}

TEST_P(DataSetCase, AFailedBatchCopyRaisesWithItsRecord) {
  MakeOrders("ORDERS", ManyOrders(9));
  TTestTable* T = OpenTable("ORDERS");
  DriverLog().FailBatchAt = 3;
  T->First();
  T->Next();
  std::string M = MessageOf([&] { T->CopyTo(0, Db, "PART"); });
  // The message has to carry both the record number and the driver's own text.
  EXPECT_NE(std::string::npos, M.find("record 2")) << M;
  EXPECT_NE(std::string::npos, M.find("disk full")) << M;
}

TEST_P(DataSetCase, CopyHonoursTheRightsOfBothTables) {
  MakeOrders("ORDERS", ManyOrders(14));
  Users.User = "AAA";
  Users.OwnerField = "OWNER";
  // ORDERS at level 3 limits what is read, MINE at level 1 can be appended to, LOCKED at level 2
  // is read-only, and NOENTRY is left out deliberately.
  Users.Levels = {{"ORDERS", 3}, {"MINE", 1}, {"LOCKED", 2}};
  TTestTable* T = OpenTable("ORDERS");
  // Without a filter: only the user's own records, never by a batch the rights cannot see.
  T->CopyTo(-1, Db, "MINE");
  EXPECT_EQ(0, DriverLog().BatchCopies);
  EXPECT_EQ(std::vector<int>({1, 3, 5, 7, 9, 11, 13}), StoredIds("MINE.DBF"));
  // A long filtered run is copied record by record under the rights too.
  Lang.On("ALL", [](TQXDataset*) { return Logical(true); });
  // ALL lets the 14 records pass, a run far above the batch limit of five. Seven stored records
  // and no batch show that the owner check still applies to each record.
  T->SetFilter("ALL");
  T->CopyTo(-1, Db, "MINE");
  EXPECT_EQ(0, DriverLog().BatchCopies);
  EXPECT_EQ(7u, StoredIds("MINE.DBF").size());
  // The new table is appended to under its own rights: read only, or no entry at all.
  EXPECT_EQ("COPY TO failed at record 1: Cannot modify a read-only dataset!",
            MessageOf([&] { T->CopyTo(-1, Db, "LOCKED"); }));
  // Without an entry the target cannot even be opened, so this message has no record number,
  // unlike the one for LOCKED.
  EXPECT_EQ("User have no right to open this table!", MessageOf([&] { T->CopyTo(-1, Db, "NOENTRY"); }));
}
