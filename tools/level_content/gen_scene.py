"""Writes the level scene content/scenes/Game.json: controller, UI, ball, camera, audio, shop.

The game only loads the files; run this again after a change and commit its output. Same output on every run."""
import copy

from common import *
from daily_rewards import daily_rewards, daily_rewards_panel, with_reward_dot
from game_services_ui import game_services
from jsonfmt import write
from notifications import notify_button
from overlays import house_ads, popup_overlay
from social_ui import social_login
from ui import *

# ---- the canvas ----
game_panel = obj("GamePanel", comps=[FULL], children=[
    obj("Progress", comps=[at((0.5, 1), (0, -80), (440, 26)), image((0.14, 0.17, 0.3, 1), "Button", raycast=False),
                           {"type": "Slider", "interactable": False, "fillRect": "Canvas/GamePanel/Progress/Fill",
                            "minValue": 0, "maxValue": 1, "value": 0}],
        children=[obj("Fill", comps=[rect((0, 0), (0, 1)), image((0.3, 0.85, 1, 1), "Button", raycast=False)])]),
    obj("CurrentLevel", comps=[at((0.5, 1), (-272, -80), (84, 84)), image((0.22, 0.52, 1, 1), "Round", raycast=False)],
        children=[label("Number", "1", 40)]),
    obj("NextLevel", comps=[at((0.5, 1), (272, -80), (84, 84)), image((0.3, 0.33, 0.48, 1), "Round", raycast=False)],
        children=[label("Number", "2", 40)]),
    label("Score", "0", 64, at((0.5, 1), (0, -165), (400, 80))),
    obj("Coins", comps=[at((1, 1), (-30, -180), (230, 64), pivot=(1, 0.5))], children=[
        obj("Icon", comps=[at((1, 0.5), (0, 0), (58, 58), pivot=(1, 0.5)), image((1, 1, 1, 1), "Coin", raycast=False)]),
        label("Amount", "0", 48, rect((0, 0), (1, 1), (-70, 0), (-70, 0)), align="MiddleRight"),
    ]),
    button("GhostButton", at((0, 1), (90, -180), (130, 60)), (1, 1, 1, 1), "GHOST", 28, active=False,
           on_click=[call("Player", "Player", "SetGhostMode")], caption_color=(0.1, 0.1, 0.2, 1)),
])

pre_game_panel = obj("PreGamePanel", comps=[FULL], children=[
    # A dark plate under the title, so that the course and its coins do not run through the letters.
    obj("Plate", comps=[at((0.5, 0.5), (0, 295), (740, 230)), image((0.04, 0.05, 0.11, 0.78), "Panel", raycast=False)]),
    label("Title", "ZENTROVA", 110, at((0.5, 0.5), (0, 330), (780, 130)), color=GOLD),
    label("Tagline", "Pass your colour. Dodge the rest.", 36, at((0.5, 0.5), (0, 245), (780, 56)),
          color=(1, 1, 1, 0.85)),
    button("Play", at((0.5, 0), (0, 300), (460, 150)), (0.2, 0.78, 0.38, 1), "PLAY", 80,
           on_click=[call(GM, "GameManager", "StartGame")]),
    # The font has no arrow glyphs, so the keys are named in words.
    label("Hint", "Steer: drag, arrow keys or A/D", 34, at((0.5, 0), (0, 180), (700, 60)), color=(1, 1, 1, 0.75)),
    gm_button("Settings", at((0.5, 0), (-250, 480), (230, 90)), (0.18, 0.22, 0.38, 1), "SETTINGS", "OpenSettings", 32),
    gm_button("Shop", at((0.5, 0), (0, 480), (230, 90)), GOLD, "SHOP", "OpenPlayerShop", 36,
              caption_color=(0.2, 0.12, 0.02, 1)),
    with_reward_dot(gm_button("DailyRewards", at((0.5, 0), (250, 480), (230, 90)), (0.25, 0.5, 1, 1), "REWARDS",
                              "OpenDailyRewards", 32)),
    # Coins for a video, beside the rest of the start screen's offers.
    button("FreeCoins", at((0.5, 0), (0, 600), (460, 90)), (0.55, 0.35, 0.95, 1),
           on_click=[call(GM, "GameManager", "ShowCoinReward")], children=[
        obj("Icon", comps=[at((0, 0.5), (50, 0), (56, 56)), image((1, 1, 1, 1), "Coin", raycast=False)]),
        label("Label", "FREE COINS: VIDEO", 32, rect((0, 0), (1, 1), (35, 0), (-90, 0)))]),
])

try_to_lose_panel = panel("TryToLosePanel", color=(0.03, 0.03, 0.08, 0.8), children=[
    # Below the HUD's score, which stays in view over the panel.
    label("Stage", "Stage 1", 72, at((0.5, 0.5), (0, 450), (700, 100)), color=GOLD),
    label("Score", "Score: 0", 44, at((0.5, 0.5), (0, 370), (700, 60))),
    obj("Coins", comps=[at((0.5, 0.5), (0, 305), (300, 64))], children=[
        obj("Icon", comps=[at((0.5, 0.5), (-50, 0), (54, 54)), image((1, 1, 1, 1), "Coin", raycast=False)]),
        label("Amount", "0", 44, at((0.5, 0.5), (40, 0), (120, 64)), align="MiddleLeft"),
    ]),
    label("Question", "CONTINUE?", 56, at((0.5, 0.5), (0, 180), (700, 80))),
    obj("Countdown", comps=[at((0.5, 0.5), (0, 0), (260, 260)), image((1, 1, 1, 0.14), "Round", raycast=False)],
        children=[label("Digits", "9", 170)]),
    button("ContinueCoins", at((0.5, 0.5), (0, -220), (480, 124)), GOLD,
           on_click=[call(GM, "GameManager", "SecondChance")], children=[
        label("Label", "CONTINUE", 48, rect((0, 0), (1, 1), (-60, 0), (-120, 0)), color=(0.2, 0.12, 0.02, 1)),
        obj("Icon", comps=[at((1, 0.5), (-120, 0), (56, 56)), image((1, 1, 1, 1), "Coin", raycast=False)]),
        label("Price", "50", 46, at((1, 0.5), (-50, 0), (90, 70)), color=(0.2, 0.12, 0.02, 1), align="MiddleLeft"),
    ]),
    button("ContinueVideo", at((0.5, 0.5), (0, -365), (480, 110)), (0.25, 0.5, 1, 1), "WATCH VIDEO", 44,
           on_click=[call(GM, "GameManager", "ContinueWithAd")]),
    obj("NoThanks", active=False, comps=[at((0.5, 0.5), (0, -485), (340, 80)), text("No thanks", 40, (1, 1, 1, 1)),
                                         {"type": "Button", "onClick": [call(GM, "GameManager", "NoThanksClick")]}]),
])
# The give-up text is itself the control: it must catch the click.
try_to_lose_panel["children"][-1]["components"][1]["raycastTarget"] = True

win_panel = panel("WinPanel", color=(0.03, 0.05, 0.1, 0.6), children=[
    label("Title", "LEVEL COMPLETE!", 80, at((0.5, 0.5), (0, 200), (780, 120)), color=GOLD),
    label("Subtitle", "Get ready for the next stage", 38, at((0.5, 0.5), (0, 110), (780, 60))),
])

def row_button(name, y, caption, sprite_name=None, children=()):
    kids = list(children)
    if sprite_name:
        kids.insert(0, obj("Icon", comps=[at((0, 0.5), (50, 0), (64, 64)), image((1, 1, 1, 1), sprite_name)]))
    return button(name, at((0.5, 1), (0, y), (520, 96)), (0.18, 0.22, 0.38, 1), children=kids + [
        label("Caption", caption, 36, rect((0, 0), (1, 1), (40, 0), (-80, 0)))])

def toggle(name, x, sprite_name, caption, on_click):
    """A round switch with its name under it."""
    return obj(name, comps=[at((0.5, 1), (x, -470), (110, 110)), image((1, 1, 1, 1), sprite_name),
                            {"type": "Button", "onClick": on_click}],
               children=[label("Name", caption, 28, at((0.5, 0), (0, -30), (170, 40)), color=(1, 1, 1, 0.8))])

def login_row(name, y, color, service, operation):
    return obj(name, comps=[at((0.5, 1), (0, y), (560, 96)), image(color, "Button"),
                            {"type": "Button", "onClick": [call(GM, "GameManager", operation)]}], children=[
        label("Service", service, 30, rect((0, 0), (0.5, 1), (30, 0), (-30, 0)), color=(1, 1, 1, 0.8),
              align="MiddleLeft"),
        label("Caption", "Login", 36, rect((0.5, 0), (1, 1)))])

settings_panel = panel("SettingsPanel", [
    label("Title", "SETTINGS", 64, at((0.5, 1), (0, -170), (560, 100)), color=(1, 0.85, 0.3, 1)),
    close_button("CloseSettings"),
    # A guest's picture, until the social login's goes over it; the caption then says the player's name.
    obj("ProfileSlot", comps=[at((0.5, 1), (0, -300), (110, 110))], children=[
        obj("GuestPicture", comps=[FULL, image((1, 1, 1, 1), "Profile", raycast=False)]),
        # Drawn clear while it has no picture, not as a blank white square; the social login shows it.
        obj("Profile", comps=[FULL, image((1, 1, 1, 0), raycast=False)]),
        label("Caption", "Guest", 26, at((0.5, 0), (0, -20), (200, 34)), color=(1, 1, 1, 0.7))]),
    toggle("Sound", -270, "SoundOn", "Sound", [call("Audio/AudioManager", "AudioManager", "ToggleSound")]),
    toggle("Music", -90, "MusicOn", "Music", [call("Audio/AudioManager", "AudioManager", "ToggleMusic")]),
    obj("Bloom", comps=[at((0.5, 1), (90, -470), (110, 110)), image((0.55, 0.35, 0.95, 1), "Round"),
                        {"type": "Button", "onClick": [call(GM, "GameManager", "TurnOnOFFBloom")]}],
        children=[label("Glow", "GLOW", 26),
                  label("Name", "Bloom", 28, at((0.5, 0), (0, -30), (170, 40)), color=(1, 1, 1, 0.8))]),
    # A shape on every coloured thing, for players who cannot tell the colours apart.
    obj("Symbols", comps=[at((0.5, 1), (270, -470), (110, 110)), image((0.18, 0.22, 0.38, 1), "Round"),
                          {"type": "Button", "onClick": [call("Main Camera", "ColourSymbolsSwitch",
                                                              "ToggleColourSymbols")]}],
        children=[obj("Icon", comps=[at((0.5, 0.5), (0, 0), (70, 70)), image((1, 1, 1, 1), "Symbols", raycast=False)]),
                  label("Name", "Symbols OFF", 28, at((0.5, 0), (0, -30), (170, 40)), color=(1, 1, 1, 0.8))]),
    obj("Vibration", comps=[at((0.5, 1), (0, -640), (560, 96)), image((0.18, 0.22, 0.38, 1), "Button"),
                            {"type": "Button", "onClick": [call(GM, "GameManager", "ToggleVibration")]}], children=[
        obj("Icon", comps=[at((0, 0.5), (50, 0), (64, 64)), image((1, 1, 1, 1), "VibrateOn", raycast=False)]),
        label("Caption", "Vibration ON", 36, rect((0, 0), (1, 1), (40, 0), (-80, 0)))]),
    login_row("Facebook", -760, (0.23, 0.35, 0.6, 1), "Facebook", "LoginToFB"),
    login_row("GooglePlay", -880, (0.2, 0.6, 0.35, 1), "Play Games", "GoogleLogin"),
    gm_button("Achievements", at((0.5, 1), (-145, -1000), (270, 90)), (0.18, 0.22, 0.38, 1), "Achievements",
              "GoogleAchievements", 30),
    gm_button("Leaderboard", at((0.5, 1), (145, -1000), (270, 90)), (0.18, 0.22, 0.38, 1), "Leaderboard",
              "GoogleLeaderboard", 30),
    button("TrackStyle", at((0.5, 1), (-55, -1120), (450, 90)), (0.3, 0.22, 0.5, 1), "Change track look", 32,
           on_click=[call("TrackStyle", "MaterialChange", "ChangeTexture")]),
    gm_button("Home", at((0.5, 1), (-185, -1230), (190, 90)), (0.18, 0.22, 0.38, 1), "Home", "LoadHomeScene", 32),
    # The level jump: type a level from 1 to 100 and press Go; the level scene reloads on it.
    obj("LevelJump", comps=[at((0.5, 1), (70, -1230), (200, 90)), image((0.1, 0.12, 0.22, 1), "Button"),
                            {"type": "InputField", "contentType": "IntegerNumber", "characterLimit": 3,
                             "textComponent": "Canvas/SettingsPanel/LevelJump/Text",
                             "placeholder": "Canvas/SettingsPanel/LevelJump/Placeholder"},
                            {"type": "TestingScript", "levelText": "Canvas/SettingsPanel/LevelJump/Text"}],
        children=[label("Text", "", 36), label("Placeholder", "Level", 32, color=(1, 1, 1, 0.35))]),
    button("Go", at((0.5, 1), (230, -1230), (100, 90)), (0.2, 0.75, 0.4, 1), "Go", 34,
           on_click=[call("Canvas/SettingsPanel/LevelJump", "TestingScript", "LevelClick")]),
    notify_button,
    label("Version", "VersionID : ", 26, at((0.5, 0), (0, 90), (700, 40)), color=(1, 1, 1, 0.6)),
    label("ParseID", "", 22, at((0.5, 0), (0, 50), (700, 36)), color=(1, 1, 1, 0.45)),
], color=(0.04, 0.05, 0.11, 0.96))
settings_panel["components"].append(tween("bringToDown", distance=80))

SKIN_PRICES = [0, 100, 200, 300, 400, 500]
SKIN_ABILITIES = ["None", "Speed", "coinMultiplier", "scoreMultiplier", "armor", "coinMagnet"]
# One line on each shop cell: what the skin's ability does for the ball.
ABILITY_TEXTS = {"None": "No ability", "Speed": "Faster ball", "coinMultiplier": "Double coins",
                 "scoreMultiplier": "Double score", "armor": "One free hit", "coinMagnet": "Coin magnet"}

def skin_button(i):
    looks = [  # child 0: price tag (buy), 1: current-skin marker, 2: owned (select)
        obj("Price", comps=[rect((0, 0), (1, 0), (0, 30), (-20, 50)), image(GOLD, "Button"),
                            {"type": "Button", "onClick": [call("SkinsChanger", "SkinsChanger", "SkinSelect", i)]}],
            children=[
            obj("Icon", comps=[at((0, 0.5), (30, 0), (36, 36)), image((1, 1, 1, 1), "Coin", raycast=False)]),
            label("Amount", str(SKIN_PRICES[i]), 30, rect((0, 0), (1, 1), (20, 0), (-40, 0)),
                  color=(0.2, 0.12, 0.02, 1))]),
        obj("Current", active=False, comps=[rect((0, 0), (1, 0), (0, 30), (-20, 50)),
                                            image((0.2, 0.78, 0.38, 1), "Button", raycast=False)],
            children=[label("Label", "IN USE", 28)]),
        obj("Owned", active=False, comps=[rect((0, 0), (1, 0), (0, 30), (-20, 50)),
                                          image((0.25, 0.5, 1, 1), "Button"),
                                          {"type": "Button", "onClick": [call("SkinsChanger", "SkinsChanger",
                                                                              "CurrentSkinSelect", i)]}],
            children=[label("Label", "SELECT", 28)]),
    ]
    picture = obj("Picture", comps=[rect((0, 0), (1, 1), (0, 10), (-40, -110)), image((1, 1, 1, 1), "Skin%d" % i,
                                                                                  raycast=False, preserveAspect=True)])
    ability = label("Ability", ABILITY_TEXTS[SKIN_ABILITIES[i]], 24, at((0.5, 1), (0, -24), (210, 36)),
                    color=(1, 1, 1, 0.85))
    return obj("Skin %d" % i, comps=[rect((0, 0), (0, 0)), image((0.14, 0.17, 0.3, 1), "Panel", raycast=False)],
               children=looks + [picture, ability])

player_shop = placeholder("PlayerShop", "SHOP", [
    close_button("ClosePlayerSHop"),
    obj("Coins", comps=[at((0.5, 1), (0, -350), (300, 70))], children=[
        obj("Icon", comps=[at((0.5, 0.5), (-60, 0), (60, 60)), image((1, 1, 1, 1), "Coin", raycast=False)]),
        label("Amount", "0", 48, at((0.5, 0.5), (50, 0), (140, 70)), align="MiddleLeft")]),
    obj("Grid", comps=[at((0.5, 0.5), (0, -60), (720, 500)),
                       {"type": "GridLayoutGroup", "cellSize": [220, 240], "spacing": [20, 20], "constraintCount": 3}],
        children=[skin_button(i) for i in range(6)]),
], note="Skins bring abilities")
# The shop opens over the start screen: it must keep clicks off the Play control below it.
player_shop["components"][1]["raycastTarget"] = True
player_shop["components"][1]["color"] = [0.04, 0.05, 0.11, 0.97]  # the start screen must not show through
player_shop["components"].append(tween("bringToTop", distance=80))

# Where the prompts pop up too: clear of the start screen's title and of its controls.
reward_panel = panel("RewardPanel", placement=at((0.5, 0.5), (0, 75), (420, 200)), color=(0.08, 0.1, 0.2, 0.95),
                     children=[label("Title", "REWARD", 40, at((0.5, 1), (0, -45), (400, 60)), color=GOLD),
                               obj("Icon", comps=[at((0.5, 0.5), (-80, -25), (64, 64)),
                                                  image((1, 1, 1, 1), "Coin", raycast=False)]),
                               label("Amount", "+50", 56, at((0.5, 0.5), (60, -25), (180, 80)), align="MiddleLeft")])

# The debug summary of the remote values the services' start-up applied: kept hidden from players.
remote_info = label("RemoteInfo", "", 22, at((0, 1), (20, -20), (400, 260), pivot=(0, 1)), align="UpperLeft",
                    active=False)

canvas = obj("Canvas", comps=[{"type": "Canvas"},
                              CANVAS_SCALER],
             children=[
    game_panel, pre_game_panel, try_to_lose_panel, win_panel,
    settings_panel, daily_rewards_panel, player_shop,
    prompt("QuitPanel", "QUIT?", "Leave the game for now?", [
        answer("Yes", -140, (0.85, 0.25, 0.3, 1), "QUIT", "QuitGame"),
        answer("No", 140, (0.2, 0.78, 0.38, 1), "STAY", "CloseQuitPanel")]),
    prompt("RateUsPanel", "ENJOYING IT?", "Tell us with a rating", [
        answer("Rate", -140, GOLD, "RATE", "RateUsClicked"),
        answer("Later", 140, (0.3, 0.33, 0.48, 1), "LATER", "CloseRateUs")]),
    prompt("CommingSoonPanel", "MORE SOON", "New stages are on their way", [
        answer("Ok", 0, (0.2, 0.78, 0.38, 1), "OK", "CloseCommingSoon")]),
    reward_panel,
    obj("Banner", active=False, comps=[rect((0, 0), (1, 0), (0, 55), (0, 110)), image((0, 0, 0, 0.55), raycast=False),
                                       {"type": "CheckInternet", "onlyInternet": False}],
        children=[label("Caption", "banner ad space", 28, color=(1, 1, 1, 0.4))]),
    obj("RedPanel", active=False, comps=[FULL, image((1, 0.1, 0.12, 0.35), raycast=False)]),
    obj("BlackPanel", active=False, comps=[FULL, image((0, 0, 0, 1))]),
    remote_info,
    house_ads,
    game_services,
    social_login,
    popup_overlay,
])

UI = {
    "slider": "Canvas/GamePanel/Progress",
    "preGamePanel": "Canvas/PreGamePanel",
    "gamePanel": "Canvas/GamePanel",
    "tryToLosePanel": "Canvas/TryToLosePanel",
    "winPanel": "Canvas/WinPanel",
    "settingsPanel": "Canvas/SettingsPanel",
    "dailyRewardsPanel": "Canvas/DailyRewardsPanel",
    "playerShop": "Canvas/PlayerShop",
    "noThanksText": "Canvas/TryToLosePanel/NoThanks",
    "RedPanel": "Canvas/RedPanel",
    "QuitPanel": "Canvas/QuitPanel",
    "BlackPanel": "Canvas/BlackPanel",
    "rateUsPanel": "Canvas/RateUsPanel",
    "CommingSoonPanel": "Canvas/CommingSoonPanel",
    "rewardPanel": "Canvas/RewardPanel",
    "currentLevel": "Canvas/GamePanel/CurrentLevel/Number",
    "nextLevel": "Canvas/GamePanel/NextLevel/Number",
    "scoreText": "Canvas/GamePanel/Score",
    "coinText": "Canvas/GamePanel/Coins/Amount",
    "loseCountDownText": "Canvas/TryToLosePanel/Countdown/Digits",
    "coinsToPlayText": "Canvas/TryToLosePanel/ContinueCoins/Price",
    "shopCoinsText": "Canvas/DailyRewardsPanel/Coins/Amount",
    "playerShopPlayerCoinsText": "Canvas/PlayerShop/Coins/Amount",
    "currentLevelLoseText": "Canvas/TryToLosePanel/Stage",
    "scoreLoseText": "Canvas/TryToLosePanel/Score",
    "coinsLoseText": "Canvas/TryToLosePanel/Coins/Amount",
    "versionID": "Canvas/SettingsPanel/Version",
    "parseID": "Canvas/SettingsPanel/ParseID",
    "rewardText": "Canvas/RewardPanel/Amount",
    "fbText": "Canvas/SettingsPanel/Facebook/Caption",
    "googlePlayText": "Canvas/SettingsPanel/GooglePlay/Caption",
    "vibrationText": "Canvas/SettingsPanel/Vibration/Caption",
    "gLoginImage": "Canvas/SettingsPanel/GooglePlay",
    "fbLoginImage": "Canvas/SettingsPanel/Facebook",
    "googlePlayServiceIcons": ["Canvas/SettingsPanel/Achievements", "Canvas/SettingsPanel/Leaderboard"],
    # A button that offers the login shows the service's colour; one that offers the logout is grey.
    "fLogOutColor": [0.42, 0.44, 0.5, 1], "gLogOutColor": [0.42, 0.44, 0.5, 1],
    "fLogInColor": [0.23, 0.35, 0.6, 1], "gLogInColor": [0.2, 0.6, 0.35, 1],
}

SKIN_MESHES = ["Sphere", "Cube", "Coin", "Cylinder", "Sphere", "Cube"]
POWER_UPS = ["FX/PlainFX", "FX/SpeedFX", "FX/CoinFX", "FX/ScoreFX", "FX/BarrierFX", "FX/MagnetFX"]

game_manager = obj("GameManager", comps=[{
    "type": "GameManager",
    "UI": UI,
    "isInfinit": False,
    "lastCheckPosition": [0, BALL_Y, 0],
    "skinsChanger": "SkinsChanger",
    "neonParticles": "Player/NeonParticles",
    "BloomEffect": "Main Camera",
    "coinsToPlay": 50,
    "watchAdCoins": 50,
    "playerSkins": [{"coins": SKIN_PRICES[i], "playerMat": "materials/Blue", "matSprite": "sprites/Skin%d" % i,
                     "playerSkinMesh": "meshes/" + SKIN_MESHES[i], "playerAbility": SKIN_ABILITIES[i]}
                    for i in range(6)],
    "greenColor": "materials/Green",
    "blueColor": "materials/Blue",
    "levelSpawner": "LevelSpawner",
    "trackMatTextures": ["textures/Track1", "textures/Track2", "textures/Track3"],
    "trackMat": "materials/Track",
    "player": "Player",
    "movingCamera": "Main Camera",
    "canvas": "Canvas",
    "powerUps": POWER_UPS,
    "powerUpParent": "Player/PowerUp",
    "profilePic": "Canvas/SettingsPanel/ProfileSlot/Profile",
    "vibrateImage": "Canvas/SettingsPanel/Vibration/Icon",
    "vibrateButton": "Canvas/SettingsPanel/Vibration",
    "vibratebuttonStartColor": [0.18, 0.22, 0.38, 1],
    "vibrateOn": "sprites/VibrateOn",
    "vibrateOff": "sprites/VibrateOff",
    "isVibrating": True,
    "maxLevel": 100,
    "bannerImage": "Canvas/Banner",
}, {"type": "Achievements"}])

configure = obj("Configure", comps=[{"type": "Configure", "playerDat": {"score": 0, "coins": 50}}])

audio_manager_component = {
    "type": "AudioManager",
    "bgSound": "Audio/Music",
    "clickSound": "Audio/Effects",
    "backroundscore": "audio/music",
    "clickClip": "audio/click",
    "collectCoin": "audio/coin",
    "obstacleHit": "audio/hit",
    "passThroughSound": "audio/passthrough",
    "winSound": "audio/win",
    "colorswitchsound": "audio/colorswitch",
    "dailyRewardsound": "audio/dailyreward",
    "soundButton": "Canvas/SettingsPanel/Sound",
    "musicButton": "Canvas/SettingsPanel/Music",
    "settingsCanvas": "Canvas/SettingsPanel",
    "soundOn": "sprites/SoundOn", "soundOff": "sprites/SoundOff",
    "musicOn": "sprites/MusicOn", "musicOff": "sprites/MusicOff",
}
# The sources come before the manager, so that they are live when the manager wakes and plays them.
audio = obj("Audio", children=[
    obj("Music", comps=[{"type": "AudioSource", "clip": "audio/music", "volume": 0.5, "loop": True,
                         "playOnAwake": False}]),
    obj("Effects", comps=[{"type": "AudioSource", "volume": 1, "playOnAwake": False}]),
    obj("AudioManager", comps=[audio_manager_component]),
])

skins_changer = obj("SkinsChanger", comps=[{
    "type": "SkinsChanger",
    "playerMatImages": ["Canvas/PlayerShop/Grid/Skin %d/Picture" % i for i in range(6)],
    "playerCoinText": ["Canvas/PlayerShop/Grid/Skin %d/Price/Amount" % i for i in range(6)],
    "buttonParent": ["Canvas/PlayerShop/Grid/Skin %d" % i for i in range(6)],
}])

# The camera rides high behind the ball and looks steeply down the course, so that the whole width
# of the track fits a portrait screen and the ball stays in view down to the camera line.
CAMERA_POS = [0, 15, -6]
camera = obj("Main Camera", tag="MainCamera", pos=CAMERA_POS, rot=[56, 0, 0], comps=[
    {"type": "Camera", "fieldOfView": 90, "farClipPlane": 400, "backgroundColor": [0.04, 0.05, 0.11, 1]},
    {"type": "Bloom", "intensity": 1.0, "threshold": 0.8},
    {"type": "CameraMovement", "speed": 6},
    {"type": "MaterialSymbols"},
    {"type": "ColourSymbolsSwitch", "symbols": "Main Camera", "caption": "Canvas/SettingsPanel/Symbols/Name"},
], children=[obj("Viewpoint", pos=[0, 0, 5])])

trail = obj("Trail", children=[
    obj("Sparks", comps=[particles("BlueTrail", startSize=0.4, startSpeed=0.3, lifetime=0.7, emissionRate=70,
                                   burstCount=0, loop=True)]),
])

player = obj("Player", tag="Player", layer=IGNORE, pos=[0, BALL_Y, 0], comps=[
    {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
    sphere_collider(0.5),
    {"type": "Player",
     "recoveryPos": "RecoveryPoint",
     "speed": 8,
     "ghostButton": "Canvas/GamePanel/GhostButton",
     "playerBall": "Player/Ball",
     "playerSkin": "Player/Ball",
     "collectingMaterial": "materials/Collecting",
     "coinParticle": "Player/CoinParticles",
     "TrailObject": "Player/Trail",
     "trailmaterials": ["materials/BlueTrail", "materials/GreenTrail", "materials/RedTrail", "materials/PurpleTrail"],
     "m1": "materials/Blue", "m2": "materials/Green", "m3": "materials/Red", "m4": "materials/Purple",
     "trailParticle": "Player/Trail/Sparks"},
], children=[
    # Turned so that its own z axis runs across the course: the spin about it looks like rolling.
    obj("Ball", layer=IGNORE, rot=[0, 90, 0], comps=mesh("Sphere", "Blue")),
    trail,
    obj("CoinParticles", comps=[particles("Gold", startSize=0.2, startSpeed=3, lifetime=0.5, burstCount=16,
                                          playOnAwake=False)]),
    obj("NeonParticles", comps=[particles("Blue", startSize=0.3, startSpeed=5, lifetime=0.7, burstCount=40,
                                          gravity=4, playOnAwake=False)]),
    obj("PowerUp"),
])

objects = [
    configure,
    obj("AdController", comps=[{"type": "GoogleMediationController"}]),
    obj("GameAnalytics", comps=[{"type": "GameAnalytics", "info": "Canvas/RemoteInfo"}]),
    obj("FacebookLogin", comps=[{"type": "FacebookLogin"}, {"type": "ParseInit"}]),
    obj("GooglePlayManager", comps=[{"type": "GooglePlayManager"}]),
    # Also here, for a start straight into a level and a day that turns during play: it wakes
    # before the start screen reads "CanShowRateUs".
    obj("DailyMission", comps=[{"type": "DailyMissionScript"}]),
    game_manager,
    audio,
    skins_changer,
    daily_rewards,
    obj("TrackStyle", comps=[{"type": "MaterialChange", "newMaterial": "materials/Track",
                              "testTextures": ["textures/Track1", "textures/Track2", "textures/Track3"]}]),
    camera,
    player,
    obj("RecoveryPoint", pos=[0, BALL_Y, 0]),
    obj("LevelSpawner"),
    # What the steering ray lands on: a wide invisible floor level with the track's surface, so that
    # the finger steers the same over gaps in the track and beside it.
    obj("SteeringPlane", tag="Path", pos=[0, TRACK_TOP - 0.05, 950],
        comps=[box(trigger=False, size=[200, 0.1, 2000])]),
    canvas,
]
write(CONTENT / 'scenes' / 'Game.json', {"objects": objects})

# The endless-mode variant: the controller starts switched off with isInfinit set, and the level
# generator object, first in the scene so it starts first, switches it on once the level is prepared.
endless_manager = copy.deepcopy(game_manager)
endless_manager["active"] = False
endless_manager["components"][0]["isInfinit"] = True
endless = [obj("LevelGenerator", comps=[
    {"type": "LevelGenerator", "middleMaterial": "materials/Track"},
    {"type": "InfinityLevel", "gameManager": "GameManager"}])]
endless += [endless_manager if o is game_manager else o for o in objects]
write(CONTENT / 'scenes' / 'Endless.json', {"objects": endless})
print("scene ok")
