#!/usr/bin/env python3
"""The macOS packaging, checked on any machine.

- InfoPlistTest: packaging/macos/Info.plist.in, filled in as CMake fills it in, is a property list with the
  bundle's identity.
- WorkflowTest: the hosted CI's workflow files are valid YAML, use only public actions, and run valid bash;
  the macOS one builds both architectures, checks every slice and runs the bundle on both kinds of runner.
- SignScriptTest: script/sign-macos, run with stand-ins for Apple's tools, signs, notarizes, staples and
  builds the disk image in the right order, and stops on every missing setting and on a refused notarization.
- MinimumOsTest: .github/scripts/check_minimum_os.py, run with a stand-in for otool, fails a bundle that
  holds any slice for a newer macOS than its own minimum (LSMinimumSystemVersion; 11.0 for arm64), or, when
  asked for both architectures, a binary without one of them.

Environment: MARBLECK_SOURCE_DIR (the checkout) and MARBLECK_PLIST_VALUES (a file of NAME=value lines, the
values the build gives the template).
"""

import hashlib
import json
import os
import pathlib
import plistlib
import py_compile
import re
import shutil
import subprocess
import sys
import tempfile
import textwrap
import unittest

SOURCE = pathlib.Path(os.environ.get("MARBLECK_SOURCE_DIR", pathlib.Path(__file__).resolve().parents[3]))
TEMPLATE = SOURCE / "packaging" / "macos" / "Info.plist.in"
WORKFLOWS = SOURCE / ".github" / "workflows"
SIGN_SCRIPT = SOURCE / "script" / "sign-macos"
MINIMUM_OS_CHECK = SOURCE / ".github" / "scripts" / "check_minimum_os.py"

try:
    import yaml
except ImportError:  # Debian's python3-yaml; script/bootstrap installs it
    yaml = None


def plist_values():
    path = os.environ.get("MARBLECK_PLIST_VALUES")
    if not path:
        raise unittest.SkipTest("MARBLECK_PLIST_VALUES is not set: run this test through ctest")
    values = {}
    for line in pathlib.Path(path).read_text().splitlines():
        if line:
            name, _, value = line.partition("=")
            values[name] = value
    return values


def configure(template, values):
    """What CMake's configure step does to an @ONLY-style template: each @NAME@ becomes the variable's value,
    and an unknown name becomes nothing. Unknown names are returned too, so a test can refuse them."""
    unknown = []

    def replace(match):
        name = match.group(1)
        if name not in values:
            unknown.append(name)
        return values.get(name, "")

    return re.sub(r"@([A-Za-z_][A-Za-z0-9_]*)@", replace, template), unknown


class InfoPlistTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.template = TEMPLATE.read_text(encoding="utf-8")
        cls.configured, cls.unknown = configure(cls.template, plist_values())
        cls.plist = plistlib.loads(cls.configured.encode("utf-8"))
        cls.manifest = json.loads((SOURCE / "packaging" / "manifest.json").read_text(encoding="utf-8"))

    def test_template_uses_only_values_the_build_sets(self):
        self.assertEqual(self.unknown, [], "the template names values the build does not set")
        # CMake would also expand ${...}; the template must not rely on, or be surprised by, that.
        self.assertNotIn("${", self.template)

    def test_bundle_identity(self):
        expected = {
            "CFBundleIdentifier": self.manifest["identifier"],
            "CFBundleName": "Marbleck",
            "CFBundleDisplayName": "Marbleck",
            "CFBundleShortVersionString": self.manifest["version"],
            "CFBundleVersion": self.manifest["version"],
            "CFBundleExecutable": "Marbleck",
            "CFBundlePackageType": "APPL",
            "CFBundleInfoDictionaryVersion": "6.0",
            "CFBundleIconFile": "icon",
            "LSMinimumSystemVersion": "10.15",
            "NSPrincipalClass": "NSApplication",
            "NSHighResolutionCapable": True,
        }
        for key, value in expected.items():
            with self.subTest(key=key):
                self.assertEqual(self.plist.get(key), value)

    def test_identity_comes_from_the_manifest(self):
        # The signature's identifier is the bundle identifier; both must be the manifest's.
        self.assertEqual(self.plist["CFBundleIdentifier"], self.manifest["identifier"])
        self.assertEqual(self.plist["CFBundleName"], self.manifest["product_name"])
        self.assertEqual(self.plist["CFBundleVersion"], self.manifest["version"])

    def test_microphone_use_is_explained(self):
        # Without it macOS ends the process at the first access to the microphone.
        description = self.plist.get("NSMicrophoneUsageDescription")
        self.assertIsInstance(description, str)
        self.assertIn("microphone", description)

    def test_folder_and_network_prompts_are_explained(self):
        # Without these, macOS asks for ~/Downloads and (from macOS 15) for a local development server with
        # a prompt that says nothing of why.
        for key, word in (("NSDownloadsFolderUsageDescription", "download"),
                          ("NSLocalNetworkUsageDescription", "local network")):
            with self.subTest(key=key):
                description = self.plist.get(key)
                self.assertIsInstance(description, str)
                self.assertIn(word, description.lower())

    def test_plain_http_only_to_local_addresses(self):
        self.assertEqual(self.plist.get("NSAppTransportSecurity"), {"NSAllowsLocalNetworking": True})

    def test_icon_is_an_icns_file_the_bundle_can_carry(self):
        icon = SOURCE / "packaging" / "icons" / (self.plist["CFBundleIconFile"] + ".icns")
        self.assertTrue(icon.is_file(), f"{icon} is missing")
        self.assertEqual(icon.read_bytes()[:4], b"icns")


def load_workflow(name):
    return yaml.safe_load((WORKFLOWS / name).read_text(encoding="utf-8"))


def steps_of(workflow):
    for job_name, job in workflow["jobs"].items():
        for step in job.get("steps", []):
            yield job_name, step


@unittest.skipIf(yaml is None, "PyYAML is not installed (Debian: python3-yaml)")
class WorkflowTest(unittest.TestCase):
    NAMES = ("macos.yml", "linux.yml")
    PUBLIC_ACTIONS = {"actions/checkout@v4", "actions/cache@v4", "actions/upload-artifact@v4",
                      "actions/download-artifact@v4"}

    def test_each_workflow_is_a_mapping_of_jobs(self):
        for name in self.NAMES:
            with self.subTest(workflow=name):
                workflow = load_workflow(name)
                self.assertIsInstance(workflow, dict)
                self.assertTrue(workflow.get("jobs"), "no jobs")

    def test_each_runs_on_every_push_and_pull_request(self):
        for name in self.NAMES:
            with self.subTest(workflow=name):
                workflow = load_workflow(name)
                # YAML 1.1 reads the key `on` as the boolean true.
                triggers = workflow.get("on", workflow.get(True))
                self.assertIn("push", triggers)
                self.assertIn("pull_request", triggers)

    def test_only_public_actions(self):
        for name in self.NAMES:
            for job, step in steps_of(load_workflow(name)):
                if "uses" in step:
                    with self.subTest(workflow=name, job=job, uses=step["uses"]):
                        self.assertIn(step["uses"], self.PUBLIC_ACTIONS)

    def test_every_run_step_is_valid_bash(self):
        for name in self.NAMES:
            for job, step in steps_of(load_workflow(name)):
                if "run" in step:
                    with self.subTest(workflow=name, job=job, step=step.get("name", step["run"])):
                        checked = subprocess.run(["bash", "-n"], input=step["run"], text=True,
                                                 capture_output=True)
                        self.assertEqual(checked.returncode, 0, checked.stderr)

    def test_macos_build_job(self):
        job = load_workflow("macos.yml")["jobs"]["build"]
        self.assertEqual(job["runs-on"], "macos-15")  # an Apple silicon runner
        commands = "\n".join(step.get("run", "") for step in job["steps"])
        install = re.search(r"brew install ([^\n]*)", commands)
        self.assertIsNotNone(install, "no brew install step")
        self.assertTrue({"googletest", "cmake", "ninja"} <= set(install.group(1).split()))
        # Homebrew's ICU and Brotli are built for the runner's macOS and architecture; the bundle's from source.
        self.assertFalse({"icu4c", "brotli"} & set(install.group(1).split()))
        self.assertRegex(commands, r"ctest .*--label-exclude e2e")
        self.assertRegex(commands, r"cmake -S .*-DMARBLECK_WERROR=ON")
        self.assertIn('-DCMAKE_OSX_ARCHITECTURES="x86_64;arm64"', commands)
        self.assertIn('-DMARBLECK_MACOS_LIBRARY_PREFIX="$HOME/marbleck-libraries"', commands)
        for job_name, other in load_workflow("macos.yml")["jobs"].items():
            other_commands = "\n".join(step.get("run", "") for step in other["steps"])
            for path in re.findall(r"script/[\w-]+|\.github/scripts/[\w.]+", other_commands):
                with self.subTest(job=job_name, path=path):
                    self.assertTrue((SOURCE / path).is_file(), f"{path} is missing")

    def test_macos_libraries_are_cached_and_built_only_when_missing(self):
        steps = load_workflow("macos.yml")["jobs"]["build"]["steps"]
        (cache,) = [step for step in steps if step.get("uses") == "actions/cache@v4"]
        (build,) = [step for step in steps if "script/build-macos-libraries" in step.get("run", "")]
        self.assertEqual(cache["with"]["path"], "~/marbleck-libraries")
        self.assertIn("hashFiles('script/build-macos-libraries')", cache["with"]["key"])
        self.assertIn("universal", cache["with"]["key"], "a cache of single-architecture libraries would do")
        self.assertEqual(build["if"], f"steps.{cache['id']}.outputs.cache-hit != 'true'")
        self.assertEqual(build["env"]["MACOSX_DEPLOYMENT_TARGET"], plist_values()["CMAKE_OSX_DEPLOYMENT_TARGET"])
        self.assertLess(steps.index(cache), steps.index(build))

    def positions(self, job):
        runs = [step.get("run", "") for step in job["steps"]]

        def position(text):
            matches = [index for index, run in enumerate(runs) if text in run]
            self.assertTrue(matches, f"no step runs {text!r}")
            return matches[0]

        return runs, position

    MINIMUM_OS = ('.github/scripts/check_minimum_os.py --architectures x86_64,arm64 '
                  '"$RUNNER_TEMP/dist/Marbleck.app"')

    def test_macos_build_checks_both_slices_of_the_installed_bundle_before_handing_it_on(self):
        job = load_workflow("macos.yml")["jobs"]["build"]
        runs, position = self.positions(job)
        install = position("cmake --install build")
        self.assertIn('test "$(ls -A "$RUNNER_TEMP/dist")" = Marbleck.app', runs[install])
        minimum_os = position(self.MINIMUM_OS)
        archive = position("tar -C \"$RUNNER_TEMP/dist\" -czf")
        (upload,) = [index for index, step in enumerate(job["steps"])
                     if step.get("uses") == "actions/upload-artifact@v4"]
        self.assertLess(position("ctest --test-dir build"), install)
        self.assertLess(install, minimum_os)
        self.assertLess(minimum_os, archive)
        self.assertLess(archive, upload)

    def test_macos_smoke_test_runs_on_an_intel_and_an_apple_silicon_runner(self):
        jobs = load_workflow("macos.yml")["jobs"]
        job = jobs["smoke"]
        self.assertEqual(job["needs"], "build")
        self.assertEqual(job["runs-on"], "${{ matrix.runner }}")
        self.assertEqual(set(job["strategy"]["matrix"]["runner"]), {"macos-15-intel", "macos-15"})
        (download,) = [step for step in job["steps"] if step.get("uses") == "actions/download-artifact@v4"]
        (upload,) = [step for step in jobs["build"]["steps"] if step.get("uses") == "actions/upload-artifact@v4"]
        self.assertEqual(download["with"]["name"], upload["with"]["name"])
        runs, position = self.positions(job)
        unpack = position("tar -C \"$RUNNER_TEMP/dist\" -xzf")
        minimum_os = position(self.MINIMUM_OS)
        smoke = position(".github/scripts/macos_smoke.py")
        self.assertLess(job["steps"].index(download), unpack)
        self.assertLess(unpack, minimum_os)
        self.assertLess(minimum_os, smoke)

    def test_linux_job_runs_the_readme_test_command_in_debian(self):
        (job,) = load_workflow("linux.yml")["jobs"].values()
        self.assertEqual(job["container"]["image"], "debian:12")
        self.assertIn("bash .ci/run", [step.get("run") for step in job["steps"]])
        self.assertTrue((SOURCE / ".ci" / "run").is_file())

    def test_linux_job_checks_the_conformance_data_it_fetches(self):
        (job,) = load_workflow("linux.yml")["jobs"].values()
        runs = [step.get("run", "") for step in job["steps"]]
        (fetch,) = [run for run in runs if "sha256sum --check" in run]
        self.assertLess(runs.index(fetch), runs.index("bash .ci/run"))
        sums = dict(reversed(line.split()) for line in re.findall(r"^[0-9a-f]{64}  \S+$", fetch, re.M))
        self.assertEqual(set(sums), {"urltestdata.json", "toascii.json"})
        self.assertIn("for file in urltestdata.json toascii.json", fetch)
        for name, digest in sums.items():
            local = SOURCE.parent / "shared" / "conformance" / name
            if local.is_file():  # the copy beside the checkout is the one the fetched files must equal
                with self.subTest(file=name):
                    self.assertEqual(hashlib.sha256(local.read_bytes()).hexdigest(), digest)

    def test_smoke_script_compiles(self):
        with tempfile.TemporaryDirectory() as scratch:
            py_compile.compile(str(SOURCE / ".github" / "scripts" / "macos_smoke.py"),
                               cfile=os.path.join(scratch, "smoke.pyc"), doraise=True)


# Stand-ins for Apple's tools: each logs its arguments, one line per call, and does the least its real
# counterpart would leave behind. The notary's verdict comes from NOTARY_STATUS.
STAND_INS = {
    "codesign": """
        echo "codesign $*" >>"$TOOL_LOG"
    """,
    "xcrun": """
        echo "xcrun $*" >>"$TOOL_LOG"
        if [ "$1 $2" = "notarytool submit" ]; then
          printf '{"id": "request-1", "status": "%s", "message": "done"}\\n' "$NOTARY_STATUS"
        fi
    """,
    "ditto": """
        echo "ditto $*" >>"$TOOL_LOG"
        if [ "$1" = "-c" ]; then : >"${@: -1}"; else cp -R "$1" "$2"; fi
    """,
    "hdiutil": """
        echo "hdiutil $*" >>"$TOOL_LOG"
        : >"${@: -1}"
    """,
}


class SignScriptTest(unittest.TestCase):
    def setUp(self):
        self.scratch = pathlib.Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, self.scratch)
        self.log = self.scratch / "tools.log"
        self.app = self.scratch / "dist" / "Marbleck.app"
        (self.app / "Contents" / "Frameworks").mkdir(parents=True)
        (self.app / "Contents" / "Info.plist").write_text("<plist/>")
        (self.app / "Contents" / "Frameworks" / "libicuuc.76.dylib").write_text("")

    def tools_directory(self, with_apple_tools):
        tools = self.scratch / ("tools" if with_apple_tools else "bare")
        tools.mkdir(exist_ok=True)
        if with_apple_tools:
            for name, body in STAND_INS.items():
                path = tools / name
                path.write_text("#!/usr/bin/env bash\n" + textwrap.dedent(body))
                path.chmod(0o755)
        else:
            (tools / "bash").symlink_to(shutil.which("bash"))
        return tools

    def run_script(self, *arguments, settings=None, apple_tools=True, notary_status="Accepted"):
        tools = self.tools_directory(apple_tools)
        path = f"{tools}:{os.environ['PATH']}" if apple_tools else str(tools)
        environment = {"PATH": path, "TOOL_LOG": str(self.log), "NOTARY_STATUS": notary_status,
                       "HOME": str(self.scratch)}
        environment.update(settings or {})
        return subprocess.run([str(SIGN_SCRIPT), *arguments], env=environment, text=True, capture_output=True,
                              timeout=30)

    def calls(self):
        return self.log.read_text().splitlines() if self.log.exists() else []

    SETTINGS = {"MARBLECK_SIGNING_IDENTITY": "Developer ID Application: Marbleck (TEAM123456)",
                "MARBLECK_NOTARY_PROFILE": "marbleck-notary"}

    def test_refusals_before_any_tool_runs(self):
        app = str(self.app)
        cases = [
            ("no arguments", [], {}, True, 2, "usage: script/sign-macos APP [DMG]"),
            ("too many arguments", [app, "a.dmg", "extra"], {}, True, 2, "usage:"),
            ("no signing identity", [app], {"MARBLECK_NOTARY_PROFILE": "p"}, True, 1,
             "MARBLECK_SIGNING_IDENTITY is not set"),
            ("no notary profile", [app], {"MARBLECK_SIGNING_IDENTITY": "i"}, True, 1,
             "MARBLECK_NOTARY_PROFILE is not set"),
            ("no Apple tools", [app], self.SETTINGS, False, 1, "codesign was not found"),
            ("not a bundle", [str(self.scratch)], self.SETTINGS, True, 1, "is not an application bundle"),
        ]
        for name, arguments, settings, apple_tools, status, message in cases:
            with self.subTest(name):
                result = self.run_script(*arguments, settings=settings, apple_tools=apple_tools)
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertIn(message, result.stderr)
                self.assertEqual(self.calls(), [], "a tool ran before the refusal")

    def test_help_names_both_settings(self):
        result = self.run_script("--help")
        self.assertEqual(result.returncode, 0)
        self.assertIn("MARBLECK_SIGNING_IDENTITY", result.stdout)
        self.assertIn("MARBLECK_NOTARY_PROFILE", result.stdout)

    def test_signs_notarizes_staples_and_builds_the_image_in_order(self):
        dmg = self.scratch / "out" / "Marbleck.dmg"
        dmg.parent.mkdir()
        result = self.run_script(str(self.app), str(dmg), settings=self.SETTINGS)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(dmg.exists())

        calls = self.calls()
        identity = self.SETTINGS["MARBLECK_SIGNING_IDENTITY"]
        entitlements = SOURCE / "packaging" / "Entitlements.plist"
        library = self.app / "Contents" / "Frameworks" / "libicuuc.76.dylib"

        def position(prefix):
            matches = [index for index, call in enumerate(calls) if call.startswith(prefix)]
            self.assertTrue(matches, f"no call starting {prefix!r} in {calls}")
            return matches[0]

        sign_library = position(f"codesign --force --options runtime --timestamp --sign {identity} {library}")
        sign_app = position(f"codesign --force --options runtime --timestamp --entitlements {entitlements} "
                            f"--sign {identity} {self.app}")
        submit_app = position("xcrun notarytool submit ")
        staple_app = position(f"xcrun stapler staple {self.app}")
        image = position("hdiutil create -volname Marbleck")
        staple_image = position(f"xcrun stapler staple {dmg}")
        self.assertLess(sign_library, sign_app, "nested code must be signed before the bundle seals it")
        self.assertLess(sign_app, submit_app)
        self.assertLess(submit_app, staple_app)
        self.assertLess(staple_app, image, "the image must carry the stapled application")
        self.assertLess(image, staple_image)
        self.assertTrue(all("--keychain-profile marbleck-notary" in call and "--wait" in call
                            for call in calls if call.startswith("xcrun notarytool submit")))

    def test_refused_notarization_stops_before_stapling(self):
        for status in ("Invalid", "Rejected", ""):
            with self.subTest(status=status or "no verdict"):
                self.log.unlink(missing_ok=True)
                result = self.run_script(str(self.app), settings=self.SETTINGS, notary_status=status)
                self.assertEqual(result.returncode, 1)
                self.assertIn(f'ended with status "{status}"', result.stderr)
                calls = self.calls()
                self.assertTrue(any(call.startswith("xcrun notarytool log request-1") for call in calls))
                self.assertFalse(any(call.startswith("xcrun stapler") for call in calls))
                self.assertFalse(any(call.startswith("hdiutil") for call in calls))


def build_version(minos):
    return textwrap.dedent(f"""\
        Load command 9
              cmd LC_BUILD_VERSION
          cmdsize 32
         platform 1
            minos {minos}
              sdk 15.2
           ntools 1
             tool 3
          version 1115.7.3
        """)


def version_min(version):
    return textwrap.dedent(f"""\
        Load command 8
              cmd LC_VERSION_MIN_MACOSX
          cmdsize 16
          version {version}
              sdk 10.14
        """)


def universal(**slices):
    """What `otool -arch all -l` lists for a universal file: each slice's load commands under its heading."""
    return "".join(f"Marbleck (architecture {name}):\n{listing}" for name, listing in slices.items())


# A load command that carries a "version" line of its own, which is not a minimum.
SOURCE_VERSION = "Load command 10\n      cmd LC_SOURCE_VERSION\n  cmdsize 16\n  version 99.0\n"
MACH_O_64 = bytes.fromhex("cffaedfe07000001")
UNIVERSAL = bytes.fromhex("cafebabe00000002")


class MinimumOsTest(unittest.TestCase):
    """Each case is a bundle: its claimed minimum and, per binary, the load commands otool would list."""

    def setUp(self):
        self.scratch = pathlib.Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, self.scratch)
        self.listings = self.scratch / "listings"
        self.listings.mkdir()
        tools = self.scratch / "tools"
        tools.mkdir()
        otool = tools / "otool"
        # Only every architecture's load commands will do: without `-arch all`, otool reads the host's slice.
        otool.write_text('#!/usr/bin/env bash\n[ "$1 $2 $3" = "-arch all -l" ] || exit 2\n'
                         'cat "$OTOOL_LISTINGS/$(basename "$4").txt"\n')
        otool.chmod(0o755)
        self.path = f"{tools}:{os.environ['PATH']}"

    def bundle(self, claimed, binaries):
        app = self.scratch / "Marbleck.app"
        shutil.rmtree(app, ignore_errors=True)
        contents = app / "Contents"
        (contents / "Resources").mkdir(parents=True)
        plist = {} if claimed is None else {"LSMinimumSystemVersion": claimed}
        (contents / "Info.plist").write_bytes(plistlib.dumps(plist))
        (contents / "Resources" / "icon.icns").write_bytes(b"icns" + bytes(12))
        for relative, (magic, listing) in binaries.items():
            path = contents / relative
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(magic + bytes(24))
            (self.listings / (path.name + ".txt")).write_text(listing)
        return app

    def check(self, app, *options):
        return subprocess.run([sys.executable, str(MINIMUM_OS_CHECK), *options, str(app)], text=True,
                              capture_output=True,
                              env={**os.environ, "PATH": self.path, "OTOOL_LISTINGS": str(self.listings)},
                              timeout=30)

    def test_verdicts(self):
        executable = "MacOS/Marbleck"
        library = "Frameworks/libicuuc.76.dylib"
        both = ("--architectures", "x86_64,arm64")
        cases = [
            ("all at the claimed minimum", "10.15", (),
             {executable: (MACH_O_64, build_version("10.15")), library: (MACH_O_64, version_min("10.15"))},
             0, ["Contents/MacOS/Marbleck: x86_64 macOS 10.15"]),
            ("older binaries load too; versions compare as numbers", "10.15", (),
             {executable: (MACH_O_64, build_version("10.9")), library: (MACH_O_64, version_min("10.13.4"))},
             0, []),
            ("a library built for the runner's macOS", "10.15", (),
             {executable: (MACH_O_64, build_version("10.15")), library: (MACH_O_64, build_version("15.0"))},
             1, ["Contents/Frameworks/libicuuc.76.dylib: the x86_64 slice needs macOS 15.0, newer than 10.15"]),
            ("universal, each slice at its own minimum: arm64's is 11.0, the first for Apple silicon", "10.15",
             both, {executable: (UNIVERSAL, universal(x86_64=build_version("10.15"), arm64=build_version("11.0")))},
             0, ["Contents/MacOS/Marbleck: arm64 macOS 11.0, x86_64 macOS 10.15"]),
            ("the x86_64 slice of a universal binary is newer", "10.15", both,
             {executable: (UNIVERSAL, universal(x86_64=build_version("11.0"), arm64=build_version("11.0")))},
             1, ["Contents/MacOS/Marbleck: the x86_64 slice needs macOS 11.0, newer than 10.15"]),
            ("the arm64 slice of a universal binary is newer than 11.0", "10.15", both,
             {executable: (UNIVERSAL, universal(x86_64=build_version("10.15"), arm64=build_version("12.0")))},
             1, ["Contents/MacOS/Marbleck: the arm64 slice needs macOS 12.0, newer than 11.0"]),
            ("a library with one of the two slices", "10.15", both,
             {executable: (UNIVERSAL, universal(x86_64=build_version("10.15"), arm64=build_version("11.0"))),
              library: (MACH_O_64, build_version("10.15"))},
             1, ["Contents/Frameworks/libicuuc.76.dylib: holds no arm64 slice"]),
            ("a slice that states no minimum", "10.15", both,
             {executable: (UNIVERSAL, universal(x86_64=build_version("10.15"), arm64=SOURCE_VERSION))},
             1, ["Contents/MacOS/Marbleck: the arm64 slice states no minimum macOS"]),
            ("a binary that states no minimum", "10.15", (),
             {executable: (MACH_O_64, SOURCE_VERSION)},
             1, ["Contents/MacOS/Marbleck: states no minimum macOS"]),
            ("no claim in the Info.plist", None, (),
             {executable: (MACH_O_64, build_version("10.15"))}, 1, []),
            ("no binary at all", "10.15", (), {}, 1, []),
        ]
        for name, claimed, options, binaries, status, expected_lines in cases:
            with self.subTest(name):
                for listing in self.listings.iterdir():
                    listing.unlink()
                result = self.check(self.bundle(claimed, binaries), *options)
                self.assertEqual(result.returncode, status, result.stdout + result.stderr)
                for line in expected_lines:
                    self.assertIn(line, result.stdout.splitlines())
                self.assertNotIn("icon.icns", result.stdout, "a file that is not Mach-O was read")
                if status == 0:
                    self.assertEqual(len(result.stdout.splitlines()), len(binaries))


if __name__ == "__main__":
    unittest.main(verbosity=2)
