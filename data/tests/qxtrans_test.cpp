// Table transactions on a DBF target: the figure follows inserts, edits and
// deletes; a change is applied in order, and refused or undone as a whole.
#include <gtest/gtest.h>

#include <map>

#include "data/qxdbmsg.h"
#include "data/qxtrans.h"
#include "db/dbf.h"
#include "db/dbtables.h"
#include "qx/testsupport.h"

namespace {

// The target: a DBF table STOCK (ITEM C4, QTY N, NOTE C) in ITEM order.
class DbfTarget : public IQXTransTarget {
 public:
  explicit DbfTarget(const std::string& Folder) : T(nullptr) {
    T.SetDatabaseName(Folder);
    T.SetTableName("stock");
    T.SetIndexName("ITEM");
    T.Open();
  }
  std::string TableName() override { return "STOCK"; }
  bool HasField(const std::string& F) override { return T.FindField(F) != nullptr; }
  bool SeekKey(const std::string& Key) override {
    if (!SeekLast) return T.FindKey(Key);
    // A seek that lands on the last record of the key's run, as some servers' seeks do.
    for (T.Last(); !T.Bof(); T.Prior())
      if (T.FieldByName("ITEM")->AsString().rfind(Key, 0) == 0) return true;
    return false;
  }
  std::string CurrentKey() override {
    std::string K = T.FieldByName("ITEM")->AsString();
    return K + std::string(4 - std::min<size_t>(4, K.size()), ' ');
  }
  bool Next() override {
    T.Next();
    return !T.Eof();
  }
  bool Prior() override {
    T.Prior();
    return !T.Bof();
  }
  Variant FieldValue(const std::string& F) override { return T.FieldByName(F)->AsVariant(); }
  void WriteField(const std::string& F, const Variant& V) override {
    if (FailAtWrite >= 0 && Writes == FailAtWrite) {
      FailAtWrite = -1; // fails once
      throw Exception("disk full");
    }
    ++Writes;
    T.Edit();
    T.FieldByName(F)->SetAsVariant(V);
    T.Post();
  }
  void AppendKey(const std::string& Key) override {
    T.Append();
    T.FieldByName("ITEM")->SetAsString(Key);
    T.Post();
  }
  void DeleteCurrent() override { T.Delete(); }
  void RunText(const std::string& Text) override { Ran.push_back(Text); }

  std::map<std::string, double> Figures() {
    std::map<std::string, double> R;
    for (T.First(); !T.Eof(); T.Next()) R[T.FieldByName("ITEM")->AsString()] = T.FieldByName("QTY")->AsFloat();
    return R;
  }
  TTable T;
  std::map<std::string, std::string> Notes() {
    std::map<std::string, std::string> R;
    for (T.First(); !T.Eof(); T.Next()) R[T.FieldByName("ITEM")->AsString()] = T.FieldByName("NOTE")->AsString();
    return R;
  }
  int Writes = 0, FailAtWrite = -1;
  bool SeekLast = false;
  std::vector<std::string> Ran;
};

// The changed source record: new and old values of QTY and ITEM.
struct Line : IQXTransSource {
  Line() = default;
  Line(std::string I, std::string OI, std::string Q, std::string OQ)
      : Item(std::move(I)), OldItem(std::move(OI)), Qty(std::move(Q)), OldQty(std::move(OQ)) {}
  std::string Item, OldItem;
  std::string Qty, OldQty;
  TQXLangResult Evaluate(const std::string& E, bool Old) override {
    if (E == "QTY") return {'N', Old ? OldQty : Qty};
    if (E == "NOTE") return {'C', "n" + (Old ? OldQty : Qty)};
    return {'U', ""};
  }
  std::string KeyText(const std::vector<std::string>&, bool Old) override { return Old ? OldItem : Item; }
};

struct TransFixture : ::testing::Test {
  TransFixture() {
    dbase::TDbfTable::Create(Scratch / "stock.dbf", 4, {{"ITEM", 'C', 4}, {"QTY", 'N', 10, 2}, {"NOTE", 'C', 8}}, true);
    {
      dbase::TDbfTable D;
      D.Open(Scratch / "stock.dbf", true);
      D.AddIndex({"ITEM", "ITEM"});
    }
    Target = std::make_unique<DbfTarget>(Scratch.Path());
    for (const char* K : {"A", "B", "C"}) Target->AppendKey(K);
  }
  TQXTransAction* Make(TQXTransActionMode Mode, const std::string& Exp = "QTY", const std::string& Field = "QTY") {
    auto* T = new TQXTransAction(&Owner);
    T->TargetTable = Target.get();
    T->SourceExp = Exp;
    T->SetSeekFieldNames({"ITEM"});
    T->TargetField = Field;
    T->TransActionMode = Mode;
    return T;
  }
  qx::test::ScratchDir Scratch{"qxtrans"};
  TComponent Owner{nullptr};
  std::unique_ptr<DbfTarget> Target;
};

TEST_F(TransFixture, FigureFollowsTheSourceRecord) {
  TQXTransAction* Inc = Make(tmInc);
  struct Case {
    int Kind;
    Line L;
    std::map<std::string, double> Want;
  } Cases[] = {
      {0, {"A", "", "5", ""}, {{"A", 5}, {"B", 0}, {"C", 0}}},    // insert 5
      {1, {"A", "A", "7", "5"}, {{"A", 7}, {"B", 0}, {"C", 0}}},  // 5 -> 7, same key
      {1, {"B", "A", "7", "7"}, {{"A", 0}, {"B", 7}, {"C", 0}}},  // key A -> B
      {2, {"B", "B", "7", "7"}, {{"A", 0}, {"B", 0}, {"C", 0}}},  // delete
      {0, {"    ", "", "9", ""}, {{"A", 0}, {"B", 0}, {"C", 0}}}, // empty key: skipped
  };
  for (Case& C : Cases) {
    RunTransActions({Inc}, C.L, C.Kind);
    EXPECT_EQ(Target->Figures(), C.Want) << "kind " << C.Kind << " item " << C.L.Item;
  }
  Inc->TransActionMode = tmDec;
  Line L{"C", "C", "4", "1"};
  RunTransActions({Inc}, L, 1);
  EXPECT_EQ(Target->Figures()["C"], -3);
  Inc->TransActionMode = tmDisabled;
  RunTransActions({Inc}, L, 0);
  EXPECT_EQ(Target->Figures()["C"], -3);
}

TEST_F(TransFixture, ReplaceAndMissingKeys) {
  TQXTransAction* Rep = Make(tmReplace, "NOTE", "NOTE");
  Rep->ReplaceMode = rmDiff;
  Line Same{"A", "A", "3", "3"};
  RunTransActions({Rep}, Same, 1);
  EXPECT_EQ(Target->Writes, 0);
  Rep->ReplaceMode = rmForce;
  RunTransActions({Rep}, Same, 1);
  EXPECT_EQ(Target->Writes, 1);

  TQXTransAction* Inc = Make(tmInc);
  Inc->AppendMode = amIgnore;
  Inc->SetOnErrorText("? ErrorState");
  Line New{"Z", "", "4", ""};
  RunTransActions({Inc}, New, 0);
  EXPECT_EQ(Target->Figures().count("Z"), 0u);
  EXPECT_EQ(Target->Ran, std::vector<std::string>{"? ErrorState"});
  Inc->SetAutoAppend(true);
  EXPECT_EQ(Inc->AppendMode, amAuto);
  RunTransActions({Inc}, New, 0);
  EXPECT_EQ(Target->Figures()["Z"], 4);
}

TEST_F(TransFixture, AppliedInOrder) {
  TQXTransAction* Rep = Make(tmReplace);
  TQXTransAction* Inc = Make(tmInc);
  Line L{"B", "", "5", ""};
  RunTransActions({Rep, Inc}, L, 0);
  EXPECT_EQ(Target->Figures()["B"], 10); // written 5, then raised by 5
  RunTransActions({Inc, Rep}, L, 0);
  EXPECT_EQ(Target->Figures()["B"], 5); // raised to 15, then written 5
}

TEST_F(TransFixture, RefusedWhole) {
  TQXTransAction* First = Make(tmInc);
  TQXTransAction* Second = Make(tmInc);
  Line L{"A", "", "5", ""};
  // The second one's key is missing: the first one's target stays as it was.
  Second->SetSeekFieldNames({"OTHER"});
  struct Keyed : Line {
    TQXLangResult Evaluate(const std::string& E, bool Old) override { return Line::Evaluate(E, Old); }
    std::string KeyText(const std::vector<std::string>& F, bool Old) override {
      return F[0] == "OTHER" ? "Q" : Line::KeyText(F, Old);
    }
  } K;
  K.Item = "A";
  K.Qty = "5";
  try {
    RunTransActions({First, Second}, K, 0);
    ADD_FAILURE() << "a missing key was accepted";
  } catch (const Exception& E) { EXPECT_EQ(std::string(E.what()), DBMsg(26) + "STOCK" + DBMsg(27) + "Q"); }
  EXPECT_EQ(Target->Writes, 0);
  EXPECT_EQ(Target->Figures()["A"], 0);
  // The old key of an edit is missing.
  Line Moved{"A", "Q", "5", "5"};
  try {
    RunTransActions({First}, Moved, 1);
    ADD_FAILURE() << "a missing old key was accepted";
  } catch (const Exception& E) { EXPECT_EQ(std::string(E.what()), DBMsg(25)); }
  // An expression without a value updates nothing and says nothing.
  TQXTransAction* Bad = Make(tmInc, "NOSUCH");
  EXPECT_FALSE(RunTransActions({First, Bad}, L, 0));
  EXPECT_EQ(Target->Writes, 0);
  // A write that fails undoes the writes and the appended record before it.
  Second->SetSeekFieldNames({"ITEM"});
  TQXTransAction* Third = Make(tmInc);
  Third->AppendMode = amAuto;
  Third->SetSeekFieldNames({"OTHER"});
  Target->FailAtWrite = 2;
  EXPECT_THROW(RunTransActions({First, Third, Second}, K, 0), Exception);
  EXPECT_EQ(Target->Figures(), (std::map<std::string, double>{{"A", 0}, {"B", 0}, {"C", 0}}));
  RunTransActions({First, Third, Second}, K, 0);
  EXPECT_EQ(Target->Figures(), (std::map<std::string, double>{{"A", 10}, {"B", 0}, {"C", 0}, {"Q", 5}}));
}

} // namespace

// With smAll every record whose key begins with the sought key takes the change: forward
// from the record the seek finds and then backward from it, so a seek that lands inside
// the run reaches the same records; A and B, outside the run, are never touched.
TEST_F(TransFixture, AllMatchingRecordsAreReachedInBothDirections) {
  for (const char* K : {"AB1", "AB2", "AB3"}) Target->AppendKey(K);
  struct Case {
    bool SeekLast;
    TQXSeekMode Mode;
    std::map<std::string, std::string> Notes;
  } Cases[] = {
      {false, smAll, {{"A", ""}, {"AB1", "n5"}, {"AB2", "n5"}, {"AB3", "n5"}, {"B", ""}, {"C", ""}}},
      {true, smAll, {{"A", ""}, {"AB1", "n5"}, {"AB2", "n5"}, {"AB3", "n5"}, {"B", ""}, {"C", ""}}},
      {true, smOne, {{"A", ""}, {"AB1", ""}, {"AB2", ""}, {"AB3", "n5"}, {"B", ""}, {"C", ""}}},
  };
  for (const Case& C : Cases) {
    for (const char* K : {"A", "AB1", "AB2", "AB3", "B", "C"}) {
      ASSERT_TRUE(Target->T.FindKey(K));
      Target->T.Edit();
      Target->T.FieldByName("NOTE")->SetAsString("");
      Target->T.FieldByName("QTY")->SetAsFloat(0);
      Target->T.Post();
    }
    Target->SeekLast = C.SeekLast;
    TQXTransAction* Note = Make(tmReplace, "NOTE", "NOTE");
    Note->SeekMode = C.Mode;
    TQXTransAction* Inc = Make(tmInc);
    Inc->SeekMode = C.Mode;
    Line L{"AB", "", "5", ""};
    RunTransActions({Note, Inc}, L, 0);
    EXPECT_EQ(Target->Notes(), C.Notes) << "seek last " << C.SeekLast << " mode " << static_cast<int>(C.Mode);
    for (const auto& [Item, Text] : C.Notes)
      EXPECT_EQ(Target->Figures()[Item], Text.empty() ? 0 : 5) << Item << " seek last " << C.SeekLast;
    delete Note;
    delete Inc;
  }
}
