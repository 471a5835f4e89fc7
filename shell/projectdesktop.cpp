// The project desktop record.
#include "shell/projectdesktop.h"

#include "forms/qxforms.h"
#include "qxfw/qxnewform.h"
#include "qxfw/qxproject.h"
#include "qxfw/qxstore.h"
#include "qxfw/qxstreams.h"
#include "qxfw/qxsystem.h"
#include "qxfw/qxutils.h"
#include "rtl/sysutils.h"
#include "shell/projectcmds.h"
#include "ui/forms.h"

namespace qxshell {
namespace {
constexpr const char* kDesktopRecord = "Project Desktop Data";
constexpr char kDesktopKind = 'S';
} // namespace

TQXProjectDesktop::TQXProjectDesktop() : FItems(std::make_unique<TStringList>()) {}
TQXProjectDesktop::~TQXProjectDesktop() = default;

// FItems is touched only after the record has been read, so a false result leaves the list as it
// was.
bool TQXProjectDesktop::Load() {
  TMemoryStream Stream;
  if (!qxfw::ReadStoreStream(qxfw::GetProjectFileName(), kDesktopRecord, kDesktopKind, &Stream)) return false;
  Stream.SetPosition(0);
  qxfw::StreamReadStrings(&Stream, FItems.get());
  return true;
}

void TQXProjectDesktop::Save() {
  TMemoryStream Stream;
  qxfw::StreamWriteStrings(&Stream, FItems.get());
  Stream.SetPosition(0);
  qxfw::WriteStoreStream(qxfw::GetProjectFileName(), kDesktopRecord, kDesktopKind, &Stream);
}

// Rebuilds the list from the forms among Application's components, one entry per form such as
// "ORDERS:V", and writes it to the store at once. Other components fail the cast and are passed
// over, as are forms of kind 'G'.
void TQXProjectDesktop::Capture() {
  FItems->Clear();
  for (int i = 0; i < Application->ComponentCount(); ++i) {
    auto* Form = dynamic_cast<qxforms::TQXCustomForm*>(Application->Components(i));
    if (!Form || Form->Kind() == 'G') continue;
    FItems->Add(Form->StoreName() + ":" + std::string(1, Form->Kind()));
  }
  Save();
}

void TQXProjectDesktop::Restore() {
  if (!Load()) return;
  for (int i = 0; i < FItems->Count(); ++i) {
    // The try sits inside the loop, so a form that throws is reported and the entries after it are
    // still handled.
    try {
      std::string Kind = FItems->Strings(i);
      // The split takes the name off the front and leaves the rest in Kind: "ORDERS:V" gives the
      // name "ORDERS" and the kind "V". An entry without a name or with a kind that is not exactly
      // one character is skipped.
      const std::string Name = Trim(qxfw::SplitAtFirstChar(Kind, ':'));
      if (Kind.size() != 1 || Name.empty()) continue;
      // A component of that name is already there, so the form is not opened a second time.
      if (Application->FindComponent(Name)) continue;
      // Records are keyed by the upper-cased store name.
      if (!qxfw::StoreNameExists(qxfw::GetProjectFileName(), UpperCase(Name), Kind[0])) continue;
      qxfw::OpenDesignedForm(Name, Kind[0], qxfw::GetSystemState() != qxfw::ssRun, "", false, true, qxfw::kKeepPosition,
                             qxfw::kKeepPosition, false, "");
    } catch (const std::exception& E) { Application->ShowException(E); }
  }
}

void SaveProjectDesktop() {
  if (!IsProjectOpen()) return;
  TQXProjectDesktop Desktop;
  Desktop.Capture();
}

void RestoreProjectDesktop() {
  if (!IsProjectOpen()) return;
  TQXProjectDesktop Desktop;
  Desktop.Restore();
}

} // namespace qxshell
