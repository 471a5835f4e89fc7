// A small form on a kit designer for the tests of the design surface: a panel
// and two buttons, with helpers that send mouse and key messages.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"
#include "kit/rtdesign.h"

namespace kittest {

class DesignedForm : public ::testing::Test {
 protected:
  void SetUp() override {
    InitApplication();
    form = new TForm(Application, 0);
    form->SetName("Form1");
    form->SetBounds(100, 100, 408, 331);
    panel = Make<TPanel>("Panel1", form, 200, 40, 160, 120);
    b1 = Make<TButton>("Button1", form, 17, 17, 75, 25);
    b2 = Make<TButton>("Button2", form, 17, 65, 75, 25);
    SetCurrentKeyboardState({});
  }
  // Attaches the designer, with every operation allowed, and shows the form.
  void Attach(qxkit::TRTDesigner* Designer) {
    form->Show();
    d = Designer;
    d->SetForm(form);
    d->DesignOperations =
        qxfw::TDesignOperation{qxfw::doAdd, qxfw::doDelete, qxfw::doPaste, qxfw::doPopUpMenu, qxfw::doGroup};
  }
  void TearDown() override {
    SetCurrentKeyboardState({});
    qxkit::SetPaletteClassHook(nullptr);
    if (d) d->Free();
    form->Free();
  }
  template <class T>
  T* Make(const std::string& name, TWinControl* parent, int l, int t, int w, int h) {
    auto* c = new T(form);
    c->SetName(name);
    c->SetParent(parent);
    c->SetBounds(l, t, w, h);
    return c;
  }
  LRESULT Send(TControl* c, UINT msg, WPARAM w, int x, int y) { return c->Perform(msg, w, MAKELPARAM(x, y)); }
  void Click(TControl* c, int x = 3, int y = 3, UINT keys = MK_LBUTTON) {
    Send(c, WM_LBUTTONDOWN, keys, x, y);
    Send(c, WM_LBUTTONUP, keys & ~UINT(MK_LBUTTON), x, y);
  }
  void Key(WPARAM key, TShiftState shift) {
    SetCurrentKeyboardState(shift);
    form->Perform(WM_KEYDOWN, key, 0);
    SetCurrentKeyboardState({});
  }

  TForm* form = nullptr;
  TPanel* panel = nullptr;
  TButton *b1 = nullptr, *b2 = nullptr;
  qxkit::TRTDesigner* d = nullptr;
};

} // namespace kittest
