"""The Linux install layout and the Debian package, made from the real build."""

import os
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree
from configparser import ConfigParser
from pathlib import Path

BUILD_DIR = os.environ["MARBLECK_BUILD_DIR"]
CMAKE = os.environ["MARBLECK_CMAKE"]
CPACK = os.environ["MARBLECK_CPACK"]
PROGRAM = "marbleck-desktop"
APP_ID = "com.marbleck.client"

INSTALLED = [
    f"bin/{PROGRAM}",
    f"share/applications/{APP_ID}.desktop",
    f"share/metainfo/{APP_ID}.metainfo.xml",
    f"share/icons/hicolor/32x32/apps/{PROGRAM}.png",
    f"share/icons/hicolor/128x128/apps/{PROGRAM}.png",
    f"share/icons/hicolor/256x256/apps/{PROGRAM}.png",
    f"share/icons/hicolor/scalable/apps/{PROGRAM}.svg",
]
# The libraries the program links, by the Debian packages that hold them.
RUNTIME_PACKAGES = ["libwebkit2gtk-4.1-0", "libgtk-3-0", "libicu72", "libbrotli1"]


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
        # The toolkit names its windows' class after the package name.
        self.assertEqual(fields["StartupWMClass"], PROGRAM)

    def test_metainfo_is_valid(self):
        run("appstreamcli", "validate", "--no-net", "--pedantic", str(self.prefix / INSTALLED[2]))

    def test_metainfo_launches_the_installed_entry(self):
        component = ElementTree.parse(self.prefix / INSTALLED[2]).getroot()
        self.assertEqual(component.findtext("id"), APP_ID)
        self.assertEqual(component.findtext("launchable[@type='desktop-id']"), Path(INSTALLED[1]).name)
        self.assertEqual(component.findtext("provides/binary"), PROGRAM)
        self.assertEqual(component.find("releases/release").attrib, {"version": "0.2.1", "date": "2026-12-18"})


class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        out = Path(cls.scratch.name)
        run(CPACK, "-G", "DEB", "--config", str(Path(BUILD_DIR) / "CPackConfig.cmake"), "-B", str(out))
        packages = sorted(out.glob("*.deb"))
        if len(packages) != 1:
            raise AssertionError(f"expected one .deb, found {packages}")
        cls.package = str(packages[0])

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def test_file_name(self):
        self.assertEqual(Path(self.package).name, f"{PROGRAM}_0.2.1_amd64.deb")

    def test_contents(self):
        listed = {line.split()[-1].removeprefix("./") for line in run("dpkg-deb", "--contents", self.package).splitlines()}
        for path in INSTALLED:
            with self.subTest(path=path):
                self.assertIn(f"usr/{path}", listed)

    def test_control_fields(self):
        def field(name):
            return run("dpkg-deb", "--field", self.package, name).strip()

        self.assertEqual(field("Package"), PROGRAM)
        self.assertEqual(field("Version"), "0.2.1")
        self.assertEqual(field("Maintainer"), "Marbleck")
        self.assertEqual(field("Section"), "web")
        self.assertTrue(field("Description").startswith("Marbleck desktop shell"))
        depends = {clause.split()[0] for clause in field("Depends").split(", ")}
        for package in RUNTIME_PACKAGES:
            with self.subTest(depends=package):
                self.assertIn(package, depends)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
