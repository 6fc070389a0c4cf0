#pragma once
// The content loader's fuzz targets share one fixture: a small content folder the templates and
// assets an input names are read from, every component and asset type registered, and a headless
// engine, which materials use to load their textures.
#include <string_view>

namespace zen::fuzz {

enum class ContentKind { Scene, Template };

/// Reads `bytes` as a scene file (ParseScene) or a template file (ParseTemplate) over a store of its
/// own, so that no template an earlier input read is cached; anything but a ContentError naming
/// the file is a fault.
void FuzzContent(std::string_view bytes, ContentKind kind);

}  // namespace zen::fuzz
