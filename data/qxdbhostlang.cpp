// The data layer's language interface over the host's macro objects, and the
// host's switch of the current data set over the data sets' forms.
#include "data/qxdbhostlang.h"

#include "data/qxdb.h"
#include "host/qxmacobj.h"

namespace {

class THostLanguage : public IQXLanguage {
 public:
  TQXLangResult Run(const std::string& Source, TQXRunMode Mode, TQXDataset* Context) override {
    qxhost::TQXMacroObject Macro(Context);
    Macro.SetSource(Source);
    Macro.RunMode(Mode == TQXRunMode::Evaluate ? qxhost::rmWatch : qxhost::rmMacro, Context);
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
