// What every standard control of the family shares: its behaviour hooks as
// expression properties (When, Init, Out, Fun) run through the language host,
// the two tests by which their results are read, the entry and exit of
// list-type controls, the click of buttons, and the Enter key of EnterExit.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "host/qxmacobj.h"
#include "ui/controls.h"

class TFieldDataLink;
class TQXDataset;

namespace qxforms {

// An empty source passes both tests; an undefined result or a failed run
// (type U, or E from the host) passes neither.
// Text test: the text is not "F" (a character "F" fails too).
bool PassesTextTest(uint8_t Type, const std::string& Text);
// Logical test: not the logical false (a character "F" passes).
bool PassesLogicalTest(uint8_t Type, const std::string& Text);

// The writer of an expression property: copies only the source text of
// Source (a macro object), and only when it differs; the target object stays.
void AssignExpression(qxhost::TQXMacroObject* Target, TPersistent* Source);
// The stored test of an expression property: written only when not empty.
inline bool ExpressionStored(const qxhost::TQXMacroObject* Macro) { return Macro && !Macro->GetSource().empty(); }

enum class TQXResultTest { Text, Logical };

// The four expression properties of one control, created with the control as
// owner, with the rules of their runs.
class TQXControlExpressions {
 public:
  explicit TQXControlExpressions(TComponent* Control, TQXResultTest Test = TQXResultTest::Text);
  ~TQXControlExpressions();
  TQXControlExpressions(const TQXControlExpressions&) = delete;
  TQXControlExpressions& operator=(const TQXControlExpressions&) = delete;

  qxhost::TQXMacroObject* When() const { return FWhen; }
  qxhost::TQXMacroObject* Init() const { return FInit; }
  qxhost::TQXMacroObject* Out() const { return FOut; }
  qxhost::TQXMacroObject* Fun() const { return FFun; }
  // The data set made current for the runs (data-aware controls); nil runs plainly.
  TComponent* DataSet = nullptr;
  bool LastWhenPassed() const { return FWhenPassed; }

  // Runs one expression and answers the control's test of its result.
  bool Run(qxhost::TQXMacroObject* Macro);

  // Entry of a list-type control: usable, then When; when it fails the
  // control becomes unusable and nothing else runs; else Init, then the
  // inherited entry. Nothing while the control is designed.
  void Enter(const std::function<void(bool Usable)>& SetUsable, const std::function<void()>& InheritedEnter);
  // Exit: Out and the inherited exit when the last When passed; then usable again.
  void Exit(const std::function<void(bool Usable)>& SetUsable, const std::function<void()>& InheritedExit);
  // Click of a button: the inherited click first; then, when enabled, When;
  // when it passes Fun runs, else a non-empty Warning is shown.
  void Click(bool Enabled, const std::string& Warning, const std::function<void()>& InheritedClick);

 private:
  TComponent* FControl;
  TQXResultTest FTest;
  qxhost::TQXMacroObject *FWhen, *FInit, *FOut, *FFun;
  bool FWhenPassed = true;
};

// The data binding of a data-aware control: DataSet and DataField over a
// field data link whose data source is the data set's own.
class TQXDataBinding : public TObject {
 public:
  explicit TQXDataBinding(TComponent* Control);
  ~TQXDataBinding() override;
  TQXDataBinding(const TQXDataBinding&) = delete;
  TQXDataBinding& operator=(const TQXDataBinding&) = delete;

  TQXDataset* DataSet() const { return FDataSet; }
  // Binds the link to the new data set's data source (nil unbinds) and asks
  // for the data set's free notification.
  void SetDataSet(TQXDataset* Value);
  std::string DataField() const;
  void SetDataField(const std::string& Value);
  bool ReadOnly() const;
  void SetReadOnly(bool Value);
  TFieldDataLink* Link() const { return FLink; }

  // From the control's Notification: the bound data set is going.
  void ComponentRemoved(TComponent* Component);
  // From the control's Loaded, before the inherited one.
  void Loaded();
  // A user change: the data set into edit state (false when not possible),
  // then the link marked modified.
  bool BeginUserChange();
  // Esc: the link's field value back into the control.
  void Reset();
  // Exit: the control's value into the record; a failure puts the focus
  // back into the control and passes on.
  void UpdateRecordOnExit();

  // The link's data change (field into control) and update (control into field).
  std::function<void()> OnDataChange;
  std::function<void()> OnUpdateData;

 private:
  void DataChanged(TObject*);
  void UpdateData(TObject*);
  TComponent* FControl;
  TFieldDataLink* FLink;
  TQXDataset* FDataSet = nullptr;
};

// EnterExit: Enter moves the focus to the next tab-stop control of the same
// parent (Shift+Enter to the previous one) and the key is dropped. Answers
// whether the key was taken.
bool HandleEnterExitKey(TWinControl* Control, uint16_t& Key, TShiftState Shift);

} // namespace qxforms
