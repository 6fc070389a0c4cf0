#pragma once
// Marks a box in a level template; it has no behaviour of its own.
#include "platform/engine/Behaviour.h"

namespace zen {

class BoxMover final : public engine::Behaviour {};

}  // namespace zen
