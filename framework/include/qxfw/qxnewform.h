// The base of every designed form (forms, reports, templates, global forms)
// and the operations that open, create and delete designed forms by name and
// record kind.
#pragma once

#include <functional>
#include <string>

#include "ui/forms.h" // platform/ui
#include "qxfw/qxformkinds.h"

namespace qxfw {

QX_EXCEPTION(ENewFormException, Exception);

class TNewRootForm : public TForm {
  QX_CLASS(TNewRootForm, TForm)
  // Made without an image; OpenDesignedForm reads the stored one.
  explicit TNewRootForm(TComponent* AOwner);
  ~TNewRootForm() override;

  const std::string& StoreName() const { return FStoreName; }
  char Kind() const { return FKind; }
  void SetKind(char K) { FKind = K; }
  const std::string& OldStoreName() const { return FOldStoreName; }
  void SetOldStoreName(const std::string& Name) { FOldStoreName = Name; }
  const std::string& StoreFile() const { return FStoreFile; }
  void SetStoreFile(const std::string& Name) { FStoreFile = Name; }
  TStringList* SectionTags() const { return FSectionTags; }
  const std::string& TemplateName() const { return FTemplateName; }
  char TemplateKind() const { return FTemplateKind; }
  bool Creating() const { return FCreating; }
  const std::string& Parameter() const { return FParameter; }

  // Makes a form of FormClass (a TNewRootForm class) owned by Owner, with its
  // store name, kind and parameter set before anything else; then, as the
  // form's construction does, its stored image is read while an open is in
  // progress and the store holds the record being read, and OnCreate fires.
  static TNewRootForm* CreateStored(TClass FormClass, TComponent* Owner, const std::string& StoreName, char Kind,
                                    const std::string& Parameter);

  // Called once a designed form was made or reused.
  virtual void FormOpened(bool IsNew, bool Design) {}
  virtual void StartDesign();
  virtual void StopDesign();
  virtual void SetStoreName(const std::string& Name);
  virtual void DoFormCreate(TObject* Sender);

  // The form's own name is read only: it follows StoreName.
  void SetName(const std::string& NewName) override;
  void ValidateRename(TComponent* AComponent, const std::string& CurName, const std::string& NewName) override;

  TNotifyEvent OnCreate;

 private:
  friend TNewRootForm* OpenDesignedForm(const std::string&, char, bool, const std::string&, bool, bool, int, int, bool,
                                        const std::string&);
  static TNewRootForm* MakeStored(TClass FormClass, TComponent* Owner, const std::string& StoreName, char Kind,
                                  const std::string& Parameter, bool ReadImage);
  // Reads the form's image (and sections) from the store while an open runs.
  void LoadStored();
  std::string FStoreName;
  char FKind = 'U';
  std::string FOldStoreName;
  std::string FStoreFile;
  TStringList* FSectionTags;
  std::string FTemplateName;
  char FTemplateKind = 'U';
  bool FCreating = false;
  bool FRenaming = false;
  std::string FParameter;
};

// A Left or Top of kKeepPosition leaves the form where its stored image (or,
// for a new form, its first show) put it.
constexpr int kKeepPosition = -1024;

// Opens the designed form of that name and kind, reusing an open one, or
// makes it (from its stored record, a template, or empty).
TNewRootForm* OpenDesignedForm(const std::string& Name, char Kind, bool Design, const std::string& TemplateName,
                               bool AsMainForm, bool Show, int Left, int Top, bool FromTemplate,
                               const std::string& Parameter);
inline TNewRootForm* NewDesignedForm(const std::string& Name, char Kind, bool Design, const std::string& TemplateName,
                                     bool AsMainForm, bool Show, int Left, int Top, bool FromTemplate,
                                     const std::string& Parameter) {
  return OpenDesignedForm(Name, Kind, Design, TemplateName, AsMainForm, Show, Left, Top, FromTemplate, Parameter);
}
void DeleteDesignedForm(const std::string& Name, char Kind, bool FreeForm);
inline void CloseDesignedForm(const std::string& Name, char Kind, bool FreeForm) {
  DeleteDesignedForm(Name, Kind, FreeForm);
}

// Called when a name is used by a designed form of another kind.
using TNameConflictProc = std::function<void(const std::string& Name, char Kind)>;
void RegisterNameConflictProc(TNameConflictProc Proc);
// Called after every open with (form, kind, new).
using TFormOpenedProc = std::function<void(TNewRootForm* Form, char Kind, bool IsNew)>;
void RegisterFormOpenedProc(TFormOpenedProc Proc);
// The project's form-deleted procedure (name, kind).
void SetFormDeletedProc(std::function<void(const std::string&, char)> Proc);
// Installed by the designer kit: take a form into design and out of it.
void SetDesignProcs(std::function<void(TNewRootForm*)> Start, std::function<void(TNewRootForm*)> Stop);

// Save-key hook of the form designer: name and kind under which the form is
// stored, and the record built into stream (which holds the component image).
bool DesignedFormSaveKey(TComponent* Form, std::string& Name, char& Kind, TStream* Stream);
// Writes a designed form's record to the current store file, under the
// form's store name or, when given, under RecordName (a template's name while
// SavingAsTemplate is on: the form keeps its own name and data).
bool SaveDesignedForm(TNewRootForm* Form, const std::string& RecordName = "");

} // namespace qxfw
