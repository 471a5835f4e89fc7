// The query's statements run directly, its stored procedure, and the two lists it
// keeps with its form: the procedure's parameters and the SQL designer's windows.
#include "data/qxdbcom.h"
#include "data/qxsql.h"
#include "rtl/filer.h"
#include "ui/forms.h"

namespace {

// The errors of the run operations go to the application's handler; the caller answers false.
void HandleRunError(TObject* Sender) {
  // Without an Application object the error goes no further, and the caller's false is the only
  // sign of it.
  if (Application) Application->HandleException(Sender);
}

// Reads a list of plain values (numbers, texts, logicals); false when it holds anything
// else, which is skipped so that the rest of the form still reads.
bool ReadValueList(TReader* Reader, std::vector<Variant>& Values) {
  bool Ok = true;
  Reader->ReadListBegin();
  while (!Reader->EndOfList()) {
    try {
      // An unreadable value is noted but the loop goes on, because the reader must stand at the
      // list's end before the next property is read.
      Values.push_back(Reader->ReadVariant());
    } catch (const EReadError&) { Ok = false; }
  }
  Reader->ReadListEnd();
  return Ok;
}

int IntOrZero(const Variant& V) { return V.IsNull() || V.IsEmpty() ? 0 : V.AsInteger(); }

bool IsWhole(const Variant& V) {
  const uint16_t T = V.VarType();
  return T == varInteger || T == varInt64 || T == varSmallint || T == varShortInt || T == varByte;
}
bool IsText(const Variant& V) { return V.VarType() == varString || V.VarType() == varOleStr; }

} // namespace

// A driver that can't be created, or that doesn't offer this interface, gives null. Callers take
// that as having no driver.
IQXDBSQL* TQXSQL::SQLIntf() {
  try {
    return dynamic_cast<IQXDBSQL*>(GetDriver());
  } catch (const Exception&) { return nullptr; }
}

bool TQXSQL::ExecSQLText(const std::string& Text) {
  if (!SQLIntf()) return false;
  TStringList Saved;
  Saved.Assign(FSQLExpression.get());
  TNotifyEvent Changed = FSQLExpression->OnChange;
  // The handler is off while the text is swapped. Otherwise putting the old text back would fire
  // LinesChanged and close the query just opened.
  FSQLExpression->OnChange = nullptr;
  bool Opened = false;
  try {
    Close();
    FSQLExpression->SetText(Text);
    Open();
    Opened = Active();
  } catch (const Exception&) { HandleRunError(this); }
  // The query stays open on the other text while SQLExpression shows its own.
  FSQLExpression->Assign(&Saved);
  // Put back only after the text is restored, and also reached after a failed opening, since the
  // errors derived from Exception are handled above.
  FSQLExpression->OnChange = Changed;
  return Opened;
}

bool TQXSQL::ExecDirect(const std::string& Text) {
  IQXDBSQL* S = SQLIntf();
  if (!S) return false;
  try {
    // Expanded like the query's own text, so macros are bound as values and not written into the
    // statement.
    TQXExpandedSQL E = ExpandMacros(Text);
    QXCheck(S->ExecSQL(E.Text, SQLParamsToVariant(E.Values)));
    TQXBool16 Open = QXFalse;
    QXCheck(S->GetActive(Open));
    // Running a statement may leave the driver open or closed, and the query follows its state.
    SetActive(Open != QXFalse);
    return true;
  } catch (const Exception&) {
    HandleRunError(this);
    return false;
  }
}

void TQXSQL::SetStoredProcName(const std::string& Value) {
  if (Value == FStoredProcName) return;
  // During loading the name is only stored and passed on. The parameters come from the form's
  // ParamsData and must not be cleared or replaced by the driver's.
  const bool Loading = ComponentState().Contains(csLoading);
  if (!Loading && Active()) Close();
  FStoredProcName = Value;
  IQXDBSQL* S = SQLIntf();
  if (S) QXCheck(S->SetStoredProcName(Value));
  if (Loading) return;
  FParams.Clear();
  if (!S) return;
  Variant M;
  QXCheck(S->GetProcParams(M));
  const int N = GetParamCount();
  // Four rows are needed: a bound difference of 3 means rows 0 to 3. With fewer the parameter list
  // stays empty.
  if (!M.IsArray() || M.ArrayHighBound() - M.ArrayLowBound() < 3) return;
  const int Low = M.ArrayLowBound();
  for (int I = 0; I < N; ++I) {
    auto Cell = [&](int Row) {
      // Rows may be shorter than the parameter count. With bounds 0 to 1 and I = 2 the cell is an
      // empty Variant, which becomes type 0, an empty name or no value.
      const Variant& R = M.GetElement(Low + Row);
      return R.IsArray() && R.ArrayLowBound() + I <= R.ArrayHighBound() ? R.GetElement(R.ArrayLowBound() + I)
                                                                        : Variant();
    };
    auto P = std::make_unique<TQXParam>();
    P->DataType = static_cast<TFieldType>(IntOrZero(Cell(0)));
    P->Name = VarToStr(Cell(1));
    P->ParamType = static_cast<uint8_t>(IntOrZero(Cell(2)));
    P->Value = Cell(3);
    FParams.Add(std::move(P));
  }
}

int TQXSQL::GetParamCount() {
  // Without a driver the count last received is returned.
  if (IQXDBSQL* S = SQLIntf()) QXCheck(S->GetProcParamCount(FParamCount));
  return FParamCount;
}

bool TQXSQL::ExecStoredProc(bool Open) {
  IQXDBSQL* S = SQLIntf();
  if (!S) return false;
  try {
    std::string Name;
    QXCheck(S->GetStoredProcName(Name));
    // The driver may hold another name, for example when it was not available as the property was
    // set.
    if (Name != FStoredProcName) QXCheck(S->SetStoredProcName(FStoredProcName));
    QXCheck(S->SetProcParams(FParams.ToVariant()));
    if (Open) {
      // The procedure's rows become the query's records for this one opening.
      QXCheck(S->SetUseStoredProc(QXTrue));
      try {
        // The query must be closed first so that it opens on the procedure's rows. DoAfterOpen
        // sees the flag and marks this opening as not stored.
        Close();
        this->Open();
      } catch (...) {
        // The status isn't checked here, so the error that stopped the opening is the one that
        // reaches the caller.
        S->SetUseStoredProc(QXFalse);
        throw;
      }
      QXCheck(S->SetUseStoredProc(QXFalse));
    } else {
      int32_t Reserved = 0;
      QXCheck(S->ExecProc(Reserved));
    }
    Variant Values;
    QXCheck(S->GetProcParamValues(Values));
    if (Values.IsArray())
      for (int I = 0; I < FParams.GetCount(); ++I) {
        TQXParam* P = FParams.GetItem(static_cast<uint16_t>(I));
        int At = Values.ArrayLowBound() + I;
        // Values are matched by position, not by name. Parameters of type 1 keep the value they
        // were given, and so do those beyond the end of the array.
        if (P->ParamType != 1 && At <= Values.ArrayHighBound()) P->Value = Values.GetElement(At);
      }
    return true;
  } catch (const Exception&) {
    HandleRunError(this);
    return false;
  }
}

// ---- Streaming ----

void TQXSQL::DefineProperties(TFiler* Filer) {
  TQXDataset::DefineProperties(Filer);
  Filer->DefineProperty(
      "ParamsData", [this](TReader* R) { ReadParamsData(R); }, [this](TWriter* W) { WriteParamsData(W); }, true);
  Filer->DefineProperty(
      "SQLWizardData", [this](TReader* R) { ReadWizardData(R); }, [this](TWriter* W) { WriteWizardData(W); }, true);
}

void TQXSQL::WriteParamsData(TWriter* Writer) {
  Writer->WriteListBegin();
  // The count comes first, then four values for each parameter, so two parameters make 9 values.
  // ReadParamsData checks this total.
  Writer->WriteInteger(FParams.GetCount());
  for (int I = 0; I < FParams.GetCount(); ++I) {
    const TQXParam& P = *FParams.GetItem(static_cast<uint16_t>(I));
    Writer->WriteInteger(static_cast<int>(P.DataType));
    Writer->WriteString(P.Name);
    Writer->WriteInteger(P.ParamType);
    Writer->WriteString(TQXParams::GetValueText(P));
  }
  Writer->WriteListEnd();
}

// Every value comes back as text; a damaged list leaves the parameters as they were.
void TQXSQL::ReadParamsData(TReader* Reader) {
  std::vector<Variant> V;
  if (!ReadValueList(Reader, V) || V.empty() || !IsWhole(V[0])) return;
  const int64_t N = V[0].AsInt64();
  if (N < 0 || static_cast<int64_t>(V.size()) != 1 + N * 4) return;
  // Filled aside and assigned only at the end, so a wrong entry halfway through leaves FParams
  // untouched.
  TQXParams Read;
  for (size_t I = 1; I < V.size(); I += 4) {
    if (!IsWhole(V[I]) || !IsText(V[I + 1]) || !IsWhole(V[I + 2]) || !IsText(V[I + 3])) return;
    auto P = std::make_unique<TQXParam>();
    P->DataType = static_cast<TFieldType>(V[I].AsInteger());
    P->Name = V[I + 1].AsString();
    P->ParamType = static_cast<uint8_t>(V[I + 2].AsInteger());
    // The text is kept as a string value whatever DataType says.
    P->Value = Variant(V[I + 3].AsString());
    Read.Add(std::move(P));
  }
  FParams.Assign(Read);
}

void TQXSQL::WriteWizardData(TWriter* Writer) {
  Writer->WriteListBegin();
  // Read back into FWizardVersion. The entry count follows, then seven values for each entry, so
  // two entries make 16 values.
  Writer->WriteInteger(0x10000);
  Writer->WriteInteger(static_cast<int64_t>(FWizardList.size()));
  for (const TQXSQLWizardListFormData& E : FWizardList) {
    Writer->WriteString(E.DatabaseName);
    Writer->WriteString(E.TableName);
    Writer->WriteInteger(E.Left);
    Writer->WriteInteger(E.Top);
    Writer->WriteInteger(E.Width);
    Writer->WriteInteger(E.Height);
    Writer->WriteBoolean(E.Flag);
  }
  Writer->WriteListEnd();
}

// The old entries go first; a damaged list leaves none.
void TQXSQL::ReadWizardData(TReader* Reader) {
  ClearWizardList();
  std::vector<Variant> V;
  if (!ReadValueList(Reader, V) || V.size() < 2 || !IsWhole(V[0]) || !IsWhole(V[1])) return;
  // Stored before the entries are checked, so it is kept even when the list turns out to be
  // damaged.
  FWizardVersion = V[0].AsInteger();
  const int64_t N = V[1].AsInt64();
  if (N < 0 || static_cast<int64_t>(V.size()) != 2 + N * 7) return;
  std::vector<TQXSQLWizardListFormData> Read;
  for (size_t I = 2; I < V.size(); I += 7) {
    if (!IsText(V[I]) || !IsText(V[I + 1]) || V[I + 6].VarType() != varBoolean) return;
    for (size_t K = 2; K < 6; ++K)
      if (!IsWhole(V[I + K])) return;
    // The order must match WriteWizardData: two names, four numbers, one logical.
    Read.push_back({V[I].AsString(), V[I + 1].AsString(), V[I + 2].AsInteger(), V[I + 3].AsInteger(),
                    V[I + 4].AsInteger(), V[I + 5].AsInteger(), V[I + 6].AsBoolean()});
  }
  FWizardList = std::move(Read);
}
