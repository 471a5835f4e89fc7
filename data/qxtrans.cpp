// Table transactions, planned in full before the first write and undone as a
// whole when a write fails.
#include "data/qxtrans.h"

#include <algorithm>

#include "data/qxdbmsg.h"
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
  Variant Value;                // the written value with Replace
  std::vector<Variant> Records; // resolved target records
  bool AppendFirst = false;     // amAuto: the key record is appended first
};

// A write done, for the undo.
struct TDone {
  IQXTransTarget* Target;
  Variant Bookmark;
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

// The records of Target that a step changes; false when the key is missing.
bool Resolve(TQXTransAction& T, const std::string& Key, std::vector<Variant>& Records) {
  IQXTransTarget& Target = *T.TargetTable;
  Records.clear();
  if (!Target.SeekKey(TrimRight(Key))) return false;
  do {
    if (!SameStart(Target.CurrentKey(), Key)) break;
    Records.push_back(Target.Bookmark());
  } while (T.SeekMode == smAll && Target.Next());
  return !Records.empty();
}

} // namespace

QX_BEGIN_CLASS(TQXTransAction, "QXTables")
QX_END_CLASS(TQXTransAction)

TQXTransAction::TQXTransAction(TComponent* AOwner) : TComponent(AOwner) {}

void RunTransActions(const std::vector<TQXTransAction*>& Transactions, IQXTransSource& Source, int Kind) {
  // 1. Every value, before anything is touched.
  std::vector<TStep> Steps;
  for (TQXTransAction* T : Transactions) {
    if (!T) continue;
    T->ErrorState = static_cast<uint8_t>(Kind);
    if (T->TransActionMode == tmDisabled || !T->TargetTable || !T->TargetTable->HasField(T->TargetField)) continue;
    TQXLangResult New = Source.Evaluate(T->SourceExp, false);
    TQXLangResult Old = Source.Evaluate(T->SourceExp, true);
    for (const TQXLangResult* R : {&New, &Old})
      if (R->Letter == 'U' || R->Letter == 'E' || R->Letter == 0)
        throw Exception("The transaction expression gives no value: " + T->SourceExp);
    std::string NewKey = Source.KeyText(T->SeekFields, false), OldKey = Source.KeyText(T->SeekFields, true);
    bool KeyChanged = Kind != 1 || TrimRight(NewKey) != TrimRight(OldKey);
    bool Replace = T->TransActionMode == tmReplace;
    double Sign = T->TransActionMode == tmDec ? -1 : 1;
    if (KeyChanged || Replace) {
      if ((Kind == 1 || Kind == 2) && !Replace) Steps.push_back({T, OldKey, true, false, -Sign * NumberOf(Old)});
      if (Kind == 0 || Kind == 1) {
        if (Replace && Kind == 1 && T->ReplaceMode == rmDiff && New.Text == Old.Text) continue;
        TStep S{T, NewKey, false, Replace, Replace ? 0 : Sign * NumberOf(New)};
        if (Replace) S.Value = Converted(New);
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
    if (!Resolve(*S.Trans, S.Key, S.Records)) {
      TQXTransAction& T = *S.Trans;
      if (T.AppendMode != amAuto && !Trim(T.OnError).empty()) T.TargetTable->RunText(T.OnError);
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

  // 3. The writes, in order; a failure undoes the writes before it.
  std::vector<TDone> Done;
  try {
    for (TStep& S : Planned) {
      IQXTransTarget& Target = *S.Trans->TargetTable;
      const std::string& F = S.Trans->TargetField;
      if (S.AppendFirst && !Resolve(*S.Trans, S.Key, S.Records)) {
        Target.AppendKey(S.Key);
        Done.push_back({&Target, Target.Bookmark(), F, Variant(), true});
        S.Records = {Target.Bookmark()};
      }
      for (const Variant& B : S.Records) {
        Target.GotoBookmark(B);
        Variant Before = Target.FieldValue(F);
        Variant After = S.Replace ? S.Value : Variant(AsNumber(Before) + S.Delta);
        Target.WriteField(F, After);
        Done.push_back({&Target, B, F, Before, false});
      }
    }
  } catch (...) {
    for (auto It = Done.rbegin(); It != Done.rend(); ++It) {
      try {
        It->Target->GotoBookmark(It->Bookmark);
        if (It->Appended)
          It->Target->DeleteCurrent();
        else
          It->Target->WriteField(It->Field, It->OldValue);
      } catch (...) {
        // The undo goes on with the other writes; the first failure is raised.
      }
    }
    throw;
  }
}
