// The program's key-to-text map and its host services.
#include "host/keymap.h"

#include <memory>

#include "host/parameterstore.h"

namespace qxhost {

namespace {

// Set once the program's static objects are being destroyed: the map is not
// made again then.
bool gFinalised = false;

struct TMapHolder {
  std::unique_ptr<TKeyTextMap> map;
  ~TMapHolder() {
    gFinalised = true;
    map.reset();
  }
};

TMapHolder& Holder() {
  static TMapHolder holder;
  return holder;
}

TKeyTextMap* Map(bool create) {
  if (gFinalised) return nullptr;
  TMapHolder& h = Holder();
  if (!h.map && create) h.map = std::make_unique<TKeyTextMap>();
  return h.map.get();
}

} // namespace

std::string GetObjectText(uint8_t key) {
  if (TKeyTextMap* m = Map(false)) return m->Get(key);
  return TKeyTextMap().Get(key);
}

void SetObjectText(uint8_t key, const std::string& text) {
  if (TKeyTextMap* m = Map(true)) m->Set(key, text);
}

const char* HostGetObjectText(TEngineContext*, intptr_t key) {
  try {
    return ParameterStore().PutText('C', GetObjectText(uint8_t(key)));
  } catch (...) { return ParameterStore().PutText('C', std::string()); }
}

void HostSetObjectText(TEngineContext*, intptr_t key, const char* text) {
  try {
    SetObjectText(uint8_t(key), text ? text : "");
  } catch (...) {}
}

} // namespace qxhost
