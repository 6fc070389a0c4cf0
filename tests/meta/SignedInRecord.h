#pragma once
// The game services' saved record (game_services.json) of a player who signed in on an earlier run.

namespace zen::test {

inline constexpr const char* kSignedInBefore =
    R"({"version": 1, "account": {"signedInBefore": true, "playerName": "Robin"}, "achievements": {}, "leaderboards": {}})";

}  // namespace zen::test
