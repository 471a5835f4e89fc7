// The host's one result buffer: a type letter followed by one value. Host
// services answer texts and tagged values from it; an answer stays valid until
// the next host service call.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace qxhost {

class TParameterStore {
 public:
  static constexpr int32_t kDefaultSize = 65530;
  explicit TParameterStore(int32_t size = kDefaultSize);
  TParameterStore(const TParameterStore&) = delete;
  TParameterStore& operator=(const TParameterStore&) = delete;

  // A new block of max(size, 0) + 2 bytes; the contents are not kept.
  void SetSize(int32_t size);
  int32_t Size() const { return size_; }
  // Byte 0 the letter, then the value, then room for a terminating zero.
  char* Data() { return data_.get(); }
  const char* Data() const { return data_.get(); }
  char Letter() const { return data_[0]; }
  // The value after the letter.
  char* Value() { return data_.get() + 1; }
  const char* Value() const { return data_.get() + 1; }

  // Each writes the letter and its value and answers Value(). A text longer
  // than the buffer is cut (never inside a UTF-8 sequence).
  char* PutLetter(char letter);
  char* PutText(char letter, const std::string& text);
  char* PutDouble(char letter, double value);
  char* PutPointer(char letter, const void* value);
  char* PutByte(char letter, char value);

 private:
  int32_t size_ = 0;
  std::unique_ptr<char[]> data_;
};

// The program's one buffer.
TParameterStore& ParameterStore();

} // namespace qxhost
