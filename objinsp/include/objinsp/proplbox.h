// The property list: one row per property of the inspected components (name
// left of a movable splitter, value right of it), sub-properties indented
// under expandable rows, and one in-place value editor on the selected row.
// Rows are backed by property editors; what appears and how values read and
// write is changed through the list's events, which the inspector binds.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "objinsp/itemrec.h"
#include "rtl/contnrs.h"
#include "ui/buttons.h"
#include "ui/panel.h"
#include "ui/stdctrls.h"
#include "ui/timer.h"

class IDesignerHook;

namespace qxinsp {

class EListOverLoad : public Exception {
 public:
  using Exception::Exception;
};

using TGetPropertyEvent = std::function<void(TComponentList* Components, TPropList& List)>;
using TSetComponentsEvent = std::function<void(TComponentList* Components, bool& CanSet)>;
using TGetValueEvent = std::function<void(PItemRec Item, std::string& Value)>;
using TGetValuesEvent = std::function<void(PItemRec Item, std::vector<std::string>& Values)>;
using TPropValueChangeEvent =
    std::function<void(TComponentList* Components, const std::string& PropName, const std::string& Value)>;

class TCustomPropListBox;
class TEditPanel;

// The value box: typed text, a drop-down list of values or a dialog.
class TEditComboBox : public TCustomComboBox {
  QX_CLASS(TEditComboBox, TCustomComboBox)
  enum : uint8_t { ekPlain = 0, ekValueList = 1, ekDialog = 2 };
  explicit TEditComboBox(TComponent* AOwner);

  uint8_t EditKind() const { return FEditKind; }
  void SetEditKind(uint8_t Kind);
  // Writes the text back through the row's editor (see the commit rules).
  void Commit();
  // Loads the drop-down list through the row's editor once per activation.
  void FillValueList();
  // The double-click: the dialog, or the next value of the list, committed.
  void CycleValue();
  // Esc: back to the committed text.
  void Revert();

  const std::string& CommittedText() const { return FCommitted; }
  void SetCommittedText(const std::string& V) { FCommitted = V; }
  bool ErrorPending() const { return FErrorPending; }
  void SetErrorPending(bool V) { FErrorPending = V; }
  int FocusLock() const { return FFocusLock; }
  void RaiseFocusLock() { ++FFocusLock; }
  const std::vector<std::string>& ValueCache() const { return FCache; }
  // The byte position of the character boundary nearest to X in the shown text.
  int CharPosAt(int X);
  // Where a dragged cell would go; -1 outside a drag.
  int DropCaret() const { return FDropCaret; }

  // Drags from a string grid: the caret follows the mouse, the drop inserts
  // the grid's current cell there (rows that cannot be typed in take none).
  void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) override;
  void DragDrop(TObject* Source, int X, int Y) override;

  TPropValueChangeEvent OnValueChanged;
  std::function<void()> DialogAction;

 protected:
  void DoEnter() override;
  void DoExit() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void Change() override;
  void DblClick() override;
  void DefaultHandler(TMessage& Message) override;
  void Paint() override;

 private:
  friend class TCustomPropListBox;
  friend class TEditPanel;
  TCustomPropListBox* List() const;
  bool TakesTyping() const;
  int TextLeft() const { return 3; } // where the box draws its text
  int FDropCaret = -1;
  uint8_t FEditKind = ekPlain;
  PItemRec FRow = nullptr;
  bool FErrorPending = false, FGuard = false, FAutoUpdate = false;
  int FFocusLock = 0;
  std::string FCommitted;
  TComponent* FFocusComponent = nullptr;
  std::vector<std::string> FCache;
  bool FCacheLoaded = false;
};

class TElipsisBtn : public TSpeedButton {
  QX_CLASS(TElipsisBtn, TSpeedButton)
  explicit TElipsisBtn(TComponent* AOwner);
  std::function<void()> ClickAction;

 protected:
  void Paint() override;
  void Click() override;
};

// The panel over the selected row: expand sign and name, the value box and
// the "..." button of dialog editors.
class TEditPanel : public TCustomPanel {
  QX_CLASS(TEditPanel, TCustomPanel)
  explicit TEditPanel(TComponent* AOwner);
  TEditComboBox* ValueBox() const { return FBox; }
  TElipsisBtn* Button() const { return FButton; }
  PItemRec Row() const { return FRow; }
  void PlaceEditor(const TRect& Rect, PItemRec Row, int ValueLeft);
  // The double-click action: toggling a row with sub-properties.
  std::function<void()> DblClickAction;
  TTimer* DblClickTimer() const { return FTimer; }
  bool WindowActive = false;
  int LockCount = 0;

 protected:
  void Paint() override;
  void Click() override;
  // A left press starts a drag with the panel as its source (once the mouse moves).
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;

 private:
  friend class TCustomPropListBox;
  void TimerTick(TObject* Sender);
  TEditComboBox* FBox = nullptr;
  TElipsisBtn* FButton = nullptr;
  TTimer* FTimer = nullptr;
  PItemRec FRow = nullptr;
};

class TSpliterPanel : public TCustomPanel {
  QX_CLASS(TSpliterPanel, TCustomPanel)
  explicit TSpliterPanel(TComponent* AOwner);

 protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
};

// The overlay of a splitter drag: one vertical line of inverted pixels over
// the list's client area, its rows and the editor panel alike; moving it
// inverts the old line away. It takes no mouse input.
class TTransPrntWin : public TComponent {
  QX_CLASS(TTransPrntWin, TComponent)
  explicit TTransPrntWin(TComponent* AOwner) : TComponent(AOwner) {}
  ~TTransPrntWin() override;
  // Draws the line at X over the list's client height (nothing while the list has no window).
  void DrawLine(TWinControl* List, int X);
  void HideLine();
  // Where the line stands; -1 when none is drawn.
  int LineX() const { return FLine ? FX : -1; }

 private:
  void* FLine = nullptr;
  int FX = -1;
};

class TCustomPropListBox : public TCustomListBox {
  QX_CLASS(TCustomPropListBox, TCustomListBox)
  explicit TCustomPropListBox(TComponent* AOwner);
  ~TCustomPropListBox() override;

  static constexpr int kIndent = 7;
  static constexpr int kMaxSubProps = 300;

  void UpdateValues();
  void ShowPropertyList();
  void SetRowExpanded(int Row, bool Expand);
  void ToggleRow();
  void LayoutEditor();
  void ActivateRow(const TRect& Rect, int Row);
  void HideEditor();
  void SetValueChangedHandler(TPropValueChangeEvent Handler);
  // Reads a row's value as shown: the editor's value when all agree, then OnGetValue.
  std::string ReadValue(PItemRec Item);
  void BeginRowUpdate();
  void EndRowUpdate();

  int RowCount() const { return int(FRows.size()); }
  PItemRec Row(int Index) const { return Index >= 0 && Index < RowCount() ? FRows[size_t(Index)] : nullptr; }
  int IndexOfRow(PItemRec Item) const;
  std::string RowName(int Index) const;
  const std::string& RowValue(int Index) const { return FValues[size_t(Index)]; }
  TComponentList* Components() const { return FComponents.get(); }
  IDesignerHook* Designer() const { return FDesigner; }
  void SetDesigner(IDesignerHook* D) { FDesigner = D; }
  TEditPanel* EditorPanel() const { return FPanel; }
  TSpliterPanel* Splitter() const { return FSplitter; }
  // The splitter drag's overlay, made on the first drag.
  TTransPrntWin* Overlay() const { return FOverlay; }
  bool SplitDragging() const { return FDragging; }
  int SplitterLeft() const;
  // Moves the splitter (kept 40 pixels from the left and 60 from the right).
  void SetSplitterLeft(int X);
  int ErrorRow() const { return FErrorRow; }
  void SetErrorRow(int R) { FErrorRow = R; }
  bool Focusing() const { return FFocusing; }
  // The error return: back to the row whose value was refused.
  void ApplyErrorReturn();
  const std::vector<TPropertyEditorPtr>& Editors() const { return FEditors; }
  // Selects row Index and places the editor on it.
  void SelectRow(int Index);

  TGetPropertyEvent OnShowPropertyList, OnGetPropertyList;
  TGetValueEvent OnGetValue, OnSetValue;
  TGetValuesEvent OnGetValues, OnGetSubPropNames;
  TSetComponentsEvent OnSetComponents;

  virtual void DoGetPropertyList(TPropList& List);
  virtual void DoShowPropertyList(TPropList& List);
  virtual void DoGetValue(PItemRec Item, std::string& Value);
  virtual void DoGetValues(PItemRec Item, std::vector<std::string>& Values);
  virtual void DoSetValue(PItemRec Item, std::string& Value);
  virtual void DoGetSubPropNames(PItemRec Item, std::vector<std::string>& Names);
  void Update() override {}

 protected:
  void DrawItem(int Index, TRect Rect, TOwnerDrawState State) override;
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void Click() override;
  void Resize() override;
  // An inspected component that goes takes the rows with it.
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Inspects nothing: no rows, no editors, no components.
  void ClearSelection();
  // Repaints one row (a row whose value changed).
  virtual void InvalidateRow(int Index);

  void ClearRows();
  void CollectEditors();
  // Adds a level-0 row; false (nothing added) when it cannot be read.
  bool AddRow(const std::string& Name, TPropertyEditor* Editor);
  void InsertRow(int At, const std::string& Name, TPropertyEditor* Editor, PItemRec Parent);
  void DeleteRow(int Index);
  void CollapseRow(int Index);
  void StartSplitDrag();
  void SizeSplitter();

  std::unique_ptr<TComponentList> FComponents;
  std::vector<TComponent*> FInspected; // watched through free notifications
  std::vector<TPropertyEditorPtr> FEditors;
  std::vector<PItemRec> FRows;
  std::vector<std::string> FValues, FSnapshot;
  IDesignerHook* FDesigner = nullptr;
  TEditPanel* FPanel = nullptr;
  TSpliterPanel* FSplitter = nullptr;
  TTransPrntWin* FOverlay = nullptr;
  int FLockCount = 0, FErrorRow = -1, FDragX = -1;
  bool FKeyMove = false, FDragging = false, FFocusing = false;
  friend class TSpliterPanel;
};

class TPropListBox : public TCustomPropListBox {
  QX_CLASS(TPropListBox, TCustomPropListBox)
  explicit TPropListBox(TComponent* AOwner);
  // The one entry point for a new selection; null or empty inspects nothing.
  void SetComponents(TComponentList* List);
  void SelectRowByName(const std::string& Name);
  TTypeKinds TypeKinds() const { return FTypeKinds; }
  void SetTypeKinds(TTypeKinds Kinds);

 private:
  TTypeKinds FTypeKinds;
};

// The property editor's components as a list (not owning).
std::unique_ptr<TComponentList> EditorComponents(const TPropertyEditor* Editor);

} // namespace qxinsp
