"""A print server of a check's own: a private cupsd on a free loopback port, its files in a scratch
folder under /tmp (which its user lp can reach whatever the rights of the folders above the build),
with queues whose jobs a pass-through filter writes to files. Needs root (cupsd runs its jobs as user
lp) and cupsd (cups-daemon, cups-client): available() says whether the check can run.

    with PrintServer() as server:
        server.queue("QXPDF", ppd, out_file)
        server.run(["lpoptions", "-p", "QXPDF", "-l"])   # with CUPS_SERVER naming the server
"""
import os
import shutil
import signal
import socket
import subprocess
import tempfile
import time

CUPSD = "/usr/sbin/cupsd"


def available():
    return os.geteuid() == 0 and os.path.exists(CUPSD) and shutil.which("lpadmin") is not None


class PrintServer:
    def __init__(self, env=None):
        self.work = tempfile.mkdtemp(prefix="qxcups.", dir="/tmp")
        for d in ("root", "spool", "tmp", "state", "cache", "log", "bin/filter", "out"):
            os.makedirs(os.path.join(self.work, d))
        os.chmod(os.path.join(self.work, "out"), 0o777)
        os.chmod(os.path.join(self.work, "spool"), 0o710)
        shutil.chown(os.path.join(self.work, "spool"), "root", "lp")
        s = socket.socket()
        s.bind(("127.0.0.1", 0))
        port = s.getsockname()[1]
        s.close()
        self.server = "127.0.0.1:%d" % port
        with open(os.path.join(self.work, "root", "cupsd.conf"), "w") as f:
            f.write("""Listen %s
LogLevel warn
DefaultAuthType None
<Location />
  Order allow,deny
  Allow 127.0.0.1
</Location>
<Location /admin>
  Order allow,deny
  Allow 127.0.0.1
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
""" % self.server)
        with open(os.path.join(self.work, "root", "cups-files.conf"), "w") as f:
            f.write("""ServerRoot {w}/root
ServerBin {w}/bin
RequestRoot {w}/spool
TempDir {w}/tmp
StateDir {w}/state
CacheDir {w}/cache
AccessLog {w}/log/access_log
ErrorLog {w}/log/error_log
PageLog {w}/log/page_log
FileDevice Yes
""".format(w=self.work))
        # The system's backends and helpers; the one filter of the queues passes the PDF through.
        for d in ("backend", "daemon", "cgi-bin", "monitor", "notifier"):
            if os.path.exists("/usr/lib/cups/" + d):
                os.symlink("/usr/lib/cups/" + d, os.path.join(self.work, "bin", d))
        qxpass = os.path.join(self.work, "bin", "filter", "qxpass")
        with open(qxpass, "w") as f:
            f.write('#!/bin/sh\nif [ -n "$6" ]; then exec cat "$6"; else exec cat; fi\n')
        os.chmod(qxpass, 0o755)
        for d in (self.work, os.path.join(self.work, "bin"), os.path.join(self.work, "bin", "filter")):
            os.chmod(d, 0o755)
        self.env = dict(env if env is not None else os.environ, CUPS_SERVER=self.server, QT_QPA_PLATFORM="offscreen")
        self.cupsd = None

    def __enter__(self):
        self.cupsd = subprocess.Popen([CUPSD, "-f", "-c", os.path.join(self.work, "root", "cupsd.conf"), "-s",
                                       os.path.join(self.work, "root", "cups-files.conf")], env=self.env)
        try:
            for _ in range(100):
                if subprocess.run(["lpstat", "-r"], capture_output=True, text=True,
                                  env=self.env).stdout.startswith("scheduler is running"):
                    return self
                time.sleep(0.1)
            raise RuntimeError("cupsd did not start")
        except BaseException:
            self.__exit__(None, None, None)
            raise

    def __exit__(self, *exc):
        if self.cupsd:
            self.cupsd.send_signal(signal.SIGTERM)
            try:
                self.cupsd.wait(10)
            except subprocess.TimeoutExpired:
                self.cupsd.kill()
            self.cupsd = None
        shutil.rmtree(self.work, ignore_errors=True)
        return False

    def run(self, args):
        """The program's standard output; raises with its error output when it fails."""
        p = subprocess.run(args, capture_output=True, text=True, env=self.env)
        if p.returncode != 0:
            raise RuntimeError("%s failed (%d): %s" % (" ".join(args), p.returncode, p.stderr))
        return p.stdout

    def queue(self, name, ppd, out):
        """A queue described by ppd whose jobs are written to the file out."""
        self.run(["lpadmin", "-p", name, "-E", "-v", "file://" + out, "-P", ppd])
