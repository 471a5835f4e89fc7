// Automatic key numbers and the duplicate-key check of a table. Both read the
// keys of one index from a private copy of the table (IQXIndexKeys) and must
// run while the table is locked against other writers until the new record is
// posted, so that two users never take the same number or both pass the check.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/qxdblang.h"
#include "rtl/classes.h"

namespace qxhost {
class TQXMacroObject;
}
class TComponent;
class TQXDataset;
class TTable;

// The keys of one index, read from a private copy of a table.
class IQXIndexKeys {
 public:
  virtual ~IQXIndexKeys() = default;
  // The sum of the key fields' widths.
  virtual int KeyWidth() = 0;
  // The greatest key that begins with Prefix (any key when Prefix is empty); false when none.
  virtual bool LastKeyWithPrefix(const std::string& Prefix, std::string& Key) = 0;
  // Whether a record has exactly this key (trailing blanks ignored).
  virtual bool HasKey(const std::string& Key) = 0;
};

// The counter alphabet: values 0 to 61.
extern const char* const kAutoNumberAlphabet;

// Published and streamed with the owning table (property QXAutoNumber).
class TQXAutoNumber : public TPersistent {
  QX_CLASS(TQXAutoNumber, TPersistent)
  // Table: the owning table (its loading and design states, the context of FixedExp).
  explicit TQXAutoNumber(TQXDataset* Table);
  ~TQXAutoNumber() override;
  TQXDataset* Table() const { return FTable; }

  bool Active() const { return FActive; }
  // Computes the fixed part (outside loading and design time); an empty one raises 105/31.
  void SetActive(bool Value);
  // The runner of the text FixedExpObject holds.
  const TQXDataMacro& FixedExp() const;
  void SetFixedExp(const std::string& Text);
  // The published macro object (streamed as FixedExp.Source); the setter copies the text.
  qxhost::TQXMacroObject* FixedExpObject() const { return FFixedExpObj; }
  void SetFixedExpObject(qxhost::TQXMacroObject* Value);
  int Number() const { return FNumber; }
  void SetNumber(int Value);
  int Start() const { return FStart; }
  void SetStart(int Value);
  int Gap() const { return FGap; }
  // Values below 1 are stored as 1.
  void SetGap(int Value);
  const std::string& IndexName() const { return FIndexName; }
  void SetIndexName(const std::string& Value);

  // The fixed prefix: FixedExp's result text with the table as current data set.
  std::string GetFixedPart();
  std::string FirstKey();
  std::string NextKey(const std::string& LastKey);
  // The alphabet character Carry places after Ch; 255 (as char) when outside the alphabet.
  static char NextAlphabetChar(char Ch, int Carry);
  // The counter width: Number, or the computed width when Number is 0.
  int Width() const { return FNumber ? FNumber : FComputedWidth; }
  // The next key of Keys' index (computes the width when Number is 0). Run under the table's lock.
  std::string TakeKey(IQXIndexKeys& Keys);

  // Shows the nearly-overflown warning (the information dialog unless replaced).
  std::function<void(const std::string&)> OnWarning;

 private:
  void CheckSettable() const;
  bool Loading() const;
  std::string Counter(char Lead, long long Value, int Width);
  TQXDataset* FTable;
  bool FActive = false;
  qxhost::TQXMacroObject* FFixedExpObj;
  mutable TQXDataMacro FFixedExp;
  int FNumber = 0, FStart = 1, FGap = 1;
  std::string FIndexName;
  int FComputedWidth = 0;
  std::string FFixedPart;
};

// Published and streamed with the owning table (QXDuplicateCheck; QXRepeatCheck is not stored).
class TQXRepeatCheck : public TPersistent {
  QX_CLASS(TQXRepeatCheck, TPersistent)
  explicit TQXRepeatCheck(TQXDataset* Table);
  TQXDataset* Table() const { return FTable; }
  bool Active() const { return FActive; }
  // Needs an index name unless the table is loading (105/37).
  void SetActive(bool Value);
  const std::string& IndexName() const { return FIndexName; }
  // Refused while active (105/36).
  void SetIndexName(const std::string& Value);
  bool AllNonEmpty() const { return FAllNonEmpty; }
  void SetAllNonEmpty(bool Value) { FAllNonEmpty = Value; }
  // Raises 105/29 for an empty key, 105/30 when Keys holds it. Run under the table's lock.
  void Check(const std::string& Key, IQXIndexKeys& Keys);

 private:
  TQXDataset* FTable;
  bool FActive = false, FAllNonEmpty = false;
  std::string FIndexName;
};

// Cuts Key into pieces as wide as the key fields, in order (the last piece may be short or empty).
std::vector<std::string> SplitKeyOverFields(const std::string& Key, const std::vector<int>& Widths);

// The keys of a tag of a DBF table, read through a private data set on the file.
class TQXDbfIndexKeys : public IQXIndexKeys {
 public:
  // KeyFields: the tag's key fields in order.
  TQXDbfIndexKeys(const std::string& Database, const std::string& Table, const std::string& Tag,
                  const std::vector<std::string>& KeyFields);
  ~TQXDbfIndexKeys() override;
  int KeyWidth() override;
  bool LastKeyWithPrefix(const std::string& Prefix, std::string& Key) override;
  bool HasKey(const std::string& Key) override;

 private:
  std::string CurrentKey() const;
  std::unique_ptr<TTable> FCopy;
  std::vector<std::string> FKeyFields;
};
