// The Projects Copy Manager: two project files side by side as trees of their
// records (forms, reports, templates, global forms and three settings records
// with the data dictionary's databases), records copied between them (one, a
// kind, a Ctrl+click multi-selection, a dragged node), forms duplicated, each
// project saved, restored or packed; every edit goes to a working copy of its
// channel until Save. The Project menu's "menuProjectsCopy".
#pragma once

#include <string>
#include <vector>

#include "ui/forms.h"

class TButton;
class TGroupBox;
class TLabel;
class TMenuItem;
class TPopupMenu;
class TTreeNode;
class TTreeView;
class TImageList;

namespace qxshell {

enum : int { chLeft = 0, chRight = 1 };

class TQXProjectsDataManager : public TForm {
  QX_CLASS(TQXProjectsDataManager, TForm)
  explicit TQXProjectsDataManager(TComponent* AOwner);
  // The working copies go with the manager.
  ~TQXProjectsDataManager() override;

  struct TChannel {
    std::string ProjectFile;   // empty while the channel shows no project
    std::string ProjectFolder; // with a trailing "/"
    std::string WorkFile;      // the working copy, a unique file beside the project
    bool Modified = false;
    bool CanReceive = true; // the arrows that copy into this channel are enabled
    bool MultiSelect = false;
    TGroupBox* Box = nullptr;
    TTreeView* Tree = nullptr;
    TButton *Open = nullptr, *Save = nullptr, *Abort = nullptr, *Pack = nullptr;
    TLabel *ModifiedLabel = nullptr, *PathLabel = nullptr;
    TPopupMenu* Popup = nullptr;
    TMenuItem* Dup = nullptr;
  };
  TChannel& Channel(int Side) { return FChannels[Side]; }
  // The project that was open when the manager came up (its password is not asked again).
  std::string CurrentProject;
  // "<", "<<", ">", ">>".
  TButton *ToLeft, *AllToLeft, *ToRight, *AllToRight;
  // Ctrl+clicked nodes in the order clicked.
  std::vector<TTreeNode*> Selection;
  // Set when the user refuses to make a target project: a copy of several items stops.
  bool StopCopy = false;

  // Shows File in the channel through a fresh working copy; the checks'
  // messages and false when it cannot (the channel keeps what it showed).
  bool LoadChannel(const std::string& File, int Side);
  // Rebuilds the channel's tree from its working copy.
  void BuildTree(int Side);
  // The project replaced by the working copy (old content kept as its
  // backup); a failure shows its error and keeps the channel modified.
  bool SaveChannel(int Side);
  // The working copy made again from the project.
  void AbortChannel(int Side);
  // A modified channel asks to be saved: Yes saves, No restores.
  void AskSaveChannel(int Side);
  void PackChannel(int Side);
  // Copies one record (Whole) or one database of the data dictionary from
  // the other channel's working copy into this one's.
  bool CopyItem(const std::string& Name, char Kind, bool Whole, int Into, const std::string& Database = "");
  // A record, a database of the dictionary, or every record of a kind node.
  void CopyNode(TTreeNode* Node, int Into);
  // Asks a new name and copies the selected form under it in the channel.
  void DuplicateItem(int Side);
  // The channel of a tree (or any control of the channel); -1 when none.
  int SideOf(TObject* Control) const;
  void EndMultiSelect(int Side);
  // Copies the multi-selection of the other tree into Into, last first,
  // without nodes of other trees or nodes whose ancestor is selected too.
  void DropSelection(int Into);

  // Buttons and events.
  void OpenClick(TObject* Sender);
  void SaveClick(TObject* Sender);
  void AbortClick(TObject* Sender);
  void PackClick(TObject* Sender);
  void ArrowClick(TObject* Sender);
  void DuplicateClick(TObject* Sender);
  void PopupShown(TObject* Sender);
  void TreeMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void TreeKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void TreeEnter(TObject* Sender);
  void TreeDragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept);
  void TreeDragDrop(TObject* Sender, TObject* Source, int X, int Y);
  void FormClose(TObject* Sender, TCloseAction& Action);

 protected:
  void Resize() override;

 private:
  void MakeChannel(int Side);
  void UpdateChannel(int Side);
  void Relayout();
  bool MakeWorkFile(int Side);
  void DropWorkFile(int Side);
  bool MakeTargetProject(int Into);
  TChannel FChannels[2];
  TImageList* FMarks = nullptr;
};

// The Project menu's Projects Copy: the open project is closed (its desktop
// saved) while the manager shows, with it in the left channel, and opened
// again with its desktop however the manager ends.
void ProjectsCopyCommand();

} // namespace qxshell
