// The system API object.
#include "host/qxsysapi.h"

#include <algorithm>

#include "host/qxmethods.h"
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

// The members the language calls on the object.
class TQX20ApiMethodObj : public TQXMethodObj {
 public:
  void EnumMethods(const TQXMemberEntryProc& Entry) const override {
    Entry({mkMethod, "NewSpecialForm", 0, {8, 8, 8}, ptObject, 1, 0});
    Entry({mkMethod, "SetDictTableCaption", 1, {8, 8, 8, 11}, 0, 1, 0});
    Entry({mkMethod, "SetDictFieldCaption", 2, {8, 8, 8, 8, 11}, 0, 1, 0});
    Entry({mkMethod, "SetDictIndexCaption", 3, {8, 8, 8, 8, 11}, 0, 1, 0});
    Entry({mkMethod, "SaveDataDictToFile", 4, {0}, 0, 1, 0});
    Entry({mkMethod, "IsFaxModem", 5, {0}, 3, 1, 0});
  }
  bool CallMethod(TObject* Object, int32_t Id, TQXParamList& L, bool) const override {
    auto* api = static_cast<TQX20Api*>(Object);
    auto text = [&](int i) { return L.GetValue(i).AsString(); };
    switch (Id) {
      case 0: L.SetValue(kResultIndex, ObjectVariant(api->NewSpecialForm(text(0), text(1), text(2)))); return true;
      case 1: api->SetDictTableCaption(text(0), text(1), text(2), L.GetValue(3).AsBoolean()); return true;
      case 2: api->SetDictFieldCaption(text(0), text(1), text(2), text(3), L.GetValue(4).AsBoolean()); return true;
      case 3: api->SetDictIndexCaption(text(0), text(1), text(2), text(3), L.GetValue(4).AsBoolean()); return true;
      case 4: api->SaveDataDictToFile(); return true;
      case 5: L.SetValue(kResultIndex, Variant(api->IsFaxModem())); return true;
      default: return false;
    }
  }
};
const TQX20ApiMethodObj gApiMethods;

struct TApiUnitInit {
  TApiUnitInit() {
    RegisterMethodObjClass(TQX20Api::StaticClass(), &gApiMethods);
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
  TNewRootForm* form = OpenDesignedForm(Name, kind, false, "", false, true, kKeepPosition, kKeepPosition, false, "");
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
