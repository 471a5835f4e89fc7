"""Writes the image list program's bitmap and reads back the pictures it saved.

make FOLDER: STRIP.BMP, 24 x 8 pixels, 24 bits: a red, a green and a blue
square of 8 pixels side by side, the first with a fuchsia top-left pixel.
check FOLDER: one line per saved picture with its kind, size and the pixels
that show what the program did (bitmaps of 24 bits and of one bit)."""
import struct
import sys


def write_bmp(path, width, height, pixel):
    row = (width * 3 + 3) & ~3
    data = bytearray()
    for y in range(height - 1, -1, -1):
        line = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            line += bytes((b, g, r))
        data += line + bytes(row - len(line))
    header = struct.pack('<2sIHHI', b'BM', 54 + len(data), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, 'wb') as f:
        f.write(header + info + data)


def strip(x, y):
    if x == 0 and y == 0:
        return (255, 0, 255)
    return [(255, 0, 0), (0, 255, 0), (0, 0, 255)][x // 8]


def read_bmp(path):
    with open(path, 'rb') as f:
        b = f.read()
    assert b[:2] == b'BM'
    offset = struct.unpack_from('<I', b, 10)[0]
    width, height, _, bits = struct.unpack_from('<iiHH', b, 18)
    step = bits // 8
    row = (width * step + 3) & ~3 if bits >= 8 else ((width + 31) // 32) * 4
    flip = height > 0
    height = abs(height)

    def at(x, y):
        yy = height - 1 - y if flip else y
        if bits == 1:
            # Two colours from the palette after the 40-byte header.
            index = (b[offset + yy * row + x // 8] >> (7 - x % 8)) & 1
            palette = 14 + 40 + 4 * index
            return (b[palette + 2], b[palette + 1], b[palette])
        p = offset + yy * row + x * step
        px = b[p:p + step]
        return (px[2], px[1], px[0]) + ((px[3],) if step == 4 else ())
    return width, height, at


def read_ico(path):
    """Kind, count, size and the colour of the middle pixel of the first image
    (a 32-bit image stored bottom up)."""
    with open(path, 'rb') as f:
        b = f.read()
    reserved, kind, count = struct.unpack_from('<HHH', b, 0)
    width, height = b[6] or 256, b[7] or 256
    size, offset = struct.unpack_from('<II', b, 14)
    if b[offset:offset + 4] == b'\x89PNG':
        return kind, count, width, height, 'png'
    header, bits = struct.unpack_from('<I', b, offset)[0], struct.unpack_from('<H', b, offset + 14)[0]
    x, y = width // 2, height // 2
    p = offset + header + (height - 1 - y) * width * 4 + x * 4
    return kind, count, width, height, bits, (b[p + 2], b[p + 1], b[p])


def main():
    folder = sys.argv[2]
    if sys.argv[1] == 'make':
        write_bmp(folder + '/STRIP.BMP', 24, 8, strip)
        return
    w, h, at = read_bmp(folder + '/BLUE.BMP')
    print('BLUE.BMP', w, h, at(4, 4)[:3], at(7, 7)[:3])
    w, h, at = read_bmp(folder + '/MASKED.BMP')
    print('MASKED.BMP', w, h, 'corner', at(0, 0)[:3], 'middle', at(4, 4)[:3])
    print('GREEN.ICO', *read_ico(folder + '/GREEN.ICO'))
    # The list's image bitmap (transparent pixels black) and its one-bit mask.
    w, h, at = read_bmp(folder + '/IMAGES.BMP')
    print('IMAGES.BMP', w, h, at(0, 0)[:3], at(4, 4)[:3], at(12, 4)[:3], at(20, 4)[:3])
    bits = struct.unpack_from('<H', open(folder + '/MASK.BMP', 'rb').read(), 28)[0]
    w, h, at = read_bmp(folder + '/MASK.BMP')
    print('MASK.BMP', w, h, bits, at(0, 0), at(4, 4), at(20, 7))


main()
