#pragma once
// Draws the mesh of the object's MeshFilter with a material.
//
// The shared material is the asset content names, one object for every renderer that names it;
// game code compares sharedMaterial() pointers to tell materials apart. material() gives the
// renderer a material of its own to change: the first call copies the shared material and makes
// the copy the renderer's shared material from then on; later calls return the same copy.
#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/render/Material.h"

namespace zen::render {

class MeshRenderer final : public engine::Behaviour {
public:
    MeshRenderer() = default;
    /// A copy shares the original's material and owns none of its own yet.
    MeshRenderer(const MeshRenderer& other) : Behaviour(other), shared_(other.shared_) {}

    void Fields(engine::FieldVisitor& v) override;

    [[nodiscard]] const std::shared_ptr<Material>& sharedMaterial() const { return shared_; }
    /// The renderer's own material, copied from the shared one (or a new white one) on first use.
    [[nodiscard]] const std::shared_ptr<Material>& material();
    /// Points the renderer at a material it shares; a later material() copies it again.
    void SetSharedMaterial(std::shared_ptr<Material> material);
    /// Makes `material` the renderer's own: material() returns it as it is (null: as if none was set).
    void SetMaterial(std::shared_ptr<Material> material);

private:
    std::shared_ptr<Material> shared_;
    bool owned_ = false;
};

}  // namespace zen::render
