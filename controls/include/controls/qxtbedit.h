// "Edit Buttons": the dialog in which the designer edits a tool bar's buttons.
// New buttons and separators are made through the form designer, so that they
// are components of the designed form with the designer's names; the list
// shows the bar's controls in bar order, and moving a row reorders the bar.
#pragma once

#include "qxfw/rtintf.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

namespace qxcontrols {

class TQXToolBar;

class TEdButtonDlg : public TForm {
  QX_CLASS(TEdButtonDlg, TForm)
  // Designer may be nil: then nothing can be added.
  TEdButtonDlg(TComponent* AOwner, qxfw::TRTIDesigner* Designer, TQXToolBar* ToolBar);

  void FormShow(TObject* Sender);
  void btnAddClick(TObject* Sender);
  void btnAddSepClick(TObject* Sender);
  void btnDelClick(TObject* Sender);
  void btnMUClick(TObject* Sender);
  void btnMDClick(TObject* Sender);
  void lstButtonsClick(TObject* Sender);

  TListBox* lstButtons() const { return FList; }
  TButton* OKBtn() const { return FOK; }
  TButton* btnAdd() const { return FAdd; }
  TButton* btnAddSep() const { return FAddSep; }
  TButton* btnDel() const { return FDel; }
  TButton* btnMU() const { return FUp; }
  TButton* btnMD() const { return FDown; }

 private:
  // The list refilled with the names of the bar's controls, the selection kept within it.
  void RefreshList();
  // Delete, Move Up and Move Down usable where they can act.
  void UpdateButtons();
  // A new button of the designer on the bar, placed after the selected row; nil without a designer.
  TControl* AddOne(bool Separator);
  qxfw::TRTIDesigner* FDesigner;
  TQXToolBar* FToolBar;
  TListBox* FList;
  TButton *FOK, *FAdd, *FAddSep, *FDel, *FUp, *FDown;
};

} // namespace qxcontrols
