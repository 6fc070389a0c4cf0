/*
 * Stores a pose relative to the parent and derives the world pose on demand. World setters convert
 * their argument through the parent into local values, then call Changed, which stamps the
 * transform from the shared clock and may list it. worldValues compares those stamps and the
 * parent's version to decide whether its cached result still holds, so any new code that writes a
 * local value must call Changed too.
 */
#include "platform/engine/Transform.h"

#include <cassert>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace zen::engine {

Transform* Transform::parent() const {
    GameObject* p = gameObject().parent();
    return p ? &p->transform() : nullptr;
}

Transform::~Transform() {
    // The index means something only while the list it was given for is current; after a clear or
    // a hand-over the numbers differ and nothing is touched.
    if (listedAt_.list == changeListNumber_) changeList_[listedAt_.index] = nullptr;
}

void Transform::KeepChangeList(bool keep) {
    keepChangeList_ = keep;
    changeList_.clear();
    // A new number makes every transform's listedAt_ out of date at once, without visiting them.
    ++changeListNumber_;
}

void Transform::TakeChangeList(std::vector<Transform*>& into) {
    into.clear();
    // The swap also passes the caller's emptied buffer back, so its capacity serves the next list.
    std::swap(into, changeList_);
    ++changeListNumber_;
}

void Transform::List() {
    listedAt_.list = changeListNumber_;
    listedAt_.index = changeList_.size();
    changeList_.push_back(this);
}

bool Transform::MovedSince(std::uint64_t since) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t->changeStamp_ > since) return true;
    return false;
}

// Asks the parent first, so a change anywhere above is worked out from the top down and reaches
// this transform as a new parent version.
const Transform::WorldValues& Transform::worldValues() const {
    const Transform* p = parent();
    const WorldValues* up = p ? &p->worldValues() : nullptr;
    const std::uint64_t parentVersion = up ? up->version : 0;
    // Versions are never reused, so a new parent, or the parent's values worked out again, shows
    // here even when the parent was swapped without a stamp (a tree added under another).
    if (world_.version != 0 && changeStamp_ <= world_.workedOutAt && world_.parentVersion == parentVersion)
        return world_;
    // Scale applies first, then rotation, then translation: with scale 2, no rotation and position
    // (5, 0, 0), the local point (1, 0, 0) lands at (7, 0, 0).
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                            glm::scale(glm::mat4(1.0f), localScale_);
    world_.matrix = up ? up->matrix * local : local;
    world_.rotation = up ? up->rotation * localRotation_ : localRotation_;
    world_.scale = up ? up->scale * localScale_ : localScale_;
    world_.version = ++worldVersions_;
    // The clock's present value covers every stamp given so far; the next change gets a higher one
    // and makes this result stale.
    world_.workedOutAt = changeClock_;
    world_.parentVersion = parentVersion;
    return world_;
}

const glm::mat4& Transform::worldToLocalMatrix() const {
    const WorldValues& values = worldValues();
    if (values.inverseVersion != values.version) {
        world_.inverse = glm::inverse(values.matrix);
        world_.inverseVersion = values.version;
    }
    return world_.inverse;
}

// Goes through the parent's matrix, so moving this transform does not force its own matrix to be
// rebuilt just to read the position.
Vector3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const { return parent() ? worldValues().rotation : localRotation_; }

Vector3 Transform::lossyScale() const { return parent() ? worldValues().scale : localScale_; }

void Transform::SetPosition(Vector3 world) {
    const Transform* p = parent();
    localPosition_ = p ? p->InverseTransformPoint(world) : world;
    Changed();
}

void Transform::SetRotation(Quaternion world) {
    const Transform* p = parent();
    // Undoes the parent's turn: under a parent at 90 degrees about y, a world turn of 120 about
    // the same axis is stored as 30.
    localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
    Changed();
}

glm::mat4 Transform::localToWorldMatrix() const { return worldValues().matrix; }

Vector3 Transform::TransformPoint(Vector3 local) const {
    return Vector3(worldValues().matrix * glm::vec4(local, 1.0f));
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    return Vector3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}

void Transform::Translate(Vector3 delta, Space relativeTo) {
    SetPosition(position() + (relativeTo == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
    const Quaternion turn = Euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the other branch multiplies
        // on the left for the world's.
        SetLocalRotation(localRotation_ * turn);
    } else {
        SetRotation(turn * rotation());
    }
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) { SetRotation(LookRotation(target - position(), worldUp)); }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject& self = gameObject();
    GameObject* target = newParent ? &newParent->gameObject() : nullptr;
    if (target == self.parent()) return;
    assert(!(target && target->IsDescendantOf(self)) && "an object cannot become its own descendant");
    // The world pose has to be read before the object is detached, since it depends on the old
    // parent.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();

    // Holds the object between its old owner and its new one; without it, erasing the sibling
    // entry would destroy the object.
    std::unique_ptr<GameObject> owned;
    if (GameObject* old = self.parent()) {
        auto& siblings = old->children_;
        for (auto it = siblings.begin(); it != siblings.end(); ++it) {
            if (it->get() != &self) continue;
            owned = std::move(*it);
            siblings.erase(it);
            break;
        }
        self.parent_ = nullptr;
    } else {
        owned = Engine::current().ReleaseRoot(self);
    }
    assert(owned && "SetParent on an object nobody owns");

    if (target) {
        target->AddChild(std::move(owned));
    } else {
        Engine::current().AddRoot(std::move(owned));
    }
    // The local values are unchanged, but under a new parent they give another world pose, so the
    // move needs a stamp even when the pose is not restored.
    Changed();
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const Vector3 parentScale = newParent ? newParent->lossyScale() : Vector3(1.0f);
        // Works per axis and keeps the parent's sign: world scale 3 under parent scale -2 gives 3
        // / 2 * -1 = -1.5. The floor of 1e-6 prevents division by zero.
        localScale_ = worldScale / glm::max(glm::abs(parentScale), Vector3(1e-6f)) * glm::sign(parentScale);
        Changed();
    }
}

std::size_t Transform::childCount() const { return gameObject().children().size(); }

// Checked access: an index past the last child throws std::out_of_range.
Transform& Transform::GetChild(std::size_t index) const { return gameObject().children().at(index)->transform(); }

Transform* Transform::Find(std::string_view relativePath) const {
    GameObject* found = gameObject().FindChild(relativePath);
    return found ? &found->transform() : nullptr;
}

}  // namespace zen::engine
