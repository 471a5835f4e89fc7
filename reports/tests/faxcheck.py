#!/usr/bin/python3
"""Faxes a report with qxreport to a scripted fake modem on a socat pseudo-terminal pair: efax
initializes it, asks its fax classes and dials; the modem answers BUSY. Checks the number dialled
follows the telephony location (country 86, area 21: 0086-21-55501234 dials 55501234, 021-5550
is dialled as it stands), that the busy line is reported with its number, and that a number of a
bad format never reaches the modem. Skipped (77) without socat or efax.
Usage: faxcheck.py QXREPORT WORKDIR"""
import os
import re
import shutil
import subprocess
import sys
import threading
import time

from reportchecks import check, failures, write_table

QXREPORT, WORK = sys.argv[1], sys.argv[2]
for tool in ("socat", "efax"):
    if not shutil.which(tool):
        print("SKIP: %s is not installed" % tool)
        sys.exit(77)
shutil.rmtree(WORK, ignore_errors=True)
os.makedirs(WORK)

write_table(os.path.join(WORK, "sales.dbf"), "CITY C(10)", [("C%d" % i,) for i in range(60)])
FORM = """object F: TForm
  object Sales: TQXTable
    DataSetType = 'BDE Server'
    DatabaseName = '%s'
    TableName = 'SALES'
    OpenMode = omAllAuto
  end
  object Rep: TVisualReport
    DataSet = Sales
    Detail = Detail0
    DisplayProgress = False
    object Detail0: TQXPageDetail
      Align = alNone
      Width = 793
      Height = 40
      object CityField: TQXRptField
        Left = 40
        Top = 2
        Width = 300
        Height = 30
        DataSet = Sales
        Datafield = 'CITY'
      end
    end
  end
end
""" % WORK
form = os.path.join(WORK, "fax.dfm")
with open(form, "w") as f:
    f.write(FORM)


class FakeModem:
    """The far end of the pair: OK to every command, the fax classes to AT+FCLASS=?, BUSY to a dial."""

    def __init__(self, device):
        self.fd = os.open(device, os.O_RDWR | os.O_NOCTTY)
        self.commands = []
        self.stop = False
        self.thread = threading.Thread(target=self.run, daemon=True)
        self.thread.start()

    def run(self):
        buf = b""
        while not self.stop:
            try:
                data = os.read(self.fd, 256)
            except OSError:
                time.sleep(0.05)
                continue
            buf += data
            while b"\r" in buf:
                line, buf = buf.split(b"\r", 1)
                cmd = line.strip().decode("latin-1")
                if not cmd:
                    continue
                self.commands.append(cmd)
                up = cmd.upper()
                if "+FCLASS=?" in up:
                    reply = "\r\n0,1,2\r\n\r\nOK\r\n"
                elif up.startswith("ATD"):
                    reply = "\r\nBUSY\r\n"
                else:
                    reply = "\r\nOK\r\n"
                os.write(self.fd, reply.encode())

    def dialled(self):
        return [c[3:].lstrip("T").lstrip("t") for c in self.commands if c.upper().startswith("ATD")]


a, b = os.path.join(WORK, "modem"), os.path.join(WORK, "line")
socat = subprocess.Popen(["socat", "pty,raw,echo=0,link=" + a, "pty,raw,echo=0,link=" + b])
try:
    for _ in range(500):
        if os.path.exists(a) and os.path.exists(b):
            break
        time.sleep(0.01)
    env = dict(os.environ, QX_COM5=b, QX_FAX_MODEM="5", QX_FAX_COUNTRY="86", QX_FAX_AREACODE="21")
    cases = [("0086-21-55501234", "55501234"), ("021-5550", "021-5550"), ("55501234", "55501234")]
    for number, expected in cases:
        modem = FakeModem(a)
        p = subprocess.run([QXREPORT, form, "--fax", number], env=env, capture_output=True, text=True, timeout=120)
        modem.stop = True
        os.close(modem.fd)
        check(p.returncode == 0, "qxreport --fax %s ran (%d): %s" % (number, p.returncode, p.stderr[-300:]))
        check("fax 0" in p.stdout, "the send answered 0 for %s" % number)
        check(modem.dialled() == [expected], "%s dialled as %s (%s)" % (number, expected, modem.dialled()))
        check(any(c.upper().startswith("AT+FCLASS") for c in modem.commands), "efax set the fax class")
        check("Called FaxNumber: %s" % number in p.stderr and "busy" in p.stderr,
              "the busy line reported for %s" % number)
    # A number of a bad format reaches no modem.
    modem = FakeModem(a)
    p = subprocess.run([QXREPORT, form, "--fax", "021--5550"], env=env, capture_output=True, text=True, timeout=120)
    time.sleep(0.2)
    modem.stop = True
    os.close(modem.fd)
    check(not modem.commands, "021--5550 was not dialled (%s)" % modem.commands)
finally:
    socat.terminate()
    socat.wait()

if failures:
    raise SystemExit("%d checks failed" % len(failures))
print("fax: checked")
