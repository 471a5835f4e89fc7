// Two real QX20 processes: with -E the second one ends without starting
// while the first runs; the first, alone, passes its own check.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "qxfw/qxproject.h"
#include "shell/startup.h"
#include "shelltest.h"

namespace {

// QX20 from its own folder in the test's scratch folder (its own system store).
pid_t StartQX20(const qx::test::ScratchDir& Scratch, const std::vector<std::string>& Args) {
  std::string Program = qx::test::ProgramOfItsOwn(Scratch.Dir(), "qx20");
  const pid_t Pid = fork();
  if (Pid == 0) {
    std::vector<char*> Argv;
    Argv.push_back(Program.data());
    std::vector<std::string> Copy = Args;
    for (std::string& A : Copy) Argv.push_back(A.data());
    Argv.push_back(nullptr);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    execv(Program.c_str(), Argv.data());
    _exit(127);
  }
  return Pid;
}

// Waits for the process to end; -1 when it still runs after Seconds.
int WaitExit(pid_t Pid, int Seconds) {
  for (int i = 0; i < Seconds * 20; ++i) {
    int Status = 0;
    if (waitpid(Pid, &Status, WNOHANG) == Pid) return WIFEXITED(Status) ? WEXITSTATUS(Status) : 128;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return -1;
}

bool InstanceRunning() {
  const int Fd = open(qxshell::InstanceLockPath().c_str(), O_RDWR | O_CLOEXEC);
  if (Fd < 0) return false;
  const bool Held = flock(Fd, LOCK_EX | LOCK_NB) != 0;
  close(Fd);
  return Held;
}

void Stop(pid_t Pid) {
  kill(Pid, SIGKILL);
  waitpid(Pid, nullptr, 0);
}

TEST(SingleInstance, ASecondQX20WithESwitchEndsWhileTheFirstRuns) {
  qx::test::ScratchDir Scratch("qxshell");
  shelltest::Prepare(Scratch); // the children inherit the lock folder
  const std::string Project = Scratch / "FIRST.QXS";
  ASSERT_TRUE(qxfw::CreateProjectFile(Project));

  // Alone, -E passes the check and the program comes up.
  const pid_t First = StartQX20(Scratch, {Project, "-e"});
  bool Up = false;
  for (int i = 0; i < 200 && !Up; ++i) {
    Up = InstanceRunning();
    if (!Up) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!Up) Stop(First);
  ASSERT_TRUE(Up) << "the first QX20 did not come up";

  const pid_t Second = StartQX20(Scratch, {Project, "-E"});
  const int Code = WaitExit(Second, 20);
  if (Code == -1) Stop(Second);
  EXPECT_EQ(Code, 1) << "the second QX20 should end at once";

  // Without -E no check is made: a second one runs beside the first.
  const pid_t Third = StartQX20(Scratch, {Project});
  EXPECT_EQ(WaitExit(Third, 2), -1) << "without -E the program keeps running";
  Stop(Third);
  EXPECT_EQ(WaitExit(First, 0), -1) << "the first one is untouched";
  Stop(First);
}

} // namespace
