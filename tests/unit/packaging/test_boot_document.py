"""The boot document: a self-contained card that paints at once, with no script and no resource."""

import os
import re
import sys
import unittest
from pathlib import Path

from markup_tree import parse

DOCUMENT = Path(os.environ["MARBLECK_FRONTEND_DIR"]) / "index.html"
SVG_NAMESPACE = "http://www.w3.org/2000/svg"

# The style sheet, rule by rule in its order: selector, then declarations in their order.
EXPECTED_RULES = [
    ("html, body", [("margin", "0"), ("padding", "0"), ("height", "100%"), ("background", "transparent")]),
    (".boot", [
        ("position", "relative"), ("height", "100%"), ("box-sizing", "border-box"), ("border-radius", "28px"),
        ("background", "#f5f0e8"), ("color", "#1f1a14"),
        ("font-family", 'Inter, "Helvetica Neue", Helvetica, Arial, sans-serif'),
        ("display", "flex"), ("flex-direction", "column"), ("align-items", "center"),
        ("justify-content", "center"), ("overflow", "hidden"), ("cursor", "default"), ("user-select", "none"),
        ("-webkit-user-select", "none"), ("-webkit-app-region", "drag"),
    ]),
    (".lockup", [("display", "flex"), ("flex-direction", "column"), ("align-items", "center"), ("gap", "18px")]),
    (".mark", [("width", "140px"), ("height", "auto"), ("display", "block")]),
    (".wordmark", [("font-size", "24px"), ("font-weight", "800"), ("letter-spacing", "0.05em"),
                   ("color", "#1a1a1a"), ("line-height", "1")]),
    (".slow", [
        ("position", "absolute"), ("left", "0"), ("right", "0"), ("bottom", "48px"), ("text-align", "center"),
        ("margin", "0"), ("font-size", "13px"), ("letter-spacing", "0.2px"), ("color", "rgba(31, 26, 20, 0.62)"),
        ("opacity", "0"), ("animation", "surface 0.6s ease-out 6s forwards"),
    ]),
    (".legal", [
        ("position", "absolute"), ("left", "0"), ("right", "0"), ("bottom", "22px"), ("text-align", "center"),
        ("margin", "0"), ("font-size", "11px"), ("letter-spacing", "0.2px"), ("color", "rgba(31, 26, 20, 0.45)"),
    ]),
    ("@keyframes surface", [("to", [("opacity", "1")])]),
    # Large text: the card's lengths follow the zoomed viewport, the type steps down.
    ("@media (max-height: 299px)", [
        (".boot", [("border-radius", "9.333vh")]), (".lockup", [("gap", "6vh")]),
        (".mark", [("width", "calc(51.667vh - 15px)")]), (".wordmark", [("font-size", "22px")]),
        (".slow", [("bottom", "16vh"), ("font-size", "12px")]),
        (".legal", [("bottom", "7.333vh"), ("font-size", "10px")]),
    ]),
    ("@media (max-height: 250px)", [(".wordmark", [("font-size", "19px")]), (".slow", [("font-size", "10px")]),
                                    (".legal", [("font-size", "8.5px")])]),
    ("@media (max-height: 200px)", [(".wordmark", [("font-size", "16px")]), (".slow", [("font-size", "8.5px")]),
                                    (".legal", [("font-size", "7px")])]),
    ("@media (max-height: 165px)", [(".wordmark", [("font-size", "14.5px")]), (".slow", [("font-size", "7.5px")]),
                                    (".legal", [("font-size", "6.5px")])]),
    ("@media (prefers-reduced-motion: reduce)", [(".slow", [("animation", "none")]), (".slow", [("opacity", "1")])]),
]


def css_rules(text):
    """Rules of a style sheet as (prelude, body); a body is declarations or, for at-rules, nested rules."""
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    rules, position = [], 0
    while True:
        opening = text.find("{", position)
        if opening < 0:
            if text[position:].strip():
                raise ValueError(f"text outside any rule: {text[position:].strip()!r}")
            return rules
        depth, closing = 0, opening
        for closing in range(opening, len(text)):
            depth += {"{": 1, "}": -1}.get(text[closing], 0)
            if depth == 0:
                break
        if depth:
            raise ValueError("unbalanced braces")
        prelude = " ".join(text[position:opening].split()).replace(" ,", ",")
        inner = text[opening + 1:closing]
        body = css_rules(inner) if "{" in inner else declarations(inner)
        rules.append((prelude, body))
        position = closing + 1


def declarations(text):
    result = []
    for part in text.split(";"):
        if part.strip():
            name, _, value = part.partition(":")
            result.append((name.strip(), " ".join(value.split())))
    return result


class BootDocument(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.raw = DOCUMENT.read_bytes()
        cls.text = cls.raw.decode("utf-8")
        cls.parsed = parse(cls.text)
        cls.root = cls.parsed.root

    def only(self, tag):
        found = self.root.find_all(tag)
        self.assertEqual(len(found), 1, f"exactly one <{tag}>")
        return found[0]

    def test_head(self):
        self.assertEqual(self.parsed.doctype.lower(), "doctype html")
        self.assertEqual([child.tag for child in self.root.children], ["html"])
        html = self.root.children[0]
        self.assertEqual(html.attrs, {"lang": "en"})
        self.assertEqual([child.tag for child in html.children], ["head", "body"])
        head = html.children[0]
        self.assertEqual([child.tag for child in head.children], ["meta", "title", "style"])
        self.assertEqual(head.children[0].attrs, {"charset": "utf-8"})
        self.assertEqual(head.children[1].text, "Marbleck")

    def test_nothing_runs_and_nothing_is_fetched(self):
        for tag in ("script", "link", "img", "iframe", "object", "embed", "image", "use", "foreignobject"):
            with self.subTest(tag=tag):
                self.assertEqual(self.root.find_all(tag), [])
        self.assertEqual(len(self.root.find_all("style")), 1)
        for element in self.root.iter():
            for name in element.attrs:
                with self.subTest(element=element.describe(), attribute=name):
                    self.assertNotIn(name, {"src", "href", "xlink:href", "srcset", "action", "style"})
                    self.assertFalse(name.startswith("on"), "no event handler attribute")
        without_namespace = self.text.replace(f'xmlns="{SVG_NAMESPACE}"', "", 1)
        for needle in ("http", "//", "url(", "@import", "@font-face", "src:"):
            with self.subTest(needle=needle):
                self.assertNotIn(needle, without_namespace.lower())

    def test_body_tree(self):
        body = self.only("body")

        def shape(element):
            return (element.describe(), [shape(child) for child in element.children if element.tag != "svg"])

        self.assertEqual(shape(body), ("body", [
            ("div.boot", [
                ("div.lockup", [("svg.mark", []), ("div.wordmark", [])]),
                ("p.slow", []),
                ("p.legal", []),
            ]),
        ]))
        self.assertEqual(body.text.strip(), "")

    def test_texts(self):
        texts = {element.describe(): element.text.strip() for element in self.root.iter()}
        self.assertEqual(texts["div.wordmark"], "MARBLECK")
        self.assertEqual(texts["p.slow"], "Coming online\u2026")
        self.assertEqual(texts["p.legal"], "\u00a9 2026 Marbleck, Inc.")
        self.assertNotIn("...", self.text)

    def test_monogram_element(self):
        svg = self.only("svg")
        self.assertEqual(svg.attrs, {"class": "mark", "role": "img", "aria-label": "Marbleck",
                                     "viewbox": "0 0 90 68", "xmlns": SVG_NAMESPACE})

    def test_style_rules_in_order(self):
        rules = css_rules(self.only("style").text)
        self.assertEqual([prelude for prelude, _ in rules], [prelude for prelude, _ in EXPECTED_RULES])
        for (prelude, body), (_, expected) in zip(rules, EXPECTED_RULES):
            with self.subTest(rule=prelude):
                self.assertEqual(body, expected)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
