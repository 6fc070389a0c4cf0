#pragma once
// Scene and template files (JSON object trees) turned into game objects that are not live yet.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"

namespace zen::engine {

class ResourceStore;

/// Bad content: one line "<source>: object '<path>': <Component>.<field>: <problem>".
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// How deep objects may nest in one scene or template, the objects of the templates it copies
/// included; deeper content is refused, since every walk over an object tree recurses.
inline constexpr int kMaxObjectDepth = 100;

/// The root objects of a scene file `{"objects": [...]}`; `source` names the file in messages.
[[nodiscard]] std::vector<std::unique_ptr<GameObject>> ParseScene(const std::string& text, const std::string& source,
                                                                  ResourceStore& resources);

/// The one object tree of a template file.
[[nodiscard]] std::unique_ptr<GameObject> ParseTemplate(const std::string& text, const std::string& source,
                                                        ResourceStore& resources);

}  // namespace zen::engine
