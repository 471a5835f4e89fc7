// TQXDataset: access rights per logged-in user, and the re-open and relocate
// mode of auto-refreshing data sets.
#include "data/qxdbrights.h"

#include "data/qxdb.h"
#include "data/qxdbmsg.h"
#include "qxfw/qxsystem.h"

namespace {

// After a login the rights of every open form's data sets are applied; after a logout cleared.
void LoginProc(int Phase) {
  // Calls with any phase other than 0 are ignored here and in LogoutProc.
  if (Phase == 0) TQXDataset::ApplyRightsToAll(false);
}
void LogoutProc(int Phase) {
  if (Phase == 0) TQXDataset::ApplyRightsToAll(true);
}

// The constant below is built during static initialization, so both procedures are registered
// without an explicit call.
struct TRightsRegistrar {
  TRightsRegistrar() {
    qxfw::RegisterLoginProc(LoginProc);
    qxfw::RegisterLogoutProc(LogoutProc);
  }
} const registrar;

bool IsDateType(TFieldType T) { return T == ftDate || T == ftTime || T == ftDateTime; }

} // namespace

std::string TQXDataset::RightsTableText() {
  std::string Table = GetTableName();
  TQXBool16 SQL = 0;
  // Without a database server SQL stays 0 and the name is treated as a file name.
  if (TQXDBDatabaseServer* S = GetDatabaseServer()) QXCheck(S->IsSQLBased(FDatabaseName, SQL));
  if (SQL) {
    size_t P = Table.rfind('.');
    return P == std::string::npos ? Table : Table.substr(0, P);
  }
  // Cut at the first dot, not the last: "data/orders.v2.dbf" gives "orders".
  std::string Base = ExtractFileName(Table);
  size_t P = Base.find('.');
  return P == std::string::npos ? Base : Base.substr(0, P);
}

void TQXDataset::ClearAccessRights() {
  FUserCode.clear();
  FAccessLevel = 0;
  FRightsReadOnly = false;
  FDateFieldName.clear();
  FOwnerFieldName.clear();
  FDateField = FOwnerField = nullptr;
  // Records hidden by the owner check can show again, so the buffers are read anew.
  // UpdateCursorPos comes first to put the driver on the current record, around which Resync
  // reads.
  if (Active()) {
    UpdateCursorPos();
    Resync(TResyncMode{});
  }
}

// Reads the user's rights for this table from the user manager; false for no
// right to open. Fields must be bound; no record is read here.
bool TQXDataset::ComputeAccessRights() {
  IQXUserManager* UM = GetDataUserManager();
  std::string Code = UM ? Trim(UM->CurrentUserCode()) : std::string();
  FUserCode.clear();
  FAccessLevel = 0;
  FRightsReadOnly = false;
  FDateFieldName.clear();
  FOwnerFieldName.clear();
  FDateField = FOwnerField = nullptr;
  // No user manager, or nobody logged in, means no restriction: everything stays cleared and the
  // open goes on.
  if (Code.empty()) return true;
  FUserCode = Code;
  std::string Table = RightsTableText();
  FAccessLevel = UM->AccessLevel(Code, {}, 32, Table, FDatabaseName);
  if (FAccessLevel == 2 || FAccessLevel == 4) FRightsReadOnly = true;
  // The owner and date fields stay unset here; the caller has to refuse the data set, as
  // ApplyAccessRights does by closing it.
  if (FAccessLevel == 5) return false;
  UM->OwnerFields(Code, FDatabaseName, Table, FDateFieldName, FOwnerFieldName);
  FOwnerField = FOwnerFieldName.empty() ? nullptr : FindField(FOwnerFieldName);
  // An owner field of another type, or shorter than 3 characters, is dropped, and RecordVisible
  // then shows every record.
  if (FOwnerField && !(FOwnerField->DataType() == ftString && FOwnerField->Size() >= 3)) FOwnerField = nullptr;
  FDateField = FDateFieldName.empty() ? nullptr : FindField(FDateFieldName);
  if (FDateField && !IsDateType(FDateField->DataType())) FDateField = nullptr;
  return true;
}

void TQXDataset::ApplyAccessRights() {
  if (!Active()) {
    // A closed data set keeps no field pointers.
    FDateField = FOwnerField = nullptr;
    return;
  }
  if (!ComputeAccessRights()) {
    // Closed before the exception is raised, so a user without the right is not left with an open
    // table.
    Close();
    throw Exception(DBMsg(19));
  }
  UpdateCursorPos();
  Resync(TResyncMode{});
}

// A record is visible when it has no owner, belongs to the user, or its owner shares a group with
// the user and has at least the user's level there. With the user at '2', an owner at '3' makes it
// visible and one at '1' does not. Levels are compared as characters.
bool TQXDataset::RecordVisible() {
  if (!RightsFilterActive() || !FOwnerField) return true;
  try {
    std::string Owner = Trim(FOwnerField->AsString());
    if (Owner.empty() || Owner == FUserCode) return true;
    IQXUserManager* UM = GetDataUserManager();
    if (!UM) return false;
    std::vector<std::string> Members;
    UM->GroupMembers(FUserCode, Members);
    for (const std::string& M : Members) {
      if (SameText(M, "NIL")) continue;
      char Mine = UM->LevelInGroup(FUserCode, M);
      // A blank or zero level counts as not being in the group, for the user here and for the
      // owner below.
      if (Mine == ' ' || Mine == 0) continue;
      char Theirs = UM->LevelInGroup(Owner, M);
      if (Theirs != ' ' && Theirs != 0 && Theirs >= Mine) return true;
    }
    return false;
  } catch (...) { return false; }
}

// ---- Re-open and relocate ------------------------------------------------------------------------

void TQXDataset::SetAutoActive(bool Value) {
  FAutoActive = Value;
  if (!Value && FNotifyWindow) {
    DeallocateHWnd(FNotifyWindow);
    FNotifyWindow = 0;
  }
}

void TQXDataset::ClearLocateKey() {
  FKeySaved = false;
  FSavedKeyNames.clear();
  FSavedKeyValues.clear();
}

void TQXDataset::SaveLocateKey() {
  // Cleared before the checks, so an early return never leaves an older key behind.
  ClearLocateKey();
  if (!FAutoActive || !FAutoLocate || !Active() || IsEmpty()) return;
  auto Save = [&](TField* F) {
    if (!F || F->FieldKind() == fkCalculated) return;
    FSavedKeyNames.push_back(F->FieldName());
    FSavedKeyValues.push_back(F->AsVariant());
  };
  if (FAutoLocateFields->Count() == 0)
    for (TField* F : *Fields()) Save(F);
  else
    for (int I = 0; I < FAutoLocateFields->Count(); ++I) Save(FindField(Trim(FAutoLocateFields->Get(I))));
  FKeySaved = true;
}

void TQXDataset::ReactivateWndProc(TMessage& Message) {
  if (Message.Msg == WM_QXREACTIVATE) Reactivate();
}

// Closes and opens the data set, then returns to the same record by its saved field values.
// Controls are disabled meanwhile and enabled again on both ways out.
void TQXDataset::Reactivate() {
  DisableControls();
  try {
    int Kind = -1;
    if (!Active() || !FAutoLocate) {
      ClearLocateKey();
    } else if (State() == dsInsert) {
      // The new record has no stored values to find it by, so a key saved earlier is kept. The
      // kind of insert is remembered because Close ends it; 1 or 2 starts it again at the end.
      Kind = FLastChangeKind;
    } else {
      SaveLocateKey();
    }
    Close();
    Open();
    if (FKeySaved && Active()) {
      std::string BaseTable;
      bool Origins = false;
      for (int I = 0; I < FDefs.GetCount(); ++I) {
        const TQXFieldDef* D = FDefs.GetItem(I);
        if (D->HasOrigin() && !D->IsExpression() && !D->IsConstant()) Origins = true;
      }
      // The first field's origin table counts as the base table; fields from other tables or under
      // another name than their source are left out of the search.
      if (Origins && FDefs.GetCount() > 0) BaseTable = FDefs.GetItem(0)->GetOriginTable();
      std::string Names;
      std::vector<Variant> Values;
      for (size_t I = 0; I < FSavedKeyNames.size(); ++I) {
        const Variant& V = FSavedKeyValues[I];
        if (V.IsEmpty() || V.IsNull()) continue;
        TField* F = FindField(FSavedKeyNames[I]);
        if (!F || F->FieldKind() == fkCalculated || F->IsBlob()) continue;
        int DI = FDefs.IndexOf(F->FieldName());
        if (DI >= 0) {
          const TQXFieldDef* D = FDefs.GetItem(DI);
          if (D->IsExpression() || D->IsConstant()) continue;
          if (!SameText(D->GetOriginTable(), BaseTable) || D->SourceName != D->Name) continue;
        }
        if (!Names.empty()) Names += ";";
        Names += F->FieldName();
        Values.push_back(V);
      }
      if (!Values.empty()) {
        Variant Key;
        if (Values.size() == 1) {
          Key = Values[0];
        } else {
          // Several fields need an array in the order of Names: "ID;NAME" goes with elements 0 and
          // 1. A single field takes the plain value.
          Key = VarArrayCreate(0, static_cast<int>(Values.size()) - 1, varVariant);
          for (size_t I = 0; I < Values.size(); ++I) Key.PutElement(static_cast<int>(I), Values[I]);
        }
        LocateNoEnd(Names, Key, TLocateOptions{loCaseInsensitive});
      }
    }
    if (Kind == 1) Insert();
    if (Kind == 2) Append();
  } catch (...) {
    EnableControls();
    throw;
  }
  EnableControls();
}
