/*
 * Collects the view point and the platforms once in Awake, then switches each platform on or off
 * every frame by its distance from the view point.
 */
#include "ball_course/LevelOptimization.h"

#include "platform/engine/Log.h"

namespace zen {

void LevelOptimization::Fields(engine::FieldVisitor& v) {
    v.Field("drawDistance", drawDistance);
    v.Field("viewpoint", viewpoint);
    v.Field("listOfPlatforms", listOfPlatforms);
}

void LevelOptimization::Awake() {
    viewpoint = engine::GameObject::Find("Viewpoint");
    if (!viewpoint)
        engine::Debug::LogError("LevelOptimization '" + gameObject().path() +
                                "': the scene has no active \"Viewpoint\"; the platforms are never culled");
    // Entries that came in through Fields are dropped, so no platform is listed twice. The list
    // must be built before the first cull, because the tag search finds active objects only.
    listOfPlatforms.clear();
    for (engine::GameObject* platform : engine::GameObject::FindGameObjectsWithTag("Platform"))
        listOfPlatforms.emplace_back(platform);
}

void LevelOptimization::UpdatePlatforms() {
    if (!viewpoint) return;
    const engine::Vector3 eye = viewpoint->transform().position();
    // A platform destroyed since Awake leaves an empty reference, which is skipped.
    for (const engine::Ref<engine::GameObject>& platform : listOfPlatforms)
        if (platform) platform->SetActive(glm::distance(eye, platform->transform().position()) <= drawDistance);
}

}  // namespace zen
