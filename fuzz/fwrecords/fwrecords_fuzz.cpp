// Damaged form records, string lists and INI files must fail cleanly.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "qxfw/cinis.h"
#include "qxfw/qxformrec.h"
#include "qxfw/qxstreams.h"

namespace {

// Feeds the same bytes to four parsers in turn: the form record loader, the section replacer, the
// reader of strings with objects, and the INI reader. The three stream parsers each have their own
// streams and try block, so an Exception from one does not keep the input from the next.
// LoadSection is registered for "Lines" sections and reads them as a string list.
void LoadSection(const std::string&, char, TStream* section, const std::string&, char) {
  TStringList l;
  try {
    qxfw::StreamReadStrings(section, &l);
  } catch (const Exception&) {}
}

const bool registered = [] {
  qxfw::RegisterFormSaveLoadProc("Lines", nullptr, LoadSection);
  return true;
}();

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  qxfw::TFormOpen& open = qxfw::FormOpenInProgress();
  open.active = true;
  open.formName = open.readName = "F";
  open.formKind = open.readKind = 'V';
  TMemoryStream record;
  record.Write(bytes.data(), int32_t(bytes.size()));
  // Write leaves the position behind the last byte; without this rewind the loader would start at
  // the end and find nothing to read.
  record.SetPosition(0);
  try {
    qxfw::FormRecordLoaded("F", 'V', &record);
  } catch (const Exception&) {}

  TMemoryStream again, section;
  again.Write(bytes.data(), int32_t(bytes.size()));
  section.Write("new", 3);
  try {
    qxfw::ReplaceFormSection("Lines", &again, &section);
  } catch (const Exception&) {}

  TMemoryStream lists;
  lists.Write(bytes.data(), int32_t(bytes.size()));
  lists.SetPosition(0);
  TStringList l;
  try {
    qxfw::StreamReadStringsObjects(&lists, &l);
  } catch (const Exception&) {}

  // The INI reader works on a file: a temporary one per input, removed again.
  char path[] = "/tmp/fwrecordsXXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) return 0;
  close(fd);
  if (FILE* f = std::fopen(path, "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    qxfw::TNewIniFile ini(path);
    std::vector<std::string> sections;
    ini.ReadSections(sections);
    for (const auto& s : sections) ini.ReadInteger(s, "k", 0);
    ini.SetFileName(""); // nothing written back
  }
  // The block above has already destroyed ini, so the file goes only after its reader.
  unlink(path);
  return 0;
}
