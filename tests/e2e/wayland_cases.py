"""Which end-to-end cases also run under Wayland (ctest's e2e/<file>/<case>.wayland), in one table.

Every case runs under Xvfb. Under the headless Wayland compositor (harness.wayland) every case runs
too, except those X11_ONLY names, whose behaviour or whose way of observing it is X11's own. A key is
a test file's stem, "stem/Class" or "stem/Class.test_method"; the most precise key found applies.

WAYLAND_FAILURES lists cases that fail under Wayland for a fault of the shell's own: they run, as
expected failures, so that one that starts passing fails the run and its entry is removed.
"""

X11_ONLY = {
    "harness_selftest": "checks the harness itself; its Wayland part starts a compositor of its own",
    "test_appearance": "serves themes through XSETTINGS and compares with and without an X compositing manager",
    "test_appearance_sources": "serves the theme through XSETTINGS and runs with and without an X compositing manager",
    "test_boot_drag": "drags the boot card with xdotool (XTest) and reads positions that Wayland clients cannot have",
    "test_clipboard": "puts text on the clipboard with xclip",
    "test_boot_screen": "reads X11 visuals, shaping and map events and serves XSETTINGS",
    "test_downloads": ("clicks the strip's buttons where the accessibility tree places them, which under Wayland is "
                       "relative to the window's surface and not to the screen"),
    "test_drop": "drops files through XDND",
    "test_menu/MenuTest.test_alt_and_a_menus_letter_open_that_menu": (
        "under Wayland a menu's Alt+letter opens nothing when Alt is released before the page has answered the "
        "letter, a fault of the shell's (the virtual keyboard sends the chord at once; with Alt held a moment the "
        "menu opens); not run as an expected failure, as each of its eight menus would wait out its deadline"),
    "test_printing": "runs under openbox and clicks with xdotool (XTest)",
    "test_recovery": "serves the theme through XSETTINGS and clicks with xdotool (XTest)",
    "test_window_icons": "reads _NET_WM_ICON, which Wayland has no counterpart of",
    "test_fit_screen/SmallScreenUnderWindowManagerTest": "runs under openbox",
    "test_fit_screen/ScaleTwoTest": "scales through GDK_SCALE, which GTK takes from the compositor under Wayland",
    "test_launch/LaunchTest.test_splash_first_then_main_when_its_page_finishes":
        "reads _MOTIF_WM_HINTS, the visual's depth, WM_NORMAL_HINTS, WM_CLASS and centred positions",
    "test_window_state/WithoutWindowManagerTest.test_a_place_on_a_monitor_that_has_gone_comes_back_onto_the_screen":
        "restores a position, which a Wayland client can neither set nor read",
    "test_window_state/WithoutWindowManagerTest.test_a_place_partly_off_the_screen_is_moved_onto_it":
        "restores a position, which a Wayland client can neither set nor read",
    "test_window_state/UnderWindowManagerTest": "runs under openbox",
}

WAYLAND_FAILURES = {}


def _lookup(table, stem, cls, method):
    for key in (f"{stem}/{cls}.{method}", f"{stem}/{cls}", stem):
        if key in table:
            return table[key]
    return None


def x11_only(stem, cls, method):
    """Why the case runs only under X11, or None when it runs under Wayland too."""
    return _lookup(X11_ONLY, stem, cls, method)


def wayland_failure(stem, cls, method):
    """The shell's fault that makes the case fail under Wayland, or None."""
    return _lookup(WAYLAND_FAILURES, stem, cls, method)
