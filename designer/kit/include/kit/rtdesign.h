// The kit's designer of one form in design state: the message filter, mouse
// and keyboard handling, the selection shown in the inspector, the handler
// lists, the form-designer interface (names, methods), and insertion, delete,
// cut, copy and paste over the component clipboard.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/controls.h" // platform/ui
#include "ui/menus.h"    // platform/ui
#include "qxfw/rtcontainer.h"
#include "qxfw/rtintf.h"
#include "kit/move.h"

class TComponentEditor;
class TComponentList;

namespace qxkit {

using qxfw::TRTIDesigner;

QX_EVENT(TInsertQueryEvent, void(TComponent* Parent, const std::string& ClassName, bool& Allow));
QX_EVENT(TDesignMouseDownEvent, void(TComponent* Component, int Button, TShiftState Shift, int X, int Y, bool& Allow));
QX_EVENT(TDesignMouseMoveEvent, void(TComponent* Component, TShiftState Shift, int X, int Y));
QX_EVENT(TDesignMouseUpEvent, void(TComponent* Component, int Button, TShiftState Shift, int X, int Y));
QX_EVENT(TDesignPointEvent, void(TComponent* Component, TPoint P));
QX_EVENT(TDesignComponentEvent, void(TComponent* Component));
QX_EVENT(TDesignPopupEvent, void(TPopupMenu* Menu));
QX_EVENT(TFormCloseQueryEvent, void(TCustomForm* Form, bool& CanClose));
QX_EVENT(TDesignerNotifyEvent, void(TRTIDesigner* Designer));
// Close-query handlers of a designer.
QX_EVENT(TDesignerCloseQuery, void(TCustomForm* Form, bool& CanClose));

// State bits of a designer.
enum : uint8_t { dsAdding = 1, dsPasting = 2, dsInserting = 4 };

// A procedure that lists the further components that travel with a copied one.
using TDesignerCopyHook = void (*)(TComponent* Component, std::vector<TComponent*>& List);
void RegisterDesignerCopyHook(TDesignerCopyHook Hook);
void UnRegisterDesignerCopyHook(TDesignerCopyHook Hook);
const std::vector<TDesignerCopyHook>& DesignerCopyHooks();
// The class chosen on the component palette (nil: none). Installed by the
// system window's menu unit; the harness sets its own.
using TPaletteClassHook = std::function<TClass()>;
void SetPaletteClassHook(TPaletteClassHook Hook);
bool PaletteClassHookSet();
TClass PaletteClass();

class TRTCustomDesigner : public TRTIDesigner {
  QX_CLASS(TRTCustomDesigner, TRTIDesigner)
  TRTCustomDesigner();
  ~TRTCustomDesigner() override;

  // ---- The form-designer interface ----
  bool IsDesignMsg(TControl* Sender, TMessage& Message) override;
  void Modified() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void PaintGrid() override;
  virtual void* CreateMethod(const std::string& Name);
  virtual std::string GetMethodName(const TMethod& Method);
  virtual void GetMethods(const std::function<void(const std::string&)>& Proc);
  virtual std::string GetPrivateDirectory();
  void GetSelections(TComponentList* List) override;
  virtual bool MethodExists(const std::string& Name);
  void SelectComponent(TObject* Instance) override;
  virtual void SetSelections(TComponentList* List);
  virtual std::string UniqueName(const std::string& BaseName);
  virtual void GetComponentNames(TClass Class, const std::function<void(const std::string&)>& Proc);
  virtual TComponent* GetComponent(const std::string& Name);
  virtual std::string GetComponentName(TComponent* Component);
  virtual std::string GetObjectName(TObject* Instance);
  TComponent* CreateComponent(TClass Class, TComponent* Parent, int X1, int Y1, int X2, int Y2) override;
  virtual TComponent* GetRoot();

  // ---- The kit's operations ----
  void UpdateSelection(TObject* Sender) override;
  void SetForm(TCustomForm* Form) override;
  void SetShowComponentCaption(bool Value) override;
  void CopySelection() override;
  void DeleteSelection() override { DeleteSelection(false); }
  virtual void DeleteSelection(bool Cut);
  void NotifyCreated() override;
  void PasteFromClipboard() override { PasteComponents(); }
  // Answers the last component read (nil when none).
  virtual TComponent* PasteComponents();
  bool IsSelected(TControl* Control) override;
  void SetSelection(TComponentList* List) override { SetSelections(List); }
  void GetSelection(TStrings* Names) override;
  void SelectAll() override;
  virtual bool IsLocked(TComponent* Component);
  bool AddFormQuery(TDesignerCloseQuery Handler);
  bool RemoveFormQuery(TDesignerCloseQuery Handler);
  void SetLockedControls(const std::vector<TComponent*>& List);
  void GetLockedControls(TStrings* Names);
  virtual void HandleFormClose(TMessage& Message, TCustomForm* Form);
  virtual void WriteComponentExtra(TComponent* Component, TStream* Stream) {}
  virtual void ReadComponentExtra(TComponent* Component, TStream* Stream) {}
  void DeleteComponentByName(const std::string& Name);
  qxfw::TRTContainer* FindContainer(TComponent* Component);

  // The designable control of a control: itself when it is a form or the
  // designed root owns it, else its nearest such ancestor.
  TControl* DesignableControl(TControl* Control);
  // The component a control stands for (a container's component).
  static TComponent* ComponentOf(TComponent* C);
  TComponent* DesignedRoot();
  TComponent* InsertComponent(TClass Class, TControl* Parent, TPoint A, TPoint B);
  // The parent pasted controls of the class go to, from the current control.
  static TWinControl* PasteTarget(TControl* Current, const std::string& ClassName);
  // Makes the control the single one the inspector shows.
  void InspectSingle(TControl* Control);

  Tgroup* Group() const { return FGroup; }
  TControl* ClickedControl = nullptr;
  bool LeftPending = false;
  TClass InsertClass = nullptr;
  bool RightPending = false;
  int32_t MoveStartLeft = 0, MoveStartTop = 0;
  int32_t SizeStartWidth = 0, SizeStartHeight = 0;
  bool InspectorUpdates = true;
  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  TComponentEditor* ComponentEditor() const { return FComponentEditor.get(); }
  TPoint Anchor;
  uint8_t State = 0;
  bool CopiedExtras = false;
  std::vector<TComponent*> LockedControls;

  // Events (the framework's names where it has one for the role).
  TInsertQueryEvent OnInsertQuery;
  TDesignerNotifyEvent OnUpdateDesign;
  TDesignMouseDownEvent OnDesignMouseDown;
  TDesignMouseMoveEvent OnDesignMouseMove;
  TDesignMouseUpEvent OnDesignMouseUp;
  TDesignPopupEvent OnPopupMenu;
  TDesignPointEvent OnBeginMove, OnMoving;
  TDesignComponentEvent OnEndMove;
  TDesignPointEvent OnBeginSize, OnSizing, OnEndSize;
  TDesignerNotifyEvent OnGroupChange;

  void UpdateDesign() override;

 protected:
  void LeftPress(TControl* Control, TMessage& Message);
  void MouseMoveMsg(TControl* Control, TMessage& Message);
  void LeftRelease(TControl* Control, TMessage& Message);
  void DoubleClick(TControl* Control, TMessage& Message);
  void RightPress(TControl* Control, TMessage& Message);
  void RightRelease(TControl* Control, TMessage& Message);
  void KeyDown(TControl* Control, TMessage& Message);
  void Activate(TControl* Control, TMessage& Message);
  void MakeComponentEditor(TComponent* Component);
  void CopyOne(TControl* Control, bool First);
  void CopyWithHooks(TControl* Control, bool First);
  void AfterInsert(TComponent* Object);
  void ShowingChanged(TControl* Control);
  bool TakeQuery(TComponent* Component);

  // Bound to the group.
  void GroupSelectQuery(Tgroup* G, TControl* Control, bool& Allow);
  void GroupModifyQuery(Tgroup* G, TControl* Control, bool& Allow);
  void GroupAddDone(TAddObject* Band);
  void GroupSelectDone(TselectObjectList* Band);
  void GroupCurrentChanging(TControl* Control);
  void GroupCurrentChanged(TControl* Control);
  void GroupCountChange();
  void GroupBeginMove(TControl* Control, TPoint P);
  void GroupMoving(TControl* Control, TPoint P);
  void GroupEndMove(TControl* Control);
  void GroupBeginSize(TControl* Control, TPoint P);
  void GroupSizing(TControl* Control, TPoint P);
  void GroupEndSize(TControl* Control, TPoint P);
  void VerbClick(TObject* Sender);

  std::unique_ptr<TComponentEditor> FComponentEditor;
  TComponent* FEditorComponent = nullptr;
  Tgroup* FGroup = nullptr;
  TList* FCloseQueryHandlers = nullptr;
  TPopupMenu* FPopupMenu = nullptr;
};

class TRTDesigner : public TRTCustomDesigner {
  QX_CLASS(TRTDesigner, TRTCustomDesigner)
  TRTDesigner();
  ~TRTDesigner() override;
  TFormCloseQueryEvent OnFormCloseQuery;

 private:
  void OwnCloseQuery(TCustomForm* Form, bool& CanClose);
};

// Called with every designer right after the controller made it (the design
// information is applied here); installed at kit start.
using TDesignerCreatedHook = std::function<void(TRTCustomDesigner* Designer)>;
TDesignerCreatedHook& KitDesignerCreatedHook();

// The designers alive now, in creation order.
const std::vector<TRTCustomDesigner*>& LiveDesigners();
// Whether a class may be made on a designed form by a paste: controls and
// non-visual classes offered on the palette or registered as design classes.
bool IsDesignableClass(TClass Class);
// Classes put on the palette (pending or placed) are offered to designers.
void AddPaletteClass(TClass Class);

} // namespace qxkit
