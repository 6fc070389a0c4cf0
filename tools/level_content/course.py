"""The course builder every level template is made with: it lays rows along +z, keeps track of the ball's
colour, and refuses a course the ball cannot get through."""
from common import *

HALF = TRACK_WIDTH / 2
COLOURS = ("Blue", "Green", "Red", "Purple")
# Layouts below are written across a 12-wide course (edges at -6 and 6) and stretched to the track.
XS = TRACK_WIDTH / 12.0
EDGE = 6.0
# The narrowest way through a row the ball (1 wide) is asked to take, and how far it can move across per unit
# of run: it steers at up to 9 sideways while the camera pushes it 6 forward.
MIN_GAP = 2.4
SIDEWAYS_PER_Z = 1.5
BALL_RADIUS = 0.5
# Moving hazards and coins are grouped in stretches of the course this long, each under an object tagged
# Platform, which the level switches on only within DRAW_DISTANCE of the camera's view point: a long level
# otherwise runs every motor of its whole course every frame. From the camera's height the screen's top edge
# shows the track about 75 ahead; with half a platform more, nothing is seen to appear.
PLATFORM_LENGTH = 20.0
DRAW_DISTANCE = 95.0

class Course:
    """Builds one level template along +z, keeping track of the ball's colour so every row can be passed."""

    def __init__(self, number, start="Blue", set_start=False):
        self.root = "Level %d" % number
        self.colour = start
        self.groups = {k: [] for k in ("Track", "Walls", "Obstacles", "Coins", "Gates", "Markers")}
        self.extra_root = []
        self.gaps = []
        self.counts = {}
        self.set_start = set_start
        self.start_colour = start
        # (z0, z1, x0, x1, colour) of everything coloured the ball can touch; a moving thing counts with all
        # the track it can sweep.
        self.hazards = []
        self.gates = []     # (z, colour)
        self.jumps = []     # (z where the ball leaves the track, z and x where it comes back)
        self.motors = 0
        self.min_width = None
        self.moved_into = {}  # a reference's old path prefix -> its path once its thing is on a platform

    def name(self, kind):
        self.counts[kind] = self.counts.get(kind, 0) + 1
        return "%s %d" % (kind, self.counts[kind])

    # Coloured things. Walls are thin pass-through panels across the whole track, one per lane;
    # obstacles are solid blocks and pillars standing on it.
    def wall(self, z, lanes, height=1.7):
        assert self.colour in lanes, "%s: row at %s has no %s lane" % (self.root, z, self.colour)
        width = TRACK_WIDTH / len(lanes)
        row = self.name("Wall")
        panels = []
        for i, c in enumerate(lanes):
            if c is None:
                continue
            x = -HALF + width * (i + 0.5)
            self.hazards.append((z - 0.175, z + 0.175, x - (width - 0.12) / 2, x + (width - 0.12) / 2, c))
            panels.append(instance("%s %d" % (c, i + 1), "Course/Panel " + c,
                                   pos=[x, TRACK_TOP + height / 2, 0], scale=[width - 0.12, height, 0.35]))
        self.groups["Walls"].append(obj(row, pos=[0, 0, z], children=panels))

    def block(self, x, z, colour, w=2.2, d=2.2, h=1.5):
        x, w = x * XS, w * XS
        self.hazards.append((z - d / 2, z + d / 2, x - w / 2, x + w / 2, colour))
        self.groups["Obstacles"].append(instance(self.name("Block"), "Course/Block " + colour,
                                                 pos=[x, TRACK_TOP + h / 2, z], scale=[w, h, d]))

    def pillar(self, x, z, colour, r=1.3, h=1.8):
        x = x * XS
        self.hazards.append((z - r / 2, z + r / 2, x - r / 2, x + r / 2, colour))
        self.groups["Obstacles"].append(instance(self.name("Pillar"), "Course/Pillar " + colour,
                                                 pos=[x, TRACK_TOP + h / 2, z], scale=[r, h / 2, r]))

    def bar(self, z, colour, x0=-EDGE, x1=EDGE, h=0.9):
        """A low beam across part of the track."""
        x0, x1 = x0 * XS, x1 * XS
        self.hazards.append((z - 0.4, z + 0.4, x0, x1, colour))
        self.groups["Obstacles"].append(instance(self.name("Beam"), "Course/Block " + colour,
                                                 pos=[(x0 + x1) / 2, TRACK_TOP + h / 2, z], scale=[x1 - x0, h, 0.8]))

    # Pickups.
    def coin(self, name, pos):
        return instance(name, "Course/Coin", pos=pos)

    def coin_line(self, z, x, count=5, step=2.2, dx=0.0):
        x, dx = x * XS, dx * XS
        group = self.name("Coin Line")
        coins = [self.coin("Coin %d" % (i + 1), [x + dx * i, BALL_Y, z + step * i]) for i in range(count)]
        self.groups["Coins"].append(obj(group, children=coins))

    def coin_ring(self, z, x=0.0, radius=1.8, count=6):
        """Coins round a centre that spins: the ball takes the ones that swing past it."""
        import math
        x = x * XS
        coins = []
        for i in range(count):
            a = 2 * math.pi * i / count
            coins.append(self.coin("Coin %d" % (i + 1), [radius * math.cos(a), 0, radius * math.sin(a)]))
        self.groups["Coins"].append(obj(self.name("Coin Ring"), pos=[x, BALL_Y, z],
                                        comps=[{"type": "CoinHolderRotator"}], children=coins))

    # Markers.
    def gate(self, z, colour):
        """A colour changer: a glowing arch with a line across the floor, both in the colour it gives."""
        name = self.name("Gate")
        self.groups["Gates"].append(obj(name, tag="ColorChanger", layer=IGNORE, pos=[0, BALL_Y, z], comps=[
            {"type": "LineRenderer", "positions": [[-HALF, TRACK_TOP + 0.03, z], [HALF, TRACK_TOP + 0.03, z]],
             "startWidth": 0.9, "endWidth": 0.9, "material": "materials/" + colour},
            box(size=[TRACK_WIDTH + 2, 4, 0.8]),
            {"type": "ColourChanger", "ballColor": "materials/" + colour},
        ], children=[
            obj("Left Post", pos=[-HALF - 0.3, 0.9, 0], scale=[0.45, 3.8, 0.45], comps=mesh("Cube", colour)),
            obj("Right Post", pos=[HALF + 0.3, 0.9, 0], scale=[0.45, 3.8, 0.45], comps=mesh("Cube", colour)),
            obj("Glow", pos=[0, 2.75, 0], scale=[TRACK_WIDTH + 1.05, 0.35, 0.35], comps=mesh("Cube", colour + "Glow")),
            obj("Curtain", pos=[0, 0.75, 0], scale=[TRACK_WIDTH, 3.6, 0.05], comps=mesh("Cube", colour + "Curtain")),
        ]))
        self.colour = colour
        self.gates.append((z, colour))

    def checkpoint(self, z):
        self.groups["Markers"].append(instance(self.name("Check Point"), "Course/Check Point", pos=[0, BALL_Y, z]))

    @staticmethod
    def ring(height, size, material):
        """A swirling disc facing the camera; it spins in its own plane about the spinner's y axis."""
        return obj("Ring", pos=[0, height, 0], rot=[-34, 0, 0], comps=[{"type": "RotatePlayer"}], children=[
            obj("Disc", rot=[90, 0, 0], scale=[size, size, 1], comps=mesh("Quad", material))])

    def teleport(self, z, lane_x=0.0, jump=16.0, guard=None):
        """A portal in one lane, guarded on both sides, over a break in the track; the exit is `jump` ahead."""
        lane_x = lane_x * XS
        name = self.name("Teleport")
        exit_path = "%s/Markers/%s/Exit" % (self.root, name)
        exit_z = z + jump
        self.groups["Markers"].append(obj(name, children=[
            obj("Entrance", tag="portal", layer=IGNORE, pos=[lane_x, BALL_Y, z], comps=[
                box(size=[3.2, 3, 0.6]),
                {"type": "TeleportMotor", "teleportFinalPosition": exit_path, "waitTime": 1.3},
            ], children=[self.ring(0.6, 3.6, "Portal")]),
            obj("Exit", pos=[0, BALL_Y, exit_z], comps=[{"type": "TeleportFinalPositionHolder",
                                                          "finalPosition": exit_path}],
                children=[self.ring(0.4, 3.0, "PortalExit")]),
        ]))
        guard = guard or next(c for c in ("Red", "Purple", "Green", "Blue") if c != self.colour)
        left, right = (lane_x - 1.7) / XS, (lane_x + 1.7) / XS
        if left > -EDGE:
            self.bar(z, guard, -EDGE, left, h=1.8)
        if right < EDGE:
            self.bar(z, guard, right, EDGE, h=1.8)
        self.gaps.append((z + 2, exit_z - 3))
        self.jumps.append((z + 0.4 + BALL_RADIUS, exit_z, 0.0))

    def colour_at(self, z):
        """The ball's colour at z, or None just before a gate, where the ball may already have the new one
        (the gate's trigger reaches out 0.4, the ball 0.5)."""
        colour = self.start_colour
        for gz, gc in self.gates:
            if gz - 0.4 - BALL_RADIUS <= z <= gz:
                return None
            if gz < z:
                colour = gc
        return colour

    @staticmethod
    def free_lanes(z, colour, hazards):
        """The stretches across the track at z that none of `hazards` of another colour covers; with no colour,
        that nothing covers."""
        blocked = sorted((x0, x1) for z0, z1, x0, x1, c in hazards
                         if c != colour and z0 - BALL_RADIUS <= z <= z1 + BALL_RADIUS)
        free, x = [], -HALF
        for b0, b1 in blocked:
            if b0 > x:
                free.append((x, b0))
            x = max(x, b1)
        if x < HALF:
            free.append((x, HALF))
        return free

    def check_passable(self, finish_z, step=0.25):
        """Follows every place the ball can be from the start line to the finish: at each z it must find a
        stretch at least MIN_GAP wide, reachable from where it could be a step before. Returns the narrowest
        such stretch."""
        reach = [(0.0, 0.0)]
        narrowest = TRACK_WIDTH
        pending = sorted(self.hazards)
        near = []
        z = 0.0
        while z < finish_z:
            while pending and pending[0][0] - BALL_RADIUS <= z:
                near.append(pending.pop(0))
            near = [h for h in near if h[1] + BALL_RADIUS >= z]
            jump = next((j for j in self.jumps if j[0] < z < j[1]), None)
            if jump:
                z = jump[1]
                reach = [(jump[2], jump[2])]
                continue
            colour = self.colour_at(z)
            lanes = [(a, b) for a, b in self.free_lanes(z, colour, near) if b - a >= MIN_GAP - 1e-6]
            grown = [(lo - SIDEWAYS_PER_Z * step, hi + SIDEWAYS_PER_Z * step) for lo, hi in reach]
            reach, widest = [], 0.0
            for a, b in lanes:
                lo, hi = a + BALL_RADIUS, b - BALL_RADIUS
                parts = [(max(lo, g0), min(hi, g1)) for g0, g1 in grown if max(lo, g0) <= min(hi, g1)]
                if parts:
                    reach.append((min(p[0] for p in parts), max(p[1] for p in parts)))
                    widest = max(widest, b - a)
            assert reach, "%s: no way through at z=%.2f for a %s ball" % (self.root, z, colour or "changing")
            narrowest = min(narrowest, widest)
            z += step
        return narrowest

    def build(self, finish_z):
        """Checks the course and lays the track under it; the template is left in `template`."""
        self.min_width = self.check_passable(finish_z)
        self.finish_z = finish_z
        track = []
        z = -20.0
        end = finish_z + 30
        while z < end:
            z1 = min(z + 10, end)
            inside_gap = any(a <= z and z1 <= b for a, b in self.gaps)
            if not inside_gap:
                track.append(instance("Tile %d" % (len(track) + 1), "Course/Tile", pos=[0, TRACK_TOP - 0.25, (z + z1) / 2],
                                      scale=[TRACK_WIDTH, 0.5, z1 - z]))
            z = z1
        finish = instance("Finish", "Course/Finish", pos=[0, BALL_Y, finish_z])
        start_text = instance("Start Text", "Course/Start Text", pos=[0, TRACK_TOP + 0.03, 6.5])
        comps = []
        if self.set_start:
            comps.append({"type": "SetLevelStart", "startMaterial": "materials/" + self.start_colour})
        comps.append({"type": "LevelOptimization", "drawDistance": DRAW_DISTANCE})
        children = [obj("Track", children=track), start_text]
        for key in ("Walls", "Obstacles", "Coins", "Gates", "Markers"):
            things = self.groups[key]
            if key in ("Obstacles", "Coins"):
                things = self.platforms(key, things)
            if things:
                children.append(obj(key, children=things))
        children.append(finish)
        self.template = self.relinked(obj(self.root, comps=comps, children=children))
        return self

    def relinked(self, value):
        """`value` with every reference to a thing moved onto a platform pointing to where it is now."""
        if isinstance(value, dict):
            return {k: self.relinked(v) for k, v in value.items()}
        if isinstance(value, list):
            return [self.relinked(v) for v in value]
        if isinstance(value, str) and value.count("/") >= 3:
            head = "/".join(value.split("/")[:3]) + "/"
            if head in self.moved_into:
                return self.moved_into[head] + value[len(head):]
        return value

    def platforms(self, key, things):
        """The group's things in stretches of PLATFORM_LENGTH, each stretch under a Platform object at its middle
        (the things keep their world places); references into the group follow them."""
        stretches = {}
        for thing in things:
            z = thing.get("transform", {}).get("position", [0.0, 0.0, 0.0])[2]
            stretches.setdefault(int(z // PLATFORM_LENGTH), []).append(thing)
        platforms = []
        for k in sorted(stretches):
            middle = (k + 0.5) * PLATFORM_LENGTH
            name = "Platform %d" % (len(platforms) + 1)
            for thing in stretches[k]:
                position = thing.setdefault("transform", {}).setdefault("position", [0.0, 0.0, 0.0])
                position[2] -= middle
                self.moved_into["%s/%s/%s/" % (self.root, key, thing["name"])] = \
                    "%s/%s/%s/%s/" % (self.root, key, name, thing["name"])
            platforms.append(obj(name, pos=[0, 0, middle], tag="Platform", children=stretches[k]))
        return platforms

    def rows(self):
        """Stretches of the course with something to get past, told apart by a clear run between them."""
        count, reach = 0, None
        for z0, z1, *_ in sorted(self.hazards):
            if reach is None or z0 > reach + 1.0:
                count += 1
            reach = z1 if reach is None else max(reach, z1)
        return count
