// The designer core of the kit (unit CtrlCore): the design information of all
// designed forms (locks, hidden controls, linked forms, container positions,
// the designers' environment) kept as the store record "_DESIGNINFO@" (kind
// S), saving designed forms into the store, and the kit start that fills the
// kit's procedure slots.
#pragma once

#include <string>
#include <vector>

#include "rtl/classes.h"
#include "qxfw/rtcontainer.h"
#include "qxfw/rtintf.h"

class TCustomForm;

namespace qxkit {

class TRTCustomDesigner;

constexpr const char* DesignInfoRecordName = "_DESIGNINFO@";
constexpr char DesignInfoRecordKind = 'S';

class TDesignInfo : public TComponent {
  QX_CLASS(TDesignInfo, TComponent)
  explicit TDesignInfo(TComponent* AOwner);
  ~TDesignInfo() override;

  qxfw::TRTContainerList* ContainerList() const { return FContainerList; }
  void DefineProperties(TFiler* Filer) override;
  TStrings* LockList() const { return FLockList; }
  void SetLockList(TStrings* V) { FLockList->Assign(V); }
  TStrings* FolderList() const { return FFolderList; }
  void SetFolderList(TStrings* V) { FFolderList->Assign(V); }
  TStrings* EnvironmentData() const { return FEnvironmentData; }
  void SetEnvironmentData(TStrings* V) { FEnvironmentData->Assign(V); }
  const std::string& DesignPassWord() const { return FDesignPassWord; }
  void SetDesignPassWord(const std::string& V) { FDesignPassWord = V; }
  TStrings* UseUnitList() const { return FUseUnitList; }
  void SetUseUnitList(TStrings* V) { FUseUnitList->Assign(V); }

 private:
  qxfw::TRTContainerList* FContainerList;
  TStringList* FLockList;
  TStringList* FFolderList;
  TStringList* FEnvironmentData;
  std::string FDesignPassWord;
  TStringList* FUseUnitList;
};

// The process's design information, read from the current store file on first use.
TDesignInfo* DesignInfo();
// Frees it (the next use reads the record again).
void FreeDesignInfo();
void SaveDesignInfo();

// Groups of LockList and FolderList: key, count, names.
void GetGroupNames(TStrings* List, const std::string& Key, std::vector<std::string>& Names);
void SetGroupNames(TStrings* List, const std::string& Key, const std::vector<std::string>& Names);
void GetLockNames(TComponent* Root, std::vector<std::string>& Names);
void SetLockNames(TCustomForm* Form, const std::vector<std::string>& Names);
void GetFolderNames(TComponent* Surface, std::vector<std::string>& Names);
void SetFolderNames(TControl* Control, const std::vector<std::string>& Names);
std::string GetEnvironmentItem(int Index, const std::string& Default);
void SetEnvironmentItem(int Index, const std::string& Text);
void ApplyDesignEnvironment(qxfw::TRTIDesigner* Designer);
void GetUseUnitNames(TComponent* Control, std::vector<std::string>& Names);
void SetUseUnitNames(TComponent* Control, const std::vector<std::string>& Names);
void TakeDesignerDefaults(qxfw::TRTIDesigner* Designer);
// The designer's locked controls from the lock list of its form.
void ApplyLockedControls(TRTCustomDesigner* Designer);
// The designer-created hook: locks, linked forms and environment of a new designer.
void ApplyDesignInfo(TRTCustomDesigner* Designer);

// Writes the component's image (as descendant of Ancestor) as a record of the
// store file through the form-save key; false when the write failed.
bool WriteComponentRecord(const std::string& StoreFile, const std::string& RecordName, TComponent* Component, char Kind,
                          TComponent* Ancestor);
// Saves a designed form when forced or changed. A failed write keeps the
// modified flag and shows the error; the answer is whether the form is saved.
bool SaveDesignedForm(TComponent* Component, bool Force);
void SaveAllDesignedForms();
void SaveFromControl(TComponent* Control);

void StartDesignerCore();
void StopDesignerCore();

} // namespace qxkit
