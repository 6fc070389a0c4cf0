/*
 * Ensures the scene has a "Level" root, then walks the object trees and puts middleMaterial on the
 * renderers of the middle blocks. GenerateLevel is the entry point, and the rest describes the
 * fields to the visitor.
 */
#include "ball_course/LevelGenerator.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Lifetime.h"
#include "platform/engine/Log.h"
#include "platform/render/MeshRenderer.h"

namespace zen {
namespace {

constexpr const char* kLevelName = "Level";
constexpr const char* kMiddleBlockName = "Cube Small";

}  // namespace

void LevelGenerator::ColorOptions::Fields(engine::FieldVisitor& v) {
    v.Field("changeColors", changeColors);
    v.Field("backgroundColor", backgroundColor);
    v.Field("colorBlockMaterial", colorBlockMaterial);
}

void LevelGenerator::Prefabs::Fields(engine::FieldVisitor& v) {
    v.Field("startPlatform", startPlatform);
    v.Field("finishPlatform", finishPlatform);
    v.Field("emptyPlatform", emptyPlatform);
    v.Field("listOfPlatforms", listOfPlatforms);
}

void LevelGenerator::Fields(engine::FieldVisitor& v) {
    v.Field("levelLength", levelLength);
    v.Field("colorOptions", colorOptions);
    v.Field("prefabs", prefabs);
    v.Field("middleMaterial", middleMaterial);
}

void LevelGenerator::GenerateLevel() {
    // An existing "Level" is left untouched, so the loaded course survives and a second run adds
    // no second root.
    if (!engine::GameObject::Find(kLevelName)) {
        ClearScene();
        engine::GameObject::Create(kLevelName);
    }
    if (!middleMaterial) {
        engine::Debug::LogError("LevelGenerator '" + gameObject().path() +
                                "': middleMaterial is not set; the middle blocks keep their colour");
        // Leaving here keeps the blocks from being given a null material; "Level" already exists
        // by this point.
        return;
    }
    const engine::Engine& running = engine::Engine::current();
    // Kept roots are searched as well as scene roots, so blocks under either are found. The name
    // must match exactly, and the blocks all share one material object.
    for (const auto* roots : {&running.sceneRoots(), &running.keptRoots()})
        for (const auto& root : *roots)
            for (render::MeshRenderer* renderer : root->GetComponentsInChildren<render::MeshRenderer>())
                if (renderer->gameObject().name == kMiddleBlockName) renderer->SetSharedMaterial(middleMaterial);
}

// Destruction is immediate because the caller creates a new "Level" right afterwards; a deferred
// one would leave two objects of that name for a while.
void LevelGenerator::ClearScene() {
    if (engine::GameObject* level = engine::GameObject::Find(kLevelName)) engine::DestroyImmediate(*level);
}

}  // namespace zen
