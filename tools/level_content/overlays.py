"""The platform's own screens drawn over the level scene: the native popups and the house ads."""
from ui import *

# The native popups: the one-button notice (no network, no video) and the two-button confirmation
# (sign-out, logout). The one on top dims and blocks the screen until it is answered. It works
# while game time is stopped, so its card neither pops in nor delays its buttons.
POPUP = "Canvas/Popup"
BOX = POPUP + "/Card/Box"

def popup_button(name, x, color, index):
    return button(name, at((0.5, 0), (x, 60), (240, 80)), color, name, 36, active=False,
                  on_click=[call(POPUP, "PopupOverlay", "Press", index)])

popup_overlay = obj("Popup", comps=[FULL, {"type": "PopupOverlay", "card": POPUP + "/Card", "title": BOX + "/Title",
                                           "text": BOX + "/Text", "ok": BOX + "/Ok", "yes": BOX + "/Yes",
                                           "no": BOX + "/No", "yesLabel": BOX + "/Yes/Label",
                                           "noLabel": BOX + "/No/Label"}],
                    children=[panel("Card", [
                        panel("Box", [
                            label("Title", "", 44, at((0.5, 1), (0, -50), (600, 60)), color=GOLD),
                            label("Text", "", 30, at((0.5, 0.5), (0, 25), (600, 130)), color=(1, 1, 1, 0.85)),
                            popup_button("Ok", 0, (0.2, 0.78, 0.38, 1), 0),
                            popup_button("Yes", -140, (0.85, 0.25, 0.3, 1), 0),
                            popup_button("No", 140, (0.2, 0.78, 0.38, 1), 1),
                        ], active=True, placement=at((0.5, 0.5), (0, 0), (660, 340)), color=(0.06, 0.08, 0.18, 1)),
                    ], color=(0, 0, 0, 0.6))])

# The house ad network's overlays: the banner at the bottom while a level plays, and the cover of an
# interstitial or a rewarded video, which blocks the game until its close control is pressed.
HOUSE_ADS = "Canvas/HouseAds"
house_ads = obj("HouseAds", comps=[FULL, {"type": "HouseAdOverlay", "banner": HOUSE_ADS + "/Banner",
                                          "cover": HOUSE_ADS + "/Cover",
                                          "interstitial": HOUSE_ADS + "/Cover/Interstitial",
                                          "video": HOUSE_ADS + "/Cover/Video",
                                          "countdown": HOUSE_ADS + "/Cover/Video/Countdown",
                                          "close": HOUSE_ADS + "/Cover/Close"}], children=[
    obj("Banner", active=False, comps=[at((0.5, 0), (0, 55), (710, 100)), image((0.12, 0.1, 0.3, 1), "Button",
                                                                                raycast=False)],
        # The tag sits inside the rounded end of the strip, the caption beside it.
        children=[label("Tag", "AD", 22, at((0, 0.5), (60, 0), (50, 30)), color=GOLD),
                  label("Caption", "Endless mode: one track that never ends", 30, rect((0, 0), (1, 1), (30, 0), (-120, 0)))]),
    panel("Cover", [
        obj("Interstitial", active=False, comps=[FULL], children=[
            label("Tag", "HOUSE AD", 30, at((0.5, 1), (0, -200), (600, 50)), color=(1, 1, 1, 0.6)),
            obj("Card", comps=[at((0.5, 0.5), (0, 60), (740, 500)), image((0.3, 0.14, 0.45, 1), "Panel",
                                                                          raycast=False)],
                children=[label("Title", "ENDLESS MODE", 80, at((0.5, 0.5), (0, 60), (680, 120)), color=GOLD),
                          label("Note", "One track that never ends. Find it on the home screen.", 32,
                                at((0.5, 0.5), (0, -60), (640, 100)))])]),
        obj("Video", active=False, comps=[FULL], children=[
            label("Tag", "VIDEO AD", 30, at((0.5, 1), (0, -200), (600, 50)), color=(1, 1, 1, 0.6)),
            obj("Screen", comps=[at((0.5, 0.5), (0, 120), (640, 360)), image((0.2, 0.3, 0.7, 1), "Panel",
                                                                            raycast=False)],
                children=[label("Title", "SIX SKINS, SIX POWERS", 50, color=GOLD)]),
            label("Countdown", "Reward in 15", 48, at((0.5, 0.5), (0, -150), (700, 70))),
            label("Note", "Watch to the end for your reward", 30, at((0.5, 0.5), (0, -220), (700, 50)),
                  color=(1, 1, 1, 0.7))]),
        button("Close", at((1, 1), (-70, -70), (110, 110)), (0.85, 0.25, 0.3, 1), "X", 56, active=False,
               on_click=[call(HOUSE_ADS, "HouseAdOverlay", "Close")]),
    ], color=(0.02, 0.02, 0.06, 0.97)),
])
