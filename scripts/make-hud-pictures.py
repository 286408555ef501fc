#!/usr/bin/env python3
"""Makes the in-flight screen's pictures in content/ui/hud/ (plain Python, no
image library): the radar disc with its range ring and heading mark, the blip
disc (white, tinted by the mark's colour), the aircraft mark at the radar's
centre, the drag pad's inner ring, the stall light and the view button's eye.

    python3 scripts/make-hud-pictures.py
"""
import math
import os
import struct
import zlib

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
OUT = os.path.join(ROOT, "content", "ui", "hud")


def write_png(path, w, h, pixel):
    """pixel(x, y) -> (r, g, b, a) in 0..255; y = 0 is the top row."""
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for x in range(w):
            rows.extend(bytes(max(0, min(255, int(round(c)))) for c in pixel(x + 0.5, y + 0.5)))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def coverage(d, edge):
    """1 inside (d < edge), 0 outside, over one pixel of anti-aliasing."""
    return max(0.0, min(1.0, edge - d + 0.5))


def band(d, inner, outer):
    return min(coverage(d, outer), 1.0 - coverage(d, inner))


def radar(x, y, size=256):
    c = size / 2
    d = math.hypot(x - c, y - c)
    r = c - 2
    a = coverage(d, r) * 150
    col = (14, 26, 34)
    rim = band(d, r - 5, r)
    ring = band(d, r / 2 - 1.2, r / 2 + 1.2) * 0.6
    cross = (coverage(abs(x - c), 0.9) + coverage(abs(y - c), 0.9)) * 0.25 * coverage(d, r - 5)
    line = max(rim, ring, min(cross, 1))
    if line > 0:
        mix = line
        col = tuple(col[i] * (1 - mix) + (150, 220, 200)[i] * mix for i in range(3))
        a = max(a, 230 * line)
    return (*col, a)


def disc(x, y, size=64):
    c = size / 2
    d = math.hypot(x - c, y - c)
    edge = band(d, c - 6, c - 1)
    inside = coverage(d, c - 1)
    shade = 255 - 40 * edge
    return (shade, shade, shade, 255 * inside)


def plane_mark(x, y, size=64):
    # An arrowhead pointing up: the aircraft at the disc's centre, nose ahead.
    c = size / 2
    u, v = (x - c) / c, (c - y) / c
    inside = v < 0.8 and v > -0.6 and abs(u) < (0.8 - v) * 0.45 and not (v < -0.2 and abs(u) < (-0.2 - v) * 1.2)
    return (255, 236, 120, 255 if inside else 0)


def ring(x, y, size=128):
    c = size / 2
    d = math.hypot(x - c, y - c)
    return (255, 255, 255, 255 * band(d, c - 12, c - 2) + 60 * coverage(d, c - 12))


def stall(x, y, w=200, h=56):
    rx, ry = w / 2 - 2, h / 2 - 2
    dx, dy = abs(x - w / 2) - (rx - ry), abs(y - h / 2)
    d = math.hypot(max(dx, 0), dy) if dx > 0 else dy
    a = coverage(d, ry)
    return (214, 40, 32, 235 * a)


def eye(x, y, size=96):
    c = size / 2
    u, v = (x - c) / c, (y - c) / c
    lens = (abs(v) < 0.55 * (1 - u * u)) and abs(u) < 1
    d = math.hypot(u, v)
    pupil = d < 0.22
    if pupil:
        return (30, 34, 44, 255)
    return (255, 255, 255, 235 if lens else 0)


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "radar.png"), 256, 256, radar)
    write_png(os.path.join(OUT, "blip.png"), 64, 64, disc)
    write_png(os.path.join(OUT, "plane_mark.png"), 64, 64, plane_mark)
    write_png(os.path.join(OUT, "pad_ring.png"), 128, 128, ring)
    write_png(os.path.join(OUT, "stall.png"), 200, 56, stall)
    write_png(os.path.join(OUT, "view.png"), 96, 96, eye)


if __name__ == "__main__":
    main()
