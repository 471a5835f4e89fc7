// Packing a project file and copying store records between project files.
#include "shell/projectpack.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include "qx/fileio.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxproject.h"
#include "qxfw/qxstore.h"
#include "qxfw/qxsystem.h"
#include "rtl/classes.h"
#include "ui/forms.h"
#include "rtl/sysutils.h"
#include "shell/formdescmanager.h"
#include "shell/projectcmds.h"
#include "shell/projectdesktop.h"

namespace qxshell {
namespace {

namespace fio = qx::fileio;

// Callers fetch these texts by number, so an id must keep its meaning. Rows 7 to 12 must also stay
// in the order of the kinds in the copy manager's tree, which computes a caption as 7 plus the
// index of the kind.
void Rows(const qxfw::TAddMessageRow& add) {
  add(0, "capProjectsCopyMan", "Projects Copy Manager");
  add(1, "capLeftChannel", "Left Channel");
  add(2, "capRightChannel", "Right Channel");
  add(3, "hintOpenProject", "Open Project");
  add(4, "hintSaveProject", "Save Project");
  add(5, "hintAbort", "Abort");
  add(6, "capPack", "Pack");
  add(7, "nodeForm", "Form");
  add(8, "nodeReport", "Report");
  add(9, "nodeFormTemplate", "Form Template");
  add(10, "nodeReportTemplate", "Report Template");
  add(11, "nodeGlobalForm", "Global Form");
  add(12, "nodeSystemData", "System Data");
  add(13, "errNoAccessToPrj", "Cann't access this project.");
  add(14, "errNeedDiffPrj", "Please select a different project File.");
  add(15, "errSelectSystemQXS", "Can't Select System.QXS File!");
  add(16, "errSelectProjectQXS", "Please select a QX20 project File: *.qxs.");
  add(17, "capModified", "Modified");
  add(18, "msgCreateNewProject", "Do you want to create a new Project?");
  add(19, "msgInputNewProjectName", "Please input a new project name.");
  add(20, "msgFileExists", "File %s Already Exists. Are you sure to override it?");
  add(21, "msgSureToReplaceA", "Are you sure to replace the %s ?");
  add(22, "msgSureToReplaceB", "Are you sure to replace PART OF the %s ?");
  add(23, "msgQuerySaveOrNo", "Project %s Modified. Would you like to save it?");
  add(24, "msgPackOrNot", "Are you sure to Pack this project: %s ?");
  add(25, "msgSucceedPack", "Congratulating! %s Packed.");
  add(26, "msgFailPack", "Sorry. Packing %s Failed.");
  add(27, "msgSizechange", "Size From %d to %d.");
  add(28, "capPackProject", "Pack Project");
  add(29, "msgNewFormName", "Please input a new form name.");
  add(30, "capDuplicate", "Duplicate");
  add(31, "hintMulSelect", "^ + Click on TreeViewItem can multiSelect the items.");
}
const qxfw::TMessageSectionRegistrar regProjectsCopy("ProjectsCopy", kProjectsCopySection, Rows);

} // namespace

// Appends the bytes of Source to Out in blocks of at most 1 MiB. Out stays open: closing or
// flushing it is the caller's part. On false, Out may already hold a part of the data, so the
// caller must discard it.
bool CopyFileInto(const std::string& Source, fio::File& Out) {
  fio::File In;
  if (!fio::Open(In, Source, fio::Access::Read)) return false;
  std::vector<char> Buffer(1 << 20);
  for (;;) {
    const int64_t n = fio::Read(In, Buffer.data(), Buffer.size());
    // A negative count is a failed read and zero is the end of the file; mixing them up would pass
    // off a cut copy as complete.
    if (n < 0) return false;
    if (n == 0) break;
    if (!fio::Write(Out, Buffer.data(), static_cast<size_t>(n))) return false;
  }
  return fio::Close(In);
}

namespace {

// The keys of File's records, sorted; with Kept only those a pack keeps.
std::vector<std::string> ListKeys(const std::string& File, bool Kept) {
  TStringList List;
  qxfw::ListStoreNames(File, "*", &List);
  std::vector<std::string> Keys;
  for (int i = 0; i < List.Count(); ++i) {
    const std::string Key = List.Get(i);
    // A key is a record name followed by one kind character, so anything shorter than two
    // characters has no name. The edit marks are the record kMultiUserRecord of kind 'S', hence
    // the "S" added here.
    if (!Kept || (Key.size() >= 2 && Key != std::string(kMultiUserRecord) + "S")) Keys.push_back(Key);
  }
  std::sort(Keys.begin(), Keys.end());
  return Keys;
}

// Makes Packed (a fresh file of its own) a packed copy of File without the
// edit marks: a copy of the bytes, the marks deleted from the copy, the copy
// packed by the store library (which replaces it in one rename), flushed.
bool WritePackedCopy(const std::string& File, fio::File& Out, const std::string& Packed) {
  // Out has to be closed before the store library opens the same file by its name.
  if (!CopyFileInto(File, Out) || !fio::Close(Out)) return false;
  // The marks go before the pack, so that the packed file holds no gap. Only
  // when they are there: the delete's commit syncs the whole copy. A look
  // that fails to see them is caught by the key check below.
  if (qxfw::StoreNameExists(Packed, kMultiUserRecord, 'S') && !qxfw::DeleteStoreName(Packed, kMultiUserRecord, 'S'))
    return false;
  if (qxfw::LibPackFile(Packed.c_str()) != 1) return false;
  // A key listing cut short by a failed read says nothing: both files are
  // listed again and must agree.
  const std::vector<std::string> Keys = ListKeys(File, true);
  // Packed is listed without the filter, so an edit mark left in it makes the lists differ and the
  // pack fail. Listing File a second time also shows up a change made to its keys in the meantime.
  if (ListKeys(Packed, false) != Keys || ListKeys(File, true) != Keys) return false;
  fio::File Done;
  // The pack put a new file under this name, so it is opened again to be flushed. This comes
  // before the caller's rename, so that the project name never points to data not yet flushed.
  return fio::Open(Done, Packed, fio::Access::ReadWrite) && fio::Flush(Done) && fio::Close(Done);
}

} // namespace

std::string ProjectBackupName(const std::string& File) { return ChangeFileExt(File, ".~QX"); }

bool ConfirmPack(const std::string& File) {
  return qxfw::ShowConfirm(qxfw::MsgText(kProjectsCopySection, 28),
                           qxfw::FormatMessage(kProjectsCopySection, 24, {File}), qxfw::ikQuestion);
}

// Builds and checks the packed file beside the project, then writes the backup, and only as the
// last step renames the packed file over the project. A failure at an earlier step therefore
// leaves the project itself unchanged. The outcome is shown to the user here, so callers need no
// message of their own.
bool PackProject(const std::string& File) {
  const int64_t Before = FileSizeOf(File);
  std::string Packed;
  bool Done = false;
  try {
    fio::File Out;
    // A negative size means that the file could not be measured, and nothing is started. The
    // temporary file goes into the project's own folder, so the final rename stays within one
    // directory.
    if (Before >= 0 && fio::MakeTemp(ExtractFilePath(File), "pack", Out, Packed, File)) {
      Done = WritePackedCopy(File, Out, Packed) &&
             fio::ReplaceFile(ProjectBackupName(File), [&](fio::File& Out) { return CopyFileInto(File, Out); }) &&
             fio::Rename(Packed, File);
    }
  } catch (const std::exception&) { Done = false; }
  if (!Done) {
    // Packed is empty when no temporary file was made; otherwise its remains are removed.
    if (!Packed.empty()) fio::Remove(Packed);
    qxfw::ShowError(qxfw::FormatMessage(kProjectsCopySection, 26, {File}));
    return false;
  }
  const int64_t After = FileSizeOf(File);
  // The first figure is the larger of the two sizes, so the message never reports growth: 5000
  // before and 4200 after reads "From 5000 to 4200".
  qxfw::ShowInfo(qxfw::FormatMessage(kProjectsCopySection, 25, {File}) + "\r\n" +
                 qxfw::FormatMessage(kProjectsCopySection, 27, {std::max(Before, After), After}));
  return true;
}

// Copies one record between two store files, replacing a record of the same key. With Ask the user
// sees an error for a missing file and a question before a replacement; without it the function
// shows no message of its own, and the caller must ask beforehand. A declined question also
// returns true, though nothing was copied.
bool CopyStoreRecord(const std::string& Name, char Kind, const std::string& Source, bool Ask,
                     const std::string& Target) {
  for (const std::string* F : {&Source, &Target})
    if (!FileExists(*F)) {
      if (Ask) qxfw::ShowError(Format("File %s doesn't exist!", {*F}));
      return false;
    }
  const bool FormKind = std::string("VRTPG").find(Kind) != std::string::npos;
  // Form kinds are stored under the trimmed, upper-cased name, so " Orders" is looked up as
  // "ORDERS". Other kinds use the name exactly as given.
  const std::string Key = FormKind ? UpperCase(Trim(Name)) : Name;
  if (Ask && qxfw::StoreNameExists(Target, Key, Kind) &&
      !qxfw::ShowConfirm(Application ? Application->Title() : "", qxfw::FormatMessage(kProjectsCopySection, 21, {Name}),
                         qxfw::ikWarning))
    return true;
  TMemoryStream Record;
  if (!qxfw::ReadStoreStream(Source, Key, Kind, &Record)) return false;
  if (!qxfw::WriteStoreStream(Target, Key, Kind, &Record)) return false;
  if (FormKind) {
    const std::string Form = Trim(Name);
    // The description and the save time are not part of the record's stream, so they are carried
    // over separately. Without this the copy would lack the source's values.
    SetFormDescriptionInFile(Target, Form, Kind, GetFormDescriptionInFile(Source, Form, Kind));
    SetFormDateTimeInFile(Target, Form, Kind, GetFormDateTimeInFile(Source, Form, Kind));
  }
  return true;
}

void PackCurrentProject() {
  if (!IsProjectOpen()) return;
  // The name is taken while the project is open, because it is needed again after the close to
  // pack and reopen the file.
  const std::string File = qxfw::GetProjectFileName();
  if (!ConfirmPack(File)) return;
  // The desktop is captured from the open forms, so this has to come before the project is closed.
  SaveProjectDesktop();
  CloseProject(true);
  PackProject(File);
  // The project is reopened whether or not the pack succeeded; after a failure PackProject has
  // already told the user.
  OpenProject(File, true);
}

void InstallProjectPack() {
  // Puts the copy function into the hook table, so that code which knows only the hooks can call
  // it. Until this has run, the hook is not set from here.
  qxfw::SystemHooks().CopyStoreRecord = [](const std::string& Name, char Kind, const std::string& Source, bool Ask,
                                           const std::string& Target) {
    return CopyStoreRecord(Name, Kind, Source, Ask, Target);
  };
}

namespace {
struct PackInit {
  PackInit() {
    qxfw::RegisterMenuCommand("menuPackCurrentProject", "", [](TObject*) { PackCurrentProject(); });
  }
} packInit;
} // namespace

} // namespace qxshell
