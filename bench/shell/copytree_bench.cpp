// The Projects Copy Manager's tree of a channel: 1,000 forms against 500,
// each with a save time. Run by hand from the build folder:
//   QT_QPA_PLATFORM=offscreen build/bin/copytree_bench [folder]   (default build/copytree-bench)
// Prints both times and their ratio (1,000 forms may take at most 2.2 times 500).
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "qxfw/qxdialogs.h"
#include "qxfw/qxproject.h"
#include "qxfw/qxstore.h"
#include "rtl/classes.h"
#include "shell/formdescmanager.h"
#include "shell/projectsdatamanager.h"
#include "ui/forms.h"

namespace {

// A project of Forms form records of 2 KB, each with a save time.
bool WriteProject(const std::string& File, int Forms) {
  std::filesystem::remove(File);
  if (!qxfw::CreateProjectFile(File)) return false;
  const std::string Bytes(2048, 'f');
  qxshell::TFormDateTimeManager Times;
  for (int i = 0; i < Forms; ++i) {
    TMemoryStream m;
    m.WriteBuffer(Bytes.data(), static_cast<int32_t>(Bytes.size()));
    const std::string Name = "FORM" + std::to_string(i);
    if (!qxfw::WriteStoreStream(File, Name, 'V', &m)) return false;
    Times.FindOrAdd(Name, 'V', 0).Value = 46000.0 + i / 1000.0;
  }
  return Times.SaveToFile(File);
}

// The best of a few builds of the channel's tree, in seconds.
double TreeTime(qxshell::TQXProjectsDataManager* M) {
  double Best = 1e9;
  for (int Round = 0; Round < 20; ++Round) {
    const auto t0 = std::chrono::steady_clock::now();
    M->BuildTree(qxshell::chLeft);
    Best = std::min(Best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  return Best;
}

} // namespace

int main(int argc, char** argv) {
  QApplication App(argc, argv);
  const std::filesystem::path Exe = std::filesystem::canonical("/proc/self/exe");
  const std::filesystem::path Folder = argc > 1 ? argv[1] : Exe.parent_path().parent_path() / "copytree-bench";
  std::filesystem::create_directories(Folder);
  qxfw::SetSupportLibraryPath((Exe.parent_path() / "libholmird.so").string());
  qxfw::SetDialogTestHook([](const qxfw::TDialogRequest&) { return qxfw::TDialogAnswer{}; });
  InitApplication();
  double Time[2] = {0, 0};
  const int Sizes[2] = {500, 1000};
  for (int k = 0; k < 2; ++k) {
    const std::string File = (Folder / ("TREE" + std::to_string(Sizes[k]) + ".QXS")).string();
    if (!WriteProject(File, Sizes[k])) {
      std::fprintf(stderr, "writing the project of %d forms failed\n", Sizes[k]);
      return 1;
    }
    auto* M = new qxshell::TQXProjectsDataManager(nullptr);
    if (!M->LoadChannel(File, qxshell::chLeft)) return 1;
    Time[k] = TreeTime(M);
    M->Free();
  }
  std::printf("tree of 500 forms %.4f s, of 1,000 forms %.4f s, ratio %.2f (bound 2.2)\n", Time[0], Time[1],
              Time[1] / Time[0]);
  std::filesystem::remove_all(Folder);
  return Time[1] <= 2.2 * Time[0] ? 0 : 2;
}
