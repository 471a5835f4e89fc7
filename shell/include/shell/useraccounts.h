// The "User Account" page: edits the user manager's tree of groups and users,
// each item's attributes, the level of each link, the database access entries
// and the login settings. It is a page of the project options dialog, which
// also shows it on its own as the user information window.
#pragma once

#include <vector>

#include "ui/forms.h"
#include "ui/grids.h"
#include "ui/panel.h"
#include "ui/stdctrls.h"
#include "ui/treeview.h"
#include "ui/updown.h"

namespace qxshell {

class TQXUserItem;
class TQXUserManager;

class TUserAccountPage : public TPanel {
  QX_CLASS(TUserAccountPage, TPanel)
  explicit TUserAccountPage(TComponent* AOwner);
  ~TUserAccountPage() override;

  TButton *btnApartUser, *btnAddUser, *btnSave, *btnAbort, *btnDeleteUser;
  TTreeView* tvUserAccount;
  TLabel *lblErrTimes, *lblCode, *lblAccount, *lblPassword, *lblDescription, *lblCurLevel, *lblCurParent;
  TEdit* edtErrTimes;
  TUpDown* udErrTimes;
  TCheckBox* chkQuitOnError;
  TEdit *edtCode, *edtAccount, *edtPassword, *edtDescription, *edtCurLevel, *edtCurParent;
  TStringGrid* grdAccess;
  TButton *btnAddItem, *btnDelItem, *btnProperties;

  // Takes the manager's state: login settings, the tree, the change hook.
  void Fill();
  void BuildTree();
  TQXUserItem* SelectedItem() const;
  // Whether the grid row carries the filled mark.
  bool RowFilled(int Row) const;
  // Writes the shown item's edits into the manager; false (reported) when its
  // code or account is not valid.
  bool ApplyEdits();
  // Selects Node after applying the edits of the shown item; false when they
  // were refused (the selection stays).
  bool SelectNode(TTreeNode* Node);
  // The first node showing Account, selected and expanded.
  void SelectAccount(const std::string& Account);

  // Reads the tree again from the project, dropping every change.
  void Reload();
  void AddUserClick(TObject* Sender);
  void ApartUserClick(TObject* Sender);
  void DeleteUserClick(TObject* Sender);
  void SaveClick(TObject* Sender);
  void AbortClick(TObject* Sender);
  void AddItemClick(TObject* Sender);
  void DelItemClick(TObject* Sender);
  void PropertiesClick(TObject* Sender);
  void TreeChange(TObject* Sender, TTreeNode* Node);
  // Dragging a node of the tree onto another: a user joins the target group
  // and stays in its own, a group moves there.
  void TreeMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void TreeDragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept);
  void TreeDragDrop(TObject* Sender, TObject* Source, int X, int Y);
  // Whether Dragged may be dropped on Target (both nodes of the tree).
  bool CanDropNode(TTreeNode* Dragged, TTreeNode* Target) const;
  void EditChange(TObject* Sender);
  void LoginSettingChange(TObject* Sender);
  void Relayout();

 protected:
  void Resize() override;

 private:
  void ShowItem(TTreeNode* Node);
  void AddNodes(TTreeNode* Node, TQXUserItem* Item);
  void SetRowFilled(int Row, bool Filled);
  void MarkItemModified();
  void ManagerChanged(TQXUserManager* Manager);
  // The writing actions need the manager's consent (a logged-in user with
  // full rights once the tree holds users).
  bool MayWrite() const;
  TTreeNode* FShown = nullptr;
  std::vector<bool> FFilled;
  bool FFilling = false, FPasswordTyped = false;
};

} // namespace qxshell
