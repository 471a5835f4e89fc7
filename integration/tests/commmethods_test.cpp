// The serial port's members as programs call them, over a socat pty pair:
// text buffers move at most the bytes the language value holds.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "comm/qxcomport.h"
#include "host/marshal.h"
#include "host/parameterstore.h"
#include "host/qxmethods.h"
#include "serialtest.h"
#include "ui/forms.h"

using namespace qxhost;

namespace {

// Calls Name with a text buffer (the characters of Text) and numbers; answers the number.
double CallWithBuffer(TObject* O, const char* Name, std::string& Text, std::vector<double> Numbers) {
  std::string letters = " C";
  std::vector<void*> values{nullptr, Text.data()};
  for (double& n : Numbers) {
    letters += 'N';
    values.push_back(&n);
  }
  TParameterStore buffer(64);
  EXPECT_TRUE(CallMember(O, Name, int32_t(values.size() - 1), letters.c_str(), values.data(), buffer));
  double d = 0;
  std::memcpy(&d, buffer.Value(), sizeof d);
  return d;
}

// What arrives at the far end within a short wait.
std::string ReadFar(int Fd, size_t Want) {
  std::string got;
  char b[256];
  while (got.size() < Want) {
    pollfd p{Fd, POLLIN, 0};
    if (::poll(&p, 1, 2000) <= 0) break;
    ssize_t n = ::read(Fd, b, sizeof b);
    if (n <= 0) break;
    got.append(b, size_t(n));
  }
  return got;
}

TEST(CommMembers, TextBuffersMoveAtMostTheValuesBytes) {
  InitApplication();
  serialtest::PtyPair pty;
  ASSERT_TRUE(pty.Ready());
  ::setenv("QX_COM2", pty.A().c_str(), 1);
  TQXComPort port(nullptr);
  port.SetComPort(2);
  port.SetBaudRate(115200);
  port.SetDataLen(8);
  port.SetMaxRecTime(300);
  port.Configuration()->Open();
  int far = ::open(pty.B().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(far, 0);
  // Sending: a count past the value's length sends only the value's bytes.
  std::string hello = "hello";
  EXPECT_EQ(CallWithBuffer(&port, "ComSends", hello, {100}), 5);
  EXPECT_EQ(ReadFar(far, 5), "hello");
  std::string part = "abcdef";
  EXPECT_EQ(CallWithBuffer(&port, "ComSends", part, {2}), 2);
  EXPECT_EQ(ReadFar(far, 2), "ab");
  // Receiving: at most the value's length lands in it, the rest stays queued.
  ASSERT_EQ(::write(far, "0123456789", 10), 10);
  std::string three = "xyz";
  EXPECT_EQ(CallWithBuffer(&port, "ComRecs", three, {10}), 3);
  EXPECT_EQ(three, "012");
  std::string rest = "..........";
  EXPECT_EQ(CallWithBuffer(&port, "ComRecsInTime", rest, {7, 300}), 7);
  EXPECT_EQ(rest, "3456789...");
  // Nothing moves for a count of zero or less.
  std::string none = "zz";
  EXPECT_EQ(CallWithBuffer(&port, "ComSends", none, {-4}), 0);
  ::close(far);
  port.Configuration()->Close();
  ::unsetenv("QX_COM2");
}

} // namespace
