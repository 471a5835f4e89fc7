// The family's data property editors over the engine's own driver: server
// drivers, aliases, tables and indexes of real DBF folders, and field names.
#include "objinsp/qxdbpropedit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "data/qxautonum.h"
#include "data/qxbde.h"
#include "data/qxdbcom.h"
#include "data/qxsql.h"
#include "data/qxtable.h"
#include "db/dbf.h"
#include "db/engineconfig.h"
#include "db/session.h"
#include "objinsptest.h"
#include "qx/testsupport.h"
#include "sqltestutil.h"
#include "rtl/sysutils.h"

using namespace qxinsp;

namespace {

// Each test gets a designed form of its own and an engine configuration in a scratch folder, with
// two aliases over real DBF folders. Table puts tables on that form, and Offered reads back what
// the property editors list for them. The managers and the registered server class are shared by
// the whole process, so SetUp and TearDown both reset them.
class DataEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Dropped first, so that no manager of an earlier test, with its aliases, is found by
    // GetServer below.
    FreeDatabaseManagers();
    RegisterBDEServer();
    // The path is set before Load, so the aliases added below stay in the scratch folder's
    // configuration file.
    TEngineConfig::SetConfigFile(scratch / "engine.cfg");
    ::Session()->Config().Load();
    std::filesystem::create_directories(scratch.Dir() / "sales");
    std::filesystem::create_directories(scratch.Dir() / "stock");
    // CODE and NAME are both fields and index tags, so the IndexName and DataField tests expect
    // the same two words from different sources.
    MakeTable(scratch / "sales/orders.dbf", {{"CODE", 'C', 6}, {"NAME", 'C', 10}}, {"CODE", "NAME"});
    // Without tags: this is the table for which IndexName has to come back empty.
    MakeTable(scratch / "sales/items.dbf", {{"ITEM", 'C', 8}}, {});
    MakeTable(scratch / "stock/stock.dbf", {{"QTY", 'N', 5}}, {});
    TQXDBDatabaseServer* s = GetDefaultDatabaseManager()->GetServer(QXBDEServerName);
    QXCheck(s->AddStandardAlias("SALES", scratch / "sales"));
    QXCheck(s->AddStandardAlias("STOCK", scratch / "stock"));
  }
  void TearDown() override {
    // The form owns the tables, so it goes while the managers and the server class still exist;
    // the other order would leave tables alive without them.
    designed.reset();
    FreeDatabaseManagers();
    UnregisterDatabaseServerClass(QXBDEServerName);
  }
  static void MakeTable(const std::string& Path, std::vector<dbase::TDbfFieldDef> Fields,
                        std::vector<std::string> Tags) {
    dbase::TDbfTable::Create(Path, 4, Fields, true);
    if (Tags.empty()) return;
    dbase::TDbfTable t;
    t.Open(Path, true);
    // One word fills both parts of the index definition, so each tag is named after the field it
    // is built on.
    for (const std::string& tag : Tags) t.AddIndex({tag, tag});
  }
  TQXTable* Table(const std::string& Name, const std::string& Db, const std::string& TableName) {
    // Owned by the form: callers do not free the table, and the pointer is dead once TearDown
    // resets the form.
    auto* t = new TQXTable(designed->Form);
    t->SetName(Name);
    t->SetDataSetType(QXBDEServerName);
    t->SetDatabaseName(Db);
    t->SetTableName(TableName);
    return t;
  }
  // The values offered for a property of the components, upper-cased and
  // without the table extension, sorted.
  static std::vector<std::string> Offered(std::vector<TPersistent*> Components, const std::string& Prop) {
    std::vector<std::string> out;
    // Tells an editor with an empty list from a property without any editor; both leave the result
    // empty, and several tests expect just that.
    bool found = false;
    GetComponentProperties(Components, tkAny, [&](TPropertyEditorPtr E) {
      if (E->GetName() != Prop) return;
      found = true;
      EXPECT_TRUE(E->GetAttributes().Contains(paValueList)) << Prop;
      E->GetValues([&](const std::string& V) {
        std::string u = UpperCase(V);
        // The extension is cut only when a name stands before it: ORDERS.DBF becomes ORDERS, while
        // .DBF alone stays as it is.
        if (u.size() > 4 && u.substr(u.size() - 4) == ".DBF") u.resize(u.size() - 4);
        out.push_back(u);
      });
    });
    EXPECT_TRUE(found) << Prop;
    // Sorted so that comparisons do not depend on the order in which the names are delivered. The
    // field order of DataField is lost here, too.
    std::sort(out.begin(), out.end());
    return out;
  }
  qx::test::ScratchDir scratch{"dbpropedit"};
  std::unique_ptr<insptest::TDesignedForm> designed = std::make_unique<insptest::TDesignedForm>();
};

bool Has(const std::vector<std::string>& L, const std::string& V) {
  return std::find(L.begin(), L.end(), V) != L.end();
}

} // namespace

TEST_F(DataEditorTest, TablesOfOneDatabaseOfferItsAliasesTablesAndIndexes) {
  TQXTable* orders = Table("Orders", "SALES", "orders");
  // The alias differs in case from the one above, yet both tables count as one database: the
  // shared TableName list below is not empty.
  TQXTable* items = Table("Items", "sales", "items");
  EXPECT_TRUE(Has(Offered({orders}, "DataSetType"), UpperCase(QXBDEServerName)));
  std::vector<std::string> aliases = Offered({orders, items}, "DatabaseName");
  EXPECT_TRUE(Has(aliases, "SALES") && Has(aliases, "STOCK"));
  EXPECT_EQ(Offered({orders, items}, "TableName"), (std::vector<std::string>{"ITEMS", "ORDERS"}));
  EXPECT_EQ(Offered({orders}, "IndexName"), (std::vector<std::string>{"CODE", "NAME"}));
  EXPECT_TRUE(Offered({orders, items}, "IndexName").empty()); // two tables

  // Two tables of different databases offer nothing.
  TQXTable* stock = Table("Stock", "STOCK", "stock");
  EXPECT_TRUE(Offered({orders, stock}, "TableName").empty());
  EXPECT_EQ(Offered({stock}, "TableName"), std::vector<std::string>{"STOCK"});
}

// The auto number's and the duplicate check's index names are those of the owning table.
TEST_F(DataEditorTest, AutoNumberAndDuplicateCheckOfferTheIndexesOfTheirTable) {
  TQXTable* orders = Table("Orders", "SALES", "orders");
  TQXTable* items = Table("Items", "SALES", "items");
  const std::vector<std::string> Tags{"CODE", "NAME"};
  // The selected object is the nested auto number, not the table, so the editor has to reach the
  // tags through its owner.
  EXPECT_EQ(Offered({orders->GetQXAutoNumber()}, "IndexName"), Tags);
  EXPECT_EQ(Offered({orders->GetQXRepeatCheck()}, "IndexName"), Tags);
  // The orders table on the same form has tags, so an empty list also shows that none were taken
  // from the wrong table.
  EXPECT_TRUE(Offered({items->GetQXAutoNumber()}, "IndexName").empty());
  EXPECT_TRUE(Offered({items->GetQXRepeatCheck()}, "IndexName").empty());
}

TEST_F(DataEditorTest, DataControlsOfferTheFieldsOfTheirDataSet) {
  TQXTable* orders = Table("Orders", "SALES", "orders");
  designed->Label->SetDataSet(orders);
  EXPECT_EQ(Offered({designed->Label}, "DataField"), (std::vector<std::string>{"CODE", "NAME"}));
  // Without a data set the property still has its editor, but the list is empty.
  auto* unbound = new qxforms::TQXLabel(designed->Form);
  EXPECT_TRUE(Offered({unbound}, "DataField").empty());
  // The field editor keeps its list in field order (not sorted).
  GetComponentProperties({designed->Label}, tkAny, [&](TPropertyEditorPtr E) {
    if (E->GetName() == "DataField") EXPECT_FALSE(E->GetAttributes().Contains(paSortList));
  });
}

// The procedure names offered for a query come from its database on the server.
TEST_F(DataEditorTest, StoredProcNamesAreTheProceduresOfTheQuerysDatabase) {
  auto owner = std::make_unique<TComponent>(nullptr);
  TDatabase* pg = dbtest::MakeSqlDatabase(owner.get(), "PostgreSQL", "PROCS_PG", scratch.Path());
  dbtest::Exec(owner.get(), "PROCS_PG",
               "CREATE FUNCTION add_tax(IN net numeric, OUT gross numeric) LANGUAGE sql AS $$SELECT net * 1.2$$");
  // The same schema under an alias of the engine's configuration.
  TQXDBDatabaseServer* s = GetDefaultDatabaseManager()->GetServer(QXBDEServerName);
  QXCheck(s->AddAlias("PROCS", "POSTGRESQL", pg->Params()[0]));
  auto* query = new TQXSQL(owner.get());
  query->SetDataSetType(QXBDEServerName);
  query->SetDatabaseName("PROCS");
  std::vector<std::string> offered;
  bool found = false;
  GetComponentProperties({query}, tkAny, [&](TPropertyEditorPtr E) {
    if (E->GetName() != "StoredProcName") return;
    found = true;
    EXPECT_TRUE(dynamic_cast<TQXStoredProcNameProperty*>(E.get()));
    // Lower-cased, so the case in which the engine reports procedure names does not matter.
    E->GetValues([&](const std::string& V) { offered.push_back(LowerCase(V)); });
  });
  EXPECT_TRUE(found);
  EXPECT_EQ(offered, (std::vector<std::string>{"add_tax"}));
  // A component leaves its owner's list when it is freed, so the owner does not free the query a
  // second time.
  query->Free();
}
