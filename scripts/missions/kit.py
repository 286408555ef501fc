"""Node builders the mission modules share (scene-file JSON as Python dicts).

Frame: metres, X east, Y up, Z north (scripts/make-world.py); a yaw of 0
faces north, 90 east. Triggers are on layer 2, which neither the flight
model's ground probe nor the wheels see.
"""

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
