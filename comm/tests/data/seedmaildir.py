# Seeds a maildir for the POP3 server of the communication tests with messages
# built by Python's email package: a plain one, one with a non-ASCII subject and
# one with a binary attachment. Usage: seedmaildir.py MAILDIR
import os
import sys
from email.message import EmailMessage

folder = sys.argv[1]
messages = []
m = EmailMessage()
m["From"] = "Sender <sender@example.org>"
m["To"] = "quorvex@example.org"
m["Subject"] = "Plain test"
m.set_content("First line\nSecond line\n")
messages.append(m)
m = EmailMessage()
m["From"] = "sender@example.org"
m["To"] = "quorvex@example.org"
m["Subject"] = "Grüße aus Köln"
m.set_content("Text mit Umlauten: äöü\n")
messages.append(m)
m = EmailMessage()
m["From"] = "sender@example.org"
m["To"] = "quorvex@example.org"
m["Subject"] = "With attachment"
m.set_content("See the file.\n")
m.add_attachment(bytes(range(256)) * 3 + b"\x00\r\n.\r\n", maintype="application", subtype="octet-stream",
                 filename="data.bin")
messages.append(m)
for i, m in enumerate(messages):
    with open(os.path.join(folder, "new", "1700000000.%d.seed" % i), "wb") as f:
        f.write(bytes(m))
