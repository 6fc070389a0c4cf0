/*
 * Loads templates, assets and scene texts from the content folder and caches the first two. A
 * result enters its cache only after the path check, the reading and the parsing have worked, so a
 * failed load is tried afresh on the next request. ParseTemplate is given the store itself, so a
 * template that includes another comes back into LoadPrefab before the outer call is done, and
 * loading_ holds that chain. Failures travel as ContentError, which Resources::Load turns into a
 * report to the engine.
 */
#include "platform/engine/Resources.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <string_view>

#include "platform/engine/ComponentTypes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RegularFile.h"

namespace zen::engine {

namespace {

struct LoaderRegistry {
    std::mutex mutex;
    std::unordered_map<std::type_index, AssetLoaders::Loader> loaders;
};

// The registry is built on first use, so loaders can be registered even while global objects of
// other source files are still being initialised.
LoaderRegistry& TheLoaders() {
    static LoaderRegistry registry;
    return registry;
}

/// A relative path of plain names, so that content can never reach outside its folder.
bool IsResourcePath(std::string_view path) {
    // A NUL would cut the name short in the system's C calls, and a backslash separates folders on
    // Windows.
    if (path.empty() || path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos)
        return false;
    const std::filesystem::path asPath(path);
    if (asPath.has_root_name() || asPath.has_root_directory()) return false;
    // Checks the segments between slashes. For "a/b" they are "a" and "b"; then start is 4, past
    // the size of 3, and the loop ends. The loop also runs when start equals the size, so the
    // trailing slash of "a/" yields an empty segment and the path is refused.
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const std::string_view segment = path.substr(start, slash - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        start = slash + 1;
    }
    return true;
}

/// The file's text, or nothing when there is no such file; a FIFO or a device in its place is
/// refused without waiting on it.
std::optional<std::string> ReadFile(const std::filesystem::path& file, const std::string& source) {
    FileBytes read = ReadRegularFile(file);
    if (read.state == FileBytes::State::refused) throw ContentError(source + ": " + read.problem);
    if (read.state == FileBytes::State::missing) return std::nullopt;
    return std::move(read.bytes);
}

// Levels are kept apart from the small templates they are built from.
std::string TemplateFile(const std::string& path) {
    return (path.starts_with("LevelPrefabs/") ? "levels/" : "prefabs/") + path + ".json";
}

}  // namespace

void AssetLoaders::Add(const std::type_info& type, Loader load) {
    LoaderRegistry& r = TheLoaders();
    std::lock_guard lock(r.mutex);
    // A second registration for the same type replaces the first.
    r.loaders.insert_or_assign(std::type_index(type), std::move(load));
}

AssetLoaders::Loader AssetLoaders::Find(const std::type_info& type) {
    LoaderRegistry& r = TheLoaders();
    std::lock_guard lock(r.mutex);
    const auto it = r.loaders.find(std::type_index(type));
    // Returns a copy, so the loader runs after the lock is released and may use the registry
    // itself.
    return it == r.loaders.end() ? Loader() : it->second;
}

ResourceStore::ResourceStore(std::filesystem::path contentRoot) : root_(std::move(contentRoot)) {}

ResourceStore::~ResourceStore() = default;

Prefab ResourceStore::LoadPrefab(const std::string& path) {
    // Paths become keys only after passing the checks below, so a hit needs none of them.
    if (const auto it = templates_.find(path); it != templates_.end()) return Prefab(it->second.get(), path);
    if (!IsResourcePath(path)) throw ContentError("resource path '" + path + "': not a path inside the content folder");
    const std::string file = TemplateFile(path);
    const std::string source = "content/" + file;
    // When A includes B and B includes A, the second call for A finds it here, as A is cached only
    // once it is fully parsed. Without this check the calls would nest until the depth limit and
    // give a less exact message.
    if (loading_.contains(path)) throw ContentError(source + ": template '" + path + "' includes itself");
    // Each template read inside another is one level deeper on the stack.
    if (loading_.size() >= std::size_t(kMaxObjectDepth))
        throw ContentError(source + ": templates include each other more than " + std::to_string(kMaxObjectDepth) +
                           " deep");
    loading_.insert(path);
    // Takes the path out of loading_ on return and on an exception alike. Left behind after a
    // failed load, it would make the next attempt look like a template that includes itself.
    struct Finished {
        std::set<std::string>& loading;
        const std::string& path;
        ~Finished() { loading.erase(path); }
    } finished{loading_, path};

    const std::optional<std::string> text = ReadFile(root_ / file, source);
    if (!text) throw ContentError(source + ": no template at resource path '" + path + "'");
    std::unique_ptr<GameObject> root = ParseTemplate(*text, source, *this);
    // The pointer is taken before ownership moves into the map. It stays valid when the map grows,
    // because only the unique_ptr is stored there and the object stays where it is.
    GameObject* kept = root.get();
    templates_.emplace(path, std::move(root));
    return Prefab(kept, path);
}

std::shared_ptr<Asset> ResourceStore::LoadAsset(const std::type_info& type, const std::string& name) {
    // The type is part of the key, so assets of different types may share a name.
    const auto key = std::make_pair(std::type_index(type), name);
    if (const auto it = assets_.find(key); it != assets_.end()) return it->second;
    const std::string typeName = ComponentTypes::NameOf(type);
    const std::string asset = typeName + " '" + name + "'";
    if (!IsResourcePath(name)) throw ContentError(asset + ": not a path inside the content folder");
    const AssetLoaders::Loader load = AssetLoaders::Find(type);
    if (!load) throw ContentError(asset + ": no loader is registered for " + typeName);
    std::shared_ptr<Asset> loaded;
    // Puts the asset's type and name before the loader's own message and gives callers a single
    // exception type to catch.
    try {
        loaded = load(root_, name);
    } catch (const std::exception& e) {
        throw ContentError(asset + ": " + e.what());
    }
    if (!loaded) throw ContentError(asset + ": not found");
    // Replaces any name the loader set, so the asset carries the one it was requested by.
    loaded->name = name;
    assets_.emplace(key, loaded);
    return loaded;
}

ContentFile ResourceStore::ReadScene(const std::string& name) const {
    const std::string file = "scenes/" + name + ".json";
    // The source is filled in before the name is checked so that the error can show it; the disk
    // is touched only after the check.
    ContentFile scene{"content/" + file, {}};
    if (!IsResourcePath(name)) throw ContentError(scene.source + ": not a scene name");
    std::optional<std::string> text = ReadFile(root_ / file, scene.source);
    if (!text) throw ContentError(scene.source + ": no such scene file");
    scene.text = std::move(*text);
    return scene;
}

Prefab Resources::Load(const std::string& path) {
    try {
        return Engine::current().resources().LoadPrefab(path);
    } catch (const ContentError& e) {
        Engine::current().ReportContentError(e.what());
        return {};
    }
}

}  // namespace zen::engine
