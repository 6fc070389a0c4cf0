"""Writes the level scene's materials and effect templates (content/assets/materials, content/prefabs/FX).

The game only loads the files; run this again after a change and commit its output. Same output on every run."""
from common import *
from jsonfmt import write

COLOURS = {  # ball colours: the very material objects the contact rules compare, and the shape of each
    "Blue":   ([0.22, 0.52, 1.0], [0.06, 0.16, 0.42], "Circle"),
    "Green":  ([0.2, 0.9, 0.36], [0.05, 0.3, 0.1], "Triangle"),
    "Red":    ([1.0, 0.22, 0.26], [0.38, 0.05, 0.06], "Square"),
    "Purple": ([0.72, 0.32, 1.0], [0.26, 0.08, 0.38], "Diamond"),
}
materials = {}
for name, (color, emission, shape) in COLOURS.items():
    # The symbol marks the colour for players who cannot tell it (drawn while "Colour symbols" is on).
    symbol = "textures/Symbol" + shape
    materials[name] = {"color": color + [1], "emission": emission, "symbol": symbol}
    glow = [min(1.0, c * 0.6 + 0.4) for c in color]
    materials[name + "Trail"] = {"color": glow + [0.55], "emission": [c * 0.9 for c in color],
                                 "transparent": True, "unlit": True}
    # The lit-up parts of a colour changer gate: a bright bar and a faint curtain across the track.
    materials[name + "Glow"] = {"color": color + [1], "emission": [c * 0.35 for c in color], "unlit": True}
    materials[name + "Curtain"] = {"color": color + [0.3], "emission": [c * 0.3 for c in color],
                                   "transparent": True, "unlit": True, "symbol": symbol}
materials.update({
    "Coin": {"color": [1.0, 0.78, 0.18, 1], "emission": [0.55, 0.38, 0.04]},
    "Collecting": {"color": [1.0, 0.97, 0.8, 1], "emission": [1.0, 0.85, 0.45]},
    "Track": {"color": [1, 1, 1, 1], "mainTexture": "textures/Track1"},
    "FinishBanner": {"color": [1, 1, 1, 1], "mainTexture": "textures/FinishBanner", "emission": [0.1, 0.1, 0.1]},
    "FinishFloor": {"color": [0.85, 0.85, 0.85, 1], "mainTexture": "textures/FinishFloor"},
    "FinishPost": {"color": [1, 1, 1, 1], "emission": [0.7, 0.7, 0.75]},
    "Gold": {"color": [1.0, 0.82, 0.25, 1], "emission": [0.8, 0.55, 0.1]},
    "Portal": {"color": [0.45, 0.95, 1.0, 0.95], "mainTexture": "textures/Portal", "emission": [0.2, 0.7, 0.9],
               "transparent": True, "unlit": True},
    "PortalExit": {"color": [1.0, 0.5, 0.95, 0.95], "mainTexture": "textures/Portal", "emission": [0.8, 0.3, 0.7],
                   "transparent": True, "unlit": True},
    "Barrier": {"color": [0.45, 0.9, 1.0, 0.32], "emission": [0.15, 0.45, 0.6], "transparent": True},
    "Spark": {"color": [1, 1, 1, 1], "emission": [1, 1, 1], "unlit": True},
    "Magnet": {"color": [1.0, 0.35, 0.85, 0.55], "emission": [0.7, 0.2, 0.6], "transparent": True, "unlit": True},
    "Halo": {"color": [1.0, 0.85, 0.3, 0.6], "emission": [0.9, 0.7, 0.2], "transparent": True, "unlit": True},
    "Speed": {"color": [0.6, 0.95, 1.0, 0.5], "emission": [0.5, 0.9, 1.0], "transparent": True, "unlit": True},
    "Checkpoint": {"color": [1, 1, 1, 0.28], "emission": [0.3, 0.3, 0.3], "transparent": True, "unlit": True},
})
for name, m in materials.items():
    write(CONTENT / 'assets' / 'materials' / (name + '.json'), m)

# The ability effects, one per skin slot, spawned under the ball's power-up holder. Slot 4 doubles as
# the barrier of the three seconds after a continue, so its root is named "BarrierFX".
def fx(name, children):
    write(CONTENT / 'prefabs' / 'FX' / (name + '.json'), obj(name, children=children))

fx("PlainFX", [obj("Glint", comps=[particles("Spark", startSize=0.08, startSpeed=0.4, lifetime=0.6,
                                             emissionRate=6, burstCount=0, loop=True)])])
fx("SpeedFX", [obj("Streaks", comps=[particles("Speed", startSize=0.18, startSpeed=1.2, lifetime=0.45,
                                               emissionRate=40, burstCount=0, loop=True)])])
fx("CoinFX", [obj("Sparkles", comps=[particles("Gold", startSize=0.14, startSpeed=0.9, lifetime=0.7,
                                               emissionRate=18, burstCount=0, loop=True)])])
fx("ScoreFX", [obj("Halo", pos=[0, 0.75, 0], scale=[0.9, 0.04, 0.9], comps=mesh("Cylinder", "Halo") +
                   [{"type": "RotatePlayer"}])])
fx("BarrierFX", [obj("Shield", scale=[1.55, 1.55, 1.55], comps=mesh("Sphere", "Barrier"))])
fx("MagnetFX", [obj("Field", scale=[1.3, 0.05, 1.3], pos=[0, -0.45, 0], comps=mesh("Cylinder", "Magnet")),
                obj("Pull", comps=[particles("Magnet", startSize=0.12, startSpeed=1.5, lifetime=0.5,
                                             emissionRate=20, burstCount=0, loop=True)])])
print("assets ok")
