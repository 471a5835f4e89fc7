// A designed form "Orders" on a kit designer that counts its selection
// changes, with helpers that place controls on layers and select them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "rtl/contnrs.h"
#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"
#include "forms/naddprop.h"
#include "forms/qxforms.h"
#include "kit/rtdesign.h"
#include "product/layers.h"

namespace producttest {

// Counts how often the selection is set.
class TCountingDesigner : public qxkit::TRTDesigner {
 public:
  void SetSelections(TComponentList* List) override {
    ++SetCount;
    qxkit::TRTDesigner::SetSelections(List);
  }
  int SetCount = 0;
};

class LayeredForm : public ::testing::Test {
 protected:
  void SetUp() override {
    InitApplication();
    qxforms::AdditionalProperties().Clear();
    form = new qxforms::TQXForm(Application);
    form->SetStoreName("Orders");
    form->SetKind('V');
    form->SetCaption("Orders");
    form->SetBounds(100, 100, 400, 300);
    SetCurrentKeyboardState({});
  }
  void TearDown() override {
    qxforms::FormSwitches().DesignerDelete = nullptr;
    layers.reset();
    if (d) d->Free();
    form->Free();
    qxforms::AdditionalProperties().Clear();
  }
  // Attaches the designer and its layer state; the form enters design.
  void Attach(bool FirstAttach = true) {
    d = new TCountingDesigner;
    d->SetForm(form);
    d->DesignOperations =
        qxfw::TDesignOperation{qxfw::doAdd, qxfw::doDelete, qxfw::doPaste, qxfw::doPopUpMenu, qxfw::doGroup};
    layers = std::make_unique<qxproduct::TQXLayers>(d);
    layers->EnterDesign(FirstAttach);
  }
  template <class T>
  T* Make(const std::string& name, TWinControl* parent, int layer, int l = 10, int t = 10, int w = 60, int h = 20) {
    auto* c = new T(form);
    c->SetName(name);
    c->SetParent(parent);
    c->SetBounds(l, t, w, h);
    if (layer >= 0) qxproduct::WriteComponentLayer(form, c, layer);
    return c;
  }
  void Select(const std::vector<TComponent*>& cs) {
    TComponentList list(false);
    for (TComponent* c : cs) list.Add(c);
    d->SetSelections(&list);
  }
  // Shown in the designer: visible and not marked invisible in design.
  static bool Shown(TControl* c) { return c->Visible() && !c->ControlStyle.Contains(csNoDesignVisible); }
  int Layer(TComponent* c) { return qxproduct::ReadComponentLayer(form, c); }

  qxforms::TQXForm* form = nullptr;
  TCountingDesigner* d = nullptr;
  std::unique_ptr<qxproduct::TQXLayers> layers;
};

} // namespace producttest
