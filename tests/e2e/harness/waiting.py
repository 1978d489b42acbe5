"""Polling against a deadline, so that tests wait for what they observe instead of sleeping."""

import time

POLL_INTERVAL = 0.05


class Timeout(AssertionError):
    """Raised when an awaited observation did not happen before its deadline."""


def wait_for(observe, timeout, what, interval=POLL_INTERVAL):
    """Call observe() until it returns a truthy value and return that value.

    Raises Timeout naming `what` (text, or a function giving it at that moment) and the last
    observation when `timeout` seconds pass first.
    """
    deadline = time.monotonic() + timeout
    while True:
        value = observe()
        if value:
            return value
        if time.monotonic() >= deadline:
            if callable(what):
                what = what()
            raise Timeout(f"timed out after {timeout:g} s waiting for {what} (last seen: {value!r})")
        time.sleep(interval)


def holds_for(observe, duration, what, interval=POLL_INTERVAL):
    """Check that observe() stays truthy for `duration` seconds; raise AssertionError the first time it is not.

    For conditions that must persist (nothing revealed before the boot timer, say), where waiting for
    an event would prove nothing.
    """
    deadline = time.monotonic() + duration
    while True:
        value = observe()
        if not value:
            raise AssertionError(f"{what} stopped holding (observed {value!r})")
        if time.monotonic() >= deadline:
            return
        time.sleep(interval)
