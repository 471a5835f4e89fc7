#include "qxfw/qxformrec.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "qxfw/qxnewform.h"
#include "qxfw/qxstore.h"
#include "rtl/filer.h"
#include "qxfw/qxstreams.h"

#include "fwtext.h"

namespace qxfw {

bool SavingAsTemplate = false;
bool CreatingFromTemplate = false;

namespace {

struct SectionReg {
  std::string tag;
  TFormSaveProc save;
  TFormLoadProc load;
};

std::vector<SectionReg>& Registry() {
  static std::vector<SectionReg> r;
  return r;
}

const SectionReg* FindTag(const std::string& tag) {
  for (const auto& r : Registry())
    if (SameText(r.tag, tag)) return &r;
  return nullptr;
}

bool HasTag(TStringList& list, const std::string& tag) {
  for (int i = 0; i < list.Count(); ++i)
    if (SameText(list.Get(i), tag)) return true;
  return false;
}

void CopyAll(TStream* from, TStream* to) {
  to->SetSize(0);
  to->SetPosition(0);
  from->SetPosition(0);
  if (from->Size() > 0) to->CopyFrom(from, from->Size());
  to->SetPosition(0);
}

} // namespace

TFormOpen& FormOpenInProgress() {
  static TFormOpen o;
  return o;
}

TStringList& FormTagsRead() {
  static TStringList l;
  return l;
}

void RegisterFormSaveLoadProc(const std::string& tag, TFormSaveProc save, TFormLoadProc load) {
  if (FindTag(tag)) throw Exception("Duplicate TagName when call RegisterFormSaveLoadProc!");
  Registry().push_back({tag, save, load});
}

std::vector<TFormRecordReadingProc>& ReadingProcs() {
  static std::vector<TFormRecordReadingProc> l;
  return l;
}

void RegisterFormRecordReadingProc(TFormRecordReadingProc proc) {
  auto& l = ReadingProcs();
  if (proc && std::find(l.begin(), l.end(), proc) == l.end()) l.push_back(proc);
}

void UnregisterFormSaveLoadProc(const std::string& tag) {
  auto& r = Registry();
  for (auto it = r.begin(); it != r.end(); ++it)
    if (SameText(it->tag, tag)) {
      r.erase(it);
      return;
    }
}

void ReplaceFormSection(const std::string& tag, TStream* record, TStream* section) {
  TMemoryStream out;
  record->SetPosition(0);
  TMemoryStream image;
  StreamReadStream(record, &image);
  StreamWriteStream(&out, &image);
  bool replaced = false;
  int64_t size = record->Size();
  while (record->Position() < size) {
    std::string t = StreamReadString(record);
    TMemoryStream s;
    StreamReadStream(record, &s);
    StreamWriteString(&out, t);
    if (!replaced && SameText(t, tag)) {
      StreamWriteStream(&out, section);
      replaced = true;
    } else {
      StreamWriteStream(&out, &s);
    }
  }
  if (!replaced) {
    StreamWriteString(&out, tag);
    StreamWriteStream(&out, section);
  }
  CopyAll(&out, record);
}

void TranslateFormResourceName(std::string& name, char& kind) {
  const TFormOpen& o = FormOpenInProgress();
  if (!o.active) return;
  if (SameText(name, kRootFormClassName)) {
    name = UpperCase(o.readName);
    kind = o.readKind;
  } else {
    name = "###NULL###";
    kind = 'U';
  }
}

void FormRecordLoaded(const std::string& name, char kind, TStream* stream) {
  const TFormOpen& o = FormOpenInProgress();
  if (!o.active || name != UpperCase(o.readName) || kind != o.readKind) return;
  TMemoryStream copy;
  CopyAll(stream, &copy);
  StreamReadStream(&copy, stream);
  FormTagsRead().Clear();
  bool fromTemplate = CreatingFromTemplate;
  char loadKind = fromTemplate ? ((kind == 'P' || kind == 'R') ? 'R' : 'V') : kind;
  for (TFormRecordReadingProc p : std::vector<TFormRecordReadingProc>(ReadingProcs())) p(o.formName, loadKind);
  if (Registry().empty()) return;
  try {
    int64_t size = copy.Size();
    while (copy.Position() < size) {
      std::string tag = StreamReadString(&copy);
      FormTagsRead().Add(tag);
      const SectionReg* reg = FindTag(tag);
      if (!reg) {
        StreamReadStream(&copy, nullptr);
        continue;
      }
      TMemoryStream section;
      StreamReadStream(&copy, &section);
      if (!reg->load) continue;
      if (fromTemplate)
        reg->load(o.formName, loadKind, &section, o.readName, kind);
      else
        reg->load(o.formName, kind, &section, "", 'U');
    }
  } catch (const Exception&) {
    // A damaged record: what was dispatched so far stays in effect.
  }
}

bool ProvideStoredFormImage(const std::string& className, TStream* image) {
  std::string name = className;
  char kind = rkKitForm;
  TranslateFormResourceName(name, kind);
  if (name.size() > size_t(kMaxStoreNameLength)) return false;
  if (!StoreHooks().Exists || !StoreHooks().Read || !StoreHooks().Exists(name, kind)) return false;
  TMemoryStream record;
  if (!StoreHooks().Read(name, kind, &record)) return false;
  // A record whose image cannot be read leaves the form new and empty.
  try {
    FormRecordLoaded(name, kind, &record);
  } catch (const Exception&) { return false; }
  image->SetSize(0);
  image->SetPosition(0);
  record.SetPosition(0);
  if (record.Size() > 0) image->CopyFrom(&record, record.Size());
  image->SetPosition(0);
  return true;
}

int InstallStoredFormProvider() {
  return InstallFormImageProvider([](const std::string& className, std::string& image) {
    TMemoryStream m;
    if (!ProvideStoredFormImage(className, &m)) return false;
    image.assign(static_cast<const char*>(m.Memory()), size_t(m.Size()));
    return true;
  });
}

// A save procedure that raises refuses the whole save: the stream keeps the
// image and nothing of the previous record is lost.
void BuildFormRecord(const TFormRecordSave& save, TStream* stream) {
  TMemoryStream out;
  StreamWriteStream(&out, stream);
  TStringList previous;
  previous.Assign(save.sectionTags);
  TStringList written;
  char targetKind = (SavingAsTemplate && (save.kind == 'R' || save.kind == 'P')) ? 'P' : 'T';
  std::string templateName = SavingAsTemplate ? save.storeName : std::string();
  const char formKind = save.form ? save.form->Kind() : save.kind;
  for (const auto& reg : Registry()) {
    TMemoryStream section;
    // The units keep a form's data under its own kind, also while it is saved as a template.
    if (reg.save) reg.save(save.form, save.componentName, formKind, targetKind, templateName, &section);
    StreamWriteString(&out, reg.tag);
    StreamWriteStream(&out, &section);
    written.Add(reg.tag);
  }
  bool carry = false;
  for (int i = 0; i < previous.Count(); ++i)
    if (!HasTag(written, previous.Get(i))) carry = true;
  if (carry && save.readOldRecord) {
    TMemoryStream old;
    if (save.readOldRecord(UpperCase(save.storeName), save.kind, &old)) {
      old.SetPosition(0);
      StreamReadStream(&old, nullptr);
      int64_t size = old.Size();
      while (old.Position() < size) {
        std::string tag = StreamReadString(&old);
        TMemoryStream section;
        StreamReadStream(&old, &section);
        if (HasTag(written, tag)) continue;
        StreamWriteString(&out, tag);
        StreamWriteStream(&out, &section);
        written.Add(tag);
      }
    }
  }
  save.sectionTags->Assign(&written);
  CopyAll(&out, stream);
}

} // namespace qxfw
