// TQXPanel: the family's panel, whose caption sits at one of six places,
// inside the bevels or set into the frame's top edge like a group box's
// title; in run state it can be shown as a modal dialog (ShowModal), sitting
// in a TModalForm at the same place on the screen until the dialog closes.
#pragma once

#include <string>

#include "ui/forms.h"
#include "ui/panel.h"

QX_ENUM(TPanelCapAlignment, caLeft, caCenter, caRight, caTopLeft, caTopCenter, caTopRight);

namespace qxforms {

// The dialog a panel is shown in; keys it does not use reach the short cuts
// of the form the panel came from.
class TModalForm : public TForm {
  QX_CLASS(TModalForm, TForm)
  explicit TModalForm(TComponent* AOwner);
  TCustomForm* OwnerForm = nullptr;

 protected:
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
};

class TQXPanel : public TCustomPanel {
  QX_CLASS(TQXPanel, TCustomPanel)
  explicit TQXPanel(TComponent* AOwner);
  ~TQXPanel() override;

  TPanelCapAlignment CapAlign() const { return FCapAlign; }
  void SetCapAlign(TPanelCapAlignment V);
  bool CapInner() const { return FCapInner; }
  void SetCapInner(bool V);
  bool Moveable() const { return FMoveable; }
  void SetMoveable(bool V) { FMoveable = V; }
  bool ShowCloseIcon() const { return FShowCloseIcon; }
  void SetShowCloseIcon(bool V) { FShowCloseIcon = V; }
  const std::string& ModalFormCaption() const { return FModalFormCaption; }
  void SetModalFormCaption(const std::string& V) { FModalFormCaption = V; }
  // Writing a new value re-evaluates the modal state.
  bool PanelVisible() const { return Visible(); }
  void SetPanelVisible(bool V);
  bool ShowModal() const { return FShowModal; }
  void SetShowModal(bool V);
  // The dialog while the panel is shown modally, else nil.
  TModalForm* Dialog() const { return FDialog; }
  bool InDialog() const { return FInDialog; }

  TNotifyEvent OnPaint;

 protected:
  void Paint() override;

 private:
  void ModalChanged();
  void OpenDialog();
  void CloseDialog();

  bool FShowCloseIcon = true;
  TWinControl* FHomeParent = nullptr;
  std::string FModalFormCaption;
  int FHomeWidth = 0, FHomeHeight = 0, FHomeTop = 0, FHomeLeft = 0;
  TModalForm* FDialog = nullptr;
  bool FShowModal = false;
  bool FInDialog = false;
  TPanelCapAlignment FCapAlign = caTopLeft;
  bool FCapInner = false;
  bool FMoveable = true;
  uint8_t FCaptionAlignment = 0; // 0 left, 1 right, 2 centre
};

} // namespace qxforms
