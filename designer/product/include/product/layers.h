// Layers of a designed form: every component belongs to one named layer (its
// additional property "Layer"); while the form is designed only the current
// layer, the locked layers, or all of them under "Lock All Layers" are shown.
// The product designer keeps the layer state (names, current layer, shown and
// locked layers) and sets it up on entering design; TQXLayers holds the
// operations on it for one designer and fills the designer's layer hooks.
// TQXLaySimpleForm is the small pick list the first title-bar button opens.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/buttons.h"  // platform/ui
#include "ui/forms.h"    // platform/ui
#include "ui/stdctrls.h" // platform/ui

namespace qxproduct {

class TQXCustomDesigner;
class TQXLaySimpleForm;

// "Layer " and the smallest whole number from 1 that no name uses (case ignored).
std::string NextLayerName(const std::vector<std::string>& Names);

class TQXLayers {
 public:
  explicit TQXLayers(TQXCustomDesigner* Designer);
  ~TQXLayers();
  TQXLayers(const TQXLayers&) = delete;
  TQXLayers& operator=(const TQXLayers&) = delete;

  TQXCustomDesigner* Designer() const { return FDesigner; }
  // The designed form (nil before the designer has one).
  TCustomForm* Form() const;
  // The form's store name as the layer manager shows it.
  std::string FormStoreName() const;

  // The designer's layer state.
  int32_t& CurrentLayer;
  std::vector<std::string>& LayerNames;
  std::vector<bool>& LayerVisible;
  std::vector<bool>& LayerLocked;
  bool& LockAllLayers;
  int32_t& LayerUpdateCount;
  bool& ContainerCaptions;

  int LayerCount() const { return int(LayerNames.size()); }
  bool ValidLayer(int Index) const { return Index >= 0 && Index < LayerCount(); }
  bool LayerShown(int Index) const { return ValidLayer(Index) && LayerVisible[size_t(Index)]; }
  int ComponentLayer(TComponent* Component);

  // Shows the current and the locked layers (every layer under Lock All
  // Layers) and hides the others: on entering design, between design and
  // move, and when Lock All Layers is switched off.
  void ApplyVisibilityRule();
  void SetCurrentLayer(int Index);
  // Index -1 re-applies every layer's visibility to the controls.
  void SetLayerVisible(int Index, bool Show);
  void AddLayer(const std::string& Name);
  void DeleteLayer(int Index);
  void SetComponentLayer(TComponent* Component, int Index);
  // The inspector's "Layer" written for a selection: one batch.
  void SetComponentsLayer(const std::vector<TComponent*>& Components, int Index);
  void BeginLayerUpdate();
  void EndLayerUpdate();
  // The first title-bar button: opens the pick list under it, or closes the open one.
  void ShowLayerPickList();
  TQXLaySimpleForm* PickList() const;
  void WriteLayerLocks();
  // Reads the selection, empties it and sets it again (handles and inspector follow).
  void RefreshSelection();
  // Called by the pick list when it goes.
  void PickListGone(TQXLaySimpleForm* PickList);

 private:
  void ShowInDesigner(TControl* Control, bool Show);
  void ShowNested(TWinControl* Parent);
  void ShowContainerCaptions();
  TQXCustomDesigner* FDesigner;
};

// The layer state of a product designer, made on first use and dropped with
// the designer.
TQXLayers* LayersOf(TQXCustomDesigner* Designer);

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
  // Hides and frees itself after the message in hand.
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
