// The system API object.
#include "host/qxsysapi.h"

#include <algorithm>

#include "qxfw/qxnewform.h"
#include "qxfw/qxproject.h"
#include "qxfw/qxsystem.h"

namespace qxhost {

using namespace qxfw;

QX_IMPLEMENT_CLASS(TQX20Api, "QX20api")

namespace {
bool gFinalizing = false;
TQX20Api* gApi = nullptr;
IQXDataDictionary* gDictionary = nullptr;

IQXDataDictionary& Dictionary() {
  if (!gDictionary) throw Exception("The data dictionary is not available.");
  return *gDictionary;
}

void FreeApiForms(uint8_t, uint8_t, int) {
  if (gApi) gApi->FreeForms();
}

struct TApiUnitInit {
  TApiUnitInit() {
    RegisterStateChangeProc(FreeApiForms);
    SystemHooks().SystemApiObject = [] { return static_cast<TObject*>(GetQX20Api()); };
  }
  ~TApiUnitInit() {
    gFinalizing = true;
    delete gApi;
    gApi = nullptr;
  }
} gApiUnitInit;
} // namespace

TQX20Api::TQX20Api(TComponent* AOwner) : TComponent(AOwner) {}

TQX20Api::~TQX20Api() { FreeForms(); }

TForm* TQX20Api::NewSpecialForm(const std::string& Name, const std::string& Kind, const std::string& ProjectFile) {
  const std::string previous = GetProjectFileName();
  struct Restore {
    const std::string& file;
    ~Restore() {
      try {
        if (!file.empty()) OpenOrCreateProjectFile(file);
      } catch (...) {}
    }
  } restore{previous};
  // The project layer has shown why the file could not be opened.
  if (!OpenOrCreateProjectFile(ProjectFile)) Abort();
  const char kind = Kind.empty() ? 'V' : Kind[0];
  TNewRootForm* form = OpenDesignedForm(Name, kind, false, "", false, true, -1024, -1024, false, "");
  if (form && std::find(FForms.begin(), FForms.end(), form) == FForms.end()) {
    FForms.push_back(form);
    form->FreeNotification(this);
  }
  return form;
}

void SetDataDictionary(IQXDataDictionary* Dictionary) { gDictionary = Dictionary; }

void TQX20Api::SetDictTableCaption(const std::string& Database, const std::string& Table, const std::string& Caption,
                                   bool Flag) {
  Dictionary().SetTableAlias(Database, Table, Caption, Flag);
}

void TQX20Api::SetDictFieldCaption(const std::string& Database, const std::string& Table, const std::string& Field,
                                   const std::string& Caption, bool Flag) {
  Dictionary().SetFieldAlias(Database, Table, Field, Flag, Caption);
}

void TQX20Api::SetDictIndexCaption(const std::string& Database, const std::string& Table, const std::string& Index,
                                   const std::string& Caption, bool Flag) {
  Dictionary().SetIndexAlias(Database, Table, Index, Flag, Caption);
}

void TQX20Api::SaveDataDictToFile() { Dictionary().Save(); }

// No fax device is configured on this system yet: no modem port.
int TQX20Api::IsFaxModem() { return 3; }

void TQX20Api::FreeForms() {
  while (!FForms.empty()) {
    TComponent* f = FForms.back();
    FForms.pop_back();
    f->RemoveFreeNotification(this);
    f->Free();
  }
}

void TQX20Api::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove) std::erase(FForms, AComponent);
}

TQX20Api* GetQX20Api() {
  if (!gApi && !gFinalizing) gApi = new TQX20Api(nullptr);
  return gApi;
}

TForm* NewSpecialForm(const std::string& Name, const std::string& Kind, const std::string& ProjectFile) {
  TQX20Api* api = GetQX20Api();
  return api ? api->NewSpecialForm(Name, Kind, ProjectFile) : nullptr;
}

} // namespace qxhost
