// The control pattern: expression properties, their result tests, entry,
// exit and click, and the Enter key of EnterExit.
#include "forms/qxcontrol.h"

#include "data/qxdb.h"
#include "db/datasource.h"
#include "host/qxkernel.h"
#include "qxfw/qxdialogs.h"

namespace qxforms {

namespace {
bool Failed(uint8_t Type) { return Type == 'U' || Type == 'E'; }
} // namespace

bool PassesTextTest(uint8_t Type, const std::string& Text) { return !Failed(Type) && Text != "F"; }

bool PassesLogicalTest(uint8_t Type, const std::string& Text) { return !Failed(Type) && !(Type == 'L' && Text == "F"); }

void AssignExpression(qxhost::TQXMacroObject* Target, TPersistent* Source) {
  auto* source = dynamic_cast<qxhost::TQXMacroObject*>(Source);
  if (!Target || !source || source->GetSource() == Target->GetSource()) return;
  Target->SetSource(source->GetSource());
}

TQXControlExpressions::TQXControlExpressions(TComponent* Control, TQXResultTest Test)
    : FControl(Control),
      FTest(Test),
      FWhen(new qxhost::TQXMacroObject(Control)),
      FInit(new qxhost::TQXMacroObject(Control)),
      FOut(new qxhost::TQXMacroObject(Control)),
      FFun(new qxhost::TQXMacroObject(Control)) {}

TQXControlExpressions::~TQXControlExpressions() {
  delete FWhen;
  delete FInit;
  delete FOut;
  delete FFun;
}

bool TQXControlExpressions::Run(qxhost::TQXMacroObject* Macro) {
  if (Macro->GetSource().empty()) return true;
  if (!qxhost::EngineStarted()) return false; // nothing can run: the expression fails
  if (DataSet)
    Macro->ExecuteWith(DataSet);
  else
    Macro->Execute();
  return FTest == TQXResultTest::Text ? PassesTextTest(Macro->ResultType, Macro->ResultText)
                                      : PassesLogicalTest(Macro->ResultType, Macro->ResultText);
}

void TQXControlExpressions::Enter(const std::function<void(bool)>& SetUsable,
                                  const std::function<void()>& InheritedEnter) {
  if (FControl->ComponentState().Contains(csDesigning)) return;
  if (SetUsable) SetUsable(true);
  FWhenPassed = Run(FWhen);
  if (!FWhenPassed) {
    if (SetUsable) SetUsable(false);
    return;
  }
  Run(FInit);
  if (InheritedEnter) InheritedEnter();
}

void TQXControlExpressions::Exit(const std::function<void(bool)>& SetUsable,
                                 const std::function<void()>& InheritedExit) {
  if (FControl->ComponentState().Contains(csDesigning)) return;
  if (FWhenPassed) {
    Run(FOut);
    if (InheritedExit) InheritedExit();
  }
  if (SetUsable) SetUsable(true);
}

void TQXControlExpressions::Click(bool Enabled, const std::string& Warning,
                                  const std::function<void()>& InheritedClick) {
  if (InheritedClick) InheritedClick();
  if (!Enabled) return;
  FWhenPassed = Run(FWhen);
  if (FWhenPassed)
    Run(FFun);
  else if (!Warning.empty())
    qxfw::ShowMessageKind("", Warning, qxfw::ikWarning);
}

// ---- Data binding ------------------------------------------------------------------------------------

TQXDataBinding::TQXDataBinding(TComponent* Control) : FControl(Control), FLink(new TFieldDataLink) {
  FLink->Control = Control;
  FLink->VisualControl = true;
  FLink->OnDataChange = TNotifyEvent::Bind<&TQXDataBinding::DataChanged>(this);
  FLink->OnUpdateData = TNotifyEvent::Bind<&TQXDataBinding::UpdateData>(this);
}

TQXDataBinding::~TQXDataBinding() {
  if (FDataSet && FControl) FDataSet->RemoveFreeNotification(FControl);
  delete FLink;
}

void TQXDataBinding::DataChanged(TObject*) {
  if (OnDataChange) OnDataChange();
}
void TQXDataBinding::UpdateData(TObject*) {
  if (OnUpdateData) OnUpdateData();
}

void TQXDataBinding::SetDataSet(TQXDataset* Value) {
  if (Value != FDataSet) {
    FLink->SetDataSource(Value ? Value->RelDataSource() : nullptr);
    if (Value && FControl) Value->FreeNotification(FControl);
  }
  FDataSet = Value;
}

std::string TQXDataBinding::DataField() const { return FLink->FieldName(); }
void TQXDataBinding::SetDataField(const std::string& Value) { FLink->SetFieldName(Value); }
bool TQXDataBinding::ReadOnly() const { return FLink->ReadOnly(); }
void TQXDataBinding::SetReadOnly(bool Value) { FLink->SetReadOnly(Value); }

void TQXDataBinding::ComponentRemoved(TComponent* Component) {
  if (!Component || Component != FDataSet) return;
  FDataSet = nullptr;
  FLink->SetDataSource(nullptr);
  FLink->SetFieldName("");
}

void TQXDataBinding::Loaded() { FLink->SetDataSource(FDataSet ? FDataSet->RelDataSource() : nullptr); }

bool TQXDataBinding::BeginUserChange() {
  if (!FLink->Edit()) return false;
  FLink->Modified();
  return true;
}

void TQXDataBinding::Reset() { FLink->Reset(); }

void TQXDataBinding::UpdateRecordOnExit() {
  try {
    FLink->UpdateRecord();
  } catch (...) {
    if (auto* w = dynamic_cast<TWinControl*>(FControl); w && w->CanFocus()) w->SetFocus();
    throw;
  }
}

bool HandleEnterExitKey(TWinControl* Control, uint16_t& Key, TShiftState Shift) {
  if (!Control || Key != VK_RETURN || !Control->Parent()) return false;
  TWinControl* next = Control->Parent()->FindNextControl(Control, !Shift.Contains(ssShift), true, false);
  if (next && next != Control && next->CanFocus()) next->SetFocus();
  Key = 0;
  return true;
}

} // namespace qxforms
