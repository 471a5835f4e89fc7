// Packing a project file (only its live records, the multi-user edit marks
// dropped) and the copy of one store record with its description and save
// time; the Project menu's "menuPackCurrentProject"; message section 168.
#pragma once

#include <string>

#include "qx/fileio.h"

namespace qxshell {

inline constexpr int kProjectsCopySection = 168;
// The record of the multi-user edit marks, which packing clears.
inline constexpr const char* kMultiUserRecord = "FormMultiUsereSetting";

// Copies Source's bytes into Out, which stays open.
bool CopyFileInto(const std::string& Source, qx::fileio::File& Out);

// The backup a pack or a save keeps of the file it replaces: "<name>.~QX".
std::string ProjectBackupName(const std::string& File);

// Asks whether File should be packed.
bool ConfirmPack(const std::string& File);

// Packs a project file no one has open. The live records go into a unique
// temporary beside the file, which is flushed; the old file is kept as its
// backup and the temporary renamed over it, so the project is whole (old or
// new) whatever fails. Shows the sizes on success; on a failure shows that
// the pack failed and answers false with the file untouched.
bool PackProject(const std::string& File);

// Copies one record from Source to Target with its description and save
// time. With Ask: a missing file is reported, and a record the target
// already has is replaced only when the user agrees (No answers true).
bool CopyStoreRecord(const std::string& Name, char Kind, const std::string& Source, bool Ask,
                     const std::string& Target);

// The Project menu's pack: confirms, saves the desktop, closes the project,
// packs it and reopens it with its desktop in every case.
void PackCurrentProject();

// Installs CopyStoreRecord as the system's record copy.
void InstallProjectPack();

} // namespace qxshell
