#!/usr/bin/env python3
"""Draws the program's icon "RYXA" (a calendar page) and the toolkit's stock icon 87 (a clock
face: the platform has no system icon library to take it from) at 16 and 32 pixels and writes
them as .ico files with 32-bit pixels and alpha: app/resources/ryxa.ico and
toolkit/resources/stock87.ico. Run it again after changing either.

    make_icon.py                      both, into the source tree
    make_icon.py OUT.ico              the program's icon only, into OUT.ico
    make_icon.py --stock 87 OUT.ico   the stock icon only, into OUT.ico"""
import math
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


def clock(size):
    """A round clock face at ten past ten: blue rim, white dial, twelve ticks, dark hands.
    Drawn at four times the size and averaged, so that the circle's edge is smooth."""
    k = 4
    n = size * k
    c = (n - 1) / 2.0
    r_out = n / 2.0 - 0.5 * k
    rim = max(1.5, size / 16.0) * k
    hi = [[(0, 0, 0, 0)] * n for _ in range(n)]

    def segment_distance(px_, py_, ax, ay, bx, by):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((px_ - ax) * dx + (py_ - ay) * dy) / (dx * dx + dy * dy)))
        return math.hypot(px_ - (ax + t * dx), py_ - (ay + t * dy))

    def hand(angle_deg, length, width):
        a = math.radians(angle_deg)
        return (c, c, c + math.sin(a) * length, c - math.cos(a) * length, width / 2.0)

    hands = [hand(300, r_out * 0.50, max(2.0, size / 10.0) * k), hand(60, r_out * 0.72, max(1.5, size / 14.0) * k)]
    ticks = []
    for i in range(12):
        a = math.radians(i * 30)
        inner = r_out - rim - (0.22 if i % 3 == 0 else 0.12) * r_out
        outer = r_out - rim - 0.04 * r_out
        ticks.append((c + math.sin(a) * inner, c - math.cos(a) * inner, c + math.sin(a) * outer,
                      c - math.cos(a) * outer, (0.9 if i % 3 == 0 else 0.6) * k * max(1.0, size / 24.0)))
    for y in range(n):
        for x in range(n):
            d = math.hypot(x - c, y - c)
            if d > r_out:
                continue
            if d > r_out - rim:
                hi[y][x] = (0, 84, 153, 255)
                continue
            colour = (255, 255, 255, 255)
            if any(segment_distance(x, y, *t[:4]) <= t[4] for t in ticks):
                colour = (90, 90, 90, 255)
            if any(segment_distance(x, y, *h[:4]) <= h[4] for h in hands):
                colour = (30, 30, 30, 255)
            if d <= max(1.2, size / 18.0) * k:
                colour = (214, 40, 40, 255)
            hi[y][x] = colour
    px = [[(0, 0, 0, 0)] * size for _ in range(size)]
    for y in range(size):
        for x in range(size):
            block = [hi[y * k + j][x * k + i] for j in range(k) for i in range(k)]
            alpha = sum(p[3] for p in block)
            if alpha == 0:
                continue
            # Colours weighted by coverage, stored straight (not premultiplied) as ICO wants.
            rgb = [round(sum(p[ch] * p[3] for p in block) / alpha) for ch in range(3)]
            px[y][x] = (rgb[0], rgb[1], rgb[2], round(alpha / (k * k)))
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


def ico(draw):
    images = [dib(draw(n)) for n in (16, 32)]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for n, data in zip((16, 32), images):
        out += struct.pack("<BBBBHHII", n, n, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(images)


def main():
    root = Path(__file__).resolve().parent.parent
    args = sys.argv[1:]
    if args[:2] == ["--stock", "87"]:
        target = Path(args[2]) if len(args) > 2 else root / "toolkit/resources/stock87.ico"
        target.write_bytes(ico(clock))
        return
    if args:
        Path(args[0]).write_bytes(ico(page))
        return
    (root / "app/resources/ryxa.ico").write_bytes(ico(page))
    (root / "toolkit/resources").mkdir(exist_ok=True)
    (root / "toolkit/resources/stock87.ico").write_bytes(ico(clock))


if __name__ == "__main__":
    main()
