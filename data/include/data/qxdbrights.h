// The user manager as the data layer sees it: the logged-in user and that
// user's rights per table. The rights come from the manager's own state, never
// from a value a program can assign.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class IQXUserManager {
 public:
  virtual ~IQXUserManager() = default;
  // The code of the logged-in user; empty when nobody is logged in.
  virtual std::string CurrentUserCode() = 0;
  // 0 for an unknown user, 5 for a known user without an entry for the table;
  // 2 and 4 read only, 3 and 4 owner filtering, 5 no right to open.
  virtual int32_t AccessLevel(const std::string& UserCode, const std::vector<std::string>& Groups, int32_t LevelLimit,
                              const std::string& Table, const std::string& Database) = 0;
  virtual void OwnerFields(const std::string& UserCode, const std::string& Database, const std::string& Table,
                           std::string& DateField, std::string& OwnerField) = 0;
  virtual void GroupMembers(const std::string& UserCode, std::vector<std::string>& Members) = 0;
  // One character: the level of Code within Member's group, blank when none.
  virtual char LevelInGroup(const std::string& Code, const std::string& Member) = 0;
};

void SetDataUserManager(IQXUserManager* Manager);
IQXUserManager* GetDataUserManager();
