// The remote values as the service keeps them in the data folder (the same reader takes a fetched
// file or an HTTP answer): any bytes give values or one error line naming the file and the
// defaults, and every value reads strictly as a boolean, a number or neither.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/Log.h"
#include "services/RemoteConfig.h"
#include "services/RemoteData.h"
#include "tests/fuzz/FuzzTarget.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace zen;

// The fuzzer reads the kept values only; nothing is fetched.
class NoSource final : public RemoteConfigSource {
public:
    [[nodiscard]] std::optional<double> latency() const override { return 0.0; }
    [[nodiscard]] std::string name() const override { return "no source"; }
    [[nodiscard]] ConfigAnswer Fetch() const override { return {}; }
};

constexpr const char* kKeys[] = {RemoteData::Full_Ads,          RemoteData::Ad_Live,
                                 RemoteData::Ad_Win_available,  RemoteData::Ad_Fail_available,
                                 RemoteData::Ad_Win_Counter,    RemoteData::Ad_fail_Counter,
                                 RemoteData::Ad_StartLevel,     RemoteData::Ads_Showbanner,
                                 RemoteData::Ads_FamilyEnabled, "Test"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const test::TempFolder folder("fuzz-remote-config");
    const std::filesystem::path file = folder.path() / "remote_config_active.json";
    fuzz::WriteNew(file, fuzz::Bytes(data, size));

    engine::TheLog().SetEcho(false);
    engine::LogCapture log;
    const RemoteConfig config(std::make_unique<NoSource>(), file);
    if (!log.lines().empty()) {
        fuzz::Expect(log.lines().size() == 1 && log.lines()[0].error, "unusable values give one error line");
        fuzz::Expect(log.lines()[0].text.find(file.filename().string()) != std::string::npos,
                     "the error names the file");
        fuzz::Expect(log.lines()[0].text.find('\n') == std::string::npos, "the error is one line");
    }
    for (const char* key : kKeys) {
        const std::string text = config.GetValue(key);
        fuzz::Expect(!(RemoteData::ParseBoolean(text) && RemoteData::ParseNumber(text)),
                     "a value is a boolean or a number, never both");
    }
    return 0;
}
