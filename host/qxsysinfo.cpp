// Users, rights, machine facts, printers, file copies and store record lists.
#include "host/qxsysinfo.h"

#include <pwd.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "host/parameterstore.h"
#include "host/qxkernelerror.h"
#include "qxfw/qxsystem.h"
#include "rtl/sysutils.h"
#include "ui/printers.h"

namespace qxhost {

using namespace qxfw;

namespace {

const char* Nz(const char* S) { return S ? S : ""; }
std::string gText;
const char* Answer(const std::string& Text) {
  gText = Text;
  return gText.c_str();
}

std::string SystemVariable(const std::string& Name) {
  std::string value;
  if (SystemHooks().ReadSystemVariable) SystemHooks().ReadSystemVariable(Name, value);
  return value;
}

bool GetUser(TEngineContext*) {
  return GuardHostService(2092, nullptr, false, [] { return UserProcedures().GetUser && UserProcedures().GetUser(); });
}

void UserInfo(TEngineContext*) {
  GuardHostService(2105, nullptr, [] {
    if (UserProcedures().UserInfo) UserProcedures().UserInfo();
  });
}

bool Login(TEngineContext*, const char* User, const char* Password) {
  return GuardHostService(2096, nullptr, false, [&] {
    std::string password = Nz(Password);
    bool done = UserProcedures().Login && UserProcedures().Login(Nz(User), password);
    // The host keeps no copy of the password.
    std::fill(password.begin(), password.end(), '\0');
    return done;
  });
}

int32_t Logout(TEngineContext*) {
  return GuardHostService(2097, nullptr, 0, [] {
    if (UserProcedures().Logout) UserProcedures().Logout();
    return 1;
  });
}

bool AccGroup(TEngineContext*, const char* Group, char Level) {
  return GuardHostService(2094, nullptr, false, [&] {
    return UserProcedures().AccGroup && UserProcedures().AccGroup(Nz(Group), Level ? Level : ' ');
  });
}

int32_t GetRight(TEngineContext*, const char* First, const char* Second) {
  return GuardHostService(2095, nullptr, 0, [&] {
    if (!UserProcedures().GetRight) return 0;
    return UserProcedures().GetRight(SystemVariable("_USER_NAME"), Nz(Second), Nz(First));
  });
}

const char* GetGroup(TEngineContext*, const char* UserCode) {
  return GuardHostService(2110, nullptr, Answer(""), [&] {
    if (!UserCode) return Answer(GetUserGroups(nullptr));
    std::string code = UserCode;
    return Answer(GetUserGroups(&code));
  });
}

// The user named in the mount options of a mounted network resource.
std::string MountUser(const std::string& Resource) {
  std::ifstream mounts("/proc/self/mounts");
  std::string line;
  while (std::getline(mounts, line)) {
    std::istringstream fields(line);
    std::string source, target, type, options;
    fields >> source >> target >> type >> options;
    if (source != Resource && target != Resource) continue;
    std::istringstream opts(options);
    std::string opt;
    while (std::getline(opts, opt, ','))
      for (const char* key : {"username=", "user="})
        if (opt.rfind(key, 0) == 0) return opt.substr(std::strlen(key));
  }
  return "";
}

const char* Whoami(TEngineContext*, const char* Resource) {
  return GuardHostService(2100, nullptr, Answer(""), [&] {
    if (Resource && *Resource) return Answer(MountUser(Resource));
    struct passwd* pw = getpwuid(geteuid());
    return Answer(pw && pw->pw_name ? pw->pw_name : "");
  });
}

const char* GetIPAddr(TEngineContext*) {
  return GuardHostService(2101, nullptr, Answer(""), [] { return Answer(GetLocalIPAddress()); });
}

const char* GetPrint(TEngineContext*, int32_t Number) {
  return GuardHostService(2117, nullptr, Answer(""), [&] {
    TStrings* printers = Printer()->Printers();
    int n = uint8_t(Number);
    if (printers->Count() == 0 || n > printers->Count()) return Answer("");
    if (n > 0) return Answer(printers->Get(n - 1));
    std::string def = TPrinter::DefaultPrinterName();
    return Answer(printers->IndexOf(def) >= 0 ? def : printers->Get(0));
  });
}

bool CopyFile(TEngineContext*, const char* Source, const char* Target, int32_t Mode, int32_t Flag) {
  return GuardHostService(2109, nullptr, false, [&] {
    if (!SystemHooks().CopyFile) return false;
    return SystemHooks().CopyFile(Nz(Source), Nz(Target), Mode == 0 || Mode == 1 ? Mode : 2, Flag == 1);
  });
}

char KindLetter(char Kind) {
  char k = char(std::toupper(static_cast<unsigned char>(Kind)));
  return k == 0 || k == 'F' ? 'V' : k;
}

const char* QxsCopy(TEngineContext*, const char* Source, const char* Target, const char* Record, char Kind) {
  return GuardHostService(2118, nullptr, static_cast<const char*>(nullptr), [&] {
    char kind = KindLetter(Kind);
    std::string name = Nz(Record);
    if (kind == 'S' && (SameText(name, "USERINFO") || SameText(name, "QXUSERMANAGERSETTING")))
      name = "QXUserManagerSetting";
    bool done =
        SystemHooks().CopyStoreRecord && SystemHooks().CopyStoreRecord(name, kind, Nz(Source), true, Nz(Target));
    // A tagged value: the letter stands in the byte before the answer.
    return static_cast<const char*>(ParameterStore().PutText('L', done ? "T" : "F"));
  });
}

const char* QxsList(TEngineContext*, const char* Store, char Kind) {
  return GuardHostService(2119, nullptr, Answer(""), [&] {
    char kind = KindLetter(Kind);
    if (kind != 'V' && kind != 'R' && kind != 'G' && kind != 'T') return Answer("");
    return Answer(GetStoreRecordList(Nz(Store), kind));
  });
}

} // namespace

TUserProcedures& UserProcedures() {
  static TUserProcedures procedures;
  return procedures;
}

void FillSystemSlots(TEngineContext* Ctx) {
  Ctx->QX_GetUser = GetUser;
  Ctx->QX_UserInfo = UserInfo;
  Ctx->QX_Login = Login;
  Ctx->QX_Logout = Logout;
  Ctx->QX_AccGroup = AccGroup;
  Ctx->QX_GetRight = GetRight;
  Ctx->QX_GetGroup = GetGroup;
  Ctx->QX_Whoami = Whoami;
  Ctx->QX_GetIPAddr = GetIPAddr;
  Ctx->QX_GetPrint = GetPrint;
  Ctx->QX_CopyFile = CopyFile;
  Ctx->QX_QxsCopy = QxsCopy;
  Ctx->QX_QxsList = QxsList;
}

} // namespace qxhost
