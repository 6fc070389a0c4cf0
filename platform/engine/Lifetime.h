#pragma once
// Copying, destroying and keeping objects.
#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"

namespace zen::engine {

/// A deep copy of `original` that is not yet part of the scene; references between objects of the
/// tree point at the copies, references outside it are kept.
[[nodiscard]] std::unique_ptr<GameObject> CloneTree(const GameObject& original);

/// Copies `original` into the running scene; the copy's root is named after it with "(Clone)".
/// Awake and OnEnable run inside the call for active objects, Start before the next Update.
GameObject& Instantiate(const GameObject& original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
/// Keeps the original's local pose, under `parent` (or at the root).
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
/// The same for a template of the resource store; an empty Prefab is a programmer error.
GameObject& Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);

/// Destroys at the end of the frame (an object with its children).
void Destroy(GameObject& object);
void Destroy(Component& component);
/// Destroys now.
void DestroyImmediate(GameObject& object);
void DestroyImmediate(Component& component);
/// Keeps the object's root across scene loads.
void DontDestroyOnLoad(GameObject& object);

/// The first active behaviour of type T in the running scene.
template <class T>
[[nodiscard]] T* FindObjectOfType();

}  // namespace zen::engine

#include "platform/engine/Engine.h"

namespace zen::engine {

template <class T>
T* FindObjectOfType() {
    for (Behaviour* b : Engine::current().behaviours())
        if (b && b->gameObject().activeInHierarchy())
            if (auto* t = dynamic_cast<T*>(b)) return t;
    return nullptr;
}

}  // namespace zen::engine
