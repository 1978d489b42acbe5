"""How a test waits for main's reveal: by its finished load, or by the boot timer, and never earlier."""

import time

from harness.waiting import holds_for, wait_for
from product import BOOT_TIMEOUT, EVENT_TIMEOUT, MAIN, SPLASH

# A finished load reveals main at once; this bound only tells that apart from the boot timer.
BEFORE_THE_TIMER = BOOT_TIMEOUT - 3
AFTER_THE_TIMER = BOOT_TIMEOUT + 25
# The timer counts from the shell's setup, which comes after its launch: main cannot be revealed by it
# earlier than this after the launch, however loaded the machine.
TIMER_LOWER_BOUND = BOOT_TIMEOUT - 1


def wait_revealed(case, by, started=None):
    """Main's window once it is on screen and splash has closed, revealed by the "finished" load or by the
    "timer". By the timer, main must stay hidden until the timer could have fired, counted from `started`
    (the launch's time.monotonic(), Shell.started): a load that revealed main at once fails here."""
    if by == "timer":
        holds_for(lambda: not case.windows.find(viewable=True, **MAIN),
                  started + TIMER_LOWER_BOUND - time.monotonic(), "main hidden until the boot timer")
    main_window = case.windows.wait_window(BEFORE_THE_TIMER if by == "finished" else AFTER_THE_TIMER,
                                           viewable=True, **MAIN)
    wait_for(lambda: not case.windows.find(viewable=True, **SPLASH), EVENT_TIMEOUT, "splash to close")
    return main_window


def skip_if_the_timer_may_have_fired(case, started, what):
    """Skips the case when the boot timer, counted from `started` (Shell.started), may have fired before `what`
    was done: on a machine that slow, what the timer does cannot be told apart from what the case watches."""
    if time.monotonic() - started >= TIMER_LOWER_BOUND:
        case.skipTest(f"this machine was too slow to {what} before the boot timer")
