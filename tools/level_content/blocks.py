"""Rows of moving hazards and pickups for the generated levels.

Each row is laid across the track around a free stretch (lo, hi) that the ball keeps all through the row, and
records as a hazard the whole area its things can sweep (a patrol's run, a spinner's circle, the floor under a
falling wall, a pusher's slide), so the course check sees the worst moment of every motor at once. Everything
deadly carries its collider and its coloured renderer on the same object. x is in world units here."""
import math

from common import *
from course import HALF, XS

FPS = 60.0            # the frame rate the frame-stepped motors are laid out for
FAST_FRAMES = 1.25    # room left for a faster frame rate than that
DEGREE = 0.017453292  # one degree in radians, as the circler steps
CIRCLER_TURN = 0.8    # radians per second, fixed in the circler
LANDED = TRACK_TOP    # falling walls and pushers rest on the scene's wide floor, level with the track


def sides(lo, hi, least=0.6):
    """The stretches of track left and right of the free one that are wide enough to put something in."""
    return [(a, b) for a, b in ((-HALF, lo), (hi, HALF)) if b - a >= least]


def solid(c, kind, pos, scale, colour, comps=(), trigger=True, mesh_kind="Cube"):
    """A deadly object: its own renderer in the colour and its own collider, fitted to a cube or a cylinder."""
    size = [1, 2, 1] if mesh_kind == "Cylinder" else None
    return obj(c.name(kind), tag="Obstacle", layer=IGNORE, pos=pos, scale=scale,
               comps=mesh(mesh_kind, colour) + [box(trigger=trigger, size=size), {"type": "Obstacle"}] + list(comps))


def hazard(c, z0, z1, x0, x1, colour):
    c.hazards.append((z0, z1, x0, x1, colour))


def patrol_gate(c, z, lo, hi, speed, colours, upright=False):
    """Blocks sliding side to side in each side stretch; or, upright, beams rising and sinking over it."""
    depth, height = 1.2, 1.4
    for (a, b), colour in zip(sides(lo, hi), colours):
        if upright:
            y = TRACK_TOP + height / 2
            beam = solid(c, "Crusher", [(a + b) / 2, y + 1.0, z], [b - a, height, depth], colour, [
                {"type": "UpdownMoveObstacle", "moveSpeed": speed * 0.6, "UpLimiter": y + 2.6, "downLimiter": y,
                 "moveDown": True}])
            c.groups["Obstacles"].append(beam)
            hazard(c, z - depth / 2, z + depth / 2, a, b, colour)
            c.motors += 1
            continue
        step = speed / FPS * FAST_FRAMES
        width = min(2.6, max(1.0, (b - a) * 0.45))
        left, right = a + width / 2 + step, b - width / 2 - step
        if right - left < 0.5:
            c.groups["Obstacles"].append(solid(c, "Block", [(a + b) / 2, TRACK_TOP + height / 2, z],
                                               [b - a, height, depth], colour))
        else:
            start = (left + right) / 2
            c.groups["Obstacles"].append(solid(c, "Slider", [start, TRACK_TOP + height / 2, z],
                                               [width, height, depth], colour, [
                {"type": "ObstacleMotor", "moveSpeed": speed, "rightLimiter": right, "leftLimiter": left,
                 "moveRight": a < 0, "moveLeft": a >= 0},
                {"type": "BoxMover"}]))
            c.motors += 1
        hazard(c, z - depth / 2, z + depth / 2, a, b, colour)
    return z - depth / 2, z + depth / 2


def spinner_row(c, z, lo, hi, speed, colours, kind):
    """Spinning bars, rolling blades or circling blocks in each side stretch; returns the row's z extent."""
    z0 = z1 = z
    for (a, b), colour in zip(sides(lo, hi, 1.4), colours):
        centre, room = (a + b) / 2, (b - a) / 2
        if kind == "cube":
            thick = 0.6
            reach = min(room, 3.0) - 0.05
            length = 2 * math.sqrt(reach * reach - thick * thick / 4)
            part = solid(c, "Spinner", [centre, TRACK_TOP + 0.7, z], [length, 1.4, thick], colour,
                         [{"type": "RotatorCube", "rotatingSpeed": speed}])
            hazard(c, z - reach, z + reach, centre - reach, centre + reach, colour)
            z0, z1 = min(z0, z - reach), max(z1, z + reach)
        elif kind == "blades":
            length = min(2 * room - 0.4, 5.0)
            part = solid(c, "Blade", [centre, TRACK_TOP + length / 2 + 0.1, z], [length, 0.35, 0.5], colour,
                         [{"type": "LeftMover" if a < 0 else "RightMover"}])
            reach = math.hypot(length / 2, 0.175)
            hazard(c, z - 0.25, z + 0.25, centre - reach, centre + reach, colour)
            z0, z1 = min(z0, z - 0.25), max(z1, z + 0.25)
        else:
            # The circler starts at its circle's left edge heading along +z; a faster frame rate widens the
            # circle to the right, and in z both ways.
            size = 1.1
            radius = min(2.2, (b - a - size) / (2 * FAST_FRAMES)) * 0.95
            x0 = a + size / 2
            part = solid(c, "Circler", [x0, TRACK_TOP + size / 2, z], [size, size, size], colour,
                         [{"type": "CirculatMover", "moveSpeed": radius * CIRCLER_TURN / (DEGREE * FPS)}])
            swing = radius * FAST_FRAMES
            hazard(c, z - swing - size / 2, z + swing + size / 2, a, x0 + 2 * swing + size / 2, colour)
            z0, z1 = min(z0, z - swing - size / 2), max(z1, z + swing + size / 2)
        c.groups["Obstacles"].append(part)
        c.motors += 1
    return z0, z1


def falling_walls(c, z, lo, hi, colours, near):
    """Walls held high above each side stretch that drop onto it when the ball comes within `near`."""
    depth, height, drop = 1.0, 1.6, 3.6
    for (a, b), colour in zip(sides(lo, hi), colours):
        c.groups["Obstacles"].append(solid(c, "Falling Wall", [(a + b) / 2, LANDED + height / 2 + drop, z],
                                           [b - a - 0.05, height, depth], colour, [
            {"type": "Rigidbody", "mass": 4, "isKinematic": True},
            {"type": "FallingWall", "distanceToCheck": near}], trigger=False))
        hazard(c, z - depth / 2, z + depth / 2, a, b, colour)
        c.motors += 1
    return z - depth / 2, z + depth / 2


def pusher_slide(push_speed):
    """How far a pushed block may slide back towards the ball: far more than the track's grip lets it."""
    return 3.0 * push_speed + 2.0


def pushers(c, z, lo, hi, colours, push_speed, near):
    """Blocks on the floor beside the free stretch, each shoved once towards the oncoming ball; `z` is where
    their slide can end, the blocks stand further on."""
    depth, height, mass = 1.6, 1.0, 3.0
    slide = pusher_slide(push_speed)
    stand = z + slide + depth / 2
    for (a, b), colour in zip(sides(lo, hi), colours):
        c.groups["Obstacles"].append(solid(c, "Pusher", [(a + b) / 2, LANDED + height / 2, stand],
                                           [b - a - 0.1, height, depth], colour, [
            {"type": "Rigidbody", "mass": mass},
            {"type": "ForceEffector", "forceSpeed": push_speed * mass, "maxDistancetoPlayer": near}],
            trigger=False))
        hazard(c, z - depth / 2, stand + depth / 2, a, b, colour)
        c.motors += 1
    return z - depth / 2, stand + depth / 2


def laser_gate(c, z, lo, hi, colours, speed=0.0):
    """A beam between two posts across each side stretch; with a speed the gate rises and sinks."""
    for (a, b), colour in zip(sides(lo, hi), colours):
        name = c.name("Laser")
        path = "%s/Obstacles/%s/" % (c.root, name)
        half = (b - a) / 2 - 0.2
        comps = [{"type": "LineRenderer", "positions": [[a + 0.2, BALL_Y, z], [b - 0.2, BALL_Y, z]],
                  "startWidth": 0.2, "endWidth": 0.2, "material": "materials/" + colour},
                 {"type": "Laser", "startPoint": path + "Start", "endPoint": path + "End"}]
        if speed:
            comps.append({"type": "UpdownMoveObstacle", "moveSpeed": speed * 0.4, "UpLimiter": BALL_Y + 2.2,
                          "downLimiter": BALL_Y, "moveUp": True})
            c.motors += 1
        beam = obj("Beam", tag="Obstacle", layer=IGNORE, scale=[2 * half, 0.16, 0.16],
                   comps=mesh("Cube", colour) + [box(), {"type": "Obstacle"}])
        posts = [obj(end, tag="Obstacle", layer=IGNORE, pos=[x, 0, 0], scale=[0.3, 1.0, 0.3],
                     comps=mesh("Cylinder", colour) + [box(size=[1, 2, 1])])
                 for end, x in (("Start", -half), ("End", half))]
        c.groups["Obstacles"].append(obj(name, pos=[(a + b) / 2, BALL_Y, z], comps=comps, children=[beam] + posts))
        hazard(c, z - 0.2, z + 0.2, a, b, colour)
    return z - 0.2, z + 0.2


def growers(c, z, lo, hi, colours, near):
    """Thin pillars that grow to full girth when the ball comes within `near`; deadly at every size."""
    r, height = 1.2, 1.8
    z0 = z1 = z
    for (a, b), colour in zip(sides(lo, hi, 1.3), colours):
        count = max(1, int((b - a) // 2.4))
        step = (b - a) / count
        for i in range(count):
            x = a + step * (i + 0.5)
            full = [min(r, step - 0.1), height / 2, min(r, step - 0.1)]
            c.groups["Obstacles"].append(solid(c, "Grower", [x, TRACK_TOP + height / 2, z],
                                               [full[0] * 0.35, full[1], full[2] * 0.35], colour, [
                {"type": "Animator", "clips": [{"parameter": "Start", "to": full, "duration": 0.5}]},
                {"type": "ScalingObstacle", "updateDistance": near}], mesh_kind="Cylinder"))
            hazard(c, z - full[2] / 2, z + full[2] / 2, x - full[0] / 2, x + full[0] / 2, colour)
            c.motors += 1
        z0, z1 = min(z0, z - r / 2), max(z1, z + r / 2)
    return z0, z1


def coin_trail(c, z0, z1, x):
    """Coins along the way from z0 to z1, one every two units or so."""
    count = max(2, int((z1 - z0) / 2.0))
    c.coin_line(z0, x / XS, count, step=(z1 - z0) / (count - 1))


def coin_cloud(c, rng, z, x, count):
    """A loose heap of coins hanging around one point; with the magnet they fly to the ball together."""
    coins = [c.coin("Coin %d" % (i + 1), [rng.uniform(-1.4, 1.4), rng.uniform(-0.3, 0.9), rng.uniform(-1.4, 1.4)])
             for i in range(count)]
    x = max(-HALF + 1.5, min(HALF - 1.5, x))
    c.groups["Coins"].append(obj(c.name("Coin Cloud"), pos=[x, BALL_Y, z], children=coins))
