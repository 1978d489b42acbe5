"""The generated icon files: the sizes and formats each platform reads, all from the same drawing."""

import os
import struct
import sys
import unittest
import zlib
from pathlib import Path

ICONS = Path(os.environ["MARBLECK_PACKAGING_DIR"]) / "icons"
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
RGBA_COLOUR_TYPE = 6


def png_chunks(data):
    if not data.startswith(PNG_SIGNATURE):
        raise ValueError("not a PNG")
    position = len(PNG_SIGNATURE)
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        yield kind, data[position + 8:position + 8 + length]
        position += 12 + length


def png_header(data):
    kind, header = next(png_chunks(data))
    assert kind == b"IHDR"
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", header)
    return width, height, depth, colour, interlace


def rgba_pixels(data):
    """Decodes an 8-bit, non-interlaced RGBA PNG into raw rows, top to bottom."""
    width, height, depth, colour, interlace = png_header(data)
    assert (depth, colour, interlace) == (8, RGBA_COLOUR_TYPE, 0)
    stream = zlib.decompress(b"".join(body for kind, body in png_chunks(data) if kind == b"IDAT"))
    stride, previous, rows = width * 4, bytearray(width * 4), []
    for y in range(height):
        kind, row = stream[y * (stride + 1)], bytearray(stream[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = row[i - 4] if i >= 4 else 0
            up, up_left = previous[i], previous[i - 4] if i >= 4 else 0
            if kind == 1:
                row[i] = (row[i] + left) & 0xFF
            elif kind == 2:
                row[i] = (row[i] + up) & 0xFF
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                guess = left + up - up_left
                nearest = min((abs(guess - left), 0, left), (abs(guess - up), 1, up), (abs(guess - up_left), 2, up_left))
                row[i] = (row[i] + nearest[2]) & 0xFF
        rows.append(bytes(row))
        previous = row
    return b"".join(rows)


class Icons(unittest.TestCase):
    def test_png_sizes(self):
        for name, size in (("32x32.png", 32), ("128x128.png", 128), ("128x128@2x.png", 256)):
            with self.subTest(name):
                self.assertEqual(png_header((ICONS / name).read_bytes()), (size, size, 8, RGBA_COLOUR_TYPE, 0))

    def test_window_icon_is_the_small_png_as_raw_rgba(self):
        raw = (ICONS / "32x32.rgba").read_bytes()
        self.assertEqual(len(raw), 32 * 32 * 4)
        self.assertEqual(raw, rgba_pixels((ICONS / "32x32.png").read_bytes()))

    def test_icons_are_rounded_cards(self):
        # Transparent outside the card's rounded corners, opaque cream in the middle of an edge.
        pixels = rgba_pixels((ICONS / "128x128@2x.png").read_bytes())

        def at(x, y):
            return tuple(pixels[(y * 256 + x) * 4:(y * 256 + x) * 4 + 4])

        for corner in ((0, 0), (255, 0), (0, 255), (255, 255), (20, 20)):
            with self.subTest(corner=corner):
                self.assertEqual(at(*corner)[3], 0)
        self.assertEqual(at(128, 30), (0xF5, 0xF0, 0xE8, 255))

    def test_icns_holds_every_mac_size(self):
        data = (ICONS / "icon.icns").read_bytes()
        magic, length = struct.unpack(">4sI", data[:8])
        self.assertEqual((magic, length), (b"icns", len(data)))
        kinds, position = set(), 8
        while position < len(data):
            kind, size = struct.unpack(">4sI", data[position:position + 8])
            kinds.add(kind)
            position += size
        self.assertEqual(position, len(data), "elements fill the file exactly")
        # 16, 32 and 128 as image plus mask; 256, 512 and 1024 as whole images.
        self.assertLessEqual({b"is32", b"s8mk", b"il32", b"l8mk", b"it32", b"t8mk", b"ic08", b"ic09", b"ic10"}, kinds)

    def test_ico_holds_every_windows_size(self):
        data = (ICONS / "icon.ico").read_bytes()
        reserved, kind, count = struct.unpack("<HHH", data[:6])
        self.assertEqual((reserved, kind), (0, 1))
        sizes = []
        for index in range(count):
            width, height, _, _, _, _, length, offset = struct.unpack("<BBBBHHII", data[6 + 16 * index:22 + 16 * index])
            self.assertLessEqual(offset + length, len(data))
            sizes.append((width or 256, height or 256))  # 0 stands for 256
        self.assertEqual(sorted(sizes), [(s, s) for s in (16, 24, 32, 48, 64, 128, 256)])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
