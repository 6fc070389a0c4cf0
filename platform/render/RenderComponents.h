#pragma once
// Makes the render components and asset types known to content files.

namespace zen::render {

/// Registers Camera, MeshFilter, MeshRenderer, ParticleSystem, LineRenderer, TextMesh,
/// AdvancedText and Bloom under their class names, and the loaders of meshes, materials and
/// textures. Calling it again changes nothing.
void RegisterRenderComponents();

}  // namespace zen::render
