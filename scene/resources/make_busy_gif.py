#!/usr/bin/env python3
"""Writes busy.gif: the 32x32 looping busy animation of block items
(nine frames of a dot running round a ring)."""
import math
import struct
import sys

SIZE, FRAMES = 32, 9
PALETTE = [(0, 0, 0), (40, 110, 220), (170, 200, 240), (255, 255, 255)]  # 0 is transparent


def frame_pixels(n):
    px = [0] * (SIZE * SIZE)
    cx = cy = (SIZE - 1) / 2
    for k in range(FRAMES):
        a = 2 * math.pi * k / FRAMES - math.pi / 2
        x, y = cx + 11 * math.cos(a), cy + 11 * math.sin(a)
        colour = 1 if k == n else 2
        r = 3.6 if k == n else 2.6
        for j in range(SIZE):
            for i in range(SIZE):
                if (i - x) ** 2 + (j - y) ** 2 <= r * r:
                    px[j * SIZE + i] = colour
    return px


def lzw_uncompressed(pixels, min_code=2):
    # Literal codes only, with a clear code every two pixels, so the code
    # width never grows past min_code + 1 bits.
    clear, end, width = 1 << min_code, (1 << min_code) + 1, min_code + 1
    codes = []
    for i, p in enumerate(pixels):
        if i % 2 == 0:
            codes.append(clear)
        codes.append(p)
    codes.append(end)
    out, acc, bits = bytearray(), 0, 0
    for c in codes:
        acc |= c << bits
        bits += width
        while bits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            bits -= 8
    if bits:
        out.append(acc & 0xFF)
    blocks = bytearray([min_code])
    for i in range(0, len(out), 255):
        chunk = out[i:i + 255]
        blocks += bytes([len(chunk)]) + chunk
    return bytes(blocks + b"\x00")


def main(path):
    gif = bytearray(b"GIF89a")
    gif += struct.pack("<HHBBB", SIZE, SIZE, 0xF1, 0, 0)  # global table of 4 colours
    for rgb in PALETTE:
        gif += bytes(rgb)
    gif += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop for ever
    for n in range(FRAMES):
        gif += b"\x21\xF9\x04\x09" + struct.pack("<H", 8) + b"\x00\x00"  # 80 ms, transparent 0
        gif += b"\x2C" + struct.pack("<HHHHB", 0, 0, SIZE, SIZE, 0)
        gif += lzw_uncompressed(frame_pixels(n))
    gif += b"\x3B"
    with open(path, "wb") as f:
        f.write(gif)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "busy.gif")
