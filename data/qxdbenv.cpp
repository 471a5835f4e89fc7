// The alias list, the environment hook and message section 124.
#include "data/qxdbenv.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "data/qxdbcom.h"
#include "host/qxkernel.h"
#include "qxfw/qxenvset.h"
#include "qxfw/qxprjoptions.h"
#include "rtl/sysutils.h"

namespace {

// Keeps the process-wide alias list and while characters, and passes database defaults on to the
// server and the engine context. Static initialization registers the message rows and two
// callbacks, through which later changes of the environment or the project options reach
// ApplyDatabaseSettings. DatabaseDefaultsFromProject decides which of the two sources counts. The
// alias list is built at its first use and starts with TempAlias when the temporary folder passes
// its checks.
const std::vector<qxfw::TMessageRow> kDispRows = {
    {1, "titDisplayFieldsForm", "DisplayFieldsForm"},
    {2, "capSelectedColumns", "Selected Columns"},
    {3, "capUnSelectedColumns", "Unselected Columns"},
    {4, "capOk", "Ok"},
    {5, "capCancel", "Cancel"},
};

void ListDispRows(const qxfw::TAddMessageRow& add) {
  for (const qxfw::TMessageRow& R : kDispRows) add(R.id, R.tag, R.text);
}

const qxfw::TMessageSectionRegistrar dispRegistrar("QXDispProp", kQXDispPropSection, ListDispRows);

char gWhileChar = static_cast<char>(255);
char gWhileCharCS = 'z';

void ApplyEnvironment(qxfw::TQXEnvironment* Env) {
  if (!Env || qxfw::DatabaseDefaultsFromProject()) return;
  ApplyDatabaseSettings(Env->ComputerName, Env->ServerName, Env->DatabaseName, Env->WhileCharCS, Env->WhileChar);
}

void ApplyProjectSettings(qxfw::TPrjOptionsMan* Options) {
  // The environment is the fallback both when no project options are given and when the project is
  // not the chosen source.
  if (Options && qxfw::DatabaseDefaultsFromProject()) {
    ApplyDatabaseSettings(Options->ComputerName, Options->ServerName, Options->DatabaseName, Options->WhileCharCS,
                          Options->WhileChar);
  } else if (qxfw::TQXEnvironment* Env = qxfw::GetEnvironment()) {
    ApplyDatabaseSettings(Env->ComputerName, Env->ServerName, Env->DatabaseName, Env->WhileCharCS, Env->WhileChar);
  }
}

const bool gHooked = [] {
  qxfw::RegisterEnvironmentChangeProc(ApplyEnvironment);
  qxfw::RegisterProjectOptionsProc(ApplyProjectSettings);
  qxhost::SetDataLayerReadyHook(DataLayerAvailable);
  return true;
}();

} // namespace

const std::vector<qxfw::TMessageRow>& QXDispPropRows() { return kDispRows; }

bool TQXAliasList::Add(const std::string& Name, const std::string& Path) {
  std::string N = Trim(Name), P = Trim(Path);
  // Names are compared after trimming and without regard to case: once "Sales" is in, " SALES " is
  // refused and the first path stays.
  if (N.empty() || P.empty() || Find(N)) return false;
  auto A = std::make_unique<TQXAlias>();
  A->Name = N;
  A->Path = P;
  FAliases.push_back(std::move(A));
  return true;
}

const TQXAlias* TQXAliasList::Find(const std::string& Name) const {
  // The pointer belongs to the list. Entries are held by unique_ptr, so it stays valid when more
  // aliases are added.
  for (const auto& A : FAliases)
    if (SameText(A->Name, Name)) return A.get();
  return nullptr;
}

std::vector<std::string> TQXAliasList::Names() const {
  std::vector<std::string> R;
  for (const auto& A : FAliases) R.push_back(A->Name);
  return R;
}

std::string TempAliasFolder() {
  // Under the user's runtime folder when there is one, else a folder named for the
  // user in the temporary folder; never shared with another user.
  const char* Runtime = std::getenv("XDG_RUNTIME_DIR");
  // An empty variable counts as unset. User 1000 then gets qx-1000/qxtemp under the temporary
  // folder.
  std::filesystem::path Base = Runtime && *Runtime
                                   ? std::filesystem::path(Runtime)
                                   : std::filesystem::temp_directory_path() / ("qx-" + std::to_string(::getuid()));
  std::filesystem::path Dir = Base / "qxtemp";
  // The result of mkdir is ignored because the folder may already exist; lstat decides. It does
  // not follow a link, so a link in place of the folder is refused, and so is mode 0755, since
  // 0755 & 077 leaves 055. Base is checked before Dir is made inside it.
  for (const std::filesystem::path& P : {Base, Dir}) {
    ::mkdir(P.c_str(), 0700);
    struct stat St = {};
    if (::lstat(P.c_str(), &St) != 0 || !S_ISDIR(St.st_mode) || St.st_uid != ::getuid() || (St.st_mode & 077) != 0)
      throw Exception("The temporary folder is not private to this user: " + P.string());
  }
  return Dir.string();
}

TQXAliasList& AliasList() {
  static TQXAliasList List = [] {
    TQXAliasList L;
    try {
      L.Add("TempAlias", TempAliasFolder());
    } catch (const Exception&) {
      // Without a private folder there is no temporary alias.
    }
    return L;
  }();
  return List;
}

bool AddAlias(const std::string& Name, const std::string& Path) { return AliasList().Add(Name, Path); }

bool DataLayerAvailable() { return true; }

char GetEnvWhileChar(bool SQLBased) { return SQLBased ? gWhileCharCS : gWhileChar; }

void ApplyDatabaseSettings(std::string ComputerName, std::string ServerName, std::string DatabaseName, int WhileCharCS,
                           int WhileChar) {
  // Set before the server is tried, so the characters hold even when InitDatabaseServer returns
  // false.
  gWhileCharCS = static_cast<char>(WhileCharCS);
  gWhileChar = static_cast<char>(WhileChar);
  if (!InitDatabaseServer(ComputerName, ServerName, DatabaseName)) return;
  if (TEngineContext* Ctx = qxhost::EngineContext()) {
    // Cut to leave room for the terminating zero. The memset supplies that zero and wipes what a
    // longer earlier name left behind.
    std::string Name = DatabaseName.substr(0, sizeof(Ctx->DefaultDatabase) - 1);
    std::memset(Ctx->DefaultDatabase, 0, sizeof(Ctx->DefaultDatabase));
    std::memcpy(Ctx->DefaultDatabase, Name.data(), Name.size());
  }
}
