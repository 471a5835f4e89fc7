// A person at the virtual display works on a thread of its own while the
// program, on the test's thread, pumps the event loop: the person asks for the
// program's steps by number, and the program takes each between the events.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "qx/xsession.h"
#include "ui/forms.h"

namespace displaysteps {

class TPersonSteps {
 public:
  // Asks the program for step N; Taken waits until the program has taken it.
  void Ask(int N) { asked_ = N; }
  bool Taken(int N) const {
    return qx::test::XSession::WaitFor([&] { return taken_ == N; });
  }
  // Runs Person on its thread while this thread pumps the messages and runs Step
  // for each step asked; answers what Person answers: why it could not go on, ""
  // when it got through.
  std::string Run(const std::function<std::string(TPersonSteps&)>& Person, const std::function<void(int)>& Step) {
    std::atomic<bool> done{false};
    std::string failure;
    std::thread person([&] {
      failure = Person(*this);
      done = true;
    });
    while (!done) {
      if (taken_ != asked_) {
        const int n = asked_;
        Step(n);
        Application->ProcessMessages();
        taken_ = n;
      }
      Application->ProcessMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    person.join();
    return failure;
  }

 private:
  std::atomic<int> asked_{0}, taken_{0};
};

} // namespace displaysteps
