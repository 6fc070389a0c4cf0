#pragma once
// The resource store: template trees and shared assets named by resource paths, each loaded once.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "platform/engine/Asset.h"
#include "platform/engine/ContentLoader.h"
#include "platform/engine/Prefab.h"

namespace zen::engine {

class GameObject;

/// The text of a content file and the name messages give it ("content/scenes/Game.json").
struct ContentFile {
    std::string source;
    std::string text;
};

/// How each asset type is read from the content folder; the module owning a type registers it once.
class AssetLoaders {
public:
    /// Reads the asset `name` ("materials/Blue"); throws, or returns null, when it cannot.
    using Loader =
        std::function<std::shared_ptr<Asset>(const std::filesystem::path& contentRoot, const std::string& name)>;

    template <class T>
    requires std::is_base_of_v<Asset, T>
    static void Register(
        std::function<std::shared_ptr<T>(const std::filesystem::path& contentRoot, const std::string& name)> load) {
        Add(typeid(T), [load = std::move(load)](const std::filesystem::path& root, const std::string& name) {
            return std::shared_ptr<Asset>(load(root, name));
        });
    }
    /// The loader registered for `type`; empty when there is none.
    [[nodiscard]] static Loader Find(const std::type_info& type);

private:
    static void Add(const std::type_info& type, Loader load);
};

/// Owned by the engine; template roots stay alive (and never go live) as long as the store.
class ResourceStore {
public:
    explicit ResourceStore(std::filesystem::path contentRoot);
    ~ResourceStore();
    ResourceStore(const ResourceStore&) = delete;
    ResourceStore& operator=(const ResourceStore&) = delete;

    [[nodiscard]] const std::filesystem::path& contentRoot() const { return root_; }
    /// The template at a resource path: "LevelPrefabs/Level 7" reads levels/LevelPrefabs/Level 7.json,
    /// any other path prefabs/<path>.json. The same path gives the same root; throws ContentError.
    [[nodiscard]] Prefab LoadPrefab(const std::string& path);
    /// The asset of `type` named `name`, read by the loader registered for the type; throws ContentError.
    [[nodiscard]] std::shared_ptr<Asset> LoadAsset(const std::type_info& type, const std::string& name);
    /// The file scenes/<name>.json, for ParseScene; throws ContentError for an unsafe name or a missing file.
    [[nodiscard]] ContentFile ReadScene(const std::string& name) const;

private:
    std::filesystem::path root_;
    std::unordered_map<std::string, std::unique_ptr<GameObject>> templates_;
    std::set<std::string> loading_;  // templates being read, to catch one that includes itself
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> assets_;
};

/// Game code's access to templates of the running engine.
class Resources {
public:
    /// The template at `path`; on bad or missing content, reports it to the engine (which ends the
    /// run) and gives an empty Prefab.
    [[nodiscard]] static Prefab Load(const std::string& path);
};

}  // namespace zen::engine
