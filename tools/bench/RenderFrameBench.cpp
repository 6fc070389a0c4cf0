// One rendered frame of a scene like the game's: a ball on a track of 500 lit boxes in five
// materials, a glowing gate, a 3D title and a UI panel with text, with the camera's bloom on and
// off, on each render path, at the game's window of 540 × 960 and at 800 × 800. Each frame is
// drawn, presented and waited for with glFinish. The same frame with the camera alone shows the
// floor under those: clearing and presenting the window, and the bloom of a picture with nothing to
// glow. With symbols, four of the five materials carry a colour symbol and the camera draws them: a
// mark over each of about 400 boxes. After the timing, a few frames more are counted by GL call:
// draws, bytes uploaded and read-backs per frame. Needs a display (run it under
// xvfb-run -a -s '-screen 0 1024x768x24'); without one it is skipped. The software bloom's CPU
// part alone, on an 800 × 800 picture, needs none.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/Bitmap.h"
#include "platform/render/BloomGlow.h"
#include "platform/render/GlCallCounter.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "tests/support/Harness.h"

namespace {

using zen::test::Harness;

constexpr int kBoxes = 500;
const char* const kColours[] = {"Red", "Green", "Blue", "Yellow", "Grey"};

std::string Number(float f) { return std::to_string(f); }

std::string Box(int index, float x, float y, float z, float width, float height, float depth) {
    const std::string colour = kColours[index % 5];
    return R"({"name": "Box )" + std::to_string(index) + R"(", "transform": {"position": [)" + Number(x) + ", " +
           Number(y) + ", " + Number(z) + R"(], "scale": [)" + Number(width) + ", " + Number(height) + ", " +
           Number(depth) + R"(]}, "components": [{"type": "MeshFilter", "mesh": "meshes/Cube"},
           {"type": "MeshRenderer", "material": "materials/)" +
           colour + R"("}]},)";
}

/// Track tiles under the ball's path and blocks on three lanes, every tenth metre; or the camera alone.
std::string Scene(bool bloom, bool filled, bool symbols) {
    std::string objects = R"({"name": "Main Camera", "tag": "MainCamera",
        "transform": {"position": [0, 3.2, -5.5], "rotation": [20, 0, 0]},
        "components": [{"type": "Camera", "backgroundColor": [0.12, 0.15, 0.26, 1]},
                       {"type": "Bloom", "enabled": )" +
                          std::string(bloom ? "true" : "false") + R"(}, {"type": "MaterialSymbols", "enabled": )" +
                          std::string(symbols ? "true" : "false") + "}]}";
    if (!filled) return R"({"objects": [)" + objects + "]}";
    objects += ",";
    for (int i = 0; i < kBoxes; ++i) {
        const float z = float(i / 2) * 2.0f;
        objects += i % 2 == 0 ? Box(i, 0, -0.25f, z, 4, 0.5f, 1.9f)
                              : Box(i, float(i / 2 % 3) - 1.0f, 0.4f, z + 1.0f, 0.8f, 0.8f, 0.8f);
    }
    objects += R"(
        {"name": "Ball", "transform": {"position": [0, 0.5, 0]}, "components": [
            {"type": "MeshFilter", "mesh": "meshes/Sphere"}, {"type": "MeshRenderer", "material": "materials/Grey"}]},
        {"name": "Gate", "transform": {"position": [0, 2, 14], "scale": [4, 0.3, 0.3]}, "components": [
            {"type": "MeshFilter", "mesh": "meshes/Cube"}, {"type": "MeshRenderer", "material": "materials/Glow"}]},
        {"name": "Title", "transform": {"position": [0, 4, 12]}, "components": [
            {"type": "TextMesh", "text": "LEVEL 12", "characterSize": 1.2}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Panel", "components": [
                {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                 "sizeDelta": [0, 120]},
                {"type": "Image", "color": [0, 0, 0, 0.4]}], "children": [
                {"name": "Score", "components": [
                    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                    {"type": "Text", "text": "SCORE 1234   COINS 56", "fontSize": 36, "alignment": "MiddleCenter"}]}]}]}
    )";
    return R"({"objects": [)" + objects + "]}";
}

struct Frame {
    zen::render::RenderPath path;
    int width;
    int height;
    bool bloom;
    bool filled;
    bool symbols;
};

void BM_RenderFrame(benchmark::State& state, Frame frame) {
    const auto [path, width, height, bloom, filled, symbols] = frame;
    Harness harness;
    std::filesystem::create_directories(harness.contentPath() / "assets" / "textures");
    if (!zen::render::WritePng(zen::render::Bitmap::Filled(64, 64, {255, 255, 255, 200}),
                               harness.contentPath() / "assets" / "textures" / "Symbol.png")) {
        state.SkipWithError("cannot write the symbol texture");
        return;
    }
    for (const auto& [name, json] : {std::pair{"Red", R"({"color": [0.9, 0.2, 0.25], "symbol": "textures/Symbol"})"},
                                     {"Green", R"({"color": [0.25, 0.8, 0.4], "symbol": "textures/Symbol"})"},
                                     {"Blue", R"({"color": [0.2, 0.5, 0.95], "symbol": "textures/Symbol"})"},
                                     {"Yellow", R"({"color": [1, 0.8, 0.2], "symbol": "textures/Symbol"})"},
                                     {"Grey", R"({"color": [0.55, 0.6, 0.7]})"},
                                     {"Glow", R"({"color": [1, 0.4, 0.8], "emission": [0.9, 0.3, 0.7]})"}})
        harness.WriteContent(std::string("assets/materials/") + name + ".json", json);
    zen::render::WindowSettings settings;
    settings.width = width;
    settings.height = height;
    settings.vsync = false;
    std::unique_ptr<zen::render::Window> window;
    try {
        window = std::make_unique<zen::render::Window>(settings);
    } catch (const zen::render::WindowError& e) {
        state.SkipWithError((std::string("no display: ") + e.what()).c_str());
        return;
    }
    zen::render::Renderer renderer(path);
    harness.engine().AddModule(&renderer);
    harness.LoadSceneText(Scene(bloom, filled, symbols));
    harness.RunFrames(10);  // uploads, the font atlas, the bloom targets
    timespec start{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &start);
    for (auto _ : state) {
        harness.RunFrames(1);
        window->Present();
        renderer.Finish();
    }
    timespec end{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &end);
    zen::render::GlCallCounts counted;
    {
        constexpr int kCounted = 10;
        zen::render::GlCallCounter counter;
        harness.RunFrames(kCounted);
        counted = counter.counts();
        state.counters["draws"] = double(counted.drawCalls) / kCounted;
        state.counters["upload_kb"] = double(counted.bytesUploaded) / 1024.0 / kCounted;
        state.counters["readbacks"] = double(counted.readBacks) / kCounted;
    }
    harness.engine().RemoveModule(&renderer);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // Every thread's work, the rasteriser's included: a steadier figure than the time on a busy machine.
    const double cpu = double(end.tv_sec - start.tv_sec) + double(end.tv_nsec - start.tv_nsec) * 1e-9;
    state.counters["cpu_ms_all_threads"] = cpu * 1000.0 / double(state.iterations());
}

/// Bands of bright and dark colours, about as much glowing as the frame above.
void BM_BloomGlow(benchmark::State& state) {
    constexpr int kSize = 800;
    std::vector<std::uint8_t> picture(std::size_t(kSize) * kSize * 4, 255);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            std::uint8_t* p = &picture[(std::size_t(y) * kSize + std::size_t(x)) * 4];
            const bool bright = (y / 60 + x / 200) % 2 == 0;
            p[0] = bright ? 240 : 40;
            p[1] = bright ? 200 : 60;
            p[2] = bright ? 60 : 90;
        }
    zen::render::BloomGlow glow;
    for (auto _ : state) {
        glow.Make(picture, kSize, kSize, 0.8f);
        benchmark::DoNotOptimize(glow.rgba().data());
    }
}

BENCHMARK(BM_BloomGlow)->Unit(benchmark::kMicrosecond);

/// Every path at both sizes with and without bloom, then the symbols and the camera alone at 800 × 800.
const bool kRegistered = [] {
    using zen::render::RenderPath;
    std::vector<std::pair<std::string, Frame>> frames;
    for (const RenderPath path : {RenderPath::Gpu, RenderPath::Software}) {
        const std::string name(zen::render::NameOf(path));
        for (const auto& [width, height] : {std::pair{540, 960}, {800, 800}}) {
            const std::string size = std::to_string(width) + "x" + std::to_string(height);
            frames.push_back({name + "/" + size + "/bloom", {path, width, height, true, true, false}});
            frames.push_back({name + "/" + size + "/no_bloom", {path, width, height, false, true, false}});
        }
        frames.push_back({name + "/800x800/no_bloom_symbols", {path, 800, 800, false, true, true}});
        frames.push_back({name + "/800x800/empty_bloom", {path, 800, 800, true, false, false}});
        frames.push_back({name + "/800x800/empty_no_bloom", {path, 800, 800, false, false, false}});
    }
    for (const auto& [name, frame] : frames)
        benchmark::RegisterBenchmark(("BM_RenderFrame/" + name).c_str(), BM_RenderFrame, frame)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(2.0);
    return true;
}();

}  // namespace
