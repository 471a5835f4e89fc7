// The product form "Orders" in design with its layer state, with helpers that
// place controls on layers, select them and count what the selection admits.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rtl/contnrs.h"
#include "forms/naddprop.h"
#include "product/layers.h"
#include "product/qxdesigner.h"
#include "productform.h"

namespace producttest {

class LayeredForm : public ProductForm {
 protected:
  void SetUp() override {
    ProductForm::SetUp();
    Admitted() = 0;
    qxproduct::RegisterDesignerSelectHook(CountAdmitted);
  }
  void TearDown() override {
    qxproduct::UnregisterDesignerSelectHook(CountAdmitted);
    ProductForm::TearDown();
  }
  // The product designer made and the form in design; its layer state.
  void Attach() {
    Design();
    // Every operation, as the builder gives each new designer.
    d->DesignOperations =
        qxfw::TDesignOperation{qxfw::doAdd, qxfw::doDelete, qxfw::doPaste, qxfw::doPopUpMenu, qxfw::doGroup};
    layers = qxproduct::LayersOf(d);
  }
  template <class T>
  T* Make(const std::string& name, TWinControl* parent, int layer, int l = 10, int t = 10, int w = 60, int h = 20) {
    T* c = ProductForm::Make<T>(name, parent, l, t, w, h);
    if (layer >= 0)
      qxforms::WriteAdditionalProperty("Orders", 'V', name, "Layer", "", varInteger, Variant(int32_t(layer)));
    return c;
  }
  void Select(const std::vector<TComponent*>& cs) {
    TComponentList list(false);
    for (TComponent* c : cs) list.Add(c);
    d->SetSelections(&list);
  }
  // Shown in the designer: visible and not marked invisible in design.
  static bool Shown(TControl* c) { return c->Visible() && !c->ControlStyle.Contains(csNoDesignVisible); }
  int Layer(TComponent* c) { return d->ComponentLayer(c); }
  // Components admitted into a selection since the count was cleared.
  static int& Admitted() {
    static int count = 0;
    return count;
  }
  static void CountAdmitted(TComponent*) { ++Admitted(); }

  qxproduct::TQXLayers* layers = nullptr;
};

} // namespace producttest
