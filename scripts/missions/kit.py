"""Node builders the mission modules share (scene-file JSON as Python dicts).

Frame: metres, X east, Y up, Z north (scripts/make-world.py); a yaw of 0
faces north, 90 east. Triggers are on layer 2, which neither the flight
model's ground probe nor the wheels see.
"""
import functools
import os
import runpy
import types

TRIGGER_LAYER = 2
GATE_SIZE = [40, 40, 8]  # m: the opening of a ring or gate is 40 m square, 8 m deep


def mission(n, spawn, conditions, children, note="", setup=()):
    """The "Mission N" root: inactive until the mission manager switches it on."""
    node = {"name": "Mission %d" % n, "active": False,
            "components": [{"type": "Mission", "_spawnPoint": "Spawn"}, *setup, *conditions],
            "children": [spawn_point(*spawn), *children]}
    if note:
        node["//"] = note
    return node


def spawn_point(x, y, z, yaw=0):
    node = {"name": "Spawn", "position": [x, y, z]}
    if yaw:
        node["rotation"] = [0, yaw, 0]
    return node


def _trigger_node(name, pos, yaw, size, component, include, center=None, active=False):
    box = {"type": "BoxCollider", "isTrigger": True, "size": list(size)}
    if center:
        box["center"] = list(center)
    node = {"name": name, "layer": TRIGGER_LAYER, "position": list(pos),
            "rotation": [0, yaw, 0], "components": [box, component],
            "children": [{"include": include}]}
    if not active:
        node["active"] = False
    return node


def ring(name, pos, yaw=0, size=GATE_SIZE):
    """A ring to fly through along its forward axis (a waypoint, shown when due)."""
    return _trigger_node(name, pos, yaw, size, {"type": "MissionWaypoint"}, "../Ring.json")


def start_gate(name, pos, yaw=0, size=GATE_SIZE):
    """The gate that starts a countdown (always active)."""
    return _trigger_node(name, pos, yaw, size, {"type": "TimerStarter"}, "../Gate.json", active=True)


def landing_zone(name, pos, yaw=0, size=(40, 8, 300), speed=5):
    """A zone to stop in: reached when the aircraft inside is slower than `speed` m/s."""
    return _trigger_node(name, pos, yaw, [size[0], size[1], size[2]],
                         {"type": "LandWaypoint", "_speedThreshold": speed}, "../LandingZone.json",
                         center=[0, size[1] / 2, 0])


def star(pos, radius=6):
    """The hidden star: a glowing sphere with a trigger."""
    return {"name": "Star", "layer": TRIGGER_LAYER, "position": list(pos),
            "components": [{"type": "SphereCollider", "isTrigger": True, "radius": radius}, {"type": "Star"}],
            "children": [{"name": "Shine", "scale": [3, 3, 3], "components": [{
                "type": "MeshRenderer", "mesh": "sphere", "material": "unlit", "color": [1, 0.9, 0.2, 1],
                "castShadows": False}]}]}


def win_waypoints(names):
    return {"type": "ConditionWaypoints", "Type": "WIN", "Waypoints": list(names)}


def lose_on_crash():
    return {"type": "ConditionCrash", "Type": "LOSE"}


def lose_after(seconds, start_trigger):
    return {"type": "TimeCondition", "Type": "LOSE", "_timeLimitInSeconds": seconds, "_startTrigger": start_trigger}


CHECKPOINT_SIZE = [60, 60, 8]  # m: a checkpoint's opening is 60 m square (Checkpoint.json), 8 m deep


def checkpoint(name, pos, yaw=0):
    """A checkpoint of a course: a wide green hoop to fly through along its forward axis (shown when due)."""
    return _trigger_node(name, pos, yaw, CHECKPOINT_SIZE, {"type": "MissionWaypoint"}, "../Checkpoint.json")

# --- fire-fighting (the water bomber's missions; any aircraft with a "Water hatch")

FIRE_SIZE = 30  # m: a fire's square footprint; its volume is 20 m tall


def fire(n, pos, yaw=0, size=FIRE_SIZE, content="../"):
    """Fire n burning at `pos` (on the ground), approached along `yaw`: the CargoTrigger
    that water puts out ("Fire n") and what it leaves ("Fire n out", beside it). `content` leads
    from the including file to content/missions/."""
    trigger = {"name": "Fire %d" % n, "layer": TRIGGER_LAYER, "position": list(pos), "rotation": [0, yaw, 0],
               "components": [{"type": "BoxCollider", "isTrigger": True, "center": [0, 10, 0], "size": [size, 20, size]},
                              {"type": "CargoTrigger", "ID": n}],
               "children": [{"include": content + "Fire.json"}]}
    out = {"name": "Fire %d out" % n, "position": list(pos),
           "components": [{"type": "FireOut", "_fire": "../Fire %d" % n}],
           "children": [{"include": content + "FireOut.json"}]}
    return [trigger, out]


def scoop(name, pos, yaw=0, length=800, width=60, height=8, active=True, min_speed=30, fill_time=2):
    """A stretch of water to skim along `yaw` (pos on the surface, its middle): a ScoopWaypoint that
    fills the water gun; active and in no course it fills the tank as often as skimmed."""
    node = {"name": name, "layer": TRIGGER_LAYER, "position": list(pos), "rotation": [0, yaw, 0],
            "components": [{"type": "BoxCollider", "isTrigger": True, "center": [0, height / 2, 0],
                            "size": [width, height, length]},
                           {"type": "ScoopWaypoint", "_minSpeed": min_speed, "_fillTime": fill_time}],
            "children": [{"name": "Lane", "position": [0, 0.05, 0], "scale": [width, 0.05, length], "components": [{
                "type": "MeshRenderer", "mesh": "box", "material": "unlit/transparent", "color": [0.3, 0.75, 1, 0.25],
                "castShadows": False}]}]}
    if not active:
        node["active"] = False
    return node


def water_gun(capacity=0, loaded=None):
    """The mission's water gun (content/missions/WaterGun.json) with a tank of `capacity` drops
    (0: endless water), `loaded` of them in it at the start (full unless told)."""
    import json
    import os
    with open(os.path.join(os.path.dirname(__file__), "..", "..", "content", "missions", "WaterGun.json")) as f:
        gun = json.load(f)["nodes"][0]
    gun["components"][0].update({"_capacity": capacity, "_loaded": capacity if loaded is None else loaded})
    return gun


def firefight_setup():
    return {"type": "FirefightMissionSetup", "_waterGun": "Water gun"}


def win_fires(names):
    """Won when every fire listed is out; the counter shows the fires left."""
    return [{"type": "DropCargoCondition", "Type": "WIN", "_targetAmount": len(names), "_triggers": list(names)},
            {"type": "WaterIndicator", "_charges": len(names), "_chargesLeft": len(names)}]


_TERRAIN = None


def ground_height(x, z):
    """m: the terrain's height at (x, z), as its collider has it (bilinear between the samples of
    content/world/terrain.json); the runway's and houses' colliders are not in it."""
    global _TERRAIN
    import json
    import os
    if _TERRAIN is None:
        with open(os.path.join(os.path.dirname(__file__), "..", "..", "content", "world", "terrain.json")) as f:
            node = json.load(f)["nodes"][0]
        c = node["components"][0]
        _TERRAIN = (node["position"][0], node["position"][2], c["cellSize"][0], c["countX"], c["heights"])
    ox, oz, cell, count, h = _TERRAIN
    gx, gz = (x - ox) / cell, (z - oz) / cell
    ix, iz = min(max(int(gx), 0), count - 2), min(max(int(gz), 0), count - 2)
    fx, fz = gx - ix, gz - iz
    at = lambda i, k: h[k * count + i]
    a = at(ix, iz) + (at(ix + 1, iz) - at(ix, iz)) * fx
    b = at(ix, iz + 1) + (at(ix + 1, iz + 1) - at(ix, iz + 1)) * fx
    return round(a + (b - a) * fz, 2)


@functools.lru_cache(maxsize=1)
def world():
    """scripts/make-world.py as a namespace (its settings, shapes and height functions), loaded once."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "make-world.py")
    return types.SimpleNamespace(**runpy.run_path(path))
