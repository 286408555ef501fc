#!/usr/bin/env python3
"""Writes the sound, settings and achievements content from the tables below:

    content/sounds/rigs/<aircraft>.json   each hangar aircraft's sound nodes
    content/ui/SoundSettings.json         the music and effects sources (both scenes)
    content/ui/SettingsScreen.json        the in-flight settings screen (Game)
    content/ui/MenuSettings.json          the menu's settings, rate prompt and information panel
    content/ui/AchievementsPanel.json     the menu's achievements panel with its twenty cards
    content/ui/AchievementsButton.json    the button that opens the panel (in the menu's main screen;
                                          the main screen's own Settings button opens the settings)
    content/flow/AchievementManager.json  the detector's list of the twenty achievements
    content/ui/achievements/*.png         the cards' pictures

    python3 scripts/make-sound-screens.py

Only the standard library is used; the same tables give the same files.
"""
import json
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.join(HERE, "..", "content")

# Aircraft: rig file, engine sound set of make-sounds.py, propeller (true) or turbine character.
AIRCRAFT = [
    ("trainer", "trainer", True),
    ("aerobatic", "aerobatic", True),
    ("bushplane", "bushplane", True),
    ("waterbomber", "waterbomber", False),
    ("helicopter", "helicopter", False),
]

# The twenty achievements by index: name (the card's title and the stored key), text, gold, picture.
ACHIEVEMENTS = [
    ("First Flight Won", "Win your first mission.", 500, "trophy"),
    ("Mission Accomplished", "Win a mission.", 250, "trophy"),
    ("Hangar Hero", "Win all ten missions of one aircraft.", 3000, "wings"),
    ("Star Collector", "Earn all 30 stars of one aircraft.", 5000, "star"),
    ("Island Ace", "Win all 50 missions.", 15000, "wings"),
    ("Every Star", "Earn all 150 stars.", 30000, "star"),
    ("New Wings", "Buy an aircraft.", 1000, "plane"),
    ("Full Hangar", "Own all five aircraft.", 10000, "plane"),
    ("Belly Lander", "Climb above 100 m, raise the gear and come to rest with the gear still up.", 2000, "down"),
    ("Textbook Circuit", "Climb above 100 m, raise the gear, lower it again and come to a stop.", 1500, "circuit"),
    ("Special Delivery", "Deliver a load.", 750, "box"),
    ("Firefighter", "Put out a fire.", 750, "drop"),
    ("Speed Demon", "Fly at 120 m/s.", 2000, "speed"),
    ("Thin Air", "Climb to 10,000 m.", 4000, "up"),
    ("Edge of Space", "Climb to 100,000 m.", 20000, "up"),
    ("Clean Sheet", "Win a mission without a restart.", 500, "check"),
    ("Long Shot", "Drop a load 1,000 m or more from its target and still hit it.", 5000, "box"),
    ("Power Dive", "Dive at 135 m/s.", 2500, "down"),
    ("Wave Skimmer", "Fly fast within 5 m of the ground.", 1500, "speed"),
    ("Hard Lesson", "Fly into a crash zone.", 100, "cross"),
]


def rect(anchor_min=(0.5, 0.5), anchor_max=(0.5, 0.5), size=(0, 0), pos=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "pivot": list(pivot), "sizeDelta": list(size), "anchoredPosition": list(pos)}


def full():
    return rect((0, 0), (1, 1))


def text(name, value, size, pos, font=28, color=(1, 1, 1, 1), align="MiddleCenter", **rt):
    return {"name": name, "components": [rect(size=size, pos=pos, **rt),
                                         {"type": "Text", "text": value, "fontSize": font, "alignment": align,
                                          "color": list(color), "raycastTarget": False}]}


def button(name, label, size, pos, actions, color=(0.25, 0.55, 0.95, 1), font=28, extra=(), children=()):
    return {"name": name,
            "components": [rect(size=size, pos=pos), {"type": "Image", "color": list(color)},
                           {"type": "Button", "onClick": actions}] + list(extra),
            "children": [{"name": "Label", "components": [full(), {
                "type": "Text", "text": label, "fontSize": font, "alignment": "MiddleCenter", "color": [1, 1, 1, 1],
                "raycastTarget": False}]}] + list(children)}


def act(target, component, operation, argument=None, with_argument=False):
    a = {"target": target, "component": component, "operation": operation}
    if with_argument:
        a["argument"] = argument
    return a


def slider(name, pos, width, extra=(), value=1.0, interactive=True):
    return {"name": name,
            "components": [rect(size=(width, 34), pos=pos),
                           {"type": "Slider", "value": value, "interactable": interactive,
                            "fillRect": "Fill Area/Fill",
                            "handleRect": "Handle Area/Handle" if interactive else None}] + list(extra),
            "children": [
                {"name": "Track", "components": [rect((0, 0), (1, 1), (0, -18)),
                                                 {"type": "Image", "color": [0.2, 0.22, 0.3, 1]}]},
                {"name": "Fill Area", "components": [rect((0, 0), (1, 1), (-20, -18))], "children": [
                    {"name": "Fill", "components": [rect((0, 0), (value, 1)),
                                                    {"type": "Image", "color": [0.3, 0.8, 0.5, 1]}]}]},
                {"name": "Handle Area", "components": [rect((0, 0), (1, 1), (-20, 0))], "children": [
                    {"name": "Handle", "components": [rect((value, 0), (value, 1), (30, 0)),
                                                      {"type": "Image", "picture": "ui/knob.png"}]}]}]
            if interactive else [
                {"name": "Track", "components": [rect((0, 0), (1, 1)), {"type": "Image", "color": [0.2, 0.22, 0.3, 1]}]},
                {"name": "Fill Area", "components": [rect((0, 0), (1, 1))], "children": [
                    {"name": "Fill", "components": [rect((0, 0), (value, 1)),
                                                    {"type": "Image", "color": [0.95, 0.75, 0.25, 1]}]}]}]}


def mute_button(name, pos, source, effects_node, me):
    muted = {"name": "Muted", "active": False, "components": [
        rect((0, 0), (1, 1)), {"type": "Image", "color": [0.75, 0.2, 0.2, 1]}], "children": [
        {"name": "Label", "components": [full(), {"type": "Text", "text": "Muted", "fontSize": 24,
                                                  "alignment": "MiddleCenter", "color": [1, 1, 1, 1],
                                                  "raycastTarget": False}]}]}
    b = button(name, "Sound on", (170, 60), pos, [], font=24,
               extra=[{"type": "MuteButton", "_muteImage": "Muted", "_audioSouce": source,
                       "_audioSouceObject": effects_node}], children=[muted])
    b["components"][2]["onClick"] = [{"component": "MuteButton", "operation": "OnClick", "target": me}]
    return b


def volume_rows(owner, top):
    """The two channel rows: label, slider and mute button."""
    rows = []
    for i, (label, channel) in enumerate((("Effects", "Sound"), ("Music", "Music"))):
        y = top - 90 * i
        rows.append(text("%s label" % label, label, (220, 50), (-380, y), 30, align="MiddleLeft"))
        rows.append(slider("%s slider" % channel, (-20, y), 440,
                           [{"type": "VolumeSlider", "_audioSource": "/Sound settings/%s" % channel}]))
        rows.append(mute_button("%s mute" % channel, (330, y), "/Sound settings/%s" % channel,
                                "/Sound settings/Sound" if channel == "Sound" else None,
                                "%s/%s mute" % (owner, channel)))
    return rows


def sound_settings():
    return {"//": "The music and effects sources of a scene and the stored volumes applied to them (SetSound). "
                  "Made by scripts/make-sound-screens.py.",
            "nodes": [{"name": "Sound settings",
                       "components": [{"type": "SetSound", "Sound": "/Sound settings/Sound",
                                       "Music": "/Sound settings/Music"}],
                       "children": [
                           {"name": "Music", "components": [
                               {"type": "AudioSource", "clip": "sounds/music.wav", "loop": True, "playOnAwake": True},
                               {"type": "AudioInitializer", "_isMusic": True}]},
                           {"name": "Sound", "components": [
                               {"type": "AudioSource", "clip": "sounds/button_click.wav"},
                               {"type": "AudioInitializer", "_isMusic": False}]}]}]}


def panel(name, size, children, comps=(), active=False, title=None):
    """A dimmed full screen with a framed box; the title (a direct child, above the box) at its top."""
    heading = [] if title is None else [text("Title", title, (600, 80), (0, size[1] / 2 - 55), 56, (1, 0.92, 0.6, 1))]
    return {"name": name, "active": active,
            "components": [full(), {"type": "Image", "color": [0.03, 0.05, 0.1, 0.88]}] + list(comps),
            "children": [{"name": "Frame", "components": [rect(size=size), {"type": "Image", "color": [0.09, 0.12, 0.2, 0.96]}],
                          "children": children}] + heading}


def settings_screen():
    me = "/Game UI/Settings screen"
    rows = volume_rows(me + "/Frame", 120)
    steering = [
        text("Steering label", "Steering", (220, 50), (-380, -80), 30, align="MiddleLeft"),
        button("Tilt", "Tilt", (220, 64), (-60, -80), [act(me, "SettingsScreen", "SetTiltControl")]),
        button("Pad", "Touch pad", (220, 64), (190, -80), [act(me, "SettingsScreen", "SetJoystickControl")]),
    ]
    # The helicopter's assisted laws (auto-level, hold height): stored, on unless switched off.
    assist = [
        text("Assist label", "Helicopter assist", (260, 50), (-360, -170), 30, align="MiddleLeft"),
        button("Assist on", "On", (220, 64), (-60, -170), [act(me, "SettingsScreen", "SetHelicopterAssist", True, True)]),
        button("Assist off", "Off", (220, 64), (190, -170),
               [act(me, "SettingsScreen", "SetHelicopterAssist", False, True)], color=(0.4, 0.4, 0.45, 1)),
    ]
    children = rows + steering + assist + [
        button("Back", "Back", (300, 72), (0, -270), [act(me, "SettingsScreen", "GoBackToPauseScreen")])]
    node = panel("Settings screen", (1000, 660), children, title="Settings", comps=[
        {"type": "SettingsScreen", "_pauseScreen": "/Game UI/Pause screen"},
        {"type": "MenuTransition", "From": me, "To": "/Game UI/Pause screen"},
        {"type": "BackButtonHandler", "_automaticEnableDisable": True,
         "DoThisWhenBackButtonPressed": [act(me, "SettingsScreen", "GoBackToPauseScreen")]}])
    return {"//": "The in-flight settings screen: effects and music volumes with their mute buttons, tilt or pad "
                  "steering, the helicopter's assisted laws on or off, back to the pause screen. Made by scripts/make-sound-screens.py.", "nodes": [node]}


INFO_LINKS = [("Information collected", "个人信息收集"), ("Shared with others", "第三方共享个人信息清单"),
              ("Permissions", "权限清单")]


def menu_settings():
    root = "/Canvas/Menu settings"
    me = root + "/Settings panel"
    rows = volume_rows(me + "/Frame", 170)
    links = [button("Link %d" % i, label, (280, 56), (-300 + 300 * i, -20),
                    [act(root + "/Settings panel/Frame/Link %d" % i, "InfoLink", "OnclickLink", link, True)],
                    color=(0.2, 0.3, 0.45, 1), font=22, extra=[{"type": "InfoLink"}])
             for i, (label, link) in enumerate(INFO_LINKS)]
    extras = [
        button("Rate", "Rate the game", (280, 64), (-150, -110), [act(me + "/Frame/Rate", "RateUsButton", "RateGame")],
               color=(0.3, 0.6, 0.3, 1), extra=[{"type": "RateUsButton", "Identifier": "com.windhop.game"}]),
        button("Social", "Follow us", (280, 64), (150, -110), [act(me + "/Frame/Social", "Facebook", "Like")],
               color=(0.25, 0.35, 0.7, 1),
               extra=[{"type": "Facebook", "moneyText": me + "/Frame/Social/Reward"}],
               children=[text("Reward", "2000", (120, 30), (0, -46), 22, (1, 0.9, 0.4, 1))]),
    ]
    settings = panel("Settings panel", (1000, 600), rows + links + extras +
                     [button("Back", "Back", (300, 72), (0, -230), [act(me, "SettingsScreen", "GoBackToPauseScreen")])],
                     title="Settings", comps=[{"type": "SettingsScreen", "_pauseScreen": "/Canvas/Main"},
                            {"type": "BackButtonHandler", "_automaticEnableDisable": True,
                             "DoThisWhenBackButtonPressed": [act(me, "SettingsScreen", "GoBackToPauseScreen")]}])
    rate_prompt = panel("Rate prompt", (720, 320), [
        text("Question", "Enjoying Windhop? A rating helps us a lot.", (640, 120), (0, 60), 32),
        button("Rate now", "Rate", (240, 70), (-140, -90),
               [act(root + "/Rate prompt/Frame/Rate now", "RateUsButton", "RateGame"),
                act(root + "/Rate prompt", "MenuTransition", "Go")],
               color=(0.3, 0.6, 0.3, 1), extra=[{"type": "RateUsButton", "Identifier": "com.windhop.game"}]),
        button("Later", "Later", (240, 70), (140, -90), [act(root + "/Rate prompt", "MenuTransition", "Go")],
               color=(0.4, 0.4, 0.45, 1))],
        comps=[{"type": "MenuTransition", "From": root + "/Rate prompt", "To": "/Canvas/Main"}])
    info = {"name": "Info panel", "components": [full(), {"type": "Image", "color": [0.03, 0.05, 0.1, 0.92]},
                                                 {"type": "ShowInfo", "title": root + "/Info panel/Title",
                                                  "_Scroll": root + "/Info panel/Scroll"}],
            "children": [
                text("Title", "", (900, 60), (0, 290), 36, (1, 0.92, 0.6, 1)),
                {"name": "Scroll", "components": [
                    rect(size=(1000, 480), pos=(0, -10)), {"type": "Image", "color": [0.07, 0.09, 0.15, 1]},
                    {"type": "ScrollView", "content": "Viewport/Content", "viewport": "Viewport", "vertical": True,
                     "horizontal": False}], "children": [
                    {"name": "Viewport", "components": [rect((0, 0), (1, 1), (-24, -24)), {"type": "RectMask"}],
                     "children": [{"name": "Content", "components": [
                         rect((0, 1), (1, 1), (0, 100), pivot=(0.5, 1)),
                         {"type": "Text", "text": "", "fontSize": 22, "alignment": "UpperLeft",
                          "color": [0.92, 0.94, 1, 1], "fitHeight": True}]}]}]},
                button("Close", "Close", (240, 64), (0, -300), [act(root + "/Info panel", "ShowInfo", "Hide")])]}
    node = {"name": "Menu settings", "components": [full(),
                                                    {"type": "MenuTransition", "From": "/Canvas/Main", "To": me},
                                                    {"type": "RateUsScreen", "_rateUsScreen": root + "/Rate prompt"}],
            "children": [settings, rate_prompt, info]}
    return {"//": "The menu's settings (opened by the main screen's Settings button, content/menus/MainMenu.json): volumes, mute buttons, the "
                  "information documents, rating and the social page; the rate prompt; the information panel. "
                  "Made by scripts/make-sound-screens.py.", "nodes": [node]}


def corner_button(name, label, width, x, target, colour, what):
    """A button in the top right corner of the menu's main screen (it hides with it) opening `target`."""
    b = button(name, label, (width, 60), (x, -50), [act(target, "MenuTransition", "Go")], color=colour, font=24)
    b["components"][0] = rect((1, 1), (1, 1), (width, 60), (x, -50))
    return {"//": "The menu's %s button, in the main screen's top right corner. Made by "
                  "scripts/make-sound-screens.py." % what, "nodes": [b]}


def achievement_card(i, name, description, money, picture):
    col, row = i % 2, i // 2
    x, y = -290 + 580 * col, -70 - 140 * row
    return {"name": "Card %d" % i,
            "components": [rect((0.5, 1), (0.5, 1), (560, 128), (x, y)),
                           {"type": "Image", "color": [0.1, 0.14, 0.24, 1]},
                           {"type": "AchievementInfo", "_image": "ui/achievements/%s.png" % picture, "_title": name,
                            "_description": description, "_money": money, "_progress": 0},
                           {"type": "AchievementMenuItem", "_image": "Picture", "_title": "Title", "_description": "Description",
                            "_progress": "Progress", "_money": "Money", "_claimButton": "Claim"},
                           {"type": "AchievementCard"}],
            "children": [
                {"name": "Picture", "components": [rect((0, 0.5), (0, 0.5), (96, 96), (60, 0)),
                                                   {"type": "Image", "preserveAspect": True}]},
                text("Title", "", (300, 36), (-10, 38), 26, (1, 0.92, 0.6, 1), align="MiddleLeft"),
                text("Description", "", (300, 56), (-10, -6), 18, (0.85, 0.9, 1, 1), align="UpperLeft"),
                slider("Progress", (-10, -46), 300, value=0.0, interactive=False),
                text("Money", "", (140, 30), (210, 36), 24, (1, 0.85, 0.3, 1)),
                button("Claim", "Claim", (140, 56), (210, -20), [], color=(0.3, 0.6, 0.3, 1), font=24)]}


def achievements_panel():
    root = "/Canvas/Achievements corner"
    cards = [achievement_card(i, *a) for i, a in enumerate(ACHIEVEMENTS)]
    rows = (len(cards) + 1) // 2
    scroll = {"name": "Scroll", "components": [
        rect(size=(1200, 520), pos=(0, -30)), {"type": "Image", "color": [0.05, 0.07, 0.12, 1]},
        {"type": "ScrollView", "content": "Viewport/Content", "viewport": "Viewport", "vertical": True,
         "horizontal": False}], "children": [
        {"name": "Viewport", "components": [rect((0, 0), (1, 1), (-20, -20)), {"type": "RectMask"}],
         "children": [{"name": "Content", "components": [rect((0, 1), (1, 1), (0, 140 * rows + 10), pivot=(0.5, 1))],
                       "children": cards}]}]}
    me = root + "/Achievements panel"
    ach = panel("Achievements panel", (1240, 680), [scroll,
        button("Back", "Back", (260, 56), (470, 295), [act(me, "MenuTransition", "Go")], font=24)],
        title="Achievements", comps=[{"type": "AchievementTrigger"},
               {"type": "MenuTransition", "From": me, "To": "/Canvas/Main"},
               {"type": "BackButtonHandler", "_automaticEnableDisable": True,
                "DoThisWhenBackButtonPressed": [act(me, "MenuTransition", "Go")]}])
    node = {"name": "Achievements corner",
            "components": [full(), {"type": "MenuTransition", "From": "/Canvas/Main", "To": me}],
            "children": [ach]}
    return {"//": "The menu's achievements panel (opened by AchievementsButton.json): twenty cards, each "
                  "claimable once it is earned. Made by scripts/make-sound-screens.py.", "nodes": [node]}


def achievement_manager():
    return {"//": "The achievement detector of both scenes, with the twenty achievements in index order; the names "
                  "are the cards' titles and the stored keys. Made by scripts/make-sound-screens.py.",
            "nodes": [{"name": "AchievementManager", "components": [{
                "type": "Achievements",
                "achievements": [{"name": n, "description": d, "reward": m} for n, d, m, _ in ACHIEVEMENTS]}]}]}


def rig(plane, engine, prop):
    def src(name, clip, loop=False, play=False, volume=1.0):
        return {"name": name, "components": [{"type": "AudioSource", "clip": "sounds/%s" % clip, "loop": loop,
                                               "playOnAwake": play, "volume": volume}]}
    return {"//": "The %s's sounds: SoundManager (on the aircraft) drives the engine and gear sounds, the rig "
                  "(GSCameraAux) the stall buffet. Made by scripts/make-sound-screens.py." % plane,
            "nodes": [{"name": "Sounds", "components": [{"type": "ThrottleReplicator"}], "children": [
                src("Engine idle", "engine_%s_idle.wav" % engine, True, True),
                src("Engine full", "engine_%s_full.wav" % engine, True, True),
                src("Engine inside", "engine_%s_inside.wav" % engine, True),
                src("Gear start", "gear_start.wav"),
                src("Gear middle", "gear_motor.wav", True),
                src("Gear end", "gear_end.wav"),
                src("Crash", "crash.wav"),
                src("Crash water", "crash_water.wav"),
                src("Check point", "checkpoint.wav"),
                src("Stall buffet_soundstall_", "wind.wav", True, volume=0)]}]}


# --- pictures -----------------------------------------------------------------------------------------------

def png(path, size, pixel):
    rows = b"".join(b"\0" + b"".join(struct.pack("BBBB", *pixel(x, y)) for x in range(size)) for y in range(size))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def inside_polygon(px, py, pts):
    inside = False
    for (x1, y1), (x2, y2) in zip(pts, pts[1:] + pts[:1]):
        if (y1 > py) != (y2 > py) and px < x1 + (py - y1) * (x2 - x1) / (y2 - y1):
            inside = not inside
    return inside


def star(r1, r2, n=5):
    return [(math.sin(math.pi * k / n) * (r1 if k % 2 == 0 else r2), -math.cos(math.pi * k / n) * (r1 if k % 2 == 0 else r2))
            for k in range(2 * n)]


# Glyphs in a unit square centred on 0 (y down): polygons.
GLYPHS = {
    "trophy": [[(-0.35, -0.45), (0.35, -0.45), (0.25, 0.05), (0.08, 0.15), (0.08, 0.3), (0.25, 0.3), (0.25, 0.42),
                (-0.25, 0.42), (-0.25, 0.3), (-0.08, 0.3), (-0.08, 0.15), (-0.25, 0.05)]],
    "star": [star(0.5, 0.2)],
    "wings": [[(-0.55, -0.1), (-0.1, 0.0), (0.0, -0.2), (0.1, 0.0), (0.55, -0.1), (0.1, 0.2), (0.0, 0.1), (-0.1, 0.2)],
              star(0.14, 0.06)],
    "plane": [[(0, -0.5), (0.07, -0.1), (0.5, 0.05), (0.5, 0.15), (0.07, 0.08), (0.05, 0.35), (0.18, 0.45), (-0.18, 0.45),
               (-0.05, 0.35), (-0.07, 0.08), (-0.5, 0.15), (-0.5, 0.05), (-0.07, -0.1)]],
    "down": [[(-0.15, -0.45), (0.15, -0.45), (0.15, 0.05), (0.4, 0.05), (0, 0.48), (-0.4, 0.05), (-0.15, 0.05)]],
    "up": [[(-0.15, 0.45), (0.15, 0.45), (0.15, -0.05), (0.4, -0.05), (0, -0.48), (-0.4, -0.05), (-0.15, -0.05)]],
    "circuit": [[(-0.45, -0.25), (0.45, -0.25), (0.45, 0.25), (-0.45, 0.25), (-0.45, 0.12), (0.32, 0.12), (0.32, -0.12),
                 (-0.32, -0.12), (-0.32, 0.12), (-0.45, 0.12)]],
    "box": [[(-0.4, -0.3), (0.4, -0.3), (0.4, 0.4), (-0.4, 0.4)]],
    "drop": [[(0, -0.5)] + [(0.32 * math.sin(a), 0.12 + 0.32 * math.cos(a)) for a in
                            [math.pi / 2 - k * math.pi / 10 for k in range(-5, 16)]][::-1]],
    "speed": [[(-0.5, -0.3), (0.1, -0.3), (0.5, 0), (0.1, 0.3), (-0.5, 0.3), (-0.1, 0)]],
    "check": [[(-0.45, 0.0), (-0.3, -0.15), (-0.1, 0.1), (0.32, -0.38), (0.45, -0.22), (-0.1, 0.38)]],
    "cross": [[(-0.4, -0.28), (-0.28, -0.4), (0, -0.12), (0.28, -0.4), (0.4, -0.28), (0.12, 0), (0.4, 0.28), (0.28, 0.4),
               (0, 0.12), (-0.28, 0.4), (-0.4, 0.28), (-0.12, 0)]],
}
GLYPH_COLOURS = {"trophy": (230, 180, 60), "star": (240, 200, 70), "wings": (120, 180, 240), "plane": (110, 200, 160),
                 "down": (220, 120, 90), "up": (140, 170, 250), "circuit": (150, 210, 120), "box": (200, 150, 100),
                 "drop": (90, 160, 240), "speed": (240, 130, 80), "check": (120, 210, 120), "cross": (220, 90, 90)}


def badge(path, glyph, size=96):
    colour = GLYPH_COLOURS[glyph]
    polys = [[(0.5 + 0.62 * x, 0.5 + 0.62 * y) for x, y in p] for p in GLYPHS[glyph]]

    def pixel(x, y):
        u, v = (x + 0.5) / size, (y + 0.5) / size
        r = math.hypot(u - 0.5, v - 0.5)
        if r > 0.49:
            return (0, 0, 0, 0)
        if r > 0.43:
            return colour + (255,)
        if any(inside_polygon(u, v, p) for p in polys):
            return (250, 250, 245, 255)
        shade = int(40 + 30 * (1 - r / 0.43))
        return (shade // 2, shade // 2 + 8, shade + 20, 255)
    png(path, size, pixel)


def write_json(rel, data):
    path = os.path.join(CONTENT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=2, ensure_ascii=False)
        f.write("\n")


def main():
    for plane, engine, prop in AIRCRAFT:
        write_json("sounds/rigs/%s.json" % plane, rig(plane, engine, prop))
    write_json("ui/SoundSettings.json", sound_settings())
    write_json("ui/SettingsScreen.json", settings_screen())
    write_json("ui/MenuSettings.json", menu_settings())
    write_json("ui/AchievementsPanel.json", achievements_panel())
    write_json("ui/AchievementsButton.json", corner_button("Achievements button", "Achievements", 190, -690,
                                                           "/Canvas/Achievements corner", (0.45, 0.35, 0.15, 1),
                                                           "achievements"))
    write_json("flow/AchievementManager.json", achievement_manager())
    pictures = os.path.join(CONTENT, "ui", "achievements")
    os.makedirs(pictures, exist_ok=True)
    for glyph in sorted({a[3] for a in ACHIEVEMENTS}):
        badge(os.path.join(pictures, glyph + ".png"), glyph)
    print("make-sound-screens: wrote the sound, settings and achievements content to %s" % os.path.normpath(CONTENT))


if __name__ == "__main__":
    main()
