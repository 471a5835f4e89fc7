// TQXNavigator (unit QXNavig): a panel of 13 speed buttons that moves through and edits one
// family data set: first, prior, next, last, insert, delete, edit, post, cancel, refresh, seek
// (the seek form), query (the filter builder) and close-form. Each button may run a command
// language text instead of its own action and has a short cut of its own; the buttons follow
// the data set's state. It keeps the dictionary captions of its query fields for the filter
// builder and can enable a linked panel only while a record is edited.
// Message section 108 "QXNavigator" (the navigator's, the seek form's and both builders' texts).
#pragma once

#include <memory>
#include <string>

#include "data/qxdb.h"
#include "design/propedit.h"
#include "forms/qxpanel.h"
#include "host/qxmacobj.h"
#include "ui/buttons.h"
#include "ui/panel.h"
#include "ui/timer.h"

namespace qxgrids {

constexpr int kNavigatorSection = 108;
enum : int {
  kNavCapFirst = 0,
  kNavAreYouSure = 13,
  kNavNotInBrowseMode = 14,
  kNavSeekBuilderForm = 15,
  kNavOK = 16,
  kNavCancel = 17,
  kNavSeekMode = 18,
  kNavLocateMode = 19,
  kNavSelectLocateFields = 20,
  kNavNewQueryBuilder = 21,
  kNavClear = 22,
  kNavAnd = 23,
  kNavOr = 24,
  kNavConditionTitle = 25,
  kNavFieldsTitle = 26,
  kNavQueryValueTitle = 27,
  kNavTrue = 28,
  kNavFalse = 29,
  kNavDataIsNotValid = 31,
  kNavFieldTypeError = 32,
  kNavTypeAndQueryMode = 34,
  kNavFirstRowDataErr = 35,
  kNavInputError = 36,
  kNavUnknownInputError = 37,
  kNavNoLegalField = 38,
  kNavTypeError = 39,
  kNavStartValue = 40,
  kNavEndValue = 41,
  kNavFieldsName = 42,
  kNavFieldsType = 43,
  kNavSelectionMode = 44,
  kNavFieldsListTitle = 45,
  kNavFilterListTitle = 46,
  kNavDataError = 47,
  kNavBelong = 48,
  kNavEqual = 49,
  kNavBounds = 50,
  kNavNotSupport = 51,
  kNavSelectedFieldsList = 52,
  kNavQueryFormatError = 53,
  kNavCharacter = 54,
  kNavDate = 55,
  kNavLogic = 56,
  kNavNumber = 57,
  kNavOrderBy = 58,
  kNavOrderByNoChange = 59,
  kNavUseFilter = 60,
  kNavRecordNotFound = 61
};
// A text of section 108.
std::string NavMsg(int Id);

QX_ENUM(TQXNavigateBtn, nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh,
        nbSeek, nbQuery, nbFormClose);
QX_SET(TQXButtonSet, TQXNavigateBtn);
QX_ENUM(TQXNaStyle, nsgraphic, nsText, nsBoth);
QX_ENUM(TQXNaDirection, ndhor, ndver);
QX_EVENT(ENavClick, void(TObject* Sender, TQXNavigateBtn Button));

constexpr int kNavButtonCount = 13;
// What a new navigator shows: First to Delete, Post, Cancel, Seek and Query.
TQXButtonSet DefaultNavigatorButtons();
// The glyph pair (normal and disabled side by side) of the bitmap named "Qxbn_" + Suffix, the
// name matched without regard to case; nil for an unknown name.
TBitmap* NavigatorGlyph(const std::string& Name);

class TQXNavigator;

class TQXNavButton : public TSpeedButton {
  QX_CLASS(TQXNavButton, TSpeedButton)
  explicit TQXNavButton(TComponent* AOwner);
  ~TQXNavButton() override;
  TQXNavigateBtn Index = nbFirst;
  // Clicks repeat while the button is held (Prior and Next).
  bool AllowTimer = false;
  TTimer* RepeatTimer() const { return FRepeatTimer; }
  void WndProc(TMessage& Message) override;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

 private:
  void TimerExpired(TObject* Sender);
  TQXNavigator* Navigator() const;
  TTimer* FRepeatTimer = nullptr;
};

class TQXNavDataLink : public TNewDataLink {
  QX_CLASS(TQXNavDataLink, TNewDataLink)
  explicit TQXNavDataLink(TQXNavigator* ANavigator) : Navigator(ANavigator) {}
  ~TQXNavDataLink() override;
  TQXNavigator* Navigator;

 protected:
  void ActiveChanged() override;
  void DataSetChanged() override;
  void EditingChanged() override;
};

class TQXNavigator : public TCustomPanel {
  QX_CLASS(TQXNavigator, TCustomPanel)
  explicit TQXNavigator(TComponent* AOwner);
  ~TQXNavigator() override;

  // ---- Data ----
  TQXDataset* DataSet() const { return FDataSet; }
  void SetDataSet(TQXDataset* Value);
  TDataSource* GetDataSource() const;
  void SetDataSource(TDataSource* Source);
  TQXNavDataLink* DataLink() const { return FDataLink.get(); }
  bool AutoOpen = false;
  bool ConfirmDelete = true;
  bool ConfirmAdd = true;
  bool Moveable = true;
  qxforms::TQXPanel* LinkPanel() const { return FLinkPanel; }
  void SetLinkPanel(qxforms::TQXPanel* Value);

  // ---- Buttons and layout ----
  TQXNaStyle Style() const { return FStyle; }
  void SetStyle(TQXNaStyle Value);
  TQXNaDirection Direction() const { return FDirection; }
  void SetDirection(TQXNaDirection Value);
  TQXButtonSet VisibleButtons() const { return FVisibleButtons; }
  void SetVisibleButtons(TQXButtonSet Value);
  const std::string& ButtonEnabled() const { return FButtonEnabled; }
  void SetButtonEnabled(const std::string& Value);
  TQXNavButton* Button(TQXNavigateBtn Index) const { return FButtons[Index]; }
  TQXNavigateBtn FocusedButton() const { return FFocusedButton; }
  void SetEnabled(bool Value) override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  // The width (horizontal) or height (vertical) the last layout gave every shown button.
  int LayoutSize() const { return FLayoutSize; }
  int ButtonWidth() const { return FButtonWidth; }
  int ButtonHeight() const { return FButtonHeight; }

  // ---- Hints and short cuts ----
  TStrings* Hints() const { return FHints.get(); }
  void SetHints(TStrings* Value);
  bool GetShowHint() const { return ShowHint(); }
  void SetNavShowHint(bool Value);
  TShortCut GetShortCut(int Index) const { return FShortCuts[Index]; }
  void SetShortCut(int Index, TShortCut Value);
  bool ShortCutsRegistered() const { return FShortCutsRegistered; }
  static bool ShortCutHandler(TComponent* Control, TShortCut ShortCut, int Mode);

  // ---- Macros and the query ----
  qxhost::TQXMacroObject* Fun(int Index) const { return FMacros[Index]; }
  void SetFun(int Index, qxhost::TQXMacroObject* Value);
  template <int I>
  bool FunStored() const {
    return !FMacros[I]->GetSource().empty();
  }
  // 13 BeginQuery, 14 EndQuery.
  qxhost::TQXMacroObject* BeginQuery() const { return FMacros[13]; }
  qxhost::TQXMacroObject* EndQuery() const { return FMacros[14]; }
  TStrings* FieldList() const { return FFieldList.get(); }
  void SetFieldList(TStrings* Value);
  TStringList* QueryData() const { return FQueryData.get(); }
  TStringList* DictName() const { return FDictName.get(); }
  TStringList* BackupDictName() const { return FBackupDictName.get(); }
  TFont* QueryFont() const { return FQueryFont.get(); }
  void SetQueryFont(TFont* Value);
  TStrings* LocateFields() const { return FLocateFields.get(); }
  void SetLocateFields(TStrings* Value);

  // ---- Operations ----
  void BtnClick(TQXNavigateBtn Index);
  void DataChanged();
  void EditingChanged();
  void ActiveChanged();
  void UpdateHints();
  void UpdateLinkPanel();
  // The command language's operations: no Fun macro, no OnClick, no enabled check.
  void Prior();
  void Next();
  void First();
  void Last();
  void Refresh();
  void Cancel();
  void Insert();
  void Edit();
  void Post();
  void Delete();
  void Seek();
  void Query();

  ENavClick OnNavClick;
  TNotifyEvent OnBtnStateChanged;

  void DefineProperties(TFiler* Filer) override;
  void Loaded() override;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Resize() override;

 private:
  friend class TQXNavButton;
  void CreateButtons();
  void MeasureCaptions();
  void CalcButtonSize();
  void ApplyStyle();
  void AdjustSize(int& W, int& H);
  void AdjustBounds(bool Repaint);
  void BtnMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void ButtonClicked(TObject* Sender);
  void HintsChanged(TObject* Sender);
  void FireClick(TQXNavigateBtn Index);
  bool Designing() const { return ComponentState().Contains(csDesigning); }
  bool LoadingOrReading() const { return ComponentState().Contains(csLoading) || ComponentState().Contains(csReading); }
  bool Confirmed();
  void OpenIfAuto();
  void RunSeekForm();
  void RunQueryForm();
  void FillBackupDictName();

  TQXNavButton* FButtons[kNavButtonCount] = {};
  std::unique_ptr<TQXNavDataLink> FDataLink;
  TQXDataset* FDataSet = nullptr;
  qxforms::TQXPanel* FLinkPanel = nullptr;
  TQXNaStyle FStyle = nsgraphic;
  TQXNaDirection FDirection = ndhor;
  TQXButtonSet FVisibleButtons;
  std::string FButtonEnabled;
  TQXNavigateBtn FFocusedButton = nbFirst;
  int FMinBtnWidth = 20, FMinBtnHeight = 18;
  int FCaptionWidth = 0, FCaptionHeight = 0;
  int FButtonWidth = 20, FButtonHeight = 18;
  int FLayoutSize = 0;
  bool FAdjusting = false;
  std::unique_ptr<TStringList> FCaptionList, FHints, FFieldList, FQueryData, FDictName, FBackupDictName, FLocateFields;
  std::unique_ptr<TFont> FQueryFont;
  TShortCut FShortCuts[kNavButtonCount] = {};
  bool FShortCutsRegistered = false;
  qxhost::TQXMacroObject* FMacros[15] = {};
};

// The object inspector's editor of LocateFields: the data set's fields in the two-list picker.
class TLocateFieldsProperty : public TClassProperty {
 public:
  using TClassProperty::TClassProperty;
  void Edit() override;
  TPropertyAttributes GetAttributes() const override;
};

} // namespace qxgrids
