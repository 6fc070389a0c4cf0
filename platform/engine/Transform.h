#pragma once
// Position, rotation and scale of a game object, local to its parent, and the world values.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace zen::engine {

enum class Space { Self, World };

class Transform final : public Component {
public:
    Transform() = default;
    Transform(const Transform& other) = default;
    ~Transform() override;

    [[nodiscard]] Vector3 localPosition() const { return localPosition_; }
    [[nodiscard]] Quaternion localRotation() const { return localRotation_; }
    [[nodiscard]] Vector3 localScale() const { return localScale_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        Changed();
    }
    void SetLocalRotation(Quaternion r) {
        localRotation_ = glm::normalize(r);
        Changed();
    }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        Changed();
    }
    [[nodiscard]] Vector3 localEulerAngles() const { return EulerAngles(localRotation_); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Euler(degrees)); }

    [[nodiscard]] Vector3 position() const;
    [[nodiscard]] Quaternion rotation() const;
    /// World scale, ignoring any skew from rotated parents.
    [[nodiscard]] Vector3 lossyScale() const;
    void SetPosition(Vector3 world);
    void SetRotation(Quaternion world);
    [[nodiscard]] Vector3 eulerAngles() const { return EulerAngles(rotation()); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Euler(degrees)); }

    [[nodiscard]] Vector3 forward() const { return rotation() * kForward; }
    [[nodiscard]] Vector3 right() const { return rotation() * kRight; }
    [[nodiscard]] Vector3 up() const { return rotation() * kUp; }
    [[nodiscard]] glm::mat4 localToWorldMatrix() const;
    [[nodiscard]] Vector3 TransformPoint(Vector3 local) const;
    [[nodiscard]] Vector3 InverseTransformPoint(Vector3 world) const;

    /// Moves by `delta`, measured along the object's own axes (Self) or the world's.
    void Translate(Vector3 delta, Space relativeTo = Space::Self);
    /// Turns by Euler angles in degrees about the object's own axes (Self) or the world's.
    void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
    /// Turns +z towards `target`.
    void LookAt(Vector3 target, Vector3 worldUp = kUp);

    [[nodiscard]] Transform* parent() const;
    /// Moves the object under `parent` (nullptr: the scene root); by default the world pose stays.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    [[nodiscard]] std::size_t childCount() const;
    [[nodiscard]] Transform& GetChild(std::size_t index) const;
    /// A descendant at a relative path of names ("Panel/Button"), active or not.
    [[nodiscard]] Transform* Find(std::string_view relativePath) const;

    /// When this transform's own values or its parent last changed, on a clock that every
    /// transform shares. An object's world pose can have moved since clock value `t` only if its
    /// own stamp or an ancestor's is later than `t`; writing the same value again still counts.
    [[nodiscard]] std::uint64_t changeStamp() const { return changeStamp_; }
    /// The shared clock: the latest stamp given to any transform.
    [[nodiscard]] static std::uint64_t changeClock() { return changeClock_; }
    /// Whether this transform's stamp or an ancestor's is later than clock value `since`.
    [[nodiscard]] bool MovedSince(std::uint64_t since) const;

    /// While kept, the list of transforms stamped since it was last taken: each once, in the order
    /// of their first stamp, null where one was destroyed since. An object's world pose can have
    /// moved only if it or an ancestor is in it. For the one reader that wants what moved without
    /// asking every transform it follows.
    static void KeepChangeList(bool keep);
    /// Hands the list over in `into` and starts a new one.
    static void TakeChangeList(std::vector<Transform*>& into);

private:
    // The world values, composed from the local ones up the parents and kept until this transform
    // changes or its parent's values are worked out anew. Moving obstacles and the bot ask for them
    // many times a frame, mostly of objects whose parents stand still.
    struct WorldValues {
        glm::mat4 matrix{1.0f};
        glm::mat4 inverse{1.0f};  // of `matrix`, worked out when first asked for
        Quaternion rotation = glm::identity<Quaternion>();
        Vector3 scale{1.0f};
        std::uint64_t version = 0;  // unique to each working out; 0 for never
        std::uint64_t inverseVersion = 0;
        std::uint64_t workedOutAt = 0;    // the change clock then
        std::uint64_t parentVersion = 0;  // the parent's values composed in; 0 for none
    };

    // Where a transform stands in the change list; a copy is not in it.
    struct ListedAt {
        std::uint64_t list = 0;  // the number of the list it is in; 0 for none
        std::size_t index = 0;
        ListedAt() = default;
        ListedAt(const ListedAt&) {}
        ListedAt& operator=(const ListedAt&) { return *this; }
    };

    void Changed() {
        changeStamp_ = ++changeClock_;
        if (keepChangeList_ && listedAt_.list != changeListNumber_) List();
    }
    void List();
    [[nodiscard]] const WorldValues& worldValues() const;
    [[nodiscard]] const glm::mat4& worldToLocalMatrix() const;

    inline static std::uint64_t changeClock_ = 0;
    inline static std::uint64_t worldVersions_ = 0;
    inline static bool keepChangeList_ = false;
    inline static std::uint64_t changeListNumber_ = 1;
    inline static std::vector<Transform*> changeList_;
    Vector3 localPosition_{0.0f};
    Quaternion localRotation_ = glm::identity<Quaternion>();
    Vector3 localScale_{1.0f};
    std::uint64_t changeStamp_ = 0;
    ListedAt listedAt_;
    mutable WorldValues world_;
};

}  // namespace zen::engine
