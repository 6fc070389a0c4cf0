#pragma once
// The registry of component types: content names them, Instantiate copies them.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "platform/engine/Component.h"

namespace zen::engine {

class ComponentTypes {
public:
    struct Entry {
        std::string name;
        std::function<std::unique_ptr<Component>()> create;
        std::function<std::unique_ptr<Component>(const Component&)> clone;
    };

    /// Makes `T` known to content files under `name` (its C++ name, as content writes it).
    template <class T>
    static void Register(std::string name) {
        Add(typeid(T), Entry{std::move(name), [] { return std::make_unique<T>(); },
                             [](const Component& c) { return std::make_unique<T>(static_cast<const T&>(c)); }},
            true);
    }
    /// Makes `T` copyable by Instantiate even when content never names it.
    template <class T>
    static void Ensure() {
        static const bool once = (Add(typeid(T), Entry{"", nullptr, [](const Component& c) {
                                                           return std::make_unique<T>(static_cast<const T&>(c));
                                                       }},
                                      false),
                                  true);
        (void)once;
    }

    [[nodiscard]] static const Entry* Find(std::string_view name);
    [[nodiscard]] static const Entry* Find(const std::type_info& type);
    /// The content name of a component's type, or its C++ name when it has none.
    [[nodiscard]] static std::string NameOf(const Component& component);
    [[nodiscard]] static std::string NameOf(const std::type_info& type);

private:
    static void Add(const std::type_info& type, Entry entry, bool named);
};

}  // namespace zen::engine
