/*
 * Checks how mesh renderers share materials and how materials are read from JSON. Tests write
 * small material files into the harness's content folder, load them through the engine's
 * resources, and compare pointers as well as values, because identity shows whether a renderer
 * holds the shared asset or a copy. sharedMaterial() reports what the renderer holds at the
 * moment, while material() may first replace it with a copy of its own. Component types have to be
 * registered before a scene that names them is loaded, which the fixture's setup does.
 */
#include <gtest/gtest.h>

#include "platform/engine/Lifetime.h"
#include "platform/engine/Resources.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderComponents.h"
#include "tests/support/Harness.h"

namespace zen::test {
namespace {

using render::Material;
using render::MeshRenderer;

class MaterialTest : public ::testing::Test {
protected:
    // Blue is the asset most tests share; its colour differs from the default white, so a material
    // that was not really read would show.
    void SetUp() override {
        render::RegisterRenderComponents();
        harness.WriteContent("assets/materials/Blue.json", R"({"color": [0, 0, 1, 1]})");
    }

    // Asks the engine's resources by type and name, as a test needs the same cached asset that
    // content would get. The cast gives null if the result is not a Material; a failed load throws
    // ContentError instead.
    std::shared_ptr<Material> Load(const std::string& name) {
        return std::dynamic_pointer_cast<Material>(harness.engine().resources().LoadAsset(typeid(Material), name));
    }

    /// The message of the ContentError that loading `name` throws; empty when it throws none.
    std::string ErrorOf(const std::string& name) {
        // Only ContentError is turned into text. Any other exception leaves this method and fails
        // the test, so it cannot pass for an expected message.
        try {
            (void)Load(name);
        } catch (const engine::ContentError& e) {
            return e.what();
        }
        return {};
    }

    // The renderer belongs to its new game object, so the reference is good only as long as that
    // object lives. A null `shared` is allowed and leaves the renderer without a material.
    MeshRenderer& MakeRenderer(const std::shared_ptr<Material>& shared) {
        auto& renderer = engine::GameObject::Create("Box").AddComponent<MeshRenderer>();
        renderer.SetSharedMaterial(shared);
        return renderer;
    }

    Harness harness;
};

// Two renderers start on one asset, so that a change made through the first can be seen not to
// reach the second or the asset itself.
TEST_F(MaterialTest, FirstMaterialCallClonesAndBecomesTheSharedMaterial) {
    const auto blue = Load("materials/Blue");
    MeshRenderer& a = MakeRenderer(blue);
    MeshRenderer& b = MakeRenderer(blue);
    EXPECT_EQ(a.sharedMaterial(), blue);

    const std::shared_ptr<Material> own = a.material();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, blue);
    EXPECT_EQ(own->color(), blue->color());
    EXPECT_EQ(own->name, "materials/Blue (Instance)");
    // The copy replaces the asset in the renderer, so from here on both getters give the same
    // pointer.
    EXPECT_EQ(a.sharedMaterial(), own);
    EXPECT_EQ(a.material(), own) << "a second call returns the same copy";

    own->SetColor({1, 0, 0, 1});
    EXPECT_EQ(blue->color(), engine::Color(0, 0, 1, 1)) << "the asset is untouched";
    EXPECT_EQ(b.sharedMaterial(), blue) << "another renderer keeps the original";

    // Pointing the renderer back at a shared material makes material() copy again.
    a.SetSharedMaterial(blue);
    // This call makes the new copy and the next line gets that copy back. It must differ from
    // `own` too: the earlier copy is not brought out again.
    EXPECT_NE(a.material(), blue);
    EXPECT_NE(a.material(), own);
}

// Unlike SetSharedMaterial, SetMaterial marks the material as already the renderer's own, so
// material() returns that very object and makes no copy.
TEST_F(MaterialTest, SetMaterialMakesTheGivenMaterialTheRenderersOwn) {
    MeshRenderer& renderer = MakeRenderer(nullptr);
    const auto mine = std::make_shared<Material>();
    renderer.SetMaterial(mine);
    EXPECT_EQ(renderer.material(), mine);
    EXPECT_EQ(renderer.sharedMaterial(), mine);
    // Without any material, material() makes a white one rather than failing.
    renderer.SetMaterial(nullptr);
    ASSERT_NE(renderer.material(), nullptr);
    EXPECT_EQ(renderer.material()->color(), engine::Color(1.0f));
}

// Instantiating carries over the pointer but not the ownership. The new renderer starts on the
// original's private material and clones it at its first material() call, while the original keeps
// the one it had.
TEST_F(MaterialTest, AnInstantiatedCopySharesTheMaterialUntilItAsksForItsOwn) {
    MeshRenderer& original = MakeRenderer(Load("materials/Blue"));
    const std::shared_ptr<Material> own = original.material();
    auto* copy = engine::Instantiate(original.gameObject()).GetComponent<MeshRenderer>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->sharedMaterial(), own);
    EXPECT_NE(copy->material(), own);
    EXPECT_EQ(original.material(), own);
}

TEST_F(MaterialTest, LoadsEveryKeyAndDefaultsTheRest) {
    harness.WriteContent("assets/textures/Stripes.png", "");  // unreadable: still a texture, drawn magenta
    // The colour has three numbers on purpose: alpha is then taken as 1, as the check below
    // expects. The same texture is named under two keys to show that both get one object.
    harness.WriteContent("assets/materials/Glow.json", R"({"color": [1, 0.5, 0.25], "mainTexture": "textures/Stripes",
        "emission": [0.5, 0.25, 0], "transparent": true, "unlit": true, "symbol": "textures/Stripes"})");
    harness.WriteContent("assets/materials/Plain.json", "{}");
    const auto glow = Load("materials/Glow");
    EXPECT_EQ(glow->color(), engine::Color(1, 0.5f, 0.25f, 1));
    ASSERT_NE(glow->mainTexture, nullptr);
    EXPECT_EQ(glow->mainTexture->name, "textures/Stripes");
    EXPECT_EQ(glow->emission, engine::Vector3(0.5f, 0.25f, 0));
    EXPECT_TRUE(glow->transparent);
    EXPECT_TRUE(glow->unlit);
    EXPECT_EQ(glow->symbol, glow->mainTexture) << "one texture per name";
    // `glow` is still held here, so the second load must hand back that object rather than read a
    // second one.
    EXPECT_EQ(Load("materials/Glow"), glow) << "one asset per name";

    const auto plain = Load("materials/Plain");
    EXPECT_EQ(plain->color(), engine::Color(1.0f));
    EXPECT_EQ(plain->mainTexture, nullptr);
    EXPECT_EQ(plain->emission, engine::Vector3(0.0f));
    EXPECT_FALSE(plain->transparent);
    EXPECT_FALSE(plain->unlit);
    EXPECT_EQ(plain->symbol, nullptr);
}

TEST_F(MaterialTest, BadMaterialsNameTheProblem) {
    // Each message names the material first, then the key where there is one, then what was
    // expected and found. In "{oops" the brace is byte 1 and the "o" that cannot begin a key is
    // byte 2. 1e999 is valid JSON but exceeds the largest double, about 1.8e308. Array positions
    // count from 0, so color[1] is the second number. A bad texture name keeps the texture's own
    // message behind the material's.
    const std::pair<std::string, std::string> cases[] = {
        {"{oops", "Material 'materials/Bad': malformed JSON at byte 2"},
        {"[1, 2]", "Material 'materials/Bad': expected an object, found [1,2]"},
        {R"({"color": [1e999, 1, 1]})", "Material 'materials/Bad': a number is out of range"},
        {R"({"colour": [1, 1, 1]})", "Material 'materials/Bad': colour: unknown key"},
        {R"({"color": [1, 1]})", "Material 'materials/Bad': color: expected an array of 3 or 4 numbers, found [1,1]"},
        {R"({"color": [1, "x", 1]})", "Material 'materials/Bad': color[1]: expected a number, found string"},
        {R"({"emission": [1, 1, 1, 1]})",
         "Material 'materials/Bad': emission: expected an array of 3 numbers, found [1,1,1,1]"},
        {R"({"transparent": 1})", "Material 'materials/Bad': transparent: expected true or false, found 1"},
        {R"({"mainTexture": 3})", "Material 'materials/Bad': mainTexture: expected a texture name or null, found 3"},
        {R"({"mainTexture": "meshes/Cube"})",
         "Material 'materials/Bad': Texture 'meshes/Cube': expected textures/<name> or sprites/<name>"},
        {R"({"mainTexture": "../x"})",
         "Material 'materials/Bad': Texture '../x': not a path inside the content folder"},
        {R"({"symbol": true})", "Material 'materials/Bad': symbol: expected a texture name or null, found true"},
    };
    // Every case rewrites the same file under the same name, so the test also relies on a failed
    // load not being remembered: the next one must read the new text.
    for (const auto& [json, error] : cases) {
        harness.WriteContent("assets/materials/Bad.json", json);
        EXPECT_EQ(ErrorOf("materials/Bad"), error) << json;
    }
    EXPECT_EQ(ErrorOf("materials/Missing"), "Material 'materials/Missing': not found");
    // A name outside materials/ is turned down for its form, with a different message from a
    // well-formed name that has no file.
    EXPECT_EQ(ErrorOf("textures/Blue"), "Material 'textures/Blue': expected materials/<name>");
}

TEST_F(MaterialTest, ContentPointsRenderersAtTheSharedAsset) {
    harness.LoadSceneText(R"({"objects": [
        {"name": "A", "components": [{"type": "MeshFilter", "mesh": "meshes/Cube"},
                                     {"type": "MeshRenderer", "material": "materials/Blue"}]},
        {"name": "B", "components": [{"type": "MeshRenderer", "material": "materials/Blue"}]}]})");
    const auto* a = engine::GameObject::Find("A")->GetComponent<MeshRenderer>();
    const auto* b = engine::GameObject::Find("B")->GetComponent<MeshRenderer>();
    // Without this check the comparison below would also pass if both renderers had no material.
    ASSERT_NE(a->sharedMaterial(), nullptr);
    EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial());
    EXPECT_EQ(a->sharedMaterial()->color(), engine::Color(0, 0, 1, 1));
    // A material that cannot be found stops the scene load with an exception; the renderer is not
    // quietly left without one.
    EXPECT_THROW(harness.LoadSceneText(R"({"objects": [{"name": "A", "components": [
        {"type": "MeshRenderer", "material": "materials/Nope"}]}]})"),
                 engine::ContentError);
}

}  // namespace
}  // namespace zen::test
