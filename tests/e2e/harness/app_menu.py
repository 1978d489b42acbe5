"""The application menu bar driven from the keyboard, as a user reaches About."""

from .waiting import wait_for


def open_about(case, window, about_title, timeout):
    """Opens About from the Help menu with the keys pressed in `window` and returns the About window. F10
    opens the first menu; from it, Left wraps round to the last one, Help, which holds one item, About."""
    before = {w.id for w in case.windows.find(viewable=True)}
    case.press_keys("F10", window=window)
    first = wait_for(lambda: [w for w in case.windows.find(viewable=True) if w.id not in before],
                     timeout, "the application menu to open")
    case.press_keys("Left")
    first_ids = {w.id for w in first}
    wait_for(lambda: [w for w in case.windows.find(viewable=True) if w.id not in before | first_ids],
             timeout, "the Help menu to open")
    case.press_keys("Down", "Return")
    return case.windows.wait_window(timeout, title=about_title, viewable=True)
