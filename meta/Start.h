#pragma once
// The stage label of the scene named "11": "stage " and the current level on the object's 3D text.
// Known to the content as "Start"; the class has its own name because Start is a lifecycle hook.
#include <cstdint>

#include "platform/engine/Behaviour.h"

namespace zen {

class StageLabel final : public engine::Behaviour {
public:
    static constexpr std::int32_t kDefaultLevel = 11;

    void Awake() override;
};

}  // namespace zen
