// The date-time picker.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ui/menus.h"
#include "rtl/sysutils.h"
#include "ui/stdctrls.h"
#include "ui/updown.h"

QX_EXCEPTION(EDateTimeError, Exception);
QX_ENUM(TDTCalAlignment, dtaLeft, dtaRight);
QX_ENUM(TDTDateFormat, dfShort, dfLong);
QX_ENUM(TDTDateMode, dmComboBox, dmUpDown);
QX_ENUM(TDateTimeKind, dtkDate, dtkTime);
QX_EVENT(TDTParseInputEvent,
         void(TObject* Sender, const std::string& UserString, TDateTime& DateAndTime, bool& AllowChange));

class TCustomDateTimePicker;
class TDateTimeColors : public TPersistent {
  QX_CLASS(TDateTimeColors, TPersistent)
  TDateTimeColors() = default;
  explicit TDateTimeColors(TCustomDateTimePicker* AOwner) : FOwner(AOwner) {}
  void Assign(TPersistent* Source) override;
  TColor BackColor() const { return FColors[0]; }
  void SetBackColor(TColor V) { SetColor(0, V); }
  TColor TextColor() const { return FColors[1]; }
  void SetTextColor(TColor V) { SetColor(1, V); }
  TColor TitleBackColor() const { return FColors[2]; }
  void SetTitleBackColor(TColor V) { SetColor(2, V); }
  TColor TitleTextColor() const { return FColors[3]; }
  void SetTitleTextColor(TColor V) { SetColor(3, V); }
  TColor MonthBackColor() const { return FColors[4]; }
  void SetMonthBackColor(TColor V) { SetColor(4, V); }
  TColor TrailingTextColor() const { return FColors[5]; }
  void SetTrailingTextColor(TColor V) { SetColor(5, V); }

 private:
  void SetColor(int Index, TColor V);
  TCustomDateTimePicker* FOwner = nullptr;
  TColor FColors[6] = {clWindow, clWindowText, clActiveCaption, clWhite, clWhite, clInactiveCaptionText};
};

// Picker notifications, sent to the control as CN_NOTIFY-like messages of their own.
enum : UINT {
  DTM_SETSYSTEMTIME = 0x1002,
  DTM_GETSYSTEMTIME = 0x1001,
  DTM_SETRANGE = 0x1004,
  CN_DTCHANGE = 0xBC00 + 0x61,
  CN_DTUSERSTRING = 0xBC00 + 0x62,
  CN_DTDROPDOWN = 0xBC00 + 0x63,
  CN_DTCLOSEUP = 0xBC00 + 0x64,
};

// The picker without published properties; TDateTimePicker and the family's picker publish.
class TCustomDateTimePicker : public TWinControl {
  QX_CLASS(TCustomDateTimePicker, TWinControl)
  explicit TCustomDateTimePicker(TComponent* AOwner);
  ~TCustomDateTimePicker() override;
  TDTCalAlignment CalAlignment() const { return FCalAlignment; }
  void SetCalAlignment(TDTCalAlignment V) { FCalAlignment = V; }
  TDateTimeColors* CalColors() const { return FCalColors.get(); }
  void SetCalColors(TDateTimeColors* V) { FCalColors->Assign(V); }
  TDateTime Date() const; // the whole days of the value
  void SetDate(TDateTime V);
  TDateTime Time() const; // the fraction of the day
  void SetTime(TDateTime V);
  TDateTime DateTime() const { return FDateTime; }
  void SetDateTime(TDateTime V);
  bool Checked() const { return FChecked; }
  void SetChecked(bool V);
  TDTDateFormat DateFormat() const { return FDateFormat; }
  void SetDateFormat(TDTDateFormat V) {
    FDateFormat = V;
    Invalidate();
  }
  TDTDateMode DateMode() const { return FDateMode; }
  void SetDateMode(TDTDateMode V) {
    FDateMode = V;
    Invalidate();
  }
  TDateTimeKind Kind() const { return FKind; }
  void SetKind(TDateTimeKind V) {
    FKind = V;
    FField = 0;
    Invalidate();
  }
  TDateTime MaxDate() const { return FMaxDate; }
  void SetMaxDate(TDateTime V);
  TDateTime MinDate() const { return FMinDate; }
  void SetMinDate(TDateTime V);
  bool ParseInput() const { return FParseInput; }
  void SetParseInput(bool V) { FParseInput = V; }
  bool ShowCheckbox() const { return FShowCheckbox; }
  void SetShowCheckbox(bool V);
  // What the field shows ("" for no date).
  std::string DisplayText() const;
  // True while the field shows no date (the check box cleared, or a refused typed text).
  bool Empty() const { return FEmpty; }
  bool DroppedDown() const { return FDroppedDown; }
  TNotifyEvent OnChange, OnCloseUp, OnDropDown;
  TDTParseInputEvent OnUserInput;

 protected:
  // A picker whose calendar colours are of a class of its own (owned).
  TCustomDateTimePicker(TComponent* AOwner, TDateTimeColors* Colors);
  void DefaultHandler(TMessage& Message) override;
  void PaintWindow(void* DC) override;

 private:
  friend class TDateTimeColors;
  // The value the field would take from the user: checks the limits like the native field.
  bool FieldAccepts(TDateTime V) const;
  void FieldChanged(TDateTime V);
  void StepField(int Delta);
  std::unique_ptr<TControlCanvas> FCanvas;
  std::unique_ptr<TDateTimeColors> FCalColors;
  TDTCalAlignment FCalAlignment = dtaLeft;
  TDTDateFormat FDateFormat = dfShort;
  TDTDateMode FDateMode = dmComboBox;
  TDateTimeKind FKind = dtkDate;
  TDateTime FDateTime = 0, FMaxDate = 0, FMinDate = 0;
  bool FChecked = true, FParseInput = false, FShowCheckbox = false, FEmpty = false, FDroppedDown = false;
  int FField = 0;     // the field the arrows step: day/month/year or hour/minute/second
  std::string FTyped; // text typed with ParseInput
};

class TDateTimePicker : public TCustomDateTimePicker {
  QX_CLASS(TDateTimePicker, TCustomDateTimePicker)
  explicit TDateTimePicker(TComponent* AOwner) : TCustomDateTimePicker(AOwner) {}
};
