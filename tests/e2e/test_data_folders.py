"""Website data with an XDG data folder that WebKit cannot use (bytes that are not UTF-8, a relative
path): it is kept under the home folder's default instead, and nothing lands in the working directory."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness.case import ShellTestCase, main  # noqa: E402
from product import WM_CLASS_INSTANCE  # noqa: E402
from test_persistence import STORE_PAGE, launch_and_close  # noqa: E402



class DataFoldersTest(ShellTestCase):
    def setUp(self):
        super().setUp()
        # The launches inherit this working directory: a private one, to see what is written there.
        self.cwd = os.path.join(self.workdir, "cwd")
        os.makedirs(self.cwd)
        self.addCleanup(os.chdir, os.getcwd())
        os.chdir(self.cwd)

    def launch_and_close(self, server, launch, data_home):
        return launch_and_close(self, server, launch, env={"XDG_DATA_HOME": data_home})

    def check_kept_under_home(self, data_home):
        server = self.server()
        server.add("/", STORE_PAGE)
        self.launch_and_close(server, "1", data_home)
        second = self.launch_and_close(server, "2", data_home)
        self.assertEqual((second["cookie"], second["stored"]), ("script_cookie=2", "kept"))
        default = os.path.join(self.profile.home, ".local", "share", WM_CLASS_INSTANCE)
        self.assertTrue(os.path.isfile(os.path.join(default, "cookies.sqlite")), os.listdir(self.profile.home))
        self.assertEqual(os.listdir(self.cwd), [], "nothing is written in the working directory")

    def test_data_home_with_bytes_that_are_not_utf8(self):
        self.check_kept_under_home(os.fsdecode(os.path.join(os.fsencode(self.workdir), b"data\xff\xfe")))

    def test_relative_data_home(self):
        self.check_kept_under_home("relative-data")


if __name__ == "__main__":
    main()
