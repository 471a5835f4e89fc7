// The designed form of a project (TQXCustomForm, the application form TQXForm
// of kind V, the system's own TQXSystemForm): its life cycle, the first show
// that ensures and runs "Init" and "End", caption and control visibility kept
// as additional properties, the close query in which "End" decides, the
// run/design/move switch through private messages, MDI children re-created at
// run, its work areas (TQXFormDataSetList) and the list of open designed forms
// (TQXActiveFormList); run-time creation of components by class name and the
// form's save with the optional change log stores.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/qxdb.h"
#include "qxfw/qxnewform.h"
#include "ui/messages.h"

namespace qxforms {

// Private window messages between the state switch, designed forms and controls.
constexpr UINT WM_QXFORMINIT = WM_USER + 100;
constexpr UINT WM_QXFORMCLOSING = WM_USER + 101;
constexpr UINT WM_QXSTATECHANGE = WM_USER + 102;
constexpr UINT WM_QXGETSTATE = WM_USER + 103;
constexpr UINT WM_QXFORMFREE = WM_USER + 212;

QX_ENUM(TQXFormTrayMode, trayWhenVisible, trayAlways, trayDisable);

// The procedures of a form as the procedure manager keeps them (form store
// name, kind letter, procedure name). Until the shell installs its manager the
// forms keep none: nothing is found, added or deleted.
class IFormProcedures {
 public:
  virtual ~IFormProcedures() = default;
  virtual bool FindProcedure(const std::string& Form, char Kind, const std::string& Name) = 0;
  // Creates the form's list with "Init" first when the form has none.
  virtual void AddProcedure(const std::string& Form, char Kind, const std::string& Name) = 0;
  // An empty name or "Init" drops the form's whole list.
  virtual void DeleteProcedure(const std::string& Form, char Kind, const std::string& Name) = 0;
  // Makes the procedure with these lines, or replaces its text; false when the manager keeps no
  // procedure texts.
  virtual bool SetProcedureLines(const std::string& Form, char Kind, const std::string& Name,
                                 const std::vector<std::string>& Lines) {
    return false;
  }
};
void SetFormProcedures(IFormProcedures* Procedures);
IFormProcedures* GetFormProcedures();

// Switches and tests the forms ask of other subsystems.
struct TFormSwitches {
  // Off only while the shell opens a project straight into design state.
  bool RunInit = true;
  // On while the shell closes the project.
  bool ClosingProject = false;
  // False while the report engine generates pages.
  std::function<bool()> ReportIdle;
  // The designer's save of a form into the project store (forced).
  std::function<void(TCustomForm* Form)> SaveForm;
  // The form date-time manager's record of a save.
  std::function<void(const std::string& StoreName, char Kind, double When)> SetFormSaveTime;
  // The form designer's creation (default size) and deletion of a component
  // on the form it designs.
  std::function<TComponent*(TCustomForm* Form, TClass ComponentClass, int Left, int Top)> DesignerCreate;
  std::function<void(TCustomForm* Form, TComponent* Component)> DesignerDelete;
};
TFormSwitches& FormSwitches();

class TQXCustomForm;

// The work areas of one form: its data sets (not owned) in insertion order.
class TQXFormDataSetList : public TList {
  QX_CLASS(TQXFormDataSetList, TList)
  TQXFormDataSetList() = default;
  void AddDataSet(TQXDataset* DataSet);
  void RemoveDataSet(TQXDataset* DataSet);
  TQXDataset* DataSet(int Index) const { return static_cast<TQXDataset*>(Get(Index)); }
  TQXDataset* FindByName(const std::string& Name) const;
  TQXDataset* FindByArea(int Area) const;
  TQXDataset* CurrentDataSet() const;
  int LowestFreeArea(int Start) const;

  int CurrentArea = 1; // 0: chosen by alias
  TQXDataset* AliasDataSet = nullptr;
};

// The open designed forms, in opening order (not owned).
class TQXActiveFormList : public TComponent {
  QX_CLASS(TQXActiveFormList, TComponent)
  explicit TQXActiveFormList(TComponent* AOwner) : TComponent(AOwner) {}
  // The list goes with the application object; the next one starts afresh.
  ~TQXActiveFormList() override;
  void AddForm(TQXCustomForm* Form);
  void RemoveForm(TQXCustomForm* Form);
  // By store name, ignoring case.
  TQXCustomForm* FindForm(const std::string& Name) const;
  int GetCount() const { return int(FForms.size()); }
  TQXCustomForm* GetForm(int Index) const;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  std::vector<TQXCustomForm*> FForms;
};
// The one list; nil before the first designed form.
TQXActiveFormList* ActiveFormList();
// The screen's designed form of that store name and kind (case ignored).
TQXCustomForm* FindScreenForm(const std::string& StoreName, char Kind);

QX_EVENT(TQXStateChangeHook, void(uint16_t Phase, uint8_t OldState, uint8_t NewState));

class TQXCustomForm : public qxfw::TNewRootForm, public IQXWorkAreaOwner {
  QX_CLASS(TQXCustomForm, qxfw::TNewRootForm)
  explicit TQXCustomForm(TComponent* AOwner);
  ~TQXCustomForm() override;
  void BeforeDestruction() override;
  void AfterConstruction() override;

  virtual uint8_t GetFormKind() { return 0; }
  virtual void PrepareContents(bool IsNew, bool ForDesign);
  virtual void StateChanged(uint16_t Phase, uint8_t OldState, uint8_t NewState);
  // One line of command language in the form's context; false only when it
  // answers the logical false.
  virtual bool RunSource(const std::string& Text);
  // While a designer is attached: the form's design containers to the front.
  virtual void BringContainersToFront();

  void FormOpened(bool IsNew, bool Design) override;
  void StartDesign() override;
  void SetFocus() override;
  int ShowModal() override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  bool CloseQuery() override;
  void SetFormStyle(TFormStyle V) override;
  void SetWindowState(TWindowState V) override;
  void ValidateRename(TComponent* AComponent, const std::string& CurName, const std::string& NewName) override;
  void WndProc(TMessage& Message) override;
  // Being shown also evaluates the main menu's item conditions.
  void DoShow() override;

  // The form's visible state property (ignored while the constructor runs).
  void SetVisible(bool V) override;
  TWinControl* GetActiveControl() const;
  void SetActiveControlChecked(TWinControl* Control);

  bool InitRan() const { return FInitRan; }
  bool CloseQueryPassed() const { return FCloseQueryPassed; }
  uint8_t RememberedState() const { return FSystemState; }
  bool Modal() const { return FModal; }
  int32_t StoredClientWidth() const { return FStoredClientWidth; }
  TRect SavedBounds() const { return FSavedBounds; } // Left, Top, Right, Bottom
  void SetSavedBounds(const TRect& R) { FSavedBounds = R; }
  bool MadeAsMDIChild() const { return FMadeMDIChild; }
  TQXFormTrayMode TrayMode() const { return FTrayMode; }
  void SetTrayMode(TQXFormTrayMode V) { FTrayMode = V; }
  TPosition OwnPosition() const { return FOwnPosition; }
  void SetOwnPosition(TPosition V) { FOwnPosition = V; }
  bool FirstAttach() const { return FFirstAttach; }
  void ClearFirstAttach() { FFirstAttach = false; }
  bool MultiUserMark = false;
  TQXStateChangeHook OnStateChange;
  TList* DataSetOrder() const { return FDataSetOrder; }
  // The Database Container window showing this form while it is designed (nil
  // when none); forgotten when the window is freed.
  TForm* ContainerWindow() const { return FContainerWindow; }
  void SetContainerWindow(TForm* Window);

  // ---- Work areas ----
  TQXFormDataSetList* WorkAreas() const { return FWorkAreas; }
  int GetCurrentArea() const { return FWorkAreas->CurrentArea; }
  void SetCurrentArea(int Area) { FWorkAreas->CurrentArea = Area; }
  TQXDataset* GetCurrentDataset() const { return FWorkAreas->CurrentDataSet(); }
  // The store name names the form to programs (its work areas are found by it).
  void SetStoreName(const std::string& Name) override;
  bool SelectArea(int Area);
  bool SelectAlias(const std::string& Name);
  TQXDataset* GetAreaDataset(int Area) const;
  TQXDataset* GetDatasetByName(const std::string& Name) const;
  int GetFreeArea() const;
  int GetHighFreeArea() const;
  void SetCurrentDataset(TComponent* DataSet);

  // IQXWorkAreaOwner
  int GetFreeArea(bool Private) override { return Private ? GetHighFreeArea() : GetFreeArea(); }
  TQXDataset* DataSetOfArea(int Area) override { return FWorkAreas->FindByArea(Area); }
  TQXDataset* SwapCurrentDataSet(TQXDataset* DataSet) override;
  int DataSetOrderIndex(TQXDataset* DataSet) override { return FDataSetOrder->IndexOf(DataSet); }
  int DataSetOrderCount() override { return FDataSetOrder->Count(); }
  void MoveDataSetOrder(TQXDataset* DataSet, int Index) override;

  // ---- OLE listeners ----
  void AddOleListener(TComponent* Listener);

  // ---- Saving ----
  void SaveToStore();

 protected:
  void DefineProperties(TFiler* Filer) override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void CreateWindowHandle() override;
  void DoClose(TCloseAction& Action) override;
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  virtual bool IsContainer(TComponent* Component);
  void ApplyFirstShowVisibility(TWinControl* Parent);
  void SendFormFree(TWinControl* Control);

 private:
  bool Destroying() const { return ComponentState().Contains(csDestroying); }
  TList* FDataSetOrder;
  TForm* FContainerWindow = nullptr;
  TRect FSavedBounds;
  uint8_t FSystemState = 0;
  bool FInitRan = false;
  bool FCloseQueryPassed = false;
  TQXFormDataSetList* FWorkAreas;
  int FLastWidth = 0, FLastHeight = 0;
  bool FModal = false;
  TPosition FOwnPosition = poDesigned;
  int32_t FStoredClientWidth = -1;
  TWindowState FOwnWindowState = wsNormal;
  TWinControl* FSavedActiveControl = nullptr;
  TQXFormTrayMode FTrayMode = trayWhenVisible;
  TList* FOleListeners;
  bool FFirstAttach = true;
  bool FMadeMDIChild = false;
  bool FInWindowMenu = false;
  void AddToWindowMenu();
  TGetChildProc FChildProc;
};

class TQXForm : public TQXCustomForm {
  QX_CLASS(TQXForm, TQXCustomForm)
  explicit TQXForm(TComponent* AOwner) : TQXCustomForm(AOwner) {}
  bool Fixed() const { return FFixed; }
  void SetFixed(bool V) { FFixed = V; }
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

 private:
  bool FFixed = false;
};

class TQXSystemForm : public TQXCustomForm {
  QX_CLASS(TQXSystemForm, TQXCustomForm)
  explicit TQXSystemForm(TComponent* AOwner) : TQXCustomForm(AOwner) {}
  uint8_t GetFormKind() override { return 2; }
  bool RunSource(const std::string&) override { return true; }
};

// The save-changed-forms hook: Ask true answers 2 cancel, 0 save, 1 discard;
// Ask false acts on Answer.
void QueryChangedForms(int& Answer, bool Ask);
// The multi-user design mark of every designed form after a switch.
bool MarkFormsMultiUser(bool EnteringRun);
// The virtual properties of the forms ("Name", and "Layer"/"Visible" left out).
void RegisterFormVirtualProperties();

// ---- Run-time creation ----
// Answer: 0 not handled, 1 created by the handler (creation ends, nil), 2
// create without the parent check and ask the others.
using TComponentCreateHandler = void (*)(TQXCustomForm* Form, const std::string& ClassName, TComponent* Parent,
                                         uint8_t& Answer, TPoint& Position);
void RegisterComponentCreateHandler(TComponentCreateHandler Handler);
void UnregisterComponentCreateHandler(TComponentCreateHandler Handler); // tests
// Asks the handlers in registration order: 1 as soon as one created the
// component itself, else 2 when one asked for creation without the parent
// check, else 0.
uint8_t RunComponentCreateHandlers(TQXCustomForm* Form, const std::string& ClassName, TComponent* Parent,
                                   TPoint& Position);
TComponent* CreateFormComponent(TQXCustomForm* Form, const std::string& ClassName, const std::string& ComponentName,
                                const std::string& ParentName, bool Visible, int Left, int Top);
bool FreeFormComponent(TQXCustomForm* Form, TComponent* Component);
// Replaces (or appends) a tagged section of the form's stored record.
bool ReplaceFormSection(TQXCustomForm* Form, const std::string& Tag, TStream* Section);

} // namespace qxforms
