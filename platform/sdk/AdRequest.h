#pragma once
// What an ad load asks the ad network for: test devices, keywords and extras, built once and then
// read only.
#include <map>
#include <string>
#include <vector>

namespace zen::sdk {

struct AdRequest {
    std::vector<std::string> testDevices;
    std::vector<std::string> keywords;
    std::map<std::string, std::string> extras;

    class Builder;

    /// The marker of the emulator among the test devices.
    static constexpr const char* kTestDeviceSimulator = "SIMULATOR";
};

class AdRequest::Builder {
public:
    Builder& AddTestDevice(std::string device);
    Builder& AddKeyword(std::string keyword);
    Builder& AddExtra(std::string key, std::string value);
    [[nodiscard]] AdRequest Build() const { return request_; }

private:
    AdRequest request_;
};

}  // namespace zen::sdk
