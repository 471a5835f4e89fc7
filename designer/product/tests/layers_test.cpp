// Layers of a designed form: names, the visibility rule, the operations and
// their batches, the pick list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include "forms/naddprop.h"
#include "kit/capboard.h"
#include "layerfixture.h"
#include "product/layers.h"
#include "qx/testsupport.h"
#include "qxfw/rtcontainer.h"

QWidget* WidgetOf(TWinControl* Control); // the window system's widget of a control

using namespace qxproduct;
using producttest::LayeredForm;

namespace {
void StoreLayerNames(const std::vector<std::string>& names) {
  Variant v = VarArrayCreate(0, int(names.size()) - 1, varOleStr);
  for (size_t i = 0; i < names.size(); ++i) v.PutElement(int(i), Variant::FromOleStr(names[i]));
  qxforms::WriteAdditionalProperty("Orders", 'V', qxforms::kLayerListComponent, "#LayerName", "", varArray | varOleStr,
                                   v);
}
} // namespace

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

TEST_F(LayeredForm, OnlyTheCurrentAndLockedLayersAreShownNestedControlsFollowTheirParent) {
  auto* main = Make<TButton>("Main1", form, 0);
  auto* box = Make<TPanel>("Box1", form, 1, 100, 10, 120, 80);
  auto* inner = Make<TEdit>("Inner1", box, -1);
  auto* third = Make<TButton>("Third1", form, 2, 10, 100);
  StoreLayerNames({"Main Layer", "Prices", "Notes"});
  Attach();
  EXPECT_TRUE(Shown(main));
  EXPECT_FALSE(Shown(box));
  EXPECT_FALSE(Shown(third));
  EXPECT_EQ(layers->LayerVisible, (std::vector<bool>{true, false, false}));
  // Changing the current layer with the rule (what the pick list does).
  layers->SetCurrentLayer(1);
  layers->ApplyVisibilityRule();
  EXPECT_EQ(form->Caption(), "Orders <Prices>");
  EXPECT_FALSE(Shown(main));
  EXPECT_TRUE(Shown(box));
  EXPECT_TRUE(Shown(inner));
  EXPECT_FALSE(Shown(third));
  // Hidden layers' controls cannot be selected.
  Admitted() = 0;
  Select({main, box});
  EXPECT_EQ(Admitted(), 1);
  // A locked layer stays shown when another one is current.
  layers->LayerLocked[2] = true;
  layers->SetCurrentLayer(0);
  layers->ApplyVisibilityRule();
  EXPECT_TRUE(Shown(main));
  EXPECT_FALSE(Shown(box));
  EXPECT_TRUE(Shown(third));
  // Out-of-range indexes change nothing.
  layers->SetLayerVisible(7, true);
  layers->SetComponentLayer(main, 9);
  EXPECT_EQ(Layer(main), 0);
  EXPECT_TRUE(Shown(main));
  // Back to run: every control gets its own visibility back.
  qxfw::SetFormState(form, qxfw::ssRun);
  EXPECT_EQ(form->Caption(), "Orders");
  EXPECT_TRUE(box->Visible());
}

TEST_F(LayeredForm, DeletingALayerDeletesItsControlsAndRenumbersTheLayersAbove) {
  auto* a = Make<TButton>("A", form, 0);
  auto* b = Make<TButton>("B", form, 1);
  Make<TButton>("C", form, 2);
  auto* d3 = Make<TButton>("D", form, 3);
  Attach();
  for (const char* name : {"Layer 1", "Layer 2", "Layer 3"}) layers->AddLayer(name);
  layers->DeleteLayer(0);
  EXPECT_EQ(layers->LayerCount(), 4);
  // The current (last) layer goes: the previous one is current, and the
  // caption names it (not the layer that moved down into its place).
  ASSERT_EQ(layers->CurrentLayer, 3);
  layers->DeleteLayer(2);
  EXPECT_EQ(form->FindComponent("C"), nullptr);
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

TEST_F(LayeredForm, TheInspectorsLayerIsOneBatchAndAnUnchangedLayerChangesNothing) {
  std::vector<TComponent*> buttons;
  for (int i = 0; i < 10; ++i)
    buttons.push_back(Make<TButton>("B" + std::to_string(i + 1), form, 0, 10 + 40 * (i % 5), 150 + 30 * (i / 5)));
  Attach();
  layers->AddLayer("Layer 1");
  layers->AddLayer("Layer 2");
  layers->LayerLocked[1] = true;
  layers->SetCurrentLayer(0);
  layers->ApplyVisibilityRule();
  Select(buttons);
  // The same layer again: nothing happens.
  Admitted() = 0;
  layers->SetComponentLayer(buttons[0], 0);
  EXPECT_EQ(Admitted(), 0);
  // "Layer" through the inspector's virtual property on ten selected
  // components: the selection is refreshed once, not ten times.
  Admitted() = 0;
  Select(buttons);
  const int perRefresh = Admitted();
  ASSERT_GE(perRefresh, 10);
  Admitted() = 0;
  LayerHooks().SetComponentsLayer(d, buttons, 1);
  EXPECT_EQ(Admitted(), perRefresh);
  EXPECT_EQ(layers->LayerUpdateCount, 0);
  for (TComponent* c : buttons) {
    EXPECT_EQ(Layer(c), 1);
    EXPECT_TRUE(Shown(static_cast<TControl*>(c)));
  }
  // Nested batches: the re-apply waits for the outermost end.
  auto* first = static_cast<TControl*>(buttons[0]);
  layers->BeginLayerUpdate();
  layers->BeginLayerUpdate();
  layers->SetComponentLayer(first, 2);
  EXPECT_TRUE(Shown(first));
  layers->EndLayerUpdate();
  EXPECT_TRUE(Shown(first));
  layers->EndLayerUpdate();
  EXPECT_FALSE(Shown(first));
  layers->EndLayerUpdate();
  EXPECT_EQ(layers->LayerUpdateCount, 0);
}

TEST_F(LayeredForm, AContainerWhoseComponentWasFreedGoesAtTheNextLayerChange) {
  Attach();
  auto* timer = new TTimer(form);
  timer->SetName("Timer1");
  qxfw::TRTCompContainer* container = qxfw::CreateCompContainer(form, form, {40, 40}, false);
  container->SetComponent(timer);
  std::string name = container->Name();
  timer->Free();
  ASSERT_EQ(container->Component(), nullptr);
  int before = form->ComponentCount();
  layers->SetLayerVisible(-1, true);
  EXPECT_EQ(form->ComponentCount(), before - 1);
  if (!name.empty()) EXPECT_EQ(form->FindComponent(name), nullptr);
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
    d->ShowLayerPickList();
    TQXLaySimpleForm* pick = layers->PickList();
    ASSERT_NE(pick, nullptr);
    // The rows that show at once, and a scroll bar only past eight.
    EXPECT_EQ(pick->ListBox1->Height() - 4, c.Rows * 15) << c.Layers;
    EXPECT_EQ(pick->ListBox1->VertScrollBarShown(), c.Layers > 8) << c.Layers;
    EXPECT_EQ(pick->ListBox1->Items()->Count(), c.Layers);
    EXPECT_EQ(pick->ListBox1->ItemIndex(), layers->CurrentLayer);
    EXPECT_EQ(pick->ClientWidth(), pick->ListBox1->Width());
    EXPECT_EQ(pick->AddBtn->Top(), pick->ListBox1->Height() + 5);
    EXPECT_EQ(pick->ClientHeight(), pick->AddBtn->Top() + 20 + 5);
    // Under the layer button's bottom-left corner.
    TControl* board = d->LayerButton->Parent();
    ASSERT_EQ(board->Parent(), nullptr) << "the caption board is a window of its own";
    const int underX = board->Left() + d->LayerButton->Left();
    const int underY = board->Top() + d->LayerButton->Top() + d->LayerButton->Height();
    EXPECT_EQ(pick->Left(), std::min(underX, Screen->Width() - pick->Width()));
    EXPECT_EQ(pick->Top(), std::min(underY, Screen->Height() - pick->Height()));
    if (c.Layers == 5) {
      QApplication::processEvents();
      EXPECT_TRUE(WidgetOf(pick)->grab().toImage().save(
          QString::fromStdString(qx::test::PicturePath("designer_layer_pick_list.png"))));
    }
    // The button closes the open list.
    d->ShowLayerPickList();
    EXPECT_EQ(layers->PickList(), nullptr);
    Application->ProcessMessages();
  }
  while (layers->LayerCount() > 1) layers->DeleteLayer(layers->LayerCount() - 1);
  d->LayerButton->Click();
  ASSERT_NE(layers->PickList(), nullptr);
  layers->PickList()->AddBtn->Click();
  EXPECT_EQ(layers->PickList(), nullptr);
  EXPECT_EQ(form->Caption(), "Orders <Layer 1>");
  EXPECT_EQ(layers->CurrentLayer, 1);
  // A row click makes that layer current; with the extras off the button does nothing.
  d->ShowLayerPickList();
  layers->PickList()->ListBox1->SetItemIndex(0);
  layers->PickList()->ListBox1->Click();
  EXPECT_EQ(layers->CurrentLayer, 0);
  EXPECT_EQ(layers->LayerVisible, (std::vector<bool>{true, false}));
  SetDesignerExtrasEnabled(false);
  d->ShowLayerPickList();
  EXPECT_EQ(layers->PickList(), nullptr);
  Application->ProcessMessages();
}
