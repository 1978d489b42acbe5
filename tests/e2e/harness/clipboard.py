"""The clipboard: what it holds (through xclip under X11, through the compositor under Wayland), and, under X11,
a holder serving a text of the test's own."""

import os
import subprocess

from .waiting import wait_for

_CLIPBOARD = ["xclip", "-selection", "clipboard"]


def _env(display):
    return {"DISPLAY": display.name, "PATH": os.environ["PATH"]}


def clipboard_text(display):
    """The clipboard's text on `display` (an X11 Display or a Wayland Compositor); "" while its owner does not
    answer."""
    if hasattr(display, "clipboard_text"):
        return display.clipboard_text()
    try:
        return subprocess.run([*_CLIPBOARD, "-o"], timeout=10, capture_output=True,
                              env=_env(display)).stdout.decode()
    except subprocess.TimeoutExpired:
        return ""


def hold_clipboard(display, text, timeout):
    """Puts `text` on the clipboard of `display` as text/plain and returns once xclip owns it. The returned
    xclip process serves it until the caller kills it."""
    # WebKit reads text only from a text/plain target (seen here: with UTF8_STRING alone it reads "").
    clipboard = [*_CLIPBOARD, "-t", "text/plain"]
    # In the foreground (-quiet), xclip serves the selection until it is killed.
    holder = subprocess.Popen([*clipboard, "-quiet"], env=_env(display), stdin=subprocess.PIPE,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    holder.stdin.write(text.encode())
    holder.stdin.close()
    try:
        wait_for(lambda: subprocess.run([*clipboard, "-o"], env=_env(display), capture_output=True,
                                        timeout=30).stdout.decode() == text,
                 timeout, "xclip to own the clipboard")
    except BaseException:
        holder.kill()
        holder.wait()
        raise
    return holder
