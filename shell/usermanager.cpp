// The user manager: the tree of groups and users, its record, the login state
// and the rights queries.
#include "shell/usermanager.h"

#include <algorithm>
#include <set>

#include "host/qxkernel.h"
#include "host/qxsysinfo.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxproject.h"
#include "qxfw/qxstore.h"
#include "qxfw/qxstreams.h"
#include "qxfw/qxsystem.h"
#include "rtl/classes.h"
#include "rtl/sysutils.h"
#include "rtl/typinfo.h"
#include "shell/projectcmds.h"
#include "shell/prjoptionsform.h"
#include "shell/userdialogs.h"

namespace qxshell {

using namespace qxfw;

const char* const kPasswordHashMarker = "{QXH1}";

namespace {

const char* const kUserRecord = "QXUserManagerSetting";
const char* const kRootCode = "NIL";

// Compares in time that depends only on the lengths.
bool SameSecret(const std::string& A, const std::string& B) {
  unsigned char diff = A.size() == B.size() ? 0 : 1;
  const size_t n = std::max(A.size(), B.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char a = i < A.size() ? static_cast<unsigned char>(A[i]) : 0;
    unsigned char b = i < B.size() ? static_cast<unsigned char>(B[i]) : 0;
    diff |= static_cast<unsigned char>(a ^ b);
  }
  return diff == 0;
}

TUserVariableWriter& VariableWriter() {
  static TUserVariableWriter writer = [](const std::string& Name, const std::string& Value, char Type) {
    if (!qxhost::EngineStarted()) return;
    // The value goes over as data, never as program text.
    std::string v = Value;
    qxhost::EngSetVar(Name, v.c_str(), Type);
  };
  return writer;
}

std::function<void()>& QuitProc() {
  static std::function<void()> proc = [] { QuitApplication(); };
  return proc;
}

std::unique_ptr<TQXUserManager>& TheManager() {
  static std::unique_ptr<TQXUserManager> manager;
  return manager;
}
bool gFinishing = false;

void Report(bool Report, const std::string& Text) {
  if (Report) ShowError(Text);
}

void ReportNotFound(bool Report, const char* Pattern, const std::string& Name) {
  if (!Report) return;
  std::string text = Pattern;
  text.replace(text.find("%s"), 2, Name);
  ShowMessageKind("", text, ikNone);
}

template <class V>
int IndexOfKey(const V& List, const std::string& Code) {
  for (size_t i = 0; i < List.size(); ++i)
    if (SameText(List[i].first, Code)) return static_cast<int>(i);
  return -1;
}

void CheckCount(int32_t N) {
  if (N < 0) throw EStreamError("The user record holds a negative count");
}

} // namespace

// ---- Items ----

void TQXUserItem::SetPassword(const std::string& Clear) {
  std::string hash = HashPassword(Clear);
  if (hash.empty()) throw Exception("The password could not be hashed");
  FPassword = kPasswordHashMarker + hash;
}

bool TQXUserItem::PasswordHashed() const { return FPassword.rfind(kPasswordHashMarker, 0) == 0; }

bool TQXUserItem::CheckPassword(const std::string& Typed) const {
  if (PasswordHashed()) return VerifyPasswordHash(FPassword.substr(std::string(kPasswordHashMarker).size()), Typed);
  return SameSecret(FPassword, Typed);
}

int TQXUserItem::IndexOfParent(const std::string& C) const { return IndexOfKey(Parents, C); }
int TQXUserItem::IndexOfChild(const std::string& C) const { return IndexOfKey(Children, C); }

// ---- The manager ----

QX_IMPLEMENT_CLASS(TQXUserManager, "QXUserMan")

TQXUserManager::TQXUserManager() : FRoot(std::make_unique<TQXUserItem>()) {
  FRoot->IsRoot = true;
  FRoot->Code = kRootCode;
  FRoot->Account = "RootItem";
  FRoot->SetStoredPassword("vacant");
  FRoot->Description = "Root";
}

TQXUserManager::~TQXUserManager() {
  if (GetDataUserManager() == this) SetDataUserManager(nullptr);
}

TQXUserManager* TQXUserManager::Instance() {
  if (gFinishing) return nullptr;
  auto& m = TheManager();
  if (!m) {
    m = std::make_unique<TQXUserManager>();
    SetDataUserManager(m.get());
  }
  return m.get();
}

void TQXUserManager::FreeInstance() {
  auto& m = TheManager();
  if (m && GetDataUserManager() == m.get()) SetDataUserManager(nullptr);
  m.reset();
}

void TQXUserManager::Finish() {
  FreeInstance();
  gFinishing = true;
}

void TQXUserManager::SetModified(bool Value) {
  if (FModified == Value) return;
  FModified = Value;
  if (OnChange) OnChange(this);
}

int TQXUserManager::IndexOfCode(const std::string& Code) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (SameText(FItems[i]->Code, Code)) return static_cast<int>(i);
  return -1;
}

int TQXUserManager::IndexOfAccount(const std::string& Account) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (SameText(FItems[i]->Account, Account)) return static_cast<int>(i);
  return -1;
}

TQXUserItem* TQXUserManager::FindCode(const std::string& Code) const {
  int i = IndexOfCode(Code);
  return i < 0 ? nullptr : FItems[static_cast<size_t>(i)].get();
}

bool TQXUserManager::ValidateUserCode(const std::string& Code, const std::string& Account, int Index,
                                      bool DoReport) const {
  if (Code.size() != 3) {
    Report(DoReport, "CODE should be three chars.");
    return false;
  }
  if (std::any_of(Code.begin(), Code.end(), [](char c) { return c == ' '; })) {
    Report(DoReport, "CODE cann't be SPACE chars.");
    return false;
  }
  if (Trim(Account).empty()) {
    Report(DoReport, "ACCOUNT shouldn't be Empty.");
    return false;
  }
  const int b = IndexOfCode(Code), c = IndexOfAccount(Account);
  bool ok = Index < 0 ? (b == -1 && c == -1)
                      : ((b == -1 && c == -1) || (b == -1 && c == Index) || (c == -1 && b == Index) ||
                         (b == Index && c == Index));
  if (!ok) Report(DoReport, "CODE or ACCOUNT is repetitive.");
  return ok;
}

void TQXUserManager::AppendItem(std::unique_ptr<TQXUserItem> Item) { FItems.push_back(std::move(Item)); }

TQXUserItem* TQXUserManager::CreateItemFromDialog() {
  TUserInput input;
  if (!RunUserInputDialog(input)) return nullptr;
  if (!ValidateUserCode(input.Code, input.Account, -1, true)) return nullptr;
  auto item = std::make_unique<TQXUserItem>();
  item->IsUser = !input.IsGroup;
  item->Code = input.Code;
  item->Account = input.Account;
  item->SetPassword(input.Password);
  item->Description = input.Description;
  item->Level = input.Level;
  TQXUserItem* made = item.get();
  AppendItem(std::move(item));
  return made;
}

bool TQXUserManager::AddUser(const std::string& ParentCode) {
  TQXUserItem* parent = FindCode(ParentCode);
  if (!parent) {
    ReportNotFound(true, "Can't find Parent %s", ParentCode);
    return false;
  }
  TQXUserItem* item = CreateItemFromDialog();
  if (!item) return false;
  LinkChild(parent, item, item->Level);
  return true;
}

bool TQXUserManager::AddUserAllInfo(const std::string& ParentCode, const std::string& Code, const std::string& Account,
                                    const std::string& Password, const std::string& Description, char Level,
                                    bool IsGroup, bool DoReport) {
  TQXUserItem* parent = FindCode(ParentCode);
  if (!parent) {
    ReportNotFound(DoReport, "Can't find Parent %s", ParentCode);
    return false;
  }
  if (!ValidateUserCode(Code, Account, -1, DoReport)) return false;
  auto item = std::make_unique<TQXUserItem>();
  item->IsUser = !IsGroup;
  item->Code = Code;
  item->Account = Account;
  item->SetPassword(Password);
  item->Description = Description;
  item->Level = Level;
  TQXUserItem* made = item.get();
  AppendItem(std::move(item));
  LinkChild(parent, made, Level);
  return true;
}

void TQXUserManager::LinkChild(TQXUserItem* Parent, TQXUserItem* Child, char Level) {
  if (Parent->IsUser) return;
  Parent->Children.push_back({Child->Code, TLevelChild{Level, Child}});
  Child->Parents.push_back({Parent->IsRoot ? std::string(kRootCode) : Parent->Code, Parent});
}

void TQXUserManager::RemoveLink(TQXUserItem* Parent, TQXUserItem* Child) {
  const std::string pc = Parent->IsRoot ? std::string(kRootCode) : Parent->Code;
  int ci = Parent->IndexOfChild(Child->Code), pi = Child->IndexOfParent(pc);
  if (ci < 0 || pi < 0) return;
  Parent->Children.erase(Parent->Children.begin() + ci);
  Child->Parents.erase(Child->Parents.begin() + pi);
}

void TQXUserManager::UnlinkChild(TQXUserItem* Parent, TQXUserItem* Child) {
  RemoveLink(Parent, Child);
  if (Child->Parents.empty()) DeleteUserItemByCode(Child->Code);
}

bool TQXUserManager::AddChildByCode(const std::string& P, const std::string& C, char Level, bool DoReport) {
  TQXUserItem* parent = FindCode(P);
  if (!parent) {
    ReportNotFound(DoReport, "Can't find Parent %s", P);
    return false;
  }
  TQXUserItem* child = FindCode(C);
  if (!child) {
    ReportNotFound(DoReport, "Can't find child %s", C);
    return false;
  }
  if (IsDirectParent(P, C) || HaveParentRelation(C, P) || parent == child) return false;
  LinkChild(parent, child, Level);
  return true;
}

// The codes of a parent and a child account; false (reported when asked) when one is unknown.
bool TQXUserManager::CodesOfAccounts(const std::string& P, const std::string& C, bool DoReport, std::string& PC,
                                     std::string& CC) const {
  PC = CodeOfAccount(P);
  CC = CodeOfAccount(C);
  if (PC.empty()) {
    ReportNotFound(DoReport, "Can't find Parent %s", P);
    return false;
  }
  if (CC.empty()) {
    ReportNotFound(DoReport, "Can't find Child %s", C);
    return false;
  }
  return true;
}

bool TQXUserManager::AddChildByAccount(const std::string& P, const std::string& C, char Level, bool DoReport) {
  std::string pc, cc;
  return CodesOfAccounts(P, C, DoReport, pc, cc) && AddChildByCode(pc, cc, Level, DoReport);
}

bool TQXUserManager::DepartChild(const std::string& P, const std::string& C, bool DoReport) {
  TQXUserItem* parent = FindCode(P);
  if (!parent) {
    ReportNotFound(DoReport, "Can't find Parent %s", P);
    return false;
  }
  TQXUserItem* child = FindCode(C);
  if (!child || parent->IndexOfChild(child->Code) < 0 || child->IndexOfParent(parent->Code) < 0) return false;
  UnlinkChild(parent, child);
  return true;
}

bool TQXUserManager::DepartChildByAccount(const std::string& P, const std::string& C, bool DoReport) {
  std::string pc, cc;
  return CodesOfAccounts(P, C, DoReport, pc, cc) && DepartChild(pc, cc, DoReport);
}

bool TQXUserManager::IsDirectParent(const std::string& A, const std::string& B) const {
  TQXUserItem *a = FindCode(A), *b = FindCode(B);
  return a && b && b->IndexOfParent(a->Code) >= 0;
}

bool TQXUserManager::IsAncestor(const TQXUserItem* A, const TQXUserItem* B, int Depth) const {
  // The tree has no cycles; the depth bound only guards a damaged one.
  if (Depth > static_cast<int>(FItems.size()) + 1) return false;
  for (const auto& p : B->Parents) {
    if (p.second == A) return true;
    if (IsAncestor(A, p.second, Depth + 1)) return true;
  }
  return false;
}

bool TQXUserManager::HaveParentRelation(const std::string& A, const std::string& B) const {
  TQXUserItem *a = FindCode(A), *b = FindCode(B);
  return a && b && IsAncestor(a, b, 0);
}

bool TQXUserManager::IsDirectParentItem(const TQXUserItem* Parent, const TQXUserItem* Child) const {
  if (!Parent || !Child) return false;
  return Child->IndexOfParent(Parent->IsRoot ? std::string(kRootCode) : Parent->Code) >= 0;
}

bool TQXUserManager::IsAncestorItem(const TQXUserItem* A, const TQXUserItem* B) const {
  return A && B && IsAncestor(A, B, 0);
}

bool TQXUserManager::IsDirectParentByAccount(const std::string& A, const std::string& B) const {
  std::string a = CodeOfAccount(A), b = CodeOfAccount(B);
  return !a.empty() && !b.empty() && IsDirectParent(a, b);
}

bool TQXUserManager::HaveParentRelationByAccount(const std::string& A, const std::string& B) const {
  std::string a = CodeOfAccount(A), b = CodeOfAccount(B);
  return !a.empty() && !b.empty() && HaveParentRelation(a, b);
}

bool TQXUserManager::DeleteUserItemByCode(const std::string& Code) {
  if (FItems.empty()) return false;
  TQXUserItem* x = FindCode(Code);
  if (!x) return false;
  // Children last first; each one left without parent goes with it.
  while (!x->Children.empty()) {
    TQXUserItem* child = x->Children.back().second.Item;
    if (!child) {
      x->Children.pop_back();
      continue;
    }
    UnlinkChild(x, child);
  }
  for (const auto& p : x->Parents) {
    int ci = p.second->IndexOfChild(x->Code);
    if (ci >= 0) p.second->Children.erase(p.second->Children.begin() + ci);
  }
  x->Parents.clear();
  int i = IndexOfCode(x->Code);
  if (i >= 0) FItems.erase(FItems.begin() + i);
  return true;
}

bool TQXUserManager::DeleteUserItemByAccount(const std::string& Account) {
  std::string code = CodeOfAccount(Account);
  return !code.empty() && DeleteUserItemByCode(code);
}

void TQXUserManager::RenameItem(TQXUserItem* Item, const std::string& NewCode) {
  for (const auto& p : Item->Parents) {
    int ci = p.second->IndexOfChild(Item->Code);
    if (ci >= 0) p.second->Children[static_cast<size_t>(ci)].first = NewCode;
  }
  for (const auto& c : Item->Children) {
    if (!c.second.Item) continue;
    int pi = c.second.Item->IndexOfParent(Item->Code);
    if (pi >= 0) c.second.Item->Parents[static_cast<size_t>(pi)].first = NewCode;
  }
  Item->Code = NewCode;
}

void TQXUserManager::Clear() {
  FRoot->Children.clear();
  FItems.clear();
}

// ---- Lookups ----

bool TQXUserManager::AccountOfCode(const std::string& Code, std::string& Account) const {
  TQXUserItem* x = FindCode(Code);
  Account = x ? x->Account : std::string();
  return x != nullptr;
}

bool TQXUserManager::DescriptionOfCode(const std::string& Code, std::string& Description) const {
  TQXUserItem* x = FindCode(Code);
  Description = x ? x->Description : std::string();
  return x != nullptr;
}

std::string TQXUserManager::CodeOfAccount(const std::string& Account) const {
  int i = IndexOfAccount(Account);
  return i < 0 ? std::string() : FItems[static_cast<size_t>(i)]->Code;
}

// ---- The record ----

namespace {

void WriteItemFields(TStream* S, const TQXUserItem& X) {
  StreamWriteBoolean(S, X.IsUser);
  StreamWriteString(S, X.Code);
  StreamWriteString(S, X.Account);
  StreamWriteString(S, X.StoredPassword());
  StreamWriteString(S, X.Description);
  StreamWriteInteger(S, static_cast<int32_t>(X.DataBaseAccess.size()));
  for (const auto& d : X.DataBaseAccess) {
    StreamWriteString(S, d.DataBaseName);
    StreamWriteString(S, d.TableName);
    StreamWriteInteger(S, d.Level);
    StreamWriteString(S, d.OwnerField);
    StreamWriteString(S, d.DateField);
  }
}

void WriteChildren(TStream* S, const std::vector<std::pair<std::string, TLevelChild>>& Children, bool Distinct) {
  std::vector<const std::pair<std::string, TLevelChild>*> out;
  std::set<std::string> seen;
  for (const auto& c : Children)
    if (!Distinct || seen.insert(UpperCase(c.first)).second) out.push_back(&c);
  StreamWriteInteger(S, static_cast<int32_t>(out.size()));
  for (const auto* c : out) {
    StreamWriteString(S, c->first);
    StreamWriteInteger(S, static_cast<unsigned char>(c->second.Level));
  }
}

struct TReadItem {
  std::unique_ptr<TQXUserItem> Item;
};

std::unique_ptr<TQXUserItem> ReadItemFields(TStream* S) {
  auto x = std::make_unique<TQXUserItem>();
  x->IsUser = StreamReadBoolean(S);
  x->Code = StreamReadString(S);
  x->Account = StreamReadString(S);
  x->SetStoredPassword(StreamReadString(S));
  x->Description = StreamReadString(S);
  int32_t n = StreamReadInteger(S);
  CheckCount(n);
  for (int32_t i = 0; i < n; ++i) {
    TDataBaseItem d;
    d.DataBaseName = StreamReadString(S);
    d.TableName = StreamReadString(S);
    d.Level = StreamReadInteger(S);
    d.OwnerField = StreamReadString(S);
    d.DateField = StreamReadString(S);
    x->DataBaseAccess.push_back(std::move(d));
  }
  return x;
}

void ReadChildren(TStream* S, TQXUserItem& X) {
  int32_t c = StreamReadInteger(S);
  CheckCount(c);
  for (int32_t i = 0; i < c; ++i) {
    std::string code = StreamReadString(S);
    int32_t level = StreamReadInteger(S);
    X.Children.push_back({code, TLevelChild{static_cast<char>(level), nullptr}});
  }
}

} // namespace

void TQXUserManager::WriteTo(TStream* S) {
  // Passwords still kept in clear (read from an older record) are hashed now.
  for (auto& x : FItems)
    if (!x->PasswordHashed()) {
      std::string clear = x->StoredPassword();
      x->SetPassword(clear);
      std::fill(clear.begin(), clear.end(), '\0');
    }
  StreamWriteInteger(S, ErrTimes);
  StreamWriteBoolean(S, QuitOnError);
  WriteItemFields(S, *FRoot);
  std::vector<const TQXUserItem*> distinct;
  std::set<std::string> seen;
  for (const auto& x : FItems)
    if (seen.insert(UpperCase(x->Code)).second) distinct.push_back(x.get());
  StreamWriteInteger(S, static_cast<int32_t>(distinct.size()));
  for (const TQXUserItem* x : distinct) {
    WriteItemFields(S, *x);
    if (!x->IsUser) WriteChildren(S, x->Children, false);
  }
  WriteChildren(S, FRoot->Children, true);
}

void TQXUserManager::ReadFrom(TStream* S) {
  // Everything is read first, so a damaged record changes nothing.
  int32_t errTimes = StreamReadInteger(S);
  bool quit = StreamReadBoolean(S);
  std::unique_ptr<TQXUserItem> root = ReadItemFields(S);
  root->IsRoot = true;
  root->IsUser = false;
  int32_t u = StreamReadInteger(S);
  CheckCount(u);
  std::vector<std::unique_ptr<TQXUserItem>> items;
  for (int32_t i = 0; i < u; ++i) {
    std::unique_ptr<TQXUserItem> x = ReadItemFields(S);
    if (!x->IsUser) ReadChildren(S, *x);
    items.push_back(std::move(x));
  }
  ReadChildren(S, *root);

  ErrTimes = errTimes;
  QuitOnError = quit;
  FRoot = std::move(root);
  FRoot->Parents.clear();
  FItems.clear();
  for (auto& x : items)
    // A repeated code or account would make the lists ambiguous: the first wins.
    if (IndexOfCode(x->Code) < 0 && IndexOfAccount(x->Account) < 0) FItems.push_back(std::move(x));
  // Links: every child entry finds its item by code; one naming none is dropped.
  auto fix = [this](TQXUserItem* parent) {
    auto& kids = parent->Children;
    for (size_t i = 0; i < kids.size();) {
      TQXUserItem* child = FindCode(kids[i].first);
      if (!child || child == parent || child->IndexOfParent(parent->Code) >= 0) {
        kids.erase(kids.begin() + static_cast<long>(i));
        continue;
      }
      kids[i].second.Item = child;
      child->Parents.push_back({parent->IsRoot ? std::string(kRootCode) : parent->Code, parent});
      ++i;
    }
  };
  fix(FRoot.get());
  for (auto& x : FItems)
    if (!x->IsUser)
      fix(x.get());
    else
      x->Children.clear();
}

bool TQXUserManager::LoadFromProject(const std::string& File) {
  if (File.empty() || !FileExists(File)) return false;
  TMemoryStream m;
  if (!ReadStoreStream(File, kUserRecord, rkSettings, &m)) return false;
  m.SetPosition(0);
  ReadFrom(&m);
  return true;
}

bool TQXUserManager::SaveToProject(const std::string& File) {
  if (File.empty()) return false;
  TMemoryStream m;
  WriteTo(&m);
  m.SetPosition(0);
  return WriteStoreStream(File, kUserRecord, rkSettings, &m);
}

// ---- Login ----

std::vector<std::string> TQXUserManager::FellowCodes(const std::string& Code) const {
  std::vector<std::string> out;
  TQXUserItem* x = FindCode(Code);
  if (!x) return out;
  for (const auto& p : x->Parents)
    for (const auto& c : p.second->Children) {
      const TQXUserItem* f = c.second.Item;
      if (!f || f == x || !f->IsUser) continue;
      if (std::find(out.begin(), out.end(), f->Code) == out.end()) out.push_back(f->Code);
    }
  return out;
}

void TQXUserManager::SetUserVariables(const std::string& Account, const TQXUserItem& User) {
  RunLoginProcs(1);
  FUserCode = User.Code;
  std::string list;
  for (const std::string& c : FellowCodes(User.Code)) list += (list.empty() ? "" : ",") + c;
  auto& w = VariableWriter();
  if (w) {
    w("_USER_NAME", Account, 'C');
    // Programs never see the password.
    w("_USER_PASS", "", 'C');
    w("_USER_CODE", User.Code, 'C');
    w("_USER_CN", User.Description, 'C');
    w("_USER_LIST", list, 'C');
  }
  RunLoginProcs(0);
}

bool TQXUserManager::LoginCheck(const std::string& Account, const std::string& Password) {
  int i = IndexOfAccount(Account);
  if (i < 0) return false;
  const TQXUserItem& x = *FItems[static_cast<size_t>(i)];
  if (!x.IsUser || !x.CheckPassword(Password)) return false;
  SetUserVariables(Account, x);
  return true;
}

void TQXUserManager::Logout() {
  RunLogoutProcs(1);
  FUserCode.clear();
  if (auto& w = VariableWriter())
    for (const char* name : {"_USER_NAME", "_USER_PASS", "_USER_CODE", "_USER_CN", "_USER_LIST"}) w(name, "", 'C');
  RunLogoutProcs(0);
}

void SetLoginDate(const std::string& Typed) {
  auto& w = VariableWriter();
  // Without the engine there is no working date to set.
  if (!w || !qxhost::EngineStarted()) return;
  std::string Value = LoginDateValue(Typed);
  if (Value.empty()) {
    ShowError("Sys Date error. Reset to Computer' time.");
    Value = EvaluateText("DTOS(DATE())");
  }
  w("_Sys_Date", Value, 'D');
}

bool TQXUserManager::GetUser() {
  const int tries = ErrTimes == 0 ? 3 : ErrTimes < 0 ? 1000 : ErrTimes;
  TLoginAnswer answer;
  bool done = false;
  for (int i = 1; i <= tries && !done; ++i) {
    if (!RunLoginDialog(answer, i > 1)) break;
    done = LoginCheck(UpperCase(Trim(answer.Account)), answer.Password);
    std::fill(answer.Password.begin(), answer.Password.end(), '\0');
    if (done) {
      SetLoginDate(answer.Date);
    } else if (i < tries) {
      ShowError(LoginErrorText());
    }
  }
  FreeLoginDialog();
  if (!done && QuitOnError && QuitProc()) QuitProc()();
  return done;
}

bool TQXUserManager::LoggedInUserHasFullRights() const {
  TQXUserItem* x = FUserCode.empty() ? nullptr : FindCode(FUserCode);
  if (!x || !x->IsUser) return false;
  std::vector<const TQXUserItem*> considered;
  for (const auto& p : x->Parents) considered.push_back(p.second);
  considered.push_back(x);
  for (const TQXUserItem* c : considered)
    for (const auto& d : c->DataBaseAccess)
      if (d.Level != '0') return false;
  return true;
}

bool TQXUserManager::MayChangeUsers() const {
  bool anyUser = std::any_of(FItems.begin(), FItems.end(), [](const auto& x) { return x->IsUser; });
  return !anyUser || LoggedInUserHasFullRights();
}

// ---- Rights ----

char TQXUserManager::GetUserGroupLevel(const std::string& Child, const std::string& Group) const {
  if (!IsDirectParent(Group, Child)) return ' ';
  TQXUserItem* g = FindCode(Group);
  int i = g->IndexOfChild(Child);
  return i < 0 ? ' ' : g->Children[static_cast<size_t>(i)].second.Level;
}

bool TQXUserManager::AccGroup(const std::string& Group, char Level) const {
  const std::string& u = FUserCode;
  if (u.empty() || !HaveParentRelation(Group, u)) return false;
  if (Level == ' ' || Level == 0) return true;
  return static_cast<unsigned char>(Level) >= static_cast<unsigned char>(GetUserGroupLevel(u, Group));
}

void TQXUserManager::GetUserGroups(const std::string& Code, std::vector<std::string>& List) const {
  List.clear();
  TQXUserItem* x = FindCode(Code);
  if (!x) return;
  for (const auto& p : x->Parents)
    if (!p.second->IsRoot) List.push_back(p.first);
}

int32_t TQXUserManager::GetAccessLevel(const std::string& Code, const std::vector<std::string>& Groups, char Level,
                                       const std::string& Table, const std::string& Database) const {
  if (Trim(Code).empty()) return 0;
  TQXUserItem* u = FindCode(Code);
  if (!u) return 0;
  std::vector<const TQXUserItem*> considered;
  if (!Groups.empty()) {
    for (const std::string& g : Groups) {
      if (Level != ' ' && Level != 0 &&
          static_cast<unsigned char>(GetUserGroupLevel(Code, g)) > static_cast<unsigned char>(Level))
        continue;
      if (TQXUserItem* gi = FindCode(g)) considered.push_back(gi);
    }
  } else {
    std::vector<std::string> parents;
    GetUserGroups(Code, parents);
    for (const std::string& g : parents)
      if (TQXUserItem* gi = FindCode(g)) considered.push_back(gi);
  }
  considered.push_back(u);
  if (Database.empty() && Table.empty()) return 5;
  int32_t r = 5;
  bool found = false;
  for (const TQXUserItem* x : considered)
    for (const auto& d : x->DataBaseAccess) {
      const bool db = SameText(d.DataBaseName, Database), tb = SameText(d.TableName, Table);
      const bool match = (db && tb) || (db && d.TableName.empty()) || (d.DataBaseName.empty() && tb);
      if (!match) continue;
      const int32_t digit = d.Level - '0';
      if (digit >= 0 && digit <= 5 && digit <= r) {
        r = digit;
        found = true;
      }
    }
  return found ? r : 0;
}

void TQXUserManager::GetUserOwnerDateField(const std::string& Code, const std::string& Database,
                                           const std::string& Table, std::string& OwnerField,
                                           std::string& DateField) const {
  OwnerField.clear();
  DateField.clear();
  if (Trim(Code).empty() || (Database.empty() && Table.empty())) return;
  TQXUserItem* u = FindCode(Code);
  if (!u) return;
  std::vector<const TQXUserItem*> considered;
  std::vector<std::string> parents;
  GetUserGroups(Code, parents);
  for (const std::string& g : parents)
    if (TQXUserItem* gi = FindCode(g)) considered.push_back(gi);
  considered.push_back(u);
  int32_t best = '6';
  for (const TQXUserItem* x : considered)
    for (const auto& d : x->DataBaseAccess) {
      const bool db = SameText(d.DataBaseName, Database), tb = SameText(d.TableName, Table);
      const bool match = (db && tb) || (d.DataBaseName.empty() && tb) || (db && d.TableName.empty());
      if (!match) continue;
      if (d.Level < best) {
        best = d.Level;
        if (!d.OwnerField.empty()) OwnerField = d.OwnerField;
        if (!d.DateField.empty()) DateField = d.DateField;
      } else {
        if (OwnerField.empty()) OwnerField = d.OwnerField;
        if (DateField.empty()) DateField = d.DateField;
      }
    }
}

int32_t TQXUserManager::AccessLevel(const std::string& UserCode, const std::vector<std::string>& Groups,
                                    int32_t LevelLimit, const std::string& Table, const std::string& Database) {
  char level = LevelLimit > 0 && LevelLimit < 256 ? static_cast<char>(LevelLimit) : ' ';
  return GetAccessLevel(UserCode, Groups, level, Table, Database);
}

void TQXUserManager::OwnerFields(const std::string& UserCode, const std::string& Database, const std::string& Table,
                                 std::string& DateField, std::string& OwnerField) {
  GetUserOwnerDateField(UserCode, Database, Table, OwnerField, DateField);
}

void TQXUserManager::GroupMembers(const std::string& UserCode, std::vector<std::string>& Members) {
  GetUserGroups(UserCode, Members);
}

char TQXUserManager::LevelInGroup(const std::string& Code, const std::string& Member) {
  return GetUserGroupLevel(Code, Member);
}

// ---- The language's user information object ----

bool TQXUserManager::CallUserInfoMethod(int Index, const std::vector<std::string>& Args, bool& Refused) {
  Refused = false;
  auto arg = [&](size_t i) { return i < Args.size() ? Args[i] : std::string(); };
  auto flag = [&](size_t i) {
    std::string v = UpperCase(Trim(arg(i)));
    return v == "T" || v == ".T." || v == "TRUE" || v == "Y" || v == "1";
  };
  auto level = [&](size_t i) {
    std::string v = arg(i);
    return v.empty() ? ' ' : v[0];
  };
  // Methods that change the tree or the record.
  static const bool kWrites[13] = {true, false, false, true, false, false, true, true, true, true, true, true, true};
  if (Index < 0 || Index > 12) return false;
  if (kWrites[Index] && !MayChangeUsers()) {
    Refused = true;
    return false;
  }
  switch (Index) {
    case 0: return DepartChild(arg(0), arg(1), flag(2));
    case 1: return IsDirectParent(arg(0), arg(1));
    case 2: return HaveParentRelation(arg(0), arg(1));
    case 3: return DepartChildByAccount(arg(0), arg(1), flag(2));
    case 4: return IsDirectParentByAccount(arg(0), arg(1));
    case 5: return HaveParentRelationByAccount(arg(0), arg(1));
    case 6: return DeleteUserItemByCode(arg(0));
    case 7: return DeleteUserItemByAccount(arg(0));
    case 8: return AddChildByCode(arg(0), arg(1), level(2), flag(3));
    case 9: return AddChildByAccount(arg(0), arg(1), level(2), flag(3));
    case 10: return AddUser(arg(0));
    case 11: {
      std::string file = GetProjectFileName();
      return SaveToProject(file);
    }
    case 12: return AddUserAllInfo(arg(0), arg(1), arg(2), arg(3), arg(4), level(5), flag(6), flag(7));
  }
  return false;
}

// ---- Installation ----

void SetUserVariableWriter(TUserVariableWriter Writer) { VariableWriter() = std::move(Writer); }
void SetLoginQuitProc(std::function<void()> Proc) { QuitProc() = std::move(Proc); }

void LoadUsersFromProject(const std::string& ProjectFile) {
  TQXUserManager* m = TQXUserManager::Instance();
  if (!m) return;
  try {
    m->LoadFromProject(ProjectFile);
  } catch (const Exception& e) { ShowError(e.Message); }
}

void FreeUserManager() {
  // The user information window shows the tree's items: it goes first.
  FreeUserInfoWindow();
  TQXUserManager::FreeInstance();
}

void StartUserManager() {
  ProjectHooks().LoadUsersFromProject = [] { LoadUsersFromProject(GetProjectFileName()); };
  ProjectHooks().FreeUserManager = [] { FreeUserManager(); };
  // The language's user services. Rights always follow the manager's own
  // logged-in user, never a user name a program passes or assigns.
  auto& up = qxhost::UserProcedures();
  up.GetUser = [] {
    TQXUserManager* m = TQXUserManager::Instance();
    return m && m->GetUser();
  };
  up.UserInfo = [] { ShowUserInfo(); };
  up.Login = [](const std::string& Account, const std::string& Password) {
    TQXUserManager* m = TQXUserManager::Instance();
    return m && m->LoginCheck(Account, Password);
  };
  up.Logout = [] {
    if (TQXUserManager* m = TQXUserManager::Instance()) m->Logout();
    return true;
  };
  up.AccGroup = [](const std::string& Group, char Level) {
    TQXUserManager* m = TQXUserManager::Instance();
    return m && m->AccGroup(Group, Level);
  };
  up.GetRight = [](const std::string&, const std::string& Table, const std::string& Database) -> int32_t {
    TQXUserManager* m = TQXUserManager::Instance();
    return m ? m->GetAccessLevel(m->CurrentUserCode(), {}, ' ', Table, Database) : 0;
  };
  // The language's user information object (its members: the integration's name table).
  SystemHooks().UserManagerObject = [] { return static_cast<TObject*>(TQXUserManager::Instance()); };
  SystemHooks().UserGroups = [](const std::string& User, std::string& Groups) {
    Groups.clear();
    TQXUserManager* m = TQXUserManager::Instance();
    if (!m) return false;
    std::vector<std::string> list;
    m->GetUserGroups(Trim(User), list);
    for (const std::string& g : list) Groups += (Groups.empty() ? "" : ",") + g;
    return true;
  };
  TQXUserManager::Instance();
}

} // namespace qxshell
