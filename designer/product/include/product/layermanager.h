// The layer manager: one tool window for the whole program that shows the
// layers of the designed form activated last, one row per layer with its name,
// a small picture of the form drawing only that layer's controls (in one of six
// colours) and a key for locked layers; Add, Delete and "Lock All Layers".
// Its list is a TZubListBox (a list box that draws an item container beside
// each row's text and keeps a real editor control over the current row, whose
// Up and Down keys move the selection); the key sits on a TPicPanel.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/bevel.h"    // platform/ui
#include "ui/buttons.h"  // platform/ui
#include "ui/forms.h"    // platform/ui
#include "ui/graphics.h" // platform/ui
#include "ui/image.h"    // platform/ui
#include "ui/panel.h"    // platform/ui
#include "ui/stdctrls.h" // platform/ui

namespace qxproduct {

class TQXLayers;

// ---- TPicPanel: a panel with a paint event after its own painting ----
class TPicPanel : public TPanel {
  QX_CLASS(TPicPanel, TPanel)
  explicit TPicPanel(TComponent* AOwner) : TPanel(AOwner) {}
  TNotifyEvent OnPaint;

 protected:
  void Paint() override;
};

// ---- TZubListBox ----
QX_ENUM(TZubAlign, zLeft, zRight);
QX_ENUM(TZubListBoxStyle, DrawFixed, DrawVariable);
QX_EVENT(TDrawItemContainerEvent, void(TObject* Sender, int Index, TRect Rect, TOwnerDrawState State));
QX_EVENT(TShowEditorEvent, void(TObject* Sender, int Index));

class TZubListBox;

// Keeps one window of the editor: Up and Down pressed in it move the list.
class TZubEditorHook {
 public:
  TZubEditorHook(TZubListBox* List, TWinControl* Window);
  ~TZubEditorHook();
  TWinControl* Window() const { return FWindow; }
  // The window is going: nothing to give back.
  void Forget() { FWindow = nullptr; }

 private:
  void HookProc(TMessage& Message);
  TZubListBox* FList;
  TWinControl* FWindow;
  std::function<void(TMessage&)> FOldProc;
  bool FArrowPending = false;
};

class TZubListBox : public TCustomListBox {
  QX_CLASS(TZubListBox, TCustomListBox)
  explicit TZubListBox(TComponent* AOwner);
  ~TZubListBox() override;

  TWinControl* ItemContainer() const { return FItemContainer; }
  void SetItemContainer(TWinControl* V);
  TWinControl* Editor() const { return FEditor; }
  void SetEditor(TWinControl* V);
  TZubAlign ContainerAlign() const { return FContainerAlign; }
  void SetContainerAlign(TZubAlign V);
  TZubListBoxStyle ZubStyle() const { return FZubStyle; }
  void SetZubStyle(TZubListBoxStyle V);
  void SetMultiSelect(bool V);

  TDrawItemContainerEvent OnDrawItemContainer;
  TShowEditorEvent OnShowEditor;

  // The container part and the text part of an item rectangle.
  void SplitItemRect(TRect Item, TRect& ContainerPart, TRect& TextPart) const;
  bool ShowingEditor() const { return FShowingEditor; }

 protected:
  void DrawItem(int Index, TRect Rect, TOwnerDrawState State) override;
  void DefaultHandler(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void WndProc(TMessage& Message) override;

 private:
  void HookEditor();
  void UnhookEditor();
  TWinControl* FItemContainer = nullptr;
  TWinControl* FEditor = nullptr;
  TZubAlign FContainerAlign = zLeft;
  TZubListBoxStyle FZubStyle = DrawFixed;
  bool FShowingEditor = false;
  std::vector<std::unique_ptr<TZubEditorHook>> FHooks;
};

// ---- The window ----
class TQXLayerManager : public TForm {
  QX_CLASS(TQXLayerManager, TForm)
  explicit TQXLayerManager(TComponent* AOwner);
  ~TQXLayerManager() override;

  TLabel* FormNameLabel = nullptr;
  TBevel* Bevel1 = nullptr;
  TBevel* Bevel2 = nullptr;
  TImage* KeyImage1 = nullptr;
  TImage* KeyImage2 = nullptr;
  TZubListBox* SelectBox = nullptr;
  TPanel* Panel1 = nullptr;
  TPanel* Panel2 = nullptr;
  TPanel* Panel3 = nullptr;
  TPanel* Panel4 = nullptr;
  TLabel* Label1 = nullptr;
  TLabel* Label2 = nullptr;
  TImage* Image1 = nullptr;
  TImage* Image2 = nullptr;
  TPicPanel* PicPanel1 = nullptr;
  TPicPanel* PicPanel2 = nullptr;
  TButton* AddBtn = nullptr;
  TButton* DelBtn = nullptr;
  TCheckBox* LockAll = nullptr;

  TQXLayers* Designer = nullptr;
  std::vector<std::unique_ptr<TBitmap>> Pictures;
  double Scale = 1.0;
  int32_t PaintingRow = -1;
  bool Clicking = false;

  void ShowDesigner(TQXLayers* Layers);
  void DrawLayerPicture(int Index);
  void AddRow();
  void RemoveRow(int Index);
  void SelectRow(int Index);
  void LayoutControls();
  // The picture size of a form of that size with the delivered item container.
  static void PictureSize(int FormWidth, int FormHeight, int ContainerHeight, double& Scale, int& Width, int& Height);

  void SelectBoxClick(TObject* Sender);
  void PicPanel2Click(TObject* Sender);
  void LockAllClick(TObject* Sender);
  void AddBtnClick(TObject* Sender);
  void DelBtnClick(TObject* Sender);

 protected:
  void Resize() override;

 private:
  void DrawControl(TCanvas* Canvas, TControl* Control, int Depth);
  void DrawItemContainer(TObject* Sender, int Index, TRect Rect, TOwnerDrawState State);
  void ShowEditor(TObject* Sender, int Index);
  void PaintKey(TObject* Sender);
  void FillRow(TPanel* Panel, TLabel* Label, TImage* Image, int Row, bool Selected);
  bool FSettingLockAll = false;
};

// The colour of a layer's controls in its picture (index mod 6).
TColor LayerColour(int Index);

// The single window (nil before the first use).
TQXLayerManager* LayerManager();
// Makes the window on first use (hidden) when a designer is given or the window
// exists, and shows that designer's layers (Enabled) or empties it.
void AttachLayerManager(TQXLayers* Layers, bool Enabled);
// When the window shows this designer: emptied (and hidden when asked); true.
bool DetachLayerManager(TQXLayers* Layers, bool Hide);
bool ShowsDesigner(TQXLayers* Layers);
void RedrawLayerPicture(TQXLayers* Layers, int Index);
void AddLayerRow(TQXLayers* Layers);
void RemoveLayerRow(TQXLayers* Layers, int Index);
void SelectLayer(TQXLayers* Layers, int Index);
// Refills the window when it shows this designer (the form was resized).
void RefillLayerManager(TQXLayers* Layers);
void ShowLayerManager(bool Show);
// Frees the window (after a switch into run, at shut-down).
void FreeLayerManager();

} // namespace qxproduct
