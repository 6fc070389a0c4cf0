/*
 * Builds the object tree and sends behaviours their Awake, OnEnable and OnDisable as that tree
 * changes. A parent owns its children and components, and each object caches whether it and its
 * ancestors are all active. Adding a component or child and switching an object on lead to
 * AwakeComponent once the object is live; switching off is handled in PropagateActive. The cached
 * flags are settled before the first hook runs, because a hook may change the tree again. Lookups
 * by name, path or tag search the current Engine's scene roots before the kept ones.
 */
#include "platform/engine/GameObject.h"

#include <cassert>

#include "platform/engine/Engine.h"

namespace zen::engine {

// The transform is a direct member pointing back at its owner; the deleted copy operations keep
// that pointer valid.
GameObject::GameObject(std::string objectName) : name(std::move(objectName)) { transform_.gameObject_ = this; }

GameObject::~GameObject() {
    // Children go first, as a parent's teardown may still look at them in a conventional engine.
    children_.clear();
    components_.clear();
}

Transform& Component::transform() const { return gameObject_->transform(); }

void GameObject::Attach(Component& component) { component.gameObject_ = this; }

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    assert(component && "AddComponent of nothing");
    Component& added = *component;
    Attach(added);
    components_.push_back(std::move(component));
    // On a template or an inactive object the component stays asleep; GoLive or PropagateActive
    // wakes it later.
    if (live_ && activeInHierarchy_) AwakeComponent(added);
    return added;
}

GameObject& GameObject::AddChild(std::unique_ptr<GameObject> child) {
    assert(child && !child->parent_ && "AddChild takes a free root");
    assert((live_ || !child->live_) && "a live object cannot move under a template");
    GameObject& added = *child;
    added.parent_ = this;
    children_.push_back(std::move(child));
    // A live child gets hooks only where its active state changes, so a move between two active
    // parents sends none. A child that is not live has its flags set silently first, as GoLive
    // reads them to choose which objects to wake.
    if (added.live_) {
        added.PropagateActive(activeInHierarchy_);
    } else {
        added.RecomputeActive(activeInHierarchy_);
        if (live_) added.GoLive();
    }
    return added;
}

void GameObject::SetLiveTree(bool live) {
    live_ = live;
    for (auto& child : children_) child->SetLiveTree(live);
}

void GameObject::RecomputeActive(bool parentActive) {
    activeInHierarchy_ = parentActive && activeSelf_;
    for (auto& child : children_) child->RecomputeActive(activeInHierarchy_);
}

void GameObject::GoLive() {
    SetLiveTree(true);
    // The list is taken before any Awake runs, since hooks may add children and so alter the
    // vectors being walked. Children added meanwhile go live through their own AddChild.
    std::vector<GameObject*> active;
    ForEachInTree(*this, false, [&](const GameObject& o) { active.push_back(const_cast<GameObject*>(&o)); });
    for (GameObject* o : active)
        for (std::size_t c = 0; c < o->components_.size() && o->activeInHierarchy_; ++c)
            o->AwakeComponent(*o->components_[c]);
}

void GameObject::AwakeComponent(Component& component) {
    auto* behaviour = dynamic_cast<Behaviour*>(&component);
    if (!behaviour || destroyPending_) return;
    // Awake runs once, OnEnable after each switch-on. The flag is set before the call, so an Awake
    // that toggles its own object cannot start a second Awake; onEnabled_ likewise stops a second
    // OnEnable when that nested toggle already sent one.
    if (!behaviour->awakened_) {
        behaviour->awakened_ = true;
        Engine::current().RegisterBehaviour(*behaviour);
        behaviour->Awake();
    }
    // Awake may have switched the object or the behaviour off again.
    if (activeInHierarchy_ && behaviour->enabled_ && !behaviour->onEnabled_ && behaviour->awakened_) {
        behaviour->onEnabled_ = true;
        behaviour->OnEnable();
    }
}

namespace {

// Objects whose activeInHierarchy changes when `root` changes, in pre-order; all flags are set
// before any hook runs, so an Awake sees its children's final state.
void CollectActiveChanges(GameObject& root, bool parentActive, std::vector<GameObject*>& changed,
                          bool (*flagOf)(GameObject&), void (*setFlag)(GameObject&, bool)) {
    const bool now = parentActive && root.activeSelf();
    // An unchanged flag ends the descent, as everything below depends on it. With a parent
    // switched off, a child whose own flag was already off is skipped with its whole subtree.
    if (flagOf(root) == now) return;
    setFlag(root, now);
    changed.push_back(&root);
    for (const auto& child : root.children()) CollectActiveChanges(*child, now, changed, flagOf, setFlag);
}

}  // namespace

void GameObject::PropagateActive(bool parentActive) {
    std::vector<GameObject*> changed;
    // The lambdas reach the private flag on behalf of the free function, which has no access
    // itself.
    CollectActiveChanges(
        *this, parentActive, changed, [](GameObject& o) { return o.activeInHierarchy_; },
        [](GameObject& o, bool v) { o.activeInHierarchy_ = v; });
    if (!live_) return;
    for (std::size_t i = 0; i < changed.size(); ++i) {
        // The flag is read afresh here, so an object that an earlier hook switched back is treated
        // by its present state.
        GameObject& o = *changed[i];
        // Index loops: a hook may add components to the object.
        if (o.activeInHierarchy_) {
            for (std::size_t c = 0; c < o.components_.size() && o.activeInHierarchy_; ++c)
                o.AwakeComponent(*o.components_[c]);
        } else {
            for (std::size_t c = 0; c < o.components_.size(); ++c) {
                auto* b = dynamic_cast<Behaviour*>(o.components_[c].get());
                if (!b) continue;
                if (b->onEnabled_) {
                    b->onEnabled_ = false;
                    b->OnDisable();
                }
                // Routines stop even where no OnDisable was due, as for a behaviour that was
                // itself disabled.
                b->StopAllRoutines();
            }
        }
    }
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A root counts as having an active parent. Under an inactive parent only activeSelf_ changes,
    // and no hook runs.
    PropagateActive(parent_ ? parent_->activeInHierarchy_ : true);
}

std::string GameObject::path() const { return parent_ ? parent_->path() + "/" + name : name; }

GameObject* GameObject::FindChild(std::string_view relativePath) const {
    const auto slash = relativePath.find('/');
    const std::string_view head = relativePath.substr(0, slash);
    for (const auto& child : children_) {
        if (child->name != head) continue;
        if (slash == std::string_view::npos) return child.get();
        // Siblings may share a name: for "Panel/Button", a first Panel without a Button does not
        // end the search, and the next Panel is tried.
        if (GameObject* found = child->FindChild(relativePath.substr(slash + 1))) return found;
    }
    return nullptr;
}

bool GameObject::IsDescendantOf(const GameObject& ancestor) const {
    // The walk starts at the object itself, so an object counts as its own descendant.
    for (const GameObject* o = this; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

namespace {

template <class Fn>
void ForEachLiveRoot(Fn&& fn) {
    // `fn` returns true to stop the whole walk, kept roots included.
    Engine& engine = Engine::current();
    for (const auto& root : engine.sceneRoots())
        if (fn(*root)) return;
    for (const auto& root : engine.keptRoots())
        if (fn(*root)) return;
}

GameObject* FirstActive(const GameObject& root, const std::function<bool(const GameObject&)>& match) {
    // An inactive object hides its whole subtree, so the search need not go below it.
    if (!root.activeInHierarchy()) return nullptr;
    if (match(root)) return const_cast<GameObject*>(&root);
    for (const auto& child : root.children())
        if (GameObject* found = FirstActive(*child, match)) return found;
    return nullptr;
}

}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
    GameObject* found = nullptr;
    if (const auto slash = nameOrPath.find('/'); slash != std::string_view::npos) {
        // A path is anchored at a root: "Panel/Button" needs a root named Panel, while plain
        // "Button" matches at any depth.
        const std::string_view head = nameOrPath.substr(0, slash);
        ForEachLiveRoot([&](GameObject& root) {
            if (root.name != head || !root.activeInHierarchy()) return false;
            GameObject* child = root.FindChild(nameOrPath.substr(slash + 1));
            if (child && child->activeInHierarchy()) found = child;
            return found != nullptr;
        });
        return found;
    }
    ForEachLiveRoot([&](GameObject& root) {
        found = FirstActive(root, [&](const GameObject& o) { return o.name == nameOrPath; });
        return found != nullptr;
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view t) {
    GameObject* found = nullptr;
    ForEachLiveRoot([&](GameObject& root) {
        found = FirstActive(root, [&](const GameObject& o) { return o.tag == t; });
        return found != nullptr;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
    std::vector<GameObject*> found;
    ForEachLiveRoot([&](GameObject& root) {
        ForEachInTree(root, false, [&](const GameObject& o) {
            if (o.tag == t) found.push_back(const_cast<GameObject*>(&o));
        });
        // Never stops early, so matches from every root are gathered.
        return false;
    });
    return found;
}

GameObject& GameObject::Create(std::string objectName) {
    auto object = std::make_unique<GameObject>(std::move(objectName));
    GameObject& created = *object;
    Engine::current().AddRoot(std::move(object));
    return created;
}

}  // namespace zen::engine
