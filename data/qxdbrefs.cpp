// Client references of database managers and server drivers.
#include "data/qxdbrefs.h"

#include <algorithm>

#include "rtl/classes.h"

// Tracks which components use a manager or driver and how many references are held. The watch
// receives the clients' free notifications, so a client destroyed without RemoveReference still
// leaves both the list and the count.
class TQXDBClientReferences::TWatch : public TComponent {
 public:
  explicit TWatch(TQXDBClientReferences* Refs) : TComponent(nullptr), FRefs(Refs) {}

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove) FRefs->ClientGone(AComponent);
  }

 private:
  TQXDBClientReferences* FRefs;
};

TQXDBClientReferences::TQXDBClientReferences() : FWatch(new TWatch(this)) {}

TQXDBClientReferences::~TQXDBClientReferences() {
  // Freeing the watch takes it off every client's notification list.
  FClients.clear();
  FWatch->Free();
}

bool TQXDBClientReferences::IsReferencedBy(TComponent* Client) const {
  return Client && std::find(FClients.begin(), FClients.end(), Client) != FClients.end();
}

void TQXDBClientReferences::AddReference(TComponent* Client) {
  if (Client) {
    // A named client counts once however often it is added; a null client cannot be told apart and
    // raises the count each time.
    if (IsReferencedBy(Client)) return;
    Client->FreeNotification(FWatch);
    FClients.push_back(Client);
  }
  ++FCount;
}

void TQXDBClientReferences::RemoveReference(TComponent* Client) {
  if (Client) {
    auto It = std::find(FClients.begin(), FClients.end(), Client);
    if (It == FClients.end()) return;
    FClients.erase(It);
    Client->RemoveFreeNotification(FWatch);
  }
  --FCount;
}

void TQXDBClientReferences::ClientGone(TComponent* Client) {
  auto It = std::find(FClients.begin(), FClients.end(), Client);
  // A notice about a component that is not in the list leaves the count alone.
  if (It == FClients.end()) return;
  FClients.erase(It);
  --FCount;
}
