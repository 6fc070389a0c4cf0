#pragma once
// Base of shared assets (materials, meshes, textures, clips) that content names by path.
#include <string>

namespace zen::engine {

class Asset {
public:
    virtual ~Asset() = default;
    std::string name;  ///< the resource path it was loaded from
};

}  // namespace zen::engine
