// The command syntax table and the DEFINE table: how each command form of the
// language is written as a function call, and which names stand for which
// texts. Kept in the system store, imported from INI files, and rendered into
// the definitions text that the engine reads when it starts.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class TStrings;

namespace qxhost {

class TQXCommandDataMan {
 public:
  static constexpr const char* kRecordName = "QXCommandINISetting";
  static constexpr char kRecordKind = 'S';
  static constexpr int32_t kVersion = 0x20000;
  // The first text of the record: the byte 1, the letters, the byte 2.
  static const std::string& Header();

  TQXCommandDataMan() = default;
  ~TQXCommandDataMan();
  TQXCommandDataMan(const TQXCommandDataMan&) = delete;
  TQXCommandDataMan& operator=(const TQXCommandDataMan&) = delete;

  // Format version of the record last read (0 before any read).
  int32_t GetVersion() const { return version_; }

  // Rows count from 0; an index out of range raises EListError.
  int GetSyntaxCount() const { return int(syntax_.size()); }
  int GetDefineCount() const { return int(defines_.size()); }
  const std::string& GetSyntaxName(int index) const;
  void SetSyntaxName(int index, const std::string& text);
  const std::string& GetSyntaxValue(int index) const;
  void SetSyntaxValue(int index, const std::string& text);
  const std::string& GetDefineName(int index) const;
  void SetDefineName(int index, const std::string& text);
  const std::string& GetDefineValue(int index) const;
  void SetDefineValue(int index, const std::string& text);
  void AddSyntax(const std::string& commandForm, const std::string& functionForm);
  void AddDefine(const std::string& name, const std::string& value);

  // Both tables cleared, the syntax table filled with the default rows.
  void SetDefaults();

  // An empty (after trimming) file name means the system store. A missing
  // file or record gives the default rows; a record that breaks off also
  // leaves the defaults, and its stream error passes on.
  void LoadFromStore(const std::string& file = {});
  // An empty syntax table deletes the record. Rows with an empty side are
  // left out. False when the store refuses the record.
  bool SaveToStore(const std::string& file = {});
  void DeleteFromStore(const std::string& file = {});

  // Replaces both tables from the sections "COMMAND SYNTAX" and "DEFINE" of
  // an INI file (lines "command form : function form"); a missing section
  // empties its table.
  void ImportIniFile(const std::string& file);

  // The definitions text, a line each (without line ends) or whole.
  void GetDefinitionLines(TStrings* lines) const;
  std::vector<std::string> GetDefinitionLines() const;
  std::string GetDefinitionText() const;
  // Writes the definitions text to a file (through a temporary file); false
  // when it cannot be written.
  bool SaveToTextFile(const std::string& file) const;

  using TRows = std::vector<std::pair<std::string, std::string>>;
  // Replaces target by the lines split at their first ":", both sides
  // trimmed; a line with an empty side is dropped.
  static void ParseLines(TRows& target, const std::vector<std::string>& lines);

 private:
  int32_t version_ = 0;
  TRows syntax_;
  TRows defines_;
};

// The current instance, made and loaded from the system store on first use.
// Freeing it (delete) makes the next call load a fresh one. Null once the
// program's finalisation has begun.
TQXCommandDataMan* GetCommandDataMan();
// The definitions text of the current instance, which is freed afterwards:
// what the engine receives when it is loaded. A load error of the store
// record passes on (the instance then holds the default rows). The text is
// at least kMinEngineDefinitionText long, since the engine reads a shorter
// one as the name of a file.
constexpr size_t kMinEngineDefinitionText = 256;
std::string GetEngineDefinitionText();

} // namespace qxhost
