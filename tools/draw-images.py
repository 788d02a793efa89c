#!/usr/bin/env python3
"""Draws Kirlat's two images from the pixel pictures below and writes them as
   app/images/hand.bmp   the convert buttons' glyph: 32x16, 16 colours, the hand in colour and in greys
   app/images/kirlat.png the program's icon: 32x32, 16 colours
   app/images/icons/kirlat-N.png  the same icon at the other sizes of the desktop's icon theme,
                                  resampled from the one picture
   app/images/icons/kirlat.svg    the same icon as a scalable drawing, a square for each pixel
Run from the project folder after changing a picture; the files are committed, so that neither
the build nor the tests need Python."""

import struct
import zlib

# The 16 colours of the standard palette, in its order.
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0x80, 0x80, 0x80),
    (0xC0, 0xC0, 0xC0), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
# Letters of the pictures: their palette index. '.' is the background (olive in the glyph, the
# colour its bottom-left pixel gives as transparent; transparent in the icon).
INDEX = {'.': 3, 'K': 0, 'M': 1, 'O': 3, 'N': 4, 'G': 7, 'S': 8, 'R': 9, 'Y': 11, 'B': 12, 'W': 15}
# The glyph's grey half: each colour of the hand becomes a grey.
GREY = {'.': '.', 'K': 'G', 'M': 'G', 'N': 'G', 'G': 'G', 'S': 'S', 'B': 'S', 'Y': 'W', 'O': 'S', 'W': 'W'}

HAND = [
    "................",
    "................",
    "................",
    "....KKKKK.......",
    "KKKKYYYYYKKKKKK.",
    "KBBKYYYYYYYYYYYK",
    "KBBKYYYYYOKKKKK.",
    "KBBKYYYYYYYK....",
    "KBBKYYYYKOKK....",
    "KBBKYYYYYYYK....",
    "KBBKYYYYKOKK....",
    "KBBKYYYYYYK.....",
    "KBBKOYYYYOK.....",
    "KKKKKKKKKK......",
    "................",
    "................",
]

ICON = [
    "................................",
    "...KKKKKKKKKKKKKKKKKKK..........",
    "...KWWWWWWWWWWWWWWWWWKK.........",
    "...KWWWWWWWWWWWWWWWWWKSK........",
    "...KWGGGGGGGGGGWWWWWWKSSK.......",
    "...KWWWWWWWWWWWWWWWWWKKKKK......",
    "...KWGGGGGGGGGGGGGGWWWWWWK......",
    "...KWWWWWWWWWWWWWWWWWWWWWK......",
    "...KWGGGGGGGGGGGGGGGGGGWWK......",
    "...KWWWWWWWWWWWWWWWWWWWWWK......",
    "...KWWWWWWWWWWWWWWWWWWWWWK......",
    "...KWWNNNNNNWWWWWRRRRRRWWK......",
    "...KWWNNWWWWWWWWRRWWWWRRWK......",
    "...KWWNNWWWWWWWWRRWWWWRRWK......",
    "...KWWNNNNNWWWWWWRRRRRRRWK......",
    "...KWWNNWWNNWWWWWWWWWWRRWK......",
    "...KWWNNWWNNWWWWWRRWWWRRWK......",
    "...KWWNNNNNWWWWWRRWWWWRRWK......",
    "...KWWWWWWWWWWWWWWWWWWWWWK......",
    "...KWWWWWWWWWWWWWWWWWWWWWK......",
    "...KWWWWWWWWWWWWWWWWWWWWWK......",
    "...KWWWWWWBWWWWWWWWBWWWWWK......",
    "...KWWWWWBBWWWWWWWWBBWWWWK......",
    "...KWWWWBBBBBBBBBBBBBBWWWK......",
    "...KWWWWWBBWWWWWWWWBBWWWWK......",
    "...KWWWWWWBWWWWWWWWBWWWWWK......",
    "...KWWWWWWWWWWWWWWWWWWWWWK......",
    "...KWGGGGGGGGGGGGGGGGGGWWK......",
    "...KWWWWWWWWWWWWWWWWWWWWWK......",
    "...KWWWWWWWWWWWWWWWWWWWWWK......",
    "...KKKKKKKKKKKKKKKKKKKKKKK......",
    "................................",
]


def indices(picture):
    return [[INDEX[c] for c in row] for row in picture]


def bmp_4bit(rows):
    """A Windows bitmap file of 4 bits per pixel with the standard palette; rows top to bottom."""
    height, width = len(rows), len(rows[0])
    stride = (width // 2 + 3) & ~3
    pixels = b""
    for row in reversed(rows):  # a bitmap stores its bottom row first
        line = bytes((row[x] << 4) | row[x + 1] for x in range(0, width, 2))
        pixels += line + b"\0" * (stride - len(line))
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    offset = 14 + 40 + len(palette)
    header = b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, len(pixels), 2835, 2835, 16, 0)
    return header + info + palette + pixels


def png_4bit(rows, transparent):
    """A PNG file of 4 bits per pixel with the standard palette; `transparent` is see-through."""
    height, width = len(rows), len(rows[0])

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    raw = b"".join(b"\0" + bytes((row[x] << 4) | row[x + 1] for x in range(0, width, 2)) for row in rows)
    alpha = bytes(0 if i == transparent else 255 for i in range(len(PALETTE)))
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 4, 3, 0, 0, 0))
            + chunk(b"PLTE", b"".join(bytes(c) for c in PALETTE))
            + chunk(b"tRNS", alpha)
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def rgba_png(pixels):
    """A PNG file of 8-bit RGBA pixels, rows top to bottom."""
    height, width = len(pixels), len(pixels[0])

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in pixels)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def resampled(rows, transparent, size):
    """The picture at size x size: each new pixel the average of the old ones it covers, weighted
    by the area covered and by their opacity. Whole multiples keep every pixel sharp."""
    old = len(rows)
    scale = old / size

    def spans(start):
        # The old pixels under [start, start + scale) and how much of each lies there.
        first, end = start, start + scale
        result = []
        i = int(first)
        while i < end - 1e-9:
            result.append((i, min(i + 1, end) - max(i, first)))
            i += 1
        return result

    image = []
    for y in range(size):
        row = []
        for x in range(size):
            r = g = b = a = 0.0
            for sy, wy in spans(y * scale):
                for sx, wx in spans(x * scale):
                    index = rows[sy][sx]
                    alpha = 0.0 if index == transparent else 1.0
                    weight = wx * wy * alpha
                    cr, cg, cb = PALETTE[index]
                    r, g, b, a = r + cr * weight, g + cg * weight, b + cb * weight, a + wx * wy * alpha
            area = scale * scale
            pixel = (0, 0, 0, 0) if a == 0 else (round(r / a), round(g / a), round(b / a), round(255 * a / area))
            row.append(pixel)
        image.append(row)
    return image


def svg(rows, transparent):
    """A drawing of the picture on a 32-unit square: one rectangle for each run of equal pixels."""
    size = len(rows)
    shapes = []
    for y, row in enumerate(rows):
        x = 0
        while x < size:
            end = x
            while end < size and row[end] == row[x]:
                end += 1
            if row[x] != transparent:
                colour = "#%02x%02x%02x" % PALETTE[row[x]]
                shapes.append(f'<rect x="{x}" y="{y}" width="{end - x}" height="1" fill="{colour}"/>')
            x = end
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="0 0 {size} {size}"'
            ' shape-rendering="crispEdges">\n'
            + "\n".join(shapes) + "\n</svg>\n")


ICON_SIZES = (16, 24, 48, 64, 128, 256)


def main():
    glyph = [colour + "".join(GREY[c] for c in colour) for colour in HAND]
    with open("app/images/hand.bmp", "wb") as f:
        f.write(bmp_4bit(indices(glyph)))
    with open("app/images/kirlat.png", "wb") as f:
        f.write(png_4bit(indices(ICON), INDEX['.']))
    for size in ICON_SIZES:
        with open(f"app/images/icons/kirlat-{size}.png", "wb") as f:
            f.write(rgba_png(resampled(indices(ICON), INDEX['.'], size)))
    with open("app/images/icons/kirlat.svg", "w") as f:
        f.write(svg(indices(ICON), INDEX['.']))


if __name__ == "__main__":
    main()
