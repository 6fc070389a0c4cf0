/*
 * Keeps shared and owned materials in one pointer, told apart by a flag that decides whether
 * material() must copy first.
 */
#include "platform/render/MeshRenderer.h"

namespace zen::render {

void MeshRenderer::Fields(engine::FieldVisitor& v) { v.Field("material", shared_); }

const std::shared_ptr<Material>& MeshRenderer::material() {
    if (!owned_) {
        auto own = shared_ ? std::make_shared<Material>(*shared_) : std::make_shared<Material>();
        own->name = (shared_ ? shared_->name : std::string("Default")) + " (Instance)";
        shared_ = std::move(own);
        owned_ = true;
    }
    return shared_;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    shared_ = std::move(material);
    owned_ = false;
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> material) {
    shared_ = std::move(material);
    // Null counts as not owned, so that material() makes a default one instead of returning null.
    owned_ = shared_ != nullptr;
}

}  // namespace zen::render
