/*
 * Builds a Material from a JSON file, one key at a time. Load reads and parses the text, then
 * passes each known key's value to a helper that checks its type and throws through Bad with the
 * key in front. A failure leaves by exception, so no half-filled material reaches the caller. Keys
 * left out keep the defaults of a new Material.
 */
#include "platform/render/Material.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/engine/RegularFile.h"
#include "platform/engine/Resources.h"

namespace zen::render {

namespace {

using Json = nlohmann::json;

[[noreturn]] void Bad(const std::string& key, const std::string& problem) {
    throw std::runtime_error(key + ": " + problem);
}

float Number(const Json& value, const std::string& key) {
    if (!value.is_number()) Bad(key, "expected a number, found " + std::string(value.type_name()));
    // The range is checked on the double, before narrowing, so the float is finite and at most a
    // million in size.
    const double number = value.get<double>();
    if (!std::isfinite(number) || std::abs(number) > 1e6) Bad(key, value.dump() + " is out of range");
    return static_cast<float>(number);
}

/// An array of `min` to `max` numbers; the ones left out stay as they are in `into`.
template <glm::length_t N>
glm::vec<N, float> Numbers(const Json& value, const std::string& key, std::size_t min, glm::vec<N, float> into) {
    // For color, with min 3 and N 4, this reads "3 or 4 numbers"; for emission, where both are 3,
    // just "3 numbers".
    const std::string want = (min == N ? "" : std::to_string(min) + " or ") + std::to_string(N) + " numbers";
    if (!value.is_array() || value.size() < min || value.size() > std::size_t(N))
        Bad(key, "expected an array of " + want + ", found " + value.dump());
    // Passing the index along lets an error name the entry, as in color[1].
    for (std::size_t i = 0; i < value.size(); ++i)
        into[static_cast<glm::length_t>(i)] = Number(value[i], key + "[" + std::to_string(i) + "]");
    return into;
}

bool Flag(const Json& value, const std::string& key) {
    if (!value.is_boolean()) Bad(key, "expected true or false, found " + value.dump());
    return value.get<bool>();
}

/// The texture a name gives, or null for null.
std::shared_ptr<Texture> TextureNamed(const Json& value, const std::string& key) {
    if (value.is_null()) return nullptr;
    if (!value.is_string()) Bad(key, "expected a texture name or null, found " + value.dump());
    // An asset of another type casts to null, which then reads as no texture.
    return std::dynamic_pointer_cast<Texture>(
        engine::Engine::current().resources().LoadAsset(typeid(Texture), value.get<std::string>()));
}

}  // namespace

std::shared_ptr<Material> Material::Load(const std::filesystem::path& contentRoot, const std::string& name) {
    if (!name.starts_with("materials/")) throw std::runtime_error("expected materials/<name>");
    const engine::FileBytes read = engine::ReadRegularFile(contentRoot / "assets" / (name + ".json"));
    if (read.state == engine::FileBytes::State::missing) return nullptr;
    if (read.state == engine::FileBytes::State::refused) throw std::runtime_error(read.problem);
    const std::string& text = read.bytes;

    Json document;
    try {
        document = Json::parse(text);
    } catch (const Json::parse_error& e) {
        throw std::runtime_error("malformed JSON at byte " + std::to_string(e.byte));
    } catch (const Json::out_of_range&) {
        // The parser throws this for a number too large for a double, such as 1e999.
        throw std::runtime_error("a number is out of range");
    }
    if (!document.is_object()) throw std::runtime_error("expected an object, found " + document.dump());

    auto material = std::make_shared<Material>();
    // The parsed object keeps its keys sorted and the last of duplicate keys, so the first bad key
    // reported is the first by name, not by place in the file.
    for (const auto& [key, value] : document.items()) {
        if (key == "color") {
            // Three numbers are enough: [1, 0.5, 0] keeps the alpha of 1 from the starting colour.
            material->color_ = Numbers<4>(value, key, 3, engine::Color(1.0f));
        } else if (key == "mainTexture") {
            material->mainTexture = TextureNamed(value, key);
        } else if (key == "symbol") {
            material->symbol = TextureNamed(value, key);
        } else if (key == "emission") {
            material->emission = Numbers<3>(value, key, 3, engine::Vector3(0.0f));
        } else if (key == "transparent") {
            material->transparent = Flag(value, key);
        } else if (key == "unlit") {
            material->unlit = Flag(value, key);
        } else {
            Bad(key, "unknown key");
        }
    }
    return material;
}

}  // namespace zen::render
