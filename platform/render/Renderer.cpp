/*
 * Draws one frame per EndOfUpdate. It clears the window, walks the behaviours once to sort what is
 * visible into lists, draws the meshes, then the sprites tested against their depth, then the
 * bloom, the overlay and the notice of unsaved files. The State holds the two passes that differ
 * between the render paths, plus the sprite batch, texture cache and font that both paths share.
 * The order matters: the overlay comes after the bloom so that the UI does not glow, and ReadFrame
 * sees only what DrawFrame has finished.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/StartUpLog.h"
#include "platform/engine/UnsavedFiles.h"
#include "platform/render/Bloom.h"
#include "platform/render/BloomPass.h"
#include "platform/render/Camera.h"
#include "platform/render/FramebufferBloom.h"
#include "platform/render/Gl.h"
#include "platform/render/GpuCache.h"
#include "platform/render/InstancedMeshPass.h"
#include "platform/render/MaterialSymbols.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshPass.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ScreenOverlay.h"
#include "platform/render/SpriteQuads.h"

namespace zen::render {

namespace {

using engine::Color;
using engine::Vector3;

constexpr std::uint64_t kFramesBetweenCleanUps = 120;

/// A round dot that fades to its rim: what particles without a texture of their own look like.
std::shared_ptr<Texture> SoftDot() {
    // Every texel is white, even where it is transparent, so filtering at the rim cannot blend in
    // a dark colour.
    constexpr int kSize = 32;
    Bitmap dot = Bitmap::Filled(kSize, kSize, {255, 255, 255, 0});
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Texel centres are mapped to -1..1, so the dot is symmetric: x = 0 gives -0.96875 and
            // x = 31 gives 0.96875.
            const float dx = (float(x) + 0.5f) / kSize * 2.0f - 1.0f;
            const float dy = (float(y) + 0.5f) / kSize * 2.0f - 1.0f;
            // The clamp matters in the corners, where the distance exceeds 1: a negative fade
            // would turn positive again when squared below. Halfway to the rim the fade is 0.5 and
            // the alpha 63.
            const float fade = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            dot.rgba[std::size_t(y * kSize + x) * 4 + 3] = static_cast<std::uint8_t>(255.0f * fade * fade);
        }
    }
    return std::make_shared<Texture>(std::move(dot));
}

/// A mesh whose material's symbol is drawn over it this frame.
struct SymbolDraw {
    const Material* material;
    const Mesh* mesh;
    glm::mat4 model;
};

/// What the scene holds this frame, gathered in one walk over the behaviours.
struct Gathered {
    // Blended meshes are kept apart from the opaque ones because they mix with what is already
    // drawn behind them.
    std::vector<MeshDraw> opaque;
    std::vector<MeshDraw> blended;
    std::vector<SymbolDraw> symbols;
    std::vector<const ParticleSystem*> particles;
    std::vector<const LineRenderer*> lines;
    std::vector<const Label3D*> labels;
};

}  // namespace

struct Renderer::State {
    RenderPath path = RenderPath::Software;
    std::unique_ptr<MeshDrawer> meshes;
    std::unique_ptr<GlowDrawer> bloom;
    SpriteBatch sprites;
    GpuCache cache;
    std::shared_ptr<Texture> dot = SoftDot();
    std::unique_ptr<Font> font;
    bool fontTried = false;
    std::uint64_t frames = 0;
    // Kept between frames so that the lists can reuse their memory. The raw pointers in it are
    // good only for the frame that gathered them, as the scene may destroy its objects afterwards.
    Gathered scene;
    // Scratch space, cleared before each object's quads are built and handed to the batch.
    std::vector<SpriteVertex> quads;

    void DrawFrame();
    void Gather(const Camera& camera, bool withSymbols);
    void DrawSprites(const Camera& camera, const MaterialSymbols* symbols);
    void DrawOverlay(const DrawList& list);
    void DrawSaveNotice();
    [[nodiscard]] const Font* TheFont();
    /// 0 for none: such quads are drawn in their colours alone.
    [[nodiscard]] unsigned int TextureOf(const std::shared_ptr<Texture>& texture) {
        return texture ? cache.TextureFor(texture) : 0;
    }
    // Reads the font without a check, so call it only after TheFont() has returned one.
    [[nodiscard]] SpriteStyle TextStyle(const TextOutline& outline) {
        // The shader puts the outline's edge at 0.5 minus this width in the distance field.
        // Stopping at 0.45 keeps that edge at 0.05 or more, since at 0 the outline would cover the
        // whole quad.
        const float width = std::clamp(outline.width * font->fieldPerSize(), 0.0f, 0.45f);
        return {TextureOf(font->atlas()), true, width, outline.color};
    }
};

Renderer::Renderer(std::optional<RenderPath> asked) : state_(std::make_unique<State>()) {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // The software path reads every frame back, which WebGL cannot do without a stall.
    state_->path = asked.value_or(kWebGl ? RenderPath::Gpu : DefaultRenderPath(name ? name : ""));
    if (state_->path == RenderPath::Gpu) {
        try {
            // If the bloom throws after the mesh pass was made, the mesh pass is simply replaced
            // by the software one below.
            state_->meshes = std::make_unique<InstancedMeshPass>();
            state_->bloom = std::make_unique<FramebufferBloom>();
        } catch (const RenderError& e) {
            engine::Debug::LogError(std::string("render: the GPU path cannot start (") + e.what() +
                                    "); drawing on the software path");
            state_->path = RenderPath::Software;
        }
    }
    // A second test rather than an else, so that a failed GPU start also ends up here. An error
    // thrown on this path is not caught and leaves the constructor.
    if (state_->path == RenderPath::Software) {
        state_->meshes = std::make_unique<MeshPass>();
        state_->bloom = std::make_unique<BloomPass>();
    }
    engine::Debug::Log("render: the " + std::string(NameOf(state_->path)) + " path, on " + (name ? name : "?"));
}

Renderer::~Renderer() = default;

void Renderer::EndOfUpdate() {
    const engine::StartUpLog::Part timed("drawing");
    state_->DrawFrame();
}

void Renderer::State::DrawFrame() {
    const int width = std::max(engine::Screen::width(), 1);
    const int height = std::max(engine::Screen::height(), 1);
    Camera* camera = Camera::main();
    const Bloom* glow = camera ? camera->GetComponent<Bloom>() : nullptr;
    // A disabled component counts as a missing one, so the code below needs only a null check.
    if (glow && !glow->isActiveAndEnabled()) glow = nullptr;
    const MaterialSymbols* symbols = camera ? camera->GetComponent<MaterialSymbols>() : nullptr;
    if (symbols && !symbols->isActiveAndEnabled()) symbols = nullptr;

    // The bloom or a ReadFrame may have left other bindings, so the frame starts by choosing the
    // window and its full size.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    const Color background = camera ? camera->backgroundColor : Color(0.0f, 0.0f, 0.0f, 1.0f);
    glClearColor(background.x, background.y, background.z, 1.0f);
    // glClear obeys the depth mask: with writing off, the last frame's depth would stay and hide
    // parts of this one.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (camera) {
        Gather(*camera, symbols != nullptr);
        // Meshes go first because the sprites are tested against the depth buffer and must be
        // hidden by whatever stands before them.
        meshes->Draw(scene.opaque, scene.blended, camera->viewProjectionMatrix(), camera->transform().position(), cache);
        DrawSprites(*camera, symbols);
    }
    // A glow is found only on a camera, so there is none without one. The sprite batch is lent to
    // the pass, which is why DrawSprites has to have flushed its own quads by now.
    if (glow) bloom->Apply(width, height, glow->threshold, glow->intensity, sprites);
    if (const DrawList* overlay = OverScene()) DrawOverlay(*overlay);
    if (engine::UnsavedFiles::Any()) DrawSaveNotice();
    // Counted before the test, so the first clean-up comes after frame 120 and not on the very
    // first frame.
    if (++frames % kFramesBetweenCleanUps == 0) cache.DropUnused();
}

// Sorts the active behaviours into the scene's lists. Each one lands in the first branch whose
// type it matches, and other behaviours are passed over.
void Renderer::State::Gather(const Camera& camera, bool withSymbols) {
    scene.opaque.clear();
    scene.blended.clear();
    scene.symbols.clear();
    scene.particles.clear();
    scene.lines.clear();
    scene.labels.clear();
    const engine::Transform& eye = camera.transform();
    const Vector3 eyePosition = eye.position();
    const Vector3 forward = eye.forward();
    for (engine::Behaviour* b : engine::Engine::current().behaviours()) {
        if (!b || !b->isActiveAndEnabled()) continue;
        if (auto* renderer = dynamic_cast<MeshRenderer*>(b)) {
            const MeshFilter* filter = renderer->GetComponent<MeshFilter>();
            // A renderer without a filter or a mesh has nothing to draw and is skipped without a
            // message.
            if (!filter || !filter->mesh) continue;
            const Material* material = renderer->sharedMaterial().get();
            MeshDraw draw{material, filter->mesh, renderer->transform().localToWorldMatrix(), 0.0f};
            // Column 3 of the model matrix is the object's position, so this is its distance along
            // the view direction, negative behind the camera. With the eye at the origin looking
            // along +z, an object at (3, 0, 5) has depth 5, not its straight-line distance of
            // about 5.83.
            draw.depth = glm::dot(Vector3(draw.model[3]) - eyePosition, forward);
            // Must come before the draw is moved into its list below. A mesh without a material
            // has no symbol and is drawn as opaque.
            if (withSymbols && material && material->symbol)
                scene.symbols.push_back({material, filter->mesh.get(), draw.model});
            (material && material->transparent ? scene.blended : scene.opaque).push_back(std::move(draw));
        } else if (auto* system = dynamic_cast<ParticleSystem*>(b)) {
            if (system->particleCount() > 0) scene.particles.push_back(system);
        } else if (auto* line = dynamic_cast<LineRenderer*>(b)) {
            scene.lines.push_back(line);
        } else if (auto* label = dynamic_cast<Label3D*>(b)) {
            if (!label->text.empty()) scene.labels.push_back(label);
        }
    }
}

void Renderer::State::DrawSprites(const Camera& camera, const MaterialSymbols* symbols) {
    if (scene.particles.empty() && scene.lines.empty() && scene.labels.empty() && scene.symbols.empty()) return;
    glEnable(GL_DEPTH_TEST);
    // Sprites are hidden by meshes but write no depth, so that the transparent parts of one quad
    // do not cut holes into those behind it.
    glDepthMask(GL_FALSE);
    // Quads are visible from both sides, so their winding does not matter.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour is blended by alpha, while the factors zero and one leave the window's own alpha as
    // it was.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    sprites.Begin(camera.viewProjectionMatrix());
    const engine::Transform& eye = camera.transform();
    for (const ParticleSystem* system : scene.particles) {
        quads.clear();
        AddParticleQuads(*system, eye.right(), eye.up(), quads);
        // The dot stands in both for a missing material and for a material without a texture.
        const auto& texture = system->material && system->material->mainTexture ? system->material->mainTexture : dot;
        sprites.Add(quads, {TextureOf(texture)});
    }
    for (const LineRenderer* line : scene.lines) {
        quads.clear();
        AddLineQuads(*line, eye.position(), quads);
        // Unlike particles, a line without a texture gets no dot: texture 0 draws its plain
        // colours.
        sprites.Add(quads, {TextureOf(line->material ? line->material->mainTexture : nullptr)});
    }
    if (symbols) {
        // By picture, so that each colour's symbols go to GL in one call.
        std::sort(scene.symbols.begin(), scene.symbols.end(), [](const SymbolDraw& a, const SymbolDraw& b) {
            // The order of the addresses means nothing; it only has to bring equal pictures
            // together.
            return a.material->symbol.get() < b.material->symbol.get();
        });
        for (const SymbolDraw& symbol : scene.symbols) {
            quads.clear();
            AddSymbolQuads(*symbols, *symbol.mesh, symbol.model, eye.position(), eye.right(), eye.up(), quads);
            sprites.Add(quads, {TextureOf(symbol.material->symbol)});
        }
    }
    // The font is asked for only when there is a label, so a scene without text never loads it
    // here.
    if (!scene.labels.empty() && TheFont()) {
        for (const Label3D* label : scene.labels) {
            quads.clear();
            AddLabelQuads(*label, *font, quads);
            sprites.Add(quads, TextStyle(label->outline()));
        }
    }
    sprites.Flush();
    // Depth writing is switched back on for whatever draws next; the other states are left as set.
    glDepthMask(GL_TRUE);
}

void Renderer::State::DrawOverlay(const DrawList& list) {
    if (list.empty()) return;
    // This runs after the scene and the bloom, so it sets each state it depends on instead of
    // trusting what they left.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    // At least 1, because a width or height of 0 would make the projection below divide by zero.
    const float width = float(std::max(engine::Screen::width(), 1));
    const float height = float(std::max(engine::Screen::height(), 1));
    // One unit is one pixel, with the origin at the bottom left and y upwards: on a screen 800
    // wide, x = 400 lands in the middle.
    sprites.Begin(glm::ortho(0.0f, width, 0.0f, height, -1.0f, 1.0f));
    // With the depth test off, the list's order has to decide what covers what, so it goes from
    // back to front.
    for (const DrawItem& item : list) {
        quads.clear();
        if (item.kind == DrawItem::Kind::Quad) {
            AddScreenRectQuad(item, quads);
            sprites.Add(quads, {TextureOf(item.texture)});
        } else if (!item.text.empty() && TheFont()) {
            AddScreenTextQuads(item, *font, quads);
            sprites.Add(quads, TextStyle({}));
        }
    }
    sprites.Flush();
}

// A strip along the bottom edge, over the game's UI: it takes no clicks and stops no clock, so
// neither the game's own notices nor its time scale notice it.
void Renderer::State::DrawSaveNotice() {
    const float width = float(std::max(engine::Screen::width(), 1));
    const float height = float(std::max(engine::Screen::height(), 1));
    // A fiftieth of the height but never under 14: 1080 rows give 21.6 and a strip of 69.12, while
    // 600 rows would give 12 and so get 14 and a strip of 44.8.
    const float fontSize = std::max(14.0f, height / 50.0f);
    const float strip = fontSize * 3.2f;
    // The background is item 0 and keeps the default kind; the text is item 1, so that it lies on
    // top.
    DrawList notice(2);
    notice[0].rect = {0.0f, 0.0f, width, strip};
    notice[0].color = Color(0.45f, 0.05f, 0.05f, 0.9f);
    notice[1].kind = DrawItem::Kind::Text;
    // Inset by one font size at the left and at the right.
    notice[1].rect = {fontSize, 0.0f, width - 2.0f * fontSize, strip};
    notice[1].text = engine::UnsavedFiles::Notice();
    notice[1].fontSize = fontSize;
    DrawOverlay(notice);
}

const Font* Renderer::State::TheFont() {
    if (!fontTried) {
        // Set before loading, so that a font that fails is tried and logged once and not again
        // every frame. Callers have to handle the null that then comes back.
        fontTried = true;
        const std::filesystem::path file = Font::DefaultFile();
        std::string error;
        font = Font::Load(file, error);
        if (!font)
            engine::Debug::LogError("render: cannot load the font " + file.string() + " (" + error +
                                    "); texts are not drawn");
    }
    return font.get();
}

Bitmap Renderer::ReadFrame() const {
    const int width = std::max(engine::Screen::width(), 1);
    const int height = std::max(engine::Screen::height(), 1);
    Bitmap frame = Bitmap::Filled(width, height, {0, 0, 0, 255});
    std::vector<std::uint8_t> rows(frame.rgba.size());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Rows without padding, since the copy below counts on exactly width * 4 bytes for each.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL's rows start at the bottom; the window's alpha says nothing, so it is made opaque.
    const std::size_t row = std::size_t(width) * 4;
    for (int y = 0; y < height; ++y) {
        // Turns the picture upside down: with a height of 3, row 0 of the result comes from GL's
        // row 2.
        const std::uint8_t* from = rows.data() + std::size_t(height - 1 - y) * row;
        std::uint8_t* to = frame.rgba.data() + std::size_t(y) * row;
        for (std::size_t i = 0; i < row; ++i) to[i] = (i % 4 == 3) ? 255 : from[i];
    }
    return frame;
}

void Renderer::Finish() const { glFinish(); }

RenderPath Renderer::path() const { return state_->path; }

}  // namespace zen::render
