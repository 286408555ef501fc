"""The bush plane's ten missions (table entries 21..30 in scripts/make-missions.py).

The bush plane is on floats: every mission starts on the water, on the lake's
north end facing south (its take-off run is along the lake), and its landings are on the lake or the sea. Cargo and drop
missions hang a crate under it (content/missions/Crate.json, one second in)
and run a clock: a crate that misses its target leaves nothing to win, and
the clock ends the mission. Ground heights come from scripts/make-world.py, so targets
stay on the ground if the terrain changes.
"""
from . import kit

_world = kit.world()

# The "Lake" spawn point: the lake's south end, facing north into the wind (down wind the floats
# weathervane off the line). The run takes some 800 m; the first targets lie east and south,
# away from the hills north of the lake.
LAKE_SOUTH = (-1650, 0, 250)
# s: the countdowns, some 1.3 to 1.5 times the bot's own time.
COUNTDOWN = {23: 240, 24: 270, 25: 200, 27: 150, 28: 200, 30: 170}
DROP_HEIGHT = 20               # m: the drop target's volume reaches this far over the ground


def ground(x, z):
    """World y of the surface at (x, z): the terrain, or the water over the lake and the sea."""
    return max(round(_world.height(x, z), 1), 0.0)


def over(x, z, height):
    """A point `height` m over the surface at (x, z)."""
    return [x, round(ground(x, z) + height, 1), z]


def crate(k, count):
    """Crate k of `count` (from 1): side by side along the fuselage, 1.3 m under the root."""
    along = (k - 1 - (count - 1) / 2) * 1.2
    return {"include": "../Crate.json", "name": "Cargo %d" % k, "position": [0, -1.3, round(along, 2)]}


def drop_target(name, x, z, yaw=0, size=40, once=False):
    """A square target on the ground for a load: a CargoTrigger (the load goes with it), or a
    CargoTriggerOnce (the load stays where it came down)."""
    return {"name": name, "layer": kit.TRIGGER_LAYER, "position": [x, ground(x, z), z], "rotation": [0, yaw, 0],
            "components": [{"type": "BoxCollider", "isTrigger": True, "center": [0, DROP_HEIGHT / 2, 0],
                            "size": [size, DROP_HEIGHT, size]},
                           {"type": "CargoTriggerOnce" if once else "CargoTrigger", "ID": 0}],
            "children": [{"include": "../DropTarget.json"}]}


def cargo_setup(count):
    return [{"type": "DropCargoMissionSetup", "_cargo": "Cargo %d" % k} for k in range(1, count + 1)]


def win_drops(targets):
    return {"type": "DropCargoCondition", "Type": "WIN", "_targetAmount": len(targets), "_triggers": list(targets)}


def clock_at_spawn(seconds, spawn):
    """A countdown that starts as the mission does: its start trigger, unseen, holds the spawn
    point. A load that missed leaves nothing to win, and the clock ends the mission then.
    (The crash volume that hears of missed loads lies outside the mission's file, which is
    loaded on its own too, so no condition here counts the misses themselves.)"""
    x, y, z = spawn[:3]
    trigger = {"name": "Start", "layer": kit.TRIGGER_LAYER, "position": [x, y, z],
               "components": [{"type": "BoxCollider", "isTrigger": True, "center": [0, 5, 0], "size": [60, 20, 60]},
                              {"type": "TimerStarter"}]}
    return kit.lose_after(seconds, "Start"), trigger


def water_zone(name, x, z, yaw=0, length=300):
    """A landing zone on the water, 60 m wide (floats need no runway's edges), 300 m long unless told."""
    return kit.landing_zone(name, (x, 0, z), yaw, size=(60, 8, length))


def ring_over(name, x, z, height, yaw=0):
    return kit.ring(name, over(x, z, height), yaw)


def clock(n):
    return clock_at_spawn(COUNTDOWN[n], LAKE_SOUTH)


def missions():
    m = []
    # 21: the first flight off the water: round to the south and west towards the coast.
    m.append(kit.mission(21, LAKE_SOUTH, [kit.win_waypoints(["Ring 1", "Ring 2", "Ring 3"]), kit.lose_on_crash()], [
        ring_over("Ring 1", -900, 200, 80, 180),
        ring_over("Ring 2", -900, -900, 80, 180),
        ring_over("Ring 3", -1700, -1300, 80, 270),
        kit.star(over(-1100, 900, 40)),
    ], note="Take off north along the lake, round to the south past its east shore, and west towards the coast."))
    # 22: out over the east shore and back onto the lake, along its length.
    m.append(kit.mission(22, LAKE_SOUTH, [kit.win_waypoints(["Ring 1", "Landing zone"]), kit.lose_on_crash()], [
        ring_over("Ring 1", -900, 700, 80, 180),
        water_zone("Landing zone", -1650, 1250, length=400),
        kit.star(over(-1500, 1300, 40)),
    ], note="Out over the east shore, south, round, and down on the lake's middle heading north."))
    # 23: the mail onto the grass strip; it stays where it lands.
    m.append(kit.mission(23, LAKE_SOUTH, [win_drops(["Strip"]), clock(23)[0], kit.lose_on_crash()], [
        crate(1, 1), clock(23)[1],
        drop_target("Strip", 1500, 900, 90, once=True),
        kit.star(over(-300, 1300, 40)),
    ], setup=cargo_setup(1), note="East over the airfield to the grass strip; before the clock runs out."))
    # 24: a crate onto the jetty south of the town; the sea beside it takes a miss.
    m.append(kit.mission(24, LAKE_SOUTH, [win_drops(["Jetty"]), clock(24)[0], kit.lose_on_crash()], [
        crate(1, 1), clock(24)[1],
        drop_target("Jetty", 890, -1500, 180, size=30, once=True),
        kit.star(over(760, -1320, 40)),
    ], setup=cargo_setup(1), note="South-east across the island to the jetty; the target is 30 m square."))
    # 25: a pack onto the summit north of the airfield.
    m.append(kit.mission(25, LAKE_SOUTH, [win_drops(["Summit"]), clock(25)[0], kit.lose_on_crash()], [
        crate(1, 1), clock(25)[1],
        drop_target("Summit", -100, 2200, 0, size=30),
        kit.star(over(-100, 2450, 40)),
    ], setup=cargo_setup(1), note="Climb to the hill top north of the airfield and drop on it, heading north."))
    # 26: a hop round the lake's east and south, down at its north end.
    m.append(kit.mission(26, LAKE_SOUTH,
                         [kit.win_waypoints(["Ring 1", "Ring 2", "Landing zone"]), kit.lose_on_crash()], [
        ring_over("Ring 1", -900, 700, 80, 180),
        ring_over("Ring 2", -1650, -600, 80, 270),
        water_zone("Landing zone", -1650, 1400),
        kit.star(over(-1500, 900, 40)),
    ], note="East, south over the shore, west and round, and down at the lake's north end (a shorter zone)."))
    # 27: a pack onto a clearing in the forest east of the lake (one crate: two made the take-off
    # run too long for the lake).
    m.append(kit.mission(27, LAKE_SOUTH, [win_drops(["Clearing"]), clock(27)[0], kit.lose_on_crash()], [
        crate(1, 1), clock(27)[1],
        drop_target("Clearing", -350, 1450, 90, size=30),
        kit.star(over(-500, 1900, 60)),
    ], setup=cargo_setup(1), note="A clearing 30 m square between the trees, before the clock runs out."))
    # 28: the doctor to the town against the clock: the gate east of the lake starts it.
    m.append(kit.mission(28, LAKE_SOUTH, [kit.win_waypoints(["Ring 1", "Landing zone"]),
                                          kit.lose_after(COUNTDOWN[28], "Start gate"), kit.lose_on_crash()], [
        kit.start_gate("Start gate", over(-900, 400, 70), 180),
        ring_over("Ring 1", 990, -892, 90, 180),
        water_zone("Landing zone", 950, -2250, 180, length=400),
        kit.star(over(-1500, 1300, 40)),
    ], note="Through the gate east of the lake, south over the church, down on the sea east of the jetty before the clock runs out."))
    # 29: south-east to the coast and down on the open sea.
    m.append(kit.mission(29, LAKE_SOUTH, [kit.win_waypoints(["Ring 1", "Landing zone"]), kit.lose_on_crash()], [
        ring_over("Ring 1", -900, -300, 80, 180),
        water_zone("Landing zone", -800, -2150, 90),
        kit.star(over(-2500, -2000, 40)),
    ], note="East, south over the hills to the coast, round west and back east along it and down on the sea 250 m off the shore."))
    # 30: the round trip: through the gate, the crate onto the jetty, against the clock.
    m.append(kit.mission(30, LAKE_SOUTH, [win_drops(["Jetty"]), kit.lose_after(COUNTDOWN[30], "Start gate"),
                                          kit.lose_on_crash()], [
        crate(1, 1),
        kit.start_gate("Start gate", over(-900, 400, 70), 180),
        drop_target("Jetty", 890, -1500, 180, size=20, once=True),
        kit.star(over(0, -600, 60)),
    ], setup=cargo_setup(1), note="Through the gate, over the town, the crate onto the jetty (a 20 m square), before the clock runs out."))
    return m
