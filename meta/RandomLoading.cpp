/*
 * Puts a random sprite on the Image beside it at every enable, or logs an error and leaves the
 * picture unchanged.
 */
#include "meta/RandomLoading.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/ui/Image.h"

namespace zen {

void RandomLoading::Fields(engine::FieldVisitor& v) { v.Field("ballImages", ballImages); }

void RandomLoading::OnEnable() {
    auto* image = GetComponent<ui::Image>();
    if (!image || ballImages.empty()) {
        engine::Debug::LogError("RandomLoading on '" + gameObject().path() +
                                "' needs an Image and at least one sprite in \"ballImages\"");
        return;
    }
    // The early return above guarantees at least one entry, so there is a valid index to draw.
    image->sprite = ballImages[std::size_t(engine::Random::Range(0, int(ballImages.size())))];
}

}  // namespace zen
