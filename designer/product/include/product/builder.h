// The product's builder (unit VBuilder): the designer kit's central component
// as QX20 uses it. It attaches the system bar and the inspector wrappers when
// the kit makes their windows, lets the product veto the system window's short
// cuts, and offers the system hub the entries through which the rest of the
// system designs a form and switches the state. The main window reaches all
// three through the shell's designer link, which this unit supplies.
#pragma once

#include <functional>

#include "kit/rtmain.h"
#include "shell/mainwindow.h"

namespace qxproduct {

class TQXSystem;
class TQXObjInspector;

class TQXBuilder : public qxkit::TFramix {
  QX_CLASS(TQXBuilder, qxkit::TFramix)
  // A second builder ends its construction silently (EAbort).
  explicit TQXBuilder(TComponent* AOwner);
  ~TQXBuilder() override;

  bool CanHandleSystemShortCut(TMessage& Message) override;
  // The key of an application key message as one 16-bit value: the key code's
  // low byte, plus 0x2000 with Shift, 0x4000 with Ctrl, 0x8000 with Alt.
  static uint16_t SystemShortCutValue(const TMessage& Message);

  bool SystemShortCutsEnabled = true;
  // The product's own events (the kit's of the same names are the builder's handlers).
  TNotifyEvent OnObjInspectorCreate;
  TNotifyEvent OnSystemCreate;
  qxfw::TAssignQueryDesignerProc OnAssignQueryDesigner;
  TNotifyEvent OnAssignDesigner;
  qxshell::TSystemShortCutQuery OnSystemShortCut;

 private:
  void InspectorMade(TObject* Sender);
  void SystemMade(TObject* Sender);
  void QueryDesign(TComponent* Component, bool& Accept);
  void DesignerAssigned(TObject* Sender);
};

// The one TQXBuilder; nil when none exists.
TQXBuilder* CurrentQXBuilder();

// The hub's builder entries.
// Designs the form through the builder's controller (nothing without them, or
// while the controller is not in design state, or when it has a designer).
void DesignFormThroughBuilder(TComponent* Form);
// The controller switches; true when the builder's state is then State.
bool SetBuilderState(uint8_t State);
void AddBuilderRoot(TComponent* Component);
void EnableSystemShortCuts(bool On);

// What the main window uses of the builder, system bar and inspector. The
// three components are made with it (with the main window's settings for
// them) and freed with it.
class TQXDesignerLink : public TObject, public qxshell::IQXDesignerLink {
 public:
  TQXDesignerLink();
  ~TQXDesignerLink() override;
  void AddRootComponent(TComponent* Component) override;
  TCustomForm* GetSystemForm() override;
  void ApplyEnvironment(TCustomForm* Form) override;
  TWinControl* TabOrderControl() override;
  bool GetSelection(TCustomForm* Form, TComponentList* List) override;
  void RefreshInspector() override;

  TQXBuilder* QXBuilder1 = nullptr;
  TQXSystem* QXSystem1 = nullptr;
  TQXObjInspector* QXObjInspector1 = nullptr;

 private:
  void FormClose(TObject* Sender, bool& CanClose);
  void FormSaveQuery(TComponent* Component, qxfw::TSaveOption& Option);
  void AssignQueryDesigner(TComponent* Component, bool& CanAssign);
  void AssignDesigner(TObject* Sender);
  void SystemShortCut(TObject* Sender, TShortCut ShortCut, bool& IsSystemShortCut);
};

} // namespace qxproduct
