#pragma once
// Draws each frame after LateUpdate, into the current GL context: the main camera's view of every
// active mesh renderer, particle system, line and 3D label, the bloom when the camera's Bloom is
// enabled, then the list shown over the scene (ScreenOverlay.h; the UI's) on top. Presenting the
// frame is the window's part, so that the finished frame can still be read back first. It draws on
// one of two paths (RenderPath.h), chosen when it starts.
#include <memory>
#include <optional>

#include "platform/engine/Engine.h"
#include "platform/render/Bitmap.h"
#include "platform/render/RenderError.h"
#include "platform/render/RenderPath.h"

namespace zen::render {

class Renderer final : public engine::EngineModule {
public:
    /// Needs a current GL context (a Window's); compiles the shaders, throwing RenderError when
    /// one does not compile. Draws on `asked`, or with none on the path the driver suits
    /// (DefaultRenderPath; always the GPU path on WebGL); a GPU path that cannot start is one log
    /// line and the software path.
    explicit Renderer(std::optional<RenderPath> asked = std::nullopt);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void EndOfUpdate() override;
    /// The frame drawn last, rows from the top, as large as the screen.
    [[nodiscard]] Bitmap ReadFrame() const;
    /// Waits until the frame is completely drawn (for timing).
    void Finish() const;
    [[nodiscard]] RenderPath path() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace zen::render
