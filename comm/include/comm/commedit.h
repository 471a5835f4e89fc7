// The serial port's settings dialog (TComPortEditor, "Comport Configuration"),
// the inspector's editors of the settings (the dialog for Configuration, value
// lists for ComPort, BaudRate, Parity, DataLen and StopBits) and the component
// editor of TQXComPort. None of them works on an open port.
#pragma once
#include <string>

#include "comm/qxcomport.h"
#include "design/compedit.h"
#include "design/propedit.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

class TComPortEditor : public TForm {
  QX_CLASS(TComPortEditor, TForm)
  // CreateFor: the dialog over Port, filled from it.
  TComPortEditor(TComponent* AOwner, TComPort* Port);
  // Writes the values back through the port's setters, in the dialog's order;
  // the first refused value raises and leaves the later ones unwritten.
  void OkBtnClick(TObject* Sender);
  TComboBox *ComPortBox, *BaudRateBox, *ParityBox, *DataLenBox, *StopBitsBox;
  TEdit *InQueueSizeEdit, *OutQueueSizeEdit, *MaxSendTimeEdit, *MaxRecTimeEdit;
  TLabel* Labels[9];
  TButton *OkBtn, *CancelBtn;

 private:
  TComPort* FPort;
};

// Shows the dialog for Port modally; true when it closed with OK.
bool ShowComPortDialog(TComPort* Port);

class TComPortProperty : public TClassProperty {
 public:
  using TClassProperty::TClassProperty;
  TPropertyAttributes GetAttributes() const override;
  void Edit() override;
};

class TComPortComponentEditor : public TComponentEditor {
 public:
  using TComponentEditor::TComponentEditor;
  void Edit() override;
};

// The value lists: a text for each value of a fixed table.
class TComportPropertys : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() const override;
  std::string GetValue() const override;
  void SetValue(const std::string& Value) override;
  void GetValues(const std::function<void(const std::string&)>& Proc) const override;

 protected:
  struct TEntry {
    std::string text;
    int32_t value;
  };
  virtual std::vector<TEntry> Table() const = 0;
};

class TComportIDProperty : public TComportPropertys {
 public:
  using TComportPropertys::TComportPropertys;

 protected:
  std::vector<TEntry> Table() const override;
};

class TBaudRateProperty : public TComportPropertys {
 public:
  using TComportPropertys::TComportPropertys;
  // A text not in the list is set as a number (0 when it is none): the port answers.
  void SetValue(const std::string& Value) override;

 protected:
  std::vector<TEntry> Table() const override;
};

class TParityProperty : public TComportPropertys {
 public:
  using TComportPropertys::TComportPropertys;

 protected:
  std::vector<TEntry> Table() const override;
};

class TDataLenProperty : public TComportPropertys {
 public:
  using TComportPropertys::TComportPropertys;

 protected:
  std::vector<TEntry> Table() const override;
};

class TStopBitsProperty : public TComportPropertys {
 public:
  using TComportPropertys::TComportPropertys;

 protected:
  std::vector<TEntry> Table() const override;
};

// The registrations of these editors with the inspector and the designer (the palette's
// page routine makes them in the programs). Registers once however often it is called.
void RegisterComPortEditors();
