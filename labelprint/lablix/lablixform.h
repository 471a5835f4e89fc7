// The window Lablix shows after a failed job: run the job again, or exit.
#pragma once

#include <QMainWindow>

#include <functional>

namespace qx::labelprint {

class TForm1 : public QMainWindow {
 public:
  // job runs the whole print job and answers whether it succeeded;
  // finish ends the program with an exit code.
  TForm1(std::function<bool()> job, std::function<void(int)> finish);

  // "Bar Printer Procedure": the whole job again; the program ends once it succeeds.
  void Button1Click();
  // "Exit".
  void Button2Click();

 private:
  std::function<bool()> job_;
  std::function<void(int)> finish_;
};

} // namespace qx::labelprint
