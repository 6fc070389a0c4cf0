#pragma once
// The loading picture: one of the ball pictures, picked afresh each time its object is shown.
#include <memory>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/render/Texture.h"

namespace zen {

class RandomLoading final : public engine::Behaviour {
public:
    /// Shown on the Image of this component's own object.
    std::vector<std::shared_ptr<render::Texture>> ballImages;

    void Fields(engine::FieldVisitor& v) override;
    void OnEnable() override;
};

}  // namespace zen
