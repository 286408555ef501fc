"""The water bomber's ten missions (table entries in scripts/make-missions.py): fires in the fields
at the foot of the northern hills, by the grass strip, at the town's edge and up the eastern valley,
scooping on the sea, against the clock.

Every mission starts on the main runway, northwards (runway 36) or, for the town and the sea,
southwards (runway 18): off the lake the hull runs a kilometre before it flies, and the shores rise
faster than the bomber climbs. The tank holds `capacity` drops (a scoop fills it again), each fire
needs one drop; a fire is approached along its node's yaw, and each line starts on the take-off's
own track, 2 km and more out, so the bomber meets it lined up and high enough (a drop falls from
36 m at least). Heights come from the terrain (kit.ground_height); water is at y = 0. Every mission
is lost by a crash; the ones against the clock also when it runs out.
"""
import math

from . import kit

RUNWAY_SPAWN = (0, 12.1, -470)  # m: runway 36, on the ground, facing north
RUNWAY_18 = (0, 12.1, 470, 180)
# m: a star's trigger; the heavy bomber turns wide and climbs slowly, so its stars are taken
# within 15 m (the glow stays 3 m across).
STAR_RADIUS = 15  # m: the same runway from its north end, facing south


def on_ground(x, z, above=0):
    return (x, round(kit.ground_height(x, z) + above, 1), z)


def valley_floor(z):
    """A fire on the eastern valley's floor at northing z, approached up the valley (north): the
    floor's middle line is scripts/make-world.py's (x = 2480 + 90 sin(z / 650))."""
    return (round(2480 + 90 * math.sin(z / 650.0), 1), z, 0)


def lake_scoop(name="Lake scoop", active=True, x=-1600, z=900, yaw=0, length=700):
    """A stretch of the lake, skimmed northwards, to fill the tank."""
    return kit.scoop(name, (x, 0, z), yaw, length=length, active=active)


def target_zone(n, x, z, yaw=0):
    """A marked zone to drop water on: a fire's trigger wearing the drop target's look."""
    node = kit.fire(n, on_ground(x, z), yaw)[0]
    node["name"] = "Zone %d" % n
    node["children"] = [{"include": "../DropTarget.json"}]
    return node


def fire_mission(n, fires, star, capacity=2, loaded=None, scoops=(), extra_conditions=(), extra=(), note=""):
    """Mission n: put out every fire of `fires` ((x, z, yaw) each) with a tank of `capacity`
    drops (`loaded` at the start, full unless told) and the stretches in `scoops` to refill."""
    nodes = []
    names = []
    for i, (x, z, yaw) in enumerate(fires, 1):
        nodes += kit.fire(i, on_ground(x, z), yaw)
        names.append("Fire %d" % i)
    return kit.mission(
        n, RUNWAY_SPAWN,
        [*kit.win_fires(names), kit.lose_on_crash(), *extra_conditions],
        [kit.water_gun(capacity, loaded), *scoops, *nodes, *extra, kit.star(star, radius=STAR_RADIUS)],
        note=note, setup=[kit.firefight_setup()])


def missions():
    return [
        # 31: one fire in the fields at the foot of the hills, straight ahead of the runway.
        fire_mission(31, [(0, 1600, 0)], star=on_ground(420, 1000, 70), capacity=1,
                     scoops=[lake_scoop()],
                     note="One fire in the fields 2 km north of runway 36, at the foot of the hills; the tank starts full."),
        # 32: off runway 18 and down onto the sea south of the coast: one stretch to skim.
        kit.mission(
            32, RUNWAY_18,
            [kit.win_waypoints(["Scoop 1"]), kit.lose_on_crash()],
            [kit.water_gun(1, 0), kit.scoop("Scoop 1", (0, 0, -2450), 180, length=700, active=False),
             kit.star((250, 30, -1900))],
            note="Runway 18, then the marked stretch of sea south of the coast: lower than 8 m over the water and "
                 "faster than 30 m/s for 2 s fills the tank.",
            setup=[kit.firefight_setup()]),
        # 33: a grass fire beside the north end of the grass strip, 2.4 km north-east of the runway.
        fire_mission(33, [(1560, 1290, 58)], star=on_ground(150, 600, 45), capacity=1,
                     scoops=[lake_scoop()],
                     note="A grass fire beside the north end of the grass strip; the tank starts full."),
        # 34: a fire up the first slope of the northern hills, straight ahead: the climb decides.
        fire_mission(34, [(20, 1760, 0)], star=on_ground(-50, 1000, 22), capacity=1,
                     scoops=[lake_scoop()],
                     note="A fire up the first slope of the northern hills, 45 m over the runway: climb to reach it."),
        # 35: two fires at the town's edge, 90 s from the gate south of the runway: taken off southwards.
        kit.mission(
            35, RUNWAY_18,
            [*kit.win_fires(["Fire 1", "Fire 2"]), kit.lose_on_crash(), kit.lose_after(90, "Start gate")],
            [kit.water_gun(2), lake_scoop(), *kit.fire(1, on_ground(1000, -1080), 103),
             *kit.fire(2, on_ground(1293, -1145), 103), kit.start_gate("Start gate", (0, 40, -500), 180),
             kit.star(on_ground(50, -1000, 22), radius=STAR_RADIUS)],
            note="Runway 18 this time: two fires at the edge of the town, 90 s from the gate past the runway's end.",
            setup=[kit.firefight_setup()]),
        # 36: three marked zones north of the runway, all in one pass.
        kit.mission(
            36, RUNWAY_SPAWN,
            [*kit.win_fires(["Zone 1", "Zone 2"]), kit.lose_on_crash()],
            [kit.water_gun(2), lake_scoop(), target_zone(1, 0, 1560),
             target_zone(2, 0, 1850), kit.star(on_ground(-40, 800, 18), radius=STAR_RADIUS)],
            note="Two marked zones of 30 m in a row northwards at the foot of the hills, 290 m apart: a drop on "
                 "each in one pass, the second one over rising ground.",
            setup=[kit.firefight_setup()]),
        # 37: the tank empty: off runway 18 to scoop on the sea south of the coast, then the fire on the cliffs.
        kit.mission(
            37, RUNWAY_18,
            [*kit.win_fires(["Fire 1"]), kit.lose_on_crash()],
            [kit.water_gun(1, 0), kit.scoop("Sea scoop", (0, 0, -2450), 180, length=700),
             *kit.fire(1, on_ground(-600, -1550), 0), kit.star((-900, 25, -1900))],
            note="Runway 18: the tank starts empty; skim the marked stretch of sea south of the coast, then put "
                 "out the fire on the cliffs west of the town.",
            setup=[kit.firefight_setup()]),
        # 38: two fires on the slopes of the eastern valley, along the line from the airfield.
        fire_mission(38, [(1700, 1290, 0), (1760, 1560, 0)], star=on_ground(2150, 1900, 70), capacity=2,
                     scoops=[lake_scoop()],
                     note="Two fires on the floor of the eastern valley, 300 m apart, flown up the valley from its open south end."),
        # 39: three fires in the fields and trees north of the airfield within 150 s of the gate.
        fire_mission(39, [(30, 1560, 0), (0, 1850, 0)], star=on_ground(600, 1000, 60),
                     capacity=2, scoops=[lake_scoop()],
                     extra_conditions=[kit.lose_after(40, "Start gate")],
                     extra=[kit.start_gate("Start gate", (0, 40, 500), 0)],
                     note="Two fires in a row at the foot of the hills; 40 s from the gate after the take-off."),
        # 40: three fires up the eastern valley, one behind the other.
        fire_mission(40, [(1680, 1050, 0), (1700, 1290, 0), (1740, 1530, 0)], star=(-1650, 50, 1400),
                     capacity=3, scoops=[lake_scoop()],
                     note="Three fires on the floor of the eastern valley, 250 m apart, the last short of the bridge."),
    ]
