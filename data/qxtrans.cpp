// Table transactions, planned in full before the first write and undone as a
// whole when a write fails.
#include "data/qxtrans.h"

#include <algorithm>
#include <cctype>

#include "data/qxdbmsg.h"
#include "host/qxmacobj.h"
#include "qxfw/qxdatestamp.h"
#include "rtl/sysutils.h"

namespace {

// One change of a target field: added (Delta) or written (Replace).
struct TStep {
  TQXTransAction* Trans;
  std::string Key;
  bool Undo; // the old key's part of a change
  bool Replace;
  double Delta = 0;
  Variant Value;            // the written value with Replace
  std::vector<int> Records; // the target records the key reaches, as steps from the sought one
  bool AppendFirst = false; // amAuto: the key record is appended first
  bool BothWays = false;    // a new key's records are sought forward and then backward
};

// A write done, for the undo.
struct TDone {
  TQXTransAction* Trans;
  std::string Key;
  int Offset;
  std::string Field;
  Variant OldValue;
  bool Appended;
};

double AsNumber(const Variant& V) { return V.IsNull() || V.IsEmpty() ? 0.0 : static_cast<double>(V); }

double NumberOf(const TQXLangResult& R) {
  double D = 0;
  TryStrToFloat(Trim(R.Text), D);
  return D;
}

Variant Converted(const TQXLangResult& R) {
  switch (R.Letter) {
    case 'C': return Variant(R.Text);
    case 'D': return Trim(R.Text).empty() ? Variant::Null() : Variant::FromDate(qxfw::StampToDateTime(Trim(R.Text)));
    case 'L': return Variant(R.Text == "T");
    default: return Variant(NumberOf(R));
  }
}

// The target's key agrees with Key over the shorter of the two (trailing blanks removed).
bool SameStart(const std::string& TargetKey, const std::string& Key) {
  std::string T = TrimRight(TargetKey), K = TrimRight(Key);
  size_t N = std::min(T.size(), K.size());
  return T.compare(0, N, K, 0, N) == 0;
}

// The target's key (trailing blanks kept) begins with Key, over the target key's length
// when that is shorter.
bool BeginsWithKey(const std::string& TargetKey, const std::string& Key) {
  size_t N = std::min(TargetKey.size(), Key.size());
  return N > 0 && TargetKey.compare(0, N, Key, 0, N) == 0;
}

// The records of Target that a step changes, as steps from the record the seek finds
// (0, 1, 2, ... forward, then -1, -2, ... backward); false when the key is missing.
// With smAll every neighbouring record with the key takes part: an undo walks forward,
// a new key's change forward and then back from the sought record.
bool Resolve(TQXTransAction& T, const std::string& Key, std::vector<int>& Records, bool BothWays) {
  IQXTransTarget& Target = *T.TargetTable;
  const std::string Sought = TrimRight(Key);
  Records.clear();
  if (!Target.SeekKey(Sought)) return false;
  auto Matches = [&](const std::string& TargetKey) {
    return BothWays ? BeginsWithKey(TargetKey, Sought) : SameStart(TargetKey, Key);
  };
  int Offset = 0;
  do {
    if (!Matches(Target.CurrentKey())) break;
    Records.push_back(Offset++);
  } while (T.SeekMode == smAll && Target.Next());
  if (BothWays && T.SeekMode == smAll && !Records.empty() && Target.SeekKey(Sought))
    for (int Back = -1; Target.Prior() && Matches(Target.CurrentKey()); --Back) Records.push_back(Back);
  return !Records.empty();
}

} // namespace

QX_BEGIN_CLASS(TQXTransAction, "QXTables")
b.Property("AutoAppend", &TQXTransAction::AutoAppend, &TQXTransAction::SetAutoAppend).Stored(false);
b.Property("seekMode", &TQXTransAction::SeekMode).Default(smOne);
b.Property("TransActionMode", &TQXTransAction::TransActionMode).Default(tmInc);
b.Property("SourceTable", &TQXTransAction::SourceTable, &TQXTransAction::SetSourceTable);
b.Property("TargetTable", &TQXTransAction::TargetTableOf, &TQXTransAction::SetTargetTable);
b.Property("SourceExp", &TQXTransAction::SourceExp);
b.Property("SeekFields", &TQXTransAction::SeekFields, &TQXTransAction::SetSeekFields);
b.Property("TargetField", &TQXTransAction::TargetField);
b.Event("OnPassiveIndexChange", &TQXTransAction::OnPassiveIndexChange);
b.Property("AppendMode", &TQXTransAction::AppendMode).Default(amException);
b.Property("ReplaceMode", &TQXTransAction::ReplaceMode).Default(rmForce);
b.Property("OnError", &TQXTransAction::OnError, &TQXTransAction::SetOnError);
QX_END_CLASS(TQXTransAction)

TQXTransAction::TQXTransAction(TComponent* AOwner)
    : TComponent(AOwner),
      FSeekFields(std::make_unique<TStringList>()),
      FOnError(std::make_unique<qxhost::TQXMacroObject>(static_cast<TPersistent*>(this))) {}

void TQXTransAction::SetSeekFieldNames(const std::vector<std::string>& Names) {
  FSeekFields->Clear();
  for (const std::string& N : Names) FSeekFields->Add(N);
}

std::vector<std::string> TQXTransAction::SeekFieldNames() const {
  std::vector<std::string> Names;
  for (int I = 0; I < FSeekFields->Count(); ++I) Names.push_back(FSeekFields->Get(I));
  return Names;
}

std::vector<std::string> TQXTransAction::GetSeekFieldList() const {
  std::vector<std::string> Names;
  const std::string& E = SourceExp;
  auto IsNameChar = [](char C) { return std::isalnum(static_cast<unsigned char>(C)) || C == '_'; };
  for (size_t I = 0; I < E.size();) {
    const char C = E[I];
    if (C == '"' || C == '\'') { // a quoted text names no field
      const size_t End = E.find(C, I + 1);
      I = End == std::string::npos ? E.size() : End + 1;
      continue;
    }
    if (std::isdigit(static_cast<unsigned char>(C))) { // a number
      while (I < E.size() && IsNameChar(E[I])) ++I;
      continue;
    }
    if (!IsNameChar(C)) {
      ++I;
      continue;
    }
    size_t End = I;
    while (End < E.size() && IsNameChar(E[End])) ++End;
    std::string Name = E.substr(I, End - I);
    size_t Next = End;
    while (Next < E.size() && E[Next] == ' ') ++Next;
    const bool Call = Next < E.size() && E[Next] == '(';
    const bool Alias = Next + 1 < E.size() && E[Next] == '-' && E[Next + 1] == '>';
    I = End;
    if (Call || Alias) continue;
    if (FSource && !FSource->FindField(Name) && FSource->FieldDefs()->IndexOf(Name) < 0) continue;
    if (std::none_of(Names.begin(), Names.end(), [&](const std::string& N) { return SameText(N, Name); }))
      Names.push_back(Name);
  }
  return Names.empty() ? SeekFieldNames() : Names;
}

void TQXTransAction::SetOnError(qxhost::TQXMacroObject* Value) {
  if (Value && Value != FOnError.get()) SetOnErrorText(Value->GetSource());
}

void TQXTransAction::SetOnErrorText(const std::string& Text) { FOnError->SetSource(Text); }

const std::string& TQXTransAction::OnErrorText() const { return FOnError->GetSource(); }

bool RunTransActions(const std::vector<TQXTransAction*>& Transactions, IQXTransSource& Source, int Kind) {
  // 1. Every value, before anything is touched.
  std::vector<TStep> Steps;
  for (TQXTransAction* T : Transactions) {
    if (!T) continue;
    T->ErrorState = static_cast<uint8_t>(Kind);
    if (T->TransActionMode == tmDisabled || !T->TargetTable || !T->TargetTable->HasField(T->TargetField)) continue;
    TQXLangResult New = Source.Evaluate(T->SourceExp, false);
    TQXLangResult Old = Source.Evaluate(T->SourceExp, true);
    // Without a value there is nothing to add or write: no target is touched, nothing said.
    for (const TQXLangResult* R : {&New, &Old})
      if (R->Letter == 'U' || R->Letter == 'E' || R->Letter == 0) return false;
    const std::vector<std::string> SeekFields = T->SeekFieldNames();
    std::string NewKey = Source.KeyText(SeekFields, false), OldKey = Source.KeyText(SeekFields, true);
    bool KeyChanged = Kind != 1 || TrimRight(NewKey) != TrimRight(OldKey);
    bool Replace = T->TransActionMode == tmReplace;
    double Sign = T->TransActionMode == tmDec ? -1 : 1;
    if (KeyChanged || Replace) {
      if ((Kind == 1 || Kind == 2) && !Replace) Steps.push_back({T, OldKey, true, false, -Sign * NumberOf(Old)});
      if (Kind == 0 || Kind == 1) {
        if (Replace && Kind == 1 && T->ReplaceMode == rmDiff && New.Text == Old.Text) continue;
        TStep S{T, NewKey, false, Replace, Replace ? 0 : Sign * NumberOf(New)};
        if (Replace) S.Value = Converted(New);
        S.BothWays = true;
        Steps.push_back(S);
      }
    } else if (New.Text != Old.Text) {
      Steps.push_back({T, NewKey, false, false, Sign * (NumberOf(New) - NumberOf(Old))});
    }
  }

  // 2. Every target record; a missing key refuses the whole change here.
  std::vector<TStep> Planned;
  for (TStep& S : Steps) {
    if (Trim(S.Key).empty()) continue;
    if (!Resolve(*S.Trans, S.Key, S.Records, S.BothWays)) {
      TQXTransAction& T = *S.Trans;
      if (T.AppendMode != amAuto && !T.OnErrorText().empty()) T.TargetTable->RunText(T.OnErrorText());
      if (T.AppendMode == amIgnore) continue;
      if (T.AppendMode == amException) {
        if (S.Replace) continue;
        if (S.Undo) throw Exception(DBMsg(25));
        throw Exception(DBMsg(26) + T.TargetTable->TableName() + DBMsg(27) + S.Key);
      }
      S.AppendFirst = true;
    }
    Planned.push_back(std::move(S));
  }

  // 3. The writes, in order; a failure undoes the writes before it. A record is
  // found again by its key and its steps from the sought record.
  std::vector<TDone> Done;
  auto Reach = [](TQXTransAction& T, const std::string& Key, int Offset) {
    IQXTransTarget& Target = *T.TargetTable;
    if (!Target.SeekKey(TrimRight(Key))) throw Exception(DBMsg(25));
    for (int I = 0; I < Offset; ++I)
      if (!Target.Next()) throw Exception(DBMsg(25));
    for (int I = 0; I > Offset; --I)
      if (!Target.Prior()) throw Exception(DBMsg(25));
  };
  try {
    for (TStep& S : Planned) {
      IQXTransTarget& Target = *S.Trans->TargetTable;
      const std::string& F = S.Trans->TargetField;
      if (S.AppendFirst && !Resolve(*S.Trans, S.Key, S.Records, S.BothWays)) {
        Target.AppendKey(S.Key);
        Done.push_back({S.Trans, S.Key, 0, F, Variant(), true});
        S.Records = {0};
      }
      for (int Offset : S.Records) {
        Reach(*S.Trans, S.Key, Offset);
        Variant Before = Target.FieldValue(F);
        Variant After = S.Replace ? S.Value : Variant(AsNumber(Before) + S.Delta);
        Target.WriteField(F, After);
        Done.push_back({S.Trans, S.Key, Offset, F, Before, false});
      }
    }
  } catch (...) {
    for (auto It = Done.rbegin(); It != Done.rend(); ++It) {
      try {
        Reach(*It->Trans, It->Key, It->Offset);
        if (It->Appended)
          It->Trans->TargetTable->DeleteCurrent();
        else
          It->Trans->TargetTable->WriteField(It->Field, It->OldValue);
      } catch (...) {
        // The undo goes on with the other writes; the first failure is raised.
      }
    }
    throw;
  }
  return true;
}

// ---- The family's tables as source and target ----

namespace {

std::string JoinFields(const std::vector<std::string>& Fields) {
  std::string R;
  for (const std::string& F : Fields) R += (R.empty() ? "" : ";") + F;
  return R;
}

class TQXTableTransSource : public IQXTransSource {
 public:
  explicit TQXTableTransSource(TQXTable* Table) : FTable(Table) {}
  TQXLangResult Evaluate(const std::string& Expression, bool Old) override {
    auto It = FTable->TransOldValues.find(Expression);
    if (Old && It != FTable->TransOldValues.end()) return It->second;
    TQXDataMacro M;
    M.SetSource(Expression);
    if (Old)
      FTable->RunWithOldValues([&] { M.ExecuteWatchWith(FTable); });
    else
      M.ExecuteWatchWith(FTable);
    return {M.ResultLetter(), M.ResultText()};
  }
  std::string KeyText(const std::vector<std::string>& Fields, bool Old) override {
    auto It = FTable->TransOldKeys.find(JoinFields(Fields));
    if (Old && It != FTable->TransOldKeys.end()) return It->second;
    std::string K;
    if (Old)
      FTable->RunWithOldValues([&] { K = FTable->GetKeyText(JoinFields(Fields), false); });
    else
      K = FTable->GetKeyText(JoinFields(Fields), false);
    return K;
  }

 private:
  TQXTable* FTable;
};

class TQXTableTransTarget : public IQXTransTarget {
 public:
  explicit TQXTableTransTarget(TQXTable* Table) : FTable(Table) {}
  std::string TableName() override { return FTable->GetTableName(); }
  bool HasField(const std::string& Field) override { return FTable->FindField(Field) != nullptr; }
  bool SeekKey(const std::string& Key) override {
    return FTable->HasKeyText(Key, IndexFields()) || FTable->SeekKey(Key);
  }
  std::string CurrentKey() override { return FTable->GetKeyText(IndexFields(), false); }
  bool Next() override {
    FTable->Next();
    return !FTable->Eof();
  }
  bool Prior() override {
    FTable->Prior();
    return !FTable->Bof();
  }
  Variant FieldValue(const std::string& Field) override { return FTable->FieldByName(Field)->AsVariant(); }
  void WriteField(const std::string& Field, const Variant& Value) override {
    if (FTable->State() != dsEdit) FTable->DoEdit(true);
    FTable->FieldByName(Field)->SetAsVariant(Value);
    FTable->Post();
  }
  void AppendKey(const std::string& Key) override {
    FTable->DoAppend(true);
    std::vector<std::string> Names;
    std::vector<int> Widths;
    for (const auto& F : FTable->IndexFieldMap()) {
      TField* Field = FTable->FieldByName(F.first);
      if (Field->DataType() != ftString) continue;
      Names.push_back(F.first);
      Widths.push_back(Field->Size());
    }
    // The last field takes the rest when the text runs short.
    size_t Pos = 0;
    for (size_t I = 0; I < Names.size(); ++I) {
      std::string Part = Pos < Key.size() ? Key.substr(Pos, static_cast<size_t>(Widths[I])) : std::string();
      FTable->FieldByName(Names[I])->SetAsString(Part);
      Pos += static_cast<size_t>(Widths[I]);
    }
    FTable->PostForced();
  }
  void DeleteCurrent() override { FTable->DoDelete(true); }
  void RunText(const std::string& Text) override {
    TQXDataMacro M;
    M.SetSource(Text);
    M.ExecuteWith(FTable);
  }

 private:
  std::string IndexFields() {
    std::string R;
    for (const auto& F : FTable->IndexFieldMap()) R += (R.empty() ? "" : ";") + F.first;
    return R;
  }
  TQXTable* FTable;
};

} // namespace

TQXTransAction::~TQXTransAction() {
  SetSourceTable(nullptr);
  SetTargetTable(nullptr);
}

void TQXTransAction::SetSourceTable(TQXTable* Value) {
  if (FSource == Value) return;
  if (FSource) {
    auto& L = FSource->FSourceTrans;
    L.erase(std::remove(L.begin(), L.end(), this), L.end());
    if (FSource != FTarget) FSource->RemoveFreeNotification(this);
  }
  FSource = Value;
  if (FSource) {
    FSource->FSourceTrans.push_back(this);
    FSource->FreeNotification(this);
  }
}

void TQXTransAction::SetTargetTable(TQXTable* Value) {
  if (FTarget == Value) return;
  if (FTarget) {
    auto& L = FTarget->FTargetTrans;
    L.erase(std::remove(L.begin(), L.end(), this), L.end());
    if (FSource != FTarget) FTarget->RemoveFreeNotification(this);
  }
  FTarget = Value;
  FTargetAdapter = Value ? std::make_unique<TQXTableTransTarget>(Value) : nullptr;
  TargetTable = FTargetAdapter.get();
  if (FTarget) {
    FTarget->FTargetTrans.push_back(this);
    FTarget->FreeNotification(this);
  }
}

void TQXTransAction::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FSource) FSource = nullptr;
  if (AComponent == FTarget) {
    FTarget = nullptr;
    FTargetAdapter.reset();
    TargetTable = nullptr;
  }
}

void TQXTable::SnapshotTransActions(bool OldValues) {
  TransOldValues.clear();
  TransOldKeys.clear();
  if (FSourceTrans.empty() || State() == dsInsert) return;
  auto Take = [&] {
    TQXTableTransSource Now(this);
    for (TQXTransAction* T : FSourceTrans) {
      TransOldValues[T->SourceExp] = Now.Evaluate(T->SourceExp, false);
      TransOldKeys[JoinFields(T->SeekFieldNames())] = Now.KeyText(T->SeekFieldNames(), false);
    }
  };
  if (OldValues)
    RunWithOldValues(Take);
  else
    Take();
}

bool TQXTable::UpdateRelations(int Kind) {
  if (FSourceTrans.empty()) return true;
  TQXTableTransSource Source(this);
  std::vector<TQXTransAction*> List = FSourceTrans;
  bool Done = false;
  try {
    Done = RunTransActions(List, Source, Kind);
  } catch (...) {
    TransOldValues.clear();
    TransOldKeys.clear();
    throw;
  }
  TransOldValues.clear();
  TransOldKeys.clear();
  return Done;
}
