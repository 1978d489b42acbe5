"""The monogram: the brand's line drawing, the same in the boot document and in the application icon."""

import os
import sys
import unittest
from pathlib import Path

from markup_tree import drawing_of, parse

DOCUMENT = Path(os.environ["MARBLECK_FRONTEND_DIR"]) / "index.html"
ICON_SOURCE = Path(os.environ["MARBLECK_PACKAGING_DIR"]) / "icons" / "marbleck.svg"

NEAR_BLACK, COPPER, WHITE = "#2A2A2A", "#B5651D", "#FFFFFF"
LINE = {"fill": "none", "stroke-linecap": "round", "stroke-linejoin": "round"}
HEAVY_LINE = {**LINE, "stroke": NEAR_BLACK, "stroke-width": "12"}
LIGHT_LINE = {**LINE, "stroke": COPPER, "stroke-width": "8.5"}
DARK_NODE = {"r": "9", "fill": NEAR_BLACK, "stroke": WHITE, "stroke-width": "3"}
COPPER_NODE = {"r": "7.5", "fill": COPPER, "stroke": WHITE, "stroke-width": "3"}
HUB = {"r": "14", "fill": COPPER, "stroke": WHITE, "stroke-width": "3"}
HUB_DOT = {"r": "7", "fill": WHITE}

VIEW_BOX = (90, 68)
OUTER_SHIFT = 2  # view-box units down
INNER_SHIFT, SCALE = 15, 0.3  # artwork units down, then the scale


def boot_monogram():
    return [svg for svg in parse(DOCUMENT.read_text(encoding="utf-8")).root.find_all("svg")][0]


def icon_monogram():
    # The icon nests the monogram, with its own view box, in the icon's canvas.
    nested = [svg for svg in parse(ICON_SOURCE.read_text(encoding="utf-8")).root.find_all("svg")
              if svg.attrs.get("viewbox") == "0 0 90 68"]
    assert len(nested) == 1, "the icon holds the monogram once"
    return nested[0]


def points_of(polyline):
    return [tuple(float(number) for number in pair.split(",")) for pair in polyline.attrs["points"].split()]


def style_of(element, keys):
    return {key: element.attrs.get(key) for key in keys}


def to_view_box(x, y):
    return x * SCALE, (y + INNER_SHIFT) * SCALE + OUTER_SHIFT


class Monogram(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        svg = boot_monogram()
        cls.drawing = drawing_of(svg)
        groups = [element for element in svg.iter() if element.tag == "g"]
        cls.groups = groups
        cls.polylines = svg.find_all("polyline")
        cls.circles = svg.find_all("circle")

    def test_groups_place_the_artwork(self):
        self.assertEqual([group.attrs for group in self.groups],
                         [{"transform": "translate(0 2)"}, {"transform": "scale(0.3) translate(0 15)"}])
        self.assertIs(self.groups[1].parent, self.groups[0])
        self.assertEqual({element.parent.attrs.get("transform") for element in self.polylines + self.circles},
                         {"scale(0.3) translate(0 15)"})

    def test_two_open_polylines(self):
        self.assertEqual(len(self.polylines), 2)
        heavy, light = self.polylines
        self.assertEqual(style_of(heavy, HEAVY_LINE), HEAVY_LINE)
        self.assertEqual(style_of(light, LIGHT_LINE), LIGHT_LINE)
        for polyline in self.polylines:
            points = points_of(polyline)
            self.assertGreaterEqual(len(points), 3)
            self.assertNotEqual(points[0], points[-1], "open, not closed")

    def kind_of(self, circle):
        looks = {key: value for key, value in circle.attrs.items() if key not in ("cx", "cy")}
        for kind, style in (("dark", DARK_NODE), ("copper", COPPER_NODE), ("hub", HUB), ("dot", HUB_DOT)):
            if looks == style:
                return kind
        self.fail(f"circle of no known kind: {circle.attrs}")

    def test_nodes_sit_on_the_vertices(self):
        heavy, light = (set(points_of(polyline)) for polyline in self.polylines)
        by_kind = {}
        for circle in self.circles:
            by_kind.setdefault(self.kind_of(circle), []).append((float(circle.attrs["cx"]), float(circle.attrs["cy"])))
        self.assertEqual(len(by_kind["hub"]), 1)
        self.assertEqual(by_kind["dot"], by_kind["hub"], "the white dot sits in the hub")
        hub = set(by_kind["hub"])
        self.assertTrue(set(by_kind["dark"]) <= heavy)
        self.assertTrue(set(by_kind["copper"]) <= light)
        self.assertEqual(heavy, set(by_kind["dark"]) | (heavy & hub), "every near-black vertex has a node")
        self.assertEqual(light, set(by_kind["copper"]) | (light & hub), "every copper vertex has a node")
        self.assertEqual(self.circles[-1].attrs, {"cx": self.circles[-2].attrs["cx"],
                                                  "cy": self.circles[-2].attrs["cy"], **HUB_DOT},
                         "the dot is painted last, over the hub")

    def test_artwork_fits_the_view_box(self):
        # Every painted extent: each vertex with half the line width, each node with its outline.
        extents = []
        for polyline in self.polylines:
            half = float(polyline.attrs["stroke-width"]) / 2
            extents += [(x, y, half) for x, y in points_of(polyline)]
        for circle in self.circles:
            outline = float(circle.attrs.get("stroke-width", 0)) / 2
            extents.append((float(circle.attrs["cx"]), float(circle.attrs["cy"]), float(circle.attrs["r"]) + outline))
        left = min(to_view_box(x - reach, y)[0] for x, y, reach in extents)
        right = max(to_view_box(x + reach, y)[0] for x, y, reach in extents)
        top = min(to_view_box(x, y - reach)[1] for x, y, reach in extents)
        bottom = max(to_view_box(x, y + reach)[1] for x, y, reach in extents)
        self.assertGreaterEqual(left, 0)
        self.assertLessEqual(right, VIEW_BOX[0])
        self.assertGreaterEqual(top, 0)
        self.assertLessEqual(bottom, VIEW_BOX[1])
        # Centred in its box, so that the centred lockup also looks centred.
        self.assertAlmostEqual((left + right) / 2, VIEW_BOX[0] / 2, delta=1)
        self.assertAlmostEqual((top + bottom) / 2, VIEW_BOX[1] / 2, delta=1)

    def test_icon_carries_the_same_drawing(self):
        self.assertEqual(drawing_of(icon_monogram()), self.drawing)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
