// The two-list dialog (unit Folder): entries move between two lists by button,
// double click or drag. What a side does with moved entries is set by its
// options; with a store file on each side the dialog is the "System File Copy
// Tool" that copies designed-form records from one store file to another.
#pragma once

#include <cstdint>
#include <string>

#include "ui/bevel.h"    // platform/ui
#include "ui/dialogs.h"  // platform/ui
#include "ui/stdctrls.h" // platform/ui
#include "kit/rtctrls.h"

namespace qxkit {

// Options of one side.
enum : uint8_t {
  tsAccept = 1,       // entries moved in are added, entries moved out removed
  tsCopy = 2,         // names moved in are marked for copying into this side's store
  tsFile = 4,         // the side is a store file: its file row shows, its list holds the file's names
  tsNoDuplicates = 8, // a name the list holds already is not added again
};

class TFrmFolder : public TRTForm {
  QX_CLASS(TFrmFolder, TRTForm)
  explicit TFrmFolder(TComponent* AOwner);
  ~TFrmFolder() override;

  // Moves the selected entries (every entry with All) of FromList to ToList, last first.
  void MoveItems(TListBox* FromList, TListBox* ToList, bool All);
  void SetSideOptions(uint8_t Left, uint8_t Right);
  // Fills a list from a store file's names of designed forms (a missing file leaves it).
  static void LoadRecordNames(const std::string& FileName, TStrings* Lines);

  void SpeedButtonRClick(TObject* Sender);
  void SpeedButtonARClick(TObject* Sender);
  void SpeedButtonLClick(TObject* Sender);
  void SpeedButtonALClick(TObject* Sender);
  void ListBoxSourceDblClick(TObject* Sender);
  void ListBoxSelectedDblClick(TObject* Sender);
  void RTLabel3Click(TObject* Sender);
  void RTLabel4Click(TObject* Sender);
  // A press on a list with a selection starts a drag; the release over the other list moves.
  void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

  TBevel* Bevel1 = nullptr;
  TRTSpeedButton *RTSpeedButton1 = nullptr, *RTSpeedButton2 = nullptr, *RTSpeedButton3 = nullptr,
                 *RTSpeedButton4 = nullptr;
  TRTLabel *RTLabel1 = nullptr, *RTLabel2 = nullptr, *RTLabel3 = nullptr, *RTLabel4 = nullptr;
  TRTListBox *ListBoxSource = nullptr, *ListBoxSelected = nullptr;
  TRTBitBtn *BtnOK = nullptr, *BtnCancel = nullptr;
  TEdit *Edit0 = nullptr, *Edit1 = nullptr;
  TRTButton *Button1 = nullptr, *Button2 = nullptr;
  TOpenDialog* OpenDlg = nullptr;
  TSaveDialog* SaveDlg = nullptr;

  TStringList* LeftCopyList = nullptr;
  TStringList* RightCopyList = nullptr;
  bool LeftCopy = false, RightCopy = false;
  uint8_t LeftOptions = 0, RightOptions = 0;
  bool Changed = false;
  bool Dragging = false;
  bool DragFromLeft = false;
};

class TTwoSelects : public TObject {
  QX_CLASS(TTwoSelects, TObject)
  // Runs the whole dialog. Caption is also the left store file with left tsFile.
  TTwoSelects(const std::string& Caption, uint8_t RightOptions, uint8_t LeftOptions, TStrings* RightList,
              TStrings* LeftList, const std::string& RightLabel, const std::string& LeftLabel,
              const std::string& RightFile);

  TFrmFolder* Form = nullptr;
  TStrings* LeftCopyNames = nullptr;
  TStrings* RightCopyNames = nullptr;
  bool Accepted = false;

  // Copies the marked records between the two store files. Before writing into a
  // store, its design password is asked (and of a source other than the current store);
  // false when nothing was copied.
  bool CopyRecords();
};

// The copy tool of System Files: the current store's designed forms into another store.
void SystemFileCopyTool();

} // namespace qxkit
