// Ttrigger and TinplaceFrmDlg (unit QXLookup): an in-place editor with a drop button that
// opens a pop-up form hosting another control (a list, a lookup list, a memo, an editor
// panel, a file chooser or any control with a published Text), and takes the chosen value
// back as its text when the pop-up ends.
#pragma once

#include <string>

#include "grids/qxlookup.h"
#include "ui/buttons.h"
#include "ui/forms.h"

namespace qxgrids {

class TQXLookupList;
class Ttrigger;

// Private messages of the pop-up: WM_USER+201 ends it, WM_USER+204 opens it.
constexpr UINT QXM_ENDPOPUP = WM_USER + 201;
constexpr UINT QXM_OPENPOPUP = WM_USER + 204;

QX_ENUM(TpopupAlign, PPLeft, PPRight);

// The pop-up form of a trigger: a modal dialog, or a stay-on-top drop-down for a list.
class TinplaceFrmDlg : public TForm {
  QX_CLASS(TinplaceFrmDlg, TForm)
  TinplaceFrmDlg(Ttrigger* ATrigger, bool DropDown);
  ~TinplaceFrmDlg() override;

  TControl* Editor = nullptr;
  Ttrigger* Trigger = nullptr;
  bool Reattach = false;
  bool DropDown = false;
  // Called from OnClose while the pop-up is visible.
  TNotifyEvent CloseNotify;
  TCustomForm* EditorForm = nullptr;
  // Hooks a list editor's keys (Enter closes with OK); the list's own handler is kept and restored.
  void HookListKeys();
  void RestoreListKeys();

  void WndProc(TMessage& Message) override;

 protected:
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void Activate() override;
  void Deactivate() override;
  void DoClose(TCloseAction& Action) override;
  void Paint() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void ListKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  TKeyEvent FSavedListKeyDown;
  TWinControl* FHookedList = nullptr;
};

// The holder of the drop button: a plain windowed control.
class TTriggerButtonHolder : public TCustomControl {
  QX_CLASS(TTriggerButtonHolder, TCustomControl)
  using TCustomControl::TCustomControl;
};

class Ttrigger : public TInplaceEdit {
  QX_CLASS(Ttrigger, TInplaceEdit)
  explicit Ttrigger(TComponent* AOwner);
  ~Ttrigger() override;

  TControl* Editor() const { return FEditor; }
  void SetEditor(TControl* Value);
  TpopupAlign Align() const { return FAlign; }
  void SetAlign(TpopupAlign Value) { FAlign = Value; }
  TinplaceFrmDlg* Popup() const { return FPopup; }
  bool DropDown() const { return FDropDown; }
  TSpeedButton* Button() const { return FButton; }
  TWinControl* ButtonHolder() const { return FButtonHolder; }
  const std::string& TextBefore() const { return FTextBefore; }
  bool Typed() const { return FTyped; }
  // Set again when a failed lookup check keeps the cell, so the next exit checks again.
  void SetTyped(bool Value) { FTyped = Value; }
  bool Opening() const { return FOpening; }

  // The button's click: opens the pop-up with the editor in it.
  void OpenPopup();
  // Ends the pop-up, taking the value when there is an editor.
  void EndPopup();
  void TakeValue();
  // A lookup list editor's check of the typed text: false refuses the text.
  bool LookupCheck();
  // Stores the column or edit only (the data edit keeps its own binding).
  void SetConnectField(TComponent* Component) override;
  void StateChanging(int OldState, int NewState) override;
  void WndProc(TMessage& Message) override;
  // Where the pop-up of Size opens for a trigger whose top-left is at P on a screen of Screen size.
  static TPoint PopupPlace(TPoint P, int TriggerWidth, int TriggerHeight, int ButtonWidth, TpopupAlign Align,
                           int PopupWidth, int PopupHeight, int ScreenWidth, int ScreenHeight);

 protected:
  // Unfocused, the trigger paints itself: its edit rectangle in Color, the text at that
  // rectangle's top-left in Font (the button holder paints over its own part).
  void Paint(TCanvas* Canvas) override;
  void Resize() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void KeyUp(uint16_t& Key, TShiftState Shift) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void ButtonClick(TObject*);
  void HostEditor();
  void HandOver();
  void PlacePopup();
  void ReturnEditor();
  void PopupClosed(TObject*);
  void SetGlyph(bool ArrowDown);
  void ClearConnectObj();
  TQXLookupList* LookupEditor() const;
  // The memo or other blob field of the grid column this trigger edits, nil otherwise.
  TField* ColumnBlobField() const;

  TTriggerButtonHolder* FButtonHolder;
  TSpeedButton* FButton;
  TinplaceFrmDlg* FPopup = nullptr;
  TpopupAlign FAlign = PPLeft;
  TControl* FEditor = nullptr;
  TWinControl* FEditorParent = nullptr;
  int FEditorLeft = 0, FEditorTop = 0, FEditorWidth = 0, FEditorHeight = 0;
  bool FDropDown = false;
  std::string FTextBefore;
  bool FEnterPressed = false;
  bool FOpening = false, FTyped = false;
};

} // namespace qxgrids
