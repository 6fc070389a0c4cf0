"""Levels 11-100, drawn row by row from the pieces in blocks.py with a random draw seeded by the level number.

Harder with every level: a longer course, rows closer together with narrower ways through, faster motors and
more colour changes. Only random(), randint(), choice() and uniform() are drawn, which give the same numbers for
the same seed on every Python since 3.2, so the files come out the same each time."""
import random

from common import *
from course import *
import blocks

FIRST, LAST = 11, 100
FINISH_FIRST, FINISH_LAST = 316, 640
# How far each kind of row reaches back from the z it is laid at.
LEAD = {"wall": 0.2, "patrol": 0.6, "updown": 0.6, "cube": 3.0, "blades": 0.25, "circler": 3.4,
        "falling": 0.5, "pusher": 0.8, "laser": 0.2, "grower": 0.6, "teleport": 0.4, "chicane": 0.0}
# The deepest row (a pusher's slide at full push, or a three-gate chicane) and the run after the last one.
DEEPEST, RUN_IN = 36.0, 12.0


def finish_z(number):
    """Strictly longer for every level, from just past the last hand-made one up to FINISH_LAST."""
    return FINISH_FIRST + (number - FIRST) * (FINISH_LAST - FINISH_FIRST) // (LAST - FIRST)


class Curve:
    """The difficulty of one level, from 0 at the first generated level to 1 at the last."""

    def __init__(self, number):
        t = (number - FIRST) / (LAST - FIRST)
        self.t = t
        self.spacing = 9.0 - 4.0 * t      # clear run between two rows; 5 leaves room to cross the track
        self.gap = 4.6 - 2.0 * t          # free width a row leaves; at least 2.6, one more than the ball
        self.speed = 2.5 + 4.5 * t        # patrols, units a second
        self.spin = 3.0 + 5.0 * t         # spinning bars, in 30 degrees a second
        self.gate_chance = 0.1 + 0.3 * t  # a colour change before any row
        self.near = 20.0 - 6.0 * t        # how close the ball comes before a wall drops or a block is pushed
        self.push = 2.0 + 2.5 * t         # a pusher's speed just after the push
        self.chicane = 1 + int(2.5 * t)   # gates in a chicane
        self.weights = {"wall": 3.0, "patrol": 2.0 + t, "updown": 0.6 + t, "cube": 0.5 + 2 * t, "blades": 0.5 + t,
                        "circler": 0.4 + t, "falling": 0.8 + t, "pusher": 0.5 + t, "laser": 0.8 + t,
                        "grower": 0.6, "teleport": 0.35, "chicane": 0.4 + 1.6 * t}


def pick(rng, weights):
    roll = rng.random() * sum(weights.values())
    for kind, weight in weights.items():
        roll -= weight
        if roll < 0:
            return kind
    return kind


def other_colours(rng, colour, count=2):
    others = [k for k in COLOURS if k != colour]
    return [rng.choice(others) for _ in range(count)]


def wall_row(c, rng, z, target, lanes):
    """A wall of coloured panels whose lane of the ball's colour holds `target`; returns that lane."""
    width = TRACK_WIDTH / lanes
    mine = min(lanes - 1, max(0, int((target + HALF) // width)))
    colours = [c.colour if i == mine or rng.random() < 0.15 else rng.choice([k for k in COLOURS if k != c.colour])
               for i in range(lanes)]
    c.wall(z, colours)
    lo = -HALF + width * mine
    return lo, lo + width


def level(number):
    rng = random.Random(number)
    d = Curve(number)
    end = finish_z(number)
    own_start = number == LAST or rng.random() < 0.3
    c = Course(number, start=rng.choice(COLOURS) if own_start else ("Green" if number > 30 else "Blue"),
               set_start=own_start)
    x, last_end, last_check = 0.0, 8.0, 0.0
    while last_end + DEEPEST + RUN_IN < end:
        spacing = d.spacing + rng.uniform(0.0, 2.0 * (1.0 - d.t) + 0.5)
        shift = min(6.0, 1.2 * (spacing - 2 * BALL_RADIUS))
        kind = pick(rng, d.weights)
        if kind != "chicane" and rng.random() < d.gate_chance:
            c.gate(last_end + spacing / 2, rng.choice([k for k in COLOURS if k != c.colour]))
        z = last_end + spacing + LEAD[kind]
        gap = d.gap + rng.uniform(0.0, 0.6)
        centre = max(-HALF + gap / 2, min(HALF - gap / 2, x + rng.uniform(-shift, shift)))
        lo, hi = centre - gap / 2, centre + gap / 2
        colours = other_colours(rng, c.colour)
        if kind == "wall":
            lo, hi = wall_row(c, rng, z, centre, 3 if d.t < 0.3 else rng.randint(3, 4))
            z1 = z + 0.2
        elif kind in ("patrol", "updown"):
            _, z1 = blocks.patrol_gate(c, z, lo, hi, d.speed, colours, upright=kind == "updown")
        elif kind in ("cube", "blades", "circler"):
            _, z1 = blocks.spinner_row(c, z, lo, hi, d.spin, colours, kind)
        elif kind == "falling":
            _, z1 = blocks.falling_walls(c, z, lo, hi, colours, d.near)
        elif kind == "pusher":
            _, z1 = blocks.pushers(c, z, lo, hi, colours, d.push, d.near)
        elif kind == "laser":
            _, z1 = blocks.laser_gate(c, z, lo, hi, colours, d.speed if rng.random() < d.t else 0.0)
        elif kind == "grower":
            _, z1 = blocks.growers(c, z, lo, hi, colours, d.near)
        elif kind == "teleport":
            lane = max(-HALF + 2.0, min(HALF - 2.0, centre))
            jump = rng.randint(16, 18)
            c.teleport(z, lane / XS, jump=jump)
            x, last_end = 0.0, z + jump
            continue
        else:
            # Gates alternating with walls: every wall asks for the colour the gate just before it gave.
            z1 = last_end
            for _ in range(d.chicane):
                c.gate(z1 + spacing / 2, rng.choice([k for k in COLOURS if k != c.colour]))
                target = max(-HALF, min(HALF, (lo + hi) / 2 + rng.uniform(-shift, shift)))
                lo, hi = wall_row(c, rng, z1 + spacing, target, 4)
                z1 += spacing + 0.2
        x = (lo + hi) / 2
        if z1 - last_check > 90:
            c.checkpoint(z1 + spacing / 2)
            last_check = z1
        coins = rng.random()
        if coins < 0.4:
            blocks.coin_trail(c, z1 + 1.5, z1 + spacing - 1.0, x)
        elif coins < 0.55:
            blocks.coin_cloud(c, rng, z1 + spacing / 2, x, rng.randint(6, 10))
        elif coins < 0.62:
            c.coin_ring(z1 + spacing / 2, x / XS, radius=1.2)
        last_end = z1
    return c.build(end)
