#!/usr/bin/env python3
"""The portability check against small source trees: what it finds, and what it leaves alone."""

import pathlib
import subprocess
import sys
import tempfile
import textwrap
import unittest

CHECKER = pathlib.Path(__file__).with_name("check_portability.py")
LIST = pathlib.Path(__file__).with_name("missing_on_macos.txt")

LINUX_ONLY_CMAKE = {
    "returns on APPLE": "# Linux libraries\nif(APPLE)\n  return()\nendif()\nadd_executable(t t.cpp)\n",
    "returns without GTK": "if(NOT TARGET toolkit_gtk_rules)\n  return()\nendif()\n",
    "requires GTK": "pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)\n",
    "requires JavaScriptCore": "pkg_check_modules(JSC REQUIRED IMPORTED_TARGET javascriptcoregtk-4.1)\n",
}


class CheckerTest(unittest.TestCase):
    def setUp(self):
        scratch = tempfile.TemporaryDirectory()
        self.addCleanup(scratch.cleanup)
        self.root = pathlib.Path(scratch.name)

    def write(self, relative, text):
        path = self.root / relative
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(textwrap.dedent(text))

    def check(self):
        return subprocess.run([sys.executable, str(CHECKER), str(self.root), str(LIST)], text=True,
                              capture_output=True, timeout=60)

    def assert_found(self, expected_lines):
        result = self.check()
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        self.assertEqual(result.stdout.splitlines(), expected_lines)

    def assert_clean(self):
        result = self.check()
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_finds_each_kind_of_entry_with_its_place(self):
        self.write("src/shell/timer.cpp", """\
            #include <ctime>
            void sleep_until(const timespec& t) {
                clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr);
            }
            """)
        self.write("tests/unit/io/io_test.cpp", """\
            int a = epoll_create1(0); std::jthread worker;
            const char* maps = "/proc/self/maps"; const char* root = "/proc";
            """)
        self.write("src/toolkit/cocoa/window.mm", "int fd = ::memfd_create(\"x\", 0);\n")
        result = self.check()
        self.assertEqual(result.returncode, 1)
        self.assertEqual(sorted(line.split(" (")[0] for line in result.stdout.splitlines()), [
            "src/shell/timer.cpp:3: TIMER_ABSTIME",
            "src/shell/timer.cpp:3: clock_nanosleep",
            "src/toolkit/cocoa/window.mm:1: memfd_create",
            'tests/unit/io/io_test.cpp:1: epoll_create1',
            'tests/unit/io/io_test.cpp:1: jthread',
            'tests/unit/io/io_test.cpp:2: "/proc',
            'tests/unit/io/io_test.cpp:2: "/proc',
        ])

    def test_comments_and_other_identifiers_do_not_count(self):
        self.write("src/shell/notes.cpp", """\
            // clock_nanosleep would be simpler, but macOS lacks it.
            /* sigtimedwait,
               memfd_create */ int pipe2_count = 1'000'000; int my_dup3 = 0;
            const char* text = "clock_nanosleep is named, not called";  // strings count only for paths
            const char* path = "/procedures";  int prctl_like = 0;
            """)
        self.assert_clean()

    def test_a_digit_separator_does_not_hide_the_rest_of_the_line(self):
        self.write("src/shell/a.cpp", "long n = 1'000'000; int fd = eventfd(0, 0);\n")
        self.assert_found(["src/shell/a.cpp:1: eventfd (absent)"])

    def test_a_raw_string_is_a_string(self):
        self.write("src/shell/a.cpp", 'const char* s = R"x(a " pipe2 // )x"; int b = accept4(0, 0, 0, 0);\n')
        self.assert_found(["src/shell/a.cpp:1: accept4 (absent)"])

    def test_directories_that_only_linux_configures_are_skipped(self):
        for name, cmake in LINUX_ONLY_CMAKE.items():
            with self.subTest(name):
                area = f"tests/unit/{name.replace(' ', '_')}"
                self.write(f"{area}/CMakeLists.txt", cmake)
                self.write(f"{area}/t.cpp", "int fd = signalfd(-1, nullptr, 0);\n")
        self.write("src/toolkit/gtk/CMakeLists.txt", LINUX_ONLY_CMAKE["requires GTK"])
        self.write("src/toolkit/gtk/app.cpp", "pid_t t = gettid();\n")
        self.assert_clean()

    def test_a_directory_with_an_ordinary_cmake_file_is_checked(self):
        # A guard in a comment, or on another platform, does not make the directory Linux-only.
        self.write("tests/unit/shell/CMakeLists.txt", "# if(APPLE) return() endif()\nif(WIN32)\n  return()\nendif()\n")
        self.write("tests/unit/shell/t.cpp", "int r = pipe2(fds, 0);\n")
        self.assert_found(["tests/unit/shell/t.cpp:1: pipe2 (absent from the SDKs the hosted runners have)"])

    def test_a_clean_tree_passes(self):
        self.write("src/shell/ok.cpp", "#include <thread>\nstd::this_thread::sleep_until(deadline);\n")
        result = self.check()
        self.assertEqual(result.returncode, 0)
        self.assertIn("1 files", result.stdout)


if __name__ == "__main__":
    unittest.main(verbosity=2)
