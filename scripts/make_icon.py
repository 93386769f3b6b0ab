#!/usr/bin/env python3
"""Draws the program's icon "RYXA" (a calendar page) at 16 and 32 pixels and writes it as an
.ico file with 32-bit pixels and alpha: app/resources/ryxa.ico. Run it again after changing it."""
import struct
import sys
from pathlib import Path


def page(size):
    """Rows of (r, g, b, a), top row first."""
    px = [[(0, 0, 0, 0)] * size for _ in range(size)]
    s = size / 32.0
    left, right = round(3 * s), size - round(3 * s)
    top, bottom = round(4 * s), size - round(3 * s)
    header = top + round(7 * s)
    radius = max(1, round(3 * s))
    for y in range(top, bottom):
        for x in range(left, right):
            # Rounded corners: leave out the pixels outside a quarter circle.
            cx = min(max(x, left + radius), right - 1 - radius)
            cy = min(max(y, top + radius), bottom - 1 - radius)
            if (x - cx) ** 2 + (y - cy) ** 2 > radius * radius:
                continue
            edge = x in (left, right - 1) or y in (top, bottom - 1)
            if edge:
                px[y][x] = (0, 84, 153, 255)
            elif y < header:
                px[y][x] = (0, 120, 215, 255)
            else:
                px[y][x] = (255, 255, 255, 255)
    # Day cells: a 4 x 3 grid of small squares, one of them the selected day.
    cell = max(1, round(3 * s))
    gap = max(1, round(2 * s))
    gx0 = left + round(4 * s)
    gy0 = header + round(3 * s)
    for row in range(3):
        for col in range(4):
            colour = (214, 40, 40, 255) if (row, col) == (1, 2) else (150, 150, 150, 255)
            for y in range(gy0 + row * (cell + gap), gy0 + row * (cell + gap) + cell):
                for x in range(gx0 + col * (cell + gap), gx0 + col * (cell + gap) + cell):
                    if left < x < right - 1 and header <= y < bottom - 1:
                        px[y][x] = colour
    # Two rings of the binding on the header.
    for rx in (left + round(7 * s), right - round(8 * s)):
        for y in range(top - round(2 * s), top + round(2 * s)):
            for x in range(rx, rx + max(1, round(2 * s))):
                px[y][x] = (60, 60, 60, 255)
    return px


def dib(px):
    size = len(px)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(struct.pack("BBBB", b, g, r, a) for row in reversed(px) for (r, g, b, a) in row)
    mask_row = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(px):
        bits = bytearray(mask_row)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + pixels + bytes(mask)


def main():
    images = [dib(page(n)) for n in (16, 32)]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for n, data in zip((16, 32), images):
        out += struct.pack("<BBBBHHII", n, n, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(images)
    target = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "app/resources/ryxa.ico"
    target.write_bytes(out)


if __name__ == "__main__":
    main()
