#!/usr/bin/env python3
"""Writes the seed corpus of the BMP loader's fuzz target: one small valid file per variant the loader
takes, and one file per known pitfall. The BMP loader tests read the same files. Run from anywhere."""

import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def bmp(width, height, bits, pixels, compression=0, palette=b"", colors_used=0, header=40, masks=b"",
        offset=None, file_size=None):
    if header == 12:
        info = struct.pack("<IHHHH", 12, width & 0xFFFF, height & 0xFFFF, 1, bits)
    else:
        info = struct.pack("<IiiHHIIiiII", header, width, height, 1, bits, compression, len(pixels), 2835, 2835,
                           colors_used, 0)
        if header > 40:
            extra = masks.ljust(header - 40, b"\0")
            info += extra[: header - 40]
            masks = b""
    before = 14 + len(info) + len(masks) + len(palette)
    off = before if offset is None else offset
    body = info + masks + palette
    data = body + b"\0" * max(0, off - before) + pixels
    size = 14 + len(data) if file_size is None else file_size
    return b"BM" + struct.pack("<IHHI", size, 0, 0, off) + data


def rows(width, height, bits, texel):
    """Bottom-up rows of `bits`-wide values texel(x, y), y counted from the top, padded to 4 bytes."""
    out = b""
    for y in reversed(range(height)):
        row = b""
        if bits >= 8:
            for x in range(width):
                row += texel(x, y).to_bytes(bits // 8, "little")
        else:
            acc, n = 0, 0
            for x in range(width):
                acc = (acc << bits) | texel(x, y)
                n += bits
                if n == 8:
                    row += bytes([acc])
                    acc, n = 0, 0
            if n:
                row += bytes([acc << (8 - n)])
        out += row + b"\0" * (-len(row) % 4)
    return out


def pal(*rgb, size=4):
    return b"".join(bytes([b, g, r]) + (b"\0" if size == 4 else b"") for r, g, b in rgb)


GREYS = pal(*[(i * 17, i * 17, i * 17) for i in range(16)])
COLOURS = pal((0, 0, 0), (255, 0, 0), (0, 255, 0), (0, 0, 255))


def files():
    f = {}
    # Valid files: a 5 x 3 picture in each variant.
    f["valid_1bit"] = bmp(5, 3, 1, rows(5, 3, 1, lambda x, y: (x + y) % 2), palette=pal((0, 0, 0), (255, 255, 255)))
    f["valid_4bit"] = bmp(5, 3, 4, rows(5, 3, 4, lambda x, y: x + 5 * y), palette=GREYS)
    f["valid_8bit"] = bmp(5, 3, 8, rows(5, 3, 8, lambda x, y: x % 4), palette=COLOURS, colors_used=4)
    f["valid_16bit_555"] = bmp(5, 3, 16, rows(5, 3, 16, lambda x, y: 0x7C00 if x == 0 else 0x001F))
    f["valid_16bit_565_bitfields"] = bmp(5, 3, 16, rows(5, 3, 16, lambda x, y: 0xF800 if y == 0 else 0x07E0),
                                         compression=3, masks=struct.pack("<III", 0xF800, 0x07E0, 0x001F))
    f["valid_24bit"] = bmp(5, 3, 24, rows(5, 3, 24, lambda x, y: (x * 50) << 16 | (y * 100) << 8 | 7))
    f["valid_24bit_top_down"] = bmp(5, -3, 24, rows(5, 3, 24, lambda x, y: (x * 50) << 16 | ((2 - y) * 100) << 8 | 7))
    f["valid_32bit"] = bmp(5, 3, 32, rows(5, 3, 32, lambda x, y: 0xFF000000 | (x * 50) << 16 | 0x8000))
    f["valid_32bit_bitfields"] = bmp(5, 3, 32, rows(5, 3, 32, lambda x, y: 0x00FF0000 if x < 2 else 0xFF00),
                                     compression=3, masks=struct.pack("<III", 0xFF0000, 0xFF00, 0xFF))
    f["valid_v4_header"] = bmp(5, 3, 16, rows(5, 3, 16, lambda x, y: 0xF800), compression=3, header=108,
                               masks=struct.pack("<III", 0xF800, 0x07E0, 0x001F))
    f["valid_v5_header"] = bmp(5, 3, 24, rows(5, 3, 24, lambda x, y: 0xFFFFFF), header=124)
    f["valid_os2_header"] = bmp(5, 3, 8, rows(5, 3, 8, lambda x, y: x % 4), header=12,
                                palette=pal((0, 0, 0), (255, 0, 0), (0, 255, 0), (0, 0, 255), size=3) * 64)
    # RLE8: row 0 (bottom) a run of 5 of index 1; row 1 literal 2,3,2; row 2 a delta then index 3.
    rle8 = bytes([5, 1, 0, 0, 0, 3, 2, 3, 2, 0, 0, 0, 0, 2, 1, 0, 2, 3, 0, 1])
    f["valid_rle8"] = bmp(5, 3, 8, rle8, compression=1, palette=COLOURS, colors_used=4)
    rle4 = bytes([5, 0x12, 0, 0, 0, 3, 0x23, 0x20, 0, 0, 5, 0x33, 0, 1])
    f["valid_rle4"] = bmp(5, 3, 4, rle4, compression=2, palette=COLOURS, colors_used=4)
    f["valid_64x64_24bit"] = bmp(64, 64, 24, rows(64, 64, 24, lambda x, y: 0 if (x - 32) ** 2 + (y - 32) ** 2 > 900
                                                  else (x * 4) << 16 | (y * 4) << 8 | 128))

    # Pitfalls.
    px = rows(5, 3, 24, lambda x, y: 0x123456)
    f["pitfall_zero_height"] = bmp(5, 0, 24, px)
    f["pitfall_most_negative_height"] = bmp(5, -2 ** 31, 24, px)
    f["pitfall_negative_width"] = bmp(-5, 3, 24, px)
    f["pitfall_row_size_overflow"] = bmp(0x7FFFFFFF, 1, 32, px)
    f["pitfall_too_wide"] = bmp(16385, 1, 24, px)
    f["pitfall_too_many_pixels"] = bmp(8192, 4097, 1, px, palette=pal((0, 0, 0), (255, 255, 255)))
    f["pitfall_truncated_pixels"] = bmp(5, 3, 24, px[:-7])
    f["pitfall_truncated_header"] = bmp(5, 3, 24, px)[:30]
    good = bmp(5, 3, 24, px)
    f["pitfall_offset_past_end"] = good[:10] + struct.pack("<I", 100000) + good[14:]
    f["pitfall_palette_larger_than_bits_allow"] = bmp(5, 3, 4, rows(5, 3, 4, lambda x, y: 15), palette=GREYS * 4,
                                                      colors_used=64)
    f["pitfall_palette_index_out_of_range"] = bmp(5, 3, 8, rows(5, 3, 8, lambda x, y: 200 if x == 2 else 1),
                                                  palette=COLOURS, colors_used=4)
    f["pitfall_rle8_run_past_row"] = bmp(5, 3, 8, bytes([200, 1, 0, 0, 0, 40, *range(40), 0, 0, 1, 1, 0, 1]),
                                         compression=1, palette=COLOURS, colors_used=4)
    f["pitfall_rle8_run_past_image"] = bmp(5, 3, 8, bytes([0, 2, 3, 200, 5, 1, 0, 0, 5, 1, 0, 0, 5, 1, 0, 0, 5, 1]),
                                           compression=1, palette=COLOURS, colors_used=4)
    f["pitfall_rle4_literal_cut_short"] = bmp(5, 3, 4, bytes([0, 9, 0x12]), compression=2, palette=COLOURS,
                                              colors_used=4)
    f["pitfall_rle_top_down"] = bmp(5, -3, 8, rle8, compression=1, palette=COLOURS, colors_used=4)
    masks16 = rows(5, 3, 16, lambda x, y: 0xFFFF)
    f["pitfall_mask_zero"] = bmp(5, 3, 16, masks16, compression=3, masks=struct.pack("<III", 0, 0x07E0, 0x001F))
    f["pitfall_mask_overlapping"] = bmp(5, 3, 16, masks16, compression=3,
                                        masks=struct.pack("<III", 0xFFE0, 0x07E0, 0x001F))
    f["pitfall_mask_not_one_run"] = bmp(5, 3, 16, masks16, compression=3,
                                        masks=struct.pack("<III", 0xF00F, 0x07E0, 0x0010))
    f["pitfall_mask_beyond_bits"] = bmp(5, 3, 16, masks16, compression=3,
                                        masks=struct.pack("<III", 0xFF0000, 0x07E0, 0x001F))
    f["pitfall_bad_bit_count"] = bmp(5, 3, 7, px)
    f["pitfall_not_a_bitmap"] = b"GIF89a" + b"\0" * 40
    return f


def main():
    os.makedirs(HERE, exist_ok=True)
    for name, data in files().items():
        with open(os.path.join(HERE, name + ".bmp"), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
