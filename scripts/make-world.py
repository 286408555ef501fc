#!/usr/bin/env python3
"""Generates the "Game" scene's world into content/world/ (scene-format JSON).

    python3 scripts/make-world.py            # writes content/world/*.json
    python3 scripts/make-world.py OUT_DIR    # somewhere else

Only Python's standard library is used and every random number comes from a
seeded hash, so running it again gives the same files byte for byte. The
files are included by content/scenes/Game.json; content/README.md describes
the world and how to change it.

Frame: metres, X east, Y up, Z north; the world origin is the middle of the
main runway's length. Sea level is y = 0 (the water plane and its colliders).

Files:
  terrain.json  the height field (TerrainCollider for the physics, drawn by
                TerrainRenderer from the same samples), on the ground layer
  airfield.json main runway (paved, its own collider), taxiway, apron,
                hangar, tower, windsock, the grass strip and its markers
  town.json     houses, church and roads of the small town
  trees.json    forest patches and single trees
  landmarks.json lighthouse, radio mast and the bridge over the eastern valley
"""
import json
import math
import os
import sys

# --- settings a world builder changes -------------------------------------------------------
SEED = 20261223
SIZE = 6000.0            # m, edge of the square height field
CELL = 30.0              # m between samples (201 x 201 samples)
GROUND_LAYER = 8         # seen by the flight model's ground probe and the wheels
SEA_LEVEL = 0.0          # m

AIRFIELD = dict(x=0.0, z=0.0, height=12.0, length=1000.0, width=30.0,
                flat_half_x=170.0, flat_half_z=650.0, blend=260.0)
GRASS_STRIP = dict(x=1500.0, z=900.0, height=28.0, length=520.0, width=25.0,
                   flat_half_x=60.0, flat_half_z=320.0, blend=200.0)
LAKE = dict(x=-1650.0, z=900.0, radius_x=420.0, radius_z=760.0, depth=9.0)
TOWN = dict(x=950.0, z=-950.0, height=9.0, radius=260.0, blend=220.0)
COAST_Z = -1750.0        # m, mean northing of the shore line in the south
# The eastern valley: a floor `floor_half` either side of a line winding about x (by `wind` m),
# walls rising to ridges `ridge` m over the floor at `crest`, open to the coastal plain in the
# south and fading into the hills in the north (from z0 to z1, each end over `ends`).
VALLEY = dict(x=2480.0, wind=90.0, z0=-300.0, z1=2500.0, ends=350.0, floor=45.0, floor_half=150.0,
              crest=460.0, ridge=165.0, outer=350.0)
HILL_HEIGHT = 330.0      # m, tallest hills, in the north and at the edges

COUNT = int(round(SIZE / CELL)) + 1
ORIGIN = -SIZE / 2.0


# --- deterministic noise --------------------------------------------------------------------
def hash01(ix, iz, seed):
    h = (ix * 374761393 + iz * 668265263 + seed * 2246822519) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    h ^= h >> 16
    return (h & 0xFFFFFF) / 16777215.0


def smooth(t):
    t = min(1.0, max(0.0, t))
    return t * t * (3.0 - 2.0 * t)


def value_noise(x, z, seed):
    ix, iz = math.floor(x), math.floor(z)
    fx, fz = smooth(x - ix), smooth(z - iz)
    a, b = hash01(ix, iz, seed), hash01(ix + 1, iz, seed)
    c, d = hash01(ix, iz + 1, seed), hash01(ix + 1, iz + 1, seed)
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fz


def fbm(x, z, scale, seed, octaves=4):
    total, amp, freq, norm = 0.0, 1.0, 1.0, 0.0
    for o in range(octaves):
        total += amp * value_noise(x * freq / scale, z * freq / scale, seed + o * 101)
        norm += amp
        amp *= 0.5
        freq *= 2.03
    return total / norm


def rand(i, salt):
    return hash01(i, salt, SEED + 7)


# --- the height of the land -----------------------------------------------------------------
def rect_weight(x, z, area):
    """0 inside the flattened rectangle of an area, rising to 1 over its blend distance."""
    dx = max(0.0, abs(x - area["x"]) - area["flat_half_x"])
    dz = max(0.0, abs(z - area["z"]) - area["flat_half_z"])
    return smooth(math.hypot(dx, dz) / area["blend"])


def coast_line(x):
    return COAST_Z + 260.0 * math.sin(x / 900.0 + 0.6) + 120.0 * math.sin(x / 310.0)


def natural_height(x, z):
    # Rolling lowland rising from the shore, hills growing away from the airfield.
    shore = z - coast_line(x)
    land = 4.0 + 22.0 * smooth(shore / 1800.0) + 10.0 * fbm(x, z, 700.0, SEED)
    d_field = math.hypot(x - AIRFIELD["x"], (z - AIRFIELD["z"]) * 0.7)
    hills = smooth((d_field - 700.0) / 1600.0)
    north = smooth((z - 600.0) / 1700.0)
    edge = smooth((max(abs(x), abs(z)) - 2000.0) / 900.0)
    amp = HILL_HEIGHT * max(hills * (0.35 + 0.65 * north), edge)
    n = fbm(x + 9000.0, z - 4000.0, 900.0, SEED + 17)
    land += amp * n * n * 1.4
    # Below the shore the ground falls to the sea floor.
    if shore < 0.0:
        land = min(land, SEA_LEVEL - 14.0 * smooth(-shore / 300.0) + 3.0 * smooth((shore + 80.0) / 80.0))
    elif shore < 120.0:
        land = land * smooth(shore / 120.0) + 1.0 * (1.0 - smooth(shore / 120.0))
    return land


def lake_r(x, z):
    """Elliptic distance from the lake's middle: 1 on its shore line."""
    return math.hypot((x - LAKE["x"]) / LAKE["radius_x"], (z - LAKE["z"]) / LAKE["radius_z"])


def valley_x(z):
    """The valley floor's middle line at northing z."""
    return VALLEY["x"] + VALLEY["wind"] * math.sin(z / 650.0)


def valley_weight(z):
    """1 along the valley, fading to 0 past its two ends."""
    v = VALLEY
    return smooth((z - v["z0"]) / v["ends"]) * smooth((v["z1"] - z) / v["ends"])


def valley(x, z, h):
    """The height h carved into the valley: a flat floor, walls up to the ridges, the land beyond."""
    v = VALLEY
    a = valley_weight(z)
    if a <= 0.0:
        return h
    dx = abs(x - valley_x(z))
    if dx > v["crest"] + v["outer"]:
        return h
    crest = v["floor"] + v["ridge"] * (0.85 + 0.3 * fbm(x, z, 400.0, SEED + 51, octaves=2))
    wall = v["floor"] + (crest - v["floor"]) * smooth((dx - v["floor_half"]) / (v["crest"] - v["floor_half"]))
    w = a * (1.0 - smooth((dx - v["crest"]) / v["outer"]))
    return h * (1.0 - w) + wall * w


def height(x, z):
    h = valley(x, z, natural_height(x, z))
    # The lake: a basin 1.5 m above the water at r = 1, its floor at -depth from r = 0.7 in,
    # blending into the land out to r = 1.6.
    r = lake_r(x, z)
    if r < 1.0:
        h = 1.5 - (1.5 + LAKE["depth"]) * smooth((1.0 - r) / 0.3)
    elif r < 1.6:
        w = smooth((r - 1.0) / 0.6)
        h = 1.5 * (1.0 - w) + h * w
    for area in (AIRFIELD, GRASS_STRIP):
        w = rect_weight(x, z, area)
        h = area["height"] * (1.0 - w) + h * w
    d_town = math.hypot(x - TOWN["x"], z - TOWN["z"])
    w = smooth((d_town - TOWN["radius"]) / TOWN["blend"])
    h = TOWN["height"] * (1.0 - w) + h * w
    return h


def build_heights():
    rows = []
    for iz in range(COUNT):
        z = ORIGIN + iz * CELL
        for ix in range(COUNT):
            x = ORIGIN + ix * CELL
            rows.append(round(height(x, z), 1))
    return rows


def sample(heights, x, z):
    gx, gz = (x - ORIGIN) / CELL, (z - ORIGIN) / CELL
    ix, iz = min(int(gx), COUNT - 2), min(int(gz), COUNT - 2)
    fx, fz = gx - ix, gz - iz
    at = lambda i, k: heights[k * COUNT + i]
    a = at(ix, iz) + (at(ix + 1, iz) - at(ix, iz)) * fx
    b = at(ix, iz + 1) + (at(ix + 1, iz + 1) - at(ix, iz + 1)) * fx
    return a + (b - a) * fz


# --- scene nodes ----------------------------------------------------------------------------
# Scenery that never moves: the window client merges its meshes per area of the world (StaticBatch).
STATIC_BATCH = [{"type": "StaticBatch", "cellSize": 500}]


def r3(v):
    return [round(c, 2) for c in v]


def mesh(name, pos, scale, color, shape="box", rotation=None, collider=False, material=None, layer=None):
    node = {"name": name, "position": r3(pos), "scale": r3(scale)}
    if rotation:
        node["rotation"] = r3(rotation)
    if layer is not None:
        node["layer"] = layer
    renderer = {"type": "MeshRenderer", "mesh": shape, "color": [round(c, 3) for c in color]}
    if material:
        renderer["material"] = material
    comps = [renderer]
    if collider:
        comps.append({"type": "BoxCollider"})
    node["components"] = comps
    return node


def terrain_file(heights):
    return {"//": "Generated by scripts/make-world.py; do not edit by hand.",
            "nodes": [{
                "name": "Terrain", "layer": GROUND_LAYER, "position": [ORIGIN, 0, ORIGIN],
                "components": [
                    {"type": "TerrainCollider", "countX": COUNT, "countZ": COUNT, "cellSize": [CELL, CELL],
                     "heights": heights, "material": {"friction": 0.8, "bounciness": 0}},
                    {"type": "TerrainRenderer", "waterLevel": SEA_LEVEL, "snowHeight": 290}]}]}


WHITE = (0.93, 0.93, 0.9, 1)
ASPHALT = (0.19, 0.19, 0.21, 1)


def airfield_file(heights):
    a = AIRFIELD
    top = a["height"] + 0.1  # the paved surface, 10 cm above the flattened ground
    children = [{
        "name": "Runway 36", "layer": GROUND_LAYER, "position": [a["x"], top - 0.25, a["z"]],
        "scale": [a["width"], 0.5, a["length"]],
        "components": [{"type": "MeshRenderer", "mesh": "box", "color": list(ASPHALT)},
                       {"type": "BoxCollider", "material": {"friction": 0.9, "bounciness": 0}}]}]
    # Centre line, threshold bars and touchdown marks: paint only, no colliders.
    half = a["length"] / 2.0
    for i in range(int((a["length"] - 120.0) / 60.0)):
        z = a["z"] - half + 90.0 + i * 60.0
        children.append(mesh("Centre line %d" % i, (a["x"], top + 0.01, z), (0.9, 0.02, 30), WHITE, material="unlit"))
    for end, sign in (("South", -1), ("North", 1)):
        for i in range(8):
            x = a["x"] - 12.25 + i * 3.5
            children.append(mesh("Threshold %s %d" % (end, i), (x, top + 0.01, a["z"] + sign * (half - 15.0)),
                                 (1.8, 0.02, 22), WHITE, material="unlit"))
        for side in (-1, 1):
            children.append(mesh("Touchdown %s %d" % (end, (side + 1) // 2),
                                 (a["x"] + side * 7.0, top + 0.01, a["z"] + sign * (half - 150.0)),
                                 (4, 0.02, 30), WHITE, material="unlit"))
    # Taxiway to the apron on the east side, apron, hangar, tower, fuel tank.
    ax = a["x"] + 110.0
    children.append(mesh("Taxiway", (a["x"] + 55.0, a["height"] + 0.05, a["z"] - 150.0), (80, 0.1, 16), ASPHALT))
    children.append(mesh("Apron", (ax, a["height"] + 0.05, a["z"] - 150.0), (70, 0.1, 160), (0.27, 0.27, 0.28, 1)))
    children.append(mesh("Hangar", (ax + 60.0, a["height"] + 6.0, a["z"] - 190.0), (34, 12, 40),
                         (0.62, 0.64, 0.66, 1), collider=True))
    children.append(mesh("Hangar roof", (ax + 60.0, a["height"] + 12.0, a["z"] - 190.0), (34, 3, 40),
                         (0.45, 0.2, 0.18, 1), shape="cylinder", rotation=(0, 0, 90)))
    children.append(mesh("Tower", (ax + 50.0, a["height"] + 9.0, a["z"] - 90.0), (6, 18, 6),
                         (0.85, 0.84, 0.8, 1), collider=True))
    children.append(mesh("Tower cab", (ax + 50.0, a["height"] + 19.5, a["z"] - 90.0), (8, 3, 8),
                         (0.3, 0.5, 0.6, 0.85), material="glass"))
    children.append(mesh("Fuel tank", (ax + 30.0, a["height"] + 2.0, a["z"] - 250.0), (5, 4, 5),
                         (0.9, 0.9, 0.88, 1), shape="cylinder", collider=True))
    # Windsock beside the runway's south end (GSWindMeterAux finds its nodes by name).
    children.append({
        "name": "Windsock", "position": [a["x"] + 45.0, a["height"], a["z"] - half + 120.0],
        "components": [{"type": "GSWindMeterAux"}],
        "children": [
            mesh("Windsock mast", (0, 3, 0), (0.2, 6, 0.2), (0.8, 0.8, 0.8, 1), shape="cylinder"),
            {"name": "WindMeterPivot", "position": [0, 6, 0], "children": [
                {"name": "WindMeterNode", "children": [
                    {"name": "WindMeterScaler", "children": [
                        mesh("Windsock cloth", (0, 0, 1.2), (0.7, 0.7, 2.4), (0.95, 0.45, 0.1, 1),
                             shape="cone", rotation=(90, 0, 0))]}]}]}]})
    # The grass strip: mown grass on the flattened ground, white corner markers.
    g = GRASS_STRIP
    children.append(mesh("Grass strip 09", (g["x"], g["height"] + 0.02, g["z"]), (g["width"], 0.04, g["length"]),
                         (0.36, 0.52, 0.22, 1)))
    for i, (sx, sz) in enumerate(((-1, -1), (1, -1), (-1, 1), (1, 1))):
        children.append(mesh("Strip marker %d" % i,
                             (g["x"] + sx * (g["width"] / 2 + 1), g["height"] + 0.3, g["z"] + sz * g["length"] / 2),
                             (1.5, 0.6, 1.5), WHITE))
    children.append(mesh("Strip shed", (g["x"] + 35.0, g["height"] + 2.5, g["z"] - 200.0), (8, 5, 10),
                         (0.55, 0.4, 0.28, 1), collider=True))
    return {"//": "Generated by scripts/make-world.py; do not edit by hand.",
            "nodes": [{"name": "Airfields", "children": children}]}


def town_file(heights):
    t = TOWN
    children = []
    roof_colors = [(0.62, 0.22, 0.16, 1), (0.42, 0.3, 0.26, 1), (0.3, 0.32, 0.36, 1)]
    wall_colors = [(0.92, 0.88, 0.78, 1), (0.85, 0.8, 0.72, 1), (0.95, 0.93, 0.9, 1), (0.8, 0.72, 0.6, 1)]
    # Two crossing streets, houses along them.
    children.append(mesh("Main street", (t["x"], t["height"] + 0.03, t["z"]), (8, 0.06, 2 * t["radius"]),
                         (0.3, 0.3, 0.31, 1)))
    children.append(mesh("Cross street", (t["x"], t["height"] + 0.03, t["z"]), (2 * t["radius"], 0.06, 8),
                         (0.3, 0.3, 0.31, 1)))
    n = 0
    for street in range(2):
        for i in range(9):
            along = -t["radius"] + 30.0 + i * 55.0
            if abs(along) < 25.0:
                continue
            for side in (-1, 1):
                k = n * 7 + street
                w, d, h = 9 + 5 * rand(k, 1), 8 + 4 * rand(k, 2), 5 + 4 * rand(k, 3)
                off = side * (14 + 6 * rand(k, 4))
                x, z = (t["x"] + off, t["z"] + along) if street == 0 else (t["x"] + along, t["z"] + off)
                yaw = 0 if street == 0 else 90
                base = t["height"]
                children.append(mesh("House %d" % n, (x, base + h / 2, z), (w, h, d),
                                     wall_colors[n % len(wall_colors)], rotation=(0, yaw, 0), collider=True))
                # A box turned 45 degrees about the ridge: its upper half is a gabled roof.
                children.append(mesh("House %d roof" % n, (x, base + h, z), (w * 0.71, w * 0.71, d),
                                     roof_colors[n % len(roof_colors)], rotation=(0, yaw, 45)))
                n += 1
    children.append(mesh("Church", (t["x"] + 40, t["height"] + 6, t["z"] + 40), (12, 12, 24), (0.9, 0.88, 0.82, 1),
                         collider=True))
    children.append(mesh("Church tower", (t["x"] + 40, t["height"] + 14, t["z"] + 58), (5, 28, 5),
                         (0.88, 0.86, 0.8, 1), collider=True))
    children.append(mesh("Church spire", (t["x"] + 40, t["height"] + 32, t["z"] + 58), (5, 8, 5),
                         (0.3, 0.34, 0.3, 1), shape="cone"))
    # A jetty on the shore south of the town.
    shore_z = coast_line(t["x"]) + 10.0
    children.append(mesh("Jetty", (t["x"] - 60, 0.6, shore_z - 30), (4, 0.4, 80), (0.5, 0.38, 0.25, 1), collider=True))
    return {"//": "Generated by scripts/make-world.py; do not edit by hand.",
            "nodes": [{"name": "Town", "components": STATIC_BATCH, "children": children}]}


# Landmarks to navigate by: a lighthouse on the headland west of the town, a radio mast on the
# summit north of the airfield, a bridge across the eastern valley (deck height over the floor, m).
LIGHTHOUSE_X = -740.0     # m east; it stands 45 m inland of the shore line there
RADIO_MAST = dict(x=810.0, z=2390.0, height=60.0)
BRIDGE = dict(z=900.0, deck=95.0, half_span=390.0, pier=270.0)


def landmarks_file(heights):
    children = []
    red, white = (0.78, 0.12, 0.1, 1), WHITE
    # The lighthouse: a white tower 24 m tall banded red, a glass lantern and a red cap.
    x, z = LIGHTHOUSE_X, coast_line(LIGHTHOUSE_X) + 45.0
    base = sample(heights, x, z)
    children.append({"name": "Lighthouse", "position": r3((x, base, z)), "children": [
        mesh("Lighthouse tower", (0, 12, 0), (5, 24, 5), white, shape="cylinder", collider=True),
        *[mesh("Lighthouse band %d" % i, (0, 5 + 7 * i, 0), (5.2, 2.5, 5.2), red, shape="cylinder") for i in range(3)],
        mesh("Lighthouse lantern", (0, 25.5, 0), (3.6, 3, 3.6), (1, 0.95, 0.6, 0.9), shape="cylinder", material="glass"),
        mesh("Lighthouse cap", (0, 28, 0), (4.4, 2.5, 4.4), red, shape="cone")]})
    # The radio mast: a lattice drawn as a thin box in red and white sections, on a hut.
    m = RADIO_MAST
    base = sample(heights, m["x"], m["z"])
    sections = 6
    children.append({"name": "Radio mast", "position": r3((m["x"], base, m["z"])), "children": [
        mesh("Radio mast hut", (6, 2, 0), (6, 4, 5), (0.7, 0.7, 0.68, 1), collider=True),
        *[mesh("Radio mast section %d" % i, (0, (i + 0.5) * m["height"] / sections, 0),
               (1.2, m["height"] / sections, 1.2), red if i % 2 == 0 else white, collider=True)
          for i in range(sections)],
        mesh("Radio mast light", (0, m["height"] + 0.6, 0), (1.2, 1.2, 1.2), (1, 0.2, 0.1, 1), shape="sphere",
             material="unlit")]})
    # The bridge: a deck across the valley, its ends in the walls, on two piers either side of the
    # floor (the middle, 2 x pier wide, is open to fly under).
    b, v = BRIDGE, VALLEY
    cx = valley_x(b["z"])
    deck = v["floor"] + b["deck"]
    parts = [mesh("Bridge deck", (0, deck, 0), (2 * b["half_span"], 3, 12), (0.62, 0.6, 0.56, 1), collider=True)]
    for side in (-1, 1):
        parts.append(mesh("Bridge rail %d" % ((side + 1) // 2), (0, deck + 2, side * 5.7), (2 * b["half_span"], 1, 0.6),
                          (0.8, 0.3, 0.15, 1)))
        px = side * b["pier"]
        ground = sample(heights, cx + px, b["z"])
        tall = deck - 1.5 - ground + 2.0  # from 2 m into the ground up to the deck's underside
        parts.append(mesh("Bridge pier %d" % ((side + 1) // 2), (px, ground - 2.0 + tall / 2, 0), (8, tall, 10),
                          (0.55, 0.53, 0.5, 1), collider=True))
    children.append({"name": "Valley bridge", "position": r3((cx, 0, b["z"])), "children": parts})
    return {"//": "Generated by scripts/make-world.py; do not edit by hand.",
            "nodes": [{"name": "Landmarks", "children": children}]}


def clear_of_features(x, z):
    if abs(x - AIRFIELD["x"]) < AIRFIELD["flat_half_x"] + 120 and abs(z - AIRFIELD["z"]) < AIRFIELD["flat_half_z"] + 200:
        return False
    g = GRASS_STRIP
    if abs(x - g["x"]) < g["flat_half_x"] + 60 and abs(z - g["z"]) < g["flat_half_z"] + 150:
        return False
    if math.hypot(x - TOWN["x"], z - TOWN["z"]) < TOWN["radius"] + 40:
        return False
    if lake_r(x, z) < 1.15:
        return False
    if abs(z - BRIDGE["z"]) < 40 and abs(x - valley_x(z)) < BRIDGE["half_span"]:
        return False
    for lx, lz in ((LIGHTHOUSE_X, coast_line(LIGHTHOUSE_X) + 45.0), (RADIO_MAST["x"], RADIO_MAST["z"])):
        if math.hypot(x - lx, z - lz) < 40:
            return False
    return abs(x) < SIZE / 2 - 100 and abs(z) < SIZE / 2 - 100


def trees_file(heights):
    children = []
    trunk = (0.4, 0.3, 0.2, 1)
    crowns = [(0.16, 0.36, 0.14, 1), (0.2, 0.42, 0.16, 1), (0.13, 0.3, 0.15, 1)]
    count, attempt = 0, 0
    while count < 360 and attempt < 20000:
        attempt += 1
        x = ORIGIN + 150 + rand(attempt, 11) * (SIZE - 300)
        z = ORIGIN + 150 + rand(attempt, 12) * (SIZE - 300)
        if not clear_of_features(x, z):
            continue
        h = sample(heights, x, z)
        if h < 3.0 or h > 240.0:
            continue
        # Forests where a slow noise is high; elsewhere a few single trees.
        forest = fbm(x, z, 500.0, SEED + 33, octaves=2)
        if forest < 0.55 and rand(attempt, 13) > 0.06:
            continue
        size = 0.7 + 0.6 * rand(attempt, 14)
        crown_h = 9.0 * size
        children.append({
            "name": "Tree %d" % count, "position": r3((x, h, z)),
            "components": [{"type": "CapsuleCollider", "radius": 0.5 * size, "height": 4 * size + crown_h,
                            "center": [0, (4 * size + crown_h) / 2, 0]}],
            "children": [
                mesh("Trunk", (0, 2 * size, 0), (0.6 * size, 4 * size, 0.6 * size), trunk, shape="cylinder"),
                mesh("Crown", (0, 4 * size + crown_h / 2 - 1, 0), (4.5 * size, crown_h, 4.5 * size),
                     crowns[count % 3], shape="cone")]})
        count += 1
    return {"//": "Generated by scripts/make-world.py; do not edit by hand.",
            "nodes": [{"name": "Trees", "components": STATIC_BATCH, "children": children}]}


def write(path, doc, compact=False):
    with open(path, "w") as f:
        if compact:
            json.dump(doc, f, separators=(",", ":"))
        else:
            f.write("{\n")
            f.write('  "//": %s,\n' % json.dumps(doc["//"]))
            f.write('  "nodes": [\n')
            root = dict(doc["nodes"][0])
            kids = root.pop("children")
            head = json.dumps(root)[:-1]
            f.write("    %s, \"children\": [\n" % head)
            f.write(",\n".join("      " + json.dumps(k) for k in kids))
            f.write("\n    ]}\n  ]\n}\n")


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content", "world")
    os.makedirs(out, exist_ok=True)
    heights = build_heights()
    write(os.path.join(out, "terrain.json"), terrain_file(heights), compact=True)
    write(os.path.join(out, "airfield.json"), airfield_file(heights))
    write(os.path.join(out, "town.json"), town_file(heights))
    write(os.path.join(out, "trees.json"), trees_file(heights))
    write(os.path.join(out, "landmarks.json"), landmarks_file(heights))
    lo, hi = min(heights), max(heights)
    print("terrain %d x %d samples, %.0f m, heights %.1f .. %.1f m" % (COUNT, COUNT, SIZE, lo, hi))
    for name in ("airfield", "grass strip"):
        a = AIRFIELD if name == "airfield" else GRASS_STRIP
        print("%s at (%.0f, %.1f, %.0f)" % (name, a["x"], sample(heights, a["x"], a["z"]), a["z"]))


if __name__ == "__main__":
    main()
