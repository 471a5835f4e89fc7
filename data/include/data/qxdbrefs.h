// The client references of a database manager or server driver: the windows
// that work on it (the add-table dialog, the database tools' windows) register
// while they are open. A client that is freed leaves the list by itself.
#pragma once

#include <vector>

class TComponent;

class TQXDBClientReferences {
 public:
  TQXDBClientReferences();
  virtual ~TQXDBClientReferences();
  TQXDBClientReferences(const TQXDBClientReferences&) = delete;
  TQXDBClientReferences& operator=(const TQXDBClientReferences&) = delete;

  // A client already in the list changes nothing; a new one is asked for
  // free notification and counted. A nil client only counts.
  void AddReference(TComponent* Client);
  // A client not in the list changes nothing; nil only lowers the count.
  void RemoveReference(TComponent* Client);
  int ReferenceCount() const { return FCount; }
  bool IsReferencedBy(TComponent* Client) const;
  const std::vector<TComponent*>& Clients() const { return FClients; }

 private:
  class TWatch;
  friend class TWatch;
  void ClientGone(TComponent* Client);
  TWatch* FWatch = nullptr; // hears the clients' free notifications
  std::vector<TComponent*> FClients;
  int FCount = 0;
};
