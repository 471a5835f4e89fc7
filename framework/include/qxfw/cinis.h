// INI files held in memory: the whole file is read into a list of sections of
// raw lines, answered from memory and written back when changed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TStrings;

namespace qxfw {

// Section names, each with the raw lines of its section, in file order.
// IndexOf starts at the index of its last success and wraps around once.
class TSectionList {
 public:
  struct Section {
    std::string name;
    std::vector<std::string> lines;
  };

  int Count() const { return int(items_.size()); }
  Section& Item(int i) { return items_[size_t(i)]; }
  const Section& Item(int i) const { return items_[size_t(i)]; }
  int Add(const std::string& name);
  void Delete(int i);
  void Clear();
  int IndexOf(const std::string& name);
  int SearchStart() const { return searchStart_; }
  void ResetSearch() { searchStart_ = 0; }

 private:
  std::vector<Section> items_;
  int searchStart_ = 0;
};

class TNewIniFile {
 public:
  explicit TNewIniFile(const std::string& fileName);
  virtual ~TNewIniFile();
  TNewIniFile(const TNewIniFile&) = delete;
  TNewIniFile& operator=(const TNewIniFile&) = delete;

  virtual std::string ReadString(const std::string& section, const std::string& name, const std::string& def);
  virtual void WriteString(const std::string& section, const std::string& name, const std::string& value);
  virtual int32_t ReadInteger(const std::string& section, const std::string& name, int32_t def);
  virtual void WriteInteger(const std::string& section, const std::string& name, int32_t value);
  virtual bool ReadBool(const std::string& section, const std::string& name, bool def);
  virtual void WriteBool(const std::string& section, const std::string& name, bool value);
  // Appends the key names of a section.
  virtual void ReadSection(const std::string& section, std::vector<std::string>& list);
  // Replaces the list by the section names.
  virtual void ReadSections(std::vector<std::string>& list);
  // Appends the raw lines of a section.
  virtual void ReadSectionValues(const std::string& section, std::vector<std::string>& list);
  virtual void EraseSection(const std::string& section);
  virtual void DeleteKey(const std::string& section, const std::string& name);
  // Appends the file's text as UpdateFile would write it, one line per entry.
  virtual void GetStrings(std::vector<std::string>& list);
  virtual void UpdateFile();
  virtual void LoadFromFile(const std::string& fileName);

  void WriteSection(const std::string& section, const std::vector<std::string>& lines);

  // The same over the class library's string lists.
  void ReadSection(const std::string& section, TStrings* list);
  void ReadSections(TStrings* list);
  void ReadSectionValues(const std::string& section, TStrings* list);
  void GetStrings(TStrings* list);
  void WriteSection(const std::string& section, const TStrings* lines);
  void SetFileName(const std::string& fileName);
  const std::string& FileName() const { return fileName_; }
  bool Modified() const { return modified_; }
  const TSectionList& Sections() const { return sections_; }

 private:
  // Index of the key line in its section (-1 when absent); *lines is the
  // section's line list, or null when the section is absent and not created.
  int FindKey(const std::string& section, const std::string& name, bool create, std::vector<std::string>** lines);

  std::string fileName_;
  bool modified_ = false;
  TSectionList sections_;
  int currentSection_ = 0;
};

// The name under which the database workshop keeps its table structure files.
class TBiggerIniFile : public TNewIniFile {
 public:
  using TNewIniFile::TNewIniFile;
};

// The class library's text-to-integer rules ("$" hexadecimal, optional sign,
// surrounding blanks before the number only); def for anything else.
int32_t IniStrToIntDef(const std::string& text, int32_t def);

} // namespace qxfw
