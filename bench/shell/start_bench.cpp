// start_bench [rounds] (by hand, on an X display with a window manager: DISPLAY set): QX20 from
// its start to the orders sample's Main form shown ("Customers and Orders"), against the minimal
// Qt Widgets program showing its one window ("Minimal Window"), both started on the same display.
// Each round starts both, alternating which goes first; QX20 opens a fresh copy of the sample
// (build/examples/orders) under build/start-bench. A window counts as shown when the display has
// it viewable; the bench watches the display with Xlib, so no process of its own runs meanwhile.
// Prints each round's times with the processor time each program used until its window showed
// (all its threads), the medians and the medians of the rounds' ratios; exits 2 when the ratio of
// the times is above 2.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "rtl/dynlib.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

std::string WindowTitle(Display* D, Window W) {
  static const Atom NetName = XInternAtom(D, "_NET_WM_NAME", False);
  static const Atom Utf8 = XInternAtom(D, "UTF8_STRING", False);
  Atom Type;
  int Format;
  unsigned long N, After;
  unsigned char* Data = nullptr;
  std::string Title;
  if (XGetWindowProperty(D, W, NetName, 0, 1024, False, Utf8, &Type, &Format, &N, &After, &Data) == Success && Data) {
    Title.assign(reinterpret_cast<char*>(Data), N);
    XFree(Data);
  }
  if (Title.empty()) {
    char* Name = nullptr;
    if (XFetchName(D, W, &Name) && Name) {
      Title = Name;
      XFree(Name);
    }
  }
  return Title;
}

// A viewable window of that title among the root's children and theirs (a window manager's
// frame holds the program's window).
bool Shown(Display* D, Window W, const std::string& Title, int Depth) {
  Window Root, Parent, *Children = nullptr;
  unsigned int N = 0;
  if (!XQueryTree(D, W, &Root, &Parent, &Children, &N)) return false;
  bool Found = false;
  for (unsigned int I = 0; I < N && !Found; ++I) {
    XWindowAttributes A;
    if (!XGetWindowAttributes(D, Children[I], &A) || A.map_state != IsViewable) continue;
    Found = WindowTitle(D, Children[I]) == Title || (Depth < 2 && Shown(D, Children[I], Title, Depth + 1));
  }
  if (Children) XFree(Children);
  return Found;
}

// The processor time a process used so far (all its threads, user and system), in milliseconds.
double CpuMs(pid_t Pid) {
  std::FILE* F = std::fopen(("/proc/" + std::to_string(Pid) + "/stat").c_str(), "r");
  if (!F) return -1;
  char Buf[4096];
  const size_t N = std::fread(Buf, 1, sizeof Buf - 1, F);
  std::fclose(F);
  Buf[N] = 0;
  // The fields after the name (which may hold spaces) start past its closing parenthesis:
  // utime and stime are the 14th and 15th fields.
  const char* P = std::strrchr(Buf, ')');
  if (!P) return -1;
  unsigned long long Utime = 0, Stime = 0;
  if (std::sscanf(P + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &Utime, &Stime) != 2) return -1;
  return double(Utime + Stime) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// Starts the program and answers the milliseconds until its window shows (-1: not within 30 s)
// and the processor time it used until then; the program is ended then.
double StartToWindow(Display* D, const std::vector<std::string>& Argv, const std::string& Dir, const std::string& Title,
                     double& Cpu) {
  const auto From = Clock::now();
  const pid_t Pid = fork();
  if (Pid == 0) {
    if (!Dir.empty() && chdir(Dir.c_str()) != 0) _exit(127);
    std::vector<char*> Args;
    for (const std::string& A : Argv) Args.push_back(const_cast<char*>(A.c_str()));
    Args.push_back(nullptr);
    execv(Args[0], Args.data());
    _exit(127);
  }
  double Ms = -1;
  while (Clock::now() - From < std::chrono::seconds(30)) {
    if (Shown(D, DefaultRootWindow(D), Title, 0)) {
      Ms = std::chrono::duration<double, std::milli>(Clock::now() - From).count();
      Cpu = CpuMs(Pid);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  kill(Pid, SIGKILL);
  waitpid(Pid, nullptr, 0);
  // The display forgets the windows before the next start looks for them.
  while (Shown(D, DefaultRootWindow(D), Title, 0)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return Ms;
}

// Windows come and go while the tree is read: an error about one that went is no fault.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

double Median(std::vector<double> V) {
  std::sort(V.begin(), V.end());
  return V.empty() ? 0 : V.size() % 2 ? V[V.size() / 2] : (V[V.size() / 2 - 1] + V[V.size() / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
  const int Rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
  Display* D = XOpenDisplay(nullptr);
  if (!D) {
    std::fprintf(stderr, "no display (DISPLAY)\n");
    return 1;
  }
  XSetErrorHandler(IgnoreError);
  const fs::path Bin = ExecutableDir();
  const fs::path Sample = Bin.parent_path().parent_path() / "examples" / "orders";
  const fs::path Work = Bin.parent_path().parent_path() / "start-bench";
  if (!fs::exists(Sample / "ORDERS.QXS") || !fs::exists(Bin / "minimalwindow") || !fs::exists(Bin / "qx20")) {
    std::fprintf(stderr, "build qx20, minimalwindow and the orders sample first\n");
    return 1;
  }
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  std::vector<double> Base, Qx, Ratio, BaseCpu, QxCpu, CpuRatio;
  for (int R = 0; R < Rounds; ++R) {
    fs::remove_all(Work);
    fs::create_directories(Work / "runtime");
    fs::permissions(Work / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    fs::copy(Sample, Work / "orders", fs::copy_options::recursive);
    setenv("XDG_RUNTIME_DIR", (Work / "runtime").c_str(), 1);
    double B = 0, Q = 0, BCpu = 0, QCpu = 0;
    auto RunBase = [&] { B = StartToWindow(D, {(Bin / "minimalwindow").string()}, "", "Minimal Window", BCpu); };
    auto RunQx = [&] {
      Q = StartToWindow(D, {(Bin / "qx20").string(), (Work / "orders" / "ORDERS.QXS").string()},
                        (Work / "orders").string(), "Customers and Orders", QCpu);
    };
    if (R % 2) {
      RunQx();
      RunBase();
    } else {
      RunBase();
      RunQx();
    }
    if (B <= 0 || Q <= 0) {
      std::fprintf(stderr, "round %d: a window did not show (minimal %.0f ms, QX20 %.0f ms)\n", R + 1, B, Q);
      return 1;
    }
    Base.push_back(B);
    Qx.push_back(Q);
    Ratio.push_back(Q / B);
    BaseCpu.push_back(BCpu);
    QxCpu.push_back(QCpu);
    CpuRatio.push_back(QCpu / BCpu);
    std::printf("round %d: minimal %.1f ms (processor %.0f ms), QX20 %.1f ms (processor %.0f ms), ratio %.2f\n", R + 1,
                B, BCpu, Q, QCpu, Q / B);
  }
  fs::remove_all(Work);
  XCloseDisplay(D);
  std::printf("median: minimal %.1f ms, QX20 %.1f ms; median ratio %.2f (bound 2)\n", Median(Base), Median(Qx),
              Median(Ratio));
  std::printf("processor time, median: minimal %.0f ms, QX20 %.0f ms; median ratio %.2f\n", Median(BaseCpu),
              Median(QxCpu), Median(CpuRatio));
  return Median(Ratio) <= 2.0 ? 0 : 2;
}
