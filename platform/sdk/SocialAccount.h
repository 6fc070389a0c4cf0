#pragma once
// The device's account at the local identity provider that stands in for the social network: an
// id, a first name and the token the provider issued, and whether the player is logged in. It is
// kept in <data>/social/account.json (a folder only the player may read, since it holds the token):
//   {"id": "local-3f0c...", "firstName": "Player", "token": "...", "loggedIn": false}
// An account file may be written beforehand to log in as a given account (the test accounts of a
// real server); without one, the first login makes an account with a random id and token.
//
// "graphAnswers" (optional) maps a graph path to the raw text the provider answers it with, in
// place of its own answer: a knob to reproduce a broken or partial answer of the network.
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

namespace zen::sdk {

class SocialAccountError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SocialAccount {
    std::string id;
    std::string firstName;
    std::string token;
    bool loggedIn = false;
    std::map<std::string, std::string> graphAnswers;

    [[nodiscard]] static std::filesystem::path FilePath(const std::filesystem::path& dataDir);
    /// A new account of this device, with a random id and token.
    [[nodiscard]] static SocialAccount New(std::string firstName);
    /// Throws SocialAccountError, naming the field, when the text is not an account.
    [[nodiscard]] static SocialAccount Decode(const std::string& bytes);
    [[nodiscard]] std::string Encode() const;
};

}  // namespace zen::sdk
