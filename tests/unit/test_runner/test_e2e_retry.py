#!/usr/bin/env python3
"""script/ctest-retrying-e2e against a small CMake project whose tests fail on purpose.

Each fixture test counts its attempts in a file and fails on the attempts it is told to, so a test can
fail once and then pass (flaky), fail every time, or pass.
"""

import os
import pathlib
import subprocess
import sys
import tempfile
import textwrap
import unittest

RUNNER, CMAKE, CTEST = sys.argv[1:4]
del sys.argv[1:4]

# name -> (labels, attempts that fail)
ATTEMPT_SCRIPT = textwrap.dedent("""\
    n=$(( $(cat "$1.count" 2>/dev/null || echo 0) + 1 )); echo $n > "$1.count"
    echo "attempt $n of $1"
    case " $2 " in *" $n "*) echo "$1 failed on attempt $n"; exit 1 ;; esac
    exit 0
""")


class RetryTest(unittest.TestCase):
    def project(self, tests):
        scratch = tempfile.TemporaryDirectory()
        self.addCleanup(scratch.cleanup)
        root = pathlib.Path(scratch.name)
        (root / "attempt.sh").write_text(ATTEMPT_SCRIPT)
        lines = ["cmake_minimum_required(VERSION 3.25)", "project(fixture NONE)", "enable_testing()"]
        for name, (labels, failing) in tests.items():
            lines.append(f'add_test(NAME {name} COMMAND sh {root}/attempt.sh {root}/{name.replace("/", "_")} "{failing}")')
            if labels:
                lines.append(f"set_tests_properties({name} PROPERTIES LABELS {labels})")
        (root / "CMakeLists.txt").write_text("\n".join(lines) + "\n")
        build = root / "build"
        subprocess.run([CMAKE, "-S", root, "-B", build], check=True, capture_output=True, timeout=60)
        self.root = root
        return build

    def attempts(self, name):
        return int((self.root / f'{name.replace("/", "_")}.count').read_text())

    def run_tests(self, build, record=None):
        env = dict(os.environ, PATH=f"{pathlib.Path(CTEST).parent}:{os.environ['PATH']}")
        env.pop("MARBLECK_TEST_RECORD", None)
        if record:
            env["MARBLECK_TEST_RECORD"] = str(record)
        return subprocess.run([RUNNER, build, "--test-dir", build, "--output-on-failure", "-j", "4"], env=env,
                              text=True, capture_output=True, timeout=90)

    @staticmethod
    def flaky_list(output):
        lines = output.splitlines()
        start = lines.index("flaky:") + 1
        return [line.strip() for line in lines[start:] if line.startswith("  ")]

    def test_an_e2e_test_that_fails_once_passes_and_is_named_flaky(self):
        build = self.project({"e2e/flaky": ("e2e", "1"), "e2e/steady": ("e2e", ""), "unit/steady": ("", "")})
        result = self.run_tests(build)
        self.assertEqual(result.returncode, 0, result.stdout)
        self.assertEqual(self.flaky_list(result.stdout), ["e2e/flaky"])
        self.assertIn("e2e_flaky failed on attempt 1", result.stdout, "the first attempt's output is kept")
        self.assertEqual([self.attempts(n) for n in ("e2e/flaky", "e2e/steady", "unit/steady")], [2, 1, 1])

    def test_only_one_more_attempt_and_it_must_pass(self):
        build = self.project({"e2e/broken": ("e2e", "1 2 3"), "e2e/flaky": ("e2e", "1")})
        result = self.run_tests(build)
        self.assertEqual(result.returncode, 1, result.stdout)
        self.assertEqual(self.attempts("e2e/broken"), 2)
        self.assertEqual(self.flaky_list(result.stdout), ["e2e/flaky"])

    def test_tests_without_the_e2e_label_never_retry(self):
        for name, labels in (("unit/once", ""), ("packaging/once", "packaging"), ("url/once", "conformance")):
            with self.subTest(name):
                build = self.project({name: (labels, "1"), "e2e/flaky": ("e2e", "1")})
                result = self.run_tests(build)
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertEqual(self.attempts(name), 1)
                self.assertEqual(self.attempts("e2e/flaky"), 2)

    def test_a_record_folder_collects_the_flaky_names_and_the_counts(self):
        build = self.project({"e2e/flaky": ("e2e", "1"), "unit/steady": ("", ""), "e2e/broken": ("e2e", "1 2")})
        record = self.root / "record"
        record.mkdir()
        result = self.run_tests(build, record)
        self.assertEqual(result.returncode, 1, result.stdout)
        self.assertEqual((record / "flaky").read_text(), "e2e/flaky\n")
        self.assertEqual((record / "totals").read_text(), "2 1 0\n")


if __name__ == "__main__":
    unittest.main()
