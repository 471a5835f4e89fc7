// TBatchMove: copies the records of a data set into a dBASE table, appending to
// it or replacing it whole. A record that cannot be written stops the move with
// an EDatabaseError that names it; a replaced table is built beside the old one
// and renamed over it, so a failure leaves the old table as it was.
#pragma once

#include <string>
#include <vector>

#include "rtl/classes.h"

class TDataSet;
class TTable;

QX_ENUM(TBatchMode, batAppend, batCopy);

class TBatchMove : public TComponent {
  QX_CLASS(TBatchMove, TComponent)
  explicit TBatchMove(TComponent* AOwner);

  TDataSet* Source() const { return FSource; }
  void SetSource(TDataSet* Value) { FSource = Value; }
  TTable* Destination() const { return FDestination; }
  void SetDestination(TTable* Value) { FDestination = Value; }
  TBatchMode Mode() const { return FMode; }
  void SetMode(TBatchMode Value) { FMode = Value; }
  // "DEST=SOURCE" pairs or bare field names; empty maps fields by name.
  const std::vector<std::string>& Mappings() const { return FMappings; }
  void SetMappings(const std::vector<std::string>& Value) { FMappings = Value; }

  void Execute();
  // Records written by the last Execute (those before a failure in append mode).
  int MovedCount() const { return FMovedCount; }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TDataSet* FSource = nullptr;
  TTable* FDestination = nullptr;
  TBatchMode FMode = batAppend;
  std::vector<std::string> FMappings;
  int FMovedCount = 0;
};
