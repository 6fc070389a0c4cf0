/*
 * Keeps one process-wide table of component types, keyed by C++ type, with a second index from
 * content name to type. A named registration sets the whole entry, while an unnamed one fills in a
 * missing clone function, so the two may come in either order.
 */
#include "platform/engine/ComponentTypes.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>

namespace zen::engine {

namespace {

struct Registry {
    std::unordered_map<std::type_index, ComponentTypes::Entry> byType;
    std::map<std::string, std::type_index, std::less<>> byName;
};

Registry& TheRegistry() {
    // Built on first use, so registrations made during static initialisation find it ready.
    static Registry registry;
    return registry;
}

}  // namespace

void ComponentTypes::Add(const std::type_info& type, Entry entry, bool named) {
    Registry& r = TheRegistry();
    auto& slot = r.byType[type];
    if (named) {
        r.byName.insert_or_assign(entry.name, std::type_index(type));
        slot = std::move(entry);
    } else if (!slot.clone) {
        slot.clone = std::move(entry.clone);
    }
}

const ComponentTypes::Entry* ComponentTypes::Find(std::string_view name) {
    Registry& r = TheRegistry();
    const auto it = r.byName.find(name);
    // The pointer survives later registrations, because an unordered_map does not move its
    // elements when it grows.
    return it == r.byName.end() ? nullptr : &r.byType.at(it->second);
}

const ComponentTypes::Entry* ComponentTypes::Find(const std::type_info& type) {
    Registry& r = TheRegistry();
    const auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : &it->second;
}

std::string ComponentTypes::NameOf(const Component& component) { return NameOf(typeid(component)); }

std::string ComponentTypes::NameOf(const std::type_info& type) {
    if (const Entry* entry = Find(type); entry && !entry->name.empty()) return entry->name;
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // __cxa_demangle allocates with malloc; on failure this frees null, which does nothing.
    std::free(demangled);
    // Messages name the class, not its namespace.
    if (const auto colons = name.rfind("::"); colons != std::string::npos) name = name.substr(colons + 2);
    return name;
}

}  // namespace zen::engine
