// Macro objects and RunMacroText.
#include "host/qxmacobj.h"

#include <cctype>

#include "host/enginelib.h"
#include "host/qxhostslots.h"
#include "host/qxkernel.h"
#include "qxfw/qxlayout.h"
#include "qxfw/qxnewform.h"
#include "ui/forms.h"

namespace qxhost {

QX_BEGIN_CLASS(TQXMacroObject, "QXMacObj")
b.Property("Source", &TQXMacroObject::GetSource, &TQXMacroObject::SetSource);
QX_END_CLASS(TQXMacroObject)

namespace {

int32_t gRunNesting = 0;

TCurrentDatasetSwitch& DatasetSwitch() {
  static TCurrentDatasetSwitch s;
  return s;
}

TComponent* SwitchCurrentDataset(TComponent* Dataset) {
  if (!DatasetSwitch()) throw EInvalidCast("Invalid class typecast");
  return DatasetSwitch()(Dataset);
}

// The run bracket shared by every run: the outermost run clears the run-error
// flag; each answers the flag's negation.
struct TRunScope {
  TRunScope() {
    if (++gRunNesting == 1) SetHostRunError(false);
  }
  ~TRunScope() { --gRunNesting; }
  bool Answer() const { return !HostRunError(); }
};

// The result conversion of a run ('E' empties the text).
std::string ConvertResult(uint8_t Type, const void* Value) {
  if (Type == 'E') return "";
  return EngineResultText(char(Type), Value);
}

} // namespace

void SetCurrentDatasetSwitch(TCurrentDatasetSwitch Switch) { DatasetSwitch() = std::move(Switch); }

std::string ResolveMacroFormName(const std::string& FormName, TPersistent* Owner) {
  std::string name = Trim(FormName);
  if (!name.empty() || !Owner) return name;
  TCustomForm* form = nullptr;
  for (auto* c = dynamic_cast<TComponent*>(Owner); c && !form; c = c->Owner()) form = dynamic_cast<TCustomForm*>(c);
  if (!form) form = qxfw::GetOwningForm(Owner);
  if (auto* designed = dynamic_cast<qxfw::TNewRootForm*>(form)) return designed->StoreName();
  return "";
}

TQXMacroObject::TQXMacroObject(const std::string& FormName, TPersistent* AOwner)
    : FFormName(Trim(FormName)), FOwner(AOwner) {
  FFormName = GetFormName();
}

TQXMacroObject::TQXMacroObject(TPersistent* AOwner) : TQXMacroObject("", AOwner) {}

TQXMacroObject::~TQXMacroObject() {
  if (PCode && EngineStarted()) EngPCodeFree(PCode);
}

void TQXMacroObject::Assign(TPersistent* Source) {
  if (auto* other = dynamic_cast<TQXMacroObject*>(Source)) {
    SetSource(other->GetSource());
    return;
  }
  TPersistent::Assign(Source);
}

void TQXMacroObject::SetSource(const std::string& Value) {
  std::string text = Trim(Value);
  if (text == FSource) return;
  if (OnChanging) OnChanging(this);
  FSource = text;
  Stale = true;
  if (OnChange) OnChange(this);
}

std::string TQXMacroObject::GetFormName() const { return ResolveMacroFormName(FFormName, FOwner); }

void TQXMacroObject::Compile() {
  if (PCode) {
    EngPCodeFree(PCode);
    PCode = nullptr;
  }
  if (FSource.empty()) return;
  Stale = false;
  PCode = EngPCodeCreate(FSource, GetFormName());
}

void TQXMacroObject::SetVariable(const std::string& Value, uint8_t Type) {
  if (FSource.empty()) return;
  switch (Type) {
    case 'C':
    case 'D': EngSetVar(FSource, Value.c_str(), char(Type)); break;
    case 'N': {
      double d = StrToFloat(Value);
      EngSetVar(FSource, &d, 'N');
      break;
    }
    default: break;
  }
}

bool TQXMacroObject::RunMode(uint8_t Mode, TComponent* Dataset) {
  TRunScope scope;
  if (FSource.empty()) {
    ResultType = 0;
    ResultText.clear();
    return scope.Answer();
  }
  ResultType = 'U';
  ResultText.clear();
  if (Mode == rmCompiled) {
    if (Stale) Compile();
    if (!PCode) return scope.Answer();
  }
  std::string form = GetFormName();
  if (BeforeRun) BeforeRun(this, Mode);
  TComponent* previous = Dataset ? SwitchCurrentDataset(Dataset) : nullptr;
  try {
    switch (Mode) {
      case rmCommandLine: {
        std::string* saved = SetOutputTarget(&ResultText);
        struct Restore {
          std::string* saved;
          ~Restore() { SetOutputTarget(saved); }
        } restore{saved};
        EngIntRuns(FSource, form);
        ResultType = kCommandLineResult;
        // Command lines do not pass through EngExpr: leave no abort state behind.
        if (gRunNesting == 1 && EngExprNesting() == 0) EngErrClear();
        return scope.Answer();
      }
      case rmCompiled: ResultType = uint8_t(EngExpr(PCode, 'A', &ResultValue, form, FOwner)); break;
      case rmWatch:
        ResultType = uint8_t(EngExpr(const_cast<char*>(FSource.c_str()), '$', &ResultValue, form, FOwner));
        break;
      default: ResultType = uint8_t(EngExpr(const_cast<char*>(FSource.c_str()), '&', &ResultValue, form, FOwner));
    }
  } catch (...) {
    ResultType = 'U';
    ResultText.clear();
    if (Mode == rmCommandLine) return scope.Answer();
  }
  if (previous) SwitchCurrentDataset(previous);
  if (AfterRun) AfterRun(this, Mode);
  if (ResultType == 'E') Stale = true;
  ResultText = ConvertResult(ResultType, ResultValue);
  return scope.Answer();
}

bool RunMacroText(const std::string& Text, const std::string& FormName, TPersistent* Owner, uint8_t& Type,
                  std::string& Result) {
  TRunScope scope;
  Result.clear();
  if (Text.empty()) {
    Type = 0;
    return scope.Answer();
  }
  Type = 'U';
  void* value = nullptr;
  try {
    std::string form = ResolveMacroFormName(FormName, Owner);
    Type = uint8_t(EngExpr(const_cast<char*>(Text.c_str()), '&', &value, form, Owner));
  } catch (...) {
    Type = 'U';
    return scope.Answer();
  }
  Result = ConvertResult(Type, value);
  return scope.Answer();
}

bool TQXRunText::Run(const std::string& FormName, TPersistent* Owner) {
  TRunScope scope;
  if (FText.empty()) return scope.Answer();
  FHandle.Text = FText.c_str();
  void* value = nullptr;
  try {
    // A name already in its resolved form (trimmed, not empty) is taken as it is.
    const bool resolved = !FormName.empty() && static_cast<unsigned char>(FormName.front()) > ' ' &&
                          static_cast<unsigned char>(FormName.back()) > ' ';
    std::string resolving;
    const std::string& form = resolved ? FormName : (resolving = ResolveMacroFormName(FormName, Owner));
    // The engine names forms in upper case (std::toupper); the name is handed over so.
    if (form != FForm) {
      FForm = form;
      FUpperForm = form;
      for (char& c : FUpperForm) c = char(std::toupper(static_cast<unsigned char>(c)));
    }
    EngExpr(&FHandle, 'H', &value, FUpperForm, Owner);
  } catch (...) {}
  return scope.Answer();
}

} // namespace qxhost
