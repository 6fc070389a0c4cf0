#pragma once
// Something drawn in one colour that tweens and scripts may read and change: UI images and texts,
// 3D labels. Implemented beside Behaviour: `class Image : public Behaviour, public Colored`.
#include "platform/engine/Math.h"

namespace zen::engine {

class Colored {
public:
    virtual ~Colored();
    [[nodiscard]] virtual Color color() const = 0;
    virtual void SetColor(Color c) = 0;
};

}  // namespace zen::engine
