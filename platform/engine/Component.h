#pragma once
// A part attached to one game object; Behaviour adds the enabled switch and the lifecycle hooks.
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Object.h"
#include "platform/engine/Operations.h"

namespace zen::engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    Component() = default;
    Component(const Component&) : Object() {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    [[nodiscard]] GameObject& gameObject() const { return *gameObject_; }
    [[nodiscard]] Transform& transform() const;

    /// Lists the fields content may set, in declaration order.
    virtual void Fields(FieldVisitor&) {}
    /// Lists the operations UI controls may call by name.
    virtual void Operations(OperationVisitor&) {}

    template <class T>
    [[nodiscard]] T* GetComponent() const;

private:
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
};

}  // namespace zen::engine
