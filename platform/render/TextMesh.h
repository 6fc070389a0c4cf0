#pragma once
// A plain 3D label (see Label3D for its fields).
#include "platform/render/Label3D.h"

namespace zen::render {

class TextMesh final : public Label3D {};

}  // namespace zen::render
