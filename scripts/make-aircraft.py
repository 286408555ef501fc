#!/usr/bin/env python3
"""Generates the hangar's aircraft prefabs into content/aircraft/ (scene-format JSON).

    python3 scripts/make-aircraft.py           # writes content/aircraft/{trainer,aerobatic,bushplane,waterbomber}.json
    python3 scripts/make-aircraft.py OUT_DIR

Each aircraft is described below by its real dimensions and a handful of
flight-model settings; this script turns them into the tagged node names the
flight model reads (flight/tags/TAGS.md); the display-model section at the end
dresses each prefab with glTF models in content/models/ (scripts/displaymodels.py).
The generated files are what the game loads and what a modeller may edit by
hand; the numbers here are the ones tuned against the envelope report
(windhop-lab envelope, content/aircraft/README.md).

Frame of every prefab: the root node sits at the centre of mass, X right,
Y up, Z forward (the nose), metres. Physics boxes (the `_surface_` nodes) carry
no renderer; the drawn parts are separate nodes under "Visual models".
"""
import json
import math
import os
import sys

import displaymodels as dm


def fmt(v):
    # Plain decimals (the tag reader takes an exponent too, but plain reads better in a name).
    if not isinstance(v, float):
        return str(v)
    text = ("%.8f" % v).rstrip("0").rstrip(".")
    return text if text not in ("", "-0") else "0"


def tags(base, *parts, **keys):
    """A node name: a plain word, flag tags, then key/value tags."""
    name = base
    for p in parts:
        name += "_" + p
    for k, v in keys.items():
        name += "_%s:%s" % (k, fmt(v))
    return name + "_"


def node(name, pos=(0, 0, 0), scale=None, rot=None, comps=None, children=None, active=None):
    n = {"name": name, "position": [round(c, 3) for c in pos]}
    if rot:
        n["rotation"] = [round(c, 3) for c in rot]
    if scale:
        n["scale"] = [round(c, 3) for c in scale]
    if active is not None:
        n["active"] = active
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    return n


def mesh(name, pos, scale, color, shape="box", rot=None, material=None, children=None):
    r = {"type": "MeshRenderer", "mesh": shape, "color": [round(c, 3) for c in color]}
    if material:
        r["material"] = material
    return node(name, pos, scale, rot, [r], children)


# ---------------------------------------------------------------------------------------------
# The aircraft. Lengths in m, masses in kg, angles in degrees.
#   wing: span, area, chord, physics thickness t, incidence (root; washout to the tip panels), dihedral
#         (the effective one: a high wing's position adds about 3 degrees to its geometric dihedral),
#         height y, z of the panels' centres (the force point; about 20 % of the chord of static margin
#         with the tail below), the lift curve (stall angle, zero-lift angle, profile drag cd0, oswald);
#         aileron: share of the half span, travel up/down and chord share; flap: travel and chord share
#   tail: tailplane span/chord/z/y, elevator travel up/down and chord share, incidence, fin height/chord/aspect
#         ratio, rudder travel and chord share, fin_scale (FIN_SCALE below)
#   prop: rpms (rpm at full throttle), blade length/width/number/angle, z
#   drag: fuselage frontal box and its Z drag coefficient
AIRCRAFT = {
    "trainer": dict(
        name="Trainer", mass=1157, inertia=(1825, 2667, 1285), color=(0.94, 0.94, 0.92), trim=(0.12, 0.3, 0.7),
        length=8.28, fuselage=(1.1, 1.35, 7.3), fuselage_z=-0.6,
        drag_mul=1, lift_mul=1, fuselage_cd=0.25, laminar=(15, 35, 33),
        wing=dict(span=11.0, area=16.2, chord=1.47, t=0.12, incidence=1.5, washout=3, dihedral=8, y=1.0, z=0.5,
                  stall=18, zerolift=-2, cd0=0.008, oswald=0.7, aileron_share=0.32, aileron=(20, 15), aileron_chord=0.25,
                  flap=30, flap_chord=0.3, wash=0),
        tail=dict(span=3.45, chord=1.1, z=-4.6, y=0.25, elevator=(28, 23), elevator_chord=0.4, incidence=0,
                  fin_h=1.55, fin_chord=1.2, fin_aspect=2.0, rudder=17, rudder_chord=0.4),
        prop=dict(rpms=2700, length=1.245, width=0.096, blades=2, angle=75, z=2.45, wash=1, radius=0.96),
        gear=dict(kind="tricycle", nose_z=1.65, main_z=-0.35, track=2.5, y=-0.85, radius=0.3,
                  spring=60000, damper=7000, travel=0.2, brake=450, nobrake_nose=True),
        cockpit=(0, 0.55, 0.3), chase=(0, 2.6, -13),
    ),
    "aerobatic": dict(
        name="Aerobatic", mass=800, inertia=(1100, 1700, 700), color=(0.9, 0.12, 0.1), trim=(0.98, 0.98, 0.98),
        length=6.9, fuselage=(0.95, 1.1, 5.9), fuselage_z=-0.35, collider_lift=0.3,
        drag_mul=1, lift_mul=1, fuselage_cd=0.08, laminar=(15, 35, 33),
        wing=dict(span=7.5, area=10.7, chord=1.43, t=0.12, incidence=2, dihedral=0, y=-0.15, z=0.6,
                  stall=15, zerolift=0, cd0=0.009, aileron_share=0.75, aileron=(30, 30), aileron_chord=0.3, wash=0),
        tail=dict(span=3.2, chord=0.9, z=-4.0, y=0.25, elevator=(25, 25), elevator_chord=0.45, incidence=0,
                  fin_h=1.2, fin_chord=1.1, fin_aspect=1.8, rudder=30, rudder_chord=0.5, fin_scale=1.0),
        prop=dict(rpms=3500, length=2.197, width=0.00895, blades=3, angle=75, z=2.3, wash=1, radius=0.99),
        gear=dict(kind="taildragger", main_z=0.75, track=1.9, y=-0.95, radius=0.28, tail_z=-4.3, tail_y=-0.2, park=200,
                  spring=45000, damper=5000, travel=0.15, brake=400),
        trails=[("Smoke_trail_width:0.6_endWidth:2.5_", (0, -0.4, -3.6))],
        cockpit=(0, 0.65, -0.6), chase=(0, 2.2, -11),
    ),
    "bushplane": dict(
        name="Bush plane", mass=2313, inertia=(5600, 9000, 5200), color=(0.96, 0.8, 0.15), trim=(0.15, 0.2, 0.3),
        length=9.22, fuselage=(1.3, 1.6, 8.0), fuselage_z=-0.5,
        drag_mul=1, lift_mul=1, fuselage_cd=0.5, laminar=(15, 35, 33),
        wing=dict(span=14.63, area=23.2, chord=1.59, t=0.12, incidence=2, dihedral=5, y=1.1, z=0.7,
                  stall=16, zerolift=-2.5, cd0=0.01, aileron_share=0.3, aileron=(17, 14), aileron_chord=0.25,
                  flap=30, flap_chord=0.3, wash=0),
        tail=dict(span=4.8, chord=1.2, z=-5.3, y=0.35, elevator=(18, 15), elevator_chord=0.4, incidence=0,
                  fin_h=1.8, fin_chord=1.3, fin_aspect=2.0, rudder=20, rudder_chord=0.4, fin_scale=3.0),
        prop=dict(rpms=2200, length=1.5, width=0.135, blades=3, angle=75, z=2.75, wash=1, radius=1.3),
        gear=dict(kind="floats", track=2.6, y=-1.95, bow_z=1.6, step_z=-1.5, reach=0.9, push=25.0, water_drag=5.0,
                  side=3.0),
        cockpit=(-0.3, 0.7, 0.8), chase=(0, 3.2, -15), hatch=(0, -1.2, 0.3),
    ),
    "waterbomber": dict(
        name="Water bomber", mass=17100, inertia=(150000, 230000, 180000), color=(0.97, 0.85, 0.1),
        trim=(0.75, 0.1, 0.08),
        length=19.82, fuselage=(2.6, 3.0, 18.0), fuselage_z=-0.5,
        drag_mul=1, lift_mul=1, fuselage_cd=0.55, laminar=(15, 35, 33),
        wing=dict(span=28.6, area=100.3, chord=3.51, t=0.2, incidence=2, dihedral=3, y=2.0, z=1.2,
                  stall=16, zerolift=-2, cd0=0.01, aileron_share=0.25, aileron=(15, 15), aileron_chord=0.3,
                  flap=15, flap_chord=0.3, wash=0),
        tail=dict(span=10.0, chord=2.6, z=-9.2, y=3.2, elevator=(25, 15), elevator_chord=0.35, incidence=0,
                  fin_h=4.0, fin_chord=3.0, fin_aspect=1.8, rudder=20, rudder_chord=0.35, fin_scale=3.0),
        engines_x=[-4.8, 4.8],
        prop=dict(rpms=2000, length=3.95, width=0.02268, blades=3, angle=75, z=3.4, y=2.0, wash=1, radius=2.0),
        gear=dict(kind="hull", beam=1.8, y=-2.1, bow_z=4.5, step_z=-1.5, reach=0.9, push=25.0, water_drag=0.3,
                  side=3.0, tip_x=11.5, tip_y=0.3, tip_z=0.5, track=5.2, main_z=-0.8, nose_z=5.5, wheel_y=-2.4,
                  radius=0.55, spring=600000, damper=60000, travel=0.3, brake=6000),
        cockpit=(-0.6, 1.0, 6.5), chase=(0, 7, -32), hatch=(0, -1.6, 0.8),
    ),
}


def along_z(name, pos, width, height, length, color, shape="capsule", material=None):
    """A capsule or cylinder lying along Z: the primitive's own axis is Y, turned forward."""
    return mesh(name, pos, (width, length, height), color, shape=shape, rot=(90, 0, 0), material=material)


def wing_panels(a):
    """Inner panels (with the flaps where the type has them) and aileron panels, on the lift curve.

    The panels leave out the fuselage width, so their chord is stretched to keep the real wing area.
    """
    w = a["wing"]
    half = w["span"] / 2.0
    root_x = a["fuselage"][0] / 2.0
    panel = half - root_x
    ail = panel * w["aileron_share"]
    inner = panel - ail
    chord = w["area"] / (2 * panel)
    curve = dict(aspect=w["span"] ** 2 / w["area"], stallangle=w["stall"], zerolift=w["zerolift"], cd0=w["cd0"],
                 oswald=w.get("oswald", 0.8))
    nodes = []
    for side, sx in (("L", -1), ("R", 1)):
        rot = (-w["incidence"], 0, sx * w["dihedral"])
        flap = {}
        if w.get("flap"):
            flap = dict(flapaxis="flaps", flapmin=0.0, flapmax=float(w["flap"]), flapchord=w["flap_chord"])
        nodes.append(node(tags("Wing" + side, "surface", "liftcurve", id="wing" + side.lower(), wash=w["wash"],
                               **curve, **flap),
                          (sx * (root_x + inner / 2), w["y"], w["z"]), (inner, w["t"], chord), rot))
        # Stick right (channel 1) puts the left aileron down and the right one up.
        up, down = w["aileron"]
        lo, hi = (-up, down) if sx < 0 else (down, -up)
        rot_tip = (-(w["incidence"] - w.get("washout", 0)), 0, sx * w["dihedral"])
        nodes.append(node(tags("Aileron" + side, "surface", "liftcurve", id="aileron" + side.lower(), wash=w["wash"],
                               flapaxis="ailerons", flapmin=float(lo), flapmax=float(hi),
                               flapchord=w["aileron_chord"], **curve),
                          (sx * (root_x + inner + ail / 2), w["y"] + 0.02, w["z"]), (ail, w["t"], chord), rot_tip))
    return nodes


# The physics fin's edges are this many times the real fin's (unless the tail gives its own fin_scale): the player aircraft's
# turn assist (FlightAssist) yaws with a fixed angular acceleration that a real fin
# cannot hold against, so the fin is made stiff enough to keep the sideslip small.
FIN_SCALE = 2.0


def tail_surfaces(a):
    """Tailplane with its elevator and fin with its rudder, each one lift-curve element.

    The fin box is turned a quarter about the forward axis, so that its span (X) stands up and its
    normal (Y) points to the left: a rudder deflected with the right pedal (channel 1) pushes the
    tail left and yaws the nose right.
    """
    t = a["tail"]
    up, down = t["elevator"]
    # Stick back (channel 1) raises the elevator's trailing edge: down-force on the tail, nose up.
    return [
        node(tags("Tailplane", "surface", "liftcurve", aspect=t["span"] ** 2 / (t["span"] * t["chord"]),
                  stallangle=t.get("stall", 15), cd0=t.get("cd0", 0.012), flapaxis="elevator",
                  flapmin=float(down), flapmax=float(-up), flapchord=t["elevator_chord"]),
             (0, t["y"], t["z"]), (t["span"], 0.08, t["chord"]), (-t["incidence"], 0, 0)),
        node(tags("Fin", "surface", "liftcurve", aspect=t["fin_aspect"], stallangle=t.get("stall", 15),
                  cd0=t.get("cd0", 0.012), flapaxis="rudder", flapmin=float(-t["rudder"]), flapmax=float(t["rudder"]),
                  flapchord=t["rudder_chord"]),
             (0, t["y"] + t["fin_h"] / 2, t["z"] - 0.1),
             (t["fin_h"] * t.get("fin_scale", FIN_SCALE), 0.08, t["fin_chord"] * t.get("fin_scale", FIN_SCALE)),
             (0, 0, 90)),
    ]


def fuselage_surface(a):
    fx, fy, fz = a["fuselage"]
    return node(tags("Fuselage", "surface", "nolift", shapez="custom", coefficientZDrag=a.get("fuselage_cd", 0.05),
                     surfaceEnableZPositive="true", surfaceEnableZNegative="true", wash=a.get("fuselage_wash", 0.2)),
                (0, 0, a["fuselage_z"]), (fx, fy, fz))


def propeller(a, pid):
    p = a["prop"]
    r = p.get("radius", p["length"])
    blade = (r * 2, 0.16, 0.06)
    return node(tags("Propeller", "engine", type="propeller", rpms=p["rpms"], bladeLength=p["length"],
                     bladeWidth=p["width"], bladeNumber=p["blades"], bladeAngleYaw=p["angle"], pivotId=pid),
                (p.get("x", 0), p.get("y", 0), p["z"]),
                children=[
                    node(tags("Blades", "pivotforward", axis1="engine"), children=[
                        mesh("Blade", (0, 0, 0), blade, (0.15, 0.15, 0.15))]),
                    mesh(tags("Disc", "enginehispeed", pivotId=pid), (0, 0, 0.05), (r * 2, 0.02, r * 2),
                         (0.6, 0.6, 0.6, 0.25), shape="cylinder", rot=(90, 0, 0), material="transparent"),
                    mesh(tags("Spinner", "enginelospeed", pivotId=pid), (0, 0, 0.1), (0.3, 0.3, 0.35),
                         (0.85, 0.85, 0.85), shape="sphere"),
                ])


def wheel(name, pos, radius, g, steer=False):
    comps = [
        {"type": "WheelCollider", "radius": radius, "suspensionDistance": g["travel"], "spring": g["spring"],
         "damper": g["damper"], "mass": 15, "targetPosition": 0.3},
        {"type": "GLandingGear", "visibleWheelRotating": "Tyre", "visibleWheelRotatingAxis": "up",
         "brakeForce": g.get("brake", 1500),
         # N·m the tyre always resists with: rolling resistance × load × radius.
         "brakeResidualForce": round(ROLLING_RESISTANCE * g["load"] * radius, 1)},
    ]
    # Below 2 m/s the pedal brake keeps acting (by default the light parking
    # torque would replace it, and a heavy aircraft creeps with the brakes on);
    # released, the parking torque stays light, so the aircraft can taxi away.
    comps[1]["parkAutoBrakeSpeedThresholdForce"] = False
    # A tail-dragger's suspension pushes along the body's tilted up axis at the three-point attitude and
    # would roll it backwards at rest: its parking torque below 2 m/s holds that push.
    if g.get("park"):
        comps[1]["parkAutoBrakeForce"] = g["park"]
    if steer is False and g.get("nobrake_nose") and "Nose" in name:
        comps[1]["brakeForce"] = 0
    return node(name, pos, comps=comps, children=[
        mesh("Tyre", (0, -g["travel"] * 0.7, 0), (radius * 2, 0.22, radius * 2), (0.08, 0.08, 0.08), shape="cylinder",
             rot=(0, 0, 90))])


def float_point(name, pos, g, share):
    """One contact point of a float or hull: a ray 0..reach below it pushing up to push·g per kg."""
    return node(name, pos, comps=[{
        "type": "GSLandingGearAux", "activationCondition": "always", "debugVerbose": False,
        "projectorDistanceIsRelative": False, "projectorBaseDistance": 0.0, "projectorMaxDistance": g["reach"],
        "separatorMinForce": 0.0, "separatorMaxForce": g["push"] * share,
        "forwardFrictionMinMultiplier": 0.0, "forwardFrictionMaxMultiplier": g["water_drag"] * share,
        "forwardFrictionMaxSpeed": 1.0,
        "sidewaysFrictionMinMultiplier": 0.0, "sidewaysFrictionMaxMultiplier": g["side"] * share,
        "sidewaysFrictionMaxSpeed": 1.0}])


# Rolling resistance of a tyre on pavement, as a share of the load it carries.
ROLLING_RESISTANCE = 0.02


def gear(a):
    # Each wheel is given a third of the weight for its rolling resistance.
    g = dict(a["gear"], load=a["mass"] * 9.81 / 3)
    out = []
    if g["kind"] == "floats":
        for side, sx in (("L", -1), ("R", 1)):
            for end, z in (("Bow", g["bow_z"]), ("Step", g["step_z"])):
                out.append(float_point("Float%s%s" % (side, end), (sx * g["track"] / 2, g["y"], z), g, 0.25))
        return out
    if g["kind"] == "hull":
        for end, z in (("Bow", g["bow_z"]), ("Step", g["step_z"])):
            for sx in (-1, 1):
                out.append(float_point("Hull%s%d" % (end, (sx + 1) // 2), (sx * g["beam"] / 2, g["y"], z), g, 0.25))
        for side, sx in (("L", -1), ("R", 1)):
            out.append(float_point("TipFloat" + side, (sx * g["tip_x"], g["tip_y"], g["tip_z"]), g, 0.08))
        # Retractable wheels for land: the legs fold forward 90 degrees with the gear channel.
        wheels = []
        for side, sx in (("L", -1), ("R", 1)):
            wheels.append(node(tags("MainLeg" + side, "pivot", axis1="gears", axis1min=-90, axis1max=0),
                               (sx * g["track"] / 2, g["wheel_y"], g["main_z"]),
                               children=[wheel("MainWheel" + side, (0, 0, 0), g["radius"], g)]))
        wheels.append(node(tags("NoseLeg", "pivot", axis1="gears", axis1min=-90, axis1max=0),
                           (0, g["wheel_y"], g["nose_z"]), children=[wheel("NoseWheel", (0, 0, 0), g["radius"] * 0.8, g)]))
        return out + wheels
    if g["kind"] in ("tricycle", "taildragger"):
        for side, sx in (("L", -1), ("R", 1)):
            out.append(wheel("MainWheel" + side, (sx * g["track"] / 2, g["y"], g["main_z"]), g["radius"], g))
        if g["kind"] == "tricycle":
            out.append(wheel("NoseWheel", (0, g["y"], g["nose_z"]), g["radius"] * 0.85, g))
        else:
            out.append(wheel("TailWheel", (0, g["tail_y"], g["tail_z"]), 0.12, g))
    return out


def visuals(a):
    fx, fy, fz = a["fuselage"]
    c, trim = a["color"], a["trim"]
    w, t = a["wing"], a["tail"]
    parts = [
        along_z("Fuselage", (0, 0, a["fuselage_z"]), fx, fy, fz, c),
        along_z("Cowling", (0, 0, a["fuselage_z"] + fz / 2 - 0.6), fx * 0.92, fy * 0.88, 1.2, c, shape="cylinder"),
        mesh("Canopy", (0, fy * 0.4, 0.5), (fx * 0.85, fy * 0.45, 1.6), (0.35, 0.5, 0.6, 0.7), shape="sphere",
             material="glass"),
        mesh("Wing", (0, w["y"], w["z"]), (w["span"], 0.14, w["chord"]), c),
        mesh("Wing stripe", (0, w["y"] + 0.075, w["z"] - w["chord"] * 0.3), (w["span"], 0.01, 0.15), trim),
        mesh("Stabiliser", (0, t["y"], t["z"]), (t["span"], 0.07, t["chord"]), c),
        mesh("Fin", (0, t["y"] + t["fin_h"] / 2, t["z"] - 0.1), (0.07, t["fin_h"], t["fin_chord"]), trim),
        along_z("Tail cone", (0, t["y"] * 0.5, (t["z"] + a["fuselage_z"] - fz / 2) / 2 + 0.5), fx * 0.45, fy * 0.45,
                abs(t["z"] - (a["fuselage_z"] - fz / 2)) + 1.0, c, shape="cylinder"),
    ]
    if w["y"] > fy * 0.3:  # high wing: a strut from the lower fuselage side to a third of each half span
        import math
        for sx in (-1, 1):
            x0, y0, x1, y1 = sx * fx * 0.45, -fy * 0.3, sx * w["span"] * 0.3, w["y"]
            length = math.hypot(x1 - x0, y1 - y0)
            tilt = math.degrees(math.atan2(x1 - x0, y1 - y0))
            parts.append(mesh("Strut", ((x0 + x1) / 2, (y0 + y1) / 2, w["z"]), (0.07, length, 0.12), c,
                              rot=(0, 0, -tilt)))
    g = a["gear"]
    if g["kind"] == "floats":
        for sx in (-1, 1):
            length = g["bow_z"] - g["step_z"] + 3.0
            parts.append(along_z("Float", (sx * g["track"] / 2, g["y"] + 0.25, (g["bow_z"] + g["step_z"]) / 2 - 0.3),
                                 0.7, 0.6, length, a["trim"]))
            for z in (g["bow_z"] - 0.8, g["step_z"] + 0.6):
                parts.append(mesh("Float strut", (sx * g["track"] / 4, (g["y"] + 0.5 - fy / 2) / 2 + 0.1, z),
                                  (0.07, abs(g["y"]) - 0.1, 0.07), (0.2, 0.2, 0.2), rot=(0, 0, sx * 30)))
    if g["kind"] == "hull":
        parts.append(mesh("Hull keel", (0, g["y"] + 0.5, (g["bow_z"] + g["step_z"]) / 2), (fx * 0.8, 1.0, fz * 0.7),
                          a["trim"], shape="box"))
        for sx in (-1, 1):
            parts.append(along_z("Tip float", (sx * g["tip_x"], g["tip_y"] + 0.3, g["tip_z"]), 0.5, 0.5, 2.0, c))
    for i, x in enumerate(a.get("engines_x", [])):
        parts.append(along_z("Nacelle %d" % (i + 1), (x, a["prop"].get("y", 0), a["prop"]["z"] - 1.6), 1.3, 1.3, 3.4, c))
    return node("Visual models", children=parts)


def aircraft(key, a):
    pid = key
    children = [node("CG_center_")]
    children += wing_panels(a)
    children += tail_surfaces(a)
    children.append(fuselage_surface(a))
    if "engines_x" in a:
        for i, x in enumerate(a["engines_x"]):
            p = dict(a["prop"], x=x)
            n = propeller(dict(a, prop=p), "%s%d" % (pid, i + 1))
            n["name"] = n["name"].replace("Propeller_", "Propeller%d_" % (i + 1), 1)
            children.append(n)
    else:
        children.append(propeller(a, pid))
    for t in a.get("trails", []):
        children.append(node(t[0], t[1]))
    children += gear(a)
    children.append(node("Cockpit_camera_", a["cockpit"]))
    children.append(node("Chase_fixedcamera_", a["chase"]))
    if "hatch" in a:
        # Where a fire-fighting mission hangs its water gun (m in the aircraft's frame): a plain
        # node without components, so the flight model and the lab pass it by.
        children.append(node("Water hatch", a["hatch"]))
    children.append(visuals(a))
    w = a["wing"]
    # The wing's own collider, so that a wing tip touching the ground is a contact (a crash), not nothing.
    children.append(node("Wing collider", comps=[
        {"type": "BoxCollider", "center": [0, w["y"], w["z"]], "size": [w["span"], w["t"], w["chord"]]}]))
    fx, fy, fz = a["fuselage"]
    lift = a.get("collider_lift", 0)
    lam, turb, stall = a["laminar"]
    root = node(a["name"], comps=[
        {"type": "Rigidbody", "mass": a["mass"], "angularDrag": 0.8},
        # Any contact of the body is a crash, so its box keeps clear of the ground at rest: a tail
        # wheel's aircraft stands tail down, its box bottom collider_lift (m) above the fuselage's.
        {"type": "BoxCollider", "center": [0, lift / 2 if lift else 0, a["fuselage_z"]], "size": [fx, fy - lift, fz]},
        {"type": "GAircraft", "globalDebugNodes": False, "globalDebugMore": False, "globalRenderForceVectors": False,
         "globalDragMultiplier": a["drag_mul"], "globalLiftMultiplier": a["lift_mul"],
         "globalDefaultLaminarLimitAngle": lam, "globalDefaultTurbulentLimitAngle": turb,
         "globalDefaultStallLimitAngle": stall, "kineticsPropwashMultiplier": a.get("propwash", 0.4), "kineticsSurfaceMethod": "bodyPointVelocityWithPropwash", "kineticsInertiaTensor": list(a["inertia"])},
    ], children=children)
    return {"//": "Generated by scripts/make-aircraft.py; see content/aircraft/README.md.", "nodes": [root]}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content", "aircraft")
    os.makedirs(out, exist_ok=True)
    for key, a in AIRCRAFT.items():
        with open(os.path.join(out, key + ".json"), "w") as f:
            json.dump(aircraft(key, a), f, indent=1)
            f.write("\n")



# ---------------------------------------------------------------------------------------------
# Helicopters: one rotor_basic drive carries the whole aircraft (collective on the throttle
# channel, cyclic on elevator and ailerons, 0.5 centred, tail force on the rudder), a fuselage
# drag element, skids as wheel-less gear points. Lengths in m, masses in kg.
#   rotor: blade length (radius), rpm, hub height over the centre of mass; collective gain
#          (throttleBiasMultiplier: hover near throttle 0.5), the vertical speed that cuts the
#          collective tenfold (sets the full-throttle climb), vertical damper, tail force per
#          unit of rudder (N) and the tail force point behind the hub
#   skids: half track, front and rear ends, height below the centre of mass, ray reach and push
HELICOPTERS = {
    "helicopter": dict(
        name="Helicopter", mass=1134, inertia=(1700, 2100, 750), color=(0.15, 0.35, 0.75), trim=(0.95, 0.95, 0.95),
        fuselage=(1.3, 1.6, 3.2), fuselage_z=0.3, drag_mul=10, fuselage_cd=0.02,
        rotor=dict(length=5.03, rpms=408, hub_y=1.55, bias=0.33, climb_at=5.5, damper=0.12, yaw=1500,
                   tail_z=-6.6, force_point=0.005),
        tail=dict(z=-6.6, y=0.5),
        skids=dict(half_track=1.05, front_z=1.3, rear_z=-1.2, y=-0.5, reach=0.5, push=12.0, friction=4.0),
        cockpit=(-0.3, 0.45, 0.9), chase=(0, 3.0, -14),
    ),
}


def rotor_basic(h):
    r = h["rotor"]
    return node(tags("Rotor", "drive", preset="attackHelicopter", type="basicrotor", rpms=r["rpms"],
                     bladeLength=r["length"], bladeNumber=2, throttleForwardRearOffset=0.0,
                     throttleBiasMultiplier=r["bias"], climbReductionWithVerticalSpeedAtSpeed=r["climb_at"],
                     dumperForceMultiplier=r["damper"], yawForceMultiplier=r["yaw"],
                     basicRotorBladeForcePoint=r["force_point"], basicRotorTailOffsetY=h["tail"]["y"] - r["hub_y"],
                     basicRotorTailOffsetZ=r["tail_z"], pivotId="rotor"),
                (0, r["hub_y"], 0),
                children=[node(tags("Mast", "pivotup", axis1="rotor"), children=[
                    mesh("Blade", (0, 0.05, 0), (r["length"] * 2, 0.04, 0.25), (0.12, 0.12, 0.12))])])


def skid_points(h):
    """The four skid ends: a ray each (the cushion) and a box each (the sole it rests on).

    The boxes sit on the gear nodes, so the crash detector takes their contact for a landing;
    each covers its half of the skid tube, from the rays' reach up to the cabin's underside.
    """
    s = h["skids"]
    g = dict(reach=s["reach"], push=s["push"], water_drag=s["friction"], side=s["friction"])
    sole, cabin = s["y"] - s["reach"], skid_box_top(h)
    half = (s["front_z"] - s["rear_z"] + 0.6) / 2  # m, half the tube's length
    middle = (s["front_z"] + s["rear_z"]) / 2
    out = []
    for side, sx in (("L", -1), ("R", 1)):
        for end, z in (("Front", s["front_z"]), ("Rear", s["rear_z"])):
            point = float_point("Skid%s%s" % (side, end), (sx * s["half_track"], s["y"], z), g, 0.25)
            far = middle + (half if z > middle else -half)
            point["components"].append({
                "type": "BoxCollider", "center": [0, round((sole + cabin) / 2 - s["y"], 3), round((far + middle) / 2 - z, 3)],
                "size": [0.12, round(cabin - sole, 3), round(half, 3)]})
            out.append(point)
    return out


def skid_box_top(h):
    """m: the cabin's underside, where the body's box now ends and the skids' boxes begin."""
    return 0.1 - h["fuselage"][1] / 2


def helicopter_visuals(h):
    fx, fy, fz = h["fuselage"]
    c, trim, s, t = h["color"], h["trim"], h["skids"], h["tail"]
    parts = [
        mesh("Cabin", (0, 0.1, h["fuselage_z"]), (fx, fy, fz), c, shape="sphere"),
        mesh("Bubble", (0, 0.3, h["fuselage_z"] + fz * 0.25), (fx * 0.9, fy * 0.7, fz * 0.55), (0.35, 0.5, 0.6, 0.7),
             shape="sphere", material="glass"),
        along_z("Tail boom", (0, t["y"], (t["z"] + h["fuselage_z"] - fz / 2) / 2), 0.25, 0.25,
                abs(t["z"] - (h["fuselage_z"] - fz / 2)), c, shape="cylinder"),
        mesh("Tail fin", (0, t["y"] + 0.4, t["z"]), (0.06, 1.0, 0.6), trim),
        mesh("Tail rotor", (0.2, t["y"] + 0.3, t["z"]), (0.02, 1.5, 1.5), (0.2, 0.2, 0.2, 0.4), shape="cylinder",
             rot=(0, 0, 90), material="transparent"),
        along_z("Mast", (0, (h["rotor"]["hub_y"] + fy * 0.4) / 2, 0), 0.12, 0.12, 0.01, (0.3, 0.3, 0.3), shape="cylinder"),
    ]
    for sx in (-1, 1):
        parts.append(along_z("Skid", (sx * s["half_track"], s["y"], (s["front_z"] + s["rear_z"]) / 2), 0.08, 0.08,
                             s["front_z"] - s["rear_z"] + 0.6, (0.2, 0.2, 0.2), shape="cylinder"))
        for z in (s["front_z"] - 0.3, s["rear_z"] + 0.3):
            parts.append(mesh("Skid strut", (sx * s["half_track"] * 0.75, (s["y"] + 0.1 - fy / 4) / 2, z),
                              (0.06, abs(s["y"]) - 0.2, 0.06), (0.2, 0.2, 0.2), rot=(0, 0, sx * 20)))
    return node("Visual models", children=parts)


def helicopter(key, h):
    fx, fy, fz = h["fuselage"]
    children = [node("CG_center_"), rotor_basic(h)]
    children.append(node(tags("Fuselage", "surface", "nolift", shapez="custom", coefficientZDrag=h["fuselage_cd"],
                              surfaceEnableZPositive="true", surfaceEnableZNegative="true", wash=0),
                         (0, 0, h["fuselage_z"]), (fx, fy, fz)))
    children += skid_points(h)
    top, bottom = 0.1 + fy / 2, skid_box_top(h)
    children.append(node("Cockpit_camera_", h["cockpit"]))
    children.append(node("Chase_fixedcamera_", h["chase"]))
    children.append(helicopter_visuals(h))
    root = node(h["name"], comps=[
        {"type": "Rigidbody", "mass": h["mass"], "angularDrag": 0.8},
        # The body's box ends at the cabin's underside; below it the skids' boxes (on the gear
        # nodes) reach down to the soles: the skid rays cushion the last half metre, the skids'
        # boxes take the weight at rest, and any touch of this box is a crash.
        {"type": "BoxCollider", "center": [0, (top + bottom) / 2, h["fuselage_z"]], "size": [fx, top - bottom, fz]},
        {"type": "GAircraft", "globalDebugNodes": False, "globalDebugMore": False, "globalRenderForceVectors": False,
         "globalDragMultiplier": h["drag_mul"], "crashType": "helicopter",
         "kineticsSurfaceMethod": "bodyPointVelocity", "kineticsInertiaTensor": list(h["inertia"])},
    ], children=children)
    return {"//": "Generated by scripts/make-aircraft.py; see content/aircraft/README.md.", "nodes": [root]}


_write_aeroplanes = main


def main():
    _write_aeroplanes()
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content", "aircraft")
    for key, h in HELICOPTERS.items():
        with open(os.path.join(out, key + ".json"), "w") as f:
            json.dump(helicopter(key, h), f, indent=1)
            f.write("\n")


# ---------------------------------------------------------------------------------------------
# Display models: what the hangar and the game draw of each aircraft, written as glTF into
# content/models/ by scripts/displaymodels.py's shapes. Only drawing changes here: the physics
# boxes and tagged nodes above stay as they are. dress() swaps a prefab's primitive "Visual
# models" for its airframe model, and the propeller's or rotor's primitives for blades that the
# drive's low/high-speed swap replaces by a blurred disc above `rpmThreshold`.
#   livery: base colour (the aircraft's color), trim (its trim), a cheatline band and a nose colour;
#   vapour: wing-tip vapour trails (the aerobatic and the water bomber)
DISPLAY = {
    "trainer": dict(struts=True, fairings=True, cheat=(0.1, 0.25), nose=(0.12, 0.3, 0.7), taper=0.75, sweep=0.0),
    "aerobatic": dict(struts=False, fairings=True, cheat=(0.05, 0.2), nose=(0.98, 0.98, 0.98), taper=0.6, sweep=0.0,
                      sunburst=True, vapour=True),
    "bushplane": dict(struts=True, fairings=False, cheat=(0.0, 0.2), nose=(0.2, 0.2, 0.22), taper=1.0, sweep=0.0),
    "waterbomber": dict(struts=False, fairings=False, cheat=(-0.2, 0.15), nose=(0.85, 0.1, 0.08), taper=0.7,
                        sweep=0.0, hull=True, vapour=True),
    "helicopter": dict(cheat=(-0.1, 0.1), nose=(0.95, 0.95, 0.95)),
}
# Engine speed (rpm) above which the blades give way to the blurred disc.
DISC_RPM = dict(propeller=900, rotor=250)


def livery(a, d):
    """Vertex colour by position: base colour, a trim cheatline along the sides, a coloured nose."""
    base, trim, nose = tuple(a["color"]), tuple(a["trim"]), tuple(d["nose"])
    fy = a["fuselage"][1]
    if "engines_x" in a:  # propellers on the wing: the nose is the fuselage's front metre and a half
        nose_z = a["fuselage_z"] + a["fuselage"][2] / 2 - 0.7
    else:
        nose_z = a["prop"]["z"] - 1.0 if "prop" in a else 99
    lo, hi = d["cheat"]

    def paint(p):
        x, y, z = p
        if z > nose_z:
            return nose + (1,)
        if lo * fy < y < hi * fy and abs(x) > 0.05:
            return trim + (1,)
        if d.get("sunburst") and y > 0 and abs(x) > 0.3 and int(abs(x) * 1.5) % 2 == 1:
            return trim + (1,)
        return base + (1,)
    return paint


def fuselage_sections(a, d):
    fx, fy, fz = a["fuselage"]
    t, p = a["tail"], a["prop"]
    hw, hh = fx / 2, fy / 2
    nose = p["z"] - 0.12 if "engines_x" not in a else a["fuselage_z"] + fz / 2 + 0.8
    tail_end = t["z"] - t["chord"] * 0.75
    cabin_front, cabin_back = a["fuselage_z"] + fz * 0.28, a["fuselage_z"] - fz * 0.05
    drop = 0.25 if d.get("hull") else 0.0  # the hull's planing bottom hangs below the cabin
    s = [
        (tail_end, 0.06, 0.1, t["y"] + 0.05),
        ((tail_end + cabin_back) / 2, hw * 0.45, hh * 0.5, t["y"] * 0.55 - drop * hh),
        (cabin_back, hw, hh * (1 + drop), -drop * hh),
        (cabin_front, hw, hh * (1 + drop), -drop * hh),
        (nose - 0.45, hw * 0.82, hh * 0.8, -0.05 - drop * hh * 0.5),
        (nose - 0.1, hw * 0.55, hh * 0.5, -0.05),
        (nose, hw * 0.4, hh * 0.38, -0.05),
    ]
    return s


def wing_model(m, a, d, paint):
    w = a["wing"]
    half = w["span"] / 2
    root_chord = w["area"] / w["span"] * 2 / (1 + d["taper"])
    tip_chord = root_chord * d["taper"]
    le_z = w["z"] + root_chord * 0.5
    # The effective dihedral of a high wing counts its position; the drawn one is the geometric angle.
    geometric = max(w["dihedral"] - (3 if w["y"] > 0.3 * a["fuselage"][1] else 0), 0)
    rise = half * math.tan(math.radians(geometric))
    for sx in (-1, 1):
        dm.wing(m, (0, w["y"], le_z), (sx * half, w["y"] + rise, le_z - 0.25 * (root_chord - tip_chord)),
                root_chord, tip_chord, w["t"], paint=paint, twist=w.get("washout", 0))
    return half, rise, root_chord, le_z


def tail_model(m, a, paint, trim_paint):
    t = a["tail"]
    le = t["z"] + t["chord"] * 0.5
    for sx in (-1, 1):
        dm.wing(m, (0, t["y"], le), (sx * t["span"] / 2, t["y"], le - t["chord"] * 0.2), t["chord"], t["chord"] * 0.6,
                0.1, paint=paint, steps=2)
    fin_le = t["z"] + t["fin_chord"] * 0.6
    dm.wing(m, (0, t["y"], fin_le), (0, t["y"] + t["fin_h"], fin_le - t["fin_chord"] * 0.55), t["fin_chord"] * 1.15,
            t["fin_chord"] * 0.55, 0.1, axis="y", paint=trim_paint, steps=2)


def gear_model(parts, a, d, paint):
    g, fx, fy = a["gear"], a["fuselage"][0], a["fuselage"][1]
    dark = (0.16, 0.16, 0.17, 1)
    base = tuple(a["color"]) + (1,)
    if g["kind"] in ("tricycle", "taildragger"):
        hub_y = g["y"] - g["travel"] * 0.7
        wheels = [(sx * g["track"] / 2, hub_y, g["main_z"], g["radius"], (sx * fx * 0.4, -fy * 0.42, g["main_z"]))
                  for sx in (-1, 1)]
        if g["kind"] == "tricycle":
            wheels.append((0, hub_y, g["nose_z"], g["radius"] * 0.85, (0, -fy * 0.3, g["nose_z"] + 0.1)))
        for x, y, z, r, top in wheels:
            dm.tube(parts["paint"], top, (x, y + r * 0.5, z), 0.05, flat=0.45, colour=base)
            if d["fairings"]:
                dm.loft(parts["paint"], [(z - r * 1.9, 0.02, 0.04, y + r * 0.3), (z - r * 0.6, 0.13, r * 1.05, y + r * 0.1),
                                          (z + r * 0.5, 0.14, r * 1.1, y + r * 0.05), (z + r * 1.25, 0.03, 0.05, y)],
                        x=x, power=2.2, n=12, paint=lambda p: base)
        if g["kind"] == "taildragger":
            # The tail wheel: a sprung leg from the tail cone, a fork over the tyre, a small hub.
            y, z = g["tail_y"] - g["travel"] * 0.7, g["tail_z"]
            dm.tube(parts["dark"], (0, g["tail_y"] + 0.35, z + 0.45), (0, y + 0.14, z + 0.05), 0.035, colour=dark)
            for sx in (-1, 1):
                dm.tube(parts["dark"], (sx * 0.07, y + 0.15, z + 0.05), (sx * 0.07, y, z), 0.02, colour=dark)
            dm.tube(parts["dark"], (-0.09, y + 0.15, z + 0.05), (0.09, y + 0.15, z + 0.05), 0.02, colour=dark)
    elif g["kind"] == "floats":
        trim = tuple(a["trim"]) + (1,)
        for sx in (-1, 1):
            x, y = sx * g["track"] / 2, g["y"] + 0.25
            bow, step = g["bow_z"] + 1.2, g["step_z"]
            dm.loft(parts["paint"], [(step - 2.6, 0.05, 0.08, y + 0.25), (step - 1.2, 0.26, 0.2, y + 0.12),
                                      (step, 0.36, 0.3, y), (step + 0.02, 0.36, 0.33, y + 0.03),
                                      (bow - 1.8, 0.38, 0.34, y + 0.03), (bow - 0.6, 0.3, 0.27, y + 0.1),
                                      (bow, 0.08, 0.1, y + 0.2)], x=x, power=2.8, n=16, paint=lambda p: trim)
            for z in (g["bow_z"] - 0.7, g["step_z"] + 0.4):
                dm.tube(parts["dark"], (x, y + 0.3, z), (sx * fx * 0.35, -fy * 0.42, z), 0.045, flat=0.5, colour=dark)
            dm.tube(parts["dark"], (x, y + 0.3, g["bow_z"] - 0.7), (sx * fx * 0.35, -fy * 0.42, g["step_z"] + 0.4),
                    0.03, colour=dark)
        for z in (g["bow_z"] - 0.7, g["step_z"] + 0.4):
            dm.tube(parts["dark"], (-g["track"] / 2, g["y"] + 0.55, z), (g["track"] / 2, g["y"] + 0.55, z), 0.03,
                    colour=dark)
    elif g["kind"] == "hull":
        w = a["wing"]
        half = w["span"] / 2
        rise = half * math.tan(math.radians(max(w["dihedral"] - 3, 0)))
        for sx in (-1, 1):
            x, y, z = sx * g["tip_x"], g["tip_y"] + 0.3, g["tip_z"]
            dm.loft(parts["paint"], [(z - 1.3, 0.05, 0.06, y + 0.1), (z - 0.4, 0.28, 0.28, y), (z + 0.5, 0.3, 0.3, y),
                                      (z + 1.2, 0.06, 0.08, y + 0.08)], x=x, power=2.2, n=14, paint=paint)
            wing_y = w["y"] + rise * g["tip_x"] / half
            for dz in (-0.35, 0.35):
                dm.tube(parts["paint"], (x, y + 0.25, z + dz), (x, wing_y, z + dz), 0.06, flat=0.35,
                        colour=tuple(a["color"]) + (1,))


def strut_model(parts, a, half, rise):
    w, fx, fy = a["wing"], a["fuselage"][0], a["fuselage"][1]
    base = tuple(a["color"]) + (1,)
    for sx in (-1, 1):
        x1 = sx * half * 0.55
        y1 = w["y"] + rise * 0.55 - 0.08
        for dz in (0.15, -0.45):
            dm.tube(parts["paint"], (sx * fx * 0.45, -fy * 0.3, w["z"] + 0.1), (x1, y1, w["z"] + dz), 0.045, flat=0.4,
                    colour=base)


def airframe_model(key, a):
    d = DISPLAY[key]
    paint = livery(a, d)
    parts = {k: dm.Mesh() for k in dm.MATERIALS}
    dm.loft(parts["paint"], fuselage_sections(a, d), paint=paint, power=2.4, n=24)
    half, rise, _, _ = wing_model(parts["paint"], a, d, paint)
    trim_paint = lambda p: tuple(a["trim"]) + (1,)
    tail_model(parts["paint"], a, paint, trim_paint)
    if d["struts"]:
        strut_model(parts, a, half, rise)
    gear_model(parts, a, d, paint)
    fx, fy = a["fuselage"][0], a["fuselage"][1]
    cz = a["cockpit"][2]
    glass = (1, 1, 1, 1)
    dm.dome(parts["glass"], (0, fy * 0.32, cz + 0.1), fx * 0.4, fy * 0.42, min(1.1, a["fuselage"][2] * 0.14),
            colour=glass)
    for i, x in enumerate(a.get("engines_x", [])):
        p = a["prop"]
        y, z = p.get("y", 0), p["z"]
        dm.loft(parts["paint"], [(z - 3.6, 0.12, 0.12, y - 0.05), (z - 2.4, 0.6, 0.65, y), (z - 0.7, 0.62, 0.62, y),
                                  (z - 0.12, 0.38, 0.38, y)], x=x, power=2.0, n=18, paint=paint)
    return parts


def helicopter_model(key, h):
    d = DISPLAY[key]
    fx, fy, fz = h["fuselage"]
    t, s = h["tail"], h["skids"]
    base, trim = tuple(h["color"]) + (1,), tuple(h["trim"]) + (1,)
    dark = (0.16, 0.16, 0.17, 1)
    parts = {k: dm.Mesh() for k in dm.MATERIALS}
    zc, back = h["fuselage_z"], h["fuselage_z"] - fz / 2

    def paint(p):
        return trim if d["cheat"][0] * fy < p[1] < d["cheat"][1] * fy and abs(p[0]) > 0.05 else base
    dm.loft(parts["paint"], [(back - 0.3, 0.2, 0.25, 0.4), (back + 0.3, fx * 0.42, fy * 0.42, 0.2),
                             (zc - 0.2, fx * 0.5, fy * 0.5, 0.1), (zc + fz * 0.2, fx * 0.48, fy * 0.45, 0.05),
                             (zc + fz * 0.42, fx * 0.3, fy * 0.28, -0.05), (zc + fz * 0.5, fx * 0.08, fy * 0.08, -0.05)],
            power=2.2, n=22, paint=paint)
    dm.dome(parts["glass"], (0, 0.15, zc + fz * 0.27), fx * 0.47, fy * 0.5, fz * 0.27, colour=(1, 1, 1, 1))
    dm.loft(parts["paint"], [(t["z"] - 0.2, 0.06, 0.08, t["y"]), (t["z"] + 1.0, 0.11, 0.12, t["y"]),
                             (back + 0.2, 0.2, 0.22, 0.4)], power=2.0, n=12, paint=lambda p: base)
    dm.wing(parts["paint"], (0, t["y"], t["z"] + 0.45), (0, t["y"] + 1.0, t["z"] - 0.05), 0.7, 0.4, 0.12, axis="y",
            paint=lambda p: trim, steps=2)
    for sx in (-1, 1):
        dm.wing(parts["paint"], (0, t["y"], t["z"] + 1.6), (sx * 0.8, t["y"], t["z"] + 1.45), 0.45, 0.35, 0.12,
                paint=lambda p: base, steps=1)
    dm.loft(parts["metal"], [(-0.35, 0.35, 0.18, fy * 0.5 + 0.05), (0.35, 0.35, 0.18, fy * 0.5 + 0.05)], power=3,
            n=14, paint=lambda p: (1, 1, 1, 1))
    dm.tube(parts["metal"], (0, fy * 0.5, 0), (0, h["rotor"]["hub_y"], 0), 0.07, colour=(1, 1, 1, 1))
    for sx in (-1, 1):
        x = sx * s["half_track"]
        dm.tube(parts["dark"], (x, s["y"], s["rear_z"] - 0.3), (x, s["y"], s["front_z"] + 0.2), 0.045, colour=dark)
        dm.tube(parts["dark"], (x, s["y"], s["front_z"] + 0.2), (x, s["y"] + 0.2, s["front_z"] + 0.5), 0.045,
                colour=dark)
    for z in (s["front_z"] - 0.3, s["rear_z"] + 0.3):
        for sx in (-1, 1):
            dm.tube(parts["dark"], (sx * s["half_track"], s["y"], z), (sx * fx * 0.3, -fy * 0.35, z), 0.04,
                    colour=dark)
    return parts


def propeller_model(a):
    p = a["prop"]
    r = p.get("radius", p["length"])
    blade = {k: dm.Mesh() for k in dm.MATERIALS}
    tip = (0.95, 0.8, 0.1, 1)
    dm.blades(blade["dark"], p["blades"], r, 0.17 * r / 1.0 if r < 1.2 else 0.2, 0.08 if r < 1.2 else 0.12, 0.12,
              colour=(0.2, 0.2, 0.22, 1))
    for v, pos in enumerate(blade["dark"].pos):  # painted tips
        if math.hypot(pos[0], pos[1]) > r * 0.9:
            blade["dark"].col[v] = tip
    spinner = {k: dm.Mesh() for k in dm.MATERIALS}
    sr = 0.16 if r < 1.5 else 0.35
    dm.loft(spinner["metal"], [(-0.1, sr, sr, 0), (0.12, sr * 0.9, sr * 0.9, 0), (0.3, sr * 0.5, sr * 0.5, 0),
                               (0.42, 0.02, 0.02, 0)], power=2.0, n=18, paint=lambda q: (1, 1, 1, 1))
    disc = {k: dm.Mesh() for k in dm.MATERIALS}
    dm.disc(disc["blur"], r)
    return blade, spinner, disc


def rotor_model(h):
    r = h["rotor"]["length"]
    blade = {k: dm.Mesh() for k in dm.MATERIALS}
    dm.blades(blade["dark"], 2, r, 0.27, 0.25, 0.12, axis="y", colour=(0.15, 0.15, 0.16, 1), pitch=6)
    disc = {k: dm.Mesh() for k in dm.MATERIALS}
    dm.disc(disc["blur"], r, n=56, hub=0.05, alpha=0.22)
    # The disc is built facing Z; a rotor's lies flat, facing Y.
    m = disc["blur"]
    m.pos = [(x, z, y) for x, y, z in m.pos]
    m.nrm = [(x, z, y) for x, y, z in m.nrm]
    m.idx = [i for k in range(0, len(m.idx), 3) for i in (m.idx[k], m.idx[k + 2], m.idx[k + 1])]
    return blade, disc


def vapour_trails(a):
    """Condensation trails from the wing tips while the engine runs; the game's VaporGenerator on the
    aircraft fades them in with height (they carry no component, so the lab flies the prefab alone)."""
    w = a["wing"]
    half = w["span"] / 2
    rise = half * math.tan(math.radians(max(w["dihedral"] - (3 if w["y"] > 0.3 * a["fuselage"][1] else 0), 0)))
    tip_chord = w["area"] / w["span"] * 2 / (1 + DISPLAY[a["key"]]["taper"]) * DISPLAY[a["key"]]["taper"]
    return [node(tags("Vapour" + side, "trail", mode="throttle", width=0.3, endWidth=2.5),
                 (sx * (half - 0.05), w["y"] + rise, w["z"] - tip_chord * 0.5))
            for side, sx in (("L", -1), ("R", 1))]


MODELS_DIR = os.path.join(os.path.dirname(__file__), "..", "content", "models")


def model_node(name, path, pos=(0, 0, 0), rot=None, material=None):
    r = {"type": "MeshRenderer", "mesh": "models/" + path}
    if material:
        r["material"] = material
    return node(name, pos, rot=rot, comps=[r])


def find_node(n, prefix):
    if n["name"].startswith(prefix):
        return n
    for c in n.get("children", []):
        hit = find_node(c, prefix)
        if hit:
            return hit
    return None


def dress(key, prefab, a, helicopter_type=False):
    """Swaps the primitives of `prefab` for the display models, writing the glTF files."""
    os.makedirs(MODELS_DIR, exist_ok=True)
    root = prefab["nodes"][0]
    dm.write(os.path.join(MODELS_DIR, key + ".gltf"),
             helicopter_model(key, a) if helicopter_type else airframe_model(key, a))
    visuals_node = find_node(root, "Visual models")
    visuals_node["children"] = [model_node("Airframe", key + ".gltf")]
    if helicopter_type:
        blade, disc = rotor_model(a)
        dm.write(os.path.join(MODELS_DIR, key + "-rotor.gltf"), blade)
        dm.write(os.path.join(MODELS_DIR, key + "-rotor-disc.gltf"), disc)
        rotor = find_node(root, "Rotor_drive_")
        mast = find_node(rotor, "Mast_pivotup_")
        swap = "_pivotId:rotor_rpmThreshold:%d_" % DISC_RPM["rotor"]
        mast["children"] = [model_node("Blades_enginelospeed" + swap, key + "-rotor.gltf", (0, 0.05, 0))]
        rotor.setdefault("children", []).append(
            model_node("Disc_enginehispeed" + swap, key + "-rotor-disc.gltf", (0, 0.08, 0), material="transparent"))
        # The tail rotor: a blurred disc beside the fin (it has no drive of its own).
        t = a["tail"]
        tail = dm.Mesh()
        dm.disc(tail, 0.75, n=28, alpha=0.3)
        tail.pos = [(z, y, -x) for x, y, z in tail.pos]
        tail.nrm = [(z, y, -x) for x, y, z in tail.nrm]
        dm.write(os.path.join(MODELS_DIR, key + "-tail-rotor.gltf"), {"blur": tail})
        visuals_node["children"].append(model_node("Tail rotor", key + "-tail-rotor.gltf", (0.2, t["y"] + 0.3, t["z"]),
                                                   material="transparent"))
        return prefab
    if DISPLAY[key].get("vapour"):
        root.setdefault("children", []).extend(vapour_trails(a))
    blade, spinner, disc = propeller_model(a)
    dm.write(os.path.join(MODELS_DIR, key + "-propeller.gltf"), blade)
    dm.write(os.path.join(MODELS_DIR, key + "-spinner.gltf"), spinner)
    dm.write(os.path.join(MODELS_DIR, key + "-propeller-disc.gltf"), disc)

    def each_propeller(n):
        if n["name"].startswith("Propeller") and "_engine_" in n["name"]:
            yield n
        for c in n.get("children", []):
            yield from each_propeller(c)
    for prop in each_propeller(root):
        pid = prop["name"].split("pivotId:")[1].rstrip("_").split("_")[0]
        swap = "_pivotId:%s_rpmThreshold:%d_" % (pid, DISC_RPM["propeller"])
        blades_pivot = find_node(prop, "Blades_pivotforward")
        blades_pivot["children"] = [model_node("Blade_enginelospeed" + swap, key + "-propeller.gltf")]
        prop["children"] = [blades_pivot, model_node("Disc_enginehispeed" + swap, key + "-propeller-disc.gltf",
                                                     (0, 0, 0.02), material="transparent"),
                            model_node("Spinner", key + "-spinner.gltf")]
    return prefab


def write_display_models(out):
    """Re-dresses the prefabs just written into `out`."""
    for key, a in list(AIRCRAFT.items()) + list(HELICOPTERS.items()):
        path = os.path.join(out, key + ".json")
        with open(path) as f:
            prefab = json.load(f)
        dress(key, prefab, dict(a, key=key), helicopter_type=key in HELICOPTERS)
        with open(path, "w") as f:
            json.dump(prefab, f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
    write_display_models(sys.argv[1] if len(sys.argv) > 1 else
                         os.path.join(os.path.dirname(__file__), "..", "content", "aircraft"))
