// The table services over real DBF files in a scratch folder: USE into a
// form's work area, moving, field values by type both ways, field references,
// seeks, the exclusive flag, and the engine reading and writing fields.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/qxbde.h"
#include "data/qxbrowse.h"
#include "data/qxdbcom.h"
#include "data/qxtable.h"
#include "db/dbf.h"
#include "db/dbtables.h"
#include "db/engineconfig.h"
#include "db/fields.h"
#include "dbtools/datadict.h"
#include "forms/qxforms.h"
#include "host/qxkernel.h"
#include "host/qxkernelerror.h"
#include "host/marshal.h"
#include "host/qxmacobj.h"
#include "hosttables/qxtables.h"
#include "hosttest.h"
#include "qx/testsupport.h"
#include "qxfw/qxmsgman.h"

using namespace qxhost;

namespace {

// As the table services hand objects to the engine.
QXObject Obj(TObject* O) { return const_cast<void*>(ObjectReference(O)); }

class TableSlots : public ::testing::Test {
 protected:
  void SetUp() override {
    hosttest::RequireEngine();
    FreeDatabaseManagers();
    RegisterBDEServer();
    TEngineConfig::SetConfigFile(Scratch.Path() + "/engine.cfg");
    ::Session()->Config().Load();
    Ctx = EngineContext();
    Form = NewObject<qxforms::TQXForm>(nullptr);
    Form->SetStoreName("TBLFORM");
    MakeOrders("ORDERS");
    SetExclusiveOpen(false);
  }
  void TearDown() override {
    EngErrClear();
    Form->Free();
    FreeDatabaseManagers();
    UnregisterDatabaseServerClass(QXBDEServerName);
  }
  // ORDERS: ID N, NAME C(10), PRICE N, DAY D, PAID L; three rows, the second without a day; tag NAME.
  void MakeOrders(const std::string& Name) {
    std::unique_ptr<TTable> T(new TTable(nullptr));
    T->SetDatabaseName(Scratch.Path());
    T->SetTableName(Name);
    TFieldDefs* D = T->FieldDefs();
    D->Add("ID", ftInteger);
    D->Add("NAME", ftString, 10);
    D->Add("PRICE", ftFloat);
    D->Add("DAY", ftDate);
    D->Add("PAID", ftBoolean);
    T->CreateTable();
    T->Open();
    const char* names[] = {"ab", "bread", "cheese"};
    for (int i = 0; i < 3; ++i) {
      T->Append();
      T->FieldByName("ID")->SetAsInteger(i + 1);
      T->FieldByName("NAME")->SetAsString(names[i]);
      T->FieldByName("PRICE")->SetAsFloat(1.5 * (i + 1));
      if (i != 1) T->FieldByName("DAY")->SetAsDateTime(EncodeDate(2026, 12, 10 + i));
      T->FieldByName("PAID")->SetAsBoolean(i == 0);
      T->Post();
    }
    T->Close();
    T->SetExclusive(true);
    T->Open();
    dbase::TDbfTagDef Tag;
    Tag.Name = "NAME";
    Tag.Expression = "NAME";
    T->Dbf().AddIndex(Tag);
    T->Close();
  }
  TQXTable* Use(const std::string& Table) {
    Ctx->QX_UseTable(Ctx, Table.c_str(), "", Scratch.Path().c_str(), "TBLFORM");
    return dynamic_cast<TQXTable*>(ReferencedObject(Ctx->QX_GetCurrentTable(Ctx, "TBLFORM")));
  }
  std::string Text(QXObject T, const char* Field, char* Letter = nullptr, int32_t* Length = nullptr) {
    const void* data = nullptr;
    char type = 0;
    int32_t len = Ctx->QX_GetField(Ctx, T, Field, &data, &type);
    if (Letter) *Letter = type;
    if (Length) *Length = len;
    return data && type != 'N' ? std::string(static_cast<const char*>(data)) : std::string();
  }
  double Number(QXObject T, const char* Field) {
    const void* data = nullptr;
    char type = 0;
    Ctx->QX_GetField(Ctx, T, Field, &data, &type);
    EXPECT_EQ(type, 'N');
    double d = 0;
    if (data) std::memcpy(&d, data, sizeof d);
    return d;
  }

  qx::test::ScratchDir Scratch{"qxhosttables"};
  TEngineContext* Ctx = nullptr;
  qxforms::TQXForm* Form = nullptr;
};

TEST_F(TableSlots, UseOpensTheTableInTheCurrentAreaAndTheCursorMoves) {
  TQXTable* T = Use("ORDERS");
  ASSERT_NE(T, nullptr);
  EXPECT_EQ(T->Name(), "ORDERS");
  EXPECT_EQ(T->GetArea(), 1);
  EXPECT_STREQ(Ctx->QX_GetCurrentTableName(Ctx, "TBLFORM"), "ORDERS");
  EXPECT_EQ(Ctx->QX_GetTable(Ctx, "TBLFORM", "ORDERS"), Obj(T));
  EXPECT_EQ(Ctx->QX_GetTableArea(Ctx, "TBLFORM", 1), Obj(T));
  EXPECT_EQ(Ctx->QX_LastRec(Ctx, Obj(T)), 3);
  EXPECT_EQ(Ctx->QX_RecNo(Ctx, Obj(T)), 1);
  Ctx->QX_Skip(Ctx, Obj(T), 2);
  EXPECT_EQ(Ctx->QX_RecNo(Ctx, Obj(T)), 3);
  Ctx->QX_Skip(Ctx, Obj(T), 1);
  EXPECT_TRUE(Ctx->QX_Eof(Ctx, Obj(T)));
  Ctx->QX_GoTop(Ctx, Obj(T));
  EXPECT_EQ(Number(Obj(T), "ID"), 1);
  Ctx->QX_Go(Ctx, Obj(T), 2);
  EXPECT_EQ(Number(Obj(T), "ID"), 2);
  Ctx->QX_GoBottom(Ctx, Obj(T));
  EXPECT_EQ(Number(Obj(T), "ID"), 3);

  // A second area, then back by alias.
  EXPECT_FALSE(Ctx->QX_SetArea(Ctx, "TBLFORM", 2));
  EXPECT_EQ(Ctx->QX_GetCurrentArea(Ctx, "TBLFORM"), 2);
  EXPECT_EQ(Ctx->QX_GetCurrentTable(Ctx, "TBLFORM"), nullptr);
  EXPECT_TRUE(Ctx->QX_SetTable(Ctx, "TBLFORM", "ORDERS"));
  EXPECT_EQ(Ctx->QX_GetCurrentTable(Ctx, "TBLFORM"), Obj(T));
  Ctx->QX_UnUseTable(Ctx, "TBLFORM");
  EXPECT_EQ(Ctx->QX_GetTableArea(Ctx, "TBLFORM", 1), nullptr);
}

TEST_F(TableSlots, FieldValuesByType) {
  TQXTable* T = Use("ORDERS");
  char letter = 0;
  int32_t length = 0;
  EXPECT_EQ(Text(Obj(T), " NAME ", &letter, &length), "ab        ");
  EXPECT_EQ(letter, 'C');
  EXPECT_EQ(length, 10);
  EXPECT_EQ(Number(Obj(T), "PRICE"), 1.5);
  EXPECT_EQ(Text(Obj(T), "DAY", &letter), "20261210");
  EXPECT_EQ(letter, 'D');
  EXPECT_EQ(Text(Obj(T), "PAID", &letter), "T");
  EXPECT_EQ(letter, 'L');
  EXPECT_EQ(Text(Obj(T), "NOSUCH", &letter, &length), "");
  EXPECT_EQ(letter, 'U');
  EXPECT_EQ(length, 0);
  EXPECT_EQ(Ctx->QX_GetFieldType(Ctx, Obj(T), "DAY"), 'D');
  EXPECT_EQ(Ctx->QX_GetFieldLen(Ctx, Obj(T), "NAME"), 10);

  Ctx->QX_Skip(Ctx, Obj(T), 1);
  EXPECT_EQ(Text(Obj(T), "DAY", &letter), std::string(8, ' ')); // a null date
  EXPECT_EQ(letter, 'D');
  EXPECT_EQ(Text(Obj(T), "PAID"), "F");

  // A closed data set answers each type's empty value.
  T->Close();
  struct Case {
    const char* Field;
    char Letter;
    std::string Value;
  };
  for (const Case& c : {Case{"NAME", 'C', ""}, Case{"DAY", 'D', std::string(8, ' ')}, Case{"PAID", 'L', " "}}) {
    EXPECT_EQ(Text(Obj(T), c.Field, &letter), c.Value) << c.Field;
    EXPECT_EQ(letter, c.Letter) << c.Field;
  }
  EXPECT_EQ(Number(Obj(T), "PRICE"), 0.0);
}

TEST_F(TableSlots, FieldReferencesNameAnAreaOrADataSet) {
  TQXTable* T = Use("ORDERS");
  EXPECT_EQ(Text(nullptr, "a->NAME"), "ab        "); // the form of the last current-table call
  EXPECT_EQ(Text(Obj(T), "ORDERS->NAME"), "ab        ");
  EXPECT_EQ(Ctx->QX_GetFieldType(Ctx, nullptr, "A->PRICE"), 'N');

  struct Case {
    const char* Reference;
    std::string Message;
  };
  const Case cases[] = {{"B->NAME", qxfw::MsgText(101, 110) + "2"},
                        {"OTHER->NAME", qxfw::MsgText(101, 111) + "OTHER"},
                        {"A->NOSUCH", qxfw::MsgText(101, 112) + "NOSUCH"}};
  for (const Case& c : cases) {
    hosttest::TDialogLog log;
    char letter = 0;
    Text(Obj(T), c.Reference, &letter);
    EXPECT_EQ(letter, 'E') << c.Reference;
    ASSERT_EQ(log.Requests.size(), 1u) << c.Reference;
    EXPECT_NE(log.Requests[0].memoText.find(c.Message), std::string::npos)
        << c.Reference << ": " << log.Requests[0].memoText << " | " << log.Requests[0].text;
    EXPECT_TRUE(EngineInAbortState());
    EngErrClear();
  }
}

TEST_F(TableSlots, ReplacedValuesAreStoredAndReadBack) {
  TQXTable* T = Use("ORDERS");
  // APPEND BLANK writes the blank record; the REPLACEs edit it.
  Ctx->QX_Append(Ctx, Obj(T));
  EXPECT_EQ(Ctx->QX_LastRec(Ctx, Obj(T)), 4);
  EXPECT_TRUE(Ctx->QX_Edit(Ctx, Obj(T)));
  Ctx->QX_Replace(Ctx, Obj(T), "NAME", "dates");
  Ctx->ENG_dbreplacen(Ctx, Obj(T), "PRICE", 7.25);
  Ctx->QX_Replace(Ctx, Obj(T), "DAY", "20270301");
  Ctx->QX_Replace(Ctx, Obj(T), "PAID", "T");
  EXPECT_TRUE(Ctx->QX_Post(Ctx, Obj(T)));
  EXPECT_EQ(Ctx->QX_LastRec(Ctx, Obj(T)), 4);
  Ctx->QX_GoBottom(Ctx, Obj(T));
  EXPECT_EQ(Text(Obj(T), "NAME"), "dates     ");
  EXPECT_EQ(Number(Obj(T), "PRICE"), 7.25);
  EXPECT_EQ(Text(Obj(T), "DAY"), "20270301");
  EXPECT_EQ(Text(Obj(T), "PAID"), "T");
  EXPECT_FALSE(EngineInAbortState());

  // Refusals: a date that is none, a number into a text field, a missing field.
  // Each is reported under the slot's code 2037 with its own text as the cause.
  const std::pair<std::function<void()>, std::string> refusals[] = {
      {[&] { Ctx->QX_Replace(Ctx, Obj(T), "DAY", "20271399"); }, GetKernelErrorText(116)},
      {[&] { Ctx->ENG_dbreplacen(Ctx, Obj(T), "NAME", 1.0); }, qxfw::MsgText(101, 113)},
      {[&] { Ctx->QX_Replace(Ctx, Obj(T), "NOSUCH", "x"); }, GetKernelErrorText(137).substr(0, 10)},
  };
  for (const auto& [call, cause] : refusals) {
    hosttest::TDialogLog log;
    EXPECT_TRUE(Ctx->QX_Edit(Ctx, Obj(T)));
    call();
    ASSERT_EQ(log.Requests.size(), 1u) << cause;
    EXPECT_NE(log.Requests[0].codeText.find("2037"), std::string::npos) << log.Requests[0].codeText;
    EXPECT_NE((log.Requests[0].text + log.Requests[0].memoText).find(cause), std::string::npos) << cause;
    EngErrClear();
    Ctx->QX_Cancel(Ctx, Obj(T));
  }
  EXPECT_EQ(Text(Obj(T), "DAY"), "20270301");
}

TEST_F(TableSlots, DateTimeTextsRoundTripInHundredths) {
  struct Case {
    double Value;
    bool Date, Time;
    const char* Text;
  };
  const double day = EncodeDate(2026, 12, 17);
  const Case cases[] = {
      {day, true, false, "20261217"},
      {day, true, true, "20261217"}, // no time part: the date alone
      {day + (13 * 3600 + 5 * 60 + 9 + 0.25) / 86400.0, true, true, "2026121713050925"},
      {day + (23 * 3600 + 59 * 60 + 59 + 0.99) / 86400.0, true, true, "2026121723595999"},
      {(8 * 3600 + 0.07) / 86400.0, false, true, "        08000007"},
  };
  for (const Case& c : cases) {
    std::string text = DateTimeFieldText(c.Value, c.Date, c.Time);
    EXPECT_EQ(text, c.Text);
    double back = DateTimeOfFieldText(text, c.Date, c.Time);
    EXPECT_EQ(DateTimeFieldText(back, c.Date, c.Time), text);
    EXPECT_NEAR(back, c.Value, 0.5 / 8640000.0) << text;
  }
  EXPECT_THROW(DateTimeOfFieldText("2026121725000000", true, true), EQXKernelException);
  EXPECT_THROW(DateTimeOfFieldText("2026x217", true, false), EQXKernelException);
}

TEST_F(TableSlots, UseReplacesTheTableOfTheAreaAndKeepsItWhenTheNewOneFails) {
  TQXTable* first = Use("ORDERS");
  TQXTable* second = Use("ORDERS");
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(second->Name(), "ORDERS");
  EXPECT_EQ(second->GetArea(), 1);
  EXPECT_EQ(Form->FindComponent("qxtmpORDERS"), nullptr);

  hosttest::TDialogLog log;
  TQXTable* after = Use("MISSING");
  EXPECT_EQ(after, second);
  EXPECT_EQ(second->Name(), "ORDERS");
  EXPECT_EQ(second->GetArea(), 1);
  EXPECT_EQ(Form->FindComponent("MISSING"), nullptr);
  ASSERT_EQ(log.Requests.size(), 1u);
  EngErrClear();

  // No form of that name, the system area.
  struct Case {
    const char* Form;
    int Area;
    int Code;
  };
  for (const Case& c : {Case{"NOFORM", 1, 117}, Case{"TBLFORM", 0, 93}}) {
    hosttest::TDialogLog l;
    Form->SetCurrentArea(c.Area);
    Ctx->QX_UseTable(Ctx, "ORDERS", "", Scratch.Path().c_str(), c.Form);
    ASSERT_EQ(l.Requests.size(), 1u) << c.Code;
    EXPECT_NE((l.Requests[0].text + l.Requests[0].memoText).find(GetKernelErrorText(c.Code)), std::string::npos)
        << c.Code;
    EngErrClear();
  }
}

TEST_F(TableSlots, SeekAndIndexes) {
  TQXTable* T = Use("ORDERS");
  EXPECT_TRUE(Ctx->ENG_dbmtxexist(Ctx, Obj(T)));
  EXPECT_EQ(Ctx->QX_GetIndexQty(Ctx, Obj(T)), 1);
  Ctx->QX_SetIndexTag(Ctx, Obj(T), "NAME");
  EXPECT_EQ(Ctx->QX_GetIndexOrder(Ctx, Obj(T)), 1);
  Ctx->QX_Seek(Ctx, Obj(T), "ch");
  EXPECT_EQ(Number(Obj(T), "ID"), 3);
  Ctx->QX_Seek(Ctx, Obj(T), "zz");
  EXPECT_TRUE(Ctx->QX_Eof(Ctx, Obj(T)));
  Ctx->QX_SoftSeek(Ctx, Obj(T), "b");
  EXPECT_EQ(Number(Obj(T), "ID"), 2);
}

TEST_F(TableSlots, SwitchesAndObjectChecks) {
  EXPECT_EQ(Ctx->ENG_dbsetexcl(Ctx, -1), 0);
  EXPECT_EQ(Ctx->ENG_dbsetexcl(Ctx, 1), 0);
  EXPECT_EQ(Ctx->ENG_dbsetexcl(Ctx, -1), 1);
  EXPECT_EQ(Ctx->ENG_dbsetexcl(Ctx, -1), 1); // asking leaves it
  EXPECT_EQ(Ctx->ENG_dbsetexcl(Ctx, 0), 0);
  EXPECT_EQ(Ctx->ENG_dbsetexcl(Ctx, -1), 0);

  // A pointer that is no live data set is refused with 2001 and never touched.
  int forged = 0;
  hosttest::TDialogLog log;
  EXPECT_EQ(Ctx->QX_RecNo(Ctx, &forged), 0);
  ASSERT_EQ(log.Requests.size(), 1u);
  EXPECT_NE(log.Requests[0].codeText.find("2001"), std::string::npos);
  EngErrClear();

  // A reference the slots just used, once its data set is freed, is refused
  // the same way (the table it named is not kept past its end).
  TQXTable* T = Use("ORDERS");
  QXObject used = Obj(T);
  EXPECT_EQ(Ctx->QX_RecNo(Ctx, used), 1);
  EXPECT_EQ(Ctx->QX_GetState(Ctx, used), int32_t(dsBrowse));
  T->Free();
  log.Requests.clear();
  EXPECT_EQ(Ctx->QX_RecNo(Ctx, used), 0);
  ASSERT_EQ(log.Requests.size(), 1u);
  EXPECT_NE(log.Requests[0].codeText.find("2001"), std::string::npos);
  EngErrClear();

  // A data-base slot without a body says so and stops the run.
  log.Requests.clear();
  Ctx->ENG_dbdele(Ctx, 0);
  ASSERT_EQ(log.Requests.size(), 1u);
  EXPECT_EQ(log.Requests[0].text, "ENG_dbdele" + qxfw::MsgText(101, 108));
  EXPECT_TRUE(EngineInAbortState());
}

TEST_F(TableSlots, TheEngineReadsFieldsOfTheCurrentTable) {
  TQXTable* T = Use("ORDERS");
  std::string text;
  uint8_t letter = 0;
  ASSERT_TRUE(RunMacroText("TRIM(NAME) + '/' + STR(PRICE, 4, 1)", "TBLFORM", nullptr, letter, text));
  EXPECT_EQ(letter, 'C');
  EXPECT_EQ(text, "ab/ 1.5");
  // No table there: the field is no name the engine knows (PRICE, since NAME would be the form's
  // own Name property).
  Ctx->QX_SetArea(Ctx, "TBLFORM", 2);
  hosttest::TDialogLog log;
  EXPECT_FALSE(RunMacroText("PRICE", "TBLFORM", nullptr, letter, text)) << letter << " " << text;
}

TEST_F(TableSlots, ProgramsReadFieldsOfAFormsDataSetByQuotedName) {
  auto* T = new TQXTable(Form);
  T->SetName("ORD");
  T->SetDataSetType(QXBDEServerName);
  T->SetDatabaseName(Scratch.Path());
  T->SetTableName("ORDERS");
  T->Open();
  T->Next();
  std::string text;
  uint8_t letter = 0;
  ASSERT_TRUE(RunMacroText("TRIM(ORD.'NAME') + '/' + STR(ORD.\"PRICE\", 4, 1)", "TBLFORM", nullptr, letter, text));
  EXPECT_EQ(letter, 'C');
  EXPECT_EQ(text, "bread/ 3.0");
  ASSERT_TRUE(RunMacroText("ORD.'PAID'", "TBLFORM", nullptr, letter, text));
  EXPECT_EQ(letter, 'L');
}

TEST_F(TableSlots, PackWindowAndStructureFilesAreTheDatabaseTools) {
  auto records = [&](const std::string& Folder) {
    for (const auto& e : std::filesystem::directory_iterator(Folder))
      if (SameText(e.path().filename().string(), "ORDERS.DBF")) {
        dbase::TDbfTable t;
        t.Open(e.path().string());
        return int(t.RecordCount());
      }
    return -1;
  };
  {
    TTable t(nullptr);
    t.SetDatabaseName(Scratch.Path());
    t.SetTableName("ORDERS");
    t.Open();
    t.Delete();
  }
  EXPECT_EQ(records(Scratch.Path()), 3);
  const std::string db = Scratch.Path();
  Ctx->QX_PacksWin(Ctx, db.c_str(), "ORDERS");
  EXPECT_EQ(records(db), 2);

  const std::string file = db + "/orders.ini", copy = db + "/copy";
  std::filesystem::create_directories(copy);
  EXPECT_TRUE(Ctx->QX_SaveStru(Ctx, db.c_str(), file.c_str(), 0));
  EXPECT_TRUE(Ctx->QX_RestStru(Ctx, copy.c_str(), file.c_str(), 0));
  EXPECT_EQ(records(copy), 0); // the structure only
  EXPECT_FALSE(EngineInAbortState());

  // A database the tools cannot open is reported under the slot's code and answers false.
  hosttest::TDialogLog log;
  EXPECT_FALSE(Ctx->QX_SaveStru(Ctx, "NOSUCHALIAS", file.c_str(), 0));
  ASSERT_EQ(log.Requests.size(), 1u);
  EXPECT_NE(log.Requests[0].codeText.find("2114"), std::string::npos) << log.Requests[0].codeText;
  EngErrClear();
}

TEST_F(TableSlots, KeySearchesInACopyLeaveTheTableWhereItIs) {
  TQXTable* T = Use("ORDERS");
  Ctx->QX_SetIndexTag(Ctx, Obj(T), "NAME");
  Ctx->QX_GoTop(Ctx, Obj(T));
  struct Case {
    const char* Key;
    const char* Expression;
    const char* ResultField;
    char Letter;
    std::string Value;
  };
  const Case cases[] = {{"bread", "", "", 'L', "T"}, {"zz", "", "", 'L', "F"}};
  for (const Case& c : cases) {
    const char* v = Ctx->QX_ToSeek(Ctx, Obj(T), c.Key, c.Expression, c.ResultField, 0);
    ASSERT_NE(v, nullptr) << c.Key;
    EXPECT_EQ(v[-1], c.Letter) << c.Key;
    EXPECT_EQ(std::string(v), c.Value) << c.Key;
  }
  EXPECT_EQ(Text(Obj(T), "NAME"), "ab        ");
}

TEST_F(TableSlots, CopiesAndAliases) {
  TQXTable* T = Use("ORDERS");
  Ctx->QX_Copy(Ctx, Obj(T), reinterpret_cast<void*>(intptr_t(-1)), "COPY1", Scratch.Path().c_str());
  Ctx->QX_CopyStructure(Ctx, Obj(T), "EMPTY1", Scratch.Path().c_str());
  EXPECT_FALSE(EngineInAbortState());
  for (auto [name, count] : {std::pair{"COPY1", 3}, std::pair{"EMPTY1", 0}}) {
    std::unique_ptr<TTable> C(new TTable(nullptr));
    C->SetDatabaseName(Scratch.Path());
    C->SetTableName(name);
    C->Open();
    EXPECT_EQ(C->RecordCount(), count) << name;
    EXPECT_NE(C->FindField("PRICE"), nullptr) << name;
  }

  qx::test::ScratchDir other("qxhostalias");
  EXPECT_TRUE(Ctx->QX_AddAlias(Ctx, "QXHOSTDATA", Scratch.Path().c_str()));
  EXPECT_NE(std::string(Ctx->QX_AliasPath(Ctx, "QXHOSTDATA")).find(Scratch.Path()), std::string::npos);
  EXPECT_EQ(*Ctx->QX_UpdAlias(Ctx, "QXHOSTDATA", other.Path().c_str()), 1);
  EXPECT_NE(std::string(Ctx->QX_AliasPath(Ctx, "QXHOSTDATA")).find(other.Path()), std::string::npos);
  EXPECT_TRUE(Ctx->QX_DeleteAlias(Ctx, "QXHOSTDATA"));
  EXPECT_FALSE(Ctx->QX_DeleteAlias(Ctx, "QXHOSTDATA"));
  EXPECT_EQ(*Ctx->QX_UpdAlias(Ctx, "QXHOSTDATA", other.Path().c_str()), 0);
}

// BROWSE shows the table in the database tools' browse window; without one the program hears of it.
TEST_F(TableSlots, BrowseShowsTheInstalledWindow) {
  TQXTable* T = Use("ORDERS");
  TQXDataset* Shown = nullptr;
  SetBrowseFormProc([&](TQXDataset* D) { Shown = D; });
  Ctx->QX_Browse(Ctx, Obj(T));
  EXPECT_EQ(Shown, T);
  EXPECT_FALSE(EngineInAbortState());
  SetBrowseFormProc(nullptr);
  hosttest::TDialogLog log;
  Ctx->QX_Browse(Ctx, Obj(T));
  ASSERT_EQ(log.Requests.size(), 1u);
  EXPECT_NE((log.Requests[0].text + log.Requests[0].memoText).find("Table Browse Error!"), std::string::npos);
  EXPECT_TRUE(EngineInAbortState());
  EngErrClear();
}

TEST_F(TableSlots, IndexesDeletesAndPacks) {
  TQXTable* T = Use("ORDERS");
  Ctx->QX_IndexOn(Ctx, Obj(T), "NAME", "BYNAME", 0, 0);
  Ctx->ENG_dbindexall(Ctx, Obj(T), "BYPRICE\t  STR(PRICE,8,2)\t0\t0");
  EXPECT_FALSE(EngineInAbortState());
  EXPECT_EQ(Ctx->QX_GetIndexQty(Ctx, Obj(T)), 3);
  Ctx->QX_SetIndexTag(Ctx, Obj(T), "BYNAME");
  EXPECT_STREQ(Ctx->QX_GetIndexTag(Ctx, Obj(T), 0), "BYNAME");
  Ctx->QX_Seek(Ctx, Obj(T), "bread");
  EXPECT_EQ(Number(Obj(T), "ID"), 2);

  Ctx->QX_Delete(Ctx, Obj(T));
  Ctx->QX_Pack(Ctx, Obj(T));
  EXPECT_FALSE(EngineInAbortState());
  EXPECT_EQ(Ctx->QX_LastRec(Ctx, Obj(T)), 2);
  Ctx->QX_Zap(Ctx, Obj(T));
  EXPECT_EQ(Ctx->QX_LastRec(Ctx, Obj(T)), 0);
}

TEST_F(TableSlots, SavedEnvironmentsComeBack) {
  TQXTable* T = Use("ORDERS");
  Ctx->QX_SetField(Ctx, Obj(T), "NAME");
  Ctx->QX_SetField(Ctx, Obj(T), "name"); // once only
  Ctx->QX_SetField(Ctx, Obj(T), "NOSUCH");
  EXPECT_EQ(T->CopyFieldList()->Count(), 1);
  Ctx->QX_Go(Ctx, Obj(T), 2);
  EXPECT_EQ(Ctx->ENG_dbsaveenv(Ctx, Obj(T)), Obj(T));
  Ctx->QX_SetField(Ctx, Obj(T), nullptr);
  EXPECT_EQ(T->CopyFieldList()->Count(), 0);
  Ctx->QX_GoBottom(Ctx, Obj(T));
  Ctx->ENG_dbrestenv(Ctx, Obj(T));
  EXPECT_EQ(Ctx->QX_RecNo(Ctx, Obj(T)), 2);
  EXPECT_EQ(T->CopyFieldList()->Count(), 1);
  Ctx->QX_GoBottom(Ctx, Obj(T));
  Ctx->ENG_dbrestenv(Ctx, Obj(T)); // no longer saved: nothing moves
  EXPECT_EQ(Ctx->QX_RecNo(Ctx, Obj(T)), 3);
  int forged = 0;
  EXPECT_EQ(Ctx->ENG_dbsaveenv(Ctx, &forged), nullptr);
  EXPECT_TRUE(Ctx->ENG_dbused(Ctx, " ORDERS ", "tblform"));
  EXPECT_FALSE(Ctx->ENG_dbused(Ctx, "OTHER", "TBLFORM"));
  EXPECT_FALSE(Ctx->ENG_dblocked(Ctx, Obj(T)));
  Ctx->QX_Edit(Ctx, Obj(T));
  EXPECT_TRUE(Ctx->ENG_dblocked(Ctx, Obj(T)));
  Ctx->QX_Cancel(Ctx, Obj(T));
}

// Records the host's flags while a value is read or a record posted; fails
// a post on request and, in its update event, reads fields through the slot.
class TProbeTable : public TQXTable {
 public:
  using TQXTable::TQXTable;
  bool GetFieldData(TField* Field, void* Buffer) const override {
    if (InFieldReference()) SawFieldReference = true;
    return TQXTable::GetFieldData(Field, Buffer);
  }
  void DoPost(bool Force) override {
    SawEnginePost = InEnginePost();
    if (FailPost) throw Exception("refused");
    TQXTable::DoPost(Force);
  }
  std::string GetUpdateSQL(int) override {
    if (OnUpdate) OnUpdate();
    return "";
  }
  mutable bool SawFieldReference = false;
  bool SawEnginePost = false;
  bool FailPost = false;
  std::function<void()> OnUpdate;
};

class DataSetFlags : public TableSlots {
 protected:
  TProbeTable* Probe() {
    auto* t = new TProbeTable(Form);
    t->SetName("PROBE");
    t->SetDatabaseName(Scratch.Path());
    t->SetTableName("ORDERS");
    t->Open();
    return t;
  }
};

TEST_F(DataSetFlags, AReferenceMarksItsDataSetOnlyWhileItReads) {
  TProbeTable* T = Probe();
  EXPECT_EQ(Text(Obj(T), "NAME"), "ab        ");
  EXPECT_FALSE(T->SawFieldReference);
  EXPECT_EQ(Text(Obj(T), "PROBE->NAME"), "ab        ");
  EXPECT_TRUE(T->SawFieldReference);
  EXPECT_FALSE(T->InFieldReference());
  // A failed read clears it too.
  hosttest::TDialogLog log;
  Text(Obj(T), "PROBE->NOSUCH");
  EXPECT_TRUE(EngineInAbortState());
  EXPECT_FALSE(T->InFieldReference());
}

TEST_F(DataSetFlags, InTheUpdateEventAReferenceReadsTheOldValue) {
  TProbeTable* T = Probe();
  Ctx->QX_Edit(Ctx, Obj(T));
  Ctx->QX_Replace(Ctx, Obj(T), "NAME", "changed");
  std::string plain, referenced;
  T->OnUpdate = [&] {
    plain = Text(Obj(T), "NAME");
    referenced = Text(Obj(T), "PROBE->NAME");
  };
  std::string sql;
  TQXDatasetEvent(T).GetUpdateSQL(1, sql);
  EXPECT_EQ(plain, "changed   ");
  EXPECT_EQ(referenced, "ab        ");
  // Outside the event a reference reads the record as it stands.
  EXPECT_EQ(Text(Obj(T), "PROBE->NAME"), "changed   ");
  Ctx->QX_Cancel(Ctx, Obj(T));
}

TEST_F(DataSetFlags, PostHoldsTheEnginePostFlagAndClearsItOnFailure) {
  TProbeTable* T = Probe();
  Ctx->QX_Edit(Ctx, Obj(T));
  Ctx->QX_Replace(Ctx, Obj(T), "NAME", "posted");
  EXPECT_TRUE(Ctx->QX_Post(Ctx, Obj(T)));
  EXPECT_TRUE(T->SawEnginePost);
  EXPECT_FALSE(T->InEnginePost());
  EXPECT_EQ(Text(Obj(T), "NAME"), "posted    ");

  T->SawEnginePost = false;
  T->FailPost = true;
  Ctx->QX_Edit(Ctx, Obj(T));
  hosttest::TDialogLog log;
  EXPECT_FALSE(Ctx->QX_Post(Ctx, Obj(T)));
  EXPECT_TRUE(T->SawEnginePost);
  EXPECT_FALSE(T->InEnginePost());
  EXPECT_TRUE(EngineInAbortState());
  Ctx->QX_Cancel(Ctx, Obj(T));
}

TEST_F(TableSlots, DictionaryItemsOfAField) {
  FreeDataDictionary();
  TQXDictField* E = GetOrAddDictItem("SHOP", "ORDERS", "NAME", false, false);
  const char* values[] = {"Customer", "@!", "\"none\"", "!EMPTY(NAME)", "Name missing", "Who ordered", "", "kept"};
  for (int i = 0; i < 8; ++i)
    if (i != 6) SetDictValue(E, i, values[i]);
  SetDictCE(E, true);
  struct Case {
    const char* Item;
    char Letter;
    std::string Value;
  };
  const Case cases[] = {{"", 'C', "Customer"},
                        {" caption ", 'C', "Customer"},
                        {"CE", 'L', "T"},
                        {"PICTURE", 'C', "@!"},
                        {"DEFAULT", 'C', "\"none\""},
                        {"VALID", 'C', "!EMPTY(NAME)"},
                        {"WARNING", 'C', "Name missing"},
                        {"HINT", 'C', "Who ordered"},
                        {"REMARK", 'C', "kept"},
                        {"XYZ", 'C', ""}};
  for (const Case& c : cases) {
    const char* v = Ctx->QX_GetDict(Ctx, "SHOP", "ORDERS", "NAME", c.Item);
    ASSERT_NE(v, nullptr) << c.Item;
    EXPECT_EQ(v[-1], c.Letter) << c.Item;
    EXPECT_EQ(std::string(v), c.Value) << c.Item;
  }
  SetDictCE(E, false);
  EXPECT_STREQ(Ctx->QX_GetDict(Ctx, "SHOP", "ORDERS", "NAME", "ce"), "F");
  const char* none = Ctx->QX_GetDict(Ctx, "SHOP", "ORDERS", "PRICE", "CAPTION");
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none[-1], 0);
  EXPECT_STREQ(none, "");
  EXPECT_FALSE(EngineInAbortState());
  FreeDataDictionary();
}

} // namespace

namespace {

struct TRecordingDesigner : IDesignerHook {
  bool IsDesignMsg(TControl*, TMessage&) override { return false; }
  void Modified() override {}
};

// NEWOBJ and DELOBJ reach the form's run-time creation and freeing, so a form
// with a designer has its designer make and delete the component.
TEST_F(TableSlots, ComponentsAreMadeAndFreedByTheDesignedForm) {
  hosttest::TDialogLog log;
  TRecordingDesigner designer;
  Form->SetDesigner(&designer);
  auto& switches = qxforms::FormSwitches();
  auto savedCreate = switches.DesignerCreate;
  auto savedDelete = switches.DesignerDelete;
  std::vector<std::string> heard;
  switches.DesignerCreate = [&](TCustomForm* F, TClass C, int Left, int Top) {
    heard.push_back("create " + C->Name + " " + std::to_string(Left) + "," + std::to_string(Top));
    return static_cast<TComponent*>(C->Create(F));
  };
  switches.DesignerDelete = [&](TCustomForm*, TComponent* C) {
    heard.push_back("delete " + C->Name());
    C->Free();
  };
  QXObject made = Ctx->QX_NewObject(Ctx, "TQXButton", "B1", "TBLFORM", "", 1, 3, 4);
  auto* button = dynamic_cast<TControl*>(ReferencedObject(made));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->Name(), "B1");
  EXPECT_EQ(button->Owner(), Form);
  EXPECT_EQ(button->Parent(), Form);
  EXPECT_EQ(button->Left(), 3);
  EXPECT_TRUE(button->ShowHint());
  EXPECT_TRUE(Ctx->QX_DelObject(Ctx, made));
  EXPECT_EQ(Form->FindComponent("B1"), nullptr);
  EXPECT_EQ(heard, (std::vector<std::string>{"create TQXButton 3,4", "delete B1"}));
  EXPECT_FALSE(EngineInAbortState());
  EXPECT_FALSE(Ctx->QX_DelObject(Ctx, made)); // dead: 2001
  EXPECT_TRUE(EngineInAbortState());
  EngErrClear();
  switches.DesignerCreate = savedCreate;
  switches.DesignerDelete = savedDelete;
  Form->SetDesigner(nullptr);
}

} // namespace

// The scope commands against the same work done one record at a time by
// single statements: under before- and after-post texts (one refusing a
// post), a filter and the tag order, in shared and exclusive use, the totals,
// the texts' runs and the stored records agree.
class ScopeCommands : public TableSlots {
 protected:
  struct TPostCount : TObject {
    int Count = 0;
    void AfterPost(TDataSet*) { ++Count; }
  };
  // Runs one statement as the command line runs it; false after a run-time error.
  bool Statement(const std::string& Text) {
    qxhost::TQXMacroObject m("TBLFORM", nullptr);
    m.SetSource(Text);
    return m.RunCommandLine();
  }
  std::string Value(const std::string& Expression) {
    std::string text;
    uint8_t letter = 0;
    EXPECT_TRUE(RunMacroText(Expression, "TBLFORM", nullptr, letter, text)) << Expression;
    return text;
  }
  // The bytes of ORDERS's table and index files (empty when the table is open).
  std::string FileBytes() {
    std::string dbf = qx::test::ReadBytes(Scratch.Path() + "/ORDERS.dbf");
    EXPECT_FALSE(dbf.empty());
    return dbf + "|" + qx::test::ReadBytes(Scratch.Path() + "/ORDERS.mdx");
  }
  // The stored records, read by a table of the class library after the area
  // is closed, a deleted one marked with "*".
  std::string Stored() {
    Ctx->QX_UnUseTable(Ctx, "TBLFORM");
    std::unique_ptr<TTable> T(new TTable(nullptr));
    T->SetDatabaseName(Scratch.Path());
    T->SetTableName("ORDERS");
    T->SetShowDeleted(true);
    T->Open();
    std::string all, raw;
    for (T->First(); !T->Eof(); T->Next()) {
      T->Dbf().ReadRecord(uint32_t(T->RecNo()), raw);
      all += T->FieldByName("ID")->AsString() + ":" + T->FieldByName("PRICE")->AsString() +
             (T->Dbf().IsDeleted(raw) ? "*;" : ";");
    }
    return all;
  }
};

TEST_F(ScopeCommands, AgreeWithSingleStatementsRecordByRecord) {
  struct TCase {
    const char* name;
    bool exclusive;
    const char* filter;
    const char* tag;
    const char* beforePost;
  };
  const TCase cases[] = {
      {"plain, exclusive", true, "", "", ""},
      {"plain, shared", false, "", "", ""},
      {"filter and tag order, shared", false, "PRICE > 2", "NAME", ""},
      {"a before-post text refusing one record, exclusive", true, "", "NAME", "PRICE < 8"},
      {"a before-post text and a filter, shared", false, "ID > 1", "", "PRICE < 100"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string results[2], stored[2];
    for (int bulk = 0; bulk < 2; ++bulk) {
      TearDown();
      SetUp();
      // More records than the three of ORDERS, so that every walk has some way to go.
      TQXTable* T = Use("ORDERS");
      for (int i = 4; i <= 12; ++i) {
        ASSERT_TRUE(Statement("APPEND BLANK"));
        ASSERT_TRUE(Statement("REPLACE ID WITH " + std::to_string(i) + ", NAME WITH '" + std::string(1, char('m' - i)) +
                              "', PRICE WITH " + std::to_string(i % 5) + ".25, PAID WITH " + (i % 2 ? ".T." : ".F.")));
      }
      Ctx->QX_UnUseTable(Ctx, "TBLFORM");
      SetExclusiveOpen(c.exclusive);
      T = Use("ORDERS");
      ASSERT_NE(T, nullptr);
      ASSERT_TRUE(Statement("PUBLIC total, counted"));
      TPostCount posts;
      T->AfterPost = TDataSetNotifyEvent::Bind<&TPostCount::AfterPost>(&posts);
      T->SetEventText(qeBeforePost, c.beforePost);
      if (*c.tag) T->SetIndexName(c.tag);
      if (*c.filter) T->SetFilter(c.filter);
      if (bulk) {
        ASSERT_TRUE(Statement("REPLACE ALL PRICE WITH PRICE * 2 + ID"));
        ASSERT_TRUE(Statement("SUM PRICE TO total"));
        ASSERT_TRUE(Statement("COUNT TO counted FOR PAID"));
        ASSERT_TRUE(Statement("DELETE FOR PRICE > 5"));
      } else {
        ASSERT_TRUE(Statement("GO TOP"));
        for (int guard = 0; Value("EOF()") == "F" && guard < 100; ++guard) {
          ASSERT_TRUE(Statement("REPLACE PRICE WITH PRICE * 2 + ID"));
          ASSERT_TRUE(Statement("SKIP"));
        }
        ASSERT_TRUE(Statement("total = 0"));
        ASSERT_TRUE(Statement("counted = 0"));
        ASSERT_TRUE(Statement("GO TOP"));
        for (int guard = 0; Value("EOF()") == "F" && guard < 100; ++guard) {
          ASSERT_TRUE(Statement("total = total + PRICE"));
          ASSERT_TRUE(Statement("counted = counted + IIF(PAID, 1, 0)"));
          ASSERT_TRUE(Statement("SKIP"));
        }
        // The records to delete found first, then deleted one by one.
        std::vector<std::string> marked;
        ASSERT_TRUE(Statement("GO TOP"));
        for (int guard = 0; Value("EOF()") == "F" && guard < 100; ++guard) {
          if (Value("PRICE > 5") == "T") marked.push_back(Value("LTRIM(STR(RECNO()))"));
          ASSERT_TRUE(Statement("SKIP"));
        }
        for (const std::string& record : marked) {
          ASSERT_TRUE(Statement("GO " + record));
          ASSERT_TRUE(Statement("DELETE"));
        }
      }
      results[bulk] = std::to_string(posts.Count) + Value("STR(total, 10, 2) + STR(counted, 4)");
      T->AfterPost = nullptr;
      stored[bulk] = Stored();
    }
    EXPECT_EQ(results[1], results[0]);
    EXPECT_NE(results[1][0], '0') << results[1];
    EXPECT_EQ(stored[1], stored[0]);
    EXPECT_NE(stored[1].find("12:"), std::string::npos) << stored[1];
    EXPECT_NE(stored[1].find("*;"), std::string::npos) << stored[1];
  }
}

// The statements of an appending program, one post each, in shared use: a
// second handle on the file sees every posted value at once, a change it makes
// to the record between two statements stays, and the table's end, the record
// numbers and the stored bytes come out as in exclusive use.
TEST_F(ScopeCommands, EachStatementPostsWhatAnotherHandleSees) {
  for (bool exclusive : {false, true}) {
    SCOPED_TRACE(exclusive ? "exclusive" : "shared");
    TearDown();
    SetUp();
    SetExclusiveOpen(exclusive);
    ASSERT_NE(Use("ORDERS"), nullptr);
    ASSERT_TRUE(Statement("GO TOP"));
    dbase::TDbfTable other;
    if (!exclusive) other.Open(Scratch.Path() + "/ORDERS.dbf");
    auto seen = [&](const char* field) {
      std::string raw;
      other.ReadRecord(4, raw);
      return other.GetFieldText(raw, other.FieldIndex(field));
    };
    ASSERT_TRUE(Statement("APPEND BLANK"));
    EXPECT_EQ(Value("STR(RECNO(), 2) + STR(LASTREC(), 2)"), " 4 4");
    if (!exclusive) EXPECT_EQ(other.RecordCount(), 4u);
    ASSERT_TRUE(Statement("REPLACE ID WITH 77"));
    if (!exclusive) EXPECT_EQ(seen("ID"), "77");
    ASSERT_TRUE(Statement("REPLACE NAME WITH 'mine'"));
    if (!exclusive) {
      EXPECT_EQ(seen("NAME"), "mine");
      // Another program changes the price in between.
      std::string raw;
      ASSERT_TRUE(other.LockRecord(4, 0));
      other.ReadRecord(4, raw);
      other.SetFieldText(raw, other.FieldIndex("PRICE"), "2.25");
      other.Update(4, raw);
      other.UnlockRecord(4);
    }
    ASSERT_TRUE(Statement("REPLACE PAID WITH .T."));
    if (!exclusive) {
      EXPECT_EQ(seen("PAID"), "T");
      EXPECT_EQ(seen("NAME"), "mine");
      EXPECT_EQ(seen("PRICE"), "2.2500") << "the other handle's change was lost";
    }
    ASSERT_TRUE(Statement("APPEND BLANK"));
    ASSERT_TRUE(Statement("REPLACE ID WITH 78, PRICE WITH 1.125"));
    EXPECT_EQ(Value("STR(RECNO(), 2) + STR(ID, 3) + STR(PRICE, 6, 3)"), " 5 78 1.125");
    ASSERT_TRUE(Statement("GO BOTTOM"));
    EXPECT_EQ(Value("STR(RECNO(), 2)"), " 5");
    ASSERT_TRUE(Statement("SKIP -1"));
    EXPECT_EQ(Value("STR(RECNO(), 2) + STR(ID, 3) + NAME"), " 4 77mine      ");
    other.Close();
    EXPECT_EQ(Stored(), exclusive ? "1:1.5;2:3;3:4.5;77:;78:1.125;" : "1:1.5;2:3;3:4.5;77:2.25;78:1.125;");
  }
}

// The records of ORDERS as python3-dbfread reads them (deleted ones after a
// "*"), the file being closed.
std::string OutsideDump(const std::string& Folder) {
  std::string command =
      "/usr/bin/python3 -c \"import dbfread, sys\n"
      "t = dbfread.DBF(sys.argv[1], load=True, char_decode_errors='replace')\n"
      "for r in t.records: print(list(r.values()))\n"
      "for r in t.deleted: print('*', list(r.values()))\" " +
      Folder + "/ORDERS.DBF 2>&1";
  std::string out;
  EXPECT_EQ(qx::test::RunCommand(command, out), 0) << out;
  return out;
}

// The scope commands walk the records straight through the driver when
// nothing needs them a record at a time; a scroll handler bound to the data
// set (one that does nothing) sends the same commands the record-at-a-time
// way. Both ways leave the same results, position, file bytes and records as
// another program reads them: over deleted records, with FOR, WHILE and NEXT
// scopes, in tag order (also when a REPLACE moves the record in it), and in
// shared use, where another handle sees every record posted.
TEST_F(ScopeCommands, WalksAgreeWithTheRecordAtATimeWay) {
  struct TCase {
    const char* name;
    bool exclusive;
    const char* tag;
    std::vector<std::string> statements;
    const char* filter = ""; // a filter the walk leaves to the record-at-a-time way
  };
  const TCase cases[] = {
      {"all records in natural order",
       true,
       "",
       {"GO TOP", "REPLACE ALL PRICE WITH PRICE * 2 + ID", "SUM PRICE TO total", "COUNT TO counted FOR PAID",
        "REPLACE NAME WITH TRIM(NAME) + 'x' FOR .NOT. PAID"}},
      {"deleted records are passed over",
       true,
       "",
       {"DELETE FOR ID = 2 .OR. ID = 7 .OR. ID = 12", "REPLACE ALL PRICE WITH PRICE + 1000", "SUM PRICE * ID TO total",
        "COUNT TO counted"}},
      {"NEXT from the middle, FOR",
       true,
       "",
       {"GO 3", "REPLACE NEXT 5 PRICE WITH PRICE + 100 FOR PAID", "GO 2", "SUM NEXT 4 PRICE TO total",
        "COUNT NEXT 3 TO counted FOR PRICE > 3", "GO 11", "REPLACE NEXT 7 PRICE WITH 1"}},
      {"tag order with WHILE",
       true,
       "NAME",
       {"GO TOP", "SUM PRICE TO total WHILE NAME < 'g'", "GO TOP", "REPLACE PRICE WITH PRICE + ID WHILE NAME < 'f'",
        "GO TOP", "COUNT TO counted FOR PRICE > 2"}},
      {"a REPLACE that moves its record in the tag order",
       true,
       "NAME",
       {"GO TOP", "REPLACE ALL NAME WITH 'z' + TRIM(NAME)", "SUM PRICE TO total", "COUNT TO counted FOR NAME > 'm'"}},
      {"a REPLACE that moves its record out of the WHILE range",
       true,
       "NAME",
       {"GO TOP", "REPLACE NAME WITH 'z' + TRIM(NAME) WHILE NAME < 'f'", "SUM PRICE TO total",
        "COUNT TO counted FOR NAME > 'y'"}},
      {"shared use",
       false,
       "",
       {"GO TOP", "SUM PRICE TO total", "REPLACE PRICE WITH PRICE + ID FOR ID > 4", "COUNT TO counted FOR PAID"}},
      {"a filter", true, "", {"GO TOP", "REPLACE ALL PRICE WITH PRICE + 10", "SUM PRICE TO total"}, "PAID"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string results[2], bytes[2], outside[2], seen[2];
    for (int walk = 0; walk < 2; ++walk) {
      TearDown();
      SetUp();
      TQXTable* T = Use("ORDERS");
      for (int i = 4; i <= 12; ++i) {
        ASSERT_TRUE(Statement("APPEND BLANK"));
        ASSERT_TRUE(Statement("REPLACE ID WITH " + std::to_string(i) + ", NAME WITH '" + std::string(1, char('m' - i)) +
                              "', PRICE WITH " + std::to_string(i % 5) + ".25, PAID WITH " + (i % 2 ? ".T." : ".F.")));
      }
      Ctx->QX_UnUseTable(Ctx, "TBLFORM");
      SetExclusiveOpen(c.exclusive);
      T = Use("ORDERS");
      ASSERT_NE(T, nullptr);
      if (*c.tag) T->SetIndexName(c.tag);
      if (*c.filter) T->SetFilter(c.filter);
      ASSERT_TRUE(Statement("PUBLIC total, counted"));
      ASSERT_TRUE(Statement("total = 0"));
      ASSERT_TRUE(Statement("counted = 0"));
      // Another handle on the same file, in shared use only.
      std::unique_ptr<TTable> other;
      if (!c.exclusive) {
        other.reset(new TTable(nullptr));
        other->SetDatabaseName(Scratch.Path());
        other->SetTableName("ORDERS");
        other->Open();
      }
      TPostCount scrolls;
      if (!walk) T->AfterScroll = TDataSetNotifyEvent::Bind<&TPostCount::AfterPost>(&scrolls);
      // The walk is taken exactly when nothing is bound and nothing filters.
      ASSERT_TRUE(Statement("GO TOP"));
      EXPECT_EQ(Ctx->QX_Walk(Ctx, Obj(T), kWalkRead), walk && !*c.filter);
      Ctx->QX_Walk(Ctx, Obj(T), kWalkEnd);
      for (const std::string& statement : c.statements) ASSERT_TRUE(Statement(statement)) << statement;
      results[walk] = Value("STR(total, 12, 2) + STR(counted, 4) + STR(RECNO(), 4) + IIF(EOF(), 'E', '-')");
      if (other) {
        other->Refresh();
        for (other->First(); !other->Eof(); other->Next())
          seen[walk] += other->FieldByName("ID")->AsString() + ":" + other->FieldByName("PRICE")->AsString() + ";";
        other.reset();
      }
      T->AfterScroll = nullptr;
      std::string stored = Stored();
      if (!c.exclusive) EXPECT_EQ(seen[walk], stored);
      bytes[walk] = FileBytes();
      outside[walk] = OutsideDump(Scratch.Path());
    }
    EXPECT_EQ(results[1], results[0]);
    EXPECT_EQ(seen[1], seen[0]);
    EXPECT_TRUE(bytes[1] == bytes[0]) << outside[1] << "\n" << outside[0];
    EXPECT_EQ(outside[1], outside[0]);
    EXPECT_NE(outside[1].find("12"), std::string::npos) << outside[1];
  }
}

// A REPLACE of one field in exclusive use writes its record straight through
// the driver when nothing needs the edit and post (a scroll handler that does
// nothing sends it the record-at-a-time way): both ways leave the same values
// after every statement (as stored: a number rounded to the field's decimals,
// a text cut to its width), the same position and the same file, on appended
// records still in the append buffer, on records of the file, in tag order
// when the key moves the record, and in shared use (never walked).
TEST_F(ScopeCommands, AReplaceOfOneFieldWritesAsItsPostWould) {
  struct TCase {
    const char* name;
    bool exclusive;
    const char* tag;
    std::vector<std::string> statements;
  };
  const TCase cases[] = {
      {"appended records",
       true,
       "",
       {"APPEND BLANK", "REPLACE ID WITH 20", "REPLACE NAME WITH 'abcdefghijklm'", "REPLACE PRICE WITH 1/3",
        "REPLACE PAID WITH .T.", "APPEND BLANK", "REPLACE PRICE WITH 2/3", "REPLACE ID WITH ID + 1", "GO 4",
        "REPLACE PRICE WITH PRICE * 3", "SKIP", "REPLACE NAME WITH ''"}},
      {"records of the file",
       true,
       "",
       {"GO 2", "REPLACE PRICE WITH PRICE + 0.00004", "REPLACE NAME WITH TRIM(NAME) + '!'", "SKIP -1",
        "REPLACE PAID WITH .F.", "GO BOTTOM", "REPLACE ID WITH 0"}},
      {"tag order, a key that moves the record",
       true,
       "NAME",
       {"GO TOP", "REPLACE NAME WITH 'zz'", "SKIP -1", "REPLACE PRICE WITH 9.5", "GO TOP", "REPLACE NAME WITH 'b'",
        "SKIP"}},
      {"shared use",
       false,
       "",
       {"APPEND BLANK", "REPLACE ID WITH 21", "REPLACE PRICE WITH 1/7", "GO 1", "REPLACE NAME WITH 'shared'"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string seen[2], stored[2];
    for (int walk = 0; walk < 2; ++walk) {
      TearDown();
      SetUp();
      SetExclusiveOpen(c.exclusive);
      TQXTable* T = Use("ORDERS");
      ASSERT_NE(T, nullptr);
      if (*c.tag) T->SetIndexName(c.tag);
      TPostCount scrolls;
      if (!walk) T->AfterScroll = TDataSetNotifyEvent::Bind<&TPostCount::AfterPost>(&scrolls);
      ASSERT_TRUE(Statement("GO TOP"));
      EXPECT_EQ(Ctx->QX_Walk(Ctx, Obj(T), kWalkWrite), walk && c.exclusive);
      Ctx->QX_Walk(Ctx, Obj(T), kWalkEnd);
      for (const std::string& statement : c.statements) {
        ASSERT_TRUE(Statement(statement)) << statement;
        seen[walk] += statement + " -> " +
                      Value(
                          "STR(RECNO(), 3) + STR(ID, 4) + NAME + STR(PRICE, 14, 8) + IIF(PAID, 'T', 'F') + "
                          "IIF(EOF(), 'E', '-') + STR(LASTREC(), 3)") +
                      "\n";
      }
      T->AfterScroll = nullptr;
      stored[walk] = Stored();
      stored[walk] += "|" + FileBytes();
    }
    EXPECT_EQ(seen[1], seen[0]);
    EXPECT_TRUE(stored[1] == stored[0]);
  }
  // The stored value is what the record shows after the statement.
  TearDown();
  SetUp();
  SetExclusiveOpen(true);
  ASSERT_NE(Use("ORDERS"), nullptr);
  ASSERT_TRUE(Statement("APPEND BLANK"));
  ASSERT_TRUE(Statement("REPLACE PRICE WITH 1/3"));
  ASSERT_TRUE(Statement("REPLACE NAME WITH 'abcdefghijklm'"));
  EXPECT_EQ(Value("STR(PRICE, 10, 6) + '|' + NAME + '|'"), "  0.333300|abcdefghij|");
}

// In a transaction of the table's database every change keeps its old record
// for the rollback: REPLACE, REPLACE ALL and APPEND BLANK go the
// record-at-a-time way, and the rollback leaves the table's file as it was.
TEST_F(ScopeCommands, ChangesInATransactionAreNotWalkedAndRollBack) {
  SetExclusiveOpen(true);
  TDatabase database(nullptr);
  database.SetDatabaseName("ORDERSDB");
  database.SetDirectory(Scratch.Path());
  auto use = [&] {
    Ctx->QX_UseTable(Ctx, "ORDERS", "", "ORDERSDB", "TBLFORM");
    return dynamic_cast<TQXTable*>(ReferencedObject(Ctx->QX_GetCurrentTable(Ctx, "TBLFORM")));
  };
  TQXTable* T = use();
  ASSERT_NE(T, nullptr);
  const std::string before = Value("STR(RECCOUNT(), 3) + STR(PRICE, 7, 2) + NAME");
  Ctx->QX_UnUseTable(Ctx, "TBLFORM");
  const std::string bytes = FileBytes();
  T = use();
  ASSERT_NE(T, nullptr);
  T->StartTransaction();
  ASSERT_TRUE(T->InTransaction());
  EXPECT_EQ(Ctx->QX_Walk(Ctx, Obj(T), kWalkWrite), 0);
  Ctx->QX_Walk(Ctx, Obj(T), kWalkEnd);
  ASSERT_TRUE(Statement("REPLACE PRICE WITH 7"));
  ASSERT_TRUE(Statement("REPLACE ALL NAME WITH 'x'"));
  ASSERT_TRUE(Statement("APPEND BLANK"));
  ASSERT_TRUE(Statement("REPLACE ID WITH 99"));
  ASSERT_TRUE(Statement("GO TOP"));
  EXPECT_EQ(Value("STR(PRICE, 7, 2) + NAME"), "   7.00x         ");
  T->Rollback();
  ASSERT_FALSE(T->InTransaction());
  ASSERT_TRUE(Statement("GO TOP"));
  EXPECT_EQ(Value("STR(RECCOUNT(), 3) + STR(PRICE, 7, 2) + NAME"), before);
  Ctx->QX_UnUseTable(Ctx, "TBLFORM");
  // The index counts its changes for other programs' reads: only the table's file is compared.
  const std::string after = FileBytes();
  EXPECT_EQ(after.substr(0, after.find('|')), bytes.substr(0, bytes.find('|')));
}

// A REPLACE whose value does not go into its field, or of a field the table
// does not have, is refused as before also where the record would be written
// straight through the driver: the same error, the record unchanged, and the
// next REPLACE writes it as its post would.
TEST_F(ScopeCommands, AReplaceTheFieldRefusesReportsAsItsPostWould) {
  const std::vector<std::string> statements = {"REPLACE ID WITH 'text'", "REPLACE NOSUCH WITH 1", "REPLACE NAME WITH 5",
                                               "REPLACE PAID WITH CTOD('')"};
  std::string seen[2], stored[2];
  for (int walk = 0; walk < 2; ++walk) {
    TearDown();
    SetUp();
    SetExclusiveOpen(true);
    TQXTable* T = Use("ORDERS");
    ASSERT_NE(T, nullptr);
    TPostCount scrolls;
    if (!walk) T->AfterScroll = TDataSetNotifyEvent::Bind<&TPostCount::AfterPost>(&scrolls);
    ASSERT_TRUE(Statement("APPEND BLANK"));
    ASSERT_TRUE(Statement("REPLACE ID WITH 7"));
    for (const std::string& statement : statements) {
      hosttest::TDialogLog log;
      EXPECT_FALSE(Statement(statement)) << statement;
      EngErrClear();
      ASSERT_EQ(log.Requests.size(), 1u) << statement;
      seen[walk] += statement + " -> " + log.Requests[0].codeText + "|" + log.Requests[0].memoText + "|" +
                    Value("STR(RECNO(), 3) + STR(ID, 4) + NAME + IIF(PAID, 'T', 'F')") + "\n";
    }
    ASSERT_TRUE(Statement("REPLACE NAME WITH 'after'"));
    seen[walk] += Value("STR(RECNO(), 3) + STR(ID, 4) + NAME");
    T->AfterScroll = nullptr;
    stored[walk] = Stored();
    stored[walk] += "|" + FileBytes();
  }
  EXPECT_EQ(seen[1], seen[0]);
  EXPECT_NE(seen[1].find("NOSUCH"), std::string::npos) << seen[1];
  EXPECT_TRUE(stored[1] == stored[0]);
  EXPECT_NE(stored[1].find("after"), std::string::npos);
}

// What a field runs or is checked for keeps a REPLACE of it the way of an
// edit and a post, also on a record waiting in the append buffer: its change
// handler runs, its validation handler refuses the value (the record keeps
// the one before) and a required field refuses to be left empty.
TEST_F(ScopeCommands, AReplaceRunsTheFieldsHandlersAndChecks) {
  struct THandlers : TObject {
    int Changes = 0;
    void Changed(TField*) { ++Changes; }
    void Validate(TField* F) {
      if (F->AsFloat() > 100) DatabaseError("too dear");
    }
  };
  struct TCase {
    const char* name;
    std::function<void(TField*, THandlers&)> bind;
    const char* statement;
    bool refused;
    const char* price;  // PRICE after the statement, as the record shows it
    const char* stored; // and as the file holds it
    int changes;
  };
  const TCase cases[] = {
      {"a change handler",
       [](TField* F, THandlers& H) { F->OnChange = TFieldNotifyEvent::Bind<&THandlers::Changed>(&H); },
       "REPLACE PRICE WITH 7", false, "7.00", "7", 1},
      {"a validation handler passing",
       [](TField* F, THandlers& H) { F->OnValidate = TFieldNotifyEvent::Bind<&THandlers::Validate>(&H); },
       "REPLACE PRICE WITH 8", false, "8.00", "8", 0},
      {"a validation handler refusing",
       [](TField* F, THandlers& H) { F->OnValidate = TFieldNotifyEvent::Bind<&THandlers::Validate>(&H); },
       "REPLACE PRICE WITH 500", true, "5.00", "5", 0},
      {"a required field left empty",
       [](TField* F, THandlers&) { F->DataSet()->FieldByName("DAY")->SetRequired(true); }, "REPLACE DAY WITH CTOD('')",
       true, "5.00", "5", 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    SetExclusiveOpen(true);
    TQXTable* T = Use("ORDERS");
    ASSERT_NE(T, nullptr);
    ASSERT_TRUE(Statement("APPEND BLANK"));
    ASSERT_TRUE(Statement("REPLACE NAME WITH 'mine'"));
    ASSERT_TRUE(Statement("REPLACE PRICE WITH 5"));
    THandlers handlers;
    TField* price = T->FieldByName("PRICE");
    c.bind(price, handlers);
    EXPECT_EQ(Ctx->QX_Walk(Ctx, Obj(T), kWalkWrite), 0);
    EXPECT_EQ(Statement(c.statement), !c.refused);
    EngErrClear();
    EXPECT_EQ(handlers.Changes, c.changes);
    EXPECT_EQ(Value("STR(PRICE, 4, 2)"), c.price);
    price->OnChange = nullptr;
    price->OnValidate = nullptr;
    T->FieldByName("DAY")->SetRequired(false);
    EXPECT_EQ(Stored(), std::string("1:1.5;2:3;3:4.5;:") + c.stored + ";");
  }
}

// What runs for an appended record keeps APPEND BLANK the way of an append
// and a post in exclusive use: an insert handler runs once, and a key range
// fills the new record's key; with neither the record is appended straight
// through the driver, blank, the current record at the table's end.
TEST_F(ScopeCommands, AnAppendRunsWhatItsRecordNeeds) {
  struct TCase {
    const char* name;
    bool handler, range;
    const char* shown; // the appended record as the statement leaves it
    int inserts;
  };
  const TCase cases[] = {
      {"nothing bound", false, false, "  4   4   0             0F", 0},
      {"an insert handler", true, false, "  4   4   0             0F", 1},
      {"a key range", false, true, "  4   2   0b            0F", 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    SetExclusiveOpen(true);
    TQXTable* T = Use("ORDERS");
    ASSERT_NE(T, nullptr);
    TPostCount inserts;
    if (c.handler) T->AfterInsert = TDataSetNotifyEvent::Bind<&TPostCount::AfterPost>(&inserts);
    if (c.range) {
      T->SetIndexName("NAME");
      Ctx->QX_SetWhile(Ctx, Obj(T), "b", "b");
    }
    ASSERT_TRUE(Statement("GO TOP"));
    EXPECT_EQ(T->CanWalk(true) && T->CanWalkAppend(), !c.handler && !c.range);
    ASSERT_TRUE(Statement("APPEND BLANK"));
    EXPECT_EQ(inserts.Count, c.inserts);
    EXPECT_EQ(Value("STR(RECNO(), 3) + STR(LASTREC(), 4) + STR(ID, 4) + NAME + STR(PRICE, 4) + IIF(PAID, 'T', 'F')"),
              c.shown);
    EXPECT_EQ(Value("IIF(BOF(), 'B', '-') + IIF(EOF(), 'E', '-')"), "--");
    ASSERT_TRUE(Statement("SKIP -1"));
    EXPECT_EQ(Value("IIF(EOF(), 'E', '-')"), "-");
    T->AfterInsert = nullptr;
  }
}

// A walk the data set was moved away from between two steps (a function of
// the command's expressions) goes on a record at a time from where it stands;
// in shared use the data set walks to read but not to write.
TEST_F(TableSlots, AWalkMovedInBetweenGoesOnARecordAtATime) {
  TQXTable* T = Use("ORDERS");
  ASSERT_NE(T, nullptr);
  EXPECT_TRUE(T->WalkStart(false));
  EXPECT_FALSE(T->WalkStart(true)) << "shared use writes a record at a time";
  T->WalkEnd();
  Ctx->QX_UnUseTable(Ctx, "TBLFORM");
  SetExclusiveOpen(true);
  T = Use("ORDERS");
  ASSERT_NE(T, nullptr);
  // A field's change handler runs a record at a time; reading still walks.
  struct TChanges : TObject {
    void Changed(TField*) {}
  } changes;
  T->FieldByName("PRICE")->OnChange = TFieldNotifyEvent::Bind<&TChanges::Changed>(&changes);
  EXPECT_FALSE(T->WalkStart(true));
  EXPECT_TRUE(T->WalkStart(false));
  T->WalkEnd();
  T->FieldByName("PRICE")->OnChange = nullptr;
  ASSERT_TRUE(T->WalkStart(true));
  ASSERT_TRUE(T->WalkNext());
  EXPECT_EQ(T->RecNo(), 2);
  EXPECT_EQ(T->FieldByName("NAME")->AsString(), "bread");
  T->First();
  ASSERT_TRUE(T->WalkNext());
  EXPECT_FALSE(T->Walking());
  EXPECT_EQ(T->RecNo(), 2);
  ASSERT_TRUE(T->WalkNext());
  EXPECT_EQ(T->FieldByName("NAME")->AsString(), "cheese");
  EXPECT_FALSE(T->WalkNext());
  EXPECT_TRUE(T->Eof());
  T->WalkEnd();
  // A walk to the end leaves the data set at its end on the last record.
  T->First();
  ASSERT_TRUE(T->WalkStart(false));
  while (T->WalkNext()) {}
  EXPECT_FALSE(T->Walking());
  EXPECT_TRUE(T->Eof());
  EXPECT_EQ(T->RecNo(), 3);
  T->Prior();
  EXPECT_EQ(T->FieldByName("NAME")->AsString(), "bread");
}

// Texts run under different forms, one after the other or switching with
// ACTIVE, each read the current table of their own form, also when one form's
// name comes back at the address another's had.
TEST_F(TableSlots, EachFormsTextsReadThatFormsCurrentTable) {
  Use("ORDERS");
  auto* Second = NewObject<qxforms::TQXForm>(nullptr);
  Second->SetStoreName("SECOND");
  std::string text;
  uint8_t letter = 0;
  auto run = [&](const char* expression, const char* form) {
    hosttest::TDialogLog log;
    return RunMacroText(expression, form, nullptr, letter, text) ? text : std::string("none");
  };
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(run("STR(PRICE, 4, 1)", "TBLFORM"), " 1.5");
    EXPECT_EQ(run("STR(PRICE, 4, 1)", "SECOND"), "none");
  }
  EXPECT_EQ(run("STR(PRICE, 4, 1) + IIF(ACTIVE('SECOND'), TYPE('PRICE'), '?')", "TBLFORM"), " 1.5U");
  EXPECT_EQ(run("TYPE('PRICE') + IIF(ACTIVE('TBLFORM'), STR(PRICE, 4, 1), '?')", "SECOND"), "U 1.5");
  Second->Free();
}

// The engine keeps its look-up of the current table while nothing it depends
// on changes: every way the program's side changes the current table (another
// area, an alias, the data set closed or freed, the form renamed) is seen by
// the next field read.
TEST_F(TableSlots, TheEngineSeesEveryChangeOfTheCurrentTable) {
  TQXTable* T = Use("ORDERS");
  ASSERT_NE(Ctx->AreaVersion, nullptr);
  std::string text;
  uint8_t letter = 0;
  auto price = [&] {
    hosttest::TDialogLog log;
    return RunMacroText("STR(PRICE, 4, 1)", "TBLFORM", nullptr, letter, text) ? text : std::string("none");
  };
  ASSERT_EQ(price(), " 1.5");
  struct TStep {
    const char* name;
    std::function<void()> change;
    const char* want;
  };
  const TStep steps[] = {
      {"another area", [&] { Form->SelectArea(2); }, "none"},
      {"the alias", [&] { Form->SelectAlias("ORDERS"); }, " 1.5"},
      {"closed (the definitions answer)", [&] { T->Close(); }, " 0.0"},
      {"opened", [&] { T->Open(); }, " 1.5"},
      {"the form renamed", [&] { Form->SetStoreName("OTHER"); }, "none"},
      {"named back", [&] { Form->SetStoreName("TBLFORM"); }, " 1.5"},
      {"freed", [&] { T->Free(); }, "none"},
  };
  for (const TStep& s : steps) {
    SCOPED_TRACE(s.name);
    uint32_t before = *Ctx->AreaVersion;
    s.change();
    EXPECT_NE(*Ctx->AreaVersion, before);
    EXPECT_EQ(price(), s.want);
  }
}
