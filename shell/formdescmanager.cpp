// The form description and save-time registries, their records and the cells
// they fill.
#include "shell/formdescmanager.h"

#include <cmath>
#include <memory>

#include "forms/qxforms.h"
#include "qxfw/qxnewform.h"
#include "qxfw/qxproject.h"
#include "qxfw/qxstore.h"
#include "qxfw/qxstreams.h"
#include "qxfw/qxsystem.h"
#include "rtl/classes.h"
#include "rtl/sysutils.h"

namespace qxshell {

using namespace qxfw;

template <class T>
TFormEntry<T>* TFormEntryList<T>::Find(const std::string& Name, char Kind) {
  for (auto& e : Items)
    if (e.Kind == Kind && SameText(e.Name, Name)) return &e;
  return nullptr;
}

template <class T>
TFormEntry<T>& TFormEntryList<T>::FindOrAdd(const std::string& Name, char Kind, const T& Initial) {
  if (TFormEntry<T>* e = Find(Name, Kind)) return *e;
  Items.push_back({Name, Kind, Initial});
  return Items.back();
}

template <class T>
bool TFormEntryList<T>::Remove(const std::string& Name, char Kind) {
  for (auto i = Items.begin(); i != Items.end(); ++i)
    if (i->Kind == Kind && SameText(i->Name, Name)) {
      Items.erase(i);
      return true;
    }
  return false;
}

template <class T>
void TFormEntryList<T>::ReadFrom(TStream* S) {
  Items.clear();
  Version = StreamReadInteger(S);
  const int32_t n = StreamReadInteger(S);
  for (int32_t i = 0; i < n && S->Position() < S->Size(); ++i) {
    TFormEntry<T> e;
    e.Name = StreamReadString(S);
    e.Kind = static_cast<char>(StreamReadInteger(S));
    e.Value = ReadValue(S);
    Items.push_back(std::move(e));
  }
}

template <class T>
void TFormEntryList<T>::WriteTo(TStream* S) const {
  StreamWriteInteger(S, kFormRegistryVersion);
  StreamWriteInteger(S, static_cast<int32_t>(Items.size()));
  for (const auto& e : Items) {
    StreamWriteString(S, e.Name);
    StreamWriteInteger(S, static_cast<unsigned char>(e.Kind));
    WriteValue(S, e.Value);
  }
}

template <class T>
bool TFormEntryList<T>::LoadFromFile(const std::string& File) {
  Items.clear();
  Version = kFormRegistryVersion;
  if (File.empty() || !FileExists(File)) return false;
  TMemoryStream m;
  if (!ReadStoreStream(File, RecordName(), rkSettings, &m)) return false;
  m.SetPosition(0);
  ReadFrom(&m);
  return true;
}

template <class T>
bool TFormEntryList<T>::SaveToFile(const std::string& File) const {
  if (File.empty()) return false;
  TMemoryStream m;
  WriteTo(&m);
  m.SetPosition(0);
  return WriteStoreStream(File, RecordName(), rkSettings, &m);
}

template class TFormEntryList<std::string>;
template class TFormEntryList<double>;

void TFormDescriptionManager::WriteValue(TStream* S, const std::string& V) const { StreamWriteString(S, V); }
std::string TFormDescriptionManager::ReadValue(TStream* S) const { return StreamReadString(S); }
void TFormDateTimeManager::WriteValue(TStream* S, const double& V) const { StreamWriteDouble(S, V); }
double TFormDateTimeManager::ReadValue(TStream* S) const { return StreamReadDouble(S); }

namespace {

struct TRegistries {
  std::unique_ptr<TFormDescriptionManager> Descriptions;
  std::unique_ptr<TFormDateTimeManager> Times;
  bool Ending = false;
};

TRegistries& R() {
  static TRegistries r;
  return r;
}

std::string ProjectFile() { return GetProjectFileName(); }

// The current project's manager, made and loaded on first use; nil once the
// program ends.
template <class M>
M* Current(std::unique_ptr<M>& Slot) {
  if (R().Ending) return nullptr;
  if (!Slot) {
    Slot = std::make_unique<M>();
    Slot->LoadFromFile(ProjectFile());
  }
  return Slot.get();
}

// Writes the manager into File; without a file the change stays in memory.
template <class M>
bool Write(const M& Manager, const std::string& File) {
  return File.empty() || Manager.SaveToFile(File);
}

bool ApplyDescription(TFormDescriptionManager& M, const std::string& File, const std::string& Name, char Kind,
                      const std::string& Text) {
  if (Trim(Text).empty()) return !M.Remove(Name, Kind) || Write(M, File);
  auto& e = M.FindOrAdd(Name, Kind, std::string());
  if (e.Value == Text) return true;
  e.Value = Text;
  return Write(M, File);
}

bool ApplyDateTime(TFormDateTimeManager& M, const std::string& File, const std::string& Name, char Kind, double When) {
  auto& e = M.FindOrAdd(Name, Kind, kNoFormDateTime);
  if (std::fabs(e.Value - When) <= kFormDateTimeSlack) return true;
  e.Value = When;
  return Write(M, File);
}

void DropManagers() {
  R().Descriptions.reset();
  R().Times.reset();
}

} // namespace

std::string GetFormDescription(const std::string& Name, char Kind) {
  auto* m = Current(R().Descriptions);
  auto* e = m ? m->Find(Name, Kind) : nullptr;
  return e ? e->Value : std::string();
}

bool SetFormDescription(const std::string& Name, char Kind, const std::string& Text) {
  auto* m = Current(R().Descriptions);
  return m && ApplyDescription(*m, ProjectFile(), Name, Kind, Text);
}

bool DeleteFormDescription(const std::string& Name, char Kind) {
  auto* m = Current(R().Descriptions);
  if (!m) return false;
  return !m->Remove(Name, Kind) || Write(*m, ProjectFile());
}

bool SetFormDescriptionInFile(const std::string& File, const std::string& Name, char Kind, const std::string& Text) {
  if (File.empty()) return false;
  TFormDescriptionManager m;
  m.LoadFromFile(File);
  return ApplyDescription(m, File, Name, Kind, Text);
}

std::string GetFormDescriptionInFile(const std::string& File, const std::string& Name, char Kind) {
  TFormDescriptionManager m;
  m.LoadFromFile(File);
  auto* e = m.Find(Name, Kind);
  return e ? e->Value : std::string();
}

void ReloadFormDescriptions(const std::string& File) {
  if (R().Ending) return;
  R().Descriptions = std::make_unique<TFormDescriptionManager>();
  R().Descriptions->LoadFromFile(File);
}

double GetFormDateTime(const std::string& Name, char Kind) {
  auto* m = Current(R().Times);
  auto* e = m ? m->Find(Name, Kind) : nullptr;
  return e ? e->Value : kNoFormDateTime;
}

bool SetFormDateTime(const std::string& Name, char Kind, double When) {
  auto* m = Current(R().Times);
  return m && ApplyDateTime(*m, ProjectFile(), Name, Kind, When);
}

bool DeleteFormDateTime(const std::string& Name, char Kind) {
  auto* m = Current(R().Times);
  if (!m) return false;
  return !m->Remove(Name, Kind) || Write(*m, ProjectFile());
}

double GetFormDateTimeInFile(const std::string& File, const std::string& Name, char Kind) {
  TFormDateTimeManager m;
  m.LoadFromFile(File);
  auto* e = m.Find(Name, Kind);
  return e ? e->Value : kNoFormDateTime;
}

bool SetFormDateTimeInFile(const std::string& File, const std::string& Name, char Kind, double When) {
  if (File.empty()) return false;
  TFormDateTimeManager m;
  m.LoadFromFile(File);
  return ApplyDateTime(m, File, Name, Kind, When);
}

void ReloadFormDateTimes(const std::string& File) {
  if (R().Ending) return;
  R().Times = std::make_unique<TFormDateTimeManager>();
  R().Times->LoadFromFile(File);
}

void InstallFormRegistries() {
  R().Ending = false;
  DropManagers();
  RegisterProjectChangeProc(&DropManagers);
  qxforms::FormSwitches().SetFormSaveTime = [](const std::string& Name, char Kind, double When) {
    SetFormDateTime(Name, Kind, When);
  };
  SetFormDeletedProc([](const std::string& Name, char Kind) {
    DeleteFormDescription(Name, Kind);
    DeleteFormDateTime(Name, Kind);
  });
  SystemHooks().RecordDate = [](const std::string& File, const std::string& Name, char Kind, double& When) {
    When = GetFormDateTimeInFile(File, Name, Kind);
    return true;
  };
}

void DoneFormRegistries() {
  DropManagers();
  R().Ending = true;
  qxforms::FormSwitches().SetFormSaveTime = nullptr;
  SetFormDeletedProc(nullptr);
  SystemHooks().RecordDate = nullptr;
}

} // namespace qxshell
