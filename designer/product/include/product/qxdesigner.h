// QX20's designer of its designed forms (TQXCustomDesigner over the kit's
// TRTDesigner, TQXDesigner registered for TQXForm): the product's message
// filter, the select, delete, insert and modify queries, what a component
// keeps beside its image ("Visible", "Layer", "QxLocked"), creation and
// deletion by call, read-only forms of a multi-user project, the save
// question on close, the layer state while a form is designed and the two
// title-bar buttons; and the free routines other units reach the designed
// forms through (SetFormModified, WriteFormSection, the hook lists, the
// extras switch).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "forms/qxforms.h"
#include "kit/rtdesign.h"

namespace qxfw {
class TQXEnvironment;
}
namespace qxkit {
class TCaptionBoard;
class TCaptionButton;
} // namespace qxkit

namespace qxproduct {

class TQXCustomDesigner;

// The designer kit's query and notification events the product designer
// takes over; an owner may set the outer event of the same name, which is
// asked first.
using qxfw::TDesignerComponentEvent;
using qxfw::TDesignerQueryEvent;
using qxkit::TDesignComponentEvent;
using qxkit::TDesignMouseDownEvent;
using qxkit::TDesignMouseMoveEvent;
using qxkit::TDesignMouseUpEvent;
using qxkit::TDesignPointEvent;
using qxkit::TInsertQueryEvent;

// What the layer unit and the layer manager do for a designer. The layer
// unit installs these at start; without them every layer is shown.
struct TLayerHooks {
  // The visibility rule: shows the current and the locked layers (all with
  // Lock All Layers) and hides the controls of the others.
  std::function<void(TQXCustomDesigner* Designer)> ApplyVisibilityRule;
  // The first title-bar button's click: the layer pick list.
  std::function<void(TQXCustomDesigner* Designer)> ShowPickList;
  // The layer manager: point it at the designer (made on first use), or
  // empty it when the designer has no layers.
  std::function<void(TQXCustomDesigner* Designer)> ManagerShow;
  // The layer manager lets go of the designer and hides.
  std::function<void(TQXCustomDesigner* Designer)> ManagerRelease;
  // The layer manager refills its rows (the form was resized).
  std::function<void(TQXCustomDesigner* Designer)> ManagerRefill;
  // The layer manager selects the current layer's row.
  std::function<void(TQXCustomDesigner* Designer)> ManagerCurrentChanged;
  // The layer manager redraws one layer's picture.
  std::function<void(TQXCustomDesigner* Designer, int Layer)> ManagerRedraw;
  // The inspector's "Layer" written for the selected components (a batch).
  std::function<void(TQXCustomDesigner* Designer, const std::vector<TComponent*>& Components, int Layer)>
      SetComponentsLayer;
  // Whether the layer manager shows this designer now.
  std::function<bool(TQXCustomDesigner* Designer)> ManagerShows;
};
TLayerHooks& LayerHooks();

// The field drop of a data-set field list onto a designed control; installed
// by the field-drop unit (CM_DRAG: answers whether the drop was taken).
using TFieldDropHook = std::function<bool(TQXCustomDesigner* Designer, TControl* Target, TMessage& Message)>;
TFieldDropHook& FieldDropHook();

// The database container window of a form; installed by the database module
// unit.
using TDatabaseModuleHook = std::function<void(qxforms::TQXCustomForm* Form)>;
TDatabaseModuleHook& DatabaseModuleHook();

class TQXCustomDesigner : public qxkit::TRTDesigner {
  QX_CLASS(TQXCustomDesigner, qxkit::TRTDesigner)
  TQXCustomDesigner();
  ~TQXCustomDesigner() override;

  // ---- The kit's operations, with what the product adds ----
  bool IsDesignMsg(TControl* Sender, TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  TComponent* CreateComponent(TClass Class, TComponent* Parent, int Left, int Top, int Width, int Height) override;
  void SetForm(TCustomForm* Form) override;
  // The kit's design information, then the product's own lock list.
  void NotifyCreated() override;
  void SetShowComponentCaption(bool Value) override;
  void SetModified(bool Value) override;
  void CopySelection() override;
  // The kit's paste with the paste switch on for its length, however it is asked for.
  TComponent* PasteComponents() override;
  void HandleFormClose(TMessage& Message, TCustomForm* Form) override;
  void WriteComponentExtra(TComponent* Component, TStream* Stream) override;
  void ReadComponentExtra(TComponent* Component, TStream* Stream) override;

  // ---- Bound to the kit's events ----
  virtual void CanSelectComponent(TComponent* Component, bool& Allow);
  virtual void CanDeleteComponent(TComponent* Component, bool& Allow);
  virtual void ComponentDeleted(TComponent* Component);
  virtual void CanInsertComponent(TComponent* Parent, const std::string& ClassName, bool& Allow);
  virtual void ComponentInserted(TComponent* Component);
  virtual void BeginMoveComponent(TComponent* Control, TPoint P);
  virtual void MoveComponent(TComponent* Control, TPoint P);
  virtual void EndMoveComponent(TComponent* Control);
  virtual void BeginSizeComponent(TComponent* Control, TPoint P);
  virtual void SizeComponent(TComponent* Control, TPoint P);
  virtual void EndSizeComponent(TComponent* Control, TPoint P);
  virtual void CanModifyComponent(TComponent* Component, bool& Allow);
  virtual void DesignMouseDown(TComponent* Component, int Button, TShiftState Shift, int X, int Y, bool& Allow);
  virtual void DesignMouseMove(TComponent* Component, TShiftState Shift, int X, int Y);
  virtual void DesignMouseUp(TComponent* Component, int Button, TShiftState Shift, int X, int Y);
  virtual void FormResize(TObject* Sender);
  virtual void FormActivate(TObject* Sender);
  virtual void FormStateChanged(uint16_t Phase, uint8_t OldState, uint8_t NewState);
  // False for designers of forms without layers (reports).
  virtual bool LayersEnabled() { return true; }
  // CM_DRAG: the field drop's answer.
  virtual bool DropDataSetFields(TControl* Target, TMessage& Message);
  // Grid and caption settings of the environment (nil: the one environment).
  virtual void ApplyEnvironment(qxfw::TQXEnvironment* Environment);
  // Fills the kit's lock list for the form's state.
  virtual void ApplyLockState();
  // Called when the form goes back to run; nothing here.
  virtual void DesignEnded() {}

  // ---- Used by other units ----
  // Deletes one component the designed form owns.
  void DeleteComponent(TComponent* Component);
  // The first selected component, or the designed form.
  TComponent* GetSelectedComponent();
  void SelectAllComponents();
  // The layer pick list and the database container window.
  void ShowLayerPickList();
  void ShowDatabaseModule();
  // CurrentLayer := Index; caption renewed; the layer manager told.
  void SetCurrentLayer(int Index);
  // The form's caption: BaseCaption + " <" + current layer's name + ">".
  void RenewCaption();
  int LayerCount() const { return int(LayerNames.size()); }
  // The stored layer of a component ("Layer", 0 when none).
  int ComponentLayer(TComponent* Component);
  void WriteComponentLayer(TComponent* Component, int Layer);
  // "#LayerName", "#LayerLockList", "#LayerLockAll" of the form.
  void WriteLayerNames();
  void WriteLayerLocks();
  bool LayerShown(int Layer) const {
    return Layer >= 0 && Layer < int(LayerVisible.size()) && LayerVisible[size_t(Layer)];
  }

  qxforms::TQXCustomForm* DesignedForm = nullptr;
  bool FirstAttach = true;
  TPoint ClickPoint;
  bool LayersActive = false;
  int32_t LayerUpdateCount = 0;
  int32_t CurrentLayer = 0;
  std::string BaseCaption;
  char FormKind = 'U';
  TNotifyEvent SavedOnResize, SavedOnActivate;
  qxforms::TQXStateChangeHook SavedOnStateChange;
  TComponent* DeletingComponent = nullptr;
  TControl* DeletingTopControl = nullptr;
  bool ContainerCaptions = false;
  TComponent* PastedComponent = nullptr;
  qxkit::TCaptionBoard* CaptionBoard = nullptr;
  qxkit::TCaptionButton* LayerButton = nullptr;
  qxkit::TCaptionButton* DatabaseButton = nullptr;
  TCustomForm* LayerPickList = nullptr;
  std::vector<bool> LayerVisible;
  std::vector<std::string> LayerNames;
  std::vector<bool> LayerLocked;
  bool LockAllLayers = false;

  TDesignerQueryEvent OuterSelectQuery, OuterDeleteQuery, OuterModifyQuery;
  TDesignerComponentEvent OuterComponentRemoved, OuterComponentInserted, OuterControlNotify;
  TInsertQueryEvent OuterInsertQuery;
  TDesignPointEvent OuterBeginMove, OuterMoving, OuterBeginSize, OuterSizing, OuterEndSize;
  TDesignComponentEvent OuterEndMove;
  TDesignMouseDownEvent OuterDesignMouseDown;
  TDesignMouseMoveEvent OuterDesignMouseMove;
  TDesignMouseUpEvent OuterDesignMouseUp;

 private:
  void ControlNotifyRelay(TComponent* Control);
  void EnterDesign();
  void LeaveDesign();
  void HideContainerOf(TComponent* Component);
  void LayerButtonClick(TObject* Sender);
  void DatabaseButtonClick(TObject* Sender);
  void RedrawLayerOf(TControl* Control);
  void PaintGlyph(qxkit::TCaptionBoard* Board, int Index, qxkit::TCaptionButton* Button);
};

// The designer of the product's ordinary form class TQXForm.
class TQXDesigner : public TQXCustomDesigner {
  QX_CLASS(TQXDesigner, TQXCustomDesigner)
  TQXDesigner() = default;
};

// The designer factory: the designer class registered for the form's class
// (up to, not including, TForm), made and attached; nil when none.
qxfw::TRTIDesigner* MakeProductDesigner(TCustomForm* Form);

// The product designer of a form; nil when it has none.
TQXCustomDesigner* ProductDesignerOf(TCustomForm* Form);

// Marks the open designed form of that store name and kind as changed
// (not a read-only one; global forms always).
void SetFormModified(const std::string& StoreName, char Kind);
// Writes one tagged section into the store record of that open designed form.
bool WriteFormSection(const std::string& StoreName, char Kind, const std::string& Tag, TStream* Stream);

// Asked first by every product designer's filter (form, control, message);
// true ends the filter.
using TDesignerMessageHook = bool (*)(TCustomForm* Form, TControl* Control, TMessage& Message);
void RegisterDesignerMessageHook(TDesignerMessageHook Hook);
void UnregisterDesignerMessageHook(TDesignerMessageHook Hook);
// Called with every component allowed into a selection.
using TDesignerSelectHook = void (*)(TComponent* Component);
void RegisterDesignerSelectHook(TDesignerSelectHook Hook);
void UnregisterDesignerSelectHook(TDesignerSelectHook Hook);

// Off while the tab-order editor runs: field drops and the two title-bar
// buttons do nothing.
void SetDesignerExtrasEnabled(bool Flag);
bool DesignerExtrasEnabled();

// The first visible root form on the screen when it is a designed form; nil
// otherwise. The Edit commands act on it.
qxforms::TQXCustomForm* GetActiveDesignedForm();
// Its product designer; nil when none.
TQXCustomDesigner* GetActiveProductDesigner();
// The designer's selected components, in selection order.
std::vector<TComponent*> SelectedComponents(qxkit::TRTCustomDesigner* Designer);
// Raises 101/124 for a design container; else answers the component.
TComponent* CheckNotContainer(TComponent* Component);
// The outermost parent below the form, or the control on the form itself.
TControl* TopControlOf(TControl* Control);

// The environment-change procedure: every product designer on the screen
// takes the environment's grid and caption settings.
void ApplyEnvironmentToDesigners(qxfw::TQXEnvironment* Environment);

// The temporary name an unnamed component is deleted by.
constexpr const char* kDeleteName = "_QX_Delete_Component__QX_20_";

} // namespace qxproduct
