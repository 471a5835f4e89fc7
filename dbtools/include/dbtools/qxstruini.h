// Table structure files: the fields, indexes and level of every table of a
// database as an INI text file (one section per table), written from the
// database (export) and brought back into it (import: existing tables are
// restructured, missing ones created).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/qxdbdefs.h"
#include "data/qxdbintf.h"
#include "db/fielddefs.h"

class TQXDBDatabaseServer;
namespace qxfw {
class TBiggerIniFile;
}

// The type letter that decides how a width is used (C, N, L, D, B or E).
char StructureTypeLetter(int FieldType);

// One field line as read from a section.
struct TINIFieldDef {
  std::string Name;
  uint8_t FieldType = 0;
  int32_t Width = 0;
  int32_t Decimals = 0;
  int32_t Code = -1; // -1 until matched, then the restructure code
};

class TINIFieldDefs {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TINIFieldDef& Items(int Index) { return FItems[static_cast<size_t>(Index)]; }
  void Add(const TINIFieldDef& Def) { FItems.push_back(Def); }
  // The first item of that name ignoring case; -1 when none.
  int IndexOfName(const std::string& Name) const;

 private:
  std::vector<TINIFieldDef> FItems;
};

// The lines of one table's section.
std::vector<std::string> StructureSectionLines(const TQXDataSetDefs& Fields, const TIndexDefs& Indexes, int32_t Level);
// "U,E" and the like: P, U, D, E, C in this order.
std::string StructureIndexFlags(TIndexOptions Options);
// Field lines (kind 0) of a section; a type name outside the table raises.
void ReadStructureFields(const std::vector<std::string>& Lines, TINIFieldDefs& Defs);
// Index lines (kind 1): every flag is read back and the key kept as written.
void ReadStructureIndexes(const std::vector<std::string>& Lines, TIndexDefs& Defs);
// The level line's value; Default when the section has none.
int32_t ReadStructureLevel(const std::vector<std::string>& Lines, int32_t Default);
// Matches the file's fields with the table's: D gets the changed and new
// definitions, Codes one restructure code per definition of D (0 keep, 1 add,
// 2 drop, 3 change).
void CompareStructureFields(TQXDataSetDefs& D, TINIFieldDefs& F, std::vector<int32_t>& Codes);
// Definitions for a new table; an unknown type or a width of -1 raises.
void BuildStructureFieldDefs(TINIFieldDefs& F, TQXDataSetDefs& D);
// A table name from a file must be a plain file name inside the database
// folder: a path separator, a drive or ".." raises.
void CheckStructureTableName(const std::string& Name);

// One export or import run.
class TQXStruINIMan {
 public:
  TQXStruINIMan();
  ~TQXStruINIMan();
  TQXStruINIMan(const TQXStruINIMan&) = delete;
  TQXStruINIMan& operator=(const TQXStruINIMan&) = delete;

  void SetFileName(const std::string& Name);
  const std::string& FileName() const { return FFileName; }
  std::string DatabaseName;
  bool ShowProgress = false;

  void ExportAllTables();
  void ImportAllSections();
  void RestructureFromStructure(const std::string& Section, const std::vector<std::string>& Lines);
  void CreateFromStructure(const std::string& Section, const std::vector<std::string>& Lines);

 private:
  bool TableOpens(const std::string& Section);
  void ApplyStructureIndexes(const std::vector<std::string>& Lines, bool Fresh);
  TQXDBDatabaseServer* FServer = nullptr;
  std::shared_ptr<IQXDBTable> FTable;
  std::string FFileName;
  std::unique_ptr<qxfw::TBiggerIniFile> FIniFile;
};

void ExportDatabaseStructure(const std::string& DatabaseName, const std::string& FileName, bool ShowProgress);
void ImportDatabaseStructure(const std::string& DatabaseName, const std::string& FileName, bool ShowProgress);
// Writes (replaces) the section of one table, read through a driver table.
void WriteTableStructure(IQXDBTable* Table, const std::string& FileName);

// The progress window of export and import.
void ShowStructureProgress(const std::string& Caption, int Max);
void StepStructureProgress(int Position, const std::string& Text);
void CloseStructureProgress();
// The Cancel button was clicked during the current run.
bool StructureProgressCancelled();
