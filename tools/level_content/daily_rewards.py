"""The level scene's daily-rewards screen, the shared reward logic, the dot on the start screen's REWARDS
button and the template of a day's row (content/prefabs/UI/DailyRewardCell.json, written on import)."""
from jsonfmt import write
from ui import *

REWARDS = [10, 20, 30, 40, 60, 80, 150]  # coins of days 1 to 7
PANEL = "Canvas/DailyRewardsPanel"
CELL = "DailyRewardCell"
INTERFACE = "DailyRewardsInterface"
DARK_TEXT = (0.16, 0.1, 0.02, 1)

# One day's row: its picture, its caption, the coins it pays and the tick of a claimed day. The looks
# (available, claimed, locked) are its background sprites; while the day can be claimed it pulses.
write(CONTENT / 'prefabs' / 'UI' / (CELL + '.json'), obj(CELL, comps=[
    rect((0, 1), (0, 1)), image((1, 1, 1, 1), "RewardLocked", raycast=False),
    {"type": "DailyRewardUI", "txtDay": CELL + "/Day", "txtReward": CELL + "/Coins/Amount",
     "imgBackground": CELL, "CoinPanel": CELL + "/Coins", "Tick": CELL + "/Tick",
     "availablesprite": "sprites/RewardAvailable", "claimedsprite": "sprites/RewardClaimed",
     "lockedsprite": "sprites/RewardLocked", "rewardImage": CELL + "/Picture"},
    {"type": "Animator", "enabled": False, "clips": [
        {"parameter": "Claimable", "kind": "Scale", "to": [1.04, 1.04, 0], "duration": 0.6, "ease": "easeInOutSine",
         "loop": True}]},
], children=[
    obj("Picture", comps=[at((0, 0.5), (78, 0), (96, 96)), image((1, 1, 1, 1), "RewardDay1", raycast=False,
                                                                 preserveAspect=True)]),
    label("Day", " Day 1", 42, at((0, 0.5), (270, 0), (240, 70)), align="MiddleLeft"),
    obj("Coins", active=False, comps=[at((1, 0.5), (-200, 0), (190, 70))], children=[
        obj("Icon", comps=[at((0, 0.5), (28, 0), (50, 50)), image((1, 1, 1, 1), "Coin", raycast=False)]),
        label("Amount", "0", 42, rect((0, 0), (1, 1), (30, 0), (-60, 0)), align="MiddleLeft")]),
    obj("Tick", active=False, comps=[at((1, 0.5), (-58, 0), (64, 64)), image((1, 1, 1, 1), "Tick", raycast=False)]),
]))

# The shared reward logic; the dot it shows while a reward waits is on the start screen.
daily_rewards = obj("DailyRewards", comps=[{"type": "DailyRewards",
                                            "dotIndicator": "Canvas/PreGamePanel/DailyRewards/Dot",
                                            "rewards": REWARDS}])

def with_reward_dot(control):
    """The start screen's REWARDS button, with the dot that tells a reward is waiting."""
    control["children"].append(obj("Dot", active=False, comps=[at((1, 1), (-8, -8), (36, 36)),
                                                               image((1, 0.22, 0.26, 1), "Round", raycast=False)]))
    return control

def rewards_call(operation):
    return [call(PANEL, INTERFACE, operation)]

def test_control(name, x, caption, operation):
    return button(name, at((0.5, 0.5), (x, 0), (150, 52)), (0.5, 0.42, 0.2, 1), caption, 26,
                  on_click=rewards_call(operation))

# The pop-up of a claim: it blocks the screen until OK; the amount shows on the level's reward popup,
# which is drawn over the card for three seconds, between the card's texts and its picture.
reward_card = panel("RewardClaimed", [
    panel("Card", [
        label("Title", "REWARD CLAIMED!", 50, at((0.5, 1), (0, -60), (580, 70)), color=GOLD),
        label("Text", "", 30, at((0.5, 1), (0, -120), (580, 44)), color=(1, 1, 1, 0.8)),
        obj("Picture", comps=[at((0.5, 0.5), (0, -110), (130, 130)), image((1, 1, 1, 1), "RewardDay7", raycast=False,
                                                                         preserveAspect=True)]),
        button("Ok", at((0.5, 0), (0, 60), (240, 84)), (0.2, 0.78, 0.38, 1), "OK", 40,
               on_click=rewards_call("OnCloseRewardsClick")),
    ], active=True, placement=at((0.5, 0.5), (0, 0), (620, 640)), color=(0.08, 0.1, 0.2, 1)),
], color=(0, 0, 0, 0.7))

daily_rewards_panel = panel("DailyRewardsPanel", [
    label("Title", "DAILY REWARDS", 64, at((0.5, 1), (0, -110), (620, 90)), color=GOLD),
    close_button("CloseDailyRewards"),
    obj("Coins", comps=[at((0.5, 1), (0, -190), (300, 64))], children=[
        obj("Icon", comps=[at((0.5, 0.5), (-60, 0), (56, 56)), image((1, 1, 1, 1), "Coin", raycast=False)]),
        label("Amount", "0", 46, at((0.5, 0.5), (50, 0), (140, 64)), align="MiddleLeft")]),
    label("Note", "Come back every day: a missed day starts again at day 1", 26,
          at((0.5, 1), (0, -245), (760, 40)), color=(1, 1, 1, 0.6)),
    obj("Days", comps=[at((0.5, 1), (0, -720), (680, 898)),
                       {"type": "GridLayoutGroup", "cellSize": [680, 116], "spacing": [0, 14], "constraintCount": 1,
                        "childAlignment": "UpperCenter"}]),
    button("Claim", at((0.5, 1), (0, -1235), (460, 104)), (0.2, 0.78, 0.38, 1), "CLAIM", 56, active=False,
           on_click=rewards_call("OnClaimClick")),
    label("TimeDue", "", 40, at((0.5, 1), (0, -1235), (700, 70)), color=(1, 1, 1, 0.85), active=False),
    # For trying the cycle out: marked as test controls, small and apart at the bottom.
    obj("TestControls", comps=[at((0.5, 0), (0, 48), (700, 60)), image((0.3, 0.24, 0.08, 0.6), "Button",
                                                                   raycast=False)], children=[
        label("Label", "TEST", 26, at((0.5, 0.5), (-285, 0), (110, 52)), color=(1, 0.75, 0.3, 1)),
        test_control("Reset", -140, "Reset", "OnResetClick"),
        test_control("AddDay", 30, "+1 day", "OnAdvanceDayClick"),
        test_control("AddHour", 200, "+1 hour", "OnAdvanceHourClick"),
    ]),
    reward_card,
], color=(0.04, 0.05, 0.11, 0.97))
daily_rewards_panel["components"] += [
    {"type": INTERFACE, "dailyRewardPrefab": "UI/" + CELL, "panelReward": PANEL + "/RewardClaimed",
     "txtReward": PANEL + "/RewardClaimed/Card/Text", "btnClaim": PANEL + "/Claim", "txtTimeDue": PANEL + "/TimeDue",
     "dailyRewardsGroup": PANEL + "/Days", "rewardIcons": ["sprites/RewardDay%d" % d for d in range(1, 8)]},
    tween("bringToTop", distance=80),
]
