#!/usr/bin/env python3
"""Turns one of the programs' 16-colour BMP icons into a PNG for the desktop's icon theme:
bright magenta, the icons' transparent colour, becomes transparent, and every pixel is repeated
SCALE times each way, so the picture stays as sharp as the program's own.

    icon_png.py IN.bmp OUT.png [SCALE]
"""
import struct
import sys
import zlib

CLEAR = (0xFF, 0x00, 0xFF)


def read_bmp(path):
    data = open(path, 'rb').read()
    offset, = struct.unpack_from('<I', data, 10)
    _, w, h, _, bits = struct.unpack_from('<IiiHH', data, 14)
    if bits != 4:
        sys.exit(f'{path}: a 16-colour BMP was expected')
    palette = [(data[54 + 4 * i + 2], data[54 + 4 * i + 1], data[54 + 4 * i]) for i in range(16)]
    row_bytes = ((w + 1) // 2 + 3) & ~3
    rows = []
    for y in range(abs(h)):
        start = offset + (abs(h) - 1 - y if h > 0 else y) * row_bytes
        row = []
        for x in range(w):
            byte = data[start + x // 2]
            row.append(palette[byte >> 4 if x % 2 == 0 else byte & 15])
        rows.append(row)
    return w, abs(h), rows


def write_png(path, w, h, rows, scale):
    raw = bytearray()
    for row in rows:
        line = bytearray(b'\0')   # filter: none
        for rgb in row:
            pixel = bytes(rgb) + (b'\0' if rgb == CLEAR else b'\xff')
            line += pixel * scale
        raw += bytes(line) * scale

    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))

    header = struct.pack('>IIBBBBB', w * scale, h * scale, 8, 6, 0, 0, 0)   # 8-bit RGBA
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) +
                chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b''))


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    scale = int(sys.argv[3]) if len(sys.argv) == 4 else 1
    w, h, rows = read_bmp(sys.argv[1])
    write_png(sys.argv[2], w, h, rows, scale)


if __name__ == '__main__':
    main()
