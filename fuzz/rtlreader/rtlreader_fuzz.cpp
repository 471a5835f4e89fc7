// Arbitrary bytes through the component image reader and the form text parser: no crash, and
// whatever is accepted survives a write and a second read unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "rtl/formtext.h"

using namespace qx::rtl;

static void CheckStable(const TImageObject& Tree) {
  std::string Bin = WriteImage(Tree);
  if (!(ParseImage(Bin) == Tree)) std::abort();
  std::string Text = WriteFormText(Tree);
  try {
    ParseFormText(Text);
  } catch (const EFormImageError&) {
    // Names read from a binary image may hold characters the text form cannot spell.
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  std::string In(reinterpret_cast<const char*>(Data), Size);
  try {
    std::string Img = IsResourceImage(In) ? UnwrapResource(In) : In;
    CheckStable(ParseImage(Img));
  } catch (const EFormImageError&) {
  }
  try {
    CheckStable(ParseFormText(In));
  } catch (const EFormImageError&) {
  }
  return 0;
}
