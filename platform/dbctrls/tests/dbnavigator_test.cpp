// TDBNavigator over an in-memory data set: the buttons follow the data set's state and each
// button moves or edits the data set; a closed or missing data set leaves every button off.
#include <gtest/gtest.h>

#include "db/fields.h"
#include "db/memds.h"
#include "dbctrls/dbnavigator.h"
#include "ui/forms.h"

namespace {

// Each test starts on the first of three records, IDs 1 to 3, in browse state. The form is passed
// as owner to the data set, source and navigator, so freeing it in TearDown releases them too.
class DBNavigator : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = new TForm(nullptr, 0);
    Data = new TMemDataSet(Form);
    Data->FieldDefs()->Add("ID", ftInteger);
    Data->CreateDataSet();
    for (int I = 1; I <= 3; ++I) {
      Data->Append();
      Data->FieldByName("ID")->SetAsInteger(I);
      Data->Post();
    }
    // Appending leaves the last record current, so the cursor has to go back for the tests to
    // start at ID 1.
    Data->First();
    Source = new TDataSource(Form);
    Source->SetDataSet(Data);
    Nav = new TDBNavigator(Form);
    Nav->SetParent(Form);
    // With confirmation on, nbDelete would stop to ask a question before deleting.
    Nav->SetConfirmDelete(false);
    Nav->SetDataSource(Source);
  }
  void TearDown() override { Form->Free(); }
  // "1" per enabled button, in button order.
  std::string Enabled() {
    std::string S;
    for (int I = nbFirst; I <= nbRefresh; ++I) S += Nav->Button(static_cast<TNavigateBtn>(I))->Enabled() ? '1' : '0';
    return S;
  }
  int Id() { return Data->FieldByName("ID")->AsInteger(); }
  TForm* Form = nullptr;
  TMemDataSet* Data = nullptr;
  TDataSource* Source = nullptr;
  TDBNavigator* Nav = nullptr;
};

TEST_F(DBNavigator, ButtonsFollowTheDataSetState) {
  //                     F P N L I D E P C R
  EXPECT_EQ(Enabled(), "0011111001");
  Nav->BtnClick(nbLast);
  EXPECT_EQ(Id(), 3);
  EXPECT_EQ(Enabled(), "1100111001");
  Nav->BtnClick(nbEdit);
  EXPECT_EQ(Data->State(), dsEdit);
  // Still on the last record, so the moves stay as they were; editing turns Edit off and Post and
  // Cancel on.
  EXPECT_EQ(Enabled(), "1100110111");
  Data->Close();
  EXPECT_EQ(Enabled(), "0000000000");
  // Detached first, so reopening the data set must not light the buttons again.
  Nav->SetDataSource(nullptr);
  Data->Open();
  EXPECT_EQ(Enabled(), "0000000000");
}

TEST_F(DBNavigator, EachButtonActsOnTheDataSet) {
  Nav->BtnClick(nbNext);
  EXPECT_EQ(Id(), 2);
  Nav->BtnClick(nbPrior);
  EXPECT_EQ(Id(), 1);
  Nav->BtnClick(nbEdit);
  Data->FieldByName("ID")->SetAsInteger(10);
  Nav->BtnClick(nbCancel);
  EXPECT_EQ(Id(), 1);
  Nav->BtnClick(nbEdit);
  Data->FieldByName("ID")->SetAsInteger(10);
  Nav->BtnClick(nbPost);
  EXPECT_EQ(Data->State(), dsBrowse);
  EXPECT_EQ(Id(), 10);
  Nav->BtnClick(nbInsert);
  EXPECT_EQ(Data->State(), dsInsert);
  Data->FieldByName("ID")->SetAsInteger(20);
  Nav->BtnClick(nbPost);
  EXPECT_EQ(Data->RecordCount(), 4);
  // Removes the record just posted as 20; the edited 10 is still there as the first record at the
  // end.
  Nav->BtnClick(nbDelete);
  EXPECT_EQ(Data->RecordCount(), 3);
  struct TListener : TObject {
    void Click(TObject*, TNavigateBtn B) {
      Heard = B;
      ++Clicks;
    }
    // Starts at a value other than nbFirst, so the check below passes only if the event delivered
    // the button.
    TNavigateBtn Heard = nbRefresh;
    int Clicks = 0;
  } L;
  Nav->OnClick = ENavClick::Bind<&TListener::Click>(&L);
  Nav->BtnClick(nbFirst);
  EXPECT_EQ(L.Heard, nbFirst);
  EXPECT_EQ(L.Clicks, 1);
  EXPECT_EQ(Id(), 10);
}

TEST_F(DBNavigator, HiddenButtonsLeaveTheRowToTheOthers) {
  Nav->SetBounds(0, 0, 200, 25);
  Nav->SetVisibleButtons(TButtonSet{nbFirst, nbLast});
  EXPECT_FALSE(Nav->Button(nbNext)->Visible());
  EXPECT_EQ(Nav->Button(nbFirst)->Width() + Nav->Button(nbLast)->Width(), Nav->ClientWidth());
  // Prior and Next lie between these two in button order, yet take up no room when hidden.
  EXPECT_EQ(Nav->Button(nbLast)->Left(), Nav->Button(nbFirst)->Width());
}

} // namespace
