// The form record: a designed form's component image followed by tagged
// sections that other units own (procedure sources, breakpoints, additional
// properties, event bindings). Units register a save and a load procedure
// per tag; a record is built from them on save and split on load.
#pragma once

#include <string>

#include "rtl/classes.h"

namespace qxfw {

class TNewRootForm;

using TFormSaveProc = void (*)(TNewRootForm* form, const std::string& componentName, char kind, char targetKind,
                               const std::string& templateName, TStream* section);
using TFormLoadProc = void (*)(const std::string& formName, char kind, TStream* section,
                               const std::string& templateName, char templateKind);

// Appends to the registry; raises for a tag registered before (ignoring case).
void RegisterFormSaveLoadProc(const std::string& tag, TFormSaveProc save, TFormLoadProc load);
// Removes a registration (tests).
void UnregisterFormSaveLoadProc(const std::string& tag);
// Called with the form's name and kind before the sections of its record are
// handed out, so that units forget what an earlier record left for the form.
using TFormRecordReadingProc = void (*)(const std::string& formName, char kind);
void RegisterFormRecordReadingProc(TFormRecordReadingProc proc); // nil ignored, each once

// Rewrites the record so that the section of tag holds section (appended when
// absent); the record is left as it was when anything fails.
void ReplaceFormSection(const std::string& tag, TStream* record, TStream* section);

// The open in progress, set by OpenDesignedForm while it creates a form.
struct TFormOpen {
  bool active = false;
  std::string formName;
  char formKind = 0;
  std::string readName;
  char readKind = char(255);
};
TFormOpen& FormOpenInProgress();

// Flags of the shell's commands for the time of one operation.
extern bool SavingAsTemplate;
extern bool CreatingFromTemplate;

// Tags of the record last split.
TStringList& FormTagsRead();

// Resource-name translation: while a form opens, the base form class's image
// comes from the store record; every other class has none.
void TranslateFormResourceName(std::string& name, char& kind);
constexpr const char* kRootFormClassName = "TNewRootForm";

// Called after a record was read: splits it, leaving the image alone in
// stream, rewound, and hands each registered section to its load procedure.
void FormRecordLoaded(const std::string& name, char kind, TStream* stream);

// The store's answer to a request for a form image by class name (kind F
// unless the open in progress says otherwise): the name is translated, the
// record is read from the current store file and split, and the image alone
// is left in image. False when the store holds no such record.
bool ProvideStoredFormImage(const std::string& className, TStream* image);

// Puts the store into the class library's chain of form image providers;
// answers the provider's id.
int InstallStoredFormProvider();

// What the save needs of a form (kept apart from the form class).
struct TFormRecordSave {
  TNewRootForm* form = nullptr;
  std::string componentName;
  std::string storeName;              // the form's StoreName
  char kind = 0;                      // the record kind to write under
  TStringList* sectionTags = nullptr; // the form's SectionTags: read, then rewritten
  // Reads the form's previous record (for sections of tags not registered now).
  bool (*readOldRecord)(const std::string& name, char kind, TStream* record) = nullptr;
};

// Builds the record into stream, which holds the component image on entry.
void BuildFormRecord(const TFormRecordSave& save, TStream* stream);

} // namespace qxfw
