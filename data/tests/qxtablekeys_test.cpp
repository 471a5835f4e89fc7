// A table's automatic numbers and duplicate-key check on DBF files through the
// engine driver: keys from a private copy, the table lock held until the post.
#include "data/qxautonum.h"
#include "data/qxdbmsg.h"
#include "data/qxtable.h"
#include "datatestutil.h"

using namespace qxdatatest;

namespace {

class TableKeys : public DataSetCase {
 protected:
  TQXTable* OpenOrders() {
    MakeOrders("ORDERS");
    {
      std::unique_ptr<TTable> T(new TTable(nullptr));
      T->SetDatabaseName(Db);
      T->SetTableName("ORDERS");
      T->SetExclusive(true);
      T->Open();
      T->Dbf().AddIndex({"NAME", "NAME"});
    }
    auto* T = NewObject<TQXTable>(Form);
    T->SetDataSetType(ServerName());
    T->SetDatabaseName(Db);
    T->SetTableName("ORDERS");
    if (!T->Active()) T->Open();
    T->SetIndexName("NAME");
    return T;
  }
  // Posts a new record; answers the refusal's text (empty when posted).
  std::string Insert(TQXTable* T, int Id, const std::string& Name) {
    try {
      T->Append();
      T->FieldByName("ID")->SetAsInteger(Id);
      if (!Name.empty()) T->FieldByName("NAME")->SetAsString(Name);
      T->Post();
      return T->State() == dsBrowse ? "" : "not posted";
    } catch (const Exception& E) {
      if (T->State() != dsBrowse) T->Cancel();
      return E.what();
    }
  }
  // Whether another user could lock the table now.
  bool OthersMayLock() {
    TTable Other(nullptr);
    Other.SetDatabaseName(Db);
    Other.SetTableName("ORDERS");
    Other.Open();
    bool Locked = Other.Dbf().LockTable(0);
    if (Locked) Other.Dbf().UnlockTable();
    return Locked;
  }
};

TEST_P(TableKeys, NumbersComeFromTheTableAndTheLockEndsWithThePost) {
  TQXTable* T = OpenOrders();
  Lang.On("'N'", [](TQXDataset*) { return TQXLangResult{'C', "N"}; });
  TQXAutoNumber& A = T->QXAutoNumber();
  A.SetFixedExp("'N'");
  A.SetIndexName("NAME");
  A.SetNumber(3);
  A.SetActive(true);
  EXPECT_TRUE(T->IsAutoNumberActive());
  EXPECT_EQ(Insert(T, 10, ""), "");
  EXPECT_EQ(T->FieldByName("NAME")->AsString(), "N001");
  EXPECT_TRUE(OthersMayLock());
  EXPECT_EQ(Insert(T, 11, ""), "");
  EXPECT_EQ(T->FieldByName("NAME")->AsString(), "N002");
  EXPECT_THROW(A.SetStart(5), Exception);
}

TEST_P(TableKeys, DuplicateKeysAreRefused) {
  TQXTable* T = OpenOrders();
  TQXRepeatCheck& R = T->QXRepeatCheck();
  R.SetIndexName("NAME");
  R.SetActive(true);
  EXPECT_EQ(Insert(T, 10, "bread"), DBMsg(30));
  EXPECT_TRUE(OthersMayLock());
  EXPECT_EQ(Insert(T, 11, "brea"), "");
  // An edit that keeps its key passes; one that takes another's key does not.
  ASSERT_TRUE(T->SeekKey("apple"));
  T->Edit();
  T->FieldByName("QTY")->SetAsInteger(99);
  T->Post();
  EXPECT_EQ(T->State(), dsBrowse);
  ASSERT_TRUE(T->SeekKey("apple"));
  T->Edit();
  T->FieldByName("NAME")->SetAsString("cheese");
  EXPECT_THROW(T->Post(), Exception);
  T->Cancel();
  EXPECT_TRUE(OthersMayLock());
}

INSTANTIATE_TEST_SUITE_P(Bde, TableKeys, ::testing::Values("bde"));

} // namespace
