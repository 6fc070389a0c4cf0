/*
 * Writes small JSON content folders to disk, loads them through a ResourceStore and ParseScene,
 * and compares the resulting objects, or the error text, with what is expected. Kit serves both
 * sides: the success tests read its members, and the error table quotes its keys in messages.
 * Component and loader registration happens once at static initialisation, while each test gets
 * its own folder and store from ContentLoaderTest. Within a test, files must be written before the
 * load that reads them, and templates loaded earlier stay in that test's store.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

#include "platform/engine/ContentLoader.h"
#include "platform/engine/Resources.h"

namespace zen::test {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

enum class Mode { Idle, Rolling, Flying };
// Order must follow the enumerators, because a name's index is its value: "Rolling" sits at index
// 1 and must read as Mode::Rolling. The three entries also set the numeric range, so content may
// give 0 to 2, and the error table expects 3 to be refused with "out of range 0..2".
constexpr std::array<std::string_view, 3> kModeNames{"Idle", "Rolling", "Flying"};
// The argument only selects the overload by type; its value is not read. Grade has no such
// overload, which is why the text "High" is refused for it while the number 1 is accepted.
std::span<const std::string_view> EnumNames(Mode) { return kModeNames; }

// Has no names, so content gives it by number only.
enum class Grade : std::int32_t { Low, High };

// A plain record needs no base class: a Fields member that hands each value to the visitor under
// its key is enough. The default currency matters to the tests, since content that gives only
// coins must end up with "gold".
struct Price {
    std::int32_t coins = 0;
    std::string currency = "gold";
    void Fields(engine::FieldVisitor& v) {
        v.Field("coins", coins);
        v.Field("currency", currency);
    }
};

// Nests one record in another, so errors can be checked through a list and two records, as in
// Kit.skins[1].price.coins. It has to stay an aggregate, because Kit's default list is written
// with nested braces.
struct Skin {
    std::string id;
    Price price;
    void Fields(engine::FieldVisitor& v) {
        v.Field("id", id);
        v.Field("price", price);
    }
};

// The first scene sets speed and bonus.coins but not axis, so a non-zero axis default shows
// whether a partly given record keeps the rest of its values.
struct Tuning {
    float speed = 1.0f;
    Vector3 axis{0.0f, 1.0f, 0.0f};
    Price bonus;
    void Fields(engine::FieldVisitor& v) {
        v.Field("speed", speed);
        v.Field("axis", axis);
        v.Field("bonus", bonus);
    }
};

// Holds the first line of a .mesh file. The loader fills in only text; name comes from the Asset
// base and is expected to be the path the content asked for.
struct TestMesh : engine::Asset {
    std::string text;
};

// No loader is ever registered for it.
struct TestSound : engine::Asset {};

// A plain component, for references that need one.
class Target : public engine::Component {};

// One field of every kind content can set.
class Kit : public engine::Behaviour {
public:
    // These strings are both the JSON keys and the field part of error messages, such as
    // Kit.count. Renaming one breaks the scenes and the expected messages together, and a key not
    // passed to the visitor here is reported as an unknown field.
    void Fields(engine::FieldVisitor& v) override {
        v.Field("flag", flag);
        v.Field("count", count);
        v.Field("speed", speed);
        v.Field("label", label);
        v.Field("size", size);
        v.Field("offset", offset);
        v.Field("tint", tint);
        v.Field("mode", mode);
        v.Field("modeByName", modeByName);
        v.Field("grade", grade);
        v.Field("numbers", numbers);
        v.Field("skins", skins);
        v.Field("tuning", tuning);
        v.Field("buddy", buddy);
        v.Field("target", target);
        v.Field("anchor", anchor);
        v.Field("mesh", mesh);
        v.Field("sound", sound);
        v.Field("spawn", spawn);
    }

    // The scalars and vectors start with values other than those the first scene gives them, so a
    // field the loader skipped cannot pass for one it set.
    bool flag = false;
    std::int32_t count = 0;
    float speed = 0.0f;
    std::string label;
    Vector2 size{0.0f};
    Vector3 offset{0.0f};
    Vector4 tint{0.0f};
    Mode mode = Mode::Idle;
    Mode modeByName = Mode::Idle;
    Grade grade = Grade::Low;
    // Longer than the two numbers the first scene gives, so a loader that wrote over the front of
    // the list would leave 3, 1, 9, 9 instead of 3, 1.
    std::vector<std::int32_t> numbers{9, 9, 9, 9};
    // Starts with "gems" so that a content element built on top of this one would show: it would
    // inherit "gems" where a fresh Skin has "gold".
    std::vector<Skin> skins{{"starter", {7, "gems"}}};
    Tuning tuning;
    Ref<GameObject> buddy;
    Ref<Target> target;
    Ref<engine::Transform> anchor;
    std::shared_ptr<TestMesh> mesh;
    std::shared_ptr<TestSound> sound;
    engine::Prefab spawn;
};

// Initialising this constant runs the registrations before main starts the tests, so every test
// body can rely on them. The value itself carries no information.
const bool testTypesRegistered = [] {
    engine::ComponentTypes::Register<Kit>("Kit");
    engine::ComponentTypes::Register<Target>("Target");
    engine::AssetLoaders::Register<TestMesh>([](const std::filesystem::path& root, const std::string& name) {
        std::ifstream file(root / (name + ".mesh"));
        // The text thrown here ends up at the tail of the content error: the missing mesh case
        // expects "TestMesh 'meshes/Missing': no mesh file".
        if (!file) throw std::runtime_error("no mesh file");
        auto mesh = std::make_shared<TestMesh>();
        std::getline(file, mesh->text);
        return mesh;
    });
    return true;
}();

/// A content folder of the test's own and a store on it; no engine is needed to parse.
class ContentLoaderTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The error_code overload keeps a failed removal from throwing out of TearDown and failing
        // a test whose checks passed.
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    void Write(const std::string& relativePath, const std::string& text) const {
        const auto file = root_ / relativePath;
        // Creates the parent folders at any depth, and root_ itself on the first write, since
        // nothing else creates it.
        std::filesystem::create_directories(file.parent_path());
        // Binary mode keeps line ends as written on every platform. The stream is a temporary, so
        // it is flushed and closed at the end of this statement and the file is complete before a
        // load opens it.
        std::ofstream(file, std::ios::binary) << text;
    }

    /// Parses `text` as the scene file scenes/Test.json.
    std::vector<std::unique_ptr<GameObject>> LoadScene(const std::string& text) {
        // Each call overwrites the same scene file, so a test may load several scenes in turn.
        // Templates already loaded stay in store_ between those calls.
        Write("scenes/Test.json", text);
        const engine::ContentFile file = store_.ReadScene("Test");
        // file.source is what messages start with, here "content/scenes/Test.json", so the
        // expected texts do not depend on the random folder name. The returned vector owns the
        // root objects, and tests must keep it while they hold references into the tree.
        return engine::ParseScene(file.text, file.source, store_);
    }

    // Two random numbers keep tests that run at the same time out of each other's folders.
    const std::filesystem::path root_ =
        std::filesystem::temp_directory_path() /
        ("zentrova-content-" + std::to_string(std::random_device{}()) + "-" + std::to_string(std::random_device{}()));
    // Must stay declared after root_: members are initialised in declaration order, and the store
    // is constructed from that path.
    engine::ResourceStore store_{root_};
};

// A component's Kit, failing the test when there is none.
Kit& KitOf(const GameObject& object) {
    Kit* kit = object.GetComponent<Kit>();
    // Throws instead of using an ASSERT macro, because those return from the function without a
    // value and so cannot be used where a reference must be returned. The test framework reports
    // the exception as a failure.
    if (!kit) throw std::logic_error("no Kit on '" + object.path() + "'");
    return *kit;
}

// One scene sets every field of Kit on Ball, and its child Shadow has a second Kit with only mesh
// set. Ball shows that values arrive; Shadow shows that defaults survive.
TEST_F(ContentLoaderTest, SetsEveryKindOfField) {
    Write("meshes/Cube.mesh", "cube data");
    Write("prefabs/Coins/Coin.json", R"({"name": "Coin"})");
    const auto roots = LoadScene(R"({"objects": [
        {"name": "Ball", "tag": "Player", "layer": "Water", "active": false,
         "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
         "components": [{"type": "Kit", "enabled": false,
             "flag": true, "count": -7, "speed": 2.5, "label": "hello",
             "size": [1, 2], "offset": [3, 4, 5], "tint": [0.5, 0.25, 1],
             "mode": 2, "modeByName": "Rolling", "grade": 1,
             "numbers": [3, 1],
             "skins": [{"id": "red", "price": {"coins": 5}}, {"id": "blue", "price": {"coins": 9, "currency": "gems"}}],
             "tuning": {"speed": 4, "bonus": {"coins": 1}},
             "buddy": "Canvas/Panel", "target": "Canvas/Panel/Button", "anchor": "Canvas",
             "mesh": "meshes/Cube", "sound": null, "spawn": "Coins/Coin"}],
         "children": [{"name": "Shadow", "layer": 2, "components": [{"type": "Kit", "mesh": "meshes/Cube"}]}]},
        {"name": "Canvas", "children": [{"name": "Panel", "children": [
            {"name": "Button", "components": [{"type": "Target"}]}]}]}
    ]})");

    ASSERT_EQ(roots.size(), 2u);
    const GameObject& ball = *roots[0];
    const GameObject& canvas = *roots[1];
    EXPECT_EQ(ball.name, "Ball");
    EXPECT_EQ(ball.tag, "Player");
    // The scene gives this layer by name, "Water", which resolves to 4. Shadow gives its layer as
    // the number 2, so both forms are covered.
    EXPECT_EQ(ball.layer, 4);
    EXPECT_FALSE(ball.activeSelf());
    // Parsing only builds the objects; they are not live until something else makes them so.
    EXPECT_FALSE(ball.isLive());
    EXPECT_EQ(canvas.tag, "Untagged");
    EXPECT_TRUE(canvas.activeSelf());
    EXPECT_EQ(ball.transform().localPosition(), Vector3(1, 2, 3));
    // A quaternion and its negation describe the same rotation, so comparing components could fail
    // on a correct result. For unit quaternions the absolute dot product is 1 exactly when the
    // rotations match.
    EXPECT_NEAR(std::abs(glm::dot(ball.transform().localRotation(), engine::Euler({0, 90, 0}))), 1.0f, 1e-6f);
    EXPECT_EQ(ball.transform().localScale(), Vector3(2, 2, 2));
    ASSERT_EQ(ball.children().size(), 1u);
    EXPECT_EQ(ball.children()[0]->layer, 2);

    const Kit& kit = KitOf(ball);
    EXPECT_FALSE(kit.enabled());
    EXPECT_TRUE(kit.flag);
    EXPECT_EQ(kit.count, -7);
    EXPECT_EQ(kit.speed, 2.5f);
    EXPECT_EQ(kit.label, "hello");
    EXPECT_EQ(kit.size, Vector2(1, 2));
    EXPECT_EQ(kit.offset, Vector3(3, 4, 5));
    // The scene gives three numbers, and the fourth becomes 1 rather than keeping the member's
    // default of 0.
    EXPECT_EQ(kit.tint, Vector4(0.5f, 0.25f, 1.0f, 1.0f));
    EXPECT_EQ(kit.mode, Mode::Flying);
    EXPECT_EQ(kit.modeByName, Mode::Rolling);
    EXPECT_EQ(kit.grade, Grade::High);
    // A list in content replaces the default as a whole: four nines become exactly these two
    // numbers.
    EXPECT_EQ(kit.numbers, (std::vector<std::int32_t>{3, 1}));
    ASSERT_EQ(kit.skins.size(), 2u);
    EXPECT_EQ(kit.skins[0].id, "red");
    EXPECT_EQ(kit.skins[0].price.coins, 5);
    // The content gives only coins for this element. "gold" is the default of Price, so the
    // element was built fresh and took nothing from the "starter" entry it replaced.
    EXPECT_EQ(kit.skins[0].price.currency, "gold");
    EXPECT_EQ(kit.skins[1].price.coins, 9);
    EXPECT_EQ(kit.skins[1].price.currency, "gems");
    EXPECT_EQ(kit.tuning.speed, 4.0f);
    // Left out of the content's tuning object, so the record is filled in place and keeps its own
    // default.
    EXPECT_EQ(kit.tuning.axis, Vector3(0, 1, 0));
    EXPECT_EQ(kit.tuning.bonus.coins, 1);

    // References reach objects declared later in the file.
    const GameObject* panel = canvas.FindChild("Panel");
    const GameObject* button = canvas.FindChild("Panel/Button");
    // Stops the test here if either lookup failed, because button is dereferenced below.
    ASSERT_TRUE(panel && button);
    EXPECT_EQ(kit.buddy.get(), panel);
    // The same path form serves both kinds of reference: buddy takes the object itself, while
    // target takes the component of the field's type found on that object.
    EXPECT_EQ(kit.target.get(), button->GetComponent<Target>());
    EXPECT_EQ(kit.anchor.get(), &canvas.transform());

    ASSERT_TRUE(kit.mesh);
    EXPECT_EQ(kit.mesh->text, "cube data");
    // The loader never sets name, so the value must be filled in around it from the path in the
    // content.
    EXPECT_EQ(kit.mesh->name, "meshes/Cube");
    // Compares pointers, not contents: two fields naming the same asset share one loaded instance.
    EXPECT_EQ(KitOf(*ball.children()[0]).mesh, kit.mesh);
    // TestSound has no loader, yet an explicit null is accepted; the missing loader matters only
    // once a path is given.
    EXPECT_EQ(kit.sound, nullptr);
    ASSERT_TRUE(kit.spawn);
    // Loading the same path again yields the same root, so a prefab field refers to the store's
    // template and not to a copy of it.
    EXPECT_EQ(kit.spawn.root(), store_.LoadPrefab("Coins/Coin").root());
    EXPECT_EQ(kit.spawn.path(), "Coins/Coin");

    // Fields the content leaves out keep their defaults.
    const Kit& shadowKit = KitOf(*ball.children()[0]);
    EXPECT_TRUE(shadowKit.enabled());
    EXPECT_EQ(shadowKit.numbers, (std::vector<std::int32_t>{9, 9, 9, 9}));
    ASSERT_EQ(shadowKit.skins.size(), 1u);
    // The untouched "starter" entry is still there, currency included.
    EXPECT_EQ(shadowKit.skins[0].price.currency, "gems");
    EXPECT_FALSE(shadowKit.buddy);
}

// Covers templates that contain copies of other templates. Each copy must have references into its
// own objects, take the overrides written beside "prefab", and leave the template unchanged.
TEST_F(ContentLoaderTest, TemplateCopiesKeepTheirReferencesInsideEachCopy) {
    Write("prefabs/Coins/Coin.json", R"({"name": "Coin", "tag": "Coin",
        "components": [{"type": "Kit", "count": 1, "buddy": "Coin/Sparkle"}],
        "children": [{"name": "Sparkle"}]})");
    // Stored under levels/ but loaded as "LevelPrefabs/Level 7", just as Coin lies under prefabs/:
    // a resource path leaves that top folder out. Pointer's paths start at the file's root name.
    // The second coin keeps the template's name, so "Level 7/Coin" means that one, while the first
    // is reached as "Level 7/Coin A".
    Write("levels/LevelPrefabs/Level 7.json", R"({"name": "Level 7", "children": [
        {"prefab": "Coins/Coin", "name": "Coin A", "transform": {"position": [0, 0, 5]}},
        {"prefab": "Coins/Coin", "active": false, "layer": 4, "transform": {"position": [0, 0, 9]},
         "components": [{"type": "Target"}], "children": [{"name": "Extra"}]},
        {"name": "Pointer",
         "components": [{"type": "Kit", "buddy": "Level 7/Coin A/Sparkle", "target": "Level 7/Coin"}]}
    ]})");

    const engine::Prefab level = store_.LoadPrefab("LevelPrefabs/Level 7");
    ASSERT_TRUE(level);
    const GameObject& root = *level.root();
    ASSERT_EQ(root.children().size(), 3u);
    const GameObject& coinA = *root.children()[0];
    const GameObject& coinB = *root.children()[1];
    const GameObject& pointer = *root.children()[2];

    EXPECT_EQ(coinA.name, "Coin A");
    EXPECT_EQ(coinA.tag, "Coin");
    EXPECT_EQ(coinA.transform().localPosition(), Vector3(0, 0, 5));
    EXPECT_EQ(KitOf(coinA).count, 1);
    // The template says "Coin/Sparkle", and this copy is now called "Coin A". The reference still
    // leads to the copy's own Sparkle, so it is carried over by object and not looked up again by
    // name.
    EXPECT_EQ(KitOf(coinA).buddy.get(), coinA.FindChild("Sparkle"));
    EXPECT_EQ(coinB.name, "Coin");
    EXPECT_FALSE(coinB.activeSelf());
    EXPECT_EQ(coinB.layer, 4);
    EXPECT_EQ(coinB.transform().localPosition(), Vector3(0, 0, 9));
    EXPECT_EQ(KitOf(coinB).buddy.get(), coinB.FindChild("Sparkle"));
    // Children given beside "prefab" are added after the template's own: Sparkle stays first and
    // Extra follows.
    ASSERT_EQ(coinB.children().size(), 2u);
    EXPECT_EQ(coinB.children()[1]->name, "Extra");
    EXPECT_EQ(KitOf(pointer).buddy.get(), coinA.FindChild("Sparkle"));
    // Coin.json has no Target. It was added to this copy alone, and a reference elsewhere in the
    // level can still reach it.
    EXPECT_EQ(KitOf(pointer).target.get(), coinB.GetComponent<Target>());

    // The template itself is left as its file describes it.
    const GameObject& coin = *store_.LoadPrefab("Coins/Coin").root();
    // Checked after both copies were made and changed, so an override or a redirected reference
    // that leaked into the shared template would show here.
    EXPECT_EQ(KitOf(coin).buddy.get(), coin.FindChild("Sparkle"));
    EXPECT_EQ(coin.GetComponent<Target>(), nullptr);
    EXPECT_EQ(coin.children().size(), 1u);

    // A scene's copies of the level point into themselves, two template levels down.
    const auto scene =
        LoadScene(R"({"objects": [{"prefab": "LevelPrefabs/Level 7"}, {"prefab": "LevelPrefabs/Level 7"}]})");
    ASSERT_EQ(scene.size(), 2u);
    for (const auto& copy : scene) {
        ASSERT_EQ(copy->children().size(), 3u);
        // Both roots are named "Level 7", so the path text cannot tell them apart. Only references
        // redirected copy by copy lead the second Pointer into the second tree.
        EXPECT_EQ(KitOf(*copy->children()[2]).buddy.get(), copy->FindChild("Coin A/Sparkle"));
        EXPECT_EQ(KitOf(*copy->children()[2]).target.get(), copy->FindChild("Coin")->GetComponent<Target>());
    }
}

// One scene that must fail. The name becomes part of the test's name, so it must be unique and
// made of letters, digits or underscores. The files are extra content the scene needs, with paths
// relative to the content folder.
struct ErrorCase {
    std::string name;
    std::string scene;
    std::string message;
    std::vector<std::pair<std::string, std::string>> files = {};
    bool parserWordsFollow = false;  ///< the message goes on with the JSON parser's own reason
};

// The test framework finds this by argument-dependent lookup when it prints a parameter, so
// reports show the case name instead of the struct's bytes.
void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.name; }

// A scene whose object Root/Ball carries `components`.
std::string BallScene(const std::string& components) {
    // The text goes inside the array brackets, so callers pass the components without them.
    // KitScene builds on this and puts its fields after a comma, so it needs at least one: an
    // empty string would leave a trailing comma and fail as malformed JSON.
    return R"({"objects": [{"name": "Root", "children": [{"name": "Ball", "components": [)" + components + "]}]}]}";
}

// The same with a Kit of `fields`.
std::string KitScene(const std::string& fields) { return BallScene(R"({"type": "Kit", )" + fields + "}"); }

// Must match the names BallScene uses. Both prefixes are also defined before the table, because
// its initialiser reads them and objects in one source file are initialised in order.
const std::string kAtBall = "content/scenes/Test.json: object 'Root/Ball': ";
// For objects whose name is unknown when the error is found: a bad "name", or a template that
// failed to load. The index in the "objects" list then takes the place of the name.
const std::string kAtFirst = "content/scenes/Test.json: object 'objects[0]': ";

// Messages are compared whole, so a change of wording in the loader must be repeated here. Object
// paths are joined by '/', field paths by dots with list indexes in brackets. IntOutOfRange uses
// 2147483648, one more than the largest 32-bit signed value. For errors inside templates each file
// adds its own source and object, outermost first, so TemplateCycle reads from the scene through A
// and B back to A.
const std::vector<ErrorCase> kErrorCases = {
    {"UnknownComponent", BallScene(R"({"type": "Nope"})"), kAtBall + "unknown component type 'Nope'"},
    {"ComponentWithoutType", R"({"objects": [{"name": "Root", "components": [{"flag": true}]}]})",
     "content/scenes/Test.json: object 'Root': components[0]: missing \"type\""},
    {"UnknownField", KitScene(R"("colour": 1)"), kAtBall + "Kit.colour: unknown field"},
    {"UnknownFieldInRecord", KitScene(R"("tuning": {"sped": 1})"), kAtBall + "Kit.tuning.sped: unknown field"},
    {"EnabledOnAPlainComponent", BallScene(R"({"type": "Target", "enabled": false})"),
     kAtBall + "Target.enabled: unknown field"},
    {"EnabledNotABoolean", KitScene(R"("enabled": "no")"),
     kAtBall + "Kit.enabled: expected true or false, found a string"},
    {"BoolFromNumber", KitScene(R"("flag": 1)"), kAtBall + "Kit.flag: expected true or false, found an integer"},
    {"IntFromFraction", KitScene(R"("count": 1.5)"), kAtBall + "Kit.count: expected an integer, found a number"},
    {"IntOutOfRange", KitScene(R"("count": 2147483648)"),
     kAtBall + "Kit.count: 2147483648 is out of range for a 32-bit integer"},
    {"FloatFromString", KitScene(R"("speed": "fast")"), kAtBall + "Kit.speed: expected a number, found a string"},
    {"TextFromNumber", KitScene(R"("label": 3)"), kAtBall + "Kit.label: expected a string, found an integer"},
    {"Vector2OfThree", KitScene(R"("size": [1, 2, 3])"), kAtBall + "Kit.size: expected 2 numbers, found 3"},
    {"Vector3FromObject", KitScene(R"("offset": {})"),
     kAtBall + "Kit.offset: expected an array of 3 numbers, found an object"},
    {"Vector3WithText", KitScene(R"("offset": [1, "x", 3])"),
     kAtBall + "Kit.offset: element 1: expected a number, found a string"},
    {"ColourOfTwo", KitScene(R"("tint": [1, 1])"), kAtBall + "Kit.tint: expected 3 or 4 numbers, found 2"},
    {"EnumOutOfRange", KitScene(R"("mode": 3)"), kAtBall + "Kit.mode: 3 is out of range 0..2"},
    {"UnknownEnumName", KitScene(R"("mode": "Swimming")"),
     kAtBall + "Kit.mode: unknown value 'Swimming' (expected one of Idle, Rolling, Flying)"},
    {"NameOfAnUnnamedEnum", KitScene(R"("grade": "High")"), kAtBall + "Kit.grade: expected an integer, found a string"},
    {"ListFromObject", KitScene(R"("numbers": {"a": 1})"), kAtBall + "Kit.numbers: expected an array, found an object"},
    {"ListElementOfWrongKind", KitScene(R"("numbers": [1, true])"),
     kAtBall + "Kit.numbers[1]: expected an integer, found a boolean"},
    {"FieldOfARecordInAList", KitScene(R"("skins": [{"id": "a"}, {"id": "b", "price": {"coins": "many"}}])"),
     kAtBall + "Kit.skins[1].price.coins: expected an integer, found a string"},
    {"RecordFromArray", KitScene(R"("tuning": [1])"), kAtBall + "Kit.tuning: expected an object, found an array"},
    {"DanglingReference", KitScene(R"("buddy": "Root/Nobody")"), kAtBall + "Kit.buddy: no object at 'Root/Nobody'"},
    {"ReferenceToAnObjectWithoutTheComponent", KitScene(R"("target": "Root")"),
     kAtBall + "Kit.target: 'Root' has no Target"},
    {"ReferenceFromNumber", KitScene(R"("buddy": 3)"),
     kAtBall + "Kit.buddy: expected an object path or null, found an integer"},
    {"AssetTheLoaderCannotFind", KitScene(R"("mesh": "meshes/Missing")"),
     kAtBall + "Kit.mesh: TestMesh 'meshes/Missing': no mesh file"},
    {"AssetOutsideTheContentFolder", KitScene(R"("mesh": "../secret")"),
     kAtBall + "Kit.mesh: TestMesh '../secret': not a path inside the content folder"},
    {"AssetWithoutALoader", KitScene(R"("sound": "sounds/Bell")"),
     kAtBall + "Kit.sound: TestSound 'sounds/Bell': no loader is registered for TestSound"},
    {"PrefabFieldWithoutAFile", KitScene(R"("spawn": "Coins/Nope")"),
     kAtBall + "Kit.spawn: content/prefabs/Coins/Nope.json: no template at resource path 'Coins/Nope'"},
    {"MissingName", R"({"objects": [{"name": "Root", "children": [{"tag": "Player"}]}]})",
     "content/scenes/Test.json: object 'Root/children[0]': missing \"name\""},
    {"NameNotText", R"({"objects": [{"name": 5}]})", kAtFirst + "name: expected a string, found an integer"},
    {"NameWithASlash", R"({"objects": [{"name": "A/B"}]})", kAtFirst + "name 'A/B' is empty or holds a '/'"},
    {"NameWithALineBreak", R"({"objects": [{"name": "A\nB"}]})", kAtFirst + "name: holds a control character"},
    {"UnknownObjectKey", R"({"objects": [{"name": "Root", "colour": 1}]})",
     "content/scenes/Test.json: object 'Root': unknown key 'colour'"},
    {"UnknownLayer", R"({"objects": [{"name": "Root", "layer": "Lava"}]})",
     "content/scenes/Test.json: object 'Root': layer: unknown layer 'Lava'"},
    {"ActiveFromText", R"({"objects": [{"name": "Root", "active": "yes"}]})",
     "content/scenes/Test.json: object 'Root': active: expected true or false, found a string"},
    {"UnknownTransformField", R"({"objects": [{"name": "Root", "transform": {"pos": [1, 2, 3]}}]})",
     "content/scenes/Test.json: object 'Root': transform.pos: unknown field"},
    {"RotationOfTwo", R"({"objects": [{"name": "Root", "transform": {"rotation": [1, 2]}}]})",
     "content/scenes/Test.json: object 'Root': transform.rotation: expected 3 numbers, found 2"},
    {"MalformedJson",
     "{\"objects\": [\n  {\"name\": \"Root\",}\n]}",
     "content/scenes/Test.json: malformed JSON at line 2, column 19: ",
     {},
     true},
    {"KeyGivenTwice", R"({"objects": [{"name": "Root", "name": "Again"}]})",
     "content/scenes/Test.json: the key 'name' appears twice in one object"},
    {"NotASceneDocument", "[]", "content/scenes/Test.json: expected {\"objects\": [...]}, found an array"},
    {"UnknownSceneKey", R"({"objects": [], "lights": []})", "content/scenes/Test.json: unknown key 'lights'"},
    {"SceneWithoutObjects", R"({"objects": []})", "content/scenes/Test.json: objects: a scene needs at least one object"},
    {"MissingTemplateFile", R"({"objects": [{"prefab": "Coins/Nope"}]})",
     kAtFirst + "prefab: content/prefabs/Coins/Nope.json: no template at resource path 'Coins/Nope'"},
    {"TemplateOutsideTheContentFolder", R"({"objects": [{"prefab": "../scenes/Test"}]})",
     kAtFirst + "prefab: resource path '../scenes/Test': not a path inside the content folder"},
    {"ErrorInsideATemplate",
     R"({"objects": [{"prefab": "Broken"}]})",
     kAtFirst + "prefab: content/prefabs/Broken.json: object 'Broken': Kit.count: expected an integer, found a string",
     {{"prefabs/Broken.json", R"({"name": "Broken", "components": [{"type": "Kit", "count": "x"}]})"}}},
    {"TemplateCycle",
     R"({"objects": [{"prefab": "Loop/A"}]})",
     kAtFirst + "prefab: content/prefabs/Loop/A.json: object 'A/children[0]': prefab: content/prefabs/Loop/B.json: "
                "object 'B/children[0]': prefab: content/prefabs/Loop/A.json: template 'Loop/A' includes itself",
     {{"prefabs/Loop/A.json", R"({"name": "A", "children": [{"prefab": "Loop/B"}]})"},
      {"prefabs/Loop/B.json", R"({"name": "B", "children": [{"prefab": "Loop/A"}]})"}}},
};

// Each case runs as its own test with a new fixture, so no file or loaded template carries over
// from one case to the next.
class ContentErrorTest : public ContentLoaderTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ContentErrorTest, NamesSourceObjectAndFieldInOneLine) {
    const ErrorCase& c = GetParam();
    // Templates have to be on disk before the scene that includes them is parsed.
    for (const auto& [path, text] : c.files) Write(path, text);
    try {
        (void)LoadScene(c.scene);
        // Reached only if nothing was thrown. An exception of another type passes the handler
        // below and is reported by the test framework as a failure.
        FAIL() << "the scene loaded";
    } catch (const engine::ContentError& e) {
        const std::string message = e.what();
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        // Set for MalformedJson alone, where the end of the message is the JSON library's wording.
        // Only the prefix is fixed: in the second line, two spaces and {"name": "Root", fill
        // columns 1 to 18, so the stray brace stands at column 19. The length check then makes
        // sure a reason follows.
        if (c.parserWordsFollow) {
            EXPECT_EQ(message.substr(0, c.message.size()), c.message);
            EXPECT_GT(message.size(), c.message.size()) << "the parser's reason is missing";
        } else {
            EXPECT_EQ(message, c.message);
        }
    }
}

// The lambda makes each test's name end in the case's name, so a single case can be picked with a
// filter.
INSTANTIATE_TEST_SUITE_P(Content, ContentErrorTest, ::testing::ValuesIn(kErrorCases),
                         [](const ::testing::TestParamInfo<ErrorCase>& c) { return c.param.name; });

}  // namespace
}  // namespace zen::test

namespace zen::test {
namespace {

// A chain of `levels` objects, each the only child of the one before, as one JSON text.
std::string NestedObjects(int levels, const std::string& leaf = R"({"name": "Leaf"})") {
    std::string text;
    // Starts at 1 because the leaf is itself a level: levels = 3 gives two wrappers, the leaf and
    // two closings. A loop keeps the test itself from recursing when it builds very long chains.
    for (int i = 1; i < levels; ++i) text += R"({"name": "N", "children": [)";
    text += leaf;
    for (int i = 1; i < levels; ++i) text += "]}";
    return text;
}

// Every walk over an object tree recurses, so depth is bounded where content is read.
TEST_F(ContentLoaderTest, DepthIsBoundedInsideFilesAndAcrossTemplates) {
    const int limit = engine::kMaxObjectDepth;
    // A chain of exactly the limit must load; the first case below adds one level and must not.
    EXPECT_NO_THROW((void)LoadScene(R"({"objects": [)" + NestedObjects(limit) + "]}"));
    Write("prefabs/Deep.json", NestedObjects(limit));
    // The copy's root takes the place of the object that names the template, so the total depth is
    // still exactly the limit.
    EXPECT_NO_THROW((void)LoadScene(R"({"objects": [{"prefab": "Deep"}]})"));
    // Templates that each copy the next: 150 of them are too many.
    for (int i = 1; i < 150; ++i)
        Write("prefabs/Chain/" + std::to_string(i) + ".json", R"({"prefab": "Chain/)" + std::to_string(i + 1) + "\"}");
    // Ends the chain. Each file's root is itself a copy of the next file, so the chain adds no
    // level of children and only the limit on nested templates can stop it. From Chain/1 it runs
    // through 150 files; from Chain/60, loaded at the end, through 91, which is within the limit
    // of 100.
    Write("prefabs/Chain/150.json", R"({"name": "End"})");

    // The problem text also tells where the depth was noticed: under "children" while reading a
    // file, or under "prefab" when a copy is placed. In the third case Deep has already loaded
    // without error, but two wrappers above it make limit + 2 levels, so the check must count from
    // where the copy stands.
    const struct {
        const char* name;
        std::string scene;
        std::string problem;
    } cases[] = {
        {"one level too many", R"({"objects": [)" + NestedObjects(limit + 1) + "]}", "children: objects nest deeper"},
        {"a hostile chain", R"({"objects": [)" + NestedObjects(200'000) + "]}", "children: objects nest deeper"},
        {"a deep template placed deep", R"({"objects": [)" + NestedObjects(3, R"({"prefab": "Deep"})") + "]}",
         "prefab: objects nest deeper"},
        {"templates including templates", R"({"objects": [{"prefab": "Chain/1"}]})",
         "templates include each other more than 100 deep"},
    };
    for (const auto& c : cases) {
        try {
            (void)LoadScene(c.scene);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.name << ": the scene loaded";
        } catch (const engine::ContentError& e) {
            const std::string message = e.what();
            EXPECT_TRUE(message.starts_with("content/scenes/Test.json: object '")) << c.name << ": " << message;
            // Looks for a fragment, since the object path before it depends on the depth reached.
            // That path can be very long, so only the first 300 characters are printed.
            EXPECT_NE(message.find(c.problem), std::string::npos) << c.name << ": " << message.substr(0, 300);
        }
    }
    // A failed chain caches none of its templates, so a shorter part of it still loads.
    EXPECT_NO_THROW((void)LoadScene(R"({"objects": [{"prefab": "Chain/60"}]})"));
}

}  // namespace
}  // namespace zen::test
