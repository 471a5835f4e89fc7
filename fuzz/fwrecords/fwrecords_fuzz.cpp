// Damaged form records, string lists and INI files must fail cleanly.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "qxfw/cinis.h"
#include "qxfw/qxformrec.h"
#include "qxfw/qxstreams.h"

namespace {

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

  static std::string path = [] {
    char t[] = "/tmp/fwrecordsXXXXXX";
    int fd = mkstemp(t);
    if (fd >= 0) close(fd);
    return std::string(t);
  }();
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    qxfw::TNewIniFile ini(path);
    std::vector<std::string> sections;
    ini.ReadSections(sections);
    for (const auto& s : sections) ini.ReadInteger(s, "k", 0);
    ini.SetFileName(""); // nothing written back
  }
  return 0;
}
