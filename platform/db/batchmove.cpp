// TBatchMove over the dBASE driver.
#include "db/batchmove.h"

#include <unistd.h>

#include <cstdio>

#include "db/dataset.h"
#include "db/dberrors.h"
#include "db/dbtables.h"
#include "qx/fileio.h"

namespace fio = qx::fileio;

QX_BEGIN_CLASS(TBatchMove, "DBTables")
b.Property("Mode", &TBatchMove::Mode, &TBatchMove::SetMode).Default(batAppend);
QX_END_CLASS(TBatchMove)

namespace {

// Source fields by destination field, from the mappings or by name.
std::vector<TField*> MapFields(TDataSet* Source, const std::vector<dbase::TDbfFieldDef>& Dest,
                               const std::vector<std::string>& Mappings, TComponent* Who) {
  // One slot for each destination field. A slot left null means no source: the field keeps what
  // the blank record holds.
  std::vector<TField*> Out(Dest.size(), nullptr);
  auto DestIndex = [&](const std::string& Name) {
    for (size_t I = 0; I < Dest.size(); ++I)
      if (AnsiCompareText(Dest[I].Name, Name) == 0) return (int)I;
    return -1;
  };
  if (Mappings.empty()) {
    // A destination field without a namesake in the source stays null and raises no error.
    // Explicit mappings are stricter: an unknown name on either side fails the move.
    for (size_t I = 0; I < Dest.size(); ++I) Out[I] = Source->FindField(Dest[I].Name);
    return Out;
  }
  for (const std::string& M : Mappings) {
    size_t Eq = M.find('=');
    // "TOTAL = AMOUNT" fills TOTAL from AMOUNT; "NAME" alone maps the field to its namesake. If a
    // destination is listed twice, the last mapping wins.
    std::string To = Trim(M.substr(0, Eq)), From = Eq == std::string::npos ? To : Trim(M.substr(Eq + 1));
    int J = DestIndex(To);
    if (J < 0) DatabaseError("Field '" + To + "' not found in the destination", Who);
    Out[J] = Source->FieldByName(From);
  }
  return Out;
}

} // namespace

TBatchMove::TBatchMove(TComponent* AOwner) : TComponent(AOwner) {}

void TBatchMove::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FSource) FSource = nullptr;
  if ((TComponent*)FDestination == AComponent) FDestination = nullptr;
}

// Picks or builds the table to write to, maps the fields, checks all records, then stores them. In
// batCopy mode the finished table then takes the destination's place.
void TBatchMove::Execute() {
  if (!FSource || !FDestination) DatabaseError("Batch move needs a source and a destination", this);
  FMovedCount = 0;
  bool Opened = false;
  std::string DestPath = FDestination->TablePath();
  dbase::TDbfTable Own;
  // Points either to Own or to the table the destination already has open. Own is closed here; the
  // destination's table is not.
  dbase::TDbfTable* Out = nullptr;
  std::string TempPath, Reserved;
  // A failed move leaves no temporary table behind and reports nothing moved
  // into a table that was not replaced.
  auto Cleanup = [&] {
    // Each step catches its own errors, so that one failure neither skips the later steps nor
    // hides the error that led here.
    try {
      if (Own.Active()) Own.Close();
    } catch (...) {}
    if (!TempPath.empty()) {
      try {
        dbase::TDbfTable::DeleteTable(TempPath);
      } catch (...) {}
    }
    if (!Reserved.empty()) fio::Remove(Reserved);
    // In the other case records already appended stay in the table, so their count is kept.
    if (FMode == batCopy) FMovedCount = 0;
    try {
      if (Opened) FSource->Close();
    } catch (...) {}
  };
  try {
    if (!FSource->Active()) {
      FSource->Open();
      Opened = true;
    }
    if (FMode == batCopy) {
      if (FDestination->Active()) DatabaseError("Cannot replace an open table", FDestination);
      // The new table is built under a name of its own beside the old one.
      std::vector<dbase::TDbfFieldDef> Fields;
      int Level = FDestination->TableLevel();
      if (auto* T = dynamic_cast<TTable*>(FSource)) {
        Fields = T->Dbf().Fields();
        // A destination level of 5 gives way to the level of the source table; another level is
        // kept.
        if (FDestination->TableLevel() == 5) Level = T->Dbf().Level();
      } else {
        Fields = DbfFieldsOf(FSource->FieldDefs(), this);
      }
      // "data/new.dbf" gives "data/". Without a slash, npos + 1 wraps to 0, the folder is empty
      // and "." is used.
      std::string Folder = DestPath.substr(0, DestPath.find_last_of('/') + 1);
      fio::File Mark;
      if (!fio::MakeTemp(Folder.empty() ? "." : Folder, ".batchmove.", Mark, Reserved, ""))
        DatabaseError("Cannot create a temporary table beside " + DestPath, this);
      fio::Close(Mark);
      TempPath = Reserved + ".dbf";
      dbase::TDbfTable::Create(TempPath, Level, Fields, false);
      Own.Open(TempPath, true);
      Out = &Own;
    } else if (FDestination->Active()) {
      Out = &FDestination->Dbf();
    } else {
      Own.Open(DestPath);
      Out = &Own;
    }
    std::vector<TField*> Map = MapFields(FSource, Out->Fields(), FMappings, this);
    // Every value is checked against its field before the first record is
    // written, so that a record that cannot be stored leaves the table as it was.
    auto Fill = [&](std::string& Raw, bool Store) {
      for (size_t I = 0; I < Map.size(); ++I) {
        if (!Map[I]) continue;
        char T = Out->Fields()[I].Type;
        bool Blob = T == 'M' || T == 'B' || T == 'G';
        // Memo and blob values are left to the storing pass, so the checking pass does not cover
        // them.
        if (Blob && !Store) continue;
        if (T == 'B' || T == 'G')
          Out->SetBlob(Raw, (int)I, Map[I]->AsString());
        else
          Out->SetFieldText(Raw, (int)I, DbfFieldText(Map[I]));
      }
    };
    // Both passes walk the source's own cursor; linked controls must not follow it.
    FSource->DisableControls();
    try {
      // The first pass converts and discards, the second converts again and appends. Three records
      // mean six conversions and three appends.
      for (bool Store : {false, true}) {
        int Position = 0;
        for (FSource->First(); !FSource->Eof(); FSource->Next()) {
          ++Position;
          try {
            std::string Raw = Out->BlankRecord();
            Fill(Raw, Store);
            if (Store) Out->Append(Raw);
          } catch (const Exception& E) {
            // A source that gives no positive record number is reported by the position counted in
            // this pass.
            int R = FSource->RecNo();
            DatabaseError("Batch move failed at record " + std::to_string(R > 0 ? R : Position) + ": " + E.Message,
                          this);
          }
          if (Store) ++FMovedCount;
        }
      }
      Out->Flush();
    } catch (...) {
      FSource->EnableControls();
      throw;
    }
    FSource->EnableControls();
    if (FMode == batCopy) {
      // A copy of a table carries its production index tags.
      if (auto* T = dynamic_cast<TTable*>(FSource))
        for (const auto& Tag : T->Dbf().Tags()) Own.AddIndex(Tag);
      // The table is closed before it is moved over the destination, after its records and tags
      // are complete.
      Own.Close();
      dbase::TDbfTable::ReplaceTable(TempPath, DestPath);
      TempPath.clear();
    } else if (FDestination->Active()) {
      FDestination->Refresh();
    }
  } catch (const dbase::EDbfError& E) {
    Cleanup();
    DatabaseError(E.Message, this);
  } catch (...) {
    Cleanup();
    throw;
  }
  // The reserved name is still on disk after a successful copy, as Cleanup runs on failure only.
  if (!Reserved.empty()) fio::Remove(Reserved);
  if (Opened) FSource->Close();
}
