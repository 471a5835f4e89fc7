// Automatic key numbers (a fixed prefix, a lead character from a 62-character
// alphabet carrying the overflow, decimal digits) and the duplicate-key check.
#include "data/qxautonum.h"

#include "data/qxdb.h"
#include "data/qxdbmsg.h"
#include "data/qxtable.h"
#include "db/dberrors.h"
#include "db/dbtables.h"
#include "db/fields.h"
#include "host/qxmacobj.h"
#include "qxfw/qxdialogs.h"
#include "rtl/sysutils.h"

// Builds the next key of an index from a fixed prefix, one lead character and decimal digits, and
// refuses empty or duplicate keys. TQXAutoNumber and TQXRepeatCheck hold the settings and the
// arithmetic and see the index only through IQXIndexKeys. TQXTable hands them TQXTableIndexKeys, a
// second copy of the table, so the record being edited stays where it is. ApplyAutoNumber and
// ApplyRepeatCheck take the table lock before they read the index, and the lock stays until
// ReleaseKeyLock. The order of the alphabet must agree with AlphabetValue, which turns a character
// back into its position.
const char* const kAutoNumberAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

namespace {

// Marks a lead character that cannot be given: the carry ran past 'z', or the old character is not
// in the alphabet. Counter turns it into an exception.
constexpr char kNoChar = static_cast<char>(255);

int AlphabetValue(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'A' && C <= 'Z') return C - 'A' + 10;
  if (C >= 'a' && C <= 'z') return C - 'a' + 36;
  return -1;
}

// 10 to the power N. Zero or a negative N gives 1, and the loop stops at 10^17, so the product
// cannot overflow.
long long Pow10(int N) {
  long long R = 1;
  for (int I = 0; I < N && R < 1000000000000000000LL / 10; ++I) R *= 10;
  return R;
}

bool TableLoading(const TQXDataset* T) {
  return T && (T->ComponentState().Contains(csLoading) || T->ComponentState().Contains(csReading));
}

} // namespace

QX_BEGIN_CLASS(TQXAutoNumber, "QXAutoNum")
b.Property("IndexName", &TQXAutoNumber::IndexName, &TQXAutoNumber::SetIndexName);
// Active is registered ahead of FixedExp, Number, Start and Gap. Their setters refuse changes
// while active, so values that arrive after it during loading pass only because CheckSettable lets
// a loading table through.
b.Property("Active", &TQXAutoNumber::Active, &TQXAutoNumber::SetActive).Default(false);
b.Property("FixedExp", &TQXAutoNumber::FixedExpObject, &TQXAutoNumber::SetFixedExpObject);
b.Property("Number", &TQXAutoNumber::Number, &TQXAutoNumber::SetNumber).Default(0);
b.Property("Start", &TQXAutoNumber::Start, &TQXAutoNumber::SetStart).Default(1);
b.Property("Gap", &TQXAutoNumber::Gap, &TQXAutoNumber::SetGap).Default(1);
QX_END_CLASS(TQXAutoNumber)

QX_BEGIN_CLASS(TQXRepeatCheck, "QXAutoNum")
b.Property("AllowSingleEmpty", &TQXRepeatCheck::AllNonEmpty, &TQXRepeatCheck::SetAllNonEmpty).Stored(false);
// Write-only (older forms): never read back, so neither written nor shown.
R->OwnProps.back()->HasGetter = false;
// Both resets act on the property registered last, so they must stay directly behind
// AllowSingleEmpty and before the next Property call.
R->OwnProps.back()->GetOrd = nullptr;
b.Property("AllNonEmpty", &TQXRepeatCheck::AllNonEmpty, &TQXRepeatCheck::SetAllNonEmpty).Default(false);
b.Property("Active", &TQXRepeatCheck::Active, &TQXRepeatCheck::SetActive).Default(false);
b.Property("IndexName", &TQXRepeatCheck::IndexName, &TQXRepeatCheck::SetIndexName);
QX_END_CLASS(TQXRepeatCheck)

TQXAutoNumber::TQXAutoNumber(TQXDataset* Table)
    : FTable(Table), FFixedExpObj(new qxhost::TQXMacroObject(static_cast<TPersistent*>(Table))) {
  OnWarning = [](const std::string& Text) { qxfw::ShowInfo(Text); };
}

TQXAutoNumber::~TQXAutoNumber() { delete FFixedExpObj; }

// The text lives in FFixedExpObj, which can be edited through the property object without passing
// SetFixedExp. Each call therefore copies it into the macro that is executed.
const TQXDataMacro& TQXAutoNumber::FixedExp() const {
  FFixedExp.SetSource(FFixedExpObj->GetSource());
  return FFixedExp;
}

// Only the text is taken over; the object passed in stays the caller's.
void TQXAutoNumber::SetFixedExpObject(qxhost::TQXMacroObject* Value) {
  if (Value) SetFixedExp(Value->GetSource());
}

bool TQXAutoNumber::Loading() const { return TableLoading(FTable); }

void TQXAutoNumber::CheckSettable() const {
  if (FActive && !Loading()) throw Exception(DBMsg(32));
}

// Outside loading and design the prefix expression is run here, so an expression that gives an
// empty text is reported when the property is set and not at the first key.
void TQXAutoNumber::SetActive(bool Value) {
  if (!Loading() && !(FTable && FTable->ComponentState().Contains(csDesigning)))
    if (GetFixedPart().empty()) throw Exception(DBMsg(31));
  FActive = Value;
}

void TQXAutoNumber::SetFixedExp(const std::string& Text) {
  CheckSettable();
  FFixedExpObj->SetSource(Text);
  FFixedExp.SetSource(FFixedExpObj->GetSource());
}

void TQXAutoNumber::SetNumber(int Value) {
  CheckSettable();
  FNumber = Value;
}

void TQXAutoNumber::SetStart(int Value) {
  CheckSettable();
  FStart = Value;
}

// A gap below 1 becomes 1, since the next key has to lie above the last one.
void TQXAutoNumber::SetGap(int Value) {
  CheckSettable();
  FGap = Value < 1 ? 1 : Value;
}

void TQXAutoNumber::SetIndexName(const std::string& Value) {
  CheckSettable();
  FIndexName = Value;
}

// Runs the expression with the table as its context, so the prefix can follow the current record's
// values. The call to FixedExp is there for its copying of the text; its result is not needed.
std::string TQXAutoNumber::GetFixedPart() {
  FixedExp();
  FFixedExp.ExecuteWith(FTable);
  FFixedPart = FFixedExp.ResultText();
  return FFixedPart;
}

// Moves a lead character on by Carry places: '9' with 1 gives 'A', 'Z' with 1 gives 'a', and 'z'
// with 1 gives kNoChar.
char TQXAutoNumber::NextAlphabetChar(char Ch, int Carry) {
  int V = AlphabetValue(Ch);
  if (V < 0) return kNoChar;
  long long Sum = static_cast<long long>(V) + Carry;
  if (Sum < 0 || Sum > 61) return kNoChar;
  return kAutoNumberAlphabet[Sum];
}

// Joins the lead character and Value, filled with zeros to Width - 1 digits: '0', 7 and width 4
// give "0007". The 'z' warning comes while keys can still be made, because the next carry has no
// character left. With Width 1 the lead character is the whole counter.
std::string TQXAutoNumber::Counter(char Lead, long long Value, int Width) {
  if (Lead == kNoChar) throw Exception(DBMsg(33));
  if (Lead == 'z' && OnWarning) OnWarning(DBMsg(34));
  std::string Out(1, Lead);
  if (Width > 1) {
    std::string Digits = Value ? std::to_string(Value) : std::string();
    if (static_cast<int>(Digits.size()) < Width - 1) Digits.insert(0, Width - 1 - Digits.size(), '0');
    Out += Digits;
  }
  return Out;
}

// Splits Start into lead character and digits. With width 3 the scale is 100: Start 1 gives "001",
// and Start 1000 gives lead value 10 and rest 0, so "A00".
std::string TQXAutoNumber::FirstKey() {
  int W = Width();
  if (W < 1) throw Exception(DBMsg(33));
  long long Scale = Pow10(W - 1);
  long long LeadValue = FStart / Scale, Rest = FStart % Scale;
  // The lead value is cut to 62 before the narrowing to int. 62 is already past the alphabet, so a
  // larger start still ends in the exception of Counter.
  char Lead = NextAlphabetChar('0', static_cast<int>(LeadValue > 62 ? 62 : LeadValue));
  std::string Prefix = GetFixedPart();
  return Prefix + Counter(Lead, Rest, W);
}

// Adds the gap to the digits behind the prefix and carries the overflow into the lead character.
// "A99" with gap 1 gives 100; the scale is 100, so the carry is 1, the rest 0 and the counter
// "B00". A last key that holds nothing behind the prefix starts again with FirstKey.
std::string TQXAutoNumber::NextKey(const std::string& LastKey) {
  int W = Width();
  std::string Prefix = GetFixedPart();
  std::string Part = LastKey.size() > Prefix.size() ? LastKey.substr(Prefix.size()) : std::string();
  if (Part.empty()) return FirstKey();
  char Lead = Part[0];
  std::string Digits = Part.substr(1);
  // Without digits the scale is 1, so the whole gap becomes the carry and the lead character alone
  // counts: "A" with gap 1 gives "B".
  long long Value = Digits.empty() ? FGap : static_cast<long long>(StrToInt(Digits)) + FGap;
  long long Scale = Pow10(static_cast<int>(Digits.size()));
  long long Carry = Value / Scale;
  Value %= Scale;
  char NewLead = NextAlphabetChar(Lead, static_cast<int>(Carry > 62 ? 62 : Carry));
  return Prefix + Counter(NewLead, Value, W);
}

std::string TQXAutoNumber::TakeKey(IQXIndexKeys& Keys) {
  std::string Prefix = GetFixedPart();
  // With Number 0 the counter fills what the prefix leaves of the key: a key of 6 and the prefix
  // "AB" leave 4. This must be set before NextKey or FirstKey asks for the width.
  if (FNumber == 0) FComputedWidth = Keys.KeyWidth() - static_cast<int>(Prefix.size());
  std::string Last;
  if (Keys.LastKeyWithPrefix(Prefix, Last)) return NextKey(Trim(Last));
  return FirstKey();
}

// Cuts the key into consecutive pieces, one for each width: "AB0001" over 2 and 4 gives "AB" and
// "0001". Fields behind the end of a short key get an empty text, and characters beyond the last
// width are dropped.
std::vector<std::string> SplitKeyOverFields(const std::string& Key, const std::vector<int>& Widths) {
  std::vector<std::string> Out;
  size_t Pos = 0;
  for (int W : Widths) {
    Out.push_back(Pos < Key.size() ? Key.substr(Pos, W) : std::string());
    Pos += W;
  }
  return Out;
}

TQXRepeatCheck::TQXRepeatCheck(TQXDataset* Table) : FTable(Table) {}

// Outside loading an index name must be there first, so callers set IndexName before Active.
void TQXRepeatCheck::SetActive(bool Value) {
  if (!TableLoading(FTable) && FIndexName.empty()) throw Exception(DBMsg(37));
  FActive = Value;
}

void TQXRepeatCheck::SetIndexName(const std::string& Value) {
  if (FActive && !TableLoading(FTable)) throw Exception(DBMsg(36));
  FIndexName = Value;
}

// Trailing blanks do not count: a key of blanks alone is refused as empty before the index is
// searched.
void TQXRepeatCheck::Check(const std::string& Key, IQXIndexKeys& Keys) {
  std::string K = TrimRight(Key);
  if (K.empty()) throw Exception(DBMsg(29));
  if (Keys.HasKey(K)) throw Exception(DBMsg(30));
}

// Opens a table object of its own, read-only and in the order of Tag, so searches do not move a
// data set the caller has open.
TQXDbfIndexKeys::TQXDbfIndexKeys(const std::string& Database, const std::string& Table, const std::string& Tag,
                                 const std::vector<std::string>& KeyFields)
    : FCopy(std::make_unique<TTable>(nullptr)), FKeyFields(KeyFields) {
  FCopy->SetDatabaseName(Database);
  FCopy->SetTableName(Table);
  FCopy->SetIndexName(Tag);
  FCopy->SetReadOnly(true);
  FCopy->Open();
}

TQXDbfIndexKeys::~TQXDbfIndexKeys() = default;

int TQXDbfIndexKeys::KeyWidth() {
  int W = 0;
  for (const std::string& F : FKeyFields) W += FCopy->FieldByName(F)->Size();
  return W;
}

// Fills each field with blanks to its full size, so that every part starts at a fixed place: "AB"
// in a field of 4 followed by "001" gives "AB  001". The prefix comparison relies on this.
std::string TQXDbfIndexKeys::CurrentKey() const {
  std::string K;
  for (const std::string& F : FKeyFields) {
    TField* Field = FCopy->FieldByName(F);
    std::string V = Field->AsString();
    if (static_cast<int>(V.size()) < Field->Size()) V.append(Field->Size() - V.size(), ' ');
    K += V;
  }
  return K;
}

// An empty prefix asks for the last key of the whole index. Otherwise the first key at or after
// the prefix must begin with it, or there is none.
bool TQXDbfIndexKeys::LastKeyWithPrefix(const std::string& Prefix, std::string& Key) {
  if (Prefix.empty()) {
    FCopy->Last();
    if (FCopy->Eof() && FCopy->Bof()) return false;
    Key = CurrentKey();
    return true;
  }
  FCopy->FindNearest(Prefix);
  if (FCopy->Eof() || CurrentKey().compare(0, Prefix.size(), Prefix) != 0) return false;
  // The first key past every key with the prefix, then one record back.
  std::string Past = Prefix;
  // Raising the last byte gives the smallest text of that length above all keys with the prefix:
  // "AB" becomes "AC". The record before the first key at or after "AC" is then the last "AB" key;
  // when no key reaches that far, it is the last record.
  Past.back() = static_cast<char>(static_cast<unsigned char>(Past.back()) + 1);
  FCopy->FindNearest(Past);
  if (FCopy->Eof())
    FCopy->Last();
  else
    FCopy->Prior();
  Key = CurrentKey();
  return true;
}

bool TQXDbfIndexKeys::HasKey(const std::string& Key) {
  // The search matches a shorter key as a prefix: only an equal key is a duplicate.
  return FCopy->FindKey(Key) && TrimRight(CurrentKey()) == TrimRight(Key);
}

// ---- The table's automatic numbers and duplicate-key check ----

namespace {

// The keys of one index read from a private copy of a table (the table being
// edited does not move).
class TQXTableIndexKeys : public IQXIndexKeys {
 public:
  // The index's field names are read after Open, since the copy's index definitions and field
  // sizes are used here. Fields() gives the names joined with semicolons for GetKeyText, and
  // Names() gives them singly for writing the parts back.
  TQXTableIndexKeys(TQXTable* Table, const std::string& IndexName) : FCopy(new TQXTable(Table->Owner())) {
    FCopy->SetAreaMode(true);
    FCopy->SetDataSetType(Table->DataSetType());
    FCopy->SetDatabaseName(Table->DatabaseName());
    FCopy->SetTableName(Table->GetTableName());
    FCopy->Open();
    TStringList Fields;
    FCopy->GetIndexFieldList(FCopy->IndexDefs()->IndexOf(IndexName), &Fields);
    for (int I = 0; I < Fields.Count(); ++I) {
      FFields += (I ? ";" : "") + Fields[I];
      FNames.push_back(Fields[I]);
      FWidth += FCopy->FieldByName(Fields[I])->Size();
    }
    FCopy->SetIndexName(IndexName);
  }
  // Deleted here, although it has an Owner, so that the open copy ends with the check that made
  // it.
  ~TQXTableIndexKeys() override { delete FCopy; }
  const std::string& Fields() const { return FFields; }
  const std::vector<std::string>& Names() const { return FNames; }
  int KeyWidth() override { return FWidth; }
  // Works as in TQXDbfIndexKeys: seek the prefix, then seek just past it and step back one record.
  bool LastKeyWithPrefix(const std::string& Prefix, std::string& Key) override {
    if (Prefix.empty()) {
      FCopy->Last();
      if (FCopy->IsEmpty()) return false;
      Key = FCopy->GetKeyText(FFields, false);
      return true;
    }
    if (!FCopy->SoftSeekKey(Prefix) || FCopy->Eof()) return false;
    if (FCopy->GetKeyText(FFields, false).compare(0, Prefix.size(), Prefix) != 0) return false;
    std::string Past = Prefix;
    Past.back() = static_cast<char>(static_cast<unsigned char>(Past.back()) + 1);
    if (!FCopy->SoftSeekKey(Past) || FCopy->Eof())
      FCopy->Last();
    else
      FCopy->Prior();
    Key = FCopy->GetKeyText(FFields, false);
    return true;
  }
  // A found record may only begin with Key, so the full key text must also be equal.
  bool HasKey(const std::string& Key) override {
    return FCopy->FindKey(Key) && FCopy->GetKeyText(FFields, true) == TrimRight(Key);
  }

 private:
  TQXTable* FCopy;
  std::string FFields;
  std::vector<std::string> FNames;
  int FWidth = 0;
};

} // namespace

TQXAutoNumber& TQXTable::QXAutoNumber() {
  if (!FAutoNumber) FAutoNumber = std::make_unique<TQXAutoNumber>(this);
  return *FAutoNumber;
}

TQXRepeatCheck& TQXTable::QXRepeatCheck() {
  if (!FRepeatCheck) FRepeatCheck = std::make_unique<TQXRepeatCheck>(this);
  return *FRepeatCheck;
}

// Active comes last because the other setters refuse changes while numbering is active. For the
// same reason the receiving table's numbering must be inactive, unless the table is loading.
void TQXTable::SetQXAutoNumber(const TQXAutoNumber& Value) {
  TQXAutoNumber& A = QXAutoNumber();
  if (&A == &Value) return;
  A.SetStart(Value.Start());
  A.SetNumber(Value.Number());
  A.SetGap(Value.Gap());
  A.SetFixedExp(Value.FixedExp().Source());
  A.SetIndexName(Value.IndexName());
  A.SetActive(Value.Active());
}

// The index name goes before Active, which requires one, and cannot be changed once Active is set.
void TQXTable::SetQXRepeatCheck(const TQXRepeatCheck& Value) {
  TQXRepeatCheck& R = QXRepeatCheck();
  if (&R == &Value) return;
  R.SetIndexName(Value.IndexName());
  R.SetAllNonEmpty(Value.AllNonEmpty());
  R.SetActive(Value.Active());
}

TQXAutoNumber* TQXTable::GetQXAutoNumber() const { return &const_cast<TQXTable*>(this)->QXAutoNumber(); }
TQXRepeatCheck* TQXTable::GetQXRepeatCheck() const { return &const_cast<TQXTable*>(this)->QXRepeatCheck(); }

void TQXTable::SetQXAutoNumberObject(TQXAutoNumber* Value) {
  if (Value) SetQXAutoNumber(*Value);
}

void TQXTable::SetQXRepeatCheckObject(TQXRepeatCheck* Value) {
  if (Value) SetQXRepeatCheck(*Value);
}

// Asks the pointer first, so the question does not create the helper object.
bool TQXTable::IsAutoNumberActive() const { return FAutoNumber && FAutoNumber->Active(); }
bool TQXTable::IsRepeatCheckActive() const { return FRepeatCheck && FRepeatCheck->Active(); }

void TQXTable::TakeKeyLock() {
  if (FKeyLockTaken) return;
  // Another user's key is only seen, and ours only given once, while the table is ours.
  if (!LockTable(-1)) throw Exception(EngineErrorText(int(dbcodes::TableLocked)));
  FKeyLockTaken = true;
}

// The flag is cleared before the unlock, so a failing unlock raises once and is not tried again by
// the next call.
void TQXTable::ReleaseKeyLock() {
  if (!FKeyLockTaken) return;
  FKeyLockTaken = false;
  if (IQXDBTable* T = TableIntf()) QXCheck(T->UnlockTable());
}

// Gives the current record its next key. The lock comes before the copy is opened, so the last key
// read stays the last one until the lock is released.
void TQXTable::ApplyAutoNumber() {
  TQXAutoNumber& A = QXAutoNumber();
  A.GetFixedPart();
  if (A.IndexName().empty()) return;
  TakeKeyLock();
  TQXTableIndexKeys Keys(this, A.IndexName());
  std::string Key = A.TakeKey(Keys);
  const std::vector<std::string>& Names = Keys.Names();
  std::vector<int> Widths;
  for (const std::string& N : Names) Widths.push_back(FieldByName(N)->Size());
  // The parts follow the index's field order, and each one is as wide as its field in the table
  // being edited.
  std::vector<std::string> Parts = SplitKeyOverFields(Key, Widths);
  for (size_t I = 0; I < Names.size(); ++I) FieldByName(Names[I])->SetAsString(Parts[I]);
}

void TQXTable::ApplyRepeatCheck() {
  TQXRepeatCheck& R = QXRepeatCheck();
  if (R.IndexName().empty()) return;
  // A new record whose number was drawn from this same index already has a key past the last one
  // with its prefix, so it needs no search.
  if (State() == dsInsert && IsAutoNumberActive() && SameText(QXAutoNumber().IndexName(), R.IndexName())) return;
  TakeKeyLock();
  TQXTableIndexKeys Keys(this, R.IndexName());
  // An edit that keeps the key is not checked.
  if (State() == dsEdit && !KeyChanged(Keys.Fields())) return;
  R.Check(GetKeyText(Keys.Fields(), true), Keys);
}
