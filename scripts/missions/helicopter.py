"""The helicopter's ten missions (table entries 41-50 in scripts/make-missions.py).

Precise landings on small pads (the apron, runway 36's ends, the grass strip, the town's
crossroads, the church roof, the jetty's end, a summit, a valley floor) and hoist-like
hovers: a box in the air to hold still in (under 1 m/s), as a winch crew would over a
roof or a swimmer. Every mission is lost by a crash; the rescue run also by its clock.

Ground heights come from scripts/make-world.py's own height field, so a pad on open ground
follows the terrain if the world changes; pads on props (the church roof, the jetty) take
the props' heights from there too.
"""
import functools
import math

from . import kit

PAD_DEPTH = 3        # m: a pad's trigger reaches this high over its surface (the root rests 1 m up)
PAD_SPEED = 0.6      # m/s: slower than this inside the pad: set down (the skids meet it at about 0.4)
HOVER_SPEED = 1.0    # m/s: slower than this inside a hover box: held still
HOVER_SIZE = (14, 8, 14)  # m: a hover box, width, height, length


@functools.lru_cache(maxsize=1)
def _world():
    world = kit.world()
    return world, world.build_heights()


def ground(x, z):
    """m: the terrain's height at (x, z), as its collider samples it."""
    world, heights = _world()
    return round(world.sample(heights, x, z), 2)


def church():
    """The church's roof: its centre (x, y, z), from the town's layout."""
    t = _world()[0].TOWN
    return t["x"] + 40, t["height"] + 12, t["z"] + 40


def jetty_end():
    """The deck at the jetty's seaward end (x, y, z) and the jetty's width."""
    world = _world()[0]
    t = world.TOWN
    shore = world.coast_line(t["x"]) + 10.0
    return (t["x"] - 60, 0.8, round(shore - 70 + 8, 2)), 4


def _zone(name, pos, size, speed, yaw, visual):
    """A LandWaypoint trigger standing on `pos` (its floor), with its own visual."""
    return {"name": name, "layer": kit.TRIGGER_LAYER, "position": list(pos), "rotation": [0, yaw, 0],
            "active": False,
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": list(size),
                            "center": [0, size[1] / 2, 0]},
                           {"type": "LandWaypoint", "_speedThreshold": speed}],
            "children": [visual]}


def _mesh(name, pos, scale, color, mesh="box", material="unlit"):
    return {"name": name, "position": list(pos), "scale": list(scale),
            "components": [{"type": "MeshRenderer", "mesh": mesh, "material": material, "color": list(color),
                            "castShadows": False}]}


def pad(name, pos, width=12, yaw=0, length=None):
    """A helipad: an orange disc with a white H, the trigger `width` across (and `length` along)."""
    length = length or width
    white = (1, 1, 1, 1)
    marks = [_mesh("Disc", (0, 0.06, 0), (width, 0.04, length), (1.0, 0.5, 0.1, 0.45), "cylinder",
                   "unlit/transparent"),
             _mesh("H left", (-1.2, 0.1, 0), (0.5, 0.02, 4), white),
             _mesh("H right", (1.2, 0.1, 0), (0.5, 0.02, 4), white),
             _mesh("H bar", (0, 0.1, 0), (2.4, 0.02, 0.5), white),
             _mesh("Beacon", (width / 2 + 0.5, 1.5, 0), (0.4, 3, 0.4), (1.0, 0.5, 0.1, 1))]
    return _zone(name, pos, (width, PAD_DEPTH, length), PAD_SPEED, yaw, {"name": "Helipad", "children": marks})


def hover(name, pos, size=HOVER_SIZE):
    """A hover box with its floor at `pos`: a translucent blue cube to hold still in."""
    w, h, l = size
    box = _mesh("Box", (0, h / 2, 0), (w, h, l), (0.3, 0.7, 1.0, 0.25), "box", "unlit/transparent")
    line = _mesh("Line", (0, -15, 0), (0.2, 30, 0.2), (0.3, 0.7, 1.0, 0.6), "cylinder", "unlit/transparent")
    return _zone(name, pos, size, HOVER_SPEED, 0, {"name": "Hover box", "children": [box, line]})


def patrol(stops, start):
    """Rings at `stops` (name, position), each facing the way from the one before (the first: from `start`)."""
    rings, (px, _, pz) = [], start
    for name, (x, y, z) in stops:
        rings.append(kit.ring(name, (x, y, z), round(math.degrees(math.atan2(x - px, z - pz)), 1)))
        px, pz = x, z
    return rings


def on_ground(x, z, above=0.0):
    return (x, ground(x, z) + above, z)


def heli_mission(n, spawn, waypoints, star, extra=(), conditions=(), note=""):
    names = [w["name"] for w in waypoints]
    return kit.mission(n, spawn, [kit.win_waypoints(names), kit.lose_on_crash(), *conditions],
                       [*waypoints, *extra, kit.star(star)], note=note)


APRON = (110, 12, -150)
STRIP_SOUTH = (1500, 28, 660)
SQUARE = (950, 9, -950)


def missions():
    church_x, church_y, church_z = church()
    (jx, jy, jz), jetty_width = jetty_end()
    summit = on_ground(-1920, -780)
    valley = on_ground(1650, 2000)
    return [
        heli_mission(41, (*APRON, 0), [
            hover("Hover", (110, 24, -110)),
            pad("Helipad", (110, 12.1, -110), 14),
        ], (170, 48, -190), note="Lift off from the apron, hold still in the box over the pad, set down on it. "
                                 "The star is over the hangar."),
        heli_mission(42, (*APRON, 0), [
            pad("Pad 1", (0, 12.1, -420), 12),
            pad("Pad 2", (0, 12.1, 420), 12),
            pad("Pad 3", (110, 12.1, -100), 12),
        ], (160, 42, -90), note="Pads at runway 36's ends, then back on the apron. The star is over the tower."),
        heli_mission(43, (*APRON, 0), [
            hover("Mail drop", (1535, 36, 700)),
            pad("Strip pad", (1500, 28.05, 1110), 12),
        ], (1460, 45, 900), note="The mail lowered to the strip's shed from a hover over its roof, then a landing "
                                 "at the strip's north end. The star is beside the strip's middle."),
        heli_mission(44, (*APRON, 0), [
            pad("Square", (SQUARE[0], SQUARE[1] + 0.05, SQUARE[2]), 12),
        ], (church_x, 47, church_z + 18), note="The crossroads between the houses. The star is on the church "
                                               "tower, beside the square."),
        heli_mission(45, (*SQUARE, 0), [
            hover("Supplies", (jx, 6, jz)),
            pad("Jetty end", (jx, jy, jz), 6, length=10),
        ], (jx + 25, 4, jz - 20), note="From the town square to the jetty: the supplies lowered over its end, "
                                       "then a landing on the 4 m wide deck. The star is low over the sea "
                                       "off its end."),
        heli_mission(46, (*APRON, 0), [
            pad("Summit", summit, 12),
        ], on_ground(-1700, -1000, 15), note="A summit of the western hills, %d m up. The star is over the "
                                             "ridge running south-east from it." % summit[1]),
        heli_mission(47, (*APRON, 0), [
            pad("Church roof", (church_x, church_y, church_z - 2), 8),
            pad("Square", (SQUARE[0], SQUARE[1] + 0.05, SQUARE[2]), 12),
        ], (SQUARE[0], 20, SQUARE[2] - 200), note="The church's flat roof, 12 m by 24 with its tower at the north "
                                                  "end, then down to the square. The star is over the main "
                                                  "street's south end."),
        heli_mission(48, (*STRIP_SOUTH, 0), [
            kit.ring("Valley gate", on_ground(1650, 1750, 25), 0),
            pad("Valley floor", valley, 12),
        ], on_ground(1760, 2180, 15), note="Into the valley between the northern hills through its gate, down "
                                          "to its floor. The star is further up the valley."),
        heli_mission(49, (*APRON, 180), [
            hover("Swimmer", (300, 5, -1600)),
            pad("Rescue pad", (110, 12.1, -110), 14),
        ], (420, 10, -1640), extra=[kit.start_gate("Start", (110, 40, -300), 180)],
            conditions=[kit.lose_after(RESCUE_SECONDS, "Start")],
            note="Through the start gate south of the apron the clock runs: hover over the swimmer off the coast, "
                 "then back to the pad, within %d s. The star is on the sea east of the swimmer." % RESCUE_SECONDS),
        heli_mission(50, (*APRON, 0), patrol([
            ("Lake", (-1300, 40, 700)),
            ("Hills", on_ground(-400, 1700, 40)),
            ("Strip", on_ground(1500, 1100, 35)),
            ("Town", on_ground(950, -800, 40)),
            ("Coast", (400, 40, -1500)),
        ], APRON) + [pad("Home pad", (110, 12.1, -110), 12)],
            on_ground(1500, 900, 20), note="A patrol of the island's checkpoints, the lake, the northern hills, "
                                           "the grass strip, the town and the coast, home to the apron. Each ring "
                                           "faces the way from the one before. The star is over the grass strip."),
    ]


RESCUE_SECONDS = 190  # s after the start gate: the bot needs about 150
