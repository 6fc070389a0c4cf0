/*
 * Reads the saved progress and writes it as one line of JSON. Each failure puts its reason on
 * `err` and leaves `out` empty, so a tool reading the output never sees half a record.
 */
#include "app/ProgressPrinter.h"

#include <nlohmann/json.hpp>

#include "game_flow/PlayerData.h"
#include "game_flow/StringConstant.h"
#include "platform/engine/RegularFile.h"

namespace zen::app {

int PrintProgress(const std::filesystem::path& dataDir, std::ostream& out, std::ostream& err) {
    const auto path = dataDir / StringConstant::playerDataPath;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        err << "zentrova: no progress file at " << path.string() << " (no level played yet)\n";
        return kNoProgressFile;
    }
    const engine::FileBytes read = engine::ReadRegularFile(path);
    if (read.state != engine::FileBytes::State::read) {
        // The file can vanish between the existence check and the read; an empty problem text
        // stands for that case.
        err << "zentrova: progress file " << path.string() << " cannot be read ("
            << (read.problem.empty() ? "it is gone" : read.problem) << ")\n";
        return 2;
    }
    try {
        const PlayerData record = PlayerData::Decode(read.bytes);
        // The ordered variant keeps keys in insertion order, so the output is stable; the plain
        // one would sort them.
        nlohmann::ordered_json json;
        json["score"] = record.score;
        json["coins"] = record.coins;
        json["playerSkinBoughtIDs"] = record.playerSkinBoughtIDs ? nlohmann::ordered_json(*record.playerSkinBoughtIDs)
                                                                 : nlohmann::ordered_json(nullptr);
        out << json.dump() << '\n';
        return 0;
    } catch (const engine::ObjectStreamError& e) {
        err << "zentrova: progress file " << path.string() << " is damaged (" << e.what() << ")\n";
        return 2;
    }
}

}  // namespace zen::app
