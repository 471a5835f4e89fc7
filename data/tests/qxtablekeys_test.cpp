// A table's automatic numbers and duplicate-key check on DBF files through the
// engine driver: keys from a private copy, the table lock held until the post.
#include "data/qxautonum.h"
#include "data/qxdbmsg.h"
#include "data/qxtable.h"
#include "data/qxtrans.h"
#include "db/dbf.h"
#include "rtl/filer.h"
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

// Another user holding the table: the check cannot see every key, and says why.
TEST_P(TableKeys, AKeyLockThatCannotBeHadSaysSo) {
  TQXTable* T = OpenOrders();
  TQXRepeatCheck& R = T->QXRepeatCheck();
  R.SetIndexName("NAME");
  R.SetActive(true);
  TTable Other(nullptr);
  Other.SetDatabaseName(Db);
  Other.SetTableName("ORDERS");
  Other.Open();
  ASSERT_TRUE(Other.Dbf().LockTable(0));
  EXPECT_EQ(Insert(T, 12, "figs"), "The table is locked by another user.");
  Other.Dbf().UnlockTable();
  EXPECT_EQ(Insert(T, 12, "figs"), "");
}

// Settings taken over from another table: the auto number and the check act at the next post.
TEST_P(TableKeys, SettingsTakenOverFromAnotherTable) {
  TQXTable* T = OpenOrders();
  Lang.On("'N'", [](TQXDataset*) { return TQXLangResult{'C', "N"}; });
  auto* Source = NewObject<TQXTable>(Form);
  TQXAutoNumber& A = Source->QXAutoNumber();
  A.SetFixedExp("'N'");
  A.SetIndexName("NAME");
  A.SetNumber(3);
  A.SetStart(7);
  A.SetGap(2);
  A.SetActive(true);
  T->SetQXAutoNumber(A);
  const TQXAutoNumber& Got = T->QXAutoNumber();
  EXPECT_TRUE(T->IsAutoNumberActive());
  EXPECT_EQ(Got.IndexName(), "NAME");
  EXPECT_EQ(Got.FixedExp().Source(), "'N'");
  EXPECT_EQ(Insert(T, 10, ""), "");
  EXPECT_EQ(T->FieldByName("NAME")->AsString(), "N007");
  EXPECT_EQ(Insert(T, 11, ""), "");
  EXPECT_EQ(T->FieldByName("NAME")->AsString(), "N009");
  // An active auto number keeps its settings.
  A.SetActive(false);
  A.SetStart(100);
  try {
    T->SetQXAutoNumber(A);
    ADD_FAILURE() << "settings changed while active";
  } catch (const Exception& E) { EXPECT_EQ(std::string(E.what()), DBMsg(32)); }
  EXPECT_EQ(Got.Start(), 7);
  EXPECT_TRUE(T->IsAutoNumberActive());

  // Settings that turn the numbering off, then the duplicate check from the other table.
  T->QXAutoNumber().SetActive(false);
  T->SetQXAutoNumber(A);
  EXPECT_FALSE(T->IsAutoNumberActive());
  EXPECT_EQ(Got.Start(), 100);
  TQXRepeatCheck& R = Source->QXRepeatCheck();
  R.SetIndexName("NAME");
  R.SetAllNonEmpty(true);
  R.SetActive(true);
  T->SetQXRepeatCheck(R);
  EXPECT_TRUE(T->IsRepeatCheckActive());
  EXPECT_TRUE(T->QXRepeatCheck().AllNonEmpty());
  EXPECT_EQ(Insert(T, 12, "bread"), DBMsg(30));
  EXPECT_EQ(Insert(T, 13, "N007"), DBMsg(30));
  EXPECT_EQ(Insert(T, 14, "rye"), "");
}

// Both travel with the table's form text: the duplicate check under QXDuplicateCheck only, and the
// settings come back active although Active is read before the text it needs.
TEST_P(TableKeys, AutoNumberAndDuplicateCheckTravelWithTheForm) {
  Lang.On("'N'", [](TQXDataset*) { return TQXLangResult{'C', "N"}; });
  auto* T = NewObject<TQXTable>(Form);
  T->SetName("Orders");
  TQXAutoNumber& A = T->QXAutoNumber();
  A.SetFixedExp("'N'");
  A.SetIndexName("NAME");
  A.SetNumber(3);
  A.SetStart(7);
  A.SetGap(2);
  A.SetActive(true);
  TQXRepeatCheck& R = T->QXRepeatCheck();
  R.SetIndexName("ID");
  R.SetAllNonEmpty(true);
  R.SetActive(true);

  TMemoryStream S;
  WriteComponentToStream(&S, T);
  S.SetPosition(0);
  TStringStream Text;
  ObjectBinaryToText(&S, &Text);
  const std::string& Out = Text.DataString();
  EXPECT_NE(std::string::npos, Out.find("QXDuplicateCheck.Active")) << Out;
  EXPECT_NE(std::string::npos, Out.find("QXAutoNumber.FixedExp.Source")) << Out;
  EXPECT_EQ(std::string::npos, Out.find("QXRepeatCheck")) << Out;
  EXPECT_EQ(std::string::npos, Out.find("AllowSingleEmpty")) << Out;

  S.SetPosition(0);
  auto* BT = NewObject<TQXTable>(nullptr);
  ReadComponentFromStream(&S, BT);
  const TQXAutoNumber& BA = BT->QXAutoNumber();
  EXPECT_TRUE(BT->IsAutoNumberActive());
  EXPECT_EQ(BA.FixedExp().Source(), "'N'");
  EXPECT_EQ(BA.IndexName(), "NAME");
  EXPECT_EQ(BA.Number(), 3);
  EXPECT_EQ(BA.Start(), 7);
  EXPECT_EQ(BA.Gap(), 2);
  EXPECT_TRUE(BT->IsRepeatCheckActive());
  EXPECT_EQ(BT->QXRepeatCheck().IndexName(), "ID");
  EXPECT_TRUE(BT->QXRepeatCheck().AllNonEmpty());
  // Loaded settings are guarded again: an active auto number refuses a change.
  EXPECT_THROW(BT->QXAutoNumber().SetStart(1), Exception);
  BT->Free();

  // Defaults are not written; a write to AllowSingleEmpty sets the same flag as AllNonEmpty.
  auto* Plain = NewObject<TQXTable>(Form);
  TMemoryStream P;
  WriteComponentToStream(&P, Plain);
  P.SetPosition(0);
  TStringStream PlainText;
  ObjectBinaryToText(&P, &PlainText);
  EXPECT_EQ(std::string::npos, PlainText.DataString().find("QXAutoNumber")) << PlainText.DataString();
  EXPECT_EQ(std::string::npos, PlainText.DataString().find("QXDuplicateCheck")) << PlainText.DataString();
  SetOrdProp(Plain->GetQXRepeatCheck(), GetPropInfo(Plain->GetQXRepeatCheck(), "AllowSingleEmpty"), 1);
  EXPECT_TRUE(Plain->QXRepeatCheck().AllNonEmpty());
}

INSTANTIATE_TEST_SUITE_P(Bde, TableKeys, ::testing::Values("bde"));

} // namespace

// Table transactions between two tables of the family.
namespace {

class TableTrans : public DataSetCase {
 protected:
  TQXTable* Make(const std::string& Name) {
    dbase::TDbfTable::Create(Db + "/" + Name + ".dbf", 4, {{"ITEM", 'C', 4}, {"QTY", 'N', 8, 0}}, true);
    {
      dbase::TDbfTable D;
      D.Open(Db + "/" + Name + ".dbf", true);
      D.AddIndex({"ITEM", "ITEM"});
    }
    auto* T = NewObject<TQXTable>(Form);
    T->SetDataSetType(ServerName());
    T->SetDatabaseName(Db);
    T->SetTableName(Name);
    if (!T->Active()) T->Open();
    T->SetIndexName("ITEM");
    return T;
  }
  double QtyOf(TQXTable* T, const std::string& Item) {
    return T->SeekKey(Item) ? T->FieldByName("QTY")->AsFloat() : -1;
  }
};

TEST_P(TableTrans, StockFollowsTheLines) {
  Lang.On("QTY", [](TQXDataset* D) { return TQXLangResult{'N', D->FieldByName("QTY")->AsString()}; });
  TQXTable* Stock = Make("STOCK");
  TQXTable* Lines = Make("LINES");
  for (const char* K : {"A", "B"}) {
    Stock->Append();
    Stock->FieldByName("ITEM")->SetAsString(K);
    Stock->FieldByName("QTY")->SetAsInteger(100);
    Stock->Post();
  }
  auto* T = new TQXTransAction(Form);
  T->SetSourceTable(Lines);
  T->SetTargetTable(Stock);
  T->SourceExp = "QTY";
  T->SetSeekFieldNames({"ITEM"});
  T->TargetField = "QTY";
  T->TransActionMode = tmDec;
  Lines->Append();
  Lines->FieldByName("ITEM")->SetAsString("A");
  Lines->FieldByName("QTY")->SetAsInteger(5);
  Lines->Post();
  EXPECT_EQ(QtyOf(Stock, "A"), 95);
  Lines->Edit();
  Lines->FieldByName("QTY")->SetAsInteger(7);
  Lines->Post();
  EXPECT_EQ(QtyOf(Stock, "A"), 93);
  Lines->Edit();
  Lines->FieldByName("ITEM")->SetAsString("B");
  Lines->Post();
  EXPECT_EQ(QtyOf(Stock, "A"), 100);
  EXPECT_EQ(QtyOf(Stock, "B"), 93);
  Lines->Delete();
  EXPECT_EQ(QtyOf(Stock, "B"), 100);
  // A line for an item the stock does not hold is refused and changes nothing.
  Lines->Append();
  Lines->FieldByName("ITEM")->SetAsString("Z");
  Lines->FieldByName("QTY")->SetAsInteger(1);
  EXPECT_THROW(Lines->Post(), Exception);
  EXPECT_EQ(QtyOf(Stock, "A"), 100);
  EXPECT_EQ(QtyOf(Stock, "Z"), -1);
  if (Lines->State() != dsBrowse) Lines->Cancel();
  // A source expression without a value updates nothing and says nothing.
  T->SourceExp = "NOVALUE";
  Lines->Append();
  Lines->FieldByName("ITEM")->SetAsString("A");
  Lines->FieldByName("QTY")->SetAsInteger(3);
  EXPECT_NO_THROW(Lines->Post());
  EXPECT_EQ(Lines->State(), dsBrowse);
  EXPECT_EQ(QtyOf(Stock, "A"), 100);
  delete T;
  EXPECT_TRUE(Lines->SourceTransActions().empty());
  EXPECT_TRUE(Stock->TargetTransActions().empty());
}

// Who hears of a table's index change, and in which order.
struct TIndexHeard : TObject {
  std::vector<std::string> Heard;
  void Transaction(TObject* Sender) { Heard.push_back("trans " + static_cast<TComponent*>(Sender)->Name()); }
  void Relation(TObject* Sender) { Heard.push_back("relation " + static_cast<TComponent*>(Sender)->Name()); }
};

TEST_P(TableTrans, IndexChangesAreAnnounced) {
  TQXTable* Stock = Make("STOCK");
  TQXTable* Lines = Make("LINES");
  TIndexHeard Log;
  auto* T = new TQXTransAction(Form);
  T->SetName("Trans");
  T->SetSourceTable(Lines);
  T->SetTargetTable(Stock);
  T->OnPassiveIndexChange = TNotifyEvent::Bind<&TIndexHeard::Transaction>(&Log);
  Stock->OnIndexChange = [&](TObject* Sender) {
    Log.Heard.push_back("table " + static_cast<TComponent*>(Sender)->Name());
  };
  auto* R = new TQXRelation(Form);
  R->SetName("Link");
  R->SetSelfTable(Lines);
  R->SetRelTable(Stock);
  R->OnSlaveInDexChange = TNotifyEvent::Bind<&TIndexHeard::Relation>(&Log);
  Stock->SetName("Stock");
  Lines->SetName("Lines");
  Log.Heard.clear();
  // The same index again is announced too; the source table's changes are not the target's.
  Stock->SetIndexName("ITEM");
  Lines->SetIndexName("");
  EXPECT_EQ(Log.Heard, (std::vector<std::string>{"trans Trans", "relation Link", "table Stock"}));
  // Without an index the transaction can no longer seek the target: it is told once more and let go.
  Log.Heard.clear();
  Stock->SetIndexName("");
  Stock->SetIndexName("ITEM");
  EXPECT_EQ(Log.Heard,
            (std::vector<std::string>{"trans Trans", "relation Link", "table Stock", "relation Link", "table Stock"}));
  EXPECT_TRUE(Stock->TargetTransActions().empty());
  // A table freed before its transaction leaves no dangling reference behind.
  delete Stock;
  EXPECT_EQ(T->TargetTableOf(), nullptr);
  EXPECT_EQ(T->TargetTable, nullptr);
  EXPECT_EQ(R->RelTable(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Bde, TableTrans, ::testing::Values("bde"));

} // namespace
