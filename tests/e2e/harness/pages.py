"""Test pages: small HTML documents whose scripts tell the test server what they observe."""

import html

# A JavaScript expression: a function that posts its argument as JSON to the page's own server.
REPORT_JS = ('(data) => fetch("/report", {method: "POST", body: JSON.stringify(data), '
             'headers: {"Content-Type": "text/plain"}})')


def page(script="", body="", title="test page"):
    """An HTML document whose one script (in <head>, before anything else) is `script`.

    Declare with const/let or inside a function: a var or function declaration at the top level
    would add a property to window, which some tests compare.
    """
    return ("<!doctype html><html><head><meta charset=\"utf-8\">"
            f"<title>{html.escape(title)}</title>"
            f"<script>{script}</script></head><body>{body}</body></html>")


def reporting_page(expression, title="test page"):
    """A page that reports the value of the JavaScript `expression` as soon as its script runs."""
    return page(f"({REPORT_JS})({expression});", title=title)
