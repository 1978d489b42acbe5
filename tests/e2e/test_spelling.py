"""Editable text is spell-checked in the language of the user's locale: a misspelt word's context menu
offers the dictionary's suggestions, and picking one corrects the text. A locale that names no language
(C, C.UTF-8, POSIX), or none with a dictionary here, is checked in English."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness.case import ShellTestCase, main  # noqa: E402
from harness.pages import REPORT_JS, page  # noqa: E402
from harness.waiting import wait_for  # noqa: E402
from product import EVENT_TIMEOUT, LAUNCH_TIMEOUT, MAIN, SPLASH  # noqa: E402

MISSPELT = "recieve"
SUGGESTED = "receive"  # hunspell-en-us's first suggestion for it

# An editable block at the top of the page, in a large font, that reports its text on every edit.
SCRIPT = f"""
const report = {REPORT_JS};
addEventListener('DOMContentLoaded', () => {{
  const editor = document.getElementById('editor');
  editor.addEventListener('input',
    () => report({{text: editor.textContent, viewport: [innerWidth, innerHeight]}}));
  editor.focus();
  report({{ready: true}});
}});
"""
BODY = ("<div id='editor' contenteditable='true' spellcheck='true' "
        "style='position:absolute;left:0;top:0;width:800px;height:120px;font:40px sans-serif'></div>")


class SpellingTest(ShellTestCase):
    @staticmethod
    def spelling_libraries(pid):
        """Enchant's back ends and their dictionaries' libraries mapped into process `pid` (Enchant itself is
        linked into WebKit and loads them on first use)."""
        with open(f"/proc/{pid}/maps") as maps:
            names = {os.path.basename(line.split()[-1]) for line in maps if len(line.split()) >= 6}
        return {name for name in names if name.startswith("enchant_") or "hunspell" in name or "aspell" in name}

    @staticmethod
    def text_reported(server, word):
        """The first report of the editor holding `word` and the space typed after it (which editable text
        keeps as a no-break space)."""
        return next((r for r in server.reports() if isinstance(r.data, dict)
                     and r.data.get("text", "") in (word + " ", word + "\u00a0")), None)

    def test_a_misspelt_word_gets_the_dictionarys_suggestion_in_its_context_menu(self):
        self.correct_misspelt_word({"LANG": "en_US.UTF-8", "LANGUAGE": "en_US"})

    # A locale that names no language, or none with a dictionary, is checked in English.
    def test_lang_c_is_checked_in_english(self):
        self.correct_misspelt_word({"LANG": "C"})

    def test_lc_all_c_utf8_is_checked_in_english(self):
        self.correct_misspelt_word({"LANG": "en_US.UTF-8", "LC_ALL": "C.UTF-8"})

    def test_lang_posix_is_checked_in_english(self):
        self.correct_misspelt_word({"LANG": "POSIX"})

    def test_a_language_without_a_dictionary_is_checked_in_english(self):
        # Only hunspell-en-us is installed: German has no dictionary here.
        self.correct_misspelt_word({"LANG": "de_DE.UTF-8"})

    def correct_misspelt_word(self, env):
        server = self.server()
        server.add("/", page(SCRIPT, body=BODY))
        shell = self.launch(server.url("/"), env=env)
        window = self.windows.wait_window(LAUNCH_TIMEOUT, viewable=True, **MAIN)
        wait_for(lambda: not self.windows.find(viewable=True, **SPLASH), EVENT_TIMEOUT, "splash to close")
        server.wait_report({"ready": True}, EVENT_TIMEOUT)
        # No start needs the dictionaries: they are loaded at the user's first input in a page.
        self.assertEqual(self.spelling_libraries(shell.pid), set(), "loaded before the first key press")

        # Without a window manager, GTK only gets keys once its window holds the X focus. The editor has
        # the page's focus.
        self.type_text(MISSPELT + " ", window=window, delay_ms=20)
        typed = wait_for(lambda: self.text_reported(server, MISSPELT), EVENT_TIMEOUT, "the page to hold the word and a space")
        # The web view fills main below the menu bar.
        width, height = typed.data["viewport"]
        left, top = window.x + window.width - width, window.y + window.height - height

        before = {w.id for w in self.windows.find(viewable=True)}
        # On the middle of the word: WebKit selects it and puts its suggestions first in the menu.
        self.click_point(left + 60, top + 30, 3)
        wait_for(lambda: [w for w in self.windows.find(viewable=True) if w.id not in before],
                 EVENT_TIMEOUT, "the context menu to open")
        self.press_keys("Down", "Return")
        wait_for(lambda: self.text_reported(server, SUGGESTED), EVENT_TIMEOUT,
                 lambda: f"the word to become {SUGGESTED!r} (reports: {[r.data for r in server.reports()]})")
        self.assertTrue(self.spelling_libraries(shell.pid), "no spell checker loaded after typing")


if __name__ == "__main__":
    main()
