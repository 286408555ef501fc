"""Side-by-side pictures and contact sheets from PNG files, with the standard library only.

Reads 8-bit RGB or RGBA PNGs (not interlaced: what windhop --screenshot writes), writes RGB.
"""
import struct
import zlib


def read(path):
    """(width, height, rows): rows of bytes, 3 per pixel."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s: not a PNG file" % path)
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError("%s: only 8-bit RGB or RGBA, not interlaced" % path)
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prev = line
        if channels == 4:
            line = bytearray(v for k, v in enumerate(line) if k % 4 != 3)
        rows.append(bytes(line))
    return width, height, rows


def write(path, width, height, rows):
    raw = b"".join(b"\x00" + r for r in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def half(picture):
    """Half the size, each pixel the mean of four."""
    w, h, rows = picture
    out = []
    for y in range(0, h - 1, 2):
        a, b = rows[y], rows[y + 1]
        line = bytearray()
        for x in range(0, w - 1, 2):
            for c in range(3):
                i, j = x * 3 + c, (x + 1) * 3 + c
                line.append((a[i] + a[j] + b[i] + b[j] + 2) // 4)
        out.append(bytes(line))
    return w // 2, h // 2, out


def grid(pictures, columns, gap=8, background=(32, 32, 36)):
    """Pictures of one size in rows of `columns`, `gap` pixels apart."""
    w, h = pictures[0][0], pictures[0][1]
    count_rows = (len(pictures) + columns - 1) // columns
    width, height = columns * w + (columns + 1) * gap, count_rows * h + (count_rows + 1) * gap
    fill = bytes(background) * width
    out = [bytearray(fill) for _ in range(height)]
    for k, (pw, ph, rows) in enumerate(pictures):
        if (pw, ph) != (w, h):
            raise ValueError("pictures of different sizes")
        x0, y0 = gap + (k % columns) * (w + gap), gap + (k // columns) * (h + gap)
        for y in range(h):
            out[y0 + y][x0 * 3:(x0 + w) * 3] = rows[y]
    return width, height, [bytes(r) for r in out]
