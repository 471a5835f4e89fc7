# A small POP3 server for the harness tests (RFC 1939: USER, PASS, STAT, LIST,
# RETR, TOP, DELE, QUIT) over the messages of a folder, one file each, sorted
# by name; deletions happen at QUIT. Usage: popserver.py PORT FOLDER USER PASSWORD
import os
import socketserver
import sys

port, folder, user, password = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]


class Handler(socketserver.StreamRequestHandler):
    def send(self, text):
        self.wfile.write(text.encode("latin-1") + b"\r\n")

    def handle(self):
        names = sorted(os.listdir(folder))
        msgs = [open(os.path.join(folder, n), "rb").read().decode("latin-1") for n in names]
        deleted, authed, given = set(), False, None
        self.send("+OK ready")
        for raw in self.rfile:
            parts = raw.decode("latin-1").rstrip("\r\n").split(" ")
            verb, args = parts[0].upper(), parts[1:]
            if verb == "USER":
                given = args[0] if args else ""
                self.send("+OK")
            elif verb == "PASS":
                authed = given == user and " ".join(args) == password
                self.send("+OK" if authed else "-ERR [AUTH] wrong password")
            elif verb == "QUIT":
                for i in deleted:
                    os.remove(os.path.join(folder, names[i]))
                self.send("+OK bye")
                return
            elif not authed:
                self.send("-ERR not now")
            elif verb == "STAT":
                self.send("+OK %d %d" % (len(msgs), sum(len(m) for m in msgs)))
            elif verb == "LIST":
                self.send("+OK")
                for i, m in enumerate(msgs):
                    self.send("%d %d" % (i + 1, len(m)))
                self.send(".")
            elif verb in ("RETR", "TOP") and args and 1 <= int(args[0]) <= len(msgs):
                m = msgs[int(args[0]) - 1]
                if verb == "TOP":
                    m = m.split("\r\n\r\n", 1)[0] + "\r\n"
                self.send("+OK")
                for line in m.split("\r\n")[:-1]:
                    self.send("." + line if line.startswith(".") else line)
                self.send(".")
            elif verb == "DELE" and args:
                deleted.add(int(args[0]) - 1)
                self.send("+OK")
            else:
                self.send("-ERR what")


socketserver.TCPServer.allow_reuse_address = True
with socketserver.TCPServer(("127.0.0.1", port), Handler) as server:
    server.serve_forever()
