#!/usr/bin/env python3
"""Kills bot runs of the game at random moments and checks that no save is ever damaged or lost.

Each trial starts `zentrova --headless --autoplay` in one data folder kept across trials and sends it
SIGKILL at a moment drawn uniformly from the window (which covers start-up, play and the saves of
coins, wins and settings). After each kill:
  - the progress file reads (`zentrova --print-progress` exits 0 with a JSON object) and its score and
    coins never go back;
  - prefs.json is a JSON object whose "LastLevel" never goes back;
  - no file was moved aside as damaged (`<name>.damaged-<stamp>`);
  - at most one save temporary (`<name>.tmp-<pid>-<n>`) is there, after the kill and at every look
    while the run goes.

In the game, score and coins go down only when coins are spent (a continue paid with coins, a skin
bought) or when a social log-out resets the progress or a first login takes over the cloud's values.
The bot gives up every continue, never opens the shop and never logs in, so here any drop is
progress lost.

The seed fixes the kill moments and the game's seeds, so a run can be repeated; how far each game
gets in its time still depends on the machine.

Usage: killsoak.py --exe PATH [--trials N] [--seed S] [--window SECONDS] [--data-dir DIR]
                   [--content-dir DIR] [--verbose]
Exit status: 0 every check held; 1 a check failed (the data folder is kept for inspection); 2 bad usage.
"""
import argparse
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass, field
from pathlib import Path

# Far more game time than any window lasts, so runs end by the kill and not on their own.
GAME_SECONDS = 3600
# How often the folder is looked at while a run goes; a save's temporary lives for its flush, some ms.
LOOK_INTERVAL = 0.0005
# A progress print that takes longer than this is hung.
PRINT_TIMEOUT = 30
# Failures listed in full at the end; the rest are counted.
FAILURES_SHOWN = 10
NAMES_SHOWN = 4


class Unreadable(Exception):
    """A saved file the game or this tool cannot read."""


@dataclass
class Saved:
    """What the data folder holds after a trial; None where a file is not there (yet)."""
    score: int = None
    coins: int = None
    last_level: int = None


@dataclass
class Run:
    pid: int
    killed: bool
    status: int
    stderr: str
    most_temporaries: list = field(default_factory=list)


def temporaries(folder):
    return sorted(entry.name for entry in os.scandir(folder) if ".tmp-" in entry.name)


def damaged_files(folder):
    return sorted(entry.name for entry in os.scandir(folder) if ".damaged-" in entry.name)


def listed(names):
    """The first few names, enough to see what piles up."""
    shown = ", ".join(names[:NAMES_SHOWN])
    return shown + (", ..." if len(names) > NAMES_SHOWN else "")


def temporary_pid(name):
    """The process id in `<name>.tmp-<pid>-<n>`, or None when the name is not of that form."""
    pid = name.rsplit(".tmp-", 1)[1].split("-", 1)[0]
    return int(pid) if pid.isdigit() else None


def json_int(record, key, where):
    value = record.get(key)
    # bool is an int in Python; a stored true is no count.
    if not isinstance(value, int) or isinstance(value, bool):
        raise Unreadable("%s: \"%s\" is %s, not an integer" % (where, key, json.dumps(value)))
    return value


def read_progress(exe, folder):
    """(score, coins) of the progress file as the game prints it; None when there is no file."""
    path = folder / "PlayerData.dat"
    if not path.exists():
        return None
    try:
        done = subprocess.run([str(exe), "--print-progress", "--data-dir", str(folder)], capture_output=True,
                              text=True, timeout=PRINT_TIMEOUT)
    except subprocess.TimeoutExpired:
        raise Unreadable("--print-progress did not finish within %d s" % PRINT_TIMEOUT)
    if done.returncode != 0:
        raise Unreadable("--print-progress exited %d: %s" % (done.returncode, done.stderr.strip()))
    try:
        record = json.loads(done.stdout)
    except json.JSONDecodeError as e:
        raise Unreadable("--print-progress printed no JSON (%s): %r" % (e, done.stdout[:200]))
    if not isinstance(record, dict):
        raise Unreadable("--print-progress printed %r, not a JSON object" % done.stdout[:200])
    where = "progress file %s" % path
    return json_int(record, "score", where), json_int(record, "coins", where)


def read_last_level(folder):
    """"LastLevel" of prefs.json; None when there is no file or the key is not stored yet."""
    path = folder / "prefs.json"
    try:
        text = path.read_text(encoding="utf-8")
    except FileNotFoundError:
        return None
    except (OSError, UnicodeDecodeError) as e:
        raise Unreadable("%s cannot be read: %s" % (path, e))
    try:
        prefs = json.loads(text)
    except json.JSONDecodeError as e:
        raise Unreadable("%s is not valid JSON: %s" % (path, e))
    if not isinstance(prefs, dict):
        raise Unreadable("%s holds %s, not a JSON object" % (path, type(prefs).__name__))
    return json_int(prefs, "LastLevel", str(path)) if "LastLevel" in prefs else None


def read_saved(exe, folder):
    progress = read_progress(exe, folder)
    score, coins = progress if progress else (None, None)
    return Saved(score=score, coins=coins, last_level=read_last_level(folder))


def compare(before, after):
    """One line per value that went back or vanished since the previous trial."""
    lost = []
    for name, label in (("score", "score"), ("coins", "coins"), ("last_level", "\"LastLevel\"")):
        old, new = getattr(before, name), getattr(after, name)
        if old is None:
            continue
        if new is None:
            lost.append("%s was %d and is gone (its file or key vanished)" % (label, old))
        elif new < old:
            lost.append("%s went back from %d to %d" % (label, old, new))
    return lost


def latest(before, after):
    """The values the next trial is held to: the newest seen, so one loss is counted once, and the old
    one where a value vanished, so it cannot come back lower unnoticed."""
    return Saved(*(old if new is None else new for old, new in ((before.score, after.score), (
        before.coins, after.coins), (before.last_level, after.last_level))))


def run_once(exe, folder, kill_at, game_options):
    """Starts a bot run, looks at the folder until `kill_at` seconds have passed, then kills it."""
    command = [str(exe), "--headless", "--autoplay", "--seconds", str(GAME_SECONDS), "--data-dir", str(folder)]
    command += game_options
    most = []
    with tempfile.TemporaryFile(mode="w+") as stderr:
        process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=stderr)
        killed = False
        try:
            deadline = time.monotonic() + kill_at
            while process.poll() is None and time.monotonic() < deadline:
                seen = temporaries(folder)
                if len(seen) > len(most):
                    most = seen
                time.sleep(LOOK_INTERVAL)
            if process.poll() is None:
                process.kill()
                killed = True
            status = process.wait()
        finally:
            # The tool itself was stopped: the game it started goes with it.
            if process.poll() is None:
                process.kill()
                process.wait()
        stderr.seek(0)
        return Run(pid=process.pid, killed=killed, status=status, stderr=stderr.read().strip(),
                   most_temporaries=most)


@dataclass
class Tally:
    trials: int = 0
    killed: int = 0
    ended: int = 0
    killed_in_save: int = 0
    most_temporaries_running: int = 0
    most_temporaries_after_kill: int = 0
    damaged: set = field(default_factory=set)
    lost: int = 0
    saw_a_save: bool = False
    failures: list = field(default_factory=list)


class Soak:
    def __init__(self, exe, folder, content_dir, seed, window, verbose):
        self.exe = exe
        self.content_options = ["--content-dir", str(content_dir)] if content_dir else []
        self.folder = folder
        self.seed = seed
        self.window = window
        self.verbose = verbose
        self.random = random.Random(seed)
        self.tally = Tally()
        self.first = None
        self.saved = None

    def fail(self, trial, message):
        self.tally.failures.append("trial %d (seed %d): %s" % (trial, self.seed, message))

    def lose(self, trial, message):
        self.tally.lost += 1
        self.fail(trial, message)

    def start(self):
        try:
            self.saved = read_saved(self.exe, self.folder)
        except Unreadable as e:
            self.fail(0, "before the first trial: %s" % e)
            self.saved = Saved()
        self.first = self.saved

    def trial(self, number):
        kill_at = self.random.uniform(0.0, self.window)
        game_seed = self.random.randrange(1, 2**31)
        run = run_once(self.exe, self.folder, kill_at, ["--seed", str(game_seed)] + self.content_options)
        tally = self.tally
        tally.trials += 1
        if run.killed:
            tally.killed += 1
        else:
            tally.ended += 1
            if run.status != 0:
                self.fail(number, "the game exited %d on its own: %s" % (run.status, run.stderr))

        after_kill = temporaries(self.folder)
        if any(temporary_pid(name) == run.pid for name in after_kill):
            tally.killed_in_save += 1
        tally.most_temporaries_running = max(tally.most_temporaries_running, len(run.most_temporaries))
        tally.most_temporaries_after_kill = max(tally.most_temporaries_after_kill, len(after_kill))
        if len(run.most_temporaries) > 1:
            self.fail(number, "%d temporaries at once while the game ran: %s" %
                      (len(run.most_temporaries), listed(run.most_temporaries)))
        if len(after_kill) > 1:
            self.fail(number, "%d temporaries after the kill: %s" % (len(after_kill), listed(after_kill)))

        tally.saw_a_save |= any((self.folder / name).exists() for name in ("PlayerData.dat", "prefs.json"))
        for name in damaged_files(self.folder):
            if name not in tally.damaged:
                tally.damaged.add(name)
                self.fail(number, "a file was moved aside as damaged: %s" % name)

        try:
            saved = read_saved(self.exe, self.folder)
        except Unreadable as e:
            self.fail(number, str(e))
            return
        for line in compare(self.saved, saved):
            self.lose(number, line)
        self.saved = latest(self.saved, saved)
        if self.verbose:
            print("trial %d: %s at %.3f s, score %s, coins %s, LastLevel %s, temporaries %d running, %d after" %
                  (number, "killed" if run.killed else "ended", kill_at, saved.score, saved.coins,
                   saved.last_level, len(run.most_temporaries), len(after_kill)), flush=True)

    def summary(self):
        t = self.tally
        first, last = self.first, self.saved

        def grew(old, new):
            return "%s -> %s" % ("none" if old is None else old, "none" if new is None else new)

        lines = [
            "kill soak: %d trials, seed %d, window %.2f s, data folder %s" % (t.trials, self.seed, self.window,
                                                                               self.folder),
            "  killed %d, ended on their own %d, killed inside a save %d" % (t.killed, t.ended, t.killed_in_save),
            "  damaged files: %d" % len(t.damaged),
            "  progress lost: %d" % t.lost,
            "  most temporaries seen: %d (while running %d, after a kill %d)" %
            (max(t.most_temporaries_running, t.most_temporaries_after_kill), t.most_temporaries_running,
             t.most_temporaries_after_kill),
            "  saved: score %s, coins %s, LastLevel %s" % (grew(first.score, last.score), grew(
                first.coins, last.coins), grew(first.last_level, last.last_level)),
        ]
        return "\n".join(lines)


def positive_int(text):
    value = int(text)
    if value < 1:
        raise argparse.ArgumentTypeError("must be at least 1, not %s" % text)
    return value


def positive_float(text):
    value = float(text)
    if not 0.0 < value < GAME_SECONDS:
        raise argparse.ArgumentTypeError("must be above 0 and below %d, not %s" % (GAME_SECONDS, text))
    return value


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--exe", type=Path, required=True, help="the zentrova executable")
    parser.add_argument("--trials", type=positive_int, default=100, help="how many runs to kill (default 100)")
    parser.add_argument("--seed", type=int, help="the seed of the kill moments (default: from the clock)")
    parser.add_argument("--window", type=positive_float, default=1.5,
                        help="kills fall uniformly between 0 and this many seconds after the start (default 1.5)")
    parser.add_argument("--data-dir", type=Path,
                        help="the data folder, kept afterwards (default: a fresh temporary one, removed when "
                        "every check held)")
    parser.add_argument("--content-dir", type=Path,
                        help="the game's content folder (default: the game's own); a copy keeps a long soak "
                        "apart from content being edited")
    parser.add_argument("--verbose", action="store_true", help="one line per trial")
    args = parser.parse_args(argv[1:])
    if not os.access(args.exe, os.X_OK) or not args.exe.is_file():
        parser.error("--exe %s is not an executable file" % args.exe)
    seed = args.seed if args.seed is not None else time.time_ns() % 2**31

    own_folder = args.data_dir is None
    folder = Path(tempfile.mkdtemp(prefix="killsoak-")) if own_folder else args.data_dir
    try:
        folder.mkdir(parents=True, exist_ok=True)
    except OSError as e:
        parser.error("--data-dir %s cannot be made: %s" % (folder, e))

    soak = Soak(args.exe, folder, args.content_dir, seed, args.window, args.verbose)
    soak.start()
    for number in range(1, args.trials + 1):
        soak.trial(number)
    if not soak.tally.saw_a_save:
        soak.fail(args.trials, "no run saved anything in %d trials; give the runs a longer --window" %
                  args.trials)

    print(soak.summary())
    failures = soak.tally.failures
    if not failures:
        if own_folder:
            shutil.rmtree(folder)
        print("kill soak passed")
        return 0
    print("kill soak FAILED: %d failures" % len(failures))
    for line in failures[:FAILURES_SHOWN]:
        print("  " + line)
    if len(failures) > FAILURES_SHOWN:
        print("  ... and %d more" % (len(failures) - FAILURES_SHOWN))
    print("data folder kept for inspection: %s" % folder)
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
