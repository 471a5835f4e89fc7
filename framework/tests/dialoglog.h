// Records the texts of the message boxes shown while it lives, answering each
// with OK.
#pragma once

#include <string>
#include <vector>

#include "qxfw/qxdialogs.h"

namespace fwtest {

class TDialogLog {
 public:
  TDialogLog() {
    qxfw::SetDialogTestHook([this](const qxfw::TDialogRequest& r) {
      Texts.push_back(r.text);
      qxfw::TDialogAnswer a;
      a.modalResult = qxfw::mrOk;
      return a;
    });
  }
  ~TDialogLog() { qxfw::SetDialogTestHook(nullptr); }
  std::vector<std::string> Texts;
};

} // namespace fwtest
