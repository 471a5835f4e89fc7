// Free Pascal's reading of a component image: the converter platform/rtl/tests/fpcconv.pas is
// built with fpc in a scratch folder and turns a binary component image into the text form.
#pragma once

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace qx::test {

// Whether fpc is on the path (the checks that use it are skipped without it).
inline bool FpcInstalled() { return std::system("command -v fpc >/dev/null 2>&1") == 0; }

// The text of the image Data (Size bytes), converted in Folder; false when the converter could
// not be built or did not read the image (Text then holds what went wrong).
inline bool FpcComponentText(const std::string& Folder, const void* Data, size_t Size, std::string& Text) {
  const std::string Src = std::string(QX_SOURCE_DIR) + "/platform/rtl/tests/fpcconv.pas";
  const std::string Build = "fpc -v0 -O1 -FE" + Folder + " -FU" + Folder + " " + Src + " >" + Folder + "/fpc.log 2>&1";
  if (std::system(Build.c_str()) != 0) {
    Text = "fpc could not build the converter; see " + Folder + "/fpc.log";
    return false;
  }
  std::ofstream(Folder + "/image.bin", std::ios::binary).write(static_cast<const char*>(Data), std::streamsize(Size));
  const std::string Conv = Folder + "/fpcconv totext " + Folder + "/image.bin " + Folder + "/image.txt";
  if (std::system(Conv.c_str()) != 0) {
    Text = "the converter did not read the image";
    return false;
  }
  std::ifstream In(Folder + "/image.txt");
  Text.assign(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
  return true;
}

} // namespace qx::test
