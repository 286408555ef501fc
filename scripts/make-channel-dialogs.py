#!/usr/bin/env python3
"""Writes content/resources/Singleton/ChannelDialogs.json: the game's own
quit dialog, log-out confirmation, toast and privacy consent screen, shown
when no channel host is there to show its own (the Pc platform); and
content/ads/ChannelButtons.json: the channel's buttons on the menu's main
screen (privacy policy, more games, support e-mail, log-out), each shown only
when the channel host's settings ask for it, so on the Pc platform none is."""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "content", "resources", "Singleton", "ChannelDialogs.json")
BUTTONS_OUT = os.path.join(ROOT, "content", "ads", "ChannelButtons.json")
ME = "/ChannelDialogs"

SHARED = ("We share no personal information with other companies. When you agree, the ad services of "
          "the store you installed Windhop from may receive your device's advertising identifier to "
          "choose the ads you see; they receive nothing else from the game.")
COLLECTED = ("Windhop keeps your progress (aircraft, stars, gold) and settings on this device and, when "
             "you use one, in your cloud saved game. It collects no name, address, contacts or location.")
PERMISSIONS = ("Network: ads and the cloud copy of your saved game. Storage: your saved game. Vibration: "
               "crash feedback on phones. Nothing else is asked for.")


def rect(size, pos, anchor=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": [0.5, 0.5],
            "sizeDelta": list(size), "anchoredPosition": list(pos)}


def full():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "sizeDelta": [0, 0], "anchoredPosition": [0, 0]}


def text(name, s, size, pos, font=30, color=(1, 1, 1, 1), align="MiddleCenter"):
    return {"name": name, "components": [rect(size, pos), {"type": "Text", "text": s, "fontSize": font,
            "alignment": align, "color": list(color), "raycastTarget": False}]}


def button(name, label, pos, calls, size=(260, 70), color=(0.25, 0.55, 0.95, 1), target=ME, font=28):
    return {"name": name, "components": [
        rect(size, pos), {"type": "Image", "color": list(color)},
        {"type": "Button", "onClick": [{"target": target, "component": c, "operation": op, **({"argument": a} if a is not None else {})}
                                       for c, op, a in calls]}],
        "children": [{"name": "Label", "components": [full(), {"type": "Text", "text": label, "fontSize": font,
                      "alignment": "MiddleCenter", "color": [1, 1, 1, 1], "raycastTarget": False}]}]}


def panel(name, size, children, shade=True):
    box = {"name": "Box", "components": [rect(size, (0, 0)), {"type": "Image", "color": [0.1, 0.16, 0.3, 1]}],
           "children": children}
    # The shade covers the screen so nothing behind the dialog takes a click.
    return {"name": name, "components": [full(), {"type": "Image", "color": [0, 0, 0, 0.55 if shade else 0]}],
            "children": [box]}


quit_dialog = panel("Quit dialog", (620, 300), [
    text("Title", "Quit Windhop?", (560, 80), (0, 70), font=44, color=(1, 0.92, 0.6, 1)),
    button("Yes", "Quit", (-150, -70), [("ChannelDialogs", "ConfirmQuit", None)]),
    button("No", "Keep flying", (150, -70), [("ChannelDialogs", "HideQuitDialog", None)]),
])
logout_dialog = panel("Log-out dialog", (760, 360), [
    text("Title", "Log out and delete everything?", (700, 70), (0, 110), font=38, color=(1, 0.92, 0.6, 1)),
    text("Text", "Your gold, aircraft, stars and settings are deleted from this device and from your cloud "
         "saved game. This cannot be undone.", (680, 120), (0, 10), font=24),
    button("Yes", "Delete", (-170, -110), [("ChannelDialogs", "ConfirmLogout", None)], color=(0.8, 0.25, 0.2, 1)),
    button("No", "Cancel", (170, -110), [("ChannelDialogs", "HideLogoutDialog", None)]),
])
toast = {"name": "Toast", "components": [rect((520, 70), (0, -250)), {"type": "Image", "color": [0, 0, 0, 0.75]}],
         "children": [text("Text", "", (500, 60), (0, 0), font=28)]}
privacy = panel("Privacy", (1000, 600), [
    text("Title", "Privacy", (900, 70), (0, 250), font=44, color=(1, 0.92, 0.6, 1)),
    button("Shared", "Shared with others", (-310, 175), [("JPrivacyPolicy", "ShowInfo", 0)], size=(300, 56)),
    button("Collected", "What we keep", (0, 175), [("JPrivacyPolicy", "ShowInfo", 1)], size=(300, 56)),
    button("Permissions", "Permissions", (310, 175), [("JPrivacyPolicy", "ShowInfo", 2)], size=(300, 56)),
    text("Content", SHARED, (900, 250), (0, 10), font=26, align="UpperLeft"),
    button("Policy", "Privacy policy", (-330, -235), [("JPrivacyPolicy", "showPP", None)], size=(280, 70)),
    button("Exit", "Exit", (0, -235), [("JPrivacyPolicy", "onExit", None)], size=(280, 70),
           color=(0.45, 0.45, 0.5, 1)),
    button("Agree", "Agree", (330, -235), [("JPrivacyPolicy", "onEnter", None)], size=(280, 70),
           color=(0.2, 0.65, 0.35, 1)),
])



def portrait(node, layout):
    """Adds the portrait rectangles (a PortraitRect each, for OrientationLayout) of `node`'s
    box and of the box's children named in `layout`: name -> (size, position)."""
    box = node["children"][0]
    for n in [box] + box["children"]:
        if n["name"] in layout:
            size, pos = layout[n["name"]]
            n["components"].insert(1, {"type": "PortraitRect", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                                       "pivot": [0.5, 0.5], "sizeDelta": list(size), "anchoredPosition": list(pos)})


# In portrait (a 720-unit-wide canvas) the privacy screen stands upright: the
# document buttons one above the other, the text tall, agreeing widest.
portrait(privacy, {
    "Box": ((680, 1100), (0, 0)),
    "Title": ((640, 70), (0, 490)),
    "Shared": ((600, 56), (0, 410)),
    "Collected": ((600, 56), (0, 345)),
    "Permissions": ((600, 56), (0, 280)),
    "Content": ((620, 480), (0, -10)),
    "Agree": ((620, 80), (0, -320)),
    "Policy": ((300, 70), (-160, -430)),
    "Exit": ((300, 70), (160, -430)),
})
portrait(logout_dialog, {
    "Box": ((680, 440), (0, 0)),
    "Title": ((640, 70), (0, 150)),
    "Text": ((620, 160), (0, 30)),
    "Yes": ((260, 70), (-160, -140)),
    "No": ((260, 70), (160, -140)),
})

template = {
    "//": "Made by scripts/make-channel-dialogs.py. The game's own stand-ins for the channel host's dialogs "
          "(quit, log-out, toast, privacy consent), made on first use and kept across scene changes.",
    "nodes": [{
        "name": "ChannelDialogs",
        "components": [
            {"type": "ChannelDialogs", "quitDialog": "Canvas/Quit dialog", "logoutDialog": "Canvas/Log-out dialog",
             "toast": "Canvas/Toast", "toastText": "Canvas/Toast/Text", "privacy": ME},
            {"type": "JPrivacyPolicy", "sharedInfo": SHARED, "collectedInfo": COLLECTED, "permissions": PERMISSIONS,
             "view": "Canvas/Privacy", "content": "Canvas/Privacy/Box/Content"},
        ],
        "children": [{"name": "Canvas", "components": [full(), {"type": "Canvas", "referenceResolution": [1280, 720],
                                                                   "matchWidthOrHeight": 1, "sortingOrder": 90},
                                                  {"type": "OrientationLayout"}],
                      "children": [privacy, logout_dialog, quit_dialog, toast]}],
    }],
}

# The menu's channel buttons: one row under the title, left of the hangar's
# turntable (canvas units of the 1280 x 720 menu). ADEvent on the row shows
# each by the channel's settings and takes the clicks.
CHANNEL_BUTTON = dict(color=(0.12, 0.2, 0.36, 0.9), target="..", font=20)
channel_buttons = {
    "//": "Made by scripts/make-channel-dialogs.py. The channel's buttons on the menu's main screen: privacy policy, "
          "more games, the support e-mail and log-out, each shown only when the channel host's settings ask for it "
          "(none on the Pc platform).",
    "nodes": [{
        "name": "Channel buttons",
        "components": [
            rect((660, 36), (350, -98), anchor=(0, 1)),
            {"type": "ADEvent", "yinsiButton": "Privacy", "moreGamesButton": "More games", "mailButton": "Mail",
             "logoutButton": "Log out", "mailLabel": "Mail/Label"},
        ],
        "children": [
            button("Privacy", "Privacy policy", (-255, 0), [("ADEvent", "yinsi", None)], size=(150, 36), **CHANNEL_BUTTON),
            button("More games", "More games", (-105, 0), [("ADEvent", "More", None)], size=(130, 36), **CHANNEL_BUTTON),
            {"name": "Mail", "components": [rect((230, 36), (85, 0)), {"type": "Image", "color": [0, 0, 0, 0.35]}],
             "children": [{"name": "Label", "components": [full(), {"type": "Text", "text": "", "fontSize": 15,
                           "alignment": "MiddleCenter", "color": [1, 1, 1, 1], "raycastTarget": False}]}]},
            button("Log out", "Log out", (265, 0), [("ADEvent", "Logout", None)], size=(110, 36), **CHANNEL_BUTTON),
        ],
    }],
}
# Hidden until the channel's settings say otherwise, so not even a first frame shows them.
for n in channel_buttons["nodes"][0]["children"]:
    n["active"] = False

for path, content in ((OUT, template), (BUTTONS_OUT, channel_buttons)):
    with open(path, "w") as f:
        json.dump(content, f, indent=1, ensure_ascii=False)
        f.write("\n")
    print(path)
