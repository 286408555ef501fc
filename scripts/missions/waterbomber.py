"""The water bomber's ten missions (table entries in scripts/make-missions.py): fires in the fields
and the forest north of the airfield, on the grass strip, the hills, the town and the valley,
scooping on the lake and the sea, against the clock and all over the island.

Every mission starts on runway 36, facing north: off the lake the hull runs a kilometre before it
flies, and the shores rise faster than the bomber climbs; the fields north of the runway rise
gently for 2 km. The tank holds `capacity` drops (a scoop on the lake fills it again), each fire
needs one drop on it; a fire is approached along its node's yaw, so every fire's line starts over
open, low ground. Heights come from the terrain (kit.ground_height); water is at y = 0. Every
mission is lost by a crash; the ones against the clock also when it runs out.
"""
from . import kit

RUNWAY_SPAWN = (0, 12.1, -470)  # m: runway 36, on the ground, facing north


def on_ground(x, z, above=0):
    return (x, round(kit.ground_height(x, z) + above, 1), z)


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
        [kit.water_gun(capacity, loaded), *scoops, *nodes, *extra, kit.star(star)],
        note=note, setup=[kit.firefight_setup()])


def missions():
    return [
        # 31: one fire in the fields at the foot of the hills, straight ahead of the runway.
        fire_mission(31, [(0, 1600, 0)], star=on_ground(420, 1000, 70), capacity=1,
                     scoops=[lake_scoop()],
                     note="One fire in the fields 2 km north of runway 36, at the foot of the hills; the tank starts full."),
        # 32: a course of two stretches of the lake to skim, both northwards.
        kit.mission(
            32, RUNWAY_SPAWN,
            [kit.win_waypoints(["Scoop 1", "Scoop 2"]), kit.lose_on_crash()],
            [kit.water_gun(1, 0), kit.scoop("Scoop 1", (-1800, 0, 850), 0, length=600, active=False),
             kit.scoop("Scoop 2", (-1500, 0, 850), 0, length=600, active=False),
             kit.star((-1650, 40, 1450))],
            note="Skim the two marked stretches of the lake in turn: lower than 8 m over the water and faster "
                 "than 30 m/s for 2 s.",
            setup=[kit.firefight_setup()]),
        # 33: a grass fire beside the strip, the tank empty: scoop on the lake first.
        fire_mission(33, [(1440, 1150, 0)], star=on_ground(1650, 1300, 45), capacity=1, loaded=0,
                     scoops=[lake_scoop()],
                     note="A grass fire beside the strip; the tank starts empty: scoop on the lake first."),
        # 34: two fires on the slopes of the northern hills, flown along the slope.
        fire_mission(34, [(-300, 1650, 82), (400, 1750, 82)], star=on_ground(100, 1500, 80), capacity=2,
                     scoops=[lake_scoop()],
                     note="Two fires on the slopes of the northern hills, one after the other eastwards."),
        # 35: two fires at the town's edge, 240 s from the gate north of the runway.
        fire_mission(35, [(650, -750, 135), (1150, -1150, 135)], star=on_ground(950, -950, 90), capacity=2,
                     scoops=[lake_scoop()],
                     extra_conditions=[kit.lose_after(240, "Start gate")],
                     extra=[kit.start_gate("Start gate", (0, 60, 700), 0)],
                     note="Fires at the edge of the town; 240 s from the gate north of the runway."),
        # 36: three marked zones north of the runway, all in one pass.
        kit.mission(
            36, RUNWAY_SPAWN,
            [*kit.win_fires(["Zone 1", "Zone 2", "Zone 3"]), kit.lose_on_crash()],
            [kit.water_gun(3), lake_scoop(), target_zone(1, 90, 1300), target_zone(2, 90, 1500),
             target_zone(3, 90, 1700), kit.star(on_ground(-250, 1300, 60))],
            note="Three marked zones of 30 m north of runway 36, 200 m apart: a drop on each in one pass.",
            setup=[kit.firefight_setup()]),
        # 37: the tank empty: scoop on the sea south of the coast, then the fire on the cliffs.
        fire_mission(37, [(-600, -1550, 0)], star=(-900, 25, -1900), capacity=1, loaded=0,
                     scoops=[kit.scoop("Sea scoop", (-1100, 0, -2500), 90, length=900)],
                     note="The tank starts empty: scoop on the sea south of the coast, then the fire on the cliffs."),
        # 38: two fires in the eastern valley.
        fire_mission(38, [(1900, 1500, 60), (2300, 1700, 60)], star=on_ground(2150, 1900, 70), capacity=2,
                     scoops=[lake_scoop()],
                     note="Two fires in the eastern valley, one after the other north-eastwards."),
        # 39: three fires in the fields and trees north of the airfield within 150 s of the gate.
        fire_mission(39, [(150, 1100, 0), (300, 1700, 0), (-200, 1500, 180)], star=on_ground(600, 1000, 60),
                     capacity=3, scoops=[lake_scoop()],
                     extra_conditions=[kit.lose_after(150, "Start gate")],
                     extra=[kit.start_gate("Start gate", (0, 60, 700), 0)],
                     note="Three fires in the fields north of the airfield; 150 s from the gate."),
        # 40: four fires over the island, two drops a tank: one scoop on the lake between.
        fire_mission(40, [(150, 1100, 0), (400, 1750, 82), (1440, 1150, 180), (1150, -1150, 135)],
                     star=(-1650, 50, 1400), capacity=2, scoops=[lake_scoop()],
                     note="Fires by the trees, on the hills, by the strip and in the town; two drops a tank."),
    ]
