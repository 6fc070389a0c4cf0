/*
 * Fills the engine's registries so that content files can create render components by name and
 * load the assets they refer to. Component types go into ComponentTypes under the names content
 * uses, asset types into AssetLoaders with their static Load function.
 */
#include "platform/render/RenderComponents.h"

#include "platform/engine/ComponentTypes.h"
#include "platform/engine/Resources.h"
#include "platform/render/AdvancedText.h"
#include "platform/render/Bloom.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MaterialSymbols.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextMesh.h"

namespace zen::render {

void RegisterRenderComponents() {
    using engine::AssetLoaders;
    using engine::ComponentTypes;
    // The string is the name that content files hold, so changing one breaks the files that use
    // it, even when the class keeps its name.
    ComponentTypes::Register<Camera>("Camera");
    ComponentTypes::Register<MeshFilter>("MeshFilter");
    ComponentTypes::Register<MeshRenderer>("MeshRenderer");
    ComponentTypes::Register<ParticleSystem>("ParticleSystem");
    ComponentTypes::Register<LineRenderer>("LineRenderer");
    ComponentTypes::Register<TextMesh>("TextMesh");
    ComponentTypes::Register<AdvancedText>("AdvancedText");
    ComponentTypes::Register<Bloom>("Bloom");
    ComponentTypes::Register<MaterialSymbols>("MaterialSymbols");
    AssetLoaders::Register<Mesh>(&Mesh::Load);
    AssetLoaders::Register<Material>(&Material::Load);
    AssetLoaders::Register<Texture>(&Texture::Load);
}

}  // namespace zen::render
