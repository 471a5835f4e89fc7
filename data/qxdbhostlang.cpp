// The data layer's language interface over the host's macro objects, and the
// host's switch of the current data set over the data sets' forms.
#include "data/qxdbhostlang.h"

#include "data/qxdb.h"
#include "host/qxkernel.h"
#include "host/qxmacobj.h"

namespace {

class THostLanguage : public IQXLanguage {
 public:
  TQXLangResult Run(const std::string& Source, TQXRunMode Mode, TQXDataset* Context) override {
    qxhost::TQXMacroObject Macro(Context);
    Macro.SetSource(Source);
    Macro.RunMode(Mode == TQXRunMode::Evaluate ? qxhost::rmWatch : qxhost::rmMacro, Context);
    // An error (reported by the engine) inside a running program stops that
    // program and whatever walk asked for the value, instead of being taken as
    // an answer record after record.
    if (Mode == TQXRunMode::Execute && Macro.ResultType == 'E' && qxhost::EngineRunsProgram()) Abort();
    return {static_cast<char>(Macro.ResultType), Macro.ResultText};
  }
};

THostLanguage gHostLanguage;

TComponent* SwitchCurrent(TComponent* Component) {
  auto* DataSet = dynamic_cast<TQXDataset*>(Component);
  if (!DataSet) throw EInvalidCast("Invalid class typecast");
  return DataSet->MakeCurrent();
}

struct THostLanguageRegistrar {
  THostLanguageRegistrar() { InstallHostLanguage(); }
} const registrar;

} // namespace

IQXLanguage* HostLanguage() { return &gHostLanguage; }

void InstallHostLanguage() {
  SetDataLanguage(&gHostLanguage);
  qxhost::SetCurrentDatasetSwitch(SwitchCurrent);
}
