// The settings file as a player, a tool or a bad disk may leave it. A damaged file is reported in one
// error line naming it and is moved aside, and the store starts empty; a file that loads is saved
// back and reads the same.
#include <filesystem>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "tests/fuzz/FuzzTarget.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace zen;
namespace fs = std::filesystem;

// Set and deleted again to make the store write what it loaded.
constexpr std::string_view kProbe = "fuzz.probe";

void Empty(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const test::TempFolder folder("fuzz-prefs");
    Empty(folder.path());
    folder.Write("prefs.json", std::string(fuzz::Bytes(data, size)));
    const fs::path file = folder.path() / "prefs.json";

    engine::TheLog().SetEcho(false);
    engine::LogCapture log;
    engine::PrefsStore store(file);
    const engine::PrefsStore::Values loaded = store.values();
    if (!log.lines().empty()) {
        fuzz::Expect(log.lines().size() == 1 && log.lines()[0].error, "a damaged settings file gives one error line");
        fuzz::Expect(log.lines()[0].text.find(file.string()) != std::string::npos, "the error names the file");
        fuzz::Expect(loaded.empty(), "a damaged settings file is not read in part");
        fuzz::Expect(!fs::exists(file), "a damaged settings file is moved aside");
        return 0;
    }
    if (loaded.contains(std::string(kProbe))) return 0;
    fuzz::Expect(store.SetString(kProbe, "x") && store.DeleteKey(kProbe), "the loaded settings can be saved");
    const engine::PrefsStore again(file);
    fuzz::Expect(again.values() == loaded, "saved settings read back as they were loaded");
    return 0;
}
