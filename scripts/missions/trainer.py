"""The trainer's ten missions (table entries 1..10 in scripts/make-missions.py).

The basics, rising in difficulty: wide checkpoints near the airfield first,
then landings on runway 36 and the grass strip, the town, the coast and the
eastern valley with the narrower rings, and two countdowns. Every mission is
lost by a crash; the countdowns also on the clock. Heights are world y in
metres (the ground under each gate is at least 40 m below its centre; the
terrain heights are those of scripts/make-world.py). The trainer takes off
from runway 36 at (0, 12.1, -470) facing north, or from the grass strip.
"""
from . import kit

RUNWAY = (0, 12.1, -470)
GRASS_STRIP = (1500, 28, 660)
STAR_RADIUS = 8  # m: a little larger than the kit's, for a first aircraft


def _course(n, spawn, gates, star, timer=None, finish=None):
    """Mission n: fly `gates` (builders' nodes) in order, then `finish` (a landing zone) if given.

    timer: (seconds, start gate node) for a countdown lost on the clock."""
    children = list(gates)
    names = [g["name"] for g in gates]
    if finish:
        children.append(finish)
        names.append(finish["name"])
    conditions = [kit.win_waypoints(names), kit.lose_on_crash()]
    if timer:
        seconds, gate = timer
        children.insert(0, gate)
        conditions.append(kit.lose_after(seconds, gate["name"]))
    children.append(kit.star(star, STAR_RADIUS))
    return kit.mission(n, spawn, conditions, children)


def _runway_zone(z=100, width=40, length=300):
    """The marked zone on runway 36 (centre line x 0, surface 12.1 m), landed in northwards."""
    return kit.landing_zone("Landing zone", (0, 12.1, z), 0, (width, 8, length))


def _strip_zone(width=30, length=300):
    """The marked zone on the grass strip (centre (1500, 28, 900), 520 m long), landed in northwards."""
    return kit.landing_zone("Landing zone", (1500, 28, 1000), 0, (width, 8, length))


def missions():
    cp, ring = kit.checkpoint, kit.ring
    return [
        # 1 First flight: three wide checkpoints north and east of the airfield, no turn behind.
        _course(1, RUNWAY, [cp("Checkpoint 1", (0, 70, 800)), cp("Checkpoint 2", (500, 100, 1300), 90),
                            cp("Checkpoint 3", (1000, 100, 800), 180)],
                star=(300, 110, 1150)),
        # 2 Airfield circuit: upwind, crosswind, downwind, base and final round runway 36.
        _course(2, RUNWAY, [cp("Upwind", (0, 80, 800)), cp("Crosswind", (-700, 110, 1100), 270),
                            cp("Downwind", (-800, 110, -200), 180), cp("Base", (-200, 90, -1100), 90),
                            cp("Final", (0, 60, -600))],
                star=(-950, 120, 450)),
        # 3 Runway landing: a left-hand circuit, then the marked zone on runway 36.
        _course(3, RUNWAY, [cp("Downwind", (-600, 110, 600), 180), cp("Base", (-300, 90, -1200), 90)],
                finish=_runway_zone(), star=(-800, 110, -300)),
        # 4 Grass strip: east past the apron, then the strip's zone from the south, over the ridge before it.
        _course(4, RUNWAY, [cp("Checkpoint 1", (700, 90, 200), 90)], finish=_strip_zone(),
                star=(900, 110, -150)),
        # 5 Town tour: over the main street, past the church tower, back north to the airfield.
        _course(5, RUNWAY, [ring("Ring 1", (600, 90, -500), 150), ring("Main street", (950, 80, -1000), 180),
                            ring("Church", (700, 90, -1350), 270), ring("Home", (200, 80, -1000), 0)],
                star=(1060, 70, -900)),
        # 6 Coastline: over the jetty, then westward along the southern shore, low over the beaches.
        _course(6, RUNWAY, [ring("Jetty", (950, 70, -1350), 180), ring("Beach 1", (400, 60, -1600), 270),
                            ring("Beach 2", (-300, 55, -1900), 270), ring("Beach 3", (-1000, 60, -1950), 270)],
                star=(100, 60, -1850)),
        # 7 Hop to the strip: through the start gate north of the runway and onto the grass strip in time.
        _course(7, RUNWAY, [], timer=(150, kit.start_gate("Start gate", (0, 60, 800))),
                finish=_strip_zone(), star=(700, 100, 900)),
        # 8 Hill valley: over the northern lowland, then up the valley between the eastern hills.
        _course(8, RUNWAY, [ring("Ring 1", (300, 120, 1400), 30), ring("Valley mouth", (1650, 140, 1950), 0),
                            ring("Valley", (1750, 140, 2400), 0)],
                star=(1000, 170, 1750)),
        # 9 Circuit and landing: a right-hand circuit over the apron and a narrower zone on runway 36.
        _course(9, RUNWAY, [ring("Crosswind", (600, 110, 800), 90), ring("Downwind", (900, 110, -300), 180),
                            ring("Base", (400, 90, -1200), 270)],
                finish=_runway_zone(z=50, width=30, length=250), star=(1100, 120, 300)),
        # 10 Round the island: the lake, its western shore, the coast and the town against the clock.
        _course(10, RUNWAY, [ring("Lake", (-1200, 90, 1300), 270), ring("West shore", (-1900, 110, 300), 180),
                             ring("Coast", (-900, 70, -1850), 90), ring("Town", (900, 100, -1200), 45)],
                timer=(270, kit.start_gate("Start gate", (0, 70, 800))), star=(-700, 120, 1450)),
    ]
