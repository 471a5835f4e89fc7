# The reference of the POP3 figure: Python's poplib moves to TLS with STLS (the
# trust store as SSL_CERT_FILE names it), fetches every message of the server and
# writes each to a file. Usage: popbench.py HOST PORT USER PASSWORD DIR
import os
import poplib
import ssl
import sys

host, port, user, password, folder = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5]
p = poplib.POP3(host, port)
p.stls(ssl.create_default_context(cafile=os.environ.get("SSL_CERT_FILE")))
p.user(user)
p.pass_(password)
count, _ = p.stat()
for i in range(1, count + 1):
    _, lines, _ = p.retr(i)
    with open(os.path.join(folder, "%d.eml" % i), "wb") as f:
        f.write(b"\r\n".join(lines) + b"\r\n")
p.quit()
