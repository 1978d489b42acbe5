"""assert_main_stayed: main is still on the page it first loaded, asked through a click on the page."""


def assert_main_stayed(case, server, point, timeout, only_window=None):
    """Clicks `point` on the screen, where the page of `server` has a block that reports its location on a
    click, and asserts that main is still at the server's "/" and loaded it once; with `only_window`, that
    no other window is showing."""
    case.click_point(*point)
    report = server.wait_report(lambda data: "location" in data, timeout)
    case.assertEqual(report.data["location"], server.url("/"))
    case.assertEqual(len(server.requests_for("/")), 1, "main loaded its page once and went nowhere")
    if only_window is not None:
        case.assertEqual([w.id for w in case.windows.find(viewable=True)], [only_window.id], "no second window")
