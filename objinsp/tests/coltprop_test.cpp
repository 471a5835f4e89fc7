// The collection editor: caption, item lines, deleting and moving, and what
// the designer is told to select.
#include "objinsp/coltprop.h"

#include <gtest/gtest.h>

#include "objinsptest.h"
#include "ui/headercontrol.h"

using namespace qxinsp;

TEST(CollectionEditor, ItemsAreAddedDeletedAndMovedWithTheDesignerFollowing) {
  insptest::TDesignedForm designed;
  auto* header = new THeaderControl(designed.Form);
  header->SetName("Header");
  header->SetParent(designed.Form);
  auto* f = NewObject<TCollectionPropForm>(nullptr);
  f->Open(header->Sections(), header, "TEXT", &designed.Designer);
  EXPECT_EQ(f->Caption(), "HeaderSections Editor");
  for (int i = 0; i < 3; ++i) f->AddItem();
  EXPECT_EQ(designed.Designer.ModifiedCount, 3);
  static_cast<THeaderSection*>(header->Sections()->Items(1))->SetText("Qty");
  f->Fill();
  EXPECT_EQ(f->ListBox1->Items()->Strings(0), "0-THeaderSection");
  EXPECT_EQ(f->ListBox1->Items()->Strings(1), "1-Qty");

  f->ListBox1->SetItemIndex(1);
  f->MoveItem(1);
  EXPECT_EQ(f->ListBox1->Items()->Strings(2), "2-Qty");
  EXPECT_EQ(f->ListBox1->ItemIndex(), 2);
  f->MoveItem(1); // already last
  EXPECT_EQ(f->ListBox1->ItemIndex(), 2);

  // Deleting the last of three selects the new last; the only one, nothing.
  f->DeleteItem();
  EXPECT_EQ(header->Sections()->Count(), 2);
  EXPECT_EQ(f->ListBox1->ItemIndex(), 1);
  f->ListBox1->SetItemIndex(0);
  f->DeleteItem();
  EXPECT_EQ(f->ListBox1->ItemIndex(), 0);
  f->DeleteItem();
  EXPECT_EQ(header->Sections()->Count(), 0);
  EXPECT_EQ(f->ListBox1->ItemIndex(), -1);
  EXPECT_EQ(designed.Designer.Selected, std::vector<TComponent*>{header});
  f->Free();
}

TEST(CollectionEditor, FollowsTheDesignerAndLetsGoWhenItGoes) {
  insptest::TDesignedForm designed;
  auto* header = new THeaderControl(designed.Form);
  header->SetParent(designed.Form);
  auto* designer = new insptest::TTestDesigner;
  auto* f = NewObject<TCollectionPropForm>(nullptr);
  f->Open(header->Sections(), header, "TEXT", designer);
  f->AddItem();
  f->AddItem();
  f->ListBox1->SetItemIndex(1);
  // A change made in the inspector shows once the designer reports it; the row stays.
  static_cast<THeaderSection*>(header->Sections()->Items(1))->SetText("Qty");
  designer->Modified();
  EXPECT_EQ(f->ListBox1->Items()->Strings(1), "1-Qty");
  EXPECT_EQ(f->ListBox1->ItemIndex(), 1);

  // The designer destroyed: the window forgets the collection and goes.
  struct TWatch : TObject {
    bool Gone = false;
    void Destroyed(TObject*) { Gone = true; }
  } watch;
  f->OnDestroy = TNotifyEvent::Bind<&TWatch::Destroyed>(&watch);
  designer->Free();
  EXPECT_EQ(f->ListBox1->Items()->Count(), 0);
  f->AddItem();
  EXPECT_EQ(header->Sections()->Count(), 2) << "nothing is edited any more";
  Application->ProcessMessages();
  EXPECT_TRUE(watch.Gone);
}
