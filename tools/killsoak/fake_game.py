#!/usr/bin/env python3
"""A stand-in for the game that answers the kill soak's two command lines, with one fault on demand.

A run (`--headless --autoplay ... --data-dir D`) saves one more point of score and coins and one more
level than the last run, then waits to be killed; `--print-progress --data-dir D` prints what the last
run saved. KILLSOAK_FAKE_FAULT names the fault (killsoak_test.py lists them); unset, the stand-in
behaves.
The progress file is plain JSON here: only the real game's reader matters to the soak, not the format.
"""
import json
import os
import sys
import time
from pathlib import Path


def write(path, text):
    temporary = path.with_name(path.name + ".tmp-%d-0" % os.getpid())
    temporary.write_text(text)
    os.replace(temporary, path)


def save_progress(folder, runs, fault):
    score = coins = level = runs
    if fault == "coins_back":
        coins = 100 - runs
    if fault == "score_back":
        score = 100 - runs
    if fault == "level_back":
        level = 100 - runs
    write(folder / "PlayerData.dat", json.dumps({"score": score, "coins": coins, "runs": runs}))
    write(folder / "prefs.json", "{broken" if fault == "prefs_not_json" else json.dumps({"LastLevel": level}))


def play(folder, fault):
    progress = folder / "PlayerData.dat"
    runs = json.loads(progress.read_text())["runs"] + 1 if progress.exists() else 1
    if fault == "exits_failing":
        print("zentrova: cannot write the data folder", file=sys.stderr)
        return 1
    save_progress(folder, runs, fault)
    if fault == "damaged":
        (folder / ("PlayerData.dat.damaged-20240101-00000%d" % runs)).write_text("")
    if fault == "temporary_left":
        (folder / ("PlayerData.dat.tmp-%d-7" % os.getpid())).write_text("")
    if fault == "two_temporaries_for_a_moment":
        pair = [folder / ("%s.tmp-%d-9" % (name, os.getpid())) for name in ("prefs.json", "PlayerData.dat")]
        for path in pair:
            path.write_text("")
        time.sleep(0.05)
        for path in pair:
            path.unlink()
    if fault == "progress_vanishes" and runs >= 2:
        progress.unlink()
        (folder / "prefs.json").unlink()
    time.sleep(3600)
    return 0


def print_progress(folder, fault):
    if fault == "progress_unreadable":
        print("zentrova: progress file %s is damaged (bad checksum)" % (folder / "PlayerData.dat"), file=sys.stderr)
        return 2
    record = json.loads((folder / "PlayerData.dat").read_text())
    if fault == "coins_not_integer":
        record["coins"] = "12"
    print(json.dumps({"score": record["score"], "coins": record["coins"], "playerSkinBoughtIDs": [0]}))
    return 0


def main(argv):
    folder = Path(argv[argv.index("--data-dir") + 1])
    fault = os.environ.get("KILLSOAK_FAKE_FAULT", "")
    return print_progress(folder, fault) if "--print-progress" in argv else play(folder, fault)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
