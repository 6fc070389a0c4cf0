#pragma once
// Colour is not the only sign: on the main camera's object, while this behaviour is enabled, the
// renderer draws the symbol of every visible mesh's material (a shape per colour) over the mesh,
// turned to the camera and just in front of the side the camera sees. A long mesh gets a row of
// them along its length, so that one is near wherever the ball meets it. Meshes whose material
// has no symbol are left as they are.
#include "platform/engine/GameObject.h"

namespace zen::render {

class MaterialSymbols final : public engine::Behaviour {
public:
    float share = 0.8f;    ///< a symbol's size as a share of the mesh's height or length, whichever is less
    float minSize = 0.9f;  ///< world units, so that thin bars and posts still show a legible mark
    float maxSize = 1.6f;
    float spacing = 2.5f;  ///< along a long mesh, one symbol per this many symbol sizes of its length

    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace zen::render
