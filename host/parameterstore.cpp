// The host's result buffer.
#include "host/parameterstore.h"

#include <algorithm>
#include <cstring>

#include "rtl/codepage.h"

namespace qxhost {

TParameterStore::TParameterStore(int32_t size) { SetSize(size); }

void TParameterStore::SetSize(int32_t size) {
  size = std::max(size, int32_t(0));
  if (data_ && size == size_) return;
  data_ = std::make_unique<char[]>(size_t(size) + 2);
  size_ = size;
  data_[0] = 'U';
}

char* TParameterStore::PutLetter(char letter) {
  data_[0] = letter;
  data_[1] = 0;
  return Value();
}

char* TParameterStore::PutText(char letter, const std::string& text) {
  size_t n = Utf8SafeLength(text, size_t(size_));
  data_[0] = letter;
  std::memcpy(Value(), text.data(), n);
  Value()[n] = 0;
  return Value();
}

namespace {
template <class T>
char* PutRaw(TParameterStore& store, char letter, const T& value) {
  store.PutLetter(letter);
  if (size_t(store.Size()) >= sizeof value) std::memcpy(store.Value(), &value, sizeof value);
  return store.Value();
}
} // namespace

char* TParameterStore::PutDouble(char letter, double value) { return PutRaw(*this, letter, value); }
char* TParameterStore::PutPointer(char letter, const void* value) { return PutRaw(*this, letter, value); }

char* TParameterStore::PutByte(char letter, char value) {
  data_[0] = letter;
  if (size_ > 0) {
    data_[1] = value;
    data_[2] = 0;
  }
  return Value();
}

TParameterStore& ParameterStore() {
  static TParameterStore store;
  return store;
}

} // namespace qxhost
