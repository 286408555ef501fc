#!/usr/bin/env python3
"""Makes every picture in docs/ with the window client (offscreen, no display needed).

    python3 scripts/make-screenshots.py [BUILD_DIR [flow|guns|look]]    # default build/release (./run.sh builds it)

Scene pictures (docs/screenshots/):
  controls.png        the "Game" scene as free flight starts: the trainer on runway 36
                      behind the chase camera, with the control overlay (docs/controls.md)
  demo.png            the "Demo" scene (docs/client.md)
  widget-gallery.png  the "WidgetGallery" scene, one panel per widget (docs/client.md, docs/ui.md)

Hangar pictures (docs/screenshots/<aircraft>_ground.png and _air.png,
content/aircraft/README.md): for each aircraft a small scene (the "Game" world
of content/scenes/Game.json with only that aircraft, a camera beside it) is
written to a temporary folder and shot standing on its runway, the lake or the
apron, and in the air (placed at height; the shot is taken after a fraction of
a second, before it has fallen far; the helicopter 8 m over the apron, as in a
hover, seen from below).

Smoke picture (docs/screenshots/aerobatic_smoke.png): the same kind of scene with
the aerobatic released high above the runway, nose down, with its smoke on
(the trails channel is on from the start), shot from the side after a few
seconds of its dive and pull-out, its trail behind it.

Gun pictures (docs/screenshots/gun_tracers.png and gun_explosion.png): the
gunnery range of tests/flight/data/scenes/gunnery.json, where the gunship on
its apron fires at a wall: once from behind the aircraft with a tracer in the
air, once from beside the wall with shells bursting on it. With the argument
"guns" after BUILD_DIR only these are made.

Game flow pictures (docs/screenshots/flow-{startup,menu,loading,pause}.png,
docs/scripts.md): one run of the whole game, `windhop --offscreen --script`,
which clicks its way from the logo into free flight and pauses. With the
argument "flow" after BUILD_DIR only these are made.

Look pictures (docs/screenshots/look_*.png): with the argument "look" after
BUILD_DIR, the hangar pictures again, each beside its picture from before the
display models (read from git), a contact sheet of the five aircraft, the
water bomber's vapour at altitude, the trainer's shadow on the runway (see LOOK_SHOTS), and the smoke picture again.

Every run uses a throw-away --data-dir, so no saved game is touched. A picture
in docs/ that this script does not make does not belong there.
"""
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))

# name, prefab, ground position, camera offset on the ground, camera offset in the air (x, y, z, pitch, yaw),
# m above the ground for the picture in the air (the helicopter's is a hover over the apron)
SHOTS = [
    ("trainer", "trainer.json", (0, 13.33, -470), (9, 2.5, 12, 8, -145), (12, 3, 16, 5, -145), 140),
    ("aerobatic", "aerobatic.json", (0, 13.28, -470), (7, 2.2, 9, 8, -145), (10, 3, 12, 5, -145), 140),
    ("bushplane", "bushplane.json", (-1650, 2.5, 250), (11, 3, 14, 8, -145), (14, 4, 18, 5, -145), 140),
    ("waterbomber", "waterbomber.json", (0, 15.15, -470), (24, 6, 30, 8, -145), (30, 8, 38, 5, -145), 140),
    ("helicopter", "helicopter.json", (110, 13.0, -150), (9, 2.5, 11, 8, -140), (10, -6, 13, -18, -140), 8),
]


# The smoke picture: aircraft, release point, attitude (pitch, yaw, roll), camera (x, y, z, pitch, yaw), seconds.
SMOKE_SHOT = ("aerobatic.json", (0, 320, -470), (20, 0, 0), (-110, -50, 40, 5, 90), 4)


def scene(prefab, pos, cam, air, attitude=(0, 0, 0), components=()):
    """`air`: m to lift the aircraft above `pos` (0 on the ground); `components` set fields of the prefab's root."""
    game = json.load(open(os.path.join(ROOT, "content", "scenes", "Game.json")))
    nodes = []
    for n in game["nodes"]:
        # The portrait has its own camera and aircraft, and no control overlay or game screens.
        if n.get("name") in ("Airplanes", "Main Camera", "Flight Controls", "Game UI"):
            continue
        nodes.append(n)
    x, y, z = pos
    y += air
    cx, cy, cz, pitch, yaw = cam
    nodes.append({"name": "Main Camera", "position": [x + cx, y + cy, z + cz], "rotation": [pitch, yaw, 0],
                  "components": [{"type": "Camera", "fieldOfView": 50, "nearClipPlane": 0.3, "farClipPlane": 7000}]})
    nodes.append({"name": "Airplanes", "children": [
        {"include": os.path.join(ROOT, "content", "aircraft", prefab), "position": [x, y, z],
         "rotation": list(attitude), "tag": "Player", "components": list(components)}]})
    # Includes are relative to the scene file: make the world's absolute.
    for n in nodes:
        for c in [n] + n.get("children", []):
            if "include" in c and not os.path.isabs(c["include"]):
                c["include"] = os.path.normpath(os.path.join(ROOT, "content", "scenes", c["include"]))
    return {"nodes": nodes}


# picture, scene name, seconds run before the shot
SCENE_SHOTS = [
    ("controls.png", "Game", 2),
    ("demo.png", "Demo", 3),
    ("widget-gallery.png", "WidgetGallery", 1),
]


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


# The gun pictures: picture, camera (x, y, z, pitch, yaw) or None for the scene's own, seconds.
# The clock is fixed, so the seconds pick a frame with a tracer in flight (8 shots a second at 300 m/s).
GUN_SHOTS = [
    ("gun_tracers.png", None, 0.55),
    ("gun_explosion.png", (-18, 5, 20, 4, 36), 1.4),
]


def gunnery_scene(cam):
    folder = os.path.join(ROOT, "tests", "flight", "data", "scenes")
    scene = json.load(open(os.path.join(folder, "gunnery.json")))
    for n in scene["nodes"]:
        if "include" in n:
            n["include"] = os.path.normpath(os.path.join(folder, n["include"]))
        if cam and n.get("name") == "Main Camera":
            x, y, z, pitch, yaw = cam
            n["position"], n["rotation"] = [x, y, z], [pitch, yaw, 0]
    return scene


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


# The look pictures (group "look"): docs/screenshots/look_<aircraft>.png puts the hangar pictures of
# BEFORE_LOOK (primitive models, left) beside the ones made now (the generated display models, right),
# on the ground above and in the air below; look_contact_sheet.png has the five aircraft; look_vapour.png
# the water bomber's wing-tip vapour at altitude; look_shadow.png the trainer's shadow on the runway.
BEFORE_LOOK = "d6ca1ee"
# name, prefab, position, attitude (pitch, yaw, roll), camera (x, y, z, pitch, yaw) relative to the position,
# seconds, components set on the root (the vapour shot: full throttle from the start, the game's vapour
# generator; it dives from 600 m, seen from the side).
LOOK_SHOTS = [
    ("look_vapour.png", "waterbomber.json", (0, 600, -470), (30, 0, 0), (-130, -50, 10, -6, 80), 3,
     [{"type": "GAircraft", "inputThrottleSource": "user", "inputThrottle_output": 1.0}, {"type": "VaporGenerator"}]),
    ("look_shadow.png", "trainer.json", (0, 13.33, -470), (0, 0, 0), (-7, 9, 11, 38, 150), 0.3, None),
]


def look_shots(exe, out, tmp, shoot):
    import pngsheet
    before = {}
    for name, prefab, pos, ground_cam, air_cam, lift in SHOTS:
        for air, cam in ((0, ground_cam), (lift, air_cam)):
            kind = "air" if air else "ground"
            png = "%s_%s.png" % (name, kind)
            old = os.path.join(tmp, "before_" + png)
            with open(old, "wb") as f:
                f.write(subprocess.run(["git", "-C", ROOT, "show", "%s:docs/screenshots/%s" % (BEFORE_LOOK, png)],
                                       check=True, capture_output=True).stdout)
            before[(name, kind)] = old
            path = os.path.join(tmp, "%s_%s.json" % (name, kind))
            json.dump(scene(prefab, pos, cam, air), open(path, "w"))
            shoot(os.path.join(out, png), 0.3, ["--scene-file", path], (960, 540))
        pictures = [pngsheet.half(pngsheet.read(p)) for p in (
            before[(name, "ground")], os.path.join(out, name + "_ground.png"),
            before[(name, "air")], os.path.join(out, name + "_air.png"))]
        pngsheet.write(os.path.join(out, "look_%s.png" % name), *pngsheet.grid(pictures, 2))
        print(os.path.join(out, "look_%s.png" % name))
    sheet = [pngsheet.half(pngsheet.read(os.path.join(out, "%s_%s.png" % (shot[0], kind))))
             for shot in SHOTS for kind in ("ground", "air")]
    pngsheet.write(os.path.join(out, "look_contact_sheet.png"), *pngsheet.grid(sheet, 4))
    print(os.path.join(out, "look_contact_sheet.png"))
    for png, prefab, pos, attitude, cam, seconds, components in LOOK_SHOTS:
        path = os.path.join(tmp, png.replace(".png", ".json"))
        json.dump(scene(prefab, pos, cam, 0, attitude, components or ()), open(path, "w"))
        shoot(os.path.join(out, png), seconds, ["--scene-file", path], (960, 540))


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join("build", "release")
    only = sys.argv[2] if len(sys.argv) > 2 else None
    exe = os.path.join(ROOT, build, "apps", "windhop", "windhop")
    if not os.access(exe, os.X_OK):
        sys.exit("make-screenshots: no windhop binary at %s (run ./run.sh once, or name the build folder)" % exe)
    out = os.path.join(ROOT, "docs", "screenshots")
    os.makedirs(out, exist_ok=True)
    content = os.path.join(ROOT, "content")
    with tempfile.TemporaryDirectory() as tmp:
        def shoot(png, seconds, scene_args, size):
            subprocess.run([exe, *scene_args, "--screenshot", png, "--seconds", str(seconds),
                            "--width", str(size[0]), "--height", str(size[1]), "--content-dir", content,
                            "--data-dir", os.path.join(tmp, "data")], check=True)
            print(png)

        def gun_shots():
            for png, cam, seconds in GUN_SHOTS:
                path = os.path.join(tmp, png.replace(".png", ".json"))
                json.dump(gunnery_scene(cam), open(path, "w"))
                shoot(os.path.join(out, png), seconds, ["--scene-file", path], (960, 540))

        if only == "guns":
            gun_shots()
            return
        def smoke_shot():
            prefab, pos, attitude, cam, seconds = SMOKE_SHOT
            path = os.path.join(tmp, "aerobatic_smoke.json")
            json.dump(scene(prefab, pos, cam, 0, attitude), open(path, "w"))
            shoot(os.path.join(out, "aerobatic_smoke.png"), seconds, ["--scene-file", path], (960, 540))

        if only == "look":
            look_shots(exe, out, tmp, shoot)
            smoke_shot()
            return
        flow_shots(exe, out, tmp)
        if only == "flow":
            return
        gun_shots()
        for png, scene_name, seconds in SCENE_SHOTS:
            shoot(os.path.join(out, png), seconds, ["--scene", scene_name], (1280, 720))
        look_shots(exe, out, tmp, shoot)  # the hangar pictures among them
        smoke_shot()


if __name__ == "__main__":
    main()
