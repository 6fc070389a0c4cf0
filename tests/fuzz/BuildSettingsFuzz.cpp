// The build settings file, content/settings/build.json: a setting is a non-empty text, or the
// ContentError names the file.
#include <filesystem>
#include <string>

#include "app/BuildSettings.h"
#include "platform/engine/BuildSettings.h"
#include "platform/engine/ContentLoader.h"
#include "tests/fuzz/FuzzTarget.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace zen;

// Takes the read as a callable so that it runs inside the try block; an exception of another type
// passes through and ends the run.
template <class Read>
void ReadSetting(Read read) {
    try {
        fuzz::Expect(!read().empty(), "a build setting is never empty");
    } catch (const engine::ContentError& e) {
        fuzz::ExpectNamed(e.what(), "content/settings/build.json");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const test::TempFolder content("fuzz-build-settings");
    // Runs once, on the first input: the settings folder has to exist before a file can be created
    // in it.
    static const std::filesystem::path file = [] {
        std::filesystem::create_directory(content.path() / "settings");
        return content.path() / "settings" / "build.json";
    }();
    fuzz::WriteNew(file, fuzz::Bytes(data, size));
    // Each read has its own try block, so an error from the first does not keep the second from
    // running.
    ReadSetting([] { return app::FirstScene(content.path()); });
    ReadSetting([] { return engine::BuildSetting(content.path(), "storePage"); });
    return 0;
}
