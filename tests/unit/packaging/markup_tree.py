"""A small element tree built with html.parser, for documents the tests read as markup."""

from html.parser import HTMLParser

# Elements that never have content in HTML, so no end tag closes them.
VOID_ELEMENTS = {"meta", "link", "br", "img", "input", "hr", "base", "source"}


class Element:
    def __init__(self, tag, attrs, parent=None):
        self.tag = tag
        self.attrs = dict(attrs)
        self.parent = parent
        self.children = []
        self.text = ""

    def classes(self):
        return self.attrs.get("class", "").split()

    def iter(self):
        yield self
        for child in self.children:
            yield from child.iter()

    def find_all(self, tag):
        return [element for element in self.iter() if element.tag == tag]

    def describe(self):
        """tag.class, the form the tests name elements by."""
        return ".".join([self.tag] + self.classes())


class TreeBuilder(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.root = Element("#document", [])
        self.current = self.root
        self.doctype = None
        self.comments = []

    def handle_decl(self, decl):
        self.doctype = decl

    def handle_comment(self, data):
        self.comments.append(data)

    def handle_starttag(self, tag, attrs):
        element = Element(tag, attrs, self.current)
        self.current.children.append(element)
        if tag not in VOID_ELEMENTS:
            self.current = element

    def handle_startendtag(self, tag, attrs):
        self.current.children.append(Element(tag, attrs, self.current))

    def handle_endtag(self, tag):
        if tag in VOID_ELEMENTS:
            return
        if self.current.tag != tag:
            raise ValueError(f"end tag </{tag}> closes <{self.current.tag}>")
        self.current = self.current.parent

    def handle_data(self, data):
        self.current.text += data


def parse(text):
    builder = TreeBuilder()
    builder.feed(text)
    builder.close()
    if builder.current is not builder.root:
        raise ValueError(f"<{builder.current.tag}> is never closed")
    return builder


def drawing_of(svg):
    """The drawing inside an svg element: (tag, attributes) of every element below it, in order."""
    return [(element.tag, element.attrs) for element in svg.iter() if element is not svg]
