"""The game-services platform's own screens over the level scene: the sign-in consent card, the
achievements screen and the leaderboard screen. Each covers the screen and catches every click
until it is closed."""
from ui import *

GAME_SERVICES = "Canvas/GameServices"
LIT = (0.55, 0.42, 0.12, 1)
PLAIN = (0.16, 0.18, 0.28, 1)
ROW_HEIGHT = 68  # a name over its detail, with room between them; fifteen rows fit the screen

def services_call(operation):
    return [call(GAME_SERVICES, "GameServicesOverlay", operation)]

def services_close():
    return button("Close", at((1, 1), (-70, -70), (110, 110)), (0.85, 0.25, 0.3, 1), "X", 56,
                  on_click=services_call("Close"))

def screen(name, title, list_name):
    """A full-screen list under a title and a one-line summary; the rows are made by the overlay."""
    return panel(name, [
        label("Title", title, 56, at((0.5, 1), (0, -80), (600, 80)), color=GOLD),
        label("Summary", "", 30, at((0.5, 1), (0, -140), (600, 44)), color=(1, 1, 1, 0.7)),
        obj(list_name, comps=[at((0.5, 1), (0, -185), (740, 15 * (ROW_HEIGHT + 4)), pivot=(0.5, 1)),
                              {"type": "GridLayoutGroup", "cellSize": [740, ROW_HEIGHT], "spacing": [0, 4],
                               "constraintCount": 1}]),
        services_close(),
    ], color=(0.03, 0.04, 0.1, 1))

# One line of a list: a name with a smaller detail under it on the left, a value on the right.
row = obj("Row", active=False, comps=[at((0.5, 0.5), (0, 0), (740, ROW_HEIGHT)), image(PLAIN, "Button", raycast=False)],
          children=[label("Name", "", 28, rect((0, 0.5), (0.62, 1), (24, -2), (-24, 0)), align="MiddleLeft"),
                    label("Detail", "", 22, rect((0, 0), (0.62, 0.5), (24, 2), (-24, 0)), color=(1, 1, 1, 0.65),
                          align="MiddleLeft"),
                    label("Value", "", 26, rect((0.62, 0), (1, 1), (0, 0), (-24, 0)), align="MiddleRight")])

consent = panel("Consent", [
    panel("Card", [
        label("Platform", "GAME SERVICES", 30, at((0.5, 1), (0, -45), (560, 44)), color=(1, 1, 1, 0.6)),
        label("Question", "", 36, at((0.5, 0.5), (0, 25), (580, 120))),
        button("Accept", at((0.5, 0), (-140, 60), (240, 80)), (0.2, 0.6, 0.35, 1), "Accept", 36,
               on_click=services_call("Accept")),
        button("Cancel", at((0.5, 0), (140, 60), (240, 80)), (0.42, 0.44, 0.5, 1), "Cancel", 36,
               on_click=services_call("Close")),
    ], active=True, placement=at((0.5, 0.5), (0, 0), (640, 340)), color=(0.08, 0.1, 0.2, 1)),
], color=(0, 0, 0, 0.6))

game_services = obj("GameServices", comps=[FULL, {
    "type": "GameServicesOverlay",
    "consent": GAME_SERVICES + "/Consent",
    "question": GAME_SERVICES + "/Consent/Card/Question",
    "achievements": GAME_SERVICES + "/Achievements",
    "achievementSummary": GAME_SERVICES + "/Achievements/Summary",
    "achievementList": GAME_SERVICES + "/Achievements/List",
    "leaderboard": GAME_SERVICES + "/Leaderboard",
    "leaderboardSummary": GAME_SERVICES + "/Leaderboard/Summary",
    "leaderboardList": GAME_SERVICES + "/Leaderboard/List",
    "row": GAME_SERVICES + "/Row",
    "litColor": list(LIT),
    "plainColor": list(PLAIN),
}], children=[consent, screen("Achievements", "ACHIEVEMENTS", "List"), screen("Leaderboard", "LEADERBOARD", "List"),
              row])
