/*
 * Forwards static calls to the TimeState of the current Engine, which holds the values; only
 * SetTimeScale writes there.
 */
#include "platform/engine/Time.h"

#include "platform/engine/Engine.h"

namespace zen::engine {

float Time::deltaTime() { return Engine::current().time().deltaTime; }
float Time::unscaledDeltaTime() { return Engine::current().time().unscaledDeltaTime; }
// Narrowed from double, so small steps vanish from the result as the time grows.
float Time::time() { return static_cast<float>(Engine::current().time().time); }
float Time::unscaledTime() { return static_cast<float>(Engine::current().time().unscaledTime); }
float Time::fixedDeltaTime() { return Engine::current().time().fixedDeltaTime; }
float Time::timeScale() { return Engine::current().time().timeScale; }
// A negative scale becomes 0: -0.5 stops scaled time instead of reversing it.
void Time::SetTimeScale(float scale) { Engine::current().time().timeScale = scale < 0.0f ? 0.0f : scale; }
std::uint64_t Time::frameCount() { return Engine::current().time().frameCount; }

}  // namespace zen::engine
