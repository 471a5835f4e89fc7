// The Projects Copy Manager.
#include "shell/projectsdatamanager.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "dbtools/datadict.h"
#include "qx/fileio.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxenvset.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxproject.h"
#include "qxfw/qxstore.h"
#include "qxfw/qxsystem.h"
#include "rtl/classes.h"
#include "rtl/sysutils.h"
#include "shell/dialogparts.h"
#include "shell/formdescmanager.h"
#include "shell/projectcmds.h"
#include "shell/projectdesktop.h"
#include "shell/projectpack.h"
#include "shell/userdialogs.h"
#include "ui/dialogs.h"
#include "ui/imglist.h"
#include "ui/menus.h"
#include "ui/stdctrls.h"
#include "ui/treeview.h"

namespace qxshell {

QX_IMPLEMENT_CLASS(TQXProjectsDataManager, "QXProjectsDataManager")

namespace {

namespace fio = qx::fileio;

// The kinds of the tree in order and their captions (section 168).
constexpr char kKinds[] = {'V', 'R', 'T', 'P', 'G', 'S'};
// The settings records the tree shows (names compared without regard to case).
const char* const kSystemRecords[] = {DataDictionaryRecord, "QXUserManagerSetting", "PhraseBoxSettingInfo"};
constexpr const char* kProjectFilter = "(QX2.0 Project File)|*.QXS";

std::string T(int Id) { return qxfw::MsgText(kProjectsCopySection, Id); }

// The test for zero is needed because strchr also finds the terminating zero of the string, which
// would make a node without a kind count as a form.
bool IsFormKind(char Kind) { return Kind && std::strchr("GPRTV", Kind); }

// The kind character is stored in the node's Data pointer itself. Nothing is allocated, so nothing
// has to be freed with the node, and Data must never be dereferenced.
char KindOf(const TTreeNode* Node) { return char(reinterpret_cast<intptr_t>(Node->Data)); }
void* KindData(char Kind) { return reinterpret_cast<void*>(intptr_t(Kind)); }

// A record node's name: its text up to the first ":".
std::string RecordName(const TTreeNode* Node) { return Node->Text().substr(0, Node->Text().find(':')); }

bool IsSystemRecord(const std::string& Name) {
  for (const char* R : kSystemRecords)
    if (SameText(Name, R)) return true;
  return false;
}

// Two pictures of the marks a Ctrl+click puts on nodes: none and a tick.
TImageList* MakeMarks(TComponent* Owner) {
  auto* List = new TImageList(Owner);
  // The index is what ImageIndex refers to: 0 is a picture filled with the mask colour alone and
  // so shows nothing, 1 adds the tick. The order must not change.
  for (int Image = 0; Image < 2; ++Image) {
    TBitmap B;
    B.SetWidth(16);
    B.SetHeight(16);
    TCanvas* C = B.Canvas();
    C->Brush().SetColor(clFuchsia);
    C->FillRect(Rect(0, 0, 16, 16));
    if (Image == 1) {
      C->Pen().SetColor(clNavy);
      C->Pen().SetWidth(2);
      C->MoveTo(3, 8);
      C->LineTo(7, 12);
      C->LineTo(13, 3);
    }
    List->AddMasked(&B, clFuchsia);
  }
  return List;
}

} // namespace

TQXProjectsDataManager::TQXProjectsDataManager(TComponent* AOwner) : TForm(AOwner, 0) {
  SetCaption(T(0));
  SetPosition(poScreenCenter);
  if (qxfw::TQXEnvironment* Env = qxfw::GetEnvironment()) {
    Font()->SetName(Env->SysFont().GetName());
    Font()->SetCharset(Env->SysFont().GetCharset());
  }
  // The pictures must exist before the channels are made, because each tree takes FMarks as its
  // images.
  FMarks = MakeMarks(this);
  MakeChannel(chLeft);
  MakeChannel(chRight);
  ToLeft = MakeControl<TButton>(this, this, "btnToLeft");
  ToLeft->SetCaption("<");
  AllToLeft = MakeControl<TButton>(this, this, "btnAllToLeft");
  AllToLeft->SetCaption("<<");
  ToRight = MakeControl<TButton>(this, this, "btnToRight");
  ToRight->SetCaption(">");
  AllToRight = MakeControl<TButton>(this, this, "btnAllToRight");
  AllToRight->SetCaption(">>");
  for (TButton* B : {ToLeft, AllToLeft, ToRight, AllToRight}) {
    B->SetWidth(27);
    B->SetHeight(25);
    B->OnClick = TNotifyEvent::Bind<&TQXProjectsDataManager::ArrowClick>(this);
  }
  OnClose = TCloseEvent::Bind<&TQXProjectsDataManager::FormClose>(this);
  SetClientWidth(640);
  SetClientHeight(420);
  // UpdateChannel also switches the arrow buttons, so it can run only after all four of them have
  // been created.
  UpdateChannel(chLeft);
  UpdateChannel(chRight);
  Relayout();
}

// The working copies are temporary files in the users' project folders, so they are removed
// together with the form. Whatever was not saved by then goes with them.
TQXProjectsDataManager::~TQXProjectsDataManager() {
  DropWorkFile(chLeft);
  DropWorkFile(chRight);
}

// Builds the controls of one side. Both sides share the same event handlers, which find out
// through SideOf which channel the sender belongs to.
void TQXProjectsDataManager::MakeChannel(int Side) {
  TChannel& C = FChannels[Side];
  const bool L = Side == chLeft;
  C.Box = MakeControl<TGroupBox>(this, this, L ? "gbLeft" : "gbRight");
  C.Box->SetCaption(T(L ? 1 : 2));
  auto Button = [&](const char* Name, const std::string& Caption, const std::string& Hint, TNotifyEvent Click) {
    auto* B = MakeControl<TButton>(C.Box, this, Name);
    B->SetCaption(Caption);
    B->SetHint(Hint);
    B->SetShowHint(true);
    B->SetHeight(25);
    B->OnClick = Click;
    return B;
  };
  C.Open =
      Button(L ? "btnOpenL" : "btnOpenR", "Open", T(3), TNotifyEvent::Bind<&TQXProjectsDataManager::OpenClick>(this));
  C.Save =
      Button(L ? "btnSaveL" : "btnSaveR", "Save", T(4), TNotifyEvent::Bind<&TQXProjectsDataManager::SaveClick>(this));
  C.Abort =
      Button(L ? "btnAbortL" : "btnAbortR", T(5), T(5), TNotifyEvent::Bind<&TQXProjectsDataManager::AbortClick>(this));
  C.Pack =
      Button(L ? "btnPackL" : "btnPackR", T(6), T(6), TNotifyEvent::Bind<&TQXProjectsDataManager::PackClick>(this));
  for (TButton* B : {C.Open, C.Save, C.Abort, C.Pack}) B->SetWidth(60);
  C.ModifiedLabel = MakeControl<TLabel>(C.Box, this, L ? "lblModifiedL" : "lblModifiedR");
  C.ModifiedLabel->SetCaption(T(17));
  C.ModifiedLabel->Font()->SetColor(clRed);
  C.PathLabel = MakeControl<TLabel>(C.Box, this, L ? "lblPathL" : "lblPathR");
  C.PathLabel->SetCaption("");
  C.Tree = MakeControl<TTreeView>(C.Box, this, L ? "tvLPrj" : "tvRPrj");
  C.Tree->SetReadOnly(true);
  C.Tree->SetHideSelection(false);
  C.Tree->SetRightClickSelect(true);
  C.Tree->Images = FMarks;
  C.Tree->SetHint(T(31));
  C.Tree->SetShowHint(true);
  C.Tree->OnMouseDown = TMouseEvent::Bind<&TQXProjectsDataManager::TreeMouseDown>(this);
  C.Tree->OnKeyDown = TKeyEvent::Bind<&TQXProjectsDataManager::TreeKeyDown>(this);
  C.Tree->OnEnter = TNotifyEvent::Bind<&TQXProjectsDataManager::TreeEnter>(this);
  C.Tree->OnDragOver = TDragOverEvent::Bind<&TQXProjectsDataManager::TreeDragOver>(this);
  C.Tree->OnDragDrop = TDragDropEvent::Bind<&TQXProjectsDataManager::TreeDragDrop>(this);
  C.Popup = new TPopupMenu(this);
  C.Popup->SetName(L ? "pmLeft" : "pmRight");
  C.Popup->OnPopup = TNotifyEvent::Bind<&TQXProjectsDataManager::PopupShown>(this);
  C.Dup = new TMenuItem(this);
  C.Dup->SetName(L ? "IDupL" : "IDupR");
  C.Dup->SetCaption(T(30));
  C.Dup->OnClick = TNotifyEvent::Bind<&TQXProjectsDataManager::DuplicateClick>(this);
  C.Popup->Items()->Add(C.Dup);
  C.Tree->SetPopupMenu(C.Popup);
}

// Tells which channel a control belongs to, or -1 for a control of neither. A new control that
// uses one of the shared handlers has to be added to this list, or its events are ignored. The
// arrow buttons are not in it, as ArrowClick works out their direction itself.
int TQXProjectsDataManager::SideOf(TObject* Control) const {
  for (int Side : {chLeft, chRight}) {
    const TChannel& C = FChannels[Side];
    for (TObject* O : std::initializer_list<TObject*>{C.Tree, C.Open, C.Save, C.Abort, C.Pack, C.Popup, C.Dup})
      if (O == Control) return Side;
  }
  return -1;
}

void TQXProjectsDataManager::UpdateChannel(int Side) {
  TChannel& C = FChannels[Side];
  const bool Loaded = !C.ProjectFile.empty();
  C.ModifiedLabel->SetVisible(C.Modified);
  C.PathLabel->SetCaption(C.ProjectFile);
  // Saving and aborting make sense only with changes pending. Packing is the opposite case: it
  // works on the project file and not on the working copy, so pending changes have to be settled
  // first.
  C.Save->SetEnabled(Loaded && C.Modified);
  C.Abort->SetEnabled(Loaded && C.Modified);
  C.Pack->SetEnabled(Loaded && !C.Modified);
  (Side == chLeft ? ToLeft : ToRight)->SetEnabled(C.CanReceive);
  (Side == chLeft ? AllToLeft : AllToRight)->SetEnabled(C.CanReceive);
}

// ---- Working copies ----

bool TQXProjectsDataManager::MakeWorkFile(int Side) {
  TChannel& C = FChannels[Side];
  // The former working copy goes first, whatever follows. After a failure the channel therefore
  // has no working copy and WorkFile is empty.
  DropWorkFile(Side);
  fio::File Out;
  std::string Path;
  if (!fio::MakeTemp(C.ProjectFolder, Side == chLeft ? "Temp000L" : "Temp000R", Out, Path, C.ProjectFile)) return false;
  // The path is recorded before the copying starts, so that DropWorkFile can find and remove a
  // half-written file.
  C.WorkFile = Path;
  const bool Copied = CopyFileInto(C.ProjectFile, Out);
  // Close comes first in the condition so that the file is closed even when the copying has
  // failed.
  if (!fio::Close(Out) || !Copied) {
    DropWorkFile(Side);
    return false;
  }
  return true;
}

void TQXProjectsDataManager::DropWorkFile(int Side) {
  TChannel& C = FChannels[Side];
  if (!C.WorkFile.empty()) fio::Remove(C.WorkFile);
  // Clearing the path makes a second call harmless and marks the channel as having no working
  // copy.
  C.WorkFile.clear();
}

// Opens File in the channel by way of a working copy, on which all later changes are made. The
// four checks come before any change, so a refused file leaves the channel exactly as it was.
bool TQXProjectsDataManager::LoadChannel(const std::string& File, int Side) {
  auto Refuse = [](int Id) {
    qxfw::ShowError(T(Id));
    return false;
  };
  if (!SameText(ExtractFileExt(File), ".QXS")) return Refuse(16);
  if (SameText(ExtractFileName(File), "System.QXS")) return Refuse(15);
  // The same project on both sides would give two working copies, and the later save would
  // overwrite the earlier one.
  if (SameText(File, FChannels[1 - Side].ProjectFile)) return Refuse(14);
  // The project that was open when the command started is let in without asking for the design
  // password.
  if (!SameText(File, CurrentProject) && !qxfw::CheckDesignPassword(File)) return Refuse(13);
  TChannel& C = FChannels[Side];
  // MakeWorkFile reads the project name and folder from the channel, so they are set before it is
  // known to succeed. This copy serves to put them back.
  const TChannel Was = C;
  C.ProjectFile = File;
  C.ProjectFolder = ExtractFilePath(File);
  if (!MakeWorkFile(Side)) {
    qxfw::ShowError(T(13));
    C.ProjectFile = Was.ProjectFile;
    C.ProjectFolder = Was.ProjectFolder;
    // The failed attempt has already removed the former working copy, so a fresh one is made from
    // the former project.
    if (!C.ProjectFile.empty()) MakeWorkFile(Side);
    BuildTree(Side);
    UpdateChannel(Side);
    return false;
  }
  C.Modified = false;
  BuildTree(Side);
  UpdateChannel(Side);
  return true;
}

void TQXProjectsDataManager::BuildTree(int Side) {
  TChannel& C = FChannels[Side];
  // Selection holds pointers to nodes, and Clear below destroys the nodes of this tree. They have
  // to leave the selection first, or it would be left with dangling pointers.
  if (C.MultiSelect) EndMultiSelect(Side);
  TTreeNodes* Items = C.Tree->Items();
  Items->BeginUpdate();
  Items->Clear();
  if (!C.WorkFile.empty()) {
    TStringList Keys;
    qxfw::ListStoreNames(C.WorkFile, "*", &Keys);
    // The save times are read once for the whole tree.
    TFormDateTimeManager Times;
    Times.LoadFromFile(C.WorkFile);
    // One list per kind, with the same index as kKinds. The array is filled with single characters
    // and has no terminating zero, so sizeof gives the number of kinds.
    std::vector<std::string> Names[sizeof kKinds];
    for (int i = 0; i < Keys.Count(); ++i) {
      const std::string Key = Keys.Get(i);
      if (Key.size() < 2) continue;
      const char Kind = Key.back();
      const std::string Name = Key.substr(0, Key.size() - 1);
      // The last character of a key is its kind: "ORDERSP" is the record "ORDERS" of kind 'P',
      // found at index 3. Kinds that are not in the table are not shown, and of kind 'S' only the
      // known settings records.
      const char* At = std::find(std::begin(kKinds), std::end(kKinds), Kind);
      if (At == std::end(kKinds) || (Kind == 'S' && !IsSystemRecord(Name))) continue;
      Names[At - kKinds].push_back(Name);
    }
    for (size_t k = 0; k < sizeof kKinds; ++k) {
      const char Kind = kKinds[k];
      // The top node is made even when there are no records of its kind. Its caption follows from
      // the index: 'P' at index 3 takes message 10, "Report Template".
      TTreeNode* Top = Items->AddObject(nullptr, T(7 + int(k)), KindData(Kind));
      std::sort(Names[k].begin(), Names[k].end(),
                [](const std::string& A, const std::string& B) { return CompareText(A, B) < 0; });
      for (const std::string& Name : Names[k]) {
        if (Kind != 'S') {
          const auto* E = Times.Find(Name, Kind);
          // RecordName relies on this form of the text, with the name before the first colon. A
          // record without a known save time shows the time of kNoFormDateTime.
          Items->AddChildObject(Top, Name + ":" + DateTimeToStr(E ? E->Value : kNoFormDateTime), KindData(Kind));
          continue;
        }
        TTreeNode* Record = Items->AddChildObject(Top, Name, KindData(Kind));
        // Only the data dictionary gets a third level, with one node for each of its databases, so
        // that a single database can be copied. If it cannot be loaded, the record is shown
        // without children.
        if (!SameText(Name, DataDictionaryRecord)) continue;
        TQXDataDictionary Dictionary;
        if (!Dictionary.LoadFromStore(C.WorkFile)) continue;
        for (int d = 0; d < Dictionary.Databases->Count(); ++d)
          Items->AddChildObject(Record, Dictionary.Databases->Get(d), KindData(Kind));
      }
    }
  }
  Items->EndUpdate();
}

bool TQXProjectsDataManager::SaveChannel(int Side) {
  TChannel& C = FChannels[Side];
  // Nothing to save counts as success.
  if (!C.Modified) return true;
  // The old project is kept as its backup, then replaced in one rename by a
  // flushed copy of the working copy: it is whole whatever fails.
  const bool Saved = fio::ReplaceFile(ProjectBackupName(C.ProjectFile),
                                      [&](fio::File& Out) { return CopyFileInto(C.ProjectFile, Out); }) &&
                     fio::ReplaceFile(C.ProjectFile, [&](fio::File& Out) { return CopyFileInto(C.WorkFile, Out); });
  if (!Saved) {
    // errno is read before anything else is called that might change it. If it is zero, a general
    // input/output error is shown instead of a text that reports success.
    const int Error = errno;
    qxfw::ShowError(C.ProjectFile + ": " + std::strerror(Error ? Error : EIO));
    return false;
  }
  C.Modified = false;
  UpdateChannel(Side);
  return true;
}

// Changes are made only in the working copy, so they are undone by taking a new one from the
// project file.
void TQXProjectsDataManager::AbortChannel(int Side) {
  TChannel& C = FChannels[Side];
  if (!C.Modified) return;
  if (!MakeWorkFile(Side)) qxfw::ShowError(T(13));
  C.Modified = false;
  BuildTree(Side);
  UpdateChannel(Side);
}

// Settles pending changes with one question: yes saves them, no throws them away. Without changes
// nothing is asked.
void TQXProjectsDataManager::AskSaveChannel(int Side) {
  TChannel& C = FChannels[Side];
  if (!C.Modified) return;
  if (qxfw::ShowConfirm(Caption(), qxfw::FormatMessage(kProjectsCopySection, 23, {C.ProjectFile}), qxfw::ikQuestion))
    SaveChannel(Side);
  else
    AbortChannel(Side);
}

void TQXProjectsDataManager::PackChannel(int Side) {
  TChannel& C = FChannels[Side];
  if (C.ProjectFile.empty() || C.Modified || !ConfirmPack(C.ProjectFile)) return;
  // The working copy follows the packed file (no edit marks come back on a later save).
  if (PackProject(C.ProjectFile) && !MakeWorkFile(Side)) qxfw::ShowError(T(13));
  BuildTree(Side);
  UpdateChannel(Side);
}

// ---- Copies ----

bool TQXProjectsDataManager::MakeTargetProject(int Into) {
  // Lets the user name a new project for the empty side, creates it and opens it there. False
  // means that the user declined or that a step failed; the failures are reported on the way.
  const TChannel& Source = FChannels[1 - Into];
  if (!qxfw::ShowConfirm(Caption(), T(18), qxfw::ikQuestion)) return false;
  TOpenDialog Dialog(this);
  Dialog.SetTitle(T(19));
  Dialog.SetFilter(kProjectFilter);
  Dialog.SetInitialDir(Source.ProjectFolder);
  if (!Dialog.Execute()) return false;
  std::string File = Dialog.GetFileName();
  // Any other extension is kept and the right one added, so "demo" becomes "demo.QXS" and
  // "demo.txt" becomes "demo.txt.QXS".
  if (!SameText(ExtractFileExt(File), ".QXS")) File += ".QXS";
  // This check has to come before the deletion below: otherwise confirming the replacement would
  // delete the project that is about to be copied from.
  if (SameText(File, Source.ProjectFile)) {
    qxfw::ShowError(T(14));
    return false;
  }
  if (FileExists(File)) {
    if (!qxfw::ShowConfirm(Caption(), qxfw::FormatMessage(kProjectsCopySection, 20, {File}), qxfw::ikWarning))
      return false;
    if (!DeleteFile(File)) {
      qxfw::ShowError(T(13));
      return false;
    }
  }
  if (!qxfw::CreateProjectFile(File)) {
    qxfw::ShowError(T(13));
    return false;
  }
  return LoadChannel(File, Into);
}

bool TQXProjectsDataManager::CopyItem(const std::string& Name, char Kind, bool Whole, int Into,
                                      const std::string& Database) {
  // Copies one item from the other channel's working copy into this one's. With Whole it is a
  // complete record, otherwise one database out of a data dictionary. True means that the target
  // was changed; a declined replacement gives false but does not stop a running series.
  const TChannel& Source = FChannels[1 - Into];
  TChannel& Target = FChannels[Into];
  if (Source.WorkFile.empty()) return false;
  if (Target.ProjectFile.empty() && !MakeTargetProject(Into)) {
    // Without a target project no further item can be copied. The flag ends the caller's loop, so
    // that the user is not asked for a new project again for each remaining item.
    StopCopy = true;
    return false;
  }
  if (Whole) {
    // The key is formed in the same way as in CopyStoreRecord, so the question is about the very
    // record that would be replaced.
    const std::string Key = IsFormKind(Kind) ? UpperCase(Trim(Name)) : Name;
    if (qxfw::StoreNameExists(Target.WorkFile, Key, Kind) &&
        !qxfw::ShowConfirm(Caption(), qxfw::FormatMessage(kProjectsCopySection, 21, {Name}), qxfw::ikWarning))
      return false;
    // Ask is false because the question has just been put above.
    if (!CopyStoreRecord(Name, Kind, Source.WorkFile, false, Target.WorkFile)) {
      qxfw::ShowError(T(13));
      return false;
    }
  } else {
    // To stays empty when the target has no such record yet. Otherwise it is filled with the
    // target's own dictionary, into which the one database is then copied.
    TMemoryStream From, To;
    if (!qxfw::ReadStoreStream(Source.WorkFile, Name, Kind, &From)) return false;
    if (qxfw::StoreNameExists(Target.WorkFile, Name, Kind)) {
      if (!qxfw::ShowConfirm(Caption(), qxfw::FormatMessage(kProjectsCopySection, 22, {Name}), qxfw::ikWarning))
        return false;
      if (!qxfw::ReadStoreStream(Target.WorkFile, Name, Kind, &To)) return false;
    }
    CopyDictionaryDatabase(&From, &To, Database);
    if (!qxfw::WriteStoreStream(Target.WorkFile, Name, Kind, &To)) {
      qxfw::ShowError(T(13));
      return false;
    }
  }
  // Only the working copy has changed so far; the project file follows when the channel is saved.
  Target.Modified = true;
  // This destroys the nodes of the target's tree, so callers must not hold on to pointers into it
  // across a call.
  BuildTree(Into);
  UpdateChannel(Into);
  return true;
}

void TQXProjectsDataManager::CopyNode(TTreeNode* Node, int Into) {
  if (!Node) return;
  // The depth of the node decides what is copied: level 0 is a kind with all of its records, level
  // 1 a single record, and anything deeper a database inside the data dictionary.
  switch (Node->Level()) {
    case 0: {
      // The children's names first: every copy rebuilds the trees.
      std::vector<std::string> Names;
      for (int i = 0; i < Node->Count(); ++i) Names.push_back(RecordName(Node->Item(i)));
      const char Kind = KindOf(Node);
      for (const std::string& Name : Names) {
        if (StopCopy) break;
        CopyItem(Name, Kind, true, Into);
      }
      break;
    }
    case 1: CopyItem(RecordName(Node), KindOf(Node), true, Into); break;
    // The parent here is the dictionary record. Settings records are shown without a save time, so
    // its text is the plain record name and needs no cutting.
    default: CopyItem(Node->Parent()->Text(), KindOf(Node->Parent()), false, Into, Node->Text()); break;
  }
}

void TQXProjectsDataManager::ArrowClick(TObject* Sender) {
  const int Into = Sender == ToLeft || Sender == AllToLeft ? chLeft : chRight;
  // The buttons are disabled in this case as well; the check keeps the rule for any other way into
  // the handler.
  if (!FChannels[Into].CanReceive) return;
  TTreeView* From = FChannels[1 - Into].Tree;
  // The flag may still be set from an earlier copy that was broken off, so each new action starts
  // by clearing it.
  StopCopy = false;
  if (Sender == ToLeft || Sender == ToRight) {
    CopyNode(From->Selected(), Into);
    return;
  }
  // The kind nodes by position: each copy rebuilds the target's tree only.
  for (int k = 0; !StopCopy; ++k) {
    TTreeNode* Top = From->Items()->GetFirstNode();
    // Walks k siblings on from the first top node: k = 0 is the first kind, k = 2 the third.
    // Stepping past the last one gives null, which ends the outer loop.
    for (int i = 0; Top && i < k; ++i) Top = Top->getNextSibling();
    if (!Top) break;
    CopyNode(Top, Into);
  }
}

void TQXProjectsDataManager::DuplicateItem(int Side) {
  TChannel& C = FChannels[Side];
  TTreeNode* Node = C.Tree->Selected();
  // Only a form record can be duplicated, so kind nodes, settings records and databases are left
  // alone. Both the popup menu and a drop onto the same tree end up here, and this check covers
  // them both.
  if (C.WorkFile.empty() || !Node || Node->Level() != 1 || !IsFormKind(KindOf(Node))) return;
  const std::string NewName = InputString(Caption(), T(29), "");
  // An empty or blank name is taken as a cancelled input.
  if (Trim(NewName).empty()) return;
  // The copy is made in the working copy, and the store file that was
  // current is current again afterwards.
  if (!qxfw::CopyFormFromStore(C.WorkFile, RecordName(Node), NewName, KindOf(Node))) return;
  C.Modified = true;
  BuildTree(Side);
  UpdateChannel(Side);
}

// ---- Multi-selection and dragging ----

void TQXProjectsDataManager::EndMultiSelect(int Side) {
  TChannel& C = FChannels[Side];
  C.MultiSelect = false;
  // The marks are taken off every node of this tree, whether or not it is listed in Selection.
  for (int i = 0; i < C.Tree->Items()->Count(); ++i) {
    TTreeNode* N = C.Tree->Items()->Item(i);
    N->ImageIndex = N->SelectedIndex = 0;
  }
  // Selection is shared by both trees, so only the nodes of this one are removed. The test looks
  // into the nodes, which must therefore still exist.
  Selection.erase(
      std::remove_if(Selection.begin(), Selection.end(), [&](TTreeNode* N) { return N->TreeView() == C.Tree; }),
      Selection.end());
  C.Tree->Invalidate();
}

void TQXProjectsDataManager::DropSelection(int Into) {
  TTreeView* From = FChannels[1 - Into].Tree;
  std::vector<TTreeNode*> Nodes;
  for (TTreeNode* N : Selection) {
    if (N->TreeView() != From) continue;
    bool UnderSelected = false;
    // A node whose parent or grandparent is also selected is left out, because copying the upper
    // node brings it along. With "Form" and "ORDERS" below it both marked, only "Form" is kept and
    // "ORDERS" is copied once.
    for (TTreeNode* P = N->Parent(); P && !UnderSelected; P = P->Parent())
      UnderSelected = std::find(Selection.begin(), Selection.end(), P) != Selection.end();
    if (!UnderSelected) Nodes.push_back(N);
  }
  // Texts first: every copy rebuilds the target's tree, and the source's
  // stays, but the nodes are not touched again once copying began.
  struct TItem {
    int Level;
    std::string Text, ParentText;
    char Kind;
    std::vector<std::string> Children;
  };
  std::vector<TItem> Items;
  for (TTreeNode* N : Nodes) {
    // A database needs its parent's text to name the dictionary record. At level 0 there is no
    // parent, and the text stays empty.
    TItem I{N->Level(), N->Text(), N->Parent() ? N->Parent()->Text() : "", KindOf(N), {}};
    for (int i = 0; i < N->Count(); ++i) I.Children.push_back(RecordName(N->Item(i)));
    Items.push_back(std::move(I));
  }
  StopCopy = false;
  // Goes through the items from the last marked to the first, and ends as soon as CopyItem raises
  // StopCopy.
  for (auto It = Items.rbegin(); It != Items.rend() && !StopCopy; ++It) {
    if (It->Level == 0) {
      for (const std::string& Name : It->Children) {
        if (StopCopy) break;
        CopyItem(Name, It->Kind, true, Into);
      }
    } else if (It->Level == 1) {
      // Text is the node's full caption here, so the save time is cut off as in RecordName.
      CopyItem(It->Text.substr(0, It->Text.find(':')), It->Kind, true, Into);
    } else {
      CopyItem(It->ParentText, It->Kind, false, Into, It->Text);
    }
  }
}

void TQXProjectsDataManager::TreeMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  const int Side = SideOf(Sender);
  if (Side < 0 || Button != mbLeft) return;
  TChannel& C = FChannels[Side];
  TTreeNode* Node = C.Tree->GetNodeAt(X, Y);
  if (Shift.Contains(ssCtrl)) {
    if (!Node) return;
    // Only one tree at a time keeps a multi-selection, so starting one here ends the one on the
    // other side.
    if (FChannels[1 - Side].MultiSelect) EndMultiSelect(1 - Side);
    C.MultiSelect = true;
    Node->ImageIndex = Node->SelectedIndex = Node->ImageIndex == 1 ? 0 : 1;
    Selection.push_back(Node);
    C.Tree->Invalidate();
  } else if (C.MultiSelect && !C.Tree->Dragging()) {
    // A plain click on a selected node may begin dragging the selection.
    if (!Node || std::find(Selection.begin(), Selection.end(), Node) == Selection.end()) EndMultiSelect(Side);
  }
  // Dragging begins only from the node that is already selected, as the drop handlers take
  // Selected() for the item being dragged.
  if (Node && Node == C.Tree->Selected()) C.Tree->BeginDrag(false);
}

void TQXProjectsDataManager::TreeKeyDown(TObject* Sender, uint16_t& Key, TShiftState) {
  const int Side = SideOf(Sender);
  if (Side >= 0 && Key == VK_ESCAPE && FChannels[Side].MultiSelect) EndMultiSelect(Side);
}

// Moving the focus into one tree gives up the multi-selection in the other.
void TQXProjectsDataManager::TreeEnter(TObject* Sender) {
  const int Side = SideOf(Sender);
  if (Side >= 0 && FChannels[1 - Side].MultiSelect) EndMultiSelect(1 - Side);
}

void TQXProjectsDataManager::TreeDragOver(TObject* Sender, TObject* Source, int, int, TDragState, bool& Accept) {
  const int Side = SideOf(Sender);
  Accept = false;
  if (Side < 0) return;
  if (Source == FChannels[1 - Side].Tree) {
    // A drop from the other side needs a channel that may receive and a source with a working
    // copy. The target may still be empty, since CopyItem then offers to create a project.
    Accept = FChannels[Side].CanReceive && !FChannels[1 - Side].WorkFile.empty();
  } else if (Source == FChannels[Side].Tree) {
    // Onto its own tree a form record is duplicated.
    TTreeNode* N = FChannels[Side].Tree->Selected();
    Accept = N && N->Level() == 1 && IsFormKind(KindOf(N));
  }
}

void TQXProjectsDataManager::TreeDragDrop(TObject* Sender, TObject* Source, int, int) {
  const int Side = SideOf(Sender);
  if (Side < 0) return;
  TChannel& Other = FChannels[1 - Side];
  if (Source == Other.Tree) {
    // Checked again at the drop itself, so that nothing is copied into a channel that may not
    // receive.
    if (!FChannels[Side].CanReceive) return;
    if (Other.MultiSelect) {
      DropSelection(Side);
    } else {
      // CopyNode does not clear the flag itself, whereas DropSelection does so on its own.
      StopCopy = false;
      CopyNode(Other.Tree->Selected(), Side);
    }
  } else if (Source == FChannels[Side].Tree) {
    DuplicateItem(Side);
  }
}

void TQXProjectsDataManager::PopupShown(TObject* Sender) {
  const int Side = SideOf(Sender);
  if (Side < 0) return;
  TTreeNode* N = FChannels[Side].Tree->Selected();
  // The same conditions as in DuplicateItem, so the menu entry is enabled only for a node that can
  // be duplicated.
  FChannels[Side].Dup->SetEnabled(N && N->Level() == 1 && IsFormKind(KindOf(N)));
}

// ---- Buttons ----

void TQXProjectsDataManager::OpenClick(TObject* Sender) {
  const int Side = SideOf(Sender);
  if (Side < 0) return;
  // Pending changes are settled before the dialog appears, because loading replaces the working
  // copy that holds them. They stay settled even if the dialog is then cancelled.
  AskSaveChannel(Side);
  TOpenDialog Dialog(this);
  Dialog.SetFilter(kProjectFilter);
  Dialog.SetTitle(T(3));
  Dialog.Options.Include(ofFileMustExist);
  if (!FChannels[Side].ProjectFolder.empty()) Dialog.SetInitialDir(FChannels[Side].ProjectFolder);
  if (Dialog.Execute()) LoadChannel(Dialog.GetFileName(), Side);
}

void TQXProjectsDataManager::SaveClick(TObject* Sender) {
  if (const int Side = SideOf(Sender); Side >= 0) SaveChannel(Side);
}

void TQXProjectsDataManager::AbortClick(TObject* Sender) {
  if (const int Side = SideOf(Sender); Side >= 0) AbortChannel(Side);
}

void TQXProjectsDataManager::PackClick(TObject* Sender) {
  if (const int Side = SideOf(Sender); Side >= 0) PackChannel(Side);
}

void TQXProjectsDataManager::DuplicateClick(TObject* Sender) {
  if (const int Side = SideOf(Sender); Side >= 0) DuplicateItem(Side);
}

// Asks for each side in turn. The close action is left as it is, so neither answer keeps the form
// open.
void TQXProjectsDataManager::FormClose(TObject*, TCloseAction&) {
  AskSaveChannel(chLeft);
  AskSaveChannel(chRight);
}

// ---- Layout ----

void TQXProjectsDataManager::Resize() {
  TForm::Resize();
  // A resize can arrive before the controls exist. AllToRight is the last arrow button made, after
  // both channels, so once it is there everything that Relayout touches is there too.
  if (AllToRight) Relayout();
}

void TQXProjectsDataManager::Relayout() {
  const int W = ClientWidth(), H = ClientHeight();
  // The 53 pixels in the middle are a 27-pixel arrow button and 13 on either side. With a width of
  // 640 each box gets 293, the arrows start at 306 and the right box at 347.
  const int BoxWidth = std::max(0, (W - 53) / 2);
  FChannels[chLeft].Box->SetBounds(0, 0, BoxWidth, H);
  FChannels[chRight].Box->SetBounds(W - BoxWidth, 0, BoxWidth, H);
  // Four buttons leave five equal gaps. With a height of 420 and buttons of 25 the gap is 64,
  // which puts them at 64, 153, 242 and 331.
  const int h = ToLeft->Height(), g = (H - 4 * h) / 5;
  int Top = g;
  for (TButton* B : {ToLeft, AllToLeft, ToRight, AllToRight}) {
    B->SetBounds(BoxWidth + 13, Top, B->Width(), h);
    Top += g + h;
  }
  for (TChannel& C : FChannels) {
    const int Inner = C.Box->ClientWidth();
    int Left = 8;
    // These three run from the left with 2 pixels between them; at a width of 60 they start at 8,
    // 70 and 132. Pack is set apart at the right edge.
    for (TButton* B : {C.Open, C.Save, C.Abort}) {
      B->SetBounds(Left, 18, B->Width(), B->Height());
      Left += B->Width() + 2;
    }
    C.Pack->SetBounds(Inner - 10 - C.Pack->Width(), 18, C.Pack->Width(), C.Pack->Height());
    // The path, with the modified mark at the right end of its line.
    C.PathLabel->SetBounds(8, 47, std::max(0, Inner - 16 - 64), 16);
    C.ModifiedLabel->SetBounds(Inner - 8 - 60, 47, 60, 16);
    // The height takes off the 66 pixels above the tree and 8 below it. The lower limit of zero
    // keeps a very small window from giving negative sizes.
    C.Tree->SetBounds(8, 66, std::max(0, Inner - 16), std::max(0, C.Box->ClientHeight() - 74));
  }
}

// ---- The command ----

void ProjectsCopyCommand() {
  InitApplication();
  // The name is kept for reopening the project at the end. It is empty when no project was open,
  // and then the steps of closing, loading and reopening are all left out.
  const std::string Project = IsProjectOpen() ? qxfw::GetProjectFileName() : std::string();
  if (!Project.empty()) {
    // The desktop has to be saved while the project's forms are still open.
    SaveProjectDesktop();
    CloseProject(true);
  }
  TQXProjectsDataManager* Manager = nullptr;
  try {
    Manager = new TQXProjectsDataManager(Application);
    // This must be set before LoadChannel, which compares against it to decide whether the design
    // password is needed.
    Manager->CurrentProject = Project;
    if (!Project.empty()) Manager->LoadChannel(Project, chLeft);
    ShowModalWithoutShortCuts(Manager);
  } catch (...) {
    // The form is freed before the project is reopened, so its temporary files are gone by then.
    // The user's project comes back even after an error, and the exception is passed on.
    if (Manager) Manager->Free();
    if (!Project.empty()) OpenProject(Project, true);
    throw;
  }
  Manager->Free();
  if (!Project.empty()) OpenProject(Project, true);
}

namespace {
// The constructor of the static object below registers the menu command while the program starts,
// so no other code has to call it.
struct CommandInit {
  CommandInit() {
    qxfw::RegisterMenuCommand("menuProjectsCopy", "", [](TObject*) { ProjectsCopyCommand(); });
  }
} commandInit;
} // namespace

} // namespace qxshell
