#!/usr/bin/env python3
"""Draws the programs' pictures as 16-colour BMP files (the standard VGA palette).

Run once; the BMP files are committed beside the programs' resources. Icons use bright
magenta (index 13) for the transparent parts.
"""
import os
import struct
import sys

PALETTE = [0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
           0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF]
BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER = range(8)
GREY, RED, LIME, YELLOW, BLUE, MAGENTA, CYAN, WHITE = range(8, 16)
CLEAR = MAGENTA

# A 5x7 block font for the few words the pictures carry.
FONT = {
    'A': ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    'B': ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    'D': ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    'E': ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    'H': ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    'P': ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    'I': ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    'K': ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    'L': ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    'M': ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    'N': ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    'O': ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    'R': ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    'S': ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    'T': ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    'U': ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    'V': ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    '?': ["01110", "10001", "00001", "00010", "00100", "00000", "00100"],
    '4': ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    ' ': ["00000"] * 7,
}


class Picture:
    def __init__(self, w, h, fill):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.set(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        for x in range(x0, x1):
            self.set(x, y0, c)
            self.set(x, y1 - 1, c)
        for y in range(y0, y1):
            self.set(x0, y, c)
            self.set(x1 - 1, y, c)

    def line(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            self.set(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)

    def text(self, x, y, s, c, scale=1):
        for ch in s:
            glyph = FONT[ch]
            for gy, row in enumerate(glyph):
                for gx, bit in enumerate(row):
                    if bit == '1':
                        self.rect(x + gx * scale, y + gy * scale, x + (gx + 1) * scale,
                                  y + (gy + 1) * scale, c)
            x += 6 * scale

    def save(self, path):
        row_bytes = ((self.w + 1) // 2 + 3) & ~3
        data = bytearray()
        for y in range(self.h - 1, -1, -1):       # bottom-up
            row = self.px[y]
            line = bytearray()
            for x in range(0, self.w, 2):
                hi = row[x]
                lo = row[x + 1] if x + 1 < self.w else 0
                line.append((hi << 4) | lo)
            line.extend(b'\0' * (row_bytes - len(line)))
            data += line
        palette = b''.join(struct.pack('<BBBB', c & 0xFF, (c >> 8) & 0xFF, c >> 16, 0)
                           for c in PALETTE)
        offset = 14 + 40 + len(palette)
        header = struct.pack('<2sIHHI', b'BM', offset + len(data), 0, 0, offset)
        info = struct.pack('<IiiHHIIiiII', 40, self.w, self.h, 1, 4, 0, len(data), 2835, 2835,
                           16, 16)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'wb') as f:
            f.write(header + info + palette + data)


def dictionary_icon():
    """An open book: an A on the left page, a Chinese character on the right."""
    p = Picture(32, 32, CLEAR)
    p.rect(2, 6, 30, 28, NAVY)               # cover
    p.rect(4, 5, 15, 26, WHITE)              # left page
    p.rect(17, 5, 28, 26, WHITE)             # right page
    p.frame(4, 5, 15, 26, GREY)
    p.frame(17, 5, 28, 26, GREY)
    p.rect(15, 5, 17, 28, BLUE)              # spine
    p.text(7, 10, 'A', RED)
    # 中: a box with a stroke through it
    p.frame(19, 11, 26, 17, BLACK)
    p.line(22, 8, 22, 23, BLACK)
    for y in (29, 30):
        p.line(4, y, 27, y, GREY)
    return p


def setup_icon():
    """A floppy disk with a green arrow going into it."""
    p = Picture(32, 32, CLEAR)
    p.rect(4, 4, 28, 29, NAVY)
    p.rect(9, 4, 23, 12, SILVER)             # shutter
    p.rect(18, 5, 21, 11, NAVY)
    p.rect(7, 16, 25, 28, WHITE)             # label
    for y in (19, 22, 25):
        p.line(9, y, 22, y, GREY)
    p.frame(4, 4, 28, 29, BLACK)
    # arrow
    p.rect(26, 14, 30, 20, LIME)
    for i in range(6):
        p.line(26 - i, 11 + i, 26 - i, 22 - i, LIME)
    return p


def progman_icon():
    """Program Manager: a window with a caption, holding four program icons."""
    p = Picture(32, 32, CLEAR)
    p.rect(2, 4, 30, 28, WHITE)
    p.rect(2, 4, 30, 9, NAVY)                # caption
    p.rect(4, 5, 7, 8, SILVER)               # its control-menu box
    p.frame(2, 4, 30, 28, BLACK)
    for x, y, c in ((6, 12, RED), (18, 12, GREEN), (6, 20, OLIVE), (18, 20, PURPLE)):
        p.rect(x, y, x + 8, y + 6, c)
        p.frame(x, y, x + 8, y + 6, BLACK)
    return p


def shell_icon():
    """The Chinese shell: a red seal with a white 中 and a white V below it."""
    p = Picture(32, 32, CLEAR)
    p.rect(3, 3, 29, 29, MAROON)
    p.rect(5, 5, 27, 27, RED)
    p.frame(3, 3, 29, 29, BLACK)
    p.frame(9, 8, 23, 17, WHITE)             # 中: a box with a stroke through it
    p.frame(10, 9, 22, 16, WHITE)
    p.rect(15, 6, 17, 21, WHITE)
    p.text(14, 19, 'V', YELLOW)
    return p


def write_icon():
    """Write: a page of text with a fountain pen across its corner."""
    p = Picture(32, 32, CLEAR)
    p.rect(5, 2, 25, 30, WHITE)              # the page
    p.frame(5, 2, 25, 30, BLACK)
    for y in (7, 10, 13, 16, 19, 22, 25):
        p.line(8, y, 21 if y % 2 else 17, y, NAVY)
    for i in range(4):                       # the pen: a barrel from the lower right ...
        p.line(30 - i, 12 + i, 19 - i, 23 + i, MAROON if i in (1, 2) else BLACK)
    p.line(18, 25, 15, 28, BLACK)            # ... and its nib
    p.line(17, 25, 15, 27, YELLOW)
    return p


def help_icon():
    """Windows Help: a closed book with a question mark on its cover."""
    p = Picture(32, 32, CLEAR)
    p.rect(6, 3, 27, 29, TEAL)               # the cover
    p.rect(6, 3, 9, 29, NAVY)                # the spine
    p.rect(9, 27, 27, 29, WHITE)             # the pages' edge
    p.frame(6, 3, 27, 29, BLACK)
    p.text(12, 8, '?', YELLOW, 2)
    return p


def backdrop_tile():
    """200x120: teal with raised diamonds, seamless when tiled."""
    p = Picture(200, 120, TEAL)
    for cy in (30, 90):
        for cx in (25 + (0 if cy == 30 else 50), 125 + (0 if cy == 30 else 50)):
            cx %= 200
            for r in range(0, 18):
                c = CYAN if r < 3 else (SILVER if r > 14 else TEAL)
                for dx in range(-r, r + 1):
                    dy = r - abs(dx)
                    for sy in (dy, -dy):
                        p.set((cx + dx) % 200, (cy + sy) % 120, c if r >= 14 or r < 3 else GREY if r % 4 == 0 else TEAL)
    for x in range(0, 200, 4):
        p.set(x, 0, CYAN)
        p.set(x + 2, 60, CYAN)
    return p


def setup_logo():
    """231x90: the product banner at the top of the Setup window."""
    p = Picture(231, 90, WHITE)
    p.rect(0, 0, 231, 56, NAVY)
    p.rect(0, 56, 231, 60, BLUE)
    p.text(12, 11, 'KORIMO 4', WHITE, 4)
    p.text(12, 66, 'VELMORA SHELL', NAVY, 2)
    p.text(172, 70, 'SETUP', RED, 1)
    p.frame(0, 0, 231, 90, GREY)
    return p


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..')
    dictionary_icon().save(os.path.join(root, 'dictionary/app/pictures/tvicon.bmp'))
    setup_icon().save(os.path.join(root, 'installer/pictures/ksetup.bmp'))
    progman_icon().save(os.path.join(root, 'platform/programs/progman/pictures/progman.bmp'))
    backdrop_tile().save(os.path.join(root, 'installer/pictures/tile.bmp'))
    setup_logo().save(os.path.join(root, 'installer/pictures/logo.bmp'))
    shell_icon().save(os.path.join(root, 'platform/programs/hanshell/pictures/hanshell.bmp'))
    write_icon().save(os.path.join(root, 'platform/shell/pictures/write.bmp'))
    help_icon().save(os.path.join(root, 'platform/shell/pictures/winhelp.bmp'))


if __name__ == '__main__':
    main()
