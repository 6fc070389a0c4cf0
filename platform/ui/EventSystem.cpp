/*
 * Runs the UI's share of a frame from EndOfUpdate: it places the active objects under the root
 * canvases, feeds pointer and keys to the controls, and fills the draw list handed to the
 * renderer. Layout builds nodes_ in drawing order, and the graphics, clickables and hits derived
 * from it keep that order, so drawing walks forwards and hit testing backwards. The pressed,
 * hovered and focused controls are kept as Refs from frame to frame, while the layout lists are
 * rebuilt.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/render/ScreenOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/InputField.h"

namespace zen::ui {

using engine::Engine;
using engine::GameObject;
using engine::Vector2;

namespace {

EventSystem* currentSystem = nullptr;

/// Whether `canvas` is the first canvas of its object and no canvas sits above it, so that it
/// lays out a tree of its own.
[[nodiscard]] bool IsTreeRoot(const Canvas& canvas) {
    const GameObject& object = canvas.gameObject();
    if (object.GetComponent<Canvas>() != &canvas) return false;
    for (const GameObject* o = object.parent(); o; o = o->parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

[[nodiscard]] int Depth(const GameObject& object) {
    int depth = 0;
    for (const GameObject* o = object.parent(); o; o = o->parent()) ++depth;
    return depth;
}

/// Place among its siblings; roots of the running scene come before the kept ones.
[[nodiscard]] std::size_t SiblingIndex(const GameObject& object) {
    // Gives the list's size when the object is not in it; the test for scene roots below relies on
    // that.
    const auto index = [&](const std::vector<std::unique_ptr<GameObject>>& list) {
        const auto it = std::find_if(list.begin(), list.end(), [&](const auto& o) { return o.get() == &object; });
        return std::size_t(it - list.begin());
    };
    if (const GameObject* parent = object.parent()) return index(parent->children());
    const Engine& engine = Engine::current();
    const std::size_t inScene = index(engine.sceneRoots());
    // Kept roots are numbered on from the scene's: with three scene roots, the second kept root
    // gets 3 + 1 = 4.
    return inScene < engine.sceneRoots().size() ? inScene : engine.sceneRoots().size() + index(engine.keptRoots());
}

/// Whether `first` comes before `second` going down the hierarchy, each object before its children.
[[nodiscard]] bool HierarchyBefore(const GameObject& first, const GameObject& second) {
    const int firstDepth = Depth(first);
    const int secondDepth = Depth(second);
    const GameObject* a = &first;
    const GameObject* b = &second;
    // Lift the deeper object to the other's depth, so that both can then climb in step.
    for (int d = firstDepth; d > secondDepth; --d) a = a->parent();
    for (int d = secondDepth; d > firstDepth; --d) b = b->parent();
    // One object is the other's ancestor, and the shallower comes first. An object compared with
    // itself gives false, as std::sort requires.
    if (a == b) return firstDepth < secondDepth;
    // Climb until both are siblings. Two different roots stop here too, since both parents are
    // null.
    while (a->parent() != b->parent()) {
        a = a->parent();
        b = b->parent();
    }
    return SiblingIndex(*a) < SiblingIndex(*b);
}

/// The active object at a slash path from a root of the running scene (or a kept root).
GameObject* FindActive(const std::string& path) {
    // Without a slash, only the names of roots are compared, so a nested object needs its full
    // path.
    if (path.find('/') != std::string::npos) return GameObject::Find(path);
    Engine& engine = Engine::current();
    for (const auto* roots : {&engine.sceneRoots(), &engine.keptRoots()})
        for (const auto& root : *roots)
            if (root->name == path && root->activeInHierarchy()) return root.get();
    return nullptr;
}

}  // namespace

// The renderer gets the address of drawList_, not a copy, so the list is refilled in place each
// frame and the destructor has to withdraw it.
EventSystem::EventSystem() {
    assert(!currentSystem && "only one event system at a time");
    currentSystem = this;
    render::ShowOverScene(&drawList_);
}

EventSystem::~EventSystem() {
    // An instance that is not the registered one must not withdraw the registered one's draw list.
    if (currentSystem != this) return;
    currentSystem = nullptr;
    render::ShowOverScene(nullptr);
}

EventSystem* EventSystem::current() { return currentSystem; }

// The order matters: input is tested against this frame's positions, and a second layout follows
// when controls were worked, since their code may have moved, hidden or removed objects. Button
// states set tints, so they come before drawing. The text focus is reported last, to include any
// change made on the way.
void EventSystem::EndOfUpdate() {
    Layout();
    if (HandleInput()) Layout();
    ShowButtonStates();
    Draw();
    Engine::current().input().textFocus = focused_ != nullptr;
}

// The result tells whether the object was found, not whether anything was clicked: a missing or
// non-interactable control still gives true.
bool EventSystem::Click(const std::string& path) {
    GameObject* object = FindActive(path);
    if (!object) return false;
    const engine::Ref<Selectable> control = Selectable::ControlOf(*object);
    if (!control) {
        engine::Debug::LogError("ui: '" + path + "' has no control to click");
        return true;
    }
    if (!control->IsInteractable()) return true;
    // Ending the other field's edit can run code that removes this control, so the Ref is tested
    // again before the click.
    if (focused_ && focused_.get() != control.get()) ClearFocus();
    if (control) control->PointerClick();
    return true;
}

void EventSystem::SceneUnloading() {
    // The scene's controls go with it; a focused field's edit is dropped, not ended.
    pressed_ = nullptr;
    hovered_ = nullptr;
    focused_ = nullptr;
    keyFocus_ = nullptr;
    Engine::current().input().textFocus = false;
    // These lists hold raw pointers into the scene or content drawn from it, so none may be
    // carried over to the next scene.
    canvases_.clear();
    nodes_.clear();
    graphics_.clear();
    buttons_.clear();
    clickables_.clear();
    hits_.clear();
    drawList_.clear();
}

Graphic* EventSystem::RaycastAt(Vector2 screenPoint) const {
    // Later hits were drawn on top, so the search runs from the end. Each hit is checked again
    // because its graphic may have been disabled or removed since the layout.
    for (auto hit = hits_.rbegin(); hit != hits_.rend(); ++hit) {
        Graphic* graphic = hit->graphic.get();
        if (graphic && graphic->raycastTarget && graphic->isActiveAndEnabled() && hit->rect.Contains(screenPoint))
            return graphic;
    }
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject() const {
    return Engine::exists() && RaycastAt(Engine::current().input().pointer) != nullptr;
}

void EventSystem::Focus(InputField& field) {
    // Focusing the same field again must not end its edit.
    if (focused_ == &field) return;
    // Held as a Ref across ClearFocus, because ending the old edit may remove the new field; the
    // focus then becomes null, not a dangling pointer.
    const engine::Ref<InputField> next(field);
    ClearFocus();
    focused_ = next;
}

void EventSystem::ClearFocus() {
    // The focus is emptied before EndEdit runs, so a nested call to ClearFocus finds nothing and
    // the edit is not ended twice.
    const engine::Ref<InputField> field = std::exchange(focused_, nullptr);
    if (field) field->EndEdit();
}

void EventSystem::Layout() {
    canvases_.clear();
    nodes_.clear();
    hits_.clear();
    for (Canvas* canvas : Canvas::enabledCanvases())
        if (IsTreeRoot(*canvas)) canvases_.push_back(canvas);
    // Equal orders keep the hierarchy's order, whatever order the canvases were enabled in.
    std::sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return HierarchyBefore(a->gameObject(), b->gameObject());
    });
    for (Canvas* canvas : canvases_) {
        const Placement whole = canvas->placement();
        const float factor = canvas->scaleFactor();
        // The root canvas covers the whole screen; only the objects below it are placed relative
        // to a parent.
        nodes_.push_back({&canvas->gameObject(), whole, factor});
        for (const auto& child : canvas->gameObject().children()) LayoutTree(*child, whole, factor);
    }
    // Has to wait until nodes_ is complete, and must precede the loop below, which builds the hits
    // from graphics_.
    FindParts();
    for (const auto& [graphic, index] : graphics_) {
        const Node& node = nodes_[index];
        if (graphic->raycastTarget && graphic->isActiveAndEnabled())
            hits_.push_back({Scaled(node.placement.rect, node.scaleFactor), graphic});
    }
}

void EventSystem::FindParts() {
    graphics_.clear();
    buttons_.clear();
    clickables_.clear();
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        for (const auto& component : nodes_[i].object->components()) {
            if (auto* graphic = dynamic_cast<Graphic*>(component.get())) {
                graphics_.push_back({graphic, i});
            } else if (auto* button = dynamic_cast<Button*>(component.get())) {
                // Buttons go into two lists: buttons_ for showing their state and clickables_ for
                // the keys. Input fields only need the second; other controls are in neither, so
                // keys do not reach them.
                buttons_.push_back(button);
                clickables_.push_back({button, i});
            } else if (auto* field = dynamic_cast<InputField*>(component.get())) {
                clickables_.push_back({field, i});
            }
        }
    }
}

// Adds an object before its children, depth first, which is what makes the order of nodes_ the
// drawing order. An inactive object leaves out its whole subtree.
void EventSystem::LayoutTree(GameObject& object, const Placement& parent, float scaleFactor) {
    if (!object.activeInHierarchy()) return;
    const Placement placed = PlaceChild(parent, object);
    nodes_.push_back({&object, placed, scaleFactor});
    // The grid writes its children's rect transforms, so it has to run before they are placed in
    // the loop below.
    if (auto* grid = object.GetComponent<GridLayoutGroup>(); grid && grid->isActiveAndEnabled()) grid->Arrange();
    for (const auto& child : object.children()) LayoutTree(*child, placed, scaleFactor);
}

// Does the pointer first, then the keys. Any press or release counts as work even if it hit
// nothing, because it may have ended an edit.
bool EventSystem::HandleInput() {
    const engine::InputState& input = Engine::current().input();
    bool worked = false;
    // A field that was disabled or hidden while being edited gives up the focus before it can
    // receive more text.
    if (focused_ && !focused_->IsInteractable()) {
        ClearFocus();
        worked = true;
    }
    if (!input.pointerSteered) {
        hovered_ = ControlAt(input.pointer);
        if (input.pointerDown) {
            keysInUse_ = false;
            Press(input.pointer);
            worked = true;
        } else if (pressed_ && input.pointerHeld && pressed_->IsInteractable()) {
            // A drag goes to the control that took the press, wherever the pointer is now.
            pressed_->PointerDrag(input.pointer);
            worked = true;
        }
        // Not an else: a press and a release within one frame run both, in that order, and still
        // click.
        if (input.pointerUp) {
            Release(input.pointer);
            worked = true;
        }
    }
    // Keys belong to the field being edited until Return ends the edit.
    if (focused_) return HandleTyping() || worked;
    return HandleKeys() || worked;
}

bool EventSystem::HandleKeys() {
    using engine::KeyCode;
    const auto down = [](KeyCode key) { return engine::Input::GetKeyDown(key); };
    const bool next = down(KeyCode::Tab) || down(KeyCode::Down);
    const bool back = down(KeyCode::Up);
    const bool press = down(KeyCode::Space) || down(KeyCode::Return);
    // Playing keys show the ring; F11 and F12 do not, so a screenshot shows the screen as it was.
    if (next || back || press || Engine::current().input().pointerSteered) keysInUse_ = true;
    if (!next && !back && !press) return false;
    const std::vector<NodeControl> controls = KeyControls();
    const NodeControl* target = KeyTarget(controls);
    if (!target) return false;
    // The first move from no focus shows where it starts: on the default control.
    if ((next || back) && keyFocus_ == target->control) {
        // Adding size - 1 steps back without going negative. With four controls, back from 0 gives
        // (0 + 3) % 4 = 3, and next from 3 gives (3 + 1) % 4 = 0.
        const std::size_t at = std::size_t(target - controls.data());
        target = &controls[(at + (next ? 1 : controls.size() - 1)) % controls.size()];
    }
    keyFocus_ = target->control;
    // Moving the focus changes no object, so it asks for no second layout; only a press does.
    if (!press) return false;
    target->control->PointerClick();
    return true;
}

std::vector<EventSystem::NodeControl> EventSystem::KeyControls() const {
    std::vector<NodeControl> reachable;
    for (const NodeControl& c : clickables_) {
        if (!c.control->IsInteractable()) continue;
        const Node& node = nodes_[c.node];
        const render::ScreenRect rect = Scaled(node.placement.rect, node.scaleFactor);
        // A control counts only if a pointer at its centre would reach it, so one covered there by
        // a popup drops out. A rect at (100, 40) sized 200x60 is tested at (200, 70).
        if (ControlAt({rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f}) == c.control)
            reachable.push_back(c);
    }
    return reachable;
}

// The result points into the caller's vector, which must outlive it; HandleKeys also subtracts the
// vector's start from it to get an index.
const EventSystem::NodeControl* EventSystem::KeyTarget(const std::vector<NodeControl>& controls) const {
    if (controls.empty()) return nullptr;
    for (const NodeControl& c : controls)
        if (c.control == keyFocus_.get()) return &c;
    // The panel: the control's ancestor that sits right under a canvas.
    const auto panelOf = [](const GameObject* o) {
        while (o->parent() && !o->parent()->GetComponent<Canvas>()) o = o->parent();
        return o;
    };
    // The last control in drawing order lies on top, so its panel is the topmost one that has a
    // reachable control.
    const GameObject* topmost = panelOf(&controls.back().control->gameObject());
    for (const NodeControl& c : controls)
        if (panelOf(&c.control->gameObject()) == topmost) return &c;
    return &controls.back();
}

void EventSystem::Press(Vector2 screenPoint) {
    engine::Ref<Selectable> control = ControlAt(screenPoint);
    // A disabled control takes no press, yet the press does not pass on to whatever lies below it.
    if (control && !control->IsInteractable()) control = nullptr;
    // A press anywhere but on the focused field ends its edit.
    if (focused_ && focused_.get() != control.get()) ClearFocus();
    pressed_ = control;
    // Tested again because ClearFocus above may have removed the control.
    if (control) control->PointerDown(screenPoint);
}

void EventSystem::Release(Vector2 screenPoint) {
    // Cleared before the click, so the press is over even when the pointer was released elsewhere
    // or the click changes the scene.
    const engine::Ref<Selectable> pressed = std::exchange(pressed_, nullptr);
    Selectable* control = ControlAt(screenPoint);
    if (pressed && pressed.get() == control && control->IsInteractable()) control->PointerClick();
}

// Needs a focused field on entry. Text goes in before Return ends the edit, so characters from the
// same frame are kept. The focus is tested again after each step, since the field's own code may
// have dropped it.
bool EventSystem::HandleTyping() {
    const engine::InputState& input = Engine::current().input();
    bool typed = false;
    if (!input.text.empty()) {
        focused_->Type(input.text);
        typed = true;
    }
    if (focused_ && engine::Input::GetKeyDown(engine::KeyCode::Backspace)) {
        focused_->Backspace();
        typed = true;
    }
    if (focused_ && engine::Input::GetKeyDown(engine::KeyCode::Return)) {
        ClearFocus();
        typed = true;
    }
    return typed;
}

Selectable* EventSystem::ControlAt(Vector2 screenPoint) const {
    // Only the topmost graphic is asked; if it has no control on or above it, the result is null
    // even with a button underneath.
    const Graphic* graphic = RaycastAt(screenPoint);
    return graphic ? Selectable::ControlOf(graphic->gameObject()) : nullptr;
}

void EventSystem::ShowButtonStates() {
    const bool held = Engine::current().input().pointerHeld;
    // Without keys in use the list stays empty, so KeyTarget gives null and only the pointer
    // highlights.
    const std::vector<NodeControl> controls = keysInUse_ ? KeyControls() : std::vector<NodeControl>();
    const NodeControl* keyTarget = KeyTarget(controls);
    for (Button* button : buttons_) {
        if (!button->isActiveAndEnabled()) continue;
        const bool over = hovered_ == button || (keyTarget && keyTarget->control == button);
        // Dragging off a held button shows it as normal, and coming back shows it pressed again,
        // matching where a release would click.
        if (held && pressed_ == button && over) {
            button->ShowState(Button::State::Pressed);
        } else {
            button->ShowState(over ? Button::State::Highlighted : Button::State::Normal);
        }
    }
}

void EventSystem::Draw() {
    drawList_.clear();
    for (const auto& [graphic, index] : graphics_) {
        // FindParts also collects disabled graphics, so they are left out here.
        if (!graphic->isActiveAndEnabled()) continue;
        const Node& node = nodes_[index];
        // Pixels per unit combine both scales: a canvas factor of 2 with a vertical scale of 0.5
        // draws a 14-unit font at 14 pixels.
        graphic->Draw(Scaled(node.placement.rect, node.scaleFactor), node.scaleFactor * node.placement.scale.y,
                      drawList_);
    }
    // Added last, so the ring lies above every canvas.
    if (keysInUse_) DrawFocusRing();
}

void EventSystem::DrawFocusRing() {
    const std::vector<NodeControl> controls = KeyControls();
    const NodeControl* target = KeyTarget(controls);
    if (!target) return;
    const Node& node = nodes_[target->node];
    const render::ScreenRect r = Scaled(node.placement.rect, node.scaleFactor);
    // A bright band just outside the control with a dark edge, seen on light and dark panels alike.
    const float band = std::max(3.0f, 7.0f * node.scaleFactor);
    const auto ring = [&](float outset, float width, engine::Color color) {
        const render::ScreenRect o{r.x - outset, r.y - outset, r.width + 2.0f * outset, r.height + 2.0f * outset};
        // The left and right sides are shortened by the ring's width at both ends, so the corners
        // are not drawn twice, which would show in the translucent dark edge.
        for (const render::ScreenRect& side :
             {render::ScreenRect{o.x, o.y, o.width, width},
              render::ScreenRect{o.x, o.y + o.height - width, o.width, width},
              render::ScreenRect{o.x, o.y + width, width, o.height - 2.0f * width},
              render::ScreenRect{o.x + o.width - width, o.y + width, width, o.height - 2.0f * width}}) {
            render::DrawItem item;
            item.rect = side;
            item.color = color;
            drawList_.push_back(std::move(item));
        }
    };
    // With a band of 7, the dark edge covers 7 to 10.5 pixels outside the control and the bright
    // band 0 to 7, so they meet without overlapping.
    ring(band * 1.5f, band * 0.5f, {0.05f, 0.05f, 0.1f, 0.8f});
    ring(band, band, {1.0f, 0.85f, 0.15f, 1.0f});
}

}  // namespace zen::ui
