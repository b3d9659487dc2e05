#!/usr/bin/env python3
"""Draws packaging/quorvale.png: a dim yellow corridor running to a lit doorway."""
import struct
import zlib
from pathlib import Path

SIZE = 64


def pixel(x, y):
    dx = abs(x - 31.5) / 31.5
    dy = abs(y - 31.5) / 31.5
    d = max(dx, dy)
    # Nested frames of the corridor, darker towards the far end.
    k = 0.35 + 0.08 * int(d * 8)
    r, g, b = int(210 * k), int(185 * k), int(95 * k)
    if d < 0.22:
        return 250, 240, 200
    if abs(d * 8 - round(d * 8)) < 0.06:
        r, g, b = int(r * 0.6), int(g * 0.6), int(b * 0.6)
    return r, g, b


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def main():
    raw = b"".join(
        b"\0" + b"".join(bytes(pixel(x, y)) + b"\xff" for x in range(SIZE)) for y in range(SIZE))
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    (Path(__file__).parent / "quorvale.png").write_bytes(png)


if __name__ == "__main__":
    main()
