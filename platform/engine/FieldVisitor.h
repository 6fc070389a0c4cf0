#pragma once
// Component reflection: every component lists its fields once, in declaration order, through a
// visitor. The content loader sets them by name; Instantiate uses it to re-point references.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace zen::engine {

class GameObject;
class Component;
class Asset;
class Prefab;

/// Type-erased view of one `Ref<T>` field.
struct RefSlot {
    void* ref = nullptr;
    const std::type_info* type = &typeid(void);  ///< what the field points at
    GameObject* (*target)(const void* ref) = nullptr;
    /// Points the field at `object` (or the T on it); false when the object has no T.
    bool (*assign)(void* ref, GameObject* object) = nullptr;
};

/// Type-erased view of one `std::shared_ptr<T>` asset field, T derived from `Asset`.
struct AssetSlot {
    void* ptr = nullptr;
    const std::type_info* type = &typeid(void);
    void (*assign)(void* ptr, const std::shared_ptr<Asset>& asset) = nullptr;
};

class FieldVisitor;

/// Type-erased view of one `std::vector<T>` field.
struct ListSlot {
    void* list = nullptr;
    std::size_t (*size)(const void* list) = nullptr;
    void (*resize)(void* list, std::size_t n) = nullptr;
    void (*visit)(void* list, std::size_t i, FieldVisitor& v, std::string_view name) = nullptr;
};

template <class T>
concept Record = requires(T& t, FieldVisitor& v) { t.Fields(v); };

/// Names an enumeration's members for content files: found by argument-dependent lookup as
/// `EnumNames(T{})` returning a span of names indexed by value.
template <class T>
concept NamedEnum = std::is_enum_v<T> && requires { EnumNames(T{}); };

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void Field(std::string_view name, bool& value) = 0;
    virtual void Field(std::string_view name, std::int32_t& value) = 0;
    virtual void Field(std::string_view name, float& value) = 0;
    virtual void Field(std::string_view name, std::string& value) = 0;
    virtual void Field(std::string_view name, Vector2& value) = 0;
    virtual void Field(std::string_view name, Vector3& value) = 0;
    virtual void Field(std::string_view name, Vector4& value) = 0;
    virtual void Field(std::string_view name, Prefab& value) = 0;

    template <class T>
    void Field(std::string_view name, Ref<T>& ref) {
        RefSlot slot{&ref, &typeid(T),
                     [](const void* r) -> GameObject* { return TargetObject(static_cast<const Ref<T>*>(r)->get()); },
                     [](void* r, GameObject* object) { return AssignRef(*static_cast<Ref<T>*>(r), object); }};
        RefField(name, slot);
    }

    template <class T>
        requires std::is_base_of_v<Asset, T>
    void Field(std::string_view name, std::shared_ptr<T>& asset) {
        AssetSlot slot{&asset, &typeid(T), [](void* p, const std::shared_ptr<Asset>& a) {
                           *static_cast<std::shared_ptr<T>*>(p) = std::dynamic_pointer_cast<T>(a);
                       }};
        AssetField(name, slot);
    }

    template <class T>
        requires std::is_enum_v<T>
    void Field(std::string_view name, T& value) {
        auto raw = static_cast<std::int32_t>(value);
        std::span<const std::string_view> names;
        if constexpr (NamedEnum<T>) names = EnumNames(T{});
        EnumField(name, raw, names);
        value = static_cast<T>(raw);
    }

    template <class T>
    void Field(std::string_view name, std::vector<T>& list) {
        static_assert(!std::is_same_v<T, bool>, "use std::vector<char> or a record for flag lists");
        ListSlot slot{&list, [](const void* l) { return static_cast<const std::vector<T>*>(l)->size(); },
                      [](void* l, std::size_t n) { static_cast<std::vector<T>*>(l)->resize(n); },
                      [](void* l, std::size_t i, FieldVisitor& v, std::string_view n) {
                          v.Field(n, (*static_cast<std::vector<T>*>(l))[i]);
                      }};
        ListField(name, slot);
    }

    template <class T>
        requires Record<T>
    void Field(std::string_view name, T& record) {
        BeginRecord(name);
        record.Fields(*this);
        EndRecord();
    }

    /// A reference without which the component cannot work: content that leaves it out or null
    /// is refused when loaded, naming the file, the object and the field.
    template <class T>
    void RequiredField(std::string_view name, Ref<T>& ref) {
        Field(name, ref);
        Require(name);
    }

protected:
    /// Called after the field `name` was visited, for a field content must set.
    virtual void Require(std::string_view /*name*/) {}
    virtual void RefField(std::string_view name, RefSlot& slot) = 0;
    virtual void AssetField(std::string_view name, AssetSlot& slot) = 0;
    virtual void EnumField(std::string_view name, std::int32_t& value, std::span<const std::string_view> names) = 0;
    virtual void ListField(std::string_view name, ListSlot& slot) = 0;
    virtual void BeginRecord(std::string_view name) = 0;
    virtual void EndRecord() = 0;

private:
    // Defined in GameObject.h, which every component includes.
    template <class T>
    static GameObject* TargetObject(T* target);
    template <class T>
    static bool AssignRef(Ref<T>& ref, GameObject* object);
};

/// A visitor that ignores every field; derive from it to act on a few kinds only.
class FieldWalker : public FieldVisitor {
public:
    using FieldVisitor::Field;
    void Field(std::string_view, bool&) override {}
    void Field(std::string_view, std::int32_t&) override {}
    void Field(std::string_view, float&) override {}
    void Field(std::string_view, std::string&) override {}
    void Field(std::string_view, Vector2&) override {}
    void Field(std::string_view, Vector3&) override {}
    void Field(std::string_view, Vector4&) override {}
    void Field(std::string_view, Prefab&) override {}

protected:
    void RefField(std::string_view, RefSlot&) override {}
    void AssetField(std::string_view, AssetSlot&) override {}
    void EnumField(std::string_view, std::int32_t&, std::span<const std::string_view>) override {}
    void ListField(std::string_view name, ListSlot& slot) override {
        for (std::size_t i = 0; i < slot.size(slot.list); ++i) slot.visit(slot.list, i, *this, name);
    }
    void BeginRecord(std::string_view) override {}
    void EndRecord() override {}
};

}  // namespace zen::engine
