// The designer kit's contracts: the run/design controller, the designer of one
// designed form, the object inspector, the system window, the builder and the
// design surface of non-form roots; the kit's global state and hooks; and the
// kit's free routines (unique names, design-time creation, walks over forms,
// class lookup, design classes, component glyphs, handler pair lists).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/forms.h" // platform/ui
#include "ui/menus.h" // platform/ui
#include "qxfw/rtarray.h"

class TComponentList;
class TBitmap;

namespace qxfw {

// ---- Shared types ----
QX_ENUM(TDesignOperationItem, doAdd, doDelete, doPaste, doPopUpMenu, doGroup);
QX_SET(TDesignOperation, TDesignOperationItem);
using TStateChangeType = uint8_t; // 0 run, 1 design
enum : uint8_t { soSave = 1, soDiscard = 2, soCancel = 4, soAsk = 8 };
using TSaveOption = uint8_t;

QX_EVENT(TAssignQueryDesignerProc, void(TComponent* Component, bool& CanAssign));
QX_EVENT(TSaveQueryEvent, void(TComponent* Component, TSaveOption& Option));
QX_EVENT(TStateChangingProc, void(TStateChangeType OldState, TStateChangeType NewState, bool& CanChange));
QX_EVENT(TStateChangedEvent, void(TObject* Sender, TStateChangeType OldState, TStateChangeType NewState));
// Handlers of the controller's notifier lists.
QX_EVENT(TFormDesignNotifyEvent, void(TCustomForm* Form));
QX_EVENT(TDesignPermissionEvent, void(TComponent* Root, bool& CanDesign));
QX_EVENT(TStateNotifyEvent, void(TStateChangeType OldState, TStateChangeType NewState, bool After));
QX_EVENT(TDesignerQueryEvent, void(TComponent* Component, bool& Answer));
QX_EVENT(TDesignerComponentEvent, void(TComponent* Component));
QX_EVENT(TCurrentControlEvent, void(TControl* Control, bool Value));

// Handler pairs: data at the even index, code at the odd one. A pair with a
// nil part, or one already present, is refused.
bool AddMethodPair(TList*& List, void* Data, void* Code);
// Removes the last matching pair.
bool RemoveMethodPair(TList*& List, void* Data, void* Code);

class TRTIDesigner;
class TRTIObjInspector;
class TRTISystem;
class TRTIBuilder;
class TRTIDataModuleForm;

// Handlers of a designer's notification lists.
QX_EVENT(TDesignerModifiedEvent, void());
QX_EVENT(TDesignerDestroyEvent, void(TRTIDesigner* Designer));

// ---- The run/design switch ----
class TRTIController : public TComponent {
  QX_CLASS(TRTIController, TComponent)
  explicit TRTIController(TComponent* AOwner);
  ~TRTIController() override;

  TStateChangeType State() const { return FState; }
  TList* FormsToDesign() const { return FFormsToDesign; }
  void SetState(TStateChangeType NewState);

  virtual TRTIDesigner* CreateDesigner(TCustomForm* Form) = 0;
  virtual void EnteringRun();
  virtual void EnterRun();
  virtual void EnteringDesign();
  virtual void EnterDesign();
  virtual bool CanDesignForm(TCustomForm* Form);
  virtual void EndFormDesign(TCustomForm* Form) = 0;
  virtual void PrepareFormDesign(TCustomForm* Form) = 0;
  virtual void StateChanging(TStateChangeType OldState, TStateChangeType NewState, bool& CanChange) = 0;
  virtual void StateChanged(TStateChangeType OldState, TStateChangeType NewState) = 0;
  virtual void BeginFormDesign(TCustomForm* Form) = 0;
  virtual TRTIDataModuleForm* CreateDataModuleForm(TComponent* Component) = 0;
  virtual bool AddFormDesignNotify(TFormDesignNotifyEvent Handler);
  virtual bool RemoveFormDesignNotify(TFormDesignNotifyEvent Handler);
  virtual bool AddDesignPermission(TDesignPermissionEvent Handler);
  virtual bool RemoveDesignPermission(TDesignPermissionEvent Handler);
  virtual bool AddStateChanging(TStateChangingProc Handler) = 0;
  virtual bool RemoveStateChanging(TStateChangingProc Handler) = 0;
  virtual bool AddStateNotify(TStateNotifyEvent Handler);
  virtual bool RemoveStateNotify(TStateNotifyEvent Handler);

 protected:
  void NotifyState(TStateChangeType OldState, TStateChangeType NewState, bool After);
  TList* FFormDesignNotifiers = nullptr;
  TList* FDesignPermissions = nullptr;
  TList* FStateNotifiers = nullptr;
  TStateChangeType FState = 0;
  TList* FFormsToDesign;
};

// ---- The designer of one designed form ----
class TRTIDesigner : public TObject, public IDesignerHook {
  QX_CLASS(TRTIDesigner, TObject)
  TRTIDesigner();
  ~TRTIDesigner() override;

  // The form designer's contract as the kit uses it.
  void Modified() override;
  virtual TCustomForm* Form() const { return FForm; }
  virtual void GetSelections(TComponentList* List) = 0;

  virtual void UpdateDesign();
  virtual void UpdateSelection(TObject* Sender);
  virtual void SetCurrentControl(TControl* Control) { FCurrentControl = Control; }
  // Attaches the designer to a form (its designer set, designing state on).
  virtual void SetForm(TCustomForm* Form) = 0;
  virtual void SetShowComponentCaption(bool Value);
  virtual bool GetModified() const { return FModified; }
  virtual void SetModified(bool Value) { FModified = Value; }
  virtual void CopySelection() = 0;
  virtual void DeleteSelection() = 0;
  virtual void NotifyCreated() = 0;
  virtual void PasteFromClipboard() = 0;
  virtual bool IsSelected(TControl* Control) = 0;
  virtual void SetSelection(TComponentList* List) = 0;
  virtual void GetSelection(TStrings* Names) = 0;
  virtual void SelectAll() = 0;
  // Makes a component of Class on the designed form under Parent, with the
  // given corners (all -1: the class's default place and size) and a name of
  // the designer's; nil when the designer makes none.
  virtual TComponent* CreateComponent(TClass Class, TComponent* Parent, int X1, int Y1, int X2, int Y2) {
    return nullptr;
  }
  // Makes Instance the single selected component (nil: none).
  virtual void SelectComponent(TObject* Instance) {}

  void SetGridX(int32_t V);
  void SetGridY(int32_t V);
  void SetSnapToGrid(bool V);
  void SetShowGrid(bool V);
  // Nearest grid point plus one pixel each way, while snapping.
  void AlignToGrid(TPoint& P) const;
  void NewSelectionList();
  TCustomForm* GetLinkedForm(int Index) const { return static_cast<TCustomForm*>(FLinkedForms->Get(Index)); }
  int LinkedFormCount() const { return FLinkedForms->Count(); }
  void SetCurrentControlNotify(TControl* Control, bool Value);
  void DoControlNotify(TControl* Control);
  // Handlers called on every Modified notification, and when the designer is
  // destroyed. A handler already listed is refused.
  virtual bool AddModifiedNotify(TDesignerModifiedEvent Handler);
  virtual bool RemoveModifiedNotify(TDesignerModifiedEvent Handler);
  virtual bool AddDestroyNotify(TDesignerDestroyEvent Handler);
  virtual bool RemoveDestroyNotify(TDesignerDestroyEvent Handler);

  TDesignOperation DesignOperations{doAdd, doDelete, doPaste, doPopUpMenu};
  int32_t GridX = 8, GridY = 8;
  bool SnapToGrid = false, ShowGrid = false, ShowComponentCaption = false;
  TRTIObjInspector* ObjInspector = nullptr;
  TDesignerQueryEvent OnCanSelect, OnCanRename, OnCanDelete, OnCanModify;
  TDesignerComponentEvent OnComponentInserted, OnComponentDeleted;
  TNotifyEvent OnChange, OnModified;
  TCurrentControlEvent OnCurrentControlChange;
  TDesignerComponentEvent OnControlNotify;
  TControl* CurrentControl() const { return FCurrentControl; }
  TComponentList* SelectionList() const { return FSelectionList; }

 protected:
  TCustomForm* FForm = nullptr;
  bool FModified = false;
  TList* FLinkedForms;
  TControl* FCurrentControl = nullptr;
  TComponentList* FSelectionList = nullptr;
  TList* FModifiedNotifiers = nullptr;
  TList* FDestroyNotifiers = nullptr;
  friend void LinkDesignerForm(TRTIDesigner*, TCustomForm*, bool);
};
void LinkDesignerForm(TRTIDesigner* Designer, TCustomForm* Form, bool Link);

// ---- The object inspector ----
class TRTIObjInspector : public TComponent {
  QX_CLASS(TRTIObjInspector, TComponent)
  explicit TRTIObjInspector(TComponent* AOwner) : TComponent(AOwner) {}
  virtual TComponentList* GetSelection() = 0;
  virtual void SetSelection(TComponentList* List) = 0;
  virtual void SetVisible(bool Value) = 0;
  virtual bool GetVisible() = 0;
  virtual void Refresh() = 0;
  virtual void UpdateValues() = 0;
  // Leaves components of these classes (and their descendants) out of the
  // inspector's component list.
  virtual void AddToObjectList(const std::vector<TClass>& Classes) = 0;
};

// The object inspector's update hook: the inspector sets it when it starts and takes it away when
// it goes; calling it makes the inspector read and paint its values again (a component that
// changed its own properties calls it). Without an inspector it does nothing.
void InspectorUpdateHook();
void SetInspectorUpdateHook(std::function<void()> Hook);

// ---- The system window ----
class TRTISystem : public TComponent {
  QX_CLASS(TRTISystem, TComponent)
  explicit TRTISystem(TComponent* AOwner) : TComponent(AOwner) {}
  virtual TMainMenu* GetMenu() = 0;
  virtual void SetActive(bool Value) = 0;
  virtual void SetMenu(TMainMenu* Menu) = 0;
  virtual void SetShowForm(bool Value) {
    if (Value != ShowForm) ShowForm = Value;
  }
  virtual void SetAutoScrHide(bool Value) {
    if (Value != AutoScrHide) AutoScrHide = Value;
  }
  virtual void AddToPalette(const std::string& PageName, TClass ComponentClass, const std::string& Hint) = 0;
  bool ShowForm = false, AutoScrHide = false;
  TNotifyEvent OnClose;
};

// ---- The builder: owns controller, system window and inspector ----
class TRTIBuilder : public TComponent {
  QX_CLASS(TRTIBuilder, TComponent)
  explicit TRTIBuilder(TComponent* AOwner);
  ~TRTIBuilder() override;
  virtual TRTIController* GetController() = 0;
  virtual TRTISystem* GetSystem() = 0;
  virtual void SaveForm(TCustomForm* Form) = 0;
  virtual TStateChangeType GetState() = 0;
  virtual void SetState(TStateChangeType State) = 0;
  virtual TRTIObjInspector* GetObjInspector() = 0;

  // Bound by the implementation to the controller's state-changing query and
  // to the designers' close query.
  void DoStateChanging(TStateChangeType OldState, TStateChangeType NewState, bool& CanChange);
  void DoFormClose(TCustomForm* Form, bool& CanClose);
  bool IsFormModified(TCustomForm* Form);
  virtual int AskSaveForm(TCustomForm* Form, bool ForMain);

  int32_t DefGridX = 8, DefGridY = 8;
  bool DefSnap = true, DefShowGrid = true, DefShowComponentCaption = true;
  TDesignOperation DefDesignOperation{doAdd, doDelete, doPaste, doPopUpMenu, doGroup};
  bool ShowWaitDialog = false, ShowObjInspector = false;
  TCloseQueryEvent OnFormClose;
  TNotifyEvent OnAssignDesigner;
  TAssignQueryDesignerProc OnAssignQueryDesigner;
  TNotifyEvent OnEnterDesign, OnEnteringDesign, OnEnterRun, OnEnteringRun;
  TSaveQueryEvent OnFormSaveQuery;
  TStateChangingProc OnStateChanging;

 private:
  void SaveQuery(TCustomForm* Form, bool& Allow);
};

// ---- The design surface of a non-form root ----
class TRTIDataModuleForm : public TForm {
  QX_CLASS(TRTIDataModuleForm, TForm)
  explicit TRTIDataModuleForm(TComponent* AOwner) : TForm(AOwner, 0) {}
  TComponent* DesignedRoot() const { return FDesignedRoot; }
  virtual void SetDesignedRoot(TComponent* Component) { FDesignedRoot = Component; }

 protected:
  TComponent* FDesignedRoot = nullptr;
};

// ---- Global state and hooks ----
// The first builder made; cleared when it is destroyed.
TRTIBuilder* CurrentBuilder();
// Store file of the kit: folder + name ("Framix.RBD" beside the program until
// set); the previous full name (folder) is answered, an empty argument
// changes nothing.
std::string GetSetStoreFile(const std::string& NewName);
std::string GetSetStoreFolder(const std::string& NewFolder);
bool StoreWriteStream(const std::string& Name, char Kind, TStream* Stream);
bool StoreReadStream(const std::string& Name, char Kind, TStream* Stream);
bool StoreRecordExists(const std::string& Name, char Kind);
bool StoreDeleteRecord(const std::string& Name, char Kind);

struct TKitHooks {
  // Names of a form's components that stay hidden while it is designed.
  std::function<void(TCustomForm* Form, TStrings* Names)> DesignHiddenNames;
  std::function<void(TCustomForm* Form)> SaveForm;
  std::function<TClass()> SelectedPaletteClass;
};
TKitHooks& KitHooks();

TRTIObjInspector* GetObjInspector();
TRTISystem* GetRTSystem();
// The designer of the first visible designed form; shows "No designed Form!"
// and answers nil when there is none.
TRTIDesigner* GetActiveDesigner();
TRTIDesigner* DesignerOf(const TCustomForm* Form);
TMenuItem* FindSystemMenuItem(TRTISystem* System, const std::string& Name);
TCustomForm* DesignForm(TRTIController* Controller, TComponent* Component);
TComponent* GetDesignedRoot(TComponent* X);

// ---- Free routines of the kit ----
void UniqueComponentName(TComponent* Root, const std::string& Base, std::string& Name);
void UniqueComponentNameFrom(TComponent* Root, const std::string& Base, int Start, std::string& Name);
// Creates ComponentClass with Owner, or finds the class by name among the
// published field classes of Owner's class chain, then the registered classes
// (raising for an unknown name), and creates it with Owner2.
TComponent* CreateComponentOfClass(TComponent* Owner, const std::string& ClassName, TClass ComponentClass,
                                   TComponent* Owner2);
// P2.X below -100: no position given.
TComponent* CreateDesignComponent(TClass ComponentClass, const std::string& Name, TComponent* Owner, TPoint P1,
                                  TPoint P2, TWinControl* Parent);
void LongToPoint(int32_t V, TPoint& P);
int32_t PointToLong(const TPoint& P);
bool AcceptsControls(TControl* Control);
void SetComponentDesigning(TComponent* Component, bool Value);

// Walks over snapshots; a form or module gone before its turn is skipped.
using TFormPredicate = std::function<bool(TCustomForm* Form, bool& Continue)>;
TCustomForm* ForEachForm(const TFormPredicate& Predicate);
using TModulePredicate = std::function<bool(TDataModule* Module, bool& Continue)>;
TDataModule* ForEachDataModule(const TModulePredicate& Predicate);
using TIndexPredicate = std::function<bool(int Index, bool& Continue)>;
int ForEachStringsItem(TStrings* List, const TIndexPredicate& Predicate, bool Backwards);
int ForEachListItem(TList* List, const TIndexPredicate& Predicate, bool Backwards);
void FreeStringsObjects(TStrings* List);
void FreeListObjects(TList* List);
TCustomForm* FindFormByClassName(const std::string& Name);
TClass FindComponentClass(const std::string& Name);
void CutToken(std::string& S, const std::string& Delimiters, std::string& Token);

// Classes registered without an icon: their components get no container.
void RegisterDesignClasses(std::initializer_list<TClass> Classes);
TClass FindRegisteredBaseClass(TClass ComponentClass);

// Bitmap resources of the program: "$" + class name in capitals, by name.
void RegisterGlyphResource(const std::string& Name, const TBitmap& Bitmap);
bool LoadComponentGlyph(std::string& Name, const std::string& DefaultName, TBitmap* Bitmap);

} // namespace qxfw
