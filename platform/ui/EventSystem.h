#pragma once
// The UI's part of the frame. After LateUpdate it lays out every active canvas, sends the pointer
// and the keyboard to the controls, and gathers what the canvases show into the draw list, which
// the renderer draws over the scene (render/ScreenOverlay.h).
//
// A press goes to the topmost raycast-target graphic under the pointer and nothing below it; the
// nearest control on or above that graphic takes it. Releasing over the same control clicks it;
// a slider follows the pointer while it is held; an input field keeps the focus a click gave it.
// The finger that keys and a stick steer with (InputState::pointerSteered) is the game's, not the UI's.
//
// Keys work the buttons and input fields a finger could reach now (interactable, and the topmost
// control at their centre): Space and Return (a controller's A) press the one with the key focus,
// or else the default one, the first of the topmost panel (a canvas' child) that has any. Tab and
// Down move the focus to the next in drawing order, Up to the one before, round the end. While
// keys are in use the focused control shows a ring; a press of the mouse hides it.
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/DrawList.h"
#include "platform/ui/Placement.h"

namespace zen::ui {

class Button;
class Canvas;
class Graphic;
class InputField;
class Selectable;

class EventSystem final : public engine::EngineModule {
public:
    EventSystem();
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    /// The event system that exists (one at a time), or null.
    [[nodiscard]] static EventSystem* current();

    void EndOfUpdate() override;
    /// Clicks the nearest control on or above the active object at `path`, when it is
    /// interactable; true whenever the object exists.
    bool Click(const std::string& path) override;
    void SceneUnloading() override;

    /// What the canvases show this frame, bottom first.
    [[nodiscard]] const render::DrawList& drawList() const { return drawList_; }
    /// The topmost raycast-target graphic at a screen point, as last laid out; null when none.
    [[nodiscard]] Graphic* RaycastAt(engine::Vector2 screenPoint) const;
    /// Whether the pointer is over a raycast-target graphic, so that game input can leave
    /// presses on the UI alone.
    [[nodiscard]] bool IsPointerOverGameObject() const;

    [[nodiscard]] InputField* focused() const { return focused_.get(); }
    /// Gives `field` the focus, ending the edit of the field that had it.
    void Focus(InputField& field);
    /// Ends the focused field's edit, if there is one.
    void ClearFocus();

private:
    struct Node {
        engine::GameObject* object;
        Placement placement;
        float scaleFactor;
    };
    struct Hit {
        render::ScreenRect rect;
        engine::Ref<Graphic> graphic;
    };
    struct NodeGraphic {
        Graphic* graphic;
        std::size_t node;  // index in nodes_
    };
    struct NodeControl {
        Selectable* control;
        std::size_t node;  // index in nodes_
    };

    void Layout();
    void LayoutTree(engine::GameObject& object, const Placement& parent, float scaleFactor);
    /// Sorts the laid-out objects' graphics and buttons out of their components, once a layout.
    void FindParts();
    /// True when controls were worked, which may have changed anything.
    bool HandleInput();
    void Press(engine::Vector2 screenPoint);
    void Release(engine::Vector2 screenPoint);
    bool HandleTyping();
    /// True when a key pressed a control.
    bool HandleKeys();
    /// The controls keys can reach now, in drawing order.
    [[nodiscard]] std::vector<NodeControl> KeyControls() const;
    /// Where the key focus is among `controls`: the focused one, else the default one; null when none.
    [[nodiscard]] const NodeControl* KeyTarget(const std::vector<NodeControl>& controls) const;
    void DrawFocusRing();
    [[nodiscard]] Selectable* ControlAt(engine::Vector2 screenPoint) const;
    void ShowButtonStates();
    void Draw();

    // Laid out again whenever controls have run game code, so the raw pointers never go stale.
    std::vector<Canvas*> canvases_;
    std::vector<Node> nodes_;
    std::vector<NodeGraphic> graphics_;  // of nodes_, in their order
    std::vector<Button*> buttons_;       // of nodes_, in their order
    std::vector<NodeControl> clickables_;  // buttons and input fields of nodes_, in their order
    std::vector<Hit> hits_;
    render::DrawList drawList_;
    engine::Ref<Selectable> pressed_;
    engine::Ref<Selectable> hovered_;
    engine::Ref<InputField> focused_;
    engine::Ref<Selectable> keyFocus_;
    bool keysInUse_ = false;  // keys were used since the last press of the mouse
};

}  // namespace zen::ui
