"""The UI building blocks of the scene generators: placement, images, texts, buttons and panels."""
from common import *

# ---- UI helpers (canvas units; the canvas is 800 wide, y up) ----
def rect(amin, amax, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax),
            "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}

def at(anchor, pos, size, pivot=(0.5, 0.5)):
    return rect(anchor, anchor, pos, size, pivot)

FULL = rect((0, 0), (1, 1))

# Both scenes are laid out for a phone held upright, 800 wide and 1422 high. A wider window keeps that
# height and gains room at the sides, so that nothing laid out for the phone runs into anything else.
CANVAS_SCALER = {"type": "CanvasScaler", "referenceResolution": [800, 1422], "expand": True}

def image(color, sprite=None, raycast=True, **extra):
    c = {"type": "Image", "color": list(color), "raycastTarget": raycast}
    if sprite: c["sprite"] = "sprites/" + sprite
    c.update(extra)
    return c

def text(value, size, color=(1, 1, 1, 1), align="MiddleCenter"):
    return {"type": "Text", "text": value, "fontSize": size, "alignment": align, "color": list(color),
            "raycastTarget": False}

def label(name, value, size, placement=FULL, color=(1, 1, 1, 1), align="MiddleCenter", active=None):
    return obj(name, comps=[placement, text(value, size, color, align)], active=active)

def call(target, component, operation, arg=None):
    b = {"target": target, "component": component, "operation": operation}
    if arg is not None: b["intArgument"] = arg
    return b

def button(name, placement, color, caption=None, size=40, on_click=None, sprite="Button", children=(), active=None,
           caption_color=(1, 1, 1, 1)):
    comps = [placement, image(color, sprite), {"type": "Button", "onClick": on_click or []}]
    kids = [label("Label", caption, size, color=caption_color)] if caption else []
    return obj(name, comps=comps, children=kids + list(children), active=active)

def panel(name, children, color=(0.04, 0.05, 0.11, 0.9), active=False, placement=FULL, blocking=True):
    return obj(name, comps=[placement, image(color, raycast=blocking)], children=children, active=active)

def placeholder(name, title, extra=(), note="Coming in a later update"):
    """A menu whose controls come later. It does not catch clicks, so an open one never traps the player."""
    return panel(name, [
        label("Title", title, 64, at((0.5, 1), (0, -200), (700, 100)), color=(1, 0.85, 0.3, 1)),
        label("Note", note, 30, at((0.5, 1), (0, -270), (700, 60)), color=(1, 1, 1, 0.6)),
    ] + list(extra), blocking=False)

GOLD = (1.0, 0.8, 0.22, 1)
GM = "GameManager"

def tween(kind, ease="easeOutBack", distance=50, time_span=0.4, delay=0.1):
    """The entrance animation a panel plays each time it is shown."""
    return {"type": "tweens", "buttonTween": kind, "selectTweentyep": ease, "distance": distance,
            "timeSpan": time_span, "delayTime": delay}

def gm_button(name, placement, color, caption, operation, size=40, caption_color=(1, 1, 1, 1), delayed=False):
    """A control bound to one GameManager operation; `delayed` ignores taps in its first half second."""
    b = button(name, placement, color, caption, size, on_click=[call(GM, "GameManager", operation)],
               caption_color=caption_color)
    if delayed: b["components"].append({"type": "DelayButton"})
    return b

def close_button(operation):
    """The top-right close control every full-screen menu has."""
    return gm_button("Close", at((1, 1), (-70, -70), (110, 110)), (0.85, 0.25, 0.3, 1), "X", operation, 56)

def prompt(name, title, note, buttons):
    """A card for a question: it catches clicks on itself only and pops in when shown, between the start
    screen's title and its controls, clear of the texts of both and of the score above."""
    card = panel(name, [
        label("Title", title, 44, at((0.5, 1), (0, -45), (560, 56)), color=(1, 0.85, 0.3, 1)),
        label("Note", note, 28, at((0.5, 1), (0, -100), (560, 40)), color=(1, 1, 1, 0.8)),
    ] + buttons, placement=at((0.5, 0.5), (0, 75), (600, 250)), color=(0.06, 0.08, 0.18, 1))
    card["components"].append(tween("IconScaleLoop", delay=0))
    return card

def answer(name, x, color, caption, operation):
    return gm_button(name, at((0.5, 0), (x, 60), (240, 80)), color, caption, operation, 36, delayed=True)
