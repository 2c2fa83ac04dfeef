#!/usr/bin/env python3
"""Writes the seed corpora of the picture fuzz targets: small placeable metafiles that use every record
the player draws, and small BMP, GIF, PNG and JPEG files for the loader. Run from the source tree's root."""

import os
import shutil
import struct
import subprocess
import sys
import zlib


def words(*values):
    return b"".join(struct.pack("<h" if v < 0 else "<H", v) for v in values)


def colour(r, g, b):
    return bytes([r, g, b, 0])


class Wmf:
    def __init__(self, left, top, right, bottom, inch, objects=8):
        self.box = (left, top, right, bottom)
        self.inch = inch
        self.objects = objects
        self.records = b""

    def rec(self, function, params=b""):
        if len(params) % 2:
            params += b"\0"
        self.records += struct.pack("<IH", 3 + len(params) // 2, function) + params
        return self

    def w(self, function, *values):
        return self.rec(function, words(*values))

    def pen(self, style, width, c):
        return self.rec(0x02FA, words(style, width, 0) + colour(*c))

    def brush(self, style, c, hatch=0):
        return self.rec(0x02FC, words(style) + colour(*c) + words(hatch))

    def font(self, height, escapement=0, weight=400, charset=0, face=b"Sans"):
        return self.rec(0x02FB, words(height, 0, escapement, 0, weight) + bytes([0, 1, 0, charset, 0, 0, 0, 0]) + face + b"\0")

    def select(self, i):
        return self.w(0x012D, i)

    def bytes(self):
        head = struct.pack("<IH4hHI", 0x9AC6CDD7, 0, *self.box, self.inch, 0)
        checksum = 0
        for (v,) in struct.iter_unpack("<H", head):
            checksum ^= v
        head += struct.pack("<H", checksum)
        body = self.records + struct.pack("<IH", 3, 0)
        meta = struct.pack("<HHHIHIH", 1, 9, 0x0300, 9 + len(body) // 2, self.objects, 16, 0)
        return head + meta + body


def dib24(width, height, pixels):
    stride = (width * 3 + 3) & ~3
    out = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, stride * height, 0, 0, 0, 0)
    for y in reversed(range(height)):
        row = b"".join(bytes([b, g, r]) for (r, g, b) in pixels[y * width:(y + 1) * width])
        out += row + b"\0" * (stride - len(row))
    return out


RED, GREEN, BLUE, BLACK, YELLOW = (255, 0, 0), (0, 255, 0), (0, 0, 255), (0, 0, 0), (255, 255, 0)


def metafiles():
    yield "rectangle", Wmf(0, 0, 100, 50, 96).pen(0, 0, RED).brush(0, RED).select(0).select(1).w(0x041B, 30, 60, 10, 20)
    yield "window", (Wmf(0, 0, 1000, 500, 960).w(0x0103, 8).w(0x020B, 0, 0).w(0x020C, 500, 1000)
                     .pen(1, 0, BLUE).brush(2, GREEN, 4).select(0).select(1).w(0x0102, 2)
                     .rec(0x0201, colour(*YELLOW)).w(0x041B, 300, 600, 100, 200))
    yield "isotropic", Wmf(0, 0, 200, 100, 96).w(0x0103, 7).w(0x020C, -100, 100).w(0x020B, 100, 0).pen(0, 3, BLACK).select(0).w(0x0418, 0, 100, 100, 0)
    yield "polygons", (Wmf(0, 0, 100, 100, 96).pen(0x2200, 4, BLUE).brush(0, RED).select(0).select(1)
                       .w(0x0324, 3, 10, 10, 90, 10, 50, 90).w(0x0106, 2)
                       .w(0x0538, 2, 4, 3, 5, 5, 95, 5, 95, 95, 5, 95, 40, 40, 60, 40, 50, 60)
                       .w(0x0325, 4, 0, 0, 20, 80, 40, 0, 60, 80))
    yield "lines", Wmf(0, 0, 64, 64, 96).pen(0x0104, 2, GREEN).select(0).w(0x0214, 0, 0).w(0x0213, 63, 63).w(0x0213, 0, 63)
    yield "arcs", (Wmf(0, 0, 120, 120, 96).pen(0, 2, BLACK).brush(0, YELLOW).select(0).select(1)
                   .w(0x0817, 0, 60, 60, 120, 110, 110, 10, 10).w(0x081A, 120, 60, 60, 0, 100, 100, 20, 20)
                   .w(0x0830, 60, 0, 60, 120, 90, 90, 30, 30).w(0x061C, 20, 30, 115, 115, 70, 70))
    yield "text", (Wmf(0, 0, 200, 80, 96).font(-24, 0, 700).select(0).rec(0x0209, colour(*RED)).w(0x0102, 1)
                   .rec(0x0521, words(5) + b"Hello\0" + words(10, 10)).w(0x012E, 24)
                   .rec(0x0A32, words(60, 20, 3, 2, 0, 40, 100, 70) + b"abc\0" + words(10, 12, 14)))
    yield "rotated_sjis", (Wmf(0, 0, 100, 100, 96).font(30, 450, 400, 128, b"IPAPGothic").select(0)
                           .w(0x012E, 7).w(0x0214, 50, 50).rec(0x0521, words(4) + "画像".encode("shift_jis") + words(50, 50)))
    pixels = [RED, GREEN, BLUE, BLACK]
    yield "stretchdib", Wmf(0, 0, 40, 40, 96).rec(0x0F43, words(0x0020, 0x00CC, 0, 2, 2, 0, 0, 20, 20, 10, 10) + dib24(2, 2, pixels))
    yield "dibstretchblt", Wmf(0, 0, 40, 40, 96).rec(0x0B41, words(0x0086, 0x00EE, 2, 2, 0, 0, -20, -20, 30, 30) + dib24(2, 2, pixels))
    yield "patcopy", Wmf(0, 0, 40, 40, 96).brush(0, BLUE).select(0).rec(0x0940, words(0x0021, 0x00F0, 0, 0, 0, 20, 20, 5, 5))
    yield "patternbrush", (Wmf(0, 0, 40, 40, 96).rec(0x0142, words(5, 0) + dib24(2, 2, pixels)).select(0)
                           .pen(5, 0, BLACK).select(1).w(0x0418, 40, 40, 0, 0))
    yield "savedc", (Wmf(0, 0, 50, 50, 96, 3).brush(0, RED).select(0).w(0x001E).w(0x01F0, 0).brush(0, BLUE).select(0)
                     .w(0x041B, 25, 25, 0, 0).w(0x0127, -1).w(0x041B, 50, 50, 25, 25).w(0x0416, 5, 5, 0, 0))


def bmp24(width, height, pixels):
    dib = dib24(width, height, pixels)
    return b"BM" + struct.pack("<IHHI", 14 + len(dib), 0, 0, 54) + dib


def gif(width, height, indices, palette):
    out = b"GIF89a" + struct.pack("<HHBBB", width, height, 0xF1, 0, 0)
    out += b"".join(bytes(c) for c in palette) + b"\0\0\0" * (4 - len(palette))
    out += b"," + struct.pack("<HHHHB", 0, 0, width, height, 0) + bytes([2])
    codes = [4] + indices + [5]  # clear, pixels, end; three-bit codes for so few pixels
    bits, count, stream = 0, 0, b""
    for code in codes:
        bits |= code << count
        count += 3
        while count >= 8:
            stream += bytes([bits & 0xFF])
            bits >>= 8
            count -= 8
    if count:
        stream += bytes([bits])
    return out + bytes([len(stream)]) + stream + b"\0;"


def codes_gif(screen, frame, codes, minimum=2, palette=(RED, GREEN, BLUE, YELLOW), before=b"", after=b""):
    """A GIF of one picture at frame (left, top, width, height, interlaced) whose codes are written in
    the widths a decoder reads them at."""
    bits = len(palette).bit_length() - 2
    out = b"GIF89a" + struct.pack("<HHBBB", screen[0], screen[1], 0x80 | bits, 0, 0)
    out += b"".join(bytes(c) for c in palette) + before
    left, top, width, height, interlaced = frame
    out += b"," + struct.pack("<HHHHB", left, top, width, height, 0x40 if interlaced else 0) + bytes([minimum])
    clear = 1 << minimum
    size, following, grow, first = minimum + 1, clear + 2, 2 * clear, True
    value, count, stream = 0, 0, bytearray()
    for code in codes:
        value |= code << count
        count += size
        while count >= 8:
            stream.append(value & 0xFF)
            value >>= 8
            count -= 8
        if code == clear:
            size, following, grow, first = minimum + 1, clear + 2, 2 * clear, True
        elif code == clear + 1:
            pass
        elif first:
            first = False
        elif following < 4096:
            following += 1
            if following >= grow and grow < 4096:
                grow, size = grow * 2, size + 1
    if count:
        stream.append(value)
    for at in range(0, len(stream), 255):
        piece = bytes(stream[at:at + 255])
        out += bytes([len(piece)]) + piece
    return out + b"\0" + after + b";"


def control(index):
    """A graphic control extension naming index as transparent (None: no transparent colour)."""
    return b"!\xf9\x04" + bytes([1 if index is not None else 0, 0, 0, index or 0, 0])


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(width, height, depth, colour, rows, interlaced=False, before=b"", after=b""):
    """A PNG of the given header whose rows (each with its filter byte) are compressed into one chunk,
    with chunks before and after the picture data."""
    head = chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 1 if interlaced else 0))
    return b"\x89PNG\r\n\x1a\n" + head + before + chunk(b"IDAT", zlib.compress(rows, 9)) + after + chunk(b"IEND", b"")


def text_chunks():
    return (chunk(b"tEXt", b"Title\0seed") + chunk(b"zTXt", b"Comment\0\0" + zlib.compress(b"fendra " * 20))
            + chunk(b"iTXt", b"Author\0\1\0\0\0" + zlib.compress(b"someone")))


def pngs():
    rows = b""
    for y in range(4):
        rows += b"\0" + b"".join(bytes([x * 60, y * 60, 255 - x * 60, 0 if (x + y) % 3 == 0 else 255]) for x in range(4))
    yield "alpha.png", png(4, 4, 8, 6, rows, before=text_chunks() + chunk(b"gAMA", struct.pack(">I", 45455)))
    palette = chunk(b"PLTE", bytes(RED + GREEN + BLUE + YELLOW)) + chunk(b"tRNS", b"\xff\x00\x80")
    # Two-bit indices, four a byte.
    yield "palette.png", png(4, 2, 2, 3, b"\0\x1b\0\xe4", before=palette, after=chunk(b"tEXt", b"After\0data"))
    grey = b""
    for x0, y0, dx, dy in ((0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)):
        for y in range(y0, 3, dy):
            if x0 < 5:
                grey += b"\0" + bytes(40 * x + 7 * y for x in range(x0, 5, dx))
    yield "grey_interlaced.png", png(5, 3, 8, 0, grey, interlaced=True,
                                     before=chunk(b"sRGB", b"\0") + chunk(b"tRNS", b"\0\x07") + text_chunks())
    deep = b"".join(b"\0" + struct.pack(">6H", 0, 0xFFFF, 0x1234, 0xFFFF, 0, 0) for _ in range(2))
    yield "rgb16_key.png", png(2, 2, 16, 2, deep, before=chunk(b"tRNS", struct.pack(">3H", 0, 0xFFFF, 0x1234)))
    # Rows and then 1 MB and a byte more of zeros: past what the loader lets the reader inflate.
    yield "data_past_rows.png", png(2, 2, 8, 0, b"\0\0\0" * 2 + bytes((1 << 20) + 1))


def gifs():
    yield "pixels.gif", gif(2, 1, [0, 1], [RED, BLUE])
    # Codes for more pixels than the picture has: the reader paints on down the screen.
    yield "past_frame.gif", codes_gif((3, 5), (0, 0, 3, 2, False), [4] + [0, 1, 4, 2, 3] * 6 + [5])
    yield "interlaced.gif", codes_gif((4, 9), (0, 1, 4, 7, True), [4] + [1, 2, 4] * 20 + [5], before=control(2))
    # After one pixel each code is the previous string one longer: long strings past a picture of 1 x 1.
    yield "long_codes.gif", codes_gif((1, 1), (0, 0, 1, 1, False), [4, 0] + list(range(6, 4096)) + [4095] * 4 + [5])
    # A second picture after the first, which the reader never shows.
    second = codes_gif((2, 2), (0, 0, 2, 2, False), [4, 3, 2, 4, 1, 0, 5])[13 + 12:-1]
    yield "two_pictures.gif", codes_gif((2, 2), (0, 0, 2, 2, False), [4, 0, 1, 4, 2, 3, 5], before=control(1),
                                        after=control(None) + second)


def main():
    root = os.getcwd()
    wmf_dir = os.path.join(root, "fuzz/wmf_player/corpus")
    loader_dir = os.path.join(root, "fuzz/picture_loader/corpus")
    for folder in (wmf_dir, loader_dir):
        os.makedirs(folder, exist_ok=True)
    for name, wmf in metafiles():
        with open(os.path.join(wmf_dir, name + ".wmf"), "wb") as f:
            f.write(wmf.bytes())
    shutil.copy(os.path.join(wmf_dir, "rectangle.wmf"), loader_dir)
    shutil.copy(os.path.join(wmf_dir, "stretchdib.wmf"), loader_dir)
    with open(os.path.join(loader_dir, "quarters.bmp"), "wb") as f:
        f.write(bmp24(2, 2, [RED, GREEN, BLUE, BLACK]))
    for name, data in list(pngs()) + list(gifs()):
        with open(os.path.join(loader_dir, name), "wb") as f:
            f.write(data)
    if shutil.which("convert"):
        subprocess.run(["convert", "-size", "8x8", "xc:red", "-quality", "90",
                        os.path.join(loader_dir, "red.jpg")], check=True)
    else:
        print("ImageMagick's convert is missing: no JPEG seed", file=sys.stderr)


if __name__ == "__main__":
    main()
