// The project file: opening and creating it from the command line rules,
// its version stamp, the design password and the per-form multi-user flags.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qxfw {

constexpr uint32_t kProjectVersion = 0x10000;
constexpr const char* kProjectVersionPrefix = "QX 2.0 User Data File::";

// Reads the arguments (without the program name) in order: "-G" sets the
// start-in-design flag, the first plain argument is the project file.
bool OpenProjectFromCommandLine(const std::vector<std::string>& args);
bool OpenOrCreateProjectFile(const std::string& fileName);
bool CreateNewProjectFile(const std::string& fileName);
bool CreateProjectFile(const std::string& fullPath);
std::string GetProjectFileName();
bool StartInDesign();
// Forgets the current project and the command line (tests).
void ResetProjectState();

uint32_t ReadProjectVersion(const std::string& file);
bool WriteProjectVersion(const std::string& file, uint32_t version);
bool IsProjectFile(const std::string& file);
bool VerifyProjectFile(const std::string& file);
uint32_t UpgradeProjectFile(const std::string& file);

// The design password is kept only as a salted slow hash (argon2id); File
// empty means the current project.
bool HasDesignPassword(const std::string& file);
bool ReadDesignPassword(const std::string& file, std::string& storedHash);
bool WriteDesignPassword(const std::string& file, const std::string& password);
bool DeleteDesignPassword(const std::string& file);
// True when the file has no password or the user types it within three tries.
bool CheckDesignPassword(const std::string& file);
bool CheckCurrentDesignPassword();
// The argon2id hash text of a password (empty when hashing failed), and its
// check in constant time; a text that is no such hash matches nothing.
std::string HashPassword(const std::string& password);
bool VerifyPasswordHash(const std::string& hash, const std::string& typed);

bool GetFormMultiUser(const std::string& name, char kind);
void SetFormMultiUser(const std::string& name, char kind, bool flag);
bool SaveFormMultiUserSettings(const std::string& file = "");
void ReloadFormMultiUserSettings(const std::string& file = "");
// Frees the manager; afterwards every query answers true (finalisation).
void FinalizeFormMultiUser();

} // namespace qxfw
