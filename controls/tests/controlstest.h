// Shared pieces of the controls tests: switching the system state for real
// (a designed form as the main form, the design right granted), and form-text
// round trips.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "forms/qxforms.h"
#include "qxfw/qxnewform.h"
#include "qxfw/qxsystem.h"
#include "rtl/filer.h"
#include "rtl/typinfo.h"
#include "ui/forms.h"
#include "ui/timer.h"

namespace controlstest {

// Runs Step once the modal loop that follows is running.
class TWhileModal : public TObject {
 public:
  explicit TWhileModal(std::function<void()> Step) : FStep(std::move(Step)) {
    FTimer = new TTimer(nullptr);
    FTimer->SetInterval(10);
    FTimer->SetOnTimer(TNotifyEvent::Bind<&TWhileModal::Fire>(this));
  }
  ~TWhileModal() override { FTimer->Free(); }
  void Fire(TObject*) {
    FTimer->SetEnabled(false);
    FStep();
  }

 private:
  std::function<void()> FStep;
  TTimer* FTimer;
};

// While it lives, qxfw::SetSystemState switches; it ends in run state.
class TStateSwitch {
 public:
  TStateSwitch()
      : designRight_(std::exchange(qxfw::SystemHooks().CheckDesignRight, [] { return true; })),
        previous_((InitApplication(), Application->MainForm())),
        main_(NewObject<qxforms::TQXForm>(nullptr)) {
    Application->SetMainForm(main_);
  }
  ~TStateSwitch() {
    if (qxfw::GetSystemState() != qxfw::ssRun) qxfw::SetSystemState(qxfw::ssRun);
    qxfw::SystemHooks().CheckDesignRight = designRight_;
    Application->SetMainForm(previous_);
    main_->Free();
  }
  void To(uint8_t State) { qxfw::SetSystemState(State); }

 private:
  std::function<bool()> designRight_;
  TForm* previous_;
  TForm* main_;
};

// The published names of a class, sorted.
inline std::vector<std::string> PublishedNames(TClass C) {
  std::vector<std::string> names;
  for (PPropInfo p : GetPropList(C)) names.push_back(p->Name);
  std::sort(names.begin(), names.end());
  return names;
}

// A control's own list with what TComponent and TControl publish for every control, sorted.
inline std::vector<std::string> WithBase(std::vector<std::string> Names) {
  for (const char* n : {"Name", "Tag", "Left", "Top", "Width", "Height", "Cursor", "Hint", "HelpContext"})
    Names.push_back(n);
  std::sort(Names.begin(), Names.end());
  return Names;
}

// The component written as form text.
inline std::string FormText(TComponent* C) {
  TMemoryStream bin;
  WriteComponentToStream(&bin, C);
  bin.SetPosition(0);
  TStringStream text("");
  ObjectBinaryToText(&bin, &text);
  return text.DataString();
}

// Form text read into Form (its children become the form's). A designed form
// keeps its own name (it follows the store name), as when the designer reads it.
inline void ReadFormText(const std::string& Text, TComponent* Form) {
  TStringStream text(Text), bin("");
  ObjectTextToBinary(&text, &bin);
  bin.SetPosition(0);
  const bool designed = dynamic_cast<qxfw::TNewRootForm*>(Form) && !Form->ComponentState().Contains(csDesigning);
  if (designed) Form->SetDesigning(true, true);
  ReadComponentRes(&bin, Form);
  if (designed) Form->SetDesigning(false, true);
}

// While it lives, the messages of the exceptions the application's handler gets.
class THandledExceptions : public TObject {
 public:
  THandledExceptions() : previous_((InitApplication(), Application->OnException)) {
    Application->OnException = TExceptionEvent::Bind<&THandledExceptions::Handle>(this);
  }
  ~THandledExceptions() override { Application->OnException = previous_; }
  const std::vector<std::string>& Messages() const { return messages_; }

 private:
  void Handle(TObject*, Exception* E) { messages_.push_back(E->Message); }
  TExceptionEvent previous_;
  std::vector<std::string> messages_;
};

} // namespace controlstest
