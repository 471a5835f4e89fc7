// The layer manager window: picture scale, colours and drawing, the rows that
// follow the designer's layers, keys and Lock All, Add and Delete, and the
// list box whose editor passes Up and Down to the list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include "forms/naddprop.h"
#include "layerfixture.h"
#include "product/layermanager.h"
#include "product/layers.h"
#include "qx/testsupport.h"

QWidget* WidgetOf(TWinControl* Control); // the window system's widget of a control

using namespace qxproduct;

TEST(LayerManagerFigures, PicturesAreScaledToTheRowAndAtMostSixtyPixelsWide) {
  struct Case {
    int W, H;
    double Scale;
    int PicW, PicH;
  } cases[] = {
      {800, 600, 28.0 / 600, 39, 30},
      {1200, 300, 60.0 / 1200, 62, 17},
      {400, 400, 28.0 / 400, 30, 30},
  };
  for (const Case& c : cases) {
    double scale = 0;
    int w = 0, h = 0;
    TQXLayerManager::PictureSize(c.W, c.H, 36, scale, w, h);
    EXPECT_DOUBLE_EQ(scale, c.Scale) << c.W << "x" << c.H;
    EXPECT_EQ(w, c.PicW) << c.W << "x" << c.H;
    EXPECT_EQ(h, c.PicH) << c.W << "x" << c.H;
  }
}

TEST(LayerManagerFigures, SixColoursInTurn) {
  const TColor expected[] = {TColor(255),      TColor(65280),    TColor(65535), TColor(16711680),
                             TColor(16711935), TColor(16776960), TColor(255)};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(LayerColour(i), expected[i]) << i;
}

class LayerManagerTest : public producttest::LayeredForm {
 protected:
  void SetUp() override {
    LayeredForm::SetUp();
    FreeLayerManager();
    form->SetBounds(100, 100, 800, 600);
    main = Make<TButton>("Main1", form, 0, 300, 150, 200, 100);
    prices = Make<TButton>("Prices1", form, 1, 400, 300, 200, 100);
    notes = Make<TButton>("Notes1", form, 2, 600, 10, 100, 100);
    Attach();
    layers->AddLayer("Prices");
    layers->AddLayer("Notes");
    layers->SetCurrentLayer(0);
    layers->ApplyVisibilityRule();
    // Entering design pointed the window at the form.
    m = LayerManager();
    ASSERT_NE(m, nullptr);
  }
  void TearDown() override {
    FreeLayerManager();
    LayeredForm::TearDown();
  }
  // The colour of a picture at a form point.
  TColor PictureAt(int layer, int x, int y) {
    TBitmap* b = m->Pictures[size_t(layer)].get();
    return b->Canvas()->GetPixel(1 + int(x * m->Scale), 1 + int(y * m->Scale));
  }
  TButton *main = nullptr, *prices = nullptr, *notes = nullptr;
  TQXLayerManager* m = nullptr;
};

TEST_F(LayerManagerTest, ARowPerLayerWithAPictureOfThatLayersControlsOnly) {
  EXPECT_EQ(m->Designer, layers);
  EXPECT_EQ(m->FormNameLabel->Caption(), "Form Name: Orders");
  ASSERT_EQ(m->SelectBox->Items()->Count(), 3);
  ASSERT_EQ(m->Pictures.size(), 3u);
  EXPECT_EQ(m->Pictures[0]->GetWidth(), 39);
  EXPECT_EQ(m->Pictures[0]->GetHeight(), 30);
  EXPECT_EQ(m->SelectBox->ItemIndex(), 0);
  EXPECT_FALSE(m->DelBtn->Enabled());
  // Each control in its layer's colour, on white elsewhere.
  EXPECT_EQ(PictureAt(0, 330, 200), LayerColour(0));
  EXPECT_EQ(PictureAt(0, 550, 380), clWhite);
  EXPECT_EQ(PictureAt(1, 550, 380), LayerColour(1));
  EXPECT_EQ(PictureAt(1, 330, 200), clWhite);
  EXPECT_EQ(PictureAt(2, 650, 60), LayerColour(2));
  // A control moved to another layer redraws both pictures.
  layers->SetComponentLayer(main, 1);
  EXPECT_EQ(PictureAt(0, 330, 200), clWhite);
  EXPECT_EQ(PictureAt(1, 330, 200), LayerColour(1));
  // The item container is the row's height less 2; the editor sits on the selected row.
  EXPECT_EQ(m->SelectBox->ItemHeight(), 38);
  EXPECT_EQ(m->Panel2->Parent(), m->SelectBox);
  // "menuViewLayerManager" shows the window.
  ShowLayerManager(true);
  EXPECT_TRUE(m->Visible());
  m->SelectBox->SetItemIndex(1);
  QApplication::processEvents();
  QWidget* w = WidgetOf(m);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->grab().toImage().save(QString::fromStdString(qx::test::PicturePath("designer_layer_manager.png"))));
}

TEST_F(LayerManagerTest, RowClicksChangeTheCurrentLayerAndKeysLockWithoutShowing) {
  m->SelectBox->SetItemIndex(1);
  m->SelectBox->Click();
  EXPECT_EQ(layers->CurrentLayer, 1);
  EXPECT_EQ(form->Caption(), "Orders <Prices>");
  EXPECT_FALSE(Shown(main));
  EXPECT_TRUE(Shown(prices));
  EXPECT_TRUE(m->DelBtn->Enabled());
  // The key of the selected row locks its layer; the next change leaves it shown.
  m->PicPanel2->Click();
  EXPECT_TRUE(layers->LayerLocked[1]);
  Variant locks;
  qxforms::ReadAdditionalProperty("Orders", 'V', qxforms::kLayerListComponent, "#LayerLockList", "",
                                  varArray | varBoolean, locks);
  EXPECT_TRUE(locks.GetElement(1).AsBoolean());
  m->SelectBox->SetItemIndex(0);
  m->SelectBox->Click();
  EXPECT_TRUE(Shown(prices));
  EXPECT_TRUE(Shown(main));
  // A key on a row that is not current locks that layer without showing it.
  m->SelectBox->SetItemIndex(2);
  m->PicPanel2->Click();
  EXPECT_TRUE(layers->LayerLocked[2]);
  EXPECT_FALSE(Shown(notes));
  // Lock All shows every layer; off again, the current and locked ones.
  layers->LayerLocked[2] = false;
  m->LockAll->Click();
  EXPECT_TRUE(layers->LockAllLayers);
  EXPECT_TRUE(Shown(notes));
  m->LockAll->Click();
  EXPECT_FALSE(layers->LockAllLayers);
  EXPECT_FALSE(Shown(notes));
  EXPECT_TRUE(Shown(prices));
}

TEST_F(LayerManagerTest, AddAndDeleteFollowTheDesignerWithoutAQuestion) {
  m->AddBtn->Click();
  EXPECT_EQ(layers->LayerNames.back(), "Layer 1");
  EXPECT_EQ(m->SelectBox->Items()->Count(), 4);
  EXPECT_EQ(m->SelectBox->ItemIndex(), 3);
  EXPECT_EQ(form->Caption(), "Orders <Layer 1>");
  m->SelectBox->SetItemIndex(1);
  m->SelectBox->Click();
  m->DelBtn->Click();
  EXPECT_EQ(form->FindComponent("Prices1"), nullptr);
  EXPECT_EQ(layers->LayerNames, (std::vector<std::string>{"Main Layer", "Notes", "Layer 1"}));
  EXPECT_EQ(m->Designer, layers);
  EXPECT_EQ(m->SelectBox->Items()->Count(), 3);
  EXPECT_EQ(m->SelectBox->ItemIndex(), layers->CurrentLayer);
  EXPECT_EQ(Layer(notes), 1);
  // An empty layer goes with its row.
  layers->DeleteLayer(2);
  EXPECT_EQ(m->SelectBox->Items()->Count(), 2);
  // Leaving design lets go of the window and hides it.
  qxfw::SetFormState(form, qxfw::ssRun);
  EXPECT_EQ(m->Designer, nullptr);
  EXPECT_FALSE(m->AddBtn->Enabled());
}

TEST_F(LayerManagerTest, UpAndDownInTheEditorMoveTheList) {
  ASSERT_EQ(m->SelectBox->ItemIndex(), 0);
  for (TControl* target : {static_cast<TControl*>(m->Panel2), static_cast<TControl*>(m->PicPanel2)}) {
    auto* window = static_cast<TWinControl*>(target);
    window->Perform(CN_KEYDOWN, VK_DOWN, 0);
    window->Perform(WM_KEYDOWN, VK_DOWN, 0);
  }
  EXPECT_EQ(m->SelectBox->ItemIndex(), 2);
  m->Panel2->Perform(CN_KEYDOWN, VK_UP, 0);
  m->Panel2->Perform(WM_KEYDOWN, VK_UP, 0);
  EXPECT_EQ(m->SelectBox->ItemIndex(), 1);
  // Other keys are the editor's own.
  m->Panel2->Perform(CN_KEYDOWN, VK_RIGHT, 0);
  m->Panel2->Perform(WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(m->SelectBox->ItemIndex(), 1);
}

TEST(LayerManagerWindow, TheCommandBeforeAnyDesignedFormDoesNothing) {
  InitApplication();
  FreeLayerManager();
  ShowLayerManager(true);
  EXPECT_EQ(LayerManager(), nullptr);
  AttachLayerManager(nullptr, true);
  EXPECT_EQ(LayerManager(), nullptr);
}

TEST_F(LayerManagerTest, ResizingTheFormRedrawsPicturesAndNestedControlsTakeTheNextColour) {
  auto* box = Make<TPanel>("Box1", form, 0, 10, 10, 80, 80);
  Make<TEdit>("Inner1", box, -1, 20, 20, 40, 40);
  main->SetBounds(0, 0, 1, 1);
  form->SetBounds(100, 100, 100, 100);
  // The resize refilled the window for the new size.
  EXPECT_DOUBLE_EQ(m->Scale, 28.0 / 100);
  EXPECT_EQ(m->Pictures[0]->GetWidth(), 30);
  EXPECT_EQ(PictureAt(0, 15, 15), LayerColour(0));
  EXPECT_EQ(PictureAt(0, 50, 50), LayerColour(1));
}

TEST(ZubListBox, TheContainerSitsBesideTheTextAndAnEditorForbidsMultipleSelection) {
  InitApplication();
  auto* form = new TForm(Application, 0);
  auto* list = new TZubListBox(form);
  list->SetParent(form);
  auto* container = new TPanel(form);
  container->SetBounds(0, 0, 30, 20);
  list->SetItemContainer(container);
  EXPECT_EQ(list->ItemHeight(), 22);
  struct Case {
    TZubAlign Align;
    TRect Container, Text;
  } cases[] = {{zLeft, Rect(1, 1, 31, 21), Rect(32, 0, 100, 22)}, {zRight, Rect(70, 1, 100, 21), Rect(0, 0, 69, 22)}};
  for (const Case& c : cases) {
    list->SetContainerAlign(c.Align);
    TRect part, text;
    list->SplitItemRect(Rect(0, 0, 100, 22), part, text);
    EXPECT_EQ(part, c.Container) << int(c.Align);
    EXPECT_EQ(text, c.Text) << int(c.Align);
  }
  list->SetMultiSelect(true);
  EXPECT_TRUE(list->MultiSelect());
  auto* editor = new TPanel(form);
  list->SetEditor(editor);
  EXPECT_EQ(editor->Parent(), list);
  EXPECT_FALSE(list->MultiSelect());
  list->SetMultiSelect(true);
  EXPECT_FALSE(list->MultiSelect());
  // A freed editor or container is forgotten.
  editor->Free();
  container->Free();
  EXPECT_EQ(list->Editor(), nullptr);
  EXPECT_EQ(list->ItemContainer(), nullptr);
  form->Free();
}
