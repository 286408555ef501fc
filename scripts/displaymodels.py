"""Display models of the hangar aircraft, written as glTF 2.0 with normals and materials.

Only what is drawn: the physics boxes and the tagged nodes of the flight model
are made by make-aircraft.py and stay as they are. Everything here is built
from a few shapes, all in the prefab's frame (root at the centre of mass,
X right, Y up, Z forward, metres):

- loft: a fuselage, float or boom through cross-sections (z, half width,
  half height, centre height), each a rounded rectangle (a superellipse);
- wing: a tapered panel from root to tip with a symmetric four-digit airfoil
  of the given thickness, swept and with dihedral, capped at the tip;
- tube: a strut between two points (round or faired);
- dome: a canopy, half an ellipsoid, drawn as glass;
- disc: the blurred propeller or rotor, a flat ring fading outwards.

Triangles face outwards: cross(b - a, c - a) points along the surface normal,
the renderer's front face in this frame. The files are text .gltf with the
buffer embedded (base64), so they are reproducible byte for byte and carry
nothing but this script's own geometry.
"""
import base64
import json
import math
import struct


class Mesh:
    """Triangles of one material: positions, normals, vertex colours (rgba)."""

    def __init__(self):
        self.pos, self.nrm, self.col, self.idx = [], [], [], []

    def vertex(self, p, n, c):
        self.pos.append(tuple(float(v) for v in p))
        self.nrm.append(normalize(n))
        self.col.append(tuple(float(v) for v in c))
        return len(self.pos) - 1

    def triangle(self, a, b, c):
        """Orders the triangle so that it faces along the mean of its vertex normals."""
        pa, pb, pc = self.pos[a], self.pos[b], self.pos[c]
        face = cross(sub(pb, pa), sub(pc, pa))
        mean = add(add(self.nrm[a], self.nrm[b]), self.nrm[c])
        if dot(face, mean) < 0:
            b, c = c, b
        self.idx += [a, b, c]

    def grid(self, rows, closed=True, paint=None):
        """Rows of rings (lists of points) joined into a skin; normals from the neighbours."""
        n = len(rows[0])
        base = []
        for r, ring in enumerate(rows):
            base.append(len(self.pos))
            mid = tuple(sum(q[k] for q in ring) / n for k in range(3))
            for i, p in enumerate(ring):
                prev_ring = rows[max(r - 1, 0)]
                next_ring = rows[min(r + 1, len(rows) - 1)]
                along = sub(next_ring[i], prev_ring[i])
                around = sub(ring[(i + 1) % n], ring[(i - 1) % n])
                nrm = cross(around, along)
                # Every section is convex: the normal points away from its middle.
                if dot(nrm, sub(p, mid)) < 0:
                    nrm = mul(nrm, -1)
                self.vertex(p, nrm, paint(p) if paint else (1, 1, 1, 1))
        for r in range(len(rows) - 1):
            for i in range(n if closed else n - 1):
                j = (i + 1) % n
                a, b, c, d = base[r] + i, base[r] + j, base[r + 1] + j, base[r + 1] + i
                self.triangle(a, b, c)
                self.triangle(a, c, d)
        return base

    def cap(self, ring, centre, normal, colour=(1, 1, 1, 1)):
        """A flat fan closing a ring."""
        c = self.vertex(centre, normal, colour)
        first = [self.vertex(p, normal, colour) for p in ring]
        for i in range(len(first)):
            self.triangle(c, first[i], first[(i + 1) % len(first)])


# --- small vector helpers -------------------------------------------------------------------
def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def normalize(a):
    length = math.sqrt(dot(a, a))
    return (0.0, 1.0, 0.0) if length < 1e-9 else (a[0] / length, a[1] / length, a[2] / length)


def lerp(a, b, t):
    return a + (b - a) * t


# --- shapes ---------------------------------------------------------------------------------
def superellipse(cx, cy, z, hw, hh, n=20, power=2.6):
    """Points of a rounded rectangle around (cx, cy) at z; power 2 is an ellipse, larger is squarer."""
    out = []
    for i in range(n):
        t = 2 * math.pi * i / n
        c, s = math.cos(t), math.sin(t)
        x = hw * math.copysign(abs(c) ** (2 / power), c)
        y = hh * math.copysign(abs(s) ** (2 / power), s)
        out.append((cx + x, cy + y, z))
    return out


def loft(mesh, sections, x=0.0, power=2.6, n=20, paint=None, close_front=True, close_back=True):
    """A body through sections (z, half width, half height, centre y), sorted tail to nose."""
    rows = [superellipse(x, cy, z, max(hw, 1e-3), max(hh, 1e-3), n, power) for z, hw, hh, cy in sections]
    mesh.grid(rows, paint=paint)
    if close_back:
        z, _, _, cy = sections[0]
        mesh.cap(rows[0], (x, cy, z), (0, 0, -1), paint((x, cy, z)) if paint else (1, 1, 1, 1))
    if close_front:
        z, _, _, cy = sections[-1]
        mesh.cap(rows[-1], (x, cy, z), (0, 0, 1), paint((x, cy, z)) if paint else (1, 1, 1, 1))


def airfoil(thickness, n=14):
    """A symmetric four-digit airfoil as (x along the chord 0 at the leading edge .. 1, y) around the section."""
    xs = [0.5 * (1 - math.cos(math.pi * i / n)) for i in range(n + 1)]

    def half(x):
        return 5 * thickness * (0.2969 * math.sqrt(x) - 0.1260 * x - 0.3516 * x * x + 0.2843 * x ** 3 - 0.1036 * x ** 4)

    upper = [(x, half(x)) for x in xs]
    lower = [(x, -half(x)) for x in reversed(xs[1:-1])]
    return upper + lower


def wing(mesh, root, tip, root_chord, tip_chord, thickness, axis="x", paint=None, steps=4, twist=0.0):
    """A tapered panel. root, tip: leading-edge points; axis "x" spans sideways (wings, tailplanes),
    "y" upwards (fins). Chord runs backwards (−Z)."""
    shape = airfoil(thickness)
    rows = []
    for k in range(steps + 1):
        t = k / steps
        le = tuple(lerp(root[i], tip[i], t) for i in range(3))
        chord = lerp(root_chord, tip_chord, t)
        tw = math.radians(twist * t)
        ring = []
        for u, v in shape:
            dz, dy = -u * chord, v * chord
            # Twist about the quarter chord, nose down for positive washout.
            qz = dz + 0.25 * chord
            dz, dy = -0.25 * chord + qz * math.cos(tw) - dy * math.sin(tw), qz * math.sin(tw) + dy * math.cos(tw)
            ring.append((le[0], le[1] + dy, le[2] + dz) if axis == "x" else (le[0] + dy, le[1], le[2] + dz))
        rows.append(ring)
    mesh.grid(rows, paint=paint)
    for ring, end in ((rows[0], root), (rows[-1], tip)):
        out = sub(tip, root) if ring is rows[-1] else sub(root, tip)
        centre = tuple(sum(p[i] for p in ring) / len(ring) for i in range(3))
        mesh.cap(ring, centre, out, paint(centre) if paint else (1, 1, 1, 1))


def tube(mesh, a, b, radius, n=8, flat=1.0, colour=(1, 1, 1, 1)):
    """A strut from a to b; `flat` < 1 squeezes it into a fairing across the airflow."""
    d = normalize(sub(b, a))
    ref = (0, 0, 1) if abs(d[2]) < 0.9 else (1, 0, 0)
    u = normalize(cross(d, ref))
    v = cross(u, d)
    rows = []
    for end in (a, b):
        ring = []
        for i in range(n):
            t = 2 * math.pi * i / n
            ring.append(add(end, add(mul(u, math.cos(t) * radius * flat), mul(v, math.sin(t) * radius))))
        rows.append(ring)
    mesh.grid(rows, paint=lambda p: colour)
    mesh.cap(rows[0], a, mul(d, -1), colour)
    mesh.cap(rows[1], b, d, colour)


def dome(mesh, centre, hw, hh, hl, n=18, m=10, colour=(1, 1, 1, 1)):
    """An ellipsoid (half width, height, length) whose lower half hides in the fuselage: a canopy."""
    sections = []
    for k in range(m + 1):
        t = -1 + 2 * k / m
        f = math.sqrt(max(1 - t * t, 0.0))
        sections.append((centre[2] + t * hl, hw * f, hh * f, centre[1]))
    loft(mesh, sections, x=centre[0], power=2.0, n=n, paint=lambda p: colour)


def disc(mesh, radius, n=40, hub=0.12, colour=(0.55, 0.55, 0.55), alpha=0.35):
    """A thin blurred disc in the XY plane facing +Z and −Z, fading towards the tip."""
    for side in (1, -1):
        rings = []
        for r, a in ((radius * hub, alpha), (radius * 0.8, alpha * 0.8), (radius, alpha * 0.15)):
            rings.append([mesh.vertex((r * math.cos(2 * math.pi * i / n), r * math.sin(2 * math.pi * i / n),
                                       0.004 * side), (0, 0, side), colour + (a,)) for i in range(n)])
        for ra, rb in zip(rings, rings[1:]):
            for i in range(n):
                j = (i + 1) % n
                mesh.triangle(ra[i], ra[j], rb[j])
                mesh.triangle(ra[i], rb[j], rb[i])


def blades(mesh, count, radius, root_chord, tip_chord, thickness, axis="z", colour=(1, 1, 1, 1), pitch=20.0):
    """Blades from the hub outwards, turned `pitch` degrees about their own length. axis "z": a propeller
    turning about Z (blades in the XY plane); "y": a rotor turning about Y (blades in the XZ plane)."""
    shape = airfoil(thickness)
    for b in range(count):
        ang = 2 * math.pi * b / count
        rows = []
        for k in range(5):
            t = k / 4
            r = lerp(radius * 0.12, radius, t)
            chord = lerp(root_chord, tip_chord, t)
            p = math.radians(lerp(pitch * 1.6, pitch * 0.6, t))
            ring = []
            for u, v in shape:
                c, w = (u - 0.3) * chord, v * chord
                c, w = c * math.cos(p) - w * math.sin(p), c * math.sin(p) + w * math.cos(p)
                if axis == "z":  # span along (cos, sin) in XY, chord across it in the disc plane, thickness along Z
                    dx, dy = -math.sin(ang) * c, math.cos(ang) * c
                    ring.append((math.cos(ang) * r + dx, math.sin(ang) * r + dy, w))
                else:
                    dx, dz = -math.sin(ang) * c, math.cos(ang) * c
                    ring.append((math.cos(ang) * r + dx, w, math.sin(ang) * r + dz))
            rows.append(ring)
        mesh.grid(rows, paint=lambda q: colour)
        centre = tuple(sum(q[i] for q in rows[-1]) / len(rows[-1]) for i in range(3))
        mesh.cap(rows[-1], centre, centre, colour)


# --- glTF writing ---------------------------------------------------------------------------
MATERIALS = {
    # name: base colour factor, metallic, roughness, blended
    "paint": ((1, 1, 1, 1), 0.0, 0.45, False),
    "metal": ((0.8, 0.8, 0.82, 1), 0.8, 0.3, False),
    "dark": ((0.12, 0.12, 0.13, 1), 0.0, 0.8, False),
    "glass": ((0.45, 0.62, 0.75, 0.55), 0.0, 0.05, True),
    "blur": ((1, 1, 1, 1), 0.0, 0.9, True),
}


def gltf(parts):
    """parts: {material name: Mesh}. One node, one mesh with a primitive per material."""
    blob = bytearray()
    views, accessors, primitives, materials = [], [], [], []

    def view(data, target):
        while len(blob) % 4:
            blob.append(0)
        views.append({"buffer": 0, "byteOffset": len(blob), "byteLength": len(data), "target": target})
        blob.extend(data)
        return len(views) - 1

    for name in sorted(parts):
        m = parts[name]
        if not m.idx:
            continue
        pos = b"".join(struct.pack("<3f", *p) for p in m.pos)
        nrm = b"".join(struct.pack("<3f", *n) for n in m.nrm)
        col = b"".join(struct.pack("<4f", *(tuple(c) + (1.0,) * (4 - len(c)))) for c in m.col)
        idx = b"".join(struct.pack("<I", i) for i in m.idx)
        lo = [round(min(p[i] for p in m.pos), 5) for i in range(3)]
        hi = [round(max(p[i] for p in m.pos), 5) for i in range(3)]
        a = len(accessors)
        accessors += [
            {"bufferView": view(pos, 34962), "componentType": 5126, "count": len(m.pos), "type": "VEC3",
             "min": lo, "max": hi},
            {"bufferView": view(nrm, 34962), "componentType": 5126, "count": len(m.nrm), "type": "VEC3"},
            {"bufferView": view(col, 34962), "componentType": 5126, "count": len(m.col), "type": "VEC4"},
            {"bufferView": view(idx, 34963), "componentType": 5125, "count": len(m.idx), "type": "SCALAR"},
        ]
        factor, metal, rough, blend = MATERIALS[name]
        mat = {"name": name, "pbrMetallicRoughness": {"baseColorFactor": list(factor), "metallicFactor": metal,
                                                      "roughnessFactor": rough}}
        if blend:
            mat["alphaMode"] = "BLEND"
            mat["doubleSided"] = True
        materials.append(mat)
        primitives.append({"attributes": {"POSITION": a, "NORMAL": a + 1, "COLOR_0": a + 2}, "indices": a + 3,
                           "material": len(materials) - 1})
    return {
        "asset": {"version": "2.0", "generator": "windhop scripts/make-aircraft.py (display models)",
                  "copyright": "Windhop project; generated geometry, no third-party content"},
        "scene": 0,
        "scenes": [{"nodes": [0]}],
        "nodes": [{"name": "model", "mesh": 0}],
        "meshes": [{"primitives": primitives}],
        "materials": materials,
        "buffers": [{"byteLength": len(blob),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(bytes(blob)).decode()}],
        "bufferViews": views,
        "accessors": accessors,
    }


def write(path, parts):
    with open(path, "w") as f:
        json.dump(gltf(parts), f, separators=(",", ":"))
        f.write("\n")
