#!/usr/bin/env python3
"""The kill soak's checks, run against a stand-in game that behaves or has one fault."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

HERE = Path(__file__).resolve().parent
SOAK = HERE / "killsoak.py"
FAKE = HERE / "fake_game.py"

# With this seed every kill of the six trials falls a third of the window or later, so the stand-in
# has started (a Python start-up, slower with the soaks side by side) and saved before most kills:
# a second, which holds even with the eleven soaks and another test on two cores.
TRIALS = "6"
WINDOW = "3.0"
SEED = "20"


def soak(fault, *extra):
    env = dict(os.environ, KILLSOAK_FAKE_FAULT=fault)
    command = [sys.executable, str(SOAK), "--exe", str(FAKE), "--trials", TRIALS, "--seed", SEED, "--window", WINDOW]
    return subprocess.run(command + list(extra), capture_output=True, text=True, env=env, timeout=120)


def kept_folder(output):
    found = re.search(r"^data folder kept for inspection: (.+)$", output, re.MULTILINE)
    return Path(found.group(1)) if found else None


class KillSoakTest(unittest.TestCase):

    def test_a_sound_game_passes_and_its_folder_is_removed(self):
        done = soak("")
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertIn("kill soak passed", done.stdout)
        self.assertIn("progress lost: 0", done.stdout)
        folder = re.search(r"data folder (\S+)", done.stdout).group(1)
        self.assertFalse(Path(folder).exists())

    def test_each_fault_fails_with_what_went_wrong(self):
        cases = [
            ("coins_back", r"coins went back from \d+ to \d+", "progress lost: [1-9]"),
            ("score_back", r"score went back from \d+ to \d+", "progress lost: [1-9]"),
            ("level_back", r"\"LastLevel\" went back from \d+ to \d+", "progress lost: [1-9]"),
            ("progress_vanishes", r"score was \d+ and is gone", "progress lost: [1-9]"),
            ("damaged", r"moved aside as damaged: PlayerData\.dat\.damaged-", "damaged files: [1-9]"),
            ("temporary_left", r"2 temporaries after the kill: PlayerData\.dat\.tmp-", "most temporaries seen: [2-9]"),
            ("two_temporaries_for_a_moment", r"\d temporaries (at once while the game ran|after the kill)",
             "most temporaries seen: [2-9]"),
            ("progress_unreadable", r"--print-progress exited 2: zentrova: progress file .* is damaged", None),
            ("coins_not_integer", r"\"coins\" is \"12\", not an integer", None),
            ("prefs_not_json", r"prefs\.json is not valid JSON", None),
            ("exits_failing", r"the game exited 1 on its own: zentrova: cannot write the data folder", None),
        ]
        # The soaks mostly wait for their kills, so they run side by side.
        with ThreadPoolExecutor(max_workers=len(cases)) as pool:
            runs = list(pool.map(soak, [fault for fault, _, _ in cases]))
        for (fault, failure, figure), done in zip(cases, runs):
            with self.subTest(fault=fault):
                folder = kept_folder(done.stdout)
                try:
                    self.assertEqual(done.returncode, 1, done.stdout + done.stderr)
                    self.assertRegex(done.stdout, r"trial \d+ \(seed %s\): .*" % SEED + failure)
                    if figure:
                        self.assertRegex(done.stdout, figure)
                    self.assertIsNotNone(folder, "a failed soak keeps its data folder")
                    self.assertTrue(folder.is_dir())
                finally:
                    if folder:
                        shutil.rmtree(folder, ignore_errors=True)

    def test_a_given_data_folder_is_used_and_kept(self):
        parent = Path(tempfile.mkdtemp(prefix="killsoak-test-"))
        folder = parent / "data"
        try:
            done = soak("", "--data-dir", str(folder))
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
            self.assertTrue((folder / "PlayerData.dat").is_file())
            # A second soak in the same folder goes on from what the first one saved.
            again = soak("level_back", "--data-dir", str(folder))
            self.assertRegex(again.stdout, r"\"LastLevel\" went back from \d+ to \d+")
        finally:
            shutil.rmtree(parent, ignore_errors=True)

    def test_bad_options_are_refused(self):
        for extra in (["--trials", "0"], ["--window", "0"], ["--window", "nan"]):
            with self.subTest(extra=extra):
                done = soak("", *extra)
                self.assertEqual(done.returncode, 2)
                self.assertIn("must be", done.stderr)
        missing = subprocess.run([sys.executable, str(SOAK), "--exe", str(HERE / "no-such-game")],
                                 capture_output=True, text=True)
        self.assertEqual(missing.returncode, 2)
        self.assertIn("is not an executable file", missing.stderr)


if __name__ == "__main__":
    unittest.main()
