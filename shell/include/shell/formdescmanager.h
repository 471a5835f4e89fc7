// The two per-project registries kept as settings records of a project file:
// a free-text description per designed form ("FormDescSetting") and the time
// each designed form was last saved ("FormDateTimeSetting"). Both are keyed by
// store name (without regard to case) and kind letter, so one name holds one
// entry per kind. One in-memory manager of each serves the current project;
// the "InFile" operations work on another store file through a temporary one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TStream;

namespace qxshell {

// The time of a form without a recorded one: 22 November 1999, 00:00.
inline constexpr double kNoFormDateTime = 36486.0;
// Saves closer than this (a day's fraction, 86.4 seconds) write nothing.
inline constexpr double kFormDateTimeSlack = 0.001;
// The version number written into both records.
inline constexpr int32_t kFormRegistryVersion = 0x10000;

template <class T>
struct TFormEntry {
  std::string Name;
  char Kind = 'V';
  T Value{};
};

// Entries in the order they were read or added.
template <class T>
class TFormEntryList {
 public:
  virtual ~TFormEntryList() = default;
  int32_t Version = kFormRegistryVersion; // as read; changes nothing
  std::vector<TFormEntry<T>> Items;

  // The entry of the name (any case) and kind; nil when none.
  TFormEntry<T>* Find(const std::string& Name, char Kind);
  TFormEntry<T>& FindOrAdd(const std::string& Name, char Kind, const T& Initial);
  bool Remove(const std::string& Name, char Kind);

  // Empties the list, then reads the record of File when the file holds it.
  // False when the file or the record is missing (the list stays empty).
  bool LoadFromFile(const std::string& File);
  bool SaveToFile(const std::string& File) const;
  void ReadFrom(TStream* S);
  void WriteTo(TStream* S) const;

 protected:
  virtual const char* RecordName() const = 0;
  virtual void WriteValue(TStream* S, const T& V) const = 0;
  virtual T ReadValue(TStream* S) const = 0;
};

class TFormDescriptionManager : public TFormEntryList<std::string> {
 protected:
  const char* RecordName() const override { return "FormDescSetting"; }
  void WriteValue(TStream* S, const std::string& V) const override;
  std::string ReadValue(TStream* S) const override;
};

class TFormDateTimeManager : public TFormEntryList<double> {
 protected:
  const char* RecordName() const override { return "FormDateTimeSetting"; }
  void WriteValue(TStream* S, const double& V) const override;
  double ReadValue(TStream* S) const override;
};

// ---- Descriptions of the current project ----
// Empty when there is none or the program is ending.
std::string GetFormDescription(const std::string& Name, char Kind);
// A text of blanks removes the entry; otherwise a changed text (compared
// exactly) is stored untrimmed and the record written into the project.
bool SetFormDescription(const std::string& Name, char Kind, const std::string& Text);
bool DeleteFormDescription(const std::string& Name, char Kind);
// The same on File's own record, written into File.
bool SetFormDescriptionInFile(const std::string& File, const std::string& Name, char Kind, const std::string& Text);
std::string GetFormDescriptionInFile(const std::string& File, const std::string& Name, char Kind);
void ReloadFormDescriptions(const std::string& File);

// ---- Save times of the current project ----
// kNoFormDateTime when there is none or the program is ending.
double GetFormDateTime(const std::string& Name, char Kind);
// Stores and writes only when the value moves by more than kFormDateTimeSlack.
bool SetFormDateTime(const std::string& Name, char Kind, double When);
bool DeleteFormDateTime(const std::string& Name, char Kind);
double GetFormDateTimeInFile(const std::string& File, const std::string& Name, char Kind);
bool SetFormDateTimeInFile(const std::string& File, const std::string& Name, char Kind, double When);
void ReloadFormDateTimes(const std::string& File);

// Fills the cells that wait for the registries (the forms' save time, the
// form-deleted procedure, the store's record date) and drops the managers
// whenever a project opens or closes.
void InstallFormRegistries();
// The program ends: the managers go, the operations answer their defaults.
void DoneFormRegistries();

} // namespace qxshell
