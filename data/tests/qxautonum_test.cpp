// Automatic key numbers and the duplicate-key check: the key sequence with its
// lead character, the settings' rules, and two processes numbering one DBF table.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "data/qxautonum.h"
#include "data/qxdbmsg.h"
#include "db/dbf.h"
#include "db/dbtables.h"
#include "qx/testsupport.h"
#include "testdriver.h"

using namespace qxdatatest;

namespace {

struct AutoNumberFixture : ::testing::Test {
  AutoNumberFixture() {
    Lang.On("'ORD'", [](TQXDataset*) { return TQXLangResult{'C', "ORD"}; });
    Lang.On("''", [](TQXDataset*) { return TQXLangResult{'C', ""}; });
    AN.SetFixedExp("'ORD'");
    AN.OnWarning = [this](const std::string& T) { Warnings.push_back(T); };
  }
  TTestLanguage Lang;
  TQXAutoNumber AN{nullptr};
  std::vector<std::string> Warnings;
};

TEST_F(AutoNumberFixture, KeySequence) {
  struct Case {
    int Number, Gap;
    const char* Last;
    const char* Next; // empty: fails with "Unconvokable Error"
    int Warnings;
  } Cases[] = {
      {3, 1, "ORD000", "ORD001", 0}, {3, 1, "ORD099", "ORD100", 0}, {3, 1, "ORD999", "ORDA00", 0},
      {3, 1, "ORDA99", "ORDB00", 0}, {3, 1, "ORDZ99", "ORDa00", 0}, {3, 1, "ORDy99", "ORDz00", 1},
      {3, 1, "ORDz05", "ORDz06", 1}, {3, 1, "ORDz99", "", 0},       {3, 5, "ORD097", "ORD102", 0},
      {1, 1, "ORD9", "ORDA", 0},     {1, 1, "ORDy", "ORDz", 1},     {1, 1, "ORDz", "", 0},
      {4, 1, "ORD", "ORD0001", 0},   {4, 1, "", "ORD0001", 0},
  };
  for (const Case& C : Cases) {
    Warnings.clear();
    AN.SetNumber(C.Number);
    AN.SetGap(C.Gap);
    if (*C.Next) {
      EXPECT_EQ(AN.NextKey(C.Last), C.Next) << C.Last;
    } else {
      try {
        AN.NextKey(C.Last);
        ADD_FAILURE() << C.Last << " gave a key";
      } catch (const Exception& E) { EXPECT_EQ(std::string(E.what()), "Unconvokable Error"); }
    }
    EXPECT_EQ(static_cast<int>(Warnings.size()), C.Warnings) << C.Last;
  }
  EXPECT_THROW(AN.NextKey("ORD1x3"), EConvertError);
}

TEST_F(AutoNumberFixture, FirstKeyAndSettings) {
  struct Case {
    int Number, Start;
    const char* First;
  } Cases[] = {{4, 1, "ORD0001"}, {4, 1000, "ORD1000"}, {4, 10000, "ORDA000"}, {3, 6199, "ORDz99"}, {3, 0, "ORD000"}};
  for (const Case& C : Cases) {
    AN.SetNumber(C.Number);
    AN.SetStart(C.Start);
    EXPECT_EQ(AN.FirstKey(), C.First);
  }
  AN.SetStart(6200);
  EXPECT_THROW(AN.FirstKey(), Exception);
  AN.SetGap(0);
  EXPECT_EQ(AN.Gap(), 1);
  AN.SetActive(true);
  try {
    AN.SetStart(5);
    ADD_FAILURE() << "Start changed while active";
  } catch (const Exception& E) { EXPECT_EQ(std::string(E.what()), DBMsg(32)); }
  AN.SetActive(false);
  AN.SetFixedExp("''");
  try {
    AN.SetActive(true);
    ADD_FAILURE() << "activated without a fixed part";
  } catch (const Exception& E) { EXPECT_EQ(std::string(E.what()), DBMsg(31)); }
  EXPECT_FALSE(AN.Active());

  TQXRepeatCheck RC(nullptr);
  EXPECT_THROW(RC.SetActive(true), Exception);
  RC.SetIndexName("CODE");
  RC.SetActive(true);
  EXPECT_THROW(RC.SetIndexName("NAME"), Exception);
  EXPECT_EQ(SplitKeyOverFields("AB12345", {2, 3, 4}), (std::vector<std::string>{"AB", "123", "45"}));
}

// A DBF table ORDERS with a CODE tag, in a scratch folder.
struct DbfNumbering : AutoNumberFixture {
  DbfNumbering() {
    dbase::TDbfTable::Create(Scratch / "orders.dbf", 4, {{"CODE", 'C', 6}, {"NAME", 'C', 10}}, true);
    dbase::TDbfTable T;
    T.Open(Scratch / "orders.dbf", true);
    T.AddIndex({"CODE", "CODE"});
  }
  // Takes Count numbers into the table, each under the table lock until posted.
  void Number(int Count) {
    TTable T(nullptr);
    T.SetDatabaseName(Scratch.Path());
    T.SetTableName("orders");
    T.Open();
    for (int I = 0; I < Count; ++I) {
      ASSERT_TRUE(T.Dbf().LockTable(-1));
      {
        TQXDbfIndexKeys Keys(Scratch.Path(), "orders", "CODE", {"CODE"});
        std::string Key = AN.TakeKey(Keys);
        T.Append();
        T.FieldByName("CODE")->SetAsString(Key);
        T.Post();
      }
      T.Dbf().UnlockTable();
    }
  }
  // Inserts each key unless the check refuses it; answers how many were refused.
  int InsertChecked(const std::vector<std::string>& Keys) {
    TTable T(nullptr);
    T.SetDatabaseName(Scratch.Path());
    T.SetTableName("orders");
    T.Open();
    TQXRepeatCheck RC(nullptr);
    RC.SetIndexName("CODE");
    RC.SetActive(true);
    int Refused = 0;
    for (const std::string& K : Keys) {
      EXPECT_TRUE(T.Dbf().LockTable(-1));
      try {
        TQXDbfIndexKeys Index(Scratch.Path(), "orders", "CODE", {"CODE"});
        RC.Check(K, Index);
        T.Append();
        T.FieldByName("CODE")->SetAsString(K);
        T.Post();
      } catch (const Exception& E) {
        EXPECT_EQ(std::string(E.what()), DBMsg(30));
        ++Refused;
      }
      T.Dbf().UnlockTable();
    }
    return Refused;
  }
  std::vector<std::string> Codes() {
    TTable T(nullptr);
    T.SetDatabaseName(Scratch.Path());
    T.SetTableName("orders");
    T.SetIndexName("CODE");
    T.Open();
    std::vector<std::string> R;
    for (; !T.Eof(); T.Next()) R.push_back(T.FieldByName("CODE")->AsString());
    return R;
  }
  // Runs Work in two child processes at once; both must end with status 0.
  void TwoProcesses(const std::function<int()>& Work) {
    pid_t Kids[2];
    for (pid_t& P : Kids) {
      P = fork();
      ASSERT_GE(P, 0);
      if (P == 0) _exit(Work());
    }
    for (pid_t P : Kids) {
      int Status = 0;
      ASSERT_EQ(waitpid(P, &Status, 0), P);
      EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << "status " << Status;
    }
  }
  qx::test::ScratchDir Scratch{"qxautonum"};
};

TEST_F(DbfNumbering, KeysFromTheTable) {
  AN.SetNumber(3);
  AN.SetStart(998);
  Number(4);
  EXPECT_EQ(Codes(), (std::vector<std::string>{"ORD998", "ORD999", "ORDA00", "ORDA01"}));
  // A key of another prefix does not count; the width follows the key when Number is 0.
  Lang.On("'X'", [](TQXDataset*) { return TQXLangResult{'C', "X"}; });
  AN.SetFixedExp("'X'");
  AN.SetNumber(0);
  AN.SetStart(7);
  Number(2);
  EXPECT_EQ(Codes(), (std::vector<std::string>{"ORD998", "ORD999", "ORDA00", "ORDA01", "X00007", "X00008"}));
  EXPECT_EQ(InsertChecked({"ORDA00", "ORDA0", "ORD99"}), 1);
  TQXRepeatCheck RC(nullptr);
  TQXDbfIndexKeys Index(Scratch.Path(), "orders", "CODE", {"CODE"});
  try {
    RC.Check("   ", Index);
    ADD_FAILURE() << "a blank key passed";
  } catch (const Exception& E) { EXPECT_EQ(std::string(E.what()), DBMsg(29)); }
}

TEST_F(DbfNumbering, TwoProcessesNeverTakeTheSameNumber) {
  AN.SetNumber(3);
  TwoProcesses([this] {
    Number(30);
    return ::testing::Test::HasFailure() ? 1 : 0;
  });
  std::vector<std::string> C = Codes();
  ASSERT_EQ(C.size(), 60u);
  std::set<std::string> Unique(C.begin(), C.end());
  EXPECT_EQ(Unique.size(), 60u);
  EXPECT_EQ(C.front(), "ORD001");
  EXPECT_EQ(C.back(), "ORD060");
}

TEST_F(DbfNumbering, TwoProcessesNeverBothPassTheDuplicateCheck) {
  std::vector<std::string> Keys;
  for (int I = 0; I < 25; ++I) Keys.push_back("K" + std::to_string(100 + I));
  TwoProcesses([&] { return InsertChecked(Keys) >= 0 && !::testing::Test::HasFailure() ? 0 : 1; });
  std::vector<std::string> C = Codes();
  EXPECT_EQ(C, Keys);
}

} // namespace
