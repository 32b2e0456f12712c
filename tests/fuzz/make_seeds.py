#!/usr/bin/env python3
"""Writes small seed PNGs of every colour type and bit depth for the picture fuzzer.

Usage: python3 tests/fuzz/make_seeds.py DIR    (only the standard library: zlib and struct)
The kept corpus in corpus/picture/ began as these files; run this to start a fresh corpus.
"""
import struct
import sys
import zlib
from pathlib import Path

ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2),
         (0, 1, 1, 2)]
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


def chunk(kind: bytes, data: bytes) -> bytes:
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def pack_row(samples, depth):
    if depth == 16:
        return b"".join(struct.pack(">H", s) for s in samples)
    if depth == 8:
        return bytes(samples)
    per = 8 // depth
    out = bytearray((len(samples) + per - 1) // per)
    for k, s in enumerate(samples):
        out[k // per] |= s << (8 - depth * (k % per + 1))
    return bytes(out)


def scanlines(width, height, color, depth, interlace, sample):
    """Filter byte 0 on every row; Adam7 passes when interlaced."""
    n = CHANNELS[color]
    raw = bytearray()
    passes = ADAM7 if interlace else [(0, 0, 1, 1)]
    for x0, y0, dx, dy in passes:
        xs = range(x0, width, dx)
        if not xs:
            continue
        for y in range(y0, height, dy):
            samples = [sample(x, y, c) for x in xs for c in range(n)]
            raw += b"\0" + pack_row(samples, depth)
    return bytes(raw)


def png(width, height, color, depth, interlace=0, extra_before=(), extra_after=(), plte=None,
        trns=None, split_idat=1, level=9):
    top = (1 << depth) - 1
    if color == 3:
        def sample(x, y, c):
            return (x + 2 * y) % (min(len(plte) // 3, 1 << depth))
    else:
        def sample(x, y, c):
            return (x * 37 + y * 91 + c * 53) % (top + 1)
    ihdr = struct.pack(">IIBBBBB", width, height, depth, color, 0, 0, interlace)
    data = zlib.compress(scanlines(width, height, color, depth, interlace, sample), level)
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr)
    for kind, body in extra_before:
        out += chunk(kind, body)
    if plte is not None:
        out += chunk(b"PLTE", plte)
    if trns is not None:
        out += chunk(b"tRNS", trns)
    step = max(1, -(-len(data) // split_idat))
    for k in range(0, len(data), step):
        out += chunk(b"IDAT", data[k:k + step])
    for kind, body in extra_after:
        out += chunk(kind, body)
    return out + chunk(b"IEND", b"")


def seeds():
    pal16 = bytes(v for k in range(16) for v in (k * 16, 255 - k * 16, k * 7))
    yield "grey1", png(7, 3, 0, 1)
    yield "grey2", png(5, 4, 0, 2)
    yield "grey4_trns", png(6, 2, 0, 4, trns=struct.pack(">H", 3))
    yield "grey8", png(4, 4, 0, 8)
    yield "grey16_interlaced", png(9, 9, 0, 16, interlace=1)
    yield "rgb8_trns", png(3, 3, 2, 8, trns=struct.pack(">HHH", 37, 91, 53))
    yield "rgb16", png(3, 2, 2, 16)
    yield "palette1", png(10, 2, 3, 1, plte=pal16[:6])
    yield "palette2_trns", png(5, 3, 3, 2, plte=pal16[:12], trns=b"\0\x80")
    yield "palette4", png(4, 4, 3, 4, plte=pal16)
    yield "palette8_interlaced", png(9, 10, 3, 8, interlace=1, plte=pal16, trns=bytes(range(0, 256, 32)))
    yield "grey_alpha8", png(3, 3, 4, 8)
    yield "grey_alpha16", png(2, 3, 4, 16)
    yield "rgba8_interlaced", png(11, 9, 6, 8, interlace=1)
    yield "rgba16", png(2, 2, 6, 16, split_idat=3)
    yield "rgba8_chunks", png(
        4, 3, 6, 8,
        extra_before=[(b"gAMA", struct.pack(">I", 45455)), (b"sRGB", b"\0"),
                      (b"cHRM", struct.pack(">8I", *range(8))),
                      (b"iCCP", b"p\0\0" + zlib.compress(b"\0" * 300)),
                      (b"sBIT", b"\x08\x08\x08\x08"), (b"pHYs", struct.pack(">IIB", 2835, 2835, 1)),
                      (b"tEXt", b"Title\0Vork"), (b"zTXt", b"Comment\0\0" + zlib.compress(b"x" * 200)),
                      (b"iTXt", b"Author\0\0\0en\0\0Vork"), (b"vrKk", b"private chunk")],
        extra_after=[(b"tIME", struct.pack(">HBBBBB", 2026, 1, 2, 3, 4, 5))])
    yield "rgb8_bkgd_hist", png(3, 3, 3, 8, plte=pal16[:9],
                                extra_before=[(b"bKGD", b"\x01")],
                                extra_after=[(b"hIST", struct.pack(">3H", 1, 2, 3))])
    yield "rgb8_stored", png(6, 5, 2, 8, level=0, split_idat=4)


def main():
    target = Path(sys.argv[1] if len(sys.argv) > 1 else "corpus/picture")
    target.mkdir(parents=True, exist_ok=True)
    for name, data in seeds():
        (target / f"seed_{name}.png").write_bytes(data)


if __name__ == "__main__":
    main()
