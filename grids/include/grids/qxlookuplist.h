// TQXLookupList (unit QXLookup): a compact data grid over a lookup table, the pop-up
// editor of a trigger edit or a list on a form. It keeps a value that it locates in the
// table (through the current index, or by field search), highlights the matching row,
// and searches incrementally while the user types, with an optional key prefix from its
// Range expression that also narrows the table to that key range while it has the focus.
#pragma once

#include "ui/timer.h"

#include <string>
#include <vector>

#include "data/qxdb.h"
#include "dbctrls/dbgrids.h"
#include "host/qxmacobj.h"
#include "ui/menus.h"

namespace qxgrids {

constexpr int kLookupSection = 118;
enum : int {
  kMsgTryAnotherField = 1,
  kMsgNotMatching = 2,
  kCapOk = 3,
  kCapCancel = 4,
  kCapFilterName = 5,
  kCapFilter = 6
};

QX_ENUM(TKeyConvertStyle, kcsNoChange, kcsUppercase, kcsLowercase);
QX_ENUM(TLookupLineOption, loColLines, loRowLines, loTitles);
QX_SET(TLookupLineOptions, TLookupLineOption);

// The text typed converted by a key conversion (locale-aware upper or lower case).
std::string ConvertKeyText(const std::string& Text, TKeyConvertStyle Style);

class TQXLookupList : public TCustomDBGrid {
  QX_CLASS(TQXLookupList, TCustomDBGrid)
  explicit TQXLookupList(TComponent* AOwner);
  ~TQXLookupList() override;

  TQXDataset* Dataset() const;
  void SetDataset(TQXDataset* Value);
  const std::string& LookupField() const { return FLookupField; }
  void SetLookupField(const std::string& Value);
  const std::string& LookupDisplay() const { return FLookupDisplay; }
  void SetLookupDisplay(const std::string& Value);
  std::string DataField() const { return FFieldLink->FieldName(); }
  void SetDataField(const std::string& Value) { FFieldLink->SetFieldName(Value); }
  TQXFieldDataLink* FieldLink() const { return FFieldLink; }
  // Text is the value; setting it locates the value in the lookup data set.
  const std::string& Value() const { return FValue; }
  void SetValue(const std::string& Value);
  bool LookupReadOnly() const { return FFieldLink->ReadOnly(); }
  void SetLookupReadOnly(bool Value);
  TColor TitleColor() const { return FTitleColor; }
  void SetTitleColor(TColor Value);
  TKeyConvertStyle KeyConvert() const { return FKeyConvert; }
  void SetKeyConvert(TKeyConvertStyle Value) { FKeyConvert = Value; }
  TLookupLineOptions LineOptions() const { return FLineOptions; }
  void SetLineOptions(TLookupLineOptions Value);
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut Value) { FShortCut = Value; }
  qxhost::TQXMacroObject* Init() const { return FInit; }
  void SetInit(qxhost::TQXMacroObject* Value);
  qxhost::TQXMacroObject* Out() const { return FOut; }
  void SetOut(qxhost::TQXMacroObject* Value);
  qxhost::TQXMacroObject* Range() const { return FRange; }
  void SetRange(qxhost::TQXMacroObject* Value);

  bool ExitOnlyMatch = false;
  bool AutoCheck = true;
  bool AutoOpen = false;
  bool Exact = false;
  std::string LocateField;
  // The column or edit whose trigger hosts the list now.
  TComponent* ConnectObj = nullptr;
  TNotifyEvent OnClick;

  bool Foundvalue() const { return FFoundValue; }
  const std::string& SaveBegStr() const { return FSaveBegStr; }
  void SetSaveBegStr(const std::string& V) { FSaveBegStr = V; }
  const std::string& SaveEndStr() const { return FSaveEndStr; }
  void SetSaveEndStr(const std::string& V) { FSaveEndStr = V; }
  const std::string& KeyPrefix() const { return FKeyPrefix; }
  const std::string& TypedText() const { return FTypedText; }
  int HiliteRow() const { return FHiliteRow; }
  bool IndexMode() const { return FIndexMode; }
  bool LocateMode() const { return FLocateMode; }
  bool RangeApplied() const { return FRangeApplied; }
  TField* LookupFieldObj() const { return FLookupFieldObj; }
  int TitleRowOffset() const { return FTitleOffset; }
  const std::vector<int>& StreamedWidths() const { return FStreamedWidths; }
  const std::vector<std::string>& Captions() const { return FCaptions; }

  // Finds Value in the lookup data set by the current index or by field search.
  void Locate();
  // Takes the current record's lookup field as the value and raises OnClick.
  void SelectCurrent();
  // True when the field link has no data source or is editing (always, as this class uses it).
  virtual bool IsLinkEditing();
  // Entry and exit as the focus arrives and leaves (also called by a trigger's pop-up).
  void EnterList();
  void ExitList();

  void DefineProperties(TFiler* Filer) override;
  void Loaded() override;
  // At design time the designer's hit test answers on a title's column border and while a
  // column is sized, so the press, the moves and the release reach the grid's own sizing.
  void WndProc(TMessage& Message) override;
  bool OnColumnBorder(int X, int Y);

 protected:
  void DefineFieldMap() override;
  bool HighlightCell(int DataCol, int DataRow, const std::string& Value, TGridDrawState AState) override;
  void LinkActive(bool Value) override;
  void Scroll(int Distance) override;
  void SetColumnAttributes() override;
  void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
  bool CanGridAcceptKey(uint16_t Key, TShiftState Shift) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void DblClick() override;
  void DoEnter() override;
  void DoExit() override;
  void Resize() override;
  void Paint() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void ResetLayout();
  void FindLookupField(bool Report);
  void TableChangeCheck(TObject* Sender = nullptr);
  void SetPopupCaption(const std::string& Text);
  std::string PopupCaptionText() const;
  void StretchLastColumn();
  void RestoreRange();
  void SearchTyped();
  void WriteColWidths(TWriter* W);
  void ReadColWidths(TReader* R);
  bool ColWidthsStored() const;
  // While selecting with the mouse: the record under the pointer becomes the active one;
  // above or below the data rows the timer scrolls a record per tick.
  void TrackPointer(int Y);
  void ScrollTick(TObject* Sender);

  TQXFieldDataLink* FFieldLink;
  TQXDataset* FDataset = nullptr;
  std::string FLookupField, FLookupDisplay, FValue, FTableName;
  std::string FKeyPrefix, FTypedText, FSaveBegStr, FSaveEndStr;
  std::vector<std::string> FCaptions;
  std::vector<int> FStreamedWidths, FLastWidths;
  TField* FLookupFieldObj = nullptr;
  TColor FTitleColor = clSilver;
  TKeyConvertStyle FKeyConvert = kcsNoChange;
  TLookupLineOptions FLineOptions;
  TShortCut FShortCut = 0;
  qxhost::TQXMacroObject *FInit, *FOut, *FRange;
  int FTitleOffset = 0, FHiliteRow = -1, FDrawRecord = 0;
  bool FDrawing = false, FIndexMode = true, FLocateMode = true, FFoundValue = true;
  bool FRangeApplied = false, FInKeyDown = false, FWidthsRestored = false, FSelecting = false;
  TTimer* FScrollTimer = nullptr;
  int FScrollDirection = 0; // -1 up, 1 down, 0 none
  int FLastY = 0;

 public:
  // The selection timer (60 ms) while the button is held; nil before the first selection.
  TTimer* ScrollTimer() const { return FScrollTimer; }
  bool Selecting() const { return FSelecting; }
};

} // namespace qxgrids
