// "BDE Server": the driver's server object. Makes tables and queries, answers
// questions about aliases, drivers, tables and the engine, edits aliases and
// supplies the login of every database the driver's session opens.
#include "data/qxdb.h"
#include "db/dbf.h"
#include "qxbdedriver.h"
#include "qxfw/qxsystem.h"
#include "qxfw/qxutils.h"

namespace {

// Splits at line feeds and drops a carriage return just before one, so "A\r\nB" and "A\nB" both
// give A and B. Blank lines in between stay as empty strings. A final line without a break is
// still added, while a text ending in a break gets no extra empty line.
std::vector<std::string> Lines(const std::string& Text) {
  std::vector<std::string> Out;
  std::string L;
  for (char C : Text) {
    if (C == '\n') {
      if (!L.empty() && L.back() == '\r') L.pop_back();
      Out.push_back(L);
      L.clear();
    } else {
      L += C;
    }
  }
  if (!L.empty()) Out.push_back(L);
  return Out;
}

// Puts the break before each line but the first, so A and B give "A\r\nB" with no break at the
// end; an empty list gives an empty string.
std::string JoinLines(const std::vector<std::string>& L) {
  std::string S;
  for (size_t I = 0; I < L.size(); ++I) S += (I ? "\r\n" : "") + L[I];
  return S;
}

void ListToVariant(const std::vector<std::string>& L, Variant& V) {
  TStringList S;
  for (const auto& N : L) S.Add(N);
  StringsToVarArray(&S, V);
}

// Two sessions meet here: the member Session() is the driver's own, holding the databases it
// opened, and ::Session() is the class library's, asked for aliases, drivers and table lists. The
// interface methods hand their work to Safe, which returns a status, so inside a body failures
// travel as exceptions and QXCheck passes on the status of a nested call.
class TQXBDEDatabaseServer : public TQXDBDatabaseServer, public IQXBDESessionClient {
 public:
  TQXBDEDatabaseServer() {
    if (TQXBDESession* S = GetBDESession()) S->AddServer(this);
    try {
      EnsureTempAlias();
    } catch (const Exception&) {
      // Without a private folder there is no TEMP alias; nothing else needs it.
    }
  }
  ~TQXBDEDatabaseServer() override {
    // Set before leaving the session's list, so that SessionEvent ignores whatever still arrives
    // while this object is going away.
    FDestroying = true;
    if (TQXBDESession* S = GetBDESession()) S->RemoveServer(this);
  }

  // The handler goes in at dbAdd because OpenDatabase raises that event before it opens the
  // database, so the login is in place when the connection asks for it. Adding or deleting an
  // alias drops the cached name list, and Aliases() reads it again at its next call.
  void SessionEvent(TDatabaseEvent Kind, TDatabase* Database) override {
    if (FDestroying) return;
    if (Kind == dbAdd && Database) {
      Database->OnLogin = [this](TDatabase*, std::string& User, std::string& Password) { Login(User, Password); };
    } else if (Kind == dbAddAlias || Kind == dbDeleteAlias) {
      FAliases.reset();
    }
  }

  TQXStatus GetName(std::string& N) override {
    N = QXBDEServerName;
    return 0;
  }
  TQXStatus GetDataSetKinds(int16_t& K) override {
    K = 3;
    return 0;
  }
  // DS is emptied first, so a failure can't leave an old data set in it. A Kind other than 1 or 2
  // also ends with an empty pointer, without an exception.
  TQXStatus CreateDataSet(int16_t Kind, std::shared_ptr<IQXDBDataSet>& DS) override {
    DS.reset();
    return Safe([&] { DS = CreateBDEDataSet(Kind); });
  }
  TQXStatus GetDatabaseNames(Variant& N) override {
    return Safe([&] { ListToVariant(Aliases(), N); });
  }
  // An SQL database lists its server's tables; a folder its dBASE files.
  TQXStatus GetTableNames(const std::string& Db, Variant& N) override {
    return Safe([&] {
      // Opening through the driver's session comes first, because that is where the database is
      // registered and gets its login handler.
      TDatabase* D = Session()->OpenDatabase(Db);
      ListToVariant(D->IsSQLBased() ? D->SqlConnection()->TableNames() : ::Session()->GetTableNames(Db, "*", true), N);
    });
  }
  TQXStatus CreateTable(const std::string& Db, const std::string& Table, const Variant& FieldDefs,
                        const Variant& IndexDefs, int32_t Level, const std::string& TypeName,
                        std::shared_ptr<IQXDBTable>& Result) override {
    // Result is filled in the last step, after the table has been created. If an earlier step
    // fails, the half-prepared table object is released and the caller keeps an empty pointer.
    Result.reset();
    return Safe([&] {
      auto T = NewBDETable();
      QXCheck(T->SetDatabaseName(Db));
      QXCheck(T->SetTableName(Table));
      QXCheck(T->SetFieldDefs(FieldDefs));
      QXCheck(T->SetIndexDefs(IndexDefs));
      QXCheck(T->SetTableLevel(Level));
      QXCheck(T->SetTableTypeName(TypeName));
      QXCheck(T->CreateTable());
      Result = T;
    });
  }
  TQXStatus IsSQLBased(const std::string& Db, TQXBool16& S) override {
    return Safe([&] {
      // A connected database, in the driver's session or else in the class library's, answers for
      // itself. Otherwise the alias's driver type decides; a name that is no alias gets 0 from
      // IsSQLAlias and so counts as not SQL.
      TDatabase* D = Session()->FindDatabase(Db);
      if (!D) D = ::Session()->FindDatabase(Db);
      if (D && D->Connected()) {
        S = ToBool16(D->IsSQLBased());
        return;
      }
      int16_t A = 0;
      QXCheck(IsSQLAlias(Db, A));
      S = ToBool16(A == 1);
    });
  }
  TQXStatus CheckTableDefinition(const std::string& Db, const std::string& Table, const Variant& FieldDefs,
                                 const Variant&) override {
    // The definitions are tried on a table object that is dropped at the end. CreateTable is not
    // called, so nothing is created, and the index definitions take no part.
    return Safe([&] {
      auto T = NewBDETable();
      QXCheck(T->SetDatabaseName(Db));
      QXCheck(T->SetTableName(Table));
      QXCheck(T->SetFieldDefs(FieldDefs));
    });
  }
  TQXStatus DeleteTable(const std::string& Db, const std::string& Table) override {
    return Safe([&] { QXCheck(NewBDETable()->DeleteTable(Db, Table)); });
  }
  TQXStatus GetComputerName(std::string& N) override {
    return Safe([&] { QXCheck(GetDefaultDatabaseManager()->GetComputerName(N)); });
  }
  // The name is stored unchecked; GetCurrentDatabase then replaces it if no such alias exists, so
  // C may differ from N.
  TQXStatus SetCurrentDatabase(const std::string& N, std::string& C) override {
    FCurrent = N;
    return GetCurrentDatabase(C);
  }
  TQXStatus GetCurrentDatabase(std::string& C) override {
    return Safe([&] {
      auto L = ::Session()->GetAliasNames();
      if (L.empty()) {
        FCurrent.clear();
      } else {
        bool Found = false;
        // The stored name is checked against the aliases at each call, since its alias may have
        // been deleted meanwhile. With aliases A and B, a stored "b" stays as it is, but "X"
        // becomes A, the first in the list. With no aliases the current name is empty.
        for (const auto& N : L) Found = Found || SameText(N, FCurrent);
        if (!Found) FCurrent = L.front();
      }
      C = FCurrent;
    });
  }
  TQXStatus GetDatabaseCount(int32_t& C) override {
    return Safe([&] { C = static_cast<int32_t>(::Session()->GetAliasNames().size()); });
  }
  TQXStatus GetEngineInfo(std::string& T) override {
    return Safe([&] {
      // The engine's date and time are those of this build.
      static const char* Months = "JanFebMarAprMayJunJulAugSepOctNovDec";
      const std::string Built = __DATE__; // "Mmm dd yyyy"
      // The month's position in the string of three-letter names gives its number: "Mar" is found
      // at 6, 6 / 3 = 2, plus 1 is 3.
      int Month = static_cast<int>(std::string(Months).find(Built.substr(0, 3)) / 3) + 1;
      // A day below 10 is padded with a space in __DATE__, hence the Trim before the conversion.
      int Day = StrToIntDef(Trim(Built.substr(4, 2)), 1), Year = StrToIntDef(Built.substr(7, 4), 2000);
      T = Format("Quorvex Database Engine\r\nVersion: %d.%.2d\r\n", {1, 0}) +
          Format("Date: %.2d/%.2d/%.4d\r\n", {Month, Day, Year}) + "Time: " + __TIME__;
    });
  }
  TQXStatus GetDriverName(const std::string& Alias, std::string& D) override {
    return Safe([&] { D = AliasDriver(Alias); });
  }
  TQXStatus IsSQLDriver(const std::string& Driver, int16_t& S) override {
    // GetDriverType answers FILE for a driver without a TYPE entry, so an unknown driver counts as
    // a file driver and gives 0.
    return Safe([&] { S = (SameText(Driver, "STANDARD") || SameText(GetDriverType(Driver), "FILE")) ? 0 : 1; });
  }
  TQXStatus IsSQLAlias(const std::string& Alias, int16_t& S) override {
    return Safe([&] {
      // Stays 0 when no alias has this name, so callers can't tell an unknown alias from a file
      // alias by the result.
      S = 0;
      for (const auto& N : Aliases())
        if (SameText(N, Alias)) {
          QXCheck(IsSQLDriver(AliasDriver(Alias), S));
          return;
        }
    });
  }
  TQXStatus GetAliasParams(const std::string& Alias, std::string& P) override {
    return Safe([&] {
      std::vector<std::string> L;
      for (const auto& [K, V] : ::Session()->GetAliasParams(Alias))
        if (!SameText(K, "PASSWORD")) L.push_back(K + "=" + V);
      P = JoinLines(L);
    });
  }
  TQXStatus GetTableInfo(const std::string& Db, const std::string& Table, std::string& Info) override {
    Info.clear();
    return Safe([&] {
      // The database must already be connected in the driver's session: GetDatabaseData throws
      // otherwise and doesn't open it. This check also runs for an empty table name, which then
      // returns an empty Info.
      TQXDatabaseData* D = GetDatabaseData(Session(), Db);
      if (Table.empty()) return;
      const TTableInfo& I = D->FindTable(Table)->Info;
      std::vector<std::string> L{"Type=" + I.TypeText, Format("Date=%.2d/%.2d/%.4d", {I.Month, I.Day, I.Year}),
                                 Format("Time=%.2d:%.2d:%.2d", {I.Hour, I.Minute, I.Second})};
      int16_t SQL = 0;
      QXCheck(IsSQLAlias(Db, SQL));
      // For an SQL database the table list holds just a name and a type for each table, so the
      // counts, structure and level are reported for file tables alone.
      if (SQL != 1) {
        L.push_back(Format("Number of Field=%d", {I.FieldCount}));
        L.push_back(Format("Number of Index=%d", {I.IndexCount}));
        L.push_back(Format("Number of Record=%d", {static_cast<int>(I.RecordCount)}));
        L.push_back("Struct=" + I.StructName);
        L.push_back(Format("Version=%d", {I.Level}));
      }
      Info = JoinLines(L);
    });
  }
  TQXStatus GetDefaultAliasParams(const std::string& Driver, std::string& P) override {
    return Safe([&] {
      std::vector<std::string> L;
      if (SameText(Driver, "STANDARD") || SameText(GetDriverType(Driver), "FILE")) {
        std::vector<std::string> Std;
        ListDriverNames(Std, 0);
        if (Std.empty()) throw Exception("No any standard database driver installed!");
        // The first file driver is the default unless DBASE is among them.
        std::string Def = Std.front();
        for (const auto& N : Std)
          if (SameText(N, "DBASE")) Def = N;
        std::string Choices;
        for (const auto& N : Std) Choices += ";" + N;
        L.push_back("PATH=");
        // The value comes first and the choices follow, separated by semicolons. With file drivers
        // ASCII and DBASE the line reads "DEFAULT DRIVER=DBASE;ASCII;DBASE". The ENABLE BCD line
        // has the same form.
        L.push_back("DEFAULT DRIVER=" + Def + Choices);
        L.push_back("ENABLE BCD=FALSE;TRUE;FALSE");
      } else {
        GetDriverOpenParams(Driver, L);
      }
      P = JoinLines(L);
    });
  }
  TQXStatus AddAlias(const std::string& Name, const std::string& Driver, const std::string& Params) override {
    return Safe([&] {
      // The session's AddAlias changes the configuration in memory and tells the servers;
      // SaveConfig is the separate step that writes it out. The other alias edits follow the same
      // two steps.
      Session()->AddAlias(Name, Driver, Lines(Params));
      Session()->SaveConfig();
    });
  }
  TQXStatus AddStandardAlias(const std::string& Name, const std::string& Path) override {
    return Safe([&] {
      Session()->AddAlias(Name, "STANDARD", {"PATH=" + Path, "DEFAULT DRIVER=DBASE"});
      Session()->SaveConfig();
    });
  }
  TQXStatus DeleteAlias(const std::string& Name) override {
    return Safe([&] {
      Session()->DeleteAlias(Name);
      Session()->SaveConfig();
    });
  }
  TQXStatus ModifyAlias(const std::string& Name, const std::string& NewName, const std::string& Params) override {
    return Safe([&] {
      std::string Target = Name;
      std::string Kept;
      bool Renamed = false;
      // An empty new name, or one differing just in letter case, means no rename. Otherwise the
      // old parameters are kept before the rename, because they are needed to restore the alias if
      // the change below fails.
      if (!NewName.empty() && !SameText(NewName, Name)) {
        QXCheck(GetAliasParams(Name, Kept));
        std::string R;
        QXCheck(RenameAlias(Name, NewName, R));
        Target = NewName;
        Renamed = true;
      }
      try {
        Session()->ModifyAlias(Target, Lines(Params));
        Session()->SaveConfig();
      } catch (...) {
        // Back under its old name with the parameters it had before the change began.
        if (Renamed) {
          try {
            // The driver has to be read before DeleteAlias, since it is stored with the alias and
            // is needed to add the old name again.
            std::string Drv = AliasDriver(Target);
            Session()->DeleteAlias(Target);
            Session()->AddAlias(Name, Drv, Lines(Kept));
            Session()->SaveConfig();
          } catch (const Exception&) {
            // The first failure is the one reported.
          }
        }
        // Rethrows the failure of the change itself; one raised while restoring has already been
        // swallowed by the inner handler.
        throw;
      }
    });
  }
  TQXStatus SetAliasPath(const std::string& Name, const std::string& Path) override {
    return Safe([&] {
      int16_t SQL = 0;
      QXCheck(IsSQLAlias(Name, SQL));
      // The empty new name tells ModifyAlias to keep the name. An SQL alias has no folder, so it
      // is left as it is and the call still succeeds.
      if (SQL != 1) QXCheck(ModifyAlias(Name, "", "Path=" + Path));
    });
  }
  TQXStatus RenameAlias(const std::string& Name, const std::string& NewName, std::string& Result) override {
    Result.clear();
    return Safe([&] {
      if (Name.empty() || NewName.empty() || SameText(Name, NewName)) return;
      std::string Drv, Params;
      QXCheck(GetDriverName(Name, Drv));
      QXCheck(GetAliasParams(Name, Params));
      // The new alias is added before the old one is deleted, so a failed add, for instance
      // because NewName exists already, leaves the old alias in place. Result stays empty when
      // there was nothing to rename.
      QXCheck(AddAlias(NewName, Drv, Params));
      QXCheck(DeleteAlias(Name));
      Result = NewName;
    });
  }
  TQXStatus GetDriverNames(std::string& Names) override {
    return Safe([&] { Names = JoinLines(::Session()->GetDriverNames()); });
  }
  TQXStatus GetStoredProcNames(const std::string& Db, Variant& Names) override {
    return Safe([&] {
      TDatabase* D = Session()->OpenDatabase(Db);
      std::vector<std::string> L;
      if (D->IsSQLBased()) L = D->SqlConnection()->ProcNames();
      ListToVariant(L, Names);
    });
  }
  TQXStatus Connect(const std::string& Db, const std::string& User, const std::string& Password,
                    TQXBool16& Connected) override {
    Connected = QXFalse;
    // The login is held in the fields just for this one open, where Login reads it through the
    // database's OnLogin. A database that is already connected is returned without being opened
    // again, so the login is not used then.
    FLoginGiven = true;
    FUser = User;
    FPassword = Password;
    TQXStatus R = Safe([&] { Connected = ToBool16(Session()->OpenDatabase(Db) != nullptr); });
    FLoginGiven = false;
    FUser.clear();
    // Overwritten before it is cleared, because clear() just sets the length to zero and leaves
    // the characters in the buffer.
    FPassword.assign(FPassword.size(), '\0');
    FPassword.clear();
    return R;
  }
  TQXStatus Disconnect(const std::string& Db, TQXBool16& Closed) override {
    Closed = QXTrue;
    return Safe([&] {
      TDatabase* D = Session()->FindDatabase(Db);
      // A database the session doesn't hold has nothing to close, so Closed stays true.
      if (!D) return;
      D->Close();
      Closed = ToBool16(!D->Connected());
      if (Closed) {
        D->SetKeepConnection(false);
        // The session owns the database and destroys it here, so D must not be used afterwards.
        Session()->CloseDatabase(D);
      }
    });
  }
  // Failures end as an empty path with status 0, the same answer an SQL alias gets. Callers must
  // test the path, not the status. A path such as "/data" comes back as "/data/", ready for a file
  // name to be appended.
  TQXStatus GetDatabasePath(const std::string& Db, std::string& Path) override {
    Path.clear();
    try {
      int16_t SQL = 0;
      QXCheck(IsSQLAlias(Db, SQL));
      if (SQL == 1) return 0;
      for (const auto& [K, V] : ::Session()->GetAliasParams(Db))
        if (SameText(K, "PATH")) Path = Trim(V);
      if (!Path.empty() && Path.back() != '/') Path += '/';
    } catch (...) { Path.clear(); }
    return 0;
  }
  TQXStatus IsLocalDrive(const std::string& Db, TQXBool16& Local) override {
    Local = QXFalse;
    try {
      std::string P;
      GetDatabasePath(Db, P);
      Local = ToBool16(!qxfw::IsNetworkFolder(P));
    } catch (...) { Local = QXFalse; }
    return 0;
  }
  TQXStatus TableExists(const std::string& Db, const std::string& Table, TQXBool16& Exists) override {
    Exists = QXFalse;
    return Safe([&] {
      Session()->OpenDatabase(Db);
      for (const auto& N : ::Session()->GetTableNames(Db, "*", true))
        if (SameText(N, Table)) Exists = QXTrue;
    });
  }

 private:
  TQXStatus Safe(const std::function<void()>& Body) { return QXSafeCall(IID_IQXDBServer, Body); }
  // Inside this class the name hides the class library's function, which is why that one is
  // written ::Session(). After FreeBDESession there is no driver session, and the exception
  // becomes a status in Safe.
  TQXBDESession* Session() {
    TQXBDESession* S = GetBDESession();
    if (!S) throw Exception("The driver's session is closed");
    return S;
  }
  // The names are read at first use and kept until SessionEvent resets them. The reference dies
  // with that reset, so don't hold it across an alias change.
  const std::vector<std::string>& Aliases() {
    if (!FAliases) FAliases = std::make_unique<std::vector<std::string>>(::Session()->GetAliasNames());
    return *FAliases;
  }
  std::string AliasDriver(const std::string& Alias) {
    // The driver's name is returned in upper case. An alias without a DRIVER entry counts as
    // STANDARD, which IsSQLDriver takes as a file driver.
    for (const auto& [K, V] : ::Session()->GetAliasParams(Alias))
      if (SameText(K, "DRIVER")) return UpperCase(V);
    return "STANDARD";
  }
  // The login of a database opened in the session: the user name and password
  // given to Connect; without them the database's own parameters stand.
  void Login(std::string& User, std::string& Password) {
    if (!FLoginGiven) return;
    User = FUser;
    Password = FPassword;
  }

  std::string FCurrent;
  std::unique_ptr<std::vector<std::string>> FAliases;
  bool FLoginGiven = false, FDestroying = false;
  std::string FUser, FPassword;
};

} // namespace

std::shared_ptr<IQXDBDataSet> CreateBDEDataSet(int Kind) {
  if (Kind == 1) return NewBDETable();
  if (Kind == 2) return NewBDESql();
  return nullptr;
}

void RegisterBDEServer() {
  RegisterDatabaseServerClass(QXBDEServerName,
                              [](TQXDBDatabaseManager*) { return std::make_unique<TQXBDEDatabaseServer>(); });
}

namespace {
// The server class is registered when the application starts.
struct TBDEServerStartUp {
  // This runs during static initialisation, so it does no more than hand over the function
  // pointer; the registration itself waits for the start-up procedures.
  TBDEServerStartUp() { qxfw::RegisterStartUpProc(&RegisterBDEServer); }
} BDEServerStartUp;
} // namespace
