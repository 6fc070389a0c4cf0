// Input scripts. A bad one gives one InputScriptError naming the file and line; a good one is played
// frame by frame through the recorder, and the recording must load as a script again.
#include <filesystem>
#include <string>

#include "platform/engine/InputScript.h"
#include "tests/fuzz/FuzzTarget.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace zen;

const std::string kSource = "fuzz.script";

/// Plays every event, one frame per event time, recording into `file`.
void Record(engine::ScriptedInput& script, const std::filesystem::path& file) {
    std::filesystem::remove(file);  // a new file, not a truncated one (see WriteNew)
    engine::InputRecorder recorder(script, file);
    engine::InputState state;
    for (const engine::InputEvent& event : script.events()) {
        if (script.finished()) break;
        state.BeginFrame();
        recorder.Poll(state, event.t);
    }
    fuzz::Expect(script.finished(), "every event is played by its time");
    fuzz::Expect(!recorder.failed(), "the recording is written");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const test::TempFolder folder("fuzz-input-script");
    engine::ScriptedInput script;
    try {
        script = engine::ScriptedInput::Parse(fuzz::Bytes(data, size), kSource);
    } catch (const engine::InputScriptError& e) {
        fuzz::ExpectNamed(e.what(), kSource + ":");
        return 0;
    }
    const std::filesystem::path recording = folder.path() / "recording.script";
    Record(script, recording);
    try {
        (void)engine::ScriptedInput::Load(recording);
    } catch (const engine::InputScriptError& e) {
        fuzz::Expect(false, std::string("the recording loads again: ") + e.what());
    }
    return 0;
}
