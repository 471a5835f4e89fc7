// qxcomm: drives the mail component from the command line.
//   qxcomm send --smtp HOST:PORT --from A --to B[,C] [--cc X] [--bcc Y] [--subject S] [--attach FILE]...
//   qxcomm recv|headers --pop3 USER@HOST:PORT [--index N] [--dir D]   (prints the stored file names)
//   qxcomm count|delete --pop3 USER@HOST:PORT [--index N]
//   qxcomm serial send|get COMn --device PATH [--baud B]   (line transfer: lines on standard input or output)
// The body comes from standard input; the POP3 password from QXCOMM_PASSWORD;
// errors go to standard error with exit status 1.
#include <QApplication>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <iostream>
#include <string>

#include "comm/qxcomport.h"
#include "comm/qxmail.h"
#include "rtl/sysutils.h"
#include "qxfw/qxdialogs.h"
#include "ui/forms.h"

namespace {

// Turns the command line into settings on one mail or serial port object, runs a single operation
// on it and reports the outcome as the exit status. main picks a handler by the first argument,
// and the handler reads its own options as pairs of name and value before it starts the operation.
// Wrong arguments give status 2, a failed operation 1 and success 0. Results go to standard output
// and messages to standard error, so a script can read the results alone.
int Usage() {
  std::fprintf(stderr,
               "usage: qxcomm send --smtp HOST:PORT --from A --to B[,C] [--cc X] [--bcc Y] [--subject S] "
               "[--attach FILE]...\n"
               "       qxcomm recv|headers|count|delete --pop3 USER@HOST:PORT [--index N] [--dir D]\n"
               "       qxcomm serial send|get COMn --device PATH [--baud B]\n");
  return 2;
}

int Send(int argc, char** argv) {
  TQXMail mail(nullptr);
  mail.SetDisplayStatus(false);
  for (int i = 2; i < argc; ++i) {
    std::string opt = argv[i];
    // An option needs a value behind it, so one in last place is a usage error: "send --subject"
    // has argc 3, and i + 1 is already 3.
    if (i + 1 >= argc) return Usage();
    std::string v = argv[++i];
    if (opt == "--smtp") {
      // The last colon separates the port, so a host that holds colons stays whole: "[::1]:25"
      // gives "[::1]" and 25.
      size_t colon = v.rfind(':');
      if (colon == std::string::npos) return Usage();
      mail.SetSmtpServer(v.substr(0, colon));
      mail.SmtpPort = std::atoi(v.c_str() + colon + 1);
    } else if (opt == "--from") {
      mail.SetFromAddress(v);
    } else if (opt == "--to") {
      size_t start = 0;
      // Cuts the list at its commas. For "B,C" the first pass adds B and moves start to 2; the
      // second finds no comma, takes the end 3 in its place, adds C and moves start to 4, which
      // ends the loop.
      while (start <= v.size()) {
        size_t comma = v.find(',', start);
        if (comma == std::string::npos) comma = v.size();
        mail.ToAddress()->Add(v.substr(start, comma - start));
        start = comma + 1;
      }
    } else if (opt == "--cc") {
      mail.SetCC(v);
    } else if (opt == "--bcc") {
      mail.SetBCC(v);
    } else if (opt == "--subject") {
      mail.SetSubject(v);
    } else if (opt == "--attach") {
      mail.AttachFiles()->Add(v);
    } else {
      return Usage();
    }
  }
  std::string line;
  while (std::getline(std::cin, line)) {
    // getline removes only the newline; dropping the carriage return makes input with CR LF line
    // ends give the same body.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    mail.Lines()->Add(line);
  }
  try {
    return mail.SendMail() ? 0 : 1;
  } catch (const std::exception& E) {
    std::fprintf(stderr, "%s\n", E.what());
    return 1;
  }
}

int Pop3(const std::string& Command, int argc, char** argv) {
  TQXMail mail(nullptr);
  mail.SetDisplayStatus(false);
  int index = 0;
  bool account = false;
  for (int i = 2; i < argc; ++i) {
    std::string opt = argv[i];
    if (i + 1 >= argc) return Usage();
    std::string v = argv[++i];
    if (opt == "--pop3") {
      size_t colon = v.rfind(':');
      if (colon == std::string::npos) return Usage();
      // The account keeps user and host together; only the port is cut off.
      mail.SetPop3Account(v.substr(0, colon));
      mail.Pop3Port = std::atoi(v.c_str() + colon + 1);
      account = true;
    } else if (opt == "--index") {
      index = std::atoi(v.c_str());
    } else if (opt == "--dir") {
      mail.SetSaveDir(v);
    } else {
      return Usage();
    }
  }
  if (!account) return Usage();
  // Without the variable the component's password is left as it was.
  if (const char* p = getenv("QXCOMM_PASSWORD")) mail.SetPassword(p);
  try {
    if (Command == "count") {
      std::printf("%d\n", mail.GetMailCount());
      return 0;
    }
    if (Command == "delete") return mail.DeleteAllMails(index) ? 0 : 1;
    // Only recv and headers get here: main admits four commands, and count and delete have
    // returned above.
    bool ok = Command == "recv" ? mail.RecvAllMails(index) : mail.GetHeader(index);
    if (!ok) return 1;
    for (size_t k = 0; k < mail.SavedFiles().size(); ++k) {
      std::printf("%s\n", mail.SavedFiles()[k].c_str());
      if (Command != "recv") continue;
      // Messages count from 1 and the saved files from 0, so file 0 selects message 1. The
      // selection has to come before the attachment paths are read.
      mail.SetMessageIndex(int32_t(k + 1));
      for (int a = 0; a < mail.AttachmentPaths()->Count(); ++a)
        std::printf("%s\n", mail.AttachmentPaths()->Strings(a).c_str());
    }
    return 0;
  } catch (const std::exception& E) {
    std::fprintf(stderr, "%s\n", E.what());
    return 1;
  }
}

// The line transfer between two serial ports: 8 data bits, no parity, one stop bit.
int Serial(int argc, char** argv) {
  if (argc < 4) return Usage();
  std::string mode = argv[2], com = argv[3], device;
  int32_t baud = 9600;
  // Four characters guarantee something after the prefix, which may be in either case: "com3"
  // gives port 3.
  if ((mode != "send" && mode != "get") || com.size() < 4 || strncasecmp(com.c_str(), "COM", 3) != 0) return Usage();
  int number = std::atoi(com.c_str() + 3);
  for (int i = 4; i < argc; ++i) {
    std::string opt = argv[i];
    if (i + 1 >= argc) return Usage();
    if (opt == "--device")
      device = argv[++i];
    else if (opt == "--baud")
      baud = std::atoi(argv[++i]);
    else
      return Usage();
  }
  if (device.empty()) return Usage();
  // COM3 sets QX_COM3 to the device path, replacing an earlier value, before the port object is
  // made.
  setenv(("QX_COM" + std::to_string(number)).c_str(), device.c_str(), 1);
  try {
    TQXComPort port(nullptr);
    TComPort* c = port.Configuration();
    c->SetComPort(number);
    c->SetBaudRate(baud);
    c->SetDataLen(8);
    port.SetActive(true);
    TStringList lines;
    if (mode == "send") {
      std::string line;
      while (std::getline(std::cin, line)) lines.Add(line);
      // The result counts acknowledged lines; a number other than the lines read is a failure with
      // status 1.
      int32_t sent = port.SendStrings(&lines);
      if (sent != lines.Count()) {
        std::fprintf(stderr, "%d of %d lines acknowledged\n", sent, lines.Count());
        return 1;
      }
    } else {
      port.GetStrings(&lines);
      for (int i = 0; i < lines.Count(); ++i) std::printf("%s\n", lines.Get(i).c_str());
    }
    port.SetActive(false);
  } catch (Exception& E) {
    std::fprintf(stderr, "%s\n", E.Message.c_str());
    return 1;
  }
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  // Has to precede QApplication, which chooses its platform plugin while it is constructed.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
  });
  QApplication app(argc, argv);
  InitApplication();
  // Failures the component shows go to standard error.
  qxfw::SetDialogPresenter([](const qxfw::TDialogRequest& R) {
    // The default answer is returned at once, so no dialog waits for a user.
    std::fprintf(stderr, "%s\n", R.text.c_str());
    return qxfw::TDialogAnswer{};
  });
  std::string command = argv[1];
  if (command == "send") return Send(argc, argv);
  if (command == "recv" || command == "headers" || command == "count" || command == "delete")
    return Pop3(command, argc, argv);
  if (command == "serial") return Serial(argc, argv);
  return Usage();
}
