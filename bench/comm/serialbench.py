# The serial figure's two ends over a pty pair (python3-serial).
#   serialbench.py read DEVICE N           reads N bytes, prints the seconds from the first byte
#   serialbench.py send DEVICE N           sends N bytes, prints the seconds it took
import sys
import time

import serial

mode, device, n = sys.argv[1], sys.argv[2], int(sys.argv[3])
port = serial.Serial(device, 115200, timeout=10)
if mode == "read":
    got = bytearray()
    start = None
    while len(got) < n:
        b = port.read(min(65536, max(1, port.in_waiting)))
        if not b:
            break
        if start is None:
            start = time.monotonic()
        got += b
    print("%d %.3f" % (len(got), time.monotonic() - (start or time.monotonic())))
else:
    data = bytes(i & 0xFF for i in range(n))
    start = time.monotonic()
    port.write(data)
    port.flush()
    print("%.3f" % (time.monotonic() - start))
