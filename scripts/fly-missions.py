#!/usr/bin/env python3
"""Flies every mission file with the bot and writes the results table.

    python3 scripts/fly-missions.py BUILD_DIR [-j JOBS] [--no-write]

For each content/missions/mission/MissionNN.json it runs
BUILD_DIR/apps/windhop/windhop --headless --bot --mission N three times (the
win, the hidden star first and then the win, and the loss the way the mission
is meant to be lost: --bot-goal win|star|lose), in parallel, each from a fresh
data folder, and writes the table (mission, aircraft, kind, what wins, what
loses, the bot's time, the stars it took, the gold paid) into
content/missions/README.md between its two markers. A run that misses its
goal is named on standard error and the script exits with 1 (the table is
still written, the miss shown in it).
"""
import argparse
import concurrent.futures
import glob
import json
import os
import re
import runpy
import subprocess
import sys
import tempfile
import types

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
README = os.path.join(ROOT, "content", "missions", "README.md")
BEGIN = "<!-- bot results: written by scripts/fly-missions.py -->"
END = "<!-- end of bot results -->"
RESULT = re.compile(r"windhop: bot (won|lost) mission (\d+) after ([\d.]+) s of game time: (\d+) stars earned "
                    r"\((\d+) of (\d+) held\), (-?\d+) gold earned")
GOAL = re.compile(r"windhop: bot goal (star|lose): (.*)")


def load_table():
    """scripts/make-missions.py as a namespace: its table, aircraft and prizes."""
    return types.SimpleNamespace(**runpy.run_path(os.path.join(ROOT, "scripts", "make-missions.py")))


def look(node):
    """What a waypoint node is, from the look it includes."""
    for child in node.get("children", []):
        inc = child.get("include", "")
        for word, name in (("Checkpoint", "checkpoint"), ("Ring", "ring"), ("LandingZone", "landing zone"),
                           ("Gate", "gate"), ("DropTarget", "drop target")):
            if word in inc:
                return name
    for c in node.get("components", []):
        if c["type"] == "LandWaypoint":
            return "landing zone"
    return "waypoint"


def plural(n, word):
    return "%d %s%s" % (n, word, "" if n == 1 else "s")


def describe(path):
    """(what wins, what loses) of a mission file, in words."""
    root = json.load(open(path, encoding="utf-8"))["nodes"][0]
    children = {c.get("name"): c for c in root.get("children", [])}
    wins, loses = [], []
    for c in root.get("components", []):
        kind, side = c["type"], c.get("Type")
        if kind == "ConditionWaypoints":
            names = [look(children.get(n, {})) for n in c.get("Waypoints", [])]
            parts, i = [], 0
            while i < len(names):
                j = i
                while j < len(names) and names[j] == names[i]:
                    j += 1
                parts.append(plural(j - i, names[i]) if names[i] != "landing zone" else "the landing zone")
                i = j
            text = ", then ".join(parts)
        elif kind == "TimeCondition":
            text = "%s s after the %s" % (c.get("_timeLimitInSeconds", 60), (c.get("_startTrigger") or "start").lower())
            if side == "WIN":
                text = "surviving " + text
        elif kind == "ConditionCrash":
            text = "a crash"
        elif kind == "DropCargoCondition":
            text = "%s drops %s" % (c.get("_targetAmount", 1), "on target" if side == "WIN" else "missed")
        else:
            text = kind
        if side == "WIN":
            wins.append(text)
        elif side == "LOSE":
            loses.append(text)
    return " and ".join(wins) or "?", ", or ".join(loses) or "?"


def fly(binary, n, goal):
    """The run's (result match or None, goal line or '', return code, output tail)."""
    with tempfile.TemporaryDirectory() as data:
        p = subprocess.run([binary, "--headless", "--bot", "--mission", str(n), "--bot-goal", goal, "--data-dir", data],
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                           env=dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="offscreen"))
    m = RESULT.search(p.stdout)
    g = GOAL.search(p.stdout)
    return m, g.group(2) if g else "", p.returncode, (p.stdout + p.stderr)[-600:]


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("build_dir")
    ap.add_argument("-j", "--jobs", type=int, default=max(1, (os.cpu_count() or 2) // 2))
    ap.add_argument("--no-write", action="store_true", help="print the table, leave README.md as it is")
    args = ap.parse_args()
    binary = os.path.join(args.build_dir, "apps", "windhop", "windhop")
    if not os.access(binary, os.X_OK):
        sys.exit("fly-missions.py: no windhop at %s (build it first)" % binary)
    table = load_table()
    files = sorted(glob.glob(os.path.join(ROOT, "content", "missions", "mission", "Mission[0-9][0-9].json")))
    numbers = [int(re.search(r"Mission(\d\d)\.json$", f).group(1)) for f in files]
    goals = ("win", "star", "lose")
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        runs = {(n, g): pool.submit(fly, binary, n, g) for n in numbers for g in goals}
        results = {k: f.result() for k, f in runs.items()}

    failed = False
    rows = ["| mission | aircraft | kind | what wins | what loses | bot time (win / star / lose) | stars taken | gold paid |",
            "|---|---|---|---|---|---|---|---|"]
    for n, path in zip(numbers, files):
        title, kind = table.MISSIONS[n - 1][:2]
        wins, loses = describe(path)
        times, notes = [], []
        for g, want, expected_rc in (("win", "won", 0), ("star", "won", 0), ("lose", "lost", 1)):
            m, goal_line, rc, tail = results[(n, g)]
            ok = m is not None and m.group(1) == want and rc == expected_rc
            if g == "lose":
                ok = ok and goal_line.endswith("as meant")
            times.append("%.0f s" % float(m.group(3)) if m else "-")
            if not ok:
                failed = True
                notes.append("%s missed" % g)
                print("fly-missions.py: mission %d, bot goal %s: %s\n%s" % (n, g, goal_line or "no result", tail),
                      file=sys.stderr)
        win = results[(n, "win")][0]
        star = results[(n, "star")][0]
        # The star run's figures when it won; else the win run's (a star run lost pays nothing).
        best = star if star and star.group(1) == "won" else (win if win and win.group(1) == "won" else None)
        stars = int(best.group(4)) if best else 0
        gold = int(best.group(7)) if best else 0
        rows.append("| %d %s | %s | %s | %s | %s | %s | %d of 3 | %d |" % (
            n, title, table.AIRCRAFT[(n - 1) // 10], kind, wins, loses,
            " / ".join(times) + ("" if not notes else " (%s)" % ", ".join(notes)), stars, gold))
    text = "\n".join(rows) + "\n"
    if args.no_write:
        print(text, end="")
    else:
        readme = open(README, encoding="utf-8").read()
        block = BEGIN + "\n\n" + text + "\n" + END
        if BEGIN in readme and END in readme:
            readme = readme[:readme.index(BEGIN)] + block + readme[readme.index(END) + len(END):]
        else:
            readme = readme.rstrip("\n") + "\n\n## The bot's results\n\n" + block + "\n"
        with open(README, "w", encoding="utf-8") as f:
            f.write(readme)
        print(text, end="")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
