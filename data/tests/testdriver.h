// Test doubles of the data layer's neighbours: a server driver over the
// data-set layer (in-memory tables, or DBF tables when the database name is a
// folder), a command language answering from a table of texts, a user
// manager, and a designed form with work areas.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/qxdb.h"
#include "data/qxdbrights.h"
#include "db/memds.h"

namespace qxdatatest {

constexpr const char* kTestServer = "Test Server";

class TTestServer;

// What a test can see of the driver's traffic.
struct TDriverLog {
  int BatchCopies = 0;
  int BatchRecords = 0;
  int FailBatchAt = -1; // a batch copy fails after copying this many records
  int Seeks = 0;
  std::string RangeLow, RangeHigh, RangePad; // the last range's pieces, one a line
};
TDriverLog& DriverLog();

// Registers the test server (and a second one, "Other Server"); frees the managers first.
void InstallTestServers();
// Databases the test server answers as SQL-based.
void SetSQLDatabase(const std::string& Database, bool SQL);
// The in-memory table of a database (made empty on first use).
TMemDataSet* MemTable(const std::string& Database, const std::string& Table);
void ClearMemTables();

// A table of the family over the test server.
class TTestTable : public TQXDataset {
  QX_CLASS(TTestTable, TQXDataset)
  explicit TTestTable(TComponent* AOwner);
  int GetDriverKind() const override { return 1; }
  void ApplyOpenMode() override {}
  std::string GetTableName() const override { return FTableName; }
  void SetTableName(const std::string& Value) override;
  // The fetch of the current record, as the class library asks for it.
  TGetResult FetchCurrent();
  using TQXDataset::RecordVisible;

 private:
  std::string FTableName;
};

// A command language that answers each text from a handler; unknown texts are undefined.
class TTestLanguage : public IQXLanguage {
 public:
  using THandler = std::function<TQXLangResult(TQXDataset* Context)>;
  TTestLanguage() { FPrevious = SetDataLanguage(this); }
  ~TTestLanguage() override { SetDataLanguage(FPrevious); }
  void On(const std::string& Text, THandler H) { FHandlers[Text] = std::move(H); }
  TQXLangResult Run(const std::string& Source, TQXRunMode Mode, TQXDataset* Context) override;
  std::vector<std::string> Calls;

 private:
  std::map<std::string, THandler> FHandlers;
  IQXLanguage* FPrevious = nullptr;
};

class TTestUserManager : public IQXUserManager {
 public:
  TTestUserManager() { SetDataUserManager(this); }
  ~TTestUserManager() override { SetDataUserManager(nullptr); }
  std::string User;
  std::map<std::string, int> Levels; // table text -> level; absent: 5 for a known user
  std::string DateField, OwnerField;
  std::vector<std::string> Members;
  std::map<std::string, char> GroupLevels; // "code|member" -> level
  std::string CurrentUserCode() override { return User; }
  int32_t AccessLevel(const std::string& UserCode, const std::vector<std::string>&, int32_t, const std::string& Table,
                      const std::string&) override;
  void OwnerFields(const std::string&, const std::string&, const std::string&, std::string& Date,
                   std::string& Owner) override {
    Date = DateField;
    Owner = OwnerField;
  }
  void GroupMembers(const std::string&, std::vector<std::string>& M) override { M = Members; }
  char LevelInGroup(const std::string& Code, const std::string& Member) override;
};

// A designed form as its data sets see it.
class TTestForm : public TComponent, public IQXWorkAreaOwner {
  QX_CLASS(TTestForm, TComponent)
  explicit TTestForm(TComponent* AOwner) : TComponent(AOwner) {}
  int GetFreeArea(bool Private) override;
  TQXDataset* DataSetOfArea(int Area) override;
  TQXDataset* SwapCurrentDataSet(TQXDataset* DataSet) override;
  int DataSetOrderIndex(TQXDataset* DataSet) override;
  int DataSetOrderCount() override;
  void MoveDataSetOrder(TQXDataset* DataSet, int Index) override;
  TQXDataset* Current = nullptr;
  std::vector<TQXDataset*> Order;
  // The data sets the form heard of as data sets (a designed form's work areas take these).
  std::vector<TQXDataset*> Announced;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
};

} // namespace qxdatatest
