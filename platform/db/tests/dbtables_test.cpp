// TTable over the dBASE driver: tag order, key searches, ranges with partial keys,
// physical record numbers and hidden deleted records.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "db/db.h"
#include "db/dbexpr.h"
#include "db/dbtables.h"
#include "dbtestutil.h"
#include "qx/testsupport.h"

namespace {

std::vector<std::string> Names(TTable& T) {
  std::vector<std::string> Out;
  for (T.First(); !T.Eof(); T.Next()) Out.push_back(T.FieldByName("NAME")->AsString());
  return Out;
}

} // namespace

TEST(DbTables, TagOrderKeysAndRanges) {
  qx::test::ScratchDir S;
  std::string Path = (S / "people");
  dbase::TDbfTable::Create(Path, 4, {{"NAME", 'C', 10, 0}, {"AGE", 'N', 3, 0}}, false);
  {
    dbase::TDbfTable D;
    D.Open(Path, true);
    for (auto [N, A] : {std::pair{"CLARK", "40"}, {"ADAMS", "30"}, {"BAKER", "20"}, {"BROWN", "50"}, {"ABEL", "60"}}) {
      std::string B = D.BlankRecord();
      D.SetFieldText(B, 0, N);
      D.SetFieldText(B, 1, A);
      D.Append(B);
    }
    D.AddIndex({"NAME", "NAME"});
    D.AddIndex({"AGE", "AGE", true});
    D.Delete(4); // BROWN
  }
  TTable T(nullptr);
  T.SetDatabaseName(S.Path());
  T.SetTableName("PEOPLE");
  T.Open();
  EXPECT_EQ(Names(T), (std::vector<std::string>{"CLARK", "ADAMS", "BAKER", "ABEL"}));
  T.SetIndexName("NAME");
  EXPECT_EQ(Names(T), (std::vector<std::string>{"ABEL", "ADAMS", "BAKER", "CLARK"}));
  EXPECT_TRUE(T.FindKey("BA"));
  EXPECT_EQ(T.FieldByName("NAME")->AsString(), "BAKER");
  EXPECT_EQ(T.RecNo(), 3);          // physical
  EXPECT_FALSE(T.FindKey("BROWN")); // deleted, hidden
  EXPECT_EQ(T.FieldByName("NAME")->AsString(), "BAKER");
  T.FindNearest("BZ");
  EXPECT_EQ(T.FieldByName("NAME")->AsString(), "CLARK");
  T.SetRange("A", "B");
  EXPECT_EQ(Names(T), (std::vector<std::string>{"ABEL", "ADAMS", "BAKER"}));
  T.SetRange("ABEL", "BAKER", true);
  EXPECT_EQ(Names(T), (std::vector<std::string>{"ADAMS"}));
  T.CancelRange();
  T.SetShowDeleted(true);
  EXPECT_EQ(Names(T), (std::vector<std::string>{"ABEL", "ADAMS", "BAKER", "BROWN", "CLARK"}));
  T.SetShowDeleted(false);
  T.SetIndexName("AGE");
  EXPECT_EQ(Names(T), (std::vector<std::string>{"ABEL", "CLARK", "ADAMS", "BAKER"}));
  // An edit that moves a key keeps the order; a bookmark is the record number.
  T.First();
  TBookmark Mark = T.GetBookmark();
  T.Edit();
  T.FieldByName("AGE")->SetAsInteger(10);
  T.Post();
  EXPECT_EQ(Names(T), (std::vector<std::string>{"CLARK", "ADAMS", "BAKER", "ABEL"}));
  T.GotoBookmark(Mark);
  EXPECT_EQ(T.FieldByName("NAME")->AsString(), "ABEL");
  EXPECT_EQ(T.RecNo(), 5);
  EXPECT_THROW(T.SetIndexName("NOPE"), EDatabaseError);
  T.Close();
  dbase::TDbfTable D;
  D.Open(Path);
  std::string B;
  D.ReadRecord(5, B);
  EXPECT_EQ(D.GetFieldText(B, 1), "10");
}

TEST(DbTables, KeyModeAndIndexFieldNames) {
  qx::test::ScratchDir S;
  std::string Path = (S / "staff");
  dbase::TDbfTable::Create(Path, 4, {{"DEPT", 'C', 4, 0}, {"NAME", 'C', 8, 0}, {"AGE", 'N', 3, 0}}, false);
  {
    dbase::TDbfTable D;
    D.Open(Path, true);
    for (auto [Dept, Name, Age] : {std::tuple{"SALE", "OTTO", "41"},
                                   {"ADM", "BERTA", "29"},
                                   {"SALE", "ANNA", "35"},
                                   {"ADM", "CARL", "52"},
                                   {"DEV", "EVA", "23"}}) {
      std::string B = D.BlankRecord();
      D.SetFieldText(B, 0, Dept);
      D.SetFieldText(B, 1, Name);
      D.SetFieldText(B, 2, Age);
      D.Append(B);
    }
    D.AddIndex({"AGE", "AGE"});
    D.AddIndex({"DEPTNAME", "DEPT+NAME"});
    D.AddIndex({"UNAME", "UPPER(NAME)"});
    D.AddIndex({"AGEPLUS", "AGE+1"});
  }
  TTable T(nullptr);
  T.SetDatabaseName(S.Path());
  T.SetTableName("staff");
  T.SetIndexFieldNames("dept;name"); // chosen when the table opens
  T.Open();
  EXPECT_EQ(T.IndexName(), "DEPTNAME");
  EXPECT_EQ(Names(T), (std::vector<std::string>{"BERTA", "CARL", "EVA", "ANNA", "OTTO"}));

  // Each case: the key fields set (empty = left unset), GotoKey's answer and the
  // record it stands on, then where GotoNearest goes.
  struct Case {
    const char *Dept, *Name;
    bool Found;
    const char *AtKey, *AtNearest;
  };
  for (const Case& C :
       {Case{"ADM", "CARL", true, "CARL", "CARL"},
        Case{"SALE", "", true, "ANNA", "ANNA"}, // partial key: the department only
        Case{"SALE", "AN", true, "ANNA", "ANNA"}, Case{"ADM", "DORA", false, "ANNA", "EVA"}, // not found: GotoKey stays
        Case{"ZZZ", "", false, "EVA", "OTTO"}}) { // past the end: the last record
    SCOPED_TRACE(std::string(C.Dept) + "/" + C.Name);
    T.SetKey();
    EXPECT_EQ(T.State(), dsSetKey);
    T.FieldByName("DEPT")->SetAsString(C.Dept);
    if (*C.Name) T.FieldByName("NAME")->SetAsString(C.Name);
    EXPECT_EQ(T.GotoKey(), C.Found);
    EXPECT_EQ(T.State(), dsBrowse);
    EXPECT_EQ(T.FieldByName("NAME")->AsString(), C.AtKey);
    T.EditKey(); // the same key again
    EXPECT_EQ(T.FieldByName("DEPT")->AsString(), C.Dept);
    T.GotoNearest();
    EXPECT_EQ(T.FieldByName("NAME")->AsString(), C.AtNearest);
  }

  // A numeric tag; Cancel leaves key mode without searching.
  T.SetIndexFieldNames("AGE");
  EXPECT_EQ(T.IndexName(), "AGE");
  T.SetKey();
  T.FieldByName("AGE")->SetAsInteger(35);
  EXPECT_TRUE(T.GotoKey());
  EXPECT_EQ(T.FieldByName("NAME")->AsString(), "ANNA");
  T.SetKey();
  T.FieldByName("AGE")->SetAsInteger(30);
  T.GotoNearest();
  EXPECT_EQ(T.FieldByName("NAME")->AsString(), "ANNA");
  T.SetKey();
  T.FieldByName("AGE")->SetAsInteger(52);
  T.Cancel();
  EXPECT_EQ(T.State(), dsBrowse);
  EXPECT_EQ(T.FieldByName("NAME")->AsString(), "ANNA");

  // Field lists no tag is made of, and a tag whose key is no field list.
  EXPECT_THROW(T.SetIndexFieldNames("NAME;DEPT"), EDatabaseError);
  EXPECT_THROW(T.SetIndexFieldNames("NOPE"), EDatabaseError);
  EXPECT_EQ(T.IndexName(), "AGE");
  T.SetIndexName("UNAME");
  EXPECT_EQ(T.IndexFieldNames(), "");

  // Expression tags: the key is the tag's expression over the key's fields (a
  // character key without its trailing blanks, so a shorter one is a prefix).
  struct TExprCase {
    const char* Name;
    bool Found;
    const char* AtNearest;
  };
  for (const TExprCase& C :
       {TExprCase{"anna", true, "ANNA"}, {"car", true, "CARL"}, {"bz", false, "CARL"}, {"zz", false, "OTTO"}}) {
    SCOPED_TRACE(C.Name);
    T.First();
    T.SetKey();
    T.FieldByName("NAME")->SetAsString(C.Name);
    EXPECT_EQ(T.GotoKey(), C.Found);
    EXPECT_EQ(T.FieldByName("NAME")->AsString(), C.Found ? C.AtNearest : "ANNA"); // stays on the first
    T.EditKey();
    T.GotoNearest();
    EXPECT_EQ(T.FieldByName("NAME")->AsString(), C.AtNearest);
  }
  T.SetIndexName("AGEPLUS");
  T.SetKey();
  T.FieldByName("AGE")->SetAsInteger(35);
  EXPECT_TRUE(T.GotoKey());
  EXPECT_EQ(T.FieldByName("NAME")->AsString(), "ANNA");
  T.SetKey();
  T.FieldByName("AGE")->SetAsInteger(36);
  EXPECT_FALSE(T.GotoKey());
}

// Cached updates stay out of the file until applied; applying writes records,
// memos and keys as a direct edit would.
TEST(DbTables, CachedUpdatesReachTheFileOnlyWhenApplied) {
  qx::test::ScratchDir S;
  std::string Path = (S / "cache");
  dbase::TDbfTable::Create(Path, 4, {{"NAME", 'C', 10, 0}, {"NOTE", 'M', 10, 0}}, false);
  {
    dbase::TDbfTable D;
    D.Open(Path, true);
    for (const char* N : {"ann", "bob", "cy"}) {
      std::string B = D.BlankRecord();
      D.SetFieldText(B, 0, N);
      D.SetFieldText(B, 1, std::string("note ") + N);
      D.Append(B);
    }
    D.AddIndex({"UNAME", "UPPER(NAME)"});
  }
  auto File = [&] {
    dbase::TDbfTable D;
    D.Open(Path, false, true);
    std::string Out, B;
    int G = D.TagIndex("UNAME");
    for (uint32_t R = D.TagFirst(G); R; R = D.TagNext(G)) {
      D.ReadRecord(R, B);
      Out += std::to_string(R) + (D.IsDeleted(B) ? "*" : "") + D.GetFieldText(B, 0) + ":" + D.GetFieldText(B, 1) + " ";
    }
    return Out;
  };
  const std::string Before = File();
  TTable T(nullptr);
  T.SetDatabaseName(S.Path());
  T.SetTableName("cache");
  T.Open();
  T.SetCachedUpdates(true);
  auto Change = [&] {
    ASSERT_TRUE(T.Locate("NAME", "bob", {}));
    T.Edit();
    T.FieldByName("NAME")->SetAsString("Zed");
    T.FieldByName("NOTE")->SetAsString("note changed");
    T.Post();
    EXPECT_EQ(T.FieldByName("NAME")->OldValue().AsString(), "bob");
    EXPECT_EQ(T.UpdateStatus(), usModified);
    T.AppendRecord({"dee", "note dee"});
    EXPECT_EQ(T.RecNo(), -1); // not in the file yet
    ASSERT_TRUE(T.Locate("NAME", "ann", {}));
    T.Delete();
    EXPECT_EQ(T.RecordCount(), 3);
    EXPECT_EQ(File(), Before);
  };
  Change();
  T.CancelUpdates();
  EXPECT_EQ(File(), Before);
  EXPECT_TRUE(T.Locate("NAME", "bob", {}));
  EXPECT_EQ(T.FieldByName("NOTE")->AsString(), "note bob");

  Change();
  T.ApplyUpdates();
  T.CommitUpdates();
  EXPECT_FALSE(T.UpdatesPending());
  EXPECT_EQ(File(), "1*ann:note ann 3cy:note cy 4dee:note dee 2Zed:note changed ");
  ASSERT_TRUE(T.Locate("NAME", "dee", {}));
  EXPECT_EQ(T.RecNo(), 4);
  EXPECT_EQ(T.UpdateStatus(), usUnmodified);
  T.SetIndexName("UNAME");
  EXPECT_TRUE(T.FindKey("ZED"));
  T.SetCachedUpdates(false);
  T.Refresh();
  EXPECT_EQ(T.RecordCount(), 3);
}

// Appends, deletes and edits move records in the view: every bookmark and record
// number must still land on its own record, wherever it now stands.
TEST(DbTables, BookmarksFollowRecordsAsTheViewChanges) {
  qx::test::ScratchDir S;
  std::string Path = (S / "moves");
  dbase::TDbfTable::Create(Path, 4, {{"NAME", 'C', 10, 0}}, false);
  TTable T(nullptr);
  T.SetDatabaseName(S.Path());
  T.SetTableName("MOVES");
  T.Open();
  std::vector<std::pair<TBookmark, std::string>> Marks;
  auto Add = [&](const std::string& Name) {
    T.Append();
    T.FieldByName("NAME")->SetAsString(Name);
    T.Post();
    Marks.push_back({T.GetBookmark(), Name});
  };
  for (const char* N : {"E", "C", "A", "D"}) Add(N);
  // Drop the second record: those after it move up one place.
  ASSERT_TRUE(T.BookmarkValid(Marks[1].first));
  T.GotoBookmark(Marks[1].first);
  T.Delete();
  EXPECT_FALSE(T.BookmarkValid(Marks[1].first));
  Marks.erase(Marks.begin() + 1);
  Add("B");
  T.SetRecNo(1);
  T.Insert();
  T.FieldByName("NAME")->SetAsString("F");
  T.Post();
  Marks.push_back({T.GetBookmark(), "F"});
  for (auto& [Mark, Name] : Marks) {
    ASSERT_TRUE(T.BookmarkValid(Mark)) << Name;
    T.GotoBookmark(Mark);
    EXPECT_EQ(T.FieldByName("NAME")->AsString(), Name);
  }
  T.SetRecNo(4);
  EXPECT_EQ(T.FieldByName("NAME")->AsString(), "D");
}

// Numbers posted through a TTable are stored as the field's text formatting
// (width, decimals, half away from zero) writes them, and read back as that
// text's value: the direct digit paths agree with the general conversion,
// including what they leave to it.
// Character fields read straight from their stored bytes give what the
// general text conversion gives: trailing blanks dropped, cut at a NUL,
// leading blanks kept, text outside ASCII through the code page.
TEST(DbTables, TextsReadAsTheirFieldText) {
  qx::test::ScratchDir S;
  std::string Path = (S / "texts");
  dbase::TDbfTable::Create(Path, 4, {{"NAME", 'C', 8, 0}, {"ID", 'N', 4, 0}}, false);
  using namespace std::string_literals;
  const std::string Stored[] = {"ab      "s, "ab  \0cd "s,   "  lead  "s,  "        "s,
                                "abcdefgh"s, "caf\xe9    "s, "\0bc     "s, "a\tb     "s};
  dbase::TDbfTable D;
  D.Open(Path);
  for (const std::string& Text : Stored) {
    std::string Raw = D.BlankRecord();
    Raw.replace(1, 8, Text);
    D.Append(Raw);
  }
  D.Flush();
  TTable T(nullptr);
  T.SetDatabaseName(S.Path());
  T.SetTableName("TEXTS");
  T.Open();
  for (uint32_t R = 1; R <= D.RecordCount(); ++R) {
    SCOPED_TRACE(R);
    std::string Raw;
    D.ReadRecord(R, Raw);
    T.SetRecNo(int(R));
    TField* F = T.FieldByName("NAME");
    std::string Want = D.GetFieldText(Raw, 0);
    EXPECT_EQ(F->AsString(), Want);
    EXPECT_EQ(F->IsNull(), Want.empty());
  }
  EXPECT_EQ(T.FieldByName("NAME")->AsString(), "a\tb");
  T.SetRecNo(2);
  EXPECT_EQ(T.FieldByName("NAME")->AsString(), "ab  ");
}

TEST(DbTables, NumbersStoreAndReadAsTheirFieldText) {
  qx::test::ScratchDir S;
  std::string Path = (S / "nums");
  dbase::TDbfTable::Create(Path, 4, {{"AMOUNT", 'N', 10, 2}, {"QTY", 'N', 8, 0}, {"RATE", 'F', 20, 6}}, false);
  struct Case {
    double Amount, Qty, Rate;
  };
  const Case Cases[] = {
      {0, 0, 0},
      {2.675, 12345678, 0.1 + 0.2},
      {1.005, -1234567, -1e-7},
      {-0.001, 1, 12345678.0123455},
      {-99.995, -7, 1e-6},
      {1234567.8949, 99999999, -98765432109.5},
      {0.125, 3, 123456.0000005},
  };
  {
    TTable T(nullptr);
    T.SetDatabaseName(S.Path());
    T.SetTableName("NUMS");
    T.Open();
    for (const Case& C : Cases) {
      T.Append();
      T.FieldByName("AMOUNT")->SetAsFloat(C.Amount);
      T.FieldByName("QTY")->SetAsFloat(C.Qty);
      T.FieldByName("RATE")->SetAsFloat(C.Rate);
      T.Post();
    }
  }
  dbase::TDbfTable D;
  D.Open(Path);
  ASSERT_EQ(D.RecordCount(), std::size(Cases));
  auto Stored = [](double V, int Size, int Decimals) {
    char Text[64];
    snprintf(Text, sizeof Text, "%*.*f", Size, Decimals, dbase::RoundHalfAway(V, Decimals));
    return std::string(Text);
  };
  TTable T(nullptr);
  T.SetDatabaseName(S.Path());
  T.SetTableName("NUMS");
  T.Open();
  for (uint32_t R = 1; R <= D.RecordCount(); ++R) {
    SCOPED_TRACE(R);
    const Case& C = Cases[R - 1];
    std::string Raw;
    D.ReadRecord(R, Raw);
    EXPECT_EQ(Raw.substr(1, 10), Stored(C.Amount, 10, 2));
    EXPECT_EQ(Raw.substr(11, 8), Stored(C.Qty, 8, 0));
    EXPECT_EQ(Raw.substr(19, 20), Stored(C.Rate, 20, 6));
    T.SetRecNo(int(R));
    EXPECT_EQ(T.FieldByName("AMOUNT")->AsFloat(), std::strtod(Raw.substr(1, 10).c_str(), nullptr));
    EXPECT_EQ(T.FieldByName("QTY")->AsFloat(), std::strtod(Raw.substr(11, 8).c_str(), nullptr));
    EXPECT_EQ(T.FieldByName("RATE")->AsFloat(), std::strtod(Raw.substr(19, 20).c_str(), nullptr));
  }
  // A value that does not fit is refused, as before.
  T.Append();
  T.FieldByName("AMOUNT")->SetAsFloat(123456789.5);
  EXPECT_THROW(T.Post(), EDatabaseError);
  T.Cancel();
}

// After a post the table shows the record as the file holds it (the values are
// taken from the bytes just written, not read again), with a tag, a filter or
// neither; and only an exclusive, writable table that stands on a record
// unchanged says a move there would read nothing new.
TEST(DbTables, APostShowsTheRecordAsStored) {
  qx::test::ScratchDir S;
  std::string Path = (S / "stored");
  dbase::TDbfTable::Create(Path, 4, {{"NAME", 'C', 6, 0}, {"AMOUNT", 'N', 8, 2}, {"DAY", 'D', 8, 0}}, false);
  // What the table showed after each post, by record number, compared with the
  // file once the table is closed (an exclusive table admits no second reader).
  std::map<int, std::pair<std::string, double>> Shown;
  auto Check = [&](TTable& T, const std::string& Name, double Amount) {
    EXPECT_EQ(T.FieldByName("NAME")->AsString(), Name);
    EXPECT_EQ(T.FieldByName("AMOUNT")->AsFloat(), Amount);
    EXPECT_EQ(T.FieldByName("DAY")->AsDateTime(), EncodeDate(2024, 2, 29));
    Shown[T.RecNo()] = {Name, Amount};
  };
  auto CompareWithFile = [&] {
    TTable Fresh(nullptr);
    Fresh.SetDatabaseName(S.Path());
    Fresh.SetTableName("STORED");
    Fresh.Open();
    for (auto& [R, V] : Shown) {
      SCOPED_TRACE(R);
      Fresh.SetRecNo(R);
      EXPECT_EQ(Fresh.FieldByName("NAME")->AsString(), V.first);
      EXPECT_EQ(Fresh.FieldByName("AMOUNT")->AsFloat(), V.second);
    }
  };
  struct Mode {
    bool Exclusive, Filtered;
  };
  for (Mode M : {Mode{true, false}, Mode{false, false}, Mode{true, true}}) {
    SCOPED_TRACE(testing::Message() << "exclusive " << M.Exclusive << " filtered " << M.Filtered);
    TTable T(nullptr);
    T.SetDatabaseName(S.Path());
    T.SetTableName("STORED");
    T.SetExclusive(M.Exclusive);
    if (M.Filtered) {
      T.SetFilter("AMOUNT > 0");
      T.SetFiltered(true);
    }
    T.Open();
    T.Append();
    T.FieldByName("NAME")->SetAsString("ab");
    T.FieldByName("AMOUNT")->SetAsFloat(2.675);
    T.FieldByName("DAY")->SetAsDateTime(EncodeDate(2024, 2, 29));
    T.Post();
    Check(T, "ab", 2.68);
    TBookmark Mark = T.GetBookmark();
    EXPECT_EQ(T.StandsOnUnchanged(Mark), M.Exclusive && !M.Filtered);
    T.Edit();
    T.FieldByName("AMOUNT")->SetAsFloat(-1.005);
    T.FieldByName("NAME")->SetAsString("xyz");
    if (M.Filtered) {
      // The record leaves the filter: the post moves off it.
      const int Left = T.RecNo();
      T.Post();
      EXPECT_NE(T.FieldByName("NAME")->AsString(), "xyz");
      T.Close();
      Shown[Left] = {"xyz", -1.01};
      CompareWithFile();
      continue;
    }
    T.Post();
    Check(T, "xyz", -1.01);
    EXPECT_FALSE(T.StandsOnUnchanged(TBookmark()));
    T.Append();
    T.FieldByName("NAME")->SetAsString("next");
    T.FieldByName("AMOUNT")->SetAsFloat(1);
    T.Post();
    EXPECT_FALSE(T.StandsOnUnchanged(Mark));
    EXPECT_EQ(T.StandsOnUnchanged(T.GetBookmark()), M.Exclusive);
    T.GotoBookmark(Mark);
    Check(T, "xyz", -1.01);
    T.Close();
    CompareWithFile();
  }
}

// A post rewrites only the fields that changed: another field keeps its stored
// bytes even where they are not in the form this table would write them, while
// the table shows every value as the file holds it, also after a second edit of
// the same record and when another table changed the record in between.
TEST(DbTables, APostRewritesOnlyTheFieldsThatChanged) {
  qx::test::ScratchDir S;
  std::string Path = (S / "partial");
  dbase::TDbfTable::Create(Path, 4, {{"NAME", 'C', 6, 0}, {"AMOUNT", 'N', 8, 2}, {"QTY", 'N', 4, 0}}, false);
  {
    // QTY written flush left, as some programs store numbers.
    dbase::TDbfTable D;
    D.Open(Path, true);
    std::string B = D.BlankRecord();
    std::memcpy(&B[1], "ab    ", 6);
    std::memcpy(&B[7], "    1.50", 8);
    std::memcpy(&B[15], "7   ", 4);
    D.Append(B);
  }
  auto Stored = [&](int Field) {
    dbase::TDbfTable D;
    D.Open(Path, false, true);
    std::string B;
    D.ReadRecord(1, B);
    static const int Off[] = {1, 7, 15}, Len[] = {6, 8, 4};
    return B.substr(Off[Field], Len[Field]);
  };
  for (bool Exclusive : {true, false}) {
    SCOPED_TRACE(Exclusive ? "exclusive" : "shared");
    TTable T(nullptr);
    T.SetDatabaseName(S.Path());
    T.SetTableName("PARTIAL");
    T.SetExclusive(Exclusive);
    T.Open();
    T.Edit();
    T.FieldByName("AMOUNT")->SetAsFloat(-1.005);
    T.Post();
    EXPECT_EQ(T.FieldByName("AMOUNT")->AsFloat(), -1.01);
    EXPECT_EQ(T.FieldByName("QTY")->AsInteger(), 7);
    EXPECT_EQ(T.FieldByName("NAME")->AsString(), "ab");
    // The same record again: the field written before stays as now stored.
    T.Edit();
    T.FieldByName("NAME")->SetAsString("xyz");
    T.FieldByName("QTY")->SetAsInteger(7); // the same value: bytes kept
    T.Post();
    EXPECT_EQ(T.FieldByName("NAME")->AsString(), "xyz");
    EXPECT_EQ(T.FieldByName("AMOUNT")->AsFloat(), -1.01);
    T.Close();
    EXPECT_EQ(Stored(0), "xyz   ");
    EXPECT_EQ(Stored(1), "   -1.01");
    EXPECT_EQ(Stored(2), "7   ");
    // Put the record back as it started for the next round.
    dbase::TDbfTable D;
    D.Open(Path, true);
    std::string B;
    D.ReadRecord(1, B);
    std::memcpy(&B[1], "ab    ", 6);
    std::memcpy(&B[7], "    1.50", 8);
    D.Update(1, B);
  }
  // Another table changes the record between this one's read and its post: the
  // post writes every field from its buffer, as the file then holds and shows.
  TTable A(nullptr), B(nullptr);
  for (TTable* T : {&A, &B}) {
    T->SetDatabaseName(S.Path());
    T->SetTableName("PARTIAL");
    T->Open();
  }
  B.Edit();
  B.FieldByName("QTY")->SetAsInteger(9);
  B.Post();
  A.Edit();
  A.FieldByName("AMOUNT")->SetAsFloat(2);
  A.Post();
  EXPECT_EQ(A.FieldByName("QTY")->AsInteger(), 7);
  EXPECT_EQ(Stored(2), "   7");
  EXPECT_EQ(Stored(1), "    2.00");
  B.Refresh();
  EXPECT_EQ(B.FieldByName("QTY")->AsInteger(), 7);
}

// HoldsFieldData says whether a write would leave the edited or inserted record
// as it is: the same bytes, or an empty field asked to be empty; outside those
// states it never claims so.
TEST(DbTables, HoldsFieldDataTellsAWriteThatChangesNothing) {
  qx::test::ScratchDir S;
  std::string Path = (S / "holds");
  dbase::TDbfTable::Create(Path, 4, {{"NAME", 'C', 6, 0}, {"AMOUNT", 'N', 8, 2}}, false);
  TTable T(nullptr);
  T.SetDatabaseName(S.Path());
  T.SetTableName("HOLDS");
  T.Open();
  TField* Name = T.FieldByName("NAME");
  TField* Amount = T.FieldByName("AMOUNT");
  double One = 1.5, Two = 2;
  EXPECT_FALSE(T.HoldsFieldData(Amount, nullptr)); // not editing
  T.Append();
  EXPECT_TRUE(T.HoldsFieldData(Amount, nullptr));
  EXPECT_FALSE(T.HoldsFieldData(Amount, &One));
  Amount->SetAsFloat(One);
  Name->SetAsString("ab");
  EXPECT_TRUE(T.HoldsFieldData(Amount, &One));
  EXPECT_FALSE(T.HoldsFieldData(Amount, &Two));
  EXPECT_FALSE(T.HoldsFieldData(Amount, nullptr));
  T.Post();
  EXPECT_FALSE(T.HoldsFieldData(Amount, &One)); // browsing again
  T.Edit();
  std::vector<char> Text(Name->GetDataSize());
  ASSERT_TRUE(Name->GetData(Text.data()));
  EXPECT_TRUE(T.HoldsFieldData(Name, Text.data()));
  Text[1] = 'x';
  EXPECT_FALSE(T.HoldsFieldData(Name, Text.data()));
  Amount->Clear();
  EXPECT_TRUE(T.HoldsFieldData(Amount, nullptr));
  T.Cancel();
}

// In natural order the table shows every record but the deleted ones, also
// across the blocks its deletion marks are read in (a record of 61 bytes: 1,074
// records to a block), and every record when deleted ones are shown.
TEST(DbTables, NaturalOrderHidesTheDeletedRecordsOfEveryBlock) {
  qx::test::ScratchDir S;
  std::string Path = (S / "blocks");
  dbase::TDbfTable::Create(Path, 4, {{"NAME", 'C', 60, 0}}, false);
  const uint32_t N = 2500;
  std::vector<uint32_t> Shown;
  {
    dbase::TDbfTable D;
    D.Open(Path, true);
    for (uint32_t R = 1; R <= N; ++R) D.Append(D.BlankRecord());
    for (uint32_t R = 1; R <= N; ++R) {
      bool Deleted = R % 7 == 0 || R == 1 || R == 1074 || R == 1075 || R == 2148 || R == N;
      if (Deleted)
        D.Delete(R);
      else
        Shown.push_back(R);
    }
    D.Flush();
  }
  TTable T(nullptr);
  T.SetDatabaseName(S.Path());
  T.SetTableName("BLOCKS");
  T.Open();
  std::vector<uint32_t> Seen;
  for (T.First(); !T.Eof(); T.Next()) Seen.push_back((uint32_t)T.RecNo());
  EXPECT_EQ(Seen, Shown);
  T.SetShowDeleted(true);
  EXPECT_EQ(T.RecordCount(), (int)N);
}

// Texts and empty fields a post writes are stored as the field's general text
// conversion stores them: cut to the field, padded with blanks, non-ASCII text
// in the table's code page, an empty field of any kind as blanks.
TEST(DbTables, TextsAndEmptyFieldsStoreAsTheirFieldText) {
  qx::test::ScratchDir S;
  std::string Path = (S / "stores");
  dbase::TDbfTable::Create(Path, 4,
                           {{"NAME", 'C', 6, 0}, {"AMOUNT", 'N', 8, 2}, {"DAY", 'D', 8, 0}, {"OK", 'L', 1, 0}},
                           false);
  const std::string Texts[] = {"", "ab", "abcdef", "abcdefgh", "caf\xc3\xa9", " lead"};
  {
    TTable T(nullptr);
    T.SetDatabaseName(S.Path());
    T.SetTableName("STORES");
    T.Open();
    for (const std::string& Text : Texts) {
      T.Append();
      if (!Text.empty()) T.FieldByName("NAME")->SetAsString(Text);
      T.Post();
    }
    // An edit that empties a field stores blanks again.
    T.First();
    T.Edit();
    T.FieldByName("AMOUNT")->SetAsFloat(1.5);
    T.Post();
    T.Edit();
    T.FieldByName("AMOUNT")->Clear();
    T.Post();
  }
  dbase::TDbfTable D;
  D.Open(Path);
  ASSERT_EQ(D.RecordCount(), std::size(Texts));
  for (uint32_t R = 1; R <= D.RecordCount(); ++R) {
    SCOPED_TRACE(R);
    std::string Raw, Want = D.BlankRecord();
    D.SetFieldText(Want, 0, Texts[R - 1]);
    D.ReadRecord(R, Raw);
    EXPECT_EQ(Raw.substr(1, 6), Want.substr(1, 6));
    EXPECT_EQ(Raw.substr(7), std::string(8 + 8, ' ') + " ");
  }
}
