/*
 * Turns the player's record into JSON text and back, and keeps the rules for unlocks and scores.
 * Decode checks the kind of each field before reading it and reports a problem as a
 * GameServicesRecordError that names the field's path. Scores read from a file go through the same
 * AddScore as new ones, so order, distinctness and the limit hold wherever they came from.
 */
#include "platform/sdk/GameServicesRecord.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace zen::sdk {

namespace {

using nlohmann::json;

[[noreturn]] void Refuse(const std::string& field, const std::string& problem) {
    throw GameServicesRecordError(field + ": " + problem);
}

// `kind` is one of json's own type tests, called on the member found. The path in a message grows
// from `at`: "leaderboards.X[0]" and "score" give "leaderboards.X[0].score". The result refers
// into `object`, which must outlive it.
const json& Member(const json& object, const char* field, const std::string& at, bool (json::*kind)() const,
                   const char* kindName) {
    const auto it = object.find(field);
    const std::string path = at.empty() ? field : at + "." + field;
    if (it == object.end()) Refuse(path, "missing");
    if (!((*it).*kind)()) Refuse(path, std::string("not ") + kindName);
    return *it;
}

// A value that is not text takes the same refusal as an unreadable date, instead of letting get
// throw json's own exception.
GameServicesTime Date(const json& value, const std::string& at) {
    const auto date = value.is_string() ? engine::DateTime::ParseRoundTrip(value.get<std::string>()) : std::nullopt;
    if (!date) Refuse(at, "not a date of the form 2026-12-25T16:21:45.0000000+00:00");
    return *date;
}

void DecodeAccount(const json& account, GameServicesRecord& out) {
    out.signedInBefore = Member(account, "signedInBefore", "account", &json::is_boolean, "true or false").get<bool>();
    out.playerName = Member(account, "playerName", "account", &json::is_string, "a text").get<std::string>();
}

// Appends in file order without sorting or limiting; Decode leaves that to AddScore.
void DecodeBoard(const json& scores, const std::string& at, std::vector<GameServicesScore>& out) {
    if (!scores.is_array()) Refuse(at, "not a list");
    for (std::size_t i = 0; i < scores.size(); ++i) {
        const std::string item = at + "[" + std::to_string(i) + "]";
        if (!scores[i].is_object()) Refuse(item, "not an object");
        const json& score = Member(scores[i], "score", item, &json::is_number_integer, "a whole number");
        // The integer test also accepts unsigned values above the signed range. Without this check
        // 9223372036854775808 would turn into a negative score.
        if (score.is_number_unsigned() && score.get<std::uint64_t>() > std::uint64_t(INT64_MAX))
            Refuse(item + ".score", "out of range");
        out.push_back({score.get<std::int64_t>(), Date(Member(scores[i], "date", item, &json::is_string, "a text"),
                                                       item + ".date")});
    }
}

}  // namespace

// try_emplace does nothing when the key exists, which is what preserves the first date.
void GameServicesRecord::Unlock(const std::string& id, GameServicesTime date) { achievements.try_emplace(id, date); }

void GameServicesRecord::AddScore(const std::string& id, GameServicesScore score) {
    std::vector<GameServicesScore>& scores = leaderboards[id];
    const auto same = std::find_if(scores.begin(), scores.end(),
                                   [&score](const GameServicesScore& s) { return s.score == score.score; });
    if (same != scores.end()) {
        // Compared in UTC because the dates carry their own offsets: 10:00+02:00 is earlier than
        // 09:00+00:00. The earlier date wins whatever order the two arrive in.
        if (score.date.utc() < same->date.utc()) same->date = score.date;
        return;
    }
    // The list is sorted from high to low, hence the reversed comparison: 1000 added to 1350 and
    // 900 goes between them.
    scores.insert(std::upper_bound(scores.begin(), scores.end(), score,
                                   [](const GameServicesScore& a, const GameServicesScore& b) { return a.score > b.score; }),
                  score);
    // A score below ten better ones is inserted last and cut off again here.
    if (scores.size() > kScoresKept) scores.resize(kScoresKept);
}

// The maps are ordered by identifier, so equal records give equal text.
std::string GameServicesRecord::Encode() const {
    json achieved = json::object();
    for (const auto& [id, date] : achievements) achieved[id] = date.ToRoundTrip();
    json boards = json::object();
    for (const auto& [id, scores] : leaderboards) {
        json list = json::array();
        for (const GameServicesScore& s : scores) list.push_back({{"score", s.score}, {"date", s.date.ToRoundTrip()}});
        boards[id] = std::move(list);
    }
    const json out = {{"version", kVersion},
                      {"account", {{"signedInBefore", signedInBefore}, {"playerName", playerName}}},
                      {"achievements", std::move(achieved)},
                      {"leaderboards", std::move(boards)}};
    return out.dump(2) + "\n";
}

// Fills a local record and returns it only once everything has been read, so a failure never
// yields half a record.
GameServicesRecord GameServicesRecord::Decode(std::string_view bytes) {
    json file;
    try {
        file = json::parse(bytes);
    } catch (const json::exception& e) {
        Refuse("the file", "not JSON (" + std::string(e.what()) + ")");
    }
    if (!file.is_object()) Refuse("the file", "not a JSON object");
    // Checked before the other fields, so a file from a newer build is refused for its version and
    // not for a field whose shape has changed.
    const json& version = Member(file, "version", "", &json::is_number_integer, "a whole number");
    if (version.get<std::int64_t>() > kVersion)
        Refuse("version", std::to_string(version.get<std::int64_t>()) + " is newer than this build reads (" +
                              std::to_string(kVersion) + ")");
    if (version.get<std::int64_t>() < 1) Refuse("version", "must be 1 or more");

    GameServicesRecord out;
    DecodeAccount(Member(file, "account", "", &json::is_object, "an object"), out);
    for (const auto& [id, date] : Member(file, "achievements", "", &json::is_object, "an object").items())
        out.achievements[id] = Date(date, "achievements." + id);
    for (const auto& [id, scores] : Member(file, "leaderboards", "", &json::is_object, "an object").items()) {
        std::vector<GameServicesScore> board;
        DecodeBoard(scores, "leaderboards." + id, board);
        // Puts a hand-edited file in order: unsorted, repeated or surplus scores are sorted,
        // merged and cut. A board with an empty list gets no entry.
        for (const GameServicesScore& score : board) out.AddScore(id, score);
    }
    return out;
}

}  // namespace zen::sdk
