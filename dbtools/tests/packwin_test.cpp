// The pack tool on DBF files: what packing keeps, which tables a
// mask reaches, the failures it reports and the pack dates.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "dbtoolstest.h"
#include "dbtools/datadict.h"
#include "dbtools/packwin.h"
#include "db/dbf.h"
#include "qxfw/qxstrgrid.h"
#include "qxfw/qxsystem.h"
#include "ui/stdctrls.h"
#include "ui/timer.h"

using namespace dbtoolstest;

namespace {

// Adds the data dictionary to the common fixture. It outlives a single window, so it is dropped on
// both sides of a test to keep remarks from leaking into the next one.
class PackCase : public DbToolsCase {
 protected:
  void SetUp() override {
    DbToolsCase::SetUp();
    FreeDataDictionary();
  }
  void TearDown() override {
    // The dictionary is freed while the project and the database managers still exist; the base
    // TearDown takes those away.
    FreeDataDictionary();
    DbToolsCase::TearDown();
  }
  // A table of four records with dates and memos; records 2 and 3 deleted.
  void MakeWithDeleted(const std::string& Table) {
    // The values are chosen to show damage: a leap day, a date from another century, and a memo of
    // 704 characters, longer than the 512-byte block common in dBASE memo files.
    MakeTable(Db, Table, {{"ID", ftInteger, 4}, {"DAY", ftDate}, {"NOTE", ftMemo}}, {},
              {{Variant(1), Variant(EncodeDate(2024, 2, 29)), Variant("first memo")},
               {Variant(2), Variant(EncodeDate(2023, 1, 1)), Variant("gone")},
               {Variant(3), Variant(EncodeDate(2022, 5, 6)), Variant("gone too")},
               {Variant(4), Variant(EncodeDate(1999, 12, 31)), Variant(std::string(700, 'x') + " end")}});
    TTable T(nullptr);
    T.SetDatabaseName(Db);
    T.SetTableName(Table);
    T.Open();
    T.First();
    // Next moves to record 2. Each Delete leaves the cursor on the following record, so the second
    // call removes record 3 without another Next, and IDs 1 and 4 stay.
    T.Next();
    T.Delete();
    T.Delete();
    T.Close();
  }
  // Reads the count from the file itself, past the engine. Records marked as deleted are still
  // counted, so the result is 4 before packing and 2 after it.
  uint32_t Records(const std::string& Table) {
    dbase::TDbfTable T;
    T.Open(Db + "/" + Table + ".dbf");
    return T.RecordCount();
  }
  std::string DbfreadRows(const std::string& Table) {
    // dbfread skips records marked as deleted, so its rows look the same before and after a pack.
    // They prove that the values survived; Records proves that the file shrank.
    return RunShell(
        "/usr/bin/python3 -c \"import dbfread,sys; "
        "[print(r['ID'], r['DAY'], r['NOTE']) for r in dbfread.DBF(sys.argv[1])]\" '" +
        Db + "/" + Table + ".dbf'");
  }
};

} // namespace

TEST_F(PackCase, PackingOneTableKeepsDatesAndMemoTexts) {
  MakeWithDeleted("ORDERS");
  // The blanks around the name are trimmed and the missing extension is filled in.
  PackTables(Db, " ORDERS ");
  EXPECT_TRUE(Dialogs.empty());
  EXPECT_EQ(2u, Records("ORDERS"));
  EXPECT_EQ("1 2024-02-29 first memo\n4 1999-12-31 " + std::string(700, 'x') + " end\n", DbfreadRows("ORDERS"));
}

TEST_F(PackCase, MasksReachOneAllOrTheMatchingTables) {
  for (const char* T : {"CUST", "CITY", "ORDERS"}) MakeWithDeleted(T);
  // CUST and CITY match the mask and drop to 2 records, while ORDERS keeps its 4 until the next
  // call.
  PackTables(Db, "C*.dbf");
  EXPECT_EQ(2u, Records("CUST"));
  EXPECT_EQ(2u, Records("CITY"));
  EXPECT_EQ(4u, Records("ORDERS"));
  // This pass also goes over CUST and CITY, which have nothing left to remove; that is not a
  // failure.
  PackTables(Db, "*");
  EXPECT_EQ(2u, Records("ORDERS"));
  EXPECT_TRUE(Dialogs.empty());
}

TEST_F(PackCase, FailedTablesAreNamedAndTheCallerToldSo) {
  MakeWithDeleted("GOOD");
  MakeWithDeleted("BUSY");
  MakeWithDeleted("HELD");
  // Two tables held by other users.
  dbase::TDbfTable Busy, Held;
  // The locks belong to separate table objects that must stay open until both PackTables and the
  // window have run. Closing them sooner would let the two packs succeed.
  Busy.Open(Db + "/BUSY.dbf");
  ASSERT_TRUE(Busy.LockTable(0));
  Held.Open(Db + "/HELD.dbf");
  ASSERT_TRUE(Held.LockTable(0));
  // Turns an exception into its message, so one comparison checks both that the call failed and
  // what it said.
  auto Failure = [](const std::function<void()>& Run) {
    try {
      Run();
    } catch (const Exception& E) { return E.Message; }
    return std::string("no failure");
  };
  EXPECT_EQ("Pack BUSY.dbf, HELD.dbf failed.", Failure([&] { PackTables(Db, "*"); }));
  // GOOD comes between BUSY and HELD in the listing, so its 2 records show that a failure does not
  // end the run. The exception is raised once, after the last table, with the failed names joined.
  EXPECT_EQ(2u, Records("GOOD"));
  // The window reports each table in its memo.
  SetCurrentPackDatabase(Db);
  // The form takes its database from SetCurrentPackDatabase, so that call has to come before the
  // constructor. PackRows(true) packs each listed table, and the failures go to the memo, not into
  // an exception.
  auto* F = new TPackForm(Application);
  F->PackRows(true);
  EXPECT_EQ((std::vector<std::string>{"BUSY.dbf:Pack Failed", "GOOD.dbf:Pack Succeeded", "HELD.dbf:Pack Failed"}),
            std::vector<std::string>(
                {F->Memo->Lines()->Strings(0), F->Memo->Lines()->Strings(1), F->Memo->Lines()->Strings(2)}));
  F->Free();
  Busy.Close();
  Held.Close();
  // A name that matches no file is a failure too, and is reported as it was typed, without an
  // extension.
  EXPECT_EQ("Pack MISSING failed.", Failure([&] { PackTables(Db, "MISSING"); }));
  EXPECT_TRUE(Dialogs.empty());
  // A blank database name is told in a dialog and raises nothing. Dialogs was empty up to here, so
  // the comparison shows exactly one message.
  PackTables("  ", "*");
  EXPECT_EQ((std::vector<std::string>{"No DataBase Name Specified"}), Dialogs);
}

TEST_F(PackCase, TheWindowListsTablesAndKeepsThePackDateInTheRemark) {
  MakeWithDeleted("ORDERS");
  MakeWithDeleted("ITEMS");
  SetCurrentPackDatabase(Db);
  // The name is read back instead of using Db, so that the dictionary entries made here have the
  // same spelling as the window's own lookups.
  const std::string Key = CurrentPackDatabase();
  TQXDictTable* Node = GetOrAddDictTable(Key, "ORDERS.dbf", false);
  // Setting 0 is the text shown in column 1. Setting 7 is the remark, and its first line is shown
  // in column 2 as the pack date.
  SetDictValue(Node->TableSetting, 0, "Orders");
  SetDictValue(Node->TableSetting, 7, "2001-01-01\nsecond line");
  auto* F = new TPackForm(Application);
  // Row 0 is the heading and the tables follow in name order, so ITEMS is row 1 and ORDERS row 2.
  // ITEMS has no dictionary entry yet and shows asterisks.
  ASSERT_EQ(2, F->TableNames.Count());
  EXPECT_EQ("ITEMS.dbf", F->Grid->Cells(0, 1));
  EXPECT_EQ("********", F->Grid->Cells(1, 1));
  EXPECT_EQ("Orders", F->Grid->Cells(1, 2));
  EXPECT_EQ("2001-01-01", F->Grid->Cells(2, 2));
  F->Grid->SetRow(2);
  // With false only the selected row is packed: ORDERS gets today's date while ITEMS still counts
  // 4 records below.
  F->PackRows(false);
  std::string Today = DateToStr(Date());
  EXPECT_EQ(Today, F->Grid->Cells(2, 2));
  // Packing replaces the first line of the remark: 2001-01-01 gives way to today's date and the
  // second line stays.
  EXPECT_EQ(Today + "\nsecond line", GetDictValue(Node->TableSetting, 7));
  EXPECT_EQ(4u, Records("ITEMS"));
  // Packed again the same day: one date, the other lines kept.
  F->PackRows(true);
  EXPECT_EQ(Today + "\nsecond line", GetDictValue(Node->TableSetting, 7));
  EXPECT_EQ(2u, Records("ITEMS"));
  // ITEMS had no remark, so the date becomes the whole text, with no line break after it.
  EXPECT_EQ(Today, GetDictValue(GetOrAddDictTable(Key, "ITEMS.dbf", false)->TableSetting, 7));
  EXPECT_EQ("ORDERS.dbf:Pack Succeeded", F->Memo->Lines()->Strings(1));
  // Switching to run state closes the window; closing saves the dictionary.
  F->Show();
  TMessage M{};
  M.Msg = qxfw::QXM_STATECHANGE;
  M.WParam = 0;
  M.LParam = 1 | (0 << 16);
  F->StateChangeMessage(M);
  // The window goes away while messages are processed, so F must not be used after this call.
  Application->ProcessMessages();
  EXPECT_EQ(nullptr, CurrentPackForm());
  // Reloading drops the dictionary held in memory, so the date found next must have been saved by
  // the closing window. The entry made as ITEMS.dbf is also found without its extension.
  ReloadDataDictionary("");
  EXPECT_EQ(Today, GetDictValue(FindDictTable(Key, "ITEMS", false)->TableSetting, 7));
}

TEST_F(PackCase, AnEmptyMaskOpensTheWindowOnTheDatabase) {
  MakeWithDeleted("ORDERS");
  std::string Caption;
  int Rows = 0;
  // Acts on the pack window from a timer, because PackTables with a blank mask returns only when
  // that window has been closed.
  struct TStep : TObject {
    std::function<void()> Body;
    void Fire(TObject*) {
      // The timer is stopped before the body runs, so that a second tick cannot enter it while the
      // click is still being handled.
      Timer->SetEnabled(false);
      Body();
    }
    std::unique_ptr<TTimer> Timer = std::make_unique<TTimer>(nullptr);
  } Step;
  Step.Body = [&] {
    TPackForm* F = CurrentPackForm();
    // A failed assertion leaves just this lambda. The results are copied to outer variables
    // because the form no longer exists when PackTables returns.
    ASSERT_NE(nullptr, F);
    Caption = F->Caption();
    Rows = F->Grid->RowCount();
    F->CloseForm->Click();
  };
  Step.Timer->SetInterval(10);
  Step.Timer->SetOnTimer(TNotifyEvent::Bind<&TStep::Fire>(&Step));
  PackTables(Db, "  ");
  EXPECT_EQ("DataBase Name: " + UpperCase(Db), Caption);
  // The heading and one table make two rows. The 4 records below show that opening the window
  // packs nothing by itself.
  EXPECT_EQ(2, Rows);
  EXPECT_EQ(nullptr, CurrentPackForm());
  EXPECT_EQ(4u, Records("ORDERS"));
}

TEST_F(PackCase, ColumnsFitTheGridPanel) {
  MakeWithDeleted("ORDERS");
  SetCurrentPackDatabase(Db);
  auto* F = new TPackForm(Application);
  auto Widths = [&] { return std::vector<int>{F->Grid->ColWidths(0), F->Grid->ColWidths(1), F->Grid->ColWidths(2)}; };
  auto Client = [&] { return F->Grid->ClientWidth(); };
  EXPECT_EQ(5, F->Grid->Left());
  // A margin of 5 on the left and 10 less width than the panel leave 5 free on the right as well.
  EXPECT_EQ(F->GridPanel->ClientWidth() - 10, F->Grid->Width());
  std::vector<int> W = Widths();
  // The last column fills what the first two leave, less one pixel. With a client width of 400 and
  // columns of 100 and 120 it would be 179.
  EXPECT_EQ(Client() - W[0] - W[1] - 1, W[2]);
  // Narrower than the first two columns: they shrink in proportion, the last keeps 5 at least.
  F->GridPanel->SetWidth(150);
  W = Widths();
  // The first two columns are equally wide after shrinking, and the last one is held at its
  // minimum of 5 even when there is no room to fill.
  EXPECT_EQ(W[0], W[1]);
  EXPECT_LT(W[0] + W[1], Client());
  EXPECT_GE(W[2], 5);
  // A column widened by the user past the grid is cut back; the last takes what is left.
  F->GridPanel->SetWidth(360);
  F->Grid->SetColWidths(0, 1000);
  W = Widths();
  // The panel of 360 gives a grid of 350. The asked 1000 is cut to the client width less 12; with
  // 5 for the last column, 7 pixels are left for the middle column and the lines.
  EXPECT_EQ(Client() - 12, W[0]);
  EXPECT_EQ(5, W[2]);
  EXPECT_EQ(5, F->Memo->Left());
  F->Free();
}
