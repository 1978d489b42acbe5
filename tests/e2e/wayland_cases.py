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
    "test_notifications/NotificationsTest.test_pages_off_the_service_are_denied_and_reach_nothing":
        "clicks main right after its reveal (see test_failing_handler; 4 runs in 6 under load lost the click)",
    "test_boot_screen": "reads X11 visuals, shaping and map events and serves XSETTINGS",
    "test_borrowed_action": "clicks and holds keys with xdotool (XTest)",
    "test_downloads": "clicks links and types with xdotool (XTest)",
    "test_drop": "drops files through XDND",
    "test_leaving": "moves the pointer and focuses dialogs with xdotool (XTest)",
    "test_menu": "drives the menu bar with xdotool and reads the clipboard with xclip",
    "test_page_commands": "presses keys and clicks with xdotool (XTest)",
    "test_page_keys/PageKeysTest.test_select_all_and_copy_the_page_leaves_alone_act_once":
        "reads the clipboard with xclip",
    "test_printing": "runs under openbox and clicks with xdotool (XTest)",
    "test_reveal_frames": "samples the screen with XGetImage as fast as the X server answers",
    "test_recovery": "serves the theme through XSETTINGS and clicks with xdotool (XTest)",
    "test_spelling": "types and opens the context menu with xdotool (XTest)",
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
    "test_single_instance/SingleInstanceTest.test_a_launch_while_the_first_quits_starts_once_it_has_gone":
        "clicks with xdotool (XTest)",
    "test_single_instance/SingleInstanceTest."
    "test_without_a_session_bus_a_launch_while_the_first_quits_still_starts_once_it_has_gone":
        "clicks with xdotool (XTest)",
    "test_single_instance/SingleInstanceTest.test_a_launch_while_the_user_is_asked_to_leave_ends_in_the_first_when_they_stay":
        "focuses the dialog and presses keys with xdotool (XTest)",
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
