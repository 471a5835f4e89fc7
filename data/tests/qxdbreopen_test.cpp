// Re-open and relocate after an insert, the data-change text, date texts and blob files.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <fstream>

#include "datatestutil.h"
#include "host/qxkernelerror.h"
#include "qxfw/qxdialogs.h"
#include "ui/forms.h"

using namespace qxdatatest;

TEST_P(DataSetCase, AutoActiveReopensAfterTheMessageLoopAndRelocates) {
  // The deferred re-open rides on the event loop.
  static int Argc = 1;
  static char Name[] = "data_tests";
  static char* Argv[] = {Name, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(Argc, Argv);
  InitApplication();
  MakeOrders("ORDERS");
  TTestTable* T = OpenTable("ORDERS");
  T->SetAutoActive(true);
  T->SetAutoLocate(true);
  T->AutoLocateFields()->Add("ID");
  struct TCounter : TObject {
    int Count = 0;
    void Opened(TDataSet*) { ++Count; }
  } Opened;
  T->AfterOpen = TDataSetNotifyEvent::Bind<&TCounter::Opened>(&Opened);
  int& Opens = Opened.Count;
  T->Append();
  T->FieldByName("ID")->SetAsInteger(9);
  T->FieldByName("NAME")->SetAsString("figs");
  T->Post();
  EXPECT_EQ(0, Opens); // deferred until the event has finished
  Application->ProcessMessages();
  EXPECT_EQ(1, Opens);
  EXPECT_TRUE(T->Active());
  // The re-opened table stands on the posted row: AutoLocateFields names ID, and its value 9 was
  // used to find the row again.
  EXPECT_EQ(9, T->FieldByName("ID")->AsInteger());
  // An edit's post does not re-open.
  T->Edit();
  T->Post();
  Application->ProcessMessages();
  EXPECT_EQ(1, Opens);
  T->SetAutoActive(false);
}

TEST_P(DataSetCase, DataChangeTextRunsOnScrollInBrowseState) {
  MakeOrders("ORDERS");
  TTestTable* T = OpenTable("ORDERS");
  std::vector<int> Seen;
  Lang.On("CHANGED", [&](TQXDataset* D) -> TQXLangResult {
    Seen.push_back(D->FieldByName("ID")->AsInteger());
    return {'U', ""};
  });
  T->SetEventText(qeDataChange, "CHANGED");
  T->Next();
  T->Next();
  T->Edit();
  T->FieldByName("QTY")->SetAsInteger(1); // edit state: no run
  T->Cancel();
  // The first two runs are fixed, ID 2 and ID 3 for the two Next calls. Further runs, such as one
  // after Cancel, are allowed.
  ASSERT_GE(Seen.size(), 2u);
  EXPECT_EQ(2, Seen[0]);
  EXPECT_EQ(3, Seen[1]);
}

TEST_P(DataSetCase, DateTextsAndBlobFiles) {
  MakeTable("EVENTS",
            [](TFieldDefs* D) {
              D->Add("ID", ftInteger);
              D->Add("ON", ftDate);
              D->Add("NOTE", ftMemo);
            },
            {{Variant(1), Variant::FromDate(EncodeDate(2024, 2, 29)), Variant("memo text")}});
  TTestTable* T = OpenTable("EVENTS");
  std::string Text;
  T->GetDateTimeString("ON", false, Text, "yyyy/mm/dd");
  EXPECT_EQ("2024/02/29", Text);
  try {
    T->GetDateTimeString("ID", false, Text, "");
    // Reached if no exception came. FAIL returns from the test at once.
    FAIL();
  } catch (const Exception& E) { EXPECT_EQ("This field is not a DateTime field: ID", E.Message); }
  T->Edit();
  char Stamp[] = "20250101";
  // Type 'D' takes the date as eight digits, year, month, day. The text with letters in the month
  // below is refused with error 116.
  T->ReplaceFieldValue("ON", 'D', Stamp);
  try {
    T->ReplaceFieldValue("ON", 'D', "2025xx01");
    FAIL();
  } catch (const qxhost::EQXKernelException& E) { EXPECT_EQ(116, E.Code); }
  // The flag true asks for the value before the edit, so 2024 still shows while 2025 is pending.
  // After Post the current value is 2025.
  T->GetDateTimeString("ON", true, Text, "yyyy");
  EXPECT_EQ("2024", Text); // the value before the edit
  T->Post();
  T->GetDateTimeString("ON", false, Text, "yyyy");
  EXPECT_EQ("2025", Text);

  // A blob to a file; over an existing file only after a Yes.
  std::string Path = Scratch / "note.txt";
  T->SaveBlobToFile("NOTE", Path);
  EXPECT_EQ("memo text", qx::test::ReadBytes(Path));
  int Answer = qxfw::mrNo;
  int Asked = 0;
  // Answer is captured by reference, so changing it later changes what the dialog returns.
  qxfw::SetDialogTestHook([&](const qxfw::TDialogRequest&) {
    ++Asked;
    qxfw::TDialogAnswer A;
    A.modalResult = Answer;
    return A;
  });
  qx::test::WriteBytes(Path, "other");
  T->SaveBlobToFile("NOTE", Path);
  EXPECT_EQ("other", qx::test::ReadBytes(Path));
  Answer = qxfw::mrYes;
  T->SaveBlobToFile("NOTE", Path);
  EXPECT_EQ("memo text", qx::test::ReadBytes(Path));
  // Two saves met an existing file, and both asked. The very first save ran before the hook was
  // set.
  EXPECT_EQ(2, Asked);
  qxfw::SetDialogTestHook(nullptr);
  EXPECT_THROW(T->SaveBlobToFile("ID", Path), Exception);
  qx::test::WriteBytes(Path, "from a file");
  T->Edit();
  T->LoadBlobFromFile("NOTE", Path);
  T->Post();
  // Closing and opening again makes the text come from the stored record, not from the edited one
  // still in memory.
  T->Close();
  T->Open();
  EXPECT_EQ("from a file", T->FieldByName("NOTE")->AsString());
}
