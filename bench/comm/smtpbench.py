# The reference of the SMTP figure: Python's smtplib sends one message with the
# file attached. Usage: smtpbench.py HOST PORT FILE
import smtplib
import sys
from email.message import EmailMessage

host, port, path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
m = EmailMessage()
m["From"] = "a@example.test"
m["To"] = "b@example.test"
m["Subject"] = "bench"
m.set_content("Hello\n")
with open(path, "rb") as f:
    m.add_attachment(f.read(), maintype="application", subtype="octet-stream", filename="big.bin")
with smtplib.SMTP(host, port) as s:
    s.send_message(m)
