"""The capability check that the build runs: the real file passes, every tampered copy is refused."""

import copy
import json
import os
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

CHECKER = os.environ["MARBLECK_CAPABILITY_CHECKER"]
CAPABILITY = Path(os.environ["MARBLECK_PACKAGING_DIR"]) / "capabilities" / "default.json"


def check(*paths):
    return subprocess.run([sys.executable, CHECKER, *map(str, paths)], capture_output=True, text=True, timeout=60)


def tampered(change):
    def make(capability):
        changed = copy.deepcopy(capability)
        change(changed)
        return json.dumps(changed)
    return make


def raw(text):
    return lambda _: text


# name -> (how the copy is made from the real capability, a fragment of the refusal)
TAMPERED = {
    "remote origin added": (tampered(lambda c: c["remote"]["urls"].append("https://*.marbleck.com/*")),
                            'grants to the remote origin "https://*.marbleck.com/*"'),
    "remote section of another shape": (tampered(lambda c: c.update(remote=["https://example.com"])),
                                        'field "remote" must be an object'),
    "splash added": (tampered(lambda c: c["windows"].append("splash")), 'names the window "splash"'),
    "other window": (tampered(lambda c: c.update(windows=["settings"])), 'names the window "settings"'),
    "every window": (tampered(lambda c: c.update(windows=["*"])), 'names the window "*"'),
    "no window": (tampered(lambda c: c.update(windows=[])), 'field "windows" must be a non-empty list'),
    "webview named": (tampered(lambda c: c.update(webviews=["main"])), 'field "webviews" must be an empty list'),
    "opener permission added": (tampered(lambda c: c["permissions"].append("opener:allow-open-url")),
                                'grants the opener permission "opener:allow-open-url"'),
    "opener default set": (tampered(lambda c: c["permissions"].append("opener:default")),
                           'grants the opener permission "opener:default"'),
    "permission not a name": (tampered(lambda c: c["permissions"].append("core default")),
                              'malformed permission name "core default"'),
    "permission repeated": (tampered(lambda c: c["permissions"].append("core:default")),
                            'lists the permission "core:default" twice'),
    "permissions missing": (tampered(lambda c: c.pop("permissions")), 'lacks the field "permissions"'),
    "unknown field": (tampered(lambda c: c.update(remotes={"urls": ["https://example.com"]})),
                      'unknown field "remotes"'),
    "field given twice": (raw('{"identifier": "default", "windows": ["splash"], "windows": ["main"], '
                              '"permissions": []}'), 'the field "windows" appears twice'),
    "not JSON": (raw('{"identifier": "default",'), "cannot be read as JSON"),
    "not an object": (raw('["main"]'), "is not a JSON object"),
}


class CapabilityCheck(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.capability = json.loads(CAPABILITY.read_text(encoding="utf-8"))

    def test_real_capability_passes(self):
        result = check(CAPABILITY)
        self.assertEqual((result.returncode, result.stderr), (0, ""))

    def test_real_capability_grants_only_core_defaults_to_main(self):
        self.assertEqual(self.capability["windows"], ["main"])
        self.assertEqual(self.capability["permissions"], ["core:default"])
        self.assertEqual(self.capability.get("remote", {"urls": []}), {"urls": []})

    def test_tampered_copies_are_refused(self):
        with tempfile.TemporaryDirectory() as scratch:
            for name, (make, refusal) in TAMPERED.items():
                with self.subTest(name):
                    path = Path(scratch) / f"{name.replace(' ', '-')}.json"
                    path.write_text(make(self.capability), encoding="utf-8")
                    result = check(path)
                    self.assertEqual(result.returncode, 1, result.stderr)
                    self.assertIn(f"capability refused: {path}: ", result.stderr)
                    self.assertIn(refusal, result.stderr)

    def test_one_bad_file_fails_the_whole_check(self):
        with tempfile.TemporaryDirectory() as scratch:
            second = Path(scratch) / "second.json"
            second.write_text(json.dumps({**self.capability, "identifier": "second", "windows": ["splash"]}))
            result = check(CAPABILITY, second)
            self.assertEqual(result.returncode, 1)
            self.assertEqual(result.stderr.count("capability refused:"), 1, result.stderr)

    def test_identifiers_are_unique(self):
        with tempfile.TemporaryDirectory() as scratch:
            twin = Path(scratch) / "twin.json"
            twin.write_text(CAPABILITY.read_text(encoding="utf-8"), encoding="utf-8")
            result = check(CAPABILITY, twin)
            self.assertEqual(result.returncode, 1)
            self.assertIn('repeats the identifier "default"', result.stderr)

    def test_stamp_is_written_only_on_success(self):
        with tempfile.TemporaryDirectory() as scratch:
            stamp = Path(scratch) / "checked"
            bad = Path(scratch) / "bad.json"
            bad.write_text(json.dumps({**self.capability, "windows": ["splash"]}))
            subprocess.run([sys.executable, CHECKER, "--stamp", str(stamp), str(bad)], capture_output=True, timeout=60)
            self.assertFalse(stamp.exists())
            result = subprocess.run([sys.executable, CHECKER, "--stamp", str(stamp), str(CAPABILITY)],
                                    capture_output=True, timeout=60)
            self.assertEqual(result.returncode, 0)
            self.assertTrue(stamp.exists())


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
