"""The Linux install layout and the Debian package, made from the real build."""

import datetime
import email.utils
import gzip
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree
from configparser import ConfigParser
from pathlib import Path

SOURCE_DIR = Path(os.environ["MARBLECK_SOURCE_DIR"])
BUILD_DIR = os.environ["MARBLECK_BUILD_DIR"]
CMAKE = os.environ["MARBLECK_CMAKE"]
CPACK = os.environ["MARBLECK_CPACK"]
PROGRAM = "marbleck-desktop"
MANIFEST = json.loads((SOURCE_DIR / "packaging" / "manifest.json").read_text(encoding="utf-8"))
APP_ID = MANIFEST["identifier"]
VERSION = MANIFEST["version"]
DEBIAN_VERSION = f"{VERSION}-1"
MAINTAINER = MANIFEST["package"]["maintainer"]
DOC_DIR = f"share/doc/{PROGRAM}"
MANUAL_PAGE = f"share/man/man1/{PROGRAM}.1.gz"

INSTALLED = [
    f"bin/{PROGRAM}",
    f"share/applications/{APP_ID}.desktop",
    f"share/metainfo/{APP_ID}.metainfo.xml",
    f"share/icons/hicolor/32x32/apps/{PROGRAM}.png",
    f"share/icons/hicolor/128x128/apps/{PROGRAM}.png",
    f"share/icons/hicolor/256x256/apps/{PROGRAM}.png",
    f"share/icons/hicolor/scalable/apps/{PROGRAM}.svg",
    f"{DOC_DIR}/copyright",
    f"{DOC_DIR}/changelog.Debian.gz",
    MANUAL_PAGE,
    f"share/lintian/overrides/{PROGRAM}",
]
OVERRIDES = SOURCE_DIR / "packaging" / "linux" / "debian" / "lintian-overrides"
# A lintian tag line: a one-letter code, the package, the tag.
LINTIAN_TAG = re.compile(r"^[EWIPX]: ", re.MULTILINE)
# The libraries the program links, by the Debian packages that hold them.
# The libraries the program links, and the programs WebKit runs to sandbox its web processes.
RUNTIME_PACKAGES = ["libwebkit2gtk-4.1-0", "libgtk-3-0", "libicu72", "libbrotli1", "bubblewrap", "xdg-dbus-proxy"]


def run(*command):
    result = subprocess.run(command, capture_output=True, text=True, timeout=240)
    if result.returncode != 0:
        raise AssertionError(f"{' '.join(command)} failed ({result.returncode}):\n{result.stdout}{result.stderr}")
    return result.stdout + result.stderr


class InstallLayout(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        cls.prefix = Path(cls.scratch.name)
        run(CMAKE, "--install", BUILD_DIR, "--prefix", str(cls.prefix))

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def test_files_are_laid_out(self):
        installed = sorted(str(path.relative_to(self.prefix)) for path in self.prefix.rglob("*") if path.is_file())
        self.assertEqual(installed, sorted(INSTALLED))
        self.assertTrue(os.access(self.prefix / INSTALLED[0], os.X_OK))

    def test_desktop_entry_is_valid(self):
        output = run("desktop-file-validate", str(self.prefix / INSTALLED[1]))
        self.assertEqual(output.strip(), "", "no warning or hint either")

    def test_desktop_entry_names_what_is_installed(self):
        entry = ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(self.prefix / INSTALLED[1], encoding="utf-8")
        fields = entry["Desktop Entry"]
        self.assertEqual(fields["Name"], "Marbleck")
        self.assertEqual(fields["Type"], "Application")
        self.assertEqual(fields["Exec"], PROGRAM)
        self.assertEqual(fields["Icon"], PROGRAM)
        # On X11 the toolkit names its windows' class after the package name; on Wayland their app_id is the
        # application's identifier, which compositors take for the name of this file.
        self.assertEqual(fields["StartupWMClass"], PROGRAM)
        self.assertEqual(Path(INSTALLED[1]).name, f"{MANIFEST['identifier']}.desktop")

    def test_metainfo_is_valid(self):
        run("appstreamcli", "validate", "--no-net", "--pedantic", str(self.prefix / INSTALLED[2]))

    def test_metainfo_launches_the_installed_entry(self):
        component = ElementTree.parse(self.prefix / INSTALLED[2]).getroot()
        self.assertEqual(component.findtext("id"), APP_ID)
        self.assertEqual(component.findtext("launchable[@type='desktop-id']"), Path(INSTALLED[1]).name)
        self.assertEqual(component.findtext("provides/binary"), PROGRAM)
        self.assertEqual(component.find("releases/release").attrib["version"], VERSION)


class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # Built and unpacked once: every test below reads the same package.
        cls.scratch = tempfile.TemporaryDirectory()
        out = Path(cls.scratch.name)
        run(CPACK, "-G", "DEB", "--config", str(Path(BUILD_DIR) / "CPackConfig.cmake"), "-B", str(out))
        packages = sorted(out.glob("*.deb"))
        if len(packages) != 1:
            raise AssertionError(f"expected one .deb, found {packages}")
        cls.package = str(packages[0])
        cls.unpacked = out / "unpacked"
        run("dpkg-deb", "--extract", cls.package, str(cls.unpacked))

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def field(self, name):
        return run("dpkg-deb", "--field", self.package, name).strip()

    def test_file_name(self):
        self.assertEqual(Path(self.package).name, f"{PROGRAM}_{DEBIAN_VERSION}_amd64.deb")

    def test_contents(self):
        listed = {line.split()[-1].removeprefix("./") for line in run("dpkg-deb", "--contents", self.package).splitlines()}
        for path in INSTALLED:
            with self.subTest(path=path):
                self.assertIn(f"usr/{path}", listed)

    def test_control_fields(self):
        self.assertEqual(self.field("Package"), PROGRAM)
        self.assertEqual(self.field("Version"), DEBIAN_VERSION)
        self.assertEqual(self.field("Maintainer"), MAINTAINER)
        self.assertEqual(self.field("Section"), "web")
        self.assertTrue(self.field("Description").startswith("Marbleck desktop shell\n"))
        depends = {clause.split()[0] for clause in self.field("Depends").split(", ")}
        for package in RUNTIME_PACKAGES:
            with self.subTest(depends=package):
                self.assertIn(package, depends)

    def test_lintian_finds_nothing(self):
        output = run("lintian", "--pedantic", "--display-info", "--fail-on", "error,warning,info,pedantic", self.package)
        self.assertIsNone(LINTIAN_TAG.search(output), output)

    def test_every_lintian_override_gives_its_reason(self):
        previous = ""
        for line in OVERRIDES.read_text(encoding="utf-8").splitlines():
            if line and not line.startswith("#"):
                with self.subTest(override=line):
                    self.assertRegex(previous, r"^# \S", "a comment line above it says why")
            previous = line

    def test_program_is_hardened(self):
        # PIE, stack protector, fortified functions, read-only relocations and immediate binding. Not
        # control-flow protection: Debian 12's C library start-up objects carry no CET mark, so no program
        # linked against them can have it (and hardening=+all there does not ask for it).
        run("hardening-check", "--nocfprotection", str(self.unpacked / "usr" / INSTALLED[0]))

    def test_changelog_agrees_with_the_package(self):
        with gzip.open(self.unpacked / "usr" / DOC_DIR / "changelog.Debian.gz", "rt", encoding="utf-8") as changelog:
            entry = changelog.read().split("\n\n -- ", 1)
        self.assertRegex(entry[0], rf"^{PROGRAM} \({re.escape(DEBIAN_VERSION)}\) stable; urgency=medium\n")
        signature, date = entry[1].splitlines()[0].split("  ")
        self.assertEqual(signature, MAINTAINER)
        # The release date is the one the AppStream metadata gives for this version.
        metainfo = ElementTree.parse(self.unpacked / "usr" / INSTALLED[2]).getroot()
        release = metainfo.find(f"releases/release[@version='{VERSION}']")
        released = datetime.date.fromisoformat(release.attrib["date"])
        self.assertEqual(email.utils.parsedate_to_datetime(date).date(), released)

    def test_copyright_is_machine_readable(self):
        paragraphs = (self.unpacked / "usr" / DOC_DIR / "copyright").read_text(encoding="utf-8").split("\n\n")
        header = paragraphs[0].splitlines()
        self.assertEqual(header[0], "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/")
        files = [p for p in paragraphs if p.startswith("Files: *\n")]
        self.assertEqual(len(files), 1, "one paragraph covers every file")
        self.assertRegex(files[0], r"\nCopyright: \d{4} \S")
        # A license named without a text of its own in the archive carries its text.
        self.assertRegex(files[0], r"\nLicense: \S+\n .+")

    def test_manual_page_names_every_environment_variable(self):
        # The variables the program reads, from the constants that name them.
        variables = set()
        for header in (SOURCE_DIR / "src" / "shell").glob("*.hpp"):
            variables.update(re.findall(r'_VARIABLE = "([A-Z_]+)"', header.read_text(encoding="utf-8")))
        self.assertTrue(variables)
        with gzip.open(self.unpacked / "usr" / MANUAL_PAGE, "rt", encoding="utf-8") as page:
            text = page.read()
        environment = text.split(".SH ENVIRONMENT\n", 1)[1].split("\n.SH ", 1)[0]
        for variable in sorted(variables):
            with self.subTest(variable=variable):
                self.assertIn(f".B {variable}\n", environment)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
