"""Screenshots of a whole display as RGB pixels that a test can read."""

import subprocess


class Image:
    """Width, height and the RGB bytes of a picture, row by row from the top-left."""

    def __init__(self, width, height, rgb):
        self.width = width
        self.height = height
        self._rgb = rgb

    def pixel(self, x, y):
        """The (red, green, blue) of one pixel, 8 bits each."""
        offset = 3 * (y * self.width + x)
        return tuple(self._rgb[offset:offset + 3])

    def pixels(self, left, top, width, height):
        """Every (red, green, blue) inside the rectangle, row by row."""
        for y in range(top, top + height):
            for x in range(left, left + width):
                yield self.pixel(x, y)


def _tokens(data, count, start):
    """The first `count` header fields of a PPM after byte `start`, and the offset of the raster."""
    fields = []
    i = start
    while len(fields) < count:
        while data[i:i + 1].isspace() or data[i:i + 1] == b"#":
            if data[i:i + 1] == b"#":
                i = data.index(b"\n", i)
            i += 1
        j = i
        while not data[j:j + 1].isspace():
            j += 1
        fields.append(int(data[i:j]))
        i = j
    return fields, i + 1  # one whitespace byte ends the header


def parse_ppm(data):
    """An Image from binary PPM (P6) bytes with a maximum value of 255."""
    if data[:2] != b"P6":
        raise ValueError("not a binary PPM")
    (width, height, maximum), raster = _tokens(data, 3, 2)
    if maximum != 255:
        raise ValueError(f"unsupported PPM maximum {maximum}")
    rgb = data[raster:raster + 3 * width * height]
    if len(rgb) != 3 * width * height:
        raise ValueError("truncated PPM")
    return Image(width, height, rgb)


def screenshot(display):
    """The root window of `display` as it is on screen now (compositor output included), or the whole
    screen of a Wayland compositor."""
    if hasattr(display, "screenshot"):
        return display.screenshot()
    data = subprocess.run(["import", "-display", display.name, "-window", "root", "-depth", "8", "ppm:-"],
                          check=True, capture_output=True, timeout=30).stdout
    return parse_ppm(data)
