"""The social network's own cards over the level scene: the login's consent card and the share card.
Each covers the screen and catches every click until it is answered."""
from ui import *

SOCIAL = "Canvas/SocialLogin"
NETWORK_BLUE = (0.23, 0.35, 0.6, 1)

def social_call(operation):
    return [call(SOCIAL, "SocialLoginOverlay", operation)]

def card(name, heading, accept):
    """A dimmed screen with a card: the network's name, a text the overlay fills, accept and cancel."""
    return panel(name, [
        panel("Card", [
            obj("Header", comps=[at((0.5, 1), (0, -40), (640, 80)), image(NETWORK_BLUE, "Button", raycast=False)],
                children=[label("Heading", heading, 32)]),
            label("Text", "", 32, at((0.5, 0.5), (0, 10), (580, 160))),
            button("Accept", at((0.5, 0), (-140, 60), (240, 80)), NETWORK_BLUE, accept, 36,
                   on_click=social_call("Accept")),
            button("Cancel", at((0.5, 0), (140, 60), (240, 80)), (0.42, 0.44, 0.5, 1), "Cancel", 36,
                   on_click=social_call("Close")),
        ], active=True, placement=at((0.5, 0.5), (0, 0), (640, 380)), color=(0.08, 0.1, 0.2, 1)),
    ], color=(0, 0, 0, 0.6))

social_login = obj("SocialLogin", comps=[FULL, {
    "type": "SocialLoginOverlay",
    "consent": SOCIAL + "/Consent",
    "consentText": SOCIAL + "/Consent/Card/Text",
    "share": SOCIAL + "/Share",
    "shareText": SOCIAL + "/Share/Card/Text",
}], children=[card("Consent", "LOG IN WITH FACEBOOK", "Continue"), card("Share", "SHARE ON FACEBOOK", "Share")])
