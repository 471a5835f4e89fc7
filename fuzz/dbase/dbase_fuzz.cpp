// The dBASE readers must survive any file: a DBF header and its records, a DBT
// memo file in either layout, an MDX index walked and searched. Only the driver's
// own errors may come out. The first input byte picks the reader.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "db/dbf.h"
#include "db/dbt.h"
#include "db/mdx.h"

namespace {

// Each call gets its own directory, so parallel runs cannot collide. Failing to create it says
// nothing about the readers, hence the abort.
std::string TempFile(const char* Ext, const uint8_t* Data, size_t Size) {
  char Dir[] = "/tmp/qx-dbase-fuzz.XXXXXX";
  if (!mkdtemp(Dir)) std::abort();
  std::string Path = std::string(Dir) + "/t" + Ext;
  FILE* F = fopen(Path.c_str(), "wb");
  if (!F) std::abort();
  if (Size) fwrite(Data, 1, Size, F);
  fclose(F);
  return Path;
}

// The file goes first, since rmdir removes only an empty directory.
void Cleanup(const std::string& Path) {
  remove(Path.c_str());
  rmdir(Path.substr(0, Path.find_last_of('/')).c_str());
}

void ReadTable(const std::string& Path) {
  dbase::TDbfTable T;
  T.Open(Path, false, true);
  std::string Buf;
  // A damaged file can claim far more records than it holds, so the loop is capped.
  uint32_t N = std::min<uint32_t>(T.RecordCount(), 2000);
  for (uint32_t R = 1; R <= N; ++R) {
    T.ReadRecord(R, Buf);
    for (size_t I = 0; I < T.Fields().size(); ++I) {
      // Caught per field so that the remaining fields are still tried; an error from ReadRecord
      // ends the whole table.
      try {
        T.GetFieldText(Buf, (int)I);
      } catch (const dbase::EDbfError&) {}
    }
  }
}

void ReadMemos(const std::string& Path, bool Dbase4) {
  dbase::TDbtFile M;
  M.Open(Path, true, Dbase4);
  for (uint32_t B = 0; B < 12; ++B) {
    try {
      M.Read(B);
    } catch (const dbase::EDbfError&) {}
  }
}

void WalkIndex(const std::string& Path) {
  dbase::TMdxFile X;
  X.Open(Path, true);
  for (int G = 0; G < X.TagCount(); ++G) {
    try {
      // A damaged index may link in a circle. Both walks share the counter: after 40 steps
      // forward, 199960 remain for the way back.
      int Steps = 0;
      for (uint32_t R = X.First(G); R && Steps < 100000; R = X.Next(G)) ++Steps;
      for (uint32_t R = X.Last(G); R && Steps < 200000; R = X.Prior(G)) ++Steps;
      X.Seek(G, "M", 1);
      X.Seek(G, dbase::MdxNumericKey(5), 12);
    } catch (const dbase::EDbfError&) {}
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 1) return 0;
  // 0 is a table, 1 and 2 are memo files, 3 is an index. Byte 6 gives 2, the dBASE 4 memo layout.
  uint8_t Mode = Data[0] % 4;
  const char* Ext = Mode == 0 ? ".dbf" : Mode == 3 ? ".mdx" : ".dbt";
  std::string Path = TempFile(Ext, Data + 1, Size - 1);
  try {
    if (Mode == 0)
      ReadTable(Path);
    else if (Mode == 3)
      WalkIndex(Path);
    else
      ReadMemos(Path, Mode == 2);
  } catch (const dbase::EDbfError&) {}
  Cleanup(Path);
  return 0;
}
