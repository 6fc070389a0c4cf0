#pragma once
// Marks an obstacle in a level template; nothing reads it, the tag "Obstacle" is what counts.
#include "platform/engine/Behaviour.h"

namespace zen {

class Obstacle final : public engine::Behaviour {};

}  // namespace zen
