#!/usr/bin/env python3
"""Draws the Velkaris icon and writes res/velkaris.ico.

The icon is our own artwork: a rounded tile in deep blue with a white display whose
screen holds a power symbol. Images, in this order: 8 bits per pixel at 48, 32, 24 and
16 pixels, then 32 bits per pixel at 128, 96, 80, 72, 64, 48, 32, 24 and 16 pixels.
Run it again only to change the picture; the build uses the committed file.
"""
import math
import struct
import sys

SIZES_8 = [48, 32, 24, 16]
SIZES_32 = [128, 96, 80, 72, 64, 48, 32, 24, 16]
SAMPLES = 4  # supersampling per axis


def rounded_box(px, py, cx, cy, hw, hh, r):
    """Signed distance to a rounded box centred at cx, cy (negative inside)."""
    qx, qy = abs(px - cx) - hw + r, abs(py - cy) - hh + r
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - r


def shade(u, v):
    """Colour (r, g, b, a) of the unit-square point u, v in 0..1."""
    tile = rounded_box(u, v, 0.5, 0.5, 0.47, 0.47, 0.16)
    if tile > 0:
        return (0, 0, 0, 0)
    top, bottom = (46, 125, 235), (18, 52, 140)
    col = [top[i] + (bottom[i] - top[i]) * v for i in range(3)]
    white = (255, 255, 255)
    # The display: a frame with a stand.
    frame = rounded_box(u, v, 0.5, 0.45, 0.31, 0.22, 0.05)
    screen = rounded_box(u, v, 0.5, 0.45, 0.25, 0.165, 0.02)
    stand = rounded_box(u, v, 0.5, 0.71, 0.035, 0.05, 0.0)
    foot = rounded_box(u, v, 0.5, 0.765, 0.13, 0.025, 0.02)
    if (frame <= 0 and screen > 0) or stand <= 0 or foot <= 0:
        return white + (255,)
    # The power symbol in the screen: an open ring and a bar.
    cx, cy = 0.5, 0.465
    d = math.hypot(u - cx, v - cy)
    angle = math.degrees(math.atan2(u - cx, -(v - cy)))
    ring = abs(d - 0.085) <= 0.02 and abs(angle) > 38
    bar = abs(u - cx) <= 0.02 and cy - 0.125 <= v <= cy - 0.01
    if ring or bar:
        return white + (255,)
    return (int(col[0]), int(col[1]), int(col[2]), 255)


def render(size):
    pixels = []
    for y in range(size):
        row = []
        for x in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    r, g, b, a = shade((x + (sx + 0.5) / SAMPLES) / size, (y + (sy + 0.5) / SAMPLES) / size)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = SAMPLES * SAMPLES
            a = acc[3] / n
            if a > 0:
                row.append((round(acc[0] / acc[3]), round(acc[1] / acc[3]), round(acc[2] / acc[3]), round(a)))
            else:
                row.append((0, 0, 0, 0))
        pixels.append(row)
    return pixels


def palette():
    """A 6x6x6 colour cube and a ramp of 40 greys: 256 entries."""
    pal = [(r * 51, g * 51, b * 51) for r in range(6) for g in range(6) for b in range(6)]
    pal += [(round(i * 255 / 39),) * 3 for i in range(40)]
    return pal


def nearest(pal, c):
    return min(range(len(pal)), key=lambda i: sum((pal[i][k] - c[k]) ** 2 for k in range(3)))


def row_bytes(bits, width):
    return ((bits * width + 31) // 32) * 4


def and_mask(pixels, size):
    out = b""
    for row in reversed(pixels):
        bits = bytearray(row_bytes(1, size))
        for x, p in enumerate(row):
            if p[3] < 128:
                bits[x // 8] |= 0x80 >> (x % 8)
        out += bytes(bits)
    return out


def image_8(size):
    pixels = render(size)
    pal = palette()
    cache = {}
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 8, 0, 0, 0, 0, 256, 0)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in pal)
    xor = b""
    for row in reversed(pixels):
        line = bytearray(row_bytes(8, size))
        for x, p in enumerate(row):
            if p[3] >= 128:
                key = p[:3]
                if key not in cache:
                    cache[key] = nearest(pal, key)
                line[x] = cache[key]
        xor += bytes(line)
    return header + table + xor + and_mask(pixels, size)


def image_32(size):
    pixels = render(size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    xor = b"".join(struct.pack("<BBBB", p[2], p[1], p[0], p[3]) for row in reversed(pixels) for p in row)
    return header + xor + and_mask(pixels, size)


def main(out_path):
    images = [(s, 8, image_8(s)) for s in SIZES_8] + [(s, 32, image_32(s)) for s in SIZES_32]
    offset = 6 + 16 * len(images)
    directory = struct.pack("<HHH", 0, 1, len(images))
    data = b""
    for size, bits, blob in images:
        dim = size if size < 256 else 0
        directory += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, bits, len(blob), offset + len(data))
        data += blob
    with open(out_path, "wb") as f:
        f.write(directory + data)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "res/velkaris.ico")
