// qxcomm: drives the mail component from the command line.
//   qxcomm send --smtp HOST:PORT --from A --to B[,C] [--cc X] [--bcc Y] [--subject S] [--attach FILE]...
// The body comes from standard input; errors go to standard error with exit status 1.
#include <QApplication>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "comm/qxmail.h"
#include "qxfw/qxdialogs.h"
#include "ui/forms.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: qxcomm send --smtp HOST:PORT --from A --to B[,C] [--cc X] [--bcc Y] [--subject S] "
               "[--attach FILE]...\n");
  return 2;
}

int Send(int argc, char** argv) {
  TQXMail mail(nullptr);
  mail.SetDisplayStatus(false);
  for (int i = 2; i < argc; ++i) {
    std::string opt = argv[i];
    if (i + 1 >= argc) return Usage();
    std::string v = argv[++i];
    if (opt == "--smtp") {
      size_t colon = v.rfind(':');
      if (colon == std::string::npos) return Usage();
      mail.SetSmtpServer(v.substr(0, colon));
      mail.SmtpPort = std::atoi(v.c_str() + colon + 1);
    } else if (opt == "--from") {
      mail.SetFromAddress(v);
    } else if (opt == "--to") {
      size_t start = 0;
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

} // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
  });
  QApplication app(argc, argv);
  InitApplication();
  // Failures the component shows go to standard error.
  qxfw::SetDialogPresenter([](const qxfw::TDialogRequest& R) {
    std::fprintf(stderr, "%s\n", R.text.c_str());
    return qxfw::TDialogAnswer{};
  });
  if (std::strcmp(argv[1], "send") == 0) return Send(argc, argv);
  return Usage();
}
