#!/usr/bin/python3
"""The far end of a serial line in the serial port tests (pyserial).

serialpeer.py DEVICE BAUD write HEX [PAUSE_MS HEX]...   writes the pieces, pausing between them
serialpeer.py DEVICE BAUD read N                         prints the first N bytes that arrive, in hex
serialpeer.py DEVICE BAUD sendlines PAUSE_MS HEX...     line transfer, sending side: the lines in hex
                                                          ("-" for an empty one), PAUSE_MS between lines and before the end
serialpeer.py DEVICE BAUD getlines                       line transfer, receiving side: prints each line in hex
"""
import sys
import time

import serial

REQ = b"\x01\x02\x03QX SEND TSTRINGS\x04\x05\x06"
ANS = b"\x01\x02\x03QX RECEIVE TSTRINGS\x04\x05\x06"
BEGIN = b"\x01\x02\x03BEGIN SEND\x04\x05\x06"
ACK = b"\x01OK\x02"


def wait_for(port, text, seconds):
    got = b""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        b = port.read(1)
        if b:
            got += b
            if got.endswith(text):
                return True
    return False


def main():
    dev, baud, mode = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    port = serial.Serial(dev, baud, timeout=0.05)
    print("ready", flush=True)
    if mode == "write":
        pieces = sys.argv[4:]
        for i, piece in enumerate(pieces):
            if i % 2:
                time.sleep(int(piece) / 1000.0)
            else:
                port.write(bytes.fromhex(piece))
                port.flush()
    elif mode == "read":
        n = int(sys.argv[4])
        got = b""
        end = time.monotonic() + 20
        while len(got) < n and time.monotonic() < end:
            got += port.read(n - len(got))
        print(got.hex(), flush=True)
    elif mode == "sendlines":
        pause = int(sys.argv[4])
        lines = [b"" if l == "-" else bytes.fromhex(l) for l in sys.argv[5:]]
        while True:
            port.write(REQ)
            if wait_for(port, ANS, 0.5):
                break
        port.write(BEGIN)
        for i, line in enumerate(lines):
            if i:
                time.sleep(pause / 1000.0)
            port.write(line + b"\x00")
            if not wait_for(port, ACK, 2):
                break
        time.sleep(pause / 1000.0)
        port.write(b"\x1b\x1b\x1b")
        port.flush()
    elif mode == "getlines":
        if not wait_for(port, REQ, 20):
            sys.exit(1)
        port.write(ANS)
        if not wait_for(port, BEGIN, 5):
            sys.exit(1)
        line, esc = b"", 0
        while True:
            b = port.read(1)
            if not b:
                continue
            if b == b"\x00":
                print(line.hex() or "-", flush=True)
                line, esc = b"", 0
                port.write(ACK)
            elif b == b"\x1b":
                esc += 1
                if esc > 2:
                    break
            else:
                esc = 0
                line += b
        print("end", flush=True)
    time.sleep(0.2)


main()
