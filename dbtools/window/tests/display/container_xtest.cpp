// The Database Container as a person meets it: QX20 designing a stored form
// that holds three dBASE tables, the container opened from the View menu,
// fields dragged from one table window onto another's index panel (a
// relation) and onto a field list (a transaction), a table window dragged by
// its caption bar carrying its lines; the form saved on the way to Run and read
// back with every link, and Free Pascal's converter reading its component image.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/qxbde.h"
#include "data/qxdbcom.h"
#include "data/qxtable.h"
#include "data/qxtrans.h"
#include "db/dbf.h"
#include "db/dbtables.h"
#include "db/engineconfig.h"
#include "db/session.h"
#include "forms/qxforms.h"
#include "qx/fpctext.h"
#include "qx/testsupport.h"
#include "qx/xsession.h"
#include "qxfw/qxnewform.h"
#include "qxfw/qxproject.h"
#include "qxfw/qxstore.h"
#include "qxfw/qxstreams.h"
#include "shell/startup.h"

namespace {

using qx::test::XSession;

struct TPlaced {
  const char* Name;
  const char* Index;
  int Area;
  int32_t Rect[4];
};
// Where the table windows stand on the Table page.
const TPlaced kTables[] = {
    {"CUSTOMER", "CODE", 1, {10, 10, 120, 150}},
    {"ORDERS", "CODE", 2, {250, 10, 120, 150}},
    {"STOCK", "ITEM", 3, {250, 190, 120, 110}},
};

void MakeTable(const std::string& Db, const std::string& Name,
               const std::vector<std::tuple<std::string, TFieldType, int>>& Fields, const std::string& TagName) {
  std::unique_ptr<TTable> T(new TTable(nullptr));
  T->SetDatabaseName(Db);
  T->SetTableName(Name);
  for (const auto& [F, Type, Size] : Fields) T->FieldDefs()->Add(F, Type, Size);
  T->CreateTable();
  T->SetExclusive(true);
  T->Open();
  dbase::TDbfTagDef Tag;
  Tag.Name = TagName;
  Tag.Expression = TagName;
  T->Dbf().AddIndex(Tag);
  T->Close();
}

// The alias QXDBW over a folder of three tables, in the engine configuration of
// the configuration folder given; a project whose form "Main" holds the tables.
void WriteProject(const std::string& ConfigHome, const std::string& DataDir, const std::string& File) {
  qxshell::SetLibraryFolder(QX_BIN_DIR);
  InitApplication();
  std::filesystem::create_directories(ConfigHome + "/quorvex");
  std::filesystem::create_directories(DataDir);
  TEngineConfig::SetConfigFile(ConfigHome + "/quorvex/engine.cfg");
  ::Session()->Config().Load();
  ::Session()->AddAlias("QXDBW", "", {{"PATH", DataDir}}, true);
  ::Session()->SaveConfigFile();
  RegisterBDEServer();
  MakeTable("QXDBW", "CUSTOMER", {{"CODE", ftString, 6}, {"NAME", ftString, 20}, {"CITY", ftString, 20}}, "CODE");
  MakeTable("QXDBW", "ORDERS", {{"CODE", ftString, 6}, {"ITEM", ftString, 6}, {"QTY", ftInteger, 0}}, "CODE");
  MakeTable("QXDBW", "STOCK", {{"ITEM", ftString, 6}, {"ONHAND", ftInteger, 0}}, "ITEM");
  ASSERT_TRUE(qxfw::CreateProjectFile(File));
  ASSERT_TRUE(qxfw::OpenOrCreateProjectFile(File));
  qxfw::TNewRootForm* Form =
      qxfw::OpenDesignedForm("Main", 'V', false, "", false, false, qxfw::kKeepPosition, qxfw::kKeepPosition, false, "");
  ASSERT_NE(Form, nullptr);
  Form->SetBounds(640, 400, 300, 200);
  for (const TPlaced& P : kTables) {
    auto* T = NewObject<TQXTable>(Form);
    T->SetName(P.Name);
    T->SetOpenMode(omManual);
    T->SetArea(P.Area);
    T->SetDatabaseName("QXDBW");
    T->SetTableName(P.Name);
    T->SetQXIndexName(P.Index);
    std::copy(P.Rect, P.Rect + 4, T->ListRect);
  }
  ASSERT_TRUE(qxfw::SaveDesignedForm(Form));
  Form->Free();
  qxfw::ResetProjectState();
}

void MoveTo(XSession& S, const std::string& Window, int X, int Y) {
  S.Xdo({"mousemove", "--sync", "--window", Window, std::to_string(X), std::to_string(Y)});
}

// A press, moves in steps and a release, as a hand drags.
void Drag(XSession& S, const std::string& Window, int X1, int Y1, int X2, int Y2) {
  MoveTo(S, Window, X1, Y1);
  S.Xdo({"mousedown", "1"});
  for (int I = 1; I <= 10; ++I) MoveTo(S, Window, X1 + (X2 - X1) * I / 10, Y1 + (Y2 - Y1) * I / 10);
  S.Xdo({"mouseup", "1"});
}

TEST(DatabaseContainerOnADisplay, DropsMakeLinksWindowsCarryTheirLinesAndTheSavedFormKeepsThem) {
  XSession Probe;
  QX_REQUIRE_XSESSION(Probe);
  qx::test::ScratchDir Scratch("dbcontainerx");
  const std::string Project = Scratch / "ORDERS.QXS";
  WriteProject(Scratch.Path(), Scratch / "data", Project);
  if (HasFatalFailure()) return;
  XSession S({"XDG_RUNTIME_DIR=" + Scratch.Path(), "XDG_CONFIG_HOME=" + Scratch.Path()});
  const pid_t Pid = S.Start({qx::test::ProgramOfItsOwn(Scratch.Dir(), "qx20"), "-G", Project}, Scratch.Path());
  ASSERT_GT(Pid, 0);
  const std::string Bar = S.WaitForWindow("^Quorvex Version 2.2$");
  ASSERT_FALSE(Bar.empty()) << "no system bar";
  ASSERT_FALSE(S.WaitForWindow("^Main").empty());

  // View, Database Module: the container of the designed form.
  ASSERT_TRUE(S.PressKey(Bar, "alt+v"));
  S.Xdo({"key", "b"});
  const std::string Container = S.WaitForWindow("^Database Container$");
  EXPECT_TRUE(S.Screenshot("dbcontainer_opened.png"));
  ASSERT_FALSE(Container.empty()) << "View, Database Module opened no container";
  ASSERT_TRUE(S.Settle(Container));

  // The current table window's caption is painted in the active caption colour: its top left
  // corner places every window of the page (the windows stand where their tables say).
  int CX = -1, CY = -1;
  ASSERT_TRUE(S.FindActiveCaption(Container, 300, 150, Scratch / "band.rgb", CX, CY))
      << "no active caption on the Table page";
  auto Caption = [&](int T) { return std::pair{CX + kTables[T].Rect[0] - 10 + 40, CY + kTables[T].Rect[1] - 10 + 9}; };
  auto Panel = [&](int T) { return std::pair{CX + kTables[T].Rect[0] - 10 + 40, CY + kTables[T].Rect[1] - 10 + 27}; };
  auto Row = [&](int T, int R) {
    return std::pair{CX + kTables[T].Rect[0] - 10 + 20, CY + kTables[T].Rect[1] - 10 + 43 + 13 * R};
  };

  // CUSTOMER's field list dropped on ORDERS' index panel: the chooser offers a relation; in the
  // relation dialog "<<" lists the master's fields and a double click moves CODE to the
  // relation's fields; Enter keeps both.
  auto [RX, RY] = Row(0, 0);
  auto [PX, PY] = Panel(1);
  Drag(S, Container, RX, RY, PX, PY);
  const std::string Chooser = S.WaitForWindow("^New$", std::chrono::seconds(10));
  if (Chooser.empty()) S.Screenshot("dbcontainer_no_chooser.png");
  ASSERT_FALSE(Chooser.empty()) << "the drop offered no choice";
  ASSERT_TRUE(S.PressKey(Chooser, "Return"));
  const std::string ModeWnd = S.WaitForWindow("^ModeWnd$", std::chrono::seconds(10));
  ASSERT_FALSE(ModeWnd.empty()) << "no relation dialog";
  ASSERT_TRUE(S.Settle(ModeWnd));
  MoveTo(S, ModeWnd, 179, 254);
  S.Xdo({"click", "1"});
  MoveTo(S, ModeWnd, 40, 141);
  S.Xdo({"click", "--repeat", "2", "--delay", "80", "1"});
  EXPECT_TRUE(S.Screenshot("dbcontainer_relation_dialog.png"));
  ASSERT_TRUE(S.PressKey(ModeWnd, "Return"));
  ASSERT_TRUE(S.WaitForNoWindow("^ModeWnd$"));

  // ORDERS' field list dropped on STOCK's ONHAND row: a transaction on that field whose source
  // expression is the field dragged, QTY; ITEM double-clicked into the seek fields, OK.
  auto [QX, QY] = Row(1, 2);
  auto [OX, OY] = Row(2, 1);
  Drag(S, Container, QX, QY, OX, OY);
  const std::string Chooser2 = S.WaitForWindow("^New$", std::chrono::seconds(10));
  ASSERT_FALSE(Chooser2.empty()) << "the second drop offered no choice";
  ASSERT_TRUE(S.PressKey(Chooser2, "Return"));
  const std::string TransWnd = S.WaitForWindow("^TransWnd$", std::chrono::seconds(10));
  ASSERT_FALSE(TransWnd.empty()) << "no transaction dialog";
  ASSERT_TRUE(S.Settle(TransWnd));
  MoveTo(S, TransWnd, 30, 74 + 16 + 8);
  S.Xdo({"click", "--repeat", "2", "--delay", "80", "1"});
  EXPECT_TRUE(S.Screenshot("dbcontainer_transaction_dialog.png"));
  MoveTo(S, TransWnd, 100, 372);
  S.Xdo({"click", "1"});
  ASSERT_TRUE(S.WaitForNoWindow("^TransWnd$")) << "the transaction dialog stayed open";

  // STOCK dragged by its caption 120 right and 20 down carries its line.
  ASSERT_TRUE(S.Settle(Container));
  auto [SX, SY] = Caption(2);
  Drag(S, Container, SX, SY, SX + 120, SY + 20);
  EXPECT_TRUE(S.Screenshot("dbcontainer_linked.png"));

  // Run: the changed form is saved on Yes and the container goes with design.
  ASSERT_TRUE(S.PressKey(Bar, "alt+r"));
  ASSERT_TRUE(S.PressKey(Bar, "r"));
  const std::string Question = S.WaitForWindow("^QX 2.0 Message$");
  ASSERT_FALSE(Question.empty()) << "no save question";
  ASSERT_TRUE(S.PressKey(Question, "Return"));
  ASSERT_TRUE(S.WaitForNoWindow("^Quorvex Version 2.2$")) << "still designing";
  EXPECT_TRUE(S.WaitForNoWindow("^Database Container$")) << "the container outlived design";
  const std::string Main = S.WaitForWindow("^Main");
  ASSERT_FALSE(Main.empty());
  ASSERT_TRUE(S.PressKey(Main, "alt+F4"));
  ASSERT_TRUE(XSession::WaitFor([&] { return XSession::Ended(Pid); })) << "QX20 did not end";

  // The saved form, read back: every link with its fields, STOCK where it was dragged.
  ASSERT_TRUE(qxfw::OpenOrCreateProjectFile(Project));
  qxfw::TNewRootForm* Form =
      qxfw::OpenDesignedForm("Main", 'V', false, "", false, false, qxfw::kKeepPosition, qxfw::kKeepPosition, false, "");
  ASSERT_NE(Form, nullptr);
  auto* Customer = dynamic_cast<TQXTable*>(Form->FindComponent("CUSTOMER"));
  auto* Orders = dynamic_cast<TQXTable*>(Form->FindComponent("ORDERS"));
  auto* Stock = dynamic_cast<TQXTable*>(Form->FindComponent("STOCK"));
  auto* Relation = dynamic_cast<TQXRelation*>(Form->FindComponent("RELCUSTOMERORDERS"));
  auto* Trans = dynamic_cast<TQXTransAction*>(Form->FindComponent("TransORDERSSTOCK"));
  ASSERT_TRUE(Customer && Orders && Stock);
  ASSERT_NE(Relation, nullptr) << "no relation saved";
  ASSERT_NE(Trans, nullptr) << "no transaction saved";
  EXPECT_EQ(Relation->SelfTable(), Customer);
  EXPECT_EQ(Relation->RelTable(), Orders);
  EXPECT_EQ(Relation->FieldExp(), "CODE");
  EXPECT_EQ(Trans->SourceTable(), Orders);
  EXPECT_EQ(Trans->TargetTableOf(), Stock);
  EXPECT_EQ(Trans->SeekFieldNames(), (std::vector<std::string>{"ITEM"}));
  EXPECT_EQ(Trans->SourceExp, "QTY");
  EXPECT_EQ(Trans->TargetField, "ONHAND");
  EXPECT_NEAR(Stock->ListRect[0], kTables[2].Rect[0] + 120, 3) << "dragged by its caption";
  EXPECT_NEAR(Stock->ListRect[1], kTables[2].Rect[1] + 20, 3);
  EXPECT_EQ(Customer->ListRect[0], kTables[0].Rect[0]);
  Form->Free();

  // The component image of the saved record as Free Pascal's converter reads it.
  if (qx::test::FpcInstalled()) {
    TMemoryStream Body;
    ASSERT_TRUE(qxfw::ReadStoreStream(Project, "MAIN", 'V', &Body));
    TMemoryStream Image;
    Body.SetPosition(0);
    qxfw::StreamReadStream(&Body, &Image);
    std::string Text;
    ASSERT_TRUE(qx::test::FpcComponentText(Scratch.Path(), Image.Memory(), size_t(Image.Size()), Text)) << Text;
    for (const char* Piece : {"object RELCUSTOMERORDERS: TQXRelation", "SelfTable = CUSTOMER", "RelTable = ORDERS",
                              "FieldExp = 'CODE'", "object TransORDERSSTOCK: TQXTransAction", "SourceTable = ORDERS",
                              "TargetTable = STOCK", "TargetField = 'ONHAND'", "SourceExp = 'QTY'"})
      EXPECT_NE(Text.find(Piece), std::string::npos) << Piece << "\n" << Text;
  }
  qxfw::ResetProjectState();
}

} // namespace
