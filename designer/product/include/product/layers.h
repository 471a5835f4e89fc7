// Layers of a designed form: every component belongs to one named layer (its
// additional property "Layer"); while the form is designed only the current
// layer, the locked layers, or all of them under "Lock All Layers" are shown.
// TQXLayers holds the layer state of one form's designer and its operations;
// the product designer owns one and calls EnterDesign and LeaveDesign as the
// form switches between run and design. TQXLaySimpleForm is the small pick
// list the first title-bar button opens.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "rtl/variants.h"
#include "ui/buttons.h"  // platform/ui
#include "ui/forms.h"    // platform/ui
#include "ui/stdctrls.h" // platform/ui

namespace qxkit {
class TRTCustomDesigner;
}
namespace qxfw {
class TNewRootForm;
}

namespace qxproduct {

class TQXLaySimpleForm;

constexpr const char* kMainLayerName = "Main Layer";

// "Layer " and the smallest whole number from 1 that no name uses (case ignored).
std::string NextLayerName(const std::vector<std::string>& Names);

// The stored layer of a component of the form (0 when none is stored). Reading
// creates the entry with the store's default.
int32_t ReadComponentLayer(TCustomForm* Form, TComponent* Component);
void WriteComponentLayer(TCustomForm* Form, TComponent* Component, int32_t Layer);

// Where a layer state keeps its values: its own, or fields of the designer
// that holds the state (the product designer keeps them as its own fields).
struct TQXLayerFields {
  int32_t* CurrentLayer;
  std::vector<std::string>* LayerNames;
  std::vector<bool>* LayerVisible;
  std::vector<bool>* LayerLocked;
  bool* LockAllLayers;
  int32_t* LayerUpdateCount;
  std::string* BaseCaption;
  bool* ContainerCaptions;
};

class TQXLayers {
 public:
  explicit TQXLayers(qxkit::TRTCustomDesigner* Designer);
  TQXLayers(qxkit::TRTCustomDesigner* Designer, const TQXLayerFields& Fields);
  ~TQXLayers();
  TQXLayers(const TQXLayers&) = delete;
  TQXLayers& operator=(const TQXLayers&) = delete;

  qxkit::TRTCustomDesigner* Designer() const { return FDesigner; }
  // The designed form (nil before the designer has one).
  TCustomForm* Form() const;
  // The form's store name as the layer manager shows it.
  std::string FormStoreName() const;

  int32_t& CurrentLayer;
  std::vector<std::string>& LayerNames;
  std::vector<bool>& LayerVisible;
  std::vector<bool>& LayerLocked;
  bool& LockAllLayers;
  int32_t& LayerUpdateCount;
  std::string& BaseCaption;
  // The kit's show-component-caption setting, copied by the designer.
  bool& ContainerCaptions;
  // Between EnterDesign and LeaveDesign.
  bool Active = false;
  TQXLaySimpleForm* LayerPickList = nullptr;
  // The designer extras switch (the tab-order editor turns it off); unset: on.
  std::function<bool()> ExtrasEnabled;

  int LayerCount() const { return int(LayerNames.size()); }
  bool ValidLayer(int Index) const { return Index >= 0 && Index < LayerCount(); }

  // Entering design or move from run: the base caption from the form, the
  // names from the store (else one "Main Layer"), the locks reset and written
  // on the first attach of a form object and read otherwise, layer 0 current
  // and the visibility rule (every layer under Lock All Layers).
  void EnterDesign(bool FirstAttach);
  // Back to run: the pick list goes, the layer manager lets go of the form,
  // and unless the form is being destroyed its caption is the base caption.
  void LeaveDesign();
  // Between design and move: the visibility rule again.
  void ApplyVisibilityRule();

  void RenewCaption();
  void SetCurrentLayer(int Index);
  // Index -1 re-applies every layer's visibility to the controls.
  void SetLayerVisible(int Index, bool Show);
  void AddLayer(const std::string& Name);
  void DeleteLayer(int Index);
  void SetComponentLayer(TComponent* Component, int Index);
  void BeginLayerUpdate();
  void EndLayerUpdate();
  // The first title-bar button: opens the pick list, or closes the open one.
  void ShowLayerPickList(TControl* Button);
  // The layer whose visibility counts for a control: that of its outermost
  // control below the form (the component's, for a container).
  int LayerOfControl(TControl* Control);
  bool LayerShown(int Index) const { return ValidLayer(Index) && LayerVisible[size_t(Index)]; }
  void WriteLayerNames();
  void WriteLayerLocks();
  void WriteLockAll();
  // Reads the selection, empties it and sets it again (handles and inspector follow).
  void RefreshSelection();
  // Called by the pick list when it goes.
  void PickListGone(TQXLaySimpleForm* PickList);

 private:
  struct TOwnFields {
    int32_t CurrentLayer = 0;
    std::vector<std::string> LayerNames;
    std::vector<bool> LayerVisible;
    std::vector<bool> LayerLocked;
    bool LockAllLayers = false;
    int32_t LayerUpdateCount = 0;
    std::string BaseCaption;
    bool ContainerCaptions = false;
  };
  void ShowInDesigner(TControl* Control, bool Show);
  void ShowNested(TWinControl* Parent);
  void ShowContainerCaptions();
  qxkit::TRTCustomDesigner* FDesigner;
  TOwnFields FOwn;
};

// The layer state of a designer (nil when it has none).
TQXLayers* LayersOf(qxkit::TRTCustomDesigner* Designer);

// The additional property "Layer" as the inspector reads and writes it for a
// selection (register with the forms' virtual properties).
void ReadLayerProperty(const std::vector<TComponent*>& Components, const std::string& Name, const std::string& Path,
                       Variant& Value);
void WriteLayerProperty(const std::vector<TComponent*>& Components, const std::string& Name, const std::string& Path,
                        const Variant& Value);

// The layer pick list: a borderless pop-up that stays on top, the layer names
// in a list (4 to 8 rows), Add and Cancel.
class TQXLaySimpleForm : public TForm {
  QX_CLASS(TQXLaySimpleForm, TForm)
  explicit TQXLaySimpleForm(TComponent* AOwner);
  ~TQXLaySimpleForm() override;

  TListBox* ListBox1 = nullptr;
  TBitBtn* AddBtn = nullptr;
  TBitBtn* CancelBtn = nullptr;
  TQXLayers* Designer = nullptr;

  void SetUp(TQXLayers* Layers, TPoint P);
  // Closes and frees itself after the message in hand.
  void ReleasePickList();

 protected:
  void WndProc(TMessage& Message) override;

 private:
  void ListClick(TObject* Sender);
  void AddClick(TObject* Sender);
  void CancelClick(TObject* Sender);
  void FormDeactivate(TObject* Sender);
  bool FReleasing = false;
};

} // namespace qxproduct
