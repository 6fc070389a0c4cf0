#pragma once
// A named node of the scene: tag, layer, active flag, transform, components and children.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/ComponentTypes.h"
#include "platform/engine/Transform.h"

namespace zen::engine {

class GameObject final : public Object {
public:
    explicit GameObject(std::string objectName = "GameObject");
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    [[nodiscard]] Transform& transform() { return transform_; }
    [[nodiscard]] const Transform& transform() const { return transform_; }
    [[nodiscard]] bool activeSelf() const { return activeSelf_; }
    /// Own flag and every ancestor's flag.
    [[nodiscard]] bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    [[nodiscard]] bool CompareTag(std::string_view t) const { return tag == t; }
    /// Part of the running scene (not a template in the resource store, not half-loaded content).
    [[nodiscard]] bool isLive() const { return live_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    /// Adds an already built component; used by the content loader.
    Component& AddComponent(std::unique_ptr<Component> component);
    /// Takes ownership of `child` as the last child; its local pose is kept as it is.
    GameObject& AddChild(std::unique_ptr<GameObject> child);
    template <class T>
    [[nodiscard]] T* GetComponent() const;
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    [[nodiscard]] GameObject* parent() const { return parent_; }
    [[nodiscard]] const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    /// Slash-separated names from the root, as content references write them.
    [[nodiscard]] std::string path() const;
    /// The child at a relative path such as "Panel/Button", active or not.
    [[nodiscard]] GameObject* FindChild(std::string_view relativePath) const;
    [[nodiscard]] bool IsDescendantOf(const GameObject& ancestor) const;

    /// The first active object with this name, or at this path when it contains '/'.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    /// A new empty object at the root of the running scene.
    static GameObject& Create(std::string objectName = "GameObject");

private:
    friend class Transform;
    friend class Engine;

    template <class T>
    static void ForEachInTree(const GameObject& root, bool includeInactive, T&& fn);
    void Attach(Component& component);
    void SetLiveTree(bool live);
    void RecomputeActive(bool parentActive);
    /// Joins the running scene: Awake and OnEnable for the active part of the tree.
    void GoLive();
    void PropagateActive(bool parentActive);
    void AwakeComponent(Component& component);

    Transform transform_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool live_ = false;
    bool destroyPending_ = false;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    ComponentTypes::Ensure<T>();
    return static_cast<T&>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* GameObject::GetComponent() const {
    if constexpr (std::is_same_v<T, Transform>) {
        return const_cast<Transform*>(&transform_);
    } else {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
}

template <class T>
void GameObject::ForEachInTree(const GameObject& root, bool includeInactive, T&& fn) {
    if (!includeInactive && !root.activeInHierarchy_) return;
    fn(root);
    for (const auto& child : root.children_) ForEachInTree(*child, includeInactive, fn);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    ForEachInTree(*this, includeInactive, [&](const GameObject& o) {
        if (!found) found = o.GetComponent<T>();
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    ForEachInTree(*this, includeInactive, [&](const GameObject& o) {
        for (const auto& c : o.components_)
            if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
    });
    return found;
}

// Reflection helpers for Ref<T> fields (declared in FieldVisitor.h).
template <class T>
GameObject* FieldVisitor::TargetObject(T* target) {
    if (!target) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
        return target;
    } else {
        return &target->gameObject();
    }
}

template <class T>
bool FieldVisitor::AssignRef(Ref<T>& ref, GameObject* object) {
    if (!object) {
        ref = nullptr;
        return true;
    }
    if constexpr (std::is_same_v<T, GameObject>) {
        ref = object;
        return true;
    } else {
        T* component = object->GetComponent<T>();
        ref = component;
        return component != nullptr;
    }
}

}  // namespace zen::engine
