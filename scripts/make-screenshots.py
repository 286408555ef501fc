#!/usr/bin/env python3
"""Makes every picture in docs/ with the window client (offscreen, no display needed).

    python3 scripts/make-screenshots.py [BUILD_DIR [flow|guns|missions|channel|sound|hud|menus|ads|look]]    # default build/release (./run.sh builds it)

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
the aerobatic released 1200 m up south of the airfield, nose down 85 degrees at
full throttle, with its smoke on (the trails channel is on from the start) and
its elevator held in a gentle pull: it comes out of the dive and goes on over
the top into a full loop; the picture is taken from the side as the loop
closes, the trail drawing the loop.

Gun pictures (docs/screenshots/gun_tracers.png, gun_explosion.png and
gun_impact.png): the gunnery range of tests/flight/data/scenes/gunnery.json,
where the gunship on its apron fires at a wall: once from behind the aircraft
with a tracer in the air, once from beside the wall with shells bursting on
it, and once from nearer the wall just as a shell strikes, its tracer drawn
up to the impact point. With the argument
"guns" after BUILD_DIR only these are made.

Channel pictures (docs/screenshots/channel-{privacy,quit,privacy-portrait,buttons}.png,
docs/channel-protocol.md): the game's own privacy consent screen and quit
dialog, asked for by a run that names a channel host that has gone at once
(standard input empty), in a landscape and in an upright window; and the
menu's channel buttons, from a run against a loopback host (here, on a free
port of 127.0.0.1) whose settings ask for all four. With the argument
"channel" after BUILD_DIR only these are made.

Game flow pictures (docs/screenshots/flow-{startup,menu,loading,pause}.png,
docs/scripts.md): one run of the whole game, `windhop --offscreen --script`,
which clicks its way from the logo into free flight and pauses. With the
argument "flow" after BUILD_DIR only these are made.

Mission pictures (docs/screenshots/mission-{ring,landing-zone,result,tutorial}.png,
missions/bot/README.md): the first ring of a course ahead of the trainer, with
its beacon; the landing zone on the grass strip seen on the approach; the win
screen of a real win, the bot flying mission 11 (its gold as the count-up ends); the first page of the
tutorial over the runway. With the argument "missions" after BUILD_DIR only
these are made.

World pictures (docs/screenshots/world-{valley-bridge,lighthouse,radio-mast}.png,
content/README.md): the eastern valley's floor with its bridge, the lighthouse
on its headland and the radio mast on its summit, each from nearby. With the
argument "world" after BUILD_DIR only these are made.

Sound and achievements pictures (docs/screenshots/settings-menu.png,
settings-game.png, achievements.png): the menu's settings panel, the
in-flight settings screen behind the pause screen, and the achievements panel
of a player who has claimed two achievements and earned two more (written into
the throw-away data directory's key-value store first). With the argument
"sound" after BUILD_DIR only these are made.

In-flight screen pictures (docs/screenshots/hud-*.png, docs/hud.md): the
"Game" scene's free flight in the trainer on runway 36 with the instruments,
the radar and the controls, in landscape (1280x720) and portrait (720x1280),
in the chase view and the cockpit view (the C key twice), and the real ring
course (fixture mission 1, entered as from the menu) with its first ring ahead
and on the radar. A player past the first-flight tutorial. With the argument
"hud" after BUILD_DIR only these are made.

Menu pictures (docs/screenshots/hangar_<aircraft>.png, mission_cards.png,
mission_info.png, mission_info_locked.png, content/missions/README.md): one
run of the menu, `windhop --offscreen --script`: the hangar on each aircraft
with its mission cards (aircraft 1..4 not yet bought: buy button and price),
the aerobatic's cards after buying it with the debug key's gold, its first
mission's information screen, and the bush plane's first (not yet bought:
buy instead of play). With the argument "menus" after BUILD_DIR only these
are made.

Ad pictures (docs/screenshots/ads-{banner,rewarded-video,interstitial}.png,
docs/ads.md): the game against the local ad server (windhop-adserver, started
here on a free port of 127.0.0.1 with answers and promotion pictures made in
a temporary folder). The first launch shows the menu's cross-promotion banner
and, after a click on the free-gold button, the desktop's stand-in for a
rewarded video; the second launch (the same player) shows the in-house launch
interstitial. With the argument "ads" after BUILD_DIR only these are made.

Look pictures (docs/screenshots/look_*.png): with the argument "look" after
BUILD_DIR, the hangar pictures again, each beside its picture from before the
display models (read from git), a contact sheet of the five aircraft, the
water bomber's vapour at altitude, the trainer's shadow on the runway (see LOOK_SHOTS), and the smoke picture again.

Every run uses a throw-away --data-dir, so no saved game is touched. A picture
in docs/ that this script does not make does not belong there.
"""
import json
import os
import sqlite3

import struct
import subprocess
import sys
import tempfile
import zlib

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


# The smoke picture: aircraft, release point, attitude (pitch, yaw, roll), camera (x, y, z, pitch, yaw),
# seconds, components set on the root: full throttle and the elevator held at 0.62 (a gentle pull) from
# the release, which pulls the dive out and carries on over the top into a loop that closes after about
# 21 s (windhop-lab fly content/aircraft/aerobatic.json --speed 0 --pitch -85 --altitude 1200
# --throttle 1 --elevator 0.62 shows the same path); the trail keeps the last 18 s.
SMOKE_SHOT = ("aerobatic.json", (0, 1200, -1300), (85, 0, 0), (-620, -40, 240, 0, 90), 22,
              [{"type": "GAircraft", "inputThrottleSource": "user", "inputThrottle_output": 1.0,
                "inputElevatorSource": "user", "inputElevator_output": 0.62}])


def scene(prefab, pos, cam, air, attitude=(0, 0, 0), components=()):
    """`air`: m to lift the aircraft above `pos` (0 on the ground); `components` set fields of the prefab's root."""
    game = json.load(open(os.path.join(ROOT, "content", "scenes", "Game.json")))
    nodes = []
    for n in game["nodes"]:
        # The portrait has its own camera and aircraft, and no control overlay or game screens.
        if n.get("name") in ("Airplanes", "Flight Controls", "Game UI", "HUD Screen", "Mission Manager") or "cameras/GameCameras.json" in n.get("include", ""):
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


def absolute_includes(nodes, folder):
    """Makes every include below `nodes` absolute, from the file's `folder`."""
    for n in nodes:
        if "include" in n and not os.path.isabs(n["include"]):
            n["include"] = os.path.normpath(os.path.join(folder, n["include"]))
        absolute_includes(n.get("children", []), folder)
    return nodes


def inlined(file, change):
    """The first root of a content file, its includes absolute, after `change(root)`."""
    root = json.load(open(file))["nodes"][0]
    absolute_includes([root], os.path.dirname(file))
    change(root)
    return root


def child(node, name):
    return next(c for c in node["children"] if c.get("name") == name)


def component(node, kind):
    return next(c for c in node["components"] if c["type"] == kind)


def game_with(screens=lambda r: None, tutorial=lambda r: None):
    """The "Game" scene with its mission screens and tutorial changed for a picture."""
    scenes = os.path.join(ROOT, "content", "scenes")
    game = json.load(open(os.path.join(scenes, "Game.json")))
    absolute_includes(game["nodes"], scenes)
    ui = next(n for n in game["nodes"] if n.get("name") == "Game UI")
    for i, c in enumerate(ui["children"]):
        if c.get("include", "").endswith("MissionScreens.json"):
            ui["children"][i] = inlined(c["include"], screens)
        elif c.get("include", "").endswith("Tutorial.json"):
            ui["children"][i] = inlined(c["include"], tutorial)
    return game


def world_with(extra, camera):
    """The Game world without aircraft, controls or screens, with `extra` nodes and a camera (x, y, z, pitch, yaw)."""
    scenes = os.path.join(ROOT, "content", "scenes")
    game = json.load(open(os.path.join(scenes, "Game.json")))
    nodes = [n for n in game["nodes"] if n.get("name") not in ("Airplanes", "Main Camera", "Flight Controls", "Game UI")]
    absolute_includes(nodes, scenes)
    x, y, z, pitch, yaw = camera
    nodes.append({"name": "Main Camera", "position": [x, y, z], "rotation": [pitch, yaw, 0],
                  "components": [{"type": "Camera", "fieldOfView": 55, "nearClipPlane": 0.3, "farClipPlane": 7000}]})
    return {"nodes": nodes + absolute_includes(extra, os.path.join(ROOT, "content", "missions"))}


def show_tutorial(root):
    component(root, "CanvasGroup").update(alpha=1, interactable=True, blocksRaycasts=True)


# picture, scene, seconds run before the shot
MISSION_SHOTS = [
    ("mission-ring.png", lambda: world_with([
        {"name": "Ring 1", "position": [0, 80, 1000], "children": [{"include": "Ring.json"}]},
        {"name": "Airplanes", "children": [{"include": os.path.join(ROOT, "content", "aircraft", "trainer.json"),
                                            "position": [-6, 76, 880], "rotation": [0, 2, 0]}]}],
        (-14, 79, 862, 0, 4)), 0.2),
    ("mission-landing-zone.png", lambda: world_with([
        {"name": "Landing zone", "position": [1500, 28, 1000], "children": [{"include": "LandingZone.json"}]}],
        (1500, 70, 690, 8, 0)), 0.2),
    ("mission-tutorial.png", lambda: game_with(tutorial=show_tutorial), 1.0),
]


def crate(position, hanging):
    """The cargo crate switched on at `position`; on its joint (held where it is) or free and falling."""
    root = inlined(os.path.join(ROOT, "content", "missions", "Crate.json"), lambda r: None)
    root["active"] = True
    root["position"] = list(position)
    if not hanging:
        root["components"] = [c for c in root["components"] if c["type"] != "FixedJoint"]
        root["components"][0]["isKinematic"] = False
    return root


# The cargo pictures (group "cargo"): the crate under the trainer, and a crate falling onto the drop target.
CARGO_SHOTS = [
    ("cargo-hanging.png", lambda: world_with([
        {"name": "Airplanes", "children": [{"include": os.path.join(ROOT, "content", "aircraft", "trainer.json"),
                                            "position": [0, 60, 180], "rotation": [0, 0, 0]}]},
        crate((0, 58.7, 180), True)],
        (-9, 59, 170, 2, 40)), 0.1),
    ("cargo-falling.png", lambda: world_with([
        {"name": "Target 1", "position": [0, 12.1, 200], "children": [{"include": "DropTarget.json"}]},
        crate((2, 26, 196), False)],
        (-16, 30, 172, 12, 36)), 0.3),
]


def fire_site(n, x, z, burning=True):
    """Fire n's look (content/missions/Fire.json) on the ground at (x, z), or what it leaves once out."""
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    from missions import kit
    trigger, out = kit.fire(n, (x, kit.ground_height(x, z), z), 0, content="")
    # A picture's fire burns on whatever falls into it.
    trigger["components"] = [c for c in trigger["components"] if c["type"] != "CargoTrigger"]
    if burning:
        return [trigger]
    trigger["active"] = False
    out["components"] = []  # shown as it is once the fire is out
    for c in out["children"]:
        c["active"] = True
    return [trigger, out]


def water_drop(position):
    """One water drop (content/missions/WaterGun.json's template) switched on at `position`, falling."""
    gun = json.load(open(os.path.join(ROOT, "content", "missions", "WaterGun.json")))["nodes"][0]
    drop = child(gun, "Water drop")
    drop["active"] = True
    drop["position"] = list(position)
    return drop


FOREST_FIRE = (-1040, 660)  # m: the first fire of mission 31, at the forest's edge east of the lake


def bomber_over(x, y, z, yaw):
    return {"name": "Airplanes", "children": [{"include": os.path.join(ROOT, "content", "aircraft", "waterbomber.json"),
                                               "position": [x, y, z], "rotation": [0, yaw, 0],
                                               "components": [{"type": "Rigidbody", "isKinematic": True}]}]}


def fire_close():
    x, z = FOREST_FIRE
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    from missions import kit
    g = kit.ground_height(x, z)
    return world_with(fire_site(1, x, z) + [bomber_over(x + 25, g + 48, z, 90),
                                            water_drop((x + 2, g + 36, z)), water_drop((x + 9, g + 44, z)),
                                            water_drop((x + 16, g + 52, z))],
                      (x - 60, g + 28, z - 62, 6, 44))


# The fire pictures (group "fire"): a forest fire seen from 2.5 km, the water bomber's drop hitting
# it, and the steam and charred ground a fire leaves once out.
FIRE_SHOTS = [
    ("fire-distance.png", lambda: world_with(fire_site(1, *FOREST_FIRE) + fire_site(2, -1000, 1540),
                                             (-2740, 190, -1040, 3, 42)), 12),
    ("fire-drop.png", fire_close, 1.2),
    ("fire-out.png", lambda: world_with(fire_site(1, *FOREST_FIRE, burning=False),
                                        (FOREST_FIRE[0] - 80, 75, FOREST_FIRE[1] - 80, 12, 45)), 4),
]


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


# The game's own channel dialogs: a run that names a channel host (one that is
# gone at once: standard input is empty) asks for privacy consent first.
CHANNEL_SCRIPT = """
wait 1 real
screenshot {out}/channel-privacy.png
click "ChannelDialogs/Canvas/Privacy/Box/Exit"
wait 0.3 real
screenshot {out}/channel-quit.png
click "ChannelDialogs/Canvas/Quit dialog/Box/No"
click "ChannelDialogs/Canvas/Privacy/Box/Agree"
"""


# The same consent screen on an upright (phone-shaped) window.
CHANNEL_PORTRAIT_SCRIPT = """
wait 1 real
screenshot {out}/channel-privacy-portrait.png
click "ChannelDialogs/Canvas/Privacy/Box/Agree"
"""

# The menu with a channel host that asks for every channel button (privacy
# policy, more games, the support e-mail, log-out), from a player who agreed.
CHANNEL_BUTTONS_SCRIPT = """
wait-scene Menu 10
wait 1 real
screenshot {out}/channel-buttons.png
"""
CHANNEL_SETTINGS = {"channelName": "test", "platform": "Android", "ysclBtn": True, "moreGames": True,
                    "showMail": True, "mail": "help@windhop.example", "showLogout": True}


def loopback_host(settings):
    """A channel host on a free port of 127.0.0.1, as the tests' loopback host: it
    answers the game's request for the channel's settings with `settings`."""
    import socket
    import threading
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)

    def serve():
        conn, _ = listener.accept()
        with conn, conn.makefile("rwb") as f:
            for line in f:
                try:
                    call = json.loads(line).get("call")
                except ValueError:
                    continue
                if call == "onChannelInfo":
                    f.write((json.dumps({"answer": "callChannel", "settings": settings}) + "\n").encode())
                    f.flush()

    threading.Thread(target=serve, daemon=True).start()
    return listener


def channel_shots(exe, out, tmp):
    def run(script, size, host_args, data, stdin=subprocess.DEVNULL):
        path = os.path.join(tmp, "channel-shots.txt")
        with open(path, "w") as f:
            f.write(script.format(out=out))
        subprocess.run([exe, "--offscreen", "--script", path, "--width", str(size[0]), "--height", str(size[1]),
                        *host_args, "--data-dir", os.path.join(tmp, data),
                        "--content-dir", os.path.join(ROOT, "content")],
                       check=True, stdin=stdin, stdout=subprocess.DEVNULL, env=dict(os.environ, WINDHOP_NO_AUDIO="1"))

    run(CHANNEL_SCRIPT, (960, 540), ["--channel-host", "stdio"], "channel-data")
    run(CHANNEL_PORTRAIT_SCRIPT, (540, 960), ["--channel-host", "stdio"], "channel-portrait-data")
    seed_prefs(os.path.join(tmp, "channel-buttons-data"), {"Agree to the privacy policy": "Agreed"})
    host = loopback_host(CHANNEL_SETTINGS)
    run(CHANNEL_BUTTONS_SCRIPT, (1280, 720), ["--channel-host", "tcp:%d" % host.getsockname()[1]],
        "channel-buttons-data")
    host.close()
    for name in ("privacy", "quit", "privacy-portrait", "buttons"):
        print(os.path.join(out, "channel-%s.png" % name))

# One run of the menu; names as in the docstring. The hangar opens on the trainer and
# pages through the others to the trainer again.
HANGAR_PICTURES = ["hangar_trainer", "hangar_aerobatic", "hangar_bushplane", "hangar_waterbomber", "hangar_helicopter"]
MENU_SCRIPT = "wait-scene Menu 5\nwait 0.2 real\n" + "".join(
    "wait 0.3 real\nscreenshot {out}/%s.png\nclick Canvas/Main/Next\n" % name for name in HANGAR_PICTURES) + """
click Canvas/Main/Next
key tap f8
click Canvas/Main/Buy
wait 0.3 real
screenshot {out}/mission_cards.png
click "Canvas/Main/Missions/Card 1"
wait 0.3 real
screenshot {out}/mission_info.png
click "Canvas/Mission info/Panel/Close"
click Canvas/Main/Next
click "Canvas/Main/Missions/Card 1"
wait 0.3 real
screenshot {out}/mission_info_locked.png
"""
MENU_PICTURES = HANGAR_PICTURES + ["mission_cards", "mission_info", "mission_info_locked"]


def menu_shots(exe, out, tmp):
    path = os.path.join(tmp, "menu-shots.txt")
    with open(path, "w") as f:
        f.write(MENU_SCRIPT.format(out=out))
    subprocess.run([exe, "--offscreen", "--script", path, "--width", "1280", "--height", "720",
                    "--data-dir", os.path.join(tmp, "menu-data"), "--content-dir", os.path.join(ROOT, "content")],
                   check=True, env=dict(os.environ, WINDHOP_NO_AUDIO="1"))
    for name in MENU_PICTURES:
        print(os.path.join(out, name + ".png"))


# The gun pictures: picture, camera (x, y, z, pitch, yaw) or None for the scene's own, seconds.
# The clock is fixed, so the seconds pick a frame with a tracer in flight (8 shots a second at 300 m/s).
GUN_SHOTS = [
    ("gun_tracers.png", None, 0.55),
    ("gun_explosion.png", (-18, 5, 20, 4, 36), 1.4),
    # Just after a shell's impact (a shot leaves every 0.125 s and strikes 0.1 s later):
    # its tracer runs into the wall where its explosion begins.
    ("gun_impact.png", (-22, 4, 28, 4, 62), 0.68),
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


SOUND_SCRIPT = """
wait-scene Menu 5
wait 0.3 real
click "Canvas/Main/Settings"
wait 0.3 real
screenshot {out}/settings-menu.png
click "Canvas/Menu settings/Settings panel/Frame/Back"
click "Canvas/Main/Achievements button"
wait 0.5 real
screenshot {out}/achievements.png
click "Canvas/Achievements corner/Achievements panel/Frame/Back"
click text "Free flight"
wait-scene Game 30
wait 1.5
click "Game UI/HUD/Pause"
click "Game UI/Pause screen/Settings"
wait 0.5 real
screenshot {out}/settings-game.png
"""

# Stored achievement states of the player in the achievements picture (index: state).
SOUND_ACHIEVEMENTS = {"First Flight Won": 2, "Mission Accomplished": 2, "New Wings": 1, "Speed Demon": 1}


def sound_shots(exe, out, tmp):
    data = os.path.join(tmp, "sound-data")
    seed_prefs(data, {"Achievement" + name: state for name, state in SOUND_ACHIEVEMENTS.items()})
    path = os.path.join(tmp, "sound-shots.txt")
    with open(path, "w") as f:
        f.write(SOUND_SCRIPT.format(out=out))
    subprocess.run([exe, "--offscreen", "--script", path, "--width", "1280", "--height", "720",
                    "--data-dir", data, "--content-dir", os.path.join(ROOT, "content")],
                   check=True, env=dict(os.environ, WINDHOP_NO_AUDIO="1"))
    for name in ("settings-menu", "achievements", "settings-game"):
        print(os.path.join(out, name + ".png"))

# picture, window size, views to cycle through (0 chase, 2 cockpit), with the course mark
HUD_SHOTS = [
    ("hud-landscape-chase.png", (1280, 720), 0, False),
    ("hud-landscape-cockpit.png", (1280, 720), 2, False),
    ("hud-portrait-chase.png", (720, 1280), 0, False),
    ("hud-portrait-cockpit.png", (720, 1280), 2, False),
    ("hud-course-landscape.png", (1280, 720), 0, True),
    ("hud-course-portrait.png", (720, 1280), 0, True),
]


def game_scene(mark):
    """The Game scene with its includes made absolute; `mark` adds a checkpoint on the radar."""
    folder = os.path.join(ROOT, "content", "scenes")
    game = json.load(open(os.path.join(folder, "Game.json")))

    def absolute(n):
        if "include" in n and not os.path.isabs(n["include"]):
            n["include"] = os.path.normpath(os.path.join(folder, n["include"]))
        for c in n.get("children", []):
            absolute(c)

    # The game manager, as a run through the menu has it: the HUD's links need it.
    game["nodes"].insert(0, {"include": os.path.join(ROOT, "content", "flow", "GameManager.json")})
    for n in game["nodes"]:
        absolute(n)
    if mark:
        game["nodes"].append({"name": "Course mark", "position": [0, 80, 430],
                              "components": [{"type": "SceneLandmark", "MarkID": "Waypoint_0_0"}]})
    return game


def seed_prefs(data, values):
    """Writes key-value store entries into a data folder before a run (the player's saved state)."""
    os.makedirs(data, exist_ok=True)
    db = sqlite3.connect(os.path.join(data, "prefs.sqlite"))
    db.execute("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID")
    db.executemany("INSERT OR REPLACE INTO prefs VALUES (?, ?)", list(values.items()))
    db.commit()
    db.close()


def hud_shots(exe, out, tmp):
    # A player past the first-flight tutorial, so the instruments are seen as in every later flight.
    data = os.path.join(tmp, "hud-data")
    seed_prefs(data, {"Tutorial": 1})
    for png, size, views, mark in HUD_SHOTS:
        script = os.path.join(tmp, png.replace(".png", ".txt"))
        if mark:
            # The real ring course (fixture mission 1) from the menu's way in: its first ring on the radar.
            where = ["--mission", "1", "--missions", os.path.join(ROOT, "content", "missions", "Fixtures.json")]
            steps = "wait-scene Game 30\nwait 1.5\n"
        else:
            scene_path = os.path.join(tmp, png.replace(".png", ".json"))
            json.dump(game_scene(False), open(scene_path, "w"))
            where = ["--scene-file", scene_path]
            steps = "wait 1.5\n"
        with open(script, "w") as f:
            f.write(steps + "key tap c\n" * views + "wait 0.2\nscreenshot %s\n" % os.path.join(out, png))
        subprocess.run([exe, "--offscreen", "--script", script, *where,
                        "--width", str(size[0]), "--height", str(size[1]), "--data-dir", data,
                        "--content-dir", os.path.join(ROOT, "content")],
                       check=True, env=dict(os.environ, WINDHOP_NO_AUDIO="1"))
        print(os.path.join(out, png))

def result_shot(exe, out, tmp):
    """The win screen of a real win: the bot flies mission 11 (the aerobatic's first rings, about
    90 s of game time) in the window, and the shot is taken once the gold has counted up."""
    data = os.path.join(tmp, "result-data")
    seed_prefs(data, {"Tutorial": 1})  # past the first-flight tutorial
    png = os.path.join(out, "mission-result.png")
    script = os.path.join(tmp, "mission-result.txt")
    with open(script, "w") as f:
        f.write("wait-scene Game 30\nbot win 300\nwait 1.5 real\nscreenshot %s\nquit\n" % png)
    subprocess.run([exe, "--offscreen", "--script", script, "--mission", "11", "--width", "960", "--height", "540",
                    "--data-dir", data, "--content-dir", os.path.join(ROOT, "content")],
                   check=True, env=dict(os.environ, WINDHOP_NO_AUDIO="1"), stdout=subprocess.DEVNULL)
    print(png)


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


def png(path, w, h, pixel):
    """Writes an RGB PNG; pixel(x, y) gives (r, g, b) in 0..255."""
    rows = b"".join(b"\0" + bytes(c for x in range(w) for c in pixel(x, y)) for y in range(h))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows, 6)) + chunk(b"IEND", b""))


def promo_picture(x, y, w, h):
    """A promoted app's picture: an evening sky over hills, a sun and a glider's silhouette."""
    u, v = x / w, y / h
    sky = (int(40 + 200 * v), int(60 + 90 * v), int(150 - 60 * v))
    if (u - 0.7) ** 2 + ((v - 0.42) * h / w) ** 2 < 0.006:
        sky = (255, 214, 120)
    if v > 0.72 + 0.06 * __import__("math").sin(u * 9):
        sky = (30, int(70 + 40 * v), 45)
    gx, gy = u - 0.35, v - 0.3  # the glider: a long thin wing and a body
    if (abs(gy) < 0.008 and abs(gx) < 0.16) or (abs(gx + 0.02) < 0.05 and abs(gy - 0.012) < 0.01):
        sky = (20, 20, 30)
    return sky


ADS_XML = ("<?xml version=\"1.0\"?><root><banner><packed>com.pelmora.skyglider</packed><image>{{server}}/{image}</image>"
           "<spotid>1</spotid><adid>7</adid><link>https://store.example/skyglider</link><showtimeout>0</showtimeout>"
           "<showadcompany>3</showadcompany><adcounter>2</adcounter></banner></root>")

# The first launch with an ad server asks for privacy consent first: the player agrees.
ADS_FIRST_LAUNCH = """
wait 0.5 real
click "ChannelDialogs/Canvas/Privacy/Box/Agree"
wait-scene Menu 20
wait 1.5 real
screenshot {out}/ads-banner.png
click "Canvas/Main/Free gold/Button"
wait 1.2 real
screenshot {out}/ads-rewarded-video.png
"""

ADS_SECOND_LAUNCH = """
wait 2 real
screenshot {out}/ads-interstitial.png
"""


def ad_shots(exe, build, out, tmp):
    folder = os.path.join(tmp, "adserver")
    os.makedirs(folder)
    png(os.path.join(folder, "promo.png"), 640, 480, lambda x, y: promo_picture(x, y, 640, 480))
    png(os.path.join(folder, "banner.png"), 640, 100, lambda x, y: promo_picture(x, y + 160, 640, 480))
    for script, image in (("loadbanner", "promo.png"), ("loadbannerown", "promo.png"), ("loadbannerrec", "banner.png")):
        with open(os.path.join(folder, script + ".xml"), "w") as f:
            f.write(ADS_XML.format(image=image))
    server = subprocess.Popen([os.path.join(ROOT, build, "apps", "adserver", "windhop-adserver"), "--root", folder,
                               "--port", "0"], stdout=subprocess.PIPE, text=True)
    try:
        url = server.stdout.readline().split()[-1]
        data = os.path.join(tmp, "ads-data")
        for n, script in enumerate((ADS_FIRST_LAUNCH, ADS_SECOND_LAUNCH)):
            path = os.path.join(tmp, "ads-%d.txt" % n)
            with open(path, "w") as f:
                f.write(script.format(out=out))
            subprocess.run([exe, "--offscreen", "--script", path, "--width", "960", "--height", "540",
                            "--data-dir", data, "--ad-server", url, "--content-dir", os.path.join(ROOT, "content")],
                           check=True, env=dict(os.environ, WINDHOP_NO_AUDIO="1"))
    finally:
        server.terminate()
        server.wait()
    for name in ("banner", "rewarded-video", "interstitial"):
        print(os.path.join(out, "ads-%s.png" % name))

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


# The world's landmarks (scripts/make-world.py), each seen from nearby: camera (x, y, z, pitch, yaw).
WORLD_SHOTS = [
    ("world-valley-bridge.png", (2555, 110, 250, 2, 0)),
    ("world-lighthouse.png", (-640, 45, -1740, 10, 224)),
    ("world-radio-mast.png", (700, 285, 2170, -6, 26)),
]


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

        def mission_shots():
            for png, make, seconds in MISSION_SHOTS:
                path = os.path.join(tmp, png.replace(".png", ".json"))
                json.dump(make(), open(path, "w"))
                shoot(os.path.join(out, png), seconds, ["--scene-file", path], (960, 540))
            result_shot(exe, out, tmp)

        def cargo_shots():
            for png, make, seconds in CARGO_SHOTS:
                path = os.path.join(tmp, png.replace(".png", ".json"))
                json.dump(make(), open(path, "w"))
                shoot(os.path.join(out, png), seconds, ["--scene-file", path], (960, 540))

        def fire_shots():
            for png, make, seconds in FIRE_SHOTS:
                path = os.path.join(tmp, png.replace(".png", ".json"))
                json.dump(make(), open(path, "w"))
                shoot(os.path.join(out, png), seconds, ["--scene-file", path], (960, 540))

        def world_shots():
            for png, camera in WORLD_SHOTS:
                path = os.path.join(tmp, png.replace(".png", ".json"))
                json.dump(world_with([], camera), open(path, "w"))
                shoot(os.path.join(out, png), 0.3, ["--scene-file", path], (960, 540))

        if only == "world":
            world_shots()
            return
        if only == "cargo":
            cargo_shots()
            return
        if only == "fire":
            fire_shots()
            return
        if only == "guns":
            gun_shots()
            return
        if only == "missions":
            mission_shots()
            return
        if only == "channel":
            channel_shots(exe, out, tmp)
            return
        if only == "sound":
            sound_shots(exe, out, tmp)
            return
        if only == "hud":
            hud_shots(exe, out, tmp)
            return
        if only == "menus":
            menu_shots(exe, out, tmp)
            return
        if only == "ads":
            ad_shots(exe, build, out, tmp)
            return
        def smoke_shot():
            prefab, pos, attitude, cam, seconds, components = SMOKE_SHOT
            path = os.path.join(tmp, "aerobatic_smoke.json")
            json.dump(scene(prefab, pos, cam, 0, attitude, components), open(path, "w"))
            shoot(os.path.join(out, "aerobatic_smoke.png"), seconds, ["--scene-file", path], (960, 540))

        if only == "look":
            look_shots(exe, out, tmp, shoot)
            smoke_shot()
            return
        flow_shots(exe, out, tmp)
        if only == "flow":
            return
        menu_shots(exe, out, tmp)
        sound_shots(exe, out, tmp)
        channel_shots(exe, out, tmp)

        ad_shots(exe, build, out, tmp)
        gun_shots()
        mission_shots()
        cargo_shots()
        fire_shots()
        world_shots()

        hud_shots(exe, out, tmp)
        for png, scene_name, seconds in SCENE_SHOTS:
            shoot(os.path.join(out, png), seconds, ["--scene", scene_name], (1280, 720))
        look_shots(exe, out, tmp, shoot)  # the hangar pictures among them
        smoke_shot()


if __name__ == "__main__":
    main()
