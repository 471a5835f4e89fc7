// The system API object "_Sys_Qx20_Api": opening a designed form out of
// another project file, and the fax modem test.
#pragma once

#include <string>

#include "rtl/classes.h"

class TForm;

namespace qxhost {

// The data dictionary's setters as the database tools offer them; installed
// by the unit that keeps the dictionary (SetDataDictionary).
class IQXDataDictionary {
 public:
  virtual ~IQXDataDictionary() = default;
  // Each creates a missing entry.
  virtual void SetTableAlias(const std::string& Database, const std::string& Table, const std::string& Alias,
                             bool Flag) = 0;
  virtual void SetFieldAlias(const std::string& Database, const std::string& Table, const std::string& Field, bool Flag,
                             const std::string& Alias) = 0;
  virtual void SetIndexAlias(const std::string& Database, const std::string& Table, const std::string& Index, bool Flag,
                             const std::string& Alias) = 0;
  // Into the current project store.
  virtual void Save() = 0;
};
// Nil removes it; the caption members then raise that no dictionary is there.
void SetDataDictionary(IQXDataDictionary* Dictionary);

class TQX20Api : public TComponent {
  QX_CLASS(TQX20Api, TComponent)
  explicit TQX20Api(TComponent* AOwner);
  ~TQX20Api() override;
  // Opens the form of that name and kind (the first character of Kind) from
  // ProjectFile; the project that was current is opened again in every case.
  TForm* NewSpecialForm(const std::string& Name, const std::string& Kind, const std::string& ProjectFile);
  // Captions of the data dictionary's tables, fields and indexes, passed on unchanged.
  void SetDictTableCaption(const std::string& Database, const std::string& Table, const std::string& Caption,
                           bool Flag);
  void SetDictFieldCaption(const std::string& Database, const std::string& Table, const std::string& Field,
                           const std::string& Caption, bool Flag);
  void SetDictIndexCaption(const std::string& Database, const std::string& Table, const std::string& Index,
                           const std::string& Caption, bool Flag);
  void SaveDataDictToFile();
  // 0 fax modem, 1 modem without fax class, 2 modem does not answer, 3 no modem port.
  int IsFaxModem();
  // The forms opened here that are still open.
  int FormCount() const { return int(FForms.size()); }
  // Frees every form opened here (a switch of the system state).
  void FreeForms();

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  std::vector<TComponent*> FForms;
};

TQX20Api* GetQX20Api();
TForm* NewSpecialForm(const std::string& Name, const std::string& Kind, const std::string& ProjectFile);

} // namespace qxhost
