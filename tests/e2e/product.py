"""What the tests know about marbleck-desktop: the texts and sizes a user can see."""

import os

TITLE = "Marbleck"
ABOUT_TITLE = "About Marbleck"
# The manifest's, which ctest passes on (tests/e2e/CMakeLists.txt), so that a new version changes no test;
# set MARBLECK_VERSION when running a test by hand.
VERSION = os.environ.get("MARBLECK_VERSION", "")
PLATFORM = "linux"
MARKER = "__MARBLECK_DESKTOP__"
DEFAULT_START_URL = "https://app.marbleck.com/?app=desktop"
DEFAULT_START_AUTHORITY = "app.marbleck.com:443"
BOOT_TIMEOUT = 15.0

SCREEN = (1920, 1080)
SPLASH_SIZE = (420, 300)
MAIN_SIZE = (1440, 900)
MAIN_MIN_SIZE = (1024, 700)


def centred(size):
    """Where a window of `size` lies when centred on the screen (the quotient truncated)."""
    return ((SCREEN[0] - size[0]) // 2, (SCREEN[1] - size[1]) // 2)


# Under Wayland the boot card carries no title (compositors such as KWin would otherwise number main's).
SPLASH_TITLE = "" if os.environ.get("MARBLECK_E2E_SESSION") == "wayland" else TITLE

# Criteria for Windows.find / wait_window: under X11 both windows have the same title, so size tells them apart.
SPLASH = {"title": SPLASH_TITLE, "size": SPLASH_SIZE}
MAIN = {"title": TITLE, "size": MAIN_SIZE}

# Deadlines: generous bounds for what should take a second or two.
LAUNCH_TIMEOUT = 30
EVENT_TIMEOUT = 20

# The X class instance GTK takes from the program name; packaging/linux's .desktop file names it in
# StartupWMClass so that docks group the windows under the launcher.
WM_CLASS_INSTANCE = "marbleck-desktop"

# What the desktop's notification service is told of the sender: the icon the package installs under
# hicolor, and the desktop file's name (packaging/linux).
NOTIFICATION_ICON = "marbleck-desktop"
DESKTOP_ENTRY = "com.marbleck.client"
