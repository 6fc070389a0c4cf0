#pragma once
// A template object tree from the resource store, to be copied with Instantiate.
#include <string>

namespace zen::engine {

class GameObject;

class Prefab {
public:
    Prefab() = default;
    Prefab(GameObject* root, std::string path) : root_(root), path_(std::move(path)) {}

    [[nodiscard]] GameObject* root() const { return root_; }
    [[nodiscard]] const std::string& path() const { return path_; }
    explicit operator bool() const { return root_ != nullptr; }

private:
    GameObject* root_ = nullptr;  // owned by the resource store, which outlives every scene
    std::string path_;
};

}  // namespace zen::engine
