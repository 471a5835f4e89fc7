// Ownership, naming, free notification, destruction order, persistence and collections.
#include <gtest/gtest.h>

#include "rtl/classes.h"

namespace {
// Records every notification it receives.
class TWatcher : public TComponent {
  QX_CLASS(TWatcher, TComponent)
  explicit TWatcher(TComponent* AOwner) : TComponent(AOwner) {}
  // Not owned. While it is null the watcher records nothing, which tests use to silence it.
  std::vector<std::string>* Log = nullptr;
  TComponent* Watched = nullptr;
  void Watch(TComponent* C) {
    // Storing the pointer is safe only along with the registration below, which brings the removal
    // notice that clears it. A null argument just ends the watching on this side.
    Watched = C;
    if (C) C->FreeNotification(this);
  }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    // An entry reads as own name, + or -, then the other component's name, or its class name while
    // it is unnamed. A trailing "!" means the other was already being destroyed: "W -T!".
    if (Log)
      Log->push_back(Name() + (Operation == opInsert ? " +" : " -") +
                     (AComponent->Name().empty() ? AComponent->ClassName() : AComponent->Name()) +
                     (AComponent->ComponentState().Contains(csDestroying) ? "!" : ""));
    // The pointer is compared, not dereferenced, and dropped here, so Watched does not outlive its
    // target.
    if (Operation == opRemove && AComponent == Watched) Watched = nullptr;
  }
};
} // namespace
QX_IMPLEMENT_CLASS(TWatcher, "TestUnit")

TEST(Component, OwnershipListAndIndex) {
  // Children are created on the heap because their owner frees them. Only Root needs an explicit
  // Free.
  auto* Root = new TComponent(nullptr);
  auto* A = new TComponent(Root);
  auto* B = new TComponent(Root);
  auto* C = new TComponent(Root);
  A->SetName("A");
  B->SetName("B");
  C->SetName("C");
  EXPECT_EQ(Root->ComponentCount(), 3);
  EXPECT_EQ(Root->Components(1), B);
  EXPECT_EQ(C->ComponentIndex(), 2);
  // Moving C to the front shifts the others up by one, so B would now be at index 2.
  C->SetComponentIndex(0);
  EXPECT_EQ(Root->Components(0), C);
  // The lookup ignores letter case, and an empty name finds nothing even where unnamed components
  // exist.
  EXPECT_EQ(Root->FindComponent("b"), B);
  EXPECT_EQ(Root->FindComponent("Z"), nullptr);
  EXPECT_EQ(Root->FindComponent(""), nullptr);
  EXPECT_THROW(Root->Components(3), EListError);

  // Removing detaches B without freeing it, so B needs a new owner or its own Free.
  Root->RemoveComponent(B);
  EXPECT_EQ(B->Owner(), nullptr);
  EXPECT_EQ(Root->ComponentCount(), 2);
  auto* Other = new TComponent(nullptr);
  Other->InsertComponent(B);
  EXPECT_EQ(B->Owner(), Other);
  Other->Free(); // frees B with it
  Root->Free();
}

TEST(Component, NameRules) {
  TComponent Root(nullptr);
  auto* A = new TComponent(&Root);
  auto* B = new TComponent(&Root);
  A->SetName("Button1");
  // Uniqueness among the owner's components ignores letter case as well.
  EXPECT_THROW(B->SetName("button1"), EComponentError);
  try {
    B->SetName("Button1");
  } catch (const EComponentError& E) { EXPECT_EQ(E.Message, "A component named Button1 already exists"); }
  EXPECT_THROW(B->SetName("1abc"), EComponentError);
  EXPECT_THROW(B->SetName("a b"), EComponentError);
  // Refused names leave the old one in place, here still the empty one.
  EXPECT_EQ(B->Name(), "");
  // Changing only the letter case of one's own name is allowed.
  A->SetName("BUTTON1");
  EXPECT_EQ(A->Name(), "BUTTON1");
  B->SetName("_Second2");
  A->SetName("");
  B->SetName("Button1"); // the old name is free again
  // Several components may have no name.
  new TComponent(&Root);
  EXPECT_EQ(Root.ComponentCount(), 3);
  // Inserting a component whose name the owner already has is refused.
  auto* Dup = new TComponent(nullptr);
  Dup->SetName("Button1");
  // The insertion is refused as a whole, so Dup stays without an owner and the test has to free
  // it.
  EXPECT_THROW(Root.InsertComponent(Dup), EComponentError);
  EXPECT_EQ(Dup->Owner(), nullptr);
  Dup->Free();
}

TEST(Component, FreeNotificationBothWays) {
  std::vector<std::string> Log;
  // Neither W nor Target has an owner, so the free notification is the only link between them.
  auto* W = new TWatcher(nullptr);
  W->SetName("W");
  W->Log = &Log;
  auto* Target = new TComponent(nullptr);
  Target->SetName("T");
  W->Watch(Target);
  // The link is recorded on both ends, which lets whichever dies first undo it.
  EXPECT_TRUE(Target->ComponentState().Contains(csFreeNotification));
  EXPECT_TRUE(W->ComponentState().Contains(csFreeNotification));
  Target->Free();
  EXPECT_EQ(W->Watched, nullptr);
  EXPECT_EQ(Log, (std::vector<std::string>{"W -T!"}));

  // Removed notifications are not sent; and the watcher dying first leaves no dangling link.
  Log.clear();
  auto* T2 = new TComponent(nullptr);
  W->Watch(T2);
  T2->RemoveFreeNotification(W);
  // Dropping the last link clears the flag on the watcher too.
  EXPECT_FALSE(W->ComponentState().Contains(csFreeNotification));
  T2->Free();
  EXPECT_TRUE(Log.empty());

  auto* T3 = new TComponent(nullptr);
  W->Watch(T3);
  W->Free();
  T3->Free(); // must not call into the freed watcher
}

TEST(Component, OwnerAndSiblingsHearInsertAndRemove) {
  std::vector<std::string> Log;
  auto* Root = new TWatcher(nullptr);
  Root->SetName("Root");
  Root->Log = &Log;
  auto* Sib = new TWatcher(Root);
  Sib->SetName("Sib");
  // Sib gets its log only now, so its own insertion was heard by Root alone.
  Sib->Log = &Log;
  auto* X = new TComponent(Root);
  X->SetName("X");
  X->Free();
  // Insertion is announced from TComponent's constructor, before the
  // descendant's constructor has run, so the newcomer shows as a TComponent.
  EXPECT_EQ(Log, (std::vector<std::string>{"Root +TComponent", "Sib +TComponent", "Root +TComponent", "Sib -X!",
                                           "Root -X!"}));
  Log.clear();
  // Only Root's entries matter from here on.
  Sib->Log = nullptr;
  auto* Quiet = new TComponent(Root);
  Quiet->SetName("Quiet");
  TComponent Outside(nullptr);
  // Outside asks to hear of Sib's end, which makes Sib a watched component. Quiet has no watcher,
  // and so the expected log names Sib but not Quiet.
  Sib->FreeNotification(&Outside);
  Log.clear();
  Root->Free();
  // The owner, still whole, hears about the owned components others watch.
  EXPECT_EQ(Log, (std::vector<std::string>{"Root -Sib!"}));
}

TEST(Component, CreationByClassReferenceAnnouncesTheWholeObject) {
  std::vector<std::string> Log;
  auto* Root = new TWatcher(nullptr);
  Root->SetName("Root");
  Root->Log = &Log;
  // Created through a class reference, the object is announced after its constructor has finished,
  // so the log shows TWatcher. Plain new would show TComponent, as in the test before.
  TObject* W = FindClass("TWatcher")->Create(Root);
  auto* N = NewObject<TWatcher>(Root);
  // Components the constructor makes itself are announced as usual.
  struct TMaker : TComponent {
    // The inner component is announced first, TMaker itself once it is complete. TMaker declares
    // no class information of its own and so appears under the name TComponent.
    explicit TMaker(TComponent* O) : TComponent(O) { new TComponent(O); }
  };
  NewObject<TMaker>(Root);
  // Nested creations through class references each announce their own object.
  struct TNester : TComponent {
    explicit TNester(TComponent* O) : TComponent(O) { NewObject<TWatcher>(O); }
  };
  NewObject<TNester>(Root);
  EXPECT_EQ(Log, (std::vector<std::string>{"Root +TWatcher", "Root +TWatcher", "Root +TComponent", "Root +TComponent",
                                           "Root +TWatcher", "Root +TComponent"}));
  // W, N, and two each from TMaker and TNester, whose constructors add a sibling under the same
  // owner.
  EXPECT_EQ(Root->ComponentCount(), 6);
  EXPECT_EQ(W->Is<TComponent>() ? static_cast<TComponent*>(W)->Owner() : nullptr, Root);
  EXPECT_EQ(N->Owner(), Root);
  Root->Log = nullptr;
  Root->Free();
}

TEST(Component, DestroyingStateAndPlainDelete) {
  auto* Root = new TComponent(nullptr);
  auto* Child = new TComponent(Root);
  auto* Grand = new TComponent(Child);
  std::vector<bool> Seen;
  struct TProbe : TComponent {
    explicit TProbe(TComponent* O, std::vector<bool>* S) : TComponent(O), Seen(S) {}
    // This body runs before the base destructor, so the flag can be seen here only if the owner's
    // destruction had already marked the whole tree.
    ~TProbe() override { Seen->push_back(ComponentState().Contains(csDestroying)); }
    std::vector<bool>* Seen;
  };
  // The probe sits three levels below Root, which shows that the mark reaches past direct
  // children. One entry in Seen also proves that it was destroyed exactly once.
  new TProbe(Grand, &Seen);
  (void)Child;
  delete Root; // delete behaves like Free for what it owns
  EXPECT_EQ(Seen, (std::vector<bool>{true}));
}

TEST(Component, DesigningAndStateFlags) {
  TComponent Root(nullptr);
  auto* A = new TComponent(&Root);
  // The designing flag spreads to components already owned, and later ones take it over when they
  // join.
  Root.SetDesigning(true);
  EXPECT_TRUE(A->ComponentState().Contains(csDesigning));
  auto* B = new TComponent(&Root); // joins a designing owner
  EXPECT_TRUE(B->ComponentState().Contains(csDesigning));
  Root.SetDesigning(false);
  EXPECT_FALSE(A->ComponentState().Contains(csDesigning));
  Root.IncludeState(csLoading);
  Root.Loaded();
  EXPECT_FALSE(Root.ComponentState().Contains(csLoading));
  Root.SetInline(true);
  Root.SetAncestor(true);
  EXPECT_TRUE(Root.ComponentState().Contains(csInline));
  EXPECT_TRUE(B->ComponentState().Contains(csAncestor));
  EXPECT_TRUE(Root.ComponentStyle().Contains(csInheritable));
  Root.SetTag(5);
  // Tag and Name are reached by property name here, and the results must agree with the ordinary
  // setters and getters.
  EXPECT_EQ(GetOrdProp(&Root, "Tag"), 5);
  SetStrProp(&Root, "Name", "Form1");
  EXPECT_EQ(Root.Name(), "Form1");
}

TEST(Persistent, AssignErrorsNameBothClasses) {
  TStringList L;
  TComponent C(nullptr);
  try {
    // The message names the source first and the destination second. FAIL after the call catches
    // the case where nothing is thrown.
    C.Assign(&L);
    FAIL();
  } catch (const EConvertError& E) { EXPECT_EQ(E.Message, "Cannot assign a TStringList to a TComponent"); }
  try {
    L.Assign(nullptr);
    FAIL();
  } catch (const EConvertError& E) { EXPECT_EQ(E.Message, "Cannot assign a nil to a TStringList"); }
}

namespace {
class TColumn : public TCollectionItem {
  QX_CLASS(TColumn, TCollectionItem)
  explicit TColumn(TCollection* C) : TCollectionItem(C) {}
  std::string Title;
  // Must stay equal to the Default(64) given at the property's registration.
  int Width = 64;
  void Assign(TPersistent* Source) override {
    // Only another TColumn is copied. Other sources, null included, go on to the inherited Assign.
    if (auto* S = dynamic_cast<TColumn*>(Source)) {
      Title = S->Title;
      Width = S->Width;
      return;
    }
    TCollectionItem::Assign(Source);
  }
  std::string DisplayName() const override { return Title.empty() ? TCollectionItem::DisplayName() : Title; }
};
class TColumns : public TOwnedCollection {
  QX_CLASS(TColumns, TOwnedCollection)
  TColumns(TPersistent* Owner) : TOwnedCollection(Owner, TColumn::StaticClass()) {}
  int Updates = 0;
  // A marker that is neither null nor a real item, so a test can tell Update(nullptr) from no call
  // at all. It must not be dereferenced.
  TCollectionItem* LastUpdated = reinterpret_cast<TCollectionItem*>(1);

 protected:
  void Update(TCollectionItem* Item) override {
    ++Updates;
    LastUpdated = Item;
  }
};
} // namespace
QX_BEGIN_CLASS(TColumn, "TestUnit")
b.Property("Title", &TColumn::Title);
b.Property("Width", &TColumn::Width).Default(64);
QX_END_CLASS(TColumn)
QX_IMPLEMENT_CLASS(TColumns, "TestUnit")

TEST(Collection, ItemsIdsIndexesAndUpdates) {
  TComponent Grid(nullptr);
  Grid.SetName("Grid1");
  TColumns Cols(&Grid);
  Cols.SetPropName("Columns");
  auto* A = static_cast<TColumn*>(Cols.Add());
  auto* B = static_cast<TColumn*>(Cols.Add());
  // Inserted at the front but created last: C has index 0 and ID 2. IDs follow creation, indexes
  // follow position.
  auto* C = static_cast<TColumn*>(Cols.Insert(0));
  EXPECT_EQ(Cols.Count(), 3);
  EXPECT_EQ(Cols.Items(0), C);
  EXPECT_EQ(A->ID(), 0);
  EXPECT_EQ(B->ID(), 1);
  EXPECT_EQ(C->ID(), 2);
  EXPECT_EQ(A->Index(), 1);
  EXPECT_EQ(Cols.FindItemID(1), B);
  EXPECT_EQ(A->DisplayName(), "TColumn");
  // The path joins the owner's name, the property name set above and the current index, which is 2
  // for B since C was put in front.
  EXPECT_EQ(B->GetNamePath(), "Grid1.Columns[2]");
  EXPECT_EQ(Cols.Owner(), &Grid);

  // The additions above have already counted updates, so the counter starts afresh.
  Cols.Updates = 0;
  Cols.BeginUpdate();
  Cols.Delete(0);
  Cols.Add();
  EXPECT_EQ(Cols.Updates, 0);
  Cols.EndUpdate();
  // A delete and an add between BeginUpdate and EndUpdate merge into one call, and its null item
  // stands for the collection rather than a single item.
  EXPECT_EQ(Cols.Updates, 1);
  EXPECT_EQ(Cols.LastUpdated, nullptr);
  // IDs are not reused after a delete.
  EXPECT_EQ(Cols.Items(2)->ID(), 3);
  EXPECT_THROW(Cols.Items(3), EListError);

  A->Title = "Name";
  A->Width = 120;
  TColumns Copy(nullptr);
  // Copies the items through TColumn::Assign, so titles and widths arrive in new objects of Copy's
  // own.
  Copy.Assign(&Cols);
  ASSERT_EQ(Copy.Count(), 3);
  EXPECT_EQ(static_cast<TColumn*>(Copy.Items(0))->Title, "Name");
  EXPECT_EQ(static_cast<TColumn*>(Copy.Items(0))->Width, 120);
  EXPECT_EQ(Copy.Items(0)->DisplayName(), "Name");
  // Freeing an item takes it out of its collection.
  Copy.Items(1)->Free();
  EXPECT_EQ(Copy.Count(), 2);
  Copy.Clear();
  EXPECT_EQ(Copy.Count(), 0);
}
