// What tests of real windows need: the virtual display that the xserver fixture
// started (scripts/xserver, qx_requires_xserver), programs started on it, real
// mouse and keys through xdotool, waits for windows and states (never for a
// fixed time), and screenshots under the picture folder.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "qx/testsupport.h"

extern char** environ;

namespace qx::test {

class XSession {
 public:
  // The display of the fixture; empty when it is not running.
  static std::string Display() {
    std::ifstream in(QX_XTEST_DISPLAYFILE);
    std::string d;
    in >> d;
    return d;
  }

  // A session begins with no key or mouse button held on the display (a test
  // that ended between a press and its release would otherwise leave the
  // window manager holding the keyboard for the next one).
  explicit XSession(std::vector<std::string> extraEnv = {}) : display_(Display()), extraEnv_(std::move(extraEnv)) {
    ReleaseInput();
  }
  ~XSession() {
    for (pid_t p : started_) Stop(p);
  }
  bool Ok() const { return !display_.empty(); }
  const std::string& DisplayName() const { return display_; }

  // Starts a program on the display (QT_QPA_PLATFORM=xcb), not waiting for it.
  pid_t Start(const std::vector<std::string>& argv, const std::string& dir = {}) {
    pid_t pid = Spawn(argv, dir, nullptr);
    if (pid > 0) started_.push_back(pid);
    return pid;
  }

  // Runs a program on the display to its end; answers its exit code and, when asked, its output.
  int Run(const std::vector<std::string>& argv, std::string* out = nullptr) {
    std::string tmp = (std::filesystem::temp_directory_path() / "qxxout.XXXXXX").string();
    int fd = ::mkstemp(tmp.data());
    pid_t pid = Spawn(argv, {}, &fd);
    ::close(fd);
    int status = 0;
    if (pid > 0) ::waitpid(pid, &status, 0);
    if (out) *out = ReadBytes(tmp);
    ::unlink(tmp.c_str());
    return pid > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // xdotool with the given words; answers its output without the last line end.
  std::string Xdo(const std::vector<std::string>& words) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), words.begin(), words.end());
    std::string out;
    Run(argv, &out);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
  }

  // Polls until the condition holds or the time is up; answers whether it held.
  static bool WaitFor(const std::function<bool()>& cond, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      if (cond()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    return cond();
  }

  // The first visible window whose title matches the regular expression, or "" when none shows in time.
  std::string WaitForWindow(const std::string& titleRegex, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    std::string id;
    WaitFor(
        [&] {
          std::string out = Xdo({"search", "--onlyvisible", "--name", titleRegex});
          id = out.substr(0, out.find('\n'));
          return !id.empty();
        },
        limit);
    return id;
  }

  // A window's place on the screen and its size, as xdotool reports them (zeros when unknown).
  struct Geometry {
    int X = 0, Y = 0, Width = 0, Height = 0;
  };
  Geometry WindowGeometry(const std::string& window) {
    Geometry g;
    const std::string out = Xdo({"getwindowgeometry", "--shell", window});
    for (size_t p = 0; p < out.size();) {
      size_t eq = out.find('=', p), nl = out.find('\n', p);
      if (nl == std::string::npos) nl = out.size();
      if (eq != std::string::npos && eq < nl) {
        const std::string key = out.substr(p, eq - p);
        const int value = std::atoi(out.c_str() + eq + 1);
        if (key == "X") g.X = value;
        if (key == "Y") g.Y = value;
        if (key == "WIDTH") g.Width = value;
        if (key == "HEIGHT") g.Height = value;
      }
      p = nl + 1;
    }
    return g;
  }

  // Waits until no visible window's title matches.
  bool WaitForNoWindow(const std::string& titleRegex, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    return WaitFor([&] { return Xdo({"search", "--onlyvisible", "--name", titleRegex}).empty(); }, limit);
  }

  // Gives a window the keyboard as a person does: the window manager is asked to
  // activate it, and a window that still does not hold the input focus is
  // clicked near its top left corner (its frame's inside, away from buttons).
  // Answers whether the window holds the focus.
  bool Focus(const std::string& window) {
    return WaitFor([&] {
      if (Xdo({"getwindowfocus"}) == window) return true;
      Xdo({"windowactivate", "--sync", window});
      if (Xdo({"getwindowfocus"}) == window) return true;
      Xdo({"mousemove", "--sync", "--window", window, "6", "6"});
      Xdo({"click", "1"});
      return Xdo({"getwindowfocus"}) == window;
    });
  }

  // A key (or combination) pressed and released on the keyboard once the window
  // holds the focus; answers whether it did. Keys are never sent to a window
  // directly: the toolkit reads only the focused window's keys, and a window
  // closed by a combination sent that way leaves the keys held.
  bool PressKey(const std::string& window, const std::string& key) {
    if (!Focus(window)) return false;
    Xdo({"key", "--clearmodifiers", key});
    return true;
  }

  // The window made active by the window manager and placed (the same geometry twice running),
  // so that the mouse lands where it is meant to.
  bool Settle(const std::string& window) {
    if (!WaitFor([&] {
          if (Xdo({"getactivewindow"}) == window) return true;
          Xdo({"windowactivate", window});
          return false;
        }))
      return false;
    std::string last;
    return WaitFor([&] {
      const std::string now = Xdo({"getwindowgeometry", window});
      const bool stable = now == last;
      last = now;
      return stable;
    });
  }

  // The mouse pointer at a point of a window's inside.
  void MoveIn(const std::string& window, int x, int y) {
    Xdo({"mousemove", "--sync", "--window", window, std::to_string(x), std::to_string(y)});
  }

  // The raw RGB pixels of a part of a window (no picture metadata), through file; empty when the
  // window could not be read.
  std::string WindowPixels(const std::string& window, int x, int y, int width, int height, const std::string& file) {
    const std::string geometry =
        std::to_string(width) + "x" + std::to_string(height) + "+" + std::to_string(x) + "+" + std::to_string(y);
    if (Run({"import", "-window", window, "-crop", geometry, "rgb:" + file}) != 0) return {};
    return ReadBytes(file);
  }

  // How many windows of the process show now.
  size_t VisibleWindowsOf(pid_t pid) {
    std::istringstream ids(Xdo({"search", "--onlyvisible", "--pid", std::to_string(pid)}));
    size_t n = 0;
    for (std::string id; std::getline(ids, id);) n += !id.empty();
    return n;
  }

  // Chooses a menu entry as a person does from the keyboard: topKey (say
  // "alt+v") on the window bar opens the menu, which shows as one more window
  // of the process pid; letter is then pressed presses times (a letter two
  // entries share moves between them, Return then chooses). Answers the window
  // titled titleRegex that the entry opens, "" when none comes up.
  std::string ChooseMenuEntry(const std::string& bar, pid_t pid, const std::string& topKey, const std::string& letter,
                              int presses, const std::string& titleRegex) {
    std::string found;
    WaitFor([&] {
      const size_t before = VisibleWindowsOf(pid);
      if (!PressKey(bar, topKey)) return false;
      if (!WaitFor([&] { return VisibleWindowsOf(pid) > before; }, std::chrono::seconds(3))) {
        Xdo({"key", "Escape"});
        return false;
      }
      for (int i = 0; i < presses; ++i) Xdo({"key", letter});
      if (presses > 1) Xdo({"key", "Return"});
      found = WaitForWindow(titleRegex, std::chrono::seconds(5));
      return !found.empty();
    });
    return found;
  }

  // The caption board of a designed form: a window of the process pid lying in
  // the form's title bar, above its client area. Zeros when none shows in time.
  Geometry CaptionBoard(pid_t pid, const std::string& form) {
    const Geometry f = WindowGeometry(form);
    Geometry board;
    WaitFor([&] {
      std::istringstream ids(Xdo({"search", "--onlyvisible", "--pid", std::to_string(pid)}));
      for (std::string id; std::getline(ids, id);) {
        if (id == form) continue;
        const Geometry g = WindowGeometry(id);
        if (g.Height > 0 && g.Height < 40 && g.Y < f.Y && g.Y > f.Y - 60 && g.X > f.X &&
            g.X + g.Width < f.X + f.Width + 2) {
          board = g;
          return true;
        }
      }
      return false;
    });
    return board;
  }

  // The first pixel, row by row, of the active caption colour (strong blue)
  // within width x height pixels of a window's top left corner; false when
  // there is none or the pixels cannot be read.
  bool FindActiveCaption(const std::string& window, int width, int height, const std::string& file, int& x, int& y) {
    const std::string band = WindowPixels(window, 0, 0, width, height, file);
    const size_t pixels = size_t(width) * size_t(height);
    if (pixels == 0 || band.size() % (pixels * 3u) != 0) return false;
    const size_t depth = band.size() / (pixels * 3u); // 8 or 16 bits a channel, the high byte first
    if (depth != 1 && depth != 2) return false;
    for (size_t i = 0; i < pixels; ++i) {
      auto channel = [&](int c) { return static_cast<unsigned char>(band[(3 * i + c) * depth]); };
      if (channel(2) > 90 && channel(0) < 40 && channel(1) < 60) {
        x = int(i % size_t(width));
        y = int(i / size_t(width));
        return true;
      }
    }
    return false;
  }

  // A visible window of the program whose instance name is given, with a size in the ranges
  // given (the first found); empty when none comes up.
  std::string FindWindowBySize(const std::string& program, int minWidth, int maxWidth, int maxHeight) {
    std::string found;
    WaitFor([&] {
      std::istringstream ids(Xdo({"search", "--onlyvisible", "--classname", program}));
      for (std::string id; std::getline(ids, id);) {
        const Geometry g = WindowGeometry(id);
        if (g.Width > minWidth && g.Width < maxWidth && g.Height > 0 && g.Height < maxHeight) {
          found = id;
          return true;
        }
      }
      return false;
    });
    return found;
  }

  // Lets go of every key and mouse button still held on the display.
  void ReleaseInput() {
    if (Ok()) Run({std::string(QX_BIN_DIR) + "/qxxrelease"});
  }

  // A screenshot of the whole screen, build/test-pictures/<name>.
  bool Screenshot(const std::string& name) { return Run({"import", "-window", "root", PicturePath(name)}) == 0; }

  // Answers whether the process has ended, and its wait status when it has.
  static bool Ended(pid_t pid, int* status = nullptr) {
    int st = 0;
    pid_t r = ::waitpid(pid, &st, WNOHANG);
    if (r == pid && status) *status = st;
    return r == pid || r < 0;
  }

  // For a failure message: whether a started program still runs, or how it ended.
  static std::string HowItStands(pid_t pid) {
    int st = 0;
    const pid_t r = ::waitpid(pid, &st, WNOHANG);
    if (r == 0) return "still running";
    if (r != pid) return "gone";
    if (WIFSIGNALED(st)) return "killed by signal " + std::to_string(WTERMSIG(st));
    return "ended with code " + std::to_string(WEXITSTATUS(st));
  }

  static void Stop(pid_t pid) {
    if (::kill(pid, 0) != 0) return;
    ::kill(pid, SIGTERM);
    WaitFor([&] { return Ended(pid); }, std::chrono::seconds(10));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }

 private:
  pid_t Spawn(const std::vector<std::string>& argv, const std::string& dir, int* outFd) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      std::string s(*e);
      if (s.rfind("DISPLAY=", 0) == 0 || s.rfind("QT_QPA_PLATFORM=", 0) == 0) continue;
      env.push_back(s);
    }
    env.push_back("DISPLAY=" + display_);
    env.push_back("QT_QPA_PLATFORM=xcb");
    for (const auto& e : extraEnv_) env.push_back(e);
    std::vector<char*> args, envp;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    if (outFd) { posix_spawn_file_actions_adddup2(&fa, *outFd, 1); }
    if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&fa, dir.c_str());
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    return pid;
  }

  std::string display_;
  std::vector<std::string> extraEnv_;
  std::vector<pid_t> started_;
};

// Skips nothing: a test that needs the display fails plainly when the fixture is missing.
#define QX_REQUIRE_XSESSION(session) \
  ASSERT_TRUE((session).Ok()) << "no virtual display: the test needs qx_requires_xserver"

} // namespace qx::test
