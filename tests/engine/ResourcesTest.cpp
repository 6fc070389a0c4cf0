/*
 * Tests how ResourceStore turns resource paths into templates, assets and scene text, what it
 * keeps after a load, and how its errors are worded. Each test writes its files into the content
 * folder of its own Harness and calls the store of that harness's engine. The store reports
 * trouble by throwing ContentError, whose text ErrorOf extracts for comparison. Assets come from
 * three fake loaders registered here, which count, throw or return nothing. The last test covers
 * the Resources facade, which logs an error instead of throwing it.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/engine/Resources.h"
#include "tests/support/Harness.h"
#include "tests/support/SpecialFiles.h"

namespace zen::test {
namespace {

using engine::ContentError;

struct Clip : engine::Asset {
    // The number of the load that made this clip, counted from 1 over the whole test program.
    int serial = 0;
};
struct BrokenClip : engine::Asset {};
struct LostClip : engine::Asset {};

// Never reset between tests, so a test must take a reading first and compare against that.
int clipLoads = 0;

// The lambda is called at once, so the loaders are registered during static initialization, before
// the tests run.
const bool clipLoadersRegistered = [] {
    engine::AssetLoaders::Register<Clip>([](const std::filesystem::path&, const std::string&) {
        auto clip = std::make_shared<Clip>();
        clip->serial = ++clipLoads;
        return clip;
    });
    // The return type has to be written out: the body just throws, so it would otherwise be
    // deduced as void.
    engine::AssetLoaders::Register<BrokenClip>(
        [](const std::filesystem::path&, const std::string&) -> std::shared_ptr<BrokenClip> {
            throw std::runtime_error("bad header");
        });
    // A null pointer is this loader's way of saying that it found nothing, as opposed to the
    // exception above.
    engine::AssetLoaders::Register<LostClip>(
        [](const std::filesystem::path&, const std::string&) { return std::shared_ptr<LostClip>(); });
    return true;
}();

class ResourceStoreTest : public ::testing::Test {
protected:
    [[nodiscard]] engine::ResourceStore& store() { return harness.engine().resources(); }

    /// The message of the ContentError `load` throws; empty when it throws none.
    template <class Load>
    static std::string ErrorOf(Load&& load) {
        // Other exception types pass through and fail the test. A load that succeeds gives an
        // empty string, so it cannot match an expected message.
        try {
            (void)load();
        } catch (const ContentError& e) {
            return e.what();
        }
        return {};
    }

    Harness harness;
};

TEST_F(ResourceStoreTest, TemplatesAreLoadedOnceFromTheirFolder) {
    harness.WriteContent("prefabs/Coins/Coin.json", R"({"name": "Coin"})");
    // Paths that begin with LevelPrefabs/ are looked up under levels, the others here under
    // prefabs.
    harness.WriteContent("levels/LevelPrefabs/Level 7.json", R"({"name": "Level 7"})");
    const engine::Prefab coin = store().LoadPrefab("Coins/Coin");
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin.root()->name, "Coin");
    EXPECT_EQ(coin.path(), "Coins/Coin");
    // The root is a template to copy from and not an object taking part in a scene.
    EXPECT_FALSE(coin.root()->isLive());
    // A changed file is not read again: the same path keeps giving the same root.
    harness.WriteContent("prefabs/Coins/Coin.json", R"({"name": "Changed"})");
    EXPECT_EQ(store().LoadPrefab("Coins/Coin").root(), coin.root());
    EXPECT_EQ(coin.root()->name, "Coin");
    EXPECT_EQ(store().LoadPrefab("LevelPrefabs/Level 7").root()->name, "Level 7");
}

TEST_F(ResourceStoreTest, TemplateErrorsNameTheFile) {
    EXPECT_EQ(ErrorOf([&] { return store().LoadPrefab("Coins/Nope"); }),
              "content/prefabs/Coins/Nope.json: no template at resource path 'Coins/Nope'");
    EXPECT_EQ(ErrorOf([&] { return store().LoadPrefab("LevelPrefabs/Nope"); }),
              "content/levels/LevelPrefabs/Nope.json: no template at resource path 'LevelPrefabs/Nope'");
    // These climb out of the folder, are absolute, or have an empty part or a backslash. In
    // "Coins/../../x" the first ".." cancels Coins and the second leaves the folder. The message
    // names the resource path, as there is no valid file to name.
    for (const std::string path : {"../scenes/Game", "/etc/hosts", "Coins/../../x", "Coins//Coin", "", "a\\b"})
        EXPECT_EQ(ErrorOf([&] { return store().LoadPrefab(path); }),
                  "resource path '" + path + "': not a path inside the content folder");
}

TEST_F(ResourceStoreTest, AFailedTemplateIsReadAgainOnceFixed) {
    // The template lists itself as its first child, which would expand without end. The message
    // leads from the outer file through the object to the file that fails.
    harness.WriteContent("prefabs/Gate.json", R"({"name": "Gate", "children": [{"prefab": "Gate"}]})");
    EXPECT_EQ(ErrorOf([&] { return store().LoadPrefab("Gate"); }),
              "content/prefabs/Gate.json: object 'Gate/children[0]': prefab: content/prefabs/Gate.json: template "
              "'Gate' includes itself");
    harness.WriteContent("prefabs/Gate.json", R"({"name": "Gate"})");
    // A failure is not remembered, unlike a successful load, whose root stays even when the file
    // changes.
    const engine::Prefab gate = store().LoadPrefab("Gate");
    ASSERT_TRUE(gate);
    EXPECT_TRUE(gate.root()->children().empty());
}

TEST_F(ResourceStoreTest, AssetsAreLoadedOncePerTypeAndName) {
    const int before = clipLoads;
    const auto jump = store().LoadAsset(typeid(Clip), "sounds/Jump");
    ASSERT_TRUE(jump);
    EXPECT_EQ(jump->name, "sounds/Jump");
    EXPECT_EQ(store().LoadAsset(typeid(Clip), "sounds/Jump"), jump);
    EXPECT_NE(store().LoadAsset(typeid(Clip), "sounds/Land"), jump);
    // Three calls but two different names: the repeated "sounds/Jump" came from the store without
    // running the loader.
    EXPECT_EQ(clipLoads, before + 2);
}

TEST_F(ResourceStoreTest, AssetErrorsNameTypeAndName) {
    // The loader's plain runtime_error arrives as a ContentError, with the asset's type and name
    // put before its text.
    EXPECT_EQ(ErrorOf([&] { return store().LoadAsset(typeid(BrokenClip), "sounds/Jump"); }),
              "BrokenClip 'sounds/Jump': bad header");
    EXPECT_EQ(ErrorOf([&] { return store().LoadAsset(typeid(LostClip), "sounds/Jump"); }),
              "LostClip 'sounds/Jump': not found");
    // engine::Asset is the base of the test types, but registering a derived type does not
    // register the base.
    EXPECT_EQ(ErrorOf([&] { return store().LoadAsset(typeid(engine::Asset), "sounds/Jump"); }),
              "Asset 'sounds/Jump': no loader is registered for Asset");
    EXPECT_EQ(ErrorOf([&] { return store().LoadAsset(typeid(Clip), "../sounds/Jump"); }),
              "Clip '../sounds/Jump': not a path inside the content folder");
}

TEST_F(ResourceStoreTest, ReadsSceneFilesByName) {
    harness.WriteContent("scenes/Game.json", R"({"objects": []})");
    const engine::ContentFile game = store().ReadScene("Game");
    EXPECT_EQ(game.source, "content/scenes/Game.json");
    EXPECT_EQ(game.text, R"({"objects": []})");
    EXPECT_EQ(ErrorOf([&] { return store().ReadScene("Menu"); }), "content/scenes/Menu.json: no such scene file");
    EXPECT_EQ(ErrorOf([&] { return store().ReadScene("../prefabs/Coin"); }),
              "content/scenes/../prefabs/Coin.json: not a scene name");
}

// A FIFO in a content file's place would block the open for ever.
TEST_F(ResourceStoreTest, SpecialFilesInPlaceOfContentAreRefusedWithoutWaiting) {
    const HangGuard guard;
    for (const SpecialFile& special : SpecialFiles()) {
        SCOPED_TRACE(special.name);
        // Succeeds without an error when the folder already exists, as it does from the second
        // kind on.
        std::filesystem::create_directories(harness.contentPath() / "scenes");
        std::filesystem::create_directories(harness.contentPath() / "prefabs");
        special.make(harness.contentPath() / "scenes" / (special.name + ".json"));
        special.make(harness.contentPath() / "prefabs" / (special.name + ".json"));
        EXPECT_EQ(ErrorOf([&] { return store().ReadScene(special.name); }),
                  "content/scenes/" + special.name + ".json: it is " + special.kind + ", not a regular file");
        EXPECT_EQ(ErrorOf([&] { return store().LoadPrefab(special.name); }),
                  "content/prefabs/" + special.name + ".json: it is " + special.kind + ", not a regular file");
    }
}

TEST_F(ResourceStoreTest, TheFacadeReportsBadContentToTheEngineAndGivesAnEmptyPrefab) {
    harness.WriteContent("prefabs/Coin.json", R"({"name": "Coin"})");
    // Equal roots show that the facade and the engine's store share one set of loaded templates.
    EXPECT_EQ(engine::Resources::Load("Coin").root(), store().LoadPrefab("Coin").root());
    EXPECT_TRUE(harness.log().lines().empty());
    EXPECT_FALSE(harness.engine().contentError());

    const std::string missing = "content/prefabs/Nope.json: no template at resource path 'Nope'";
    // No exception reaches the caller here; the same text that the store would throw goes to the
    // log and to the engine's contentError.
    EXPECT_FALSE(engine::Resources::Load("Nope"));
    ASSERT_EQ(harness.log().lines().size(), 1u);
    EXPECT_TRUE(harness.log().lines()[0].error);
    EXPECT_EQ(harness.log().lines()[0].text, missing);
    // The first error is the one the run ends with.
    EXPECT_FALSE(engine::Resources::Load("AlsoNope"));
    // The second failure leaves this value alone, so the run reports the cause that came first.
    EXPECT_EQ(harness.engine().contentError(), missing);
}

}  // namespace
}  // namespace zen::test
