"""Voice input: the service's pages get the microphone, nothing else and nobody else does. A private
PulseAudio with a null source is the capture device WebKit (GStreamer's pulsesrc) finds."""

import os
import shutil
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness.case import ShellTestCase, main  # noqa: E402
from harness.pages import REPORT_JS, page  # noqa: E402
from harness.waiting import wait_for  # noqa: E402
# Capture goes through GStreamer, which first builds its plugin registry in the fresh profile: slow under load.
from product import LAUNCH_TIMEOUT  # noqa: E402

NOT_GRANTED = ("NotAllowedError", "OverconstrainedError", "NotFoundError")

PULSE_CONFIG = """load-module module-native-protocol-unix
load-module module-null-source source_name=microphone
set-default-source microphone
"""

# Asks once the page is visible: WebKit holds back capture requests of a hidden document.
ASK = f"""
const report = {REPORT_JS};
function whenVisible(then) {{
    if (document.visibilityState === "visible") then();
    else document.addEventListener("visibilitychange", () => whenVisible(then), {{once: true}});
}}
async function ask(name, constraints) {{
    try {{
        const stream = await navigator.mediaDevices.getUserMedia(constraints);
        const tracks = stream.getTracks().map((t) => t.kind + ":" + t.readyState);
        stream.getTracks().forEach((t) => t.stop());
        return {{[name]: "granted", tracks}};
    }} catch (error) {{
        return {{[name]: error.name}};
    }}
}}
"""


@unittest.skipUnless(shutil.which("pulseaudio"), "needs pulseaudio (script/bootstrap installs it)")
class MicrophoneTest(ShellTestCase):
    def setUp(self):
        super().setUp()
        config = os.path.join(self.workdir, "pulse.pa")
        with open(config, "w", encoding="utf-8") as out:
            out.write(PULSE_CONFIG)
        log = open(os.path.join(self.workdir, "pulseaudio.log"), "wb")
        self.addCleanup(log.close)
        env = {"PATH": os.environ["PATH"], **self.profile.env()}
        pulse = subprocess.Popen(["pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "-n", "-F", config,
                                  "--log-target=stderr"], env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=log)
        self.addCleanup(self._stop, pulse)
        socket = os.path.join(self.profile.runtime_dir, "pulse", "native")
        wait_for(lambda: os.path.exists(socket) or pulse.poll() is not None, LAUNCH_TIMEOUT, "PulseAudio's socket")
        self.assertIsNone(pulse.poll(), "pulseaudio exited at start (see pulseaudio.log)")

    @staticmethod
    def _stop(process):
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()

    def test_start_host_gets_a_live_microphone_and_no_camera_and_another_host_gets_nothing(self):
        server = self.server()
        other = server.url("/other", host="localhost")
        server.add("/", page(ASK + f"""
            addEventListener("load", () => whenVisible(async () => {{
                // Each report is awaited: the navigation below cancels a fetch still under way.
                await report(await ask("microphone", {{audio: true}}));
                await report(await ask("camera", {{video: true}}));
                await report(await ask("both", {{audio: true, video: true}}));
                location.href = {other!r};
            }}));"""))
        server.add("/other", page(ASK + """
            addEventListener("load", () => whenVisible(async () => report(await ask("elsewhere", {audio: true}))));"""))
        self.launch(server.url("/"))

        granted = server.wait_report(lambda data: "microphone" in data, LAUNCH_TIMEOUT).data
        self.assertEqual(granted, {"microphone": "granted", "tracks": ["audio:live"]})
        # There is no camera here, so WebKit refuses these before any permission is asked (the
        # decision itself is unit-tested at the seam); what matters is that nothing is granted.
        for name in ("camera", "both"):
            refused = server.wait_report(lambda data, name=name: name in data, LAUNCH_TIMEOUT).data
            self.assertIn(refused[name], NOT_GRANTED, refused)
        elsewhere = server.wait_report(lambda data: "elsewhere" in data, LAUNCH_TIMEOUT)
        self.assertEqual(elsewhere.host, f"localhost:{server.port}")
        self.assertEqual(elsewhere.data, {"elsewhere": "NotAllowedError"})

    def test_the_start_host_on_another_port_or_scheme_is_not_the_service(self):
        # Plain http on the start host, one port along: anyone on the path could have written this page.
        server = self.server()
        other = self.server()
        server.add("/", page(ASK + f"""
            addEventListener("load", () => whenVisible(async () => {{
                await report(await ask("start", {{audio: true}}));  // before the navigation cancels it
                location.href = {other.url("/elsewhere")!r};
            }}));"""))
        other.add("/elsewhere", page(ASK + """
            addEventListener("load", () => whenVisible(async () => report(await ask("elsewhere", {audio: true}))));"""))
        self.launch(server.url("/"))
        self.assertEqual(server.wait_report(lambda data: "start" in data, LAUNCH_TIMEOUT).data["start"], "granted")
        elsewhere = other.wait_report(lambda data: "elsewhere" in data, LAUNCH_TIMEOUT)
        self.assertEqual(elsewhere.data, {"elsewhere": "NotAllowedError"})


if __name__ == "__main__":
    main()
