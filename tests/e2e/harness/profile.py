"""Private per-test user directories, so that no launch sees another's (or the machine's) state."""

import os


class Profile:
    """HOME, XDG_RUNTIME_DIR, XDG_DATA_HOME, XDG_CONFIG_HOME and XDG_CACHE_HOME under `root`.

    Reuse one Profile for two launches when a test needs state to persist between them.
    """

    def __init__(self, root):
        self.root = root
        self.home = os.path.join(root, "home")
        self.runtime_dir = os.path.join(root, "runtime")
        self.data_home = os.path.join(self.home, ".local", "share")
        self.config_home = os.path.join(self.home, ".config")
        self.cache_home = os.path.join(self.home, ".cache")
        for path in (self.home, self.data_home, self.config_home, self.cache_home):
            os.makedirs(path, exist_ok=True)
        os.makedirs(self.runtime_dir, mode=0o700, exist_ok=True)

    def env(self):
        return {
            "HOME": self.home,
            "XDG_RUNTIME_DIR": self.runtime_dir,
            "XDG_DATA_HOME": self.data_home,
            "XDG_CONFIG_HOME": self.config_home,
            "XDG_CACHE_HOME": self.cache_home,
        }
