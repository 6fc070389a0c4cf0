"""The settings panel's debug control for the desktop's notifications."""
from ui import *

# Shows the reminder on the desktop at once, through the session's notification service. It ends the
# track-look row, over the level jump's Go, inside the settings' column of controls.
notify_button = obj("Notify", comps=[
    at((0.5, 1), (230, -1120), (100, 90)), image((0.3, 0.33, 0.48, 1), "Button"),
    {"type": "Button", "onClick": [call("Canvas/SettingsPanel/Notify", "TestNotification", "Send")]},
    {"type": "TestNotification", "text": "Have You Forgotten Me !!"}],
    children=[label("Label", "Notify", 24)])
