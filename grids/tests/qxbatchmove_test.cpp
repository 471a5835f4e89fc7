// The batch mover on dBASE tables: merges in each mode read back by dbfread, a created
// TEMP table, the run's checks and its progress.
#include "grids/qxbatchmove.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/qxbde.h"
#include "data/qxtable.h"
#include "db/dbf.h"
#include "db/dbtables.h"
#include "db/engineconfig.h"
#include "db/session.h"
#include "forms/qxforms.h"
#include "gridstest.h"
#include "host/qxkernel.h"
#include "qx/testsupport.h"
#include "qxfw/qxmsgman.h"
#include "rtl/filer.h"
#include "rtl/formtext.h"

namespace {

using qxgrids::TQXBatchMove;

std::string ErrorOf(TQXBatchMove* Mover) {
  try {
    Mover->Execute();
  } catch (const Exception& e) { return e.Message; }
  return "no error";
}

// SALES (CODE, QTY, NAME: the source) and TOTALS (the same fields, tag CODE, one record
// "A" 5 "old": the destination), both on a designed form.
struct TMoveTables {
  qx::test::ScratchDir Scratch{"qxbatchmove"};
  qxforms::TQXForm* Form = nullptr;
  TQXTable* Sales = nullptr;
  TQXTable* Totals = nullptr;
  TQXBatchMove* Mover = nullptr;

  static void Make(const std::string& Folder, const std::string& Name,
                   const std::vector<std::tuple<std::string, double, std::string>>& Rows, bool Tag) {
    std::unique_ptr<TTable> t(new TTable(nullptr));
    t->SetDatabaseName(Folder);
    t->SetTableName(Name);
    t->FieldDefs()->Add("CODE", ftString, 6);
    t->FieldDefs()->Add("QTY", ftFloat);
    t->FieldDefs()->Add("NAME", ftString, 10);
    t->CreateTable();
    t->Open();
    for (auto& [code, qty, name] : Rows) {
      t->Append();
      t->FieldByName("CODE")->SetAsString(code);
      t->FieldByName("QTY")->SetAsFloat(qty);
      t->FieldByName("NAME")->SetAsString(name);
      t->Post();
    }
    t->Close();
    if (Tag) {
      t->SetExclusive(true);
      t->Open();
      dbase::TDbfTagDef tag;
      tag.Name = "CODE";
      tag.Expression = "CODE";
      t->Dbf().AddIndex(tag);
      t->Close();
    }
  }

  using TRows = std::vector<std::tuple<std::string, double, std::string>>;
  explicit TMoveTables(TRows SalesRows = {{"A", 3, "new"}, {"B", 7, "bee"}}, bool SalesTag = false) {
    gridstest::RequireEngine();
    FreeDatabaseManagers();
    RegisterBDEServer();
    TEngineConfig::SetConfigFile(Scratch.Path() + "/engine.cfg");
    ::Session()->Config().Load();
    Make(Scratch.Path(), "SALES", SalesRows, SalesTag);
    Make(Scratch.Path(), "TOTALS", {{"A", 5, "old"}}, true);
    Form = NewObject<qxforms::TQXForm>(nullptr);
    Form->SetStoreName("BATCH");
    Sales = Table("SALES");
    Totals = Table("TOTALS");
    Mover = new TQXBatchMove(Form);
    Mover->SetParent(Form);
    Mover->SetSourceTable(Sales);
    Mover->SetDestinationTable(Totals);
    Mover->SetDestIndexName("CODE");
    Mover->KeyMacro()->SetSource("CODE");
    Mover->ReplaceMacros()->SetText("CODE\nQTY\nNAME");
    for (int I = 0; I < 3; ++I) Mover->WhenMacros()->Add("");
    Mover->ModeMacros()->SetText("0\n0\n0");
  }
  ~TMoveTables() {
    Form->Free();
    FreeDatabaseManagers();
    UnregisterDatabaseServerClass(QXBDEServerName);
  }
  TQXTable* Table(const std::string& Name) {
    auto* t = new TQXTable(Form);
    t->SetName(Name);
    t->SetDatabaseName(Scratch.Path());
    t->SetTableName(Name);
    return t;
  }
  // Every record of a table as dbfread (another program) reads it: "CODE QTY NAME" lines.
  std::string Read(const std::string& File) const {
    std::string cmd =
        "/usr/bin/python3 -c \"import dbfread,sys\nfor r in dbfread.DBF(sys.argv[1]): "
        "print(r['CODE'], r['QTY'], r['NAME'])\" '" +
        Scratch.Path() + "/" + File + "' 2>&1";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
      char buf[256];
      while (fgets(buf, sizeof buf, p)) out += buf;
      pclose(p);
    }
    return out;
  }
  void CloseAll() {
    Sales->Close();
    Totals->Close();
  }
};

// Mode digits for CODE, QTY and NAME; what TOTALS holds after one run and after a second.
TEST(BatchMove, MergesInEachModeReadBackByDbfread) {
  struct Case {
    const char* Modes;
    const char* AfterOne;
    const char* AfterTwo;
  } cases[] = {
      {"0\n0\n0", "A 3.0 new\nB 7.0 bee\n", "A 3.0 new\nB 7.0 bee\n"},
      // Inc adds numbers and replaces texts; a rerun counts again.
      {"0\n1\n1", "A 8.0 new\nB 7.0 bee\n", "A 11.0 new\nB 14.0 bee\n"},
      // Append-only fields keep their value on a found record; appended records get every value.
      {"0\n2\n2", "A 5.0 old\nB 7.0 bee\n", "A 5.0 old\nB 7.0 bee\n"},
      // A line that is not a number counts as Replace.
      {"0\nx\n", "A 3.0 new\nB 7.0 bee\n", "A 3.0 new\nB 7.0 bee\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Modes);
    TMoveTables t;
    t.Mover->ModeMacros()->SetText(c.Modes);
    while (t.Mover->ModeMacros()->Count() < 3) t.Mover->ModeMacros()->Add("");
    t.Mover->Execute();
    EXPECT_EQ(t.Mover->ProgressLabel()->Caption(), "Record:2");
    EXPECT_EQ(t.Mover->Progress(), 2);
    EXPECT_EQ(t.Mover->MaxValue(), 2);
    EXPECT_TRUE(t.Sales->Eof());
    EXPECT_FALSE(t.Sales->ControlsDisabled());
    EXPECT_FALSE(t.Totals->ControlsDisabled());
    t.CloseAll();
    EXPECT_EQ(t.Read("TOTALS.dbf"), c.AfterOne);
    t.Mover->Execute();
    t.CloseAll();
    EXPECT_EQ(t.Read("TOTALS.dbf"), c.AfterTwo);
  }
}

TEST(BatchMove, ConditionsKeysAndMacrosAroundEachPost) {
  TMoveTables t({{"A", 3, "new"}, {"B", 7, "bee"}, {"C", 1, "sea"}});
  // Only logical .T. passes: a character "T" skips the record like .F. does.
  t.Mover->When()->SetSource("IIF(CODE = 'B', 'T', CODE <> 'C')");
  // A field condition: NAME is replaced only where the source's QTY > 5.
  t.Mover->WhenMacros()->SetText("\n\nQTY > 5");
  t.Mover->Execute();
  EXPECT_EQ(t.Mover->ProgressLabel()->Caption(), "Record:1");
  t.CloseAll();
  EXPECT_EQ(t.Read("TOTALS.dbf"), "A 3.0 old\n");

  // Without a key every passing record is appended.
  t.Mover->When()->SetSource("");
  t.Mover->KeyMacro()->SetSource("");
  t.Mover->WhenMacros()->SetText("\n\n"); // two empty lines
  t.Mover->WhenMacros()->Add("");
  t.Mover->Execute();
  t.CloseAll();
  EXPECT_EQ(t.Read("TOTALS.dbf"), "A 3.0 old\nA 3.0 new\nB 7.0 bee\nC 1.0 sea\n");
}

// With a source index the run takes the key range of RangeFrom and RangeTo, and gives the
// source its own range back afterwards, also when the run fails.
TEST(BatchMove, KeyRangeOfTheSourceDuringTheRun) {
  TMoveTables t({{"A", 3, "new"}, {"B", 7, "bee"}, {"C", 1, "sea"}, {"D", 2, "dee"}}, true);
  t.Sales->Open();
  t.Mover->SetSrcIndexName("CODE");
  t.Sales->SetTableWhile("A", "C");
  t.Mover->RangeFrom()->SetSource("'B'");
  t.Mover->RangeTo()->SetSource("'C'");
  t.Mover->Execute();
  EXPECT_EQ(t.Mover->ProgressLabel()->Caption(), "Record:2");
  EXPECT_EQ(t.Sales->GetWhile(1), "A");
  EXPECT_EQ(t.Sales->GetWhile(2), "C");
  t.Mover->KeyMacro()->SetSource("UNDEFINED_NAME");
  EXPECT_EQ(ErrorOf(t.Mover), "Key Error");
  EXPECT_EQ(t.Sales->GetWhile(1), "A");
  EXPECT_EQ(t.Sales->GetWhile(2), "C");
  EXPECT_FALSE(t.Sales->ControlsDisabled());
  EXPECT_FALSE(t.Totals->ControlsDisabled());
  t.CloseAll();
  EXPECT_EQ(t.Read("TOTALS.dbf"), "A 5.0 old\nB 7.0 bee\nC 1.0 sea\n");
}

// Lines missing from any of the three lists are found before the first record: the run raises
// the list's index error and posts nothing, also in Inc mode where a partial merge would count
// twice on a rerun.
TEST(BatchMove, MissingLinesRaiseBeforeAnyRecordIsPosted) {
  for (int Short = 0; Short < 3; ++Short) {
    SCOPED_TRACE(Short);
    // The first source record is new to TOTALS (appended records are written at once).
    TMoveTables t({{"Z", 1, "zed"}, {"A", 3, "new"}});
    t.Mover->ModeMacros()->SetText("0\n1\n0");
    TStrings* lists[] = {t.Mover->WhenMacros(), t.Mover->ReplaceMacros(), t.Mover->ModeMacros()};
    lists[Short]->Delete(2);
    t.Sales->SetIndexName("");
    EXPECT_EQ(ErrorOf(t.Mover), "List index out of bounds (2)");
    EXPECT_FALSE(t.Sales->ControlsDisabled());
    EXPECT_FALSE(t.Totals->ControlsDisabled());
    t.CloseAll();
    EXPECT_EQ(t.Read("TOTALS.dbf"), "A 5.0 old\n");
  }
}

TEST(BatchMove, RunErrors) {
  {
    TMoveTables t;
    t.Totals->Open();
    t.Mover->SetDestIndexName("");
    EXPECT_EQ(ErrorOf(t.Mover), "Destination Table does't exist Index");
    t.CloseAll();
    EXPECT_EQ(t.Read("TOTALS.dbf"), "A 5.0 old\n");
  }
  {
    TMoveTables t;
    t.Mover->SetSourceTable(nullptr);
    EXPECT_EQ(ErrorOf(t.Mover), "Source Table not Assigned!");
    t.Mover->SetSourceTable(t.Sales);
    t.Totals->Free();
    EXPECT_EQ(t.Mover->DestinationTable(), nullptr);
    EXPECT_EQ(ErrorOf(t.Mover), "Desitination Table not Assigned!");
  }
}

TEST(BatchMove, EmptySourceShowsFullAndPostsNothing) {
  TMoveTables t(TMoveTables::TRows{});
  t.Mover->Execute();
  EXPECT_EQ(t.Mover->MaxValue(), 1);
  EXPECT_EQ(t.Mover->Progress(), 1);
  EXPECT_EQ(t.Mover->ProgressLabel()->Caption(), "Record:0");
  t.CloseAll();
  EXPECT_EQ(t.Read("TOTALS.dbf"), "A 5.0 old\n");
}

// TEMP plus the station code, the structure table's fields and its index, read by dbfread.
TEST(BatchMove, CreatesTheDestinationTableWithTheStationCode) {
  struct Case {
    const char* Name;
    const char* Station;
    const char* File;
  } cases[] = {{"temp", "01", "temp01.dbf"}, {"TEMP.DBF", "07", "TEMP07.DBF"}, {"sales2", "01", "sales2.dbf"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TMoveTables t;
    TEngineContext* ctx = qxhost::EngineContext();
    std::snprintf(ctx->Station, sizeof ctx->Station, "%s", c.Station);
    t.Mover->SetDestinationTable(nullptr);
    t.Mover->SetStructureTable(t.Totals);
    t.Mover->CreateNewTable = true;
    t.Mover->DstDataBaseName = t.Scratch.Path();
    t.Mover->SetDstTableName(c.Name);
    t.Mover->DstIndexName = "CODE";
    t.Mover->Execute();
    std::snprintf(ctx->Station, sizeof ctx->Station, "01");
    EXPECT_EQ(t.Mover->RunTableName(), c.File);
    t.CloseAll();
    EXPECT_EQ(t.Read(c.File), "A 3.0 new\nB 7.0 bee\n");
    std::unique_ptr<TQXTable> made(new TQXTable(nullptr));
    made->SetDatabaseName(t.Scratch.Path());
    made->SetTableName(c.File);
    made->SetIndexName("CODE");
    made->Open();
    EXPECT_TRUE(made->SeekKey("B"));
  }
}

TEST(BatchMove, AssignFieldTextByTypeLetter) {
  qx::test::ScratchDir scratch("qxbatchassign");
  std::unique_ptr<TTable> t(new TTable(nullptr));
  t->SetDatabaseName(scratch.Path());
  t->SetTableName("T");
  t->FieldDefs()->Add("B", ftBoolean);
  t->FieldDefs()->Add("N", ftFloat);
  t->FieldDefs()->Add("C", ftString, 8);
  t->FieldDefs()->Add("D", ftDate);
  t->CreateTable();
  t->Open();
  t->Append();
  using qxgrids::AssignFieldText;
  AssignFieldText(t->FieldByName("B"), "T", 'L');
  AssignFieldText(t->FieldByName("N"), "  12.50", 'N');
  AssignFieldText(t->FieldByName("C"), "text", 'C');
  AssignFieldText(t->FieldByName("D"), "20261217", 'D');
  AssignFieldText(t->FieldByName("C"), "never", 'U');
  AssignFieldText(nullptr, "x", 'C');
  EXPECT_TRUE(t->FieldByName("B")->AsBoolean());
  EXPECT_DOUBLE_EQ(t->FieldByName("N")->AsFloat(), 12.5);
  EXPECT_EQ(t->FieldByName("C")->AsString(), "text");
  EXPECT_DOUBLE_EQ(t->FieldByName("D")->AsDateTime(), EncodeDate(2026, 12, 17));
  AssignFieldText(t->FieldByName("B"), "F", 'L');
  EXPECT_FALSE(t->FieldByName("B")->AsBoolean());
  EXPECT_ANY_THROW(AssignFieldText(t->FieldByName("N"), "12x", 'N'));
}

TEST(BatchMove, SettingsLayoutAndSection) {
  TMoveTables t;
  auto* other = new TQXBatchMove(t.Form);
  t.Totals->SetIndexName("");
  t.Mover->RangeFrom()->SetSource("'A'");
  t.Mover->When()->SetSource(".T.");
  other->AssignSettings(t.Mover);
  EXPECT_EQ(other->SourceTable(), t.Sales);
  EXPECT_EQ(other->DestinationTable(), t.Totals);
  EXPECT_EQ(other->KeyMacro()->GetSource(), "CODE");
  EXPECT_EQ(other->RangeFrom()->GetSource(), "'A'");
  EXPECT_EQ(other->ReplaceMacros()->CommaText(), "CODE,QTY,NAME");
  EXPECT_EQ(other->DestIndexName(), "CODE");
  EXPECT_EQ(t.Totals->IndexName(), "CODE");
  EXPECT_EQ(other->GetStructureSource(), t.Totals);
  other->CreateNewTable = true;
  EXPECT_EQ(other->GetStructureSource(), t.Sales);
  other->SetStructureTable(t.Totals);
  EXPECT_EQ(other->GetStructureSource(), t.Totals);

  EXPECT_EQ(other->Width(), 150);
  EXPECT_EQ(other->Height(), 50);
  EXPECT_EQ(other->Color(), clBtnFace);
  EXPECT_EQ(other->DstDatasetType, "BDEDataset");
  other->SetBounds(0, 0, 210, 90);
  const TRect g = other->GaugeRect();
  EXPECT_EQ(g, TRect(5, 5, 205, 45));
  TLabel* l = other->ProgressLabel();
  EXPECT_EQ(l->Caption(), "Record:0");
  EXPECT_EQ(l->Left(), (210 - l->Width()) / 2);
  EXPECT_EQ(l->Top(), (90 - 40 - l->Height() - 10) / 2 + 45);
  EXPECT_EQ(other->Frame()->BoundsRect(), TRect(0, 0, 210, 90));

  int clicks = 0;
  struct Sink : TObject {
    int* Count = nullptr;
    TObject* Expected = nullptr;
    void Hit(TObject* Sender) { *Count += Sender == Expected; }
  } sink;
  sink.Count = &clicks;
  sink.Expected = other;
  other->OnClick = TNotifyEvent::Bind<&Sink::Hit>(&sink);
  other->Frame()->OnClick(other->Frame());
  l->OnClick(l);
  EXPECT_EQ(clicks, 2);

  EXPECT_EQ(qxfw::MsgText(qxgrids::kBatchMoveSection, 2), "Desitination Table not Assigned!");
  EXPECT_EQ(qxfw::MsgText(qxgrids::kBatchMoveSection, 34), "Inc");
}

// The settings travel with a stored form: tables by name, macro texts and the three lists; the
// index names reach their tables when the form is loaded.
TEST(BatchMove, SettingsTravelWithAStoredForm) {
  TMoveTables t;
  t.Mover->SetName("BM");
  t.Mover->When()->SetSource("QTY > 1");
  t.Mover->CreateNewTable = true;
  t.Mover->SetDstTableName("temp");
  t.Mover->DstIndexName = "CODE";
  TStringStream out("");
  WriteComponentToStream(&out, t.Form);
  std::string text = qx::rtl::ObjectBinaryToText(out.DataString());
  std::erase(text, '\r');
  EXPECT_NE(text.find("DestinationTable = TOTALS"), std::string::npos) << text;
  EXPECT_NE(text.find("KeyMacro.Source = 'CODE'"), std::string::npos) << text;

  // The mover's block read into a plain form with the two tables.
  const size_t from = text.find("  object BM: TQXBatchMove");
  ASSERT_NE(from, std::string::npos) << text;
  const size_t to = text.find("\n  end\n", from);
  ASSERT_NE(to, std::string::npos) << text;
  const std::string block = text.substr(from, to + 7 - from);
  const std::string stored =
      "object F: TForm\n"
      "  object SALES: TQXTable\n    TableName = 'SALES'\n  end\n"
      "  object TOTALS: TQXTable\n    TableName = 'TOTALS'\n  end\n" +
      block + "end\n";
  auto* form = new TForm(nullptr);
  TStringStream in(qx::rtl::ObjectTextToBinary(stored));
  ReadComponentRes(&in, form);
  auto* bm = dynamic_cast<TQXBatchMove*>(form->FindComponent("BM"));
  ASSERT_NE(bm, nullptr);
  auto* totals = dynamic_cast<TQXTable*>(form->FindComponent("TOTALS"));
  EXPECT_EQ(bm->DestinationTable(), totals);
  EXPECT_EQ(bm->SourceTable(), form->FindComponent("SALES"));
  EXPECT_EQ(bm->When()->GetSource(), "QTY > 1");
  EXPECT_EQ(bm->KeyMacro()->GetSource(), "CODE");
  EXPECT_EQ(bm->ReplaceMacros()->CommaText(), "CODE,QTY,NAME");
  EXPECT_EQ(bm->ModeMacros()->CommaText(), "0,0,0");
  EXPECT_EQ(bm->WhenMacros()->Count(), 3);
  EXPECT_TRUE(bm->CreateNewTable);
  EXPECT_EQ(bm->DstTableName(), "temp");
  EXPECT_EQ(bm->DstIndexName, "CODE");
  EXPECT_EQ(bm->DestIndexName(), "CODE");
  ASSERT_NE(totals, nullptr);
  EXPECT_EQ(totals->IndexName(), "CODE");
  EXPECT_EQ(bm->Color(), clBtnFace);
  form->Free();
}

} // namespace
