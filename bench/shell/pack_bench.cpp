// Packing a full project against copying the file and syncing it: a project
// of 1,000 records (the most a store holds) of about 100 MB, half of it free
// space left by rewritten records. Run by hand from the build folder:
//   build/bin/pack_bench [folder]   (default build/pack-bench)
// Prints both times and their ratio (the pack may take at most 3 times).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "qxfw/qxdialogs.h"
#include "qxfw/qxproject.h"
#include "qxfw/qxstore.h"
#include "rtl/classes.h"
#include "rtl/sysutils.h"
#include "shell/projectpack.h"

namespace {

double Seconds(const std::function<void()>& Step) {
  const auto t0 = std::chrono::steady_clock::now();
  Step();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

bool Put(const std::string& File, int I, char Fill, size_t Size) {
  TMemoryStream m;
  const std::string Bytes(Size, Fill);
  m.WriteBuffer(Bytes.data(), static_cast<int32_t>(Bytes.size()));
  return qxfw::WriteStoreStream(File, "FORM" + std::to_string(I), 'V', &m);
}

} // namespace

int main(int argc, char** argv) {
  const std::filesystem::path Exe = std::filesystem::canonical("/proc/self/exe");
  const std::filesystem::path Folder = argc > 1 ? argv[1] : Exe.parent_path().parent_path() / "pack-bench";
  std::filesystem::create_directories(Folder);
  qxfw::SetSupportLibraryPath((Exe.parent_path() / "libholmird.so").string());
  qxfw::SetDialogTestHook([](const qxfw::TDialogRequest&) {
    qxfw::TDialogAnswer A;
    A.modalResult = qxfw::mrOk;
    return A;
  });
  const std::string File = (Folder / "BENCH.QXS").string();
  std::filesystem::remove(File);
  if (!qxfw::CreateProjectFile(File)) return 1;
  const int Records = 999; // and the edit marks: 1,000
  // Every record written at 100 KB, then again at half the size: the
  // first copies leave half the file free.
  for (char Fill : {'a', 'b'})
    for (int i = 0; i < Records; ++i)
      if (!Put(File, i, Fill, Fill == 'a' ? 100 * 1024 : 50 * 1024)) {
        std::fprintf(stderr, "writing record %d failed\n", i);
        return 1;
      }
  // The multi-user edit marks, which the pack drops (the costlier path).
  {
    TMemoryStream m;
    m.WriteBuffer("MAIN V", 6);
    if (!qxfw::WriteStoreStream(File, qxshell::kMultiUserRecord, 'S', &m)) return 1;
  }
  const int64_t Before = FileSizeOf(File);
  const std::string Copy = (Folder / "COPY.QXS").string();
  const double CopyTime = Seconds([&] {
    const std::string Cmd = "cp '" + File + "' '" + Copy + "' && sync";
    if (std::system(Cmd.c_str()) != 0) std::fprintf(stderr, "cp failed\n");
  });
  std::filesystem::remove(Copy);
  bool Ok = false;
  const double PackTime = Seconds([&] { Ok = qxshell::PackProject(File); });
  if (!Ok) {
    std::fprintf(stderr, "pack failed\n");
    return 1;
  }
  const int64_t After = FileSizeOf(File);
  std::printf("records %d, file %.1f MB -> %.1f MB\n", Records, Before / 1048576.0, After / 1048576.0);
  std::printf("cp + sync %.3f s, pack %.3f s, ratio %.2f (bound 3)\n", CopyTime, PackTime, PackTime / CopyTime);
  std::filesystem::remove_all(Folder);
  return PackTime <= 3 * CopyTime ? 0 : 2;
}
