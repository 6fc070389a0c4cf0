/*
 * Copies object trees and passes requests to destroy or keep objects to the current engine. A copy
 * is made in two passes: CloneNode builds the new tree and records each original with its copy,
 * then Repoint uses that map to turn references inside the tree towards the copies. Instantiate
 * names the detached copy and, when given a pose, sets it before Place hands the copy to a parent
 * or to the engine's roots.
 */
#include "platform/engine/Lifetime.h"

#include <cassert>
#include <unordered_map>

#include "platform/engine/Engine.h"

namespace zen::engine {

namespace {

using CloneMap = std::unordered_map<const GameObject*, GameObject*>;

// Works depth first, with one map shared by the whole recursion. References in the copied
// components may still point into the original tree afterwards, so the result is not finished
// until Repoint has run.
std::unique_ptr<GameObject> CloneNode(const GameObject& original, CloneMap& copies) {
    auto copy = std::make_unique<GameObject>(original.name);
    copy->tag = original.tag;
    copy->layer = original.layer;
    copy->SetActive(original.activeSelf());
    const Transform& from = original.transform();
    copy->transform().SetLocalPosition(from.localPosition());
    copy->transform().SetLocalRotation(from.localRotation());
    copy->transform().SetLocalScale(from.localScale());
    for (const auto& component : original.components()) {
        const Component& part = *component;
        // The typeid of a reference to a polymorphic object gives its dynamic type, so this finds
        // the clone function of the derived component.
        const ComponentTypes::Entry* type = ComponentTypes::Find(typeid(part));
        assert(type && type->clone && "every component type is known to ComponentTypes");
        copy->AddComponent(type->clone(part));
    }
    copies[&original] = copy.get();
    for (const auto& child : original.children()) copy->AddChild(CloneNode(*child, copies));
    return copy;
}

/// Points references into the original tree at the matching copies.
class Repoint final : public FieldWalker {
public:
    explicit Repoint(const CloneMap& copies) : copies_(copies) {}

protected:
    void RefField(std::string_view, RefSlot& slot) override {
        // A target outside the tree, or none, has no entry in the map, so its slot stays as it
        // was.
        const auto it = copies_.find(slot.target(slot.ref));
        if (it != copies_.end()) slot.assign(slot.ref, it->second);
    }

private:
    const CloneMap& copies_;
};

GameObject& Place(std::unique_ptr<GameObject> copy, Transform* parent) {
    GameObject& placed = *copy;
    if (parent) {
        parent->gameObject().AddChild(std::move(copy));
    } else {
        Engine::current().AddRoot(std::move(copy));
    }
    return placed;
}

}  // namespace

std::unique_ptr<GameObject> CloneTree(const GameObject& original) {
    CloneMap copies;
    auto root = CloneNode(original, copies);
    Repoint repoint(copies);
    // This waits for the whole tree: if child A refers to its later sibling B, B has no copy yet
    // while A is being cloned.
    for (const auto& [from, to] : copies)
        for (const auto& component : to->components()) component->Fields(repoint);
    return root;
}

GameObject& Instantiate(const GameObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
    auto copy = CloneTree(original);
    copy->name = original.name + "(Clone)";
    Transform& t = copy->transform();
    // The pose is set before the copy joins, so its Awake already sees where it stands.
    if (parent) {
        t.SetLocalPosition(parent->InverseTransformPoint(position));
        // Parent rotation times local rotation must give the wanted world rotation: under a parent
        // turned 90 degrees about y, a wanted 120 becomes a local 30.
        t.SetLocalRotation(glm::inverse(parent->rotation()) * rotation);
    } else {
        t.SetLocalPosition(position);
        t.SetLocalRotation(rotation);
    }
    return Place(std::move(copy), parent);
}

GameObject& Instantiate(const GameObject& original, Transform* parent) {
    auto copy = CloneTree(original);
    copy->name = original.name + "(Clone)";
    return Place(std::move(copy), parent);
}

GameObject& Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
    assert(prefab && "Instantiate of an empty prefab");
    return Instantiate(*prefab.root(), position, rotation, parent);
}

GameObject& Instantiate(const Prefab& prefab, Transform* parent) {
    assert(prefab && "Instantiate of an empty prefab");
    return Instantiate(*prefab.root(), parent);
}

void Destroy(GameObject& object) { Engine::current().QueueDestroy(object); }
void Destroy(Component& component) { Engine::current().QueueDestroy(component); }
void DestroyImmediate(GameObject& object) { Engine::current().DestroyNow(object); }
void DestroyImmediate(Component& component) { Engine::current().DestroyNow(component); }
void DontDestroyOnLoad(GameObject& object) { Engine::current().KeepAcrossLoads(object); }

}  // namespace zen::engine
