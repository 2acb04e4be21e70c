#!/usr/bin/env python3
"""Makes the programs' icon from the generated life texture: the ball on black, in 32 and 16
pixels, black made transparent. Run it after changing the ball's look and commit the result:

    platform/win32/make_icon.py <native run dir>/textures/LIFE.bmp platform/win32/zandor.ico
"""
import struct
import sys


def read_bmp(path):
    data = open(path, "rb").read()
    if data[:2] != b"BM":
        sys.exit(f"{path}: not a Windows bitmap")
    offset, = struct.unpack_from("<I", data, 10)
    width, height, planes, bits = struct.unpack_from("<iiHH", data, 18)
    if bits != 24 or height <= 0:
        sys.exit(f"{path}: expected a bottom-up 24-bit bitmap, got {bits} bits, height {height}")
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(height):  # top row first
        row = data[offset + (height - 1 - y) * stride:][:width * 3]
        rows.append([tuple(row[x * 3:x * 3 + 3]) for x in range(width)])
    return width, height, rows


def shrink(width, height, rows, size):
    """Box filter to size x size; returns top-first rows of (b, g, r, a)."""
    out = []
    for y in range(size):
        line = []
        y0, y1 = y * height // size, (y + 1) * height // size
        for x in range(size):
            x0, x1 = x * width // size, (x + 1) * width // size
            cells = [rows[j][i] for j in range(y0, y1) for i in range(x0, x1)]
            b, g, r = (sum(c[k] for c in cells) // len(cells) for k in range(3))
            lit = sum(1 for c in cells if max(c) > 24)
            line.append((b, g, r, 255 * lit // len(cells)))
        out.append(line)
    return out


def icon_image(pixels):
    size = len(pixels)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = b"".join(bytes(p) for row in reversed(pixels) for p in row)
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(pixels):
        bits = bytearray(mask_stride)
        for x, p in enumerate(row):
            if p[3] < 128:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + colour + bytes(mask)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    width, height, rows = read_bmp(sys.argv[1])
    images = [(size, icon_image(shrink(width, height, rows, size))) for size in (32, 16)]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in images:
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    out += b"".join(image for _, image in images)
    open(sys.argv[2], "wb").write(out)


main()
