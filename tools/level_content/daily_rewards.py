"""The level scene's daily-rewards screen."""
from ui import *

daily_rewards_panel = placeholder("DailyRewardsPanel", "DAILY REWARDS", [
    close_button("CloseDailyRewards"),
    obj("Coins", comps=[at((0.5, 1), (0, -400), (300, 70))], children=[
        obj("Icon", comps=[at((0.5, 0.5), (-60, 0), (60, 60)), image((1, 1, 1, 1), "Coin", raycast=False)]),
        label("Amount", "0", 48, at((0.5, 0.5), (50, 0), (140, 70)), align="MiddleLeft")]),
])
daily_rewards_panel["components"][1]["raycastTarget"] = True
