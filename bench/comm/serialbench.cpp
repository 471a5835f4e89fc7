// The serial figure's side of the system: 1 MB (or N bytes) through ComSends or
// ComRecs of the serial port over a device (a pty of run.sh).
//   serialbench send DEVICE N   prints the seconds ComSends took
//   serialbench recv DEVICE N   prints the bytes and the seconds from the first byte
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "comm/qxcomport.h"
#include "ui/forms.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: serialbench send|recv DEVICE N\n");
    return 1;
  }
  std::string mode = argv[1];
  int32_t n = std::atoi(argv[3]);
  setenv("QX_COM1", argv[2], 1);
  QApplication app(argc, argv);
  InitApplication();
  TComPort port;
  port.SetComPort(1);
  port.SetBaudRate(115200);
  port.SetDataLen(8);
  port.SetInQueueSize(65536);
  port.SetOutQueueSize(65536);
  port.Open();
  std::vector<char> buf(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) buf[size_t(i)] = char(i & 0xFF);
  using clock = std::chrono::steady_clock;
  if (mode == "send") {
    auto start = clock::now();
    int32_t sent = port.ComSendsInTime(buf.data(), n, 60000);
    double s = std::chrono::duration<double>(clock::now() - start).count();
    std::printf("%d %.3f\n", sent, s);
  } else {
    int32_t got = 0;
    clock::time_point start{};
    while (got < n) {
      int32_t r = port.ComRecsInTime(buf.data() + got, got == 0 ? 1 : n - got, 10000);
      if (r <= 0) break;
      if (got == 0) start = clock::now();
      got += r;
    }
    double s = std::chrono::duration<double>(clock::now() - start).count();
    std::printf("%d %.3f\n", got, s);
  }
  port.Close();
  return 0;
}
