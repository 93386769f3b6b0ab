#!/usr/bin/env python3
"""Draws the program's icons and writes them as .ico files with 32-bit pixels and alpha:
  app/resources/ryxa.ico            the program's icon "RYXA" (a calendar page), 16 and 32 pixels
  toolkit/resources/stock87.ico     the toolkit's stock icon 87 (a clock face: the platform has no
                                    system icon library to take it from), 16 and 32 pixels
  elements/resources/hint_*.ico     the tooltips' icons, one 16-pixel image each (1150 bytes):
                                    information, warning, shield, error and question
and the program's icon as PNG files for the desktop's icon theme, which an install puts in place:
  app/resources/icons/gdipcalendar-N.png   N = 16, 24, 32, 48, 64, 128, 256
Run it again after changing any of them.

    make_icon.py                      all of them, into the source tree
    make_icon.py OUT.ico              the program's icon only, into OUT.ico
    make_icon.py --stock 87 OUT.ico   the stock icon only, into OUT.ico
    make_icon.py --hint NAME OUT.ico  one tooltip icon (NAME: information, warning, ...), into OUT.ico"""
import math
import struct
import sys
import zlib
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


# ---- The tooltips' icons -------------------------------------------------------------------------
# Each is a stack of shapes in a 16 x 16 box (coordinates in pixels, y down); a later shape
# covers an earlier one. Every pixel is sampled 8 x 8 times, so edges get partial alpha.

def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r_in, r_out):
    return lambda x, y: r_in * r_in <= (x - cx) ** 2 + (y - cy) ** 2 <= r_out * r_out


def box(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def rounded_box(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def polygon(points):
    def inside(x, y):
        hit = False
        for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                hit = not hit
        return hit
    return inside


def bar(ax, ay, bx, by, half_width):
    """A stroke from a to b with round ends."""
    def inside(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        return (x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2 <= half_width ** 2
    return inside


def arc(cx, cy, r, half_width, start, end):
    """A stroke along the circle from angle start to end (degrees, clockwise from 3 o'clock)."""
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        a = math.degrees(math.atan2(y - cy, x - cx)) % 360
        return abs(d - r) <= half_width and (start <= a <= end or start <= a + 360 <= end)
    return inside


def both(a, b):
    return lambda x, y: a(x, y) and b(x, y)


def render(layers, size=16, samples=8):
    px = [[(0, 0, 0, 0)] * size for _ in range(size)]
    for py in range(size):
        for qx in range(size):
            r = g = b = a = 0.0
            for sy in range(samples):
                for sx in range(samples):
                    x, y = qx + (sx + 0.5) / samples, py + (sy + 0.5) / samples
                    for inside, colour in reversed(layers):
                        if inside(x, y):
                            r, g, b, a = r + colour[0], g + colour[1], b + colour[2], a + 1
                            break
            n = samples * samples
            if a:
                px[py][qx] = (round(r / a), round(g / a), round(b / a), round(255 * a / n))
    return px


BLUE, DARK_BLUE, WHITE, GREY = (0, 102, 204), (0, 62, 140), (255, 255, 255), (120, 120, 120)
YELLOW, DARK_YELLOW, BLACK = (255, 204, 0), (170, 120, 0), (0, 0, 0)
RED, DARK_RED = (214, 40, 40), (140, 20, 20)


def information():
    """A blue letter i in a white speech bubble."""
    bubble = lambda x, y: rounded_box(0.5, 0.5, 15.5, 12, 3.5)(x, y) or polygon([(3, 11), (3.5, 15.5), (8, 11)])(x, y)
    inner = lambda x, y: rounded_box(1.5, 1.5, 14.5, 11, 2.5)(x, y) or polygon([(4, 10.5), (4.4, 13.8), (7.2, 10.5)])(x, y)
    return render([(bubble, GREY), (inner, WHITE), (disc(8, 3.6, 1.3), BLUE), (box(6.9, 5.6, 9.1, 9.8), BLUE)])


def warning():
    """A black exclamation mark in a yellow triangle."""
    outer = polygon([(8, 0.3), (15.8, 15.2), (0.2, 15.2)])
    inner = polygon([(8, 2.4), (14.3, 14.3), (1.7, 14.3)])
    return render([(outer, DARK_YELLOW), (inner, YELLOW), (bar(8, 6, 8, 10, 1.05), BLACK), (disc(8, 12.6, 1.1), BLACK)])


def shield():
    """A shield quartered in blue and yellow."""
    outline = [(1, 1), (15, 1), (15, 7), (13.5, 11.5), (8, 15.6), (2.5, 11.5), (1, 7)]
    inner_outline = [(2, 2), (14, 2), (14, 7), (12.6, 10.9), (8, 14.3), (3.4, 10.9), (2, 7)]
    inner = polygon(inner_outline)
    quarter = lambda left, top: both(inner, box(0 if left else 8, 0 if top else 7.5, 8 if left else 16, 7.5 if top else 16))
    return render([(polygon(outline), DARK_BLUE), (quarter(True, True), BLUE), (quarter(False, True), YELLOW),
                   (quarter(True, False), YELLOW), (quarter(False, False), BLUE)])


def error():
    """A white cross on a red disc."""
    return render([(disc(8, 8, 7.8), DARK_RED), (disc(8, 8, 6.8), RED), (bar(5, 5, 11, 11, 1.1), WHITE),
                   (bar(11, 5, 5, 11, 1.1), WHITE)])


def question():
    """A white question mark on a blue disc."""
    return render([(disc(8, 8, 7.8), DARK_BLUE), (disc(8, 8, 6.8), BLUE), (arc(8, 5.8, 2.4, 0.95, 180, 405), WHITE),
                   (bar(9.7, 7.5, 8, 9.2, 0.95), WHITE), (disc(8, 12.2, 1.05), WHITE)])


def icon_file(images):
    """An .ico file of (size, pixels) images."""
    dibs = [dib(px) for _, px in images]
    out = struct.pack("<HHH", 0, 1, len(dibs))
    offset = 6 + 16 * len(dibs)
    for (n, _), data in zip(images, dibs):
        out += struct.pack("<BBBBHHII", n, n, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(dibs)


THEME_SIZES = (16, 24, 32, 48, 64, 128, 256)


def png(px):
    """The picture as a PNG file: 8-bit RGBA, no interlace."""
    size = len(px)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    raw = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in px)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


HINT_ICONS = {"information": information, "warning": warning, "shield": shield, "error": error,
              "question": question}


def main():
    root = Path(__file__).resolve().parent.parent
    args = sys.argv[1:]
    if args[:2] == ["--stock", "87"]:
        target = Path(args[2]) if len(args) > 2 else root / "toolkit/resources/stock87.ico"
        target.write_bytes(ico(clock))
        return
    if args[:1] == ["--hint"] and len(args) > 1 and args[1] in HINT_ICONS:
        target = Path(args[2]) if len(args) > 2 else root / f"elements/resources/hint_{args[1]}.ico"
        target.write_bytes(icon_file([(16, HINT_ICONS[args[1]]())]))
        return
    if args:
        Path(args[0]).write_bytes(ico(page))
        return
    (root / "app/resources/ryxa.ico").write_bytes(ico(page))
    (root / "app/resources/icons").mkdir(exist_ok=True)
    for n in THEME_SIZES:
        (root / f"app/resources/icons/gdipcalendar-{n}.png").write_bytes(png(page(n)))
    (root / "toolkit/resources").mkdir(exist_ok=True)
    (root / "toolkit/resources/stock87.ico").write_bytes(ico(clock))
    (root / "elements/resources").mkdir(exist_ok=True)
    for name, draw in HINT_ICONS.items():
        (root / f"elements/resources/hint_{name}.ico").write_bytes(icon_file([(16, draw())]))


if __name__ == "__main__":
    main()
