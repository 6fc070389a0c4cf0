"""The settings panel's debug control for the desktop's notifications."""
from ui import *

# Shows the reminder on the desktop at once, through the session's notification service.
notify_button = obj("Notify", comps=[
    at((0.5, 1), (345, -1230), (90, 90)), image((0.3, 0.33, 0.48, 1), "Button"),
    {"type": "Button", "onClick": [call("Canvas/SettingsPanel/Notify", "TestNotification", "Send")]},
    {"type": "TestNotification", "text": "Have You Forgotten Me !!"}],
    children=[label("Label", "Notify", 24)])
