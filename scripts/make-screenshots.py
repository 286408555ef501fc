#!/usr/bin/env python3
"""Takes the hangar's and the game flow's screenshots into docs/screenshots/ with the window client.

    python3 scripts/make-screenshots.py BUILD_DIR          # e.g. build-content
    python3 scripts/make-screenshots.py BUILD_DIR flow     # only the game flow's screens

For each aircraft it writes a small scene (the "Game" world of
content/scenes/Game.json with only that aircraft, a camera beside it) to a
temporary folder and runs `windhop --scene-file SCENE --screenshot PNG`, once
standing on its runway or the lake and once in the air (placed at height; the
shot is taken after a fraction of a second, before it has fallen far).

The game flow's screens (start-up, menu, loading, pause) come from one run of
the whole game, `windhop --offscreen --script` (docs/scripts.md), which clicks
its way from the logo into free flight and pauses.
"""
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))

# name, prefab, ground position, camera offset on the ground, camera offset in the air (x, y, z, pitch, yaw)
SHOTS = [
    ("trainer", "trainer.json", (0, 13.33, -470), (9, 2.5, 12, 8, -145), (12, 3, 16, 5, -145)),
    ("aerobatic", "aerobatic.json", (0, 13.28, -470), (7, 2.2, 9, 8, -145), (10, 3, 12, 5, -145)),
    ("bushplane", "bushplane.json", (-1650, 2.5, 250), (11, 3, 14, 8, -145), (14, 4, 18, 5, -145)),
    ("waterbomber", "waterbomber.json", (0, 15.15, -470), (24, 6, 30, 8, -145), (30, 8, 38, 5, -145)),
]


def scene(prefab, pos, cam, air):
    game = json.load(open(os.path.join(ROOT, "content", "scenes", "Game.json")))
    nodes = []
    for n in game["nodes"]:
        if n["name"] in ("Airplanes", "Main Camera", "Game UI"):
            continue
        nodes.append(n)
    x, y, z = pos
    if air:
        y += 140
    cx, cy, cz, pitch, yaw = cam
    nodes.append({"name": "Main Camera", "position": [x + cx, y + cy, z + cz], "rotation": [pitch, yaw, 0],
                  "components": [{"type": "Camera", "fieldOfView": 50, "nearClipPlane": 0.3, "farClipPlane": 7000}]})
    nodes.append({"name": "Airplanes", "children": [
        {"include": os.path.join(ROOT, "content", "aircraft", prefab), "position": [x, y, z]}]})
    # Includes are relative to the scene file: make the world's absolute.
    for n in nodes:
        for c in n.get("children", []):
            if "include" in c and not os.path.isabs(c["include"]):
                c["include"] = os.path.normpath(os.path.join(ROOT, "content", "scenes", c["include"]))
    return {"nodes": nodes}


# One run through the game; each screenshot step writes the frame after it.
FLOW_SCRIPT = """
wait 1
screenshot {out}/flow-startup.png
wait-scene Menu 5
wait 0.3 real
screenshot {out}/flow-menu.png
click text "Free flight"
screenshot {out}/flow-loading.png
wait-scene Game 30
wait 1.5
click "Game UI/HUD/Pause"
wait 0.5 real
screenshot {out}/flow-pause.png
"""


def flow_shots(exe, out, tmp):
    path = os.path.join(tmp, "flow-shots.txt")
    with open(path, "w") as f:
        f.write(FLOW_SCRIPT.format(out=out))
    data = os.path.join(tmp, "data")  # a fresh player: no saved progress of this machine's
    subprocess.run([exe, "--offscreen", "--script", path, "--width", "960", "--height", "540",
                    "--data-dir", data, "--content-dir", os.path.join(ROOT, "content")],
                   check=True, env=dict(os.environ, WINDHOP_NO_AUDIO="1"))
    for name in ("startup", "menu", "loading", "pause"):
        print(os.path.join(out, "flow-%s.png" % name))


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    only_flow = len(sys.argv) > 2 and sys.argv[2] == "flow"
    exe = os.path.join(ROOT, build, "apps", "windhop", "windhop")
    out = os.path.join(ROOT, "docs", "screenshots")
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        flow_shots(exe, out, tmp)
        if only_flow:
            return
        for name, prefab, pos, ground_cam, air_cam in SHOTS:
            for air, cam in ((False, ground_cam), (True, air_cam)):
                path = os.path.join(tmp, "%s_%s.json" % (name, "air" if air else "ground"))
                json.dump(scene(prefab, pos, cam, air), open(path, "w"))
                png = os.path.join(out, "%s_%s.png" % (name, "air" if air else "ground"))
                subprocess.run([exe, "--scene-file", path, "--screenshot", png, "--seconds", "0.3",
                                "--width", "960", "--height", "540", "--content-dir", os.path.join(ROOT, "content")],
                               check=True)
                print(png)


if __name__ == "__main__":
    main()
