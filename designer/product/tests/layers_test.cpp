// Layers of a designed form: names, the stored state on entering design, the
// visibility rule, the operations and their batches, the pick list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include "forms/naddprop.h"
#include "layerfixture.h"
#include "product/layers.h"
#include "qx/testsupport.h"
#include "qxfw/rtcontainer.h"

QWidget* WidgetOf(TWinControl* Control); // the window system's widget of a control

using namespace qxproduct;
using producttest::LayeredForm;

TEST(LayerNames, NextNameIsTheSmallestFreeNumberIgnoringCase) {
  struct Case {
    std::vector<std::string> Names;
    std::string Next;
  } cases[] = {
      {{"Main Layer"}, "Layer 1"},
      {{"Main Layer", "Layer 1", "layer 2"}, "Layer 3"},
      {{"Main Layer", "Layer 2"}, "Layer 1"},
      {{"Main Layer", "LAYER 1", "Layer 3"}, "Layer 2"},
  };
  for (const Case& c : cases) EXPECT_EQ(NextLayerName(c.Names), c.Next);
}

TEST_F(LayeredForm, AFormWithoutStoredNamesHasTheMainLayerInItsCaption) {
  Attach();
  ASSERT_EQ(layers->LayerNames, std::vector<std::string>{"Main Layer"});
  EXPECT_EQ(layers->CurrentLayer, 0);
  EXPECT_EQ(form->Caption(), "Orders <Main Layer>");
  EXPECT_EQ(layers->BaseCaption, "Orders");
  layers->LeaveDesign();
  EXPECT_EQ(form->Caption(), "Orders");
}

TEST_F(LayeredForm, TheFirstAttachResetsStoredLocksALaterOneReadsThem) {
  Attach();
  layers->AddLayer("Layer 1");
  layers->AddLayer("Layer 2");
  layers->LayerLocked = {false, true, false};
  layers->WriteLayerLocks();
  layers->LockAllLayers = true;
  layers->WriteLockAll();
  // A later designer on the same form object reads the locks.
  layers = std::make_unique<TQXLayers>(d);
  layers->EnterDesign(false);
  EXPECT_EQ(layers->LayerNames, (std::vector<std::string>{"Main Layer", "Layer 1", "Layer 2"}));
  EXPECT_EQ(layers->LayerLocked, (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(layers->LockAllLayers);
  // With Lock All Layers stored every layer is visible.
  EXPECT_EQ(layers->LayerVisible, (std::vector<bool>{true, true, true}));
  // The first designer of a new form object resets both.
  layers = std::make_unique<TQXLayers>(d);
  layers->EnterDesign(true);
  EXPECT_EQ(layers->LayerLocked, (std::vector<bool>{false, false, false}));
  EXPECT_FALSE(layers->LockAllLayers);
  EXPECT_EQ(layers->LayerVisible, (std::vector<bool>{true, false, false}));
  Variant stored;
  qxforms::ReadAdditionalProperty("Orders", 'V', qxforms::kLayerListComponent, "#LayerLockAll", "", varBoolean, stored);
  EXPECT_FALSE(stored.AsBoolean());
}

TEST_F(LayeredForm, OnlyTheCurrentAndLockedLayersAreShownNestedControlsFollowTheirParent) {
  auto* main = Make<TButton>("Main1", form, 0);
  auto* panel = Make<TPanel>("Panel1", form, 1, 100, 10, 120, 80);
  auto* inner = Make<TEdit>("Inner1", panel, -1);
  auto* third = Make<TButton>("Third1", form, 2, 10, 100);
  qxforms::WriteAdditionalProperty("Orders", 'V', qxforms::kLayerListComponent, "#LayerName", "", varArray | varOleStr,
                                   [] {
                                     Variant v = VarArrayCreate(0, 2, varOleStr);
                                     v.PutElement(0, Variant::FromOleStr("Main Layer"));
                                     v.PutElement(1, Variant::FromOleStr("Prices"));
                                     v.PutElement(2, Variant::FromOleStr("Notes"));
                                     return v;
                                   }());
  Attach();
  EXPECT_TRUE(Shown(main));
  EXPECT_FALSE(Shown(panel));
  EXPECT_FALSE(Shown(third));
  // Changing the current layer with the rule (what the pick list does).
  layers->SetCurrentLayer(1);
  layers->ApplyVisibilityRule();
  EXPECT_EQ(form->Caption(), "Orders <Prices>");
  EXPECT_FALSE(Shown(main));
  EXPECT_TRUE(Shown(panel));
  EXPECT_TRUE(Shown(inner));
  EXPECT_FALSE(Shown(third));
  // A locked layer stays shown when another one is current.
  layers->LayerLocked[2] = true;
  layers->SetCurrentLayer(0);
  layers->ApplyVisibilityRule();
  EXPECT_TRUE(Shown(main));
  EXPECT_FALSE(Shown(panel));
  EXPECT_TRUE(Shown(third));
  // Out-of-range indexes change nothing.
  layers->SetLayerVisible(7, true);
  layers->SetComponentLayer(main, 9);
  EXPECT_EQ(Layer(main), 0);
  EXPECT_TRUE(Shown(main));
  // Back to run: the controls keep their own Visible (the designer restores it).
  layers->LeaveDesign();
  EXPECT_FALSE(layers->Active);
}

TEST_F(LayeredForm, DeletingALayerDeletesItsControlsAndRenumbersTheLayersAbove) {
  auto* a = Make<TButton>("A", form, 0);
  auto* b = Make<TButton>("B", form, 1);
  Make<TButton>("C", form, 2);
  auto* d3 = Make<TButton>("D", form, 3);
  Attach();
  for (const char* name : {"Layer 1", "Layer 2", "Layer 3"}) layers->AddLayer(name);
  std::vector<std::string> deleted;
  qxforms::FormSwitches().DesignerDelete = [&](TCustomForm*, TComponent* c) {
    deleted.push_back(c->Name());
    c->Free();
  };
  layers->DeleteLayer(0);
  EXPECT_EQ(layers->LayerCount(), 4);
  EXPECT_TRUE(deleted.empty());
  // The current (last) layer goes: the previous one is current.
  ASSERT_EQ(layers->CurrentLayer, 3);
  layers->DeleteLayer(2);
  EXPECT_EQ(deleted, std::vector<std::string>{"C"});
  EXPECT_EQ(layers->LayerNames, (std::vector<std::string>{"Main Layer", "Layer 1", "Layer 3"}));
  EXPECT_EQ(layers->CurrentLayer, 2);
  EXPECT_EQ(Layer(a), 0);
  EXPECT_EQ(Layer(b), 1);
  EXPECT_EQ(Layer(d3), 2);
  EXPECT_EQ(form->Caption(), "Orders <Layer 3>");
  EXPECT_TRUE(d->GetModified());
  Variant names;
  qxforms::ReadAdditionalProperty("Orders", 'V', qxforms::kLayerListComponent, "#LayerName", "", varArray | varOleStr,
                                  names);
  EXPECT_EQ(names.ArrayHighBound(), 2);
  EXPECT_EQ(names.GetElement(2).AsString(), "Layer 3");
}

TEST_F(LayeredForm, ALayerBatchRefreshesTheSelectionOnceAndAnUnchangedLayerNotAtAll) {
  std::vector<TComponent*> buttons;
  for (int i = 0; i < 10; ++i)
    buttons.push_back(Make<TButton>("Button" + std::to_string(i + 1), form, 0, 10 + 30 * (i % 5), 10 + 30 * (i / 5)));
  Attach();
  layers->AddLayer("Layer 1");
  layers->SetCurrentLayer(0);
  layers->ApplyVisibilityRule();
  Select(buttons);
  // The same layer again: nothing happens.
  int before = d->SetCount;
  layers->SetComponentLayer(buttons[0], 0);
  EXPECT_EQ(d->SetCount, before);
  // The inspector's "Layer" on ten selected components: one refresh (empty, then again).
  Variant value;
  ReadLayerProperty(buttons, "Layer", ".", value);
  EXPECT_EQ(value.AsInteger(), 0);
  before = d->SetCount;
  WriteLayerProperty(buttons, "Layer", ".", Variant(int32_t(1)));
  EXPECT_EQ(d->SetCount - before, 2);
  EXPECT_EQ(layers->LayerUpdateCount, 0);
  for (TComponent* c : buttons) {
    EXPECT_EQ(Layer(c), 1);
    EXPECT_FALSE(Shown(static_cast<TControl*>(c)));
  }
  ReadLayerProperty(buttons, "Layer", ".", value);
  EXPECT_EQ(value.AsInteger(), 1);
  // Nested batches: the re-apply waits for the outermost end.
  layers->BeginLayerUpdate();
  layers->BeginLayerUpdate();
  layers->SetComponentLayer(buttons[0], 0);
  EXPECT_FALSE(Shown(static_cast<TControl*>(buttons[0])));
  layers->EndLayerUpdate();
  EXPECT_FALSE(Shown(static_cast<TControl*>(buttons[0])));
  layers->EndLayerUpdate();
  EXPECT_TRUE(Shown(static_cast<TControl*>(buttons[0])));
  layers->EndLayerUpdate();
  EXPECT_EQ(layers->LayerUpdateCount, 0);
}

TEST_F(LayeredForm, AContainerWhoseComponentWasFreedGoesAtTheNextLayerChange) {
  Attach();
  auto* timer = new TTimer(form);
  timer->SetName("Timer1");
  qxfw::TRTCompContainer* container = qxfw::CreateCompContainer(form, form, {40, 40}, false);
  container->SetComponent(timer);
  TComponent* orphan = container;
  timer->Free();
  ASSERT_EQ(container->Component(), nullptr);
  int before = form->ComponentCount();
  layers->SetLayerVisible(-1, true);
  EXPECT_EQ(form->ComponentCount(), before - 1);
  EXPECT_EQ(form->FindComponent(orphan->Name()), nullptr);
}

TEST_F(LayeredForm, ThePickListShowsFourToEightRowsAndAddMakesTheNextLayerCurrent) {
  Attach();
  struct Case {
    int Layers;
    int Rows;
  } cases[] = {{2, 4}, {5, 5}, {12, 8}};
  for (const Case& c : cases) {
    while (layers->LayerCount() < c.Layers) layers->AddLayer(NextLayerName(layers->LayerNames));
    while (layers->LayerCount() > c.Layers) layers->DeleteLayer(layers->LayerCount() - 1);
    layers->ShowLayerPickList(nullptr);
    TQXLaySimpleForm* pick = layers->LayerPickList;
    ASSERT_NE(pick, nullptr);
    // The rows that show at once, and a scroll bar only past eight.
    EXPECT_EQ(pick->ListBox1->Height() - 4, c.Rows * 15) << c.Layers;
    EXPECT_EQ(pick->ListBox1->VertScrollBarShown(), c.Layers > 8) << c.Layers;
    EXPECT_EQ(pick->ListBox1->Items()->Count(), c.Layers);
    EXPECT_EQ(pick->ListBox1->ItemIndex(), layers->CurrentLayer);
    EXPECT_EQ(pick->ClientWidth(), pick->ListBox1->Width());
    EXPECT_EQ(pick->AddBtn->Top(), pick->ListBox1->Height() + 5);
    EXPECT_EQ(pick->ClientHeight(), pick->AddBtn->Top() + 20 + 5);
    if (c.Layers == 5) {
      QApplication::processEvents();
      EXPECT_TRUE(WidgetOf(pick)->grab().toImage().save(
          QString::fromStdString(qx::test::PicturePath("designer_layer_pick_list.png"))));
    }
    // The button closes the open list.
    layers->ShowLayerPickList(nullptr);
    EXPECT_EQ(layers->LayerPickList, nullptr);
    Application->ProcessMessages();
  }
  while (layers->LayerCount() > 1) layers->DeleteLayer(layers->LayerCount() - 1);
  layers->ShowLayerPickList(nullptr);
  layers->LayerPickList->AddBtn->Click();
  EXPECT_EQ(layers->LayerPickList, nullptr);
  EXPECT_EQ(form->Caption(), "Orders <Layer 1>");
  EXPECT_EQ(layers->CurrentLayer, 1);
  // A row click makes that layer current; the extras switch off keeps the list shut.
  layers->ShowLayerPickList(nullptr);
  layers->LayerPickList->ListBox1->SetItemIndex(0);
  layers->LayerPickList->ListBox1->Click();
  EXPECT_EQ(layers->CurrentLayer, 0);
  EXPECT_EQ(layers->LayerVisible, (std::vector<bool>{true, false}));
  layers->ExtrasEnabled = [] { return false; };
  layers->ShowLayerPickList(nullptr);
  EXPECT_EQ(layers->LayerPickList, nullptr);
  Application->ProcessMessages();
}
