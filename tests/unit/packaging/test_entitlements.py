"""The signing entitlements: the microphone, and nothing else."""

import os
import plistlib
import sys
import unittest
from pathlib import Path

ENTITLEMENTS = Path(os.environ["MARBLECK_PACKAGING_DIR"]) / "Entitlements.plist"


class Entitlements(unittest.TestCase):
    def test_only_audio_input_is_granted(self):
        with ENTITLEMENTS.open("rb") as file:
            entitlements = plistlib.load(file, fmt=plistlib.FMT_XML)
        self.assertEqual(entitlements, {"com.apple.security.device.audio-input": True})
        self.assertIs(entitlements["com.apple.security.device.audio-input"], True)

    def test_is_an_apple_xml_property_list(self):
        text = ENTITLEMENTS.read_bytes().decode("utf-8")
        self.assertTrue(text.startswith('<?xml version="1.0" encoding="UTF-8"?>\n'))
        self.assertIn('<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
                      '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">', text)
        self.assertIn('<plist version="1.0">', text)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
