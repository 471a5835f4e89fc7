// The data components of a designed form kept with its store record: every property
// they publish set away from its default, saved, read back and compared; an older
// record's flags read; tables made at run time taking a work area.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "data/qxautonum.h"
#include "data/qxsql.h"
#include "data/qxtable.h"
#include "data/qxtrans.h"
#include "formstest.h"
#include "forms/naddprop.h"
#include "forms/qxforms.h"
#include "design/propedit.h"
#include "host/qxkernelerror.h"
#include "host/qxmacedt.h"
#include "host/qxmacobj.h"
#include "qx/testsupport.h"
#include "qxfw/qxformkinds.h"
#include "qxfw/qxnewform.h"
#include "qxfw/qxstore.h"
#include "qxfw/qxstreams.h"
#include "qxfw/qxsystem.h"
#include "rtl/filer.h"
#include "rtl/sysutils.h"
#include "testdriver.h"

using namespace qxforms;
using formstest::RequireEngine;

namespace {

class DataSetForm : public ::testing::Test {
 protected:
  void SetUp() override {
    RequireEngine();
    qxfw::SetSupportLibraryPath(HOLMIRD_SO);
    qxfw::SetCurrentStoreFile(dir / "P.QXS");
    qxfw::SystemHooks().ProjectFileName = [this] { return dir / "P.QXS"; };
    AdditionalProperties().Clear();
    qxdatatest::InstallTestServers();
  }
  void TearDown() override {
    for (TQXCustomForm* f : open) f->Free();
    Application->ProcessMessages();
    qxfw::SystemHooks().ProjectFileName = nullptr;
    qxfw::SetCurrentStoreFile("");
    AdditionalProperties().Clear();
    FreeDatabaseManagers();
  }
  TQXCustomForm* Open(const std::string& name) {
    auto* f =
        dynamic_cast<TQXCustomForm*>(qxfw::OpenDesignedForm(name, 'V', false, "", false, false, 30, 30, false, ""));
    if (f) open.push_back(f);
    return f;
  }
  void Close(TQXCustomForm* f) {
    open.erase(std::remove(open.begin(), open.end(), f), open.end());
    f->Free();
  }
  qx::test::ScratchDir dir{"datasetform"};
  std::vector<TQXCustomForm*> open;
};

// The form as text, cut into its components' blocks ("object Name: Class" to its "end").
std::map<std::string, std::string> ComponentBlocks(TComponent* Form) {
  TMemoryStream image;
  WriteComponentToStream(&image, Form);
  image.SetPosition(0);
  TStringStream text("");
  ObjectBinaryToText(&image, &text);
  TStringList lines;
  lines.SetText(text.DataString());
  std::map<std::string, std::string> blocks;
  std::string name, block;
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string& l = lines.Get(i);
    if (name.empty() && l.rfind("  object ", 0) == 0) {
      name = l.substr(9, l.find(':') - 9);
      block.clear();
    }
    if (!name.empty()) block += l + "\n";
    if (!name.empty() && l == "  end") {
      blocks[name] = block;
      name.clear();
    }
  }
  return blocks;
}

void FillEvents(TQXDataset* D, const std::string& Prefix) {
  for (int i = 0; i < qeEventCount; ++i) D->SetEventText(i, Prefix + std::to_string(i) + "()");
}

TEST_F(DataSetForm, EveryPublishedPropertyTravelsWithTheFormRecord) {
  TQXCustomForm* f = Open("Stock");
  ASSERT_NE(f, nullptr);

  auto* stock = NewObject<TQXTable>(f);
  stock->SetName("Stock");
  stock->SetDataSetType(qxdatatest::kTestServer);
  stock->SetDatabaseName("STOCKDB");
  stock->SetOpenMode(omManual);
  stock->SetTableName("STOCK");
  stock->SetIndexName("ITEM");
  stock->SetExclusive(true);
  FillEvents(stock, "Stock");
  stock->SetArea(7);
  stock->SetReadOnly(true);
  stock->SetWhileChar(200);
  stock->SetUseSysWhileChar(false);
  stock->SetDefaultFlag(true);
  stock->SetValid(true);
  stock->SetSystemDefault("x");
  stock->SetAutoActive(true);
  stock->SetAutoLocate(true);
  stock->AutoLocateFields()->Add("ITEM");
  stock->SetAutoEdit(true);
  stock->SDFields()->Add("QTY");
  stock->SDExps()->Add("1");
  stock->SDModes()->Add("0");
  stock->ListRect[0] = 12;
  TQXRepeatCheck& check = stock->QXRepeatCheck();
  check.SetIndexName("ITEM");
  check.SetAllNonEmpty(true);
  check.SetActive(true);
  TQXAutoNumber& number = stock->QXAutoNumber();
  number.SetFixedExp("'S'");
  number.SetIndexName("ITEM");
  number.SetStart(5);
  number.SetNumber(4);
  number.SetGap(2);
  number.SetActive(true);

  auto* lines = NewObject<TQXTable>(f);
  lines->SetName("Lines");
  lines->SetOpenMode(omClose);
  lines->SetTableName("LINES");

  auto* link = NewObject<TQXRelation>(f);
  link->SetName("StockLink");
  link->SetSelfTable(stock);
  link->SetRelTable(lines);
  link->SetFieldExp("ITEM");
  link->SetRelmode(rel1toM);
  link->SetIsDelRelRangeRecord(true);

  auto* trans = NewObject<TQXTransAction>(f);
  trans->SetName("StockTrans");
  trans->SeekMode = smAll;
  trans->TransActionMode = tmReplace;
  trans->SetSourceTable(lines);
  trans->SetTargetTable(stock);
  trans->SourceExp = "QTY * 2";
  trans->SetSeekFieldNames({"ITEM", "LOT"});
  trans->TargetField = "QTY";
  trans->AppendMode = amAuto;
  trans->ReplaceMode = rmDiff;
  trans->SetOnErrorText("Alarm()");

  auto* orders = NewObject<TQXSQL>(f);
  orders->SetName("Orders");
  orders->SetStoredProcName("SHIPPED");
  auto param = std::make_unique<TQXParam>();
  param->DataType = ftInteger;
  param->Name = "DAYS";
  param->ParamType = 1;
  param->Value = Variant(3);
  orders->Params().Add(std::move(param));
  orders->SetSQLExpression("select * from ORDERS\r\nwhere QTY > &(nMin)");
  orders->SetWizard(true);
  const char* clauses[] = {"ITEM, QTY", "ORDERS", "QTY > 1", "ITEM", "ITEM DESC", "-- kept"};
  for (int i = 0; i < 6; ++i) orders->Clause(i)->Add(clauses[i]);
  orders->SetStringCharacter("\"");
  orders->SetDateCharacter("#");
  FillEvents(orders, "Orders");
  orders->SetCacheMode(CacheManual);
  orders->SetExtendedCacheManual(true);
  orders->SetUpdateSQL(0, "update ORDERS set QTY = 1");
  orders->SetUpdateSQL(1, "insert into ORDERS (QTY) values (1)");
  orders->SetUpdateSQL(2, "delete from ORDERS");
  orders->SetOpenMode(omAllAuto);
  orders->WizardList().push_back({"DB", "ORDERS", 1, 2, 300, 200, true});

  auto* details = NewObject<TQXSQL>(f);
  details->SetName("Details");
  auto* queries = NewObject<TQXSQLRelation>(f);
  queries->SetName("QueryLink");
  queries->SetActiveSQL(orders);
  queries->SetPassiveSQL(details);
  queries->Link();
  queries->SetEnabled(false);

  // What each class keeps; the event properties travel in the form's "Event Data" section.
  const std::map<std::string, std::vector<std::string>> kept = {
      {"Stock",
       {"DataSetType",
        "DatabaseName",
        "ActiveOrder",
        "Default",
        "Valid",
        "SystemDefault",
        "AutoActive",
        "AutoLocate",
        "AutoLocateFields.Strings",
        "AutoEdit",
        "TableName",
        "IndexName",
        "Exclusive",
        "QXBeforeAppend.Source",
        "QXAfterAppend.Source",
        "QXBeforeDelete.Source",
        "QXAfterDelete.Source",
        "QXBeforeUpdate.Source",
        "QXAfterPost.Source",
        "QXBeforePost.Source",
        "QXDataChange.Source",
        "Area",
        "ReadOnly",
        "OpenMode",
        "QXDuplicateCheck.AllNonEmpty",
        "QXDuplicateCheck.Active",
        "QXDuplicateCheck.IndexName",
        "QXAutoNumber.IndexName",
        "QXAutoNumber.Active",
        "QXAutoNumber.FixedExp.Source",
        "QXAutoNumber.Number",
        "QXAutoNumber.Start",
        "QXAutoNumber.Gap",
        "WhileChar",
        "UseSysWhileChar",
        "SDFields",
        "SDExps",
        "SDModes",
        "ListLeft",
        "OrgValue"}},
      {"StockLink", {"SelfTable", "RelTable", "FieldExp", "Relmode", "IsDelRelRangeRecord"}},
      {"StockTrans",
       {"seekMode", "TransActionMode", "SourceTable", "TargetTable", "SourceExp", "SeekFields.Strings", "TargetField",
        "AppendMode", "ReplaceMode", "OnError.Source"}},
      {"Orders",
       {"StoredProcName",
        "SQLExpression.Strings",
        "Wizard",
        "Select.Strings",
        "From.Strings",
        "Where.Strings",
        "Group.Strings",
        "Order.Strings",
        "Another.Strings",
        "StringCharacter",
        "DateCharacter",
        "QXBeforeAppend.Source",
        "QXDataChange.Source",
        "CacheMode",
        "ExtendedCacheManual",
        "ModifySQL.Strings",
        "InsertSQL.Strings",
        "DeleteSQL.Strings",
        "OpenMode",
        "ParamsData",
        "SQLWizardData"}},
      {"QueryLink", {"ActiveSQL", "PassiveSQL", "Enabled"}},
  };
  std::map<std::string, std::string> before = ComponentBlocks(f);
  for (const auto& [name, props] : kept)
    for (const std::string& p : props)
      EXPECT_NE(before[name].find(" " + p + " = "), std::string::npos) << name << "." << p << "\n" << before[name];
  // Read-only and older properties are never written.
  for (const char* never : {"QXRepeatCheck", "QXIndexName", "RepeatCheck", "AutoNum", "Filter ", "AutoAppend"})
    EXPECT_EQ(before["Stock"].find(std::string(" ") + never), std::string::npos) << never;
  EXPECT_EQ(before["StockTrans"].find(" AutoAppend"), std::string::npos);
  ASSERT_TRUE(qxfw::SaveDesignedForm(f));
  Close(f);

  TQXCustomForm* g = Open("Stock");
  ASSERT_NE(g, nullptr);
  std::map<std::string, std::string> after = ComponentBlocks(g);
  for (const auto& [name, props] : kept) EXPECT_EQ(before[name], after[name]) << name;

  // The objects behind the text are wired again.
  auto* stock2 = dynamic_cast<TQXTable*>(g->FindComponent("Stock"));
  auto* lines2 = dynamic_cast<TQXTable*>(g->FindComponent("Lines"));
  auto* orders2 = dynamic_cast<TQXSQL*>(g->FindComponent("Orders"));
  auto* details2 = dynamic_cast<TQXSQL*>(g->FindComponent("Details"));
  auto* trans2 = dynamic_cast<TQXTransAction*>(g->FindComponent("StockTrans"));
  ASSERT_TRUE(stock2 && lines2 && orders2 && details2 && trans2);
  EXPECT_EQ(stock2->GetArea(), 7);
  EXPECT_EQ(stock2->GetEventText(qeBeforeUpdate), "Stock6()");
  EXPECT_EQ(stock2->RelDefs().size(), 1u);
  EXPECT_EQ(lines2->MasterTable(), stock2);
  EXPECT_EQ(lines2->RelMode(), rel1toM);
  EXPECT_EQ(trans2->SourceTable(), lines2);
  EXPECT_EQ(trans2->TargetTableOf(), stock2);
  EXPECT_EQ(stock2->TargetTransActions(), std::vector<TQXTransAction*>{trans2});
  EXPECT_EQ(lines2->SourceTransActions(), std::vector<TQXTransAction*>{trans2});
  EXPECT_EQ(details2->MasterQuery(), orders2);
  EXPECT_EQ(orders2->IndexOfDetail(details2), 0);
  EXPECT_EQ(orders2->Clause(4)->Text(), "ITEM DESC\r\n");
  ASSERT_NE(orders2->ParamByName("DAYS"), nullptr);
}

// An expression object's text is the data set's: edited in the inspector, the event runs it.
TEST_F(DataSetForm, EventTextsAreTheObjectsTheInspectorEdits) {
  TQXCustomForm* f = Open("Texts");
  ASSERT_NE(f, nullptr);
  auto* t = NewObject<TQXTable>(f);
  t->SetName("Stock");
  PPropInfo p = GetPropInfo(t, "QXBeforePost");
  ASSERT_NE(p, nullptr);
  auto* macro = dynamic_cast<qxhost::TQXMacroObject*>(GetObjectProp(t, p));
  ASSERT_NE(macro, nullptr);
  macro->SetSource(" CheckQty() ");
  EXPECT_EQ(t->GetEventText(qeBeforePost), "CheckQty()");
  t->SetEventText(qeBeforePost, "Other()");
  EXPECT_EQ(macro->GetSource(), "Other()");
  // The inspector offers the expression editor for every expression property.
  auto* trans = NewObject<TQXTransAction>(f);
  auto* query = NewObject<TQXSQL>(f);
  std::vector<std::pair<TPersistent*, const char*>> expressions = {
      {t, "QXBeforePost"}, {t, "QXDataChange"}, {query, "QXAfterAppend"}, {trans, "OnError"}};
  for (const auto& [owner, name] : expressions) {
    TPropertyEditorPtr editor = CreatePropertyEditor(GetPropInfo(owner, name), 1, nullptr, owner->ClassType());
    EXPECT_NE(dynamic_cast<qxhost::TQXMacroObjectProperty*>(editor.get()), nullptr) << name;
  }
  // Assigning another object copies its text.
  qxhost::TQXMacroObject other(static_cast<TPersistent*>(nullptr));
  other.SetSource("Third()");
  SetObjectProp(t, p, &other);
  EXPECT_EQ(t->GetEventText(qeBeforePost), "Third()");
  EXPECT_EQ(macro->GetSource(), "Third()");
}

// A record written before the duplicate check and the auto number were objects of their
// own still opens: its flags are read and dropped at the next save.
TEST_F(DataSetForm, OlderRecordWithRepeatCheckAndAutoNumOpens) {
  TQXCustomForm* f = Open("Old");
  ASSERT_NE(f, nullptr);
  auto* t = NewObject<TQXTable>(f);
  t->SetName("Stock");
  t->SetTableName("STOCK");
  ASSERT_TRUE(qxfw::SaveDesignedForm(f));
  Close(f);

  // The record's image made older: the flags and the index as older forms wrote them.
  const std::string file = dir / "P.QXS";
  TMemoryStream record;
  ASSERT_TRUE(qxfw::ReadStoreStream(file, "OLD", 'V', &record));
  record.SetPosition(0);
  TMemoryStream image;
  qxfw::StreamReadStream(&record, &image);
  TMemoryStream sections;
  sections.CopyFrom(&record, record.Size() - record.Position());
  image.SetPosition(0);
  TStringStream text("");
  ObjectBinaryToText(&image, &text);
  std::string t2 = text.DataString();
  size_t at = t2.find("    TableName = 'STOCK'");
  ASSERT_NE(at, std::string::npos) << t2;
  t2.insert(at, "    RepeatCheck = True\r\n    AutoNum = True\r\n    QXIndexName = 'ITEM'\r\n");
  TStringStream older(t2), olderImage;
  ObjectTextToBinary(&older, &olderImage);
  TMemoryStream rewritten;
  olderImage.SetPosition(0);
  qxfw::StreamWriteStream(&rewritten, &olderImage);
  sections.SetPosition(0);
  rewritten.CopyFrom(&sections, sections.Size());
  rewritten.SetPosition(0);
  ASSERT_TRUE(qxfw::WriteStoreStream(file, "OLD", 'V', &rewritten));

  TQXCustomForm* g = Open("Old");
  ASSERT_NE(g, nullptr);
  auto* stock = dynamic_cast<TQXTable*>(g->FindComponent("Stock"));
  ASSERT_NE(stock, nullptr);
  EXPECT_TRUE(stock->LegacyRepeatCheck());
  EXPECT_TRUE(stock->LegacyAutoNum());
  EXPECT_EQ(stock->IndexName(), "ITEM");
  std::string block = ComponentBlocks(g)["Stock"];
  EXPECT_EQ(block.find("RepeatCheck"), std::string::npos) << block;
  EXPECT_EQ(block.find("AutoNum ="), std::string::npos) << block;
  EXPECT_NE(block.find("IndexName = 'ITEM'"), std::string::npos) << block;
}

// NEWOBJ's road: a table made on an open form takes the lowest free work area; a query none.
TEST_F(DataSetForm, TablesMadeAtRunTimeTakeAFreeWorkArea) {
  TQXCustomForm* f = Open("Areas");
  ASSERT_NE(f, nullptr);
  auto* first = NewObject<TQXTable>(f);
  first->SetName("First");
  first->SetArea(1);
  auto* t = dynamic_cast<TQXTable*>(CreateFormComponent(f, "TQXTable", "Made", "", false, 0, 0));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetArea(), 2);
  auto* q = dynamic_cast<TQXSQL*>(CreateFormComponent(f, "TQXSQL", "Query", "", false, 0, 0));
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->GetArea(), 0);
  // A data set made any other way asks for nothing.
  auto* plain = NewObject<TQXTable>(f);
  EXPECT_EQ(plain->GetArea(), 0);
  // With every area taken the creation fails and leaves nothing behind.
  for (int a = 3; a <= QXMaxArea; ++a) (NewObject<TQXTable>(f))->SetArea(a);
  int before = f->ComponentCount();
  EXPECT_THROW(CreateFormComponent(f, "TQXTable", "Full", "", false, 0, 0), Exception);
  EXPECT_EQ(f->ComponentCount(), before);
  EXPECT_EQ(f->FindComponent("Full"), nullptr);
}

} // namespace
