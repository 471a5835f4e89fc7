// The users and groups of a finished application, one tree per project, kept
// in the project file as the settings record "QXUserManagerSetting"; the
// login that checks accounts against it, the user variables it publishes, and
// the rights queries that the language and the data sets ask of it.
//
// Passwords are kept only as argon2id hashes behind a format marker; a clear
// password read from an older record still checks (in constant time) and is
// hashed when the tree is next saved. The logged-in user is the manager's own
// state: the variables given to programs are copies, never read back for a
// right, and the password is never given to programs at all.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/qxdbrights.h"
#include "rtl/system.h"

class TStream;

namespace qxshell {

// One database access entry of a user or group. An empty database name applies
// to the table in any database, an empty table name to every table of the
// database. Level is the code of a character "0" to "5".
struct TDataBaseItem {
  std::string DataBaseName, TableName;
  int32_t Level = '0';
  std::string OwnerField, DateField;
  bool operator==(const TDataBaseItem&) const = default;
};

class TQXUserItem;

struct TLevelChild {
  char Level = '0';
  TQXUserItem* Item = nullptr;
};

class TQXUserItem {
 public:
  bool IsRoot = false;
  bool IsUser = false; // the root counts as a group
  std::string Code;    // three characters, none blank
  std::string Account; // the login name
  std::string Description;
  std::vector<TDataBaseItem> DataBaseAccess;
  char Level = 0; // the level of the item's first link; not stored
  bool Modified = false;
  // Parent code -> parent ("NIL" for the root); child code -> link.
  std::vector<std::pair<std::string, TQXUserItem*>> Parents;
  std::vector<std::pair<std::string, TLevelChild>> Children;

  // Stores the hash of a new password.
  void SetPassword(const std::string& Clear);
  bool CheckPassword(const std::string& Typed) const;
  // The stored form: the marked hash, or a clear text read from an old record.
  const std::string& StoredPassword() const { return FPassword; }
  void SetStoredPassword(const std::string& Stored) { FPassword = Stored; }
  bool PasswordHashed() const;
  int IndexOfParent(const std::string& Code) const;
  int IndexOfChild(const std::string& Code) const;

 private:
  std::string FPassword;
};

// The marker in front of a stored password hash.
extern const char* const kPasswordHashMarker;

// An object, so that programs hold it as the user information system object.
class TQXUserManager : public TObject, public IQXUserManager {
  QX_CLASS(TQXUserManager, TObject)
  TQXUserManager();
  ~TQXUserManager() override;
  TQXUserManager(const TQXUserManager&) = delete;
  TQXUserManager& operator=(const TQXUserManager&) = delete;

  // The one manager of the process, made on first use; none once the program
  // is finishing. FreeInstance drops it (closing a project), so the next use
  // starts from an empty tree.
  static TQXUserManager* Instance();
  static void FreeInstance();
  static void Finish();

  int32_t ErrTimes = 3;    // 0 means 3, negative 1000
  bool QuitOnError = true; // quit when a login ends without success
  bool Modified() const { return FModified; }
  void SetModified(bool Value);
  std::function<void(TQXUserManager*)> OnChange;

  TQXUserItem& Root() { return *FRoot; }
  int Count() const { return static_cast<int>(FItems.size()); }
  TQXUserItem* Items(int Index) const { return FItems[static_cast<size_t>(Index)].get(); }
  int IndexOfCode(const std::string& Code) const;
  int IndexOfAccount(const std::string& Account) const;
  TQXUserItem* FindCode(const std::string& Code) const;

  bool ValidateUserCode(const std::string& Code, const std::string& Account, int Index, bool Report) const;
  // Asks for the new item in the "User's information" dialog.
  bool AddUser(const std::string& ParentCode);
  TQXUserItem* CreateItemFromDialog();
  bool AddUserAllInfo(const std::string& ParentCode, const std::string& Code, const std::string& Account,
                      const std::string& Password, const std::string& Description, char Level, bool IsGroup,
                      bool Report);
  bool AddChildByCode(const std::string& Parent, const std::string& Child, char Level, bool Report);
  bool AddChildByAccount(const std::string& Parent, const std::string& Child, char Level, bool Report);
  bool DepartChild(const std::string& Parent, const std::string& Child, bool Report);
  bool DepartChildByAccount(const std::string& Parent, const std::string& Child, bool Report);
  bool IsDirectParent(const std::string& A, const std::string& B) const;
  bool HaveParentRelation(const std::string& A, const std::string& B) const;
  // Item forms of the two above: Parent links to Child directly; A is above B
  // in the tree (the root above every linked item).
  bool IsDirectParentItem(const TQXUserItem* Parent, const TQXUserItem* Child) const;
  bool IsAncestorItem(const TQXUserItem* A, const TQXUserItem* B) const;
  bool IsDirectParentByAccount(const std::string& A, const std::string& B) const;
  bool HaveParentRelationByAccount(const std::string& A, const std::string& B) const;
  bool DeleteUserItemByCode(const std::string& Code);
  bool DeleteUserItemByAccount(const std::string& Account);
  // Appends an item made outside (the dialog); the manager owns it.
  void AppendItem(std::unique_ptr<TQXUserItem> Item);
  void LinkChild(TQXUserItem* Parent, TQXUserItem* Child, char Level);
  void UnlinkChild(TQXUserItem* Parent, TQXUserItem* Child);
  // Removes a link without deleting a child left without parent.
  void RemoveLink(TQXUserItem* Parent, TQXUserItem* Child);
  // Gives the item a new code in every list that names it.
  void RenameItem(TQXUserItem* Item, const std::string& NewCode);
  // Frees every item and the root's links.
  void Clear();

  // The record. Save hashes every password still kept in clear first.
  void WriteTo(TStream* Stream);
  void ReadFrom(TStream* Stream); // raises on a damaged record, changing nothing
  bool LoadFromProject(const std::string& File);
  bool SaveToProject(const std::string& File);

  // Lookups by code and account.
  bool AccountOfCode(const std::string& Code, std::string& Account) const;
  bool DescriptionOfCode(const std::string& Code, std::string& Description) const;
  std::string CodeOfAccount(const std::string& Account) const;
  bool CodesOfAccounts(const std::string& Parent, const std::string& Child, bool DoReport, std::string& ParentCode,
                       std::string& ChildCode) const;

  // ---- Login ----
  // Runs the login dialog up to the allowed number of tries.
  bool GetUser();
  bool LoginCheck(const std::string& Account, const std::string& Password);
  void Logout();
  const std::string& LoggedInCode() const { return FUserCode; }
  // The codes of the other users that share a parent with the user.
  std::vector<std::string> FellowCodes(const std::string& Code) const;
  // Whether the logged-in user's rights are full: no access entry of the user
  // or of its groups gives a level other than "0".
  bool LoggedInUserHasFullRights() const;
  // The writing methods of the language's user object need, once the tree
  // holds a user, a logged-in user with full rights.
  bool MayChangeUsers() const;

  // ---- Rights ----
  bool AccGroup(const std::string& Group, char Level) const;
  char GetUserGroupLevel(const std::string& Child, const std::string& Group) const;
  void GetUserGroups(const std::string& Code, std::vector<std::string>& List) const;
  int32_t GetAccessLevel(const std::string& Code, const std::vector<std::string>& Groups, char Level,
                         const std::string& Table, const std::string& Database) const;
  void GetUserOwnerDateField(const std::string& Code, const std::string& Database, const std::string& Table,
                             std::string& OwnerField, std::string& DateField) const;

  // The data layer's view.
  std::string CurrentUserCode() override { return FUserCode; }
  int32_t AccessLevel(const std::string& UserCode, const std::vector<std::string>& Groups, int32_t LevelLimit,
                      const std::string& Table, const std::string& Database) override;
  void OwnerFields(const std::string& UserCode, const std::string& Database, const std::string& Table,
                   std::string& DateField, std::string& OwnerField) override;
  void GroupMembers(const std::string& UserCode, std::vector<std::string>& Members) override;
  char LevelInGroup(const std::string& Code, const std::string& Member) override;

  // The language's user information object: method Index (0 to 12) with its
  // arguments as texts. False with Refused set when a writing method is not
  // allowed for the logged-in user.
  bool CallUserInfoMethod(int Index, const std::vector<std::string>& Args, bool& Refused);

 private:
  void ParentsOf(const TQXUserItem* Item, std::vector<const TQXUserItem*>& Out) const;
  bool IsAncestor(const TQXUserItem* A, const TQXUserItem* B, int Depth) const;
  void SetUserVariables(const std::string& Account, const TQXUserItem& User);

  std::unique_ptr<TQXUserItem> FRoot;
  std::vector<std::unique_ptr<TQXUserItem>> FItems;
  bool FModified = false;
  std::string FUserCode; // the logged-in user
};

// Where the user variables go: the engine by default (when it runs); tests
// put their own writer. Type is 'C' for text, 'D' for a date text.
using TUserVariableWriter = std::function<void(const std::string& Name, const std::string& Value, char Type)>;
void SetUserVariableWriter(TUserVariableWriter Writer);
// Sets _Sys_Date from the date typed at login (the set date format); a text
// that is no date is refused with a message and the computer's date is set.
void SetLoginDate(const std::string& Typed);
// Where a login that ends without success quits the program (the project
// commands' quit by default).
void SetLoginQuitProc(std::function<void()> Proc);

// Installs the user manager into the project opening and closing steps, the
// data layer's user seam and the language's user services. The start-up calls
// it once.
void StartUserManager();
// Reads the project's users (project opening) and drops them (closing).
void LoadUsersFromProject(const std::string& ProjectFile);
void FreeUserManager();

} // namespace qxshell
