#!/usr/bin/env python3
"""Start-up phases of the windowed game, as medians over several runs.

Runs the game N times with --log-startup on the display in DISPLAY (use `xvfb-run -a`), each in a
fresh data folder, and prints the median of every phase and every part timed inside it, the peak
memory at each phase and over the run, and the time from exec to the first frame as seen from here
(the game's own clock starts after the dynamic loader has done its work).

    xvfb-run -a -s '-screen 0 1024x1024x24' tools/bench/startup_phases.py build/app/zentrova content
    xvfb-run -a ... tools/bench/startup_phases.py --two-cores build/app/zentrova content --scene Game
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

PHASE = re.compile(r"start-up: (.*?) at (\d+) ms \((\d+) ms(?:: (.*?))?; peak memory (\d+) MiB\)")
PART = re.compile(r"(.*) (\d+) ms")
PEAK = re.compile(r"memory: peak (\d+) MiB")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary")
    parser.add_argument("content")
    parser.add_argument("-n", "--runs", type=int, default=7)
    parser.add_argument("--frames", default="60", help="frames each run draws before it ends")
    parser.add_argument("--two-cores", action="store_true", help="taskset -c 0,1 and LP_NUM_THREADS=2")
    args, game_options = parser.parse_known_args()
    if "DISPLAY" not in os.environ:
        sys.exit("startup_phases.py: no DISPLAY (run it under xvfb-run -a)")

    rows = {}

    def add(key, value):
        rows.setdefault(key, []).append(value)

    env = dict(os.environ)
    prefix = []
    if args.two_cores:
        prefix = ["taskset", "-c", "0,1"]
        env["LP_NUM_THREADS"] = "2"
    for _ in range(args.runs):
        data = tempfile.mkdtemp(prefix="zentrova-startup-")
        command = prefix + [args.binary, "--content-dir", args.content, "--data-dir", data, "--frames", args.frames,
                            "--window", "540x960", "--log-startup"] + game_options
        began = time.monotonic()
        game = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env, text=True)
        for line in game.stderr:
            arrived = time.monotonic()
            if match := PHASE.search(line):
                name, at, took, parts, peak = match.groups()
                add(name + ": took ms", int(took))
                add(name + ": at ms", int(at))
                add(name + ": peak MiB", int(peak))
                for part in parts.split(", ") if parts else []:
                    part_match = PART.fullmatch(part)
                    add(name + ": " + part_match.group(1) + " ms", int(part_match.group(2)))
                if name.startswith("first frame"):
                    add("exec to first frame, seen from outside: ms", round((arrived - began) * 1000))
            elif match := PEAK.search(line):
                add("peak memory over the run: MiB", int(match.group(1)))
        game.wait()
        shutil.rmtree(data, ignore_errors=True)
    load = " ".join(open("/proc/loadavg").read().split()[:3])
    print(f"{' '.join(prefix + [args.binary] + game_options)}: {args.runs} runs, load average after {load}")
    for key, values in rows.items():
        print(f"  {key:62s} {statistics.median(values):6.0f}   ({min(values)} to {max(values)})")


if __name__ == "__main__":
    main()
