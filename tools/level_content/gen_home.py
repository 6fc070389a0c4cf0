"""Writes the home scene content/scenes/LevelLoader.json: the fly-in of the display ball and the camera
rig, the Play control shown when it ends, the home music and click, and the loading cover.

The game only loads the files; run this again after a change and commit its output. Same output on every run."""
from common import *
from jsonfmt import write
from ui import *

HOME = "LevelLoader"

# ---- the fly-in: four way-points a chain, both chains on the same timing, so they arrive together ----
MOVE_SPEED = 1.6  # segments per second: the fly-in takes 4 / 1.6 = 2.5 s
BALL_START = [0, BALL_Y, 30]
BALL_PATH = [[-6, BALL_Y, 18], [5, BALL_Y, 10], [-3, BALL_Y, 4], [0, BALL_Y, 0]]
RIG_START = [16, 14, -16]
RIG_PATH = [[12, 10, -14], [8, 7, -11], [4, 5, -8.5], [0, 4, -7]]
LOOK_AT = [0, 1.2, 0]

def chain(name, points):
    return obj(name, children=[obj("Node %d" % i, pos=p) for i, p in enumerate(points)])

camera_rig = obj("CameraRig", pos=RIG_START, children=[
    obj("Main Camera", tag="MainCamera", comps=[
        {"type": "Camera", "fieldOfView": 60, "farClipPlane": 300, "backgroundColor": [0.04, 0.05, 0.11, 1]},
        {"type": "Bloom", "intensity": 1.0, "threshold": 0.8}]),
])

ball = obj("DisplayBall", pos=BALL_START, comps=mesh("Sphere", "Blue"))

# The ball comes to rest on a small stage ringed by gates of the other colours.
stage = obj("Stage", children=[
    obj("Floor", pos=[0, TRACK_TOP - 0.25, -1], scale=[6, 0.5, 12], comps=mesh("Cube", "Track")),
    obj("Runway", pos=[0, TRACK_TOP - 0.3, 18], scale=[4, 0.4, 26], comps=mesh("Cube", "Track")),
    obj("Ring Green", pos=[-2.4, 1.5, 2.5], rot=[0, 35, 0], scale=[1.1, 1.1, 1.1], comps=mesh("Coin", "Green")),
    obj("Ring Red", pos=[2.4, 1.5, 2.5], rot=[0, -35, 0], scale=[1.1, 1.1, 1.1], comps=mesh("Coin", "Red")),
    obj("Ring Purple", pos=[0, 2.2, 6], scale=[1.3, 1.3, 1.3], comps=mesh("Coin", "Purple")),
])

# Play hides exactly these two, in this order.
effects = obj("Effects", children=[
    obj("Sparkles", pos=[0, 1.5, 0], comps=[particles("Gold", startSize=0.25, startSpeed=1.6, lifetime=1.6,
                                                      emissionRate=24, burstCount=0, loop=True)]),
    obj("Glow", pos=[0, 0.8, 0], comps=[particles("Blue", startSize=0.35, startSpeed=0.8, lifetime=1.2,
                                                  emissionRate=30, burstCount=0, loop=True)]),
])

# The sources come before the controller, so that they are live when it wakes and starts the music.
audio = obj("Audio", children=[
    obj("Music", comps=[{"type": "AudioSource", "clip": "audio/music", "volume": 0.5, "loop": True,
                         "playOnAwake": False}]),
    obj("Click", comps=[{"type": "AudioSource", "clip": "audio/click", "volume": 1, "playOnAwake": False}]),
])

# Clear of the level scene's own Play, lower down: a second tap during the load starts no run.
play = obj("Play", comps=[at((0.5, 0), (0, 480), (460, 150)), image((0.2, 0.78, 0.38, 1), "Button"),
                          {"type": "Button", "onClick": [{"target": HOME, "component": "LevelLoader",
                                                          "operation": "PlayButton"}]}],
           children=[label("Label", "PLAY", 80)])

# The cover of the level scene's load; its picture is picked when the cover shows.
black_panel = obj("BlackPanel", active=False, comps=[FULL, image((0, 0, 0, 1))], children=[
    obj("Loading", comps=[at((0.5, 0.5), (0, 60), (260, 260)),
                          image((1, 1, 1, 1), "Skin0", raycast=False, preserveAspect=True),
                          {"type": "RandomLoading", "ballImages": ["sprites/Skin%d" % i for i in range(6)]}]),
    label("Caption", "Loading...", 44, at((0.5, 0.5), (0, -130), (600, 70)), color=(1, 1, 1, 0.8)),
])

canvas = obj("Canvas", comps=[{"type": "Canvas"},
                              CANVAS_SCALER],
             children=[
    label("Title", "ZENTROVA", 110, at((0.5, 1), (0, -190), (780, 130)), color=GOLD),
    label("Tagline", "Pass your colour. Dodge the rest.", 36, at((0.5, 1), (0, -275), (780, 56)),
          color=(1, 1, 1, 0.85)),
    play,
    black_panel,
])

level_loader = obj(HOME, comps=[{
    "type": "LevelLoader",
    "blackPanel": "Canvas/BlackPanel",
    "bg": "Audio/Music",
    "clicksound": "Audio/Click",
    "particle": ["Effects/Sparkles", "Effects/Glow"],
}])

mover = obj("MainPageMover", comps=[{
    "type": "MaonPageMover",
    "pathNode": ["BallPath/Node %d" % i for i in range(len(BALL_PATH))],
    "player": "DisplayBall",
    "moveSpeed": MOVE_SPEED,
    "cameraNodes": ["CameraPath/Node %d" % i for i in range(len(RIG_PATH))],
    "cameraDummy": "CameraRig",
    "finalLookAt": "LookAt",
    "playButton": "Canvas/Play",
}])

objects = [
    audio,
    level_loader,
    # The game starts here, so a start on a later day is seen here first.
    obj("DailyMission", comps=[{"type": "DailyMissionScript"}]),
    camera_rig,
    ball,
    stage,
    effects,
    chain("BallPath", BALL_PATH),
    chain("CameraPath", RIG_PATH),
    obj("LookAt", pos=LOOK_AT),
    canvas,
    mover,
]
write(CONTENT / 'scenes' / 'LevelLoader.json', {"objects": objects})
print("home scene ok")
