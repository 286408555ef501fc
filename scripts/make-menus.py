#!/usr/bin/env python3
"""Writes the hangar and mission menus of the "Menu" scene (content/menus/*.json).

    python3 scripts/make-menus.py

Laid out for a landscape phone at the canvas's reference resolution, 1280 x 720
canvas units: the hangar on the left (the turning display model, arrows, name,
dots, price with the buy or free-flight button), the ten mission cards of the
shown aircraft on the right in two rows of five, the gold total and the settings
and quit buttons along the top. Menu.json includes these files:

  MainMenu.json        the "Main" screen: Hangar, cards, gold, the settings button
  HangarStage.json     the 3D stage: camera, light and one turntable per aircraft, each
                       showing its prefab's own display model (AircraftDisplayModel)
  MissionInfo.json     the mission information screen over it
  NotEnoughGold.json   the notice shown when a purchase fails, above both screens
"""
import json
import os

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
OUT = os.path.join(ROOT, "content", "menus")

AIRCRAFT = [  # prefab, name, Chinese name, display scale, price (content/missions/README.md)
    ("aircraft/trainer.json", "Trainer", "教练机", 0.82, 0),
    ("aircraft/aerobatic.json", "Aerobatic", "特技飞机", 1.1, 1400),
    ("aircraft/bushplane.json", "Bush plane", "水上飞机", 0.75, 2100),
    ("aircraft/waterbomber.json", "Water bomber", "灭火飞机", 0.36, 2900),
    ("aircraft/helicopter.json", "Helicopter", "直升机", 0.9, 3600),
]
CARDS = 10

WHITE = [1, 1, 1, 1]
GOLD = [1, 0.84, 0.3, 1]
PANEL = [0.13, 0.2, 0.36, 0.92]
BLUE = [0.25, 0.55, 0.95, 1]
GREEN = [0.2, 0.65, 0.35, 1]
GREY = [0.3, 0.32, 0.38, 1]


def rect(pos, size, anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "sizeDelta": list(size), "anchoredPosition": list(pos)}


def stretch():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "sizeDelta": [0, 0], "anchoredPosition": [0, 0]}


def text(name, pos, size, words, font, color=WHITE, align="MiddleCenter", anchor=(0.5, 0.5), extra=()):
    return {"name": name, "components": [rect(pos, size, anchor), {
        "type": "Text", "text": words, "fontSize": font, "alignment": align, "color": color,
        "raycastTarget": False}] + list(extra)}


def image(name, pos, size, color=WHITE, picture=None, anchor=(0.5, 0.5), hit=False, active=True):
    img = {"type": "Image", "color": color, "raycastTarget": hit}
    if picture:
        img["picture"] = picture
        img["preserveAspect"] = True
    n = {"name": name, "components": [rect(pos, size, anchor), img]}
    if not active:
        n["active"] = False
    return n


def button(name, pos, size, label, actions, color=BLUE, font=28, anchor=(0.5, 0.5), extra=(), children=(),
           active=True):
    n = {"name": name, "components": [rect(pos, size, anchor), {"type": "Image", "color": color},
                                      {"type": "Button", "onClick": actions}] + list(extra),
         "children": [{"name": "Label", "components": [stretch(), {
             "type": "Text", "text": label, "fontSize": font, "alignment": "MiddleCenter", "color": WHITE,
             "raycastTarget": False}]}] + list(children)}
    if not active:
        n["active"] = False
    return n


def call(target, component, operation):
    return {"target": target, "component": component, "operation": operation}


def stars(prefix, pos, size, gap, off_name):
    """Three gold stars with a grey 'not earned' star over each (the node the screen switches)."""
    out = []
    for i in range(3):
        x = pos[0] + (i - 1) * gap
        out.append({
            "name": "%s%d" % (prefix, i + 1),
            "components": [rect((x, pos[1]), (size, size)),
                           {"type": "Image", "color": GOLD, "picture": "ui/star.png", "preserveAspect": True,
                            "raycastTarget": False}],
            "children": [{"name": off_name, "components": [stretch(), {
                "type": "Image", "color": [0.18, 0.2, 0.26, 1], "picture": "ui/star.png", "preserveAspect": True,
                "raycastTarget": False}]}]})
    return out


# --- the main screen -------------------------------------------------------------------------
MAIN = "/Canvas/Main"
CARD_W, CARD_H = 128, 262


def card(i):
    col, row = i % 5, i // 5
    path = "%s/Missions/Card %d" % (MAIN, i + 1)
    return {"name": "Card %d" % (i + 1),
            "components": [rect((-272 + col * 136, 136 - row * 276), (CARD_W, CARD_H)),
                           {"type": "Image", "color": PANEL},
                           # The information screen takes the main screen's place, as the quit prompt does, so
                           # that the back key closes the screen and not the menu behind it.
                           {"type": "Button", "onClick": [call(path, "MissionButton", "ShowMissionInfoScreen"),
                                                          call(path, "MenuTransition", "Go")]},
                           {"type": "MenuTransition", "From": MAIN},
                           {"type": "MissionButton", "_image": "Picture", "_title": "Title", "_money": "Prize/Amount",
                            "_star1off": "Stars/Star1/Off", "_star2off": "Stars/Star2/Off",
                            "_star3off": "Stars/Star3/Off", "_missionInfoScreen": "/Canvas/Mission info"}],
            "children": [
                text("Number", (0, 116), (120, 24), "%d" % (i + 1), 18, [0.75, 0.8, 0.9, 1]),
                image("Picture", (0, 64), (120, 68), WHITE, "missions/pictures/mission01.png"),
                text("Title", (0, -8), (120, 66), "", 17),
                {"name": "Prize", "components": [rect((0, -66), (120, 34))], "children": [
                    image("Coin", (-34, 0), (24, 24), GOLD, "ui/knob.png"),
                    text("Amount", (24, 0), (80, 34), "0", 24, GOLD, "MiddleLeft")]},
                {"name": "Stars", "components": [rect((0, -106), (120, 34))], "children": stars("Star", (0, 0), 30, 36, "Off")},
            ]}


def main_menu():
    dots = []
    for i in range(len(AIRCRAFT)):
        x = (i - (len(AIRCRAFT) - 1) / 2) * 30
        dots.append(image("Dot bg %d" % i, (x, 0), (16, 16), [0.45, 0.5, 0.6, 1], "ui/knob.png"))
    for i in range(len(AIRCRAFT)):
        x = (i - (len(AIRCRAFT) - 1) / 2) * 30
        dots.append(image("Dot %d" % i, (x, 0), (20, 20), WHITE, "ui/knob.png", active=(i == 0)))
    left = (0, 0.5)
    return {"//": "Written by scripts/make-menus.py. The menu's main screen: the hangar and the mission cards.",
            "nodes": [{
                "name": "Main",
                "components": [stretch(), {
                    "type": "Hangar",
                    "_planes": ["/Hangar stage/Turntable/Stand %d/Model" % i for i in range(len(AIRCRAFT))],
                    "_planeNames": [a[1] for a in AIRCRAFT],
                    "_planeCost": [a[4] for a in AIRCRAFT],
                    "_dots": ["Dots/Dot %d" % i for i in range(len(AIRCRAFT))],
                    "_nameLabel": "Aircraft",
                    "_buyButton": "Buy",
                    "_priceTag": "Price/Amount",
                    "_notEnoughGold": "/Canvas/Not enough gold",
                    "_missionButtonsArea": "Missions",
                    "_freeFlightButton": "Free flight"},
                    {"type": "DebugGoldKey"}],
                "children": [
                    text("Title", (170, -42), (300, 60), "WINDHOP", 44, [1, 0.92, 0.6, 1], anchor=(0, 1)),
                    {"name": "Gold", "components": [rect((-470, -42), (220, 56), (1, 1))], "children": [
                        image("Coin", (-90, 0), (34, 34), GOLD, "ui/knob.png"),
                        text("Amount", (20, 0), (170, 56), "0", 36, GOLD, "MiddleLeft",
                             extra=[{"type": "GoldLabel"}]),
                    ]},
                    # Opens the sound settings panel (content/ui/MenuSettings.json).
                    button("Settings", (-240, -42), (170, 56), "Settings 设置",
                           [call("/Canvas/Menu settings", "MenuTransition", "Go")], GREY, 24, (1, 1)),
                    {"name": "Turntable", "components": [rect((300, 50), (560, 380), left),
                                                         {"type": "Image", "color": [0, 0, 0, 0]},
                                                         {"type": "TurntableDrag", "_hangar": MAIN,
                                                          "_stage": "/Hangar stage/Turntable",
                                                          "_camera": "/Hangar stage/Hangar camera", "depth": 22}]},
                    button("Previous", (44, 70), (64, 120), "<", [call(MAIN, "Hangar", "PreviousPlane")], GREY, 54,
                           left),
                    button("Next", (556, 70), (64, 120), ">", [call(MAIN, "Hangar", "NextPlane")], GREY, 54, left),
                    {"name": "Dots", "components": [rect((300, -140), (200, 24), left)], "children": dots},
                    text("Aircraft", (300, -184), (500, 50), AIRCRAFT[0][1], 40, anchor=left),
                    text("Aircraft zh", (300, -222), (500, 34), AIRCRAFT[0][2], 26, [0.8, 0.85, 0.95, 1],
                         anchor=left, extra=[{"type": "PlaneNameLabel", "names": [a[2] for a in AIRCRAFT]}]),
                    {"name": "Price", "components": [rect((190, -290), (200, 50), left)], "children": [
                        image("Coin", (-70, 0), (32, 32), GOLD, "ui/knob.png"),
                        text("Amount", (20, 0), (140, 50), "0", 34, GOLD, "MiddleLeft")]},
                    button("Buy", (420, -290), (220, 64), "Buy 购买", [call(MAIN, "Hangar", "UnlockPlane")], GREEN,
                           30, left, active=False),
                    button("Free flight", (420, -290), (220, 64), "Free flight",
                           [call("%s/Free flight" % MAIN, "FreeFlightButton", "OnClick")], BLUE, 28, left,
                           extra=[{"type": "FreeFlightButton"}]),
                    text("Missions caption", (-350, 258), (680, 40), "Missions 任务", 28, [0.8, 0.85, 0.95, 1],
                         anchor=(1, 0.5)),
                    {"name": "Missions", "components": [
                        rect((-350, -52), (680, 560), (1, 0.5)),
                        {"type": "MissionButtonsArea",
                         "_buttons": ["Card %d" % (i + 1) for i in range(CARDS)]}],
                     "children": [card(i) for i in range(CARDS)]},
                ]}]}


# --- the 3D stage ---------------------------------------------------------------------------
def stage():
    stands = [{"name": "Floor", "position": [0, -2.0, 0], "scale": [11, 0.2, 11],
               "components": [{"type": "MeshRenderer", "mesh": "cylinder", "color": [0.2, 0.26, 0.4, 1]}]}]
    for i, (prefab, name, _, scale, _) in enumerate(AIRCRAFT):
        stands.append({"name": "Stand %d" % i, "rotation": [0, 118, 0], "scale": [scale, scale, scale],
                       "children": [{"name": "Model", "active": i == 0,
                                     "components": [{"type": "AircraftDisplayModel", "aircraft": prefab}]}]})
    return {"//": "Written by scripts/make-menus.py. The hangar's stage: what the menu's camera sees behind the "
                  "widgets. The turntable widget keeps \"Turntable\" behind itself; each stand turns its display "
                  "model three-quarters to the camera; the Hangar switches the models and the drag turns them.",
            "nodes": [{"name": "Hangar stage", "children": [
                {"name": "Hangar camera", "position": [0, 2.2, 0], "rotation": [6, 0, 0],
                 "components": [{"type": "Camera", "fieldOfView": 45, "nearClipPlane": 0.3, "farClipPlane": 200,
                                 "clearFlags": "SolidColor", "clearColor": [0.1, 0.16, 0.3, 1]}]},
                {"name": "Hangar light", "rotation": [40, -30, 0],
                 "components": [{"type": "DirectionalLight", "color": [1, 0.96, 0.9, 1], "intensity": 1.1,
                                 "ambient": 0.5}]},
                {"name": "Turntable", "position": [-6.4, 0, 22], "children": stands},
            ]}]}


# --- the information screen -----------------------------------------------------------------
INFO = "/Canvas/Mission info"


def objective(i, y):
    return {"name": "Objective %d" % i, "components": [rect((230, y), (440, 70))], "children": [
        {"name": "Star", "components": [rect((-190, 0), (44, 44)), {
            "type": "Image", "color": GOLD, "picture": "ui/star.png", "preserveAspect": True, "raycastTarget": False}],
         "children": [{"name": "Empty", "components": [stretch(), {
             "type": "Image", "color": [0.18, 0.2, 0.26, 1], "picture": "ui/star.png", "preserveAspect": True,
             "raycastTarget": False}]}]},
        text("Text", (0, 0), (300, 70), "", 22, align="MiddleLeft"),
        text("Prize", (185, 0), (80, 70), "0", 28, GOLD, "MiddleRight"),
    ]}


def info_screen():
    return {"//": "Written by scripts/make-menus.py. The mission information screen: a card opens it on its "
                  "mission; play starts the mission, or, for an aircraft not yet bought, buy is shown instead.",
            "nodes": [{
                "name": "Mission info", "active": False,
                "components": [stretch(), {"type": "Image", "color": [0, 0, 0, 0.65]},
                               {"type": "MissionInfoScreen", "_image": "Panel/Picture", "_title": "Panel/Title",
                                "_description": "Panel/Description",
                                "_objective1": "Panel/Objective 1/Text", "_objective2": "Panel/Objective 2/Text",
                                "_objective3": "Panel/Objective 3/Text",
                                "_objective1Prize": "Panel/Objective 1/Prize",
                                "_objective2Prize": "Panel/Objective 2/Prize",
                                "_objective3Prize": "Panel/Objective 3/Prize",
                                "_totalPrize": "Panel/Total/Amount",
                                "_star1Empty": "Panel/Objective 1/Star/Empty",
                                "_star2Empty": "Panel/Objective 2/Star/Empty",
                                "_star3Empty": "Panel/Objective 3/Star/Empty",
                                "_playButton": "Panel/Play", "_buyButton": "Panel/Buy"},
                               {"type": "MenuTransition", "From": INFO, "To": MAIN},
                               {"type": "BackButtonHandler", "_automaticEnableDisable": True,
                                "DoThisWhenBackButtonPressed": [call(INFO, "MenuTransition", "Go")]}],
                "children": [{"name": "Panel", "components": [rect((0, 0), (1000, 600)),
                                                              {"type": "Image", "color": [0.11, 0.17, 0.31, 1]}],
                              "children": [
                    text("Title", (0, 252), (820, 60), "", 40),
                    image("Picture", (-250, 100), (400, 225), WHITE, "missions/pictures/mission01.png"),
                    text("Description", (-250, -100), (420, 150), "", 21, [0.85, 0.88, 0.95, 1], "UpperLeft"),
                    text("Objectives caption", (230, 190), (440, 36), "Objectives 目标", 24,
                         [0.8, 0.85, 0.95, 1]),
                    objective(1, 130), objective(2, 55), objective(3, -20),
                    {"name": "Total", "components": [rect((230, -100), (440, 60))], "children": [
                        text("Caption", (-80, 0), (260, 60), "Total 总计", 28, align="MiddleLeft"),
                        text("Amount", (130, 0), (160, 60), "0", 38, GOLD, "MiddleRight")]},
                    button("Play", (230, -210), (280, 76), "Play 开始",
                           [call("%s/Panel/Play" % INFO, "PlayMissionButton", "PlayMission")], BLUE, 32,
                           extra=[{"type": "PlayMissionButton"}]),
                    button("Buy", (230, -210), (280, 76), "Buy 购买",
                           [call(MAIN, "Hangar", "UnlockPlane"), call(INFO, "MissionInfoScreen", "Refresh")],
                           GREEN, 32, active=False),
                    button("Close", (455, 255), (60, 60), "X", [call(INFO, "MenuTransition", "Go")], GREY, 30),
                    {"name": "Gold", "components": [rect((-250, -230), (300, 56))], "children": [
                        image("Coin", (-100, 0), (34, 34), GOLD, "ui/knob.png"),
                        text("Amount", (20, 0), (200, 56), "0", 34, GOLD, "MiddleLeft",
                             extra=[{"type": "GoldLabel"}])]},
                ]}]}]}


def not_enough_gold():
    path = "/Canvas/Not enough gold"
    return {"//": "Written by scripts/make-menus.py. Shown by the Hangar when a purchase fails; a tap hides it.",
            "nodes": [{"name": "Not enough gold", "active": False,
                       "components": [rect((0, -40), (520, 150)), {"type": "Image", "color": [0.55, 0.2, 0.2, 0.96]},
                                      {"type": "Button", "onClick": [call(path, "MenuTransition", "Go")]},
                                      {"type": "MenuTransition", "From": path}],
                       "children": [text("Text", (0, 18), (500, 60), "Not enough gold", 34),
                                    text("Text zh", (0, -30), (500, 40), "金币不足", 28)]}]}


def write(name, doc):
    with open(os.path.join(OUT, name), "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=2, ensure_ascii=False)
        f.write("\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    write("MainMenu.json", main_menu())
    write("HangarStage.json", stage())
    write("MissionInfo.json", info_screen())
    write("NotEnoughGold.json", not_enough_gold())


if __name__ == "__main__":
    main()
