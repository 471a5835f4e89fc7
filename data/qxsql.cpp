// The query data set: macros expanded into bound values, the cached-update
// statements, their generation, parameters and master/detail links of queries.
#include "data/qxsql.h"

#include <algorithm>
#include <cctype>

#include "data/qxdbcom.h"
#include "host/qxmacobj.h"
#include "rtl/sysutils.h"
#include "sqldesign/sqlmodel.h"

// Publishes the query to the streaming system and carries it from text to records. The text is
// expanded into a statement with bound values, kept while the query is open and handed to the
// driver through the event sink. Opening also saves the statement's own WHERE and ORDER BY, so
// that SetWhereAndOrder can replace one and keep the other, and reopens the enabled details.
// Closing drops the parsed and expanded statement, and the replacement too unless FKeepClause is
// set.
QX_BEGIN_CLASS(TQXSQL, "QXSQLs")
// Streamed as "ParamsData"; published for the inspector's parameter editor.
b.Property("Params", &TQXSQL::ParamsObject, &TQXSQL::SetParamsObject).Stored(false);
b.Property("StoredProcName", &TQXSQL::StoredProcName, &TQXSQL::SetStoredProcName);
b.Property("RequestLive", &TQXSQL::RequestLive, &TQXSQL::SetRequestLive);
b.Property("SQLExpression", &TQXSQL::SQLExpression, &TQXSQL::SetSQLExpressionLines);
b.Property("Active", &TQXSQL::Active, &TQXSQL::SetActive).Stored(&TQXSQL::ActiveStored);
b.Property("Wizard", &TQXSQL::Wizard, &TQXSQL::SetWizard);
// The index in these six lines picks the list in FClauses, so it must stay in step with that
// array.
b.Property("Select", 0, &TQXSQL::Clause, &TQXSQL::SetClause);
b.Property("From", 1, &TQXSQL::Clause, &TQXSQL::SetClause);
b.Property("Where", 2, &TQXSQL::Clause, &TQXSQL::SetClause);
b.Property("Group", 3, &TQXSQL::Clause, &TQXSQL::SetClause);
b.Property("Order", 4, &TQXSQL::Clause, &TQXSQL::SetClause);
b.Property("Another", 5, &TQXSQL::Clause, &TQXSQL::SetClause);
b.Property("StringCharacter", &TQXSQL::StringCharacter, &TQXSQL::SetStringCharacter);
b.Property("DateCharacter", &TQXSQL::DateCharacter, &TQXSQL::SetDateCharacter);
PublishEventTexts(b);
b.Property("CacheMode", &TQXSQL::CacheMode, &TQXSQL::SetCacheMode).Default(CacheNone);
b.Property("ExtendedCacheManual", &TQXSQL::ExtendedCacheManual, &TQXSQL::SetExtendedCacheManual).Default(false);
// These indexes are the Kind used throughout for update statements: 0 update, 1 insert, 2 delete.
// GenerateUpdateSQLText relies on the same order.
b.Property("ModifySQL", 0, &TQXSQL::UpdateSQLLines, &TQXSQL::SetUpdateSQLLines);
b.Property("InsertSQL", 1, &TQXSQL::UpdateSQLLines, &TQXSQL::SetUpdateSQLLines);
b.Property("DeleteSQL", 2, &TQXSQL::UpdateSQLLines, &TQXSQL::SetUpdateSQLLines);
// The default has to match the mode the constructor sets, because a property equal to its default
// is left out of the form.
b.Property("OpenMode", &TQXSQL::OpenMode, &TQXSQL::SetOpenMode).Default(omManual);
QX_END_CLASS(TQXSQL)
QX_IMPLEMENT_CLASS(TQXParam, "QXSQLs")
QX_BEGIN_CLASS(TQXParams, "QXSQLs")
QX_END_CLASS(TQXParams)
QX_BEGIN_CLASS(TQXSQLRelation, "QXSQLs")
b.Property("ActiveSQL", &TQXSQLRelation::ActiveSQL, &TQXSQLRelation::SetActiveSQL);
b.Property("PassiveSQL", &TQXSQLRelation::PassiveSQL, &TQXSQLRelation::SetPassiveSQL);
b.Property("Enabled", &TQXSQLRelation::Enabled, &TQXSQLRelation::SetEnabled).Default(true);
QX_END_CLASS(TQXSQLRelation)

namespace {

// The query's sink: the driver asks it for the statement, its values and the update statements.
class TQXSQLEvent : public IQXDBSQLEvent {
 public:
  explicit TQXSQLEvent(TQXSQL* Query) : FBase(Query), FQuery(Query) {}
  TQXStatus GetUpdateSQL(int32_t Kind, std::string& Text) override { return FBase.GetUpdateSQL(Kind, Text); }
  TQXStatus GetSQLText(std::string& Text) override {
    return QXSafeCall(IID_IQXDBSQLEvent, [&] { Text = FQuery->GetSQLToRun(); });
  }
  TQXStatus GetSQLParams(int32_t Kind, Variant& Params) override {
    return QXSafeCall(IID_IQXDBSQLEvent, [&] {
      if (Kind < 0) {
        // Called for its effect on FSQLToRun: the values read on the next line belong to the
        // expansion made or kept here. Without it a closed query could hand over values of an
        // earlier text.
        FQuery->GetSQLToRun();
        Params = SQLParamsToVariant(FQuery->SQLToRunValues());
      } else {
        // Expanded apart from the statement's text. The two fit together because macro names are
        // numbered by position, starting at QXMACRO1 in each expansion.
        Params = SQLParamsToVariant(FQuery->ExpandUpdateSQL(Kind).Values);
      }
    });
  }

 private:
  TQXDatasetEvent FBase;
  TQXSQL* FQuery;
};

} // namespace

// Flattens the values into one array of name and value in turn. Two values give bounds 0 to 3:
// name, value, name, value. With no values the result is an empty Variant, not an empty array.
Variant SQLParamsToVariant(const std::vector<TQXSQLMacroValue>& Values) {
  if (Values.empty()) return Variant();
  Variant V = VarArrayCreate(0, static_cast<int>(Values.size()) * 2 - 1, varVariant);
  for (size_t I = 0; I < Values.size(); ++I) {
    V.PutElement(static_cast<int>(I * 2), Variant(Values[I].Name));
    V.PutElement(static_cast<int>(I * 2 + 1), Values[I].Value);
  }
  return V;
}

// ---- Parameters ----

TQXParam* TQXParams::GetItem(uint16_t Index) const { return Index < FItems.size() ? FItems[Index].get() : nullptr; }

// The match is exact, case included, and the first of several parameters with the same name wins.
TQXParam* TQXParams::FindParam(const std::string& Name) const {
  for (const auto& P : FItems)
    if (P->Name == Name) return P.get();
  return nullptr;
}

void TQXParams::Add(std::unique_ptr<TQXParam> Param) { FItems.push_back(std::move(Param)); }

void TQXParams::Assign(const TQXParams& Source) {
  // Clearing the list for a self-assignment would destroy the source before it is copied.
  if (&Source == this) return;
  FItems.clear();
  // Each parameter is copied, so the two lists share no objects.
  for (const auto& P : Source.FItems) FItems.push_back(std::make_unique<TQXParam>(*P));
}

// A null source empties the list; a source of another class is left to the base class.
void TQXParams::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TQXParams*>(Source)) {
    Assign(*S);
    return;
  }
  if (!Source) {
    FItems.clear();
    return;
  }
  TPersistent::Assign(Source);
}

// Builds four rows with one column for each parameter: data type, name, parameter type, value.
// SetStoredProcName reads the driver's answer in the same row order, so a change here must be made
// there too.
Variant TQXParams::ToVariant() const {
  const int N = static_cast<int>(FItems.size());
  Variant Rows[4];
  for (Variant& R : Rows) R = VarArrayCreate(0, N - 1, varVariant);
  for (int I = 0; I < N; ++I) {
    const TQXParam& P = *FItems[static_cast<size_t>(I)];
    Rows[0].PutElement(I, Variant(static_cast<int>(P.DataType)));
    Rows[1].PutElement(I, Variant(P.Name));
    Rows[2].PutElement(I, Variant(static_cast<int>(P.ParamType)));
    Rows[3].PutElement(I, P.Value);
  }
  Variant V = VarArrayCreate(0, 3, varVariant);
  for (int R = 0; R < 4; ++R) V.PutElement(R, Rows[R]);
  return V;
}

// Gives the text WriteParamsData stores. Null and empty values become an empty text, and so does a
// value of a type not listed here.
std::string TQXParams::GetValueText(const TQXParam& P) {
  if (P.Value.IsNull() || P.Value.IsEmpty()) return "";
  switch (P.DataType) {
    case ftString: return P.Value.AsString();
    case ftSmallint:
    case ftInteger:
    case ftWord: return std::to_string(P.Value.AsInt64());
    case ftBoolean: return P.Value.AsBoolean() ? "True" : "False";
    case ftFloat:
    case ftCurrency:
    case ftBCD: return FloatToStr(P.Value.AsDouble());
    default: return "";
  }
}

// A number that can't be read becomes 0, and only the exact text "True" gives a true logical. For
// types not listed the value stays as it was.
void TQXParams::SetValueText(TQXParam& P, const std::string& Text) {
  switch (P.DataType) {
    case ftString: P.Value = Variant(Text); break;
    case ftSmallint:
    case ftInteger:
    case ftWord: P.Value = Variant(StrToIntDef(Text, 0)); break;
    case ftBoolean: P.Value = Variant(Text == "True"); break;
    case ftFloat:
    case ftCurrency:
    case ftBCD: {
      double D = 0;
      if (!TryStrToFloat(Text, D)) D = 0;
      P.Value = Variant(D);
      break;
    }
    default: break;
  }
}

// ---- Relations ----

TQXSQLRelation::TQXSQLRelation(TComponent* AOwner) : TComponent(AOwner) {}

TQXSQLRelation::~TQXSQLRelation() {
  // Undoes Link. The passive query's master is cleared only while it is still this active query,
  // since another relation may have linked it elsewhere in the meantime.
  if (FActive && FPassive) {
    auto& D = FActive->FDetails;
    D.erase(std::remove_if(D.begin(), D.end(), [&](const TQXSQL::TDetail& E) { return E.Query == FPassive; }), D.end());
    if (FPassive->FMaster == FActive) FPassive->FMaster = nullptr;
  }
}

// Linking waits until loading ends, so that ActiveSQL, PassiveSQL and Enabled have been read in
// whatever order the form holds them.
void TQXSQLRelation::Loaded() {
  TComponent::Loaded();
  Link();
}

void TQXSQLRelation::Link() {
  if (!FActive || !FPassive) return;
  // The link is kept on both sides: the master lists the detail with its own Enabled flag, the
  // detail points back to its master. Both destructors depend on the pair.
  FActive->FDetails.push_back({FPassive, FEnabled});
  FPassive->FMaster = FActive;
}

void TQXSQLRelation::SetEnabled(bool Value) {
  // Once linked, the flag that counts is the one in the master's list, so it is changed along with
  // FEnabled. During loading there is no link yet; the value is stored and Link passes it on. An
  // unlinked relation outside loading ignores the change.
  int I = FActive && FPassive ? FActive->IndexOfDetail(FPassive) : -1;
  if (I >= 0) {
    FActive->FDetails[static_cast<size_t>(I)].Enabled = Value;
  } else if (!ComponentState().Contains(csLoading) && !ComponentState().Contains(csReading)) {
    return;
  }
  FEnabled = Value;
}

// ---- The query ----

TQXSQL::TQXSQL(TComponent* AOwner) : TQXDataset(AOwner), FSQLExpression(std::make_unique<TStringList>()) {
  SetOpenMode(omManual);
  // Only the SQL text has a change handler. Editing the update statements or the clause lists does
  // not close the query.
  FSQLExpression->OnChange = TNotifyEvent::Bind<&TQXSQL::LinesChanged>(this);
  for (auto& L : FUpdateSQL) L = std::make_unique<TStringList>();
  for (auto& L : FClauses) L = std::make_unique<TStringList>();
}

void TQXSQL::SetClause(int Index, TStringList* Value) {
  if (Value)
    FClauses[Index]->Assign(Value);
  else
    FClauses[Index]->Clear();
}

void TQXSQL::SetUpdateSQLLines(int Kind, TStringList* Value) {
  if (Value)
    FUpdateSQL[Kind]->Assign(Value);
  else
    FUpdateSQL[Kind]->Clear();
}

bool TQXSQL::RequestLive() const {
  // Asking (as a form being written does) binds no driver.
  auto* S = dynamic_cast<IQXDBSQL*>(BoundDriver());
  TQXBool16 Live = 0;
  if (S) QXCheck(S->GetRequestLive(Live));
  return Live != 0;
}

void TQXSQL::SetRequestLive(bool Value) {
  // With no driver bound RequestLive reads as false, so setting false ends here and binds nothing.
  // Setting true goes on to SQLIntf, which asks for the driver.
  if (RequestLive() == Value) return;
  if (IQXDBSQL* S = SQLIntf()) QXCheck(S->SetRequestLive(ToBool16(Value)));
}

void TQXSQL::DoAfterOpen() {
  TQXDataset::DoAfterOpen();
  IQXDBSQL* S = SQLIntf();
  TQXBool16 UseProc = 0;
  // The flag has to be read before it is reset below. FActiveStored becomes true only for an
  // opening on the query's own text, not for one on a procedure's rows.
  if (S) QXCheck(S->GetUseStoredProc(UseProc));
  FActiveStored = Active() && UseProc == 0;
  // Reset after each opening, so that a later one uses the SQL text again unless ExecStoredProc
  // sets the flag anew.
  if (S) QXCheck(S->SetUseStoredProc(QXFalse));
}

TQXSQL::~TQXSQL() {
  // The handler is bound to this object and must not be called once destruction has begun.
  FSQLExpression->OnChange = nullptr;
  for (TDetail& D : FDetails)
    if (D.Query->FMaster == this) D.Query->FMaster = nullptr;
  // Takes this query out of its master's list; otherwise SetActive and SyncDetails of the master
  // would go through a dangling pointer.
  if (FMaster) {
    auto& D = FMaster->FDetails;
    D.erase(std::remove_if(D.begin(), D.end(), [&](const TDetail& E) { return E.Query == this; }), D.end());
  }
}

void TQXSQL::Loaded() {
  // A query read from a form keeps a quote character only when the form stores one.
  if (FStringUnset) FStringCharacter.clear();
  if (FDateUnset) FDateCharacter.clear();
  TQXDataset::Loaded();
}

void TQXSQL::SetStringCharacter(const std::string& Value) {
  // Marks the character as given, so Loaded keeps it even when the stored value is empty.
  FStringUnset = false;
  FStringCharacter = Value;
}

void TQXSQL::SetDateCharacter(const std::string& Value) {
  FDateUnset = false;
  FDateCharacter = Value;
}

void TQXSQL::LinesChanged(TObject*) {
  // While a form is being read the text arrives as part of the component's state, and must not
  // close the query.
  if (ComponentState().Contains(csLoading) || ComponentState().Contains(csReading)) return;
  if (Active()) SetActive(false);
  FHasSQLToRun = false;
}

void TQXSQL::SetSQLExpression(const std::string& Text) {
  TStringList Lines;
  Lines.SetText(Text);
  // Both texts are compared after passing through a string list, so a mere difference in line ends
  // doesn't count as a change. A real change fires LinesChanged and closes an open query.
  if (FSQLExpression->Text() == Lines.Text()) return;
  FSQLExpression->SetText(Text);
}

void TQXSQL::SetActive(bool Value) {
  TQXDataset::SetActive(Value);
  if (Active()) {
    // The saved clauses are those of the query's own text. Under FKeepClause the open statement
    // already holds replaced clauses, and saving those would lose the originals.
    if (!FKeepClause) {
      FSavedWhere = GetWhereText();
      FSavedOrder = GetOrderByText();
    }
    for (TDetail& D : FDetails)
      if (D.Enabled) {
        // Closing first makes an already open detail run again, with its macros evaluated against
        // the master's new records.
        D.Query->SetActive(false);
        D.Query->SetActive(true);
      }
  } else {
    // The parsed statement and the parse failure belong to one opening; the next may expand the
    // macros to another text.
    FStatement.reset();
    FParseFailed = FReopenedActive = false;
    FSQLToRun = {};
    FHasSQLToRun = false;
    // SetWhereAndOrder sets FKeepClause so that the close within its reopening does not wipe the
    // replacement it has just prepared.
    if (!FKeepClause) {
      FSavedWhere.clear();
      FSavedOrder.clear();
      FReplaceWhere = FReplaceOrder = Variant();
      FReplacementSQL.clear();
      FReplaceValues.clear();
      FHasReplacement = false;
    }
  }
}

void TQXSQL::SyncDetails() {
  for (TDetail& D : FDetails)
    if (D.Enabled) D.Query->Reactivate();
}

TQXExpandedSQL TQXSQL::ExpandMacros(const std::string& Text) {
  TQXMacroOptions O;
  // QuoteName is not set, so names are put in double quotes. An empty StringCharacter makes text
  // macros expand to names instead of bound values.
  O.StringCharacter = FStringCharacter;
  return ExpandSQLMacros(
      Text,
      [this](const std::string& Expression) {
        IQXLanguage* L = GetDataLanguage();
        // Without a language the macro gets letter 'U', which is neither a text, a number nor a
        // date.
        return L ? L->Run(Expression, TQXRunMode::Evaluate, this) : TQXLangResult{'U', {}};
      },
      O);
}

std::string TQXSQL::GetSQLToRun() {
  // A closed query expands on each call, since macro results can change. An open one keeps its
  // expansion, so that text and values stay those it was opened with.
  if (!Active() || !FHasSQLToRun) {
    // A replaced WHERE and ORDER BY keep the statement's macro parameters: their
    // values come from the query's own text.
    FSQLToRun = ExpandMacros(FSQLExpression->Text());
    if (FHasReplacement) {
      // A replaced WHERE may have dropped some of them.
      FSQLToRun.Text = FReplacementSQL;
      auto& V = FSQLToRun.Values;
      // Drops values whose marker no longer occurs in the replacement. The character after a match
      // is checked because one name can begin another: ":QXMACRO1" is also found in ":QXMACRO12",
      // where the "2" shows that it is a different marker and the search goes on.
      V.erase(std::remove_if(V.begin(), V.end(),
                             [this](const TQXSQLMacroValue& M) {
                               std::string P = ":" + M.Name;
                               for (size_t I = FReplacementSQL.find(P); I != std::string::npos;
                                    I = FReplacementSQL.find(P, I + 1)) {
                                 size_t E = I + P.size();
                                 if (E >= FReplacementSQL.size() ||
                                     !std::isalnum(static_cast<unsigned char>(FReplacementSQL[E])))
                                   return false;
                               }
                               return true;
                             }),
              V.end());
      // The values bound to the new WHERE follow the statement's own.
      V.insert(V.end(), FReplaceValues.begin(), FReplaceValues.end());
    }
    FHasSQLToRun = true;
  }
  return FSQLToRun.Text;
}

std::string TQXSQL::GetUpdateSQLText(int Kind) const {
  return Kind >= 0 && Kind <= 2 ? FUpdateSQL[Kind]->Text() : std::string();
}

void TQXSQL::SetUpdateSQL(int Kind, const std::string& Text) {
  // A Kind outside 0 to 2 is ignored here and gives an empty text in GetUpdateSQLText.
  if (Kind >= 0 && Kind <= 2) FUpdateSQL[Kind]->SetText(Trim(Text));
}

TQXExpandedSQL TQXSQL::ExpandUpdateSQL(int Kind) { return ExpandMacros(GetUpdateSQLText(Kind)); }

std::string TQXSQL::GetUpdateSQL(int Kind) { return ExpandUpdateSQL(Kind).Text; }

std::string TQXSQL::GenerateUpdateSQL(int Kind) {
  std::vector<TQXColumnOrigin> Cols;
  const TQXDataSetDefs& D = Defs();
  for (int I = 0; I < D.GetCount(); ++I) {
    const TQXFieldDef* F = D.GetItem(I);
    // Columns without a known origin can't be traced to a table and stay out of the generated
    // statement.
    if (!F->HasOrigin()) continue;
    Cols.push_back({F->Name, F->GetOriginTable(), F->GetOriginField(), F->IsExpression(), F->IsConstant()});
  }
  return GenerateUpdateSQLText(Kind, Name(), Cols);
}

bool TQXSQL::ParseStatement() {
  CheckOpen();
  // Parsed once for each opening. A failure is remembered in FParseFailed, so the clause getters
  // return empty texts instead of parsing again.
  if (!FStatement) {
    FStatement = std::make_unique<qxsd::TSQLStatement>();
    FStatement->Clear();
    if (FStatement->Parse(GetSQLToRun()) < 0) FParseFailed = true;
  }
  return !FParseFailed && !FStatement->IsEmpty();
}

// Reads block 0, the first block of the parsed statement, as the other clause getters do.
std::string TQXSQL::GetWhereText() { return ParseStatement() ? Trim(FStatement->GetWhereList(0)) : ""; }
std::string TQXSQL::GetFromText() {
  return ParseStatement() ? Trim(FStatement->Blocks[0]->TableList->GetSQLText()) : "";
}
std::string TQXSQL::GetOrderByText() { return ParseStatement() ? Trim(FStatement->GetOrderByList(0)) : ""; }

std::string TQXSQL::GetStatementWithWhereAndOrder(const std::string& Where, const std::string& OrderBy) {
  return ParseStatement() ? Trim(FStatement->GetBlockSQL(0, Where, OrderBy)) : "";
}

// Gives the FROM text only when it names several tables: "orders, items" comes back whole,
// "orders" gives an empty text.
std::string TQXSQL::GetJoinedTablesText() {
  const std::string From = GetFromText();
  const std::string Upper = UpperCase(From);
  return Upper.find(" JOIN ") != std::string::npos || From.find(',') != std::string::npos ? From : std::string();
}

void TQXSQL::SetWhereAndOrder(const Variant& Where, const Variant& OrderBy,
                              const std::vector<TQXSQLMacroValue>& Bound) {
  CheckOpen();
  // Null, empty and empty-text Variants all mean that no replacement is given for that clause.
  auto Given = [](const Variant& V) { return !V.IsNull() && !V.IsEmpty() && !VarToStr(V).empty(); };
  // Also after a failure: a query left closed forgets the replacement.
  auto Finish = [this] {
    FKeepClause = false;
    FReopenedActive = Active();
    if (!FReopenedActive) {
      FReplaceWhere = FReplaceOrder = Variant();
      FReplacementSQL.clear();
      FReplaceValues.clear();
      FHasReplacement = false;
    }
  };
  try {
    // With neither clause given, the query returns to its own text. FKeepClause is not set, so the
    // reopening saves the clauses afresh.
    if (!Given(Where) && !Given(OrderBy)) {
      FReplacementSQL.clear();
      FReplaceValues.clear();
      FHasReplacement = false;
      Reactivate();
    } else {
      FKeepClause = true;
      // A clause that isn't given falls back to the saved original, not to an earlier replacement.
      // Replacing only the ORDER BY therefore brings back the original WHERE.
      std::string W = Given(Where) ? VarToStr(Where) : FSavedWhere;
      std::string O = Given(OrderBy) ? VarToStr(OrderBy) : FSavedOrder;
      // Has to be built before Reactivate: it needs the query open and its statement parsed.
      FReplacementSQL = GetStatementWithWhereAndOrder(W, O);
      // Bound values belong to the given WHERE; without one their markers don't occur in the
      // statement.
      FReplaceValues = Given(Where) ? Bound : std::vector<TQXSQLMacroValue>();
      FHasReplacement = true;
      FReplaceWhere = Where;
      FReplaceOrder = OrderBy;
      Reactivate();
    }
  } catch (...) {
    Finish();
    throw;
  }
  Finish();
}

int TQXSQL::IndexOfDetail(TQXSQL* Query) const {
  for (size_t I = 0; I < FDetails.size(); ++I)
    if (FDetails[I].Query == Query) return static_cast<int>(I);
  return -1;
}

// Climbs from this query to Target. Gives 1 when Target is above and its link to the query just
// below it is enabled, 0 when that link is disabled or not listed, -1 when Target isn't found.
// List receives the queries in between: for A over B over C, asking C for A gives B.
int TQXSQL::FindMasterPath(TQXSQL* Target, std::vector<TQXSQL*>& List) const {
  List.clear();
  if (!Target) return -1;
  const TQXSQL* Below = this;
  for (TQXSQL* M = FMaster; M; Below = M, M = M->FMaster) {
    if (M == Target) {
      int I = M->IndexOfDetail(const_cast<TQXSQL*>(Below));
      return I >= 0 && M->FDetails[static_cast<size_t>(I)].Enabled ? 1 : 0;
    }
    List.push_back(M);
  }
  return -1;
}

std::shared_ptr<IQXDBDataSetEvent> TQXSQL::CreateEventSink() { return std::make_shared<TQXSQLEvent>(this); }
