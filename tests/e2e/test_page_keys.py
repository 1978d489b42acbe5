"""Keys the menu also holds reach the page first: a page that handles a shortcut keeps it from the menu,
and a shortcut the page leaves alone still does the menu's work, once. Quit and Close Window are the
exception: the page never gets them."""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness.case import ShellTestCase, main  # noqa: E402
from harness.clipboard import clipboard_text  # noqa: E402
from harness.pages import page  # noqa: E402
from harness.waiting import wait_for  # noqa: E402
from product import EVENT_TIMEOUT, LAUNCH_TIMEOUT, MAIN, SPLASH  # noqa: E402

TEXT = "Marbleck page keys"
TYPED = "abc"

# Every report is a synchronous request, so the server holds it before the page's handler returns and
# before the shell learns whether the page handled the key. `seq` numbers the page's reports in the order
# the page made them. The two keys the test presses last close a round: a key reaches the page only after
# the shell has finished with the key before it, so whatever the shell did with the earlier keys (a menu
# command sent to the page) is done when the last one arrives.
PAGE_SCRIPT = """
const TAKEN = %(taken)s;
let seq = 0;
const report = (data) => {
  const request = new XMLHttpRequest();
  request.open('POST', '/report', false);
  request.setRequestHeader('Content-Type', 'text/plain');
  request.send(JSON.stringify(Object.assign({seq: ++seq}, data)));
};
const state = () => {
  const field = document.getElementById('field');
  return {selection: String(getSelection()),
          field: field && {value: field.value, start: field.selectionStart, end: field.selectionEnd}};
};
addEventListener('keydown', (event) => {
  const taken = event.ctrlKey && TAKEN.includes(event.key);
  if (taken) event.preventDefault();
  report(Object.assign({keydown: event.key, ctrl: event.ctrlKey, taken}, state()));
});
addEventListener('copy', () => report({copy: String(getSelection())}));
addEventListener('load', () => {
  const field = document.getElementById('field');
  if (field) field.focus();
  report({loaded: true});
});
"""

CLOSING_KEYS = ("F2", "F3")


def keys_page(taken, body):
    return page(PAGE_SCRIPT % {"taken": json.dumps(list(taken))}, body=body)


class PageKeysTest(ShellTestCase):
    def revealed(self, body):
        server = self.server()
        server.add("/", body)
        shell = self.launch(server.url("/"))
        main = self.windows.wait_window(LAUNCH_TIMEOUT, viewable=True, **MAIN)
        wait_for(lambda: not self.windows.find(viewable=True, **SPLASH), EVENT_TIMEOUT, "splash to close")
        server.wait_report({"loaded": True}, EVENT_TIMEOUT)
        self.focus_window(main)
        return server, shell, main

    def press_round(self, server, *keys):
        """Presses `keys`, then the closing keys; returns the page's reports in the page's order."""
        for key in keys + CLOSING_KEYS:
            self.press_keys(key)
        server.wait_report({"keydown": CLOSING_KEYS[-1]}, EVENT_TIMEOUT)
        reports = sorted((r.data for r in server.reports()), key=lambda data: data["seq"])
        self.assertEqual([data["seq"] for data in reports], list(range(1, len(reports) + 1)), reports)
        return reports

    @staticmethod
    def keydowns(reports):
        """The keys the page saw, in order: each key pressed exactly once, none offered to it again."""
        return [data["keydown"] for data in reports if "keydown" in data]

    def test_shortcuts_the_page_handles_do_not_run_the_menu_command(self):
        server, shell, _ = self.revealed(keys_page("za", f"<input id=field><p>{TEXT}</p>"))
        self.type_text(TYPED)
        reports = self.press_round(server, "ctrl+z", "ctrl+a")

        self.assertEqual(self.keydowns(reports), [*TYPED, "Control", "z", "Control", "a", *CLOSING_KEYS])
        self.assertEqual([data["keydown"] for data in reports if data.get("taken")], ["z", "a"])
        last = reports[-1]
        # The menu's Undo would have taken back the typing, its Select All would have selected it.
        self.assertEqual(last["field"], {"value": TYPED, "start": len(TYPED), "end": len(TYPED)})
        self.assertEqual(last["selection"], "")
        self.assertEqual([data for data in reports if "copy" in data], [])
        self.assertTrue(shell.running())

    def test_select_all_and_copy_the_page_leaves_alone_act_once(self):
        server, shell, _ = self.revealed(keys_page("", f"<p>{TEXT}</p>"))
        reports = self.press_round(server, "ctrl+a", "ctrl+c")

        self.assertEqual(self.keydowns(reports), ["Control", "a", "Control", "c", *CLOSING_KEYS])
        self.assertEqual(reports[-1]["selection"].strip(), TEXT)
        copies = [data["copy"] for data in reports if "copy" in data]
        self.assertEqual([text.strip() for text in copies], [TEXT])
        clipboard = wait_for(lambda: clipboard_text(self.display), EVENT_TIMEOUT, "text on the clipboard")
        self.assertEqual(clipboard.strip(), TEXT)
        self.assertTrue(shell.running())

    def test_quit_and_close_window_are_kept_from_the_page(self):
        # A page that tries to take Ctrl+W and Ctrl+Q cannot keep the user in: both go to the menu.
        for key in ("w", "q"):
            with self.subTest(key=key):
                server, shell, _ = self.revealed(keys_page("wq", f"<p>{TEXT}</p>"))
                self.press_keys(f"ctrl+{key}")
                self.assertEqual(shell.wait_exit(EVENT_TIMEOUT), 0)
                self.assertEqual([r for r in server.reports() if r.data.get("keydown") == key], [])


if __name__ == "__main__":
    main()
