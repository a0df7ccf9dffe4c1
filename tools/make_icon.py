#!/usr/bin/env python3
"""Draws the program's icon: a framed landscape picture, 32 x 32, 16 colours.

Writes res/nuvelto.ico. Run it again after changing the drawing.
"""
import struct
import sys
from pathlib import Path

# The standard 16-colour palette (as R, G, B).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, DARK_GREEN, GREY, GREEN, YELLOW, BLUE, CYAN, WHITE, SILVER = 0, 2, 8, 10, 11, 12, 14, 15, 7
TRANSPARENT = None


def draw():
    size = 32
    pixels = [[TRANSPARENT] * size for _ in range(size)]
    # Frame of a picture standing on the desktop, rows 3..28.
    for y in range(3, 29):
        for x in range(1, 31):
            edge = y in (3, 28) or x in (1, 30)
            inner_edge = y in (4, 27) or x in (2, 29)
            pixels[y][x] = BLACK if edge else (SILVER if inner_edge else None)
    for y in range(5, 27):
        for x in range(3, 29):
            pixels[y][x] = CYAN if y < 12 else BLUE if y < 16 else None
    # Sun.
    for y in range(6, 12):
        for x in range(21, 27):
            if (x - 23.5) ** 2 + (y - 8.5) ** 2 <= 7:
                pixels[y][x] = YELLOW
    # Two hills.
    for x in range(3, 29):
        top_far = int(14 + 4 * ((x - 10) / 9.0) ** 2)
        top_near = int(19 + 5 * ((x - 22) / 8.0) ** 2)
        for y in range(5, 27):
            if pixels[y][x] is None or y >= min(top_far, 26):
                pixels[y][x] = DARK_GREEN if y >= top_near else GREEN
    for y in range(5, 27):
        for x in range(3, 29):
            if pixels[y][x] is None:
                pixels[y][x] = BLUE
    # A shadow below the frame.
    for x in range(3, 32):
        pixels[29][x] = GREY
    for y in range(5, 30):
        pixels[y][31] = GREY
    return pixels


def encode(pixels):
    size = len(pixels)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b"".join(struct.pack("BBBB", b, g, r, 0) for r, g, b in PALETTE)
    xor_rows, and_rows = [], []
    for row in reversed(pixels):  # bottom-up
        nibbles = [0 if p is None else p for p in row]
        xor_rows.append(bytes((nibbles[i] << 4) | nibbles[i + 1] for i in range(0, size, 2)))
        bits = 0
        for p in row:
            bits = (bits << 1) | (1 if p is None else 0)
        and_rows.append(struct.pack(">I", bits))
    image = header + palette + b"".join(xor_rows) + b"".join(and_rows)
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(image), 22)
    return directory + image


def main():
    target = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "res" / "nuvelto.ico"
    target.write_bytes(encode(draw()))


if __name__ == "__main__":
    main()
