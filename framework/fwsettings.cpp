#include "fwsettings.h"

#include "qxfw/qxdialogs.h"
#include "qxfw/qxstore.h"
#include "qxfw/qxstreams.h"
#include "rtl/sysutils.h"

#include "fwencode.h"

namespace qxfw {

void WriteSettingsRecord(TStream* Stream, const std::string& Header, int32_t Version,
                         const std::vector<TSettingsField>& Fields) {
  StreamWriteString(Stream, Header);
  StreamWriteInteger(Stream, Version);
  for (const auto& f : Fields) {
    StreamWriteString(Stream, f.key);
    StreamWriteInteger(Stream, f.write(nullptr));
    f.write(Stream);
  }
}

int32_t ReadSettingsHeader(TStream* Stream, const std::string& Header) {
  const int64_t start = Stream->Position();
  try {
    // A headerless record starts with a number, not with the header's length.
    if (Stream->Size() - start >= int64_t(4 + Header.size()) && StreamReadString(Stream) == Header)
      return StreamReadInteger(Stream);
  } catch (const Exception&) {}
  Stream->SetPosition(start);
  return 0;
}

void ReadSettingsEntries(TStream* Stream, const std::vector<TSettingsField>& Fields) {
  while (Stream->Position() < Stream->Size()) {
    const std::string key = StreamReadString(Stream);
    const int32_t size = StreamReadInteger(Stream);
    const int64_t valueStart = Stream->Position();
    if (size < 0 || valueStart + size > Stream->Size()) RaiseStreamError(81);
    const TSettingsField* field = nullptr;
    for (const auto& f : Fields)
      if (key == f.key) field = &f;
    if (field)
      field->read(Stream);
    else
      Stream->SetPosition(valueStart + size);
  }
}

bool LoadSettingsFromStore(const std::string& File, const std::string& Key, const std::function<void(TStream*)>& Load) {
  TMemoryStream m;
  if (File.empty() || !ReadStoreStream(File, Key, rkSettings, &m)) return true;
  m.SetPosition(0);
  try {
    Load(&m);
  } catch (const Exception& e) {
    ShowError(e.Message);
    return false;
  }
  return true;
}

void SaveSettingsToStore(const std::string& File, const std::string& Key, const std::function<void(TStream*)>& Save) {
  TMemoryStream m;
  Save(&m);
  m.SetPosition(0);
  WriteStoreStream(File, Key, rkSettings, &m);
}

} // namespace qxfw
