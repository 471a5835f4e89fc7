// The message manager: every text shown to the user is a row of a message
// section, found by (section index, message id). Units register their sections
// with built-in default texts; the texts come from the defaults, an INI file
// or a language kept in the system store.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace qxfw {

class TNewIniFile;

using TAddMessageRow = std::function<void(int id, const std::string& tag, const std::string& text)>;
using TMessageRowsProc = void (*)(const TAddMessageRow& add);

struct TMessageRow {
  int id;
  const char* tag;
  const char* text;
};

// Raises EQXError for an empty name, a nil procedure, or a name or index
// registered before.
void RegisterMessageSection(const std::string& name, int index, TMessageRowsProc rows);

// Registers a section from a static table at unit initialisation.
struct TMessageSectionRegistrar {
  TMessageSectionRegistrar(const char* name, int index, TMessageRowsProc rows) {
    RegisterMessageSection(name, index, rows);
  }
};

// The texts of one section: tags in row order with their texts and ids.
class TQXMsgStrings {
 public:
  TQXMsgStrings(int index, std::string name) : sectionIndex_(index), sectionName_(std::move(name)) {}
  int Count() const { return int(tags_.size()); }
  const std::string& Tag(int i) const { return tags_[size_t(i)]; }
  const std::string& Text(int i) const { return texts_[size_t(i)]; }
  std::string& Text(int i) { return texts_[size_t(i)]; }
  int Id(int i) const { return ids_[size_t(i)]; }
  int IndexOfTag(const std::string& tag) const; // ignoring case; -1 when absent
  int IndexOfId(int id) const;
  int SectionIndex() const { return sectionIndex_; }
  const std::string& SectionName() const { return sectionName_; }
  // Appends a row; raises EQXError for a tag or an id already present.
  void AddRow(int id, const std::string& tag, const std::string& text);
  void Clear();

 private:
  int sectionIndex_;
  std::string sectionName_;
  std::vector<std::string> tags_, texts_;
  std::vector<int> ids_;
};

constexpr const char* kUseDefaultMessage = "... Use Default Message ...";
constexpr const char* kUseIniFile = "... Use Ini File ...";
constexpr const char* kStartUpLanguage = "Chinese Big5";
constexpr const char* kStoredLanguage = "Chinese BIG5";

class TQXMessageManager {
 public:
  TQXMessageManager();
  virtual ~TQXMessageManager();

  int SourceKind = 0; // 0 defaults, 1 INI file, 2 a language of the system store
  std::string SourceName;
  int LanguageNumber = -1;
  std::string IniFile;
  std::string StoreFile;

  // The text source of the default language: the language "Chinese Big5" of
  // the system store when it is listed there, else the built-in defaults.
  void UseDefaultLanguage();
  void LoadAll();
  void LoadFromIniFile(const std::string& fileName);
  void SaveToIniFile(const std::string& fileName);
  void SaveToStoreFile(const std::string& storeFile);
  virtual void DeleteSection(int position);
  TQXMsgStrings& GetSection(int index);
  void Clear();
  // Names of the sections in the manager's list, most recently used first.
  std::vector<std::string> SectionNames() const;
  // The sections whose texts are loaded, in the manager's list order.
  std::vector<TQXMsgStrings*> LoadedSections() const;
  void ReleaseSection(int index);

 private:
  void LoadSection(TQXMsgStrings& s, int index, TMessageRowsProc rows);
  struct Entry {
    std::string name;
    std::unique_ptr<TQXMsgStrings> texts;
  };
  std::vector<Entry> entries_;
  TNewIniFile* loadingIni_ = nullptr;
};

TQXMessageManager& GetMessageManager();
void GetMessageText(int index, int id, std::string& text);
std::string MsgText(int index, int id);
// The built-in default text of a row; raises as GetMessageText.
std::string DefaultMessageText(int index, int id);
void ReleaseMessageSection(int index);
// Frees the manager (it is made again on next use); for finalisation and tests.
void FreeMessageManager();

// Format arguments of message patterns.
using TFormatArg = std::variant<int64_t, double, std::string>;

// Formats with the class library's rules (%s %d %u %x %f %e %g %n %m %p,
// index "n:", "-", width, precision and "*"); raises EQXError on a pattern
// that does not fit the arguments.
std::string FormatText(const std::string& pattern, const std::vector<TFormatArg>& args);

// The row's text used as a pattern. Texts come from editable files, so the
// text must have the placeholders of its default text in the same order;
// otherwise the default text is used.
std::string FormatMessage(int index, int id, const std::vector<TFormatArg>& args);

// True when both patterns ask for the same conversions in the same order.
bool SamePlaceholders(const std::string& a, const std::string& b);

// The system store "SYSTEM.QXS" beside the program unless set otherwise.
std::string GetSystemStoreFile();
void SetSystemStoreFile(const std::string& path);
// The message INI file: the system store's setting, else "QX20Msg.ini"
// beside the program; taken once per run (ResetMessageIniPath forgets it).
std::string GetMessageIniPath();
void ResetMessageIniPath();

// Store seam of the language functions; installed by the store unit.
struct TMessageStoreOps {
  std::function<bool(const std::string& file, const std::string& name, char kind, std::string& data)> read;
  std::function<bool(const std::string& file, const std::string& name, char kind, const std::string& data)> write;
  std::function<bool(const std::string& file, const std::string& name, char kind)> remove;
  std::function<void(const std::string& file, const std::string& pattern, char kind)> removeMatching;
};
void SetMessageStoreOps(TMessageStoreOps ops);
TMessageStoreOps GetMessageStoreOps();

// Language list of a store file (the system store when file is empty).
struct TLanguage {
  std::string name;
  int32_t number;
};
std::vector<TLanguage> ReadLanguageList(const std::string& file);
void WriteLanguageList(const std::string& file, std::vector<TLanguage> list);
int AddLanguage(const std::string& file, const std::string& name);
void RemoveLanguage(const std::string& file, const std::string& name);
void DeleteLanguage(const std::string& file, const std::string& name);
int GetLanguageNumber(const std::string& file, const std::string& name);
bool LanguageExists(const std::string& file, const std::string& name);
std::string CheckLanguageName(const std::string& name);
// Store record name of one section's texts in one language.
std::string LanguageRecordName(int language, int section);

// Copies the manager's own texts (section 110) into its variables and
// releases the section; a start-up procedure.
void LoadMessageManagerTexts();

} // namespace qxfw
