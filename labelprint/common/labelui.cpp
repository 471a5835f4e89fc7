/*
 * Chooses between message boxes and stderr for a program's messages, and keeps a second instance
 * from starting by means of a locked file. The constructor settles the choice once, and
 * ShowMessage and ShowError follow it through Interactive. The lock is independent of that: it
 * picks a folder, opens the file and tries to lock it without waiting.
 */
#include "labelui.h"

#include "publib.h"

#include <QApplication>
#include <QMessageBox>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qx::labelprint {

namespace {

bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

} // namespace

TLabelUi::TLabelUi(int& argc, char** argv, const std::string& applicationTitle) {
  const char* nogui = std::getenv("QX_LABEL_NOGUI");
  // Empty and "0" count as not set; any other value, even "no", means headless.
  if (nogui && std::strcmp(nogui, "0") != 0 && *nogui) return;
  if (!EnvSet("QT_QPA_PLATFORM") && !EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY")) return;
  app_ = std::make_unique<QApplication>(argc, argv);
  QApplication::setApplicationName(QString::fromStdString(applicationTitle));
  const QString platform = QGuiApplication::platformName();
  // The platform name is known once the application exists, so an offscreen run has an app_ but
  // isn't interactive.
  interactive_ = platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

TLabelUi::~TLabelUi() = default;

void TLabelUi::ShowMessage(const std::string& text) const {
  if (Interactive())
    QMessageBox::information(nullptr, QApplication::applicationName(), QString::fromStdString(text));
  else
    std::cerr << text << std::endl;
}

void TLabelUi::ShowError(const std::string& text) const {
  if (Interactive())
    QMessageBox::critical(nullptr, QApplication::applicationName(), QString::fromStdString(text));
  else
    std::cerr << "Error: " << text << std::endl;
}

bool AcquireSingleInstance(const std::string& name) {
  std::string dir;
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) {
    dir = run;
  } else {
    dir = "/tmp/" + std::to_string(::getuid());
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
      throw ELabelError("Cannot create " + dir + ": " + std::strerror(errno));
    struct stat st {};
    // A folder that already existed passed the mkdir check, so it is examined here: mode 0755 is
    // accepted, 0775 is refused.
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 022))
      throw ELabelError(dir + " is not a private folder of this user");
  }
  const std::string path = dir + "/" + name + ".lock";
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) throw ELabelError("Cannot open " + path + ": " + std::strerror(errno));
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved because close may change errno.
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) return false;
    throw ELabelError("Cannot lock " + path + ": " + std::strerror(err));
  }
  return true; // fd stays open: the lock lives as long as the process
}

} // namespace qx::labelprint
