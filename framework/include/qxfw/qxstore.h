// Store access: the keyed record file library bound at run time, the store
// object of one store file, the record node, and the named-record functions
// with which every subsystem reads and writes its records.
#pragma once

#include <cstdint>
#include <string>

#include "rtl/classes.h"

namespace qxfw {

// Store record kind letters.
enum : char {
  rkForm = 'V',
  rkReport = 'R',
  rkFormTemplate = 'T',
  rkReportTemplate = 'P',
  rkGlobalForm = 'G',
  rkKitForm = 'F',
  rkSettings = 'S',
  rkMessageSource = 'M',
  rkMessageTexts = 'N',
  rkNone = 'U'
};
constexpr int kMaxStoreNameLength = 23;

// ---- Library binding ----
// Binds the library beside the program (or the one set for tests); a missing
// or wrong library is reported once per run and counts as missing.
bool LoadSupportLibrary();
void FreeSupportLibrary();
void SetSupportLibraryPath(const std::string& path); // empty: beside the program
// Allows the load failure to be reported again (tests).
void ResetSupportLibraryReport();

int LibPackFile(const char* path);
int LibInitialCIO(const char* path);
int LibOpenCIO(const char* path);
int LibCloseCIO();
int LibKeySearch(char* pattern);
int LibKeyNext(char* key);
int LibGetRecordLength(const char* key);
int LibUpdateRecordByKey(const char* key, const void* data, int length);
int LibReadRecordByKey(const char* key, void* buffer, int* length);
int LibDeleteRecordByKey(const char* key);
void* LibHookImportedFunction(void* module, const char* library, const char* function, void* newAddress);
void* LibUnHookImportedFunction(void* module, const char* library, const char* unused, void* hooked, void* restore);
int LibGetCodeSectionSize(void* module, intptr_t pair[2]);
// Base address of the module that holds the address; 0 when none.
uintptr_t GetAllocationBase(const void* address);

// ---- One record in memory ----
class TBasicFormNode : public TObject {
  QX_CLASS(TBasicFormNode, TObject)
  TBasicFormNode();
  ~TBasicFormNode() override;
  std::string Name;
  char Kind = rkNone;
  // The record body; callers may put their own stream here for one call and
  // put the node's back afterwards.
  TStream* Stream;
  void SetName(const std::string& name) { Name = name; }
  TStream* GetStream() const { return Stream; }
  // Writes the component into the stream as a descendant of ancestor.
  void WriteComponent(TComponent* instance, TComponent* ancestor);

 private:
  TMemoryStream* FOwnStream;
};

// ---- One store file; opened and closed around every operation ----
class TSysIO : public TObject {
  QX_CLASS(TSysIO, TObject)
  explicit TSysIO(const std::string& fileName);
  bool Exists(const std::string& name, char kind);
  // Appends the record to the node's stream at its position.
  bool Read(TBasicFormNode* node);
  // False when the file can be neither opened nor created, or the library
  // refuses the record (a full key table).
  bool Write(TBasicFormNode* node);
  bool Delete(TBasicFormNode* node);
  void GetNames(TStrings* list, const std::string& pattern);
  void ListKeys(TStrings* list, const std::string& pattern, const std::string& excludedFirst);
  bool Pack();
  const std::string& FileName() const { return FFileName; }

 private:
  std::string FFileName;
};

bool SysIORecordExists(const std::string& file, const std::string& name, char kind);

// ---- Named records of a given store file ----
// Raises Exception "RBD tag too long: " + name beyond 23 characters.
void CheckStoreRecordName(const std::string& name);
void SetCurrentStoreFile(const std::string& fullName);
std::string GetCurrentStoreFile();
bool ReadStoreStream(const std::string& file, const std::string& name, char kind, TStream* stream);
bool WriteStoreStream(const std::string& file, const std::string& name, char kind, TStream* stream);
bool StoreNameExists(const std::string& file, const std::string& name, char kind);
bool ReadStoreString(const std::string& file, const std::string& name, char kind, std::string& text);
bool WriteStoreString(const std::string& file, const std::string& name, char kind, const std::string& text);
int ListStoreNames(const std::string& file, const std::string& pattern, TStrings* list);
bool DeleteStoreName(const std::string& file, const std::string& name, char kind);
void DeleteStoreNames(const std::string& file, const std::string& pattern, char kind);

// ---- The designer kit's store hooks over its current store file ----
using TStoreWriteStream = bool (*)(const std::string& name, char kind, TStream* stream);
using TStoreReadStream = bool (*)(const std::string& name, char kind, TStream* stream);
using TStoreRecordExists = bool (*)(const std::string& name, char kind);
using TStoreDeleteRecord = bool (*)(const std::string& name, char kind);
using TStorePack = bool (*)(const std::string& file);
struct TStoreHooks {
  TStoreWriteStream Write = nullptr;
  TStoreReadStream Read = nullptr;
  TStoreRecordExists Exists = nullptr;
  TStoreDeleteRecord Delete = nullptr;
  TStorePack Pack = nullptr;
};
// The hooks start as plain TSysIO operations; the form designer may install
// its own (asking its save permission first).
TStoreHooks& StoreHooks();
std::string& StoreFolder();
std::string& StoreFileName();

} // namespace qxfw
