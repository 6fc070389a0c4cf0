/*
 * Turns the JSON text of a scene or a template into a tree of game objects, or throws a
 * ContentError naming the source and the place of the mistake. ParseJson makes the document,
 * TreeBuilder::Build walks it from parent to child, and a FieldReader fills in each component.
 * References to objects are noted during the walk and resolved once the whole tree stands, because
 * a path may name an object built later. The small readers throw BadValue without a place; the
 * callers, who know the object and the key, turn it into the final message.
 */
#include "platform/engine/Layers.h"
#include "platform/engine/ContentLoader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <span>
#include <utility>

#include "platform/engine/Lifetime.h"
#include "platform/engine/Resources.h"

namespace zen::engine {

namespace {

using Json = nlohmann::json;

/// A value of the wrong kind; the caller adds where it was found.
struct BadValue {
    std::string problem;
};

// The parser keeps 1 and 1.0 apart, so the first is called an integer and the second a number.
std::string KindOf(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number";
        default:
            return value.type_name();
    }
}

[[noreturn]] void Expected(const std::string& what, const Json& found) {
    throw BadValue{"expected " + what + ", found " + KindOf(found)};
}

// The result points into `object`, so it is good for as long as the document is. A value that is
// not an object has no members and gives null.
const Json* Member(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

bool ReadBool(const Json& value) {
    if (!value.is_boolean()) Expected("true or false", value);
    return value.get<bool>();
}

std::int32_t ReadInt(const Json& value) {
    if (!value.is_number_integer()) Expected("an integer", value);
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    // Each stored type is compared as itself. Read as signed, 18446744073709551615 would turn into
    // -1 and pass the range test; as unsigned it is refused.
    const bool inRange = value.is_number_unsigned()
                             ? value.get<std::uint64_t>() <= std::uint64_t(kMax)
                             : value.get<std::int64_t>() >= kMin && value.get<std::int64_t>() <= kMax;
    if (!inRange) throw BadValue{value.dump() + " is out of range for a 32-bit integer"};
    return static_cast<std::int32_t>(value.get<std::int64_t>());
}

float ReadFloat(const Json& value) {
    if (!value.is_number()) Expected("a number", value);
    const double number = value.get<double>();
    // Tested before the cast: 1e39 fits a double but lies beyond the largest float, about 3.4e38,
    // and casting it would be undefined.
    if (!std::isfinite(number) || std::abs(number) > std::numeric_limits<float>::max())
        throw BadValue{value.dump() + " is out of range for a float"};
    return static_cast<float>(number);
}

const std::string& ReadText(const Json& value) {
    if (!value.is_string()) Expected("a string", value);
    return value.get_ref<const std::string&>();
}

/// An array of N numbers, or of `shortest` numbers with the rest left at 1 (a colour's alpha).
template <glm::length_t N>
glm::vec<N, float> ReadVector(const Json& value, std::size_t shortest = N) {
    // With N = 4 and shortest = 3 the message says "3 or 4 numbers", and [0.2, 0.4, 0.6] is read
    // as (0.2, 0.4, 0.6, 1).
    const std::string want = (shortest == N ? "" : std::to_string(shortest) + " or ") + std::to_string(N) + " numbers";
    if (!value.is_array()) Expected("an array of " + want, value);
    if (value.size() < shortest || value.size() > std::size_t(N))
        throw BadValue{"expected " + want + ", found " + std::to_string(value.size())};
    glm::vec<N, float> vector(1.0f);
    for (std::size_t i = 0; i < value.size(); ++i) {
        try {
            vector[static_cast<glm::length_t>(i)] = ReadFloat(value[i]);
        } catch (BadValue& bad) {
            // The exception is caught by reference and thrown on, so the longer text travels with
            // it: [1, "x", 3] ends as "element 1: expected a number, found a string".
            bad.problem = "element " + std::to_string(i) + ": " + bad.problem;
            throw;
        }
    }
    return vector;
}

// A name is turned into its index in `names`, and a number has to be such an index itself. With
// three names, the second one and the number 1 both give 1, while 3 fails as out of range 0..2.
// With no names at all, a string is refused and any 32-bit integer passes.
std::int32_t ReadEnum(const Json& value, std::span<const std::string_view> names) {
    if (value.is_string() && !names.empty()) {
        const std::string& name = value.get_ref<const std::string&>();
        const auto it = std::find(names.begin(), names.end(), name);
        if (it != names.end()) return static_cast<std::int32_t>(it - names.begin());
        std::string known;
        for (std::string_view n : names) known += (known.empty() ? "" : ", ") + std::string(n);
        throw BadValue{"unknown value '" + name + "' (expected one of " + known + ")"};
    }
    if (!value.is_number_integer()) Expected(names.empty() ? "an integer" : "an integer or a member name", value);
    const std::int32_t raw = ReadInt(value);
    if (!names.empty() && (raw < 0 || std::size_t(raw) >= names.size()))
        throw BadValue{std::to_string(raw) + " is out of range 0.." + std::to_string(names.size() - 1)};
    return raw;
}

std::int32_t ReadLayer(const Json& value) {
    // A string is looked up as a name even when it holds digits; layer 5 has to be written as the
    // number 5.
    if (value.is_string()) {
        const std::string& name = value.get_ref<const std::string&>();
        if (const auto layer = Layers::NameToLayer(name)) return *layer;
        throw BadValue{"unknown layer '" + name + "'"};
    }
    if (!value.is_number_integer()) Expected("a layer number or name", value);
    const std::int32_t layer = ReadInt(value);
    // The 31 in the message is written out and does not follow Layers::kCount.
    if (layer < 0 || layer >= Layers::kCount) throw BadValue{std::to_string(layer) + " is out of range 0..31"};
    return layer;
}

/// A reference field waiting for the whole file to be built.
struct PendingRef {
    // Written through long after the field was visited, so the field behind it has to stay in
    // place until ResolveRefs has run.
    RefSlot slot;
    std::string path;
    std::string objectPath;
    std::string field;
};

/// Builds the objects of one file and resolves the references between them.
class TreeBuilder {
public:
    TreeBuilder(const std::string& source, ResourceStore& resources) : source_(source), resources_(resources) {}

    /// The object described by `node`, at `depth` (1 for a root); `where` names it in messages
    /// until its name is known.
    [[nodiscard]] std::unique_ptr<GameObject> Build(const Json& node, const std::string& parentPath,
                                                    const std::string& where, int depth);
    /// Points every reference of the file at its target; the first path segment names one of `roots`.
    void ResolveRefs(std::span<const std::unique_ptr<GameObject>> roots) const;

    [[noreturn]] void Fail(const std::string& objectPath, const std::string& problem) const {
        throw ContentError(source_ + ": object '" + objectPath + "': " + problem);
    }
    void AddRef(PendingRef ref) { refs_.push_back(std::move(ref)); }
    [[nodiscard]] ResourceStore& resources() const { return resources_; }

private:
    /// Runs `apply` on the object's `key` when it has one; a bad value fails naming the key.
    template <class Apply>
    void WithKey(const Json& node, const char* key, const std::string& objectPath, Apply&& apply) const {
        // A key set to null is not a missing key: it reaches `apply`, where the reader refuses it
        // as the wrong kind.
        const Json* value = Member(node, key);
        if (!value) return;
        try {
            apply(*value);
        } catch (const BadValue& bad) {
            Fail(objectPath, std::string(key) + ": " + bad.problem);
        }
    }
    [[nodiscard]] std::unique_ptr<GameObject> CopyTemplate(const Json& prefab, const std::string& objectPath) const;
    void ApplyTransform(Transform& transform, const Json& node, const std::string& objectPath) const;
    void AddComponents(GameObject& object, const Json& list, const std::string& objectPath);

    // A reference, not a copy: the caller's string has to outlive the builder.
    const std::string& source_;
    ResourceStore& resources_;
    std::vector<PendingRef> refs_;
};

/// Sets one component's fields from its entry of "components", by name, through reflection.
class FieldReader final : public FieldVisitor {
public:
    FieldReader(TreeBuilder& builder, std::string objectPath) : builder_(builder), objectPath_(std::move(objectPath)) {}

    void Apply(Component& component, const std::string& typeName, const Json& node) {
        // "type" counts as used from the start, since AddComponents has already read it and
        // CloseFrame would otherwise report it as unknown.
        frames_.push_back({&node, typeName + ".", false, {"type"}});
        // Only behaviours have the switch. On a plain component nothing takes "enabled" here, so
        // unless its own Fields lists such a key, CloseFrame rejects it.
        if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) {
            Read("enabled", [&](const Json& value) { behaviour->SetEnabled(ReadBool(value)); });
        }
        component.Fields(*this);
        CloseFrame();
    }

    using FieldVisitor::Field;
    void Field(std::string_view name, bool& value) override {
        Read(name, [&](const Json& json) { value = ReadBool(json); });
    }
    void Field(std::string_view name, std::int32_t& value) override {
        Read(name, [&](const Json& json) { value = ReadInt(json); });
    }
    void Field(std::string_view name, float& value) override {
        Read(name, [&](const Json& json) { value = ReadFloat(json); });
    }
    void Field(std::string_view name, std::string& value) override {
        Read(name, [&](const Json& json) { value = ReadText(json); });
    }
    void Field(std::string_view name, Vector2& value) override {
        Read(name, [&](const Json& json) { value = ReadVector<2>(json); });
    }
    void Field(std::string_view name, Vector3& value) override {
        Read(name, [&](const Json& json) { value = ReadVector<3>(json); });
    }
    void Field(std::string_view name, Vector4& value) override {
        Read(name, [&](const Json& json) { value = ReadVector<4>(json, 3); });
    }
    void Field(std::string_view name, Prefab& value) override {
        Read(name, [&](const Json& json) {
            if (json.is_null()) {
                value = Prefab();
                return;
            }
            if (!json.is_string()) Expected("a template path or null", json);
            try {
                value = builder_.resources().LoadPrefab(json.get<std::string>());
            } catch (const ContentError& e) {
                // Rethrown as BadValue so that Read can put the object's path and the field in
                // front of the loader's own message.
                throw BadValue{e.what()};
            }
        });
    }

protected:
    void RefField(std::string_view name, RefSlot& slot) override {
        // Null clears the reference at once, while a path is checked for kind and emptiness and
        // then waits for ResolveRefs. Whether the target exists and has the right type cannot be
        // known yet.
        const auto [json, field] = Take(name);
        if (!json) return;
        if (json->is_null()) {
            slot.assign(slot.ref, nullptr);
        } else if (!json->is_string()) {
            builder_.Fail(objectPath_, field + ": expected an object path or null, found " + KindOf(*json));
        } else if (json->get_ref<const std::string&>().empty()) {
            builder_.Fail(objectPath_, field + ": empty object path");
        } else {
            builder_.AddRef({slot, json->get<std::string>(), objectPath_, field});
        }
    }

    void AssetField(std::string_view name, AssetSlot& slot) override {
        Read(name, [&](const Json& json) {
            if (json.is_null()) {
                slot.assign(slot.ptr, nullptr);
                return;
            }
            if (!json.is_string()) Expected("a resource name or null", json);
            try {
                slot.assign(slot.ptr, builder_.resources().LoadAsset(*slot.type, json.get<std::string>()));
            } catch (const ContentError& e) {
                throw BadValue{e.what()};
            }
        });
    }

    void EnumField(std::string_view name, std::int32_t& value, std::span<const std::string_view> names) override {
        Read(name, [&](const Json& json) { value = ReadEnum(json, names); });
    }

    void ListField(std::string_view name, ListSlot& slot) override {
        const auto [json, field] = Take(name);
        if (!json) return;
        if (!json->is_array()) builder_.Fail(objectPath_, field + ": expected an array, found " + KindOf(*json));
        // Elements start from their defaults, not from whatever the list held before.
        slot.resize(slot.list, 0);
        // All elements exist before the first is visited, so a reference slot taken from an early
        // element is not disturbed by the list growing later.
        slot.resize(slot.list, json->size());
        for (std::size_t i = 0; i < json->size(); ++i) {
            // An element frame stands for the value itself, not for an object with keys: Take
            // hands it over whatever name is asked for. If the element is a record, BeginRecord
            // opens a second frame on top, so a bad key is reported as "items[2].speed". That
            // inner frame checks its own keys, which is why this one is popped without CloseFrame.
            frames_.push_back({&(*json)[i], field + "[" + std::to_string(i) + "]", true, {}});
            slot.visit(slot.list, i, *this, name);
            frames_.pop_back();
        }
    }

    void BeginRecord(std::string_view name) override {
        const auto [json, field] = Take(name);
        if (json && !json->is_object())
            builder_.Fail(objectPath_, field + ": expected an object, found " + KindOf(*json));
        // Pushed even when the record is left out, with a null json: the fields inside then keep
        // their defaults, and EndRecord still has a frame to close.
        frames_.push_back({json, field + ".", false, {}});
    }

    void EndRecord() override { CloseFrame(); }

    void Require(std::string_view name) override {
        const Frame& frame = frames_.back();
        // Looks at what the content says, not at the field's current value, so a default set in
        // code does not satisfy it. A null counts as not set, and inside a record that was left
        // out every required field fails.
        const Json* json = frame.element ? frame.json : frame.json ? Member(*frame.json, std::string(name).c_str()) : nullptr;
        if (!json || json->is_null()) builder_.Fail(objectPath_, frame.field + std::string(name) + ": must be set");
    }

private:
    /// What the fields being visited read from: the keys of an object, or one list element.
    struct Frame {
        const Json* json;  ///< null while visiting a record the content leaves out
        std::string field;
        bool element;
        std::set<std::string, std::less<>> used;
    };

    struct Taken {
        const Json* json;
        std::string field;
    };

    /// The value content gives the field `name`, or null when it leaves the field at its default.
    Taken Take(std::string_view name) {
        // This reference holds only until the next push onto frames_, which may move the frames;
        // the result therefore carries its own copy of the field's name.
        Frame& frame = frames_.back();
        if (!frame.json) return {nullptr, {}};
        if (frame.element) return {frame.json, frame.field};
        const auto it = frame.json->find(name);
        if (it == frame.json->end()) return {nullptr, {}};
        // This mark is what lets CloseFrame tell a known key from a misspelt one, so a field read
        // without Take would be reported as unknown.
        frame.used.emplace(name);
        return {&*it, frame.field + std::string(name)};
    }

    template <class ReadValue>
    void Read(std::string_view name, ReadValue&& read) {
        const auto [json, field] = Take(name);
        if (!json) return;
        try {
            read(*json);
        } catch (const BadValue& bad) {
            builder_.Fail(objectPath_, field + ": " + bad.problem);
        }
    }

    /// Keys no field took are mistakes in the content, never silently dropped.
    void CloseFrame() {
        // Moved out before the pop, because the loop and its message still need the frame. For a
        // component of type Image, a leftover key "colour" is reported as "Image.colour: unknown
        // field".
        const Frame frame = std::move(frames_.back());
        frames_.pop_back();
        if (!frame.json) return;
        for (const auto& [key, value] : frame.json->items())
            if (!frame.used.contains(key)) builder_.Fail(objectPath_, frame.field + key + ": unknown field");
    }

    TreeBuilder& builder_;
    std::string objectPath_;
    std::vector<Frame> frames_;
};

/// The levels of objects in the tree under `root`, itself included.
int TreeDepth(const GameObject& root) {
    // An object without children gives 1; one with a child that has a child of its own gives 3.
    int deepest = 0;
    for (const auto& child : root.children()) deepest = std::max(deepest, TreeDepth(*child));
    return 1 + deepest;
}

std::string TooDeep() { return "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels"; }

// Name and keys are checked before anything is created. The object is then a template copy or a
// new one, and the node's settings are laid over it, with components before children. Beside
// "prefab", the other keys adjust the copy: components and children listed here are added to those
// the template brought.
std::unique_ptr<GameObject> TreeBuilder::Build(const Json& node, const std::string& parentPath,
                                               const std::string& where, int depth) {
    const std::string prefix = parentPath.empty() ? "" : parentPath + "/";
    // Messages say "Canvas/children[1]" until the name is read, and "Canvas/Title" from then on.
    std::string objectPath = prefix + where;
    if (!node.is_object()) Fail(objectPath, "expected an object, found " + KindOf(node));

    const Json* name = Member(node, "name");
    const Json* prefab = Member(node, "prefab");
    if (name) {
        if (!name->is_string()) Fail(objectPath, "name: expected a string, found " + KindOf(*name));
        const std::string& text = name->get_ref<const std::string&>();
        // Messages name objects by path, one line each.
        if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
            Fail(objectPath, "name: holds a control character");
        // FindByPath splits a path at its first '/', so a root named "A/B" could never be the
        // target of a reference.
        if (text.empty() || text.find('/') != std::string::npos)
            Fail(objectPath, "name '" + text + "' is empty or holds a '/'");
        objectPath = prefix + text;
    } else if (!prefab) {
        Fail(objectPath, "missing \"name\"");
    }

    static const std::set<std::string, std::less<>> kKeys{"name",      "tag",        "layer",    "active",
                                                          "transform", "components", "children", "prefab"};
    for (const auto& [key, value] : node.items())
        if (!kKeys.contains(key)) Fail(objectPath, "unknown key '" + key + "'");

    // A copy 4 levels deep placed at depth 3 reaches down to level 3 - 1 + 4 = 6, and that is the
    // number held against the limit. A new object has one level, so for it the sum is simply its
    // depth.
    auto object = prefab ? CopyTemplate(*prefab, objectPath) : std::make_unique<GameObject>();
    // A template is at most as deep as the limit itself; its copy counts from where it is placed.
    if (depth - 1 + TreeDepth(*object) > kMaxObjectDepth) Fail(objectPath, "prefab: " + TooDeep());
    if (name) object->name = name->get<std::string>();
    // Without a "name" the copy keeps the name of its template, so the path is rebuilt from the
    // object rather than from the JSON.
    objectPath = prefix + object->name;
    WithKey(node, "tag", objectPath, [&](const Json& tag) { object->tag = ReadText(tag); });
    WithKey(node, "layer", objectPath, [&](const Json& layer) { object->layer = ReadLayer(layer); });
    // On an object that is not live yet this only sets the flag.
    WithKey(node, "active", objectPath, [&](const Json& active) { object->SetActive(ReadBool(active)); });
    if (const Json* transform = Member(node, "transform")) ApplyTransform(object->transform(), *transform, objectPath);
    if (const Json* components = Member(node, "components")) AddComponents(*object, *components, objectPath);
    if (const Json* children = Member(node, "children")) {
        if (!children->is_array()) Fail(objectPath, "children: expected an array, found " + KindOf(*children));
        // An empty array is accepted even at the deepest level. The depth check above would stop a
        // child as well, but it would word the problem as one of a prefab.
        if (!children->empty() && depth == kMaxObjectDepth) Fail(objectPath, "children: " + TooDeep());
        for (std::size_t i = 0; i < children->size(); ++i)
            object->AddChild(Build((*children)[i], objectPath, "children[" + std::to_string(i) + "]", depth + 1));
    }
    return object;
}

std::unique_ptr<GameObject> TreeBuilder::CopyTemplate(const Json& prefab, const std::string& objectPath) const {
    if (!prefab.is_string()) Fail(objectPath, "prefab: expected a template path, found " + KindOf(prefab));
    try {
        // The tree is cloned so that the changes Build makes next touch this copy and not the
        // template itself. If loading fails, the template's own message is kept, behind the path
        // of the object that asked for it.
        return CloneTree(*resources_.LoadPrefab(prefab.get<std::string>()).root());
    } catch (const ContentError& e) {
        Fail(objectPath, std::string("prefab: ") + e.what());
    }
}

void TreeBuilder::ApplyTransform(Transform& transform, const Json& node, const std::string& objectPath) const {
    if (!node.is_object()) Fail(objectPath, "transform: expected an object, found " + KindOf(node));
    // Only the keys given are set, so a template copy placed with just a "position" keeps its own
    // rotation and scale.
    for (const auto& [key, value] : node.items()) {
        try {
            if (key == "position") {
                transform.SetLocalPosition(ReadVector<3>(value));
            } else if (key == "rotation") {
                transform.SetLocalRotation(Euler(ReadVector<3>(value)));
            } else if (key == "scale") {
                transform.SetLocalScale(ReadVector<3>(value));
            } else {
                // Thrown rather than reported directly, so that the catch below adds the key as it
                // does for bad values.
                throw BadValue{"unknown field"};
            }
        } catch (const BadValue& bad) {
            Fail(objectPath, "transform." + key + ": " + bad.problem);
        }
    }
}

void TreeBuilder::AddComponents(GameObject& object, const Json& list, const std::string& objectPath) {
    if (!list.is_array()) Fail(objectPath, "components: expected an array, found " + KindOf(list));
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& node = list[i];
        const std::string where = "components[" + std::to_string(i) + "]";
        if (!node.is_object()) Fail(objectPath, where + ": expected an object, found " + KindOf(node));
        const Json* type = Member(node, "type");
        if (!type) Fail(objectPath, where + ": missing \"type\"");
        if (!type->is_string()) Fail(objectPath, where + ".type: expected a string, found " + KindOf(*type));
        const std::string& typeName = type->get_ref<const std::string&>();
        const ComponentTypes::Entry* entry = ComponentTypes::Find(typeName);
        // Types known only through ComponentTypes::Ensure are not indexed by name, so content that
        // names one ends here too.
        if (!entry || !entry->create) Fail(objectPath, "unknown component type '" + typeName + "'");
        std::unique_ptr<Component> component = entry->create();
        if (dynamic_cast<Transform*>(component.get()))
            Fail(objectPath, typeName + ": the transform is set by the \"transform\" key");
        // Attached before its fields are read, because SetEnabled goes through gameObject(), which
        // needs the owner to be set. Awake has not run at this point, so reading "enabled" calls
        // no hook.
        Component& added = object.AddComponent(std::move(component));
        FieldReader(*this, objectPath).Apply(added, typeName, node);
    }
}

GameObject* FindByPath(std::span<const std::unique_ptr<GameObject>> roots, std::string_view path) {
    const auto slash = path.find('/');
    // Without a slash the position is npos, and the head is the whole path. "UI/Title" splits into
    // the root name "UI" and the rest "Title".
    const std::string_view head = path.substr(0, slash);
    for (const auto& root : roots) {
        if (root->name != head) continue;
        if (slash == std::string_view::npos) return root.get();
        // Roots may share a name, so a miss does not end the search: if the first "UI" has no
        // "Title", the next "UI" is tried.
        if (GameObject* found = root->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void TreeBuilder::ResolveRefs(std::span<const std::unique_ptr<GameObject>> roots) const {
    // Paths start at a root's name, wherever the referring object sits. They may also lead into
    // template copies, which are part of the tree by now.
    for (const PendingRef& ref : refs_) {
        GameObject* target = FindByPath(roots, ref.path);
        if (!target) Fail(ref.objectPath, ref.field + ": no object at '" + ref.path + "'");
        // The object was found, but assign can still refuse it when it lacks a component of the
        // type the field wants.
        if (!ref.slot.assign(ref.slot.ref, target))
            Fail(ref.objectPath, ref.field + ": '" + ref.path + "' has no " + ComponentTypes::NameOf(*ref.slot.type));
    }
}

/// The document, refusing malformed text and keys given twice in one object.
Json ParseJson(const std::string& text, const std::string& source) {
    // One set of keys for each object still open, innermost last, so the same key may appear in a
    // parent and its child but not twice in one object. The parser itself would accept {"a": 1,
    // "a": 2} without a word.
    std::vector<std::set<std::string>> openObjects;
    std::optional<std::string> duplicate;
    const Json::parser_callback_t noteKeys = [&](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) {
            openObjects.emplace_back();
        } else if (event == Json::parse_event_t::object_end) {
            openObjects.pop_back();
        } else if (event == Json::parse_event_t::key && !openObjects.back().insert(parsed.get<std::string>()).second) {
            // The first duplicate is remembered and thrown after the parse, so malformed text
            // further on is reported in its place.
            if (!duplicate) duplicate = parsed.get<std::string>();
        }
        // True keeps the value; false would make the parser drop it from the document.
        return true;
    };
    Json document;
    try {
        document = Json::parse(text, noteKeys);
    } catch (const Json::parse_error& e) {
        // e.byte counts the bytes read, the offending one included.
        const std::string_view before =
            std::string_view(text).substr(0, std::min(text.size(), e.byte > 0 ? e.byte - 1 : 0));
        const std::size_t lineStart = before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
        const auto line = 1 + std::count(before.begin(), before.end(), '\n');
        const std::size_t column = before.size() - lineStart + 1;
        const std::string what = e.what();
        // The parser's text carries its own line and column; what follows the ": " after them is
        // the reason alone. If that shape is not found, the whole text is used.
        const std::size_t detail = what.find(": ", what.find("column "));
        throw ContentError(source + ": malformed JSON at line " + std::to_string(line) + ", column " +
                           std::to_string(column) + ": " +
                           (detail == std::string::npos ? what : what.substr(detail + 2)));
    } catch (const Json::exception& e) {
        // A number beyond a double, such as 1e999, arrives here, with no position to report.
        throw ContentError(source + ": malformed JSON: " + e.what());
    }
    if (duplicate) throw ContentError(source + ": the key '" + *duplicate + "' appears twice in one object");
    return document;
}

}  // namespace

std::vector<std::unique_ptr<GameObject>> ParseScene(const std::string& text, const std::string& source,
                                                    ResourceStore& resources) {
    const Json document = ParseJson(text, source);
    if (!document.is_object())
        throw ContentError(source + ": expected {\"objects\": [...]}, found " + KindOf(document));
    for (const auto& [key, value] : document.items())
        if (key != "objects") throw ContentError(source + ": unknown key '" + key + "'");
    const Json* objects = Member(document, "objects");
    if (!objects || !objects->is_array()) throw ContentError(source + ": expected {\"objects\": [...]}");
    // Nothing could ever run in it, not even a way out: a player would face a blank window for ever.
    if (objects->empty()) throw ContentError(source + ": objects: a scene needs at least one object");
    TreeBuilder builder(source, resources);
    std::vector<std::unique_ptr<GameObject>> roots;
    for (std::size_t i = 0; i < objects->size(); ++i)
        roots.push_back(builder.Build((*objects)[i], "", "objects[" + std::to_string(i) + "]", 1));
    // Runs after the last root is built, since a reference may cross from one root to another. If
    // it throws, `roots` frees the objects, and the caller never sees a half-built scene.
    builder.ResolveRefs(roots);
    return roots;
}

std::unique_ptr<GameObject> ParseTemplate(const std::string& text, const std::string& source,
                                          ResourceStore& resources) {
    const Json document = ParseJson(text, source);
    TreeBuilder builder(source, resources);
    // A template is one object at the top level, without the "objects" list of a scene. The vector
    // of one is there because ResolveRefs looks among roots, so paths inside a template begin with
    // the name of its own root.
    std::vector<std::unique_ptr<GameObject>> root;
    root.push_back(builder.Build(document, "", "root", 1));
    builder.ResolveRefs(root);
    return std::move(root.front());
}

}  // namespace zen::engine
