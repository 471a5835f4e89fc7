// The serial port's settings dialog and its editors (see comm/commedit.h).
#include "comm/commedit.h"

#include "qxfw/qxmsgman.h"
#include "rtl/sysutils.h"

namespace {

// Edits the settings of a TComPort, either in a modal dialog or through value lists in the
// inspector. The dialog's constructor copies the port's settings into its controls, and OkBtnClick
// writes them back through the same mappings in reverse. The property editor and the component
// editor call CheckClosed first, then show the dialog, and report a change to the designer only
// after OK. The value lists share one base class that translates between text and number using the
// Table of each subclass. RegisterComPortEditors makes all of them known to the inspector and the
// designer.
std::string SectionText(int Id) { return qxfw::MsgText(kQXComportSection, Id); }

TComboBox* NewList(TForm* Form, int Top, std::initializer_list<const char*> Texts) {
  auto* box = new TComboBox(Form);
  box->SetParent(Form);
  box->SetStyle(csDropDownList);
  box->SetBounds(120, Top, 120, 22);
  for (const char* t : Texts) box->Items()->Add(t);
  return box;
}

TEdit* NewEdit(TForm* Form, int Top, int32_t Value) {
  auto* edit = new TEdit(Form);
  edit->SetParent(Form);
  edit->SetBounds(120, Top, 120, 22);
  edit->SetText(std::to_string(Value));
  return edit;
}

// The edit's number, or Current when its text is no integer.
int32_t NumberOr(TEdit* Edit, int32_t Current) {
  // Blanks around the number are allowed: " 512 " gives 512, while "5k" or an empty text gives
  // Current.
  int v = 0;
  return TryStrToInt(Trim(Edit->Text()), v) ? int32_t(v) : Current;
}

// Climbs the chain of owners, starting at the component itself, to the first form that has a
// designer. Forms without one are passed over, and a null component does nothing.
void TellModified(TComponent* Component) {
  for (TComponent* c = Component; c; c = c->Owner())
    if (auto* f = dynamic_cast<TCustomForm*>(c); f && f->Designer()) {
      f->Designer()->Modified();
      return;
    }
}

} // namespace

// Port is kept as a bare pointer and written on OK, so it must outlive the dialog. The order of
// the list items matters, since OkBtnClick computes the settings from item positions.
TComPortEditor::TComPortEditor(TComponent* AOwner, TComPort* Port) : TForm(AOwner, 0), FPort(Port) {
  SetCaption("Comport Configuration");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(260);
  SetClientHeight(330);
  // Label1 to Label9 carry messages 32, 34, 33, 35 to 40 of section 115.
  static const int kLabelIds[9] = {32, 34, 33, 35, 36, 37, 38, 39, 40};
  // The last entry puts Label9 beside the first row, the port list; Label1 to Label8 follow from
  // 40 in steps of 30.
  static const int kLabelTops[9] = {40, 70, 100, 130, 160, 190, 220, 250, 10};
  for (int i = 0; i < 9; ++i) {
    Labels[i] = new TLabel(this);
    Labels[i]->SetParent(this);
    Labels[i]->SetName("Label" + std::to_string(i + 1));
    Labels[i]->SetBounds(12, kLabelTops[i] + 3, 100, 16);
    Labels[i]->SetCaption(SectionText(kLabelIds[i]));
  }
  ComPortBox = NewList(this, 10, {"COM1", "COM2", "COM3", "COM4"});
  ComPortBox->SetItemIndex(Port->ComPort() - 1);
  BaudRateBox = NewList(this, 40, {});
  BaudRateBox->Items()->Clear();
  for (int32_t rate : kComBaudRates) BaudRateBox->Items()->Add(std::to_string(rate));
  // A rate outside the table gives index -1, which leaves the list without a selection.
  BaudRateBox->SetItemIndex(BaudRateBox->Items()->IndexOf(std::to_string(Port->BaudRate())));
  ParityBox = NewList(this, 70, {"None", "Odd", "Even", "Mark", "Space"});
  ParityBox->SetItemIndex(Port->Parity());
  DataLenBox = NewList(this, 100, {"4 bits", "5 bits", "6 bits", "7 bits", "8 bits"});
  // The list starts at 4 bits, so a length of 8 selects item 4; OkBtnClick adds the 4 again.
  DataLenBox->SetItemIndex(Port->DataLen() - 4);
  StopBitsBox = NewList(this, 130, {"1 bit", "1.5 bits", "2 bits"});
  StopBitsBox->SetItemIndex(Port->StopBits());
  InQueueSizeEdit = NewEdit(this, 160, Port->InQueueSize());
  OutQueueSizeEdit = NewEdit(this, 190, Port->OutQueueSize());
  MaxSendTimeEdit = NewEdit(this, 220, Port->MaxSendTime);
  MaxRecTimeEdit = NewEdit(this, 250, Port->MaxRecTime);
  OkBtn = new TButton(this);
  OkBtn->SetParent(this);
  OkBtn->SetBounds(60, 290, 80, 28);
  OkBtn->SetCaption(SectionText(41));
  OkBtn->SetDefault(true);
  // OK gets no modal result here, unlike Cancel: OkBtnClick sets mrOk itself after the last
  // setter, so a refused value never counts as OK.
  OkBtn->OnClick = TNotifyEvent::Bind<&TComPortEditor::OkBtnClick>(this);
  CancelBtn = new TButton(this);
  CancelBtn->SetParent(this);
  CancelBtn->SetBounds(160, 290, 80, 28);
  CancelBtn->SetCaption(SectionText(42));
  CancelBtn->SetCancel(true);
  CancelBtn->SetModalResult(mrCancel);
}

void TComPortEditor::OkBtnClick(TObject*) {
  FPort->SetComPort(ComPortBox->ItemIndex() + 1);
  int rate = 0;
  const int i = BaudRateBox->ItemIndex();
  // With nothing selected the rate stays 0, and SetBaudRate decides what to do with it.
  if (i >= 0) TryStrToInt(BaudRateBox->Items()->Get(i), rate);
  FPort->SetBaudRate(rate);
  FPort->SetParity(ParityBox->ItemIndex());
  FPort->SetDataLen(DataLenBox->ItemIndex() + 4);
  FPort->SetStopBits(StopBitsBox->ItemIndex());
  FPort->SetInQueueSize(NumberOr(InQueueSizeEdit, FPort->InQueueSize()));
  FPort->SetOutQueueSize(NumberOr(OutQueueSizeEdit, FPort->OutQueueSize()));
  // The two times are plain fields of the port, so unlike the settings above they pass through no
  // setter.
  FPort->MaxSendTime = NumberOr(MaxSendTimeEdit, FPort->MaxSendTime);
  FPort->MaxRecTime = NumberOr(MaxRecTimeEdit, FPort->MaxRecTime);
  SetModalResult(mrOk);
}

// The dialog is freed on both paths, and an exception from ShowModal is passed on after that.
// Results other than mrOk, such as Cancel, give false.
bool ShowComPortDialog(TComPort* Port) {
  auto* dialog = new TComPortEditor(Application, Port);
  int result = mrNone;
  try {
    result = dialog->ShowModal();
  } catch (...) {
    dialog->Free();
    throw;
  }
  dialog->Free();
  return result == mrOk;
}

TPropertyAttributes TComPortProperty::GetAttributes() const {
  TPropertyAttributes a{paDialog, paReadOnly};
  // A TQXComPort has the same settings as members of its own, so the sub-properties are offered
  // only for other components. The first selected component decides.
  if (!dynamic_cast<TQXComPort*>(GetComponent(0))) a.Include(paSubProperties);
  return a;
}

void TComPortProperty::Edit() {
  auto* port = dynamic_cast<TComPort*>(GetObjValueAt(0));
  if (!port) return;
  // Comes before the dialog, so an open port raises at once and not after the user has filled in
  // the values.
  port->CheckClosed();
  if (ShowComPortDialog(port)) TellModified(dynamic_cast<TComponent*>(GetComponent(0)));
}

void TComPortComponentEditor::Edit() {
  auto* component = dynamic_cast<TQXComPort*>(Component());
  if (!component) {
    TComponentEditor::Edit();
    return;
  }
  component->Configuration()->CheckClosed();
  if (ShowComPortDialog(component->Configuration())) {
    // The editor's own designer is preferred; without one, the search through the owners finds it.
    if (Designer())
      Designer()->Modified();
    else
      TellModified(component);
  }
}

TPropertyAttributes TComportPropertys::GetAttributes() const { return {paValueList, paMultiSelect, paReadOnly}; }

std::string TComportPropertys::GetValue() const {
  // Shows the value of the first selected object; a number missing from the table gives an empty
  // text.
  const int64_t v = GetOrdValueAt(0);
  for (const TEntry& e : Table())
    if (e.value == v) return e.text;
  return std::string();
}

void TComportPropertys::SetValue(const std::string& Value) {
  for (const TEntry& e : Table())
    if (SameText(e.text, Value)) {
      SetOrdValue(e.value);
      return;
    }
}

void TComportPropertys::GetValues(const std::function<void(const std::string&)>& Proc) const {
  for (const TEntry& e : Table()) Proc(e.text);
}

std::vector<TComportPropertys::TEntry> TComportIDProperty::Table() const {
  return {{"COM1", 1}, {"COM2", 2}, {"COM3", 3}, {"COM4", 4}};
}

std::vector<TComportPropertys::TEntry> TBaudRateProperty::Table() const {
  std::vector<TEntry> t;
  for (int32_t rate : kComBaudRates) t.push_back({std::to_string(rate), rate});
  return t;
}

// Bypasses the table lookup of the base class, which would drop unlisted rates: " 9600 " sets 9600
// and "fast" sets 0.
void TBaudRateProperty::SetValue(const std::string& Value) {
  int v = 0;
  if (!TryStrToInt(Trim(Value), v)) v = 0;
  SetOrdValue(v);
}

std::vector<TComportPropertys::TEntry> TParityProperty::Table() const {
  return {{"None", 0}, {"Odd", 1}, {"Even", 2}, {"Mark", 3}, {"Space", 4}};
}

// The values are the bit counts themselves, while the dialog's list works with positions from 0.
std::vector<TComportPropertys::TEntry> TDataLenProperty::Table() const {
  return {{"4 Bits", 4}, {"5 Bits", 5}, {"6 Bits", 6}, {"7 Bits", 7}, {"8 Bits", 8}};
}

// The values are codes, not counts: one stop bit is 0 and 1.5 is 1. They equal the item positions
// in the dialog's list.
std::vector<TComportPropertys::TEntry> TStopBitsProperty::Table() const {
  return {{"1 Bit", 0}, {"1.5 Bits", 1}, {"2 Bits", 2}};
}

void RegisterComPortEditors() {
  static bool Registered = false;
  if (Registered) return;
  Registered = true;
  RegisterPropertyEditor(&TComPort::StaticClass()->TypeInfo, "", "", [](int Count, const TPropertyEditor* Parent) {
    return std::make_unique<TComPortProperty>(Count, Parent);
  });
  auto list = [](const char* Name, TPropertyEditorFactory Factory) {
    // These settings are plain int32_t, a type shared with unrelated properties, so each editor is
    // tied to a class and property name. Five settings for two classes make ten registrations.
    for (const char* cls : {"TComPort", "TQXComPort"}) RegisterPropertyEditor(TypeInfo<int32_t>(), cls, Name, Factory);
  };
  list("ComPort", [](int C, const TPropertyEditor* P) { return std::make_unique<TComportIDProperty>(C, P); });
  list("BaudRate", [](int C, const TPropertyEditor* P) { return std::make_unique<TBaudRateProperty>(C, P); });
  list("Parity", [](int C, const TPropertyEditor* P) { return std::make_unique<TParityProperty>(C, P); });
  list("DataLen", [](int C, const TPropertyEditor* P) { return std::make_unique<TDataLenProperty>(C, P); });
  list("StopBits", [](int C, const TPropertyEditor* P) { return std::make_unique<TStopBitsProperty>(C, P); });
  RegisterComponentEditor<TComPortComponentEditor>(TQXComPort::StaticClass());
}

QX_IMPLEMENT_CLASS(TComPortEditor, "CommEdit")
