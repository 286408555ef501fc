#!/usr/bin/env python3
"""Writes content/resources/Singleton/ChannelDialogs.json: the game's own
quit dialog, log-out confirmation, toast and privacy consent screen, shown
when no channel host is there to show its own (the Pc platform)."""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "content", "resources", "Singleton", "ChannelDialogs.json")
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


def button(name, label, pos, calls, size=(260, 70), color=(0.25, 0.55, 0.95, 1)):
    return {"name": name, "components": [
        rect(size, pos), {"type": "Image", "color": list(color)},
        {"type": "Button", "onClick": [{"target": ME, "component": c, "operation": op, **({"argument": a} if a is not None else {})}
                                       for c, op, a in calls]}],
        "children": [{"name": "Label", "components": [full(), {"type": "Text", "text": label, "fontSize": 28,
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
         "saved game. This cannot be undone.", (680, 120), (0, 20), font=24),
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
                                                                   "matchWidthOrHeight": 1, "sortingOrder": 90}],
                      "children": [privacy, logout_dialog, quit_dialog, toast]}],
    }],
}

with open(OUT, "w") as f:
    json.dump(template, f, indent=1, ensure_ascii=False)
    f.write("\n")
print(OUT)
