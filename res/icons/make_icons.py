#!/usr/bin/env python3
"""Writes res/<name>.ico from the pixel art in res/icons/<name>.txt.

Each icon is one 32 x 32 image, 16 colours (4 bits per pixel, the standard palette) with a
transparency mask. A picture is 28 x 28 letters inside a 2-pixel transparent margin; '-' stands
for the square's colour, given on the 'square' line. Run it after changing a picture:
    python3 res/icons/make_icons.py
"""
import pathlib
import struct

# The standard 16-colour palette, as (red, green, blue), with the letters the pictures use.
PALETTE = [
    ("K", (0x00, 0x00, 0x00)), ("M", (0x80, 0x00, 0x00)), ("G", (0x00, 0x80, 0x00)), ("O", (0x80, 0x80, 0x00)),
    ("N", (0x00, 0x00, 0x80)), ("P", (0x80, 0x00, 0x80)), ("T", (0x00, 0x80, 0x80)), ("S", (0xC0, 0xC0, 0xC0)),
    ("D", (0x80, 0x80, 0x80)), ("R", (0xFF, 0x00, 0x00)), ("L", (0x00, 0xFF, 0x00)), ("Y", (0xFF, 0xFF, 0x00)),
    ("B", (0x00, 0x00, 0xFF)), ("F", (0xFF, 0x00, 0xFF)), ("C", (0x00, 0xFF, 0xFF)), ("W", (0xFF, 0xFF, 0xFF)),
]
INDEX = {letter: i for i, (letter, _) in enumerate(PALETTE)}
SIZE, MARGIN = 32, 2
TRANSPARENT = None


def read_picture(path):
    rows, square = [], None
    for line in path.read_text().splitlines():
        if not line or line.startswith("#"):
            continue
        if line.startswith("square "):
            square = line.split()[1]
            continue
        rows.append(line)
    inner = SIZE - 2 * MARGIN
    if square not in INDEX or len(rows) != inner or any(len(r) != inner for r in rows):
        raise SystemExit(f"{path}: expected a 'square' line and {inner} rows of {inner} letters")
    pixels = [[TRANSPARENT] * SIZE for _ in range(SIZE)]
    for y, row in enumerate(rows):
        for x, letter in enumerate(row):
            pixels[y + MARGIN][x + MARGIN] = INDEX[square if letter == "-" else letter]
    return pixels


def ico_bytes(pixels):
    # XOR image: 4 bits per pixel, rows bottom-up, each row padded to 4 bytes (here exactly 16).
    xor = bytearray()
    for row in reversed(pixels):
        for x in range(0, SIZE, 2):
            hi, lo = (row[x] or 0), (row[x + 1] or 0)
            xor.append((hi << 4) | lo)
    # AND mask: 1 bit per pixel, set where transparent, rows bottom-up, padded to 4 bytes.
    mask = bytearray()
    for row in reversed(pixels):
        bits = 0
        for x in range(SIZE):
            bits = (bits << 1) | (1 if row[x] is TRANSPARENT else 0)
        mask += struct.pack(">I", bits)
    palette = b"".join(bytes((b, g, r, 0)) for _, (r, g, b) in PALETTE)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
    image = header + palette + bytes(xor) + bytes(mask)
    # The directory says 16 colours, 1 plane, 4 bits: the resource compiler copies it.
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image), 22)
    return directory + image


def main():
    here = pathlib.Path(__file__).resolve().parent
    for name in ("dog", "cat", "fish"):
        (here.parent / f"{name}.ico").write_bytes(ico_bytes(read_picture(here / f"{name}.txt")))


if __name__ == "__main__":
    main()
