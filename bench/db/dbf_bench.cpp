// dBASE driver timings, run by hand: build/bin/dbf_bench [FOLDER]
// 1,000,000 records of a character, a numeric and a date field: append, index on
// the character key, 100,000 random seeks, a pass in tag order, a pass in natural order.
#include <chrono>
#include <ctime>
#include <cstdio>
#include <random>
#include <string>

#include "db/dbf.h"

using dbase::TDbfTable;

namespace {
// Wall time since Start; the processor time of the same span is kept in Cpu, as
// a loaded machine stretches the wall time.
std::clock_t CpuStart;
double Cpu = 0;
double Since(std::chrono::steady_clock::time_point Start) {
  Cpu = double(std::clock() - CpuStart) / CLOCKS_PER_SEC;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}
std::chrono::steady_clock::time_point StartClock() {
  CpuStart = std::clock();
  return std::chrono::steady_clock::now();
}

std::string Name(uint32_t I) {
  char B[32];
  snprintf(B, sizeof B, "NAME%010u", (unsigned)((I * 2654435761u) % 1000003u));
  return B;
}
} // namespace

int main(int argc, char** argv) {
  const uint32_t N = 1000000;
  std::string Folder = argc > 1 ? argv[1] : "/tmp";
  std::string Path = Folder + "/dbf_bench.dbf";
  TDbfTable::Create(Path, 4, {{"NAME", 'C', 20, 0}, {"AMOUNT", 'N', 10, 2}, {"DAY", 'D', 8, 0}}, true);
  TDbfTable T;
  T.Open(Path, true);
  auto Start = StartClock();
  std::string Buf = T.BlankRecord();
  char Num[32], Day[16];
  for (uint32_t I = 1; I <= N; ++I) {
    // Fields written in place, as a work area's REPLACE does.
    std::string K = Name(I);
    K.resize(20, ' ');
    Buf.replace(1, 20, K);
    snprintf(Num, sizeof Num, "%10.2f", (I % 100000) / 100.0);
    Buf.replace(21, 10, Num);
    snprintf(Day, sizeof Day, "%04u%02u%02u", 1990 + I % 30, 1 + I % 12, 1 + I % 28);
    Buf.replace(31, 8, Day);
    T.Append(Buf);
  }
  T.Flush();
  {
    double W = Since(Start);
    printf("append %u records   %.3f s (cpu %.3f s)\n", N, W, Cpu);
  }
  Start = StartClock();
  T.AddIndex({"NAME", "NAME"});
  {
    double W = Since(Start);
    printf("index on NAME       %.3f s (cpu %.3f s)\n", W, Cpu);
  }
  int Tag = T.TagIndex("NAME");
  std::mt19937 Rng(1);
  Start = StartClock();
  uint32_t Found = 0, R;
  for (int I = 0; I < 100000; ++I) Found += T.TagSeek(Tag, Name(1 + Rng() % N), R);
  {
    double W = Since(Start);
    printf("100000 seeks        %.3f s (cpu %.3f s, %u found)\n", W, Cpu, Found);
  }
  Start = StartClock();
  uint64_t Sum = 0;
  for (R = T.TagFirst(Tag); R; R = T.TagNext(Tag)) {
    T.ReadRecord(R, Buf);
    Sum += (uint8_t)Buf[5];
  }
  {
    double W = Since(Start);
    printf("pass in tag order   %.3f s (cpu %.3f s)\n", W, Cpu);
  }
  Start = StartClock();
  for (R = 1; R <= N; ++R) {
    T.ReadRecord(R, Buf);
    Sum += (uint8_t)Buf[5];
  }
  {
    double W = Since(Start);
    printf("pass natural order  %.3f s (cpu %.3f s, %llu)\n", W, Cpu, (unsigned long long)Sum);
  }
  T.Close();
  TDbfTable::DeleteTable(Path);
  return 0;
}
