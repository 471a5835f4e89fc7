// The driver's query: a query and a stored procedure, either of them the current
// data set; statements without rows, procedure parameters and column origins.
#include "data/qxdb.h"
#include "db/query.h"
#include "qxbdedriver.h"

namespace {

// FQueryCurrent picks the data set that GetDataSet and Current hand to the base class. FUseProc is
// a wish: it is turned into FQueryCurrent when SetActive opens something, while ExecSQL and
// ExecProc set FQueryCurrent themselves.
class TQXBDESql : public TQXBDEDataSet<IQXDBSQL> {
 public:
  TQXBDESql() : FQuery(new TQuery(nullptr)), FProc(new TStoredProc(nullptr)) {}
  ~TQXBDESql() override {
    // An exception leaving a destructor would end the program, so a failed close is dropped here.
    try {
      FQuery->Close();
      FProc->Close();
    } catch (...) {}
  }

  TQXStatus GetActive(TQXBool16& Active) override {
    return Safe([&] { Active = ToBool16(GetDataSet()->Active()); });
  }
  TQXStatus SetActive(TQXBool16 Active) override {
    return Safe([&] {
      // Closing covers both data sets, whichever is current, so a later switch starts from a
      // closed pair.
      if (!Active) {
        FQuery->Close();
        FProc->Close();
        return;
      }
      // An open data set is left as it is, so a changed FUseProc has no effect until the data set
      // is closed and opened again.
      if (GetDataSet()->Active()) return;
      if (FUseProc) {
        FQueryCurrent = false;
      } else {
        FQueryCurrent = true;
        LoadSinkStatement();
      }
      Opening();
    });
  }
  TQXStatus SetDatabaseName(const std::string& Name) override {
    return Safe([&] {
      if (GetDataSet()->Active()) GetDataSet()->Close();
      // Both data sets take the name, so switching between query and procedure stays on one
      // database.
      FQuery->SetDatabaseName(Name);
      FProc->SetDatabaseName(Name);
    });
  }

  TQXStatus GetSQL(Variant& Lines) override {
    return Safe([&] { StringsToVarArray(FQuery->SQL(), Lines); });
  }
  TQXStatus SetSQL(const Variant& Lines) override {
    return Safe([&] {
      TStringList L;
      VarArrayToStrings(Lines, &L);
      FQuery->SQL()->Assign(&L);
    });
  }
  TQXStatus GetRequestLive(TQXBool16& Live) override {
    Live = ToBool16(FQuery->RequestLive());
    return 0;
  }
  TQXStatus SetRequestLive(TQXBool16 Live) override {
    return Safe([&] { FQuery->SetRequestLive(Live != 0); });
  }
  TQXStatus ExecSQL(const std::string& Text, const Variant& Params) override {
    return Safe([&] {
      // The query object is borrowed for this one statement. Its own text and live flag are kept
      // here and put back on success and on failure, so GetSQL afterwards still returns the former
      // text.
      TStringList Saved;
      Saved.Assign(FQuery->SQL());
      bool Live = FQuery->RequestLive();
      // The query remains current afterwards, even when a procedure was current before.
      FQueryCurrent = true;
      FProc->Close();
      try {
        FQuery->Close();
        FQuery->SQL()->SetText(Text);
        FQuery->SetRequestLive(false);
        BindSQLParams(FQuery.get(), Params);
        FQuery->ExecSQL();
      } catch (...) {
        FQuery->SQL()->Assign(&Saved);
        FQuery->SetRequestLive(Live);
        throw;
      }
      FQuery->SQL()->Assign(&Saved);
      FQuery->SetRequestLive(Live);
    });
  }
  TQXStatus GetStoredProcName(std::string& Name) override {
    Name = FProc->StoredProcName();
    return 0;
  }
  TQXStatus SetStoredProcName(const std::string& Name) override {
    return Safe([&] { FProc->SetStoredProcName(Name); });
  }
  // Four rows, each an array [0..n-1]: data types, names, parameter types, values.
  TQXStatus GetProcParams(Variant& Params) override {
    return Safe([&] {
      try {
        // A failed prepare is tolerated: the parameters known so far are still returned, possibly
        // none, which gives rows with the bounds 0 to -1.
        if (!FProc->Prepared()) FProc->Prepare();
      } catch (const Exception&) {}
      int N = FProc->ParamCount();
      Variant Rows[4];
      for (auto& R : Rows) R = VarArrayCreate(0, N - 1, varVariant);
      for (int I = 0; I < N; ++I) {
        TParam* P = FProc->Params()->Items(I);
        Rows[0].PutElement(I, Variant(static_cast<int32_t>(P->DataType())));
        Rows[1].PutElement(I, Variant(P->Name()));
        Rows[2].PutElement(I, Variant(static_cast<int32_t>(P->ParamType())));
        Rows[3].PutElement(I, P->Value());
      }
      Params = VarArrayCreate(0, 3, varVariant);
      for (int R = 0; R < 4; ++R) Params.PutElement(R, Rows[R]);
    });
  }
  // Takes the four-row layout that GetProcParams returns but reads rows 2 and 3, the parameter
  // types and values. Data types come from the procedure itself, which is why it is prepared
  // first.
  TQXStatus SetProcParams(const Variant& Params) override {
    return Safe([&] {
      if (!FProc->Prepared()) FProc->Prepare();
      // A high bound less than 3 above the low bound means fewer than four rows; such input is
      // ignored without an error.
      if (!Params.IsArray() || Params.ArrayHighBound() - Params.ArrayLowBound() < 3) return;
      const Variant& Types = Params.GetElement(Params.ArrayLowBound() + 2);
      const Variant& Values = Params.GetElement(Params.ArrayLowBound() + 3);
      // The shorter of the two counts wins, so surplus entries are ignored and parameters without
      // an entry keep their state.
      int N = std::min(FProc->ParamCount(), Types.ArrayHighBound() - Types.ArrayLowBound() + 1);
      for (int I = 0; I < N; ++I) {
        TParam* P = FProc->Params()->Items(I);
        int T = Types.GetElement(Types.ArrayLowBound() + I).AsInteger();
        // A type code outside 0 to 4 is stored as 0 instead of being cast to a value the
        // enumeration may lack.
        P->SetParamType(static_cast<TParamType>(T < 0 || T > 4 ? 0 : T));
        // A value is assigned for type code 1 and no other; the rest get their type and keep their
        // value.
        if (T != 1) continue;
        std::string S = VarToStr(Values.GetElement(Values.ArrayLowBound() + I));
        // Values travel as text and are converted by the parameter's data type. For an integer "
        // 12 " gives 12 and "abc" gives 0; a data type not listed keeps its old value.
        switch (P->DataType()) {
          case ftString:
          case ftMemo: P->SetAsString(S); break; // a server's text type reads as memo
          case ftSmallint:
          case ftInteger:
          case ftWord: P->SetAsInteger(StrToIntDef(Trim(S), 0)); break;
          case ftBoolean: P->SetAsBoolean(S == "True"); break;
          case ftFloat:
          case ftCurrency:
          case ftBCD: P->SetAsFloat(StrToFloatDef(Trim(S), 0)); break;
          default: break;
        }
      }
    });
  }
  TQXStatus GetProcParamCount(int32_t& Count) override {
    return Safe([&] { Count = FProc->ParamCount(); });
  }
  TQXStatus SetProcParamCount(int32_t) override { return 0; }
  TQXStatus GetPrepared(TQXBool16& Prepared) override {
    Prepared = ToBool16(FProc->Prepared());
    return 0;
  }
  TQXStatus SetPrepared(TQXBool16 Prepared) override {
    return Safe([&] { FProc->SetPrepared(Prepared != 0); });
  }
  TQXStatus GetProcParamValues(Variant& Values) override {
    return Safe([&] {
      int N = FProc->ParamCount();
      Values = VarArrayCreate(0, N - 1, varVariant);
      for (int I = 0; I < N; ++I) Values.PutElement(I, FProc->Params()->Items(I)->Value());
    });
  }
  TQXStatus ExecProc(int32_t&) override {
    return Safe([&] {
      // Both data sets are closed before the run, and the procedure becomes current, so what the
      // base class reads next comes from the procedure.
      FQuery->Close();
      FQueryCurrent = false;
      FProc->Close();
      FProc->ExecProc();
    });
  }
  TQXStatus GetUseStoredProc(TQXBool16& UseProc) override {
    UseProc = ToBool16(FUseProc);
    return 0;
  }
  TQXStatus SetUseStoredProc(TQXBool16 UseProc) override {
    // Just recorded; SetActive acts on it at the next opening.
    FUseProc = UseProc != 0;
    return 0;
  }
  TQXStatus GetParams(Variant& Params) override {
    Params = Variant();
    return 0;
  }

 protected:
  const char* IID() const override { return IID_IQXDBSQL; }
  TDataSet* GetDataSet() const override {
    return FQueryCurrent ? static_cast<TDataSet*>(FQuery.get()) : static_cast<TDataSet*>(FProc.get());
  }
  std::string DataSetDatabaseName() const override { return Current()->DatabaseName(); }
  void SetDataSetDatabaseName(const std::string& Name) override { Current()->SetDatabaseName(Name); }
  // Without a database name there is nothing to look up, so callers must expect null.
  TDatabase* Database() const override { return Current()->DatabaseName().empty() ? nullptr : Current()->Database(); }
  std::string UpdateTableName() const override {
    // The first column with a known origin table decides. In a join whose columns come from A,
    // then B, the result is A. A procedure without origins gives an empty name.
    for (int I = 0; I < FDefs.GetCount(); ++I)
      if (!FDefs.GetItem(I)->GetOriginTable().empty()) return FDefs.GetItem(I)->GetOriginTable();
    return FQueryCurrent ? FQuery->BaseTable() : std::string();
  }
  void ReadFieldDefs() override {
    FDefs.Clear();
    // With nothing open, the query still holds an earlier text or none, so the statement is
    // fetched from the sink before the base class asks for its fields.
    if (!GetDataSet()->Active() && !FQuery->Active() && FQueryCurrent) LoadSinkStatement();
    TQXBDEDataSet<IQXDBSQL>::ReadFieldDefs();
    if (FDefs.GetCount() == 0) return;
    const auto& Cols = Current()->ColumnOrigins();
    // Origins are matched to definitions by position, not by name, and the loop ends at the
    // shorter list.
    for (int I = 0; I < FDefs.GetCount() && I < static_cast<int>(Cols.size()); ++I) {
      const TSqlColumn& C = Cols[static_cast<size_t>(I)];
      FDefs.GetItem(I)->SetOrigin(DataSetDatabaseName(), C.TableName, C.FieldName, C.Expression, C.Aggregate,
                                  C.Constant);
    }
  }

 private:
  // Makes the same choice as GetDataSet, typed for the members that query and procedure share. The
  // two must stay in step.
  TSQLDataSet* Current() const {
    return FQueryCurrent ? static_cast<TSQLDataSet*>(FQuery.get()) : static_cast<TSQLDataSet*>(FProc.get());
  }
  // The statement from the query's sink, with the values of its macros bound.
  void LoadSinkStatement() {
    auto* E = dynamic_cast<IQXDBSQLEvent*>(FSink.get());
    if (!E) throw EDatabaseError("The query has no SQL text source");
    std::string T;
    QXCheck(E->GetSQLText(T));
    Variant Values;
    QXCheck(E->GetSQLParams(-1, Values));
    // The text goes in before the values, as in ExecSQL, because the values belong to the
    // parameters of this text.
    FQuery->SQL()->SetText(T);
    BindSQLParams(FQuery.get(), Values);
  }

  std::unique_ptr<TQuery> FQuery;
  std::unique_ptr<TStoredProc> FProc;
  bool FUseProc = false, FQueryCurrent = true;
};

} // namespace

std::shared_ptr<IQXDBSQL> NewBDESql() { return std::make_shared<TQXBDESql>(); }
