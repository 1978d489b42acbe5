"""Downloads: saved by the shell itself into the user's download folder, under a name of its own choosing
when the suggested one is taken; never replacing or removing a file; only when the user asked (a click or
key press) or a page of the service did; shown in main with Open and Show in Folder."""

import os
import signal
import random
import sys
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness.accessibility import read_tree, wait_node  # noqa: E402
from harness.case import ShellTestCase, main  # noqa: E402
from harness.pages import REPORT_JS, page  # noqa: E402
from harness.server import CHUNK, Gate  # noqa: E402
from harness.waiting import wait_for  # noqa: E402
from test_persistence import local_storage_on_disk  # noqa: E402
from product import EVENT_TIMEOUT, LAUNCH_TIMEOUT, MAIN, SPLASH  # noqa: E402

EXISTING = b"the user's own thesis, not to be touched\n"
CONTENT = b"downloaded bytes " * 512
NAME_MAX = 255

# A link's target that a test redefines for each case.
NEXT = "/files/next"
# The link's block, at a fixed place in the page.
LINK = (40, 80, 300, 200)


def attachment(name):
    """A Content-Disposition header for `name`, in RFC 6266's UTF-8 form."""
    return ("Content-Disposition", "attachment; filename*=UTF-8''" + urllib.parse.quote(name, safe=""))


READY = f'addEventListener("DOMContentLoaded", () => ({REPORT_JS})({{ready: true}}));'


def link_page(href, script=""):
    left, top, width, height = LINK
    style = f"position:fixed;display:block;left:{left}px;top:{top}px;width:{width}px;height:{height}px;background:#ccc"
    return page(script + READY, body=f'<style>html,body{{margin:0}}</style><a id="link" style="{style}" href="{href}">save</a>')


def names_in(folder):
    """The sorted names in `folder`, hidden ones included; [] when it does not exist."""
    try:
        return sorted(os.listdir(folder))
    except FileNotFoundError:
        return []


def listing(folder):
    """{name: bytes} of every file (not folder) in `folder`, hidden ones included; {} when it does not exist. A
    dangling link counts as no file."""
    try:
        names = os.listdir(folder)
    except FileNotFoundError:
        return {}
    files = {}
    for name in names:
        if os.path.isdir(os.path.join(folder, name)):
            continue
        try:
            with open(os.path.join(folder, name), "rb") as data:
                files[name] = data.read()
        except FileNotFoundError:
            pass  # removed since the folder was listed: a download that ended meanwhile
    return files


class DownloadsTest(ShellTestCase):
    def setUp(self):
        super().setUp()
        self.home = self.profile.home
        self.received = os.path.join(self.workdir, "received")
        self.bus = self.session_bus()
        self.server_ = self.server()
        self._register_file_handler()

    def _register_file_handler(self):
        # Open and Show in Folder hand file:// URIs to the default handler of the file's type.
        recorder = os.path.join(self.workdir, "recorder")
        with open(recorder, "w", encoding="utf-8") as out:
            out.write(f"#!/bin/sh\nprintf '%s\\n' \"$1\" >> '{self.received}'\n")
        os.chmod(recorder, 0o755)
        types = ("text/plain", "application/octet-stream", "inode/directory")
        applications = os.path.join(self.profile.data_home, "applications")
        os.makedirs(applications, exist_ok=True)
        with open(os.path.join(applications, "recorder.desktop"), "w", encoding="utf-8") as out:
            out.write("[Desktop Entry]\nType=Application\nName=Recorder\nNoDisplay=true\n"
                      f"Exec={recorder} %u\nMimeType={';'.join(types)};\n")
        with open(os.path.join(self.profile.config_home, "mimeapps.list"), "w", encoding="utf-8") as out:
            out.write("[Default Applications]\n" + "".join(f"{t}=recorder.desktop\n" for t in types))

    def opened(self):
        """The paths the handler was given, in order (a file:// URI read as its path)."""
        try:
            with open(self.received, encoding="utf-8") as lines:
                received = lines.read().splitlines()
        except FileNotFoundError:
            return []
        return [urllib.parse.unquote(urllib.parse.urlsplit(line).path) if line.startswith("file:") else line
                for line in received]

    def set_download_dir(self, value):
        """XDG_DOWNLOAD_DIR in the profile's user-dirs.dirs, as the desktop's own tool writes it."""
        with open(os.path.join(self.profile.config_home, "user-dirs.dirs"), "w", encoding="utf-8") as out:
            out.write(f'XDG_DOWNLOAD_DIR="{value}"\n')

    def put(self, folder, name, data=EXISTING):
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)

    def serve(self, name, data=CONTENT, **options):
        """A route that answers with `data` as an attachment named `name`; its path."""
        path = "/files/" + urllib.parse.quote(name)
        self.server_.add(path, data, content_type="application/octet-stream", headers=(attachment(name),), **options)
        return path

    def start(self, start_page, debug=None, ready=True):
        """Launches with `start_page` as the service's start page; returns once main is revealed and the page
        reported that it is ready (when `ready`)."""
        self.server_.add("/", start_page)
        self.shell = self.launch(self.server_.url("/"), debug=debug, env=self.bus.env())
        self.main = self.windows.wait_window(LAUNCH_TIMEOUT, viewable=True, **MAIN)
        wait_for(lambda: not self.windows.find(viewable=True, **SPLASH), EVENT_TIMEOUT, "splash to close")
        if ready:
            self.server_.wait_report({"ready": True}, EVENT_TIMEOUT)
        return self.server_

    def click_link(self):
        left, top, width, height = LINK
        self.click_point(self.main.x + left + width // 2, self.main.y + top + height // 2)

    def widgets(self):
        """Every showing accessible object of the shell below its application, top down."""
        return [node for node in read_tree(self.display, self.bus)
                if node.pid == self.shell.pid and node.path and node.showing]

    def wait_widget(self, role, name=None, **criteria):
        """Wait for a showing accessible object of the shell of `role` (and `name`, and `criteria` as
        wait_node takes them); return the first, top down."""
        if name is not None:
            criteria["name"] = name
        return wait_node(self.display, self.bus, EVENT_TIMEOUT, f"a {role} {name or ''!r}", pid=self.shell.pid,
                         path=bool, showing=True, role=role, **criteria)[0]

    def click_button(self, name):
        self.click_point(*self.wait_widget("push button", name).centre())

    def wait_row_status(self, name, status):
        """Wait until the strip's row of `name` says `status` (a row's labels are its name, then its state)."""
        def row_status():
            labels = [w.name for w in self.widgets() if w.role == "label"]
            return labels[labels.index(name) + 1] if name in labels[:-1] else None
        wait_for(lambda: row_status() == status, EVENT_TIMEOUT, lambda: f"{name} to be {status} ({row_status()})")

    def wait_saved(self, name):
        """Wait until the strip says `name` is saved and offers its two actions."""
        self.wait_widget("label", name)
        self.wait_widget("label", "Saved")
        self.wait_widget("push button", "Open")
        self.wait_widget("push button", "Show in Folder")

    # -- where a clicked download goes, and what it leaves alone

    def clicked_download_of_an_existing_name(self, folder):
        self.put(self.home, "report.txt")
        self.put(folder, "report.txt")
        self.start(link_page(self.serve("report.txt")))
        self.click_link()
        self.wait_saved("report (1).txt")
        self.assertEqual(listing(folder), {"report.txt": EXISTING, "report (1).txt": CONTENT})
        self.assertEqual(listing(self.home) if folder != self.home else {}, {"report.txt": EXISTING}, "the home folder holds what it held")

        # GIO gives a handler of local files the path that the file:// URI names.
        saved = os.path.join(folder, "report (1).txt")
        self.click_button("Open")
        wait_for(lambda: saved in self.opened(), EVENT_TIMEOUT, lambda: f"{saved} at the handler ({self.opened()})")
        self.click_button("Show in Folder")
        wait_for(lambda: folder in self.opened(), EVENT_TIMEOUT, lambda: f"{folder} at the handler ({self.opened()})")
        self.assertEqual(self.opened(), [saved, folder])
        self.assertEqual(self.shell.diagnostics(), [])

    def test_with_a_download_folder_set_a_clicked_download_lands_there_under_a_new_name(self):
        folder = os.path.join(self.home, "Incoming")
        self.set_download_dir("$HOME/Incoming")
        self.clicked_download_of_an_existing_name(folder)

    def test_without_a_download_folder_it_lands_in_downloads_of_home_made_for_it(self):
        self.clicked_download_of_an_existing_name(os.path.join(self.home, "Downloads"))

    def test_a_download_folder_that_is_home_itself_means_downloads_of_home(self):
        self.set_download_dir("$HOME/")
        self.clicked_download_of_an_existing_name(os.path.join(self.home, "Downloads"))

    def test_a_name_of_300_characters_lands_cut_to_the_file_system_limit_with_its_extension(self):
        folder = os.path.join(self.home, "Downloads")
        long_name = "\u00fc" * 296 + ".txt"  # 300 characters, 596 bytes of UTF-8
        self.start(link_page(self.serve(long_name)))
        self.click_link()
        kept = "\u00fc" * ((NAME_MAX - len(".txt")) // 2) + ".txt"
        self.wait_widget("label", "Saved")
        self.assertEqual(listing(folder), {kept: CONTENT})
        self.assertLessEqual(len(kept.encode()), NAME_MAX)

    # -- downloads that do not complete

    def test_a_download_that_the_server_cuts_short_says_so_and_leaves_no_file(self):
        folder = os.path.join(self.home, "Downloads")
        self.put(folder, "report.txt")
        self.start(link_page(self.serve("report.txt", data=CONTENT[4096:], head=CONTENT[:4096], drop=True)))
        self.click_link()
        self.wait_widget("label", "Failed")
        self.wait_widget("label", "report.txt")
        self.assertEqual(listing(folder), {"report.txt": EXISTING})
        self.assertEqual([w.name for w in self.widgets() if w.role == "push button" and w.name == "Open"], [])

    # A megabyte of noise, which gzip cannot shrink: it comes as many chunks either way.
    MEGABYTE = random.Random(20).randbytes(1 << 20)
    # (case, route options): bodies that carry no length of the file.
    NO_LENGTH_BODIES = (
        ("chunked", dict(chunked=True)),
        ("gzip sent chunked", dict(chunked=True, gzip=True)),
    )

    def test_a_whole_body_without_a_length_is_saved(self):
        folder = os.path.join(self.home, "Downloads")
        self.start(link_page(NEXT))
        for number, (case, options) in enumerate(self.NO_LENGTH_BODIES):
            with self.subTest(case):
                name = f"whole{number}.bin"
                self.server_.add(NEXT, self.MEGABYTE, content_type="application/octet-stream", headers=(attachment(name),),
                                 **options)
                self.click_link()
                self.wait_saved(name)
                self.assertEqual(listing(folder)[name], self.MEGABYTE)

    def test_a_chunked_body_cut_inside_a_chunk_fails_and_leaves_no_file(self):
        folder = os.path.join(self.home, "Downloads")
        self.start(link_page(NEXT))
        # 18 whole chunks as sent: the size line, the data and its line end.
        chunks = 18 * (len(b"%x\r\n" % CHUNK) + CHUNK + 2)
        for number, (case, cut_at) in enumerate((("in a chunk's data", chunks + 5000),
                                                 ("in a chunk's size line", chunks + 2))):
            for variant, options in self.NO_LENGTH_BODIES:
                with self.subTest(case, body=variant):
                    name = f"cut{number}-{variant.replace(' ', '-')}.bin"
                    self.server_.add(NEXT, self.MEGABYTE, content_type="application/octet-stream",
                                     headers=(attachment(name),), cut_at=cut_at, **options)
                    self.click_link()
                    self.wait_row_status(name, "Failed")
                    self.assertNotIn(name, listing(folder))
        self.assertEqual([name for name in listing(folder) if name.startswith(".")], [], "no partial file is left")

    def start_held_download(self, gate=None, script=""):
        """A clicked download whose first part has arrived and whose rest waits for `gate` (forever without
        one), on a page that runs `script` first; the folder."""
        folder = os.path.join(self.home, "Downloads")
        self.put(folder, "report.txt")
        self.start(link_page(self.serve("report.txt", data=CONTENT[4096:], head=CONTENT[:4096], gate=gate or Gate()),
                             script))
        self.click_link()
        self.wait_widget("label", "report.txt")
        self.wait_widget("progress bar", value=lambda value: (value or 0) > 0)
        wait_for(lambda: any(name.startswith(".report.txt.part-") for name in listing(folder)), EVENT_TIMEOUT,
                 lambda: f"the partial file ({sorted(listing(folder))})")
        return folder

    def test_a_running_download_shows_its_name_and_progress_and_offers_no_open_yet(self):
        self.start_held_download()
        buttons = [w.name for w in self.widgets() if w.role == "push button"]
        self.assertNotIn("Open", buttons)
        self.assertNotIn("Show in Folder", buttons)
        bar = self.wait_widget("progress bar")
        self.assertLess(bar.value, 1)

    def test_a_file_that_takes_the_name_while_the_download_runs_is_not_replaced(self):
        rest = Gate()
        folder = self.start_held_download(rest)
        self.put(folder, "report (1).txt", b"saved by another program meanwhile\n")
        rest.open()
        self.wait_saved("report (2).txt")
        self.assertEqual(listing(folder), {"report.txt": EXISTING,
                                           "report (1).txt": b"saved by another program meanwhile\n",
                                           "report (2).txt": CONTENT})

    def stop_network_process(self):
        """Stops WebKit's network process, which writes the download, so that it cannot clean up after the
        shell: what is gone then, the shell removed. The test's end kills it."""
        stopped = []
        for entry in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open(f"/proc/{entry}/stat", encoding="utf-8", errors="replace") as stat:
                    fields = stat.read()
            except (FileNotFoundError, NotADirectoryError, PermissionError, ProcessLookupError):
                continue
            command = fields[fields.index("(") + 1:fields.rindex(")")]
            parent = int(fields[fields.rindex(")") + 2:].split()[1])
            if parent == self.shell.pid and command.startswith("WebKitNetwork"):
                os.kill(int(entry), signal.SIGSTOP)
                stopped.append(int(entry))
        self.assertEqual(len(stopped), 1, "one network process")

    def test_quitting_during_a_download_leaves_no_partial_file(self):
        folder = self.start_held_download()
        self.stop_network_process()
        self.focus_window(self.main, EVENT_TIMEOUT)
        self.press_keys("ctrl+q")
        self.assertEqual(self.shell.wait_exit(EVENT_TIMEOUT), 0)
        self.assertEqual(listing(folder), {"report.txt": EXISTING})

    def test_closing_main_during_a_download_leaves_no_partial_file(self):
        folder = self.start_held_download()
        self.stop_network_process()
        self.windows.request_close(self.main.id)
        self.assertEqual(self.shell.wait_exit(EVENT_TIMEOUT), 0)
        self.assertEqual(listing(folder), {"report.txt": EXISTING})

    # -- the strip

    def many_downloads_page(self, count, on):
        """A page whose `on` event ("load", or "click" on the link) starts `count` downloads, f00.txt ...; their
        names."""
        names = [f"f{n:02}.txt" for n in range(count)]
        paths = [self.serve(name) for name in names]
        start = f"""
            for (const path of {paths!r}) {{
                const frame = document.createElement("iframe");
                frame.style.display = "none";
                frame.src = path;
                document.body.appendChild(frame);
            }}"""
        if on == "load":
            return names, page(f'addEventListener("load", () => {{ {start} }});')
        return names, link_page("#", f'addEventListener("click", event => {{ event.preventDefault(); {start} }});')

    def test_forty_downloads_of_the_service_keep_the_window_and_most_of_the_page(self):
        folder = os.path.join(self.home, "Downloads")
        names, start_page = self.many_downloads_page(40, "load")
        self.start(start_page, ready=False)
        size = self.main.size
        # Names only while the downloads run: a partial file may go between listing the folder and reading it.
        wait_for(lambda: names_in(folder) == names, EVENT_TIMEOUT * 2, lambda: f"40 saved files ({names_in(folder)})")
        self.assertEqual(listing(folder), {name: CONTENT for name in names})
        self.wait_widget("push button", "Clear")
        self.assertEqual(self.windows.wait_window(EVENT_TIMEOUT, viewable=True, **MAIN).size, size)
        # The strip shows three rows and scrolls the rest: the page keeps most of the window.
        page_height = self.wait_widget("document web").extents[3]
        self.assertGreater(page_height, size[1] * 3 // 4, f"the page's height in a window of {size}")

    def test_one_click_elsewhere_starts_three_downloads_and_the_rest_are_refused(self):
        folder = os.path.join(self.home, "Downloads")
        names, elsewhere = self.many_downloads_page(60, "click")
        self.server_.add("/elsewhere", elsewhere)
        self.start(page(f"location.replace({self.server_.url('/elsewhere', host='localhost')!r});"), debug="1",
                   ready=False)
        self.server_.wait_report({"ready": True}, EVENT_TIMEOUT)
        self.click_link()
        refused = "[marbleck-desktop] refused a download that no click or key press asked for: "
        wait_for(lambda: len([line for line in self.shell.diagnostics() if line.startswith(refused)]) == 57,
                 EVENT_TIMEOUT * 2, lambda: f"57 refusals ({self.shell.diagnostics()[-3:]})")
        wait_for(lambda: len(names_in(folder)) == 3 and set(names_in(folder)) <= set(names), EVENT_TIMEOUT,
                 lambda: f"three saved files ({names_in(folder)})")

    def test_a_cancelled_download_leaves_nothing_and_finished_rows_go_one_by_one_or_all(self):
        folder = self.start_held_download()
        self.click_button("Cancel")
        wait_for(lambda: listing(folder) == {"report.txt": EXISTING}, EVENT_TIMEOUT,
                 lambda: f"only the user's file ({sorted(listing(folder))})")
        wait_for(lambda: not [w for w in self.widgets() if w.name in ("report.txt", "Cancel")], EVENT_TIMEOUT,
                 "the cancelled row to go")
        # Two saved rows and a failed one, the newest first: Remove takes one, Clear the rest.
        for name in ("a.txt", "b.txt"):
            self.server_.add("/files/report.txt", CONTENT, content_type="application/octet-stream",
                             headers=(attachment(name),))
            self.click_link()
            self.wait_saved(name)
        self.server_.add("/files/report.txt", CONTENT[4096:], head=CONTENT[:4096], drop=True,
                         content_type="application/octet-stream", headers=(attachment("d.txt"),))
        self.click_link()
        self.wait_widget("label", "Failed")
        removes = [w for w in self.widgets() if w.role == "push button" and w.name == "Remove"]
        self.assertEqual(len(removes), 3)
        self.click_point(*removes[1].centre())
        wait_for(lambda: len([w for w in self.widgets() if w.name == "Remove"]) == 2, EVENT_TIMEOUT, "two rows")
        labels = [w.name for w in self.widgets() if w.role == "label"]
        self.assertEqual([name for name in labels if name.endswith(".txt")], ["d.txt", "a.txt"])
        self.click_button("Clear")
        wait_for(lambda: not [w for w in self.widgets() if w.name in ("Remove", "Clear", "Saved", "Failed")],
                 EVENT_TIMEOUT, "an empty strip")
        self.assertEqual(sorted(listing(folder)), ["a.txt", "b.txt", "report.txt"], "removing a row keeps the file")

    def test_the_signals_of_a_logout_or_a_terminal_quit_as_quit_does_and_leave_no_partial_file(self):
        # (signal, how a session sends it)
        cases = ((signal.SIGTERM, "a session's logout"), (signal.SIGINT, "Ctrl+C in a terminal"),
                 (signal.SIGHUP, "a closed terminal"))
        for sig, case in cases:
            with self.subTest(case):
                # Kept on disk only by a quit that writes the website data.
                folder = self.start_held_download(script=f'localStorage.setItem("entry", {case!r});')
                os.kill(self.shell.pid, sig)
                self.assertEqual(self.shell.wait_exit(EVENT_TIMEOUT), 0)
                self.assertEqual(listing(folder), {"report.txt": EXISTING})
                self.assertEqual(local_storage_on_disk(self.profile, self.server_, "entry"), case)
                self.shell.stop()
                os.remove(os.path.join(folder, "report.txt"))

    def test_stale_partial_files_of_the_shell_are_swept_at_start_and_look_alikes_are_kept(self):
        folder = os.path.join(self.home, "Downloads")
        stale = [".report.txt.part-a1b2c3", ".report.txt.part-a1b2c3.wkdownload", ".x.part-zzzzzz.wkdownload",
                 ". .part-000000"]
        look_alikes = [
            ".report.txt.part-A1B2C3",             # not the shell's letters
            ".report.txt.part-a1b2c",              # five of them
            ".report.txt.part-a1b2c3d",            # seven
            "report.txt.part-a1b2c3",              # not hidden
            ".part-a1b2c3",                        # no name before the marker
            ".report.txt.part-a1b2c3.bak",         # a suffix of someone else's
            ".report.txt.part-a1b2c3.wkdownload~",
            ".notes.part-q1w2e3",                  # the shell's form, but written to within the hour
            ".notes.part-q1w2e3.wkdownload",
            "report.txt",
        ]
        old = 2 * 3600
        for name in stale + look_alikes:
            self.put(folder, name)
        for name in stale + look_alikes[:-3]:
            path = os.path.join(folder, name)
            os.utime(path, (os.stat(path).st_atime - old, os.stat(path).st_mtime - old))
        # Never followed, never a folder: a link to the user's file and a folder, both of the shell's form.
        self.put(self.home, "thesis.txt")
        os.symlink(os.path.join(self.home, "thesis.txt"), os.path.join(folder, ".thesis.txt.part-l1n2k3"))
        os.makedirs(os.path.join(folder, ".folder.part-d1r2c3"))
        os.utime(os.path.join(folder, ".thesis.txt.part-l1n2k3"), (0, 0), follow_symlinks=False)
        os.utime(os.path.join(folder, ".folder.part-d1r2c3"), (0, 0))
        self.start(link_page("#"))
        wait_for(lambda: not any(name in listing(folder) for name in stale), EVENT_TIMEOUT,
                 lambda: f"the stale files to go ({sorted(listing(folder))})")
        self.assertEqual(sorted(os.listdir(folder)),
                         sorted(look_alikes + [".thesis.txt.part-l1n2k3", ".folder.part-d1r2c3"]))
        self.assertEqual(listing(self.home), {"thesis.txt": EXISTING})

    # -- what may start a download

    def drive_by(self, debug):
        """A page elsewhere saves a file on load, with no click, under a name that exists; then a page of the
        service, reached by script alone, saves one of its own."""
        folder = os.path.join(self.home, "Downloads")
        self.put(self.home, "report.txt")
        self.put(folder, "report.txt")
        # Held open: the shell's refusal is seen as the connection that WebKit closes.
        drive_by = self.serve("report.txt", data=CONTENT[4096:], head=CONTENT[:4096], hold=True)
        wanted = self.serve("wanted.txt")
        service_again = self.server_.url("/again")
        elsewhere = self.server_.url("/elsewhere", host="localhost")
        # The frame of a download never loads: the page goes on when the shell has refused the download.
        proceed = Gate()
        self.server_.add("/proceed", "", content_type="text/plain", gate=proceed)
        self.server_.add("/elsewhere", page(f"""
            addEventListener("load", () => {{
                const frame = document.createElement("iframe");
                frame.style.display = "none";
                frame.src = {drive_by!r};
                document.body.appendChild(frame);
                fetch("/proceed").then(() => location.replace({service_again!r}));
            }});"""))
        self.server_.add("/again", page(f"""
            addEventListener("load", () => {{
                const frame = document.createElement("iframe");
                frame.style.display = "none";
                frame.src = {wanted!r};
                document.body.appendChild(frame);
            }});"""))
        self.start(page(f"location.replace({elsewhere!r});"), debug=debug, ready=False)
        self.server_.wait_closed(drive_by, EVENT_TIMEOUT)
        proceed.open()
        self.wait_saved("wanted.txt")
        self.assertEqual(len(self.server_.requests_for(drive_by)), 1, "the page did ask for the file")
        self.assertEqual(listing(folder), {"report.txt": EXISTING, "wanted.txt": CONTENT})
        self.assertEqual(listing(self.home), {"report.txt": EXISTING})
        return drive_by

    def test_a_drive_by_download_leaves_nothing_and_the_user_file_of_that_name_survives(self):
        self.drive_by(debug=None)
        self.assertEqual(self.shell.diagnostics(), [])

    def test_with_debug_on_a_drive_by_download_gets_one_line(self):
        drive_by = self.drive_by(debug="1")
        refused = ("[marbleck-desktop] refused a download that no click or key press asked for: "
                   + self.server_.url(drive_by, host="localhost"))
        self.assertEqual([line for line in self.shell.diagnostics() if "download" in line], [refused])


if __name__ == "__main__":
    main()
