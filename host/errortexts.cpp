// Message section 182: the error texts of the command language.
#include "host/errortexts.h"

#include "host/parameterstore.h"
#include "qxfw/qxmsgman.h"

namespace qxhost {

namespace {

void ListRows(const qxfw::TAddMessageRow& add) {
  for (const TEngineErrorRow& r : EngineErrorRows()) add(r.code, EngineErrorTag(r.code), r.text);
}

const qxfw::TMessageSectionRegistrar registrar(kEngineErrorSectionName, kEngineErrorSection, ListRows);

} // namespace

std::string GetKernelErrorText(int code) {
  if (IsKernelErrorCode(code)) return qxfw::MsgText(kEngineErrorSection, code);
  return qxfw::FormatMessage(kEngineErrorSection, kNoSuchErrorCode, {int64_t(code)});
}

const char* HostGetErrorText(TEngineContext*, int32_t code) {
  std::string text;
  try {
    text = GetKernelErrorText(code);
  } catch (...) { text.clear(); }
  return ParameterStore().PutText('C', text);
}

} // namespace qxhost
