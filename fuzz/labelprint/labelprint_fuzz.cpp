// Layout files and data lines from outside: the profile reader and writer and
// the field cutters must take any bytes without crashing, and what the writer
// stores must read back.
#include "publib.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace qx::labelprint;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  TProfile p;
  p.Parse(text);
  for (const char* section : {"System", "Field", "Label", "bar1", "ttext1"})
    for (const char* key : {"DATA", "BarNum", "port", "x", "start_pos", "length"}) (void)p.Read(section, key, "d");
  p.Write("Label", "port", "LPT1");
  p.Write("New Section", "k", "v");
  TProfile again;
  again.Parse(p.Text());
  if (again.Read("Label", "port", "") != "LPT1" || again.Read("new section", "K", "") != "v") std::abort();

  const std::string line = text.substr(0, text.find('\n'));
  for (int k = 0; k <= 5; ++k) (void)CutDelimited(line, k, 3, ",");
  (void)CutRange(line, size % 7, static_cast<long long>(size % 13) - 2);
  const std::vector<std::string> composed = {line, text};
  try {
    (void)JoinTextFields(line, "1", composed);
  } catch (const EConvertError&) {}
  try {
    (void)MakeDateStamp(line, TDate{2004, 10, 5});
  } catch (const EConvertError&) {}
  try {
    (void)ComputeEan13CheckDigit(line);
  } catch (const EConvertError&) {}
  return 0;
}
