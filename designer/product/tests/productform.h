// A designed form of the product (TQXForm "Orders", kind V) with a panel
// holding two edits, a button and a hidden label, for the product designer's
// tests: the designer is made by the installed factory and the form is
// switched into design state as the system's switch does.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"
#include "rtl/variants.h"
#include "forms/naddprop.h"
#include "forms/qxforms.h"
#include "qxfw/qxsystem.h"
#include "qxfw/rtcontroller.h"
#include "kit/rtmain.h"
#include "product/qxdesigner.h"

namespace producttest {

class ProductForm : public ::testing::Test {
 protected:
  void SetUp() override {
    InitApplication();
    qxforms::AdditionalProperties().Clear();
    form = static_cast<qxforms::TQXForm*>(
        qxfw::TNewRootForm::CreateStored(qxforms::TQXForm::StaticClass(), Application, "Orders", 'V', ""));
    form->SetCaption("Orders");
    form->SetBounds(100, 100, 400, 300);
    panel = Make<TPanel>("Panel1", form, 8, 8, 200, 120);
    edit1 = Make<TEdit>("Edit1", panel, 8, 8, 80, 21);
    edit2 = Make<TEdit>("Edit2", panel, 8, 40, 80, 21);
    button = Make<TButton>("Button1", form, 220, 8, 75, 25);
    label = Make<TLabel>("Label1", form, 220, 60, 60, 13);
    label->SetVisible(false);
  }
  void TearDown() override {
    SystemRun();
    if (form && qxfw::GetFormState(form) != qxfw::ssRun) qxfw::SetFormState(form, qxfw::ssRun);
    if (d) d->Free();
    if (form) form->Free();
    qxproduct::SetDesignerExtrasEnabled(true);
  }
  template <class T>
  T* Make(const std::string& name, TWinControl* parent, int l, int t, int w, int h) {
    auto* c = new T(form);
    c->SetName(name);
    c->SetParent(parent);
    c->SetBounds(l, t, w, h);
    return c;
  }
  // The designer made by the factory, and the switch into a state.
  void Design(uint8_t State = qxfw::ssDesign) {
    if (!d) d = dynamic_cast<qxproduct::TQXCustomDesigner*>(qxfw::ControllerHooks().DesignerFactory(form));
    ASSERT_NE(d, nullptr);
    // What the builder gives every designer it assigns.
    d->DesignOperations =
        qxfw::TDesignOperation{qxfw::doAdd, qxfw::doDelete, qxfw::doPaste, qxfw::doPopUpMenu, qxfw::doGroup};
    form->Show();
    qxfw::SetFormState(form, State);
  }
  // The system's own switch into design through the kit's builder (the
  // product's builder fills the hub's entry in QX20).
  void SystemDesign() {
    builder = new qxkit::TFramix(nullptr);
    builder->SetKitActive(true);
    previousMain = Application->MainForm();
    Application->SetMainForm(form);
    auto& hooks = qxfw::SystemHooks();
    savedRight = std::exchange(hooks.CheckDesignRight, [] { return true; });
    savedState = std::exchange(hooks.ControllerState, [this](uint8_t s) {
      builder->SetState(s);
      return builder->GetState() == s;
    });
    form->Show();
    qxfw::SetSystemState(qxfw::ssDesign);
    d = nullptr;
  }
  void SystemRun() {
    if (!builder) return;
    qxfw::SetSystemState(qxfw::ssRun);
    qxfw::SystemHooks().CheckDesignRight = savedRight;
    qxfw::SystemHooks().ControllerState = savedState;
    Application->SetMainForm(previousMain);
    builder->Free();
    builder = nullptr;
  }
  Variant Prop(const std::string& component, const std::string& name, int32_t type, const Variant& def) {
    Variant v;
    qxforms::ReadAdditionalPropertyDef("Orders", 'V', component, name, "", type, def, v);
    return v;
  }
  bool Exists(const std::string& component, const std::string& name, int32_t type) {
    return qxforms::AdditionalPropertyExists("Orders", 'V', component, name, "", type);
  }

  qxforms::TQXForm* form = nullptr;
  TPanel* panel = nullptr;
  TEdit *edit1 = nullptr, *edit2 = nullptr;
  TButton* button = nullptr;
  TLabel* label = nullptr;
  qxproduct::TQXCustomDesigner* d = nullptr;
  qxkit::TFramix* builder = nullptr;
  TForm* previousMain = nullptr;
  std::function<bool()> savedRight;
  std::function<bool(uint8_t)> savedState;
};

} // namespace producttest
