"""The aerobatic's ten missions (table entries in scripts/make-missions.py).

Ring courses rising in difficulty: long straight lines of 40 m rings first,
then turns, low passes over the runway, tighter rings round the tower, over
the town and the lake, through the eastern valley, against the clock and,
in the last ones, smaller rings on purpose. Every mission starts on runway 36
or the grass strip and is lost by a crash; the countdowns also by their
clock. Heights are world y (m); `over(x, z, h)` puts a point h m above the
ground there, from the world script's own height field.
"""
import math

from . import kit

_world_script = kit.world


def over(x, z, h):
    """[x, y, z] with y h m above the ground (or the water) at (x, z), rounded to 0.1 m."""
    return [round(x, 1), round(max(_world_script().height(x, z), 0.0) + h, 1), round(z, 1)]


RUNWAY = (0, 12.1, -470)
STRIP = (1500, 28, 660)
NORTH, EAST, SOUTH, WEST = 0, 90, 180, 270


def rings(points, width=40, height=40):
    """Rings "Ring 1".. at (pos, yaw[, (width, height)]) in order, each `width` x `height` m unless it
    says; a ring other than 40 m square draws its hoop to its opening."""
    out = []
    for i, point in enumerate(points, start=1):
        pos, yaw = point[:2]
        w, h = point[2] if len(point) > 2 else (width, height)
        node = kit.ring("Ring %d" % i, pos, yaw, size=[w, h, 8])
        if (w, h) != (40, 40):
            node["children"][0]["scale"] = [w / 40.0, h / 40.0, 1]
        out.append(node)
    return out


def along(positions):
    """(pos, yaw) for rings on a line of points, each facing from the one before it to the one after."""
    out = []
    for i, p in enumerate(positions):
        a, b = positions[max(i - 1, 0)], positions[min(i + 1, len(positions) - 1)]
        out.append((p, round(math.degrees(math.atan2(b[0] - a[0], b[2] - a[2])) % 360, 1)))
    return out


def course(n, spawn, points, star, width=40, height=40, countdown=None, note="", star_radius=6):
    """A ring course: the rings in order win; a crash loses, and with `countdown` = (seconds,
    gate position, gate yaw) the clock started by the gate before the first ring loses too."""
    children = rings(points, width, height)
    names = [c["name"] for c in children]
    conditions = [kit.win_waypoints(names), kit.lose_on_crash()]
    if countdown:
        seconds, gate, yaw = countdown
        children.insert(0, kit.start_gate("Start gate", gate, yaw))
        conditions.append(kit.lose_after(seconds, "Start gate"))
    children.append(kit.star(star, radius=star_radius))
    return kit.mission(n, spawn, conditions, children, note=note)


def valley_line(z):
    return _world_script().valley_x(z)


def missions():
    out = []
    # 11 First rings: four rings north of runway 36 climbing away, then a wide turn back south.
    out.append(course(11, RUNWAY, [
        (over(0, 900, 50), NORTH), (over(0, 1500, 70), NORTH),
        (over(700, 1100, 80), SOUTH), (over(700, 300, 60), SOUTH)],
        star=over(380, 1750, 110),
        note="Runway 36 north, a turn to the right, back south east of the airfield. The star hangs high in the turn."))
    # 12 Smoke on: the circuit round the airfield, its four corners as rings.
    out.append(course(12, RUNWAY, [
        (over(0, 900, 80), NORTH), (over(700, 1300, 100), EAST), (over(1000, 300, 100), SOUTH),
        (over(500, -700, 90), WEST), (over(-500, -200, 90), NORTH), (over(-500, 700, 90), NORTH)],
        star=over(170, -190, 45),
        note="A rectangle round the airfield; the star is over the hangar, inside the circuit."))
    # 13 Low pass: north beside the airfield, round to the west, then down runway 36 through three
    # rings 12 m over it.
    low = RUNWAY[1] + 12
    out.append(course(13, RUNWAY, [
        (over(600, 200, 70), NORTH), (over(600, 1000, 80), NORTH), (over(400, 1400, 70), WEST),
        (over(0, 900, 30), SOUTH),
        ([0, low, 400], SOUTH, (40, 20)), ([0, low, 0], SOUTH, (40, 20)), ([0, low, -400], SOUTH, (40, 20)),
        (over(0, -1100, 60), SOUTH)],
        star=[0, low + 40, 200],
        note="The low rings are 40 m wide and 20 m tall, 2 to 22 m over the runway; the star hangs 52 m over it, "
             "between two of them."))
    # 14 Round the tower: two rings past the tower, then rings circling it, 500 m out.
    tower = (160, -90)
    circle = []
    for i, bearing in enumerate((0, 90, 180, 270, 0)):
        a = math.radians(bearing)
        x, z = tower[0] + 500 * math.sin(a), tower[1] + 500 * math.cos(a)
        circle.append((over(x, z, 70 + 5 * i), (bearing + 90) % 360))
    out.append(course(14, RUNWAY, [(over(0, 1100, 80), NORTH), (over(tower[0], 900, 60), SOUTH)] + circle,
                      star=[tower[0], 140, tower[1]],
                      note="After two rings north of the tower, five rings 500 m round it clockwise; the star is "
                           "high over the tower, in the middle of the circle."))
    # 15 Town rings: down the main street from the north, then along the cross street.
    town = _world_script().TOWN
    tx, tz = town["x"], town["z"]
    out.append(course(15, RUNWAY, [
        (over(tx, tz + 900, 70), SOUTH), (over(tx, tz + 200, 45), SOUTH), (over(tx, tz - 150, 45), SOUTH),
        (over(tx - 600, tz - 500, 60), WEST), (over(tx - 1000, tz + 100, 60), NORTH),
        (over(tx - 400, tz + 40, 45), EAST), (over(tx + 200, tz, 45), EAST)],
        star=over(tx, tz, 80),
        note="Rings over the main street southward, round to the west, then east along the cross street; the "
             "star is high over the crossing."))
    # 16 Race the clock: the circuit against a countdown started by the gate.
    out.append(course(16, RUNWAY, [
        (over(700, 1300, 90), EAST), (over(1100, 200, 90), SOUTH), (over(500, -800, 80), WEST),
        (over(-600, -300, 80), NORTH), (over(-600, 700, 80), NORTH)],
        star=over(350, 1350, 35),
        countdown=(240, over(0, 800, 70), NORTH), star_radius=10,
        note="The gate north of the runway starts 240 s, time for the star too: it is low, off the line to "
             "the first ring."))
    # 17 Lake slalom: down to the lake's south end, then low rings up the lake, left and right of
    # its middle line.
    lake = _world_script().LAKE
    lx, lz = lake["x"], lake["z"]
    slalom = [(over(lx, lz - 1150, 35), NORTH)]
    for i, dz in enumerate((-560, -160, 240, 640)):
        slalom.append(([lx + (40 if i % 2 else -40), 22, lz + dz], NORTH))
    out.append(course(17, RUNWAY, slalom, star=over(lx + 140, lz - 1750, 30),
                      note="A ring by the lake's south shore, then four 22 m over the water, 40 m left and right "
                           "of its middle and 400 m apart; the star is low over the fields south of the lake, east of the run-up to the first ring."))
    # 18 Valley rings: from runway 36 round to the coastal plain, into the eastern valley from its open
    # south end and up its floor, under the bridge.
    valley = [over(2100, -800, 50), over(2330, -300, 50)] + [over(valley_line(z), z, 50)
                                                              for z in (150, 550, 900, 1300, 1750)]
    out.append(course(18, RUNWAY, along(valley),
                      star=over(valley_line(1100) - 420, 1100, 30),
                      note="Two rings on the coastal plain south of the valley, then five up its floor 50 m over it, "
                           "the fifth under the bridge; the star is on the western ridge."))
    # 19 Coast run: from the jetty west along the shore to the lighthouse, against the clock.
    coast = _world_script().coast_line
    lighthouse = _world_script().LIGHTHOUSE_X
    xs = [500, 0, -500, -1100]
    out.append(course(19, RUNWAY, along([over(x, coast(x) + 60, 40) for x in xs]),
                      star=over(700, coast(700) + 20, 15),
                      countdown=(220, over(900, coast(900) + 120, 45), WEST), star_radius=10,
                      note="The gate over the jetty starts 220 s, time for the star too; rings along the shore westward past the lighthouse; "
                           "the star is low over the beach by the jetty.", width=30, height=30))
    # 20 Air show: smaller rings over the airfield, the town and the lake.
    out.append(course(20, RUNWAY, [
        (over(0, 900, 60), NORTH), (over(800, 1200, 80), EAST), (over(1300, 200, 60), SOUTH),
        (over(tx, tz + 150, 45), SOUTH), (over(tx - 900, tz - 200, 50), WEST),
        (over(-1100, -600, 60), NORTH), ([lx, 25, lz - 400], NORTH), ([lx, 25, lz + 400], NORTH)],
        star=[lx + 220, 40, lz],
        note="Eight rings 30 m across; the star is over the lake, east of the last rings' line.", width=30, height=30))
    return out
