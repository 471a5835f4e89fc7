// Master/detail relations between tables on DBF files.
#include "data/qxtable.h"
#include "datatestutil.h"
#include "db/fields.h"

using namespace qxdatatest;

namespace {

// Gives each test a MASTER and a DETAIL table that share the fields CODE and PART, and an index on
// both fields for the detail. The tables and relations made by the helpers are created with Form
// as their owner.
class RelationCase : public DataSetCase {
 protected:
  void SetUp() override {
    DataSetCase::SetUp();
    // Replaces whatever definitions the list already holds. Both tables get the same two key
    // fields; the master has ID in front of them, the detail has LINE behind them.
    auto Keys = [](TFieldDefs* D, bool Line) {
      D->Clear();
      if (!Line) D->Add("ID", ftInteger);
      D->Add("CODE", ftString, 6);
      D->Add("PART", ftString, 4);
      if (Line) D->Add("LINE", ftInteger);
    };
    // Record 3 has a blank key and record 4 a key without details, the two cases in which a master
    // has nothing to show.
    MakeTable("MASTER", [&](TFieldDefs* D) { Keys(D, false); },
              {{Variant(1), Variant("AB"), Variant("X1")},
               {Variant(2), Variant("CD"), Variant("Y")},
               {Variant(3), Variant(""), Variant("")},
               {Variant(4), Variant("ZZ"), Variant("Q")}});
    MakeTable("DETAIL", [&](TFieldDefs* D) { Keys(D, true); },
              {{Variant("AB"), Variant("X1"), Variant(1)},
               {Variant("AB"), Variant("X1"), Variant(2)},
               {Variant("CD"), Variant("Y"), Variant(3)},
               {Variant("AB"), Variant("X2"), Variant(4)},
               {Variant(""), Variant(""), Variant(5)}});
    std::unique_ptr<TTable> T(new TTable(nullptr));
    T->SetDatabaseName(Db);
    T->SetTableName("DETAIL");
    // The index is added through a separate table object that has the file to itself and closes it
    // again before a test opens it.
    T->SetExclusive(true);
    T->Open();
    dbase::TDbfTagDef Tag;
    Tag.Name = "CP";
    // Both fields have a fixed width, 6 and 4, so the joined key needs no separator: AB and X1
    // give ten characters.
    Tag.Expression = "CODE+PART";
    T->Dbf().AddIndex(Tag);
    T->Close();
  }
  TQXTable* Open(const std::string& Table, const std::string& Index = "") {
    auto* T = NewObject<TQXTable>(Form);
    T->SetDataSetType(ServerName());
    T->SetDatabaseName(Db);
    T->SetTableName(Table);
    // The table may already be active once its name is set, so it is opened only when needed. The
    // index is chosen afterwards, on the open table.
    if (!T->Active()) T->Open();
    if (!Index.empty()) T->SetIndexName(Index);
    return T;
  }
  // The self table of the relation is the master and its related table is the detail.
  TQXRelation* Relate(TQXTable* Master, TQXTable* Detail, TRelMode Mode, const std::string& Fields = "CODE;PART") {
    auto* R = NewObject<TQXRelation>(Form);
    R->SetFieldExp(Fields);
    R->SetRelmode(Mode);
    R->SetSelfTable(Master);
    R->SetRelTable(Detail);
    return R;
  }
  // Walks the detail from the top in its current order and within its current range, and leaves it
  // at the end of the file. A test that needs the position must move the table again.
  std::vector<int> Lines(TQXTable* D) {
    std::vector<int> R;
    for (D->First(); !D->Eof(); D->Next()) R.push_back(D->FieldByName("LINE")->AsInteger());
    return R;
  }
};

using RelationDbf = RelationCase;

TEST_P(RelationDbf, OneToManyShowsTheMasterRecordsDetails) {
  TQXTable* M = Open("MASTER");
  TQXTable* D = Open("DETAIL", "CP");
  Relate(M, D, rel1toM);
  M->First();
  // Key fields of sizes 6 and 4: a key of 10 characters, blank-filled.
  EXPECT_EQ(D->RelFromStr, "AB    X1  ");
  EXPECT_EQ(D->GetWhile(1), "AB    X1  ");
  EXPECT_EQ(Lines(D), (std::vector<int>{1, 2}));
  M->Next();
  EXPECT_EQ(Lines(D), (std::vector<int>{3}));
  M->Next(); // all key fields blank: no details, not the blank-key detail
  EXPECT_TRUE(Lines(D).empty());
  M->Next(); // a key the detail does not hold
  EXPECT_TRUE(Lines(D).empty());
  M->First();
  EXPECT_EQ(Lines(D), (std::vector<int>{1, 2}));

  // A non-key change of the master does not touch the detail's range; a key change does.
  DriverLog().RangeLow = "untouched";
  M->Edit();
  // ID is not one of the key fields, so the marker in the driver log must survive this post. The
  // log is checked just for runs without BDE.
  M->FieldByName("ID")->SetAsInteger(11);
  M->Post();
  if (!IsBde()) EXPECT_EQ(DriverLog().RangeLow, "untouched");
  M->Edit();
  M->FieldByName("PART")->SetAsString("X2");
  M->Post();
  if (!IsBde()) EXPECT_NE(DriverLog().RangeLow, "untouched");
  EXPECT_EQ(Lines(D), (std::vector<int>{4}));

  // Disabling the link lifts the range.
  D->SetRelMode(relDisable);
  // The five details show again, including the one with the blank key.
  EXPECT_EQ(Lines(D).size(), 5u);
}

TEST_P(RelationDbf, ManyToOneSeeksTheMasterKeyAndFallsOnTheEndOfFile) {
  TQXTable* M = Open("MASTER");
  TQXTable* D = Open("DETAIL", "CP");
  Relate(M, D, relMto1);
  M->First();
  EXPECT_EQ(D->RelSeekStr, "AB    X1  ");
  EXPECT_FALSE(D->IsAtEnd());
  EXPECT_EQ(D->FieldByName("LINE")->AsInteger(), 1);
  M->Next();
  EXPECT_EQ(D->FieldByName("LINE")->AsInteger(), 3);
  M->Last(); // ZZ/Q is not in the detail
  EXPECT_TRUE(D->IsAtEnd());
  // Past the last record the fields must read as null, not keep the values of the previous match.
  EXPECT_TRUE(D->FieldByName("LINE")->IsNull());
}

TEST_P(RelationDbf, CascadeDeleteTakesTheDetailsFirstAndStopsWhenOneIsRefused) {
  TQXTable* M = Open("MASTER");
  TQXTable* D = Open("DETAIL", "CP");
  TQXRelation* R = Relate(M, D, rel1toM);
  R->SetIsDelRelRangeRecord(true);
  M->First();
  M->Delete();
  EXPECT_EQ(Ids(M), (std::vector<int>{2, 3, 4}));
  D->SetRelMode(relDisable);
  EXPECT_EQ(Lines(D), (std::vector<int>{5, 4, 3}));

  // The detail refuses: the master record stays, and so do its details.
  D->SetRelMode(rel1toM);
  // A text that gives false in the event before a delete refuses that delete.
  Lang.On("REFUSE", [](TQXDataset*) { return Logical(false); });
  D->SetEventText(qeBeforeDelete, "REFUSE");
  M->First(); // CD/Y with detail line 3
  EXPECT_EQ(Lines(D), (std::vector<int>{3}));
  EXPECT_THROW(M->Delete(), Exception);
  EXPECT_EQ(Ids(M), (std::vector<int>{2, 3, 4}));
  // The refusal must also end cleanly for the master, which is back in browse state on an intact
  // table.
  EXPECT_EQ(M->State(), dsBrowse);
  M->First();
  EXPECT_EQ(M->FieldByName("ID")->AsInteger(), 2);
  EXPECT_EQ(Lines(D), (std::vector<int>{3}));

  // Without the flag the relation never deletes details.
  R->SetIsDelRelRangeRecord(false);
  // The refusing event is removed too, so that the details can survive only because of the cleared
  // flag.
  D->SetEventText(qeBeforeDelete, "");
  M->First();
  M->Delete();
  EXPECT_EQ(StoredIds("MASTER"), (std::vector<int>{3, 4}));
  D->SetRelMode(relDisable);
  EXPECT_EQ(Lines(D).size(), 3u);
}

TEST_P(RelationDbf, InsertedDetailsTakeTheMasterKey) {
  TQXTable* M = Open("MASTER");
  TQXTable* D = Open("DETAIL", "CP");
  Relate(M, D, rel1toM);
  M->First();
  M->Next(); // CD/Y
  D->Append();
  // The key is filled in by the append itself, before any field is set. The comparison ignores
  // trailing blanks from the fixed field width.
  EXPECT_EQ(TrimRight(D->FieldByName("CODE")->AsString()), "CD");
  EXPECT_EQ(TrimRight(D->FieldByName("PART")->AsString()), "Y");
  D->FieldByName("LINE")->SetAsInteger(9);
  D->Post();
  // The new record appears within the range of CD/Y, so the key was stored along with it.
  EXPECT_EQ(Lines(D), (std::vector<int>{3, 9}));
}

TEST_P(RelationDbf, MasterPathsFollowTheChainOfMasters) {
  TQXTable* A = Open("DETAIL", "CP");
  TQXTable* B = Open("MASTER");
  TQXTable* C = Open("MASTER");
  TQXTable* Other = Open("MASTER");
  B->Close(); // a closed detail follows no master: the chain is only the links
  // The chain runs from A up to its master B and from there to C.
  Relate(B, A, rel1toM);
  Relate(C, B, rel1toM, "ID");
  std::vector<TQXTable*> Path;
  EXPECT_EQ(A->FindMasterPath(C, Path), 1);
  // The path lists the tables between the start and the master looked for, without these two. For
  // the direct master B it is therefore empty, though the result is still 1.
  EXPECT_EQ(Path, (std::vector<TQXTable*>{B}));
  EXPECT_EQ(A->FindMasterPath(B, Path), 1);
  EXPECT_TRUE(Path.empty());
  // Without a chain the result is -1, and the path left by an earlier call is emptied.
  EXPECT_EQ(A->FindMasterPath(Other, Path), -1);
  EXPECT_TRUE(Path.empty());
  EXPECT_EQ(A->FindMasterPath(nullptr, Path), -1);
  B->SetRelMode(relMto1);
  // The result follows the modes of the links on the way: 1 when both are one-to-many, 3 when the
  // upper link is many-to-one, 0 when it is disabled.
  EXPECT_EQ(A->FindMasterPath(C, Path), 3);
  B->SetRelMode(relDisable);
  EXPECT_EQ(A->FindMasterPath(C, Path), 0);
}

// Runs each relation test twice, once for each of the two servers, which is why some checks ask
// for IsBde.
INSTANTIATE_TEST_SUITE_P(Dbf, RelationDbf, ::testing::Values("dbf", "bde"));

} // namespace
