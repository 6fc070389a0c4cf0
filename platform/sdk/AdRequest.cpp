/*
 * Moves each argument into the request being built and returns the builder, so calls chain. Lists
 * keep duplicates.
 */
#include "platform/sdk/AdRequest.h"

namespace zen::sdk {

AdRequest::Builder& AdRequest::Builder::AddTestDevice(std::string device) {
    request_.testDevices.push_back(std::move(device));
    return *this;
}

AdRequest::Builder& AdRequest::Builder::AddKeyword(std::string keyword) {
    request_.keywords.push_back(std::move(keyword));
    return *this;
}

AdRequest::Builder& AdRequest::Builder::AddExtra(std::string key, std::string value) {
    // A repeated key replaces the earlier value.
    request_.extras[std::move(key)] = std::move(value);
    return *this;
}

}  // namespace zen::sdk
