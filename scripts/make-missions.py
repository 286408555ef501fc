#!/usr/bin/env python3
"""Writes the mission table and its pictures.

    python3 scripts/make-missions.py                        # content/missions/MissionTable.json and the
                                                            # game-manager node's list of it
    python3 scripts/make-missions.py --pictures BUILD_DIR   # also content/missions/pictures/*.png, shot with
                                                            # BUILD_DIR/apps/windhop/windhop (offscreen)

The table is the plan the missions follow: entry 0 is free flight, entries
1..10 fly aircraft 0 (trainer), 11..20 aircraft 1 (aerobatic), 21..30
aircraft 2 (bush plane), 31..40 aircraft 3 (water bomber), 41..50 aircraft 4
(helicopter). Each entry names its kind and its place in the world
(scripts/make-world.py); the prizes follow the rule in
content/missions/README.md, which also holds the aircraft prices.

A picture is the mission's area seen from the window client: the "Game"
world without aircraft or screens, with the looks of the mission's own nodes
switched on, a camera behind the spawn point or on the way to the first
target looking at it (card_camera), shot at 320 x 180; free flight's is the
island from its viewpoint. The fifty also make docs/screenshots/missions.png,
a row per aircraft.
"""
import json
import math
import os
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))

# The places of the world (scripts/make-world.py) the missions are set in.
PLACES = ("runway", "apron", "circuit", "grass strip", "lake", "lake shore", "town", "jetty", "coast", "hills",
          "forest", "valley", "island tour")
# Free flight's card: the island from the south, camera position (x, y, z) and view (pitch, yaw), degrees.
FREE_FLIGHT_CAMERA = ((0, 900, -2600), (22, -14))

# Kinds (what the mission engineer builds): course (checkpoints in order), ring course
# (rings to fly through), landing (stop on a marked zone), countdown (reach the goal before
# the timer ends), cargo (pick up and deliver), drop (release over a target), fire (scoop
# water, drop it on fires).
# (title, kind, place, description, hidden-star hint, third objective)
MISSIONS = [
    # Aircraft 0: the trainer, from the runway.
    ("First flight", "course", "runway", "Take off from runway 36 and fly through the three green checkpoints "
     "north and east of the airfield. The tutorial shows the controls.",
     "Find the star between the second checkpoint and the airfield.", "Win without a restart."),
    ("Airfield circuit", "course", "circuit", "Fly the circuit round the airfield: upwind, crosswind, downwind, "
     "base and final, through every checkpoint.", "Find the star beyond the downwind leg.", "Win without a restart."),
    ("Runway landing", "landing", "runway", "Fly a left-hand circuit and land on the marked zone of runway 36.",
     "Find the star west of the downwind leg.", "Win without a restart."),
    ("Grass strip", "landing", "grass strip", "Fly east past the apron to the grass strip and stop on its marked "
     "zone.", "Find the star south of the first checkpoint.", "Win without a restart."),
    ("Town tour", "course", "town", "Fly the rings over the town's main street and past the church, then back "
     "towards the airfield.", "Find the star by the church tower.", "Win without a restart."),
    ("Coastline", "course", "coast", "Fly over the jetty, then follow the rings westward along the southern "
     "shore.", "Find the star over the sea off the beaches.", "Win without a restart."),
    ("Hop to the strip", "countdown", "grass strip", "Pass the start gate north of runway 36 and stop on the grass "
     "strip's zone before the clock runs out.", "Find the star on the way.", "Win without a restart."),
    ("Hill valley", "course", "valley", "Fly north over the lowland, then up the valley between the eastern hills.",
     "Find the star over the ridge.", "Win without a restart."),
    ("Circuit and landing", "landing", "circuit", "Fly a right-hand circuit over the apron and land on the "
     "narrower zone of runway 36.", "Find the star east of the crosswind turn.", "Win without a restart."),
    ("Round the island", "countdown", "island tour", "Pass the start gate, then fly the lake, its western shore, "
     "the coast and the town before the clock runs out.", "Find the star north of the way to the lake.",
     "Win without a restart."),
    # Aircraft 1: the aerobatic, rings and smoke.
    ("First rings", "ring course", "runway", "Fly through the rings north of runway 36 and back past the airfield.",
     "Find the star high in the turn.", "Win without a restart."),
    ("Smoke on", "course", "circuit", "Fly the rings round the airfield with the smoke on for the crowd.",
     "Find the star above the hangar.", "Win without a restart."),
    ("Low pass", "ring course", "runway", "Fly the low rings down the runway without touching the ground.",
     "Find the star above the low rings.", "Win without a restart."),
    ("Round the tower", "ring course", "apron", "Two rings past the tower, then a tight circle of rings round it.",
     "Find the star high over the tower.", "Win without a restart."),
    ("Town rings", "ring course", "town", "Rings over the streets of the town.", "Find the star over the square.",
     "Win without a restart."),
    ("Race the clock", "countdown", "circuit", "The rings round the airfield against the clock.",
     "Find the star low beside the way to the first ring.", "Win without a restart."),
    ("Lake slalom", "ring course", "lake", "Low rings up the lake, left and right.",
     "Find the star low over the water past the first ring.", "Win without a restart."),
    ("Valley rings", "ring course", "valley", "Rings through the eastern valley.",
     "Find the star on the ridge.", "Win without a restart."),
    ("Coast run", "countdown", "coast", "Along the coast from the jetty to the lighthouse and past it before the "
     "clock runs out.", "Find the star low over the beach by the jetty.", "Win without a restart."),
    ("Air show", "ring course", "island tour", "The whole show: small rings over the airfield, the town and the "
     "lake.", "Find the star over the lake.", "Win without a restart."),
    # Aircraft 2: the bush plane on floats, from the lake.
    ("Water take-off", "course", "lake", "Take off from the lake and fly the checkpoints round its shore.",
     "Find the star over the lake's east shore.", "Win without a restart."),
    ("Splash down", "landing", "lake", "Land on the marked zone of the lake.", "Find the star over the lake, off the take-off.",
     "Win without a restart."),
    ("Mail to the strip", "cargo", "grass strip", "Carry the mail bag from the lake to the grass strip.",
     "Find the star on the way east from the lake.", "Win without a restart."),
    ("Supplies for the jetty", "cargo", "jetty", "Deliver the crate to the jetty south of the town.",
     "Find the star on the jetty.", "Win without a restart."),
    ("Hill drop", "drop", "hills", "Drop the supply pack on the marked clearing in the northern hills.",
     "Find the star on the summit.", "Win without a restart."),
    ("Shore hop", "landing", "lake shore", "Land at the north end of the lake, then back to the south end.",
     "Find the star low over the lake's east side.", "Win without a restart."),
    ("Forest drop", "drop", "forest", "Drop the pack on the marked clearing in the forest.",
     "Find the star over the forest.", "Win without a restart."),
    ("Doctor's call", "countdown", "town", "Fly the doctor from the lake to the town before the clock runs out.",
     "Find the star over the lake, off the take-off.", "Win without a restart."),
    ("Sea landing", "landing", "coast", "Land on the sea by the coast and taxi to the marked zone.",
     "Find the star by the cliffs.", "Win without a restart."),
    ("Island round trip", "cargo", "island tour", "From the lake round the island's east to the jetty, "
     "the crate on it before the clock runs out.",
     "Find the star over the airfield.", "Win without a restart."),
    # Aircraft 3: the water bomber, fires.
    ("First fire", "fire", "forest", "Scoop water from the lake and put out the fire at the forest's edge.",
     "Find the star over the lake.", "Win without a restart."),
    ("Scooping practice", "course", "coast", "Skim the marked stretch of sea to learn the scoop.",
     "Find the star off the beach.", "Win without a restart."),
    ("Grass fire", "fire", "grass strip", "A grass fire beside the strip: water from the lake, then drop.",
     "Find the star by the windsock.", "Win without a restart."),
    ("Hill fire", "fire", "hills", "Put out the fires on the northern hills.", "Find the star on the summit.",
     "Win without a restart."),
    ("Town alarm", "fire", "town", "Fires at the edge of the town: drop before they spread.",
     "Find the star over the lake, off the take-off.", "Win without a restart."),
    ("Drop on target", "drop", "runway", "Drop the water on the marked zones beside runway 36.",
     "Find the star over the apron.", "Win without a restart."),
    ("Sea scoop", "fire", "coast", "Scoop from the sea and put out the fire on the cliffs.",
     "Find the star under the cliffs.", "Win without a restart."),
    ("Valley fire", "fire", "valley", "Fires in the eastern valley, water from the lake.",
     "Find the star on the ridge.", "Win without a restart."),
    ("Race the flames", "countdown", "forest", "Put out the forest fire before the clock runs out.",
     "Find the star over the forest.", "Win without a restart."),
    ("Island ablaze", "fire", "island tour", "Fires over the whole island: forest, hills and town.",
     "Find the star over the lake.", "Win without a restart."),
    # Aircraft 4: the helicopter, from the apron: precise landings on small pads and hover boxes to hold still in.
    ("Hover", "landing", "apron", "Lift off, hold still in the box over the pad, then set down on it.",
     "Find the star above the hangar.", "Win without a restart."),
    ("Pad to pad", "landing", "runway", "Land on the pads at both ends of runway 36, then back on the apron.",
     "Find the star over the tower.", "Win without a restart."),
    ("Mail for the strip", "landing", "grass strip", "Lower the mail from a hover over the strip's shed, then "
     "land at the strip's north end.", "Find the star beside the strip.", "Win without a restart."),
    ("Town square", "landing", "town", "Land on the crossroads between the houses.",
     "Find the star on the church tower.", "Win without a restart."),
    ("Jetty supplies", "landing", "jetty", "Lower the supplies over the jetty's end, then land on its narrow deck.",
     "Find the star off the jetty's end.", "Win without a restart."),
    ("Summit landing", "landing", "hills", "Land on a summit of the western hills.",
     "Find the star on the ridge.", "Win without a restart."),
    ("Church roof", "landing", "town", "Land on the church's roof beside its tower, then down on the square.",
     "Find the star over the main street.", "Win without a restart."),
    ("Valley floor", "landing", "valley", "Fly into the valley of the northern hills and land on its floor.",
     "Find the star up the valley.", "Win without a restart."),
    ("Rescue run", "countdown", "coast", "Hover over the swimmer off the coast and bring them back to the "
     "apron before the clock runs out.", "Find the star on the sea.", "Win without a restart."),
    ("Island patrol", "ring course", "island tour", "Patrol the island's checkpoints: lake, hills, strip, town "
     "and coast, then home to the apron.", "Find the star over the grass strip.", "Win without a restart."),
]

AIRCRAFT = ["trainer", "aerobatic", "bush plane", "water bomber", "helicopter"]

# Gold: the win prize of aircraft a's mission j (j 0..9) is (100 + 10 j) x SCALE[a]; the
# hidden star pays half of it and winning without a restart a quarter (both rounded down to 5).
SCALE = [1.0, 1.5, 2.0, 2.5, 3.0]
# The price of aircraft a + 1 is what winning each mission of aircraft a once pays, rounded
# down to 100 (README.md).
def prizes(index):
    a, j = divmod(index - 1, 10)
    win = int((100 + 10 * j) * SCALE[a])
    return win, win // 2 // 5 * 5, win // 4 // 5 * 5


def prices():
    out = [0]
    for a in range(4):
        out.append(sum(prizes(a * 10 + j + 1)[0] for j in range(10)) // 100 * 100)
    return out


def picture(index):
    return "missions/pictures/mission%02d.png" % index


def table():
    nodes = [{"name": "Free flight", "components": [{
        "type": "MissionInfo", "_id": 0, "_title": "Free flight", "_image": "missions/pictures/mission00.png",
        "_description": "Fly where you like."}]}]
    for i, (title, kind, place, text, star, clean) in enumerate(MISSIONS, start=1):
        win, hidden, no_restart = prizes(i)
        aircraft = AIRCRAFT[(i - 1) // 10]
        nodes.append({"name": "Mission %d" % i,
                      "//": "%s, %s, %s" % (kind, place, aircraft),
                      "components": [{
                          "type": "MissionInfo", "_id": i, "_image": picture(i), "_title": title,
                          "_description": text, "_objective1": "Win the mission.", "_objective2": star,
                          "_objective3": clean, "_objective1Prize": win, "_objective2Prize": hidden,
                          "_objective3Prize": no_restart}]})
    return {"//": "Written by scripts/make-missions.py: the mission table in menu order (entry 0 free flight, "
                  "then ten per hangar aircraft). Each entry's note says its kind, place and aircraft.",
            "nodes": [{"name": "Missions", "children": nodes}]}


# The radar's mark icons, one per MissionType in its order: white shapes on clear ground
# (the radar tints each with its BG colour), 64 x 64.
MARKS = [
    ("checkpoint", [0.2, 0.8, 0.3, 1]),   # CheckPoint: a filled disc
    ("ring", [0.25, 0.6, 1.0, 1]),        # Ring: a ring
    ("deliver", [1.0, 0.65, 0.15, 1]),    # Deliver: a crate
    ("drop", [0.9, 0.3, 0.85, 1]),        # Drop: an arrow down
    ("timeattack", [1.0, 0.85, 0.2, 1]),  # TimeAttack: a clock face
    ("rescue", [0.95, 0.25, 0.25, 1]),    # Rescue: a cross
    ("none", [0.7, 0.7, 0.7, 1]),         # None: a small dot
]


def mark_alpha(kind, x, y):
    """Coverage 0..1 of pixel centre (x, y) in -1..1 for a mark shape."""
    r = math.hypot(x, y)
    if kind == "checkpoint":
        return r < 0.8
    if kind == "ring":
        return 0.55 < r < 0.85
    if kind == "deliver":
        inside = abs(x) < 0.7 and abs(y) < 0.7
        return inside and not (abs(x) < 0.58 and abs(y) < 0.58 and abs(abs(x) - abs(y)) > 0.1)
    if kind == "drop":
        return (abs(x) < 0.2 and -0.1 < y < 0.8) or (y <= -0.1 and y > -0.8 and abs(x) < (y + 0.8) * 0.9)
    if kind == "timeattack":
        return 0.65 < r < 0.85 or (abs(x) < 0.09 and 0 < y < 0.55) or (abs(y) < 0.09 and 0 < x < 0.4)
    if kind == "rescue":
        return (abs(x) < 0.25 and abs(y) < 0.8) or (abs(y) < 0.25 and abs(x) < 0.8)
    return r < 0.35


def write_png(path, size, alpha):
    rows = b""
    for j in range(size):
        row = b"\x00"
        for i in range(size):
            # 4 x 4 samples per pixel for smooth edges.
            a = sum(alpha((i + (u + 0.5) / 4) / size * 2 - 1, 1 - (j + (v + 0.5) / 4) / size * 2)
                    for u in range(4) for v in range(4)) / 16
            row += bytes((255, 255, 255, int(round(a * 255))))
        rows += row
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def write_marks(mission_files):
    out_dir = os.path.join(ROOT, "content", "missions", "marks")
    os.makedirs(out_dir, exist_ok=True)
    for name, _ in MARKS:
        write_png(os.path.join(out_dir, name + ".png"), 64, lambda x, y, n=name: float(mark_alpha(n, x, y)))
    write(os.path.join(ROOT, "content", "missions", "MissionManager.json"), {
        "//": "Written by scripts/make-missions.py. The Game scene's mission manager: it switches on the child "
              "named \"Mission N\" for the current mission N (the missions are placed below it), and holds the "
              "radar's mark icons, one per MissionType.",
        "nodes": [{"name": "Mission Manager", "tag": "MissionManager", "components": [{
            "type": "MissionManager", "_missionsRoot": "/Mission Manager",
            "Meta": [{"Icon": "missions/marks/%s.png" % name, "BG": bg} for name, bg in MARKS]}],
            "children": [{"include": "mission/" + os.path.basename(path)} for path in mission_files]}]})


def write(path, doc):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=2, ensure_ascii=False)
        f.write("\n")


def write_table():
    write(os.path.join(ROOT, "content", "missions", "MissionTable.json"), table())
    manager_file = os.path.join(ROOT, "content", "flow", "GameManager.json")
    manager = json.load(open(manager_file, encoding="utf-8"))
    root = manager["nodes"][0]
    for c in root["components"]:
        if c["type"] == "MissionInfoManager":
            c["_missionInfos"] = ["Missions/Free flight"] + ["Missions/Mission %d" % i for i in range(1, 51)]
    root["children"] = [{"include": "../missions/MissionTable.json", "name": "Missions"}]
    write(manager_file, manager)


def first_target(mission):
    """The node the player flies to first: the first waypoint of the win condition, or the first
    trigger of a delivery, drop or fire."""
    children = {c.get("name"): c for c in mission["children"]}
    for c in mission["components"]:
        names = c.get("Waypoints") or c.get("_triggers") if c.get("Type") == "WIN" else None
        if names:
            return children[names[0]]
    sys.exit("make-missions.py: %s has no first target" % mission["name"])


# What a card keeps of a mission: the looks of its nodes, switched on (the components that need a
# running game, such as triggers, conditions and the mission itself, are left out), and none of the
# nodes the player does not see at the start (the hidden star, the water gun, the cargo, the looks of
# a fire put out).
CARD_COMPONENTS = ("MeshRenderer", "ParticleEmitter")
CARD_SKIPPED = ("Star", "Water gun")


def card_node(node, folder):
    if node.get("name") in CARD_SKIPPED or any(c["type"] == "FireOut" for c in node.get("components", ())):
        return None
    if "include" in node:
        path = os.path.normpath(os.path.join(folder, node["include"]))
        if os.path.basename(path) == "Crate.json":
            return None
        return dict(node, include=path)
    out = {k: v for k, v in node.items() if k not in ("active", "components", "children", "layer")}
    out["components"] = [c for c in node.get("components", ()) if c["type"] in CARD_COMPONENTS]
    out["children"] = [n for n in (card_node(c, folder) for c in node.get("children", ())) if n]
    return out


def clear_view(eye, at):
    """True where the line from eye to at stays above the terrain (and eye well above it)."""
    from missions.kit import ground_height
    if eye[1] < ground_height(eye[0], eye[2]) + 25:
        return False
    for k in range(1, 40):
        f = k / 40.0
        x, y, z = (eye[i] + (at[i] - eye[i]) * f for i in range(3))
        if y < ground_height(x, z) + 4 * (1 - f) + 2:
            return False
    return True


def target_size(node):
    """m: the largest edge of the target's trigger (the size it looks)."""
    for c in node.get("components", ()):
        if "size" in c:
            return max(c["size"])
        if "radius" in c:
            return 2 * c["radius"]
    return 40.0


def card_camera(mission, index):
    """Camera position and (pitch, yaw) for a mission's card: behind and above the spawn point,
    looking at the first target where it is near; else on the way from the spawn point to the
    target (through a ring or gate: along the way it is flown), one to three hundred metres short
    of it and above it, raised or turned until the terrain does not hide it."""
    spawn = next(c for c in mission["children"] if c.get("name") == "Spawn")
    sx, sy, sz = spawn["position"]
    target = first_target(mission)
    tx, ty, tz = target["position"]
    size = target_size(target)
    at = (tx, ty + min(size, 20) * 0.3, tz)
    dx, dz = tx - sx, tz - sz
    d = math.hypot(dx, dz)
    if d < 1:
        yaw0 = math.radians(spawn.get("rotation", [0, 0, 0])[1])
        dx, dz, d = math.sin(yaw0), math.cos(yaw0), 1.0
    ux, uz = dx / d, dz / d
    from missions.kit import ground_height
    back = max(80.0, min(270.0, size * 4.5))
    near = d + 60 <= back * 1.5
    gate = next((c["size"] for c in target.get("components", ()) if c["type"] == "BoxCollider"), None)
    if gate and gate[2] < gate[0] and not near:
        # A ring or gate: seen along the way the player flies through it.
        yaw = math.radians(target.get("rotation", [0, 0, 0])[1])
        ux, uz = math.sin(yaw), math.cos(yaw)
    # A target on the ground (a pad, a fire, a drop target) is seen from higher up than one in the air.
    steep = 0.35 if ty - ground_height(tx, tz) < 5 else 0.18
    if near:
        candidates = [((sx - ux * 60, sy + 30, sz - uz * 60), 0)]
    else:
        candidates = []
    # Missions with the same first target are seen from a little further round, so no two cards are the same.
    for turn in (0, -25, 25, -50, 50, -80, 80, 180):
        turn += (index % 5) * 8 - 16
        c, s = math.cos(math.radians(turn)), math.sin(math.radians(turn))
        vx, vz = ux * c + uz * s, -ux * s + uz * c
        candidates.append(((tx - vx * back, ty, tz - vz * back), turn))
    for base, turn in candidates:
        start = max(base[1] + 30, ground_height(base[0], base[2]) + 40, at[1] + back * steep)
        for rise in range(0, 200, 15):
            eye = (base[0], start + rise, base[2])
            if clear_view(eye, at):
                hx, hz = at[0] - eye[0], at[2] - eye[2]
                # The target a little below the middle, so more of the land beyond it is in the picture.
                pitch = math.degrees(math.atan2(eye[1] - at[1], math.hypot(hx, hz))) - 6
                return eye, (round(pitch, 2), round(math.degrees(math.atan2(hx, hz)), 2))
    sys.exit("make-missions.py: no clear view of %s's first target" % mission["name"])


def shoot(binary, out, camera, extra=()):
    """Shoots the Game world without aircraft or screens, with the nodes `extra`, from `camera`:
    ((x, y, z), (pitch, yaw))."""
    game = json.load(open(os.path.join(ROOT, "content", "scenes", "Game.json")))
    # The world and its lights; of the included files only the effects (the aircraft, cameras, screens
    # and managers stay out).
    nodes = [n for n in game["nodes"]
             if n.get("name") not in ("Airplanes", "Flight Controls", "Game UI", "Mission Manager")
             and n.get("include", "../effects/").startswith("../effects/")]
    for n in nodes:
        if "include" in n:
            n["include"] = os.path.join(ROOT, "content", "scenes", n["include"])
    (x, y, z), (pitch, yaw) = camera
    nodes.append({"name": "Main Camera", "position": [x, y, z], "rotation": [pitch, yaw, 0],
                  "components": [{"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.5, "farClipPlane": 7000}]})
    for n in nodes:
        if "children" in n:
            for c in n["children"]:
                if "include" in c:
                    c["include"] = os.path.join(ROOT, "content", "scenes", c["include"])
    nodes.extend(extra)
    with tempfile.TemporaryDirectory() as tmp:
        scene = os.path.join(tmp, "place.json")
        json.dump({"nodes": nodes}, open(scene, "w"))
        subprocess.run([binary, "--scene-file", scene, "--screenshot", out, "--seconds", "1.5", "--width", "320",
                        "--height", "180", "--data-dir", os.path.join(tmp, "data")], check=True,
                       stdout=subprocess.DEVNULL)


def make_pictures(build_dir, mission_files):
    """The cards: free flight's from the island tour's viewpoint, each mission's its own area with its
    first target (card_camera); then docs/screenshots/missions.png, the fifty in a sheet, a row per
    aircraft."""
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import pngsheet
    binary = os.path.join(build_dir, "apps", "windhop", "windhop")
    out_dir = os.path.join(ROOT, "content", "missions", "pictures")
    os.makedirs(out_dir, exist_ok=True)
    shoot(binary, os.path.join(out_dir, "mission00.png"), FREE_FLIGHT_CAMERA)
    for i, path in enumerate(mission_files, start=1):
        mission = json.load(open(path, encoding="utf-8"))["nodes"][0]
        shoot(binary, os.path.join(ROOT, "content", picture(i)), card_camera(mission, i),
              [card_node(mission, os.path.dirname(path))])
        print(picture(i))
    sheet = os.path.join(ROOT, "docs", "screenshots", "missions.png")
    cards = [pngsheet.read(os.path.join(ROOT, "content", picture(i))) for i in range(1, len(mission_files) + 1)]
    pngsheet.write(sheet, *pngsheet.grid(cards, 10))
    print(os.path.relpath(sheet, ROOT))


MODULES = ["trainer", "aerobatic", "bushplane", "waterbomber", "helicopter"]


def write_missions():
    """Writes content/missions/mission/MissionNN.json, one per mission the aircraft modules
    (scripts/missions/) define, and removes files of missions no longer defined."""
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import importlib
    out_dir = os.path.join(ROOT, "content", "missions", "mission")
    os.makedirs(out_dir, exist_ok=True)
    paths = []
    for a, module in enumerate(MODULES):
        nodes = importlib.import_module("missions." + module).missions()
        if len(nodes) > 10:
            sys.exit("make-missions.py: scripts/missions/%s.py defines %d missions, at most 10" % (module, len(nodes)))
        for j, node in enumerate(nodes):
            n = a * 10 + j + 1
            if node.get("name") != "Mission %d" % n:
                sys.exit("make-missions.py: scripts/missions/%s.py: mission %d is named %r" % (module, j + 1, node.get("name")))
            title, kind, place = MISSIONS[n - 1][:3]
            path = os.path.join(out_dir, "Mission%02d.json" % n)
            write(path, {"//": "Written by scripts/make-missions.py from scripts/missions/%s.py: mission %d, "
                               "\"%s\", %s, %s." % (module, n, title, kind, place), "nodes": [node]})
            paths.append(path)
    for name in os.listdir(out_dir):
        if name.endswith(".json") and os.path.join(out_dir, name) not in paths:
            os.remove(os.path.join(out_dir, name))
    return paths


def main():
    if len(MISSIONS) != 50 or any(m[2] not in PLACES for m in MISSIONS):
        sys.exit("make-missions.py: expected 50 missions, each at a known place")
    write_table()
    mission_files = write_missions()
    write_marks(mission_files)
    print("prices:", prices())
    if len(sys.argv) == 3 and sys.argv[1] == "--pictures":
        make_pictures(sys.argv[2], mission_files)


if __name__ == "__main__":
    main()
