// TTable over the dBASE driver: tag order, key searches, ranges with partial keys,
// physical record numbers and hidden deleted records.
#include <gtest/gtest.h>

#include "db/db.h"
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
