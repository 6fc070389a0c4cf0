"""Writes the course pieces (content/prefabs/Course) and the level templates (content/levels/LevelPrefabs): levels
1-10 laid out by hand below, 11-100 drawn by generated_levels.py. --summary prints each level's length and make-up.

The game only loads the files; run this again after a change and commit its output. Same output on every run."""
from common import *
from jsonfmt import write
from course import *
import generated_levels
import sys

def write_prefabs():
    """The pieces every template repeats, one file each under content/prefabs/Course/."""
    def prefab(root):
        write(CONTENT / 'prefabs' / 'Course' / (root["name"] + '.json'), root)

    for c in COLOURS:
        prefab(obj("Panel " + c, tag="PassThrough", layer=IGNORE, comps=mesh("Cube", c) + [box()]))
        prefab(obj("Block " + c, tag="Obstacle", layer=IGNORE, comps=mesh("Cube", c) + [box(), {"type": "Obstacle"}]))
        prefab(obj("Pillar " + c, tag="Obstacle", layer=IGNORE,
                   comps=mesh("Cylinder", c) + [box(size=[1, 2, 1]), {"type": "Obstacle"}]))
    prefab(obj("Coin", tag="Coin", layer=IGNORE, rot=[40, 0, 0], scale=[0.8, 0.8, 0.8],
               comps=mesh("Coin", "Coin") + [sphere_collider(0.55), {"type": "CoinMagnet"}]))
    prefab(obj("Tile", tag="Path", comps=mesh("Cube", "Track")))
    # No renderer on the trigger itself, so the ball's contact rules pass it by.
    prefab(obj("Check Point", layer=IGNORE, comps=[box(size=[TRACK_WIDTH + 2, 3, 0.6]), {"type": "CheckPoint"}],
               children=[obj("Stripe", pos=[0, TRACK_TOP - BALL_Y + 0.02, 0], scale=[TRACK_WIDTH, 0.02, 0.5],
                             comps=mesh("Cube", "Checkpoint"))]))
    prefab(obj("Finish", tag="Finish", layer=IGNORE, comps=[
        box(size=[TRACK_WIDTH + 2, 4, 0.8]),
        {"type": "Finish", "confetti": "Finish/Confetti"},
    ], children=[
        obj("Left Post", pos=[-HALF - 0.4, 1.3, 0], scale=[0.6, 2.3, 0.6], comps=mesh("Cylinder", "FinishPost")),
        obj("Right Post", pos=[HALF + 0.4, 1.3, 0], scale=[0.6, 2.3, 0.6], comps=mesh("Cylinder", "FinishPost")),
        obj("Banner", pos=[0, 3.6, 0], scale=[TRACK_WIDTH + 1.4, 1.2, 0.3], comps=mesh("Cube", "FinishBanner")),
        obj("Floor", pos=[0, TRACK_TOP - BALL_Y + 0.02, 0], scale=[TRACK_WIDTH, 0.02, 2.4],
            comps=mesh("Cube", "FinishFloor")),
        obj("Trophy", pos=[0, 5.3, 0], rot=[45, 0, 45], scale=[0.9, 0.9, 0.9],
            comps=mesh("Cube", "Gold") + [{"type": "RotatePlayer"}]),
        obj("Confetti", pos=[0, 3, 2], comps=[particles("Spark", startSize=0.25, startSpeed=7, lifetime=2.2,
                                                        burstCount=150, gravity=5, playOnAwake=False,
                                                        startColor=[1, 0.85, 0.35, 1])]),
    ]))
    # Lies on the track, read from above; the level controller writes the stage number into it. It fades
    # out on its way down to the banner strip of a run rather than slide under it.
    prefab(obj("Start Text", rot=[90, 0, 0], comps=[
        {"type": "AdvancedText", "text": "stage", "characterSize": 2.4, "fontSize": 10, "anchor": "MiddleCenter",
         "color": [1, 1, 1, 1], "outlineWidth": 0.08, "outlineColor": [0.05, 0.07, 0.2, 1]},
        {"type": "BannerFade"}]))


def level1():
    c = Course(1)
    c.coin_line(14, 0)
    c.wall(28, ["Red", "Blue", "Blue"])
    c.coin_line(38, -4, 4)
    c.pillar(-2.5, 50, "Red"); c.pillar(3, 50, "Red")
    c.wall(64, ["Blue", "Red", "Blue"])
    c.coin_ring(76, 0)
    c.block(-4, 88, "Red"); c.block(0, 88, "Blue"); c.block(4, 88, "Red")
    c.wall(100, ["Red", "Red", "Blue"])
    return c.build(114)


def level2():
    c = Course(2)
    c.coin_line(14, 2, 5)
    c.wall(26, ["Blue", "Red", "Green"])
    c.pillar(-3, 38, "Green"); c.pillar(2.5, 40, "Red")
    c.coin_ring(50, -2)
    c.gate(62, "Green")
    c.wall(76, ["Blue", "Green", "Red"])
    c.block(-3.5, 88, "Red"); c.block(3.5, 88, "Blue"); c.coin_line(86, 0, 4)
    c.wall(100, ["Red", "Blue", "Green"])
    c.pillar(0, 112, "Blue"); c.pillar(-4, 114, "Red"); c.pillar(4, 114, "Green")
    c.coin_line(122, -3, 5, dx=0.8)
    c.wall(132, ["Green", "Red", "Blue"])
    return c.build(144)


def level3():
    c = Course(3)
    c.coin_ring(14, 0)
    c.wall(26, ["Red", "Blue", "Green", "Red"])
    c.pillar(-1.5, 37, "Red"); c.pillar(2.5, 39, "Green")
    c.checkpoint(46)
    c.wall(54, ["Blue", "Green", "Red", "Blue"])
    c.gate(66, "Red")
    c.coin_line(72, 3, 5)
    c.wall(82, ["Green", "Red", "Blue", "Purple"])
    c.block(-4, 93, "Blue"); c.block(0, 94, "Red"); c.block(4, 93, "Green")
    c.checkpoint(102)
    c.coin_ring(110, 3)
    c.wall(120, ["Purple", "Blue", "Green", "Red"])
    c.bar(132, "Blue", -EDGE, 1.5)
    c.coin_line(136, 3.5, 4)
    c.wall(146, ["Red", "Purple", "Red", "Green"])
    return c.build(160)


def level4():
    c = Course(4)
    c.coin_line(14, -3, 5)
    c.wall(26, ["Green", "Blue", "Red"])
    c.block(-3.5, 38, "Red"); c.block(3.5, 38, "Green")
    c.coin_ring(48, 0)
    c.teleport(60, 0)
    c.coin_line(79, 0, 5)
    c.wall(90, ["Red", "Green", "Blue", "Purple"])
    c.gate(100, "Purple")
    c.pillar(-3.5, 112, "Red"); c.pillar(0, 114, "Purple"); c.pillar(3.5, 112, "Blue")
    c.wall(126, ["Purple", "Red", "Green", "Blue"])
    c.coin_ring(138, -2.5)
    c.bar(148, "Green", -1.0, EDGE)
    c.wall(160, ["Blue", "Green", "Purple", "Red"])
    c.coin_line(168, 0, 5)
    return c.build(180)


def level5():
    c = Course(5, start="Purple", set_start=True)
    c.coin_line(14, 0, 5)
    c.wall(26, ["Blue", "Purple", "Red"])
    c.pillar(-3, 36, "Red"); c.pillar(3, 36, "Blue")
    c.wall(46, ["Purple", "Green", "Blue", "Red"])
    c.coin_ring(56, 2.5)
    c.gate(66, "Red")
    c.wall(78, ["Green", "Blue", "Red", "Purple"])
    c.block(-4, 88, "Purple"); c.block(0, 89, "Red"); c.block(4, 88, "Green")
    c.checkpoint(96)
    c.wall(104, ["Red", "Purple", "Green", "Blue"])
    c.gate(116, "Purple")
    c.coin_line(120, -3, 5, dx=1.2)
    c.wall(132, ["Blue", "Red", "Green", "Purple"])
    c.pillar(-4, 142, "Red"); c.pillar(-1, 144, "Green"); c.pillar(2, 142, "Purple"); c.pillar(4.5, 145, "Blue")
    c.wall(156, ["Green", "Purple", "Blue", "Red"])
    c.coin_ring(168, 0)
    c.wall(180, ["Purple", "Blue", "Red", "Green"])
    return c.build(194)


def level6():
    c = Course(6)
    c.coin_ring(14, -2)
    c.wall(24, ["Red", "Green", "Blue", "Purple"])
    c.block(-4, 33, "Green"); c.block(1, 34, "Red"); c.block(4.5, 33, "Blue")
    c.gate(44, "Green")
    c.wall(54, ["Green", "Red", "Purple", "Blue"])
    c.bar(63, "Red", -1.5, EDGE)
    c.coin_line(66, -4, 5)
    c.wall(76, ["Blue", "Purple", "Green", "Red"])
    c.checkpoint(84)
    c.gate(90, "Blue")
    c.pillar(-4, 100, "Red"); c.pillar(-1.3, 101, "Blue"); c.pillar(1.3, 100, "Green"); c.pillar(4, 101, "Purple")
    c.wall(112, ["Purple", "Red", "Green", "Blue"])
    c.coin_ring(122, 2)
    c.wall(132, ["Red", "Blue", "Purple", "Green"])
    c.gate(142, "Red")
    c.wall(152, ["Green", "Purple", "Red", "Blue"])
    c.block(-3.5, 162, "Red"); c.block(0, 163, "Green"); c.block(3.5, 162, "Purple")
    c.wall(174, ["Blue", "Red", "Green", "Purple"])
    c.coin_line(182, 0, 6)
    c.wall(196, ["Purple", "Green", "Blue", "Red"])
    return c.build(210)


def level7():
    c = Course(7)
    c.coin_line(14, 3, 5)
    c.wall(24, ["Green", "Blue", "Purple", "Red"])
    c.pillar(-3, 33, "Purple"); c.pillar(1, 34, "Green"); c.pillar(4.5, 33, "Red")
    c.gate(42, "Purple")
    c.wall(52, ["Red", "Purple", "Blue", "Green"])
    c.coin_ring(62, -2.5)
    c.teleport(72, -3, jump=18)
    c.wall(100, ["Purple", "Green", "Red", "Blue"])
    c.bar(110, "Blue", -EDGE, 2.0)
    c.coin_line(112, 4, 5)
    c.gate(122, "Green")
    c.wall(132, ["Blue", "Red", "Green", "Purple"])
    c.block(-4, 141, "Red"); c.block(-0.5, 142, "Purple"); c.block(3, 141, "Green")
    c.wall(152, ["Green", "Blue", "Purple", "Red"])
    c.checkpoint(160)
    c.gate(166, "Red")
    c.pillar(-4.5, 176, "Green"); c.pillar(-1.5, 177, "Red"); c.pillar(1.5, 176, "Blue"); c.pillar(4.5, 177, "Purple")
    c.wall(188, ["Purple", "Red", "Blue", "Green"])
    c.coin_ring(198, 0)
    c.wall(210, ["Blue", "Green", "Red", "Purple"])
    c.bar(220, "Purple", -2.0, EDGE)
    c.wall(228, ["Red", "Purple", "Green", "Blue"])
    return c.build(240)


def level8():
    c = Course(8)
    c.coin_ring(14, 0)
    c.wall(22, ["Red", "Blue", "Green", "Purple"])
    c.gate(32, "Red")
    c.wall(40, ["Blue", "Purple", "Red", "Green"])
    c.block(-4, 48, "Blue"); c.block(0, 49, "Red"); c.block(4, 48, "Purple")
    c.wall(57, ["Red", "Green", "Purple", "Blue"])
    c.checkpoint(64)
    c.gate(70, "Blue")
    c.coin_line(73, -4, 5)
    c.wall(82, ["Green", "Blue", "Red", "Purple"])
    c.bar(90, "Green", -EDGE, -1.0); c.bar(90, "Red", 2.0, EDGE)
    c.wall(98, ["Purple", "Red", "Blue", "Green"])
    c.gate(107, "Purple")
    c.pillar(-4, 116, "Green"); c.pillar(-1.3, 117, "Purple"); c.pillar(1.3, 116, "Red"); c.pillar(4, 117, "Blue")
    c.wall(126, ["Blue", "Green", "Red", "Purple"])
    c.coin_ring(135, 3)
    c.wall(144, ["Purple", "Blue", "Green", "Red"])
    c.checkpoint(152)
    c.gate(158, "Green")
    c.wall(167, ["Red", "Green", "Purple", "Blue"])
    c.block(-4.5, 175, "Green"); c.block(-1.5, 176, "Red"); c.block(1.5, 175, "Blue"); c.block(4.5, 176, "Purple")
    c.wall(185, ["Blue", "Purple", "Green", "Red"])
    c.coin_line(192, 0, 6)
    c.wall(203, ["Green", "Red", "Blue", "Purple"])
    c.gate(212, "Red")
    c.wall(221, ["Purple", "Red", "Green", "Blue"])
    c.bar(230, "Blue", -EDGE, 0.0)
    c.wall(239, ["Red", "Blue", "Purple", "Green"])
    c.coin_ring(248, -2)
    return c.build(258)


def level9():
    c = Course(9)
    c.coin_line(12, 0, 5)
    c.wall(22, ["Purple", "Blue", "Red", "Green"])
    c.pillar(-4, 30, "Red"); c.pillar(-1, 31, "Blue"); c.pillar(2, 30, "Green"); c.pillar(4.5, 31, "Purple")
    c.gate(40, "Green")
    c.wall(48, ["Blue", "Red", "Green", "Purple"])
    c.wall(56, ["Green", "Purple", "Blue", "Red"])
    c.coin_ring(64, 2.5)
    c.teleport(72, 3, jump=16)
    c.wall(96, ["Red", "Blue", "Purple", "Green"])
    c.gate(104, "Blue")
    c.bar(112, "Red", -EDGE, -1.5); c.bar(112, "Purple", 1.5, EDGE)
    c.wall(120, ["Purple", "Green", "Blue", "Red"])
    c.block(-4.5, 128, "Blue"); c.block(-1.5, 129, "Red"); c.block(1.5, 128, "Green"); c.block(4.5, 129, "Purple")
    c.wall(138, ["Blue", "Red", "Green", "Purple"])
    c.checkpoint(145)
    c.gate(150, "Purple")
    c.wall(158, ["Green", "Purple", "Red", "Blue"])
    c.coin_line(164, -4, 5, dx=1.5)
    c.wall(174, ["Red", "Green", "Blue", "Purple"])
    c.teleport(184, -3, jump=16)
    c.wall(208, ["Purple", "Blue", "Red", "Green"])
    c.gate(216, "Red")
    c.pillar(-4.5, 225, "Purple"); c.pillar(-1.5, 226, "Red"); c.pillar(1.5, 225, "Green"); c.pillar(4.5, 226, "Blue")
    c.wall(235, ["Blue", "Green", "Purple", "Red"])
    c.coin_ring(244, 0)
    c.wall(253, ["Red", "Purple", "Green", "Blue"])
    c.bar(262, "Green", -EDGE, 1.0)
    c.wall(270, ["Green", "Blue", "Red", "Purple"])
    return c.build(282)


def level10():
    # Played again and again once the last stage is won, at any level number, so it fixes its own start
    # colour instead of the one the level number would give.
    c = Course(10, start="Blue", set_start=True)
    c.coin_ring(12, 0)
    c.wall(20, ["Red", "Blue", "Purple", "Green"])
    c.block(-4, 28, "Green"); c.block(-0.5, 29, "Blue"); c.block(3.5, 28, "Red")
    c.gate(36, "Red")
    c.wall(43, ["Blue", "Purple", "Green", "Red"])
    c.wall(51, ["Red", "Green", "Blue", "Purple"])
    c.checkpoint(57)
    c.gate(62, "Purple")
    c.pillar(-4.5, 70, "Red"); c.pillar(-1.5, 71, "Purple"); c.pillar(1.5, 70, "Blue"); c.pillar(4.5, 71, "Green")
    c.wall(80, ["Green", "Blue", "Red", "Purple"])
    c.coin_line(86, 0, 5)
    c.teleport(96, 0, jump=16)
    c.wall(120, ["Purple", "Red", "Blue", "Green"])
    c.gate(128, "Green")
    c.bar(136, "Red", -EDGE, -2.0); c.bar(136, "Blue", 1.0, EDGE)
    c.wall(144, ["Blue", "Green", "Purple", "Red"])
    c.block(-4.5, 152, "Purple"); c.block(-1.5, 153, "Green"); c.block(1.5, 152, "Red"); c.block(4.5, 153, "Blue")
    c.wall(162, ["Red", "Purple", "Green", "Blue"])
    c.gate(170, "Blue")
    c.wall(177, ["Green", "Red", "Purple", "Blue"])
    c.coin_ring(186, -3)
    c.wall(194, ["Blue", "Green", "Red", "Purple"])
    c.checkpoint(200)
    c.gate(205, "Red")
    c.pillar(-4.5, 213, "Blue"); c.pillar(-1.5, 214, "Red"); c.pillar(1.5, 213, "Purple"); c.pillar(4.5, 214, "Green")
    c.wall(223, ["Purple", "Blue", "Green", "Red"])
    c.gate(231, "Purple")
    c.wall(238, ["Red", "Green", "Purple", "Blue"])
    c.bar(246, "Green", -EDGE, 0.5)
    c.coin_line(248, 3.5, 5)
    c.wall(257, ["Blue", "Purple", "Red", "Green"])
    c.gate(265, "Blue")
    c.wall(272, ["Green", "Red", "Blue", "Purple"])
    c.block(-3.5, 280, "Red"); c.block(0, 281, "Blue"); c.block(3.5, 280, "Green")
    c.wall(290, ["Purple", "Blue", "Red", "Green"])
    c.coin_ring(298, 0)
    return c.build(306)


def summary(courses):
    lines = ["level  length  rows  motors  gates  narrowest"]
    for number, c in enumerate(courses, 1):
        lines.append("%5d  %6d  %4d  %6d  %5d  %9.2f" % (number, c.finish_z, c.rows(), c.motors, len(c.gates),
                                                        c.min_width))
    lines.append("total length %d" % sum(c.finish_z for c in courses))
    return "\n".join(lines)


def main():
    write_prefabs()
    hand_made = [level1, level2, level3, level4, level5, level6, level7, level8, level9, level10]
    courses = [make() for make in hand_made]
    courses += [generated_levels.level(n) for n in range(len(hand_made) + 1, generated_levels.LAST + 1)]
    for number, c in enumerate(courses, 1):
        write(CONTENT / 'levels' / 'LevelPrefabs' / ('Level %d.json' % number), c.template)
    if "--summary" in sys.argv[1:]:
        print(summary(courses))
    print("levels ok")


if __name__ == "__main__":
    main()
