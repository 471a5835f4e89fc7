// TDBNavigator (unit DBCtrls): a row of buttons that moves through and edits the data set of a
// data source: first, prior, next, last, insert, delete, edit, post, cancel and refresh. The
// buttons follow the data set's state (moves need an open data set away from the end they go
// to; edits need a data set that can be modified; post and cancel need an edit or insert).
#pragma once

#include <array>
#include <memory>

#include "db/datasource.h"
#include "ui/buttons.h"
#include "ui/panel.h"

QX_ENUM(TNavigateBtn, nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh);
QX_SET(TButtonSet, TNavigateBtn);
QX_EVENT(ENavClick, void(TObject* Sender, TNavigateBtn Button));

class TDBNavigator;

class TNavButton : public TSpeedButton {
  QX_CLASS(TNavButton, TSpeedButton)
  explicit TNavButton(TComponent* AOwner) : TSpeedButton(AOwner) {}
  TNavigateBtn Index = nbFirst;
};

class TNavDataLink : public TDataLink {
  QX_CLASS(TNavDataLink, TDataLink)
  explicit TNavDataLink(TDBNavigator* ANavigator) : FNavigator(ANavigator) {}

 protected:
  void EditingChanged() override;
  void DataSetChanged() override;
  void ActiveChanged() override;

 private:
  TDBNavigator* FNavigator;
};

class TDBNavigator : public TCustomPanel {
  QX_CLASS(TDBNavigator, TCustomPanel)
  explicit TDBNavigator(TComponent* AOwner);
  ~TDBNavigator() override;

  TDataSource* DataSource() const { return FDataLink->DataSource(); }
  void SetDataSource(TDataSource* Value);
  TButtonSet VisibleButtons() const { return FVisibleButtons; }
  void SetVisibleButtons(TButtonSet Value);
  // Delete asks "Delete record?" first.
  bool ConfirmDelete() const { return FConfirmDelete; }
  void SetConfirmDelete(bool Value) { FConfirmDelete = Value; }
  // Runs a button's action as a click does (OnClick follows); a disabled button does nothing.
  void BtnClick(TNavigateBtn Index);
  TNavButton* Button(TNavigateBtn Index) const { return FButtons[static_cast<size_t>(Index)]; }
  // The buttons' enabled states from the data set's state.
  void UpdateButtons();

  ENavClick OnClick;

 protected:
  void Resize() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void ButtonClick(TObject* Sender);
  void LayoutButtons();
  std::unique_ptr<TNavDataLink> FDataLink;
  std::array<TNavButton*, 10> FButtons{};
  TButtonSet FVisibleButtons;
  bool FConfirmDelete = true;
};
