// Component image converter: binary <-> form text.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "qx/fileio.h"
#include "rtl/formtext.h"

using namespace qx::rtl;

// Loads the whole input into memory, converts it as the mode asks and writes the output only after
// the conversion has succeeded, so a malformed input leaves an existing output file alone. The
// exit status is 2 for a wrong argument count or mode, and 1 when reading, converting or writing
// fails.
static bool ReadAll(const char* Path, std::string& Out) {
  std::ifstream In(Path, std::ios::binary);
  if (!In) return false;
  Out.assign(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
  return !In.bad();
}

static bool WriteAll(const char* Path, const std::string& Data) { return qx::fileio::ReplaceFile(Path, Data); }

// Input shorter than four bytes simply compares unequal here.
static bool LooksBinary(const std::string& S) { return S.compare(0, 4, "TPF0") == 0 || IsResourceImage(S); }

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: formconv --to-text|--to-binary|--to-resource IN OUT\n");
    return 2;
  }
  std::string Mode = argv[1], In;
  if (!ReadAll(argv[2], In)) {
    std::fprintf(stderr, "formconv: cannot read %s\n", argv[2]);
    return 1;
  }
  try {
    std::string Out;
    if (Mode == "--to-text") {
      Out = ObjectBinaryToText(In);
    } else if (Mode == "--to-binary") {
      // Binary input is accepted too: a resource loses its wrapper, a bare image passes through
      // unchanged, and only the rest is parsed as text.
      Out = LooksBinary(In) ? (IsResourceImage(In) ? UnwrapResource(In) : In) : ObjectTextToBinary(In);
    } else if (Mode == "--to-resource") {
      Out = LooksBinary(In) ? (IsResourceImage(In) ? In : WrapResource(In)) : ObjectTextToResource(In);
    } else {
      std::fprintf(stderr, "formconv: unknown mode %s\n", argv[1]);
      return 2;
    }
    if (!WriteAll(argv[3], Out)) {
      std::fprintf(stderr, "formconv: cannot write %s\n", argv[3]);
      return 1;
    }
  } catch (const EFormImageError& E) {
    std::fprintf(stderr, "formconv: %s: %s\n", argv[2], E.what());
    return 1;
  }
  return 0;
}
