"""Keys and clicks on a Compositor, through the virtual keyboard and pointer that the harness's extension
made there, so that they reach the focused client as a user's would.

Keys are named as xdotool names them: X keysym names ("Escape", "F2", "a"), chords joined by "+"
("ctrl+f"), with ctrl, alt, shift and super for the left-hand modifiers.
"""

import json

from .waiting import wait_for

MOVE_TIMEOUT = 10

_MODIFIERS = {"ctrl": "Control_L", "alt": "Alt_L", "shift": "Shift_L", "super": "Super_L"}

_KEYS = """(() => {
    const { Clutter, GLib } = imports.gi;
    const keyval = name => {
        const value = Clutter['KEY_' + name];
        if (value === undefined)
            throw new Error('no key named ' + name);
        return value;
    };
    for (const [name, pressed] of %s)
        global.marbleckKeyboard.notify_keyval(GLib.get_monotonic_time(), keyval(name),
            pressed ? Clutter.KeyState.PRESSED : Clutter.KeyState.RELEASED);
})()"""

_TYPE = """(() => {
    const { Clutter, GLib } = imports.gi;
    for (const c of %s) {
        const keyval = Clutter.unicode_to_keysym(c.codePointAt(0));
        for (const state of [Clutter.KeyState.PRESSED, Clutter.KeyState.RELEASED])
            global.marbleckKeyboard.notify_keyval(GLib.get_monotonic_time(), keyval, state);
    }
})()"""

_POINTER = """(() => {
    const { Clutter, GLib } = imports.gi;
    const pointer = global.marbleckPointer;
    for (const [kind, a, b] of %s) {
        const now = GLib.get_monotonic_time();
        if (kind === 'move')
            pointer.notify_absolute_motion(now, a, b);
        else if (kind === 'scroll')
            pointer.notify_discrete_scroll(now, Clutter.ScrollDirection[a], Clutter.ScrollSource.WHEEL);
        else
            pointer.notify_button(now, a, b ? Clutter.ButtonState.PRESSED : Clutter.ButtonState.RELEASED);
    }
})()"""


# X11 reports a wheel's steps as clicks of these buttons; Wayland as scrolling.
_WHEEL = {4: "UP", 5: "DOWN", 6: "LEFT", 7: "RIGHT"}


def _names(chord):
    return [_MODIFIERS.get(part, part) for part in chord.split("+")]


class Input:
    """A user's keyboard and pointer on one Compositor."""

    def __init__(self, compositor):
        self._compositor = compositor

    def _keys(self, events):
        self._compositor.eval(_KEYS % json.dumps(events))

    def key(self, *chords):
        """Press and release each chord in turn ("ctrl+f", "Escape")."""
        events = []
        for chord in chords:
            names = _names(chord)
            events += [[name, True] for name in names] + [[name, False] for name in reversed(names)]
        self._keys(events)

    def keydown(self, chord):
        self._keys([[name, True] for name in _names(chord)])

    def keyup(self, chord):
        self._keys([[name, False] for name in reversed(_names(chord))])

    def type(self, text):
        """Type `text`, one key per character (with shift where the layout needs it)."""
        self._compositor.eval(_TYPE % json.dumps(list(text)))

    def move(self, x, y):
        """Move the pointer to (x, y) on the screen and wait until it is there, as `xdotool mousemove --sync`
        does: the compositor moves it on its input thread, and a button pressed before would land where the
        pointer was."""
        self._compositor.eval(_POINTER % json.dumps([["move", x, y]]))
        wait_for(lambda: self._compositor.eval("global.get_pointer()")[:2] == [x, y], MOVE_TIMEOUT,
                 f"the pointer to reach {x},{y}")

    def click(self, x, y, button=1):
        """Move the pointer to (x, y) and click `button` (1 left, 2 middle, 3 right, 8 back, 9 forward), or turn
        the wheel one step (4 up, 5 down, 6 left, 7 right), as X11 numbers them."""
        self.move(x, y)
        if button in _WHEEL:
            self._compositor.eval(_POINTER % json.dumps([["scroll", _WHEEL[button], None]]))
            return
        self._compositor.eval(_POINTER % json.dumps([["button", button, True], ["button", button, False]]))

    def button(self, button, pressed):
        """Press or release `button` where the pointer is."""
        self._compositor.eval(_POINTER % json.dumps([["button", button, pressed]]))
