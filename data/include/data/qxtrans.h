// Table transactions: a running figure in a target table's records kept up to
// date with the records of a source table (stock from order lines). A change of
// the source runs every transaction of the source: all values are evaluated and
// every target record found before anything is written, and a failure while
// writing undoes what was written, so a change is applied whole or not at all.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/qxdblang.h"
#include "data/qxtable.h"
#include "rtl/classes.h"
#include "rtl/variants.h"

// What a transaction needs of its source table: the changed record's values.
class IQXTransSource {
 public:
  virtual ~IQXTransSource() = default;
  // The expression's value over the record (Old: its values before the change).
  virtual TQXLangResult Evaluate(const std::string& Expression, bool Old) = 0;
  // The fields' values joined, trailing blanks kept.
  virtual std::string KeyText(const std::vector<std::string>& Fields, bool Old) = 0;
};

// What a transaction needs of its target table, searched in its current index.
class IQXTransTarget {
 public:
  virtual ~IQXTransTarget() = default;
  virtual std::string TableName() = 0;
  virtual bool HasField(const std::string& Field) = 0;
  // Moves to the first record whose key begins with Key; false (not moved) when none.
  virtual bool SeekKey(const std::string& Key) = 0;
  // The current record's key, trailing blanks kept.
  virtual std::string CurrentKey() = 0;
  // Moves to the next record; false at the end.
  virtual bool Next() = 0;
  // Moves to the previous record; false at the beginning.
  virtual bool Prior() = 0;
  virtual Variant FieldValue(const std::string& Field) = 0;
  // Edits the current record, writes the field and posts.
  virtual void WriteField(const std::string& Field, const Variant& Value) = 0;
  // Appends and posts a record whose key fields receive Key; stands on it.
  virtual void AppendKey(const std::string& Key) = 0;
  // Deletes the current record (undoing an append).
  virtual void DeleteCurrent() = 0;
  // Runs a text with the target as current data set (OnError).
  virtual void RunText(const std::string& Text) = 0;
};

namespace qxhost {
class TQXMacroObject;
}

class TQXTransAction : public TComponent {
  QX_CLASS(TQXTransAction, TComponent)
  explicit TQXTransAction(TComponent* AOwner);
  ~TQXTransAction() override;

  // What the transaction updates (a family table through an adapter the transaction owns,
  // or any other target); set by SetTargetTable.
  IQXTransTarget* TargetTable = nullptr;
  std::string SourceExp;
  std::string TargetField;
  TQXSeekMode SeekMode = smOne;
  TQXTransActionMode TransActionMode = tmInc;
  TQXAppendMode AppendMode = amException;
  TQXReplaceMode ReplaceMode = rmForce;
  // The kind of the change being processed: 0 insert, 1 edit, 2 delete.
  uint8_t ErrorState = 0;
  // Called by the target table after each change of its index, with the transaction as Sender.
  TNotifyEvent OnPassiveIndexChange;

  // The source fields whose values, joined, form the key sought in the target's index.
  TStringList* SeekFields() const { return FSeekFields.get(); }
  void SetSeekFields(TStringList* Value) { FSeekFields->Assign(Value); }
  void SetSeekFieldNames(const std::vector<std::string>& Names);
  std::vector<std::string> SeekFieldNames() const;
  // The key fields as the database tools draw them: the fields the source
  // expression names (of the source table, when one is set) when it names
  // any, else the seek fields.
  std::vector<std::string> GetSeekFieldList() const;
  // Run with the target as current data set when a key is missing (unless amAuto).
  qxhost::TQXMacroObject* OnError() const { return FOnError.get(); }
  // Copies the other object's text.
  void SetOnError(qxhost::TQXMacroObject* Value);
  void SetOnErrorText(const std::string& Text);
  const std::string& OnErrorText() const;
  // The tables of the family the transaction joins: the source runs it after each
  // post and delete; the target is updated through an adapter the transaction owns
  // and announces its index changes to the transaction.
  TQXTable* SourceTable() const { return FSource; }
  void SetSourceTable(TQXTable* Value);
  TQXTable* TargetTableOf() const { return FTarget; }
  void SetTargetTable(TQXTable* Value);
  // Older forms: writing true sets amAuto, false amException; reads false.
  void SetAutoAppend(bool Value) { AppendMode = Value ? amAuto : amException; }
  bool AutoAppend() const { return false; }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TQXTable* FSource = nullptr;
  TQXTable* FTarget = nullptr;
  std::unique_ptr<IQXTransTarget> FTargetAdapter;
  std::unique_ptr<TStringList> FSeekFields;
  std::unique_ptr<qxhost::TQXMacroObject> FOnError;
};

// Runs Transactions, in order, for a change of Kind (0 insert, 1 edit, 2 delete)
// of Source's record (an edit moves the figure when it changed the seek key). A source
// expression that gives no value (U or E) ends the run before any target is touched,
// silently, and the answer is false. Raises, with amException, when a target key is
// missing, before any target is written. A write that fails undoes the ones before it
// and raises.
bool RunTransActions(const std::vector<TQXTransAction*>& Transactions, IQXTransSource& Source, int Kind);
