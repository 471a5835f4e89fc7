// Framework behaviour seen through a driver: error actions and the buffer window.
#include <gtest/gtest.h>

#include "db/db.h"

namespace {

// An in-memory set whose deletes fail a given number of times, like a locked record.
class TLockedMemDataSet : public TMemDataSet {
  QX_CLASS(TLockedMemDataSet, TMemDataSet)
  explicit TLockedMemDataSet(TComponent* AOwner) : TMemDataSet(AOwner) {}
  int Failures = 0;
  int Retries = 0;
  TDataAction Action = daFail;
  void DeleteError(TDataSet*, EDatabaseError& E, TDataAction& A) {
    ++Retries;
    A = Action;
  }

 protected:
  void InternalDelete() override {
    // The count drops before the error is raised, so each failed attempt uses one up: with
    // Failures at 2, two attempts fail and the third reaches the inherited delete.
    if (Failures > 0) {
      --Failures;
      DatabaseError("Record locked by another user", this);
    }
    TMemDataSet::InternalDelete();
  }
};
QX_IMPLEMENT_CLASS(TLockedMemDataSet, "DBTest")

TLockedMemDataSet* Make(TComponent* Owner, int Rows) {
  auto* T = new TLockedMemDataSet(Owner);
  T->FieldDefs()->Add("ID", ftInteger);
  T->CreateDataSet();
  for (int I = 1; I <= Rows; ++I) T->AppendRecord({I});
  T->First();
  return T;
}

TEST(DataSetErrorTest, DeleteErrorActions) {
  TComponent Owner(nullptr);
  TLockedMemDataSet* T = Make(&Owner, 3);
  T->Failures = 1;
  EXPECT_THROW(T->Delete(), EDatabaseError); // no handler: the error stands
  EXPECT_EQ(T->RecordCount(), 3);
  EXPECT_EQ(T->State(), dsBrowse);
  T->OnDeleteError = TDataSetErrorEvent::Bind<&TLockedMemDataSet::DeleteError>(T);
  // Both failing attempts ask the handler, which answers daRetry, and the third one deletes:
  // Retries ends at 2 and 3 records become 2.
  T->Failures = 2;
  T->Action = daRetry;
  T->Delete();
  EXPECT_EQ(T->Retries, 2);
  EXPECT_EQ(T->RecordCount(), 2);
  // The handler now turns the failure into EAbort instead of EDatabaseError, and the record must
  // survive it.
  T->Failures = 1;
  T->Action = daAbort;
  EXPECT_THROW(T->Delete(), EAbort);
  EXPECT_EQ(T->RecordCount(), 2);
}

class TWindowLink : public TDataLink {
  QX_CLASS(TWindowLink, TDataLink)
};
QX_IMPLEMENT_CLASS(TWindowLink, "DBTest")

TEST(BufferWindowTest, ResyncCentersAndScrollingShiftsTheWindow) {
  TComponent Owner(nullptr);
  TLockedMemDataSet* T = Make(&Owner, 50);
  auto* DS = new TDataSource(&Owner);
  DS->SetDataSet(T);
  TWindowLink Link;
  Link.SetBufferCount(5);
  Link.SetDataSource(DS);
  // With IDs 1 to 50, locating 30 leaves the window on 28..32. MoveBy(2) stays inside it and lands
  // on 32, Next shifts it to 29..33, Last to 46..50, and MoveBy(-7) brings in 43 as the first
  // buffer.
  ASSERT_TRUE(T->Locate("ID", 30, {}));
  EXPECT_EQ(T->ActiveRecord(), 2); // centred in five buffers
  EXPECT_EQ(Link.RecordCount(), 5);
  T->MoveBy(2);
  EXPECT_EQ(T->ActiveRecord(), 4);
  T->Next(); // past the window: one shift, the active record stays last
  EXPECT_EQ(T->ActiveRecord(), 4);
  EXPECT_EQ(T->FieldByName("ID")->AsInteger(), 33);
  T->Last();
  EXPECT_EQ(T->ActiveRecord(), 4);
  T->MoveBy(-7);
  EXPECT_EQ(T->ActiveRecord(), 0);
  EXPECT_EQ(T->FieldByName("ID")->AsInteger(), 43);
  T->First();
  EXPECT_EQ(T->ActiveRecord(), 0);
  EXPECT_EQ(Link.ActiveRecord(), 0);
  // Shrinking the window to one buffer must keep the current record, so ID still reads 1.
  Link.SetBufferCount(1);
  EXPECT_EQ(T->BufferCount(), 1);
  EXPECT_EQ(T->FieldByName("ID")->AsInteger(), 1);
}

} // namespace
