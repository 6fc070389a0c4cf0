#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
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
    const auto index = [&](const std::vector<std::unique_ptr<GameObject>>& list) {
        const auto it = std::find_if(list.begin(), list.end(), [&](const auto& o) { return o.get() == &object; });
        return std::size_t(it - list.begin());
    };
    if (const GameObject* parent = object.parent()) return index(parent->children());
    const Engine& engine = Engine::current();
    const std::size_t inScene = index(engine.sceneRoots());
    return inScene < engine.sceneRoots().size() ? inScene : engine.sceneRoots().size() + index(engine.keptRoots());
}

/// Whether `first` comes before `second` going down the hierarchy, each object before its children.
[[nodiscard]] bool HierarchyBefore(const GameObject& first, const GameObject& second) {
    const int firstDepth = Depth(first);
    const int secondDepth = Depth(second);
    const GameObject* a = &first;
    const GameObject* b = &second;
    for (int d = firstDepth; d > secondDepth; --d) a = a->parent();
    for (int d = secondDepth; d > firstDepth; --d) b = b->parent();
    if (a == b) return firstDepth < secondDepth;
    while (a->parent() != b->parent()) {
        a = a->parent();
        b = b->parent();
    }
    return SiblingIndex(*a) < SiblingIndex(*b);
}

/// The active object at a slash path from a root of the running scene (or a kept root).
GameObject* FindActive(const std::string& path) {
    if (path.find('/') != std::string::npos) return GameObject::Find(path);
    Engine& engine = Engine::current();
    for (const auto* roots : {&engine.sceneRoots(), &engine.keptRoots()})
        for (const auto& root : *roots)
            if (root->name == path && root->activeInHierarchy()) return root.get();
    return nullptr;
}

}  // namespace

EventSystem::EventSystem() {
    assert(!currentSystem && "only one event system at a time");
    currentSystem = this;
}

EventSystem::~EventSystem() {
    if (currentSystem == this) currentSystem = nullptr;
}

EventSystem* EventSystem::current() { return currentSystem; }

void EventSystem::EndOfUpdate() {
    Layout();
    if (HandleInput()) Layout();
    ShowButtonStates();
    Draw();
}

bool EventSystem::Click(const std::string& path) {
    GameObject* object = FindActive(path);
    if (!object) return false;
    const engine::Ref<Selectable> control = Selectable::ControlOf(*object);
    if (!control) {
        engine::Debug::LogError("ui: '" + path + "' has no control to click");
        return true;
    }
    if (!control->IsInteractable()) return true;
    if (focused_ && focused_.get() != control.get()) ClearFocus();
    if (control) control->PointerClick();
    return true;
}

void EventSystem::SceneUnloading() {
    // The scene's controls go with it; a focused field's edit is dropped, not ended.
    pressed_ = nullptr;
    hovered_ = nullptr;
    focused_ = nullptr;
    canvases_.clear();
    nodes_.clear();
    graphics_.clear();
    buttons_.clear();
    hits_.clear();
    drawList_.clear();
}

Graphic* EventSystem::RaycastAt(Vector2 screenPoint) const {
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
    if (focused_ == &field) return;
    const engine::Ref<InputField> next(field);
    ClearFocus();
    focused_ = next;
}

void EventSystem::ClearFocus() {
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
        nodes_.push_back({&canvas->gameObject(), whole, factor});
        for (const auto& child : canvas->gameObject().children()) LayoutTree(*child, whole, factor);
    }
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
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        for (const auto& component : nodes_[i].object->components()) {
            if (auto* graphic = dynamic_cast<Graphic*>(component.get())) {
                graphics_.push_back({graphic, i});
            } else if (auto* button = dynamic_cast<Button*>(component.get())) {
                buttons_.push_back(button);
            }
        }
    }
}

void EventSystem::LayoutTree(GameObject& object, const Placement& parent, float scaleFactor) {
    if (!object.activeInHierarchy()) return;
    const Placement placed = PlaceChild(parent, object);
    nodes_.push_back({&object, placed, scaleFactor});
    if (auto* grid = object.GetComponent<GridLayoutGroup>(); grid && grid->isActiveAndEnabled()) grid->Arrange();
    for (const auto& child : object.children()) LayoutTree(*child, placed, scaleFactor);
}

bool EventSystem::HandleInput() {
    const engine::InputState& input = Engine::current().input();
    bool worked = false;
    if (focused_ && !focused_->IsInteractable()) {
        ClearFocus();
        worked = true;
    }
    hovered_ = ControlAt(input.pointer);
    if (input.pointerDown) {
        Press(input.pointer);
        worked = true;
    } else if (pressed_ && input.pointerHeld && pressed_->IsInteractable()) {
        pressed_->PointerDrag(input.pointer);
        worked = true;
    }
    if (input.pointerUp) {
        Release(input.pointer);
        worked = true;
    }
    if (focused_) worked = HandleTyping() || worked;
    return worked;
}

void EventSystem::Press(Vector2 screenPoint) {
    engine::Ref<Selectable> control = ControlAt(screenPoint);
    if (control && !control->IsInteractable()) control = nullptr;
    // A press anywhere but on the focused field ends its edit.
    if (focused_ && focused_.get() != control.get()) ClearFocus();
    pressed_ = control;
    if (control) control->PointerDown(screenPoint);
}

void EventSystem::Release(Vector2 screenPoint) {
    const engine::Ref<Selectable> pressed = std::exchange(pressed_, nullptr);
    Selectable* control = ControlAt(screenPoint);
    if (pressed && pressed.get() == control && control->IsInteractable()) control->PointerClick();
}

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
    const Graphic* graphic = RaycastAt(screenPoint);
    return graphic ? Selectable::ControlOf(graphic->gameObject()) : nullptr;
}

void EventSystem::ShowButtonStates() {
    const bool held = Engine::current().input().pointerHeld;
    for (Button* button : buttons_) {
        if (!button->isActiveAndEnabled()) continue;
        const bool over = hovered_ == button;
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
        if (!graphic->isActiveAndEnabled()) continue;
        const Node& node = nodes_[index];
        graphic->Draw(Scaled(node.placement.rect, node.scaleFactor), node.scaleFactor * node.placement.scale.y,
                      drawList_);
    }
}

}  // namespace zen::ui
