# Writes a message built by Python's email package to argv[1]: multipart/mixed
# holding a multipart/alternative (plain text in quoted-printable with soft
# breaks, and HTML), and base64 attachments of 0 to 5 bytes and of 3000,
# 3001, 3002 bytes; prints "name size sha256" per attachment.
import email.policy
import hashlib
import sys
from email.message import EmailMessage

msg = EmailMessage(policy=email.policy.SMTP)
msg["From"] = "a@example.test"
msg["To"] = "b@example.test"
msg["Subject"] = "parts"
text = "Gr\u00fc\u00dfe aus dem Lager\n" + "long line " * 20 + "\n= sign and tab\tend\n"
msg.set_content(text, subtype="plain", charset="utf-8", cte="quoted-printable")
msg.add_alternative("<p>html</p>\n", subtype="html")
for n in (0, 1, 2, 3, 4, 5, 3000, 3001, 3002):
    data = bytes((i * 7 + n) % 256 for i in range(n))
    msg.add_attachment(data, maintype="application", subtype="octet-stream", filename="f%d.bin" % n)
    print("f%d.bin %d %s" % (n, n, hashlib.sha256(data).hexdigest()))
open(sys.argv[1], "wb").write(msg.as_bytes())
