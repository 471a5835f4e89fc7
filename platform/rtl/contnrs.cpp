#include "rtl/contnrs.h"

QX_IMPLEMENT_CLASS(TObjectList, "Contnrs")
QX_IMPLEMENT_CLASS(TComponentList, "Contnrs")
QX_IMPLEMENT_CLASS(TClassList, "Contnrs")

TObjectList::~TObjectList() { Clear(); } // here, while Notify still frees

void TObjectList::Notify(void* Ptr, TListNotification Action) {
  if (FOwnsObjects && Action == lnDeleted) static_cast<TObject*>(Ptr)->Free();
  TList::Notify(Ptr, Action);
}

int TObjectList::FindInstanceOf(TClass AClass, bool AExact, int AStartAt) const {
  for (int I = AStartAt < 0 ? 0 : AStartAt; I < Count(); ++I) {
    auto* O = static_cast<TObject*>(Get(I));
    if (!O) continue;
    if (AExact ? O->ClassType() == AClass : O->InheritsFrom(AClass)) return I;
  }
  return -1;
}

// Receives the free notifications of the listed components.
class TComponentList::TNexus : public TComponent {
 public:
  explicit TNexus(TComponentList* List) : TComponent(nullptr), FList(List) {}
  TComponentList* FList;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    if (Operation == opRemove && FList) {
      // The component is going away on its own: drop it without freeing it.
      while (FList->TList::IndexOf(AComponent) >= 0) FList->TList::Extract(AComponent);
    }
    TComponent::Notification(AComponent, Operation);
  }
};

TComponentList::TComponentList(bool AOwnsObjects) : TObjectList(AOwnsObjects), FNexus(new TNexus(this)) {}

TComponentList::~TComponentList() {
  Clear();
  FNexus->FList = nullptr;
  FNexus->Free();
}

void TComponentList::Notify(void* Ptr, TListNotification Action) {
  auto* C = static_cast<TComponent*>(Ptr);
  if (Action == lnAdded) {
    FNexus->FreeNotification(C);
  } else if (TList::IndexOf(C) < 0) {
    // Last reference gone: stop listening before the object may be freed.
    FNexus->RemoveFreeNotification(C);
  }
  TObjectList::Notify(Ptr, Action);
}
