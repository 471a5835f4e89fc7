// TQXBatchMove (unit QXBatchMove): a small visible control that merges the records of a
// source table into a destination table record by record under command-language
// control: a condition picks the source records, a key expression finds the matching
// destination record (edited when found, appended when not), and per destination field a
// condition and a replacement expression give its new value, as a plain replacement, a
// numeric increment, or only on appended records. It can create the destination first.
// While it runs, its progress (and a label) show how many records were processed.
// Message section 187 "QXBatchMove".
#pragma once

#include <string>

#include "controls/qxgauge.h"
#include "data/qxtable.h"
#include "host/qxmacobj.h"
#include "ui/bevel.h"
#include "ui/stdctrls.h"

namespace qxgrids {

constexpr int kBatchMoveSection = 187;
enum : int {
  kCapRec = 0,
  kErrSrcTblNotAss = 1,
  kErrDstTblNotAss = 2,
  kErrKeyError = 3,
  kErrDstNotIndex = 4,
  kErrWrgWithFld = 5,
  kCapReplNormal = 33,
  kCapReplInc = 34,
  kCapReplAppend = 35
};
// The mode digit of a line of ModeMacros.
enum : int { kModeReplace = 0, kModeInc = 1, kModeAppend = 2 };

// A bevel whose mouse events are published.
class TNewBevel : public TBevel {
  QX_CLASS(TNewBevel, TBevel)
  using TBevel::TBevel;
};

// The batch mover's gauge: the family's gauge, its mouse events published.
class TNewGauge : public qxcontrols::TQXGauge {
  QX_CLASS(TNewGauge, qxcontrols::TQXGauge)
  using qxcontrols::TQXGauge::TQXGauge;
};

// Stores a macro's result (Text of type Letter: L, N, C, D) in Field. A "D" text is a date
// stamp: a date, time or date-time field gets the matching value, any other field the
// date-time as a number. Other letters, and a nil field, change nothing.
void AssignFieldText(TField* Field, const std::string& Text, char Letter);

class TQXBatchMove : public TWinControl {
  QX_CLASS(TQXBatchMove, TWinControl)
  explicit TQXBatchMove(TComponent* AOwner);
  ~TQXBatchMove() override;

  // ---- Tables: 0 destination, 1 source, 2 structure ----
  TQXTable* GetTable(int Index) const;
  void SetTable(int Index, TQXTable* Table);
  TQXTable* DestinationTable() const { return FTables[0]; }
  void SetDestinationTable(TQXTable* V) { SetTable(0, V); }
  TQXTable* SourceTable() const { return FTables[1]; }
  void SetSourceTable(TQXTable* V) { SetTable(1, V); }
  TQXTable* StructureTable() const { return FTables[2]; }
  void SetStructureTable(TQXTable* V) { SetTable(2, V); }
  // The table whose fields the destination has.
  TQXTable* GetStructureSource() const;

  const std::string& DestIndexName() const { return FDestIndexName; }
  void SetDestIndexName(const std::string& V);
  const std::string& SrcIndexName() const { return FSrcIndexName; }
  void SetSrcIndexName(const std::string& V);
  const std::string& StrIndexName() const { return FStrIndexName; }
  void SetStrIndexName(const std::string& V);
  const std::string& DstTableName() const { return FDstTableName; }
  void SetDstTableName(const std::string& V);
  std::string DstDatasetType = "BDEDataset";
  std::string DstDataBaseName;
  std::string DstIndexName;
  bool CreateNewTable = false;
  bool Moveable = true;
  // The destination table name of the last DstTableName assignment or table creation.
  const std::string& RunTableName() const { return FRunTableName; }

  // ---- Expressions ----
  qxhost::TQXMacroObject* RangeFrom() const { return FRangeFrom; }
  void SetRangeFrom(qxhost::TQXMacroObject* V) { CopyMacro(FRangeFrom, V); }
  qxhost::TQXMacroObject* RangeTo() const { return FRangeTo; }
  void SetRangeTo(qxhost::TQXMacroObject* V) { CopyMacro(FRangeTo, V); }
  qxhost::TQXMacroObject* KeyMacro() const { return FKeyMacro; }
  void SetKeyMacro(qxhost::TQXMacroObject* V) { CopyMacro(FKeyMacro, V); }
  qxhost::TQXMacroObject* When() const { return FWhen; }
  void SetWhen(qxhost::TQXMacroObject* V) { CopyMacro(FWhen, V); }
  qxhost::TQXMacroObject* BeforeMacro() const { return FBeforeMacro; }
  void SetBeforeMacro(qxhost::TQXMacroObject* V) { CopyMacro(FBeforeMacro, V); }
  qxhost::TQXMacroObject* AfterMacro() const { return FAfterMacro; }
  void SetAfterMacro(qxhost::TQXMacroObject* V) { CopyMacro(FAfterMacro, V); }
  qxhost::TQXMacroObject* AppendMacro() const { return FAppendMacro; }
  void SetAppendMacro(qxhost::TQXMacroObject* V) { CopyMacro(FAppendMacro, V); }
  // Line i belongs to the destination field of index i: 1 ModeMacros, 2 WhenMacros, 3 ReplaceMacros.
  TStrings* ModeMacros() const { return FModeMacros; }
  void SetModeMacros(TStrings* V) { SetMacroList(1, V); }
  TStrings* WhenMacros() const { return FWhenMacros; }
  void SetWhenMacros(TStrings* V) { SetMacroList(2, V); }
  TStrings* ReplaceMacros() const { return FReplaceMacros; }
  void SetReplaceMacros(TStrings* V) { SetMacroList(3, V); }
  void SetMacroList(int Index, TStrings* Value);
  TComponent* EditMode() { return this; }

  // ---- Runs ----
  // One run: every source record passing When merged into the destination. Before the
  // first record, every destination field must have its line in the three lists.
  void Execute();
  // Creates the destination table (with DstIndexName when the structure source has it);
  // false without a structure source.
  bool CreateDestTable();
  void AssignSettings(TQXBatchMove* Other);

  // ---- Children and progress ----
  TNewBevel* Frame() const { return FFrame; }
  TLabel* ProgressLabel() const { return FLabel; }
  TNewGauge* Gauge() const { return FGauge; }
  int Progress() const { return FGauge->Progress(); }
  int MaxValue() const { return FGauge->MaxValue(); }
  // Where the progress bar stands (inside the frame, the upper half); the label sits under it.
  TRect GaugeRect() const;

  void Loaded() override;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Resize() override;

 private:
  void CopyMacro(qxhost::TQXMacroObject* Mine, qxhost::TQXMacroObject* Value);
  void ForwardMouse(TControl* Child);
  void ChildClick(TObject* Sender);
  void ChildDblClick(TObject* Sender);
  void ChildMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void ChildMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void ChildMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void ShowProgress(const std::string& Prefix);
  void LayoutChildren();
  void CheckFieldLines(TQXTable* Destination) const;
  void MergeRecord(TQXTable* Source, TQXTable* Dest, qxhost::TQXMacroObject* Cond, qxhost::TQXMacroObject* Repl);

  TQXTable* FTables[3] = {nullptr, nullptr, nullptr};
  std::string FDestIndexName, FSrcIndexName, FStrIndexName, FDstTableName, FRunTableName;
  qxhost::TQXMacroObject *FWhen, *FKeyMacro, *FBeforeMacro, *FAfterMacro, *FAppendMacro, *FRangeFrom, *FRangeTo;
  TStringList *FModeMacros, *FWhenMacros, *FReplaceMacros;
  TNewBevel* FFrame;
  TLabel* FLabel;
  TNewGauge* FGauge;
};

} // namespace qxgrids
